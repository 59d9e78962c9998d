// The lesson commands, the marked-word commands and the counter reset as a
// user meets them in the main window: menus, tree, the two dialogs (answered
// through the modal seam) and the boxes (answered through the message seam).
// With ORVILEX_SHOTS set to a folder the two dialogs are saved there as PNGs.
#include "database/currentdatabase.h"
#include "database/databaseoptions.h"
#include "database/lessondialogs.h"
#include "database/lessons.h"
#include "database/lessontree.h"
#include "database/vocabularytable.h"
#include "engine/query.h"
#include "mainwindow/mainwindow.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/paths.h"
#include "support/mainwindowstart.h"
#include "support/typing.h"

#include <QAction>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Reads the Fremdwort of every row whose Lektion equals the given code, in the order the query
// returns them, through a separate non-live query on the table the window has open. The tests
// compare these lists directly, so order matters, and "001a1" and "001A1" come back as different
// lessons.
QStringList wordsOf(const QString& lesson) {
    engine::Query q;
    q.setRequestLive(false);
    q.setSql({"SELECT * FROM " + engine::quoteLiteral(CurrentTablePath),
              "WHERE Lektion = " + engine::quoteLiteral(lesson)});
    q.open();
    QStringList words;
    for (q.first(); !q.eof(); q.next())
        words << q.asString("Fremdwort");
    return words;
}

// Gives the display text of each top-level node in tree order, for example "Lektion 2" before
// "Lektion 12", so a test can check both which lesson numbers exist and how they are sorted.
QStringList topTexts(const QTreeWidget* tree) {
    QStringList texts;
    for (int t = 0; t < tree->topLevelItemCount(); ++t)
        texts << tree->topLevelItem(t)->text(0);
    return texts;
}

// Looks up a lesson-number node by its display text and gives the first match, or nullptr when no
// top-level node has that text.
QTreeWidgetItem* topNode(const QTreeWidget* tree, const QString& text) {
    for (int t = 0; t < tree->topLevelItemCount(); ++t)
        if (tree->topLevelItem(t)->text(0) == text) return tree->topLevelItem(t);
    return nullptr;
}

// Searches only the second level and matches by LessonCodeOfItem, not by display text. So "001a1"
// and "001A1" find different nodes, and a code absent from the tree gives nullptr.
QTreeWidgetItem* sectionNode(const QTreeWidget* tree, const QString& code) {
    for (int t = 0; t < tree->topLevelItemCount(); ++t)
        for (int c = 0; c < tree->topLevelItem(t)->childCount(); ++c)
            if (LessonCodeOfItem(tree->topLevelItem(t)->child(c)) == code)
                return tree->topLevelItem(t)->child(c);
    return nullptr;
}

void select(QTreeWidget* tree, QTreeWidgetItem* item) {
    // A null item fails the test here. QVERIFY returns only from this helper, so the caller goes
    // on, but the failure is already recorded.
    QVERIFY(item);
    // Clearing first makes sure the commands see exactly one selected node, not one left over from
    // an earlier step.
    tree->clearSelection();
    tree->setCurrentItem(item);
    item->setSelected(true);
}

// Picks a node in the target dialog and presses OK.
int choose(Tkopieren& dialog, QTreeWidgetItem* item) {
    // The result is reset to 0 first, so a value that is still 0 afterwards means OK did not close
    // the dialog. The copy test relies on this when it presses OK with nothing chosen.
    dialog.setResult(0);
    // With no node to pick, OK is never pressed and 0 goes back to the command as the dialog's
    // result.
    if (!item) return 0;
    dialog.baumtree->setCurrentItem(item);
    item->setSelected(true);
    dialog.btnKopierenClick();
    // This value becomes the return value of the modal call that the command made, so the command
    // sees it as the dialog's exec result.
    return dialog.result();
}

} // namespace

class TestLessonCommands : public QObject {
    Q_OBJECT
    QTemporaryDir program;
    // Every message box the code under test raises is recorded here, in order. Tests assert on
    // caption and text.
    QList<platform::MessageBoxRequest> boxes;
    // Returned to every message box. init() resets it to Yes, so confirmations go ahead unless a
    // test sets No.
    platform::Answer answer = platform::Answer::Yes;
    // Script run when a Tumbe dialog is shown modally. When it is null, the modal handler returns
    // 2, the same result as the cancel button.
    std::function<int(Tumbe&)> onUmbe;
    // Script run when a Tkopieren dialog is shown modally. When it is null, the modal handler
    // returns 99.
    std::function<int(Tkopieren&)> onKopieren;
    std::unique_ptr<TForm1> window;
    // Numbers the database files (Db1, Db2, ...) so each openDatabase call writes into fresh files
    // inside the one temporary program folder.
    int databases = 0;

    // A database with the given list lines and `count` words w1.. in each of
    // the given lessons, open in a fresh main window.
    void openDatabase(const QStringList& lines, const QMap<QString, int>& words) {
        // Drops the previous window before the new files are written, so the test never works with
        // two main windows at once.
        window.reset();
        const QString table = program.filePath(QString("Latein/Db%1.ol").arg(++databases));
        {
            engine::Query q;
            CreateVocabularyTable(q, table);
            // The query is opened only to append rows to the newly created table. The filter keeps
            // existing rows out of the result.
            q.setSql({"SELECT * FROM " + engine::quoteLiteral(table), "WHERE ID = 0"});
            q.open();
            // QMap walks its keys in sorted order. Each lesson gets its own words w1..wN, so
            // "001A1" with 3 gives w1, w2 and w3 in that lesson.
            for (auto it = words.begin(); it != words.end(); ++it) {
                for (int i = 1; i <= it.value(); ++i) {
                    q.append();
                    WriteNewRecordValues(q, it.key());
                    q.setValue("Fremdwort", "w" + QString::number(i));
                    q.setValue("Uebersetzung", "de");
                    // The query count of 4 and difficulty of 1 differ from what the reset commands
                    // write, so resetAllWords can see both fields change.
                    q.setValue("Anzahl_Abfragen", 4);
                    q.setValue("Schwierigkeit", 1);
                    q.post();
                }
            }
        }
        // The options file and the lesson list share the table's base name, with .opt and .lst
        // beside .ol.
        TDatabaseOptionsRec::forNewDatabase("Latein").save(
            program.filePath(QString("Latein/Db%1.opt").arg(databases)));
        // Each list line is a five-character lesson code optionally followed by a title.
        // "001A1Verben" appears as node "A 1 [Verben]" under "Lektion 1".
        LessonList(lines).save(program.filePath(QString("Latein/Db%1.lst").arg(databases)));
        window = StartMainWindow(program.path());
        // Tests both trigger menu actions and call the click handlers directly. The trigger()
        // calls only reach the handlers once these connections exist.
        window->wireLessonCommands();
        window->OpenVocabularyDatabase(table);
        // Confirms the window really switched to the new table before a test runs commands against
        // CurrentTablePath.
        QCOMPARE(CurrentTablePath, table);
    }

    QStringList boxTexts() const {
        QStringList texts;
        for (const auto& box : boxes)
            texts << box.caption + ": " + box.text;
        return texts;
    }

    // Marks rows of the grid on the table page.
    void mark(const QList<int>& rows) {
        // Page 2 holds the grid. The marked-word commands only act on marks made there, which
        // markedWordsOnTheTablePage shows by calling them from another page first.
        window->Tab1->setCurrentIndex(2);
        QItemSelectionModel* selection = window->DBGitter->selectionModel();
        // Earlier marks are cleared, so only the listed rows count. The Rows flag marks each whole
        // row from its first cell.
        selection->clearSelection();
        for (int row : rows)
            selection->select(window->DBGitter->model()->index(row, 0),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

  private slots:
    void initTestCase() {
        QVERIFY(program.isValid());
        // Both folders are created under the temporary program folder. All database files the
        // tests write go into Latein.
        platform::ensureFolder(program.filePath("data"));
        platform::ensureFolder(program.filePath("Latein"));
        // Message boxes never appear on screen. Each request is recorded and answered with the
        // current answer, so tests can both approve and refuse confirmations.
        platform::setMessageBoxHandler([this](const platform::MessageBoxRequest& r) {
            boxes << r;
            return answer;
        });
        // Modal dialogs are routed by their type to the test's script. The script fills the
        // fields, presses a button and returns the dialog's result. Any other dialog gets 0.
        platform::setModalHandler([this](QDialog& d) -> int {
            if (auto* u = qobject_cast<Tumbe*>(&d)) return onUmbe ? onUmbe(*u) : 2;
            if (auto* k = qobject_cast<Tkopieren*>(&d)) return onKopieren ? onKopieren(*k) : 99;
            return 0;
        });
    }
    void cleanupTestCase() {
        window.reset();
        // The shared dialog instances kept in umbe and kopieren are deleted after the window. The
        // handlers are then cleared so no lambda outlives the test object.
        delete umbe;
        umbe = nullptr;
        delete kopieren;
        kopieren = nullptr;
        platform::setMessageBoxHandler({});
        platform::setModalHandler({});
    }
    void init() {
        // Runs before each test so recorded boxes, the default Yes answer and earlier dialog
        // scripts never carry over between tests.
        boxes.clear();
        answer = platform::Answer::Yes;
        onUmbe = nullptr;
        onKopieren = nullptr;
    }

    void numberFieldTakesDigitsOnly() {
        Tumbe dialog;
        // The number field starts at "1" when the dialog is created.
        QCOMPARE(dialog.enummer->text(), QStringLiteral("1"));
        dialog.enummer->setText("4");
        dialog.enummer->setCursorPosition(1);
        // An invalid key raises the "Ungültiges Zeichen" box and puts the field back to "1". It
        // does not just drop the key, so "4" is lost too.
        QTest::keyClick(dialog.enummer, Qt::Key_X);
        QCOMPARE(boxTexts(), QStringList{"Fehler: Ungültiges Zeichen"});
        QCOMPARE(dialog.enummer->text(), QStringLiteral("1"));
        QTest::keyClick(dialog.enummer, Qt::Key_2);
        QTest::keyClick(dialog.enummer, Qt::Key_Backspace);
        // Traced: "1" plus "2" gives "12", Backspace leaves "1", and "7" gives "17".
        QTest::keyClick(dialog.enummer, Qt::Key_7);
        QCOMPARE(dialog.enummer->text(), QStringLiteral("17"));
        dialog.enummer->insert("a"); // pasted text is held to digits too
        QCOMPARE(dialog.enummer->text(), QStringLiteral("17"));
        // Only the typed X raised a box. The refused paste changed nothing and stayed silent.
        QCOMPARE(boxes.size(), 1);

        dialog.enummer->clear();
        // OK with an empty number shows a box and sets the result to 99. The dialog does not close
        // with OK or cancel.
        dialog.BitBtn1Click();
        QCOMPARE(dialog.result(), 99);
        QCOMPARE(boxes.last().text, QStringLiteral("Es wurde keine Lektion Nr. eingegeben !"));
        dialog.enummer->setText("3");
        dialog.BitBtn1Click();
        // A valid number sets result 1. Cancel sets 2, which matches the modal handler's default
        // for Tumbe.
        QCOMPARE(dialog.result(), 1);
        dialog.BitBtn2Click();
        QCOMPARE(dialog.result(), 2);
    }

    // Typed titles keep to 8 bits; letters a title came with can be typed again.
    void titleRefusesLettersTheListCannotHold() {
        // The title arrives with Greek letters. Typing λ again is allowed because the title
        // already had it, ö fits in 8 bits, and ā fits neither rule.
        Tumbe dialog;
        dialog.prepareRenameSection("001A1", "λόγος");
        typeText(dialog.mthema, "λö");
        QCOMPARE(fieldsRefusing({dialog.mthema}, "ā"), 1);
        QCOMPARE(dialog.mthema->text(), QStringLiteral("λόγοςλö"));
        // After prepareNewLesson the title carries no Greek letters, so λ is now refused. The
        // allowed letters are thus reset by each prepare call.
        dialog.prepareNewLesson();
        QCOMPARE(fieldsRefusing({dialog.mthema}, "λ"), 1);
    }

    void newLessonFromTheMenu() {
        openDatabase({"001A1Verben"}, {{"001A1", 2}});
        QString caption, presetLetter;
        // The script records what the dialog showed before filling it: number 7, letter B and
        // digit 2 make code "007B2", which the tree shows as "B 2 [Zahlen]" under "Lektion 7".
        onUmbe = [&](Tumbe& d) {
            caption = d.windowTitle();
            presetLetter = d.buchsbox->currentText();
            d.enummer->setText("7");
            d.buchsbox->setCurrentText("B");
            d.zahlbox->setCurrentText("2");
            d.mthema->setText("Zahlen");
            d.BitBtn1Click();
            return d.result();
        };
        window->NeueLektion1->trigger();
        QCOMPARE(caption, QStringLiteral("Neue Lektion"));
        QCOMPARE(presetLetter, QStringLiteral("A"));
        QCOMPARE(topTexts(window->lekbaum), (QStringList{"Lektion 1", "Lektion 7"}));
        QCOMPARE(SelectedLessonCode(window->lekbaum), QStringLiteral("007B2"));
        QCOMPARE(window->lekbaum->selectedItems().first()->text(0), QStringLiteral("B 2 [Zahlen]"));
        // The new lesson is also opened as the current one, not only added to the tree and list.
        QCOMPARE(CurrentLessonCode, QStringLiteral("007B2"));
        QCOMPARE(window->Query->recordCount(), 1);
        QCOMPARE(window->wortart->currentIndex(), 13);
        QVERIFY(boxes.isEmpty());

        // Running the same script again asks for 007B2 once more, which the list already holds, so
        // a box appears and no node is added.
        window->NeueLektion1Click();
        QCOMPARE(boxTexts(), QStringList{"Fehler: Lektion schon vorhanden"});
        onUmbe = [](Tumbe& d) {
            d.enummer->setText("0");
            d.BitBtn1Click();
            return d.result();
        };
        // The second menu entry runs the same command. Number 0 is refused as an invalid lesson,
        // and the list still has two entries.
        window->NeueLektion2Click();
        QCOMPARE(boxTexts().last(), QStringLiteral("Fehler: Ungültige Lektion"));
        QCOMPARE(baumlist.count(), 2);

        // Cancelled: nothing happens.
        onUmbe = [](Tumbe& d) {
            d.enummer->setText("9");
            d.BitBtn2Click();
            return d.result();
        };
        window->NeueLektion1Click();
        QCOMPARE(baumlist.count(), 2);
    }

    void renameNumberAndSection() {
        openDatabase({"001A1Verben", "001B1", "002A1"}, {{"001A1", 3}, {"001B1", 1}, {"002A1", 1}});
        // With a lesson-number node selected, the rename command changes only the number. The
        // letter and title fields are disabled while the dialog is shown.
        select(window->lekbaum, topNode(window->lekbaum, "Lektion 1"));
        bool sectionFieldsDisabled = false;
        QString shownNumber;
        onUmbe = [&](Tumbe& d) {
            // The three-digit "001" is shown without its leading zeros, as "1".
            shownNumber = d.enummer->text();
            sectionFieldsDisabled = !d.buchsbox->isEnabled() && !d.mthema->isEnabled();
            d.enummer->setText("12");
            d.BitBtn1Click();
            return d.result();
        };
        window->Umbenennen1->trigger();
        QCOMPARE(shownNumber, QStringLiteral("1"));
        QVERIFY(sectionFieldsDisabled);
        // The shared dialog kept in umbe has its letter box enabled again after the number rename,
        // so the next new lesson or section rename starts usable.
        QVERIFY(umbe->buchsbox->isEnabled());
        QCOMPARE(umbe->buchsbox->currentText(), QStringLiteral("A"));
        // Renumbering moves every section of lesson 1: 001A1 with 3 words and 001B1 with 1 both
        // become lesson 12. The list line keeps its title.
        QCOMPARE(topTexts(window->lekbaum), (QStringList{"Lektion 2", "Lektion 12"}));
        QCOMPARE(wordsOf("012A1").size(), 3);
        QCOMPARE(wordsOf("012B1").size(), 1);
        QVERIFY(baumlist.lines().contains("012A1Verben"));

        // A section: only its title.
        select(window->lekbaum, sectionNode(window->lekbaum, "012A1"));
        // The section is opened before renaming, so the command works on the current lesson.
        window->lekbaumClick();
        QString shownTitle;
        onUmbe = [&](Tumbe& d) {
            shownTitle = d.mthema->text();
            d.mthema->setText("Tätigkeiten");
            d.BitBtn1Click();
            return d.result();
        };
        // On a section the dialog shows its title. Only the title changes, and the words stay
        // under 012A1.
        window->Lektionunbenennen1Click();
        QCOMPARE(shownTitle, QStringLiteral("Verben"));
        QCOMPARE(sectionNode(window->lekbaum, "012A1")->text(0),
                 QStringLiteral("A 1 [Tätigkeiten]"));
        QCOMPARE(wordsOf("012A1").size(), 3);
        QVERIFY(boxes.isEmpty());

        // Onto a section that exists: refused.
        onUmbe = [](Tumbe& d) {
            d.enummer->setText("2");
            d.BitBtn1Click();
            return d.result();
        };
        window->Lektionunbenennen1Click();
        QCOMPARE(boxTexts(), QStringList{"Fehler: Lektion schon vorhanden"});
        QCOMPARE(wordsOf("012A1").size(), 3);
    }

    void deleteAsksAndKeepsTheLastLesson() {
        openDatabase({"001A1", "001B1", "002A1"}, {{"001A1", 2}, {"001B1", 2}, {"002A1", 1}});
        select(window->lekbaum, sectionNode(window->lekbaum, "001B1"));
        window->lekbaumClick();
        // With No the confirmation is answered but nothing is deleted. The box names the section
        // as "1 B 1", under caption "Nachfrage".
        answer = platform::Answer::No;
        window->LektionLoeschen1->trigger();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, QStringLiteral("Soll Lektion 1 B 1 wirklich gelöscht werden ?"));
        QCOMPARE(boxes[0].caption, QStringLiteral("Nachfrage"));
        QCOMPARE(wordsOf("001B1").size(), 2);

        answer = platform::Answer::Yes;
        // Once the section is deleted, the remaining section of the same number, 001A1, becomes
        // current and selected, and its 2 words load.
        window->Lektionlschen1Click();
        QCOMPARE(wordsOf("001B1").size(), 0);
        QCOMPARE(CurrentLessonCode, QStringLiteral("001A1"));
        QCOMPARE(SelectedLessonCode(window->lekbaum), QStringLiteral("001A1"));
        QCOMPARE(window->Query->recordCount(), 2);

        boxes.clear();
        select(window->lekbaum, topNode(window->lekbaum, "Lektion 1"));
        window->Lektionlschen1Click();
        // A lesson-number node fills the letter and digit places with blanks, giving "Lektion 1
        // ". Deleting it removes all its sections and opens 002A1.
        QCOMPARE(boxes[0].text, QStringLiteral("Soll Lektion 1   wirklich gelöscht werden ?"));
        QCOMPARE(topTexts(window->lekbaum), QStringList{"Lektion 2"});
        QCOMPARE(CurrentLessonCode, QStringLiteral("002A1"));

        boxes.clear();
        select(window->lekbaum, sectionNode(window->lekbaum, "002A1"));
        // The last remaining section is never deleted. The error box appears, and both its word
        // and its list line remain.
        window->Lektionlschen1Click();
        QCOMPARE(boxTexts().last(),
                 QStringLiteral("Fehler: Einzige Lektion kann nicht gelöscht werden"));
        QCOMPARE(wordsOf("002A1").size(), 1);
        QCOMPARE(baumlist.count(), 1);
    }

    void copyAndMoveSections() {
        openDatabase({"001A1Verben", "002A1", "003B1"},
                     {{"001A1", 10}, {"002A1", 1}, {"003B1", 1}});
        // A lesson-number node as source is refused by both copy and move. Only sections can be
        // copied or moved.
        select(window->lekbaum, topNode(window->lekbaum, "Lektion 1"));
        window->LektionKopieren1->trigger();
        QCOMPARE(boxTexts(),
                 QStringList{"Fehler: Es können nur untergeordnete Abschnitte kopiert werden"});
        boxes.clear();
        window->LektionVerschieben1->trigger();
        QCOMPARE(boxTexts(),
                 QStringList{"Fehler: Es können nur untergeordnete Abschnitte verschoben werden"});
        boxes.clear();

        select(window->lekbaum, sectionNode(window->lekbaum, "001A1"));
        window->lekbaumClick();
        QString source;
        // The target dialog shows the source as lesson label and section label. Copying 10 words
        // into 002A1, which holds 1, gives 11, and the source keeps its 10.
        onKopieren = [&](Tkopieren& d) {
            source = d.windowTitle() + ": " + d.labellek->text() + " / " + d.labelab->text();
            return choose(d, sectionNode(d.baumtree, "002A1"));
        };
        window->Kopieren1Click();
        QCOMPARE(source, QStringLiteral("Lektion auswählen: Lektion 1 / A 1 [Verben]"));
        QCOMPARE(wordsOf("002A1").size(), 11);
        QCOMPARE(wordsOf("001A1").size(), 10);
        QCOMPARE(CurrentLessonCode, QStringLiteral("001A1"));
        // The command must leave this flag cleared after it runs, or later field edits in the
        // window would be ignored.
        QVERIFY(!window->SuppressFieldChange);

        // Onto lesson number 2: section 002A1 exists already.
        onKopieren = [](Tkopieren& d) { return choose(d, topNode(d.baumtree, "Lektion 2")); };
        window->Kopieren1Click();
        QCOMPARE(boxTexts(), QStringList{": Ziellektion schon vorhanden !"});
        window->Verschieben1Click();
        QCOMPARE(boxTexts().last(), QStringLiteral(": Ziellektion schon vorhanden !"));
        QCOMPARE(wordsOf("002A1").size(), 11);

        // Nothing chosen keeps the dialog open; a move onto the source is refused.
        onKopieren = [](Tkopieren& d) {
            d.setResult(0);
            d.btnKopierenClick();
            if (d.result() != 0) return -1;
            return choose(d, sectionNode(d.baumtree, "001A1"));
        };
        boxes.clear();
        window->Verschieben1Click();
        QCOMPARE(boxTexts(),
                 QStringList{"Fehler: Es kann nicht in Quellektion verschoben werden !"});

        // Moved onto lesson number 3: a new section with the title.
        onKopieren = [](Tkopieren& d) { return choose(d, topNode(d.baumtree, "Lektion 3")); };
        window->Verschieben1Click();
        QCOMPARE(topTexts(window->lekbaum), (QStringList{"Lektion 2", "Lektion 3"}));
        QCOMPARE(sectionNode(window->lekbaum, "003A1")->text(0), QStringLiteral("A 1 [Verben]"));
        QCOMPARE(CurrentLessonCode, QStringLiteral("003A1"));
        QCOMPARE(window->Query->recordCount(), 10);

        // Onto an existing section: both lessons' words stay, in the target.
        onKopieren = [](Tkopieren& d) { return choose(d, sectionNode(d.baumtree, "002A1")); };
        window->Verschieben1Click();
        QCOMPARE(wordsOf("002A1").size(), 21);
        QCOMPARE(baumlist.lines(), (QStringList{"002A1", "003B1"}));
        QCOMPARE(window->anzeintrag->text(), QStringLiteral("21"));
    }

    // A section whose code has a small letter, as another tool may list it,
    // is a lesson apart from the one with the capital: opened, renamed and
    // moved on its own, its code kept unless the user picks another.
    void sectionsWhoseCodesDifferInCase() {
        // The list is read back sorted, with "001a1" ahead of "001A1". These are still two
        // separate lessons with 3 and 2 words.
        openDatabase({"001A1Verben", "001a1Unregelmaessig", "002B1"},
                     {{"001A1", 2}, {"001a1", 3}, {"002B1", 1}});
        QCOMPARE(baumlist.lines(), (QStringList{"001a1Unregelmaessig", "001A1Verben", "002B1"}));
        select(window->lekbaum, sectionNode(window->lekbaum, "001a1"));
        window->lekbaumClick();
        QCOMPARE(CurrentLessonCode, QStringLiteral("001a1"));
        QCOMPARE(window->anzeintrag->text(), QStringLiteral("3"));

        // Its title alone.
        QString shownLetter;
        // For the lowercase section the dialog shows its letter as "a". Saving only the title
        // rewrites that one list line.
        onUmbe = [&](Tumbe& d) {
            shownLetter = d.buchsbox->currentText();
            d.mthema->setText("Starke Verben");
            d.BitBtn1Click();
            return d.result();
        };
        window->Lektionunbenennen1Click();
        QCOMPARE(boxTexts(), QStringList());
        QCOMPARE(shownLetter, QStringLiteral("a"));
        QCOMPARE(baumlist.lines(), (QStringList{"001a1Starke Verben", "001A1Verben", "002B1"}));
        QCOMPARE(wordsOf("001a1").size(), 3);
        QCOMPARE(wordsOf("001A1").size(), 2);
        // A new lesson is offered the capitals only.
        QCOMPARE(umbe->buchsbox->count(), 26);

        // Onto lesson number 2 it takes its letter along; onto section 001A1
        // its words join that section's.
        select(window->lekbaum, sectionNode(window->lekbaum, "001a1"));
        // Moved onto lesson 2, the section keeps its lowercase letter as 002a1, stays current, and
        // shows its 3 words.
        onKopieren = [](Tkopieren& d) { return choose(d, topNode(d.baumtree, "Lektion 2")); };
        window->Verschieben1Click();
        QCOMPARE(boxTexts(), QStringList());
        QCOMPARE(baumlist.lines(), (QStringList{"001A1Verben", "002a1Starke Verben", "002B1"}));
        QCOMPARE(CurrentLessonCode, QStringLiteral("002a1"));
        QCOMPARE(window->anzeintrag->text(), QStringLiteral("3"));
        // Moved into 001A1, its 3 words join that section's 2, making 5. The 002a1 line leaves the
        // list.
        onKopieren = [](Tkopieren& d) { return choose(d, sectionNode(d.baumtree, "001A1")); };
        window->Verschieben1Click();
        QCOMPARE(boxTexts(), QStringList());
        QCOMPARE(baumlist.lines(), (QStringList{"001A1Verben", "002B1"}));
        QCOMPARE(wordsOf("001A1").size(), 5);
        QCOMPARE(window->anzeintrag->text(), QStringLiteral("5"));
    }

    void markedWordsOnTheTablePage() {
        openDatabase({"001A1", "002A1"}, {{"001A1", 10}, {"002A1", 1}});
        // Not on the table page: only the marking message.
        window->Vokabelnlschen1Click();
        window->Vokabelnkopieren1Click();
        QCOMPARE(boxTexts(),
                 (QStringList{"Fehler: Es müssen zuerst in der Tabelle Vokabeln markiert werden !",
                              "Fehler: Es müssen zuerst in der Tabelle Vokabeln mit der linken "
                              "Maustaste markiert werden !"}));
        boxes.clear();

        // Rows follow insertion order, so rows 0, 2 and 4 hold w1, w3 and w5. The one confirmation
        // box states the count 3, and the default Yes deletes them.
        mark({0, 2, 4});
        window->Vokabelnlschen1->trigger();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text,
                 QStringLiteral("Sollen die 3 markierten Vokabeln wirklich gelöscht werden ?"));
        QCOMPARE(wordsOf("001A1"), (QStringList{"w2", "w4", "w6", "w7", "w8", "w9", "w10"}));
        QCOMPARE(window->anzeintrag->text(), QStringLiteral("7"));
        QCOMPARE(window->Query->recordCount(), 7);

        // All marked: delete and move refused, copy allowed.
        boxes.clear();
        // All 7 remaining rows are marked. Delete and move then point the user to the lesson
        // commands, while the copy below still goes ahead: 1 + 7 = 8 words in 002A1.
        mark({0, 1, 2, 3, 4, 5, 6});
        window->Vokabelnlschen1Click();
        window->Vokabelnverschieben1Click();
        QCOMPARE(boxTexts(),
                 (QStringList{"Fehler: Wenn alle Vokabeln gelöscht werden sollen,\rbitte gesamte "
                              "Lektion über Menüpunkt \"Lektion\" löschen!",
                              "Fehler: Wenn alle Vokabeln verschoben werden sollen,\rbitte gesamte "
                              "Lektion über Menüpunkt \"Lektion\" verschieben!"}));
        onKopieren = [](Tkopieren& d) { return choose(d, sectionNode(d.baumtree, "002A1")); };
        window->Vokabelnkopieren1Click();
        QCOMPARE(wordsOf("002A1").size(), 8);
        QCOMPARE(wordsOf("001A1").size(), 7);
        QVERIFY(!window->SuppressFieldChange);

        // A lesson number as target changes nothing.
        boxes.clear();
        // A lesson-number node as target is refused by both move and copy with the same
        // captionless box, and 002A1 keeps 8.
        mark({0});
        onKopieren = [](Tkopieren& d) { return choose(d, topNode(d.baumtree, "Lektion 2")); };
        window->Vokabelnverschieben1Click();
        window->Vokabelnkopieren1Click();
        QCOMPARE(boxTexts(),
                 (QStringList{": Es muss eine untergeordnete Lektion ausgewählt werden !",
                              ": Es muss eine untergeordnete Lektion ausgewählt werden !"}));
        QCOMPARE(wordsOf("002A1").size(), 8);

        // Moved to a section.
        mark({1, 3});
        onKopieren = [](Tkopieren& d) { return choose(d, sectionNode(d.baumtree, "002A1")); };
        window->VokabelnVerschieben1->trigger();
        QCOMPARE(wordsOf("001A1"), (QStringList{"w2", "w6", "w8", "w9", "w10"}));
        QCOMPARE(wordsOf("002A1").size(), 10);
        QCOMPARE(window->anzeintrag->text(), QStringLiteral("5"));
        QCOMPARE(CurrentLessonCode, QStringLiteral("001A1"));

        // The delete key of the word commands deletes the marked words here.
        mark({0});
        // With the default Yes answer, the speed-delete handler deletes the word on the marked row
        // 0, which is w2.
        window->SpeedDeleteClick();
        QCOMPARE(wordsOf("001A1"), (QStringList{"w6", "w8", "w9", "w10"}));
    }

    void resetAllWords() {
        openDatabase({"001A1", "002A1"}, {{"001A1", 2}, {"002A1", 2}});
        // With No, only the one confirmation box is raised.
        answer = platform::Answer::No;
        window->Schwierigkeit1->trigger();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text,
                 QStringLiteral("Soll die Schwierigkeit aller Vokabeln \rder "
                                "Datenbank wirklich auf \"normal\" gesetzt werden ?"));
        answer = platform::Answer::Yes;
        // The table page is chosen first, so the test can check that the reset switches the window
        // back to page 0.
        window->Tab1->setCurrentIndex(2);
        window->Schwierigkeit1->trigger();
        window->BisherigeAbfragen1->trigger();
        // Three boxes were raised in all: the refused one, then one for each confirmed reset.
        // Index 2 is the counter reset's question.
        QCOMPARE(boxes[2].text,
                 QStringLiteral("Sollen alle gespeicherten Informationen zu den Vokabeln\r(Anzahl "
                                "der Abfragen, richtige Antworten, zu x% gewusst,...)\rwirklich "
                                "gelöscht werden ?"));
        QCOMPARE(window->Tab1->currentIndex(), 0);
        QCOMPARE(window->Schwcom->currentIndex(), 2);
        engine::Query q;
        q.setRequestLive(false);
        q.addSql("SELECT * FROM " + engine::quoteLiteral(CurrentTablePath));
        q.open();
        // All 4 words across both lessons were reset. Difficulty goes from 1 to 3 and the query
        // count from 4 to 0.
        QCOMPARE(q.recordCount(), 4);
        for (q.first(); !q.eof(); q.next()) {
            QCOMPARE(q.asInteger("Schwierigkeit"), 3);
            QCOMPARE(q.asInteger("Anzahl_Abfragen"), 0);
        }
    }

    void rightClickOpensTheLessonAndItsMenu() {
        openDatabase({"001A1", "002A1"}, {{"001A1", 2}, {"002A1", 3}});
        // The window must be shown and the lesson expanded, or the section has no on-screen
        // rectangle to aim the click at.
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QTreeWidgetItem* top = topNode(window->lekbaum, "Lektion 2");
        top->setExpanded(true);
        QTreeWidgetItem* item = sectionNode(window->lekbaum, "002A1");
        const QPoint at = window->lekbaum->visualItemRect(item).center();
        // A right click at the section's centre opens that lesson, loading its 3 words, and shows
        // the lesson popup menu. The popup is hidden again right after.
        window->lekbaumContextMenu(at);
        QCOMPARE(CurrentLessonCode, QStringLiteral("002A1"));
        QCOMPARE(window->Query->recordCount(), 3);
        QVERIFY(window->Lektionenpup->isVisible());
        window->Lektionenpup->hide();
        QVERIFY(window->btnvokloeschen->isVisibleTo(window->Tab1->widget(2)));
        QCOMPARE(window->btnvokkopieren->text(), QStringLiteral("&Kopieren nach"));
    }

    void dialogPictures() {
        // Pictures are saved only when ORVILEX_SHOTS names a folder. The other checks run either
        // way.
        const QString folder = qEnvironmentVariable("ORVILEX_SHOTS");
        Tumbe dialog;
        dialog.setWindowTitle("Neue Lektion");
        dialog.prepareNewLesson();
        dialog.mthema->setText("Zahlen und Mengen");
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // A new lesson offers 26 letters and 9 digits.
        QCOMPARE(dialog.buchsbox->count(), 26);
        QCOMPARE(dialog.zahlbox->count(), 9);
        if (!folder.isEmpty()) QVERIFY(dialog.grab().save(folder + "/umbe.png"));
        dialog.setWindowTitle("Lektion umbenennen");
        // The lesson code "012" is shown without leading zeros, as "12".
        dialog.prepareRenameNumber("012");
        QCOMPARE(dialog.enummer->text(), QStringLiteral("12"));
        if (!folder.isEmpty()) QVERIFY(dialog.grab().save(folder + "/umbe-nummer.png"));

        QTreeWidget tree;
        // Four list lines with numbers 1, 2 and 10 give three top-level nodes.
        RebuildLessonTree(&tree, LessonList({"001A1Verben", "001B1Nomen", "002A1", "010A2Zahlen"}));
        tree.topLevelItem(0)->setExpanded(true);
        Tkopieren target;
        // fillFrom copies the tree into the target dialog along with which nodes are expanded:
        // lesson 1 is open in the source, and lesson 2 is not.
        target.fillFrom(&tree, "Lektion 1", "A 1 [Verben]");
        QCOMPARE(target.baumtree->topLevelItemCount(), 3);
        QVERIFY(target.baumtree->topLevelItem(0)->isExpanded());
        QVERIFY(!target.baumtree->topLevelItem(1)->isExpanded());
        target.show();
        QVERIFY(QTest::qWaitForWindowExposed(&target));
        if (!folder.isEmpty()) QVERIFY(target.grab().save(folder + "/kopieren.png"));
    }
};

QTEST_MAIN(TestLessonCommands)
#include "tst_lessoncommands.moc"
