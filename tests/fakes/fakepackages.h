#pragma once

// The fake adb's package table: a phone's apps for user 0 in $FAKE_TOOLS_DIR/packages.json,
//   {"install_existing": true, "packages": [{"name": "com.example", "state": "enabled", "user": true}, ...]}
// ("state": "enabled", "disabled" or "removed"; "user": installed by the user, else the phone's own). With the
// file there, the package manager's commands that no scenario rule answers are answered from it as a phone
// does, and those that change an app change the file: pm list packages (-u -d -e -3 -s -f, --user 0), pm enable,
// pm disable-user, pm uninstall -k --user 0, cmd package install-existing ("Unknown command" when
// "install_existing" is false), adb uninstall and cmd package uninstall.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fakepackages {

struct Answer
{
    std::string out;
    int exit = 0;
};

// The answer to adb's command line (the arguments after the program's name); none when there is no table or the
// line is no package command.
std::optional<Answer> answer(const std::filesystem::path &dir, const std::vector<std::string> &args);

} // namespace fakepackages
