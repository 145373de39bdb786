#include "platform/Application.h"

#include "platform/Forms.h"

static TApplication TheApplication;
TApplication* Application = &TheApplication;

TApplication::~TApplication() = default;

void TApplication::AddForm(TForm* Form)
{
    FForms.emplace_back(Form);
    Form->Loaded();
    if (!FMainForm)
        FMainForm = Form;
}
