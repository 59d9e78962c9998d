#include "database/currentdatabase.h"
#include "database/databasefiles.h"
#include "database/lessonlistfileprivate.h"
#include "database/lessons.h"
#include "engine/tablefacts.h"
#include "platform/codec.h"
#include "platform/error.h"
#include "platform/filemoves.h"
#include "platform/messagebox.h"
#include "platform/regularfile.h"
#include "platform/safefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <algorithm>
#include <limits>
#include <optional>
#include <sys/stat.h>

using lessonfile::listNotSavedText;

// --- Reading and writing ----------------------------------------------------

// A list is read by older programs too, which know 8-bit lines only: every
// line that Windows-1252 can hold is written so. A line with a letter beyond
// it is written as UTF-8, its title preceded by a byte-order mark: an older
// program then lists the lesson by its code and only shows that title
// garbled. Lines that start with the mark come from lists once written whole
// as UTF-8 with the mark in front; an older program that rewrote such a list
// moved that line anywhere and left the other lines UTF-8 without a mark. So
// in a list that holds such a line, every line that is sound UTF-8 is read
// as UTF-8; one that is not came from an 8-bit writer.

namespace {

const QByteArray Utf8Mark = QByteArrayLiteral("\xEF\xBB\xBF");

QString utf8OrEightBit(QByteArrayView bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? platform::codec::fromBytes(bytes.data(), int(bytes.size())) : text;
}

bool marksWholeLine(QByteArrayView line) {
    return line.startsWith(Utf8Mark);
}

QString decodeListLine(QByteArrayView line, bool utf8Lines) {
    if (marksWholeLine(line)) return utf8OrEightBit(line.sliced(Utf8Mark.size()));
    if (line.size() >= LessonCodeLength + Utf8Mark.size() &&
        line.sliced(LessonCodeLength).startsWith(Utf8Mark))
        return platform::codec::fromBytes(line.data(), LessonCodeLength) +
               utf8OrEightBit(line.sliced(LessonCodeLength + Utf8Mark.size()));
    return utf8Lines ? utf8OrEightBit(line)
                     : platform::codec::fromBytes(line.data(), int(line.size()));
}

// The 8-bit form of a line when it reads back as the same line.
std::optional<QByteArray> eightBitLine(const QString& line, bool utf8Lines) {
    if (!platform::codec::fitsBytes(line)) return std::nullopt;
    QByteArray bytes = platform::codec::toBytes(line);
    if (decodeListLine(bytes, utf8Lines) != line) return std::nullopt;
    return bytes;
}

QByteArray encodeListLine(const QString& line, bool utf8Lines) {
    if (const auto bytes = eightBitLine(line, utf8Lines)) return *bytes;
    if (!IsLessonLine(line)) return Utf8Mark + line.toUtf8();
    return platform::codec::toBytes(line.left(LessonCodeLength)) + Utf8Mark +
           line.mid(LessonCodeLength).toUtf8();
}

// Calls `take` with each line of the file's bytes, ended by CR LF, LF or CR.
template <typename Take> void splitLines(const QByteArray& bytes, Take take) {
    const char* data = bytes.constData();
    const qsizetype size = bytes.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i <= size; ++i) {
        if (i < size && data[i] != '\r' && data[i] != '\n') continue;
        if (i > start) take(QByteArrayView(data + start, i - start));
        if (i + 1 < size && data[i] == '\r' && data[i + 1] == '\n') ++i;
        start = i + 1;
    }
}

} // namespace

bool LessonList::load(const QString& path, QString* error) {
    clear();
    if (error) error->clear();
    if (!platform::entryExists(path)) return false;
    QFile file;
    if (!platform::openRegularFile(file, path, error)) return false;
    if (file.size() > MaxLessonListBytes) {
        if (error) *error = LessonListTooLargeMessage(path);
        return false;
    }
    const QByteArray bytes = file.read(MaxLessonListBytes + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > MaxLessonListBytes) {
        if (error)
            *error = bytes.size() > MaxLessonListBytes
                         ? LessonListTooLargeMessage(path)
                         : QStringLiteral("Die Lektionsliste \"%1\" kann nicht gelesen werden.")
                               .arg(QDir::toNativeSeparators(path));
        return false;
    }
    // The lines hold no line breaks by construction: they go in as they are.
    // UTF-8 never has CR or LF inside a letter.
    bool utf8Lines = false;
    splitLines(bytes, [&](QByteArrayView line) { utf8Lines = utf8Lines || marksWholeLine(line); });
    splitLines(bytes, [&](QByteArrayView line) { takeLine(decodeListLine(line, utf8Lines)); });
    sortLines();
    return true;
}

QString LessonListTooLargeMessage(const QString& path) {
    return QStringLiteral("Die Lektionsliste ist größer als %1 MB und wird nicht gelesen:\r\n%2")
        .arg(MaxLessonListBytes >> 20)
        .arg(QDir::toNativeSeparators(path));
}

bool LessonList::save(const QString& path, QString* error) const {
    QStringList all;
    all.reserve(lines_.size() + others_.size());
    std::merge(lines_.begin(), lines_.end(), others_.begin(), others_.end(),
               std::back_inserter(all), &LessonList::lessThan);
    // Only a line that names no lesson and that 8 bits cannot hold is marked
    // whole; then the other lines are read as UTF-8 where they can be.
    const bool utf8Lines = std::any_of(all.begin(), all.end(), [](const QString& line) {
        return !IsLessonLine(line) && !eightBitLine(line, false);
    });
    QByteArray bytes;
    for (const QString& line : all) {
        bytes += encodeListLine(line, utf8Lines);
        bytes += "\r\n";
    }
    return platform::writeWholeFile(path, bytes, error);
}

QString LessonListPath(const QString& databaseBase) {
    return DatabaseCompanionPath(databaseBase, QStringLiteral("lst"));
}

QString LessonListPath() {
    return LessonListPath(CurrentDatabaseBase);
}

// --- Lists kept for files that could not be saved ------------------------

namespace {

void dropListsWaitingFor(const QString& listPath);

// What a list file is on disk, so that a list kept in memory in its place
// gives way when another program (a restore, say) writes the file.
struct ListFileState {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    qint64 modified = 0; // nanoseconds
    bool operator==(const ListFileState&) const = default;
};

ListFileState listFileState(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return {};
    return {true, info.st_dev, info.st_ino, info.st_size,
            qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

// Lists that could not be saved, by the path of their file, with the state
// the file had then.
struct KeptList {
    LessonList list;
    ListFileState file;
};

QHash<QString, KeptList>& keptLists() {
    static QHash<QString, KeptList> lists;
    return lists;
}

} // namespace

namespace lessonfile {

QString listNotSavedText(const QString& path, const QString& cause) {
    QString text = QStringLiteral("Die Lektionsliste konnte nicht gespeichert werden:\r\n") +
                   QDir::toNativeSeparators(path);
    if (!cause.isEmpty()) text += QStringLiteral("\r\n\r\n") + cause;
    return text;
}

QSet<QString>& unsavedListsTold() {
    static QSet<QString> told;
    return told;
}

bool takeKeptList(LessonList& list, const QString& path) {
    const auto kept = keptLists().constFind(path);
    if (kept == keptLists().constEnd()) return false;
    if (kept->file != listFileState(path)) {
        keptLists().remove(path);
        return false;
    }
    list = kept->list;
    return true;
}

bool saveList(const LessonList& list, const QString& path, QString* error) {
    if (list.save(path, error)) {
        // A list still waiting from a sort or import whose own rename failed
        // is older than this one: at the next opening it must not win.
        dropListsWaitingFor(path);
        keptLists().remove(path);
        unsavedListsTold().remove(path);
        return true;
    }
    keptLists().insert(path, KeptList{list, listFileState(path)});
    return false;
}

} // namespace lessonfile

bool SaveLessonList(const LessonList& list, const QString& path) {
    QString error;
    if (lessonfile::saveList(list, path, &error)) return true;
    platform::showMessage(listNotSavedText(path, error), QStringLiteral("Fehler"),
                          platform::Icon::Error);
    return false;
}

bool SaveLessonList(const LessonList& list) {
    return SaveLessonList(list, LessonListPath());
}

// --- A list written ahead of its table ---------------------------------------

namespace {

const QString PendingEnding = QStringLiteral(".pending");

// ".Caesar.ol.lst-": the table's own file name, so that a table of the other
// extension beside it keeps its own waiting list.
QString pendingPrefix(const QString& tablePath) {
    return QLatin1Char('.') + QFileInfo(tablePath).fileName() + QStringLiteral(".lst-");
}

// What this program leaves waiting is a regular file of a list's size. Any
// other entry under that name must not become the list: a symbolic link
// would have the next save write wherever it points, and a file too large
// would be refused at the next reading, its titles lost. False with the cause
// in `error`.
bool isWaitingList(const QString& pending, QString* error) {
    struct stat info {};
    if (::lstat(QFile::encodeName(pending).constData(), &info) != 0 || !S_ISREG(info.st_mode)) {
        if (error) *error = platform::notARegularFileMessage(pending);
        return false;
    }
    if (info.st_size > MaxLessonListBytes) {
        if (error) *error = LessonListTooLargeMessage(pending);
        return false;
    }
    return true;
}

// The lists waiting beside the tables (either extension) of the list file.
void dropListsWaitingFor(const QString& listPath) {
    const QFileInfo list(listPath);
    if (!list.fileName().endsWith(QStringLiteral(".lst"), Qt::CaseInsensitive)) return;
    const QString base = list.dir().filePath(list.fileName().chopped(4));
    for (const char* extension : {".ol", ".db"}) {
        const QString prefix = pendingPrefix(base + QLatin1String(extension));
        for (const QString& name : list.dir().entryList(QDir::Files | QDir::Hidden))
            if (name.startsWith(prefix, Qt::CaseInsensitive) && name.endsWith(PendingEnding))
                QFile::remove(list.dir().filePath(name));
    }
}

} // namespace

qint32 NewLessonListStamp() {
    return qint32(QRandomGenerator::global()->bounded(1, std::numeric_limits<qint32>::max()));
}

QString PendingLessonListPath(const QString& tablePath, qint32 stamp) {
    return QFileInfo(tablePath).dir().filePath(pendingPrefix(tablePath) + QString::number(stamp) +
                                               PendingEnding);
}

bool WritePendingLessonList(const LessonList& list, const QString& tablePath, qint32 stamp,
                            QString* error) {
    const QString pending = PendingLessonListPath(tablePath, stamp);
    QString cause;
    if (list.save(pending, &cause)) return true;
    QFile::remove(pending);
    if (error) *error = listNotSavedText(LessonListPath(SplitTablePath(tablePath).base), cause);
    return false;
}

bool CommitPendingLessonList(const QString& tablePath, qint32 stamp, QString* error) {
    const QString pending = PendingLessonListPath(tablePath, stamp);
    const QString target = LessonListPath(SplitTablePath(tablePath).base);
    QString cause;
    if (isWaitingList(pending, &cause) && platform::takePermissionsOf(pending, target) &&
        platform::renameReplacing(pending, target))
        return true;
    if (error) *error = listNotSavedText(target, cause);
    return false;
}

void DropPendingLessonList(const QString& tablePath, qint32 stamp) {
    QFile::remove(PendingLessonListPath(tablePath, stamp));
}

void SettlePendingLessonLists(const QString& tablePath) {
    // Only a table file can carry a stamp (and opening anything else could
    // wait for good, as on a FIFO).
    if (!platform::isRegularFile(tablePath)) return;
    const QDir folder = QFileInfo(tablePath).dir();
    const QString prefix = pendingPrefix(tablePath);
    QList<qint32> stamps;
    for (const QString& name :
         folder.entryList({QLatin1Char('*') + PendingEnding}, QDir::Files | QDir::Hidden)) {
        if (!name.startsWith(prefix) || !name.endsWith(PendingEnding)) continue;
        bool ok = false;
        const qint32 stamp =
            name.mid(prefix.size(), name.size() - prefix.size() - PendingEnding.size()).toInt(&ok);
        if (ok && stamp != 0) stamps << stamp;
    }
    if (stamps.isEmpty()) return;
    qint32 tableStamp = 0;
    try {
        tableStamp = engine::tableStamp(tablePath);
    } catch (const platform::Error&) {
        return; // a damaged table: whatever reads it next reports why
    }
    for (const qint32 stamp : stamps) {
        if (stamp == tableStamp && isWaitingList(PendingLessonListPath(tablePath, stamp), nullptr))
            CommitPendingLessonList(tablePath, stamp, nullptr); // else it waits for the next time
        else
            DropPendingLessonList(tablePath, stamp);
    }
}
