#pragma once

#include <QString>
#include <QStringList>

// The one search for adb and fastboot: every run of either (ProcessRunner) and every presence test goes through
// it, and nothing else looks at PATH. Each program is looked for on its own, in these places in turn:
//   1. the folder the user chose;
//   2. each folder of PATH;
//   3. the program's own folder, then its subfolder platform-tools;
//   4. ANDROID_HOME, then ANDROID_SDK_ROOT, each with platform-tools;
//   5. the Android SDK's usual place: %LOCALAPPDATA%\Android\Sdk\platform-tools on Windows,
//      ~/Android/Sdk/platform-tools elsewhere.
// A place without a runnable file of the program's name (adb.exe on Windows) is passed over. Only absolute
// folders are places: an empty or relative entry (of PATH, or a variable) never makes the working folder one.
namespace tarvex::platform::toolsearch {

enum class System { Windows, Unix };

// What the places are made of.
struct Places
{
    QString chosen;         // the folder the user chose; empty: none
    QString path;           // the value of PATH
    QString programfolder;  // the folder of the running program
    QString androidhome;    // ANDROID_HOME
    QString androidsdkroot; // ANDROID_SDK_ROOT
    QString localappdata;   // LOCALAPPDATA (Windows)
    QString home;           // the home folder (elsewhere)

    bool operator==(const Places &) const = default;
};

System thissystem();
// The program's file name on that system: "adb.exe" on Windows, "adb" elsewhere.
QString filename(const QString &program, System system);
// The places to look in, in order, as absolute folders.
QStringList folders(const Places &places, System system);
// The program's file in `folder` when it is there and can be run; else empty.
QString infolder(const QString &program, const QString &folder, System system = thissystem());
// The first place's file of the program that can be run; empty when there is none.
QString find(const QString &program, const Places &places, System system);

// This process's places at this moment.
Places current();

// The program to start for `program` ("adb", "fastboot"): its absolute path, found once and remembered for the
// run. It is looked for again when the places have changed (a folder chosen) or the remembered file is gone,
// and as long as nothing was found. A program named by an absolute path is that file, when it can be run.
// Empty when none is found. Any thread.
QString locate(const QString &program);

// The folder the user chose (read at start, and when the user chooses one); empty for none. Any thread.
void choose(const QString &folder);
QString chosen();

} // namespace tarvex::platform::toolsearch
