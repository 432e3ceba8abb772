#pragma once

#include <QString>

// Connect, reconnect and disconnect a device over the network by its address (the connect panel).
namespace tarvex::connect {

void connectandroid(const QString &address);
void connect(const QString &address);
void reconnectandroid(const QString &address);
void reconnect(const QString &address);
void disconnectandroid();

} // namespace tarvex::connect
