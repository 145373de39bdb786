#pragma once

#include "platform/Buttons.h"
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"
#include "ui_uZarvel.h"

// The program's window. Its twelve controls are declared by the design (uZarvel.ui), which also
// binds each control's event to the handler of that name.
class TForm1 : public TForm, private Ui::TForm1 {
    Q_OBJECT

public:
    TForm1();

public slots:
    void BitBtnAuswertenClick(TObject* Sender);
    void EdtZahlwertKeyPress(TObject* Sender, char& Key);
    void BitBtnErneutClick(TObject* Sender);
    void BitBtnInformationClick(TObject* Sender);
    void BitBtnSchliessenClick(TObject* Sender);
};

extern TForm1* Form1;
