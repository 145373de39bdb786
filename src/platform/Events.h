#pragma once

#include "platform/Dispatch.h"
#include "platform/Methods.h"

// The base of every object the design creates; handlers receive it as their Sender.
class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};

using TNotifyEvent = TMethod<TObject*>;
using TKeyPressEvent = TMethod<TObject*, char&>;
