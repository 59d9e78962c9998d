/*
 * These tests run under the platform::Application that main creates, and check three things about
 * it. Exceptions thrown inside queued events become message box requests and do not stop the event
 * loop. Alt with a letter types nothing into fields. Qt's standard dialogs speak German. For the
 * dialog tests, shownTexts gathers each dialog's visible texts and englishIn looks for any known
 * English one; each test asserts that none is found and that some expected German texts are
 * present.
 */
#include "platform/application.h"
#include "platform/error.h"
#include "platform/filedialog.h"
#include "platform/messagebox.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// The texts a dialog shows on its buttons, labels and lists, without the
// "&" of their access keys.
QStringList shownTexts(const QWidget& dialog) {
    // Only buttons, labels and combo box items are gathered, so line edit contents and window
    // titles are never checked; combo items keep any "&".
    QStringList texts;
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        if (!button->text().isEmpty()) texts << button->text().remove(QLatin1Char('&'));
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        if (!label->text().isEmpty()) texts << label->text().remove(QLatin1Char('&'));
    for (const QComboBox* combo : dialog.findChildren<QComboBox*>())
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
    return texts;
}

// What Qt's dialogs say when no German catalogue is loaded.
const QStringList English{"Cancel",     "Save",        "Open",       "Print",
                          "Close",      "Apply",       "Help",       "Yes",
                          "No",         "Look in:",    "File name:", "Files of type:",
                          "Options >>", "Properties",  "Printer",    "Print to File (PDF)",
                          "Paper",      "Orientation", "Portrait",   "Landscape",
                          "Margins",    "Reset",       "Discard",    "Abort",
                          "Retry",      "Ignore",      "Save All",   "Restore Defaults",
                          "Page size:", "Output file:"};

// Returns the first text that appears in English, or an empty string when there is none, so an
// empty result means every gathered text passed.
QString englishIn(const QStringList& texts) {
    for (const QString& text : texts)
        if (English.contains(text)) return text;
    return QString();
}

} // namespace

// The application object: an exception thrown inside an event handler is
// shown in a "Fehler" box and the event loop goes on; Qt's own dialogs speak
// German.
class TestApplication : public QObject {
    Q_OBJECT
private slots:
    // The handler records each request and answers Ok, so no real box opens and blocks the event
    // loop.
    void exceptionInAHandlerShowsAnErrorBoxAndTheProgramGoesOn() {
        QList<platform::MessageBoxRequest> boxes;
        platform::setMessageBoxHandler([&](const platform::MessageBoxRequest& r) {
            boxes << r;
            return platform::Answer::Ok;
        });
        bool laterEventRan = false;
        // The timers fire in order at 0, 5 and 10 ms: first a platform::Error, then a standard
        // exception. The third timer can only run if the loop survived both throws.
        QTimer::singleShot(0, [] { throw platform::Error("Tabelle ist gesperrt."); });
        QTimer::singleShot(5, [] { throw std::runtime_error("kaputt"); });
        QTimer::singleShot(10, [&] { laterEventRan = true; });
        // QTRY_VERIFY keeps processing events until the flag is set or its default timeout
        // expires.
        QTRY_VERIFY(laterEventRan);
        // The handler is cleared before the comparisons, because a failing QCOMPARE returns and
        // would leave the lambda holding a reference to the destroyed local list.
        platform::setMessageBoxHandler({});
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes[0].caption, QStringLiteral("Fehler"));
        QCOMPARE(boxes[0].text, QStringLiteral("Tabelle ist gesperrt."));
        // For the standard exception, the box text is its what() string.
        QCOMPARE(boxes[1].text, QStringLiteral("kaputt"));
    }

    // Alt with a letter types nothing in a field nor picks an entry of a list,
    // and a mnemonic still acts from there; AltGr keeps typing as Qt reports
    // it under X (GroupSwitch) and under Windows (Ctrl+Alt).
    void altWithALetterTypesNothing() {
        QDialog window;
        auto* line = new QLineEdit(&window);
        auto* memo = new QPlainTextEdit(&window);
        auto* list = new QComboBox(&window);
        list->addItems({"Alle", "Verb"});
        auto* button = new QPushButton("&Weiter", &window);
        int clicks = 0;
        connect(button, &QPushButton::clicked, [&] { ++clicks; });
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Each field gets the same five keys. The three Alt keys type nothing, while GroupSwitch+@
        // and Ctrl+Alt+{ type their characters. The line and memo therefore each end with "@{",
        // and the non-editable combo stays on "Alle" instead of picking "Verb".
        for (QWidget* field : QList<QWidget*>{line, memo, list}) {
            field->setFocus();
            using Key = std::tuple<Qt::Key, const char*, Qt::KeyboardModifiers>;
            for (const auto& [key, text, modifiers] : std::initializer_list<Key>{
                     {Qt::Key_V, "v", Qt::AltModifier},
                     {Qt::Key_Q, "Q", Qt::AltModifier | Qt::ShiftModifier},
                     {Qt::Key_At, "@", Qt::GroupSwitchModifier},
                     {Qt::Key_BraceLeft, "{", Qt::ControlModifier | Qt::AltModifier},
                     {Qt::Key_W, "w", Qt::AltModifier}})
                QTest::sendKeyEvent(QTest::Click, field, key, text, modifiers);
        }
        QCOMPARE(line->text() + memo->toPlainText() + list->currentText(), QString("@{@{Alle"));
        // Alt+W reaches the "&Weiter" mnemonic once from each of the three fields, giving three
        // clicks.
        QCOMPARE(clicks, 3);
    }

    // Qt's own dialogs and buttons speak German: the application object loads
    // Qt's German catalogue.
    void standardButtonsAreGerman() {
        QDialogButtonBox box(
            QDialogButtonBox::Ok | QDialogButtonBox::Save | QDialogButtonBox::SaveAll |
            QDialogButtonBox::Open | QDialogButtonBox::Yes | QDialogButtonBox::No |
            QDialogButtonBox::Abort | QDialogButtonBox::Retry | QDialogButtonBox::Ignore |
            QDialogButtonBox::Close | QDialogButtonBox::Cancel | QDialogButtonBox::Discard |
            QDialogButtonBox::Help | QDialogButtonBox::Apply | QDialogButtonBox::Reset |
            QDialogButtonBox::RestoreDefaults);
        const QStringList texts = shownTexts(box);
        // Sixteen flags give sixteen buttons, each with non-empty text, and the button box has no
        // labels.
        QCOMPARE(texts.size(), 16);
        QVERIFY2(englishIn(texts).isEmpty(), qPrintable(texts.join('|')));
        for (const char* german :
             {"Abbrechen", "Speichern", "Öffnen", "Ja", "Nein", "Schließen", "Anwenden", "Hilfe"})
            QVERIFY2(texts.contains(QString::fromUtf8(german)), german);

        QMessageBox message(QMessageBox::Question, "Frage", "?",
                            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // The "&" is removed because the translated text may carry its own access key.
        QCOMPARE(message.button(QMessageBox::Cancel)->text().remove('&'), QString("Abbrechen"));
        // A default progress dialog still has a Cancel button, so its texts are gathered and
        // checked as well.
        QProgressDialog progress;
        QVERIFY2(englishIn(shownTexts(progress)).isEmpty(),
                 qPrintable(shownTexts(progress).join('|')));
    }

    void fileDialogIsGerman() {
        QTemporaryDir folder;
        QFileDialog dialog(nullptr, "Drucken in Datei", folder.path());
        // Qt's own widget dialog is forced, because a native dialog would have no child widgets to
        // collect texts from.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        QStringList texts = shownTexts(dialog);
        QVERIFY2(englishIn(texts).isEmpty(), qPrintable(texts.join('|')));
        for (const char* german : {"Suchen in:", "Dateiname:", "Speichern", "Abbrechen"})
            QVERIFY2(texts.contains(QString::fromUtf8(german)), qPrintable(texts.join('|')));
        // Switching to open mode relabels the accept button, so the texts are gathered again.
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        texts = shownTexts(dialog);
        QVERIFY2(texts.contains(QString::fromUtf8("Öffnen")), qPrintable(texts.join('|')));
    }

    void printDialogsAreGerman() {
        QPrinter printer;
        QPrintDialog print(&printer);
        print.setOption(QAbstractPrintDialog::PrintToFile, true);
        print.show(); // the dialog fills its lists when it is shown
        QStringList texts = shownTexts(print);
        print.hide();
        QVERIFY2(englishIn(texts).isEmpty(), qPrintable(texts.join('|')));
        QVERIFY2(texts.contains("Drucken") && texts.contains("Abbrechen"),
                 qPrintable(texts.join('|')));
        // The PrintToFile option set above is what makes the PDF entry appear in the printer list.
        QVERIFY2(texts.contains("In PDF-Datei drucken"), qPrintable(texts.join('|')));
        // Its output file's completer lists the home folder, which may hold a
        // mount that does not answer; the program's dialogs end the same way.
        platform::releaseSilentFileModels(print);

        // Unlike the print dialog, the page setup dialog is not shown; its texts are read right
        // after construction.
        QPageSetupDialog setup(&printer);
        texts = shownTexts(setup);
        QVERIFY2(englishIn(texts).isEmpty(), qPrintable(texts.join('|')));
        QVERIFY2(texts.contains("Hochformat") && texts.contains("Abbrechen"),
                 qPrintable(texts.join('|')));
    }
};

int main(int argc, char** argv) {
    // The application object is created before the tests run, so Qt's German catalogue and the
    // exception handling are already in place for every slot.
    platform::Application app(argc, argv);
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_application.moc"
