#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <vector>

#include "UserInput.h"
#include "WindowFixture.h"
#include "platform/Buttons.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"

// What the peers promise the core on the real toolkit: the widgets show each change the core
// tells them of, report what the toolkit does with the focus, and go exactly once with their form.
namespace {

// A group box holding a label and a field, and two buttons beside it.
class PeersForm : public TForm {
public:
    PeersForm()
    {
        SetName("PeersForm");
        SetClientSize(240, 160);
        SetFont(TFont("Arial", 10, 0));
        Box = Make<TGroupBox>("Box", nullptr, {8, 8, 224, 80});
        Box->SetCaption("Box");
        Label = Make<TLabel>("Label", Box, {8, 24, 100, 16});
        Label->SetCaption("Kurz");
        Edit = Make<TEdit>("Edit", Box, {8, 48, 100, 24});
        Label->SetFocusControl(Edit);
        First = Make<TBitBtn>("First", nullptr, {8, 100, 95, 28});
        First->SetKind(bkOK);
        Second = Make<TBitBtn>("Second", nullptr, {112, 100, 95, 28});
        Second->SetCaption("&Zweiter");
        SetTabOrder({Edit, First, Second});
        Loaded();
    }

    TGroupBox* Box;
    TLabel* Label;
    TEdit* Edit;
    TBitBtn* First;
    TBitBtn* Second;

private:
    template <class T> T* Make(const char* Name, TControl* Parent, const TRect& Bounds)
    {
        auto* Control = new T(this);
        Control->SetName(Name);
        Control->SetParent(Parent);
        Control->SetBounds(Bounds.Left, Bounds.Top, Bounds.Width, Bounds.Height);
        Control->SetFont(TFont("Arial", 13, 0));
        return Control;
    }
};

QWidget* Shown(const TControl* Control)
{
    return dynamic_cast<QWidget*>(Control->Peer());
}

} // namespace

class PeersTest : public QObject {
    Q_OBJECT

    std::unique_ptr<PeersForm> Form;

    void Open()
    {
        Form = std::make_unique<PeersForm>();
        Form->Show();
        QVERIFY(QTest::qWaitForWindowActive(Shown(Form.get())));
    }

private slots:
    void initTestCase() { InitializeApplication(); }
    void init() { Open(); }
    void cleanup() { Form.reset(); }

    void widgetsAreNamedAndPlacedAsTheirControls()
    {
        QWidget* Window = Shown(Form.get());
        QCOMPARE(Window->objectName(), QString("PeersForm"));
        QCOMPARE(Shown(Form->Edit)->parentWidget(), Shown(Form->Box));
        QCOMPARE(Shown(Form->First)->parentWidget(), Window);
        QCOMPARE(qobject_cast<QLabel*>(Shown(Form->Label))->buddy(), Shown(Form->Edit));
        QCOMPARE(Window->findChild<QLineEdit*>("Edit"), Shown(Form->Edit));
    }

    void aChangeReachesTheWidget()
    {
        auto* Label = qobject_cast<QLabel*>(Shown(Form->Label));
        Form->Label->SetCaption("Ein viel l\u00e4ngerer Text");
        QCOMPARE(Label->text(), QString::fromUtf8("Ein viel l\u00e4ngerer Text"));
        // Sized to its text as the toolkit's label measures it.
        QCOMPARE(Label->size(), Label->sizeHint());

        Form->Edit->SetReadOnly(true);
        QVERIFY(qobject_cast<QLineEdit*>(Shown(Form->Edit))->isReadOnly());
        Form->Second->SetEnabled(false);
        QVERIFY(!Shown(Form->Second)->isEnabled());
        Form->First->SetVisible(false);
        QVERIFY(!Shown(Form->First)->isVisible());
    }

    void theToolkitsFocusReachesTheForm()
    {
        QCOMPARE(Form->ActiveControl(), Form->Edit);
        ClickOn(*Shown(Form->Second));
        QCOMPARE(Form->ActiveControl(), Form->Second);
        QVERIFY(Form->Second->ShowsDefaultFrame());
        QVERIFY(!Form->First->ShowsDefaultFrame());
    }

    // Hidden, the focused control gives the focus to the form, as a disabled one does: the
    // toolkit's chain never picks the next widget.
    void hidingTheFocusedControlRestsTheFocusOnTheForm()
    {
        Press(Qt::Key_Tab);
        QCOMPARE(Form->ActiveControl(), Form->First);
        Form->First->SetVisible(false);
        QCOMPARE(Form->ActiveControl(), nullptr);
        QCOMPARE(QApplication::focusWidget(), WindowOf(*Form));
    }

    // The group box's widget would take its children with it; each goes once, by its control.
    void theFormFreesEveryWidgetOnce()
    {
        std::vector<QPointer<QWidget>> Widgets;
        for (const auto& Control : Form->Components())
            Widgets.emplace_back(Shown(Control.get()));
        QPointer<QWidget> Window = Shown(Form.get());
        QCOMPARE(QApplication::focusWidget(), Shown(Form->Edit));
        Form.reset();
        for (const QPointer<QWidget>& Widget : Widgets)
            QVERIFY(!Widget);
        QVERIFY(!Window);
    }
};

ZARVEL_TEST_MAIN(PeersTest)
#include "peers_test.moc"
