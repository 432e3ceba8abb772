#pragma once

#include <QList>
#include <QString>

// The fourteen buttons of the classic main window, by the names the operations know them by.
namespace tarvex::classic {

enum class Button {
    connect_button,
    reconnect_button,
    disconnect_button,
    apk_button,
    pushfile_button,
    nonmarketapp_button,
    shutdown_button,
    reboot_button,
    bootloader_button,
    recovery_button,
    back_key_button,
    home_key_button,
    applist_key_button,
    power_key_button,
};

// The button's object name, e.g. "connect_button".
QString buttonname(Button button);

// The sets of buttons that the guarded operations disable while their worker runs.
inline const QList<Button> connectionbuttons = {Button::connect_button, Button::reconnect_button,
                                                Button::disconnect_button};
inline const QList<Button> reconnectbuttons = {Button::reconnect_button, Button::disconnect_button};
inline const QList<Button> powerbuttons = {Button::shutdown_button, Button::reboot_button, Button::bootloader_button,
                                           Button::recovery_button};

} // namespace tarvex::classic
