// A seeded stream of random user events played against the real window, each followed by a
// comparison with a small model of the window's two states and its boxes. A mismatch is
// reported with the seed and the shortest event list found that still shows it.

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <array>
#include <optional>
#include <random>

#include "UserInput.h"
#include "WindowFixture.h"
#include "platform/SysUtils.h"
#include "uZarvel.h"

namespace {

constexpr unsigned long long DefaultSeed = 20240611;
constexpr size_t DefaultEvents = 10000;
constexpr qint64 ShrinkBudgetMs = 120000;

const QString Even = QStringLiteral("Die Zahl ist gerade.");
const QString Odd = QStringLiteral("Die Zahl ist ungerade.");
const QString RangeText =
    QStringLiteral("Fehlerhafte Eingabe.\nBitte geben Sie einen Wert zwischen 0 und 100 ein.");

// The application title of this test's executable, random_events_test.
const QString ReportTitle = QStringLiteral("random_events_test");

// The twelve controls in the order the window declares them; the buttons by their index here.
const std::array<const char*, 12> ControlNames = {"PnlUeberschrift", "LblUeberschrift",
    "BitBtnAuswerten", "EdtZahlwert", "LblZahlwert", "BitBtnErneut", "BitBtnInformation",
    "BitBtnSchliessen", "GrpBoxEingabe", "GrpBoxAusgabe", "EdtAuswertung", "LblAuswertung"};
constexpr int Auswerten = 2, Zahlwert = 3, Erneut = 5, Information = 6, Schliessen = 7,
              Auswertung = 10;

enum class Box { None, Range, Report, Info };

enum class Kind { Key, Click, ClickOk, PasteKeys, PasteMenu };

struct UserEvent {
    Kind What = Kind::Key;
    int Key = 0;
    Qt::KeyboardModifiers Modifiers;
    QString Text; // the text a key types (empty: QTest's own), or the text pasted
    int Control = -1;
    // The key's place, as a US layout labels it, for a letter of another script.
    char Place = 0;
};

QString Quoted(const QString& Text)
{
    QString Result = "\"";
    for (const QChar C : Text)
        Result += C == u'\n'          ? QStringLiteral("\\n")
            : C == u'\t'              ? QStringLiteral("\\t")
            : C == u'"' || C == u'\\' ? QString(u'\\') + C
            : C.unicode() >= 32 && C.unicode() < 127
            ? QString(C)
            : QStringLiteral("\\u%1").arg(uint(C.unicode()), 4, 16, QChar('0'));
    return Result + "\"";
}

QString Describe(const UserEvent& E)
{
    switch (E.What) {
    case Kind::Key: {
        const QString Name = E.Key == Qt::Key_unknown
            ? QStringLiteral("without key code")
            : QKeySequence(QKeyCombination(E.Modifiers, Qt::Key(E.Key)))
                  .toString(QKeySequence::PortableText);
        return "key " + Name + (E.Text.isEmpty() ? QString() : " typing " + Quoted(E.Text)) +
            (E.Place ? QStringLiteral(" at the place of %1").arg(E.Place) : QString());
    }
    case Kind::Click:
        return QStringLiteral("click on %1").arg(ControlNames[E.Control]);
    case Kind::ClickOk:
        return "click on the box's OK";
    case Kind::PasteKeys:
        return "paste " + Quoted(E.Text) + " by Shift+Insert";
    case Kind::PasteMenu:
        return "paste " + Quoted(E.Text) + " by the number field's context menu";
    }
    return {};
}

// Where the keyboard focus was before an event, and the number field's cursor and selection:
// the part of the window's state the model reads instead of predicting.
struct Before {
    enum { NumberField, VerdictField, Button, Window, BoxButton, BoxOther, Nothing } Focus;
    int FocusedButton = -1; // its control index
    int Cursor = 0;
    int SelectionStart = -1;
    int SelectionLength = 0;
};

// The window as its state table describes it.
struct Model {
    bool Closed = false;
    QString Zahlwert = "0";
    QString Auswertung;
    bool Evaluated = false;
    Box Open = Box::None;
    QString BoxText;
    bool EmptyAfterBox = false; // the range dialog empties the field once it is dismissed
    // Where the focus is after an evaluation: no handler moves it, but a button that is
    // disabled while it has the focus hands it to the window.
    enum class FocusAfter { Anywhere, OnWindow, Unmoved } Focus = FocusAfter::Anywhere;

    void Apply(const UserEvent& E, const Before& B)
    {
        Focus = FocusAfter::Anywhere;
        // A mouse click gives the button the focus before it acts.
        AuswertenHasFocus = (B.Focus == Before::Button && B.FocusedButton == Auswerten) ||
            (E.What == Kind::Click && E.Control == Auswerten);
        if (Open != Box::None) {
            ApplyInBox(E, B);
            return;
        }
        switch (E.What) {
        case Kind::Click:
            if (E.Control == Auswerten || E.Control == Erneut || E.Control == Information ||
                E.Control == Schliessen)
                ClickButton(E.Control);
            return;
        case Kind::ClickOk:
            return;
        case Kind::PasteMenu:
            // The field's own menu: wherever the focus is, the text goes into the field.
            Paste(E.Text, B);
            return;
        case Kind::PasteKeys:
            if (B.Focus == Before::NumberField)
                Paste(E.Text, B);
            return;
        case Kind::Key:
            ApplyKey(E, B);
            return;
        }
    }

private:
    bool AuswertenHasFocus = false;

    void ApplyInBox(const UserEvent& E, const Before& B)
    {
        const bool PlainKey = E.What == Kind::Key && E.Modifiers == Qt::NoModifier;
        const bool Dismiss = E.What == Kind::ClickOk ||
            (PlainKey &&
                (E.Key == Qt::Key_Return || E.Key == Qt::Key_Escape ||
                    (E.Key == Qt::Key_Space && B.Focus == Before::BoxButton)));
        if (!Dismiss)
            return;
        Open = Box::None;
        BoxText.clear();
        if (EmptyAfterBox)
            Zahlwert.clear();
        EmptyAfterBox = false;
    }

    void ApplyKey(const UserEvent& E, const Before& B)
    {
        const int K = E.Key;
        const bool Letter = K >= Qt::Key_A && K <= Qt::Key_Z;
        // Meta makes no access key, and no chord types anything.
        if (E.Modifiers & Qt::MetaModifier)
            return;
        if (E.Modifiers & Qt::AltModifier) {
            if (Letter)
                AccessKey(K);
            else if (E.Place)
                AccessKey(Qt::Key_A + (E.Place - 'A'));
            return;
        }
        // Ctrl with a letter is a control character: dropped in the number field, and the
        // other field is read-only.
        if (E.Modifiers & Qt::ControlModifier)
            return;
        const bool InField = B.Focus == Before::NumberField || B.Focus == Before::VerdictField;
        if (K == Qt::Key_Return) {
            if (B.Focus == Before::Button)
                ClickButton(B.FocusedButton);
            else if (InField && !Evaluated)
                Evaluate();
            return;
        }
        if (B.Focus == Before::Button && K == Qt::Key_Space) {
            ClickButton(B.FocusedButton);
            return;
        }
        if (B.Focus == Before::Button || B.Focus == Before::Window) {
            if (Letter)
                AccessKey(K);
            return;
        }
        if (B.Focus != Before::NumberField || Evaluated)
            return;
        if (K >= Qt::Key_0 && K <= Qt::Key_9 && E.Modifiers == Qt::NoModifier)
            Paste(QString(QChar(K)), B);
        else if (K == Qt::Key_Backspace)
            Erase(B, -1);
        else if (K == Qt::Key_Delete)
            Erase(B, E.Modifiers & Qt::ShiftModifier ? 0 : +1); // Shift+Delete cuts the selection
        // Everything else is refused by the field or only moves the cursor.
    }

    void RemoveSelection(const Before& B, int& Cursor)
    {
        if (B.SelectionLength > 0) {
            Zahlwert.remove(B.SelectionStart, B.SelectionLength);
            Cursor = B.SelectionStart;
        }
    }

    // Typed digits and pasted text: the selection is replaced, and no more than three
    // characters are kept.
    void Paste(const QString& Text, const Before& B)
    {
        if (Evaluated)
            return;
        int Cursor = B.Cursor;
        RemoveSelection(B, Cursor);
        Zahlwert.insert(Cursor, Text.left(std::max<qsizetype>(0, 3 - Zahlwert.size())));
    }

    void Erase(const Before& B, int Direction)
    {
        int Cursor = B.Cursor;
        if (B.SelectionLength > 0)
            RemoveSelection(B, Cursor);
        else if (Direction < 0 && Cursor > 0)
            Zahlwert.remove(Cursor - 1, 1);
        else if (Direction > 0 && Cursor < Zahlwert.size())
            Zahlwert.remove(Cursor, 1);
    }

    void AccessKey(int Key)
    {
        switch (Key) {
        case Qt::Key_A:
            ClickButton(Auswerten);
            break;
        case Qt::Key_E:
            ClickButton(Erneut);
            break;
        case Qt::Key_I:
            ClickButton(Information);
            break;
        case Qt::Key_S:
            ClickButton(Schliessen);
            break;
        default:
            break;
        }
    }

    void ClickButton(int Button)
    {
        switch (Button) {
        case Auswerten:
            // Greyed in the evaluated state: nothing reaches it.
            if (!Evaluated)
                Evaluate();
            break;
        case Erneut:
            Zahlwert.clear();
            Auswertung.clear();
            Evaluated = false;
            break;
        case Information:
            Open = Box::Info;
            break;
        case Schliessen:
            Closed = true;
            break;
        default:
            break;
        }
    }

    // The verdict is the model's own: only the conversion is taken from the platform.
    void Evaluate()
    {
        int32_t N = 0;
        try {
            N = StrToInt(Zahlwert.toStdString());
        } catch (const EConvertError&) {
            Open = Box::Report;
            BoxText = QStringLiteral("'%1' ist kein g\u00fcltiger Integerwert.").arg(Zahlwert);
            return;
        }
        if (N < 0 || N > 100) {
            Open = Box::Range;
            BoxText = RangeText;
            EmptyAfterBox = true;
            return;
        }
        Auswertung = N % 2 == 0 ? Even : Odd;
        Evaluated = true;
        Focus = AuswertenHasFocus ? FocusAfter::OnWindow : FocusAfter::Unmoved;
    }
};

QString BoxName(Box B)
{
    switch (B) {
    case Box::None:
        return "no box";
    case Box::Range:
        return "the range dialog";
    case Box::Report:
        return "the error report";
    case Box::Info:
        return "the information box";
    }
    return {};
}

QString Describe(const Model& M)
{
    if (M.Closed)
        return "window closed once";
    return QStringLiteral("%1: Zahlwert %2%3, Auswertung %4, Auswerten %5, %6%7")
        .arg(M.Evaluated ? "evaluated" : "input", Quoted(M.Zahlwert),
            M.Evaluated ? " read-only" : " editable", Quoted(M.Auswertung),
            M.Evaluated ? "disabled" : "enabled", BoxName(M.Open),
            M.Open == Box::None || M.Open == Box::Info ? QString() : " " + Quoted(M.BoxText));
}

// A seeded source of user events; while a box is open it mostly answers the box.
class Generator {
public:
    explicit Generator(unsigned long long Seed)
        : Random(Seed)
    {
    }

    UserEvent Make(const Model& M)
    {
        if (M.Open != Box::None) {
            const int R = Below(100);
            if (R < 25)
                return KeyEvent(Qt::Key_Return);
            if (R < 45)
                return KeyEvent(Qt::Key_Escape);
            if (R < 55)
                return KeyEvent(Qt::Key_Space);
            if (R < 75)
                return {Kind::ClickOk, 0, {}, {}, -1};
        }
        return Any();
    }

private:
    std::mt19937_64 Random;

    int Below(int N) { return std::uniform_int_distribution<int>(0, N - 1)(Random); }
    template <class T, size_t N> T Pick(const T (&Values)[N]) { return Values[Below(int(N))]; }

    static UserEvent KeyEvent(int Key, Qt::KeyboardModifiers Modifiers = {}, QString Text = {})
    {
        return {Kind::Key, Key, Modifiers, std::move(Text), -1};
    }

    QString ShortText()
    {
        // The range's edges, which random digits would seldom give.
        static const char16_t* const Edges[] = {
            u"0", u"-0", u"99", u"100", u"101", u"-1", u"$64", u"$65", u"x63"};
        if (Below(6) == 0)
            return QString::fromUtf16(Pick(Edges));
        static const char16_t* const Others[] = {u" ", u"-", u"+", u"$", u"x", u"X", u"a", u"F",
            u"g", u"\t", u".", u"%", u"<", u"&", u"ü", u"\u03bb", u"\u65e5", u"\u200f"};
        QString Text;
        for (int I = 0, Length = 1 + Below(5); I < Length; ++I)
            Text += Below(100) < 60 ? QString(QChar('0' + Below(10)))
                                    : QString::fromUtf16(Pick(Others));
        return Text;
    }

    UserEvent Any()
    {
        int R = Below(100);
        auto Take = [&](int Weight) {
            R -= Weight;
            return R < 0;
        };
        if (Take(26))
            return KeyEvent(Qt::Key_0 + Below(10));
        if (Take(6)) {
            static const int Keys[] = {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Left,
                Qt::Key_Right, Qt::Key_Home, Qt::Key_End};
            return KeyEvent(Pick(Keys), Below(4) == 0 ? Qt::ShiftModifier : Qt::NoModifier);
        }
        if (Take(7)) {
            static const char Access[] = {'A', 'E', 'I', 'S'};
            const char Letter = Below(3) == 0 ? Pick(Access) : char('A' + Below(26));
            if (Below(3) == 0)
                return KeyEvent(Qt::Key_A + (Letter - 'A'), Qt::ShiftModifier, QString(Letter));
            return KeyEvent(Qt::Key_A + (Letter - 'A'), {}, QString(QChar(Letter).toLower()));
        }
        if (Take(3)) {
            static const std::pair<int, const char16_t*> Signs[] = {{Qt::Key_Minus, u"-"},
                {Qt::Key_Plus, u"+"}, {Qt::Key_Space, u" "}, {Qt::Key_Dollar, u"$"},
                {Qt::Key_Period, u"."}, {Qt::Key_Comma, u","}, {Qt::Key_Adiaeresis, u"ä"},
                {Qt::Key_unknown, u"\u03bb"}};
            const auto& [Key, Text] = Pick(Signs);
            return KeyEvent(Key, {}, QString::fromUtf16(Text));
        }
        if (Take(4)) {
            // Chords that carry text but type none; a letter of another script stands for the
            // Latin letter of its place.
            struct Chord {
                const char16_t* Text;
                int Key;
                char Place;
            };
            static const Chord Chords[] = {{u"-", Qt::Key_Minus, 0}, {u".", Qt::Key_Period, 0},
                {u" ", Qt::Key_Space, 0}, {u"\u00e4", Qt::Key_Adiaeresis, 0},
                {u"\u0444", 0x424, 'A'}, {u"\u0443", 0x423, 'E'}, {u"\u03bb", 0x3bb, 'L'},
                {u"\u03bb", Qt::Key_unknown, 0}, {u"e", Qt::Key_E, 0}};
            const Chord& Picked = Pick(Chords);
            const bool Meta = Picked.Key == Qt::Key_E || Below(3) == 0;
            UserEvent Event = KeyEvent(Picked.Key, Meta ? Qt::MetaModifier : Qt::AltModifier,
                QString::fromUtf16(Picked.Text));
            Event.Place = Picked.Place;
            return Event;
        }
        if (Take(4)) {
            static const int Keys[] = {Qt::Key_A, Qt::Key_C, Qt::Key_V, Qt::Key_X, Qt::Key_Z,
                Qt::Key_Y, Qt::Key_Backspace, Qt::Key_E};
            return KeyEvent(Pick(Keys), Qt::ControlModifier);
        }
        if (Take(6)) {
            static const char Access[] = {'A', 'E', 'I', 'S'};
            const char Letter = Below(4) == 0 ? char('A' + Below(26)) : Pick(Access);
            return KeyEvent(Qt::Key_A + (Letter - 'A'),
                Below(3) == 0 ? Qt::AltModifier | Qt::ShiftModifier : Qt::AltModifier);
        }
        if (Take(9))
            return KeyEvent(Qt::Key_Return);
        if (Take(3))
            return KeyEvent(Qt::Key_Space);
        if (Take(5))
            return KeyEvent(Qt::Key_Tab);
        if (Take(3))
            return KeyEvent(Qt::Key_Backtab, Qt::ShiftModifier);
        if (Take(2))
            return KeyEvent(Qt::Key_Escape);
        if (Take(12))
            return {Kind::Click, 0, {}, {}, Below(int(ControlNames.size()))};
        if (Take(7))
            return {Kind::PasteKeys, 0, {}, ShortText(), -1};
        return {Kind::PasteMenu, 0, {}, ShortText(), -1};
    }
};

struct Failure {
    size_t Index; // of the event after which the window and the model disagreed
    QString What;
};

struct Tally {
    int Verdicts = 0, RangeDialogs = 0, Reports = 0, InfoBoxes = 0, Closes = 0;
};

// Plays events against a fresh window and compares after each. Events are taken from the list
// and, once it is used up, made by the generator (if any) until there are Total of them.
class Player {
public:
    Player(std::vector<UserEvent>& Events, Generator* Gen, size_t Total)
        : Events(Events)
        , Gen(Gen)
        , Total(Total)
    {
    }

    std::optional<Failure> Run()
    {
        Reopen();
        Loop(0);
        Window = nullptr;
        Form.reset();
        return Fail;
    }

    Tally Counts;

private:
    std::vector<UserEvent>& Events;
    Generator* Gen;
    size_t Total;
    size_t Next = 0;
    bool Ended = false;
    std::optional<Failure> Fail;

    std::unique_ptr<TForm1> Form;
    QWidget* Window = nullptr;
    std::unique_ptr<CloseCounter> Closes;
    std::array<QWidget*, 12> Controls {};
    std::vector<QPointer<QDialog>> KnownBoxes;
    Model M;

    void Reopen()
    {
        Closes.reset();
        Window = nullptr;
        Form.reset();
        Form = OpenWindow();
        Window = WindowOf(*Form);
        Closes = std::make_unique<CloseCounter>(*Window);
        for (size_t I = 0; I < ControlNames.size(); ++I)
            Controls[I] = Window->findChild<QWidget*>(ControlNames[I]);
        M = Model();
    }

    QLineEdit& Field(int Index) const { return *static_cast<QLineEdit*>(Controls[Index]); }

    bool Take(UserEvent& E)
    {
        if (Next >= Events.size()) {
            if (!Gen || Events.size() >= Total)
                return false;
            Events.push_back(Gen->Make(M));
        }
        E = Events[Next++];
        return true;
    }

    void Mismatch(size_t Index, const QString& What)
    {
        if (!Fail)
            Fail = Failure {Index, What};
    }

    Before Observe() const
    {
        Before B;
        const QLineEdit& Number = Field(Zahlwert);
        B.Cursor = Number.cursorPosition();
        B.SelectionStart = Number.selectionStart();
        B.SelectionLength = Number.selectionLength();
        QWidget* Focus = QApplication::focusWidget();
        if (!Focus)
            B.Focus = Before::Nothing;
        else if (Focus->window() != Window)
            B.Focus = qobject_cast<QPushButton*>(Focus) ? Before::BoxButton : Before::BoxOther;
        else if (Focus == Controls[Zahlwert])
            B.Focus = Before::NumberField;
        else if (Focus == Controls[Auswertung])
            B.Focus = Before::VerdictField;
        else if (Focus == Window)
            B.Focus = Before::Window;
        else {
            B.Focus = Before::Button;
            B.FocusedButton =
                int(std::find(Controls.begin(), Controls.end(), Focus) - Controls.begin());
        }
        return B;
    }

    // What differs between the model and the window; empty when they agree.
    QString Compare(const QWidget* FocusBefore) const
    {
        QStringList Differences;
        if (M.Closed) {
            if (Window->isVisible())
                Differences << "the window is still open";
            if (Closes->Count != 1)
                Differences << QStringLiteral("the window was closed %1 times").arg(Closes->Count);
            return Differences.join("; ");
        }
        if (!Window->isVisible())
            return QStringLiteral("the window was closed");
        const QLineEdit& Number = Field(Zahlwert);
        const QLineEdit& Verdict = Field(Auswertung);
        if (Number.text() != M.Zahlwert)
            Differences << "EdtZahlwert holds " + Quoted(Number.text());
        if (Verdict.text() != M.Auswertung)
            Differences << "EdtAuswertung holds " + Quoted(Verdict.text());
        if (Number.isReadOnly() != M.Evaluated)
            Differences << QStringLiteral("EdtZahlwert is %1")
                               .arg(Number.isReadOnly() ? "read-only" : "editable");
        if (Controls[Auswerten]->isEnabled() == M.Evaluated)
            Differences << QStringLiteral("BitBtnAuswerten is %1")
                               .arg(M.Evaluated ? "enabled" : "disabled");
        for (const int Button : {Erneut, Information, Schliessen})
            if (!Controls[Button]->isEnabled())
                Differences << QStringLiteral("%1 is disabled").arg(ControlNames[Button]);
        if (M.Focus == Model::FocusAfter::OnWindow && Window->focusWidget() != Window)
            Differences << "the focus did not move to the window";
        if (M.Focus == Model::FocusAfter::Unmoved && Window->focusWidget() != FocusBefore)
            Differences << "the focus moved";
        if (QWidget* Focus = Window->focusWidget(); Focus && Focus != Window &&
            (!Focus->isEnabled() ||
                std::find(Controls.begin(), Controls.end(), Focus) == Controls.end() ||
                !(Focus->focusPolicy() & Qt::TabFocus)))
            Differences << QStringLiteral("the focus is on %1%2")
                               .arg(Focus->objectName(), Focus->isEnabled() ? "" : " (disabled)");

        const QDialog* Box = OpenBox();
        const QString Title = Box ? Box->windowTitle() : QString();
        const auto* Message = Box ? Box->findChild<QLabel*>("Message") : nullptr;
        const QString Text = Message ? Message->text() : QString();
        bool BoxAgrees = false;
        switch (M.Open) {
        case Box::None:
            BoxAgrees = !Box;
            break;
        case Box::Range:
            BoxAgrees = Title == "Fehler" && Text == M.BoxText;
            break;
        case Box::Report:
            BoxAgrees = Title == ReportTitle && Text == M.BoxText;
            break;
        case Box::Info:
            BoxAgrees = Title == "Informationen" && Text.startsWith("Zarvel (V1.0)\n");
            break;
        }
        if (!BoxAgrees)
            Differences << (Box ? QStringLiteral("a box \"%1\" shows %2").arg(Title, Quoted(Text))
                                : QStringLiteral("no box is open"));
        if (Box && !NotModal(*Box).isEmpty())
            Differences << NotModal(*Box);
        return Differences.join("; ");
    }

    void Check(size_t Index, const QWidget* FocusBefore = nullptr)
    {
        if (const QString Differences = Compare(FocusBefore); !Differences.isEmpty())
            Mismatch(Index, "expected " + Describe(M) + "\n  but " + Differences);
    }

    void Send(const UserEvent& E, size_t Index)
    {
        switch (E.What) {
        case Kind::Key:
            if (!KeyTarget()) {
                Mismatch(Index, "no window has the keyboard focus");
                return;
            }
            if (E.Place)
                TypeCharacterWithKeyCode(PlaceKeyCode(E.Place), E.Key, E.Text, E.Modifiers);
            else if (E.Text.isEmpty())
                Press(E.Key, E.Modifiers);
            else
                TypeCharacter(E.Key, E.Text, E.Modifiers);
            return;
        case Kind::Click:
            ClickOn(*Controls[E.Control]); // a modal box blocks it
            return;
        case Kind::ClickOk:
            if (QDialog* Box = OpenBox())
                ClickOn(*Box->findChild<QPushButton*>());
            return;
        case Kind::PasteKeys:
            PasteByShiftInsert(E.Text);
            return;
        case Kind::PasteMenu:
            // A window behind a modal box opens no context menu.
            if (!OpenBox())
                PasteByContextMenu(Field(Zahlwert), E.Text);
            return;
        }
    }

    void Count(const Model& From, const Model& To)
    {
        if (To.Evaluated && !From.Evaluated)
            ++Counts.Verdicts;
        if (To.Closed)
            ++Counts.Closes;
        if (From.Open == Box::None) {
            Counts.RangeDialogs += To.Open == Box::Range;
            Counts.Reports += To.Open == Box::Report;
            Counts.InfoBoxes += To.Open == Box::Info;
        }
    }

    // Plays events until the stream ends or a mismatch is found; inside a box (Depth > 0) only
    // until the box has been dismissed.
    void Loop(int Depth)
    {
        while (!Fail && !Ended) {
            if (Depth == 0) {
                if (M.Closed)
                    Reopen();
                if (!Reactivate(*Window)) {
                    Mismatch(Next, "the window did not become active again");
                    return;
                }
            }
            UserEvent E;
            if (!Take(E)) {
                Ended = true;
                return;
            }
            const size_t Index = Next - 1;
            Model Expected = M;
            Expected.Apply(E, Observe());
            Count(M, Expected);

            // A box runs its own event loop inside Send; the timer takes over inside it.
            bool BoxSeen = false;
            QTimer InsideBox;
            InsideBox.setSingleShot(true);
            QObject::connect(&InsideBox, &QTimer::timeout,
                [&] { PlayInBox(Depth + 1, Expected, Index, BoxSeen); });
            InsideBox.start(0);
            QPointer<QDialog> Current = OpenBox();
            const QPointer<QWidget> FocusBefore = Window->focusWidget();
            Send(E, Index);
            InsideBox.stop();
            if (Fail || Ended)
                return;

            if (Depth > 0 && Expected.Open == Box::None) {
                // The box has been dismissed: what follows it happens once its loop has ended,
                // so the comparison is left to the level that opened it.
                if (Current && Current->isVisible())
                    Mismatch(Index, "expected the box to close, but it is still open");
                M = Expected;
                return;
            }
            if (!BoxSeen) {
                M = Expected;
                if (M.Open != Box::None && !Current)
                    Mismatch(Index, "expected " + BoxName(M.Open) + " to open, but none did");
            }
            // After a box, the last event played is the one that dismissed it.
            Check(Next - 1, FocusBefore);
        }
    }

    void PlayInBox(int Depth, const Model& Expected, size_t Index, bool& BoxSeen)
    {
        QPointer<QDialog> Box = OpenBox();
        if (!Box || std::find(KnownBoxes.begin(), KnownBoxes.end(), Box) != KnownBoxes.end())
            return;
        BoxSeen = true;
        KnownBoxes.push_back(Box);
        for (int Round = 0; Round < 100 && Box && !Box->isActiveWindow(); ++Round)
            QCoreApplication::processEvents();
        if (Box && !Box->isActiveWindow() && !QTest::qWaitForWindowActive(Box))
            Mismatch(Index, "the box did not become active");
        M = Expected;
        Check(Index);
        if (!Fail)
            Loop(Depth);
        // Whatever ended the run with the box still open, the box must go for Send to return.
        if (Box && Box->isVisible())
            Box->reject();
        KnownBoxes.pop_back();
    }
};

QString Listing(const std::vector<UserEvent>& Events)
{
    QString Text;
    for (size_t I = 0; I < Events.size(); ++I)
        Text += QStringLiteral("  %1. %2\n").arg(I + 1).arg(Describe(Events[I]));
    return Text;
}

std::optional<Failure> Replay(std::vector<UserEvent> Events)
{
    return Player(Events, nullptr, Events.size()).Run();
}

// Shortens a failing list while it still fails: tries the shortest suffixes that might show
// the fault on their own, then removes ever smaller runs of events, and repeats both until
// neither helps. Each candidate is cut after the event where it fails.
std::vector<UserEvent> Shrink(std::vector<UserEvent> Events, Failure& Last)
{
    QElapsedTimer Clock;
    Clock.start();
    auto Fails = [&](std::vector<UserEvent> Candidate) {
        const auto F = Replay(Candidate);
        if (!F)
            return false;
        Candidate.resize(F->Index + 1);
        Events = std::move(Candidate);
        Last = *F;
        return true;
    };
    for (size_t Size = 0; Size != Events.size() && Clock.elapsed() < ShrinkBudgetMs;) {
        Size = Events.size();
        for (size_t Length = 1; Length < std::min<size_t>(Events.size(), 50); ++Length)
            if (Fails({Events.end() - qsizetype(Length), Events.end()}))
                break;
        for (size_t Chunk = std::max<size_t>(1, Events.size() / 2);; Chunk /= 2) {
            for (size_t Start = 0; Start < Events.size() && Clock.elapsed() < ShrinkBudgetMs;) {
                std::vector<UserEvent> Candidate = Events;
                Candidate.erase(Candidate.begin() + qsizetype(Start),
                    Candidate.begin() + qsizetype(std::min(Events.size(), Start + Chunk)));
                if (!Fails(std::move(Candidate)))
                    Start += Chunk;
            }
            if (Chunk <= 1)
                break;
        }
    }
    return Events;
}

unsigned long long SeedFromEnvironment()
{
    const QByteArray Value = qgetenv("ZARVEL_SEED");
    if (Value.isEmpty())
        return DefaultSeed;
    if (Value == "random")
        return std::random_device()() * 0x100000000ull + std::random_device()();
    bool Ok = false;
    const unsigned long long Seed = Value.toULongLong(&Ok);
    if (!Ok)
        qFatal("ZARVEL_SEED must be a number or \"random\", not \"%s\"", Value.constData());
    return Seed;
}

size_t EventCountFromEnvironment()
{
    bool Ok = false;
    const size_t Count = qEnvironmentVariable("ZARVEL_EVENTS").toULongLong(&Ok);
    return Ok && Count > 0 ? Count : DefaultEvents;
}

} // namespace

class RandomEventsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InitializeApplication(); }
    void init() { QTest::failOnWarning(QRegularExpression("QObject::connect|no handler")); }

    void windowFollowsTheModelThroughRandomEvents()
    {
        const unsigned long long Seed = SeedFromEnvironment();
        const size_t Total = EventCountFromEnvironment();
        qInfo("seed %llu, %zu events (repeat with ZARVEL_SEED=%llu; ZARVEL_SEED=random for a new "
              "stream, ZARVEL_EVENTS for another length)",
            Seed, Total, Seed);

        QElapsedTimer Clock;
        Clock.start();
        Generator Gen(Seed);
        std::vector<UserEvent> Events;
        Player Play(Events, &Gen, Total);
        std::optional<Failure> Fail = Play.Run();
        const Tally& C = Play.Counts;
        qInfo("%zu events in %lld ms: %d verdicts, %d range dialogs, %d error reports, "
              "%d information boxes, %d closes",
            Events.size(), Clock.elapsed(), C.Verdicts, C.RangeDialogs, C.Reports, C.InfoBoxes,
            C.Closes);
        if (!Fail) {
            // A stream that never gets there has checked nothing of it.
            QStringList Missed;
            const std::pair<int, const char*> Reached[] = {{C.Verdicts, "a verdict"},
                {C.RangeDialogs, "the range dialog"}, {C.Reports, "the error report"},
                {C.InfoBoxes, "the information box"}, {C.Closes, "a close"}};
            for (const auto& [Count, What] : Reached)
                if (Count == 0)
                    Missed << What;
            QVERIFY2(Missed.isEmpty(),
                qPrintable(QStringLiteral("seed %1: %2 events never reached %3 (a longer stream: "
                                          "ZARVEL_EVENTS)")
                               .arg(Seed)
                               .arg(Events.size())
                               .arg(Missed.join(", "))));
            return;
        }

        Events.resize(std::min(Events.size(), Fail->Index + 1));
        const size_t Original = Events.size();
        Events = Shrink(std::move(Events), *Fail);
        QFAIL(qPrintable(QStringLiteral("seed %1: after event %2 of %3 (shrunk from %4 events):\n"
                                        "  %5\nShortest failing list:\n%6")
                             .arg(Seed)
                             .arg(Fail->Index + 1)
                             .arg(Events.size())
                             .arg(Original)
                             .arg(Fail->What, Listing(Events))));
    }
};

ZARVEL_TEST_MAIN(RandomEventsTest)
#include "random_events_test.moc"
