#include "platform/ExtCtrls.h"

void TPanel::ShowCaption()
{
    Dom::SetText(Dom::Part(Node(), "span"), Caption());
}
