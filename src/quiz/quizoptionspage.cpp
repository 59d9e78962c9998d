// Loading, storing and the handlers of the quiz settings page.
#include "quiz/quizoptionspage.h"

#include "database/currentdatabase.h"
#include "platform/codec.h"
#include "platform/eightbitfields.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTableWidget>

namespace {

// Ties a check box member of the page to the bool it shows in the record, so loading and storing
// walk one table instead of naming each box twice.
struct CheckBoxField {
    QCheckBox* QuizOptionsPage::*control;
    bool TQuizOptionsRec::*field;
};

// Every box listed here is loaded by loadControls and stored by storeControls. connectControls
// connects every check box child to controlChanged, so a box left out would still trigger a store,
// but its state would never reach the record.
constexpr CheckBoxField CheckBoxFields[] = {
    {&QuizOptionsPage::CheckBox1, &TQuizOptionsRec::CheckBox1},
    {&QuizOptionsPage::CheckBox3, &TQuizOptionsRec::CheckBox3},
    {&QuizOptionsPage::CheckBox4, &TQuizOptionsRec::CheckBox4},
    {&QuizOptionsPage::CheckBox5, &TQuizOptionsRec::CheckBox5},
    {&QuizOptionsPage::CheckBox10, &TQuizOptionsRec::CheckBox10},
    {&QuizOptionsPage::CheckBox2, &TQuizOptionsRec::CheckBox2},
    {&QuizOptionsPage::ak1, &TQuizOptionsRec::ak1},
    {&QuizOptionsPage::ak2, &TQuizOptionsRec::ak2},
    {&QuizOptionsPage::ak3, &TQuizOptionsRec::ak3},
    {&QuizOptionsPage::ak4, &TQuizOptionsRec::ak4},
    {&QuizOptionsPage::cbfa, &TQuizOptionsRec::cbfa},
    {&QuizOptionsPage::cbkw, &TQuizOptionsRec::cbkw},
    {&QuizOptionsPage::cbuk, &TQuizOptionsRec::cbuk},
    {&QuizOptionsPage::cbss, &TQuizOptionsRec::cbss},
    {&QuizOptionsPage::cbrf, &TQuizOptionsRec::cbrf},
    {&QuizOptionsPage::cbklamm, &TQuizOptionsRec::cbklamm},
    {&QuizOptionsPage::cbaue, &TQuizOptionsRec::cbaue},
    {&QuizOptionsPage::cbast, &TQuizOptionsRec::cbast},
    {&QuizOptionsPage::cbage, &TQuizOptionsRec::cbage},
    {&QuizOptionsPage::cbendung, &TQuizOptionsRec::cbendung},
    {&QuizOptionsPage::cbpraep, &TQuizOptionsRec::cbpraep},
    {&QuizOptionsPage::cbautosch, &TQuizOptionsRec::cbautosch},
    {&QuizOptionsPage::cbstamm, &TQuizOptionsRec::cbstamm},
    {&QuizOptionsPage::cbgw, &TQuizOptionsRec::cbgw},
    {&QuizOptionsPage::cbschnell, &TQuizOptionsRec::cbschnell},
    {&QuizOptionsPage::cbms, &TQuizOptionsRec::cbms},
    {&QuizOptionsPage::CheckBox6, &TQuizOptionsRec::CheckBox6},
    {&QuizOptionsPage::cbnach, &TQuizOptionsRec::cbnach},
    {&QuizOptionsPage::cbxmal, &TQuizOptionsRec::cbxmal},
    {&QuizOptionsPage::cbsyn, &TQuizOptionsRec::cbsyn},
    {&QuizOptionsPage::cbbemerkung, &TQuizOptionsRec::cbbemerkung},
    {&QuizOptionsPage::aktign, &TQuizOptionsRec::aktign},
    {&QuizOptionsPage::labf, &TQuizOptionsRec::labf},
    {&QuizOptionsPage::geabf, &TQuizOptionsRec::geabf},
    {&QuizOptionsPage::seabf, &TQuizOptionsRec::seabf},
    {&QuizOptionsPage::lanz, &TQuizOptionsRec::lanz},
    {&QuizOptionsPage::ganz, &TQuizOptionsRec::ganz},
    {&QuizOptionsPage::sanz, &TQuizOptionsRec::sanz},
};

struct RadioField {
    QRadioButton* QuizOptionsPage::*control;
    bool TQuizOptionsRec::*field;
};

// Each radio button of a group is kept as its own bool in the record; loadControls settles which
// one is shown.
constexpr RadioField OrderFields[] = {
    {&QuizOptionsPage::rborder, &TQuizOptionsRec::rborder},
    {&QuizOptionsPage::rbrandom, &TQuizOptionsRec::rbrandom},
};

constexpr RadioField ModeFields[] = {
    {&QuizOptionsPage::rbabnorm, &TQuizOptionsRec::rbabnorm},
    {&QuizOptionsPage::rbabmult, &TQuizOptionsRec::rbabmult},
    {&QuizOptionsPage::rbabvor, &TQuizOptionsRec::rbabvor},
};

// The lines of a memo: a final line break opens no further line, an empty
// memo has none.
QStringList memoLines(const QString& text) {
    // Example: "der\ndie\n" gives two lines, while "der\n\n" gives "der" and an empty line, since
    // only one final empty piece is dropped.
    if (text.isEmpty()) return {};
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// A cell that was never given an item reads as empty.
QString cellText(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

// A path set elsewhere wins; without one, QuizOptionsFileFor is asked with an empty name and
// false.
QString optionsPath() {
    return QuizOptionsPath.isEmpty() ? QuizOptionsFileFor(QString(), false) : QuizOptionsPath;
}

} // namespace

void QuizOptionsPage::connectControls() {
    // The record holds its texts in Windows-1252: the fields take nothing else,
    // so that the options in force are the ones stored.
    platform::keepToCharacters(ComboBox1);
    platform::keepToCharacters(esyn);
    for (QPlainTextEdit* edit : {Memo4, Memo3, ukb})
        platform::keepToCharacters(edit);
    platform::keepToCharacters(lkw);
    // Every check box and radio button stores the page on each toggle; controlChanged skips the
    // store while loadControls runs.
    for (QCheckBox* box : findChildren<QCheckBox*>())
        connect(box, &QCheckBox::toggled, this, &QuizOptionsPage::controlChanged);
    for (QRadioButton* button : findChildren<QRadioButton*>())
        connect(button, &QRadioButton::toggled, this, &QuizOptionsPage::controlChanged);
    // The mode buttons also switch which controls are enabled. This connection is not guarded by
    // loading_, so it follows the buttons during loading too.
    for (QRadioButton* button : {rbabnorm, rbabmult, rbabvor})
        connect(button, &QRadioButton::toggled, this, &QuizOptionsPage::rbabmultClick);
    // textEdited fires only for typing, not for setText, so neither loadControls nor the rewrites
    // of the exit checks store through this path.
    for (QLineEdit* field : {ems, edurch, exmal, esyn})
        connect(field, &QLineEdit::textEdited, this, &QuizOptionsPage::controlChanged);
    connect(ems, &QLineEdit::editingFinished, this, &QuizOptionsPage::emsExit);
    connect(edurch, &QLineEdit::editingFinished, this, &QuizOptionsPage::edurchExit);
    connect(exmal, &QLineEdit::editingFinished, this, &QuizOptionsPage::exmalChange);
    connect(esyn, &QLineEdit::editingFinished, this, &QuizOptionsPage::esynExit);
    // editTextChanged and valueChanged also fire on changes made in code; loading_ keeps those
    // from storing a half-filled page.
    connect(ComboBox1, &QComboBox::editTextChanged, this, &QuizOptionsPage::controlChanged);
    connect(ComboBox1->lineEdit(), &QLineEdit::editingFinished, this,
            &QuizOptionsPage::ComboBox1Exit);
    for (QSlider* slider : {ak12, tb1})
        connect(slider, &QSlider::valueChanged, this, &QuizOptionsPage::controlChanged);
    for (QPlainTextEdit* edit : {Memo4, Memo3, ukb})
        connect(edit, &QPlainTextEdit::textChanged, this, &QuizOptionsPage::controlChanged);
    connect(lkw, &QTableWidget::itemChanged, this, &QuizOptionsPage::controlChanged);
}

// Each change rewrites the whole record from the controls at once, so the record follows the page
// while the user works.
void QuizOptionsPage::controlChanged() {
    if (!loading_) storeControls();
}

void QuizOptionsPage::loadControls() {
    // Set first and cleared last, because each setter below would otherwise fire controlChanged
    // and store a page whose later controls still hold old values.
    loading_ = true;
    const TQuizOptionsRec& record = *options_;
    for (const CheckBoxField& entry : CheckBoxFields)
        (this->*entry.control)->setChecked(record.*entry.field);
    // Of several buttons of one group stored as ticked the last one counts; a
    // group stored with none ticked shows none.
    auto setGroup = [this, &record](QButtonGroup* group, const auto& fields) {
        QRadioButton* ticked = nullptr;
        for (const RadioField& entry : fields)
            if (record.*entry.field) ticked = this->*entry.control;
        // An exclusive group refuses to untick its ticked button. Exclusivity is therefore off
        // while the stored state is set, for example a group with none ticked.
        group->setExclusive(false);
        for (const RadioField& entry : fields)
            (this->*entry.control)->setChecked(this->*entry.control == ticked);
        group->setExclusive(true);
    };
    setGroup(OrderGroup, OrderFields);
    setGroup(ModeGroup, ModeFields);

    ems->setText(QString::number(record.ems));
    edurch->setText(QString::number(record.edurch));
    exmal->setText(QString::number(record.exmal));
    esyn->setText(QString(record.synonymSeparator()));
    ak12->setValue(record.ak12);
    tb1->setValue(record.tb1);
    ComboBox1->setEditText(record.ComboBox1);
    Memo4->setPlainText(platform::codec::memoToWidget(record.Memo4));
    Memo3->setPlainText(record.ArticleList.join(QLatin1Char('\n')));
    ukb->setPlainText(record.NeverCorrectedWords.join(QLatin1Char('\n')));
    // One row per stored pair; the table takes ownership of each new item.
    for (int row = 0; row < TQuizOptionsRec::PairCount; ++row) {
        const CompatibleWordPair& pair = record.CompatibleWordPairs[row];
        lkw->setItem(row, 0, new QTableWidgetItem(pair.left));
        lkw->setItem(row, 1, new QTableWidgetItem(pair.right));
    }
    // A mode button whose state did not change raises no toggled signal, so the enabled controls
    // are brought in line explicitly.
    rbabmultClick();
    loading_ = false;
}

void QuizOptionsPage::storeControls() {
    // Works on a copy and assigns it whole after normalize(), so options_ never holds a half-built
    // record.
    TQuizOptionsRec record = *options_;
    for (const CheckBoxField& entry : CheckBoxFields)
        record.*entry.field = (this->*entry.control)->isChecked();
    for (const RadioField& entry : OrderFields)
        record.*entry.field = (this->*entry.control)->isChecked();
    for (const RadioField& entry : ModeFields)
        record.*entry.field = (this->*entry.control)->isChecked();

    // A field being typed in may hold no number yet: the value in force stays.
    record.ems = fieldNumber(ems->text(), record.ems);
    record.edurch = fieldNumber(edurch->text(), record.edurch);
    record.exmal = fieldNumber(exmal->text(), record.exmal);
    record.esyn = separatorCode(esyn->text());
    record.ak12 = ak12->value();
    record.tb1 = tb1->value();
    record.ComboBox1 = ComboBox1->currentText();
    record.Memo4 = platform::codec::memoFromWidget(Memo4->toPlainText());
    record.ArticleList = memoLines(Memo3->toPlainText());
    record.NeverCorrectedWords = memoLines(ukb->toPlainText());
    for (int row = 0; row < TQuizOptionsRec::PairCount; ++row)
        record.CompatibleWordPairs[row] = {cellText(lkw, row, 0), cellText(lkw, row, 1)};
    record.normalize();
    *options_ = record;
}

void QuizOptionsPage::FormCreate() {
    // The record comes from the file first, then the controls are filled from it.
    options_->load(optionsPath());
    loadControls();
}

bool QuizOptionsPage::schlie() {
    // The field checks run first, so a number or separator they reset is what gets stored and
    // saved. Their result does not stop the save, and only the save's result is returned.
    checkFields();
    storeControls();
    return options_->save(optionsPath());
}

void QuizOptionsPage::rbabmultClick() {
    // ems, edurch, their labels and cbnach are enabled only in the rbabvor mode, and cbms only in
    // the rbabmult mode.
    const bool timed = rbabvor->isChecked();
    for (QWidget* control :
         std::initializer_list<QWidget*>{ems, Label6, Label7, label21, edurch, cbnach})
        control->setEnabled(timed);
    cbms->setEnabled(rbabmult->isChecked());
}

namespace {

// Runs one exit check on a line edit; the edit shows the text it leaves.
template <typename Check> bool checkEdit(QLineEdit* field, bool& busy, Check check) {
    if (busy) // the check's own message box took the focus
        return true;
    // busy stays set while the check runs, so an editingFinished raised by the check's own dialog
    // returns true at once instead of checking again.
    busy = true;
    // The check gets a copy that it may rewrite, and only a changed text is put back. setText
    // raises no textEdited, so this does not store by itself.
    QString text = field->text();
    const bool kept = check(text);
    if (text != field->text()) field->setText(text);
    busy = false;
    return kept;
}

} // namespace

void QuizOptionsPage::emsExit() {
    // The exit check may put the default number back; storing afterwards makes that the value in
    // force.
    checkEdit(ems, checking_, [](QString& text) {
        return checkNumberField(text, QString::number(TQuizOptionsRec::DefaultDisplayTime));
    });
    storeControls();
}

void QuizOptionsPage::edurchExit() {
    checkEdit(edurch, checking_, [](QString& text) {
        return checkNumberField(text, QString::number(TQuizOptionsRec::DefaultPasses));
    });
    storeControls();
}

void QuizOptionsPage::exmalChange() {
    checkEdit(exmal, checking_, [](QString& text) {
        return checkNumberField(text, QString::number(TQuizOptionsRec::DefaultDifficultAfter));
    });
    storeControls();
}

void QuizOptionsPage::esynExit() {
    checkEdit(esyn, checking_, [](QString& text) {
        checkSeparatorField(text);
        // Leaving the separator field is never refused; only checkFields counts an empty separator
        // as not kept.
        return true;
    });
    storeControls();
}

void QuizOptionsPage::ComboBox1Exit() {
    checkEdit(ComboBox1->lineEdit(), checking_,
              [](QString& text) { return checkAttemptsField(text); });
    storeControls();
}

bool QuizOptionsPage::checkFields() {
    // Uses &= rather than && so that each field is checked and corrected even after an earlier one
    // fails.
    bool kept = true;
    auto number = [this](QLineEdit* field, int defaultValue) {
        return checkEdit(field, checking_, [defaultValue](QString& text) {
            return checkNumberField(text, QString::number(defaultValue));
        });
    };
    kept &= number(ems, TQuizOptionsRec::DefaultDisplayTime);
    kept &= number(edurch, TQuizOptionsRec::DefaultPasses);
    kept &= number(exmal, TQuizOptionsRec::DefaultDifficultAfter);
    kept &= checkEdit(esyn, checking_, [](QString& text) {
        // The field counts as kept only if it held text before its check, whatever the check puts
        // in.
        const bool wasSet = !text.isEmpty();
        checkSeparatorField(text);
        return wasSet;
    });
    kept &= checkEdit(ComboBox1->lineEdit(), checking_,
                      [](QString& text) { return checkAttemptsField(text); });
    storeControls();
    return kept;
}
