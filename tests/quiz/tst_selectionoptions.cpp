/*
 * Tests the quiz selection options, a 272-byte record shared with the print window. The print
 * window owns bytes 0 to 235, and the quiz flags start at 236. Four little-endian ints follow at
 * 256, 260, 264 and 268. Each test runs in its own temporary WorkDir, with message boxes captured
 * as text. Beyond the record's load, save and range checks, the tests cover the per-language file
 * choice, the last-selection mark files (aw.dat and aw2.dat), and how lesson-tree nodes become
 * list lines and lesson codes.
 */
#include "database/currentdatabase.h"
#include "database/generaloptions.h"
#include "platform/folders.h"
#include "platform/messagebox.h"
#include "quiz/selectionoptions.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <memory>

namespace {

// Reads the 32-bit little-endian int that the record stores at a byte offset, the same layout that
// putInt writes.
qint32 intAt(const QByteArray& image, int offset) {
    return qFromLittleEndian<qint32>(image.constData() + offset);
}
void putInt(QByteArray& image, int offset, qint32 value) {
    qToLittleEndian<qint32>(value, image.data() + offset);
}

// A record whose every byte is different and not a plain 0 or 1.
QByteArray patternRecord() {
    // Values run from 0x40 to 0x71 and repeat every 50 bytes, so none is 0 or 1. Any flag byte
    // read from it is non-zero and therefore ticked.
    QByteArray image(272, '\0');
    for (int i = 0; i < image.size(); ++i)
        image[i] = static_cast<char>(0x40 + i % 50);
    return image;
}

// Each child string goes into the third member of LessonTreeChild, in the shape "A 1 [Haus]" that
// SelectionListLines later splits.
LessonTreeNode node(const QString& number, const QString& text, const QStringList& children) {
    LessonTreeNode result{number, text, {}};
    for (const QString& child : children)
        result.children << LessonTreeChild{QString(), QString(), child};
    return result;
}

} // namespace

class TestSelectionOptions : public QObject {
    Q_OBJECT

    QStringList boxes;
    // Replaced in every init, so the previous test's folder is deleted and no file carries over
    // between tests.
    std::unique_ptr<QTemporaryDir> folder;
    QString path;

  private slots:
    void init() {
        boxes.clear();
        // Answers Ok without showing anything and records "caption: text". Tests then check the
        // count or the start of what was reported.
        platform::setMessageBoxHandler([this](const platform::MessageBoxRequest& request) {
            boxes << request.caption + QStringLiteral(": ") + request.text;
            return platform::Answer::Ok;
        });
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
        // The code under test builds its paths from WorkDir, so data/AuswOpt.dat and the mark
        // files land in the temporary folder.
        WorkDir = folder->path();
        QDir(WorkDir).mkpath(QStringLiteral("data"));
        path = WorkDir + "/data/AuswOpt.dat";
        // These globals decide which file chooseSelectionOptionsPath picks; clearing them keeps
        // one test's choice out of the next.
        SelectionOptionsPath.clear();
        CurrentLanguage.clear();
        GeneralOptions = TGeneralOptionsRec();
    }
    void cleanup() { platform::setMessageBoxHandler({}); }

    // Byte 237 is the second of three direction bytes at 236 to 238, hence direction 2. The ints
    // are ComboBox1 at 256, SelStart at 260, SelEnd at 264 and Position at 268.
    void quizPartAtItsOffsets() {
        QByteArray image(272, '\0');
        image[237] = 1; // native → foreign
        image[239] = 1;
        image[241] = 1;
        image[244] = 1;
        image[246] = 1;
        putInt(image, 256, 2);
        putInt(image, 260, 20);
        putInt(image, 264, 80);
        putInt(image, 268, 55);
        writeFile(path, image);

        TSelectionOptionsRec record;
        QVERIFY(record.load(path));
        QCOMPARE(record.direction(), 2);
        QVERIFY(record.CheckBox1 && record.l && record.ss && record.cbgeni);
        QVERIFY(!record.sl && !record.n && !record.s && !record.cbgenus && !record.cbsf);
        QCOMPARE(record.ComboBox1, 2);
        QCOMPARE(record.SelStart, 20);
        QCOMPARE(record.SelEnd, 80);

        record.setDirection(3);
        record.cbsf = true;
        record.Position = 30;
        QVERIFY(record.save(path));
        const QByteArray written = readFile(path);
        QCOMPARE(written.size(), 272);
        // After setDirection(3) only byte 238 of the three is 1. The flags keep 239, 241, 244 and
        // 246, and cbsf adds 247.
        QCOMPARE(written.mid(236, 12), QByteArray::fromHex("000001010001000001000101"));
        // Position overwrites the 55 at 268, while SelEnd at 264 stays 80 because it was not
        // changed.
        QCOMPARE(intAt(written, 268), 30);
        QCOMPARE(intAt(written, 264), 80);
    }

    // Saving rewrites only the quiz part from 236 on; all other bytes must come back as they were
    // on disk.
    void writingKeepsThePrintWindowsBytes() {
        writeFile(path, patternRecord());
        TSelectionOptionsRec record;
        QVERIFY(record.load(path)); // non-zero bytes read as ticked
        record.sl = false;
        record.ComboBox1 = 4;
        QVERIFY(record.save(path));
        const QByteArray written = readFile(path);
        QCOMPARE(written.left(236), patternRecord().left(236));
        QCOMPARE(written.mid(248, 8), patternRecord().mid(248, 8)); // unused, kept
        QCOMPARE(written[240], char(0));
        QCOMPARE(intAt(written, 256), 4);

        // A print-window write in between leaves the quiz filters as they are.
        QVERIFY(updateSelectionOptionsFile(path, [](QByteArray& image) {
            for (int i = 0; i < 236; ++i)
                image[i] = 0;
        }));
        TSelectionOptionsRec again;
        QVERIFY(again.load(path));
        QCOMPARE(again.ComboBox1, 4);
        QVERIFY(!again.sl);
        QCOMPARE(readFile(path).mid(236), written.mid(236));
        QVERIFY(boxes.isEmpty());
    }

    void missingOrShortFile() {
        TSelectionOptionsRec record;
        record.ComboBox1 = 5;
        record.sl = false;
        // load returns false when the file is missing, and it still overwrites the changed fields
        // with the defaults checked below.
        QVERIFY(!record.load(path));
        // Defaults: something can be asked at once.
        QCOMPARE(record.direction(), 1);
        QVERIFY(record.sl && record.l && record.n && record.s && record.ss);
        QVERIFY(!record.CheckBox1 && !record.cbgenus);
        QCOMPARE(record.ComboBox1, 0);
        QCOMPARE(record.SelStart, 0);
        QCOMPARE(record.SelEnd, 100);

        // A quiz part of zeros no selection window wrote: the defaults.
        writeFile(path, QByteArray(272, '\0'));
        record.sl = false;
        QVERIFY(!record.load(path));
        QVERIFY(record.sl && record.ss);

        // A print part cut short starts anew (zeros without the print window).
        writeFile(path, QByteArray(100, 'p'));
        QVERIFY(!record.load(path));
        QVERIFY(record.save(path));
        const QByteArray written = readFile(path);
        QCOMPARE(written.size(), 272);
        QCOMPARE(written.left(236), QByteArray(236, '\0'));
        QCOMPARE(written[236], char(1));

        // No file at all: zeros for the print window's part.
        QFile::remove(path);
        QVERIFY(record.save(path));
        QCOMPARE(readFile(path).left(236), QByteArray(236, '\0'));
    }

    void valuesAreKeptInRange() {
        QByteArray image(272, '\0');
        // With bytes 236 and 238 both set, the flag read last, RadioButton3, wins and RadioButton1
        // is cleared.
        image[236] = image[238] = 1; // two directions: the later one counts
        // 15 is one past the last of the 15 word-class items, so it falls back to 0. SelStart -5
        // becomes 0 and SelEnd 400 becomes 100.
        putInt(image, 256, 15);      // beyond "Sonstiges"
        putInt(image, 260, -5);
        putInt(image, 264, 400);
        TSelectionOptionsRec record;
        QVERIFY(record.fromBytes(image));
        QVERIFY(!record.RadioButton1 && record.RadioButton3);
        QCOMPARE(record.ComboBox1, 0);
        QCOMPARE(record.SelStart, 0);
        QCOMPARE(record.SelEnd, 100);
        image.fill('\0');
        QVERIFY(record.fromBytes(image));
        QCOMPARE(record.direction(), 1); // none stored: foreign → native
        QCOMPARE(TSelectionOptionsRec::WordClassItems().size(), 15);
    }

    void failedWriteIsReported() {
        // A plain file named "blocker" stops a folder of that name from existing. The save fails,
        // and exactly one "Fehler" box is reported.
        writeFile(WorkDir + "/blocker", "x");
        QVERIFY(!TSelectionOptionsRec().save(WorkDir + "/blocker/AuswOpt.dat"));
        QCOMPARE(boxes.size(), 1);
        QVERIFY(boxes[0].startsWith(QStringLiteral("Fehler: Die Auswahleinstellungen")));
    }

    void perLanguageFile() {
        // The per-language name is the language followed by "a.dat" in the data folder.
        QCOMPARE(SelectionOptionsFileFor("Latein", true), WorkDir + "/data/Lateina.dat");
        writeFile(path, patternRecord());
        // With AusJedAn set, the path switches to the language's file, which starts as a copy of
        // the shared AuswOpt.dat.
        GeneralOptions.AusJedAn = true;
        CurrentLanguage = QStringLiteral("Latein");
        chooseSelectionOptionsPath();
        QCOMPARE(SelectionOptionsPath, WorkDir + "/data/Lateina.dat");
        QCOMPARE(readFile(SelectionOptionsPath), patternRecord());
        GeneralOptions.AusJedAn = false;
        chooseSelectionOptionsPath();
        QCOMPARE(SelectionOptionsPath, path);
    }

    void lessonMarksRoundTrip() {
        QList<bool> marks(250, false);
        // Indices 199 and 200 sit on either side of aw.dat's 200-byte limit; 249 is the last line.
        marks[0] = marks[5] = marks[199] = marks[200] = marks[249] = true;
        QVERIFY(!LastSelectionExists("Vokabeln", "Latein"));
        QVERIFY(!readLastSelection(250, "Vokabeln", "Latein"));
        QVERIFY(writeLastSelection(marks, "Vokabeln", "Latein"));
        QVERIFY(LastSelectionExists("Vokabeln", "Latein"));

        const QString first = WorkDir + "/data/VokabelnLateinaw.dat";
        const QString all = WorkDir + "/data/VokabelnLateinaw2.dat";
        QCOMPARE(LastSelectionFile("Vokabeln", "Latein"), first);
        QCOMPARE(LastSelection2File("Vokabeln", "Latein"), all);
        const QByteArray firstBytes = readFile(first);
        const QByteArray allBytes = readFile(all);
        QCOMPARE(firstBytes.size(), 200);
        // aw.dat holds the first 200 marks and aw2.dat all of them, padded with zeros to 10000
        // bytes, one byte per mark.
        QCOMPARE(allBytes.size(), 10000);
        QCOMPARE(firstBytes[199], char(1));
        QCOMPARE(allBytes[249], char(1));
        QCOMPARE(allBytes.count(char(1)), 5);
        QCOMPARE(allBytes.mid(250), QByteArray(10000 - 250, '\0'));

        // Restored from aw2.dat: all 250 lines; on a shorter list only its lines.
        QCOMPARE(readLastSelection(250, "Vokabeln", "Latein"), std::optional(marks));
        // The count requested truncates the result: 3 gives the first three marks, and 0 an empty
        // list rather than no result.
        QCOMPARE(readLastSelection(3, "Vokabeln", "Latein"), std::optional(marks.mid(0, 3)));
        QCOMPARE(readLastSelection(0, "Vokabeln", "Latein"), std::optional(QList<bool>()));

        // Without a whole aw2.dat the first 200 come from aw.dat.
        writeFile(all, allBytes.left(500));
        QCOMPARE(readLastSelection(250, "Vokabeln", "Latein"), std::optional(marks.mid(0, 200)));
        QFile::remove(all);
        QCOMPARE(readLastSelection(250, "Vokabeln", "Latein"), std::optional(marks.mid(0, 200)));
        // A short aw.dat gives its flags and unmarked lines after them.
        writeFile(first, QByteArray("\x01\x00\x01", 3));
        QCOMPARE(readLastSelection(5, "Vokabeln", "Latein"),
                 std::optional(QList<bool>({true, false, true, false, false})));
        // Another language of the same database has marks of its own.
        QVERIFY(!LastSelectionExists("Vokabeln", "Griechisch"));
        QVERIFY(boxes.isEmpty());
    }

    void lessonMarksOfADatabaseWhoseNameDiffersOnlyInCase() {
        const QString latin = WorkDir + "/Latein";
        QDir().mkpath(latin);
        writeFile(latin + "/Caesar.ol", "");
        const QString caesar = latin + "/Caesar";
        const QString oldFirst = WorkDir + "/data/caesarLateinaw.dat";
        const QString oldAll = WorkDir + "/data/caesarLateinaw2.dat";
        writeFile(oldFirst, QByteArray(200, '\1'));
        writeFile(oldAll, QByteArray(10000, '\1'));

        // Alone in its folder, "Caesar" takes the files written in another case.
        QCOMPARE(LastSelectionFile(caesar, "Latein"), oldFirst);
        QVERIFY(LastSelectionExists(caesar, "Latein"));

        // Beside a database "caesar" they are that one's: "Caesar" has none
        // yet, and its own marks leave the other's alone.
        writeFile(latin + "/caesar.ol", "");
        QVERIFY(!LastSelectionExists(caesar, "Latein"));
        QVERIFY(!readLastSelection(5, caesar, "Latein"));
        QVERIFY(writeLastSelection(QList<bool>{true, false}, caesar, "Latein"));
        QCOMPARE(LastSelectionFile(caesar, "Latein"), WorkDir + "/data/CaesarLateinaw.dat");
        QCOMPARE(LastSelection2File(caesar, "Latein"), WorkDir + "/data/CaesarLateinaw2.dat");
        QCOMPARE(readLastSelection(3, caesar, "Latein"),
                 std::optional(QList<bool>({true, false, false})));
        QCOMPARE(readFile(oldFirst), QByteArray(200, '\1'));
        QCOMPARE(readFile(oldAll), QByteArray(10000, '\1'));
        // The lower-case database still reads its all-ones files, so writing for "Caesar" did not
        // touch them.
        QCOMPARE(readLastSelection(3, latin + "/caesar", "Latein"),
                 std::optional(QList<bool>({true, true, true})));
        QVERIFY(boxes.isEmpty());
    }

    void listLinesFromTheLessonTree() {
        const LessonTree tree = {
            node("001", "Lektion 1", {"A 1 [Haus]", "B 2 []"}),
            node("012", "Lektion 12", {"B 2 [Zahlen]"}),
            node("123", "Lektion 123", {"C 3 []"}),
        };
        const QStringList lines = SelectionListLines(tree);
        // The lesson number loses its zeros and is right-aligned in three columns. "A 1" becomes
        // "A1", followed by two spaces and the bracketed text.
        QCOMPARE(lines,
                 QStringList({"  1 A1  [Haus]", "  1 B2  []", " 12 B2  [Zahlen]", "123 C3  []"}));
        QStringList codes;
        for (const QString& line : lines)
            codes << LessonCodeFromSelectionLine(line);
        // Going back, the number is padded to three digits again, so "  1 A1" gives "001A1".
        QCOMPARE(codes, QStringList({"001A1", "001B2", "012B2", "123C3"}));
    }

    void codesOfTheMarkedLines() {
        const QStringList lines{"  1 A1  [Haus]", "  1 B2  []", " 12 B2  [Zahlen]", "123 C3  []"};
        // The fifth mark has no line and is ignored. The false mark drops "001B2", so three codes
        // remain.
        const QList<bool> marks{true, false, true, true, true}; // one mark past the list
        // The quiz receives them from the last marked line to the first.
        QCOMPARE(SelectionCodesFromLines(lines, marks), QStringList({"123C3", "012B2", "001A1"}));
        // A second confirmation gives the same codes, not converted twice.
        QCOMPARE(SelectionCodesFromLines(lines, marks), QStringList({"123C3", "012B2", "001A1"}));
        QVERIFY(SelectionCodesFromLines(lines, {}).isEmpty());
        // Only the number and code at the start matter; the 30 characters after the two spaces do
        // not change the code.
        QCOMPARE(LessonCodeFromSelectionLine("  9 Z9  " + QString(30, 'x')),
                 QStringLiteral("009Z9"));
        // Broken lines give what they hold, without a crash.
        QCOMPARE(LessonCodeFromSelectionLine(""), QString());
        QCOMPARE(LessonCodeFromSelectionLine(" 1"), QStringLiteral("01"));
    }
};

// Builds the application object and runs each private slot, with init before and cleanup after
// every test.
QTEST_MAIN(TestSelectionOptions)
#include "tst_selectionoptions.moc"
