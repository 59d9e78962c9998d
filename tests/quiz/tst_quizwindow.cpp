// A quiz through the quiz window on a real table: started over a lesson,
// answered through the window's controls, the counters read back from the
// table. With ORVILEX_SHOTS set to a folder the window is saved there after a
// right and after a wrong answer.
#include "database/currentdatabase.h"
#include "database/databasedisplay.h"
#include "database/databaseoptions.h"
#include "database/generaloptions.h"
#include "database/lessons.h"
#include "database/vocabularytable.h"
#include "engine/query.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/progresswindows.h"
#include "platform/buttonkeys.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/paths.h"
#include "quiz/quizoptionspage.h"
#include "quiz/quizstart.h"
#include "quiz/quizstore.h"
#include "quiz/quizwindow.h"
#include "quiz/selectionoptions.h"

#include <QAction>
#include <QApplication>
#include <QBarSet>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QStackedBarSeries>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// One table row's counters as countersOf reads them back: asked from Anzahl_Abfragen, wrong from
// Falsche_Antworten, attempts from Versuche, lastRight from Letzte_gewusst and done from
// Abgefragt. A default Counters is all zero and false, and that is also what a missing key reads
// as.
struct Counters {
    int asked = 0, wrong = 0, attempts = 0;
    bool lastRight = false, done = false;
};

// One word for addWords. The strings are raw pointers, so their text must stay alive until
// addWords has run. The foreign word and the translation are read as UTF-8.
struct Row {
    const char* lesson;
    const char* foreign;
    const char* translation;
    int asked;
    int wrong;
    int difficulty;
};

// Inserts every row through one query on the table, all inside one transaction that is committed
// after the loop. Besides the row's own fields, each record gets a null first value, fixed filler
// values, and a flag computed as asked > wrong. That flag is true for 4 asked and 1 wrong, but
// false for 2 and 2 or for 0 and 0.
void addWords(const QString& table, const QList<Row>& rows) {
    engine::Query q;
    q.addSql("SELECT * FROM " + engine::quoteLiteral(table) + " WHERE ID = -1");
    q.open();
    // All inserts share this transaction, which is committed once after the last row.
    engine::Transaction transaction(table);
    for (const Row& r : rows)
        q.insertRecord({QVariant(),
                        r.lesson,
                        QString::fromUtf8(r.foreign),
                        QString::fromUtf8(r.translation),
                        "",
                        "",
                        "",
                        "",
                        "",
                        "",
                        "",
                        "",
                        14,
                        "",
                        r.difficulty,
                        r.asked,
                        r.wrong,
                        3,
                        r.asked > r.wrong,
                        true});
    transaction.commit();
}

// Reads every row into a map keyed "lesson:foreign", for example "001A1:amare". Two rows with the
// same lesson and foreign word keep only the last one read, because QMap::insert replaces. The
// tests index a const map, so a key that is not there yields a default Counters rather than a new
// entry.
QMap<QString, Counters> countersOf(const QString& table) {
    engine::Query q;
    q.addSql("SELECT * FROM " + engine::quoteLiteral(table));
    q.open();
    QMap<QString, Counters> result;
    for (q.first(); !q.eof(); q.next())
        result.insert(q.asString("Lektion") + ":" + q.asString("Fremdwort"),
                      {q.asInteger("Anzahl_Abfragen"), q.asInteger("Falsche_Antworten"),
                       q.asInteger("Versuche"), q.asBoolean("Letzte_gewusst"),
                       q.asBoolean("Abgefragt")});
    return result;
}

// The text goes in as one insertion, not as key events. The tests put "\n" in it wherever the
// window is meant to see Enter, and pastedLinesSubmitOnce relies on several newlines arriving
// together.
void type(QPlainTextEdit* memo, const QString& text) {
    memo->setFocus();
    memo->insertPlainText(text);
}

// Does nothing unless ORVILEX_SHOTS is set. QVERIFY fails the running test if the PNG cannot be
// written, then returns only from this helper.
void saveShot(QWidget& w, const char* name) {
    const QString folder = qEnvironmentVariable("ORVILEX_SHOTS");
    if (folder.isEmpty()) return;
    QTest::qWait(50); // the chart lays itself out in the event loop
    QVERIFY(w.grab().save(folder + "/" + name + ".png"));
}

} // namespace

// State shared by all test functions: the temporary program folder, the table path, the main
// window behind the global Form1, the record of message boxes and the answer the box handler
// gives. The quiz window abfrag and fosc are created once in initTestCase and reused by every
// test.
class TestQuizWindow : public QObject {
    Q_OBJECT
    QTemporaryDir program;
    QString table;
    std::unique_ptr<TForm1> mainWindow;
    // Each message box request, in order. It is cleared in init, so every test counts only its own
    // boxes.
    QList<platform::MessageBoxRequest> boxes;
    // init does not reset this. A test that sets it to No sets it back to Yes itself.
    platform::Answer nextAnswer = platform::Answer::Yes;

    // Releases the table before removing its file, then recreates the table and fills it, so each
    // test starts with exactly the rows it gives.
    void freshTable(const QList<Row>& rows) {
        engine::Query q;
        engine::releaseTable(table);
        QFile::remove(table);
        CreateVocabularyTable(q, table);
        addWords(table, rows);
    }

  private slots:
    // Builds the folder layout the program expects under the temporary directory: a data folder,
    // plus a table with its .opt and .lst files beside it. The box handler is installed before any
    // window exists, so no dialog can block the run. Lesson list lines are a code followed by a
    // name, the same form that difficultWordsCopy later expects for 999Z9.
    void initTestCase() {
        platform::ensureFolder(program.filePath("data"));
        platform::ensureFolder(program.filePath("Latein"));
        table = program.filePath("Latein/Caesar.ol");
        freshTable({{"001A1", "amare", "lieben", 0, 0, 3}});
        TDatabaseOptionsRec::forNewDatabase("Latein").save(program.filePath("Latein/Caesar.opt"));
        LessonList({"001A1Verben", "002A1Nomen"}).save(program.filePath("Latein/Caesar.lst"));
        // Every request is recorded and answered with nextAnswer, so tests can choose Yes or No
        // per box and count the boxes afterwards.
        platform::setMessageBoxHandler([this](const platform::MessageBoxRequest& r) {
            boxes << r;
            return nextAnswer;
        });

        mainWindow = std::make_unique<TForm1>();
        // The global points at the window owned by mainWindow. cleanupTestCase resets it to null
        // after releasing the window.
        Form1 = mainWindow.get();
        // Both windows are plain heap objects that cleanupTestCase deletes.
        fosc = new Tfosc;
        abfrag = new Tabfrag;
        // What the program entry wires.
        Form1->hooks.languageChanged = [](const LanguageLabels& l) {
            abfrag->applyLanguageLabels(l);
        };
        Form1->hooks.fontsChanged = [](const DatabaseFonts& f) { abfrag->applyDatabaseFonts(f); };
        Form1->hooks.captionsChanged = [](const SpecialFormCaptions& c) {
            abfrag->applySpecialFormCaptions(c);
        };
        // The program folder passed here is the temporary directory, which is why the options
        // files are looked for under its data folder.
        Form1->FormCreate({}, program.path());
        Form1->OpenVocabularyDatabase(table);
        Form1->show();
        abfrag->FormCreate();
        // FormCreate has already filled the quiz window's labels, and the genitive prompt is
        // checked as one of them.
        QCOMPARE(abfrag->Label24->text(), QStringLiteral("Bitte Genitiv eingeben:"));
    }

    // Deletes the quiz window before fosc and the main window. It clears the globals and removes
    // the box handler, so nothing afterwards reaches freed windows.
    void cleanupTestCase() {
        delete abfrag;
        delete fosc;
        fosc = nullptr;
        mainWindow.reset();
        Form1 = nullptr;
        platform::setMessageBoxHandler({});
    }

    // Runs before each test function, so option changes made by one test do not leak into the
    // next. GeneralOptions is not reset here, which is why specialFormsAskedBeforeSubmitting
    // restores sbanz itself.
    void init() {
        boxes.clear();
        QuizOptions.loadDefaults();
        SelectionOptions = TSelectionOptionsRec();
    }

    // Three words in lesson 001A1 and one in 002A1. ire has two meanings separated by "\r\n", and
    // amare and ire start with counters already set (4/1 and 2/2).
    void quizOverALesson() {
        freshTable({{"001A1", "amare", "lieben", 4, 1, 3},
                    {"001A1", "videre", "sehen", 0, 0, 3},
                    {"001A1", "ire", "gehen\r\nlaufen", 2, 2, 3},
                    {"002A1", "rex", "König", 0, 0, 3}});
        // settingsPageDuringQuiz shows this combo setting MaxAttempts. Here "2" lets a word
        // answered wrong come back once.
        QuizOptions.ComboBox1 = "2";
        QVERIFY(startQuiz({"001A1"}));
        QVERIFY(!QuizNotStarted);
        QVERIFY(abfrag->isVisible());
        QVERIFY(!Form1->isVisible());
        QVERIFY(!Form1->DatenbankMenu->menuAction()->isEnabled());
        QVERIFY(!Form1->EinstellungenMenu->menuAction()->isEnabled());
        QVERIFY(Form1->HilfeMenu->menuAction()->isEnabled());
        QCOMPARE(abfrag->MemoFremd->toPlainText(), QStringLiteral("amare"));
        QCOMPARE(abfrag->Label1->text(), QStringLiteral("0/1/3"));
        // The attempt number. It reads "2" when ire returns later.
        QCOMPARE(abfrag->Label16->text(), QStringLiteral("1"));
        // The lesson code 001A1 is displayed as "1 A 1".
        QCOMPARE(abfrag->Label25->text(), QStringLiteral("1 A 1"));

        // Enter submits the one meaning required.
        type(abfrag->Edit5, "lieben\n");
        // After judging, Cancel is disabled and the translation is shown, until "&Weiter"
        // (BitBtn4) moves on.
        QCOMPARE(abfrag->Label9->text(), QStringLiteral("RICHTIG"));
        QVERIFY(abfrag->Panel3->isVisible());
        QVERIFY(!abfrag->CancelBtn->isEnabled());
        QCOMPARE(abfrag->MemoUebers->toPlainText(), QStringLiteral("lieben"));
        saveShot(*abfrag, "quizwindow-right");
        abfrag->BitBtn4->click();
        QVERIFY(abfrag->CancelBtn->isEnabled());
        QCOMPARE(abfrag->MemoFremd->toPlainText(), QStringLiteral("videre"));

        type(abfrag->Edit5, "sahen\n");
        QCOMPARE(abfrag->Label9->text(), QStringLiteral("FALSCH"));
        saveShot(*abfrag, "quizwindow-wrong");
        // Overruling a wrong verdict counts as right in the table too: videre ends with 1 asked
        // and 0 wrong.
        abfrag->Button6->click(); // "doch richtig"
        QCOMPARE(abfrag->Label9->text(), QStringLiteral("RICHTIG"));
        abfrag->BitBtn4->click();

        QCOMPARE(abfrag->MemoFremd->toPlainText(), QStringLiteral("ire"));
        QCOMPARE(abfrag->Label11->text(), QStringLiteral("2"));
        // The chart: a green bar of two right answers beside an empty red one.
        const QList<QBarSet*> bars = abfrag->tabrfSeries->barSets();
        // Two right answers so far (amare and the overruled videre), which Label11 also shows as
        // "2".
        QCOMPARE(bars.size(), 2);
        QCOMPARE(bars[0]->label(), QStringLiteral("Richtig"));
        QCOMPARE(bars[0]->color(), QColor(34, 221, 0));
        QCOMPARE(bars[0]->at(0), 2.0);
        QCOMPARE(bars[1]->label(), QStringLiteral("Falsch"));
        QCOMPARE(bars[1]->color(), QColor(255, 0, 0));
        QCOMPARE(bars[1]->at(1), 0.0);
        type(abfrag->Edit5, "fahren\n");
        QCOMPARE(abfrag->Label9->text(), QStringLiteral("FALSCH"));
        abfrag->BitBtn4->click();
        // The wrong word comes back at its second attempt.
        QCOMPARE(abfrag->MemoFremd->toPlainText(), QStringLiteral("ire"));
        // ire was answered "fahren" at attempt 1 and is asked again with the attempt label at 2.
        // "laufen" alone then suffices, one of its two meanings.
        QCOMPARE(abfrag->Label16->text(), QStringLiteral("2"));
        type(abfrag->Edit5, "laufen\n");
        QCOMPARE(abfrag->Label9->text(), QStringLiteral("RICHTIG"));
        abfrag->BitBtn4->click();

        // The last word done: the quiz ends without a question.
        QVERIFY(!abfrag->isVisible());
        // The window closed without any message box, and the main window's menus are enabled
        // again.
        QVERIFY(Form1->isVisible());
        QVERIFY(Form1->DatenbankMenu->menuAction()->isEnabled());
        QVERIFY(boxes.isEmpty());
        // Three right answers: amare and videre at the first attempt, so KnownAtAttempt[0] is 2,
        // and ire at the second, so KnownAtAttempt[1] is 1.
        QCOMPARE(abfrag->engine()->QuizRightCount, 3);
        QCOMPARE(abfrag->engine()->KnownAtAttempt[0], 2);
        QCOMPARE(abfrag->engine()->KnownAtAttempt[1], 1);

        const auto counters = countersOf(table);
        // amare goes from 4 asked to 5 and keeps 1 wrong. ire goes from 2 asked to 4 (two
        // attempts) and from 2 wrong to 3, because only the first attempt failed.
        QCOMPARE(counters["001A1:amare"].asked, 5);
        QCOMPARE(counters["001A1:amare"].wrong, 1);
        QVERIFY(counters["001A1:amare"].lastRight);
        QVERIFY(counters["001A1:amare"].done);
        QCOMPARE(counters["001A1:videre"].asked, 1);
        QCOMPARE(counters["001A1:videre"].wrong, 0);
        QCOMPARE(counters["001A1:ire"].asked, 4);
        QCOMPARE(counters["001A1:ire"].wrong, 3);
        QCOMPARE(counters["001A1:ire"].attempts, 1);
        QVERIFY(counters["001A1:ire"].lastRight);
        // Another lesson keeps what it had.
        QCOMPARE(counters["002A1:rex"].attempts, 3);
        // rex keeps the attempts of 3 and the done flag of true that addWords writes for every
        // row.
        QVERIFY(counters["002A1:rex"].done);
    }

    // A quiz of ten words answered by keys alone: the answer, Enter to submit
    // it, Enter again on "&Weiter", with Return and the keypad's Enter alike.
    void answeredByKeysAlone() {
        // From here on, Enter on a focused button presses it. The test relies on that for the
        // second Enter on "&Weiter".
        platform::installEnterPressesFocusedButton();
        QStringList foreign, translation;
        // The pointers are taken in a second loop, only after texts is complete, and texts lives
        // until freshTable has inserted the rows.
        QByteArrayList texts; // what the rows point to
        QList<Row> rows;
        for (int k = 0; k < 10; ++k) {
            foreign << QStringLiteral("verbum%1").arg(k);
            translation << QStringLiteral("Wort %1").arg(k);
            texts << foreign[k].toUtf8() << translation[k].toUtf8();
        }
        for (int k = 0; k < 10; ++k)
            rows.append({"001A1", texts[2 * k].constData(), texts[2 * k + 1].constData(), 0, 0, 3});
        freshTable(rows);
        QVERIFY(startQuiz({"001A1"}));
        abfrag->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(abfrag));
        // Even k uses Return and odd k uses the keypad Enter, so across ten words both keys are
        // used five times, for submitting and for "&Weiter" alike.
        for (int k = 0; k < 10; ++k) {
            const auto [key, modifiers] = k % 2 ? std::pair{Qt::Key_Enter, Qt::KeypadModifier}
                                                : std::pair{Qt::Key_Return, Qt::NoModifier};
            QCOMPARE(QApplication::focusWidget(), abfrag->Edit5);
            // The order of the words is not assumed: the word on screen is looked up to find its
            // translation.
            const qsizetype word = foreign.indexOf(abfrag->MemoFremd->toPlainText());
            QVERIFY(word >= 0);
            QTest::keyClicks(QApplication::focusWidget(), translation[word]);
            QTest::keyClick(QApplication::focusWidget(), key, modifiers);
            QCOMPARE(abfrag->Label9->text(), QStringLiteral("RICHTIG"));
            // Judging moves focus to "&Weiter", so the next key click goes to the button and not
            // to the answer field.
            QCOMPARE(QApplication::focusWidget(), abfrag->BitBtn4);
            QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        }
        QVERIFY(!abfrag->isVisible());
        QCOMPARE(abfrag->engine()->QuizRightCount, 10);
        // Each of the ten words was asked exactly once and never counted wrong.
        for (const Counters& c : countersOf(table)) {
            QCOMPARE(c.asked, 1);
            QCOMPARE(c.wrong, 0);
        }
    }

    // A held key acts once: Enter, Space on "&Weiter" and its mnemonic alike.
    // The X server repeats a held key as release/press pairs that share their
    // time, and Qt often does not flag them as repeats: none of them may
    // submit an answer, press "&Weiter" again or reach the next word's answer,
    // so no word is judged that the user has not seen or typed. Deliberate
    // presses act each time, in every mode; quick spaces are typed.
    void heldKeysActOnce() {
        // Eight words whose translation equals the foreign word, so typing back the shown word is
        // always a right answer.
        platform::installEnterPressesFocusedButton();
        QList<Row> rows;
        for (const char* foreign : {"a", "b", "c", "d", "e", "f", "g", "h"})
            rows.append({"001A1", foreign, foreign, 0, 0, 3});
        freshTable(rows);
        // The clock only grows. Every event is stamped with it, so a repeat release and the press
        // after it carry the same time.
        quint64 clock = 100000; // the server's time in ms
        // As the window system delivers a key: a press is offered to the
        // shortcuts first.
        auto send = [&](QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers,
                        bool flagged) {
            // Return sends "\r". Any other key sends its code as a lowered character, so Key_W
            // gives "w" and Key_Space gives " ".
            const QString text =
                key == Qt::Key_Return ? QStringLiteral("\r") : QString(QChar(key)).toLower();
            QWidget* target = abfrag->focusWidget();
            // A press that a shortcut accepts goes no further. Releases skip the shortcut step.
            if (type == QEvent::KeyPress &&
                qt_sendShortcutOverrideEvent(target, clock, key, modifiers, text, flagged))
                return;
            QKeyEvent event(type, key, modifiers, text, flagged);
            event.setTimestamp(clock);
            QApplication::sendEvent(target, &event);
        };
        // Two seconds: the press, after the repeat delay pairs 40 ms apart;
        // `live` lets the event loop run meanwhile.
        auto hold = [&](bool flagged, Qt::Key key = Qt::Key_Return,
                        Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool live = false) {
            // Worked timing: after the first press, repeat pairs start at +660 ms and come every
            // 40 ms while the clock is below +2000 ms. That is 660, 700, up to 1980, so 34 pairs,
            // followed by a final release at +2020 and a 400 ms pause.
            auto pass = [live](int ms) {
                if (live) QTest::qWait(ms);
            };
            send(QEvent::KeyPress, key, modifiers, false);
            const quint64 released = clock + 2000;
            pass(660);
            for (clock += 660; clock < released; clock += 40, pass(40)) {
                send(QEvent::KeyRelease, key, modifiers, flagged);
                send(QEvent::KeyPress, key, modifiers, flagged);
            }
            send(QEvent::KeyRelease, key, modifiers, false);
            clock += 400;
        };
        // Press and release 70 ms apart, then an 80 ms gap, so two taps in a row are 150 ms apart.
        auto tap = [&](Qt::Key key = Qt::Key_Return) {
            send(QEvent::KeyPress, key, Qt::NoModifier, false);
            clock += 70;
            send(QEvent::KeyRelease, key, Qt::NoModifier, false);
            clock += 80;
        };
        // Checks that focus is in the answer and the field is empty, which proves no stray key
        // reached the new word, then types the right answer.
        auto typeAnswer = [&] {
            QCOMPARE(abfrag->focusWidget(), abfrag->Edit5);
            QVERIFY(abfrag->Edit5->toPlainText().isEmpty());
            abfrag->Edit5->insertPlainText(abfrag->MemoFremd->toPlainText());
        };
        // Checks the engine's phase, how far the quiz has reached, and how many words were right.
        auto expect = [&](QuizPhase phase, int reached, int right) {
            QCOMPARE(abfrag->engine()->phase(), phase);
            QCOMPARE(abfrag->engine()->QuizReached, reached);
            QCOMPARE(abfrag->engine()->QuizRightCount, right);
        };

        QVERIFY(startQuiz({"001A1"}));
        abfrag->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(abfrag));
        // Word 1: one hold submits it once and stays judged, and the next hold moves on exactly
        // once, to word 2.
        typeAnswer();
        hold(false); // in the answer: one submit
        expect(QuizPhase::Judged, 1, 1);
        QCOMPARE(abfrag->focusWidget(), abfrag->BitBtn4);
        hold(false); // on "&Weiter": one move
        expect(QuizPhase::Asking, 2, 1);
        typeAnswer();
        // Word 2: the tap submits it (right 2). The held key's first press moves on to word 3, and
        // its flagged repeats do nothing more.
        tap();
        hold(true); // repeats that Qt flags
        expect(QuizPhase::Asking, 3, 2);
        typeAnswer();
        // Word 3: the first tap submits it (right 3) and the second presses "&Weiter" (reached 4).
        tap(); // deliberate, 150 ms apart
        tap();
        expect(QuizPhase::Asking, 4, 3);
        typeAnswer();
        // Word 4: the tap submits it, and a held Space on the focused "&Weiter" moves on only
        // once, to word 5.
        tap();
        QCOMPARE(abfrag->focusWidget(), abfrag->BitBtn4);
        hold(false, Qt::Key_Space);
        expect(QuizPhase::Asking, 5, 4);
        // Quick spaces in the answer are typed as text. The field is cleared so that typeAnswer's
        // empty check holds.
        tap(Qt::Key_Space);
        tap(Qt::Key_Space);
        QCOMPARE(abfrag->Edit5->toPlainText(), QStringLiteral("  "));
        abfrag->Edit5->clear();
        typeAnswer();
        // Word 5: submitted by the tap, then a held Alt+W, the mnemonic of "&Weiter", with the
        // event loop running, moves on once to word 6.
        tap();
        hold(false, Qt::Key_W, Qt::AltModifier, true); // the event loop running meanwhile
        expect(QuizPhase::Asking, 6, 5);
        // With cbgw, the held Return submits word 6 and goes on to word 7 at once. The repeats
        // must not submit word 7's still-empty answer, so the right count stays 6.
        QuizOptions.cbgw = true; // a right answer goes on at once
        typeAnswer();
        hold(false);
        expect(QuizPhase::Asking, 7, 6);
        QVERIFY(abfrag->Edit5->toPlainText().isEmpty());
        abfrag->close();
        // Words 1 to 6 were each asked once. Word 7 was shown but never judged, so the total is 6
        // and nothing is wrong.
        int asked = 0;
        for (const Counters& c : countersOf(table)) {
            asked += c.asked;
            QCOMPARE(c.wrong, 0);
        }
        QCOMPARE(asked, 6);

        // The presentation moves on by one word per press.
        QuizOptions.loadDefaults();
        // Presentation mode: the press on OK moves on one word, a held key still only one, and two
        // taps two more, reaching word 4.
        QuizOptions.rbabnorm = false;
        QuizOptions.rbabvor = true;
        QVERIFY(startQuiz({"001A1"}));
        abfrag->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(abfrag));
        abfrag->OkBtn->setFocus();
        hold(false);
        QCOMPARE(abfrag->engine()->QuizReached, 2);
        tap();
        tap();
        QCOMPARE(abfrag->engine()->QuizReached, 4);
        abfrag->close();
    }

    void specialFormsAskedBeforeSubmitting() {
        // The UPDATE has no WHERE and applies to the table's only row.
        freshTable({{"001A1", "amor", "Liebe", 0, 0, 3}});
        {
            engine::Query q;
            q.addSql("UPDATE " + engine::quoteLiteral(table) +
                     " SET Genitiv = \"amoris\", PraeFut = \"amo\", Wortart = 2");
            q.execSql();
        }
        // The options are set before LayoutQuizFields so the layout includes the special-form
        // fields. sbanz is set back and the layout redone at the end, because init does not reset
        // GeneralOptions.
        QuizOptions.labf = true;
        QuizOptions.geabf = true;
        QuizOptions.CheckBox6 = true;
        QuizOptions.lanz = true;
        GeneralOptions.sbanz = true;
        abfrag->LayoutQuizFields();
        QVERIFY(startQuiz({"001A1"}));
        QVERIFY(abfrag->PSFein->isVisible());
        QVERIFY(abfrag->PGenitiv->isVisible());
        QVERIFY(!abfrag->PGenus->isVisible());
        QVERIFY(abfrag->mm[0]->isVisible());
        QVERIFY(abfrag->ll[0]->isVisible());
        QVERIFY(!abfrag->mm[1]->isVisible());
        QVERIFY(abfrag->wacom->isVisible());
        // The stored word type 2 is shown as "Substantiv".
        QCOMPARE(abfrag->wacom->currentText(), QStringLiteral("Substantiv"));
        QCOMPARE(abfrag->mm[0]->x(), 680);

        // Enter in the answer leads to the special forms, not to the verdict.
        type(abfrag->Edit5, "Liebe\n");
        // The engine is still asking after Enter in the answer field: the verdict waits for the
        // special forms.
        QCOMPARE(abfrag->engine()->phase(), QuizPhase::Asking);
        abfrag->EGenitiv->setText("amoris");
        abfrag->mm[0]->setText("amo");
        saveShot(*abfrag, "quizwindow-forms");
        // Return in the special-form field submits the whole answer.
        QTest::keyClick(abfrag->mm[0], Qt::Key_Return);
        QCOMPARE(abfrag->Label9->text(), QStringLiteral("RICHTIG"));
        QVERIFY(abfrag->grpan->isVisible());
        QCOMPARE(abfrag->m[0]->text(), QStringLiteral("amo"));
        abfrag->BitBtn4->click();
        // The only word is done, so "&Weiter" ends the quiz.
        QVERIFY(!abfrag->isVisible());
        GeneralOptions.sbanz = false;
        abfrag->LayoutQuizFields();
    }

    void presentationRunsOnItsOwn() {
        freshTable({{"001A1", "amare", "lieben", 2, 1, 3}, {"001A1", "videre", "sehen", 0, 0, 3}});
        QuizOptions.rbabnorm = false;
        QuizOptions.rbabvor = true;
        QuizOptions.ems = 100;
        QVERIFY(startQuiz({"001A1"}));
        QVERIFY(abfrag->tim->isActive());
        QCOMPARE(abfrag->tim->interval(), 6);
        QVERIFY(abfrag->PanelVor->isVisible());
        QVERIFY(abfrag->Panel7->isVisible());
        QCOMPARE(abfrag->Panel7->y(), 169);
        // One pass: no attempt number.
        QVERIFY(!abfrag->Label16->isVisible());
        // Waits up to five seconds for the timer to run through both words and close the window
        // without a message box.
        QTRY_VERIFY_WITH_TIMEOUT(!abfrag->isVisible(), 5000);
        QVERIFY(boxes.isEmpty());
        const auto counters = countersOf(table);
        // A presentation does not count as asking: amare keeps 2/1 and videre stays at 0. Both
        // words end with attempts of 1 instead of the 3 that addWords wrote.
        QCOMPARE(counters["001A1:amare"].asked, 2);
        QCOMPARE(counters["001A1:amare"].wrong, 1);
        QCOMPARE(counters["001A1:amare"].attempts, 1);
        QCOMPARE(counters["001A1:videre"].asked, 0);
        QCOMPARE(counters["001A1:videre"].attempts, 1);
    }

    void settingsPageDuringQuiz() {
        // One word with three meanings. By default one attempt is allowed, and the window shows
        // this as "(1)".
        freshTable({{"001A1", "ire", "gehen\r\nlaufen\r\nfahren", 0, 0, 3}});
        QVERIFY(startQuiz({"001A1"}));
        QCOMPARE(abfrag->engine()->MaxAttempts, 1);
        QCOMPARE(abfrag->lanze->text(), QStringLiteral("(1)"));
        // The settings page replaces the quiz panel, and BitBtn2 returns from it, applying the new
        // attempt count at once.
        abfrag->BitBtn3->click();
        QVERIFY(abfrag->Panel1->isVisible());
        QVERIFY(!abfrag->Panel2->isVisible());
        saveShot(*abfrag, "quizwindow-settings");
        abfrag->Panel1->ComboBox1->setCurrentText("3");
        abfrag->Panel1->tb1->setValue(6);
        abfrag->Panel1->BitBtn2->click();
        QVERIFY(!abfrag->Panel1->isVisible());
        QVERIFY(abfrag->Panel2->isVisible());
        QCOMPARE(abfrag->engine()->MaxAttempts, 3);
        QCOMPARE(abfrag->lanze->text(), QStringLiteral("(3)"));
        // Leaving the page saved the options.
        TQuizOptionsRec saved;
        // The options file is QuizOptionsPath when that is set, otherwise Option.dat in the
        // program's data folder.
        QVERIFY(saved.load(QuizOptionsPath.isEmpty() ? program.filePath("data/Option.dat")
                                                     : QuizOptionsPath));
        QCOMPARE(saved.tb1, 6);
        abfrag->close();
    }

    void settingsOnlyMode() {
        bool shown = false;
        // The handler stands in for running the dialog modally and returns 0 for any other dialog.
        // The checks sit in an immediately called lambda because QVERIFY and QCOMPARE return from
        // the function they are in, and this handler must return an int.
        platform::setModalHandler([&](QDialog& dialog) {
            shown = true;
            auto* window = qobject_cast<Tabfrag*>(&dialog);
            if (!window) return 0;
            [&] {
                QVERIFY(window->Panel1->isVisibleTo(window));
                QVERIFY(!window->Panel2->isVisibleTo(window));
                QCOMPARE(window->Panel1->BitBtn2->text(), QStringLiteral("&Fertig"));
            }();
            window->Panel1->tb1->setValue(4);
            window->Panel1->BitBtn2->click();
            return 1;
        });
        // In settings-only mode the return button reads "&Fertig" inside the dialog and gets back
        // its quiz label afterwards. The main window stays visible and usable throughout.
        abfrag->showSettingsOnly();
        platform::setModalHandler({});
        QVERIFY(shown);
        QVERIFY(!abfrag->vonh->isChecked());
        QCOMPARE(abfrag->Panel1->BitBtn2->text(), QStringLiteral("&Zurück zur Abfrage"));
        QVERIFY(Form1->DatenbankMenu->menuAction()->isEnabled());
        QVERIFY(Form1->isVisible());
        TQuizOptionsRec saved;
        QVERIFY(saved.load(QuizOptionsPath.isEmpty() ? program.filePath("data/Option.dat")
                                                     : QuizOptionsPath));
        // The value set in the dialog reached the options file.
        QCOMPARE(saved.tb1, 4);
    }

    void endingEarlyAsks() {
        // Two words, so cancelling on the first word leaves the quiz unfinished and a question is
        // asked.
        freshTable({{"001A1", "amare", "lieben", 0, 0, 3}, {"001A1", "videre", "sehen", 0, 0, 3}});
        QVERIFY(startQuiz({"001A1"}));
        // The difficulty changed on the word on screen is kept when the quiz ends.
        abfrag->Schwcom->setCurrentIndex(0);
        // Answering No keeps the quiz open, with one box recorded. The second click with Yes ends
        // it, and nextAnswer is set back to Yes for later tests.
        nextAnswer = platform::Answer::No;
        abfrag->CancelBtn->click();
        QVERIFY(abfrag->isVisible());
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, QStringLiteral("Abfrage wirklich beenden?"));
        QCOMPARE(boxes[0].caption, QStringLiteral("Achtung"));
        nextAnswer = platform::Answer::Yes;
        abfrag->CancelBtn->click();
        QVERIFY(!abfrag->isVisible());
        QVERIFY(Form1->isVisible());
        QVERIFY(Form1->Vokabeln->menuAction()->isEnabled());

        engine::Query q;
        q.addSql("SELECT * FROM " + engine::quoteLiteral(table) + " WHERE Fremdwort = \"amare\"");
        q.open();
        // Index 0 of the difficulty combo is stored as 5. The word being asked is not counted as
        // asked when the quiz is cancelled.
        QCOMPARE(q.asInteger("Schwierigkeit"), 5);
        QCOMPARE(q.asInteger("Anzahl_Abfragen"), 0);
    }

    void pastedLinesSubmitOnce() {
        freshTable({{"001A1", "amare", "lieben", 0, 0, 3},
                    {"001A1", "videre", "sehen", 0, 0, 3},
                    {"001A1", "ire", "gehen", 0, 0, 3}});
        QuizOptions.cbgw = true; // a right answer goes on at once
        QVERIFY(startQuiz({"001A1"}));
        // Three lines inserted at once: only the first submits. With cbgw the quiz moves on to
        // videre, and the remaining lines do not submit an answer for it.
        type(abfrag->Edit5, "lieben\nlieben\nlieben\n");
        QuizEngine* quiz = abfrag->engine();
        QCOMPARE(quiz->QuizRightCount, 1);
        QCOMPARE(quiz->QuizReached, 2);
        QCOMPARE(abfrag->MemoFremd->toPlainText(), QStringLiteral("videre"));
        QCOMPARE(quiz->phase(), QuizPhase::Asking);
        nextAnswer = platform::Answer::Yes;
        abfrag->close();
        // videre was shown but never judged, so its asked count stays 0.
        QCOMPARE(countersOf(table)["001A1:videre"].asked, 0);
    }

    // "Ja" resets the filters, saves them and starts the quiz on them at
    // once; lessons without a complete word say so instead.
    void noWordFound_data() {
        // An empty translation leaves the lesson without a complete word.
        QTest::addColumn<QByteArray>("translation");
        QTest::newRow("complete word") << QByteArray("lieben");
        QTest::newRow("no complete word") << QByteArray();
    }
    // With a complete word, one box appears and the quiz starts on the reset filters. Without one,
    // a second box names the chosen lessons and the main window stays in charge.
    void noWordFound() {
        QFETCH(QByteArray, translation);
        const bool starts = !translation.isEmpty();
        freshTable({{"001A1", "amare", translation.constData(), 0, 0, 3}});
        SelectionOptions.n = false;
        nextAnswer = platform::Answer::Yes;
        QCOMPARE(startQuiz({"001A1"}), starts);
        QCOMPARE(boxes.size(), starts ? 1 : 2);
        QCOMPARE(boxes[0].caption, QStringLiteral("Mitteilung"));
        QVERIFY(boxes[0].text.startsWith("Es konnten keine Vokabeln gefunden werden"));
        QVERIFY(boxes.last().text.startsWith(starts ? "Es konnten" : "Die gewählten Lektionen"));
        QCOMPARE(abfrag->isVisible(), starts);
        QCOMPARE(Form1->isVisible(), !starts);
        QCOMPARE(Form1->DatenbankMenu->menuAction()->isEnabled(), !starts);
        // The reset filters were written to the selection options file, with the same path
        // fallback as for the quiz options.
        TSelectionOptionsRec saved;
        QVERIFY(saved.load(SelectionOptionsPath.isEmpty() ? program.filePath("data/AuswOpt.dat")
                                                          : SelectionOptionsPath));
        QVERIFY(saved.n);
        abfrag->close();
    }

    void difficultWordsCopy() {
        // The translation contains double quotes, so creating and finding the copy must take them
        // literally.
        freshTable({{"001A1", "dubius", "zweifelhaft \"sehr\"", 0, 0, 3},
                    {"001A1", "certus", "sicher", 0, 0, 3}});
        // These options send words to lesson 999Z9. Here the right answer to dubius creates the
        // copy, and the wrong answer "unsicher" to certus creates a second one.
        QuizOptions.cbxmal = true;
        QuizOptions.exmal = 1;
        QVERIFY(startQuiz({"001A1"}));
        type(abfrag->Edit5, "zweifelhaft \"sehr\"\n");
        QCOMPARE(abfrag->Label9->text(), QStringLiteral("RICHTIG"));
        abfrag->BitBtn4->click();
        // The quiz goes on with the next word of the lesson, not the copy.
        QCOMPARE(abfrag->MemoFremd->toPlainText(), QStringLiteral("certus"));
        // Only certus is left in the pool. The copy was not added to the running quiz, but the new
        // lesson was added to the lesson tree and saved to the lesson list file.
        QCOMPARE(abfrag->engine()->pool().size(), 1);
        QVERIFY(LessonExists(baumlist, "999Z9"));
        LessonList saved;
        QVERIFY(saved.load(program.filePath("Latein/Caesar.lst")));
        QVERIFY(saved.lines().contains(QStringLiteral("999Z9Schwierige Wörter")));
        type(abfrag->Edit5, "unsicher\n");
        abfrag->BitBtn4->click();
        QVERIFY(!abfrag->isVisible());

        const auto counters = countersOf(table);
        // Four rows: the two words and their two copies in 999Z9.
        QCOMPARE(counters.size(), 4);
        QVERIFY(counters.contains("999Z9:dubius"));
        QVERIFY(counters.contains("999Z9:certus"));

        // Copying the same word again finds the copy (quotes and all).
        TableQuizStore store(table);
        QuizWord word;
        word.Fremdwort = "dubius";
        word.Uebersetzung = "zweifelhaft \"sehr\"";
        // A second copy of dubius is refused, because the existing copy is found, and the table
        // keeps its four rows.
        QVERIFY(!store.copyToDifficultLesson(word));
        QCOMPARE(countersOf(table).size(), 4);
    }

    void selectionFilters() {
        // Known share is (asked − wrong) / asked: nie 0/0 counts as 0 %, halb 4/2 is 50 %, voll
        // 3/0 is 100 %, null 2/2 is 0 % and drittel 3/2 is 33.3 %. leer has no translation, so it
        // is never selected.
        freshTable({{"001A1", "nie", "never", 0, 0, 1},
                    {"001A1", "halb", "half", 4, 2, 2},
                    {"001A1", "voll", "full", 3, 0, 3},
                    {"001A1", "null", "zero", 2, 2, 5},
                    {"002A1", "andere", "other", 3, 0, 3},
                    {"001A1", "leer", "", 0, 0, 3},
                    {"003A1", "drittel", "third", 3, 2, 3}});
        TableQuizStore store(table);
        // Each call starts from default selection options and applies only the given change. The
        // words come back in the order selectWords returns their ids.
        auto select = [&](const std::function<void(TSelectionOptionsRec&)>& change,
                          const QStringList& codes = {"001A1"}) {
            QuizSelection selection;
            selection.lessonCodes = codes;
            change(selection.options);
            QStringList words;
            for (qint64 id : store.selectWords(selection))
                words << store.readWord(id)->Fremdwort;
            return words;
        };
        QCOMPARE(select([](auto&) {}), (QStringList{"nie", "halb", "voll", "null"}));
        QCOMPARE(select([](auto&) {}, {"001A1", "002A1"}),
                 (QStringList{"nie", "halb", "voll", "null", "andere"}));
        // A word never asked counts as 0 %.
        QCOMPARE(select([](auto& o) { o.SelEnd = 0; }), (QStringList{"nie", "null"}));
        // "Von 100 %" takes the words always known.
        QCOMPARE(select([](auto& o) { o.SelStart = 100; }), (QStringList{"voll"}));
        QCOMPARE(select([](auto& o) {
                     o.SelStart = 50;
                     o.SelEnd = 50;
                 }),
                 (QStringList{"halb"}));
        // The upper end reaches one percent further: a word known once in
        // three times (33.3 %) is within "bis 33 %", not within "bis 32 %".
        QCOMPARE(select([](auto& o) { o.SelEnd = 33; }, {"003A1"}), (QStringList{"drittel"}));
        // 33.3 % falls outside "bis 32 %" and below "von 34 %", so both selections are empty.
        QCOMPARE(select([](auto& o) { o.SelEnd = 32; }, {"003A1"}), QStringList());
        QCOMPARE(select([](auto& o) { o.SelStart = 34; }, {"003A1"}), QStringList());
        // "Nicht gewußte": asked, and wrong the last time.
        QCOMPARE(select([](auto& o) { o.CheckBox1 = true; }), (QStringList{"null"}));
        // null is the only word asked whose last answer was wrong: addWords stored its flag as
        // false because 2 asked is not more than 2 wrong, whereas halb with 4/2 stored true.
        QCOMPARE(select([](auto& o) { o.sl = o.l = o.n = o.s = false; }), (QStringList{"null"}));
        QCOMPARE(select([](auto& o) { o.ComboBox1 = 2; }), QStringList());
        // A lesson code is a literal, whatever it holds.
        QCOMPARE(select([](auto&) {}, {"00\"1A"}), QStringList());
    }
};

// Runs the private slots in the order they are declared, with init before each one, so later tests
// reuse the windows and globals set up in initTestCase.
QTEST_MAIN(TestQuizWindow)
#include "tst_quizwindow.moc"
