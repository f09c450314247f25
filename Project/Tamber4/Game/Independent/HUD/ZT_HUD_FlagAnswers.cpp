// The HUD's flag status notices by default: the client pickups tell the
// event displays of a flag announced, returned home or taken, queue their
// return warnings as AMP notices, and the
// displays read the flag, the players' teams and the mode from the client
// pickups, player infos, actors and the current game mode.
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Pickup/ZT_ClientEntity_Pickup.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Pickup/ZT_ClientPickup_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDEventDisplays.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy_Notices.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"

namespace ZT_HUD_FlagAnswers_Local
{
namespace
{
ZT_ClientEntity_PlayerInfo const* InfoOf(unsigned int uGuid) { return ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(uGuid, true); }
} // namespace
} // namespace ZT_HUD_FlagAnswers_Local

// ---- the pickup's side --------------------------------------------------------

void ZT_ClientPickup_Neighbours::AnnounceFlagStatus(ZT_ClientEntity_Pickup const& rxFlag)
{
    ZT_Actor_HUDEventDisplays::HandleFlagStatusChanged(true, false, false, rxFlag.GetGuid(), 0.0f, false);
}

void ZT_ClientPickup_Neighbours::TellFlagReturned(ZT_ClientEntity_Pickup const& rxFlag)
{
    ZT_Actor_HUDEventDisplays::HandleFlagStatusChanged(false, false, true, rxFlag.GetGuid(), 0.0f, false);
}

void ZT_ClientPickup_Neighbours::TellFlagTaken(ZT_ClientEntity_Pickup const& rxFlag)
{
    ZT_Actor_HUDEventDisplays::HandleFlagStatusChanged(false, false, false, rxFlag.GetGuid(), 0.0f, false);
}

// A flag return's format takes the number where others take a player's guid.
void ZT_ClientPickup_Neighbours::QueueNotification(unsigned int uText, int iNumber)
{
    if (ZT_HUD_NotificationPolicy_AMP::FlagReturnNotification(uText))
        ZT_HUD_NotificationPolicy_AMP::CreateAndQueueNotification(uText, static_cast<unsigned int>(iNumber), 0.0f);
    else
        ZT_HUD_NotificationPolicy_AMP::CreateAndQueueNotification(uText, 999u, static_cast<float>(iNumber));
}

// ---- the displays' side -------------------------------------------------------

bool ZT_HUD_EventNeighbours::IsFlagBasedMode() { return ZT_GameMode::IsFlagBased(ZT_Settings::GetGameMode()); }

unsigned int ZT_HUD_EventNeighbours::GetGameMode() { return ZT_Settings::GetGameMode(); }

bool ZT_HUD_EventNeighbours::GetFlag(unsigned int uGuid, FlagFacts& rxFlag)
{
    ZT_ClientEntity_Pickup const* const pxFlag = ZT_ClientEntity_Pickup::Find(uGuid);
    if (!pxFlag || pxFlag->GetKind() != ZT_ClientEntity_Pickup::KIND_FLAG)
        return false;
    rxFlag.uTeam = pxFlag->GetTeam();
    // The holder the flag's update names while the HUD is told of a return.
    rxFlag.uCarrierGuid = pxFlag->GetTransientHolderGuid();
    rxFlag.bCarrierHasPlayerInfo = ZT_HUD_FlagAnswers_Local::InfoOf(rxFlag.uCarrierGuid) != nullptr;
    return true;
}

bool ZT_HUD_EventNeighbours::GetLocalTeam(unsigned int& ruTeam)
{
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    ZT_ClientEntity_PlayerInfo const* const pxInfo = pxPlayer ? ZT_HUD_FlagAnswers_Local::InfoOf(pxPlayer->GetPlayerGuid()) : nullptr;
    if (!pxInfo)
        return false;
    ruTeam = pxInfo->GetMultiplayerTeam();
    return true;
}

bool ZT_HUD_EventNeighbours::GetPlayerTeam(unsigned int uGuid, unsigned int& ruTeam, bool& rbActor, bool& rbCarrying)
{
    rbActor = rbCarrying = false;
    ZT_ClientEntity_PlayerInfo const* const pxInfo = ZT_HUD_FlagAnswers_Local::InfoOf(uGuid);
    if (!pxInfo)
        return false;
    ruTeam = pxInfo->GetMultiplayerTeam();
    if (ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(pxInfo->GetPuppetGuid()))
    {
        rbActor = true;
        rbCarrying = (pxActor->GetStateFlags() & ZT_ClientEntity_Actor::kuStateCarryingFlag) != 0;
    }
    return true;
}

void ZT_HUD_EventNeighbours::StopAllFlagBasePFX()
{
    if (ZT_GameMode* const pxMode = ZT_GameMode_System::GetGameMode(ZT_Settings::GetGameMode()))
        pxMode->StopAllFlagBasePFX();
}
