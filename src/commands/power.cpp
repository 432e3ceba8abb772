#include "commands/power.h"

#include "commands/handler.h"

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
    handler::press(Op::Shutdown, worker(nowshutdown));
}
void nowshutdown()
{
    handler::work(Op::Shutdown);
}

void reboot()
{
    handler::press(Op::Reboot, worker(nowreboot));
}
void nowreboot()
{
    handler::work(Op::Reboot);
}

void bootloader()
{
    handler::press(Op::Bootloader, worker(nowbootloader));
}
void nowbootloader()
{
    handler::work(Op::Bootloader);
}

void recovery()
{
    handler::press(Op::Recovery, worker(nowrecovery));
}
void nowrecovery()
{
    handler::work(Op::Recovery);
}

} // namespace tarvex::power
