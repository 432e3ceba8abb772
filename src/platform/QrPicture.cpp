/*
 * Paints each dark module of the text's code as a square of pixels and returns the image as a
 * pixmap.
 */
#include "platform/QrPicture.h"

#include "platform/QrCode.h"

#include <QImage>

namespace tarvex::platform {

QPixmap qrpicture(const QString &text, int minwidth)
{
    constexpr int quiet = 4;
    const QrCode code(text);
    const int modules = code.size() + 2 * quiet;
    // Rounded up: 21 modules and 8 quiet ones make 29, so minwidth 200 gives 228 / 29 = 7 and a
    // picture 203 pixels wide.
    const int scale = (minwidth + modules - 1) / modules;
    QImage image(modules * scale, modules * scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < code.size(); ++y)
        for (int x = 0; x < code.size(); ++x)
            if (code.dark(x, y))
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx)
                        image.setPixel((x + quiet) * scale + dx, (y + quiet) * scale + dy, qRgb(0, 0, 0));
    return QPixmap::fromImage(image);
}

} // namespace tarvex::platform
