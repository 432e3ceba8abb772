#pragma once

#include "platform/Json.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

// config.json: its reader, the start check and the save shared by both front-ends, and the history export
// file under logs. Every use opens the file, reads or writes it whole and closes it; nothing is kept.
namespace tarvex::myfunction {

// Which front-end's default set a start check or a save falls back on; they differ in new-gui only.
enum class DefaultSet { New, Classic };

// The absolute path of "config.json" in the current working directory.
QString getconfigjsonpath();

// What reading config.json found. Every reader of the file goes through loadconfigjson().
struct ConfigRead
{
    enum class Status {
        Parsed,     // record holds the document
        Missing,    // no file (a link to nothing included)
        Unreadable, // the file is there but could not be read; error says why
        Faulty      // not JSON, nested too deep, or a directory
    };
    Status status = Status::Missing;
    std::optional<platform::json::Json> record;
    std::optional<QByteArray> bytes; // the file's bytes as read, when they could be read
    QString error;
};
ConfigRead loadconfigjson(const QString &path);

// The parsed file at getconfigjsonpath(); nullopt when it is missing, unreadable or not JSON.
std::optional<platform::json::Json> getconfigjson();
// The same for any path (the classic front-end reads "./config.json").
std::optional<platform::json::Json> readconfigjson(const QString &path);

// Truth of Settings/<key>; false when the record, Settings or the key is missing or malformed.
bool settingtrue(const std::optional<platform::json::Json> &record, const char *key);

// The default content of a front-end, version included.
platform::json::Json defaultconfig(DefaultSet set);

// The file's written form: 4-space indentation, pure ASCII, no final line end, platform line ends.
QByteArray configbytes(const platform::json::Json &record);

// The new front-end's start check: its default set, history through myvariable::add_log.
void config_check();

// The start check of either front-end: creates, accepts or replaces the file at `path` and reports
// through `addToHistory`. A file that cannot be written is reported in an error box instead.
// Before content that does not parse is replaced, its bytes are kept beside it as config.json.bak. A symbolic
// link that must be replaced is replaced itself; its target is never written. A file that cannot be read is
// left as it is, with one line on standard error, and its settings count as false.
void startcheck(DefaultSet set, const QString &path, const std::function<void(const QString &)> &addToHistory);

// Writes the four settings into the file at `path`, keeping everything else it holds. A file that is
// missing or damaged gives way to the default set of `set` with the four values. False after showing the
// error box when the file cannot be written.
bool savesettings(const QString &path, DefaultSet set, bool update, bool log, bool discord, bool gui);

// Writes `content` whole to logs/{stamp}.log under the working directory, in the system's default text
// encoding with platform line ends, replacing a file of the same name. Shows nothing; false on failure.
bool writehistoryexport(const QString &content, const QDateTime &now);

// The file name of an export made at `now`: year-month-day-hour-minute-second without leading zeros.
QString historyexportname(const QDateTime &now);

} // namespace tarvex::myfunction
