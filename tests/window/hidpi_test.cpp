// The window at the scale factor the test is started with (QT_SCALE_FACTOR), as the X server has
// it: sizes and places in device pixels, pictures as they reach the screen.
#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QTest>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>
#include <xcb/xcb.h>

#include "WindowFixture.h"
#include "platform/qt/PeerWidget.h"
#include "uZarvel.h"

namespace {

template <class T> using XReply = std::unique_ptr<T, decltype(&std::free)>;

xcb_connection_t* Connection()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

qreal Scale()
{
    return qEnvironmentVariable("QT_SCALE_FACTOR").toDouble();
}

int Device(int DesignPixels)
{
    return qRound(DesignPixels * Scale());
}

// A rectangle of the window's design in device pixels.
QRect Device(const QRect& Design)
{
    return {
        Device(Design.x()), Device(Design.y()), Device(Design.width()), Device(Design.height())};
}

// The window's client area on the screen, and the screen's size.
struct ServerGeometry {
    QRect Client;
    QSize Screen;
};

ServerGeometry GeometryOf(const QWidget& Window)
{
    xcb_connection_t* C = Connection();
    const auto Id = static_cast<xcb_window_t>(Window.winId());
    const XReply<xcb_get_geometry_reply_t> Own(
        xcb_get_geometry_reply(C, xcb_get_geometry(C, Id), nullptr), &std::free);
    if (!Own)
        return {};
    const XReply<xcb_get_geometry_reply_t> Root(
        xcb_get_geometry_reply(C, xcb_get_geometry(C, Own->root), nullptr), &std::free);
    const XReply<xcb_translate_coordinates_reply_t> Origin(
        xcb_translate_coordinates_reply(
            C, xcb_translate_coordinates(C, Id, Own->root, 0, 0), nullptr),
        &std::free);
    if (!Root || !Origin)
        return {};
    return {QRect(Origin->dst_x, Origin->dst_y, Own->width, Own->height),
        QSize(Root->width, Root->height)};
}

// The icons the window offers the window manager (_NET_WM_ICON): width, height, then the pixels.
std::vector<QImage> OfferedIcons(const QWidget& Window)
{
    xcb_connection_t* C = Connection();
    const QByteArray Name("_NET_WM_ICON");
    const XReply<xcb_intern_atom_reply_t> Atom(
        xcb_intern_atom_reply(C, xcb_intern_atom(C, true, Name.size(), Name.constData()), nullptr),
        &std::free);
    if (!Atom)
        return {};
    const XReply<xcb_get_property_reply_t> Property(
        xcb_get_property_reply(C,
            xcb_get_property(C, false, static_cast<xcb_window_t>(Window.winId()), Atom->atom,
                XCB_ATOM_CARDINAL, 0, 1 << 20),
            nullptr),
        &std::free);
    if (!Property || Property->format != 32)
        return {};
    const auto* Data = static_cast<const quint32*>(xcb_get_property_value(Property.get()));
    const qsizetype Count = xcb_get_property_value_length(Property.get()) / 4;
    std::vector<QImage> Icons;
    for (qsizetype I = 0; I + 2 <= Count;) {
        const int Width = int(Data[I]), Height = int(Data[I + 1]);
        if (Width <= 0 || Height <= 0 || I + 2 + qsizetype(Width) * Height > Count)
            break;
        QImage Icon(Width, Height, QImage::Format_ARGB32);
        for (int Y = 0; Y < Height; ++Y)
            for (int X = 0; X < Width; ++X)
                Icon.setPixel(X, Y, Data[I + 2 + qsizetype(Y) * Width + X]);
        Icons.push_back(Icon);
        I += 2 + qsizetype(Width) * Height;
    }
    return Icons;
}

// Where, within Area of Image, every opaque pixel of Picture appears unchanged. Pixels that are
// partly transparent are mixed with what lies below, so they are left out of the comparison.
std::optional<QPoint> FindPicture(const QImage& Image, const QImage& Picture, const QRect& Area)
{
    const QImage Source = Image.convertToFormat(QImage::Format_ARGB32);
    const QImage Sought = Picture.convertToFormat(QImage::Format_ARGB32);
    std::vector<QPoint> Opaque;
    for (int Y = 0; Y < Sought.height(); ++Y)
        for (int X = 0; X < Sought.width(); ++X)
            if (qAlpha(Sought.pixel(X, Y)) == 255)
                Opaque.emplace_back(X, Y);
    const QRect Within = Area & Source.rect();
    for (int Top = Within.top(); Top + Sought.height() <= Within.bottom() + 1; ++Top)
        for (int Left = Within.left(); Left + Sought.width() <= Within.right() + 1; ++Left) {
            const QPoint At(Left, Top);
            const bool Found = std::all_of(Opaque.begin(), Opaque.end(), [&](QPoint P) {
                return ((Source.pixel(At + P) ^ Sought.pixel(P)) & 0xffffff) == 0;
            });
            if (Found)
                return At;
        }
    return std::nullopt;
}

// The picture a button shows at this scale: the one drawn at the device size of DesignSize.
QImage DevicePicture(const QString& Base, int DesignSize)
{
    return QImage(QString("%1-%2.png").arg(Base).arg(Device(DesignSize)));
}

// The disabled form of a picture: its shape (every pixel mostly opaque) in Shadow over the same
// shape in Light, moved down and right by one pixel per whole scale.
QImage Embossed(const QImage& Picture, const QColor& Light, const QColor& Shadow)
{
    const QImage Source = Picture.convertToFormat(QImage::Format_ARGB32);
    const int Offset = int(Scale());
    auto Opaque = [&](int X, int Y) {
        return Source.rect().contains(X, Y) && qAlpha(Source.pixel(X, Y)) > 127;
    };
    QImage Shape(Source.size(), QImage::Format_ARGB32);
    Shape.fill(Qt::transparent);
    for (int Y = 0; Y < Shape.height(); ++Y)
        for (int X = 0; X < Shape.width(); ++X)
            if (Opaque(X, Y))
                Shape.setPixel(X, Y, Shadow.rgb());
            else if (Opaque(X - Offset, Y - Offset))
                Shape.setPixel(X, Y, Light.rgb());
    return Shape;
}

QString Where(const QRect& Area)
{
    return QString("%1,%2 %3x%4").arg(Area.x()).arg(Area.y()).arg(Area.width()).arg(Area.height());
}

} // namespace

class HiDpiTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> Form;
    QWidget* Window = nullptr;

    QImage OnScreen() const { return Window->screen()->grabWindow(Window->winId()).toImage(); }

private slots:
    void initTestCase()
    {
        QVERIFY2(Scale() >= 1, "start the test with QT_SCALE_FACTOR set, e.g. to 2");
        QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
        InitializeApplication();
        QCOMPARE(qApp->devicePixelRatio(), Scale());
        Form = std::make_unique<TForm1>();
        Form->Loaded();
        Form->Show();
        Window = WindowOf(*Form);
        QVERIFY(QTest::qWaitForWindowExposed(Window));
        // Painted once the X server shows what the window draws.
        const QImage Drawn = Window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QTRY_VERIFY(OnScreen().convertToFormat(QImage::Format_RGB32) == Drawn);
    }
    void cleanupTestCase()
    {
        Window = nullptr;
        Form.reset();
    }

    void clientAreaIsTheDesignScaledAndCentred()
    {
        const ServerGeometry Geometry = GeometryOf(*Window);
        QCOMPARE(Geometry.Client.size(), QSize(Device(241), Device(378)));
        // Centred to within a design pixel: the place is set in design pixels.
        const QPoint Off = Geometry.Client.center() - QRect(QPoint(), Geometry.Screen).center();
        QVERIFY2(std::abs(Off.x()) <= std::ceil(Scale()) && std::abs(Off.y()) <= std::ceil(Scale()),
            qPrintable(QString("client area %1,%2 %3x%4 is off the centre of the %5x%6 "
                               "screen by %7,%8")
                           .arg(Geometry.Client.x())
                           .arg(Geometry.Client.y())
                           .arg(Geometry.Client.width())
                           .arg(Geometry.Client.height())
                           .arg(Geometry.Screen.width())
                           .arg(Geometry.Screen.height())
                           .arg(Off.x())
                           .arg(Off.y())));
    }

    void buttonPicturesAreInTheDesignedPlaces_data()
    {
        QTest::addColumn<QString>("Button");
        QTest::addColumn<QString>("Picture");
        QTest::addColumn<QRect>("Designed");
        QTest::newRow("Auswerten, tick") << "BitBtnAuswerten"
                                         << ":/bitbtn/bkOK" << QRect(8, 300, 95, 28);
        QTest::newRow("Erneut, arrows") << "BitBtnErneut"
                                        << ":/bitbtn/bkRetry" << QRect(112, 300, 95, 28);
        QTest::newRow("Information, question mark") << "BitBtnInformation"
                                                    << ":/bitbtn/bkHelp" << QRect(8, 340, 95, 28);
        QTest::newRow("Schliessen, door") << "BitBtnSchliessen"
                                          << ":/bitbtn/bkClose" << QRect(112, 340, 95, 28);
    }
    void buttonPicturesAreInTheDesignedPlaces()
    {
        QFETCH(QString, Button);
        QFETCH(QString, Picture);
        QFETCH(QRect, Designed);
        QVERIFY(Window->findChild<QPushButton*>(Button));
        const QImage Glyph = DevicePicture(Picture, 18);
        // A picture brought to this size from another rendition would match none of these pixels.
        const std::optional<QPoint> At = FindPicture(OnScreen(), Glyph, Device(Designed));
        QVERIFY2(At,
            qPrintable(QString("%1x%2 picture not within %3")
                           .arg(Glyph.width())
                           .arg(Glyph.height())
                           .arg(Where(Device(Designed)))));
        // Left of the caption and upright in the middle of the button.
        QVERIFY(At->x() < Device(Designed).center().x());
        QVERIFY(std::abs(At->y() + Glyph.height() / 2 - Device(Designed).center().y()) <= 2);
    }

    // Disabled, the button shows its picture's shape in the shadow's grey where the coloured
    // picture was, over its light edge below right.
    void disabledAuswertenShowsItsPictureEmbossed()
    {
        auto* Button = dynamic_cast<TBitBtn*>(ComponentNamed(*Form, "BitBtnAuswerten"));
        const QWidget* Shown = WidgetOf(Button);
        const QRect Area = Device(QRect(8, 300, 95, 28));
        const QImage Glyph = DevicePicture(":/bitbtn/bkOK", 18);
        const QImage Enabled = OnScreen();
        const std::optional<QPoint> Place = FindPicture(Enabled, Glyph, Area);
        QVERIFY(Place);

        Button->SetEnabled(false);
        QTRY_VERIFY(OnScreen() != Enabled);
        const QImage Disabled = OnScreen();
        const QColor Shadow = Shown->palette().color(QPalette::Disabled, QPalette::Dark);
        const QColor Light = Shown->palette().color(QPalette::Disabled, QPalette::Light);
        Button->SetEnabled(true);
        QTRY_VERIFY(OnScreen() == Enabled);

        QVERIFY2(!FindPicture(Disabled, Glyph, Area),
            "the disabled BitBtnAuswerten shows its picture in colour, as if it were enabled");
        // Every pixel of the picture's square: the embossed picture's where it has one, and
        // elsewhere neither of its colours but the button's face.
        const QImage Expected = Embossed(Glyph, Light, Shadow);
        QStringList Wrong;
        for (int Y = 0; Y < Expected.height(); ++Y)
            for (int X = 0; X < Expected.width(); ++X) {
                const QPoint At = *Place + QPoint(X, Y);
                const QRgb Shown = Disabled.pixel(At) & 0xffffff;
                const bool Right = qAlpha(Expected.pixel(X, Y))
                    ? Shown == (Expected.pixel(X, Y) & 0xffffff)
                    : Shown != (Light.rgb() & 0xffffff) && Shown != (Shadow.rgb() & 0xffffff);
                if (!Right)
                    Wrong << QString("%1,%2").arg(X).arg(Y);
            }
        QVERIFY2(Wrong.isEmpty(),
            qPrintable(QString("the disabled BitBtnAuswerten's picture is not embossed in %1 over "
                               "%2 at %3 of its pixels: %4")
                           .arg(Shadow.name(), Light.name())
                           .arg(Wrong.size())
                           .arg(Wrong.mid(0, 8).join(' '))));
    }

    // Every size drawn, as drawn, at every scale: the window manager scales the icon for where it
    // shows it, not the toolkit for the screen. Every pixel counts, the partly transparent ones
    // of the edges too, which a round trip through premultiplied pixels would change.
    void windowManagerIsOfferedEveryIconAsDrawn()
    {
        const QString Renditions = QStringLiteral(ICON_RENDITIONS);
        const QStringList Expected = {Renditions + "/MAINICON.png",
            Renditions + "/hicolor/48x48/apps/zarvel.png",
            Renditions + "/hicolor/64x64/apps/zarvel.png",
            Renditions + "/hicolor/128x128/apps/zarvel.png"};
        const std::vector<QImage> Icons = OfferedIcons(*Window);
        QStringList Sizes;
        for (const QImage& Icon : Icons)
            Sizes << QString("%1x%2").arg(Icon.width()).arg(Icon.height());
        QCOMPARE(Sizes, QStringList({"32x32", "48x48", "64x64", "128x128"}));
        for (qsizetype I = 0; I < Expected.size(); ++I) {
            const QImage Drawn = QImage(Expected[I]).convertToFormat(QImage::Format_ARGB32);
            QVERIFY2(!Drawn.isNull(), qPrintable(Expected[I]));
            QVERIFY2(Icons[size_t(I)] == Drawn, qPrintable("differs from " + Expected[I]));
        }
    }
};

ZARVEL_TEST_MAIN(HiDpiTest)
#include "hidpi_test.moc"
