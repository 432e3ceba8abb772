/*
 * Turns untrusted text into JSON values and back, with loose readings of single values. parse()
 * scans the raw bytes for depth before the library sees them, and both kinds of refusal end as the
 * same nullopt. The two dump functions differ only in indentation.
 */
#include "platform/Json.h"

#include <QByteArray>

namespace tarvex::platform::json {

bool truth(const Json &value)
{
    switch (value.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded:
        return false;
    case Json::value_t::boolean:
        return value.get<bool>();
    case Json::value_t::number_integer:
        return value.get<std::int64_t>() != 0;
    case Json::value_t::number_unsigned:
        return value.get<std::uint64_t>() != 0;
    case Json::value_t::number_float:
        return value.get<double>() != 0.0;
    case Json::value_t::string:
        // Only emptiness counts, so the texts "0" and "false" are true.
        return !value.get_ref<const std::string &>().empty();
    case Json::value_t::array:
    case Json::value_t::object:
    case Json::value_t::binary:
        return !value.empty();
    }
    return false;
}

std::optional<double> number(const Json &value)
{
    if (value.is_number())
        return value.get<double>();
    if (value.is_string()) {
        bool ok = false;
        // Blanks around the number are dropped and the whole rest must parse: " 2.7 " gives 2.7,
        // while "2.7x" and "2,7" give nullopt. A boolean is neither number nor text and gives
        // nullopt too.
        const double parsed = QString::fromStdString(value.get<std::string>()).trimmed().toDouble(&ok);
        if (ok)
            return parsed;
    }
    return std::nullopt;
}

bool nestingWithin(const QByteArray &utf8, int limit)
{
    int depth = 0;
    bool inString = false;
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const char c = utf8.at(i);
        if (inString) {
            if (c == '\\')
                ++i; // the escaped character cannot end the string
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With limit 2, "[[1]]" reaches depth 2 and passes; "[[[" fails at its third bracket,
            // without reading on.
            if (++depth > limit)
                return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Bracket kinds are not matched here; the parser rejects "[}" later.
            --depth;
        }
    }
    return true;
}

std::optional<Json> parse(const QByteArray &utf8)
{
    // The parser itself keeps its own stack, but the document it builds is copied while it grows (a member
    // added after a deep one copies that one), and such a copy recurs once per level.
    if (!nestingWithin(utf8))
        return std::nullopt;
    // The last argument turns exceptions off: malformed text comes back as a discarded value
    // instead.
    Json parsed = Json::parse(utf8.constBegin(), utf8.constEnd(), nullptr, false);
    if (parsed.is_discarded())
        return std::nullopt;
    return parsed;
}

QByteArray dumpIndented(const Json &value)
{
    // With replace, invalid UTF-8 inside a string is written as U+FFFD; the default handler would
    // throw.
    return QByteArray::fromStdString(value.dump(4, ' ', true, Json::error_handler_t::replace));
}

QByteArray dumpCompact(const Json &value)
{
    return QByteArray::fromStdString(value.dump(-1, ' ', true, Json::error_handler_t::replace));
}

} // namespace tarvex::platform::json
