/*
 * Plays facial animations on a character and turns them into changes to its bones. A handler owns
 * the list of playing instances and one bone modifier: UpdateTimers moves the instances' clocks
 * and removes those that are done, then UpdateBones gathers the rest into channel weights and eye
 * parameters and gives the modifier its eye values. The modifier's UpdateBoneData later reads the
 * handler's weights and edits the pose in the tween store in place, so the handler must outlive
 * its modifier. The cutscene handler works the same way with a clock taken from its actor.
 */
#include "Tolva/Independent/FacialAnimation/Tolva_FacialAnimation_AnimationHandler.h"

#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Group.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Tween.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/FacialAnimation/Tolva_FacialAnimation_System.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace Tolva_FacialAnimation_AnimationHandler_Local
{
namespace
{
// These are the lengths of full fades, in the unit of the fade step: a step of 0.1 covers half of
// the dialogue fade-out and a third of the fade-in.
constexpr float kfDialogueFadeOutTime = 0.2f;
constexpr float kfDialogueFadeInTime = 0.3f;
constexpr float kfControllerFadeInTime = 0.2f;
constexpr float kfControllerFadeOutTime = 0.3f;
constexpr float kfConvergenceAngle = 100.0f * 3.14159265358979f / 180.0f;

float Clamp(float f, float fLo, float fHi) { return f < fLo ? fLo : (f > fHi ? fHi : f); }
// a at t <= 0, b at t >= 1.
float Mix(float fA, float fB, float fT) { return fT <= 0.0f ? fA : (fT >= 1.0f ? fB : fA + (fB - fA) * fT); }
// The value of larger magnitude, the second on a tie.
float Larger(float fA, float fB) { return std::fabs(fA) > std::fabs(fB) ? fA : fB; }

Tolva_Quat QuatOf(float const* pf) { return Tolva_Quat(pf[0], pf[1], pf[2], pf[3]); }
void Store(Tolva_Quat const& rxQ, float* pf)
{
    pf[0] = rxQ.x;
    pf[1] = rxQ.y;
    pf[2] = rxQ.z;
    pf[3] = rxQ.w;
}

// What one side's eyes aim at this frame.
struct SideAngles
{
    float fYaw;
    float fPitch;
};

// Turns the shared eye aim into one side's yaw and pitch within the face's limits. Yaw must come
// first, because the pitch limits depend on the clamped yaw: they move from the zero-yaw to the
// full-yaw values with the square of the yaw ratio, so a ratio of 0.5 is a quarter of the way.
SideAngles SideOf(Tolva_FacialAnimation_Face_EyeValues const& rxLimits, float fEyeYaw, float fEyePitch, float fConvergence, bool bSideB)
{
    // A convergence of 0.05 is 5 degrees, taken from side A's yaw and added to side B's before
    // clamping.
    float const fKappa = fConvergence * kfConvergenceAngle;
    SideAngles xSide;
    // Side B mirrors side A's limits, and convergence turns the two apart.
    xSide.fYaw = bSideB ? Clamp(fEyeYaw * rxLimits.m_fYawScale + fKappa, -rxLimits.m_fYawLimitB, rxLimits.m_fYawLimitA)
                        : Clamp(fEyeYaw * rxLimits.m_fYawScale - fKappa, -rxLimits.m_fYawLimitA, rxLimits.m_fYawLimitB);
    // A yaw scale of 0 cannot be divided by; the ratio then counts as 0 and the zero-yaw pitch
    // limits hold.
    float const fRatio = rxLimits.m_fYawScale != 0.0f ? xSide.fYaw / rxLimits.m_fYawScale : 0.0f;
    float const fS = fRatio * fRatio;
    float const fPositive = Mix(rxLimits.m_fPositivePitchLimitZeroYaw, rxLimits.m_fPositivePitchLimitFullYaw, fS);
    float const fNegative = Mix(rxLimits.m_fNegativePitchLimitZeroYaw, rxLimits.m_fNegativePitchLimitFullYaw, fS);
    xSide.fPitch = Clamp(fEyePitch * rxLimits.m_fPitchScale, -fNegative, fPositive);
    return xSide;
}
} // namespace
} // namespace Tolva_FacialAnimation_AnimationHandler_Local

bool Tolva_FacialAnimation_FaceAnimationInstance::HasFinished() const
{
    // These two kinds have no end of their own: a loop runs until it is stopped, and a
    // controller-driven instance until its controller is gone and it has faded out.
    if (m_bLooping || m_bControllerDriven)
        return false;
    return !m_pxFaceAnimation || m_fTime >= m_pxFaceAnimation->m_fDuration;
}

// Answers false when the instance is done, and the handler's UpdateTimers then deletes it at once.
// The time step moves only instances that run on their own clock; the fade step matters only to
// controller-driven ones.
bool Tolva_FacialAnimation_FaceAnimationInstance::UpdateTimer(float fTimeStep, float fFadeStep)
{
    using namespace Tolva_FacialAnimation_AnimationHandler_Local;
    if (!m_pxFaceAnimation)
        return false;
    float const fDuration = m_pxFaceAnimation->m_fDuration;
    if (m_bControllerDriven)
    {
        // With the controller gone the time stands still and the face fades out from where it was:
        // from a fade of 1, a step of 0.1 leaves about 0.67.
        if (!m_pxController)
        {
            m_fFade -= fFadeStep / kfControllerFadeOutTime;
            return m_fFade > 0.0f;
        }
        m_fFade = std::min(1.0f, m_fFade + fFadeStep / kfControllerFadeInTime);
        // The controller gives its position as a fraction of the length, so 0.5 in an animation of
        // length 4 is time 2.
        m_fTime = m_pxController->GetParametricTimer() * fDuration;
        return true;
    }
    m_fTime += fTimeStep;
    if (!m_bLooping)
        return !(m_fTime > fDuration);
    // Wrapping keeps the overshoot, so 2.5 in a loop of length 2 becomes 0.5. A length of 0 is
    // handled apart because fmod by zero gives NaN.
    if (m_fTime > fDuration)
        m_fTime = fDuration > 0.0f ? Clamp(std::fmod(m_fTime, fDuration), 0.0f, fDuration) : 0.0f;
    return true;
}

// The face may not be found yet at this point. The hash is kept so that ModifyBones can look it up
// again.
Tolva_FacialAnimation_BoneDataModifier::Tolva_FacialAnimation_BoneDataModifier(Tolva_FacialAnimation_AnimationHandler* pxHandler,
                                                                               Tolva_Animation* pxAnimation, unsigned int uFaceHash)
    : Tolva_Animation_BoneDataModifier(pxAnimation, kuListValue, kuListValue),
      m_pxHandler(pxHandler),
      m_pxFace(Tolva_FacialAnimation_System::FindFace(uFaceHash)),
      m_uFaceHash(uFaceHash)
{
}

// Only stores the values; they take effect the next time ModifyBones runs.
void Tolva_FacialAnimation_BoneDataModifier::SetAnimatedParameters(float fEyeWeight, float fEyeYaw, float fEyePitch, float fConvergence,
                                                                   float fBlink, float fLidShape, float fLidBias)
{
    m_fEyeWeight = fEyeWeight;
    m_fEyeYaw = fEyeYaw;
    m_fEyePitch = fEyePitch;
    m_fConvergence = fConvergence;
    m_fBlink = fBlink;
    m_fLidShape = fLidShape;
    m_fLidBias = fLidBias;
}

// Maps each face bone to its index in the skin and works out the head's rest rotation. The table
// holds skin indices, so it is valid only for the skin it was built from. The built flag is set
// before the checks, so ModifyBones does not repeat the search after a failure.
bool Tolva_FacialAnimation_BoneDataModifier::BuildTable(Tolva_Hierarchy_Skin const& rxSkin)
{
    using namespace Tolva_FacialAnimation_AnimationHandler_Local;
    m_bTableBuilt = true;
    m_aiFaceToSkin.clear();
    Store(Tolva_Quat(), m_afHeadRestRotation);
    if (!m_pxFace || rxSkin.m_uSkeletonID == 0 || !rxSkin.m_piBoneIDs || rxSkin.m_iNumBones <= 0)
        return false;
    // Each face bone is searched from the skin bone after the last match,
    // wrapping once round: faces list their bones in skin order, so this is
    // one pass in the usual case.
    unsigned int const uBones = static_cast<unsigned int>(rxSkin.m_iNumBones);
    unsigned int uStart = 0;
    m_aiFaceToSkin.reserve(m_pxFace->m_auFaceBones.size());
    for (unsigned int uFaceBone : m_pxFace->m_auFaceBones)
    {
        int iFound = -1;
        for (unsigned int u = 0; u < uBones; ++u)
        {
            // With 5 bones and a start of 3 the order is 3, 4, 0, 1, 2. The modulo also covers a
            // start equal to the bone count, which follows a match on the last bone.
            unsigned int const uBone = (uStart + u) % uBones;
            if (static_cast<unsigned int>(rxSkin.m_piBoneIDs[uBone]) == uFaceBone)
            {
                iFound = static_cast<int>(uBone);
                uStart = uBone + 1;
                break;
            }
        }
        // A bone the skin lacks still gets an entry, -1, because the table is indexed by face bone
        // and a gap would shift all that follow.
        m_aiFaceToSkin.push_back(iFound);
    }
    // The head's model-space rest rotation: the parent of the first eye bone.
    if (m_pxFace->HasEyeBones() && rxSkin.m_piParents && rxSkin.m_pxRestPose)
    {
        int const iEye = m_pxFace->m_axEyeBones[0].m_iSkinBone;
        int iBone = iEye >= 0 && iEye < rxSkin.m_iNumBones ? rxSkin.m_piParents[iEye] : -1;
        Tolva_Quat xRest;
        // Climbs from the head to the root, putting each parent's rotation on the left, which
        // gives the rotation in model space. Bone 0 ends the climb whatever parent is stored for
        // it, and the step count stops it if the parents form a loop.
        for (int iSteps = 0; iBone >= 0 && iBone < rxSkin.m_iNumBones && iSteps < rxSkin.m_iNumBones; ++iSteps)
        {
            xRest = QuatOf(rxSkin.m_pxRestPose[iBone].m_afRotation) * xRest;
            iBone = iBone == 0 ? -1 : rxSkin.m_piParents[iBone];
        }
        Store(xRest.GetNormalised(), m_afHeadRestRotation);
    }
    return true;
}

// Finds the skin and the root group's tween store through the bound animation. If one of them is
// absent, the pose stays as it was.
void Tolva_FacialAnimation_BoneDataModifier::UpdateBoneData(int iFirst, int iLast)
{
    Tolva_Animation* pxAnimation = GetAnimation();
    if (!pxAnimation || !pxAnimation->GetSkin())
        return;
    Tolva_AnimationController_Group* pxRoot = pxAnimation->GetControllerData().GetRootGroup();
    if (pxRoot && pxRoot->GetTweenStore())
        ModifyBones(*pxAnimation->GetSkin(), *pxRoot->GetTweenStore(), iFirst, iLast);
}

// Applies the face to the pose already in the tween store, for bones iFirst to iLast inclusive.
// Expressions are added on top of what is there, so running twice over the same pose would apply
// them twice. Eye bones come last and are blended towards an aim built from the rest pose.
void Tolva_FacialAnimation_BoneDataModifier::ModifyBones(Tolva_Hierarchy_Skin const& rxSkin, Tolva_Hierarchy_Tween& rxTween, int iFirst,
                                                         int iLast)
{
    using namespace Tolva_FacialAnimation_AnimationHandler_Local;
    if (!m_pxFace)
        m_pxFace = Tolva_FacialAnimation_System::FindFace(m_uFaceHash);
    if (!m_pxFace || !m_pxHandler)
        return;
    if (!m_bTableBuilt)
        BuildTable(rxSkin);
    // An empty table for a face that has bones means BuildTable gave up, so there is nothing to
    // index.
    if (m_aiFaceToSkin.empty() && !m_pxFace->m_auFaceBones.empty())
        return;
    Tolva_FacialAnimation_Face const& rxFace = *m_pxFace;
    Tolva_Hierarchy_TweenStore_BoneData* pxBones = rxTween.GetBoneData();
    int const iTweenBones = static_cast<int>(rxTween.GetNumBones());
    if (!pxBones)
        return;
    // A bone must lie in the caller's range and also exist in both the tween store and the skin,
    // whose counts are checked separately.
    auto InRange = [&](int iBone) { return iBone >= iFirst && iBone <= iLast && iBone < iTweenBones && iBone < rxSkin.m_iNumBones; };

    // Expressions.
    std::vector<float> const& rafWeights = m_pxHandler->GetWeights();
    if (m_bActive)
        for (unsigned int c = 0; c < rxFace.GetNumChannels() && c < rafWeights.size(); ++c)
        {
            float const fWeight = rafWeights[c];
            if (fWeight == 0.0f)
                continue;
            Tolva_FacialAnimation_Face_Channel const& rxChannel = rxFace.m_axChannels[c];
            // A channel has one run of entries for each sign, so it can pose two opposite
            // expressions: a weight of -0.5 applies the negative run at amount 0.5.
            unsigned int const uFirst = fWeight > 0.0f ? rxChannel.m_usFirstPositive : rxChannel.m_usFirstNegative;
            unsigned int const uCount = fWeight > 0.0f ? rxChannel.m_usNumPositive : rxChannel.m_usNumNegative;
            float const fAmount = std::fabs(fWeight);
            for (unsigned int e = uFirst; e < uFirst + uCount && e < rxFace.m_axEntries.size(); ++e)
            {
                Tolva_FacialAnimation_Face_BoneEntry const& rxEntry = rxFace.m_axEntries[e];
                if (rxEntry.m_uFaceBone >= m_aiFaceToSkin.size())
                    continue;
                int const iBone = m_aiFaceToSkin[rxEntry.m_uFaceBone];
                if (iBone < 0 || !InRange(iBone) || !rxTween.IsBoneValid(static_cast<unsigned int>(iBone)))
                    continue;
                Tolva_Hierarchy_TweenStore_BoneData& rxBone = pxBones[iBone];
                Tolva_Quat const xCurrent = QuatOf(rxBone.m_afRotation);
                // The offset is stored in the bone's own axes, so it is turned by the rotation the
                // bone had before this entry is applied.
                Tolva_Vector_3 const xOffset =
                    xCurrent.Rotate(Tolva_Vector_3(rxEntry.m_afOffset[0], rxEntry.m_afOffset[1], rxEntry.m_afOffset[2]));
                rxBone.m_afPosition[0] += fAmount * xOffset.x;
                rxBone.m_afPosition[1] += fAmount * xOffset.y;
                rxBone.m_afPosition[2] += fAmount * xOffset.z;
                Tolva_Quat xEntry = QuatOf(rxEntry.m_afRotation);
                // A quaternion and its negative are the same rotation; the one with positive w
                // lies nearer the identity, so the blend below goes the short way round.
                if (xEntry.w < 0.0f)
                    xEntry = -xEntry;
                // Goes from no rotation at amount 0 to the entry's full rotation at 1. The
                // weighted sum is not of unit length, hence the normalising.
                Tolva_Quat const xPartial = (Tolva_Quat() * (1.0f - fAmount) + xEntry * fAmount).GetNormalised();
                Store(xCurrent * xPartial, rxBone.m_afRotation);
            }
        }

    // Eyes.
    if (!(m_fEyeWeight > 0.0f) || !rxFace.HasEyeBones())
        return;
    // The stored rotation was normalised when the table was built, so its conjugate is its
    // inverse.
    Tolva_Quat const xHead = QuatOf(m_afHeadRestRotation);
    Tolva_Quat const xHeadInverse = xHead.GetConjugate();
    // Worked out once for both sides, since each eye bone below uses one of these two results.
    SideAngles const axSides[2] = {SideOf(rxFace.m_xEyeValues, m_fEyeYaw, m_fEyePitch, m_fConvergence, false),
                                   SideOf(rxFace.m_xEyeValues, m_fEyeYaw, m_fEyePitch, m_fConvergence, true)};
    for (Tolva_FacialAnimation_Face_EyeBone const& rxEye : rxFace.m_axEyeBones)
    {
        int const iBone = rxEye.m_iSkinBone;
        if (!InRange(iBone) || !rxSkin.m_pxRestPose)
            continue;
        bool const bSideB = (rxEye.m_uFlags & Tolva_FacialAnimation_Face_EyeBone::FLAG_SIDE_B) != 0;
        SideAngles const& rxSide = axSides[bSideB ? 1 : 0];
        float fYaw = 0.0f, fPitch;
        if (rxEye.m_uFlags & Tolva_FacialAnimation_Face_EyeBone::FLAG_EYEBALL)
        {
            // An eyeball takes both angles, with the sign of the yaw turned round. Lids, in the
            // other branch, take pitch only and leave the yaw at 0.
            fYaw = -rxSide.fYaw;
            fPitch = rxSide.fPitch;
        }
        else
        {
            // A lid shape of 0 selects the closed weight and 1 the open weight, with a straight
            // blend between them.
            float const fLidWeight = Mix(rxEye.m_fLidWeightClosed, rxEye.m_fLidWeightOpen, m_fLidShape);
            // The bias weakens the blink on one side only: 0.25 leaves side A with 0.75 of it and
            // side B with all of it, and -0.25 does the reverse.
            float fBias = 1.0f;
            if (bSideB && m_fLidBias < 0.0f)
                fBias = m_fLidBias + 1.0f;
            else if (!bSideB && m_fLidBias > 0.0f)
                fBias = 1.0f - m_fLidBias;
            // The lid follows the gaze and the blink pulls it down from there: pitch 0.1, blink 1,
            // lid weight 0.5 and bias 1 give -0.4 before the bone's own limits apply.
            fPitch = Clamp(rxSide.fPitch - m_fBlink * fLidWeight * fBias, rxEye.m_fMinAngle, rxEye.m_fMaxAngle);
        }
        Tolva_Quat const xAim = Tolva_Quat::FromAxisAngle(Tolva_Vector_3(0.0f, 1.0f, 0.0f), fYaw) *
                                Tolva_Quat::FromAxisAngle(Tolva_Vector_3(1.0f, 0.0f, 0.0f), fPitch);
        // The aim is built about the model's axes, Y for yaw and X for pitch. Placing it between
        // the head's inverse and the head restates it relative to the head, and the bone's rest
        // rotation follows. With no aim the head terms cancel and the rest rotation remains.
        Tolva_Quat const xTarget = xHeadInverse * xAim * xHead * QuatOf(rxSkin.m_pxRestPose[iBone].m_afRotation);
        Tolva_Hierarchy_TweenStore_BoneData& rxBone = pxBones[iBone];
        // A weight of 1 replaces the animated rotation entirely; smaller weights keep part of it.
        Store(Tolva_Quat::Slerp(QuatOf(rxBone.m_afRotation), xTarget, m_fEyeWeight).GetNormalised(), rxBone.m_afRotation);
    }
}

// Only the hash is stored. UpdateBones looks the face up on each call, so a handler can be made
// before its face is loaded.
Tolva_FacialAnimation_AnimationHandler::Tolva_FacialAnimation_AnimationHandler(unsigned int uFaceHash, char const*, unsigned int, unsigned int)
    : m_uFaceHash(uFaceHash)
{
}

Tolva_FacialAnimation_AnimationHandler::~Tolva_FacialAnimation_AnimationHandler()
{
    // The instance must not keep pointing at a deleted handler.
    if (m_pxAnimation && m_pxAnimation->GetFacialAnimationHandler() == this)
        m_pxAnimation->SetFacialAnimationHandler(nullptr);
    // The modifier goes first because it holds a pointer to this handler. Stopping the instances
    // then clears the pointers that controllers still hold to them.
    DestroyAnimationGroup();
    StopAllFaceAnimations();
    m_pxAnimation = nullptr;
}

void Tolva_FacialAnimation_AnimationHandler::SetTolvaAnimation(Tolva_Animation* pxAnimation)
{
    if (pxAnimation == m_pxAnimation)
        return;
    // The modifier belongs to the instance it was made for.
    DestroyAnimationGroup();
    // The next UpdateBones makes a modifier for the new instance. Playing face animations carry
    // on.
    m_pxAnimation = pxAnimation;
}

void Tolva_FacialAnimation_AnimationHandler::SetActive(bool bActive)
{
    // The hooks run only on a real change, and before m_bActive takes its new value.
    if (bActive != m_bActive)
    {
        if (bActive)
            OnActivation();
        else
            OnDeactivation();
    }
    m_bActive = bActive;
}

void Tolva_FacialAnimation_AnimationHandler::SetExternalEyeData(float fYaw, float fPitch, float fConvergence, float fBlink,
                                                                float fLidShape, float fLidBias)
{
    // UpdateBones reads this array by the EYE_ constants, so the order here must match them.
    float const afData[6] = {fYaw, fPitch, fConvergence, fBlink, fLidShape, fLidBias};
    std::copy(afData, afData + 6, m_afExternalEyeData);
}

// Makes an instance and appends it; PlayFaceAnimationForDialogueLine relies on the new one being
// last. Null, with the list unchanged, for hash 0, an unknown animation or a failed allocation.
Tolva_FacialAnimation_FaceAnimationInstance* Tolva_FacialAnimation_AnimationHandler::AddInstance(unsigned int uHash)
{
    Tolva_FacialAnimation_FaceAnimation const* pxAnimation = uHash ? Tolva_FacialAnimation_System::FindFaceAnimation(uHash) : nullptr;
    if (!pxAnimation)
        return nullptr;
    auto* pxInstance = new (std::nothrow) Tolva_FacialAnimation_FaceAnimationInstance();
    if (!pxInstance)
        return nullptr;
    pxInstance->m_pxHandler = this;
    pxInstance->m_pxFaceAnimation = pxAnimation;
    pxInstance->m_uFaceAnimationHash = uHash;
    m_apxInstances.push_back(pxInstance);
    return pxInstance;
}

// Removes without keeping the order, so an index or loop position held across this call may then
// name another instance. The index must be in range.
void Tolva_FacialAnimation_AnimationHandler::RemoveInstanceAt(unsigned int uIndex)
{
    Tolva_FacialAnimation_FaceAnimationInstance* pxInstance = m_apxInstances[uIndex];
    // The controller may have been given another instance since, and that link must not be cut.
    if (pxInstance->m_pxController && pxInstance->m_pxController->GetFaceAnimationInstance() == pxInstance)
        pxInstance->m_pxController->SetFaceAnimationInstance(nullptr);
    // The last instance takes the freed place.
    m_apxInstances[uIndex] = m_apxInstances.back();
    m_apxInstances.pop_back();
    delete pxInstance;
}

// An animation already playing is refused rather than restarted. Controller-driven instances of
// the same hash do not count, so both kinds can run together.
bool Tolva_FacialAnimation_AnimationHandler::PlayFaceAnimation(unsigned int uHash, bool bLooping, float fScale)
{
    if (uHash == 0)
        return false;
    for (Tolva_FacialAnimation_FaceAnimationInstance const* pxInstance : m_apxInstances)
        if (pxInstance->m_uFaceAnimationHash == uHash && !pxInstance->m_bControllerDriven)
            return false;
    Tolva_FacialAnimation_FaceAnimationInstance* pxInstance = AddInstance(uHash);
    if (!pxInstance)
        return false;
    pxInstance->m_bLooping = bLooping;
    pxInstance->m_fScale = fScale;
    return true;
}

bool Tolva_FacialAnimation_AnimationHandler::PlayFaceAnimationForDialogueLine(unsigned int uLineID, unsigned int uFaceAnimationHash)
{
    if (!PlayFaceAnimation(uFaceAnimationHash, false, 1.0f))
        return false;
    // The line's identifier also marks the instance as dialogue: while it is not 0, UpdateTimers
    // fades the other instances out.
    m_apxInstances.back()->m_uDialogueLine = uLineID;
    return true;
}

bool Tolva_FacialAnimation_AnimationHandler::PlayFaceAnimation(unsigned int uHash, Tolva_AnimationController_Animation* pxController)
{
    Tolva_FacialAnimation_FaceAnimationInstance* pxInstance = AddInstance(uHash);
    if (!pxInstance)
        return false;
    pxInstance->m_bControllerDriven = true;
    // UpdateTimer raises the fade from 0, so the face eases in. With a null controller there is
    // nothing to raise it, and the next update removes the instance.
    pxInstance->m_fFade = 0.0f;
    pxInstance->m_pxController = pxController;
    if (pxController)
        pxController->SetFaceAnimationInstance(pxInstance);
    return true;
}

// Ends the animation at once, with no fade.
bool Tolva_FacialAnimation_AnimationHandler::StopFaceAnimation(unsigned int uHash)
{
    for (unsigned int u = 0; u < m_apxInstances.size(); ++u)
        if (m_apxInstances[u]->m_uFaceAnimationHash == uHash && !m_apxInstances[u]->m_bControllerDriven)
        {
            RemoveInstanceAt(u);
            return true;
        }
    return false;
}

void Tolva_FacialAnimation_AnimationHandler::StopAllFaceAnimations()
{
    // Taking the last one each time means no other instance has to move.
    while (!m_apxInstances.empty())
        RemoveInstanceAt(static_cast<unsigned int>(m_apxInstances.size() - 1));
}

void Tolva_FacialAnimation_AnimationHandler::DeleteAnimInstance(Tolva_FacialAnimation_FaceAnimationInstance* pxInstance)
{
    // The pointer is only compared until it is found in the list, so one that has already been
    // removed does no harm.
    auto it = std::find(m_apxInstances.begin(), m_apxInstances.end(), pxInstance);
    if (it != m_apxInstances.end())
        RemoveInstanceAt(static_cast<unsigned int>(it - m_apxInstances.begin()));
}

// An animation that is not in the list counts as finished, which is needed because UpdateTimers
// deletes instances as they end.
bool Tolva_FacialAnimation_AnimationHandler::HasAnimationFinished(unsigned int uHash) const
{
    for (Tolva_FacialAnimation_FaceAnimationInstance const* pxInstance : m_apxInstances)
        if (pxInstance->m_uFaceAnimationHash == uHash && !pxInstance->m_bControllerDriven)
            return pxInstance->HasFinished();
    return true;
}

void Tolva_FacialAnimation_AnimationHandler::UpdateTimers(float fTimeStep, float fFadeStep)
{
    using namespace Tolva_FacialAnimation_AnimationHandler_Local;
    for (unsigned int u = 0; u < m_apxInstances.size();)
    {
        if (m_apxInstances[u]->UpdateTimer(fTimeStep, fFadeStep))
            ++u;
        else
            RemoveInstanceAt(u); // the last one moves here: look at it next
    }
    // Checked after the removals, so a line that ended in this step already lets the other
    // animations fade back in.
    bool const bDialogue = std::any_of(m_apxInstances.begin(), m_apxInstances.end(),
                                       [](Tolva_FacialAnimation_FaceAnimationInstance const* px) { return px->m_uDialogueLine != 0; });
    // One fade is shared by all instances without a dialogue line: it falls towards 0 while a line
    // plays and climbs back to 1 afterwards. UpdateBones hands it to them as their strength.
    if (bDialogue)
        m_fDialogueFade = std::max(0.0f, m_fDialogueFade - fFadeStep / kfDialogueFadeOutTime);
    else
        m_fDialogueFade = std::min(1.0f, m_fDialogueFade + fFadeStep / kfDialogueFadeInTime);
}

// The eye parameters go back to a table of reset values, not to 0 like the weights.
void Tolva_FacialAnimation_AnimationHandler::ZeroWeights()
{
    std::fill(m_afWeights.begin(), m_afWeights.end(), 0.0f);
    std::fill(m_afMinima.begin(), m_afMinima.end(), 0.0f);
    std::copy(kafEyeResetValues, kafEyeResetValues + EYE_NUM_PARAMETERS, m_afEyeParameters);
}

// Leaves the modifier null, which makes the next UpdateBones build the group again.
void Tolva_FacialAnimation_AnimationHandler::DestroyAnimationGroup()
{
    delete m_pxModifier;
    m_pxModifier = nullptr;
    m_afWeights.clear();
    m_afMinima.clear();
    m_bHasEyeParameters = false;
}

// The face is looked up before the old group is destroyed, so a face that cannot be found leaves
// everything as it was.
void Tolva_FacialAnimation_AnimationHandler::CreateAnimationGroup()
{
    Tolva_FacialAnimation_Face const* pxFace = Tolva_FacialAnimation_System::FindFace(m_uFaceHash);
    if (!pxFace)
        return;
    DestroyAnimationGroup();
    m_pxModifier = new (std::nothrow) Tolva_FacialAnimation_BoneDataModifier(this, m_pxAnimation, m_uFaceHash);
    if (!m_pxModifier)
        return;
    m_pxModifier->SetActive(true);
    // One weight and one minimum for each channel. UpdateBones compares this size with the face's
    // channel count to notice when the group no longer fits.
    m_afWeights.assign(pxFace->GetNumChannels(), 0.0f);
    m_afMinima.assign(pxFace->GetNumChannels(), 0.0f);
    m_bHasEyeParameters = pxFace->HasEyeBones();
    ZeroWeights();
}

bool Tolva_FacialAnimation_AnimationHandler::IsInLODRange() const
{
    if (!m_pxAnimation)
        return false;
    Tolva_CameraData const& rxCamera = Tolva_Camera::GetCurrentCamera();
    Tolva_Vector_3 const xOffset = m_pxAnimation->GetPosition() - rxCamera.m_xPosition;
    // Distance is scaled by the field of view, so a zoomed-in camera keeps faces moving from
    // further away: at distance 10, a half angle of 0.5 gives 10 and one of 0.25 gives 5.
    float const fScaled = 2.0f * rxCamera.m_fHalfVerticalFOV * xOffset.Magnitude();
    return fScaled * fScaled < m_fLODRangeSquared;
}

void Tolva_FacialAnimation_AnimationHandler::UpdateBones()
{
    using namespace Tolva_FacialAnimation_AnimationHandler_Local;
    Tolva_FacialAnimation_Face const* pxFace = m_pxAnimation ? Tolva_FacialAnimation_System::FindFace(m_uFaceHash) : nullptr;
    if (!pxFace)
        return;
    if (m_pxModifier && !m_pxModifier->GetAnimation())
    {
        // The instance went and came back: a modifier for the bound one.
        delete m_pxModifier;
        m_pxModifier = new (std::nothrow) Tolva_FacialAnimation_BoneDataModifier(this, m_pxAnimation, m_uFaceHash);
    }
    // Builds the group on first use, and again when the face's channel count differs from the
    // weights.
    if (!m_pxModifier || m_afWeights.size() != pxFace->GetNumChannels())
        CreateAnimationGroup();
    if (!m_pxModifier)
        return;

    // Stays false when the handler is inactive, out of range or has nothing to show, and the
    // modifier is then set inactive below.
    bool bApplied = false;
    if (m_bActive && IsInLODRange())
    {
        float const fExternalBlink = m_afExternalEyeData[EYE_BLINK];
        // An external blink needs a channel only on a face without eye bones; with them, the blink
        // goes into the lid angles through the eye parameters.
        bool const bExternalBlink = fExternalBlink != 0.0f && !m_bHasEyeParameters && pxFace->m_iBlinkChannel >= 0 &&
                                    static_cast<unsigned int>(pxFace->m_iBlinkChannel) < m_afWeights.size();
        if (!m_apxInstances.empty() || bExternalBlink)
        {
            bApplied = true;
            // All instances write into the same arrays, so last frame's values must be cleared
            // first.
            ZeroWeights();
            for (Tolva_FacialAnimation_FaceAnimationInstance const* pxInstance : m_apxInstances)
                if (pxInstance->m_pxFaceAnimation)
                    pxInstance->m_pxFaceAnimation->Update(*pxFace, pxInstance->m_fTime, m_afWeights.data(), m_afMinima.data(),
                                                          m_bHasEyeParameters ? m_afEyeParameters : nullptr,
                                                          pxInstance->m_uDialogueLine ? 1.0f : m_fDialogueFade,
                                                          pxInstance->m_fScale * pxInstance->m_fFade);
            // The minima are gathered apart from the weights and added once, after the last
            // instance has run.
            for (size_t i = 0; i < m_afWeights.size(); ++i)
                m_afWeights[i] += m_afMinima[i];
            if (bExternalBlink)
            {
                float& rfBlink = m_afWeights[static_cast<size_t>(pxFace->m_iBlinkChannel)];
                // The external value can only push the blink further in its own direction: 0.3
                // with an external 0.8 gives 0.8, and 0.9 stays 0.9.
                rfBlink = fExternalBlink >= 0.0f ? std::max(rfBlink, fExternalBlink) : std::min(rfBlink, fExternalBlink);
            }
        }
    }
    m_pxModifier->SetActive(bApplied);

    // Runs even when bApplied is false, so external eye data still reaches the modifier; the
    // animated parameters are then those of the last pass.
    if (m_bHasEyeParameters)
    {
        float const* pfP = m_afEyeParameters;
        float const* pfX = m_afExternalEyeData;
        float const fBlend = pfP[EYE_EXTERNAL_BLEND];
        // The external blend moves yaw, pitch and convergence from the animated value at 0 to the
        // external one at 1. The lid values ignore it: blink and bias take the stronger source,
        // and lid shape the smaller value.
        m_pxModifier->SetAnimatedParameters(1.0f, Mix(pfP[EYE_YAW], pfX[EYE_YAW], fBlend), Mix(pfP[EYE_PITCH], pfX[EYE_PITCH], fBlend),
                                            Mix(pfP[EYE_CONVERGENCE], pfX[EYE_CONVERGENCE], fBlend), Larger(pfP[EYE_BLINK], pfX[EYE_BLINK]),
                                            std::min(pfP[EYE_LID_SHAPE], pfX[EYE_LID_SHAPE]), Larger(pfP[EYE_LID_BIAS], pfX[EYE_LID_BIAS]));
    }
}

// While this is null, UpdateTimers takes the actor's time as 0.
float (*Tolva_FacialAnimation_AnimationHandler_Cutscene::s_pfnGetActorTime)(Tolva_Cutscene_Actor const*) = nullptr;

Tolva_FacialAnimation_AnimationHandler_Cutscene::Tolva_FacialAnimation_AnimationHandler_Cutscene(unsigned int uFaceHash,
                                                                                                 Tolva_Cutscene_Actor const* pxActor)
    : Tolva_FacialAnimation_AnimationHandler(uFaceHash, nullptr, 0, 0), m_pxActor(pxActor)
{
    // Eyes at rest: straight ahead, lids open.
    SetExternalEyeData(0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f);
}

void Tolva_FacialAnimation_AnimationHandler_Cutscene::Cutscene_PlayFacialAnimation(unsigned int uHash, float fStartTime, bool bLooping,
                                                                                  float fScale)
{
    // Stopping first lets the same animation be started again, which PlayFaceAnimation would
    // refuse while it is still in the list. The current hash is set only after a successful start,
    // and a hash of 0 just stops.
    if (m_uCurrentHash)
    {
        StopFaceAnimation(m_uCurrentHash);
        m_uCurrentHash = 0;
    }
    if (uHash && PlayFaceAnimation(uHash, bLooping, fScale))
    {
        m_uCurrentHash = uHash;
        m_fStartTime = fStartTime;
    }
}

void Tolva_FacialAnimation_AnimationHandler_Cutscene::UpdateTimers(float)
{
    float const fNow = s_pfnGetActorTime ? s_pfnGetActorTime(m_pxActor) : 0.0f;
    float fStep = 0.0f;
    // The first step counts from the start time and not from the last update: with start 2.0, last
    // 1.9 and now 2.1 it is 0.1, not 0.2. Until the start is passed the step is 0, which also
    // holds the fades still.
    if (fNow > m_fStartTime)
        fStep = m_fLastActorTime < m_fStartTime ? fNow - m_fStartTime : fNow - m_fLastActorTime;
    Tolva_FacialAnimation_AnimationHandler::UpdateTimers(fStep, fStep);
    // Stored before the start as well, so the test above can tell the first step from later ones.
    m_fLastActorTime = fNow;
}
