#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>

#include "UserInput.h"
#include "WindowFixture.h"
#include "platform/qt/EditField.h"
#include "uZarvel.h"

// Text that arrives through an input method, as the platform hands it over: an event to the
// focused object, holding unfinished text (preedit), committed text, or both.
namespace {

struct Composed {
    QString Preedit;
    QString Commit;
};
using Steps = QList<Composed>;

void Compose(const Composed& Step)
{
    QInputMethodEvent Event(Step.Preedit, {});
    Event.setCommitString(Step.Commit);
    if (QObject* Target = QGuiApplication::focusObject())
        QCoreApplication::sendEvent(Target, &Event);
}

Steps Commits(const QString& Text)
{
    return {{{}, Text}};
}

enum Start { Fresh, Locked, OutputField };

// A field with a filter that records every character offered, turns "a" into "b" and drops "z".
class Recorder : public QObject {
    Q_OBJECT

public:
    QByteArray Offered;

    void KeyPress(TObject*, char& Key)
    {
        Offered += Key;
        if (Key == 'a')
            Key = 'b';
        else if (Key == 'z')
            Key = 0;
    }
};

} // namespace

Q_DECLARE_METATYPE(Composed)

class InputMethodTest : public WindowTest {
    Q_OBJECT

    TEditField* Zahlwert() const { return Widget<TEditField>("EdtZahlwert"); }
    TEditField* Auswertung() const { return Widget<TEditField>("EdtAuswertung"); }

private slots:
    void composedTextPassesTheKeyFilter_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<QString>("zahlwert");
        QTest::addColumn<QString>("auswertung");
        const QString Even = QStringLiteral("Die Zahl ist gerade.");
        QTest::newRow("a digit replaces the selected 0") << int(Fresh) << Commits("4") << "4"
                                                         << "";
        QTest::newRow("superscript two is refused") << int(Fresh) << Commits("\u00b2") << "0"
                                                    << "";
        QTest::newRow("e acute is refused") << int(Fresh) << Commits("\u00e9") << "0"
                                            << "";
        QTest::newRow("Arabic-Indic digits are refused")
            << int(Fresh) << Commits("\u0661\u0662\u0663") << "0"
            << "";
        QTest::newRow("fullwidth and astral digits are refused")
            << int(Fresh) << Commits("\uff14\U0001D7D2") << "0"
            << "";
        QTest::newRow("4a2 keeps its digits") << int(Fresh) << Commits("4a2") << "42"
                                              << "";
        QTest::newRow("NUL is refused")
            << int(Fresh) << Commits(QString::fromUtf8("4\0002", 3)) << "42"
            << "";
        QTest::newRow("right-to-left marks are refused")
            << int(Fresh) << Commits("\u200f4\u200e2\u202e") << "42"
            << "";
        QTest::newRow("longer than the field stops at three")
            << int(Fresh) << Commits("12345") << "123"
            << "";
        QTest::newRow("a committed backspace deletes") << int(Fresh) << Commits("12\b3") << "13"
                                                       << "";
        QTest::newRow("preedit is shown but not text") << int(Fresh) << Steps {{"7", {}}} << "0"
                                                       << "";
        QTest::newRow("preedit then its commit")
            << int(Fresh) << Steps {{"7", {}}, {{}, "7"}} << "7"
            << "";
        QTest::newRow("a refused commit leaves the 0 selected")
            << int(Fresh) << Steps {{"^", {}}, {{}, "\u00b2"}, {{}, "7"}} << "7"
            << "";
        QTest::newRow("preedit does not count toward three characters")
            << int(Fresh) << Steps {{{}, "12"}, {"99", {}}, {{}, "3"}} << "123"
            << "";
        QTest::newRow("commit with the next preedit")
            << int(Fresh) << Steps {{"5", "4"}, {{}, "5"}} << "45"
            << "";
        QTest::newRow("the locked field takes no commit")
            << int(Locked) << Steps {{"5", {}}, {{}, "5"}, {"x", "7"}} << "42" << Even;
        QTest::newRow("the output field takes no commit")
            << int(OutputField) << Steps {{"5", {}}, {{}, "5x"}} << "42" << Even;
    }
    void composedTextPassesTheKeyFilter()
    {
        QFETCH(int, start);
        QFETCH(Steps, steps);
        QFETCH(QString, zahlwert);
        QFETCH(QString, auswertung);
        if (start != Fresh) {
            QTest::keyClicks(Zahlwert(), "42");
            Press(Qt::Key_Return);
        }
        if (start == OutputField)
            Auswertung()->setFocus(Qt::TabFocusReason);
        for (const Composed& Step : steps)
            Compose(Step);
        QCOMPARE(Zahlwert()->text(), zahlwert);
        QCOMPARE(Auswertung()->text(), auswertung);
        // Only an editable field shows unfinished text.
        auto* Focused = qobject_cast<TEditField*>(QApplication::focusWidget());
        QVERIFY(Focused);
        QCOMPARE(Focused->Composing(), !Focused->isReadOnly() && !steps.back().Preedit.isEmpty());
    }

    // The evaluation reads the committed text alone, whatever is still being composed.
    void enterEvaluatesWithoutThePreedit()
    {
        Compose({"9", "4"});
        Press(Qt::Key_Return);
        QCOMPARE(Auswertung()->text(), QString("Die Zahl ist gerade."));
        QCOMPARE(Zahlwert()->text(), QString("4"));
        // The locked field shows nothing of it any more.
        QCOMPARE(Zahlwert()->Composing(), false);
    }

    void anAccessKeyWinsOverAPendingComposition()
    {
        QTest::keyClicks(Zahlwert(), "12");
        Compose({"^", {}});
        Press(Qt::Key_E, Qt::AltModifier);
        QCOMPARE(Zahlwert()->text(), QString());
        QCOMPARE(Zahlwert()->Composing(), false);
    }

    void aCommitWhileABoxIsOpenChangesNothing()
    {
        const auto Boxes = WatchBoxes([] { Press(Qt::Key_I, Qt::AltModifier); }, Dismissal::Enter,
            [] {
                Compose({{}, "7"});
            });
        QCOMPARE(Boxes.size(), size_t(1));
        QCOMPARE(Zahlwert()->text(), QString("0"));
    }

    // Each character reaches the filter on its own, beyond ASCII as its Windows-1252 byte, and
    // what the filter puts in its place is typed; a character that code page lacks reaches
    // neither the filter nor the field.
    void eachCharacterIsOfferedAsTyped()
    {
        TEdit Edit(nullptr);
        Recorder Filter;
        Edit.OnKeyPress = TKeyPressEvent::Of<&Recorder::KeyPress>(&Filter);
        Edit.SetBounds(0, 0, 120, 24);
        Edit.CreatePeer();
        auto& Field = dynamic_cast<QLineEdit&>(*Edit.Peer());
        Field.show();
        Field.setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&Field));
        static const char Offered[] = "az\u00b2\u00e9\u0661\U0001D7D2\0q";
        Compose({{}, QString::fromUtf8(Offered, sizeof Offered - 1)});
        QCOMPARE(Filter.Offered, QByteArray("az\xb2\xe9\0q", 6));
        QCOMPARE(Field.text(), QString("b\u00b2\u00e9q"));
    }
};

ZARVEL_TEST_MAIN(InputMethodTest)
#include "input_method_test.moc"
