#include <emscripten.h>
#include <string>

#include "platform/Backend.h"
#include "platform/Buttons.h"
#include "platform/Events.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"

std::string ExecutablePath()
{
    return Dom::ScriptPath();
}

void TApplication::Initialize()
{
}

// The page's events keep calling in after main() has returned; the runtime stays for them.
void TApplication::Run()
{
    if (FMainForm)
        FMainForm->Show();
}

void TApplication::Terminate()
{
    if (!FMainForm)
        return;
    Dom::ShowEnded(FMainForm->Node());
    // The forms go once the handler that ended the program has returned.
    emscripten_async_call(
        [](void* Self) { static_cast<TApplication*>(Self)->FreeForms(); }, this, 0);
}

// The entry points page.js calls for the page's events. Each runs what it starts through
// Dispatch, so that nothing escapes into the page's script. A call that shows a box returns to the
// page at once and goes on when the box is dismissed; until then the page calls none of these.
namespace {

TForm* MainForm()
{
    return Application->MainForm();
}

template <class TControlClass> TControlClass* ControlOf(Dom::TNode Node)
{
    TForm* Form = MainForm();
    return Form ? dynamic_cast<TControlClass*>(Form->ControlOf(Node)) : nullptr;
}

enum TModifier { ShiftKey = 1, CtrlKey = 2, AltKey = 4, MetaKey = 8 };

} // namespace

extern "C" {

// A key pressed on the page; true when the program took it and the browser must not act on it.
EMSCRIPTEN_KEEPALIVE int WebKeyDown(int Code, int Letter, int Text, int Modifiers)
{
    TForm* Form = MainForm();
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
        if (Form->DialogKey(Key)) {
            Taken = true;
            return;
        }
        // Characters with a code below the printable ones are typed by their keys alone; the
        // others reach the field as text (WebTypedChar).
        auto* Edit = dynamic_cast<TEdit*>(Form->ControlOf(Dom::Focused()));
        const char32_t Typed = TypedChar(Key, char32_t(Text));
        if (!Edit || Typed == 0 || (Typed >= 0x20 && Typed != 0x7F))
            return;
        bool Failed = false;
        Taken = Edit->Filter(Typed, Failed) != Typed;
    });
    return Taken;
}

// A character on its way into an edit field: what to type instead, 0 for nothing.
EMSCRIPTEN_KEEPALIVE int WebTypedChar(int Node, int Code)
{
    char32_t Result = 0;
    Dispatch([&] {
        if (auto* Edit = ControlOf<TEdit>(Node)) {
            bool Failed = false;
            Result = Edit->Filter(char32_t(Code), Failed);
        }
    });
    return int(Result);
}

EMSCRIPTEN_KEEPALIVE void WebClick(int Node)
{
    Dispatch([&] {
        if (auto* Button = ControlOf<TBitBtn>(Node))
            Button->Click();
    });
}

EMSCRIPTEN_KEEPALIVE void WebFocusChanged()
{
    Dispatch([] {
        if (TForm* Form = MainForm())
            Form->ShowDefaultFrame();
    });
}

} // extern "C"
