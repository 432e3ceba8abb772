#pragma once

#include "operations/table.h"
#include "platform/ProcessRunner.h"

#include <QElapsedTimer>
#include <QString>

#include <atomic>
#include <memory>

// Long commands (a push, an install, an app bundle): their progress, shown from their first second until their box,
// and their stop. The worker reports through its Reporter as queued updates; the display's stop ends the command
// through the process runner.
namespace tarvex::operations {

class Reporter;

// One long operation under way, shared by its worker and the display that shows it.
struct Transfer
{
    explicit Transfer(const Operation &operation_) : operation(operation_) {}
    const Operation &operation;
    std::atomic<bool> stop{false}; // set by the display's stop; the command is ended soon after
};

// What the display shows of a transfer: its text and how far it is (0 to 100; -1 when it cannot tell).
struct Progress
{
    std::shared_ptr<Transfer> transfer;
    QString text;
    int percent = -1;
};

// The display of the running front-end's window, on the GUI thread.
class ProgressView
{
public:
    virtual ~ProgressView() = default;
    // Shows the transfer's row, or brings it up to date.
    virtual void showprogress(const Progress &progress) = 0;
    // Removes the transfer's row, if it has one.
    virtual void endprogress(const Transfer *transfer) = 0;
};

// GUI thread: the front-end's display, set once its window is built and cleared (null) before it goes.
void setprogressview(ProgressView *view);
// From any thread: carried out on the GUI thread, in the order asked, by the display of that moment (if any).
void postprogress(const Progress &progress);
void postprogressend(const std::shared_ptr<Transfer> &transfer);

// The display's stop, on the GUI thread: the transfer's question ("…を中止しますか?"), and on Yes its stop.
void askstop(const std::shared_ptr<Transfer> &transfer);

// A size as the display writes it: "850 KB", "12.3 MB", "1.25 GB".
QString sizetext(qint64 bytes);
// A push: "45% (12.3 MB / 27.0 MB)".
QString pushtext(qint64 sent, qint64 total);
// An install: its size and the time elapsed, "27.0 MB  経過 0:05".
QString installtext(qint64 size, qint64 elapsedms);
// A bundle being unpacked: "展開中 45%".
QString unpackingtext(qint64 done, qint64 total);
int percentof(qint64 done, qint64 total);

// What the commands of an operation came to.
struct Ran
{
    platform::CommandResult result;
    bool ok = false;
    bool stopped = false;
    QString refusal; // refused before anything ran (a bad bundle): the box's text
};

// The worker's side of one operation: runs its long commands, reports their progress from the operation's first
// second on (about twice a second), and ends them once the display's stop is confirmed.
class Tracker
{
public:
    Tracker(const Operation &operation, Reporter &reporter, QString serial);

    const std::shared_ptr<Transfer> &transfer() const { return m_transfer; }
    bool stopping() const { return m_transfer->stop.load(); }
    const QString &serial() const { return m_serial; }

    // A push to `remote`, its percentage read from the size of the phone's copy. A stopped push's part is removed.
    platform::CommandResult push(const platform::Command &command, const QString &remote, qint64 total);
    // An install of `size` bytes: its size and the time elapsed.
    platform::CommandResult install(const platform::Command &command, qint64 size);
    // Another step (unpacking a bundle): its text, shown once the first second has passed.
    void step(const QString &text, int percent);
    // Removes the display's row, if one was shown; before the box.
    void finish();

private:
    bool due();
    void report(const QString &text, int percent);

    Reporter &m_reporter;
    QString m_serial;
    std::shared_ptr<Transfer> m_transfer;
    QElapsedTimer m_clock;   // from the operation's start
    qint64 m_lastlook = -1;  // when the progress was last looked at
    bool m_shown = false;
};

} // namespace tarvex::operations
