#pragma once

#include <QString>

// The feature and uninstall panels' operations on the connected device's apps, files and settings.
// Each handler runs on the GUI thread, tests and asks, then starts its worker (the now... function) on a
// thread of its own; the worker runs one adb command, shows its result and adds its history entry.
namespace tarvex::feature {

void installapp();
void nowinstallapp(const QString &apkfile);

void pushfile();
void nowpushfile(const QString &pullfile);

void nonmarketapp();
void nownonmarketapp();

void opensetting();
void nowopensetting();

void uninstallapp(const QString &packagename);
void nowuninstallapp(const QString &packagename);

void forceuninstallapp(const QString &packagename);
void forcenowuninstallapp(const QString &packagename);

void forcedisableapp(const QString &packagename);
void forcenowdisableapp(const QString &packagename);

} // namespace tarvex::feature
