#include "commands/power.h"

#include "commands/operation.h"

namespace tarvex::power {

using operations::Op;

namespace {
// No worker of this panel takes a value.
std::function<void(const QString &)> worker(void (*now)())
{
    return [now](const QString &) { now(); };
}
} // namespace

void shutdown()
{
    operation::press(Op::Shutdown, worker(nowshutdown));
}
void nowshutdown()
{
    operation::work(Op::Shutdown);
}

void reboot()
{
    operation::press(Op::Reboot, worker(nowreboot));
}
void nowreboot()
{
    operation::work(Op::Reboot);
}

void bootloader()
{
    operation::press(Op::Bootloader, worker(nowbootloader));
}
void nowbootloader()
{
    operation::work(Op::Bootloader);
}

void recovery()
{
    operation::press(Op::Recovery, worker(nowrecovery));
}
void nowrecovery()
{
    operation::work(Op::Recovery);
}

} // namespace tarvex::power
