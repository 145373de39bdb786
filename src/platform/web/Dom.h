#pragma once

#include <string>

#include "platform/Backend.h"
#include "platform/Glyphs.h"
#include "platform/Graphics.h"

// The page's document as the controls see it: elements by handle, changed only through these
// calls (text always as text, never as markup). page.js holds the elements and forwards their
// events to the exported entry points in Application.cpp.
namespace Dom {

using TNode = int;
constexpr TNode None = 0;

// The element of that id, as the page has it already (written before the program loaded), or a
// new one of that tag at the end of Parent; None for an Id creates an element without an id.
TNode Adopt(const std::string& Id, const char* Tag, TNode Parent);
// The first child of Parent with that tag, made when missing.
TNode Part(TNode Parent, const char* Tag);
// An element of the page around the program.
TNode ById(const char* Id);

void SetText(TNode Node, const std::string& Text);
// The caption with its access letter underlined.
void SetCaption(
    TNode Node, const std::string& Before, const std::string& Key, const std::string& After);
void SetAttribute(TNode Node, const char* Name, const std::string& Value);
void RemoveAttribute(TNode Node, const char* Name);
// A boolean property of the element, such as disabled, readOnly or hidden, where it has one.
void SetFlag(TNode Node, const char* Property, bool Value);
void SetStyle(TNode Node, const char* Property, const std::string& Value);
// A length in CSS pixels, fractions kept (formatted by the page, not the program).
void SetPixelStyle(TNode Node, const char* Property, double Pixels);
void SetClass(TNode Node, const char* Class, bool On);

std::string Value(TNode Node);
void SetValue(TNode Node, const std::string& Value);

void Focus(TNode Node);
// Selects an edit field's whole text.
void SelectAll(TNode Node);
// An edit field's own editing, as its Backspace and typing do: the selection or else the character
// before the caret deleted; text put in place of the selection, within the maximum length. Neither
// changes a read-only field.
void DeleteBack(TNode Node);
void Insert(TNode Node, const std::string& Text);
// The element that has the focus, None when it is none of the program's.
TNode Focused();

// Which of its events an element forwards to the program.
enum class TEvents { Click, Edit, Focus };
void Listen(TNode Node, TEvents Events);

// The page's visible area in CSS pixels.
TRect Viewport();
// Whether the page is used with a finger rather than a mouse.
bool IsTouchScreen();
// Device pixels to a CSS pixel, as the screen and the page's zoom make it.
double PixelRatio();

// A text as the page lays out a label's in the font (at its shown height), on one line or wrapped
// at WrapWidth when that is not 0: its extent, rounded up to whole pixels, and the font's ascent
// and descent.
Backend::TTextExtent MeasureText(const TFont& Font, const std::string& Text, int WrapWidth);

// The pixels of an <img> as the page shows it: the rendition it took for the screen's pixels.
// None while that has not loaded; the image's parent is told of every load from the first call
// on (WebPictureLoaded).
TGlyphPixels ShownPicture(TNode Image);
// Draws the pixels into a <canvas>, one canvas pixel each.
void SetPixels(TNode Canvas, const TGlyphPixels& Picture);

// The script's own address, as the page loaded it.
std::string ScriptPath();

// Has a screen reader read the text out, also when it is the text read last; an empty text takes
// the last one back, so that nothing stale is left to be read.
void Announce(const std::string& Text);

// The program has ended: the page says so and passes nothing to it any more.
void ShowEnded();

} // namespace Dom
