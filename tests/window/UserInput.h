#pragma once

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QWidget>
#include <memory>
#include <string_view>
#include <utility>

// What a user does, delivered the way the window system delivers it: keys to the focused widget
// of the active window, clicks through the window so that a modal box blocks them and a disabled
// control ignores them.

inline QWidget* KeyTarget()
{
    QWidget* Target = QApplication::focusWidget();
    return Target ? Target : QApplication::activeWindow();
}

inline void Press(int Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
{
    QTest::keyClick(KeyTarget(), static_cast<Qt::Key>(Key), Modifiers);
}

// A key that types Text, for characters QTest cannot derive from a key code.
inline void TypeCharacter(
    int Key, const QString& Text, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
{
    QTest::sendKeyEvent(QTest::Click, KeyTarget(), static_cast<Qt::Key>(Key), Text, Modifiers);
}

// The XKB key code of a letter's or digit's place on the keyboard ("A", "7"), as X11 and Wayland
// report it for the native scan code; 0 for another.
inline quint32 PlaceKeyCode(char Place)
{
    static const std::pair<std::string_view, quint32> Rows[] = {
        {"1234567890", 10}, {"QWERTYUIOP", 24}, {"ASDFGHJKL", 38}, {"ZXCVBNM", 52}};
    for (const auto& [Keys, First] : Rows)
        if (const size_t Column = Keys.find(Place); Place && Column != std::string_view::npos)
            return First + quint32(Column);
    return 0;
}

// A key that types Text, with the key code the window system reports for its place: for a
// letter of another script, the place decides its access key.
inline void TypeCharacterWithKeyCode(
    quint32 KeyCode, int Key, const QString& Text, Qt::KeyboardModifiers Modifiers)
{
    for (const QEvent::Type Type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent Event(Type, Key, Modifiers, KeyCode, 0, 0, Text);
        if (QWidget* Target = KeyTarget())
            QApplication::sendEvent(Target, &Event);
    }
}

// A point of Control not covered by one of its children, in its window's coordinates: clicking
// the middle of a group box would hit the field inside it.
inline QPoint ExposedPoint(const QWidget& Control)
{
    const QWidget* Window = Control.window();
    const QPoint Centre = Control.rect().center();
    if (Window->childAt(Control.mapTo(Window, Centre)) == &Control)
        return Control.mapTo(Window, Centre);
    for (int Y = 1; Y < Control.height(); Y += 2)
        for (int X = 1; X < Control.width(); X += 2)
            if (Window->childAt(Control.mapTo(Window, QPoint(X, Y))) == &Control)
                return Control.mapTo(Window, QPoint(X, Y));
    return Control.mapTo(Window, Centre);
}

inline void ClickOn(QWidget& Control)
{
    QTest::mouseClick(
        Control.window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, ExposedPoint(Control));
}

inline void PasteByShiftInsert(const QString& Text)
{
    QGuiApplication::clipboard()->setText(Text);
    Press(Qt::Key_Insert, Qt::ShiftModifier);
}

// The paste entry of the field's context menu, found by the shortcut it names, whatever the
// language of its caption; false when the menu has none.
inline bool PasteByContextMenu(QLineEdit& Edit, const QString& Text)
{
    QGuiApplication::clipboard()->setText(Text);
    const std::unique_ptr<QMenu> Menu(Edit.createStandardContextMenu());
    const QString Shortcut = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    for (QAction* Action : Menu->actions())
        if (Action->text().section(u'\t', 1) == Shortcut) {
            Action->trigger();
            return true;
        }
    return false;
}

// The message box in front, if one is open: the modal one, or else any box that is shown, so
// that a box which is not modal is seen too.
inline QDialog* OpenBox()
{
    if (auto* Box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        Box && Box->isVisible())
        return Box;
    for (QWidget* Window : QApplication::topLevelWidgets())
        if (auto* Box = qobject_cast<QDialog*>(Window); Box && Box->isVisible())
            return Box;
    return nullptr;
}

// What a user meets when Box is not modal, for a failure message; empty when it is.
inline QString NotModal(const QDialog& Box)
{
    if (Box.isModal())
        return {};
    return QStringLiteral("the box \"%1\" is not modal: the main window takes input while it is "
                          "shown")
        .arg(Box.windowTitle());
}

// Gives the activation back to Window once a box has closed, as a window manager does; the
// offscreen platform has none.
inline bool Reactivate(QWidget& Window)
{
    if (!Window.isVisible() || Window.isActiveWindow())
        return true;
    Window.activateWindow();
    for (int Round = 0; Round < 100 && !Window.isActiveWindow(); ++Round)
        QCoreApplication::processEvents();
    return Window.isActiveWindow() || QTest::qWaitForWindowActive(&Window);
}

// Counts the close requests a window receives, to tell one close from two.
class CloseCounter : public QObject {
public:
    explicit CloseCounter(QWidget& Window) { Window.installEventFilter(this); }
    int Count = 0;

protected:
    bool eventFilter(QObject*, QEvent* Event) override
    {
        if (Event->type() == QEvent::Close)
            ++Count;
        return false;
    }
};
