// Neutral game hooks of the online link: a game without multiplayer content
// blocks has nothing left to download, and takes invitations as they come;
// its clients take every engine message and may be sent every message.
#include "Tolva/Independent/Network/Tolva_NetLinkManager.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/NeutralHooks/Tolva_NeutralHooks.h"

TOLVA_NEUTRAL_HOOK bool Tolva_NetLinkManager::Project_CanConsumeInvites() { return true; }
TOLVA_NEUTRAL_HOOK bool Tolva_NetLinkManager::Project_AreBlocksDownloaded() { return true; }
TOLVA_NEUTRAL_HOOK bool Tolva_Network::Project_ShouldMessageBeHandledOnClient(Tolva_Message const*) { return true; }
TOLVA_NEUTRAL_HOOK bool Tolva_Network::Project_ShouldMessageBeSentToClient(Tolva_Message const*, unsigned int) { return true; }
// Replicated types are registered by the code that sends them, not on demand.
TOLVA_NEUTRAL_HOOK Tolva_NetMsg* Tolva_Network::Project_RegisterNetMsg(unsigned short, unsigned short) { return nullptr; }
// No named players, nothing to list, payloads in the machine's own order.
TOLVA_NEUTRAL_HOOK unsigned int Tolva_Network::Project_GetPlayerGUID(wchar_t const*, bool) { return kuNoGuid; }
TOLVA_NEUTRAL_HOOK wchar_t const* Tolva_Network::Project_GetPlayerName(unsigned int) { return nullptr; }
TOLVA_NEUTRAL_HOOK bool Tolva_Network::Project_ListClientPlayersInConsole() { return false; }
TOLVA_NEUTRAL_HOOK bool Tolva_Network::Project_ListBotsInConsole() { return false; }
TOLVA_NEUTRAL_HOOK bool Tolva_Network::Project_IsMessageDataInNetworkByteOrder(unsigned short, unsigned short) { return false; }

#include "Tolva/Independent/Network/Tolva_CloudStorage_System.h"

// Without the game nobody reads new save data.
TOLVA_NEUTRAL_HOOK void Tolva_CloudStorage_System::Project_OnNewData() {}
TOLVA_NEUTRAL_HOOK bool Tolva_CloudStorage_System::Project_ShouldBlock() { return false; }

#include "Tolva/Independent/Network/DLC/Tolva_DLC_System.h"

// This game's content carries no asset types of its own.
TOLVA_NEUTRAL_HOOK void Tolva_DLC_System::Project_InitialiseAssetTypes() {}

#include "Tolva/Apple/Network/Tolva_CloudStorage_API_iCloud.h"

// Plain English texts for the cloud mirror's questions until the game gives its own.
TOLVA_NEUTRAL_HOOK void Tolva_CloudStorage_API_iCloud::Project_GetUseCloudText(wchar_t const*& wszTitle,
                                                                               wchar_t const*& wszMessage,
                                                                               wchar_t const*& wszAccept,
                                                                               wchar_t const*& wszDecline)
{
    wszTitle = L"Cloud saves";
    wszMessage = L"Keep your saved games in the cloud?";
    wszAccept = L"Yes";
    wszDecline = L"No";
}

TOLVA_NEUTRAL_HOOK void Tolva_CloudStorage_API_iCloud::Project_GetConflictText(wchar_t const*& wszTitle,
                                                                               wchar_t const*& wszMessage,
                                                                               wchar_t const*& wszKeepLocal,
                                                                               wchar_t const*& wszUseCloud)
{
    wszTitle = L"Saved games differ";
    wszMessage = L"Your cloud saves differ from the saves on this device.";
    wszKeepLocal = L"Keep this device's";
    wszUseCloud = L"Use the cloud's";
}

TOLVA_NEUTRAL_HOOK void Tolva_CloudStorage_API_iCloud::Project_GetPleaseLoginText(wchar_t const*& wszTitle,
                                                                                  wchar_t const*& wszMessage,
                                                                                  wchar_t const*& wszButton)
{
    wszTitle = L"Cloud saves";
    wszMessage = L"Sign in to your cloud account to keep your saved games in the cloud.";
    wszButton = L"OK";
}
