/*
 * Finds out in two stages whether there is a screen to show on. current() and certainlyMissing()
 * judge by the arguments and environment alone; a Guard then watches Qt's own messages for the
 * failure. While it lives, holdBack() stores messages in held under heldMutex, and the destructor
 * replays them in order. The saved handler and the store are shared by the whole process, so only
 * one Guard may live at a time.
 */
#include "platform/GraphicalSession.h"

#include <QMessageLogContext>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace tarvex::platform::GraphicalSession {

const char *const message = "tarvex: 画面(X11/Wayland)に接続できません。グラフィカルなセッションで起動してください。";

Environment current(int argc, char **argv)
{
    Environment environment;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            environment.platformArgument = true;
    }
    environment.qpaPlatform = qgetenv("QT_QPA_PLATFORM");
    environment.display = qgetenv("DISPLAY");
    environment.waylandDisplay = qgetenv("WAYLAND_DISPLAY");
    environment.sessionType = qgetenv("XDG_SESSION_TYPE");
    return environment;
}

// A single hint is enough for false: with DISPLAY set to ":0" Qt gets its try, even if no server
// answers there.
bool certainlyMissing(const Environment &environment)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID)
    // A Wayland session may reach its compositor through the default socket name without WAYLAND_DISPLAY.
    return !environment.platformArgument && environment.qpaPlatform.isEmpty() && environment.display.isEmpty() &&
           environment.waylandDisplay.isEmpty() && environment.sessionType != "wayland";
#else
    Q_UNUSED(environment);
    return false; // Windows and macOS always have their own platform
#endif
}

namespace {

// Owns copies of the texts, because a QMessageLogContext carries bare pointers that need not
// outlive the handler call.
struct Held
{
    QtMsgType type;
    std::string category;
    std::string file;
    std::string function;
    int line;
    QString text;
};

const char *orNull(const std::string &text)
{
    // Undoes the storing step, which turns a null pointer into an empty text. The result points
    // into the argument, so the Held must outlive the context built from it.
    return text.empty() ? nullptr : text.c_str();
}

QMessageLogContext contextOf(const Held &h)
{
    return QMessageLogContext(orNull(h.file), h.line, orNull(h.function), orNull(h.category));
}

std::mutex heldMutex;
std::vector<Held> held;
QtMessageHandler previous = nullptr;

void holdBack(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg && text.contains(QLatin1String("no Qt platform plugin could be initialized"))) {
        std::fprintf(stderr, "%s\n", message);
        std::fflush(stderr);
        // Leaves before returning to Qt, which would abort after a fatal message. No destructors
        // or exit handlers run, hence the explicit flush.
        std::_Exit(1);
    }
    if (type == QtFatalMsg) { // any other fatal: let it say what it has to, with what came before it
        // Qt aborts once this handler returns, so ~Guard() gets no chance to replay what is held.
        std::lock_guard lock(heldMutex);
        for (const Held &h : held) {
            previous(h.type, contextOf(h), h.text);
        }
        held.clear();
        previous(type, context, text);
        return;
    }
    std::lock_guard lock(heldMutex);
    held.push_back({type, context.category ? context.category : "", context.file ? context.file : "",
                    context.function ? context.function : "", context.line, text});
}

} // namespace

Guard::Guard()
{
    previous = qInstallMessageHandler(holdBack);
}

Guard::~Guard()
{
    // Restored first: otherwise the replay below would land in holdBack() and be stored again.
    qInstallMessageHandler(previous);
    std::vector<Held> out;
    {
        std::lock_guard lock(heldMutex);
        out.swap(held);
    }
    for (const Held &h : out) {
        qt_message_output(h.type, contextOf(h), h.text);
    }
}

} // namespace tarvex::platform::GraphicalSession
