/*
 * Turns a word file's bytes into text. Utf8Census walks every byte of a plain word list with
 * walkUtf8 to judge UTF-8 against 8-bit. ImportTextFile::open runs the census (or, for an export
 * file, only checks the mark), rewinds, and builds a fresh ImportDecoder that next and readAhead
 * then feed in pieces of at most 64 KiB. Census and decoder both keep a carry, the bytes of a
 * sequence cut off at a piece's end, and put it before the next piece, so a character split
 * between two reads is not taken for foreign bytes.
 */
#include "exchange/importtext.h"

#include "platform/codec.h"
#include "platform/regularfile.h"

#include <array>

namespace {

const QByteArray Bom = QByteArrayLiteral("\xEF\xBB\xBF");
constexpr char32_t BomLetter = 0xFEFF;
// Pieces small enough to cost nothing, large enough to read fast.
constexpr qint64 CensusBytes = 1 << 20;
constexpr qint64 PieceBytes = 1 << 16;

// Walks the bytes as UTF-8: `letter` gets every character, `foreign` every
// byte that is part of none. Returns how many bytes were used: a character
// cut off by the end of the bytes waits for the next piece, unless `last`.
template <typename Letter, typename Foreign>
qsizetype walkUtf8(const uchar* p, qsizetype n, bool last, Letter&& letter, Foreign&& foreign) {
    qsizetype i = 0;
    while (i < n) {
        const uchar b = p[i];
        if (b < 0x80) {
            letter(char32_t(b));
            ++i;
            continue;
        }
        // The shortest form only, and no surrogates: the ranges of the
        // second byte after E0, ED, F0 and F4 keep those out.
        int need = 0;
        // low and high bound the next continuation byte; after the first one they widen to 80..BF,
        // so E0 80 80, an overlong form, is foreign because E0 needs A0..BF next.
        uchar low = 0x80;
        uchar high = 0xBF;
        char32_t code = 0;
        if (b >= 0xC2 && b <= 0xDF) {
            need = 1;
            code = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            need = 2;
            code = b & 0x0F;
            low = b == 0xE0 ? 0xA0 : 0x80;
            high = b == 0xED ? 0x9F : 0xBF;
        } else if (b >= 0xF0 && b <= 0xF4) {
            need = 3;
            code = b & 0x07;
            low = b == 0xF0 ? 0x90 : 0x80;
            high = b == 0xF4 ? 0x8F : 0xBF;
        } else {
            // C0, C1, F5..FF and a stray continuation byte 80..BF begin no character.
            foreign(b);
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        // Takes at most `need` continuation bytes, stopping early at the end of the bytes or at a
        // byte out of range.
        for (; j < n && j - i <= need; ++j) {
            if (p[j] < low || p[j] > high) break;
            code = (code << 6) | (p[j] & 0x3F);
            low = 0x80;
            high = 0xBF;
        }
        // Example: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
        if (j - i == need + 1) {
            letter(code);
            i = j;
            continue;
        }
        // Returning i leaves the cut-off sequence for the caller to carry into the next piece.
        if (j == n && !last) return i;
        // Every byte of the broken sequence, its lead included, is foreign; the byte that broke it
        // is not consumed and is read again as a new start.
        for (; i < j; ++i)
            foreign(p[i]);
    }
    return n;
}

// Bytes of the piece before, which the new bytes continue.
QByteArrayView joined(QByteArray& carry, QByteArrayView bytes, QByteArray& buffer) {
    // `buffer` belongs to the caller and holds the joined bytes, so the returned view stays valid
    // for as long as that buffer does.
    if (carry.isEmpty()) return bytes;
    buffer = carry + bytes.toByteArray();
    carry.clear();
    return buffer;
}

const std::array<char16_t, 256>& windows1252() {
    // Built once, on the first call, from what platform::codec::storedChar gives for each byte.
    static const std::array<char16_t, 256> letters = [] {
        std::array<char16_t, 256> table{};
        for (int b = 0; b < 256; ++b)
            table[b] = platform::codec::storedChar(uchar(b)).unicode();
        return table;
    }();
    return letters;
}

QString readError(const QString& path, const QFile& file) {
    return QStringLiteral("Beim Lesen der Datei \"%1\" ist ein Fehler aufgetreten:\n%2")
        .arg(path, file.errorString());
}

} // namespace

void Utf8Census::add(QByteArrayView bytes) {
    QByteArray buffer;
    const QByteArrayView all = joined(carry_, bytes, buffer);
    // head_ takes the file's first three bytes from the new bytes only, across pieces, since the
    // carry was already counted.
    if (head_.size() < Bom.size()) {
        head_ += bytes.first(qMin(bytes.size(), Bom.size() - head_.size()));
        bom_ = head_ == Bom;
    }
    const auto* p = reinterpret_cast<const uchar*>(all.data());
    const qsizetype used = walkUtf8(
        p, all.size(), false,
        [this](char32_t c) {
            // A mark inside the file (lists joined) is no letter of the text.
            if (c >= 0x80 && c != BomLetter)
                ++letters_;
            else if (c == 0)
                nul_ = true;
        },
        [this](uchar) { ++foreign_; });
    // The census never passes `last`, so a sequence cut off by the file's end is neither a letter
    // nor foreign.
    carry_ = all.sliced(used).toByteArray();
}

void ImportDecoder::decode(QByteArrayView bytes, bool last, QString& out) {
    QByteArray buffer;
    const QByteArrayView all = joined(carry_, bytes, buffer);
    const auto* p = reinterpret_cast<const uchar*>(all.data());
    const qsizetype n = all.size();
    // No character takes more UTF-16 units than it has bytes.
    const qsizetype from = out.size();
    out.resize(from + n);
    char16_t* const start = reinterpret_cast<char16_t*>(out.data()) + from;
    char16_t* w = start;
    const auto& letters = windows1252();
    qsizetype used = n;
    if (utf8_) {
        const auto put = [&](char32_t c) {
            // A mark inside a line is kept as a character; only one at a line's start is dropped.
            if (c == BomLetter && lineStart_) return;
            // CR LF counts as one line break: LF starts a line only when no CR came just before
            // it.
            if (c == '\r' || (c == '\n' && !afterCr_)) ++line_;
            afterCr_ = c == '\r';
            lineStart_ = c == '\n' || c == '\r';
            if (QChar::requiresSurrogates(c)) {
                *w++ = QChar::highSurrogate(c);
                *w++ = QChar::lowSurrogate(c);
            } else {
                *w++ = char16_t(c);
            }
        };
        used = walkUtf8(p, n, last, put, [&](uchar b) {
            // Each line is counted once however many foreign bytes it holds, and only the first
            // Named of them are listed.
            if (foreignLine_ != line_) {
                foreignLine_ = line_;
                if (++foreign_.count <= ForeignByteLines::Named) foreign_.first << line_;
            }
            // Passing the letter through put keeps the line count and line start right for foreign
            // bytes too.
            put(letters[b]);
        });
    } else {
        for (qsizetype i = 0; i < n; ++i) {
            const uchar b = p[i];
            if (b == 0xEF && lineStart_) {
                // A byte-order mark at the start of a line, perhaps cut off.
                const QByteArrayView rest = all.sliced(i, qMin<qsizetype>(3, n - i));
                // A prefix of the mark cut off by the piece's end waits in the carry, unless these
                // are the file's last bytes.
                if (Bom.startsWith(rest) && rest.size() < 3 && !last) {
                    used = i;
                    break;
                }
                if (rest == QByteArrayView(Bom)) {
                    // Together with the loop's ++i this skips all three bytes; lineStart_ stays
                    // true, so a mark right after it is dropped as well.
                    i += 2;
                    continue;
                }
            }
            lineStart_ = b == '\n' || b == '\r';
            *w++ = letters[b];
        }
    }
    // Shrinks `out` to the units that were written, which can be fewer than the room that was
    // made.
    out.resize(from + (w - start));
    carry_ = all.sliced(used).toByteArray();
}

bool ImportTextFile::open(const QString& path, bool exportFile, QString* error) {
    file_.close();
    path_ = path;
    // Resetting everything lets one object open the files of a plan one after another.
    utf8_ = nul_ = done_ = false;
    size_ = read_ = 0;
    error_.clear();
    if (!platform::openRegularFile(file_, path, error)) return false;
    size_ = file_.size();
    if (exportFile) {
        utf8_ = file_.peek(Bom.size()) == Bom;
    } else {
        Utf8Census census;
        for (QByteArray bytes; !(bytes = file_.read(CensusBytes)).isEmpty();)
            census.add(bytes);
        // A failed read or rewind gives false; the message readFailed stored is preferred, and a
        // failed seek alone falls back to the file's own error.
        if (readFailed() || !file_.seek(0)) {
            if (error) *error = error_.isEmpty() ? readError(path_, file_) : error_;
            return false;
        }
        utf8_ = census.saysUtf8();
        nul_ = census.holdsNul();
    }
    // A fresh decoder carries no bytes or line count over from the file read before.
    decoder_ = ImportDecoder(utf8_);
    return true;
}

bool ImportTextFile::next(QString& out) {
    // A piece can add no text, for example when it only fills the carry or is a dropped mark, so
    // reading goes on until `out` grows or the file is done.
    while (!done_) {
        const qsizetype before = out.size();
        readAhead(PieceBytes, out);
        if (out.size() > before) return true;
    }
    return false;
}

void ImportTextFile::readAhead(qint64 bytes, QString& out) {
    for (qint64 left = bytes; left > 0 && !done_;) {
        const QByteArray piece = file_.read(qMin(left, PieceBytes));
        // readFailed stores the message that error() then gives; the caller sees next return
        // false.
        if (piece.isEmpty() && readFailed()) {
            done_ = true;
            return;
        }
        read_ += piece.size();
        left -= piece.size();
        // done_ is set with the final piece, so decode gets `last` and turns its carry into
        // foreign letters instead of keeping it.
        done_ = piece.isEmpty() || file_.atEnd();
        decoder_.decode(piece, done_, out);
    }
}

bool ImportTextFile::readFailed() {
    if (file_.error() == QFileDevice::NoError) return false;
    error_ = readError(path_, file_);
    return true;
}

namespace {

ImportText decodeWhole(const QByteArray& bytes, bool utf8) {
    ImportDecoder decoder(utf8);
    ImportText text;
    text.utf8 = utf8;
    decoder.decode(bytes, true, text.content);
    text.foreignLines = decoder.foreignLines();
    return text;
}

} // namespace

ImportText DecodeImportFile(const QByteArray& bytes, bool allowUtf8) {
    Utf8Census census;
    // Without allowUtf8 the census sees no bytes, so saysUtf8 is false and the text is read as
    // 8-bit.
    if (allowUtf8) census.add(bytes);
    return decodeWhole(bytes, census.saysUtf8());
}

ImportText DecodeExportFile(const QByteArray& bytes) {
    // For an export file only the byte-order mark decides.
    return decodeWhole(bytes, bytes.startsWith(Bom));
}
