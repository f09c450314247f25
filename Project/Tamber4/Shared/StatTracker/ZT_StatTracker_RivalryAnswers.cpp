// The statistics' default answer for a player's kill of a player: the two
// server player infos' rivalries (ZT_ServerEntity_PlayerInfo::UpdateRivalries).
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Rivalry.h"

ZT_StatTracker_Neighbours::RivalryResult ZT_StatTracker_Neighbours::UpdateRivalries(unsigned int uAttackerInfo,
                                                                                   unsigned int uVictimInfo)
{
    RivalryResult xResult;
    ZT_ServerEntity_PlayerInfo* const pxKiller = ZT_ServerEntity_PlayerInfo::Find(uAttackerInfo);
    ZT_ServerEntity_PlayerInfo* const pxVictim = ZT_ServerEntity_PlayerInfo::Find(uVictimInfo);
    if (!pxKiller || !pxVictim)
        return xResult;
    // A kill starts the rivalry when it makes the victim's record of the
    // killer active (a settlement ends it).
    ZT_Rivalry const* const pxVictims = pxVictim->GetRivalry(uAttackerInfo);
    bool const bWasActive = pxVictims && pxVictims->IsActive();
    pxKiller->UpdateRivalries(*pxVictim, xResult.m_bPayback, xResult.m_bPunisher);
    xResult.m_bStarted = pxVictims && !bWasActive && pxVictims->IsActive();
    return xResult;
}
