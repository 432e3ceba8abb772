/*
 * Runs tests against fake command line tools by way of files in a temporary folder that the test
 * and the fakes share. The constructor fills a bin folder, points PATH and FAKE_TOOLS_DIR at the
 * folder, and the destructor puts both variables back. Methods that add a rule prepend it to one
 * JSON array and rewrite scenario.json, so the file always mirrors the rules in memory. Holding
 * and releasing a command goes through marker files named after the hold, and calls() reads back
 * what was run from record.jsonl. The package table has a file of its own, which is read afresh
 * each time because commands may change it.
 */
#include "FakeTools.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {
// The name a tool has in the bin folder: Windows finds programs by their .exe.
QString toolFile(const QString &program)
{
#ifdef Q_OS_WIN
    return program + QStringLiteral(".exe");
#else
    return program;
#endif
}

// Replaces `to` by `from` in one step, so a fake starting meanwhile reads the old or the new file.
void replaceFile(const QString &from, const QString &to)
{
#ifdef Q_OS_WIN
    // Without MOVEFILE_REPLACE_EXISTING the move fails as soon as the target exists, which is the
    // case from the second scenario on.
    MoveFileExW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(from).utf16()),
                reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(to).utf16()), MOVEFILE_REPLACE_EXISTING);
#else
    // Both names lie in the same temporary folder, so the rename stays within one file system,
    // which its atomic replacement depends on.
    std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData());
#endif
}
} // namespace

FakeTools::FakeTools()
{
    // The folder has to exist before the loop, since neither copying nor linking creates missing
    // parents.
    QDir(m_dir.path()).mkdir(QStringLiteral("bin"));
    for (const char *name : {"adb", "fastboot"}) {
        const QString tool = binDir() + QLatin1Char('/') + toolFile(QLatin1String(name));
#ifdef Q_OS_WIN
        QFile::copy(QStringLiteral(FAKE_TOOL_PATH), tool); // a shortcut (.lnk) would not run
#else
        QFile::link(QStringLiteral(FAKE_TOOL_PATH), tool);
#endif
    }
    // Both values must be read before they are overwritten below; the destructor has no other
    // source for them.
    m_oldPath = qgetenv("PATH");
    m_oldToolsDir = qgetenv("FAKE_TOOLS_DIR");
    // Only the fakes are on the search path: a test can never reach a real adb.
    qputenv("PATH", QFile::encodeName(binDir()));
    qputenv("FAKE_TOOLS_DIR", QFile::encodeName(m_dir.path()));
    // Writes a scenario with no rules, so the file is there even for a command started before the
    // first answer.
    writeScenario();
}

FakeTools::~FakeTools()
{
    // Let any command still held end, so no stray child outlives the test: also one that has not reached its
    // hold yet (Windows starts processes slowly, and keeps a folder whose program runs, so the folder's
    // removal does not end that fake there).
    for (const QString &held : QDir(m_dir.path()).entryList({QStringLiteral("held-*")}))
        release(held.mid(5));
    // A name met by both loops is released twice, which changes nothing: release() just creates
    // the same empty file again.
    for (const QJsonValue &rule : std::as_const(m_rules))
        if (rule.toObject().contains(QStringLiteral("hold")))
            release(rule.toObject().value(QStringLiteral("hold")).toString());
    qputenv("PATH", m_oldPath);
    // qgetenv() gives an empty value for an unset variable, so empty is taken as unset here.
    if (m_oldToolsDir.isEmpty())
        qunsetenv("FAKE_TOOLS_DIR");
    else
        qputenv("FAKE_TOOLS_DIR", m_oldToolsDir);
}

QString FakeTools::binDir() const
{
    return m_dir.filePath(QStringLiteral("bin"));
}

// The output is stored as hex because JSON strings hold text, not arbitrary bytes: "ok\n" becomes
// "6f6b0a". Of the methods that build rules, this one alone writes the "prefix" key.
void FakeTools::answer(const QString &program, const QStringList &args, int exitCode, const QByteArray &stdoutBytes,
                       bool prefix)
{
    QJsonObject rule{{QStringLiteral("program"), program},
                     {QStringLiteral("args"), QJsonArray::fromStringList(args)},
                     {QStringLiteral("prefix"), prefix},
                     {QStringLiteral("exit"), exitCode},
                     {QStringLiteral("stdout_hex"), QString::fromLatin1(stdoutBytes.toHex())}};
    m_rules.prepend(rule); // the newest rule wins
    writeScenario();
}

void FakeTools::answerWithErrors(const QString &program, const QStringList &args, int exitCode,
                                 const QByteArray &stdoutBytes, const QByteArray &stderrBytes)
{
    QJsonObject rule{{QStringLiteral("program"), program},
                     {QStringLiteral("args"), QJsonArray::fromStringList(args)},
                     {QStringLiteral("exit"), exitCode},
                     {QStringLiteral("stdout_hex"), QString::fromLatin1(stdoutBytes.toHex())},
                     {QStringLiteral("stderr_hex"), QString::fromLatin1(stderrBytes.toHex())}};
    m_rules.prepend(rule);
    writeScenario();
}

void FakeTools::answerFirst(int times, const QString &program, const QStringList &args, int exitCode,
                           const QByteArray &stdoutBytes)
{
    // The id is the number of rules given so far, so the fourth rule gets "3". Rules are never
    // removed, so no two get the same id, and it stays the same while newer rules shift this one's
    // place in the array.
    QJsonObject rule{{QStringLiteral("program"), program},
                     {QStringLiteral("args"), QJsonArray::fromStringList(args)},
                     {QStringLiteral("exit"), exitCode},
                     {QStringLiteral("stdout_hex"), QString::fromLatin1(stdoutBytes.toHex())},
                     {QStringLiteral("times"), times},
                     {QStringLiteral("id"), QString::number(m_rules.size())}};
    m_rules.prepend(rule);
    writeScenario();
}

// The name becomes part of the file names held-<name> and release-<name>, so it must hold only
// characters a file name allows.
void FakeTools::hold(const QString &program, const QStringList &args, const QString &name, int exitCode,
                     const QByteArray &stdoutBytes)
{
    QJsonObject rule{{QStringLiteral("program"), program},
                     {QStringLiteral("args"), QJsonArray::fromStringList(args)},
                     {QStringLiteral("exit"), exitCode},
                     {QStringLiteral("stdout_hex"), QString::fromLatin1(stdoutBytes.toHex())},
                     {QStringLiteral("hold"), name}};
    m_rules.prepend(rule);
    writeScenario();
}

// The marker comes from the held command, not from this class, so it appears some time after the
// command was started; a test has to poll for it.
bool FakeTools::isHeld(const QString &name) const
{
    return QFile::exists(m_dir.filePath(QStringLiteral("held-") + name));
}

// The existence of the file is the whole signal. It may be created before the command reaches its
// hold, which the destructor relies on. Releaser calls this from a thread of its own, so it should
// go on leaving the rules and other members unchanged.
void FakeTools::release(const QString &name)
{
    QFile(m_dir.filePath(QStringLiteral("release-") + name)).open(QIODevice::WriteOnly);
}

void FakeTools::deviceListed(bool listed)
{
    devicesListed(listed ? QStringList{QStringLiteral("192.168.0.5:5555")} : QStringList());
}

// One serial "A1" gives the header line, then "A1\tdevice\n" and a closing empty line; no serials
// leave the header and the empty line. Each call adds a newer rule for the same command line, so
// the latest list wins.
void FakeTools::devicesListed(const QStringList &serials)
{
    QByteArray list("List of devices attached\n");
    for (const QString &serial : serials)
        list += serial.toUtf8() + "\tdevice\n";
    answer(QStringLiteral("adb"), {QStringLiteral("devices")}, 0, list + '\n');
}

// QFile::copy() does not overwrite, so this returns false when the folder already has a file of
// that name, and also when the folder is missing.
bool FakeTools::copyInto(const QString &folder, const QString &program)
{
    return QFile::copy(QStringLiteral(FAKE_TOOL_PATH), folder + QLatin1Char('/') + toolFile(program));
}

// On systems with links this deletes the link in the bin folder, not the fake it points to.
void FakeTools::remove(const QString &program)
{
    QFile::remove(binDir() + QLatin1Char('/') + toolFile(program));
}

// Each line of the record is one JSON object, and the calls keep the order of the lines. No file
// means nothing was recorded since the start or the last clearCalls(), and gives an empty list.
QList<FakeTools::Call> FakeTools::calls() const
{
    QList<Call> calls;
    QFile file(m_dir.filePath(QStringLiteral("record.jsonl")));
    if (!file.open(QIODevice::ReadOnly))
        return calls;
    for (const QByteArray &line : file.readAll().split('\n')) {
        // The text after the last line break is an empty piece, which would otherwise become a
        // call without a program.
        if (line.isEmpty())
            continue;
        const QJsonObject record = QJsonDocument::fromJson(line).object();
        QStringList args;
        for (const auto &arg : record.value(QStringLiteral("args")).toArray())
            args << arg.toString();
        calls.append({record.value(QStringLiteral("program")).toString(), args});
    }
    return calls;
}

void FakeTools::clearCalls()
{
    QFile::remove(m_dir.filePath(QStringLiteral("record.jsonl")));
}

// A rate of 0 or more makes writeScenario() add the device to the scenario; a negative one leaves
// it out.
void FakeTools::actAsDevice(qint64 rate)
{
    m_rate = rate;
    QDir(m_dir.path()).mkpath(QStringLiteral("device/sdcard"));
    writeScenario();
}

// The path is appended as it stands, so it must begin with a slash: "/sdcard/a.txt" becomes
// device/sdcard/a.txt in the temporary folder.
QString FakeTools::deviceFile(const QString &path) const
{
    return m_dir.filePath(QStringLiteral("device")) + path;
}

// Writes the complete state each time, so a method that changes m_rules or m_rate has to call this
// afterwards for the fakes to see it.
void FakeTools::writeScenario()
{
    QFile file(m_dir.filePath(QStringLiteral("scenario.json")) + QStringLiteral(".tmp"));
    file.open(QIODevice::WriteOnly);
    QJsonObject scenario{{QStringLiteral("rules"), m_rules}};
    if (m_rate >= 0) {
        scenario.insert(QStringLiteral("device"), m_dir.filePath(QStringLiteral("device")));
        scenario.insert(QStringLiteral("rate"), m_rate);
    }
    file.write(QJsonDocument(scenario).toJson());
    // Closing flushes what QFile still buffers; the file must be complete before it takes the old
    // one's place.
    file.close();
    // Atomic replace: a fake starting right now reads the old or the new scenario, never half of one.
    replaceFile(file.fileName(), m_dir.filePath(QStringLiteral("scenario.json")));
}

// A held run is named by its place among all runs, not among the held ones: an answered run
// followed by a held one gives the name "1". Runs should differ in their args, as a later rule for
// the same command line comes before the earlier one.
QList<FakeTools::Call> FakeTools::script(const QList<Run> &runs)
{
    QList<Call> calls;
    for (qsizetype i = 0; i < runs.size(); ++i) {
        const Run &run = runs.at(i);
        if (run.held)
            hold(QStringLiteral("adb"), run.args, QString::number(i), 0, run.output);
        else
            answer(QStringLiteral("adb"), run.args, 0, run.output);
        calls << Call{QStringLiteral("adb"), run.args};
    }
    return calls;
}

// Must count places as script() does, since the result is meant for isHeld() and release().
QString FakeTools::firstHeld(const QList<Run> &runs)
{
    const auto held = std::find_if(runs.begin(), runs.end(), [](const Run &run) { return run.held; });
    return held == runs.end() ? QString() : QString::number(held - runs.begin());
}

// Two blanks in a row yield an empty word between them, so an empty argument can be written that
// way.
QStringList FakeTools::words(const char *line)
{
    return QString::fromLatin1(line).split(QLatin1Char(' '));
}

// Replaces the whole table. The file is written in place, not through replaceFile(), so set it
// before starting a command that reads it.
void FakeTools::packages(const QList<Package> &table, bool installExisting)
{
    QJsonArray apps;
    for (const Package &app : table)
        apps.append(QJsonObject{{QStringLiteral("name"), app.name},
                                {QStringLiteral("state"), app.state},
                                {QStringLiteral("user"), app.user}});
    QFile file(m_dir.filePath(QStringLiteral("packages.json")));
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(QJsonDocument(QJsonObject{{QStringLiteral("install_existing"), installExisting},
                                         {QStringLiteral("packages"), apps}})
                   .toJson());
}

QList<FakeTools::Package> FakeTools::packages() const
{
    QFile file(m_dir.filePath(QStringLiteral("packages.json")));
    // Without a table set before, the result is an empty list.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<Package> table;
    for (const QJsonValue &value :
         QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("packages")).toArray()) {
        const QJsonObject app = value.toObject();
        table.append({app.value(QStringLiteral("name")).toString(), app.value(QStringLiteral("state")).toString(),
                      app.value(QStringLiteral("user")).toBool()});
    }
    return table;
}
