#pragma once

#include <QString>

// The classic presence toggle (menu "DiscordRPC"), its worker and the community invite.
namespace tarvex::classic {

// Switches publishing on (status text, history entry, one new worker) or off (history entry, flag cleared).
void discordrpc();
// The worker: the shared presence worker with the classic button label and credit line; it sets the status
// line back to idle after its first wait.
void startdiscordrpc(const QString &clientid);
// Hands the community server's invite link to the browser without waiting.
void discordserverinvite();

} // namespace tarvex::classic
