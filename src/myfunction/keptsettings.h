#pragma once

#include <QString>
#include <QStringList>

// What the program keeps besides config.json, in a file of its own beside it: tarvex.ini (QSettings, INI form) in
// the working directory. It holds the adb folder the user chose and the addresses that connected last. config.json
// never holds these. Every change opens the file, writes it and closes it. The addresses are read from it once per
// working folder and then kept in memory: the entries ask for them at every key, and only this program writes them.
namespace tarvex::myfunction {

// The absolute path of "tarvex.ini" in the current working directory.
QString keptsettingspath();

// The adb folder the user chose; empty when none was chosen.
QString keptadbfolder();
// Keeps the folder; false when the file could not be written.
bool keepadbfolder(const QString &folder);
// At start: the kept folder becomes the first place the search for adb and fastboot looks in.
void usekeptadbfolder();

// How many addresses are kept.
inline constexpr int keptaddresscount = 5;
// The addresses that connected last, newest first, at most keptaddresscount.
QStringList keptaddresses();
// After a successful connect (any thread): the address goes first; an address kept already moves there.
void keepaddress(const QString &address);

} // namespace tarvex::myfunction
