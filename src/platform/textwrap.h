#pragma once
// Breaking a line of text into the lines it takes within a width, as the
// message boxes and the printouts lay their texts out.
#include <QFont>
#include <QString>
#include <QStringList>

namespace platform {

// The lines of `text` within `width` in `font`: broken at its blanks, and
// inside a word (a path) that is wider on its own. The blanks at a break stay
// at the end of the line before it. An empty text is one empty line; a width
// below one is taken as one.
QStringList wrapLine(const QString& text, const QFont& font, double width);

} // namespace platform
