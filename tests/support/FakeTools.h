#pragma once

#include <QJsonArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Puts the fake adb and fastboot alone on PATH for the lifetime of the object, tells them what to answer,
// and reads back what they were run with.
class FakeTools
{
public:
    struct Call
    {
        QString program;
        QStringList args;
        bool operator==(const Call &) const = default;
    };

    FakeTools();
    ~FakeTools();
    FakeTools(const FakeTools &) = delete;
    FakeTools &operator=(const FakeTools &) = delete;

    // Answers the exact command line (or every line starting with args, when prefix is set).
    void answer(const QString &program, const QStringList &args, int exitCode, const QByteArray &stdoutBytes = {},
                bool prefix = false);
    // The same, also writing `stderrBytes` to standard error (after the output).
    void answerWithErrors(const QString &program, const QStringList &args, int exitCode, const QByteArray &stdoutBytes,
                          const QByteArray &stderrBytes);
    // The same, for the first `times` runs of the command line only; later runs get the rules given before.
    void answerFirst(int times, const QString &program, const QStringList &args, int exitCode,
                     const QByteArray &stdoutBytes = {});
    // Makes the command line wait until release(name).
    void hold(const QString &program, const QStringList &args, const QString &name, int exitCode = 0,
              const QByteArray &stdoutBytes = {});
    bool isHeld(const QString &name) const;
    void release(const QString &name);
    // One adb command line that a worker runs: answered at once, or held until released or the end of the test.
    struct Run
    {
        QStringList args;
        QByteArray output;
        bool held = false;
    };
    // Answers or holds each run, a held one under its place in the list ("0", "1", ...); returns the calls
    // the runs make, in order.
    QList<Call> script(const QList<Run> &runs);
    // The name script() gives the first held run, or an empty string.
    static QString firstHeld(const QList<Run> &runs);

    // "adb devices" listing one device (192.168.0.5:5555, ready), or none.
    void deviceListed(bool listed);
    // "adb devices" listing each serial in state "device".
    void devicesListed(const QStringList &serials);

    // Makes adb act as a small device whose storage is a folder of its own (see fakeadb.cpp): a push copies the file
    // there at `rate` bytes a second (0: at once), "stat -c %s" and "rm -f" work on it, and installs are copied into
    // its installed/. Rules given still come first.
    void actAsDevice(qint64 rate);
    // A path on that device (absolute, as adb names it) as a path of this computer.
    QString deviceFile(const QString &path) const;

    // The phone's apps for the fake's package table (tests/fakes/fakepackages.h): adb then answers the package
    // manager's listings from it and its changes change it. `installExisting` false: an Android without
    // "cmd package install-existing".
    struct Package
    {
        QString name;
        QString state; // "enabled", "disabled" or "removed"
        bool user = false;
        bool operator==(const Package &) const = default;
    };
    void packages(const QList<Package> &table, bool installExisting = true);
    // The table as the fake's commands have left it.
    QList<Package> packages() const;

    // Removes one of the two tools from PATH.
    void remove(const QString &program);
    // Puts a copy of the fake under the tool's file name (adb.exe on Windows) into another folder.
    static bool copyInto(const QString &folder, const QString &program);

    QList<Call> calls() const;
    void clearCalls();
    QString binDir() const;

    // A command line's words, split at single blanks.
    static QStringList words(const char *line);

private:
    void writeScenario();

    QTemporaryDir m_dir;
    QByteArray m_oldPath;
    QByteArray m_oldToolsDir;
    QJsonArray m_rules;
    qint64 m_rate = -1; // -1: no device
};
