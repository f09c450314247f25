/*
 * Drives the over-the-shoulder view by turning the actor's state into one position data set and
 * easing toward it. InitialiseFromBlueprint loads the sets and rates; UpdateOffsetPositions then
 * asks ChooseSet and UseLeftShoulder for the target and blends offsets and field of view, while
 * UpdateCameraPositions makes the pivot trail the actor. ChooseSet also writes the collision
 * radius, so it relies on its caller having restored the default first. GetState and RestoreState
 * carry the lagged pivot and last set across a save and restore.
 */
#include "Project/Tamber4/Game/Independent/Camera/ZT_ThirdPerson_Camera.h"

#include <cmath>

#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Handler.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_State.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

namespace ZT_ThirdPerson_Camera_Local
{
namespace
{
constexpr unsigned int kuStanceCrouch = 0;
constexpr unsigned int kuStanceProne = 1;
constexpr unsigned int kuStanceIncapacitated = 3;
constexpr unsigned int kuSpeedSprint = 3;
constexpr unsigned int kuDownedFlag = 1u << 6;

// Not-a-number input yields 0, because fmax returns its other argument in that case.
float Clamp01(float f) { return std::fmin(std::fmax(f, 0.0f), 1.0f); }

// Prefix and parent of each set, in reading order (parents first).
using Cam = ZT_ThirdPerson_Camera;
// Each row names its own set, so the order here is free of the enum's order but must keep parents
// ahead of children, as in crouch, crouch moving, crouch sprinting. A new set needs a row here.
constexpr ZT_Game_Camera::SetSource kaxSources[] = {
    {Cam::SET_STANDING, 0x4E3D3C4Cu, ZT_Game_Camera::kuNoParent},
    {Cam::SET_STAND_SPRINTING, 0x307E5472u, Cam::SET_STANDING},
    {Cam::SET_CROUCH, 0xAF6A75BAu, ZT_Game_Camera::kuNoParent},
    {Cam::SET_CROUCH_MOVING, 0x60996A88u, Cam::SET_CROUCH},
    {Cam::SET_CROUCH_SPRINTING, 0x6B1E830Eu, Cam::SET_CROUCH_MOVING},
    {Cam::SET_PEEK_LEFT, 0x03C8EBE2u, Cam::SET_CROUCH},
    {Cam::SET_PEEK_RIGHT, 0x75AAF1A1u, Cam::SET_CROUCH},
    {Cam::SET_EMERGE_LEFT, 0xC1FF097Au, Cam::SET_CROUCH},
    {Cam::SET_EMERGE_RIGHT, 0x7E388709u, Cam::SET_CROUCH},
    {Cam::SET_PRONE, 0x065FC924u, ZT_Game_Camera::kuNoParent},
    {Cam::SET_TIGHT_PRONE, 0x3A5E1332u, Cam::SET_PRONE},
    {Cam::SET_INCAPACITATED, 0xAF6089ECu, Cam::SET_PRONE},
};
} // namespace
} // namespace ZT_ThirdPerson_Camera_Local

void ZT_ThirdPerson_Camera::InitialiseFromBlueprint(Tolva_Blueprint const& rxBP)
{
    using namespace ZT_ThirdPerson_Camera_Local;
    ZT_Camera::InitialiseFromBlueprint(rxBP);
    m_fPivotLagRate = rxBP.GetParameterAsFloat(0xB3AAC342u, 0.05f);
    m_fTightProneCollisionRadius = rxBP.GetParameterAsFloat(0x5CF35388u, 0.1f);
    ReadSets(rxBP, kaxSources, sizeof(kaxSources) / sizeof(kaxSources[0]), m_axSets);
    // The blueprint value and the fallback are both in degrees; 46.7 becomes about 0.815 radians.
    m_fStandSprintFOV = rxBP.GetParameterAsFloat(0x7EA6740Fu, 46.7f) * kfDegreesToRadians;
    m_fCrouchSprintFOV = rxBP.GetParameterAsFloat(0xE300C1EDu, 46.7f) * kfDegreesToRadians; // "CrouchSprinting.Fov"
    m_fSprintDelayAfterProne = rxBP.GetParameterAsFloat(0xC64C647Fu, 0.0f);
    // Has to follow ReadSets, since it takes the starting pivot from the standing set just loaded.
    m_xPivotOffset = m_axSets[SET_STANDING].GetPivot(0.0f, false);
}

void ZT_ThirdPerson_Camera::Reset()
{
    ZT_Game_Camera::Reset();
    m_xLaggedPivot = Tolva_Vector_3();
    m_xLaggedPivotOffset = Tolva_Vector_3();
}

// The tests run in order of priority and the first match returns. rfTargetFOV is written only for
// the sprinting sets, so the caller must fill in the default beforehand.
ZT_ThirdPerson_Camera::Set ZT_ThirdPerson_Camera::ChooseSet(ZT_ClientEntity_Actor const& rxActor, float& rfTargetFOV)
{
    using namespace ZT_ThirdPerson_Camera_Local;
    ZT_Camera_Neighbours::ActorState const xState = ZT_Camera_Neighbours::Get().GetActorState(rxActor);
    unsigned int const uStance = rxActor.GetStance();
    unsigned int const uSpeed = rxActor.GetMovementSpeed();
    unsigned int const uCover = rxActor.GetCoverState();
    bool const bCarrying = (rxActor.GetStateFlags() & ZT_ClientEntity_Actor::kuStateCarryingBody) != 0;
    bool const bMayEmerge = uSpeed == 0 || xState.bEmergedFromCover;
    // After leaving prone, sprinting is held back until the new stance has lasted long enough.
    // With a delay of 0.5 and 0.3 in the stance, a sprinting actor still gets the ordinary
    // crouch-moving or standing set and the default field of view.
    bool const bSprintAllowed = xState.uPreviousStance != kuStanceProne || xState.fTimeInStance >= m_fSprintDelayAfterProne;

    // A crouched actor carrying a body skips this whole block and ends up with a standing set.
    if (uStance == kuStanceCrouch && !bCarrying)
    {
        // An actor moving along cover without having emerged matches none of the cover cases and
        // falls through to the choice by speed.
        if (uCover == 2 && bMayEmerge)
            return SET_PEEK_LEFT;
        if (uCover == 1 && bMayEmerge)
            return SET_PEEK_RIGHT;
        if (xState.bEmergedFromCover && uCover == 2)
            return SET_EMERGE_LEFT;
        if (xState.bEmergedFromCover && uCover == 1)
            return SET_EMERGE_RIGHT;
        if (uSpeed == 0)
            return xState.uPostureCode == 2 ? SET_CROUCH_MOVING : SET_CROUCH;
        if (uSpeed == kuSpeedSprint && bSprintAllowed)
        {
            rfTargetFOV = m_fCrouchSprintFOV;
            return SET_CROUCH_SPRINTING;
        }
        return SET_CROUCH_MOVING;
    }
    if (uStance == kuStanceProne)
    {
        // The tight set is kept for the owner's own view when there is no room to crouch; a camera
        // focused on someone else uses the plain prone set.
        if (xState.bCanCrouchFromStance || GetFocusedGuid() != GetOwnerGuid())
            return SET_PRONE;
        // This does not stick: UpdateOffsetPositions puts the blueprint radius back before each
        // choice.
        m_fCollisionRadius = m_fTightProneCollisionRadius;
        return SET_TIGHT_PRONE;
    }
    if (uSpeed == kuSpeedSprint && bSprintAllowed)
    {
        rfTargetFOV = m_fStandSprintFOV;
        return SET_STAND_SPRINTING;
    }
    if (uStance == kuStanceIncapacitated)
        return (rxActor.GetStateFlags() & kuDownedFlag) ? SET_PRONE : SET_INCAPACITATED;
    return SET_STANDING;
}

// The handler's shoulder swap is only a request; having emerged from cover, or being able to
// emerge with the move allowed, overrules it and gives false.
bool ZT_ThirdPerson_Camera::UseLeftShoulder(ZT_ClientEntity_Actor const& rxActor) const
{
    if (!m_pxHandler || !m_pxHandler->m_bShoulderSwap)
        return false;
    ZT_Camera_Neighbours::ActorState const xState = ZT_Camera_Neighbours::Get().GetActorState(rxActor);
    unsigned int const uCover = rxActor.GetCoverState();
    if (xState.bEmergedFromCover && (uCover == 1 || uCover == 2))
        return false;
    if ((xState.bEmergePossible || xState.bSecondEmerge) && xState.bEmergeMoveAllowed)
        return false;
    return true;
}

void ZT_ThirdPerson_Camera::UpdateOffsetPositions(ZT_ClientEntity_Actor const& rxActor)
{
    using namespace ZT_ThirdPerson_Camera_Local;
    if (ZT_Camera_Neighbours::Get().IsPauseMenuOpen())
        return;
    m_fCollisionRadius = m_fBlueprintCollisionRadius;
    float fTargetFOV = m_fDefaultFOV;
    // The fraction is capped at 1 so that a long frame lands on the target instead of
    // overshooting. At a rate of 5, a frame of 0.02 covers a tenth of the gap, while 0.25 would
    // give 1.25 and is cut to 1.
    float const fK = Clamp01(Tolva_Timers::GetFrameTime() * m_fOffsetBlendRate);
    m_eLastSet = ChooseSet(rxActor, fTargetFOV);
    BlendOffsetsTowards(m_axSets[m_eLastSet], UseLeftShoulder(rxActor), fK);
    // Uses the same fraction as the offsets, so the zoom and the camera shift progress together.
    m_fFOV += (fTargetFOV - m_fFOV) * fK;
}

void ZT_ThirdPerson_Camera::UpdateCameraPositions(ZT_ClientEntity_Actor const& rxActor)
{
    FollowLaggedPivot(rxActor, m_fPivotLagRate, m_xLaggedPivot, m_xLaggedPivotOffset);
}

// Stops the build if the set count held for this camera type drifts from the enum.
static_assert(ZT_Camera_SetCountOf(CAMERA_THIRDPERSON) == ZT_ThirdPerson_Camera::SET_COUNT);

void ZT_ThirdPerson_Camera::GetState(ZT_Camera_State& rxOut) const
{
    ZT_Game_Camera::GetState(rxOut);
    rxOut.xLaggedPivot = m_xLaggedPivot;
    rxOut.xLaggedPivotOffset = m_xLaggedPivotOffset;
    rxOut.uLastSet = m_eLastSet;
}

void ZT_ThirdPerson_Camera::RestoreState(ZT_Camera_State const& rxState)
{
    ZT_Game_Camera::RestoreState(rxState);
    m_xLaggedPivot = rxState.xLaggedPivot;
    m_xLaggedPivotOffset = rxState.xLaggedPivotOffset;
    // An out-of-range set keeps the current one, because the value is used to index m_axSets; the
    // pivots above are restored either way.
    if (rxState.uLastSet < SET_COUNT)
        m_eLastSet = static_cast<Set>(rxState.uLastSet);
}
