/*
 * Qt Test cases for the quiz options record, its 60980-byte file image, the per-language file
 * choice, the number and text field checks, and the options page. Each test starts from init,
 * which sends every message box into the boxes list and answers Ok. It also makes a fresh
 * temporary work folder with a data subfolder and resets the globals WorkDir, QuizOptionsPath,
 * CurrentLanguage, GeneralOptions and QuizOptions to defaults. The helpers read and patch
 * little-endian integers and length-prefixed strings at fixed offsets, and BoolOffsets lets loops
 * set or check every Boolean byte.
 */
#include "database/currentdatabase.h"
#include "database/generaloptions.h"
#include "platform/folders.h"
#include "platform/messagebox.h"
#include "quiz/quizoptions.h"
#include "quiz/quizoptionspage.h"
#include "support/testfiles.h"
#include "support/typing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <memory>

namespace {

// Reads four bytes at offset as a signed little-endian integer, the byte order the image uses for
// all its integers; offset + 4 must lie within the image.
qint32 intAt(const QByteArray& image, int offset) {
    return qFromLittleEndian<qint32>(image.constData() + offset);
}
// Overwrites the four bytes at offset in place, so the image keeps its size of 60980 bytes.
void putInt(QByteArray& image, int offset, qint32 value) {
    qToLittleEndian<qint32>(value, image.data() + offset);
}
// A length-prefixed string of the image.
QByteArray stringAt(const QByteArray& image, int offset) {
    // The first byte is the length, cast to unsigned so lengths from 128 to 255 are not read as
    // negative; for example a 3 followed by "jmd" gives "jmd".
    return image.mid(offset + 1, static_cast<unsigned char>(image[offset]));
}
void putString(QByteArray& image, int offset, const QByteArray& text) {
    // Writes the length byte, then replaces exactly text.size() bytes after it, so the image keeps
    // its size and any bytes beyond the new text stay as they were.
    image[offset] = static_cast<char>(text.size());
    image.replace(offset + 1, text.size(), text);
}

// Every Boolean of the record with its file offset, as the file layout has it.
const QList<QPair<int, bool TQuizOptionsRec::*>> BoolOffsets = {
    {20200, &TQuizOptionsRec::CheckBox1},  {20201, &TQuizOptionsRec::CheckBox3},
    {20202, &TQuizOptionsRec::CheckBox4},  {20203, &TQuizOptionsRec::CheckBox5},
    {20207, &TQuizOptionsRec::CheckBox10}, {20209, &TQuizOptionsRec::CheckBox2},
    {20210, &TQuizOptionsRec::ak1},        {20211, &TQuizOptionsRec::ak2},
    {20212, &TQuizOptionsRec::ak3},        {20213, &TQuizOptionsRec::ak4},
    {20214, &TQuizOptionsRec::cbfa},       {20215, &TQuizOptionsRec::cbkw},
    {20216, &TQuizOptionsRec::cbuk},       {20219, &TQuizOptionsRec::cbss},
    {20220, &TQuizOptionsRec::cbrf},       {20221, &TQuizOptionsRec::cbklamm},
    {20222, &TQuizOptionsRec::cbaue},      {20223, &TQuizOptionsRec::cbast},
    {20224, &TQuizOptionsRec::cbage},      {20225, &TQuizOptionsRec::cbendung},
    {20226, &TQuizOptionsRec::cbpraep},    {20227, &TQuizOptionsRec::cbautosch},
    {20228, &TQuizOptionsRec::cbstamm},    {20229, &TQuizOptionsRec::cbgw},
    {20230, &TQuizOptionsRec::cbschnell},  {20231, &TQuizOptionsRec::rborder},
    {20232, &TQuizOptionsRec::rbrandom},   {20233, &TQuizOptionsRec::rbabnorm},
    {20234, &TQuizOptionsRec::rbabmult},   {20235, &TQuizOptionsRec::rbabvor},
    {20236, &TQuizOptionsRec::cbms},       {20237, &TQuizOptionsRec::CheckBox6},
    {20238, &TQuizOptionsRec::cbnach},     {20239, &TQuizOptionsRec::cbxmal},
    {20240, &TQuizOptionsRec::cbsyn},      {20241, &TQuizOptionsRec::cbbemerkung},
    {20292, &TQuizOptionsRec::labf},       {20293, &TQuizOptionsRec::geabf},
    {20294, &TQuizOptionsRec::seabf},      {20295, &TQuizOptionsRec::lanz},
    {20296, &TQuizOptionsRec::ganz},       {20297, &TQuizOptionsRec::sanz},
    {20298, &TQuizOptionsRec::aktign},
};

// A record in which every field differs from the defaults.
TQuizOptionsRec sampleRecord() {
    TQuizOptionsRec record;
    // Starts with every Boolean true, then clears the radio buttons below so that each group keeps
    // one checked button.
    for (const auto& [offset, member] : BoolOffsets)
        record.*member = true;
    // The order group is left with only rbrandom checked, and the mode group with only rbabvor.
    record.rborder = false;
    record.rbabnorm = record.rbabmult = false; // one button per group
    // Every value differs from its design default (ak12 5, ems 3000, edurch 1, exmal 5, separator
    // ';', attempts "1", tb1 0), so a lost field shows up in a comparison.
    record.ak12 = 9;
    record.ems = 1500;
    record.edurch = 3;
    record.exmal = -2;
    record.esyn = ',';
    record.ComboBox1 = QStringLiteral("15");
    // The CR LF pair lets the page tests check that the memo shows "\n" and stores "\r\n" again.
    record.Memo4 = QStringLiteral(".,;\r\n!?");
    record.ArticleList = {QStringLiteral("der"), QStringLiteral("die"), QStringLiteral("das")};
    record.NeverCorrectedWords = {QStringLiteral("an"), QStringLiteral("ab")};
    record.tb1 = 4;
    // Entries 0 and 99 are the first and last of the 100 pairs; "Faß" checks that ß is stored as
    // the single byte 0xDF.
    record.CompatibleWordPairs[0] = {QStringLiteral("jmd"), QStringLiteral("jemand")};
    record.CompatibleWordPairs[99] = {QStringLiteral("Faß"), QStringLiteral("Fass")};
    return record;
}

} // namespace

// The boxes field holds "caption: text" for each message shown. The folder field owns the
// temporary work folder, which init replaces before each test.
class TestQuizOptions : public QObject {
    Q_OBJECT

    QStringList boxes;
    std::unique_ptr<QTemporaryDir> folder;

  private slots:
    void init() {
        boxes.clear();
        // Without this handler a message box would wait for input; returning Ok lets the code go
        // on and lets tests count the messages.
        platform::setMessageBoxHandler([this](const platform::MessageBoxRequest& request) {
            boxes << request.caption + QStringLiteral(": ") + request.text;
            return platform::Answer::Ok;
        });
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
        // QuizOptionsFileFor and the tests build their paths under WorkDir + "/data", so every
        // file goes to the temporary folder.
        WorkDir = folder->path();
        QDir(WorkDir).mkpath(QStringLiteral("data"));
        // Resets the globals that other tests change, so no path, language or option leaks from
        // one test into the next.
        QuizOptionsPath.clear();
        CurrentLanguage.clear();
        GeneralOptions = TGeneralOptionsRec();
        QuizOptions = TQuizOptionsRec();
    }
    // Clears the handler set in init once each test has finished.
    void cleanup() { platform::setMessageBoxHandler({}); }

    // The layout traced here is as follows. The 100 left words fill 0–10099 and the right words
    // 10100–20199, each 101 bytes. The Booleans start at 20200, and ak12, ems, edurch, exmal and
    // esyn sit at 20256–20275. The attempts text takes 129 bytes from 20308, and Memo4 takes 129
    // bytes from 20437. The 200 articles run from 20566 to 40765 and the 200 never-corrected words
    // from 40766 to 60965. The two counts sit at 60968 and 60972, and tb1 at 60976 ends the image
    // at 60980.
    void fieldsAtTheirOffsets() {
        const QByteArray image = sampleRecord().toBytes();
        QCOMPARE(image.size(), 60980);
        QCOMPARE(intAt(image, 20256), 9);
        QCOMPARE(intAt(image, 20260), 1500);
        QCOMPARE(intAt(image, 20264), 3);
        QCOMPARE(intAt(image, 20268), -2);
        QCOMPARE(intAt(image, 20272), int(','));
        QCOMPARE(stringAt(image, 20308), QByteArray("15"));
        QCOMPARE(stringAt(image, 20437), QByteArray(".,;\r\n!?"));
        QCOMPARE(stringAt(image, 20566), QByteArray("der"));
        // The third article begins two 101-byte slots after the first, at 20768.
        QCOMPARE(stringAt(image, 20566 + 2 * 101), QByteArray("das"));
        QCOMPARE(stringAt(image, 40766 + 101), QByteArray("ab"));
        QCOMPARE(intAt(image, 60968), 3);
        QCOMPARE(intAt(image, 60972), 2);
        QCOMPARE(intAt(image, 60976), 4);
        QCOMPARE(stringAt(image, 0), QByteArray("jmd"));
        QCOMPARE(stringAt(image, 10100), QByteArray("jemand"));
        // The left word of pair 99 sits at 99 × 101 = 9999, and its ß is the byte 0xDF.
        QCOMPARE(stringAt(image, 99 * 101), QByteArray("Fa\xdf"));
        QCOMPARE(stringAt(image, 10100 + 99 * 101), QByteArray("Fass"));

        // Each Boolean sets exactly its own byte.
        for (const auto& [offset, member] : BoolOffsets) {
            TQuizOptionsRec record;
            // Both radio buttons default to true, so they are cleared first; otherwise their bytes
            // would be 1 and the check would fail for every other member.
            record.rborder = record.rbabnorm = false;
            record.*member = true;
            const QByteArray bytes = record.toBytes();
            // In the Boolean area a true member is byte 1 and everything else, reserved bytes
            // included, is byte 0.
            for (int i = 20200; i < 20308; ++i)
                if (i < 20256 || i >= 20292) // the integers lie between
                    QVERIFY2(bytes[i] == (i == offset ? 1 : 0),
                             qPrintable(QString::number(offset)));
        }

        // The display time alone, as a hand-made file would hold it.
        QByteArray file = TQuizOptionsRec().toBytes();
        // Only the display time changes in a default image; fromBytes accepts a full-size image
        // and takes 4321 as it stands.
        putInt(file, 20260, 4321);
        TQuizOptionsRec read;
        QVERIFY(read.fromBytes(file));
        QCOMPARE(read.ems, 4321);
    }

    // Saves the sample, checks the file size and compares the images, which covers every field at
    // once; an empty boxes list shows that success raises no message.
    void roundTripThroughTheFile() {
        const QString path = WorkDir + "/data/Option.dat";
        const TQuizOptionsRec written = sampleRecord();
        QVERIFY(written.save(path));
        QCOMPARE(QFileInfo(path).size(), 60980);
        TQuizOptionsRec read;
        QVERIFY(read.load(path));
        QCOMPARE(read.toBytes(), written.toBytes());
        QCOMPARE(read.ArticleList, written.ArticleList);
        QCOMPARE(read.CompatibleWordPairs[99], written.CompatibleWordPairs[99]);
        // The radio choice of the mode group survives the file.
        QCOMPARE(read.rbabvor, true);
        QCOMPARE(read.rbabnorm, false);
        QVERIFY(boxes.isEmpty());
    }

    // Both a missing file and a file one byte short make load return false and reset the record to
    // the design values, not keep the sample's values.
    void missingOrShortFileGivesTheDesignValues() {
        for (const QByteArray& content : {QByteArray(), QByteArray(60979, '\1')}) {
            const QString path = WorkDir + "/data/Option.dat";
            QFile::remove(path);
            // A default QByteArray is null, so the first pass writes no file at all; the second
            // writes 60979 bytes of 0x01.
            if (!content.isNull()) writeFile(path, content);
            TQuizOptionsRec record = sampleRecord();
            QVERIFY(!record.load(path));
            QCOMPARE(record.ems, 3000);
            QVERIFY(record.rbabnorm && !record.rbabmult && !record.rbabvor);
            QVERIFY(record.rborder && !record.rbrandom);
            QCOMPARE(record.ak12, 5);
            QCOMPARE(record.tb1, 0);
            QCOMPARE(record.edurch, 1);
            QCOMPARE(record.exmal, 5);
            // The design separator is ';', code 59.
            QCOMPARE(record.synonymSeparator(), QChar(';'));
            QCOMPARE(record.ComboBox1, QStringLiteral("1"));
            QVERIFY(!record.CheckBox3 && !record.cbsyn && !record.aktign);
            QVERIFY(record.ArticleList.isEmpty() && record.Memo4.isEmpty());
            QCOMPARE(record.CompatibleWordPairs[0], CompatibleWordPair());
        }
        QVERIFY(boxes.isEmpty());
    }

    // A display time of 100000 or -1 is out of range: ems falls back to 3000 and the mode is
    // forced back to normal, even though the file chose rbabvor.
    void displayTimeOutOfRangeFallsBackToNormalMode() {
        for (const qint32 time : {100000, -1}) {
            QByteArray image = TQuizOptionsRec().toBytes();
            putInt(image, 20260, time);
            image[20233] = 0; // rbabnorm
            image[20235] = 1; // rbabvor
            TQuizOptionsRec record;
            QVERIFY(record.fromBytes(image));
            QCOMPARE(record.ems, 3000);
            QVERIFY(record.rbabnorm && !record.rbabvor && !record.rbabmult);
        }
        // 99999 is kept, and the file's choice of rbabvor stays, so 99999 is the highest tested
        // time accepted.
        QByteArray image = TQuizOptionsRec().toBytes();
        putInt(image, 20260, 99999);
        image[20233] = 0;
        image[20235] = 1;
        TQuizOptionsRec record;
        QVERIFY(record.fromBytes(image));
        QCOMPARE(record.ems, 99999);
        QVERIFY(record.rbabvor && !record.rbabnorm);
    }

    // Fields are clamped as they are read. ak12 99 becomes 14, tb1 -4 becomes 0, an article count
    // of 5000 becomes 200, and a count of -1 gives an empty list. edurch 1234567 becomes 99999 and
    // exmal -99999 becomes -9999.
    void valuesFromTheFileAreClamped() {
        QByteArray image = TQuizOptionsRec().toBytes();
        putInt(image, 20256, 99);      // ak12
        putInt(image, 60976, -4);      // tb1
        putInt(image, 60968, 5000);    // article count
        putInt(image, 60972, -1);      // never-corrected count
        putInt(image, 20264, 1234567); // edurch: more than five digits
        putInt(image, 20268, -99999);  // exmal
        // The low byte 0x3B is 59, the code of ';', so the separator reads as ';'.
        putInt(image, 20272, 0x1203B); // esyn: only the low byte counts
        // Length bytes are cut to the slot: 200 becomes 128 for the attempts text, 255 and 101
        // become 100 for the 101-byte slots.
        image[20308] = char(200);      // a length beyond string[128]
        image[0] = char(255);          // a length beyond string[100]
        image[20566] = char(101);
        TQuizOptionsRec record;
        QVERIFY(record.fromBytes(image));
        QCOMPARE(record.ak12, 14);
        QCOMPARE(record.tb1, 0);
        QCOMPARE(record.ArticleList.size(), 200);
        QCOMPARE(record.ArticleList[0].size(), 100);
        QVERIFY(record.NeverCorrectedWords.isEmpty());
        QCOMPARE(record.edurch, 99999);
        QCOMPARE(record.exmal, -9999);
        QCOMPARE(record.synonymSeparator(), QChar(';'));
        QCOMPARE(record.ComboBox1.size(), 128);
        QCOMPARE(record.CompatibleWordPairs[0].left.size(), 100);

        // A zero separator code cannot be typed: it reads as ";".
        putInt(image, 20272, 0);
        QVERIFY(record.fromBytes(image));
        QCOMPARE(record.esyn, 59);
    }

    // Storing cuts as well: 201 articles keep the first 200 (the last stored is "a199"), 150 x's
    // keep 100, 130 sevens keep 128 and 120 r's keep 100.
    void listsAndTextsAreCutWhenStored() {
        TQuizOptionsRec record;
        for (int i = 0; i < 201; ++i)
            record.ArticleList << QStringLiteral("a%1").arg(i);
        record.NeverCorrectedWords = {QString(150, QLatin1Char('x'))};
        record.ComboBox1 = QString(130, QLatin1Char('7'));
        record.CompatibleWordPairs[5].right = QString(120, QLatin1Char('r'));
        const QByteArray image = record.toBytes();
        QCOMPARE(intAt(image, 60968), 200);
        QCOMPARE(stringAt(image, 20566 + 199 * 101), QByteArray("a199"));
        QCOMPARE(stringAt(image, 40766), QByteArray(100, 'x'));
        QCOMPARE(stringAt(image, 20308), QByteArray(128, '7'));
        QCOMPARE(stringAt(image, 10100 + 5 * 101), QByteArray(100, 'r'));
        // The bytes that follow the lists are untouched by the cut.
        QCOMPARE(intAt(image, 60972), 1);
    }

    // Fills the reserved bytes with 0x5A and plants other stray data, then loads, changes two
    // fields and saves. The written file shows what save rewrites and what it keeps.
    void reservedBytesAreWrittenAsZeroAndTrueAsOne() {
        const QString path = WorkDir + "/data/Option.dat";
        QByteArray image = TQuizOptionsRec().toBytes();
        const int reserved[] = {20204, 20205, 20206, 20208, 20217, 20218, 20242,
                                20255, 20276, 20291, 20299, 20307, 60966, 60967};
        for (const int offset : reserved)
            image[offset] = char(0x5A);
        putString(image, 20566 + 7 * 101, "alt"); // a line beyond the stored count
        putString(image, 20308, "3");
        image[20308 + 1 + 1] = 'Q';       // a stale byte after the attempts text
        // Any nonzero byte reads as true; the next save writes it as 1.
        image[20229] = 2;                 // a "true" written as 2 by another copy
        // Only the low byte counts on reading, so the saved integer is plain 59 with the high
        // bytes zero.
        putInt(image, 20272, 0x1234003B); // ";" with high bytes another copy left
        writeFile(path, image);

        TQuizOptionsRec record;
        QVERIFY(record.load(path));
        QVERIFY(record.cbgw);
        QCOMPARE(record.synonymSeparator(), QChar(';'));
        record.cbss = true;
        record.ArticleList = {QStringLiteral("le")};
        QVERIFY(record.save(path));

        // Reserved bytes come back as zero, while the slot beyond the new article count and the
        // byte after the attempts text keep their old content.
        const QByteArray written = readFile(path);
        for (const int offset : reserved)
            QCOMPARE(written[offset], char(0));
        QCOMPARE(written[20229], char(1));
        QCOMPARE(intAt(written, 20272), 59);
        // String tails and list entries beyond the count are no reserved bytes.
        QCOMPARE(stringAt(written, 20566 + 7 * 101), QByteArray("alt"));
        QCOMPARE(written[20308 + 2], 'Q');
        QCOMPARE(written[20219], char(1));
        QCOMPARE(stringAt(written, 20566), QByteArray("le"));
        QCOMPARE(intAt(written, 60968), 1);
    }

    // A plain file named blocker stands where a folder is needed, so the save cannot create its
    // file. save returns false and shows exactly one message with the caption "Fehler".
    void failedWriteIsReported() {
        writeFile(WorkDir + "/blocker", "x");
        QVERIFY(!TQuizOptionsRec().save(WorkDir + "/blocker/Option.dat"));
        QCOMPARE(boxes.size(), 1);
        QVERIFY(boxes[0].startsWith(QStringLiteral("Fehler: Die Abfrageeinstellungen konnten "
                                                   "nicht in der Datei")));
    }

    // Without the per-language flag every language shares Option.dat; with it the file is the
    // language name plus "o.dat".
    void perLanguageFile() {
        QCOMPARE(QuizOptionsFileFor("Latein", false), WorkDir + "/data/Option.dat");
        QCOMPARE(QuizOptionsFileFor("Latein", true), WorkDir + "/data/Lateino.dat");
        // An existing file is found whatever its case; a language cannot lead
        // out of the data folder.
        writeFile(WorkDir + "/data/GRIECHISCHO.DAT", "x");
        // The existing upper-case file is returned as it is named on disk.
        QCOMPARE(QuizOptionsFileFor("Griechisch", true), WorkDir + "/data/GRIECHISCHO.DAT");
        // The slash is replaced by "_", so the name stays inside the data folder.
        QCOMPARE(QuizOptionsFileFor("../x", true), WorkDir + "/data/.._xo.dat");

        // The per-language file starts as a copy of the shared one and is
        // never overwritten afterwards.
        QuizOptions = sampleRecord();
        QuizOptionsPath = WorkDir + "/data/Option.dat";
        QVERIFY(saveQuizOptions());
        GeneralOptions.AbfJedAn = true;
        CurrentLanguage = QStringLiteral("Latein");
        // With AbfJedAn on and a language set, the path moves to Lateino.dat, which does not exist
        // yet and is created as a byte copy of Option.dat.
        chooseQuizOptionsPath();
        QCOMPARE(QuizOptionsPath, WorkDir + "/data/Lateino.dat");
        QCOMPARE(readFile(QuizOptionsPath), readFile(WorkDir + "/data/Option.dat"));
        QuizOptions.ems = 777;
        QVERIFY(saveQuizOptions());
        // Choosing again keeps the saved 777, so an existing per-language file is not replaced by
        // the shared one.
        chooseQuizOptionsPath();
        QVERIFY(loadQuizOptions());
        QCOMPARE(QuizOptions.ems, 777);
        GeneralOptions.AbfJedAn = false;
        // Turning AbfJedAn off goes back to Option.dat, which still holds the sample's 1500.
        chooseQuizOptionsPath();
        QVERIFY(loadQuizOptions());
        QCOMPARE(QuizOptions.ems, 1500);
    }

    // Accepts an optional sign, decimal digits or "$" followed by hexadecimal digits, across the
    // full qint32 range.
    void wholeNumbers() {
        QCOMPARE(parseWholeNumber("3000"), std::optional<qint32>(3000));
        QCOMPARE(parseWholeNumber("-12"), std::optional<qint32>(-12));
        QCOMPARE(parseWholeNumber("+7"), std::optional<qint32>(7));
        QCOMPARE(parseWholeNumber("$1F"), std::optional<qint32>(31));
        QCOMPARE(parseWholeNumber("-$10"), std::optional<qint32>(-16));
        QCOMPARE(parseWholeNumber("2147483647"), std::optional<qint32>(2147483647));
        QCOMPARE(parseWholeNumber("-2147483648"), std::optional<qint32>(-2147483647 - 1));
        // Rejects empty text, a bare sign or "$", letters, fractions, surrounding spaces, values
        // past qint32 and digits other than ASCII.
        for (const char* bad : {"", "-", "$", "abc", "1.5", " 1", "1 ", "12a", "$G", "2147483648",
                                "99999999999999999999", "١٢"})
            QVERIFY2(!parseWholeNumber(QString::fromUtf8(bad)), bad);
    }

    void numberFieldCheck() {
        // Text that is no whole number is replaced by the fallback, the check returns false and
        // one message with an empty caption is shown.
        QString text = QStringLiteral("fünf");
        QVERIFY(!checkNumberField(text, QStringLiteral("5")));
        QCOMPARE(text, QStringLiteral("5"));
        QCOMPARE(boxes, QStringList{QStringLiteral(
                            ": In dieses Feld dürfen nur Zahlen eingegeben werden.")});
        boxes.clear();
        text = QStringLiteral("-3"); // a negative whole number is accepted
        QVERIFY(checkNumberField(text, QStringLiteral("5")));
        QCOMPARE(text, QStringLiteral("-3"));
        // Empty text also fails, takes the fallback and shows a message.
        text.clear();
        QVERIFY(!checkNumberField(text, QStringLiteral("1")));
        QCOMPARE(text, QStringLiteral("1"));
        QCOMPARE(boxes.size(), 1);

        // Attempts: empty is quietly one, letters become 1000 with the message.
        boxes.clear();
        text.clear();
        QVERIFY(!checkAttemptsField(text));
        QCOMPARE(text, QStringLiteral("1"));
        QVERIFY(boxes.isEmpty());
        text = QStringLiteral("viele");
        QVERIFY(!checkAttemptsField(text));
        QCOMPARE(text, QStringLiteral("1000"));
        QCOMPARE(boxes.size(), 1);

        // An empty separator or one outside the stored character set becomes ';', and
        // separatorCode maps empty text to 59.
        text.clear();
        checkSeparatorField(text);
        QCOMPARE(text, QStringLiteral(";"));
        text = QStringLiteral("→");
        checkSeparatorField(text);
        QCOMPARE(text, QStringLiteral(";"));
        QCOMPARE(separatorCode(QString()), 59);
        QCOMPARE(separatorCode(QStringLiteral("/")), int('/'));
    }

    // The attempt limit normally comes from the attempts text, with 1 for text that is not a
    // number or empty.
    void attemptLimit() {
        TQuizOptionsRec record;
        QCOMPARE(record.attemptLimit(), 1);
        record.ComboBox1 = QStringLiteral("1000");
        QCOMPARE(record.attemptLimit(), 1000);
        record.ComboBox1 = QStringLiteral("kaputt");
        QCOMPARE(record.attemptLimit(), 1);
        record.ComboBox1 = QString();
        QCOMPARE(record.attemptLimit(), 1);
        // In rbabvor mode edurch is used instead, so 4 gives 4 and 0 falls back to 1.
        record.rbabvor = true;
        record.edurch = 4;
        QCOMPARE(record.attemptLimit(), 4);
        record.edurch = 0; // no pass would end the quiz
        QCOMPARE(record.attemptLimit(), 1);
    }

    void pageShowsAndStoresEveryOption() {
        TQuizOptionsRec record = sampleRecord();
        // The page works on the record it is given. Its constructor shows the record: the radio
        // pair, number texts, combo text, slider values, memos and the word-pair table.
        QuizOptionsPage page(&record);
        QVERIFY(page.rbabvor->isChecked() && !page.rbabnorm->isChecked());
        QVERIFY(!page.rborder->isChecked() && page.rbrandom->isChecked());
        QCOMPARE(page.ems->text(), QStringLiteral("1500"));
        QCOMPARE(page.exmal->text(), QStringLiteral("-2"));
        QCOMPARE(page.esyn->text(), QStringLiteral(","));
        QCOMPARE(page.ComboBox1->currentText(), QStringLiteral("15"));
        QCOMPARE(page.ak12->value(), 9);
        QCOMPARE(page.tb1->value(), 4);
        // The memo shows "\n" where the record holds "\r\n".
        QCOMPARE(page.Memo4->toPlainText(), QStringLiteral(".,;\n!?"));
        QCOMPARE(page.Memo3->toPlainText(), QStringLiteral("der\ndie\ndas"));
        // Column 0 of row 99 in lkw is the left word of pair 99.
        QCOMPARE(page.lkw->item(99, 0)->text(), QStringLiteral("Faß"));
        QVERIFY(page.CheckBox10->isChecked() && page.aktign->isChecked() && page.cbms->isChecked());

        // Back from the controls into a record of defaults: the same image.
        const QByteArray expected = record.toBytes();
        // The page still points at the same variable, so storeControls fills the reset record from
        // the controls and yields the sample's image again.
        record = TQuizOptionsRec();
        page.storeControls();
        QCOMPARE(record.toBytes(), expected);
        QCOMPARE(record.Memo4, QStringLiteral(".,;\r\n!?"));

        // And the defaults the other way round.
        record = TQuizOptionsRec();
        page.loadControls();
        const QByteArray defaults = record.toBytes();
        record = sampleRecord();
        page.storeControls();
        QCOMPARE(record.toBytes(), defaults);
        QVERIFY(page.rborder->isChecked() && page.rbabnorm->isChecked());
    }

    // Each control writes its change to the record at once, with no explicit store call.
    void pageChangesCountAtOnce() {
        TQuizOptionsRec record;
        QuizOptionsPage page(&record);
        page.CheckBox3->setChecked(true);
        QVERIFY(record.CheckBox3);
        page.rbabmult->setChecked(true);
        QVERIFY(record.rbabmult && !record.rbabnorm);
        // The trailing newline adds no empty entry.
        page.ukb->setPlainText(QStringLiteral("an\nab\n"));
        QCOMPARE(record.NeverCorrectedWords, QStringList({"an", "ab"}));
        page.lkw->item(3, 1)->setText(QStringLiteral("jemand"));
        QCOMPARE(record.CompatibleWordPairs[3].right, QStringLiteral("jemand"));
        // The texts are stored in Windows-1252: a letter beyond it is refused.
        page.esyn->clear();
        page.lkw->setCurrentCell(3, 1);
        QCOMPARE(
            fieldsRefusing({page.ComboBox1, page.esyn, page.Memo4, page.Memo3, page.ukb, page.lkw},
                           QStringLiteral("ā")),
            6);
        QCOMPARE(record.CompatibleWordPairs[3].right, QStringLiteral("jemand"));
        QCOMPARE(record.NeverCorrectedWords, QStringList({"an", "ab"}));
        // A memo of 201 lines stores 200, a long line its first 100 characters.
        QStringList lines;
        for (int i = 0; i < 201; ++i)
            lines << (i == 0 ? QString(150, QLatin1Char('w')) : QStringLiteral("x"));
        // 201 lines store 200 entries, and the first line of 150 characters keeps 100.
        page.Memo3->setPlainText(lines.join('\n'));
        QCOMPARE(record.ArticleList.size(), 200);
        QCOMPARE(record.ArticleList[0].size(), 100);
        QVERIFY(boxes.isEmpty());
    }

    // In normal mode the display-time and pass fields with their labels are off, and cbms is off.
    void modeEnablesItsFields() {
        TQuizOptionsRec record;
        QuizOptionsPage page(&record);
        QVERIFY(!page.ems->isEnabled() && !page.edurch->isEnabled() && !page.cbnach->isEnabled());
        QVERIFY(!page.Label6->isEnabled() && !page.label21->isEnabled());
        QVERIFY(!page.cbms->isEnabled());
        // rbabvor turns on ems, edurch and Label7 but leaves cbms off; rbabmult turns cbms on and
        // ems off again.
        page.rbabvor->setChecked(true);
        QVERIFY(page.ems->isEnabled() && page.edurch->isEnabled() && page.Label7->isEnabled());
        QVERIFY(!page.cbms->isEnabled());
        page.rbabmult->setChecked(true);
        QVERIFY(!page.ems->isEnabled() && page.cbms->isEnabled());
    }

    // Each handler puts a fallback into an invalid field: exmal 5, ems 3000, edurch 1, attempts
    // "1" and separator ";". The handlers for exmal, ems and edurch each show a message, three in
    // all; the empty attempts and separator texts are replaced silently.
    void pageExitChecks() {
        TQuizOptionsRec record;
        QuizOptionsPage page(&record);
        page.exmal->setText(QStringLiteral("abc"));
        page.exmalChange();
        QCOMPARE(page.exmal->text(), QStringLiteral("5"));
        QCOMPARE(record.exmal, 5);
        QCOMPARE(boxes.size(), 1);
        page.ems->setText(QStringLiteral("x"));
        page.emsExit();
        QCOMPARE(page.ems->text(), QStringLiteral("3000"));
        page.edurch->setText(QStringLiteral("-"));
        page.edurchExit();
        QCOMPARE(page.edurch->text(), QStringLiteral("1"));
        page.ComboBox1->setEditText(QString());
        page.ComboBox1Exit();
        QCOMPARE(page.ComboBox1->currentText(), QStringLiteral("1"));
        page.esyn->clear();
        page.esynExit();
        QCOMPARE(page.esyn->text(), QStringLiteral(";"));
        QCOMPARE(boxes.size(), 3);
    }

    void pageReadsAndWritesTheFile() {
        QuizOptionsPath = WorkDir + "/data/Option.dat";
        TQuizOptionsRec stored = sampleRecord();
        QVERIFY(stored.save(QuizOptionsPath));

        // A page made without a record works on the global QuizOptions, and FormCreate loads it
        // from QuizOptionsPath.
        QuizOptionsPage page;
        QCOMPARE(page.options(), &QuizOptions);
        page.FormCreate();
        QCOMPARE(QuizOptions.toBytes(), stored.toBytes());
        QCOMPARE(page.ems->text(), QStringLiteral("1500"));

        // Leaving with an empty separator and letters in a number field.
        page.esyn->clear();
        page.ems->setText(QStringLiteral("zehn"));
        QVERIFY(page.schlie());
        const QByteArray written = readFile(QuizOptionsPath);
        QCOMPARE(intAt(written, 20272), 59);
        QCOMPARE(intAt(written, 20260), 3000);
        QCOMPARE(boxes.size(), 1);
    }
};

// Creates the application object the widget tests need and runs every private slot as a test; the
// moc include that follows is needed because the Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(TestQuizOptions)
#include "tst_quizoptions.moc"
