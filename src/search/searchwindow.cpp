/*
 * A non-modal search window that shares the main window's query (Form1->Query) rather than holding
 * its own. A search puts the statement built from the controls onto that query, keeps it in
 * searchSql_ and sets SearchResultActive. While the window is active the query holds the search
 * read-only and the grid shows it. When the window loses focus the search is reopened as editable
 * so the main window can work on the current word, and closing returns the main window to the
 * lesson of that word. The bulk operations close the window first and then run with the main
 * window's field handlers silenced.
 */
#include "search/searchwindow.h"

#include "database/charsets.h"
#include "database/currentdatabase.h"
#include "database/databaseoptions.h"
#include "database/generaloptions.h"
#include "database/lessondialogs.h"
#include "database/lessons.h"
#include "database/lessontree.h"
#include "database/vocabularytable.h"
#include "engine/query.h"
#include "engine/tablemodel.h"
#include "mainwindow/columnfonts.h"
#include "mainwindow/greektyping.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/progresswindows.h"
#include "mainwindow/typingaids.h"
#include "platform/codec.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/ownerwindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>

Tsuchen* suchen = nullptr;

namespace {

// Null while there is no main window, so each caller checks the result before using it.
engine::Query* mainQuery() { return Form1 ? Form1->Query : nullptr; }

// A search needs both the main query and an open table, since the table path goes into the SELECT.
bool databaseOpen() { return Form1 && Form1->Query && !CurrentTablePath.isEmpty(); }

// Keeps the main window's field-change handlers quiet while words are written.
class SuppressFieldChanges {
  public:
    // The flag is set when this object is created and cleared when it goes out of scope, also when
    // the operation throws.
    SuppressFieldChanges() {
        if (Form1) Form1->SuppressFieldChange = true;
    }
    ~SuppressFieldChanges() {
        if (Form1) Form1->SuppressFieldChange = false;
    }
};

} // namespace

Tsuchen::Tsuchen(QWidget* parent) : QDialog(parent) {
    // The window is not modal, so the main window stays usable beside it, and activation and
    // deactivation switch the shared query between the two.
    setModal(false);
    buildLayout();
    columnFonts_ = new ColumnFontDelegate(DBGrid1);
    DBGrid1->setItemDelegate(columnFonts_);

    connect(btnStart, &QPushButton::clicked, this, &Tsuchen::BuildSearchQuery);
    connect(btnop, &QPushButton::clicked, this, &Tsuchen::btnopClick);
    connect(chkGriechisch, &QCheckBox::clicked, this, &Tsuchen::chkGriechischClick);
    // The aids of the word fields, while the term is typed in the foreign script.
    auto* aids = new TypingAids(this, {}, [this] { return edit1Charset_; });
    aids->setHotkeys(false);
    aids->setAidSwitches(
        [this](QWidget*) { return chkGriechisch->isChecked() && HebrewEntryAidWanted(); },
        [this](QWidget*) {
            return chkGriechisch->isChecked() && GreekTypingActive(Edit1->font().family());
        });
    aids->watch(Edit1);
    connect(DBGrid1, &QTableView::clicked, this,
            [this](const QModelIndex& index) { DBGrid1CellClick(index.row()); });
    connect(DBGrid1, &QTableView::doubleClicked, this, &Tsuchen::DBGrid1DblClick);
    // The filter runs the search on Enter, keeps the success fields numeric and corrects the
    // success range when an edit loses focus.
    for (QLineEdit* edit : {Edit1, Edit2, Edit3})
        edit->installEventFilter(this);
}

Tsuchen::~Tsuchen() = default;

search::SearchCriteria Tsuchen::criteria() const {
    search::SearchCriteria c;
    // The shown text is turned back into stored text with the code page the field currently shows.
    // The success bounds stay raw text and are checked when the SQL is built.
    c.term = search::StoredSearchTerm(Edit1->text(), edit1Charset_);
    c.fremdwort = cFremdwort->isChecked();
    c.uebersetzung = cUebersetzung->isChecked();
    c.genitiv = cGenitiv->isChecked();
    c.bemerkungen = cBemerkungen->isChecked();
    c.caseSensitive = chkGross->isChecked();
    c.exact = chkGenau->isChecked();
    c.wordClassItem = wortartBox->currentIndex();
    c.difficultyItem = schwierigkeitBox->currentIndex();
    c.successFrom = Edit2->text();
    c.successTo = Edit3->text();
    c.lastUnknown = cbngw->isChecked();
    c.lastKnown = cbgw->isChecked();
    c.lesson = eLektion->text();
    return c;
}

// --- Lifecycle ---------------------------------------------------------------

void Tsuchen::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only a show from the program resets the window; a show from the window system (for example
    // after minimising) keeps the search.
    if (!event->spontaneous()) FormShow();
}

void Tsuchen::closeEvent(QCloseEvent* event) {
    QDialog::closeEvent(event);
    FormClose();
}

bool Tsuchen::event(QEvent* event) {
    // Activation puts the search back on the shared query, and deactivation hands the query to the
    // main window.
    if (event->type() == QEvent::WindowActivate) FormActivate();
    else if (event->type() == QEvent::WindowDeactivate) FormDeactivate();
    return QDialog::event(event);
}

void Tsuchen::FormShow() {
    if (Form1) {
        // Font name and style of the two word fields, at the grid's size.
        columnFonts_->fonts = {Form1->DBFremdwort->font(), Form1->DBuebersetzung->font()};
        for (QFont& font : columnFonts_->fonts)
            font.setPointSize(DBGrid1->font().pointSize());
    }
    applyTermScript();
    cmboperation->setCurrentIndex(0);
    schwierigkeitBox->setCurrentIndex(search::AllDifficultiesItem);
    wortartBox->setCurrentIndex(search::AllWordClassesItem);
    PageControl1->setCurrentWidget(Vokabelsuche);
    Edit1->setFocus();
    // Every show starts without a search: the grid is unbound, and nothing is reopened on
    // activation until a new search runs.
    bindGrid(false);
    Labelanzahl->setText(QStringLiteral(" "));
    SearchResultActive = false;
    searchSql_.clear();
}

void Tsuchen::noteCurrentWord(qint64* id, QString* lesson) const {
    *id = -1;
    lesson->clear();
    engine::Query* query = mainQuery();
    if (!query || !query->isActive() || query->isEmpty()) return;
    *id = query->currentId();
    // A value that is no code names no lesson the window could show or start
    // a word in.
    const QString value = query->asString(QStringLiteral("Lektion"));
    if (IsListableLessonCode(value)) *lesson = value;
}

void Tsuchen::reopenSearch(bool live) {
    engine::Query* query = mainQuery();
    // Nothing happens before a search has run. The current word is noted before the close, because
    // closing loses the position; locate then finds the same word by its key in the reopened
    // result.
    if (!query || searchSql_.isEmpty()) return;
    qint64 id;
    QString lesson;
    noteCurrentWord(&id, &lesson);
    // The main window's current lesson follows the word that is shown, so the tree selection made
    // after this matches it.
    if (!lesson.isEmpty()) CurrentLessonCode = lesson;
    query->close();
    query->setRequestLive(live);
    query->setSql(searchSql_);
    query->open();
    if (id >= 0) query->locate(id);
}

void Tsuchen::FormActivate() {
    if (!SearchResultActive || !databaseOpen()) return;
    reopenSearch(false);
    bindGrid(true);
}

void Tsuchen::FormDeactivate() {
    // closing_ is set during closeAndRun's close, so a bulk operation does not first put the
    // search back as editable. The search is reopened editable so the main window can change the
    // current word while the window is inactive.
    if (!SearchResultActive || !databaseOpen() || closing_) return;
    reopenSearch(true);
    SelectCurrentLessonNode(Form1->lekbaum);
    Form1->ShowWordTypeAndDifficulty();
    Form1->UpdateNavButtons();
}

void Tsuchen::restoreLessonView(qint64 id) {
    engine::Query* query = mainQuery();
    // Precondition: the main query exists; the callers check databaseOpen first. The query is made
    // editable again, put back onto the current lesson, and moved to the word by its key when one
    // is given.
    query->setRequestLive(true);
    ReopenLessonQuery(*query);
    if (id >= 0) query->locate(id);
    SelectCurrentLessonNode(Form1->lekbaum);
    Form1->ShowWordTypeAndDifficulty();
    Form1->UpdateNavButtons();
}

void Tsuchen::FormClose() {
    bindGrid(false);
    if (databaseOpen()) {
        qint64 id = -1;
        QString lesson;
        if (SearchResultActive) {
            // The query may stand on the search or, after the main window
            // moved it, on a lesson: either way its current word is the one
            // to show.
            noteCurrentWord(&id, &lesson);
            if (!lesson.isEmpty()) CurrentLessonCode = lesson;
        }
        // The lesson view comes back even without a search, so the query is editable again in
        // either case.
        restoreLessonView(id);
    } else if (mainQuery()) {
        // Without a table only the editable mode is restored.
        mainQuery()->setRequestLive(true);
    }
    SearchResultActive = false;
    searchSql_.clear();
}

void Tsuchen::bindGrid(bool bound) {
    // Unbinding deletes the model, and binding does nothing while a model exists, so there is at
    // most one model over the query.
    if (!bound) {
        DBGrid1->setModel(nullptr);
        delete gridModel_;
        gridModel_ = nullptr;
        return;
    }
    if (gridModel_ || !mainQuery()) return;
    gridModel_ = new engine::TableModel(mainQuery(), this);
    gridModel_->setColumns({QStringLiteral("Fremdwort"), QStringLiteral("Uebersetzung")},
                           {QStringLiteral("Fremdwort"), QStringLiteral("Übersetzung")});
    // Each column shows its stored text in the character set of its field.
    const int word = DatabaseOptions.wordCharset();
    const int translation = DatabaseOptions.translationCharset();
    // The first converter shows stored text and the second turns edits back into stored text, each
    // in the code page of its column.
    gridModel_->setDisplayConverter(
        [word, translation](const QString& field, const QString& s) {
            return platform::codec::toDisplay(s, field == QLatin1String("Fremdwort") ? word
                                                                                     : translation);
        },
        [word, translation](const QString& field, const QString& s) {
            return platform::codec::fromDisplay(
                s, field == QLatin1String("Fremdwort") ? word : translation);
        });
    DBGrid1->setModel(gridModel_);
    const QFontMetrics metrics(columnFonts_->fonts.value(0, DBGrid1->font()));
    // Example: an average character width of 14 gives a first column of max(220, 252) = 252
    // pixels.
    DBGrid1->setColumnWidth(0, std::max(220, metrics.averageCharWidth() * 18));
    DBGrid1->verticalHeader()->setDefaultSectionSize(std::max(22, metrics.height() + 6));
}

// --- Search --------------------------------------------------------------------

void Tsuchen::BuildSearchQuery() {
    if (!databaseOpen()) return;
    const platform::OwnerWindowScope owner(this);
    // The script is checked before the criteria are read, because criteria() converts the term
    // with edit1Charset_.
    const search::TermScript script =
        search::ChooseTermScript(Edit1->text(), chkGriechisch->isChecked());
    if (script.foreignScript && !chkGriechisch->isChecked()) {
        // The letters were typed in the foreign script: the field takes it on.
        chkGriechisch->setChecked(true);
        // true keeps the text as shown, so the typed letters are read in the foreign code page
        // instead of being converted from the old one.
        applyTermScript(true);
    }
    engine::Query* query = mainQuery();
    const search::SearchCriteria wanted = criteria();
    if (const QString tooLong = search::TermTooLongMessage(wanted, *query); !tooLong.isEmpty()) {
        platform::showMessage(tooLong, QStringLiteral("Hinweis"), platform::Icon::Information);
        Edit1->setFocus();
        return;
    }
    bindGrid(false);
    // searchSql_ is kept so reopenSearch and currentHits can put the same statement back or
    // recognise it on the query.
    SearchResultActive = true;
    searchSql_ = search::SearchSql(CurrentTablePath, wanted);
    int count = 0;
    try {
        count = search::RunSearch(*query, CurrentTablePath, wanted);
    } catch (...) {
        // A failed search is undone before the error goes on, so the main window is not left on a
        // half-opened query.
        SearchResultActive = false;
        searchSql_.clear();
        restoreLessonView(-1);
        throw;
    }
    if (count == 0) {
        // The lesson comes back before the message: the main window never
        // shows the empty result, whatever the activation does meanwhile.
        SearchResultActive = false;
        searchSql_.clear();
        restoreLessonView(-1);
        Labelanzahl->clear();
        platform::showMessage(QStringLiteral("Kein Eintrag gefunden"), QStringLiteral("Achtung"),
                              platform::Icon::None, platform::Buttons::Ok);
        return;
    }
    Labelanzahl->setText(QString::number(count));
    PageControl1->setCurrentWidget(Tabelle);
    bindGrid(true);
    Form1->ShowWordTypeAndDifficulty();
}

// Runs when the edit loses focus (see eventFilter) and replaces an invalid bound with 0.
void Tsuchen::Edit2Exit() { Edit2->setText(search::CorrectedSuccessFrom(Edit2->text(), Edit3->text())); }

// Runs when the edit loses focus and replaces an invalid bound with 100.
void Tsuchen::Edit3Exit() { Edit3->setText(search::CorrectedSuccessTo(Edit2->text(), Edit3->text())); }

void Tsuchen::chkGriechischClick() {
    applyTermScript();
    Edit1->setFocus();
}

void Tsuchen::applyTermScript(bool keepShownText) {
    const bool foreign = chkGriechisch->isChecked();
    const int charset = search::SearchFieldCharset(foreign);
    // The term keeps its stored characters; only how they are shown changes.
    // A term typed in letters that only the new code page holds keeps them.
    if (!keepShownText) {
        // The text is decoded with the old code page and shown in the new one, so the stored term
        // stays the same.
        const QString stored = platform::codec::fromDisplay(Edit1->text(), edit1Charset_);
        Edit1->setText(platform::codec::toDisplay(stored, charset));
    }
    edit1Charset_ = charset;
    if (Form1) {
        const QFont source = foreign ? Form1->DBFremdwort->font() : Form1->DBuebersetzung->font();
        QFont font = Edit1->font();
        font.setFamily(source.family());
        Edit1->setFont(font);
    }
}

void Tsuchen::DBGrid1CellClick(int row) {
    engine::Query* query = mainQuery();
    if (!query || !query->isActive() || row < 0) return;
    // The clicked row is taken as the query's record number, so the main window shows that word.
    query->setRecNo(row);
    Form1->ShowWordTypeAndDifficulty();
}

// Closing runs FormClose, which opens the clicked word's lesson in the main window on that word.
void Tsuchen::DBGrid1DblClick() { close(); }

bool Tsuchen::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == Edit1) {
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                BuildSearchQuery();
                return true;
            }
            // A typed double quote is swallowed and never reaches the term.
            if (key->text() == QLatin1String("\"")) return true;
        } else if (watched == Edit2 || watched == Edit3) {
            const QString text = key->text();
            // Only printable characters other than digits are blocked, so Backspace, Delete and
            // arrows still work.
            if (!text.isEmpty() && text.at(0).isPrint() &&
                !(text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9')))
                return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        // The correction runs and the event still goes on to the base filter.
        if (watched == Edit2) Edit2Exit();
        else if (watched == Edit3) Edit3Exit();
    }
    return QDialog::eventFilter(watched, event);
}

// --- Bulk operations -------------------------------------------------------------

QList<qint64> Tsuchen::currentHits() {
    engine::Query* query = mainQuery();
    if (!query) return {};
    // The main window may have put the query on a lesson meanwhile: the
    // operation is for the words of the search, never for that lesson.
    if (!query->isActive() || query->sql() != searchSql_) reopenSearch(false);
    return search::HitIds(*query);
}

void Tsuchen::btnopClick() {
    if (!SearchResultActive || !databaseOpen()) return;
    const platform::OwnerWindowScope owner(this);
    // The operation box items in order: new lesson, copy, move, delete, export.
    switch (cmboperation->currentIndex()) {
    case 0:
        copyIntoNewLesson();
        break;
    case 1:
        copyOrMove(false);
        break;
    case 2:
        copyOrMove(true);
        break;
    case 3: {
        // The keys are taken before the question, so the number asked about is the number deleted.
        const QList<qint64> ids = currentHits();
        if (platform::showMessage(search::DeleteQuestion(int(ids.size())), QString(),
                                  platform::Icon::Question,
                                  platform::Buttons::YesNo) != platform::Answer::Yes)
            return;
        closeAndRun([&] {
            search::DeleteHits(*Form1->Query, ids);
            // The lesson list is rebuilt from the lessons that still have words; when that fails,
            // the main window shows its first tab.
            if (!RebuildLessonListFromTable(Form1->lekbaum, *Form1->Query, baumlist))
                Form1->Tab1->setCurrentIndex(0);
        });
        break;
    }
    case 4:
        exportResult();
        break;
    default:
        break;
    }
}

void Tsuchen::closeAndRun(const std::function<void()>& operation) {
    // The window goes first, so that its close puts nothing back afterwards.
    closing_ = true;
    close();
    closing_ = false;
    SuppressFieldChanges quiet;
    operation();
    Form1->ShowWordTypeAndDifficulty();
    Form1->UpdateNavButtons();
}

void Tsuchen::copyOrMove(bool move) {
    QTreeWidget* tree = Form1->lekbaum;
    const QTreeWidgetItem* selected = tree->currentItem();
    const QString parentText =
        selected && selected->parent() ? selected->parent()->text(0) : QString();
    const QString nodeText = selected ? selected->text(0) : QString();
    kopieren->fillFrom(tree, parentText, nodeText);
    const int result = platform::execModal(*kopieren);
    // ResultLesson means a lesson and not one of its sections was picked, which gives no target.
    if (result == platform::ResultLesson) {
        platform::showMessage(
            QStringLiteral("Es muss eine untergeordnete Lektion ausgewählt werden !"));
        return;
    }
    if (result != platform::ResultSection) return;
    const QString target = kopieren->chosenCode();
    if (target.size() != LessonCodeLength) return;
    // The keys are read before closeAndRun, because the close clears the search they come from.
    const QList<qint64> ids = currentHits();
    closeAndRun([&] {
        if (move)
            search::MoveHits(*Form1->Query, ids, target);
        else
            search::CopyHits(*Form1->Query, ids, target, ProgressInWindow());
        SelectCurrentLessonNode(Form1->lekbaum);
    });
}

void Tsuchen::copyIntoNewLesson() {
    umbe->prepareNewLesson();
    umbe->buchsbox->setCurrentIndex(0);
    umbe->zahlbox->setCurrentIndex(0);
    umbe->setWindowTitle(QStringLiteral("Neue Lektion"));
    if (platform::execModal(*umbe) != platform::ResultOk) return;
    const QString number = umbe->enummer->text().trimmed();
    const QString letter = umbe->buchsbox->currentText();
    const QString digit = umbe->zahlbox->currentText();
    const QString title = umbe->mthema->text();
    // Refusals leave the window open with its result.
    if (!IsValidLessonNumber(number)) {
        ShowLessonResult(LessonResult::InvalidLesson);
        return;
    }
    if (LessonExists(baumlist, LessonCode(NormalizeLessonNumber(number), letter, digit))) {
        ShowLessonResult(LessonResult::LessonExists);
        return;
    }
    const QList<qint64> ids = currentHits();
    // A copy of the statement is needed because the close inside closeAndRun clears searchSql_
    // before the lambda runs.
    const QStringList searchSql = searchSql_;
    closeAndRun([&] {
        const LessonResult result =
            search::CopyHitsToNewLesson(*Form1->Query, baumlist, number, letter, digit, title, ids,
                                        searchSql, ProgressInWindow());
        ShowLessonResult(result);
        RebuildLessonTree(Form1->lekbaum, baumlist);
        SelectCurrentLessonNode(Form1->lekbaum);
    });
}

void Tsuchen::exportResult() {
    const QList<qint64> ids = currentHits();
    // Without an export handler nothing is exported.
    if (!exportHits) return;
    const QList<QWidget*> controls{btnop, DBGrid1, cmboperation, PageControl1};
    for (QWidget* control : controls)
        control->setEnabled(false);
    bindGrid(false);
    struct Restore {
        Tsuchen* window;
        QList<QWidget*> controls;
        // Runs even when exportHits throws, so the controls come back and the search is shown
        // again with its number of hits.
        ~Restore() {
            for (QWidget* control : controls)
                control->setEnabled(true);
            window->reopenSearch(false);
            window->bindGrid(true);
            if (Form1 && Form1->Query->isActive())
                window->Labelanzahl->setText(QString::number(Form1->Query->recordCount()));
        }
    } restore{this, controls};
    exportHits(ids);
}
