#include "platform/folderchangeguard.h"

#include "platform/mounts.h"
#include "platform/typednameguard.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPersistentModelIndex>
#include <QScopedValueRollback>
#include <QTimer>

namespace platform {

namespace {

// An answer that comes this soon is taken while the click is still being
// handled, so that on a drive that answers the dialog behaves as Qt's does.
constexpr int AnswerAtOnceMs = 30;
constexpr int PollMs = 50;
// Where the side bar and the look-in box keep the address of a place.
constexpr int PlaceUrlRole = Qt::UserRole + 1;

} // namespace

FolderChangeGuard* FolderChangeGuard::install(QFileDialog& dialog) {
    auto* model = dialog.findChild<QFileSystemModel*>(QStringLiteral("qt_filesystem_model"));
    return model ? new FolderChangeGuard(dialog, *model) : nullptr;
}

FolderChangeGuard::FolderChangeGuard(QFileDialog& dialog, QFileSystemModel& model)
    : QObject(&dialog), dialog_(dialog), model_(model), poll_(new QTimer(this)) {
    history_ << model.rootPath();
    connect(&model, &QFileSystemModel::rootPathChanged, this, &FolderChangeGuard::entered);
    poll_->setInterval(PollMs);
    connect(poll_, &QTimer::timeout, this, [this] {
        settle(change_);
        settle(choice_);
    });
    connect(&dialog, &QDialog::finished, this, [this] {
        poll_->stop();
        change_ = {};
        choice_ = {};
    });
    for (const char* name : {"listView", "treeView"}) {
        auto* view = dialog.findChild<QAbstractItemView*>(QLatin1String(name));
        if (!takeOver(view, SIGNAL(activated(QModelIndex)), SLOT(_q_enterDirectory(QModelIndex))))
            continue;
        connect(view, &QAbstractItemView::activated, this, &FolderChangeGuard::enter);
        view->installEventFilter(this); // its keys for back and parent
    }
    auto* sidebar = dialog.findChild<QAbstractItemView*>(QStringLiteral("sidebar"));
    if (takeOver(sidebar, SIGNAL(goToUrl(QUrl)), SLOT(_q_goToUrl(QUrl))))
        connect(sidebar, SIGNAL(goToUrl(QUrl)), this, SLOT(goToPlace(QUrl)));
    auto* box = dialog.findChild<QComboBox*>(QStringLiteral("lookInCombo"));
    if (takeOver(box, SIGNAL(textActivated(QString)), SLOT(_q_goToDirectory(QString))))
        connect(box, &QComboBox::activated, this, [this, box](int row) { lookIn(*box, row); });
    back_ = takeOverButton("backButton", SLOT(_q_navigateBackward()), &FolderChangeGuard::back);
    forward_ =
        takeOverButton("forwardButton", SLOT(_q_navigateForward()), &FolderChangeGuard::forward);
    takeOverButton("toParentButton", SLOT(_q_navigateToParent()), &FolderChangeGuard::up);
    takeOverButton("newFolderButton", SLOT(_q_createDirectory()), &FolderChangeGuard::makeFolder);
    showHistoryButtons();
    for (QAction* action : dialog.findChildren<QAction*>()) {
        if (takeOver(action, SIGNAL(triggered()), SLOT(_q_navigateToParent())))
            connect(action, &QAction::triggered, this, &FolderChangeGuard::up);
        else if (takeOver(action, SIGNAL(triggered()), SLOT(_q_goHome())))
            connect(action, &QAction::triggered, this, &FolderChangeGuard::home);
        else if (takeOver(action, SIGNAL(triggered()), SLOT(_q_createDirectory())))
            connect(action, &QAction::triggered, this, &FolderChangeGuard::makeFolder);
        else if (takeOver(action, SIGNAL(triggered()), SLOT(_q_renameCurrent())))
            connect(action, &QAction::triggered, this, [this] { changeEntry("_q_renameCurrent"); });
        else if (takeOver(action, SIGNAL(triggered()), SLOT(_q_deleteCurrent())))
            connect(action, &QAction::triggered, this, [this] { changeEntry("_q_deleteCurrent"); });
    }
    takeOverChoice();
}

void FolderChangeGuard::takeOverChoice() {
    auto* list = dialog_.findChild<QAbstractItemView*>(QStringLiteral("listView"));
    QItemSelectionModel* choice = list ? list->selectionModel() : nullptr;
    const bool entries = takeOver(choice, SIGNAL(selectionChanged(QItemSelection, QItemSelection)),
                                  SLOT(_q_selectionChanged()));
    const bool current = takeOver(choice, SIGNAL(currentChanged(QModelIndex, QModelIndex)),
                                  SLOT(_q_currentChanged(QModelIndex)));
    const auto chosen = [this, choice, entries, current] {
        QStringList targets = chosenPaths(dialog_);
        targets << choice->currentIndex().data(QFileSystemModel::FilePathRole).toString();
        request(choice_,
                {targets,
                 [this, choice, entries, current] {
                     if (entries) QMetaObject::invokeMethod(&dialog_, "_q_selectionChanged");
                     if (current)
                         QMetaObject::invokeMethod(&dialog_, "_q_currentChanged",
                                                   Q_ARG(QModelIndex, choice->currentIndex()));
                 },
                 // The entry is not chosen: nothing of Qt's looks at it then.
                 [choice] { choice->clearSelection(); }});
    };
    if (entries) connect(choice, &QItemSelectionModel::selectionChanged, this, chosen);
    if (current) connect(choice, &QItemSelectionModel::currentChanged, this, chosen);
}

bool FolderChangeGuard::takeOver(QObject* sender, const char* signal, const char* slot) {
    return sender && disconnect(sender, signal, &dialog_, slot);
}

QAbstractButton* FolderChangeGuard::takeOverButton(const char* name, const char* slot,
                                                   void (FolderChangeGuard::*way)()) {
    auto* button = dialog_.findChild<QAbstractButton*>(QLatin1String(name));
    if (!takeOver(button, SIGNAL(clicked()), slot)) return nullptr;
    connect(button, &QAbstractButton::clicked, this, way);
    return button;
}

bool FolderChangeGuard::eventFilter(QObject* watched, QEvent* event) {
    // The list's own keys: Backspace goes up, Alt+Left back (as Qt's dialog).
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Backspace) {
        up();
        return true;
    }
    if (key->key() == Qt::Key_Back ||
        (key->key() == Qt::Key_Left && key->modifiers() == Qt::AltModifier)) {
        back();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

std::function<void()> FolderChangeGuard::qtSlot(const char* slot) {
    return [this, slot] { QMetaObject::invokeMethod(&dialog_, slot); };
}

void FolderChangeGuard::enter(const QModelIndex& index) {
    // A file is opened the same way: the question is as good for it.
    const QPersistentModelIndex chosen(index);
    request(change_, {{index.data(QFileSystemModel::FilePathRole).toString()}, [this, chosen] {
                          if (chosen.isValid())
                              QMetaObject::invokeMethod(&dialog_, "_q_enterDirectory",
                                                        Q_ARG(QModelIndex, QModelIndex(chosen)));
                      }});
}

void FolderChangeGuard::goToPlace(const QUrl& place) {
    request(
        change_,
        {{place.toLocalFile()},
         [this, place] { QMetaObject::invokeMethod(&dialog_, "_q_goToUrl", Q_ARG(QUrl, place)); },
         // After the side bar has marked the place chosen.
         [this] { QTimer::singleShot(0, this, &FolderChangeGuard::showCurrentPlace); }});
}

void FolderChangeGuard::lookIn(QComboBox& box, int row) {
    // The box lists the folders above the one shown, the drives and the
    // recent folders, each with its address.
    QUrl place = box.itemData(row, PlaceUrlRole).toUrl();
    if (!place.isValid()) place = QUrl::fromLocalFile(box.itemText(row));
    request(change_, {{place.toLocalFile()},
                      [this, place] {
                          QMetaObject::invokeMethod(&dialog_, "_q_goToUrl", Q_ARG(QUrl, place));
                      },
                      [&box] { box.setCurrentIndex(0); }}); // the folder shown
}

void FolderChangeGuard::back() {
    if (at_ > 0) goThroughHistory(at_ - 1);
}

void FolderChangeGuard::forward() {
    if (at_ + 1 < history_.size()) goThroughHistory(at_ + 1);
}

void FolderChangeGuard::goThroughHistory(int to) {
    // Qt's dialog keeps this list itself, beginning with where the dialog
    // before it ended, out of reach: the guard keeps its own.
    request(change_, {{history_.at(to)}, [this, to] {
                          at_ = to;
                          dialog_.setDirectory(history_.at(to));
                          showHistoryButtons();
                      }});
}

void FolderChangeGuard::showHistoryButtons() {
    if (back_) back_->setEnabled(at_ > 0);
    if (forward_) forward_->setEnabled(at_ + 1 < history_.size());
}

void FolderChangeGuard::up() {
    // Above the top folder Qt's dialog shows the drives.
    const QDir folder(model_.rootPath());
    const QString parent = folder.isRoot()
                               ? QString()
                               : QDir::cleanPath(folder.absolutePath() + QStringLiteral("/.."));
    request(change_, {{parent}, qtSlot("_q_navigateToParent")});
}

void FolderChangeGuard::home() {
    request(change_, {{QDir::homePath()}, qtSlot("_q_goHome")});
}

void FolderChangeGuard::makeFolder() {
    // The folder shown may have stopped answering since.
    request(change_, {{model_.rootPath()}, qtSlot("_q_createDirectory")});
}

void FolderChangeGuard::changeEntry(const char* slot) {
    // Renaming and deleting from the list's menu.
    auto* list = dialog_.findChild<QAbstractItemView*>(QStringLiteral("listView"));
    QStringList targets = chosenPaths(dialog_);
    if (list) targets << list->currentIndex().data(QFileSystemModel::FilePathRole).toString();
    request(change_, {targets, qtSlot(slot)});
}

void FolderChangeGuard::entered(const QString& folder) {
    // As in Qt's dialog: a folder new to the list ends it.
    if (history_.value(at_) != folder) {
        history_.erase(history_.begin() + at_ + 1, history_.end());
        history_.append(folder);
        at_ = int(history_.size()) - 1;
    }
    showHistoryButtons(); // in place of Qt's, which has just set them
}

bool FolderChangeGuard::mayAccept() {
    if (accepting_) return true;
    // With a folder chosen Qt's dialog goes there; a file may lie on a drive
    // that has stopped since it was chosen.
    request(change_, {chosenPaths(dialog_), [this] {
                          const QScopedValueRollback again(accepting_, true);
                          static_cast<QDialog&>(dialog_).accept(); // the dialog's own
                      }});
    return false;
}

void FolderChangeGuard::request(Asked& asked, Change change) {
    // A later choice takes the place of one whose answer has not come yet.
    asked = {std::move(change), model_.rootPath()};
    for (const QString& target : asked.change.targets)
        if (!target.isEmpty()) asked.questions.append({target, FileSystemQuestion::ask(target)});
    const QDeadlineTimer until(AnswerAtOnceMs);
    for (const auto& [target, question] : asked.questions)
        question->waitAtMost(int(until.remainingTime()));
    settle(asked);
}

void FolderChangeGuard::settle(Asked& asked) {
    if (!asked.change.go) return;
    QString silent;
    for (const auto& [target, question] : asked.questions) {
        const FileSystemAnswer answer = question->answer();
        if (answer.state == FileSystemAnswer::State::Pending) {
            if (!poll_->isActive()) poll_->start();
            return;
        }
        if (!answer.answered() && silent.isEmpty()) silent = target;
    }
    const Asked done = std::exchange(asked, {});
    if (!change_.change.go && !choice_.change.go) poll_->stop();
    // The user has gone elsewhere meanwhile.
    if (model_.rootPath() != done.from) return;
    QLabel& note = noAnswerNoteOf(dialog_);
    if (silent.isEmpty()) {
        if (note.text() == note_) note.hide();
        done.change.go();
        return;
    }
    note_ = noAnswerNote(silent, true);
    note.setText(note_);
    note.show();
    if (done.change.refused) done.change.refused();
}

void FolderChangeGuard::showCurrentPlace() {
    auto* sidebar = dialog_.findChild<QAbstractItemView*>(QStringLiteral("sidebar"));
    QItemSelectionModel* selection = sidebar ? sidebar->selectionModel() : nullptr;
    if (!selection) return;
    // As Qt's dialog marks the place of the folder shown: a place made
    // current goes there, the refused one too when it is chosen again.
    const char* changed = SIGNAL(currentChanged(QModelIndex, QModelIndex));
    const char* goes = SLOT(clicked(QModelIndex));
    const bool wasConnected = disconnect(selection, changed, sidebar, goes);
    const QUrl shown = QUrl::fromLocalFile(model_.rootPath());
    QModelIndex place;
    for (int row = 0; row < sidebar->model()->rowCount() && !place.isValid(); ++row)
        if (sidebar->model()->index(row, 0).data(PlaceUrlRole).toUrl() == shown)
            place = sidebar->model()->index(row, 0);
    selection->setCurrentIndex(place, QItemSelectionModel::ClearAndSelect);
    if (wasConnected) connect(selection, changed, sidebar, goes);
}

} // namespace platform
