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

// The deepest nesting of arrays and objects that parse() accepts. Copying, comparing and writing a document
// recur once per level, so a deeper text is refused before it is parsed, like any text that is not JSON.
inline constexpr int maxDepth = 256;

// Whether the arrays and objects of `utf8` nest no deeper than `limit`. A lexical scan that never recurs:
// brackets inside strings do not count, and a closing bracket without its opening one counts as nothing.
bool nestingWithin(const QByteArray &utf8, int limit = maxDepth);

// Parses UTF-8 text; nullopt when it is not valid JSON or nests deeper than maxDepth. Every reader of a
// file or a peer's message parses through here.
std::optional<Json> parse(const QByteArray &utf8);

// Indented by 4 spaces, non-ASCII as lowercase \uXXXX, no final line end.
QByteArray dumpIndented(const Json &value);
// Compact: no spaces, non-ASCII as lowercase \uXXXX.
QByteArray dumpCompact(const Json &value);

inline std::string str(const QString &text) { return text.toStdString(); }
inline QString qstr(const std::string &text) { return QString::fromStdString(text); }

} // namespace tarvex::platform::json
