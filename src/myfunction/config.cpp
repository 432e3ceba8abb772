#include "myfunction/config.h"

#include "myfunction/msgbox.h"
#include "myvariable/myvariable.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tarvex::myfunction {

using platform::json::Json;

namespace {

// The four settings, in the order in which a default set holds them.
constexpr std::array<const char *, 4> settingkeys{"update-bypass", "save-log", "discord-rpc", "new-gui"};

const QString createdtext = QStringLiteral("configファイルを作成しました");
const QString readtext = QStringLiteral("configファイルを読み込みました");
const QString otherversiontext = QStringLiteral("configファイルが現在のバージョンと異なるので、再作成しました。");
const QString faultytext = QStringLiteral("configファイルの記述に問題があったため、新しくconfigファイルを作成しました");
const QString checkfailedtext = QStringLiteral("configファイルを書き込めませんでした");
const QString savefailedtext = QStringLiteral("設定を保存できませんでした");

// What the start check makes of the file.
enum class Verdict { Current, OtherVersion, Faulty, Unreadable };

QString platformlineends(QString text)
{
#ifdef Q_OS_WIN
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
#endif
    return text;
}

// Replaces the file whole: the bytes go to a temporary file in the same folder, which is then renamed
// over `path`, so a crash or a full disk never leaves a truncated file behind.
bool writewhole(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The explicit flush matters: commit() ignores a write that fails while it flushes its buffer (a full
    // disk), and would rename the short temporary file over the old one.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// Moves the file `from` to `to` in one step, replacing what stands at `to` (a link itself, never its target).
bool moveover(const QString &from, const QString &to)
{
#ifdef Q_OS_WIN
    return MoveFileExW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(from).utf16()),
                       reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(to).utf16()),
                       MOVEFILE_REPLACE_EXISTING) != 0;
#else
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
#endif
}

// Puts a new regular file holding `bytes` at `path` with one rename: whatever stands there (a file, a symbolic
// link) is replaced, never written through, and a link's target stays as it is. The bytes first go to a new file
// beside it, created under a fresh name that nothing may stand at (a link planted there is never followed).
// `permissions` are the new file's; none: those the system gives any new file.
bool placenew(const QString &path, const QByteArray &bytes, std::optional<QFileDevice::Permissions> permissions = {})
{
    const QFileInfo target(path);
    QFile file;
    for (int attempt = 0; attempt < 8 && !file.isOpen(); ++attempt) {
        const QString suffix = QString::number(QRandomGenerator::global()->generate(), 16);
        file.setFileName(
            target.absoluteDir().filePath(QLatin1Char('.') + target.fileName() + QLatin1Char('.') + suffix));
        file.open(QIODevice::WriteOnly | QIODevice::NewOnly);
    }
    if (!file.isOpen())
        return false;
    bool written = file.write(bytes) == bytes.size() && file.flush();
    if (written && permissions)
        written = file.setPermissions(*permissions);
    file.close();
    if (!written || !moveover(file.fileName(), target.absoluteFilePath())) {
        file.remove();
        return false;
    }
    return true;
}

// Puts a new regular file holding `bytes` where the symbolic link `path` stands, leaving the link's target as
// it is.
bool replacelink(const QString &path, const QByteArray &bytes)
{
    return placenew(path, bytes, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

// What a start check writes: a symbolic link standing there is replaced, never written through.
bool replacefile(const QString &path, const QByteArray &bytes)
{
    return QFileInfo(path).isSymLink() ? replacelink(path, bytes) : writewhole(path, bytes);
}

// A save writes through a symbolic link into its target (QSaveFile resolves the link): the link stays.
bool saveconfig(const QString &path, const Json &record)
{
    return writewhole(path, configbytes(record));
}

// A start check replaces what stands at `path`, a link included.
bool replaceconfig(const QString &path, const Json &record)
{
    return replacefile(path, configbytes(record));
}

// One copy of the bytes of a file about to be replaced, beside it; an older copy (or a link) gives way. The copy
// is as private as the file was: it gets the file's permission bits.
bool keepbackup(const QString &path, const QByteArray &bytes)
{
#ifdef Q_OS_WIN
    return placenew(path + QStringLiteral(".bak"), bytes); // Windows keeps access rights elsewhere
#else
    const QFileDevice::Permissions user = QFile::ReadUser | QFile::WriteUser | QFile::ExeUser; // not the file's own
    return placenew(path + QStringLiteral(".bak"), bytes, QFileInfo(path).permissions() & ~user);
#endif
}

// Far above any settings file (the program writes under 200 bytes); a file larger than this is no settings file.
constexpr qint64 settingslimit = 1024 * 1024;

// Opens `path` for reading without waiting: a FIFO would hold a plain open until a writer came. Only a regular
// file is taken; anything else (a FIFO, a device, also behind a link) is left unread.
bool openregular(QFile &file, const QString &path, QString &error)
{
#ifdef Q_OS_WIN
    if (!QFileInfo(path).isFile()) {
        error = QStringLiteral("not a regular file");
        return false;
    }
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return false;
    }
    return true;
#else
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = qt_error_string(errno);
        return false;
    }
    struct stat status = {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        error = QStringLiteral("not a regular file");
        return false;
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        error = file.errorString();
        return false;
    }
    return true;
#endif
}

// The whole content of the settings file at `path`, read at most up to the bound; nothing when it cannot be
// read (`error` says why).
std::optional<QByteArray> readsettingsfile(const QString &path, QString &error)
{
    QFile file;
    if (!openregular(file, path, error))
        return std::nullopt;
    const QByteArray raw = file.read(settingslimit + 1);
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return std::nullopt;
    }
    if (raw.size() > settingslimit) {
        error = QStringLiteral("larger than %1 bytes").arg(settingslimit);
        return std::nullopt;
    }
    return raw;
}

bool settingscomplete(const Json &record)
{
    const auto settings = record.find("Settings");
    if (settings == record.end() || !settings->is_object())
        return false;
    return std::all_of(settingkeys.begin(), settingkeys.end(),
                       [&settings](const char *key) { return settings->contains(key); });
}

// A content that is not an object, lacks a setting or has no readable version counts as faulty, like one
// that does not parse. A version that differs wins over the settings: the whole file is replaced anyway.
Verdict judge(const ConfigRead &read)
{
    if (read.status == ConfigRead::Status::Unreadable)
        return Verdict::Unreadable;
    const std::optional<Json> &record = read.record;
    if (!record || !record->is_object())
        return Verdict::Faulty;
    const auto version = record->find("version");
    const auto number = version == record->end() ? std::nullopt : platform::json::number(*version);
    if (!number)
        return Verdict::Faulty;
    if (*number != myvariable::appversion)
        return Verdict::OtherVersion;
    return settingscomplete(*record) ? Verdict::Current : Verdict::Faulty;
}

void replacewithdefaults(const QString &path, const Json &defaults, const QString &entry,
                         const std::function<void(const QString &)> &addToHistory)
{
    if (replaceconfig(path, defaults))
        addToHistory(entry);
    else
        msgbox_showerror(checkfailedtext);
}

// What a save starts from: the file as read when it holds a Settings object, else the default set.
Json savebase(const std::optional<Json> &record, DefaultSet set)
{
    if (record && record->is_object()) {
        const auto settings = record->find("Settings");
        if (settings != record->end() && settings->is_object())
            return *record;
    }
    return defaultconfig(set);
}

} // namespace

QString getconfigjsonpath()
{
    return QDir::current().absoluteFilePath(QStringLiteral("config.json"));
}

ConfigRead loadconfigjson(const QString &path)
{
    ConfigRead read;
    const QFileInfo info(path);
    if (!info.exists())
        return read;
    // A directory holds no content to keep; it counts as damaged, and replacing it fails like any write.
    read.status = ConfigRead::Status::Faulty;
    if (info.isDir())
        return read;
    const std::optional<QByteArray> raw = readsettingsfile(path, read.error);
    if (!raw) {
        read.status = ConfigRead::Status::Unreadable;
        return read;
    }
    read.bytes = raw;
    // The file as the program writes it is ASCII. Text that is valid UTF-8 (an editor's save) is read as
    // UTF-8 even where the system's encoding is another (a Japanese Windows: code page 932), so a save keeps
    // it; anything else is read in the system's encoding.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(*raw);
    if (utf8.hasError())
        text = QStringDecoder(QStringDecoder::System).decode(*raw);
    read.record = platform::json::parse(text.toUtf8());
    if (read.record)
        read.status = ConfigRead::Status::Parsed;
    return read;
}

std::optional<Json> getconfigjson()
{
    return readconfigjson(getconfigjsonpath());
}

std::optional<Json> readconfigjson(const QString &path)
{
    return loadconfigjson(path).record;
}

bool settingtrue(const std::optional<Json> &record, const char *key)
{
    if (!record || !record->is_object())
        return false;
    const auto settings = record->find("Settings");
    if (settings == record->end() || !settings->is_object())
        return false;
    const auto value = settings->find(key);
    return value != settings->end() && platform::json::truth(*value);
}

Json defaultconfig(DefaultSet set)
{
    Json settings = Json::object();
    settings["update-bypass"] = false;
    settings["save-log"] = false;
    settings["discord-rpc"] = true;
    settings["new-gui"] = set == DefaultSet::New;
    Json record = Json::object();
    record["Settings"] = settings;
    record["version"] = myvariable::appversion;
    return record;
}

QByteArray configbytes(const Json &record)
{
    const QByteArray ascii = platform::json::dumpIndented(record);
    return platformlineends(QString::fromLatin1(ascii)).toLatin1();
}

void config_check()
{
    startcheck(DefaultSet::New, getconfigjsonpath(), [](const QString &entry) { myvariable::add_log(entry); });
}

void startcheck(DefaultSet set, const QString &path, const std::function<void(const QString &)> &addToHistory)
{
    const Json defaults = defaultconfig(set);
    if (!QFileInfo::exists(path)) {
        if (!replaceconfig(path, defaults)) {
            msgbox_showerror(checkfailedtext);
            return;
        }
        addToHistory(createdtext);
    }
    const ConfigRead read = loadconfigjson(path);
    switch (judge(read)) {
    case Verdict::Current:
        addToHistory(readtext);
        return;
    case Verdict::OtherVersion:
        replacewithdefaults(path, defaults, otherversiontext, addToHistory);
        return;
    case Verdict::Faulty:
        // A hand-edited file with one typo must not be lost: without its copy nothing is replaced.
        if (read.bytes && !keepbackup(path, *read.bytes)) {
            msgbox_showerror(checkfailedtext);
            return;
        }
        replacewithdefaults(path, defaults, faultytext, addToHistory);
        return;
    case Verdict::Unreadable:
        // A read error says nothing about the content: the file stays, and the settings count as false.
        qWarning().noquote() << QStringLiteral("%1 cannot be read (%2); it is left as it is and its settings count "
                                               "as false")
                                    .arg(QDir::toNativeSeparators(path), read.error);
        return;
    }
}

bool savesettings(const QString &path, DefaultSet set, bool update, bool log, bool discord, bool gui)
{
    const std::array<bool, 4> values{update, log, discord, gui};
    Json record = savebase(readconfigjson(path), set);
    Json &settings = record["Settings"];
    for (std::size_t i = 0; i < settingkeys.size(); ++i)
        settings[settingkeys[i]] = values[i]; // in place when present, appended when missing
    if (saveconfig(path, record))
        return true;
    msgbox_showerror(savefailedtext);
    return false;
}

QString historyexportname(const QDateTime &now)
{
    const QDateTime local = now.toLocalTime();
    const QDate date = local.date();
    const QTime time = local.time();
    const QList<int> parts{date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second()};
    QStringList texts;
    for (const int part : parts)
        texts << QString::number(part);
    return texts.join(QLatin1Char('-')) + QStringLiteral(".log");
}

bool writehistoryexport(const QString &content, const QDateTime &now)
{
    const QDir logs(QStringLiteral("logs"));
    if (!QDir().mkpath(logs.path()))
        return false;
    // The system encoding replaces a character it cannot hold (by '?' or U+FFFD); nothing is dropped.
    QStringEncoder encoder(QStringEncoder::System);
    const QByteArray bytes = encoder.encode(platformlineends(content));
    // A new regular file: a link standing at that name is replaced, never written through.
    return placenew(logs.filePath(historyexportname(now)), bytes);
}

} // namespace tarvex::myfunction
