#include <QApplication>
#include <QTest>

#include "WindowFixture.h"
#include "uZarvel.h"

class HandlersTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> Window;

    template <class T>
    T* Control(const char* Name) const
    {
        return Window->findChild<T*>(Name);
    }
    void Press(int Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(Key), Modifiers);
    }

private slots:
    void initTestCase() { InitializeApplication(); }
    void init()
    {
        QTest::failOnWarning(QRegularExpression("QObject::connect|no handler"));
        Window = OpenWindow();
    }
    void cleanup() { Window.reset(); }

    void enterAtStartEvaluatesTheZero()
    {
        QCOMPARE(QApplication::focusWidget(), Control<TEdit>("EdtZahlwert"));
        QCOMPARE(Control<TEdit>("EdtZahlwert")->selectedText(), QString("0"));
        Press(Qt::Key_Return);
        QCOMPARE(Control<TEdit>("EdtAuswertung")->text(), QString("Die Zahl ist gerade."));
        QVERIFY(Control<TEdit>("EdtZahlwert")->isReadOnly());
        QVERIFY(!Control<TBitBtn>("BitBtnAuswerten")->isEnabled());
    }

    void outOfRangeShowsTheErrorDialogThenEmptiesTheField()
    {
        QTest::keyClicks(QApplication::focusWidget(), "150");
        const auto Boxes = AnswerBoxes([&] { Press(Qt::Key_Return); });
        QCOMPARE(Boxes.size(), size_t(1));
        QCOMPARE(Boxes[0].Title, QString("Fehler"));
        QCOMPARE(Boxes[0].Text, QString("Fehlerhafte Eingabe.\nBitte geben Sie einen Wert zwischen 0 "
                                         "und 100 ein."));
        QCOMPARE(Control<TEdit>("EdtZahlwert")->text(), QString());
        QVERIFY(!Control<TEdit>("EdtZahlwert")->isReadOnly());
    }

    void emptyFieldGoesToTheErrorReport()
    {
        const auto Boxes = AnswerBoxes([&] {
            Press(Qt::Key_E, Qt::AltModifier);
            Press(Qt::Key_Return);
        });
        QCOMPARE(Boxes.size(), size_t(1));
        QCOMPARE(Boxes[0].Title, QString::fromStdString(Application->Title()));
        QCOMPARE(Boxes[0].Text, QString("'' ist kein g\u00fcltiger Integerwert."));
    }
};

QTEST_MAIN(HandlersTest)
#include "handlers_test.moc"
