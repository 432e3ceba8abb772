#include "classic/classic.h"

#include "classic/MainWindow.h"
#include "classic/configfile.h"
#include "classic/groups.h"
#include "classic/menus.h"
#include "classic/operations.h"
#include "classic/presence.h"
#include "classic/report.h"
#include "classic/state.h"
#include "classic/widgets.h"
#include "myfunction/config.h"
#include "myfunction/devicecheck.h"
#include "myfunction/iconpath.h"
#include "myfunction/keptsettings.h"
#include "myfunction/presence.h"
#include "myvariable/myvariable.h"
#include "operations/OperationRunner.h"
#include "platform/Dialogs.h"
#include "platform/FileDrops.h"
#include "platform/WindowIcon.h"

#include <QApplication>
#include <QScreen>

namespace tarvex::classic {

namespace {

// Start-up steps 1 to 3: the window, its menu bar, the front-end's state, title, icon, size and place. Nobody
// sees the window before it is shown, so it is made once adb has been found.
std::unique_ptr<MainWindow> createwindow(const QSize &screen)
{
    // The toolkit's own default font is an alias that starts a font-fallback search wherever it is used: while
    // the windows are built (a history panel lays out its empty text in the application's font as it is made)
    // it is the face alone, and the face with merging once they are built.
    QApplication::setFont(widgets::defaultfont());
    auto window = std::make_unique<MainWindow>();
    resetstate();
    window->setWindowTitle(myvariable::appname);
    platform::seticonafterfirstframe(myfunction::icon_path(QStringLiteral("app.ico")));
    window->move(windowposition(screen));
    return window;
}

// Files dropped anywhere on the main window: installed or sent as if chosen in the file dialogs.
void acceptdrops(QWidget *window)
{
    new platform::FileDrops(
        window, [] { return operations::dropwelcome(droptarget()); },
        [](const QList<QUrl> &urls) { operations::drop(urls, droptarget()); });
}

} // namespace

QPoint windowposition(const QSize &screen)
{
    return {screen.width() / 3, screen.height() / 4};
}

void startup(Started started)
{
    startup(QGuiApplication::primaryScreen()->size(), std::move(started));
}

void startup(const QSize &screen, Started started)
{
    myfunction::usekeptadbfolder(); // the adb check already looks in the folder the user chose
    // "adb version" on a worker, behind the input guard; the rest of the start when it has reported back.
    operations::guarded(QStringLiteral("adbcheck"), myfunction::adbcheck,
                        [screen, started = std::move(started)](bool present) {
                            if (!present) {
                                started(nullptr); // its box and the download page have been shown; nothing is built
                                return;
                            }
                            std::unique_ptr<MainWindow> window = createwindow(screen);
                            platform::dialogs().setMainWindow(window.get());
                            // A close request made while a box is open asks "終了しますか?" once the box is
                            // dismissed.
                            platform::dialogs().setBlockedClose(platform::Dialogs::BlockedClose::Keep);
                            buildgroups(*window);
                            createconfigjson();
                            buildmenus(*window);
                            if (myfunction::settingtrue(getconfigjson(), "discord-rpc"))
                                discordrpc();
                            placeversion(*window);
                            // Boxes and file dialogs show names the user chose, which may be of any script.
                            QApplication::setFont(widgets::entryfont());
                            window->show();
                            acceptdrops(window.get());
                            started(std::move(window));
                        });
}

namespace {

// Exit steps 4 and 5, once the disconnect has ended.
void endexit()
{
    if (myfunction::settingtrue(getconfigjson(), "save-log"))
        createlog();
    if (MainWindow *window = MainWindow::current())
        window->hideall();
    QApplication::quit(); // the entry destroys the window, with its children, once the workers are done
}

} // namespace

void closegui()
{
    if (!msgbox_askyesno(QStringLiteral("終了しますか?")))
        return;
    // The program ends: no box shows from here on (a worker's is dismissed), and a request to close again while
    // the disconnect runs asks nothing.
    platform::dialogs().setClosing(true);
    set_discordrpcstatus(false);
    myfunction::wakepresence();
    if (get_androidstatus())
        operations::disconnectatexit(endexit); // not judged: the exit goes on, at the latest after the grace
    else
        endexit();
}

} // namespace tarvex::classic
