/*
 * Connects client traps to the actors, game rules, physics, effects and reports they depend on.
 * Callers go through Get, which picks the installed object or the built-in one, and then call
 * virtual methods that look things up afresh and keep no state of their own. Lookups that find
 * nothing give a fixed fallback such as null, -1 or team 2, so callers can chain them without
 * checking each step. The server's defuse answers pass through here from the trap to the actor's
 * defuse system.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_ClientTrap_Neighbours.h"

#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_DefuseSystem.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler_Probes.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_RequestRadial.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Network/Analytics/ZT_Recon.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Effect.h"
#include "Tolva/Independent/Shakes/Tolva_Shake_System.h"

namespace ZT_ClientTrap_Neighbours_Local
{
namespace
{
// The class has no data members, so one shared object can serve every caller.
ZT_ClientTrap_Neighbours g_xBuiltClientTrapWorld;
ZT_ClientTrap_Neighbours* g_pxInstalledClientTrapWorld = nullptr;
// The crouching AI's probe box.
constexpr unsigned int kuDefuseProbeBox = 0xF12BBFA1u;
constexpr unsigned int kuReconCategoryGame = 1;

// Goes from actor to player info by the guid the actor holds. A null actor gives null, which lets
// the callers pass FindActor's result straight in.
ZT_ClientEntity_PlayerInfo const* InfoOf(ZT_ClientEntity_Actor const* pxActor)
{
    return pxActor ? ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(pxActor->GetPlayerInfoGuid(), true) : nullptr;
}
}  // namespace
}  // namespace ZT_ClientTrap_Neighbours_Local

ZT_ClientTrap_Neighbours& ZT_ClientTrap_Neighbours::Get()
{
    using namespace ZT_ClientTrap_Neighbours_Local;
    // Chosen on each call, so Install takes effect at the next Get; a reference obtained earlier
    // still points at the previous object.
    return g_pxInstalledClientTrapWorld ? *g_pxInstalledClientTrapWorld : g_xBuiltClientTrapWorld;
}

// The pointer is borrowed and never deleted here. The installed object must stay alive until
// another one, or null, is installed.
void ZT_ClientTrap_Neighbours::Install(ZT_ClientTrap_Neighbours* pxNeighbours)
{
    ZT_ClientTrap_Neighbours_Local::g_pxInstalledClientTrapWorld = pxNeighbours;
}

ZT_ClientEntity_Actor* ZT_ClientTrap_Neighbours::FindActor(unsigned int uGuid) const
{
    // The guid for nobody is answered here without a search, so callers such as HandleEndResponse
    // can pass a trap's defuser unchecked.
    return uGuid == ZT_ClientEntity_Actor::kuNoGuid ? nullptr : ZT_ClientEntity_Actor::FindActor(uGuid);
}

ZT_ClientEntity_Actor* ZT_ClientTrap_Neighbours::GetLocalPlayerActor() const
{
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    // Null both when there is no local player and when the player's actor cannot be found.
    return pxPlayer ? FindActor(pxPlayer->GetActorGuid()) : nullptr;
}

unsigned int ZT_ClientTrap_Neighbours::GetActorTeam(unsigned int uActorGuid) const
{
    ZT_ClientEntity_PlayerInfo const* const pxInfo = ZT_ClientTrap_Neighbours_Local::InfoOf(FindActor(uActorGuid));
    // An unknown actor and an actor without player info both give 2; HasPlayerInfo is false for
    // both as well.
    return pxInfo ? pxInfo->GetMultiplayerTeam() : 2u;
}

bool ZT_ClientTrap_Neighbours::HasPlayerInfo(unsigned int uActorGuid) const
{
    return ZT_ClientTrap_Neighbours_Local::InfoOf(FindActor(uActorGuid)) != nullptr;
}

float ZT_ClientTrap_Neighbours::GetPlayerDefuseScale() const { return ZT_Settings::GetDifficulty().GetPlayerDefuseReachScale(); }

bool ZT_ClientTrap_Neighbours::IsTeamBased() const { return ZT_GameMode::IsTeamBased(ZT_Settings::GetGameMode()); }

bool ZT_ClientTrap_Neighbours::IsAdversarialMP() const { return ZT_GameMode::IsAdversarialMP(ZT_Settings::GetGameMode()); }

bool ZT_ClientTrap_Neighbours::IsHoldingTripmine(ZT_ClientEntity_Actor const& rxActor) const
{
    return rxActor.GetEquipment(0).IsHoldingTripmine();
}

bool ZT_ClientTrap_Neighbours::IsHoldingForThrow(ZT_ClientEntity_Actor const& rxActor) const
{
    return rxActor.GetEquipment(0).IsCurrentHeldForThrow();
}

// Fails when the probe box is not found, leaving both outputs untouched, so a caller must test the
// result before using them. CanDefuse then refuses the defuse.
bool ZT_ClientTrap_Neighbours::SweepDefuseProbe(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxDisplacement, int iIgnoreA, int iIgnoreB,
                                                Tolva_Vector_3& rxReached, float& rfHalfDepth) const
{
    using Probes = ZT_Actor_MoveTestsHandler_Probes;
    Probes const& rxProbes = Probes::Get();
    Probes::Box xBox;
    if (!rxProbes.GetBox(ZT_ClientTrap_Neighbours_Local::kuDefuseProbeBox, xBox))
        return false;
    Probes::Filter xFilter;
    // CanDefuse passes the actor's body and the trap's, the two ends of the sweep, so neither
    // counts as an obstacle.
    xFilter.iIgnoreHandle = iIgnoreA;
    xFilter.iSecondIgnoreHandle = iIgnoreB;
    xFilter.bDynamic = true;
    // The box takes a default-constructed orientation, not the actor's, so turning the actor does
    // not change the result.
    Probes::Hit const xHit = rxProbes.Sweep(xBox, Tolva_Matrix_3x3(), rxFrom, rxDisplacement, xFilter);
    rxReached = xHit.xPoint;
    // Half the box's extent along z: from -0.25 to 0.25 gives 0.25. The caller compares the
    // distance left to the trap with this.
    rfHalfDepth = (xBox.xMax.z - xBox.xMin.z) * 0.5f;
    return true;
}

// Reads the server entity directly, which works when it lives in the same process. A missing
// entity or one without a body gives -1, and CanDefuse passes that on as it is.
int ZT_ClientTrap_Neighbours::GetServerPhysicsHandle(unsigned int uTrapGuid) const
{
    ZT_ServerEntity_PhysicalObject const* const pxServer = ZT_ServerEntity_PhysicalObject::Find(uTrapGuid);
    Tolva_Physics_Object const* const pxBody = pxServer ? pxServer->GetPhysicsObject() : nullptr;
    return pxBody ? pxBody->GetHandle() : -1;
}

bool ZT_ClientTrap_Neighbours::CastEnvironmentRay(Tolva_Vector_3 const& xFrom, Tolva_Vector_3 const& xDirection, float fLength,
                                                  unsigned int /*uIgnoreGuid*/, Tolva_Vector_3& rxPoint, unsigned int& ruSurfaceType) const
{
    float fDistance = 0.0f;
    if (!ZT_EntityDamage_RequestRadial::CastEnvironmentRay(xFrom, xDirection, fLength, fDistance, ruSurfaceType))
        return false;
    // The ray yields a distance, turned into a point here: from (0, 1, 0) along (0, 0, 1) with
    // distance 3 it is (0, 1, 3). On a miss rxPoint is not written.
    rxPoint = xFrom + xDirection * fDistance;
    return true;
}

void ZT_ClientTrap_Neighbours::StartShake(unsigned int uShake, unsigned int /*uGuid*/, Tolva_Vector_3 const& xPosition)
{
    // 0 means that no shake is set.
    if (uShake)
        Tolva_Shake_System::StartShake(uShake, xPosition);
}

void ZT_ClientTrap_Neighbours::ReportDetonated(bool bWasShot)
{
    // bWasShot is captured by value, so the lambda does not depend on this call's parameter still
    // existing when it runs.
    Tolva_Recon::Report(ZT_Recon_Event::xTRAP_DETONATED, ZT_ClientTrap_Neighbours_Local::kuReconCategoryGame,
                        [bWasShot](Tolva_Recon_Report& rxReport) { rxReport.AddBool(ZT_Recon_Param::xTRAP_WAS_SHOT, bWasShot); });
}

void ZT_ClientTrap_Neighbours::ReportDefused()
{
    // The event is the whole report, so the callback adds no parameters.
    Tolva_Recon::Report(ZT_Recon_Event::xTRAP_DEFUSED, ZT_ClientTrap_Neighbours_Local::kuReconCategoryGame, [](Tolva_Recon_Report&) {});
}

void ZT_ClientTrap_Neighbours::RaiseStatEvent(unsigned int uEvent) { Shared_StatTracker::HandleEvent(uEvent, 1); }

// An actor without a defuse system is skipped; the trap updates its own record whether or not
// anyone listens here.
void ZT_ClientTrap_Neighbours::HandleStartResponse(ZT_ClientEntity_Actor& rxActor, unsigned int uDefuser, bool bSuccess)
{
    if (ZT_Actor_DefuseSystem* const pxDefuse = rxActor.GetDefuseSystem())
        pxDefuse->HandleStartResponse(uDefuser, bSuccess);
}

void ZT_ClientTrap_Neighbours::HandleEndResponse(ZT_ClientEntity_Actor& rxActor, unsigned int uDefuser, bool bSuccess)
{
    if (ZT_Actor_DefuseSystem* const pxDefuse = rxActor.GetDefuseSystem())
        pxDefuse->HandleEndResponse(uDefuser, bSuccess);
}

// Clears the completion flag along with the state; setting the state alone would not touch the
// flag.
void ZT_ClientTrap_Neighbours::ClearInteractStateFromDefuse(ZT_ClientEntity_Actor& rxActor)
{
    rxActor.GetPropertyMembers().bDefuseCompletion = false;
    rxActor.SetInteractState(0);
}

// ---- particle effects ------------------------------------------------------------------

int ZT_ClientTrap_Neighbours::CreateParticleEffect(unsigned int uHash, Tolva_Vector_3 const& xPosition, Tolva_Vector_3 const& xUp,
                                                   float fScale, unsigned int uOwnerGuid)
{
    constexpr uint16_t kusPriority = 15;
    Tolva_Matrix_3x3 xOrientation;
    Tolva_Maths::OrientationFromDirection(xOrientation, xUp);
    // Passed to Create by address and gone when this method returns, so it is valid just for the
    // length of that call.
    Tolva_PFX_Effect_PostCreateFunctor_Scale xScale(fScale);
    unsigned int const uHandle = Tolva_PFX_EffectHost::Get().Create(xPosition, xOrientation, uHash, nullptr, kusPriority, uOwnerGuid, &xScale);
    // The host's 0 for failure becomes the -1 that traps use for no effect; a handle of 42 stays
    // 42.
    return uHandle == 0 ? -1 : static_cast<int>(uHandle);
}

void ZT_ClientTrap_Neighbours::StopParticleEffect(int iHandle)
{
    // Skips -1 and 0 alike, so a trap can pass on the result of a failed CreateParticleEffect.
    if (iHandle > 0)
        Tolva_PFX_EffectHost::Get().StopEffect(static_cast<unsigned int>(iHandle), false);
}
