/*
 * Converts between JSON messages and length-prefixed frames, keeping nothing between calls.
 * Sending takes encodeFrame() alone. Receiving takes two steps, because decodeHeader() must yield
 * the length before the caller knows how many bytes to collect for decodePayload().
 */
#include "rpc/framecodec.h"

#include "rpc/DiscordIpcError.h"

#include <QtEndian>

namespace tarvex::rpc {

QByteArray compactJson(const platform::json::Json &message)
{
    return platform::json::dumpCompact(message);
}

QByteArray encodeFrame(quint32 opcode, const platform::json::Json &message)
{
    const QByteArray payload = compactJson(message);
    QByteArray frame(headerSize, Qt::Uninitialized);
    qToLittleEndian<quint32>(opcode, frame.data());
    // Counts the payload without the header: 2 payload bytes are stored as 02 00 00 00 and make a
    // frame of 10 bytes.
    qToLittleEndian<quint32>(static_cast<quint32>(payload.size()), frame.data() + 4);
    frame += payload;
    return frame;
}

FrameHeader decodeHeader(const QByteArray &bytes)
{
    if (bytes.size() < headerSize)
        throw DiscordIpcError(QStringLiteral("Incomplete frame header: %1 of 8 bytes").arg(bytes.size()));
    FrameHeader header;
    header.opcode = qFromLittleEndian<quint32>(bytes.constData());
    header.length = qFromLittleEndian<quint32>(bytes.constData() + 4);
    // The limit is inclusive: 16777216 passes, 16777217 throws.
    if (header.length > maxPayloadSize)
        throw DiscordIpcError(
            QStringLiteral("Frame payload of %1 bytes exceeds the limit of %2").arg(header.length).arg(maxPayloadSize));
    return header;
}

platform::json::Json decodePayload(const QByteArray &payload)
{
    if (!platform::json::nestingWithin(payload))
        throw DiscordIpcError(
            QStringLiteral("Frame payload nests deeper than %1 levels").arg(platform::json::maxDepth));
    return platform::json::Json::parse(payload.constBegin(), payload.constEnd());
}

} // namespace tarvex::rpc
