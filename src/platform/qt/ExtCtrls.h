#pragma once

#include <QLabel>
#include <string>

#include "platform/Controls.h"

// A raised panel with its caption centred both ways.
class TPanel : public TDesigned<QLabel> {
    Q_OBJECT

public:
    explicit TPanel(QWidget* Parent = nullptr);

    void SetCaption(const std::string& Caption) { setText(QString::fromStdString(Caption)); }
};
