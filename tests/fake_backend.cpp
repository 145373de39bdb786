#include "fake_backend.h"

#include <map>
#include <memory>
#include <stdexcept>

#include "platform/Backend.h"
#include "platform/Buttons.h"
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"

namespace Fake {

TState& State()
{
    static TState S;
    return S;
}

namespace {

std::map<const TControl*, TEditText> EditTexts;

const char* ChangeName(TChange What)
{
    switch (What) {
    case TChange::Metrics:
        return "Bounds";
    case TChange::Caption:
        return "Caption";
    case TChange::Enabled:
        return "Enabled";
    case TChange::Visible:
        return "Visible";
    case TChange::ReadOnly:
        return "ReadOnly";
    case TChange::DefaultFrame:
        return "DefaultFrame";
    }
    return "?";
}

template <class TBase> class TRecordingPeer : public TBase {
public:
    explicit TRecordingPeer(TControl& Control)
        : FControl(Control)
    {
    }
    void Update(TChange What) override
    {
        State().Updates.push_back(FControl.Name() + ":" + ChangeName(What));
    }
    void Focus() override { State().NativeFocus = FControl.Name(); }

protected:
    TControl& FControl;
};

class TEditPeerFake : public TRecordingPeer<TEditPeer> {
public:
    using TRecordingPeer::TRecordingPeer;
    std::string Text() const override { return EditText(FControl).Text; }
    void SetText(const std::string& Text) override { EditText(FControl) = {Text, false}; }
    void SelectAll() override { EditText(FControl).SelectedAll = true; }
    void Announce(const std::string& Text) override { State().Announced.push_back(Text); }
};

class TFormPeerFake : public TRecordingPeer<TFormPeer> {
public:
    using TRecordingPeer::TRecordingPeer;
    void Show() override { static_cast<TForm&>(FControl).Activated(); }
    void Close() override { State().Updates.push_back(FControl.Name() + ":Closed"); }
};

} // namespace

TEditText& EditText(const TControl& Edit)
{
    return EditTexts[&Edit];
}

void Reset()
{
    State() = {};
    EditTexts.clear();
}

} // namespace Fake

namespace Backend {

using namespace Fake;

void Start()
{
}
void Run()
{
    State().Running = true;
}
void Quit()
{
    State().QuitCalled = true;
}
void Stop()
{
    State().Running = false;
}

std::string ExecutablePath()
{
    return "/opt/zarvel/bin/pZarvel";
}

TScreen Screen()
{
    return {State().PixelsPerInch, {0, 0, 1280, 1024}};
}

TTextExtent MeasureText(const TFont&, const std::string& Text, int WrapWidth)
{
    const int Width = int(Text.size()) * State().CharWidth;
    const int Lines = WrapWidth > 0 ? (Width + WrapWidth - 1) / WrapWidth : 1;
    return {WrapWidth > 0 ? WrapWidth : Width, std::max(Lines, 1) * State().LineHeight,
        State().Ascent, State().Descent};
}

std::unique_ptr<TFormPeer> MakePeer(TForm& Form)
{
    return std::make_unique<TFormPeerFake>(Form);
}
std::unique_ptr<TPeer> MakePeer(TLabel& Label)
{
    return std::make_unique<TRecordingPeer<TPeer>>(Label);
}
std::unique_ptr<TPeer> MakePeer(TGroupBox& GroupBox)
{
    return std::make_unique<TRecordingPeer<TPeer>>(GroupBox);
}
std::unique_ptr<TPeer> MakePeer(TPanel& Panel)
{
    return std::make_unique<TRecordingPeer<TPeer>>(Panel);
}
std::unique_ptr<TEditPeer> MakePeer(TEdit& Edit)
{
    return std::make_unique<TEditPeerFake>(Edit);
}
std::unique_ptr<TPeer> MakePeer(TBitBtn& Button)
{
    return std::make_unique<TRecordingPeer<TPeer>>(Button);
}

void RunMessageBox(const TMessageBox& Box)
{
    State().Boxes.push_back({Box, ModalBoxShown()});
    if (State().WhileBoxShown)
        State().WhileBoxShown();
    if (State().BoxFailuresLeft > 0) {
        --State().BoxFailuresLeft;
        throw std::runtime_error("no box today");
    }
}

} // namespace Backend
