#include "platform/altletters.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace platform {

namespace {

// Alt with a letter (or any other printable character) as a widget would
// take it for typed text.
bool isAltLetter(const QKeyEvent& key) {
    const Qt::KeyboardModifiers modifiers = key.modifiers();
    if (!(modifiers & Qt::AltModifier) ||
        (modifiers & (Qt::ControlModifier | Qt::MetaModifier | Qt::GroupSwitchModifier)))
        return false;
    const QString text = key.text();
    return !text.isEmpty() && text.at(0).isPrint();
}

class AltLetterTypesNothing : public QObject {
  public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        // A shortcut or mnemonic has taken the key before it comes here as a
        // press; what is left would only be typed or looked up.
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType() ||
            qobject_cast<QMenu*>(watched) || qobject_cast<QMenuBar*>(watched))
            return false;
        if (!isAltLetter(*static_cast<QKeyEvent*>(event))) return false;
        event->accept();
        return true;
    }
};

} // namespace

void installAltLetterTypesNothing() {
    static QPointer<QObject> installed;
    auto* app = QCoreApplication::instance();
    if (!app || (installed && installed->parent() == app)) return;
    installed = new AltLetterTypesNothing(app);
    app->installEventFilter(installed);
}

} // namespace platform
