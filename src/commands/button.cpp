#include "commands/button.h"

#include "commands/operation.h"

namespace tarvex::button {

using operations::Op;

namespace {
// No worker of this panel takes a value.
std::function<void(const QString &)> worker(void (*now)())
{
    return [now](const QString &) { now(); };
}
} // namespace

void backkey()
{
    operation::press(Op::Backkey, worker(nowbackkey));
}
void nowbackkey()
{
    operation::work(Op::Backkey);
}

void homekey()
{
    operation::press(Op::Homekey, worker(nowhomekey));
}
void nowhomekey()
{
    operation::work(Op::Homekey);
}

void applistkey()
{
    operation::press(Op::Applistkey, worker(nowapplistkey));
}
void nowapplistkey()
{
    operation::work(Op::Applistkey);
}

void powerkey()
{
    operation::press(Op::Powerkey, worker(nowpowerkey));
}
void nowpowerkey()
{
    operation::work(Op::Powerkey);
}

} // namespace tarvex::button
