#pragma once

#include <functional>

#include "platform/Dispatch.h"

class QObject;

using TObject = QObject;

// A handler method of a form, bound by the name the design gives for a control's event: found in
// the meta-object of a form that declares its handlers as slots, or given by the design's
// generated code as a pointer to the member function.
class TMethod {
public:
    using TCall = std::function<void(void** Arguments)>;

    TMethod() = default;
    TMethod(QObject* Receiver, int MethodIndex)
        : Receiver(Receiver)
        , MethodIndex(MethodIndex)
    {
    }
    explicit TMethod(TCall Call)
        : Call(std::move(Call))
    {
    }

    explicit operator bool() const { return Receiver != nullptr || Call; }

protected:
    void Invoke(void** Arguments) const;

private:
    QObject* Receiver = nullptr;
    int MethodIndex = -1;
    TCall Call;
};

class TNotifyEvent : public TMethod {
public:
    using TMethod::TMethod;
    static constexpr const char* Parameters = "(TObject*)";

    template <class TForm>
    TNotifyEvent(TForm* Form, void (TForm::*Handler)(TObject*))
        : TMethod([Form, Handler](void** Arguments) {
            (Form->*Handler)(*static_cast<TObject**>(Arguments[1]));
        })
    {
    }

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

    template <class TForm>
    TKeyPressEvent(TForm* Form, void (TForm::*Handler)(TObject*, char&))
        : TMethod([Form, Handler](void** Arguments) {
            (Form->*Handler)(
                *static_cast<TObject**>(Arguments[1]), *static_cast<char*>(Arguments[2]));
        })
    {
    }

    void operator()(TObject* Sender, char& Key) const
    {
        void* Arguments[] = {nullptr, &Sender, &Key};
        Invoke(Arguments);
    }
};
