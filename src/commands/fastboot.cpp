#include "commands/fastboot.h"

#include "commands/operation.h"

namespace tarvex::fastboot {

using operations::Op;

void boot_android()
{
    operation::pressfastboot(Op::BootAndroid);
}
void reboot_bootloader()
{
    operation::pressfastboot(Op::RebootBootloader);
}
void bootloader_unlock()
{
    operation::pressfastboot(Op::Unlock);
}
// The "(OEM)" entry runs the same command line, with the same question and texts.
void bootloader_unlock_oem()
{
    operation::pressfastboot(Op::Unlock);
}
// Flashing reports its failure in an error box and records no history entry.
void writerecovery()
{
    operation::pressfastboot(Op::Flashrecovery);
}

} // namespace tarvex::fastboot
