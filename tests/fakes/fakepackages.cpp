/*
 * Plays the package manager of the fake adb: it takes one adb command line and works out the
 * answer from packages.json. answer() loads the table, drops a leading "-s" and serial, and for
 * "shell" lines splits the words again as the device would. The words then go to list(), which
 * only reads, or, if changes() knows the command, to change(), which edits the table in memory
 * before save() writes it back. The file is the only state kept between calls, so a later listing
 * sees what an earlier change did. A line that is neither kind gives nullopt.
 */
#include "fakepackages.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

namespace fakepackages {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Words = std::vector<std::string>;

// The words the device's shell makes of the line adb sends it (the arguments after "shell", joined by blanks):
// blanks split, single quotes keep everything, a backslash outside them keeps the next character.
Words shellwords(const Words &args)
{
    // Joining first loses the borders between the arguments, so one argument with an unquoted
    // blank in it becomes two words.
    std::string line;
    for (const std::string &arg : args)
        line += (line.empty() ? "" : " ") + arg;
    Words words;
    std::string word;
    bool inword = false, quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '\'')
                quoted = false;
            else
                word += c;
        } else if (c == '\'') {
            // A quote starts a word even when nothing follows inside it, so '' gives an empty
            // word; quoted and plain text that touch stay one word: a'b c'd becomes "ab cd".
            quoted = inword = true;
        } else if (c == '\\' && i + 1 < line.size()) {
            // Takes the next character as it is, blank or quote included. A backslash that ends
            // the line has no next character and is kept by the last branch.
            word += line[++i];
            inword = true;
        } else if (c == ' ' || c == '\t') {
            if (inword)
                words.push_back(word);
            word.clear();
            inword = false;
        } else {
            word += c;
            inword = true;
        }
    }
    // The last word has no blank after it to push it.
    if (inword)
        words.push_back(word);
    return words;
}

bool has(const Words &words, const char *flag)
{
    return std::find(words.begin(), words.end(), flag) != words.end();
}

// "pm list packages": the apps the flags select, one "package:" line each, in the table's order.
Answer list(const json &table, const Words &flags)
{
    std::string out;
    for (const json &app : table["packages"]) {
        const std::string state = app.value("state", "enabled"), name = app.value("name", "");
        const bool user = app.value("user", false);
        // The flags narrow together: "-d -3" lists the disabled apps of the user only. A removed
        // app needs -u, and -d or -e still drops it because its state is neither of theirs.
        if ((state == "removed" && !has(flags, "-u")) || (has(flags, "-d") && state != "disabled") ||
            (has(flags, "-e") && state != "enabled") || (has(flags, "-3") && !user) || (has(flags, "-s") && user))
            continue;
        // With -f the path ends in "=" and the name follows:
        // package:/data/app/com.example-1/base.apk=com.example.
        const std::string file = user ? "/data/app/" + name + "-1/base.apk=" : "/system/app/" + name + ".apk=";
        out += "package:" + (has(flags, "-f") ? file : std::string()) + name + "\n";
    }
    return {out, 0};
}

// The pointer leads into the table itself, so change() edits the app through it; it holds only
// until the array is altered.
json *find(json &table, const std::string &name)
{
    for (json &app : table["packages"])
        if (app.value("name", "") == name)
            return &app;
    return nullptr;
}

// A change to one app: `words` is the command with the package name last.
Answer change(json &table, const Words &words)
{
    // For "uninstall NAME" the second word is already the package, so the command matches none of
    // the comparisons below and reaches the uninstall for every user at the end.
    const std::string command = words.at(0) + " " + words.at(1), name = words.back();
    json *app = find(table, name);
    const bool installed = app && app->value("state", "enabled") != "removed";
    if (command == "pm enable" || command == "pm disable-user") {
        if (!installed)
            return {"Error: java.lang.IllegalArgumentException: Unknown package: " + name + "\n", 255};
        // The table says "disabled" while the printed line says "disabled-user".
        const bool enable = command == "pm enable";
        (*app)["state"] = enable ? "enabled" : "disabled";
        return {"Package " + name + " new state: " + (enable ? "enabled" : "disabled-user") + "\n", 0};
    }
    if (command == "pm uninstall") {
        if (!installed)
            return {"Failure [not installed for 0]\n", 1};
        (*app)["state"] = "removed";
        return {"Success\n", 0};
    }
    if (command == "cmd package" && words.at(2) == "install-existing") {
        if (!table.value("install_existing", true))
            return {"Unknown command: install-existing\n", 255};
        if (!app)
            return {"Package " + name + " doesn't exist\n", 1};
        // An app that is already there keeps its state, so a disabled one stays disabled.
        if (!installed)
            (*app)["state"] = "enabled";
        return {"Package " + name + " installed for user: 0\n", 0};
    }
    // uninstall for every user: the user's own apps only
    if (!app || !app->value("user", false))
        return {"Failure [DELETE_FAILED_INTERNAL_ERROR]\n", 1};
    auto &apps = table["packages"];
    // Here the app leaves the table altogether, whereas "pm uninstall" only marks it as removed
    // and install-existing can bring it back.
    apps.erase(std::find(apps.begin(), apps.end(), *app));
    return {"Success\n", 0};
}

bool changes(const Words &words)
{
    // Longer, not equal: at least one word must follow the start, so change() finds a package name
    // at the end and its at() calls stay in range.
    const auto starts = [&words](const Words &start) {
        return words.size() > start.size() && std::equal(start.begin(), start.end(), words.begin());
    };
    return starts({"pm", "enable", "--user", "0"}) || starts({"pm", "disable-user", "--user", "0"}) ||
           starts({"pm", "uninstall", "-k", "--user", "0"}) ||
           starts({"cmd", "package", "install-existing", "--user", "0"}) || starts({"cmd", "package", "uninstall"}) ||
           starts({"uninstall"});
}

void save(const fs::path &file, const json &table)
{
    std::ofstream(file, std::ios::trunc) << table.dump(1);
}

} // namespace

std::optional<Answer> answer(const fs::path &dir, const Words &args)
{
    std::ifstream in(dir / "packages.json");
    if (!in)
        return std::nullopt;
    // Without exceptions, broken JSON gives a discarded value, which is_object() turns down below.
    json table = json::parse(in, nullptr, false);
    // Closed before save() opens the same path for writing.
    in.close();
    Words rest(args);
    if (rest.size() >= 2 && rest[0] == "-s")
        rest.erase(rest.begin(), rest.begin() + 2);
    // Only a "shell" line passes through the device's shell; the words of "adb uninstall" are used
    // as they came.
    const Words words = !rest.empty() && rest[0] == "shell" ? shellwords(Words(rest.begin() + 1, rest.end())) : rest;
    if (!table.is_object() || words.size() < 2)
        return std::nullopt;
    if (words[0] == "pm" && words[1] == "list" && words.size() >= 3 && words[2] == "packages")
        return list(table, Words(words.begin() + 3, words.end()));
    if (!changes(words))
        return std::nullopt;
    const Answer result = change(table, words);
    // Written after a refused change too, with the same contents as before.
    save(dir / "packages.json", table);
    return result;
}

} // namespace fakepackages
