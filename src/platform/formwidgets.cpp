/*
 * Builds the named controls of the option forms. Each builder creates its widget under the given
 * parent and names it through named(). optionGrid and addRow then lay the controls out, each row
 * below the grid's last, with the control in the stretching column 0 and any help button
 * right-aligned in column 1.
 */
#include "platform/formwidgets.h"

#include "platform/messagebox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

namespace platform {

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption) {
    return named(new QCheckBox(caption, parent), name);
}

QRadioButton* radio(QWidget* parent, const char* name, const QString& caption) {
    return named(new QRadioButton(caption, parent), name);
}

QGroupBox* group(QWidget* parent, const char* name, const QString& title) {
    return named(new QGroupBox(title, parent), name);
}

QLineEdit* numberField(QWidget* parent, const char* name, int maxLength, int width) {
    auto* field = named(new QLineEdit(parent), name);
    field->setMaxLength(maxLength);
    field->setFixedWidth(width);
    return field;
}

QToolButton* helpButton(QWidget* parent, const char* name, const QString& text) {
    auto* button = named(new QToolButton(parent), name);
    button->setText(QStringLiteral("?"));
    button->setToolTip(QStringLiteral("Hilfe zu dieser Einstellung"));
    button->setFixedSize(20, 20);
    // Without focus the button is skipped by Tab, and clicking it leaves focus on the option's own
    // control.
    button->setFocusPolicy(Qt::NoFocus);
    // The lambda keeps its own copy of the text, and tying the connection to the parent ends it
    // when the parent is destroyed.
    QObject::connect(button, &QToolButton::clicked, parent, [text] {
        showMessage(text, QStringLiteral("Information"), Icon::Information);
    });
    return button;
}

QGridLayout* optionGrid(QGroupBox* box, int verticalSpacing) {
    auto* grid = new QGridLayout(box);
    grid->setColumnStretch(0, 1);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(verticalSpacing);
    return grid;
}

void addRow(QGridLayout* grid, QWidget* control, QToolButton* help) {
    // Taking rowCount() as the new row appends below whatever the grid already holds.
    const int row = grid->rowCount();
    grid->addWidget(control, row, 0);
    if (help) grid->addWidget(help, row, 1, Qt::AlignRight | Qt::AlignVCenter);
}

void addRow(QGridLayout* grid, QLayout* controls, QToolButton* help) {
    const int row = grid->rowCount();
    grid->addLayout(controls, row, 0);
    if (help) grid->addWidget(help, row, 1, Qt::AlignRight | Qt::AlignVCenter);
}

} // namespace platform
