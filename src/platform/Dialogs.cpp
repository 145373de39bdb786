#include "platform/Dialogs.h"

#include "platform/Application.h"
#include "platform/MessageBox.h"

int MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons, int)
{
    const bool Error = DlgType == mtError;
    RunMessageBox(
        MessageBoxFor(Error ? "Fehler" : "Informationen", Msg, Error ? biError : biInformation),
        Application->MainForm());
    return mrOk;
}
