/*
 * Judges the special forms of a vocabulary entry against the stored ones, on the codes of the
 * texts: its principal parts, genitive and genus. A form may first be cut so that only its ending
 * is expected, the part behind what it shares with the foreign word. It is then either run through
 * the normaliser chain or compared exactly, as the options choose. sfpruf builds one Normaliser
 * for all forms of an entry. mapu, pauker, gapu and gauker each judge a single form, and checkit
 * hands back the cut pair itself.
 */
#include "quiz/comparisonspecialforms.h"

#include "quiz/accentstripping.h"
#include "quiz/comparisonchain.h"

#include <initializer_list>

namespace comparison {
namespace {

using chain::codesOf;
using chain::storedOf;
using greekaccents::AccentRule;

// One character per code value, so that the prefixes below are written as the codes that codesOf
// gives.
QString bytes(std::initializer_list<int> values) {
    QString result;
    for (int v : values)
        result.append(QChar(v));
    return result;
}

// Articles that may stand before a Greek foreign word, per way of typing.
QList<QString> articlePrefixes(AccentRule rule) {
    // Each prefix ends in a blank, so only a leading word is taken off; the None rule has no
    // prefixes.
    switch (rule) {
    case AccentRule::SymbolFont:
        return {bytes({208, 32}), bytes({185, 32}), bytes({116, 213, 32}), bytes({111, 131, 32}),
                bytes({97, 131, 32})};
    case AccentRule::Hebgri:
        return {QStringLiteral("o< "), QStringLiteral("h< "), QStringLiteral("to\\ "),
                QStringLiteral("oi< "), QStringLiteral("ai< ")};
    case AccentRule::Codepage1253:
        return {bytes({239, 32}), bytes({231, 32}), bytes({244, 239, 32}), bytes({244, 225, 32}),
                bytes({239, 233, 32})};
    case AccentRule::None:
        break;
    }
    return {};
}

// Accent stripping takes stored text, so the codes are turned back into stored text and then into
// codes again around it.
QString strip(const QString& codes, const ComparisonOptions& o) {
    return codesOf(
        greekaccents::stripAccents(storedOf(codes), o.foreignFontName, o.WordFontCharset));
}

// Trace for word "laudare", E "laudavi" and G "vi": the shared start gives p = 6, and the ending
// "vi" has 2 bytes. Since 2 ≤ 3, E becomes "vi". A G of "laudavi" keeps all of E, and an empty G
// leaves E whole, since 2 ≤ 1 fails.
void cutToEnding(chain::Texts& texts, const QString& foreignWord, const ComparisonOptions& o) {
    QString W = codesOf(foreignWord);
    const AccentRule rule = greekaccents::accentRuleFor(o.foreignFontName, o.WordFontCharset);
    if (rule != AccentRule::None) {
        // The prefixes are tried in turn on what is left of W, so taking one off can expose the
        // next.
        for (const QString& prefix : articlePrefixes(rule))
            if (W.startsWith(prefix)) W.remove(0, prefix.size());
        W = strip(W, o);
        texts.E = strip(texts.E, o);
        texts.G = strip(texts.G, o);
    }
    // p: the first position (1-based) where the form departs from the word.
    qsizetype p = 1;
    // The loop stops one short of the shorter text's end, so a form equal to the word still keeps
    // its last byte as the ending.
    while (p < W.size() && p < texts.E.size() && W[p - 1] == texts.E[p - 1])
        ++p;
    if (texts.E.size() - p + 1 <= texts.G.size() + 1) texts.E = texts.E.right(texts.G.size());
}

bool principalPartCorrected(const chain::Normaliser& normaliser, const QString& given,
                            const QString& expected, const QString& foreignWord) {
    const ComparisonOptions& o = normaliser.options();
    // Both sides lose their Greek accents before anything else; stripped keeps the uncut pair for
    // the retry below.
    const chain::Texts stripped{strip(codesOf(given), o), strip(codesOf(expected), o)};
    chain::Texts texts = stripped;
    if (o.cbstamm) cutToEnding(texts, foreignWord, o);
    // An E that is empty, whether stored empty or cut to nothing, counts as right without a
    // comparison.
    if (texts.E.isEmpty()) return true;
    normaliser.compare(texts);
    if (!texts.equal() && o.cbstamm) {
        // The whole form typed is right as well.
        texts = stripped;
        normaliser.compare(texts);
    }
    return texts.equal();
}

bool principalPartExact(const ComparisonOptions& o, const QString& given, const QString& expected,
                        const QString& foreignWord) {
    chain::Texts texts{strip(codesOf(given), o), strip(codesOf(expected), o)};
    if (o.cbstamm) cutToEnding(texts, foreignWord, o);
    return texts.E.isEmpty() || texts.equal();
}

bool genitiveCorrected(const chain::Normaliser& normaliser, const QString& given,
                       const QString& expected, const QString& foreignWord) {
    const ComparisonOptions& o = normaliser.options();
    // No accent stripping here beyond what cutToEnding does when cbendung is set.
    chain::Texts texts{codesOf(given), codesOf(expected)};
    if (o.cbendung) cutToEnding(texts, foreignWord, o);
    if (texts.E.isEmpty()) return true;
    return normaliser.compare(texts);
}

bool genitiveExact(const ComparisonOptions& o, const QString& given, const QString& expected,
                   const QString& foreignWord) {
    chain::Texts texts{codesOf(given), codesOf(expected)};
    if (o.cbendung) cutToEnding(texts, foreignWord, o);
    return texts.E.isEmpty() || texts.equal();
}

} // namespace

bool SpecialFormsVerdict::allRight() const {
    for (bool right : principalPartRight)
        if (!right) return false;
    return genitiveRight && genusRight;
}

SpecialFormsVerdict sfpruf(const SpecialFormsInput& input, const ComparisonOptions& o) {
    SpecialFormsVerdict verdict;
    // In this mode nothing is judged, and the verdict keeps its default values.
    if (o.rbabmult) return verdict;
    const chain::Normaliser normaliser(o);
    // The principal parts are judged whenever they are asked, with or
    // without the Greek accent option.
    if (o.labf) {
        for (std::size_t k = 0; k < input.m.size(); ++k) {
            verdict.principalPartRight[k] =
                o.cbast
                    ? principalPartCorrected(normaliser, input.mm[k], input.m[k], input.DBFremdwort)
                    : principalPartExact(o, input.mm[k], input.m[k], input.DBFremdwort);
        }
    }
    if (o.geabf && !input.DBMemo2.isEmpty()) {
        verdict.genitiveRight =
            o.cbage
                ? genitiveCorrected(normaliser, input.EGenitiv, input.DBMemo2, input.DBFremdwort)
                : genitiveExact(o, input.EGenitiv, input.DBMemo2, input.DBFremdwort);
    }
    if (o.seabf && !input.DBMemo3.isEmpty()) {
        // When cbpraep is set, entries with word type "4" leave the genus unjudged.
        const bool shownNotAsked = o.cbpraep && input.DBWortart == QLatin1String("4");
        if (!shownNotAsked)
            verdict.genusRight =
                !input.EGenus.isEmpty() && input.EGenus.at(0) == input.DBMemo3.at(0);
    }
    return verdict;
}

bool mapu(const QString& given, const QString& expected, const QString& foreignWord,
          const ComparisonOptions& options) {
    return principalPartCorrected(chain::Normaliser(options), given, expected, foreignWord);
}

bool pauker(const QString& given, const QString& expected, const QString& foreignWord,
            const ComparisonOptions& options) {
    return principalPartExact(options, given, expected, foreignWord);
}

bool gapu(const QString& given, const QString& expected, const QString& foreignWord,
          const ComparisonOptions& options) {
    return genitiveCorrected(chain::Normaliser(options), given, expected, foreignWord);
}

bool gauker(const QString& given, const QString& expected, const QString& foreignWord,
            const ComparisonOptions& options) {
    return genitiveExact(options, given, expected, foreignWord);
}

void checkit(ComparePair& pair, const QString& foreignWord, const ComparisonOptions& options) {
    chain::Texts texts{codesOf(pair.GivenAnswer), codesOf(pair.ExpectedAnswer)};
    // This cut ignores cbstamm and cbendung. Both texts come back accent-stripped when an accent
    // rule applies.
    cutToEnding(texts, foreignWord, options);
    pair.GivenAnswer = storedOf(texts.G);
    pair.ExpectedAnswer = storedOf(texts.E);
}

} // namespace comparison
