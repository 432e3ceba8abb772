#pragma once

#include <QStringList>

#include <functional>

class QLineEdit;

namespace tarvex::platform {

// What the user types into `entry` is completed in place from `choices` (newest first): the rest of the first
// choice that starts with the typed text is added and selected, so a press elsewhere takes the whole text; no list
// opens. Up and Down step through the choices that start with what was typed (from an empty entry: all of them),
// Down first to the newest. The choices are asked for again when the entry takes the focus and at each key.
void completeinline(QLineEdit *entry, std::function<QStringList()> choices);

} // namespace tarvex::platform
