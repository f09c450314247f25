/*
 * Turns live server entities into plain snapshots and hands them to a visitor, so the damage
 * volume's rules can run without touching the entity classes. The tree queries and list walks fill
 * one ZT_MultiDamageVolume_Victim per entity, and the visitor answers by guid, which the later
 * calls look up again in the actor list. Callers reach all this through the object Get returns;
 * that pointer is shared by the whole program, so what Install sets is seen from the next Get on.
 * The other methods forward to the clock, settings, statistics and messages.
 */
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_MultiDamageVolume_Neighbours.h"

#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_ScoreNode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Pickup/ZT_ServerEntity_Pickup.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Vehicle.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_MessageBuffer.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Core/Maths/Tolva_DynamicBVH.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"

namespace ZT_MultiDamageVolume_Neighbours_Local
{
namespace
{
ZT_MultiDamageVolume_Neighbours s_xDamageVolumeDefault;
// Starts at the default's address, and Install replaces null with that same default, so Get can
// dereference it without a test.
ZT_MultiDamageVolume_Neighbours* s_pxDamageVolumeCurrent = &s_xDamageVolumeDefault;

// A physical object as the volume sees it; its box is its world box.
template <class T>
void FillObject(T const& rxObject, ZT_MultiDamageVolume_Victim& rxOut)
{
    // Fields not set here keep the struct's defaults: damage enabled, no box, not a player, pickup
    // kind 0. The callers overwrite those their kind of entity can answer.
    rxOut.uGuid = rxObject.GetGuid();
    rxOut.bActive = rxObject.IsEntityActive();
    rxOut.bDestroyed = rxObject.IsDestroyed();
    rxOut.fHealth = rxObject.GetHealth();
    rxOut.xPosition = rxObject.GetPosition();
    rxOut.uSurfaceTypeHash = rxObject.GetSurfaceTypeHash();
}

ZT_MultiDamageVolume_Victim ActorVictim(ZT_ServerEntity_Actor const& rxActor)
{
    ZT_MultiDamageVolume_Victim xVictim;
    FillObject(rxActor, xVictim);
    xVictim.bPlayer = rxActor.IsPlayer();
    xVictim.bDamageEnabled = !rxActor.IsInvulnerable();
    Tolva_Bounding_Box xBox;
    // Without a box bHasBox stays false, and the volume's ContainsEntity then tests the position
    // alone.
    if (rxActor.GetAABB(xBox))
    {
        xVictim.bHasBox = true;
        // The volume group is tested against oriented boxes, so the world box is converted here
        // once.
        xVictim.xBox = Tolva_OBB::FromBoundingBox(xBox);
    }
    return xVictim;
}

// A vehicle takes damage while its physical object's damageable bit is set;
// a wrecked vehicle counts as destroyed.
ZT_MultiDamageVolume_Victim VehicleVictim(ZT_ServerEntity_Vehicle const& rxVehicle)
{
    ZT_MultiDamageVolume_Victim xVictim;
    FillObject(rxVehicle, xVictim);
    // Either sign of destruction is enough; ContainsEntity then refuses the vehicle unless it is
    // forced.
    xVictim.bDestroyed = xVictim.bDestroyed || rxVehicle.IsDestroyedVehicle();
    // Only the lowest bit counts: flags 5 (binary 101) give true, flags 4 (binary 100) give false.
    xVictim.bDamageEnabled = (rxVehicle.GetPhysicalObjectFlags() & 1u) != 0;
    Tolva_Bounding_Box xBox;
    if (rxVehicle.GetAABB(xBox))
    {
        xVictim.bHasBox = true;
        xVictim.xBox = Tolva_OBB::FromBoundingBox(xBox);
    }
    return xVictim;
}

// Null when the list has no such actor. A guid can outlive its actor between two calls, so each
// caller tests the result.
ZT_ServerEntity_Actor* FindActor(unsigned int uGuid) { return ZT_ServerEntity_Actor::GetList().FindEntity(uGuid, true); }
} // namespace
} // namespace ZT_MultiDamageVolume_Neighbours_Local

// The object is borrowed, not owned: it must stay alive until another Install call replaces it.
void ZT_MultiDamageVolume_Neighbours::Install(ZT_MultiDamageVolume_Neighbours* pxNeighbours)
{
    using namespace ZT_MultiDamageVolume_Neighbours_Local;
    s_pxDamageVolumeCurrent = pxNeighbours ? pxNeighbours : &s_xDamageVolumeDefault;
}

ZT_MultiDamageVolume_Neighbours& ZT_MultiDamageVolume_Neighbours::Get() { return *ZT_MultiDamageVolume_Neighbours_Local::s_pxDamageVolumeCurrent; }

// Both conditions are needed: a time scale of 0 stops the volume's damage even when the game is
// not paused.
bool ZT_MultiDamageVolume_Neighbours::IsGameRunning() const { return !ZT_Game_Core::IsPaused() && Tolva_Timers::GetGameTimeScale() > 0.0f; }

float ZT_MultiDamageVolume_Neighbours::GetGameTimeStep() const { return Tolva_Timers::GetGameTime(); }

bool ZT_MultiDamageVolume_Neighbours::IsDestroyingAllEntities() const { return Tolva_Entity_System::IsCurrentlyDestroyingAllEntities(); }

// The snapshot is a temporary that lives only for the Visit call, so a visitor must copy what it
// wants to keep. The tree compares boxes only; the exact test against the volume's shapes is left
// to the visitor.
void ZT_MultiDamageVolume_Neighbours::QueryActors(Tolva_Bounding_Box const& xBox, ZT_MultiDamageVolume_Visitor& rxVisitor) const
{
    ZT_ServerEntity_Actor::GetBVH().QueryBox(
        xBox, [&rxVisitor](ZT_ServerEntity_Actor& rxActor) { rxVisitor.Visit(ZT_MultiDamageVolume_Neighbours_Local::ActorVictim(rxActor)); });
}

void ZT_MultiDamageVolume_Neighbours::QueryVehicles(Tolva_Bounding_Box const& xBox, ZT_MultiDamageVolume_Visitor& rxVisitor) const
{
    ZT_ServerEntity_Vehicle::GetBVH().QueryBox(
        xBox, [&rxVisitor](ZT_ServerEntity_Vehicle& rxVehicle) { rxVisitor.Visit(ZT_MultiDamageVolume_Neighbours_Local::VehicleVictim(rxVehicle)); });
}

void ZT_MultiDamageVolume_Neighbours::ForEachActor(ZT_MultiDamageVolume_Visitor& rxVisitor) const
{
    ZT_ServerEntity_Actor::GetList().ForEach(
        [&rxVisitor](ZT_ServerEntity_Actor* pxActor) { rxVisitor.Visit(ZT_MultiDamageVolume_Neighbours_Local::ActorVictim(*pxActor)); });
}

void ZT_MultiDamageVolume_Neighbours::ForEachPlayerActor(ZT_MultiDamageVolume_Visitor& rxVisitor) const
{
    ZT_ServerEntity_PlayerInfo::s_xList.ForEach([&rxVisitor](ZT_ServerEntity_PlayerInfo* pxInfo) {
        // A player info whose puppet guid finds no actor is skipped, so visitors see existing
        // actors only.
        if (ZT_ServerEntity_Actor const* const pxActor = ZT_MultiDamageVolume_Neighbours_Local::FindActor(pxInfo->GetPuppetGuid()))
            rxVisitor.Visit(ZT_MultiDamageVolume_Neighbours_Local::ActorVictim(*pxActor));
    });
}

bool ZT_MultiDamageVolume_Neighbours::IsFlagMode() const { return ZT_GameMode::IsFlagBased(ZT_Settings::GetGameMode()); }

void ZT_MultiDamageVolume_Neighbours::ForEachFlagPickup(ZT_MultiDamageVolume_Visitor& rxVisitor) const
{
    ZT_ServerEntity_Pickup::GetFlagList().ForEach([&rxVisitor](ZT_ServerEntity_Pickup* pxPickup) {
        ZT_MultiDamageVolume_Victim xVictim;
        // No box is filled in for a pickup, so the volume tests its position, and damage stays
        // enabled by default.
        ZT_MultiDamageVolume_Neighbours_Local::FillObject(*pxPickup, xVictim);
        // Needed by ApplyDamageToPickup, which drops a pickup whose kind is not the flag kind.
        xVictim.uPickupKind = pxPickup->GetKind();
        rxVisitor.Visit(xVictim);
    });
}

float ZT_MultiDamageVolume_Neighbours::GetDamageResistance(unsigned int uGuid, unsigned int uDamageTypeHash) const
{
    return ZT_EntityDamage_RequestVictim::GetDamageResistanceForEntity(uGuid, uDamageTypeHash, -1);
}

unsigned int ZT_MultiDamageVolume_Neighbours::TakeShotTicket() { return ZT_MessageBuffer::TakeShotTicket(false); }

// The victim guid is also passed as an argument of its own, taken from the request, so
// m_uVictimGuid must be filled in before this call.
void ZT_MultiDamageVolume_Neighbours::SendVictim(ZT_EntityDamage_RequestVictim const& rxRequest, unsigned int uSourceGuid)
{
    ZT_Message_EntityDamage_RequestVictim::Send(rxRequest, uSourceGuid, rxRequest.m_uVictimGuid, 0.0f, true, 0, false);
}

// A guid without an actor gives the same answer as an actor that recorded nobody, so
// FindKillCredit goes on to its next choice in both cases.
unsigned int ZT_MultiDamageVolume_Neighbours::GetRecordedAttacker(unsigned int uActorGuid) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_MultiDamageVolume_Neighbours_Local::FindActor(uActorGuid);
    return pxActor ? pxActor->GetInstigator() : ZT_EntityDamage::kuNoGuid;
}

// Vehicles and pickups also reach this through the volume's damage path; a guid that finds no
// actor gives false, so no kill credit is recorded for it.
bool ZT_MultiDamageVolume_Neighbours::IsAIActor(unsigned int uGuid) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_MultiDamageVolume_Neighbours_Local::FindActor(uGuid);
    return pxActor && !pxActor->IsPlayer();
}

bool ZT_MultiDamageVolume_Neighbours::IsSinglePlayer() const { return ZT_Settings::s_bIsSinglePlayer; }

// Without a local player the result is kuNoGuid, which FindKillCredit passes on as it is.
unsigned int ZT_MultiDamageVolume_Neighbours::GetLocalPlayerActor() const
{
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    return pxPlayer ? pxPlayer->GetActorGuid() : ZT_EntityDamage::kuNoGuid;
}

// The ticket must be the one stored as the request's attack ID, since that number is what the
// record and the damage request have in common.
void ZT_MultiDamageVolume_Neighbours::RecordAttack(unsigned int uTicket, unsigned int uAttackerGuid, unsigned char ucAttackKind)
{
    ZT_StatTracker::AttackRecord xAttack;
    xAttack.m_uShot = uTicket;
    xAttack.m_uAttackerGuid = uAttackerGuid;
    xAttack.m_ucAttackType = ucAttackKind;
    ZT_StatTracker::RecordAttack(xAttack);
}

unsigned int ZT_MultiDamageVolume_Neighbours::GetCurrentDamageVolume(unsigned int uActorGuid) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_MultiDamageVolume_Neighbours_Local::FindActor(uActorGuid);
    return pxActor ? pxActor->GetCurrentVolumeGuid() : ZT_EntityDamage::kuNoGuid;
}

// Does nothing when the actor no longer exists, so tracking needs no check of its own first.
void ZT_MultiDamageVolume_Neighbours::SetCurrentDamageVolume(unsigned int uActorGuid, unsigned int uVolumeGuid)
{
    if (ZT_ServerEntity_Actor* const pxActor = ZT_MultiDamageVolume_Neighbours_Local::FindActor(uActorGuid))
        pxActor->SetCurrentVolumeGuid(uVolumeGuid);
}
