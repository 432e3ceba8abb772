#pragma once

#include "operations/connection.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

// Pairing by QR code (Android 11 and later): the computer shows a code the phone scans; adb then finds the
// phone over mDNS, pairs with the code's password and connects.
namespace tarvex::operations::qrpairing {

// What the QR code holds: a service name "tarvex-..." the phone announces, and the pairing password. Both are
// new at each opening, from the system's cryptographic random source.
struct Invitation
{
    QString name;
    QString password;
    // "WIFI:T:ADB;S:<name>;P:<password>;;"
    QString text() const;
};
Invitation invite();

struct Patience
{
    std::chrono::milliseconds scan = std::chrono::minutes(2);     // for the phone to scan and announce itself
    std::chrono::milliseconds connect = std::chrono::seconds(30); // after pairing, for its connect service
};

// Worker: waits for the phone, pairs and connects (the front-end's report of a connect ends it). `status` gets
// each step's text on the worker. It returns as soon as `stop` turns true or the program closes, and each
// command it runs meanwhile, the final connect's included, is ended. An adb without mDNS or pairing: the pairing
// error box and the download page.
void pair(const Invitation &invitation, const std::atomic<bool> &stop, connection::Front &front,
          const std::function<void(const QString &)> &status, Patience patience = {});

// GUI thread: pair() on a helper's worker under the front-end's guard, `status` getting each step's text on the
// GUI thread until the stop; false (nothing runs) while the front-end is busy.
bool start(const Invitation &invitation, std::shared_ptr<connection::Front> front, connection::Stop stop,
           std::function<void(const QString &)> status);

} // namespace tarvex::operations::qrpairing
