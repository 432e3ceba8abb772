#include "classic/classic.h"

#include "myvariable/myvariable.h"

namespace tarvex::classic {

std::unique_ptr<QWidget> startup()
{
    auto window = std::make_unique<QWidget>();
    window->setObjectName(QStringLiteral("classicmain"));
    window->setFixedSize(720, 420);
    window->setWindowTitle(myvariable::appname);
    window->show();
    return window;
}

} // namespace tarvex::classic
