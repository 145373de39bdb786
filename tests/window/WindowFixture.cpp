#include "WindowFixture.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "uZarvel.h"

void InitializeApplication()
{
    Application->Initialize();
}

std::unique_ptr<TForm1> OpenWindow()
{
    auto Window = std::make_unique<TForm1>();
    Window->Loaded();
    Window->show();
    Window->activateWindow();
    if (!QTest::qWaitForWindowActive(Window.get()))
        qFatal("the window did not become active");
    return Window;
}

std::vector<ShownBox> AnswerBoxes(const std::function<void()>& Action, int Answer)
{
    std::vector<ShownBox> Shown;
    QPointer<QWidget> Answered;
    QTimer Watcher;
    Watcher.setInterval(1);
    QObject::connect(&Watcher, &QTimer::timeout, [&] {
        auto* Box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!Box || Box == Answered || !Box->isVisible())
            return;
        Answered = Box;
        const auto* Message = Box->findChild<QLabel*>("Message");
        Shown.push_back({Box->windowTitle(), Message ? Message->text() : QString(),
            Box->property("MessageIcon").toInt()});
        QWidget* Target = Box->focusWidget() ? Box->focusWidget() : Box;
        QTest::keyClick(Target, static_cast<Qt::Key>(Answer));
    });
    Watcher.start();
    Action();
    Watcher.stop();
    return Shown;
}
