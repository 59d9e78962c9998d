// The controls of the quiz settings page's pages "Autokorrektur" and
// "Sonstige", their layout and help buttons.
#include "quiz/quizoptionspage.h"

#include "platform/formwidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTableWidget>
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

// No wrapping keeps each entry on one visible line, matching the one-entry-per-line lists. Tab
// moves the focus instead of typing a tab into an entry.
QPlainTextEdit* memo(QWidget* parent, const char* name) {
    auto* edit = named(new QPlainTextEdit(parent), name);
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit->setTabChangesFocus(true);
    return edit;
}

// A list with its help button in the group's top right corner.
QGroupBox* listGroup(QWidget* parent, const char* name, const QString& title, QWidget* list,
                     QToolButton*& help, const char* helpName, const QString& helpText) {
    // The list spans both grid rows in the left column, and row 1 takes the spare height, so the
    // list grows while the help button stays in the top right corner.
    QGroupBox* box = group(parent, name, title);
    auto* grid = optionGrid(box);
    // The button is made with the page as parent; adding it to the group's grid moves it into the
    // group.
    help = helpButton(parent, helpName, helpText);
    grid->addWidget(list, 0, 0, 2, 1);
    grid->addWidget(help, 0, 1, Qt::AlignRight | Qt::AlignTop);
    grid->setRowStretch(1, 1);
    return box;
}

} // namespace

// Sets the members that connectControls, loadControls and storeControls reach, so it has to run
// before any of them. The check boxes made here are also the ones connectControls finds as
// children.
void QuizOptionsPage::buildAutokorrektur() {
    QWidget* page = TabAutokorrektur;

    // Each row pairs a check box with a help button that explains it. The boxes are among those
    // that CheckBoxFields maps to record fields of the same name.
    GroupIgnorieren = group(page, "GroupIgnorieren", QStringLiteral("Ignorieren"));
    {
        auto* grid = optionGrid(GroupIgnorieren);
        // Principal parts are compared without Greek accents whether or not this box is ticked, as
        // the strip calls in sfpruf's checks show.
        aktign = checkBox(page, "aktign", QStringLiteral("Griechische Akzente"));
        SpeedButton13 = helpButton(
            page, "SpeedButton13",
            QStringLiteral("Fragt man sich Vokabel Deutsch-Griechisch ab, kann man mit dieser "
                           "Option ganz darauf verzichten, beim Eintippen Akzente zu setzen."));
        addRow(grid, aktign, SpeedButton13);
        cbfa = checkBox(page, "cbfa", QStringLiteral("Französische Akzente"));
        SpeedButton14 = helpButton(
            page, "SpeedButton14",
            QStringLiteral("Schreibt z. B. das Wort \"âme\" ohne Akzente, also \"ame\", wird die "
                           "Eingabe korrigiert und als Richtig bewertet."));
        addRow(grid, cbfa, SpeedButton14);
        CheckBox3 = checkBox(page, "CheckBox3", QStringLiteral("Groß-/Kleinschreibung"));
        SpeedButton20 = helpButton(
            page, "SpeedButton20",
            QStringLiteral("Schreibt man statt \"Hase\" einfach \"hase\" ist die Eingabe "
                           "richtig."));
        addRow(grid, CheckBox3, SpeedButton20);
        CheckBox4 = checkBox(page, "CheckBox4", QStringLiteral("Artikel"));
        SpeedButton19 = helpButton(
            page, "SpeedButton19",
            QStringLiteral("Die in der Artikelliste stehenden Artikel werden ignoriert, d. h. Sie "
                           "können statt \"das Haus\" auch \"ein Haus\" schreiben."));
        addRow(grid, CheckBox4, SpeedButton19);
        CheckBox2 = checkBox(page, "CheckBox2", QStringLiteral("Leerzeichen"));
        SpeedButton22 = helpButton(
            page, "SpeedButton22",
            QStringLiteral("Sehr wichtig, damit die Eingabe, falls man irgendwo ein Leerzeichen "
                           "zuviel oder zuwenig hat, nicht gleich als Falsch bewertet wird."));
        addRow(grid, CheckBox2, SpeedButton22);
        CheckBox5 = checkBox(page, "CheckBox5", QStringLiteral("Satzzeichen"));
        SpeedButton21 = helpButton(
            page, "SpeedButton21",
            QStringLiteral("Bei Wahl dieser Option werden alle Satzzeichen, die rechts in der "
                           "Satzzeichenliste stehen, ignoriert (z. B. \"bis...zu\"=\"bis-zu\")"));
        addRow(grid, CheckBox5, SpeedButton21);
        cbss = checkBox(page, "cbss", QStringLiteral("ß und ss"));
        SpeedButton23 = helpButton(
            page, "SpeedButton23",
            QStringLiteral("Damit keine Probleme zwischen alter und neue Rechtschreibung "
                           "auftreten: Sie können statt \"Faß\" auch \"Fass\" eintippen."));
        addRow(grid, cbss, SpeedButton23);
        // The word-order fallback in comparisonchain.h reports no match once either side has more
        // than MaxWordsPerSide words.
        cbrf = checkBox(page, "cbrf", QStringLiteral("Andere Wortreihenfolge"));
        SpeedButton15 = helpButton(
            page, "SpeedButton15",
            QStringLiteral("Besteht eine Bedeutung aus mehreren Wörtern, z. B. \"in hinein\", "
                           "kann diese auch mit anderer Wortreihenfolge eingegeben werden: "
                           "\"hinein in\"."));
        addRow(grid, cbrf, SpeedButton15);
        cbkw = checkBox(page, "cbkw", QStringLiteral("Kompatible Wörter "));
        SpeedButton16 = helpButton(
            page, "SpeedButton16",
            QStringLiteral("Wörter in der Liste rechts unten sind kompatibel, das heißt, Sie "
                           "können statt dem in der linken Spalte das in der rechten schreiben. "
                           "Benutzung: Synonyme (herein | hinein) und Kurzformen (jmd | jemand)"));
        addRow(grid, cbkw, SpeedButton16);
        // Works together with the Unkorrigierbar list built below; the box and the list are stored
        // as separate record fields.
        cbuk = checkBox(page, "cbuk", QStringLiteral("Unkorrigierbare nicht"));
        SpeedButton17 = helpButton(
            page, "SpeedButton17",
            QStringLiteral("Damit wegen der Tippfehlerkorrektur nicht z. B. eine Eingabe von "
                           "\"an\" richtig ist, wenn \"ab\" erwartet wird, können hier Wörter "
                           "eingegeben werden, die nie automatisch korrigiert werden sollen."));
        addRow(grid, cbuk, SpeedButton17);
        // stripParentheses in comparisonchain.h gives the bracket rule: "a(b)(c)" becomes "a(c)",
        // and a "(" without a later ")" stays.
        cbklamm = checkBox(page, "cbklamm", QStringLiteral("Wörter in Klammern"));
        SpeedButton18 = helpButton(
            page, "SpeedButton18",
            QStringLiteral("Bsp.: Bei \"von (her)\" kann dann auch nur \"von\" eingegeben werden. "
                           "(Die Eingabe \"von (her)\" wäre aber auch richtig."));
        addRow(grid, cbklamm, SpeedButton18);
    }

    // Each of the four kinds of typo has its own box. The rows show ak4 before ak3, which changes
    // only the display, not the record fields.
    GroupTippfehler = group(page, "GroupTippfehler", QStringLiteral("Tippfehler korrigieren"));
    {
        auto* grid = optionGrid(GroupTippfehler);
        ak1 = checkBox(page, "ak1", QStringLiteral("Vertauschte Buchstaben"));
        SpeedButton24 = helpButton(
            page, "SpeedButton24",
            QStringLiteral("Bsp.: Bei \"Haus\" werden z. B. Tippfehler wie \"Huas\" oder \"Hasu\" "
                           "korrigiert."));
        addRow(grid, ak1, SpeedButton24);
        ak2 = checkBox(page, "ak2", QStringLiteral("Buchstabe zuviel"));
        SpeedButton25 = helpButton(
            page, "SpeedButton25",
            QStringLiteral("Bsp.: Bei \"Hase\" wird z. B. \"Hahse\" oder \"Hasse\" korrigiert."));
        addRow(grid, ak2, SpeedButton25);
        ak4 = checkBox(page, "ak4", QStringLiteral("Falscher Buchstabe"));
        SpeedButton27 =
            helpButton(page, "SpeedButton27",
                       QStringLiteral("Bsp.: Bei \"Tastatur\" wird z. B. \"Tatatur\" korrigiert."));
        addRow(grid, ak4, SpeedButton27);
        ak3 = checkBox(page, "ak3", QStringLiteral("Buchstabe zuwenig"));
        SpeedButton26 =
            helpButton(page, "SpeedButton26",
                       QStringLiteral("Bsp.: Bei \"Lexikon\" wird z. B. \"Lexikin\" korrigiert."));
        addRow(grid, ak3, SpeedButton26);

        LabelKorrigieren = named(new QLabel(QStringLiteral("Wenig oder viel korrigieren"), page),
                                 "LabelKorrigieren");
        SpeedButton28 = helpButton(
            page, "SpeedButton28",
            QStringLiteral("Hier kann eingestellt werden, wieviel Tippfehler korrigiert werden "
                           "sollen: Relativ zur Anzahl der Buchstaben wird je nachdem wie die "
                           "Leiste eingestellt ist eine Maximalzahl für Tippfehlerkorrekturen "
                           "errechnet."));
        addRow(grid, LabelKorrigieren, SpeedButton28);
        // Whole steps from 0 to MaxTypoTolerance, one tick per step, copied by storeControls into
        // the record's ak12. correctionLimit in comparisonchain.h turns a value n into length × (n
        // + 1) × 0.05 corrections, rounded half to even. A 20-byte text allows 1 correction at 0
        // and 2 at 1, while a 10-byte text allows 0 at 0, since 0.5 rounds to 0.
        ak12 = named(new QSlider(Qt::Horizontal, page), "ak12");
        ak12->setRange(0, TQuizOptionsRec::MaxTypoTolerance);
        ak12->setPageStep(1);
        ak12->setTickPosition(QSlider::TicksBelow);
        ak12->setTickInterval(1);
        LabelKorrigieren->setBuddy(ak12);
        addRow(grid, ak12);
    }

    Memo4 = memo(page, "Memo4");
    // Room for two lines plus a fixed margin. The punctuation list is one run of characters with
    // no separators, as its help text asks, so it needs little height.
    Memo4->setFixedHeight(Memo4->fontMetrics().lineSpacing() * 2 + 12);
    GroupSatzzeichen =
        listGroup(page, "GroupSatzzeichen", QStringLiteral("Satzzeichenliste"), Memo4,
                  SpeedButton29, "SpeedButton29",
                  QStringLiteral("Hier bitte die Schriftzeichen eingeben, die ignoriert werden "
                                 "sollen. Hintereinander ohne Abtrennung. Kein Leerzeichen "
                                 "hinzufügen (!)"));

    // Articles, one per line; storeControls splits them with memoLines.
    Memo3 = memo(page, "Memo3");
    GroupArtikel = listGroup(
        page, "GroupArtikel", QStringLiteral("Artikelliste"), Memo3, SpeedButton30, "SpeedButton30",
        QStringLiteral("Liste mit Artikeln: Artikel mit Eingabetaste trennen (1 Artikel pro "
                       "Zeile). Nicht allzuviele eingeben (sonst Geschwindigkeitsdefizit)."));

    // Words never to be autocorrected, one per line, split the same way.
    ukb = memo(page, "ukb");
    GroupUnkorrigierbar = listGroup(
        page, "GroupUnkorrigierbar", QStringLiteral("Unkorrigierbar"), ukb, SpeedButton31,
        "SpeedButton31",
        QStringLiteral("Hier Wörter eingeben, die verschieden sind, aber vom Computer als "
                       "Tippfehler aufgefasst werden können: z. B. \"ver\" (wegen \"vor\") oder "
                       "\"an\" (wegen \"ab\")."));

    // PairCount rows match the record's pair array, so loadControls and storeControls can walk
    // every row; the two columns hold a word and its compatible word.
    lkw = named(new QTableWidget(TQuizOptionsRec::PairCount, 2, page), "lkw");
    lkw->setHorizontalHeaderLabels({QStringLiteral("Wort"), QStringLiteral("Kompatibles Wort")});
    lkw->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Rows are as high as a line of text plus a small margin and cannot be resized.
    lkw->verticalHeader()->setDefaultSectionSize(lkw->fontMetrics().height() + 6);
    lkw->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // With Tab navigation off, Tab leaves the table instead of stepping through its cells, as it
    // leaves the memos.
    lkw->setTabKeyNavigation(false);
    lkw->setMinimumHeight(120);
    GroupKompatibel = listGroup(
        page, "GroupKompatibel", QStringLiteral("Liste kompatibler Wörter"), lkw, SpeedButton32,
        "SpeedButton32",
        QStringLiteral("Je Zeile können zwei miteinander kompatible Wörter hingeschrieben werden "
                       "(Synonyme oder auch Kurzformen für Wörter)."));

    // Three columns: the ignore options alone on the left, the typo options and the punctuation
    // and article lists in the middle, and the two word lists on the right. Stretches of 4:3:4
    // across and 2:3 on the right share the spare room, and the article list takes the middle's
    // spare height.
    auto* left = new QVBoxLayout;
    left->addWidget(GroupIgnorieren);
    left->addStretch(1);
    auto* middle = new QVBoxLayout;
    middle->addWidget(GroupTippfehler);
    middle->addWidget(GroupSatzzeichen);
    middle->addWidget(GroupArtikel, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(GroupUnkorrigierbar, 2);
    right->addWidget(GroupKompatibel, 3);
    auto* columns = new QHBoxLayout(page);
    columns->addLayout(left, 4);
    columns->addLayout(middle, 3);
    columns->addLayout(right, 4);
}

// One group holds every other option. It sits in a column on the left of the page, and a 3:1 split
// with an empty stretch keeps the group from filling the whole width.
void QuizOptionsPage::buildSonstige() {
    QWidget* page = TabSonstige;
    auto* box = group(page, "GroupSonstige", QStringLiteral("Weitere Einstellungen"));
    auto* grid = optionGrid(box);
    grid->setVerticalSpacing(8);

    // A ComparisonOptions field of the same name makes the genitive checks in
    // comparisonspecialforms.cpp cut the stored form to its ending. With word "corpus" and stored
    // "corporis", the shared "corp" leaves the ending "oris", so "oris", "poris" and "corporis"
    // all match.
    cbendung =
        checkBox(page, "cbendung", QStringLiteral("Bei Genitiv nur Eingabe der Endung verlangt"));
    SpeedButton6 = helpButton(
        page, "SpeedButton6",
        QStringLiteral("Bsp: \"corpus\", \"corporis\". Für den Genitiv muss nur \"oris\" "
                       "eingegeben werden. Mögliche (richtige) Eingaben wären auch \"corporis\" "
                       "bzw. \"poris\" usw.: Nur die Endung muss stimmen."));
    addRow(grid, cbendung, SpeedButton6);

    // The same cut applies to principal parts under cbstamm: "laudare" against "laudavi" leaves
    // "vi".
    cbstamm = checkBox(page, "cbstamm",
                       QStringLiteral("Bei Stammformen nur Eingabe der Endung verlangt"));
    SpeedButton7 = helpButton(
        page, "SpeedButton7",
        QStringLiteral("Bsp: \"laudare\", \"laudavi\". Als Stammform muss nur \"vi\" eingegeben "
                       "werden. Mögliche (richtige) Eingaben wären auch \"laudavi\" oder \"avi\" "
                       "usw.: Nur die Endung muss stimmen."));
    addRow(grid, cbstamm, SpeedButton7);

    // When this is set, sfpruf leaves the genus unjudged for entries of word type "4".
    cbpraep =
        checkBox(page, "cbpraep",
                 QStringLiteral("Autom. Anzeige vom Feld Genus (für Kasus) bei Präpositionen "));
    SpeedButton8 = helpButton(
        page, "SpeedButton8",
        QStringLiteral("Ist diese Option gewählt, wird bei Präpositionen immer das Feld Genus "
                       "angezeigt. Dort kann der Kasus eingegeben werden, mit dem die Präp. "
                       "steht."));
    addRow(grid, cbpraep, SpeedButton8);

    cbautosch =
        checkBox(page, "cbautosch",
                 QStringLiteral("Änderung der Beschriftung Genus/Genitiv bei anderen Wortarten"));
    addRow(grid, cbautosch);

    cbsyn = checkBox(
        page, "cbsyn",
        QStringLiteral("Bei mehreren Synonymen pro Übersetzung (= pro Zeile) nur eine verlangen"));
    SpeedButton36 = helpButton(
        page, "SpeedButton36",
        QStringLiteral("Bsp: Das Wort x hat die Übersetzungen a,b,c. a und b sind Synonyme, c "
                       "nicht. Ist die Vokabel so eingegeben: 1.Zeile: a;b 2.Zeile: c, dann "
                       "müssen nur a und c oder a und b eingegeben werden. Mehr in der Hilfe "
                       "\"Eingeben von Vokabeln\"."));
    addRow(grid, cbsyn, SpeedButton36);
    LabelTrennzeichen =
        named(new QLabel(QStringLiteral("Trennzeichen:"), page), "LabelTrennzeichen");
    // The separator field sits indented under cbsyn as part of that option. loadControls shows the
    // record's separator character, and storeControls turns the text back with separatorCode.
    esyn = numberField(page, "esyn", 1, 28);
    esyn->setAlignment(Qt::AlignCenter);
    LabelTrennzeichen->setBuddy(esyn);
    auto* separator = new QHBoxLayout;
    separator->setContentsMargins(22, 0, 0, 0);
    separator->addWidget(LabelTrennzeichen);
    separator->addWidget(esyn);
    separator->addStretch(1);
    addRow(grid, separator);

    cbbemerkung = checkBox(
        page, "cbbemerkung",
        QStringLiteral("Optionales Anzeigen vom Bemerkungenfeld (für Eselsbrücken als Hilfe)"));
    SpeedButton37 = helpButton(
        page, "SpeedButton37",
        QStringLiteral("Ist diese Option gewählt, erscheint, falls eine Vokabel abgefragt wird, "
                       "bei der das Bemerkungen-Feld nicht leer ist, ein Button, mit dem man es "
                       "anzeigen kann. Sinnvoll, wenn man Eselsbrücken oder Hilfen ins "
                       "Bem.-Feld eintippt."));
    addRow(grid, cbbemerkung, SpeedButton37);

    // The box, the count field and a label read as one sentence in one row with the help button,
    // and the indented label on the next row finishes it.
    cbxmal = checkBox(page, "cbxmal", QStringLiteral("Vokabeln, die "));
    // The exit check of exmal falls back to DefaultDifficultAfter.
    exmal = numberField(page, "exmal", 5, 50);
    LabelXmalTimes =
        named(new QLabel(QStringLiteral("-mal nicht gekonnt werden"), page), "LabelXmalTimes");
    LabelXmalLesson =
        named(new QLabel(QStringLiteral("in Lektion \"Schwierige Wörter\" kopieren"), page),
              "LabelXmalLesson");
    SpeedButton4 = helpButton(
        page, "SpeedButton4",
        QStringLiteral("Ist diese Option gewählt, wird jede Vokabel, die in einer Abfrage die "
                       "hier eingestellte Anzahl von Versuchen erreicht, in die Lektion "
                       "\"Schwierige Wörter\" (Lektion 999 Z 9) kopiert. Dort können Sie "
                       "Vokabeln, die Ihnen schwer fallen, später gezielt wiederholen."));
    auto* times = new QHBoxLayout;
    times->setSpacing(4);
    times->addWidget(cbxmal);
    times->addWidget(exmal);
    times->addWidget(LabelXmalTimes);
    times->addStretch(1);
    addRow(grid, times, SpeedButton4);
    auto* lesson = new QHBoxLayout;
    lesson->setContentsMargins(22, 0, 0, 0);
    lesson->addWidget(LabelXmalLesson);
    lesson->addStretch(1);
    addRow(grid, lesson);

    auto* column = new QVBoxLayout;
    column->addWidget(box);
    column->addStretch(1);
    auto* layout = new QHBoxLayout(page);
    layout->addLayout(column, 3);
    layout->addStretch(1);
}
