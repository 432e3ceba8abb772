/*
 * Turns a drop of files into one run of operations under a single hold of the front-end's guard.
 * drop() works on the GUI thread: it sorts, tests, takes the guard, then starts runfiles() on a
 * worker, whose last call gives the guard back. HeldReporter stands between the runner and the
 * front-end's reporter there, so that the end of one file does not free the front-end while others
 * wait.
 */
#include "operations/drop.h"

#include "myfunction/msgbox.h"
#include "operations/bundle.h"
#include "operations/texts.h"
#include "platform/Dialogs.h"
#include "platform/InputGuard.h"
#include "platform/Workers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>

namespace tarvex::operations {

namespace {

// The front-end's reporter, for the device connected at the drop, with the end of each file given to the drop's
// target instead of its release.
class HeldReporter : public Reporter
{
public:
    HeldReporter(DropTarget &target, QString serial)
        : m_target(target), m_inner(target.reporter()), m_serial(std::move(serial))
    {
    }
    // The serial taken at the drop, so a reconnect to another phone while files wait cannot
    // redirect them.
    QString serial() const override { return m_serial; }
    // Whether the drop's device is still the connected one.
    bool stillconnected() const { return m_target.connected() && m_inner.serial() == m_serial; }
    void ended(const Operation &operation) override { m_inner.ended(operation); }
    void record(const Operation &operation, const Outcome &outcome) override { m_inner.record(operation, outcome); }
    bool recordsfirst(const Operation &operation, bool ok) const override
    {
        return m_inner.recordsfirst(operation, ok);
    }
    void release(const Operation &operation) override { m_target.ended(operation); }
    void progress(const Progress &progress) override { m_inner.progress(progress); }
    void progressended(const std::shared_ptr<Transfer> &transfer) override { m_inner.progressended(transfer); }

private:
    DropTarget &m_target;
    Reporter &m_inner;
    const QString m_serial;
};

// The drop's worker: each file's question, then the runner's steps, until the program closes or the drop's
// device is disconnected.
void runfiles(const QList<DroppedFile> &files, const QString &serial, DropTarget &target)
{
    platform::assertworker();
    HeldReporter reporter(target, serial);
    for (const DroppedFile &file : files) {
        if (platform::dialogs().closing())
            break;
        // Tested before the question, so that the user is not asked about a file that can no
        // longer run.
        if (!reporter.stillconnected()) {
            myfunction::msgbox_showwarning(texts::notconnected);
            break;
        }
        const Operation &operation = operations::operation(file.op);
        if (!agreed(operation))
            continue;
        target.starting(operation);
        work(operation, file.path, reporter);
    }
    // Both breaks lead here too, since the guard taken in drop() is let go nowhere else.
    target.release();
}

} // namespace

Op dropoperation(const QString &path)
{
    return path.endsWith(QLatin1String(".apk"), Qt::CaseInsensitive) || bundle::kindof(path) ? Op::Install : Op::Push;
}

Drop sortdrop(const QList<QUrl> &urls)
{
    Drop drop;
    for (const QUrl &url : urls) {
        if (!url.isLocalFile()) {
            drop.refused << url.toDisplayString();
            continue;
        }
        const QString path = url.toLocalFile();
        // False for a folder and for a path that does not exist; a link to a file counts as a
        // file.
        if (QFileInfo(path).isFile())
            drop.files.append({dropoperation(path), path});
        else
            drop.refused << QDir::toNativeSeparators(path);
    }
    return drop;
}

bool dropwelcome(const DropTarget &target)
{
    // Asks idle(), not ready(), because ready() may show a warning and the drag is still going on.
    return platform::dialogs().openBoxes() == 0 && !platform::InputGuard::raised() && target.idle();
}

void drop(const QList<QUrl> &urls, DropTarget &target)
{
    const Drop sorted = sortdrop(urls);
    if (sorted.files.isEmpty() && sorted.refused.isEmpty())
        return;
    // ready() comes last because it may show a warning, which must not open over a box already
    // there.
    if (platform::dialogs().openBoxes() > 0 || platform::InputGuard::raised() || !target.ready())
        return;
    if (!sorted.refused.isEmpty()) {
        myfunction::msgbox_showwarning(texts::droprefused + QLatin1Char('\n') + sorted.refused.join(QLatin1Char('\n')));
        return;
    }
    target.hold();
    // The target goes in by reference and must outlive the worker; the serial is read here, after
    // ready(), and stays fixed for the whole drop.
    platform::workers().start(QStringLiteral("dropfiles"), [files = sorted.files, serial = target.reporter().serial(),
                                                            &target] { runfiles(files, serial, target); });
}

} // namespace tarvex::operations
