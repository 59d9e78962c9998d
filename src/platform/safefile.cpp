#include "platform/safefile.h"

#include "platform/regularfile.h"
#include "platform/temporaryfiles.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

QByteArray encoded(const QString& path) {
    return QFile::encodeName(path);
}

// A file made without a name gets one through /proc; without /proc it never could.
bool canNameUnnamedFiles() {
    static const bool proc = ::access("/proc/self/fd", F_OK) == 0;
    return proc;
}

// A name from the template, its "XXXXXX" six letters as QTemporaryFile makes them.
QString candidateName(const QString& folder) {
    QString name = writeTemporaryTemplate(folder);
    const qsizetype at = name.lastIndexOf(QLatin1String("XXXXXX"));
    for (int i = 0; i < 6; ++i) {
        const int letter = int(QRandomGenerator::global()->bounded(52));
        name[at + i] = QLatin1Char(letter < 26 ? char('A' + letter) : char('a' + letter - 26));
    }
    return name;
}

// Tries of free names before a folder counts as full of them.
constexpr int NameTries = 100;

// The file that symbolic links at `path` lead to (or a new one they name).
QString writtenFile(const QString& path) {
    QFileInfo file(path);
    for (int depth = 0; depth < 128 && file.isSymLink(); ++depth)
        file.setFile(file.symLinkTarget());
    return file.isSymLink() ? path : file.filePath();
}

// Writes everything straight to the descriptor: a short count or an error is
// seen here and now, not swallowed by a later flush. Sets errno on failure.
bool writeFully(int handle, const char* data, qint64 length) {
    qint64 done = 0;
    while (done < length) {
        const ssize_t n = ::write(handle, data + done, size_t(length - done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        done += n;
    }
    return true;
}

bool copyAll(int from, int to) {
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(from, buffer.data(), size_t(buffer.size()), at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        if (!writeFully(to, buffer.constData(), n)) return false;
        at += n;
    }
}

// Blocks the file system accepted may still fail to reach the disk.
bool synced(int handle) {
    return ::fsync(handle) == 0 || errno == EINVAL || errno == EROFS;
}

} // namespace

SafeFile::SafeFile(const QString& path) : path_(path) {}

SafeFile::~SafeFile() {
    discard();
}

bool SafeFile::open() {
    if (isOpen()) return false;
    error_.clear();
    target_ = writtenFile(path_);
    const QFileInfo target(target_);
    if (target.isDir()) {
        fail(EISDIR);
        return false;
    }
    if (target.exists() && !target.isWritable()) {
        fail(EACCES);
        return false;
    }
    struct stat existing {};
    const bool replacing = ::stat(encoded(target_).constData(), &existing) == 0;
    // Private until it has the permissions of the file it replaces; a new
    // file gets those of any new file.
    if (!createTemporary(replacing ? 0600 : 0666)) return false;
    if (replacing) ::fchmod(handle_, existing.st_mode & 0777);
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    return true;
}

bool SafeFile::createTemporary(unsigned mode) {
    if (canNameUnnamedFiles()) {
        const QString folder = QFileInfo(target_).absolutePath();
        handle_ = ::open(encoded(folder).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
        if (handle_ >= 0) {
            markAsBeingWritten(handle_);
            return true;
        }
    }
    // The file system makes no files without a name (or the kernel cannot):
    // the cause of a failure shows when the named one is made.
    return createNamedTemporary(mode);
}

bool SafeFile::createNamedTemporary(unsigned mode) {
    const QString folder = QFileInfo(target_).absolutePath();
    errno = 0;
    for (int tries = 0; tries < NameTries; ++tries) {
        const QString name = candidateName(folder);
        handle_ = ::open(encoded(name).constData(),
                         O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (handle_ >= 0) {
            temporary_ = name;
            markAsBeingWritten(handle_);
            return true;
        }
        if (errno != EEXIST) break;
    }
    fail(errno != 0 ? errno : EIO);
    return false;
}

bool SafeFile::writeAll(const QByteArray& bytes) {
    return write(bytes) == bytes.size() && !failed();
}

qint64 SafeFile::readData(char*, qint64) {
    return -1;
}

qint64 SafeFile::writeData(const char* data, qint64 length) {
    if (failed() || handle_ < 0) return -1;
    if (writeFully(handle_, data, length)) return length;
    fail(errno);
    return -1;
}

bool SafeFile::commit() {
    if (!isOpen()) {
        if (!failed()) fail(EBADF);
        return false;
    }
    if (failed()) {
        discard();
        return false;
    }
    if (!synced(handle_)) {
        fail(errno);
        discard();
        return false;
    }
    if (temporary_.isEmpty() && !nameTemporary()) {
        discard();
        return false;
    }
    if (::rename(encoded(temporary_).constData(), encoded(target_).constData()) != 0) {
        fail(errno);
        discard();
        return false;
    }
    temporary_.clear();
    closeHandle();
    QIODevice::close();
    return true;
}

// Gives the file made without a name one of its own beside the target, from
// which it is renamed: a link, where the file system has them.
bool SafeFile::nameTemporary() {
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(handle_);
    const QString folder = QFileInfo(target_).absolutePath();
    for (int tries = 0; tries < NameTries; ++tries) {
        const QString name = candidateName(folder);
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, encoded(name).constData(),
                     AT_SYMLINK_FOLLOW) == 0) {
            temporary_ = name;
            return true;
        }
        if (errno != EEXIST) break;
    }
    // EPERM is how a file system without hard links answers.
    if (errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS) return copyToNamedTemporary();
    fail(errno);
    return false;
}

// A file system that makes files without a name but cannot link them to one
// gets a copy of the file under a name.
bool SafeFile::copyToNamedTemporary() {
    const int unnamed = std::exchange(handle_, -1);
    struct stat info {};
    const unsigned mode = ::fstat(unnamed, &info) == 0 ? info.st_mode & 0777 : 0600;
    bool copied = createNamedTemporary(mode);
    if (copied) {
        ::fchmod(handle_, mode);
        copied = copyAll(unnamed, handle_) && synced(handle_);
        if (!copied) fail(errno != 0 ? errno : EIO);
    }
    ::close(unnamed);
    return copied;
}

void SafeFile::discard() {
    if (!temporary_.isEmpty()) ::unlink(encoded(temporary_).constData());
    temporary_.clear();
    closeHandle();
    if (isOpen()) QIODevice::close();
}

void SafeFile::closeHandle() {
    if (handle_ >= 0) ::close(std::exchange(handle_, -1));
}

void SafeFile::fail(int error) {
    if (error_.isEmpty()) error_ = writeErrorText(error);
}

QString writeErrorText(int error) {
    switch (error) {
    case ENOSPC:
        return QStringLiteral("Auf dem Datenträger ist nicht genug Platz frei.");
    case EFBIG:
        return QStringLiteral("Die Datei wird größer, als der Datenträger erlaubt.");
    case EDQUOT:
        return QStringLiteral("Das Speicherkontingent auf dem Datenträger ist erschöpft.");
    case EACCES:
    case EPERM:
        return QStringLiteral("Es fehlt die Berechtigung zum Schreiben.");
    case EROFS:
        return QStringLiteral("Der Datenträger ist schreibgeschützt.");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("Der Ordner ist nicht vorhanden.");
    case EISDIR:
        return QStringLiteral("An dieser Stelle liegt ein Ordner.");
    case EIO:
        return QStringLiteral("Beim Schreiben ist ein Ein-/Ausgabefehler aufgetreten.");
    case EOPNOTSUPP:
    case ENOSYS:
        return QStringLiteral("Das Dateisystem des Ordners unterstützt den dafür nötigen "
                              "Vorgang nicht.");
    case ENOLCK:
        return QStringLiteral("Das Dateisystem des Ordners bietet keine Dateisperren an.");
    default:
        return QStringLiteral("Die Datei konnte nicht geschrieben werden (%1).")
            .arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error) {
    SafeFile file(path);
    if (file.open() && file.writeAll(bytes) && file.commit()) return true;
    if (error) *error = file.errorText();
    return false;
}

bool copyWholeFile(const QString& source, const QString& target, QString* error) {
    QFile in;
    if (!openRegularFile(in, source)) {
        if (error) {
            const QString odd = notARegularFileText(source);
            *error = !odd.isEmpty() ? odd
                                    : QStringLiteral("Die Datei „%1“ kann nicht gelesen werden.")
                                          .arg(QFileInfo(source).fileName());
        }
        return false;
    }
    SafeFile out(target);
    if (!out.open()) {
        if (error) *error = out.errorText();
        return false;
    }
    constexpr qint64 ChunkSize = qint64(1) << 16;
    QByteArray chunk;
    while (!(chunk = in.read(ChunkSize)).isEmpty())
        if (!out.writeAll(chunk)) break;
    if (in.error() != QFileDevice::NoError && !out.failed()) {
        out.discard();
        if (error)
            *error = QStringLiteral("Die Datei „%1“ kann nicht gelesen werden.")
                         .arg(QFileInfo(source).fileName());
        return false;
    }
    if (!out.commit()) {
        if (error) *error = out.errorText();
        return false;
    }
    QFile::setPermissions(target, in.permissions());
    return true;
}

bool addSecondName(const QString& path, const QString& other, QString* error) {
    if (::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()) == 0)
        return true;
    if (errno == EEXIST) {
        if (error) *error = writeErrorText(EEXIST);
        return false;
    }
    if (copyWholeFile(path, other, error)) return true;
    if (errno == EEXIST) errno = EIO; // EEXIST tells a name taken, not a failed copy
    return false;
}

} // namespace platform
