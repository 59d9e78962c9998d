// Renaming a database and moving it to another language with real files, the
// refusals that protect other databases, and the database settings dialog on
// an open database in the main window.
#include "database/charsets.h"
#include "database/currentdatabase.h"
#include "database/databasefiles.h"
#include "database/databaseoptions.h"
#include "database/generaloptions.h"
#include "database/lessons.h"
#include "database/newdatabasedialog.h"
#include "database/recentdatabases.h"
#include "database/vocabularytable.h"
#include "engine/query.h"
#include "mainwindow/mainwindow.h"
#include "platform/folders.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/paths.h"
#include "settings/databasesettings.h"
#include "settings/databasesettingsdialog.h"
#include "support/mainwindowstart.h"
#include "support/testfiles.h"
#include "support/typing.h"
#include "support/wordtable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <memory>

namespace {

// Collects the Fremdwort field of every row in the order the query returns them, then releases the
// table, as makeCaesar does right after writing it, before the tests rename or move its files.
QStringList wordsOf(const QString& table) {
    engine::Query q;
    q.addSql("SELECT * FROM " + engine::quoteLiteral(table));
    q.open();
    QStringList words;
    for (q.first(); !q.eof(); q.next())
        words << q.asString("Fremdwort");
    engine::releaseTable(table);
    return words;
}

// Lists every file under root, subfolders included, as paths relative to root such as
// "Latein/Caesar.ol". The list is sorted so that comparing it before and after a rename does not
// depend on the order the directory iterator walks in.
QStringList filesBelow(const QString& root) {
    QStringList files;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    files.sort();
    return files;
}

// Saves a picture of the widget only when ORVILEX_SHOTS names a folder; otherwise it does nothing.
// A failed save is recorded by QVERIFY, which returns from this helper only, so the calling test
// goes on.
void saveShot(QWidget& w, const char* name) {
    const QString folder = qEnvironmentVariable("ORVILEX_SHOTS");
    if (!folder.isEmpty()) QVERIFY(w.grab().save(folder + "/" + name + ".png"));
}

} // namespace

// Each test starts from a fresh temporary folder holding the Caesar database, set up as current by
// makeCaesar. Every message box is recorded and answered with Ok, so a test can count the boxes a
// rename raised.
class TestDatabaseSettings : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    // Every message box request since init. Successful runs expect none, and each refused rename
    // expects exactly one, captioned "Fehler".
    QList<platform::MessageBoxRequest> boxes;

    QString path(const QString& relative) const { return dir->filePath(relative); }

    // Latein/Caesar.ol with a word, its lesson list, an options record with
    // the East European character set used in the translations too, an index
    // companion and two quiz files; open as the current database.
    void makeCaesar() {
        // The database goes into a language folder, and its quiz files go into data under the
        // database name followed by the language, so both a rename and a language move must carry
        // all of these along.
        const QString table = path("Latein/Caesar.ol");
        platform::ensureFolder(path("Latein"));
        WriteWordTable(table, {{"amare", "lieben"}});
        engine::releaseTable(table);
        LessonList({"001A1Verben"}).save(path("Latein/Caesar.lst"));
        TDatabaseOptionsRec options = TDatabaseOptionsRec::forNewDatabase("Latein");
        // Stored in the record as the text "#18#" at offset 32, which
        // languageMoveRecordsTheLanguageAndKeepsTheCharset checks after the move.
        options.CharsetPosition = 18;
        options.CharsetInTranslation = true;
        QVERIFY(options.save(path("Latein/Caesar.opt")));
        writeFile(path("Latein/Caesar.px"), "index");
        writeFile(path("data/CaesarLateinaw.dat"), "selection");
        writeFile(path("data/CaesarLatein.lab"), "interrupted");

        // The current database is set through the globals directly rather than opened, so the
        // rename code sees Caesar as open without a window holding its table.
        const TablePathParts parts = SplitTablePath(table);
        CurrentTablePath = table;
        CurrentDatabaseName = parts.name;
        CurrentDatabaseFolder = parts.folder;
        CurrentDatabaseBase = parts.base;
        CurrentExtension = parts.extension;
        CurrentLessonCode = "001A1";
        // Loads the .opt just written into DatabaseOptions. The dialog shows it from there, and
        // when the file has been deleted the rename writes a new one from it.
        ReadDatabaseOptions(CurrentDatabaseBase);
    }

    // A refused or failed rename must leave the file set, the current database globals, the
    // language and the table's words exactly as they were.
    void expectUntouched(const QStringList& before) {
        QCOMPARE(filesBelow(dir->path()), before);
        QCOMPARE(CurrentTablePath, path("Latein/Caesar.ol"));
        QCOMPARE(CurrentDatabaseName, QStringLiteral("Caesar"));
        QCOMPARE(CurrentLanguage, QStringLiteral("Latein"));
        QCOMPARE(wordsOf(CurrentTablePath), QStringList{"amare"});
    }

  private slots:
    // Installed once for the whole run; init clears the recorded boxes before each test instead.
    void initTestCase() {
        platform::setMessageBoxHandler([this](const platform::MessageBoxRequest& r) {
            boxes << r;
            return platform::Answer::Ok;
        });
    }
    void cleanupTestCase() {
        platform::setMessageBoxHandler({});
        platform::setModalHandler({});
    }

    // WorkDir and the data folder point into the fresh folder. GeneralOptions is reset so a recent
    // list left by one test does not carry into the next.
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        WorkDir = dir->path();
        platform::ensureFolder(path("data"));
        GeneralOptions = TGeneralOptionsRec();
        boxes.clear();
        makeCaesar();
    }
    // Releases the open table so the temporary folder can go. The window tests call this first
    // themselves, so the window's own opening of Caesar starts free of the hold from init.
    void cleanup() {
        engine::releaseTable(CurrentTablePath);
        CurrentTablePath.clear();
    }

    // Entries are added Cicero, Caesar, Nepos, so the newest, Nepos, is at the front. After the
    // rename, Gallia must sit at the front with Caesar's entry gone, giving Gallia, Nepos, Cicero
    // with the count still 3.
    void renameTakesEveryFileAndTheRecentEntry() {
        AddRecentDatabase(path("Latein/Cicero.ol"), "Cicero", "Latein");
        AddRecentDatabase(CurrentTablePath, "Caesar", "Latein");
        AddRecentDatabase(path("Latein/Nepos.ol"), "Nepos", "Latein");
        const QByteArray options = readFile(path("Latein/Caesar.opt"));

        // The surrounding spaces are trimmed to "Gallia", and an empty language keeps Latein.
        QCOMPARE(RenameDatabaseFiles("  Gallia ", ""), RelocationOutcome::Done);
        QVERIFY(boxes.isEmpty());
        // data/gruopt.dat is the only file here that does not belong to the database, and
        // makeCaesar does not write it. Every other file of Caesar, including both quiz files,
        // appears under the new name.
        QCOMPARE(filesBelow(dir->path()),
                 (QStringList{"Latein/Gallia.lst", "Latein/Gallia.ol", "Latein/Gallia.opt",
                              "Latein/Gallia.px", "data/GalliaLatein.lab",
                              "data/GalliaLateinaw.dat", "data/gruopt.dat"}));
        // Only the name changed, so the options record moves byte for byte.
        QCOMPARE(readFile(path("Latein/Gallia.opt")), options);
        QCOMPARE(readFile(path("data/GalliaLatein.lab")), QByteArray("interrupted"));
        QCOMPARE(wordsOf(path("Latein/Gallia.ol")), QStringList{"amare"});

        QCOMPARE(CurrentTablePath, path("Latein/Gallia.ol"));
        QCOMPARE(CurrentDatabaseBase, path("Latein/Gallia"));
        QCOMPARE(CurrentDatabaseName, QStringLiteral("Gallia"));
        QCOMPARE(CurrentLanguage, QStringLiteral("Latein"));

        // The renamed database is at the front in place of its old entry, in
        // memory and in the file.
        TGeneralOptionsRec stored;
        QVERIFY(stored.load(GeneralOptionsFile()));
        // The same three checks run against the list in memory and against the list read back from
        // the file.
        for (const TGeneralOptionsRec* list : {&GeneralOptions, &stored}) {
            QCOMPARE(list->RecentCount, 3);
            QCOMPARE(list->Recent[0].Path, path("Latein/Gallia.ol"));
            QCOMPARE(list->Recent[0].DisplayText, QStringLiteral("Gallia [Latein]"));
            QCOMPARE(list->Recent[1].Path, path("Latein/Nepos.ol"));
            QCOMPARE(list->Recent[2].Path, path("Latein/Cicero.ol"));
        }
    }

    void languageMoveRecordsTheLanguageAndKeepsTheCharset() {
        // An empty name keeps "Caesar" and only the folder and the language change.
        QCOMPARE(RenameDatabaseFiles("", "Griechisch"), RelocationOutcome::Done);
        QVERIFY(boxes.isEmpty());
        QCOMPARE(
            filesBelow(dir->path()),
            (QStringList{"Griechisch/Caesar.lst", "Griechisch/Caesar.ol", "Griechisch/Caesar.opt",
                         "Griechisch/Caesar.px", "data/CaesarGriechisch.lab",
                         "data/CaesarGriechischaw.dat", "data/gruopt.dat"}));
        QCOMPARE(CurrentDatabaseFolder, path("Griechisch") + "/");
        QCOMPARE(CurrentLanguage, QStringLiteral("Griechisch"));
        QCOMPARE(DatabaseOptions.Language, QStringLiteral("Griechisch"));

        // The record holds the language as a length byte followed by its characters. The checks
        // below confirm the new language is written in and the charset text at offset 32 is kept.
        const QByteArray image = readFile(path("Griechisch/Caesar.opt"));
        QCOMPARE(image.size(), TDatabaseOptionsRec::RecordSize);
        QCOMPARE(image.mid(1, static_cast<unsigned char>(image[0])), QByteArray("Griechisch"));
        QCOMPARE(image.mid(32, 4), QByteArray("#18#"));
        QCOMPARE(qFromLittleEndian<qint32>(image.constData() + 168), 1011);
        QCOMPARE(wordsOf(CurrentTablePath), QStringList{"amare"});
    }

    // With the .opt deleted, the record written in the new folder comes from DatabaseOptions as
    // read in makeCaesar. That is why the charset position 18 still arrives alongside the new
    // language.
    void aMissingOptionsFileIsWrittenInTheNewFolder() {
        QFile::remove(path("Latein/Caesar.opt"));
        QCOMPARE(RenameDatabaseFiles("Gallia", "Französisch"), RelocationOutcome::Done);
        TDatabaseOptionsRec stored;
        QVERIFY(stored.load(path("Französisch/Gallia.opt")));
        QCOMPARE(stored.Language, QStringLiteral("Französisch"));
        QCOMPARE(stored.CharsetPosition, 18);
    }

    // A database in the program's own vocabulary folder moves to the sibling folder named after
    // the new language.
    void languageFolderStaysBesideTheDatabase() {
        QCOMPARE(LanguageFolderFor(path("Latein/Caesar.ol"), "Griechisch"),
                 path("Griechisch") + "/");
        // A database of the custom vocabulary folder stays there, where the
        // open dialog lists it.
        QTemporaryDir custom;
        platform::ensureFolder(custom.filePath("Latein"));
        // Turning on the custom vocabulary folder must not pull a database that lies in the
        // program's folder over into the custom one; the next check confirms this.
        GeneralOptions.rbVVCustom = true;
        CustomVocabularyDir = custom.path();
        QCOMPARE(LanguageFolderFor(custom.filePath("Latein/Nepos.ol"), "Griechisch"),
                 custom.filePath("Griechisch") + "/");
        QCOMPARE(LanguageFolderFor(path("Latein/Caesar.ol"), "Griechisch"),
                 path("Griechisch") + "/");
        // One from anywhere else goes to the vocabulary folder.
        QTemporaryDir elsewhere;
        platform::ensureFolder(elsewhere.filePath("a/b"));
        // The database lies in neither vocabulary folder, so its new language folder is taken from
        // the custom vocabulary folder, which is the active one.
        QCOMPARE(LanguageFolderFor(elsewhere.filePath("a/b/Nepos.ol"), "Griechisch"),
                 custom.filePath("Griechisch") + "/");
        // GeneralOptions is reset by init, but CustomVocabularyDir is not, so it is cleared here
        // by hand.
        CustomVocabularyDir.clear();
    }

    // A blank language, or a name and language equal to the current ones, is reported as Unchanged
    // without any box and without touching a file.
    void unchangedOrBlankChangesNothing() {
        const QStringList before = filesBelow(dir->path());
        QCOMPARE(RenameDatabaseFiles("", " "), RelocationOutcome::Unchanged);
        QCOMPARE(RenameDatabaseFiles("Caesar", "Latein"), RelocationOutcome::Unchanged);
        QVERIFY(boxes.isEmpty());
        expectUntouched(before);
    }

    // Every row here must be refused. The first five collide with a file of the new name, in the
    // target language folder or among the quiz files; the rest carry a name or language that is
    // malformed, 31 characters long, outside the 8-bit records, or that leaves the vocabulary
    // folder or names a program folder.
    void refusals_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("blocker"); // a file that is in the way
        QTest::newRow("table of that name") << "Gallia"
                                            << ""
                                            << "Latein/Gallia.ol";
        QTest::newRow("table with the other extension") << "Gallia"
                                                        << ""
                                                        << "Latein/Gallia.db";
        QTest::newRow("stray lesson list") << "Gallia"
                                           << ""
                                           << "Latein/Gallia.lst";
        QTest::newRow("same name in the new language") << ""
                                                       << "Griechisch"
                                                       << "Griechisch/Caesar.ol";
        QTest::newRow("quiz file of the new name") << "Gallia"
                                                   << ""
                                                   << "data/GalliaLateinaw2.dat";
        QTest::newRow("name with a colon") << "Cae:sar"
                                           << ""
                                           << "";
        QTest::newRow("name with a dot") << "Caesar.alt"
                                         << ""
                                         << "";
        QTest::newRow("name too long") << QString(31, 'x') << ""
                                       << "";
        QTest::newRow("name the records cannot hold") << QString::fromUtf8("Καίσαρ") << ""
                                                      << "";
        QTest::newRow("language leading out of the folder") << ""
                                                            << "../Latein2"
                                                            << "";
        QTest::newRow("language with a slash") << ""
                                               << "Alt/Griechisch"
                                               << "";
        QTest::newRow("language of a program folder") << ""
                                                      << "Backup"
                                                      << "";
    }
    void refusals() {
        QFETCH(QString, name);
        QFETCH(QString, language);
        QFETCH(QString, blocker);
        // The blocker is given its own content, so the check below can show it was neither
        // overwritten nor moved.
        if (!blocker.isEmpty()) writeFile(path(blocker), "someone else's");
        AddRecentDatabase(CurrentTablePath, "Caesar", "Latein");
        const QStringList before = filesBelow(dir->path());

        QCOMPARE(RenameDatabaseFiles(name, language), RelocationOutcome::Refused);
        // A refusal is reported exactly once, as an error box, before anything is moved.
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].caption, QStringLiteral("Fehler"));
        expectUntouched(before);
        if (!blocker.isEmpty()) QCOMPARE(readFile(path(blocker)), QByteArray("someone else's"));
        QCOMPARE(GeneralOptions.Recent[0].Path, path("Latein/Caesar.ol"));
        // The Griechisch folder may exist only when a row's blocker created it; a refused move
        // must not create it.
        QVERIFY(!QFileInfo::exists(path("Griechisch")) || !blocker.isEmpty());
    }

    void aCaseOnlyRenameIsNoConflictWithItself() {
        // The new spelling differs only in case, so the database's own file must not count as a
        // conflict.
        QCOMPARE(RenameDatabaseFiles("caesar", ""), RelocationOutcome::Done);
        QVERIFY(boxes.isEmpty());
        QVERIFY(QFile::exists(path("Latein/caesar.ol")));
        QVERIFY(!QFile::exists(path("Latein/Caesar.ol")));
    }

    // "caesar" is another database on this file system: renaming "Caesar"
    // takes none of its files, not even one that "Caesar" lacks.
    void aDatabaseNamedInOtherCaseKeepsItsFiles() {
        // The copy makes "caesar" a second database, and its aw2 quiz file has no counterpart
        // among Caesar's files. The rename must match Caesar's files by exact case, so no
        // GalliaLateinaw2.dat may appear.
        QVERIFY(QFile::copy(path("Latein/Caesar.ol"), path("Latein/caesar.ol")));
        writeFile(path("data/caesarLateinaw2.dat"), "other");
        QCOMPARE(RenameDatabaseFiles("Gallia", ""), RelocationOutcome::Done);
        QCOMPARE(readFile(path("data/caesarLateinaw2.dat")), QByteArray("other"));
        QVERIFY(QFile::exists(path("Latein/caesar.ol")));
        QVERIFY(!QFile::exists(path("data/GalliaLateinaw2.dat")));
        QVERIFY(QFile::exists(path("data/GalliaLateinaw.dat")));
    }

    void aFailedMovePutsTheMovedFilesBack() {
        const QStringList before = filesBelow(dir->path());
        QList<DatabaseFileMove> moves = PlanDatabaseRelocation(
            {CurrentTablePath, "Latein", "Gallia", "Latein", path("Latein")});
        // Six moves, one for each file of Caesar: .ol, .lst, .opt and .px, plus the two quiz files
        // in data.
        QCOMPARE(moves.size(), 6);
        // A source that vanished after the plan was made.
        moves.insert(3, {path("Latein/Vanished.lst"), path("Latein/Gallia.xyz")});
        const QString message = MoveDatabaseFiles(moves);
        QVERIFY(message.contains("Vanished.lst"));
        QVERIFY(message.contains("Die Datenbank bleibt unverändert."));
        expectUntouched(before);
    }

    void nameFieldLosesForbiddenCharacters() {
        // The caret stood after "Cae/". Dropping the '/' before it moves it back by one, from 4 to
        // 3.
        NameFieldCleanup typed = RemoveForbiddenNameCharacters("Cae/sar", 4);
        QCOMPARE(typed.text, QStringLiteral("Caesar"));
        QCOMPARE(typed.caret, 3);
        QCOMPARE(typed.removed, 1);
        // Both removed characters lie before the caret at the end, so it moves from 5 back to 3,
        // the end of "abc".
        NameFieldCleanup pasted = RemoveForbiddenNameCharacters("a|b*c", 5);
        QCOMPARE(pasted.text, QStringLiteral("abc"));
        QCOMPARE(pasted.caret, 3);
        QCOMPARE(pasted.removed, 2);
        QCOMPARE(NameFieldForbiddenMessage(),
                 QStringLiteral("Der Name der Datenbank darf keines des folgenden Zeichen "
                                "enthalten: /\\+*?\"<>|"));

        Tdbeform form;
        form.FormShow();
        form.Edit1->setFocus();
        form.Edit1->end(false);
        // Typing at the end of "Caesar", the '/' is dropped with one box while the 'x' is kept.
        QTest::keyClicks(form.Edit1, "/x");
        QCOMPARE(form.Edit1->text(), QStringLiteral("Caesarx"));
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, NameFieldForbiddenMessage());

        // A name the program gave earlier is shown as it is, never cut back.
        CurrentDatabaseName = "A+B";
        form.FormShow();
        QCOMPARE(form.Edit1->text(), QStringLiteral("A+B"));
        QCOMPARE(boxes.size(), 1);
        CurrentDatabaseName = "Caesar";
    }

    void dialogShowsAndReturnsTheFontChoice() {
        Tdbeform form;
        form.FormShow();
        QCOMPARE(form.Edit1->text(), QStringLiteral("Caesar"));
        QCOMPARE(form.Edit2->text(), QStringLiteral("Latein"));
        QCOMPARE(form.echarset->currentText(), QStringLiteral("EASTEUROPE_CHARSET"));
        // The charset lists and the translation size list hold 20 entries each.
        QCOMPARE(form.wcharset->count(), 20);
        QVERIFY(form.cbCharset->isChecked());
        QCOMPARE(form.sgFw->currentText(), QStringLiteral("18"));
        QCOMPARE(form.sgUe->count(), 20);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        saveShot(form, "dbeform");

        // The language and the fonts are stored in the 8-bit options record.
        QCOMPARE(fieldsRefusing({form.Edit2, form.cbFw, form.cbUe, form.cbTFw, form.cbTUe},
                                QStringLiteral("ā")),
                 5);
        form.echarset->setCurrentText("GREEK_CHARSET");
        form.sgUe->setEditText("abc"); // not a size: the old one stays
        form.sgTUe->setEditText("13");
        form.cbFw->setEditText("Greek");
        form.FettFw->setChecked(true);
        // fontChoice starts from DatabaseOptions, so a field with no valid entry, like the
        // translation size above, keeps its stored value.
        const TDatabaseOptionsRec choice = form.fontChoice(DatabaseOptions);
        QCOMPARE(choice.CharsetPosition, 10);
        QCOMPARE(choice.wordCharset(), 161);
        QCOMPARE(choice.TranslationFontSize, DatabaseOptions.TranslationFontSize);
        QCOMPARE(choice.TableTranslationFontSize, 13);
        QCOMPARE(choice.WordFont, QStringLiteral("Greek"));
        QVERIFY(choice.WordFontBold);
    }

    // The whole road: the database is open in the main window, the dialog
    // moves it to Greek with a new font; the window goes on with the moved
    // table and the font is stored in the moved options record.
    void dialogOnTheOpenDatabase() {
        // Releases Caesar, which init left open, before the main window opens it itself.
        cleanup();
        auto window = StartMainWindow(dir->path());
        window->OpenVocabularyDatabase(path("Latein/Caesar.ol"));
        QCOMPARE(CurrentTablePath, path("Latein/Caesar.ol"));
        boxes.clear();

        Tdbeform form;
        // Stands in for the dialog's modal loop: the handler fills in the new language, font and
        // charset, clicks BitBtn1, and returns the dialog's result as execute's result.
        platform::setModalHandler([](QDialog& d) {
            auto& f = static_cast<Tdbeform&>(d);
            f.Edit2->setText("Griechisch");
            f.cbFw->setEditText("Greek");
            f.echarset->setCurrentText("GREEK_CHARSET");
            f.BitBtn1->click();
            return f.result();
        });
        QCOMPARE(form.execute(), 1);
        platform::setModalHandler({});

        QCOMPARE(boxes.size(), 0);
        QCOMPARE(CurrentTablePath, path("Griechisch/Caesar.ol"));
        QVERIFY(!QFile::exists(path("Latein/Caesar.ol")));
        QVERIFY(window->Query->isActive());
        QCOMPARE(window->Query->tablePath(), path("Griechisch/Caesar.ol"));
        QCOMPARE(window->Query->asString("Fremdwort"), QStringLiteral("amare"));
        // Only a new name gives the window its caption "Orvikon …".
        QCOMPARE(window->windowTitle(), QStringLiteral("Orvilex Vokabeltrainer - Caesar"));

        TDatabaseOptionsRec stored;
        QVERIFY(stored.load(path("Griechisch/Caesar.opt")));
        QCOMPARE(stored.Language, QStringLiteral("Griechisch"));
        QCOMPARE(stored.WordFont, QStringLiteral("Greek"));
        QCOMPARE(stored.CharsetPosition, 10);
        // Not touched in the dialog, CharsetInTranslation keeps the value makeCaesar stored.
        QVERIFY(stored.CharsetInTranslation);

        // "&Abbruch" keeps the fonts but still renames.
        platform::setModalHandler([](QDialog& d) {
            auto& f = static_cast<Tdbeform&>(d);
            f.Edit1->setText("Gallia");
            f.cbFw->setEditText("Arial");
            f.BitBtn2->click();
            return f.result();
        });
        // After BitBtn2 the font typed in the dialog is not stored, but the rename to Gallia still
        // happens, and the window's query follows the renamed table.
        QCOMPARE(form.execute(), Tdbeform::AbortResult);
        platform::setModalHandler({});
        QCOMPARE(CurrentTablePath, path("Griechisch/Gallia.ol"));
        QVERIFY(stored.load(path("Griechisch/Gallia.opt")));
        QCOMPARE(stored.WordFont, QStringLiteral("Greek"));
        QCOMPARE(window->Query->tablePath(), path("Griechisch/Gallia.ol"));
        QCOMPARE(window->windowTitle(), QStringLiteral("Orvikon Orvilex Vokabeltrainer - Gallia"));

        engine::releaseTable(CurrentTablePath);
        // Reset here, before the window leaves scope at the end of the test.
        Form1 = nullptr;
    }

    // A database just created stands in the recent list once the settings
    // that follow its creation are closed, however they are closed.
    void aNewDatabaseIsRecentAfterItsSettings() {
        cleanup();
        auto window = StartMainWindow(dir->path());
        // The settings form runs from afterNewDatabase once NeuClick has created the database.
        // RecentDatabasesChanged rebuilds the menu, so the menu text can be checked as well.
        DialogNeu = new TDialogNeu;
        Tdbeform form;
        window->hooks.afterNewDatabase = [&form] { form.execute(); };
        RecentDatabasesChanged = [&window] { window->RebuildRecentFilesMenu(); };
        // One handler serves both dialogs. The new-database dialog gets the name Neu and Latin and
        // is accepted; any other dialog is the settings form and is left through BitBtn2.
        platform::setModalHandler([](QDialog& d) {
            if (auto* neu = qobject_cast<TDialogNeu*>(&d)) {
                neu->EditName->setText("Neu");
                neu->RLatein->setChecked(true);
                return 1;
            }
            static_cast<Tdbeform&>(d).BitBtn2->click();
            return Tdbeform::AbortResult;
        });
        window->NeuClick();
        platform::setModalHandler({});
        delete DialogNeu;
        DialogNeu = nullptr;
        QCOMPARE(CurrentTablePath, path("Latein/Neu.ol"));
        // Even though the settings were aborted, the new database is at the front of the recent
        // list and heads the rebuilt menu.
        QCOMPARE(GeneralOptions.Recent[0].Path, path("Latein/Neu.ol"));
        QCOMPARE(window->mit1->text(), QStringLiteral("&1 Neu [Latein]"));
        // The hook captures the local window, so it is cleared before the window goes away at the
        // end of the test.
        RecentDatabasesChanged = nullptr;
        engine::releaseTable(CurrentTablePath);
        Form1 = nullptr;
    }
};

QTEST_MAIN(TestDatabaseSettings)
#include "tst_databasesettings.moc"
