#pragma once

#include <QPixmap>
#include <QString>

namespace tarvex::platform {

// A QR code of the text as a picture: black modules on white with a quiet zone of four modules, each module a
// whole number of pixels (no scaling blur), the whole at least `minwidth` pixels wide.
QPixmap qrpicture(const QString &text, int minwidth);

} // namespace tarvex::platform
