#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QInputMethodEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <optional>
#include <utility>

#include "UserInput.h"
#include "WindowFixture.h"
#include "uZarvel.h"

// The scenario table played on the offscreen platform: keys as the X11 platform reports them
// (the layout's text, the Qt key, the XKB key code as native scan code), clicks through the
// window, boxes read and dismissed by the row's own steps.
namespace {

// This player's name in a row's marks; a mark for "qt" holds for every player of the back end.
const QString PlayerName = QStringLiteral("qt-offscreen");

const QJsonObject& Table()
{
    static const QJsonObject Loaded = [] {
        QFile File(QStringLiteral(SCENARIOS_FILE));
        if (!File.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", SCENARIOS_FILE);
        return QJsonDocument::fromJson(File.readAll()).object();
    }();
    return Loaded;
}

// The XKB key code of a key's place, named as the DOM names it ("KeyA", "Digit1", "Minus").
quint32 XkbKeyCode(const QString& Place)
{
    if ((Place.size() == 4 && Place.startsWith("Key")) ||
        (Place.size() == 6 && Place.startsWith("Digit")))
        return PlaceKeyCode(char(Place.back().unicode()));
    static const QHash<QString, quint32> Others = {{"Minus", 20}, {"Equal", 21}, {"Quote", 48},
        {"Backquote", 49}, {"Period", 60}, {"Space", 65}};
    return Others.value(Place);
}

struct KeySpec {
    int Key = 0;
    QString Text;
    quint32 Code = 0;
};

std::optional<KeySpec> NamedKey(const QString& Name, bool Shift)
{
    static const QHash<QString, KeySpec> Named = {{"Return", {Qt::Key_Return, "\r", 36}},
        {"Tab", {Qt::Key_Tab, "\t", 23}}, {"Escape", {Qt::Key_Escape, "\x1b", 9}},
        {"BackSpace", {Qt::Key_Backspace, "\b", 22}}, {"Delete", {Qt::Key_Delete, "\x7f", 119}},
        {"Insert", {Qt::Key_Insert, {}, 118}},
        {"dead_circumflex", {Qt::Key_Dead_Circumflex, {}, 49}},
        {"dead_acute", {Qt::Key_Dead_Acute, {}, 21}}};
    if (Shift && Name == "Tab")
        return KeySpec {Qt::Key_Backtab, "\t", 23};
    if (Named.contains(Name))
        return Named.value(Name);
    return std::nullopt;
}

// A key by its xdotool name: a named key, one of the table's keys, or a plain letter or digit.
KeySpec KeyNamed(const QString& Name, bool Shift)
{
    if (const auto Named = NamedKey(Name, Shift))
        return *Named;
    QString Text = Name;
    QString Place = Name.front().isDigit() ? "Digit" + Name : "Key" + Name.toUpper();
    if (const QJsonObject Known = Table()["keys"][Name].toObject(); !Known.isEmpty()) {
        Text = Known["text"].toString();
        Place = Known["code"].toString();
    }
    if (Shift)
        Text = Text.toUpper();
    return {int(Text.toUpper().front().unicode()), Text, XkbKeyCode(Place)};
}

void PressChord(const QString& Chord)
{
    QStringList Parts = Chord.split(u'+');
    const QString Name = Parts.takeLast();
    Qt::KeyboardModifiers Modifiers;
    for (const QString& Part : Parts)
        Modifiers |= Part == "shift" ? Qt::ShiftModifier
            : Part == "ctrl"         ? Qt::ControlModifier
            : Part == "alt"          ? Qt::AltModifier
                                     : Qt::MetaModifier;
    KeySpec Key = KeyNamed(Name, Modifiers & Qt::ShiftModifier);
    // The platform gives a Ctrl chord with a letter its control code as text.
    if ((Modifiers & Qt::ControlModifier) && Key.Key >= Qt::Key_A && Key.Key <= Qt::Key_Z)
        Key.Text = QChar(Key.Key - Qt::Key_A + 1);
    TypeCharacterWithKeyCode(Key.Code, Key.Key, Key.Text, Modifiers);
}

void Commit(const QString& Text)
{
    QInputMethodEvent Event;
    Event.setCommitString(Text);
    if (QWidget* Target = QApplication::focusWidget())
        QApplication::sendEvent(Target, &Event);
}

// A point of the window's own background, where no control lies.
QPoint BackgroundPoint(const QWidget& Window)
{
    for (int Y = 1; Y < Window.height(); Y += 2)
        for (int X = 1; X < Window.width(); X += 2)
            if (!Window.childAt(X, Y))
                return {X, Y};
    return {};
}

// What a row expects, in the words the state is described in.
QString BoxDescription(const QString& Title, const QString& Text)
{
    return QStringLiteral("box \"%1\": \"%2\"").arg(Title, Text);
}

QString Described(const QString& Zahlwert, const QString& Auswertung, bool ReadOnly,
    bool AuswertenEnabled, const QString& Box, const QString& Focus)
{
    QString State = QStringLiteral("Zahlwert \"%1\"%2, Auswertung \"%3\", Auswerten %4")
                        .arg(Zahlwert, ReadOnly ? " read-only" : " editable", Auswertung,
                            AuswertenEnabled ? "enabled" : "disabled");
    if (!Box.isEmpty())
        return State + ", " + Box;
    return Focus.isEmpty() ? State : State + ", focus on " + Focus;
}

QString Expected(const QJsonObject& Expect)
{
    if (Expect["ended"].toBool())
        return QStringLiteral("ended");
    QString Box;
    if (const QJsonObject Shown = Expect["box"].toObject(); !Shown.isEmpty()) {
        QString Title = Shown["title"].toString();
        // The error report is titled with the program's name, here the test's.
        if (Title == "pzarvel")
            Title = QString::fromStdString(Application->Title());
        Box = BoxDescription(Title, Shown["text"].toString().replace(u'\r', u'\n'));
    }
    return Described(Expect["Zahlwert"].toString(), Expect["Auswertung"].toString(),
        Expect["ReadOnly"].toBool(false), Expect["AuswertenEnabled"].toBool(true), Box,
        Expect["focus"].toString());
}

// Plays a row's steps from a fresh window. A step that opens a box returns only once the box
// is gone, so the steps that follow are played into the box while it is shown, until it goes;
// a box still shown after the last step is read and then shut.
class Player {
public:
    Player(TForm1& Form, QWidget& Window, QJsonArray Steps, bool CheckFocus)
        : FForm(Form)
        , FWindow(Window)
        , FSteps(std::move(Steps))
        , FCheckFocus(CheckFocus)
    {
    }

    QString Play()
    {
        QTimer Watcher;
        Watcher.setInterval(1);
        QObject::connect(&Watcher, &QTimer::timeout, [this] { PlayIntoBox(); });
        Watcher.start();
        while (FNext < FSteps.size()) {
            Step(FSteps[FNext++].toString());
            GiveActivationBack();
        }
        Watcher.stop();
        return FFinal ? *FFinal : State();
    }

private:
    void PlayIntoBox()
    {
        QDialog* Box = OpenBox();
        if (!Box || FHandled.contains(Box))
            return;
        if (Box != FWaiting) {
            FWaiting = Box;
            FSince.start();
        }
        if (!Box->isActiveWindow() && FSince.elapsed() < 2000)
            return;
        FHandled.insert(Box);
        if (const QString Fault = NotModal(*Box); !Fault.isEmpty())
            QTest::qFail(qPrintable(Fault), __FILE__, __LINE__);
        while (FNext < FSteps.size() && OpenBox() == Box)
            Step(FSteps[FNext++].toString());
        if (OpenBox() == Box) {
            FFinal = State();
            Box->reject();
        }
    }

    // As a window manager does once a box has closed.
    void GiveActivationBack()
    {
        if (!OpenBox() && !Reactivate(FWindow))
            qWarning("the window did not become active again");
    }

    void Step(const QString& Step)
    {
        const QString Verb = Step.section(u' ', 0, 0);
        const QString Argument = Step.section(u' ', 1);
        if (Verb == "type")
            for (const QChar Char : Argument)
                PressChord(Char);
        else if (Verb == "key")
            PressChord(Argument);
        else if (Verb == "click")
            Click(Argument);
        else if (Verb == "paste")
            Paste(Argument);
        else if (Verb == "commit")
            Commit(Argument);
        else if (Verb == "hide")
            ComponentNamed(FForm, Argument)->SetVisible(false);
        else if (Verb == "close")
            FWindow.close();
        else if (Verb == "reactivate")
            ActivateAnotherWindowAndBack();
        else
            QTest::qFail(qPrintable("no such step: " + Step), __FILE__, __LINE__);
    }

    void Click(const QString& Name)
    {
        if (Name == "Form") {
            QTest::mouseClick(
                FWindow.windowHandle(), Qt::LeftButton, Qt::NoModifier, BackgroundPoint(FWindow));
        } else if (Name == "OK") {
            if (QDialog* Box = OpenBox())
                ClickOn(*Box->findChild<QPushButton*>());
        } else if (auto* Control = FWindow.findChild<QWidget*>(Name)) {
            ClickOn(*Control);
        } else {
            QTest::qFail(qPrintable("no control " + Name), __FILE__, __LINE__);
        }
    }

    static void Paste(const QString& Text)
    {
        auto* Field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (!Field || !PasteByContextMenu(*Field, Text))
            QTest::qFail("no field with a paste entry has the focus", __FILE__, __LINE__);
    }

    void ActivateAnotherWindowAndBack()
    {
        QWidget Other;
        Other.setGeometry(0, 0, 50, 50);
        Other.show();
        Other.activateWindow();
        if (!QTest::qWaitForWindowActive(&Other))
            qWarning("the other window did not become active");
        Other.hide();
        Reactivate(FWindow);
    }

    QString Focus() const
    {
        if (!FCheckFocus)
            return {};
        const QWidget* Focused = QApplication::focusWidget();
        if (!Focused)
            return QStringLiteral("nothing");
        return Focused == &FWindow ? QStringLiteral("Form") : Focused->objectName();
    }

    QString State() const
    {
        if (!FWindow.isVisible())
            return QStringLiteral("ended");
        QString Box;
        if (QDialog* Shown = OpenBox()) {
            const auto* Message = Shown->findChild<QLabel*>("Message");
            Box = BoxDescription(Shown->windowTitle(), Message ? Message->text() : QString());
        }
        const auto* Zahlwert = FWindow.findChild<QLineEdit*>("EdtZahlwert");
        return Described(Zahlwert->text(), FWindow.findChild<QLineEdit*>("EdtAuswertung")->text(),
            Zahlwert->isReadOnly(), FWindow.findChild<QPushButton*>("BitBtnAuswerten")->isEnabled(),
            Box, Focus());
    }

    TForm1& FForm;
    QWidget& FWindow;
    const QJsonArray FSteps;
    const bool FCheckFocus;
    qsizetype FNext = 0;
    std::optional<QString> FFinal;
    QSet<QDialog*> FHandled;
    QPointer<QDialog> FWaiting;
    QElapsedTimer FSince;
};

} // namespace

class ScenariosTest : public WindowTest {
    Q_OBJECT

private slots:
    void play_data()
    {
        QTest::addColumn<QJsonObject>("row");
        for (const QJsonValue Row : Table()["rows"].toArray())
            QTest::newRow(qPrintable(Row["name"].toString())) << Row.toObject();
    }
    void play()
    {
        QFETCH(QJsonObject, row);
        const QJsonObject Marks = row["marks"].toObject();
        for (const QString& Name : {QStringLiteral("qt"), PlayerName})
            if (Marks.contains(Name))
                QSKIP(qPrintable("marked: " + Marks[Name].toString()));
        const QJsonObject Expect = row["expect"].toObject();
        Player Play(*Form, *Window, row["steps"].toArray(), Expect.contains("focus"));
        QCOMPARE(Play.Play(), Expected(Expect));
    }
};

ZARVEL_TEST_MAIN(ScenariosTest)
#include "scenarios_test.moc"
