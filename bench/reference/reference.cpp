// The yardstick for pZarvel's start-up: the same window built from stock Qt widgets only, with
// the same geometry, fonts, pictures and Qt's German translation, and nothing of our layer. Alt+S
// closes it, as it closes pZarvel, so that both get the same keys from the benchmark.

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTranslator>
#include <QWidget>

namespace {

// Alt+S closes the window. A QShortcut, as the button's mnemonic is, would need an active
// window, which a server without a window manager never gives; the key reaches the window through
// the focused field regardless.
class Window : public QWidget {
protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_S && event->modifiers() == Qt::AltModifier)
            close();
        else
            QWidget::keyPressEvent(event);
    }
};

QFont designFont(int pixelSize, bool bold = false, bool italic = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QLabel* label(QWidget* parent, const QString& text, const QRect& geometry)
{
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setFont(designFont(13));
    l->setGeometry(geometry);
    return l;
}

QGroupBox* groupBox(QWidget* parent, const QString& title, const QRect& geometry)
{
    auto* box = new QGroupBox(title, parent);
    box->setFont(designFont(13, true));
    box->setGeometry(geometry);
    return box;
}

QLineEdit* lineEdit(QWidget* parent, const QRect& geometry)
{
    auto* edit = new QLineEdit(parent);
    edit->setFont(designFont(13));
    edit->setGeometry(geometry);
    return edit;
}

QPushButton* button(
    QWidget* parent, const QString& text, const char* picture, const QRect& geometry)
{
    auto* b = new QPushButton(QIcon(QString::fromLatin1(picture)), text, parent);
    b->setIconSize(QSize(18, 18));
    b->setFont(designFont(13));
    b->setGeometry(geometry);
    return b;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTranslator translator;
    if (translator.load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&translator);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/MAINICON.png")));

    Window window;
    window.setWindowTitle(QStringLiteral("Zarvel (V1.0)"));
    window.setFont(designFont(10));
    window.setBackgroundRole(QPalette::Button);
    window.setAutoFillBackground(true);
    window.setFixedSize(241, 378);

    auto* panel = new QLabel(QStringLiteral("Zarvel (V1.0)"), &window);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setAlignment(Qt::AlignCenter);
    panel->setTextFormat(Qt::PlainText);
    panel->setAutoFillBackground(true);
    panel->setFont(designFont(21, true));
    QPalette navy = panel->palette();
    // On the window's button-coloured background the label's text role is ButtonText.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText})
        navy.setColor(role, QColor(0, 0, 128));
    panel->setPalette(navy);
    panel->setGeometry(8, 8, 225, 40);

    auto* heading =
        label(&window, QStringLiteral("Kleines Demonstrationsprogramm zu grundlegendem Zarvel"),
            QRect(8, 65, 225, 32));
    heading->setFont(designFont(13, false, true));
    heading->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    heading->setWordWrap(true);

    QGroupBox* input = groupBox(&window, QStringLiteral("Eingabe"), QRect(8, 120, 225, 78));
    QLabel* prompt = label(input, QStringLiteral("Geben Sie einen Wert zwischen 0 und 100 ein:"),
        QRect(8, 28, 140, 32));
    prompt->setWordWrap(true);
    QLineEdit* number = lineEdit(input, QRect(152, 41, 65, 24));
    number->setText(QStringLiteral("0"));
    number->setMaxLength(3);
    prompt->setBuddy(number);

    QGroupBox* output = groupBox(&window, QStringLiteral("Ausgabe"), QRect(8, 216, 225, 62));
    QLabel* verdictLabel = label(output, QStringLiteral("Auswertung:"), QRect(8, 28, 72, 16));
    QLineEdit* verdict = lineEdit(output, QRect(85, 25, 132, 24));
    verdict->setReadOnly(true);
    verdictLabel->setBuddy(verdict);

    QPushButton* evaluate = button(
        &window, QStringLiteral("&Auswerten"), ":/bitbtn/bkOK-18.png", QRect(8, 300, 95, 28));
    evaluate->setDefault(true);
    QPushButton* renew = button(
        &window, QStringLiteral("&Erneut"), ":/bitbtn/bkRetry-18.png", QRect(112, 300, 95, 28));
    QPushButton* information = button(
        &window, QStringLiteral("&Information"), ":/bitbtn/bkHelp-18.png", QRect(8, 340, 95, 28));
    QPushButton* close = button(&window, QStringLiteral("&Schlie\u00dfen"),
        ":/bitbtn/bkClose-18.png", QRect(112, 340, 95, 28));
    QObject::connect(close, &QPushButton::clicked, &window, &QWidget::close);

    QWidget::setTabOrder(number, evaluate);
    QWidget::setTabOrder(evaluate, renew);
    QWidget::setTabOrder(renew, information);
    QWidget::setTabOrder(information, close);
    QWidget::setTabOrder(close, verdict);

    const QRect screen = window.screen()->geometry();
    window.move(screen.center() - window.rect().center());
    window.show();
    return QApplication::exec();
}
