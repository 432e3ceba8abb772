/*
 * Keeps the state in file-local variables. The two flags and the serial are copied in and out
 * through getters and setters, while the window flags and the recovery selection are handed out by
 * reference, so callers change them in place.
 */
#include "classic/state.h"

#include "myvariable/SharedText.h"

#include <atomic>

namespace tarvex::classic {

namespace {
std::atomic<bool> androidstatus{false};
std::atomic<bool> discordrpcstatus{false};
myvariable::SharedText deviceserial;
WindowFlags flags;
std::optional<QString> recovery;
} // namespace

bool get_androidstatus()
{
    return androidstatus.load();
}

void set_androidstatus(bool status)
{
    androidstatus.store(status);
}

QString get_deviceserial()
{
    return deviceserial.get();
}

void set_deviceserial(const QString &serial)
{
    deviceserial.set(serial);
}

bool get_discordrpcstatus()
{
    return discordrpcstatus.load();
}

void set_discordrpcstatus(bool status)
{
    discordrpcstatus.store(status);
}

WindowFlags &windowflags()
{
    return flags;
}

std::optional<QString> &select_recovery()
{
    return recovery;
}

void resetstate()
{
    androidstatus = false;
    discordrpcstatus = false;
    deviceserial.set({});
    // Assigned into the same object, so references from windowflags() stay valid; each flag is
    // true again, meaning closed.
    flags = WindowFlags{};
    recovery.reset();
}

} // namespace tarvex::classic
