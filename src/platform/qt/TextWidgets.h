#pragma once

#include <QGroupBox>
#include <QLabel>

#include "platform/qt/PeerWidget.h"

class TEdit;
class TGroupBox;
class TLabel;
class TPanel;

// The peer of a label (plain text, aligned at the top as the label says) or of a panel (raised,
// its caption centred both ways).
class TLabelWidget final : public TPeerWidget<QLabel> {
    Q_OBJECT

public:
    explicit TLabelWidget(TLabel& Label);
    explicit TLabelWidget(TPanel& Panel);

private:
    void ShowChange(TChange What) override;
};

// Makes Widget, Edit's, the buddy of every label that names Edit, for a screen reader: a label
// made before the field finds no widget to name.
void LinkLabelsTo(const TEdit& Edit, QWidget& Widget);

class TGroupBoxWidget final : public TPeerWidget<QGroupBox> {
    Q_OBJECT

public:
    explicit TGroupBoxWidget(TGroupBox& GroupBox);

private:
    void ShowChange(TChange What) override;
};

// The widget that measures texts is the toolkit's, and goes before it.
void FreeMeasuringLabel();
