// The yardsticks: an empty 300x500 window of the same colour that shows and exits on close; with --text it
// also shows one line of Japanese text, so it pays for loading fonts as any window with text does.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const bool text = argc > 1 && QString::fromLocal8Bit(argv[1]) == QLatin1String("--text");
    QWidget window;
    window.setFixedSize(300, 500);
    window.setWindowTitle(text ? QStringLiteral("MinimalText") : QStringLiteral("Minimal"));
    window.setStyleSheet(QStringLiteral("background-color: #141414; color: #ff009b;"));
    if (text)
        (new QLabel(QStringLiteral("Androidに接続"), &window))->move(110, 50);
    window.show();
    return QApplication::exec();
}
