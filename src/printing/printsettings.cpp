/*
 * Keeps the print window's settings in three global records and converts each to and from the
 * fixed-size byte image of its file. The card and text options read a whole record and decode
 * fields at fixed offsets. They keep the image they read, so toBytes writes the undecoded bytes
 * back unchanged, and save replaces that image only after the file was written. The selection
 * options decode from the leading part of the quiz selection record, but keep no image, and save
 * passes writeInto to updateSelectionOptionsFile. Font choices are stored as indexes into size
 * lists and are checked against those lists both on reading and on use.
 */
#include "printing/printsettings.h"

#include "database/currentdatabase.h"
#include "database/generaloptions.h"
#include "platform/folders.h"
#include "platform/recordimage.h"
#include "quiz/selectionoptions.h"

#include <algorithm>
#include <array>
#include <utility>

// Default-constructed at startup; the print window loads all three when it is shown and saves them
// when it closes.
TPrintCardOptionsRec PrintCardOptions;
TPrintTextOptionsRec PrintTextOptions;
TPrintSelectionOptions PrintSelectionOptions;

namespace {

// A selection record that the quiz selection writes first gets this window's
// part as it shows a missing file. Handed over as the program starts, before
// any window can write.
const bool PrintPartDefaultsHandedOver = [] {
    // The lambda writes a default-constructed record, so the part gets the same values that the
    // radio groups in fromBytes fall back to.
    setPrintPartDefaults([](QByteArray& image) { TPrintSelectionOptions().writeInto(image); });
    return true;
}();

// Every list starts with the sizes 6 to 16 and then appends `more`: sizesUpTo16({18}) gives 6, 7,
// …, 16, 18, which is twelve entries, so index 11 is 18.
QList<int> sizesUpTo16(std::initializer_list<int> more) {
    QList<int> sizes;
    for (int size = 6; size <= 16; ++size)
        sizes << size;
    sizes << QList<int>(more);
    return sizes;
}

// An index that is negative or not less than the list size gives the fallback: against a
// twelve-entry list, 11 stays 11, while 12 and -1 both give the fallback.
int indexOrDefault(int index, const QList<int>& list, int fallback) {
    return index >= 0 && index < list.size() ? index : fallback;
}

// The choice of a radio group whose buttons are stored as one Boolean each:
// the last ticked one in file order wins, none ticked gives the fallback.
template <typename T, std::size_t N>
T readRadioGroup(const QByteArray& image, const std::array<std::pair<int, T>, N>& buttons,
                 T fallback) {
    // If no button offset reads true, the fallback is returned; if rb1 and rb0 are both set, rb0
    // comes later in FormatButtons and its 0 wins.
    T choice = fallback;
    for (const auto& [offset, value] : buttons)
        if (platform::readBool(image, offset)) choice = value;
    return choice;
}

// Writes every button and sets only the one whose value equals the choice; a choice that matches
// none of them leaves all cleared, as an empty kind does for CardKindButtons.
template <typename T, std::size_t N>
void writeRadioGroup(QByteArray& image, const std::array<std::pair<int, T>, N>& buttons, T choice) {
    for (const auto& [offset, value] : buttons)
        platform::writeBool(image, offset, value == choice);
}

namespace sel = PrintSelectionOffset;

// The order matters to readRadioGroup: rb0 stands last, so it overrides any other ticked format
// button.
const std::array<std::pair<int, int>, 6> FormatButtons{
    {{sel::rb1, 1}, {sel::rb2, 2}, {sel::rb3, 3}, {sel::rb4, 4}, {sel::rb5, 5}, {sel::rb0, 0}}};
const std::array<std::pair<int, PrintOrder>, 5> PrimaryButtons{
    {{sel::sl, PrintOrder::Lesson},
     {sel::sa, PrintOrder::ForeignWord},
     {sel::sw, PrintOrder::WordClass},
     {sel::ss, PrintOrder::Difficulty},
     {sel::sa_ueber, PrintOrder::Translation}}};
const std::array<std::pair<int, PrintSecondaryOrder>, 4> SecondaryButtons{
    {{sel::sa2, PrintSecondaryOrder::ForeignWord},
     {sel::ssta, PrintSecondaryOrder::WrongAnswers},
     {sel::nrb, PrintSecondaryOrder::Keep},
     {sel::sa2_ueber, PrintSecondaryOrder::Translation}}};
const std::array<std::pair<int, PrintPlacement>, 3> RemarkButtons{
    {{sel::rbbd0, PrintPlacement::None},
     {sel::rbbd1, PrintPlacement::Left},
     {sel::rbbd2, PrintPlacement::Right}}};
const std::array<std::pair<int, PrintPlacement>, 3> SpecialFormButtons{
    {{sel::rbsd0, PrintPlacement::None},
     {sel::rbsd1, PrintPlacement::Left},
     {sel::rbsd2, PrintPlacement::Right}}};

namespace card = PrintCardOffset;
// The values are optional so that a record with no card kind ticked reads back as an empty kind
// instead of a chosen default.
const std::array<std::pair<int, std::optional<CardKind>>, 3> CardKindButtons{
    {{card::rbk1, CardKind::Fold}, {card::rbk2, CardKind::Front}, {card::rbk3, CardKind::Back}}};

namespace text = PrintTextOffset;

} // namespace

// Each list is built once, on its first call, and is returned by reference, so the references stay
// valid for the rest of the run.
const QList<int>& ListFontSizes() {
    static const QList<int> sizes = sizesUpTo16({18});
    return sizes;
}
const QList<int>& CardWordFontSizes() {
    static const QList<int> sizes = sizesUpTo16({18, 20, 22, 24, 28});
    return sizes;
}
const QList<int>& CardTranslationFontSizes() {
    static const QList<int> sizes = sizesUpTo16({18, 20, 24});
    return sizes;
}
const QList<int>& CardSpecialFontSizes() {
    static const QList<int> sizes = sizesUpTo16({18, 20});
    return sizes;
}
// Lessons use the same list object as special forms, so both size choices offer the same sizes.
const QList<int>& CardLessonFontSizes() {
    return CardSpecialFontSizes();
}

// --- Card options ------------------------------------------------------------

bool TPrintCardOptionsRec::fromBytes(const QByteArray& image) {
    // A short image is rejected before any member changes, which leaves the record as it was.
    if (image.size() < RecordSize) return false;
    // Out-of-range font indexes fall back to the values of a default-constructed record, not to
    // index 0.
    const TPrintCardOptionsRec defaults;
    // Exactly RecordSize bytes are kept, even if the file gave more; toBytes starts from this
    // copy.
    image_ = image.left(RecordSize);
    cbkartei = platform::readBool(image_, card::cbkartei);
    kind = readRadioGroup(image_, CardKindButtons, std::optional<CardKind>());
    rbkrahmen = platform::readBool(image_, card::rbkrahmen);
    rbklektion = platform::readBool(image_, card::rbklektion);
    cbkvor = platform::readBool(image_, card::cbkvor);
    cbKartKopfFuss = platform::readBool(image_, card::cbKartKopfFuss);
    // CardWordFontSizes has sixteen entries, so a stored 15 (size 28) is kept, while a stored 16
    // gives the default index.
    cbkfremdwort = indexOrDefault(platform::readInt32(image_, card::cbkfremdwort),
                                  CardWordFontSizes(), defaults.cbkfremdwort);
    cbkueber = indexOrDefault(platform::readInt32(image_, card::cbkueber),
                              CardTranslationFontSizes(), defaults.cbkueber);
    cbksonder = indexOrDefault(platform::readInt32(image_, card::cbksonder), CardSpecialFontSizes(),
                               defaults.cbksonder);
    cbklektion = indexOrDefault(platform::readInt32(image_, card::cbklektion),
                                CardLessonFontSizes(), defaults.cbklektion);
    return true;
}

QByteArray TPrintCardOptionsRec::toBytes() const {
    // Only the decoded fields are overwritten; every other byte comes from the image last read or
    // saved.
    QByteArray image = image_;
    platform::writeBool(image, card::cbkartei, cbkartei);
    writeRadioGroup(image, CardKindButtons, kind);
    platform::writeBool(image, card::rbkrahmen, rbkrahmen);
    platform::writeBool(image, card::rbklektion, rbklektion);
    platform::writeBool(image, card::cbkvor, cbkvor);
    platform::writeBool(image, card::cbKartKopfFuss, cbKartKopfFuss);
    platform::writeInt32(image, card::cbkfremdwort, cbkfremdwort);
    platform::writeInt32(image, card::cbkueber, cbkueber);
    platform::writeInt32(image, card::cbksonder, cbksonder);
    platform::writeInt32(image, card::cbklektion, cbklektion);
    return image;
}

bool TPrintCardOptionsRec::load(const QString& path) {
    return fromBytes(platform::readRecordFile(path, RecordSize));
}

bool TPrintCardOptionsRec::save(const QString& path) {
    const QByteArray image = toBytes();
    // image_ is replaced only once the file was written, so after a failed save it still holds the
    // bytes last read or saved.
    if (!platform::saveRecordFile(path, image)) return false;
    image_ = image;
    return true;
}

// The index is checked again because the member can change after loading; an out-of-range index
// gives index 0, which is size 6, and cbkfremdwort 11 gives 18.
int TPrintCardOptionsRec::wordFontSize() const {
    return CardWordFontSizes().at(indexOrDefault(cbkfremdwort, CardWordFontSizes(), 0));
}
int TPrintCardOptionsRec::translationFontSize() const {
    return CardTranslationFontSizes().at(indexOrDefault(cbkueber, CardTranslationFontSizes(), 0));
}
int TPrintCardOptionsRec::specialFontSize() const {
    return CardSpecialFontSizes().at(indexOrDefault(cbksonder, CardSpecialFontSizes(), 0));
}
int TPrintCardOptionsRec::lessonFontSize() const {
    return CardLessonFontSizes().at(indexOrDefault(cbklektion, CardLessonFontSizes(), 0));
}

// --- Text options --------------------------------------------------------------

namespace {

// Pairs a byte offset with a pointer to the QString member it fills, so one loop reads all ten
// texts and one loop writes them.
struct TextField {
    int offset;
    QString TPrintTextOptionsRec::*member;
};

const std::array<TextField, 10> TextFields{{{text::ekz, &TPrintTextOptionsRec::ekz},
                                            {text::efz, &TPrintTextOptionsRec::efz},
                                            {text::sro, &TPrintTextOptionsRec::sro},
                                            {text::sru, &TPrintTextOptionsRec::sru},
                                            {text::srl, &TPrintTextOptionsRec::srl},
                                            {text::srr, &TPrintTextOptionsRec::srr},
                                            {text::kkBreite, &TPrintTextOptionsRec::kkBreite},
                                            {text::kkHoehe, &TPrintTextOptionsRec::kkHoehe},
                                            {text::kkAbstandh, &TPrintTextOptionsRec::kkAbstandh},
                                            {text::kkAbstandv, &TPrintTextOptionsRec::kkAbstandv}}};

} // namespace

bool TPrintTextOptionsRec::fromBytes(const QByteArray& image) {
    if (image.size() < RecordSize) return false;
    image_ = image.left(RecordSize);
    // Each text is read with the same text::TextCapacity that toBytes writes it with.
    for (const TextField& field : TextFields)
        this->*field.member = platform::readShortString(image_, field.offset, text::TextCapacity);
    return true;
}

QByteArray TPrintTextOptionsRec::toBytes() const {
    QByteArray image = image_;
    for (const TextField& field : TextFields)
        platform::writeShortString(image, field.offset, text::TextCapacity, this->*field.member);
    return image;
}

bool TPrintTextOptionsRec::load(const QString& path) {
    return fromBytes(platform::readRecordFile(path, RecordSize));
}

bool TPrintTextOptionsRec::save(const QString& path) {
    const QByteArray image = toBytes();
    if (!platform::saveRecordFile(path, image)) return false;
    image_ = image;
    return true;
}

// --- Selection options, bytes 0 to 235 ---------------------------------------

bool TPrintSelectionOptions::fromBytes(const QByteArray& image) {
    // Only sel::End bytes are needed here, even though load reads the whole selection record.
    if (image.size() < sel::End) return false;
    // Defaults apply only to the radio groups; the check boxes take whatever the image holds.
    const TPrintSelectionOptions defaults;
    format = readRadioGroup(image, FormatButtons, defaults.format);
    primary = readRadioGroup(image, PrimaryButtons, defaults.primary);
    secondary = readRadioGroup(image, SecondaryButtons, defaults.secondary);
    remarks = readRadioGroup(image, RemarkButtons, defaults.remarks);
    specialForms = readRadioGroup(image, SpecialFormButtons, defaults.specialForms);
    sab = platform::readBool(image, sel::sab);
    cbus = platform::readBool(image, sel::cbus);
    line = platform::readBool(image, sel::line);
    cbra = platform::readBool(image, sel::cbra);
    nge = platform::readBool(image, sel::nge);
    nse = platform::readBool(image, sel::nse);
    nst = platform::readBool(image, sel::nst);

    // The font choice is stored as a text holding an index: " 3 " reads as 3, while a text that is
    // no number, or an index outside ListFontSizes such as 12, gives DefaultListFontIndex.
    bool ok = false;
    const int index =
        platform::readShortString(image, sel::cbs, sel::TextCapacity).trimmed().toInt(&ok);
    cbs = ok ? indexOrDefault(index, ListFontSizes(), DefaultListFontIndex) : DefaultListFontIndex;
    // The zoom text is kept as stored, without any check.
    zoomText = platform::readShortString(image, sel::ComboBox1, sel::TextCapacity);
    const int wordClass = platform::readInt32(image, sel::comw);
    // Word class indexes outside 0 to 14 become 0.
    comw = wordClass >= 0 && wordClass <= 14 ? wordClass : 0;
    return true;
}

// Writes only this part's fields into the caller's image and keeps no copy; the assertion repeats
// the size rule of fromBytes, in debug builds only.
void TPrintSelectionOptions::writeInto(QByteArray& image) const {
    Q_ASSERT(image.size() >= sel::End);
    writeRadioGroup(image, FormatButtons, format);
    writeRadioGroup(image, PrimaryButtons, primary);
    writeRadioGroup(image, SecondaryButtons, secondary);
    writeRadioGroup(image, RemarkButtons, remarks);
    writeRadioGroup(image, SpecialFormButtons, specialForms);
    platform::writeBool(image, sel::sab, sab);
    platform::writeBool(image, sel::cbus, cbus);
    platform::writeBool(image, sel::line, line);
    platform::writeBool(image, sel::cbra, cbra);
    platform::writeBool(image, sel::nge, nge);
    platform::writeBool(image, sel::nse, nse);
    platform::writeBool(image, sel::nst, nst);
    // Written as decimal text, the form that fromBytes parses.
    platform::writeShortString(image, sel::cbs, sel::TextCapacity, QString::number(cbs));
    platform::writeShortString(image, sel::ComboBox1, sel::TextCapacity, zoomText);
    platform::writeInt32(image, sel::comw, comw);
}

// Uses the same fallback as fromBytes: cbs 11 gives 18, and an out-of-range cbs gives the size at
// DefaultListFontIndex.
int TPrintSelectionOptions::listFontSize() const {
    return ListFontSizes().at(indexOrDefault(cbs, ListFontSizes(), DefaultListFontIndex));
}

bool TPrintSelectionOptions::load(const QString& path) {
    // The file is read at the full selection record size; fromBytes then needs only its first
    // sel::End bytes.
    return fromBytes(platform::readRecordFile(path, TSelectionOptionsRec::RecordSize));
}

bool TPrintSelectionOptions::save(const QString& path) const {
    // writeInto is passed as a callback that fills an image supplied by
    // updateSelectionOptionsFile, so this record keeps no image of its own.
    return updateSelectionOptionsFile(path, [this](QByteArray& image) { writeInto(image); });
}

// --- Files ---------------------------------------------------------------------

QString PrintCardOptionsFile() {
    // An empty path setting selects the named data file through platform::dataFile; a path that is
    // set is used as it is.
    return PrintCardOptionsPath.isEmpty() ? platform::dataFile(QStringLiteral("Dru2Opt.dat"))
                                          : PrintCardOptionsPath;
}

QString PrintTextOptionsFile() {
    return PrintTextOptionsPath.isEmpty() ? platform::dataFile(QStringLiteral("Dru3Opt.dat"))
                                          : PrintTextOptionsPath;
}

QString PrintSelectionOptionsFile() {
    return SelectionOptionsPath.isEmpty() ? platform::dataFile(QStringLiteral("AuswOpt.dat"))
                                          : SelectionOptionsPath;
}
