#pragma once
// Tolva_Hierarchy_Tween: the per-instance buffer into which the controller
// tree blends each frame's pose: per bone a position and a rotation, masks of
// the bones that have data and of those still relative to the rest pose,
// and the root's velocity, angular velocity and movement offset.
//
//   Tolva_Hierarchy_Tween xTween;
//   xTween.SetNumberOfBones(pxSkin->m_iNumBones);   // false past 160 bones
//
// Threads: owned by one instance, which its worker updates.

#include <cmath>

class Tolva_Hierarchy_Skin;

struct Tolva_Hierarchy_TweenStore_BoneData
{
    float m_afPosition[3];
    float m_afRotation[4]; // x, y, z, w

    // Position lerp and rotation nlerp (short arc) towards the other by w.
    // Inline: it is the inner step of every cross-fade.
    void BlendBoneData(Tolva_Hierarchy_TweenStore_BoneData const& rxOther, float fWeight)
    {
        BlendBoneData(rxOther.m_afPosition, rxOther.m_afRotation, fWeight);
    }
    void BlendBoneData(float const* pfPosition, float const* pfRotation, float fWeight)
    {
        // Through locals: the other may be this, and the compiler need not
        // reload after every store.
        float afA[4], afB[4], afP[3], afQ[3];
        for (int i = 0; i < 4; ++i)
        {
            afA[i] = m_afRotation[i];
            afB[i] = pfRotation[i];
        }
        for (int i = 0; i < 3; ++i)
        {
            afP[i] = m_afPosition[i];
            afQ[i] = pfPosition[i];
        }
        float const fDot = afA[0] * afB[0] + afA[1] * afB[1] + afA[2] * afB[2] + afA[3] * afB[3];
        float const fA = 1.0f - fWeight;
        float const fB = fDot < 0.0f ? -fWeight : fWeight;
        float fLengthSquared = 0.0f;
        for (int i = 0; i < 4; ++i)
        {
            afA[i] = fA * afA[i] + fB * afB[i];
            fLengthSquared += afA[i] * afA[i];
        }
        float const fInverse = fLengthSquared > 0.0f ? 1.0f / std::sqrt(fLengthSquared) : 1.0f;
        for (int i = 0; i < 4; ++i)
            m_afRotation[i] = afA[i] * fInverse;
        for (int i = 0; i < 3; ++i)
            m_afPosition[i] = fA * afP[i] + fWeight * afQ[i];
    }
    // This transform followed by the delta: p + rotate(q, delta p), q * delta q.
    void AddBoneData(Tolva_Hierarchy_TweenStore_BoneData const& rxDelta);
    // The delta scaled by w first: position w * delta p, rotation nlerp from
    // the identity by w.
    void AddBoneData(Tolva_Hierarchy_TweenStore_BoneData const& rxDelta, float fWeight);
};

class Tolva_Hierarchy_Tween
{
public:
    // The masks are five words wide.
    static constexpr unsigned int kuMaxBones = 160;
    static constexpr unsigned int kuMaskWords = kuMaxBones / 32;

    // High bits of the count and status word.
    enum Status : unsigned short
    {
        STATUS_COUNT_MASK = 0x00FF,
        STATUS_BONE_DATA_VALID = 1u << 8,   // every requested bone was completed at the top of the tree
        STATUS_WORLD_SPACE = 1u << 9,       // bone data are world transforms, not parent-relative
        STATUS_VELOCITY = 1u << 11,         // the linear velocity is set
        STATUS_ANGULAR_VELOCITY = 1u << 12, // the angular velocity is set
        STATUS_MOVEMENT_OFFSET = 1u << 13,  // the movement offset is set
        STATUS_MISSING_BASE = 1u << 14,     // some bone had no base data to blend with
    };

    Tolva_Hierarchy_Tween() { Clear(); }
    ~Tolva_Hierarchy_Tween() { delete[] m_pxBones; }
    Tolva_Hierarchy_Tween(Tolva_Hierarchy_Tween const&) = delete;
    Tolva_Hierarchy_Tween& operator=(Tolva_Hierarchy_Tween const&) = delete;

    // Nothing for the current count. Otherwise the store is remade for the
    // count (every bone the identity until written, no bone valid, every
    // bone a delta, motion at rest). False, and the store emptied, past kuMaxBones
    // or when memory runs out.
    bool SetNumberOfBones(unsigned int uCount);
    // Frees the bone data; the store is then empty.
    void DeleteTweenStore();
    // Bone data, count, status, masks and motion of the other store. False
    // (this store emptied) when memory runs out.
    bool Copy(Tolva_Hierarchy_Tween const& rxOther);

    unsigned int GetNumBones() const { return m_usStatus & STATUS_COUNT_MASK; }
    unsigned short GetStatus() const { return m_usStatus; }
    // The count and status word in place, for a ragdoll that writes the
    // store's bone data (the count is not to be changed through it).
    unsigned short* GetStatusWord() { return &m_usStatus; }
    void SetStatusBits(unsigned short usBits) { m_usStatus = static_cast<unsigned short>(m_usStatus | (usBits & ~STATUS_COUNT_MASK)); }
    void ClearStatusBits(unsigned short usBits) { m_usStatus = static_cast<unsigned short>(m_usStatus & ~(usBits & ~STATUS_COUNT_MASK)); }

    // Bone masks; bones past the count read as clear and are not set.
    bool IsBoneValid(unsigned int uBone) const { return TestBit(m_auValid, uBone); }
    void SetBoneValid(unsigned int uBone, bool bValid) { SetBit(m_auValid, uBone, bValid); }
    bool IsBoneDelta(unsigned int uBone) const { return TestBit(m_auDelta, uBone); }
    void SetBoneDelta(unsigned int uBone, bool bDelta) { SetBit(m_auDelta, uBone, bDelta); }

    Tolva_Hierarchy_TweenStore_BoneData* GetBoneData() { return m_pxBones; }
    Tolva_Hierarchy_TweenStore_BoneData const* GetBoneData() const { return m_pxBones; }

    // Mixing (Tolva_Hierarchy_Tween_Mixing.cpp). Bones at or past the count
    // are ignored. Where a contribution cannot be mixed because the store
    // holds data of the other kind (absolute against delta) or none, the
    // store is left as it was and STATUS_MISSING_BASE is raised.
    //
    // A clip sample for the bone: absolute (the whole bone transform) or delta
    // (relative to the rest pose). Position and rotation may carry different
    // weights (bone 0's full-weight switches); a bone written for the first
    // time is never left half defined.
    void BlendBoneSample(unsigned int uBone, Tolva_Hierarchy_TweenStore_BoneData const& rxSample, bool bDeltaSample,
                         float fPositionWeight, float fRotationWeight);
    void BlendBoneSample(unsigned int uBone, Tolva_Hierarchy_TweenStore_BoneData const& rxSample, bool bDeltaSample,
                         float fWeight)
    {
        // The two cases of a cross-fade of absolute clips, inline; the rest
        // of the table out of line.
        if (!bDeltaSample && uBone < GetNumBones())
        {
            unsigned int const uWord = uBone >> 5;
            unsigned int const uBit = 1u << (uBone & 31u);
            if (fWeight >= 1.0f)
            {
                m_pxBones[uBone] = rxSample;
                m_auValid[uWord] |= uBit;
                m_auDelta[uWord] &= ~uBit;
                return;
            }
            if ((m_auValid[uWord] & ~m_auDelta[uWord]) & uBit)
            {
                m_pxBones[uBone].BlendBoneData(rxSample, fWeight);
                return;
            }
        }
        BlendBoneSample(uBone, rxSample, bDeltaSample, fWeight, fWeight);
    }
    // The same for an absolute sample given as a position and a rotation
    // (a clip cache's results), read element by element: copied into a
    // local first, freshly written scalars read back as one vector would
    // stall the store.
    void BlendAbsoluteBoneSample(unsigned int uBone, float const* pfPosition, float const* pfRotation, float fWeight)
    {
        if (uBone < GetNumBones())
        {
            unsigned int const uWord = uBone >> 5;
            unsigned int const uBit = 1u << (uBone & 31u);
            Tolva_Hierarchy_TweenStore_BoneData& rxBone = m_pxBones[uBone];
            if (fWeight >= 1.0f)
            {
                for (int i = 0; i < 3; ++i)
                    rxBone.m_afPosition[i] = pfPosition[i];
                for (int i = 0; i < 4; ++i)
                    rxBone.m_afRotation[i] = pfRotation[i];
                m_auValid[uWord] |= uBit;
                m_auDelta[uWord] &= ~uBit;
                return;
            }
            if ((m_auValid[uWord] & ~m_auDelta[uWord]) & uBit)
            {
                rxBone.BlendBoneData(pfPosition, pfRotation, fWeight);
                return;
            }
        }
        Tolva_Hierarchy_TweenStore_BoneData const xSample = {{pfPosition[0], pfPosition[1], pfPosition[2]},
                                                             {pfRotation[0], pfRotation[1], pfRotation[2], pfRotation[3]}};
        BlendBoneSample(uBone, xSample, false, fWeight, fWeight);
    }
    // Samples for bones uFirst to uLast (clamped to the count), one per bone,
    // by the same rules; whole mask words at a time where the range allows.
    void BlendBoneSamples(unsigned int uFirst, unsigned int uLast, Tolva_Hierarchy_TweenStore_BoneData const* pxSamples,
                          bool bDeltaSamples, float fWeight);
    // An absolute-kind sample (the rest pose or the identity) that a delta
    // controller gives for a bone it has no track for: it mixes only with
    // delta data and leaves the delta bit as it is.
    void BlendDeltaControllerRestSample(unsigned int uBone, Tolva_Hierarchy_TweenStore_BoneData const& rxSample,
                                        float fWeight);
    // A rotation alone; a bone written for the first time gets a zero position.
    void BlendBoneData(unsigned int uBone, float const* pfRotation, bool bDelta, bool bOverwrite, float fWeight);
    // A nested group's store into its parent's for bones uFirst to uLast, with
    // the group's weight and additive switch; the missing-base bit is carried up.
    void MergeBoneDataInto(Tolva_Hierarchy_Tween& rxParent, unsigned int uFirst, unsigned int uLast, float fWeight,
                           bool bAdditive) const;
    // Bones uFirst to uLast made absolute: delta bones composed onto the
    // skin's rest pose, unwritten bones set to it.
    void FillInvalidBoneDataWithRestPose(Tolva_Hierarchy_Skin const& rxSkin, unsigned int uFirst, unsigned int uLast);

    void BlendVelocity(float const* pfVelocity, bool bDelta, float fWeight, bool bSpherical);
    // pfAxis is a unit vector.
    void BlendAngularVelocity(float const* pfAxis, float fSpeed, bool bDelta, float fWeight);
    void BlendMovementOffset(float const* pfPosition, float const* pfRotation, bool bDelta, float fWeight);
    void AddMovementOffset(float const* pfPosition, float const* pfRotation, float fWeight);
    // This store's angular velocity added into the target's (when present here).
    void AddAngularVelocityIntoTweenStore(float fWeight, Tolva_Hierarchy_Tween& rxTarget) const;
    // A nested group's velocity, angular velocity and movement offset into its
    // parent's, each channel with its own weight.
    void MergeMotionInto(Tolva_Hierarchy_Tween& rxParent, float fVelocityWeight, float fAngularWeight,
                         float fMovementWeight, bool bAdditive, bool bSpherical) const;
    // The per-frame reset of a group's store: no bone valid, every bone a
    // delta, no motion channel present and no missing base.
    void ResetForFrame();
    // Bone 0's delta bit, read also while the store is unsized.
    bool IsBoneZeroDelta() const { return m_auDelta[0] & 1u; }

    float m_afVelocity[3];
    float m_afAngularVelocityAxis[3];
    float m_fAngularSpeed;
    float m_afMovementPosition[3];
    float m_afMovementRotation[4];

private:
    void Clear();
    void ResetMotion();
    bool TestBit(unsigned int const* puMask, unsigned int uBone) const
    {
        return uBone < GetNumBones() && (puMask[uBone >> 5] >> (uBone & 31u) & 1u);
    }
    void SetBit(unsigned int* puMask, unsigned int uBone, bool bSet)
    {
        if (uBone >= GetNumBones())
            return;
        unsigned int const uBit = 1u << (uBone & 31u);
        puMask[uBone >> 5] = bSet ? puMask[uBone >> 5] | uBit : puMask[uBone >> 5] & ~uBit;
    }

    unsigned short m_usStatus;
    unsigned int m_auValid[kuMaskWords];
    unsigned int m_auDelta[kuMaskWords];
    Tolva_Hierarchy_TweenStore_BoneData* m_pxBones = nullptr;
};
