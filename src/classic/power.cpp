/*
 * The handlers go through press, which for these operations tests the connection before the
 * button's own state; the workers go through work, and the reporter's release enables the buttons
 * again.
 */
#include "classic/power.h"

#include "classic/operations.h"

namespace tarvex::classic {

using operations::Op;

void shutdown()
{
    press(Op::Shutdown);
}
void reboot()
{
    press(Op::Reboot);
}
void bootloader()
{
    press(Op::Bootloader);
}
void recovery()
{
    press(Op::Recovery);
}

void nowshutdown()
{
    work(Op::Shutdown);
}
void nowreboot()
{
    work(Op::Reboot);
}
void nowbootloader()
{
    work(Op::Bootloader);
}
void nowrecovery()
{
    work(Op::Recovery);
}

} // namespace tarvex::classic
