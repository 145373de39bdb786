#include "platform/web/Dom.h"

#include <cstdint>
#include <cstdlib>
#include <emscripten.h>

// The JavaScript side of each call is in page.js (Page); backslashes in these bodies would break
// the link, so anything longer than a call lives there.

// clang-format off
EM_JS(int, JsAdopt, (const char* Id, const char* Tag, int Parent), {
    return Page.adopt(UTF8ToString(Id), UTF8ToString(Tag), Parent);
});
EM_JS(int, JsPart, (int Parent, const char* Tag), { return Page.part(Parent, UTF8ToString(Tag)); });
EM_JS(int, JsById, (const char* Id), {
    return Page.handle(document.getElementById(UTF8ToString(Id)));
});
EM_JS(void, JsSetText, (int Node, const char* Text, int Length), {
    Page.nodes[Node].textContent = Page.text(Text, Length);
});
EM_JS(void, JsSetCaption, (int Node, const char* Before, const char* Key, const char* After), {
    Page.setCaption(Page.nodes[Node], UTF8ToString(Before), UTF8ToString(Key), UTF8ToString(After));
});
EM_JS(void, JsSetAttribute, (int Node, const char* Name, const char* Value), {
    Page.nodes[Node].setAttribute(UTF8ToString(Name), UTF8ToString(Value));
});
EM_JS(void, JsRemoveAttribute, (int Node, const char* Name), {
    Page.nodes[Node].removeAttribute(UTF8ToString(Name));
});
EM_JS(void, JsSetFlag, (int Node, const char* Property, int Value), {
    var element = Page.nodes[Node];
    var name = UTF8ToString(Property);
    if (name in element) element[name] = !!Value;
});
EM_JS(void, JsSetStyle, (int Node, const char* Property, const char* Value), {
    Page.nodes[Node].style.setProperty(UTF8ToString(Property), UTF8ToString(Value));
});
EM_JS(void, JsSetPixelStyle, (int Node, const char* Property, double Pixels), {
    Page.nodes[Node].style.setProperty(UTF8ToString(Property), Pixels + 'px');
});
EM_JS(void, JsSetClass, (int Node, const char* Class, int On), {
    Page.nodes[Node].classList.toggle(UTF8ToString(Class), !!On);
});
EM_JS(char*, JsValue, (int Node, int* Length), {
    return Page.string(Page.nodes[Node].value, Length);
});
EM_JS(void, JsSetValue, (int Node, const char* Value, int Length), {
    Page.nodes[Node].value = Page.text(Value, Length);
});
EM_JS(void, JsFocus, (int Node), { Page.nodes[Node].focus(); });
EM_JS(void, JsSelectAll, (int Node), { Page.nodes[Node].select(); });
EM_JS(void, JsDeleteBack, (int Node), { Page.deleteBack(Page.nodes[Node]); });
EM_JS(void, JsInsert, (int Node, const char* Text, int Length), {
    Page.insert(Page.nodes[Node], Page.text(Text, Length));
});
EM_JS(int, JsFocused, (), { return Page.focused(); });
EM_JS(void, JsListen, (int Node, int Events), { Page.listen(Page.nodes[Node], Events); });
EM_JS(void, JsViewport, (int* Out), {
    HEAP32[Out >> 2] = document.documentElement.clientWidth;
    HEAP32[(Out >> 2) + 1] = document.documentElement.clientHeight;
});
EM_JS(int, JsIsTouchScreen, (), { return matchMedia('(pointer: coarse)').matches; });
EM_JS(double, JsPixelRatio, (), { return devicePixelRatio || 1; });
EM_JS(void, JsMeasureText, (const char* Family, int Height, int Bold, int Italic, const char* Text,
    int Length, int WrapWidth, double* Out), {
    Page.measureText(UTF8ToString(Family), Height, Bold, Italic, Page.text(Text, Length), WrapWidth,
        Out);
});
EM_JS(std::uint32_t*, JsShownPicture, (int Image, int* Size), {
    return Page.shownPicture(Page.nodes[Image], Size);
});
EM_JS(void, JsSetPixels, (int Canvas, const std::uint32_t* Pixels, int Width, int Height), {
    Page.setPixels(Page.nodes[Canvas], Pixels, Width, Height);
});
EM_JS(char*, JsScriptPath, (int* Length), { return Page.string(Page.scriptPath, Length); });
EM_JS(void, JsShowEnded, (), { Page.showEnded(); });
EM_JS(void, JsAnnounce, (const char* Text, int Length), { Page.announce(Page.text(Text, Length)); });
// clang-format on

namespace Dom {

namespace {

// Text from the page, which may hold NUL characters as any other.
std::string Taken(char* Text, int Length)
{
    std::string Result(Text, size_t(Length));
    std::free(Text);
    return Result;
}

} // namespace

TNode Adopt(const std::string& Id, const char* Tag, TNode Parent)
{
    return JsAdopt(Id.c_str(), Tag, Parent);
}

TNode Part(TNode Parent, const char* Tag)
{
    return JsPart(Parent, Tag);
}

TNode ById(const char* Id)
{
    return JsById(Id);
}

void SetText(TNode Node, const std::string& Text)
{
    JsSetText(Node, Text.data(), int(Text.size()));
}

void SetCaption(
    TNode Node, const std::string& Before, const std::string& Key, const std::string& After)
{
    JsSetCaption(Node, Before.c_str(), Key.c_str(), After.c_str());
}

void SetAttribute(TNode Node, const char* Name, const std::string& Value)
{
    JsSetAttribute(Node, Name, Value.c_str());
}

void RemoveAttribute(TNode Node, const char* Name)
{
    JsRemoveAttribute(Node, Name);
}

void SetFlag(TNode Node, const char* Property, bool Value)
{
    JsSetFlag(Node, Property, Value);
}

void SetPixelStyle(TNode Node, const char* Property, double Pixels)
{
    JsSetPixelStyle(Node, Property, Pixels);
}

void SetStyle(TNode Node, const char* Property, const std::string& Value)
{
    JsSetStyle(Node, Property, Value.c_str());
}

void SetClass(TNode Node, const char* Class, bool On)
{
    JsSetClass(Node, Class, On);
}

std::string Value(TNode Node)
{
    int Length = 0;
    char* Text = JsValue(Node, &Length);
    return Taken(Text, Length);
}

void SetValue(TNode Node, const std::string& Value)
{
    JsSetValue(Node, Value.data(), int(Value.size()));
}

void Focus(TNode Node)
{
    JsFocus(Node);
}

void SelectAll(TNode Node)
{
    JsSelectAll(Node);
}

void DeleteBack(TNode Node)
{
    JsDeleteBack(Node);
}

void Insert(TNode Node, const std::string& Text)
{
    JsInsert(Node, Text.data(), int(Text.size()));
}

TNode Focused()
{
    return JsFocused();
}

void Listen(TNode Node, TEvents Events)
{
    JsListen(Node, static_cast<int>(Events));
}

TRect Viewport()
{
    int Out[2] = {0, 0};
    JsViewport(Out);
    return {0, 0, Out[0], Out[1]};
}

bool IsTouchScreen()
{
    return JsIsTouchScreen() != 0;
}

double PixelRatio()
{
    return JsPixelRatio();
}

Backend::TTextExtent MeasureText(const TFont& Font, const std::string& Text, int WrapWidth)
{
    double Out[4] = {0, 0, 0, 0};
    JsMeasureText(Font.Name.c_str(), Font.Height, Font.Style & fsBold, Font.Style & fsItalic,
        Text.data(), int(Text.size()), WrapWidth, Out);
    return {int(Out[0]), int(Out[1]), Out[2], Out[3]};
}

TGlyphPixels ShownPicture(TNode Image)
{
    int Size[2] = {0, 0};
    std::uint32_t* Pixels = JsShownPicture(Image, Size);
    if (!Pixels)
        return {};
    TGlyphPixels Picture {Size[0], Size[1], {Pixels, Pixels + size_t(Size[0]) * size_t(Size[1])}};
    std::free(Pixels);
    return Picture;
}

void SetPixels(TNode Canvas, const TGlyphPixels& Picture)
{
    JsSetPixels(Canvas, Picture.Pixels.data(), Picture.Width, Picture.Height);
}

std::string ScriptPath()
{
    int Length = 0;
    char* Text = JsScriptPath(&Length);
    return Taken(Text, Length);
}

void ShowEnded()
{
    JsShowEnded();
}

void Announce(const std::string& Text)
{
    JsAnnounce(Text.data(), int(Text.size()));
}

} // namespace Dom
