#pragma once

#include <exception>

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

// A handler method of a form, bound by the name the design gives for a control's event.
class TMethod {
public:
    TMethod() = default;
    TMethod(QObject* Receiver, int MethodIndex)
        : Receiver(Receiver)
        , MethodIndex(MethodIndex)
    {
    }

    explicit operator bool() const { return Receiver != nullptr; }

protected:
    void Invoke(void** Arguments) const;

private:
    QObject* Receiver = nullptr;
    int MethodIndex = -1;
};

class TNotifyEvent : public TMethod {
public:
    using TMethod::TMethod;
    static constexpr const char* Parameters = "(TObject*)";

    void operator()(TObject* Sender) const
    {
        void* Arguments[] = {nullptr, &Sender};
        Invoke(Arguments);
    }
};

class TKeyPressEvent : public TMethod {
public:
    using TMethod::TMethod;
    static constexpr const char* Parameters = "(TObject*,char&)";

    void operator()(TObject* Sender, char& Key) const
    {
        void* Arguments[] = {nullptr, &Sender, &Key};
        Invoke(Arguments);
    }
};
