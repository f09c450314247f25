// The damage intake's view of an actor (ZT_EntityDamage_IntakeNeighbours):
// what the game physical object's damage rules read of the actor pair of a
// guid, and the three changes they make to it; and the area damage's view of
// the server actors (ZT_EntityDamage_AreaNeighbours).
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_IntakeNeighbours.h"

#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_AreaNeighbours.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Vehicle.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

namespace ZT_Actor_DamageIntake_Local
{
namespace
{
using Actor = ZT_EntityDamage_IntakeActor;

// What the client half's rules read (ComputeDamage). The explosive divisor,
// the incapacitation allowance and the exclusion flags keep their neutral
// values: no actor record holds them.
void FillFromClient(ZT_ClientEntity_Actor const& rxClient, bool bForced, Actor& rxOut)
{
    // FindActor runs this after the server fill, so when both halves exist the client's answer
    // replaces the server's in bPlayer.
    rxOut.bPlayer = rxClient.IsPlayer();
    rxOut.bIncapacitated = rxClient.IsIncapacitated();
    rxOut.bDowned = rxClient.IsDowned();
    // The caller's bForced reaches this one answer only; the other fields come out the same for
    // forced and unforced damage.
    rxOut.bImmuneToRegularDamage = rxClient.IsImmuneToRegularDamage(bForced);
    rxOut.bInTraversal = rxClient.IsInTraversal();
    rxOut.fExplosiveResistanceModifier = rxClient.GetDamageResistanceModifierExplosive(ZT_ClientEntity_Actor::kuNoStanceRequest);
    // The room to go prone is read only where a player's fatal hit may
    // incapacitate instead (an allowance above 0): it is a box test.
    if (rxOut.bPlayer && rxOut.fIncapacitationAllowance > 0.0f)
        rxOut.bCanGoProneWhereItStands = ZT_Actor_MoveTestsHandler::CanDoProneToCrouchOrStandStatic(
            false, true, rxClient.GetCurrentOrientation().GetColumn(2), rxClient.GetCurrentPosition(), 
            Tolva_Physics_Object::GetInstanceHandleOf(rxClient.GetPhysicsObjectHandle()));
}

// What the server half's rules read (TakeDamageExtended).
void FillFromServer(ZT_ServerEntity_Actor const& rxServer, Actor& rxOut)
{
    // These three are read before the equipment test, so an actor carrying no equipment still
    // reports its stance, vehicle and player info.
    rxOut.iStance = rxServer.GetCurrentStance();
    rxOut.uPassengerGuid = rxServer.GetVehicleGuid();
    rxOut.uPlayerInfoGuid = rxServer.GetPlayerInfoGuid();
    // Index 0 below exists only when the count is above zero. Returning here leaves the aiming
    // state and the on-hand slot at the values that Actor{} gave them.
    if (!rxServer.GetEquipmentCount())
        return;
    ZT_Equipment_Interface const& rxEquipment = rxServer.GetEquipment(0);
    rxOut.iAimingState = static_cast<int>(rxEquipment.CurrentAimingState());
    unsigned int const uSlot = rxEquipment.OnHandInventorySlot();
    // The unsigned "no slot" marker becomes -1, so a reader of the signed field can test for a
    // negative value; slot 2 stays 2.
    rxOut.iOnHandInventorySlot = uSlot == ZT_Equipment_Interface::kuNoSlot ? -1 : static_cast<int>(uSlot);
}
} // namespace
} // namespace ZT_Actor_DamageIntake_Local

// Either half is enough for a true result. With neither, the function returns false before it
// writes, so rxOut still holds whatever the caller had in it and must not be read as facts about
// this guid.
bool ZT_EntityDamage_IntakeNeighbours::FindActor(unsigned int uGuid, bool bForced, ZT_EntityDamage_IntakeActor& rxOut) const
{
    using namespace ZT_Actor_DamageIntake_Local;
    ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(uGuid);
    ZT_ServerEntity_Actor const* const pxServer = ZT_ServerEntity_Actor::FindActor(uGuid);
    if (!pxClient && !pxServer)
        return false;
    // A record reused from an earlier call would otherwise carry old values into the fields that a
    // missing half, or missing equipment, leaves unset.
    rxOut = Actor{};
    if (pxServer)
    {
        // FillFromServer does not set bPlayer, so it is set here; this value lasts only when there
        // is no client half to overwrite it.
        rxOut.bPlayer = pxServer->IsPlayer();
        FillFromServer(*pxServer, rxOut);
    }
    // The client fill must stay last. Swapping the two would make the server's bPlayer win and
    // would change which actors reach the go-prone test, since that test reads bPlayer.
    if (pxClient)
        FillFromClient(*pxClient, bForced, rxOut);
    return true;
}

// A guid without a server half is ignored silently, even if FindActor reported the actor from its
// client half alone.
void ZT_EntityDamage_IntakeNeighbours::SetupPlayerIncapacitationState(unsigned int uGuid)
{
    if (ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(uGuid))
        pxActor->SetupPlayerIncapacitationState();
}

void ZT_EntityDamage_IntakeNeighbours::IncapacitateAIActor(unsigned int uGuid)
{
    ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(uGuid);
    if (!pxActor)
        return;
    // The stance changes first, then the time left is set to the actor's whole incapacitation
    // duration, so a second call starts the countdown from the full value again.
    pxActor->SetStance(ZT_ACTORSTANCE_INCAPACITATED, false, false);
    pxActor->SetIncapacitationTimeLeft(pxActor->GetIncapacitationDuration());
}

// The flag is OR-ed into the current flags, so the others survive and repeating the call changes
// nothing more.
void ZT_EntityDamage_IntakeNeighbours::SetActorDowned(unsigned int uGuid)
{
    if (ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(uGuid))
        pxActor->SetFlags(pxActor->GetFlags() | ZT_ServerEntity_Actor::kuFlagDowned);
}

// Copies facts of actors with a guid strictly above uAfterGuid, up to uCapacity, and returns how
// many were written. With capacity 2, uAfterGuid 10 and actors visited as 5, 10, 12, 20, 31, it
// writes 12 and 20 and returns 2. Entries follow the list's visiting order; nothing here sorts
// them.
unsigned int ZT_EntityDamage_AreaNeighbours::GetServerActors(ZT_EntityDamage_ActorFacts* pxOut, unsigned int uCapacity,
                                                              unsigned int uAfterGuid)
{
    unsigned int uCount = 0;
    ZT_ServerEntity_Actor::GetList().ForEach([&](ZT_ServerEntity_Actor* pxActor) {
        // The return leaves only the lambda, so a full buffer does not end the walk; later actors
        // are visited and passed over. Testing the capacity before the write keeps pxOut within
        // bounds, and a capacity of 0 writes nothing.
        if (uCount >= uCapacity || pxActor->GetGuid() <= uAfterGuid || Tolva_EntityHashTable<ZT_ServerEntity_Actor>::IsSkipped(pxActor))
            return;
        Kovo_Brain const* const pxBrain = pxActor->GetBrain();
        ZT_EntityDamage_ActorFacts& rxFacts = pxOut[uCount++];
        rxFacts.uGuid = pxActor->GetGuid();
        rxFacts.bActive = pxActor->IsEntityActive();
        rxFacts.bHasBrain = pxBrain != nullptr;
        // An actor without a brain reports false here, and the null test must come first to guard
        // the call.
        rxFacts.bReactsToEnvironmentCollisions = pxBrain && pxBrain->ShouldReactToEnvironmentCollisions();
        rxFacts.bRagdollOrDeadBody = pxActor->IsRagdoll() || pxActor->IsADeadBody();
    });
    return uCount;
}

// The actor lookup comes first and the vehicle lookup runs only when it fails. Only server halves
// count, so a guid known just to the client is not classed as a player or AI actor.
ZT_EntityDamage_TargetKind ZT_EntityDamage_AreaNeighbours::GetTargetKind(unsigned int uGuid)
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uGuid);
    if (!pxActor)
        return ZT_ServerEntity_Vehicle::Find(uGuid) ? ZT_DAMAGE_TARGET_VEHICLE : ZT_DAMAGE_TARGET_OTHER;
    return pxActor->IsPlayer() ? ZT_DAMAGE_TARGET_PLAYER : ZT_DAMAGE_TARGET_AI_ACTOR;
}

// On false rxOut is untouched, so the caller must check the result before using the position;
// GetActorEyePosition follows the same rule.
bool ZT_EntityDamage_AreaNeighbours::GetActorChestPosition(unsigned int uGuid, Tolva_Vector_3& rxOut)
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uGuid);
    if (pxActor)
        pxActor->GetChestPosition(rxOut);
    return pxActor != nullptr;
}

bool ZT_EntityDamage_AreaNeighbours::GetActorEyePosition(unsigned int uGuid, Tolva_Vector_3& rxOut)
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uGuid);
    if (pxActor)
        pxActor->GetEyesPosition(rxOut);
    return pxActor != nullptr;
}
