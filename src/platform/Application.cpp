#include "platform/Application.h"

#include "platform/Backend.h"
#include "platform/Dispatch.h"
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
    RunMessageBox(MessageBoxFor(FTitle, ErrorReportText(E.Message), biError), FMainForm);
}

namespace {

// What the report says of an exception: its message, or nothing for one of no known class.
Exception Reported(const std::exception_ptr& E)
{
    try {
        std::rethrow_exception(E);
    } catch (const Exception& Error) {
        return Error;
    } catch (const std::exception& Error) {
        return Exception(Error.what());
    } catch (...) {
        return Exception("");
    }
}

} // namespace

// A report that fails is reported in its turn, once: a failure that recurs in every box ends
// there rather than opening boxes without end.
void HandleEventException(const std::exception_ptr& E) noexcept
{
    static int Reporting = 0;
    if (Reporting > 1)
        return;
    ++Reporting;
    try {
        Application->ShowException(Reported(E));
    } catch (...) {
        HandleEventException(std::current_exception());
    }
    --Reporting;
}
