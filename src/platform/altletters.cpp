#include "platform/altletters.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace platform {

namespace {

class AltLetterTypesNothing : public QObject {
  public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        // A shortcut or mnemonic has taken the key before it comes here as a
        // press; what is left would only be typed. Fields that take typed
        // text are the widgets that take input methods: line edits, memos,
        // editable combo boxes, spin boxes, a view's cell editor.
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !widget->testAttribute(Qt::WA_InputMethodEnabled)) return false;
        if (!isAltLetter(*static_cast<QKeyEvent*>(event))) return false;
        event->accept();
        return true;
    }
};

} // namespace

bool isAltLetter(const QKeyEvent& key) {
    const Qt::KeyboardModifiers modifiers = key.modifiers();
    if (!(modifiers & Qt::AltModifier) ||
        (modifiers & (Qt::ControlModifier | Qt::MetaModifier | Qt::GroupSwitchModifier)))
        return false;
    const QString text = key.text();
    return !text.isEmpty() && text.at(0).isPrint();
}

void installAltLetterTypesNothing() {
    static QPointer<QObject> installed;
    auto* app = QCoreApplication::instance();
    if (!app || (installed && installed->parent() == app)) return;
    installed = new AltLetterTypesNothing(app);
    app->installEventFilter(installed);
}

} // namespace platform
