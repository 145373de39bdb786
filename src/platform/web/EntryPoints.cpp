#include "platform/Buttons.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"
#include "platform/Text.h"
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

// A key as page.js reports it: its name's code, its character, its place and the modifiers.
TKeyStroke StrokeOf(int Code, int Char, int Place, int Modifiers)
{
    TKeyStroke Key;
    Key.Code = static_cast<TKeyCode>(Code);
    Key.Char = char32_t(Char);
    Key.Place = static_cast<char>(Place);
    Key.Shift = Modifiers & ShiftKey;
    Key.Ctrl = Modifiers & CtrlKey;
    Key.Alt = Modifiers & AltKey;
    Key.Meta = Modifiers & MetaKey;
    return Key;
}

// What a kept character does to the field, carried out on the page's element; false where the
// browser's own shortcut for the key that typed it does it (select all, copy, cut, paste, undo).
bool EditField(const TEdit& Edit, char32_t Typed, char32_t Kept)
{
    switch (FieldEdit(Kept, Edit.ReadOnly())) {
    case TFieldEdit::DeleteBack:
        Dom::DeleteBack(NodeOf(Edit));
        return true;
    case TFieldEdit::Insert:
        Dom::Insert(NodeOf(Edit), EncodeUtf8(Kept));
        return true;
    case TFieldEdit::SelectAll:
    case TFieldEdit::Copy:
    case TFieldEdit::Cut:
    case TFieldEdit::Paste:
    case TFieldEdit::Undo:
        return Kept != Typed;
    case TFieldEdit::Nothing:
        return true;
    }
    return true;
}

// A key the form let pass, in the focused edit field; true when the browser must not act on it. A
// printable character is left to the browser, which types it through the field's filter on its
// way in (WebTypedChar); a key that carries no text is the browser's field's own.
bool FieldKeyDown(const TKeyStroke& Key)
{
    auto* Edit = ControlOf<TEdit>(Dom::Focused());
    if (!Edit)
        return false;
    const TFieldKey Field = FieldKey(Key);
    if (Field.Kind != TFieldKey::Type)
        return Field.Kind == TFieldKey::Ignore;
    if (FieldEdit(Field.Char, false) == TFieldEdit::Insert)
        return false;
    const TFilteredChar Kept = Edit->CharTyped(Field.Char);
    return Kept.Failed || EditField(*Edit, Field.Char, Kept.Char);
}

// A key the form let pass on the focused button; true for a blank in a chord, which the
// browser's button would take for a click.
bool ButtonKeyDown(const TKeyStroke& Key)
{
    return ControlOf<TBitBtn>(Dom::Focused()) && Key.Char == U' ' && !PressesButton(Key);
}

} // namespace

extern "C" {

// A key pressed on the page; true when the program took it and the browser must not act on it.
int WebKeyDown(int Code, int Char, int Place, int Modifiers)
{
    TForm* Form = Application->MainForm();
    if (!Form)
        return 0;
    const TKeyStroke Key = StrokeOf(Code, Char, Place, Modifiers);
    bool Taken = false;
    Dispatch([&] { Taken = Form->KeyDown(Key) || FieldKeyDown(Key) || ButtonKeyDown(Key); });
    return Taken;
}

// Whether a key pressed while a dead key is pending ends it, to be acted on once it has ended.
int WebEndsComposition(int Code, int Char, int Place, int Modifiers)
{
    return EndsComposition(StrokeOf(Code, Char, Place, Modifiers));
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

// Whether a press of the mouse on the node's control gives it the focus; on anything else (a
// label, a panel, a group box, the form, the page beside it) the page keeps the focus where it was.
int WebClickFocuses(int Node)
{
    const auto* Control = Node == Dom::None ? nullptr : ControlOf<TControl>(Node);
    return Control && Control->ClickFocuses();
}

void WebClick(int Node)
{
    Dispatch([&] {
        if (auto* Button = ControlOf<TBitBtn>(Node))
            Button->Click();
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

// The page's window was activated again: the focus goes where the form says.
void WebActivated()
{
    Dispatch([] {
        if (TForm* Form = Application->MainForm())
            Form->Activated();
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
