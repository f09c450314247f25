/*
 * Puts the view at the actor's eye and fits the near clip plane to the free space ahead. The
 * actor's state picks an offset set, the offset blends toward it, and the position is the focus
 * point plus that offset turned by the view's yaw. The near clip and the audio listener read the
 * finished position, so they must be updated after it, and the position after the offset. The
 * emerge weight and emerge position carry the slide out of cover from frame to frame, and are
 * saved and restored with the camera state.
 */
#include "Project/Tamber4/Game/Independent/Camera/ZT_FirstPerson_Camera.h"

#include <cmath>

#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_State.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Maths/Tolva_OBB.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Physics/Tolva_Physics_MovementQuery.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

namespace ZT_FirstPerson_Camera_Local
{
namespace
{
constexpr unsigned int kuStanceCrouch = 0;
constexpr unsigned int kuStanceProne = 1;

// Parents first: crouch, its children, then prone and standing.
using Cam = ZT_FirstPerson_Camera;
// Each row carries its own set number, so the rows need not follow the order of the enum.
constexpr ZT_Game_Camera::SetSource kaxSources[] = {
    {Cam::SET_CROUCH, 0xAF6A75BAu, ZT_Game_Camera::kuNoParent},
    {Cam::SET_CROUCH_MOVING, 0x60996A88u, Cam::SET_CROUCH},
    {Cam::SET_EMERGE_LEFT, 0xC1FF097Au, Cam::SET_CROUCH},
    {Cam::SET_EMERGE_RIGHT, 0x7E388709u, Cam::SET_CROUCH},
    {Cam::SET_OVER_LEDGE, 0x6118DD82u, Cam::SET_CROUCH},
    {Cam::SET_PRONE, 0x065FC924u, ZT_Game_Camera::kuNoParent},
    {Cam::SET_STANDING, 0x4E3D3C4Cu, ZT_Game_Camera::kuNoParent},
};
} // namespace
} // namespace ZT_FirstPerson_Camera_Local

// Answers the length of the movement the physics query allowed; an unobstructed box covers the
// whole of xMove. bActors flips the query's switches and group masks together, so the two kinds of
// sweep look for different bodies.
float ZT_FirstPerson_Camera::DefaultNearClipSweep(NearClipSweep const& rxSweep)
{
    Tolva_OBB xBox;
    xBox.halfExtents = Tolva_AVector3(rxSweep.xHalf);
    Tolva_Physics_MovementQuery xQuery(Tolva_AVector3(rxSweep.xStart), Tolva_AVector3(rxSweep.xMove), xBox,
                                       Tolva_Physics_MovementQuery::PMQ_PROXY_OBB, 0x44, !rxSweep.bActors,
                                       !rxSweep.bActors, true, rxSweep.bActors, !rxSweep.bActors, !rxSweep.bActors,
                                       rxSweep.bActors ? 0x0D06u : 0xFFFFFFFFu, rxSweep.bActors ? 0x0D06u : 0xFFFFFFFFu);
    xQuery.SetHandleToIgnore(rxSweep.iHandleToIgnore);
    Tolva_Physics_MovementQuery_Results const xResults(xQuery);
    return Tolva_Vector_3(xResults.m_xMovement).Magnitude();
}

void ZT_FirstPerson_Camera::InitialiseFromBlueprint(Tolva_Blueprint const& rxBP)
{
    using namespace ZT_FirstPerson_Camera_Local;
    ZT_Game_Camera::InitialiseFromBlueprint(rxBP);
    // The row count comes from the table itself, so a new row needs no change here.
    ReadSets(rxBP, kaxSources, sizeof(kaxSources) / sizeof(kaxSources[0]), m_axSets);
}

void ZT_FirstPerson_Camera::Reset()
{
    ZT_Game_Camera::Reset();
    // The emerge position may stay stale: at weight 0 it has no influence.
    m_fEmergeWeight = 0.0f;
}

// Needs both a position and an emerged or emerging state. On false m_xEmergePosition keeps its
// last value, which the eye needs while it slides back.
bool ZT_FirstPerson_Camera::ReadEmergePosition(ZT_ClientEntity_Actor const& rxActor)
{
    ZT_Camera_Neighbours& rxNeighbours = ZT_Camera_Neighbours::Get();
    Tolva_Vector_3 xEmerge;
    if (!rxNeighbours.GetEmergedPosition(rxActor, xEmerge))
        return false;
    ZT_Camera_Neighbours::ActorState const xState = rxNeighbours.GetActorState(rxActor);
    if (!xState.bEmergedFromCover && !xState.bEmergingFromCover)
        return false;
    m_xEmergePosition = xEmerge;
    return true;
}

bool ZT_FirstPerson_Camera::BeginUsingWithActor(ZT_ClientEntity_Actor const& rxActor)
{
    ZT_Game_Camera::BeginUsingWithActor(rxActor);
    // Starts at an end of the slide, so switching to this camera on an actor already out of cover
    // shows no movement.
    m_fEmergeWeight = ReadEmergePosition(rxActor) ? 1.0f : 0.0f;
    return true;
}

void ZT_FirstPerson_Camera::GetFocusedPosition(ZT_ClientEntity_Actor const& rxActor, Tolva_Vector_3& rxOut) const
{
    Tolva_Vector_3 const xP = rxActor.GetCurrentPosition();
    // Weight 0 is the actor's position and 1 the emerge position: from x = 2 to x = 6, a weight of
    // 0.25 gives 3.
    rxOut = xP + (m_xEmergePosition - xP) * m_fEmergeWeight;
}

// The order of the tests is the priority: emerging from cover beats aiming over a ledge, which
// beats the stance. An emerged actor with a cover state other than 1 or 2 falls through to the
// later tests.
ZT_FirstPerson_Camera::Set ZT_FirstPerson_Camera::ChooseSet(ZT_ClientEntity_Actor const& rxActor) const
{
    using namespace ZT_FirstPerson_Camera_Local;
    ZT_Camera_Neighbours::ActorState const xState = ZT_Camera_Neighbours::Get().GetActorState(rxActor);
    unsigned int const uCover = rxActor.GetCoverState();
    if (xState.bEmergedFromCover && uCover == 2)
        return SET_EMERGE_LEFT;
    if (xState.bEmergedFromCover && uCover == 1)
        return SET_EMERGE_RIGHT;
    if (xState.bAimingOverLedge)
        return SET_OVER_LEDGE;
    unsigned int const uStance = rxActor.GetStance();
    // Posture code 2 selects the moving set even at speed 0.
    if (uStance == kuStanceCrouch)
        return (rxActor.GetMovementSpeed() != 0 || xState.uPostureCode == 2) ? SET_CROUCH_MOVING : SET_CROUCH;
    return uStance == kuStanceProne ? SET_PRONE : SET_STANDING;
}

void ZT_FirstPerson_Camera::UpdateOffsetPositions(ZT_ClientEntity_Actor const& rxActor)
{
    using namespace ZT_FirstPerson_Camera_Local;
    // The share of the gap closed this frame: 0.05 s at a rate of 4 closes 20 percent. The clamp
    // stops a long frame from overshooting the target.
    float const fK = Tolva_Maths::Clamp(Tolva_Timers::GetFrameTime() * m_fOffsetBlendRate, 0.0f, 1.0f);
    Tolva_Vector_3 const xTarget = m_axSets[ChooseSet(rxActor)].GetOffSet(GetGraphTimeValueFromVerticalLookAngle(), false);
    // The first frame takes the target whole, as the old offset belongs to an earlier use.
    m_xCameraOffset = m_bJustBegun ? xTarget : m_xCameraOffset * (1.0f - fK) + xTarget * fK;
    m_fFOV = ZT_Camera_Neighbours::Get().GetHeldItemZoom(rxActor) * kfDegreesToRadians;
}

void ZT_FirstPerson_Camera::UpdateCameraPositions(ZT_ClientEntity_Actor const& rxActor)
{
    using namespace ZT_FirstPerson_Camera_Local;
    float const fR = kfEmergeRate * Tolva_Timers::GetFrameTime();
    // ReadEmergePosition also refreshes the emerge position, so it must run each frame. At a rate
    // of 4 the whole slide takes 0.25 s, in either direction.
    m_fEmergeWeight = Tolva_Maths::Clamp(m_fEmergeWeight + (ReadEmergePosition(rxActor) ? fR : -fR), 0.0f, 1.0f);
    Tolva_Vector_3 xFocus;
    GetFocusedPosition(rxActor, xFocus);
    // Yaw 0 looks along +z and +x gives a quarter turn. A vertical view has no yaw and is set to
    // 0, since atan2 with a negative zero z could answer pi and swing the offset round.
    float const fYaw = (m_xDirection.x == 0.0f && m_xDirection.z == 0.0f) ? 0.0f : std::atan2(m_xDirection.x, m_xDirection.z);
    m_xPosition = xFocus + RotateByYaw(m_xCameraOffset, fYaw);
    // Stays on the focus point's vertical line, at the height of the camera.
    m_xCollisionPoint = Tolva_Vector_3(xFocus.x, m_xPosition.y, xFocus.z);
}

float ZT_FirstPerson_Camera::NearClipFor(float fReach, float fZoomDegrees)
{
    using namespace ZT_FirstPerson_Camera_Local;
    if (fReach <= kfNearClip)
        return kfNearClip;
    // The share of the reach to use: 1 at 0.1 degrees, 0.5 at 13.05, and never under 0.25, which
    // holds from about 19.5 degrees upward. With a reach of 3 and a near clip of 0.1, a zoom of 50
    // gives 0.825 and one of 13.05 gives 1.55.
    float const fZ = Tolva_Maths::Clamp((fZoomDegrees - 26.0f) / -25.9f, 0.25f, 1.0f);
    return fZ >= 1.0f ? fReach : kfNearClip * (1.0f - fZ) + fReach * fZ;
}

void ZT_FirstPerson_Camera::UpdateCameraNearClip(ZT_ClientEntity_Actor const& rxActor)
{
    using namespace ZT_FirstPerson_Camera_Local;
    ZT_Camera_Neighbours& rxNeighbours = ZT_Camera_Neighbours::Get();
    Tolva_Vector_3 const xForward(m_xOrientation(0, 2), m_xOrientation(1, 2), m_xOrientation(2, 2));
    // Either case takes the smallest near clip without sweeping, so a body close to the lens is
    // not cut open.
    if (rxNeighbours.IsCutsceneControllingCamera() ||
        rxNeighbours.IsRagdollAhead(m_xPosition, xForward, kfNearClipReach, GetOwnerGuid()))
    {
        m_fNearClip = kfNearClip;
        return;
    }
    Tolva_Vector_3 xEngineForward;
    Tolva_Camera::GetCurrentCamera().GetForwardVector(xEngineForward, false);
    // Positive y points down here, so the test passes when the engine camera looks below the
    // horizon by more than the threshold.
    bool const bScopeDown =
        rxNeighbours.IsLocalPlayerAimingThroughScope() && xEngineForward.y > s_fMinCameraDownwardsPitchForScopeBBTest;
    NearClipSweep xSweep;
    xSweep.xStart = m_xPosition;
    xSweep.xMove = xForward * kfNearClipReach;
    xSweep.xHalf = bScopeDown ? Tolva_Vector_3(s_fBBNearClipSafety_HalfWidthScopeDown,
                                               s_fBBNearClipSafety_HalfHeightScopeDown,
                                               s_fBBNearClipSafety_HalfDepthScopeDown)
                              : Tolva_Vector_3(s_fBBNearClipSafety_HalfWidthDefault,
                                               s_fBBNearClipSafety_HalfHeightDefault,
                                               s_fBBNearClipSafety_HalfDepthDefault);
    // The actor's own body would otherwise block the sweep at once. Without a body the handle
    // stays -1.
    if (Tolva_Physics_Object const* pxBody = rxActor.GetPhysicsObject())
        xSweep.iHandleToIgnore = pxBody->GetInstanceHandle();
    float const fA = s_pfnNearClipSweep(xSweep);
    // The second sweep is five times as wide, 0.03 becoming 0.15, so actors beside the line of
    // view also hold the near clip back.
    xSweep.xHalf = xSweep.xHalf * 5.0f;
    xSweep.bActors = true;
    float const fB = s_pfnNearClipSweep(xSweep);
    // An unusable answer counts as a blocked lens.
    float fReach = std::fmin(fA, fB);
    // fmin passes over a single NaN, so one usable sweep still decides; two of them end at
    // kfNearClip. The clamp provides the range that NearClipFor expects.
    fReach = std::isfinite(fReach) ? Tolva_Maths::Clamp(fReach, kfNearClip, kfNearClipReach) : kfNearClip;
    m_fNearClip = NearClipFor(fReach, rxNeighbours.GetHeldItemZoom(rxActor));
}

// The listener sits exactly at the eye, so the actor is not needed.
void ZT_FirstPerson_Camera::UpdateAudioListenerPosition(ZT_ClientEntity_Actor const&)
{
    m_xListenerPosition = m_xPosition;
    m_xListenerOrientation = m_xOrientation;
}

void ZT_FirstPerson_Camera::GetState(ZT_Camera_State& rxOut) const
{
    ZT_Game_Camera::GetState(rxOut);
    rxOut.xEmergePosition = m_xEmergePosition;
    rxOut.fEmergeWeight = m_fEmergeWeight;
}

void ZT_FirstPerson_Camera::RestoreState(ZT_Camera_State const& rxState)
{
    ZT_Game_Camera::RestoreState(rxState);
    // Position and weight belong together: a restored weight with another position would put the
    // eye in the wrong place.
    m_xEmergePosition = rxState.xEmergePosition;
    m_fEmergeWeight = rxState.fEmergeWeight;
}
