#pragma once

#include <QPixmap>
#include <QPushButton>

#include "platform/qt/PeerWidget.h"

class TBitBtn;

// A button's peer: the toolkit's push button, its face painted as the button lays it out, with
// the kind's picture (embossed while disabled) and the default frame where the form puts it.
class TButtonWidget final : public TPeerWidget<QPushButton> {
    Q_OBJECT

public:
    explicit TButtonWidget(TBitBtn& Button);

    TBitBtn& Button() const;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;

private:
    void ShowChange(TChange What) override;
    const QPixmap& Glyph(int Size);

    int FGlyphSize = 0;
    qreal FGlyphRatio = 0;
    QPixmap FGlyph;
    QPixmap FDisabledGlyph;
};
