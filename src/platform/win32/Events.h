#pragma once

#include <functional>

#include "platform/Dispatch.h"

// The base of every object the design creates; handlers receive it as their Sender.
class TObject {
public:
    virtual ~TObject() = default;
};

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
