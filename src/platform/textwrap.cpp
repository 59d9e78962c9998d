/*
 * Lays out one line of text with QTextLayout in the given font and width, and returns each
 * laid-out line's slice of the text.
 */
#include "platform/textwrap.h"

#include <QTextLayout>
#include <algorithm>

namespace platform {

QStringList wrapLine(const QString& text, const QFont& font, double width) {
    if (text.isEmpty()) return {QString()};
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // A width below one is raised to one, so that wrapping anywhere still breaks a word wider
        // than the line.
        line.setLineWidth(std::max(1.0, width));
        lines << text.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    if (lines.isEmpty()) lines << QString();
    return lines;
}

} // namespace platform
