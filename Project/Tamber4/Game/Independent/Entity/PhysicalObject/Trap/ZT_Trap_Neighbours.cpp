/*
 * Answers a server trap's questions about its surroundings from the entity box trees, the
 * line-of-sight tests, the difficulty settings and the bullet camera, and turns the results into
 * plain guids, flags and numbers. Callers go through Get, which returns one shared object that
 * Install can swap. The const methods look things up, while the non-const DeliverBlast and
 * CompleteExplosion pass a blast or a shot ticket on. Apart from the pointer to the installed
 * object, no state is kept between calls.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_Trap_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Ballistics/PathHandlers/ZT_Ballistics_PlayerBulletNodeHandler.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Section.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_LOS.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_AreaMessages.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_RequestRadial.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Animal/ZT_ServerEntity_Animal.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_ClientEntity_Trap.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_ServerEntity_Trap.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player_Manager.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Vehicle.h"
#include "Tolva/Independent/Core/Maths/Tolva_DynamicBVH.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"

namespace ZT_Trap_Neighbours_Local
{
namespace
{
ZT_Trap_Neighbours g_xDefaultTrapNeighbours;
// Never null: it starts at the default object and Install puts that back for a null argument, so
// Get dereferences it without a test.
ZT_Trap_Neighbours* g_pxTrapNeighbours = &g_xDefaultTrapNeighbours;
} // namespace
} // namespace ZT_Trap_Neighbours_Local

ZT_Trap_Neighbours& ZT_Trap_Neighbours::Get() { return *ZT_Trap_Neighbours_Local::g_pxTrapNeighbours; }

// Takes no ownership. An installed object has to stay alive until another Install call replaces
// it, or Get would return a dangling reference.
void ZT_Trap_Neighbours::Install(ZT_Trap_Neighbours* pxNeighbours)
{
    using namespace ZT_Trap_Neighbours_Local;
    g_pxTrapNeighbours = pxNeighbours ? pxNeighbours : &g_xDefaultTrapNeighbours;
}

// Each tree hands out its own entity type, so a lambda per kind passes the entity to the one
// shared callback. The lambdas return nothing, so choosing among several hits is left to the
// callback. A value outside the three kinds returns without calling it.
void ZT_Trap_Neighbours::Query(Kind eKind, Tolva_Bounding_Box const& rxBox, ZT_EntityBVH_TrapTest_Callback& rxCallback) const
{
    if (eKind == Kind::kAnimals)
    {
        ZT_ServerEntity_Animal::GetBVH().QueryBox(rxBox, [&](ZT_ServerEntity_Animal& rxAnimal) { rxCallback(rxAnimal); });
        return;
    }
    if (eKind == Kind::kVehicles)
    {
        ZT_ServerEntity_Vehicle::GetBVH().QueryBox(rxBox, [&](ZT_ServerEntity_Vehicle& rxVehicle) { rxCallback(rxVehicle); });
        return;
    }
    if (eKind != Kind::kActors)
        return;
    ZT_ServerEntity_Actor::GetBVH().QueryBox(rxBox, [&](ZT_ServerEntity_Actor& rxActor) { rxCallback(rxActor); });
}

// A guid that finds nothing is not live. An animal or vehicle that is found must also pass a state
// test, so a dead or destroyed one gives false; for actors the lookup alone decides.
bool ZT_Trap_Neighbours::IsLive(Kind eKind, unsigned int uGuid) const
{
    if (eKind == Kind::kAnimals)
    {
        ZT_ServerEntity_Animal const* const pxAnimal = ZT_ServerEntity_Animal::Find(uGuid);
        return pxAnimal && !pxAnimal->IsDead();
    }
    if (eKind == Kind::kVehicles)
    {
        ZT_ServerEntity_Vehicle const* const pxVehicle = ZT_ServerEntity_Vehicle::Find(uGuid);
        return pxVehicle && !pxVehicle->IsDestroyedVehicle();
    }
    return eKind == Kind::kActors && ZT_ServerEntity_Actor::FindActor(uGuid) != nullptr;
}

bool ZT_Trap_Neighbours::IsVehicle(ZT_ServerEntity_PhysicalObject const& rxEntity) const
{
    return dynamic_cast<ZT_ServerEntity_Vehicle const*>(&rxEntity) != nullptr;
}

unsigned int ZT_Trap_Neighbours::CastRay(Tolva_Vector_3 const& xStart, Tolva_Vector_3 const& xDirection, float fLength,
                                         unsigned int uIgnoreGuid, bool bBodyTrap) const
{
    Tolva_LOS_InputData xQuery;
    xQuery.Initialise(xStart, xDirection, uIgnoreGuid, fLength);
    Tolva_LOS_OutputData xHit;
    xHit.Reset(fLength);
    bool const bHit = bBodyTrap ? ZT_LOS::TestAgainstEverythingBarRagdolls(&xQuery, &xHit)
                                : ZT_LOS::TestAgainstAlmostEverything(&xQuery, &xHit, ZT_LOS_KIND_ALL, 1, &uIgnoreGuid);
    if (!bHit)
        return ZT_ServerEntity_Trap::kuNoGuid;
    // The environment flag is tested first, so uHitGuid counts only when the ray did not end on
    // the environment.
    return xHit.ucEnvironmentHit ? 0u : xHit.uHitGuid;
}

unsigned int ZT_Trap_Neighbours::GetDifficultyHash() const { return ZT_Settings::GetDifficulty().GetDifficultyHashID(); }
float ZT_Trap_Neighbours::GetPlayerTriggerRadiusScale() const { return ZT_Settings::GetDifficulty().GetPlayerTrapTriggerRadiusScale(); }
float ZT_Trap_Neighbours::GetPlayerDefuseScale() const { return ZT_Settings::GetDifficulty().GetPlayerDefuseReachScale(); }
bool ZT_Trap_Neighbours::IsBulletCamHolding() const { return ZT_Game_Core::IsBulletCamActive(); }

float ZT_Trap_Neighbours::GetBulletCamSectionDuration() const
{
    // A null carries through from step to step, so a missing player, camera or section ends in 0.
    ZT_Player const* const pxPlayer = ZT_Player_Manager::GetLocalPlayer();
    ZT_BulletCam2 const* const pxCamera = pxPlayer ? pxPlayer->GetBulletCam() : nullptr;
    ZT_BulletCam2_Guaranteed_Section const* const pxSection = pxCamera ? pxCamera->GetCurrentGuaranteedSection() : nullptr;
    return pxSection ? pxSection->GetDuration() : 0.0f;
}

bool ZT_Trap_Neighbours::FindGroundBelow(Tolva_Vector_3 const& xStart, float fLength, unsigned int uIgnoreGuid, float& rfDistance) const
{
    Tolva_LOS_InputData xQuery;
    // Down is +y in this world: from a start at y = 2 with fLength 3 the ray covers y = 2 to y =
    // 5.
    xQuery.Initialise(xStart, Tolva_Vector_3(0.0f, 1.0f, 0.0f), uIgnoreGuid, fLength);
    Tolva_LOS_OutputData xHit;
    xHit.Reset(fLength);
    if (!ZT_LOS::TestAgainstEnvPlusPhysicsAndLiftsObj(&xQuery, &xHit, 1, &uIgnoreGuid))
        return false;
    // Written only on a hit; after false the caller's variable still holds its old value.
    rfDistance = xHit.fHitDistance;
    return true;
}

void ZT_Trap_Neighbours::DeliverBlast(ZT_ServerEntity_Trap const& rxTrap, ZT_EntityDamage_RequestRadial const& rxBlast, bool bBuffered)
{
    if (bBuffered)
        ZT_Message_EntityDamage_RequestRadial::Send(rxBlast, rxTrap.GetGuid(), 0.0f, 0);
    else
    {
        // The immediate path applies a local copy, as the caller's request arrives as a const
        // reference.
        ZT_EntityDamage_RequestRadial xBlast(rxBlast);
        xBlast.Apply();
    }
}

void ZT_Trap_Neighbours::DeliverBlast(ZT_ServerEntity_Trap const& rxTrap, ZT_EntityDamage_RequestCylindrical const& rxBlast, bool bBuffered)
{
    if (bBuffered)
        ZT_Message_EntityDamage_RequestCylindrical::Send(rxBlast, rxTrap.GetGuid(), 0.0f, 0);
    else
    {
        ZT_EntityDamage_RequestCylindrical xBlast(rxBlast);
        xBlast.Apply();
    }
}

void ZT_Trap_Neighbours::CompleteExplosion(ZT_ServerEntity_Trap const& rxTrap, unsigned int uAttackerGuid, unsigned int uTicket)
{
    // Without a handler for the attacker the ticket goes no further. The server trap's guid also
    // serves to look up its client half.
    if (ZT_Ballistics_PlayerBulletNodeHandler* const pxHandler = ZT_Ballistics_PlayerBulletNodeHandler::FindOfActor(uAttackerGuid))
        pxHandler->CompleteExplosion(uTicket, ZT_ClientEntity_Trap::Find(rxTrap.GetGuid()), nullptr, nullptr);
}
