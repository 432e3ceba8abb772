#include "commands/button.h"

#include "commands/handler.h"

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
    handler::press(Op::Backkey, worker(nowbackkey));
}
void nowbackkey()
{
    handler::work(Op::Backkey);
}

void homekey()
{
    handler::press(Op::Homekey, worker(nowhomekey));
}
void nowhomekey()
{
    handler::work(Op::Homekey);
}

void applistkey()
{
    handler::press(Op::Applistkey, worker(nowapplistkey));
}
void nowapplistkey()
{
    handler::work(Op::Applistkey);
}

void powerkey()
{
    handler::press(Op::Powerkey, worker(nowpowerkey));
}
void nowpowerkey()
{
    handler::work(Op::Powerkey);
}

} // namespace tarvex::button
