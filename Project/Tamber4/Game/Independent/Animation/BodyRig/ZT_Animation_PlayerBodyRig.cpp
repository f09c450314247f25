/*
 * Works out a player's apparent aim directly from the desired aim, without easing, and decides
 * when the legs may turn. Each aim update sorts the yaw into zones against the clamps; an able
 * player's yaw then follows from the zone alone, while an incapacitated player's passes through a
 * state machine that holds a side, sweeps across to the other on a timer, or blends back to the
 * aim. Sweep durations and curves come from a table shared by all player rigs, which Initialise
 * fills from blueprints and each rig points into.
 */
#include "Project/Tamber4/Game/Independent/Animation/BodyRig/ZT_Animation_PlayerBodyRig.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Maths/Tolva_Interpolate.h"
#include "Tolva/Independent/Core/Tolva_Graph.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <algorithm>
#include <cmath>

namespace ZT_Animation_PlayerBodyRig_Local
{
namespace
{
// Leaves a wedge of 10 degrees in all, 5 on each side of straight behind.
constexpr float kfBehindYaw = 175.0f * ZT_Animation_BodyRig::kfDegrees;
constexpr float kfLerpRate = 5.0f;
constexpr float kfLerpStepLimit = 10.0f;
constexpr unsigned int kuPlayerType = Tolva_GetHashID("Player");
constexpr unsigned int kuFlipDuration = Tolva_GetHashID("FlipDuration");
constexpr unsigned int kuFlipCurve = Tolva_GetHashID("FlipCurve");
// Initialise uses one index for both the hashes and the stance data, so a reordered hash would
// load one stance's values into another. These checks turn that into a compile error.
static_assert(ZT_Animation_PlayerBodyRig::kauStanceBlueprintHashes[0] == Tolva_GetHashID("BodyRig_Standing"));
static_assert(ZT_Animation_PlayerBodyRig::kauStanceBlueprintHashes[1] == Tolva_GetHashID("BodyRig_Crouching"));
static_assert(ZT_Animation_PlayerBodyRig::kauStanceBlueprintHashes[2] == Tolva_GetHashID("BodyRig_Proned"));
static_assert(ZT_Animation_PlayerBodyRig::kauStanceBlueprintHashes[3] == Tolva_GetHashID("BodyRig_Incapacitated"));
static_assert(ZT_Animation_PlayerBodyRig::kauStanceBlueprintHashes[4] == Tolva_GetHashID("BodyRig_Moving"));

// Rigs keep pointers to these entries, so a change made through Initialise or SetStanceData
// reaches them without a new lookup.
ZT_Animation_PlayerBodyRig::PlayerBodyRig_StanceData s_axStanceData[ZT_Animation_PlayerBodyRig::STANCE_COUNT];
} // namespace
} // namespace ZT_Animation_PlayerBodyRig_Local

using namespace ZT_Animation_PlayerBodyRig_Local;

ZT_Animation_PlayerBodyRig::ZT_Animation_PlayerBodyRig(ZT_ClientEntity_Actor& rxActor) : ZT_Animation_BodyRig(rxActor) {}

// Where the type or a stance's blueprint is missing, the entries stay as they were. A found
// blueprint without a duration also keeps the old one, but one without a curve clears the curve,
// which makes the flip linear.
void ZT_Animation_PlayerBodyRig::Initialise()
{
    if (!Tolva_Blueprint_System::TypeExists(kuPlayerType))
        return;
    for (unsigned int u = 0; u < STANCE_COUNT; ++u)
    {
        Tolva_Blueprint const* const pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(kuPlayerType, kauStanceBlueprintHashes[u]);
        if (!pxBlueprint)
            continue;
        PlayerBodyRig_StanceData& rxData = s_axStanceData[u];
        float const fDuration = pxBlueprint->GetParameterAsFloat(kuFlipDuration, rxData.fFlipDuration);
        // A duration that is no number keeps the one there.
        if (std::isfinite(fDuration))
            rxData.fFlipDuration = fDuration;
        unsigned int const uCurve = pxBlueprint->GetParameterAsHash(kuFlipCurve, 0);
        rxData.pxFlipCurve = uCurve ? Tolva_Blueprint_System::GetGraph<float>(kuPlayerType, uCurve) : nullptr;
    }
}

// An index past the end reads the last stance's data, whereas SetStanceData ignores such an index.
ZT_Animation_PlayerBodyRig::PlayerBodyRig_StanceData const& ZT_Animation_PlayerBodyRig::GetStanceData(unsigned int uStance)
{
    return s_axStanceData[std::min(uStance, static_cast<unsigned int>(STANCE_COUNT) - 1)];
}

void ZT_Animation_PlayerBodyRig::SetStanceData(unsigned int uStance, PlayerBodyRig_StanceData const& rxData)
{
    if (uStance < STANCE_COUNT)
        s_axStanceData[uStance] = rxData;
}

// Being incapacitated wins over aiming over a ledge when both hold.
ZT_BodyRig_Clamps ZT_Animation_PlayerBodyRig::GetAimClamps() const
{
    if (m_xFacts.bIncapacitated)
        return s_xPlayerIncapacitatedAimClamps;
    if (m_xFacts.bAimingOverLedge)
        return s_xPlayerAimOverLedgeClamps;
    return s_xPlayerDefaultAimClamps;
}

// A flip takes half as long while a turn is playing: 0.4 s becomes 0.2 s. Zero, as before any
// stance is chosen, keeps RunFlipStateMachine from starting flips.
float ZT_Animation_PlayerBodyRig::GetFlipDuration() const
{
    if (!m_pxStanceData)
        return 0.0f;
    float const fDuration = m_pxStanceData->fFlipDuration;
    return m_bTurnActive && !m_bTurnFinished ? fDuration * 0.5f : fDuration;
}

// Takes the time run since the flip began and gives its progress. A zero duration counts as
// finished.
float ZT_Animation_PlayerBodyRig::CalcFromGraphicCurve(float fX) const
{
    float const fDuration = GetFlipDuration();
    float const fT = fDuration > 0.0f ? fX / fDuration : 1.0f;
    Tolva_Graph<float> const* const pxCurve = GetFlipCurve();
    if (!pxCurve)
        return fT;
    float const fV = Tolva_Interpolate::GetCurveValue(pxCurve->GetValueAtTime(fT), 0);
    // Eases the curve's value in and out: 0, 0.5 and 1 stay put, while 0.25 becomes about 0.10.
    return fV * fV * fV * (6.0f * fV * fV - 15.0f * fV + 10.0f);
}

// -------------------------------------------------------------------------
// Aim.

ZT_Animation_PlayerBodyRig::YawControlZones ZT_Animation_PlayerBodyRig::GetZones() const
{
    ZT_BodyRig_Clamps const xClamps = GetAimClamps();
    float const fLimit = xClamps.fYaw * kfDegrees;
    YawControlZones xZones;
    GetPitchAndYawFromVector(m_xDesiredAim, m_xFacts.xOrientation, xZones.fAimPitch, xZones.fAimYaw);
    xZones.fAimPitch += m_xFacts.fRecoilBounce;
    float const fYaw = xZones.fAimYaw;
    if (fYaw < -fLimit)
    {
        xZones.bPastLeft = true;
        // For a player who is not incapacitated, every yaw past a limit counts as behind. An
        // incapacitated one must also reach 175 degrees; short of that, the side is clear enough
        // to flip towards.
        bool const bNotBehind = m_xFacts.bIncapacitated && fYaw > -kfBehindYaw;
        xZones.bPastLeftNotBehind = bNotBehind;
        xZones.bBehind = !bNotBehind;
    }
    else if (fYaw > fLimit)
    {
        xZones.bPastRight = true;
        bool const bNotBehind = m_xFacts.bIncapacitated && fYaw < kfBehindYaw;
        xZones.bPastRightNotBehind = bNotBehind;
        xZones.bBehind = !bNotBehind;
    }
    else
        xZones.bInside = true;
    return xZones;
}

void ZT_Animation_PlayerBodyRig::UpdateAimAnims(float fTimeStep)
{
    // The stance is not chosen again during a flip, as a different duration or curve would make
    // the sweep jump. Otherwise incapacitated comes first, then prone, then moving, so a crouched
    // player on the move uses the moving data.
    if (!IsYawFlipping())
    {
        unsigned int uStance = STANCE_CROUCHING;
        if (m_xFacts.bIncapacitated)
            uStance = STANCE_INCAPACITATED;
        else if (m_xFacts.uStance == ZT_ACTORSTANCE_PRONE)
            uStance = STANCE_PRONED;
        else if (m_xFacts.uMovementSpeed >= 1)
            uStance = STANCE_MOVING;
        else if (m_xFacts.uStance != ZT_ACTORSTANCE_CROUCHING)
            uStance = STANCE_STANDING;
        m_pxStanceData = &GetStanceData(uStance);
    }
    YawControlZones const xZones = GetZones();
    ZT_BodyRig_Clamps const xClamps = GetAimClamps();
    float const fLimit = xClamps.fYaw * kfDegrees;
    float const fYaw = xZones.fAimYaw;
    if (!m_xFacts.bIncapacitated)
    {
        m_iYawState = xZones.bInside ? YAW_FREE : (xZones.bPastLeft ? YAW_HELD_LEFT : YAW_HELD_RIGHT);
        // Past the limit the yaw is held, then folds back to 0 as the aim goes round behind. With
        // a limit of 45 degrees, -60 gives -45 and -170 gives -10. Both sides reach 0 at 180, so
        // crossing behind causes no jump from left to right.
        if (m_iYawState == YAW_HELD_LEFT)
            m_fApparentAimYaw = std::min(std::max(std::fabs(fYaw + 0.5f * kfPi) - 0.5f * kfPi, -fLimit), 0.0f);
        else if (m_iYawState == YAW_HELD_RIGHT)
            m_fApparentAimYaw = std::min(std::max(0.5f * kfPi - std::fabs(fYaw - 0.5f * kfPi), 0.0f), fLimit);
        else
            m_fApparentAimYaw = fYaw;
    }
    else
    {
        // The order matters: the state is settled first, GetFlipYaw turns it into a yaw and may
        // change it again, and ApplyReset tests the state that results.
        RunFlipStateMachine(xZones);
        m_fApparentAimYaw = ApplyReset(xZones, GetFlipYaw(xZones, fTimeStep), fTimeStep);
    }
    float const fPitchLimit = xClamps.fPitch * kfDegrees;
    m_fApparentAimPitch = std::clamp(xZones.fAimPitch, -fPitchLimit, fPitchLimit);
    UpdateApparentAimParametrics();
}

void ZT_Animation_PlayerBodyRig::RunFlipStateMachine(YawControlZones const& rxZones)
{
    // Behind the player the two sides meet, so the state is left alone there and small movements
    // across the back start no flip.
    if (rxZones.bBehind)
        return;
    float const fDuration = GetFlipDuration();
    bool const bCanFlip = fDuration > 0.0f;
    // A flip state with no time left means the sweep ended without meeting the aim, which is
    // inside by now; the sweep then runs back the other way to find it. From a held side, the aim
    // is simply free again.
    if (rxZones.bInside && !IsYawFlipping())
    {
        if (m_iYawState == YAW_FLIP_TO_LEFT && bCanFlip)
            m_iYawState = YAW_FLIP_TO_RIGHT, m_fFlipTimer = fDuration;
        else if (m_iYawState == YAW_FLIP_TO_RIGHT && bCanFlip)
            m_iYawState = YAW_FLIP_TO_LEFT, m_fFlipTimer = fDuration;
        else
            m_iYawState = YAW_FREE;
        return;
    }
    switch (m_iYawState)
    {
    case YAW_HELD_LEFT:
        // Only an aim that is clearly past the opposite limit starts a flip; one that comes back
        // inside is freed above.
        if (rxZones.bPastRightNotBehind && bCanFlip)
            m_iYawState = YAW_FLIP_TO_RIGHT, m_fFlipTimer = fDuration;
        break;
    case YAW_HELD_RIGHT:
        if (rxZones.bPastLeftNotBehind && bCanFlip)
            m_iYawState = YAW_FLIP_TO_LEFT, m_fFlipTimer = fDuration;
        break;
    case YAW_FREE:
        if (rxZones.bPastLeft)
            m_iYawState = YAW_HELD_LEFT;
        else if (rxZones.bPastRight)
            m_iYawState = YAW_HELD_RIGHT;
        break;
    // Reversing swaps the time run and the time left, so a linear sweep turns round where it
    // stands. With 0.3 s of 0.4 left, 0.1 s remains for the way back.
    case YAW_FLIP_TO_LEFT:
        if (rxZones.bPastRightNotBehind && bCanFlip)
            m_iYawState = YAW_FLIP_TO_RIGHT, ReverseFakeTweenTimer(fDuration);
        break;
    case YAW_FLIP_TO_RIGHT:
        if (rxZones.bPastLeftNotBehind && bCanFlip)
            m_iYawState = YAW_FLIP_TO_LEFT, ReverseFakeTweenTimer(fDuration);
        break;
    default: break;
    }
}

float ZT_Animation_PlayerBodyRig::GetFlipYaw(YawControlZones const& rxZones, float fTimeStep)
{
    float const fLimit = GetAimClamps().fYaw * kfDegrees;
    float const fYaw = rxZones.fAimYaw;
    switch (m_iYawState)
    {
    case YAW_FREE: return fYaw;
    case YAW_HELD_RIGHT: return fLimit;
    case YAW_HELD_LEFT: return -fLimit;
    default: break;
    }
    // The time is up, so the sweep ends held on the side it was heading for.
    if (m_fFlipTimer <= 0.0f)
    {
        bool const bLeft = m_iYawState == YAW_FLIP_TO_LEFT;
        m_iYawState = bLeft ? YAW_HELD_LEFT : YAW_HELD_RIGHT;
        return bLeft ? -fLimit : fLimit;
    }
    // A flip to the right runs from minus the limit to plus the limit, and one to the left is
    // mirrored. With 0.1 s of 0.4 left and no curve, progress is 0.75, which gives half the limit
    // on the side headed for.
    float fT = CalcFromGraphicCurve(GetFlipDuration() - m_fFlipTimer);
    if (m_iYawState == YAW_FLIP_TO_LEFT)
        fT = 1.0f - fT;
    float const fTwoT = 2.0f * (fT - 0.5f);
    float const fFlip = fTwoT * fLimit;
    float const fPrevious = m_fApparentAimYaw;
    // Testing the whole span since the last apparent yaw keeps a fast sweep from stepping over the
    // aim: going from 10 to 30 degrees meets an aim at 20.
    if ((fYaw >= std::min(fFlip, fPrevious)) && (fYaw <= std::max(fFlip, fPrevious)))
    {
        // The sweep has met the aim: the aim is free again.
        m_iYawState = YAW_FREE;
        m_fFlipTimer = 0.0f;
        return fYaw;
    }
    // Counted down after the yaw is worked out, so a new flip's first update still shows the side
    // it leaves.
    m_fFlipTimer = std::max(m_fFlipTimer - fTimeStep, 0.0f);
    return fFlip;
}

// With optics in use, a held or sweeping yaw would leave the view off the aim, so it is blended
// onto the aim over kfResetTime. Once begun, the blend runs to its end even if the optics are put
// away.
float ZT_Animation_PlayerBodyRig::ApplyReset(YawControlZones const& rxZones, float fFlipYaw, float fTimeStep)
{
    bool const bOptics = m_xFacts.bScope || m_xFacts.bAimingDownSights || m_xFacts.bBinoculars || m_xFacts.iAimDirectionUsage == 1;
    if (rxZones.bInside && !m_bResetInProgress && bOptics && m_iYawState != YAW_FREE)
    {
        m_bResetInProgress = true;
        m_fResetTime = kfResetTime;
    }
    if (!m_bResetInProgress)
        return fFlipYaw;
    // Starts at 1, so the first update returns the flip yaw unchanged; with half the time left,
    // the result is midway between the two yaws.
    float const fWeight = m_fResetTime / kfResetTime;
    float const fYaw = fFlipYaw * fWeight + rxZones.fAimYaw * (1.0f - fWeight);
    m_fResetTime -= fTimeStep;
    if (m_fResetTime <= 0.0f)
    {
        m_fResetTime = 0.0f;
        // From the next update on, the yaw follows the aim itself, where the blend has arrived.
        m_iYawState = YAW_FREE;
        m_bResetInProgress = false;
    }
    return fYaw;
}

// -------------------------------------------------------------------------
// Turning.

void ZT_Animation_PlayerBodyRig::CalculateIntendedTurnAngleLerped(float fGameTimeStep)
{
    float const fOld = m_fLerpedTurnAngle;
    // A step of 0.02 s closes a tenth of the gap: from 0 towards 1.0 it moves to 0.1.
    float fNew = fOld + (m_fIntendedTurnAngle - fOld) * kfLerpRate * fGameTimeStep;
    if (fGameTimeStep * std::fabs(fNew - fOld) > kfLerpStepLimit)
        fNew = fOld + (fNew > fOld ? kfLerpStepLimit : -kfLerpStepLimit);
    m_fLerpedTurnAngle = fNew;
}

int ZT_Animation_PlayerBodyRig::GetPossibleTurnType() const
{
    if (m_xFacts.bSequenceRunning || m_xFacts.bMoveInProgress)
        return TURN_NONE;
    // The player must have been still before as well as now, so the update in which movement stops
    // plays no turn yet.
    if (m_xFacts.uMovementSpeed != 0 || m_xFacts.uPreviousMovementSpeed != 0)
        return TURN_NONE;
    // Lying prone counts as aiming even with no item raised.
    bool const bAiming = m_xFacts.bAimingDownSights || m_xFacts.bItemAimingVisible || m_xFacts.bBinoculars ||
                         m_xFacts.uStance == ZT_ACTORSTANCE_PRONE || m_xFacts.bThrowReady;
    if (!bAiming || m_xFacts.bEmergingFromCover)
        return TURN_NONE;
    return !m_xFacts.bInVehicle && !m_xFacts.bMountingVehicle ? TURN_TO_AIM : TURN_NONE;
}

bool ZT_Animation_PlayerBodyRig::ShouldInterruptTurns() const
{
    int const iType = m_iTurnType;
    if (m_xFacts.uStance == ZT_ACTORSTANCE_PRONE && !m_xFacts.bAimingDownSights &&
        (iType == TURN_TO_AIM || iType == TURN_REQUESTED_STILL))
    {
        // A prone turn is dropped once the aim calls for the opposite direction; an intended angle
        // of exactly 0 counts as negative here.
        if ((m_fIntendedTurnAngle > 0.0f) != m_bTurningPositive)
            return true;
    }
    else if (iType == TURN_TO_MOVEMENT || iType == TURN_REQUESTED_MOVING)
    {
        float const fSize = std::fabs(m_fIntendedTurnAngle);
        if ((m_iTurnAngleClass == 180 && fSize > 225.0f * kfDegrees) || (m_iTurnAngleClass == 90 && fSize > 189.0f * kfDegrees))
            return true;
    }
    // These end a turn of any type, and are also reached when the angle tests above find nothing.
    return m_xFacts.bSequenceRunning || m_xFacts.fPhysicsCountdown > 0.0f || m_xFacts.bIncapacitated || m_xFacts.bFalling ||
           m_xFacts.bItemInterruptsTurns;
}
