/*
 * Table-driven Qt tests for the quiz answer comparison. They check the line verdict of Vergleich
 * and compareLine, the helpers CorrectionLimit, StripParentheses and FoldCase, the splitting of
 * meanings and typed lines, judgeAnswer over several meanings, and sfpruf for principal parts,
 * genitive and genus. Most rows build a ComparisonOptions from a space-separated word list through
 * opts() and then adjust it with the with* helpers. A byte form is built with stored() or greek()
 * wherever a row depends on the stored code-page text rather than on Unicode. The vergleich rows
 * go through compare(), which needs both Vergleich's result and the rewritten pair to be equal.
 */
#include "platform/codec.h"
#include "quiz/answercomparison.h"
#include "quiz/comparisonspecialforms.h"

#include <QtTest>
#include <map>

using comparison::ComparePair;
using comparison::ComparisonOptions;

// Needed so QTest::addColumn<ComparisonOptions> and QFETCH can carry whole option sets inside data
// rows.
Q_DECLARE_METATYPE(comparison::ComparisonOptions)

namespace {

// Options from a list of words: the names of the check boxes to tick,
// "typos" for ak1..ak4, and "ak12=n", "charset=n", "font=name", "esyn=c".
ComparisonOptions opts(const QString& words = QString()) {
    // Maps each flag word to a pointer-to-member, so one lookup can tick any boolean field; a word
    // must match a key exactly and case-sensitively.
    static const std::map<QString, bool ComparisonOptions::*> flags = {
        {"aktign", &ComparisonOptions::aktign},
        {"uber", &ComparisonOptions::uber},
        {"cbfa", &ComparisonOptions::cbfa},
        {"cbkw", &ComparisonOptions::cbkw},
        {"cbss", &ComparisonOptions::cbss},
        {"CheckBox5", &ComparisonOptions::CheckBox5},
        {"CheckBox3", &ComparisonOptions::CheckBox3},
        {"CheckBox2", &ComparisonOptions::CheckBox2},
        {"CheckBox4", &ComparisonOptions::CheckBox4},
        {"ak1", &ComparisonOptions::ak1},
        {"ak2", &ComparisonOptions::ak2},
        {"ak3", &ComparisonOptions::ak3},
        {"ak4", &ComparisonOptions::ak4},
        {"cbuk", &ComparisonOptions::cbuk},
        {"cbrf", &ComparisonOptions::cbrf},
        {"cbklamm", &ComparisonOptions::cbklamm},
        {"cbsyn", &ComparisonOptions::cbsyn},
        {"cbaue", &ComparisonOptions::cbaue},
        {"cbast", &ComparisonOptions::cbast},
        {"cbage", &ComparisonOptions::cbage},
        {"labf", &ComparisonOptions::labf},
        {"geabf", &ComparisonOptions::geabf},
        {"seabf", &ComparisonOptions::seabf},
        {"cbstamm", &ComparisonOptions::cbstamm},
        {"cbendung", &ComparisonOptions::cbendung},
        {"cbpraep", &ComparisonOptions::cbpraep},
        {"rbabmult", &ComparisonOptions::rbabmult},
    };
    ComparisonOptions o;
    // Words are split on single blanks with empty parts skipped, so doubled blanks are harmless.
    // The special words are tested before the flag map, so a prefix such as "ak12=" never reaches
    // the exact lookup.
    for (const QString& word : words.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // Everything after the first '=' is the value: "font=a=b" gives "a=b". A word without '='
        // gives an empty value, and "esyn=" sets an empty separator on purpose.
        const QString value = word.section(QLatin1Char('='), 1);
        if (word == QLatin1String("typos"))
            o.ak1 = o.ak2 = o.ak3 = o.ak4 = true;
        else if (word.startsWith(QLatin1String("ak12=")))
            o.ak12 = value.toInt();
        else if (word.startsWith(QLatin1String("charset=")))
            o.WordFontCharset = value.toInt();
        else if (word.startsWith(QLatin1String("font=")))
            o.foreignFontName = value;
        else if (word.startsWith(QLatin1String("esyn=")))
            o.esyn = value;
        else if (auto it = flags.find(word); it != flags.end())
            o.*(it->second) = true;
        else
            qFatal("unknown option %s", qPrintable(word));
    }
    // Every unknown word ends the run through qFatal, so a misspelt option in a row fails loudly
    // instead of silently testing the defaults.
    return o;
}

// The with* helpers take the options by value and return the changed copy, so they chain onto
// opts() inside a row expression.
ComparisonOptions withArticles(ComparisonOptions o, const QStringList& lines) {
    o.Memo3 = lines;
    return o;
}
ComparisonOptions withNeverCorrected(ComparisonOptions o, const QStringList& lines) {
    o.ukb = lines;
    return o;
}
ComparisonOptions withPunctuation(ComparisonOptions o, const QString& marks) {
    o.Memo4 = marks;
    return o;
}
ComparisonOptions withPair(ComparisonOptions o, const QString& left, const QString& right) {
    o.lkw.append({left, right});
    return o;
}

// Each int is cast to char, so values above 127 keep their byte pattern. The codec then turns the
// raw sequence into the QString a row compares, letting rows state stored text byte by byte.
QString stored(std::initializer_list<int> bytes) {
    QByteArray raw;
    for (int b : bytes)
        raw.append(static_cast<char>(b));
    return platform::codec::fromBytes(raw);
}

// The pair is a local copy, so the rewriting that Vergleich does to it (see
// fillerStaysWhenCorrectionRunsOut) never touches the row data.
bool compare(const QString& given, const QString& expected, const ComparisonOptions& o) {
    ComparePair pair{given, expected};
    const bool match = comparison::Vergleich(pair, o);
    // The caller relies on the verdict being the equality of the pair.
    return match && pair.matches();
}

} // namespace

class TestAnswerComparison : public QObject {
    Q_OBJECT
  private slots:
    // Each row names its options, the typed answer, the stored answer and the expected verdict.
    // vergleich() runs them one by one through compare().
    void vergleich_data() {
        QTest::addColumn<ComparisonOptions>("options");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("match");

        // Without options only equal texts match.
        QTest::newRow("equal") << opts() << "Haus"
                               << "Haus" << true;
        // A plain run does not fold case, so one differing capital is enough to fail.
        QTest::newRow("case matters") << opts() << "haus"
                                      << "Haus" << false;
        // Two empty strings count as equal even with no option set.
        QTest::newRow("empty pair") << opts() << ""
                                    << "" << true;

        // Each step alone.
        QTest::newRow("case ignored") << opts("CheckBox3") << "haus"
                                      << "Haus" << true;
        // CheckBox3 folds only plain ASCII letters (see foldCaseChangesOnlyPlainLetters), so Ä and
        // ä stay different.
        QTest::newRow("umlauts keep their case") << opts("CheckBox3") << "äpfel"
                                                 << "Äpfel" << false;
        QTest::newRow("sharp s") << opts("cbss") << "Strasse"
                                 << "Straße" << true;
        // cbss turns ß into ss but does not fold case, so "STRASSE" still differs from "Strasse".
        QTest::newRow("sharp s keeps case") << opts("cbss") << "STRASSE"
                                            << "Straße" << false;
        QTest::newRow("sharp s and case") << opts("cbss CheckBox3") << "STRASSE"
                                          << "straße" << true;
        QTest::newRow("french accents") << opts("cbfa") << "ecole"
                                        << "école" << true;
        QTest::newRow("french capitals") << opts("cbfa") << "Eleve"
                                         << "Élève" << true;
        // cbfa drops acute and grave accents but keeps the diaeresis, so "naif" stays apart from
        // "naïf".
        QTest::newRow("french keeps diaeresis") << opts("cbfa") << "naif"
                                                << "naïf" << false;
        QTest::newRow("french accents off") << opts() << "ecole"
                                            << "école" << false;
        // Only the marks listed in Memo4 are stripped when CheckBox5 is ticked: '!' is listed
        // here, while the '?' of the next row is not.
        QTest::newRow("punctuation") << withPunctuation(opts("CheckBox5"), "!.,") << "Hallo"
                                     << "Hallo!" << true;
        QTest::newRow("punctuation not listed")
            << withPunctuation(opts("CheckBox5"), "!.,") << "Hallo"
            << "Hallo?" << false;
        QTest::newRow("punctuation off") << withPunctuation(opts(), "!.,") << "Hallo"
                                         << "Hallo!" << false;
        // CheckBox2 drops blanks on both sides, so "zu Hause" and "zuHause" both become "zuHause".
        QTest::newRow("blanks") << opts("CheckBox2") << "zu Hause"
                                << "zuHause" << true;
        QTest::newRow("blanks off") << opts() << "zu Hause"
                                    << "zuHause" << false;

        // Each article carries its trailing blank, so stripping "der " from "der Hund" leaves
        // exactly "Hund".
        const QStringList articles{"der ", "die ", "das "};
        QTest::newRow("article left out") << withArticles(opts("CheckBox4"), articles) << "Hund"
                                          << "der Hund" << true;
        QTest::newRow("article typed") << withArticles(opts("CheckBox4"), articles) << "der Hund"
                                       << "Hund" << true;
        // Listed articles are not interchangeable: "die" typed for "der" still fails, although
        // both are in the list.
        QTest::newRow("wrong article") << withArticles(opts("CheckBox4"), articles) << "die Hund"
                                       << "der Hund" << false;
        // The stored "Der " matches the listed "der " only because CheckBox3 folds the case first.
        QTest::newRow("articles folded with case")
            << withArticles(opts("CheckBox4 CheckBox3"), {"der "}) << "hund"
            << "Der Hund" << true;
        // An empty line in the article list is passed over, and the "der " line after it still
        // works.
        QTest::newRow("empty article line")
            << withArticles(opts("CheckBox4"), {"", "der "}) << "Hund"
            << "der Hund" << true;
        // An empty article line strips nothing, so "Hunde" and "Hund" stay unequal.
        QTest::newRow("empty article line matches nothing")
            << withArticles(opts("CheckBox4"), {""}) << "Hunde"
            << "Hund" << false;

        // With cbkw the left cell of a pair stands for its right cell, so "z.B. so" reads as "zum
        // Beispiel so".
        QTest::newRow("compatible words")
            << withPair(opts("cbkw"), "z.B.", "zum Beispiel") << "z.B. so"
            << "zum Beispiel so" << true;
        // A pair whose right cell is empty has no effect.
        QTest::newRow("compatible pair needs both cells")
            << withPair(opts("cbkw"), "Auto", "") << "Auto"
            << "Wagen" << false;
        // With CheckBox3 the pair matches whatever the case of either side, as this row and the
        // next show. Without it (third row) "USW" does not match "usw".
        QTest::newRow("compatible words, typed small, case ignored")
            << withPair(opts("cbkw CheckBox3"), "usw", "und so weiter") << "usw"
            << "Und so weiter" << true;
        QTest::newRow("compatible words, typed capitals, case ignored")
            << withPair(opts("cbkw CheckBox3"), "usw", "und so weiter") << "USW"
            << "und so weiter" << true;
        QTest::newRow("compatible words keep case otherwise")
            << withPair(opts("cbkw"), "usw", "und so weiter") << "USW"
            << "und so weiter" << false;

        // The byte form, not Unicode, is what the font rule reads. aktign and uber are both
        // needed: each alone, in the next two rows, leaves the pair unequal.
        QTest::newRow("greek symbol font")
            << opts("aktign uber font=Greek") << stored({'l', 161, 'g'}) << "lag" << true;
        QTest::newRow("greek accents only for the foreign word")
            << opts("aktign font=Greek") << stored({'l', 161, 'g'}) << "lag" << false;
        QTest::newRow("greek accents off")
            << opts("uber font=Greek") << stored({'l', 161, 'g'}) << "lag" << false;
        // Both sides are byte forms that differ only in the middle byte. The code-page option,
        // together with aktign and uber, makes them equal.
        QTest::newRow("greek code page")
            << opts("aktign uber charset=161") << stored({235, 220, 227}) << stored({235, 225, 227})
            << true;
        // The two forms differ only in the ASCII mark after "lo", and with this font name the row
        // expects that difference to be ignored.
        QTest::newRow("greek hebgri font") << opts("aktign uber font=SPHEBGRI") << "lo/gos"
                                           << "lo<gos" << true;

        // Typos: ak12 at 5 allows 0.3 corrections per expected letter.
        QTest::newRow("swapped letters") << opts("typos ak12=5") << "Hasu"
                                         << "Haus" << true;
        // For "Haus" the limit is 4 × 0.3 = 1.2, rounded to 1, so each of these four rows needs
        // exactly one correction.
        QTest::newRow("missing letter") << opts("typos ak12=5") << "Hus"
                                        << "Haus" << true;
        QTest::newRow("extra letter") << opts("typos ak12=5") << "Hauss"
                                      << "Haus" << true;
        QTest::newRow("wrong letter") << opts("typos ak12=5") << "Hous"
                                      << "Haus" << true;
        // "Hsu" needs more than one correction to become "Haus", which is over the limit of 1.
        QTest::newRow("one correction is not enough") << opts("typos ak12=5") << "Hsu"
                                                      << "Haus" << false;
        // ak12 alone turns nothing on: at least one of ak1..ak4 must be ticked.
        QTest::newRow("no typo box ticked") << opts("ak12=5") << "Hus"
                                            << "Haus" << false;
        // "Vertauschte Buchstaben" switches the correction on as a whole.
        QTest::newRow("without ak1: no swap") << opts("ak2 ak3 ak4 ak12=5") << "Hasu"
                                              << "Haus" << false;
        QTest::newRow("without ak1: no insertion") << opts("ak2 ak3 ak4 ak12=5") << "Hus"
                                                   << "Haus" << false;
        QTest::newRow("without ak1: no deletion") << opts("ak2 ak3 ak4 ak12=5") << "Hauss"
                                                  << "Haus" << false;
        QTest::newRow("without ak1: no replacement") << opts("ak2 ak3 ak4 ak12=5") << "Hous"
                                                     << "Haus" << false;
        // ak1 alone cannot put the missing 'a' back; with ak3 added (next row) it can.
        QTest::newRow("ak1 alone inserts nothing") << opts("ak1 ak12=5") << "Hus"
                                                   << "Haus" << false;
        QTest::newRow("ak1 and ak3 insert") << opts("ak1 ak3 ak12=5") << "Hus"
                                            << "Haus" << true;
        // "Haustuer" has 8 letters, so the limit is 8 × 0.3 = 2.4, rounded to 2. Two replaced
        // letters pass, and the three of the next row fail.
        QTest::newRow("at the limit") << opts("typos ak12=5") << "Hbustuxr"
                                      << "Haustuer" << true;
        QTest::newRow("one past the limit") << opts("typos ak12=5") << "Hbxstuxr"
                                            << "Haustuer" << false;
        // At ak12=0 the limit is 10 × 0.05 = 0.5, which rounds to 0. At ak12=1 it is 10 × 0.1 = 1
        // (next row).
        QTest::newRow("half a correction is none") << opts("typos ak12=0") << "Wasserhahm"
                                                   << "Wasserhahn" << false;
        QTest::newRow("one correction at 0.1") << opts("typos ak12=1") << "Wasserhahm"
                                               << "Wasserhahn" << true;

        const QStringList nicht{"nicht"};
        // With cbuk the word listed in ukb may not be corrected, but other words may: "weis" is
        // still repaired to "weiss".
        QTest::newRow("never corrected word typed nearby")
            << withNeverCorrected(opts("typos ak12=5 cbuk"), nicht) << "ich weis nicht"
            << "ich weiss nicht" << true;
        // The listed word itself is misspelt here, so the swap that would repair it is refused.
        QTest::newRow("never corrected word misspelt")
            << withNeverCorrected(opts("typos ak12=5 cbuk"), nicht) << "ich weiss nciht"
            << "ich weiss nicht" << false;
        // Without cbuk the ukb list is ignored and the swap in "nciht" is corrected.
        QTest::newRow("never corrected list off")
            << withNeverCorrected(opts("typos ak12=5"), nicht) << "ich weiss nciht"
            << "ich weiss nicht" << true;
        // An empty ukb line protects nothing, so the swap in "Hasu" is still corrected.
        QTest::newRow("empty never corrected line")
            << withNeverCorrected(opts("typos ak12=5 cbuk"), {""}) << "Hasu"
            << "Haus" << true;

        // Another word order.
        // A blank stays at the end of its word: "rot " is not the last word "rot".
        QTest::newRow("word order keeps the blank") << opts("cbrf") << "rot blau"
                                                    << "blau rot" << false;
        // With blanks dropped the words become "rot" and "blau" on both sides, so the reordering
        // succeeds.
        QTest::newRow("word order with blanks ignored") << opts("cbrf CheckBox2") << "rot blau"
                                                        << "blau rot" << true;
        // The typo step can insert the blank that the reordered last word lacks, within the limit.
        QTest::newRow("word order, typo step makes up the blank")
            << opts("cbrf typos ak12=5") << "rot blau"
            << "blau rot" << true;
        // The last word "blau" is the same on both sides, and each earlier word keeps its trailing
        // blank, so swapping the first two words works.
        QTest::newRow("word order, last word stays last") << opts("cbrf") << "grün rot blau"
                                                          << "rot grün blau" << true;
        QTest::newRow("word order off") << opts("CheckBox2") << "rot blau"
                                        << "blau rot" << false;
        QTest::newRow("three words") << opts("cbrf CheckBox2") << "blau grün rot"
                                     << "rot blau grün" << true;
        // Reordering cannot make up a missing word, cannot let one typed word cover two different
        // words, and cannot use one word twice (this row and the next two).
        QTest::newRow("a word missing") << opts("cbrf") << "rot"
                                        << "blau rot" << false;
        QTest::newRow("a word twice") << opts("cbrf") << "rot rot"
                                      << "rot blau" << false;
        QTest::newRow("one word for two") << opts("cbrf") << "rot "
                                          << "rot rot" << false;
        // Blanks and case are both folded before the word order is tried.
        QTest::newRow("word order with case") << opts("cbrf CheckBox2 CheckBox3") << "ROT Blau"
                                              << "blau rot" << true;

        // Words in brackets.
        QTest::newRow("brackets and blanks") << opts("cbklamm CheckBox2") << "laufen"
                                             << "laufen (schnell)" << true;
        QTest::newRow("brackets leave the blank") << opts("cbklamm") << "laufen"
                                                  << "laufen (schnell)" << false;
        // Instead of CheckBox2, the typo step can absorb the leftover trailing blank.
        QTest::newRow("brackets and typos") << opts("cbklamm typos ak12=5") << "laufen"
                                            << "laufen (schnell)" << true;
        // After one bracket group is removed, a group right after it stays (see stripParentheses
        // "two in a row"), so "Haus(pl.)" remains.
        QTest::newRow("bracket right after a bracket stays") << opts("cbklamm") << "Haus"
                                                             << "Haus(n.)(pl.)" << false;
        // Groups separated by other text are both removed, and CheckBox2 clears the blanks left
        // around them.
        QTest::newRow("brackets far apart") << opts("cbklamm CheckBox2") << "Haus alt"
                                            << "Haus (n.) alt (pl.)" << true;
        QTest::newRow("brackets off") << opts() << "Haus"
                                      << "Haus(n.)" << false;

        // Synonyms on one line.
        QTest::newRow("second synonym") << opts("cbsyn") << "Gebäude"
                                        << "Haus; Gebäude" << true;
        QTest::newRow("first synonym") << opts("cbsyn") << "Haus"
                                       << "Haus; Gebäude" << true;
        QTest::newRow("no synonym") << opts("cbsyn") << "Hütte"
                                    << "Haus; Gebäude" << false;
        // The whole unsplit line is still accepted as an answer.
        QTest::newRow("whole line") << opts("cbsyn") << "Haus; Gebäude"
                                    << "Haus; Gebäude" << true;
        QTest::newRow("synonyms off") << opts() << "Gebäude"
                                      << "Haus; Gebäude" << false;
        QTest::newRow("own separator") << opts("cbsyn esyn=,") << "Gebäude"
                                       << "Haus, Gebäude" << true;
        // An empty esyn value falls back to the semicolon.
        QTest::newRow("empty separator is a semicolon") << opts("cbsyn esyn=") << "Gebäude"
                                                        << "Haus; Gebäude" << true;
        // The typo step cannot turn "Zug" into the whole line, but the synonym step still finds
        // the matching part.
        QTest::newRow("synonym after a typo attempt") << opts("cbsyn typos ak12=5") << "Zug"
                                                      << "Eisenbahn; Zug" << true;
        // Bracket removal and word order are both applied inside the chosen synonym, as this row
        // and the next show.
        QTest::newRow("brackets within a synonym") << opts("cbsyn cbklamm CheckBox2") << "laufen"
                                                   << "Haus; laufen (schnell)" << true;
        QTest::newRow("word order within a synonym") << opts("cbsyn cbrf CheckBox2") << "rot blau"
                                                     << "grün; blau rot" << true;

        // Several steps together.
        QTest::newRow("case and punctuation")
            << withPunctuation(opts("CheckBox3 CheckBox5"), "!") << "DIE SCHULE"
            << "die Schule!" << true;
        // After ß becomes ss and case is folded, "STRAS" lacks two letters of "STRASSE", which is
        // within a limit of 2.
        QTest::newRow("sharp s, case and typos") << opts("cbss CheckBox3 typos ak12=5") << "stras"
                                                 << "Straße" << true;
        // Accents, blanks, case and the listed article "l'" are all removed before comparing.
        QTest::newRow("accents, blanks and articles")
            << withArticles(opts("cbfa CheckBox2 CheckBox4 CheckBox3"), {"l'"}) << "ecole"
            << "l'école" << true;

        // Letters kept beyond the code page are letters of their own, and the
        // Greek accent rule of the Greek code page strips them too.
        QTest::newRow("kept letters differ") << opts() << "οἶκος"
                                             << "λόγος" << false;
        // The missing 'ο' counts as one correction, which is within a limit of 8 × 0.3 = 2.4,
        // rounded to 2.
        QTest::newRow("kept letters, a typo") << opts("typos ak12=5") << "ἄνθρωπς"
                                              << "ἄνθρωπος" << true;
        // Converts the shown Unicode text into its stored form for the same code-page number the
        // charset option uses in these rows.
        const auto greek = [](const char* shown) {
            return platform::codec::fromDisplay(QString::fromUtf8(shown), 161);
        };
        // With aktign and uber the polytonic breathings and accents are stripped, so each pair of
        // words reads alike. Without them (next row) they count.
        QTest::newRow("polytonic accents ignored")
            << opts("aktign uber charset=161") << greek("ανθρωπος οικος") << greek("ἄνθρωπος οἶκος")
            << true;
        QTest::newRow("polytonic accents count")
            << opts("charset=161") << greek("ανθρωπος") << greek("ἄνθρωπος") << false;
        // A Latin letter a Greek field keeps decomposed, or as its code, is one
        // letter with the rules of its Windows-1252 byte.
        QTest::newRow("kept latin letter swapped")
            << opts("typos ak12=1") << greek("Wsáserhahn") << greek("Wásserhahn") << true;
        QTest::newRow("kept latin letter counts once")
            << opts("typos ak12=0") << greek("Wásserhahm") << greek("Wásserhahn") << false;
        QTest::newRow("kept latin accent")
            << opts("cbfa") << greek("ecole") << greek("école") << true;
        QTest::newRow("kept sharp s")
            << opts("cbss") << greek("Strasse") << greek("Straße") << true;
    }
    // Runs one vergleich_data row through compare(), which checks both Vergleich's result and the
    // equality of the rewritten pair.
    void vergleich() {
        QFETCH(ComparisonOptions, options);
        QFETCH(QString, given);
        QFETCH(QString, expected);
        QFETCH(bool, match);
        QCOMPARE(compare(given, expected, options), match);
    }

    // When ak4 is not ticked, a missing last letter is filled with '_' and the pair stays
    // rewritten even though the comparison fails.
    void fillerStaysWhenCorrectionRunsOut() {
        ComparePair pair{"Hau", "Haus"};
        QVERIFY(!comparison::Vergleich(pair, opts("ak1 ak2 ak3 ak12=5")));
        QCOMPARE(pair.GivenAnswer, QStringLiteral("Hau_"));
        // The wrong-letter rule turns the filler into the missing letter.
        pair = {"Hau", "Haus"};
        QVERIFY(comparison::Vergleich(pair, opts("typos ak12=5")));
    }

    // The rows fit a rate of (ak12 + 1) / 20 corrections per expected letter, rounded half to
    // even. For example, ak12=14 gives 0.75, and 20 × 0.75 = 15.
    void correctionLimit_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("ak12");
        QTest::addColumn<int>("limit");
        // 4 letters × 0.3 = 1.2, which rounds down to 1.
        QTest::newRow("1.2") << 4 << 5 << 1;
        QTest::newRow("0.5 to even") << 10 << 0 << 0;
        QTest::newRow("1.5 to even") << 30 << 0 << 2;
        // 50 × 0.05 = 2.5 rounds to the even 2 rather than 3, and the 1.5 row rounds up to 2.
        QTest::newRow("2.5 to even") << 50 << 0 << 2;
        QTest::newRow("3.5 to even") << 14 << 4 << 4;
        QTest::newRow("exactly 1") << 10 << 1 << 1;
        // An empty answer allows no corrections, whatever the rate.
        QTest::newRow("empty") << 0 << 14 << 0;
        QTest::newRow("0.75 per letter") << 20 << 14 << 15;
    }
    void correctionLimit() {
        QFETCH(int, length);
        QFETCH(int, ak12);
        QFETCH(int, limit);
        QCOMPARE(comparison::CorrectionLimit(length, ak12), limit);
    }

    // The rows fit a scan that, after removing a "(...)" group, resumes at the index where its ')'
    // stood. A '(' shifted before that index by the removal is passed over.
    void stripParentheses_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        QTest::newRow("two in a row") << "a(b)(c)"
                                      << "a(c)";
        QTest::newRow("far apart") << "a(b) xyz (c)"
                                   << "a xyz ";
        // After removing "(c)", the '(' of "(f)" moves to index 4, before the resume index 4 + 1,
        // so "(f)" survives.
        QTest::newRow("moved onto the closing place") << "ab(c)de(f)"
                                                      << "abde(f)";
        // An unclosed '(' is left as it is, and so is a ')' that comes before any '(' (last row).
        QTest::newRow("unclosed") << "a(b"
                                  << "a(b";
        // Only the bracket group is cut; the blanks on both sides stay, leaving two blanks.
        QTest::newRow("inside") << "x (y) z"
                                << "x  z";
        QTest::newRow("closed, then unclosed") << "(a)b(c"
                                               << "b(c";
        QTest::newRow("closing first") << ")a("
                                       << ")a(";
    }
    void stripParentheses() {
        QFETCH(QString, text);
        QFETCH(QString, result);
        QCOMPARE(comparison::StripParentheses(text), result);
    }

    void foldCaseChangesOnlyPlainLetters() {
        // With true, only ASCII letters are upper-cased: umlauts, ß and é keep their case. With
        // false the text is returned unchanged.
        QCOMPARE(comparison::FoldCase("haus äöü ß é", true), QStringLiteral("HAUS äöü ß é"));
        QCOMPARE(comparison::FoldCase("haus", false), QStringLiteral("haus"));
    }

    void lineWithoutAutocorrection() {
        // Without "Übersetzung" autocorrection nothing is rewritten.
        ComparePair pair{"haus", "Haus"};
        QVERIFY(!comparison::compareLine(pair, opts("CheckBox3")));
        pair = {"haus", "Haus"};
        // With cbaue, CheckBox3 takes effect and "haus" is folded to match "Haus".
        QVERIFY(comparison::compareLine(pair, opts("CheckBox3 cbaue")));
        // A synonym may still stand for the whole line.
        pair = {"Gebäude", "Haus; Gebäude"};
        // The synonym step works without cbaue, and it replaces ExpectedAnswer with the matching
        // part.
        QVERIFY(comparison::compareLine(pair, opts("cbsyn")));
        QCOMPARE(pair.ExpectedAnswer, QStringLiteral("Gebäude"));
        pair = {"Gebäude", "Haus; Gebäude"};
        // Without cbsyn the part alone does not match the whole line.
        QVERIFY(!comparison::compareLine(pair, opts()));
    }

    void meaningsAreNonEmptyLines() {
        // Lines are split at CRLF and empty lines are dropped.
        QCOMPARE(comparison::meaningLines("Haus\r\n\r\nGebäude\r\n"),
                 QStringList({"Haus", "Gebäude"}));
        QCOMPARE(comparison::meaningLines(""), QStringList());
        // Lines are kept whole: a translation holds up to 150 characters.
        QCOMPARE(comparison::meaningLines(QString(150, 'x')), QStringList{QString(150, 'x')});
        QStringList many;
        for (int i = 1; i <= 12; ++i)
            many << QStringLiteral("m%1").arg(i);
        // Twelve meanings all come back, so meaningLines keeps every line rather than cutting at
        // ten.
        QCOMPARE(comparison::meaningLines(many.join("\r\n")), many);
    }

    void typedLines() {
        // An empty answer yields one line holding a single blank rather than an empty list.
        QCOMPARE(comparison::answerLines("", 1), QStringList{" "});
        QCOMPARE(comparison::answerLines("a\r\n\r\nb\r\n", 2), QStringList({"a", "b"}));
        // A bare LF splits lines as CRLF does.
        QCOMPARE(comparison::answerLines("a\nb", 2), QStringList({"a", "b"}));
        QCOMPARE(comparison::answerLines(QString(150, 'y'), 1), QStringList{QString(150, 'y')});
        QStringList twelve;
        for (int i = 1; i <= 12; ++i)
            twelve << QStringLiteral("l%1").arg(i);
        // With 3 meanings, twelve lines are cut to 10; with 12 meanings all 12 stay. The two rows
        // fit a cap of max(10, n) lines.
        QCOMPARE(comparison::answerLines(twelve.join("\r\n"), 3).size(), 10);
        QCOMPARE(comparison::answerLines(twelve.join("\r\n"), 12), twelve);
    }

    void requiredMeanings() {
        const QStringList meanings{"Haus", "Gebäude", "Heim"};
        // Two of three meanings are required here, and each typed line is matched against the
        // meanings.
        auto verdict = comparison::judgeAnswer({"Heim", "Haus"}, meanings, 2, opts());
        QVERIFY(verdict.AnswerJudgedRight);
        QCOMPARE(verdict.MatchedMeanings, 2);
        QCOMPARE(verdict.lineOfMeaning, QList<int>({1, -1, 0}));
        QCOMPARE(verdict.AnswerLineUsed, QList<bool>({true, true}));
        // The summary gives the matched count, then the number of meanings (3).
        QCOMPARE(verdict.summary(), QStringLiteral("2/anzahlbe3"));

        // The same meaning typed twice counts once.
        verdict = comparison::judgeAnswer({"Haus", "Haus"}, meanings, 2, opts());
        QVERIFY(!verdict.AnswerJudgedRight);
        QCOMPARE(verdict.MatchedMeanings, 1);

        // One line never answers two meanings, even when it matches both.
        verdict = comparison::judgeAnswer({"haus"}, {"Haus", "HAUS"}, 2, opts("cbaue CheckBox3"));
        QCOMPARE(verdict.MatchedMeanings, 1);
    }

    void judgingLogsEveryTriedPair() {
        const auto verdict =
            comparison::judgeAnswer({"haus"}, {"Haus"}, 1, opts("cbaue CheckBox3"));
        QVERIFY(verdict.AnswerJudgedRight);
        // Each tried pair is logged as the folded typed text, then the folded stored text, each
        // with "##" appended.
        QCOMPARE(verdict.log, QStringList({"eingegeben:HAUS##", "buch:HAUS##"}));
    }

    void moreThanTenMeanings() {
        QStringList meanings;
        for (int i = 1; i <= 12; ++i)
            meanings << QStringLiteral("m%1").arg(i);
        // The answers are typed in reverse order, so matching must not depend on position.
        QStringList typed = meanings;
        std::reverse(typed.begin(), typed.end());
        // Passing 12 as the count lifts the cap of 10, so all twelve lines reach judgeAnswer.
        const QStringList lines = comparison::answerLines(typed.join("\r\n"), meanings.size());
        const auto verdict = comparison::judgeAnswer(lines, meanings, 12, opts());
        QVERIFY(verdict.AnswerJudgedRight);
        QCOMPARE(verdict.MatchedMeanings, 12);
    }

    void requiredCountStaysWithinTheMeanings() {
        // A required count of 0 still asks for one meaning; one above the
        // count can still be reached by typing all of them.
        QVERIFY(!comparison::judgeAnswer({"x"}, {"Haus"}, 0, opts()).AnswerJudgedRight);
        // Three required meanings against one stored meaning is lowered to one, so one matching
        // line is enough.
        QVERIFY(comparison::judgeAnswer({"Haus"}, {"Haus"}, 3, opts()).AnswerJudgedRight);
    }

    void principalPartsOnlyTheEnding_data() {
        QTest::addColumn<ComparisonOptions>("options");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("right");
        // Both option sets run the same five rows, which shows that aktign does not change the
        // ending rule.
        const ComparisonOptions greek = opts("labf aktign cbstamm");
        const ComparisonOptions plain = opts("labf cbstamm");
        for (const auto& [name, o] :
             {std::pair{"greek accents", greek}, std::pair{"plain", plain}}) {
            // With cbstamm the form "amavi" may be given as an ending as short as "vi" or as the
            // whole form. A bare "i" or an empty field is wrong.
            QTest::addRow("%s: avi", name) << o << "avi" << true;
            QTest::addRow("%s: vi", name) << o << "vi" << true;
            QTest::addRow("%s: amavi", name) << o << "amavi" << true;
            QTest::addRow("%s: i", name) << o << "i" << false;
            QTest::addRow("%s: empty", name) << o << "" << false;
        }
        // Without cbstamm the whole form is required, so "avi" fails.
        QTest::newRow("whole form required") << opts("labf") << "avi" << false;
        // With cbast the typo step repairs "avj" to "avi"; without cbast (next row) the ending
        // must be exact.
        QTest::newRow("with autocorrection")
            << opts("labf cbast cbstamm typos ak12=5") << "avj" << true;
        QTest::newRow("exact without autocorrection")
            << opts("labf cbstamm typos ak12=5") << "avj" << false;
        // Without labf the principal parts are not judged, and with rbabmult (next row) the typed
        // part is not judged either.
        QTest::newRow("not asked") << opts("cbstamm") << "x" << true;
        QTest::newRow("multiple choice") << opts("labf cbstamm rbabmult") << "x" << true;
    }
    void principalPartsOnlyTheEnding() {
        QFETCH(ComparisonOptions, options);
        QFETCH(QString, typed);
        QFETCH(bool, right);
        // Only slot 2 is filled: the stored form goes in m and the typed form in mm. The row's
        // verdict must agree both overall and for that slot.
        comparison::SpecialFormsInput input;
        input.DBFremdwort = QStringLiteral("amo");
        input.m[2] = QStringLiteral("amavi");
        input.mm[2] = typed;
        const auto verdict = comparison::sfpruf(input, options);
        QCOMPARE(verdict.allRight(), right);
        QCOMPARE(verdict.principalPartRight[2], right);
    }

    void greekArticleBeforeTheForeignWord() {
        // Windows-1253: "ο " before the word does not count as its beginning,
        // and the tonos of the stored form is dropped.
        ComparisonOptions o = opts("labf cbstamm charset=161");
        comparison::SpecialFormsInput input;
        input.DBFremdwort = stored({239, 32, 'l', 'e', 'g', 'o'});
        input.m[0] = stored({'l', 'e', 'k', 's', 252});
        input.mm[0] = stored({'s', 239});
        // The typed ending is accepted, while the next byte form with a different last letter is
        // not.
        QVERIFY(comparison::sfpruf(input, o).allRight());
        input.mm[0] = stored({'s', 'a'});
        QVERIFY(!comparison::sfpruf(input, o).allRight());
    }

    void genitive() {
        comparison::SpecialFormsInput input;
        input.DBFremdwort = QStringLiteral("rex");
        input.DBMemo2 = QStringLiteral("regis");
        // EGenitiv holds the typed genitive and DBMemo2 the stored one.
        input.EGenitiv = QStringLiteral("is");
        // With cbendung the ending "is" of "regis" is accepted. Without it (next line) the full
        // form is needed, and "s" (below) is too short even with cbendung.
        QVERIFY(comparison::sfpruf(input, opts("geabf cbendung")).genitiveRight);
        QVERIFY(!comparison::sfpruf(input, opts("geabf")).genitiveRight);
        input.EGenitiv = QStringLiteral("s");
        QVERIFY(!comparison::sfpruf(input, opts("geabf cbendung")).genitiveRight);
        input.EGenitiv = QStringLiteral("REGIS");
        // The upper-case "REGIS" passes only when both cbage and CheckBox3 are set; CheckBox3
        // alone does not fold the genitive.
        QVERIFY(comparison::sfpruf(input, opts("geabf cbage CheckBox3")).genitiveRight);
        QVERIFY(!comparison::sfpruf(input, opts("geabf CheckBox3")).genitiveRight);
        // A word without a genitive is not judged on it.
        input.DBMemo2.clear();
        // With no stored genitive, geabf does not mark the answer wrong.
        QVERIFY(comparison::sfpruf(input, opts("geabf")).allRight());
    }

    void genus() {
        comparison::SpecialFormsInput input;
        input.DBMemo3 = QStringLiteral("m.");
        input.EGenus = QStringLiteral("m");
        // The stored "m." matches a typed "m", so the trailing period is not required.
        QVERIFY(comparison::sfpruf(input, opts("seabf")).genusRight);
        input.EGenus = QStringLiteral("f");
        QVERIFY(!comparison::sfpruf(input, opts("seabf")).genusRight);
        input.EGenus.clear();
        // An empty genus field is wrong as long as a genus is stored.
        QVERIFY(!comparison::sfpruf(input, opts("seabf")).genusRight);
        // Prepositions show their case instead of asking it.
        input.DBWortart = QStringLiteral("4");
        // For this word type, cbpraep or rbabmult marks the genus right even though the field is
        // empty; seabf alone does not.
        QVERIFY(comparison::sfpruf(input, opts("seabf cbpraep")).genusRight);
        QVERIFY(!comparison::sfpruf(input, opts("seabf")).genusRight);
        QVERIFY(comparison::sfpruf(input, opts("seabf rbabmult")).genusRight);
    }
};

// Runs every private slot without a GUI application object. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestAnswerComparison)
#include "tst_answercomparison.moc"
