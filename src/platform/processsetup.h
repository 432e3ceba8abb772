#pragma once

// What the process settles before anything else runs.
namespace tarvex::platform {

// A write beyond a file-size limit (ulimit -f) then fails with an error that the writer reports (the save's
// error box), instead of SIGXFSZ ending the program. Systems without that signal need nothing.
void prepareProcess();

} // namespace tarvex::platform
