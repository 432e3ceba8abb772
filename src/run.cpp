#include "run.h"

#include "classic/classic.h"
#include "myfunction/config.h"
#include "myfunction/presence.h"
#include "newgui/newgui.h"
#include "platform/BlockedCloseFilter.h"
#include "platform/GraphicalSession.h"
#include "platform/Json.h"
#include "platform/QtTranslations.h"
#include "platform/WidgetDialogs.h"
#include "platform/Workers.h"
#include "platform/processsetup.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <memory>
#include <optional>

namespace tarvex::run {

FrontEnd choosefrontend()
{
    // The same reader as every other use of the file: a missing, unreadable or damaged file gives nullopt.
    const auto parsed = myfunction::readconfigjson(QStringLiteral("./config.json"));
    if (!parsed || !parsed->is_object())
        return FrontEnd::New;
    const auto settings = parsed->find("Settings");
    if (settings == parsed->end() || !settings->is_object())
        return FrontEnd::New;
    const auto newgui = settings->find("new-gui");
    if (newgui == settings->end())
        return FrontEnd::New;
    return platform::json::truth(*newgui) ? FrontEnd::New : FrontEnd::Classic;
}

int run(int &argc, char **argv)
{
    platform::prepareProcess();
    if (platform::GraphicalSession::certainlyMissing(platform::GraphicalSession::current(argc, argv))) {
        std::fprintf(stderr, "%s\n", platform::GraphicalSession::message);
        return 1;
    }
    std::optional<platform::GraphicalSession::Guard> noDisplay(std::in_place);
    QApplication app(argc, argv);
    noDisplay.reset();
    // The program ends through its front-ends' exits alone, each of which quits. Left to Qt, a box dismissed
    // while no other window is shown (the classic adb check's) would end the loop at once, before the worker
    // that asked for it has gone on (and opened the download page).
    QApplication::setQuitOnLastWindowClosed(false);
    platform::QtTranslations::install(app);
    platform::WidgetDialogs dialogs;
    platform::setDialogs(&dialogs);
    platform::BlockedCloseFilter blockedclose(dialogs);
    app.installNativeEventFilter(&blockedclose);
    // Once the loop has ended nobody answers a worker's request for a box: it must return at once.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &dialogs, [&dialogs] { dialogs.setClosing(true); });

    std::unique_ptr<QWidget> window;
    // Declared after the window, so destroyed before it: its drain still delivers what workers ask of the
    // window, and ends any command that hangs past the grace.
    platform::Workers workers;
    platform::setWorkers(&workers);
    int code = 0;
    if (choosefrontend() == FrontEnd::New) {
        window = newgui::startup();
        if (window)
            code = QApplication::exec();
    } else {
        // The classic window comes once its adb check has reported back, inside the loop; without adb the loop
        // ends at once.
        classic::startup([&window](std::unique_ptr<QWidget> started) {
            window = std::move(started);
            if (!window)
                QApplication::quit();
        });
        code = QApplication::exec();
    }
    dialogs.setClosing(true);
    // The exits have cleared the presence flags; a presence worker must not keep the process alive.
    myfunction::stoppresence();
    return code; // the workers drain here, then the window and the dialogs go
}

} // namespace tarvex::run
