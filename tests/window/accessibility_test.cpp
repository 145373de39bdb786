/*
 * Reads the window the way a screen reader does, by asking the toolkit for the accessible
 * interface of a widget and checking its name, role, state and actions. Tests change the window by
 * key presses, by the interface's own press action or by opening a box, then read the interface
 * again. They run on the form that the shared fixture opens afresh for each test function, so a
 * disabled or hidden button does not leak into the next one. What a box exposes has to be read
 * while it is open, through the callback that watches boxes.
 */
#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include "UserInput.h"
#include "WindowFixture.h"
#include "uZarvel.h"

// What a screen reader reads of the window, through the toolkit's accessibility interfaces.
namespace {

// The toolkit caches the interface and owns it, so callers keep the pointer without deleting it.
// One object gives one pointer, which is what lets Notifications compare a parent by address.
QAccessibleInterface* Accessible(QObject* Object)
{
    return QAccessible::queryAccessibleInterface(Object);
}

// What the window has announced: the name of its notification, if it has one.
QStringList Notifications(QWidget& Window)
{
    // Looks at direct children only, and these include objects that are no widgets, so a null
    // interface is skipped. A notification attached elsewhere adds a second entry, which breaks
    // the exact list comparisons of the callers.
    QStringList Names;
    for (QObject* Child : Window.children())
        if (QAccessibleInterface* Interface = Accessible(Child);
            Interface && Interface->role() == QAccessible::Notification) {
            Names << Interface->text(QAccessible::Name);
            if (Interface->parent() != Accessible(&Window))
                Names << "(not in the window)";
        }
    return Names;
}

} // namespace

class AccessibilityTest : public WindowTest {
    Q_OBJECT

    QLineEdit* Zahlwert() const { return Widget<QLineEdit>("EdtZahlwert"); }

private slots:
    void theWindowIsATopLevelWindow()
    {
        QCOMPARE(Accessible(Window)->role(), QAccessible::Window);
        QCOMPARE(Accessible(Window)->text(QAccessible::Name), QString("Zarvel (V1.0)"));
    }

    void buttonsNameTheirAccessKey_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<bool>("isDefault");
        QTest::newRow("Auswerten, the default") << "BitBtnAuswerten"
                                                << "Auswerten"
                                                << "Alt+A" << true;
        QTest::newRow("Erneut") << "BitBtnErneut"
                                << "Erneut"
                                << "Alt+E" << false;
        QTest::newRow("Information") << "BitBtnInformation"
                                     << "Information"
                                     << "Alt+I" << false;
        QTest::newRow("Schliessen, by its kind's caption") << "BitBtnSchliessen"
                                                           << "Schlie\u00dfen"
                                                           << "Alt+S" << false;
    }
    void buttonsNameTheirAccessKey()
    {
        QFETCH(QString, button);
        QFETCH(QString, name);
        QFETCH(QString, shortcut);
        QFETCH(bool, isDefault);
        QAccessibleInterface* Button = Accessible(Widget<QPushButton>(qPrintable(button)));
        QCOMPARE(Button->role(), QAccessible::Button);
        QCOMPARE(Button->text(QAccessible::Name), name);
        QCOMPARE(Button->text(QAccessible::Accelerator), shortcut);
        QAccessibleActionInterface* Actions = Button->actionInterface();
        QVERIFY(Actions);
        // The list must hold this one binding and no other, so an additional shortcut fails as
        // well as a missing one.
        QCOMPARE(Actions->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
            QStringList(shortcut));
        // The state is a bit-field, which needs the conversion to bool before QCOMPARE can take it
        // beside another bool.
        QCOMPARE(bool(Button->state().defaultButton), isDefault);
    }

    // Pressing through the screen reader is a click, and a disabled or hidden button takes none.
    void pressingAButtonClicksIt()
    {
        // The interface is fetched while the button can be pressed and is used again after it is
        // disabled and hidden, so the later presses test the state at the time of the action.
        QAccessibleInterface* Auswerten = Accessible(Widget<QPushButton>("BitBtnAuswerten"));
        const QString Press = QAccessibleActionInterface::pressAction();
        Auswerten->actionInterface()->doAction(Press);
        QCOMPARE(Widget<QLineEdit>("EdtAuswertung")->text(), QString("Die Zahl ist gerade."));
        // Erneut empties the result field. An empty field after the next presses then proves that
        // no evaluation ran; the old verdict would hide that.
        Accessible(Widget<QPushButton>("BitBtnErneut"))->actionInterface()->doAction(Press);
        auto* Button = Component<TBitBtn>("BitBtnAuswerten");
        Button->SetEnabled(false);
        Auswerten->actionInterface()->doAction(Press);
        QCOMPARE(Widget<QLineEdit>("EdtAuswertung")->text(), QString());
        // Enabled again first, so that being hidden is the one remaining reason for the press to
        // be refused.
        Button->SetEnabled(true);
        Button->SetVisible(false);
        Auswerten->actionInterface()->doAction(Press);
        QCOMPARE(Widget<QLineEdit>("EdtAuswertung")->text(), QString());
    }

    // The screen reader hears as the default the button Enter would click, the one with the
    // frame: never the disabled Auswerten.
    void theDefaultIsTheButtonWithTheFrame_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("shown");
        QTest::newRow("at start, Auswerten") << QStringList() << "BitBtnAuswerten";
        QTest::newRow("after an evaluation, none") << QStringList {"Return"} << "";
        QTest::newRow("a focused button, itself") << QStringList {"Tab", "Tab"} << "BitBtnErneut";
    }
    void theDefaultIsTheButtonWithTheFrame()
    {
        QFETCH(QStringList, keys);
        QFETCH(QString, shown);
        for (const QString& Key : keys)
            Press(Key == "Tab" ? Qt::Key_Tab : Qt::Key_Return);
        // Collects the names of all four candidates instead of stopping at the first: two defaults
        // at once would read "BitBtnAuswerten, BitBtnErneut" and fail.
        QStringList Defaults;
        for (const char* Name :
            {"BitBtnAuswerten", "BitBtnErneut", "BitBtnInformation", "BitBtnSchliessen"})
            if (Accessible(Widget<QPushButton>(Name))->state().defaultButton)
                Defaults << Name;
        QCOMPARE(Defaults.join(", "), shown);
    }

    void fieldsAreNamedByTheirLabels()
    {
        QCOMPARE(Accessible(Zahlwert())->text(QAccessible::Name),
            QString("Geben Sie einen Wert zwischen 0 und 100 ein:"));
        QCOMPARE(Accessible(Widget<QLineEdit>("EdtAuswertung"))->text(QAccessible::Name),
            QString("Auswertung:"));
        QCOMPARE(Accessible(Widget<QGroupBox>("GrpBoxEingabe"))->text(QAccessible::Name),
            QString("Eingabe"));
    }

    // The verdict is told where the focus stays; the notification that tells it is sent by the
    // bridge only, and the screen-reader test hears it.
    void theVerdictIsAnnouncedWithTheFocusInTheField()
    {
        QCOMPARE(Notifications(*Window), QStringList());
        QTest::keyClicks(Zahlwert(), "7");
        Press(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), Zahlwert());
        QCOMPARE(Notifications(*Window), QStringList("Die Zahl ist ungerade."));
        // Alt+E starts over so that a second number can be evaluated. The list compared at the end
        // has one entry, so the new verdict has to replace the old one, not join it.
        Press(Qt::Key_E, Qt::AltModifier);
        QTest::keyClicks(Zahlwert(), "4");
        Press(Qt::Key_Return);
        QCOMPARE(Notifications(*Window), QStringList("Die Zahl ist gerade."));
    }

    void boxesAreModalAlertsWithTheirText_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("startsWith");
        QTest::newRow("range error") << int(Qt::Key_Return) << "Fehler"
                                     << "Fehlerhafte Eingabe.";
        QTest::newRow("information") << int(Qt::Key_I) << "Informationen"
                                     << "Zarvel (V1.0)";
        QTest::newRow("error report") << int(Qt::Key_Return) << ""
                                      << "'' ist kein";
    }
    void boxesAreModalAlertsWithTheirText()
    {
        QFETCH(int, key);
        QFETCH(QString, title);
        QFETCH(QString, startsWith);
        // The title column also picks the preparation. "150" fits the field but is out of range;
        // for the empty title, Backspace deletes the selected "0", and the empty text cannot be
        // converted. The information box needs neither.
        if (title == "Fehler")
            QTest::keyClicks(Zahlwert(), "150");
        else if (title.isEmpty())
            Press(Qt::Key_Backspace);
        // Copied out of the callback by value, because the box and its interface are gone once
        // WatchBoxes returns.
        QAccessible::Role Role {};
        bool Modal = false;
        QString Name;
        QStringList Texts;
        WatchBoxes([&] { Press(key, key == Qt::Key_I ? Qt::AltModifier : Qt::NoModifier); },
            Dismissal::Enter,
            [&] {
                QAccessibleInterface* Box = Accessible(QApplication::activeModalWidget());
                Role = Box->role();
                Modal = Box->state().modal;
                Name = Box->text(QAccessible::Name);
                for (int I = 0; I < Box->childCount(); ++I)
                    Texts << Box->child(I)->text(QAccessible::Name);
            });
        QCOMPARE(Role, QAccessible::AlertMessage);
        QVERIFY(Modal);
        if (!title.isEmpty())
            QCOMPARE(Name, title);
        // The start is escaped, since the full stops and parentheses in these texts would
        // otherwise act as pattern characters. Exactly one child may match, so a text exposed
        // twice fails too.
        QVERIFY2(
            Texts.filter(QRegularExpression("^" + QRegularExpression::escape(startsWith))).size() ==
                1,
            qPrintable(Texts.join(" | ")));
    }
};

ZARVEL_TEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
