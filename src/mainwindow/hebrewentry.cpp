#include "hebrewentry.h"

#include "mainwindow/typededit.h"

#include <algorithm>
#include <optional>

QString HebrewEnterText;
int HebrewCaretPos = 0;
bool HebrewInputBusy = false;

bool IsHebrewMovingChar(QChar c) {
    static const QString moving = QStringLiteral("\"'()*+,./:;<=>?EIO\\]eiou|}");
    return moving.contains(c);
}

namespace {

// A character that the text engine lays out right to left by itself: a letter,
// point or sign of the Hebrew block or its presentation forms, or any other
// letter of a right-to-left script.
bool laidOutRightToLeft(QChar c) {
    const char16_t u = c.unicode();
    if ((u >= 0x0590 && u <= 0x05FF) || (u >= 0xFB1D && u <= 0xFB4F)) return true;
    return c.direction() == QChar::DirR || c.direction() == QChar::DirAL;
}

bool strongDirection(QChar c) {
    return c.direction() == QChar::DirL || laidOutRightToLeft(c);
}

// Whether the character typed at `index` belongs to text the engine lays out
// itself: a right-to-left letter, or a blank, digit, punctuation or point
// typed into such text (the words typed on a Hebrew keyboard come with blanks
// and commas between them). Text of Latin keys is typed leftwards, so its
// last letter stands right of the caret: a sign typed there is the key's.
// Only the Latin keys that the Hebrew fonts draw as letters need the aid.
bool typedInOwnOrder(const QString& text, int index) {
    const QChar typed = text.at(index);
    if (laidOutRightToLeft(typed)) return true;
    if (strongDirection(typed)) return false;
    const auto nearestStrong = [&](int from, int step) -> std::optional<QChar> {
        for (int i = from; i >= 0 && i < text.size(); i += step)
            if (strongDirection(text.at(i))) return text.at(i);
        return std::nullopt;
    };
    const std::optional<QChar> left = nearestStrong(index - 1, -1);
    const std::optional<QChar> right = nearestStrong(index + 1, 1);
    return left && laidOutRightToLeft(*left) && (!right || laidOutRightToLeft(*right));
}

} // namespace

HebrewEntryResult HebrewReorderKey(const QString& before, const QString& after, int caret) {
    const int n = int(after.size());
    const int p = std::clamp(caret, 0, n);
    if (!TypedOneCharacter(before, after, p) || typedInOwnOrder(after, p - 1)) return {after, p};

    // The typed character stands left of the caret; the caret goes to its
    // left, so that the next one lands there.
    HebrewEntryResult result{after, p - 1};
    if (n >= 2 && p < n && IsHebrewMovingChar(after.at(p - 1))) {
        result.text[p - 1] = after.at(p);
        result.text[p] = after.at(p - 1);
    }
    return result;
}

QString HebrewReorderKey(const QString& text, int caret) {
    const HebrewEntryResult result = HebrewReorderKey(HebrewEnterText, text, caret);
    HebrewCaretPos = result.caret;
    HebrewEnterText = result.text;
    return result.text;
}
