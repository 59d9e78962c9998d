#include "platform/temporaryfiles.h"

#include "platform/mounts.h"
#include "platform/replacementjournal.h"
#include "platform/restorelock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

namespace {

// QTemporaryFile puts six letters in place of "XXXXXX".
const QString Random = QStringLiteral("[A-Za-z]{6}");

const QRegularExpression& ownTemporaryName() {
    static const QRegularExpression pattern(
        QStringLiteral("^(?:\\.move-%1\\.tmp"
                       // A restore's staged file: written through the checked write
                       // routine (whose earlier versions added a name of their own)
                       // or filled by the engine.
                       "|\\.restore-%1\\.tmp(?:-journal|\\.%1)?"
                       // A converted table, with the engine's journal.
                       "|\\..+\\.(?i:ol|db)-%1\\.tmp(?:-journal)?"
                       "|\\.olwrite-%1\\.tmp"
                       "|olx-%1\\.tmp"
                       "|registry-%1\\.tmp(?:\\.lock|\\.%1)?"
                       "|\\.ClearView-%1\\.tmp)$")
            .arg(Random));
    return pattern;
}

// Whether a writer holds the file locked. A file that cannot be opened or
// locked (a file system without locks) tells nothing.
bool lockedByAWriter(const QString& path) {
    const int handle =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (handle < 0) return false;
    const bool locked = ::flock(handle, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(handle);
    return locked;
}

} // namespace

QString moveTemporaryTemplate(const QString& folder) {
    return folder + QStringLiteral("/.move-XXXXXX.tmp");
}

QString restoreTemporaryTemplate(const QString& folder) {
    return folder + QStringLiteral("/.restore-XXXXXX.tmp");
}

QString conversionTemporaryTemplate(const QString& folder, const QString& tableName) {
    return folder + QStringLiteral("/.") + tableName + QStringLiteral("-XXXXXX.tmp");
}

QString writeTemporaryTemplate(const QString& folder) {
    return folder + QStringLiteral("/.olwrite-XXXXXX.tmp");
}

bool isOwnTemporaryName(const QString& name) {
    return ownTemporaryName().match(name).hasMatch();
}

void markAsBeingWritten(int handle) {
    ::flock(handle, LOCK_EX | LOCK_NB);
}

int removeLeftoverTemporaries(const QString& folder, const QDateTime& changedBefore) {
    int removed = 0;
    const QDir dir(folder);
    // Listed before the look for a restore at work: one that starts after the
    // look makes its files after the list.
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    const bool restoring = restoreAtWork(folder);
    // A restore killed during its renames is undone, from its kept files.
    const QSet<QString> inUse = recoverInterruptedReplacements(folder);
    for (const QString& name : names) {
        if (!isOwnTemporaryName(name) || inUse.contains(name)) continue;
        // A restore at work keeps the old files under second names as old as
        // they are, before its journal names them: its files all stay.
        if (restoring && name.startsWith(QLatin1String(".restore-"))) continue;
        const QFileInfo file(dir.filePath(name));
        if (file.isSymLink() || !file.isFile() || file.lastModified() >= changedBefore) continue;
        if (lockedByAWriter(file.filePath())) continue;
        if (QFile::remove(file.filePath())) ++removed;
    }
    return removed;
}

void removeLeftoverTemporariesBelow(const QStringList& roots, const QStringList& folders) {
    const QDateTime changedBefore = QDateTime::currentDateTime().addSecs(-LeftoverAgeSeconds);
    QStringList done;
    const auto fresh = [&](const QString& folder) {
        if (done.contains(folder)) return false;
        done << folder;
        return true;
    };
    // A folder on a file system that does not answer is left for a later start.
    const QStringList asked = roots + folders;
    const QList<FileSystemAnswer> answers = askFileSystems(asked);
    for (int i = 0; i < asked.size(); ++i) {
        if (asked.at(i).isEmpty() || !answers.at(i).answered()) continue;
        const QDir dir(asked.at(i));
        const QString self = QDir::cleanPath(dir.absolutePath());
        if (fresh(self)) removeLeftoverTemporaries(self, changedBefore);
        if (i >= roots.size()) continue;
        QStringList below;
        for (const QString& name :
             dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
            const QString folder = QDir::cleanPath(dir.absoluteFilePath(name));
            if (fresh(folder)) below << folder;
        }
        for (const QString& folder : foldersThatAnswer(below))
            removeLeftoverTemporaries(folder, changedBefore);
    }
}

} // namespace platform
