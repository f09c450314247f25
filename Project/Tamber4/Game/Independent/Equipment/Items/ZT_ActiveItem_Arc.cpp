// The aiming arc of a throwable or projectile launcher held ready, and the
// launch values a projectile takes from the same aim.
//
// Orientations keep their axes as columns (0 right, 1 down, 2 forward) and
// "up" is -y; a positive pitch points upwards.
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem.h"

#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ArcAngles.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

#include <algorithm>
#include <cmath>

namespace ZT_ActiveItem_Arc_Local
{
using ZT_ArcAngles::Angles;
using ZT_ArcAngles::AnglesOf;
using ZT_ArcAngles::OrientationOf;
using ZT_ArcAngles::OrientationOfDirection;
// RequestArcState loads this into m_fArcFadeTime, and HandleArcUpdate drains it by the game time
// of each update.
constexpr float kfFadeTime = 0.75f;
constexpr unsigned int kuLauncherCategory = 9;
constexpr unsigned int kuStanceCrouching = 0;
constexpr unsigned int kuStanceProne = 1;
// An owner guid of this value makes ProjectileSpawnValues return with its outputs untouched.
constexpr unsigned int kuNoOwner = 999;

static Tolva_Vector_3 Forward(Tolva_Matrix_3x3 const& rxM) { return rxM.GetColumn(2); }
} // namespace ZT_ActiveItem_Arc_Local

// The gate for the arc code. Once it returns true, callers dereference m_pxPercept and
// CurrentActiveType() without testing them again.
bool ZT_ActiveItem::PresentsArc() const
{
    return !IsServer() && m_pxPercept && m_pxPercept->IsMasterClient() && CurrentActiveType();
}

// Changes only the state and the fade time. The percept is driven later by HandleArcUpdate, so a
// request can be repeated on every hold update at little cost.
void ZT_ActiveItem::RequestArcState(int iArcState)
{
    if (!PresentsArc())
        return;
    m_iRequestedArcState = iArcState;
    if (iArcState == m_iArcState)
        return;
    switch (iArcState)
    {
    // Repeating the state already reached returns above, so the countdown is not refilled while a
    // fire state keeps asking for RELEASE. Moving from RELEASE to FADE does refill it.
    case ZT_ARCSTATE_RELEASE:
    case ZT_ARCSTATE_FADE:
        if (m_iArcState == ZT_ARCSTATE_NONE)
            return; // no arc is shown
        m_fArcFadeTime = ZT_ActiveItem_Arc_Local::kfFadeTime;
        m_iArcState = iArcState;
        return;
    case ZT_ARCSTATE_NONE:
        m_fArcFadeTime = 0.0f;
        m_iArcState = ZT_ARCSTATE_NONE;
        return;
    // START becomes TRACK on the next update, so a caller that keeps asking for START would
    // restart the arc over and over without this test. A fading arc does start afresh.
    case ZT_ARCSTATE_START:
        if (m_iArcState == ZT_ARCSTATE_TRACK)
            return; // a running arc is not restarted
        m_iArcState = iArcState;
        return;
    default:
        m_iArcState = iArcState;
        return;
    }
}

// Unlike a request for NONE, which waits for the next HandleArcUpdate, this removes the arc at
// once, and it does not need the client to be the master.
void ZT_ActiveItem::ForceArcStop()
{
    if (IsServer() || !m_pxPercept || !CurrentActiveType())
        return;
    m_pxPercept->DestroyAimingArc();
    m_iArcState = ZT_ARCSTATE_NONE;
    m_iRequestedArcState = ZT_ARCSTATE_NONE;
}

void ZT_ActiveItem::HandleArcUpdate()
{
    if (!PresentsArc())
        return;
    ZT_ActiveType const& rxType = *CurrentActiveType();
    // Marker 0 means no marker, which makes GeneratePreviewArc launch from the owner's stance
    // offset.
    unsigned int const uMarker = rxType.GetCategory() == ZT_ActiveItem_Arc_Local::kuLauncherCategory ? rxType.GetLaunchMarker() : 0u;
    switch (m_iArcState)
    {
    case ZT_ARCSTATE_START:
        GeneratePreviewArc(true, rxType.GetLaunch(), uMarker);
        m_iArcState = ZT_ARCSTATE_TRACK;
        return;
    case ZT_ARCSTATE_TRACK: GeneratePreviewArc(false, rxType.GetLaunch(), uMarker); return;
    case ZT_ARCSTATE_RELEASE:
    case ZT_ARCSTATE_FADE:
        // RELEASE pins the arc to the pose stored by the last tracking update; FADE leaves the
        // pose alone.
        if (m_iArcState == ZT_ARCSTATE_RELEASE)
            m_pxPercept->SetAimingArc(m_xArcLaunchPosition, m_xArcOrientation, m_xArcLaunchDirection);
        // With a fade time of 0.75 and updates of 0.25, three calls fade the arc, the fourth sets
        // NONE and the fifth destroys it through the default branch.
        if (m_fArcFadeTime > 0.0f)
        {
            m_fArcFadeTime -= Tolva_Timers::GetGameTime();
            m_pxPercept->FadeAimingArc();
        }
        else
        {
            m_fArcFadeTime = 0.0f;
            m_iArcState = ZT_ARCSTATE_NONE;
        }
        return;
    default: m_pxPercept->DestroyAimingArc(); return;
    }
}

void ZT_ActiveItem::GeneratePreviewArc(bool bFirst, ZT_Projectile_Arc_Data const& rxArc, unsigned int uLaunchMarker)
{
    using namespace ZT_ActiveItem_Arc_Local;
    Tolva_Vector_3 xAim;
    if (!PresentsArc() || !m_pxHolder || !m_pxHolder->GetOwnerAimDirection(xAim))
        return;
    Tolva_Vector_3 xLaunch;
    // The marker wins when there is one and the percept can place it. Otherwise the stance offset,
    // given in the owner's frame, is turned by the owner's orientation and added to the owner's
    // position.
    if (!uLaunchMarker || !GetMarkerLocation(uLaunchMarker, xLaunch))
    {
        Tolva_Vector_3 xOwner, xOffset;
        Tolva_Matrix_3x3 xOwnerOrientation;
        if (!m_pxHolder->GetOwnerPose(xOwner, xOwnerOrientation))
            return;
        LaunchPositionFromStance(rxArc, xOffset);
        xLaunch = xOwner + xOwnerOrientation.Transform(xOffset);
    }
    Tolva_Vector_3 xDirection(0.0f, 0.0f, 0.0f);
    Tolva_Matrix_3x3 xOrientation;
    ApplyProjectileArcLimits(xAim, xDirection, xOrientation, false, true);
    if (bFirst)
    {
        ResetArcControlAdjustment();
        m_pxPercept->StartAimingArc(rxArc, xLaunch, xOrientation, xDirection);
        return;
    }
    m_pxPercept->UpdateAimingArcPosition(xLaunch, xOrientation, xDirection);
    // Kept for the RELEASE step, which shows the arc along this pose after tracking has stopped.
    m_xArcLaunchPosition = xLaunch;
    m_xArcOrientation = xOrientation;
    m_xArcLaunchDirection = xDirection;
}

// Turns an aim into a launch direction and orientation. A type without throwable data keeps the
// aim as it is. For a throwable the yaw stays while the pitch is replaced: a quick throw uses its
// own pitch, while others add an offset and clamp, so aim 1.2 with offset 0.1 and limits -0.5 to
// 1.0 gives 1.0.
void ZT_ActiveItem::ApplyProjectileArcLimits(Tolva_Vector_3 const& rxAim, Tolva_Vector_3& rxDirection,
                                             Tolva_Matrix_3x3& rxOrientation, bool bQuick, bool bPreview)
{
    using namespace ZT_ActiveItem_Arc_Local;
    ZT_ActiveType const* pxType = CurrentActiveType();
    ZT_ActiveType_Throwable const* pxThrowable = pxType ? pxType->GetThrowable() : nullptr;
    if (!pxThrowable)
    {
        rxDirection = rxAim;
        rxOrientation = OrientationOfDirection(rxAim);
        return;
    }
    Angles const xAim = AnglesOf(OrientationOfDirection(rxAim));
    ZT_Projectile_Arc_Data const& rxArc = pxType->GetLaunch();
    float fPitch = 0.0f;
    if (bQuick)
        fPitch = pxThrowable->m_fQuickThrowPitch + (pxThrowable->m_bSwitch ? xAim.m_fPitch : 0.0f);
    else
        fPitch = std::min(std::max(xAim.m_fPitch + rxArc.m_afPitch[0], rxArc.m_afPitch[1]), rxArc.m_afPitch[2]);
    Tolva_Matrix_3x3 xR = OrientationOf(xAim.m_fYaw, fPitch, xAim.m_fRoll);
    if (!bQuick)
        AdjustProjectileArcControlMultiplier(xR, *pxThrowable, *pxType, bPreview);
    rxDirection = Forward(xR);
    // Rebuilt from the direction alone, so the roll in xR does not reach the caller.
    rxOrientation = OrientationOfDirection(rxDirection);
}

// Only a preview moves m_xArcControl. A real throw reads what the last preview left, which keeps
// the projectile on the arc the player saw.
void ZT_ActiveItem::AdjustProjectileArcControlMultiplier(Tolva_Matrix_3x3& rxOrientation, ZT_ActiveType_Throwable const& rxThrowable,
                                                         ZT_ActiveType const& rxType, bool bPreview)
{
    using namespace ZT_ActiveItem_Arc_Local;
    if (bPreview)
    {
        Angles const xR = AnglesOf(rxOrientation);
        float fControl = AnglesOf(m_xArcControl).m_fPitch;
        // The pitch change since the last preview is scaled, not the pitch itself. From 0.2 to 0.3
        // with sensitivity 0.5, a control pitch of 0.1 becomes 0.15. Yaw and roll follow the aim
        // unscaled.
        float const fChange = xR.m_fPitch - m_fArcControlPitch;
        m_fArcControlPitch = xR.m_fPitch;
        bool const bInside = rxThrowable.m_afAngles[0] < xR.m_fPitch && xR.m_fPitch < rxThrowable.m_afAngles[1];
        float const fSensitivity = bInside ? rxThrowable.m_afFloats[0] : rxThrowable.m_afFloats[1];
        ZT_Projectile_Arc_Data const& rxArc = rxType.GetLaunch();
        fControl = std::min(std::max(fControl + fChange * fSensitivity, rxArc.m_afPitch[1]), rxArc.m_afPitch[2]);
        m_xArcControl = OrientationOf(xR.m_fYaw, fControl, xR.m_fRoll);
    }
    rxOrientation = m_xArcControl;
}

// Levels the control, so the next preview counts the whole aim pitch as its change.
void ZT_ActiveItem::ResetArcControlAdjustment()
{
    m_xArcControl = ZT_ActiveItem_Arc_Local::OrientationOfDirection(Tolva_Maths::ForwardVector3);
    m_fArcControlPitch = 0.0f;
}

void ZT_ActiveItem::LaunchPositionFromStance(ZT_Projectile_Arc_Data const& rxArc, Tolva_Vector_3& rxOffset) const
{
    using namespace ZT_ActiveItem_Arc_Local;
    unsigned int uStance = 2, uSpeed = 0;
    if (!m_pxHolder || !m_pxHolder->GetOwnerStanceAndSpeed(uStance, uSpeed))
        uStance = 2; // not an actor, or no owner: standing
    // Stance numbers and offset rows differ: stance 0 reads row 1, stance 1 reads row 2 and other
    // stances read row 0.
    unsigned int const uIndex = uStance == kuStanceCrouching ? 1u : uStance == kuStanceProne ? 2u : 0u;
    float const* pfOffset = rxArc.m_aafVectors[uIndex];
    rxOffset = Tolva_Vector_3(pfOffset[0], pfOffset[1], pfOffset[2]);
}

bool ZT_ActiveItem::GetMarkerLocation(unsigned int uMarker, Tolva_Vector_3& rxPosition) const
{
    return m_pxPercept && m_pxPercept->GetMarkerLocation(uMarker, rxPosition);
}

// On entry rxOrientation carries the aim in its forward column; on return it holds the launch
// orientation, except in the adjusted fire state, which keeps the caller's.
void ZT_ActiveItem::ProjectileSpawnValues(float fGravity, float fApexHeight, Tolva_Vector_3& rxLaunchPosition,
                                          Tolva_Matrix_3x3& rxOrientation, Tolva_Vector_3& rxSpawnPosition,
                                          Tolva_Quat& rxSpawnOrientation, Tolva_Vector_3& rxVelocity, bool bFromCamera)
{
    using namespace ZT_ActiveItem_Arc_Local;
    ZT_ActiveType const* pxType = CurrentActiveType();
    if (!pxType || !m_pxHolder || m_pxHolder->GetOwnerGuid() == kuNoOwner)
        return;
    unsigned int const uMarker = pxType->GetLaunchMarker();
    Tolva_Vector_3 const xAim = Forward(rxOrientation);
    Tolva_Vector_3 xDirection = xAim, xPathOrigin;
    m_pxHolder->GetShotAndPathOriginsAndOrientations(uMarker, uMarker, rxLaunchPosition, xPathOrigin, xDirection, bFromCamera);
    // Without a marker orientation from the percept the working orientation
    // is the direction's.
    Tolva_Matrix_3x3 xWorking = OrientationOfDirection(xDirection);
    bool const bAdjusted = m_iState == ZT_ITEMSTATE_FIRE_ADJUSTED;
    if (!bAdjusted)
        rxOrientation = xWorking;
    m_pxHolder->GetMarkerPositionFromPercept(*this, uMarker, rxSpawnPosition, xWorking);
    // The limits start from the original aim, not from the direction the holder returned. Passing
    // false for the preview leaves the arc control unchanged.
    if (!bAdjusted && IsPlayerOwned())
        ApplyProjectileArcLimits(xAim, xDirection, rxOrientation, m_iState == ZT_ITEMSTATE_THROW_QUICK, false);
    rxSpawnOrientation = Tolva_Quat(xWorking);
    Tolva_Vector_3 xTarget;
    // Written as a negated comparison so that a NaN gravity also ends in zero velocity.
    if (!(fGravity > 0.0f) || !m_pxHolder->GetProjectileTarget(xTarget))
    {
        rxVelocity = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
        return;
    }
    // The aim point lies 1 above the target ("up" is -y).
    float const fDrop = (xTarget.y - 1.0f) - rxLaunchPosition.y;
    // A negative drop means a target above the launch, so the apex is raised to reach it and the
    // second root below cannot go negative. With gravity 10, apex 5 and no drop, the time is 1 + 1
    // = 2 and the upward speed 10; a target 20 away in x gives x speed 10.
    float const fApex = std::max(fApexHeight, -fDrop);
    float const fTime = std::sqrt(2.0f * fApex / fGravity) + std::sqrt(2.0f * (fDrop + fApex) / fGravity);
    if (fTime > 0.0f)
        rxVelocity = Tolva_Vector_3((xTarget.x - rxLaunchPosition.x) / fTime, -std::sqrt(2.0f * fGravity * fApex),
                                    (xTarget.z - rxLaunchPosition.z) / fTime);
}
