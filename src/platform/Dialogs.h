#pragma once

#include <initializer_list>
#include <string>

enum TMsgDlgType { mtError, mtInformation };
enum TMsgDlgBtn { mbOK };

class TMsgDlgButtons {
public:
    TMsgDlgButtons(std::initializer_list<TMsgDlgBtn> Buttons)
    {
        for (TMsgDlgBtn Button : Buttons)
            Bits |= 1u << Button;
    }
    bool Contains(TMsgDlgBtn Button) const { return Bits & (1u << Button); }

private:
    unsigned Bits = 0;
};

constexpr int mrOk = 1;

// Shows Msg (lines separated by carriage returns) in a modal dialog and returns once the user
// has dismissed it. HelpCtx 0 means no help.
int MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx);
