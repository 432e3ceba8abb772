#include "platform/Workers.h"

#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <mutex>
#include <vector>

namespace tarvex::platform::Workers {
namespace {
std::mutex mutex;
std::vector<QThread *> threads;
std::atomic<int> alive{0};

void forget(QThread *thread)
{
    std::lock_guard lock(mutex);
    std::erase(threads, thread);
}
} // namespace

void start(const QString &name, std::function<void()> body)
{
    ++alive;
    // The worker's boxes belong to the window whose handler started it.
    QThread *thread = QThread::create([body = std::move(body), asker = Dialogs::AskingWindow::current()] {
        const Dialogs::AskingWindow asking(asker);
        body();
        --alive;
    });
    thread->setObjectName(name);
    {
        std::lock_guard lock(mutex);
        threads.push_back(thread);
    }
    // Finished threads are freed on the GUI thread.
    QObject::connect(thread, &QThread::finished, thread, [thread] {
        forget(thread);
        thread->deleteLater();
    });
    thread->start();
}

int running()
{
    return alive.load();
}

void drain()
{
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    while (alive.load() > 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(10);
    }
    std::vector<QThread *> left;
    {
        std::lock_guard lock(mutex);
        left.swap(threads);
    }
    for (QThread *thread : left) {
        thread->wait(); // each has returned from its body; this only lets the thread end
        delete thread;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace tarvex::platform::Workers
