#pragma once

#include <QByteArray>
#include <QtEndian>

// Frames of the Discord IPC channel as the test side builds them, independent of the client's own codec:
// opcode and payload length as little-endian 32-bit integers, then the payload.
inline QByteArray ipcheader(quint32 opcode, quint32 length)
{
    QByteArray bytes(8, Qt::Uninitialized);
    qToLittleEndian<quint32>(opcode, bytes.data());
    qToLittleEndian<quint32>(length, bytes.data() + 4);
    return bytes;
}

inline QByteArray ipcframe(quint32 opcode, const QByteArray &payload)
{
    return ipcheader(opcode, static_cast<quint32>(payload.size())) + payload;
}
