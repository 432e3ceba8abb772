#include "platform/Dialogs.h"

#include <QThread>
#include <QThreadStorage>

namespace tarvex::platform {
namespace {
Dialogs *current = nullptr;
// Each thread's asking window. Not a thread_local: with MinGW's emulated TLS a thread_local's destructor
// runs after the thread's TLS block has been freed, and a QPointer's destructor then writes into the heap.
// QThreadStorage frees its value as the thread ends, before that.
QPointer<QObject> &asking()
{
    static QThreadStorage<QPointer<QObject>> storage;
    return storage.localData();
}

bool indialog(const QObject *widget)
{
    for (; widget; widget = widget->parent())
        if (widget->inherits("QDialog"))
            return true;
    return false;
}
} // namespace

Dialogs::AskingWindow::AskingWindow(QPointer<QObject> window) : m_previous(std::exchange(asking(), std::move(window)))
{
}

Dialogs::AskingWindow::~AskingWindow()
{
    asking() = std::move(m_previous);
}

QPointer<QObject> Dialogs::AskingWindow::current()
{
    return asking();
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

bool Dialogs::ownedByBox(const QObject *widget) const
{
    return indialog(widget);
}

bool ownedByBox(const QObject *widget)
{
    return current ? current->ownedByBox(widget) : indialog(widget);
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

void Dialogs::setBlockedClose(BlockedClose policy)
{
    m_blockedClose = policy;
}

int Dialogs::openBoxes() const
{
    return m_openBoxes;
}

void Dialogs::closeRequested(QObject *window, std::function<void()> close)
{
    Q_ASSERT(QThread::currentThread() == thread());
    m_pendingCloses.append({window, std::move(close)});
    if (m_blockedClose == BlockedClose::EndNow) {
        setClosing(true);
        dismissOpen();
    }
    if (m_openBoxes == 0)
        deliverPendingCloses();
}

// Queued, so that the dismissed box's caller has gone on before the close runs. A box opened meanwhile keeps
// the close waiting for its dismissal.
void Dialogs::deliverPendingCloses()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_openBoxes > 0)
                return;
            const QList<PendingClose> pending = std::exchange(m_pendingCloses, {});
            for (const PendingClose &request : pending)
                if (request.window)
                    request.close();
        },
        Qt::QueuedConnection);
}

template <typename R> R Dialogs::onGuiThread(R dismissed, const std::function<R(QObject *window)> &show)
{
    if (m_closing)
        return dismissed;
    // Read on the asking thread; the pointer itself is only followed on the GUI thread.
    const QPointer<QObject> asker = AskingWindow::current();
    const bool scoped = !asker.isNull();
    auto shown = [this, &asker, scoped, &show, &dismissed] {
        ++m_openBoxes;
        R answer = show(scoped ? asker.data() : m_mainWindow.data());
        if (--m_openBoxes == 0 && !m_pendingCloses.isEmpty())
            deliverPendingCloses();
        return m_closing ? dismissed : answer; // dismissed by the end of the program: no consent
    };
    if (QThread::currentThread() == thread())
        return shown(); // a blocking hop to our own thread would deadlock
    R answer = dismissed;
    QMetaObject::invokeMethod(
        this,
        [this, &answer, &shown] {
            if (!m_closing)
                answer = shown();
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

QString Dialogs::openFolder(const FolderRequest &request)
{
    return onGuiThread<QString>(QString(), [&](QObject *window) { return chooseFolder(request, window); });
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
