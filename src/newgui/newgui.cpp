#include "newgui/newgui.h"

#include "commands/drop.h"
#include "commands/setting.h"
#include "myfunction/config.h"
#include "myfunction/iconpath.h"
#include "myfunction/keptsettings.h"
#include "myfunction/presence.h"
#include "myvariable/myvariable.h"
#include "newgui/MainWindow.h"
#include "newgui/Panel.h"
#include "newgui/ProgressDisplay.h"
#include "newgui/factories.h"
#include "newgui/look.h"
#include "newgui/panels.h"
#include "newgui/state.h"
#include "operations/OperationRunner.h"
#include "platform/Dialogs.h"
#include "platform/FileDrops.h"
#include "platform/WindowIcon.h"

#include <QApplication>

namespace tarvex::newgui {

namespace {
void createmainbuttons(QWidget *window)
{
    addbuttons(window,
               {
                   {"connectgui", QStringLiteral("Androidに接続"), QStringLiteral("#ff009b"), 37, connectgui},
                   {"featuregui", QStringLiteral("機能"), QStringLiteral("#46ff00"), 72, featuregui},
                   {"powergui", QStringLiteral("電源"), QStringLiteral("#0055ff"), 109, powergui},
                   {"buttongui", QStringLiteral("ナビゲーションボタン"), QStringLiteral("#7115ba"), 146, buttongui},
                   {"fastbootgui", QStringLiteral("fastboot"), QStringLiteral("#0000ff"), 183, fastbootgui},
                   {"settinggui", QStringLiteral("設定"), QStringLiteral("#61ff77"), 220, settinggui},
                   {"aboutgui", QStringLiteral("このツールについて"), QStringLiteral("#fffe00"), 257, aboutgui},
               });
}

// Files dropped on the window or any open panel: installed or sent as if chosen in the file dialogs.
void acceptdrops(QWidget *window)
{
    new platform::FileDrops(
        window, [] { return operations::dropwelcome(handler::droptarget()); },
        [](const QList<QUrl> &urls) { operations::drop(urls, handler::droptarget()); });
}
} // namespace

std::unique_ptr<QWidget> startup()
{
    myfunction::usekeptadbfolder(); // before anything runs adb or fastboot
    look::usejapanesefallback();
    auto window = std::make_unique<MainWindow>();
    setmaingui(window.get());
    platform::dialogs().setMainWindow(window.get());
    // The close request ends the program at once, even while a box is open: the box is dismissed.
    platform::dialogs().setBlockedClose(platform::Dialogs::BlockedClose::EndNow);
    platform::seticonafterfirstframe(myfunction::icon_path(QStringLiteral("app.ico")));
    const QString name = myvariable::appname;
    const QString version = myvariable::appversiontext();
    myfunction::config_check();
    readjsondata();
    window->setWindowTitle(name + QStringLiteral(" | v") + version);
    create_titlelabel(window.get());
    createmainbuttons(window.get());
    new ProgressDisplay(window.get()); // goes with the window
    if (myfunction::settingtrue(jsondata(), "discord-rpc")) {
        myvariable::set_discordrpc_status(true);
        myfunction::discordrpc();
    }
    // The close request reaches closegui through MainWindow::closeEvent.
    window->show();
    acceptdrops(window.get());
    return window;
}

namespace {

// Exit steps 3 to 5, once the disconnect has ended.
void endexit()
{
    if (myfunction::settingtrue(jsondata(), "save-log"))
        setting::create_log();
    myvariable::set_discordrpc_status(false);
    myfunction::wakepresence();
    // Hidden first: ending the loop asks every visible window to close, and the window would refuse.
    if (QWidget *window = maingui())
        window->hide();
    QApplication::quit();
}

} // namespace

void closegui()
{
    // The program ends: no box shows from here on (a worker's is dismissed).
    platform::dialogs().setClosing(true);
    readjsondata();
    if (myvariable::get_anbroidstatus())
        operations::disconnectatexit(endexit); // output and exit status are not looked at
    else
        endexit();
}

} // namespace tarvex::newgui
