#pragma once
// Clip playback of an animation: blends that mix a clip in (a tween's weight
// rises towards 1), controller animations that play one clip each, and the
// controller data that makes them and files them under an identifier.
//
// Only what owners start and query is here so far: a controller keeps its
// flags, state, delay and parametric times as it was given them, and nothing
// advances them yet (no controller finishes on its own).
//
//   Tolva_AnimationBlend_Tween* pxTween = new Tolva_AnimationBlend_Tween(0, 0.2f, 0.0f, 1.0f, 0.0f);
//   auto* pxController = rxAnimation.GetControllerData().CreateControllerAnimation(uFlags, 0, uClip, pxTween,
//                                                                                  nullptr, &rxAnimation);
//   if (!pxController) delete pxTween;   // the blend was not taken
//
// Threads: main thread only.
#include <memory>
#include <vector>

class Tolva_Animation;
class Tolva_AnimationController_Group;

// How much of a controller is mixed in, 0 to 1.
class Tolva_AnimationBlend
{
public:
    virtual ~Tolva_AnimationBlend() = default;
    // 1 completes the blend at once.
    void SetWeight(float fWeight) { m_fWeight = fWeight; }
    float GetWeight() const { return m_fWeight; }

protected:
    float m_fWeight = 0.0f;
};

// A blend from a start weight to an end weight over a duration (seconds),
// after a delay; it starts at the start weight.
class Tolva_AnimationBlend_Tween : public Tolva_AnimationBlend
{
public:
    Tolva_AnimationBlend_Tween(unsigned int uCurve, float fDuration, float fStartWeight, float fEndWeight, float fDelay)
        : m_uCurve(uCurve), m_fDuration(fDuration), m_fStartWeight(fStartWeight), m_fEndWeight(fEndWeight),
          m_fDelay(fDelay)
    {
        m_fWeight = fStartWeight;
    }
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

// One clip played by an animation. Flags and state values are the owners';
// they are kept as given.
class Tolva_AnimationController_Animation
{
public:
    static constexpr int kiStateRunning = 2;

    // Takes the blend.
    Tolva_AnimationController_Animation(unsigned int uID, unsigned int uClipHash, unsigned int uFlags,
                                        Tolva_AnimationBlend* pxBlend)
        : m_uID(uID), m_uClipHash(uClipHash), m_uFlags(uFlags), m_pxBlend(pxBlend)
    {
    }

    unsigned int GetID() const { return m_uID; }
    unsigned int GetClipHash() const { return m_uClipHash; }
    unsigned int GetFlags() const { return m_uFlags; }
    Tolva_AnimationBlend const* GetBlend() const { return m_pxBlend.get(); }

    void ChangeState(int iState) { m_iState = iState; }
    int GetState() const { return m_iState; }
    // Seconds before the clip starts; negative starts it that far in.
    void SetTimeDelay(float fDelay) { m_fTimeDelay = fDelay; }
    float GetTimeDelay() const { return m_fTimeDelay; }
    // Position in the clip as a fraction of its length (0 to 1).
    void SetParametricTimer(float fTimer, bool bResetPrevious)
    {
        m_fParametricTimer = fTimer;
        if (bResetPrevious)
            m_fPreviousParametricTimer = fTimer;
    }
    float GetParametricTimer() const { return m_fParametricTimer; }
    float GetPreviousParametricTimer() const { return m_fPreviousParametricTimer; }
    // The fraction at which the clip stops (1: its end).
    void SetParametricTargetTime(float fTarget) { m_fParametricTargetTime = fTarget; }
    float GetParametricTargetTime() const { return m_fParametricTargetTime; }
    void SetParametricEndTime(float fEnd) { m_fParametricEndTime = fEnd; }
    float GetParametricEndTime() const { return m_fParametricEndTime; }
    bool IsFinished() const { return m_bFinished; }

private:
    unsigned int m_uID;
    unsigned int m_uClipHash;
    unsigned int m_uFlags;
    std::unique_ptr<Tolva_AnimationBlend> m_pxBlend;
    int m_iState = 0;
    float m_fTimeDelay = 0.0f;
    float m_fParametricTimer = 0.0f;
    float m_fPreviousParametricTimer = 0.0f;
    float m_fParametricTargetTime = 1.0f;
    float m_fParametricEndTime = 1.0f;
    bool m_bFinished = false;
};

// An animation's controllers, by identifier (never 0).
class Tolva_Animation_ControllerData
{
public:
    Tolva_Animation_ControllerData();
    ~Tolva_Animation_ControllerData();
    Tolva_Animation_ControllerData(Tolva_Animation_ControllerData const&) = delete;
    Tolva_Animation_ControllerData& operator=(Tolva_Animation_ControllerData const&) = delete;

    // A controller playing the clip, mixed in with the blend, which it then
    // owns. Null, the blend not taken, when the clip is not loaded or the
    // blend is null. A blend already complete (weight 1) replaces every
    // controller before it.
    Tolva_AnimationController_Animation* CreateControllerAnimation(unsigned int uFlags, unsigned int uUnused,
                                                                   unsigned int uClipHash,
                                                                   Tolva_AnimationBlend* pxBlend,
                                                                   Tolva_AnimationController_Group* pxGroup,
                                                                   Tolva_Animation* pxAnimation);
    // Null for 0 and identifiers no longer held.
    Tolva_AnimationController_Animation* FindController(unsigned int uID) const;
    unsigned int GetNumControllers() const { return static_cast<unsigned int>(m_axControllers.size()); }

private:
    std::vector<std::unique_ptr<Tolva_AnimationController_Animation>> m_axControllers;
    unsigned int m_uNextID = 1;
};
