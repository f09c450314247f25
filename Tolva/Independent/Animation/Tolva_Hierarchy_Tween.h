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

struct Tolva_Hierarchy_TweenStore_BoneData
{
    float m_afPosition[3];
    float m_afRotation[4]; // x, y, z, w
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
        STATUS_WORLD_SPACE = 1u << 9,       // bone data are world transforms, not parent-relative
        STATUS_ANGULAR_VELOCITY = 1u << 12, // the angular velocity is set
        STATUS_MISSING_BASE = 1u << 14,     // some bone had no base data to blend with
    };

    Tolva_Hierarchy_Tween() { Clear(); }
    ~Tolva_Hierarchy_Tween() { delete[] m_pxBones; }
    Tolva_Hierarchy_Tween(Tolva_Hierarchy_Tween const&) = delete;
    Tolva_Hierarchy_Tween& operator=(Tolva_Hierarchy_Tween const&) = delete;

    // Nothing for the current count. Otherwise the store is remade for the
    // count (bone data undefined until written, no bone valid, every bone a
    // delta, motion at rest). False, and the store emptied, past kuMaxBones
    // or when memory runs out.
    bool SetNumberOfBones(unsigned int uCount);
    // Frees the bone data; the store is then empty.
    void DeleteTweenStore();
    // Bone data, count, status, masks and motion of the other store. False
    // (this store emptied) when memory runs out.
    bool Copy(Tolva_Hierarchy_Tween const& rxOther);

    unsigned int GetNumBones() const { return m_usStatus & STATUS_COUNT_MASK; }
    unsigned short GetStatus() const { return m_usStatus; }
    void SetStatusBits(unsigned short usBits) { m_usStatus = static_cast<unsigned short>(m_usStatus | (usBits & ~STATUS_COUNT_MASK)); }
    void ClearStatusBits(unsigned short usBits) { m_usStatus = static_cast<unsigned short>(m_usStatus & ~(usBits & ~STATUS_COUNT_MASK)); }

    // Bone masks; bones past the count read as clear and are not set.
    bool IsBoneValid(unsigned int uBone) const { return TestBit(m_auValid, uBone); }
    void SetBoneValid(unsigned int uBone, bool bValid) { SetBit(m_auValid, uBone, bValid); }
    bool IsBoneDelta(unsigned int uBone) const { return TestBit(m_auDelta, uBone); }
    void SetBoneDelta(unsigned int uBone, bool bDelta) { SetBit(m_auDelta, uBone, bDelta); }

    Tolva_Hierarchy_TweenStore_BoneData* GetBoneData() { return m_pxBones; }
    Tolva_Hierarchy_TweenStore_BoneData const* GetBoneData() const { return m_pxBones; }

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
