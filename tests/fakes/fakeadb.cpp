// A stand-in for adb and fastboot. It is installed under both names; the name it was started by is the
// program. Each run appends {"program":..., "args":[...]} as one line to $FAKE_TOOLS_DIR/record.jsonl,
// then answers from the first matching rule of $FAKE_TOOLS_DIR/scenario.json:
//   {"rules": [{"program": "adb", "args": ["devices"], "prefix": false,
//               "exit": 0, "stdout": "...", "delay_ms": 0, "hold": "name"}]}
// "stdout_hex" instead of "stdout" gives the bytes in hex (output that is not UTF-8, such as Shift_JIS);
// "stderr_hex" gives what it writes to standard error, after its standard output.
// "hold" makes the run wait until the file release-<name> exists (it creates held-<name> first), which lets
// a test keep a worker busy. "times" with "id" makes a rule answer only its first that many matching runs (it
// counts them in used-<id>), so a later run finds the next rule. Without a matching rule, adb acts as a small device
// when the scenario names a device folder:
//   {"device": "<folder>", "rate": <bytes a second, 0: no limit>, "rules": [...]}
// Its storage is that folder (a path on the device is the folder's path below it): "push LOCAL REMOTE" copies the
// file there at the rate, the copy growing as it goes; "shell stat -c %s PATH" prints a file's size; "shell rm -f
// PATH" removes it (PATH as the device's shell reads it, single quotes and all); "install LOCAL" and
// "install-multiple LOCAL..." copy each file into installed/ (install at the rate) and print "Success". "-s SERIAL"
// before the command is passed over. Otherwise the package table (fakepackages.h) answers adb's package commands;
// anything else prints nothing and exits 0.
// With a file stamp-ends in $FAKE_TOOLS_DIR, each run appends the steady clock's time at its end, in
// nanoseconds, as a line of ends.txt there (the benchmark times what follows the last adb call).
#include "fakepackages.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
// shellapi.h after windows.h
#include <shellapi.h>
#else
#include <unistd.h>
#endif

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::string programName(const char *argv0)
{
    std::string name = fs::path(argv0).filename().string();
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".exe") == 0)
        name.resize(name.size() - 4);
    return name;
}

void record(const fs::path &dir, const std::string &program, const std::vector<std::string> &args)
{
    const std::string line =
        json{{"program", program}, {"args", args}}.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
    // One write per record, so concurrent runs never interleave within a line.
#ifdef _WIN32
    const int fd = ::_wopen((dir / "record.jsonl").c_str(), _O_WRONLY | _O_CREAT | _O_APPEND | _O_BINARY, 0644);
    if (fd < 0)
        return;
    [[maybe_unused]] const int written = ::_write(fd, line.data(), static_cast<unsigned>(line.size()));
    ::_close(fd);
#else
    const int fd = ::open((dir / "record.jsonl").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0)
        return;
    [[maybe_unused]] const ssize_t written = ::write(fd, line.data(), line.size());
    ::close(fd);
#endif
}

bool matches(const json &rule, const std::string &program, const std::vector<std::string> &args)
{
    if (rule.value("program", program) != program)
        return false;
    if (!rule.contains("args"))
        return true;
    const auto expected = rule["args"].get<std::vector<std::string>>();
    if (rule.value("prefix", false))
        return expected.size() <= args.size() && std::equal(expected.begin(), expected.end(), args.begin());
    return expected == args;
}

// A rule with "times" answers that many runs; each run it answers adds a byte to its count file.
bool takeTurn(const fs::path &dir, const json &rule)
{
    if (!rule.contains("times"))
        return true;
    const fs::path used = dir / ("used-" + rule.value("id", std::string()));
    std::error_code error;
    const auto count = fs::exists(used) ? fs::file_size(used, error) : 0;
    if (count >= rule["times"].get<std::uintmax_t>())
        return false;
    std::ofstream(used, std::ios::app).put('x');
    return true;
}

json readScenario(const fs::path &dir)
{
    std::ifstream in(dir / "scenario.json");
    const json scenario = in ? json::parse(in, nullptr, false) : json::object();
    return scenario.is_object() ? scenario : json::object();
}

json findRule(const fs::path &dir, const json &scenario, const std::string &program,
              const std::vector<std::string> &args)
{
    if (!scenario.contains("rules"))
        return json::object();
    for (const json &rule : scenario["rules"])
        if (matches(rule, program, args) && takeTurn(dir, rule))
            return rule;
    return json::object();
}

// A word as the device's shell reads it: single-quoted parts kept as they are, a backslash taking the next character.
std::string unquote(const std::string &word)
{
    std::string text;
    bool quoted = false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (word[i] == '\'' )
            quoted = !quoted;
        else if (!quoted && word[i] == '\\' && i + 1 < word.size())
            text.push_back(word[++i]);
        else
            text.push_back(word[i]);
    }
    return text;
}

fs::path u8path(const std::string &text)
{
    return fs::path(std::u8string(text.begin(), text.end()));
}

// Copies `from` to `to`, at most `rate` bytes a second (0: at once), flushing each piece so that the copy grows.
bool slowcopy(const fs::path &from, const fs::path &to, long long rate)
{
    std::ifstream in(from, std::ios::binary);
    std::error_code error;
    fs::create_directories(to.parent_path(), error);
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    if (!in || !out)
        return false;
    const auto start = std::chrono::steady_clock::now();
    std::vector<char> piece(64 * 1024);
    long long copied = 0;
    while (in.read(piece.data(), std::streamsize(piece.size())) || in.gcount() > 0) {
        out.write(piece.data(), in.gcount());
        out.flush();
        copied += in.gcount();
        if (rate > 0)
            std::this_thread::sleep_until(start + std::chrono::milliseconds(copied * 1000 / rate));
    }
    return bool(out);
}

struct Answer
{
    int exit = 0;
    std::string out;
    std::string err;
};

// adb as a small device whose storage is the folder `device` (see the top of this file).
Answer actAsDevice(const fs::path &device, long long rate, std::vector<std::string> args)
{
    if (args.size() >= 2 && args[0] == "-s")
        args.erase(args.begin(), args.begin() + 2);
    const auto ondevice = [&](const std::string &path) {
        return device / u8path(path.substr(std::min(path.size(), path.find_first_not_of('/'))));
    };
    if (args.size() == 3 && args[0] == "push") {
        std::string remote = args[2];
        if (remote.back() == '/') {
            const std::u8string name = u8path(args[1]).filename().u8string();
            remote += std::string(name.begin(), name.end());
        }
        if (!slowcopy(u8path(args[1]), ondevice(remote), rate))
            return {1, "", "adb: error: failed to copy\n"};
        return {0, args[1] + ": 1 file pushed.\n", ""};
    }
    if (args.size() == 5 && args[0] == "shell" && args[1] == "stat" && args[2] == "-c" && args[3] == "%s") {
        std::error_code error;
        const auto size = fs::file_size(ondevice(unquote(args[4])), error);
        if (error)
            return {1, "", "stat: '" + unquote(args[4]) + "': No such file or directory\n"};
        return {0, std::to_string(size) + "\n", ""};
    }
    if (args.size() == 4 && args[0] == "shell" && args[1] == "rm" && args[2] == "-f") {
        std::error_code error;
        fs::remove(ondevice(unquote(args[3])), error);
        return {};
    }
    if (args.size() >= 2 && (args[0] == "install" || args[0] == "install-multiple")) {
        for (std::size_t i = 1; i < args.size(); ++i)
            if (!slowcopy(u8path(args[i]), device / "installed" / u8path(args[i]).filename(),
                          args[0] == "install" ? rate : 0))
                return {1, "", "adb: failed to install " + args[i] + "\n"};
        return {0, "Success\n", ""};
    }
    return {};
}

void hold(const fs::path &dir, const std::string &name)
{
    std::ofstream(dir / ("held-" + name)).put('\n');
    // A vanished folder (the test's FakeTools is gone) releases too, so no fake outlives its test.
    while (!fs::exists(dir / ("release-" + name)) && fs::exists(dir))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// "stdout_hex" gives bytes that are not UTF-8 (Shift_JIS output), two hex digits a byte.
std::string fromHex(const std::string &hex)
{
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

#ifdef _WIN32
std::string utf8(const wchar_t *text)
{
    const std::u8string bytes = fs::path(text).u8string();
    return std::string(bytes.begin(), bytes.end());
}

// The arguments as UTF-8, whatever the ANSI code page: the wide command line, split as Windows does.
std::vector<std::string> arguments(std::string &argv0)
{
    int count = 0;
    wchar_t **wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> args;
    for (int i = 1; i < count; ++i)
        args.push_back(utf8(wide[i]));
    argv0 = count > 0 ? utf8(wide[0]) : std::string();
    LocalFree(wide);
    // Bytes out exactly as given: no LF to CR LF translation.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    return args;
}

const wchar_t *toolsDir()
{
    return _wgetenv(L"FAKE_TOOLS_DIR");
}
#else
std::vector<std::string> arguments(int argc, char **argv)
{
    return std::vector<std::string>(argv + 1, argv + argc);
}

const char *toolsDir()
{
    return std::getenv("FAKE_TOOLS_DIR");
}
#endif

} // namespace

int main(int argc, char **argv)
{
    const auto *dirEnv = toolsDir();
    if (!dirEnv)
        return 0;
    const fs::path dir(dirEnv);
#ifdef _WIN32
    (void)argc;
    std::string argv0 = argv[0];
    const std::vector<std::string> args = arguments(argv0);
    const std::string program = programName(argv0.c_str());
#else
    const std::string program = programName(argv[0]);
    const std::vector<std::string> args = arguments(argc, argv);
#endif
    record(dir, program, args);

    const json scenario = readScenario(dir);
    const json rule = findRule(dir, scenario, program, args);
    if (rule.empty() && program == "adb" && scenario.contains("device")) {
        const Answer answer =
            actAsDevice(u8path(scenario["device"].get<std::string>()), scenario.value("rate", 0LL), args);
        std::fwrite(answer.out.data(), 1, answer.out.size(), stdout);
        std::fwrite(answer.err.data(), 1, answer.err.size(), stderr);
        return answer.exit;
    }
    if (rule.contains("delay_ms"))
        std::this_thread::sleep_for(std::chrono::milliseconds(rule["delay_ms"].get<int>()));
    if (rule.contains("hold"))
        hold(dir, rule["hold"].get<std::string>());
    std::string out = rule.contains("stdout_hex") ? fromHex(rule["stdout_hex"].get<std::string>())
                                                  : rule.value("stdout", std::string());
    int exitcode = rule.value("exit", 0);
    if (rule.empty() && program == "adb")
        if (const std::optional<fakepackages::Answer> answer = fakepackages::answer(dir, args)) {
            out = answer->out;
            exitcode = answer->exit;
        }
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
    const std::string err = fromHex(rule.value("stderr_hex", std::string()));
    std::fwrite(err.data(), 1, err.size(), stderr);
    std::fflush(stderr);
    if (rule.value("crash", false)) {
#ifdef _WIN32
        // As a program ended by an access violation: Windows reports the exception code as its exit code.
        TerminateProcess(GetCurrentProcess(), 0xC0000005);
#endif
        std::abort();
    }
    if (fs::exists(dir / "stamp-ends")) {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        std::ofstream(dir / "ends.txt", std::ios::app)
            << std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() << '\n';
    }
    return exitcode;
}
