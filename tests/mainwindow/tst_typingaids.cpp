/*
 * Tests the typing aids at two levels. First it calls the bare routines directly: Greek
 * composition (applyGreekTyping), the one-typed-character check (TypedOneCharacter),
 * sonderzeichen, Hebrew reordering (HebrewReorderKey) and the Ctrl+digit hotkeys. Then it drives
 * the same aids through a real QLineEdit and a real QPlainTextEdit, each wrapped in Field. The
 * field tests depend on shared globals (GeneralOptions.AkzAkt, DatabaseOptions.WordFont,
 * CurrentLanguage, HebrewEnterText, SpecialCharHandlers), so each test that needs them sets them
 * before building its widget.
 */
#include "database/databaseoptions.h"
#include "database/generaloptions.h"
#include "mainwindow/greektyping.h"
#include "mainwindow/hebrewentry.h"
#include "mainwindow/specialchars.h"
#include "mainwindow/typededit.h"
#include "mainwindow/typingaids.h"
#include "platform/codec.h"
#include "platform/memolimit.h"

#include "database/currentdatabase.h"

#include "support/typing.h"
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>
#include <memory>

namespace {
// Builds expected texts from byte values of the stored character set. Each value is passed through
// platform::codec::storedChar, so b({'l', 161}) is 'l' followed by the stored character for byte
// 161. The results compare directly with Field::stored().
QString b(std::initializer_list<int> bytes) {
    QString s;
    // uchar(v) keeps only the low eight bits, so callers must pass values from 0 to 255.
    for (int v : bytes) s += platform::codec::storedChar(uchar(v));
    return s;
}

// Key presses that carry each character as their text, as a keyboard sends them.
void fieldKinds() {
    // Shared by greekInFields_data and hebrewInFields_data, so each field test runs twice: once on
    // a QLineEdit (memo false) and once on a QPlainTextEdit.
    QTest::addColumn<bool>("memo");
    QTest::newRow("line edit") << false;
    QTest::newRow("memo") << true;
}

// A line edit or a memo watched by the aids, shown in the stored character set.
class Field {
  public:
    // The aids are built first in the initializer list, so they exist before any widget is
    // watched; the widget is then owned by widget_.
    explicit Field(bool memo)
        : aids_(
              nullptr, [] { return true; }, [] { return 1; }) {
        // limit_ stays null for a line edit, and setWidth uses that null to choose how the width
        // is applied.
        if (memo) {
            auto* edit = new QPlainTextEdit;
            // Made before the aids watch the memo, as the windows do.
            limit_ = new platform::MemoLengthLimit(edit, &platform::StoredMemoLength);
            aids_.watch(edit);
            widget_.reset(edit);
        } else {
            auto* edit = new QLineEdit;
            aids_.watch(edit);
            widget_.reset(edit);
        }
        // Showing, activating and focusing the widget lets QTest key clicks and Ctrl+V reach a
        // visible, focused field, as they would in a window.
        widget_->show();
        widget_->activateWindow();
        widget_->setFocus();
    }
    QWidget* widget() const { return widget_.get(); }
    // Reads the field back in the stored character set, the same form b() builds, so the tests
    // compare stored bytes rather than display text.
    QString stored() const { return StoredFieldText(widget_.get(), 1); }
    int caret() const { return FieldCaret(widget_.get()); }
    // The width of the table field the field edits.
    void setWidth(int width) {
        // A memo's width is enforced by its MemoLengthLimit, while a line edit uses its own
        // maxLength.
        if (limit_)
            limit_->setWidth(width);
        else
            static_cast<QLineEdit*>(widget_.get())->setMaxLength(width);
    }
    // A text put in by the program, and the caret where the user puts it.
    void set(const QString& text, int caret) {
        // Setting the text and caret directly models a fill by the program. The greek test expects
        // such a fill ("l<a") to stay uncomposed.
        if (auto* edit = qobject_cast<QLineEdit*>(widget_.get())) {
            edit->setText(text);
            edit->setCursorPosition(caret);
        } else {
            auto* memo = static_cast<QPlainTextEdit*>(widget_.get());
            memo->setPlainText(text);
            QTextCursor cursor = memo->textCursor();
            cursor.setPosition(caret);
            memo->setTextCursor(cursor);
        }
    }

  private:
    TypingAids aids_;
    // Members are destroyed in reverse order, so the watched widget is deleted while aids_ still
    // exists.
    std::unique_ptr<QWidget> widget_;
    platform::MemoLengthLimit* limit_ = nullptr;
};
} // namespace

class TstTypingAids : public QObject {
    Q_OBJECT
  private slots:
    // Each row gives a text and caret before the aid, and the text and caret after it. Two
    // characters that compose into one move the caret back by one: "<a" with caret 2 becomes one
    // character with caret 1.
    void greekRules_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("expectedCaret");
        QTest::newRow("rough a") << QString("<a") << 2 << b({161}) << 1;
        QTest::newRow("rough r") << QString("<r") << 2 << b({183}) << 1;
        QTest::newRow("smooth r only drops sign") << QString(">r") << 2 << QString("r") << 1;
        QTest::newRow("smooth accented") << b({'>', 163}) << 2 << b({165}) << 1;
        QTest::newRow("rough accented") << b({'x', '<', 133}) << 3 << b({'x', 134}) << 2;
        QTest::newRow("iota a") << QString("+a") << 2 << QString("v") << 1;
        QTest::newRow("iota h") << QString("+h") << 2 << QString("V") << 1;
        QTest::newRow("iota w") << QString("+w") << 2 << QString("J") << 1;
        QTest::newRow("iota group 1") << b({'+', 161}) << 2 << b({172}) << 1;
        QTest::newRow("iota group 2") << b({'+', 185}) << 2 << b({197}) << 1;
        // e has no iota form here, so "+e" and its caret stay unchanged.
        QTest::newRow("iota other") << QString("+e") << 2 << QString("+e") << 2;
        // A keyboard's accented letter is swapped for one stored character, so the length and
        // caret stay at 2.
        QTest::newRow("keyboard acute") << b({'l', 0xE1}) << 2 << b({'l', 163}) << 2;
        QTest::newRow("keyboard u circumflex") << b({0xFB}) << 1 << b({224}) << 1;
        QTest::newRow("circumflex w") << QString("^w") << 2 << b({238}) << 1;
        QTest::newRow("acute h") << b({180, 'h'}) << 2 << b({187}) << 1;
        QTest::newRow("grave h") << QString("`h") << 2 << b({190}) << 1;
        QTest::newRow("rough then circumflex w") << QString("<^w") << 3 << b({239}) << 1;
        QTest::newRow("blank after sign") << QString("< ") << 2 << QString("< ") << 2;
        // With the caret at 0 there is nothing before it to compose, so the text is left alone.
        QTest::newRow("caret at start") << QString("<a") << 0 << QString("<a") << 0;
        // A caret of 9 on a two-character text is treated as the end, giving the same result as
        // caret 2.
        QTest::newRow("caret past end") << QString("<a") << 9 << b({161}) << 1;
        // Only the sign and letter just before the caret compose; the 'x' after it is kept, and
        // the caret drops from 3 to 2.
        QTest::newRow("mid word") << QString("l<ax") << 3 << b({'l', 161, 'x'}) << 2;
        QTest::newRow("capital pair") << b({180, '<', 'A'}) << 3 << b({147, 'A'}) << 2;
        QTest::newRow("capital circumflex smooth") << QString("^>E") << 3 << b({146, 'E'}) << 2;
        // A sign before a capital with no pair is replaced, not merged, so the length and the
        // caret 2 stay the same.
        QTest::newRow("capital two rough") << QString("<A") << 2 << QString("`A") << 2;
        QTest::newRow("capital two smooth") << QString(">O") << 2 << QString("'O") << 2;
        QTest::newRow("capital no pair") << QString("x<A") << 3 << QString("x`A") << 3;
        QTest::newRow("capital alone") << QString("A") << 1 << QString("A") << 1;
        QTest::newRow("empty") << QString() << 0 << QString() << 0;
    }
    void greekRules() {
        QFETCH(QString, typed);
        QFETCH(int, caret);
        QFETCH(QString, expected);
        QFETCH(int, expectedCaret);
        // applyGreekTyping is a pure function of text and caret, so these rows need none of the
        // option globals.
        const GreekTypingResult r = applyGreekTyping(typed, caret);
        QCOMPARE(r.text, expected);
        QCOMPARE(r.caret, expectedCaret);
    }

    // With 140 characters before "<a", the result keeps the whole prefix; only the last two
    // characters merge.
    void greekLongTextKeptWhole() {
        const QString text = QString(140, QLatin1Char('x')) + "<a";
        const GreekTypingResult r = applyGreekTyping(text, text.size());
        QCOMPARE(r.text, QString(140, QLatin1Char('x')) + b({161}));
    }

    // GreekTypingActive needs AkzAkt on and a font named exactly "Greek". A font passed as an
    // argument is used in place of DatabaseOptions.WordFont, which is why "Greek" succeeds while
    // the database font is Arial. The match is case-sensitive, and with AkzAkt off it is false
    // even for "Greek".
    void greekOnlyWhenSwitchedOn() {
        GeneralOptions.AkzAkt = true;
        DatabaseOptions.WordFont = "Arial";
        QVERIFY(!GreekTypingActive());
        QVERIFY(GreekTypingActive("Greek"));
        QVERIFY(!GreekTypingActive("greek"));
        DatabaseOptions.WordFont = "Greek";
        QVERIFY(GreekTypingActive());
        GeneralOptions.AkzAkt = false;
        QVERIFY(!GreekTypingActive());
        QVERIFY(!GreekTypingActive("Greek"));
    }

    // True only when the edit is one character inserted just before the caret, including over a
    // selection. "doubled letter" is ambiguous as text, and caret 2 places the typed b. A
    // two-character paste, a same-length replacement, or caret 0 after a longer text is not a
    // typed character.
    void typedEdits_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("caret");
        QTest::addColumn<bool>("typed");
        QTest::newRow("at end") << "ab"
                                << "abc" << 3 << true;
        QTest::newRow("at start") << "ab"
                                  << "xab" << 1 << true;
        QTest::newRow("doubled letter") << "ab"
                                        << "abb" << 2 << true;
        QTest::newRow("over selection") << "axyb"
                                        << "acb" << 2 << true;
        QTest::newRow("into empty") << ""
                                    << "a" << 1 << true;
        QTest::newRow("backspace") << "abc"
                                   << "ac" << 1 << false;
        QTest::newRow("delete at end") << "abc"
                                       << "ab" << 2 << false;
        QTest::newRow("paste") << "ab"
                               << "a<xb" << 3 << false;
        QTest::newRow("whole text set, caret at end") << "xy"
                                                      << "<a" << 2 << false;
        QTest::newRow("whole text set, caret at start") << "ab"
                                                        << "xab" << 0 << false;
        QTest::newRow("unchanged") << "ab"
                                   << "ab" << 1 << false;
    }
    void typedEdits() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(int, caret);
        QFETCH(bool, typed);
        QCOMPARE(TypedOneCharacter(before, after, caret), typed);
    }

    // The aids' own routines on old text / new text / caret, as every caller uses them.
    void aidRoutinesOnEdits() {
        // A single "a" typed after "<" composes to one stored character.
        QCOMPARE(sonderzeichen("<", "<a", 2).text, b({161}));
        QCOMPARE(sonderzeichen("<a", "<a", 2).text, QString("<a")); // nothing typed
        // The old text is longer than the new one, so this is a deletion and the result is the new
        // text unchanged.
        QCOMPARE(sonderzeichen(b({232, 'x'}), b({232}), 1).text, b({232}));
        QCOMPARE(sonderzeichen("", "<a", 2).text, QString("<a")); // a paste
        // The "." typed at position 0 is moved past its neighbour "a", and the caret is put back
        // at 0 for the next right-to-left key.
        const HebrewEntryResult typed = HebrewReorderKey("ab", ".ab", 1);
        QCOMPARE(typed.text, QString("a.b"));
        QCOMPARE(typed.caret, 0);
        const HebrewEntryResult deleted = HebrewReorderKey("a.bc", "a.c", 2);
        QCOMPARE(deleted.text, QString("a.c"));
        QCOMPARE(deleted.caret, 2);
    }

    // The two-argument overload takes its old text from the global HebrewEnterText, writes the new
    // caret to HebrewCaretPos and stores the result back into HebrewEnterText. Clearing it first
    // keeps an earlier test's text from counting as the old text.
    void hebrewWithEnterText() {
        // Typing a, then b into an empty field: ba with the caret at the start.
        HebrewEnterText.clear();
        QCOMPARE(HebrewReorderKey("a", 1), QString("a"));
        QCOMPARE(HebrewCaretPos, 0);
        // The caret stays at 0 after each letter, so every key goes in front of the last one, and
        // typing a then b gives "ba".
        QCOMPARE(HebrewReorderKey("ba", 1), QString("ba"));
        QCOMPARE(HebrewCaretPos, 0);
        QCOMPARE(HebrewEnterText, QString("ba"));
        // A moving character at the end has no neighbour to pass.
        HebrewEnterText = "ab";
        QCOMPARE(HebrewReorderKey("ab.", 3), QString("ab."));
        // A deletion leaves text and caret as they are.
        HebrewEnterText = "ab.c";
        QCOMPARE(HebrewReorderKey("a.c", 1), QString("a.c"));
        QCOMPARE(HebrewCaretPos, 1);
        QCOMPARE(HebrewEnterText, QString("a.c"));
    }

    // Typed one character at a time.
    void hebrewTypedOrder_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Latin keys") << QString("abc") << QString("cba");
        QTest::newRow("pointed") << QString("בַּיִת") << QString("בַּיִת");
        QTest::newRow("words, blank, comma") << QString("שלום, עולם 2") << QString("שלום, עולם 2");
        QTest::newRow("Latin keys after letters") << QString("שab.") << QString("שb.a");
        QTest::newRow("letters after Latin keys") << QString("abשל") << QString("שלba");
    }
    void hebrewTypedOrder() {
        QFETCH(QString, typed);
        HebrewEntryResult r;
        // Each character is inserted at the caret of the previous result, as a keystroke would be,
        // and fed through the three-argument overload. "abc" goes "a", then "ba", then "cba".
        for (const QChar c : typed)
            r = HebrewReorderKey(r.text, r.text.left(r.caret) + c + r.text.mid(r.caret),
                                 r.caret + 1);
        QTEST(r.text, "expected");
    }

    void hotkeys() {
        // Ctrl+digit maps to a zero-based index, so Ctrl+7 gives 6. Ctrl+0, an added Shift, or no
        // Ctrl at all gives -1.
        QCOMPARE(HotkeyCharIndex(Qt::Key_7, Qt::ControlModifier), 6);
        QCOMPARE(HotkeyCharIndex(Qt::Key_0, Qt::ControlModifier), -1);
        QCOMPARE(HotkeyCharIndex(Qt::Key_1, Qt::ControlModifier | Qt::ShiftModifier), -1);
        QCOMPARE(HotkeyCharIndex(Qt::Key_1, Qt::NoModifier), -1);
    }

    void ctrlDigitInsertsIntoField() {
        // The Greek aid is switched off so only the hotkey path acts on the keys.
        GeneralOptions.AkzAkt = false;
        DatabaseOptions.WordFont = "Arial";
        QLineEdit field;
        TypingAids aids(nullptr, [] { return true; }, [] { return 1; });
        aids.watch(&field);
        bool shown = false;
        // These handlers stand in for the special-character window. windowShown gates the hotkeys,
        // userCell(column, row) supplies the cell texts, and deliver inserts CharToInsert at the
        // caret.
        SpecialCharHandlers.windowShown = [&] { return shown; };
        SpecialCharHandlers.userCell = [](int c, int r) {
            return r == 1 && c == 0 ? QString(QChar(0xDF)) : r == 0 && c == 0 ? QString("a") : QString();
        };
        SpecialCharHandlers.deliver = [&] {
            InsertStoredText(&field, CharToInsert, 1);
            CharInsertPending = false;
        };
        // With the caret at 1, inserts land between x and y. The second insert following the first
        // shows the caret moves past each inserted character.
        field.setText("xy");
        field.setCursorPosition(1);
        QTest::keyClick(&field, Qt::Key_7, Qt::ControlModifier); // hidden: nothing
        QCOMPARE(field.text(), QString("xy"));
        shown = true;
        QTest::keyClick(&field, Qt::Key_7, Qt::ControlModifier); // first cell of row 2
        QCOMPARE(field.text(), QString("x") + QChar(0xDF) + "y");
        QTest::keyClick(&field, Qt::Key_1, Qt::ControlModifier);
        QCOMPARE(field.text(), QString("x") + QChar(0xDF) + "ay");
        QTest::keyClick(&field, Qt::Key_2, Qt::ControlModifier); // empty cell
        QCOMPARE(field.text(), QString("x") + QChar(0xDF) + "ay");
        // Resetting the handlers drops lambdas that capture the local field and shown, which go
        // out of scope when this test returns.
        SpecialCharHandlers = {};
    }

    // Each aid driven through a real line edit and a real memo.
    void greekInFields_data() { fieldKinds(); }
    void greekInFields() {
        QFETCH(bool, memo);
        // These two settings make GreekTypingActive() true for the watched field.
        GeneralOptions.AkzAkt = true;
        DatabaseOptions.WordFont = "Greek";
        CurrentLanguage = "Griechisch";
        Field f(memo);

        // The two keys arrive one at a time and compose into one stored character, leaving the
        // caret at 1.
        typeText(f.widget(), QString(QChar(180)) + "w");
        QCOMPARE(f.stored(), b({232}));
        typeText(f.widget(), "x");
        QTest::keyClick(f.widget(), Qt::Key_Backspace);
        QCOMPARE(f.stored(), b({232})); // not built again into 157
        QCOMPARE(f.caret(), 1);

        // Deletions at the end, in the middle and at the start leave the rest
        // as it stands, though it would compose.
        f.set("<ax", 3);
        QTest::keyClick(f.widget(), Qt::Key_Backspace);
        QCOMPARE(f.stored(), QString("<a"));
        f.set("<axb", 3);
        QTest::keyClick(f.widget(), Qt::Key_Backspace);
        QCOMPARE(f.stored(), QString("<ab"));
        f.set("<axb", 2);
        QTest::keyClick(f.widget(), Qt::Key_Delete);
        QCOMPARE(f.stored(), QString("<ab"));
        f.set("<ax", 2);
        QTest::keyClick(f.widget(), Qt::Key_Delete);
        QCOMPARE(f.stored(), QString("<a"));
        f.set("x<a", 1);
        QTest::keyClick(f.widget(), Qt::Key_Backspace);
        QCOMPARE(f.stored(), QString("<a"));
        f.set("x<a", 0);
        QTest::keyClick(f.widget(), Qt::Key_Delete);
        QCOMPARE(f.stored(), QString("<a"));

        // A paste of several characters and a fill by the program stay as they are.
        f.set("", 0);
        // Two characters pasted at once are not one typed character, so the aid leaves them as
        // they are.
        QGuiApplication::clipboard()->setText("<a");
        QTest::keyClick(f.widget(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.stored(), QString("<a"));
        f.set("l<a", 3);
        QCOMPARE(f.stored(), QString("l<a"));

        // Typing in the middle composes there; a capital at the end takes its prefix.
        f.set("lx", 1);
        // The caret starts between l and x. The composed letter replaces "<a" there, and the caret
        // ends after it at 2.
        typeText(f.widget(), "<a");
        QCOMPARE(f.stored(), b({'l', 161, 'x'}));
        QCOMPARE(f.caret(), 2);
        f.set("", 0);
        // This is the same capital-pair rule as the "capital pair" row of greekRules, applied key
        // by key.
        typeText(f.widget(), QString(QChar(180)) + "<A");
        QCOMPARE(f.stored(), b({147, 'A'}));

        // A long text is never cut.
        f.set(QString(150, QLatin1Char('o')), 150);
        typeText(f.widget(), "<a");
        QCOMPARE(f.stored(), QString(150, QLatin1Char('o')) + b({161}));

        // At the field's width the key is composed before the width applies:
        // the letter fits where the key alone would not. A key that builds
        // no letter is refused.
        f.setWidth(100);
        f.set(QString(99, QLatin1Char('o')), 99);
        typeText(f.widget(), QString(QChar(180)) + "w");
        QCOMPARE(f.stored(), QString(99, QLatin1Char('o')) + b({232}));
        QCOMPARE(f.caret(), 100);
        // 98 characters plus "<" is 99. The "x" at caret 0 brings it to 100, and "y" would make
        // 101 without composing, so it is dropped.
        f.set(QString(98, QLatin1Char('o')) + "<", 0);
        typeText(f.widget(), "x");
        QCOMPARE(f.stored(), "x" + QString(98, QLatin1Char('o')) + "<");
        typeText(f.widget(), "y");
        QCOMPARE(f.stored(), "x" + QString(98, QLatin1Char('o')) + "<");
    }

    void hebrewInFields_data() { fieldKinds(); }
    void hebrewInFields() {
        QFETCH(bool, memo);
        // Greek is off, and CurrentLanguage alone selects the Hebrew reordering in the watched
        // field.
        GeneralOptions.AkzAkt = false;
        DatabaseOptions.WordFont = "Arial";
        CurrentLanguage = QString::fromUtf8("Hebräisch");
        Field f(memo);

        typeText(f.widget(), "ab");
        QCOMPARE(f.stored(), QString("ba"));
        QCOMPARE(f.caret(), 0);
        // A "." typed at position 0 passes its neighbour "a", as in aidRoutinesOnEdits, and the
        // caret returns to 0.
        f.set("ab", 0);
        typeText(f.widget(), ".");
        QCOMPARE(f.stored(), QString("a.b"));
        QCOMPARE(f.caret(), 0);

        // Deletions keep exactly what the user left, caret included.
        f.set("a.bc", 3);
        QTest::keyClick(f.widget(), Qt::Key_Backspace);
        QCOMPARE(f.stored(), QString("a.c"));
        QCOMPARE(f.caret(), 2);
        // After a deletion, HebrewEnterText follows the field, so the next key is compared against
        // the text the user left.
        QCOMPARE(HebrewEnterText, QString("a.c"));
        f.set("ab.c", 2);
        QTest::keyClick(f.widget(), Qt::Key_Backspace);
        QCOMPARE(f.stored(), QString("a.c"));
        QCOMPARE(f.caret(), 1);
        f.set("ab.c", 4);
        QTest::keyClick(f.widget(), Qt::Key_Backspace);
        QCOMPARE(f.stored(), QString("ab."));
        f.set("ab.c", 1);
        QTest::keyClick(f.widget(), Qt::Key_Backspace);
        QCOMPARE(f.stored(), QString("b.c"));
        QCOMPARE(f.caret(), 0);
        f.set("a.bc", 0);
        QTest::keyClick(f.widget(), Qt::Key_Delete);
        QCOMPARE(f.stored(), QString(".bc"));
        f.set("a.bc", 1);
        // Delete at 1 removes the "." and the caret stays at 1.
        QTest::keyClick(f.widget(), Qt::Key_Delete);
        QCOMPARE(f.stored(), QString("abc"));
        QCOMPARE(f.caret(), 1);
        f.set("ab.", 2);
        QTest::keyClick(f.widget(), Qt::Key_Delete);
        QCOMPARE(f.stored(), QString("ab"));

        // A paste stays as pasted.
        f.set("ab", 1);
        QGuiApplication::clipboard()->setText(".x");
        QTest::keyClick(f.widget(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.stored(), QString("a.xb"));
        // Clearing the language keeps the Hebrew aid off for any field watched later.
        CurrentLanguage.clear();
    }
};

QTEST_MAIN(TstTypingAids)
#include "tst_typingaids.moc"
