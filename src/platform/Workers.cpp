#include "platform/Workers.h"

#include "platform/Dialogs.h"
#include "platform/ProcessRunner.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace tarvex::platform {

namespace {
Workers *current = nullptr;
} // namespace

Workers &workers()
{
    Q_ASSERT_X(current, "workers", "no Workers installed");
    return *current;
}

void setWorkers(Workers *workers)
{
    current = workers;
}

Workers::Workers(std::chrono::milliseconds grace) : m_grace(grace) {}

Workers::~Workers()
{
    drain();
    if (current == this)
        current = nullptr;
}

void Workers::start(const QString &name, std::function<void()> body)
{
    ++m_alive;
    // The worker's boxes belong to the window whose handler started it.
    QThread *thread = QThread::create([this, body = std::move(body), asker = Dialogs::AskingWindow::current()] {
        const Dialogs::AskingWindow asking(asker);
        body();
        --m_alive;
    });
    thread->setObjectName(name);
    {
        std::lock_guard lock(m_mutex);
        m_threads.push_back(thread);
    }
    // Finished threads are freed on the GUI thread; a drain frees the ones left and with them this connection.
    QObject::connect(thread, &QThread::finished, thread, [this, thread] {
        forget(thread);
        thread->deleteLater();
    });
    thread->start();
}

int Workers::running() const
{
    return m_alive.load();
}

void Workers::forget(QThread *thread)
{
    std::lock_guard lock(m_mutex);
    std::erase(m_threads, thread);
}

void Workers::drain()
{
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    const QDeadlineTimer grace(m_grace);
    while (m_alive.load() > 0) {
        // Past the grace every command is ended as it comes, also one a worker starts after the last.
        if (grace.hasExpired())
            ProcessRunner::endRunning();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(10);
    }
    // What the last ones asked just before returning (a status line, a history entry) is carried out now,
    // while its window still exists, and never reaches a later window.
    QCoreApplication::sendPostedEvents();
    std::vector<QThread *> left;
    {
        std::lock_guard lock(m_mutex);
        left.swap(m_threads);
    }
    for (QThread *thread : left) {
        thread->wait(); // each has returned from its body; this only lets the thread end
        delete thread;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void assertworker()
{
    Q_ASSERT(QThread::currentThread() != QCoreApplication::instance()->thread());
}

void ongui(std::function<void()> step)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [step = std::move(step)] {
            if (!dialogs().closing())
                step();
        },
        Qt::QueuedConnection);
}

} // namespace tarvex::platform
