// How contributions combine in a tween store: absolute data (whole bone
// transforms) and delta data (relative to the rest pose) each blend only with
// their own kind; a weighted delta onto a bone nobody wrote is scaled from the
// identity, and whatever could not be mixed raises the missing-base bit so
// that the owner can see the pose is incomplete.
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Tween.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace Tolva_Hierarchy_Tween_Mixing_Local
{
namespace
{
using BoneData = Tolva_Hierarchy_TweenStore_BoneData;

// The mixing code only raises this bit and ResetForFrame lowers it, so a single refused
// contribution marks the store for the rest of the frame.
constexpr unsigned short kusMissingBase = Tolva_Hierarchy_Tween::STATUS_MISSING_BASE;

inline void Normalise4(float* pf)
{
    float const fLengthSquared = pf[0] * pf[0] + pf[1] * pf[1] + pf[2] * pf[2] + pf[3] * pf[3];
    // A zero quaternion is left as it is, which avoids dividing by zero.
    if (fLengthSquared > 0.0f)
    {
        float const fInverse = 1.0f / std::sqrt(fLengthSquared);
        pf[0] *= fInverse;
        pf[1] *= fInverse;
        pf[2] *= fInverse;
        pf[3] *= fInverse;
    }
}

// (1 - w) a + w' b, w' taking the sign of a . b so that q and -q (the same
// rotation) never cancel, then normalised.
inline void NLerp(float const* pfA, float const* pfB, float fWeight, float* pfOut)
{
    float const fDot = pfA[0] * pfB[0] + pfA[1] * pfB[1] + pfA[2] * pfB[2] + pfA[3] * pfB[3];
    float const fA = 1.0f - fWeight;
    float const fB = fDot < 0.0f ? -fWeight : fWeight;
    // pfOut may be pfA: the dot product is finished before the first write, and each element is
    // read before it is replaced. The in-place blends of bone and movement rotations rely on this.
    for (int i = 0; i < 4; ++i)
        pfOut[i] = fA * pfA[i] + fB * pfB[i];
    Normalise4(pfOut);
}

// nlerp from the identity (0, 0, 0, 1): the sign test is b.w.
inline void NLerpFromIdentity(float const* pfB, float fWeight, float* pfOut)
{
    // Weight 0 gives the identity. A half turn about z, (0, 0, 1, 0), at weight 0.5 becomes (0, 0,
    // 0.5, 0.5), normalised to (0, 0, 0.707, 0.707), a quarter turn.
    float const fB = pfB[3] < 0.0f ? -fWeight : fWeight;
    pfOut[0] = fB * pfB[0];
    pfOut[1] = fB * pfB[1];
    pfOut[2] = fB * pfB[2];
    pfOut[3] = (1.0f - fWeight) + fB * pfB[3];
    Normalise4(pfOut);
}

// a * b, quaternions (x, y, z, w).
inline void Multiply(float const* pfA, float const* pfB, float* pfOut)
{
    // The product is built in locals because callers pass the left operand as the output too;
    // writing straight to pfOut would spoil the later terms. The result turns by pfB first, then
    // by pfA.
    float const x = pfA[3] * pfB[0] + pfA[0] * pfB[3] + pfA[1] * pfB[2] - pfA[2] * pfB[1];
    float const y = pfA[3] * pfB[1] - pfA[0] * pfB[2] + pfA[1] * pfB[3] + pfA[2] * pfB[0];
    float const z = pfA[3] * pfB[2] + pfA[0] * pfB[1] - pfA[1] * pfB[0] + pfA[2] * pfB[3];
    float const w = pfA[3] * pfB[3] - pfA[0] * pfB[0] - pfA[1] * pfB[1] - pfA[2] * pfB[2];
    pfOut[0] = x;
    pfOut[1] = y;
    pfOut[2] = z;
    pfOut[3] = w;
}

// v rotated by the unit quaternion q: v + 2w (u x v) + 2 u x (u x v).
inline void Rotate(float const* pfQ, float const* pfV, float* pfOut)
{
    // The t terms are 2 (u x v), shared by both parts of the formula. For a quarter turn about z,
    // (0, 0, 0.707, 0.707), and v = (1, 0, 0), t is (0, 1.414, 0) and the result (0, 1, 0). A
    // quaternion that is not of unit length would distort the vector.
    float const tx = 2.0f * (pfQ[1] * pfV[2] - pfQ[2] * pfV[1]);
    float const ty = 2.0f * (pfQ[2] * pfV[0] - pfQ[0] * pfV[2]);
    float const tz = 2.0f * (pfQ[0] * pfV[1] - pfQ[1] * pfV[0]);
    pfOut[0] = pfV[0] + pfQ[3] * tx + (pfQ[1] * tz - pfQ[2] * ty);
    pfOut[1] = pfV[1] + pfQ[3] * ty + (pfQ[2] * tx - pfQ[0] * tz);
    pfOut[2] = pfV[2] + pfQ[3] * tz + (pfQ[0] * ty - pfQ[1] * tx);
}

inline void Copy3(float const* pfIn, float* pfOut)
{
    pfOut[0] = pfIn[0];
    pfOut[1] = pfIn[1];
    pfOut[2] = pfIn[2];
}

inline void Copy4(float const* pfIn, float* pfOut)
{
    pfOut[0] = pfIn[0];
    pfOut[1] = pfIn[1];
    pfOut[2] = pfIn[2];
    pfOut[3] = pfIn[3];
}

inline void Lerp3(float* pfInOut, float const* pfOther, float fWeight)
{
    for (int i = 0; i < 3; ++i)
        pfInOut[i] = (1.0f - fWeight) * pfInOut[i] + fWeight * pfOther[i];
}

inline void Scale3(float const* pfIn, float fScale, float* pfOut)
{
    pfOut[0] = fScale * pfIn[0];
    pfOut[1] = fScale * pfIn[1];
    pfOut[2] = fScale * pfIn[2];
}

inline float Length3(float const* pf)
{
    return std::sqrt(pf[0] * pf[0] + pf[1] * pf[1] + pf[2] * pf[2]);
}

// The weighted delta on its own: w * P, nlerp(identity, R, w).
inline void ScaledDelta(BoneData const& rxDelta, float fWeight, BoneData& rxOut)
{
    // Writes all seven floats of the output, so whatever an unwritten bone still held from an
    // earlier frame does not matter.
    Scale3(rxDelta.m_afPosition, fWeight, rxOut.m_afPosition);
    NLerpFromIdentity(rxDelta.m_afRotation, fWeight, rxOut.m_afRotation);
}

// Splits a vector into a unit axis and a length; the axis stays when the
// vector has no length.
inline void SplitAxisAndSpeed(float const* pfVector, float* pfAxis, float& rfSpeed)
{
    // (0, 3, 4) gives speed 5 and axis (0, 0.6, 0.8). With a zero vector the speed becomes 0 and
    // the previous axis stays, so the axis remains a unit vector if it was one.
    float const fLength = Length3(pfVector);
    rfSpeed = fLength;
    if (fLength > 0.0f)
        Scale3(pfVector, 1.0f / fLength, pfAxis);
}

// One channel of a leaf sample (position or rotation): what the mixing
// table does to a bone of the given state.
enum class ChannelResult
{
    SET,      // take the sample
    BLEND,    // lerp / nlerp towards the sample
    COMPOSE,  // full-weight compose onto the bone
    ADD,      // weighted compose onto the bone
    SCALED,   // w * the sample from the identity
    REFUSED,  // unchanged, missing base
};

// Decides one channel from the bone's state, the sample's kind and the weight. An absolute sample
// at weight 1 or more replaces anything; below that it needs a valid absolute bone, so at 0.4 it
// is refused by a delta bone and by an unwritten one. A delta sample is never refused: it is
// composed onto a valid bone of either kind, or starts an unwritten one.
inline ChannelResult LeafChannel(bool bValid, bool bDeltaBone, bool bDeltaSample, float fWeight)
{
    if (!bDeltaSample)
    {
        if (fWeight >= 1.0f)
            return ChannelResult::SET;
        return bValid && !bDeltaBone ? ChannelResult::BLEND : ChannelResult::REFUSED;
    }
    if (fWeight >= 1.0f)
        return bValid ? ChannelResult::COMPOSE : ChannelResult::SET;
    return bValid ? ChannelResult::ADD : ChannelResult::SCALED;
}
} // namespace
} // namespace Tolva_Hierarchy_Tween_Mixing_Local

void Tolva_Hierarchy_TweenStore_BoneData::AddBoneData(Tolva_Hierarchy_TweenStore_BoneData const& rxDelta)
{
    using namespace Tolva_Hierarchy_Tween_Mixing_Local;
    float afTurned[3];
    // The delta's position is turned by the rotation from before the delta, so this has to precede
    // the Multiply that overwrites m_afRotation.
    Rotate(m_afRotation, rxDelta.m_afPosition, afTurned);
    for (int i = 0; i < 3; ++i)
        m_afPosition[i] += afTurned[i];
    Multiply(m_afRotation, rxDelta.m_afRotation, m_afRotation);
}

void Tolva_Hierarchy_TweenStore_BoneData::AddBoneData(Tolva_Hierarchy_TweenStore_BoneData const& rxDelta,
                                                      float fWeight)
{
    using namespace Tolva_Hierarchy_Tween_Mixing_Local;
    float afTurned[3];
    Rotate(m_afRotation, rxDelta.m_afPosition, afTurned);
    for (int i = 0; i < 3; ++i)
        m_afPosition[i] += fWeight * afTurned[i];
    float afPart[4];
    NLerpFromIdentity(rxDelta.m_afRotation, fWeight, afPart);
    Multiply(m_afRotation, afPart, m_afRotation);
    // Repeated weighted adds would let rounding change the length, and Rotate needs a unit
    // quaternion.
    Normalise4(m_afRotation);
}

// Lowers flags only. The bone count, the STATUS_BONE_DATA_VALID and STATUS_WORLD_SPACE bits, the
// bone data and the motion values all stay, so last frame's numbers are still there and must not
// be read until the matching bit is set again.
void Tolva_Hierarchy_Tween::ResetForFrame()
{
    for (unsigned int u = 0; u < kuMaskWords; ++u)
    {
        m_auValid[u] = 0;
        m_auDelta[u] = 0xFFFFFFFFu;
    }
    ClearStatusBits(STATUS_VELOCITY | STATUS_ANGULAR_VELOCITY | STATUS_MOVEMENT_OFFSET | STATUS_MISSING_BASE);
}

void Tolva_Hierarchy_Tween::BlendBoneSample(unsigned int uBone, Tolva_Hierarchy_TweenStore_BoneData const& rxSample,
                                            bool bDeltaSample, float fPositionWeight, float fRotationWeight)
{
    using namespace Tolva_Hierarchy_Tween_Mixing_Local;
    if (uBone >= GetNumBones())
        return;
    bool const bValid = IsBoneValid(uBone);
    bool const bDeltaBone = IsBoneDelta(uBone);
    // The channels are decided separately because their weights may differ; both look at the bone
    // as it was before this sample.
    ChannelResult ePosition = LeafChannel(bValid, bDeltaBone, bDeltaSample, fPositionWeight);
    ChannelResult eRotation = LeafChannel(bValid, bDeltaBone, bDeltaSample, fRotationWeight);
    if (ePosition == ChannelResult::REFUSED && eRotation == ChannelResult::REFUSED)
    {
        m_usStatus |= kusMissingBase;
        return;
    }
    if (ePosition == ChannelResult::REFUSED || eRotation == ChannelResult::REFUSED)
    {
        // The bit is raised even when the sample is then taken whole. Example: an absolute sample
        // with position weight 1 and rotation weight 0.3 on an unwritten bone gives SET and
        // REFUSED, and both become SET.
        m_usStatus |= kusMissingBase;
        // Only absolute samples are refused, and only below full weight; the
        // other channel was then set. A bone written for the first time must
        // not keep undefined data in the refused channel: it takes the sample.
        if (!bValid)
            ePosition = eRotation = ChannelResult::SET;
    }
    BoneData& rxBone = m_pxBones[uBone];
    // A compose turns the sample's position by the bone's rotation as it was
    // before this sample; keep it while the rotation is overwritten.
    float afOldRotation[4];
    Copy4(rxBone.m_afRotation, afOldRotation);
    switch (ePosition)
    {
    case ChannelResult::SET: Copy3(rxSample.m_afPosition, rxBone.m_afPosition); break;
    case ChannelResult::BLEND: Lerp3(rxBone.m_afPosition, rxSample.m_afPosition, fPositionWeight); break;
    case ChannelResult::COMPOSE:
    case ChannelResult::ADD:
    {
        float afTurned[3];
        Rotate(afOldRotation, rxSample.m_afPosition, afTurned);
        // COMPOSE uses exactly 1, so a weight above 1 does not overshoot.
        float const fScale = ePosition == ChannelResult::ADD ? fPositionWeight : 1.0f;
        for (int i = 0; i < 3; ++i)
            rxBone.m_afPosition[i] += fScale * afTurned[i];
        break;
    }
    case ChannelResult::SCALED: Scale3(rxSample.m_afPosition, fPositionWeight, rxBone.m_afPosition); break;
    case ChannelResult::REFUSED: break;
    }
    switch (eRotation)
    {
    case ChannelResult::SET: Copy4(rxSample.m_afRotation, rxBone.m_afRotation); break;
    case ChannelResult::BLEND: NLerp(afOldRotation, rxSample.m_afRotation, fRotationWeight, rxBone.m_afRotation); break;
    case ChannelResult::COMPOSE: Multiply(afOldRotation, rxSample.m_afRotation, rxBone.m_afRotation); break;
    case ChannelResult::ADD:
    {
        float afPart[4];
        NLerpFromIdentity(rxSample.m_afRotation, fRotationWeight, afPart);
        Multiply(afOldRotation, afPart, rxBone.m_afRotation);
        Normalise4(rxBone.m_afRotation);
        break;
    }
    case ChannelResult::SCALED: NLerpFromIdentity(rxSample.m_afRotation, fRotationWeight, rxBone.m_afRotation); break;
    case ChannelResult::REFUSED: break;
    }
    // A refused channel reaches this line only on a bone that was already valid, so marking it
    // valid never exposes undefined data.
    SetBoneValid(uBone, true);
    // An absolute sample written at full weight replaces the bone: it is no
    // longer relative to the rest pose. A delta sample keeps the bit.
    if (!bDeltaSample && (ePosition == ChannelResult::SET || eRotation == ChannelResult::SET))
        SetBoneDelta(uBone, false);
}

void Tolva_Hierarchy_Tween::BlendBoneSamples(unsigned int uFirst, unsigned int uLast,
                                             Tolva_Hierarchy_TweenStore_BoneData const* pxSamples, bool bDeltaSamples,
                                             float fWeight)
{
    unsigned int const uCount = GetNumBones();
    // A range that starts past the end is dropped by the next test: with 50 bones and a range of
    // 60 to 70, uLast becomes 49, below uFirst.
    if (uLast >= uCount)
        uLast = uCount - 1; // wraps for an empty store: the test below fails
    if (!uCount || uLast < uFirst)
        return;
    if (bDeltaSamples)
    {
        // Delta samples go bone by bone, as each outcome depends on whether that bone has been
        // written. pxSamples[0] belongs to uFirst, not to bone 0.
        for (unsigned int uBone = uFirst; uBone <= uLast; ++uBone)
            BlendBoneSample(uBone, pxSamples[uBone - uFirst], true, fWeight, fWeight);
        return;
    }
    for (unsigned int uWord = uFirst >> 5; uWord <= uLast >> 5; ++uWord)
    {
        // Each pass handles the part of the range inside one mask word. For bones 5 to 40, word 0
        // covers 5 to 31 with mask 0xFFFFFFE0 and word 1 covers 32 to 40 with mask 0x1FF. The
        // shift counts stay between 1 and 31, within what a 32-bit shift allows.
        unsigned int const uLow = uWord << 5;
        unsigned int const uBegin = uFirst > uLow ? uFirst : uLow;
        unsigned int const uEnd = uLast < uLow + 31u ? uLast : uLow + 31u;
        unsigned int uRange = ~0u;
        if (uBegin > uLow)
            uRange &= ~0u << (uBegin - uLow);
        if (uEnd < uLow + 31u)
            uRange &= ~0u >> (uLow + 31u - uEnd);
        // Rebased to this word's first bone: for the range 5 to 40, word 1 starts at sample 27.
        Tolva_Hierarchy_TweenStore_BoneData const* const pxIn = pxSamples + (uBegin - uFirst);
        if (fWeight >= 1.0f)
        {
            // The samples must not overlap this store's own bones, as memcpy does not allow it.
            std::memcpy(m_pxBones + uBegin, pxIn, sizeof(Tolva_Hierarchy_TweenStore_BoneData) * (uEnd - uBegin + 1));
            m_auValid[uWord] |= uRange;
            m_auDelta[uWord] &= ~uRange;
        }
        else if ((m_auValid[uWord] & ~m_auDelta[uWord] & uRange) == uRange)
        {
            // Every bone of this part is already valid and absolute, so the blend leaves both
            // masks as they are.
            for (unsigned int uBone = uBegin; uBone <= uEnd; ++uBone)
                m_pxBones[uBone].BlendBoneData(pxIn[uBone - uBegin], fWeight);
        }
        else
        {
            // At least one bone here is unwritten or a delta, so each goes through the full table,
            // which may refuse it and raise the missing-base bit.
            for (unsigned int uBone = uBegin; uBone <= uEnd; ++uBone)
                BlendBoneSample(uBone, pxIn[uBone - uBegin], false, fWeight, fWeight);
        }
    }
}

void Tolva_Hierarchy_Tween::BlendDeltaControllerRestSample(unsigned int uBone,
                                                           Tolva_Hierarchy_TweenStore_BoneData const& rxSample,
                                                           float fWeight)
{
    using namespace Tolva_Hierarchy_Tween_Mixing_Local;
    if (uBone >= GetNumBones())
        return;
    // Clamped because the blends below extrapolate past weight 1; here full weight has no
    // replacing path of its own.
    float const w = fWeight < 1.0f ? fWeight : 1.0f;
    BoneData& rxBone = m_pxBones[uBone];
    if (!IsBoneValid(uBone))
    {
        // The scaled sample is stored without touching the delta bit, which ResetForFrame has set,
        // so later delta samples can still mix with it.
        ScaledDelta(rxSample, w, rxBone);
        SetBoneValid(uBone, true);
    }
    else if (IsBoneDelta(uBone))
        rxBone.BlendBoneData(rxSample, w);
    else
        m_usStatus |= kusMissingBase;
}

void Tolva_Hierarchy_Tween::BlendBoneData(unsigned int uBone, float const* pfRotation, bool bDelta, bool bOverwrite,
                                          float fWeight)
{
    using namespace Tolva_Hierarchy_Tween_Mixing_Local;
    if (uBone >= GetNumBones())
        return;
    BoneData& rxBone = m_pxBones[uBone];
    bool const bValid = IsBoneValid(uBone);
    // Overwriting ignores the weight and the bone's state. Otherwise the rules are stricter than
    // in LeafChannel: a valid bone takes only its own kind, delta onto delta is interpolated
    // instead of composed, and an absolute rotation on an unwritten bone is refused even at weight
    // 1.
    if (bOverwrite)
        Copy4(pfRotation, rxBone.m_afRotation);
    else if (bValid && IsBoneDelta(uBone) == bDelta)
        NLerp(rxBone.m_afRotation, pfRotation, fWeight, rxBone.m_afRotation);
    else if (!bValid && bDelta)
        NLerpFromIdentity(pfRotation, fWeight, rxBone.m_afRotation);
    else
    {
        m_usStatus |= kusMissingBase;
        return;
    }
    // Uses the validity read before the write. Without this the bone would become valid with the
    // position of an earlier frame, which ResetForFrame leaves in place.
    if (!bValid)
        rxBone.m_afPosition[0] = rxBone.m_afPosition[1] = rxBone.m_afPosition[2] = 0.0f;
    SetBoneValid(uBone, true);
    if (!bDelta)
        SetBoneDelta(uBone, false);
}

void Tolva_Hierarchy_Tween::MergeBoneDataInto(Tolva_Hierarchy_Tween& rxParent, unsigned int uFirst, unsigned int uLast,
                                              float fWeight, bool bAdditive) const
{
    using namespace Tolva_Hierarchy_Tween_Mixing_Local;
    // The stores may differ in size; only bones that both have are merged.
    unsigned int const uCount = GetNumBones() < rxParent.GetNumBones() ? GetNumBones() : rxParent.GetNumBones();
    if (uLast >= uCount)
        uLast = uCount ? uCount - 1 : 0;
    // The uCount test covers an empty store, where uLast was set to 0 and would otherwise let bone
    // 0 through.
    for (unsigned int uBone = uFirst; uCount && uBone <= uLast; ++uBone)
    {
        if (!IsBoneValid(uBone))
            continue;
        BoneData const& rxChild = m_pxBones[uBone];
        BoneData& rxTarget = rxParent.m_pxBones[uBone];
        bool const bChildDelta = IsBoneDelta(uBone);
        bool const bParentValid = rxParent.IsBoneValid(uBone);
        bool const bParentDelta = rxParent.IsBoneDelta(uBone);
        if (fWeight >= 1.0f)
        {
            // The child replaces the parent's bone when it is absolute, when the parent has
            // nothing, or when bAdditive is set and both are deltas. What remains is a delta
            // composed onto the parent's pose. The branches below full weight follow the same
            // split, with a blend in place of the copy: a delta of position (4, 0, 0) at 0.25
            // moves an unrotated parent bone by (1, 0, 0).
            if (!bChildDelta || (bAdditive && bParentDelta) || !bParentValid)
                rxTarget = rxChild;
            else
                rxTarget.AddBoneData(rxChild);
        }
        else if (!bParentValid)
            ScaledDelta(rxChild, fWeight, rxTarget);
        else if (!bChildDelta || (bAdditive && bParentDelta))
            rxTarget.BlendBoneData(rxChild, fWeight);
        else
            rxTarget.AddBoneData(rxChild, fWeight);
        rxParent.SetBoneValid(uBone, true);
        // The parent's bit is only ever cleared: a delta child leaves the parent's kind as it was.
        if (!bChildDelta)
            rxParent.SetBoneDelta(uBone, false);
    }
    // Passed on whatever the weight or range, even when no bone was merged.
    rxParent.m_usStatus |= static_cast<unsigned short>(m_usStatus & kusMissingBase);
}

void Tolva_Hierarchy_Tween::FillInvalidBoneDataWithRestPose(Tolva_Hierarchy_Skin const& rxSkin, unsigned int uFirst,
                                                            unsigned int uLast)
{
    using namespace Tolva_Hierarchy_Tween_Mixing_Local;
    unsigned int const uCount = GetNumBones();
    // A range that does not fit the store or the skin does nothing at all; unlike
    // BlendBoneSamples, it is not clamped.
    if (uFirst >= uCount || uLast >= uCount || uLast < uFirst || !rxSkin.m_pxRestPose ||
        uLast >= static_cast<unsigned int>(rxSkin.m_iNumBones))
        return;
    // Word by word, visiting only the bones still to complete (not valid, or
    // delta) inside the range.
    for (unsigned int uWord = uFirst >> 5; uWord <= uLast >> 5; ++uWord)
    {
        // With bones 0 to 2 valid, bone 2 a delta and a range of 0 to 3, the clipped mask is 1100
        // in binary: bone 2 is composed onto the rest pose and bone 3 simply set to it.
        unsigned int uNeed = ~m_auValid[uWord] | m_auDelta[uWord];
        unsigned int const uLow = uWord << 5;
        if (uFirst > uLow)
            uNeed &= ~0u << (uFirst - uLow);
        if (uLast < uLow + 31u)
            uNeed &= ~0u >> (uLow + 31u - uLast);
        // uNeed & (uNeed - 1) drops the lowest set bit, so 1100 goes to 1000 and then 0. uNeed is
        // a snapshot, so the mask updates in the loop do not disturb the walk.
        for (; uNeed; uNeed &= uNeed - 1u)
        {
            unsigned int const uBone = uLow + static_cast<unsigned int>(std::countr_zero(uNeed));
            unsigned int const uBit = 1u << (uBone & 31u);
            Tolva_Hierarchy_RestPose const& rxRest = rxSkin.m_pxRestPose[uBone];
            BoneData& rxBone = m_pxBones[uBone];
            // Copied out first, because the rest pose is about to overwrite the bone that holds
            // the delta.
            BoneData const xDelta = rxBone;
            Copy3(rxRest.m_afPosition, rxBone.m_afPosition);
            Copy4(rxRest.m_afRotation, rxBone.m_afRotation);
            if (m_auValid[uWord] & uBit)
                rxBone.AddBoneData(xDelta); // a delta: onto the rest pose
            m_auValid[uWord] |= uBit;
            m_auDelta[uWord] &= ~uBit;
        }
    }
}

void Tolva_Hierarchy_Tween::BlendVelocity(float const* pfVelocity, bool bDelta, float fWeight, bool bSpherical)
{
    using namespace Tolva_Hierarchy_Tween_Mixing_Local;
    // Full weight replaces whatever is stored, of either kind. Below that, the first velocity of
    // the frame is scaled from zero, which also discards the old numbers left by ResetForFrame.
    if (fWeight >= 1.0f)
        Copy3(pfVelocity, m_afVelocity);
    else if (!(m_usStatus & STATUS_VELOCITY))
        Scale3(pfVelocity, fWeight, m_afVelocity);
    else if (!bDelta && IsBoneZeroDelta())
    {
        // Bone 0's delta bit stands for the kind of the whole motion, so an absolute velocity
        // cannot be mixed into a store still marked delta.
        m_usStatus |= kusMissingBase;
        return;
    }
    else if (!bSpherical)
        Lerp3(m_afVelocity, pfVelocity, fWeight);
    else
    {
        // Length and direction are blended separately, so speed does not dip in a turn. From (2,
        // 0, 0) to (0, 4, 0) at 0.5 a plain lerp gives (1, 2, 0), length 2.24; here the length is
        // 3 and the heading 45 degrees, about (2.12, 2.12, 0).
        float const fOldLength = Length3(m_afVelocity);
        float const fNewLength = Length3(pfVelocity);
        float fLength = fOldLength;
        if (fOldLength != fNewLength && fWeight > 0.0f)
            fLength = (1.0f - fWeight) * fOldLength + fWeight * fNewLength;
        float afDirection[3];
        if (fOldLength > 0.0f && fNewLength > 0.0f)
        {
            float afFrom[3], afTo[3];
            Scale3(m_afVelocity, 1.0f / fOldLength, afFrom);
            Scale3(pfVelocity, 1.0f / fNewLength, afTo);
            float fCos = afFrom[0] * afTo[0] + afFrom[1] * afTo[1] + afFrom[2] * afTo[2];
            // Rounding can push the dot product of two unit vectors just past 1, where acos
            // returns NaN.
            fCos = fCos > 1.0f ? 1.0f : (fCos < -1.0f ? -1.0f : fCos);
            float const fAngle = std::acos(fCos);
            float afAxis[3] = {afFrom[1] * afTo[2] - afFrom[2] * afTo[1], afFrom[2] * afTo[0] - afFrom[0] * afTo[2],
                               afFrom[0] * afTo[1] - afFrom[1] * afTo[0]};
            float const fAxisLength = Length3(afAxis);
            if (fAxisLength > 0.0f)
            {
                // Turn by w times the angle about the axis between the two.
                float const fHalf = 0.5f * fWeight * fAngle;
                // The cross product is not of unit length; dividing by its length here makes afQ a
                // unit quaternion, as Rotate requires.
                float const fSin = std::sin(fHalf) / fAxisLength;
                float const afQ[4] = {afAxis[0] * fSin, afAxis[1] * fSin, afAxis[2] * fSin, std::cos(fHalf)};
                Rotate(afQ, afFrom, afDirection);
            }
            else
                Copy3(afFrom, afDirection); // parallel (or exactly opposed): no defined turn
        }
        else if (fOldLength > 0.0f)
            Scale3(m_afVelocity, 1.0f / fOldLength, afDirection);
        else if (fNewLength > 0.0f)
            Scale3(pfVelocity, 1.0f / fNewLength, afDirection); // nothing stored to turn: the new heading
        else
            afDirection[0] = afDirection[1] = afDirection[2] = 0.0f;
        Scale3(afDirection, fLength, m_afVelocity);
    }
    m_usStatus |= STATUS_VELOCITY;
}

void Tolva_Hierarchy_Tween::BlendAngularVelocity(float const* pfAxis, float fSpeed, bool bDelta, float fWeight)
{
    using namespace Tolva_Hierarchy_Tween_Mixing_Local;
    if (fWeight >= 1.0f)
    {
        Copy3(pfAxis, m_afAngularVelocityAxis);
        m_fAngularSpeed = fSpeed;
    }
    else if (!(m_usStatus & STATUS_ANGULAR_VELOCITY))
    {
        Copy3(pfAxis, m_afAngularVelocityAxis);
        // Only the speed takes the weight; scaling the axis would break its unit length.
        m_fAngularSpeed = fWeight * fSpeed;
    }
    else if (!bDelta && IsBoneZeroDelta())
    {
        m_usStatus |= kusMissingBase;
        return;
    }
    else
    {
        float afSum[3];
        // Mixed as whole vectors, axis times speed, then split again. Speed 2 about x and speed 2
        // about y at 0.5 sum to (1, 1, 0): speed 1.414 about (0.707, 0.707, 0). Equal and opposite
        // spins at 0.5 cancel to speed 0 and keep the old axis.
        for (int i = 0; i < 3; ++i)
            afSum[i] = (1.0f - fWeight) * m_afAngularVelocityAxis[i] * m_fAngularSpeed + fWeight * pfAxis[i] * fSpeed;
        SplitAxisAndSpeed(afSum, m_afAngularVelocityAxis, m_fAngularSpeed);
    }
    m_usStatus |= STATUS_ANGULAR_VELOCITY;
}

void Tolva_Hierarchy_Tween::BlendMovementOffset(float const* pfPosition, float const* pfRotation, bool bDelta,
                                                float fWeight)
{
    using namespace Tolva_Hierarchy_Tween_Mixing_Local;
    if (fWeight >= 1.0f)
    {
        Copy3(pfPosition, m_afMovementPosition);
        Copy4(pfRotation, m_afMovementRotation);
    }
    else if (!(m_usStatus & STATUS_MOVEMENT_OFFSET))
    {
        // The first offset of the frame is scaled from no movement, which also replaces the values
        // left from earlier frames.
        Scale3(pfPosition, fWeight, m_afMovementPosition);
        NLerpFromIdentity(pfRotation, fWeight, m_afMovementRotation);
    }
    else if (!bDelta && IsBoneZeroDelta())
    {
        // The return leaves the stored offset and its status bit untouched.
        m_usStatus |= kusMissingBase;
        return;
    }
    else
    {
        Lerp3(m_afMovementPosition, pfPosition, fWeight);
        NLerp(m_afMovementRotation, pfRotation, fWeight, m_afMovementRotation);
    }
    m_usStatus |= STATUS_MOVEMENT_OFFSET;
}

void Tolva_Hierarchy_Tween::AddMovementOffset(float const* pfPosition, float const* pfRotation, float fWeight)
{
    using namespace Tolva_Hierarchy_Tween_Mixing_Local;
    if (m_usStatus & STATUS_MOVEMENT_OFFSET)
    {
        float const fScale = fWeight < 1.0f ? fWeight : 1.0f;
        // The position is added as given, not turned by the stored rotation as AddBoneData does.
        // Stored (1, 0, 0) plus (2, 0, 0) at 0.5 gives (2, 0, 0).
        for (int i = 0; i < 3; ++i)
            m_afMovementPosition[i] += fScale * pfPosition[i];
        float afPart[4];
        if (fWeight < 1.0f)
            NLerpFromIdentity(pfRotation, fWeight, afPart);
        else
            Copy4(pfRotation, afPart);
        Multiply(m_afMovementRotation, afPart, m_afMovementRotation);
    }
    else
    {
        Scale3(pfPosition, fWeight, m_afMovementPosition);
        NLerpFromIdentity(pfRotation, fWeight, m_afMovementRotation);
    }
    m_usStatus |= STATUS_MOVEMENT_OFFSET;
}

void Tolva_Hierarchy_Tween::AddAngularVelocityIntoTweenStore(float fWeight, Tolva_Hierarchy_Tween& rxTarget) const
{
    using namespace Tolva_Hierarchy_Tween_Mixing_Local;
    if (!(m_usStatus & STATUS_ANGULAR_VELOCITY))
        return;
    if (!(rxTarget.m_usStatus & STATUS_ANGULAR_VELOCITY))
    {
        Copy3(m_afAngularVelocityAxis, rxTarget.m_afAngularVelocityAxis);
        rxTarget.m_fAngularSpeed = fWeight * m_fAngularSpeed;
    }
    else
    {
        // The target keeps its full spin and this store's is added on top, unlike the cross-fade
        // in BlendAngularVelocity. Speed 3 about z plus speed 2 about z at 0.5 gives 4.
        float const fScale = m_fAngularSpeed * (fWeight < 1.0f ? fWeight : 1.0f);
        float afSum[3];
        for (int i = 0; i < 3; ++i)
            afSum[i] = rxTarget.m_afAngularVelocityAxis[i] * rxTarget.m_fAngularSpeed + m_afAngularVelocityAxis[i] * fScale;
        SplitAxisAndSpeed(afSum, rxTarget.m_afAngularVelocityAxis, rxTarget.m_fAngularSpeed);
    }
    rxTarget.m_usStatus |= STATUS_ANGULAR_VELOCITY;
}

void Tolva_Hierarchy_Tween::MergeMotionInto(Tolva_Hierarchy_Tween& rxParent, float fVelocityWeight,
                                            float fAngularWeight, float fMovementWeight, bool bAdditive,
                                            bool bSpherical) const
{
    bool const bChildDelta = IsBoneZeroDelta();
    // The same split as in MergeBoneDataInto: an absolute child, or two deltas with bAdditive, is
    // blended, and any other delta is added. The parent's bone 0 bit also decides whether the
    // blends accept absolute motion. MergeBoneDataInto can clear that bit, so the order of the two
    // merges can change the result.
    if (!bChildDelta || (bAdditive && rxParent.IsBoneZeroDelta()))
    {
        if (m_usStatus & STATUS_VELOCITY)
            rxParent.BlendVelocity(m_afVelocity, bChildDelta, fVelocityWeight, bSpherical);
        if (m_usStatus & STATUS_ANGULAR_VELOCITY)
            rxParent.BlendAngularVelocity(m_afAngularVelocityAxis, m_fAngularSpeed, bChildDelta, fAngularWeight);
        if (m_usStatus & STATUS_MOVEMENT_OFFSET)
            rxParent.BlendMovementOffset(m_afMovementPosition, m_afMovementRotation, bChildDelta, fMovementWeight);
    }
    else
    {
        if (m_usStatus & STATUS_VELOCITY)
        {
            float const fScale = fVelocityWeight < 1.0f ? fVelocityWeight : 1.0f;
            // The parent's velocity may be left from an earlier frame while its bit is down, so
            // the sum has to start from zero.
            if (!(rxParent.m_usStatus & STATUS_VELOCITY))
                rxParent.m_afVelocity[0] = rxParent.m_afVelocity[1] = rxParent.m_afVelocity[2] = 0.0f;
            for (int i = 0; i < 3; ++i)
                rxParent.m_afVelocity[i] += fScale * m_afVelocity[i];
            rxParent.m_usStatus |= STATUS_VELOCITY;
        }
        // Needs no test here, as the call returns at once when this store has no angular velocity.
        AddAngularVelocityIntoTweenStore(fAngularWeight, rxParent);
        if (m_usStatus & STATUS_MOVEMENT_OFFSET)
            rxParent.AddMovementOffset(m_afMovementPosition, m_afMovementRotation, fMovementWeight);
    }
    rxParent.m_usStatus |= static_cast<unsigned short>(m_usStatus & STATUS_MISSING_BASE);
}
