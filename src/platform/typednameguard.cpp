#include "platform/typednameguard.h"

#include "platform/mounts.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace platform {

namespace {

// An answer that comes this soon is taken while the key is still being
// handled, so that typing on a drive that answers behaves as in Qt's dialog.
constexpr int AnswerAtOnceMs = 30;
constexpr int PollMs = 50;

bool isBelowOrAt(const QString& folder, const QString& path) {
    const QString top = QDir::cleanPath(folder);
    const QString below = QDir::cleanPath(path);
    return below == top || below.startsWith(top + QLatin1Char('/'));
}

} // namespace

QLabel& noAnswerNoteOf(QFileDialog& dialog) {
    const QString name = QStringLiteral("typedNameNote");
    if (auto* note = dialog.findChild<QLabel*>(name)) return *note;
    auto* note = new QLabel(&dialog);
    note->setObjectName(name);
    note->setWordWrap(true);
    note->hide();
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(note, grid->rowCount(), 0, 1, grid->columnCount());
    return *note;
}

QString noAnswerNote(const QString& path, bool isFolder) {
    const QString mount = mountPointOf(path);
    if (mount.isEmpty() || mount == QDir::rootPath())
        return noAnswerMessage(isFolder ? QDir::cleanPath(path)
                                        : QFileInfo(QDir::cleanPath(path)).path());
    return noAnswerMessage(mount, QStringLiteral("Das Laufwerk"));
}

QStringList chosenPaths(QFileDialog& dialog) {
    QStringList paths;
    const auto* list = dialog.findChild<QAbstractItemView*>(QStringLiteral("listView"));
    if (list && list->selectionModel())
        for (const QModelIndex& entry : list->selectionModel()->selectedRows())
            paths << entry.data(QFileSystemModel::FilePathRole).toString();
    return paths;
}

QStringList pathsOfTypedText(const QString& text, const QString& folder) {
    QStringList names;
    if (text.contains(QLatin1Char('"'))) {
        const QStringList parts = text.split(QLatin1Char('"'));
        for (int i = 1; i < parts.size(); i += 2)
            names << parts.at(i);
    } else {
        names << text;
    }
    QStringList paths;
    for (const QString& name : names) {
        if (name.isEmpty()) continue;
        // Qt looks below the folder even for an absolute name.
        paths << folder + QLatin1Char('/') + name;
        const bool home = name == QLatin1String("~") || name.startsWith(QLatin1String("~/"));
        const QString expanded = home ? QDir::homePath() + name.mid(1) : name;
        if (QDir::isAbsolutePath(expanded)) paths << expanded;
    }
    paths.removeDuplicates();
    return paths;
}

TypedNameGuard* TypedNameGuard::install(QFileDialog& dialog) {
    auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    return field ? new TypedNameGuard(dialog, *field) : nullptr;
}

TypedNameGuard::TypedNameGuard(QFileDialog& dialog, QLineEdit& field)
    : QObject(&dialog), dialog_(dialog), field_(field), completer_(field.completer()),
      note_(&noAnswerNoteOf(dialog)), poll_(new QTimer(this)) {
    // Qt's slots on the field, those that complete the typed name, select it
    // in the list and check the OK button, are called here instead.
    disconnect(&field, &QLineEdit::textChanged, &dialog, nullptr);
    connect(&field, &QLineEdit::textChanged, this, &TypedNameGuard::typed);
    poll_->setInterval(PollMs);
    connect(poll_, &QTimer::timeout, this, [this] { settle(true); });
    connect(&dialog, &QDialog::finished, this, [this] {
        acceptWanted_ = false;
        poll_->stop();
    });
}

bool TypedNameGuard::mayAccept() {
    // An answer from before may be out of date: the stick may have stopped since.
    typed(field_.text());
    if (answered()) return true;
    acceptWanted_ = true;
    return false;
}

void TypedNameGuard::typed(const QString& text) {
    acceptWanted_ = false;
    asked_.clear();
    bool fresh = false;
    // Qt's check of the OK button looks at the entries chosen in the list first.
    for (const QString& path :
         pathsOfTypedText(text, dialog_.directory().absolutePath()) + chosenPaths(dialog_))
        asked_.append({path, ask(path, fresh)});
    if (fresh) {
        const QDeadlineTimer until(AnswerAtOnceMs);
        for (const Asked& asked : asked_)
            asked.question->waitAtMost(int(until.remainingTime()));
    }
    settle(false);
}

std::shared_ptr<FileSystemQuestion> TypedNameGuard::ask(const QString& path, bool& fresh) {
    // A file system that hangs gets one question, not one for each key typed
    // below the folder it hangs in.
    for (const Asked& open : open_)
        if (isBelowOrAt(open.path, path)) return open.question;
    fresh = true;
    const auto question = FileSystemQuestion::ask(path);
    open_.append({path, question});
    return question;
}

bool TypedNameGuard::answered() const {
    for (const Asked& asked : asked_)
        if (!asked.question->answer().answered()) return false;
    return true;
}

void TypedNameGuard::settle(bool late) {
    open_.removeIf([](const Asked& open) { return open.question->answer().answered(); });
    if (answered()) {
        poll_->stop();
        letQtLook(late);
        return;
    }
    QString silent;
    for (const Asked& asked : asked_)
        if (asked.question->answer().state == FileSystemAnswer::State::NoAnswer) {
            silent = asked.path;
            break;
        }
    // The user is told; a drive that answers minutes later does not close
    // the dialog by itself.
    if (!silent.isEmpty()) acceptWanted_ = false;
    keepQtAway(silent);
    if (!poll_->isActive()) poll_->start();
}

void TypedNameGuard::letQtLook(bool late) {
    note_->hide();
    field_.setCompleter(completer_);
    const QString text = field_.text();
    QMetaObject::invokeMethod(&dialog_, "_q_autoCompleteFileName", Q_ARG(QString, text));
    QMetaObject::invokeMethod(&dialog_, "_q_updateOkButton");
    // The line edit offers completions itself while the key is handled;
    // for an answer that came later, the guard does.
    if (late && completer_ && field_.hasFocus() && field_.isModified() && !text.isEmpty()) {
        completer_->setCompletionPrefix(text);
        completer_->complete();
    }
    if (acceptWanted_) {
        acceptWanted_ = false;
        static_cast<QDialog&>(dialog_).accept(); // the dialog's own, which asks again
    }
}

void TypedNameGuard::keepQtAway(const QString& silentPath) {
    field_.setCompleter(nullptr);
    if (auto* buttons = dialog_.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")))
        for (const auto which : {QDialogButtonBox::Open, QDialogButtonBox::Save})
            if (QPushButton* button = buttons->button(which)) button->setEnabled(false);
    if (silentPath.isEmpty()) return;
    note_->setText(noAnswerNote(silentPath));
    note_->show();
}

} // namespace platform
