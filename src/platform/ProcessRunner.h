#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

class QProcess;

namespace tarvex::platform {

// How a command's standard output is turned into text.
enum class Encoding { Utf8, ShiftJis, Undecoded };

struct CommandResult
{
    bool started = false; // false: the program was not found (platform/toolsearch.h) or could not start
    bool crashed = false;
    int exitCode = -1;
    QString output;       // decoded, line ends turned into line feeds; empty when not started
    QByteArray rawOutput; // the bytes as the program wrote them
    QByteArray rawErrors; // what it wrote to standard error, unless the command merged that into its output

    // Exit status 0 is success; a program that could not start or crashed failed.
    bool ok() const { return started && !crashed && exitCode == 0; }
};

// One command line: a program ("adb", "fastboot"; found by platform/toolsearch.h) and its arguments, never a shell.
struct Command
{
    Command() = default;
    Command(QString program_, QStringList args_, Encoding encoding_ = Encoding::ShiftJis,
            QStringList failureMarkers_ = {})
        : program(std::move(program_)), args(std::move(args_)), encoding(encoding_),
          failureMarkers(std::move(failureMarkers_))
    {
    }

    QString program;
    QStringList args;
    Encoding encoding = Encoding::ShiftJis;
    // How the outcome is judged besides the exit status: a line of output that starts (blanks aside) with one of
    // these reports a failure even after exit status 0.
    QStringList failureMarkers;
    // When not empty, the output must also hold one of these (a command whose success prints a line of its own).
    QStringList successMarkers;
    // The output also holds what the program wrote to standard error (where it reports what it cannot do).
    bool withErrors = false;

    bool operator==(const Command &) const = default;
};

// Runs a command to completion with no time limit. Standard input is the null device; standard output
// is captured. Standard error joins the output when the command asks for it; otherwise it is kept apart in
// rawErrors (where adb reports a clash of server versions) and passed on to this program's standard error.
class ProcessRunner
{
public:
    // Blocks until the command has ended; called on a worker. A command ended by endRunning() gives a
    // crashed result.
    static CommandResult run(const Command &command);
    // The same, and the child is ended (a crashed result) soon after `stop` turns true; nothing is started
    // once it is true.
    static CommandResult run(const Command &command, const std::atomic<bool> &stop);
    // The same, and `waiting` is called on the calling thread about ten times a second while the child runs (a
    // long transfer looks at its progress there).
    static CommandResult run(const Command &command, const std::atomic<bool> &stop,
                             const std::function<void()> &waiting);

    // Ends (kills) every command that runs at this moment, from any thread; the runs return soon after.
    // Commands started later are not touched. The exit uses it once its grace for the workers has passed.
    static void endRunning();

    static QString decode(const QByteArray &bytes, Encoding encoding);
    // CR LF and lone CR become a single line feed.
    static QString normaliseLineEnds(QString text);
};

// A command started without waiting for it, beside a run on the same thread (a look at a long transfer's progress
// taken while the transfer's run waits): finished() tells without blocking whether it has ended. One dropped
// before its end is ended then. Not touched by endRunning(): it lives no longer than the run it stands beside.
class StartedCommand
{
public:
    explicit StartedCommand(const Command &command);
    ~StartedCommand();
    StartedCommand(const StartedCommand &) = delete;
    StartedCommand &operator=(const StartedCommand &) = delete;

    // Whether it has ended (or could not start).
    bool finished();
    // Once finished: what it wrote and how it ended, as run() gives it.
    CommandResult result();

private:
    Command m_command;
    std::unique_ptr<QProcess> m_process;
};

} // namespace tarvex::platform
