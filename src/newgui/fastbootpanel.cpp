#include "commands/fastboot.h"
#include "newgui/Panel.h"
#include "newgui/factories.h"
#include "newgui/look.h"
#include "newgui/panels.h"
#include "operations/OperationRunner.h"

namespace tarvex::newgui {

namespace {

void buildpanel()
{
    auto *panel = new Panel(QStringLiteral("fastbootpanel"), false);
    const auto destroyframe = backaction(panel);
    addbuttons(panel, {
                          {"boot_android", QStringLiteral("Androidの起動"), QStringLiteral("#ffcc66"), 0,
                           fastboot::boot_android},
                          {"reboot_bootloader", QStringLiteral("ブートローラの再起動"), QStringLiteral("#ff009b"), 37,
                           fastboot::reboot_bootloader},
                          {"bootloader_unlock", QStringLiteral("ブートローラのアンロック"), QStringLiteral("#46ff00"),
                           72, fastboot::bootloader_unlock},
                          {"bootloader_unlock_oem", QStringLiteral("ブートローラのアンロック(OEM)"),
                           QStringLiteral("#0055ff"), 109, fastboot::bootloader_unlock_oem},
                          {"writerecovery", QStringLiteral("リカバリの書き換え"), QStringLiteral("#7115ba"), 146,
                           fastboot::writerecovery},
                          {"destroyframe", QStringLiteral("戻る"), QStringLiteral("#0000ff"), 183, destroyframe},
                      });
}

} // namespace

// Opens only when fastboot can be run; otherwise the check has shown its error box and the download page
// opens instead. The check runs at every opening, on a worker behind the input guard, and the panel is built
// when it reports back; the panel itself looks for no device.
void fastbootgui()
{
    operations::openfastboot(buildpanel);
}

} // namespace tarvex::newgui
