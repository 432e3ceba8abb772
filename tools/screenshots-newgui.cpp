// Builds the real dark main window, opens each panel through its button and saves a picture of the
// window (QWidget::grab) for each into the folder given as the only argument. Run it through
// scripts/screenshots-newgui.sh, which supplies a display, a fresh working directory and stand-in tools.
#include "myvariable/myvariable.h"
#include "newgui/Panel.h"
#include "newgui/newgui.h"
#include "newgui/state.h"
#include "operations/table.h"
#include "operations/transfer.h"
#include "platform/WidgetDialogs.h"
#include "platform/Workers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QTextStream>
#include <QElapsedTimer>
#include <QThread>

using namespace tarvex;

namespace {

struct Shot
{
    const char *file;
    QStringList presses; // object names of the buttons pressed, in order, from the main window down
    const char *hover;   // object name of a widget the pointer rests on, or nullptr
    bool transfer = false; // a push under way, as its display shows it
};

void settle()
{
    // A panel that lists devices asks adb on a worker and shows its answer once the worker reports back (the
    // QR panel's wait goes on until the panel goes).
    QElapsedTimer waited;
    waited.start();
    while (platform::workers().running() > 0 && waited.elapsed() < 3000) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

QWidget *topmost()
{
    QWidget *top = newgui::maingui();
    for (QObject *child : newgui::maingui()->children())
        if (auto *panel = dynamic_cast<newgui::Panel *>(child); panel && panel->isVisible())
            top = panel;
    return top;
}

void hover(QWidget *widget)
{
    const QPointF centre = QRectF(widget->rect()).center();
    QEnterEvent enter(centre, widget->mapTo(widget->window(), centre), widget->mapToGlobal(centre));
    QApplication::sendEvent(widget, &enter);
}

bool take(const Shot &shot, const QDir &out)
{
    for (const QString &name : shot.presses) {
        auto *button = topmost()->findChild<QAbstractButton *>(name, Qt::FindDirectChildrenOnly);
        if (!button) {
            QTextStream(stderr) << "screenshots: no button " << name << '\n';
            return false;
        }
        button->click();
        settle();
    }
    if (shot.hover)
        hover(topmost()->findChild<QWidget *>(QLatin1String(shot.hover), Qt::FindDirectChildrenOnly));
    const auto transfer =
        std::make_shared<operations::Transfer>(operations::operation(operations::Op::Push));
    if (shot.transfer)
        operations::postprogress({transfer, operations::pushtext(12900000, 28311552), 45});
    settle();
    const QString path = out.filePath(QLatin1String(shot.file));
    const bool saved = newgui::maingui()->grab().save(path);
    operations::postprogressend(transfer);
    QTextStream(stdout) << (saved ? "saved " : "could not save ") << path << '\n';
    // Back to the main window: free every panel.
    for (QObject *child : newgui::maingui()->children())
        if (auto *panel = dynamic_cast<newgui::Panel *>(child))
            panel->deleteLater();
    settle();
    return saved;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: screenshots-newgui <output folder>\n";
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    platform::WidgetDialogs dialogs;
    platform::setDialogs(&dialogs);
    std::unique_ptr<QWidget> window;
    platform::Workers workers; // drained before the window goes
    platform::setWorkers(&workers);
    window = newgui::startup();
    // A phone connected (nothing on the panels shows it but the app list, which reads its apps).
    myvariable::set_androidstatus(true);
    myvariable::set_connecting_serial(QStringLiteral("R58M20ABCDE"));
    settle();
    const QList<Shot> shots{
        {"newgui-main.png", {}, nullptr},
        {"newgui-main-hover.png", {}, "featuregui"},
        {"newgui-connect.png", {QStringLiteral("connectgui")}, nullptr},
        {"newgui-devicelist.png", {QStringLiteral("connectgui"), QStringLiteral("devicelistgui")}, nullptr},
        {"newgui-pairing.png", {QStringLiteral("connectgui"), QStringLiteral("pairinggui")}, nullptr},
        {"newgui-qr.png", {QStringLiteral("connectgui"), QStringLiteral("pairinggui"), QStringLiteral("qrpairinggui")},
         nullptr},
        {"newgui-feature.png", {QStringLiteral("featuregui")}, nullptr},
        {"newgui-uninstall.png", {QStringLiteral("featuregui"), QStringLiteral("uninstallappgui")}, nullptr},
        {"newgui-applist.png",
         {QStringLiteral("featuregui"), QStringLiteral("uninstallappgui"), QStringLiteral("applistgui")},
         nullptr},
        {"newgui-power.png", {QStringLiteral("powergui")}, nullptr},
        {"newgui-button.png", {QStringLiteral("buttongui")}, nullptr},
        {"newgui-fastboot.png", {QStringLiteral("fastbootgui")}, nullptr},
        {"newgui-setting.png", {QStringLiteral("settinggui")}, "save-log"},
        {"newgui-about.png", {QStringLiteral("aboutgui")}, nullptr},
        {"newgui-progress.png", {QStringLiteral("featuregui")}, nullptr, true},
    };
    bool ok = true;
    for (const Shot &shot : shots)
        ok = take(shot, out) && ok;
    window->close();
    dialogs.setClosing(true);
    return ok ? 0 : 1;
}
