#include "platform/Buttons.h"

#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <cstddef>

#include "platform/Forms.h"
#include "platform/Glyphs.h"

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

// The caption as read aloud: "&" marks the access key, "&&" stands for "&".
QString StripAccessKey(const QString& Caption)
{
    QString Plain;
    for (qsizetype I = 0; I < Caption.size(); ++I) {
        if (Caption[I] == u'&' && I + 1 < Caption.size())
            ++I;
        Plain += Caption[I];
    }
    return Plain;
}

} // namespace

TBitBtn::TBitBtn(QWidget* Parent)
    : QPushButton(Parent)
{
    // Every activation, whether by mouse, Space or keyboard, goes through Click().
    connect(this, &QAbstractButton::clicked, this, [this] { Click(); });
}

void TBitBtn::setKind(TBitBtnKind Kind)
{
    if (FCaption.isEmpty() || FCaption == QString::fromUtf8(KindInfo(FKind).Caption))
        setCaption(QString::fromUtf8(KindInfo(Kind).Caption));
    FKind = Kind;
    setDefault(Default());
    LoadPictures();
}

void TBitBtn::setCaption(const QString& Caption)
{
    FCaption = Caption;
    // The caption is painted here, not by QPushButton, so the toolkit's own mnemonic shortcut
    // (with its delayed click) never exists; the form handles access keys itself.
    setAccessibleName(StripAccessKey(Caption));
    updateGeometry();
    update();
}

QChar TBitBtn::AccessKey() const
{
    for (qsizetype I = 0; I + 1 < FCaption.size(); ++I) {
        if (FCaption[I] != u'&')
            continue;
        if (FCaption[I + 1] != u'&')
            return FCaption[I + 1].toUpper();
        ++I;
    }
    return {};
}

void TBitBtn::SetEnabled(bool Enabled)
{
    if (!Enabled && hasFocus())
        window()->setFocus(Qt::OtherFocusReason);
    setEnabled(Enabled);
}

void TBitBtn::Click()
{
    if (FKind == bkClose) {
        if (auto* Form = qobject_cast<TForm*>(window()))
            Form->Close();
        return;
    }
    if (FKind == bkHelp && ShowHelpContext())
        return;
    if (OnClick)
        Dispatch([this] { OnClick(this); });
}

bool TBitBtn::ShowHelpContext()
{
    for (QWidget* W = this; W; W = W->parentWidget()) {
        const int Context = W->property("HelpContext").toInt();
        if (Context != 0) {
            // A help context stands for the click, whether or not help can be shown.
            Application->HelpContext(Context);
            return true;
        }
    }
    return false;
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
    Painter.drawControl(QStyle::CE_PushButtonBevel, Option);

    const bool Enabled = isEnabled();
    const QSize Text = fontMetrics().size(Qt::TextShowMnemonic, FCaption);
    const int GlyphWidth = FGlyph.isNull() ? 0 : GlyphSize + GlyphSpacing;
    const int Shift = isDown() ? 1 : 0;
    const int Left = (width() - GlyphWidth - Text.width()) / 2 + Shift;
    if (GlyphWidth && !Enabled && FDisabledGlyph.isNull())
        FDisabledGlyph = DisabledGlyph(FGlyph, palette());
    if (GlyphWidth)
        Painter.drawPixmap(
            Left, (height() - GlyphSize) / 2 + Shift, Enabled ? FGlyph : FDisabledGlyph);
    const QRect TextRect(
        Left + GlyphWidth, (height() - Text.height()) / 2 + Shift, Text.width(), Text.height());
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
        Focus.rect = rect().adjusted(4, 4, -4, -4);
        Painter.drawPrimitive(QStyle::PE_FrameFocusRect, Focus);
    }
}
