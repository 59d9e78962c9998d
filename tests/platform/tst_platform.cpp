#include "platform/buttonkeys.h"
#include "platform/eightbitfields.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/mounts.h"
#include "platform/ownerwindow.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/typednameguard.h"
#include "support/typing.h"

#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>
#include <atomic>
#include <cerrno>
#include <future>
#include <sys/vfs.h>
#include <unistd.h>

using namespace platform;

class TestPlatform : public QObject {
    Q_OBJECT
  private slots:
    void messageBoxesReachTheInstalledHandler() {
        QList<MessageBoxRequest> seen;
        setMessageBoxHandler([&](const MessageBoxRequest& r) {
            seen << r;
            return Answer::No;
        });
        QCOMPARE(showMessage("Wirklich?", "Frage", Icon::Question, Buttons::YesNo), Answer::No);
        setMessageBoxHandler({});
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].caption, QStringLiteral("Frage"));
        QCOMPARE(seen[0].buttons, Buttons::YesNo);
    }

    // A message broken into lines by its author keeps those lines: the box
    // would otherwise break the long ones again and leave "versuchen," and
    // "Sichern" alone on a line.
    void messageLinesAreKeptWhole() {
        const QString offer = QStringLiteral(
            "Die ausgewählte Datei ist ungültig. Wenn es sich hierbei um eine\r"
            "Vokabeldatei handelt, die nicht mit Orvilex erstellt wurde, können Sie versuchen,\r"
            "die Vokabeln mit Hilfe des Universalimports von Orvilex zu importieren.\r"
            "Achtung!! Hierbei kann es u.U. vorkommen, dass Ihr System abstürzt. Sichern\r"
            "Sie daher zuerst alle geöffneten Daten ab.\r"
            "\r"
            "Wollen Sie den Universalimport starten?");
        const auto box = createMessageBox({offer, "Fehler", Icon::Error, Buttons::YesNo});
        auto* label = box->findChild<QLabel*>("qt_msgbox_label");
        QVERIFY(label);
        QCOMPARE(label->textFormat(), Qt::RichText);
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        const int line = label->fontMetrics().lineSpacing();
        QVERIFY2(label->height() < int(7.6 * line),
                 qPrintable(QString::number(label->height() / double(line))));
        box->hide();

        // The same text as a plain box shows it: lines broken again.
        QMessageBox plain(QMessageBox::Critical, "Fehler", QString(offer).replace('\r', '\n'));
        plain.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plain));
        auto* plainLabel = plain.findChild<QLabel*>("qt_msgbox_label");
        QVERIFY(plainLabel->height() > label->height());
        plain.hide();

        // One long line without breaks is left to the box's own wrapping, and
        // line breaks of every kind count once.
        QCOMPARE(boxText(QStringLiteral("Wort ").repeated(300), label->font(), 900).format,
                 Qt::PlainText);
        const BoxText mixed = boxText("a\r\nb\n\rc\rd", label->font(), 900);
        QCOMPARE(mixed.format, Qt::RichText);
        QVERIFY(mixed.text.contains(QStringLiteral("a\nb\nc\nd")));
        QCOMPARE(boxText("a\r<b>", label->font(), 900).text,
                 QStringLiteral("<p style=\"white-space:pre\">a\n&lt;b&gt;</p>"));
    }

    // A box fits its screen, whatever its text: a line too long for it is
    // broken at its blanks, a word too long (a path) inside, and not a letter
    // is cut off. Under CTest the test has a screen wider than 1024 pixels,
    // where the box lays itself out narrower than the screen, beside a small one.
    void boxesFitTheirScreen() {
        const QString note = QStringLiteral(
            "Bei 3 Vokabeln war der Lektionscode abweichend gespeichert (in Kleinbuchstaben, mit "
            "Leerzeichen oder nicht als Text); er ist jetzt in der üblichen Form gespeichert.");
        const QString path = QStringLiteral("/home/anna/Dokumente/Orvilex/Sprachen/") +
                             QStringLiteral("Latein/Lektionen").repeated(8) +
                             QStringLiteral("/Beispiel.ol");
        const QStringList texts = {
            note,
            note + QStringLiteral("\r\n\r\n") + note,
            note + QStringLiteral("\r\nKurz.\r\n") + note.repeated(3),
            QStringLiteral("Die Datenbank ") + path +
                QStringLiteral(" kann nicht geöffnet werden."),
            QStringLiteral("Die Datei\r") + path + QStringLiteral("\rfehlt."),
        };
        auto words = [](QString text) {
            return text.replace(QRegularExpression(QStringLiteral("\\s+")), QString())
                .toHtmlEscaped();
        };
        for (QScreen* screen : QGuiApplication::screens()) {
            QWidget owner;
            owner.setScreen(screen);
            owner.move(screen->availableGeometry().topLeft());
            owner.show();
            const int screenWidth = screen->availableGeometry().width();
            for (const QString& text : texts) {
                const auto box =
                    createMessageBox({text, "Hinweis", Icon::Warning, Buttons::Ok, &owner});
                box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
                box->show();
                QVERIFY(QTest::qWaitForWindowExposed(box.get()));
                const QString what = screen->name() + QStringLiteral(": ") + text.left(30);
                QVERIFY2(box->frameGeometry().width() <= screenWidth * 4 / 5, qPrintable(what));
                auto* label = box->findChild<QLabel*>("qt_msgbox_label");
                QVERIFY2(label->minimumSizeHint().width() <= label->width(), qPrintable(what));
                QVERIFY2(label->heightForWidth(label->width()) <= label->height(),
                         qPrintable(what));
                QVERIFY2(label->geometry().right() < box->width(), qPrintable(what));
                QVERIFY2(words(label->text()).contains(words(text)), qPrintable(what));
                box->hide();
            }
        }
    }

    void modalDialogsReachTheInstalledHandler() {
        QDialog dialog;
        setModalHandler([](QDialog& d) {
            d.setWindowTitle("gefüllt");
            return int(ResultSection);
        });
        QCOMPARE(execModal(dialog), int(ResultSection));
        setModalHandler({});
        QCOMPARE(dialog.windowTitle(), QStringLiteral("gefüllt"));
    }

    // A box opens in front of the window that asked for it: the modal window
    // that runs, else the innermost window a scope names, else the active one.
    void boxesOpenInFrontOfTheirOwnerWindow() {
        QList<QWidget*> owners;
        setMessageBoxHandler([&](const MessageBoxRequest& r) {
            owners << r.owner;
            return Answer::Ok;
        });
        QDialog outer;
        QDialog inner;
        QWidget search;
        QLabel field(&search);
        setModalHandler([&](QDialog& d) {
            d.show();
            showMessage("im Dialog");
            if (&d == &outer) {
                execModal(inner);
                showMessage("wieder außen");
            }
            d.hide();
            return 0;
        });
        search.show();
        {
            const OwnerWindowScope scope(&field); // the window of the control
            showMessage("Suche");
            execModal(outer);
            QWidget hidden;
            const OwnerWindowScope ofHidden(&hidden);
            auto* gone = new QWidget;
            gone->show();
            const OwnerWindowScope ofGone(gone);
            delete gone;
            showMessage("nach geschlossenen Fenstern");
        }
        search.hide();
        showMessage("ohne Fenster");
        setMessageBoxHandler({});
        setModalHandler({});
        QCOMPARE(owners, QList<QWidget*>({&search, &outer, &inner, &outer, &search, nullptr}));
        const auto box = createMessageBox({"x", "", Icon::None, Buttons::Ok, &outer});
        QCOMPARE(box->parentWidget(), &outer);
    }

    // A field whose text goes into a settings record takes back, at once and
    // whole, an edit that brings a character Windows-1252 lacks, and names it;
    // what the record holds, and text the program puts in, stay.
    void settingsFieldsRefuseCharactersTheRecordsLack() {
        QCOMPARE(charactersNotInSettings(QStringLiteral("Mā café ēā e\u0301 😀")),
                 QStringLiteral("āēe\u0301😀"));
        QCOMPARE(settingsCharactersMessage(QStringLiteral("ā")),
                 QStringLiteral("Das Zeichen „ā“ kann hier nicht gespeichert werden: diese "
                                "Einstellung wird im westeuropäischen Zeichensatz (Windows-1252) "
                                "gespeichert."));
        QVERIFY(settingsCharactersMessage(QStringLiteral("āē"))
                    .startsWith(QStringLiteral("Die Zeichen „āē“ können hier nicht")));
        QVERIFY(settingsCharactersMessage(QStringLiteral("e\u0301"))
                    .startsWith(QStringLiteral("Das Zeichen")));

        QStringList notes;
        setMessageBoxHandler([&](const MessageBoxRequest& r) {
            if (r.caption == QStringLiteral("Hinweis") && r.icon == Icon::Information)
                notes << r.text;
            return Answer::Ok;
        });
        auto notesAfterEvents = [&notes] {
            QCoreApplication::processEvents();
            return std::exchange(notes, {});
        };
        QWidget window;
        auto* line = new QLineEdit(QStringLiteral("ab"), &window);
        auto* memo = new QPlainTextEdit(QStringLiteral("ab"), &window);
        auto* box = new QComboBox(&window);
        box->setEditable(true);
        box->addItems({QStringLiteral("Arial"), QStringLiteral("Ωmega")});
        line->end(false);
        memo->moveCursor(QTextCursor::End);
        QSignalSpy changes(line, &QLineEdit::textChanged);
        for (QWidget* field : std::initializer_list<QWidget*>{line, memo}) {
            if (auto* edit = qobject_cast<QLineEdit*>(field))
                keepToCharacters(edit);
            else
                keepToCharacters(static_cast<QPlainTextEdit*>(field));
            auto text = [field] {
                auto* edit = qobject_cast<QLineEdit*>(field);
                return edit ? edit->text() : static_cast<QPlainTextEdit*>(field)->toPlainText();
            };
            typeText(field, QStringLiteral("āc"));
            QCOMPARE(text(), QStringLiteral("abc"));
            QCOMPARE(notesAfterEvents(),
                     QStringList{settingsCharactersMessage(QStringLiteral("ā"))});
            QGuiApplication::clipboard()->setText(QStringLiteral("xāyē"));
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(text(), QStringLiteral("abc"));
            QCOMPARE(notesAfterEvents(),
                     QStringList{settingsCharactersMessage(QStringLiteral("āē"))});
            // Undo takes back the last kept key, and never brings a refused one.
            QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
            QVERIFY2(!text().contains(QChar(0x101)), qPrintable(text()));
            QVERIFY(notesAfterEvents().isEmpty());
            // Accents pasted apart from their letter are taken as the letter.
            QGuiApplication::clipboard()->setText(QStringLiteral("e\u0301"));
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            QVERIFY2(text().endsWith(QStringLiteral("é")), qPrintable(text()));
            QVERIFY(notesAfterEvents().isEmpty());
            if (auto* edit = qobject_cast<QLineEdit*>(field)) {
                // Nothing that watches the field saw the refused text.
                for (const QList<QVariant>& change : changes)
                    QVERIFY(!change.at(0).toString().contains(QChar(0x101)));
                edit->setText(QStringLiteral("ā"));
                QCOMPARE(edit->text(), QStringLiteral("ā"));
                QVERIFY(notesAfterEvents().isEmpty());
            }
        }
        // An item of an editable box's list is refused like a typed text.
        keepToCharacters(box);
        QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(box->currentText(), QStringLiteral("Arial"));
        QCOMPARE(notesAfterEvents(), QStringList{settingsCharactersMessage(QStringLiteral("Ω"))});
        typeText(box->lineEdit(), QStringLiteral("ā"));
        QCOMPARE(box->currentText(), QStringLiteral("Arial"));
        QCOMPARE(notesAfterEvents().size(), 1);
        setMessageBoxHandler({});
    }

    void pathsUseForwardSlashesAndFindFilesInAnyCase() {
        QTemporaryDir dir;
        QCOMPARE(joinPath(dir.path(), "\\data\\gruopt.dat"), dir.path() + "/data/gruopt.dat");
        QVERIFY(ensureFolder(joinPath(dir.path(), "data")));
        QFile f(joinPath(dir.path(), "data/Option.dat"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QCOMPARE(findCaseInsensitive(joinPath(dir.path(), "data"), "option.dat"), f.fileName());
        QCOMPARE(findCaseInsensitive(joinPath(dir.path(), "data"), "AuswOpt.dat"),
                 dir.path() + "/data/AuswOpt.dat");
    }

    void copyIfMissingKeepsTheUsersFile() {
        QTemporaryDir dir;
        const QString source = dir.filePath("a"), target = dir.filePath("b");
        for (auto [path, text] : {std::pair{source, "neu"}, std::pair{target, "alt"}}) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(text);
        }
        QVERIFY(copyIfMissing(source, target));
        QFile f(target);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("alt"));
    }

    // The paths Qt's file dialog looks at for a typed name, which are asked
    // about first: below the dialog's folder, even for an absolute name, and
    // as typed when absolute.
    void typedNamesNameThePathsQtLooksAt() {
        const struct {
            QString text;
            QStringList paths;
        } rows[] = {
            {"", {}},
            {"Latein/a.txt", {"/f/Latein/a.txt"}},
            {"/media/Stick/a.txt", {"/f//media/Stick/a.txt", "/media/Stick/a.txt"}},
            {"~/a.txt", {"/f/~/a.txt", QDir::homePath() + "/a.txt"}},
            {"\"a.txt\" \"/mnt/b.txt\"", {"/f/a.txt", "/f//mnt/b.txt", "/mnt/b.txt"}},
        };
        for (const auto& row : rows)
            QCOMPARE(pathsOfTypedText(row.text, "/f"), row.paths);
    }

    // Return and the keypad's Enter press the focused push button of any
    // window, also one that is not a dialog's default; a memo keeps Enter for
    // its line break.
    void enterPressesTheFocusedButton_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    }
    void enterPressesTheFocusedButton() {
        QFETCH(int, key);
        const auto modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        installEnterPressesFocusedButton();
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* next = new QPushButton("&Weiter");
        auto* memo = new QPlainTextEdit;
        layout->addWidget(next);
        layout->addWidget(memo);
        QSignalSpy nextClicked(next, &QPushButton::clicked);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        next->setFocus();
        QTest::keyClick(next, Qt::Key(key), modifiers);
        QCOMPARE(nextClicked.count(), 1);
        memo->setFocus();
        QTest::keyClick(memo, Qt::Key(key), modifiers);
        QCOMPARE(memo->toPlainText(), QStringLiteral("\n"));
        // Held down, as the X server repeats it (release/press pairs of one
        // time, which Qt may not flag): the button is pressed once, a memo
        // takes a line break for each repeat.
        quint64 time = 5000;
        auto hold = [&](QWidget* target, bool flagged) {
            for (int k = 0; k < 6; ++k, time += 40)
                for (auto type : {QEvent::KeyRelease, QEvent::KeyPress}) {
                    if (k == 0 && type == QEvent::KeyRelease) continue;
                    QKeyEvent event(type, key, modifiers, "\r", k > 0 && flagged);
                    event.setTimestamp(time);
                    QApplication::sendEvent(target, &event);
                }
            QKeyEvent release(QEvent::KeyRelease, key, modifiers, "\r");
            release.setTimestamp(time);
            QApplication::sendEvent(target, &release);
            time += 150;
        };
        for (bool flagged : {false, true}) {
            next->setFocus();
            hold(next, flagged);
            hold(next, flagged);
            QCOMPARE(nextClicked.count(), flagged ? 5 : 3);
        }
        memo->setFocus();
        hold(memo, false);
        QCOMPARE(memo->toPlainText(), QStringLiteral("\n").repeated(7));
        next->setEnabled(false);
        QTest::keyClick(next, Qt::Key(key), modifiers);
        QCOMPARE(nextClicked.count(), 5);

        QDialog dialog;
        auto* buttons = new QHBoxLayout(&dialog);
        auto* field = new QLineEdit;
        auto* ok = new QPushButton("&OK");
        auto* cancel = new QPushButton("&Abbruch");
        ok->setDefault(true);
        cancel->setAutoDefault(false);
        buttons->addWidget(field);
        buttons->addWidget(ok);
        buttons->addWidget(cancel);
        QSignalSpy okClicked(ok, &QPushButton::clicked);
        QSignalSpy cancelClicked(cancel, &QPushButton::clicked);
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        cancel->setFocus();
        QTest::keyClick(cancel, Qt::Key(key), modifiers);
        QCOMPARE(cancelClicked.count(), 1);
        QCOMPARE(okClicked.count(), 0);
        // Held in a field, Enter presses the dialog's default button once.
        field->setFocus();
        hold(field, false);
        QCOMPARE(okClicked.count(), 1);
    }

    // A held key acts once, in the window it was pressed in. Space held on a
    // button that hands the focus on when clicked (as "OK" of the quiz hands
    // it to "&Weiter"): the repeats that Qt does not flag press neither button
    // again. Enter held on a button that closes its window (the last word of
    // a quiz): its repeats type nothing into the memo of the window that comes
    // to the front. Deliberate presses still act.
    void heldKeyActsOnceInItsWindow() {
        installEnterPressesFocusedButton();
        QWidget window, behind;
        auto* layout = new QVBoxLayout(&window);
        auto* ok = new QPushButton("&OK");
        auto* next = new QPushButton("&Weiter");
        layout->addWidget(ok);
        layout->addWidget(next);
        auto* memo = new QPlainTextEdit(&behind);
        // Where the window system sends the keys: the focus as it moves.
        QWidget* focus = ok;
        connect(ok, &QPushButton::clicked, next, [&focus, next] {
            next->setFocus();
            focus = next;
        });
        connect(next, &QPushButton::clicked, memo, [&focus, &window, memo] {
            window.hide();
            focus = memo;
        });
        QSignalSpy okClicked(ok, &QPushButton::clicked);
        QSignalSpy nextClicked(next, &QPushButton::clicked);
        behind.show();
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        quint64 time = 9000;
        auto send = [&](QEvent::Type type, Qt::Key key, bool flagged = false) {
            QKeyEvent event(type, key, Qt::NoModifier, key == Qt::Key_Space ? " " : "\r", flagged);
            event.setTimestamp(time);
            QApplication::sendEvent(focus, &event);
        };
        auto hold = [&](Qt::Key key, bool flagged) {
            send(QEvent::KeyPress, key);
            const quint64 up = time + 2000;
            for (time += 660; time < up; time += 40) {
                send(QEvent::KeyRelease, key, flagged);
                send(QEvent::KeyPress, key, flagged);
            }
            send(QEvent::KeyRelease, key);
            time += 300;
        };
        hold(Qt::Key_Space, false);
        QCOMPARE(okClicked.count(), 1);
        QCOMPARE(nextClicked.count(), 0);
        QCOMPARE(focus, next);
        hold(Qt::Key_Return, true);
        QCOMPARE(nextClicked.count(), 1);
        QCOMPARE(focus, memo);
        QVERIFY(memo->toPlainText().isEmpty());
        send(QEvent::KeyPress, Qt::Key_Return);
        QCOMPARE(memo->toPlainText(), QStringLiteral("\n"));
        // Space pressed no button this time: the memo takes every repeat.
        send(QEvent::KeyRelease, Qt::Key_Return);
        time += 300;
        hold(Qt::Key_Space, false);
        QCOMPARE(memo->toPlainText(), QStringLiteral("\n") + QString(35, QLatin1Char(' ')));
    }

    // A key tapped again at once acts again: a finger lifts a key some
    // milliseconds before it presses it anew, while the X server repeats a
    // held key as a release and a press of one time (its clock may tick
    // between the two) or, with detectable repeat, as presses without a
    // release. Times as the X server stamps them.
    void quickTapsActEachTime() {
        HeldKeyRepeats keys;
        auto press = [&keys](quint64 time, bool flagged = false) {
            // A press reaches the shortcuts first, then its receiver.
            const bool repeat = keys.repeats(QEvent::ShortcutOverride, Qt::Key_A, time, flagged);
            return keys.repeats(QEvent::KeyPress, Qt::Key_A, time, flagged) == repeat && repeat;
        };
        auto release = [&keys](quint64 time) {
            keys.repeats(QEvent::KeyRelease, Qt::Key_A, time, false);
        };
        QVERIFY(!press(1000)); // taps 60 ms apart, up 48 and 15 ms before the next
        release(1012);
        QVERIFY(!press(1060));
        release(1105);
        QVERIFY(!press(1120));
        for (quint64 time = 1780; time < 2000; time += 40) { // held
            release(time);
            QVERIFY(press(time));
        }
        release(2020);
        QVERIFY(press(2021));
        release(2050);
        QVERIFY(!press(2110)); // held, no releases in between
        QVERIFY(press(2770));
        QVERIFY(press(2810, true));
        QVERIFY(press(2850));
        release(2870);
        QVERIFY(!press(2930));
        // Its release went to a window that had closed: a later press acts.
        QVERIFY(!press(5000));

        // Enter, Enter 60 ms apart in a dialog's field presses its default
        // button twice. Alt+W clicks "&Weiter" at once, which hands the focus
        // to the answer: "wasser" typed right after is there whole.
        installEnterPressesFocusedButton();
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        auto* field = new QLineEdit;
        auto* search = new QPushButton("&Suchen");
        auto* next = new QPushButton("&Weiter");
        search->setDefault(true);
        next->setAutoDefault(false);
        layout->addWidget(field);
        layout->addWidget(search);
        layout->addWidget(next);
        connect(next, &QPushButton::clicked, field, [field] { field->setFocus(); });
        QSignalSpy searched(search, &QPushButton::clicked);
        QSignalSpy moved(next, &QPushButton::clicked);
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        quint64 clock = 10000;
        auto send = [&](QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers,
                        quint64 after) {
            clock += after;
            QWidget* target = QApplication::focusWidget();
            const QString text =
                key == Qt::Key_Return || modifiers ? QString() : QString(QChar(key)).toLower();
            if (type == QEvent::KeyPress &&
                qt_sendShortcutOverrideEvent(target, clock, key, modifiers, text))
                return;
            QKeyEvent event(type, key, modifiers, text);
            event.setTimestamp(clock);
            QApplication::sendEvent(target, &event);
        };
        auto type = [&](const QString& keys) {
            for (QChar c : keys) {
                const auto key = Qt::Key(c.toUpper().unicode());
                send(QEvent::KeyPress, key, Qt::NoModifier, 15);
                send(QEvent::KeyRelease, key, Qt::NoModifier, 20);
            }
        };
        field->setFocus();
        send(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, 0);
        send(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, 15);
        send(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, 45);
        send(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, 15);
        QCOMPARE(searched.count(), 2);
        next->setFocus(); // as after an answer is judged
        send(QEvent::KeyPress, Qt::Key_W, Qt::AltModifier, 1000);
        send(QEvent::KeyRelease, Qt::Key_W, Qt::AltModifier, 20);
        QCOMPARE(moved.count(), 1);
        QCOMPARE(QApplication::focusWidget(), field);
        type("wasser");
        QCOMPARE(field->text(), QStringLiteral("wasser"));
    }

    // The mounts come from the kernel's table without touching them; a file
    // system that never answers costs a caller one deadline, once.
    void mountsAreListedAndAskedWithoutWaiting() {
        const QList<MountEntry> table =
            parseMountTable("proc /proc proc rw 0 0\n"
                            "/dev/vda / ext4 rw 0 0\n"
                            "/dev/sdb1 /media/anna/USB\\040Stick vfat rw 0 0\n"
                            "server:/share /mnt/Netz\\011Ordner\\134x nfs4 rw 0 0\n"
                            "cgroup2 /sys/fs/cgroup cgroup2 rw 0 0\n"
                            "tmpfs /run/user/1000 tmpfs rw 0 0\n"
                            "/dev/sdc1 /run/media/anna/Platte ext4 rw 0 0\n"
                            "systemd-1 /mnt/auto autofs rw 0 0\n"
                            "/dev/sdb1 /media/anna/USB\\040Stick vfat ro 0 0\n"
                            // Read-only images, layers, memory and the system's places go;
                            // a CD, sticks, shares and what the user mounted at home stay.
                            "/dev/loop3 /snap/core22/1122 squashfs ro 0 0\n"
                            "overlay /var/lib/docker/overlay2/ab/merged overlay rw 0 0\n"
                            "overlay /srv/podman/merged overlay rw 0 0\n"
                            "tmpfs /tmp tmpfs rw 0 0\n"
                            "/dev/vda1 /boot/efi vfat rw 0 0\n"
                            "/dev/vda /etc/hosts ext4 rw 0 0\n"
                            "Foo.AppImage /tmp/.mount_Foo fuse.Foo ro 0 0\n"
                            "/dev/sr0 /media/anna/CD iso9660 ro 0 0\n"
                            "/dev/sdd1 /mnt/daten ntfs3 rw 0 0\n"
                            "//server/schule /mnt/schule cifs rw 0 0\n"
                            "anna@host:/ " +
                            QFile::encodeName(QDir::homePath()) +
                            "/fern fuse.sshfs rw 0 0\n"
                            "tmpfs " +
                            QFile::encodeName(QDir::homePath()) +
                            "/ramdisk tmpfs rw 0 0\n"
                            // The format of mountinfo, which names the folder a bind mount
                            // shows: /etc shown elsewhere goes, a folder of a stick stays.
                            "90 28 254:0 /etc /home/anna/etc-kopie rw,relatime shared:1 - ext4 "
                            "/dev/vda rw\n"
                            "91 28 8:17 /Sicherungen /srv/sicherungen rw - exfat /dev/sdb1 rw\n"
                            "92 28 8:33 / /run/media/anna/Neu\\040Stick rw - vfat /dev/sdc1 rw\n");
        QCOMPARE(table.size(), 24);
        QCOMPARE(table[2].mountPoint, QStringLiteral("/media/anna/USB Stick"));
        QCOMPARE(table[3].mountPoint, QStringLiteral("/mnt/Netz\tOrdner\\x"));
        QCOMPARE(table[3].type, QStringLiteral("nfs4"));
        QCOMPARE(table[3].root, QStringLiteral("/"));
        QCOMPARE(table[21].root, QStringLiteral("/etc"));
        QCOMPARE(table[23].mountPoint, QStringLiteral("/run/media/anna/Neu Stick"));
        QCOMPARE(table[23].device, QStringLiteral("/dev/sdc1"));
        QCOMPARE(table[23].type, QStringLiteral("vfat"));
        QStringList volumes;
        for (const MountEntry& entry : userVolumes(table))
            volumes << entry.mountPoint;
        QCOMPARE(volumes, QStringList({"/", "/media/anna/USB Stick", "/mnt/Netz\tOrdner\\x",
                                       "/run/media/anna/Platte", "/media/anna/CD", "/mnt/daten",
                                       "/mnt/schule", QDir::homePath() + "/fern",
                                       QDir::homePath() + "/ramdisk", "/srv/sicherungen",
                                       "/run/media/anna/Neu Stick"}));
        // The root holds every folder, whatever a container mounts there.
        QCOMPARE(userVolumes(parseMountTable("overlay / overlay rw 0 0\n")).value(0).mountPoint,
                 QStringLiteral("/"));

        // "/silent" never answers (until the test ends), "/gone" fails.
        std::promise<void> release;
        const std::shared_future<void> released = release.get_future().share();
        // Shared: a thread may still run when the test has ended.
        const auto calls = std::make_shared<std::atomic<int>>(0);
        setStatfsFunction([calls, released](const char* path, struct statfs* info) {
            ++*calls;
            const QByteArray name(path);
            if (name.startsWith("/silent")) released.wait();
            if (name == "/gone") {
                errno = ENOENT;
                return -1;
            }
            info->f_blocks = 100;
            info->f_bavail = 25;
            info->f_frsize = 4096;
            return 0;
        });
        const int deadline = FileSystemAnswerMs;
        FileSystemAnswerMs = 600;
        QElapsedTimer clock;
        clock.start();
        const QList<FileSystemAnswer> answers = askFileSystems({"/silent", "/gone", "/data"});
        QVERIFY(clock.elapsed() >= 550 && clock.elapsed() < 3000);
        QCOMPARE(answers[0].state, FileSystemAnswer::State::NoAnswer);
        QCOMPARE(answers[1].state, FileSystemAnswer::State::Failed);
        QCOMPARE(answers[1].error, ENOENT);
        QVERIFY(answers[1].answered());
        QCOMPARE(answers[2].state, FileSystemAnswer::State::Answered);
        QCOMPARE(answers[2].bytesTotal, qint64(409600));
        QCOMPARE(answers[2].bytesFree, qint64(102400));
        // Asked again, the silent one is not waited for a second time.
        clock.restart();
        QCOMPARE(askFileSystem("/silent").state, FileSystemAnswer::State::NoAnswer);
        QVERIFY(clock.elapsed() < 300);
        QCOMPARE(calls->load(), 3);

        // Of folders below a root, only mount points are asked.
        QTemporaryDir dir;
        const QString mounts = dir.filePath("mounts");
        QFile file(mounts);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("/dev/x /silent/Latein fuse rw 0 0\n/dev/y /data/Englisch ext4 rw 0 0\n");
        file.close();
        MountTablePath = mounts;
        *calls = 0;
        QCOMPARE(foldersThatAnswer({"/silent/Latein", "/silent/Franz", "/data/Englisch"}),
                 QStringList({"/silent/Franz", "/data/Englisch"}));
        QCOMPARE(calls->load(), 2); // the two mount points
        MountTablePath = QStringLiteral("/proc/self/mountinfo");
        FileSystemAnswerMs = deadline;
        release.set_value();
        setStatfsFunction({});
    }

    // A desktop's drives: data disks below /var and /opt, a folder "var" bound
    // from another disk (mounted or not), the user's share folder; not the
    // kernel's, the system's or the packages' mounts, nor lines lacking fields.
    void drivesAUserPicks() {
        const QByteArray uid = QByteArray::number(::getuid());
        const QList<MountEntry> table = parseMountTable(
            QByteArray("21 1 254:0 / / rw - ext4 /dev/vda1 rw\n"
                       "40 21 8:33 / /mnt/olddisk rw - ext4 /dev/sdc1 rw\n"
                       "41 21 8:17 / /var/data rw - ext4 /dev/sdb1 rw\n"
                       "42 21 8:18 / /opt/data rw - xfs /dev/sdb2 rw\n"
                       "43 21 8:33 /var /mnt/olddisk-var rw - ext4 /dev/sdc1 rw\n"
                       "44 21 8:49 /var /mnt/var rw - ext4 /dev/sdd1 rw\n"
                       "45 30 0:40 / /run/user/U rw - tmpfs tmpfs rw\n"
                       "46 45 0:55 / /run/user/U/gvfs rw - fuse.gvfsd-fuse g rw\n"
                       "47 30 0:56 / /run/user/U1/gvfs rw - fuse.gvfsd-fuse g rw\n"
                       "48 21 254:0 /var /mnt/var-kopie rw - ext4 /dev/vda1 rw\n"
                       "49 21 0:60 / /var/lib/docker/overlay2/a/merged rw - overlay o rw\n"
                       "51 21 254:0 /var/lib/snapd /var/lib/snapd rw - ext4 /dev/vda1 rw\n"
                       "52 21 7:3 / /opt/werkzeug ro - squashfs /dev/loop3 ro\n"
                       "53 21 8:1 / /boot/efi rw - vfat /dev/vda15 rw\n"
                       "54 21 0:41 / /var/log rw - tmpfs tmpfs rw\n"
                       "55 21 8:81 / /var/tmp rw - ext4 /dev/sdf1 rw\n"
                       "56 21 8:97 / /mnt/kaputt rw - ext4\n")
                .replace("/U", "/" + uid));
        QCOMPARE(table.size(), 16);
        QStringList volumes;
        for (const MountEntry& entry : userVolumes(table))
            volumes << entry.mountPoint;
        QCOMPARE(volumes,
                 QStringList({"/", "/mnt/olddisk", "/var/data", "/opt/data", "/mnt/olddisk-var",
                              "/mnt/var", "/run/user/" + uid + "/gvfs"}));
    }

    void registryKeepsValuesUnderTheirRoot() {
        QTemporaryDir dir;
        setRegistryFile(dir.filePath("registry.ini"));
        const QString key = "HKEY_LOCAL_MACHINE\\Software\\Orvitec\\Orvilex";
        QVERIFY(writeRegistryString(key, "dir", "/opt/orvilex"));
        QCOMPARE(readRegistryString(key, "dir"), QStringLiteral("/opt/orvilex"));
        QCOMPARE(readRegistryString("hkey_local_machine\\Software\\Orvitec\\Orvilex", "dir"),
                 QStringLiteral("/opt/orvilex"));
        QCOMPARE(readRegistryString(key, "Version"), QString());
        QCOMPARE(readRegistryString("HKEY_NONSENSE\\Software", "dir"), QString());
        QCOMPARE(registryRoot("HKEY_NONSENSE\\x"), 0);
        QVERIFY(!writeRegistryString("Software\\Orvitec", "dir", "x"));
        QVERIFY(registryKeyExists(key));
        QVERIFY(!registryKeyExists("HKEY_CURRENT_USER\\Volatile Environment"));
    }
};

QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
