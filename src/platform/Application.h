#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/SysUtils.h"

class TForm;

// The application object: start-up, the event loop, the error report and the end. Each back end
// implements what the toolkit does; the forms' ownership is shared.
class TApplication {
public:
    TApplication();
    ~TApplication();

    void Initialize();
    template <class TFormClass> void CreateForm(TFormClass*& Reference)
    {
        Reference = new TFormClass();
        AddForm(Reference);
    }
    void Run();
    void Terminate();

    const std::string& Title() const { return FTitle; }
    TForm* MainForm() const { return FMainForm; }

    void ShowException(const Exception& E);
    // There is no help viewer; a help request is refused.
    bool HelpContext(int) { return false; }

private:
    void AddForm(TForm* Form);

    std::string FTitle;
    TForm* FMainForm = nullptr;
    std::vector<std::unique_ptr<TForm>> FForms;
};

extern TApplication* Application;
