#include "operations/OperationRunner.h"

#include "adbcommands/adbcommands.h"
#include "myfunction/devicecheck.h"
#include "myfunction/msgbox.h"
#include "operations/bundle.h"
#include "operations/failurereasons.h"
#include "operations/texts.h"
#include "platform/Dialogs.h"
#include "platform/InputGuard.h"
#include "platform/Workers.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QStringDecoder>
#include <QThread>
#include <QTimer>

namespace tarvex::operations {

namespace {

void show(Box box, const QString &text)
{
    switch (box) {
    case Box::None:
        return;
    case Box::Info:
        myfunction::msgbox_showinfo(text);
        return;
    case Box::Error:
        myfunction::msgbox_showerror(text);
        return;
    }
}

// What adb said, for its reasons: adb writes its own messages in UTF-8 on every system, file names included, so
// an output read in another encoding (an install's) is read again as UTF-8 wherever it is valid UTF-8.
QString adbmessages(const platform::CommandResult &result)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(result.rawOutput);
    return utf8.hasError() ? result.output : platform::ProcessRunner::normaliseLineEnds(std::move(text));
}

// The outcome's box text; a failure's gets one more line when adb said why.
QString outcometext(const Operation &operation, const Ran &ran)
{
    const platform::CommandResult &result = ran.result;
    if (ran.stopped)
        return stoppedoutcome().text;
    if (!ran.refusal.isEmpty())
        return ran.refusal;
    if (ran.ok)
        return operation.success.text;
    if (operation.unsupported && result.started && operation.unsupported(result.output))
        return operation.unsupportedtext;
    if (!operation.reason || !result.started)
        return operation.failure.text;
    const std::optional<adbcommands::FailureReason> reason = operation.reason(adbmessages(result));
    return reason ? operation.failure.text + QLatin1Char('\n') + reasonline(*reason) : operation.failure.text;
}

// The box text, and on success and failure alike one more line when adb ended another program's server on the
// way (it says so on standard error, or in an output that holds standard error).
QString boxtext(const Operation &operation, const Ran &ran)
{
    return withclash(outcometext(operation, ran), clashin(ran.result));
}

// Runs `work` on a worker named `name` behind the input guard; back on the GUI thread, lowers the guard and
// hands its result to `then`, whose boxes belong to the window that asked for this step.
void behindguard(const QString &name, std::function<bool()> work, std::function<void(bool)> then)
{
    platform::InputGuard::raise();
    const QPointer<QObject> asker = platform::Dialogs::AskingWindow::current();
    platform::workers().start(name, [work = std::move(work), then = std::move(then), asker] {
        const bool result = work();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [result, then, asker] {
                platform::InputGuard::lower();
                const platform::Dialogs::AskingWindow asking(asker);
                then(result);
            },
            Qt::QueuedConnection);
    });
}

bool rundisconnect()
{
    platform::ProcessRunner::run(adbcommands::disconnect()); // output and exit status are not looked at
    return true;
}

// The operation's commands: an app bundle's steps, a long command followed by the tracker, or the one command.
Ran runcommands(const Operation &operation, const QString &value, Tracker &tracker)
{
    if (const std::optional<bundle::Kind> kind = bundle::kindof(value); operation.op == Op::Install && kind)
        return bundle::install(value, *kind, tracker);
    const platform::Command command = adbcommands::ondevice(operation.command(value), tracker.serial());
    Ran ran;
    switch (operation.watch) {
    case Watch::Push:
        ran.result = tracker.push(command, adbcommands::pushtarget(value), QFileInfo(value).size());
        break;
    case Watch::Install:
        ran.result = tracker.install(command, QFileInfo(value).size());
        break;
    case Watch::None:
        ran.result = platform::ProcessRunner::run(command);
        break;
    }
    ran.ok = adbcommands::succeeded(command, ran.result);
    ran.stopped = !ran.ok && tracker.stopping();
    return ran;
}

} // namespace

bool work(const Operation &operation, const QString &value, Reporter &reporter)
{
    platform::assertworker();
    const QString serial = reporter.serial();
    if (!operation.fastboot && serial.isEmpty()) {
        // Without "-s", adb would take whichever single device it has (a phone on USB): refused, never bare.
        myfunction::msgbox_showwarning(texts::notconnected);
        reporter.release(operation);
        return false;
    }
    Tracker tracker(operation, reporter, serial);
    const Ran ran = runcommands(operation, value, tracker);
    tracker.finish();
    reporter.ended(operation);
    const Outcome &outcome = ran.stopped ? stoppedoutcome() : ran.ok ? operation.success : operation.failure;
    const QString text = boxtext(operation, ran);
    if (!ran.stopped && reporter.recordsfirst(operation, ran.ok)) {
        reporter.record(operation, outcome);
        show(outcome.box, text);
    } else {
        show(outcome.box, text);
        reporter.record(operation, outcome);
    }
    reporter.release(operation);
    return ran.ok;
}

bool agreed(const Operation &operation)
{
    return operation.question.isEmpty() || myfunction::msgbox_askretrycancel(operation.question);
}

std::optional<QString> ask(const Operation &operation, Reporter &reporter, const QString &packagename)
{
    if (operation.packagename && packagename.isEmpty()) {
        myfunction::msgbox_showwarning(texts::nopackagename);
        return std::nullopt;
    }
    if (!agreed(operation))
        return std::nullopt;
    if (!operation.file)
        return packagename;
    const QString path = platform::dialogs().openFile(*operation.file);
    if (path.isEmpty()) {
        myfunction::msgbox_showwarning(operation.nofile);
        reporter.nofile(operation);
        return std::nullopt;
    }
    return path;
}

void fastboot(const Operation &operation, Reporter &reporter)
{
    platform::assertworker();
    if (!myfunction::fastboot_devicecheck()) {
        myfunction::msgbox_showerror(texts::nobootloader);
        reporter.release(operation);
        return;
    }
    const std::optional<QString> value = ask(operation, reporter);
    if (!value) {
        reporter.release(operation);
        return;
    }
    work(operation, *value, reporter);
}

void start(const Operation &operation, std::function<void()> body)
{
    platform::workers().start(operation.worker, std::move(body));
}

void guarded(const QString &name, std::function<bool()> check, std::function<void(bool)> next)
{
    // The next step's boxes, and those of the workers it starts, belong to the window that asked for this one.
    behindguard(name, std::move(check), [next = std::move(next)](bool passed) {
        if (!platform::dialogs().closing())
            next(passed);
    });
}

void disconnect(std::function<void()> next)
{
    guarded(QStringLiteral("disconnect"), rundisconnect, [next = std::move(next)](bool) { next(); });
}

void disconnectatexit(std::function<void()> next)
{
    auto *grace = new QTimer(QCoreApplication::instance());
    grace->setSingleShot(true);
    QObject::connect(grace, &QTimer::timeout, grace, [] { platform::ProcessRunner::endRunning(); });
    grace->start(platform::workers().grace());
    behindguard(QStringLiteral("disconnect"), rundisconnect,
                [grace = QPointer<QTimer>(grace), next = std::move(next)](bool) {
                    delete grace.data();
                    next();
                });
}

void openfastboot(std::function<void()> open)
{
    guarded(
        QStringLiteral("fastbootcheck"),
        [] {
            if (myfunction::fastbootcheck())
                return true;
            myfunction::opendownloadpage();
            return false;
        },
        [open = std::move(open)](bool present) {
            if (present)
                open();
        });
}

} // namespace tarvex::operations
