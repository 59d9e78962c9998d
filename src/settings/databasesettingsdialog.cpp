/*
 * Edits the settings of the open database: its name and language, font, size and boldness for four
 * kinds of text, and the foreign-language character set. The constructor builds the widgets, wires
 * them and fills the font and size lists, in that order. execute() loads the current values from
 * the global database state, runs the dialog modally and then calls FormClose, whatever button
 * closed it. FormClose renames the database files after the typed name and language and brings the
 * main window up to date. The OK button collects fonts and charset into a copy of DatabaseOptions
 * and hands it to the main window, or stores it directly when there is none.
 */
#include "settings/databasesettingsdialog.h"

#include "database/charsets.h"
#include "database/currentdatabase.h"
#include "database/databaseoptions.h"
#include "database/recentdatabases.h"
#include "database/vocabularytable.h"
#include "engine/query.h"
#include "mainwindow/mainwindow.h"
#include "platform/eightbitfields.h"
#include "platform/formwidgets.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "settings/databasesettings.h"
#include "settings/specialoptionswindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

Tdbeform* dbeform = nullptr;

namespace {

// These are the sizes offered in the four size boxes; any other size from 1 to 999 can still be
// typed.
const int FontSizes[] = {6,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                         17, 18, 20, 22, 24, 26, 28, 30, 34, 40};

const QString CharsetHelp = QStringLiteral(
    "Falls Ihre Sprache bestimmte Sonderzeichen benötigt, können Sie hier den entsprechenden "
    "Zeichensatz einstellen. Bitte wählen Sie dann bekannte Schriftarten wie Arial oder Times New "
    "Roman, denn nur solche unterstützen mehrere Zeichensätze.");
const QString CharsetInTranslationHelp = QStringLiteral(
    "Das Kästchen ankreuzen, damit der eingestellte Fremdwort-Zeichensatz auch in Feldern der "
    "Muttersprache verwendet werden soll. Damit lassen sich Wörter der Fremdsprache in "
    "Übersetzungsfelder schreiben.");

using platform::named;

// Makes an editable font box that never adds typed names to its list. Its text starts as "Times
// New Roman" until FormShow sets the stored font.
QComboBox* fontBox(QWidget* parent, const char* name) {
    auto* box = named(new QComboBox(parent), name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMinimumContentsLength(18);
    box->setEditText(QStringLiteral("Times New Roman"));
    return box;
}

// Makes an editable size box that accepts whole numbers from 1 to 999. It starts with the given
// text until the stored size is shown.
QComboBox* sizeBox(QWidget* parent, const char* name, const char* designText) {
    auto* box = named(new QComboBox(parent), name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setValidator(new QIntValidator(1, 999, box));
    box->setMinimumContentsLength(3);
    box->setEditText(QString::fromLatin1(designText));
    return box;
}

// Makes a small "?" button that takes no focus, so clicking it leaves the keyboard focus where it
// was.
QToolButton* helpButton(QWidget* parent, const char* name) {
    auto* button = named(new QToolButton(parent), name);
    button->setText(QStringLiteral("?"));
    button->setToolTip(QStringLiteral("Hilfe zu dieser Einstellung"));
    button->setFixedSize(20, 20);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void showHelp(const QString& text) {
    platform::showMessage(text, QStringLiteral("Information"), platform::Icon::Information);
}

// A size typed into a box; what is no positive number keeps the old size.
int sizeOf(const QComboBox* box, int old) {
    // Example: " 14 " gives 14, while "", "abc" or "0" keep the old size.
    bool ok = false;
    const int size = box->currentText().trimmed().toInt(&ok);
    return ok && size > 0 ? size : old;
}

// A blank font name keeps the old font.
QString fontOf(const QComboBox* box, const QString& old) {
    const QString name = box->currentText().trimmed();
    return name.isEmpty() ? old : name;
}

} // namespace

// The order matters: FormCreate fills the boxes that buildLayout creates and keeps their starting
// texts.
Tdbeform::Tdbeform(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dbeform"));
    buildLayout();
    connectControls();
    FormCreate();
}

void Tdbeform::buildLayout() {
    setWindowTitle(QStringLiteral("Datenbank Einstellungen"));

    // The database group holds the name and language fields plus the button for the language's
    // special-form labels.
    GroupDatenbank = named(new QGroupBox(QStringLiteral("Datenbank"), this), "GroupDatenbank");
    Label1 = named(new QLabel(QStringLiteral("Name der Datenbank:"), GroupDatenbank), "Label1");
    Edit1 = named(new QLineEdit(GroupDatenbank), "Edit1");
    Label1->setBuddy(Edit1);
    Label2 = named(new QLabel(QStringLiteral("Sprache der Datenbank:"), GroupDatenbank), "Label2");
    Edit2 = named(new QLineEdit(QStringLiteral("Sonstige"), GroupDatenbank), "Edit2");
    Label2->setBuddy(Edit2);
    Label3 =
        named(new QLabel(QStringLiteral("Sonderformenbeschriftungen der Sprache:"), GroupDatenbank),
              "Label3");
    Button1 = named(new QPushButton(QStringLiteral("&Bearbeiten"), GroupDatenbank), "Button1");
    auto* names = new QGridLayout(GroupDatenbank);
    names->addWidget(Label1, 0, 0);
    names->addWidget(Edit1, 0, 1, 1, 2);
    names->addWidget(Label2, 1, 0);
    names->addWidget(Edit2, 1, 1, 1, 2);
    names->addWidget(Label3, 2, 0);
    names->addWidget(Button1, 2, 1, Qt::AlignLeft);
    names->setColumnStretch(2, 1);

    GroupSchrift = named(new QGroupBox(QStringLiteral("Schriftarten"), this), "GroupSchrift");
    LabelFw = named(new QLabel(QStringLiteral("Fremdwort:"), GroupSchrift), "LabelFw");
    cbFw = fontBox(GroupSchrift, "cbFw");
    sgFw = sizeBox(GroupSchrift, "sgFw", "18");
    FettFw = named(new QCheckBox(QStringLiteral("Fett"), GroupSchrift), "FettFw");
    LabelUe = named(new QLabel(QStringLiteral("Übersetzung:"), GroupSchrift), "LabelUe");
    cbUe = fontBox(GroupSchrift, "cbUe");
    sgUe = sizeBox(GroupSchrift, "sgUe", "16");
    fettu = named(new QCheckBox(QStringLiteral("Fett"), GroupSchrift), "fettu");
    LabelTFw =
        named(new QLabel(QStringLiteral("Fremdwort (Tabelle) und Sonderformen:"), GroupSchrift),
              "LabelTFw");
    cbTFw = fontBox(GroupSchrift, "cbTFw");
    sgTfw = sizeBox(GroupSchrift, "sgTfw", "11");
    FettTFw = named(new QCheckBox(QStringLiteral("Fett"), GroupSchrift), "FettTFw");
    LabelTUe = named(new QLabel(QStringLiteral("Übersetzung (Tabelle) und Genus:"), GroupSchrift),
                     "LabelTUe");
    cbTUe = fontBox(GroupSchrift, "cbTUe");
    sgTUe = sizeBox(GroupSchrift, "sgTUe", "11");
    fetttu = named(new QCheckBox(QStringLiteral("Fett"), GroupSchrift), "fetttu");
    auto* fonts = new QGridLayout(GroupSchrift);
    fonts->addWidget(new QLabel(QStringLiteral("Schriftart"), GroupSchrift), 0, 1);
    fonts->addWidget(new QLabel(QStringLiteral("Größe"), GroupSchrift), 0, 2);
    // Each of the four text kinds gets one grid row of label, font box, size box and bold box,
    // below a heading row.
    const struct {
        QLabel* label;
        QComboBox* font;
        QComboBox* size;
        QCheckBox* bold;
    } rows[] = {{LabelFw, cbFw, sgFw, FettFw},
                {LabelUe, cbUe, sgUe, fettu},
                {LabelTFw, cbTFw, sgTfw, FettTFw},
                {LabelTUe, cbTUe, sgTUe, fetttu}};
    int row = 1;
    for (const auto& r : rows) {
        r.label->setBuddy(r.font);
        fonts->addWidget(r.label, row, 0);
        fonts->addWidget(r.font, row, 1);
        fonts->addWidget(r.size, row, 2);
        fonts->addWidget(r.bold, row, 3);
        ++row;
    }
    fonts->setColumnStretch(1, 1);

    GroupZeichensatz =
        named(new QGroupBox(QStringLiteral("Zeichensatz"), this), "GroupZeichensatz");
    LabelCharset = named(new QLabel(QStringLiteral("Zeichensatz (Fremdspr.)"), GroupZeichensatz),
                         "LabelCharset");
    echarset = named(new QComboBox(GroupZeichensatz), "echarset");
    echarset->addItems(CharsetNames());
    LabelCharset->setBuddy(echarset);
    // Hidden companion of echarset whose items are charset numbers. It is kept one index ahead of
    // echarset: item position versus position - 1.
    wcharset = named(new QComboBox(GroupZeichensatz), "wcharset");
    wcharset->addItems(CharsetNumberItems());
    wcharset->setVisible(false);
    SpeedButton8 = helpButton(GroupZeichensatz, "SpeedButton8");
    cbCharset = named(new QCheckBox(QStringLiteral("Zeichensatz auch in Übersetzungsfeldern "
                                                   "verwenden"),
                                    GroupZeichensatz),
                      "cbCharset");
    SpeedButton1 = helpButton(GroupZeichensatz, "SpeedButton1");
    auto* charset = new QGridLayout(GroupZeichensatz);
    charset->addWidget(LabelCharset, 0, 0);
    charset->addWidget(echarset, 0, 1);
    charset->addWidget(SpeedButton8, 0, 3, Qt::AlignRight);
    charset->addWidget(cbCharset, 1, 0, 1, 2);
    charset->addWidget(SpeedButton1, 1, 3, Qt::AlignRight);
    charset->setColumnStretch(2, 1);

    BitBtn1 = named(new QPushButton(QStringLiteral("&OK"), this), "BitBtn1");
    BitBtn1->setDefault(true);
    BitBtn2 = named(new QPushButton(QStringLiteral("&Abbruch"), this), "BitBtn2");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupDatenbank);
    layout->addWidget(GroupSchrift);
    layout->addWidget(GroupZeichensatz);
    layout->addLayout(buttons);
    // The dialog takes the size its layout asks for and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void Tdbeform::connectControls() {
    // textEdited fires only for typing, not for setText, so loading the name in FormShow does not
    // run the cleanup.
    connect(Edit1, &QLineEdit::textEdited, this, [this] { Edit1Change(); });
    // The language and the font names are stored in the 8-bit options record.
    platform::keepToCharacters(Edit2);
    for (QComboBox* box : {cbFw, cbUe, cbTFw, cbTUe})
        platform::keepToCharacters(box);
    connect(Button1, &QPushButton::clicked, this, &Tdbeform::Button1Click);
    connect(SpeedButton8, &QToolButton::clicked, this, &Tdbeform::SpeedButton8Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &Tdbeform::SpeedButton1Click);
    connect(BitBtn1, &QPushButton::clicked, this, &Tdbeform::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &Tdbeform::BitBtn2Click);
}

void Tdbeform::FormCreate() {
    const QStringList families = QFontDatabase::families();
    // Filling an empty editable box selects its first item and replaces the shown text, so the
    // starting text is saved first and put back afterwards.
    for (QComboBox* box : {cbFw, cbUe, cbTFw, cbTUe}) {
        const QString shown = box->currentText();
        box->addItems(families);
        box->setEditText(shown);
    }
    QStringList sizes;
    for (int size : FontSizes)
        sizes << QString::number(size);
    for (QComboBox* box : {sgFw, sgUe, sgTfw, sgTUe}) {
        const QString shown = box->currentText();
        box->addItems(sizes);
        box->setEditText(shown);
    }
    // Until FormShow runs, the charset list shows the default. Positions are 1-based and items
    // 0-based.
    echarset->setCurrentIndex(DefaultCharsetPosition - 1);
}

int Tdbeform::execute() {
    FormShow();
    // FormClose runs after every way of closing, OK and Abbruch alike.
    const int result = platform::execModal(*this);
    FormClose();
    return result;
}

void Tdbeform::FormShow() {
    // Shows the globally current name, language and options, so each run of the dialog starts from
    // the stored state rather than from the last edit.
    Edit1->setText(CurrentDatabaseName);
    Edit2->setText(CurrentLanguage);
    showFonts(DatabaseOptions);
    BitBtn1->setFocus();
}

void Tdbeform::showFonts(const TDatabaseOptionsRec& options) {
    cbFw->setEditText(options.WordFont);
    cbUe->setEditText(options.TranslationFont);
    cbTFw->setEditText(options.TableWordFont);
    cbTUe->setEditText(options.TableTranslationFont);
    sgFw->setEditText(QString::number(options.WordFontSize));
    sgUe->setEditText(QString::number(options.TranslationFontSize));
    sgTfw->setEditText(QString::number(options.TableWordFontSize));
    sgTUe->setEditText(QString::number(options.TableTranslationFontSize));
    FettFw->setChecked(options.WordFontBold);
    fettu->setChecked(options.TranslationFontBold);
    FettTFw->setChecked(options.TableWordFontBold);
    fetttu->setChecked(options.TableTranslationFontBold);
    // A stored position outside the valid range is shown as the default instead. Example: position
    // 3 selects echarset item 2 and wcharset item 3.
    const int position = IsValidCharsetPosition(options.CharsetPosition) ? options.CharsetPosition
                                                                         : DefaultCharsetPosition;
    echarset->setCurrentIndex(position - 1);
    wcharset->setCurrentIndex(position);
    cbCharset->setChecked(options.CharsetInTranslation);
}

// Starts from base so that fields the dialog does not show keep their values. Blank or invalid
// font and size entries keep the values from base too.
TDatabaseOptionsRec Tdbeform::fontChoice(const TDatabaseOptionsRec& base) const {
    TDatabaseOptionsRec choice = base;
    choice.WordFont = fontOf(cbFw, base.WordFont);
    choice.TranslationFont = fontOf(cbUe, base.TranslationFont);
    choice.TableWordFont = fontOf(cbTFw, base.TableWordFont);
    choice.TableTranslationFont = fontOf(cbTUe, base.TableTranslationFont);
    choice.WordFontSize = sizeOf(sgFw, base.WordFontSize);
    choice.TranslationFontSize = sizeOf(sgUe, base.TranslationFontSize);
    choice.TableWordFontSize = sizeOf(sgTfw, base.TableWordFontSize);
    choice.TableTranslationFontSize = sizeOf(sgTUe, base.TableTranslationFontSize);
    choice.WordFontBold = FettFw->isChecked();
    choice.TranslationFontBold = fettu->isChecked();
    choice.TableWordFontBold = FettTFw->isChecked();
    choice.TableTranslationFontBold = fetttu->isChecked();
    // CharsetIndex is the visible item + 1; wcharset holds its number at that
    // index, which the record derives from the position.
    choice.CharsetPosition = echarset->currentIndex() + 1;
    if (!IsValidCharsetPosition(choice.CharsetPosition))
        choice.CharsetPosition = DefaultCharsetPosition;
    choice.CharsetInTranslation = cbCharset->isChecked();
    return choice;
}

void Tdbeform::BitBtn1Click() {
    // Keeps the hidden number box in step with the visible choice before the choice is read.
    wcharset->setCurrentIndex(echarset->currentIndex() + 1);
    const TDatabaseOptionsRec choice = fontChoice(DatabaseOptions);
    // With a main window, Schriftart receives the options; otherwise they are stored in
    // DatabaseOptions here.
    if (Form1)
        Form1->Schriftart(choice);
    else
        DatabaseOptions = choice;
    done(platform::ResultOk);
}

void Tdbeform::BitBtn2Click() {
    done(AbortResult);
}

void Tdbeform::FormClose() {
    // Without an open table there is nothing to rename or refresh.
    if (CurrentTablePath.isEmpty()) return;
    const QString previousLanguage = CurrentLanguage;
    const QString previousName = CurrentDatabaseName;
    qint64 currentId = -1;
    // The current word's ID is remembered so the same word can be found again after the query is
    // reopened.
    if (Form1 && Form1->Query->isActive() && !Form1->Query->isEmpty())
        currentId = Form1->Query->currentId();

    // Releasing the table stores what was typed into the current word.
    const RelocationOutcome outcome = RenameDatabaseFiles(Edit1->text(), Edit2->text());
    // Both Done and Failed reopen the query and move back to the remembered word; other outcomes
    // leave the query as it is.
    if (Form1 && (outcome == RelocationOutcome::Done || outcome == RelocationOutcome::Failed)) {
        ReopenLessonQuery(*Form1->Query);
        if (currentId >= 0) Form1->Query->locate(currentId);
    }
    // The window title changes only when renaming worked and the name really differs.
    if (outcome == RelocationOutcome::Done && Form1 && CurrentDatabaseName != previousName)
        Form1->setWindowTitle(QStringLiteral("Orvikon Orvilex Vokabeltrainer - ") +
                              CurrentDatabaseName);

    // Options are reloaded from their files after the renaming. The database is then recorded as
    // recent under its current path, name and language.
    LoadDatabaseOptionFiles();
    // Also what makes a database just created one of the recent ones.
    AddRecentDatabase(CurrentTablePath, CurrentDatabaseName, CurrentLanguage);
    if (!Form1) return;
    // Captions and the foreign-word alignment follow the language.
    if (CurrentLanguage != previousLanguage)
        Form1->SetLanguageLabels();
    else
        Form1->ApplyFonts();
    // Word type, difficulty and the navigation buttons are refreshed in either case.
    Form1->ShowWordTypeAndDifficulty();
    Form1->UpdateNavButtons();
}

void Tdbeform::Edit1Change() {
    // Guards against running again while the cleaned text is put back into the field.
    if (nameCheckBusy_) return;
    const NameFieldCleanup cleaned =
        RemoveForbiddenNameCharacters(Edit1->text(), Edit1->cursorPosition());
    // Nothing changes when no character was removed, so the cursor stays where it is.
    if (cleaned.removed == 0) return;
    nameCheckBusy_ = true;
    Edit1->setText(cleaned.text);
    Edit1->setCursorPosition(cleaned.caret);
    nameCheckBusy_ = false;
    // One message appears for each removed character, so pasting a name with three forbidden
    // characters shows three messages.
    for (int i = 0; i < cleaned.removed; ++i)
        platform::showMessage(NameFieldForbiddenMessage(), QStringLiteral("Fehler"),
                              platform::Icon::Error);
}

void Tdbeform::Button1Click() {
    // Does nothing when there is no FormSO window.
    if (FormSO) FormSO->checkit();
}

void Tdbeform::SpeedButton8Click() {
    showHelp(CharsetHelp);
}

void Tdbeform::SpeedButton1Click() {
    showHelp(CharsetInTranslationHelp);
}
