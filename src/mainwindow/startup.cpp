/*
 * Decides how the program starts and readies a working folder for a user who may not write to the
 * install folder. startModeFor picks a start mode from the ending of a command-line argument, and
 * startFilePath turns that argument into a clean absolute path against the start folder.
 * programFolderWritable tests whether the data folder under a work folder takes a written file.
 * prepareUserFolder builds an Orvilex folder with its subfolders under the documents folder and
 * copies the files of restrictedModeFiles there, and restrictedModeMessage names that folder to
 * the user.
 */
#include "mainwindow/startup.h"

#include "platform/error.h"
#include "platform/paths.h"
#include "platform/regularfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

unsigned char StartMode = StartNormal;
QString StartFile;
QString SubstDrive;

namespace startup {

// Only the last letters count, in any case and with no dot needed: "kurs.olz" gives
// StartZippedBackup, "Kurs.OLX" StartArchive, "Kurs.ol" StartDatabase, and any other name
// StartNormal.
StartModes startModeFor(const QString& argument) {
    const QString upper = argument.toUpper();
    if (upper.endsWith(QLatin1String("OLZ")))
        return StartZippedBackup;
    if (upper.endsWith(QLatin1String("OLX")))
        return StartArchive;
    if (upper.endsWith(QLatin1String("OL")))
        return StartDatabase;
    return StartNormal;
}

// A relative argument is resolved against startFolder and cleaned of "." and ".." parts, so
// "../x.ol" from "/home/a/b" becomes "/home/a/x.ol".
QString startFilePath(const QString& argument, const QString& startFolder) {
    return QDir::cleanPath(QDir(startFolder).absoluteFilePath(platform::normalizePath(argument)));
}

// With a regular file or nothing at the path, the test opens ClearView.clr itself for writing,
// which leaves an existing file empty.
bool programFolderWritable(const QString& workDir) {
    const QString path = platform::joinPath(workDir, QStringLiteral("data/ClearView.clr"));
    // Opening a FIFO for writing waits for a reader that never comes: with
    // anything but a regular file there, a new file beside it tells.
    if (!platform::notARegularFileText(path).isEmpty()) {
        // The temporary probe is removed again when it goes out of scope.
        QTemporaryFile probe(
            platform::joinPath(workDir, QStringLiteral("data/.ClearView-XXXXXX.tmp")));
        return probe.open();
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.close();
    // The check after close also catches a write that failed only while flushing.
    return file.error() == QFileDevice::NoError;
}

const QStringList& restrictedModeFiles() {
    static const QStringList files{
        "data/option.dat",    "data/soption.dat",     "data/auswopt.dat",  "data/Dru2Opt.dat",
        "data/Dru3Opt.dat",   "data/gruopt.dat",      "data/sz.dat",       "data/TreeView.clr",
        "data/zusammen.exe",  "backup/zip.exe",       "backup/Unzip.exe",  "backup/9mk.exe",
        "Latein/Beispiel.ol", "Latein/Beispiel.opt",  "Latein/Beispiel.lst", "Latein/Beispiel.px",
        "Orvilex.chm",        "Orvilex.hlp",          "Orvilex.cnt"};
    return files;
}

// Throws if any of the four folders cannot be made; a listed file is copied only when the install
// folder has it, and the work folder is returned either way.
QString prepareUserFolder(const QString& installDir, const QString& documents) {
    const QString workDir = platform::joinPath(documents, QStringLiteral("Orvilex"));
    for (const char* sub : {"", "backup", "data", "Latein"})
        if (!platform::ensureFolder(platform::joinPath(workDir, QString::fromLatin1(sub))))
            throw platform::Error(QStringLiteral("Ordner kann nicht angelegt werden: ") + workDir);
    for (const QString& relative : restrictedModeFiles()) {
        // The install folder may spell a file in another case than the list does.
        const QString folder = QFileInfo(platform::joinPath(installDir, relative)).path();
        const QString source =
            platform::findCaseInsensitive(folder, QFileInfo(relative).fileName());
        // The target's name is taken from the source as it was found, not from the spelling in the
        // list.
        const QString target = platform::findCaseInsensitive(
            QFileInfo(platform::joinPath(workDir, relative)).path(), QFileInfo(source).fileName());
        if (QFileInfo::exists(source))
            platform::copyIfMissing(source, target); // a failed copy is not fatal
    }
    return workDir;
}

QString restrictedModeMessage(const QString& workDir) {
    // Line breaks are written as "\n\r" pairs, so the first sentence is followed by an empty line.
    const QString lfcr = QStringLiteral("\n\r");
    return QStringLiteral("Orvilex wird im Modus für eingeschränkte Benutzer gestartet.") + lfcr +
           lfcr + QStringLiteral("Vokabel- und Einstellungsdateien werden im Ordner ") + lfcr +
           QLatin1Char('"') + QDir::toNativeSeparators(workDir) + QLatin1Char('"') +
           QStringLiteral(" gespeichert.");
}

// Heights below 550 are too small; 550 itself passes.
bool screenTooSmall(int screenHeight) { return screenHeight < 550; }

} // namespace startup
