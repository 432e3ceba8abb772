#pragma once

#include <QString>

// The texts that several operations, or both front-ends, show: each is written here once.
namespace tarvex::operations::texts {

// Refusals of the handlers.
QString notconnected();
QString alreadyconnected();
QString alreadydisconnected();
QString disconnectedcannotrun();
QString noaddress();
QString nopackagename();
QString choosefile();
QString nofilechosen();
QString nobootloader();

// The title of every file-open dialog.
QString filedialogtitle();

// The connection operations; "{address}" stands for the address as typed.
QString connectedto(const QString &address);
QString connected();
QString connectfailed();
QString disconnected();

// The status line's idle text (classic).
QString idle();

} // namespace tarvex::operations::texts
