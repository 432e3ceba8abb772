#pragma once

// "adbの場所" of both front-ends' settings: the user chooses the folder that holds the adb to use.
namespace tarvex::operations {

// GUI thread. The folder dialog "adbのフォルダーを選択"; cancelled: nothing. A folder without adb (adb.exe on
// Windows) is refused with a warning, and so is one whose adb does not answer "adb version". Otherwise the folder
// is kept in tarvex.ini, the search for adb and fastboot looks there first from now on, and a box says which adb
// is used: its path and the version line of "adb version". The check runs on a worker behind the input guard.
void chooseadbfolder();

} // namespace tarvex::operations
