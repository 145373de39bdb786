#include "platform/Forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDynamicPropertyChangeEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QScreen>
#include <QTimer>
#include <cmath>

#include "platform/Buttons.h"
#include "platform/Graphics.h"
#include "platform/StdCtrls.h"
#include "platform/WaylandWindow.h"
#include "platform/WindowFrame.h"

namespace {

// A control's font as the design gives it, with every attribute set so that nothing is taken
// over from the parent (a bold group box must not make its children bold).
void ApplyDesignFont(QWidget& Control)
{
    const QVariant Name = Control.property("FontName");
    if (!Name.isValid())
        return;
    const int Style = Control.property("FontStyle").toInt();
    QFont Font(Name.toString());
    Font.setPixelSize(Control.property("FontHeight").toInt());
    Font.setBold(Style & fsBold);
    Font.setItalic(Style & fsItalic);
    Font.setUnderline(false);
    Font.setStrikeOut(false);
    Control.setFont(Font);

    const QVariant Colour = Control.property("FontColor");
    if (Colour.isValid()) {
        QPalette Palette = Control.palette();
        for (QPalette::ColorRole Role :
            {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            Palette.setColor(Role, Colour.value<QColor>());
        Control.setPalette(Palette);
    }
}

// The platform's text height: the rounded-up ascent plus the rounded-up descent.
int TextHeight(const QFont& Font)
{
    const QFontMetricsF Metrics(Font);
    return static_cast<int>(std::ceil(Metrics.ascent()) + std::ceil(Metrics.descent()));
}

int Scaled(int Value, int Numerator, int Denominator)
{
    return static_cast<int>(std::lround(double(Value) * Numerator / Denominator));
}

bool IsReturn(int Key)
{
    return Key == Qt::Key_Return || Key == Qt::Key_Enter;
}

// How long a window manager may take to show what it offers for a window given a fixed size.
constexpr int FixedSizeSettleMs = 500;

bool IsLetterOrDigit(int Key)
{
    return (Key >= Qt::Key_A && Key <= Qt::Key_Z) || (Key >= Qt::Key_0 && Key <= Qt::Key_9);
}

QRect ScreenArea(const QWidget& Window)
{
    return (Window.screen() ? Window.screen() : QGuiApplication::primaryScreen())->geometry();
}

} // namespace

TForm::TForm(QWidget* Parent)
    : QWidget(Parent)
{
    // clBtnFace behind the whole client area.
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    FKeepSizeTimer = new QTimer(this);
    FKeepSizeTimer->setSingleShot(true);
    connect(FKeepSizeTimer, &QTimer::timeout, this, &TForm::KeepDesignSize);
}

TForm::~TForm() = default;

void TForm::Loaded()
{
    ApplyDesignFont(*this);
    for (QWidget* Control : findChildren<QWidget*>())
        ApplyDesignFont(*Control);
    BindEvents();
    ScaleToTextHeight();
    for (TLabel* Label : findChildren<TLabel*>())
        Label->AdjustBounds();
    FDesignSize = size();
    if (FBorderStyle == bsSingle) {
        setMinimumSize(FDesignSize);
        HoldSizeOnWayland(*this);
    }
}

void TForm::BindEvents()
{
    // An event that the design's generated code has bound already keeps its handler.
    auto Bind = [this](QObject* Control, const char* Event, const char* Parameters, bool Bound) {
        const QByteArray Name = Control->property(Event).toByteArray();
        if (Name.isEmpty() || Bound)
            return -1;
        const int Index = metaObject()->indexOfMethod(Name + Parameters);
        if (Index < 0)
            qWarning("%s: no handler %s%s for %s.%s", metaObject()->className(), Name.constData(),
                Parameters, qPrintable(Control->objectName()), Event);
        return Index;
    };
    for (TBitBtn* Button : findChildren<TBitBtn*>())
        if (const int Index =
                Bind(Button, "OnClick", TNotifyEvent::Parameters, bool(Button->OnClick));
            Index >= 0)
            Button->OnClick = TNotifyEvent(this, Index);
    for (TEdit* Edit : findChildren<TEdit*>())
        if (const int Index =
                Bind(Edit, "OnKeyPress", TKeyPressEvent::Parameters, bool(Edit->OnKeyPress));
            Index >= 0)
            Edit->OnKeyPress = TKeyPressEvent(this, Index);
}

// The design is laid out for a text height of FTextHeight; where the window font's text height
// differs, positions, sizes, the client area and the fonts grow or shrink with it. The pixels per
// inch are the toolkit's own high-DPI scaling.
void TForm::ScaleToTextHeight()
{
    const int Height = TextHeight(font());
    if (Height == FTextHeight)
        return;
    auto ScaleFont = [&](QWidget& W) {
        QFont Font = W.font();
        if (Font.pixelSize() > 0)
            Font.setPixelSize(Scaled(Font.pixelSize(), Height, FTextHeight));
        else
            Font.setPointSizeF(Font.pointSizeF() * Height / FTextHeight);
        W.setFont(Font);
    };
    for (QWidget* Control : findChildren<QWidget*>()) {
        const QRect R = Control->geometry();
        Control->setGeometry(Scaled(R.x(), Height, FTextHeight), Scaled(R.y(), Height, FTextHeight),
            Scaled(R.width(), Height, FTextHeight), Scaled(R.height(), Height, FTextHeight));
        ScaleFont(*Control);
    }
    ScaleFont(*this);
    resize(Scaled(width(), Height, FTextHeight), Scaled(height(), Height, FTextHeight));
}

std::vector<QWidget*> TForm::TabStops() const
{
    std::vector<QWidget*> Stops;
    for (QWidget* W = nextInFocusChain(); W && W != this; W = W->nextInFocusChain())
        if (W->window() == this && (W->focusPolicy() & Qt::TabFocus) && W->isEnabled() &&
            W->isVisibleTo(this))
            Stops.push_back(W);
    return Stops;
}

bool TForm::focusNextPrevChild(bool Next)
{
    const std::vector<QWidget*> Stops = TabStops();
    if (Stops.empty())
        return false;
    const auto Current = std::find(Stops.begin(), Stops.end(), focusWidget());
    QWidget* Target = nullptr;
    if (Current == Stops.end())
        Target = Next ? Stops.front() : Stops.back();
    else if (Next)
        Target = std::next(Current) == Stops.end() ? Stops.front() : *std::next(Current);
    else
        Target = Current == Stops.begin() ? Stops.back() : *std::prev(Current);
    Target->setFocus(Next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void TForm::SelectFirst()
{
    const std::vector<QWidget*> Stops = TabStops();
    if (!Stops.empty())
        Stops.front()->setFocus(Qt::TabFocusReason);
}

TBitBtn* TForm::DefaultButton() const
{
    for (TBitBtn* Button : findChildren<TBitBtn*>())
        if (Button->Default())
            return Button;
    return nullptr;
}

bool TForm::ClickAccessKey(int Key) const
{
    const QChar Letter(Key);
    for (TBitBtn* Button : findChildren<TBitBtn*>())
        if (Button->AccessKey() == Letter && Button->isEnabled() && Button->isVisibleTo(this)) {
            Button->Click();
            return true;
        }
    return false;
}

bool TForm::DialogKey(const QKeyEvent& Event, QWidget* Focus)
{
    const Qt::KeyboardModifiers Modifiers = Event.modifiers() & ~Qt::KeypadModifier;
    const int Key = Event.key();
    const bool InEdit = qobject_cast<TEdit*>(Focus) != nullptr;
    if (Modifiers & (Qt::ControlModifier | Qt::MetaModifier))
        return false;
    // Alt with a letter is an access key wherever the focus is, and never typed into a field.
    if (Modifiers & Qt::AltModifier) {
        if (!IsLetterOrDigit(Key))
            return false;
        ClickAccessKey(Key);
        return true;
    }
    if (IsReturn(Key)) {
        if (auto* Button = qobject_cast<TBitBtn*>(Focus)) {
            Button->Click();
            return true;
        }
        TBitBtn* Default = InEdit ? DefaultButton() : nullptr;
        if (Default && Default->isEnabled()) {
            Default->Click();
            return true;
        }
        return !InEdit;
    }
    // Outside an edit field a letter alone works as an access key too.
    return !InEdit && IsLetterOrDigit(Key) && ClickAccessKey(Key);
}

bool TForm::event(QEvent* Event)
{
    const bool Result = QWidget::event(Event);
    // The design gives the window's font before it builds the controls. Applied at once, the
    // controls start out with it rather than laying out their texts in the toolkit's default
    // font, which the window never shows (Loaded applies every font again).
    if (Event->type() == QEvent::DynamicPropertyChange) {
        const QByteArray Name = static_cast<QDynamicPropertyChangeEvent*>(Event)->propertyName();
        if (Name.startsWith("Font") && property("FontHeight").toInt() > 0)
            ApplyDesignFont(*this);
    }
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
        setMaximumSize(FDesignSize);
        QTimer::singleShot(FixedSizeSettleMs, this, [this] {
            FSizeFixSettled = true;
            AdaptSizeHints();
        });
    } else if (FSizeFixed && Offered.Maximize && (FSizeFixSettled || !Offered.Resize)) {
        FSizeFixed = false;
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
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

bool TForm::ModalBoxShown() const
{
    const QWidget* Modal = QApplication::activeModalWidget();
    return Modal && Modal != this;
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
