#pragma once

#include "platform/Json.h"

#include <QByteArray>
#include <QtGlobal>

// The frame of Discord's local IPC channel, the same in both directions: opcode and payload length as
// unsigned 32-bit little-endian integers, then the payload, compact JSON in UTF-8.
// Pure functions over bytes; the transport lives in the client classes.
namespace tarvex::rpc {

inline constexpr quint32 OP_HANDSHAKE = 0;
inline constexpr quint32 OP_FRAME = 1;
inline constexpr quint32 OP_CLOSE = 2;
inline constexpr quint32 OP_PING = 3;
inline constexpr quint32 OP_PONG = 4;

inline constexpr qsizetype headerSize = 8;
// Larger announced payloads are refused before anything is allocated for them.
inline constexpr quint32 maxPayloadSize = 16 * 1024 * 1024;

struct FrameHeader
{
    quint32 opcode = 0;
    quint32 length = 0;
};

// Compact JSON, members in their order, non-ASCII as lowercase \uXXXX, whole floats keeping ".0".
QByteArray compactJson(const platform::json::Json &message);

// Header and payload together, ready for a single write.
QByteArray encodeFrame(quint32 opcode, const platform::json::Json &message);

// Decodes the first 8 bytes; throws DiscordIpcError when fewer are given or the length exceeds maxPayloadSize.
FrameHeader decodeHeader(const QByteArray &bytes);

// Parses a payload; invalid UTF-8 or JSON throws the parser's error unchanged, nesting deeper than
// platform::json::maxDepth throws DiscordIpcError before anything is parsed.
platform::json::Json decodePayload(const QByteArray &payload);

} // namespace tarvex::rpc
