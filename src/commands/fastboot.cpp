#include "commands/fastboot.h"

#include "commands/handler.h"

namespace tarvex::fastboot {

using operations::Op;

void boot_android()
{
    handler::pressfastboot(Op::BootAndroid);
}
void reboot_bootloader()
{
    handler::pressfastboot(Op::RebootBootloader);
}
void bootloader_unlock()
{
    handler::pressfastboot(Op::Unlock);
}
// The "(OEM)" entry runs the same command line, with the same question and texts.
void bootloader_unlock_oem()
{
    handler::pressfastboot(Op::Unlock);
}
// Flashing reports its failure in an error box and records no history entry.
void writerecovery()
{
    handler::pressfastboot(Op::Flashrecovery);
}

} // namespace tarvex::fastboot
