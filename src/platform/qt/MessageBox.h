#pragma once

#include <QString>
#include <QStyle>

// The modal box behind MessageDlg and the error report: icon left of the text, one "OK" button
// centred below, the whole box centred on the screen.
void ShowMessageBox(const QString& Title, const QString& Text, QStyle::StandardPixmap Icon);
