#pragma once

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

// Text files as the program writes them where it runs: Windows gets CR LF line ends, and the history export
// is in the system's ANSI code page there (UTF-8 elsewhere).

// The text with every LF as the platform writes it.
inline QByteArray nativeLineEnds(QByteArray text)
{
#ifdef Q_OS_WIN
    text.replace("\n", "\r\n");
#endif
    return text;
}

// An exported history file read back as a user's editor reads it, with LF line ends: decoded from the
// platform's encoding; on Windows every line end must be CR LF, and a bare LF shows as "<LF>".
inline QString exportedText(const QByteArray &bytes)
{
#ifdef Q_OS_WIN
    QString text = QStringDecoder(QStringDecoder::System).decode(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    text.replace(QLatin1Char('\n'), QStringLiteral("<LF>"));
    return text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
#else
    return QString::fromUtf8(bytes);
#endif
}
