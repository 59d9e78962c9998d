#include "platform/filedialog.h"

#include "platform/folderchangeguard.h"
#include "platform/folders.h"
#include "platform/messagebox.h"
#include "platform/mounts.h"
#include "platform/typednameguard.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QSettings>
#include <QSplitter>
#include <QTreeView>
#include <QUrl>
#include <algorithm>

namespace platform {

void prepareFileDialog(QFileDialog& dialog) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.resize(dialog.size().expandedTo(QSize(760, 460)));
    // The parts of the dialog are found by the names Qt gives them; a Qt
    // without them keeps its own layout.
    if (auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter")))
        splitter->setSizes({180, 580});
    if (auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = list->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
}

QString fileDialogFolder(const QString& wanted) {
    const QString documents = GetMyDocumentsFolder();
    const QString folder = wanted.isEmpty() ? documents : wanted;
    if (!askFileSystem(folder).answered()) {
        showMessage(noAnswerMessage(folder) +
                        QStringLiteral(" Stattdessen wird Ihr persönlicher Ordner verwendet."),
                    QStringLiteral("Hinweis"), Icon::Information);
        return QDir::homePath();
    }
    if (QFileInfo(folder).isDir()) return folder;
    if (folder != documents && isAnsweringFolder(documents)) return documents;
    return QDir::homePath();
}

namespace {

// The first of Qt's file dialogs in a run goes to the folder its settings
// remember (shared by every Qt program of the user) before the one it is told.
QString rememberedByQt(const QString& folder) {
    QSettings settings(QSettings::UserScope, QStringLiteral("QtProject"));
    const QString key = QStringLiteral("FileDialog/lastVisited");
    const QUrl url = QUrl::fromLocalFile(folder);
    if (settings.value(key).toUrl() != url) settings.setValue(key, url);
    return folder;
}

const QStringList PlaceKeys{QStringLiteral("FileDialog/shortcuts"),
                            QStringLiteral("FileDialog/history")};

} // namespace

SilentPlacesWithheld::SilentPlacesWithheld() {
    QSettings settings(QSettings::UserScope, QStringLiteral("QtProject"));
    QList<std::pair<Place, std::shared_ptr<FileSystemQuestion>>> asked;
    for (const QString& key : PlaceKeys) {
        const QStringList urls = settings.value(key).toStringList();
        for (int row = 0; row < urls.size(); ++row) {
            const QString path = QUrl(urls.at(row)).toLocalFile();
            if (!path.isEmpty())
                asked.append({{key, row, urls.at(row)}, FileSystemQuestion::ask(path)});
        }
    }
    for (const auto& [place, question] : asked)
        if (!question->wait().answered()) withheld_.append(place);
    for (const QString& key : PlaceKeys) {
        QStringList urls = settings.value(key).toStringList();
        for (const Place& place : withheld_)
            if (place.key == key) urls.removeOne(place.url);
        if (urls.size() != settings.value(key).toStringList().size()) settings.setValue(key, urls);
    }
}

QStringList SilentPlacesWithheld::silentPlaces() const {
    QStringList folders;
    for (const Place& place : withheld_)
        if (place.key == PlaceKeys.first()) folders << QUrl(place.url).toLocalFile();
    return folders;
}

SilentPlacesWithheld::~SilentPlacesWithheld() {
    // Qt's dialog has written its settings by now.
    QSettings settings(QSettings::UserScope, QStringLiteral("QtProject"));
    for (const Place& place : withheld_) {
        QStringList urls = settings.value(place.key).toStringList();
        if (urls.contains(place.url)) continue;
        urls.insert(std::min(place.row, int(urls.size())), place.url);
        settings.setValue(place.key, urls);
    }
}

FileDialog::FileDialog(QWidget* parent, const QString& caption, const QString& folder)
    : QFileDialog(parent, caption, rememberedByQt(fileDialogFolder(folder))),
      start_(directory().absolutePath()) {
    prepareFileDialog(*this);
    typedNames_ = TypedNameGuard::install(*this);
    folderChanges_ = FolderChangeGuard::install(*this);
    // The look-in box looks up its recent folders on the GUI thread when it
    // opens, unless Qt's folder model knows them: they answered just now.
    if (auto* model = findChild<QFileSystemModel*>(QStringLiteral("qt_filesystem_model")))
        for (const QString& folder : history())
            model->index(folder);
    // As when the user chooses it: the dialog says why a place is missing.
    if (!silentPlaces().isEmpty()) {
        QLabel& note = noAnswerNoteOf(*this);
        note.setText(noAnswerNote(silentPlaces().first(), true));
        note.show();
    }
}

FileDialog::~FileDialog() {
    // Qt's next dialog goes first where this one was left, maybe on a stick
    // that stops answering meanwhile.
    setDirectory(start_);
}

void FileDialog::accept() {
    if (typedNames_ && !typedNames_->mayAccept()) return;
    if (folderChanges_ && !folderChanges_->mayAccept()) return;
    QFileDialog::accept();
}

QString chosenFile(QFileDialog& dialog, int result) {
    if (result != QDialog::Accepted) return QString();
    const QString path = dialog.selectedFiles().value(0);
    if (path.isEmpty()) return QString();
    const QString folder = QFileInfo(path).absolutePath();
    if (askFileSystem(folder).answered()) return path;
    showMessage(noAnswerMessage(folder), QStringLiteral("Fehler"), Icon::Error);
    return QString();
}

void releaseSilentFileModels(QDialog& dialog) {
    const QList<QFileSystemModel*> models = dialog.findChildren<QFileSystemModel*>();
    if (models.isEmpty()) return;
    // Which folders a model has listed is its own affair (the side bar's
    // places, the completer's, the folders the user went through): a mount
    // that does not answer anywhere may be the one its thread waits on.
    QStringList mounts;
    for (const MountEntry& entry : userVolumes(readMountTable()))
        mounts << entry.mountPoint;
    for (const FileSystemAnswer& answer : askFileSystems(mounts)) {
        if (answer.answered()) continue;
        // The dialog's own icon provider goes with the dialog; the model's
        // thread may still ask one when the mount answers again.
        static QFileIconProvider lastingIcons;
        for (QFileSystemModel* model : models) {
            model->setIconProvider(&lastingIcons);
            model->setParent(nullptr); // never deleted: its end would wait
        }
        return;
    }
}

} // namespace platform
