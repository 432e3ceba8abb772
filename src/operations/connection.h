#pragma once

#include "adbcommands/devices.h"
#include "adbcommands/failures.h"

#include <QList>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// Connecting, for both front-ends: the connect and reconnect commands and their report, and the helpers that
// bring a phone there without a terminal (the device list, the switch from USB to Wi-Fi, pairing by code). Each
// front-end hands in a Front: its guard, its texts and order of the report, its state and its address entry.
namespace tarvex::operations::connection {

// A helper's stop, shared by its worker and the window that started it: once true, the helper ends at once (the
// adb command it runs is ended) and shows nothing more.
using Stop = std::shared_ptr<std::atomic<bool>>;
Stop newstop();
// A stop that never comes.
const std::atomic<bool> &never();

// One step of a connect's report; "{address}" in its text stands for the address as typed.
struct Step
{
    enum class Kind { Status, Error, Info, Record, Connected };
    Kind kind;
    QString text = {};
};
// What a front-end shows and does, in its order, once the connection test has decided.
struct Report
{
    QList<Step> failed;
    QList<Step> succeeded;
};

// What a front-end does for its connection work.
class Front
{
public:
    virtual ~Front() = default;
    // GUI thread: whether the front-end's guard is held: a helper press is then dropped, showing nothing.
    virtual bool busy() const = 0;
    // GUI thread: takes the guard for a helper.
    virtual void hold() = 0;
    // Worker, a helper's last step: gives back what hold() took.
    virtual void giveback() = 0;
    // The steps of the report of a connect (of a reconnect when `reconnecting`).
    virtual const Report &report(bool reconnecting) const = 0;
    // Worker: a status text (the classic status line).
    virtual void status(const QString &) {}
    // Worker: a connect's adb commands start (true) and have ended (false).
    virtual void commanding(bool) {}
    // Worker: the device ready under `serial` at `address` is the connected one from now on.
    virtual void connectedas(const QString &address, const QString &serial) = 0;
    // Worker: one history entry.
    virtual void record(const QString &entry) = 0;
    // Worker: the front-end's address entry shows `address` (a helper connected there, or found it).
    virtual void showaddress(const QString &address) = 0;
};

// A connect's commands and its connection test: the serial under which the device at the address is ready
// (none when it is not), and the clash of adb servers one of the commands reported.
struct Attempt
{
    std::optional<QString> serial;
    std::optional<adbcommands::ServerClash> clash;
};

// Worker: the connection test: "adb devices", and the serial under which it lists the device at the address
// ready; none when it does not, or once stopped.
std::optional<QString> testconnection(const QString &address, const std::atomic<bool> &stop = never());
// Worker: the connect's commands ("adb disconnect" first when reconnecting, then "adb connect ADDRESS", neither
// judged), then the connection test.
Attempt connectto(const QString &address, Front &front, bool reconnecting = false,
                  const std::atomic<bool> &stop = never());
// Worker: the front-end's report of that connect (its boxes add the clash line); whether it connected.
bool report(const QString &address, const Attempt &attempt, Front &front, bool reconnecting = false);

// GUI thread: runs `work` on a worker named `name` under the front-end's guard, given back as its last step.
// False, and nothing runs, while the front-end is busy.
bool runhelper(const QString &name, std::shared_ptr<Front> front, std::function<void(Front &)> work);
// Worker, for a helper: the connect to `address`, tried again for up to `patience`, and its report (unless
// stopped); the status line says so meanwhile, and the address entry shows the address once connected.
void connecthere(const QString &address, Front &front, const std::atomic<bool> &stop = never(),
                 std::chrono::milliseconds patience = {});

// "adb devices -l" on a helper's worker; unless stopped, `show` gets the devices on the GUI thread.
void listdevices(std::shared_ptr<Front> front, Stop stop, std::function<void(const QList<adbcommands::Device> &)> show);
// A device's line in the list: serial and model, and for a device that is not ready its state in Japanese.
QString devicetext(const adbcommands::Device &device);
// A press on a device of the list: whether it can be chosen (ready); otherwise after its box saying what to do.
bool choose(const adbcommands::Device &device);
// Shows what to do on the phone or the computer for a device that is not ready (any thread).
void explainnotready(const adbcommands::Device &device);

// The switch of the device `serial` (the address entry's text) to Wi-Fi on a helper's worker: its Wi-Fi address,
// "adb tcpip 5555", then a connect to ADDRESS:5555, tried again for up to `patience` while the phone restarts its
// listener. An empty serial is refused with its warning. Each failing step shows its box and records its entry.
void wifi(std::shared_ptr<Front> front, const QString &serial,
          std::chrono::milliseconds patience = std::chrono::seconds(10));
// The switch itself, on a worker.
void switchtowifi(const QString &serial, Front &front, std::chrono::milliseconds patience);

// Pairing by code: the input's checks (warnings), then "adb pair ADDRESS CODE" on a helper's worker. Paired: its
// box, and the phone's connect address into the address entry when adb's mDNS lists it at the same host. Not
// paired: its error box (and for an adb without pairing, the download page).
void pairbycode(std::shared_ptr<Front> front, const QString &address, const QString &code, Stop stop);
// Handler: whether the pairing input can be used; otherwise after its warning.
bool pairinginput(const QString &address, const QString &code);
// Worker: the pairing itself; the connect address found, or none.
std::optional<QString> pairwithcode(const QString &address, const QString &code, Front &front,
                                    const std::atomic<bool> &stop = never());

// Worker: sleeps up to `duration`; false as soon as `stop` turns true or the program is closing.
bool pause(std::chrono::milliseconds duration, const std::atomic<bool> &stop);

} // namespace tarvex::operations::connection
