#pragma once
// Tolva_AnimationBlend: the link between two neighbouring children of a
// controller group. It leads from the previous controller to the next one,
// owns the next one (and through it the rest of the chain) and says how
// strongly the next one is mixed over everything before it: weight times the
// level-of-detail weight.
//
// The tweens that drive the weight over time are in
// Tolva_AnimationBlend_Tween.h.
//
//   pxGroup->AddChildController(*pxLeaf, new Tolva_AnimationBlend(0.5f));
//
// Threads: as the controller tree that holds it.

class Tolva_AnimationController;

class Tolva_AnimationBlend
{
public:
    // Blend flags.
    static constexpr unsigned int kuFlagNotify = 0x1;    // synchronise the next controller every update
    static constexpr unsigned int kuFlagAdditive = 0x2;  // the next controller mixes as a delta
    static constexpr unsigned int kuFlagSpherical = 0x4; // velocities blend by direction and length
    static constexpr float kfUnset = 1e30f;

    Tolva_AnimationBlend() = default;
    explicit Tolva_AnimationBlend(float fWeight, unsigned int uFlags = 0) : m_fWeight(fWeight), m_uFlags(uFlags) {}
    // Deletes the next controller and everything after it in the chain.
    virtual ~Tolva_AnimationBlend();
    Tolva_AnimationBlend(Tolva_AnimationBlend const&) = delete;
    Tolva_AnimationBlend& operator=(Tolva_AnimationBlend const&) = delete;

    // Runs right after the previous controller's timer update. With the
    // notify flag the next controller is told to follow the previous one's
    // timer. Then the level-of-detail weight fades the blend out between
    // the near and far distances of its range, measured from the current
    // camera to the instance and scaled by the camera's vertical field of
    // view, so zooming in keeps detail longer.
    virtual void Update(float fTime, Tolva_AnimationController& rxPrevious);
    // Last call before the group deletes the blend out of the middle of a chain.
    virtual void PreDestructionShutdown() {}
    // Tweens reduce the weight of pose modifiers before them.
    virtual bool IsTween() const { return false; }
    // A plain blend with the same weight, level-of-detail values and flags,
    // unlinked; null when memory runs out.
    virtual Tolva_AnimationBlend* Duplicate() const;

    // 1 completes the blend at once.
    void SetWeight(float fWeight) { m_fWeight = fWeight; }
    float GetWeight() const { return m_fWeight; }
    float GetLODWeight() const { return m_fLODWeight; }
    void SetLODWeight(float fWeight) { m_fLODWeight = fWeight; }
    // Far distance; the inverse range is 1e30 for an empty or inverted range.
    void SetLODRange(float fNear, float fFar);
    float GetLODFarDistance() const { return m_fLODFarDistance; }
    float GetLODInverseRange() const { return m_fLODInverseRange; }
    // What the group mixes with.
    float GetEffectiveWeight() const { return m_fWeight * m_fLODWeight; }
    unsigned int GetBlendFlags() const { return m_uFlags; }
    void SetBlendFlags(unsigned int uFlags) { m_uFlags = uFlags; }
    bool IsAdditive() const { return (m_uFlags & kuFlagAdditive) != 0; }
    bool IsSpherical() const { return (m_uFlags & kuFlagSpherical) != 0; }

    Tolva_AnimationController* GetNextController() const { return m_pxNext; }
    Tolva_AnimationController* GetPreviousController() const { return m_pxPrevious; }
    // Returns the next controller and clears the link (the blend then no
    // longer owns it).
    Tolva_AnimationController* DelinkNextController()
    {
        Tolva_AnimationController* const pxNext = m_pxNext;
        m_pxNext = nullptr;
        return pxNext;
    }
    // Chain links; the group keeps both sides in step.
    void SetNextController(Tolva_AnimationController* pxNext) { m_pxNext = pxNext; }
    void SetPreviousController(Tolva_AnimationController* pxPrevious) { m_pxPrevious = pxPrevious; }

protected:
    // The camera-distance fade of Update; nothing without an instance.
    void UpdateLODWeight(Tolva_AnimationController const& rxPrevious);
    void CopyBlendValuesFrom(Tolva_AnimationBlend const& rxOther);

private:
    Tolva_AnimationController* m_pxNext = nullptr;
    Tolva_AnimationController* m_pxPrevious = nullptr;
    float m_fWeight = 0.0f;
    float m_fLODWeight = 1.0f;
    float m_fLODFarDistance = kfUnset;
    float m_fLODInverseRange = kfUnset;
    unsigned int m_uFlags = 0;
};
