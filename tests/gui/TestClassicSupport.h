#pragma once

// Helpers shared by the suites of the classic front-end: a session (working directory, config.json, fake
// tools, scripted dialogs and the started window) and look-ups of its widgets by object name.

#include "FakeTools.h"
#include "InstalledWorkers.h"
#include "ScriptedDialogs.h"
#include "TempWorkdir.h"
#include "TestInit.h"
#include "classic/MainWindow.h"
#include "classic/classic.h"
#include "classic/report.h"
#include "classic/state.h"
#include "myfunction/presence.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <memory>
#include <optional>

namespace classictest {

using Call = FakeTools::Call;

// config.json as the program writes it, with the four settings given.
inline QByteArray configtext(bool update, bool log, bool discord, bool gui)
{
    const auto word = [](bool value) { return QByteArray(value ? "true" : "false"); };
    return "{\n    \"Settings\": {\n        \"update-bypass\": " + word(update) +
           ",\n        \"save-log\": " + word(log) + ",\n        \"discord-rpc\": " + word(discord) +
           ",\n        \"new-gui\": " + word(gui) + "\n    },\n    \"version\": 2.7\n}";
}

inline bool writefile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

inline QByteArray readfile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

inline Call adb(QStringList args)
{
    return {QStringLiteral("adb"), std::move(args)};
}
inline Call fastboot(QStringList args)
{
    return {QStringLiteral("fastboot"), std::move(args)};
}

// Lets every worker end and waits for it, as the program's exit does.
class Drain
{
public:
    Drain(ScriptedDialogs &dialogs, tarvex::platform::Workers &workers) : m_dialogs(dialogs), m_workers(workers) {}
    ~Drain()
    {
        tarvex::classic::set_discordrpcstatus(false);
        tarvex::myfunction::wakepresence();
        m_dialogs.setClosing(true);
        m_workers.drain();
    }

private:
    ScriptedDialogs &m_dialogs;
    tarvex::platform::Workers &m_workers;
};

// A runtime folder of the session's own, where the presence looks for Discord: nobody answers there unless the
// test puts a fake Discord server into it.
class RuntimeDir
{
public:
    RuntimeDir() : m_old(qgetenv("XDG_RUNTIME_DIR")) { qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir.path())); }
    ~RuntimeDir() { qputenv("XDG_RUNTIME_DIR", m_old); }
    RuntimeDir(const RuntimeDir &) = delete;
    RuntimeDir &operator=(const RuntimeDir &) = delete;
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_old;
};

// One run of the classic front-end in a fresh working directory. Members are destroyed in reverse order:
// the fakes first (releasing any held command), then the drain of the workers, then the registry and the
// window.
struct Session
{
    RuntimeDir runtime;
    TempWorkdir dir;
    ScriptedDialogs dialogs;
    std::unique_ptr<QWidget> window;
    InstalledWorkers workers;
    Drain drain{dialogs, workers};
    FakeTools fakes;

    QString file(const QString &name) const { return dir.filePath(name); }
    bool writeconfig(bool update, bool log, bool discord, bool gui)
    {
        return writefile(file(QStringLiteral("config.json")), configtext(update, log, discord, gui));
    }
    // The classic settings with the presence off, then the window on a 1920x1080 screen.
    bool start(const QSize &screen = {1920, 1080})
    {
        if (!QFile::exists(file(QStringLiteral("config.json"))) && !writeconfig(false, false, false, false))
            return false;
        window = startup(screen);
        fakes.clearCalls();
        if (window)
            mark = history().size();
        return window != nullptr;
    }

    // The front-end's start, which hands over its window once its adb check has reported back (nullptr when adb
    // is missing).
    static std::unique_ptr<QWidget> startup(const QSize &screen)
    {
        auto started = std::make_shared<std::optional<std::unique_ptr<QWidget>>>();
        tarvex::classic::startup(screen, [started](std::unique_ptr<QWidget> window) { *started = std::move(window); });
        // The start's adb check runs "adb version": under Wine on a busy machine that alone may take seconds.
        if (!QTest::qWaitFor([started] { return started->has_value(); }, 30000))
            return nullptr;
        return std::move(**started);
    }

    tarvex::classic::MainWindow *main() const { return static_cast<tarvex::classic::MainWindow *>(window.get()); }
    template <typename T = QWidget> T *find(const QString &name) const
    {
        return window ? window->findChild<T *>(name) : nullptr;
    }
    QPushButton *button(const QString &name) const { return find<QPushButton>(name); }
    QLineEdit *address() const { return find<QLineEdit>(QStringLiteral("address_text")); }
    QString status() const { return find<QLabel>(QStringLiteral("status_label"))->text(); }
    // The history panel's entries, one per line.
    QStringList history() const
    {
        QString text = find<QTextEdit>(QStringLiteral("logs_text"))->toPlainText();
        if (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    }
    // The entries added since the start, or since the last connect().
    QStringList newhistory() const { return history().mid(mark); }
    qsizetype mark = 0;
    // A click or menu choice returns once an operation it started behind the input guard has ended.
    void click(const QString &name) const
    {
        QTest::mouseClick(button(name), Qt::LeftButton);
        QVERIFY(unguarded());
    }
    void trigger(const QString &action) const
    {
        find<QAction>(action)->trigger();
        QVERIFY(unguarded());
    }
    // A command line for the connected device: adb names it by the serial it is listed under.
    QStringList ondevice(const QStringList &args) const
    {
        return QStringList{QStringLiteral("-s"), QStringLiteral("192.168.0.5:5555")} + args;
    }
    // Connects the way a user does: an address in the IP entry, "接続", the box dismissed. adb lists the device
    // as 192.168.0.5:5555, and another one on USB.
    bool connect(const QString &host = QStringLiteral("192.168.0.5"))
    {
        fakes.devicesListed({QStringLiteral("R58M20ABCDE"), QStringLiteral("192.168.0.5:5555")});
        dialogs.dismiss();
        address()->setText(host);
        click(QStringLiteral("connect_button"));
        if (!QTest::qWaitFor([] { return tarvex::classic::get_androidstatus(); }) || !idle())
            return false;
        const bool clean = dialogs.problems().isEmpty() && dialogs.pending() == 0;
        // A clean slate for what the test looks at next.
        dialogs.clear();
        fakes.clearCalls();
        mark = history().size();
        return clean;
    }
    // Waits until every worker has returned and what they asked of the GUI thread has been carried out.
    bool idle() const
    {
        if (!QTest::qWaitFor([] { return tarvex::platform::workers().running() == 0; }))
            return false;
        QCoreApplication::sendPostedEvents();
        return true;
    }
};

} // namespace classictest
