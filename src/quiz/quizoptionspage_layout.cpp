// The controls of the quiz settings page, their layout and help buttons.
#include "quiz/quizoptionspage.h"

#include "platform/formwidgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using platform::addRow;
using platform::checkBox;
using platform::group;
using platform::helpButton;
using platform::named;
using platform::numberField;
using platform::optionGrid;
using platform::radio;

// A group with one help button at its top right, beside the first row.
void addHelpAtTop(QGridLayout* grid, QToolButton* help) {
    // The button goes into column 1 of row 0 with right and top alignment. It therefore sits at
    // the upper right beside the 150-pixel slider row instead of being placed within that row's
    // full height.
    grid->addWidget(help, 0, 1, Qt::AlignRight | Qt::AlignTop);
}

} // namespace

QuizOptionsPage::QuizOptionsPage(TQuizOptionsRec* options, QWidget* parent)
    : QWidget(parent), options_(options ? options : &QuizOptions) {
    setObjectName(QStringLiteral("Panel1"));
    TabbedNotebook1 = named(new QTabWidget(this), "TabbedNotebook1");
    // The three tab pages are created without a parent; addTab below reparents each into the
    // notebook, which then owns and deletes them.
    TabAllgemein = named(new QWidget, "TabAllgemein");
    TabAutokorrektur = named(new QWidget, "TabAutokorrektur");
    TabSonstige = named(new QWidget, "TabSonstige");
    TabbedNotebook1->addTab(TabAllgemein, QStringLiteral("Allgemein"));
    TabbedNotebook1->addTab(TabAutokorrektur, QStringLiteral("Autokorrektur"));
    TabbedNotebook1->addTab(TabSonstige, QStringLiteral("Sonstige"));
    // The builders assign every control pointer, so they must run before connectControls and
    // loadControls at the end of the constructor use those pointers.
    buildAllgemein();
    buildAutokorrektur();
    buildSonstige();

    BitBtn2 = named(new QPushButton(QStringLiteral("&Zurück zur Abfrage"), this), "BitBtn2");
    // As the default button, it is pressed by Enter whenever the focused control on the page does
    // not consume the key itself.
    BitBtn2->setDefault(true);
    BitBtn2->setMinimumWidth(150);
    connect(BitBtn2, &QPushButton::clicked, this, &QuizOptionsPage::BitBtn2Clicked);

    auto* buttons = new QHBoxLayout;
    // The stretch in front of the button pushes it to the right edge of the row.
    buttons->addStretch(1);
    buttons->addWidget(BitBtn2);
    // Passing this installs the vertical layout on the page. The notebook gets stretch 1, so extra
    // height goes to the tabs and the button row keeps its natural height.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(TabbedNotebook1, 1);
    layout->addLayout(buttons);

    connectControls();
    // Loading the values comes last, after every control exists and has been connected.
    loadControls();
}

void QuizOptionsPage::buildAllgemein() {
    // Controls are created with the tab page as parent; once they are added to a layout installed
    // on a group box, Qt reparents them to that box.
    QWidget* page = TabAllgemein;

    GroupAbfrageart = group(page, "GroupAbfrageart", QStringLiteral("Abfrageart"));
    {
        auto* grid = optionGrid(GroupAbfrageart);
        CheckBox1 = checkBox(page, "CheckBox1",
                             QStringLiteral("Bei falscher Eingabe selbst auf Richtigkeit prüfen"));
        SpeedButton1 = helpButton(
            page, "SpeedButton1",
            QStringLiteral("Wird ihre Eingabe als Falsch bewertet, werden sie, wenn diese Option "
                           "gewählt ist, gefragt, ob diese nicht doch richtig war. Sinnvoll für "
                           "die (schnelle) Sichtabfrage (Übersetzung nicht eintippen, sondern sich "
                           "denken, dann Button Richtig/Falsch drücken)"));
        addRow(grid, CheckBox1, SpeedButton1);

        LabelVersuche =
            named(new QLabel(QStringLiteral("Lösungsversuche:"), page), "LabelVersuche");
        ComboBox1 = named(new QComboBox(page), "ComboBox1");
        // Editable with NoInsert: the user may type a count that is not among QuizAttemptItems,
        // but the typed text is never added to the list.
        ComboBox1->setEditable(true);
        ComboBox1->setInsertPolicy(QComboBox::NoInsert);
        ComboBox1->addItems(QuizAttemptItems());
        ComboBox1->setFixedWidth(80);
        LabelVersuche->setBuddy(ComboBox1);
        auto* attempts = new QHBoxLayout;
        attempts->addWidget(LabelVersuche);
        attempts->addWidget(ComboBox1);
        attempts->addStretch(1);
        SpeedButton2 = helpButton(
            page, "SpeedButton2",
            QStringLiteral("Haben Sie eine Vokabel nicht gewusst, dann wird diese Vokabel später "
                           "(zufällig) noch einmal abgefragt, und zwar sooft, bis die Eingabe "
                           "richtig war oder die Anzahl der Versuche, die Sie einstellen können, "
                           "überschritten wurde."));
        // addRow accepts a layout here and a single widget elsewhere, so a row can hold a
        // label-and-combo pair beside its help button.
        addRow(grid, attempts, SpeedButton2);

        cbgw = checkBox(page, "cbgw", QStringLiteral("Bei richtiger Eingabe gleich weiter"));
        SpeedButton3 = helpButton(
            page, "SpeedButton3",
            QStringLiteral("Bei Wahl dieser Option wird, wenn die Eingabe richtig war, nicht das "
                           "\"Richtig\"-Feld mit dem \"Weiter\"-Button angezeigt, sondern es "
                           "erscheint gleich die nächste Vokabel."));
        addRow(grid, cbgw, SpeedButton3);

        cbschnell = checkBox(page, "cbschnell", QStringLiteral("Schnellabfragemodus aktiv"));
        SpeedButton33 = helpButton(
            page, "SpeedButton33",
            QStringLiteral("Im Schnellabfragemodus müssen Sie, wenn Sie bis auf "
                           "Groß/Kleinschreibung exakt die Übersetzung eingeben, nicht die "
                           "Eingabetaste drücken."));
        addRow(grid, cbschnell, SpeedButton33);
    }

    GroupReihenfolge = group(page, "GroupReihenfolge", QStringLiteral("Abfragereihenfolge"));
    {
        auto* grid = optionGrid(GroupReihenfolge);
        rborder = radio(page, "rborder", QStringLiteral("Geordnet (fest)"));
        rbrandom = radio(page, "rbrandom", QStringLiteral("Zufällig"));
        SpeedButton34 = helpButton(
            page, "SpeedButton34",
            QStringLiteral("Hier können Sie die Reihenfolge festlegen, ob die Vokabeln in "
                           "zufälliger Reihenfolge oder in der Reihenfolge, in der sie in der "
                           "Datenbank stehen, abgefragt werden sollen."));
        auto* row = new QHBoxLayout;
        row->addWidget(rborder);
        row->addSpacing(16);
        row->addWidget(rbrandom);
        row->addStretch(1);
        addRow(grid, row, SpeedButton34);
        // The group keeps rborder and rbrandom mutually exclusive, since QButtonGroup is exclusive
        // by default. Its parent is the options page, so it lives as long as the page.
        OrderGroup = new QButtonGroup(this);
        OrderGroup->addButton(rborder);
        OrderGroup->addButton(rbrandom);
    }

    GroupModus = group(page, "GroupModus", QStringLiteral("Abfragemodus"));
    {
        auto* grid = optionGrid(GroupModus);
        rbabnorm = radio(page, "rbabnorm", QStringLiteral("Normal"));
        rbabmult = radio(page, "rbabmult", QStringLiteral("Multiple Choice"));
        // cbms is left out of ModeGroup, so it is checked independently of the three mode radios
        // while sharing the Multiple Choice row.
        cbms = checkBox(page, "cbms", QStringLiteral("Schwierig"));
        rbabvor = radio(page, "rbabvor", QStringLiteral("Vorspiel/Lernmodus"));
        ModeGroup = new QButtonGroup(this);
        ModeGroup->addButton(rbabnorm);
        ModeGroup->addButton(rbabmult);
        ModeGroup->addButton(rbabvor);
        SpeedButton35 = helpButton(
            page, "SpeedButton35",
            QStringLiteral("Bei Muliple Choice müssen Sie die Übersetzung nicht eingeben, sondern "
                           "können aus 4 Vorschlägen wählen. Bei Vorspielmodus muss nichts "
                           "eingegeben werden, sondern die Vokabeln werden hintereinander kurz "
                           "angezeigt."));
        // Only the first row of the group carries the help button; the later addRow calls pass
        // none and leave column 1 empty.
        addRow(grid, rbabnorm, SpeedButton35);
        auto* multiple = new QHBoxLayout;
        multiple->addWidget(rbabmult);
        multiple->addSpacing(12);
        multiple->addWidget(cbms);
        multiple->addStretch(1);
        addRow(grid, multiple);
        addRow(grid, rbabvor);

        // The fields of the timed mode, indented below it.
        Label6 = named(new QLabel(QStringLiteral("Anzeigen (ms):"), page), "Label6");
        ems = numberField(page, "ems", 5, 60);
        Label6->setBuddy(ems);
        Label7 = named(new QLabel(QStringLiteral("Durchläufe:"), page), "Label7");
        edurch = numberField(page, "edurch", 5, 60);
        Label7->setBuddy(edurch);
        auto* timed = new QGridLayout;
        // The 22-pixel left margin indents the timed fields beneath the Vorspiel/Lernmodus radio
        // they belong to.
        timed->setContentsMargins(22, 0, 0, 0);
        timed->setHorizontalSpacing(8);
        timed->addWidget(Label6, 0, 0);
        timed->addWidget(ems, 0, 1);
        timed->addWidget(Label7, 1, 0);
        timed->addWidget(edurch, 1, 1);
        // The empty third column takes all extra width, so the labels and number fields keep their
        // natural widths at the left.
        timed->setColumnStretch(2, 1);
        addRow(grid, timed);
        cbnach = checkBox(page, "cbnach", QStringLiteral("Fremdw./Übers. "));
        label21 = named(new QLabel(QStringLiteral("nacheinander zeigen"), page), "label21");
        auto* after = new QHBoxLayout;
        after->setContentsMargins(22, 0, 0, 0);
        // With zero spacing, cbnach's caption and label21 read as one sentence. Clicking label21
        // does not toggle the check box, because it is a separate QLabel.
        after->setSpacing(0);
        after->addWidget(cbnach);
        after->addWidget(label21);
        after->addStretch(1);
        addRow(grid, after);
    }

    GroupSonderformen = group(page, "GroupSonderformen", QStringLiteral("Sonderformen abfragen"));
    {
        auto* grid = optionGrid(GroupSonderformen);
        labf = checkBox(page, "labf", QStringLiteral("Stammformen"));
        geabf = checkBox(page, "geabf", QStringLiteral("Genitiv"));
        seabf = checkBox(page, "seabf", QStringLiteral("Genus"));
        SpeedButton9 = helpButton(
            page, "SpeedButton9",
            QStringLiteral("Werden Stammformen, Genus oder Genitiv abgefragt, erscheinen Felder zu "
                           "deren Eingabe. Zwischen diesen Eingabefeldern mit der Tab-Taste "
                           "wechseln!"));
        addRow(grid, labf, SpeedButton9);
        addRow(grid, geabf);
        addRow(grid, seabf);
    }

    GroupAnzeigen = group(page, "GroupAnzeigen", QStringLiteral("Anzeigen"));
    {
        auto* grid = optionGrid(GroupAnzeigen);
        lanz = checkBox(page, "lanz", QStringLiteral("Stammformen"));
        ganz = checkBox(page, "ganz", QStringLiteral("Genitiv"));
        sanz = checkBox(page, "sanz", QStringLiteral("Geschlecht"));
        CheckBox6 = checkBox(page, "CheckBox6", QStringLiteral("Wortart"));
        CheckBox10 = checkBox(page, "CheckBox10", QStringLiteral("Bemerkungen"));
        SpeedButton10 = helpButton(
            page, "SpeedButton10",
            QStringLiteral("Werden hier z. B. Stammformen gewählt, so werden diese gleich mit dem "
                           "Fremdwort zusammen angezeigt."));
        addRow(grid, lanz, SpeedButton10);
        addRow(grid, ganz);
        addRow(grid, sanz);
        addRow(grid, CheckBox6);
        addRow(grid, CheckBox10);
    }

    GroupAutokorrekturAktiv =
        group(page, "GroupAutokorrekturAktiv", QStringLiteral("Autokorrektur aktiv"));
    {
        auto* grid = optionGrid(GroupAutokorrekturAktiv);
        cbaue = checkBox(page, "cbaue", QStringLiteral("Übersetzung"));
        cbast = checkBox(page, "cbast", QStringLiteral("Stammformen"));
        cbage = checkBox(page, "cbage", QStringLiteral("Genitiv"));
        SpeedButton11 = helpButton(
            page, "SpeedButton11",
            QStringLiteral("Hier kann gewählt werden, wann Autokorrektur durchgeführt werden soll. "
                           "Die Autokorrektur-Einstellung sind auf der nächsten Seite."));
        addRow(grid, cbaue, SpeedButton11);
        addRow(grid, cbast);
        addRow(grid, cbage);
    }

    GroupBedeutungen =
        group(page, "GroupBedeutungen", QStringLiteral("Anzahl der einzugebenden Bedeutungen"));
    {
        auto* grid = optionGrid(GroupBedeutungen);
        tb1 = named(new QSlider(Qt::Vertical, page), "tb1");
        // Positions run from 0 to MaxMeaningsPosition. A page step of 1 makes PageUp, PageDown and
        // clicks on the track move one position at a time, like the arrow keys.
        tb1->setRange(0, TQuizOptionsRec::MaxMeaningsPosition);
        tb1->setPageStep(1);
        tb1->setInvertedAppearance(true); // position 0 at the top
        // Inverting the controls as well as the appearance makes the Up key and the wheel move the
        // handle upward. With only the appearance inverted, Up would raise the value and move the
        // handle down.
        tb1->setInvertedControls(true);
        tb1->setTickPosition(QSlider::TicksRight);
        tb1->setTickInterval(1);
        // The fixed height gives the caption column a fixed span; the stretches below place the
        // first caption at the top, the last at the bottom and the two percentage captions between
        // them.
        tb1->setFixedHeight(150);
        LabelEineBedeutung =
            named(new QLabel(QStringLiteral("Nur eine Bedeutung muss eingegeben werden"), page),
                  "LabelEineBedeutung");
        Label60Prozent =
            named(new QLabel(QStringLiteral("ca. 60 % (gerundet) der Bedeutungen"), page),
                  "Label60Prozent");
        Label80Prozent =
            named(new QLabel(QStringLiteral("ca. 80 % (gerundet) der Bedeutungen"), page),
                  "Label80Prozent");
        LabelAlleBedeutungen =
            named(new QLabel(QStringLiteral("Alle Bedeutungen müssen eingegeben werden"), page),
                  "LabelAlleBedeutungen");
        auto* captions = new QVBoxLayout;
        captions->setSpacing(0);
        captions->addWidget(LabelEineBedeutung);
        captions->addStretch(1);
        captions->addWidget(Label60Prozent);
        captions->addStretch(1);
        captions->addWidget(Label80Prozent);
        captions->addStretch(1);
        captions->addWidget(LabelAlleBedeutungen);
        auto* row = new QHBoxLayout;
        row->addWidget(tb1);
        row->addLayout(captions, 1);
        SpeedButton12 = helpButton(
            page, "SpeedButton12",
            QStringLiteral("Hier kann eingestellt werden, wieviele Bedeutungen eingegeben werden "
                           "müssen, wenn eine Vokabel mehrere Bedeutungen hat."));
        // The slider row is placed directly in cell 0,0 instead of going through addRow, so that
        // addHelpAtTop can put the help button in cell 0,1 aligned to the top.
        grid->addLayout(row, 0, 0);
        addHelpAtTop(grid, SpeedButton12);
    }

    auto* left = new QVBoxLayout;
    left->addWidget(GroupAbfrageart);
    left->addWidget(GroupReihenfolge);
    left->addWidget(GroupModus);
    // The trailing stretch keeps the groups packed at the top of the column at their natural
    // heights, so extra height is left empty below them.
    left->addStretch(1);
    auto* middle = new QVBoxLayout;
    middle->addWidget(GroupSonderformen);
    middle->addWidget(GroupAnzeigen);
    middle->addWidget(GroupAutokorrekturAktiv);
    middle->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(GroupBedeutungen);
    right->addStretch(1);
    // Passing page installs the three-column layout on the tab. Stretch factors 3, 2 and 3 share
    // spare width in that ratio; of 160 spare pixels, each side column gets 60 and the middle one
    // 40.
    auto* columns = new QHBoxLayout(page);
    columns->addLayout(left, 3);
    columns->addLayout(middle, 2);
    columns->addLayout(right, 3);
}
