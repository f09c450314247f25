/*
 * Bends a chain of bones so that its last link reaches a target, then blends the result into an
 * animation's tween data. GetBoneDataFromAnim copies the animated pose into the links, Solve works
 * on the copy, and PushBoneDataToAnim writes rotations back, so they are called in that order each
 * frame. Solve starts from the animated pose, repeats the two-bone solution with collision and
 * constraints until nothing changes, moves and solves the child chains, then limits how fast the
 * result may drift from the animation. The disable bits, the blend and the distance fade together
 * decide whether a chain takes part and how strongly.
 */
#include "Tolva/Independent/Animation/IK/Tolva_Animation_IK_Chain.h"

#include "Tolva/Independent/Animation/IK/Tolva_Animation_IK_Neighbours.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Tween.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Environment.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include <algorithm>
#include <cmath>

namespace Tolva_Animation_IK_Chain_Local
{
namespace
{
// At this rate a full fade from 0 to 1 takes a tenth of a second; a frame of 0.02 s moves the
// blend by 0.2.
constexpr float kfBlendRate = 10.0f; // blend units per second of game time

// Marker for a position that holds no solved value. Code that moves or smooths links asks IsSet
// first, so the marker must never be offset or rotated.
Tolva_AVector3 Unset() { return {kfTolva_IK_Unset, kfTolva_IK_Unset, kfTolva_IK_Unset}; }

Tolva_AVector3 ToVector(float const* pf) { return {pf[0], pf[1], pf[2]}; }
// The store keeps quaternions as x, y, z, w, the same order in which PushBoneDataToAnim writes
// them back.
Tolva_Quat ToQuat(float const* pf) { return {pf[0], pf[1], pf[2], pf[3]}; }

Tolva_Quat RootRotation(Tolva_Animation const& rxAnimation)
{
    return rxAnimation.GetOrientationQuat();
}

Tolva_AVector3 RootPosition(Tolva_Animation const& rxAnimation)
{
    return Tolva_AVector3(rxAnimation.GetPosition());
}

// Without a skin each bone counts as a root (-1), so walks up the hierarchy end at once instead of
// failing.
int SkinParent(Tolva_Animation const& rxAnimation, int iBone)
{
    Tolva_Hierarchy_Skin const* pxSkin = rxAnimation.GetSkin();
    return pxSkin ? pxSkin->GetParentBoneIndex(iBone) : -1;
}

// Maps a bone number the store does not have to bone 0: with 60 bones, both -1 and 75 read bone 0.
// The store must hold at least one bone, which GetBoneDataFromAnim checks before it gets here.
unsigned int ReadableBone(Tolva_Hierarchy_Tween const& rxTween, int iBone)
{
    return iBone >= 0 && static_cast<unsigned int>(iBone) < rxTween.GetNumBones() ? static_cast<unsigned int>(iBone) : 0u;
}

// The world transform of a bone of parent-relative tween data, composed down
// from the animation's root through the skin's parents.
void GetBoneLocation(Tolva_Animation const& rxAnimation, Tolva_Hierarchy_Tween const& rxTween, int iBone,
                     Tolva_AVector3& rxPosition, Tolva_Quat& rxRotation)
{
    // The path is gathered from the bone up to the root and then used backwards, because
    // transforms compose from the root down. The depth limit keeps the array in bounds and also
    // ends the walk if the parent indices form a loop. For bone -1 the path is empty and the
    // result is the animation's own transform.
    int aiPath[Tolva_Hierarchy_Tween::kuMaxBones];
    unsigned int uDepth = 0;
    for (int i = iBone; i >= 0 && uDepth < Tolva_Hierarchy_Tween::kuMaxBones; i = SkinParent(rxAnimation, i))
        aiPath[uDepth++] = i;
    rxPosition = RootPosition(rxAnimation);
    rxRotation = RootRotation(rxAnimation);
    Tolva_Hierarchy_TweenStore_BoneData const* pxBones = rxTween.GetBoneData();
    while (uDepth)
    {
        Tolva_Hierarchy_TweenStore_BoneData const& rxBone = pxBones[ReadableBone(rxTween, aiPath[--uDepth])];
        // A bone's offset is expressed in its parent's frame, so the position must be advanced
        // before this bone's own rotation is multiplied in.
        rxPosition = rxPosition + rxRotation.Rotate(ToVector(rxBone.m_afPosition));
        rxRotation = (rxRotation * ToQuat(rxBone.m_afRotation)).GetNormalised();
    }
}

bool IsIdentity(Tolva_Quat const& rxRotation)
{
    // q and -q are the same rotation, hence the absolute value. |w| is the cosine of half the
    // angle, so a unit quaternion passes from |w| = 0.99 upwards, a turn of up to about 16
    // degrees.
    return std::fabs(rxRotation.w) >= rxRotation.MagnitudeSqd() - 0.01f;
}

// Normalised part of v square to the unit vector n.
Tolva_AVector3 Perpendicular(Tolva_AVector3 const& rxV, Tolva_AVector3 const& rxN)
{
    // Takes away the part of v along n: v = (1, 1, 0) with n = (1, 0, 0) leaves (0, 1, 0). When v
    // is parallel to n nothing is left to give a direction, so SolveChain tests the length of its
    // final pole before using it.
    return (rxV - rxN * rxV.Dot(rxN)).GetNormalised();
}
} // namespace
} // namespace Tolva_Animation_IK_Chain_Local

// ---- links ----

void Tolva_Animation_IK_Link::SetPosition(Tolva_AVector3 const& rxPosition, bool bRotateParent)
{
    // With bRotateParent the link is not placed at rxPosition; its parent is turned until the link
    // lies in that direction, and the distance between them stays. A link at (1, 0, 0) from its
    // parent that is sent to (0, 2, 0) ends at (0, 1, 0). The first link has no parent to turn and
    // is simply moved.
    if (!bRotateParent || !m_pxParent)
    {
        m_xPosition = rxPosition;
        return;
    }
    Tolva_AVector3 const xFrom = (m_xPosition - m_pxParent->m_xPosition).GetNormalised();
    Tolva_AVector3 const xTo = (rxPosition - m_pxParent->m_xPosition).GetNormalised();
    // When the link or the goal sits on the parent there is no direction to turn from or to, so
    // the position is set directly.
    if (xFrom.MagnitudeSqd() == 0.0f || xTo.MagnitudeSqd() == 0.0f)
    {
        m_xPosition = rxPosition;
        return;
    }
    m_pxParent->IncQuat(Tolva_Quat::RotationFromAToB(xFrom, xTo), true);
}

namespace Tolva_Animation_IK_Chain_Local
{
namespace
{
// Every link below turns rigidly by the delta about the pivot. Products of
// unit rotations stay unit to rounding, so they are not renormalised here.
void TurnLinksBelow(Tolva_Animation_IK_Link* pxFirst, Tolva_AVector3 const& rxPivot, Tolva_Quat const& rxDelta)
{
    // The delta is multiplied from the left, so it is a turn in the space of the pose and not in
    // the link's own frame. Using one pivot and one delta for all links keeps the shape of the
    // part below unchanged.
    for (Tolva_Animation_IK_Link* pxLink = pxFirst; pxLink; pxLink = pxLink->m_pxChild)
    {
        pxLink->m_xPosition = rxPivot + rxDelta.Rotate(pxLink->m_xPosition - rxPivot);
        pxLink->m_xRotation = rxDelta * pxLink->m_xRotation;
    }
}
} // namespace
} // namespace Tolva_Animation_IK_Chain_Local

void Tolva_Animation_IK_Link::IncQuat(Tolva_Quat const& rxDelta, bool bPropagate)
{
    // The link's own position is the pivot, so it stays where it is and just the links below move.
    m_xRotation = (rxDelta * m_xRotation).GetNormalised();
    if (bPropagate)
        Tolva_Animation_IK_Chain_Local::TurnLinksBelow(m_pxChild, m_xPosition, rxDelta);
}

void Tolva_Animation_IK_Link::SetQuat(Tolva_Quat const& rxRotation, bool bPropagate)
{
    // With propagation the links below turn by the change; this link takes
    // the rotation as given (the same as applying the change to it).
    if (bPropagate && m_pxChild)
        Tolva_Animation_IK_Chain_Local::TurnLinksBelow(m_pxChild, m_xPosition, rxRotation * m_xRotation.GetConjugate());
    // Assigned last, because the change passed to the links below is worked out from the old
    // rotation.
    m_xRotation = rxRotation;
}

// Splits the rotation into pitch (x), yaw (y) and roll (z), clamps each to its range and rebuilds
// it if one was outside. The angles are those of m_xRotation itself, not of the rotation relative
// to the parent. Returns true when something was clamped, which makes Solve run another pass.
bool Tolva_Animation_IK_Link::SatisfyAngularConstraints()
{
    Tolva_Quat const& q = m_xRotation;
    float const fSinPitch = 2.0f * (q.x * q.w - q.y * q.z);
    float afAngles[3];
    // Rounding can push the sine slightly past 1 or -1, where asin gives NaN; those values are
    // taken as a quarter turn.
    afAngles[0] = fSinPitch >= 1.0f ? 1.5707963f : (fSinPitch <= -1.0f ? -1.5707963f : std::asin(fSinPitch));
    afAngles[1] = std::atan2(2.0f * (q.x * q.z + q.y * q.w), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    afAngles[2] = std::atan2(2.0f * (q.x * q.y + q.z * q.w), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
    bool bClamped = false;
    for (int i = 0; i < 3; ++i)
    {
        // std::clamp needs each minimum to be no greater than its maximum. An angle already in
        // range comes back bit for bit, so the exact comparison below is a valid test for a
        // change.
        float const fClamped = std::clamp(afAngles[i], m_afMinAngles[i], m_afMaxAngles[i]);
        bClamped |= fClamped != afAngles[i];
        afAngles[i] = fClamped;
    }
    if (!bClamped)
        return false;
    Tolva_Quat const xYaw = Tolva_Quat::FromAxisAngle(Tolva_Vector_3(0.0f, 1.0f, 0.0f), afAngles[1]);
    Tolva_Quat const xPitch = Tolva_Quat::FromAxisAngle(Tolva_Vector_3(1.0f, 0.0f, 0.0f), afAngles[0]);
    Tolva_Quat const xRoll = Tolva_Quat::FromAxisAngle(Tolva_Vector_3(0.0f, 0.0f, 1.0f), afAngles[2]);
    // The order yaw, pitch, roll has to match the formulas above that took the angles out; another
    // order would give a different rotation from the same three angles. Propagation carries the
    // links below along with the correction.
    SetQuat(xYaw * xPitch * xRoll, true);
    return true;
}

// ---- construction ----

Tolva_Animation_IK_Chain::Tolva_Animation_IK_Chain(unsigned int uLinkCount)
{
    MakeLinks(uLinkCount);
}

Tolva_Animation_IK_Chain::Tolva_Animation_IK_Chain(int const* piBones, int const* piSecondaryBones, unsigned int uCount)
{
    SetBonesArrays(piBones, piSecondaryBones, uCount);
}

Tolva_Animation_IK_Chain::~Tolva_Animation_IK_Chain()
{
    FreeLinks();
}

// Replaces the current links with uCount new ones, which the chain owns. FreeLinks leaves
// m_pxLastLink null, so the first new link gets no parent and becomes the head of the list. New
// links have no bones until SetBonesArrays gives them some.
void Tolva_Animation_IK_Chain::MakeLinks(unsigned int uCount)
{
    FreeLinks();
    for (unsigned int u = 0; u < uCount; ++u)
    {
        auto* pxLink = new Tolva_Animation_IK_Link;
        pxLink->m_pxParent = m_pxLastLink;
        if (m_pxLastLink)
            m_pxLastLink->m_pxChild = pxLink;
        else
            m_pxFirstLink = pxLink;
        m_pxLastLink = pxLink;
    }
    m_uLinkCount = uCount;
}

void Tolva_Animation_IK_Chain::FreeLinks()
{
    while (m_pxFirstLink)
    {
        // The next pointer lives in the link about to be deleted, so it is read first.
        Tolva_Animation_IK_Link* pxNext = m_pxFirstLink->m_pxChild;
        delete m_pxFirstLink;
        m_pxFirstLink = pxNext;
    }
    m_pxLastLink = nullptr;
    m_uLinkCount = 0;
}

// Creates links only if the chain has none; otherwise the existing number stays. Three links given
// five entries use the first three, and links beyond uCount keep the bones they had. A null
// secondary array gives the links no secondary bone (-1).
void Tolva_Animation_IK_Chain::SetBonesArrays(int const* piBones, int const* piSecondaryBones, unsigned int uCount)
{
    if (!piBones)
        return;
    if (!m_pxFirstLink)
        MakeLinks(uCount);
    unsigned int u = 0;
    for (Tolva_Animation_IK_Link* pxLink = m_pxFirstLink; pxLink && u < uCount; pxLink = pxLink->m_pxChild, ++u)
    {
        pxLink->m_iBoneIndex = piBones[u];
        pxLink->m_iSecondaryBoneIndex = piSecondaryBones ? piSecondaryBones[u] : -1;
    }
}

// Resets the target and the tuning values. The flags, the distance fade and the links are left
// alone, so a disabled chain stays disabled.
void Tolva_Animation_IK_Chain::ResetSettings()
{
    m_xTargetPosition = Tolva_Animation_IK_Chain_Local::Unset();
    m_xTargetRotation = Tolva_Quat();
    m_fCurrentBlend = 1.0f;
    m_fTargetBlend = 1.0f;
    m_fMinEndHeight = -kfTolva_IK_Unset;
    m_fMaxEndHeight = kfTolva_IK_Unset;
    m_fReachMargin = 0.05f;
    m_fMaxTargetOffset = 0.5f;
    m_fMaxSpeed = 2.0f;
    m_fMaxAngularSpeed = 3.14159265f;
    m_fCollisionRadius = 0.05f;
}

// Empties this chain and the chains below it but leaves them attached, so the tree can be given
// new links and used again.
void Tolva_Animation_IK_Chain::Shutdown()
{
    ResetSettings();
    m_xCache.Reset();
    FreeLinks();
    for (Tolva_Animation_IK_Chain* pxChild = m_pxFirstChild; pxChild; pxChild = pxChild->m_pxNextSibling)
        pxChild->Shutdown();
}

// ---- blend ----

void Tolva_Animation_IK_Chain::Enable(bool bImmediately, unsigned char ucReasons)
{
    // Clears just the given reasons. A chain disabled for two reasons stays off until both are
    // cleared, and the jump to the target blend waits for that as well.
    m_usFlags = static_cast<unsigned short>(m_usFlags & ~ucReasons);
    if (bImmediately && !(m_usFlags & DISABLE_MASK))
        m_fCurrentBlend = m_fTargetBlend;
}

void Tolva_Animation_IK_Chain::Disable(bool bImmediately, unsigned char ucReasons)
{
    // The target blend is kept, so a later Enable returns to the same strength. Unless
    // bImmediately is set, the chain stays active while UpdateLerpTimer fades it out.
    m_usFlags = static_cast<unsigned short>(m_usFlags | ucReasons);
    if (bImmediately)
        m_fCurrentBlend = 0.0f;
}

void Tolva_Animation_IK_Chain::SetTargetLerp(float fValue, bool bImmediately)
{
    m_fTargetBlend = fValue;
    // While a disable reason is set just the goal is stored; raising the current blend here would
    // make a disabled chain visible again.
    if (bImmediately && !(m_usFlags & DISABLE_MASK))
        m_fCurrentBlend = fValue;
}

void Tolva_Animation_IK_Chain::UpdateLerpTimer()
{
    uint32_t const uFrame = Tolva_Timers::GetFrameNumber();
    // Several methods call this within one frame; the frame stamp lets the blend advance once per
    // frame however often it is asked for.
    if (uFrame == m_uLerpFrame)
        return;
    m_uLerpFrame = uFrame;
    float const fGoal = (m_usFlags & DISABLE_MASK) ? 0.0f : m_fTargetBlend;
    float const fStep = Tolva_Animation_IK_Chain_Local::kfBlendRate * Tolva_Timers::GetGameTime();
    // The step is cut off at the goal: from 0.9 towards 1.0 with a step of 0.2 the blend ends at
    // 1.0 and does not swing around it.
    if (m_fCurrentBlend < fGoal)
        m_fCurrentBlend = std::min(m_fCurrentBlend + fStep, fGoal);
    else if (m_fCurrentBlend > fGoal)
        m_fCurrentBlend = std::max(m_fCurrentBlend - fStep, fGoal);
}

bool Tolva_Animation_IK_Chain::IsActive()
{
    // An enabled chain counts as active even while its current blend is still 0, otherwise it
    // could not start to fade in. A disabled one remains active until its blend has run down,
    // which is why the timer is advanced before the second test.
    if (!(m_usFlags & DISABLE_MASK) && m_fTargetBlend * m_fDistanceFade > 0.0f)
        return true;
    UpdateLerpTimer();
    return m_fCurrentBlend * m_fDistanceFade > 0.0f;
}

// ---- pose ----

bool Tolva_Animation_IK_Chain::GetBoneDataFromAnim(Tolva_Animation const& rxAnimation, Tolva_Hierarchy_Tween const& rxTween)
{
    using namespace Tolva_Animation_IK_Chain_Local;
    m_uAnimationFlags = Tolva_Animation_IK_Neighbours::s_xInstalled.pfnGetAnimationFlags(rxAnimation);
    // An empty store has no bone 0 to fall back on.
    if (!(rxTween.GetStatus() & Tolva_Hierarchy_Tween::STATUS_BONE_DATA_VALID) || !rxTween.GetNumBones() ||
        !rxTween.GetBoneData())
    {
        Disable(true, DISABLE_NO_TARGET);
        return false;
    }
    // Lifts the reason set by an earlier failed frame or by SolveChain finding no target. The
    // blend climbs back gradually instead of jumping.
    Enable(false, DISABLE_NO_TARGET);
    m_xBasePosition = RootPosition(rxAnimation);
    m_xCharacterRotation = RootRotation(rxAnimation);
    m_xCharacterRotationConjugate = m_xCharacterRotation.GetConjugate();
    m_fTotalLength = 0.0f;
    bool const bModelSpace = (rxTween.GetStatus() & Tolva_Hierarchy_Tween::STATUS_WORLD_SPACE) != 0;
    Tolva_Hierarchy_TweenStore_BoneData const* pxBones = rxTween.GetBoneData();
    for (Tolva_Animation_IK_Link* pxLink = m_pxFirstLink; pxLink; pxLink = pxLink->m_pxChild)
    {
        Tolva_Hierarchy_TweenStore_BoneData const& rxBone = pxBones[ReadableBone(rxTween, pxLink->m_iBoneIndex)];
        Tolva_AVector3 xPosition = ToVector(rxBone.m_afPosition);
        // A stored position within 0.01 of the origin is taken as no usable data. The chain is
        // switched off at once; links before this one have already been overwritten by then.
        if (xPosition.MagnitudeSqd() <= 1e-4f)
        {
            Disable(true, DISABLE_NO_TARGET);
            return false;
        }
        Tolva_Quat xRotation = ToQuat(rxBone.m_afRotation);
        int const iSkinParent = SkinParent(rxAnimation, pxLink->m_iBoneIndex);
        if (!bModelSpace)
        {
            Tolva_Animation_IK_Link const* pxParent = pxLink->m_pxParent;
            // If the previous link is also this bone's parent in the skin, its finished transform
            // is reused. If the chain skips bones, the whole path from the root has to be
            // composed, or the offsets of the skipped bones would be lost.
            if (pxParent && pxParent->m_iBoneIndex == iSkinParent && iSkinParent >= 0)
            {
                xPosition = pxParent->m_xAnimatedPosition + pxParent->m_xAnimatedRotation.Rotate(xPosition);
                xRotation = (pxParent->m_xAnimatedRotation * xRotation).GetNormalised();
            }
            else
                GetBoneLocation(rxAnimation, rxTween, pxLink->m_iBoneIndex, xPosition, xRotation);
        }
        pxLink->m_xAnimatedPosition = pxLink->m_xPosition = xPosition;
        pxLink->m_xAnimatedRotation = pxLink->m_xRotation = xRotation;
        // The rotation above the first link is kept because PushBoneDataToAnim needs it to turn
        // that link's rotation back into a parent-relative one.
        if (!pxLink->m_pxParent)
        {
            if (bModelSpace)
                m_xParentRotation = iSkinParent >= 0 ? ToQuat(pxBones[ReadableBone(rxTween, iSkinParent)].m_afRotation)
                                                     : Tolva_Quat();
            else if (iSkinParent >= 0)
            {
                Tolva_AVector3 xIgnored;
                GetBoneLocation(rxAnimation, rxTween, iSkinParent, xIgnored, m_xParentRotation);
            }
            else
                m_xParentRotation = m_xCharacterRotation;
        }
        else
        {
            // Lengths are measured from the animated pose on each read and stored on the upper
            // link of each pair. The links run from first to last, so the parent's animated
            // position is already current.
            pxLink->m_pxParent->m_fLength = (xPosition - pxLink->m_pxParent->m_xAnimatedPosition).Magnitude();
            m_fTotalLength += pxLink->m_pxParent->m_fLength;
        }
        if (!pxLink->m_pxChild)
            m_fEndHeight = std::clamp(-m_xCharacterRotationConjugate.Rotate(xPosition - m_xBasePosition).y,
                                      m_fMinEndHeight, m_fMaxEndHeight);
    }
    bool bOk = true;
    for (Tolva_Animation_IK_Chain* pxChild = m_pxFirstChild; pxChild; pxChild = pxChild->m_pxNextSibling)
        bOk &= pxChild->GetBoneDataFromAnim(rxAnimation, rxTween);
    return bOk;
}

bool Tolva_Animation_IK_Chain::PushBoneDataToAnim(Tolva_Animation const& rxAnimation, Tolva_Hierarchy_Tween& rxTween,
                                                  float fWeight)
{
    // An inactive chain returns before its children are visited, so they write nothing either.
    if (!IsActive())
        return false;
    bool const bModelSpace = (rxTween.GetStatus() & Tolva_Hierarchy_Tween::STATUS_WORLD_SPACE) != 0;
    // IsActive can answer without advancing the blend, so it is advanced here. If it already was,
    // the frame stamp makes this call do nothing.
    UpdateLerpTimer();
    float const fBlend = m_fCurrentBlend * m_fDistanceFade * fWeight;
    unsigned int const uNumBones = rxTween.GetNumBones();
    Tolva_Hierarchy_TweenStore_BoneData* pxBones = rxTween.GetBoneData();
    auto const InStore = [uNumBones, pxBones](int iBone) {
        return pxBones && iBone >= 0 && static_cast<unsigned int>(iBone) < uNumBones;
    };
    for (Tolva_Animation_IK_Link* pxLink = m_pxFirstLink; pxLink; pxLink = pxLink->m_pxChild)
    {
        // Bone numbers come from data: a link outside the store writes nothing.
        if (!InStore(pxLink->m_iBoneIndex))
            continue;
        Tolva_Quat xWrite = pxLink->m_xRotation;
        // The links hold rotations in the space of the pose; multiplying by the inverse of the
        // parent's rotation gives the relative one this store expects.
        if (!bModelSpace)
            xWrite = (pxLink->m_pxParent ? pxLink->m_pxParent->m_xRotation : m_xParentRotation).GetConjugate() * xWrite;
        float* pfRotation = pxBones[pxLink->m_iBoneIndex].m_afRotation;
        Tolva_Quat const xOld = Tolva_Animation_IK_Chain_Local::ToQuat(pfRotation);
        Tolva_Quat const xNew = Tolva_Quat::Slerp(xOld, xWrite, fBlend); // normalised by the blend
        pfRotation[0] = xNew.x;
        pfRotation[1] = xNew.y;
        pfRotation[2] = xNew.z;
        pfRotation[3] = xNew.w;
        if (InStore(pxLink->m_iSecondaryBoneIndex) && pxLink->m_iSecondaryBoneIndex != pxLink->m_iBoneIndex)
        {
            float* pfSecondary = pxBones[pxLink->m_iSecondaryBoneIndex].m_afRotation;
            // The secondary bone receives the same change as the main bone, new times inverse of
            // old, on top of its own rotation. It is skipped when it equals the main bone, which
            // would otherwise be turned twice.
            Tolva_Quat const xSecondary =
                (xNew * xOld.GetConjugate() * Tolva_Animation_IK_Chain_Local::ToQuat(pfSecondary)).GetNormalised();
            pfSecondary[0] = xSecondary.x;
            pfSecondary[1] = xSecondary.y;
            pfSecondary[2] = xSecondary.z;
            pfSecondary[3] = xSecondary.w;
        }
    }
    bool bOk = true;
    for (Tolva_Animation_IK_Chain* pxChild = m_pxFirstChild; pxChild; pxChild = pxChild->m_pxNextSibling)
        bOk &= pxChild->PushBoneDataToAnim(rxAnimation, rxTween, fWeight);
    return bOk;
}

bool Tolva_Animation_IK_Chain::ShouldUpdateTargetForMove(Tolva_AVector3 const&) const
{
    return true;
}

// Finds for each link the direction towards its child and the hinge axis it bends about, which
// SolveChain relies on. Links are handled from first to last because each hinge is computed from
// the parent's forward axis. Bones outside the table keep their forward axis and get y as the
// hinge.
void Tolva_Animation_IK_Chain::SetAxesFromRestPose(Tolva_Hierarchy_Bone_RestFrame const* pxRestFrames,
                                                   unsigned int uNumRestFrames)
{
    using namespace Tolva_Animation_IK_Chain_Local;
    if (!pxRestFrames)
        return;
    auto const InTable = [uNumRestFrames](int iBone) { return iBone >= 0 && static_cast<unsigned int>(iBone) < uNumRestFrames; };
    for (Tolva_Animation_IK_Link* pxLink = m_pxFirstLink; pxLink; pxLink = pxLink->m_pxChild)
    {
        if (!pxLink->m_pxChild)
        {
            pxLink->m_xForwardAxis = Tolva_AVector3(1.0f, 0.0f, 0.0f);
            pxLink->m_xBendAxis = Tolva_AVector3(0.0f, 1.0f, 0.0f);
            continue;
        }
        if (InTable(pxLink->m_pxChild->m_iBoneIndex))
        {
            Tolva_AVector3 const xForward = ToVector(pxRestFrames[pxLink->m_pxChild->m_iBoneIndex].m_afPosition).GetNormalised();
            if (xForward.MagnitudeSqd() > 0.0f)
                pxLink->m_xForwardAxis = xForward;
        }
        if (!pxLink->m_pxParent || !InTable(pxLink->m_iBoneIndex))
        {
            pxLink->m_xBendAxis = Tolva_AVector3(0.0f, 1.0f, 0.0f);
            continue;
        }
        Tolva_Quat const xRest = ToQuat(pxRestFrames[pxLink->m_iBoneIndex].m_afRotation).GetNormalised();
        // The rest rotation brings this link's forward axis into the parent's frame, and the turn
        // between the two directions supplies the hinge. A parent along x with this link along y
        // bends about z.
        Tolva_Quat const xTurn = Tolva_Quat::RotationFromAToB(pxLink->m_pxParent->m_xForwardAxis, xRest.Rotate(pxLink->m_xForwardAxis));
        Tolva_AVector3 xAxis;
        float const fAngle = xTurn.ToRotation(xAxis);
        // A nearly straight rest pose has no reliable axis, so y is used. A negative angle flips
        // the axis, so that bending is positive about it.
        if (std::fabs(fAngle) <= 0.001f)
            pxLink->m_xBendAxis = Tolva_AVector3(0.0f, 1.0f, 0.0f);
        else
            pxLink->m_xBendAxis = fAngle < -0.001f ? -xAxis : xAxis;
    }
}

// ---- target ----

bool Tolva_Animation_IK_Chain::GetTarget(Tolva_AVector3* pxPosition, Tolva_Quat* pxRotation, bool bForce)
{
    // DISABLE_NO_TARGET is left out of the test so that a chain without a target can go on looking
    // for one. For other reasons the search continues just as long as the fade-out is still
    // visible.
    if ((m_usFlags & DISABLE_MASK & ~DISABLE_NO_TARGET) || m_fTargetBlend <= 0.0f)
    {
        UpdateLerpTimer();
        if (m_fCurrentBlend * m_fDistanceFade <= 0.0f)
            return false;
    }
    if (!m_pxFirstLink || !Tolva_Animation_IK_Link::IsSet(m_pxFirstLink->m_xPosition))
    {
        // A fade of 0 makes IsActive false, and Solve then stops before SolveChain asks for a
        // target. A direct call to GetTarget, made after the pose has been read, is what raises
        // the fade again here.
        m_fDistanceFade = 0.0f;
        return false;
    }
    Tolva_CameraData const& rxCamera = Tolva_Camera::GetCurrentCamera();
    float const fFOV = 2.0f * rxCamera.m_fHalfVerticalFOV;
    float const fDistance = (m_pxFirstLink->m_xPosition - Tolva_AVector3(rxCamera.m_xPosition)).Magnitude();
    float fNear = m_fFadeStart, fFar = m_fFadeEnd;
    if (fFOV > 0.0f)
    {
        // Narrowing the view enlarges the picture, so the fade distances grow in proportion: at
        // half the reference angle a start of 10 becomes 20.
        fNear = m_fFadeStart * m_fReferenceFOV / fFOV;
        fFar = m_fFadeEnd * m_fReferenceFOV / fFOV;
    }
    // Falls linearly from 1 at the near distance to 0 at the far one: with 10 and 20, a distance
    // of 15 gives 0.5. If the range is empty or reversed it is a hard cut at the near distance,
    // which also avoids dividing by zero.
    float fFade = fFar > fNear ? 1.0f - (fDistance - fNear) / (fFar - fNear) : (fDistance <= fNear ? 1.0f : 0.0f);
    m_fDistanceFade = std::clamp(fFade, 0.0f, 1.0f);
    if (m_fDistanceFade <= 0.0f)
        return false;
    int const iFrame = static_cast<int>(Tolva_Timers::GetFrameNumber());
    // The target is computed once per frame and reused by the later passes of Solve. bForce, or
    // MoveEverything setting the stored frame to -1, causes a new calculation.
    if (bForce || iFrame != m_iTargetFrame)
    {
        SetFlag(TARGET_FOUND, CalculateTarget());
        m_iTargetFrame = iFrame;
    }
    if (pxPosition)
        *pxPosition = m_xTargetPosition;
    if (pxRotation)
        *pxRotation = m_xTargetRotation;
    return (m_usFlags & TARGET_FOUND) != 0;
}

// ---- solving ----

bool Tolva_Animation_IK_Chain::Solve()
{
    if (!IsActive())
    {
        // Clearing the previous positions too means that when the chain wakes up, its position
        // smoothing does not start from an old pose.
        for (Tolva_Animation_IK_Link* pxLink = m_pxFirstLink; pxLink; pxLink = pxLink->m_pxChild)
            pxLink->m_xPosition = pxLink->m_xPreviousPosition = Tolva_Animation_IK_Chain_Local::Unset();
        return false;
    }
    if (m_uLinkCount < 3)
        return false;
    bool bOk = SolveInitFunction();
    // The operators & and | on the results do not short-circuit, so each step runs in each pass. A
    // pass that changes nothing ends the loop early; five passes bound the cost when collision and
    // constraints keep undoing each other.
    for (int iPass = 0; iPass < 5; ++iPass)
    {
        bOk &= SolveChain();
        bool bChanged = SolveLoopFunction();
        bChanged |= CollideNodes();
        bChanged |= SatisfyAngularConstraints();
        bChanged |= SatisfyLinearConstraints();
        if (!bChanged)
            break;
    }
    // The children hang from the last link, so they are solved once the loop has settled where it
    // goes.
    SolveChildChains();
    bOk &= SolveEndFunction();
    SatisfyLinearConstraints();
    return bOk;
}

// Positions and rotations are restored together, since SetQuat moves the links below by the change
// from the current rotation and needs the two to agree.
bool Tolva_Animation_IK_Chain::SolveInitFunction()
{
    for (Tolva_Animation_IK_Link* pxLink = m_pxFirstLink; pxLink; pxLink = pxLink->m_pxChild)
    {
        pxLink->m_xPosition = pxLink->m_xAnimatedPosition;
        pxLink->m_xRotation = pxLink->m_xAnimatedRotation;
    }
    return true;
}

bool Tolva_Animation_IK_Chain::SolveChain()
{
    using namespace Tolva_Animation_IK_Chain_Local;
    if (m_uLinkCount != 3)
        return false;
    Tolva_AVector3 xTarget;
    Tolva_Quat xTargetRotation;
    if (!GetTarget(&xTarget, &xTargetRotation, false))
    {
        // No immediate cut: the chain fades out from its current blend, and the next successful
        // GetBoneDataFromAnim clears the reason.
        Disable(false, DISABLE_NO_TARGET);
        return false;
    }
    Tolva_Animation_IK_Link& rxRoot = *m_pxFirstLink;
    Tolva_Animation_IK_Link& rxMiddle = *rxRoot.m_pxChild;
    Tolva_Animation_IK_Link& rxEnd = *rxMiddle.m_pxChild;
    // Within 0.00001 of the target there is nothing left to solve, so a later pass keeps what the
    // other steps made of the pose.
    if ((rxEnd.m_xPosition - xTarget).MagnitudeSqd() < 1e-10f)
        return true;
    Tolva_AVector3 const xPull = xTarget - rxEnd.m_xAnimatedPosition;
    float const fPull = xPull.Magnitude();
    // Limits how far the target may pull the end from its animated place: a pull of 2.0 with a
    // limit of 0.5 is scaled by a quarter.
    if (fPull > m_fMaxTargetOffset)
        xTarget = rxEnd.m_xAnimatedPosition + xPull * (m_fMaxTargetOffset / fPull);

    Tolva_AVector3 const xD = xTarget - rxRoot.m_xPosition;
    float const fL = xD.Magnitude();
    float const fL1 = rxRoot.m_fLength;
    float const fL2 = rxMiddle.m_fLength;
    // A bone of no length has no angle to solve for (the cosines below
    // would divide by zero and fill the pose with NaN).
    if (fL <= 0.0f || fL1 <= 1e-6f || fL2 <= 1e-6f)
        return false;
    // This is a squared length. The margin keeps the limb from locking straight, but an animated
    // pose that already stretches further sets the limit instead. With bones of 0.5 and a margin
    // of 0.05 the reach is 0.95, or 0.98 if the animation reaches that far.
    float const fMaxReach = std::max((rxEnd.m_xAnimatedPosition - rxRoot.m_xPosition).MagnitudeSqd(),
                                     (fL1 + fL2 - m_fReachMargin) * (fL1 + fL2 - m_fReachMargin));
    float const fR = std::min(fL, std::sqrt(fMaxReach));
    bool const bInReach = fL * fL <= fMaxReach;
    Tolva_AVector3 const xDir = xD / fL;

    // The pole tells which side the middle joint bends towards. A set pole vector is given in the
    // character's frame; otherwise the side the joint has in the current pose is carried along as
    // the line from root to end swings to the target.
    Tolva_AVector3 xPole;
    if (m_xPoleVector.MagnitudeSqd() > 0.0f)
        xPole = m_xCharacterRotation.Rotate(m_xPoleVector);
    else
    {
        Tolva_AVector3 const xReach = (rxEnd.m_xPosition - rxRoot.m_xPosition).GetNormalised();
        xPole = Perpendicular(rxMiddle.m_xPosition - rxRoot.m_xPosition, xReach);
        // Between opposite directions the turn has no unique axis, so the pole is simply reversed.
        if (xReach.Dot(xDir) <= -1.0f + 1e-6f)
            xPole = -xPole;
        else
            xPole = Tolva_Quat::RotationFromAToB(xReach, xDir).Rotate(xPole);
    }
    Tolva_AVector3 const xPolePerp = Perpendicular(xPole, xDir);

    Tolva_AVector3 const& rxForward = rxRoot.m_xForwardAxis;
    Tolva_AVector3 const& rxBend = rxMiddle.m_xBendAxis;
    Tolva_Quat const xA = Tolva_Quat::RotationFromAToB(rxForward, xDir);
    Tolva_Quat xT;
    if (xPolePerp.MagnitudeSqd() > 0.0f)
    {
        // Turning the first bone by -alpha about the hinge leans it towards forward x bend. The
        // twist is the signed angle about the target direction from there to the pole. If the pole
        // lies along that direction no twist can be found and xT keeps its initial value.
        Tolva_AVector3 const xPlane = xA.Rotate(rxForward.Cross(rxBend));
        float const fTwist = std::atan2(xPlane.Cross(xPolePerp).Dot(xDir), xPlane.Dot(xPolePerp));
        xT = Tolva_Quat::FromAxisAngle(Tolva_Vector_3(rxForward), fTwist);
    }
    // Law of cosines: alpha is the angle at the root between the target line and the first bone,
    // beta how far the middle joint bends away from straight. With both bones 1 and a distance of
    // 1, alpha is 60 and beta 120 degrees; at a distance of 2 both are 0. The clamps absorb
    // rounding and distances too short for the two bones.
    float const fAlpha = std::acos(std::clamp((fL1 * fL1 + fR * fR - fL2 * fL2) / (2.0f * fL1 * fR), -1.0f, 1.0f));
    float const fBeta = std::acos(std::clamp((fR * fR - fL1 * fL1 - fL2 * fL2) / (2.0f * fL1 * fL2), -1.0f, 1.0f));
    // Products of unit rotations, rebuilt from the animated pose every frame,
    // so rounding never gathers.
    Tolva_Quat const xRootRotation = xA * xT * Tolva_Quat::FromAxisAngle(Tolva_Vector_3(rxBend), -fAlpha);
    rxRoot.SetQuat(xRootRotation, true);
    // First lines the second bone up with the first, then bends it by beta. The root has to be set
    // before this, because setting it also turns the middle and end links.
    Tolva_Quat const xMiddleRotation = xRootRotation * Tolva_Quat::RotationFromAToB(rxMiddle.m_xForwardAxis, rxForward) *
                                       Tolva_Quat::FromAxisAngle(Tolva_Vector_3(rxBend), fBeta);
    rxMiddle.SetQuat(xMiddleRotation, true);
    // The target rotation is a turn added to the animated rotation, not an absolute orientation.
    // Coming last, it is not disturbed by the propagation from the two links above.
    rxEnd.SetQuat(xTargetRotation * rxEnd.m_xAnimatedRotation, true);
    return bInReach;
}

bool Tolva_Animation_IK_Chain::SatisfyLinearConstraints()
{
    if (!(m_usFlags & CONSTRAINTS))
        return false;
    bool bMoved = false;
    for (Tolva_Animation_IK_Link* pxLink = m_pxFirstLink; pxLink && pxLink->m_pxChild; pxLink = pxLink->m_pxChild)
    {
        Tolva_AVector3 const xSpan = pxLink->m_pxChild->m_xPosition - pxLink->m_xPosition;
        float const fDistance = xSpan.Magnitude();
        if (fDistance > 0.0f && std::fabs(fDistance - pxLink->m_fLength) > 1e-4f)
        {
            pxLink->m_pxChild->SetPosition(pxLink->m_xPosition + xSpan * (pxLink->m_fLength / fDistance), true);
            bMoved = true;
        }
    }
    return bMoved;
}

bool Tolva_Animation_IK_Chain::SatisfyAngularConstraints()
{
    if (!(m_usFlags & CONSTRAINTS))
        return false;
    bool bChanged = false;
    // The last link is left out; SolveChain takes its rotation from the target.
    for (Tolva_Animation_IK_Link* pxLink = m_pxFirstLink; pxLink && pxLink->m_pxChild; pxLink = pxLink->m_pxChild)
        bChanged |= pxLink->SatisfyAngularConstraints();
    return bChanged;
}

bool Tolva_Animation_IK_Chain::CollideNodes()
{
    if (!(m_usFlags & COLLISION) || !m_pxFirstLink)
        return false;
    Tolva_Bounding_Box xBox;
    for (Tolva_Animation_IK_Link const* pxLink = m_pxFirstLink; pxLink; pxLink = pxLink->m_pxChild)
        xBox.Expand(Tolva_Vector_3(pxLink->m_xPosition));
    float const fR = m_fCollisionRadius;
    // Widened by the collision radius, so that faces a link can touch without its centre reaching
    // them are also inside the queried box.
    xBox = Tolva_Bounding_Box(xBox.minX - fR, xBox.maxX + fR, xBox.minY - fR, xBox.maxY + fR, xBox.minZ - fR, xBox.maxZ + fR);
    m_xCache.Update(xBox, 0.1f);
    bool bMoved = false;
    for (Tolva_Physics_EnvironmentCache_Face const* pxFace = m_xCache.GetFirstFace(); pxFace; pxFace = pxFace->m_pxNext)
    {
        float const* pfA = Tolva_Physics_Environment::GetFaceVertex(pxFace->m_uFace, 0);
        float const* pfB = Tolva_Physics_Environment::GetFaceVertex(pxFace->m_uFace, 1);
        float const* pfC = Tolva_Physics_Environment::GetFaceVertex(pxFace->m_uFace, 2);
        if (!pfA || !pfB || !pfC)
            continue;
        Tolva_AVector3 const xA(pfA[0], pfA[1], pfA[2]), xB(pfB[0], pfB[1], pfB[2]), xC(pfC[0], pfC[1], pfC[2]);
        Tolva_AVector3 xNormal = (xB - xA).Cross(xC - xA).GetNormalised();
        bool const bDoubleSided = (Tolva_Physics_Environment::GetFaceFlags(pxFace->m_uFace) & 1u) != 0;
        // A double-sided face has no fixed front, so the side on which the first link stands is
        // taken as the free one.
        if (bDoubleSided && xNormal.Dot(m_pxFirstLink->m_xPosition - xA) < 0.0f)
            xNormal = -xNormal;
        // The first link is the fixed base of the chain and is not pushed.
        for (Tolva_Animation_IK_Link* pxLink = m_pxFirstLink->m_pxChild; pxLink; pxLink = pxLink->m_pxChild)
        {
            // The probe is the point of the link's sphere deepest towards the face. With a radius
            // of 0.05 and the link 0.02 above a floor, the probe is 0.03 below it, so the ray
            // gives 0.03 and the link is sent to 0.05 above. SetPosition does this by turning the
            // parent.
            Tolva_AVector3 const xProbe = pxLink->m_xPosition - xNormal * m_fCollisionRadius;
            if (xNormal.Dot(xProbe - xA) >= 0.0f)
                continue;
            bool bFront = false;
            float fT = 0.0f;
            // The ray runs along the normal, out through the surface: it meets
            // a one-sided face from behind (not "front facing" to the test).
            if (Tolva_Physics_System::RayIntersectsTri(xProbe, xNormal, xA, xB, xC, bFront, fT) && (!bFront || bDoubleSided) &&
                fT >= 0.0f)
            {
                pxLink->SetPosition(pxLink->m_xPosition + xNormal * fT, true);
                bMoved = true;
            }
        }
    }
    return bMoved;
}

bool Tolva_Animation_IK_Chain::SolveChildChains()
{
    if (!m_pxLastLink || !m_pxFirstChild)
        return true;
    // What solving did to the last link, as a shift and a turn from its animated state, is applied
    // to the children before they are solved. Their animated pose moves with it, because their own
    // Solve starts from that pose.
    Tolva_AVector3 const xOffset = m_pxLastLink->m_xPosition - m_pxLastLink->m_xAnimatedPosition;
    Tolva_Quat const xTurn = (m_pxLastLink->m_xRotation * m_pxLastLink->m_xAnimatedRotation.GetConjugate()).GetNormalised();
    bool bOk = true;
    for (Tolva_Animation_IK_Chain* pxChild = m_pxFirstChild; pxChild; pxChild = pxChild->m_pxNextSibling)
    {
        pxChild->MoveEverything(xOffset, xTurn, m_pxLastLink->m_xPosition);
        bOk &= pxChild->Solve();
    }
    return bOk;
}

bool Tolva_Animation_IK_Chain::SolveEndFunction()
{
    float const fDt = Tolva_Timers::GetGameTime();
    // The limit for this frame: 3.14159 radians per second at 1/60 s is about 3 degrees. From a
    // full turn upwards the cosine is replaced by -1, which no |w| can be below, so nothing is
    // limited.
    float const fAngleLimit = m_fMaxAngularSpeed * fDt;
    // A turn of angle a has |w| = cos(a / 2): turns within the limit are
    // told apart without taking the angle.
    float const fCosHalfLimit = fAngleLimit < 6.2831853f ? std::cos(0.5f * fAngleLimit) : -1.0f;
    if (m_pxFirstLink)
        for (Tolva_Animation_IK_Link* pxLink = m_pxFirstLink->m_pxChild; pxLink; pxLink = pxLink->m_pxChild)
        {
            if (!Tolva_Animation_IK_Link::IsSet(pxLink->m_xPosition))
                continue;
            // The first frame after a gap has no previous offset to limit against.
            bool const bHasPrevious = Tolva_Animation_IK_Link::IsSet(pxLink->m_xPreviousPosition) &&
                                      Tolva_Animation_IK_Link::IsSet(pxLink->m_xPreviousAnimatedPosition);
            if (!(m_usFlags & NO_POSITION_SMOOTHING) && bHasPrevious)
            {
                // The goal is where the link would be if it had kept last frame's offset from the
                // animation. Only the change of that offset is limited, so fast movement in the
                // animation itself passes unhindered. At speed 2 and 1/60 s the offset may change
                // by about 0.033.
                Tolva_AVector3 const xGoal =
                    pxLink->m_xAnimatedPosition + (pxLink->m_xPreviousPosition - pxLink->m_xPreviousAnimatedPosition);
                Tolva_AVector3 const xStep = pxLink->m_xPosition - xGoal;
                float const fStep = xStep.Magnitude();
                float const fLimit = m_fMaxSpeed * fDt;
                if (fStep > fLimit)
                    pxLink->SetPosition(xGoal + xStep * (fLimit / fStep), true);
            }
            // Rotation is smoothed just for the last link, the one that follows the target's
            // rotation. As with positions, the offset from the animation is compared and not the
            // rotation itself.
            if (!(m_usFlags & NO_ROTATION_SMOOTHING) && !pxLink->m_pxChild)
            {
                Tolva_Quat const xOffset = pxLink->m_xRotation * pxLink->m_xAnimatedRotation.GetConjugate();
                Tolva_Quat const xPreviousOffset =
                    pxLink->m_xPreviousRotation * pxLink->m_xPreviousAnimatedRotation.GetConjugate();
                Tolva_Quat const xTurn = (xOffset * xPreviousOffset.GetConjugate()).GetNormalised();
                if (std::fabs(xTurn.w) < fCosHalfLimit)
                {
                    Tolva_AVector3 xAxis;
                    float const fAngle = xTurn.ToRotation(xAxis);
                    if (std::fabs(fAngle) > fAngleLimit)
                    {
                        Tolva_Quat const xCut =
                            Tolva_Quat::FromAxisAngle(Tolva_Vector_3(xAxis), fAngle < 0.0f ? -fAngleLimit : fAngleLimit);
                        // Last frame's offset, advanced by the permitted angle and put back on top
                        // of the current animated rotation.
                        pxLink->SetQuat((xCut * xPreviousOffset * pxLink->m_xAnimatedRotation).GetNormalised(), true);
                    }
                }
            }
        }
    // Stored after the limits were applied, so the next frame measures its change from the limited
    // pose and not from the unlimited solution.
    for (Tolva_Animation_IK_Link* pxLink = m_pxFirstLink; pxLink; pxLink = pxLink->m_pxChild)
    {
        pxLink->m_xPreviousPosition = pxLink->m_xPosition;
        pxLink->m_xPreviousAnimatedPosition = pxLink->m_xAnimatedPosition;
        pxLink->m_xPreviousRotation = pxLink->m_xRotation;
        pxLink->m_xPreviousAnimatedRotation = pxLink->m_xAnimatedRotation;
    }
    return true;
}

// ---- movement and children ----

void Tolva_Animation_IK_Chain::MoveLinks(Tolva_AVector3 const& rxOffset, Tolva_Quat const& rxRotation,
                                         Tolva_AVector3 const& rxPivot)
{
    using namespace Tolva_Animation_IK_Chain_Local;
    // For a pure shift the pivot has no influence, and the rotations can stay as they are.
    if (IsIdentity(rxRotation))
    {
        m_xBasePosition += rxOffset;
        for (Tolva_Animation_IK_Link* pxLink = m_pxFirstLink; pxLink; pxLink = pxLink->m_pxChild)
        {
            // Shifting an unset position would spoil the marker and make it look like a real one.
            if (Tolva_Animation_IK_Link::IsSet(pxLink->m_xPosition))
                pxLink->m_xPosition += rxOffset;
            pxLink->m_xAnimatedPosition += rxOffset;
        }
        return;
    }
    // The offset comes first, then the turn about the pivot. SolveChildChains passes the parent's
    // new end as the pivot, so a point at the old end lands on it exactly and the turn leaves it
    // there.
    auto const Move = [&](Tolva_AVector3 const& rxP) { return rxPivot + rxRotation.Rotate(rxP + rxOffset - rxPivot); };
    m_xParentRotation = (rxRotation * m_xParentRotation).GetNormalised();
    m_xBasePosition = Move(m_xBasePosition);
    for (Tolva_Animation_IK_Link* pxLink = m_pxFirstLink; pxLink; pxLink = pxLink->m_pxChild)
    {
        if (Tolva_Animation_IK_Link::IsSet(pxLink->m_xPosition))
            pxLink->m_xPosition = Move(pxLink->m_xPosition);
        pxLink->m_xAnimatedPosition = Move(pxLink->m_xAnimatedPosition);
        pxLink->m_xRotation = (rxRotation * pxLink->m_xRotation).GetNormalised();
        pxLink->m_xAnimatedRotation = (rxRotation * pxLink->m_xAnimatedRotation).GetNormalised();
    }
}

void Tolva_Animation_IK_Chain::MoveEverything(Tolva_AVector3 const& rxOffset, Tolva_Quat const& rxRotation,
                                              Tolva_AVector3 const& rxPivot)
{
    MoveLinks(rxOffset, rxRotation, rxPivot);
    // The target was computed for the old place; -1 matches no ordinary frame number, so the next
    // GetTarget computes it again.
    if (ShouldUpdateTargetForMove(rxOffset))
        m_iTargetFrame = -1;
    for (Tolva_Animation_IK_Chain* pxChild = m_pxFirstChild; pxChild; pxChild = pxChild->m_pxNextSibling)
        pxChild->MoveEverything(rxOffset, rxRotation, rxPivot);
}

void Tolva_Animation_IK_Chain::AddChildChain(Tolva_Animation_IK_Chain& rxChild)
{
    // The list runs through the child's own m_pxNextSibling, so a chain can be in one parent's
    // list at a time. Adding itself or a chain already present is ignored, as either would make
    // the walks over the children endless. The child is linked, not owned, and must be removed
    // before it is destroyed.
    if (&rxChild == this)
        return;
    for (Tolva_Animation_IK_Chain* pxChild = m_pxFirstChild; pxChild; pxChild = pxChild->m_pxNextSibling)
        if (pxChild == &rxChild)
            return;
    rxChild.m_pxNextSibling = m_pxFirstChild;
    m_pxFirstChild = &rxChild;
}

void Tolva_Animation_IK_Chain::RemoveChildChain(Tolva_Animation_IK_Chain& rxChild)
{
    // Walks the pointers that lead to each child, so the head of the list needs no special case. A
    // chain that is not in the list is left untouched.
    for (Tolva_Animation_IK_Chain** ppxChild = &m_pxFirstChild; *ppxChild; ppxChild = &(*ppxChild)->m_pxNextSibling)
        if (*ppxChild == &rxChild)
        {
            *ppxChild = rxChild.m_pxNextSibling;
            rxChild.m_pxNextSibling = nullptr;
            return;
        }
}

Tolva_AVector3 Tolva_Animation_IK_Chain::GetBasePosition() const
{
    // After an inactive Solve this is the unset marker, so callers should check it with IsSet. A
    // chain without links gives a default vector.
    return m_pxFirstLink ? m_pxFirstLink->m_xPosition : Tolva_AVector3();
}

Tolva_AVector3 Tolva_Animation_IK_Chain::GetEndPosition() const
{
    return m_pxLastLink ? m_pxLastLink->m_xPosition : Tolva_AVector3();
}
