#pragma once

#include <exception>
#include <functional>

// The base of every object the design creates; handlers receive it as their Sender.
class TObject {
public:
    virtual ~TObject() = default;
};

// Shows an exception that escaped an event handler in the application's error report.
void HandleEventException(std::exception_ptr E) noexcept;

// The one place through which every event handler runs: an exception it lets escape goes to the
// error report here, so that none ever unwinds through a window procedure.
template <class THandlerCall> bool Dispatch(THandlerCall&& Call) noexcept
{
    try {
        Call();
        return true;
    } catch (...) {
        HandleEventException(std::current_exception());
        return false;
    }
}

// A handler method of a form, bound by the design's generated code.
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

using TNotifyEvent = TMethod<TObject*>;
using TKeyPressEvent = TMethod<TObject*, char&>;
