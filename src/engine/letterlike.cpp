#include "engine/letterlike.h"

#include "platform/codec.h"

#include <QByteArray>
#include <QString>
#include <cstring>
#include <sqlite3.h>

namespace engine::detail {
namespace {

// A LIKE pattern as a GLOB pattern, which SQLite matches case-sensitively
// with the same engine: "%" and "_" become "*" and "?", and GLOB's own signs
// stand for themselves.
QByteArray globOfLike(const QString& pattern) {
    QString glob;
    glob.reserve(pattern.size() + 8);
    for (const QChar c : platform::codec::wholeLatinLetters(pattern)) {
        switch (c.unicode()) {
        case '%':
            glob += QLatin1Char('*');
            break;
        case '_':
            glob += QLatin1Char('?');
            break;
        case '*':
            glob += QLatin1String("[*]");
            break;
        case '?':
            glob += QLatin1String("[?]");
            break;
        case '[':
            glob += QLatin1String("[[]");
            break;
        default:
            glob += c;
            break;
        }
    }
    return glob.toUtf8();
}

// Only text with a combining mark can hold a decomposed letter; the marks
// U+0300 to U+036F begin with the byte 0xCC or 0xCD in UTF-8.
bool holdsCombiningMark(const unsigned char* text, int size) {
    return std::memchr(text, 0xCC, size) || std::memchr(text, 0xCD, size);
}

void letterLike(sqlite3_context* context, int argc, sqlite3_value** argv) {
    if (argc != 2 || sqlite3_value_type(argv[0]) == SQLITE_NULL ||
        sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    // The pattern is as a rule the same for every row: its GLOB form is kept
    // with the statement (SQLite may drop it at any time).
    QByteArray made;
    auto* glob = static_cast<const QByteArray*>(sqlite3_get_auxdata(context, 0));
    if (!glob) {
        const auto* pattern = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
        made = globOfLike(QString::fromUtf8(pattern, sqlite3_value_bytes(argv[0])));
        glob = &made;
        sqlite3_set_auxdata(context, 0, new QByteArray(made),
                            [](void* kept) { delete static_cast<QByteArray*>(kept); });
    }
    const unsigned char* value = sqlite3_value_text(argv[1]);
    const int size = sqlite3_value_bytes(argv[1]);
    if (!value) {
        sqlite3_result_null(context);
        return;
    }
    int result = 0;
    if (sqlite3_value_type(argv[1]) == SQLITE_TEXT && holdsCombiningMark(value, size)) {
        const QByteArray whole = platform::codec::wholeLatinLetters(
                                     QString::fromUtf8(reinterpret_cast<const char*>(value), size))
                                     .toUtf8();
        result = sqlite3_strglob(glob->constData(), whole.constData());
    } else {
        result = sqlite3_strglob(glob->constData(), reinterpret_cast<const char*>(value));
    }
    sqlite3_result_int(context, result == 0);
}

} // namespace

void installLetterLike(sqlite3* db) {
    sqlite3_create_function_v2(db, "like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                               nullptr, letterLike, nullptr, nullptr, nullptr);
}

} // namespace engine::detail
