#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "uZarvel.h"

// Qt Test's main, on the toolkit's application object as the program makes it: with the
// platform's last line of defence against exceptions that escape an event. With no main form,
// Run only ends the toolkit, as at the program's end.
#define ZARVEL_TEST_MAIN(TestObject)                                                               \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        QCoreApplication::setAttribute(Qt::AA_Use96Dpi, true);                                     \
        Application->Initialize();                                                                 \
        int Result = 0;                                                                            \
        {                                                                                          \
            TestObject Test;                                                                       \
            QTEST_SET_MAIN_SOURCE_PATH                                                             \
            Result = QTest::qExec(&Test, argc, argv);                                              \
        }                                                                                          \
        Application->Run();                                                                        \
        return Result;                                                                             \
    }

// The window of a loaded form.
QWidget* WindowOf(const TForm& Form);
// The form's control of that name; null for none.
TControl* ComponentNamed(const TForm& Form, const QString& Name);

// What most window tests share: a fresh window for every test function; a warning about a broken
// connection fails the test.
class WindowTest : public QObject {
    Q_OBJECT

protected:
    std::unique_ptr<TForm1> Form;
    // The form's window, as the toolkit has it.
    QWidget* Window = nullptr;

    // A control's widget, to drive and look at.
    template <class T = QWidget> T* Widget(const QString& Name) const
    {
        return Window->template findChild<T*>(Name);
    }
    // A control of the form, for the platform's own state.
    template <class T> T* Component(const QString& Name) const
    {
        return dynamic_cast<T*>(ComponentNamed(*Form, Name));
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();
};

// What a modal box showed, read while it was open.
struct BoxView {
    QString Title;
    QString Text;
    int Icon = -1;
    Qt::TextFormat Format = Qt::AutoText;
    Qt::WindowModality Modality = Qt::NonModal;
    QStringList Buttons;
    bool OkIsDefault = false;
    bool OkHasFocus = false;
    QRect Box, Frame, TextArea, IconArea, OkArea;
    QSize IconPixmap;
    int LineSpacing = 0;
    bool ForcedShut = false;
};

// Starts the application object once, as the program does, on the offscreen platform.
void InitializeApplication();

// A fresh window, shown and active, with the focus where the window puts it first.
std::unique_ptr<TForm1> OpenWindow();

// How a test dismisses a box.
enum class Dismissal { Enter, Escape, Space, ClickOk, CloseRequest };

// Runs Action; every box it opens is read, offered to WhileShown, then dismissed as How says. A
// box that is not modal fails the test at once; one that the dismissal leaves open is shut after
// a while and marked, so no test hangs.
// Afterwards the window that was active gets the activation back, as a window manager gives it.
std::vector<BoxView> WatchBoxes(const std::function<void()>& Action,
    Dismissal How = Dismissal::Enter, const std::function<void()>& WhileShown = {});

// The boxes shown, as "title: text" joined by " | ", so that a comparison prints what the user
// saw.
QString Seen(const std::vector<BoxView>& Boxes);
