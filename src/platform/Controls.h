#pragma once

#include <memory>
#include <string>

#include "platform/Events.h"
#include "platform/Graphics.h"
#include "platform/Peers.h"
#include "platform/Scaling.h"

class TForm;

// A control of a form: its design values and state, and its native peer once the form is loaded.
// The form owns it; a group box may be its parent, which places it.
class TControl : public TObject {
public:
    // A form passes no owner: it is its own.
    explicit TControl(TForm* Owner);
    ~TControl() override;

    void SetName(std::string Name) { FName = std::move(Name); }
    const std::string& Name() const { return FName; }
    void SetParent(TControl* Parent) { FParent = Parent; }
    TControl* Parent() const { return FParent; }
    TForm* Owner() const { return FOwner; }

    // The place within the parent and the size, as the design gives them.
    void SetBounds(int Left, int Top, int Width, int Height);
    // The place and size on the screen: the design's, scaled, and fitted to the text where the
    // control's size follows it.
    virtual TRect BoundsRect() const;
    const TRect& DesignBounds() const { return FBounds; }
    void SetFont(const TFont& Font);
    const TFont& Font() const { return FFont; }
    // The font at its height on the screen.
    TFont ShownFont() const;
    void SetCaption(const std::string& Caption);
    const std::string& Caption() const { return FCaption; }
    void SetHelpContext(int HelpContext) { FHelpContext = HelpContext; }
    int HelpContext() const { return FHelpContext; }
    // The first help context from the control up through its parents to its form; 0 for none.
    int InheritedHelpContext() const;

    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool Enabled);
    bool Visible() const { return FVisible; }
    // Disabling or hiding the control that has the focus, or a group box around it, leaves the
    // focus resting on the form.
    void SetVisible(bool Visible);
    // Visible, and so are the group boxes it is placed on.
    bool Showing() const;
    bool Focused() const;
    // The control or one of the controls placed on it has the focus.
    bool ContainsFocus() const;
    // Whether the control can take the focus, so that Tab may stop at it.
    virtual bool CanFocus() const { return false; }
    // A click gives the control the focus. A click on a part that takes none (a label, a panel,
    // a group box, the form's background) leaves the focus where it was.
    bool ClickFocuses() const { return CanFocus() && Enabled() && Showing(); }

    TPeer* Peer() const { return FPeer.get(); }
    // Makes the native peer, once the form has its scale.
    virtual void CreatePeer() = 0;
    // Rescaled: the peer shows the new place, size and font.
    void ChangeScale();

protected:
    void SetPeer(std::unique_ptr<TPeer> Peer) { FPeer = std::move(Peer); }
    void Changed(TChange What) const;
    void ReleaseFocus();
    const TScale& Scale() const;

private:
    std::string FName;
    TForm* FOwner;
    TControl* FParent = nullptr;
    TRect FBounds;
    TFont FFont;
    std::string FCaption;
    int FHelpContext = 0;
    bool FEnabled = true;
    bool FVisible = true;
    std::unique_ptr<TPeer> FPeer;
};
