/*
 * Turns an actor's wanted aim and head directions into yaw and pitch parametrics and runs the
 * turns of its body. Update gathers fresh facts from the actor, then steps the smoothing of aim
 * and head; UpdateTurning works apart from it and starts, continues or ends a turn. The facts come
 * through a replaceable neighbours object, so the maths reads m_xFacts instead of asking the
 * actor. Angles are in radians, yaw is measured from the body's facing (column 2 of its
 * orientation), and 0.5 is the centre of a parametric. GetState and RestoreState carry aim and
 * head over to a rig made anew.
 */
#include "Project/Tamber4/Game/Independent/Animation/BodyRig/ZT_Animation_BodyRig.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_AnimationHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_FlinchHandler.h"
#include "Project/Tamber4/Game/Independent/Animation/BodyRig/ZT_Animation_BodyRig_State.h"
#include "Project/Tamber4/Game/Independent/Animation/BodyRig/ZT_Animation_NPCBodyRig.h"
#include "Project/Tamber4/Game/Independent/Animation/BodyRig/ZT_Animation_PlayerBodyRig.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_PhysicsObjectHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_ControllerData.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Graph.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_System.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace ZT_Animation_BodyRig_Local
{
namespace
{
ZT_BodyRig_Neighbours s_xDefaultRigNeighbours;
// Null means the default object above is in use. The pointer is not owned, so whatever is set here
// must outlive its use by the rigs.
ZT_BodyRig_Neighbours* s_pxRigNeighbours = nullptr;

// Compared with the squared length, not the length.
constexpr float kfUnitTolerance = 0.00001f;
constexpr float kfMinHorizontal = 0.01f;

// A zero or NaN vector gives no direction. The setters below drop such input and keep what they
// had.
bool Usable(Tolva_Vector_3 const& rxV)
{
    return !std::isnan(rxV.x) && !std::isnan(rxV.y) && !std::isnan(rxV.z) && rxV.MagnitudeSqd() > 0.0f;
}

// A vector already close to unit length comes back untouched, so a direction normalised once does
// not drift by rounding when it is passed through again.
Tolva_Vector_3 Normalised(Tolva_Vector_3 xV)
{
    if (std::fabs(xV.MagnitudeSqd() - 1.0f) >= kfUnitTolerance)
        xV.Normalise();
    return xV;
}

Tolva_Vector_3 Horizontal(Tolva_Vector_3 const& rxV) { return Tolva_Vector_3(rxV.x, 0.0f, rxV.z); }

// Brings an angle into the range from -pi up to, but not including, pi. 270 degrees becomes 450,
// then 90 after fmod, and ends as -90.
float WrapAngle(float fAngle)
{
    fAngle = std::fmod(fAngle + ZT_Animation_BodyRig::kfPi, 2.0f * ZT_Animation_BodyRig::kfPi);
    // fmod keeps the sign of its input, so a negative sum needs one more full circle: -270 degrees
    // gives -90 here, then 270, and ends as 90.
    if (fAngle < 0.0f)
        fAngle += 2.0f * ZT_Animation_BodyRig::kfPi;
    return fAngle - ZT_Animation_BodyRig::kfPi;
}

// The actor's layer handler is in a state that lists the turn-end property
// (with any value), and the controller that handler plays has reached the
// end of its time in the actor's animation.
bool TurnLayerAtEnd(ZT_ClientEntity_Actor const& rxActor)
{
    Tolva_Animation_Layer_Handler const* const pxLayers = rxActor.GetLayerHandler();
    Tolva_Animation const* const pxAnimation = rxActor.GetAnimation();
    if (!pxLayers || !pxAnimation || !(pxLayers->GetFlags() & Tolva_Animation_Layer_Handler::FLAG_ACTIVE))
        return false;
    Tolva_Animation_Layer_Graph const* const pxGraph = pxLayers->GetGraph();
    // The key stays -1 without a graph, so the state lookup below, which dereferences the graph,
    // runs only when there is one.
    int const iKey = pxGraph ? pxGraph->m_xLookupTable.FindKeyIndex(ZT_Animation_BodyRig::kuTurnEndPropertyHash) : -1;
    Tolva_Animation_Layer_State const* const pxState = iKey >= 0 ? pxLayers->GetState(*pxGraph, pxLayers->GetLayerData().GetCurrent()) : nullptr;
    if (!pxState)
        return false;
    bool bListed = false;
    // A slot holding 0xFF is skipped, so it cannot match even a key index of 255.
    for (unsigned int u = 0; u < Tolva_Animation_Layer_State::kuNumSpecified; ++u)
        bListed = bListed || (pxState->m_auSpecifiedKeys[u] != 0xFF && pxState->m_auSpecifiedKeys[u] == iKey);
    Tolva_AnimationController_Animation const* const pxController =
        bListed ? pxAnimation->GetControllerData().FindControllerAnimation(pxLayers->GetPlaybackRecord().m_uBestControllerID) : nullptr;
    // The parametric timer counts the animation as a fraction, so 1 is its end whatever its length
    // in seconds.
    return pxController && pxController->GetParametricTimer() >= 1.0f;
}
} // namespace
} // namespace ZT_Animation_BodyRig_Local

using namespace ZT_Animation_BodyRig_Local;

// Passing null brings the default object back.
void ZT_BodyRig_Neighbours::Set(ZT_BodyRig_Neighbours* pxNeighbours) { s_pxRigNeighbours = pxNeighbours; }

ZT_BodyRig_Neighbours& ZT_BodyRig_Neighbours::Get() { return s_pxRigNeighbours ? *s_pxRigNeighbours : s_xDefaultRigNeighbours; }

// Tests the pointer and not the object, so the default object set explicitly would still count as
// replaced.
bool ZT_BodyRig_Neighbours::AreDefault() { return s_pxRigNeighbours == nullptr; }

ZT_BodyRig_Facts ZT_BodyRig_Neighbours::GatherFacts(ZT_ClientEntity_Actor const& rxActor)
{
    ZT_BodyRig_Facts xFacts;
    GatherFactsInto(rxActor, xFacts);
    return xFacts;
}

void ZT_BodyRig_Neighbours::GatherFactsInto(ZT_ClientEntity_Actor const& rxActor, ZT_BodyRig_Facts& rxFacts, bool bPlayerFacts)
{
    // Everything goes back to its default first, so a fact that is skipped below (no player facts,
    // no flinch handler, no hands, no target move direction) does not keep its value from the
    // update before.
    rxFacts = ZT_BodyRig_Facts();
    rxFacts.bPlayer = rxActor.IsPlayer();
    rxFacts.bAI = rxActor.IsAIActor();
    rxFacts.bLocalPlayer = rxActor.IsLocalPlayer();
    rxFacts.bReducedAnimation = (rxActor.GetStateFlags() & ZT_Actor_AnimationHandler::kuStateReducedAnimation) != 0;
    rxFacts.bIncapacitated = rxActor.IsIncapacitated();
    // Both the vehicle and the passenger type must be set; an actor with only one of them counts
    // as on foot.
    rxFacts.bInVehicle = rxActor.GetVehicleType() != ZT_ClientEntity_Actor::kuNoVehicle &&
                        rxActor.GetPassengerType() != ZT_ClientEntity_Actor::kuNoVehicle;
    rxFacts.uStance = rxActor.GetStance();
    rxFacts.uMovementSpeed = rxActor.GetMovementSpeed();
    rxFacts.uPreviousMovementSpeed = rxActor.GetPreviousMovementSpeed();
    ZT_ServerEntity_Actor const* const pxServer = ZT_ServerEntity_Actor::GetList().FindEntity(rxActor.GetGuid(), true);
    // Where the server list has no entity for this guid, the client's own speed stands in, so the
    // two speeds then compare equal.
    rxFacts.uServerMovementSpeed = pxServer ? static_cast<unsigned int>(pxServer->GetMovementSpeed()) : rxFacts.uMovementSpeed;
    rxFacts.xOrientation = rxActor.GetCurrentOrientation();
    rxActor.GetCurrentVelocity(rxFacts.xVelocity);
    if (rxActor.GetTargetMoveDirection().MagnitudeSqd() > 0.0f)
        rxFacts.xMoveDirection = rxActor.GetTargetMoveDirection();
    rxFacts.bAimingDownSights = rxActor.IsAimingDownSights(false);
    if (bPlayerFacts)
        GatherPlayerFacts(rxActor, rxFacts);
    if (ZT_Actor_FlinchHandler const* const pxFlinch = ZT_Actor_FlinchHandler::Find(rxActor))
        rxFacts.bFlinching = pxFlinch->IsPlayingFlinch();
    // The full-body layer's sequence: any blocks the player's turns, all but
    // the free-turning one the NPC's.
    rxFacts.bSequenceRunning = rxActor.IsSequenceInProgress();
    // While the free-turning sequence runs, bSequenceRunning is true and bTurnBlocked is false;
    // any other sequence sets both.
    rxFacts.bTurnBlocked = rxFacts.bSequenceRunning && !rxActor.IsSequenceInProgress(ZT_Animation_NPCBodyRig::kuFreeTurnSequenceHash);
    // The animation's root motion turns the body.
    Tolva_Vector_3 xTurnAxis;
    float fTurnRate = 0.0f;
    rxActor.GetAngularVelocityFromAnimation(xTurnAxis, fTurnRate);
    rxFacts.bAnimationTurning = fTurnRate != 0.0f;
    rxFacts.bLayerTurnDone = TurnLayerAtEnd(rxActor);
    GatherItemFacts(rxActor.GetEquipment(0), rxFacts, bPlayerFacts);
}

// What only the player rig reads: the cover, mounting, moves in progress,
// the aim direction's use, falling and the floor countdown.
void ZT_BodyRig_Neighbours::GatherPlayerFacts(ZT_ClientEntity_Actor const& rxActor, ZT_BodyRig_Facts& rxFacts)
{
    rxFacts.bMountingVehicle = rxActor.IsMounting();
    rxFacts.xCoverNormal = rxActor.GetCoverNormal();
    rxFacts.uCoverState = rxActor.GetCoverState();
    rxFacts.bEmergingFromCover = rxActor.IsEmergingFromCover();
    rxFacts.iAimDirectionUsage = rxActor.GetAimDirectionUsage();
    unsigned int uMove = 0;
    rxFacts.bMoveInProgress = rxActor.GetCurrentMoveID(uMove);
    rxFacts.bFalling = rxActor.IsFalling();
    // Without a physics handler the countdown keeps its default.
    if (ZT_Actor_PhysicsObjectHandler const* const pxPhysics = rxActor.GetPhysicsObjectHandler())
        rxFacts.fPhysicsCountdown = pxPhysics->GetCountdown();
}

// The current item's: its recoil bounce, a visible aim, its use (firing,
// reloading or a throw), the optic it aims through, a throw held ready and
// whether it interrupts turns (the last four the player rig's only). Without
// hands all stay neutral.
void ZT_BodyRig_Neighbours::GatherItemFacts(ZT_Equipment_Interface const& rxHands, ZT_BodyRig_Facts& rxFacts, bool bPlayerFacts)
{
    if (!rxHands.Exists())
        return;
    rxFacts.fRecoilBounce = rxHands.CurrentRecoilBounce();
    rxFacts.bItemAimingVisible = rxHands.CurrentAimingStateVisible(false) != 0;
    rxFacts.bUsingItem = rxHands.IsCurrentFiring(true) || rxHands.IsCurrentReloading(true) || rxHands.IsCurrentBeingThrown(false, false, true, false);
    if (!bPlayerFacts)
        return;
    // Binoculars and scope exclude each other: both need the optical aiming state, and the item's
    // category then picks one. Binoculars held but not looked through set neither.
    bool const bThroughOptic = rxHands.CurrentAimingState() == static_cast<unsigned int>(ZT_AIMINGSTATE_WITH_OPTICAL);
    bool const bBinoculars = rxHands.CurrentCategory() == static_cast<unsigned int>(ZT_ITEMCATEGORY_BINOCULARS);
    rxFacts.bBinoculars = bThroughOptic && bBinoculars;
    rxFacts.bScope = bThroughOptic && !bBinoculars;
    rxFacts.bThrowReady = rxHands.IsCurrentHeldForThrow();
    rxFacts.bItemInterruptsTurns = rxHands.CurrentInteruptsTurns();
}

// -------------------------------------------------------------------------
// Construction.

ZT_Animation_BodyRig::ZT_Animation_BodyRig(ZT_ClientEntity_Actor& rxActor) : m_pxActor(&rxActor)
{
    // The facts have to come first: the choice of smoothing and the starting directions below both
    // read them. The rig keeps a plain pointer to the actor, which must therefore outlive it.
    RefreshFacts();
    m_xPublishedFacts = m_xFacts;
    if (!m_xFacts.bLocalPlayer)
    {
        // The local player gets no interpolators, so his aim and head follow their input at once.
        // The methods below test for an interpolator to tell the two cases apart.
        m_pxAimInterpolator.emplace();
        m_pxAimHeightInterpolator.emplace();
        m_pxHeadInterpolator.emplace();
    }
    Tolva_Vector_3 const xFacing = m_xFacts.xOrientation.GetColumn(2);
    // Both directions start at the body's facing. The instant reset also sets the interpolators'
    // current values, so nothing swings in from a default direction on the first update. It must
    // follow the emplace calls, as a reset skips interpolators that do not exist.
    ResetAimDirection(xFacing, true);
    ResetHeadDirection(xFacing, true);
}

ZT_Animation_BodyRig::~ZT_Animation_BodyRig() = default;

// The kind of rig is chosen once, from IsPlayer at the time of the call. The caller owns the
// result.
std::unique_ptr<ZT_Animation_BodyRig> ZT_Animation_BodyRig::Create(ZT_ClientEntity_Actor& rxActor)
{
    if (rxActor.IsPlayer())
        return std::make_unique<ZT_Animation_PlayerBodyRig>(rxActor);
    return std::make_unique<ZT_Animation_NPCBodyRig>(rxActor);
}

void ZT_Animation_BodyRig::RefreshFacts()
{
    // The default path writes straight into m_xFacts and can leave out the facts only a player rig
    // reads; a replaced neighbours object hands back a complete set by value.
    if (ZT_BodyRig_Neighbours::AreDefault())
        ZT_BodyRig_Neighbours::GatherFactsInto(*m_pxActor, m_xFacts, m_bPlayerFacts);
    else
        m_xFacts = ZT_BodyRig_Neighbours::Get().GatherFacts(*m_pxActor);
}

// Zero when the body faces +z and positive toward +x: a facing of (1, 0, 0) gives 90 degrees.
float ZT_Animation_BodyRig::GetBodyYaw() const
{
    Tolva_Vector_3 const xFacing = m_xFacts.xOrientation.GetColumn(2);
    return std::atan2(xFacing.x, xFacing.z);
}

ZT_BodyRig_Clamps ZT_Animation_BodyRig::GetAimClamps() const
{
    // The order is the priority: an incapacitated actor keeps its own limits even while aiming
    // over a ledge.
    if (m_xFacts.bIncapacitated)
        return s_xIncapacitatedAimClamps;
    if (m_xFacts.bAimingOverLedge)
        return s_xAimOverLedgeClamps;
    return s_xDefaultAimClamps;
}

// -------------------------------------------------------------------------
// Directions.

void ZT_Animation_BodyRig::SetAimDirection(Tolva_Vector_3 const& rxDirection, float)
{
    // The time passed in is ignored; kfAimSmoothTime is used for both interpolators.
    if (!Usable(rxDirection))
        return;
    // The wanted aim changes at once even when the current aim is smoothed, so a turn to the aim
    // is measured against the final direction and not the lagging one.
    m_xDesiredAim = Normalised(rxDirection);
    if (!m_pxAimInterpolator)
    {
        m_xCurrentAim = m_xDesiredAim;
        return;
    }
    // Heading and height are smoothed apart, and Update puts them together again.
    Tolva_Vector_3 xHorizontal = Horizontal(rxDirection);
    // An aim almost straight up or down has no dependable heading, so an AI actor takes its body's
    // facing instead: (0.005, 1, 0) has a horizontal length of 0.005, below the 0.01 limit. For
    // others a heading of exactly zero leaves the old target in place.
    if (xHorizontal.Magnitude() < kfMinHorizontal && m_xFacts.bAI)
        xHorizontal = m_xFacts.xOrientation.GetColumn(2);
    if (xHorizontal.MagnitudeSqd() > 0.0f)
        m_pxAimInterpolator->SetTargetValue(Normalised(xHorizontal), kfAimSmoothTime);
    m_pxAimHeightInterpolator->SetTargetValue(rxDirection.y, kfAimSmoothTime);
}

void ZT_Animation_BodyRig::ResetAimDirection(Tolva_Vector_3 const& rxDirection, bool bInstant)
{
    if (!Usable(rxDirection))
        return;
    // The current aim jumps here in either case. With smoothing and no instant reset the next
    // Update replaces it by the interpolated value. The wanted aim is not touched.
    m_xCurrentAim = rxDirection;
    if (!m_pxAimInterpolator)
        return;
    Tolva_Vector_3 const xHorizontal = Horizontal(rxDirection);
    float const fTime = bInstant ? 0.0f : kfAimSmoothTime;
    if (xHorizontal.MagnitudeSqd() > 0.0f)
        m_pxAimInterpolator->SetTargetValue(Normalised(xHorizontal), fTime);
    m_pxAimHeightInterpolator->SetTargetValue(rxDirection.y, fTime);
    if (bInstant)
    {
        // Takes the interpolator's target and not xHorizontal, because a vertical direction has
        // set no new target and its zero heading must not become the current value.
        m_pxAimInterpolator->SetCurrentValue(m_pxAimInterpolator->GetTargetValue());
        m_pxAimHeightInterpolator->SetCurrentValue(rxDirection.y);
    }
}

Tolva_Vector_3 const& ZT_Animation_BodyRig::GetCurrentAimDirection() const
{
    // Outside a vehicle this is the direction the animation shows, rebuilt from the apparent
    // angles; inside one it is the aim itself. The reference is to a member, so its value changes
    // with later updates.
    return m_xFacts.bInVehicle ? m_xCurrentAim : m_xApparentAim;
}

void ZT_Animation_BodyRig::SetHeadDirection(Tolva_Vector_3& rxDirection, float)
{
    // rxDirection is also an output: the caller gets back the direction really used, normalised
    // and perhaps replaced by the body's facing.
    if (!Usable(rxDirection))
        return;
    // A repeated request stops here, so it does not hand the interpolator the same target with a
    // fresh smoothing time.
    if ((m_pxHeadInterpolator && rxDirection == m_pxHeadInterpolator->GetTargetValue()) || rxDirection == m_xHeadDirection)
        return;
    Tolva_Vector_3 const xFacing = Horizontal(m_xFacts.xOrientation.GetColumn(2));
    // The head does not follow a target behind the body. Facing (0, 0, 1), a request of (0.5, 0,
    // -0.8) has a dot product of -0.8 and becomes (0, 0, 1).
    if (Horizontal(rxDirection).Dot(xFacing) < 0.0f)
        rxDirection = xFacing;
    // Checked again because the flattened facing is zero when the body points straight up or down.
    if (!Usable(rxDirection))
        return;
    rxDirection = Normalised(rxDirection);
    if (m_pxHeadInterpolator)
        m_pxHeadInterpolator->SetTargetValue(rxDirection, kfHeadSmoothTime);
    m_xHeadDirection = rxDirection;
}

void ZT_Animation_BodyRig::ResetHeadDirection(Tolva_Vector_3 const& rxDirection, bool bInstant)
{
    // Unlike SetHeadDirection this takes the direction as given, neither normalised nor tested for
    // lying behind the body.
    if (!Usable(rxDirection))
        return;
    if (m_pxHeadInterpolator)
    {
        m_pxHeadInterpolator->SetTargetValue(rxDirection, bInstant ? 0.0f : kfHeadSmoothTime);
        if (bInstant)
            m_pxHeadInterpolator->SetCurrentValue(rxDirection);
    }
    m_xHeadDirection = rxDirection;
}

Tolva_Vector_3 ZT_Animation_BodyRig::GetHeadDirection() const
{
    return m_pxHeadInterpolator ? m_pxHeadInterpolator->GetCurrentValue() : m_xHeadDirection;
}

Tolva_Vector_3 ZT_Animation_BodyRig::GetCurrentHeadDirection() const
{
    return m_xFacts.bInVehicle ? GetHeadDirection() : m_xApparentHead;
}

// Yaw is relative to the body's heading, while pitch is measured from the world's horizontal
// plane, so a tilted body does not change it. With the body facing (1, 0, 0) and rxV at (0, 0,
// -1), fPhi is 90 degrees, the yaw comes out as 90 degrees and the pitch as 0.
void ZT_Animation_BodyRig::GetPitchAndYawFromVector(Tolva_Vector_3 const& rxV, Tolva_Matrix_3x3 const& rxM, float& rfPitch,
                                                    float& rfYaw)
{
    Tolva_Vector_3 const xFacing = rxM.GetColumn(2);
    // A body facing straight up or down has no heading, so the yaw is then measured from +z. The
    // test also avoids atan2 of signed zeros, which can give pi.
    float const fPhi = (xFacing.x == 0.0f && xFacing.z == 0.0f) ? 0.0f : std::atan2(xFacing.x, xFacing.z);
    float const fCos = std::cos(fPhi);
    float const fSin = std::sin(fPhi);
    rfYaw = std::atan2(rxV.x * fCos - rxV.z * fSin, rxV.x * fSin + rxV.z * fCos);
    // The second argument is the horizontal length of rxV, found by projecting it on its own
    // heading (body heading plus yaw). It is not negative beyond rounding, which keeps the pitch
    // within 90 degrees either way.
    rfPitch = std::atan2(rxV.y, rxV.x * std::sin(fPhi + rfYaw) + rxV.z * std::cos(fPhi + rfYaw));
}

// -------------------------------------------------------------------------
// The state a rig made anew goes on from.

namespace ZT_Animation_BodyRig_Local
{
namespace
{
// Value is a vector for the aim and head turnings and a float for the aim height; PutSmoothing
// takes the values back in the same order.
template <class Interpolator, class Value>
void TakeSmoothing(Interpolator const& rxFrom, Value& rxStart, Value& rxTarget, Value& rxCurrent, float& rfElapsed, float& rfDuration)
{
    rxStart = rxFrom.GetStartValue();
    rxTarget = rxFrom.GetTargetValue();
    rxCurrent = rxFrom.GetCurrentValue();
    rfElapsed = rxFrom.GetElapsed();
    rfDuration = rxFrom.GetDuration();
}

// From the start toward the target over the duration, the time run, then
// the current value as it stood (a turning works its rotation out from the
// start and the target as the saved one did).
template <class Interpolator, class Value>
void PutSmoothing(Interpolator& rxTo, Value const& rxStart, Value const& rxTarget, Value const& rxCurrent, float fElapsed, float fDuration)
{
    // The order matters: the start has to be the current value when the target is set, and the
    // saved current value goes in last, because running the timer changes it.
    rxTo.SetCurrentValue(rxStart);
    rxTo.SetTargetValue(rxTarget, fDuration);
    if (fDuration > 0.0f && fElapsed > 0.0f)
        rxTo.UpdateTimer(fElapsed);
    rxTo.SetCurrentValue(rxCurrent);
}
} // namespace
} // namespace ZT_Animation_BodyRig_Local

void ZT_Animation_BodyRig::GetState(ZT_BodyRig_State& rxOut) const
{
    using namespace ZT_Animation_BodyRig_Local;
    rxOut = ZT_BodyRig_State();
    rxOut.fApparentAimYaw = m_fApparentAimYaw;
    rxOut.fApparentAimPitch = m_fApparentAimPitch;
    rxOut.fHeadYaw = m_fHeadYaw;
    rxOut.fHeadPitch = m_fHeadPitch;
    rxOut.fFlipTimer = m_fFlipTimer;
    rxOut.iYawState = m_iYawState;
    rxOut.xDesiredAim = m_xDesiredAim;
    rxOut.xCurrentAim = m_xCurrentAim;
    rxOut.xHeadDirection = m_xHeadDirection;
    // The orientation is the one from the last Update (or from construction), since UpdateTurning
    // may have replaced m_xFacts in the meantime. Turn progress is not part of this state.
    rxOut.xOrientation = m_xPublishedFacts.xOrientation;
    rxOut.bSmoothed = m_pxAimInterpolator && m_pxAimHeightInterpolator && m_pxHeadInterpolator;
    // Without smoothing the three interpolator records stay at their defaults, and bSmoothed tells
    // RestoreState not to read them.
    if (!rxOut.bSmoothed)
        return;
    ZT_BodyRig_State::Turning& rxAim = rxOut.xAim;
    TakeSmoothing(*m_pxAimInterpolator, rxAim.xStart, rxAim.xTarget, rxAim.xCurrent, rxAim.fElapsed, rxAim.fDuration);
    ZT_BodyRig_State::Height& rxHeight = rxOut.xAimHeight;
    TakeSmoothing(*m_pxAimHeightInterpolator, rxHeight.afValues[0], rxHeight.afValues[1], rxHeight.afValues[2], rxHeight.fElapsed,
                  rxHeight.fDuration);
    ZT_BodyRig_State::Turning& rxHead = rxOut.xHead;
    TakeSmoothing(*m_pxHeadInterpolator, rxHead.xStart, rxHead.xTarget, rxHead.xCurrent, rxHead.fElapsed, rxHead.fDuration);
}

void ZT_Animation_BodyRig::RestoreState(ZT_BodyRig_State const& rxState)
{
    using namespace ZT_Animation_BodyRig_Local;
    m_fApparentAimYaw = rxState.fApparentAimYaw;
    m_fApparentAimPitch = rxState.fApparentAimPitch;
    m_fHeadYaw = rxState.fHeadYaw;
    m_fHeadPitch = rxState.fHeadPitch;
    m_fFlipTimer = rxState.fFlipTimer;
    m_iYawState = rxState.iYawState;
    m_xDesiredAim = rxState.xDesiredAim;
    m_xCurrentAim = rxState.xCurrentAim;
    m_xHeadDirection = rxState.xHeadDirection;
    // Both copies are set: the parametrics below read m_xFacts, and a GetState before the next
    // Update reads the published one.
    m_xFacts.xOrientation = rxState.xOrientation;
    m_xPublishedFacts.xOrientation = rxState.xOrientation;
    // The saved and the new rig must both be smoothed. Otherwise the plain directions above are
    // all that is taken over and existing interpolators are left as they are.
    if (rxState.bSmoothed && m_pxAimInterpolator && m_pxAimHeightInterpolator && m_pxHeadInterpolator)
    {
        ZT_BodyRig_State::Turning const& rxAim = rxState.xAim;
        PutSmoothing(*m_pxAimInterpolator, rxAim.xStart, rxAim.xTarget, rxAim.xCurrent, rxAim.fElapsed, rxAim.fDuration);
        ZT_BodyRig_State::Height const& rxHeight = rxState.xAimHeight;
        PutSmoothing(*m_pxAimHeightInterpolator, rxHeight.afValues[0], rxHeight.afValues[1], rxHeight.afValues[2], rxHeight.fElapsed,
                     rxHeight.fDuration);
        ZT_BodyRig_State::Turning const& rxHead = rxState.xHead;
        PutSmoothing(*m_pxHeadInterpolator, rxHead.xStart, rxHead.xTarget, rxHead.xCurrent, rxHead.fElapsed, rxHead.fDuration);
    }
    // Parametrics and apparent directions are not saved but worked out again, so these calls must
    // come after the angles and the orientation are in place.
    UpdateApparentAimParametrics();
    UpdateApparentHeadParametrics();
}

// -------------------------------------------------------------------------
// Update and parametrics.

void ZT_Animation_BodyRig::Update(float fTimeStep)
{
    RefreshFacts();
    // This copy is what GetState reports, and later calls to UpdateTurning do not change it.
    m_xPublishedFacts = m_xFacts;
    UpdateAimAnims(fTimeStep);
    // The head follows its target over its own time, then takes its angles.
    if (m_pxHeadInterpolator)
        m_pxHeadInterpolator->UpdateTimer(fTimeStep);
    UpdateHead();
    if (!m_pxAimInterpolator)
        return;
    Tolva_Vector_3 const& rxHorizontal = m_pxAimInterpolator->UpdateTimer(fTimeStep);
    float const fHeight = m_pxAimHeightInterpolator->UpdateTimer(fTimeStep);
    // Written after UpdateAimAnims has run, so that call still meets the current aim left by the
    // update before. The head is the other way round, stepped before UpdateHead.
    m_xCurrentAim = Tolva_Vector_3(rxHorizontal.x, fHeight, rxHorizontal.z);
}

// Maps an angle in radians onto 0 to 1, with the limit in degrees: 0 gives 0.5, the positive limit
// gives 0 and the negative one 1. For a limit of 90, 45 degrees gives 0.25 and 120 degrees is held
// at 0. The limit must not be zero.
float ZT_Animation_BodyRig::GetParametric(float fAngle, float fLimitDegrees)
{
    float const fLimit = fLimitDegrees * kfDegrees;
    return std::clamp(0.5f - fAngle / (2.0f * fLimit), 0.0f, 1.0f);
}

void ZT_Animation_BodyRig::UpdateApparentAimParametrics()
{
    ZT_BodyRig_Clamps const xClamps = GetAimClamps();
    m_fAimYawParametric = GetParametric(m_fApparentAimYaw, xClamps.fYaw);
    m_fAimPitchParametric = GetParametric(m_fApparentAimPitch, xClamps.fPitch);
    // A unit vector in the body's own space, with z forward: yaw 90 degrees and pitch 0 give (1,
    // 0, 0). The orientation then turns it into the world. The angles go in as they stand; only
    // the parametrics are clamped.
    Tolva_Vector_3 const xLocal(std::sin(m_fApparentAimYaw) * std::cos(m_fApparentAimPitch), std::sin(m_fApparentAimPitch),
                                std::cos(m_fApparentAimYaw) * std::cos(m_fApparentAimPitch));
    m_xApparentAim = m_xFacts.xOrientation.Transform(xLocal);
}

void ZT_Animation_BodyRig::UpdateApparentHeadParametrics()
{
    // The head's limits are fixed, whereas those of the aim depend on the actor's state.
    m_fHeadYawParametric = GetParametric(m_fHeadYaw, s_xHeadClamps.fYaw);
    m_fHeadPitchParametric = GetParametric(m_fHeadPitch, s_xHeadClamps.fPitch);
    Tolva_Vector_3 const xLocal(std::sin(m_fHeadYaw) * std::cos(m_fHeadPitch), std::sin(m_fHeadPitch),
                                std::cos(m_fHeadYaw) * std::cos(m_fHeadPitch));
    m_xApparentHead = m_xFacts.xOrientation.Transform(xLocal);
}

// -------------------------------------------------------------------------
// Turning.

void ZT_Animation_BodyRig::RequestTurn(float fAngle)
{
    // Nothing turns yet. The request waits until Turn next looks for a new turn; while Turn
    // returns early for a moving actor with reduced animation, it stays pending.
    m_fRequestedTurnAngle = fAngle;
    m_bTurnRequested = true;
}

// Besides returning the angle this updates the turn's target direction, start speed and sign, so
// calling it is not a plain query. ContinueTurn calls it again on each step with the running type,
// so the angle follows a moving target and the turning body.
float ZT_Animation_BodyRig::CalculateIntendedTurnAngle(int iType)
{
    if (!m_bTurnActive || m_bTurnFinished)
        m_iTurnType = TURN_NONE;
    // The range test relies on the requested types standing next to each other in the enum. A
    // pending request wins over any type, and the target direction and start speed then stay as
    // they were.
    if ((iType >= TURN_REQUESTED_STILL && iType <= TURN_REQUESTED_MOVING_BEFORE) || m_bTurnRequested)
    {
        m_bIntendedAnglePositive = m_fRequestedTurnAngle > 0.0f;
        return m_fRequestedTurnAngle;
    }
    m_fTurnStartSpeed = 0.0f;
    Tolva_Vector_3 xTarget;
    switch (iType)
    {
    case TURN_TO_AIM: xTarget = m_xDesiredAim; break;
    // If the actor stops during the turn, the last target is kept, so the turn still has somewhere
    // to go.
    case TURN_TO_MOVEMENT: xTarget = IsMoving() ? m_xFacts.xMoveDirection : m_xTurnTargetDirection; break;
    case TURN_TO_MOVEMENT_MOVING_ON:
        xTarget = m_xFacts.xMoveDirection;
        m_fTurnStartSpeed = static_cast<float>(m_xFacts.uPreviousMovementSpeed);
        break;
    case TURN_AWAY_FROM_COVER:
    {
        // The flattened opposite of the cover normal, turned a quarter for some cover states. A
        // normal of (0, 0, -1) gives (0, 0, 1); states 2 and 4 make that (1, 0, 0), and states 1
        // and 5 make it (-1, 0, 0) unless the actor aims over a ledge.
        Tolva_Vector_3 const xAway(-m_xFacts.xCoverNormal.x, 0.0f, -m_xFacts.xCoverNormal.z);
        xTarget = xAway;
        unsigned int const uCover = m_xFacts.uCoverState;
        if (uCover == 2 || uCover == 4)
            xTarget = Tolva_Vector_3(xAway.z, 0.0f, -xAway.x);
        else if ((uCover == 1 || uCover == 5) && !m_xFacts.bAimingOverLedge)
            xTarget = Tolva_Vector_3(-xAway.z, 0.0f, xAway.x);
        if (xTarget.MagnitudeSqd() > 0.0f)
            xTarget.Normalise();
        break;
    }
    default:
        // Types without a case of their own, TURN_NONE among them, are measured against the
        // movement, or against the current aim when standing still.
        if (IsMoving())
        {
            xTarget = m_xFacts.xMoveDirection;
            m_fTurnStartSpeed = static_cast<float>(m_xFacts.uPreviousMovementSpeed);
        }
        else
            xTarget = m_xCurrentAim;
        break;
    }
    m_xTurnTargetDirection = xTarget;
    float fPitch = 0.0f;
    float fYaw = 0.0f;
    GetPitchAndYawFromVector(xTarget, m_xFacts.xOrientation, fPitch, fYaw);
    m_bIntendedAnglePositive = fYaw > 0.0f;
    return fYaw;
}

void ZT_Animation_BodyRig::PlayTurnAnim(int iType)
{
    if (iType == TURN_COVER)
    {
        Tolva_Vector_3 xFacing = Horizontal(m_xFacts.xOrientation.GetColumn(2));
        if (xFacing.MagnitudeSqd() > 0.0f)
            xFacing.Normalise();
        // The sign of the horizontal cross product tells on which side of the facing the normal
        // lies: facing (0, 0, 1) with a normal of (1, 0, 0) gives 1, a positive turn.
        m_bTurningPositive = m_xFacts.xCoverNormal.x * xFacing.z - m_xFacts.xCoverNormal.z * xFacing.x > 0.0f;
    }
    else
        m_bTurningPositive = m_fLerpedTurnAngle > 0.0f;
    m_iTurnType = iType;
    // The sense of the turn, its type and its starting orientation are fixed here, and
    // ContinueTurn keeps to that sense even when the other way round becomes shorter.
    m_xTurnStartOrientation = m_xFacts.xOrientation;
    m_fTurnTime = 0.0f;
    m_bTurnActive = true;
    float const fSize = std::fabs(m_fIntendedTurnAngle);
    // Picks the nearest of the three sizes, the limits being the midpoints between them: 60
    // degrees gives 45, 100 gives 90 and 140 gives 180. The sign does not matter here.
    m_iTurnAngleClass = fSize > 135.0f * kfDegrees ? 180 : (fSize > 67.5f * kfDegrees ? 90 : 45);
    m_fTurnValue = 0.0f;
}

void ZT_Animation_BodyRig::UpdateTurning(float fGameTimeStep)
{
    RefreshFacts();
    Turn(fGameTimeStep);
}

void ZT_Animation_BodyRig::UpdateTurning(float fGameTimeStep, ZT_BodyRig_Facts const& rxFacts)
{
    // The caller's facts stay in m_xFacts after the turn step, until the next refresh replaces
    // them.
    m_xFacts = rxFacts;
    Turn(fGameTimeStep);
}

void ZT_Animation_BodyRig::Turn(float fGameTimeStep)
{
    // A running turn is held as it is here, neither advanced nor ended.
    if (m_xFacts.bReducedAnimation && IsMoving())
        return;
    // A turn that finished on the last call falls through, so its flags are cleared and a new turn
    // may start in this call.
    if (m_bTurnActive && !m_bTurnFinished)
    {
        ContinueTurn(fGameTimeStep);
        return;
    }
    m_bTurnActive = false;
    m_bTurnFinished = false;
    int const iType = GetPossibleTurnType();
    m_fIntendedTurnAngle = std::clamp(CalculateIntendedTurnAngle(iType), -kfMaxTurnAngle, kfMaxTurnAngle);
    m_fLerpedTurnAngle = m_fIntendedTurnAngle;
    // Cleared only after the angle has been worked out, which reads the flag. The request is used
    // up even if no turn starts below.
    m_bTurnRequested = false;
    // An actor that is not a player starts turns toward its aim only.
    if (iType == TURN_NONE || (iType != TURN_TO_AIM && !m_xFacts.bPlayer))
        return;
    StartTurnIfDue(iType, fGameTimeStep);
}

void ZT_Animation_BodyRig::StartTurnIfDue(int iType, float fGameTimeStep)
{
    float const fThreshold = (m_xFacts.uStance == ZT_ACTORSTANCE_CROUCHING ? 22.5f : 45.0f) * kfDegrees;
    float const fSize = std::fabs(m_fIntendedTurnAngle);
    if (m_xFacts.bPlayer)
    {
        // Starting needs at least the threshold and ContinueTurn finishes below the same one, so a
        // player's finished turn does not start again at the same angle.
        if (fSize < fThreshold)
            m_fTurnWaitTime = 0.0f;
        else
            PlayTurnAnim(iType);
        return;
    }
    if (!m_xFacts.bAI)
        return;
    // An AI actor ignores less than 30 degrees, turns at once from 60, and in between waits for
    // more than 2 seconds in total. At 45 degrees with steps of 0.5 the wait reaches 2.5 on the
    // fifth call and the turn starts on the sixth. Dropping below 30 degrees starts the wait over.
    if (fSize < 30.0f * kfDegrees)
        m_fTurnWaitTime = 0.0f;
    else if (m_fTurnWaitTime > 2.0f || fSize >= 60.0f * kfDegrees)
        PlayTurnAnim(iType);
    else
        m_fTurnWaitTime += fGameTimeStep;
}

void ZT_Animation_BodyRig::ContinueTurn(float fGameTimeStep)
{
    float fAngle = CalculateIntendedTurnAngle(m_iTurnType);
    // Keeps the angle on the side the turn began with when the target crosses behind the body: in
    // a positive turn -170 degrees becomes 190, so the body does not swing back.
    if (m_bTurningPositive && fAngle < 0.0f)
        fAngle += 2.0f * kfPi;
    else if (!m_bTurningPositive && fAngle > 0.0f)
        fAngle -= 2.0f * kfPi;
    m_fIntendedTurnAngle = fAngle;
    CalculateIntendedTurnAngleLerped(fGameTimeStep);
    // The finish test needs the shortest angle. A positive turn that overshoots by 5 degrees has
    // been unrolled to 355, which wraps back to -5 and so counts as 5.
    float const fWrapped = std::fabs(WrapAngle(fAngle));
    float const fThreshold = (m_xFacts.uStance == ZT_ACTORSTANCE_CROUCHING ? 22.5f : 45.0f) * kfDegrees;
    bool bFinish = false;
    if (m_xFacts.bPlayer)
        bFinish = fWrapped < fThreshold;
    else if (m_iTurnType == TURN_TO_AIM && m_xFacts.bAI)
        bFinish = fWrapped < 30.0f * kfDegrees;
    // The end of the layer's turn animation finishes the turn too, however much of the angle is
    // left.
    if (!bFinish)
        bFinish = m_xFacts.bLayerTurnDone;
    if (bFinish)
    {
        m_bTurnFinished = true;
        m_fTurnWaitTime = 0.0f;
    }
    // Tested after the angle, so an interruption ends the turn at any angle. The next call to Turn
    // clears the flags and looks for a new one.
    if (ShouldInterruptTurns())
        m_bTurnFinished = true;
}

// -------------------------------------------------------------------------
// The engine's skin hook: the game keeps no skin data of its own, so its
// skins are plain engine skins.

Tolva_Hierarchy_Skin* Tolva_Hierarchy_System::Project_AllocateSkin() { return new (std::nothrow) Tolva_Hierarchy_Skin(); }
