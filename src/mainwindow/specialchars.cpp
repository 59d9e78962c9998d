/*
 * Holds the hand-over of a chosen character (CharInsertPending and CharToInsert) and the hook
 * record that the special-character window fills in. Also holds the widget-free helpers for the
 * user character table: its row count, the file it is kept in, merging the visible cells into that
 * file, placing a window on screen and the Ctrl+digit hot keys. A sender sets CharToInsert, raises
 * the flag and calls deliver; the receivers clear the flag.
 */
#include "specialchars.h"

#include "database/charsets.h"
#include "database/currentdatabase.h"

#include <QFileInfo>
#include <algorithm>

bool CharInsertPending = false;
QString CharToInsert;
SpecialCharHooks SpecialCharHandlers;

// 9 rows with more characters, otherwise 5.
int UserCharRowCount(bool moreRows) { return moreRows ? 9 : 5; }
int UserCharRowCount() { return UserCharRowCount(GeneralOptions.cbMehrZeichen); }

QString CharTableFile() {
    // An empty CharTableOptionsPath means the general options file.
    return CharTableOptionsPath.isEmpty() ? GeneralOptionsFile() : CharTableOptionsPath;
}

QString UserCellRefusedMessage(const QString& character, int charset) {
    return QStringLiteral("Das Zeichen „%1“ kann hier nicht gespeichert werden: die "
                          "Sonderzeichentabelle hält nur Zeichen des Zeichensatzes %2 dieser "
                          "Datenbank.")
        .arg(character, CharsetName(CharsetPositionOfNumber(charset)));
}

namespace {
bool isGeneralOptionsFile(const QString& path) {
    // Absolute paths compared without case count two spellings of the same file as the general
    // file.
    return QFileInfo(path).absoluteFilePath().compare(
               QFileInfo(GeneralOptionsFile()).absoluteFilePath(), Qt::CaseInsensitive) == 0;
}
} // namespace

bool ReadCharTableOptions(const QString& path, TGeneralOptionsRec& record) {
    return record.load(path);
}

bool WriteUserCharTable(const QString& path, const UserCharCells& cells, int rows) {
    const bool general = isGeneralOptionsFile(path);
    // Without a readable file the general settings in memory are the best
    // base for "gruopt.dat"; a per-language file starts from defaults.
    TGeneralOptionsRec record = general ? GeneralOptions : TGeneralOptionsRec();
    // The result of load is ignored: an unreadable file keeps the base chosen above.
    record.load(path);
    // Negative counts write no rows, and counts above CharTableRows are capped.
    rows = std::clamp(rows, 0, TGeneralOptionsRec::CharTableRows);
    for (int c = 0; c < UserCharColumns; ++c)
        for (int r = 0; r < rows; ++r) {
            record.UserCharTable[c][r] = cells[c][r];
            if (general) GeneralOptions.UserCharTable[c][r] = cells[c][r];
        }
    return record.save(path);
}

QPoint CharWindowPlace(const QRect& owner, const QSize& size, const QRect& screen) {
    // Example: a screen spanning x 0..1919, an owner whose right edge is 1200 and a window 300
    // wide. roomRight is 719, so x is 1201, just right of the owner.
    const int roomRight = screen.right() - owner.right();
    const int roomLeft = owner.left() - screen.left();
    int x;
    if (roomRight >= size.width())
        x = owner.right() + 1;
    else if (roomLeft >= size.width())
        x = owner.left() - size.width();
    else
        x = roomRight >= roomLeft ? screen.right() + 1 - size.width() : screen.left();
    return OnScreen(QRect(QPoint(x, owner.top()), size), screen);
}

QPoint OnScreen(const QRect& frame, const QRect& screen) {
    // Example: a 300-wide frame at x 1800 on a 0..1919 screen moves to x 1620. A frame wider than
    // the screen ends at screen.left() through the max below.
    const int x = std::min(frame.left(), screen.right() + 1 - frame.width());
    const int y = std::min(frame.top(), screen.bottom() + 1 - frame.height());
    return {std::max(x, screen.left()), std::max(y, screen.top())};
}

int HotkeyCharIndex(int key, Qt::KeyboardModifiers modifiers) {
    // The keypad modifier is ignored, so keypad digits count too. Ctrl together with Shift or Alt
    // gives -1.
    if ((modifiers & ~Qt::KeypadModifier) != Qt::ControlModifier) return -1;
    if (key < Qt::Key_1 || key > Qt::Key_9) return -1;
    return key - Qt::Key_1;
}

bool InsertUserCharByHotkey(int key, Qt::KeyboardModifiers modifiers) {
    const int n = HotkeyCharIndex(key, modifiers);
    if (n < 0 || !SpecialCharHandlers.windowShown || !SpecialCharHandlers.windowShown())
        return false;
    const QString cell =
        SpecialCharHandlers.userCell ? SpecialCharHandlers.userCell(n % 6, n / 6) : QString();
    // An empty cell would replace the selection in the field by nothing.
    if (cell.isEmpty()) return true;
    CharToInsert = cell;
    CharInsertPending = true;
    if (SpecialCharHandlers.deliver) SpecialCharHandlers.deliver();
    return true;
}
