/*
 * Keeps the program's general settings in one global record, mirrored from a fixed-size binary
 * file with fields at fixed byte offsets: flags, a user character table, recent databases and a
 * custom folder. fromBytes fills the fields and keeps the whole image. toBytes starts from that
 * kept image and overwrites only the known fields, so bytes outside them pass through unchanged.
 * save adopts the written image as the new base. Paths are stored in the 8-bit code page when that
 * reads back to the same text, otherwise as UTF-8.
 */
#include "database/generaloptions.h"

#include "platform/codec.h"
#include "platform/folders.h"
#include "platform/recordimage.h"

#include <QStringDecoder>
#include <algorithm>

TGeneralOptionsRec GeneralOptions;
QString CustomVocabularyDir;
QString PrintCardOptionsPath;
QString PrintTextOptionsPath;

namespace {

// Byte offsets of the record.
constexpr int FlagCount = 14;
// The flags take bytes 0 to FlagCount-1, one byte each, in the order of the Flags table.
constexpr int CharTableOffset = 20;
constexpr int CharTableColumnStride = 40;
constexpr int CharTableCellSize = 2;
constexpr int CharTableSizeOffset = 818;
constexpr int RecentOffset = 1076;
constexpr int RecentSlotSize = 768;
constexpr int RecentDisplayOffset = 256;
constexpr int CustomFolderOffset = 7220; // path field of the unused ninth recent slot
constexpr int RecentCountOffset = 8756;

// Example: column 1, row 2 gives 20 + 40 + 4 = 64.
int cellOffset(int column, int row) {
    return CharTableOffset + CharTableColumnStride * column + CharTableCellSize * row;
}
// Example: slot 2 starts at 1076 + 2*768 = 2612, and its display text lies 256 bytes further on,
// at 2868.
int recentOffset(int slot) {
    return RecentOffset + RecentSlotSize * slot;
}

// A flag's position in this table is its byte index in the file, so reordering the table would
// move the flags within the record.
constexpr bool TGeneralOptionsRec::*Flags[FlagCount] = {
    &TGeneralOptionsRec::AkzAkt,       &TGeneralOptionsRec::AusJedAn,
    &TGeneralOptionsRec::AbfJedAn,     &TGeneralOptionsRec::sza,
    &TGeneralOptionsRec::szs,          &TGeneralOptionsRec::wbla,
    &TGeneralOptionsRec::sca,          &TGeneralOptionsRec::sbanz,
    &TGeneralOptionsRec::cbdopp,       &TGeneralOptionsRec::cbeinf,
    &TGeneralOptionsRec::cbShortcutz,  &TGeneralOptionsRec::cbMehrZeichen,
    &TGeneralOptionsRec::rbVVStandard, &TGeneralOptionsRec::rbVVCustom};

using platform::readShortBytes;
using platform::readShortString;
using platform::writeShortBytes;
using platform::writeShortString;

// Paths and the names shown with them are written in Windows-1252, as the
// record's other strings and the ".opt" beside a database are, whenever every
// character has a byte there. A name the code page cannot hold (a Greek or
// Cyrillic folder name) is written as UTF-8. The reader takes bytes that are
// valid UTF-8 as UTF-8 and any others as Windows-1252, so a text whose
// Windows-1252 bytes would read back as other characters goes as UTF-8 too.
QString decodePath(const QByteArray& bytes) {
    // A name that begins with U+FEFF keeps it.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    // The decoder is stateless and is given the whole field at once, so no partial sequence
    // carries over from a previous field.
    QString text = utf8.decode(bytes);
    // Bytes that are not valid UTF-8 are read as the code page.
    if (utf8.hasError()) return platform::codec::fromBytes(bytes);
    return text;
}
QString readPath(const QByteArray& image, int offset, int capacity) {
    return decodePath(readShortBytes(image, offset, capacity));
}
QByteArray encodedPath(const QString& text) {
    const bool fits = std::all_of(text.begin(), text.end(),
                                  [](QChar c) { return platform::codec::storedByte(c) >= 0; });
    if (fits) {
        QByteArray bytes = platform::codec::toBytes(text);
        // The round trip catches code-page bytes that happen to be valid UTF-8 for different
        // characters; such text falls through to UTF-8.
        if (decodePath(bytes) == text) return bytes;
    }
    return text.toUtf8();
}
QByteArray pathBytes(QString text, int capacity) {
    QByteArray bytes = encodedPath(text);
    // One character is removed per pass, or two code units when the last one is the low half of a
    // surrogate pair, and the text is re-encoded each time. The loop ends at the latest when the
    // text is empty.
    while (bytes.size() > capacity) { // cut whole characters only
        text.chop(text.size() >= 2 && text.back().isLowSurrogate() ? 2 : 1);
        bytes = encodedPath(text);
    }
    return bytes;
}
void writePath(QByteArray& image, int offset, int capacity, const QString& text) {
    if (readPath(image, offset, capacity) == text)
        return; // keeps a path read in the older encoding as it is
    writeShortBytes(image, offset, capacity, pathBytes(text, capacity));
}

} // namespace

// The image starts zero-filled, so toBytes on a record that was never loaded writes zeros
// everywhere outside the known fields.
TGeneralOptionsRec::TGeneralOptionsRec() : image_(RecordSize, '\0') {}

bool TGeneralOptionsRec::fitsPathField(const QString& path) {
    // Uses the same encoding as writing, so true means the path is stored without being cut.
    return encodedPath(path).size() <= StringCapacity;
}

int TGeneralOptionsRec::charTableSize() const {
    if (CharTableSize.size() != 1) return 0;
    // The size is stored as a single character whose code is the size. Anything other than exactly
    // one character, or a code outside the limits, gives 0.
    const int code = CharTableSize[0].unicode();
    return code >= MinCharTableSize && code <= MaxCharTableSize ? code : 0;
}

void TGeneralOptionsRec::setCharTableSize(int position) {
    CharTableSize = QString(QChar(static_cast<char16_t>(position)));
}

bool TGeneralOptionsRec::fromBytes(const QByteArray& bytes) {
    // Shorter input is refused and leaves the record untouched; longer input is cut to RecordSize.
    if (bytes.size() < RecordSize) return false;
    const QByteArray image = bytes.left(RecordSize);
    for (int i = 0; i < FlagCount; ++i)
        this->*Flags[i] = platform::readBool(image, i);
    for (int c = 0; c < CharTableColumns; ++c)
        for (int r = 0; r < CharTableRows; ++r)
            UserCharTable[c][r] = readShortString(image, cellOffset(c, r), 1);
    CharTableSize = readShortString(image, CharTableSizeOffset, 1);
    for (int k = 0; k < MaxRecent; ++k) {
        Recent[k].Path = readPath(image, recentOffset(k), StringCapacity);
        Recent[k].DisplayText =
            readPath(image, recentOffset(k) + RecentDisplayOffset, StringCapacity);
    }
    // A count read from the file is clamped into 0..MaxRecent, so later loops over Recent stay in
    // range.
    RecentCount = std::clamp<qint32>(platform::readInt32(image, RecentCountOffset), 0, MaxRecent);
    CustomFolder = readPath(image, CustomFolderOffset, StringCapacity);
    image_ = image;
    return true;
}

QByteArray TGeneralOptionsRec::toBytes() const {
    // This starts from the image kept at load or at the last save, not from zeros.
    QByteArray image = image_;
    for (int i = 0; i < FlagCount; ++i)
        platform::writeBool(image, i, this->*Flags[i]);
    for (int c = 0; c < CharTableColumns; ++c)
        for (int r = 0; r < CharTableRows; ++r)
            writeShortString(image, cellOffset(c, r), 1, UserCharTable[c][r]);
    writeShortString(image, CharTableSizeOffset, 1, CharTableSize);
    for (int k = 0; k < MaxRecent; ++k) {
        writePath(image, recentOffset(k), StringCapacity, Recent[k].Path);
        writePath(image, recentOffset(k) + RecentDisplayOffset, StringCapacity,
                  Recent[k].DisplayText);
    }
    platform::writeInt32(image, RecentCountOffset, std::clamp(RecentCount, 0, MaxRecent));
    writePath(image, CustomFolderOffset, StringCapacity, CustomFolder);
    return image;
}

bool TGeneralOptionsRec::load(const QString& path) {
    return fromBytes(platform::readRecordFile(path, RecordSize));
}

bool TGeneralOptionsRec::save(const QString& path) const {
    const QByteArray image = toBytes();
    if (!platform::saveRecordFile(path, image)) return false;
    // image_ changes only after the file was saved successfully, even though save is const.
    image_ = image;
    return true;
}

void TGeneralOptionsRec::takeSettingsFrom(const TGeneralOptionsRec& other) {
    // Only the flags, the table size and the custom folder are copied. The character table and the
    // recent list have their own methods, so a caller can take each part from a different record.
    for (int i = 0; i < FlagCount; ++i)
        this->*Flags[i] = other.*Flags[i];
    CharTableSize = other.CharTableSize;
    CustomFolder = other.CustomFolder;
}

void TGeneralOptionsRec::takeCharTableFrom(const TGeneralOptionsRec& other) {
    UserCharTable = other.UserCharTable;
}

void TGeneralOptionsRec::takeRecentFrom(const TGeneralOptionsRec& other) {
    Recent = other.Recent;
    RecentCount = other.RecentCount;
}

QString GeneralOptionsFile() {
    return platform::dataFile(QStringLiteral("gruopt.dat"));
}

bool loadGeneralOptions() {
    return GeneralOptions.load(GeneralOptionsFile());
}

bool saveGeneralOptions() {
    return GeneralOptions.save(GeneralOptionsFile());
}
