#pragma once

#include <QString>

// The recovery window (the fastboot window's "リカバリの書き換え"): choose an image and flash it on a worker.
namespace tarvex::classic {

// Opens the window unless it is open already. No fastboot test is made here.
void installrecoverygui();
// "選択": the file dialog; its result replaces the selection (empty when cancelled).
void selectrecoveryimage();
// "インストール": checks the selection and the bootloader mode, then starts flashrecovery.
void nowinstallrecovery();
// The worker: flashes the image and reports it.
void flashrecovery(const QString &image);
// The close request: closes at once; the selection is kept.
void closeinstallrecoverygui();

} // namespace tarvex::classic
