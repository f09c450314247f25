/*
 * Forwards the player infos' questions and orders to the camera handler, the server and client
 * actors and the server traps. Callers go through Get, which returns the installed object or the
 * default one, and the virtual methods here are the default's answers. The actor calls look their
 * actor up by guid each time and keep no pointer, so a guid whose actor is gone yields 0 or false,
 * or does nothing.
 */
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_PlayerInfo_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Handler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_ServerEntity_Trap.h"

namespace ZT_PlayerInfo_Neighbours_Local
{
namespace
{
ZT_PlayerInfo_Neighbours g_xDefaultNeighbours;
// Starts at the default object and is never set to null by Install, so Get can dereference it
// without a test.
ZT_PlayerInfo_Neighbours* g_pxNeighbours = &g_xDefaultNeighbours;
} // namespace
} // namespace ZT_PlayerInfo_Neighbours_Local

// The target list is reached through static calls, so adding and removing need no local player,
// unlike the two camera methods that follow.
void ZT_PlayerInfo_Neighbours::AddToCameraTargetList(unsigned int uGuid) { ZT_Camera_Handler::AddToTargetList(uGuid); }

void ZT_PlayerInfo_Neighbours::RemoveFromCameraTargetList(unsigned int uGuid)
{
    ZT_Camera_Handler::RemoveFromTargetList(uGuid);
}

unsigned int ZT_PlayerInfo_Neighbours::GetLocalCameraTarget() const
{
    // Two steps can come up empty, the player and then its camera handler. Either one leads to
    // kuNoGuid, so a caller cannot tell a missing handler from one that follows nothing.
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    ZT_Camera_Handler const* const pxHandler = pxPlayer ? pxPlayer->GetCameraHandler() : nullptr;
    return pxHandler ? pxHandler->GetFocusedGuid() : ZT_Camera_Handler::kuNoGuid;
}

void ZT_PlayerInfo_Neighbours::AttachLocalCameraTo(unsigned int uGuid)
{
    ZT_Player* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    // Without a local player or a handler the request is dropped; it is not kept for a handler
    // that appears later.
    if (ZT_Camera_Handler* const pxHandler = pxPlayer ? pxPlayer->GetCameraHandler() : nullptr)
        pxHandler->AttachToEntity(uGuid);
}

// The object is borrowed: it is neither copied nor deleted here. It has to outlive its
// installation, and its owner installs null or another object before destroying it.
void ZT_PlayerInfo_Neighbours::Install(ZT_PlayerInfo_Neighbours* pxNeighbours)
{
    using namespace ZT_PlayerInfo_Neighbours_Local;
    g_pxNeighbours = pxNeighbours ? pxNeighbours : &g_xDefaultNeighbours;
}

ZT_PlayerInfo_Neighbours& ZT_PlayerInfo_Neighbours::Get() { return *ZT_PlayerInfo_Neighbours_Local::g_pxNeighbours; }

// -------------------------------------------------------------------------
// The server puppet actor.

unsigned int ZT_PlayerInfo_Neighbours::GetAimingState(unsigned int uActorGuid) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uActorGuid);
    // The equipment count is tested before slot 0 is read, so an actor carrying nothing answers 0,
    // as a missing actor does.
    return pxActor && pxActor->GetEquipmentCount() ? pxActor->GetEquipment(0).CurrentAimingState() : 0u;
}

bool ZT_PlayerInfo_Neighbours::IsFlagCarrier(unsigned int uActorGuid) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uActorGuid);
    // Only the one bit of the second flag word is tested; comparing with zero turns the mask into
    // a plain bool.
    return pxActor && (pxActor->GetFlags2() & ZT_ServerEntity_Actor::kuFlag2CarriesFlag) != 0;
}

void ZT_PlayerInfo_Neighbours::DropFlag(unsigned int uActorGuid, bool bOwnTeamFlag, bool bReturnToBase)
{
    // Whether the actor carries a flag is not checked here; IsFlagCarrier answers that separately.
    if (ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(uActorGuid))
        pxActor->DropFlag(bOwnTeamFlag, bReturnToBase);
}

void ZT_PlayerInfo_Neighbours::DisconnectPlayer(unsigned int uActorGuid)
{
    if (ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(uActorGuid))
        pxActor->DisconnectPlayer();
}

void ZT_PlayerInfo_Neighbours::MakePlayer(unsigned int uActorGuid, unsigned int uPlayerInfoGuid)
{
    // The first guid picks the actor and the second is handed to it as its player info. Both are
    // plain unsigned integers, so swapped arguments would still compile.
    if (ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(uActorGuid))
        pxActor->MakePlayer(uPlayerInfoGuid);
}

void ZT_PlayerInfo_Neighbours::MakeDead(unsigned int uActorGuid)
{
    if (ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(uActorGuid))
        pxActor->MakeDead();
}

// -------------------------------------------------------------------------
// The puppet's client actor.

bool ZT_PlayerInfo_Neighbours::ClientActorExists(unsigned int uActorGuid) const { return ZT_ClientEntity_Actor::FindActor(uActorGuid) != nullptr; }

bool ZT_PlayerInfo_Neighbours::IsClientActorRagdoll(unsigned int uActorGuid) const
{
    // A missing actor reads as not being a ragdoll; ClientActorExists tells the two cases apart.
    ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(uActorGuid);
    return pxActor && pxActor->IsRagdoll();
}

void ZT_PlayerInfo_Neighbours::ClientDisconnectPlayer(unsigned int uActorGuid)
{
    // This searches the client actors, while DisconnectPlayer searches the server ones. The same
    // guid can therefore be found by one and not by the other, and each half has to be told on its
    // own.
    if (ZT_ClientEntity_Actor* const pxActor = ZT_ClientEntity_Actor::FindActor(uActorGuid))
        pxActor->DisconnectPlayer();
}

void ZT_PlayerInfo_Neighbours::ClientMakePlayer(unsigned int uActorGuid, unsigned int uPlayerInfoGuid)
{
    if (ZT_ClientEntity_Actor* const pxActor = ZT_ClientEntity_Actor::FindActor(uActorGuid))
        pxActor->MakePlayer(uPlayerInfoGuid);
}

void ZT_PlayerInfo_Neighbours::SetClientActorPlayerHasSpawned(unsigned int uActorGuid, bool bSpawned)
{
    // The value goes only to an actor that exists at this moment. Nothing is remembered for one
    // created later, so it would have to be told again.
    if (ZT_ClientEntity_Actor* const pxActor = ZT_ClientEntity_Actor::FindActor(uActorGuid))
        pxActor->SetPlayerHasSpawned(bSpawned);
}

void ZT_PlayerInfo_Neighbours::InitialiseCharacterSkillTreePerks(unsigned int uActorGuid)
{
    if (ZT_ClientEntity_Actor* const pxActor = ZT_ClientEntity_Actor::FindActor(uActorGuid))
        pxActor->InitialiseCharacterSkillTreePerks();
}

void ZT_PlayerInfo_Neighbours::ProcessRelocationRequiredMessage(unsigned int uActorGuid, bool bRequired)
{
    if (ZT_ClientEntity_Actor* const pxActor = ZT_ClientEntity_Actor::FindActor(uActorGuid))
        pxActor->ProcessRelocationRequiredMessage(bRequired);
}

bool ZT_PlayerInfo_Neighbours::OfferMessageToClientActor(unsigned int uActorGuid, Tolva_Message const* pxMessage)
{
    ZT_ClientEntity_Actor* const pxActor = ZT_ClientEntity_Actor::FindActor(uActorGuid);
    // False means either that there is no actor or that the actor did not take the message. The
    // null test comes first, so HandleMessage runs only on a found actor.
    return pxActor && pxActor->HandleMessage(pxMessage);
}

// The guid here is the player info's, not the puppet's as in the actor calls above, so the traps
// are found without a puppet.
void ZT_PlayerInfo_Neighbours::DestroyOwnedTraps(unsigned int uPlayerGuid) { ZT_ServerEntity_Trap::CleanupTrapsOwnedBy(uPlayerGuid); }
