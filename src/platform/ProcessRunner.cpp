#include "platform/ProcessRunner.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringDecoder>

namespace tarvex::platform {

QString ProcessRunner::normaliseLineEnds(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QString ProcessRunner::decode(const QByteArray &bytes, Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8:
        return normaliseLineEnds(QString::fromUtf8(bytes));
    case Encoding::ShiftJis: {
        QStringDecoder decoder("Shift_JIS");
        if (decoder.isValid())
            return normaliseLineEnds(decoder.decode(bytes));
        return normaliseLineEnds(QString::fromLatin1(bytes));
    }
    case Encoding::Undecoded:
        break;
    }
    // Left undecoded: every byte stands for itself, so only length and emptiness carry meaning.
    return normaliseLineEnds(QString::fromLatin1(bytes));
}

CommandResult ProcessRunner::run(const Command &command)
{
    CommandResult result;
    // Look the program up on the search path only (never the working directory first).
    const QString program = QStandardPaths::findExecutable(command.program);
    if (program.isEmpty())
        return result;

    QProcess process; // local and parentless: it belongs to the calling thread
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, command.args, QIODevice::ReadOnly);
    if (!process.waitForStarted(-1))
        return result;
    result.started = true;
    process.waitForFinished(-1);
    result.rawOutput = process.readAllStandardOutput();
    result.crashed = process.exitStatus() == QProcess::CrashExit;
    result.exitCode = result.crashed ? -1 : process.exitCode();
    result.output = decode(result.rawOutput, command.encoding);
    return result;
}

} // namespace tarvex::platform
