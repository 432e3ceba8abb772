// Draws the classic main window, its four secondary windows, the connection helpers' windows and the app window into
// PNG files, for the documentation.
// Run it through scripts/screenshots-classic.sh, which gives it stand-ins for adb and fastboot and a real
// X server (Xvfb), so the windows are drawn with the fonts a user sees.
#include "classic/AboutWindow.h"
#include "classic/FastbootWindow.h"
#include "classic/RecoveryWindow.h"
#include "classic/SettingWindow.h"
#include "classic/applist.h"
#include "classic/classic.h"
#include "classic/connecthelpers.h"
#include "classic/report.h"
#include "operations/table.h"
#include "operations/transfer.h"
#include "classic/state.h"
#include "platform/WidgetDialogs.h"
#include "platform/Workers.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QListView>
#include <QThread>

#include <cstdio>
#include <optional>

namespace {

// Lets the window system map and draw the windows.
void settle()
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 700) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
}

bool save(QWidget *window, const QString &path)
{
    if (!window || !window->grab().save(path)) {
        std::fprintf(stderr, "screenshots-classic: cannot save %s\n", qPrintable(path));
        return false;
    }
    std::printf("screenshots-classic: %s\n", qPrintable(path));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: screenshots-classic <output folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    tarvex::platform::WidgetDialogs dialogs;
    tarvex::platform::setDialogs(&dialogs);
    std::unique_ptr<QWidget> main;
    tarvex::platform::Workers workers; // drained before the window goes
    tarvex::platform::setWorkers(&workers);

    // The window comes once the start's adb check has reported back.
    std::optional<std::unique_ptr<QWidget>> started;
    tarvex::classic::startup([&started](std::unique_ptr<QWidget> window) { started = std::move(window); });
    while (!started) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(5);
    }
    main = std::move(*started);
    if (!main)
        return 1;
    // A history entry of the kind a connect adds.
    tarvex::classic::addlog(
        QStringLiteral("{address}に接続しました").replace(QStringLiteral("{address}"), QStringLiteral("192.168.0.5")));
    tarvex::classic::settinggui();
    tarvex::classic::fastbootgui();
    tarvex::classic::installrecoverygui();
    tarvex::classic::aboutgui();
    settle();

    const struct
    {
        const char *name;
        const char *file;
    } shots[] = {{"classicmain", "classic-main.png"},
                 {"settinggui", "classic-settings.png"},
                 {"fastbootgui", "classic-fastboot.png"},
                 {"installrecoverygui", "classic-recovery.png"},
                 {"aboutgui", "classic-about.png"}};
    bool ok = true;
    const auto take = [&](const char *name, const char *file) {
        QWidget *window =
            main->objectName() == QLatin1String(name) ? main.get() : main->findChild<QWidget *>(QLatin1String(name));
        ok = save(window, out.filePath(QLatin1String(file))) && ok;
    };
    for (const auto &shot : shots)
        take(shot.name, shot.file);
    // The connection helpers last: their waits hold the connection buttons of the main window, and the QR
    // window opens only once the device list's look has ended.
    tarvex::classic::devicelistgui();
    settle();
    take("devicelistgui", "classic-devicelist.png");
    tarvex::classic::pairinggui();
    tarvex::classic::qrpairinggui();
    settle();
    take("pairinggui", "classic-pairing.png");
    take("qrpairinggui", "classic-qr.png");
    // A transfer under way, as its status text and its row in the status line show it.
    tarvex::classic::changestatus(tarvex::operations::operation(tarvex::operations::Op::Push).classicstatus);
    const auto transfer = std::make_shared<tarvex::operations::Transfer>(
        tarvex::operations::operation(tarvex::operations::Op::Push));
    tarvex::operations::postprogress({transfer, tarvex::operations::pushtext(12900000, 28311552), 45});
    settle();
    take("classicmain", "classic-progress.png");
    // The app window of a connected phone, an app selected.
    tarvex::classic::set_androidstatus(true);
    tarvex::classic::set_deviceserial(QStringLiteral("R58M20ABCDE"));
    tarvex::classic::applistgui();
    settle();
    if (auto *list = main->findChild<QListView *>(QStringLiteral("app_list")))
        list->setCurrentIndex(list->model()->index(1, 0));
    settle();
    take("applistgui", "classic-applist.png");
    dialogs.setClosing(true);
    return ok ? 0 : 1;
}
