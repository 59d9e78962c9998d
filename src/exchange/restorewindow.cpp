/*
 * Lets the user pick a folder through a drive box and folder tree, lists the readable .olz, .zip
 * and .olx files in it, and restores every selected one. Each file goes one of two ways: archives
 * that IsBackupArchive accepts go through RestoreArchive (neu_entzip), all others through
 * RestoreOldBackup (entzip). The result lines are gathered in ResultText and shown in one message
 * at the end. Whenever a restore wrote files, afterRestore redraws dateiladen and reopens the main
 * window's database if it was overwritten or has vanished. The file list is read only when execute
 * shows the window and when the folder changes.
 */
#include "exchange/restorewindow.h"

#include "database/currentdatabase.h"
#include "database/opendialog.h"
#include "exchange/backupfolders.h"
#include "exchange/oldbackup.h"
#include "exchange/restorerun.h"
#include "mainwindow/mainwindow.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/mounts.h"
#include "platform/paths.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

Tzsichern* zsichern = nullptr;

namespace {

// Makes the path absolute, against the current directory if it is relative, and cleanPath removes
// "." and ".." parts, so two spellings of one file compare equal; "dir/../Latein.ol" run from
// /home/u becomes "/home/u/Latein.ol".
QString absolute(const QString& path) {
    return QDir::cleanPath(QFileInfo(platform::normalizePath(path)).absoluteFilePath());
}

} // namespace

Tzsichern::Tzsichern(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("zsichern"));
    buildLayout();
    // Form1 is looked up at each call, not at construction; while it is null the callback does
    // nothing. Because this is a replaceable member, afterRestore and entzip reach the main window
    // only through it.
    openDatabase = [](const QString& path) {
        if (Form1) Form1->OpenVocabularyDatabase(path);
    };
}

void Tzsichern::buildLayout() {
    setWindowTitle(QStringLiteral("Datenbank(en) zurücksichern (entpacken)"));

    Label1 = new QLabel(QStringLiteral("Bitte Dateien zum Zurücksichern auswählen:"), this);
    DriveComboBox1 = new QComboBox(this);
    dlb = new QTreeView(this);
    picker_ = new DriveFolderPicker(DriveComboBox1, dlb, this);
    folderLabel = FolderPathLabel(this);
    flb = new QListWidget(this);
    // MultiSelection toggles each clicked row without modifier keys, so several archives can be
    // restored in one run.
    flb->setSelectionMode(QAbstractItemView::MultiSelection);
    Label1->setBuddy(flb);
    BitBtn1 = new QPushButton(QStringLiteral("&Zurücksichern"), this);
    // Enter in the dialog starts the restore.
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("&Abbruch"), this);

    auto* folderColumn = new QVBoxLayout;
    folderColumn->addWidget(DriveComboBox1);
    folderColumn->addWidget(dlb, 1);
    folderColumn->addWidget(folderLabel);
    auto* row = new QHBoxLayout;
    row->addLayout(folderColumn, 1);
    row->addWidget(flb, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(row, 1);
    layout->addLayout(buttons);

    // The progress panel stays hidden until showProgressPanel shows it for one archive;
    // BitBtn1Click and entzip hide it again.
    Panel1 = ProgressPanel(this, "Panel1");
    LZSA = new QLabel(Panel1);
    auto* panelLayout = new QHBoxLayout(Panel1);
    panelLayout->addWidget(new QLabel(QStringLiteral("Zurücksichern:"), Panel1));
    panelLayout->addWidget(LZSA, 1);
    Panel1->hide();

    // The files are listed when the window is shown: made at start-up, it
    // reads no folder.
    picker_->setFolder(QDir::homePath());
    folderLabel->setText(QDir::toNativeSeparators(folder()));
    // Every folder change of the picker rereads the file list.
    connect(picker_, &DriveFolderPicker::folderChanged, this, &Tzsichern::refreshFiles);
    connect(BitBtn1, &QPushButton::clicked, this, &Tzsichern::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &Tzsichern::BitBtn2Click);

    resize(600, 420);
}

int Tzsichern::execute() {
    // Runs before the modal loop so each opening shows the disk as it is now, not as it was when
    // the window was built.
    FormShow();
    return platform::execModal(*this);
}

void Tzsichern::FormShow() {
    picker_->refresh();
    // A remembered folder that no longer answers, for example an unmounted share, is swapped for
    // the home folder before anything is listed.
    if (!platform::isAnsweringFolder(folder())) setFolder(QDir::homePath());
    refreshFiles();
}

QString Tzsichern::folder() const {
    return picker_->folder();
}

void Tzsichern::setFolder(const QString& folder) {
    picker_->setFolder(folder);
    refreshFiles();
}

void Tzsichern::refreshFiles() {
    flb->clear();
    folderLabel->setText(QDir::toNativeSeparators(folder()));
    // The list stays empty and the label gets " (antwortet nicht)" when the file system does not
    // answer; entryList is never called on it.
    if (!platform::askFileSystem(folder()).answered()) {
        folderLabel->setText(folderLabel->text() + QStringLiteral(" (antwortet nicht)"));
        return;
    }
    // Only the names that match are looked at more closely: a mount point in
    // the folder that does not answer is never touched.
    const QStringList files = QDir(folder()).entryList(
        {QStringLiteral("*.olz"), QStringLiteral("*.zip"), QStringLiteral("*.olx")},
        QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    // Names come sorted case-insensitively, and only readable regular files that match one of the
    // three patterns are listed.
    flb->addItems(files);
}

void Tzsichern::BitBtn2Click() {
    reject();
}

void Tzsichern::BitBtn1Click() {
    // Cleared on each click, so the final message holds only this run's lines.
    ResultText.clear();
    QStringList chosen;
    for (int row = 0; row < flb->count(); ++row)
        if (flb->item(row)->isSelected()) chosen << flb->item(row)->text();
    if (chosen.isEmpty()) {
        platform::showMessage(QStringLiteral("Bitte erst Dateien in der Liste markieren."),
                              QStringLiteral("Information"), platform::Icon::Information);
        return;
    }
    int code = 0;
    for (const QString& file : chosen) {
        const QString path = platform::joinPath(folder(), file);
        // Every listed name ends in a four-character extension such as ".olz", so dropping the
        // last four characters leaves the base name: "Latein.olz" becomes "Latein".
        const QString displayName = file.left(file.size() - 4);
        if (IsBackupArchive(path)) {
            showProgressPanel(displayName);
            neu_entzip(ResultText, code, displayName, path);
        } else {
            ResultText += entzip(path);
        }
    }
    // Hidden once after all files; the list is reread so unpacked or removed files show at once.
    Panel1->hide();
    refreshFiles();
    platform::showMessage(ResultText);
}

void Tzsichern::showProgressPanel(const QString& name) {
    LZSA->setText(name);
    ShowProgressPanel(Panel1, this, 360);
}

void Tzsichern::neu_entzip(QString& text, int& code, const QString& displayName,
                           const QString& archivePath) {
    const RestoreOutcome outcome = RestoreArchive(archivePath, displayName);
    text += outcome.line;
    // Only a non-zero code is kept, so after several archives code holds the last failing code, or
    // 0 when none failed.
    if (outcome.code != 0) code = outcome.code;
    afterRestore(outcome.files);
}

// The display name is the file name minus its four-character extension; the code is dropped and
// only the result text is returned.
QString Tzsichern::neu_entzip(const QString& archivePath) {
    const QString file = QFileInfo(platform::normalizePath(archivePath)).fileName();
    QString text;
    int code = 0;
    neu_entzip(text, code, file.left(file.size() - 4), archivePath);
    return text;
}

QString Tzsichern::entzip(const QString& archivePath, bool openRestored) {
    // repaint() draws at once instead of queueing a paint, so the window is current before the
    // restore runs in this thread.
    repaint();
    const QString file = QFileInfo(platform::normalizePath(archivePath)).fileName();
    showProgressPanel(file.left(file.size() - 4));
    const OldBackupOutcome outcome = RestoreOldBackup(archivePath, file.left(file.size() - 4));
    Panel1->hide();
    // Rereads the list here too, so a caller of entzip alone sees the new files; from BitBtn1Click
    // the list is read again afterwards.
    refreshFiles();
    afterRestore(outcome.files);
    // With targetBase "/v/Latein", "/v/Latein.db" and then "/v/Latein.ol" are tried; each one that
    // exists is opened, so when both exist the ".ol" table is the one left open.
    if (openRestored && outcome.restored && openDatabase) {
        for (const char* extension : {".db", ".ol"}) {
            const QString table = outcome.targetBase + QLatin1String(extension);
            if (QFileInfo::exists(table)) openDatabase(table);
        }
    }
    return outcome.line;
}

void Tzsichern::afterRestore(const QStringList& files) {
    // When nothing was written, neither the open dialog nor the main window needs updating.
    if (files.isEmpty()) return;
    if (dateiladen) dateiladen->FormPaint();
    // The open database was replaced (or removed) under the main window: show
    // it anew, or say that it is gone.
    if (CurrentTablePath.isEmpty() || !openDatabase) return;
    const QString open = absolute(CurrentTablePath);
    // The open table counts as replaced if it is gone, or if any written file is the same path
    // once both pass through absolute().
    bool replaced = !QFileInfo::exists(open);
    for (const QString& file : files)
        replaced = replaced || absolute(file) == open;
    if (replaced) openDatabase(CurrentTablePath);
}
