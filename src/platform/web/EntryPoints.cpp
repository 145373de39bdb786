#include "platform/Buttons.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"
#include "platform/web/Dom.h"
#include "platform/web/Elements.h"

// The entry points page.js calls for the page's events, each into the core's events. Each runs
// what it starts through Dispatch, so that nothing escapes into the page's script. A call that
// shows a box returns to the page at once and goes on when the box is dismissed; until then the
// page calls none of these.
namespace {

template <class TControlClass> TControlClass* ControlOf(Dom::TNode Node)
{
    const TForm* Form = Application->MainForm();
    return Form ? dynamic_cast<TControlClass*>(ControlOf(*Form, Node)) : nullptr;
}

enum TModifier { ShiftKey = 1, CtrlKey = 2, AltKey = 4, MetaKey = 8 };

} // namespace

extern "C" {

// A key pressed on the page; true when the program took it and the browser must not act on it.
int WebKeyDown(int Code, int Letter, int Text, int Modifiers)
{
    TForm* Form = Application->MainForm();
    if (!Form)
        return 0;
    TKeyStroke Key;
    Key.Code = static_cast<TKeyCode>(Code);
    Key.Letter = static_cast<char>(Letter);
    Key.Shift = Modifiers & ShiftKey;
    Key.Ctrl = Modifiers & CtrlKey;
    Key.Alt = Modifiers & AltKey;
    Key.Meta = Modifiers & MetaKey;
    bool Taken = false;
    Dispatch([&] {
        if (Form->KeyDown(Key)) {
            Taken = true;
            return;
        }
        // Characters with a code below the printable ones are typed by their keys alone; the
        // others reach the field as text (WebTypedChar).
        auto* Edit = ControlOf<TEdit>(Dom::Focused());
        const char32_t Typed = TypedChar(Key, char32_t(Text));
        if (!Edit || Typed == 0 || (Typed >= 0x20 && Typed != 0x7F))
            return;
        Taken = Edit->CharTyped(Typed).Char != Typed;
    });
    return Taken;
}

// A character on its way into an edit field: what to type instead, 0 for nothing.
int WebTypedChar(int Node, int Code)
{
    char32_t Result = 0;
    Dispatch([&] {
        if (auto* Edit = ControlOf<TEdit>(Node))
            Result = Edit->CharTyped(char32_t(Code)).Char;
    });
    return int(Result);
}

void WebClick(int Node)
{
    Dispatch([&] {
        if (auto* Button = ControlOf<TBitBtn>(Node))
            Button->Clicked();
    });
}

// The focus moved within the page, by whatever means: to a control, the form, or away.
void WebFocusChanged()
{
    Dispatch([] {
        if (TForm* Form = Application->MainForm())
            Form->FocusChanged(ControlOf<TControl>(Dom::Focused()));
    });
}

// The page's width changed (a phone turned): on a touch screen the form's scale follows it.
void WebScreenChanged()
{
    Dispatch([] {
        if (TForm* Form = Application->MainForm())
            Form->ScreenChanged();
    });
}

// A button's picture has loaded a rendition: a disabled one is shown embossed from it.
void WebPictureLoaded(int Node)
{
    Dispatch([&] {
        if (auto* Button = ControlOf<TBitBtn>(Node); Button && Button->Peer())
            Button->Peer()->Update(TChange::Enabled);
    });
}

} // extern "C"
