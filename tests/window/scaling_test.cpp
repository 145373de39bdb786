#include <QTest>

#include "WindowFixture.h"
#include "platform/Buttons.h"
#include "platform/Forms.h"

// The design's text-height step: a design made for another text height than the window font's
// grows or shrinks with it, positions, sizes, client area and fonts alike.
class ScalingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Application->Initialize(); }

    // The window font's text height is 13; every figure below is the design's times 13 divided
    // by the design's text height, rounded to the nearest pixel, and every font height rounded
    // down.
    void designTextHeight_data()
    {
        QTest::addColumn<int>("DesignTextHeight");
        QTest::addColumn<QSize>("FormSize");
        QTest::addColumn<QRect>("ButtonGeometry");
        QTest::addColumn<int>("ButtonFont");
        QTest::addColumn<int>("FormFont");
        QTest::newRow("same height keeps the design")
            << 13 << QSize(240, 380) << QRect(10, 300, 100, 30) << 20 << 10;
        QTest::newRow("twice the height halves it")
            << 26 << QSize(120, 190) << QRect(5, 150, 50, 15) << 10 << 5;
        QTest::newRow("a smaller design grows")
            << 10 << QSize(312, 494) << QRect(13, 390, 130, 39) << 26 << 13;
        QTest::newRow("13/12 rounds geometry to the nearest pixel, 32.5 up, and fonts down")
            << 12 << QSize(260, 412) << QRect(11, 325, 108, 33) << 21 << 10;
    }

    void designTextHeight()
    {
        QFETCH(int, DesignTextHeight);
        QFETCH(QSize, FormSize);
        QFETCH(QRect, ButtonGeometry);
        QFETCH(int, ButtonFont);
        QFETCH(int, FormFont);
        TForm Form;
        Form.SetName("Form");
        Form.SetClientSize(240, 380);
        Form.SetTextHeight(DesignTextHeight);
        Form.SetFont(TFont("Arial", 10, 0));
        auto* Button = new TBitBtn(&Form);
        Button->SetName("Button");
        Button->SetBounds(10, 300, 100, 30);
        Button->SetFont(TFont("Arial", 20, 0));
        Form.Loaded();

        const QWidget* Window = WindowOf(Form);
        const QWidget* Shown = Window->findChild<QWidget*>("Button");
        QCOMPARE(Window->size(), FormSize);
        QCOMPARE(Shown->geometry(), ButtonGeometry);
        QCOMPARE(Shown->font().pixelSize(), ButtonFont);
        QCOMPARE(Window->font().pixelSize(), FormFont);
    }
};

ZARVEL_TEST_MAIN(ScalingTest)
#include "scaling_test.moc"
