// The print settings records: every offset, the bytes no control owns, the
// radio groups, and the quiz selection's bytes of the shared file.
#include "database/currentdatabase.h"
#include "database/generaloptions.h"
#include "platform/folders.h"
#include "platform/messagebox.h"
#include "printing/printsettings.h"
#include "quiz/selectionoptions.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <memory>

namespace {

// Reads the signed 32-bit little-endian value that starts at byte offset; offset + 4 must lie
// inside the image, because the bytes are read straight from constData().
qint32 intAt(const QByteArray& image, int offset) {
    return qFromLittleEndian<qint32>(image.constData() + offset);
}

// Overwrites four bytes at offset with value in little-endian order; the image must already reach
// offset + 4, because data() is written in place and nothing grows it.
void putInt(QByteArray& image, int offset, qint32 value) {
    qToLittleEndian<qint32>(value, image.data() + offset);
}

// A length-prefixed string as the record holds it.
QByteArray stringAt(const QByteArray& image, int offset) {
    // The first byte is cast to unsigned char so that lengths from 128 to 255 stay positive; mid
    // then returns that many bytes after it, e.g. a length byte 3 at offset 30 gives bytes 31 to
    // 33.
    return image.mid(offset + 1, static_cast<unsigned char>(image.at(offset)));
}

// Stores the length byte and then the bytes; the text must be at most 255 bytes and must fit.
// Bytes after the text keep their old values, so a shorter string leaves the earlier filler behind
// it.
void putString(QByteArray& image, int offset, const QByteArray& text) {
    image[offset] = static_cast<char>(text.size());
    for (int i = 0; i < text.size(); ++i)
        image[offset + 1 + i] = text.at(i);
}

// Every byte different and none a plain 0 or 1.
QByteArray pattern(int size) {
    // Byte i becomes 0x40 + i % 50, so every value lies between 0x40 and 0x71: read as a tick it
    // is always true, and a written 0 shows up at once.
    QByteArray image(size, '\0');
    for (int i = 0; i < size; ++i)
        image[i] = static_cast<char>(0x40 + i % 50);
    return image;
}

} // namespace

// Before each test the work folder is a fresh temporary folder with a data subfolder, the three
// path overrides are empty, and message boxes are recorded rather than shown.
class TestPrintSettings : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> folder;
    // The text of each message box raised during the current test, in the order they came.
    QStringList boxes;

  private slots:
    // WorkDir points into the new temporary folder, so every default file location resolves inside
    // it; clearing the overrides lets theFilesDefaultToTheDataFolder see the built-in names.
    void init() {
        folder = std::make_unique<QTemporaryDir>();
        WorkDir = folder->path();
        QDir(WorkDir).mkpath("data");
        SelectionOptionsPath.clear();
        PrintCardOptionsPath.clear();
        PrintTextOptionsPath.clear();
        boxes.clear();
        // Each box is recorded and answered Ok, so no test blocks on a dialog.
        platform::setMessageBoxHandler([this](const platform::MessageBoxRequest& request) {
            boxes << request.text;
            return platform::Answer::Ok;
        });
    }

    // Removes the handler, whose lambda captures this, before the test object moves on.
    void cleanup() { platform::setMessageBoxHandler({}); }

    // The 72-byte card record: eight flag bytes at 0 to 7, four int32 size indexes at 32 to 47,
    // and the ranges 8 to 31 and 48 to 71, which no control owns and which must pass through
    // unchanged.
    void cardRecordOffsets() {
        QByteArray image(72, '\0');
        image.replace(8, 24, pattern(24));
        // A pattern shifted by three plus "xyz" keeps the length at 21 + 3 = 24 but differs from
        // the first range, so the two ranges cannot be swapped unnoticed.
        image.replace(48, 24, pattern(24).mid(3) + "xyz");
        image[3] = 1; // "Rückseite"
        // These indexes read back as the sizes 28, 24, 20 and 6 below; index 0 is the first size,
        // 6.
        putInt(image, 32, 15);
        putInt(image, 36, 13);
        putInt(image, 40, 12);
        putInt(image, 44, 0);
        TPrintCardOptionsRec record;
        QVERIFY(record.fromBytes(image));
        QVERIFY(record.kind == CardKind::Back);
        QCOMPARE(record.wordFontSize(), 28);
        QCOMPARE(record.translationFontSize(), 24);
        QCOMPARE(record.specialFontSize(), 20);
        QCOMPARE(record.lessonFontSize(), 6);

        // Every control field is then set, to check that toBytes writes each to its own byte.
        record.cbkartei = true;
        record.kind = CardKind::Front;
        record.rbkrahmen = false;
        record.rbklektion = true;
        record.cbkvor = true;
        record.cbKartKopfFuss = true;
        record.cbkfremdwort = 3;
        record.cbkueber = 4;
        record.cbksonder = 5;
        record.cbklektion = 6;
        const QByteArray out = record.toBytes();
        QCOMPARE(out.size(), 72);
        // Front ticks one kind byte, while byte 3, Back from the read, is written as 0 again; the
        // other flags are 1 where their fields were set true.
        QCOMPARE(out.left(8), QByteArray("\x01\x00\x01\x00\x00\x01\x01\x01", 8));
        // Sizes are stored as their list indexes, not as point sizes.
        QCOMPARE(intAt(out, 32), 3);
        QCOMPARE(intAt(out, 36), 4);
        QCOMPARE(intAt(out, 40), 5);
        QCOMPARE(intAt(out, 44), 6);
        // The unowned ranges come from the image that was read, not from zeros.
        QCOMPARE(out.mid(8, 24), image.mid(8, 24));
        QCOMPARE(out.mid(48, 24), image.mid(48, 24));
    }

    // The word index accepts 15 but not 16, and the special index accepts 12 but not 13, as
    // cardRecordOffsets reads 15 and 12 successfully. Anything outside its list, negative or huge,
    // falls back to the default index rather than failing the read.
    void cardIndexesOutsideTheirListsReadAsDefaults() {
        QByteArray image(72, '\0');
        putInt(image, 32, 16);
        putInt(image, 36, -1);
        putInt(image, 40, 13);
        putInt(image, 44, 1000);
        TPrintCardOptionsRec record;
        QVERIFY(record.fromBytes(image));
        const TPrintCardOptionsRec defaults;
        QCOMPARE(record.cbkfremdwort, defaults.cbkfremdwort);
        QCOMPARE(record.cbkueber, defaults.cbkueber);
        QCOMPARE(record.cbksonder, defaults.cbksonder);
        QCOMPARE(record.cbklektion, defaults.cbklektion);
        // No kind ticked stays so (the window's cards then fold).
        QVERIFY(!record.kind);
    }

    // Ten length-prefixed strings sit 256 bytes apart from 152; the last starts at 152 + 9 × 256 =
    // 2456 and ends at 2712, which is where the tail check begins.
    void textRecordOffsets() {
        // A pattern fills everything, so bytes that no field owns can be recognised after writing.
        QByteArray image = pattern(7832);
        const int offsets[] = {152, 408, 664, 920, 1176, 1432, 1688, 1944, 2200, 2456};
        for (int i = 0; i < 10; ++i)
            putString(image, offsets[i], "t" + QByteArray::number(i));
        TPrintTextOptionsRec record;
        QVERIFY(record.fromBytes(image));
        QCOMPARE(record.ekz, QString("t0"));
        QCOMPARE(record.efz, QString("t1"));
        // srr is the sixth slot (1432), and kkAbstandv is the tenth (2456).
        QCOMPARE(record.srr, QString("t5"));
        QCOMPARE(record.kkAbstandv, QString("t9"));

        // A length byte holds at most 255, so the extra 45 characters are dropped.
        record.ekz = QString(300, QChar('K')); // cut to 255
        record.efz = QStringLiteral("Fuß <seite>");
        record.sro = "12";
        record.kkBreite = "80,5";
        const QByteArray out = record.toBytes();
        QCOMPARE(out.size(), 7832);
        QCOMPARE(stringAt(out, 152), QByteArray(255, 'K'));
        // ß is written as the single byte 0xDF, one byte per character.
        QCOMPARE(stringAt(out, 408), QByteArray("Fu\xdf <seite>"));
        QCOMPARE(stringAt(out, 664), QByteArray("12"));
        QCOMPARE(stringAt(out, 1688), QByteArray("80,5"));
        // The fourth slot was not changed, so "t3" as read is written back.
        QCOMPARE(stringAt(out, 920), QByteArray("t3"));
        // The unused head and tail stay as read.
        QCOMPARE(out.left(152), image.left(152));
        QCOMPARE(out.mid(2712), image.mid(2712));
    }

    // A missing file and a file shorter than the record both make load return false and leave
    // every field as it was; nothing is read in part.
    void shortOrMissingFilesLeaveTheRecordsAsTheyWere() {
        const QString path = WorkDir + "/data/Dru3Opt.dat";
        TPrintTextOptionsRec record;
        record.ekz = "bleibt";
        QVERIFY(!record.load(path));
        writeFile(path, QByteArray(100, 'x'));
        QVERIFY(!record.load(path));
        QCOMPARE(record.ekz, QString("bleibt"));
        TPrintCardOptionsRec cards;
        cards.cbkartei = true;
        QVERIFY(!cards.load(WorkDir + "/data/Dru2Opt.dat"));
        QVERIFY(cards.cbkartei);
    }

    // PrintCardOptionsFile and PrintTextOptionsFile follow the path overrides, and each file is
    // exactly one record long.
    void recordsSurviveTheirFiles() {
        PrintCardOptionsPath = WorkDir + "/data/Dru2Opt.dat";
        PrintTextOptionsPath = WorkDir + "/data/Dru3Opt.dat";
        TPrintCardOptionsRec cards;
        cards.kind = CardKind::Back;
        cards.cbkueber = 13;
        QVERIFY(cards.save(PrintCardOptionsFile()));
        TPrintTextOptionsRec texts;
        texts.ekz = "Seite <seite>";
        QVERIFY(texts.save(PrintTextOptionsFile()));
        QCOMPARE(QFileInfo(PrintCardOptionsPath).size(), 72);
        QCOMPARE(QFileInfo(PrintTextOptionsPath).size(), 7832);
        TPrintCardOptionsRec cardsBack;
        TPrintTextOptionsRec textsBack;
        QVERIFY(cardsBack.load(PrintCardOptionsPath));
        QVERIFY(textsBack.load(PrintTextOptionsPath));
        QCOMPARE(cardsBack.kind, CardKind::Back);
        QCOMPARE(cardsBack.cbkueber, 13);
        QCOMPARE(textsBack.ekz, QString("Seite <seite>"));
    }

    // writeInto lays the print part over a 272-byte image: 28 tick bytes, the list size as text at
    // 30, the zoom text at 131 and comw as an int32 at 232. Bytes 28 and 29 and from 236 on belong
    // to the quiz selection.
    void selectionOffsets() {
        TPrintSelectionOptions options;
        options.format = 4;
        options.primary = PrintOrder::Translation;
        options.sab = true;
        options.secondary = PrintSecondaryOrder::WrongAnswers;
        options.remarks = PrintPlacement::Right;
        options.specialForms = PrintPlacement::Left;
        options.cbus = false;
        options.line = true;
        options.cbra = false;
        options.nge = true;
        options.nse = false;
        options.nst = true;
        options.cbs = 6;
        options.zoomText = "75%";
        options.comw = 14;
        // Every byte starts non-zero, so each tick written as 0 can be seen.
        QByteArray image = pattern(272);
        const QByteArray before = image;
        options.writeInto(image);
        QCOMPARE(image.size(), 272);
        // rb1 rb2 rb3 rb4 rb5 sl sa sw ss sa2 sab cbus line cbra nge nse nst ssta nrb rb0
        // rbbd0 rbbd1 rbbd2 rbsd0 rbsd1 rbsd2 sa_ueber sa2_ueber
        const QByteArray ticks("\0\0\0\1\0"
                               "\0\0\0\0"
                               "\0\1\0\1\0\1\0\1\1\0\0"
                               "\0\0\1"
                               "\0\1\0"
                               "\1\0",
                               28);
        // Compared as booleans, because a set tick only has to be non-zero; the failure message
        // names the index.
        for (int i = 0; i < 28; ++i)
            QVERIFY2(bool(image.at(i)) == bool(ticks.at(i)), qPrintable(QString::number(i)));
        // The list size index 6 is stored as the decimal text "6", not as a number.
        QCOMPARE(stringAt(image, 30), QByteArray("6"));
        // The zoom text's length byte is at 131 and its characters start at 132.
        QCOMPARE(stringAt(image, 131), QByteArray("75%"));
        QCOMPARE(intAt(image, 232), 14);
        QCOMPARE(image.mid(28, 2), before.mid(28, 2));
        QCOMPARE(image.mid(236), before.mid(236));

        // Format 4 was stored as rb4 at byte 3; reading it back finds the same values, and size
        // index 6 becomes the point size 12.
        TPrintSelectionOptions back;
        QVERIFY(back.fromBytes(image));
        QCOMPARE(back.format, 4);
        QCOMPARE(back.primary, PrintOrder::Translation);
        QCOMPARE(back.secondary, PrintSecondaryOrder::WrongAnswers);
        QCOMPARE(back.remarks, PrintPlacement::Right);
        QCOMPARE(back.specialForms, PrintPlacement::Left);
        QVERIFY(back.sab && !back.cbus && back.line && !back.cbra && back.nge && !back.nse &&
                back.nst);
        QCOMPARE(back.listFontSize(), 12);
        QCOMPARE(back.zoomText, QString("75%"));
        QCOMPARE(back.comw, 14);
    }

    // Each radio group is read in file order and a later tick replaces an earlier one: rb0 at 19
    // beats rb2 at 1, sa_ueber at 26 beats sl at 5, nrb at 18 beats sa2 at 9, and rbbd2 at 22
    // beats rbbd0 at 20.
    void theLastTickOfARadioGroupWins() {
        QByteArray image(272, '\0');
        image[1] = 1;  // rb2
        image[19] = 1; // rb0, later in the file
        image[5] = 1;  // sl
        image[26] = 1; // sa_ueber
        image[9] = 1;  // sa2
        image[18] = 1; // nrb
        image[20] = 1; // rbbd0
        image[22] = 1; // rbbd2
        TPrintSelectionOptions options;
        QVERIFY(options.fromBytes(image));
        QCOMPARE(options.format, 0);
        QCOMPARE(options.primary, PrintOrder::Translation);
        QCOMPARE(options.secondary, PrintSecondaryOrder::Keep);
        QCOMPARE(options.remarks, PrintPlacement::Right);
        // Nothing ticked in a group: its default.
        QCOMPARE(options.specialForms, PrintPlacement::None);
    }

    // With no tick at all the primary order is still Lesson, the format 0 and comw 0.
    void aRecordOfZerosStillGivesAPrimaryOrderAndASize() {
        TPrintSelectionOptions options;
        QVERIFY(options.fromBytes(QByteArray(272, '\0')));
        QCOMPARE(options.primary, PrintOrder::Lesson);
        QCOMPARE(options.format, 0);
        // An empty size text is no number: the first size, not a failure.
        QCOMPARE(options.listFontSize(), 6);
        QCOMPARE(options.comw, 0);

        QByteArray image(272, '\0');
        // The text "abc" is no number, so cbs takes DefaultListFontIndex; comw 99 is read as 0.
        putString(image, 30, "abc");
        putInt(image, 232, 99);
        QVERIFY(options.fromBytes(image));
        QCOMPARE(options.cbs, TPrintSelectionOptions::DefaultListFontIndex);
        QCOMPARE(options.comw, 0);
        // Index 11 is the last size, 18; at 12, the list has run out.
        putString(image, 30, "11");
        QVERIFY(options.fromBytes(image));
        QCOMPARE(options.listFontSize(), 18);
        putString(image, 30, "12"); // one beyond the list: its first size
        QVERIFY(options.fromBytes(image));
        QCOMPARE(options.listFontSize(), 6);
    }

    // Saving over an existing file keeps the quiz bytes and rewrites only the print part:
    // WordClass ticks sw at byte 7 and clears sl at byte 5, which the pattern had set.
    void savingKeepsTheQuizSelectionsBytes() {
        SelectionOptionsPath = WorkDir + "/data/AuswOpt.dat";
        const QByteArray original = pattern(272);
        writeFile(SelectionOptionsPath, original);
        TPrintSelectionOptions options;
        options.primary = PrintOrder::WordClass;
        options.comw = 3;
        QVERIFY(options.save(PrintSelectionOptionsFile()));
        const QByteArray saved = readFile(SelectionOptionsPath);
        QCOMPARE(saved.size(), 272);
        QCOMPARE(saved.mid(236), original.mid(236));
        QCOMPARE(saved.mid(28, 2), original.mid(28, 2));
        QVERIFY(saved.at(7)); // sw
        QVERIFY(!saved.at(5));
        QCOMPARE(intAt(saved, 232), 3);
    }

    // Whichever window writes the shared record first, the other's part is as
    // that window shows a missing file; so is a part held cut short or as zeros.
    void theFirstWriterGivesTheOtherPartItsDefaults_data() {
        // The rows: no file, a file under another name, a record cut to 200 bytes, and a record of
        // zeros.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("before");
        QTest::newRow("missing") << "AuswOpt.dat" << QByteArray();
        QTest::newRow("per language") << "Lateina.dat" << QByteArray();
        QTest::newRow("short") << "AuswOpt.dat" << pattern(200);
        QTest::newRow("zeros") << "AuswOpt.dat" << QByteArray(272, '\0');
    }
    // The expected image is each part's defaults written over zeros. For both writing orders the
    // file is rebuilt from the row's content first, so each order starts from the same file and
    // must end with the same image.
    void theFirstWriterGivesTheOtherPartItsDefaults() {
        QFETCH(QString, file);
        QFETCH(QByteArray, before);
        const QString path = WorkDir + "/data/" + file;
        QByteArray defaults(272, '\0');
        TPrintSelectionOptions().writeInto(defaults);
        TSelectionOptionsRec().writeInto(defaults);
        for (const bool printFirst : {true, false}) {
            QFile::remove(path);
            if (!before.isEmpty()) writeFile(path, before);
            QVERIFY(printFirst ? TPrintSelectionOptions().save(path)
                               : TSelectionOptionsRec().save(path));
            QCOMPARE(readFile(path), defaults);
        }
    }

    // What the window writes back after its first show without files: every
    // box unticked, every size at its first item "6", every text empty; only
    // the selection's radio groups keep their design choice, so that a list
    // always has an order.
    void theRecordsOfAFirstShowWithoutFiles() {
        // Bytes and values the records hold when built by their default constructors.
        const QByteArray card = TPrintCardOptionsRec().toBytes();
        QCOMPARE(card.left(8), QByteArray(8, '\0'));
        QVERIFY(!TPrintCardOptionsRec().kind);
        for (const int offset : {32, 36, 40, 44})
            QCOMPARE(intAt(card, offset), 0);
        // Index 0 of a size list gives 6 for every card size.
        QCOMPARE(TPrintCardOptionsRec().wordFontSize(), 6);
        QCOMPARE(TPrintCardOptionsRec().lessonFontSize(), 6);

        // The text record is all zeros: ten empty strings and zeroed unowned ranges.
        QCOMPARE(TPrintTextOptionsRec().toBytes(), QByteArray(7832, '\0'));

        QByteArray selection(272, '\0');
        TPrintSelectionOptions().writeInto(selection);
        QByteArray ticks(28, '\0');
        // The default ticks are sl, nrb, rb0, rbbd0 and rbsd0, one in each of the five radio
        // groups.
        for (const int radio : {5, 18, 19, 20, 23}) // sl, nrb, rb0, rbbd0, rbsd0
            ticks[radio] = 1;
        QCOMPARE(selection.left(28), ticks);
        // The list size index 0 is written as the text "0".
        QCOMPARE(stringAt(selection, 30), QByteArray("0"));
        QCOMPARE(intAt(selection, 232), 0);
    }

    // A folder at the file's path makes writing fail: save returns false and raises one box naming
    // the file.
    void aFailedWriteIsReported() {
        PrintTextOptionsPath = WorkDir + "/data/Dru3Opt.dat";
        QDir(WorkDir).mkpath("data/Dru3Opt.dat"); // a folder in the way
        TPrintTextOptionsRec texts;
        QVERIFY(!texts.save(PrintTextOptionsFile()));
        QCOMPARE(boxes.size(), 1);
        QVERIFY(boxes.first().contains("Dru3Opt.dat"));
    }

    // With the overrides emptied in init, the built-in names apply, and the selection file lies in
    // a folder named data.
    void theFilesDefaultToTheDataFolder() {
        QCOMPARE(QFileInfo(PrintCardOptionsFile()).fileName(), QString("Dru2Opt.dat"));
        QCOMPARE(QFileInfo(PrintTextOptionsFile()).fileName(), QString("Dru3Opt.dat"));
        QCOMPARE(QFileInfo(PrintSelectionOptionsFile()).fileName(), QString("AuswOpt.dat"));
        QCOMPARE(QFileInfo(PrintSelectionOptionsFile()).dir().dirName(), QString("data"));
    }
};

QTEST_MAIN(TestPrintSettings)
#include "tst_printsettings.moc"
