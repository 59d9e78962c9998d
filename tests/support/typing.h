#pragma once
// Typing text into a widget one character at a time, as a keyboard with any
// layout does: each character a key press and release that carries it.
#include <QString>
#include <QTest>
#include <QWidget>

inline void typeText(QWidget* widget, const QString& text) {
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}
