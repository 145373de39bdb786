#pragma once

#include <QFont>
#include <QString>
#include <QWidget>

#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "platform/Peers.h"

// The font as the design gives it, with every attribute set so that nothing is taken over from
// the parent (a bold group box must not make its children bold).
QFont DesignFont(const TFont& Font);
void SetDesignFont(QWidget& Widget, const TFont& Font);

// What every peer widget is to the rest of the back end: the widget of a control.
class TControlWidget {
public:
    explicit TControlWidget(TControl& Control)
        : FControl(Control)
    {
    }
    TControlWidget(const TControlWidget&) = delete;
    TControlWidget& operator=(const TControlWidget&) = delete;
    virtual ~TControlWidget() = default;

    TControl& Control() const { return FControl; }

private:
    TControl& FControl;
};

// The control a widget shows; null for a widget that is no control's peer.
TControl* ControlOf(QWidget* Widget);
// The widget a control's peer is; null before it is made.
QWidget* WidgetOf(const TControl* Control);

// The widget a control's widget is placed in: its parent's, or its form's window; null for a form.
QWidget* ParentWidgetOf(const TControl& Control);

// Gives the child widgets that are peers of their own up before the widget goes: their controls
// free them, and the toolkit must not free them with it.
void ReleaseChildPeers(QWidget& Widget);

// A control's peer as a widget of the toolkit's class TWidget, placed in the widget of the
// control's parent (the form's window for none). It shows the place, size, font, enabled state
// and visibility the control holds; a widget class shows the rest in ShowChange.
template <class TWidget, class TPeerBase = TPeer>
class TPeerWidget : public TWidget, public TPeerBase, public TControlWidget {
public:
    explicit TPeerWidget(TControl& Control)
        : TWidget(ParentWidgetOf(Control))
        , TControlWidget(Control)
    {
        this->setObjectName(QString::fromStdString(Control.Name()));
    }
    ~TPeerWidget() override { ReleaseChildPeers(*this); }

    void Update(TChange What) override
    {
        switch (What) {
        case TChange::Metrics:
            SetBounds();
            break;
        case TChange::Enabled:
            this->setEnabled(Control().Enabled());
            break;
        case TChange::Visible:
            this->setVisible(Control().Visible());
            break;
        default:
            break;
        }
        ShowChange(What);
    }

    void Focus() override { this->setFocus(Qt::TabFocusReason); }

protected:
    // Everything the control holds, once the widget class is made.
    void ShowAll()
    {
        for (const TChange What : {TChange::Metrics, TChange::Caption, TChange::Enabled,
                 TChange::ReadOnly, TChange::DefaultFrame})
            Update(What);
        if (!Control().Visible())
            Update(TChange::Visible);
    }

    virtual void ShowChange(TChange) { }

    virtual void SetBounds()
    {
        const TRect Bounds = Control().BoundsRect();
        this->setGeometry(Bounds.Left, Bounds.Top, Bounds.Width, Bounds.Height);
        ShowFont();
    }

    void ShowFont()
    {
        // Without a font of its own the control shows the toolkit's.
        if (Control().Font().Height > 0)
            SetDesignFont(*this, Control().ShownFont());
    }
};
