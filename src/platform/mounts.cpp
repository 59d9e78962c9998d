#include "platform/mounts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sys/statvfs.h>
#include <sys/vfs.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace platform {

QString MountTablePath = QStringLiteral("/proc/self/mountinfo");
int FileSystemAnswerMs = 2000;

namespace {

QString decodeField(const QByteArray& field) {
    QByteArray bytes;
    bytes.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const auto octal = [&](qsizetype at) { return field.at(at) >= '0' && field.at(at) <= '7'; };
        if (field.at(i) == '\\' && i + 3 < field.size() && octal(i + 1) && octal(i + 2) &&
            octal(i + 3)) {
            bytes.append(char(((field.at(i + 1) - '0') << 6) | ((field.at(i + 2) - '0') << 3) |
                              (field.at(i + 3) - '0')));
            i += 3;
        } else {
            bytes.append(field.at(i));
        }
    }
    return QFile::decodeName(bytes);
}

bool isBelow(const QString& folder, const QString& path) {
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

QString shareFolder() {
    return QStringLiteral("/run/user/%1/gvfs").arg(::getuid());
}

// The folders of the system and of its packages, where a mount is the
// system's. Below /var only those the system keeps there count, since an
// administrator mounts data disks beside them ("/var/data"); below /opt
// none does, since a package mounted there is an image, told by its type.
// Of /run, removable media and the desktop's share folder are the user's.
bool isSystemFolder(const QString& path) {
    for (const char* system : {"/bin", "/boot", "/dev", "/etc", "/lib", "/lib32", "/lib64",
                               "/libx32", "/proc", "/sbin", "/snap", "/sys", "/usr"})
        if (isBelow(QLatin1String(system), path)) return true;
    if (path == QLatin1String("/var") || path == QLatin1String("/opt")) return true;
    for (const char* system : {"account", "backups", "cache", "crash", "games", "lib", "local",
                               "lock", "log", "mail", "opt", "run", "snap", "spool", "tmp", "yp"})
        if (isBelow(QLatin1String("/var/") + QLatin1String(system), path)) return true;
    return isBelow(QStringLiteral("/run"), path) && !isBelow(QStringLiteral("/run/media"), path) &&
           path != shareFolder();
}

bool sameFileSystem(const MountEntry& one, const MountEntry& other) {
    if (one.deviceNumber.isEmpty() || other.deviceNumber.isEmpty())
        return one.device == other.device;
    return one.deviceNumber == other.deviceNumber;
}

// Whether a bind mount shows a folder the system uses: one that another
// mount of its file system shows in a system folder. A folder "/var" of
// another disk is no system folder, wherever that disk is mounted.
bool showsSystemFolder(const MountEntry& bind, const QList<MountEntry>& table) {
    if (bind.root == QDir::rootPath()) return false;
    for (const MountEntry& other : table) {
        const bool whole = other.root == QDir::rootPath();
        if (!sameFileSystem(other, bind) || !(whole || isBelow(other.root, bind.root))) continue;
        const QString below = bind.root.mid(whole ? 0 : other.root.size());
        if (isSystemFolder(QDir::cleanPath(other.mountPoint + QLatin1Char('/') + below)))
            return true;
    }
    return false;
}

using Clock = std::chrono::steady_clock;

} // namespace

QList<MountEntry> parseMountTable(const QByteArray& table) {
    QList<MountEntry> entries;
    for (const QByteArray& line : table.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 3 || fields.at(0).startsWith('#')) continue;
        // mountinfo: id, parent, device number, root, mount point, options,
        // optional fields, "-", type, source, options of the file system.
        const qsizetype separator = fields.indexOf("-", 6);
        if (separator >= 6 && separator + 2 < fields.size()) {
            if (fields.at(3).startsWith('/') && fields.at(4).startsWith('/'))
                entries.append({decodeField(fields.at(separator + 2)), decodeField(fields.at(4)),
                                decodeField(fields.at(separator + 1)), decodeField(fields.at(3)),
                                QString::fromLatin1(fields.at(2))});
            continue;
        }
        // mounts: source, mount point, type, …; a line of mountinfo that
        // lacks fields has its parent's number there.
        if (!fields.at(1).startsWith('/')) continue;
        entries.append(
            {decodeField(fields.at(0)), decodeField(fields.at(1)), decodeField(fields.at(2))});
    }
    return entries;
}

QList<MountEntry> readMountTable() {
    QFile file(MountTablePath);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return parseMountTable(file.readAll());
}

// A drive is a place a user keeps files on: a disk, a stick, a CD, a network
// share. Left out are
// - the kernel's own file systems (proc, sysfs, cgroup, …);
// - mounts in the system's folders (see isSystemFolder): a stick's type at
//   /boot/efi is still the system's;
// - file systems in memory, read-only images and layers (tmpfs, the squashfs
//   of a snap package or of a package below /opt, a container's overlay);
// - mounts with a hidden folder on their way (an AppImage's /tmp/.mount_…),
//   which the folder tree does not show either;
// - bind mounts that show a system folder somewhere else; a folder of
//   another disk stays, whatever its name.
// The root stays whatever it is, since it holds every folder; so does what the
// user mounted in the home folder, unless it is hidden or of the kernel.
bool isSystemMount(const MountEntry& entry, const QList<MountEntry>& table) {
    static const QSet<QString> kernelTypes{
        "autofs",     "binfmt_misc", "bpf",       "cgroup",   "cgroup2", "configfs",
        "debugfs",    "devpts",      "devtmpfs",  "efivarfs", "fusectl", "hugetlbfs",
        "mqueue",     "nfsd",        "nsfs",      "proc",     "pstore",  "rootfs",
        "rpc_pipefs", "securityfs",  "selinuxfs", "sysfs",    "tracefs", "fuse.lxcfs"};
    static const QSet<QString> memoryImageAndLayerTypes{
        "tmpfs",   "ramfs", "squashfs",        "cramfs",        "erofs",
        "overlay", "aufs",  "fuse.squashfuse", "fuse.snapfuse", "fuse.fuse-overlayfs"};
    if (kernelTypes.contains(entry.type)) return true;
    if (entry.mountPoint == QDir::rootPath()) return false;
    if (showsSystemFolder(entry, table)) return true;
    if (entry.mountPoint.contains(QStringLiteral("/."))) return true;
    if (isBelow(QDir::homePath(), entry.mountPoint)) return false;
    return isSystemFolder(entry.mountPoint) || memoryImageAndLayerTypes.contains(entry.type);
}

QList<MountEntry> userVolumes(const QList<MountEntry>& table) {
    QList<MountEntry> volumes;
    QSet<QString> seen;
    for (const MountEntry& entry : table) {
        if (isSystemMount(entry, table) || seen.contains(entry.mountPoint)) continue;
        seen.insert(entry.mountPoint);
        volumes << entry;
    }
    return volumes;
}

bool isShareFolder(const MountEntry& entry) {
    return entry.mountPoint == shareFolder();
}

QString volumeLabel(const QString& device) {
    // udev names each labelled volume by a link; its name escapes "\x20".
    const QDir labels(QStringLiteral("/dev/disk/by-label"));
    for (const QFileInfo& link : labels.entryInfoList(QDir::System | QDir::Files)) {
        if (link.symLinkTarget() != device) continue;
        QByteArray name = QFile::encodeName(link.fileName());
        for (qsizetype at = name.indexOf("\\x"); at >= 0 && at + 3 < name.size();
             at = name.indexOf("\\x", at + 1)) {
            bool ok = false;
            const int byte = name.mid(at + 2, 2).toInt(&ok, 16);
            if (ok) name.replace(at, 4, QByteArray(1, char(byte)));
        }
        return QFile::decodeName(name);
    }
    return QString();
}

// --- questions -------------------------------------------------------------------

struct FileSystemQuestion::State {
    QString path;
    Clock::time_point asked;
    std::mutex mutex;
    std::condition_variable answeredSignal;
    bool done = false;
    FileSystemAnswer result;
};

namespace {

// Outlives everything: a detached thread may still finish while the program ends.
struct Questions {
    std::mutex mutex;
    QHash<QString, std::shared_ptr<FileSystemQuestion::State>> open;
    StatfsFunction statfs;
};

Questions& questions() {
    static auto* all = new Questions;
    return *all;
}

FileSystemAnswer answerOf(int result, int error, const struct statfs& info) {
    FileSystemAnswer answer;
    if (result != 0) {
        answer.state = FileSystemAnswer::State::Failed;
        answer.error = error;
        return answer;
    }
    answer.state = FileSystemAnswer::State::Answered;
    const qint64 unit = qint64(info.f_frsize ? info.f_frsize : info.f_bsize);
    answer.bytesTotal = qint64(info.f_blocks) * unit;
    answer.bytesFree = qint64(info.f_bavail) * unit;
    answer.readOnly = (info.f_flags & ST_RDONLY) != 0;
    return answer;
}

void finish(const std::shared_ptr<FileSystemQuestion::State>& state,
            const FileSystemAnswer& answer) {
    {
        std::lock_guard lock(state->mutex);
        state->done = true;
        state->result = answer;
    }
    state->answeredSignal.notify_all();
    Questions& all = questions();
    std::lock_guard lock(all.mutex);
    if (all.open.value(state->path) == state) all.open.remove(state->path);
}

Clock::time_point deadlineOf(const FileSystemQuestion::State& state) {
    return state.asked + std::chrono::milliseconds(FileSystemAnswerMs);
}

} // namespace

void setStatfsFunction(StatfsFunction function) {
    Questions& all = questions();
    std::lock_guard lock(all.mutex);
    all.statfs = std::move(function);
}

std::shared_ptr<FileSystemQuestion> FileSystemQuestion::ask(const QString& path) {
    Questions& all = questions();
    std::unique_lock lock(all.mutex);
    if (const auto open = all.open.value(path)) return std::make_shared<FileSystemQuestion>(open);
    auto state = std::make_shared<State>();
    state->path = path;
    state->asked = Clock::now();
    all.open.insert(path, state);
    StatfsFunction call = all.statfs;
    lock.unlock();
    const QByteArray encoded = QFile::encodeName(path);
    try {
        std::thread([state, call, encoded] {
            struct statfs info {};
            const int result =
                call ? call(encoded.constData(), &info) : ::statfs(encoded.constData(), &info);
            finish(state, answerOf(result, errno, info));
        }).detach();
    } catch (const std::system_error&) {
        FileSystemAnswer failed;
        failed.state = FileSystemAnswer::State::Failed;
        failed.error = EAGAIN;
        finish(state, failed);
    }
    return std::make_shared<FileSystemQuestion>(state);
}

FileSystemAnswer FileSystemQuestion::answer() const {
    std::lock_guard lock(state_->mutex);
    if (state_->done) return state_->result;
    FileSystemAnswer answer;
    if (Clock::now() >= deadlineOf(*state_)) answer.state = FileSystemAnswer::State::NoAnswer;
    return answer;
}

FileSystemAnswer FileSystemQuestion::wait() const {
    std::unique_lock lock(state_->mutex);
    state_->answeredSignal.wait_until(lock, deadlineOf(*state_), [this] { return state_->done; });
    if (state_->done) return state_->result;
    FileSystemAnswer answer;
    answer.state = FileSystemAnswer::State::NoAnswer;
    return answer;
}

FileSystemAnswer FileSystemQuestion::waitAtMost(int ms) const {
    std::unique_lock lock(state_->mutex);
    const auto until = std::min(deadlineOf(*state_), Clock::now() + std::chrono::milliseconds(ms));
    state_->answeredSignal.wait_until(lock, until, [this] { return state_->done; });
    if (state_->done) return state_->result;
    lock.unlock();
    return answer();
}

QList<FileSystemAnswer> askFileSystems(const QStringList& paths) {
    QList<std::shared_ptr<FileSystemQuestion>> asked;
    for (const QString& path : paths)
        asked << FileSystemQuestion::ask(path);
    QList<FileSystemAnswer> answers;
    for (const auto& question : asked)
        answers << question->wait();
    return answers;
}

FileSystemAnswer askFileSystem(const QString& path) {
    return FileSystemQuestion::ask(path)->wait();
}

bool isAnsweringFolder(const QString& path) {
    return askFileSystem(path).answered() && QFileInfo(path).isDir();
}

QStringList foldersThatAnswer(const QStringList& folders) {
    QSet<QString> mountPoints;
    for (const MountEntry& entry : readMountTable())
        mountPoints.insert(entry.mountPoint);
    QStringList toAsk;
    for (const QString& folder : folders) {
        const QString path = QDir::cleanPath(QDir(folder).absolutePath());
        if (mountPoints.contains(path)) toAsk << folder;
    }
    const QList<FileSystemAnswer> answers = askFileSystems(toAsk);
    QStringList answering = folders;
    for (int i = 0; i < toAsk.size(); ++i)
        if (!answers.at(i).answered()) answering.removeAll(toAsk.at(i));
    return answering;
}

QString mountPointOf(const QString& path) {
    const QString clean = QDir::cleanPath(path);
    QString found;
    for (const MountEntry& entry : readMountTable())
        if (entry.mountPoint.size() > found.size() &&
            (entry.mountPoint == QDir::rootPath() || isBelow(entry.mountPoint, clean)))
            found = entry.mountPoint;
    return found;
}

QString noAnswerMessage(const QString& path, const QString& what) {
    return QStringLiteral("%1 \"%2\" antwortet nicht. Bitte prüfen Sie das Laufwerk oder die "
                          "Netzwerkverbindung.")
        .arg(what, QDir::toNativeSeparators(path));
}

} // namespace platform
