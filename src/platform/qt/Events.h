#pragma once

#include "platform/Dispatch.h"
#include "platform/Methods.h"

class QObject;

// Every object the design creates is the toolkit's; handlers receive it as their Sender.
using TObject = QObject;

using TNotifyEvent = TMethod<TObject*>;
using TKeyPressEvent = TMethod<TObject*, char&>;
