#pragma once

#include "platform/Peers.h"
#include "platform/win32/Win32.h"

class TControl;

// A window message as the window procedure receives it.
struct TMessage {
    UINT Msg;
    WPARAM WParam;
    LPARAM LParam;
};

// A native window and the object behind it: one window procedure for all of them finds the
// object through the window's user data and hands it the message.
class TWindow {
public:
    TWindow() = default;
    TWindow(const TWindow&) = delete;
    TWindow& operator=(const TWindow&) = delete;
    virtual ~TWindow();

    HWND Handle() const { return FHandle; }
    static TWindow* FromHandle(HWND Window);

    static LRESULT CALLBACK WindowProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam);

protected:
    // Takes over a window made by a class of the system's, such as BUTTON or EDIT.
    void Subclass(HWND Window);
    // The window goes, and no message of its going reaches the object.
    void DestroyHandle();
    virtual LRESULT WndProc(TMessage& Message);
    LRESULT Inherited(const TMessage& Message);

private:
    void Attach(HWND Window);

    HWND FHandle = nullptr;
    WNDPROC FDefaultProc = nullptr;
};

// The native window of a form's control, a child of the form's window, shown as the control's
// values say.
class TControlWindow : public TWindow {
public:
    explicit TControlWindow(TControl& Control);
    ~TControlWindow() override;

    TControl& Control() const { return FControl; }

    // A message the control's window sent its parent about itself (command, drawing, colour);
    // false leaves it to the parent's default handling.
    virtual bool Notify(const TMessage& Message, LRESULT& Result);

protected:
    // Makes the window, from the derived peer's constructor.
    void Create(const wchar_t* ClassName, DWORD Style, DWORD ExStyle);
    virtual void Changed(TChange What);
    LRESULT WndProc(TMessage& Message) override;
    HFONT FontHandle() const { return FFont; }

private:
    void ApplyBounds();

    TControl& FControl;
    HFONT FFont = nullptr;
};

// A control's peer over its native window.
template <class TPeerKind = TPeer> class TControlPeer : public TPeerKind, public TControlWindow {
public:
    using TControlWindow::TControlWindow;

    void Update(TChange What) override
    {
        if (Handle())
            Changed(What);
    }
    void Focus() override
    {
        if (Handle())
            SetFocus(Handle());
    }
};

// The native window of a control's or a form's peer; null before it has one or once it is gone.
HWND WindowOf(const TControl& Control);
