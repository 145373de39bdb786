#include "platform/Application.h"

#include "platform/Backend.h"
#include "platform/ErrorReport.h"
#include "platform/Forms.h"
#include "platform/MessageBox.h"

static TApplication TheApplication;
TApplication* Application = &TheApplication;

TApplication::TApplication()
    : FTitle(ApplicationTitle(Backend::ExecutablePath()))
{
}

TApplication::~TApplication() = default;

void TApplication::Initialize()
{
    Backend::Start();
}

void TApplication::Run()
{
    if (FMainForm) {
        FMainForm->Show();
        Backend::Run();
    }
    // Freed here, while the toolkit still exists.
    FreeForms();
    Backend::Stop();
}

void TApplication::Terminate()
{
    Backend::Quit();
}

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
