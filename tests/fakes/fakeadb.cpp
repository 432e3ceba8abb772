// A stand-in for adb and fastboot. It is installed under both names; the name it was started by is the
// program. Each run appends {"program":..., "args":[...]} as one line to $FAKE_TOOLS_DIR/record.jsonl,
// then answers from the first matching rule of $FAKE_TOOLS_DIR/scenario.json:
//   {"rules": [{"program": "adb", "args": ["devices"], "prefix": false,
//               "exit": 0, "stdout": "...", "delay_ms": 0, "hold": "name"}]}
// "stdout_hex" instead of "stdout" gives the bytes in hex (output that is not UTF-8, such as Shift_JIS);
// "stderr_hex" gives what it writes to standard error, after its standard output.
// "hold" makes the run wait until the file release-<name> exists (it creates held-<name> first), which lets
// a test keep a worker busy. "times" with "id" makes a rule answer only its first that many matching runs (it
// counts them in used-<id>), so a later run finds the next rule. Without a matching rule the package table
// (fakepackages.h) answers adb's package commands; anything else prints nothing and exits 0.
// With a file stamp-ends in $FAKE_TOOLS_DIR, each run appends the steady clock's time at its end, in
// nanoseconds, as a line of ends.txt there (the benchmark times what follows the last adb call).
#include "fakepackages.h"

#include <nlohmann/json.hpp>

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

json findRule(const fs::path &dir, const std::string &program, const std::vector<std::string> &args)
{
    std::ifstream in(dir / "scenario.json");
    if (!in)
        return json::object();
    const json scenario = json::parse(in, nullptr, false);
    if (!scenario.is_object() || !scenario.contains("rules"))
        return json::object();
    for (const json &rule : scenario["rules"])
        if (matches(rule, program, args) && takeTurn(dir, rule))
            return rule;
    return json::object();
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

    const json rule = findRule(dir, program, args);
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
