#include "database/databasefiles.h"
#include "database/lessonlistfileprivate.h"
#include "database/lessons.h"
#include "engine/query.h"
#include "engine/tablefacts.h"

#include <QSet>
#include <algorithm>

using lessonfile::listNotSavedText;
using lessonfile::saveList;
using lessonfile::takeKeptList;
using lessonfile::unsavedListsTold;

namespace {

// Words whose lesson value is no code (an empty one, or a value an older
// program or another tool wrote) belong to no lesson: only the search would
// still find them. Opening gathers them into one lesson that the tree shows.
const QString StrayWordsLessonCode = QStringLiteral("000A1");
const QString StrayWordsLessonTitle = QStringLiteral("Ohne Lektion");

std::function<bool()>& gatheringInterruption() {
    static std::function<bool()> stop;
    return stop;
}

// The code a lesson value stands for: the value itself when it is a lesson
// code or a list line names it so ("001a1" beside "001A1" is a lesson of its
// own); else the code it is with the blanks around it dropped, as a line names
// it or with small letters made capitals; empty when it stands for none.
QString lessonCodeOfValue(const QString& value, const QSet<QString>& listed) {
    if (IsLessonCode(value) || listed.contains(value)) return value;
    QString code = value.trimmed();
    if (listed.contains(code)) return code;
    for (QChar& c : code)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 'a' + 'A');
    return IsLessonCode(code) ? code : QString();
}

QString codeOrGathered(const QString& value, const QSet<QString>& listed) {
    const QString code = lessonCodeOfValue(value, listed);
    return code.isEmpty() ? StrayWordsLessonCode : code;
}

QString codesRestoredText(int count) {
    return (count == 1 ? QStringLiteral("Bei einer Vokabel")
                       : QStringLiteral("Bei %1 Vokabeln").arg(count)) +
           QStringLiteral(" war der Lektionscode abweichend gespeichert (in Kleinbuchstaben, mit "
                          "Leerzeichen oder nicht als Text); er ist jetzt in der üblichen Form "
                          "gespeichert.");
}

QString strayWordsGatheredText(const LessonList& list, int count) {
    QString title = StrayWordsLessonTitle;
    for (const QString& line : list.lines())
        if (LessonCodeOfLine(line) == StrayWordsLessonCode) {
            title = LessonTitleOfLine(line);
            break;
        }
    const QString place = LessonNodeText(StrayWordsLessonCode.left(3)) + QStringLiteral(", ") +
                          LessonChildText(StrayWordsLessonCode, title);
    if (count == 1)
        return QStringLiteral("Eine Vokabel gehörte zu keiner Lektion; sie steht jetzt unter "
                              "„%1“.")
            .arg(place);
    return QStringLiteral("%1 Vokabeln gehörten zu keiner Lektion; sie stehen jetzt unter „%2“.")
        .arg(count)
        .arg(place);
}

QString strayWordsKeptText(int count, const QString& cause) {
    return (count == 1 ? QStringLiteral("Eine Vokabel gehört zu keiner Lektion; sie bleibt so")
                       : QStringLiteral("%1 Vokabeln gehören zu keiner Lektion; sie bleiben so")
                             .arg(count)) +
           QStringLiteral(", weil die Tabelle nicht geschrieben werden kann:\r\n") + cause;
}

} // namespace

void SetGatheringInterruption(std::function<bool()> stop) {
    gatheringInterruption() = std::move(stop);
}

void LoadLessonListForOpening(LessonList& list, const QString& tablePath, QString* message) {
    if (message) message->clear();
    QStringList notes;
    SettlePendingLessonLists(tablePath);
    const QString path = LessonListPath(SplitTablePath(tablePath).base);
    // A list that stands there but cannot be read (no permission, no regular
    // file) may still hold the user's lesson titles: it is rebuilt for this
    // session only and never written over. One far too large is no real list.
    bool keepFile = false;
    QString error;
    if (!takeKeptList(list, path) && !list.load(path, &error) && !error.isEmpty()) {
        keepFile = error != LessonListTooLargeMessage(path);
        notes << error + QStringLiteral("\r\nDie Lektionen werden aus den Vokabeln der "
                                        "Datenbank neu zusammengestellt.");
    }
    QSet<QString> listed;
    for (const QString& line : list.lines())
        listed.insert(LessonCodeOfLine(line));
    // Adds the codes the list lacks and saves it when it changed.
    QString unsaved;
    const auto completeList = [&](const QStringList& values) {
        bool changed = false;
        for (const QString& code : values) {
            if (!IsLessonCode(code) || listed.contains(code)) continue;
            list.add(code == StrayWordsLessonCode ? code + StrayWordsLessonTitle : code);
            listed.insert(code);
            changed = true;
        }
        if (!changed || keepFile || saveList(list, path, &error)) return;
        if (unsavedListsTold().contains(path)) return;
        unsavedListsTold().insert(path);
        unsaved = listNotSavedText(path, error) +
                  QStringLiteral("\r\nBis zum Programmende gilt die Liste, wie sie jetzt "
                                 "angezeigt wird.");
    };

    const auto asListed = [&](const QString& value) {
        return IsLessonCode(value) || listed.contains(value);
    };
    const auto restoredCode = [&](const QString& value) {
        return lessonCodeOfValue(value, listed);
    };
    const auto codeOrStray = [&](const QString& value) { return codeOrGathered(value, listed); };
    const QString field = QStringLiteral("Lektion");
    bool allText = true;
    const QStringList values = engine::distinctValues(tablePath, field, &allText);
    if (allText && std::all_of(values.begin(), values.end(), asListed)) {
        completeList(values);
    } else {
        try {
            engine::Transaction change(tablePath);
            const int restored = engine::rewriteValues(tablePath, field, restoredCode);
            const int gathered = engine::rewriteValues(tablePath, field, codeOrStray);
            completeList(engine::distinctValues(tablePath, field));
            if (gatheringInterruption() && gatheringInterruption()()) return;
            change.commit();
            if (restored) notes << codesRestoredText(restored);
            if (gathered) notes << strayWordsGatheredText(list, gathered);
        } catch (const engine::EngineError& cause) {
            notes << strayWordsKeptText(engine::countRewrites(tablePath, field, codeOrStray),
                                        cause.message());
            completeList(values);
        }
    }
    if (!unsaved.isEmpty()) notes << unsaved;
    if (message) *message = notes.join(QStringLiteral("\r\n\r\n"));
}
