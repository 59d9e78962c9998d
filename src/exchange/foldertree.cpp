/*
 * Builds a folder tree model that fills itself lazily: each folder's sub-folders are listed on a
 * detached thread and handed back through a shared Pending record, which a timer reads on the
 * model's thread. list() starts a thread and enrolls the node in listing_; poll() takes any fresh
 * report under the mutex, merges it into the node's children with row insert and remove signals,
 * and sets the node's listing state. A node leaves listing_ only once a complete report has come
 * in. Nodes own their children, so a removed subtree must be dropped from listing_ before it is
 * freed; relist and relistAlong reuse list() on nodes already listed.
 */
#include "exchange/foldertree.h"

#include "platform/mounts.h"

#include <QDir>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <dirent.h>
#include <mutex>
#include <sys/stat.h>
#include <system_error>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Case-insensitive order, with ties broken by the case-sensitive comparison so names differing
// only in case keep a fixed order, e.g. "Bilder" before "bilder" because 'B' < 'b'. Both the
// sorting of a listing and the insert position in merge use it, so the two agree.
bool before(const QString& a, const QString& b) {
    const int order = QString::compare(a, b, Qt::CaseInsensitive);
    return order != 0 ? order < 0 : a < b;
}

QString withSlash(const QString& folder) {
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// The names on the way from `root` down to `path`; false when the path does
// not lie below the root.
bool elementsBelow(const QString& root, const QString& path, QStringList& elements) {
    // The trailing slash keeps a sibling with a longer name out: for root "/home/a" the prefix is
    // "/home/a/", so "/home/ab" is not taken as lying below it.
    const QString prefix = withSlash(root);
    const QString clean = QDir::cleanPath(path);
    if (!clean.startsWith(prefix)) return false;
    // SkipEmptyParts drops the empty pieces left by doubled or trailing slashes; for root "/home"
    // and path "/home/a/b" the elements are "a" and "b".
    elements = clean.mid(prefix.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return true;
}

} // namespace

void ListSubfolders(const QString& path, const FolderReport& report) {
    const QByteArray folder = QFile::encodeName(path);
    DIR* dir = ::opendir(folder.constData());
    // A folder that cannot be opened gets one report only, complete and unreadable, so poll
    // finishes it at once.
    if (!dir) {
        report({}, true, false);
        return;
    }
    QStringList folders;
    QList<QByteArray> unsure;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        // Skips ".", ".." and every hidden name.
        if (name.startsWith('.')) continue;
        // The kind readdir gives lets most entries be sorted without a stat; links and entries of
        // unknown kind are set aside for the second pass.
        if (entry->d_type == DT_DIR)
            folders << QFile::decodeName(name);
        else if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN)
            unsure << name;
    }
    ::closedir(dir);
    std::sort(folders.begin(), folders.end(), before);
    // Without such entries one complete report is enough.
    if (unsure.isEmpty()) {
        report(folders, true, true);
        return;
    }
    // An incomplete first report lets the tree show the plain folders before the stat calls, which
    // may hang on what a link leads to.
    report(folders, false, true);
    const QByteArray prefix = folder.endsWith('/') ? folder : folder + '/';
    for (const QByteArray& name : unsure) {
        struct stat info {};
        // stat follows links, so a link to a folder counts as a folder; an entry whose stat fails
        // is left out.
        if (::stat((prefix + name).constData(), &info) == 0 && S_ISDIR(info.st_mode))
            folders << QFile::decodeName(name);
    }
    // Sorted again because the names from the second pass were appended at the end.
    std::sort(folders.begin(), folders.end(), before);
    report(folders, true, true);
}

// What a listing thread hands over; it may outlive the model.
struct FolderTreeModel::Pending {
    // Guards every field below, which the listing thread writes and poll reads.
    std::mutex mutex;
    // Set when list() creates the record, so poll measures how late an answer is from the moment
    // it was asked for.
    Clock::time_point asked = Clock::now();
    bool fresh = false;    // a report not yet taken
    bool reported = false; // any report at all
    bool complete = false;
    bool readable = true;
    QStringList folders;
};

struct FolderTreeModel::Node {
    // None: never asked; Asked: asked, nothing in yet; Partial: a first report; Done: complete;
    // NoAnswer: nothing reported in time; Unreadable: the folder could not be read.
    enum class Listing { None, Asked, Partial, Done, NoAnswer, Unreadable };
    QString name; // the root's is its whole path
    Node* parent = nullptr;
    std::vector<std::unique_ptr<Node>> children;
    Listing listing = Listing::None;
    bool stale = false; // listed before, to be listed again when next needed
    // Replaced by each list(), so a report from an older thread lands in a record that poll no
    // longer reads.
    std::shared_ptr<Pending> pending;

    // Linear search among the siblings; the root is row 0.
    int row() const {
        if (!parent) return 0;
        const auto& siblings = parent->children;
        for (size_t i = 0; i < siblings.size(); ++i)
            if (siblings[i].get() == this) return int(i);
        return 0;
    }
    Node* child(const QString& childName) const {
        for (const auto& c : children)
            if (c->name == childName) return c.get();
        return nullptr;
    }
};

FolderTreeModel::FolderTreeModel(QObject* parent, FolderLister lister)
    : QAbstractItemModel(parent), lister_(std::move(lister)), root_(std::make_unique<Node>()),
      poll_(new QTimer(this)) {
    // The root starts as the file system root until setRootPath.
    root_->name = QDir::rootPath();
    connect(poll_, &QTimer::timeout, this, &FolderTreeModel::poll);
}

// Nothing waits for the listing threads: one stuck in the kernel keeps only its
// Pending alive.
FolderTreeModel::~FolderTreeModel() = default;

QString FolderTreeModel::rootPath() const {
    return root_->name;
}

void FolderTreeModel::setRootPath(const QString& path) {
    // listing_ is cleared together with the old tree so poll never touches a freed node; old
    // threads still write to their own Pending, which their shared pointer keeps alive.
    beginResetModel();
    listing_.clear();
    root_ = std::make_unique<Node>();
    root_->name = QDir::cleanPath(path);
    endResetModel();
}

QString FolderTreeModel::pathOf(const Node* node) const {
    // The root's name is its whole path; withSlash keeps a root of "/" from giving "//a".
    if (!node->parent) return node->name;
    return withSlash(pathOf(node->parent)) + node->name;
}

QString FolderTreeModel::filePath(const QModelIndex& index) const {
    return pathOf(nodeOf(index));
}

FolderTreeModel::Node* FolderTreeModel::nodeOf(const QModelIndex& index) const {
    // An invalid index stands for the root; every other index carries its Node as internal
    // pointer.
    return index.isValid() ? static_cast<Node*>(index.internalPointer()) : root_.get();
}

QModelIndex FolderTreeModel::indexOfNode(Node* node) const {
    // The root has no row of its own, so it is the invalid index.
    return node == root_.get() ? QModelIndex() : createIndex(node->row(), 0, node);
}

QModelIndex FolderTreeModel::indexOf(const QString& path) {
    QStringList elements;
    // Each step lists a node never asked or marked stale and then looks for the child in what it
    // already has; since the listing only comes in later, a first call usually returns invalid and
    // must be repeated after poll has merged the report.
    if (!elementsBelow(root_->name, path, elements)) return {};
    Node* node = root_.get();
    for (const QString& element : elements) {
        if (node->listing == Node::Listing::None || node->stale) list(node);
        node = node->child(element);
        if (!node) return {};
    }
    return indexOfNode(node);
}

void FolderTreeModel::relistAlong(const QString& path) {
    QStringList elements;
    // The result is not checked: a path outside the root leaves the elements empty, and only the
    // root is listed again.
    elementsBelow(root_->name, path, elements);
    Node* node = root_.get();
    for (int i = 0; node; ++i) {
        // Nodes in None or Asked are skipped; Partial, Done, NoAnswer and Unreadable ones are
        // asked again. The walk stops after the last element or at the first child not found.
        if (node->listing != Node::Listing::None && node->listing != Node::Listing::Asked)
            list(node);
        node = i < elements.size() ? node->child(elements.at(i)) : nullptr;
    }
}

void FolderTreeModel::relist(const std::function<bool(const QModelIndex&)>& open) {
    // The root counts as opened.
    relistBelow(root_.get(), open, true);
}

void FolderTreeModel::relistBelow(Node* node, const std::function<bool(const QModelIndex&)>& open,
                                  bool opened) {
    // A node never asked has no children, so there is nothing below it to visit.
    if (node->listing == Node::Listing::None) return;
    // A listing still out may hang: one question to a file system is enough.
    if (isListing(node)) {
        if (!opened) node->stale = true;
    } else if (opened) {
        list(node);
    } else {
        node->stale = true;
    }
    for (const auto& child : node->children)
        relistBelow(child.get(), open, opened && open(indexOfNode(child.get())));
}

bool FolderTreeModel::isListing(Node* node) const {
    return std::find(listing_.begin(), listing_.end(), node) != listing_.end();
}

void FolderTreeModel::list(Node* node) {
    // A fresh record for every listing, so the state of an earlier one cannot mix in.
    auto pending = std::make_shared<Pending>();
    node->pending = pending;
    node->stale = false;
    // Only a node never asked becomes Asked; the others keep their state, so a Done or NoAnswer
    // node goes on showing its children while it is listed again.
    if (node->listing == Node::Listing::None) node->listing = Node::Listing::Asked;
    if (!isListing(node)) listing_.push_back(node);
    const QString path = pathOf(node);
    // The lister and path are copied into the thread, which holds nothing of the model except the
    // shared Pending.
    const FolderLister lister = lister_;
    // std::thread throws std::system_error when no thread can be started; the folder is then
    // reported at once as complete and unreadable.
    try {
        std::thread([pending, lister, path] {
            lister(path, [pending](const QStringList& folders, bool complete, bool readable) {
                std::lock_guard lock(pending->mutex);
                pending->folders = folders;
                pending->complete = complete;
                pending->readable = readable;
                pending->fresh = true;
                pending->reported = true;
            });
        }).detach();
    } catch (const std::system_error&) {
        std::lock_guard lock(pending->mutex);
        pending->complete = true;
        pending->readable = false;
        pending->fresh = true;
        pending->reported = true;
    }
    // 20 ms while answers are expected soon; poll widens the interval for late ones.
    if (!poll_->isActive()) poll_->start(20);
}

void FolderTreeModel::poll() {
    bool waiting = false;
    // A copy: merging may forget nodes.
    const std::vector<Node*> nodes = listing_;
    for (Node* node : nodes) {
        // A node that an earlier merge in this pass removed from listing_ may already be freed and
        // is skipped.
        if (std::find(listing_.begin(), listing_.end(), node) == listing_.end()) continue;
        const std::shared_ptr<Pending> pending = node->pending;
        QStringList folders;
        bool fresh, complete, readable, reported;
        Clock::time_point asked;
        {
            std::lock_guard lock(pending->mutex);
            fresh = pending->fresh;
            reported = pending->reported;
            complete = pending->complete;
            readable = pending->readable;
            folders = pending->folders;
            asked = pending->asked;
            // Cleared so that each report is merged only once.
            pending->fresh = false;
        }
        const QModelIndex index = indexOfNode(node);
        // FileSystemAnswerMs from platform/mounts.h is how long an answer may take before the
        // folder counts as late.
        const bool late =
            Clock::now() - asked >= std::chrono::milliseconds(platform::FileSystemAnswerMs);
        if (fresh) {
            // A first report may lack the folders behind links: what it
            // lacks goes only when the listing is complete.
            merge(node, folders, complete);
            node->listing = !readable  ? Node::Listing::Unreadable
                            : complete ? Node::Listing::Done
                                       : Node::Listing::Partial;
        } else if (!reported && late && node->listing != Node::Listing::NoAnswer) {
            // Marked; listed again, it keeps the folders it showed.
            node->listing = Node::Listing::NoAnswer;
            if (index.isValid()) emit dataChanged(index, index);
        }
        // A complete report ends the listing; dataChanged refreshes the shown name, e.g. to drop "
        // (antwortet nicht)", and the expand indicator.
        if (complete) {
            listing_.erase(std::find(listing_.begin(), listing_.end(), node));
            if (index.isValid()) emit dataChanged(index, index);
        } else {
            // Any incomplete listing that is not yet late keeps the 20 ms interval; when only late
            // ones remain, poll looks every 500 ms.
            waiting = waiting || !late;
        }
    }
    // A listing that hangs is still looked for now and then: it may come late.
    if (listing_.empty())
        poll_->stop();
    else
        poll_->setInterval(waiting ? 20 : 500);
}

void FolderTreeModel::merge(Node* node, const QStringList& folders, bool removeMissing) {
    const QModelIndex parent = indexOfNode(node);
    // Removal only on a complete report, from the last row backwards, so the rows of the children
    // still to be checked do not shift.
    for (int row = int(node->children.size()) - 1; removeMissing && row >= 0; --row) {
        if (folders.contains(node->children[size_t(row)]->name)) continue;
        beginRemoveRows(parent, row, row);
        // Dropped from listing_ before the subtree is freed, so poll holds no pointer to it.
        forget(node->children[size_t(row)].get());
        node->children.erase(node->children.begin() + row);
        endRemoveRows();
    }
    for (const QString& name : folders) {
        // A name already present keeps its Node and the subtree below it.
        if (node->child(name)) continue;
        // The new child goes before the first one that sorts after it; the children stay in the
        // order of before().
        const auto at = std::find_if(node->children.begin(), node->children.end(),
                                     [&](const auto& c) { return before(name, c->name); });
        const int row = int(at - node->children.begin());
        beginInsertRows(parent, row, row);
        auto child = std::make_unique<Node>();
        child->name = name;
        child->parent = node;
        node->children.insert(node->children.begin() + row, std::move(child));
        endInsertRows();
    }
}

void FolderTreeModel::forget(Node* node) {
    listing_.erase(std::remove(listing_.begin(), listing_.end(), node), listing_.end());
    for (const auto& child : node->children)
        forget(child.get());
}

// Only column 0 has items.
QModelIndex FolderTreeModel::index(int row, int column, const QModelIndex& parent) const {
    const Node* node = nodeOf(parent);
    if (column != 0 || row < 0 || row >= int(node->children.size())) return {};
    return createIndex(row, 0, node->children[size_t(row)].get());
}

QModelIndex FolderTreeModel::parent(const QModelIndex& child) const {
    if (!child.isValid()) return {};
    return indexOfNode(nodeOf(child)->parent);
}

int FolderTreeModel::rowCount(const QModelIndex& parent) const {
    // Items of other columns have no children.
    if (parent.column() > 0) return 0;
    return int(nodeOf(parent)->children.size());
}

int FolderTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

QVariant FolderTreeModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const Node* node = nodeOf(index);
    if (role == Qt::DisplayRole) {
        if (node->listing == Node::Listing::NoAnswer)
            return node->name + QStringLiteral(" (antwortet nicht)");
        return node->name;
    }
    if (role == Qt::DecorationRole) return icon_;
    if (role == Qt::ToolTipRole) return QDir::toNativeSeparators(pathOf(node));
    return {};
}

bool FolderTreeModel::hasChildren(const QModelIndex& parent) const {
    if (parent.column() > 0) return false;
    const Node* node = nodeOf(parent);
    switch (node->listing) {
    // A folder not yet listed may have sub-folders, so the view offers to open it, which calls
    // fetchMore.
    case Node::Listing::None:
    case Node::Listing::Asked:
        return true;
    case Node::Listing::Partial:
    case Node::Listing::Done:
    case Node::Listing::NoAnswer: // what it showed before it stopped answering
        return !node->children.empty();
    case Node::Listing::Unreadable:
        return false;
    }
    return false;
}

bool FolderTreeModel::canFetchMore(const QModelIndex& parent) const {
    const Node* node = nodeOf(parent);
    // A stale folder is listed again when the view next needs it, whatever its state.
    return node->listing == Node::Listing::None || node->stale;
}

void FolderTreeModel::fetchMore(const QModelIndex& parent) {
    // Checked again because a view may call fetchMore without asking first.
    if (canFetchMore(parent)) list(nodeOf(parent));
}
