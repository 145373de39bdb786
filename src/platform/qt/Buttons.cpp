#include "platform/Buttons.h"

#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <cstddef>
#include <functional>

#include "platform/Forms.h"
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

TBitBtn::TBitBtn(QWidget* Parent)
    : TDesigned(Parent)
{
    // Every activation, whether by mouse, Space or keyboard, goes through Click().
    connect(this, &QAbstractButton::clicked, this, [this] { Click(); });
}

void TBitBtn::SetKind(TBitBtnKind Kind)
{
    SetCaption(CaptionForKind(Caption(), FKind, Kind));
    FKind = Kind;
    setDefault(Default());
    LoadPictures();
}

void TBitBtn::SetCaption(const std::string& Caption)
{
    FCaption = QString::fromStdString(Caption);
    // The caption is painted here, not by QPushButton, so the toolkit's own mnemonic shortcut
    // (with its delayed click) never exists; the form handles access keys itself.
    setAccessibleName(QString::fromStdString(StripAccessKey(Caption)));
    updateGeometry();
    update();
}

char32_t TBitBtn::AccessKey() const
{
    return ::AccessKey(FCaption.toStdString());
}

void TBitBtn::SetEnabled(bool Enabled)
{
    if (!Enabled && hasFocus())
        window()->setFocus(Qt::OtherFocusReason);
    setEnabled(Enabled);
}

void TBitBtn::Click()
{
    std::function<void()> Handler;
    if (OnClick)
        Handler = [this] { OnClick(this); };
    PerformClick(
        FKind, InheritedHelpContext(),
        [this] {
            if (auto* Form = qobject_cast<TForm*>(window()))
                Form->Close();
        },
        Handler);
}

int TBitBtn::InheritedHelpContext() const
{
    for (const QWidget* W = this; W; W = W->parentWidget())
        if (const int Context = W->property("HelpContext").toInt())
            return Context;
    return 0;
}

void TBitBtn::LoadPictures()
{
    FGlyph = QPixmap();
    if (const char* Picture = KindInfo(FKind).Picture)
        FGlyph = LoadGlyph(Picture, devicePixelRatioF());
    // Embossed when first painted disabled: most buttons never are, and start-up is spared it.
    FDisabledGlyph = QPixmap();
    update();
}

void TBitBtn::paintEvent(QPaintEvent*)
{
    QStylePainter Painter(this);
    QStyleOptionButton Option;
    initStyleOption(&Option);
    Option.text.clear();
    Option.icon = QIcon();
    Option.features &= ~(QStyleOptionButton::DefaultButton | QStyleOptionButton::AutoDefaultButton);
    if (const auto* Form = qobject_cast<const TForm*>(window());
        Form && Form->ShowsDefaultFrame(*this))
        Option.features |= QStyleOptionButton::DefaultButton;
    Painter.drawControl(QStyle::CE_PushButtonBevel, Option);

    const bool Enabled = isEnabled();
    const QSize Text = fontMetrics().size(Qt::TextShowMnemonic, FCaption);
    const TButtonFace Face =
        ButtonFace(width(), height(), Text.width(), Text.height(), !FGlyph.isNull(), isDown(), {});
    if (!FGlyph.isNull()) {
        if (!Enabled && FDisabledGlyph.isNull())
            FDisabledGlyph = DisabledGlyph(FGlyph, palette());
        Painter.drawPixmap(Face.Glyph.Left, Face.Glyph.Top, Enabled ? FGlyph : FDisabledGlyph);
    }
    const QRect TextRect(
        Face.Caption.Left, Face.Caption.Top, Face.Caption.Width, Face.Caption.Height);
    if (Enabled) {
        Painter.setPen(palette().color(QPalette::ButtonText));
    } else {
        Painter.setPen(palette().color(QPalette::Light));
        Painter.drawText(TextRect.translated(1, 1), Qt::TextShowMnemonic, FCaption);
        Painter.setPen(palette().color(QPalette::Dark));
    }
    Painter.drawText(TextRect, Qt::TextShowMnemonic, FCaption);

    if (hasFocus()) {
        QStyleOptionFocusRect Focus;
        Focus.initFrom(this);
        Focus.rect = QRect(Face.Focus.Left, Face.Focus.Top, Face.Focus.Width, Face.Focus.Height);
        Painter.drawPrimitive(QStyle::PE_FrameFocusRect, Focus);
    }
}
