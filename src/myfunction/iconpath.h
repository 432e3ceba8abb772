#pragma once

#include <QString>

namespace tarvex::myfunction {

// The base directory joined with the relative path. The base directory holds the program's carried data
// files: beside the executable (build tree, Windows), ../share/tarvex from it (installed on Linux), and
// otherwise the current working directory, made absolute.
QString icon_path(const QString &relative_path);

} // namespace tarvex::myfunction
