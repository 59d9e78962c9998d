/*
 * Two modal dialogs for the lesson tree, each tied to a global pointer that its destructor clears
 * when it points at that dialog. Tumbe asks for a lesson code, made of a number, a letter and a
 * digit, plus a title. One of its prepare methods sets which fields are filled and enabled before
 * it is shown, and it ends with ResultOk, ResultRefused or ResultCancel. Tkopieren shows a copy of
 * the main lesson tree and ends with ResultLesson or ResultSection depending on the level of the
 * chosen item. chosenCode and chosenNumber then read that choice.
 */
#include "database/lessondialogs.h"

#include "database/lessons.h"
#include "database/lessontree.h"
#include "platform/eightbitfields.h"
#include "platform/messagebox.h"
#include "platform/modal.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTreeWidget>
#include <QVBoxLayout>

Tumbe* umbe = nullptr;
Tkopieren* kopieren = nullptr;

namespace {

// The letters "A".."Z" that every new code takes one of.
constexpr int CodeLetterCount = 26;

QLabel* boldLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

// --- Tumbe --------------------------------------------------------------------

Tumbe::Tumbe(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("umbe"));
    setWindowTitle(QStringLiteral("Neue Lektion"));

    // The field starts at "1", and the key filter restores that value after an invalid key.
    enummer = new QLineEdit(QStringLiteral("1"), this);
    enummer->setObjectName(QStringLiteral("enummer"));
    enummer->setMaxLength(LessonNumberLength);
    // Keys are checked one by one below; the validator keeps pasted text to
    // digits as well.
    enummer->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), enummer));
    // Key presses on the number field reach eventFilter before the field itself sees them.
    enummer->installEventFilter(this);

    buchsbox = new QComboBox(this);
    buchsbox->setObjectName(QStringLiteral("buchsbox"));
    // The letters A to Z take indexes 0 to 25, so any item after index 25 is an added extra
    // letter.
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        buchsbox->addItem(QString(QLatin1Char(letter)));
    zahlbox = new QComboBox(this);
    zahlbox->setObjectName(QStringLiteral("zahlbox"));
    for (char digit = '1'; digit <= '9'; ++digit)
        zahlbox->addItem(QString(QLatin1Char(digit)));

    auto* numberLabel = new QLabel(QStringLiteral("Lektion Nr."), this);
    auto* letterLabel = new QLabel(QStringLiteral("Stück"), this);
    auto* digitLabel = new QLabel(QStringLiteral("Absatz"), this);
    numberLabel->setBuddy(enummer);
    letterLabel->setBuddy(buchsbox);
    digitLabel->setBuddy(zahlbox);
    // The number field is as wide as four zeros plus 24 pixels, but never narrower than 60.
    const int fieldWidth = enummer->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 24;
    enummer->setFixedWidth(qMax(fieldWidth, 60));
    buchsbox->setMinimumWidth(60);
    zahlbox->setMinimumWidth(60);

    auto* code = new QGridLayout;
    code->setHorizontalSpacing(16);
    code->addWidget(numberLabel, 0, 0);
    code->addWidget(letterLabel, 0, 1);
    code->addWidget(digitLabel, 0, 2);
    code->addWidget(enummer, 1, 0);
    code->addWidget(buchsbox, 1, 1);
    code->addWidget(zahlbox, 1, 2);
    code->setColumnStretch(3, 1);

    auto* titleGroup = new QGroupBox(QStringLiteral("Thema/Name"), this);
    mthema = new QLineEdit(titleGroup);
    mthema->setObjectName(QStringLiteral("mthema"));
    mthema->setMaxLength(100);
    mthema->setMinimumWidth(mthema->fontMetrics().averageCharWidth() * 40);
    // Typed titles keep to what an older program reads from the list file;
    // letters a title brought from elsewhere (a file name) stay.
    const auto refused = [this](QString typed) {
        // Letters the title already had when the rename began are removed from the typed text
        // before checking, so only newly typed letters outside the settings characters are
        // refused.
        for (const QChar c : titleLettersFromElsewhere_)
            typed.remove(c);
        return platform::charactersNotInSettings(typed);
    };
    platform::keepToCharacters(mthema, {refused, platform::settingsCharactersMessage});
    auto* titleLayout = new QVBoxLayout(titleGroup);
    titleLayout->addWidget(mthema);

    BitBtn1 = new QPushButton(QStringLiteral("&OK"), this);
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("&Abbruch"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(code);
    layout->addWidget(titleGroup);
    layout->addStretch(1);
    layout->addLayout(buttons);
    // The size is fixed from the hint only after every widget and layout has been added.
    setFixedSize(sizeHint());

    connect(BitBtn1, &QPushButton::clicked, this, &Tumbe::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &Tumbe::BitBtn2Click);
}

// The global never points at a dialog that went with its parent window.
Tumbe::~Tumbe() {
    if (umbe == this) umbe = nullptr;
}

void Tumbe::BitBtn1Click() {
    // An empty number shows an error and still ends the dialog, with ResultRefused, so the caller
    // can tell it apart from a cancel.
    if (enummer->text().isEmpty()) {
        platform::showMessage(QStringLiteral("Es wurde keine Lektion Nr. eingegeben !"),
                              QStringLiteral("Fehler"), platform::Icon::Error);
        done(platform::ResultRefused);
        return;
    }
    done(platform::ResultOk);
}

void Tumbe::BitBtn2Click() {
    done(platform::ResultCancel);
}

// Returns true when the key is swallowed. Example: "a" shows the error, resets the field to "1"
// and is not inserted, while digits, Backspace and Enter pass through.
bool Tumbe::enummerKeyPress(QChar key) {
    const bool digit = key >= QLatin1Char('0') && key <= QLatin1Char('9');
    const bool editing =
        key == QLatin1Char('\b') || key == QLatin1Char('\r') || key == QLatin1Char('\n');
    // Control characters (Tab, the clipboard shortcuts) are no typed text.
    const bool control = key.unicode() < 0x20 || key.unicode() == 0x7f;
    if (digit || editing || control) return false;
    platform::showMessage(QStringLiteral("Ungültiges Zeichen"), QStringLiteral("Fehler"),
                          platform::Icon::Error);
    enummer->clear();
    enummer->insert(QStringLiteral("1"));
    return true;
}

bool Tumbe::eventFilter(QObject* watched, QEvent* event) {
    if (watched == enummer && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        // Keys that carry no text, such as arrows or Shift, pass through unchecked.
        if (!text.isEmpty() && enummerKeyPress(text.at(0))) return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Tumbe::prepareNewLesson() {
    resetFields();
    mthema->clear();
    // The number from the previous use is kept, unless it is empty, in which case it becomes "1".
    if (enummer->text().isEmpty()) enummer->setText(QStringLiteral("1"));
    enummer->setFocus();
    enummer->selectAll();
}

void Tumbe::prepareRenameNumber(const QString& number) {
    // The number goes through toInt, so "007" becomes "7" and a non-numeric text becomes "0".
    enummer->setText(QString::number(number.toInt()));
    // Only the number stays editable. Letter and digit are left blank and disabled together with
    // the title, without resetFields, so an extra letter from an earlier section rename stays in
    // the list until the next reset.
    buchsbox->setCurrentIndex(-1);
    zahlbox->setCurrentIndex(-1);
    mthema->clear();
    titleLettersFromElsewhere_.clear();
    buchsbox->setEnabled(false);
    zahlbox->setEnabled(false);
    mthema->setEnabled(false);
    enummer->setFocus();
    enummer->selectAll();
}

void Tumbe::prepareRenameSection(const QString& code, const QString& title) {
    resetFields();
    enummer->setText(QString::number(code.left(LessonNumberLength).toInt()));
    // A section that another tool listed with a small letter keeps it unless
    // the user picks a capital: that letter is offered for this rename only.
    const QString letter = code.mid(3, 1);
    if (!letter.isEmpty() && buchsbox->findText(letter) < 0) buchsbox->addItem(letter);
    buchsbox->setCurrentIndex(buchsbox->findText(letter));
    // A digit that is not in the list gives index -1, which leaves the box blank.
    zahlbox->setCurrentIndex(zahlbox->findText(code.mid(4, 1)));
    titleLettersFromElsewhere_ = platform::charactersNotInSettings(title);
    mthema->setText(title);
    enummer->setFocus();
    enummer->selectAll();
}

void Tumbe::resetFields() {
    titleLettersFromElsewhere_.clear();
    // Items beyond A to Z are removed from the end, undoing a letter added for an earlier section
    // rename.
    while (buchsbox->count() > CodeLetterCount)
        buchsbox->removeItem(buchsbox->count() - 1);
    buchsbox->setEnabled(true);
    zahlbox->setEnabled(true);
    mthema->setEnabled(true);
    buchsbox->setCurrentIndex(0);
    zahlbox->setCurrentIndex(0);
}

// --- Tkopieren ----------------------------------------------------------------

Tkopieren::Tkopieren(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("kopieren"));
    setWindowTitle(QStringLiteral("Lektion auswählen"));

    labellek = boldLabel(this);
    labellek->setObjectName(QStringLiteral("labellek"));
    labelab = boldLabel(this);
    labelab->setObjectName(QStringLiteral("labelab"));
    auto* source = new QHBoxLayout;
    source->addWidget(labellek);
    source->addSpacing(8);
    source->addWidget(labelab);
    source->addStretch(1);

    auto* prompt = new QLabel(QStringLiteral("Ziellektion auswählen :"), this);
    baumtree = new QTreeWidget(this);
    baumtree->setObjectName(QStringLiteral("baumtree"));
    ConfigureLessonTree(baumtree);
    baumtree->setMinimumSize(260, 300);
    prompt->setBuddy(baumtree);

    btnKopieren = new QPushButton(QStringLiteral("&OK"), this);
    btnKopieren->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("&Abbruch"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnKopieren);
    buttons->addWidget(Button2);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(source);
    layout->addWidget(prompt);
    layout->addWidget(baumtree, 1);
    layout->addLayout(buttons);

    connect(btnKopieren, &QPushButton::clicked, this, &Tkopieren::btnKopierenClick);
    connect(Button2, &QPushButton::clicked, this, &Tkopieren::Button2Click);
    // A double-click runs the same handler as OK.
    connect(baumtree, &QTreeWidget::itemDoubleClicked, this, &Tkopieren::btnKopierenClick);
}

Tkopieren::~Tkopieren() {
    if (kopieren == this) kopieren = nullptr;
}

void Tkopieren::fillFrom(const QTreeWidget* lekbaum, const QString& sourceLesson,
                         const QString& sourceSection) {
    baumtree->clear();
    QList<QTreeWidgetItem*> items;
    QList<bool> expanded;
    for (int t = 0; t < lekbaum->topLevelItemCount(); ++t) {
        // Each top-level item is cloned together with its children. The expanded state is recorded
        // separately, because it is applied only after the clones are in this tree.
        items << lekbaum->topLevelItem(t)->clone();
        expanded << lekbaum->topLevelItem(t)->isExpanded();
    }
    baumtree->addTopLevelItems(items);
    for (int t = 0; t < items.size(); ++t)
        items[t]->setExpanded(expanded[t]);
    // Nothing is selected at the start, so OK does nothing until the user picks a target.
    baumtree->clearSelection();
    baumtree->setCurrentItem(nullptr);
    labellek->setText(sourceLesson);
    labelab->setText(sourceSection);
}

void Tkopieren::btnKopierenClick() {
    const QList<QTreeWidgetItem*> selected = baumtree->selectedItems();
    if (selected.isEmpty()) return; // nothing chosen yet: the dialog stays open
    // A top-level item (level 0) is a lesson; any deeper item counts as a section.
    done(LessonNodeLevel(selected.first()) == 0 ? platform::ResultLesson : platform::ResultSection);
}

void Tkopieren::Button2Click() {
    done(platform::ResultRefused);
}

QString Tkopieren::chosenCode() const {
    const QList<QTreeWidgetItem*> selected = baumtree->selectedItems();
    // Returns an empty string when nothing is selected, as chosenNumber does.
    return selected.isEmpty() ? QString() : LessonCodeOfItem(selected.first());
}

QString Tkopieren::chosenNumber() const {
    const QList<QTreeWidgetItem*> selected = baumtree->selectedItems();
    return selected.isEmpty() ? QString() : LessonNumberOfItem(selected.first());
}
