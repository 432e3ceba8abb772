#pragma once

#include <nlohmann/json.hpp>

#include <QString>

#include <optional>

namespace tarvex::platform::json {

using Json = nlohmann::ordered_json;

// Truth of a value: false, null, 0, "" and empty arrays and objects are false; everything else is true.
bool truth(const Json &value);

// A JSON number, or a text that reads as a decimal number ("2.7").
std::optional<double> number(const Json &value);

// Parses UTF-8 text; nullopt when it is not valid JSON.
std::optional<Json> parse(const QByteArray &utf8);

// Indented by 4 spaces, non-ASCII as lowercase \uXXXX, no final line end.
QByteArray dumpIndented(const Json &value);
// Compact: no spaces, non-ASCII as lowercase \uXXXX.
QByteArray dumpCompact(const Json &value);

inline std::string str(const QString &text) { return text.toStdString(); }
inline QString qstr(const std::string &text) { return QString::fromStdString(text); }

} // namespace tarvex::platform::json
