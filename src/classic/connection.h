#pragma once

#include <QString>

#include <optional>

class QLineEdit;

// The classic connection group: connect, reconnect and disconnect, guarded by the connection buttons.
namespace tarvex::classic {

// Handlers (GUI thread); `address` is the IP entry itself, read at the moment of the press.
void connectandroid(const QLineEdit &address);
void reconnectandroid(const QLineEdit &address);
void disconnectandroid();

// Workers.
void connect(const QString &address);
void reconnect(const QString &address);
// The end of a connect to `address` (also of one the connection helpers made): its status, box, state and
// history entry; serial is the one the connection test found, none: not connected.
void reportconnect(const QString &address, const std::optional<QString> &serial);

} // namespace tarvex::classic
