#pragma once

#include <QDateTime>

// The new front-end's settings save and its history export.
namespace tarvex::setting {

// Saves the four check boxes of the settings panel (update-bypass, save-log, discord-rpc, new-gui) into
// config.json, tells the user, then records the change. A save that cannot be written claims nothing.
void setting_save(bool update, bool log, bool discord, bool gui);

// Writes the history, every entry exactly as stored, to logs/{stamp}.log with the stamp of `now`.
void create_log(const QDateTime &now = QDateTime::currentDateTime());

} // namespace tarvex::setting
