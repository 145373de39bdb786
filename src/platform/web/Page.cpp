#include <emscripten.h>
#include <string>

#include "platform/Application.h"
#include "platform/Backend.h"
#include "platform/Forms.h"
#include "platform/MessageBox.h"
#include "platform/web/Dom.h"

// Suspends the program (Asyncify) until the box is dismissed; the page takes nothing else to the
// program meanwhile.
// clang-format off
EM_ASYNC_JS(void, JsShowBox, (const char* Title, int TitleLength, const char* Text, int TextLength,
    int Error, int WidthLimit), {
    await Page.showBox(Page.text(Title, TitleLength), Page.text(Text, TextLength), !!Error, WidthLimit);
});
// clang-format on

namespace Backend {

namespace {

// A CSS pixel is a ninety-sixth of an inch, whatever the screen and the page's zoom.
constexpr int CssPixelsPerInch = 96;

} // namespace

void Start()
{
}

// The page's events call in after main() has left (page.js): the runtime stays for them, and the
// program's objects with it until the page goes.
void Run()
{
    emscripten_exit_with_live_runtime();
}

void Quit()
{
    Dom::ShowEnded();
}

// Never reached: Run does not return.
void Stop()
{
}

std::string ExecutablePath()
{
    return Dom::ScriptPath();
}

// On a touch screen the form is shown as on a denser screen, so that a finger can hit its buttons.
TScreen Screen()
{
    const TRect Viewport = Dom::Viewport();
    const TForm* Form = Application->MainForm();
    if (Form && Dom::IsTouchScreen())
        return {Form->TouchPixelsPerInch(Viewport.Width), Viewport};
    return {CssPixelsPerInch, Viewport};
}

TTextExtent MeasureText(const TFont& Font, const std::string& Text, int WrapWidth)
{
    return Dom::MeasureText(Font, Text, WrapWidth);
}

void RunMessageBox(const TMessageBox& Box)
{
    std::string Text;
    for (size_t I = 0; I < Box.Lines.size(); ++I)
        Text += (I ? "\n" : "") + Box.Lines[I];
    JsShowBox(Box.Title.data(), int(Box.Title.size()), Text.data(), int(Text.size()),
        Box.Icon == biError, Box.TextWidthLimit);
}

} // namespace Backend
