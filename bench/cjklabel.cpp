// The floor for any window that shows Japanese: the window of minimal.cpp with its one label "Androidに接続",
// whose font asks for "Noto Sans CJK JP" alone, with font merging off. It loads one face and searches for no
// fallback, which is the least a window with Japanese text can do.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(300, 500);
    window.setWindowTitle(QStringLiteral("CjkLabel"));
    window.setStyleSheet(QStringLiteral("background-color: #141414; color: #ff009b;"));
    auto *label = new QLabel(QStringLiteral("Androidに接続"), &window);
    QFont font = label->font();
    font.setFamilies({QStringLiteral("Noto Sans CJK JP")});
    font.setStyleStrategy(QFont::NoFontMerging);
    label->setFont(font);
    label->move(110, 50);
    window.show();
    return QApplication::exec();
}
