#include "platform/Dialogs.h"

#include "platform/MessageBox.h"

int MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons, int)
{
    const bool Error = DlgType == mtError;
    ShowMessageBox(Error ? QStringLiteral("Fehler") : QStringLiteral("Informationen"),
        QString::fromStdString(Msg),
        Error ? QStyle::SP_MessageBoxCritical : QStyle::SP_MessageBoxInformation);
    return mrOk;
}
