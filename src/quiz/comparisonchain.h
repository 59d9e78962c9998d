#pragma once
// The byte-level machinery of the answer comparison: the normaliser chain,
// the typo autocorrection, the word-order and bracket fallbacks and the
// synonym loop. It works on the codes of the stored text (codesOf): every
// character of the 8-bit alphabet is its byte value, so that every rule that
// speaks of byte values reads as written, and a letter kept beyond the code
// page is itself, so that it is told apart from every other. The interface on
// stored text lives in answercomparison.h.
#include "quiz/comparisonoptions.h"

#include <QList>
#include <QString>
#include <array>

namespace comparison::chain {

// The compare pair: G is the typed text, E the stored one. Every step
// rewrites them in place; they match when they are equal afterwards.
struct Texts {
    QString G;
    QString E;
    bool equal() const { return G == E; }
};

// Steps of the normaliser chain, in the order they run.
enum Step : unsigned {
    GreekAccents = 1u << 0,
    FrenchAccents = 1u << 1,
    CompatibleWords = 1u << 2,
    SharpS = 1u << 3,
    Punctuation = 1u << 4,
    Case = 1u << 5,
    Blanks = 1u << 6,
    Articles = 1u << 7,
    Typos = 1u << 8,
    AllSteps = (1u << 9) - 1,
    // What the word-order fallback runs on the whole texts before splitting.
    WordOrderSteps = AllSteps & ~Blanks & ~Typos,
};

// What one comparison found out about the typo step (for tests and the log).
struct TypoState {
    int CorrectionsUsed = 0;
    int CorrectionLimit = 0;
    bool CorrectionBlocked = false;
};

// Words of the word-order fallback beyond this count on either side make the
// fallback report no match.
inline constexpr int MaxWordsPerSide = 50;

// The options turned into bytes once, so that a judgement over many lines and
// meanings does not convert the word lists again for every pair.
class Normaliser {
  public:
    explicit Normaliser(const ComparisonOptions& options);

    const ComparisonOptions& options() const { return options_; }

    // The chain; only the steps in `steps` run, each only while G ≠ E.
    void normalise(Texts& texts, unsigned steps = AllSteps, TypoState* typo = nullptr) const;
    // The whole comparison with its synonym attempts and fallbacks.
    bool compare(Texts& texts) const;
    // The fallback for another word order; on a match G and E are equal.
    bool wordsMatchAnyOrder(Texts& texts) const;

    QString foldCase(QString text) const;
    QChar synonymSeparator() const { return separator_; }

  private:
    void greekAccents(Texts& texts) const;
    void compatibleWords(Texts& texts) const;
    void articles(Texts& texts) const;
    void typos(Texts& texts, TypoState& state) const;
    bool neverCorrectedBlocks(const Texts& texts) const;
    void correctTypos(Texts& texts, TypoState& state) const;

    ComparisonOptions options_;
    QList<std::pair<QString, QString>> compatiblePairs_; // folded, both cells non-empty
    QList<QString> articles_;                            // folded, non-empty
    QList<QString> neverCorrected_;                      // folded, non-empty
    std::array<bool, 256> punctuation_{};
    QChar separator_ = QLatin1Char(';');
};

// Stored text → its codes, and back.
QString codesOf(const QString& stored);
QString storedOf(const QString& codes);

// Deletes "(...)" up to the first ")" after its "(" and looks for the next
// "(" only behind where that ")" stood, so a bracket that directly follows a
// removed one stays ("a(b)(c)" gives "a(c)"); a "(" without a later ")" stays.
QString stripParentheses(const QString& text);
// Corrections allowed for an expected text of `expectedLength` bytes:
// length × (ak12 + 1) × 0.05, to the nearest integer, halves to even.
int correctionLimit(qsizetype expectedLength, int ak12);
// 1 plus the number of occurrences of c.
int countChar(const QString& text, QChar c);
// Field n (1-based) of the text split at c, without the separators.
QString extractField(const QString& text, QChar c, int n);
// Upper-cases "a".."z" when ignoreCase is set; every other code stays.
QString foldCase(QString text, bool ignoreCase);

} // namespace comparison::chain
