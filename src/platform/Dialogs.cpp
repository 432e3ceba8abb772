#include "platform/Dialogs.h"

#include <QThread>

namespace tarvex::platform {
namespace {
Dialogs *current = nullptr;
thread_local QPointer<QObject> asking;
} // namespace

Dialogs::AskingWindow::AskingWindow(QPointer<QObject> window) : m_previous(std::exchange(asking, std::move(window))) {}

Dialogs::AskingWindow::~AskingWindow()
{
    asking = std::move(m_previous);
}

QPointer<QObject> Dialogs::AskingWindow::current()
{
    return asking;
}

Dialogs::~Dialogs()
{
    if (current == this)
        current = nullptr;
}

Dialogs &dialogs()
{
    Q_ASSERT_X(current, "dialogs", "no Dialogs installed");
    return *current;
}

void setDialogs(Dialogs *dialogs)
{
    current = dialogs;
}

void Dialogs::setMainWindow(QObject *window)
{
    Q_ASSERT(QThread::currentThread() == thread());
    m_mainWindow = window;
}

void Dialogs::setClosing(bool closing)
{
    m_closing = closing;
}

bool Dialogs::closing() const
{
    return m_closing;
}

template <typename R> R Dialogs::onGuiThread(R dismissed, const std::function<R(QObject *window)> &show)
{
    if (m_closing)
        return dismissed;
    // Read on the asking thread; the pointer itself is only followed on the GUI thread.
    const QPointer<QObject> asker = AskingWindow::current();
    const bool scoped = !asker.isNull();
    auto window = [this, &asker, scoped]() -> QObject * { return scoped ? asker.data() : m_mainWindow.data(); };
    if (QThread::currentThread() == thread())
        return show(window()); // a blocking hop to our own thread would deadlock
    R answer = dismissed;
    QMetaObject::invokeMethod(
        this,
        [this, &answer, &show, &window] {
            if (!m_closing)
                answer = show(window());
        },
        Qt::BlockingQueuedConnection);
    return answer;
}

void Dialogs::info(const QString &title, const QString &text)
{
    onGuiThread<bool>(false, [&](QObject *window) {
        showMessage(Kind::Info, title, text, window);
        return true;
    });
}

void Dialogs::warning(const QString &title, const QString &text)
{
    onGuiThread<bool>(false, [&](QObject *window) {
        showMessage(Kind::Warning, title, text, window);
        return true;
    });
}

void Dialogs::error(const QString &title, const QString &text)
{
    onGuiThread<bool>(false, [&](QObject *window) {
        showMessage(Kind::Error, title, text, window);
        return true;
    });
}

bool Dialogs::askRetry(const QString &title, const QString &text)
{
    return onGuiThread<bool>(false, [&](QObject *window) { return askQuestion(Kind::Retry, title, text, window); });
}

bool Dialogs::askYesNo(const QString &title, const QString &text)
{
    return onGuiThread<bool>(false, [&](QObject *window) { return askQuestion(Kind::YesNo, title, text, window); });
}

QString Dialogs::openFile(const FileRequest &request)
{
    return onGuiThread<QString>(QString(), [&](QObject *window) { return chooseFile(request, window); });
}

void Dialogs::openUrl(const QUrl &url)
{
    if (m_closing)
        return;
    // Never waits: from a worker the opening is queued to the GUI thread.
    QMetaObject::invokeMethod(
        this, [this, url] { browse(url); }, Qt::AutoConnection);
}

} // namespace tarvex::platform
