#include "platform/web/Elements.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "platform/Backend.h"
#include "platform/Buttons.h"
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/Glyphs.h"
#include "platform/StdCtrls.h"
#include "platform/Text.h"

namespace {

std::string Pixels(int Value)
{
    return std::to_string(Value) + "px";
}

void ShowFont(Dom::TNode Node, const TFont& Font)
{
    if (Font.Name.empty())
        return;
    Dom::SetStyle(Node, "font-family", "\"" + Font.Name + "\", sans-serif");
    Dom::SetStyle(Node, "font-size", Pixels(Font.Height));
    Dom::SetStyle(Node, "font-weight", Font.Style & fsBold ? "bold" : "normal");
    Dom::SetStyle(Node, "font-style", Font.Style & fsItalic ? "italic" : "normal");
    if (!Font.Color.IsSystem())
        Dom::SetStyle(Node, "color",
            "rgb(" + std::to_string(Font.Color.Red()) + " " + std::to_string(Font.Color.Green()) +
                " " + std::to_string(Font.Color.Blue()) + ")");
}

// What every element has, whatever kind of peer it is.
class TNodeHolder {
public:
    explicit TNodeHolder(Dom::TNode Node)
        : FNode(Node)
    {
    }
    TNodeHolder(const TNodeHolder&) = delete;
    TNodeHolder& operator=(const TNodeHolder&) = delete;
    virtual ~TNodeHolder() = default;

    Dom::TNode Node() const { return FNode; }

private:
    Dom::TNode FNode;
};

// A control's element. The page owns it: the peer only holds its handle, so a peer going before or
// after its parent's frees nothing twice.
template <class TBase, class TControlClass> class TElement : public TBase, public TNodeHolder {
public:
    TElement(TControlClass& Control, const char* Tag, const char* ClassName, Dom::TNode Parent)
        : TNodeHolder(Dom::Adopt(Control.Name(), Tag, Parent))
        , FControl(Control)
    {
        Dom::SetClass(Node(), ClassName, true);
    }

    // Shows every value of the control, once the element has been set up.
    void ShowAll()
    {
        for (TChange What : {TChange::Metrics, TChange::Caption, TChange::Enabled, TChange::Visible,
                 TChange::ReadOnly, TChange::DefaultFrame})
            Update(What);
    }

    void Update(TChange What) override
    {
        switch (What) {
        case TChange::Metrics:
            ShowBounds();
            break;
        case TChange::Caption:
            ShowCaption();
            break;
        case TChange::Enabled:
            Dom::SetFlag(Node(), "disabled", !FControl.Enabled());
            ShowState(What);
            break;
        case TChange::Visible:
            Dom::SetFlag(Node(), "hidden", !FControl.Visible());
            break;
        case TChange::ReadOnly:
        case TChange::DefaultFrame:
            ShowState(What);
            break;
        }
    }

    void Focus() override { Dom::Focus(Node()); }

protected:
    virtual void ShowBounds()
    {
        const TRect Bounds = FControl.BoundsRect();
        Dom::SetStyle(Node(), "left", Pixels(Bounds.Left));
        Dom::SetStyle(Node(), "top", Pixels(Bounds.Top));
        Dom::SetStyle(Node(), "width", FollowsTextWidth() ? "auto" : Pixels(Bounds.Width));
        Dom::SetStyle(Node(), "height", FollowsTextHeight() ? "auto" : Pixels(Bounds.Height));
        ShowFont(Node(), FControl.ShownFont());
    }
    virtual void ShowCaption() { Dom::SetText(Node(), FControl.Caption()); }
    // What an element shows beyond every other's: read-only, the default frame, the disabled
    // picture.
    virtual void ShowState(TChange) { }
    // A size that follows the text is left to the page, which lays the text out.
    virtual bool FollowsTextWidth() const { return false; }
    virtual bool FollowsTextHeight() const { return false; }

    TControlClass& FControl;
};

// The peer made, with every value of its control shown.
template <class TPeerClass, class... TArguments>
std::unique_ptr<TPeerClass> Made(TArguments&&... Arguments)
{
    auto Peer = std::make_unique<TPeerClass>(std::forward<TArguments>(Arguments)...);
    Peer->ShowAll();
    return Peer;
}

// Where a control's element goes: into its group box, or else its form.
Dom::TNode ParentNode(const TControl& Control)
{
    return NodeOf(Control.Parent() ? *Control.Parent() : *Control.Owner());
}

class TFormElement : public TElement<TFormPeer, TForm> {
public:
    explicit TFormElement(TForm& Form)
        : TElement(Form, "form", "TForm", Dom::ById("program"))
    {
        Dom::SetAttribute(Node(), "tabindex", "-1");
        Dom::SetClass(Node(), "centred", Form.Position() == poScreenCenter);
    }

    // The page's form is inert until the program takes it over here.
    void Show() override
    {
        Dom::RemoveAttribute(Node(), "inert");
        Dom::Listen(Node(), Dom::TEvents::Focus);
        FControl.Activated();
    }
    void Close() override { Dom::SetFlag(Node(), "hidden", true); }

protected:
    void ShowCaption() override
    {
        Dom::SetAttribute(Node(), "aria-label", FControl.Caption());
        Dom::SetText(Dom::ById("title"), FControl.Caption());
    }
};

class TLabelElement : public TElement<TPeer, TLabel> {
public:
    explicit TLabelElement(TLabel& Label)
        : TElement(Label, Label.FocusControl() ? "label" : "div", "TLabel", ParentNode(Label))
    {
        // The field need not exist yet: the page finds it by its id when the label is used.
        if (Label.FocusControl())
            Dom::SetAttribute(Node(), "for", Label.FocusControl()->Name());
        const char* Align = Label.Alignment() == taCenter ? "center"
            : Label.Alignment() == taRightJustify         ? "right"
                                                          : "left";
        Dom::SetStyle(Node(), "text-align", Align);
        Dom::SetStyle(Node(), "white-space", Label.WordWrap() ? "normal" : "nowrap");
    }

protected:
    // The core's extent is in whole pixels; the page lays the text out at fractions of one.
    bool FollowsTextWidth() const override { return FControl.WidthFollowsText(); }
    bool FollowsTextHeight() const override { return FControl.HeightFollowsText(); }
};

// A group box's frame or a panel's block, whose caption stands in a part of its own: the legend,
// or the heading the panel centres (a window's panel heads its form: the page's h1).
class TFramedElement : public TElement<TPeer, TControl> {
public:
    TFramedElement(
        TControl& Control, const char* Tag, const char* ClassName, const char* CaptionTag)
        : TElement(Control, Tag, ClassName, ParentNode(Control))
        , FCaptionTag(CaptionTag)
    {
    }

protected:
    void ShowCaption() override
    {
        Dom::SetText(Dom::Part(Node(), FCaptionTag), FControl.Caption());
    }

private:
    const char* FCaptionTag;
};

// The page's own field edits the text: caret, selection, clipboard, context menu and input
// methods are the browser's.
class TEditElement : public TElement<TEditPeer, TEdit> {
public:
    explicit TEditElement(TEdit& Edit)
        : TElement(Edit, "input", "TEdit", ParentNode(Edit))
    {
        Dom::SetAttribute(Node(), "type", "text");
        Dom::SetAttribute(Node(), "autocomplete", "off");
        Dom::SetAttribute(Node(), "spellcheck", "false");
        if (Edit.MaxLength() > 0)
            Dom::SetAttribute(Node(), "maxlength", std::to_string(Edit.MaxLength()));
        if (Edit.DigitsOnlyHint())
            Dom::SetAttribute(Node(), "inputmode", "numeric");
        // Enter clicks the form's default button.
        Dom::SetAttribute(Node(), "enterkeyhint", "go");
        Dom::Listen(Node(), Dom::TEvents::Edit);
    }

    std::string Text() const override { return Dom::Value(Node()); }
    void SetText(const std::string& Text) override
    {
        Dom::SetValue(Node(), Text);
        // What was announced of the old text is no news any more.
        if (FAnnounced)
            Dom::Announce("");
        FAnnounced = false;
    }
    void SelectAll() override { Dom::SelectAll(Node()); }
    void Announce(const std::string& Text) override
    {
        Dom::Announce(Text);
        FAnnounced = true;
    }

protected:
    void ShowCaption() override { }
    void ShowState(TChange What) override
    {
        if (What == TChange::ReadOnly)
            Dom::SetFlag(Node(), "readOnly", FControl.ReadOnly());
    }

private:
    bool FAnnounced = false;
};

// The button's face is the page's: picture and caption centred as a pair by the stylesheet, at
// the sizes and shifts of the core's face.
class TBitBtnElement : public TElement<TPeer, TBitBtn> {
public:
    explicit TBitBtnElement(TBitBtn& Button)
        : TElement(Button, "button", "TBitBtn", ParentNode(Button))
    {
        Dom::SetAttribute(Node(), "type", "button");
        Dom::Listen(Node(), Dom::TEvents::Click);
    }

protected:
    void ShowBounds() override
    {
        TElement::ShowBounds();
        const TButtonFace Up = FControl.Face(0, 0, false);
        const TButtonFace Down = FControl.Face(0, 0, true);
        Dom::SetStyle(Node(), "--focus-inset", Pixels(Up.Focus.Left));
        Dom::SetStyle(Node(), "--pushed-shift", Pixels(Down.Glyph.Left - Up.Glyph.Left));
        ShowEngraving(Up);
        if (FControl.Picture()) {
            ShowPicture(Up);
            if (!FControl.Enabled())
                ShowEmbossed();
        }
    }

    void ShowCaption() override
    {
        const TCaptionParts Parts = SplitAccessKey(FControl.Caption());
        Dom::SetCaption(Dom::Part(Node(), "span"), Parts.Before, Parts.Key, Parts.After);
        const std::string Shortcut = FControl.Shortcut();
        if (Shortcut.empty())
            Dom::RemoveAttribute(Node(), "aria-keyshortcuts");
        else
            Dom::SetAttribute(Node(), "aria-keyshortcuts", Shortcut);
    }

    void ShowState(TChange What) override
    {
        if (What == TChange::DefaultFrame)
            Dom::SetClass(Node(), "default", FControl.ShowsDefaultFrame());
        else if (What == TChange::Enabled)
            ShowEnabled();
    }

private:
    void ShowEnabled()
    {
        const TButtonFace Face = FControl.Face(0, 0, false);
        ShowEngraving(Face);
        if (!FControl.Enabled() && FControl.Picture())
            ShowEmbossed();
    }

    // A disabled caption's light copy, as far down and right as the core's face puts it.
    void ShowEngraving(const TButtonFace& Face)
    {
        if (Face.Engraved)
            Dom::SetStyle(
                Node(), "--engraving", Pixels(Face.CaptionHighlight.Left - Face.Caption.Left));
    }

    // Every rendition, by its width: the browser takes the one for the screen's pixels.
    void ShowPicture(const TButtonFace& Face)
    {
        const Dom::TNode Glyph = Dom::Part(Node(), "img");
        const std::string Base = std::string("bitbtn/") + FControl.Picture() + "-";
        std::string Renditions;
        for (const int Size : GlyphRenditions)
            Renditions += (Renditions.empty() ? "" : ", ") + Base + std::to_string(Size) + ".png " +
                std::to_string(Size) + "w";
        const int Size = Face.Glyph.Width;
        Dom::SetAttribute(Glyph, "src", Base + std::to_string(GlyphRenditions[0]) + ".png");
        Dom::SetAttribute(Glyph, "srcset", Renditions);
        Dom::SetAttribute(Glyph, "sizes", Pixels(Size));
        Dom::SetAttribute(Glyph, "alt", "");
        Dom::SetAttribute(Glyph, "width", std::to_string(Size));
        Dom::SetAttribute(Glyph, "height", std::to_string(Size));
        PlaceGlyph(Glyph, Face);
    }

    // The disabled picture: the rendition the page shows, embossed, in a canvas that the
    // stylesheet shows in the picture's place. There is none until the rendition has loaded;
    // page.js reports each load from then on (WebPictureLoaded).
    void ShowEmbossed()
    {
        constexpr std::uint32_t Light = 0xFFFFFFFF, Shadow = 0xFF808080;
        const TGlyphPixels Shown = Dom::ShownPicture(Dom::Part(Node(), "img"));
        if (Shown.Pixels.empty())
            return;
        const Dom::TNode Canvas = Dom::Part(Node(), "canvas");
        Dom::SetAttribute(Canvas, "aria-hidden", "true");
        Dom::SetPixels(Canvas, Embossed(Shown, Light, Shadow));
        PlaceGlyph(Canvas, FControl.Face(0, 0, false));
        Dom::SetClass(Node(), "embossed", true);
    }

    // The picture at the core's size in device pixels (23 for the design's 18 at 1.25 times),
    // in CSS pixels: at its face's size in CSS pixels the screen would cut it at a half pixel.
    static double ShownSize(const TButtonFace& Face)
    {
        const double Ratio = Dom::PixelRatio();
        return GlyphPixels(Face.Glyph.Width * Ratio / GlyphSize) / Ratio;
    }

    static void PlaceGlyph(Dom::TNode Glyph, const TButtonFace& Face)
    {
        const double Size = ShownSize(Face);
        Dom::SetPixelStyle(Glyph, "width", Size);
        Dom::SetPixelStyle(Glyph, "height", Size);
        Dom::SetPixelStyle(Glyph, "margin-right", Face.Caption.Left - Face.Glyph.Left - Size);
    }
};

} // namespace

Dom::TNode NodeOf(const TControl& Control)
{
    const auto* Holder = dynamic_cast<const TNodeHolder*>(Control.Peer());
    return Holder ? Holder->Node() : Dom::None;
}

TControl* ControlOf(const TForm& Form, Dom::TNode Node)
{
    for (const auto& Control : Form.Components())
        if (NodeOf(*Control) == Node)
            return Control.get();
    return nullptr;
}

namespace Backend {

std::unique_ptr<TFormPeer> MakePeer(TForm& Form)
{
    return Made<TFormElement>(Form);
}

std::unique_ptr<TPeer> MakePeer(TLabel& Label)
{
    return Made<TLabelElement>(Label);
}

std::unique_ptr<TPeer> MakePeer(TGroupBox& GroupBox)
{
    return Made<TFramedElement>(GroupBox, "fieldset", "TGroupBox", "legend");
}

std::unique_ptr<TPeer> MakePeer(TPanel& Panel)
{
    return Made<TFramedElement>(Panel, "div", "TPanel", "h1");
}

std::unique_ptr<TEditPeer> MakePeer(TEdit& Edit)
{
    return Made<TEditElement>(Edit);
}

std::unique_ptr<TPeer> MakePeer(TBitBtn& Button)
{
    return Made<TBitBtnElement>(Button);
}

} // namespace Backend
