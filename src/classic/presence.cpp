/*
 * Switches presence publishing through one shared flag: the menu handler flips it, and the worker
 * is given a callback that reads it.
 */
#include "classic/presence.h"

#include "classic/report.h"
#include "classic/state.h"
#include "myfunction/presence.h"
#include "operations/texts.h"
#include "platform/Dialogs.h"
#include "platform/Workers.h"

#include <QUrl>

namespace tarvex::classic {

void discordrpc()
{
    if (!get_discordrpcstatus()) {
        // Set before the worker starts, since its callback reads this flag; the next press then
        // takes the branch that switches off.
        set_discordrpcstatus(true);
        changestatus(QStringLiteral("DiscordRPCを開始しています"));
        addlog(QStringLiteral("DiscordRPCを有効にしました"));
        platform::workers().start(QStringLiteral("discordrpc"),
                                  [clientid = myfunction::discordclientid()] { startdiscordrpc(clientid); });
        return;
    }
    addlog(QStringLiteral("DiscordRPCを無効にしました"));
    // Cleared before the wake call, so that a worker roused by it already reads false.
    set_discordrpcstatus(false);
    myfunction::wakepresence();
}

void startdiscordrpc(const QString &clientid)
{
    myfunction::runpresence({clientid, QStringLiteral("無料ダウンロードはこちら"), myfunction::discordcreditclassic(),
                             [] { return get_discordrpcstatus(); }, [] { changestatus(operations::texts::idle); }});
}

void discordserverinvite()
{
    platform::dialogs().openUrl(QUrl(myfunction::discordinvite()));
}

} // namespace tarvex::classic
