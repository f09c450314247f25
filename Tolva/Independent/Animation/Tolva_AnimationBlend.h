#pragma once
// Tolva_AnimationBlend: the link between two neighbouring children of a
// controller group. It leads from the previous controller to the next one,
// owns the next one (and through it the rest of the chain) and says how
// strongly the next one is mixed over everything before it: weight times the
// level-of-detail weight.
//
// Tolva_AnimationBlend_Tween drives its weight over time; only what owners
// start and query is here so far: it keeps its curve, durations and delay as
// it was given them, and nothing advances it yet.
//
//   auto* pxTween = new Tolva_AnimationBlend_Tween(0, 0.2f, 0.0f, 1.0f, 0.0f);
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
    // timer. (The camera-distance fade is not built: the level-of-detail
    // weight stays as set.)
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

// A blend from a start weight to an end weight over a duration (seconds),
// after a delay; it starts at the start weight.
class Tolva_AnimationBlend_Tween : public Tolva_AnimationBlend
{
public:
    Tolva_AnimationBlend_Tween(unsigned int uCurve, float fDuration, float fStartWeight, float fEndWeight, float fDelay)
        : Tolva_AnimationBlend(fStartWeight), m_uCurve(uCurve), m_fDuration(fDuration), m_fStartWeight(fStartWeight),
          m_fEndWeight(fEndWeight), m_fDelay(fDelay)
    {
    }
    bool IsTween() const override { return true; }
    Tolva_AnimationBlend* Duplicate() const override;
    unsigned int GetCurve() const { return m_uCurve; }
    float GetDuration() const { return m_fDuration; }
    float GetStartWeight() const { return m_fStartWeight; }
    float GetEndWeight() const { return m_fEndWeight; }
    float GetDelay() const { return m_fDelay; }

private:
    unsigned int m_uCurve;
    float m_fDuration;
    float m_fStartWeight;
    float m_fEndWeight;
    float m_fDelay;
};
