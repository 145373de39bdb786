#include "platform/Events.h"

#include <QObject>

void TMethod::Invoke(void** Arguments) const
{
    if (Call) {
        Call(Arguments);
        return;
    }
    // The form's own meta-call reaches the handler without passing through the toolkit's
    // signal machinery, so an exception from the handler meets Dispatch first.
    Receiver->qt_metacall(QMetaObject::InvokeMetaMethod, MethodIndex, Arguments);
}
