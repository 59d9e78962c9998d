/*
 * Sorts the words of a vocabulary table and can cut the sorted list into lessons, then swaps the
 * result in for the table on disk. SortTable reads every row into memory, orders it with SortWords
 * and asks DivideIntoLessons for one lesson code per word and one list line per lesson. It writes
 * a new table under the work name and checks its row count; only then does it make the backup,
 * write the pending lesson list and replace the table file. SortOpenDatabase does this for the
 * open table, closing the shared lesson query first and reopening it afterwards, also when an
 * exception escapes. Expected failures come back as German text in SortOutcome rather than as
 * exceptions.
 */
#include "search/sortlogic.h"

#include "database/currentdatabase.h"
#include "database/lessons.h"
#include "database/vocabularytable.h"
#include "engine/query.h"
#include "engine/tablefacts.h"
#include "platform/codec.h"
#include "platform/error.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/safefile.h"
#include "quiz/accentstripping.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unistd.h>

namespace sorting {

namespace {

// Uppercases only a–z and leaves every other character as it is, accented and Greek ones included;
// "aß" becomes "Aß".
QString upperAscii(const QString& text) {
    QString upper = text;
    for (QChar& c : upper)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 32);
    return upper;
}

bool isLowerAscii(QChar c) { return c >= QLatin1Char('a') && c <= QLatin1Char('z'); }

// Latin letter of the "Greek" font layout → letter whose byte order follows
// the Greek alphabet.
QChar transliterate(QChar upper) {
    // Maps a letter by position: the letter at index i of the first table becomes the letter at
    // index i of the second. Letters not in the first table come back unchanged, and that includes
    // lowercase input.
    static const char from[] = "ABGDEZHQIKLMNXOPRSJTUFCYW";
    static const char to[] = "abcdefghijklmnopqrstuvwxy";
    for (int i = 0; from[i]; ++i)
        if (upper == QLatin1Char(from[i])) return QLatin1Char(to[i]);
    return upper;
}

// Splits a table path into base and extension as the program names its files.
void splitPath(const QString& path, QString* base, QString* extension) {
    // Assumes a three-character extension with its dot: "vok.db" gives base "vok" and extension
    // ".db". A path without a dot in that place is taken whole as the base, with ".db" as its
    // extension.
    if (path.size() >= 3 && path.at(path.size() - 3) == QLatin1Char('.')) {
        *base = path.left(path.size() - 3);
        *extension = path.right(3);
    } else {
        *base = path;
        *extension = QStringLiteral(".db");
    }
}

// Column positions are looked up by name without regard to case. A missing column stays -1, which
// text() and number() turn into an empty string or 0.
struct Fields {
    int lektion = -1, fremdwort = -1, uebersetzung = -1, extra = -1, genitiv = -1, wortart = -1,
        anzahl = -1, falsch = -1, id = -1;
    explicit Fields(const QStringList& names) {
        const auto find = [&](const char* name) {
            for (int i = 0; i < names.size(); ++i)
                if (names.at(i).compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return i;
            return -1;
        };
        id = find("ID");
        lektion = find("Lektion");
        fremdwort = find("Fremdwort");
        uebersetzung = find("Uebersetzung");
        extra = find("Extra");
        genitiv = find("Genitiv");
        wortart = find("Wortart");
        anzahl = find("Anzahl_Abfragen");
        falsch = find("Falsche_Antworten");
    }
};

// Reads a cell as text and gives an empty string for a column index that is -1 or past the end of
// the record.
QString text(const WordRecord& word, int column) {
    return column >= 0 && column < word.size() ? word.at(column).toString() : QString();
}
int number(const WordRecord& word, int column) {
    return column >= 0 && column < word.size() ? word.at(column).toInt() : 0;
}

// Picks the text column a text sort uses; any key other than the translation or the extra field
// falls back to the foreign word.
int keyColumn(const Fields& f, int key) {
    switch (key) {
    case KeyUebersetzung: return f.uebersetzung;
    case KeyExtra: return f.extra;
    default: return f.fremdwort;
    }
}

// The text a section title is made of.
QString sortKeyText(const WordRecord& word, const Fields& f, int key) {
    switch (key) {
    case KeyWortart: {
        const int code = number(word, f.wortart);
        // A code outside the list would have no name; its number keeps the
        // run going and the title readable.
        const QString name = code >= WordClassMin && code <= WordClassMax
                                 ? WordClassNames().at(code - 1)
                                 : QString::number(code);
        return TrimSortKey(name);
    }
    // Example: 3 wrong answers in 4 queries give a value of 150, which is halved to the title "75%
    // nicht gewusst". The halving turns the 0–200 scale of StatisticsValue into a percentage.
    case KeyStatistik: {
        const int value = StatisticsValue(number(word, f.anzahl), number(word, f.falsch));
        return QString::number(int(std::nearbyint(value / 2.0))) +
               QStringLiteral("% nicht gewusst");
    }
    default:
        return TrimSortKey(text(word, keyColumn(f, key)));
    }
}

// A section whose first and last keys match is titled by that key alone, e.g. "A"; otherwise the
// title reads like "Apfel bis Axt".
QString sectionTitle(const QString& first, const QString& last) {
    return first == last ? first : first + QStringLiteral(" bis ") + last;
}

// Succeeds when the file is absent or was removed, so callers may use it on paths that may never
// have been created.
bool removeIfExists(const QString& path) { return !QFile::exists(path) || QFile::remove(path); }

// Gives a file a second name: a hard link, or a copy where the file system
// has none.
bool secondName(const QString& path, const QString& other) {
    // A hard link shares the file's contents, so after the table path is replaced by rename, the
    // backup name still reaches the old contents without a copy.
    return ::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()) == 0 ||
           platform::copyWholeFile(path, other);
}

// Puts `source` in the place of `target` at once: a rename replaces the
// target atomically; across file systems a whole copy does.
bool replaceWith(const QString& source, const QString& target) {
    if (::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0)
        return true;
    if (!platform::copyWholeFile(source, target)) return false;
    QFile::remove(source); // a leftover goes at the next start
    return true;
}

} // namespace

// Gives the lesson size for a choice index: index 3 gives 15 and index 7 gives 40, while any index
// outside 0 to 12 gives 20. A size of 0 is the case in which DivideIntoLessons starts sections by
// key instead of by count.
int LessonSizeOfItem(int item) {
    static const int sizes[] = {0, 5, 10, 15, 20, 25, 30, 40, 50, 70, 100, 150, 200};
    if (item < 0 || item >= int(std::size(sizes))) return 20;
    return sizes[item];
}

// Builds a text sort key for a Greek foreign word from its accent-converted form, using one of two
// conversions chosen by code page. A leading "o ", "h " or "to " is dropped from the letters, and
// a marker plus the original word is appended. Example with the converted form "h ab": the article
// goes, "_2" and then "_0" are prefixed to the word, and the letters map to "ab", giving "{ab_0_2"
// followed by the word and "}".
QString GreekSortKey(const QString& word, bool codepage1253) {
    QString s = codepage1253 ? greekaccents::ak3konv(word) : greekaccents::akkonvTable(word);
    QString marked = word;
    // The length limit of 4 keeps a form shorter than four characters, such as "o a", whole.
    if (s.size() >= 4) {
        if (s.startsWith(QLatin1String("o "))) {
            s.remove(0, 2);
            marked = QStringLiteral("_1") + word;
        } else if (s.startsWith(QLatin1String("h "))) {
            s.remove(0, 2);
            marked = QStringLiteral("_2") + word;
        } else if (s.startsWith(QLatin1String("to "))) {
            s.remove(0, 3);
            marked = QStringLiteral("_3") + word;
        }
    }
    // Any form of two or more characters gets the "_0" marker, while a leading quote, bracket,
    // hyphen, dot or "<" is dropped only from the letters.
    if (s.size() >= 2) {
        if (QStringLiteral("\"'`(-.<").contains(s.at(0))) s.remove(0, 1);
        marked = QStringLiteral("_0") + marked;
    }
    QString t;
    t.reserve(s.size());
    // Each character is uppercased before the lookup; unless it was a lowercase a–z, the result is
    // uppercased again, so "A" maps to "A" and "a" to "a".
    for (const QChar c : s) {
        QChar mapped = transliterate(upperAscii(QString(c)).at(0));
        if (!isLowerAscii(c)) mapped = upperAscii(QString(mapped)).at(0);
        t += mapped;
    }
    return QLatin1Char('{') + t + marked + QLatin1Char('}');
}

// Cuts at the first line break of either kind, so "Haus\r\nHäuser" gives "Haus"; text without a
// line break comes back whole.
QString TrimSortKey(const QString& text) {
    const qsizetype lf = text.indexOf(QLatin1Char('\n'));
    const qsizetype cr = text.indexOf(QLatin1Char('\r'));
    qsizetype cut = -1;
    if (lf >= 0) cut = lf;
    if (cr >= 0 && (cut < 0 || cr < cut)) cut = cr;
    return cut < 0 ? text : text.left(cut);
}

// Gives wrong answers per query on a scale of 0 to 200, rounded: 1 wrong in 4 gives 50. The added
// 0.0001 keeps the divisor above zero, so a word with no queries and no wrong answers gives 0.
int StatisticsValue(int anzahlAbfragen, int falscheAntworten) {
    return int(std::nearbyint(falscheAntworten / (anzahlAbfragen + 0.0001) * 200));
}

// Orders the records in place by a key computed once per word. The key is a number for word class
// and statistics, and the text's byte codes otherwise; Greek foreign words use the Greek key plus
// the genitive. Keys are sorted together with their indices, and the records are moved only once
// at the end.
void SortWords(QList<WordRecord>& words, const QStringList& fieldNames,
               const SortOptions& options) {
    const Fields f(fieldNames);
    struct Keyed {
        QString text; // byte codes: compares as the bytes do
        int value = 0;
        qsizetype index = 0;
    };
    const bool numeric = options.key == KeyWortart || options.key == KeyStatistik;
    QList<Keyed> keys;
    keys.reserve(words.size());
    for (qsizetype i = 0; i < words.size(); ++i) {
        const WordRecord& word = words.at(i);
        Keyed k;
        k.index = i;
        if (options.key == KeyWortart)
            k.value = number(word, f.wortart);
        else if (options.key == KeyStatistik)
            k.value = StatisticsValue(number(word, f.anzahl), number(word, f.falsch));
        else if (options.key == KeyFremdwort && options.greek)
            k.text = platform::codec::byteCodes(
                GreekSortKey(text(word, f.fremdwort), options.codepage1253) +
                text(word, f.genitiv));
        else
            k.text = platform::codec::byteCodes(text(word, keyColumn(f, options.key)));
        keys << k;
    }
    const auto less = [numeric](const Keyed& a, const Keyed& b) {
        return numeric ? a.value < b.value : a.text < b.text;
    };
    // The sort is stable in both directions, so words with equal keys keep their previous order
    // even when descending instead of being reversed.
    if (options.descending)
        std::stable_sort(keys.begin(), keys.end(),
                         [&](const Keyed& a, const Keyed& b) { return less(b, a); });
    else
        std::stable_sort(keys.begin(), keys.end(), less);
    QList<WordRecord> sorted;
    sorted.reserve(words.size());
    // Each record is moved out of words by its old index; words is then replaced whole, so the
    // moved-from entries are never read.
    for (const Keyed& k : keys)
        sorted << std::move(words[k.index]);
    words = std::move(sorted);
}

// Gives each sorted word a lesson code and each lesson a list line made of code and title. With a
// lesson size above 0, a new lesson starts every size words. With 0, a new lesson starts where the
// key changes: for text keys where the uppercased first letter changes, and for word class and
// statistics where the whole key text changes.
Division DivideIntoLessons(const QList<WordRecord>& words, const QStringList& fieldNames,
                           const SortOptions& options) {
    const Fields f(fieldNames);
    Division division;
    const int size = options.lessonSize;
    int count = size;
    int section = 0;
    QString code, first, previous;
    bool open = false;
    for (const WordRecord& word : words) {
        // After an opening count is 0, so with a size of 20 the 21st word of a lesson has count 20
        // and opens the next one. Each lesson thus holds size words, and the last one may hold
        // fewer.
        ++count;
        bool opens = size > 0 && count >= size;
        const QString key = sortKeyText(word, f, options.key);
        if (size == 0) {
            if (options.key <= KeyExtra) {
                opens = upperAscii(key.left(1)) != upperAscii(previous.left(1));
                // For Greek foreign words the first character after "{" of both Greek keys is
                // compared. Two words whose first letters map alike therefore stay in one lesson
                // even when their raw first characters differ.
                if (opens && options.greek && options.key == KeyFremdwort &&
                    upperAscii(GreekSortKey(key, options.codepage1253).mid(1, 1)) ==
                        upperAscii(GreekSortKey(previous, options.codepage1253).mid(1, 1)))
                    opens = false;
            } else {
                opens = key != previous;
            }
        }
        if (!open) opens = true;
        if (opens) {
            // The lesson being closed is titled from its first key to the key of the word before
            // this one, since previous is updated only further down.
            if (open) division.listLines << code + sectionTitle(first, previous);
            ++section;
            // Lesson n gets the code "nA1", padded on the left with zeros to LessonCodeLength,
            // e.g. "12A1".
            code = (QString::number(section) + QStringLiteral("A1"))
                       .rightJustified(LessonCodeLength, QLatin1Char('0'));
            count = 0;
            first = key;
            open = true;
        }
        division.codes << code;
        previous = key;
    }
    // Closes the last lesson; an empty word list yields no codes and no lines.
    if (open) division.listLines << code + sectionTitle(first, previous);
    return division;
}

SortOutcome SortTable(const QString& tablePath, const SortOptions& options,
                      const WordCopyProgress& progress) {
    SortOutcome outcome;
    QString base, extension;
    splitPath(tablePath, &base, &extension);
    const QString work = options.workBase + extension;

    // Leftovers under the work name from an earlier run are removed before the new table is
    // created there.
    RemoveWorkFiles(options.workBase);
    engine::releaseTable(tablePath);
    QList<WordRecord> words;
    QStringList fieldNames;
    {
        // Every word is read, an empty foreign word included.
        engine::Query reader;
        reader.setRequestLive(false);
        reader.setSql({QStringLiteral("SELECT * FROM ") + engine::quoteLiteral(ShortPath(tablePath))});
        reader.open();
        fieldNames = reader.fieldNames();
        const int rows = reader.recordCount();
        const int columns = fieldNames.size();
        words.reserve(rows);
        // The whole table is held in memory as records of raw values in the reader's column order,
        // which Fields later maps by name.
        for (int row = 0; row < rows; ++row) {
            WordRecord word;
            word.reserve(columns);
            for (int column = 0; column < columns; ++column)
                word << reader.valueAt(row, column);
            words << word;
        }
        reader.close();
    }
    const Fields f(fieldNames);

    SortWords(words, fieldNames, options);
    Division division;
    if (options.full) {
        division = DivideIntoLessons(words, fieldNames, options);
        // This check comes before any file is written, so too many lessons leave the database
        // untouched and no lesson number above 999 is produced.
        if (division.listLines.size() > 999) {
            outcome.error = QStringLiteral(
                "Die Vokabeln ergäben mehr als 999 Lektionen. Bitte eine größere "
                "Lektionengröße wählen. Die Datenbank wurde nicht verändert.");
            return outcome;
        }
    }

    const QString backupTable = options.backupBase + extension;
    if (options.backup) {
        if (options.backupBase.isEmpty()) {
            outcome.error = QStringLiteral("Bitte einen Namen für die Sicherungskopie eingeben.");
            return outcome;
        }
        // An existing backup is never overwritten; the user has to pick another name.
        if (QFile::exists(backupTable)) {
            outcome.error = QStringLiteral("Die Sicherungskopie \"") +
                            QDir::toNativeSeparators(backupTable) +
                            QStringLiteral("\" ist schon vorhanden. Bitte einen anderen Namen "
                                           "wählen. Die Datenbank wurde nicht verändert.");
            return outcome;
        }
    }

    // The new table, written completely before anything else is touched.
    const qint32 stamp = NewLessonListStamp();
    // Any platform::Error in this block, including the row-count check, deletes the work file and
    // reports the database as unchanged, since the table itself has not been touched yet.
    try {
        engine::Query writer;
        CreateVocabularyTable(writer, work);
        writer.setRequestLive(true);
        writer.setSql({QStringLiteral("SELECT * FROM ") + engine::quoteLiteral(ShortPath(work)),
                       QStringLiteral("WHERE ID = 0")});
        writer.open();
        if (progress.start) progress.start(int(words.size()));
        engine::Transaction transaction(work);
        const QStringList workFields = writer.fieldNames();
        // For each column of the new table this holds the index of the same-named column in the
        // old table, or -1 when the old table has none.
        QList<int> columns;
        for (const QString& name : workFields)
            columns << int(fieldNames.indexOf(name));
        for (qsizetype i = 0; i < words.size(); ++i) {
            const WordRecord& word = words.at(i);
            QVariantList values;
            values.reserve(workFields.size());
            for (int k = 0; k < workFields.size(); ++k) {
                // The first column and any ID column are written as null, and so are columns the
                // old table lacks. With full sorting the lesson column takes the new code; every
                // other column is copied.
                if (k == 0 || columns[k] < 0 ||
                    workFields[k].compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0)
                    values << QVariant();
                else if (options.full &&
                         workFields[k].compare(QLatin1String("Lektion"), Qt::CaseInsensitive) == 0)
                    values << division.codes.at(i);
                else
                    values << word.at(columns[k]);
            }
            writer.insertRecord(values);
            if (progress.advance) progress.advance(int(i + 1));
        }
        // The stamp that ties the new table to its new lesson list.
        if (options.full) engine::setTableStamp(work, stamp);
        transaction.commit();
        writer.close();
        // Rows are counted by a fresh query after the commit, so a table short of even one word is
        // discarded before the swap.
        engine::Query check;
        check.setRequestLive(false);
        check.setSql({QStringLiteral("SELECT * FROM ") + engine::quoteLiteral(ShortPath(work))});
        check.open();
        const int written = check.recordCount();
        check.close();
        if (written != words.size())
            throw platform::Error(QStringLiteral("Die sortierte Tabelle ist unvollständig."));
    } catch (const platform::Error& error) {
        engine::releaseTable(work);
        removeIfExists(work);
        if (progress.finish) progress.finish();
        outcome.error = error.message() + QStringLiteral("\nDie Datenbank wurde nicht verändert.");
        return outcome;
    }
    engine::releaseTable(work);
    if (progress.finish) progress.finish();

    // The swap: the old file first gets the backup name too (a second name
    // for the same file, or a copy), with the old list and options beside it;
    // the new lesson list is written to wait beside the table; then the new
    // file replaces the table in one step. The table's path never stands
    // empty, and a table never goes without the list that belongs to it, even
    // when the program is stopped in between.
    const QString failed = QStringLiteral("Die sortierte Tabelle konnte nicht gespeichert werden. "
                                          "Die Datenbank wurde nicht verändert.");
    // Undo removes only files this run created; an existing .lst or .opt under the backup name is
    // left alone.
    QStringList madeForBackup; // files of the backup copy this run made
    const auto undo = [&] {
        for (const QString& file : madeForBackup)
            QFile::remove(file);
        removeIfExists(work);
        if (options.full) DropPendingLessonList(tablePath, stamp);
    };
    if (options.backup) {
        QDir().mkpath(QFileInfo(backupTable).absolutePath());
        if (!secondName(tablePath, backupTable)) {
            undo();
            outcome.error = QStringLiteral("Die Sicherungskopie \"") +
                            QDir::toNativeSeparators(backupTable) +
                            QStringLiteral("\" konnte nicht angelegt werden. Die Datenbank "
                                           "wurde nicht verändert.");
            return outcome;
        }
        madeForBackup << backupTable;
        // Companions of an older copy under the same name are kept.
        for (const char* ending : {".lst", ".opt"}) {
            const QString copy = options.backupBase + ending;
            // A companion file is copied only when the backup name has none yet, and only a
            // successful copy is recorded for undo.
            if (!QFile::exists(copy) && platform::copyIfMissing(base + ending, copy))
                madeForBackup << copy;
        }
    }
    // The new sections replace the lessons; lines of the old list that name
    // no lesson stay in the file.
    QStringList listLines = division.listLines;
    if (options.full) {
        LessonList old;
        old.load(LessonListPath(base));
        // Old lines that are not lessons go first, followed by the new lesson lines.
        listLines = old.otherLines() + listLines;
        QString listError;
        if (!WritePendingLessonList(LessonList(listLines), tablePath, stamp, &listError)) {
            undo();
            outcome.error = listError + QStringLiteral("\r\nDie Datenbank wurde nicht verändert.");
            return outcome;
        }
    }
    // After this step the table path holds the sorted words; the steps below no longer undo
    // anything.
    if (!replaceWith(work, tablePath)) {
        undo();
        outcome.error = failed;
        return outcome;
    }
    // A true answer from stopAfterSwap returns with done still false, and the pending list stays
    // uncommitted beside the new table.
    if (options.stopAfterSwap && options.stopAfterSwap()) return outcome;
    // A failure to commit the list is not fatal: it lands in listError, and the sort still counts
    // as done.
    if (options.full) CommitPendingLessonList(tablePath, stamp, &outcome.listError);
    const QString px = base + QStringLiteral(".px");
    // With a backup, the old .px file goes with it under the backup name; otherwise it is deleted.
    if (options.backup) {
        if (QFile::exists(px)) QFile::rename(px, options.backupBase + QStringLiteral(".px"));
    } else {
        removeIfExists(px);
    }
    removeIfExists(options.workBase + QStringLiteral(".px"));

    outcome.done = true;
    outcome.words = int(words.size());
    outcome.listLines = listLines;
    return outcome;
}

// Runs SortTable on the open table. The shared query must be closed and its SQL cleared first so
// the table file can be replaced, and it is reopened live afterwards whether the sort worked or
// not.
SortOutcome SortOpenDatabase(engine::Query& Query, LessonList& list, const SortOptions& options,
                             const WordCopyProgress& progress) {
    Query.close();
    Query.clearSql();
    SortOutcome outcome;
    try {
        outcome = SortTable(CurrentTablePath, options, progress);
    } catch (...) {
        ReopenLessonQuery(Query);
        throw;
    }
    if (outcome.done && options.full) {
        list.setLines(outcome.listLines);
        // The list waits beside the table and is put in place at the next
        // opening; until then it is written as any list is, and a failure is
        // reported.
        if (!outcome.listError.isEmpty()) {
            QString base, extension;
            splitPath(CurrentTablePath, &base, &extension);
            SaveLessonList(list, LessonListPath(base));
        }
    }
    // After a successful sort the current lesson becomes the first lesson in the list, taken as
    // the first LessonCodeLength characters of its line, or FirstLessonCode when the list is
    // empty.
    if (outcome.done)
        CurrentLessonCode = list.isEmpty() ? FirstLessonCode : list.at(0).left(LessonCodeLength);
    Query.setRequestLive(true);
    ReopenLessonQuery(Query);
    return outcome;
}

QString WorkTableBase() {
    return QDir(WorkDir).filePath(QStringLiteral("tempsort"));
}

// An empty base returns at once, since it would turn every path into a bare extension such as
// ".db". Both table forms are released before their files and journals are deleted.
void RemoveWorkFiles(const QString& workBase) {
    if (workBase.isEmpty()) return;
    for (const char* table : {".ol", ".db"})
        engine::releaseTable(workBase + QLatin1String(table));
    for (const char* ext : {".ol", ".db", ".px", ".opt", ".lst", ".ol-journal", ".db-journal"})
        removeIfExists(workBase + QLatin1String(ext));
}

// Backups live in one folder per language under WorkDir, e.g. WorkDir/Latein/alt.
QString BackupBase(const QString& name) {
    return QDir(WorkDir).filePath(CurrentLanguage + QLatin1Char('/') + name);
}

// Appends underscores until no lesson list exists under the backup name: "alt" becomes "alt_",
// then "alt__". Only the .lst file is checked.
QString FreeBackupName(const QString& name) {
    QString free = name;
    while (QFile::exists(BackupBase(free) + QStringLiteral(".lst")))
        free += QLatin1Char('_');
    return free;
}

} // namespace sorting
