// The print window: the lessons it offers and prints, its settings across
// closing and opening, the corrections of margins and card measures, the
// preview's pages, printing to a file and the main query afterwards.
#include "database/generaloptions.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/mounts.h"
#include "printing/printwindow.h"
#include "printing/reportpreview.h"
#include "printtestdata.h"
#include "support/filesizelimit.h"
#include "support/mainwindowstart.h"
#include "support/testfiles.h"
#include "support/typing.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <future>
#include <memory>
#include <sys/vfs.h>

namespace {

// Rows are collected by scanning every item, so they come in ascending order.
QList<int> selectedRows(const QListWidget* list) {
    QList<int> rows;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected()) rows << i;
    return rows;
}

} // namespace

// Each test builds a fresh Latin database in a temporary folder and points the three options files
// into its data folder. It also resets the in-memory settings and records message boxes, answering
// them with answer. Modal dialogs are rejected at once unless a test installs its own handler.
class TestPrintWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> folder;
    // Filled by createDatabase and released in cleanup after the window.
    std::unique_ptr<engine::Query> query;
    std::unique_ptr<Tdruck> window;
    QStringList boxes;
    // The answer every recorded box returns; tests set Yes or No before a question is expected.
    platform::Answer answer = platform::Answer::Ok;

    QString data(const QString& name) const { return WorkDir + "/data/" + name; }

    // FormShow fills the lesson list and builds the preview, so tests can read document() right
    // after open.
    void open() {
        window = std::make_unique<Tdruck>();
        window->FormShow();
    }

    // Ends the window as a rejected dialog; the settings are written out then, as
    // settingsSurviveClosingAndOpening reads them from the files.
    void close() { window->done(QDialog::Rejected); }

  private slots:
    void init() {
        folder = std::make_unique<QTemporaryDir>();
        query = std::make_unique<engine::Query>();
        printtest::createDatabase(folder->path(), printtest::latinWords(), *query);
        QDir(WorkDir).mkpath("data");
        SelectionOptionsPath = data("AuswOpt.dat");
        PrintCardOptionsPath = data("Dru2Opt.dat");
        PrintTextOptionsPath = data("Dru3Opt.dat");
        // The globals are reset so that nothing carries over from an earlier test; with empty
        // files, loading finds nothing.
        PrintCardOptions = TPrintCardOptionsRec();
        PrintTextOptions = TPrintTextOptionsRec();
        PrintSelectionOptions = TPrintSelectionOptions();
        boxes.clear();
        answer = platform::Answer::Ok;
        platform::setMessageBoxHandler([this](const platform::MessageBoxRequest& request) {
            boxes << request.text;
            return answer;
        });
        // Every modal dialog returns Rejected without being shown, so no test waits on one.
        platform::setModalHandler([](QDialog&) { return int(QDialog::Rejected); });
    }

    // The window goes before the query, and both handlers are dropped, because their lambdas
    // capture this.
    void cleanup() {
        window.reset();
        query.reset();
        platform::setMessageBoxHandler({});
        platform::setModalHandler({});
    }

    // With the current lesson "001A2", exactly row 1 is selected and its words are printed.
    // Reopening with FormShow after selectAll selects that one lesson again, not the earlier
    // choice.
    void showingChoosesExactlyTheCurrentLesson() {
        CurrentLessonCode = "001A2";
        open();
        QCOMPARE(window->llek->count(), 3);
        QCOMPARE(window->llek->item(0)->text(), QString("  1A1 [Erste Wörter]"));
        QCOMPARE(selectedRows(window->llek), QList<int>({1}));
        QCOMPARE(window->document().pages.first().texts("drFremdwort"),
                 QStringList({"dicere", "mare", "et"}));
        window->llek->selectAll();
        close();
        window->FormShow();
        QCOMPARE(selectedRows(window->llek), QList<int>({1}));
    }

    void withoutAChosenLessonTheFirstIsPrinted() {
        open();
        window->llek->clearSelection();
        // With nothing selected, ud selects row 0, so a build always has a lesson.
        window->ud();
        QCOMPARE(selectedRows(window->llek), QList<int>({0}));
        QCOMPARE(window->lessonCount(), 1);
        // One lesson sorted by lesson: its entry under the title, no captions.
        QVERIFY(window->titleLine().endsWith("\r\n\r\n  1A1 [Erste Wörter]"));
        // A single lesson yields no per-lesson captions.
        QVERIFY(window->document().pages.first().texts("drLektion").isEmpty());
    }

    // The title band heads each printout with the title of its own build: on
    // the first build, after another lesson was chosen, and after another
    // database was printed before.
    void theTitleBandPrintsThisBuildsTitle() {
        // The title is three lines: database title, an empty line, the lesson entry. It follows
        // the chosen lesson after Button2Click and the changed database name and language after
        // FormShow; titleLine joins the same lines with CRLF.
        auto title = [this] { return window->document().pages.first().texts("LbTitel"); };
        open();
        QCOMPARE(title(), QStringList({"Vokabeln -  Latein", "", "  1A1 [Erste Wörter]"}));
        window->llek->setCurrentRow(1, QItemSelectionModel::ClearAndSelect);
        window->Button2Click();
        QCOMPARE(title(), QStringList({"Vokabeln -  Latein", "", "  1A2 [Verben]"}));
        close();

        CurrentDatabaseName = "neugriechisch";
        CurrentLanguage = "Griechisch";
        window->FormShow();
        QCOMPARE(title(), QStringList({"Neugriechisch -  Griechisch", "", "  1A1 [Erste Wörter]"}));
        QCOMPARE(window->titleLine(), title().join("\r\n"));
    }

    // With the main window open on the database, the print window reads its
    // words through a query of its own: the main window's query, table and
    // fields stay on the record they showed, while the window builds and
    // after it closed, and the bar runs up with the words.
    void theMainWindowStaysOnItsRecordWhilePrinting() {
        // A lesson list file next to the database gives the main window its lessons; its query
        // stands on record 3, "bellum", and each scrolled signal is counted.
        LessonList(baumlist.lines()).save(CurrentDatabaseBase + ".lst");
        const QString table = CurrentTablePath;
        const auto main = StartMainWindow(folder->path());
        main->OpenVocabularyDatabase(table);
        main->Query->setRecNo(3);
        QCOMPARE(main->Query->asString("Fremdwort"), QString("bellum"));
        int moves = 0;
        connect(main->Query, &engine::Query::scrolled, this, [&] { ++moves; });
        QList<int> bar;
        window = std::make_unique<Tdruck>();
        connect(window->pb, &QProgressBar::valueChanged, this, [&](int value) { bar << value; });
        window->FormShow();
        window->llek->selectAll();
        window->sa->setChecked(true);
        // The values of the build inside FormShow are dropped, so only the build from Button2Click
        // is traced.
        bar.clear();
        window->Button2Click();
        QCOMPARE(window->document().pages.first().texts("drFremdwort").mid(0, 3),
                 QStringList({"amare", "amicus", "bellum"}));
        QList<int> wordByWord;
        // With all 80 words selected, the bar goes 0, 1, …, 80, one step per word, and its maximum
        // is 80.
        for (int done = 0; done <= 80; ++done)
            wordByWord << done;
        QCOMPARE(bar, wordByWord);
        QCOMPARE(window->pb->maximum(), 80);
        close();
        // No scroll signal fired, and the query, its record count of 5 and the grid row are where
        // they were.
        QCOMPARE(moves, 0);
        QCOMPARE(main->Query->recNo(), 3);
        QCOMPARE(main->Query->recordCount(), 5);
        QCOMPARE(main->DBGitter->currentIndex().row(), 3);
        window.reset();
        // Form1 is emptied before main is destroyed at the end of the scope.
        Form1 = nullptr;
    }

    void settingsSurviveClosingAndOpening() {
        QByteArray record(272, '\0');
        for (int i = 236; i < 272; ++i)
            record[i] = char(0x40 + i % 7);
        writeFile(SelectionOptionsPath, record);
        open();
        // The texts are stored in Windows-1252: a letter beyond it is refused.
        QCOMPARE(fieldsRefusing({window->ekz, window->efz, window->sro, window->sru, window->srl,
                                 window->srr, window->kkBreite, window->kkHoehe, window->kkAbstandh,
                                 window->kkAbstandv, window->ComboBox1},
                                QStringLiteral("ā")),
                 11);
        // Each setting changed here must come back after closing, resetting the globals and
        // opening again.
        window->sa->setChecked(true);
        window->sab->setChecked(true);
        window->ssta->setChecked(true);
        window->rbbd2->setChecked(true);
        window->rbsd1->setChecked(true);
        window->rb3->setChecked(true);
        // Index 2 of the list sizes reads back as "8", index 2 of comw as "Substantiv", and index
        // 13 of cbkueber as "24".
        window->cbs->setCurrentIndex(2);
        window->cbus->setChecked(false);
        window->nst->setChecked(true);
        window->comw->setCurrentIndex(2);
        window->ekz->setText("Seite <seite>");
        // 300 characters come back as 255, the most a length byte holds.
        window->efz->setText(QString(300, 'F'));
        window->sro->setText("15");
        window->cbkartei->setChecked(true);
        window->rbk3->setChecked(true);
        window->rbkrahmen->setChecked(false);
        window->cbkvor->setChecked(true);
        window->cbkueber->setCurrentIndex(13);
        window->kkBreite->setText("80");
        // The zoom text is saved to the shared record, at 132 after its length byte.
        window->ComboBox1->setCurrentIndex(10); // "100%"
        close();

        const QByteArray saved = readFile(SelectionOptionsPath);
        QCOMPARE(saved.size(), 272);
        QCOMPARE(saved.mid(236), record.mid(236));
        QCOMPARE(saved.mid(132, 4), QByteArray("100%"));

        // The globals are reset so the next open must read everything from the files.
        PrintCardOptions = TPrintCardOptionsRec();
        PrintTextOptions = TPrintTextOptionsRec();
        PrintSelectionOptions = TPrintSelectionOptions();
        open();
        QVERIFY(window->sa->isChecked());
        QVERIFY(window->sab->isChecked());
        QVERIFY(window->ssta->isChecked());
        QVERIFY(window->rbbd2->isChecked());
        QVERIFY(window->rbsd1->isChecked());
        QVERIFY(window->rb3->isChecked());
        QCOMPARE(window->cbs->currentText(), QString("8"));
        QVERIFY(!window->cbus->isChecked());
        QVERIFY(window->nst->isChecked());
        QCOMPARE(window->comw->currentText(), QString("Substantiv"));
        QCOMPARE(window->ekz->text(), QString("Seite <seite>"));
        QCOMPARE(window->efz->text(), QString(255, 'F'));
        QCOMPARE(window->sro->text(), QString("15"));
        QVERIFY(window->cbkartei->isChecked());
        QVERIFY(window->rbk3->isChecked());
        QVERIFY(!window->rbkrahmen->isChecked());
        QVERIFY(window->cbkvor->isChecked());
        QCOMPARE(window->cbkueber->currentText(), QString("24"));
        QCOMPARE(window->kkBreite->text(), QString("80"));
        // The zoom always starts at 35 %.
        QCOMPARE(window->ComboBox1->currentText(), QString("35%"));
        // cardMode follows cbkartei, which was ticked before closing.
        QVERIFY(window->cardMode());
    }

    void aFirstStartWithoutFilesTicksNoBoxAndSizesAt6() {
        open();
        // Every check box is unticked after a start without files, and every size list shows its
        // first item.
        for (QCheckBox* box : {window->cbra, window->line, window->cbus, window->sab, window->nge,
                               window->nse, window->nst, window->cbkartei, window->rbkrahmen,
                               window->rbklektion, window->cbkvor, window->cbKartKopfFuss})
            QVERIFY2(!box->isChecked(), qPrintable(box->objectName()));
        for (QComboBox* sizes : {window->cbs, window->cbkfremdwort, window->cbkueber,
                                 window->cbksonder, window->cbklektion})
            QCOMPARE(sizes->currentText(), QString("6"));
        // No kind of card is ticked; a card build then folds.
        for (QRadioButton* kind : {window->rbk1, window->rbk2, window->rbk3})
            QVERIFY2(!kind->isChecked(), qPrintable(kind->objectName()));
        // With no kind ticked, the settings report Fold.
        QCOMPARE(window->cardSettings().kind, CardKind::Fold);
        // A list always has an order: the selection's radio groups keep their choice.
        QVERIFY(window->sl->isChecked());
        QVERIFY(window->rbbd0->isChecked());
        QVERIFY(window->rbsd0->isChecked());
        QVERIFY(window->ekz->text().isEmpty() && window->efz->text().isEmpty());
        // The card measures show 91,5 and 4,0 even though the text record holds empty strings.
        QCOMPARE(window->kkBreite->text(), QString("91,5"));
        QCOMPARE(window->kkAbstandv->text(), QString("4,0"));
        // Empty margins are no numbers: the build shows them as 10.
        QCOMPARE(window->sro->text(), QString("10"));
        // Nothing shown here raises a message box.
        QVERIFY(boxes.isEmpty());

        close();
        // Closing writes the card record: flags and size indexes all zero.
        const QByteArray cards = readFile(PrintCardOptionsPath);
        QCOMPARE(cards.size(), 72);
        QCOMPARE(cards.left(8), QByteArray(8, '\0'));
        QCOMPARE(cards.mid(32, 16), QByteArray(16, '\0'));
        const QByteArray selection = readFile(SelectionOptionsPath);
        // Bytes 30 and 31 hold the length 1 and the text "0" for the first list size.
        QCOMPARE(selection.mid(11, 3), QByteArray(3, '\0')); // cbus, line, cbra
        QCOMPARE(selection.mid(30, 2), QByteArray("\x01"
                                                  "0",
                                                  2));
    }

    // A stored height that is no number leads both measures to show 91,5 and 43,5 on opening,
    // without a box.
    void invalidCardMeasuresAreReplacedSilentlyOnShowing() {
        TPrintTextOptionsRec texts;
        texts.kkHoehe = "viel";
        texts.kkBreite = "70";
        QVERIFY(texts.save(PrintTextOptionsPath));
        open();
        QCOMPARE(window->kkBreite->text(), QString("91,5"));
        QCOMPARE(window->kkHoehe->text(), QString("43,5"));
        QVERIFY(boxes.isEmpty());
    }

    // Margins are kept between 1 and 200, and a margin that is no number becomes 10: "0" gives 1,
    // "250" gives 200, "12" stays. The corrected values are written into the edits, and the build
    // still has pages.
    void marginsAreCorrectedInTheEdits() {
        open();
        window->sro->setText("abc");
        window->sru->setText("0");
        window->srl->setText("250");
        window->srr->setText("12");
        window->Button2Click();
        QCOMPARE(window->sro->text(), QString("10"));
        QCOMPARE(window->sru->text(), QString("1"));
        QCOMPARE(window->srl->text(), QString("200"));
        QCOMPARE(window->srr->text(), QString("12"));
        QVERIFY(window->document().pageCount() > 0);
    }

    // Before a card build the height is checked first, then the width, and each correction raises
    // its own box; width 120 is cut to 110, the upper bound.
    void cardMeasuresAreCheckedBeforeACardBuild() {
        open();
        window->cbkartei->setChecked(true);
        window->kkHoehe->setText("abc");
        window->kkBreite->setText("120");
        window->Button2Click();
        QCOMPARE(boxes,
                 QStringList({"Karteikartenlayout: Karteikartenhöhe ist ungültig. Der Wert "
                              "wird zurückgesetzt.",
                              "Karteikartenlayout: Ungültiger Wert. Karteikartenbreite muss "
                              "zwischen 50 mm und 110 mm liegen. Der Wert wird korrigiert."}));
        QCOMPARE(window->kkHoehe->text(), QString("43,5"));
        QCOMPARE(window->kkBreite->text(), QString("110"));
        QVERIFY(window->cardMode());
        // Without card printing the measures are not looked at.
        boxes.clear();
        // With cbkartei unticked, the same bad height causes no box and no card build.
        window->cbkartei->setChecked(false);
        window->kkHoehe->setText("abc");
        window->Button2Click();
        QVERIFY(boxes.isEmpty());
        QVERIFY(!window->cardMode());
    }

    // Button1Click asks before resetting: No keeps 60, Yes restores 91,5, and both clicks ask.
    void standardResetsTheCardMeasuresWhenConfirmed() {
        open();
        window->kkBreite->setText("60");
        answer = platform::Answer::No;
        window->Button1Click();
        QCOMPARE(window->kkBreite->text(), QString("60"));
        answer = platform::Answer::Yes;
        window->Button1Click();
        QCOMPARE(window->kkBreite->text(), QString("91,5"));
        QCOMPARE(boxes.size(), 2);
    }

    // One page disables all four page buttons; sbv moves one page on, sbvv to the last page, and
    // sbzz back to the first, enabling or disabling buttons at each end.
    void pagesOfThePreview() {
        open();
        QCOMPARE(window->mSeite->text(), QString(" Seite 1 von 1"));
        QVERIFY(!window->sbzz->isEnabled() && !window->sbz->isEnabled());
        QVERIFY(!window->sbv->isEnabled() && !window->sbvv->isEnabled());

        window->llek->selectAll();
        window->Button2Click();
        const int pages = window->document().pageCount();
        QVERIFY(pages > 1);
        QCOMPARE(window->mSeite->text(), QStringLiteral(" Seite 1 von %1").arg(pages));
        window->sbvClick();
        QCOMPARE(window->mSeite->text(), QStringLiteral(" Seite 2 von %1").arg(pages));
        QVERIFY(window->sbzz->isEnabled() && window->sbz->isEnabled());
        window->sbvvClick();
        QCOMPARE(window->mSeite->text(), QStringLiteral(" Seite %1 von %1").arg(pages));
        QVERIFY(!window->sbv->isEnabled() && !window->sbvv->isEnabled());
        window->sbzzClick();
        QCOMPARE(window->mSeite->text(), QStringLiteral(" Seite 1 von %1").arg(pages));
    }

    void zoomFollowsTheList() {
        open();
        // At the last zoom item sbzi turns off, and one step back gives "200%"; at the first item,
        // "10%", sbzo turns off and stays there.
        window->ComboBox1->setCurrentIndex(window->ComboBox1->count() - 1);
        window->sbziClick();
        QVERIFY(!window->sbzi->isEnabled());
        window->sbzoClick();
        QCOMPARE(window->ComboBox1->currentText(), QString("200%"));
        QVERIFY(window->sbzi->isEnabled());
        window->ComboBox1->setCurrentIndex(0);
        window->sbzoClick();
        QVERIFY(!window->sbzo->isEnabled());
        QCOMPARE(window->ComboBox1->currentText(), QString("10%"));
    }

    void formatsChooseTheirListSize() {
        open();
        // Clicking a format sets its list size: rb5 gives 9, rb0 gives 14 and rb2 gives 10.
        window->rb5->click();
        QCOMPARE(window->cbs->currentText(), QString("9"));
        window->rb0->click();
        QCOMPARE(window->cbs->currentText(), QString("14"));
        window->rb2->click();
        QCOMPARE(window->cbs->currentText(), QString("10"));
    }

    void nothingToPrint() {
        open();
        // Index 10 of comw is "Artikel", a word class no word of the database has.
        window->comw->setCurrentIndex(10); // "Artikel": none in the database
        window->Button2Click();
        QCOMPARE(window->li->text(), QString("Es sind keine Vokabeln zum Drucken gewählt."));
        // The panel shows the note without the progress bar, and the build has no pages.
        QVERIFY(window->Panel2->isVisibleTo(window.get()));
        QVERIFY(!window->pb->isVisibleTo(window.get()));
        QCOMPARE(window->document().pageCount(), 0);
        // The pages of the last build are no longer shown.
        QCOMPARE(window->PreviewArea->currentIndex(), 1);
        // The page label says " Keine Seiten", and printing raises the same note as a box.
        QCOMPARE(window->mSeite->text(), QString(" Keine Seiten"));
        window->BitBtn3Click();
        QCOMPARE(boxes, QStringList({"Es sind keine Vokabeln zum Drucken gewählt."}));
    }

    // The window is on the screen before its template is built, so that the
    // progress of a large build can be seen.
    void theWindowOpensBeforeItsTemplateIsBuilt() {
        // showForPrint opens the window modally; the handler sees 0 pages when shown, then waits
        // for the build to fill them.
        window = std::make_unique<Tdruck>();
        int pagesWhenShown = -1;
        bool built = false;
        platform::setModalHandler([&](QDialog& dialog) {
            pagesWhenShown = window->document().pageCount();
            dialog.show();
            built = QTest::qWaitFor([&] { return window->document().pageCount() > 0; });
            dialog.hide();
            return int(QDialog::Rejected);
        });
        window->showForPrint();
        QCOMPARE(pagesWhenShown, 0);
        QVERIFY(built);
        QCOMPARE(window->document().pages.first().texts("drFremdwort").first(), QString("amicus"));
    }

    // While a large template is built the first page is shown, the panel with
    // its bar is visible, the cursor is busy and "Abbruch" stops the build.
    void aLongBuildShowsItsFirstPageAndCanBeStopped() {
        {
            // 3000 words are added to lesson 002A1 in one transaction, each with a two-line
            // translation, so the build runs long enough to be stopped.
            engine::Transaction transaction(CurrentTablePath);
            engine::Query insert;
            insert.setSql({"SELECT * FROM " + engine::quoteLiteral(CurrentTablePath)});
            insert.open();
            for (int i = 0; i < 3000; ++i)
                insert.insertRecord(printtest::row(
                    {"002A1", QStringLiteral("vox%1").arg(i), "Stimme\r\nLaut", {}, {}, {}, {}}));
            transaction.commit();
        }
        open();
        window->show();
        window->llek->selectAll();
        int pagesAtFirstSight = -1;
        bool panelVisible = false;
        bool barVisible = false;
        bool busy = false;
        // At the first preview with pages the panel, bar and busy cursor are recorded once, and a
        // zero-time timer queues the click on BitBtn4.
        connect(window->prev, &report::ReportPreview::previewChanged, this, [&] {
            if (pagesAtFirstSight >= 0 || window->prev->pageCount() == 0) return;
            pagesAtFirstSight = window->prev->pageCount();
            panelVisible = window->Panel2->isVisible();
            barVisible = window->pb->isVisible();
            busy = QApplication::overrideCursor() &&
                   QApplication::overrideCursor()->shape() == Qt::BusyCursor;
            // Clicked by the event loop, which the build lets run now and then.
            QTimer::singleShot(0, window->BitBtn4, &QPushButton::click);
        });
        window->Button2Click();
        // The build stops after its first page is shown: cancelled is set, fewer than 20 pages
        // were made, the panel is hidden, the cursor is restored, and the page label counts what
        // was built.
        QCOMPARE(pagesAtFirstSight, 1);
        QVERIFY(panelVisible && barVisible && busy);
        QVERIFY(window->document().cancelled);
        QVERIFY(window->document().pageCount() < 20);
        QVERIFY(!window->Panel2->isVisible());
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(window->mSeite->text(),
                 QStringLiteral(" Seite 1 von %1").arg(window->document().pageCount()));

        // Built to its end, the same selection has many pages.
        window->Button2Click();
        // The second build is not stopped and runs past 40 pages.
        QVERIFY(!window->document().cancelled);
        QVERIFY(window->document().pageCount() > 40);
    }

    // "&Drucken" into a file asks for the file every time, proposes a name
    // after the database (and the cards), and never writes over a file
    // without asking.
    void printingIntoAFileAsksForItsNameEachTime() {
        // The previous output name lies in the alt folder, so the first proposal must take that
        // folder.
        open();
        window->llek->selectAll();
        window->rb1->click();
        window->Button2Click();
        window->printer()->setOutputFormat(QPrinter::PdfFormat);
        QDir(folder->path()).mkpath("alt");
        window->printer()->setOutputFileName(folder->filePath("alt/frueher.pdf"));

        QStringList proposals;
        QStringList answers;
        bool qtDialogs = true; // Qt's own dialog, which speaks German
        // Dialogs other than file dialogs are rejected. Each file dialog records whether it is
        // Qt's own and what it proposes, and takes the next queued answer; with no answer left it
        // is rejected.
        platform::setModalHandler([&](QDialog& dialog) {
            auto* files = qobject_cast<QFileDialog*>(&dialog);
            if (!files) return int(QDialog::Rejected);
            qtDialogs = qtDialogs && files->testOption(QFileDialog::DontUseNativeDialog);
            proposals << files->selectedFiles().value(0);
            if (answers.isEmpty()) return int(QDialog::Rejected);
            files->selectFile(answers.takeFirst());
            return int(QDialog::Accepted);
        });

        const QString list = folder->filePath("liste.pdf");
        answers << list;
        window->BitBtn3Click();
        QCOMPARE(proposals, QStringList({folder->filePath("alt/Vokabeln.pdf")}));
        const QByteArray pdf = readFile(list);
        QVERIFY(pdf.startsWith("%PDF"));
        // Page objects are counted by "/Type /Page" followed by a newline or a space, which leaves
        // out "/Type /Pages", and must match the built pages.
        QCOMPARE(int(pdf.count("/Type /Page\n") + pdf.count("/Type /Page ")),
                 window->document().pageCount());

        // The same file again: the question, "Nein", and the dialog once more,
        // which the user leaves: nothing is written.
        proposals.clear();
        // After a card build the proposal becomes "Vokabeln - Karteikarten.pdf" in the folder of
        // the last printout. The overwrite question is answered No, so the dialog opens again on
        // the same file, is left without an answer, and the file keeps its bytes.
        answers << list;
        answer = platform::Answer::No;
        window->cbkartei->setChecked(true);
        window->Button2Click();
        window->BitBtn3Click();
        QCOMPARE(proposals, QStringList({folder->filePath("Vokabeln - Karteikarten.pdf"), list}));
        QCOMPARE(boxes.size(), 1);
        QVERIFY(boxes.first().contains("liste.pdf"));
        QCOMPARE(readFile(list), pdf);

        // "Ja" writes the cards over it.
        answers << list;
        // Yes replaces the list with the card printout; one more question is asked.
        answer = platform::Answer::Yes;
        window->BitBtn3Click();
        QCOMPARE(boxes.size(), 2);
        const QByteArray cards = readFile(list);
        QVERIFY(cards.startsWith("%PDF"));
        QVERIFY(cards != pdf);
        QVERIFY(qtDialogs);

        // The folder of the last printout no longer answers (a stick): the
        // name is proposed in the home folder, and a note says why.
        const int deadline = platform::FileSystemAnswerMs;
        // Calls to statfs for paths under the temporary folder block until the promise is set, and
        // the answer deadline drops to 300 ms. The proposal then falls back to the home folder,
        // and one box begins with the no-answer note for that folder.
        platform::FileSystemAnswerMs = 300;
        std::promise<void> answerAgain;
        const std::shared_future<void> answered = answerAgain.get_future().share();
        const QByteArray stick = QFile::encodeName(folder->path());
        platform::setStatfsFunction([answered, stick](const char* path, struct statfs* info) {
            if (QByteArray(path).startsWith(stick)) answered.wait();
            return ::statfs(path, info);
        });
        proposals.clear();
        boxes.clear();
        window->BitBtn3Click();
        // The blocked calls are released before the statfs function and the deadline are restored.
        answerAgain.set_value();
        platform::setStatfsFunction({});
        platform::FileSystemAnswerMs = deadline;
        QCOMPARE(proposals, QStringList(QDir::homePath() + "/Vokabeln - Karteikarten.pdf"));
        QCOMPARE(boxes.size(), 1);
        QVERIFY(boxes.first().startsWith(platform::noAnswerMessage(folder->path())));
    }

    // The print window stays on top of the others: the question about a file
    // that exists opens in front of it, as its own box, and "Nein" keeps the file.
    void theOverwriteQuestionStandsInFrontOfThePrintWindow() {
        // Each message box records its owner, which must be the print window itself, not whatever
        // window holds the focus.
        window = std::make_unique<Tdruck>();
        const QString list = folder->filePath("liste.pdf");
        writeFile(list, "alt");
        QList<QWidget*> owners;
        platform::setMessageBoxHandler([&](const platform::MessageBoxRequest& request) {
            owners << request.owner;
            return platform::Answer::No;
        });
        // When the file dialog closes, the focus may be anywhere for a moment.
        QWidget elsewhere;
        // Each file dialog moves the focus to another window first. The first dialog chooses the
        // existing file; after the No answer it opens again and is rejected, because owners is no
        // longer empty.
        platform::setModalHandler([&](QDialog& dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
                elsewhere.show();
                elsewhere.activateWindow();
                if (!QTest::qWaitForWindowActive(&elsewhere)) return int(QDialog::Rejected);
                files->selectFile(list);
                return int(owners.isEmpty() ? QDialog::Accepted : QDialog::Rejected);
            }
            // The print window's own modal run: it is shown, waits for its pages, then prints into
            // a PDF file.
            dialog.show();
            if (!QTest::qWaitFor([&] { return window->document().pageCount() > 0; }))
                return int(QDialog::Rejected);
            window->printer()->setOutputFormat(QPrinter::PdfFormat);
            window->BitBtn3Click();
            dialog.hide();
            return int(QDialog::Rejected);
        });
        window->showForPrint();
        QCOMPARE(owners, QList<QWidget*>({window.get()}));
        QCOMPARE(readFile(list), QByteArray("alt"));
    }

    // A file named in the printer set-up is what the next printout proposes;
    // the one after it is named after the database again.
    void theFileOfThePrinterSetUpIsProposedOnce() {
        // The printer set-up names a file once: the first printout proposes it, the next proposes
        // "Vokabeln.pdf" in that file's folder.
        open();
        window->printer()->setOutputFormat(QPrinter::PdfFormat);
        const QString chosen = folder->filePath("gewaehlt.pdf");
        QStringList proposals;
        platform::setModalHandler([&](QDialog& dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
                proposals << files->selectedFiles().value(0);
                files->selectFile(proposals.last());
                return int(QDialog::Accepted);
            }
            // The printer set-up: "In PDF-Datei drucken" into the chosen file.
            window->printer()->setOutputFileName(chosen);
            return int(QDialog::Accepted);
        });
        window->SpeedButton1Click();
        window->BitBtn3Click();
        window->BitBtn3Click();
        QCOMPARE(proposals, QStringList({chosen, folder->filePath("Vokabeln.pdf")}));
        QVERIFY(readFile(chosen).startsWith("%PDF"));
        QVERIFY(readFile(folder->filePath("Vokabeln.pdf")).startsWith("%PDF"));
    }

    // "blocker" is a plain file, so no file can be created below it, and a single box reports the
    // failed write.
    void aFileThatCannotBeWrittenIsReported() {
        open();
        window->printer()->setOutputFormat(QPrinter::PdfFormat);
        writeFile(folder->filePath("blocker"), "x");
        platform::setModalHandler([&](QDialog& dialog) {
            auto* files = qobject_cast<QFileDialog*>(&dialog);
            if (!files) return int(QDialog::Rejected);
            files->selectFile(folder->filePath("blocker/druck.pdf"));
            return int(QDialog::Accepted);
        });
        window->BitBtn3Click();
        QCOMPARE(boxes.size(), 1);
        QVERIFY(boxes.first().startsWith(QStringLiteral("Die Datei „")));
        QVERIFY(boxes.first().contains("konnte nicht geschrieben werden"));
    }

    // A printout that does not fit on the disk is reported, and the earlier
    // file of that name, which the user agreed to replace, stays whole.
    void aFullDiskKeepsTheEarlierPrintout() {
        // A first full printout serves as the earlier file to be kept.
        open();
        window->printer()->setOutputFormat(QPrinter::PdfFormat);
        const QString list = folder->filePath("liste.pdf");
        platform::setModalHandler([&](QDialog& dialog) {
            auto* files = qobject_cast<QFileDialog*>(&dialog);
            if (!files) return int(QDialog::Rejected);
            files->selectFile(list);
            return int(QDialog::Accepted);
        });
        window->BitBtn3Click();
        const QByteArray pdf = readFile(list);
        QVERIFY(pdf.trimmed().endsWith("%%EOF"));
        QVERIFY(boxes.isEmpty());

        answer = platform::Answer::Yes;
        window->cbkartei->setChecked(true);
        window->Button2Click();
        {
            // A size limit of half the first PDF stays in force only inside this scope, so the
            // card printout cannot be written whole.
            const FileSizeLimit full(pdf.size() / 2);
            window->BitBtn3Click();
        }
        // The overwrite question, answered Yes, comes first, then the box reporting the failed
        // write.
        QCOMPARE(boxes.size(), 2); // the question, then the failure
        QVERIFY2(boxes.last().contains("konnte nicht geschrieben werden"),
                 qPrintable(boxes.last()));
        QCOMPARE(readFile(list), pdf);
        // Besides liste.pdf, no visible or hidden file matching *.pdf* is left in the folder.
        QCOMPARE(QDir(folder->path()).entryList({"*.pdf*", ".*.pdf*"}, QDir::Files | QDir::Hidden),
                 QStringList({"liste.pdf"}));
    }
};

QTEST_MAIN(TestPrintWindow)
#include "tst_printwindow.moc"
