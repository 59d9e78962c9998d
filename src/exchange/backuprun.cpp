/*
 * Keeps one private temporary folder for the running program and backs up vocabulary tables into
 * archive files. CreateBackupTempFolder first sweeps stale "oltmp-" folders out of the system temp
 * directory, then makes a fresh one whose path, ending in "/", stays in BackupTempFolder until
 * RemoveBackupTempFolder clears it. RunBackups checks once whether the target answers, then for
 * each table empties the temp folder, settles pending lesson lists and calls BackupDatabase,
 * offering to overwrite an existing archive. Every outcome becomes one result line, and the lines
 * are returned joined.
 */
#include "exchange/backuprun.h"

#include "database/lessons.h"
#include "exchange/backuparchive.h"
#include "platform/folders.h"
#include "platform/messagebox.h"
#include "platform/mounts.h"
#include "platform/paths.h"
#include "platform/temporaryfiles.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <unistd.h>

// Empty until CreateBackupTempFolder succeeds; once set it always ends in "/", which the path
// comparison in RemoveStaleBackupTempFolders depends on.
QString BackupTempFolder;

namespace {

QString backupFolder() {
    return platform::joinPath(WorkDir, QStringLiteral("backup"));
}

// Only plain files are removed, hidden and system ones included, so the rmdir in
// RemoveBackupTempFolder succeeds only while the folder holds no subfolders.
void deleteFilesIn(const QString& folder) {
    QDir dir(folder);
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& file : files)
        dir.remove(file);
}

// Nothing in the folder, nor the folder itself, changed since `before`.
bool untouchedSince(const QString& folder, const QDateTime& before) {
    // The folder's own time is checked first, so a recently touched folder is rejected without
    // walking it; a time equal to `before` counts as touched.
    if (QFileInfo(folder).lastModified() >= before) return false;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (it.fileInfo().lastModified() >= before) return false;
    }
    return true;
}

} // namespace

// Returns how many folders were removed; a folder whose removal fails is not counted.
int RemoveStaleBackupTempFolders() {
    static const QRegularExpression own(QStringLiteral("^oltmp-[A-Za-z]{6}$"));
    const QDateTime before = QDateTime::currentDateTime().addSecs(-platform::LeftoverAgeSeconds);
    const QDir temp(QDir::tempPath());
    int removed = 0;
    for (const QFileInfo& folder :
         temp.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden)) {
        if (!own.match(folder.fileName()).hasMatch() || folder.isSymLink()) continue;
        // Only folders owned by the running user are removed.
        if (folder.ownerId() != ::getuid()) continue;
        // This process's own folder is skipped; the "/" is appended because BackupTempFolder
        // stores the path with one.
        if (folder.absoluteFilePath() + QLatin1Char('/') == BackupTempFolder) continue;
        // A folder with any entry changed within LeftoverAgeSeconds is left alone, so a folder
        // that was written to recently survives the sweep.
        if (!untouchedSince(folder.absoluteFilePath(), before)) continue;
        // Links inside are removed themselves, never followed.
        if (QDir(folder.absoluteFilePath()).removeRecursively()) ++removed;
    }
    return removed;
}

bool CreateBackupTempFolder() {
    // The existing folder is reused while it still exists; otherwise leftovers are swept before
    // the new one is made.
    if (!BackupTempFolder.isEmpty() && QFileInfo(BackupTempFolder).isDir()) return true;
    RemoveStaleBackupTempFolders();
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/oltmp-XXXXXX"));
    if (!folder.isValid()) return false;
    // Without this the folder would vanish when `folder` goes out of scope; RemoveBackupTempFolder
    // removes it instead.
    folder.setAutoRemove(false);
    BackupTempFolder = folder.path() + QLatin1Char('/');
    return true;
}

void ClearBackupTempFolder() {
    platform::ensureFolder(backupFolder());
    if (!BackupTempFolder.isEmpty()) deleteFilesIn(BackupTempFolder);
}

void RemoveBackupTempFolder() {
    if (BackupTempFolder.isEmpty()) return;
    deleteFilesIn(BackupTempFolder);
    QDir().rmdir(BackupTempFolder);
    BackupTempFolder.clear();
}

// Drops the last three characters of the file name, e.g. "Latein.db" gives "Latein"; a name
// shorter than three characters makes left() return it whole.
QString BackupName(const QString& tablePath) {
    const QString name = QFileInfo(platform::normalizePath(tablePath)).fileName();
    return name.left(name.size() - 3);
}

// Trailing slashes are stripped so exactly one separates folder and name: "/media/usb/" with
// "x/Latein.db" gives "/media/usb/Latein.olx", and the root "/" gives "/Latein.olx".
QString BackupArchivePath(const QString& tablePath, const QString& targetFolder) {
    QString folder = platform::normalizePath(targetFolder);
    while (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder + QLatin1Char('/') + BackupName(tablePath) + QStringLiteral(".olx");
}

// A success line ignores `detail`; a failure uses the archive's own detail when there is one,
// otherwise a text chosen by the code. Every line ends in ResultLineEnd so the lines can be
// appended to each other.
QString ArchiveResultLine(int code, const QString& detail, const QString& success,
                          const QString& failure, const QString& exists) {
    if (code == ArchiveOk) return success + ResultLineEnd;
    QString reason = detail;
    if (reason.isEmpty()) {
        switch (code) {
        case ArchiveExists:
            reason = exists;
            break;
        case ArchiveWriteFailed:
            reason = QStringLiteral("Keine Schreibrechte.");
            break;
        default:
            reason = QStringLiteral("Unbekannter Fehler.");
            break;
        }
    }
    return failure + reason + ResultLineEnd;
}

QString BackupResultLine(const QString& name, int code, const QString& detail) {
    return ArchiveResultLine(
        code, detail, QStringLiteral("Datenbank \"%1\" wurde erfolgreich gesichert.").arg(name),
        QStringLiteral("Fehler beim Sichern von \"%1\". ").arg(name),
        QStringLiteral("Datei existiert schon."));
}

QString RunBackups(const QStringList& tablePaths, const QString& targetFolder,
                   const std::function<void(const QString&)>& starting) {
    QString text;
    // The same version text is passed to both BackupDatabase calls below.
    const QString version = QStringLiteral("3.2");
    // Writing into a folder whose file system does not answer would wait for good.
    const bool targetAnswers = platform::askFileSystem(targetFolder).answered();
    // What a backup killed while it wrote into the folder left there; the
    // start-up's clean-up never sees a folder of the user's choice.
    if (targetAnswers)
        platform::removeLeftoverTemporaries(
            targetFolder, QDateTime::currentDateTime().addSecs(-platform::LeftoverAgeSeconds));
    for (const QString& path : tablePaths) {
        const QString name = BackupName(path);
        // When the target does not answer, every table gets a failure line and nothing is written.
        if (!targetAnswers) {
            text +=
                BackupResultLine(name, ArchiveWriteFailed, platform::noAnswerMessage(targetFolder));
            continue;
        }
        // Emptied before each table so files from the previous table cannot end up in this
        // archive.
        ClearBackupTempFolder();
        const QString archive = BackupArchivePath(path, targetFolder);
        if (starting) starting(name + QStringLiteral(".olx"));
        // A list that a sort or an import left waiting belongs to the table as
        // it is now: it takes its place before the list is packed with it.
        SettlePendingLessonLists(platform::normalizePath(path));
        ArchiveReport report;
        // The first attempt does not overwrite; ArchiveExists leads to the question below.
        int code = BackupDatabase(path, archive, backupFolder(), false, version, &report);
        if (code == ArchiveExists &&
            platform::showMessage(
                QStringLiteral("Soll vorhandene Datei \"%1\" überschrieben werden?")
                    .arg(QDir::toNativeSeparators(archive)),
                QStringLiteral("Datei existiert schon"), platform::Icon::Question,
                platform::Buttons::YesNo) == platform::Answer::Yes) {
            // Reset so a detail from the first attempt cannot leak into the second one's result
            // line.
            report = ArchiveReport();
            code = BackupDatabase(path, archive, backupFolder(), true, version, &report);
        }
        text += BackupResultLine(name, code, report.detail);
    }
    return text;
}

QString DatedBackupFolderName(const QDate& date) {
    // Short date formats may contain "/", "\" or ":", which would make nested folders or invalid
    // names; each becomes "-".
    QString day = QLocale::system().toString(date, QLocale::ShortFormat);
    for (const QChar c : {QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char(':')})
        day.replace(c, QLatin1Char('-'));
    return QStringLiteral("Orvilex Sicherung (") + day + QLatin1Char(')');
}
