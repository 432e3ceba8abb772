#pragma once

// The connection helpers of the classic window (menu "接続"): the device list and pairing windows, and the
// switch of the device in the IP entry to Wi-Fi. Each runs only while no connection operation, install, transfer
// or drop runs, and holds their buttons until its worker ends. Closing a window ends its helper's wait.
namespace tarvex::classic {

// Opens the device list unless it is open already; a chosen device goes into the IP entry.
void devicelistgui();
void closedevicelistgui();

// The switch to Wi-Fi of the device named in the IP entry.
void wifiandroid();

// Opens the pairing window unless it is open already; the phone's connect address goes into the IP entry.
void pairinggui();
void closepairinggui();

// Opens the QR code window (from the pairing window) unless it is open already or the helpers' buttons are
// held: the phone scans the code, and the wait pairs and connects while it is open. Closing it ends the wait.
void qrpairinggui();
void closeqrpairinggui();

} // namespace tarvex::classic
