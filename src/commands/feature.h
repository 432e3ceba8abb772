#pragma once

#include "adbcommands/packages.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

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

// The way back from a disable and from a force-uninstall, with the package-name entry's text.
void enableapp(const QString &packagename);
void nowenableapp(const QString &packagename);
void restoreapp(const QString &packagename);
void nowrestoreapp(const QString &packagename);

// The uninstall panel's app list. listready(): whether the list may open (busy: silently no; not connected: no,
// after the warning). listapps(): the phone's apps read on a worker under the busy flag, then `show` on the GUI
// thread with them (none: the read failed, after its box); busy: nothing happens.
bool listready();
void listapps(std::function<void(const std::optional<QList<adbcommands::App>> &)> show);

} // namespace tarvex::feature
