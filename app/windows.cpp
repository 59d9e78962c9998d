/*
 * Builds every window of the program in a fixed order and links them through callback hooks and
 * menu or toolbar signals. The hook lambdas capture nothing and look up the global window pointers
 * only when they run, so a hook may be installed before the window it calls exists. createWindows
 * makes the main window, installs the hooks its creation handler needs, and runs that handler. It
 * then clears work and temporary files left behind by an earlier run, constructs the remaining
 * windows, and connects the menu commands last. showMainWindow depends on createWindows having set
 * Form1.
 */
#include "app/windows.h"

#include "database/currentdatabase.h"
#include "database/databasefiles.h"
#include "database/databaseoptions.h"
#include "database/lessondialogs.h"
#include "database/newdatabasedialog.h"
#include "database/opendialog.h"
#include "database/recentdatabases.h"
#include "engine/query.h"
#include "exchange/backupwindow.h"
#include "exchange/exportwindow.h"
#include "exchange/importwindow.h"
#include "exchange/restorewindow.h"
#include "mainwindow/aboutbox.h"
#include "mainwindow/helpcommands.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/progresswindows.h"
#include "mainwindow/specialcharwindow.h"
#include "mainwindow/updater.h"
#include "printing/printwindow.h"
#include "quiz/evaluationwindow.h"
#include "quiz/quizresume.h"
#include "quiz/quizwindow.h"
#include "quiz/selectionwindow.h"
#include "quiz/wordeditorwindow.h"
#include "search/searchwindow.h"
#include "search/sortlogic.h"
#include "search/sortwindow.h"
#include "settings/databasesettingsdialog.h"
#include "settings/optionsdialog.h"
#include "settings/specialoptionswindow.h"

#include "platform/folders.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/registry.h"
#include "platform/temporaryfiles.h"

#include <QAction>
#include <QFileInfo>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// What windows set off in each other, wired before they are created so that
// their creation handlers find it in place.
void wireHooks() {
    // zsichern is dereferenced only when the hook fires; at wiring time it has not been
    // constructed yet, because createWindows creates it after the main window's creation handler.
    Form1->hooks.restoreArchive = [](const QString& file) { return zsichern->neu_entzip(file); };
    Form1->hooks.restoreZippedBackup = [](const QString& file) {
        platform::showMessage(zsichern->entzip(file, true));
    };
    // The character window is closed only if it exists and is showing. sichern is called without a
    // null check before it removes its temporary folder.
    Form1->hooks.beforeClose = [] {
        if (einf && einf->isVisible())
            einf->close();
        sichern->removeTempFolder();
    };
    Form1->hooks.showQuizSelection = [] { ausw->showForQuiz(); };
    Form1->hooks.closeSearchWindow = [] {
        if (suchen && suchen->isVisible())
            suchen->close();
    };
    Form1->hooks.languageChanged = [](const LanguageLabels& l) { abfrag->applyLanguageLabels(l); };
    Form1->hooks.fontsChanged = [](const DatabaseFonts& f) {
        abfrag->applyDatabaseFonts(f);
        if (einf) einf->SetWordFontCharset();
    };
    Form1->hooks.captionsChanged = [](const SpecialFormCaptions& c) {
        abfrag->applySpecialFormCaptions(c);
    };
    // These two hooks check abfrag for null, so they answer "not visible" or do nothing while the
    // quiz window does not yet exist.
    Form1->hooks.quizVisible = [] { return abfrag && abfrag->isVisible(); };
    Form1->hooks.closeQuizIfActive = [] {
        // The quiz closes only when it is both showing and the active window, so a quiz left open
        // behind another window stays open.
        if (abfrag && abfrag->isVisible() && abfrag->isActiveWindow())
            abfrag->close();
    };
    // Reloading a database's option files re-runs the creation handlers of abfrag and einf, so
    // their initial setup is applied again with the new options.
    DatabaseOptionFileReaders.reloadQuizOptions = [] { abfrag->FormCreate(); };
    DatabaseOptionFileReaders.reloadCharTable = [] { einf->FormCreate(); };
    Form1->hooks.showCharTable = [] { einf->HufigeSonderzeichen1Click(); };
    FoptHooks.charTableLayoutChanged = [] { einf->PageControl1Change(); };
    Form1->hooks.openDatabase = [](const QString& path) { Form1->OpenVocabularyDatabase(path); };
    // Both a change to the recent list itself and the options dialog lead to the same menu
    // rebuild.
    RecentDatabasesChanged = [] { Form1->RebuildRecentFilesMenu(); };
    FoptHooks.rebuildRecentFilesMenu = [] { Form1->RebuildRecentFilesMenu(); };
    // The option files are reloaded before ApplyFonts runs, so the fonts are taken from the newly
    // saved settings.
    FoptHooks.databaseSettingsChanged = [] {
        LoadDatabaseOptionFiles();
        Form1->ApplyFonts();
    };
    FoptHooks.saveDatabaseFonts = [] { Form1->Schriftart(DatabaseOptions); };
    FoptHooks.applySettings = [] {
        abfrag->LayoutQuizFields();
        Form1->SetWordFontCharset();
    };
    // An empty CurrentTablePath means no table is open, and then there is nothing to caption.
    FormSOHooks.applySpecialFormCaptions = [] {
        if (!CurrentTablePath.isEmpty())
            Form1->ApplySpecialFormCaptions();
    };
}

// Menu commands whose windows lie above the main window.
void wireMainWindowCommands() {
    // Each connection uses Form1 as its context object, so Qt drops the lambda together with
    // Form1.
    QObject::connect(Form1->Einstellungen2, &QAction::triggered, Form1, [] { fopt->execute(); });
    QObject::connect(Form1->Sonderoptionen1, &QAction::triggered, Form1, [] { FormSO->checkit(); });
    // These are members of windows that exist only after createWindows has constructed them, which
    // is why they are set here and not in wireHooks.
    dateiladen->clearLessonTree = [] { Form1->lekbaum->clear(); };
    abfrag->charWindowVisible = [] { return einf && einf->isVisible(); };
    abfrag->quizEnded = [] { Form1->VokabelnClick(); };
    // The interrupted quiz is resumed only when the record currently being edited is complete.
    QObject::connect(Form1->uaf, &QAction::triggered, Form1, [] {
        if (Form1->CheckRecordCompleteHere())
            resumeInterruptedQuiz();
    });
    einf->hooks.quizVisible = [] { return abfrag && abfrag->isVisible(); };
    einf->hooks.quizInsert = [] { abfrag->FormActivate(); };
    // The flag is read and cleared in one step, so a second call returns false until abfrag sets
    // it again.
    einf->hooks.takeCharWindowWasOpen = [] {
        const bool wasOpen = abfrag->CharWindowWasOpen;
        abfrag->CharWindowWasOpen = false;
        return wasOpen;
    };
    QObject::connect(Form1->Datenbank1, &QAction::triggered, Form1, [] { dbeform->execute(); });
    // After a new database is created, the same database settings dialog opens as from the
    // Datenbank1 menu item.
    Form1->hooks.afterNewDatabase = [] { dbeform->execute(); };
    QObject::connect(Form1->Einstellungen1, &QAction::triggered, Form1,
                     [] { abfrag->showSettingsOnly(); });
    QObject::connect(Form1->ExportinTextdatei1, &QAction::triggered, Form1,
                     [] { ExportinTextdatei1Click(); });
    QObject::connect(Form1->ImportvonTextdatei1, &QAction::triggered, Form1,
                     [] { ImportvonTextdatei1Click(); });
    // The menu item and the speed button share this handler. It does nothing without an active
    // query or with an incomplete record. A record still being edited is posted first, so the
    // print window works on stored data. Word type, difficulty and the navigation buttons are
    // refreshed afterwards.
    auto print = [] {
        if (!Form1->Query->isActive() || !Form1->CheckRecordCompleteHere())
            return;
        if (Form1->Query->state() != engine::Query::State::Browse)
            Form1->Query->post();
        druck->showForPrint();
        Form1->ShowWordTypeAndDifficulty();
        Form1->UpdateNavButtons();
    };
    QObject::connect(Form1->Drucken, &QAction::triggered, Form1, print);
    QObject::connect(Form1->SpeedDruck, &QToolButton::clicked, Form1, print);
    QObject::connect(Form1->Einfuegen1, &QAction::triggered, Form1,
                     [] { einf->Sonderzeicheneinfgen1Click(); });
    QObject::connect(Form1->Benutzertabelle1, &QAction::triggered, Form1,
                     [] { einf->HufigeSonderzeichen1Click(); });
    QObject::connect(Form1->Suchen1, &QAction::triggered, Form1,
                     [] { helpcommands::ShowSearchWindow(*Form1, suchen); });
    QObject::connect(Form1->Sortieren1, &QAction::triggered, Form1,
                     [] { platform::execModal(*fsort); });
    // The hits of the search window are exported as a list of row ids.
    suchen->exportHits = [](const QList<qint64>& ids) { ExportWords(ExportRows::idList(ids)); };
    QObject::connect(Form1->Zippen1, &QAction::triggered, Form1, [] { sichern->execute(); });
    QObject::connect(Form1->Unzippen1, &QAction::triggered, Form1, [] { zsichern->execute(); });
    // The info menu item and the info button both run the about box modally.
    auto about = [] { platform::execModal(*info2); };
    QObject::connect(Form1->Info1, &QAction::triggered, Form1, about);
    QObject::connect(Form1->infobtn, &QToolButton::clicked, Form1, about);
    helpcommands::ConnectHelpCommands(*Form1);
    QObject::connect(Form1->OrvikonHomepage1, &QAction::triggered, Form1,
                     [] { helpcommands::OpenHomepage(); });
    QObject::connect(Form1->N12, &QAction::triggered, Form1, [] { helpcommands::StartMergeTool(); });
}

} // namespace

void createWindows(const QStringList& arguments) {
    // The order matters: creation handlers read what earlier ones set up.
    Form1 = new TForm1;
    // Only the main window exists at this point. wireHooks reads nothing else at wiring time,
    // because its lambdas look up the other globals only when called.
    wireHooks();
    Form1->FormCreate(arguments);
    // A sort stopped part-way last time leaves its work table behind, a
    // write, restore, conversion or backup its hidden temporary files, a
    // change of the registry its copies.
    sorting::RemoveWorkFiles(sorting::WorkTableBase());
    // WorkDir and the vocabulary root are searched for leftover temporaries. The folder of the
    // registry file is passed in a separate second list.
    platform::removeLeftoverTemporariesBelow({WorkDir, VocabularyRoot()},
                                             {QFileInfo(platform::registryFile()).absolutePath()});
    fopt = new Tfopt(Form1);
    zsichern = new Tzsichern(Form1);
    ausw = new Tausw(Form1);
    DialogNeu = new TDialogNeu(Form1);
    dateiladen = new Tdateiladen(Form1);
    // abfrag and auswertung get no parent, so they are top-level windows not owned by Form1.
    // abfrag's creation handler runs at once, before vokbear is created as its child.
    abfrag = new Tabfrag;
    abfrag->FormCreate();
    auswertung = new Tauswertung;
    umbe = new Tumbe(Form1);
    suchen = new Tsuchen(Form1);
    vokbear = new Tvokbear(abfrag);
    kopieren = new Tkopieren(Form1);
    Fortschritt = new TFortschritt(Form1);
    fosc = new Tfosc(Form1);
    druck = new Tdruck(Form1);
    einf = new Teinf(Form1);
    sichern = new Tsichern(Form1);
    // Quiz scaling needs both sichern and abfrag, so this call can only come after both exist.
    sichern->ApplyQuizScaling(abfrag);
    Exportform = new TExportform(Form1);
    ImportForm = new TImportForm(Form1);
    info2 = new Tinfo2(Form1);
    FormSO = new TFormSO(Form1);
    dbeform = new Tdbeform(Form1);
    fsort = new Tfsort(Form1);
    // This comes last because several of its assignments dereference windows such as dateiladen,
    // abfrag, einf and suchen at wiring time.
    wireMainWindowCommands();
}

void showMainWindow() { Form1->show(); }

// Returns whatever text RunUpdate writes to its out-parameter, or an empty string if it writes
// nothing.
QString runUpdaterRun() {
    QString result;
    updater::RunUpdate(result);
    return result;
}
