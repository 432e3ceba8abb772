#pragma once

#include "operations/connection.h"

#include <QString>

#include <memory>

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

// The classic front-end's connection work, for its connection helpers: they run only while no connection
// operation, install, transfer or drop runs, and hold the buttons of those until they end.
std::shared_ptr<operations::connection::Front> helperfront();

} // namespace tarvex::classic
