/*
 * Has qrcodegen encode the text as UTF-8 and copies the result into one flat list of modules.
 */
#include "platform/QrCode.h"

#include <qrcodegen/qrcodegen.hpp>

namespace tarvex::platform {

QrCode::QrCode(const QString &text)
{
    const qrcodegen::QrCode code =
        qrcodegen::QrCode::encodeText(text.toUtf8().constData(), qrcodegen::QrCode::Ecc::MEDIUM);
    m_size = code.getSize();
    m_modules.reserve(std::size_t(m_size) * std::size_t(m_size));
    // Row by row, the order dark() indexes by: at size 21, x 3 and y 2 give 45.
    for (int y = 0; y < m_size; ++y)
        for (int x = 0; x < m_size; ++x)
            m_modules.push_back(code.getModule(x, y));
}

} // namespace tarvex::platform
