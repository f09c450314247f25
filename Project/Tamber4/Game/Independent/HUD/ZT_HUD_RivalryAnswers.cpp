// The HUD's answers from the client player infos and the rivalries: the
// rivalry marks a rivalry update sets and clears (ZT_HUD_EventNeighbours),
// and a player icon's special-tag facts (ZT_HUD_MarkerNeighbours).
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDEventDisplays.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_MarkerNeighbours.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Rivalry.h"

void ZT_HUD_EventNeighbours::SetRivalryFlag(unsigned int uPlayerGuid, unsigned int uFlag, bool bSet)
{
    if (ZT_ClientEntity_PlayerInfo* const pxInfo = ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(uPlayerGuid, true))
        pxInfo->SetRivalryFlag(uFlag, bSet);
}

// The kill streak is the actor's kill count; the rival and victim marks are
// the player info's rivalry marks (0: a rivalry against the local player,
// 1: the local player's against this player). The player's last kill of the
// local player is the local player's rivalry record about him, which only a
// machine holding the local player's server player info keeps.
ZT_HUD_MarkerNeighbours::SpecialTagFacts ZT_HUD_MarkerNeighbours::GetSpecialTagFacts(ZT_ClientEntity_PlayerInfo const& rxInfo,
                                                                                   ZT_ClientEntity_Actor const& rxActor)
{
    SpecialTagFacts xFacts;
    xFacts.uKillStreak = rxActor.GetDamageState().uKillCount;
    xFacts.bRival = rxInfo.GetRivalryFlag(0);
    xFacts.bVictim = rxInfo.GetRivalryFlag(1);
    ZT_ServerEntity_PlayerInfo const* const pxLocal =
        ZT_Game_Core::GetLocalPlayer() ? ZT_ServerEntity_PlayerInfo::Find(ZT_Game_Core::GetPlayerGuid()) : nullptr;
    ZT_Rivalry const* const pxRecord = pxLocal ? pxLocal->GetRivalry(rxInfo.GetGuid()) : nullptr;
    if (pxRecord && pxRecord->GetLastKillTime() > 0.0f)
    {
        xFacts.bHasKilled = true;
        xFacts.fLastKillTime = pxRecord->GetLastKillTime();
    }
    return xFacts;
}
