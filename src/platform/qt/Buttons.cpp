#include "platform/Buttons.h"

#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "platform/Forms.h"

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
    Painter.drawControl(QStyle::CE_PushButtonBevel, Option);

    const bool Enabled = isEnabled();
    const QSize Text = fontMetrics().size(Qt::TextShowMnemonic, FCaption);
    const int GlyphWidth = FGlyph.isNull() ? 0 : GlyphSize + GlyphSpacing;
    const int Shift = isDown() ? 1 : 0;
    const int Left = (width() - GlyphWidth - Text.width()) / 2 + Shift;
    if (GlyphWidth && !Enabled && FDisabledGlyph.isNull())
        FDisabledGlyph = Embossed(FGlyph, palette());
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
