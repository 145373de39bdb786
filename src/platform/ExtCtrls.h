#pragma once

#include "platform/Controls.h"

// A raised panel with its caption centred both ways.
class TPanel : public TControl {
public:
    using TControl::TControl;

    void CreatePeer() override;
};
