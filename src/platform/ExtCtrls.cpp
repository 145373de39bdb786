#include "platform/ExtCtrls.h"

#include "platform/Backend.h"

void TPanel::CreatePeer()
{
    SetPeer(Backend::MakePeer(*this));
}
