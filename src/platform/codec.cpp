/*
 * Converts word text between file bytes, stored text and what a field shows, all through lookup
 * tables built on first use. Table pairs a 256-character code page with its reverse map: stored()
 * is the fixed Windows-1252 alphabet of stored text, and tableFor picks the code page a charset is
 * shown in. Windows-1252 letters a code page lacks are kept decomposed or as a U+E000 code.
 * latinDecompositions holds that decomposition both ways, and joinLatinPairs folds pairs back for
 * bytes, byte codes and composed text. Display conversions map one character to one, so positions
 * match.
 */
#include "platform/codec.h"

#include "platform/codepages.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <unordered_map>

namespace platform::codec {
namespace {

// A code page in both directions: toUnicode is the table itself, and fromUnicode maps each
// character back to its byte. Where a table repeats a character, emplace keeps its first, lowest
// byte.
struct Table {
    const char16_t* toUnicode;
    std::unordered_map<char16_t, unsigned char> fromUnicode;

    explicit Table(const char16_t* table) : toUnicode(table) {
        for (int b = 0; b < 256; ++b)
            fromUnicode.emplace(table[b], static_cast<unsigned char>(b));
    }
    QChar decode(unsigned char b) const { return QChar(toUnicode[b]); }
    int encode(QChar c) const {
        auto it = fromUnicode.find(c.unicode());
        return it == fromUnicode.end() ? -1 : it->second;
    }
};

const Table& stored() {
    static const Table table(codepages::cp1252);
    return table;
}

// The symbol character set shows byte b as U+F000 + b.
char16_t symbolTable[256];
// symbolTable is filled on the first call only, so it holds nothing before symbol() has run; byte
// 0x41, for example, shows as U+F041.
const Table& symbol() {
    static const Table table([] {
        for (int b = 0; b < 256; ++b)
            symbolTable[b] = static_cast<char16_t>(0xF000 + b);
        return symbolTable;
    }());
    return table;
}

// nullptr means the bytes show as their Windows-1252 characters, which lets toDisplay and
// fromDisplay pass such text through. Each table is built on its first use.
const Table* tableFor(int charset) {
    switch (charset) {
    case 2: return &symbol();
    case 161: { static const Table t(codepages::cp1253); return &t; }
    case 177: { static const Table t(codepages::cp1255); return &t; }
    case 162: { static const Table t(codepages::cp1254); return &t; }
    case 204: { static const Table t(codepages::cp1251); return &t; }
    case 238: { static const Table t(codepages::cp1250); return &t; }
    case 186: { static const Table t(codepages::cp1257); return &t; }
    case 178: { static const Table t(codepages::cp1256); return &t; }
    case 163: { static const Table t(codepages::cp1258); return &t; }
    case 222: { static const Table t(codepages::cp874); return &t; }
    case 77: { static const Table t(codepages::cpMacRoman); return &t; }
    case 255: { static const Table t(codepages::cp850); return &t; }
    default: return nullptr; // 0, 1 and the multi-byte sets show the bytes as stored
    }
}

constexpr int SymbolCharset = 2;
constexpr char16_t LatinLetterCodeBase = 0xE000;

bool isAsciiLetter(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// The combining marks that Latin letters decompose into.
bool isCombiningDiacritic(QChar c) {
    return c.unicode() >= 0x0300 && c.unicode() < 0x0370;
}

// Base in the high 16 bits, mark in the low, so each pair has its own key: 'e' (0x65) with U+0301
// gives 0x00650301.
quint32 pairKey(QChar base, QChar mark) {
    return quint32(base.unicode()) << 16 | mark.unicode();
}

// The letters of Windows-1252 whose canonical decomposition is an ASCII letter
// and one mark (all of its accented letters): by that pair, and the pair of
// each by its byte.
struct LatinDecompositions {
    QHash<quint32, unsigned char> byteOfPair;
    std::array<QString, 256> pairOfByte;
};

const LatinDecompositions& latinDecompositions() {
    static const LatinDecompositions table = [] {
        LatinDecompositions t;
        // Only bytes 0x80 and up are scanned, since ASCII letters do not decompose. A byte is
        // taken only when its letter splits canonically into exactly an ASCII letter and one mark
        // of U+0300 to U+036F, as 'é' splits into 'e' and U+0301.
        for (int b = 0x80; b < 256; ++b) {
            const QChar letter = stored().decode(static_cast<unsigned char>(b));
            const QString parts = letter.decomposition();
            if (letter.decompositionTag() != QChar::Canonical || parts.size() != 2 ||
                !isAsciiLetter(parts[0]) || !isCombiningDiacritic(parts[1]))
                continue;
            t.byteOfPair.insert(pairKey(parts[0], parts[1]), static_cast<unsigned char>(b));
            t.pairOfByte[b] = parts;
        }
        return t;
    }();
    return table;
}

// The text with each decomposed Latin letter put together into `whole(byte)`.
template <typename Whole> QString joinLatinPairs(const QString& text, Whole whole) {
    // Most text holds no combining mark at all and is taken as it is.
    if (std::none_of(text.begin(), text.end(), isCombiningDiacritic)) return text;
    const auto& pairs = latinDecompositions().byteOfPair;
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A pair is joined only when a letter is followed directly by its mark and the two form a
        // Windows-1252 letter. "e" with U+0301 becomes whole() of the byte of 'é' and skips the
        // mark, while "x" with U+0301 stays two characters.
        if (i + 1 < text.size() && isCombiningDiacritic(text[i + 1]) && isAsciiLetter(text[i])) {
            const auto it = pairs.constFind(pairKey(text[i], text[i + 1]));
            if (it != pairs.constEnd()) {
                result += whole(it.value());
                ++i;
                continue;
            }
        }
        result += text[i];
    }
    return result;
}

// How a field whose code page lacks the Windows-1252 letter of `byte` keeps it
// (see codec.h); a mark the code page has goes as its byte.
void appendKeptLatinLetter(QString& out, int byte, const Table& table) {
    // Each part goes as the stored character whose byte the code page shows as that part, so
    // toDisplay shows it as the part; a part the code page lacks stays as itself.
    const QString& pair = latinDecompositions().pairOfByte[byte];
    if (pair.isEmpty()) {
        out += latinLetterCode(static_cast<unsigned char>(byte));
        return;
    }
    for (const QChar part : pair) {
        const int b = table.encode(part);
        out += b >= 0 ? stored().decode(static_cast<unsigned char>(b)) : part;
    }
}

} // namespace

QChar latinLetterCode(unsigned char byte) {
    return QChar(LatinLetterCodeBase + byte);
}

bool isLatinLetterCode(QChar c) {
    // U+E000 to U+E0FF: one code for each of the 256 bytes.
    return c.unicode() >= LatinLetterCodeBase && c.unicode() <= LatinLetterCodeBase + 0xFF;
}

QChar latinLetterOfCode(QChar code) {
    return stored().decode(static_cast<unsigned char>(code.unicode() - LatinLetterCodeBase));
}

QString wholeLatinLetters(const QString& text) {
    return joinLatinPairs(text, latinLetterCode);
}

QString composedLatinLetters(const QString& shown) {
    return joinLatinPairs(shown, [](unsigned char byte) { return stored().decode(byte); });
}

// Every byte has a stored character, so the text is as long as the bytes.
QString fromBytes(const char* bytes, int length) {
    QString result(length, Qt::Uninitialized);
    QChar* out = result.data();
    for (int i = 0; i < length; ++i)
        out[i] = stored().decode(static_cast<unsigned char>(bytes[i]));
    return result;
}

QString fromBytes(const QByteArray& bytes) { return fromBytes(bytes.constData(), bytes.size()); }

QByteArray toBytes(const QString& storedText) {
    // A decomposed letter is one letter without a byte: one '?'.
    const QString text = wholeLatinLetters(storedText);
    QByteArray result(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A kept code, or any character outside the 256, has no byte and becomes '?'.
        int b = stored().encode(text[i]);
        result[i] = static_cast<char>(b < 0 ? '?' : b);
    }
    return result;
}

QChar storedChar(unsigned char byte) { return stored().decode(byte); }
int storedByte(QChar c) { return stored().encode(c); }

// Each stored character is decoded again as its byte through the field's code page, and each kept
// code turns back into its Windows-1252 letter; other characters pass unchanged. Without a table
// only the codes change, so text without codes comes back as it is.
QString toDisplay(const QString& text, int charset) {
    const Table* table = tableFor(charset);
    if (!table && std::none_of(text.begin(), text.end(), isLatinLetterCode)) return text;
    QString result = text;
    for (QChar& c : result) {
        const int b = stored().encode(c);
        if (b >= 0) {
            if (table) c = table->decode(static_cast<unsigned char>(b));
        } else if (isLatinLetterCode(c)) {
            c = latinLetterOfCode(c);
        }
    }
    return result;
}

// Each shown character the code page has becomes the stored character of that byte; without a
// table the shown characters are the stored ones.
QString fromDisplay(const QString& shown, int charset) {
    const Table* table = tableFor(charset);
    if (!table)
        return shown;
    QString result;
    result.reserve(shown.size());
    for (const QChar c : shown) {
        const int b = table->encode(c);
        if (b >= 0) {
            result += stored().decode(static_cast<unsigned char>(b));
            continue;
        }
        // Characters the set cannot show are stored as they are: a letter of
        // the stored alphabet typed into the symbol set (on the Latin keys) as
        // its byte, any other letter as itself, except a letter of
        // Windows-1252, whose byte would show as another letter here.
        const int latin = stored().encode(c);
        if (latin < 0 || charset == SymbolCharset)
            result += c;
        else
            appendKeptLatinLetter(result, latin, *table);
    }
    return result;
}

bool fitsBytes(const QString& text) {
    for (const QChar c : text)
        if (stored().encode(c) < 0)
            return false;
    return true;
}

QString byteCodes(const QString& text) {
    // Joining first turns a decomposed letter into the same U+E000 code a letter without
    // decomposition gets, so both forms compare as one code above every byte.
    QString codes = wholeLatinLetters(text);
    for (QChar& c : codes) {
        const int b = stored().encode(c);
        c = b >= 0 ? QChar(b) : c.unicode() < 256 ? QChar(QChar::ReplacementCharacter) : c;
    }
    return codes;
}

QString fromByteCodes(const QString& codes) {
    QString text;
    text.reserve(codes.size());
    for (const QChar c : codes) {
        // A code whose letter decomposes goes back as its pair, the form stored text keeps it in;
        // a code without a pair stays a code.
        const QString* pair =
            isLatinLetterCode(c) ? &latinDecompositions().pairOfByte[c.unicode() & 0xFF] : nullptr;
        if (c.unicode() < 256)
            text += stored().decode(static_cast<unsigned char>(c.unicode()));
        else if (pair && !pair->isEmpty())
            text += *pair;
        else
            text += c;
    }
    return text;
}

QString charactersWithoutByte(const QString& shown, int charset) {
    QString missing;
    for (qsizetype i = 0; i < shown.size();) {
        // A letter with its accents, or the two halves of one beyond U+FFFF.
        qsizetype end = i + (shown[i].isHighSurrogate() && i + 1 < shown.size() ? 2 : 1);
        while (end < shown.size() && shown[end].isMark() &&
               !fitsBytes(fromDisplay(shown.mid(end, 1), charset)))
            ++end;
        const QString character = shown.mid(i, end - i);
        i = end;
        if (!fitsBytes(fromDisplay(character, charset)) && !missing.contains(character))
            missing += character;
    }
    return missing;
}

QByteArray dosToWindowsMapping(int dosCodePage) {
    const char16_t* dos = nullptr;
    const char16_t* windows = nullptr;
    switch (dosCodePage) {
    case 437: dos = codepages::cp437; windows = codepages::cp1252; break;
    case 850: dos = codepages::cp850; windows = codepages::cp1252; break;
    case 737: dos = codepages::cp737; windows = codepages::cp1253; break;
    case 862: dos = codepages::cp862; windows = codepages::cp1255; break;
    default: return QByteArray();
    }
    // The mapping is built again on each call.
    const Table target(windows);
    QByteArray mapping(256, '?');
    for (int b = 0; b < 256; ++b) {
        const int to = target.encode(QChar(dos[b]));
        if (to >= 0) mapping[b] = static_cast<char>(to);
    }
    return mapping;
}

QString cutToLength(const QString& text, qsizetype length) {
    if (text.size() <= length) return text;
    if (length <= 0) return QString();
    qsizetype end = text.at(length - 1).isHighSurrogate() ? length - 1 : length;
    // For "Cafe" with U+0301 cut to 4, end starts at 4 on the mark and drops to 3, giving "Caf".
    // For "e" with U+0301 cut to 1, end reaches 0, so "e" is kept.
    while (end > 0 && text.at(end).isMark())
        --end;
    // A width too small for the first letter with its accents keeps its base.
    return text.left(end > 0 ? end : length);
}

QString memoToWidget(const QString& stored) {
    QString text = stored;
    // Only CR LF pairs become LF; a lone CR stays.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

QString memoFromWidget(const QString& shown) {
    QString text = shown;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Every break is brought to LF first, so the last replace cannot turn an existing CR LF into
    // CR CR LF.
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    return text;
}

} // namespace platform::codec
