/*
 * Carries a long command's progress from the worker to the GUI thread, and the user's stop back
 * the other way. A Tracker spaces out its looks, builds the text and hands it to its Reporter,
 * while the post functions reach the current view through calls run on the GUI thread. Both sides
 * share one Transfer, whose stop flag askstop sets and the process runner receives with each push
 * or install. finish comes after the last report, so that no row is left behind.
 */
#include "operations/transfer.h"

#include "adbcommands/adbcommands.h"
#include "myfunction/msgbox.h"
#include "operations/OperationRunner.h"
#include "operations/texts.h"
#include "platform/Workers.h"

#include <QCoreApplication>
#include <QThread>

namespace tarvex::operations {

namespace {

// Nothing shows during the first second: a short command looks as it always did.
constexpr qint64 firstms = 1000;
// The progress is looked at (for a push, the phone asked) about twice a second.
constexpr qint64 everyms = 500;

ProgressView *currentview = nullptr;

} // namespace

void setprogressview(ProgressView *view)
{
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    currentview = view;
}

void postprogress(const Progress &progress)
{
    // The progress is captured by copy because the caller may have moved on when this runs.
    // currentview is read inside the call, so it stays a GUI-thread variable and needs no lock.
    platform::ongui([progress] {
        if (currentview)
            currentview->showprogress(progress);
    });
}

void postprogressend(const std::shared_ptr<Transfer> &transfer)
{
    // The captured shared pointer keeps the transfer alive until the view has used the raw one to
    // find its row.
    platform::ongui([transfer] {
        if (currentview)
            currentview->endprogress(transfer.get());
    });
}

void askstop(const std::shared_ptr<Transfer> &transfer)
{
    if (myfunction::msgbox_askyesno(transfer->operation.stopquestion))
        transfer->stop = true;
}

QString sizetext(qint64 bytes)
{
    constexpr double kb = 1024.0;
    // The unit is chosen before rounding: 870,400 bytes give "850 KB", and 1,048,575 give "1024
    // KB".
    if (bytes < kb * kb)
        return QString::number(qRound64(bytes / kb)) + QStringLiteral(" KB");
    if (bytes < kb * kb * kb)
        return QString::number(bytes / (kb * kb), 'f', 1) + QStringLiteral(" MB");
    return QString::number(bytes / (kb * kb * kb), 'f', 2) + QStringLiteral(" GB");
}

int percentof(qint64 done, qint64 total)
{
    // An empty total counts as complete, which also avoids dividing by zero.
    if (total <= 0)
        return 100;
    return int(std::clamp<qint64>(done * 100 / total, 0, 100));
}

QString pushtext(qint64 sent, qint64 total)
{
    return QString::number(percentof(sent, total)) + QStringLiteral("% (") + sizetext(sent) + QStringLiteral(" / ") +
           sizetext(total) + QLatin1Char(')');
}

QString installtext(qint64 size, qint64 elapsedms)
{
    // 65,000 ms give 65 seconds, written "1:05"; minutes run on past 59.
    const qint64 seconds = elapsedms / 1000;
    return sizetext(size) + QStringLiteral("  ") + texts::elapsed + QLatin1Char(' ') +
           QString::number(seconds / 60) + QLatin1Char(':') +
           QStringLiteral("%1").arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString unpackingtext(qint64 done, qint64 total)
{
    return texts::unpacking + QLatin1Char(' ') + QString::number(percentof(done, total)) + QLatin1Char('%');
}

Tracker::Tracker(const Operation &operation, Reporter &reporter, QString serial)
    : m_reporter(reporter), m_serial(std::move(serial)), m_transfer(std::make_shared<Transfer>(operation))
{
    m_clock.start();
}

bool Tracker::due()
{
    const qint64 now = m_clock.elapsed();
    // Looks fall at 1000 ms, then 1500 at the earliest. A true answer uses up the turn, so ask
    // only when ready to look.
    if (now < firstms || (m_lastlook >= 0 && now - m_lastlook < everyms))
        return false;
    m_lastlook = now;
    return true;
}

void Tracker::report(const QString &text, int percent)
{
    m_shown = true;
    m_reporter.progress({m_transfer, text, percent});
}

void Tracker::step(const QString &text, int percent)
{
    if (due())
        report(text, percent);
}

platform::CommandResult Tracker::push(const platform::Command &command, const QString &remote, qint64 total)
{
    const platform::Command size = adbcommands::ondevice(adbcommands::remotesize(remote), m_serial);
    qint64 sent = 0;
    // The phone's copy as it grows, looked at beside the push: the push's end is seen at once, even while a look
    // runs (that look is then ended). A look that fails keeps the last count.
    std::unique_ptr<platform::StartedCommand> look;
    const platform::CommandResult result = platform::ProcessRunner::run(command, m_transfer->stop, [&] {
        if (look && look->finished()) {
            sent = adbcommands::remotesizeof(look->result().output).value_or(sent);
            look.reset();
            report(pushtext(sent, total), percentof(sent, total));
        }
        // Testing look first keeps a running look from using up a turn.
        if (!look && due())
            look = std::make_unique<platform::StartedCommand>(size);
    });
    look.reset();
    // A push that completed despite the stop keeps its file. The removal is run without the stop
    // flag, which is already set and would end it too.
    if (stopping() && !adbcommands::succeeded(command, result))
        platform::ProcessRunner::run(adbcommands::ondevice(adbcommands::removeremote(remote), m_serial));
    return result;
}

platform::CommandResult Tracker::install(const platform::Command &command, qint64 size)
{
    QElapsedTimer since; // the install's own time, after any step before it
    since.start();
    return platform::ProcessRunner::run(command, m_transfer->stop, [&] {
        // No percentage is known, hence -1. The turn follows the operation's clock but the text
        // the install's own, so after a long unpacking it still starts near 0:00.
        if (due())
            report(installtext(size, since.elapsed()), -1);
    });
}

void Tracker::finish()
{
    // Clearing the flag here makes a second call harmless.
    if (std::exchange(m_shown, false))
        m_reporter.progressended(m_transfer);
}

} // namespace tarvex::operations
