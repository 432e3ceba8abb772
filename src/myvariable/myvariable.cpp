/*
 * Keeps the shared state in file-local variables that are reached only through the functions here.
 * Getters hand out copies, so a caller never holds a lock and does not see later changes. Two
 * calls are not tied together: the address and the serial may change between reading one and the
 * other.
 */
#include "myvariable/myvariable.h"

#include "myvariable/SharedText.h"

#include <QLocale>

#include <atomic>
#include <mutex>

namespace tarvex::myvariable {
namespace {
std::atomic<bool> state_button{true};
std::atomic<bool> androidstatus{false};
std::atomic<bool> discordrpc_status{false};

std::mutex ipMutex;
std::optional<QString> connecting_ip;
SharedText connecting_serial;

std::mutex logMutex;
QStringList log;
} // namespace

QString appversiontext()
{
    // The shortest digits that read back as the same double, so 2.7 does not become
    // 2.7000000000000002.
    return QString::number(appversion, 'g', QLocale::FloatingPointShortest);
}

bool get_state_button() { return state_button.load(); }
void set_state_button(bool status) { state_button.store(status); }

bool get_anbroidstatus() { return androidstatus.load(); }
void set_androidstatus(bool status) { androidstatus.store(status); }

std::optional<QString> get_connecting_ip()
{
    std::lock_guard lock(ipMutex);
    return connecting_ip;
}

void set_connecting_ip(const std::optional<QString> &ip)
{
    std::lock_guard lock(ipMutex);
    connecting_ip = ip;
}

QString get_connecting_serial()
{
    return connecting_serial.get();
}

void set_connecting_serial(const QString &serial)
{
    connecting_serial.set(serial);
}

bool get_discordrpc_status() { return discordrpc_status.load(); }
void set_discordrpc_status(bool status) { discordrpc_status.store(status); }

void add_log(const QString &text)
{
    std::lock_guard lock(logMutex);
    log.append(text + QLatin1Char('\n'));
}

QStringList get_log()
{
    std::lock_guard lock(logMutex);
    return log;
}

void reset()
{
    state_button = true;
    androidstatus = false;
    discordrpc_status = false;
    set_connecting_ip(std::nullopt);
    set_connecting_serial({});
    // Locked only now: the setters above have already released their own mutexes, so no two are
    // held at once.
    std::lock_guard lock(logMutex);
    log.clear();
}

} // namespace tarvex::myvariable
