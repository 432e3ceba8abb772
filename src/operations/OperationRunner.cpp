#include "operations/OperationRunner.h"

#include "adbcommands/adbcommands.h"
#include "myfunction/devicecheck.h"
#include "myfunction/msgbox.h"
#include "operations/texts.h"
#include "platform/Dialogs.h"
#include "platform/InputGuard.h"
#include "platform/Workers.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

namespace tarvex::operations {

namespace {

void show(const Outcome &outcome)
{
    switch (outcome.box) {
    case Box::None:
        return;
    case Box::Info:
        myfunction::msgbox_showinfo(outcome.text);
        return;
    case Box::Error:
        myfunction::msgbox_showerror(outcome.text);
        return;
    }
}

} // namespace

void work(const Operation &operation, const QString &value, Reporter &reporter)
{
    Q_ASSERT(QThread::currentThread() != QCoreApplication::instance()->thread());
    const platform::Command command = adbcommands::ondevice(operation.command(value), reporter.serial());
    const bool ok = adbcommands::succeeded(command, platform::ProcessRunner::run(command));
    reporter.ended(operation);
    const Outcome &outcome = ok ? operation.success : operation.failure;
    if (reporter.recordsfirst(operation, ok)) {
        reporter.record(operation, ok);
        show(outcome);
    } else {
        show(outcome);
        reporter.record(operation, ok);
    }
    reporter.release(operation);
}

std::optional<QString> ask(const Operation &operation, Reporter &reporter, const QString &packagename)
{
    if (operation.packagename && packagename.isEmpty()) {
        myfunction::msgbox_showwarning(texts::nopackagename);
        return std::nullopt;
    }
    if (!operation.question.isEmpty() && !myfunction::msgbox_askretrycancel(operation.question))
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
