#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/SysUtils.h"

class TForm;

// The application object: start-up, the event loop, the error report and the end.
class TApplication {
public:
    TApplication();
    ~TApplication();

    void Initialize();
    template <class TFormClass> void CreateForm(TFormClass*& Reference)
    {
        Reference = new TFormClass();
        AddForm(Reference, [](TForm* Form) { delete static_cast<TFormClass*>(Form); });
        Reference->Loaded();
    }
    void Run();
    void Terminate();

    const std::string& Title() const { return FTitle; }
    TForm* MainForm() const { return FMainForm; }

    void ShowException(const Exception& E);
    // There is no help viewer; a help request is refused.
    bool HelpContext(int) { return false; }

private:
    using TFormDeleter = void (*)(TForm*);

    void AddForm(TForm* Form, TFormDeleter Deleter);
    void FreeForms();

    std::string FTitle;
    TForm* FMainForm = nullptr;
    std::vector<std::unique_ptr<TForm, TFormDeleter>> FForms;
};

// Only declared here (Application.cpp defines it); clang-tidy on emscripten's target reads it as a
// dynamic initialisation in a header.
extern TApplication* Application; // NOLINT(bugprone-dynamic-static-initializers)
