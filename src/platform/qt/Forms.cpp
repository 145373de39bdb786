#include "platform/Forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <algorithm>

#include "platform/Buttons.h"
#include "platform/Graphics.h"
#include "platform/KeyStroke.h"
#include "platform/MessageBox.h"
#include "platform/Scaling.h"
#include "platform/StdCtrls.h"
#include "platform/WaylandWindow.h"
#include "platform/WindowFrame.h"

namespace {

int FontTextHeight(const QFont& Font)
{
    const QFontMetricsF Metrics(Font);
    return TextHeight(Metrics.ascent(), Metrics.descent());
}

// The toolkit's pixels are a 96-dpi screen's: it scales for the screen's pixels per inch itself.
constexpr int ToolkitPixelsPerInch = 96;

// How long a window manager may take to show what it offers for a window given a fixed size.
constexpr int FixedSizeSettleMs = 500;

QRect ScreenArea(const QWidget& Window)
{
    return (Window.screen() ? Window.screen() : QGuiApplication::primaryScreen())->geometry();
}

} // namespace

TForm::TForm(QWidget* Parent)
    : TDesigned(Parent)
{
    // clBtnFace behind the whole client area.
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    FKeepSizeTimer = new QTimer(this);
    FKeepSizeTimer->setSingleShot(true);
    connect(FKeepSizeTimer, &QTimer::timeout, this, &TForm::KeepDesignSize);
    // The default frame follows the focus.
    connect(qApp, &QApplication::focusChanged, this, [this] {
        for (TBitBtn* Button : findChildren<TBitBtn*>())
            Button->update();
    });
}

TForm::~TForm() = default;

void TForm::Loaded()
{
    ScaleToTextHeight();
    for (TLabel* Label : findChildren<TLabel*>())
        Label->AdjustBounds();
    FDesignSize = size();
    if (FBorderStyle == bsSingle) {
        setMinimumSize(FDesignSize);
        HoldSizeOnWayland(*this);
    }
}

// The design is laid out at FPixelsPerInch for a text height of FTextHeight; where the window
// font's text height differs, positions, sizes, the client area and the fonts grow or shrink with
// it.
void TForm::ScaleToTextHeight()
{
    const TScale Scale =
        DesignScale(ToolkitPixelsPerInch, FPixelsPerInch, FontTextHeight(font()), FTextHeight);
    if (Scale.IsIdentity())
        return;
    auto ScaleFont = [&](QWidget& W) {
        QFont Font = W.font();
        if (Font.pixelSize() > 0)
            Font.setPixelSize(Scale.ApplyToFont(Font.pixelSize()));
        else
            Font.setPointSizeF(Font.pointSizeF() * Scale.Numerator / Scale.Denominator);
        W.setFont(Font);
    };
    for (QWidget* Control : findChildren<QWidget*>()) {
        const QRect R = Control->geometry();
        Control->setGeometry(Scale.Apply(R.x()), Scale.Apply(R.y()), Scale.Apply(R.width()),
            Scale.Apply(R.height()));
        ScaleFont(*Control);
    }
    ScaleFont(*this);
    resize(Scale.Apply(width()), Scale.Apply(height()));
}

std::vector<QWidget*> TForm::RuledControls() const
{
    const QList<TBitBtn*> Buttons = findChildren<TBitBtn*>();
    return RuledOrder(FTabOrder, std::vector<QWidget*>(Buttons.begin(), Buttons.end()));
}

TFormState TForm::State(const std::vector<QWidget*>& Controls) const
{
    return DescribeForm(Controls, FTabOrder, focusWidget(), [this](QWidget& Control) {
        return ControlInfo(Control.isEnabled(), Control.isVisibleTo(this), true,
            qobject_cast<TEdit*>(&Control) != nullptr, qobject_cast<TBitBtn*>(&Control));
    });
}

bool TForm::focusNextPrevChild(bool Next)
{
    const std::vector<QWidget*> Controls = RuledControls();
    const int Target = NextTabStop(State(Controls), Next);
    if (Target < 0)
        return false;
    Controls[size_t(Target)]->setFocus(Next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void TForm::SelectFirst()
{
    const std::vector<QWidget*> Controls = RuledControls();
    if (const int First = FirstTabStop(State(Controls)); First >= 0)
        Controls[size_t(First)]->setFocus(Qt::TabFocusReason);
}

bool TForm::ShowsDefaultFrame(const TBitBtn& Button) const
{
    const std::vector<QWidget*> Controls = RuledControls();
    const int Index = DefaultFrameButton(State(Controls));
    return Index >= 0 && Controls[size_t(Index)] == &Button;
}

bool TForm::DialogKey(const QKeyEvent& Event)
{
    const std::vector<QWidget*> Controls = RuledControls();
    const TKeyStroke Key = KeyStroke(Event);
    const TKeyAction Action = ::DialogKey(State(Controls), Key);
    return CarryOut(
        Action, [&](size_t Target) { static_cast<TBitBtn*>(Controls[Target])->Click(); },
        [&](size_t Target) {
            Controls[Target]->setFocus(Key.Shift ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        });
}

bool TForm::event(QEvent* Event)
{
    const bool Result = QWidget::event(Event);
    if (Event->type() == QEvent::WindowActivate && !FActivated) {
        FActivated = true;
        SelectFirst();
    }
    return Result;
}

// Placed and given its border before the window is mapped, so that it opens where and as it
// belongs: a change to a window that is shown costs a second configure and may be seen.
void TForm::setVisible(bool Visible)
{
    if (Visible && !FPositioned) {
        if (FPosition == poScreenCenter)
            PlaceCentred(*this, ScreenArea(*this));
        OfferIcons(*this);
        if (FBorderStyle == bsSingle)
            PrepareSingleBorder();
        if (FPosition == poScreenCenter)
            MoveToScreenCentre();
    }
    FPositioned = FPositioned || Visible;
    QWidget::setVisible(Visible);
}

void TForm::PrepareSingleBorder()
{
    ShowSingleBorder(*this);
    FWindowManagerWatch = std::make_unique<TWindowManagerWatch>(
        *this, [this] { QTimer::singleShot(0, this, &TForm::AdaptSizeHints); });
}

// Some window managers let the user resize whatever the border asks for; a fixed size takes that
// away, and with it their maximise, which they offer only to windows that can grow. A window
// manager that still offers to maximise the fixed window, even some time after it was fixed,
// cannot make it fill the screen, so there the window stays resizable and the form undoes every
// other size instead.
void TForm::AdaptSizeHints()
{
    const TOfferedActions Offered = OfferedActions(*this);
    if (!Offered.Known)
        return;
    if (!FSizeFixed && !FSizeFixTried && Offered.Resize) {
        FSizeFixed = FSizeFixTried = true;
        SetMaximumClientSize(*this, FDesignSize);
        QTimer::singleShot(FixedSizeSettleMs, this, [this] {
            FSizeFixSettled = true;
            AdaptSizeHints();
        });
    } else if (FSizeFixed && Offered.Maximize && (FSizeFixSettled || !Offered.Resize)) {
        FSizeFixed = false;
        SetMaximumClientSize(*this, QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    }
}

// A single border cannot be dragged to another size: any size but one the window manager holds
// (maximised, full screen) is undone once the user lets go of the frame.
void TForm::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    if (FBorderStyle == bsSingle && isVisible() && size() != FDesignSize) {
        FSizeRequests = 0;
        FKeepSizeTimer->start(50);
    }
}

void TForm::KeepDesignSize()
{
    if (size() == FDesignSize || WindowManagerHoldsSize(*this))
        return;
    // While the window manager drags the frame it takes no size from the window.
    if (PointerButtonDown(*this)) {
        FKeepSizeTimer->start(100);
        return;
    }
    // A tiling window manager answers every request with its own size, and keeps it.
    if (++FSizeRequests > 3)
        return;
    RequestClientSize(*this, FDesignSize);
    FKeepSizeTimer->start(250);
}

void TForm::MoveToScreenCentre()
{
    MoveFrameToCentre(*this, ScreenArea(*this));
}

void TForm::closeEvent(QCloseEvent* Event)
{
    // While a modal box is shown the window takes no input, and a close from the window manager
    // or compositor is input too. (X11 window managers are refused by the toolkit already.)
    if (ModalBoxShown()) {
        Event->ignore();
        return;
    }
    QWidget::closeEvent(Event);
    if (Application->MainForm() == this)
        Application->Terminate();
}
