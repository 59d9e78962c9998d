/*
 * Selects the words to export, reads them from the rows of an open query and writes them to a
 * file. RowsOfIds maps an ID list onto query rows so that an export follows the list's order.
 * ExportWordReader looks up the column of each ticked field once and then reads words row by row.
 * The two counting functions walk the same rows in the same order as WriteExportFile, so a caller
 * can warn before writing. WriteExportFile sends header, records and footer through a SafeFile in
 * blocks and commits only when every write succeeded.
 */
#include "exchange/exportfile.h"

#include "database/vocabularytable.h"
#include "engine/query.h"
#include "platform/codec.h"
#include "platform/safefile.h"

#include <QDate>
#include <QFileInfo>
#include <QHash>
#include <QLocale>

// Only words whose Fremdwort, Uebersetzung and Lektion are all non-empty are selected, and there
// is no ORDER BY.
QStringList WholeTableExportSql(const QString& tablePath) {
    return {QStringLiteral("SELECT * FROM ") + engine::quoteLiteral(ShortPath(tablePath)),
            QStringLiteral("WHERE (Fremdwort <> \"\") AND (Uebersetzung <> \"\") AND "
                           "(Lektion <> \"\")")};
}

// The IDs {3, 7} give "WHERE ID in (3,7)". The statement does not fix the order, so RowsOfIds
// restores it afterwards.
QStringList IdListExportSql(const QString& tablePath, const QList<qint64>& ids) {
    QStringList numbers;
    numbers.reserve(ids.size());
    for (const qint64 id : ids)
        numbers << QString::number(id);
    if (numbers.isEmpty()) numbers << QStringLiteral("-1"); // no key is negative: an empty result
    return {QStringLiteral("SELECT * FROM ") + engine::quoteLiteral(ShortPath(tablePath)),
            QStringLiteral("WHERE ID in (") + numbers.join(QLatin1Char(',')) + QLatin1Char(')')};
}

// One pass builds a hash from ID to row, so each listed ID is found without searching the result.
// If the result repeats an ID, its last row wins. Query IDs [7, 3] with the list [3, 7, 9] give
// rows [1, 0].
QVector<int> RowsOfIds(const engine::Query& query, const QList<qint64>& ids) {
    QHash<qint64, int> rowOf;
    const int count = query.recordCount();
    rowOf.reserve(count);
    for (int row = 0; row < count; ++row)
        rowOf.insert(query.idAt(row), row);
    QVector<int> rows;
    rows.reserve(ids.size());
    for (const qint64 id : ids) {
        const auto it = rowOf.constFind(id);
        if (it != rowOf.constEnd()) rows << it.value();
    }
    return rows;
}

ExportWordReader::ExportWordReader(const engine::Query& query,
                                   const std::array<bool, ExportFieldCount + 1>* fields)
    : query_(query) {
    // Index 0 is unused. With null `fields` every field's column is looked up, while an unticked
    // field gets -1 and is skipped in word().
    for (int position = 1; position <= ExportFieldCount; ++position)
        columns_[position] =
            !fields || (*fields)[position] ? query.fieldIndex(ExportFieldName(position)) : -1;
}

ExchangeWord ExportWordReader::word(int row) const {
    ExchangeWord word;
    for (int position = 1; position <= ExportFieldCount; ++position) {
        const int column = columns_[position];
        if (column < 0) continue;
        const QVariant value = query_.valueAt(row, column);
        // Word class and difficulty are kept as integer codes. Every other field is stored as text
        // at its position.
        if (position == FieldWortart)
            word.wortart = value.toInt();
        else if (position == FieldSchwierigkeit)
            word.schwierigkeit = value.toInt();
        else
            word[position] = value.toString();
    }
    return word;
}

QString ExportDateText() {
    return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
}

QString ExportFileName(const QString& chosen, bool rtf) {
    // Only the last path part counts: "a.b/list" becomes "a.b/list.txt", while "list.csv" is kept.
    if (QFileInfo(chosen).fileName().contains(QLatin1Char('.'))) return chosen;
    return chosen + (rtf ? QStringLiteral(".rtf") : QStringLiteral(".txt"));
}

int CountUnreadableExportValues(const engine::Query& query, const ExportSettings& settings,
                                const QVector<int>* rows) {
    // RTF never counts here, in line with UnreadableExportValues, which also gives 0 for RTF.
    if (settings.rtf) return 0;
    const ExportWordReader reader(query, &settings.fields);
    const int count = rows ? int(rows->size()) : query.recordCount();
    int unreadable = 0;
    for (int i = 0; i < count; ++i)
        unreadable += UnreadableExportValues(reader.word(rows ? rows->at(i) : i), settings);
    return unreadable;
}

ValuesBeyondBytes CountExportValuesBeyondBytes(const engine::Query& query,
                                               const ExportSettings& settings,
                                               const QVector<int>* rows) {
    ValuesBeyondBytes found;
    const ExportWordReader reader(query, &settings.fields);
    const int count = rows ? int(rows->size()) : query.recordCount();
    for (int i = 0; i < count; ++i) {
        const ExchangeWord word = reader.word(rows ? rows->at(i) : i);
        for (int position = 1; position <= ExportFieldCount; ++position) {
            if (!settings.fields[position] || platform::codec::fitsBytes(word[position])) continue;
            // The post-increment counts every such value, but only the first one found supplies
            // the example.
            if (found.values++ == 0) found.example = ValueBeyondBytes(word, settings);
        }
    }
    return found;
}

namespace {

// The bytes of a piece of the file. An RTF file is 8-bit text whose letters
// beyond the code page go as Unicode escapes.
QByteArray fileBytes(const QString& text, const ExportSettings& settings) {
    // Non-RTF text and text that fits the byte encoding go through toBytes as they are. Only RTF
    // text with letters lacking a stored byte gets those letters as Unicode escapes.
    if (settings.utf8) return text.toUtf8();
    if (!settings.rtf || platform::codec::fitsBytes(text)) return platform::codec::toBytes(text);
    QString escaped;
    escaped.reserve(text.size() + 16);
    for (const QChar c : platform::codec::wholeLatinLetters(text))
        escaped += platform::codec::storedByte(c) >= 0 ? QString(c) : RtfUnicodeEscape(c);
    return platform::codec::toBytes(escaped);
}

} // namespace

ExportOutcome WriteExportFile(const QString& path, const engine::Query& query,
                              const ExportSettings& settings, const QString& tablePath,
                              const QString& date, const QVector<int>* rows,
                              const std::function<void(int)>& progress) {
    ExportOutcome outcome;
    platform::SafeFile file(path);
    if (!file.open()) {
        outcome.error = QStringLiteral("Die Datei \"%1\" kann nicht angelegt werden:\n%2")
                            .arg(path, file.errorText());
        return outcome;
    }

    // Words are collected in blocks and written as bytes, so that memory stays
    // small however large the table is.
    constexpr int BlockSize = 2000;
    QString block = ExportHeader(settings, tablePath, date);
    bool written = true;
    // The UTF-8 byte order mark goes ahead of the header, which is part of the first block.
    if (settings.utf8 && !file.writeAll(QByteArrayLiteral("\xEF\xBB\xBF"))) written = false;
    // A failed write sets `written` to false, which ends the row loop at its next test.
    auto flush = [&] {
        if (block.isEmpty()) return;
        if (!file.writeAll(fileBytes(block, settings))) written = false;
        block.clear();
    };

    const ExportWordReader reader(query, &settings.fields);
    const int count = rows ? int(rows->size()) : query.recordCount();
    for (int i = 0; i < count && written; ++i) {
        if (progress) progress(i);
        const int length = int(block.size());
        const ExchangeWord word = reader.word(rows ? rows->at(i) : i);
        // With UTF-8, values are first turned into their display form for each field's charset.
        // Otherwise the stored text is written and encoded by fileBytes.
        AppendExportRecord(block, settings.utf8 ? ShownExportWord(word, settings) : word, settings);
        // A record adds nothing when all its ticked fields are left out as empty, so only records
        // that produced text are counted.
        if (block.size() > length) ++outcome.words;
        // The block is flushed after every 2000th row (i = 1999, 3999, …), which bounds the memory
        // used.
        if ((i + 1) % BlockSize == 0) flush();
    }
    block += ExportFooter(settings);
    // The last flush writes the remaining records with the footer, so with zero rows the file
    // still gets its header and footer.
    flush();

    // Commit is attempted only when every write succeeded. On failure the word count is reset so
    // that no count is reported.
    if (!written || !file.commit()) {
        outcome.words = 0;
        outcome.error = QStringLiteral("Die Datei \"%1\" konnte nicht vollständig geschrieben "
                                       "werden:\n%2\nDer Export wurde nicht gespeichert.")
                            .arg(path, file.errorText());
        return outcome;
    }
    outcome.ok = true;
    return outcome;
}
