/*
 * Wraps a prepared SQLite statement that is borrowed from a Connection for the wrapper's lifetime
 * and given back when it is destroyed. Callers bind parameters, step through the rows and read
 * columns converted by column kind. StoredValue owns a copied sqlite3_value that can be bound to
 * another statement. Text is read as UTF-8, but blobs and bytes that are no valid UTF-8 go through
 * platform::codec::fromBytes, and the asText flag tells the caller which way a value was read.
 */
#include "engine/statement.h"

#include "engine/connection.h"
#include "engine/query.h"
#include "platform/codec.h"

#include <QStringDecoder>
#include <sqlite3.h>
#include <utility>

namespace engine::detail {

namespace {

// asText is true only for an SQLITE_TEXT value that decodes as UTF-8. Integers and reals arrive as
// their text form with asText false.
QString wordTextOf(int type, const char* bytes, int size, bool* asText) {
    if (asText) *asText = type == SQLITE_TEXT;
    if (type == SQLITE_BLOB) return platform::codec::fromBytes(bytes, size);
    // QString::fromUtf8 drops a leading U+FEFF as a byte-order mark; stored
    // text that begins with one keeps it.
    const bool leadingMark = size >= 3 && QByteArrayView(bytes, 3) == "\xEF\xBB\xBF";
    // Stateless starts each decode fresh; ConvertInitialBom puts a leading mark into the result as
    // U+FEFF instead of skipping it.
    const auto flags = QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom;
    QString text =
        leadingMark
            ? QStringDecoder(QStringDecoder::Utf8, flags).decode(QByteArrayView(bytes, size))
            : QString::fromUtf8(bytes, size);
    // Stored text never holds the replacement character: where it turns up,
    // the bytes may be no UTF-8, and only then is the slower check paid for.
    if (type == SQLITE_TEXT && text.contains(QChar::ReplacementCharacter)) {
        QStringDecoder utf8(QStringDecoder::Utf8, flags);
        text = utf8.decode(QByteArrayView(bytes, size));
        // Only when the decoder reports invalid bytes does the value fall back to fromBytes and
        // asText turn false; otherwise this decoder's text is kept.
        if (utf8.hasError()) {
            if (asText) *asText = false;
            return platform::codec::fromBytes(bytes, size);
        }
    }
    return text;
}

} // namespace

QString wordText(sqlite3_value* value, bool* asText) {
    const int type = sqlite3_value_type(value);
    if (type == SQLITE_NULL) {
        if (asText) *asText = false;
        return QString();
    }
    // The bytes are fetched before sqlite3_value_bytes is called, as SQLite requires, so the size
    // matches the form that was fetched. A blob is taken raw, not converted to text.
    const char* bytes = type == SQLITE_BLOB
                            ? static_cast<const char*>(sqlite3_value_blob(value))
                            : reinterpret_cast<const char*>(sqlite3_value_text(value));
    return wordTextOf(type, bytes, sqlite3_value_bytes(value), asText);
}

// sqlite3_value_free accepts null, so a moved-from value is destroyed without effect.
StoredValue::~StoredValue() {
    sqlite3_value_free(value_);
}

StoredValue::StoredValue(StoredValue&& other) noexcept
    : value_(std::exchange(other.value_, nullptr)) {}

StoredValue& StoredValue::operator=(StoredValue&& other) noexcept {
    // Swapping hands this object's old value to other, whose destructor frees it.
    std::swap(value_, other.value_);
    return *this;
}

// A StoredValue that holds nothing, such as one moved from, counts as NULL.
bool StoredValue::isNull() const {
    return !value_ || sqlite3_value_type(value_) == SQLITE_NULL;
}

QString StoredValue::text(bool* asText) const {
    if (!value_) {
        if (asText) *asText = false;
        return QString();
    }
    return wordText(value_, asText);
}

// The SQL text is kept so that the destructor gives the statement back under the same text.
Statement::Statement(Connection& connection, const QString& sql)
    : connection_(connection), sql_(sql), statement_(connection.borrow(sql)) {}

Statement::~Statement() {
    connection_.giveBack(sql_, statement_);
}

// SQLite numbers parameters from 1, so list entry 0 binds ?1.
void Statement::bind(const QVariantList& values) {
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values[i]);
}

// Bools and every integer type bind as 64-bit integers, so true binds 1. Double and Float bind as
// reals. Anything else binds as the UTF-8 of its toString, which SQLite copies (SQLITE_TRANSIENT)
// because the buffer ends with this scope.
void Statement::bind(int index, const QVariant& value) {
    int rc = SQLITE_OK;
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(statement_, index);
    } else {
        switch (value.metaType().id()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
            rc = sqlite3_bind_int64(statement_, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(statement_, index, value.toDouble());
            break;
        default: {
            const QByteArray text = value.toString().toUtf8();
            rc = sqlite3_bind_text(statement_, index, text.constData(), int(text.size()),
                                   SQLITE_TRANSIENT);
        }
        }
    }
    if (rc != SQLITE_OK) connection_.fail(rc);
}

void Statement::bind(int index, const StoredValue& value) {
    // A copy of the stored value is bound with its SQLite type kept; an empty StoredValue binds
    // NULL.
    const int rc = value.value_ ? sqlite3_bind_value(statement_, index, value.value_)
                                : sqlite3_bind_null(statement_, index);
    if (rc != SQLITE_OK) connection_.fail(rc);
}

bool Statement::step() {
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // The statement is reset before the error is reported, so it can be stepped again from the
    // start.
    sqlite3_reset(statement_);
    connection_.fail(rc);
}

int Statement::run() {
    while (step()) {
    }
    // sqlite3_changes counts the rows that the connection's most recent INSERT, UPDATE or DELETE
    // changed.
    return sqlite3_changes(sqlite3_db_handle(statement_));
}

void Statement::finish() {
    // A reset keeps the bindings; only the cursor goes back to the start.
    sqlite3_reset(statement_);
}

// A SQL NULL gives an invalid QVariant for every kind; otherwise the schema's kind decides over
// the stored type. A stored 2 in a Boolean column reads true, and a number in a Text column reads
// as its decimal text. Other follows SQLite's type: integers come back as qint64, reals as double,
// and text or blobs take the Text path.
QVariant Statement::value(int column, Column::Kind kind) const {
    const int type = sqlite3_column_type(statement_, column);
    if (type == SQLITE_NULL) return {};
    switch (kind) {
    case Column::Kind::Text: {
        // The file keeps UTF-8; reading it as such spares SQLite a conversion.
        const char* bytes =
            type == SQLITE_BLOB
                ? static_cast<const char*>(sqlite3_column_blob(statement_, column))
                : reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
        return wordTextOf(type, bytes, sqlite3_column_bytes(statement_, column), nullptr);
    }
    case Column::Kind::Integer:
        return static_cast<int>(sqlite3_column_int64(statement_, column));
    case Column::Kind::Boolean:
        return sqlite3_column_int64(statement_, column) != 0;
    case Column::Kind::Id:
        return static_cast<qint64>(sqlite3_column_int64(statement_, column));
    case Column::Kind::Other:
        break;
    }
    switch (type) {
    case SQLITE_INTEGER:
        return static_cast<qint64>(sqlite3_column_int64(statement_, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(statement_, column);
    default:
        return value(column, Column::Kind::Text);
    }
}

// SQLite converts the column as it stands, so NULL reads 0.
qint64 Statement::int64(int column) const {
    return sqlite3_column_int64(statement_, column);
}

StoredValue Statement::stored(int column) const {
    StoredValue value;
    // The copy outlives the next step or reset of the statement; SQLite returns no copy only when
    // memory runs out.
    value.value_ = sqlite3_value_dup(sqlite3_column_value(statement_, column));
    if (!value.value_) throw EngineError(QStringLiteral("Zu wenig Speicher."));
    return value;
}

} // namespace engine::detail
