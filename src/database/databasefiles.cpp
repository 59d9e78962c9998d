/*
 * Finds, names, checks and deletes the files of vocabulary databases. Each database is a table
 * file ending in ".ol" or ".db" inside a language folder below the vocabulary root, with companion
 * files that share its base name. Files are looked up through platform::findCaseInsensitive, and
 * BelongsToAnotherDatabase keeps a match in another case from reaching a different database in the
 * same folder. The name checks share CheckName and return either an empty string for a usable name
 * or a message for the user, building from the general check up to the typed-name and language
 * checks.
 */
#include "database/databasefiles.h"

#include "database/databaseoptions.h"
#include "database/generaloptions.h"
#include "engine/query.h"
#include "platform/codec.h"
#include "platform/folders.h"
#include "platform/mounts.h"
#include "platform/paths.h"
#include "platform/settingscharacters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

DatabaseListing ListDatabases(const QString& root) {
    DatabaseListing listing;
    QDir dir(platform::normalizePath(root));
    // The folders are read only where their file system answers.
    if (!platform::askFileSystem(dir.path()).answered()) {
        // When the root itself does not answer, the listing holds only the root, given with native
        // separators.
        listing.notAnswering << QDir::toNativeSeparators(dir.path());
        return listing;
    }
    QStringList folders;
    for (const QString& folder :
         dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
        folders << dir.filePath(folder);
    // All language folders are asked in one call, and each folder is then tested for membership in
    // the answer.
    const QStringList answering = platform::foldersThatAnswer(folders);
    for (const QString& path : folders) {
        const QString folder = QFileInfo(path).fileName();
        if (!answering.contains(path)) {
            // A silent language folder is reported by its bare name, whereas a silent root is
            // reported by its full path.
            listing.notAnswering << folder;
            continue;
        }
        QDir language(path);
        const QStringList files = language.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
        for (const QString& file : files) {
            const QString suffix = QFileInfo(file).suffix().toLower();
            // The suffix is lower-cased first, so "Wort.OL" counts as a database as well. The
            // three lists are appended together, which keeps them parallel.
            if (suffix != QLatin1String("ol") && suffix != QLatin1String("db")) continue;
            listing.dbnames << language.filePath(file);
            listing.titles << file;
            listing.namenliste << folder + QLatin1Char('/') + file;
        }
    }
    return listing;
}

QString VocabularyRoot() {
    // The custom folder is used only when the option selects it and a folder is actually set;
    // otherwise WorkDir is returned.
    if (GeneralOptions.rbVVCustom && !CustomVocabularyDir.isEmpty()) return CustomVocabularyDir;
    return WorkDir;
}

TablePathParts SplitTablePath(const QString& tablePath) {
    const QString path = platform::normalizePath(tablePath);
    TablePathParts parts;
    // Example: "C:/v/Englisch/Wort.ol" gives extension ".ol", base "C:/v/Englisch/Wort", folder
    // "C:/v/Englisch/" and name "Wort". For "a.dbx" the last three characters "dbx" lack a dot, so
    // the extension becomes ".dbx".
    parts.extension = path.right(3);
    if (!parts.extension.startsWith(QLatin1Char('.')))
        parts.extension = QLatin1Char('.') + QFileInfo(path).suffix();
    parts.base = path.left(path.size() - parts.extension.size());
    // When the path has no slash, lastIndexOf returns -1, so folder is empty and name is the whole
    // base.
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    parts.folder = path.left(slash + 1);
    parts.name = parts.base.mid(slash + 1);
    return parts;
}

bool BelongsToAnotherDatabase(const QString& found, const TablePathParts& parts) {
    // Example: with name "Wort", a found "WORT.lst" gives "WORT", which is not "Wort". The file
    // then belongs to another database only if "WORT.ol" or "WORT.db" lies in the same folder. An
    // exact case match is always this database's.
    const QString name = QFileInfo(found).fileName().left(parts.name.size());
    if (name == parts.name) return false;
    return QFileInfo::exists(parts.folder + name + QStringLiteral(".ol")) ||
           QFileInfo::exists(parts.folder + name + QStringLiteral(".db"));
}

QString DatabaseCompanionPath(const QString& databaseBase, const QString& ending) {
    const QFileInfo base(platform::normalizePath(databaseBase));
    const QString name = base.fileName() + QLatin1Char('.') + ending;
    const QString found = platform::findCaseInsensitive(base.path(), name);
    // ".ol" is appended only so that SplitTablePath can supply the folder and name; the extension
    // itself is not used.
    const TablePathParts parts = SplitTablePath(base.filePath() + QStringLiteral(".ol"));
    // When the case-insensitive match is another database's, the exact spelling in the base's
    // folder is returned instead, whether or not that file exists.
    if (BelongsToAnotherDatabase(found, parts)) return QDir(base.path()).filePath(name);
    return found;
}

bool DeleteDatabaseFiles(const QString& tablePath) {
    const TablePathParts parts = SplitTablePath(tablePath);
    // The quiz files of the database are named after its language, which
    // only its options record knows.
    TDatabaseOptionsRec options;
    // The options record is read before anything is deleted, since the ".opt" file is in the list
    // of files to remove.
    const bool haveLanguage = options.load(DatabaseOptionsFile(parts.base));
    const QString language = CheckedDatabaseLanguage(options.Language, parts.base);
    QStringList files{platform::normalizePath(tablePath), parts.base + QStringLiteral(".px"),
                      parts.base + QStringLiteral(".lst"), parts.base + QStringLiteral(".opt")};
    // The quiz and lesson files are added only when the record loaded and names a language,
    // because their names are the database name followed by that language.
    if (haveLanguage && !language.isEmpty()) {
        const QString stem = parts.name + language;
        for (const char* ending : {".lab", "aw.dat", "aw2.dat"})
            files << platform::dataFile(stem + QLatin1String(ending));
    }
    engine::releaseTable(tablePath);
    bool ok = true;
    // A missing file does not count as a failure. A failed removal sets ok to false but does not
    // stop the loop, so the remaining files are still removed.
    for (const QString& file : files) {
        const QString found =
            platform::findCaseInsensitive(QFileInfo(file).path(), QFileInfo(file).fileName());
        if (BelongsToAnotherDatabase(found, parts)) continue;
        if (QFileInfo::exists(found) && !QFile::remove(found)) ok = false;
    }
    return ok;
}

const QString& ForbiddenNameCharacters() {
    static const QString characters = QStringLiteral("./\\:*?\"<>|");
    return characters;
}

QString ForbiddenCharactersMessage() {
    QString list;
    for (QChar c : ForbiddenNameCharacters()) {
        if (!list.isEmpty()) list += QLatin1Char(' ');
        list += c;
    }
    return QStringLiteral("Der Name enhält unzulässige Zeichen. Bitte korrigieren sie das. "
                          "Folgende Zeichen sind nicht erlaubt: ") +
           list;
}

namespace {
QString CheckName(const QString& name, int maxLength) {
    // The checks run in a fixed order: blank or whitespace-only, then forbidden or control
    // characters below 32, then length. The first failure's message is returned. Length is
    // measured on the untrimmed name.
    if (name.trimmed().isEmpty()) return QStringLiteral("Bitte erst gültigen Namen eingeben");
    for (QChar c : name)
        if (ForbiddenNameCharacters().contains(c) || c.unicode() < 32)
            return ForbiddenCharactersMessage();
    if (name.size() > maxLength)
        return QStringLiteral("Der Name ist zu lang (höchstens %1 Zeichen).").arg(maxLength);
    return QString();
}

QString programFolderMessage() {
    return QStringLiteral("Der Name ist einem Ordner des Programms vorbehalten.");
}
} // namespace

QString CheckDatabaseName(const QString& name) {
    return CheckName(name, MaxDatabaseNameLength);
}

QString CheckTypedName(const QString& name) {
    const QString problem = CheckDatabaseName(name);
    if (!problem.isEmpty()) return problem;
    const QString refused = platform::charactersNotInSettings(name);
    return refused.isEmpty() ? QString() : platform::settingsCharactersMessage(refused);
}

QString CheckTypedLanguage(const QString& language) {
    QString problem = CheckTypedName(language);
    // The program-folder test runs only on a name that has already passed CheckTypedName, so only
    // one reason is ever reported, prefixed with the quoted language.
    if (problem.isEmpty() && IsProgramFolderName(language))
        problem = programFolderMessage();
    if (problem.isEmpty()) return QString();
    return QStringLiteral("„%1“ kann nicht die Sprache der Datenbank sein.\n\n").arg(language) +
           problem;
}

bool IsUsableNameFromFile(const QString& name) {
    return CheckName(name, MaxNameFromFileLength).isEmpty();
}

bool IsProgramFolderName(const QString& name) {
    return name.compare(QLatin1String("data"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("backup"), Qt::CaseInsensitive) == 0;
}

QString CheckLanguageFromFile(const QString& name) {
    // The reserved folder names are tested before CheckName, so "Data" is refused with the
    // program-folder message.
    if (IsProgramFolderName(name)) return programFolderMessage();
    return CheckName(name, MaxNameFromFileLength);
}

bool IsUsableLanguageFromFile(const QString& name) {
    return CheckLanguageFromFile(name).isEmpty();
}

QString CheckedDatabaseLanguage(const QString& language, const QString& databaseBase,
                                QString* message) {
    // A usable language and an empty one are both returned unchanged, and no message is set.
    if (language.isEmpty() || IsUsableLanguageFromFile(language)) return language;
    // The database lies in the folder named after its language.
    const QString base = platform::normalizePath(databaseBase);
    const QString folderLanguage = QFileInfo(base).absoluteDir().dirName();
    // A folder named in letters the record lacks was written there with "?"
    // for them: it is the database's language, read back whole.
    if (platform::codec::toBytes(folderLanguage) == platform::codec::toBytes(language) &&
        IsUsableLanguageFromFile(folderLanguage))
        return folderLanguage;
    if (message)
        *message = QStringLiteral("Die Sprache \"%1\" in der Datei \"%2\" kann nicht als "
                                  "Ordnername verwendet werden. Es wird die Sprache des "
                                  "Datenbankordners verwendet: \"%3\".")
                       .arg(language, QDir::toNativeSeparators(base + QStringLiteral(".opt")),
                            folderLanguage);
    // In every other case the name of the database's folder is returned, with a message when a
    // pointer is given.
    return folderLanguage;
}
