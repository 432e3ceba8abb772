#include "classic/state.h"

#include <atomic>

namespace tarvex::classic {

namespace {
std::atomic<bool> androidstatus{false};
std::atomic<bool> discordrpcstatus{false};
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
    flags = WindowFlags{};
    recovery.reset();
}

} // namespace tarvex::classic
