// The yardstick: an empty 300x500 window of the same colour that shows and exits on close.
#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(300, 500);
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.setStyleSheet(QStringLiteral("background-color: #141414;"));
    window.show();
    return QApplication::exec();
}
