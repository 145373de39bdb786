#pragma once

#include <functional>

// A handler method of a form, bound by the design's generated code as a pointer to the member
// function of the name the design gives, so that a name the form lacks fails the build.
template <class... TArguments> class TMethod {
public:
    TMethod() = default;
    template <class TForm>
    TMethod(TForm* Form, void (TForm::*Handler)(TArguments...))
        : Call([Form, Handler](TArguments... Arguments) { (Form->*Handler)(Arguments...); })
    {
    }

    explicit operator bool() const { return bool(Call); }
    void operator()(TArguments... Arguments) const { Call(Arguments...); }

private:
    std::function<void(TArguments...)> Call;
};
