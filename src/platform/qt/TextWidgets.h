#pragma once

#include <QGroupBox>
#include <QLabel>

#include "platform/qt/PeerWidget.h"

class TEdit;
class TGroupBox;
class TLabel;
class TPanel;

// A label's peer: plain text, aligned at the top as the label says.
class TLabelWidget final : public TPeerWidget<QLabel> {
    Q_OBJECT

public:
    explicit TLabelWidget(TLabel& Label);

private:
    void Show(TChange What) override;
};

// Makes Widget, Edit's, the buddy of every label that names Edit, for a screen reader: a label
// made before the field finds no widget to name.
void LinkLabelsTo(const TEdit& Edit, QWidget& Widget);

// A panel's peer: raised, its caption centred both ways.
class TPanelWidget final : public TPeerWidget<QLabel> {
    Q_OBJECT

public:
    explicit TPanelWidget(TPanel& Panel);

private:
    void Show(TChange What) override;
};

class TGroupBoxWidget final : public TPeerWidget<QGroupBox> {
    Q_OBJECT

public:
    explicit TGroupBoxWidget(TGroupBox& GroupBox);

private:
    void Show(TChange What) override;
};

// The widget that measures texts is the toolkit's, and goes before it.
void FreeMeasuringLabel();
