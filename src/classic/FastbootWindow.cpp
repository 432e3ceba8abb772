#include "classic/FastbootWindow.h"

#include "classic/RecoveryWindow.h"
#include "classic/SecondaryWindow.h"
#include "classic/report.h"
#include "classic/state.h"
#include "classic/widgets.h"
#include "commands/adbcommands.h"
#include "myfunction/devicecheck.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <functional>

namespace tarvex::classic {

namespace {

enum class Action { BootAndroid, RebootBootloader, Unlock };

struct ActionRow
{
    std::function<platform::Command()> command;
    bool askfirst;
    QString successBox;
    QString failureBox;
    QString successLog;
    QString failureLog;
};

const ActionRow &row(Action action)
{
    static const ActionRow rows[] = {
        {adbcommands::fastboot::reboot, false, QStringLiteral("Androidの起動に成功しました"),
         QStringLiteral("Androidの起動に失敗しました"), QStringLiteral("Androidの起動成功"),
         QStringLiteral("Androidの起動失敗")},
        {adbcommands::fastboot::rebootbootloader, false, QStringLiteral("ブートローダの再起動に成功しました"),
         QStringLiteral("ブートローダの再起動に失敗しました"), QStringLiteral("ブートローダの再起動成功"),
         QStringLiteral("ブートローダの再起動失敗")},
        {adbcommands::fastboot::flashingunlock, true,
         QStringLiteral("実行成功しました。端末の指示にしたがってブートローダのアンロックをしてください。"),
         QStringLiteral("実行失敗しました。"), QStringLiteral("ブートローダのアンロック成功"),
         QStringLiteral("ブートローダのアンロック失敗")},
    };
    return rows[static_cast<int>(action)];
}

// Wholly on the GUI thread: the bootloader-mode test, the question where there is one, the command, then
// an information box on success and on failure alike, and the history entry.
void runaction(Action action)
{
    const ActionRow &fastboot = row(action);
    if (!myfunction::fastboot_devicecheck()) {
        msgbox_showerror(QStringLiteral("ブートローダが起動されていません。起動してから再度実行してください。"));
        return;
    }
    if (fastboot.askfirst &&
        !msgbox_askretrycancel(QStringLiteral(
            "ブートローダのアンロックを行うとデータが完全初期化されます。自己責任の上実行してください。")))
        return;
    const platform::Command command = fastboot.command();
    const bool ok = adbcommands::succeeded(command, platform::ProcessRunner::run(command));
    msgbox_showinfo(ok ? fastboot.successBox : fastboot.failureBox);
    addlog(ok ? fastboot.successLog : fastboot.failureLog);
}

struct ButtonRow
{
    int group;
    QString name;
    QString text;
    void (*action)();
};

QPointer<SecondaryWindow> window;

void build(SecondaryWindow &fastboot)
{
    // A frame of the main window's size with 10 pixels of padding, cut to this smaller window.
    auto *frame = new QFrame(&fastboot);
    frame->setGeometry(0, 0, 720, 420);
    const QString titles[] = {QStringLiteral("電源"), QStringLiteral("機能")};
    const QPoint positions[] = {{5, 15}, {262, 15}};
    const ButtonRow buttons[] = {
        {0, QStringLiteral("boot_android_button"), QStringLiteral("Androidの起動"), boot_android},
        {0, QStringLiteral("reboot_bootloader_button"), QStringLiteral("ブートローダの再起動"), reboot_bootloader},
        {1, QStringLiteral("bootloader_unlock_button"), QStringLiteral("ブートローダのアンロック"), bootloader_unlock},
        {1, QStringLiteral("bootloader_unlock_oem_button"), QStringLiteral("ブートローダのアンロック(OEM)"),
         bootloader_unlock_oem},
        {1, QStringLiteral("installrecoverygui_button"), QStringLiteral("リカバリの書き換え"), installrecoverygui},
    };
    QFrame *groups[2];
    for (int i = 0; i < 2; ++i) {
        groups[i] = widgets::groupframe(frame, i == 0 ? QStringLiteral("fastboot_power_group")
                                                      : QStringLiteral("fastboot_features_group"));
        groups[i]->move(positions[i] + QPoint(10, 10));
        auto *layout = new QVBoxLayout(groups[i]);
        layout->setContentsMargins(2, 2, 2, 2);
        layout->setSpacing(0);
        layout->addWidget(widgets::titlelabel(groups[i], titles[i], 34), 0, Qt::AlignHCenter);
    }
    for (const ButtonRow &button : buttons) {
        auto *layout = static_cast<QVBoxLayout *>(groups[button.group]->layout());
        layout->addSpacing(2);
        layout->addWidget(fastboot.pressbutton(button.name, button.text, button.action), 0, Qt::AlignHCenter);
        layout->addSpacing(2);
    }
    for (QFrame *group : groups)
        group->adjustSize();
}

} // namespace

void fastbootgui()
{
    if (!myfunction::fastbootcheck()) {
        myfunction::opendownloadpage();
        return;
    }
    if (!windowflags().fastbootgui_status)
        return;
    window =
        new SecondaryWindow(QStringLiteral("fastbootgui"), QStringLiteral("fastboot"), {538, 200}, closefastbootgui);
    build(*window);
    window->show();
    windowflags().fastbootgui_status = false;
}

void closefastbootgui()
{
    windowflags().fastbootgui_status = true;
    if (window)
        window->destroywindow();
    window.clear();
}

void boot_android()
{
    runaction(Action::BootAndroid);
}
void reboot_bootloader()
{
    runaction(Action::RebootBootloader);
}
void bootloader_unlock()
{
    runaction(Action::Unlock);
}
void bootloader_unlock_oem()
{
    runaction(Action::Unlock);
}

} // namespace tarvex::classic
