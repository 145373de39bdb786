#pragma once

#include "platform/Peers.h"
#include "platform/win32/Window.h"

class TForm;

// A form's top-level window, of the back end's own window class.
class TFormWindow final : public TFormPeer, public TWindow {
public:
    explicit TFormWindow(TForm& Form);

    void Update(TChange What) override;
    void Focus() override;
    void Show() override;
    void Close() override { DestroyWindow(Handle()); }

    // A key for any window of a form goes to the form first; true when the form took it.
    static bool FormKey(const MSG& Msg);

protected:
    LRESULT WndProc(TMessage& Message) override;

private:
    LRESULT Notified(TMessage& Message);
    void DpiChanged(int PixelsPerInch, const RECT& Suggested);

    TForm& FForm;
};
