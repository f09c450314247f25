// The actor, AI and camera neighbours' default answers about turrets, from
// the built turret entities.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_DamageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_MessageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Turret/ZT_ClientEntity_Turret.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Turret/ZT_ServerEntity_Turret.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_Neighbours.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

bool ZT_Actor_Neighbours::TurretIsActive(unsigned int uTurretGuid) const
{
    ZT_ServerEntity_Turret const* const pxTurret = ZT_ServerEntity_Turret::Find(uTurretGuid);
    // Find already returns null for 999, an unknown guid or a destroyed turret, so each of these
    // counts as not active.
    return pxTurret && pxTurret->IsEntityActive();
}

void ZT_Actor_Neighbours::SetTurretToMount(ZT_ServerEntity_Actor& rxActor, unsigned int uTurretGuid)
{
    // An actor without a project brain is passed over silently; the turret itself is not touched.
    if (Kovo_Project_Brain* const pxBrain = rxActor.GetProjectBrain())
        pxBrain->SetTurretToMountGuid(uTurretGuid, true);
}

void ZT_Actor_Neighbours::RequestTurretDismount(ZT_ServerEntity_Actor& rxActor)
{
    // Only the brain is told. The turret's occupier is not cleared here.
    if (Kovo_Project_Brain* const pxBrain = rxActor.GetProjectBrain())
        pxBrain->RequestDismountTurret();
}

bool ZT_ClientActor_DamageNeighbours::GetTurretUser(unsigned int uTurretGuid, unsigned int& ruUserGuid)
{
    ZT_ClientEntity_Turret const* const pxTurret = ZT_ClientEntity_Turret::Find(uTurretGuid);
    if (!pxTurret)
        return false;
    // An unoccupied turret still answers true, with the no-occupier guid as its user; false means
    // only that no turret was found, and then the output is left alone.
    ruUserGuid = pxTurret->GetOccupierGuid();
    return true;
}

// The client turret lets the actor go (unless another actor occupies it).
void ZT_ClientActor_MessageNeighbours::DismountTurret(ZT_ClientEntity_Actor& rxActor, unsigned int uTurretGuid)
{
    if (ZT_ClientEntity_Turret* const pxTurret = ZT_ClientEntity_Turret::Find(uTurretGuid))
        pxTurret->RequestDismountGuid(rxActor.GetGuid());
}

bool ZT_ClientActor_Neighbours::CanMountTurret(ZT_ClientEntity_Actor const& rxActor, unsigned int uTurretGuid)
{
    ZT_ClientEntity_Turret const* const pxTurret = ZT_ClientEntity_Turret::Find(uTurretGuid);
    unsigned int uMove = 0;
    // The client turret must already name this actor as its occupier, and he must have no current
    // move. The move id is fetched only because the call needs somewhere to put it.
    return pxTurret && pxTurret->GetOccupierGuid() == rxActor.GetGuid() && !rxActor.GetCurrentMoveID(uMove);
}

bool Kovo_Project_Neighbours::GetTurretUser(unsigned int uTurretGuid, unsigned int& ruUserGuid, unsigned short& rusUserClassID)
{
    ZT_ServerEntity_Turret const* const pxTurret = ZT_ServerEntity_Turret::Find(uTurretGuid);
    // Stricter than the client answer above: an occupier guid with no matching server actor gives
    // false, and both outputs keep their old values.
    ZT_ServerEntity_Actor const* const pxUser = pxTurret ? ZT_ServerEntity_Actor::FindActor(pxTurret->GetOccupierGuid()) : nullptr;
    if (!pxUser)
        return false;
    ruUserGuid = pxUser->GetGuid();
    rusUserClassID = pxUser->GetClassID();
    return true;
}

unsigned int Kovo_Project_BrainNeighbours::GetTurretUser(unsigned int uGuid) const
{
    ZT_ServerEntity_Turret const* const pxTurret = ZT_ServerEntity_Turret::Find(uGuid);
    // Falls back to the guid it was given, so callers can pass any entity. If turret 50 is held by
    // actor 7 the result is 7; an empty turret 50 gives 50, and a guid that is no turret comes
    // back unchanged.
    return pxTurret && pxTurret->GetOccupierGuid() != ZT_ServerEntity_Turret::kuNoGuid ? pxTurret->GetOccupierGuid() : uGuid;
}

bool Kovo_Project_BrainNeighbours::GetTurret(unsigned int uGuid, TurretFacts& rxFacts) const
{
    ZT_ServerEntity_Turret const* const pxTurret = ZT_ServerEntity_Turret::Find(uGuid);
    if (!pxTurret)
        return false;
    // Reset first so nothing from an earlier query survives in fields not set below.
    rxFacts = TurretFacts();
    // May be 999 for an empty turret, which still counts as found.
    rxFacts.uUser = pxTurret->GetOccupierGuid();
    rxFacts.xPosition = pxTurret->GetPosition();
    // Column 2 is the forward axis, the same one IsPositionInFieldOfFire measures against.
    rxFacts.xForward = pxTurret->GetOrientation().GetColumn(2);
    // The whole horizontal arc in radians, not the half angle to either side.
    rxFacts.fTraverse = pxTurret->GetHorizontalFieldOfFire();
    return true;
}

bool ZT_Camera_Neighbours::FindTurret(unsigned int uGuid, Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation)
{
    ZT_ClientEntity_Turret const* const pxTurret = ZT_ClientEntity_Turret::Find(uGuid);
    if (!pxTurret)
        return false;
    // The camera gets the client half's current placement. If no turret is found, both outputs
    // keep what the caller put in them.
    rxPosition = pxTurret->GetCurrentPosition();
    rxOrientation = pxTurret->GetCurrentOrientation();
    return true;
}

// The mounting actor is put at the turret's own place, facing along the
// forward axis of its mount orientation.
bool ZT_Actor_MoveTestsHandler_Neighbours::GetTurretMount(unsigned int uTurretGuid, TurretMount& rxMount)
{
    ZT_ClientEntity_Turret const* const pxTurret = ZT_ClientEntity_Turret::Find(uTurretGuid);
    if (!pxTurret)
        return false;
    Tolva_Matrix_3x3 xOrientation;
    pxTurret->GetMountOrientation(xOrientation);
    Tolva_Vector_3 xFacing = xOrientation.GetColumn(2);
    float const fLength = xFacing.Magnitude();
    rxMount.xPosition = pxTurret->GetCurrentPosition();
    // The facing is scaled to unit length, so (0, 0, 2) becomes (0, 0, 1). A column too short to
    // divide by is replaced with the world's z axis.
    rxMount.xFacing = fLength > 1e-6f ? xFacing * (1.0f / fLength) : Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    return true;
}

// The actor is not read, so the list is not narrowed by his distance or by who holds a turret; the
// caller has to choose using the facts in each candidate.
void ZT_Actor_MoveTestsHandler_Neighbours::GetTurretCandidates(ZT_ClientEntity_Actor const&, std::vector<TurretCandidate>& raxOut)
{
    // Emptied first, so a reused vector holds no candidates from an earlier call.
    raxOut.clear();
    for (ZT_ClientEntity_Turret const* pxTurret : ZT_ClientEntity_Turret::GetList())
    {
        // Destroyed turrets are left out, but one with no health left is still listed, with
        // bHasHitPoints false.
        if (pxTurret->IsDestroyed())
            continue;
        TurretCandidate xCandidate;
        // The qualified name selects Tolva_Entity's own GetGuid and bypasses virtual dispatch.
        xCandidate.uGuid = pxTurret->Tolva_Entity::GetGuid();
        xCandidate.bHasHitPoints = pxTurret->GetHealth() > 0.0f;
        xCandidate.bHasUser = pxTurret->GetOccupierGuid() != ZT_ClientEntity_Turret::kuNoGuid;
        xCandidate.xPosition = pxTurret->GetCurrentPosition();
        xCandidate.xOrientation = pxTurret->GetCurrentOrientation();
        // Without an animation handler the deviation keeps the candidate's initial value.
        if (ZT_Turret_AnimationHandler const* const pxAnimation = pxTurret->GetTurretAnimationHandler())
            xCandidate.fDeviation = pxAnimation->GetRLEulerDeviation();
        xCandidate.iBodyHandle = Tolva_Physics_Object::GetInstanceHandleOf(pxTurret->GetPhysicsObjectHandle());
        raxOut.push_back(xCandidate);
    }
}
