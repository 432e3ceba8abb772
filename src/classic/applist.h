#pragma once

// The app window of the classic front-end (menu "ツール" → "アプリ一覧…"): the phone's apps in a list that a
// filter entry narrows, and the package operations on the selected app, each button disabled while its
// operation runs; the list is read again after each change.
namespace tarvex::classic {

// Opens the window unless it is open already; not connected: the warning, and no window.
void applistgui();
void closeapplistgui();

} // namespace tarvex::classic
