/*
 * Keeps the quiz selection's part of the shared options record, chooses the file it lives in,
 * stores the lesson marks of the last quiz in two flag files, and turns lesson-tree text into list
 * lines and lesson codes. Reading decodes an image into a temporary record, normalizes it and only
 * then replaces the object. Writing goes through updateSelectionOptionsFile: the whole image is
 * rebuilt from the file's parts or their defaults, a caller's change is applied, and the image is
 * written back at exactly 272 bytes. The print window's defaults arrive through a callback
 * registered with setPrintPartDefaults. The load and save helpers use SelectionOptionsPath,
 * falling back to "AuswOpt.dat" while it is empty.
 */
#include "quiz/selectionoptions.h"

#include "database/currentdatabase.h"
#include "database/databasefiles.h"
#include "database/generaloptions.h"
#include "database/vocabularytable.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/recordimage.h"
#include "quiz/quizoptionsbytes.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

// Holds the built-in defaults until loadSelectionOptions or a selection window replaces it.
TSelectionOptionsRec SelectionOptions;

namespace {

namespace off = SelectionOptionsOffset;
using platform::readBool;
using platform::writeBool;
using platform::readInt32;
using platform::writeInt32;

// Pairs a byte offset with a pointer to a member, so fromBytes and writeInto loop over the same
// table; a bool member without an entry is neither read nor stored.
struct BoolField {
    int offset;
    bool TSelectionOptionsRec::*member;
};

// Twelve contiguous bytes, 236 to 247; bytes 248 to 255 belong to no field.
constexpr BoolField BoolFields[] = {
    {off::RadioButton1, &TSelectionOptionsRec::RadioButton1},
    {off::RadioButton2, &TSelectionOptionsRec::RadioButton2},
    {off::RadioButton3, &TSelectionOptionsRec::RadioButton3},
    {off::CheckBox1, &TSelectionOptionsRec::CheckBox1},
    {off::sl, &TSelectionOptionsRec::sl},
    {off::l, &TSelectionOptionsRec::l},
    {off::n, &TSelectionOptionsRec::n},
    {off::s, &TSelectionOptionsRec::s},
    {off::ss, &TSelectionOptionsRec::ss},
    {off::cbgenus, &TSelectionOptionsRec::cbgenus},
    {off::cbgeni, &TSelectionOptionsRec::cbgeni},
    {off::cbsf, &TSelectionOptionsRec::cbsf},
};

// Passed to saveRecordFile as the description in its failure report.
const QString SelectionWhat = QStringLiteral("Die Auswahleinstellungen");
const QString MarksWhat = QStringLiteral("Die Lektionenauswahl");

std::function<void(QByteArray&)>& printPartDefaults() {
    // Reached from other units' static initialisation.
    static std::function<void(QByteArray&)> write;
    return write;
}

// Whether a record image holds bytes [from, from + size) and not as zeros
// only: a window always writes some tick into its part.
bool holdsPart(const QByteArray& image, int from, int size) {
    // An image too short for the range counts as lacking the part; a 240-byte file, for instance,
    // lacks the quiz part, which ends at byte 272.
    if (image.size() < from + size) return false;
    const auto part = image.cbegin() + from;
    return std::any_of(part, part + size, [](char byte) { return byte != 0; });
}

bool holdsQuizPart(const QByteArray& image) {
    // The quiz part is bytes 236 to 271, 36 bytes.
    return holdsPart(image, off::QuizPart, TSelectionOptionsRec::QuizPartSize);
}

// Found in any case, but a file of a database whose name differs only in case
// is left to that database: this one then has a file of its own spelling.
QString markFile(const QString& databaseBase, const QString& language, const char* suffix) {
    // ".ol" is appended only so that SplitTablePath sees a table path; the file name is
    // fileNamePart of database name plus language, followed by the suffix.
    const TablePathParts parts = SplitTablePath(databaseBase + QStringLiteral(".ol"));
    const QString name =
        quizrecord::fileNamePart(parts.name + language) + QString::fromLatin1(suffix);
    const QString found = platform::dataFile(name);
    if (!BelongsToAnotherDatabase(found, parts)) return found;
    // The same name is placed beside the file that was found, in the same folder.
    return QFileInfo(found).dir().filePath(name);
}

} // namespace

// --- The record --------------------------------------------------------------

void TSelectionOptionsRec::normalize() {
    // Like ticking the radio buttons in order: the last ticked one stays.
    setDirection(RadioButton3 ? 3 : RadioButton2 ? 2 : 1);
    // Any value outside 0..14 falls back to 0 ("Alle").
    if (ComboBox1 < 0 || ComboBox1 >= WordClassCount) ComboBox1 = 0;
    // For example, SelStart −5 becomes 0 and SelEnd 150 becomes 100; a SelStart above SelEnd is
    // not reordered.
    SelStart = std::clamp(SelStart, 0, MaxPercent);
    SelEnd = std::clamp(SelEnd, 0, MaxPercent);
    Position = std::clamp(Position, 0, MaxPercent);
}

int TSelectionOptionsRec::direction() const {
    // Same precedence as normalize: RadioButton3 wins over RadioButton2, which wins over
    // RadioButton1.
    return RadioButton3 ? 3 : RadioButton2 ? 2 : 1;
}

void TSelectionOptionsRec::setDirection(int direction) {
    RadioButton1 = direction == 1;
    RadioButton2 = direction == 2;
    RadioButton3 = direction == 3;
    // Any value other than 2 or 3 (0 or 7, say) leaves only RadioButton1 ticked.
    if (!RadioButton2 && !RadioButton3) RadioButton1 = true;
}

bool TSelectionOptionsRec::fromBytes(const QByteArray& image) {
    // On a short image *this is left unchanged.
    if (image.size() < RecordSize) return false;
    // Decoded into a temporary, so *this changes only once the values are normalized.
    TSelectionOptionsRec record;
    for (const BoolField& field : BoolFields)
        record.*field.member = readBool(image, field.offset);
    record.ComboBox1 = readInt32(image, off::ComboBox1);
    record.SelStart = readInt32(image, off::SelStart);
    record.SelEnd = readInt32(image, off::SelEnd);
    record.Position = readInt32(image, off::Position);
    record.normalize();
    *this = record;
    return true;
}

void TSelectionOptionsRec::writeInto(QByteArray& image) const {
    // A normalized copy is written; *this itself keeps whatever values it has.
    TSelectionOptionsRec record = *this;
    record.normalize();
    // Pads with zeros to 272 bytes. Bytes outside 236..247 and the four ints are not touched, and
    // a longer image is not cut here.
    if (image.size() < RecordSize) image.append(RecordSize - image.size(), '\0');
    for (const BoolField& field : BoolFields)
        writeBool(image, field.offset, record.*field.member);
    writeInt32(image, off::ComboBox1, record.ComboBox1);
    writeInt32(image, off::SelStart, record.SelStart);
    writeInt32(image, off::SelEnd, record.SelEnd);
    writeInt32(image, off::Position, record.Position);
}

bool TSelectionOptionsRec::load(const QString& path) {
    const QByteArray image = platform::readRecordFile(path, RecordSize);
    // Both a non-zero quiz part and a full-size image are needed; otherwise the defaults replace
    // whatever was loaded before.
    if (holdsQuizPart(image) && fromBytes(image)) return true;
    *this = TSelectionOptionsRec();
    return false;
}

bool TSelectionOptionsRec::save(const QString& path) const {
    // The change sets only the quiz part; the other bytes come from the file through
    // updateSelectionOptionsFile.
    return updateSelectionOptionsFile(path, [this](QByteArray& image) { writeInto(image); });
}

QStringList TSelectionOptionsRec::WordClassItems() {
    // "Alle" at index 0 shifts each word class by one, so a list index equals the ComboBox1 code.
    return QStringList{QStringLiteral("Alle")} + WordClassNames();
}

bool updateSelectionOptionsFile(const QString& path,
                                const std::function<void(QByteArray& image)>& change) {
    const QByteArray file = platform::readRecordFile(path, TSelectionOptionsRec::RecordSize);
    // The image starts as 272 zero bytes and each part is then filled from the file or from its
    // default.
    QByteArray image(TSelectionOptionsRec::RecordSize, '\0');
    // The print part is taken from the file only if bytes 0..235 are present and not all zero;
    // otherwise the registered defaults are used, and without them it stays zero.
    if (holdsPart(file, 0, off::QuizPart))
        image.replace(0, off::QuizPart, file.left(off::QuizPart));
    else if (printPartDefaults())
        printPartDefaults()(image);
    // When the quiz part is kept, mid(236) also carries the file's bytes 248..255; otherwise a
    // default record is written and those bytes stay zero.
    if (holdsQuizPart(file))
        image.replace(off::QuizPart, TSelectionOptionsRec::QuizPartSize, file.mid(off::QuizPart));
    else
        TSelectionOptionsRec().writeInto(image);
    // The change runs after both parts are in place, so it sees the other window's current bytes.
    change(image);
    // Anything the change appended past byte 271 is cut off before writing.
    image.resize(TSelectionOptionsRec::RecordSize);
    return platform::saveRecordFile(path, image, platform::RecordFolder::Create, SelectionWhat);
}

void setPrintPartDefaults(std::function<void(QByteArray& image)> write) {
    // Replaces any earlier callback; an empty function leaves the print part as zeros.
    printPartDefaults() = std::move(write);
}

// --- Files -------------------------------------------------------------------

QString SelectionOptionsFileFor(const QString& language, bool perLanguage) {
    // The per-language name is fileNamePart(language) followed by "a.dat".
    if (perLanguage)
        return platform::dataFile(quizrecord::fileNamePart(language) + QStringLiteral("a.dat"));
    return platform::dataFile(QStringLiteral("AuswOpt.dat"));
}

QString SelectionOptionsFile() {
    return SelectionOptionsFileFor(CurrentLanguage, GeneralOptions.AusJedAn);
}

void chooseSelectionOptionsPath() {
    SelectionOptionsPath = SelectionOptionsFile();
    // When per-language files are off, the path already is "AuswOpt.dat" and nothing is copied.
    if (GeneralOptions.AusJedAn)
        platform::copyIfMissing(SelectionOptionsFileFor(QString(), false), SelectionOptionsPath);
}

bool loadSelectionOptions() {
    // Falls back to "AuswOpt.dat" and remembers it as the path.
    if (SelectionOptionsPath.isEmpty())
        SelectionOptionsPath = SelectionOptionsFileFor(QString(), false);
    return SelectionOptions.load(SelectionOptionsPath);
}

bool saveSelectionOptions() {
    if (SelectionOptionsPath.isEmpty())
        SelectionOptionsPath = SelectionOptionsFileFor(QString(), false);
    return SelectionOptions.save(SelectionOptionsPath);
}

// --- Lesson marks ------------------------------------------------------------

void LessonMarksRecord::setMarks(const QList<bool>& marks) {
    // For example, 3 marks on a 200-flag record set flags 0..2 from the marks and 3..199 to false;
    // with 250 marks only the first 200 are kept.
    for (int k = 0; k < count(); ++k)
        flags_[k] = k < marks.size() && marks[k];
}

bool LessonMarksRecord::load(const QString& path) {
    // A missing file leaves the flags as they were.
    if (!QFileInfo::exists(path)) return false;
    const QByteArray bytes = platform::readRecordFile(path, count());
    for (int k = 0; k < count(); ++k)
        flags_[k] = k < bytes.size() && bytes[k] != 0;
    return true;
}

bool LessonMarksRecord::save(const QString& path) const {
    // One byte per flag, 1 for marked and 0 otherwise, always count() bytes long.
    QByteArray bytes(count(), '\0');
    for (int k = 0; k < count(); ++k)
        bytes[k] = flags_[k] ? 1 : 0;
    return platform::saveRecordFile(path, bytes, platform::RecordFolder::Create, MarksWhat);
}

QString LastSelectionFile(const QString& databaseBase, const QString& language) {
    return markFile(databaseBase, language, "aw.dat");
}

QString LastSelection2File(const QString& databaseBase, const QString& language) {
    return markFile(databaseBase, language, "aw2.dat");
}

bool LastSelectionExists(const QString& databaseBase, const QString& language) {
    return QFileInfo::exists(LastSelectionFile(databaseBase, language));
}

bool writeLastSelection(const QList<bool>& marks, const QString& databaseBase,
                        const QString& language) {
    TLastSelectionRec first;
    first.setMarks(marks);
    TLastSelection2Rec all;
    all.setMarks(marks);
    // Both are attempted even when the first fails: each reports its own failure.
    const bool firstWritten = first.save(LastSelectionFile(databaseBase, language));
    const bool allWritten = all.save(LastSelection2File(databaseBase, language));
    // true only if both files were written.
    return firstWritten && allWritten;
}

std::optional<QList<bool>> readLastSelection(int lineCount, const QString& databaseBase,
                                             const QString& language) {
    const QString allPath = LastSelection2File(databaseBase, language);
    // "aw2.dat" counts only when whole: a cut one falls back to "aw.dat".
    if (QFileInfo(allPath).size() >= TLastSelection2Rec::Count) {
        TLastSelection2Rec all;
        if (all.load(allPath)) return all.flags().mid(0, std::clamp(lineCount, 0, all.count()));
    }
    TLastSelectionRec first;
    if (!first.load(LastSelectionFile(databaseBase, language))) return std::nullopt;
    return first.flags().mid(0, std::clamp(lineCount, 0, first.count()));
}

// --- Lesson list lines and codes -----------------------------------------------

QString SelectionListLine(const QString& topNodeText, const QString& childText) {
    // The top node's text from index 8 is right-justified to three characters; rightJustified does
    // not cut longer text.
    const QString prefix =
        topNodeText.mid(8).rightJustified(3, QLatin1Char(' ')) + QLatin1Char(' ');
    // Characters 0 and 2 of the child text are kept and character 1 is dropped; a blank and the
    // text from index 3 follow.
    return prefix + childText.mid(0, 1) + childText.mid(2, 1) + QLatin1Char(' ') + childText.mid(3);
}

QStringList SelectionListLines(const LessonTree& tree) {
    QStringList lines;
    for (const LessonTreeNode& node : tree)
        for (const LessonTreeChild& child : node.children)
            lines << SelectionListLine(node.text, child.text);
    return lines;
}

QString LessonCodeFromSelectionLine(const QString& line) {
    // For example, " 12 B3  [Tür]" becomes "012 B3  [Tür]", then "012B3  [Tür]", and left(5) gives
    // "012B3".
    QString code = line.left(20);
    for (int i = 0; i < 2 && i < code.size(); ++i)
        if (code[i] == QLatin1Char(' ')) code[i] = QLatin1Char('0');
    if (code.size() >= 4) code.remove(3, 1);
    return code.left(5);
}

QStringList SelectionCodesFromLines(const QStringList& lines, const QList<bool>& marks) {
    QStringList codes;
    for (int k = std::min<int>(lines.size(), marks.size()) - 1; k >= 0; --k)
        if (marks[k]) codes << LessonCodeFromSelectionLine(lines[k]);
    return codes;
}
