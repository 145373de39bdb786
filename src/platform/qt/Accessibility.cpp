#include "platform/qt/Accessibility.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QDialog>

#include "platform/Buttons.h"
#include "platform/ScreenReader.h"
#include "platform/qt/ButtonWidget.h"
#include "platform/qt/FormWindow.h"

namespace {

// A button's access key is its keyboard shortcut: the screen reader says it with the button. The
// caption is painted by the button itself, so the toolkit knows of no mnemonic.
class TBitBtnAccessible : public QAccessibleWidget {
public:
    explicit TBitBtnAccessible(TButtonWidget* Button)
        : QAccessibleWidget(Button, QAccessible::Button)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State State = QAccessibleWidget::state();
        State.defaultButton = Button().Default();
        return State;
    }

    QString text(QAccessible::Text Kind) const override
    {
        return Kind == QAccessible::Accelerator ? Shortcut() : QAccessibleWidget::text(Kind);
    }

    QStringList actionNames() const override
    {
        return QStringList(pressAction()) + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& Action) override
    {
        if (Action != pressAction())
            QAccessibleWidget::doAction(Action);
        else if (widget()->isEnabled())
            Button().Click();
    }

    QStringList keyBindingsForAction(const QString& Action) const override
    {
        if (Action == pressAction() && !Shortcut().isEmpty())
            return {Shortcut()};
        return QAccessibleWidget::keyBindingsForAction(Action);
    }

private:
    TBitBtn& Button() const { return static_cast<TButtonWidget*>(widget())->Button(); }

    QString Shortcut() const
    {
        return QString::fromStdString(AccessKeyShortcut(Button().Caption()));
    }
};

// A message box (a dialog that carries its icon as the property MessageIcon) is an alert, read
// out with its text as soon as it opens; every dialog says that it is modal.
class TDialogAccessible : public QAccessibleWidget {
public:
    explicit TDialogAccessible(QDialog* Dialog)
        : QAccessibleWidget(Dialog, QAccessible::Dialog)
    {
    }

    QAccessible::Role role() const override
    {
        return widget()->property("MessageIcon").isValid() ? QAccessible::AlertMessage
                                                           : QAccessible::Dialog;
    }

    QAccessible::State state() const override
    {
        QAccessible::State State = QAccessibleWidget::state();
        State.modal = widget()->windowModality() != Qt::NonModal;
        return State;
    }
};

// What a window has to tell a screen reader, held as the name of an object of its own that is
// never shown: a notification.
class TAnnouncer : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    QString Text;
};

class TAnnouncerAccessible : public QAccessibleObject {
public:
    explicit TAnnouncerAccessible(TAnnouncer* Announcer)
        : QAccessibleObject(Announcer)
    {
    }

    QWindow* window() const override { return Window() ? Window()->windowHandle() : nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(Window());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QString text(QAccessible::Text Kind) const override
    {
        return Kind == QAccessible::Name ? static_cast<TAnnouncer*>(object())->Text : QString();
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }

private:
    QWidget* Window() const { return qobject_cast<QWidget*>(object()->parent()); }
};

QAccessibleInterface* AccessibleFactory(const QString&, QObject* Object)
{
    if (auto* Button = qobject_cast<TButtonWidget*>(Object))
        return new TBitBtnAccessible(Button);
    // A form is a top-level window to the screen reader, not a pane inside one.
    if (auto* Form = qobject_cast<TFormWindow*>(Object))
        return new QAccessibleWidget(Form, QAccessible::Window);
    if (auto* Dialog = qobject_cast<QDialog*>(Object))
        return new TDialogAccessible(Dialog);
    if (auto* Announcer = qobject_cast<TAnnouncer*>(Object))
        return new TAnnouncerAccessible(Announcer);
    return nullptr;
}

} // namespace

void InstallAccessibility()
{
    static bool Installed = false;
    if (!std::exchange(Installed, true))
        QAccessible::installFactory(AccessibleFactory);
}

// A notification is spoken at once, wherever the focus is; a text change away from the focus is
// not, and a screen reader drops it.
void Announce(QWidget& Control, const QString& Text)
{
    QWidget* Window = Control.window();
    auto* Announcer = Window->findChild<TAnnouncer*>(QString(), Qt::FindDirectChildrenOnly);
    if (!Announcer)
        Announcer = new TAnnouncer(Window);
    Announcer->Text = Text;
    QAccessibleEvent Event(Announcer, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&Event);
}

#include "Accessibility.moc"
