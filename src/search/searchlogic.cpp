/*
 * Builds the word search as SQL text from the search window's criteria, runs it on the main query
 * and carries out the bulk operations on its hits. SearchWhereLine joins the term clauses (one or
 * more fields, matched with LIKE and masked umlauts) with the word-class, difficulty, success,
 * last-answer and lesson criteria, and SearchSql puts a SELECT line in front of it. RunSearch
 * opens that statement read-only. HitIds takes the keys of the result so that delete, move and
 * copy switch the query to editable and work on those keys. CopyHitsToNewLesson also adds a lesson
 * to the list and then runs the search again.
 */
#include "search/searchlogic.h"

#include "database/currentdatabase.h"
#include "database/databaseoptions.h"
#include "database/lessons.h"
#include "database/markedwords.h"
#include "database/vocabularytable.h"
#include "engine/query.h"
#include "platform/codec.h"

#include <algorithm>

namespace search {

namespace {

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool isAsciiLetter(QChar c) {
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

// A range bound as typed; anything not a plain number counts as missing.
int boundValue(const QString& text, int fallback) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

QString like(const QString& expression, const QString& pattern) {
    return QLatin1Char('(') + expression + QStringLiteral(" LIKE ") +
           engine::quoteLiteral(pattern) + QLatin1Char(')');
}

} // namespace

QStringList DifficultyItems() {
    return {QStringLiteral("Sehr Leicht"),    QStringLiteral("Leicht"),
            QStringLiteral("Normal"),         QStringLiteral("Schwierig"),
            QStringLiteral("Sehr Schwierig"), QStringLiteral("Alle")};
}

QString StoredSearchTerm(const QString& typed, int charset) {
    return platform::codec::fromDisplay(typed, charset);
}

int SearchFieldCharset(bool foreignScript) {
    return foreignScript ? DatabaseOptions.wordCharset() : DatabaseOptions.translationCharset();
}

// Only an unticked box can be switched on here; a ticked one is never switched off. On a tie the
// translation field's code page stays.
TermScript ChooseTermScript(const QString& typed, bool foreignScriptTicked) {
    TermScript script;
    script.foreignScript = foreignScriptTicked;
    const auto notHeld = [&typed](bool foreign) {
        return platform::codec::charactersWithoutByte(typed, SearchFieldCharset(foreign)).size();
    };
    // A term in the foreign words' script is searched in their code page.
    // Letters that no code page holds are kept as they are and found in
    // either, so the term goes where more of it is held.
    if (!foreignScriptTicked && notHeld(true) < notHeld(false)) script.foreignScript = true;
    return script;
}

// The limit is the widest of the searched fields, because a term that fits any one of them can
// still be found. Example: widths 40 and 60 with a 70-character term give the message with 70 and
// 60; a 50-character term passes. There is no message when no field is searched or no width is
// known (0 or less).
QString TermTooLongMessage(const SearchCriteria& c, const engine::Query& Query) {
    QStringList fields;
    if (c.fremdwort) fields << QStringLiteral("Fremdwort");
    if (c.uebersetzung) fields << QStringLiteral("Uebersetzung");
    if (c.genitiv) fields << QStringLiteral("Genitiv");
    if (c.bemerkungen) fields << QStringLiteral("Extra");
    int longest = 0;
    for (const QString& field : fields)
        longest = std::max(longest, Query.fieldWidth(field));
    if (fields.isEmpty() || longest <= 0 || c.term.size() <= longest) return QString();
    return QStringLiteral("Der Suchbegriff ist zu lang (%1 Zeichen). Die durchsuchten Felder "
                          "fassen höchstens %2 Zeichen; bitte einen kürzeren Suchbegriff "
                          "eingeben.")
        .arg(c.term.size())
        .arg(longest);
}

// Example: "Müller" becomes "M_ller", and "u" followed by U+0308 also becomes a single "_".
QString MaskUmlautsForLike(const QString& pattern) {
    QString masked;
    masked.reserve(pattern.size());
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        switch (c.unicode()) {
        case 0xC4: case 0xD6: case 0xDC: case 0xE4: case 0xF6: case 0xFC:
            masked += QLatin1Char('_');
            continue;
        default:
            break;
        }
        // An umlaut kept decomposed, where the field's code page lacks it, is
        // one letter as well.
        if (i + 1 < pattern.size() && pattern.at(i + 1) == QChar(0x0308) &&
            QStringLiteral("AOUaou").contains(c)) {
            masked += QLatin1Char('_');
            // Skips the combining mark, so the pair yields one "_" and not "_" plus the mark.
            ++i;
            continue;
        }
        masked += c;
    }
    return masked;
}

// Letters outside a to z, such as ä or é, stay unchanged, so the pattern matches what UPPER leaves
// in the field.
QString UpperAsciiLetters(const QString& text) {
    QString upper = text;
    for (QChar& c : upper)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    return upper;
}

// The text is read as optional digits, then an optional letter, then an optional digit, and each
// missing part becomes "_". With LessonNumberLength 3, "7" gives "007__", "12b" gives "012B_",
// "3A2" gives "003A2" and "C" gives "%C_", where "%" stands for any number. Whatever follows these
// parts is ignored.
QString LessonPatternFromText(const QString& text) {
    if (text.isEmpty() || !(isDigit(text.at(0)) || isAsciiLetter(text.at(0))))
        return QString();
    int pos = 0;
    QString number;
    while (pos < text.size() && isDigit(text.at(pos)))
        number += text.at(pos++);
    QString letter = QStringLiteral("_");
    if (pos < text.size() && isAsciiLetter(text.at(pos)))
        letter = UpperAsciiLetters(QString(text.at(pos++)));
    QString digit = QStringLiteral("_");
    if (pos < text.size() && isDigit(text.at(pos)))
        digit = text.at(pos);
    // With no digits the number is "%" and is not padded, so the pattern matches lessons of any
    // number.
    if (number.isEmpty())
        number = QStringLiteral("%");
    else if (number.size() < LessonNumberLength)
        number = number.rightJustified(LessonNumberLength, QLatin1Char('0'));
    return number + letter + digit;
}

// Any invalid value falls back to the default "0": an empty text, a non-number (the -1 fallback),
// a value outside 0..100, or a value above the current upper bound. Example: from "60" with to
// "40" gives "0". An unreadable upper bound counts as 100.
QString CorrectedSuccessFrom(const QString& from, const QString& to) {
    if (from.trimmed().isEmpty()) return QStringLiteral("0");
    const int value = boundValue(from, -1);
    if (value < 0 || value > 100 || value > boundValue(to, 100)) return QStringLiteral("0");
    return QString::number(value);
}

// The mirror of CorrectedSuccessFrom: an empty, unreadable or out-of-range value, or one below the
// lower bound, gives "100". An unreadable lower bound counts as 0.
QString CorrectedSuccessTo(const QString& from, const QString& to) {
    if (to.trimmed().isEmpty()) return QStringLiteral("100");
    const int value = boundValue(to, -1);
    if (value < 0 || value > 100 || boundValue(from, 0) > value) return QStringLiteral("100");
    return QString::number(value);
}

// Example: "Haus", not exact and not case-sensitive, gives the patterns "%Haus%" and "%HAUS%". The
// clauses compare UPPER(field) with the upper-case pattern. Only the foreign-word field also tries
// the pattern as typed.
QString SearchWhereLine(const SearchCriteria& c) {
    QStringList termClauses;
    if (!c.term.isEmpty()) {
        const QString affix = c.exact ? QString() : QStringLiteral("%");
        // The umlauts are masked after the "%" are added, so the wildcards stay as they are. u is
        // built from the upper-cased term before masking, and since umlauts are not ASCII they are
        // masked in both patterns.
        const QString p = MaskUmlautsForLike(affix + c.term + affix);
        const QString u = MaskUmlautsForLike(
            affix + (c.caseSensitive ? c.term : UpperAsciiLetters(c.term)) + affix);
        const auto clause = [&](const QString& field) {
            return c.caseSensitive ? like(field, p)
                                   : like(QStringLiteral("UPPER(") + field + QLatin1Char(')'), u);
        };
        if (c.fremdwort)
            termClauses << (c.caseSensitive
                                ? like(QStringLiteral("Fremdwort"), p)
                                : like(QStringLiteral("Fremdwort"), p) + QStringLiteral(" OR ") +
                                      clause(QStringLiteral("Fremdwort")));
        if (c.uebersetzung) termClauses << clause(QStringLiteral("Uebersetzung"));
        if (c.genitiv) termClauses << clause(QStringLiteral("Genitiv"));
        if (c.bemerkungen) termClauses << clause(QStringLiteral("Extra"));
    }

    QStringList criteria;
    // The box index is one lower than the stored value, so index 0 is stored as 1. -1 (no item)
    // and the "Alle" item add no criterion.
    if (c.wordClassItem >= 0 && c.wordClassItem != AllWordClassesItem)
        criteria << QStringLiteral("(Wortart = %1)").arg(c.wordClassItem + 1);
    if (c.difficultyItem >= 0 && c.difficultyItem != AllDifficultiesItem)
        criteria << QStringLiteral("(Schwierigkeit = %1)").arg(c.difficultyItem + 1);
    // Only numbers reach the statement, whatever the edits hold.
    const int from = qBound(0, boundValue(c.successFrom, 0), 100);
    const int to = qBound(0, boundValue(c.successTo, 100), 100);
    if (from != 0 || to != 100)
        criteria << QStringLiteral("(((Anzahl_Abfragen-Falsche_Antworten)*100/Anzahl_Abfragen) "
                                   "BETWEEN %1 AND %2)")
                        .arg(from)
                        .arg(to);
    if (c.lastUnknown) criteria << QStringLiteral("Letzte_gewusst=FALSE");
    if (c.lastKnown) criteria << QStringLiteral("Letzte_gewusst=TRUE");
    const QString lesson = LessonPatternFromText(c.lesson);
    if (!lesson.isEmpty())
        criteria << QStringLiteral("Lektion LIKE ") + engine::quoteLiteral(lesson);

    QStringList parts;
    if (!termClauses.isEmpty()) {
        const QString group = termClauses.join(QStringLiteral(" OR "));
        // The ORed term clauses are put in brackets when an AND follows, since AND binds tighter
        // than OR and would otherwise attach the criteria to the last term clause only.
        parts << (criteria.isEmpty() ? group : QLatin1Char('(') + group + QLatin1Char(')'));
    }
    parts << criteria;
    // With neither a term nor a criterion the result is empty, and SearchSql then gives an empty
    // second line.
    if (parts.isEmpty()) return QString();
    return QStringLiteral("WHERE ") + parts.join(QStringLiteral(" AND "));
}

QStringList SearchSql(const QString& tablePath, const SearchCriteria& criteria) {
    return {QStringLiteral("SELECT * FROM ") + engine::quoteLiteral(ShortPath(tablePath)),
            SearchWhereLine(criteria)};
}

int RunSearch(engine::Query& Query, const QString& tablePath, const SearchCriteria& criteria) {
    // The query is closed before its statement and mode change, and is then opened read-only; the
    // number of hits comes from the opened result.
    Query.close();
    Query.setRequestLive(false);
    Query.setSql(SearchSql(tablePath, criteria));
    Query.open();
    return Query.recordCount();
}

QList<qint64> HitIds(const engine::Query& Query) {
    QList<qint64> ids;
    // A closed query yields no keys. Otherwise the keys follow the query's row order.
    if (!Query.isActive()) return ids;
    const int count = Query.recordCount();
    ids.reserve(count);
    for (int row = 0; row < count; ++row)
        ids << Query.idAt(row);
    return ids;
}

QString DeleteQuestion(int count) {
    return QStringLiteral("Sollen die ") + QString::number(count) +
           QStringLiteral(" gefundenen Vokabeln wirklich gelöscht werden ?");
}

int DeleteHits(engine::Query& Query, const QList<qint64>& ids) {
    // The bulk operations write through the main query, so it is made editable first.
    Query.setRequestLive(true);
    return DeleteMarkedWords(Query, ids);
}

int MoveHits(engine::Query& Query, const QList<qint64>& ids, const QString& target) {
    Query.setRequestLive(true);
    // A target of the wrong length moves nothing: the query only goes back onto a lesson, and 0 is
    // returned.
    if (target.size() != LessonCodeLength) {
        ReopenLessonQuery(Query);
        return 0;
    }
    CurrentLessonCode = target;
    return MoveMarkedWords(Query, ids, target);
}

int CopyHits(engine::Query& Query, const QList<qint64>& ids, const QString& target,
             const WordCopyProgress& progress) {
    Query.setRequestLive(true);
    return CopyMarkedWords(Query, ids, target, progress);
}

LessonResult CopyHitsToNewLesson(engine::Query& Query, LessonList& list, const QString& numberText,
                                 const QString& letter, const QString& digit, const QString& title,
                                 const QList<qint64>& ids, const QStringList& searchSql,
                                 const WordCopyProgress& progress, int* copied) {
    // The count is zeroed first, so every refusal reports 0 copies.
    if (copied) *copied = 0;
    // The number, the code built from it and the uniqueness of the code are all checked before the
    // list is touched, so these refusals change nothing.
    if (!IsValidLessonNumber(numberText.trimmed())) return LessonResult::InvalidLesson;
    const QString code = LessonCode(NormalizeLessonNumber(numberText.trimmed()), letter, digit);
    if (!IsValidLessonCode(code)) return LessonResult::InvalidLesson;
    if (LessonExists(list, code)) return LessonResult::LessonExists;

    // The caller's list is changed only after the copy succeeds. Until then only the saved file
    // carries the new line.
    LessonList updated = list;
    updated.add(code + CleanLessonTitle(title));
    if (!SaveLessonList(updated)) return LessonResult::ListNotSaved;
    int done = 0;
    try {
        done = CopyHits(Query, ids, code, progress);
    } catch (...) {
        // The copies were rolled back: the list must not keep a lesson that
        // the user did not get.
        SaveLessonList(list);
        throw;
    }
    // Reached only after a successful copy, so the caller's list and the saved file agree again.
    list = updated;
    if (copied) *copied = done;
    // The search again, so that the user sees the hits beside their copies.
    Query.close();
    Query.setRequestLive(true);
    Query.setSql(searchSql);
    Query.open();
    return LessonResult::Done;
}

QString TargetCodeFromNodes(const QString& parentText, const QString& nodeText) {
    // mid(8) drops the label in front of the number, and the result is padded with zeros. Example:
    // "Lektion 12" and "B 3 [..]" give "12" and then "012" (with LessonNumberLength 3), plus the
    // characters at positions 0 and 2, which gives "012B3".
    const QString number =
        parentText.mid(8).trimmed().rightJustified(LessonNumberLength, QLatin1Char('0'));
    return number + nodeText.mid(0, 1) + nodeText.mid(2, 1);
}

} // namespace search
