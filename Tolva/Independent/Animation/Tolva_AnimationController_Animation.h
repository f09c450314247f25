#pragma once
// Tolva_AnimationController_Animation: a leaf that plays one clip.
//
// Only what owners start and query is here so far: a controller keeps its
// flags, state, delay and parametric times as it was given them, answers the
// messages by marking itself, and neither samples its clip nor advances its
// timers (it contributes nothing to the pose and finishes only when told).
//
// Threads: as Tolva_AnimationController.
#include "Tolva/Independent/Animation/Tolva_AnimationController.h"

class Tolva_AnimationBlend;

class Tolva_AnimationController_Animation : public Tolva_AnimationController
{
public:
    static constexpr int kiStateRunning = 2;
    static constexpr int kiStatePaused = 1;
    // Animation flags.
    static constexpr unsigned int kuFlagSubsetOfBones = 0x80000;

    Tolva_AnimationController_Animation(unsigned int uID, unsigned int uFlags, unsigned int uOrderKey,
                                        unsigned int uClipHash)
        : Tolva_AnimationController(uID, uFlags, uOrderKey), m_uClipHash(uClipHash)
    {
    }
    ~Tolva_AnimationController_Animation() override;

    unsigned int GetClipHash() const { return m_uClipHash; }
    unsigned int GetFlags() const { return GetControllerFlags(); }
    // The blend it is mixed in with; null for the first child of its group.
    Tolva_AnimationBlend const* GetBlend() const { return GetPreviousBlend(); }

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

    uint64_t GetFlagsForLastFrame() const override { return 0; }
    void TweenBoneZero(Tolva_Hierarchy_Skin const&, float, bool, bool, Tolva_AnimationController_Group*,
                       Tolva_Bounding_Box&) override
    {
    }
    unsigned int TweenBoneData(Tolva_Hierarchy_Skin const&, unsigned int, unsigned int, unsigned int, float, bool,
                               Tolva_AnimationController_Group*) override
    {
        return 0;
    }
    unsigned int TweenBoundingBox(Tolva_Bounding_Box&) override { return 0; }
    void TweenVelocity(Tolva_Hierarchy_Skin const&, float, bool, bool, Tolva_AnimationController_Group*) override {}
    bool HandleMessage(unsigned int uType, void* pvPayload) override;
    // A destroy message is acted on one timer update later.
    void UpdateTimers(float) override { m_bReadyForDestruction = m_bDestroyNow; }
    bool AreAllBonesUsingDeltas() const override { return false; }
    bool IsUsingSubsetOfBones() const override { return (GetControllerFlags() & kuFlagSubsetOfBones) != 0; }
    bool IsFinished() const override { return m_bFinished; }
    bool IsReadyForDestruction() const override { return m_bReadyForDestruction; }
    float GetTimeUntilFinished() const override { return m_bFinished ? 0.0f : 1e30f; }
    Tolva_AnimationController* Duplicate(Tolva_Animation*) const override { return nullptr; }
    void GetAffectedBones(unsigned int*) const override {}
    bool IsAnimController() const override { return true; }

private:
    friend class Tolva_Animation_ControllerData;

    unsigned int m_uClipHash;
    int m_iState = 0;
    float m_fTimeDelay = 0.0f;
    float m_fParametricTimer = 0.0f;
    float m_fPreviousParametricTimer = 0.0f;
    float m_fParametricTargetTime = 1.0f;
    float m_fParametricEndTime = 1.0f;
    bool m_bFinished = false;
    bool m_bDestroyNow = false;
    bool m_bReadyForDestruction = false;
};
