#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// State shared by the new front-end, its operations and its workers. Each field is atomic on its own:
// the flags are std::atomic<bool>, the address and the history are guarded by a mutex each.
namespace tarvex::myvariable {

inline const QString appname = QStringLiteral("Tarvex");
inline constexpr double appversion = 2.7;

// The version as it is always shown: the shortest decimal form ("2.7").
QString appversiontext();

bool get_state_button();
void set_state_button(bool status);

bool get_anbroidstatus();
void set_androidstatus(bool status);

std::optional<QString> get_connecting_ip();
void set_connecting_ip(const std::optional<QString> &ip);

// The serial under which the connected device is listed ready: every device command names it ("-s"). Empty
// while none is connected.
QString get_connecting_serial();
void set_connecting_serial(const QString &serial);

bool get_discordrpc_status();
void set_discordrpc_status(bool status);

// Appends the text followed by a line feed.
void add_log(const QString &text);
QStringList get_log();

// Back to the initial values; the program never calls it, the test suites do between cases.
void reset();

} // namespace tarvex::myvariable
