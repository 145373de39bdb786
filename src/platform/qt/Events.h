#pragma once

#include <exception>
#include <functional>

class QObject;

using TObject = QObject;

// Shows an exception that escaped an event handler in the application's error report.
void HandleEventException(std::exception_ptr E) noexcept;

// The one place through which every event handler runs: an exception it lets escape goes to the
// error report here, so that none ever unwinds through the toolkit's frames.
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

// Calls the meta-method MethodIndex of Receiver with the toolkit's argument array.
void InvokeMetaMethod(QObject* Receiver, int MethodIndex, void** Arguments);

// A handler method of a form: bound by the design's generated code through a pointer to the
// member function, or found by name in the meta-object of a form that declares its handlers as
// slots.
template <class... TArguments> class TMethod {
public:
    TMethod() = default;
    TMethod(QObject* Receiver, int MethodIndex)
        : Call([Receiver, MethodIndex](TArguments... Arguments) {
            void* Values[] = {nullptr, &Arguments...};
            // The form's own meta-call reaches the handler without passing through the
            // toolkit's signal machinery, so an exception from the handler meets Dispatch first.
            InvokeMetaMethod(Receiver, MethodIndex, Values);
        })
    {
    }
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

class TNotifyEvent : public TMethod<TObject*> {
public:
    using TMethod::TMethod;
    static constexpr const char* Parameters = "(TObject*)";
};

class TKeyPressEvent : public TMethod<TObject*, char&> {
public:
    using TMethod::TMethod;
    static constexpr const char* Parameters = "(TObject*,char&)";
};
