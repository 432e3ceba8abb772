/*
 * Shows the fastboot window with its two groups of buttons and passes their presses on as
 * operations. fastbootgui() first has operations::openfastboot() run, and the window is created in
 * its callback; closefastbootgui() takes it down. Both keep the window pointer in step with
 * fastbootgui_status, which is true while the window may be opened. A button calls a plain
 * function, which hands an Op to pressfastboot().
 */
#include "classic/FastbootWindow.h"

#include "classic/RecoveryWindow.h"
#include "classic/SecondaryWindow.h"
#include "classic/operations.h"
#include "classic/report.h"
#include "classic/state.h"
#include "classic/widgets.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace tarvex::classic {

using operations::Op;

namespace {

struct ButtonRow
{
    // Index into titles, positions and groups in build(), so 0 or 1.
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
    // Within a group the buttons stand from top to bottom in the order of these rows.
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
        // The frame's padding is added by hand, as move() knows nothing of it: {262, 15} becomes
        // (272, 25).
        groups[i]->move(positions[i] + QPoint(10, 10));
        auto *layout = new QVBoxLayout(groups[i]);
        layout->setContentsMargins(2, 2, 2, 2);
        layout->setSpacing(0);
        layout->addWidget(widgets::titlelabel(groups[i], titles[i], 34), 0, Qt::AlignHCenter);
    }
    for (const ButtonRow &button : buttons) {
        // The cast holds because the loop above gave both groups a QVBoxLayout; that loop must run
        // first.
        auto *layout = static_cast<QVBoxLayout *>(groups[button.group]->layout());
        layout->addSpacing(2);
        layout->addWidget(fastboot.pressbutton(button.name, button.text, button.action), 0, Qt::AlignHCenter);
        layout->addSpacing(2);
    }
    // The outer frame has no layout to size the groups, so they are fitted to their contents once
    // all buttons are in.
    for (QFrame *group : groups)
        group->adjustSize();
}

} // namespace

void fastbootgui()
{
    // The window is built when fastboot --version has reported back, unless it is open by then.
    operations::openfastboot([] {
        // Tested in the callback and not before the request: with two requests under way, the
        // second callback finds the flag already false and leaves the open window alone.
        if (!windowflags().fastbootgui_status)
            return;
        window = new SecondaryWindow(QStringLiteral("fastbootgui"), QStringLiteral("fastboot"), {538, 200},
                                     closefastbootgui);
        build(*window);
        window->show();
        windowflags().fastbootgui_status = false;
    });
}

void closefastbootgui()
{
    windowflags().fastbootgui_status = true;
    // With no window there is nothing to destroy, and the call still leaves the flag ready for the
    // next opening.
    if (window)
        window->destroywindow();
    window.clear();
}

void boot_android()
{
    // These functions take no arguments so that they fit ButtonRow's action pointer; the Op tells
    // pressfastboot() which operation is meant.
    pressfastboot(Op::BootAndroid);
}
void reboot_bootloader()
{
    pressfastboot(Op::RebootBootloader);
}
// The "(OEM)" entry runs the same command line, with the same question and texts.
void bootloader_unlock()
{
    pressfastboot(Op::Unlock);
}
void bootloader_unlock_oem()
{
    pressfastboot(Op::Unlock);
}

} // namespace tarvex::classic
