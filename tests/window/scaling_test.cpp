#include <QTest>

#include "platform/Buttons.h"
#include "platform/Forms.h"

// The design's text-height step: a design made for another text height than the window font's
// grows or shrinks with it, positions, sizes, client area and fonts alike.
class ScalingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Application->Initialize(); }

    void designTextHeight_data()
    {
        QTest::addColumn<int>("DesignTextHeight");
        QTest::addColumn<double>("Ratio");
        QTest::newRow("same height keeps the design") << 13 << 1.0;
        QTest::newRow("twice the height halves it") << 26 << 0.5;
        QTest::newRow("a smaller design grows") << 10 << 1.3;
    }

    void designTextHeight()
    {
        QFETCH(int, DesignTextHeight);
        QFETCH(double, Ratio);
        TForm Form;
        Form.resize(240, 380);
        Form.setTextHeight(DesignTextHeight);
        Form.setProperty("FontName", "Arial");
        Form.setProperty("FontHeight", 10);
        auto* Button = new TBitBtn(&Form);
        Button->setGeometry(10, 300, 100, 30);
        Button->setProperty("FontName", "Arial");
        Button->setProperty("FontHeight", 20);
        Form.Loaded();

        auto Scaled = [&](int Value) { return qRound(Value * Ratio); };
        QCOMPARE(Form.size(), QSize(Scaled(240), Scaled(380)));
        QCOMPARE(Button->geometry(), QRect(Scaled(10), Scaled(300), Scaled(100), Scaled(30)));
        QCOMPARE(Button->font().pixelSize(), Scaled(20));
        QCOMPARE(Form.font().pixelSize(), Scaled(10));
    }
};

QTEST_MAIN(ScalingTest)
#include "scaling_test.moc"
