#include <emscripten.h>
#include <string>

#include "platform/Backend.h"
#include "platform/Dom.h"
#include "platform/MessageBox.h"

// Suspends the program (Asyncify) until the box is dismissed; the page takes nothing else to the
// program meanwhile.
// clang-format off
EM_ASYNC_JS(void, JsShowBox, (const char* Title, int TitleLength, const char* Text, int TextLength,
    int Error, int WidthLimit), {
    await Page.showBox(Page.text(Title, TitleLength), Page.text(Text, TextLength), !!Error, WidthLimit);
});
// clang-format on

void ShowNativeMessageBox(const TMessageBox& Message)
{
    std::string Text;
    for (size_t I = 0; I < Message.Lines.size(); ++I)
        Text += (I ? "\n" : "") + Message.Lines[I];
    JsShowBox(Message.Title.data(), int(Message.Title.size()), Text.data(), int(Text.size()),
        Message.Icon == biError, MessageTextWidthLimit(Dom::ViewportWidth()));
}
