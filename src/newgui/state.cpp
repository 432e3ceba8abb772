#include "newgui/state.h"

#include "myfunction/config.h"

#include <QPointer>

namespace tarvex::newgui {

namespace {
QPointer<QWidget> window;
std::optional<platform::json::Json> record;
} // namespace

QWidget *maingui()
{
    return window.data();
}

void setmaingui(QWidget *mainwindow)
{
    window = mainwindow;
}

const std::optional<platform::json::Json> &jsondata()
{
    return record;
}

void readjsondata()
{
    record = myfunction::getconfigjson();
}

} // namespace tarvex::newgui
