#include <QApplication>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QScreen>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/Backend.h"
#include "platform/Forms.h"
#include "platform/qt/Accessibility.h"
#include "platform/qt/FormWindow.h"
#include "platform/qt/KeyStroke.h"
#include "platform/qt/Keyboard.h"
#include "platform/qt/StartupFailure.h"
#include "platform/qt/TextWidgets.h"
#include "platform/qt/WaylandWindow.h"
#include "platform/qt/WindowFrame.h"

namespace {

// The process's arguments, kept for the toolkit: glibc hands them to every .init_array entry,
// so the application object has them before the entry point runs.
int ArgumentCount = 0;
char** Arguments = nullptr;

void KeepArguments(int Count, char** Values, char**)
{
    ArgumentCount = Count;
    Arguments = Values;
}

[[gnu::used, gnu::section(".init_array")]] void (*KeepArgumentsAtStart)(
    int, char**, char**) = KeepArguments;

// Offers every key press to the window of the focused control before the control sees it.
class TKeyRouter : public QObject {
public:
    bool eventFilter(QObject* Receiver, QEvent* Event) override
    {
        if (Event->type() != QEvent::KeyPress || !Receiver->isWidgetType())
            return false;
        auto* Widget = static_cast<QWidget*>(Receiver);
        auto* Window = dynamic_cast<TFormWindow*>(Widget->window());
        // The key is the form's when it goes to its focused control, or to the form itself
        // while none has the focus; a key only passed up from a child is not.
        QWidget* Focused = Window ? Window->focusWidget() : nullptr;
        if (!Window || Widget != (Focused ? Focused : Window))
            return false;
        return Window->Form().KeyDown(KeyStroke(*static_cast<QKeyEvent*>(Event)));
    }
};

// The last line of defence: an exception from anything not dispatched as a handler still ends in
// the error report rather than tearing down the event loop.
class TQtApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* Receiver, QEvent* Event) override
    {
        bool Result = false;
        Dispatch([&] { Result = QApplication::notify(Receiver, Event); });
        return Result;
    }
};

// The toolkit aborts when no platform plugin starts. While it starts, its messages are held back:
// on success they are passed on as usual; on failure they name the cause, which the user gets in
// a line or two instead of the toolkit's advice to reinstall, and the program ends without a core.
QtMessageHandler PreviousHandler = nullptr;
std::vector<THeldMessage> HeldMessages;

void StartupMessageHandler(QtMsgType Type, const QMessageLogContext& Context, const QString& Text)
{
    if (Type != QtFatalMsg) {
        HeldMessages.push_back({Type, Context.category, Text});
        return;
    }
    for (const QString& Line : StartupFailureLines(HeldMessages, Text))
        std::fprintf(stderr, "%s: %s\n", Application->Title().c_str(), qPrintable(Line));
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

void PassOnHeldMessages()
{
    for (const THeldMessage& Message : HeldMessages)
        PreviousHandler(Message.Type,
            QMessageLogContext(nullptr, 0, nullptr,
                Message.Category.isNull() ? nullptr : Message.Category.constData()),
            Message.Text);
    HeldMessages.clear();
}

// Qt 6.4's Wayland plugin now and then hangs for good while it disconnects: its event thread
// waits for a read the main thread never finishes. The windows are gone by now, so the program
// ends without that, with the exit code it would have had.
[[noreturn]] void EndWithoutDisconnecting()
{
    std::fflush(nullptr);
    std::_Exit(EXIT_SUCCESS);
}

void LoadToolkitTranslation()
{
    auto* Translator = new QTranslator(qApp);
    if (Translator->load(QLocale(QLocale::German), "qtbase", "_",
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(Translator);
}

// The toolkit's application object, when no test has made one, and the filter that routes keys.
std::unique_ptr<QApplication> OwnApplication;
std::unique_ptr<QObject> KeyRouter;

// The focus moved within a form's window: to one of its controls, or to the window itself. A
// focus that leaves for a box, or for no window at all, stays where it was for the form.
void FeedFocus(QWidget* Focused)
{
    auto* Window = Focused ? dynamic_cast<TFormWindow*>(Focused->window()) : nullptr;
    if (!Window)
        return;
    if (Focused == Window)
        Window->Form().FocusChanged(nullptr);
    else if (TControl* Control = ControlOf(Focused))
        Window->Form().FocusChanged(Control);
}

} // namespace

namespace Backend {

std::string ExecutablePath()
{
    std::error_code Error;
    const std::filesystem::path Path = std::filesystem::read_symlink("/proc/self/exe", Error);
    if (!Error)
        return Path.string();
    return ArgumentCount > 0 ? Arguments[0] : "";
}

void Start()
{
    if (KeyRouter)
        return;
    if (!QCoreApplication::instance()) {
        PreviousHandler = qInstallMessageHandler(StartupMessageHandler);
        OwnApplication = std::make_unique<TQtApplication>(ArgumentCount, Arguments);
        qInstallMessageHandler(PreviousHandler);
        PassOnHeldMessages();
    }
    // The window class the desktop groups by and shows in its task list.
    QCoreApplication::setApplicationName(QString::fromStdString(Application->Title()));
    // A Wayland compositor matches the window to its desktop entry (and that entry's icon) by this.
    QGuiApplication::setDesktopFileName(QStringLiteral(DESKTOP_FILE_NAME));
    QApplication::setWindowIcon(MainIcon());
    LoadToolkitTranslation();
    KeyRouter = std::make_unique<TKeyRouter>();
    qApp->installEventFilter(KeyRouter.get());
    QObject::connect(qApp, &QApplication::focusChanged, KeyRouter.get(),
        [](QWidget*, QWidget* Now) { FeedFocus(Now); });
    GuardKeysAgainstComposition();
    InstallAccessibility();
}

void Run()
{
    QApplication::exec();
}

void Quit()
{
    QCoreApplication::quit();
}

// Once the forms are freed, while the toolkit's own globals still exist.
void Stop()
{
    FreeMeasuringLabel();
    KeyRouter.reset();
    if (IsWayland())
        EndWithoutDisconnecting();
    OwnApplication.reset();
}

// The toolkit's pixels are a 96-dpi screen's: it scales for the screen's pixels per inch itself.
TScreen Screen()
{
    const QRect Area = QGuiApplication::primaryScreen()->availableGeometry();
    return {96, {Area.x(), Area.y(), Area.width(), Area.height()}};
}

} // namespace Backend
