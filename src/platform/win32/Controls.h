#pragma once

#include <cstdint>
#include <string>

#include "platform/Events.h"
#include "platform/Graphics.h"
#include "platform/Handles.h"
#include "platform/Scaling.h"

class TForm;

// A native window and the object behind it: one window procedure for all of them finds the
// object through the window's user data and hands it the message.
class TWindow : public TObject {
public:
    ~TWindow() override;

    HWND Handle() const { return FHandle; }
    static TWindow* FromHandle(HWND Window);

    static intptr_t __stdcall WindowProc(
        HWND Window, unsigned Msg, uintptr_t WParam, intptr_t LParam);

protected:
    // Takes over a window made by a class of the system's, such as BUTTON or EDIT.
    void Subclass(HWND Window);
    // Called from the window procedure of the layer's own window classes.
    void Attach(HWND Window);
    virtual intptr_t WndProc(TMessage& Message);
    intptr_t Inherited(const TMessage& Message);

private:
    HWND FHandle = nullptr;
    intptr_t(__stdcall* FDefaultProc)(HWND, unsigned, uintptr_t, intptr_t) = nullptr;
};

// A control of a form: its design values, and the native window made from them when the form
// is loaded. The form owns it; a group box may be its parent, which places it.
class TControl : public TWindow {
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
    std::string Caption() const;
    void SetHelpContext(int HelpContext) { FHelpContext = HelpContext; }
    int HelpContext() const { return FHelpContext; }

    bool Enabled() const;
    void SetEnabled(bool Enabled);
    bool Focused() const;
    // Whether Tab stops at the control.
    virtual bool TabStop() const { return false; }

    TForm* Owner() const { return FOwner; }

    // Makes the native window at the design's scale.
    void CreateHandle(const TScale& Scale, int Id);
    // Scales the window's place, size and font anew, as when the screen's pixels per inch change.
    void ChangeScale(const TScale& Scale);

    // A message the control's window sent its parent about itself (command, drawing, colour);
    // false leaves it to the parent's default handling.
    virtual bool Notify(const TMessage& Message, intptr_t& Result);

protected:
    struct TCreateParams {
        const wchar_t* ClassName;
        uint32_t Style;
        uint32_t ExStyle;
    };
    virtual TCreateParams CreateParams() const = 0;
    // Settings that need the window, once it exists.
    virtual void HandleCreated() { }
    // Sizes that follow the text, once the font is known.
    virtual void AdjustBounds() { }
    HFONT FontHandle() const { return FFontHandle; }
    int Scale(int Value) const;
    const TScale& ControlScale() const { return FScale; }
    int ScaledFontHeight() const;

    int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;

private:
    std::string FName;
    TForm* FOwner;
    TControl* FParent = nullptr;
    TFont FFont;
    std::string FCaption;
    int FHelpContext = 0;
    bool FEnabled = true;
    HFONT FFontHandle = nullptr;
    TScale FScale;

    friend class TForm;
};
