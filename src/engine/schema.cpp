/*
 * Maps a column's declared type to one of a few kinds and converts values by that kind. toStored
 * coerces what a caller hands in before it is written, and throws EngineError only for text in an
 * Integer column that is no number. storedAsString, storedAsInteger and storedAsBoolean read
 * stored values back leniently, falling back to an empty string, 0 or false. Schema finds a column
 * by name without regard to case, and finds the first column of kind Id.
 */
#include "engine/schema.h"

#include "engine/query.h"
#include "platform/codec.h"

#include <QRegularExpression>
#include <cmath>

namespace engine::detail {

// The type is trimmed and upper-cased first, so " varchar ( 30 ) " matches the sized form and sets
// width to 30. A bare CHAR, VARCHAR or TEXT leaves width at 0, and any type not listed, such as
// REAL, is Other.
Column::Kind kindOfType(const QString& declaredType, int* width) {
    const QString type = declaredType.trimmed().toUpper();
    if (width) *width = 0;
    static const QRegularExpression sized(QStringLiteral("^(?:VAR)?CHAR\\s*\\(\\s*(\\d+)\\s*\\)$"));
    if (const auto match = sized.match(type); match.hasMatch()) {
        if (width) *width = match.captured(1).toInt();
        return Column::Kind::Text;
    }
    if (type == QLatin1String("CHAR") || type == QLatin1String("VARCHAR") ||
        type == QLatin1String("TEXT"))
        return Column::Kind::Text;
    if (type == QLatin1String("AUTOINC")) return Column::Kind::Id;
    if (type == QLatin1String("SMALLINT") || type == QLatin1String("INTEGER") ||
        type == QLatin1String("INT"))
        return Column::Kind::Integer;
    if (type == QLatin1String("BOOLEAN")) return Column::Kind::Boolean;
    return Column::Kind::Other;
}

// With names that differ only in case, the earlier column wins; -1, and so nullptr from find,
// means no column has the name.
int Schema::indexOf(const QString& name) const {
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

const Column* Schema::find(const QString& name) const {
    const int i = indexOf(name);
    return i < 0 ? nullptr : &columns[i];
}

// Only the first column declared AUTOINC counts; -1 when the schema has none.
int Schema::idColumn() const {
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].kind == Column::Kind::Id) return i;
    return -1;
}

QVariant defaultValue(const Column& column) {
    switch (column.kind) {
    case Column::Kind::Text:
        return QString();
    case Column::Kind::Integer:
        return 0;
    case Column::Kind::Boolean:
        return false;
    // Id and Other get an invalid QVariant, so a new record leaves them empty rather than zero.
    case Column::Kind::Id:
    case Column::Kind::Other:
        break;
    }
    return {};
}

// Values of these three types are parsed from their text by the conversions below instead of going
// through QVariant's own toInt or toBool.
static bool isTextual(const QVariant& value) {
    const int type = value.metaType().id();
    return type == QMetaType::QString || type == QMetaType::QByteArray || type == QMetaType::QChar;
}

// After trimming, only "true" in any case or "1" is true; "yes", "2" and blank text are false.
static bool textIsTrue(const QString& text) {
    const QString t = text.trimmed();
    return t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1");
}

// A whole number is tried first, then a real rounded to nearest with ties to even under the
// default rounding mode: " 2.5 " gives 2 and "3.5" gives 4. Blank text is 0. Text that is neither,
// or a real that is not finite, throws with the text and the column name.
static int integerFromText(const Column& column, const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return 0;
    bool ok = false;
    const int whole = t.toInt(&ok);
    if (ok) return whole;
    const double real = t.toDouble(&ok);
    if (ok && std::isfinite(real)) return static_cast<int>(std::nearbyint(real));
    throw EngineError(QStringLiteral("'%1' ist kein gültiger Zahlenwert für das Feld '%2'.")
                          .arg(text, column.name));
}

QVariant toStored(const Column& column, const QVariant& value) {
    const bool empty = !value.isValid() || value.isNull();
    switch (column.kind) {
    case Column::Kind::Id:
        if (empty || (isTextual(value) && value.toString().trimmed().isEmpty())) return {};
        return value.toLongLong();
    case Column::Kind::Text: {
        if (empty) return QString();
        // A bool is spelled "True" or "False", capitalised unlike QVariant's own "true", and
        // storedAsString spells it the same way.
        QString text = value.metaType().id() == QMetaType::Bool
                           ? QString::fromLatin1(value.toBool() ? "True" : "False")
                           : value.toString();
        // A width of 0 means no limit; otherwise the text goes through cutToLength with the column
        // width.
        return column.width > 0 ? platform::codec::cutToLength(text, column.width) : text;
    }
    case Column::Kind::Integer:
        if (empty) return 0;
        if (isTextual(value)) return integerFromText(column, value.toString());
        // Reals are rounded the same way as text, so 2.5 stores 2.
        if (value.metaType().id() == QMetaType::Double || value.metaType().id() == QMetaType::Float)
            return static_cast<int>(std::nearbyint(value.toDouble()));
        return value.toInt();
    case Column::Kind::Boolean:
        if (empty) return false;
        if (isTextual(value)) return textIsTrue(value.toString());
        return value.toBool();
    case Column::Kind::Other:
        break;
    }
    return value;
}

QString storedAsString(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return {};
    if (value.metaType().id() == QMetaType::Bool)
        return QString::fromLatin1(value.toBool() ? "True" : "False");
    return value.toString();
}

// Unlike toStored, text that is no whole number, such as "2.5" or "abc", reads as 0 and nothing is
// thrown.
int storedAsInteger(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return 0;
    if (isTextual(value)) {
        bool ok = false;
        const int number = value.toString().trimmed().toInt(&ok);
        return ok ? number : 0;
    }
    return value.toInt();
}

bool storedAsBoolean(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return false;
    if (isTextual(value)) return textIsTrue(value.toString());
    return value.toBool();
}

} // namespace engine::detail
