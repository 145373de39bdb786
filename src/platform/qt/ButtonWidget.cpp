#include "platform/qt/ButtonWidget.h"

#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <cstddef>

#include "platform/Backend.h"
#include "platform/Buttons.h"
#include "platform/Glyphs.h"
#include "platform/Text.h"

namespace {

TGlyphPixels PixelsOf(const QImage& Image)
{
    const QImage Source = Image.convertToFormat(QImage::Format_ARGB32);
    TGlyphPixels Picture {Source.width(), Source.height(), {}};
    Picture.Pixels.reserve(std::size_t(Source.width()) * Source.height());
    for (int Y = 0; Y < Source.height(); ++Y) {
        const auto* Row = reinterpret_cast<const QRgb*>(Source.constScanLine(Y));
        Picture.Pixels.insert(Picture.Pixels.end(), Row, Row + Source.width());
    }
    return Picture;
}

QPixmap PixmapOf(const TGlyphPixels& Picture, qreal Ratio)
{
    const QImage Image(reinterpret_cast<const uchar*>(Picture.Pixels.data()), Picture.Width,
        Picture.Height, qsizetype(Picture.Width) * 4, QImage::Format_ARGB32);
    QPixmap Pixmap = QPixmap::fromImage(Image.copy());
    Pixmap.setDevicePixelRatio(Ratio);
    return Pixmap;
}

// The picture at its size in device pixels, from the rendition drawn at that size where there is
// one: enlarged by the toolkit, the 18 pixel one would blur.
QPixmap LoadGlyph(const char* Picture, qreal Ratio)
{
    const int Pixels = GlyphPixels(Ratio);
    const QImage Rendition(QStringLiteral(":/bitbtn/%1-%2.png")
                               .arg(QLatin1String(Picture))
                               .arg(GlyphRendition(Pixels)));
    if (Rendition.isNull())
        return {};
    if (Rendition.width() == Pixels) {
        QPixmap Glyph = QPixmap::fromImage(Rendition);
        Glyph.setDevicePixelRatio(Ratio);
        return Glyph;
    }
    return PixmapOf(Resampled(PixelsOf(Rendition), Pixels), Ratio);
}

QPixmap DisabledGlyph(const QPixmap& Glyph, const QPalette& Palette)
{
    return PixmapOf(Embossed(PixelsOf(Glyph.toImage()), Palette.color(QPalette::Light).rgba(),
                        Palette.color(QPalette::Dark).rgba()),
        Glyph.devicePixelRatio());
}

} // namespace

TButtonWidget::TButtonWidget(TBitBtn& Button)
    : TPeerWidget(Button)
{
    setDefault(Button.Default());
    // Every activation, whether by mouse, Space or keyboard, goes through the button's click.
    connect(this, &QAbstractButton::clicked, this, [this] { this->Button().Click(); });
    ShowAll();
    // Decoded now rather than in the first paint, which the user waits for.
    if (Button.Picture())
        Glyph(Button.Face(0, 0, false).Glyph.Width);
}

TBitBtn& TButtonWidget::Button() const
{
    return static_cast<TBitBtn&>(Control());
}

void TButtonWidget::ShowChange(TChange What)
{
    // The caption is painted here, not by QPushButton, so the toolkit's own mnemonic shortcut
    // (with its delayed click) never exists; the form handles access keys itself.
    if (What == TChange::Caption) {
        setAccessibleName(QString::fromStdString(StripAccessKey(Button().Caption())));
        updateGeometry();
    }
    update();
}

// The picture at its size on the face, in device pixels; embossed when first painted disabled:
// most buttons never are, and start-up is spared it.
const QPixmap& TButtonWidget::Glyph(int Size)
{
    const qreal Ratio = devicePixelRatioF();
    if (Size != FGlyphSize || Ratio != FGlyphRatio) {
        FGlyphSize = Size;
        FGlyphRatio = Ratio;
        FGlyph = LoadGlyph(Button().Picture(), Ratio * Size / GlyphSize);
        FGlyph.setDevicePixelRatio(Ratio);
        FDisabledGlyph = QPixmap();
    }
    if (!isEnabled() && FDisabledGlyph.isNull() && !FGlyph.isNull())
        FDisabledGlyph = DisabledGlyph(FGlyph, palette());
    return isEnabled() ? FGlyph : FDisabledGlyph;
}

void TButtonWidget::paintEvent(QPaintEvent*)
{
    QStylePainter Painter(this);
    QStyleOptionButton Option;
    initStyleOption(&Option);
    Option.text.clear();
    Option.icon = QIcon();
    Option.features &= ~(QStyleOptionButton::DefaultButton | QStyleOptionButton::AutoDefaultButton);
    if (Button().ShowsDefaultFrame())
        Option.features |= QStyleOptionButton::DefaultButton;
    Painter.drawControl(QStyle::CE_PushButtonBevel, Option);

    const QString Caption = QString::fromStdString(Button().Caption());
    const QSize Text = fontMetrics().size(Qt::TextShowMnemonic, Caption);
    const TButtonFace Face = Button().Face(Text.width(), Text.height(), isDown());
    if (Button().Picture())
        Painter.drawPixmap(Face.Glyph.Left, Face.Glyph.Top, Glyph(Face.Glyph.Width));
    const auto Rect = [](const TRect& R) { return QRect(R.Left, R.Top, R.Width, R.Height); };
    if (Face.Engraved) {
        Painter.setPen(palette().color(QPalette::Light));
        Painter.drawText(Rect(Face.CaptionHighlight), Qt::TextShowMnemonic, Caption);
        Painter.setPen(palette().color(QPalette::Dark));
    } else {
        Painter.setPen(palette().color(QPalette::ButtonText));
    }
    Painter.drawText(Rect(Face.Caption), Qt::TextShowMnemonic, Caption);

    if (hasFocus()) {
        QStyleOptionFocusRect Focus;
        Focus.initFrom(this);
        Focus.rect = QRect(Face.Focus.Left, Face.Focus.Top, Face.Focus.Width, Face.Focus.Height);
        Painter.drawPrimitive(QStyle::PE_FrameFocusRect, Focus);
    }
}

std::unique_ptr<TPeer> Backend::MakePeer(TBitBtn& Button)
{
    return std::make_unique<TButtonWidget>(Button);
}
