// The zones' default neighbours, and what the actors, statistics and game
// modes ask of the zones, answered by the zones.
#include "Project/Tamber4/Game/Independent/Entity/Zone/ZT_Zone_Neighbours.h"

#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDEventDisplays.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ServerEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_DamageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/Zone/ZT_KillZone_System.h"
#include "Project/Tamber4/Game/Independent/Entity/Zone/ZT_ServerEntity_ControlledZone.h"
#include "Project/Tamber4/Game/Independent/Entity/Zone/ZT_ServerEntity_KillZone.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Neighbours.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerState.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"

#include <cstring>

namespace ZT_Zone_Neighbours_Local
{
namespace
{
// Static storage keeps the default alive for the whole run, so the pointer below has a valid
// target whenever nothing else is installed.
ZT_Zone_Neighbours s_xDefaultZoneNeighbours;
// Not owning: Install only swaps this pointer, so an installed object must stay alive until
// Install is called again with null or another object. It is never null, which is why Get can
// dereference it unchecked.
ZT_Zone_Neighbours* s_pxZoneNeighbours = &s_xDefaultZoneNeighbours;

// Goes from player info to puppet guid to physical object to actor. The result is null when the
// info has no puppet, when the guid finds no object, or when the object is of a class not derived
// from the server actor, so callers have to test it.
ZT_ServerEntity_Actor* ServerActorOf(ZT_ServerEntity_PlayerInfo const& rxInfo)
{
    unsigned int const uPuppet = rxInfo.GetPuppetGuid();
    ZT_ServerEntity_PhysicalObject* const pxPuppet = uPuppet == TOLVA_GUID_NONE ? nullptr : ZT_ServerEntity_PhysicalObject::Find(uPuppet);
    return pxPuppet && pxPuppet->IsBaseOrDerivativeOf(ZT_ServerEntity_Actor::kusClassID) ? dynamic_cast<ZT_ServerEntity_Actor*>(pxPuppet)
                                                                                         : nullptr;
}
// The player's index in the current lobby; -1 without a lobby or an entry.
int LobbyIndexOf(unsigned int uPlayerGuid)
{
    // Two lookups are needed because the lobby gives an index by connection ID, not by guid: the
    // guid finds the lobby player, whose connection ID then finds the index. A player found
    // implies a lobby, so the short-circuit below never dereferences a null pxLobby.
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    Tolva_Lobby_Player const* const pxPlayer = pxLobby ? pxLobby->FindPlayerByGuid(uPlayerGuid) : nullptr;
    unsigned int uIndex = 0;
    if (!pxPlayer || !pxLobby->FindPlayerIndex(pxPlayer->GetData().uConnectionID, uIndex))
        return -1;
    return static_cast<int>(uIndex);
}
} // namespace
} // namespace ZT_Zone_Neighbours_Local

void ZT_Zone_Neighbours::Install(ZT_Zone_Neighbours* pxNeighbours)
{
    using namespace ZT_Zone_Neighbours_Local;
    s_pxZoneNeighbours = pxNeighbours ? pxNeighbours : &s_xDefaultZoneNeighbours;
}

ZT_Zone_Neighbours& ZT_Zone_Neighbours::Get() { return *ZT_Zone_Neighbours_Local::s_pxZoneNeighbours; }

// Appends to rxOut without clearing it, so a caller that reuses a vector must empty it first. Dead
// players are listed too, with bAlive false; leaving them out is up to the caller.
void ZT_Zone_Neighbours::CollectPlayers(std::vector<Player>& rxOut) const
{
    Tolva_EntityHashTable_ConstIt<ZT_ServerEntity_PlayerInfo> xIt(ZT_ServerEntity_PlayerInfo::s_xList, true);
    for (; xIt.GetCurrent(); xIt.Next())
    {
        ZT_ServerEntity_Actor const* const pxActor = ZT_Zone_Neighbours_Local::ServerActorOf(*xIt.GetCurrent());
        // An info without a server actor adds no entry, so a position in rxOut is not the player's
        // position among the infos. With three infos of which the second has no puppet, the third
        // info's player lands at index 1.
        if (!pxActor)
            continue;
        Player xPlayer;
        xPlayer.uActorGuid = pxActor->GetGuid();
        xPlayer.xPosition = pxActor->GetPosition();
        // Both tests count: an actor whose health has reached 0 but who is not yet a dead body is
        // already reported as not alive.
        xPlayer.bAlive = !pxActor->IsADeadBody() && pxActor->GetHealth() > 0.0f;
        xPlayer.uTeam = xIt.GetCurrent()->GetMultiplayerTeam();
        // The lobby is searched with the player info's guid, while uActorGuid above holds the
        // puppet's; the two are not interchangeable.
        xPlayer.iLobbyIndex = ZT_Zone_Neighbours_Local::LobbyIndexOf(xIt.GetCurrent()->GetGuid());
        rxOut.push_back(xPlayer);
    }
}

bool ZT_Zone_Neighbours::IsServer() const { return Tolva_Network::IsServer(); }

unsigned int ZT_Zone_Neighbours::GetLocalPlayerActorGuid() const { return ZT_Game_Core::GetPlayerActorGuid(); }

float ZT_Zone_Neighbours::GetFrameTime() const { return Tolva_Timers::GetFrameTime(); }

unsigned int ZT_Zone_Neighbours::GetGameMode() const { return ZT_Settings::GetGameMode(); }

unsigned int ZT_Zone_Neighbours::CreateContainer(unsigned int uContainerHash, Tolva_Vector_3 const& rxAt)
{
    // The container starts with its inputs off; a later SetContainerInputs call with the returned
    // guid gives it its first visible state. A failed creation is turned into 999, the zones'
    // "none" value, so callers need no pointer.
    Tolva_ServerEntity_Container* const pxContainer =
        Tolva_ServerEntity_Container::Create(uContainerHash, Tolva_Container_InputState::s_xOffState, rxAt, Tolva_Quat());
    return pxContainer ? pxContainer->GetGuid() : ZT_Zone::kuNone;
}

bool ZT_Zone_Neighbours::SetContainerInputs(unsigned int uGuid, unsigned int const (&auInputs)[kuInputs], bool bActivate)
{
    ZT_ServerEntity_Container* const pxContainer = ZT_ServerEntity_Container::Find(uGuid);
    if (!pxContainer)
        return false;
    // Works on a copy of the shared off state, so the static itself is not altered. All four
    // inputs are replaced on each call; a caller that wants to change one input must pass the
    // other three again.
    Tolva_Container_InputState xState = Tolva_Container_InputState::s_xOffState;
    xState.SetCount(kuInputs);
    for (unsigned int u = 0; u < kuInputs; ++u)
        xState.SetHash(u, auInputs[u]);
    pxContainer->ChangeState(xState, false);
    // bActivate can only switch the container on. False leaves its active state as it was and does
    // not deactivate it.
    if (bActivate)
        pxContainer->SetEntityActive(true);
    return true;
}

void ZT_Zone_Neighbours::SendKillZoneMessage(unsigned int uKind, float fTime, unsigned int uPlayerGuid)
{
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(ZT_Message_KillZone_GeneralMessage::kusMsgID,
                                                                  sizeof(ZT_Message_KillZone_GeneralMessage), 0, nullptr);
    if (!pxMessage || !pxMessage->pData)
    {
        // Without a buffer to fill, the message is handed back and the notice is dropped; there is
        // no retry and the caller is not told.
        Tolva_Network::DestroyMessage(pxMessage);
        return;
    }
    // Filled as a struct and copied as raw bytes, so the layout is the wire format: kind at offset
    // 0, time at 4, guid at 8. ZT_Zone::RegisterGeneralMessage describes the same three offsets,
    // and the two must change together.
    ZT_Message_KillZone_GeneralMessage xPayload;
    xPayload.uKind = uKind;
    xPayload.fTime = fTime;
    xPayload.uPlayerGuid = uPlayerGuid;
    std::memcpy(pxMessage->pData, &xPayload, sizeof xPayload);
    // The payload has to be complete before Send, since the message is not touched here
    // afterwards.
    pxMessage->uTargetGuid = TOLVA_MSGTARGET_ALL_CLIENTS;
    pxMessage->uEntityGuid = 0;
    Tolva_Network::Send(pxMessage, true, true);
}

// ---------------------------------------------------------------------------
// The actors' and statistics' questions

void ZT_ClientActor_DamageNeighbours::CheckPlayerKilledInZone(unsigned int uPlayerActorGuid, ZT_ClientEntity_Actor&)
{
    // Only the guid matters to the kill-zone system; the client actor passed along is ignored.
    ZT_KillZone_System::CheckPlayerKilledInZone(uPlayerActorGuid);
}

bool ZT_StatTracker_Neighbours::IsInActiveKillZone(unsigned int uPlayerInfo) const
{
    // The caller knows the player by its info guid, but the kill-zone system is asked by actor
    // guid, so the puppet is resolved first. An unknown info, or one without a server actor,
    // counts as not in a zone.
    ZT_ServerEntity_PlayerInfo const* const pxInfo = ZT_ServerEntity_PlayerInfo::Find(uPlayerInfo);
    ZT_ServerEntity_Actor const* const pxActor = pxInfo ? ZT_Zone_Neighbours_Local::ServerActorOf(*pxInfo) : nullptr;
    return pxActor && ZT_KillZone_System::IsPlayerInActiveZone(pxActor->GetGuid());
}

unsigned int ZT_GameMode_Neighbours::GetFlagBaseForTeam(unsigned int uZoneGuid, unsigned int uTeam) const
{
    // A guid that names no controlled zone gives 999, the same "none" value the zones use for
    // guids.
    ZT_ServerEntity_ControlledZone const* const pxZone = ZT_ServerEntity_ControlledZone::Find(uZoneGuid);
    return pxZone ? pxZone->GetFlagBaseForTeam(uTeam) : ZT_Zone::kuNone;
}

void ZT_Zone_Neighbours::ShowKillZoneNotice(unsigned int uKind, float fTime, unsigned int uPlayerGuid)
{
    ZT_Actor_HUDEventDisplays::KillZonePayload xPayload;
    // The display takes a signed kind; the two kinds in use, 0 and 1, convert unchanged.
    xPayload.iKind = static_cast<int>(uKind);
    xPayload.fSeconds = fTime;
    xPayload.uPlayerGuid = uPlayerGuid;
    ZT_Actor_HUDEventDisplays::HandleKillZone(xPayload);
}
