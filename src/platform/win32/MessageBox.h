#pragma once

#include <string>

enum TBoxIcon { biError, biInformation };

// The modal box behind MessageDlg and the error report: the system's icon left of the text, one
// "OK" button centred below, the whole box centred on the screen.
void ShowMessageBox(const std::string& Title, const std::string& Text, TBoxIcon Icon);
