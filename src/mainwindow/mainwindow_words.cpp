// Word editing and navigation in the main window: the record commands, the
// word-class and difficulty lists, the duplicate warning, the notebook pages,
// the lesson tree and the mouse wheel in the grid.
#include "mainwindow/mainwindow.h"

#include "database/currentdatabase.h"
#include "database/databaseoptions.h"
#include "database/generaloptions.h"
#include "database/lessons.h"
#include "database/lessontree.h"
#include "database/vocabularytable.h"
#include "engine/fieldbinder.h"
#include "engine/query.h"
#include "engine/tablemodel.h"
#include "mainwindow/typingaids.h"
#include "mainwindow/wordtext.h"
#include "platform/messagebox.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QWheelEvent>

namespace {
const QString IncompleteRecord = QStringLiteral("Bitte zuerst Datensatz vervollständigen");
}

// Connects each toolbar button and its menu action to the same slot, so a command behaves the same
// from either. It dereferences Query, Datenquelle, binder and the widgets, so all of them must
// exist before it runs.
void TForm1::wireCommands() {
    connect(SpeedCreate, &QToolButton::clicked, this, &TForm1::SpeedCreateClick);
    connect(VokabelNeu1, &QAction::triggered, this, &TForm1::SpeedCreateClick);
    connect(SpeedSave, &QToolButton::clicked, this, &TForm1::SpeedSaveClick);
    connect(VokabelSpeichern1, &QAction::triggered, this, &TForm1::SpeedSaveClick);
    connect(SpeedDelete, &QToolButton::clicked, this, &TForm1::SpeedDeleteClick);
    connect(VokabelLoeschen1, &QAction::triggered, this, &TForm1::SpeedDeleteClick);
    connect(SpeedFirst, &QToolButton::clicked, this, &TForm1::SpeedFirstClick);
    connect(ErsteVokabel1, &QAction::triggered, this, &TForm1::SpeedFirstClick);
    connect(SpeedPrior, &QToolButton::clicked, this, &TForm1::SpeedPriorClick);
    connect(VorherigeVokabel1, &QAction::triggered, this, &TForm1::SpeedPriorClick);
    connect(Speednext, &QToolButton::clicked, this, &TForm1::SpeednextClick);
    connect(NaechsteVokabel1, &QAction::triggered, this, &TForm1::SpeednextClick);
    connect(SpeedLast, &QToolButton::clicked, this, &TForm1::SpeedLastClick);
    connect(LetzteVokabel1, &QAction::triggered, this, &TForm1::SpeedLastClick);
    // A menu shortcut sets a fixed row of the word-class list and then stores it as a user's
    // choice would. WortartChange stores the row plus one, so Ausdruck1 (row 12) writes 13.
    connect(verb1, &QAction::triggered, this, [this] { selectWordClass(0); });
    connect(Nomen1, &QAction::triggered, this, [this] { selectWordClass(1); });
    connect(adjektiv1, &QAction::triggered, this, [this] { selectWordClass(2); });
    connect(Ausdruck1, &QAction::triggered, this, [this] { selectWordClass(12); });
    // Only a choice of the user writes the record, not a refresh of the list.
    connect(wortart, &QComboBox::activated, this, &TForm1::WortartChange);
    connect(Schwcom, &QComboBox::activated, this, &TForm1::schwcomChange);
    connect(Tab1, &QTabWidget::currentChanged, this, &TForm1::Tab1Change);
    connect(DBGitter, &QTableView::doubleClicked, this, &TForm1::DBGitterDblClick);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm1::SpeedButton2Click);
    connect(lekbaum, &QTreeWidget::itemClicked, this, &TForm1::lekbaumClick);
    connect(Abfragen, &QAction::triggered, this, &TForm1::AbfragenClick);
    connect(SpeedAbfragen, &QToolButton::clicked, this, &TForm1::AbfragenClick);
    connect(Neu, &QAction::triggered, this, &TForm1::NeuClick);
    connect(SpeedNew, &QToolButton::clicked, this, &TForm1::NeuClick);
    connect(oeffnen, &QAction::triggered, this, &TForm1::oeffnenClick);
    connect(Vokabeln, &QMenu::aboutToShow, this, &TForm1::VokabelnClick);
    connect(SpeedOpen, &QToolButton::clicked, this, &TForm1::oeffnenClick);
    // The four recent-file entries open databases 1 to 4. The loop index is captured by value, so
    // each lambda keeps its own number.
    const std::array<QAction*, 4> recent{mit1, mit2, mit3, mit4};
    for (int i = 0; i < 4; ++i)
        connect(recent[i], &QAction::triggered, this, [this, i] { openRecentDatabase(i + 1); });
    // After any move of the query, the navigation buttons and the word-class and difficulty lists
    // are brought to the new record.
    connect(Query, &engine::Query::scrolled, this, [this] {
        UpdateNavButtons();
        ShowWordTypeAndDifficulty();
    });
    // The statistics follow the current word while their page is shown.
    auto statistics = [this] {
        // The statistics refresh only while the window is visible, SuppressFieldChange is clear,
        // page 1 is current and the quiz is not shown.
        if (isVisible() && !SuppressFieldChange && Tab1->currentIndex() == 1 &&
            !(hooks.quizVisible && hooks.quizVisible()))
            refreshStatistics();
    };
    connect(Query, &engine::Query::scrolled, this, statistics);
    connect(Query, &engine::Query::recordChanged, this, statistics);
    // A change in the number of rows can enable or disable the first, prior, next and last
    // commands.
    connect(Query, &engine::Query::rowsChanged, this, &TForm1::UpdateNavButtons);
    // The filter watches two things: focus leaving the foreign-word field, for the duplicate
    // check, and wheel turns on the grid. The grid's viewport, not the view, receives the wheel
    // events.
    DBFremdwort->installEventFilter(this);
    DBGitter->viewport()->installEventFilter(this);
    DBGitter->setModel(Datenquelle);
    binder->bindView(DBGitter);
    // Columns are sized after a reset only while the table page (index 2) is current. Tab1Change
    // sizes them when that page is entered.
    connect(Datenquelle, &QAbstractItemModel::modelReset, this, [this] {
        if (Tab1->currentIndex() == 2) sizeTableColumns();
    });
    wireLessonCommands();

    // The Greek and Hebrew typing aids and Ctrl+1..Ctrl+9 in the word fields.
    auto* aids = new TypingAids(this, [this] {
        // The aids get a condition that holds only while the query is open, can be modified and
        // SuppressFieldChange is clear.
        return Query->isActive() && Query->canModify() && !SuppressFieldChange;
    });
    aids->watch(DBFremdwort);
    // The seven form fields are watched besides the foreign-word field. The translation field is
    // not among them.
    for (QLineEdit* field : {DBGenetiv, DBPraeFut, DBPerAor, DBPerfekt, DBFuturPassiv,
                             DBAoristPassiv, DBPerfektPassiv})
        aids->watch(field);
    // Navigation, F9-F12 and a new record load other words into the fields.
    connect(Query, &engine::Query::scrolled, aids, &TypingAids::recordLoaded);
    // Both a scroll and an opening tell the aids that another record now fills the fields.
    connect(Query, &engine::Query::opened, aids, &TypingAids::recordLoaded);
}

namespace {

// A field is left when the focus goes on to another control of its window:
// another window taking the activation (the special characters, a message
// box) or a menu opening leaves the user in the field.
bool leavesForAnotherControl(const QWidget* window, QEvent* focusOut) {
    // Losing focus to window activation, a popup or the menu bar counts as staying in the field,
    // so the duplicate warning is not raised then.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(focusOut)->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
        reason == Qt::MenuBarFocusReason)
        return false;
    // Otherwise the field counts as left only when the new focus widget is in the same top-level
    // window. No focus widget at all also counts as staying.
    const QWidget* next = QApplication::focusWidget();
    return next && next->window() == window;
}

} // namespace

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // The focus-out is not consumed. After the duplicate check it falls through to the base
    // filter, so the field still receives it.
    if (watched == DBFremdwort && event->type() == QEvent::FocusOut &&
        leavesForAnotherControl(this, event))
        DBFremdwortExit();
    if (watched == DBGitter->viewport() && event->type() == QEvent::Wheel && Query->isActive()) {
        // One notch away from the user moves one record back; part notches move nothing.
        const int notches = static_cast<QWheelEvent*>(event)->angleDelta().y() / 120;
        if (notches != 0)
            Query->moveBy(-notches);
        // The wheel event is consumed even when nothing moved, so the grid never scrolls by itself
        // away from the current record.
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// With no open query there is nothing to check and every command may go on. Otherwise
// CheckRecordComplete judges the shown texts of the foreign-word and translation fields together
// with the query.
bool TForm1::CheckRecordCompleteHere() {
    if (!Query->isActive())
        return true;
    return CheckRecordComplete(DBFremdwort->toPlainText(), DBuebersetzung->toPlainText(), *Query);
}

// --- record commands ------------------------------------------------------------

void TForm1::SpeedCreateClick() {
    if (!Query->isActive())
        return;
    // The input page is shown first, so the note and the focus land on its fields.
    Tab1->setCurrentIndex(0);
    // Checks the two widgets directly rather than through CheckRecordCompleteHere. Either field
    // being empty blocks the new record.
    if (DBFremdwort->toPlainText().isEmpty() || DBuebersetzung->toPlainText().isEmpty()) {
        platform::showMessage(IncompleteRecord, QStringLiteral("Hinweis"), platform::Icon::Information);
        DBFremdwort->setFocus();
        return;
    }
    // Pending edits of the current word are posted first, so insert starts from Browse state.
    if (Query->state() != engine::Query::State::Browse)
        Query->post();
    // The option to append new words at the end of the lesson is kept and
    // shown only; a new word always goes where insert puts it.
    Query->insert();
    // The new record takes the values WriteNewRecordValues sets for the current lesson and is
    // posted at once, so it is stored even if left blank.
    WriteNewRecordValues(*Query, CurrentLessonCode);
    Query->post();
    ShowWordTypeAndDifficulty();
    UpdateNavButtons();
    DBFremdwort->setFocus();
}

void TForm1::SpeedSaveClick() {
    if (!Query->isActive())
        return;
    Tab1->setCurrentIndex(0);
    // Posts only when the record is complete and in edit or insert state. Either way the buttons
    // are refreshed and the focus goes back to the foreign word.
    if (CheckRecordCompleteHere() && Query->state() != engine::Query::State::Browse)
        Query->post();
    UpdateNavButtons();
    DBFremdwort->setFocus();
}

void TForm1::SpeedDeleteClick() {
    if (!Query->isActive())
        return;
    // On the table page the command deletes the marked words through the hook instead, without the
    // question below and without leaving the page.
    if (Tab1->currentIndex() == 2) {
        if (hooks.deleteMarkedWords)
            hooks.deleteMarkedWords();
        return;
    }
    Tab1->setCurrentIndex(0);
    if (platform::showMessage(QStringLiteral("Soll die Vokabel wirklich gelöscht werden ?"),
                              QStringLiteral("Frage"), platform::Icon::Question,
                              platform::Buttons::YesNo) != platform::Answer::Yes)
        return;
    // With one word left, a blank word is inserted first, then the old word is found again by id
    // and deleted, and the cursor is set on the blank one. Both ids are taken because the insert
    // and the delete move the cursor. If the old id cannot be located, nothing is deleted.
    if (Query->recordCount() < 2) {
        // A lesson never becomes empty: its last word gives way to a blank one.
        if (Query->state() != engine::Query::State::Browse)
            Query->cancel();
        const qint64 old = Query->currentId();
        InsertNewWordRecord(*Query, CurrentLessonCode);
        const qint64 blank = Query->currentId();
        if (Query->locate(old))
            Query->deleteRecord();
        Query->locate(blank);
    } else {
        Query->deleteRecord();
    }
    ShowWordTypeAndDifficulty();
    UpdateNavButtons();
}

// --- navigation ---------------------------------------------------------------

void TForm1::SpeedFirstClick() { navigate([this] { Query->first(); }); }
void TForm1::SpeedLastClick() { navigate([this] { Query->last(); }); }
void TForm1::SpeedPriorClick() {
    navigate([this] {
        // At the first record nothing moves, but the checks and refreshes in navigate still run.
        if (!Query->bof())
            Query->prior();
    });
}
void TForm1::SpeednextClick() {
    navigate([this] {
        if (!Query->eof())
            Query->next();
    });
}

// The search window is closed before anything else, even when the query is closed or the record is
// incomplete. An incomplete record blocks the move, so the user stays on it. Focus returns to the
// foreign word only on the input page.
void TForm1::navigate(const std::function<void()>& move) {
    if (hooks.closeSearchWindow)
        hooks.closeSearchWindow();
    if (!Query->isActive() || !CheckRecordCompleteHere())
        return;
    move();
    UpdateNavButtons();
    ShowWordTypeAndDifficulty();
    if (Tab1->currentIndex() == 0)
        DBFremdwort->setFocus();
}

// --- word class and difficulty ---------------------------------------------------

void TForm1::selectWordClass(int item) {
    // setCurrentIndex does not emit activated, so WortartChange is called here by hand.
    wortart->setCurrentIndex(item);
    WortartChange();
}

void TForm1::WortartChange() {
    // List rows count from 0 and stored codes from 1, so row 0 stores 1 and row 12 stores 13. No
    // selection (-1) writes nothing.
    if (Query->isActive() && Query->canModify() && wortart->currentIndex() >= 0)
        Query->setValue(QStringLiteral("Wortart"), wortart->currentIndex() + 1);
}

void TForm1::schwcomChange() {
    // Difficulty follows the same rule: row 2 stores 3, and -1 writes nothing.
    if (Query->isActive() && Query->canModify() && Schwcom->currentIndex() >= 0)
        Query->setValue(QStringLiteral("Schwierigkeit"), Schwcom->currentIndex() + 1);
}

// --- duplicate warning ----------------------------------------------------------

void TForm1::DBFremdwortExit() {
    // Runs only with the cbdopp option set, an open query and SuppressFieldChange clear. The word
    // is read from the query, not the widget, and an empty word is not checked.
    if (!GeneralOptions.cbdopp || !Query->isActive() || SuppressFieldChange)
        return;
    const QString word = Query->asString(QStringLiteral("Fremdwort"));
    if (word.isEmpty())
        return;
    // The current record's id and the table path go into the query that DuplicateWordQuery builds.
    const DuplicateQuery duplicate = DuplicateWordQuery(word, Query->currentId(), CurrentTablePath);
    // querytemp is closed before the new SQL and again after counting, so it is left closed
    // whether or not a duplicate was found.
    querytemp->close();
    querytemp->setSql(duplicate.lines);
    querytemp->open();
    const bool found = querytemp->recordCount() > 0;
    querytemp->close();
    if (found)
        platform::showMessage(QStringLiteral("Die Vokabel \"") + duplicate.shownWord +
                                  QStringLiteral("\" existiert schon in dieser Datenbank."),
                              QStringLiteral("Warnung"), platform::Icon::Warning);
}

// --- notebook pages ---------------------------------------------------------------

void TForm1::reopenKeeping(qint64 id, bool live) {
    // Reopens with the given live flag and returns to the record with this id. An id of 0 or less
    // leaves the query where the reopening puts it. Afterwards the lesson node, the lists and the
    // buttons follow the record.
    Query->setRequestLive(live);
    ReopenLessonQuery(*Query);
    if (id > 0)
        Query->locate(id);
    SelectCurrentLessonNode(lekbaum);
    ShowWordTypeAndDifficulty();
    UpdateNavButtons();
}

void TForm1::Tab1Change(int index) {
    // The previous page is kept so that leaving the input page can be told apart from other
    // switches.
    const int previous = currentPage_;
    currentPage_ = index;
    if (hooks.closeSearchWindow)
        hooks.closeSearchWindow();
    // Only the table page shows the words read-only. The flag follows the page
    // even while no query is open (a restore closes it), so that the next
    // opening is editable again.
    Query->setRequestLive(index != 2);
    if (!Query->isActive())
        return;
    // Edits are posted before the query is reopened below.
    if (Query->state() != engine::Query::State::Browse)
        Query->post();
    const qint64 id = Query->currentId();
    // idlist is emptied whenever the table page is entered.
    if (index == 2)
        idlist->clear();
    reopenKeeping(id, index != 2);
    if (index == 2) sizeTableColumns();
    // The count is set only when the input page is left. For example, 0→2 sets it and 1→2 does
    // not.
    if (previous == 0 && index != 0)
        anzeintrag->setText(QString::number(Query->recordCount()));
    if (index == 1)
        refreshStatistics();
}

// Switches to the input page with Tab1's signals blocked, so Tab1Change runs no reopen of its own.
// currentPage_ is therefore set by hand, and reopenKeeping makes the query live on the same
// record.
void TForm1::DBGitterDblClick() {
    if (!Query->isActive())
        return;
    const qint64 id = Query->currentId();
    Tab1->blockSignals(true);
    Tab1->setCurrentIndex(0);
    Tab1->blockSignals(false);
    currentPage_ = 0;
    reopenKeeping(id, true);
}

// --- capitals and hint -------------------------------------------------------------

void TForm1::Button1Click() {
    if (!Query->isActive() || !Query->canModify())
        return;
    const QString before = Query->asString(QStringLiteral("Uebersetzung"));
    const QString after = CapitaliseTranslationLines(before);
    // Writes only when capitalising changed the text. SpeedSaveClick then applies its completeness
    // check and posts.
    if (after != before)
        Query->setValue(QStringLiteral("Uebersetzung"), after);
    SpeedSaveClick();
}

void TForm1::SpeedButton2Click() {
    platform::showMessage(
        QStringLiteral("Trennen Sie im Übersetzungsfeld verschiedene Übersetzungen durch "
                       "Zeilenwechsel. Synonyme Wörter können durch Semikolon getrennt werden. "
                       "Mehr dazu in der Hilfe unter \"Eingeben von Vokabeln\"."),
        QStringLiteral("Information"), platform::Icon::Information);
}

// --- quiz ---------------------------------------------------------------------

void TForm1::AbfragenClick() {
    if (!Query->isActive())
        return;
    // A read-only query, as on the table page, is reopened live on the same record before the
    // check. The quiz selection then starts from the first record.
    if (!Query->canModify())
        reopenKeeping(Query->currentId(), true);
    if (!CheckRecordCompleteHere())
        return;
    Query->first();
    if (hooks.showQuizSelection)
        hooks.showQuizSelection();
}

// --- lesson tree ------------------------------------------------------------------

void TForm1::lekbaumClick() {
    const QString code = SelectedLessonCode(lekbaum);
    // An empty lesson code or a closed query does nothing.
    if (code.isEmpty() || !Query->isActive())
        return;
    if (!CheckRecordCompleteHere()) {
        // With an incomplete record the tree selection is put back on the current lesson, so the
        // tree and the shown words agree.
        SelectCurrentLessonNode(lekbaum);
        return;
    }
    // The live flag follows the current page, as in Tab1Change.
    Query->setRequestLive(Tab1->currentIndex() != 2);
    // Only a successful opening switches to the input page. The lists, buttons and count are
    // refreshed either way.
    if (OpenLesson(*Query, code))
        Tab1->setCurrentIndex(0);
    idlist->clear();
    ShowWordTypeAndDifficulty();
    UpdateNavButtons();
    anzeintrag->setText(QString::number(Query->recordCount()));
}
