// Where the client actor aims and which way its body faces. The aim is
// arbitrated through four requester slots (the lowest with a usage
// decides); the body follows the animation's turning, is pulled toward the
// desired movement direction and is re-orthonormalised every frame.
// Both run on the worker of the actor's threaded update.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_Firearm.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_System.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <cmath>

namespace ZT_ClientEntity_Actor_Aim_Local
{
namespace
{
constexpr float kfPi = 3.1415927f;
constexpr float kfTwoPi = 6.2831855f;
// A slot target shorter than this counts as no target at all, and GetTargetAimDirection then
// answers with the body's forward.
constexpr float kfNoTarget = 0.001f;

// A NaN passes straight through, because both comparisons are false for it. Callers therefore
// still test the result with isfinite.
float Clamp(float f, float fLow, float fHigh) { return f < fLow ? fLow : (f > fHigh ? fHigh : f); }
float Dot(Tolva_Vector_3 const& a, Tolva_Vector_3 const& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Tolva_Vector_3 Cross(Tolva_Vector_3 const& a, Tolva_Vector_3 const& b)
{
    return Tolva_Vector_3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
Tolva_Vector_3 Normalised(Tolva_Vector_3 v)
{
    // A zero vector comes back unchanged, so nothing is divided by a zero length.
    if (v.MagnitudeSqd() > 0.0f)
        v.Normalise();
    return v;
}
// Heading h maps to h + a (about the vertical axis).
Tolva_Vector_3 Yaw(Tolva_Vector_3 const& v, float fAngle)
{
    // Headings are atan2(x, z), so 0 looks along +z and a quarter turn takes (0, 0, 1) to (1, 0,
    // 0). Passing minus the body's heading brings a world direction into the body's frame; passing
    // the heading brings it back.
    float const c = std::cos(fAngle), s = std::sin(fAngle);
    return Tolva_Vector_3(v.x * c + v.z * s, v.y, -v.x * s + v.z * c);
}
Tolva_Vector_3 RotateAbout(Tolva_Vector_3 const& v, Tolva_Vector_3 const& n, float fAngle)
{
    // Rodrigues' rotation formula. It needs n at unit length, otherwise the result is scaled as
    // well as turned. About +y it turns the same way as Yaw.
    float const c = std::cos(fAngle), s = std::sin(fAngle);
    return v * c + Cross(n, v) * s + n * (Dot(n, v) * (1.0f - c));
}
Tolva_Matrix_3x3 RotateAbout(Tolva_Matrix_3x3 const& m, Tolva_Vector_3 const& n, float fAngle)
{
    Tolva_Matrix_3x3 r;
    for (int i = 0; i < 3; ++i)
    {
        // Turning each column turns the body's own axes in world space, so n is a world axis and
        // not one local to m.
        Tolva_Vector_3 const xColumn = RotateAbout(m.GetColumn(i), n, fAngle);
        r(0, i) = xColumn.x;
        r(1, i) = xColumn.y;
        r(2, i) = xColumn.z;
    }
    return r;
}
// The shortest rotation from a to b: its axis and angle (a vertical axis
// for opposite directions).
void ShortestRotation(Tolva_Vector_3 const& a, Tolva_Vector_3 const& b, Tolva_Vector_3& rxAxis, float& rfAngle)
{
    Tolva_Vector_3 const xA = Normalised(a), xB = Normalised(b);
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives NaN.
    // The angle is from 0 to pi and never negative; the axis carries the sense of the turn.
    float const fCos = Clamp(Dot(xA, xB), -1.0f, 1.0f);
    Tolva_Vector_3 const xCross = Cross(xA, xB);
    rfAngle = std::acos(fCos);
    // Parallel and opposite directions both give a cross product near zero, which can't be
    // normalised. For parallel ones the angle is about 0, so the substitute axis hardly matters.
    rxAxis = xCross.MagnitudeSqd() > 1e-12f ? Normalised(xCross) : Tolva_Vector_3(0.0f, 1.0f, 0.0f);
}
bool IsFinite(Tolva_Vector_3 const& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
} // namespace
} // namespace ZT_ClientEntity_Actor_Aim_Local

// The result points into m_axAimSlots, so a later setter call changes what it shows. It is null
// when no slot has a usage, and each getter below has its own fallback for that.
ZT_ClientEntity_Actor::AimSlot const* ZT_ClientEntity_Actor::DecidingAimSlot() const
{
    for (AimSlot const& rxSlot : m_axAimSlots)
        if (rxSlot.iUsage != AIM_USAGE_NONE)
            return &rxSlot;
    return nullptr;
}

void ZT_ClientEntity_Actor::SetAimDirectionUsage(int iRequester, int iUsage)
{
    if (iRequester < 0 || iRequester >= AIM_REQUESTER_COUNT)
        return;
    // This has to come before the slot is written, since GetAimDirectionUsage reads the slots and
    // must still see the usage that decided until now.
    if (IsAIActor() && GetAimDirectionUsage() == AIM_USAGE_RETURN_TO_BODY && iUsage != AIM_USAGE_RETURN_TO_BODY)
        ZT_ClientActor_FrameNeighbours::Get().ResetRigAimDirection(*this);
    m_axAimSlots[iRequester].iUsage = iUsage;
}

void ZT_ClientEntity_Actor::SetTargetAimDirection(int iRequester, Tolva_Vector_3 const& rxDirection)
{
    // A target that isn't finite is dropped and the slot keeps its previous one. The length isn't
    // normalised here, because a near-zero target has a meaning of its own.
    if (iRequester < 0 || iRequester >= AIM_REQUESTER_COUNT || !ZT_ClientEntity_Actor_Aim_Local::IsFinite(rxDirection))
        return;
    m_axAimSlots[iRequester].xTarget = rxDirection;
}

void ZT_ClientEntity_Actor::SetAimDirectionLimitAngle(int iRequester, int iLimit, float fAngle)
{
    if (iRequester < 0 || iRequester >= AIM_REQUESTER_COUNT || iLimit < AIM_LIMIT_ALL || iLimit > AIM_LIMIT_RIGHT || !std::isfinite(fAngle))
        return;
    for (int i = 0; i < 4; ++i)
        if (iLimit == AIM_LIMIT_ALL || iLimit == i)
            m_axAimSlots[iRequester].afLimits[i] = fAngle;
}

void ZT_ClientEntity_Actor::SetAimDirectionAngVel(int iRequester, float fRadiansPerSecond)
{
    if (iRequester < 0 || iRequester >= AIM_REQUESTER_COUNT || !std::isfinite(fRadiansPerSecond))
        return;
    m_axAimSlots[iRequester].fAngularVelocity = fRadiansPerSecond;
}

int ZT_ClientEntity_Actor::GetAimDirectionUsage() const
{
    AimSlot const* const pxSlot = DecidingAimSlot();
    return pxSlot ? pxSlot->iUsage : AIM_USAGE_NONE;
}

Tolva_Vector_3 ZT_ClientEntity_Actor::GetTargetAimDirection() const
{
    AimSlot const* const pxSlot = DecidingAimSlot();
    // With no deciding slot the target is the present aim, so there is nothing to turn toward. A
    // slot with a near-zero target means straight ahead of the body instead.
    if (!pxSlot)
        return m_xAimDirection;
    if (pxSlot->xTarget.Magnitude() < ZT_ClientEntity_Actor_Aim_Local::kfNoTarget)
        return GetCurrentOrientation().GetColumn(2);
    return pxSlot->xTarget;
}

float ZT_ClientEntity_Actor::GetAimDirectionLimitAngle(int iLimit) const
{
    AimSlot const* const pxSlot = DecidingAimSlot();
    // Half a turn is the answer when no slot decides or the index is outside 0 to 3.
    if (!pxSlot || iLimit < 0 || iLimit > 3)
        return ZT_ClientEntity_Actor_Aim_Local::kfPi;
    return pxSlot->afLimits[iLimit];
}

float ZT_ClientEntity_Actor::GetAimDirectionAngVel() const
{
    AimSlot const* const pxSlot = DecidingAimSlot();
    // Without a deciding slot the aim may turn one full circle per second.
    return pxSlot ? pxSlot->fAngularVelocity : ZT_ClientEntity_Actor_Aim_Local::kfTwoPi;
}

void ZT_ClientEntity_Actor::UpdateAimDirFromCamera(Tolva_Vector_3& rxDirection) const
{
    Tolva_Vector_3 xCamera;
    // rxDirection is written only when every test passes. The caller passes in the current aim, so
    // for a remote or dead actor, or without a usable camera direction, the aim simply stays.
    if (IsLocalPlayer() && GetHealth() > 0.0f && ZT_ClientActor_FrameNeighbours::Get().GetCameraDirection(*this, xCamera) &&
        ZT_ClientEntity_Actor_Aim_Local::IsFinite(xCamera))
        rxDirection = xCamera;
}

void ZT_ClientEntity_Actor::UpdateAimDirection()
{
    using namespace ZT_ClientEntity_Actor_Aim_Local;
    Tolva_Vector_3 const xForward = GetCurrentOrientation().GetColumn(2);
    // A forward that points straight up or down has no heading, and 0 is used for it.
    float const fHeading = xForward.x == 0.0f && xForward.z == 0.0f ? 0.0f : std::atan2(xForward.x, xForward.z);
    Tolva_Vector_3 xAim = m_xAimDirection;
    int const iUsage = GetAimDirectionUsage();
    // The largest turn allowed this frame, in radians. At 2 pi per second and a frame of 1/30 s it
    // is about 0.21.
    float const fStep = GetAimDirectionAngVel() * Tolva_Timers::GetGameTime();
    // The remembered body forward is useful only between successive frames of returning to the
    // body. Clearing it keeps a later return from applying all the turning done in the meantime as
    // one step.
    if (iUsage != AIM_USAGE_RETURN_TO_BODY)
        m_bBodyForwardValid = false;
    if (iUsage == AIM_USAGE_NONE || iUsage == AIM_USAGE_CAMERA_LIMITED)
        UpdateAimDirFromCamera(xAim);
    else if (iUsage == AIM_USAGE_TRACK_TARGET)
    {
        // Target and aim are both taken into the body's frame, split into yaw and pitch, stepped
        // there and turned back by fHeading at the end.
        Tolva_Vector_3 const xT = Normalised(Yaw(GetTargetAimDirection(), -fHeading));
        Tolva_Vector_3 const xA = Normalised(Yaw(xAim, -fHeading));
        float const fYawT = std::atan2(xT.x, xT.z), fYawA = std::atan2(xA.x, xA.z);
        // Pitch is positive downward, hence the minus on y. It stays within a quarter turn either
        // way, so unlike yaw it needs no wrapping.
        float const fPitchT = std::asin(Clamp(-xT.y, -1.0f, 1.0f)), fPitchA = std::asin(Clamp(-xA.y, -1.0f, 1.0f));
        float const fPitch = fPitchA + Clamp(fPitchT - fPitchA, -fStep, fStep);
        // Wraps the difference so that the aim takes the shorter way round. With a target yaw of
        // 3.0 and an aim yaw of -3.0 the raw difference is 6.0, which becomes about -0.28, a small
        // turn across the back rather than nearly a full circle.
        float fDelta = std::fmod(fYawT - fYawA, kfTwoPi);
        if (fDelta < -kfPi)
            fDelta += kfTwoPi;
        else if (fDelta >= kfPi)
            fDelta -= kfTwoPi;
        // Yaw and pitch are each limited to fStep on their own. The sum may leave the range of -pi
        // to pi, which does no harm because only its sine and cosine are used.
        float const fYaw = fYawA + Clamp(fDelta, -fStep, fStep);
        if (std::isfinite(fPitch) && std::isfinite(fYaw))
            xAim = Yaw(Tolva_Vector_3(std::cos(fPitch) * std::sin(fYaw), -std::sin(fPitch), std::cos(fPitch) * std::cos(fYaw)), fHeading);
    }
    else if (iUsage == AIM_USAGE_RETURN_TO_BODY)
    {
        // The body's direction is flattened to the horizontal, so returning to it also levels the
        // aim.
        Tolva_Vector_3 const xBody(std::sin(fHeading), 0.0f, std::cos(fHeading));
        Tolva_Vector_3 xAxis1, xAxis2;
        float fAngle1 = 0.0f, fAngle2 = 0.0f;
        ShortestRotation(xAim, xBody, xAxis1, fAngle1);
        Tolva_Vector_3 xCarried = xAim;
        // There are two candidates: the aim as it was, and the aim carried along by the body's
        // turn since last frame. On the first frame of a return there is no remembered forward, so
        // both are the same.
        if (m_bBodyForwardValid)
        {
            Tolva_Vector_3 xTurnAxis;
            float fTurn = 0.0f;
            ShortestRotation(m_xBodyForwardMemory, xBody, xTurnAxis, fTurn);
            xCarried = RotateAbout(xAim, xTurnAxis, fTurn);
        }
        // Stored only after the turn above has been measured against the old value, ready for the
        // next frame.
        m_xBodyForwardMemory = xBody;
        m_bBodyForwardValid = true;
        ShortestRotation(xCarried, xBody, xAxis2, fAngle2);
        // The kept aim turns about its own shortest rotation's axis.
        bool const bKeep = std::fabs(fAngle2) > std::fabs(fAngle1);
        Tolva_Vector_3 const xKept = bKeep ? xAim : xCarried;
        xAim = RotateAbout(xKept, bKeep ? xAxis1 : xAxis2, Clamp(bKeep ? fAngle1 : fAngle2, -fStep, fStep));
    }
    else
        return;    // hold, and any usage above camera-limited: the aim stays
    // A result that isn't finite is dropped here, so the stored aim keeps its last value.
    if (!IsFinite(xAim))
        return;
    SetAimDirection(Normalised(xAim), -1.0f);
}

Tolva_Matrix_3x3 ZT_ClientEntity_Actor::UpdateOrientationForMovement()
{
    // This performs the whole update and is no mere getter: each call also advances the
    // recently-fired timer by a frame's time.
    return UpdateOrientation().GetMatrix();
}

Tolva_Quat ZT_ClientEntity_Actor::UpdateOrientation()
{
    using namespace ZT_ClientEntity_Actor_Aim_Local;
    ZT_ClientActor_FrameNeighbours& rxNeighbours = ZT_ClientActor_FrameNeighbours::Get();
    // Done ahead of the physics test, so it happens even for an actor without a physics object.
    // Such an actor gets the identity rotation and none of the later steps.
    if (Handler(kHandlerAnimation))
        rxNeighbours.UpdateRigTurning(*this);
    if (!m_pxPhysicsHandler || !m_pxPhysicsObject)
        return Tolva_Quat(0.0f, 0.0f, 0.0f, 1.0f);
    float const fDt = Tolva_Timers::GetGameTime();
    Tolva_Vector_3 xAxis;
    float fSpeed = 0.0f;
    GetAngularVelocityFromAnimation(xAxis, fSpeed);
    float fTurn = fSpeed * fDt;
    // A local copy is turned from here on. The physics object isn't written in this method; the
    // caller receives the new orientation.
    Tolva_Matrix_3x3 xO = m_pxPhysicsObject->GetOrientation();
    // The prone test sees the animation's turn alone, as the aim twist is added only afterwards.
    if (m_uStance == ZT_ACTORSTANCE_PRONE && Handler(kHandlerMoveTests) && rxNeighbours.ShouldLeaveProne(*this, GetCurrentOrientation(), fTurn))
        rxNeighbours.SetStanceCrouching(*this);
    if (IsPlayer() && IsLocalPlayer() && ZT_ClientActor_Neighbours::Get().GetAimingState(*this) != ZT_AIMINGSTATE_NONE)
    {
        float const fOvershoot = rxNeighbours.GetAimTwistOvershoot(*this, xO, fTurn, xAxis);
        if (std::isfinite(fOvershoot))
            fTurn += fOvershoot;
    }
    // A zero axis can't be normalised into a rotation axis, so the turn is skipped then, as it is
    // for a turn that isn't finite.
    if (fTurn != 0.0f && std::isfinite(fTurn) && xAxis.MagnitudeSqd() > 0.0f)
        xO = RotateAbout(xO, Normalised(xAxis), fTurn);
    UpdateHasRecentlyFiredFlag();
    // A prone actor in the middle of a stance change is pulled toward its direction even when its
    // movement speed is idle.
    bool const bMoving = m_uMovementSpeed != ZT_MOVEMENTSPEED_IDLE ||
                         (m_uStance == ZT_ACTORSTANCE_PRONE && rxNeighbours.IsStanceTransitioning(*this));
    if (bMoving && !IsSequenceInProgress())
    {
        // The heading is read after the animation's turn has been applied, so the pull covers only
        // what that turn left over.
        Tolva_Vector_3 const xForward = xO.GetColumn(2);
        float const fHeading = std::atan2(xForward.x, xForward.z);
        Tolva_Vector_3 xDesired;
        CalculateDesiredMovementDirection(xDesired);
        Tolva_Vector_3 const xLocal = Yaw(xDesired, -fHeading);
        // The signed angle still to go, between -pi and pi, so the body takes the shorter way. A
        // desired direction with no horizontal part gives 0 and no pull.
        float const fRelative = xLocal.x == 0.0f && xLocal.z == 0.0f ? 0.0f : std::atan2(xLocal.x, xLocal.z);
        // The rate grows with the remaining angle, so the turn eases out. With 0.3 rad to go and a
        // 1/30 s frame, a gain of 10 asks for 3 rad/s and turns 0.1, while sprinting turns 0.03,
        // unless the clamp below is tighter. Sprinting is tested first and so outranks the stance.
        float const fGain = m_uMovementSpeed == ZT_MOVEMENTSPEED_SPRINT ? 3.0f
                            : (m_uStance == ZT_ACTORSTANCE_CROUCHING || m_uStance == ZT_ACTORSTANCE_PRONE) ? 6.0f
                                                                                                            : 10.0f;
        float const fRate = Clamp(fGain * fRelative, -kfMaxOrientAngularVelocity, kfMaxOrientAngularVelocity);
        if (std::isfinite(fRate))
            xO = RotateAbout(xO, Tolva_Vector_3(0.0f, 1.0f, 0.0f), fRate * fDt);
    }
    Tolva_Vector_3 const xUp = Normalised(xO.GetColumn(1));
    Tolva_Vector_3 xFront = xO.GetColumn(2);
    // Up is the reference: front loses its component along up, and side is rebuilt as up cross
    // front, which gives +x for up +y and front +z. Without this, rounding from repeated rotations
    // would build up, and the quaternion needs a pure rotation matrix.
    xFront = Normalised(xFront - xUp * Dot(xFront, xUp));
    Tolva_Vector_3 const xSide = Cross(xUp, xFront);
    Tolva_Matrix_3x3 xOut;
    for (int iRow = 0; iRow < 3; ++iRow)
    {
        xOut(iRow, 0) = xSide[iRow];
        xOut(iRow, 1) = xUp[iRow];
        xOut(iRow, 2) = xFront[iRow];
    }
    return Tolva_Quat(xOut);
}

void ZT_ClientEntity_Actor::UpdateHasRecentlyFiredFlag()
{
    if (IsAIActor())
        return;
    // Each shot restarts the timer, so the flag holds through sustained fire and runs out only
    // after the last shot.
    if (ZT_ClientActor_FrameNeighbours::Get().HasJustFired(*this))
    {
        m_uStateFlags |= kuStateRecentlyFired;
        m_fRecentlyFiredTimer = 0.0f;
    }
    if (m_uStateFlags & kuStateRecentlyFired)
    {
        // The timer is compared before this frame's time is added, so the flag drops on the first
        // update that starts with the limit already exceeded.
        if (m_fRecentlyFiredTimer > kfRecentlyFiredTime)
            m_uStateFlags &= ~kuStateRecentlyFired;
        m_fRecentlyFiredTimer += Tolva_Timers::GetGameTime();
    }
}

bool ZT_ClientEntity_Actor::GetOrientToLookDirection() const
{
    if (IsAIActor() || m_uStance == ZT_ACTORSTANCE_PRONE)
        return true;
    ZT_ClientActor_FrameNeighbours& rxNeighbours = ZT_ClientActor_FrameNeighbours::Get();
    // Recent fire and aiming count only while moving. For an idle player who isn't prone the item
    // alone decides.
    if (m_uMovementSpeed != ZT_MOVEMENTSPEED_IDLE)
    {
        unsigned int const uAiming = ZT_ClientActor_Neighbours::Get().GetAimingState(*this);
        if (HasRecentlyFired() || uAiming == ZT_AIMINGSTATE_WITHOUT_OPTICAL || uAiming == ZT_AIMINGSTATE_WITH_OPTICAL ||
            rxNeighbours.IsAimingItemWhileMoving(*this))
            return true;
    }
    return rxNeighbours.ItemWantsLookDirection(*this);
}

bool ZT_ClientActor_FrameNeighbours::IsAimingItemWhileMoving(ZT_ClientEntity_Actor const& rxActor)
{
    constexpr unsigned int kuThroughOptic = 3, kuVisibleAim = 1;
    ZT_Equipment_Interface const& rxHands = rxActor.GetEquipment(0);
    // The two accessors are compared with different numbers, so the constants aren't
    // interchangeable. Neither is asked unless there is a current item.
    return rxHands.HasCurrentItem() && (rxHands.CurrentAimingState() == kuThroughOptic || rxHands.CurrentAimingStateVisible(false) == kuVisibleAim);
}

bool ZT_ClientActor_FrameNeighbours::ItemWantsLookDirection(ZT_ClientEntity_Actor const& rxActor)
{
    ZT_Equipment_System const* const pxSystem = rxActor.GetEquipment(0).GetSystem();
    ZT_ActiveItem const* const pxItem = pxSystem ? pxSystem->GetCurrentItem() : nullptr;
    ZT_ItemType const* const pxType = pxItem ? pxItem->GetItemType() : nullptr;
    if (!pxType)
        return false;
    int const iState = pxItem->GetState();
    if (pxType->HasComponent(ZT_ITEMCOMPONENT_THROWABLE))
    {
        // A throwable is settled here and never reaches the firearm tests. Requested states count
        // too, so the answer can turn true before the item has entered the throw, and the actual
        // state keeps it true while the throw runs.
        int const iRequested = pxItem->GetRequestedState();
        return pxType->GetCategory() == ZT_ITEMCATEGORY_DYNAMITE &&
               (iRequested == ZT_ITEMSTATE_HOLD || iRequested == ZT_ITEMSTATE_THROW || iState == ZT_ITEMSTATE_THROW);
    }
    ZT_ActiveItem_Firearm const* const pxFirearm = pxType->HasComponent(ZT_ITEMCOMPONENT_FIREARM) ? pxItem->GetFirearm() : nullptr;
    if (!pxFirearm)
        return false;
    bool const bFiring = iState == ZT_ITEMSTATE_FIRE_ENTER || iState == ZT_ITEMSTATE_FIRE;
    bool const bMoveForbids = IsMoveInProgress(rxActor) && !rxActor.DoesMoveAllowWeaponUsage();
    // Only a fully automatic weapon stops counting as firing on an empty magazine; other fire
    // modes still count.
    bool const bRunDry = pxFirearm->GetFireMode() == ZT_ActiveType_Firearm::ACTION_FULLY_AUTOMATIC && pxFirearm->AmmoInCurrentMagazine() == 0;
    if (bFiring && !bMoveForbids && !bRunDry)
        return true;
    // The off hand is looked at only when the main hand holds a firearm that didn't already decide
    // the matter.
    ZT_ActiveItem const* const pxOffHand = pxSystem->GetOffHandItem();
    ZT_ItemType const* const pxOffHandType = pxOffHand ? pxOffHand->GetItemType() : nullptr;
    return pxOffHandType && pxOffHandType->GetCategory() == ZT_ITEMCATEGORY_PROJECTILE_LAUNCHER &&
           (pxOffHand->GetState() == ZT_ITEMSTATE_HOLD || pxOffHand->GetState() == ZT_ITEMSTATE_FIRE_ADJUSTED);
}

// ---- camera requests ----------------------------------------------------

int ZT_ClientEntity_Actor::ChooseCameraType(CameraFacts const& rxFacts)
{
    // The order of the tests is the priority. An actor on a turret who is also in aiming state 3
    // gets 8 and not 3, because the turret is tested first.
    if (!rxFacts.bAlive)
        return rxFacts.bLocalPlayer && rxFacts.bDeathCamera ? 10 : 11;
    int const iDefault = rxFacts.bStateBit31 ? 2 : 0;
    // This comes before traversal, turret, throwing and aiming, so an incapacitated actor with
    // such a weapon keeps the default view whatever else is true.
    if (rxFacts.bIncapacitated && rxFacts.bIncapacitatedWeapon)
        return iDefault;
    if (rxFacts.uTraversalState != 0)
        return 7;
    if (rxFacts.bOnTurret)
        return 8;
    if (rxFacts.bThrowItem)
        return 6;
    if (rxFacts.bPlacingOrDefusing)
        return 1;
    if (rxFacts.iAimingState == 2)
        return rxFacts.uItemCategory == 9 ? 5 : 4;
    if (rxFacts.iAimingState == 3)
        return 3;
    return iDefault;
}

void ZT_ClientEntity_Actor::TakeUpRestoredAimState()
{
    ZT_ClientActor_FrameNeighbours& rxNeighbours = ZT_ClientActor_FrameNeighbours::Get();
    ZT_ClientActor_FrameNeighbours::ItemCameraFacts xItem;
    if (!rxNeighbours.GetItemCameraFacts(*this, xItem) || !rxNeighbours.IsCameraTargeting(*this))
        return;
    // Storing the present state as the previous one keeps the next UpdateAimstateTransitions from
    // taking it for a change. The entry reaction won't run for it, so the overlay is opened
    // directly below.
    m_iPreviousAimingState = xItem.iAimingState;
    m_uPreviousItemTypeID = xItem.uItemTypeID;
    if (xItem.iAimingState == 3)
        rxNeighbours.OpenOpticOverlay(*this);
}

void ZT_ClientEntity_Actor::UpdateAimstateTransitions()
{
    ZT_ClientActor_FrameNeighbours& rxNeighbours = ZT_ClientActor_FrameNeighbours::Get();
    ZT_ClientActor_FrameNeighbours::ItemCameraFacts xItem;
    rxNeighbours.GetItemCameraFacts(*this, xItem);
    // The old values are saved before the members are overwritten, and the camera type before
    // RequestCameraType is called. The memory is refreshed for actors the camera isn't following
    // too, so a change made earlier isn't reported late when it turns to them.
    int const iPreviousState = m_iPreviousAimingState;
    unsigned int const uPreviousType = m_uPreviousItemTypeID;
    int const iPreviousCamera = m_iRequestedCameraType;
    m_iPreviousAimingState = xItem.iAimingState;
    m_uPreviousItemTypeID = xItem.uItemTypeID;
    // A turret, melee-kill, death or static camera stays until its owner
    // lets it go.
    if (iPreviousCamera < 8 || iPreviousCamera > 11)
    {
        CameraFacts xFacts;
        xFacts.bAlive = GetHealth() > 0.0f;
        xFacts.bLocalPlayer = IsLocalPlayer();
        if (!xFacts.bAlive)
        {
            // For the dead local player this runs before IsDeathCameraOn is asked. For other
            // actors bDeathCamera is false and ChooseCameraType answers 11.
            if (xFacts.bLocalPlayer)
                rxNeighbours.KeepDeathCameraValue(*this);
            xFacts.bDeathCamera = xFacts.bLocalPlayer && rxNeighbours.IsDeathCameraOn();
        }
        xFacts.bIncapacitated = m_uStance == 3;
        xFacts.bIncapacitatedWeapon = xItem.bIncapacitatedWeapon;
        xFacts.bStateBit31 = (m_uStateFlags & 0x80000000u) != 0;
        xFacts.uTraversalState = m_uTraversalState;
        xFacts.bOnTurret = m_uMountedTurret != kuNoGuid;
        xFacts.bThrowItem = xItem.bHeldForThrow || xItem.uItemTypeID == kuThrowCameraItemType;
        xFacts.bPlacingOrDefusing = xItem.bBeingPlaced || xItem.bDefusing;
        xFacts.iAimingState = xItem.iAimingState;
        xFacts.uItemCategory = xItem.uItemCategory;
        RequestCameraType(ChooseCameraType(xFacts));
    }
    // The optic's reactions when the followed actor's aim changes.
    int const iState = xItem.iAimingState;
    if (!rxNeighbours.IsCameraTargeting(*this) || (iState == iPreviousState && xItem.uItemTypeID == uPreviousType))
        return;
    // Leaving a state is handled before entering one. Going from 3 to 2 runs the optical exit
    // first and then the entry without optical.
    if (iPreviousState == 3 && iState != 3)
        rxNeighbours.OnExitAimWithOptical(*this);
    if (iPreviousState == 2 && iState != 2)
        rxNeighbours.UpdateFlagAttachmentVisibility(*this);
    // After these cameras only the exit reactions above run. The test uses the camera from before
    // this update's request, so the first frame after leaving one is still covered.
    if (iPreviousCamera == 8 || iPreviousCamera == 10 || iPreviousCamera == 11)
        return;
    if (iState == 3 && iPreviousState != 3)
        rxNeighbours.OnEnterAimWithOptical(*this);
    if (iState == 2 && iPreviousState != 2)
        rxNeighbours.OnEnterAimWithoutOptical(*this);
}
