#pragma once

#include <QString>

// The entry: chooses one front-end from config.json and runs it until the program ends.
namespace tarvex::run {

enum class FrontEnd { New, Classic };

// Reads "config.json" in the working directory when it exists. Settings/new-gui counting as false
// starts the classic front-end; true, no file, or a file that cannot be read that far starts the new one.
FrontEnd choosefrontend();

int run(int &argc, char **argv);

} // namespace tarvex::run
