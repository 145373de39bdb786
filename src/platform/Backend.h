#pragma once

#include <memory>
#include <string>

#include "platform/Graphics.h"

class TBitBtn;
class TEdit;
class TEditPeer;
class TForm;
class TFormPeer;
class TGroupBox;
class TLabel;
struct TMessageBox;
class TPanel;
class TPeer;

// The one interface between the platform's core and a back end (Qt, Win32, the browser). The core
// calls these functions and the peers' (Peers.h); the back end calls into the core only through
// the events the controls declare for it: TForm::KeyDown, Activated, FocusChanged, CloseRequested
// and ScreenChanged, TEdit::CharTyped, TBitBtn::Click, Face and ShowsDefaultFrame.
namespace Backend {

// Starts the toolkit, runs its event loop until Quit, and ends it once the forms are freed.
void Start();
void Run();
void Quit();
void Stop();

// The full path of the running executable.
std::string ExecutablePath();

struct TScreen {
    // The toolkit's pixels per inch, in which every place and size is given.
    int PixelsPerInch = 96;
    TRect WorkArea;
};
TScreen Screen();

// A text in a font (at its shown height): its extent, wrapped at WrapWidth when that is not 0,
// and the font's ascent and descent.
struct TTextExtent {
    int Width = 0;
    int Height = 0;
    double Ascent = 0;
    double Descent = 0;
};
TTextExtent MeasureText(const TFont& Font, const std::string& Text, int WrapWidth);

// The native peer of each kind of control, made once its form is loaded.
std::unique_ptr<TFormPeer> MakePeer(TForm& Form);
std::unique_ptr<TPeer> MakePeer(TLabel& Label);
std::unique_ptr<TPeer> MakePeer(TGroupBox& GroupBox);
std::unique_ptr<TPeer> MakePeer(TPanel& Panel);
std::unique_ptr<TEditPeer> MakePeer(TEdit& Edit);
std::unique_ptr<TPeer> MakePeer(TBitBtn& Button);

// Shows the box in the toolkit's own modal window and returns once it is dismissed.
void RunMessageBox(const TMessageBox& Box);

} // namespace Backend
