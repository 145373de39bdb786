// The window's design and the platform's window layer on the offscreen platform: geometry and
// settings, fonts, the tab cycle, dialog keys, the dialogs, the error report and the title rule.
#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <stdexcept>

#include "UserInput.h"
#include "WindowFixture.h"
#include "platform/Dialogs.h"
#include "platform/MessageBox.h"
#include "platform/qt/ButtonWidget.h"
#include "platform/qt/PeerWidget.h"
#include "uZarvel.h"

namespace {

// The text a control shows: caption, title or contents.
QString Caption(const QWidget* Control)
{
    // A button's caption is read from its toolkit control, so the ampersand that marks the access
    // key is still in it, as in "&Auswerten".
    if (const auto* Button = qobject_cast<const TButtonWidget*>(Control))
        return QString::fromStdString(Button->Button().Caption());
    if (const auto* Box = qobject_cast<const QGroupBox*>(Control))
        return Box->title();
    // Serves the heading panel too, whose widget is a QLabel.
    if (const auto* Label = qobject_cast<const QLabel*>(Control))
        return Label->text();
    if (const auto* Edit = qobject_cast<const QLineEdit*>(Control))
        return Edit->text();
    return {};
}

// The kind of control a widget is the peer of.
QString KindOf(QWidget* Widget)
{
    // A null control passes through all the casts, as dynamic_cast of null is null. The widget is
    // then named by its Qt class, so a failed comparison shows what was found in place of a
    // control.
    const TControl* Control = ControlOf(Widget);
    if (dynamic_cast<const TBitBtn*>(Control))
        return "TBitBtn";
    if (dynamic_cast<const TEdit*>(Control))
        return "TEdit";
    if (dynamic_cast<const TLabel*>(Control))
        return "TLabel";
    if (dynamic_cast<const TPanel*>(Control))
        return "TPanel";
    if (dynamic_cast<const TGroupBox*>(Control))
        return "TGroupBox";
    return Widget->metaObject()->className();
}

// Fontconfig maps Arial to the metric-compatible Liberation Sans where Arial itself is missing.
bool ResolvesToArial(const QFont& Font)
{
    // QFontInfo tells which font was really matched, while QFont::family merely repeats the name
    // that was asked for.
    const QString Family = QFontInfo(Font).family();
    return Family == "Arial" || Family == "Liberation Sans";
}

QRect Screen()
{
    // The available area leaves out space reserved by the desktop, such as a task bar. Centring
    // and the width limit of long texts are both measured against it.
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Centred as the black-box test has it: the client area's or the frame's centre on the screen's,
// so the client's centre may lie off by one border of the frame and a pixel of rounding.
bool CentredOnScreen(const QRect& Client, const QRect& Frame)
{
    const QPoint Off = Client.center() - Screen().center();
    // The wider of the two borders is the tolerance, plus one pixel. With a client starting at 104
    // in a frame starting at 100 and an equal border on the right, the centres may differ by 5
    // pixels; without a frame, by 1.
    const int Horizontal = std::max(Client.left() - Frame.left(), Frame.right() - Client.right());
    const int Vertical = std::max(Client.top() - Frame.top(), Frame.bottom() - Client.bottom());
    return std::abs(Off.x()) <= Horizontal + 1 && std::abs(Off.y()) <= Vertical + 1;
}

// Records what the layer calls: the handlers bound to it and the window's close.
class EventRecorder : public QObject {
    Q_OBJECT

public:
    // Clicked control names and "Close" share one list, so a comparison checks their order and
    // that nothing else happened.
    QStringList Clicks;
    // Holds one character per key press handled, with the byte's value as its code: byte 0x8c is
    // kept as U+008C, not as the letter it stands for.
    QString Typed;

    // Takes the place of the design's handlers on every button and edit field of Form.
    void Watch(TForm& Form)
    {
        // The handlers are bound to this recorder, so it has to live for as long as input is sent
        // to Form. The design's own handlers no longer run after this: a click on BitBtnAuswerten
        // is noted but evaluates nothing. Tests that need the real evaluation therefore have to
        // trigger it before they call Watch.
        for (const auto& Control : Form.Components()) {
            if (auto* Button = dynamic_cast<TBitBtn*>(Control.get()))
                Button->OnClick = TNotifyEvent::Of<&EventRecorder::Clicked>(this);
            if (auto* Edit = dynamic_cast<TEdit*>(Control.get()))
                Edit->OnKeyPress = TKeyPressEvent::Of<&EventRecorder::KeyPressed>(this);
        }
        WindowOf(Form)->installEventFilter(this);
    }

    // Installed on the form's window alone. It returns false so that the close request still takes
    // its normal course after being noted.
    bool eventFilter(QObject*, QEvent* Event) override
    {
        if (Event->type() == QEvent::Close)
            Clicks << "Close";
        return false;
    }

    void Clicked(TObject* Sender)
    {
        // The cast to a reference throws std::bad_cast for a sender that is no control, instead of
        // recording a wrong name.
        Clicks << QString::fromStdString(dynamic_cast<TControl&>(*Sender).Name());
    }
    // The cast to unsigned char keeps bytes from 0x80 up as they are where char is signed. Key
    // comes by reference and is left unchanged, so recording does not alter what the field
    // receives.
    void KeyPressed(TObject*, char& Key) { Typed += QChar(static_cast<unsigned char>(Key)); }
};

// A form of its own whose handlers throw what the test asks, bound the way the design binds.
class ThrowingForm : public TForm {
public:
    // Each value selects one throw statement in Throw. The first two use the platform's exception
    // classes, the third a standard one, and the last an int, which has no message to report.
    enum Kind { ThrowException, ThrowEConvertError, ThrowStdException, ThrowOther };

    // Builds a small form with one button and one field. In the initialisers the name in the
    // parentheses is the parameter, which hides the member of the same name.
    ThrowingForm(Kind Thrown, std::string Message)
        : Thrown(Thrown)
        , Message(std::move(Message))
    {
        SetClientSize(200, 80);
        SetFont(TFont("Arial", 10, 0));
        Button = new TBitBtn(this);
        Button->SetName("BtnWerfen");
        Button->SetBounds(8, 8, 95, 28);
        // Makes W the access key that the "alt" and "letter" triggers press.
        Button->SetCaption("&Werfen");
        Button->OnClick = TNotifyEvent::Of<&ThrowingForm::BtnWerfenClick>(this);
        Edit = new TEdit(this);
        Edit->SetName("EdtWerfen");
        Edit->SetBounds(8, 44, 95, 24);
        Edit->OnKeyPress = TKeyPressEvent::Of<&ThrowingForm::EdtWerfenKeyPress>(this);
        // Comes last, when both controls have their names, bounds and handlers.
        Loaded();
    }

    TBitBtn* Button;
    TEdit* Edit;
    // Counts handler runs. The test compares it with the number of triggers, so a handler that
    // runs twice for one key is noticed even if a single report appears.
    int Calls = 0;

    void BtnWerfenClick(TObject*) { Throw(); }
    void EdtWerfenKeyPress(TObject*, char&) { Throw(); }

private:
    void Throw()
    {
        // Counted before throwing, because nothing after the switch is reached for any of the four
        // kinds.
        ++Calls;
        switch (Thrown) {
        case ThrowException:
            throw Exception(Message);
        case ThrowEConvertError:
            throw EConvertError(Message);
        case ThrowStdException:
            throw std::runtime_error(Message);
        case ThrowOther:
            throw Calls;
        }
    }

    Kind Thrown;
    std::string Message;
};

// How controlAsDesigned checks a size. Fixed wants the designed size exactly; the other two allow
// for text measurements that depend on the font installed, and check limits instead.
enum Sizing { Fixed, HeightFollowsText, SizeFollowsText };

// No colour of its own: the system's window text.
const QColor SystemWindowText;
const QColor Navy(0, 0, 128);

// The application title of this test's executable, form_test.
const QString ReportTitle = QStringLiteral("form_test");

} // namespace

// Most tests come in pairs: the function ending in _data fills a table, and its partner runs once
// per row, fetching the columns by name. The column names and types must therefore agree on both
// sides. Two views of a control are used: Component gives the platform's object, while Widget and
// Control give the Qt widget that stands for it.
class FormTest : public WindowTest {
    Q_OBJECT

    QWidget* Control(const QString& Name) const
    {
        // findChild searches below the window and would not find the window itself, so the tables'
        // name "Form1" is handled here.
        return Name == "Form1" ? Window : Window->findChild<QWidget*>(Name);
    }
    template <class T> T* Control(const QString& Name) const
    {
        return qobject_cast<T*>(Control(Name));
    }
    QString FocusName() const
    {
        QWidget* Focus = QApplication::focusWidget();
        // The placeholder makes a lost focus readable in a failed comparison, where an empty name
        // could also be a widget without one.
        return Focus ? Focus->objectName() : QString("(none)");
    }

private slots:
    // --- the design ---

    void windowAsDesigned()
    {
        QCOMPARE(Window->windowTitle(), QString("Zarvel (V1.0)"));
        QCOMPARE(Window->size(), QSize(241, 378));
        // Equal to the size, so the window cannot be made smaller than designed.
        QCOMPARE(Window->minimumSize(), QSize(241, 378));
        QVERIFY(CentredOnScreen(Window->geometry(), Window->frameGeometry()));
        QCOMPARE(Window->backgroundRole(), QPalette::Button);
        QVERIFY(Window->autoFillBackground());
        QVERIFY(!Window->windowIcon().isNull());
        QVERIFY(Window->windowIcon().availableSizes().contains(QSize(32, 32)));

        const QFont Font = Window->font();
        // Checks the name requested, whereas the next check looks at the font found for it. Both
        // are needed, since a missing font leaves the request unchanged.
        QCOMPARE(Font.family(), QString("Arial"));
        QVERIFY2(ResolvesToArial(Font), qPrintable(QFontInfo(Font).family()));
        QCOMPARE(Font.pixelSize(), 10);
        QVERIFY(!Font.bold() && !Font.italic());
        // The design's text height: with it the geometry below is the design's, unscaled.
        const QFontMetricsF Metrics(Font);
        // Each part is rounded up by itself before adding. An ascent of 9.1 and a descent of 2.2
        // give 10 + 3 = 13, while rounding their sum once would give 12.
        QCOMPARE(std::ceil(Metrics.ascent()) + std::ceil(Metrics.descent()), 13.0);
    }

    void theDesignHoldsTheTwelveControls()
    {
        // Picks the widgets whose class name begins with T, which leaves out Qt's own helper
        // widgets. Both lists are sorted because the search order is not the order written here,
        // and a control that appears twice still fails.
        QStringList Names;
        for (const QWidget* W : Window->findChildren<QWidget*>())
            if (QByteArray(W->metaObject()->className()).startsWith('T'))
                Names << W->objectName();
        Names.sort();
        QStringList Expected {"PnlUeberschrift", "LblUeberschrift", "BitBtnAuswerten",
            "EdtZahlwert", "LblZahlwert", "BitBtnErneut", "BitBtnInformation", "BitBtnSchliessen",
            "GrpBoxEingabe", "GrpBoxAusgabe", "EdtAuswertung", "LblAuswertung"};
        Expected.sort();
        QCOMPARE(Names, Expected);
    }

    void controlAsDesigned_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("designed");
        QTest::addColumn<int>("sizing");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("fontHeight");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<QColor>("colour");

        // The strings and the sizing are converted explicitly, because Qt Test expects each value
        // to have the type its column was declared with. Leaving out the colour means the system's
        // text colour. Positions are relative to the named parent, and font heights are in pixels.
        auto Row = [](const char* Name, const char* Kind, const char* Parent, QRect Designed,
                       Sizing Size, const QString& Caption, int FontHeight, bool Bold, bool Italic,
                       QColor Colour = SystemWindowText) {
            QTest::newRow(Name) << QString(Name) << QString(Kind) << QString(Parent) << Designed
                                << int(Size) << Caption << FontHeight << Bold << Italic << Colour;
        };
        Row("LblUeberschrift", "TLabel", "Form1", {8, 65, 225, 32}, Fixed,
            "Kleines Demonstrationsprogramm zu grundlegendem Zarvel", 13, false, true);
        Row("PnlUeberschrift", "TPanel", "Form1", {8, 8, 225, 40}, Fixed, "Zarvel (V1.0)", 21, true,
            false, Navy);
        Row("BitBtnAuswerten", "TBitBtn", "Form1", {8, 300, 95, 28}, Fixed, "&Auswerten", 13, false,
            false);
        Row("BitBtnErneut", "TBitBtn", "Form1", {112, 300, 95, 28}, Fixed, "&Erneut", 13, false,
            false);
        Row("BitBtnInformation", "TBitBtn", "Form1", {8, 340, 95, 28}, Fixed, "&Information", 13,
            false, false);
        Row("BitBtnSchliessen", "TBitBtn", "Form1", {112, 340, 95, 28}, Fixed,
            QString::fromUtf8("&Schlie\u00dfen"), 13, false, false);
        Row("GrpBoxEingabe", "TGroupBox", "Form1", {8, 120, 225, 78}, Fixed, "Eingabe", 13, true,
            false);
        Row("LblZahlwert", "TLabel", "GrpBoxEingabe", {8, 28, 140, 32}, HeightFollowsText,
            "Geben Sie einen Wert zwischen 0 und 100 ein:", 13, false, false);
        Row("EdtZahlwert", "TEdit", "GrpBoxEingabe", {152, 41, 65, 24}, Fixed, "0", 13, false,
            false);
        Row("GrpBoxAusgabe", "TGroupBox", "Form1", {8, 216, 225, 62}, Fixed, "Ausgabe", 13, true,
            false);
        Row("LblAuswertung", "TLabel", "GrpBoxAusgabe", {8, 28, 72, 16}, SizeFollowsText,
            "Auswertung:", 13, false, false);
        Row("EdtAuswertung", "TEdit", "GrpBoxAusgabe", {85, 25, 132, 24}, Fixed, "", 13, false,
            false);
    }

    void controlAsDesigned()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, parent);
        QFETCH(QRect, designed);
        QFETCH(int, sizing);
        QFETCH(QString, caption);
        QFETCH(int, fontHeight);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        QFETCH(QColor, colour);

        QWidget* W = Control(name);
        // Ends the test here if the control is missing, before the pointer is used below.
        QVERIFY(W);
        QCOMPARE(KindOf(W), kind);
        QCOMPARE(W->parentWidget()->objectName(), parent);
        QCOMPARE(W->pos(), designed.topLeft());
        switch (sizing) {
        case Fixed:
            QCOMPARE(W->size(), designed.size());
            break;
        case HeightFollowsText: {
            // Word wrap at the designed width; the height is that of the two wrapped lines.
            auto* Label = qobject_cast<QLabel*>(W);
            QCOMPARE(W->width(), designed.width());
            // Compared with the label's own calculation instead of the designed 32 pixels, since
            // line heights differ between fonts.
            QCOMPARE(W->height(), Label->heightForWidth(designed.width()));
            // Rounding to 2 accepts a height of about one and a half to two and a half line
            // spacings. With a spacing of 15, 30 pixels pass and 45 give 3 and fail.
            QCOMPARE(qRound(double(W->height()) / W->fontMetrics().lineSpacing()), 2);
            // The label must end inside its group box. It starts at 28 in a box 78 pixels high, so
            // it may be at most 50 pixels high.
            QVERIFY(W->geometry().bottom() < W->parentWidget()->height());
            break;
        }
        case SizeFollowsText: {
            // One line as wide as the text, ending before the control to its right.
            QCOMPARE(W->size(), W->sizeHint());
            QVERIFY(W->width() >= W->fontMetrics().horizontalAdvance(caption));
            // From the design's 72 pixels the width may fall to 60. The label starts at 8 and its
            // last pixel must lie before 85, where the result field begins, so it may be at most
            // 77 wide.
            QVERIFY2(W->width() >= designed.width() - 12 && W->geometry().right() < 85,
                qPrintable(QString::number(W->width())));
            // Allows 13 to 19 pixels around the designed 16.
            QVERIFY(qAbs(W->height() - designed.height()) <= 3);
            break;
        }
        }
        QCOMPARE(Caption(W), caption);

        const QFont Font = W->font();
        QCOMPARE(Font.family(), QString("Arial"));
        QVERIFY2(ResolvesToArial(Font), qPrintable(QFontInfo(Font).family()));
        QCOMPARE(Font.pixelSize(), fontHeight);
        // Checks that the font found really has this size, as a font with fixed sizes could be
        // matched by a different one.
        QCOMPARE(QFontInfo(Font).pixelSize(), fontHeight);
        QCOMPARE(Font.bold(), bold);
        QCOMPARE(Font.italic(), italic);
        QVERIFY(!Font.underline() && !Font.strikeOut());
        // SystemWindowText is an invalid colour, which cannot be compared directly. For it the
        // application's palette for this kind of widget gives the expected value; Navy is compared
        // as it stands.
        const QColor Expected =
            colour.isValid() ? colour : QApplication::palette(W).color(QPalette::WindowText);
        QCOMPARE(W->palette().color(QPalette::WindowText), Expected);
    }

    void panelAndLabelsShowPlainTextAsDesigned()
    {
        auto* Panel = Widget<QLabel>("PnlUeberschrift");
        QCOMPARE(Panel->frameShape(), QFrame::Panel);
        QCOMPARE(Panel->frameShadow(), QFrame::Raised);
        QCOMPARE(Panel->lineWidth(), 1);
        QCOMPARE(Panel->alignment(), Qt::AlignCenter);
        QCOMPARE(Panel->backgroundRole(), Window->backgroundRole());

        auto* Heading = Widget<QLabel>("LblUeberschrift");
        // The mask leaves the vertical part of the alignment out of the comparison.
        QCOMPARE(Heading->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QVERIFY(Heading->wordWrap());
        QVERIFY(Widget<QLabel>("LblZahlwert")->wordWrap());
        QVERIFY(!Widget<QLabel>("LblAuswertung")->wordWrap());
        // Covers all labels of the window, the heading panel included. With plain text, angle
        // brackets in a caption would be shown and not read as markup.
        for (const QLabel* Label : Window->findChildren<QLabel*>())
            QCOMPARE(Label->textFormat(), Qt::PlainText);
    }

    void editFieldAsDesigned_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<bool>("readOnly");

        QTest::newRow("EdtZahlwert holds 0, at most 3 characters") << "EdtZahlwert"
                                                                   << "0" << 3 << false;
        // A newly made QLineEdit supplies Qt's own default limit, so this row expects the design
        // to set none.
        QTest::newRow("EdtAuswertung empty and read-only") << "EdtAuswertung"
                                                           << "" << QLineEdit().maxLength() << true;
    }

    void editFieldAsDesigned()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(int, maxLength);
        QFETCH(bool, readOnly);

        auto* Edit = Widget<QLineEdit>(name);
        QCOMPARE(Edit->text(), text);
        QCOMPARE(Edit->maxLength(), maxLength);
        QCOMPARE(Edit->isReadOnly(), readOnly);
        // Applies to the read-only field as well: the Tab key has to reach it, as the tab cycle
        // below expects.
        QVERIFY(Edit->focusPolicy() & Qt::TabFocus);
    }

    void buttonKindsAsDesigned_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("isDefault");
        QTest::addColumn<int>("accessKey");

        QTest::newRow("BitBtnAuswerten bkOK, the default")
            << "BitBtnAuswerten" << int(bkOK) << true << int('A');
        QTest::newRow("BitBtnErneut bkRetry")
            << "BitBtnErneut" << int(bkRetry) << false << int('E');
        QTest::newRow("BitBtnInformation bkHelp")
            << "BitBtnInformation" << int(bkHelp) << false << int('I');
        QTest::newRow("BitBtnSchliessen bkClose")
            << "BitBtnSchliessen" << int(bkClose) << false << int('S');
    }

    void buttonKindsAsDesigned()
    {
        QFETCH(QString, name);
        QFETCH(int, kind);
        QFETCH(bool, isDefault);
        QFETCH(int, accessKey);

        // The default is checked on the platform's button and on the Qt button, because the two
        // hold it separately and could drift apart.
        auto* Button = Component<TBitBtn>(qPrintable(name));
        auto* Shown = Widget<QPushButton>(qPrintable(name));
        QCOMPARE(int(Button->Kind()), kind);
        QCOMPARE(Button->Default(), isDefault);
        QCOMPARE(Shown->isDefault(), isDefault);
        QCOMPARE(int(Button->AccessKey()), accessKey);
        QVERIFY(Shown->isEnabled());
        QVERIFY(bool(Button->OnClick));
    }

    void helpButtonClickYieldsToAHelpContextOfItsParents_data()
    {
        QTest::addColumn<QString>("holder");
        QTest::addColumn<QStringList>("clicks");
        // The control case. Without it, the empty lists expected by the other two rows could also
        // come from a click that never arrived.
        QTest::newRow("no help context: the handler runs")
            << QString() << QStringList {"BitBtnInformation"};
        QTest::newRow("the window's help context stands for the click")
            << "Form1" << QStringList {};
        QTest::newRow("the button's own help context too") << "BitBtnInformation" << QStringList {};
    }

    void helpButtonClickYieldsToAHelpContextOfItsParents()
    {
        QFETCH(QString, holder);
        QFETCH(QStringList, clicks);
        EventRecorder Recorder;
        Recorder.Watch(*Form);
        // One arm gives the form and the other a control, and both convert to a TControl pointer.
        // An empty holder leaves all help contexts as the design has them.
        if (!holder.isEmpty())
            (holder == "Form1" ? Form.get() : Component<TControl>(qPrintable(holder)))
                ->SetHelpContext(7);
        QTest::mouseClick(Widget<QPushButton>("BitBtnInformation"), Qt::LeftButton);
        QCOMPARE(Recorder.Clicks, clicks);
    }

    void closeKindShowsItsStandardCaptionUnlessOneIsStored()
    {
        // The design stores no caption for BitBtnSchliessen; the kind gives it.
        TBitBtn Bare(nullptr);
        // Made without a parent and without a window, so this tests the caption rules alone.
        Bare.SetKind(bkClose);
        QCOMPARE(Bare.Caption(), "&Schlie\u00dfen");
        QCOMPARE(Bare.AccessKey(), U'S');

        // A caption stored with the design wins whenever the kind is set, and a kind's own
        // caption gives way to the next kind's.
        TBitBtn Stored(nullptr);
        Stored.SetCaption("&Auswerten");
        Stored.SetKind(bkOK);
        Stored.SetKind(bkRetry);
        // Still the stored caption after two changes of kind, so it is kept beyond the first one.
        QCOMPARE(Stored.Caption(), "&Auswerten");
        // Bare's caption came from bkClose and was never stored by a caller, so bkOK may replace
        // it.
        Bare.SetKind(bkOK);
        QCOMPARE(Bare.Caption(), "OK");
    }

    void theDesignBindsEveryHandler()
    {
        QVERIFY(bool(Component<TEdit>("EdtZahlwert")->OnKeyPress));
        // Expected to be unbound, so typing into the result field reaches no handler of the
        // design.
        QVERIFY(!Component<TEdit>("EdtAuswertung")->OnKeyPress);
        for (const auto& Control : Form->Components())
            if (const auto* Button = dynamic_cast<const TBitBtn*>(Control.get()))
                QVERIFY2(bool(Button->OnClick), Button->Name().c_str());
    }

    // --- fonts ---

    void fontsAreNotInherited_data()
    {
        QTest::addColumn<QString>("groupBox");
        QTest::addColumn<QStringList>("children");

        QTest::newRow("GrpBoxEingabe")
            << "GrpBoxEingabe" << QStringList {"LblZahlwert", "EdtZahlwert"};
        QTest::newRow("GrpBoxAusgabe")
            << "GrpBoxAusgabe" << QStringList {"LblAuswertung", "EdtAuswertung"};
    }

    void fontsAreNotInherited()
    {
        QFETCH(QString, groupBox);
        QFETCH(QStringList, children);

        QWidget* Box = Control(groupBox);
        QVERIFY(Box->font().bold());
        // The group box is bold and its children are not, although Qt hands a parent's font down
        // to children that set none of their own.
        for (const QString& Name : children)
            QVERIFY2(!Control(Name)->font().bold(), qPrintable(Name));

        // Whatever the group box's font becomes, its children keep the design's.
        QFont Other("DejaVu Serif");
        Other.setPixelSize(20);
        Other.setBold(true);
        Other.setItalic(true);
        Other.setUnderline(true);
        Other.setStrikeOut(true);
        // Other differs from the children's font in family, size and all four style flags. Any
        // attribute that a child had left unset would be taken over from the box now and show up
        // in the loop below.
        Box->setFont(Other);
        for (const QString& Name : children) {
            const QFont Font = Control(Name)->font();
            QCOMPARE(Font.family(), QString("Arial"));
            QCOMPARE(Font.pixelSize(), 13);
            QVERIFY2(!Font.bold() && !Font.italic() && !Font.underline() && !Font.strikeOut(),
                qPrintable(Name));
        }
    }

    // --- keyboard ---

    void tabCycle_data()
    {
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("auswertenEnabled");
        QTest::addColumn<QStringList>("cycle");

        // Both lists start with the stop after EdtZahlwert and end with EdtZahlwert itself, so a
        // passing test has gone once round and proved that the cycle closes.
        const QStringList Forward {"BitBtnAuswerten", "BitBtnErneut", "BitBtnInformation",
            "BitBtnSchliessen", "EdtAuswertung", "EdtZahlwert"};
        const QStringList Backward {"EdtAuswertung", "BitBtnSchliessen", "BitBtnInformation",
            "BitBtnErneut", "BitBtnAuswerten", "EdtZahlwert"};

        QTest::newRow("Tab through the design's order")
            << Qt::KeyboardModifiers() << true << Forward;
        QTest::newRow("Shift+Tab the reverse")
            << Qt::KeyboardModifiers(Qt::ShiftModifier) << true << Backward;
        // The pattern rejects the name BitBtnAuswerten and keeps the other five in their order.
        // The $ makes it match the whole name, so a longer one that merely starts the same would
        // stay.
        QTest::newRow("Tab passes over a disabled BitBtnAuswerten")
            << Qt::KeyboardModifiers() << false
            << QStringList(Forward).filter(QRegularExpression("^(?!BitBtnAuswerten$)"));
        QTest::newRow("Shift+Tab passes over a disabled BitBtnAuswerten")
            << Qt::KeyboardModifiers(Qt::ShiftModifier) << false
            << QStringList(Backward).filter(QRegularExpression("^(?!BitBtnAuswerten$)"));
    }

    void tabCycle()
    {
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, auswertenEnabled);
        QFETCH(QStringList, cycle);

        Component<TBitBtn>("BitBtnAuswerten")->SetEnabled(auswertenEnabled);
        // The cycle is counted from here, so a different starting point has to fail before the
        // first key is pressed.
        QCOMPARE(FocusName(), QString("EdtZahlwert"));
        // Qt reports Tab with Shift as a key of its own, Key_Backtab, with the Shift modifier
        // still set.
        const int Key = modifiers & Qt::ShiftModifier ? Qt::Key_Backtab : Qt::Key_Tab;
        for (const QString& Next : cycle) {
            Press(Key, modifiers);
            QCOMPARE(FocusName(), Next);
        }
    }

    void dialogKey_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("auswertenEnabled");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        // An empty list means that the key must click nothing, and an empty typed text that it
        // must not reach a key press handler. Both are checked for every row, so a key that does
        // two things at once fails.
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("typed");

        const Qt::KeyboardModifiers None;
        const Qt::KeyboardModifiers Alt(Qt::AltModifier);
        const Qt::KeyboardModifiers AltShift(Qt::AltModifier | Qt::ShiftModifier);
        const Qt::KeyboardModifiers Shift(Qt::ShiftModifier);
        const QStringList Nothing;
        auto Row = [](const char* Name, const char* Focus, bool Enabled, Qt::Key Key,
                       Qt::KeyboardModifiers Modifiers, const QStringList& Clicks,
                       const QString& Typed) {
            QTest::newRow(Name) << QString(Focus) << Enabled << Key << Modifiers << Clicks << Typed;
        };

        Row("Enter on BitBtnErneut clicks it", "BitBtnErneut", true, Qt::Key_Return, None,
            {"BitBtnErneut"}, "");
        Row("Enter on BitBtnInformation clicks it, not the default", "BitBtnInformation", true,
            Qt::Key_Return, None, {"BitBtnInformation"}, "");
        // The recorder replaces this button's handler too, yet the row expects "Close" without the
        // button's name: this kind of button closes the window instead of running a handler.
        Row("Enter on BitBtnSchliessen closes the window", "BitBtnSchliessen", true, Qt::Key_Return,
            None, {"Close"}, "");
        Row("Space on BitBtnErneut clicks it", "BitBtnErneut", true, Qt::Key_Space, None,
            {"BitBtnErneut"}, "");
        Row("Space on BitBtnAuswerten clicks it", "BitBtnAuswerten", true, Qt::Key_Space, None,
            {"BitBtnAuswerten"}, "");
        Row("Enter in EdtZahlwert clicks the default button", "EdtZahlwert", true, Qt::Key_Return,
            None, {"BitBtnAuswerten"}, "");
        // The keypad's Enter has its own key code and modifier, so the row for the main Enter key
        // does not cover it.
        Row("keypad Enter in EdtZahlwert clicks the default button", "EdtZahlwert", true,
            Qt::Key_Enter, Qt::KeypadModifier, {"BitBtnAuswerten"}, "");
        Row("Enter in EdtAuswertung clicks the default button", "EdtAuswertung", true,
            Qt::Key_Return, None, {"BitBtnAuswerten"}, "");
        // With no button to click, Enter falls through to the field and arrives as a carriage
        // return.
        Row("Enter in EdtZahlwert with the default disabled is character 13", "EdtZahlwert", false,
            Qt::Key_Return, None, Nothing, "\r");
        Row("Escape on a button clicks nothing", "BitBtnErneut", true, Qt::Key_Escape, None,
            Nothing, "");
        Row("Escape in EdtZahlwert clicks nothing, the field gets 27", "EdtZahlwert", true,
            Qt::Key_Escape, None, Nothing, "\x1b");
        Row("Alt+a in EdtZahlwert clicks BitBtnAuswerten", "EdtZahlwert", true, Qt::Key_A, Alt,
            {"BitBtnAuswerten"}, "");
        Row("Alt+Shift+A in EdtZahlwert clicks BitBtnAuswerten", "EdtZahlwert", true, Qt::Key_A,
            AltShift, {"BitBtnAuswerten"}, "");
        Row("Alt+e in EdtAuswertung clicks BitBtnErneut", "EdtAuswertung", true, Qt::Key_E, Alt,
            {"BitBtnErneut"}, "");
        Row("Alt+i on BitBtnErneut clicks BitBtnInformation", "BitBtnErneut", true, Qt::Key_I, Alt,
            {"BitBtnInformation"}, "");
        Row("Alt+Shift+S on BitBtnErneut closes the window", "BitBtnErneut", true, Qt::Key_S,
            AltShift, {"Close"}, "");
        Row("Alt+a with BitBtnAuswerten disabled does nothing", "EdtZahlwert", false, Qt::Key_A,
            Alt, Nothing, "");
        Row("Alt+x, no access key, does nothing and types nothing", "EdtZahlwert", true, Qt::Key_X,
            Alt, Nothing, "");
        // A letter without Alt counts as an access key while a button has the focus. The rows for
        // the two edit fields show the limit of this: there the same letters are text.
        Row("e alone on BitBtnInformation clicks BitBtnErneut", "BitBtnInformation", true,
            Qt::Key_E, None, {"BitBtnErneut"}, "");
        Row("Shift+E alone on BitBtnInformation clicks BitBtnErneut", "BitBtnInformation", true,
            Qt::Key_E, Shift, {"BitBtnErneut"}, "");
        Row("i alone on BitBtnInformation clicks it", "BitBtnInformation", true, Qt::Key_I, None,
            {"BitBtnInformation"}, "");
        Row("a alone on a button with BitBtnAuswerten disabled does nothing", "BitBtnErneut", false,
            Qt::Key_A, None, Nothing, "");
        Row("e alone in EdtZahlwert goes to the field", "EdtZahlwert", true, Qt::Key_E, None,
            Nothing, "e");
        // The field is read-only, but its key press handler is still called. The design binds none
        // here; the recorder does.
        Row("s alone in EdtAuswertung goes to the field", "EdtAuswertung", true, Qt::Key_S, None,
            Nothing, "s");
        // Ctrl with a letter gives the letter's place in the alphabet: E is the fifth, so the
        // handler gets 5.
        Row("Ctrl+E in EdtZahlwert goes to the field as code 5", "EdtZahlwert", true, Qt::Key_E,
            Qt::ControlModifier, Nothing, "\x05");
    }

    void dialogKey()
    {
        QFETCH(QString, focus);
        QFETCH(bool, auswertenEnabled);
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QStringList, clicks);
        QFETCH(QString, typed);

        EventRecorder Recorder;
        // Must come before the key, so that the click is recorded and the design's handlers do not
        // open a box or change the form.
        Recorder.Watch(*Form);
        Component<TBitBtn>("BitBtnAuswerten")->SetEnabled(auswertenEnabled);
        Control(focus)->setFocus(Qt::OtherFocusReason);
        // Press sends the key to whatever has the focus. Without this check, a control that
        // refused it would make the row test a different one.
        QCOMPARE(FocusName(), focus);

        Press(key, modifiers);
        QCOMPARE(Recorder.Clicks, clicks);
        QCOMPARE(Recorder.Typed, typed);
    }

    void firstActivationSelectsTheNumberField()
    {
        auto* Edit = Widget<QLineEdit>("EdtZahlwert");
        QCOMPARE(QApplication::focusWidget(), Edit);
        // The selection is what makes typing overwrite the zero. Other tests rely on it when they
        // type a number without clearing the field first.
        QCOMPARE(Edit->selectedText(), QString("0"));
        // The first digit typed replaces the selected "0".
        Press(Qt::Key_4);
        QCOMPARE(Edit->text(), QString("4"));
    }

    void focusRestsOnTheWindowAfterTheFocusedButtonIsDisabled_data()
    {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QStringList>("clicks");
        // Rows that click through an access key still expect "Form1": the key clicks the button
        // without giving it the focus.
        QTest::addColumn<QString>("focusAfter");

        const Qt::KeyboardModifiers None;
        QTest::newRow("a letter alone is an access key")
            << Qt::Key_E << None << QStringList {"BitBtnErneut"} << "Form1";
        QTest::newRow("Alt with a letter is an access key")
            << Qt::Key_I << Qt::KeyboardModifiers(Qt::AltModifier)
            << QStringList {"BitBtnInformation"} << "Form1";
        QTest::newRow("the disabled button's letter does nothing")
            << Qt::Key_A << None << QStringList() << "Form1";
        QTest::newRow("Enter clicks nothing") << Qt::Key_Return << None << QStringList() << "Form1";
        QTest::newRow("Space clicks nothing") << Qt::Key_Space << None << QStringList() << "Form1";
        QTest::newRow("Escape clicks nothing")
            << Qt::Key_Escape << None << QStringList() << "Form1";
        // Tab and Shift+Tab show that the window itself has no place in the tab order: from it
        // they enter at the two ends, EdtZahlwert and EdtAuswertung.
        QTest::newRow("Tab goes to the first tab stop")
            << Qt::Key_Tab << None << QStringList() << "EdtZahlwert";
        QTest::newRow("Shift+Tab goes to the last tab stop")
            << Qt::Key_Backtab << Qt::KeyboardModifiers(Qt::ShiftModifier) << QStringList()
            << "EdtAuswertung";
    }

    void focusRestsOnTheWindowAfterTheFocusedButtonIsDisabled()
    {
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QStringList, clicks);
        QFETCH(QString, focusAfter);

        // A mouse click gives BitBtnAuswerten the focus; it evaluates the "0" and disables itself.
        auto* Auswerten = Widget<QPushButton>("BitBtnAuswerten");
        // Runs with the design's own handler, so the recorder may be attached only afterwards.
        // Attached earlier, it would take the click, and the button would stay enabled with the
        // focus.
        QTest::mouseClick(Auswerten, Qt::LeftButton);
        QCOMPARE(Widget<QLineEdit>("EdtAuswertung")->text(), QString("Die Zahl ist gerade."));
        QVERIFY(!Auswerten->isEnabled());
        // The state under test: a disabled button cannot keep the focus, and it must pass to the
        // window and not to the next control.
        QCOMPARE(QApplication::focusWidget(), Window);

        EventRecorder Recorder;
        Recorder.Watch(*Form);
        Press(key, modifiers);
        QCOMPARE(Recorder.Clicks, clicks);
        QCOMPARE(Recorder.Typed, QString());
        QCOMPARE(FocusName(), focusAfter);
    }

    // --- dialogs and the error report ---

    void messageBox_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("dlgType");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("icon");

        // Marks rows that go through the application's exception report. It is negative so that
        // messageBox can tell it from the dialog types it passes to MessageDlg.
        constexpr int ErrorReport = -1;
        QTest::newRow("error dialog: Fehler, stop icon")
            << "Fehlerhafte Eingabe.\rBitte geben Sie einen Wert zwischen 0 und 100 ein."
            << int(mtError) << "Fehler"
            << "Fehlerhafte Eingabe.\nBitte geben Sie einen Wert zwischen 0 und 100 ein."
            << int(QStyle::SP_MessageBoxCritical);
        QTest::newRow("information dialog: Informationen, information icon")
            << "Zarvel (V1.0)\rKleines Programm." << int(mtInformation) << "Informationen"
            << "Zarvel (V1.0)\nKleines Programm." << int(QStyle::SP_MessageBoxInformation);
        // Three carriage returns become three line feeds: the doubled one leaves an empty line,
        // and the one at the end is kept and not trimmed.
        QTest::newRow("each carriage return breaks a line, an empty one too")
            << "eins\r\rdrei\r" << int(mtInformation) << "Informationen"
            << "eins\n\ndrei\n"
            << int(QStyle::SP_MessageBoxInformation);
        QTest::newRow("markup shows literally")
            << "<b>fett</b> &amp; <i>" << int(mtError) << "Fehler"
            << "<b>fett</b> &amp; <i>" << int(QStyle::SP_MessageBoxCritical);
        // The report adds the full stop that the exception's text lacks. The dialogs above show
        // their text without such an addition.
        QTest::newRow("error report: application title, stop icon, full stop")
            << QString::fromUtf8("'' ist kein g\u00fcltiger Integerwert") << ErrorReport
            << ReportTitle << QString::fromUtf8("'' ist kein g\u00fcltiger Integerwert.")
            << int(QStyle::SP_MessageBoxCritical);
    }

    void messageBox()
    {
        QFETCH(QString, message);
        QFETCH(int, dlgType);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(int, icon);

        // Stays 0 in the rows for the exception report, which returns no result; it is therefore
        // compared at the end for dialogs only.
        int Result = 0;
        const auto Boxes = WatchBoxes([&] {
            if (dlgType < 0)
                Application->ShowException(Exception(message.toStdString()));
            else
                Result = MessageDlg(message.toStdString(), TMsgDlgType(dlgType), {mbOK}, 0);
        });
        // Guards the access to the first element below: with no box opened, the test ends here.
        QCOMPARE(Boxes.size(), size_t(1));
        const BoxView& Box = Boxes[0];
        QCOMPARE(Box.Title, title);
        QCOMPARE(Box.Text, text);
        QCOMPARE(Box.Format, Qt::PlainText);
        QCOMPARE(Box.Icon, icon);
        QCOMPARE(Box.IconPixmap, QSize(32, 32));
        QVERIFY(Box.IconArea.right() < Box.TextArea.left());
        QCOMPARE(Box.Modality, Qt::ApplicationModal);
        QCOMPARE(Box.Buttons, QStringList {"OK"});
        QVERIFY(Box.OkIsDefault);
        QVERIFY(Box.OkHasFocus);
        QVERIFY(Box.OkArea.top() > Box.TextArea.bottom());
        // One pixel is allowed for the halves lost in integer division, as with a box of odd
        // width: 201 / 2 gives 100.
        QVERIFY(qAbs(Box.OkArea.center().x() - Box.Box.width() / 2) <= 1);
        // Drawn where the platform lays the box out for the text as measured.
        TMessageBox Laid;
        // The size of the text as shown is fed back into the platform's layout, so the expected
        // positions follow the installed font and need no fixed pixel numbers here.
        const TBoxLayout Layout = Laid.Layout(Box.TextArea.width(), Box.TextArea.height());
        // TRect's fields are passed as left, top, width and height, the order in which QRect's
        // constructor takes them.
        const auto Rect = [](const TRect& R) { return QRect(R.Left, R.Top, R.Width, R.Height); };
        QCOMPARE(Box.IconArea, Rect(Layout.Icon));
        QCOMPARE(Box.TextArea, Rect(Layout.Text));
        QCOMPARE(Box.OkArea, Rect(Layout.Button));
        QCOMPARE(Box.Box.size(), QSize(Layout.Width, Layout.Height));
        QVERIFY(CentredOnScreen(Box.Box, Box.Frame));
        QVERIFY(!Box.ForcedShut);
        if (dlgType >= 0)
            QCOMPARE(Result, mrOk);
    }

    void longTextWrapsAtHalfTheScreen()
    {
        // The sentence with its space has 36 characters. Repeated 40 times and trimmed, that makes
        // 1439 characters without a line break, so any break seen comes from wrapping.
        const std::string Long =
            QString("Ein langer Satz ohne Zeilenumbruch. ").repeated(40).trimmed().toStdString();
        const auto Boxes = WatchBoxes([&] { MessageDlg(Long, mtInformation, {mbOK}, 0); });
        QCOMPARE(Boxes.size(), size_t(1));
        const BoxView& Box = Boxes[0];
        QVERIFY2(Box.TextArea.width() <= Screen().width() / 2,
            qPrintable(QString::number(Box.TextArea.width())));
        // The 100 pixels on top of the text's limit leave room for the icon and the margins.
        QVERIFY2(Box.Box.width() <= Screen().width() / 2 + 100,
            qPrintable(QString::number(Box.Box.width())));
        // Shows that the text was wrapped and not cut off at the limit.
        QVERIFY(Box.TextArea.height() >= 3 * Box.LineSpacing);
    }

    void boxIsDismissed_data()
    {
        QTest::addColumn<int>("how");

        QTest::newRow("by Enter") << int(Dismissal::Enter);
        QTest::newRow("by Escape") << int(Dismissal::Escape);
        QTest::newRow("by Space on OK") << int(Dismissal::Space);
        QTest::newRow("by a click on OK") << int(Dismissal::ClickOk);
        QTest::newRow("by the title bar's close") << int(Dismissal::CloseRequest);
    }

    void boxIsDismissed()
    {
        QFETCH(int, how);

        int Result = 0;
        const auto Boxes = WatchBoxes(
            [&] { Result = MessageDlg("Nachricht", mtInformation, {mbOK}, 0); }, Dismissal(how));
        QCOMPARE(Boxes.size(), size_t(1));
        QVERIFY(!Boxes[0].ForcedShut);
        // The same result is expected for all five ways. Escape and the title bar's close
        // therefore count as OK in a box that has no other button.
        QCOMPARE(Result, mrOk);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    void mainWindowTakesNoInputWhileABoxIsShown()
    {
        EventRecorder Recorder;
        Recorder.Watch(*Form);
        // Input goes to the window's handle and not to a widget, because events sent straight to a
        // widget would get past the modal box and the test would prove nothing.
        QWindow* Handle = Window->windowHandle();
        // The handle takes positions in the window's coordinates, so the button's centre has to be
        // mapped to them.
        const QPoint Erneut =
            Control("BitBtnErneut")->mapTo(Window, Control("BitBtnErneut")->rect().center());
        // Tries the keyboard and the mouse on the same button, so each call that gets through adds
        // two entries.
        auto Poke = [&] {
            QTest::keyClick(Handle, Qt::Key_E, Qt::AltModifier);
            QTest::mouseClick(Handle, Qt::LeftButton, Qt::NoModifier, Erneut);
        };

        WatchBoxes(
            [] { MessageDlg("Nachricht", mtInformation, {mbOK}, 0); }, Dismissal::Enter, Poke);
        QCOMPARE(Recorder.Clicks, QStringList());

        // The same input reaches the window once the box is gone.
        QVERIFY(Reactivate(*Window));
        // The counter-check: if the input were aimed at the wrong place, the empty list above
        // would pass for the wrong reason.
        Poke();
        QCOMPARE(Recorder.Clicks, (QStringList {"BitBtnErneut", "BitBtnErneut"}));
    }

    void theApplicationTitleComesFromTheRunningExecutable()
    {
        // The title follows the executable's name, so renaming this test program means changing
        // ReportTitle as well, which the report tests also compare with.
        QCOMPARE(QString::fromStdString(Application->Title()), ReportTitle);
    }

    void exceptionFromAHandlerReachesTheReport_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<int>("thrown");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("text");

        const QString Conversion = QString::fromUtf8("'x' ist kein g\u00fcltiger Integerwert");
        QTest::newRow("EConvertError from a mouse click")
            << "mouse" << int(ThrowingForm::ThrowEConvertError) << Conversion << Conversion + ".";
        QTest::newRow("EConvertError from Space on the button")
            << "space" << int(ThrowingForm::ThrowEConvertError) << Conversion << Conversion + ".";
        QTest::newRow("EConvertError from Enter on the button")
            << "enter" << int(ThrowingForm::ThrowEConvertError) << Conversion << Conversion + ".";
        QTest::newRow("Exception from Alt+W in the edit field")
            << "alt" << int(ThrowingForm::ThrowException) << "Abbruch"
            << "Abbruch.";
        // The message already ends in a full stop, and the report must not add a second one.
        QTest::newRow("Exception ending in a full stop, from W alone on the button")
            << "letter" << int(ThrowingForm::ThrowException) << "Abbruch."
            << "Abbruch.";
        QTest::newRow("Exception from OnKeyPress of a typed character")
            << "typed" << int(ThrowingForm::ThrowException) << "Taste"
            << "Taste.";
        QTest::newRow("a standard exception is reported as well")
            << "mouse" << int(ThrowingForm::ThrowStdException) << "std"
            << "std.";
        // An int carries no message. The box still appears, and its text stays empty, without even
        // the full stop.
        QTest::newRow("anything else still reaches the report, with no text")
            << "mouse" << int(ThrowingForm::ThrowOther) << ""
            << "";
    }

    void exceptionFromAHandlerReachesTheReport()
    {
        QFETCH(QString, trigger);
        QFETCH(int, thrown);
        QFETCH(QString, message);
        QFETCH(QString, text);

        // A second window beside the fixture's form, which stays open. It lives until the end of
        // the test, and therefore through both rounds.
        ThrowingForm Thrower(ThrowingForm::Kind(thrown), message.toStdString());
        Thrower.Show();
        QWidget& Shown = *WindowOf(Thrower);
        QWidget* Button = WidgetOf(Thrower.Button);
        Shown.activateWindow();
        // Keys go to the focused widget of the active window, so they could reach the fixture's
        // form if this one were not active yet.
        QVERIFY(QTest::qWaitForWindowActive(&Shown));
        auto Trigger = [&] {
            // The focus is set on every call, for the mouse as well. The "alt" case starts in the
            // edit field on purpose, to show that the access key works from there; "typed" needs
            // the field for its key press handler.
            const bool OnEdit = trigger == "alt" || trigger == "typed";
            (OnEdit ? WidgetOf(Thrower.Edit) : Button)->setFocus();
            if (trigger == "mouse")
                QTest::mouseClick(Button, Qt::LeftButton);
            else if (trigger == "space")
                Press(Qt::Key_Space);
            else if (trigger == "enter")
                Press(Qt::Key_Return);
            else if (trigger == "alt")
                Press(Qt::Key_W, Qt::AltModifier);
            else if (trigger == "letter")
                Press(Qt::Key_W);
            else if (trigger == "typed")
                Press(Qt::Key_X);
        };

        // The loop goes on after the report: the same event reports again.
        for (int Round = 1; Round <= 2; ++Round) {
            // Trigger returns only after the report has been dismissed, so boxes and counter can
            // be compared at once.
            const auto Boxes = WatchBoxes(Trigger);
            QCOMPARE(Boxes.size(), size_t(1));
            QCOMPARE(Boxes[0].Title, ReportTitle);
            QCOMPARE(Boxes[0].Text, text);
            QCOMPARE(Boxes[0].Icon, int(QStyle::SP_MessageBoxCritical));
            QCOMPARE(Boxes[0].Buttons, QStringList {"OK"});
            QVERIFY(!Boxes[0].ForcedShut);
            // The counter is never reset, so it must equal the round: 1 after the first trigger
            // and 2 after the second.
            QCOMPARE(Thrower.Calls, Round);
            QVERIFY(Shown.isVisible());
            // The closed box leaves no active window on the offscreen platform. Without this step,
            // the keys of the second round would have no sure target.
            QVERIFY(Reactivate(Shown));
        }
    }

    void anExceptionFromAnEventThatIsNoHandlersReachesTheReport()
    {
        const auto Boxes = WatchBoxes([] {
            // The timer fires inside the wait that follows, once control is back in the event
            // loop. No control's handler is on the call path, so the exception has to be caught at
            // the level of the event itself.
            QTimer::singleShot(0, [] { throw Exception("Zeitgeber"); });
            QTest::qWait(50);
        });
        QCOMPARE(Seen(Boxes), ReportTitle + ": Zeitgeber.");
    }

    void typedCharactersReachTheHandlerAsTheirCodePageBytes()
    {
        EventRecorder Recorder;
        Recorder.Watch(*Form);
        auto* Field = Widget<QLineEdit>("EdtZahlwert");
        Field->setFocus();
        // Emptied so that the field has room: it takes at most 3 characters, and two are expected
        // to stay.
        Field->clear();
        // Two of the four have a byte in Windows-1252: U+0152 is 0x8c and U+20AC is 0x80. U+0080
        // and U+4E2D have none there and must be dropped, so they reach neither the handler nor
        // the field. U+0080 in particular must not pass as byte 0x80, which belongs to the euro
        // sign.
        for (const char32_t Code : {0x0152, 0x0080, 0x4e2d, 0x20ac})
            TypeCharacter(Qt::Key_unknown, QString::fromUcs4(&Code, 1));
        QCOMPARE(Recorder.Typed, QString::fromLatin1("\x8c\x80"));
        // The field keeps the Unicode characters; the bytes are used for the handler alone.
        QCOMPARE(Field->text(), QString::fromUtf8("\u0152\u20ac"));
    }

    void theDefaultFrameIsOnTheButtonEnterWouldClick()
    {
        auto* Auswerten = Component<TBitBtn>("BitBtnAuswerten");
        auto* Erneut = Component<TBitBtn>("BitBtnErneut");
        QCOMPARE(FocusName(), QString("EdtZahlwert"));
        QVERIFY(Auswerten->ShowsDefaultFrame());
        // Focus on another button moves the frame there, because Enter would now click that one
        // and not the design's default.
        Widget("BitBtnErneut")->setFocus(Qt::TabFocusReason);
        QVERIFY(Erneut->ShowsDefaultFrame());
        QVERIFY(!Auswerten->ShowsDefaultFrame());
        Control("EdtZahlwert")->setFocus(Qt::TabFocusReason);
        // Done with the focus back in the number field, where the frame would return to Auswerten
        // if it were enabled. The missing frame is then due to the disabling alone.
        Auswerten->SetEnabled(false);
        QVERIFY(!Auswerten->ShowsDefaultFrame());
    }

    // --- accessibility and the toolkit's texts ---

    void accessibleName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("accessibleName");
        QTest::addColumn<int>("role");

        QTest::newRow("BitBtnAuswerten by its caption") << "BitBtnAuswerten"
                                                        << "Auswerten" << int(QAccessible::Button);
        QTest::newRow("BitBtnErneut by its caption") << "BitBtnErneut"
                                                     << "Erneut" << int(QAccessible::Button);
        QTest::newRow("BitBtnInformation by its caption")
            << "BitBtnInformation"
            << "Information" << int(QAccessible::Button);
        QTest::newRow("BitBtnSchliessen by the kind's caption")
            << "BitBtnSchliessen" << QString::fromUtf8("Schlie\u00dfen")
            << int(QAccessible::Button);
        QTest::newRow("EdtZahlwert by LblZahlwert")
            << "EdtZahlwert"
            << "Geben Sie einen Wert zwischen 0 und 100 ein:" << int(QAccessible::EditableText);
        QTest::newRow("EdtAuswertung by LblAuswertung")
            << "EdtAuswertung"
            << "Auswertung:" << int(QAccessible::EditableText);
    }

    void accessibleName()
    {
        QFETCH(QString, name);
        QFETCH(QString, accessibleName);
        QFETCH(int, role);

        QAccessibleInterface* Interface = QAccessible::queryAccessibleInterface(Control(name));
        // A widget without an interface would otherwise be used as a null pointer in the next
        // check.
        QVERIFY(Interface);
        QCOMPARE(Interface->text(QAccessible::Name), accessibleName);
        QCOMPARE(int(Interface->role()), role);
    }

    void labelsAreTheEditFieldsBuddies()
    {
        // The buddy link is where Qt takes an edit field's accessible name from, so losing it
        // would also break the rows for the two fields in accessibleName.
        QCOMPARE(Widget<QLabel>("LblZahlwert")->buddy(), Control("EdtZahlwert"));
        QCOMPARE(Widget<QLabel>("LblAuswertung")->buddy(), Control("EdtAuswertung"));
    }

    void contextMenuReadsGerman_data()
    {
        QTest::addColumn<QString>("action");

        QTest::newRow("undo") << QString::fromUtf8("&R\u00fcckg\u00e4ngig");
        QTest::newRow("redo") << "Wieder&herstellen";
        QTest::newRow("cut") << "&Ausschneiden";
        QTest::newRow("copy") << "&Kopieren";
        QTest::newRow("paste") << QString::fromUtf8("Einf&\u00fcgen");
        QTest::newRow("delete") << QString::fromUtf8("L\u00f6schen");
        QTest::newRow("select all") << QString::fromUtf8("Alles ausw\u00e4hlen");
    }

    void contextMenuReadsGerman()
    {
        QFETCH(QString, action);

        // createStandardContextMenu makes a new menu that the caller has to delete, which the
        // unique_ptr does on every way out.
        const std::unique_ptr<QMenu> Menu(
            Widget<QLineEdit>("EdtZahlwert")->createStandardContextMenu());
        QStringList Texts;
        // An action's text may carry its shortcut after a tab character. Section 0 is the caption
        // before it, with its ampersand; separators add empty strings, which do no harm to the
        // search.
        for (const QAction* Item : Menu->actions())
            Texts << Item->text().section(u'\t', 0, 0);
        QVERIFY2(Texts.contains(action), qPrintable(Texts.join(" | ")));
    }
};

// The object starts the application before the tests and ends it after them. The generated moc
// source is included below because EventRecorder and FormTest declare Q_OBJECT in this source file
// and not in a header.
ZARVEL_TEST_MAIN(FormTest)
#include "form_test.moc"
