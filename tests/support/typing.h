#pragma once
// Typing text into a widget one character at a time, as a keyboard with any
// layout does: each character a key press and release that carries it.
#include "platform/messagebox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>
#include <QTest>
#include <QWidget>

inline void typeText(QWidget* widget, const QString& text) {
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Types `text` into each field as the user does (into the current cell of a
// view) and counts the fields that refused it: what they hold stayed as it
// was, and one note "Hinweis" named the text.
inline int fieldsRefusing(const QList<QWidget*>& fields, const QString& text) {
    int refusing = 0;
    for (QWidget* field : fields) {
        auto* box = qobject_cast<QComboBox*>(field);
        auto* view = qobject_cast<QAbstractItemView*>(field);
        auto held = [&]() -> QString {
            if (auto* line = qobject_cast<QLineEdit*>(field)) return line->text();
            if (auto* memo = qobject_cast<QPlainTextEdit*>(field)) return memo->toPlainText();
            if (box) return box->currentText();
            return view ? view->currentIndex().data().toString() : QString();
        };
        const QString before = held();
        QStringList notes;
        const auto previous =
            platform::setMessageBoxHandler([&notes](const platform::MessageBoxRequest& r) {
                if (r.caption == QStringLiteral("Hinweis")) notes << r.text;
                return platform::Answer::Ok;
            });
        typeText(box ? box->lineEdit() : field, text);
        QCoreApplication::processEvents();
        if (view) {
            // The cell takes what its editor holds.
            if (auto* editor = view->viewport()->findChild<QLineEdit*>())
                QTest::keyClick(editor, Qt::Key_Return);
            QCoreApplication::processEvents();
        }
        platform::setMessageBoxHandler(previous);
        if (held() == before && notes.size() == 1 && notes[0].contains(text)) ++refusing;
    }
    return refusing;
}
