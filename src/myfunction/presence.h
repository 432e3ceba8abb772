#pragma once

#include <QString>

#include <chrono>
#include <functional>

// The presence worker that publishes the Rich Presence activity to the local Discord client, shared by both
// front-ends, and the new front-end's starter.
namespace tarvex::myfunction {

struct PresenceOptions
{
    QString clientid;
    QString label;                   // the button's label
    QString credit;                  // large_text, shown with the image
    std::function<bool()> flag;      // the presence flag: publishing goes on while it is true
    std::function<void()> afterWait; // run after the first wait (the classic status line); may be empty
    std::chrono::milliseconds firstwait = std::chrono::seconds(2); // connected → first activity
};

// The new front-end's starter: the history entry, then one worker running startdiscordrpc.
void discordrpc();
// The new front-end's worker body.
void startdiscordrpc(const QString &clientid);

// The worker body of both front-ends: connect, wait `firstwait`, take the start time, then send the activity once a
// second while the flag is true. Every failure ends it quietly; it never shows or records anything.
void runpresence(const PresenceOptions &options);

// Call right after clearing a presence flag: waiting workers look at it at once.
void wakepresence();
// At exit, after the flags are cleared: wakes every worker and releases any still blocked connecting or
// shaking hands, so none keeps the process alive. Workers started afterwards end without connecting.
void stoppresence();
// Back to the state before any stoppresence(); the program never calls it, the test suites do between cases.
void resetpresence();

// The operator's build-time values.
QString discordclientid();
QString discordinvite();
QString discordcreditnew();
QString discordcreditclassic();

} // namespace tarvex::myfunction
