/*
 * Opens the program's window for each test and observes the boxes that a test's action brings up.
 * A modal box keeps the action from returning, so WatchBoxes starts a timer first, and its ticks
 * run inside the box's own event loop. Each new box is awaited, read into a BoxView, offered to
 * the callback and dismissed, after which the action can go on. The views are returned in the
 * order in which the boxes were read.
 */
#include "WindowFixture.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include "UserInput.h"
#include "uZarvel.h"

void InitializeApplication()
{
    Application->Initialize();
}

QWidget* WindowOf(const TForm& Form)
{
    return dynamic_cast<QWidget*>(Form.Peer());
}

TControl* ComponentNamed(const TForm& Form, const QString& Name)
{
    for (const auto& Control : Form.Components())
        if (QString::fromStdString(Control->Name()) == Name)
            return Control.get();
    return nullptr;
}

std::unique_ptr<TForm1> OpenWindow()
{
    auto Form = std::make_unique<TForm1>();
    // Loaded comes before Show, and the widget is fetched only after both. Tests send keys to the
    // active window, so going on without activation would make them fail in misleading ways.
    Form->Loaded();
    Form->Show();
    QWidget* Window = WindowOf(*Form);
    Window->activateWindow();
    if (!QTest::qWaitForWindowActive(Window))
        qFatal("the window did not become active");
    return Form;
}

void WindowTest::initTestCase()
{
    InitializeApplication();
}

void WindowTest::init()
{
    QTest::failOnWarning(QRegularExpression("QObject::connect"));
    Form = OpenWindow();
    Window = WindowOf(*Form);
}

void WindowTest::cleanup()
{
    // Window only points at a widget that belongs to the form, so it is cleared before the form
    // goes.
    Window = nullptr;
    Form.reset();
}

namespace {

BoxView Read(QDialog& Box)
{
    BoxView View;
    View.Title = Box.windowTitle();
    View.Icon = Box.property("MessageIcon").toInt();
    View.Modality = Box.windowModality();
    View.Box = Box.geometry();
    View.Frame = Box.frameGeometry();
    // If the box has no such label, the text fields keep their defaults and the test's comparison
    // shows the lack.
    if (const auto* Message = Box.findChild<QLabel*>("Message")) {
        View.Text = Message->text();
        View.Format = Message->textFormat();
        View.TextArea = Message->geometry();
        View.LineSpacing = Message->fontMetrics().lineSpacing();
    }
    for (const QLabel* Label : Box.findChildren<QLabel*>())
        if (!Label->pixmap().isNull()) {
            View.IconArea = Label->geometry();
            View.IconPixmap = Label->pixmap().deviceIndependentSize().toSize();
        }
    for (const QPushButton* Button : Box.findChildren<QPushButton*>()) {
        View.Buttons << Button->text();
        View.OkIsDefault = Button->isDefault();
        View.OkHasFocus = Button->hasFocus();
        View.OkArea = Button->geometry();
    }
    return View;
}

void Dismiss(QDialog& Box, Dismissal How)
{
    // If nothing inside the box has the focus, the key goes to the box itself.
    QWidget* Focus = Box.focusWidget() ? Box.focusWidget() : &Box;
    switch (How) {
    case Dismissal::Enter:
        QTest::keyClick(Focus, Qt::Key_Return);
        break;
    case Dismissal::Escape:
        QTest::keyClick(Focus, Qt::Key_Escape);
        break;
    case Dismissal::Space:
        QTest::keyClick(Focus, Qt::Key_Space);
        break;
    case Dismissal::ClickOk:
        if (auto* Ok = Box.findChild<QPushButton*>())
            QTest::mouseClick(Ok, Qt::LeftButton);
        break;
    case Dismissal::CloseRequest:
        Box.close();
        break;
    }
}

} // namespace

std::vector<BoxView> WatchBoxes(
    const std::function<void()>& Action, Dismissal How, const std::function<void()>& WhileShown)
{
    // A QPointer becomes null if the action destroys the window, and then there is nothing to
    // reactivate.
    QPointer<QWidget> Active = QApplication::activeWindow();
    std::vector<BoxView> Shown;
    QPointer<QDialog> Current;
    QPointer<QDialog> Waiting;
    QElapsedTimer Since;
    QTimer Watcher;
    Watcher.setInterval(1);
    QObject::connect(&Watcher, &QTimer::timeout, [&] {
        QDialog* Box = OpenBox();
        if (!Box)
            return;
        // This box has already been read. If it is still open two seconds after its dismissal it
        // is rejected, which lets the action return.
        if (Box == Current) {
            if (Since.elapsed() > 2000) {
                Shown.back().ForcedShut = true;
                Box->reject();
            }
            return;
        }
        // Read once it is active and its focus set, or after a while in any case.
        if (Box != Waiting) {
            Waiting = Box;
            Since.start();
        }
        if (!Box->isActiveWindow() && Since.elapsed() < 2000)
            return;
        // Set before the callback and the dismissal, either of which may process events: a tick
        // during them must not read the same box again.
        Current = Box;
        // Still read and dismissed, so that the test goes on to its own checks.
        if (const QString Fault = NotModal(*Box); !Fault.isEmpty())
            QTest::qFail(qPrintable(Fault), __FILE__, __LINE__);
        Shown.push_back(Read(*Box));
        if (WhileShown)
            WhileShown();
        // Restarted so that neither the wait for activation nor the callback's time counts towards
        // the two seconds.
        Since.start();
        Dismiss(*Box, How);
    });
    Watcher.start();
    Action();
    Watcher.stop();
    if (Active && !Reactivate(*Active))
        qWarning("the window did not become active again");
    return Shown;
}

QString Seen(const std::vector<BoxView>& Boxes)
{
    QStringList Views;
    for (const BoxView& Box : Boxes)
        Views << Box.Title + ": " + Box.Text;
    return Views.join(" | ");
}
