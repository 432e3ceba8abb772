/*
 * Runs the presence workers and lets other threads cut their waits short. discordrpc() starts a
 * worker that reaches runpresence() with the new front-end's options; there a WorkerSlot enters
 * its interrupter in a shared registry, and publish() sends the activity until the flag falls or
 * the stop is set. One mutex guards the registry, and its condition variable carries the wake-ups.
 * The flags live outside the registry, so a caller clears the flag first and wakes the workers
 * second.
 */
#include "myfunction/presence.h"

#include "myvariable/myvariable.h"
#include "platform/Json.h"
#include "platform/Workers.h"
#include "rpc/DiscordIpcClient.h"
#include "rpc/IpcInterrupter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace tarvex::myfunction {

namespace {
using Json = platform::json::Json;
using namespace std::chrono_literals;

// Every running worker, so the exit can wake and release them.
struct PresenceRegistry
{
    std::mutex mutex;
    std::condition_variable wake;
    std::vector<rpc::IpcInterrupter *> live;
    // Stays true once set, so that workers entering later are interrupted at once; only
    // resetpresence() clears it.
    bool stopped = false;
};

PresenceRegistry &workers()
{
    static PresenceRegistry instance;
    return instance;
}

// One worker's place among them, for its lifetime.
class WorkerSlot
{
public:
    WorkerSlot()
    {
        // The test and the entry share one lock: stoppresence() either finds this interrupter in
        // the list or has already set stopped, so no worker slips between the two.
        std::lock_guard lock(workers().mutex);
        if (workers().stopped)
            m_interrupter.interrupt();
        workers().live.push_back(&m_interrupter);
    }
    ~WorkerSlot()
    {
        // The pointer leaves the list before m_interrupter is destroyed, so stoppresence() cannot
        // reach a dead object.
        std::lock_guard lock(workers().mutex);
        std::erase(workers().live, &m_interrupter);
    }
    // The registry holds the address of m_interrupter; a copy would have an interrupter that was
    // never entered.
    WorkerSlot(const WorkerSlot &) = delete;
    WorkerSlot &operator=(const WorkerSlot &) = delete;

    rpc::IpcInterrupter *interrupter() { return &m_interrupter; }

    // Waits up to the duration; wakepresence() and stoppresence() end the wait early when there is cause.
    void wait(std::chrono::milliseconds duration, const std::function<bool()> &flag)
    {
        std::unique_lock lock(workers().mutex);
        // The condition is tested before sleeping, so a flag that is already false ends the wait
        // at once. It runs with the mutex held, so the flag function must not call anything that
        // locks the registry.
        workers().wake.wait_for(lock, duration, [&] { return workers().stopped || !flag(); });
    }

    bool stopped() const
    {
        std::lock_guard lock(workers().mutex);
        return workers().stopped;
    }

private:
    rpc::IpcInterrupter m_interrupter;
};

Json activity(const PresenceOptions &options, double start)
{
    Json timestamps = Json::object();
    timestamps["start"] = start;
    Json assets = Json::object();
    assets["large_image"] = "main-image";
    assets["large_text"] = platform::json::str(options.credit);
    Json button = Json::object();
    button["label"] = platform::json::str(options.label);
    button["url"] = platform::json::str(discordinvite());
    Json result = Json::object();
    result["details"] = "Premium Edition";
    result["state"] = platform::json::str(QStringLiteral("v") + myvariable::appversiontext());
    result["timestamps"] = std::move(timestamps);
    result["assets"] = std::move(assets);
    result["buttons"] = Json::array({std::move(button)});
    return result;
}

void publish(const PresenceOptions &options, WorkerSlot &slot)
{
    // The interrupter handed over belongs to the slot in runpresence(), which outlives this
    // client.
    const auto client =
        rpc::DiscordIpcClient::for_platform(options.clientid, rpc::currentPlatform(), slot.interrupter());
    slot.wait(options.firstwait, options.flag);
    // Only the stop returns here. If just the flag was cleared during the wait, afterWait still
    // runs and the loop then sends nothing.
    if (slot.stopped())
        return;
    if (options.afterWait)
        options.afterWait();
    // Taken once, before the loop, so that each update carries the same start and the elapsed time
    // does not begin again every second.
    const auto start = static_cast<double>(QDateTime::currentSecsSinceEpoch());
    while (options.flag() && !slot.stopped()) {
        client->set_activity(activity(options, start));
        slot.wait(1s, options.flag);
    }
    // The client is dropped without close(): the channel is released without a Close message.
}
} // namespace

void discordrpc()
{
    myvariable::add_log(QStringLiteral("DiscordRPCを有効にしました"));
    platform::workers().start(QStringLiteral("discordrpc"),
                              [clientid = discordclientid()] { startdiscordrpc(clientid); });
}

void startdiscordrpc(const QString &clientid)
{
    runpresence({clientid,
                 QStringLiteral("クールなツールの配布先"),
                 discordcreditnew(),
                 &myvariable::get_discordrpc_status,
                 {}});
}

void runpresence(const PresenceOptions &options)
{
    platform::assertworker();
    WorkerSlot slot;
    try {
        publish(options, slot);
    } catch (const std::exception &) {
        // Discord not running, a refused handshake, a broken channel: the worker ends quietly (the client has
        // logged what it found).
    }
}

void wakepresence()
{
    // The flag changes without this mutex. Taking it here means a worker is either still before
    // its test or already asleep, so the notification cannot fall between the two and be lost.
    std::lock_guard lock(workers().mutex);
    workers().wake.notify_all();
}

void stoppresence()
{
    std::lock_guard lock(workers().mutex);
    // Set under the same lock as the interrupts, so a worker that wakes up finds stopped true and
    // leaves its loop.
    workers().stopped = true;
    for (rpc::IpcInterrupter *interrupter : workers().live)
        interrupter->interrupt();
    workers().wake.notify_all();
}

void resetpresence()
{
    std::lock_guard lock(workers().mutex);
    // The list is left alone, since each slot removes its own entry.
    workers().stopped = false;
}

QString discordclientid()
{
    return QStringLiteral(TARVEX_DISCORD_CLIENT_ID);
}
QString discordinvite()
{
    return QStringLiteral(TARVEX_DISCORD_INVITE);
}
QString discordcreditnew()
{
    return QString::fromUtf8(TARVEX_DISCORD_CREDIT_NEW);
}
QString discordcreditclassic()
{
    return QString::fromUtf8(TARVEX_DISCORD_CREDIT_CLASSIC);
}

} // namespace tarvex::myfunction
