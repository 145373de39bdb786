#include "platform/Forms.h"

#include <algorithm>

#include "platform/Buttons.h"
#include "platform/MessageBox.h"
#include "platform/StdCtrls.h"

namespace {

// A CSS pixel is a ninety-sixth of an inch, whatever the screen and the page's zoom.
constexpr int CssPixelsPerInch = 96;

} // namespace

TForm::TForm() = default;

TForm::~TForm()
{
    FComponents.clear();
}

void TForm::SetClientSize(int Width, int Height)
{
    FClientWidth = Width;
    FClientHeight = Height;
}

void TForm::InsertComponent(TControl* Control)
{
    FComponents.emplace_back(Control);
}

TControl* TForm::ControlOf(Dom::TNode Node) const
{
    for (const auto& Control : FComponents)
        if (Control->Node() == Node)
            return Control.get();
    return nullptr;
}

void TForm::Loaded()
{
    int ScreenTextHeight = 0;
    if (FFont.Height > 0) {
        const Dom::TFontMetrics Metrics = Dom::FontMetrics(
            FFont.Name, FFont.Height, FFont.Style & fsBold, FFont.Style & fsItalic);
        ScreenTextHeight = TextHeight(Metrics.Ascent, Metrics.Descent);
    }
    const TScale Scale =
        DesignScale(CssPixelsPerInch, FPixelsPerInch, ScreenTextHeight, FTextHeight);

    FNode = Dom::Adopt(FName, "form", Dom::ById("program"));
    Dom::SetClass(FNode, "TForm", true);
    Dom::SetAttribute(FNode, "aria-label", FCaption);
    Dom::SetAttribute(FNode, "tabindex", "-1");
    Dom::SetStyle(FNode, "width", Pixels(Scale.Apply(FClientWidth)));
    Dom::SetStyle(FNode, "height", Pixels(Scale.Apply(FClientHeight)));
    Dom::SetClass(FNode, "centred", FPosition == poScreenCenter);
    ApplyFont(FNode, FFont, Scale);
    Dom::SetText(Dom::ById("title"), FCaption);

    for (const auto& Control : FComponents)
        Control->CreateNode(Scale);
    for (const auto& Control : FComponents)
        if (auto* Label = dynamic_cast<TLabel*>(Control.get()))
            Label->Connect();
}

void TForm::Show()
{
    Dom::RemoveAttribute(FNode, "inert");
    Dom::Listen(FNode, Dom::TEvents::Focus);
    const std::vector<TControl*> Controls = RuledControls();
    const int First = FirstTabStop(State(Controls));
    if (First >= 0)
        FocusControl(*Controls[size_t(First)]);
    else
        FocusSelf();
    ShowDefaultFrame();
}

void TForm::Close()
{
    // While a modal box is shown the form takes no input, and a close request is input too.
    if (ModalBoxShown())
        return;
    if (Application->MainForm() == this)
        Application->Terminate();
}

std::vector<TControl*> TForm::RuledControls() const
{
    std::vector<TControl*> Buttons;
    for (const auto& Control : FComponents)
        if (dynamic_cast<TBitBtn*>(Control.get()))
            Buttons.push_back(Control.get());
    return RuledOrder(FTabOrder, Buttons);
}

TFormState TForm::State(const std::vector<TControl*>& Controls) const
{
    const Dom::TNode Focus = Dom::Focused();
    const TControl* Focused = Focus != Dom::None ? ControlOf(Focus) : nullptr;
    return DescribeForm(Controls, FTabOrder, Focused, [](TControl& Control) {
        return ControlInfo(Control.Enabled(), Control.Node() != Dom::None, Control.TabStop(),
            dynamic_cast<TEdit*>(&Control) != nullptr, dynamic_cast<TBitBtn*>(&Control));
    });
}

void TForm::FocusControl(TControl& Control)
{
    // An edit field selects its whole text when the focus comes other than by the mouse.
    Dom::Focus(Control.Node(), dynamic_cast<TEdit*>(&Control) != nullptr);
}

void TForm::FocusSelf() const
{
    Dom::Focus(FNode, false);
}

void TForm::ShowDefaultFrame()
{
    if (!FNode)
        return;
    const std::vector<TControl*> Controls = RuledControls();
    const int Index = DefaultFrameButton(State(Controls));
    for (size_t I = 0; I < Controls.size(); ++I)
        if (dynamic_cast<TBitBtn*>(Controls[I]))
            Dom::SetClass(Controls[I]->Node(), "default", int(I) == Index);
}

bool TForm::DialogKey(const TKeyStroke& Key)
{
    const std::vector<TControl*> Controls = RuledControls();
    const TKeyAction Action = ::DialogKey(State(Controls), Key);
    return CarryOut(
        Action, [&](size_t Target) { static_cast<TBitBtn*>(Controls[Target])->Click(); },
        [&](size_t Target) { FocusControl(*Controls[Target]); });
}
