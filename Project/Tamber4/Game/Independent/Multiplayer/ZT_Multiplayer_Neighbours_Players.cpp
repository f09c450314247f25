// ZT_Multiplayer_Neighbours' answers from the player infos: the server
// player infos the match rules walk (in guid order, destroyed ones left out)
// and the client player info of a guid with its actor and rivalry marks.
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_GameMessageSystem.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_SpawnSystem.h"

namespace ZT_Multiplayer_NeighboursPlayers_Local
{
namespace
{
// Writes the player's state from the info and, if there is a live puppet, from its actor. Without
// one the early return leaves bHasActor, the health and the incapacitated mark at their defaults,
// so read those two only when bHasActor is set.
void FillServerPlayer(ZT_ServerEntity_PlayerInfo const& rxInfo, ZT_Multiplayer_PlayerState& rxOut)
{
    rxOut = ZT_Multiplayer_PlayerState{};
    rxOut.uGuid = rxInfo.GetGuid();
    rxOut.uTeam = rxInfo.GetMultiplayerTeam();
    rxOut.bBot = rxInfo.IsBot();
    rxOut.bSpawnedOnce = rxInfo.HasSpawnedOnce();
    rxOut.bAlive = rxInfo.IsPlayerAlive();
    ZT_ServerEntity_Actor const* const pxActor =
        rxInfo.GetPuppetGuid() == TOLVA_GUID_NONE ? nullptr : ZT_ServerEntity_Actor::FindActor(rxInfo.GetPuppetGuid());
    if (!pxActor || pxActor->IsDestroyed())
        return;
    rxOut.bHasActor = true;
    rxOut.fHealth = pxActor->GetHealth();
    rxOut.bIncapacitated = pxActor->GetCurrentStance() == ZT_ACTORSTANCE_INCAPACITATED;
}
} // namespace
} // namespace ZT_Multiplayer_NeighboursPlayers_Local

// Counts with the same destroyed test as GetServerPlayer, so the indices 0 to count - 1 are the
// ones that call can answer, as long as the list does not change in between.
unsigned int ZT_Multiplayer_Neighbours::GetNumServerPlayers() const
{
    unsigned int uCount = 0;
    ZT_ServerEntity_PlayerInfo::s_xList.ForEach([&uCount](ZT_ServerEntity_PlayerInfo* pxInfo) {
        if (!pxInfo->IsDestroyed())
            ++uCount;
    });
    return uCount;
}

// Finds the uIndex-th live player info by walking the list. It returns false and leaves rxOut
// alone when there are fewer.
bool ZT_Multiplayer_Neighbours::GetServerPlayer(unsigned int uIndex, ZT_Multiplayer_PlayerState& rxOut) const
{
    unsigned int uSeen = 0;
    bool bFound = false;
    ZT_ServerEntity_PlayerInfo::s_xList.ForEach([&](ZT_ServerEntity_PlayerInfo* pxInfo) {
        // The order of the tests matters: uSeen only advances for live infos. With a destroyed
        // info followed by B and C, index 1 skips the first, counts B as 0 and takes C as 1.
        // bFound makes the rest of the walk do nothing, since returning from the lambda does not
        // end it.
        if (bFound || pxInfo->IsDestroyed() || uSeen++ != uIndex)
            return;
        ZT_Multiplayer_NeighboursPlayers_Local::FillServerPlayer(*pxInfo, rxOut);
        bFound = true;
    });
    return bFound;
}

// True means that the player info exists, not that the player has an actor: one without a puppet
// still returns true, with the actor fields at their defaults and bHasActor false.
bool ZT_Multiplayer_Neighbours::GetClientPlayer(unsigned int uGuid, ClientPlayer& rxOut) const
{
    ZT_ClientEntity_PlayerInfo const* const pxInfo =
        uGuid == TOLVA_GUID_NONE ? nullptr : ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(uGuid, true);
    if (!pxInfo)
        return false;
    rxOut = ClientPlayer{};
    rxOut.bInitialSpawn = pxInfo->HasSpawned();
    // The local player must exist before the guids are compared, so nobody is marked local while
    // there is none.
    rxOut.bLocal = ZT_Game_Core::GetLocalPlayer() && uGuid == ZT_Game_Core::GetPlayerGuid();
    rxOut.bRival = pxInfo->GetRivalryFlag(0);
    rxOut.bVictim = pxInfo->GetRivalryFlag(1);
    ZT_ClientEntity_Actor const* const pxActor =
        pxInfo->GetPuppetGuid() == TOLVA_GUID_NONE ? nullptr : ZT_ClientEntity_Actor::FindActor(pxInfo->GetPuppetGuid());
    if (!pxActor)
        return true;
    rxOut.bHasActor = true;
    rxOut.fHealth = pxActor->GetHealth();
    rxOut.bIncapacitated = pxActor->IsIncapacitated();
    rxOut.uKillStreak = pxActor->GetDamageState().uKillCount;
    rxOut.fSpawnTime = pxActor->GetDamageState().fSpawnTime;
    return true;
}

// Returns the icon's character code, or 0 for no icon or an unknown player. Flag 0 is tested
// first, so a player with both flags shows the rival icon.
wchar_t ZT_Multiplayer_Neighbours::GetRivalryIcon(unsigned int uPlayerGuid) const
{
    ZT_ClientEntity_PlayerInfo const* const pxInfo =
        uPlayerGuid == TOLVA_GUID_NONE ? nullptr : ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(uPlayerGuid, true);
    if (!pxInfo)
        return 0;
    if (pxInfo->GetRivalryFlag(0))
        return ZT_Multiplayer_GameMessageSystem::GetRivalCode();
    return pxInfo->GetRivalryFlag(1) ? ZT_Multiplayer_GameMessageSystem::GetVictimCode() : wchar_t(0);
}

// The spawn system spawns the player again at a place of its own choosing.
void ZT_Multiplayer_Neighbours::SpawnPlayer(unsigned int uGuid)
{
    ZT_SpawnSystem::SpawnPlayer(uGuid, true, false, Tolva_Vector_3(), Tolva_Matrix_3x3());
}

// A flag the player's actor carries is dropped where it stands.
void ZT_Multiplayer_Neighbours::DropCarriedFlag(unsigned int uGuid)
{
    ZT_ServerEntity_PlayerInfo const* const pxInfo = ZT_ServerEntity_PlayerInfo::Find(uGuid);
    ZT_ServerEntity_Actor* const pxActor =
        pxInfo && pxInfo->GetPuppetGuid() != TOLVA_GUID_NONE ? ZT_ServerEntity_Actor::FindActor(pxInfo->GetPuppetGuid()) : nullptr;
    // The actor must be live and have the carry bit set; otherwise the call does nothing, so it
    // may be made for any player.
    if (pxActor && !pxActor->IsDestroyed() && (pxActor->GetFlags2() & ZT_ServerEntity_Actor::kuFlag2CarriesFlag))
        pxActor->DropFlag(false, false);
}

// The live server player info whose puppet the actor is.
unsigned int ZT_Multiplayer_Neighbours::GetPlayerOfActor(unsigned int uActorGuid) const
{
    unsigned int uPlayer = TOLVA_GUID_NONE;
    // Infos without a puppet hold TOLVA_GUID_NONE too, so without this test a search for no actor
    // would match the first such player.
    if (uActorGuid == TOLVA_GUID_NONE)
        return uPlayer;
    ZT_ServerEntity_PlayerInfo::s_xList.ForEach([&](ZT_ServerEntity_PlayerInfo* pxInfo) {
        // Testing uPlayer first keeps the first match, as the walk goes on to the end. If nobody
        // owns the actor, TOLVA_GUID_NONE is returned.
        if (uPlayer == TOLVA_GUID_NONE && !pxInfo->IsDestroyed() && pxInfo->GetPuppetGuid() == uActorGuid)
            uPlayer = pxInfo->GetGuid();
    });
    return uPlayer;
}

// The local player's actor belongs to the player who died, is
// incapacitated or has no health left.
bool ZT_Multiplayer_Neighbours::IsLocalPlayerDownOrDead(unsigned int uDeadGuid) const
{
    ZT_ClientEntity_Actor const* const pxActor = ZT_Game_Core::GetPlayerActor();
    // Without a local actor the answer is false, even when uDeadGuid is the local player.
    return pxActor && (pxActor->GetPlayerInfoGuid() == uDeadGuid || pxActor->IsIncapacitated() || pxActor->GetHealth() <= 0.0f);
}
