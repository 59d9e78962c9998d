// Query objects on a table file: the table the program creates, live results
// with their cursor and record buffer, and what happens when other statements
// change, delete or replace rows and files underneath.
#include "engine/query.h"
#include "engine/tablefacts.h"
#include "support/filesizelimit.h"
#include "support/testfiles.h"
#include "testtable.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <sqlite3.h>

using engine::EngineError;
using engine::Query;
using testtable::column;
using testtable::exec;
using testtable::select;
using testtable::word;

namespace {

// Runs the action and returns the message of an EngineError it throws, or an empty string when it
// returns normally; other exception types are not caught. The tests use an empty result to mean
// that the action succeeded.
QString errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const EngineError& e) {
        return e.message();
    }
    return {};
}

} // namespace

// Gives each test function its own table file. init() creates the file before the test runs, and
// cleanup() releases it afterwards, so no query or handle from one test reaches into the next.
class QueryTest : public QObject {
    Q_OBJECT

  private:
    // Lives as long as the test object, so the table files of all tests share this one folder and
    // are removed with it at the end of the run.
    QTemporaryDir dir_;
    // Set by init() before each test function; the helpers below all work on this file.
    QString path_;

    // A table with `count` words in lesson 001A1, named w1, w2, ...
    void fill(int count, const QString& lesson = "001A1") {
        // Opens a live query over the whole table and appends the words one at a time. A new table
        // counts its keys from 1, so w1 gets ID 1, w2 gets ID 2, and so on; later tests rely on
        // this mapping.
        Query query;
        query.setSql({select(path_)});
        query.open();
        // Groups all the posts into one batch. The commit below is required: a Transaction
        // destroyed without commit undoes its work, as transactionsAreAllOrNothing shows.
        engine::Transaction transaction(path_);
        for (int i = 1; i <= count; ++i) {
            query.append();
            query.setValue("Lektion", lesson);
            query.setValue("Fremdwort", QStringLiteral("w%1").arg(i));
            query.post();
        }
        transaction.commit();
    }

    void openLesson(Query& query, const QString& lesson = "001A1") {
        // The lesson is quoted with quoteLiteral, so an empty lesson still gives a valid WHERE
        // clause that selects the rows whose Lektion is empty.
        query.setSql({select(path_, "WHERE Lektion = " + engine::quoteLiteral(lesson))});
        query.open();
    }

    // Reads the Fremdwort of every row through a new SELECT, in the order that statement returns
    // them. Expected lists are therefore written in ascending key order.
    QVariantList words() { return column(select(path_), "Fremdwort"); }

  private slots:
    void init() {
        // Names the file after the running test function, so each test gets a distinct file.
        // testtable::create then writes a new empty table at that path.
        path_ = dir_.filePath(QStringLiteral("%1.ol").arg(QTest::currentTestFunction()));
        testtable::create(path_);
    }

    // Releasing the table closes every query still open on it. Without this, an open query could
    // hold the file into the next test.
    void cleanup() { engine::releaseTable(path_); }

    // Reads the schema straight through SQLite in read-only mode, bypassing the engine, so the
    // check does not depend on the code under test.
    void createdTableHasTheDeclaredLayout() {
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open_v2(QFile::encodeName(path_), &db, SQLITE_OPEN_READONLY, nullptr),
                 SQLITE_OK);
        sqlite3_stmt* info = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA table_info(VokabelTable)", -1, &info, nullptr);
        QStringList layout;
        while (sqlite3_step(info) == SQLITE_ROW)
            layout << QStringLiteral("%1 %2 %3 %4")
                          .arg(reinterpret_cast<const char*>(sqlite3_column_text(info, 1)),
                               reinterpret_cast<const char*>(sqlite3_column_text(info, 2)))
                          .arg(sqlite3_column_int(info, 3))
                          .arg(reinterpret_cast<const char*>(sqlite3_column_text(info, 4)));
        sqlite3_finalize(info);
        sqlite3_close(db);
        QCOMPARE(layout.size(), 20);
        QCOMPARE(layout[0], QStringLiteral("ID INTEGER 0 "));
        QCOMPARE(layout[2], QStringLiteral("Fremdwort CHAR(100) 1 ''"));
        QCOMPARE(layout[12], QStringLiteral("Wortart SMALLINT 1 0"));
        QCOMPARE(layout[19], QStringLiteral("Abgefragt BOOLEAN 1 0"));

        Query query;
        openLesson(query);
        QCOMPARE(query.fieldNames().size(), 20);
        // Field names are matched regardless of case. A numeric field reports width 0.
        QCOMPARE(query.fieldWidth("uebersetzung"), 150);
        QCOMPARE(query.fieldWidth("Wortart"), 0);
        // An empty result is at both ends at once and has no current record, hence recNo -1.
        QVERIFY(query.isEmpty() && query.eof() && query.bof());
        QCOMPARE(query.recNo(), -1);
        // Opening and reading leave no rollback journal beside the table.
        QVERIFY(!QFile::exists(path_ + "-journal"));
    }

    void createTableReplacesTableAndClosesItsQueries() {
        fill(3);
        Query open;
        openLesson(open);
        QSignalSpy closed(&open, &Query::closed);
        // Creating over an existing table closes every query on it, emitting closed once, and
        // clears its words.
        testtable::create(path_);
        QCOMPARE(closed.count(), 1);
        QVERIFY(!open.isActive());
        QCOMPARE(words(), QVariantList{});
        fill(1);
        // The key counter starts again, so the first new word gets ID 1 rather than 4.
        QCOMPARE(column(select(path_), "ID"), QVariantList{1}); // a new table counts from 1

        QFile garbage(dir_.filePath("garbage.ol"));
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write("not a table at all, just some bytes of an old file");
        garbage.close();
        // A file that is no table is refused when read, but creating a table over it succeeds.
        QVERIFY(errorOf([&] {
                    column(select(garbage.fileName()), "ID");
                }).startsWith("Die Datei ist keine gültige Tabelle"));
        testtable::create(garbage.fileName());
        QCOMPARE(column(select(garbage.fileName()), "ID"), QVariantList{});
        engine::releaseTable(garbage.fileName());

        // A FIFO is no table and is never waited for; a new table replaces it.
        FifoGuard fifos;
        const QString pipe = dir_.filePath("pipe.ol");
        fifos.make(pipe);
        // The read fails instead of blocking on the FIFO. waitedFor() below confirms that nothing
        // opened it in a way that would wait.
        QVERIFY(!errorOf([&] { column(select(pipe), "ID"); }).isEmpty());
        testtable::create(pipe);
        QCOMPARE(column(select(pipe), "ID"), QVariantList{});
        engine::releaseTable(pipe);
        QVERIFY(!fifos.waitedFor());
    }

    void missingFileOrFolderIsAnErrorAndCreatesNothing() {
        const QString missing = dir_.filePath("missing.ol");
        // The error names the full path. The DELETE below fails the same way, and neither call
        // creates the file.
        QCOMPARE(errorOf([&] { column(select(missing), "ID"); }),
                 QStringLiteral("Tabelle nicht gefunden: %1").arg(missing));
        QVERIFY(errorOf([&] {
                    exec(QStringLiteral("DELETE FROM \"%1\" WHERE ID = 1").arg(missing));
                }).startsWith("Tabelle nicht gefunden"));
        QVERIFY(!QFile::exists(missing));
        const QString noFolder = dir_.filePath("nofolder/new.ol");
        // Creating into a folder that does not exist fails with a message that mentions "Ordner",
        // and the folder is not created either.
        QVERIFY(errorOf([&] { testtable::create(noFolder); }).contains("Ordner"));
        QVERIFY(!QFile::exists(dir_.filePath("nofolder")));
        // A table the disk has no room for leaves no empty file behind.
        const QString full = dir_.filePath("full.ol");
        {
            // Caps the size of files written while this scope is alive at 100 bytes. The create
            // fails, and the checks below show that neither the table nor its journal is left
            // behind.
            FileSizeLimit limit(100);
            QVERIFY(!errorOf([&] { testtable::create(full); }).isEmpty());
        }
        QVERIFY(!QFile::exists(full));
        QVERIFY(!QFile::exists(full + "-journal"));
    }

    void valuesFieldsAndConversions() {
        Query query;
        openLesson(query);
        // insertRecord stores the word and moves the cursor onto it, so the value() calls below
        // read the new row.
        query.insertRecord(word("001A1", "Haus", "das Haus\r\ndie Hütte", 7, 2, true));
        QCOMPARE(query.value("ID"), QVariant(qint64(1)));
        QCOMPARE(query.value("fremdwort"), QVariant(QStringLiteral("Haus")));
        QCOMPARE(query.value("Anzahl_Abfragen"), QVariant(7));
        QCOMPARE(query.value("Letzte_Gewusst"), QVariant(true));
        // A boolean field reads as "True" or "False" through asString. Numeric text such as "Haus"
        // gives 0 through asInteger, and any non-zero count gives true through asBoolean.
        QCOMPARE(query.asString("Letzte_gewusst"), QStringLiteral("True"));
        QCOMPARE(query.asString("Abgefragt"), QStringLiteral("False"));
        QCOMPARE(query.asString("Wortart"), QStringLiteral("14"));
        QCOMPARE(query.asInteger("Fremdwort"), 0);
        QCOMPARE(query.asBoolean("Anzahl_Abfragen"), true);
        // The CR LF line break is kept exactly as it was stored.
        QCOMPARE(query.asString("Uebersetzung"), QStringLiteral("das Haus\r\ndie Hütte"));
        QCOMPARE(errorOf([&] { query.value("Nothing"); }),
                 QStringLiteral("Feld 'Nothing' nicht gefunden."));
        // The key field cannot be set; the engine assigns it.
        QVERIFY(!errorOf([&] { query.setValue("ID", 5); }).isEmpty());

        // Text values are converted to each field's type on setValue: "True" becomes true and "3"
        // becomes 3. Text longer than the field is cut to its width, so "masculinum" is stored as
        // "mascu".
        query.setValue("Abgefragt", "True");
        query.setValue("Versuche", "3");
        query.setValue("Genus", "masculinum");
        query.post();
        QCOMPARE(query.value("Abgefragt"), QVariant(true));
        QCOMPARE(query.value("Versuche"), QVariant(3));
        QCOMPARE(query.value("Genus"), QVariant(QStringLiteral("mascu")));
        // "drei" cannot be converted, so the value is refused before any edit begins, and the
        // state stays Browse.
        QVERIFY(!errorOf([&] { query.setValue("Versuche", "drei"); }).isEmpty());
        QCOMPARE(query.state(), Query::State::Browse); // a refused value starts no edit
    }

    // Values another tool may store where the program writes text: a BLOB, or
    // text that is no UTF-8, reads as its 8-bit bytes; the different values
    // of a field are found whatever their kind, each once; and a rewrite
    // stores them as text in one statement.
    void valuesStoredAsNoText() {
        fill(1);
        // Written straight into the file, bypassing the engine, so these rows hold values the
        // engine itself would never store. The hex strings are raw bytes.
        execOnFile(path_, "INSERT INTO VokabelTable (Lektion, Fremdwort) VALUES "
                          "(x'3030314131', x'e4'), (CAST(x'ff4131' AS TEXT), CAST(x'fc' AS TEXT))");
        QCOMPARE(words(), QVariantList({"w1", "ä", "ü"}));
        bool allText = true;
        {
            Deadline deadline(10, "the walk along the lesson index");
            // Each distinct value is reported once per storage kind, so "001A1" appears twice:
            // once as text and once as a BLOB. Because a value that is not text was seen, allText
            // is cleared.
            QCOMPARE(engine::distinctValues(path_, "Lektion", &allText),
                     QStringList({"001A1", "ÿA1", "001A1"}));
        }
        QVERIFY(!allText);
        QCOMPARE(engine::distinctValues(path_, "Fremdwort", &allText),
                 QStringList({"w1", "ü", "ä"}));
        QVERIFY(!allText);

        const engine::ValueRewrite asText = [](const QString& text) { return text; };
        // With an identity rewrite, the count covers only the two values not yet stored as text.
        // rewriteValues converts them and reports 2. A second run at the end finds nothing left
        // and reports 0.
        QCOMPARE(engine::countRewrites(path_, "Lektion", asText), 2);
        QCOMPARE(engine::rewriteValues(path_, "Lektion", asText), 2);
        QCOMPARE(engine::distinctValues(path_, "Lektion", &allText), QStringList({"001A1", "ÿA1"}));
        QVERIFY(allText);
        // After the rewrite, the row that held a BLOB matches the text comparison, so its word "ä"
        // joins w1.
        QCOMPARE(column(select(path_, "WHERE Lektion = \"001A1\""), "Fremdwort"),
                 QVariantList({"w1", "ä"}));
        QCOMPARE(engine::rewriteValues(path_, "Lektion", asText), 0);
    }

    // A value that begins with U+FEFF, which a UTF-8 reader takes for a
    // byte-order mark, reads back whole through every road.
    void leadingMarkReadsBack() {
        // UTF-16 literals: QString::fromUtf8 would drop the mark already here.
        QStringList stored{QStringLiteral("a\uFEFFb"), QStringLiteral("\uFEFF\uFEFF"),
                           QStringLiteral("\uFEFFHaus")};
        Query query;
        openLesson(query);
        for (const QString& value : stored)
            query.insertRecord(word("001A1", value));
        query.close();
        // Reads back through a new SELECT after the query is closed, and compares in insert order.
        QCOMPARE(words(), QVariant(stored).toList());
        bool allText = false;
        // distinctValues returns its values in no fixed order, so both lists are sorted before
        // they are compared.
        QStringList distinct = engine::distinctValues(path_, "Fremdwort", &allText);
        distinct.sort();
        stored.sort();
        QCOMPARE(distinct, stored);
        QVERIFY(allText);
    }

    void cursorMovesLikeADataSet() {
        fill(4);
        Query query;
        openLesson(query);
        QSignalSpy scrolled(&query, &Query::scrolled);
        // An open non-empty result starts on row 0 with bof set.
        QCOMPARE(query.recNo(), 0);
        QVERIFY(query.bof() && !query.eof());
        query.next();
        query.next();
        QCOMPARE(query.asString("Fremdwort"), QStringLiteral("w3"));
        QVERIFY(!query.bof() && !query.eof());
        // last() sets eof at once, and a further next() does not move past row 3.
        query.last();
        QVERIFY(query.eof());
        query.next();
        QCOMPARE(query.recNo(), 3);
        // moveBy reports the distance actually moved: from row 3 it stops at row 0 and returns -3.
        QCOMPARE(query.moveBy(-10), -3);
        QVERIFY(query.bof());
        query.prior();
        QCOMPARE(query.recNo(), 0);
        QCOMPARE(query.moveBy(2), 2);
        // Out-of-range record numbers are clamped to the last row.
        query.setRecNo(99);
        QCOMPARE(query.recNo(), 3);
        // locate finds a row by key: ID 2 is w2 at row 1. A missing key returns false and leaves
        // the cursor where it was.
        QVERIFY(query.locate(2));
        QCOMPARE(query.asString("Fremdwort"), QStringLiteral("w2"));
        QVERIFY(!query.locate(42));
        QCOMPARE(query.recNo(), 1);
        // scrolled fires only when the cursor really moves. The moves are next, next, last,
        // moveBy(-10), moveBy(2), setRecNo and locate(2), which makes 7; next at the end, prior at
        // the start and the failed locate emit nothing.
        QCOMPARE(scrolled.count(), 7);
    }

    void insertEditPostCancelDelete() {
        fill(3);
        Query query;
        openLesson(query);
        QSignalSpy rows(&query, &Query::rowsChanged);
        query.next(); // w2

        // insert places a new buffer before the current row, at recNo 1. It has field defaults and
        // key 0 until it is posted.
        query.insert();
        QCOMPARE(query.state(), Query::State::Insert);
        QCOMPARE(query.recordCount(), 4);
        QCOMPARE(query.recNo(), 1);
        QCOMPARE(query.value("Wortart"), QVariant(0));
        QCOMPARE(query.value("Letzte_gewusst"), QVariant(false));
        QCOMPARE(query.currentId(), 0);
        query.cancel();
        QCOMPARE(query.recordCount(), 3);
        QCOMPARE(query.asString("Fremdwort"), QStringLiteral("w2"));

        // Leaving an untouched new record drops it; a typed one is stored.
        query.insert();
        // Leaving an unchanged inserted record discards it, so the count stays at 3.
        query.next();
        QCOMPARE(query.recordCount(), 3);
        query.append();
        query.setValue("Fremdwort", "neu");
        query.setValue("Lektion", "001A1");
        // Leaving a typed record posts it. It is stored with the next key, 4, so it comes last in
        // key order.
        query.first();
        QCOMPARE(query.recordCount(), 4);
        QCOMPARE(words(), (QVariantList{"w1", "w2", "w3", "neu"}));

        // Typing into a browsed row starts Edit on its own. valueAt already shows the buffered
        // value before post.
        query.setValue("Fremdwort", "erstes");
        QCOMPARE(query.state(), Query::State::Edit);
        QVERIFY(query.isModified());
        QCOMPARE(query.valueAt(0, query.fieldIndex("Fremdwort")), QVariant("erstes"));
        query.cancel();
        QCOMPARE(query.asString("Fremdwort"), QStringLiteral("w1"));
        query.edit();
        query.setValue("Fremdwort", "erstes");
        query.post();
        QCOMPARE(query.state(), Query::State::Browse);

        query.setRecNo(1);
        // After a delete the cursor keeps its row number, which now shows the next word, w3.
        // Deleting the last row moves the cursor back to the new last row.
        query.deleteRecord();
        QCOMPARE(query.recNo(), 1);
        QCOMPARE(query.asString("Fremdwort"), QStringLiteral("w3"));
        query.last();
        query.deleteRecord();
        QCOMPARE(query.recNo(), 1);
        QCOMPARE(words(), (QVariantList{"erstes", "w3"}));
        // Counted with >= because inserts, cancels, posts and deletes all signal, and some of them
        // may signal more than once.
        QVERIFY(rows.count() >= 6);
    }

    void newRecordsJoinTheResultInKeyOrder() {
        fill(2);
        Query query;
        openLesson(query);
        // The main window's way to empty a lesson of one word: a blank word
        // is inserted, posted by the move back, and the old one deleted.
        query.setSql({select(path_, "WHERE ID = 1")});
        query.open();
        query.insert();
        query.setValue("Lektion", "001A1");
        query.setValue("Wortart", 14);
        query.prior();
        QCOMPARE(query.currentId(), 1);
        query.deleteRecord();
        QCOMPARE(query.recordCount(), 1);
        QCOMPARE(query.currentId(), 3);
        QCOMPARE(query.asInteger("Wortart"), 14);

        // Typing into an empty result starts a new record.
        query.setSql({select(path_, "WHERE Lektion = \"999Z9\"")});
        query.open();
        // Setting a value on an empty result opens a new record in Insert state.
        query.setValue("Lektion", "999Z9");
        QCOMPARE(query.state(), Query::State::Insert);
        query.post();
        QCOMPARE(query.recordCount(), 1);

        // Descending key order puts the new record first.
        query.setSql({select(path_, "ORDER BY ID DESC")});
        query.open();
        // With descending order, the new key is the largest, so the posted word moves to row 0
        // even though the cursor was on the last row.
        query.last();
        query.insertRecord(word("001A1", "oben"));
        QCOMPARE(query.recNo(), 0);
        QCOMPARE(query.asString("Fremdwort"), QStringLiteral("oben"));
    }

    void postFindsTheRowByKeyAndOldValues() {
        fill(2);
        // post finds its row by key and by the old values of the fields it changes. A change
        // elsewhere to any other field does not conflict.
        Query mine;
        openLesson(mine);
        mine.setValue("Fremdwort", "meins");
        // Another statement changes a field this edit does not touch: no conflict.
        exec(QStringLiteral("UPDATE \"%1\" SET Extra = \"Notiz\" WHERE ID = 1").arg(path_));
        mine.post();
        QCOMPARE(column(select(path_, "WHERE ID = 1"), "Extra"), QVariantList{"Notiz"});

        mine.setValue("Fremdwort", "wieder meins");
        // The row's Fremdwort now differs from the value this edit started from, so post refuses.
        // The typed value stays in the buffer and the query stays in Edit.
        exec(QStringLiteral("UPDATE \"%1\" SET Fremdwort = \"fremd\" WHERE ID = 1").arg(path_));
        QCOMPARE(errorOf([&] { mine.post(); }),
                 QStringLiteral("Datensatz wurde von einem anderen Benutzer geändert."));
        QCOMPARE(mine.state(), Query::State::Edit);
        QCOMPARE(mine.asString("Fremdwort"), QStringLiteral("wieder meins"));
        // Moving away would post, so the move fails too and the cursor stays on row 0.
        QVERIFY(!errorOf([&] { mine.next(); }).isEmpty());
        QCOMPARE(mine.recNo(), 0);
        mine.cancel();
        // cancel drops the typed value and shows the row as it is now stored.
        QCOMPARE(mine.asString("Fremdwort"), QStringLiteral("fremd"));

        mine.next();
        mine.setValue("Fremdwort", "zu spät");
        exec(QStringLiteral("DELETE FROM \"%1\" WHERE ID = 2").arg(path_));
        // A row deleted by another statement gives its own error, one that mentions "gelöscht".
        QVERIFY(errorOf([&] { mine.post(); }).contains("gelöscht"));
    }

    void liveResultKeepsTheKeysItSelected() {
        fill(3);
        Query walker;
        openLesson(walker);
        int steps = 0;
        // The steps < 10 guard ends the loop if the inserted copies were to join the result. They
        // do not, so the loop visits exactly the 3 keys selected at open.
        for (walker.first(); !walker.eof() && steps < 10; walker.next(), ++steps)
            exec(QStringLiteral("INSERT INTO \"%1\" (Lektion, Fremdwort) VALUES (\"001A1\", %2)")
                     .arg(path_, engine::quoteLiteral("copy of " + walker.asString("Fremdwort"))));
        QCOMPARE(steps, 3);
        QCOMPARE(walker.recordCount(), 3);

        // The copy loop of the search: note the key, insert, locate, go on.
        const int count = walker.recordCount();
        walker.first();
        for (int i = 0; i < count; ++i) {
            const qint64 id = walker.currentId();
            QVariantList values = word("002A1", walker.asString("Fremdwort"));
            // The query's own insertRecord does join the result and moves the cursor onto the new
            // word. locate returns to the source row before next, and count was fixed before the
            // loop, so each of the 3 originals is copied once.
            walker.insertRecord(values);
            QVERIFY(walker.locate(id));
            walker.next();
        }
        QCOMPARE(walker.recordCount(), 6);
        QCOMPARE(column(select(path_, "WHERE Lektion = \"002A1\""), "Fremdwort"),
                 (QVariantList{"w1", "w2", "w3"}));
    }

    void rowsChangedElsewhereReadFresh() {
        fill(3);
        Query query;
        openLesson(query);
        QCOMPARE(query.asString("Fremdwort"), QStringLiteral("w1"));
        QSignalSpy refreshed(&query, &Query::refreshed);
        exec(QStringLiteral("UPDATE \"%1\" SET Fremdwort = \"neu\" WHERE ID = 1").arg(path_));
        // Reading a row that another statement changed returns the stored value, not the one read
        // at open.
        QCOMPARE(query.asString("Fremdwort"), QStringLiteral("neu"));
        exec(QStringLiteral("DELETE FROM \"%1\" WHERE ID = 2").arg(path_));
        // A row deleted elsewhere keeps its place in the count but reads as null: empty text and 0
        // through the typed readers.
        QCOMPARE(query.recordCount(), 3);
        QCOMPARE(query.valueAt(1, query.fieldIndex("Fremdwort")), QVariant());
        query.next();
        QCOMPARE(query.asString("Fremdwort"), QString());
        QCOMPARE(query.asInteger("Wortart"), 0);
        // refreshed is emitted later, after control returns to the event loop, so the test waits
        // for it.
        QVERIFY(refreshed.wait(1000));
    }

    void largeResultIsFetchedLazily() {
        Query query;
        query.setSql({select(path_)});
        query.open();
        {
            engine::Transaction transaction(path_);
            // The lessons are i % 200 padded to three digits. Lesson 007A1 gets i = 7, 207, ...,
            // 19807, which is 100 words, the last being wort19807.
            for (int i = 0; i < 20000; ++i)
                query.insertRecord(word(QStringLiteral("%1A1").arg(i % 200, 3, 10, QChar('0')),
                                        QStringLiteral("wort%1").arg(i)));
            transaction.commit();
        }
        QCOMPARE(query.recordCount(), 20000);
        // valueAt reaches row 12345 without moving the cursor there first.
        QCOMPARE(query.valueAt(12345, query.fieldIndex("Fremdwort")), QVariant("wort12345"));
        openLesson(query, "007A1");
        QCOMPARE(query.recordCount(), 100);
        query.last();
        QCOMPARE(query.asString("Fremdwort"), QStringLiteral("wort19807"));
        int visited = 0;
        for (query.first(); !query.eof(); query.next())
            visited += query.asString("Lektion") == "007A1";
        QCOMPARE(visited, 100);
    }

    void releaseTableStoresEditsAndClosesQueries() {
        fill(2);
        Query editing;
        Query browsing;
        openLesson(editing);
        openLesson(browsing);
        QSignalSpy closed(&browsing, &Query::closed);
        editing.setValue("Fremdwort", "getippt");
        // Releasing posts the pending edit of one query and closes both queries. The spy on the
        // browsing query counts one closed signal.
        engine::releaseTable(path_);
        QVERIFY(!editing.isActive() && !browsing.isActive());
        QCOMPARE(closed.count(), 1);
        QCOMPARE(words(), (QVariantList{"getippt", "w2"}));
        // A second release with nothing open is harmless.
        engine::releaseTable(path_);
        QVERIFY(QFile::remove(path_));
        // Reopening after the file is gone fails with the "not found" message.
        QVERIFY(errorOf([&] { browsing.open(); }).startsWith("Tabelle nicht gefunden"));
        testtable::create(path_);
        QCOMPARE(words(), QVariantList{});
    }

    void fileReplacedBehindTheEnginesBack() {
        fill(1);
        const QString other = dir_.filePath("other.ol");
        testtable::create(other);
        exec(QStringLiteral("INSERT INTO \"%1\" (Fremdwort) VALUES (\"anderes\")").arg(other));
        engine::releaseTable(other);
        Query query;
        // An empty lesson selects the word from fill(), whose Lektion is "001A1"? No: it selects
        // rows with an empty Lektion; the query only needs to be open while the file is swapped.
        openLesson(query, "");
        QVERIFY(QFile::remove(path_));
        QVERIFY(QFile::copy(other, path_));
        // After the copy, a fresh read sees the other file's word, and the query that was open on
        // the old file is found inactive.
        QCOMPARE(words(), QVariantList{"anderes"});
        QVERIFY(!query.isActive());
    }

    // Another copy of the program sorted the table: it wrote a new file, with
    // new keys, and renamed it over this one while this query stayed open on
    // the old file. `change` runs on the new file before it takes the place.
    void replaceAsAnotherProgram(const QString& change = QString()) {
        // Works on a copy, then renames it over the table, so the table path switches to the new
        // file in one step while the old file stays open underneath.
        const QString fresh = dir_.filePath("fresh.tmp");
        QFile::remove(fresh);
        QVERIFY(QFile::copy(path_, fresh));
        sqlite3* other = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(fresh).constData(), &other), SQLITE_OK);
        // Renumbers every key to 100 - ID: keys 1, 2 and 3 become 99, 98 and 97, so key order
        // reverses the words.
        QCOMPARE(
            sqlite3_exec(other, "UPDATE VokabelTable SET ID = 100 - ID", nullptr, nullptr, nullptr),
            SQLITE_OK);
        // Runs after the renumbering, so the change must name the new keys; for example, ID = 99
        // is the old ID 1.
        if (!change.isEmpty())
            QCOMPARE(sqlite3_exec(other, change.toUtf8().constData(), nullptr, nullptr, nullptr),
                     SQLITE_OK);
        sqlite3_close(other);
        QCOMPARE(
            ::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(path_).constData()),
            0);
    }

    void editAfterTheTableWasReplaced() {
        fill(3);
        Query query;
        openLesson(query);
        query.next();
        replaceAsAnotherProgram();
        // The edit reaches the same word in the new file.
        query.setValue("Fremdwort", "getippt");
        query.post();
        QCOMPARE(words(), (QVariantList{"w3", "getippt", "w1"}));
        QCOMPARE(query.asString("Fremdwort"), QStringLiteral("getippt"));
        QCOMPARE(query.currentId(), 98);
        QCOMPARE(query.recordCount(), 3);

        // So does a new word, and a deletion.
        replaceAsAnotherProgram();
        query.append();
        query.setValue("Fremdwort", "neu");
        query.setValue("Lektion", "001A1");
        query.post();
        QCOMPARE(words().size(), 4);
        QVERIFY(words().contains("neu"));
        replaceAsAnotherProgram();
        query.first();
        const QString first = query.asString("Fremdwort");
        query.deleteRecord();
        QVERIFY(!words().contains(first));
        QCOMPARE(words().size(), 3);
    }

    void replacedTableWithoutTheEditedWord() {
        fill(2);
        Query query;
        openLesson(query);
        // After the replace, the word under the cursor (new key 99) no longer has the value this
        // edit started from, so post cannot find it.
        replaceAsAnotherProgram("UPDATE VokabelTable SET Fremdwort = 'anders' WHERE ID = 99");
        query.setValue("Fremdwort", "getippt");
        const QString error = errorOf([&] { query.post(); });
        QVERIFY2(error.contains("wurde von einem anderen Programm geändert"), qPrintable(error));
        QVERIFY(!error.contains("schreibgeschützt"));
        // Nothing typed is lost: it waits as a new word of the new file.
        QVERIFY(query.isActive());
        QCOMPARE(query.asString("Fremdwort"), QStringLiteral("getippt"));
        // The second post stores the typed text as a new word. It gets a key above 99, so it comes
        // last.
        query.post();
        QCOMPARE(words(), (QVariantList{"w2", "anders", "getippt"}));

        // A table that is gone keeps the edit where it is.
        query.first();
        query.setValue("Fremdwort", "bleibt");
        QVERIFY(QFile::remove(path_));
        const QString gone = errorOf([&] { query.post(); });
        // With the file removed, post fails with "gelöscht oder verschoben" and the typed value
        // stays. The table is created again at the end, so cleanup has a file to release.
        QVERIFY2(gone.contains("gelöscht oder verschoben"), qPrintable(gone));
        QCOMPARE(query.asString("Fremdwort"), QStringLiteral("bleibt"));
        query.cancel();
        query.close();
        testtable::create(path_);
    }

    void transactionsAreAllOrNothing() {
        fill(3);
        {
            engine::Transaction transaction(path_);
            // Nothing is committed in this block. When the Transaction is destroyed, the DELETE
            // and the query's post are both undone.
            exec(QStringLiteral("DELETE FROM \"%1\" WHERE ID = 1").arg(path_));
            Query query;
            openLesson(query);
            query.setValue("Fremdwort", "geändert");
            query.post();
            QCOMPARE(words(), (QVariantList{"geändert", "w3"}));
        }
        QCOMPARE(words(), (QVariantList{"w1", "w2", "w3"}));

        {
            engine::Transaction outer(path_);
            exec(QStringLiteral("DELETE FROM \"%1\" WHERE ID = 1").arg(path_));
            {
                // The inner Transaction ends without commit, yet its DELETE survives: the outer
                // commit decides for both.
                engine::Transaction inner(path_);
                exec(QStringLiteral("DELETE FROM \"%1\" WHERE ID = 2").arg(path_));
            }
            outer.commit();
        }
        QCOMPARE(words(), (QVariantList{"w2", "w3"}));

        // A failing statement inside a batch: the caller's error, the file unchanged.
        try {
            engine::Transaction transaction(path_);
            exec(QStringLiteral("UPDATE \"%1\" SET Fremdwort = \"x\"").arg(path_));
            // The second UPDATE fails, and its exception passes through the Transaction. The
            // Transaction's destructor then undoes the first UPDATE, so the words stay w2 and w3.
            exec(QStringLiteral("UPDATE \"%1\" SET Wortart = \"keine Zahl\"").arg(path_));
            transaction.commit();
            QFAIL("no error");
        } catch (const EngineError&) {
        }
        QCOMPARE(words(), (QVariantList{"w2", "w3"}));
    }

    void readOnlyResult() {
        fill(1);
        Query query;
        // Must be set before open: the result is then read-only, and every attempt to change it
        // throws.
        query.setRequestLive(false);
        openLesson(query);
        QVERIFY(query.isActive() && !query.canModify());
        QCOMPARE(errorOf([&] { query.edit(); }),
                 QStringLiteral("Die Datenmenge kann nicht bearbeitet werden."));
        QVERIFY(!errorOf([&] { query.setValue("Fremdwort", "x"); }).isEmpty());
        QVERIFY(!errorOf([&] { query.insert(); }).isEmpty());
        QCOMPARE(query.recordCount(), 1);
    }

    void closingNeverLosesATypedWord() {
        fill(1);
        Query query;
        openLesson(query);
        query.setValue("Fremdwort", "getippt");
        // close posts a pending edit before it closes.
        query.close();
        QCOMPARE(words(), QVariantList{"getippt"});

        openLesson(query);
        query.setValue("Fremdwort", "nochmal");
        exec(QStringLiteral("UPDATE \"%1\" SET Fremdwort = \"anders\"").arg(path_));
        // When that post conflicts, close throws and leaves the query open, with the typed value
        // still in its buffer.
        QVERIFY(!errorOf([&] { query.close(); }).isEmpty());
        QVERIFY(query.isActive());
        QCOMPARE(query.asString("Fremdwort"), QStringLiteral("nochmal"));
        query.cancel();

        // Changing the statement closes the query, storing the edit.
        query.setValue("Fremdwort", "zuletzt");
        // Clearing the statement closes the query, which posts the edit first.
        query.clearSql();
        QVERIFY(!query.isActive());
        QCOMPARE(words(), QVariantList{"zuletzt"});
    }

    // A table file holds the program's table, its key counter and its lesson
    // index. One whose schema carries more (a trigger or view that acts on
    // the words, an index on an expression, another table) is refused whole:
    // nothing of it runs and the file stays as it is. Without it, the table
    // opens with its words.
    void tableCarryingSqlOfItsOwnIsRefused() {
        fill(3);
        // Releases the table so that the engine holds no handle while the schema is changed
        // directly below.
        engine::releaseTable(path_);
        // Each entry holds the SQL that adds an extra schema object, the SQL that removes it, and
        // the phrase the refusal must contain.
        const struct {
            const char* add;
            const char* drop;
            const char* found;
        } carried[] = {
            {"CREATE TRIGGER t AFTER UPDATE ON VokabelTable BEGIN DELETE FROM VokabelTable; END",
             "DROP TRIGGER t", "einen Trigger"},
            {"CREATE VIEW v AS SELECT * FROM VokabelTable", "DROP VIEW v", "eine Sicht"},
            {"CREATE INDEX x ON VokabelTable (abs(Wortart))", "DROP INDEX x",
             "einen weiteren Index"},
            {"CREATE TABLE Notizen (Text)", "DROP TABLE Notizen", "eine weitere Tabelle"},
        };
        // Opens the file through SQLite directly, bypassing the engine's schema check.
        const auto rawExec = [&](const char* sql) {
            sqlite3* db = nullptr;
            QCOMPARE(sqlite3_open(QFile::encodeName(path_).constData(), &db), SQLITE_OK);
            QCOMPARE(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
        };
        const auto bytes = [&] {
            QFile file(path_);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        for (const auto& c : carried) {
            rawExec(c.add);
            const QByteArray before = bytes();
            // The refusal is raised before any statement runs. The file's bytes are compared
            // before and after, so even the trigger's DELETE has not run.
            QCOMPARE(errorOf([&] {
                         exec(QStringLiteral("UPDATE \"%1\" SET Fremdwort = \"x\" WHERE ID = 1")
                                  .arg(path_));
                     }),
                     QStringLiteral("Die Tabelle \"%1\" ist keine Vokabeltabelle dieses "
                                    "Programms (sie enthält %2) und wird nicht geöffnet.")
                         .arg(path_, c.found));
            QCOMPARE(bytes(), before);
            rawExec(c.drop);
        }
        QCOMPARE(words(), (QVariantList{"w1", "w2", "w3"}));
        QCOMPARE(
            exec(QStringLiteral("UPDATE \"%1\" SET Fremdwort = \"x\" WHERE ID = 1").arg(path_)), 1);
        QCOMPARE(words(), (QVariantList{"x", "w2", "w3"}));
    }

    void openAndExecuteKeepToTheirStatements() {
        Query query;
        query.setSql({QStringLiteral("DELETE FROM \"%1\" WHERE ID = 1").arg(path_)});
        // open accepts only a SELECT, so the DELETE is refused and the query stays closed.
        QVERIFY(!errorOf([&] { query.open(); }).isEmpty());
        QVERIFY(!query.isActive());
        query.setSql({select(path_)});
        // execSql runs the SELECT without opening a result, reports 0 changed rows and leaves the
        // query inactive.
        QCOMPARE(query.execSql(), 0);
        QVERIFY(!query.isActive());
        query.open();
        query.open(); // already open: nothing happens
        QVERIFY(query.isActive());
        QVERIFY(QFileInfo(query.tablePath()).isAbsolute());
    }
};

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(QueryTest)
#include "tst_query.moc"
