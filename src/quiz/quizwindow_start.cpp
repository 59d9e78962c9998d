// Starting a quiz: the words are selected and prepared, the main window
// steps aside and the first word is shown.
#include "database/currentdatabase.h"
#include "database/databaseoptions.h"
#include "database/lessons.h"
#include "database/lessontree.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/progresswindows.h"
#include "platform/error.h"
#include "platform/folders.h"
#include "platform/messagebox.h"
#include "quiz/quizoptionspage.h"
#include "quiz/quizstart.h"
#include "quiz/quizwindow.h"
#include "quiz/selectionoptions.h"

#include <QCheckBox>
#include <QDir>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>

// Set true by startQuiz when no quiz window exists, and by FormPaint when no quiz could be opened.
// openQuiz clears it before calling FormPaint and reads it afterwards, so FormPaint reports
// failure through this flag rather than through a return value.
bool QuizNotStarted = false;

// Without a quiz window (abfrag null), the failure is recorded in QuizNotStarted and false is
// returned; otherwise the window opens the quiz.
bool startQuiz(const QStringList& lessonCodes) {
    if (!abfrag) {
        QuizNotStarted = true;
        return false;
    }
    return abfrag->startQuiz(lessonCodes);
}

namespace {

// The selection filters that let every word of the lessons qualify.
void resetSelectionFilters(TSelectionOptionsRec& o) {
    // RadioButton1 to RadioButton3 are not touched, so a reset keeps the direction the user chose
    // and only widens which words qualify.
    o.CheckBox1 = false;
    o.ComboBox1 = 0;
    o.sl = o.l = o.n = o.s = o.ss = true;
    o.cbgenus = o.cbgeni = o.cbsf = false;
    o.SelStart = 0;
    // SelStart 0 with SelEnd MaxPercent gives the full band 0..100 of right answers.
    o.SelEnd = TSelectionOptionsRec::MaxPercent;
    o.Position = 0;
}

// Shown when the selection still finds no word after the filters were reset.
const QString NoCompleteWordMessage =
    QStringLiteral("Die gewählten Lektionen enthalten keine Vokabel, bei der Fremdwort und "
                   "Übersetzung eingegeben sind.");

} // namespace

bool Tabfrag::startQuiz(const QStringList& lessonCodes) {
    // openPool reads these codes as the selection of a new quiz.
    QuizLessonCodes = lessonCodes;
    return openQuiz(false);
}

bool Tabfrag::openQuiz(bool resuming) {
    // vonh is unchecked so that FormPaint takes its full path and opens a store instead of
    // returning early.
    vonh->setChecked(false);
    // Letztewieder carries the resume request into FormPaint and is unchecked afterwards, so a
    // later FormPaint does not resume again.
    Letztewieder->setChecked(resuming);
    ListBox3->clear();
    ListBox4->clear();
    if (fosc) fosc->start();
    QuizNotStarted = false;
    FormPaint();
    Letztewieder->setChecked(false);
    // FormPaint has already cleaned up its own failure; this window only hides, and the main
    // window is brought back when a resume was asked for.
    if (QuizNotStarted) {
        hide();
        if (resuming && Form1) Form1->show();
        return false;
    }
    // Success: the quiz window comes to the front with the focus on the answer field Edit5.
    show();
    raise();
    activateWindow();
    Edit5->setFocus();
    // The proposals are built once the pool is open.
    FillMultipleChoice();
    return true;
}

void Tabfrag::FormPaint() {
    applySpecialFormCaptions(captions_);
    // The answer field is cleared with edit5Busy_ set, and its break count restarts at zero for
    // the new quiz.
    edit5Busy_ = true;
    Edit5->clear();
    edit5Busy_ = false;
    edit5Breaks_ = 0;
    // For example, database name "Vok" and language "E" give WorkDir/data/VokE.lab.
    QuizLabPath = QDir(WorkDir).filePath(QStringLiteral("data/") + CurrentDatabaseName +
                                         CurrentLanguage + QStringLiteral(".lab"));
    QuizTablePath = CurrentTablePath;
    // True only when the callback is set and reports the character window as visible.
    CharWindowWasOpen = charWindowVisible && charWindowVisible();
    // With vonh ticked only the progress window is stopped; no store or engine is touched.
    // openQuiz always unticks it first.
    if (vonh->isChecked()) {
        if (fosc) fosc->finish();
        return;
    }
    // The main menus stay locked while the quiz runs; the failure path below unlocks them again.
    LockMainMenus();
    StopDemoTimer();
    if (store_) store_->close();
    // The engine is released before store_ and resumeStore_ are replaced, since it was built on a
    // reference to one of them.
    engine_.reset();
    store_ = std::make_unique<TableQuizStore>(QuizTablePath);
    // When the store changes the lesson list, the main window's lesson tree is rebuilt from
    // baumlist.
    store_->lessonListChanged = [] {
        if (Form1) RebuildLessonTree(Form1->lekbaum, baumlist);
    };
    // A resumed quiz keeps the state its words had at the interruption.
    const bool resuming = Letztewieder->isChecked();
    resumeStore_.reset();
    // On resume the engine reads through resumeStore_, which wraps store_.
    if (resuming) resumeStore_ = std::make_unique<ResumeQuizStore>(*store_);
    engine_ = std::make_unique<QuizEngine>(resuming ? static_cast<QuizStore&>(*resumeStore_)
                                                    : static_cast<QuizStore&>(*store_),
                                           QuizOptions);
    engine_->setDatabaseFacts(DatabaseOptions.WordFont, WordFontCharset());
    // Memo2 holds the quiz direction: the resume record's text, or the current selection's 1, 2 or
    // 3.
    Memo2->setPlainText(resuming ? ResumeRecord.direction
                                 : QString::number(SelectionOptions.direction()));
    if (Form1) Form1->hide();
    ListBox6->clear();

    // failed marks an error that openPool has already reported; only an empty selection leads to
    // the offer below.
    bool failed = false;
    bool started = openPool(resuming, failed);
    if (!started && !failed && fosc) fosc->finish();
    // "Ja" lets every complete word of the lessons in: the quiz the user asked
    // for then starts on them at once instead of sending them back to the menu.
    if (!started && !failed && offerSelectionReset() && !resuming) {
        if (fosc) fosc->start();
        started = openPool(false, failed);
        if (!started && !failed)
            platform::showMessage(NoCompleteWordMessage, QStringLiteral("Mitteilung"),
                                  platform::Icon::Information);
    }
    // Failure: QuizNotStarted makes openQuiz hide the window; the store is closed, the menus
    // unlocked and the main window shown again.
    if (!started) {
        if (fosc) fosc->finish();
        QuizNotStarted = true;
        store_->close();
        hide();
        UnlockMainMenus();
        if (Form1) Form1->show();
        return;
    }

    // Only Panel2 stays visible; OK is enabled and BitBtn4 disabled for the first word.
    Panel1->hide();
    Panel2->show();
    Panel3->hide();
    Panel4->hide();
    Panel7->hide();
    OkBtn->setEnabled(true);
    BitBtn4->setEnabled(false);
    setLeavingCommandsEnabled(true);
    showCurrentWord();
    leisteo();
    leiste();
    ShowAttemptLabel();
    StartDemoTimer();
    if (fosc) fosc->finish();
}

// Returns whether a pool was opened. failed is set only when a platform::Error is caught, and only
// after it has been reported.
bool Tabfrag::openPool(bool resuming, bool& failed) {
    try {
        // A resume takes its selection from ResumeRecord, combined with the current options; a new
        // quiz takes the codes stored by startQuiz.
        const QuizSelection selection = resuming ? ResumeRecord.selection(SelectionOptions)
                                                 : QuizSelection{QuizLessonCodes, SelectionOptions};
        QuizSelectionOptions = selection.options;
        // Forwards the store's progress to the progress window, if one exists.
        const QuizStore::Progress progress = [](int done, int total) {
            if (fosc) fosc->setProgress(done, total);
        };
        if (!resuming) return engine_->start(selection, progress);
        // A resume that finds nothing returns false without setting failed, like an empty
        // selection.
        if (!engine_->resume(selection, progress)) return false;
        QuizEngine& e = *engine_;
        const InterruptedQuizRecord& r = ResumeRecord;
        // The total is taken anew (words may have been added or deleted);
        // what remains is the pool actually found, so the quiz neither
        // ends early nor runs past its words.
        e.QuizTotal = resumeStore_->selectedCount();
        e.QuizRemaining = static_cast<int>(e.pool().size());
        // For example, a recorded 0 becomes 1, and a recorded 50 with only 40 words selected
        // becomes 40.
        e.QuizReached = std::clamp<int>(r.QuizReached, 1, e.QuizTotal);
        e.QuizRightCount = r.QuizRightCount;
        e.QuizWrongCount = r.QuizWrongCount;
        e.QuizRandomIndex = r.QuizRandomIndex;
        // The ten per-attempt counters are carried over one by one.
        for (int k = 0; k < 10; ++k)
            e.KnownAtAttempt[k] = r.KnownAtAttempt[k];
        return true;
    } catch (const platform::Error& error) {
        failed = true;
        if (fosc) fosc->finish();
        platform::showMessage(error.message(), QStringLiteral("Fehler"), platform::Icon::Error);
    }
    return false;
}

bool Tabfrag::offerSelectionReset() {
    // true only on "Ja", after the filters have been reset and written to SelectionOptionsPath.
    if (platform::showMessage(
            QStringLiteral("Es konnten keine Vokabeln gefunden werden, die der Auswahl "
                           "entsprechen. Sollen die Auswahloptionen auf den Standard "
                           "zurückgesetzt werden, so dass eine Abfrage wieder möglich ist?"),
            QStringLiteral("Mitteilung"), platform::Icon::Question,
            platform::Buttons::YesNo) != platform::Answer::Yes)
        return false;
    resetSelectionFilters(SelectionOptions);
    saveSelectionOptions();
    return true;
}
