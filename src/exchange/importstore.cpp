#include "exchange/importstore.h"

#include "database/lessons.h"
#include "database/vocabularytable.h"
#include "engine/tablefacts.h"
#include "platform/codec.h"
#include "platform/error.h"

#include <limits>

namespace {
// What a column of the table receives besides the word's own fields.
constexpr int KeyColumn = -1;
constexpr int FlagColumn = -2;    // Letzte_gewusst, Abgefragt: false
constexpr int CounterColumn = -3; // Anzahl_Abfragen, Falsche_Antworten, Versuche: 0
} // namespace

ImportStore::ImportStore(const QString& tablePath)
    : tablePath_(tablePath), transaction_(tablePath) {
    query_.setRequestLive(true);
    query_.addSql(QStringLiteral("SELECT * FROM ") + engine::quoteLiteral(ShortPath(tablePath)));
    query_.open();
    fields_ = query_.fieldNames();
    for (const QString& field : fields_) {
        int source = CounterColumn;
        for (int p = 1; p <= ExportFieldCount; ++p)
            if (ExportFieldName(p).compare(field, Qt::CaseInsensitive) == 0) source = p;
        if (field.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0)
            source = KeyColumn;
        else if (field.compare(QLatin1String("Letzte_gewusst"), Qt::CaseInsensitive) == 0 ||
                 field.compare(QLatin1String("Abgefragt"), Qt::CaseInsensitive) == 0)
            source = FlagColumn;
        sources_ << source;
        widths_ << query_.fieldWidth(field);
    }
    if (query_.recordCount() == 1) {
        query_.first();
        fillFirstRecord_ = query_.asString(QStringLiteral("Fremdwort")).isEmpty() &&
                           query_.asString(QStringLiteral("Uebersetzung")).isEmpty();
    }
    if (!fillFirstRecord_) query_.close();
}

QVariantList ImportStore::valuesOf(const ExchangeWord& word) {
    QVariantList values;
    values.reserve(sources_.size());
    for (int column = 0; column < sources_.size(); ++column) {
        const int source = sources_.at(column);
        switch (source) {
        case KeyColumn:
            values << QVariant();
            break;
        case FlagColumn:
            values << false;
            break;
        case CounterColumn:
            values << 0;
            break;
        case FieldWortart:
            values << word.wortart;
            break;
        case FieldSchwierigkeit:
            values << word.schwierigkeit;
            break;
        default:
            values << cutToWidth(source, widths_.at(column), word[source]);
            break;
        }
    }
    return values;
}

QString ImportStore::cutToWidth(int position, int width, const QString& value) {
    if (width <= 0 || value.size() <= width) return value;
    const QString kept = platform::codec::cutToLength(value, width);
    if (cut_++ == 0) firstCut_ = {position, width, kept};
    return kept;
}

void ImportStore::add(const ExchangeWord& word) {
    const QVariantList values = valuesOf(word);
    if (fillFirstRecord_) {
        fillFirstRecord_ = false;
        query_.first();
        query_.edit();
        for (int i = 0; i < fields_.size(); ++i)
            if (values.at(i).isValid()) query_.setValue(fields_.at(i), values.at(i));
        query_.post();
        query_.close();
    } else {
        if (!rows_) rows_.emplace(tablePath_);
        rows_->append(values);
    }
    ++count_;
}

void ImportStore::commit() {
    query_.close();
    if (rows_) rows_->commit();
    transaction_.commit();
}

namespace {

// Writes the list of the imported lessons to wait beside the table and gives
// the table its stamp in the import's transaction. False with the summary's
// error set when the list is too large or could not be written.
bool writeLessonList(const QString& tablePath, ImportSummary& summary, qint32& stamp) {
    const LessonList list(summary.lessonLines);
    qint64 bytes = 0;
    for (const QString& line : list.lines())
        bytes += line.size() + 2;
    if (bytes > MaxLessonListBytes) {
        summary.error = QStringLiteral("Die Vokabeln nennen %1 verschiedene Lektionen; deren "
                                       "Lektionsliste wäre mit mehr als %2 MB zu groß.")
                            .arg(list.count())
                            .arg(MaxLessonListBytes >> 20);
        return false;
    }
    stamp = NewLessonListStamp();
    if (!WritePendingLessonList(list, tablePath, stamp, &summary.error)) return false;
    try {
        engine::setTableStamp(tablePath, stamp);
    } catch (...) {
        DropPendingLessonList(tablePath, stamp);
        throw;
    }
    return true;
}

} // namespace

namespace {

// One record as the files of a plan give it.
struct RecordRead {
    RecordVerdict verdict = RecordVerdict::Nothing;
    const ExchangeWord* word = nullptr;
    bool lessonReplaced = false;
    bool utf8 = false;              // the word comes from a UTF-8 file
    const QString* title = nullptr; // the lesson title of its file
};

// Reads the files of the plan one after another and hands every record to
// `take`. The values of UTF-8 files are turned into stored text only when
// `storedText` is set; otherwise they stay as the file has them. False with
// `summary.error` set when a file cannot be read; word lists that hold no
// text are named in `summary.skippedFiles`.
bool readRecords(const ImportPlan& plan, bool storedText, ImportSummary& summary,
                 const std::function<void(const RecordRead&)>& take,
                 const std::function<void(int, int)>& progress = {}) {
    for (int f = 0; f < plan.files.size(); ++f) {
        const QString& path = plan.files.at(f);
        ImportTextFile file;
        if (!file.open(path, plan.exportFile, &summary.error)) return false;
        // A program or database file among the word lists would only give
        // words of garbage.
        if (file.holdsNul()) {
            summary.skippedFiles << path;
            continue;
        }
        ImportRules rules = plan.rules;
        QString title;
        if (plan.lessonPerFile) {
            rules.defaultLessonCode = FileLessonCode(f + 1);
            title = FileLessonTitle(path);
        }
        rules.utf8 = file.utf8() && storedText;

        // The progress counts bytes, in steps that fit the bar.
        int shift = 0;
        while ((file.size() >> shift) > std::numeric_limits<int>::max())
            ++shift;
        const int total = int(file.size() >> shift);
        RecordReader reader([&file](QString& piece) { return file.next(piece); },
                            plan.exportFile ? plan.recordsStart : 0, rules.separators.field,
                            rules.separators.record, rules.anyLineBreak);
        ExchangeWord word;
        RecordRead read;
        read.word = &word;
        read.utf8 = file.utf8();
        read.title = &title;
        int records = 0;
        // Fields beyond the known columns are read and dropped.
        const int keep = int(rules.codes.size());
        while (!reader.atEnd()) {
            if (progress && (records++ & 255) == 0) progress(int(file.bytesRead() >> shift), total);
            read.lessonReplaced = false;
            read.verdict =
                WordFromRecord(reader.readRecord(keep), rules, word, &read.lessonReplaced);
            take(read);
        }
        if (!file.error().isEmpty()) {
            summary.error = file.error();
            return false;
        }
        if (file.foreignLines().count > 0) {
            summary.foreignBytes << file.foreignLines();
            summary.foreignBytes.last().file = path;
        }
        if (progress) progress(total, total);
    }
    return true;
}

// Hands every text value of the words of the plan's UTF-8 files, as the file
// has it, to `take` with its field position (the lesson and the two names are
// no text). Files of 8-bit text are stored as their bytes and lose nothing.
void forEachUtf8Value(const ImportPlan& plan,
                      const std::function<void(int, const QString&)>& take) {
    ImportSummary ignored;
    readRecords(plan, false, ignored, [&](const RecordRead& read) {
        if (read.verdict != RecordVerdict::Word || !read.utf8) return;
        for (int position = 1; position <= ExportFieldCount; ++position)
            if (position != FieldLektion && position != FieldWortart &&
                position != FieldSchwierigkeit)
                take(position, (*read.word)[position]);
    });
}

void addLetters(QString& letters, const QString& value, char16_t from) {
    for (const QChar c : value)
        if (c.unicode() >= from && !letters.contains(c)) letters += c;
}

// Notes the letters of a stored word that its fields keep as codes, and the
// values that hold them.
void noteCodedLetters(const ExchangeWord& word, const ImportRules& rules, ImportSummary& summary) {
    constexpr int Examples = 10;
    for (int position = 1; position <= ExportFieldCount; ++position) {
        const QString& value = word[position];
        bool coded = false;
        for (const QChar c : value) {
            if (!platform::codec::isLatinLetterCode(c)) continue;
            coded = true;
            const QChar letter = platform::codec::latinLetterOfCode(c);
            if (!summary.codedLetters.contains(letter)) summary.codedLetters += letter;
        }
        if (coded && summary.codedValues++ < Examples)
            summary.codedValueExamples << platform::codec::composedLatinLetters(
                platform::codec::toDisplay(value, ImportFieldCharset(position, rules)));
    }
}

} // namespace

ImportLetters SurveyImportLetters(const ImportPlan& plan) {
    ImportLetters letters;
    forEachUtf8Value(plan, [&](int position, const QString& value) {
        addLetters(ExportFieldFont(position) == 1 ? letters.translation : letters.word, value,
                   0x80);
    });
    return letters;
}

ScriptOfLetters ScriptForImportedLetters(const QString& wordFont, int wordCharset,
                                         const QString& wordLetters) {
    ScriptOfLetters choice;
    if (wordCharset != 0 && wordCharset != 1) return choice;
    const auto holds = [&wordLetters](std::initializer_list<std::pair<char16_t, char16_t>> ranges) {
        for (const QChar c : wordLetters)
            for (const auto& [first, last] : ranges)
                if (c.unicode() >= first && c.unicode() <= last) return true;
        return false;
    };
    if (wordFont == QLatin1String("Greek") && holds({{0x0370, 0x03FF}, {0x1F00, 0x1FFF}})) {
        choice.charsetPosition = 10; // GREEK_CHARSET
        choice.script = QStringLiteral("griechischer");
    } else if (wordFont == QLatin1String("Bwhebb") && holds({{0x0591, 0x05F4}})) {
        choice.charsetPosition = 13; // HEBREW_CHARSET
        choice.script = QStringLiteral("hebräischer");
    } else {
        return choice;
    }
    // Installed with the program; it draws polytonic Greek and pointed Hebrew.
    choice.font = QStringLiteral("DejaVu Sans");
    return choice;
}

ImportSummary RunImport(const QString& tablePath, const ImportPlan& plan,
                        const std::function<void(int, int)>& progress) {
    ImportSummary summary;
    try {
        ImportStore store(tablePath);
        ImportLessons lessons;
        const bool read = readRecords(
            plan, true, summary,
            [&](const RecordRead& record) {
                switch (record.verdict) {
                case RecordVerdict::Word: {
                    const ExchangeWord& word = *record.word;
                    store.add(word);
                    if (record.utf8) noteCodedLetters(word, plan.rules, summary);
                    if (summary.firstLesson.isEmpty()) summary.firstLesson = word[FieldLektion];
                    lessons.note(word[FieldLektion], *record.title);
                    if (record.lessonReplaced) ++summary.lessonsReplaced;
                    break;
                }
                case RecordVerdict::Incomplete:
                    ++summary.incomplete;
                    break;
                case RecordVerdict::Nothing:
                    break;
                }
            },
            progress);
        if (!read) return summary; // the store rolls back
        summary.lessonLines = lessons.lines();
        qint32 stamp = 0;
        if (store.count() > 0 && !writeLessonList(tablePath, summary, stamp)) return summary;
        try {
            store.commit();
        } catch (...) {
            if (stamp != 0) DropPendingLessonList(tablePath, stamp);
            throw;
        }
        summary.words = store.count();
        summary.valuesCut = store.cutValues();
        summary.firstCut = store.firstCut();
        summary.ok = true;
        if (stamp != 0) summary.listSaved = CommitPendingLessonList(tablePath, stamp, nullptr);
    } catch (const platform::Error& e) {
        summary = ImportSummary();
        summary.error =
            QStringLiteral("Beim Speichern der Vokabeln ist ein Fehler aufgetreten:\n") +
            e.message();
    } catch (const std::exception& e) {
        summary = ImportSummary();
        summary.error =
            QStringLiteral("Beim Speichern der Vokabeln ist ein Fehler aufgetreten:\n") +
            QString::fromUtf8(e.what());
    }
    return summary;
}
