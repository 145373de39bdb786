#pragma once

#include "platform/Controls.h"

// A raised panel with its caption centred both ways.
class TPanel : public TControl {
public:
    using TControl::TControl;

protected:
    const char* Tag() const override { return "div"; }
    const char* ClassName() const override { return "TPanel"; }
    void ShowCaption() override;
};
