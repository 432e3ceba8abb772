#include "operations/OperationRunner.h"

#include "adbcommands/adbcommands.h"
#include "myfunction/devicecheck.h"
#include "myfunction/msgbox.h"
#include "operations/failurereasons.h"
#include "operations/texts.h"
#include "platform/Dialogs.h"
#include "platform/InputGuard.h"
#include "platform/Workers.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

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

// The outcome's box text; a failure's gets one more line when adb said why.
QString boxtext(const Operation &operation, bool ok, const platform::CommandResult &result)
{
    if (ok)
        return operation.success.text;
    if (!operation.reason || !result.started)
        return operation.failure.text;
    const std::optional<adbcommands::FailureReason> reason = operation.reason(result.output);
    return reason ? operation.failure.text + QLatin1Char('\n') + reasonline(*reason) : operation.failure.text;
}

} // namespace

void work(const Operation &operation, const QString &value, Reporter &reporter)
{
    Q_ASSERT(QThread::currentThread() != QCoreApplication::instance()->thread());
    const platform::Command command = adbcommands::ondevice(operation.command(value), reporter.serial());
    const platform::CommandResult result = platform::ProcessRunner::run(command);
    const bool ok = adbcommands::succeeded(command, result);
    reporter.ended(operation);
    const Box box = ok ? operation.success.box : operation.failure.box;
    const QString text = boxtext(operation, ok, result);
    if (reporter.recordsfirst(operation, ok)) {
        reporter.record(operation, ok);
        show(box, text);
    } else {
        show(box, text);
        reporter.record(operation, ok);
    }
    reporter.release(operation);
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
    Q_ASSERT(QThread::currentThread() != QCoreApplication::instance()->thread());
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
    platform::InputGuard::raise();
    // The next step's boxes, and those of the workers it starts, belong to the window that asked for this one.
    const QPointer<QObject> asker = platform::Dialogs::AskingWindow::current();
    platform::workers().start(name, [check = std::move(check), next = std::move(next), asker] {
        const bool passed = check();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [passed, next, asker] {
                platform::InputGuard::lower();
                const platform::Dialogs::AskingWindow asking(asker);
                if (!platform::dialogs().closing())
                    next(passed);
            },
            Qt::QueuedConnection);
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
