#pragma once

#include <initializer_list>
#include <string>

enum TMsgDlgType { mtError, mtInformation };
enum TMsgDlgBtn { mbOK };

// The buttons a dialog offers; one "OK" is the only one the program's dialogs show.
using TMsgDlgButtons = std::initializer_list<TMsgDlgBtn>;

constexpr int mrOk = 1;

// Shows Msg (lines separated by carriage returns) in a modal dialog and returns once the user
// has dismissed it. HelpCtx 0 means no help.
int MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx);
