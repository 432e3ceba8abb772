#pragma once

#include <QString>

#include <vector>

namespace tarvex::platform {

// The modules of a QR code for a text: size x size, true where the module is dark. Made by the qrcodegen
// library at error correction level M.
class QrCode
{
public:
    explicit QrCode(const QString &text);

    int size() const { return m_size; }
    bool dark(int x, int y) const { return m_modules[std::size_t(y) * std::size_t(m_size) + std::size_t(x)]; }

private:
    int m_size = 0;
    std::vector<bool> m_modules;
};

} // namespace tarvex::platform
