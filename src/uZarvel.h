#pragma once

#include "platform/Buttons.h"
#include "platform/Events.h"
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"
#include "uZarvel_design.h"

// The program's window. Its twelve controls are declared by the design (uZarvel.ui), which also
// binds each control's event to the handler of that name.
class TForm1 : public TForm, private Design::TForm1<TForm1> {
public:
    TForm1();

    void BitBtnAuswertenClick(TObject* Sender);
    void EdtZahlwertKeyPress(TObject* Sender, char& Key);
    void BitBtnErneutClick(TObject* Sender);
    void BitBtnInformationClick(TObject* Sender);
    void BitBtnSchliessenClick(TObject* Sender);
};

// Defined in uZarvel.cpp; clang-tidy on emscripten's target reads this as a dynamic initialisation.
extern TForm1* Form1; // NOLINT(bugprone-dynamic-static-initializers)
