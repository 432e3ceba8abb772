#pragma once

#include <QString>

// The classic features group (install, send a file, unknown sources) and the opening of the device's
// Settings from the tools menu.
namespace tarvex::classic {

// Handlers (GUI thread).
void installapp();
void pushfile();
void nonmarketapp();
void opensetting();

// Workers.
void nowinstallapp(const QString &apkfile);
void nowpushfile(const QString &pullfile);
void nownonmarketapp();
void nowopensetting();

} // namespace tarvex::classic
