// Neutral game hooks of the online link: a game without multiplayer content
// blocks has nothing left to download, and takes invitations as they come.
#include "Tolva/Independent/Network/Tolva_NetLinkManager.h"
#include "Tolva/NeutralHooks/Tolva_NeutralHooks.h"

TOLVA_NEUTRAL_HOOK bool Tolva_NetLinkManager::Project_CanConsumeInvites() { return true; }
TOLVA_NEUTRAL_HOOK bool Tolva_NetLinkManager::Project_AreBlocksDownloaded() { return true; }
