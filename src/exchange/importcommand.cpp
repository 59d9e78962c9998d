// The import command of the main window.
#include "database/charsets.h"
#include "database/currentdatabase.h"
#include "database/databaseoptions.h"
#include "database/lessons.h"
#include "database/lessontree.h"
#include "database/recentdatabases.h"
#include "exchange/importstore.h"
#include "exchange/importwindow.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/progresswindows.h"
#include "platform/codec.h"
#include "platform/filedialog.h"
#include "platform/folders.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/regularfile.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>

namespace {

// Opens an existing file, starting in the Documents folder with a text-file filter; the caller
// treats an empty path as nothing chosen.
QString chooseImportFileWithDialog() {
    platform::FileDialog dialog(Form1, QStringLiteral("Öffnen"), platform::GetMyDocumentsFolder());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(
        {QStringLiteral("Textdateien (*.txt)"), QStringLiteral("Alle Dateien (*)")});
    return platform::chosenFile(dialog, platform::execModal(dialog));
}

// Asked when the start of the file holds no valid export descriptor; only Yes leads on to the
// universal import.
const QString InvalidFileQuestion = QStringLiteral(
    "Die ausgewählte Datei ist ungültig. Wenn es sich hierbei um eine\r"
    "Vokabeldatei handelt, die nicht mit Orvilex erstellt wurde, können Sie versuchen,\r"
    "die Vokabeln mit Hilfe des Universalimports von Orvilex zu importieren.\r"
    "Achtung!! Hierbei kann es u.U. vorkommen, dass Ihr System abstürzt. Sichern\r"
    "Sie daher zuerst alle geöffneten Daten ab.\r"
    "\r"
    "Wollen Sie den Universalimport starten?");

// Far more than the descriptor and header of any export take.
constexpr qint64 ExportHeadBytes = 1 << 20;

void errorBox(const QString& text) {
    platform::showMessage(text, QStringLiteral("Fehler"), platform::Icon::Error);
}

// Describes the file through the universal import dialog; false when the user
// leaves it.
bool planUniversalImport(const QString& path, ImportPlan& plan) {
    // Without the universal import window there is nothing to plan; the window previews the first
    // four lines of the file.
    if (!ImportForm) return false;
    ImportForm->setFile(path, FirstLinesOfFile(path, 4));
    ImportForm->FormShow();
    // Only the result 1 (the dialog accepted) goes on.
    if (platform::execModal(*ImportForm) != 1) return false;

    // No descriptor: the records are read with the separators and columns the user gave.
    plan.exportFile = false;
    plan.rules.separators = ImportForm->separators();
    plan.rules.codes = ImportForm->columnCodes();
    plan.rules.mask = {};
    // The mask is built from the column codes; a code outside 1..14 ticks no field.
    for (const int code : plan.rules.codes)
        if (code >= 1 && code <= ExportFieldCount) plan.rules.mask[code] = true;
    plan.rules.convertLessonNumbers = ImportForm->chkLektion->isChecked();
    plan.rules.anyLineBreak = true;
    plan.files = {path};
    // With all files of the folder chosen, each file gets its own lesson; an empty folder list
    // keeps the single file.
    if (ImportForm->chkAlleDateien->isChecked()) {
        plan.lessonPerFile = true;
        const QStringList files = ImportForm->folderFiles();
        if (!files.isEmpty()) plan.files = files;
    }
    return true;
}

// Letters kept in a form of their own, which only this program reads as them.
QString codedLettersNote(const ImportSummary& summary) {
    QStringList letters;
    for (const QChar c : summary.codedLetters)
        letters << QStringLiteral("„%1“").arg(c);
    QString values =
        QStringLiteral("„%1“").arg(summary.codedValueExamples.join(QStringLiteral("“, „")));
    // Only a few values are named; the rest is counted, e.g. 7 coded values with 3 examples adds "
    // und 4 weitere".
    if (const int more = summary.codedValues - int(summary.codedValueExamples.size()); more > 0)
        values += QStringLiteral(" und %1 weitere").arg(more);
    // Singular or plural forms follow the number of letters, not the number of values.
    const bool one = letters.size() == 1;
    return QStringLiteral("Der Zeichensatz %1 kennt %2 nicht, und %3 sich nicht als Grundbuchstabe "
                          "mit Akzent schreiben. %4 in %5: %6. Die Datenbank bewahrt %7 in einer "
                          "Form, die nur dieses Programm als %8 liest.")
        .arg(CharsetName(DatabaseOptions.CharsetPosition),
             (one ? QStringLiteral("den Buchstaben ") : QStringLiteral("die Buchstaben ")) +
                 letters.join(QStringLiteral(", ")),
             one ? QStringLiteral("er lässt") : QStringLiteral("sie lassen"),
             one ? QStringLiteral("Er steht") : QStringLiteral("Sie stehen"),
             summary.codedValues == 1 ? QStringLiteral("einem Wert")
                                      : QStringLiteral("%1 Werten").arg(summary.codedValues),
             values, one ? QStringLiteral("ihn") : QStringLiteral("sie"),
             one ? QStringLiteral("diesen Buchstaben") : QStringLiteral("diese Buchstaben"));
}

// Where a UTF-8 file held bytes of another kind, by file and line.
QStringList foreignBytesNotes(const ImportSummary& summary) {
    QStringList notes;
    for (const ForeignByteLines& lines : summary.foreignBytes) {
        QStringList numbers;
        for (const int line : lines.first)
            numbers << QString::number(line);
        // lines.first holds the first line numbers only; when count is larger, an ellipsis after
        // the last one shows that more follow.
        if (lines.count > lines.first.size()) numbers.last() += QStringLiteral(" …");
        const bool one = lines.count == 1;
        notes << QStringLiteral("Die Datei „%1“ ist in UTF-8 geschrieben, doch %2 %3 %4 Bytes, "
                                "die kein UTF-8 sind; sie wurden als Zeichen von Windows-1252 "
                                "gelesen. Bitte prüfen Sie %5.")
                     .arg(QFileInfo(lines.file).fileName(),
                          one ? QStringLiteral("Zeile") : QStringLiteral("die Zeilen"),
                          numbers.join(QStringLiteral(", ")),
                          one ? QStringLiteral("enthält") : QStringLiteral("enthalten"),
                          one ? QStringLiteral("diese Zeile") : QStringLiteral("diese Zeilen"));
    }
    return notes;
}

// How many values were cut to their field's width, with the first of them.
QString cutValuesNote(const ImportSummary& summary, const ImportRules& rules) {
    // An empty text tells importNotice to add nothing.
    if (summary.valuesCut == 0) return QString();
    const CutValue& cut = summary.firstCut;
    // The first cut value is shown as its field shows it, with each CR LF as " / ".
    const QString kept =
        platform::codec::toDisplay(cut.value, ImportFieldCharset(cut.position, rules))
            .replace(QStringLiteral("\r\n"), QStringLiteral(" / "));
    return (summary.valuesCut == 1
                ? QStringLiteral("Ein Wert war länger als sein Feld und wurde gekürzt: ")
                : QStringLiteral("%1 Werte waren länger als ihr Feld und wurden gekürzt, zum "
                                 "Beispiel ")
                      .arg(summary.valuesCut)) +
           QStringLiteral("„%1…“ (Feld „%2“, höchstens %3 Zeichen).")
               .arg(kept, UniversalColumnItems().value(cut.position))
               .arg(cut.width);
}

// What the user should know about records that did not come in as they were.
QString importNotice(const ImportSummary& summary, const ImportPlan& plan,
                     const QString& fontNote) {
    QStringList lines;
    // The notes follow in a fixed order, one per line; an empty result means the import needs no
    // message.
    if (!fontNote.isEmpty()) lines << fontNote;
    lines << foreignBytesNotes(summary);
    if (summary.incomplete == 1)
        lines << QStringLiteral("Ein Datensatz ohne Fremdwort und Übersetzung wurde übersprungen.");
    else if (summary.incomplete > 1)
        lines << QStringLiteral("%1 Datensätze ohne Fremdwort und Übersetzung wurden übersprungen.")
                     .arg(summary.incomplete);
    if (summary.lessonsReplaced > 0)
        lines << QStringLiteral("%1 Vokabeln hatten keine gültige Lektionsangabe und wurden in "
                                "%2 übernommen.")
                     .arg(summary.lessonsReplaced)
                     .arg(plan.lessonPerFile ? QStringLiteral("die Lektion ihrer Datei")
                                             : QStringLiteral("die Lektion ") + FirstLessonCode);
    if (summary.codedValues > 0) lines << codedLettersNote(summary);
    if (!summary.skippedFiles.isEmpty()) {
        QStringList names;
        for (const QString& file : summary.skippedFiles)
            names << QFileInfo(file).fileName();
        lines << QStringLiteral("Diese Dateien enthalten keinen Text und wurden übersprungen: ") +
                     names.join(QStringLiteral(", "));
    }
    if (const QString cut = cutValuesNote(summary, plan.rules); !cut.isEmpty()) lines << cut;
    return lines.join(QLatin1Char('\n'));
}

void takeCharsets(ImportRules& rules) {
    // The charsets come from DatabaseOptions, so this must run after the new database has its
    // options and again after they change.
    rules.wordCharset = DatabaseOptions.wordCharset();
    rules.translationCharset = DatabaseOptions.translationCharset();
}

// Gives a new database drawn in a font that puts Greek or Hebrew letters on
// the Latin codes the character set of the script its files are written in,
// before a word is stored; every letter is kept in any character set. Returns
// the note that tells the user of the font it was given, or nothing.
QString takeScriptOfLetters(ImportPlan& plan) {
    const ImportLetters letters = SurveyImportLetters(plan);
    // Without foreign-word letters there is nothing to choose a script for.
    if (letters.word.isEmpty()) return QString();
    const ScriptOfLetters script =
        ScriptForImportedLetters(DatabaseOptions.WordFont, plan.rules.wordCharset, letters.word);
    // Position 0 means no change of font or character set is needed.
    if (script.charsetPosition == 0) return QString();
    TDatabaseOptionsRec choice = DatabaseOptions;
    choice.WordFont = choice.TableWordFont = script.font;
    choice.CharsetPosition = script.charsetPosition;
    // A copy of the options with the new font and character set is applied, and the rules then
    // take the charsets that now hold.
    Form1->Schriftart(choice);
    takeCharsets(plan.rules);
    return QStringLiteral("Die Fremdwörter der Datei sind in %1 Schrift geschrieben. Die neue "
                          "Datenbank zeigt sie in der Schriftart \"%2\" mit dem Zeichensatz %3.")
        .arg(script.script, script.font, CharsetName(DatabaseOptions.CharsetPosition));
}

} // namespace

// A replaceable function; the import does nothing when it is empty or returns an empty path.
std::function<QString()> ChooseImportFile = chooseImportFileWithDialog;

void ImportvonTextdatei1Click() {
    if (!Form1) return;
    const QString path = ChooseImportFile ? ChooseImportFile() : QString();
    if (path.isEmpty()) return;
    QFile file;
    QString openError;
    // openRegularFile supplies the text of the error box when the file cannot be opened.
    if (!platform::openRegularFile(file, path, &openError)) {
        errorBox(openError);
        return;
    }
    // An export's descriptor and header stand at its start; the rest is read
    // piece by piece when the words are stored.
    const QByteArray head = file.read(ExportHeadBytes);
    file.close();

    // The file is looked at before a database is created for it, so that a
    // file the user then declines leaves nothing behind.
    ImportPlan plan;
    // The head is decoded before the descriptor is read; recordsStart marks where the records of a
    // valid export begin.
    const ExportDescriptor descriptor = ReadExportDescriptor(DecodeExportFile(head).content);
    if (descriptor.valid) {
        plan.exportFile = true;
        plan.recordsStart = descriptor.recordsStart;
        plan.files = {path};
        // An export's field order follows its mask, with the separators it names.
        plan.rules.codes = FieldCodesFromMask(descriptor.mask);
        plan.rules.mask = descriptor.mask;
        plan.rules.separators = descriptor.separators;
    } else {
        if (platform::showMessage(InvalidFileQuestion, QStringLiteral("Fehler"),
                                  platform::Icon::Error,
                                  platform::Buttons::YesNo) != platform::Answer::Yes)
            return;
        if (!planUniversalImport(path, plan)) return;
    }
    // The separators become the process-wide set before the database is made and the records are
    // read.
    plan.rules.separators.publish();

    // A true result ends the import before anything is stored.
    if (Form1->NeuClick2(false)) return;
    // The charsets of the database just created, which takeScriptOfLetters may still change.
    takeCharsets(plan.rules);
    const QString fontNote = takeScriptOfLetters(plan);
    Form1->NoteMissingScriptFont();

    // Database controls are disabled and field-change handling suppressed for the whole run, and
    // both are restored afterwards.
    Form1->DisableDatabaseControls();
    Form1->SuppressFieldChange = true;
    if (Fortschritt) Fortschritt->start(100);
    // The range is set only when the total changes; qMax(1, total) keeps a total of 0 from giving
    // an empty range.
    const ImportSummary summary = RunImport(CurrentTablePath, plan, [](int done, int total) {
        if (!Fortschritt) return;
        if (Fortschritt->anzeige->maximum() != qMax(1, total))
            Fortschritt->anzeige->setRange(0, qMax(1, total));
        Fortschritt->setPosition(done);
    });
    if (Fortschritt) Fortschritt->finish();
    Form1->SuppressFieldChange = false;

    // The lesson list comes from the import only when words were stored; otherwise the database
    // keeps just its first lesson.
    if (summary.ok && summary.words > 0) {
        baumlist.setLines(summary.lessonLines);
        CurrentLessonCode = summary.firstLesson;
    } else {
        // The new database keeps its first, empty word in its first lesson.
        baumlist.setLines({FirstLessonCode});
        CurrentLessonCode = FirstLessonCode;
    }
    // Saved here only when RunImport has not saved it.
    if (!summary.listSaved) SaveLessonList(baumlist);
    RebuildLessonTree(Form1->lekbaum, baumlist);
    Form1->EnableDatabaseControls();
    // No settings dialog follows an import: the new database is recent now.
    AddRecentDatabase(CurrentTablePath, CurrentDatabaseName, CurrentLanguage);
    SelectCurrentLessonNode(Form1->lekbaum);
    Form1->ShowWordTypeAndDifficulty();
    Form1->UpdateNavButtons();
    // The count of records now in the query is shown.
    Form1->anzeintrag->setText(QString::number(Form1->Query->recordCount()));

    // A failed import reports its error; an import without words says why, if it can; a successful
    // one shows a message only when there is a notice, so a clean import stays silent.
    if (!summary.ok) {
        errorBox(QStringLiteral("Der Import wurde abgebrochen.\n") + summary.error +
                 QStringLiteral("\nEs wurden keine Vokabeln übernommen; die neue Datenbank \"") +
                 CurrentDatabaseName + QStringLiteral("\" ist leer."));
    } else if (summary.words == 0) {
        const QString why = importNotice(summary, plan, QString());
        platform::showMessage(
            QStringLiteral("Die Datei enthält keine Vokabeln, die importiert werden konnten. "
                           "Die neue Datenbank \"") +
                CurrentDatabaseName + QStringLiteral("\" ist leer.") +
                (why.isEmpty() ? QString() : QStringLiteral("\n") + why),
            QStringLiteral("Information"), platform::Icon::Information);
    } else if (const QString notice = importNotice(summary, plan, fontNote); !notice.isEmpty()) {
        platform::showMessage(
            (summary.words == 1
                 ? QStringLiteral("Eine Vokabel wurde importiert.\n")
                 : QStringLiteral("%1 Vokabeln wurden importiert.\n").arg(summary.words)) +
                notice,
            QStringLiteral("Information"), platform::Icon::Information);
    }
}
