#pragma once

#include <QByteArray>

// JSON text written with single quotes, so the suites can spell expected payloads without a wall of escapes
// (moc cannot read raw string literals). Every ' becomes ".
inline QByteArray jsonText(const char *singleQuoted)
{
    return QByteArray(singleQuoted).replace('\'', '"');
}
