/*
 * Keeps the per-language caption record in memory as typed arrays and converts it to and from one
 * fixed-size byte image laid out by the offsets below. A record starts with every slot free, gets
 * languages through allocateSlot, and is read and written whole by load/fromBytes and
 * save/toBytes. image_ holds the bytes last read or saved, so regions the arrays do not cover
 * survive a round trip. SpecialFormCaptionsFor ties these together: it reloads or creates the file
 * into the shared SpecialOptions, finds or allocates the language's slot, and builds the captions
 * through CaptionsOfSlot, which takes table fonts from the database options.
 */
#include "database/specialoptions.h"

#include "database/databaseoptions.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/recordimage.h"
#include "platform/settingscharacters.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

// Shared module state. SpecialFormCaptionsFor loads the file into it again on each call, so
// changes not yet saved are replaced whenever the file exists.
TSpecialOptionsRec SpecialOptions;
QString SpecialOptionsPath;
QString SpecialOptionsLanguage;
int CurrentSpecialSlot = 0;
int SavedSpecialSlot = 0;

namespace {

using Rec = TSpecialOptionsRec;

// Each string occupies StringCapacity + 1 = 256 bytes, so a slot of nine strings takes 9 × 256 =
// 2,304 bytes.
constexpr int StringSize = Rec::StringCapacity + 1;
constexpr int SlotSize = Rec::EntryCount * StringSize; // 2,304
// Each offset is the previous one plus the size of the array before it: 258,560 + 101 × 4 =
// 258,964, and 259,772 + 101 × 256 = 285,628.
constexpr int FontSourceOffset = 258560;
constexpr int FontSizeOffset = 258964;
constexpr int OwnSizeOffset = 259368;
constexpr int FontNameOffset = 259772;
constexpr int OwnNameOffset = 285628;
constexpr int FontBoldOffset = 311484;
constexpr int OwnBoldOffset = 311585;
// Ties the layout to the record size at compile time: 311,585 + 101 bold bytes + 2 padding =
// 311,688. Changing a count or a capacity fails the build instead of shifting fields.
static_assert(Rec::SlotCount * SlotSize == 232704);
static_assert(OwnBoldOffset + Rec::SlotCount + 2 == Rec::RecordSize);

const QString FreeSlot = QStringLiteral("#");

// Slot 2, entry 7 (the genitive) lies at 2 × 2,304 + 7 × 256 = 6,400.
int captionOffset(int slot, int entry) {
    return slot * SlotSize + entry * StringSize;
}

QString readText(const QByteArray& image, int offset) {
    return platform::readShortString(image, offset, Rec::StringCapacity);
}
void writeText(QByteArray& image, int offset, const QString& text) {
    platform::writeShortString(image, offset, Rec::StringCapacity, text);
}

using platform::readBool;
using platform::readInt32;
using platform::writeBool;
using platform::writeInt32;

// Compares exactly with either spelling, so "LATEIN" matches neither and gets the generic
// captions.
bool isOneOf(const QString& language, const char* capitalised, const char* lower) {
    return language == QString::fromUtf8(capitalised) || language == QString::fromUtf8(lower);
}

// An empty or unlisted name gives the generic "Sonderform 1:" to "Sonderform 6:".
std::array<QString, 6> defaultForms(const QString& language) {
    if (isOneOf(language, "Hebräisch", "hebräisch"))
        return {QStringLiteral("Nif´al"),   QStringLiteral("Pi´el"),  QStringLiteral("Pu´al"),
                QStringLiteral("Hitpa´el"), QStringLiteral("Hif´il"), QStringLiteral("Hof´al")};
    if (isOneOf(language, "Griechisch", "griechisch"))
        return {QStringLiteral("Futur:"),         QStringLiteral("Aorist:"),
                QStringLiteral("Perfekt:"),       QStringLiteral("Futur Passiv:"),
                QStringLiteral("Aorist Passiv:"), QStringLiteral("Perfekt Passiv:")};
    if (isOneOf(language, "Latein", "latein"))
        return {QStringLiteral("Präsens:"),          QStringLiteral("Perfekt:"),
                QStringLiteral("Partizip Perfekt:"), QStringLiteral("Sonderform 4:"),
                QStringLiteral("Sonderform 5:"),     QStringLiteral("Sonderform 6:")};
    if (isOneOf(language, "Französisch", "französisch"))
        return {QStringLiteral("Femininum:"),          QStringLiteral("Mehrzahl:"),
                QStringLiteral("Mehrzahl Femininum:"), QStringLiteral("Sonderform 4:"),
                QStringLiteral("Sonderform 5:"),       QStringLiteral("Sonderform 6:")};
    if (isOneOf(language, "Englisch", "englisch"))
        return {QStringLiteral("past tense:"),   QStringLiteral("past participle:"),
                QStringLiteral("Sonderform 3:"), QStringLiteral("Sonderform 4:"),
                QStringLiteral("Sonderform 5:"), QStringLiteral("Sonderform 6:")};
    std::array<QString, 6> forms;
    for (int i = 0; i < 6; ++i)
        forms[i] = QStringLiteral("Sonderform %1:").arg(i + 1);
    return forms;
}

} // namespace

// Only ASCII letters change, so "französisch" becomes "FRANZöSISCH", the same result as
// "Französisch". Umlauts in two spellings must still match exactly for findSlot to treat them as
// equal.
QString UpperCaseEach(const QString& s) {
    QString result = s;
    for (QChar& c : result)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 'a' + 'A');
    return result;
}

// image_ starts zeroed at full RecordSize, so the reserved block and the padding are written as
// zeros until a file has been read. All 101 slots, slot 100 included, get "#" and the generic
// defaults.
TSpecialOptionsRec::TSpecialOptionsRec() : image_(RecordSize, '\0') {
    for (int k = 0; k < SlotCount; ++k) {
        Captions[k][0] = FreeSlot;
        SetLanguageCaptionDefaults(k, QString());
    }
}

// A language that cannot be named, or that finds no free slot, is skipped, because the -1 from
// allocateSlot is not checked.
TSpecialOptionsRec TSpecialOptionsRec::withLanguages(const QStringList& languages) {
    TSpecialOptionsRec rec;
    for (const QString& language : languages)
        rec.allocateSlot(language);
    return rec;
}

// Out-of-range slots are ignored. The caption font and the own font get the same values, so a
// later choice of SourceOwn restores exactly these defaults.
void TSpecialOptionsRec::SetLanguageCaptionDefaults(int slot, const QString& language) {
    if (!isValidSlot(slot)) return;
    const std::array<QString, 6> forms = defaultForms(language);
    for (int i = 0; i < 6; ++i)
        Captions[slot][i + 1] = forms[i];
    Captions[slot][GenitiveEntry] = QStringLiteral("Genitiv:");
    Captions[slot][GenusEntry] = QStringLiteral("Genus:");
    CaptionFontSource[slot] = SourceOwn;
    CaptionFontName[slot] = OwnFontName[slot] = QStringLiteral("MS Sans Serif");
    CaptionFontSize[slot] = OwnFontSize[slot] = 8;
    CaptionFontBold[slot] = OwnFontBold[slot] = true;
}

// An empty name or "#" never matches, so a free slot is never reported as a language. Slot 100 is
// not searched.
int TSpecialOptionsRec::findSlot(const QString& language) const {
    if (language.isEmpty() || language == FreeSlot) return -1;
    const QString wanted = UpperCaseEach(language);
    for (int k = 0; k < LanguageSlotCount; ++k)
        if (UpperCaseEach(Captions[k][0]) == wanted) return k;
    return -1;
}

bool TSpecialOptionsRec::canName(const QString& language) {
    return platform::charactersNotInSettings(language).isEmpty();
}

// Takes the lowest free slot without checking whether the language already has one;
// SpecialFormCaptionsFor calls findSlot first. A name longer than 255 characters is cut to fit the
// string.
int TSpecialOptionsRec::allocateSlot(const QString& language) {
    // A name stored with "?" for its letters would never be found again, and
    // the language would take another slot at each look-up.
    if (language.isEmpty() || language == FreeSlot || !canName(language)) return -1;
    for (int k = 0; k < LanguageSlotCount; ++k) {
        if (Captions[k][0] == FreeSlot) {
            Captions[k][0] = language.left(StringCapacity);
            SetLanguageCaptionDefaults(k, language);
            return k;
        }
    }
    return -1;
}

// Any source other than 1 or 2 falls through to the own font, so an unknown value is stored as
// SourceOwn. Sources 1 and 2 copy the database's table font as it is now; CaptionsOfSlot refreshes
// it again whenever captions are built.
void TSpecialOptionsRec::chooseCaptionFont(int slot, int source,
                                           const TDatabaseOptionsRec& database) {
    if (!isValidSlot(slot)) return;
    switch (source) {
    case SourceTableWord:
        CaptionFontSource[slot] = SourceTableWord;
        CaptionFontName[slot] = database.TableWordFont;
        CaptionFontSize[slot] = database.TableWordFontSize;
        CaptionFontBold[slot] = database.TableWordFontBold;
        break;
    case SourceTableTranslation:
        // The size in memory never carries the charset mark of the file.
        CaptionFontSource[slot] = SourceTableTranslation;
        CaptionFontName[slot] = database.TableTranslationFont;
        CaptionFontSize[slot] = database.TableTranslationFontSize;
        CaptionFontBold[slot] = database.TableTranslationFontBold;
        break;
    default:
        CaptionFontSource[slot] = SourceOwn;
        CaptionFontName[slot] = OwnFontName[slot];
        CaptionFontSize[slot] = OwnFontSize[slot];
        CaptionFontBold[slot] = OwnFontBold[slot];
        break;
    }
}

// While a table font is chosen nothing is copied, so a table font never overwrites the own font.
void TSpecialOptionsRec::keepOwnFont(int slot) {
    if (!isValidSlot(slot) || CaptionFontSource[slot] != SourceOwn) return;
    OwnFontName[slot] = CaptionFontName[slot];
    OwnFontSize[slot] = CaptionFontSize[slot];
    OwnFontBold[slot] = CaptionFontBold[slot];
}

// Starts from image_, so bytes that no array covers (the reserved block at 232,704 and the two
// padding bytes) are written back as they were read.
QByteArray TSpecialOptionsRec::toBytes() const {
    QByteArray image = image_;
    for (int k = 0; k < SlotCount; ++k) {
        for (int e = 0; e < EntryCount; ++e)
            writeText(image, captionOffset(k, e), Captions[k][e]);
        writeInt32(image, FontSourceOffset + 4 * k, CaptionFontSource[k]);
        writeInt32(image, FontSizeOffset + 4 * k, CaptionFontSize[k]);
        writeInt32(image, OwnSizeOffset + 4 * k, OwnFontSize[k]);
        writeText(image, FontNameOffset + StringSize * k, CaptionFontName[k]);
        writeText(image, OwnNameOffset + StringSize * k, OwnFontName[k]);
        writeBool(image, FontBoldOffset + k, CaptionFontBold[k]);
        writeBool(image, OwnBoldOffset + k, OwnFontBold[k]);
    }
    return image;
}

// Longer input is cut to RecordSize. The values are not checked, so a font source outside 1..3 is
// kept as read; image_ is replaced only after every field is read.
bool TSpecialOptionsRec::fromBytes(const QByteArray& bytes) {
    if (bytes.size() < RecordSize) return false;
    const QByteArray image = bytes.left(RecordSize);
    for (int k = 0; k < SlotCount; ++k) {
        for (int e = 0; e < EntryCount; ++e)
            Captions[k][e] = readText(image, captionOffset(k, e));
        CaptionFontSource[k] = readInt32(image, FontSourceOffset + 4 * k);
        CaptionFontSize[k] = readInt32(image, FontSizeOffset + 4 * k);
        OwnFontSize[k] = readInt32(image, OwnSizeOffset + 4 * k);
        CaptionFontName[k] = readText(image, FontNameOffset + StringSize * k);
        OwnFontName[k] = readText(image, OwnNameOffset + StringSize * k);
        CaptionFontBold[k] = readBool(image, FontBoldOffset + k);
        OwnFontBold[k] = readBool(image, OwnBoldOffset + k);
    }
    image_ = image;
    return true;
}

bool TSpecialOptionsRec::load(const QString& path) {
    return fromBytes(platform::readRecordFile(path, RecordSize));
}

// image_ is updated only after the file was written, so a failed save keeps the preserved bytes
// from the last read.
bool TSpecialOptionsRec::save(const QString& path) const {
    const QByteArray image = toBytes();
    if (!platform::saveRecordFile(path, image)) return false;
    image_ = image;
    return true;
}

QString SpecialOptionsFile() {
    return platform::dataFile(QStringLiteral("soption.dat"));
}

// Each folder name becomes a language name unchanged, so its case decides which caption defaults
// defaultForms picks.
QStringList FindLanguageFolders(const QString& root) {
    QStringList languages;
    const QDir dir(platform::normalizePath(root));
    const QStringList folders =
        dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& folder : folders) {
        const QDir sub(dir.filePath(folder));
        // Name filters of QDir compare without regard to case: "X.OL" counts.
        if (!sub.entryList({QStringLiteral("*.db"), QStringLiteral("*.ol")}, QDir::Files).isEmpty())
            languages << folder;
    }
    return languages;
}

// The results of load and save are not checked. When the save fails, the record built from
// `languages` still serves from memory, and the file is built again on the next call.
void LoadSpecialOptionsRecord(const QStringList& languages) {
    SpecialOptionsPath = SpecialOptionsFile();
    if (QFileInfo::exists(SpecialOptionsPath)) {
        SpecialOptions.load(SpecialOptionsPath);
        return;
    }
    SpecialOptions = TSpecialOptionsRec::withLanguages(languages);
    SpecialOptions.save(SpecialOptionsPath);
}

SpecialFormCaptions CaptionsOfSlot(const TSpecialOptionsRec& options, int slot,
                                   const TDatabaseOptionsRec& database, const QString& language) {
    TSpecialOptionsRec::FontSource source = TSpecialOptionsRec::SourceOwn;
    SpecialFormCaptions captions;
    if (TSpecialOptionsRec::isValidSlot(slot)) {
        for (int i = 0; i < 6; ++i)
            captions.Forms[i] = options.Captions[slot][i + 1];
        captions.Genitive = options.Captions[slot][TSpecialOptionsRec::GenitiveEntry];
        captions.Genus = options.Captions[slot][TSpecialOptionsRec::GenusEntry];
        captions.FontName = options.CaptionFontName[slot];
        captions.FontSize = options.CaptionFontSize[slot];
        captions.FontBold = options.CaptionFontBold[slot];
        // The stored font counts only for source 3. For 1 and 2 it is replaced below by the
        // database's current table font, so a font changed in the database options shows here
        // without saving this record again.
        source = static_cast<TSpecialOptionsRec::FontSource>(options.CaptionFontSource[slot]);
    } else {
        // An invalid slot, such as the -1 from a failed allocation, gets a fresh record with the
        // language's defaults in slot 0. The recursive call on that valid slot returns directly.
        TSpecialOptionsRec defaults;
        defaults.SetLanguageCaptionDefaults(0, language);
        return CaptionsOfSlot(defaults, 0, database);
    }
    // Captions on a table font follow that font as the database has it now.
    if (source == TSpecialOptionsRec::SourceTableWord) {
        captions.FontName = database.TableWordFont;
        captions.FontSize = database.TableWordFontSize;
        captions.FontBold = database.TableWordFontBold;
    } else if (source == TSpecialOptionsRec::SourceTableTranslation) {
        captions.FontName = database.TableTranslationFont;
        captions.FontSize = database.TableTranslationFontSize;
        captions.FontBold = database.TableTranslationFontBold;
    }
    return captions;
}

// The file is read on every call. A slot given here by allocateSlot exists only in SpecialOptions
// until something saves it.
SpecialFormCaptions SpecialFormCaptionsFor(const QString& language) {
    LoadSpecialOptionsRecord(FindLanguageFolders(WorkDir));
    SpecialOptionsLanguage = language;
    int slot = SpecialOptions.findSlot(language);
    if (slot < 0) slot = SpecialOptions.allocateSlot(language);
    return CaptionsOfSlot(SpecialOptions, slot, DatabaseOptions, language);
}
