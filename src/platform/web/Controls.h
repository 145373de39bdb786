#pragma once

#include <string>

#include "platform/Dom.h"
#include "platform/Events.h"
#include "platform/Graphics.h"
#include "platform/Scaling.h"

class TForm;

// A control of a form: its design values, and the page's element made from them (or taken over
// from the page) when the form is loaded. The form owns it; a group box may be its parent.
class TControl : public TObject {
public:
    explicit TControl(TForm* Owner);
    ~TControl() override;

    void SetName(std::string Name) { FName = std::move(Name); }
    const std::string& Name() const { return FName; }
    void SetParent(TControl* Parent) { FParent = Parent; }
    TControl* Parent() const { return FParent; }
    void SetBounds(int Left, int Top, int Width, int Height);
    void SetFont(const TFont& Font) { FFont = Font; }
    const TFont& Font() const { return FFont; }
    void SetCaption(const std::string& Caption);
    const std::string& Caption() const { return FCaption; }
    void SetHelpContext(int HelpContext) { FHelpContext = HelpContext; }
    int HelpContext() const { return FHelpContext; }

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Enabled);
    bool Focused() const;
    // Whether Tab stops at the control.
    virtual bool TabStop() const { return false; }

    TForm* Owner() const { return FOwner; }
    Dom::TNode Node() const { return FNode; }

    // Makes the element at the design's scale, or takes over the page's.
    void CreateNode(const TScale& Scale);

protected:
    virtual const char* Tag() const = 0;
    // The class the page's stylesheet draws the control by.
    virtual const char* ClassName() const = 0;
    // Settings that need the element, once it exists, and whenever the caption changes.
    virtual void NodeCreated() { }
    virtual void ShowCaption();
    // A size that follows the text leaves the element's own (AutoSize).
    virtual bool FixedWidth() const { return true; }
    virtual bool FixedHeight() const { return true; }
    int Scale(int Value) const { return FScale.Apply(Value); }
    const TScale& ControlScale() const { return FScale; }

    int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;

private:
    void ApplyBounds();

    std::string FName;
    TForm* FOwner;
    TControl* FParent = nullptr;
    TFont FFont;
    std::string FCaption;
    int FHelpContext = 0;
    bool FEnabled = true;
    Dom::TNode FNode = Dom::None;
    TScale FScale;
};

// Sets an element's font from a design's, scaled.
void ApplyFont(Dom::TNode Node, const TFont& Font, const TScale& Scale);
// A length in CSS pixels.
std::string Pixels(int Value);
