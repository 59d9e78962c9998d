/*
 * Drives the special-options record and its window through QtTest, each test starting from a fresh
 * temporary work folder holding two language folders, Griechisch and Latein, with one database
 * file each. init resets the globals the code under test reads (WorkDir, SpecialOptions,
 * DatabaseOptions, CurrentLanguage, FormSOHooks), then builds a new TFormSO and routes every
 * message box into `boxes` with an Ok answer. Tests that open the window install a modal handler
 * that plays the user inside checkit and returns the dialog's result. cleanup destroys the window
 * before clearing both handlers. File contents are checked byte by byte through stringAt and
 * intAt.
 */
#include "database/currentdatabase.h"
#include "database/databasedisplay.h"
#include "database/databaseoptions.h"
#include "database/specialoptions.h"
#include "platform/folders.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/paths.h"
#include "platform/settingscharacters.h"
#include "settings/specialoptionswindow.h"
#include "support/testfiles.h"
#include "support/typing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <memory>

namespace {

// Creates an empty file at path, making its parent folders first, so a folder counts as holding a
// database file.
void touch(const QString& path) {
    platform::ensureFolder(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// The length-prefixed string at an offset, as bytes.
QByteArray stringAt(const QByteArray& image, int offset) {
    // The first byte gives the length, so at most 255 bytes follow; bytes 06 'L' 'a' 't' 'e' 'i'
    // 'n' give "Latein". mid stops at the image's end.
    return image.mid(offset + 1, static_cast<unsigned char>(image[offset]));
}

// Reads four bytes at offset as a little-endian signed integer; offset + 4 must lie within the
// image.
qint32 intAt(const QByteArray& image, int offset) {
    return qFromLittleEndian<qint32>(image.constData() + offset);
}

// Copies the form captions into a QStringList so QCOMPARE can set them against a list literal.
QStringList forms(const SpecialFormCaptions& captions) {
    return QStringList(captions.Forms.begin(), captions.Forms.end());
}

} // namespace

class TestSpecialOptions : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    // Texts of every message box raised during the current test, in the order they came.
    QStringList boxes;
    // Created in init after the globals are reset, and destroyed first in cleanup.
    std::unique_ptr<TFormSO> window;

    // Path of the record file inside the temporary work folder.
    QString soption() { return dir->filePath("data/soption.dat"); }

  private slots:
    // QtTest calls this before each test function, so no test sees another's files or globals.
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        // The tests read the language folders and the record under WorkDir, so it must point at
        // the new folder before anything is loaded.
        WorkDir = dir->path();
        platform::ensureFolder(dir->filePath("data"));
        touch(dir->filePath("Griechisch/Homer.ol"));
        touch(dir->filePath("Latein/Caesar.db"));
        platform::ensureFolder(dir->filePath("backup"));
        boxes.clear();
        // Each message box is answered Ok without being shown; its text is kept for the test to
        // check.
        platform::setMessageBoxHandler([this](const platform::MessageBoxRequest& request) {
            boxes << request.text;
            return platform::Answer::Ok;
        });
        SpecialOptions = TSpecialOptionsRec();
        DatabaseOptions = TDatabaseOptionsRec::forNewDatabase("Latein");
        CurrentLanguage = "Latein";
        FormSOHooks = {};
        window = std::make_unique<TFormSO>();
    }
    void cleanup() {
        // The window is destroyed first, then both handlers are cleared so the next test starts
        // without them.
        window.reset();
        platform::setMessageBoxHandler({});
        platform::setModalHandler({});
    }

    void languageFolders() {
        touch(dir->filePath("Englisch/Notizen.txt"));
        touch(dir->filePath("Spanisch/Sub/Tief.ol"));
        touch(dir->filePath("franzoesisch/Mots.OL"));
        // The expected list asserts that only folders holding a .ol or .db file directly count (a
        // .txt file, or one in a subfolder, does not), that the extension matches in any case, and
        // that names sort without regard to case.
        QCOMPARE(FindLanguageFolders(WorkDir),
                 QStringList({"franzoesisch", "Griechisch", "Latein"}));
    }

    // First run: the language folders get the first slots with their defaults;
    // a folder named in letters the record lacks gets none, since its name
    // would be stored with "?" and never found again.
    void recordCreatedWithDefaults() {
        // A folder name in Greek letters, which the record's one-byte encoding cannot hold.
        const QString greek = QStringLiteral("Ελληνικά");
        touch(dir->filePath(greek + "/Ilias.ol"));
        LoadSpecialOptionsRecord(FindLanguageFolders(WorkDir));
        const QByteArray image = readFile(soption());
        // The full record size is written even though only two slots are in use.
        QCOMPARE(image.size(), 311688);

        // Slot 0 is Griechisch and slot 1 Latein, in folder order; within a slot the language name
        // sits at offset 0 and each caption 256 bytes after the last, so slot k starts at 2304 *
        // k.
        QCOMPARE(stringAt(image, 0), QByteArray("Griechisch"));
        QCOMPARE(stringAt(image, 256), QByteArray("Futur:"));
        QCOMPARE(stringAt(image, 1536), QByteArray("Perfekt Passiv:"));
        QCOMPARE(stringAt(image, 1792), QByteArray("Genitiv:"));
        QCOMPARE(stringAt(image, 2048), QByteArray("Genus:"));
        QCOMPARE(stringAt(image, 2304), QByteArray("Latein"));
        QCOMPARE(stringAt(image, 2304 + 256), QByteArray("Pr\xE4sens:"));
        QCOMPARE(stringAt(image, 2304 + 768), QByteArray("Partizip Perfekt:"));
        // Slots 2 to 100 stay marked "#"; the Greek-letter folder took none of them.
        for (int slot = 2; slot <= 100; ++slot)
            QCOMPARE(stringAt(image, 2304 * slot), QByteArray("#"));

        // Font fields of slot 1.
        QCOMPARE(intAt(image, 258560 + 4), 3);
        QCOMPARE(intAt(image, 258964 + 4), 8);
        QCOMPARE(intAt(image, 259368 + 4), 8);
        QCOMPARE(stringAt(image, 259772 + 256), QByteArray("MS Sans Serif"));
        QCOMPARE(stringAt(image, 285628 + 256), QByteArray("MS Sans Serif"));
        QCOMPARE(image[311484 + 1], char(1));
        QCOMPARE(image[311585 + 1], char(1));
        // The record ends with two zero bytes.
        QCOMPARE(image.mid(311686), QByteArray(2, '\0'));

        // An existing file is read, not replaced.
        SpecialOptions.Captions[0][1] = "geändert";
        // An empty folder list still reads the existing file instead of building a new one.
        LoadSpecialOptionsRecord({});
        QCOMPARE(SpecialOptions.Captions[0][1], QStringLiteral("Futur:"));

        // Nor does looking it up or showing it give it one; the window says why.
        QCOMPARE(SpecialFormCaptionsFor(greek).Forms[0], QStringLiteral("Sonderform 1:"));
        CurrentLanguage = greek;
        // The dialog is cancelled at once, so only what checkit does before showing it is tested.
        platform::setModalHandler([](QDialog&) { return int(platform::ResultCancel); });
        window->checkit();
        // No slot is selected and slot 2 stays free, while exactly one message box names the
        // letters the record cannot hold.
        QCOMPARE(CurrentSpecialSlot, -1);
        QCOMPARE(SpecialOptions.Captions[2][0], QStringLiteral("#"));
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes[0].contains(
                     platform::settingsCharactersMessage(platform::charactersNotInSettings(greek))),
                 qPrintable(boxes[0]));
    }

    void reservedBytesAndShortFiles() {
        TSpecialOptionsRec rec;
        QByteArray image = rec.toBytes();
        // Bytes at these two positions belong to no field; fromBytes must keep them so toBytes
        // writes them back unchanged after a field edit.
        image[232704] = 'R';
        image[258559] = 'S';
        QVERIFY(rec.fromBytes(image));
        rec.Captions[3][0] = "Spanisch";
        const QByteArray written = rec.toBytes();
        QCOMPARE(written[232704], 'R');
        QCOMPARE(written[258559], 'S');

        QFile file(soption());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A 1000-byte file is far shorter than the record: loading leaves the in-memory record as
        // it was and neither rewrites nor grows the file.
        file.write(QByteArray(1000, 'x'));
        file.close();
        SpecialOptions.Captions[0][0] = "bleibt";
        LoadSpecialOptionsRecord({"Latein"});
        QCOMPARE(SpecialOptions.Captions[0][0], QStringLiteral("bleibt"));
        QCOMPARE(readFile(soption()).size(), 1000);
    }

    void captionsPerLanguage_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("expected");
        // Language names match in any case.
        QTest::newRow("Latein") << "latein" << QStringList{"Präsens:",          "Perfekt:",
                                                           "Partizip Perfekt:", "Sonderform 4:",
                                                           "Sonderform 5:",     "Sonderform 6:"};
        QTest::newRow("LATEIN") << "LATEIN" << QStringList{"Präsens:",          "Perfekt:",
                                                           "Partizip Perfekt:", "Sonderform 4:",
                                                           "Sonderform 5:",     "Sonderform 6:"};
        // A language with fewer own captions fills the rest with "Sonderform n:" numbered by
        // position; one without defaults gets all six numbered.
        QTest::newRow("Englisch") << "Englisch" << QStringList{"past tense:",   "past participle:",
                                                               "Sonderform 3:", "Sonderform 4:",
                                                               "Sonderform 5:", "Sonderform 6:"};
        QTest::newRow("Hebräisch")
            << QStringLiteral("Hebräisch")
            << QStringList{"Nif´al", "Pi´el", "Pu´al", "Hitpa´el", "Hif´il", "Hof´al"};
        QTest::newRow("Spanisch") << "Spanisch"
                                  << QStringList{"Sonderform 1:", "Sonderform 2:", "Sonderform 3:",
                                                 "Sonderform 4:", "Sonderform 5:", "Sonderform 6:"};
    }
    void captionsPerLanguage() {
        QFETCH(QString, language);
        QFETCH(QStringList, expected);
        const SpecialFormCaptions captions = SpecialFormCaptionsFor(language);
        QCOMPARE(forms(captions), expected);
        // Genitive, genus and font defaults are the same for every row.
        QCOMPARE(captions.Genitive, QStringLiteral("Genitiv:"));
        QCOMPARE(captions.Genus, QStringLiteral("Genus:"));
        QCOMPARE(captions.FontName, QStringLiteral("MS Sans Serif"));
        QCOMPARE(captions.FontSize, 8);
        QVERIFY(captions.FontBold);
        QCOMPARE(GenitivePrompt(captions.Genitive), QStringLiteral("Bitte Genitiv eingeben:"));
    }

    void hebrewCaptionsAreStoredAsBytes() {
        LoadSpecialOptionsRecord({QStringLiteral("Hebräisch")});
        const QByteArray image = readFile(soption());
        // Each non-ASCII letter takes a single byte in the file, following the Windows-1252
        // encoding noted in windowEditsAndSaves.
        QCOMPARE(stringAt(image, 0), QByteArray("Hebr\xE4isch"));
        // The literal is split so the escape ends at \xB4; written as one, the 'a' would be read
        // as a further hex digit.
        QCOMPARE(stringAt(image, 256), QByteArray("Nif\xB4"
                                                  "al"));
    }

    // With every language slot taken, another language gets its defaults and
    // nothing is written beyond the record.
    void noFreeSlot() {
        TSpecialOptionsRec rec;
        // allocateSlot hands out slots 0 to 99 in order; index 100 exists, as the next check reads
        // it, but is never given out.
        for (int k = 0; k < 100; ++k)
            QCOMPARE(rec.allocateSlot(QStringLiteral("Sprache %1").arg(k)), k);
        QCOMPARE(rec.allocateSlot("Latein"), -1);
        QCOMPARE(rec.Captions[100][0], QStringLiteral("#"));
        // findSlot ignores case; empty names and the free-slot mark "#" never match and never get
        // a slot.
        QCOMPARE(rec.findSlot("SPRACHE 99"), 99);
        QCOMPARE(rec.findSlot(""), -1);
        QCOMPARE(rec.findSlot("#"), -1);
        QCOMPARE(rec.allocateSlot(""), -1);
        // Saved so the file, too, has every slot taken.
        QVERIFY(rec.save(soption()));

        // Latein still gets its default captions, but no slot is recorded for it.
        const SpecialFormCaptions captions = SpecialFormCaptionsFor("Latein");
        QCOMPARE(captions.Forms[0], QStringLiteral("Präsens:"));
        QCOMPARE(SpecialOptions.findSlot("Latein"), -1);

        // The window says so and shows the defaults read-only.
        platform::setModalHandler([](QDialog&) { return int(platform::ResultCancel); });
        // checkit returns the dialog's result; with no slot, one box names the language in „…“
        // quotes, and the caption group is disabled while showing the defaults.
        QCOMPARE(window->checkit(), int(platform::ResultCancel));
        QCOMPARE(CurrentSpecialSlot, -1);
        QCOMPARE(boxes.size(), 1);
        QVERIFY(boxes.first().contains(QStringLiteral("„Latein“")));
        QVERIFY(!window->GroupBeschriftungen->isEnabled());
        QCOMPARE(window->Edit1->text(), QStringLiteral("Präsens:"));
        window->EditChange(1, "x"); // ignored without a slot
    }

    // A new language takes the first free slot when it is first looked up.
    void newLanguageTakesFirstFreeSlot() {
        // Griechisch and Latein take slots 0 and 1, so the first lookup of Englisch puts it in
        // slot 2 with its defaults.
        LoadSpecialOptionsRecord(FindLanguageFolders(WorkDir));
        SpecialFormCaptionsFor("Englisch");
        QCOMPARE(SpecialOptions.findSlot("englisch"), 2);
        QCOMPARE(SpecialOptions.Captions[2][1], QStringLiteral("past tense:"));
    }

    void captionFontSources() {
        LoadSpecialOptionsRecord(FindLanguageFolders(WorkDir));
        // The word font checked below is "Times New Roman", not this name, once
        // ReadDatabaseOptions has loaded the stored options.
        DatabaseOptions.TableWordFont = "Greek";
        DatabaseOptions.TableWordFontSize = 14;
        DatabaseOptions.TableWordFontBold = false;
        // Read from a file whose table translation size is stored as 1011.
        TDatabaseOptionsRec stored = TDatabaseOptionsRec::forNewDatabase("Latein");
        stored.CharsetInTranslation = true;
        stored.TableTranslationFont = "Arial";
        QVERIFY(stored.save(dir->filePath("Latein/Caesar.opt")));
        QVERIFY(ReadDatabaseOptions(dir->filePath("Latein/Caesar")));

        const int slot = SpecialOptions.findSlot("Latein");
        // Caption and own font start equal, so the later switch back to the own font shows whether
        // Courier 9 was kept.
        SpecialOptions.CaptionFontName[slot] = SpecialOptions.OwnFontName[slot] = "Courier";
        SpecialOptions.CaptionFontSize[slot] = SpecialOptions.OwnFontSize[slot] = 9;
        SpecialOptions.chooseCaptionFont(slot, TSpecialOptionsRec::SourceTableTranslation,
                                         DatabaseOptions);
        // The table translation source copies name and size from the open database; the size read
        // back is 11.
        QCOMPARE(SpecialOptions.CaptionFontName[slot], QStringLiteral("Arial"));
        QCOMPARE(SpecialOptions.CaptionFontSize[slot], 11);
        QVERIFY(DatabaseOptions.CharsetInTranslation); // the database keeps its mark
        SpecialOptions.chooseCaptionFont(slot, TSpecialOptionsRec::SourceTableWord,
                                         DatabaseOptions);
        QCOMPARE(SpecialOptions.CaptionFontName[slot], QStringLiteral("Times New Roman"));
        SpecialOptions.keepOwnFont(slot); // not on the own font: nothing kept
        // Switching back to the own source restores the Courier 9 set above.
        SpecialOptions.chooseCaptionFont(slot, TSpecialOptionsRec::SourceOwn, DatabaseOptions);
        QCOMPARE(SpecialOptions.CaptionFontName[slot], QStringLiteral("Courier"));
        QCOMPARE(SpecialOptions.CaptionFontSize[slot], 9);

        // Captions on a table font follow the database's font as it is now.
        SpecialOptions.chooseCaptionFont(slot, TSpecialOptionsRec::SourceTableWord,
                                         DatabaseOptions);
        // Changed after the choice: CaptionsOfSlot reads the database's size at call time, not a
        // copy taken when the source was chosen.
        DatabaseOptions.TableWordFontSize = 20;
        QCOMPARE(CaptionsOfSlot(SpecialOptions, slot, DatabaseOptions).FontSize, 20);
    }

    // The open database's language is preselected even in the last position;
    // the edits go into its slot and OK writes them and applies the captions.
    void windowEditsAndSaves() {
        LoadSpecialOptionsRecord(FindLanguageFolders(WorkDir));
        // Counts calls of the hook run after OK; inside it the new caption must already be in
        // effect.
        int applied = 0;
        FormSOHooks.applySpecialFormCaptions = [&] {
            ++applied;
            QCOMPARE(SpecialFormCaptionsFor(CurrentLanguage).Forms[0], QStringLiteral("Präs.:"));
        };
        // Lower case, yet the combo preselects "Latein", which stands last after Griechisch.
        CurrentLanguage = "latein";
        QString preselected, form3, ownName, ownSize;
        bool fontEnabledOnTable = true;
        int refusing = 0;
        // Plays the user while the dialog is open: reads the preselection, edits, switches font
        // source, then presses OK and returns the result that checkit passes on.
        platform::setModalHandler([&](QDialog&) -> int {
            preselected = window->cbsprache->currentText();
            form3 = window->Edit3->text();
            window->Edit1->setText("Präs.:");
            // rb3 selects the own font and rb1 a table font, which disables the font box; going
            // back to rb3 brings back the Arial 12 typed before.
            window->rb3->setChecked(true);
            window->cbSchrift->setEditText("Arial");
            window->cbSchriftsize->setEditText("12");
            window->cbSchriftfett->setChecked(false);
            window->rb1->setChecked(true);
            fontEnabledOnTable = window->cbSchrift->isEnabled();
            window->rb3->setChecked(true); // the own font comes back
            // "soption.dat" holds Windows-1252: a letter beyond it is refused.
            refusing = fieldsRefusing({window->Edit1, window->Edit2, window->Edit3, window->Edit4,
                                       window->Edit5, window->Edit6, window->Edit7, window->Edit8,
                                       window->cbSchrift},
                                      QStringLiteral("ā"));
            ownName = window->cbSchrift->currentText();
            ownSize = window->cbSchriftsize->currentText();
            // An invalid size is ignored, so 12 is what gets stored.
            window->cbSchriftsize->setEditText("1x"); // ignored
            // OK saves the record to the file and calls applySpecialFormCaptions once.
            window->Button1Click();
            return window->result();
        });
        QCOMPARE(window->checkit(), int(platform::ResultOk));
        QCOMPARE(preselected, QStringLiteral("Latein"));
        QCOMPARE(form3, QStringLiteral("Partizip Perfekt:"));
        QVERIFY(!fontEnabledOnTable);
        QCOMPARE(ownName, QStringLiteral("Arial"));
        QCOMPARE(ownSize, QStringLiteral("12"));
        // All eight caption edits and the font name refuse the letter.
        QCOMPARE(refusing, 9);
        QCOMPARE(applied, 1);
        QVERIFY(boxes.isEmpty());

        // Read back from disk: Latein's slot 1 holds the edited caption, and Arial as both caption
        // and own font.
        TSpecialOptionsRec stored;
        QVERIFY(stored.load(soption()));
        QCOMPARE(stored.Captions[1][1], QStringLiteral("Präs.:"));
        QCOMPARE(stored.CaptionFontName[1], QStringLiteral("Arial"));
        QCOMPARE(stored.OwnFontName[1], QStringLiteral("Arial"));
        QCOMPARE(stored.CaptionFontSize[1], 12);
        QVERIFY(!stored.CaptionFontBold[1]);

        // Another language shown in the window, edited, then cancelled: the
        // file stays as it was.
        QString greekForm1;
        platform::setModalHandler([&](QDialog&) -> int {
            // Index 0 is Griechisch; its captions replace Latein's in the edits.
            window->cbsprache->setCurrentIndex(0);
            greekForm1 = window->Edit1->text();
            window->Edit1->setText("nicht gespeichert");
            // Cancel discards the edit: the file bytes and the hook count stay the same.
            window->Button2Click();
            return window->result();
        });
        const QByteArray before = readFile(soption());
        QCOMPARE(window->checkit(), int(platform::ResultCancel));
        QCOMPARE(greekForm1, QStringLiteral("Futur:"));
        QCOMPARE(readFile(soption()), before);
        QCOMPARE(applied, 1);
    }

    // A database outside the language folders still has its language offered.
    void openLanguageWithoutFolderIsOffered() {
        // No folder of this name exists; the language comes only from the open database.
        CurrentLanguage = "Esperanto";
        QString shown;
        bool editable = false;
        platform::setModalHandler([&](QDialog&) -> int {
            shown = window->cbsprache->currentText();
            editable = window->Edit1->isEnabled();
            return platform::ResultCancel;
        });
        window->checkit();
        QCOMPARE(shown, QStringLiteral("Esperanto"));
        QVERIFY(editable);
        // Showing the window gave it a slot even though the dialog was cancelled.
        QVERIFY(SpecialOptions.findSlot("Esperanto") >= 0);
    }

    void upperCaseEach() {
        // Only ASCII letters are raised; ä stays lower case.
        QCOMPARE(UpperCaseEach(QStringLiteral("hebräisch")), QStringLiteral("HEBRäISCH"));
    }
};

QTEST_MAIN(TestSpecialOptions)
#include "tst_specialoptions.moc"
