/*
 * Lets the user pick a folder through a drive box and a folder tree. DriveFolderPicker fills the
 * box with the home folder and the user's mounts, asks each mount in the background whether it
 * answers, and polls those questions on a timer to mark, keep or drop entries. The tree shows the
 * drive whose root holds the chosen folder most closely. Because the model loads folders in the
 * background, the chosen folder is revealed again as rows arrive, until the user picks one, which
 * folderChanged then reports. The free functions build a path label and a progress panel centred
 * in a window.
 */
#include "exchange/backupfolders.h"

#include "exchange/foldertree.h"
#include "platform/messagebox.h"
#include "platform/mounts.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTimer>
#include <QTreeView>

namespace {

// Each entry of the drive box holds its root (Qt::UserRole), its name without
// a state, whether it answered and whether it stays without a size of its own.
constexpr int DriveNameRole = Qt::UserRole + 1;
constexpr int DriveStateRole = Qt::UserRole + 2;
constexpr int DriveSizelessRole = Qt::UserRole + 3;
// DriveAsked and DriveReady show the bare name; DriveNotReady and DriveSilent add a note to it.
enum DriveState { DriveAsked, DriveReady, DriveNotReady, DriveSilent };

// The text is rebuilt from the name kept in DriveNameRole, so notes replace each other instead of
// piling up: a silent drive later found not ready shows one note only.
void setDriveState(QComboBox* drives, int index, DriveState state) {
    const QString name = drives->itemData(index, DriveNameRole).toString();
    drives->setItemData(index, state, DriveStateRole);
    switch (state) {
    case DriveNotReady:
        drives->setItemText(index, name + QStringLiteral(" (nicht bereit)"));
        break;
    case DriveSilent:
        drives->setItemText(index, name + QStringLiteral(" (antwortet nicht)"));
        break;
    default:
        drives->setItemText(index, name);
        break;
    }
}

// The root goes into Qt::UserRole, where findData(root) and itemData(i) look for it, and every new
// entry starts as DriveAsked.
void addDrive(QComboBox* drives, const QString& name, const QString& root, bool sizeless = false) {
    drives->addItem(name, root);
    drives->setItemData(drives->count() - 1, name, DriveNameRole);
    drives->setItemData(drives->count() - 1, DriveAsked, DriveStateRole);
    drives->setItemData(drives->count() - 1, sizeless, DriveSizelessRole);
}

// Apart from share folders, a mount shows its mount point, followed by its volume label in
// brackets when it has one, e.g. "/media/usb [DATA]".
QString driveName(const platform::MountEntry& volume) {
    if (platform::isShareFolder(volume))
        return QStringLiteral("Netzwerkfreigaben (%1)").arg(volume.mountPoint);
    const QString label = platform::volumeLabel(volume.device);
    return label.isEmpty() ? volume.mountPoint
                           : volume.mountPoint + QStringLiteral(" [") + label + ']';
}

} // namespace

DriveFolderPicker::DriveFolderPicker(QComboBox* drives, QTreeView* folders, QWidget* parent)
    : QObject(parent), drives_(drives), folders_(folders), model_(new FolderTreeModel(this)),
      drivePoll_(new QTimer(this)) {
    model_->setFolderIcon(folders_->style()->standardIcon(QStyle::SP_DirIcon));
    folders_->setModel(model_);
    folders_->header()->hide();
    folders_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The mounts are listed when a window shows the box, not when it is made.
    addDrive(drives_, QStringLiteral("Persönlicher Ordner (%1)").arg(QDir::homePath()),
             QDir::homePath());
    // The tree is filled in the background: the folder chosen by the program
    // is shown again as the folders on its way arrive, until the user picks one.
    connect(model_, &FolderTreeModel::rowsInserted, this, [this](const QModelIndex& parent) {
        const QString loaded = model_->filePath(parent);
        // The slash keeps "/home/ab" from counting as lying under a loaded "/home/a", so only rows
        // on the way to the chosen folder cause a reveal.
        const QString prefix =
            loaded.endsWith(QLatin1Char('/')) ? loaded : loaded + QLatin1Char('/');
        if (folder_ == loaded || folder_.startsWith(prefix)) scheduleReveal();
    });
    // The filter catches the tree's Show event, so a reveal that found the tree hidden is tried
    // again once it appears.
    folders_->installEventFilter(this);
    connect(drives_, &QComboBox::activated, this, &DriveFolderPicker::driveChosen);
    connect(drivePoll_, &QTimer::timeout, this, &DriveFolderPicker::pollDrives);
    connect(folders_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                // revealFolder selecting folder_ itself returns here without emitting. A different
                // pick clears revealPending_, so rows that arrive later no longer pull the
                // selection back.
                if (!current.isValid()) return;
                const QString path = model_->filePath(current);
                if (path == folder_) return;
                revealPending_ = false;
                folder_ = path;
                emit folderChanged(folder_);
            });
}

// asking_ is cleared together with the box, so old questions are not polled against the new
// entries. A mount point that is already listed is skipped.
void DriveFolderPicker::refresh() {
    drives_->clear();
    asking_.clear();
    addDrive(drives_, QStringLiteral("Persönlicher Ordner (%1)").arg(QDir::homePath()),
             QDir::homePath());
    for (const platform::MountEntry& volume : platform::userVolumes(platform::readMountTable())) {
        const QString root = volume.mountPoint;
        if (drives_->findData(root) >= 0) continue;
        addDrive(drives_, driveName(volume), root, platform::isShareFolder(volume));
        asking_.append({root, platform::FileSystemQuestion::ask(root)});
    }
    // A drive listed now may hold the folder more closely than the one before.
    const QString root = chooseDriveFor(folder_);
    if (!folder_.isEmpty() && root != model_->rootPath()) {
        model_->setRootPath(root);
        revealPending_ = true;
        scheduleReveal();
    } else {
        // relist is handed the tree's test of which folders are expanded.
        model_->relist([this](const QModelIndex& index) { return folders_->isExpanded(index); });
    }
    // Answers that are already there are taken at once; pollDrives starts the timer only while
    // questions remain.
    pollDrives();
}

// The walk runs backwards, so removeAt(i) skips no question, and each entry is looked up by its
// root because removals shift the indices. Pending answers keep the poll at 50 ms; NoAnswer marks
// the drive silent and keeps asking each second. A failure marks the drive not ready. An answered
// drive stays when it has a size, is the current entry or is sizeless.
void DriveFolderPicker::pollDrives() {
    bool waiting = false;
    for (qsizetype i = asking_.size() - 1; i >= 0; --i) {
        const platform::FileSystemAnswer answer = asking_.at(i).question->answer();
        const int index = drives_->findData(asking_.at(i).root);
        using State = platform::FileSystemAnswer::State;
        if (answer.state == State::Pending) {
            waiting = true;
            continue;
        }
        if (answer.state == State::NoAnswer) {
            // Looked for now and then: the drive may still answer.
            if (index >= 0) setDriveState(drives_, index, DriveSilent);
            continue;
        }
        asking_.removeAt(i);
        if (index < 0) continue;
        if (answer.state == State::Failed)
            setDriveState(drives_, index, DriveNotReady);
        else if (answer.bytesTotal > 0 || index == drives_->currentIndex() ||
                 drives_->itemData(index, DriveSizelessRole).toBool())
            setDriveState(drives_, index, DriveReady);
        else
            drives_->removeItem(index); // a system file system without room for files
    }
    if (asking_.isEmpty())
        drivePoll_->stop();
    else
        drivePoll_->start(waiting ? 50 : 1000);
}

QString DriveFolderPicker::chooseDriveFor(const QString& folder) {
    // The drive whose root is the longest start of the folder.
    QString best;
    int bestIndex = -1;
    for (int i = 0; i < drives_->count(); ++i) {
        const QString root = drives_->itemData(i).toString();
        // The root "/" needs its own test because "/" plus a slash is "//". Drives "/" and
        // "/media/usb" with folder "/media/usb/x" give "/media/usb". With no match, the box falls
        // to entry 0 while "/" is returned.
        const bool inside = folder == root || root == QDir::rootPath() ||
                            folder.startsWith(root + QLatin1Char('/'));
        if (inside && root.size() > best.size()) {
            best = root;
            bestIndex = i;
        }
    }
    drives_->setCurrentIndex(bestIndex >= 0 ? bestIndex : 0);
    return best.isEmpty() ? QDir::rootPath() : best;
}

void DriveFolderPicker::setFolder(const QString& folder) {
    // The path is made absolute and clean so that the prefix tests match. The reveal is forced
    // even when the folder is unchanged, while folderChanged fires only on a change.
    const QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString root = chooseDriveFor(path);
    if (model_->rootPath() != root)
        model_->setRootPath(root);
    else
        model_->relistAlong(path); // the folder may be new
    const bool changed = folder_ != path;
    folder_ = path;
    revealPending_ = true;
    revealFolder();
    if (changed) emit folderChanged(folder_);
}

bool DriveFolderPicker::eventFilter(QObject* watched, QEvent* event) {
    if (watched == folders_ && event->type() == QEvent::Show) scheduleReveal();
    // The base result is returned, so the Show event still reaches the tree.
    return QObject::eventFilter(watched, event);
}

// At most one reveal is queued at a time, so a burst of inserted rows gives one reveal after the
// current events. revealPending_ is checked again because a user pick may clear it in the
// meantime.
void DriveFolderPicker::scheduleReveal() {
    if (!revealPending_ || revealScheduled_) return;
    revealScheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        revealScheduled_ = false;
        if (revealPending_) revealFolder();
    });
}

void DriveFolderPicker::revealFolder() {
    // A tree not shown lists nothing.
    if (!folders_->isVisible()) return;
    // The root has no row of its own, so the selection is cleared. A folder not yet loaded gives
    // an invalid index, and the reveal waits for its rows to arrive.
    if (folder_ == model_->rootPath()) {
        folders_->setCurrentIndex(QModelIndex());
        return;
    }
    const QModelIndex index = model_->indexOf(folder_);
    if (!index.isValid()) return;
    folders_->setCurrentIndex(index);
    folders_->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void DriveFolderPicker::driveChosen(int index) {
    const QString root = drives_->itemData(index).toString();
    // Joins the question asked when the box was filled: a drive that has not
    // answered in time is not waited for again.
    const platform::FileSystemAnswer answer = platform::FileSystemQuestion::ask(root)->wait();
    if (!answer.answered() || answer.state == platform::FileSystemAnswer::State::Failed) {
        setDriveState(drives_, index, answer.answered() ? DriveNotReady : DriveSilent);
        // The box goes back to the drive that holds the current folder.
        chooseDriveFor(folder_);
        platform::showMessage(answer.answered()
                                  ? QStringLiteral("Das Laufwerk \"%1\" ist nicht bereit.")
                                        .arg(QDir::toNativeSeparators(root))
                                  : platform::noAnswerMessage(root, QStringLiteral("Das Laufwerk")),
                              QStringLiteral("Laufwerk nicht verfügbar"), platform::Icon::Warning);
        return;
    }
    setDriveState(drives_, index, DriveReady);
    setFolder(root);
}

QLabel* FolderPathLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: gray"));
    return label;
}

QFrame* ProgressPanel(QWidget* parent, const char* name) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setAutoFillBackground(true);
    return panel;
}

void ShowProgressPanel(QFrame* panel, QWidget* window, int maxWidth) {
    // The width is the window width less 40, capped at maxWidth: a 500-wide window with maxWidth
    // 400 gives 400, placed at x 50.
    const QSize size(qMin(window->width() - 40, maxWidth), panel->sizeHint().height());
    panel->setGeometry((window->width() - size.width()) / 2, (window->height() - size.height()) / 2,
                       size.width(), size.height());
    panel->raise();
    panel->show();
    // repaint draws the panel at once rather than on the next pass of the event loop.
    panel->repaint();
}
