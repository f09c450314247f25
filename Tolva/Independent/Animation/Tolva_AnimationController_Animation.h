#pragma once
// Tolva_AnimationController_Animation: a leaf that plays one clip. It keeps a
// play state and a normalised timer inside a parametric range, maps the
// skin's bones to the clip's tracks, samples the clip into its group's tween
// store, extracts root motion, and reports the flag ranges and sound
// triggers it crossed in the last timer update.
//
//   auto* pxRun = rxData.CreateControllerAnimation(uFlags, uKey, uRunHash, new Tolva_AnimationBlend(1.0f), nullptr, &rxAnimation);
//   pxRun->SetTimeDelay(-0.5f);   // start half a second in
//   pxRun->ChangeState(Tolva_AnimationController_Animation::STATE_PLAYING);
//
// State changes are requests: the pending state is applied at the start of
// the next timer update, so a finish asked for in one update is seen as
// finished in the next, and a destroyable controller reports ready one
// update after that.
//
// Threads: as Tolva_AnimationController. The track cache is per controller,
// so several controllers may sample one clip at once; flags and sound
// triggers are read on the main thread after the update.
#include "Tolva/Independent/Animation/Tolva_AnimationController.h"

class Tolva_AnimationBlend;
class Tolva_AnimationFromPose_RootPosAndOriFunctor;
class Tolva_FacialAnimation_FaceAnimationInstance;
class Tolva_Hierarchy_Anim;
class Tolva_Hierarchy_Tween;
class Tolva_Quat;
class Tolva_Vector_3;
struct Tolva_Hierarchy_Anim_Cache_TimeAndIndex;

class Tolva_AnimationController_Animation : public Tolva_AnimationController
{
public:
    enum State : unsigned int
    {
        STATE_NONE = 0,
        STATE_STOPPED = 1, // the timer does not move
        STATE_PLAYING = 2,
        STATE_FINISHED = 3,
        // A pending state of this or above blocks every change.
        STATE_BLOCKING = 4,
    };
    static constexpr int kiStateRunning = STATE_PLAYING;
    static constexpr int kiStatePaused = STATE_STOPPED;

    // Animation flags (bits 0 to 6 are every controller's).
    static constexpr unsigned int kuFlagLoop = 0x10000;
    static constexpr unsigned int kuFlagReversed = 0x20000;
    static constexpr unsigned int kuFlagMirrored = 0x40000;
    static constexpr unsigned int kuFlagSubsetOfBones = 0x80000;
    static constexpr unsigned int kuFlagBoneZeroPositionFull = 0x100000;
    static constexpr unsigned int kuFlagBoneZeroRotationFull = 0x200000;
    static constexpr unsigned int kuFlagExtractVelocity = 0x400000;
    static constexpr unsigned int kuFlagExtractAngularVelocity = 0x800000;
    static constexpr unsigned int kuFlagExtractMovementOffset = 0x1000000;
    static constexpr unsigned int kuFlagVelocityInClipFrame = 0x2000000;

    // State word: byte 0 the current state, byte 1 the pending one.
    static constexpr unsigned int kuStateTargetSet = 1u << 16;
    static constexpr unsigned int kuStateDelta = 1u << 17;
    static constexpr unsigned int kuStateDestroyCandidate = 1u << 18;
    static constexpr unsigned int kuStateReadyForDestruction = 1u << 19;
    static constexpr unsigned int kuStateDestroyNow = 1u << 20;
    static constexpr unsigned int kuStateSoundsEnabled = 1u << 21;
    static constexpr unsigned int kuInitialStateWord = kuStateSoundsEnabled | STATE_STOPPED;

    // Stopped, sounds on, weight 1, range [0, 1]; the clip is looked up.
    Tolva_AnimationController_Animation(unsigned int uID, unsigned int uFlags, unsigned int uOrderKey,
                                        unsigned int uClipHash);
    ~Tolva_AnimationController_Animation() override;

    // Looks the clip up again and resets the timers. False (only the clip
    // forgotten) when a named clip is not loaded.
    bool InitialiseAnimation();
    // Bone-to-track table of the animation system for the skin and the clip.
    void InitialiseBoneReferenceTable(Tolva_Hierarchy_Skin const* pxSkin);
    void HandleSkinChange(Tolva_Hierarchy_Skin* pxSkin) override { InitialiseBoneReferenceTable(pxSkin); }

    unsigned int GetClipHash() const { return m_uClipHash; }
    Tolva_Hierarchy_Anim const* GetClip() const { return m_pxClip; }
    unsigned int GetFlags() const { return GetControllerFlags(); }
    // The blend it is mixed in with; null for the first child of its group.
    Tolva_AnimationBlend const* GetBlend() const { return GetPreviousBlend(); }

    // Requests a state; false when refused.
    bool ChangeState(int iState);
    // A saved game's controller made anew takes the saved one's state
    // (stopped, playing or finished) at once, none pending; false, nothing
    // changed, for any other state.
    bool RestoreState(int iState)
    {
        if (iState != STATE_STOPPED && iState != STATE_PLAYING && iState != STATE_FINISHED)
            return false;
        SetPendingState(STATE_NONE);
        SetCurrentState(static_cast<unsigned int>(iState));
        return true;
    }
    int GetState() const { return static_cast<int>(m_uStateWord & 0xFFu); }
    int GetPendingState() const { return static_cast<int>((m_uStateWord >> 8) & 0xFFu); }
    unsigned int GetStateWord() const { return m_uStateWord; }

    // 0 or more: seconds to wait while playing before the timer moves.
    // Negative: starts the clip that many seconds in, at once.
    void SetTimeDelay(float fDelay);
    float GetTimeDelay() const { return m_fStartDelay; }
    // Ignored outside [0, 1]. Without bKeepPrevious the previous played
    // position jumps too, so the jump raises no flags and fires no sounds.
    void SetParametricTimer(float fTimer, bool bKeepPrevious);
    float GetParametricTimer() const { return m_fTimer; }
    // Ignored unless above 0.
    void SetDuration(float fDuration);
    float GetDuration() const { return m_fDuration; }
    // Duration so that the clip's natural speed plays at the given speed.
    void SetDurationFromSpeed(Tolva_Hierarchy_Skin const* pxSkin, float fSpeed);
    // The start is ignored above the end, the end below the start.
    void SetParametricStartTime(float fStart);
    void SetParametricEndTime(float fEnd);
    float GetParametricStartTime() const { return m_fParametricStart; }
    float GetParametricEndTime() const { return m_fParametricEnd; }
    // Where to stop; with looping the whole part counts the passes left.
    void SetParametricTargetTime(float fTarget);
    float GetParametricTargetTime() const { return m_fTarget; }
    bool HasTarget() const { return (m_uStateWord & kuStateTargetSet) != 0; }
    // The position sampled this frame and before the last timer update.
    float GetAnimPlayed() const { return m_fPlayed; }
    float GetPreviousAnimPlayed() const { return m_fPreviousPlayed; }
    // Looping: the fractional part of the played position; else clamped to [0, 1].
    float GetAdjustedAnimPlayed() const;
    void UpdateAnimPlayed(bool bKeepPrevious);
    void SetSoundsEnabled(bool bEnabled);
    bool AreSoundsEnabled() const { return (m_uStateWord & kuStateSoundsEnabled) != 0; }
    // Without a clip: contributes identity deltas.
    void SetEmptyAnimationAsDelta();
    bool IsLooping() const { return (GetControllerFlags() & kuFlagLoop) != 0; }
    bool IsReversed() const { return (GetControllerFlags() & kuFlagReversed) != 0; }

    // The clip's movement track at the timer; false without an instance or a clip.
    bool GetMovementOffset(Tolva_Vector_3* pxPosition) const;
    bool GetMovementOffset(Tolva_Vector_3* pxPosition, Tolva_Quat* pxRotation) const;
    bool GetVelocity(Tolva_Vector_3* pxVelocity) const;
    bool GetAngularVelocity(Tolva_Vector_3* pxAxis, float* pfSpeed) const;
    bool GetPositionOfFlagStart(unsigned long long uMask, float& rfTime) const;
    bool GetPositionOfFlagEnd(unsigned long long uMask, float& rfTime) const;
    static bool IntervalIntersects(float fA, float fB, float fC, float fD) { return fA <= fD && fB >= fC; }
    // The clip's box, else the skin's turned and moved by bone 0's stored data.
    bool CalculateBoundingBox(Tolva_Hierarchy_Skin const& rxSkin, Tolva_Hierarchy_Tween const& rxStore,
                              Tolva_Bounding_Box& rxBox) const;
    // The clip's sound triggers crossed in the last timer update, through the instance.
    void PlaySoundsForLastFrame() const;

    Tolva_FacialAnimation_FaceAnimationInstance* GetFaceAnimationInstance() const { return m_pxFaceAnimation; }
    void SetFaceAnimationInstance(Tolva_FacialAnimation_FaceAnimationInstance* pxFace) { m_pxFaceAnimation = pxFace; }

    uint64_t GetFlagsForLastFrame() const override;
    void TweenBoneZero(Tolva_Hierarchy_Skin const& rxSkin, float fWeight, bool bAdditive, bool bSpherical,
                       Tolva_AnimationController_Group* pxParent, Tolva_Bounding_Box& rxBox) override;
    unsigned int TweenBoneData(Tolva_Hierarchy_Skin const& rxSkin, unsigned int uFirst, unsigned int uLastComputed,
                               unsigned int uLastRequested, float fWeight, bool bAdditive,
                               Tolva_AnimationController_Group* pxParent) override;
    unsigned int TweenBoundingBox(Tolva_Bounding_Box& rxBox) override;
    void TweenVelocity(Tolva_Hierarchy_Skin const& rxSkin, float fWeight, bool bAdditive, bool bSpherical,
                       Tolva_AnimationController_Group* pxParent) override;
    bool HandleMessage(unsigned int uType, void* pvPayload) override;
    void UpdateTimers(float fTime) override;
    bool AreAllBonesUsingDeltas() const override { return (m_uStateWord & kuStateDelta) != 0; }
    bool IsUsingSubsetOfBones() const override { return (GetControllerFlags() & kuFlagSubsetOfBones) != 0; }
    bool IsFinished() const override { return GetState() == STATE_FINISHED; }
    bool IsReadyForDestruction() const override { return (m_uStateWord & kuStateReadyForDestruction) != 0; }
    float GetTimeUntilFinished() const override { return m_fTimeUntilFinished; }
    Tolva_AnimationController* Duplicate(Tolva_Animation* pxAnimation) const override;
    void GetAffectedBones(unsigned int*) const override {}
    bool IsAnimController() const override { return true; }

protected:
    // Gives the controller a clip it made itself (runtime-generated poses).
    void AdoptClip(Tolva_Hierarchy_Anim* pxClip);

private:
    friend class Tolva_Animation_ControllerData;
    friend struct Tolva_AnimationController_AnimationTestAccess;

    void SetPendingState(unsigned int uState) { m_uStateWord = (m_uStateWord & ~0xFF00u) | (uState << 8); }
    void SetCurrentState(unsigned int uState) { m_uStateWord = (m_uStateWord & ~0xFFu) | uState; }
    void Finish();
    // Wraps or clamps an advanced timer and handles a reached target (the
    // timer update's step); bRequestStates: whether finishing is requested.
    void WrapTimer(bool bRequestStates);
    void ResetTimers();
    void ReleaseTrackCache();
    bool AllocateTrackCache();
    // The source bone of a skin bone (its mirror partner when mirrored).
    int SourceBone(Tolva_Hierarchy_Skin const& rxSkin, int iBone) const;
    // The steps of TweenBoneData: the bones it mixes, and the plain clip's
    // fast path.
    bool LastBoneToTween(Tolva_Hierarchy_Skin const& rxSkin, unsigned int uFirst, unsigned int& ruLast) const;
    void TweenPlainClipBones(Tolva_Hierarchy_Tween& rxStore, unsigned int uFirst, unsigned int uLast, unsigned int uKeyTime,
                             float fWeight);
    void HandleSynchronise(Tolva_AnimationController_SyncMessage const* pxMessage);

    unsigned int m_uClipHash;
    Tolva_Hierarchy_Anim const* m_pxClip = nullptr;
    float m_fDuration = 0.0f;
    float m_fInverseDuration = 0.0f;
    float m_fStartDelay = 0.0f;
    float m_fParametricStart = 0.0f;
    float m_fParametricEnd = 1.0f;
    float m_fTimer = 0.0f;
    float m_fTarget = 0.0f;
    float m_fPlayed = 0.0f;
    float m_fPreviousPlayed = 0.0f;
    float m_fTimeUntilFinished = 0.0f;
    int const* m_piBoneLookupTable = nullptr;
    Tolva_Hierarchy_Anim_Cache_TimeAndIndex* m_pxTrackCache = nullptr;
    unsigned int m_uNumCacheEntries = 0;
    unsigned int m_uStateWord = kuInitialStateWord;
    Tolva_FacialAnimation_FaceAnimationInstance* m_pxFaceAnimation = nullptr;
};

// Plays a one-frame clip it builds from the current pose of a tween store:
// freezes a pose (a ragdoll's, say) so that the tree can blend out of it.
class Tolva_AnimationController_RuntimeGeneratedAnimation : public Tolva_AnimationController_Animation
{
public:
    Tolva_AnimationController_RuntimeGeneratedAnimation(unsigned int uID, unsigned int uFlags, unsigned int uOrderKey)
        : Tolva_AnimationController_Animation(uID, uFlags, uOrderKey, 0)
    {
    }
    ~Tolva_AnimationController_RuntimeGeneratedAnimation() override;

    // Builds the clip (one track per bone of the store) and places its root:
    // by the functor when it answers, else at the instance. The name is not
    // kept. False when no clip could be made.
    bool GenerateAnimationFromTweenStore(Tolva_Hierarchy_Tween const& rxStore, Tolva_Animation const& rxAnimation,
                                         Tolva_Vector_3& rxRootPosition, Tolva_Quat& rxRootOrientation,
                                         Tolva_AnimationFromPose_RootPosAndOriFunctor const* pxFunctor,
                                         char const* szName);

private:
    Tolva_Hierarchy_Anim* m_pxGeneratedClip = nullptr;
};
