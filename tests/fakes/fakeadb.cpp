// A stand-in for adb and fastboot. It is installed under both names; the name it was started by is the
// program. Each run appends {"program":..., "args":[...]} as one line to $FAKE_TOOLS_DIR/record.jsonl,
// then answers from the first matching rule of $FAKE_TOOLS_DIR/scenario.json:
//   {"rules": [{"program": "adb", "args": ["devices"], "prefix": false,
//               "exit": 0, "stdout": "...", "delay_ms": 0, "hold": "name"}]}
// "hold" makes the run wait until the file release-<name> exists (it creates held-<name> first), which lets
// a test keep a worker busy. Without a matching rule it prints nothing and exits 0.
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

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
    const int fd = ::open((dir / "record.jsonl").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0)
        return;
    // One write per record, so concurrent runs never interleave within a line.
    [[maybe_unused]] const ssize_t written = ::write(fd, line.data(), line.size());
    ::close(fd);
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

json findRule(const fs::path &dir, const std::string &program, const std::vector<std::string> &args)
{
    std::ifstream in(dir / "scenario.json");
    if (!in)
        return json::object();
    const json scenario = json::parse(in, nullptr, false);
    if (!scenario.is_object() || !scenario.contains("rules"))
        return json::object();
    for (const json &rule : scenario["rules"])
        if (matches(rule, program, args))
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

} // namespace

int main(int argc, char **argv)
{
    const char *dirEnv = std::getenv("FAKE_TOOLS_DIR");
    if (!dirEnv)
        return 0;
    const fs::path dir(dirEnv);
    const std::string program = programName(argv[0]);
    const std::vector<std::string> args(argv + 1, argv + argc);
    record(dir, program, args);

    const json rule = findRule(dir, program, args);
    if (rule.contains("delay_ms"))
        std::this_thread::sleep_for(std::chrono::milliseconds(rule["delay_ms"].get<int>()));
    if (rule.contains("hold"))
        hold(dir, rule["hold"].get<std::string>());
    const std::string out = rule.value("stdout", std::string());
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
    if (rule.value("crash", false))
        std::abort();
    return rule.value("exit", 0);
}
