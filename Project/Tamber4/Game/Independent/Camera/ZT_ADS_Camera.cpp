/*
 * Frames the view of an aiming actor by picking an offset set, sliding towards it, and pulling the
 * focus to the spot the actor leans out to. The emerge flags are read from the actor first, since
 * both the choice of set and the mirroring depend on them. A separate weight from 0 to 1 carries
 * the focus between the base position and the last emerged position. Pitch is limited on the
 * direction vector before the base class turns that into an orientation. Steps use game time, so
 * the blends stand still while the game is paused.
 */
#include "Project/Tamber4/Game/Independent/Camera/ZT_ADS_Camera.h"

#include <cmath>

#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Handler.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_State.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

namespace ZT_ADS_Camera_Local
{
namespace
{
constexpr unsigned int kuStanceCrouch = 0;
constexpr unsigned int kuStanceProne = 1;
constexpr float kfPi = 3.14159265f;

// Frame time in game time: scaled, 0 while paused.
float GameFrameStep()
{
    // A pause, or a product that is not finite, gives a step of 0, so the blends hold their value
    // instead of taking in a bad number.
    if (Tolva_Timers::IsSystemPaused())
        return 0.0f;
    float const f = Tolva_Timers::GetFrameTime() * Tolva_Timers::GetGameTimeScale();
    return std::isfinite(f) ? f : 0.0f;
}

// Reading order: every parent before its children.
constexpr ZT_Game_Camera::SetSource kaxSources[] = {
    {ZT_ADS_Camera::SET_CROUCH, Tolva_GetHashID("Crouch"), ZT_Game_Camera::kuNoParent},
    {ZT_ADS_Camera::SET_CROUCH_MOVING, Tolva_GetHashID("CrouchMoving"), ZT_ADS_Camera::SET_CROUCH},
    {ZT_ADS_Camera::SET_EMERGE_LEFT, Tolva_GetHashID("EmergeLeft"), ZT_ADS_Camera::SET_CROUCH},
    {ZT_ADS_Camera::SET_EMERGE_RIGHT, Tolva_GetHashID("EmergeRight"), ZT_ADS_Camera::SET_CROUCH},
    {ZT_ADS_Camera::SET_CROUCH_OVER_COVER, Tolva_GetHashID("CrouchOverCover"), ZT_ADS_Camera::SET_CROUCH},
    {ZT_ADS_Camera::SET_PRONE, Tolva_GetHashID("Prone"), ZT_Game_Camera::kuNoParent},
    {ZT_ADS_Camera::SET_INCAPACITATED, Tolva_GetHashID("Incapacitated"), ZT_ADS_Camera::SET_PRONE},
    {ZT_ADS_Camera::SET_STANDING, Tolva_GetHashID("Standing"), ZT_Game_Camera::kuNoParent},
    {ZT_ADS_Camera::SET_STAND_OVER_COVER, Tolva_GetHashID("StandOverCover"), ZT_ADS_Camera::SET_STANDING},
};
} // namespace
} // namespace ZT_ADS_Camera_Local

ZT_ADS_Camera::ZT_ADS_Camera()
    : m_fPitchMin(ZT_ADS_Camera_Local::kfPi), m_fPitchMax(ZT_ADS_Camera_Local::kfPi),
      m_fPronePitchMin(ZT_ADS_Camera_Local::kfPi), m_fPronePitchMax(ZT_ADS_Camera_Local::kfPi)
{
    m_eType = CAMERA_ADS_0;
}

void ZT_ADS_Camera::InitialiseFromBlueprint(Tolva_Blueprint const& rxBP)
{
    using namespace ZT_ADS_Camera_Local;
    ZT_Camera::InitialiseFromBlueprint(rxBP);
    m_fOverLedgeBlendRate = rxBP.GetParameterAsFloat(kuOverLedgeBlendRateName, 5.0f);
    m_fPitchMin = rxBP.GetParameterAsFloat(Tolva_GetHashID("PitchLimit.Min"), -180.0f) * kfDegreesToRadians;
    m_fPitchMax = rxBP.GetParameterAsFloat(Tolva_GetHashID("PitchLimit.Max"), 180.0f) * kfDegreesToRadians;
    m_fPronePitchMin = rxBP.GetParameterAsFloat(Tolva_GetHashID("PitchLimit.Prone.Min"), -15.0f) * kfDegreesToRadians;
    m_fPronePitchMax = rxBP.GetParameterAsFloat(Tolva_GetHashID("PitchLimit.Prone.Max"), 15.0f) * kfDegreesToRadians;
    ReadSets(rxBP, kaxSources, sizeof(kaxSources) / sizeof(kaxSources[0]), m_axSets);
}

// The emerged position is left as it is: with the weight at 0 it has no effect on the focus.
void ZT_ADS_Camera::Reset()
{
    ZT_Game_Camera::Reset();
    m_bEmergeLeft = false;
    m_bEmergeRight = false;
    m_fEmergeBlend = 0.0f;
}

void ZT_ADS_Camera::UpdateEmergeFlags(ZT_ClientEntity_Actor const& rxActor)
{
    ZT_Camera_Neighbours::ActorState const xState = ZT_Camera_Neighbours::Get().GetActorState(rxActor);
    unsigned int const uFlags = xState.uCoverMovementFlags;
    bool const bEmerged = (uFlags & kuCoverEmerged) != 0;
    unsigned int const uCover = rxActor.GetCoverState();
    // A side counts as emerging while its flag is set and the move is allowed, or once the actor
    // is fully out and the cover state names that side: 2 for left, 1 for right.
    m_bEmergeLeft = ((uFlags & kuCoverEmergeLeft) && xState.bEmergeMoveAllowed) || (bEmerged && uCover == 2);
    m_bEmergeRight = ((uFlags & kuCoverEmergeRight) && xState.bEmergeMoveAllowed) || (bEmerged && uCover == 1);
}

// The output may be written even when the answer is false, because the position is fetched before
// the flags are tested. Callers therefore pass a local and copy it only on true, which keeps the
// last good position for the slide back.
bool ZT_ADS_Camera::ReadEmergedPosition(ZT_ClientEntity_Actor const& rxActor, Tolva_Vector_3& rxOut) const
{
    ZT_Camera_Neighbours& rxNeighbours = ZT_Camera_Neighbours::Get();
    if (!rxNeighbours.GetEmergedPosition(rxActor, rxOut))
        return false;
    ZT_Camera_Neighbours::ActorState const xState = rxNeighbours.GetActorState(rxActor);
    return (xState.uCoverMovementFlags & kuCoverEmerged) != 0 || xState.bEmergingFromCover;
}

bool ZT_ADS_Camera::BeginUsingWithActor(ZT_ClientEntity_Actor const& rxActor)
{
    if (!ZT_Game_Camera::BeginUsingWithActor(rxActor))
        return false;
    UpdateEmergeFlags(rxActor);
    Tolva_Vector_3 xEmerged;
    if (ReadEmergedPosition(rxActor, xEmerged))
    {
        // Taken into use out of cover: the focus starts at the emerged spot.
        m_xEmergedPosition = xEmerged;
        // Full weight at once, so the view does not slide out from behind the cover on its first
        // frames.
        m_fEmergeBlend = 1.0f;
    }
    else
        m_fEmergeBlend = 0.0f;
    return true;
}

void ZT_ADS_Camera::GetFocusedPosition(ZT_ClientEntity_Actor const& rxActor, Tolva_Vector_3& rxOut) const
{
    Tolva_Vector_3 xBase;
    ZT_Camera::GetFocusedPosition(rxActor, xBase);
    // A straight blend: with the base at x = 2, the emerged spot at x = 3 and a weight of 0.25,
    // the focus is at x = 2.25.
    rxOut = xBase + (m_xEmergedPosition - xBase) * m_fEmergeBlend;
}

ZT_ADS_Camera::Set ZT_ADS_Camera::ChooseSet(ZT_ClientEntity_Actor const& rxActor) const
{
    using namespace ZT_ADS_Camera_Local;
    // The order of the tests is the priority: emerging beats the ledge, and the ledge beats the
    // stance. Left is tested first, so it wins if both flags are set.
    if (m_bEmergeLeft)
        return SET_EMERGE_LEFT;
    if (m_bEmergeRight)
        return SET_EMERGE_RIGHT;
    if (ZT_Camera_Neighbours::Get().GetActorState(rxActor).bAimingOverLedge)
        return SET_CROUCH_OVER_COVER;
    unsigned int const uStance = rxActor.GetStance();
    // A crouched actor with speed 0 still counts as moving when the low two state bits are exactly
    // 2: flags of 6 do, flags of 7 do not.
    if (uStance == kuStanceCrouch)
        return (rxActor.GetMovementSpeed() != 0 || (rxActor.GetStateFlags() & 3u) == 2u) ? SET_CROUCH_MOVING
                                                                                           : SET_CROUCH;
    if (uStance == kuStanceProne)
        return SET_PRONE;
    // Reached only for stances other than crouch and prone, so an incapacitated actor whose stance
    // is prone has already been given SET_PRONE.
    return rxActor.IsIncapacitated() ? SET_INCAPACITATED : SET_STANDING;
}

void ZT_ADS_Camera::UpdateOffsetPositions(ZT_ClientEntity_Actor const& rxActor)
{
    using namespace ZT_ADS_Camera_Local;
    bool const bOverLedge = ZT_Camera_Neighbours::Get().GetActorState(rxActor).bAimingOverLedge;
    // The share of the remaining distance covered this frame: 0.02 s at a rate of 5 gives 0.1. The
    // clamp makes a very long frame land on the target instead of overshooting it.
    float const fK = Tolva_Maths::Clamp(GameFrameStep() * (bOverLedge ? m_fOverLedgeBlendRate : m_fOffsetBlendRate), 0.0f, 1.0f);
    // Must come before ChooseSet and the shoulder test below, which both read the flags it sets.
    UpdateEmergeFlags(rxActor);
    m_eLastSet = ChooseSet(rxActor);
    // An emerge framing is never mirrored.
    bool const bLeft = m_pxHandler && m_pxHandler->m_bShoulderSwap && !m_bEmergeLeft && !m_bEmergeRight;
    BlendOffsetsTowards(m_axSets[m_eLastSet], bLeft, fK);
}

void ZT_ADS_Camera::UpdateCameraPositions(ZT_ClientEntity_Actor const& rxActor)
{
    using namespace ZT_ADS_Camera_Local;
    // At 4 per second the weight needs 0.25 s of game time to go from 0 to 1 or back.
    float const fD = GameFrameStep() * kfEmergeBlendRate;
    Tolva_Vector_3 xEmerged;
    if (ReadEmergedPosition(rxActor, xEmerged))
    {
        // Refreshed only while the actor is out, so on the way back the focus leaves from the last
        // emerged spot.
        m_xEmergedPosition = xEmerged;
        m_fEmergeBlend += fD;
    }
    else
        m_fEmergeBlend -= fD;
    m_fEmergeBlend = Tolva_Maths::Clamp(m_fEmergeBlend, 0.0f, 1.0f);
    // Called last, so the base works with this frame's weight and emerged position.
    ZT_Game_Camera::UpdateCameraPositions(rxActor);
}

void ZT_ADS_Camera::UpdateCameraOrientation()
{
    using namespace ZT_ADS_Camera_Local;
    float fMin = m_fPitchMin;
    float fMax = m_fPitchMax;
    if (ZT_ClientEntity_Actor const* pxActor = ZT_ClientEntity_Actor::FindActor(GetFocusedGuid()))
        if (pxActor->GetStance() == kuStanceProne)
        {
            fMin = m_fPronePitchMin;
            fMax = m_fPronePitchMax;
        }
    bool const bBlending = m_pxHandler && m_pxHandler->IsBlending();
    // Both ends must be open for the limit to be skipped; with -180 and 60 degrees the clamp still
    // runs.
    bool const bFullCircle = fMin <= -kfPi && fMax >= kfPi;
    if (!bBlending && !bFullCircle)
    {
        Tolva_Matrix_3x3 xFromDirection;
        Tolva_Maths::OrientationFromDirection(xFromDirection, m_xDirection);
        Tolva_Euler_3 xE = EulerOf(xFromDirection);
        // Positive pitch tips the view towards negative y. With a prone limit of 15 degrees a
        // pitch of 0.5 is cut to about 0.262, and the rebuilt direction gets y = -0.259 while its
        // yaw is kept.
        xE.x = std::fmin(std::fmax(xE.x, fMin), fMax);
        // The forward axis of the base's angle matrix (roll leaves it alone).
        Tolva_Vector_3 xForward(std::sin(xE.y) * std::cos(xE.x), -std::sin(xE.x), std::cos(xE.y) * std::cos(xE.x));
        float const fLength = xForward.Magnitude();
        if (fLength > 0.0f)
            xForward = xForward * (1.0f / fLength);
        m_xDirection = xForward;
    }
    ZT_Game_Camera::UpdateCameraOrientation();
}

// The build stops here if a set is added to the enum without the count kept for this camera type
// following it.
static_assert(ZT_Camera_SetCountOf(CAMERA_ADS_0) == ZT_ADS_Camera::SET_COUNT);

void ZT_ADS_Camera::GetState(ZT_Camera_State& rxOut) const
{
    ZT_Game_Camera::GetState(rxOut);
    rxOut.xEmergePosition = m_xEmergedPosition;
    rxOut.fEmergeWeight = m_fEmergeBlend;
    rxOut.abEmerging[0] = m_bEmergeLeft;
    rxOut.abEmerging[1] = m_bEmergeRight;
    rxOut.uLastSet = m_eLastSet;
}

// Mirrors GetState field by field, with left at index 0 and right at index 1. The base part is
// restored first.
void ZT_ADS_Camera::RestoreState(ZT_Camera_State const& rxState)
{
    ZT_Game_Camera::RestoreState(rxState);
    m_xEmergedPosition = rxState.xEmergePosition;
    m_fEmergeBlend = rxState.fEmergeWeight;
    m_bEmergeLeft = rxState.abEmerging[0];
    m_bEmergeRight = rxState.abEmerging[1];
    // The set is used as an index into m_axSets, so a number outside the enum is ignored and the
    // present set stays.
    if (rxState.uLastSet < SET_COUNT)
        m_eLastSet = static_cast<Set>(rxState.uLastSet);
}
