#include "platform/messagebox.h"

#include "platform/ownerwindow.h"
#include "platform/textwrap.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

namespace platform {
namespace {

MessageBoxHandler& handler() {
    static MessageBoxHandler h;
    return h;
}

QMessageBox::Icon qtIcon(Icon icon) {
    switch (icon) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Error: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

// Message texts break their lines with CR LF, LF CR or a lone CR; the box
// shows each of them as one line break.
QString displayedText(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// The line as a box shows it within `width`: broken at its blanks, and inside
// a word (a path) that is wider on its own.
QStringList wrappedLine(const QString& line, const QFont& font, int width) {
    QStringList lines = wrapLine(line, font, width);
    for (QString& part : lines)
        while (part.endsWith(QLatin1Char(' ')))
            part.chop(1);
    return lines;
}

// The widest a box may be on a screen: four fifths of it, and no wider than
// QMessageBox lays itself out, which cuts off whatever is wider still (beyond
// 1024 pixels it takes the screen less 480, at most 1000).
int widestBox(int screenWidth) {
    const int laidOut = screenWidth <= 1024 ? screenWidth : std::min(screenWidth - 480, 1000);
    return std::min(screenWidth * 4 / 5, laidOut);
}

} // namespace

BoxText boxText(const QString& text, const QFont& font, int maxLineWidth) {
    const QString shown = displayedText(text);
    const QFontMetrics metrics(font);
    auto fits = [&](const QString& line) {
        return metrics.horizontalAdvance(line) <= maxLineWidth;
    };
    const QStringList lines = shown.split(QLatin1Char('\n'));
    // The box wraps one line itself, as long as no word of it is too wide.
    if (lines.size() == 1 && std::ranges::all_of(shown.split(QLatin1Char(' ')), fits))
        return {shown, Qt::PlainText};
    // It would break lines longer than its own preferred width again and leave
    // single words alone on a line: the text's own breaks are kept instead,
    // and only a line too wide for the screen is broken.
    QStringList shownLines;
    for (const QString& line : lines)
        shownLines << (fits(line) ? QStringList{line} : wrappedLine(line, font, maxLineWidth));
    return {QStringLiteral("<p style=\"white-space:pre\">") +
                shownLines.join(QLatin1Char('\n')).toHtmlEscaped() + QStringLiteral("</p>"),
            Qt::RichText};
}

std::unique_ptr<QMessageBox> createMessageBox(const MessageBoxRequest& request) {
    QWidget* parent = request.owner;
    auto box = std::make_unique<QMessageBox>(
        qtIcon(request.icon),
        request.caption.isEmpty() ? QApplication::applicationName() : request.caption, QString(),
        QMessageBox::NoButton, parent);
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->availableGeometry().width() : 1024;
    // What the box takes beside its text: icon, gaps and margins.
    box->ensurePolished();
    box->layout()->activate();
    const int besideText = box->layout()->minimumSize().width();
    const BoxText shown = boxText(request.text, box->font(), widestBox(screenWidth) - besideText);
    box->setTextFormat(shown.format);
    box->setText(shown.text);
    return box;
}

namespace {

Answer showRealBox(const MessageBoxRequest& request) {
    const std::unique_ptr<QMessageBox> owned = createMessageBox(request);
    QMessageBox& box = *owned;
    auto add = [&box](const QString& text, QMessageBox::ButtonRole role) {
        return box.addButton(text, role);
    };
    QPushButton* ok = nullptr;
    QPushButton* yes = nullptr;
    QPushButton* no = nullptr;
    switch (request.buttons) {
    case Buttons::Ok:
        ok = add(QStringLiteral("OK"), QMessageBox::AcceptRole);
        break;
    case Buttons::OkCancel:
        ok = add(QStringLiteral("OK"), QMessageBox::AcceptRole);
        add(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
        break;
    case Buttons::YesNoCancel:
        yes = add(QStringLiteral("Ja"), QMessageBox::YesRole);
        no = add(QStringLiteral("Nein"), QMessageBox::NoRole);
        add(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
        break;
    case Buttons::YesNo:
        yes = add(QStringLiteral("Ja"), QMessageBox::YesRole);
        no = add(QStringLiteral("Nein"), QMessageBox::NoRole);
        break;
    }
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    if (clicked && clicked == yes) return Answer::Yes;
    if (clicked && clicked == no) return Answer::No;
    if (clicked && clicked == ok) return Answer::Ok;
    if (request.buttons == Buttons::YesNo) return Answer::No;
    return request.buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
}

} // namespace

Answer showMessage(const QString& text, const QString& caption, Icon icon, Buttons buttons) {
    const MessageBoxRequest request{text, caption, icon, buttons, ownerWindow()};
    if (handler()) return handler()(request);
    return showRealBox(request);
}

MessageBoxHandler setMessageBoxHandler(MessageBoxHandler h) {
    MessageBoxHandler old = std::move(handler());
    handler() = std::move(h);
    return old;
}

} // namespace platform
