#include "platform/codec.h"

#include <QtTest>

using namespace platform;

class TestCodec : public QObject {
    Q_OBJECT
  private slots:
    void everyByteSurvivesTheStoredForm() {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(static_cast<char>(b));
        const QString stored = codec::fromBytes(all);
        QCOMPARE(stored.size(), 256);
        QCOMPARE(codec::toBytes(stored), all);
        // The five bytes Windows-1252 leaves free keep their own code points.
        for (int b : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
            QCOMPARE(stored.at(b).unicode(), char16_t(b));
        QCOMPARE(stored.at(0x80), QChar(0x20AC));
        QCOMPARE(stored.at(0xE4), QChar(0x00E4));
    }

    void everyCharacterSetIsABijection_data() {
        QTest::addColumn<int>("charset");
        for (int set : {0, 1, 2, 77, 128, 161, 162, 163, 177, 178, 186, 204, 222, 238, 255})
            QTest::newRow(qPrintable(QString::number(set))) << set;
    }
    void everyCharacterSetIsABijection() {
        QFETCH(int, charset);
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(static_cast<char>(b));
        const QString stored = codec::fromBytes(all);
        const QString shown = codec::toDisplay(stored, charset);
        QCOMPARE(QSet<QChar>(shown.begin(), shown.end()).size(), 256);
        QCOMPARE(codec::fromDisplay(shown, charset), stored);
    }

    void greekShowsTheStoredBytesAsGreekLetters() {
        // Bytes 0xE1 0xE2 0xE3 are alpha, beta, gamma in the Greek code page.
        const QString stored = codec::fromBytes(QByteArray("\xE1\xE2\xE3"));
        QCOMPARE(codec::toDisplay(stored, 161), QStringLiteral("αβγ"));
        QCOMPARE(codec::fromDisplay(QStringLiteral("αβγ"), 161), stored);
        QCOMPARE(codec::toDisplay(stored, 1), stored);
        QCOMPARE(codec::toDisplay(QStringLiteral("abc"), 177), QStringLiteral("abc"));
        QCOMPARE(codec::toDisplay(codec::fromBytes(QByteArray("\xE0")), 177), QStringLiteral("א"));
        QCOMPARE(codec::toDisplay(QStringLiteral("A"), 2), QString(QChar(0xF041)));
    }

    void lettersASetLacksAreKeptOrNamed() {
        // A letter that no stored byte stands for is kept as itself and shown
        // again; only the 8-bit form has no place for it.
        const QString polytonic = QStringLiteral("ἄνθρωπος ж");
        const QString stored = codec::fromDisplay(polytonic, 161);
        QCOMPARE(stored.at(0), QChar(0x1F04));
        QCOMPARE(codec::toDisplay(stored, 161), polytonic);
        QCOMPARE(codec::fromDisplay(QStringLiteral("amāre"), 1), QStringLiteral("amāre"));
        QVERIFY(!codec::fitsBytes(stored));
        QVERIFY(codec::fitsBytes(codec::fromDisplay(QStringLiteral("άνθρωπος"), 161)));
        QCOMPARE(codec::toBytes(QStringLiteral("aж")), QByteArray("a?"));
        // Compared by their codes, kept letters follow every byte.
        QCOMPARE(codec::byteCodes(QStringLiteral("€ä")), QString(QChar(0x80)) + QChar(0xE4));
        QVERIFY(codec::byteCodes(QStringLiteral("ā")) > codec::byteCodes(QStringLiteral("ÿ")));
        QCOMPARE(codec::fromByteCodes(codec::byteCodes(stored)), stored);
        // A byte of its own: neither a letter kept as itself nor "?".
        QCOMPARE(codec::charactersWithoutByte(QStringLiteral("ἀγαθός é ā"), 161),
                 QStringLiteral("ἀéā"));
        QCOMPARE(codec::charactersWithoutByte(QStringLiteral("aā"), 2), QStringLiteral("ā"));
        // The symbol set is typed on the Latin keys: "é" is its byte there.
        QCOMPARE(codec::fromDisplay(QStringLiteral("é"), 2), QStringLiteral("é"));
    }

    // A Latin letter the field's code page lacks is kept decomposed, or as its
    // code when it has no decomposition: shown as the letter in the field's
    // set and in any other, one letter when compared, one "?" in 8 bits.
    void latinLettersTheCodePageLacks_data() {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("charset");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("letters");
        const QString alpha = codec::storedChar(0xE1); // α in the Greek code page
        QTest::newRow("greek") << "potamolávrako, μπ" << 161
                               << "potamola\u0301vrako, " + codec::fromBytes("\xEC\xF0") << 17;
        QTest::newRow("no decomposition") << "Œuvre ßæ" << 161 << "\uE08Cuvre \uE0DF\uE0E6" << 8;
        QTest::newRow("cyrillic") << "résumé" << 204 << "re\u0301sume\u0301" << 6;
        QTest::newRow("mark of the code page")
            << "Ã" << 163 << QString("A") + codec::storedChar(0xDE) << 2;
        QTest::newRow("greek letter and mark") << "α\u0301ἄ" << 161 << alpha + "\u0301ἄ" << 3;
        QTest::newRow("hebrew points") << "שָׁ" << 177 << codec::fromBytes("\xF9\xC8\xD1") << 3;
        QTest::newRow("windows-1252") << "é" << 1 << "é" << 1;
    }
    void latinLettersTheCodePageLacks() {
        QFETCH(QString, shown);
        QFETCH(int, charset);
        QFETCH(QString, stored);
        QFETCH(int, letters);
        QCOMPARE(codec::fromDisplay(shown, charset), stored);
        const QString again = codec::toDisplay(stored, charset);
        QCOMPARE(again.size(), stored.size());
        QCOMPARE(codec::composedLatinLetters(again), shown);
        QCOMPARE(codec::fromDisplay(again, charset), stored);
        const QString codes = codec::byteCodes(stored);
        QCOMPARE(codes.size(), letters);
        QCOMPARE(codec::fromByteCodes(codes), stored);
        QCOMPARE(codec::toBytes(stored).size(), letters);
        // A field's width never parts a letter from its accents (where a
        // letter with its accent fits at all).
        for (qsizetype width = 2; width <= stored.size(); ++width) {
            const QString cut = codec::cutToLength(stored, width);
            QVERIFY(cut.size() <= width && stored.startsWith(cut));
            QVERIFY(cut.size() == stored.size() || !stored.at(cut.size()).isMark());
        }
        // A database whose character set is changed shows its Latin letters still.
        if (codec::fitsBytes(shown) && !codec::fitsBytes(stored))
            QCOMPARE(codec::composedLatinLetters(codec::toDisplay(stored, 1)), shown);
    }

    void memoLinesAreStoredWithCrLf() {
        QCOMPARE(codec::memoFromWidget(QStringLiteral("a\nb")), QStringLiteral("a\r\nb"));
        QCOMPARE(codec::memoFromWidget(QStringLiteral("a\r\nb\rc")), QStringLiteral("a\r\nb\r\nc"));
        QCOMPARE(codec::memoToWidget(QStringLiteral("a\r\nb")), QStringLiteral("a\nb"));
    }
};

QTEST_GUILESS_MAIN(TestCodec)
#include "tst_codec.moc"
