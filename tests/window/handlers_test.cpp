/*
 * Drives the number window through simulated keys, pastes and mouse clicks and checks what it then
 * shows. Each test performs its input, lets WatchBoxes() collect the message boxes raised
 * meanwhile, and compares a snapshot of the widgets with one of two expected shapes, a window open
 * for input or one holding a verdict. Most cases are table driven: Qt Test runs a slot once for
 * each row that the slot of the same name with _data has filled in. The expected texts are German
 * literals, compared character for character.
 */
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <functional>

#include "UserInput.h"
#include "WindowFixture.h"
#include "uZarvel.h"

namespace {

const QString Even = QStringLiteral("Die Zahl ist gerade.");
const QString Odd = QStringLiteral("Die Zahl ist ungerade.");
const QString RangeText =
    QStringLiteral("Fehlerhafte Eingabe.\nBitte geben Sie einen Wert zwischen 0 und 100 ein.");

// The application title of this test's executable, handlers_test.
const QString ReportTitle = QStringLiteral("handlers_test");

// Only one arg() call is made and the inserted text is not scanned again, so a Text of "%1"
// appears literally in the result. The pasted placeholder row depends on this.
QString ConversionReport(const QString& Text)
{
    return QStringLiteral("'%1' ist kein g\u00fcltiger Integerwert.").arg(Text);
}

// What the window shows of its state.
struct WindowState {
    QString Zahlwert;
    QString Auswertung;
    bool ReadOnly;
    bool AuswertenEnabled;
    bool Visible;

    // Compares member by member, so a field added to the struct takes part at once. The places
    // that build a WindowState list its members by position and have to be extended in the same
    // order.
    bool operator==(const WindowState&) const = default;
};

// QCOMPARE finds this overload by argument-dependent lookup, so it must stay in the namespace of
// WindowState; it makes a failure print both states in words. The four-argument arg() replaces all
// its markers in one pass, so field text such as "%1" is not taken for a marker. %5 adds something
// only when the window is closed.
char* toString(const WindowState& S)
{
    return QTest::toString(
        QStringLiteral("Zahlwert \"%1\"%2, Auswertung \"%3\", Auswerten %4%5")
            .arg(S.Zahlwert, S.ReadOnly ? " read-only" : " editable", S.Auswertung,
                S.AuswertenEnabled ? "enabled" : "disabled", S.Visible ? "" : ", window closed"));
}

// The state in which a number can be entered: no verdict, field editable, button enabled.
// Input("") is also what is expected after Erneut and after an out-of-range number.
WindowState Input(const QString& Zahlwert)
{
    return {Zahlwert, {}, false, true, true};
}

// The state after a successful evaluation. The field is read-only and the button disabled, and the
// tests expect both to change together with the verdict.
WindowState Evaluated(const QString& Zahlwert, const QString& Verdict)
{
    return {Zahlwert, Verdict, true, false, true};
}

// What a user can do in these tests besides typing, for the tables below.
enum Action {
    // Table rows carry these values as int, and evaluatedStateIgnoresInput() casts them back
    // before calling Do().
    TypeSeven,
    Backspace,
    Delete,
    Enter,
    Space,
    AltA,
    LetterA,
    PasteKeys,
    PasteMenu,
    ClickAuswerten,
};

} // namespace

// Each test row counts on a window in its starting state, with the focus in the number field and
// its "0" selected, so that the first digit typed replaces the 0.
class HandlersTest : public WindowTest {
    Q_OBJECT

    QLineEdit* Zahlwert() const { return Widget<QLineEdit>("EdtZahlwert"); }
    QLineEdit* Auswertung() const { return Widget<QLineEdit>("EdtAuswertung"); }
    QPushButton* Auswerten() const { return Widget<QPushButton>("BitBtnAuswerten"); }

    WindowState State() const
    {
        // The order must match the members of WindowState. The last three are all bool, so
        // swapping two of them would still compile.
        return {Zahlwert()->text(), Auswertung()->text(), Zahlwert()->isReadOnly(),
            Auswerten()->isEnabled(), Window->isVisible()};
    }

    // The target is determined once per call, so all characters go to the same widget. A "\b" in
    // the string is sent as the Backspace key, and an empty string sends nothing, which rows that
    // keep the initial "0" rely on.
    void Type(const QString& Digits) { QTest::keyClicks(KeyTarget(), Digits); }

    // Performs one table action. What a key means depends on where the focus is, so the caller
    // settles and checks that first.
    void Do(Action What)
    {
        switch (What) {
        case TypeSeven:
            Press(Qt::Key_7);
            break;
        case Backspace:
            Press(Qt::Key_Backspace);
            break;
        case Delete:
            Press(Qt::Key_Delete);
            break;
        case Enter:
            Press(Qt::Key_Return);
            break;
        case Space:
            Press(Qt::Key_Space);
            break;
        case AltA:
            Press(Qt::Key_A, Qt::AltModifier);
            break;
        case LetterA:
            Press(Qt::Key_A);
            break;
        // The pasted "99" differs from the "42" evaluated beforehand, so a paste that got through
        // would show up in State().
        case PasteKeys:
            PasteByShiftInsert(QStringLiteral("99"));
            break;
        case PasteMenu:
            // A read-only field's menu has no paste entry; where there is one, it must not paste.
            PasteByContextMenu(*Zahlwert(), QStringLiteral("99"));
            break;
        case ClickAuswerten:
            ClickOn(*Auswerten());
            break;
        }
    }

    // Evaluates what was typed with Enter in the field, or with a mouse click, after which the
    // focus rests on the window.
    void EvaluateTyped(const QString& Digits, bool ByMouse)
    {
        Type(Digits);
        if (ByMouse)
            ClickOn(*Auswerten());
        else
            Press(Qt::Key_Return);
    }

private slots:
    void typedNumbersAreEvaluatedAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("verdict");
        QTest::newRow("7 replaces the selected 0") << "7"
                                                   << "7" << Odd;
        QTest::newRow("leading zeros stay in the field") << "007"
                                                         << "007" << Odd;
        QTest::newRow("100 is the upper bound") << "100"
                                                << "100" << Even;
        // "12" is typed, Backspace leaves "1", and 3 makes it "13", which is odd.
        QTest::newRow("backspace takes back a digit") << "12\b3"
                                                      << "13" << Odd;
    }
    void typedNumbersAreEvaluatedAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, verdict);
        Type(typed);
        // Checked before Enter, so that a fault in accepting the digits is told apart from one in
        // evaluating them.
        QCOMPARE(Zahlwert()->text(), shown);
        QCOMPARE(Seen(WatchBoxes([&] { Press(Qt::Key_Return); })), QString());
        QCOMPARE(State(), Evaluated(shown, verdict));
    }

    // 150 fits into the three characters of the field and is an integer, so it passes typing and
    // conversion and fails only at the range from 0 to 100.
    void outOfRangeShowsTheErrorDialogThenEmptiesTheField()
    {
        Type("150");
        const auto Boxes = WatchBoxes([&] { Press(Qt::Key_Return); });
        // A failed QCOMPARE leaves the test function, so Boxes[0] is read only when there is a
        // box.
        QCOMPARE(Boxes.size(), size_t(1));
        QCOMPARE(Boxes[0].Title, QString("Fehler"));
        QCOMPARE(Boxes[0].Text, RangeText);
        QCOMPARE(Boxes[0].Icon, int(QStyle::SP_MessageBoxCritical));
        QCOMPARE(State(), Input(""));
        // The emptied field takes the next number at once.
        Type("5");
        Press(Qt::Key_Return);
        QCOMPARE(State(), Evaluated("5", Odd));
    }

    // The empty text fails at the conversion, not at the range check, so the box bears the
    // application title instead of "Fehler" and quotes nothing between its apostrophes.
    void evaluatingRightAfterErneutReportsTheEmptyText()
    {
        // Both keys are pressed under the same watch, so the single box expected below is the
        // total for Alt+E and Enter together.
        const auto Boxes = WatchBoxes([&] {
            Press(Qt::Key_E, Qt::AltModifier);
            Press(Qt::Key_Return);
        });
        QCOMPARE(Boxes.size(), size_t(1));
        QCOMPARE(Boxes[0].Title, ReportTitle);
        QCOMPARE(Boxes[0].Text, ConversionReport(""));
        QCOMPARE(Boxes[0].Icon, int(QStyle::SP_MessageBoxCritical));
        QCOMPARE(State(), Input(""));
        Type("8");
        Press(Qt::Key_Return);
        QCOMPARE(State(), Evaluated("8", Even));
    }

    // Each of these keys leaves the field exactly as it was: text, selection and clipboard.
    void refusedKeysChangeNothing_data()
    {
        QTest::addColumn<QString>("typed"); // before the key; empty: the selected "0" at start
        QTest::addColumn<bool>("selectTyped");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        // The character the key event carries. For Ctrl with a letter it is the control character,
        // the letter's code less 0x40: V is 0x56, which gives \x16.
        QTest::addColumn<QString>("text");
        // The columns are declared as int, and Qt Test requires the streamed type to match the
        // column's, hence these conversions and the int() casts in the rows.
        const int None = Qt::NoModifier;
        const int Ctrl = Qt::ControlModifier;
        QTest::newRow("letter e, no access key in the field")
            << "" << false << int(Qt::Key_E) << None << "e";
        QTest::newRow("capital S")
            << "" << false << int(Qt::Key_S) << int(Qt::ShiftModifier) << "S";
        QTest::newRow("minus sign") << "" << false << int(Qt::Key_Minus) << None << "-";
        QTest::newRow("plus sign") << "" << false << int(Qt::Key_Plus) << None << "+";
        QTest::newRow("blank") << "" << false << int(Qt::Key_Space) << None << " ";
        QTest::newRow("dollar sign") << "" << false << int(Qt::Key_Dollar) << None << "$";
        QTest::newRow("umlaut") << "" << false << int(Qt::Key_Adiaeresis) << None << "\u00e4";
        // There is no key code for this letter, so only the text of the event says what was typed.
        QTest::newRow("Greek letter") << "" << false << int(Qt::Key_unknown) << None << "\u03bb";
        QTest::newRow("Escape") << "12" << false << int(Qt::Key_Escape) << None << "\x1b";
        // The field already holds its three characters, so even a digit has to be refused here.
        QTest::newRow("fourth digit") << "123" << false << int(Qt::Key_4) << None << "4";
        QTest::newRow("Ctrl+V") << "12" << false << int(Qt::Key_V) << Ctrl << "\x16";
        QTest::newRow("Ctrl+A") << "12" << false << int(Qt::Key_A) << Ctrl << "\x01";
        // With "12" selected, a copy that worked would replace the "99" on the clipboard, and a
        // cut in the next row would empty the field as well.
        QTest::newRow("Ctrl+C over a selection")
            << "12" << true << int(Qt::Key_C) << Ctrl << "\x03";
        QTest::newRow("Ctrl+X over a selection")
            << "12" << true << int(Qt::Key_X) << Ctrl << "\x18";
        QTest::newRow("Ctrl+Z after typing") << "12" << false << int(Qt::Key_Z) << Ctrl << "\x1a";
        QTest::newRow("Ctrl+Backspace")
            << "12" << false << int(Qt::Key_Backspace) << Ctrl << "\x7f";
    }
    void refusedKeysChangeNothing()
    {
        QFETCH(QString, typed);
        QFETCH(bool, selectTyped);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        Type(typed);
        // The cursor stands behind the typed text, so Shift+Home selects all of it and leaves the
        // cursor at position 0.
        if (selectTyped)
            Press(Qt::Key_Home, Qt::ShiftModifier);
        // Set before the key is pressed and different from every typed text, so that both a paste
        // into the field and a copy out of it would be noticed.
        QGuiApplication::clipboard()->setText("99");
        // Text, selection and cursor are recorded rather than written into the table, because they
        // differ between the untouched "0", typed text and selected text.
        const QString Text = Zahlwert()->text();
        const QString Selected = Zahlwert()->selectedText();
        const int Cursor = Zahlwert()->cursorPosition();

        const auto Boxes =
            WatchBoxes([&] { TypeCharacter(key, text, Qt::KeyboardModifiers(modifiers)); });
        QCOMPARE(Seen(Boxes), QString());
        QCOMPARE(Zahlwert()->text(), Text);
        QCOMPARE(Zahlwert()->selectedText(), Selected);
        QCOMPARE(Zahlwert()->cursorPosition(), Cursor);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("99"));
        // Beyond the text this shows that the key triggered no evaluation and closed nothing.
        QCOMPARE(State(), Input(Text));
    }

    // Pasted text is not filtered: only the three-character limit holds, and the conversion gets
    // it as it is, to be shown literally in the report when it is no integer.
    void pastedTextReachesTheConversion_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<bool>("byMenu");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<QString>("boxTitle");
        QTest::addColumn<QString>("boxText");
        // What the field holds after Enter: the pasted text when it was evaluated or could not be
        // converted, nothing when the number was out of range.
        QTest::addColumn<QString>("fieldAfter");
        // Adds each case twice, once for each way of pasting, with the same expectations.
        auto Row = [](const char* Name, const QString& Pasted, const QString& Shown,
                       const QString& Verdict, const QString& Title, const QString& Text,
                       const QString& After) {
            // Name is an argument of addRow() and not part of its format, so names containing %s
            // or %n are printed as they are.
            for (const bool ByMenu : {false, true})
                QTest::addRow("%s, %s", Name, ByMenu ? "context menu" : "Shift+Insert")
                    << Pasted << ByMenu << Shown << Verdict << Title << Text << After;
        };
        // Text that is no integer: no verdict, a report quoting the text unchanged, and the text
        // left in the field for correction. It must fit into three characters, since the shown
        // text is expected to equal the pasted one.
        auto Rejected = [&](const char* Name, const QString& Pasted) {
            Row(Name, Pasted, Pasted, "", ReportTitle, ConversionReport(Pasted), Pasted);
        };
        // 6 * 16 + 4 = 100, which is still within the range and even. The field keeps the notation
        // it was given.
        Row("$64 is hexadecimal 100", "$64", "$64", Even, "", "", "$64");
        Row("longer text is cut to three characters", "0712345", "071", Odd, "", "", "071");
        Row("leading blank is skipped", " 42", " 42", Even, "", "", " 42");
        // The minus sign is refused when typed, so pasting is how a negative number gets to the
        // range check. Being an integer, it leads to the range error and an emptied field, not to
        // the conversion report.
        Row("negative number is out of range", "-5", "-5", "", "Fehler", RangeText, "");
        // Blanks are treated unequally: a leading one is skipped, as in the row for " 42", but a
        // trailing one makes the text invalid.
        Rejected("trailing blank", "42 ");
        Rejected("printf directive %s", "%s");
        Rejected("printf directive %n", "%n");
        Rejected("Qt placeholder %1", "%1");
        Rejected("markup", "<b>");
        Rejected("ampersand", "&a");
        Rejected("right-to-left mark", "\u200f42");
        Rejected("Greek letters", "\u03bb\u03bc");
        Rejected("Japanese", "\u65e5\u672c");
        // Put together from parts because a plain string literal would be converted only up to its
        // NUL. The result has three characters and must come through the field and the report
        // whole.
        Rejected("NUL character", QString("4") + QChar(0) + "2");
    }
    void pastedTextReachesTheConversion()
    {
        QFETCH(QString, pasted);
        QFETCH(bool, byMenu);
        QFETCH(QString, shown);
        QFETCH(QString, verdict);
        QFETCH(QString, boxTitle);
        QFETCH(QString, boxText);
        QFETCH(QString, fieldAfter);
        // In the editable field the menu must offer pasting, so its result is verified here,
        // whereas Do() ignores it for the read-only field.
        if (byMenu)
            QVERIFY(PasteByContextMenu(*Zahlwert(), pasted));
        else
            PasteByShiftInsert(pasted);
        QCOMPARE(Zahlwert()->text(), shown);

        const auto Boxes = WatchBoxes([&] { Press(Qt::Key_Return); });
        // An empty boxTitle in the row means that no box may appear. Otherwise the single expected
        // box is written as title, colon and text, such as "Fehler: " followed by RangeText.
        QCOMPARE(Seen(Boxes), boxTitle.isEmpty() ? QString() : boxTitle + ": " + boxText);
        QCOMPARE(State(), verdict.isEmpty() ? Input(fieldAfter) : Evaluated(fieldAfter, verdict));
    }

    void evaluatedStateIgnoresInput_data()
    {
        // Chooses how "42" is evaluated and thereby where the focus ends up: in the field after
        // Enter, on the window after a click.
        QTest::addColumn<bool>("byMouse");
        QTest::addColumn<int>("action");
        QTest::newRow("digit in the field") << false << int(TypeSeven);
        QTest::newRow("backspace in the field") << false << int(Backspace);
        QTest::newRow("Delete in the field") << false << int(Delete);
        QTest::newRow("Enter in the field") << false << int(Enter);
        QTest::newRow("Space in the field") << false << int(Space);
        QTest::newRow("Alt+A in the field") << false << int(AltA);
        QTest::newRow("Shift+Insert in the field") << false << int(PasteKeys);
        QTest::newRow("context menu paste") << false << int(PasteMenu);
        QTest::newRow("click on the greyed button") << false << int(ClickAuswerten);
        QTest::newRow("Alt+A, focus on the window") << true << int(AltA);
        QTest::newRow("A alone, focus on the window") << true << int(LetterA);
        QTest::newRow("Enter, focus on the window") << true << int(Enter);
    }
    void evaluatedStateIgnoresInput()
    {
        QFETCH(bool, byMouse);
        QFETCH(int, action);
        EvaluateTyped("42", byMouse);
        QCOMPARE(State(), Evaluated("42", Even));
        // The rows are only meaningful if the focus is where their names say, so this is checked
        // before the action. The casts give QCOMPARE two pointers of the same type.
        QCOMPARE(QApplication::focusWidget(),
            byMouse ? static_cast<QWidget*>(Window) : static_cast<QWidget*>(Zahlwert()));
        const auto Boxes = WatchBoxes([&] { Do(Action(action)); });
        QCOMPARE(Seen(Boxes), QString());
        QCOMPARE(State(), Evaluated("42", Even));
    }

    void erneutEmptiesBothFields_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("evaluate"); // 0: no, 1: by Enter, 2: by mouse
        QTest::addColumn<int>("key"); // how Erneut is reached
        QTest::addColumn<int>("modifiers");
        QTest::newRow("at start, the 0 does not come back")
            << "" << 0 << int(Qt::Key_E) << int(Qt::AltModifier);
        QTest::newRow("after typing") << "42" << 0 << int(Qt::Key_E) << int(Qt::AltModifier);
        QTest::newRow("after an evaluation") << "42" << 1 << int(Qt::Key_E) << int(Qt::AltModifier);
        // A letter without Alt works as an access key here because the click has taken the focus
        // off the field. In the field itself the same key is refused.
        QTest::newRow("E alone, focus resting on the window")
            << "42" << 2 << int(Qt::Key_E) << int(Qt::NoModifier);
    }
    void erneutEmptiesBothFields()
    {
        QFETCH(QString, typed);
        QFETCH(int, evaluate);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        // Any value but 0 evaluates, and 2 selects the mouse. With 0 the text is only typed, or
        // the initial "0" stays if it is empty.
        if (evaluate)
            EvaluateTyped(typed, evaluate == 2);
        else
            Type(typed);
        Press(key, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(State(), Input(""));
        // The field takes digits again and Enter evaluates again.
        ClickOn(*Zahlwert());
        Type("8");
        Press(Qt::Key_Return);
        QCOMPARE(State(), Evaluated("8", Even));
    }

    void informationLeavesTheStateAsItWas_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("evaluate");
        QTest::newRow("at start") << "" << false;
        QTest::newRow("with a number typed") << "42" << false;
        QTest::newRow("after an evaluation") << "42" << true;
    }
    void informationLeavesTheStateAsItWas()
    {
        QFETCH(QString, typed);
        QFETCH(bool, evaluate);
        Type(typed);
        if (evaluate)
            Press(Qt::Key_Return);
        // Taken after typing and any evaluation, so the same comparison serves both the input
        // state and the evaluated one.
        const WindowState Before = State();
        const auto Boxes = WatchBoxes([&] { Press(Qt::Key_I, Qt::AltModifier); });
        QCOMPARE(Boxes.size(), size_t(1));
        QCOMPARE(Boxes[0].Title, QString("Informationen"));
        QCOMPARE(Boxes[0].Icon, int(QStyle::SP_MessageBoxInformation));
        QCOMPARE(State(), Before);

        // The box breaks lines where the message has its carriage returns.
        const QStringList Lines = Boxes[0].Text.split(u'\n');
        // The empty strings stand for blank lines, which split() keeps by default, so the spacing
        // of the message is compared along with its words.
        const QStringList Expected = {
            "Zarvel (V1.0)",
            "Kleines Demonstrationsprogramm zu grundlegendem Zarvel.",
            "",
            "Entwickelt vom Zarvel-Team als Beispiel f\u00fcr gepr\u00fcfte Eingaben.",
            "",
            "Eingabe: eine ganze Zahl von 0 bis 100.",
            "Ausgabe: ob die Zahl gerade oder ungerade ist.",
            "Andere Eingaben werden abgewiesen oder gemeldet.",
            "",
            "Kontakt: zarvel@example.org",
        };
        QCOMPARE(Lines, Expected);
    }

    // Mouse, Enter, Space, Alt with the letter in either case, and the letter alone while a
    // button has the focus: each click of a button has the same effect.
    void everyPathToAButtonDoesTheSame_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("path");
        QTest::addColumn<char>("letter"); // the underlined letter of its caption
        // Four buttons with six paths each give 24 rows.
        const std::pair<const char*, char> Buttons[] = {{"BitBtnAuswerten", 'A'},
            {"BitBtnErneut", 'E'}, {"BitBtnInformation", 'I'}, {"BitBtnSchliessen", 'S'}};
        for (const auto& [Button, Letter] : Buttons)
            for (const char* Path :
                {"mouse", "Enter", "Space", "Alt+letter", "Alt+capital", "letter alone"})
                QTest::addRow("%s by %s", Button, Path)
                    << QString(Button) << QString(Path) << Letter;
    }
    void everyPathToAButtonDoesTheSame()
    {
        QFETCH(QString, button);
        QFETCH(QString, path);
        QFETCH(char, letter);
        // The tab order, starting with the field that has the focus at first. A name's index is
        // therefore the number of Tab presses needed to reach it, for example 3 for
        // BitBtnInformation.
        const QStringList Cycle = {"EdtZahlwert", "BitBtnAuswerten", "BitBtnErneut",
            "BitBtnInformation", "BitBtnSchliessen"};
        QPushButton* Target = Widget<QPushButton>(qPrintable(button));
        // Qt's letter key codes are consecutive, so 'E' - 'A' = 4 leads from Key_A to Key_E.
        const int Letter = Qt::Key_A + (letter - 'A');
        // Compares the focused widget's name after tabbing, so that a changed tab order is
        // reported as such and not just as a button without effect.
        auto TabTo = [&](const QString& Name) {
            for (int I = 0; I < Cycle.indexOf(Name); ++I)
                Press(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), Name);
        };
        // Has to exist before the action, since the path under test may close the window.
        CloseCounter Closes(*Window);

        const auto Boxes = WatchBoxes([&] {
            if (path == "mouse") {
                ClickOn(*Target);
            } else if (path == "Enter" || path == "Space") {
                TabTo(button);
                Press(path == "Enter" ? Qt::Key_Return : Qt::Key_Space);
            } else if (path == "Alt+letter") {
                Press(Letter, Qt::AltModifier);
            } else if (path == "Alt+capital") {
                // Sends the capital as the event's text together with Shift, as when Caps or Shift
                // is combined with Alt.
                TypeCharacter(Letter, QString(QChar(letter)), Qt::AltModifier | Qt::ShiftModifier);
            } else {
                // The focus has to be on a button, because the field refuses letters, and on a
                // different one than the target, so that the effect comes from the letter and not
                // from the focused button.
                TabTo(button == "BitBtnAuswerten" ? "BitBtnErneut" : "BitBtnAuswerten");
                Press(Letter);
            }
        });

        QStringList Titles;
        for (const BoxView& Box : Boxes)
            Titles << Box.Title;
        if (button == "BitBtnAuswerten") {
            // Nothing was typed, so the initial 0 is evaluated, and it counts as even.
            QCOMPARE(State(), Evaluated("0", Even));
            QCOMPARE(Titles, QStringList());
        } else if (button == "BitBtnErneut") {
            QCOMPARE(State(), Input(""));
            QCOMPARE(Titles, QStringList());
        } else if (button == "BitBtnInformation") {
            QCOMPARE(State(), Input("0"));
            QCOMPARE(Titles, QStringList("Informationen"));
        } else {
            // Exactly one close is expected. The state then differs from the initial one only in
            // Visible.
            QCOMPARE(Closes.Count, 1);
            // The extra parentheses keep the commas inside the braces from being read as
            // separators of macro arguments.
            QCOMPARE(State(), (WindowState {"0", "", false, true, false}));
            QCOMPARE(Titles, QStringList());
        }
    }
};

// The generated moc code is included after the class because Q_OBJECT is used in a .cpp file, and
// that code needs the complete class definition.
ZARVEL_TEST_MAIN(HandlersTest)
#include "handlers_test.moc"
