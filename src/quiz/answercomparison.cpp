/*
 * Compares typed answers with the stored expected answers of a quiz word. Each entry point
 * converts the pair to byte codes, runs a chain::Normaliser built from the options, and writes the
 * normalised texts back, so callers see what was actually compared. meaningLines and answerLines
 * split both answers into lines. judgeAnswer then matches each meaning with an unused typed line
 * and counts the matches against the required number.
 */
#include "quiz/answercomparison.h"

#include "quiz/comparisonchain.h"

#include <QRegularExpression>
#include <algorithm>

namespace comparison {
namespace {

using chain::codesOf;
using chain::storedOf;

chain::Texts textsOf(const ComparePair& pair) {
    return chain::Texts{codesOf(pair.GivenAnswer), codesOf(pair.ExpectedAnswer)};
}

void store(ComparePair& pair, const chain::Texts& texts) {
    pair.GivenAnswer = storedOf(texts.G);
    pair.ExpectedAnswer = storedOf(texts.E);
}

QStringList splitLines(const QString& text) {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    return text.split(lineBreak);
}

// With cbaue set, the full chain decides. Otherwise the only help is the synonym split, where the
// first piece equal to the typed answer replaces the expected answer, and pair.matches() then
// decides on the texts as they stand.
bool compareLine(ComparePair& pair, const chain::Normaliser& normaliser) {
    const ComparisonOptions& o = normaliser.options();
    if (o.cbaue) {
        chain::Texts texts = textsOf(pair);
        const bool match = normaliser.compare(texts);
        store(pair, texts);
        return match;
    }
    if (o.cbsyn && !pair.ExpectedAnswer.isEmpty()) {
        // The Normaliser holds the separator in byte codes, but ExpectedAnswer here is stored
        // text, so the separator is converted back before splitting.
        const QChar separator = storedOf(QString(normaliser.synonymSeparator())).at(0);
        const QStringList pieces = pair.ExpectedAnswer.split(separator);
        for (QString piece : pieces) {
            // One leading blank is dropped per piece: with "Haus; Heim" and "Heim" typed, " Heim"
            // becomes "Heim" and matches.
            if (piece.startsWith(QLatin1Char(' '))) piece.remove(0, 1);
            if (piece == pair.GivenAnswer) {
                pair.ExpectedAnswer = piece;
                break;
            }
        }
    }
    return pair.matches();
}

} // namespace

// Unlike compareLine, this runs the full chain whatever cbaue says.
bool Vergleich(ComparePair& pair, const ComparisonOptions& options) {
    const chain::Normaliser normaliser(options);
    chain::Texts texts = textsOf(pair);
    const bool match = normaliser.compare(texts);
    store(pair, texts);
    return match;
}

bool compareLine(ComparePair& pair, const ComparisonOptions& options) {
    return compareLine(pair, chain::Normaliser(options));
}

void NormaliseAnswers(ComparePair& pair, const ComparisonOptions& options) {
    chain::Texts texts = textsOf(pair);
    chain::Normaliser(options).normalise(texts);
    store(pair, texts);
}

bool WordsMatchAnyOrder(ComparePair& pair, const ComparisonOptions& options) {
    chain::Texts texts = textsOf(pair);
    const bool match = chain::Normaliser(options).wordsMatchAnyOrder(texts);
    store(pair, texts);
    return match;
}

QString FoldCase(const QString& text, bool ignoreCase) {
    if (!ignoreCase) return text;
    QString result = text;
    for (QChar& c : result)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 'a' + 'A');
    return result;
}

QString StripParentheses(const QString& text) {
    return storedOf(chain::stripParentheses(codesOf(text)));
}

int CorrectionLimit(qsizetype expectedLength, int ak12) {
    return chain::correctionLimit(expectedLength, ak12);
}

QStringList meaningLines(const QString& storedAnswer) {
    // Only lines that end within the read length are meanings.
    QStringList lines = splitLines((storedAnswer + QLatin1Char('\r')).left(MaxStoredAnswerLength));
    lines.removeLast();
    QStringList meanings;
    for (const QString& line : lines)
        if (!line.isEmpty()) meanings.append(line);
    return meanings;
}

QStringList answerLines(const QString& typedAnswer, qsizetype meaningCount) {
    // An empty answer becomes a single blank so that there is one line to compare.
    const QString text = typedAnswer.isEmpty() ? QStringLiteral(" ") : typedAnswer;
    // At least MaxAnswerLines lines are kept, and more when the word has more meanings; empty
    // lines are skipped and do not count.
    const qsizetype limit = std::max<qsizetype>(MaxAnswerLines, meaningCount);
    QStringList lines;
    for (const QString& line : splitLines(text)) {
        if (line.isEmpty()) continue;
        if (lines.size() == limit) break;
        lines.append(line);
    }
    return lines;
}

QString AnswerVerdict::summary() const {
    // Two of three meanings gives "2/anzahlbe3".
    return QString::number(MatchedMeanings) + QStringLiteral("/anzahlbe") +
           QString::number(ExpectedMeaningCount);
}

AnswerVerdict judgeAnswer(const QStringList& typedLines, const QStringList& meanings,
                          int requiredMeanings, const ComparisonOptions& options) {
    const chain::Normaliser normaliser(options);
    AnswerVerdict verdict;
    verdict.ExpectedMeaningCount = static_cast<int>(meanings.size());
    verdict.GivenLineCount = static_cast<int>(typedLines.size());
    // A word with meanings needs at least one and at most all of them.
    verdict.RequiredMeanings = meanings.isEmpty()
                                   ? requiredMeanings
                                   : std::clamp(requiredMeanings, 1, verdict.ExpectedMeaningCount);
    // The clamp above turns a requirement of 5 into 3 for three meanings, and 0 into 1. -1 marks a
    // meaning that no typed line matched.
    verdict.lineOfMeaning.fill(-1, meanings.size());
    verdict.AnswerLineUsed.fill(false, typedLines.size());
    for (qsizetype i = 0; i < meanings.size(); ++i) {
        if (verdict.MatchedMeanings >= verdict.ExpectedMeaningCount) break;
        // Each meaning takes the first unused typed line that matches it, so an earlier meaning
        // can take a line that a later meaning also needed.
        for (qsizetype j = 0; j < typedLines.size(); ++j) {
            if (verdict.AnswerLineUsed.at(j)) continue;
            ComparePair pair{typedLines.at(j), meanings.at(i)};
            const bool match = compareLine(pair, normaliser);
            // The log records each pair after compareLine has normalised it, not as typed.
            verdict.log << QStringLiteral("eingegeben:") + pair.GivenAnswer + QStringLiteral("##")
                        << QStringLiteral("buch:") + pair.ExpectedAnswer + QStringLiteral("##");
            if (match) {
                verdict.AnswerLineUsed[j] = true;
                verdict.lineOfMeaning[i] = static_cast<int>(j);
                ++verdict.MatchedMeanings;
                break;
            }
        }
    }
    // With no meanings, a requirement of 0 or less is met without any match.
    verdict.AnswerJudgedRight = verdict.MatchedMeanings >= verdict.RequiredMeanings;
    return verdict;
}

} // namespace comparison
