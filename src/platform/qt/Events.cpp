#include "platform/Events.h"

#include <QObject>

void InvokeMetaMethod(QObject* Receiver, int MethodIndex, void** Arguments)
{
    Receiver->qt_metacall(QMetaObject::InvokeMetaMethod, MethodIndex, Arguments);
}
