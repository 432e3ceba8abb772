#pragma once

// The panel openers of the dark front-end, actions of the main buttons (and, for the uninstall panel, of the
// feature panel). Each builds its panel anew over the main window; the fastboot panel opens only when
// fastboot can be run.
#include <QString>

#include <functional>

class QLineEdit;

namespace tarvex::newgui {

void connectgui();
// Opened from the connect panel, over it; `entry` is its address entry, which they fill.
void devicelistgui(QLineEdit *entry);
void pairinggui(QLineEdit *entry);
void qrpairinggui(QLineEdit *entry);
// What a connection helper puts into the connect panel's address entry (a found or connected address).
std::function<void(const QString &)> intoentry(QLineEdit *entry);
void featuregui();
void uninstallappgui();
// Opened from the uninstall panel, over it; `entry` is its package-name entry, which a chosen app fills.
void applistgui(QLineEdit *entry);
void powergui();
void buttongui();
void fastbootgui();
void settinggui();
void aboutgui();

} // namespace tarvex::newgui
