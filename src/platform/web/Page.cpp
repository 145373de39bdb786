#include <array>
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
EM_JS(void, JsMeasureBoxText, (const char* Text, int TextLength, int WidthLimit, int* Out), {
    Page.measureBoxText(Page.text(Text, TextLength), WidthLimit, Out);
});
EM_ASYNC_JS(void, JsShowBox, (const char* Title, int TitleLength, const char* Text, int TextLength,
    int Error, const int* Layout), {
    await Page.showBox(Page.text(Title, TitleLength), Page.text(Text, TextLength), !!Error,
        Array.from(HEAP32.subarray(Layout >> 2, (Layout >> 2) + 14)));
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
    std::array<int, 2> Measured {};
    JsMeasureBoxText(Text.data(), int(Text.size()), Box.TextWidthLimit, Measured.data());
    const TBoxLayout L = Box.Layout(Measured[0], Measured[1]);
    // The parts' rectangles in their order, then the box's size, as page.js reads them.
    const std::array<int, 14> Layout {L.Icon.Left, L.Icon.Top, L.Icon.Width, L.Icon.Height,
        L.Text.Left, L.Text.Top, L.Text.Width, L.Text.Height, L.Button.Left, L.Button.Top,
        L.Button.Width, L.Button.Height, L.Width, L.Height};
    JsShowBox(Box.Title.data(), int(Box.Title.size()), Text.data(), int(Text.size()),
        Box.Icon == biError, Layout.data());
}

} // namespace Backend
