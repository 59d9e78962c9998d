/*
 * Keeps the lesson list, whose lesson lines are a five-character code followed by a title and are
 * kept sorted by code and then title, with any other non-empty lines held apart. It builds the
 * two-level tree of lesson numbers and their sections from those lines, and turns the tree's texts
 * back into codes. Lines come in through setLines or add, which strip line breaks; the removal
 * helpers choose which lesson becomes current. RebuildLessonListFromTable lists each code found in
 * the table once and keeps the titles the old list had. It and OpenLesson insert a new word when
 * the opened lesson is empty.
 */
#include "database/lessons.h"

#include "database/currentdatabase.h"
#include "database/vocabularytable.h"
#include "engine/query.h"

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <algorithm>
#include <optional>

LessonList baumlist;

namespace {

// A top node's text is this prefix plus the number without leading zeros; LessonCodeFromNodeTexts
// cuts the prefix off by its length.
const QString TopNodePrefix = QStringLiteral("Lektion ");

// The locale's case-insensitive order. Building a collator is not free, so
// one is kept per locale.
int localeCompare(const QString& a, const QString& b) {
    // Each thread keeps its own collator, rebuilt only when the default QLocale differs from the
    // one it was built for.
    thread_local std::optional<QLocale> collatorLocale;
    thread_local QCollator collator;
    const QLocale locale;
    if (!collatorLocale || *collatorLocale != locale) {
        collatorLocale = locale;
        collator = QCollator(locale);
        collator.setCaseSensitivity(Qt::CaseInsensitive);
    }
    const int c = collator.compare(a, b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Texts the collator calls equal (differing in case, say) still get a fixed
// order, so sorting never depends on the order lines came in.
int totalCompare(const QString& a, const QString& b) {
    const int c = localeCompare(a, b);
    if (c != 0) return c;
    // The case-sensitive comparison breaks ties, so "abc" and "ABC" always come out in the same
    // order.
    const int ordinal = QString::compare(a, b, Qt::CaseSensitive);
    return ordinal < 0 ? -1 : (ordinal > 0 ? 1 : 0);
}

// Leading decimal digits of a text as a number; 0 when it starts otherwise.
qint64 leadingNumber(const QString& text) {
    qint64 value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) break;
        // Past 2^50 further digits are ignored, so value * 10 + 9 can never overflow qint64.
        if (value < (qint64(1) << 50)) value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

bool keyMatches(const QString& line, const QString& key) {
    // Only three- or five-character keys match anything; a key of any other size matches no line.
    if (key.size() != LessonNumberLength && key.size() != LessonCodeLength) return false;
    // The prefix comparison is case-sensitive, so "001a1" does not match the key "001A1".
    return line.size() >= key.size() && QStringView(line).left(key.size()) == key;
}

// A line of the list file holds one lesson: a title never carries a line
// break into it.
QString oneLine(QString line) {
    line.remove(QLatin1Char('\r'));
    line.remove(QLatin1Char('\n'));
    return line;
}

} // namespace

// --- Codes ------------------------------------------------------------------

QString NormalizeLessonNumber(const QString& number) {
    // "7" becomes "007" and "42" becomes "042"; empty or longer text comes back unchanged.
    if (number.size() == 1) return QStringLiteral("00") + number;
    if (number.size() == 2) return QStringLiteral("0") + number;
    return number;
}

QString LessonCode(const QString& number, const QString& letter, const QString& digit) {
    return NormalizeLessonNumber(number) + letter + digit;
}

QString LessonCode(int number, QChar letter, QChar digit) {
    // The number is zero-padded to LessonNumberLength, so 5, 'B', '2' gives "005B2".
    return QStringLiteral("%1").arg(number, LessonNumberLength, 10, QLatin1Char('0')) + letter +
           digit;
}

namespace {

bool within(QChar c, char low, char high) {
    return c >= QLatin1Char(low) && c <= QLatin1Char(high);
}

// Three digits, a character where the letter stands and a digit from 1 to 9;
// the callers check the letter.
bool hasCodeForm(QStringView code) {
    // Index 3 is left unchecked, so each caller can decide which letters it accepts.
    return code.size() == LessonCodeLength && within(code[0], '0', '9') &&
           within(code[1], '0', '9') && within(code[2], '0', '9') && within(code[4], '1', '9');
}

} // namespace

bool IsLessonCode(QStringView code) {
    return hasCodeForm(code) && within(code[3], 'A', 'Z');
}

// Unlike IsLessonCode, this also accepts a small letter, so such lines stay in the list.
bool IsListableLessonCode(QStringView code) {
    return hasCodeForm(code) && (within(code[3], 'A', 'Z') || within(code[3], 'a', 'z'));
}

bool IsLessonLine(QStringView line) {
    return IsListableLessonCode(line.left(LessonCodeLength));
}

// --- The list ---------------------------------------------------------------

bool LessonList::lessThan(const QString& a, const QString& b) {
    // Codes first, so that the sections of one number stay together whatever
    // their titles; titles in the locale's order.
    const int code = QStringView(a)
                         .left(LessonCodeLength)
                         .compare(QStringView(b).left(LessonCodeLength), Qt::CaseInsensitive);
    // Codes are compared case-insensitively, so "001a1" and "001A1" are ordered by their titles.
    if (code != 0) return code < 0;
    return localeCompare(a.mid(LessonCodeLength), b.mid(LessonCodeLength)) < 0;
}

void LessonList::setLines(const QStringList& lines) {
    clear();
    lines_.reserve(lines.size());
    for (const QString& line : lines)
        takeLine(oneLine(line));
    sortLines();
}

void LessonList::takeLine(const QString& line) {
    if (IsLessonLine(line))
        lines_.append(line);
    else if (!line.isEmpty())
        others_.append(line);
}

void LessonList::sortLines() {
    // Lists come back in the order they were saved in: one pass finds that out.
    for (QStringList* lines : {&lines_, &others_})
        if (!std::is_sorted(lines->begin(), lines->end(), &LessonList::lessThan))
            std::stable_sort(lines->begin(), lines->end(), &LessonList::lessThan);
}

int LessonList::add(const QString& text) {
    const QString line = oneLine(text);
    if (line.isEmpty()) return -1;
    QStringList& into = IsLessonLine(line) ? lines_ : others_;
    // upper_bound puts the new line after any lines equal to it, so lines that are equal keep
    // their order of insertion.
    const auto at = std::upper_bound(into.begin(), into.end(), line, &LessonList::lessThan);
    const int index = int(at - into.begin());
    into.insert(index, line);
    // The result is the position among lesson lines, or -1 for an empty text or a line that is not
    // a lesson.
    return &into == &lines_ ? index : -1;
}

int LessonList::replace(int index, const QString& line) {
    lines_.removeAt(index);
    // The new line goes to its own sorted place, so the index returned may differ from `index`.
    return add(line);
}

int LessonList::indexOfCode(const QString& code) const {
    // Only a full five-character code is looked up, and the first matching line wins.
    if (code.size() != LessonCodeLength) return -1;
    for (int i = 0; i < lines_.size(); ++i)
        if (keyMatches(lines_.at(i), code)) return i;
    return -1;
}

QString LessonCodeOfLine(const QString& line) {
    return line.left(LessonCodeLength);
}

QString LessonTitleOfLine(const QString& line) {
    return line.mid(LessonCodeLength);
}

bool LessonExists(const LessonList& list, const QString& code) {
    return list.indexOfCode(code) >= 0;
}

bool HasLessonLine(const LessonList& list) {
    return !list.isEmpty();
}

// --- The tree as data -------------------------------------------------------

QString LessonNodeText(const QString& number) {
    QString shown = number;
    // Up to two leading zeros are stripped: "007" gives "Lektion 7", "010" gives "Lektion 10".
    if (shown.startsWith(QLatin1Char('0'))) shown.remove(0, 1);
    if (shown.startsWith(QLatin1Char('0'))) shown.remove(0, 1);
    return TopNodePrefix + shown;
}

QString LessonChildText(const QString& code, const QString& title) {
    // Code "012B3" with title "Intro" gives "B 3 [Intro]".
    return code.mid(3, 1) + QLatin1Char(' ') + code.mid(4, 1) + QStringLiteral(" [") + title +
           QLatin1Char(']');
}

int CompareLessonNodeTexts(const QString& first, const QString& second) {
    const QString lektion = QStringLiteral("Lektion");
    // Two top-node texts are compared by their numbers, so "Lektion 9" sorts before "Lektion 10";
    // equal numbers and other texts fall back to totalCompare.
    if (first.startsWith(lektion) && second.startsWith(lektion)) {
        const qint64 a = leadingNumber(first.mid(TopNodePrefix.size()));
        const qint64 b = leadingNumber(second.mid(TopNodePrefix.size()));
        if (a != b) return a < b ? -1 : 1;
    }
    return totalCompare(first, second);
}

LessonTree BuildLessonTree(const QStringList& lines) {
    LessonTree tree;
    // Nodes are created in the order their numbers first appear; the map gives each number's
    // position in `tree`.
    QHash<QString, qsizetype> nodeOfNumber;
    for (const QString& line : lines) {
        if (!IsLessonLine(line)) continue;
        const QString number = line.left(LessonNumberLength);
        auto found = nodeOfNumber.constFind(number);
        qsizetype node;
        if (found == nodeOfNumber.constEnd()) {
            node = tree.size();
            nodeOfNumber.insert(number, node);
            tree.append(LessonTreeNode{number, LessonNodeText(number), {}});
        } else {
            node = *found;
        }
        const QString code = LessonCodeOfLine(line);
        const QString title = LessonTitleOfLine(line);
        tree[node].children.append(LessonTreeChild{code, title, LessonChildText(code, title)});
    }
    // The lines come sorted by code, so the nodes mostly are in order already:
    // one pass finds that out before a sort is paid for.
    const auto sortByText = [](auto& items) {
        const auto less = [](const auto& a, const auto& b) {
            return CompareLessonNodeTexts(a.text, b.text) < 0;
        };
        if (!std::is_sorted(items.begin(), items.end(), less))
            std::stable_sort(items.begin(), items.end(), less);
    };
    sortByText(tree);
    for (LessonTreeNode& node : tree)
        sortByText(node.children);
    return tree;
}

QString LessonCodeFromNodeTexts(const QString& topNodeText, const QString& childText) {
    const QString number = NormalizeLessonNumber(topNodeText.mid(TopNodePrefix.size()));
    // This is the inverse of the two text builders: "Lektion 12" with "B 3 [Intro]" gives "012B3",
    // taking the letter from position 0 and the digit from position 2.
    return number + childText.mid(0, 1) + childText.mid(2, 1);
}

QString LessonTitleFromChildText(const QString& childText) {
    // This drops the five characters "B 3 [" and the closing bracket.
    QString title = childText.mid(5);
    if (title.endsWith(QLatin1Char(']'))) title.chop(1);
    return title;
}

QString FirstLessonCodeOf(const LessonTree& tree) {
    for (const LessonTreeNode& node : tree)
        if (!node.children.isEmpty())
            return LessonCodeFromNodeTexts(node.text, node.children.first().text);
    return QString();
}

// --- Changes of the list ----------------------------------------------------

int RemoveLessonLines(LessonList& list, const QString& key) {
    int first = -1;
    // Walking backwards keeps the indices of the lines not yet visited valid after each removeAt;
    // `first` ends up as the smallest index removed.
    for (int i = list.count() - 1; i >= 0; --i) {
        if (keyMatches(list.at(i), key)) {
            list.removeAt(i);
            first = i;
        }
    }
    if (list.isEmpty()) return -1;
    return first >= 1 ? first - 1 : 0;
}

QString DeleteLessonFromList(LessonList& list, const QString& key, const QString& listPath) {
    const int keep = RemoveLessonLines(list, key);
    // The list is saved even when it has become empty.
    SaveLessonList(list, listPath);
    // When the list is empty, CurrentLessonCode is left as it was.
    if (keep < 0) return QString();
    CurrentLessonCode = LessonCodeOfLine(list.at(keep));
    return CurrentLessonCode;
}

bool RebuildLessonListFromTable(engine::Query& Query, LessonList& list) {
    // The query is reopened on the whole table, not on the current lesson, so that every code can
    // be read.
    Query.close();
    Query.clearSql();
    Query.addSql(QStringLiteral("SELECT * FROM ") +
                 engine::quoteLiteral(ShortPath(CurrentTablePath)));
    Query.open();

    // One line per code found in the table, whatever order its words lie in;
    // a value that is no code would give a line that names no lesson.
    QStringList codes;
    QSet<QString> seen;
    const int column = Query.fieldIndex(QStringLiteral("Lektion"));
    const int rows = Query.recordCount();
    // If there is no "Lektion" column, no rows are read and the table counts as having no words.
    for (int row = 0; row < rows && column >= 0; ++row) {
        const QString code = Query.valueAt(row, column).toString();
        // Each code is listed once, in the order its first word appears; setLines sorts the lines
        // afterwards.
        if (!IsListableLessonCode(code) || seen.contains(code)) continue;
        seen.insert(code);
        codes << code;
    }

    const bool hadWords = !codes.isEmpty();
    if (hadWords) {
        // Titles live only in the list: keep what the old list had for a code.
        QHash<QString, QString> titles;
        for (const QString& line : list.lines()) {
            const QString code = LessonCodeOfLine(line);
            // The first line for a code, in the old list's sorted order, supplies the title; a
            // code that had no line gets an empty title.
            if (!titles.contains(code)) titles.insert(code, LessonTitleOfLine(line));
        }
        QStringList lines = list.otherLines();
        for (const QString& code : codes)
            lines << code + titles.value(code);
        list.setLines(lines);
        // This is the code of the first row read, which need not be the first code in sorted
        // order.
        CurrentLessonCode = codes.first();
        ReopenLessonQuery(Query);
    } else {
        // For a table without words, the list becomes its other lines plus FirstLessonCode with no
        // title.
        list.setLines(list.otherLines() + QStringList{FirstLessonCode});
        CurrentLessonCode = FirstLessonCode;
        ReopenLessonQuery(Query);
        if (Query.isEmpty()) InsertNewWordRecord(Query, FirstLessonCode);
    }
    SaveLessonList(list);
    // The result tells whether the table had any lesson words.
    return hadWords;
}

bool OpenLesson(engine::Query& Query, const QString& code) {
    CurrentLessonCode = code;
    ReopenLessonQuery(Query);
    // The result is false when the lesson already has words and true when a new word was inserted.
    if (!Query.isEmpty()) return false;
    // If the query is not live, it is switched to live and reopened before the new word is
    // inserted.
    if (!Query.requestLive()) {
        Query.setRequestLive(true);
        ReopenLessonQuery(Query);
    }
    InsertNewWordRecord(Query, code);
    return true;
}
