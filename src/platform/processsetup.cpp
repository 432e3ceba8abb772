/*
 * Has writes past the file-size limit return an error.
 */
#include "platform/processsetup.h"

#include <csignal>

namespace tarvex::platform {

void prepareProcess()
{
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

} // namespace tarvex::platform
