#include "platform/ProcessRunner.h"

#include "platform/toolsearch.h"

#include <QProcess>
#include <QStringDecoder>

#include <atomic>
#include <cstdio>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace tarvex::platform {

namespace {
// Counts the calls of endRunning(): a run ends its child when the count has moved since it started it.
std::atomic<quint64> endRequests{0};

// A waiting run looks at endRequests and its stop flag this often. The wait cannot be woken from another
// thread, and killing the child from there could hit a reused process id once the child has been reaped.
constexpr int endCheckMs = 100;

// Starts the command's program, found by the one search, with the null device as its input; false when it is
// not found or does not start.
bool start(QProcess &process, const Command &command)
{
    // Never the working directory: only the places of the one search.
    const QString program = toolsearch::locate(command.program);
    if (program.isEmpty())
        return false;
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(command.withErrors ? QProcess::MergedChannels : QProcess::SeparateChannels);
    process.start(program, command.args, QIODevice::ReadOnly);
    return process.waitForStarted(-1);
}

// What an ended command wrote, and how it ended.
CommandResult collect(QProcess &process, const Command &command)
{
    CommandResult result;
    result.started = true;
    result.rawOutput = process.readAllStandardOutput();
    if (!command.withErrors)
        result.rawErrors = process.readAllStandardError();
    if (!result.rawErrors.isEmpty()) { // as if passed through: a terminal still shows what adb complained of
        std::fwrite(result.rawErrors.constData(), 1, std::size_t(result.rawErrors.size()), stderr);
        std::fflush(stderr);
    }
    result.crashed = process.exitStatus() == QProcess::CrashExit;
    result.exitCode = result.crashed ? -1 : process.exitCode();
    result.output = ProcessRunner::decode(result.rawOutput, command.encoding);
    return result;
}
} // namespace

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
#ifdef Q_OS_WIN
        // Qt for Windows carries no Shift_JIS codec (no ICU): Windows' own code page 932 decodes it.
        if (bytes.isEmpty())
            return QString();
        const int size = MultiByteToWideChar(932, 0, bytes.constData(), static_cast<int>(bytes.size()), nullptr, 0);
        QString text(size, Qt::Uninitialized);
        MultiByteToWideChar(932, 0, bytes.constData(), static_cast<int>(bytes.size()),
                            reinterpret_cast<wchar_t *>(text.data()), size);
        return normaliseLineEnds(text);
#else
        QStringDecoder decoder("Shift_JIS");
        if (decoder.isValid())
            return normaliseLineEnds(decoder.decode(bytes));
        return normaliseLineEnds(QString::fromLatin1(bytes));
#endif
    }
    case Encoding::Undecoded:
        break;
    }
    // Left undecoded: every byte stands for itself, so only length and emptiness carry meaning.
    return normaliseLineEnds(QString::fromLatin1(bytes));
}

CommandResult ProcessRunner::run(const Command &command)
{
    static const std::atomic<bool> never{false};
    return run(command, never);
}

CommandResult ProcessRunner::run(const Command &command, const std::atomic<bool> &stop)
{
    return run(command, stop, {});
}

CommandResult ProcessRunner::run(const Command &command, const std::atomic<bool> &stop,
                                 const std::function<void()> &waiting)
{
    if (stop.load())
        return {};
    const quint64 ends = endRequests.load(); // before the start: an end requested meanwhile still counts
    QProcess process; // local and parentless: it belongs to the calling thread
    if (!start(process, command))
        return {};
    while (!process.waitForFinished(endCheckMs) && process.state() != QProcess::NotRunning) {
        if (endRequests.load() != ends || stop.load()) {
            process.kill();
            process.waitForFinished(-1);
            break;
        }
        if (waiting)
            waiting();
    }
    return collect(process, command);
}

StartedCommand::StartedCommand(const Command &command) : m_command(command), m_process(std::make_unique<QProcess>())
{
    if (!start(*m_process, m_command))
        m_process.reset();
}

StartedCommand::~StartedCommand()
{
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(-1);
    }
}

bool StartedCommand::finished()
{
    return !m_process || m_process->state() == QProcess::NotRunning || m_process->waitForFinished(0);
}

CommandResult StartedCommand::result()
{
    Q_ASSERT(finished());
    return m_process ? collect(*m_process, m_command) : CommandResult{};
}

void ProcessRunner::endRunning()
{
    ++endRequests;
}

} // namespace tarvex::platform
