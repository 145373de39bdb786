#include "platform/Application.h"

#include "platform/Backend.h"
#include "platform/ErrorReport.h"
#include "platform/MessageBox.h"

static TApplication TheApplication;
TApplication* Application = &TheApplication;

TApplication::TApplication()
    : FTitle(ApplicationTitle(ExecutablePath()))
{
}

TApplication::~TApplication() = default;

void TApplication::AddForm(TForm* Form, TFormDeleter Deleter)
{
    FForms.emplace_back(Form, Deleter);
    if (!FMainForm)
        FMainForm = Form;
}

void TApplication::FreeForms()
{
    FForms.clear();
    FMainForm = nullptr;
}

void TApplication::ShowException(const Exception& E)
{
    RunMessageBox(MessageBoxFor(FTitle, ErrorReportText(E.Message), biError));
}
