#pragma once

#include <QString>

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

} // namespace tarvex::classic
