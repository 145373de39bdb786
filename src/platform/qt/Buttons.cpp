#include "platform/Buttons.h"

#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <functional>

#include "platform/Forms.h"
#include "platform/Text.h"

namespace {

// Above a device pixel ratio of 1 the picture is made from the one drawn at twice the size, brought
// to the exact device size: the toolkit would take the 18x18 one for any ratio below 2 and enlarge
// it, blurred.
QPixmap LoadGlyph(const QString& Picture, qreal Ratio)
{
    if (Ratio <= 1)
        return QPixmap(Picture);
    QString Large = Picture;
    Large.insert(Large.lastIndexOf(u'.'), QLatin1String("@2x"));
    QPixmap Glyph(Large);
    const int Size = qRound(GlyphSize * Ratio);
    if (!Glyph.isNull() && Glyph.width() != Size)
        Glyph = Glyph.scaled(Size, Size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    Glyph.setDevicePixelRatio(Ratio);
    return Glyph;
}

// The disabled form of a picture: its silhouette embossed, light below right, shadow on top.
QPixmap Embossed(const QPixmap& Glyph, const QPalette& Palette)
{
    const QImage Source = Glyph.toImage().convertToFormat(QImage::Format_ARGB32);
    auto Silhouette = [&](QColor Colour) {
        QImage Image(Source.size(), QImage::Format_ARGB32);
        for (int Y = 0; Y < Source.height(); ++Y)
            for (int X = 0; X < Source.width(); ++X) {
                Colour.setAlpha(qAlpha(Source.pixel(X, Y)) > 127 ? 255 : 0);
                Image.setPixel(X, Y, Colour.rgba());
            }
        return Image;
    };
    const qreal Ratio = Glyph.devicePixelRatio();
    QImage Result(Source.size(), QImage::Format_ARGB32);
    Result.fill(Qt::transparent);
    QPainter Painter(&Result);
    Painter.drawImage(QPointF(Ratio, Ratio), Silhouette(Palette.color(QPalette::Light)));
    Painter.drawImage(QPointF(0, 0), Silhouette(Palette.color(QPalette::Dark)));
    Painter.end();
    QPixmap Pixmap = QPixmap::fromImage(Result);
    Pixmap.setDevicePixelRatio(Ratio);
    return Pixmap;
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
        FGlyph = LoadGlyph(
            QStringLiteral(":/bitbtn/%1.png").arg(QLatin1String(Picture)), devicePixelRatioF());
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
            FDisabledGlyph = Embossed(FGlyph, palette());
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
