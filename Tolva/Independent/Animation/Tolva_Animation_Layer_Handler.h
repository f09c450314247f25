#pragma once
// Tolva_Animation_Layer_Handler: the per-entity driver of the layered
// animation graphs. A primary handler drives its entity's full-body graph
// and owns one secondary handler per secondary layer that graph lists,
// chained behind it; each layer plays into its own controller group of the
// entity's animation (secondaries over the full-body group).
//
//   Tolva_Animation_Layer_Handler xHandler;          // primary
//   xHandler.SetAnimation(pxAnimation, uGraphIndex);
//   xHandler.Initialise();                           // builds the chain
//   Tolva_Animation_Layer_System::AddToUpdateList(&xHandler);   // per frame
//
// The handlers of one entity share the full-body data the primary creates;
// it lists them in chain order, parallel to the graph's layer hash list (a
// secondary whose graph is not in the registry keeps a null entry, so every
// later layer still answers to its own hash).
//
// Threads: Update runs on one worker at a time per primary (with its chain);
// everything else on the main thread.
#include "Tolva/Independent/Animation/Tolva_AnimLayer_AStar.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_FullBodyData.h"

#include <cstdint>
#include <memory>
#include <vector>

class Tolva_Animation;
class Tolva_AnimationBlend;
class Tolva_AnimationController_Animation;
class Tolva_AnimationController_Group;
class Tolva_Animation_Layer_Graph;
class Tolva_Animation_Layer_ExitCondition;
class Tolva_Animation_Layer_SaveData;
class Tolva_Animation_Layer_SequenceGraph;
class Tolva_Message;
struct Tolva_AnimLayer_StartSequencePayload;
class Tolva_Animation_Layer_SequenceManager;
class Tolva_Blueprint;
class Tolva_CompoundAnimation;
class Tolva_CompoundAnimation_BlendList;
class Tolva_CompoundAnimation_BlendPair;
class Tolva_CompoundAnimation_BlendTemplate;

// The compound part of a layer's playback record.
struct Tolva_Animation_Layer_BlendAnimData
{
    // The dominant controller survives a reset: the next directional group
    // starts at its time.
    void Reset()
    {
        m_fBlendWeight = 0.0f;
        m_iSegment = -1;
        m_iRegion = -1;
        m_iPreviousRegion = -1;
        m_auControllerIDs[0] = m_auControllerIDs[1] = 0;
        m_uCompoundFlags = 0;
        m_fStartTime = 0.0f;
    }
    float m_fBlendWeight = 0.0f;
    int m_iSegment = -1;
    int m_iRegion = -1;
    int m_iPreviousRegion = -1;
    unsigned int m_auControllerIDs[2] = {0, 0};
    unsigned int m_uDominantControllerID = 0;
    unsigned int m_uCompoundFlags = 0;
    float m_fStartTime = 0.0f;
};

// Which controllers play a layer's current state, and what they play.
struct Tolva_Animation_Layer_PlaybackRecord
{
    unsigned int m_uCompoundGroupID = 0;
    unsigned int m_uSimpleControllerID = 0;
    unsigned int m_uPoseModifierControllerID = 0;
    // Its time, flags and end decide when the state has finished.
    unsigned int m_uBestControllerID = 0;
    unsigned int m_uPlayedAnimHash = 0;
    unsigned int m_uPlayedCompoundHash = 0;
    unsigned int m_uPlayedPoseModifierHash = 0;
    unsigned int m_uParametricTimeProperty = 0;
    Tolva_Animation_Layer_BlendAnimData m_xBlend;
};

class Tolva_Animation_Layer_Handler
{
public:
    enum FLAGS : unsigned int
    {
        FLAG_PRIMARY = 0x1,
        FLAG_HAS_SYNCED_LAYERS = 0x2,
        FLAG_SYNCED = 0x4,
        FLAG_COMPOUND_UPDATES = 0x8,
        FLAG_DELTA = 0x10,
        FLAG_MUST_FINISH = 0x20,
        FLAG_OWNS_ANIMATION = 0x40,
        FLAG_IN_SEQUENCE = 0x80,
        FLAG_ACTIVE = 0x100,
        FLAG_FORCE_CHANGE = 0x200,
        FLAG_SHARES_TWEENS = 0x400,
        FLAG_MOVE_QUEUED = 0x800,
        FLAG_LINK_BIT7 = 0x1000,
        FLAG_LINK_INTERRUPT = 0x2000,
        FLAG_PROPERTIES_CHANGED = 0x4000,
        FLAG_DIRECTIONAL_REGION = 0x8000,
        FLAG_TRIGGERABLE = 0x10000,
        FLAG_TRIGGER_PENDING = 0x20000,
        FLAG_PHASE_LOCK = 0x40000,
        FLAG_PLAYING_SEQUENCE_STATE = 0x80000,
        FLAG_SEQUENCE_LIFTS_FINISH = 0x100000,
        FLAG_REPLAN_AT_ONCE = 0x200000,
        FLAG_BLEND_COMPOUND = 0x400000,
    };

    static constexpr unsigned int s_uGroupPriority = 0x10000000;
    static constexpr unsigned int s_uSecondaryGroupPriority = 0x80000;
    static constexpr unsigned int s_uAnimPriority = 0x30000;
    static constexpr unsigned int s_uCompoundAnimPriority = 0x30000;
    static constexpr unsigned int s_uSyncedAnimPriority = 0x28000;
    static constexpr unsigned int s_uOverrideAnimPriority = 0x2F000;
    static constexpr unsigned int s_uOverrideDeltaPriority = 0x27F00;
    static constexpr unsigned int s_uSecondaryAnimPriority = 0x20000;

    // The sub-group the full-body state plays into while synced layers exist.
    static constexpr unsigned int kuSyncedGroupID = 0xA31A3BB0u;
    // From the 33rd secondary on there is no mask bit: always active.
    static constexpr unsigned int kuMaskedSecondaries = 32;
    // A primary waits while its group holds more than this many controllers
    // at or above the animation priority.
    static constexpr unsigned int kuMaxLayerControllers = 3;
    // What a link interrupt leaves of the running tween.
    static constexpr float kfLinkInterruptTime = 0.1f;
    static constexpr float kfDefaultTweenTime = 0.2f;
    // The remaining time of a state that need not finish first.
    static constexpr float kfNoFinishTime = 1e30f;
    // Group ids of what the handler creates.
    static constexpr unsigned int kuCompoundGroupID = 0x6691A7CAu;
    static constexpr unsigned int kuDirectionalGroupID = 0x14F2369Eu;
    // Controllers made for a state: active, automatic id, destroyable.
    static constexpr unsigned int kuStateControllerFlags = 0xD;
    // Link flags a state's content takes as controller flags (motion at
    // full weight), and the state animation flag bits it copies.
    static constexpr unsigned int kuCopiedAnimationFlags = (1u << 16) | (1u << 17) | (1u << 18) | (1u << 22) | (1u << 23) | (1u << 24);
    // Directional blends: the weight moves at most this much per second
    // inside a segment; a new segment of the same region tweens in over at
    // most this long.
    static constexpr float kfDirectionalWeightRate = 5.0f;
    static constexpr float kfSegmentChangeTweenTime = 0.1f;
    static constexpr unsigned int kuDirectionalLoopingFlags = 0x1C1000Du;
    static constexpr unsigned int kuDirectionalFlags = 0x1C0000Du;
    // Angle property of blend templates that name none.
    static constexpr unsigned int kuDefaultBlendAngleProperty = 0xE63D3731u;
    // Angle property of flinch templates that name none.
    static constexpr unsigned int kuDefaultFlinchAngleProperty = 0xFBE04E5Fu;
    // A random compound reshuffles only clips this long, and only while at
    // most this many controllers are stacked.
    static constexpr float kfMinShuffleDuration = 0.5f;
    static constexpr unsigned int kuMaxShuffleControllers = 2;
    // Phase lock: both clips at least this long, durations within about a
    // factor two, corrections below the dead zone ignored.
    static constexpr float kfMinPhaseLockDuration = 0.15f;
    static constexpr float kfMinPhaseLockRatio = 0.499f;
    static constexpr float kfMaxPhaseLockRatio = 2.001f;
    static constexpr float kfPhaseLockDeadZone = 0.001f;
    // Steps GetNextStateSkippingUnset takes at most.
    static constexpr unsigned int kuMaxSkippedStates = 17;

    // With a primary the new handler shares the primary's full-body data;
    // without one it is a primary-to-be with data of its own.
    explicit Tolva_Animation_Layer_Handler(Tolva_Animation_Layer_Handler* pxPrimary = nullptr);
    virtual ~Tolva_Animation_Layer_Handler();
    Tolva_Animation_Layer_Handler(Tolva_Animation_Layer_Handler const&) = delete;
    Tolva_Animation_Layer_Handler& operator=(Tolva_Animation_Layer_Handler const&) = delete;

    virtual void Initialise();
    virtual void Shutdown();
    virtual void Update();
    virtual Tolva_Animation_Layer_Handler* CreateSecondaryHandler() { return new Tolva_Animation_Layer_Handler(this); }

    // What the layer system's frame update asks.
    virtual bool IsActive() const { return (m_uFlags & FLAG_ACTIVE) != 0; }
    virtual bool HasAnimation() const { return m_pxAnimation != nullptr; }

    // Resets the layer data, takes the index (and its graph's name hash)
    // when it names a full-body graph, shuts down, then uses the animation
    // without owning it.
    void SetAnimation(Tolva_Animation* pxAnimation, unsigned int uGraphIndex);
    void SetAnimation_Internal(unsigned int uGraphIndex);
    void SetLayerIndex(unsigned int uGraphIndex, unsigned int uNameHash);

    // The active-layer mask of the current state's shared data applied to
    // the secondaries (primary only); whether any handler changed.
    bool UpdateActiveStatus(Tolva_Animation_Layer_Link const* pxLink);
    // The owner switches layered animation on and off (primary only; only
    // a change of the active bit does anything). An actor keeps its
    // secondaries' bits and starts over from the lookup table; an
    // attachment switches every layer and fades the ones it leaves. On
    // activation whatever was mixed in after the layer group meanwhile
    // tweens out over the given time.
    void SetActiveForActor(bool bActive, float fTweenTime);
    void SetActiveForAttachment(bool bActive, float fTweenTime);
    // Fades the layer's content in or out with a null controller.
    void CreateNullControllerOnActiveChange(bool bActive, float fTweenTime);
    // Controllers at or above the animation priority at the start of the
    // layer group's chain.
    unsigned int CountLayerControllers() const;
    // Whether a primary must wait before changing state: its group still
    // holds more than three controllers from earlier changes.
    bool MustWaitForControllers() const;
    // Shortens the tween that blends the layer's newest controller in so that
    // at most 0.1 s of it remain; whether a tween was changed.
    bool ModifyTweenForLinkInterrupt();

    // Creates and owns a new animation of that id (replacing an owned one).
    void CreateAnimation(unsigned int uAnimationID, unsigned int uGraphIndex);
    // Forwards to the animation (nothing without one).
    void SetSkin(unsigned int uSkinHash, unsigned int uSlot);

    // ---- the per-frame update (per handler of the chain)
    void UpdateLayerGraph();
    // What UpdatePathAndChangeFlags decides for this frame.
    struct ChangeDecision
    {
        bool m_bMayChange = false;
        Tolva_Animation_Layer_Link const* m_pxLink = nullptr;
        float m_fRemaining = kfNoFinishTime;
        bool m_bSyncedChanged = false;
        bool m_bInvalidated = false;
    };
    ChangeDecision UpdatePathAndChangeFlags();
    void CheckBlendOutFinished();
    // Re-plans while bit 0x4000 is set and no sequence runs; whether the
    // next or desired state changed to a next state other than the current.
    bool UpdateAnimationLayerData();
    bool UpdateAnimationLayerDataAndCheckLinkFlag();
    // Plays the state the path leads to, when the links let it.
    void UpdateLayerGraphCanChangeState(Tolva_Animation_Layer_Graph const& rxGraph, Tolva_Animation_Layer_Link const* pxLink, uint16_t uCurrent,
                                        uint16_t uNext, float fRemaining, bool bSyncedChanged, bool bForce);
    // Whether the state would play exactly what the record holds (kind 6
    // never does: its blueprint may have changed).
    bool PlaysWhatIsRecorded(Tolva_Animation_Layer_State const& rxState) const;
    // Plays the state the lookup table gives a triggered layer.
    void UpdateTriggerable();
    // The exit the running sequence leaves by (0: none); links out of a
    // sequence state are chosen by it. The sequence manager answers it.
    virtual unsigned int GetSequenceExitHash() const;
    // The owner's loop count (1 without an owner).
    int GetNumLoopsForSaveData() const;

    // ---- sequences (Tolva_Animation_Layer_Handler_Sequence.cpp)
    // A sequence does not advance while more controllers than this stand at
    // the start of the layer group; immediate advances nest at most this
    // deep; one search passes over at most this many unset states.
    static constexpr unsigned int kuMaxSequenceControllers = 7;
    static constexpr unsigned int kuMaxSequenceDepth = 40;
    static constexpr unsigned int kuMaxSequenceSkips = 64;
    // Synced layers are re-checked during a sequence only while the group
    // holds at most this many controllers.
    static constexpr unsigned int kuMaxSequenceSyncControllers = 4;
    // A start kept for after the running sequence lapses this long after
    // it arrived (server time).
    static constexpr float kfPendingSequenceLifetime = 1.0f;
    // Criterion hashes the handler answers itself.
    static constexpr unsigned int kuCriterionAnimationFlag = 0xA6B066F8u;
    static constexpr unsigned int kuCriterionTimeWindow = 0xCF7DBF22u;
    static constexpr unsigned int kuCriterionRestartRequested = 0xC3E3568Cu;
    static constexpr unsigned int kuCriterionCancelRequested = 0xE1890576u;

    // Messages 199 (moves: handled so that the owner does not run them,
    // except the template move), 230 start, 231 cancel and 232 trigger; only
    // while active.
    virtual bool HandleMessage(Tolva_Message const* pxMessage);
    void StartSequence(Tolva_Message const* pxMessage);
    void RequestCancelSequenceFromMessage(Tolva_Message const* pxMessage);
    void TriggerLayerFromMessage(Tolva_Message const* pxMessage);
    void StoreSequenceDataFromMessage(Tolva_AnimLayer_StartSequencePayload const& rxPayload);
    // Enters the sequence of a kind-2 state at its entry state; false when
    // the sequence could not be entered (it is then aborted).
    bool PlaySequenceFromState(Tolva_Animation_Layer_State const* pxState, Tolva_Animation_Layer_Link const* pxLink,
                               Tolva_AnimationController_Group* pxGroup);
    void UpdateLayerGraphPlayingSequence(Tolva_AnimationController_Group* pxGroup);
    void UpdateSequence(bool bAbort);
    void AdvanceSequence(float fRemaining, bool bLooping, Tolva_Animation_Layer_Link const* pxLink);
    // Whether the sequence has ended.
    bool AdvanceSequenceNextState(bool bLooping, Tolva_Animation_Layer_Link const* pxLink, Tolva_Animation_Layer_SequenceGraph const& rxSequence,
                                  Tolva_AnimationController_Group* pxGroup, unsigned int uDepth, float fRemaining);
    // The state the exit conditions lead to (0xFFFF for none); rpxLink takes
    // the link to blend along, rbFound whether any link applied.
    uint16_t GetNextSequenceState(Tolva_Animation_Layer_SequenceGraph const& rxSequence, uint16_t uState, float fRemaining,
                                  Tolva_Animation_Layer_Link const*& rpxLink, bool& rbFound);
    Tolva_Animation_Layer_Link const* FindBestLinkInSequence(Tolva_Animation_Layer_SequenceGraph const& rxSequence, uint16_t uState, float fRemaining);
    // rbConsumed: a passing criterion took a restart or cancel request.
    bool DoLinkCriteriaMatch(Tolva_Animation_Layer_ExitCondition const& rxCondition, bool& rbConsumed) const;
    // A criterion's value: the last frame's animation flags, the previous
    // and current parametric time, or an integer; false for none.
    bool GetPropertyDuringSequence(unsigned int uHash, int& riValue, float& rfPrevious, float& rfCurrent, uint64_t& ruFlags) const;
    // True: end the running sequence now.
    bool RequestRestartSequence();
    bool RequestAbortSequence(unsigned int uReason);
    void RequestCancelSequence();
    // Ends the sequence (the normal end too) and starts a pending one.
    void AbortSequence();
    void ClearPendingSequence();
    void StartPendingSequence();
    void CheckInterruptibleBySequence();
    void RefreshSyncedLayersDuringSequence(Tolva_Animation_Layer_Link const* pxLink);
    bool IsWaitingForSequence(unsigned int uSequenceHash) const;
    char const* GetSequenceName() const;
    Tolva_Animation_Layer_SequenceManager* GetActiveSequenceManager() const;
    bool IsLockingProperties() const;
    void GetSequenceSyncData(Tolva_Animation_Layer_SeqSyncData& rxOut) const;
    void ProcessSequenceSyncData(Tolva_Animation_Layer_SeqSyncData const& rxSync);
    // The sequence generator in the full-body data.
    void SeedSequenceGenerator(unsigned int uSeed);
    void StepSequenceGenerator();
    // Puts a saved sequence back (primary): its data, flags, generator and
    // loop count, the layer in the sequence's state, the manager's part, and
    // the state played at once when the layer can play.
    void RestoreFromSaveData(Tolva_Animation_Layer_SaveData const& rxSaveData);
    // Hands the manager to the full-body data (which owns it from then on)
    // and tells it its handler.
    void SetSequenceManager(Tolva_Animation_Layer_SequenceManager* pxManager);
    Tolva_Animation_Layer_SequenceManager* GetSequenceManager() const { return m_pxFullBody->GetSequenceManager(); }
    // Triggered layers: the next update plays the lookup table's state at
    // this weight.
    void TriggerLayer(float fWeight);
    void TriggerLayerAbort(float fTweenTime);
    // Tweens out what the layer plays, over at most the given time.
    void StartTriggerLayerTweenOut(Tolva_AnimationController_Group* pxGroup, float fTweenTime);
    // The lookup table's state and the first link that enters it (or its
    // link state) from another state.
    bool FindBestStateInTriggerableLayer(uint16_t& ruState, Tolva_Animation_Layer_Link const*& rpxLink) const;
    // From index 2 on, past states that play nothing; the number skipped.
    uint16_t GetNextStateSkippingUnset(Tolva_Animation_Layer_Graph const& rxGraph, unsigned int& ruSkipped, uint16_t& ruLinkFrom,
                                       uint16_t& ruLinkTo) const;
    void UpdateFromInvalidState();
    // Kind-6 next state equal to the current one whose blueprint changed:
    // force a replay through the state's blueprint link.
    void CheckForBlueprintChange(bool& rbForce, Tolva_Animation_Layer_Link const*& rpxLink);
    // Synced handlers whose desired state would play something else.
    bool CheckSyncedLayerGraphs(Tolva_Animation_Layer_Link const*& rpxLink);
    void UpdateSyncedLayerGraphs();
    // Every active synced handler joins the full-body state's sub-group.
    void AddSyncedLayers(Tolva_AnimationController_Group* pxGroup);
    // Refreshes the full-body property cache from the owner (primary).
    bool UpdatePropertyKeyOffsets();
    void UpdatePropertyKeyOffsetsSync();
    // The layer's slice of the property cache, for path planning.
    Tolva_AnimLayer_AStar::Context GetPropertyContext() const;

    bool IsInDesiredState(bool bAllowBlendOut) const;
    // An active handler's current state lists the property's key with the
    // value (relative to the key's minimum); with bCheckNext a valid next
    // state that is not a sequence state must list it too (a next index
    // outside the graph: false).
    bool IsPropertyValueSpecifiedForCurrentState(unsigned int uPropertyHash, int iValue, bool bCheckNext) const;
    // The state lists the key index with the relative value.
    static bool IsPropertyValueSpecified(Tolva_Animation_Layer_State const& rxState, int iKeyIndex, int iRelativeValue);
    bool IsSequenceStatePlaying() const;
    Tolva_Animation_Layer_State const* GetState(Tolva_Animation_Layer_Graph const& rxGraph, unsigned int uIndex) const
    {
        return uIndex < rxGraph.GetNumStates() ? &rxGraph.m_xStates[uIndex] : nullptr;
    }
    Tolva_Animation_Layer_Link const* GetLink(Tolva_Animation_Layer_Graph const& rxGraph, uint16_t uState, uint16_t uTarget) const;
    // The state's last link when it leads to the state's link state.
    static Tolva_Animation_Layer_Link const* GetBlueprintLink(Tolva_Animation_Layer_Graph const& rxGraph, uint16_t uState);

    // ---- state playback
    bool PlayNewState(Tolva_Animation_Layer_State const* pxState, Tolva_Animation_Layer_Link const* pxLink, Tolva_AnimationController_Group* pxGroup,
                      bool bSynced);
    bool PlayAnimationFromState(Tolva_Animation_Layer_State const* pxState, Tolva_Animation_Layer_Link const* pxLink,
                                Tolva_AnimationController_Group* pxGroup, bool bSynced, bool bKeepTime, bool bKeepAnimation, unsigned int uAnimHash);
    // The blend that brings a state's content in along the link (null
    // without a link); adds the link's motion flags to ruControllerFlags.
    Tolva_AnimationBlend* CreateBlendFromLink(Tolva_Animation_Layer_State const* pxState, Tolva_Animation_Layer_Link const* pxLink, bool bSynced,
                                              bool bHeldStart, unsigned int& ruControllerFlags);
    // The new controller's id, 0 on failure (the blend is then destroyed).
    unsigned int PlayAnimation(unsigned int uControllerFlags, unsigned int uPriority, unsigned int uClipHash, Tolva_AnimationBlend* pxBlend,
                               Tolva_AnimationController_Group* pxGroup, bool bAddSyncedLayers, bool bStartNow, float fTimer, float fStart, float fEnd,
                               float fDuration, Tolva_AnimationController_Animation** ppxOut = nullptr);
    // The compound group's id, 0 on failure (the blend is then destroyed).
    unsigned int PlayCompoundAnimation(unsigned int uControllerFlags, unsigned int uCompoundHash, Tolva_AnimationBlend* pxBlend,
                                       Tolva_AnimationController_Group* pxGroup, unsigned int uAnimHash, bool bStartNow, float fTimer, float fStart,
                                       float fEnd);
    // Blend lists and blend pairs: two clips in one group, the second
    // weighted; the best controller is the heavier one.
    bool PlayBlendedPair(Tolva_CompoundAnimation const& rxCompound, unsigned int uClassHash, Tolva_AnimationController_Group* pxCompoundGroup,
                         bool bStartNow, float fTimer, float fStart, float fEnd);
    // Both get the durations mixed by the weight, when the clips differ.
    static void UpdateBlendPairDuration(Tolva_AnimationController_Animation* pxFirst, Tolva_AnimationController_Animation* pxSecond, float fWeight);
    void UpdateBlendPair(Tolva_CompoundAnimation_BlendPair const& rxPair);
    void UpdateBlendList(Tolva_CompoundAnimation_BlendList const& rxList, Tolva_AnimationController_Group& rxCompoundGroup);
    // Directional blending: the two swept clips of the template's region
    // around the angle, the weight inside one segment moving at a bounded
    // rate, a new group tweened in when the segment or region changes.
    void UpdateAnimBlends(Tolva_CompoundAnimation_BlendTemplate const& rxTemplate, bool bLooping, bool bKeepTime, float fAngle, float fTimeStep);
    void TweenToNewDirectionalAnimGroup(unsigned int uFirstClip, unsigned int uSecondClip, bool bLooping, bool bKeepTime, float fWeight,
                                        float fTweenTime);
    // The compound's angular property, else the given one; the default
    // when neither answers.
    float GetAngle(Tolva_CompoundAnimation const& rxCompound, unsigned int uHash, float fDefault) const;
    // A fresh clip on a frame the looping one wrapped.
    void UpdateRandomAnim(Tolva_CompoundAnimation const& rxCompound);
    // Override animations play in a group of their own over the state
    // ("_OR", or "_ORD" for deltas, after the layer group's id); clip 0
    // fades the override out. The new controller's id, 0 on failure.
    unsigned int PlayOverrideAnimation(unsigned int uClipHash, float fFadeIn, float fFadeOut, bool bCrossFade, bool bDelta, bool bExtra);
    Tolva_AnimationController_Group* GetOverrideGroup(bool bDelta, unsigned int& ruID) const;
    // Secondary animations lie on top of everything else in the layer group.
    bool PlaySecondaryAnimation(unsigned int uClipHash, float fFadeIn, float fFadeOut, bool bDelta, bool bExtractMotion, bool bFullWeightMotion);
    void StopSecondaryAnimations();
    bool AreSecondaryAnimationsPlaying() const;
    // Pulls a secondary layer's clip toward the full body's phase by at
    // most one frame's step.
    void SyncParametricTimeWithFullBody(float fTimeStep);
    bool PlayMoveFromState(Tolva_Animation_Layer_State const* pxState, Tolva_Animation_Layer_Link const* pxLink);
    // A move's animation part plays its clip in the layer group at the
    // animation priority: the playback record starts over, the clip becomes
    // the best controller and the sequence manager's start time goes back to
    // 0. The new controller's id, 0 on failure (the blend is then destroyed,
    // as by PlayAnimation).
    unsigned int PlayAnimationFromMove(unsigned int uControllerFlags, unsigned int uClipHash, Tolva_AnimationBlend* pxBlend, bool bStartNow,
                                       float fTimer, float fStart, float fEnd, float fDuration);
    unsigned int GetSimpleAnimFromCompound(Tolva_CompoundAnimation const& rxCompound, unsigned int uClassHash, unsigned int uKeepAnimHash);
    // Clears the record but the best and dominant ids and the blueprint.
    void ResetAnimData();
    // Also the controller ids.
    void ResetAnimDataAndIDs();
    bool HasAnimFinishedPlaying(float& rfRemaining) const;
    bool HasFinishedPlaying(unsigned int uControllerID, float& rfRemaining) const;
    bool HasAnimLoopedThisFrame() const;
    bool HasLoopedThisFrame(unsigned int uControllerID) const;
    Tolva_AnimationController_Animation* GetBestAnimController() const;
    void UpdateCompoundAnims();
    void UpdateParametricTime();
    // Ends the full body's orientation-property upkeep once the animation
    // has no pose modifier left to steer.
    void UpdateOrientEulers();
    void SetParametricTime(float fTime);
    void SetParametricTime(unsigned int uControllerID, float fTime);
    // Kind 6: the state's blueprint (its own type, or the owner's cache).
    Tolva_Blueprint const* FindBlueprintForState(Tolva_Animation_Layer_State const& rxState) const;
    // The blueprint's value for the state's parameter: a compound when one
    // of that hash exists, else a clip; false for none.
    bool FindBlueprintAnim(Tolva_Animation_Layer_State const& rxState, unsigned int& ruClip, unsigned int& ruCompound,
                           Tolva_Blueprint const*& rpxBlueprint) const;
    // The owner's float property; the reserved full-body time always answers.
    bool GetProperty(unsigned int uHash, float& rfValue) const;
    // Integer, unsigned and boolean values.
    bool GetProperty(unsigned int uHash, int& riValue) const;
    Tolva_Animation_Layer_PlaybackRecord const& GetPlaybackRecord() const { return m_xPlayback; }
    Tolva_Blueprint const* GetCurrentBlueprint() const { return m_pxCurrentBlueprint; }
    void SetForceChange(float fTweenTime)
    {
        m_uFlags |= FLAG_FORCE_CHANGE;
        m_fForcedTweenTime = fTweenTime;
    }

    Tolva_Animation_Layer_Graph const* GetGraph() const;
    Tolva_AnimationController_Group* FindLayerGroup() const;
    uint16_t GetSharedDataIndex(Tolva_Animation_Layer_Graph const& rxGraph, unsigned int uState) const;
    static Tolva_Animation_Layer_Link const* GetLinkFromGraph(Tolva_Animation_Layer_Graph const& rxGraph, uint16_t uState, uint16_t uTarget,
                                                              unsigned int uExitHash);

    Tolva_Animation_Layer_Data& GetLayerData() { return m_xLayerData; }
    Tolva_Animation_Layer_Data const& GetLayerData() const { return m_xLayerData; }
    unsigned int GetFlags() const { return m_uFlags; }
    void SetFlags(unsigned int uFlags) { m_uFlags = uFlags; }
    // Set while the layer system's update list holds the handler.
    bool IsInUpdateList() const { return m_bInUpdateList; }
    void SetInUpdateList(bool bIn) { m_bInUpdateList = bIn; }
    unsigned int GetGraphNameHash() const { return m_uGraphNameHash; }
    unsigned int GetLayerGroupID() const { return m_uLayerGroupID; }
    Tolva_Animation* GetAnimation() const { return m_pxAnimation; }
    Tolva_Animation_Layer_Handler* GetNextHandler() const { return m_pxNextHandler; }
    Tolva_Animation_Layer_Handler* GetNextSyncedHandler() const { return m_pxNextSyncedHandler; }
    Tolva_Animation_Layer_HandlerList const& GetHandlerList() const { return m_pxFullBody->GetHandlerList(); }
    Tolva_Animation_Layer_FullBodyData& GetFullBodyData() { return *m_pxFullBody; }
    Tolva_Animation_Layer_FullBodyData const& GetFullBodyData() const { return *m_pxFullBody; }
    int16_t GetPropertyStart() const { return m_iPropertyStart; }
    int16_t GetPropertyEnd() const { return m_iPropertyEnd; }
    float GetForcedTweenTime() const { return m_fForcedTweenTime; }
    float GetTriggerWeight() const { return m_fTriggerWeight; }
    unsigned int GetSequenceHash() const { return m_uSequenceHash; }
    uint16_t GetSequenceState() const { return m_uSequenceState; }
    uint16_t GetActiveSharedDataIndex() const { return m_uActiveSharedDataIndex; }

private:
    friend struct Tolva_Animation_Layer_HandlerTestAccess;

    // The sequence manager's say in playback: a start held while it waits
    // for its partner, the clip's start time and looping, and the start
    // time cleared once used. A kind-2 state reached by the path enters its
    // sequence (PlaySequenceFromState).
    bool StartSequenceFromState(Tolva_Animation_Layer_State const& rxState, Tolva_Animation_Layer_Link const* pxLink);
    bool IsHeldStart() const;
    void ApplySequenceStart(unsigned int& ruControllerFlags, float& rfTimer, bool& rbTimerGiven) const;
    void ClearSequenceStart();
    // The steps of PlayAnimationFromState: the state's content, where it
    // starts, the playback record's fresh start, and the null and
    // pose-modifier kinds.
    struct StateStart;
    bool ResolveStateContent(Tolva_Animation_Layer_State const& rxState, bool bSynced, unsigned int& ruClip, unsigned int& ruCompound,
                             bool& rbResolved);
    void FindStateStart(Tolva_Animation_Layer_State const& rxState, Tolva_Animation_Layer_Link const* pxLink, bool bKeepTime,
                        unsigned int& ruControllerFlags, StateStart& rxStart);
    void BeginStatePlayback(Tolva_Animation_Layer_State const& rxState);
    void PlayNullFromState(Tolva_Animation_Layer_State const& rxState, bool bResolved, bool bSynced, unsigned int uFlags, unsigned int uPriority,
                           Tolva_AnimationBlend* pxBlend, Tolva_AnimationController_Group* pxGroup);
    bool PlayPoseModifierFromState(Tolva_Animation_Layer_State const& rxState, unsigned int uFlags, unsigned int uPriority,
                                   Tolva_AnimationBlend* pxBlend, Tolva_AnimationController_Group* pxGroup);
    // While a new directional group fades in, the group it replaces cycles
    // at a pace mixed from its own and the new one's by the fade; answers
    // the duration the new group's clips take (the given one otherwise).
    float KeepPreviousDirectionalGroupInPhase(float fDuration);

    // A sequence begins: waiting to be entered by the path already planned,
    // with its seed, time stamp and partner.
    void BeginSequence(unsigned int uSequenceHash, unsigned int uSeed, float fStartTime, unsigned int uTargetGuid);
    // The sequence graph of the running sequence and its current state, when
    // the layer's current state is the kind-2 state that holds it.
    Tolva_Animation_Layer_SequenceGraph const* FindRunningSequenceGraph() const;
    bool MaySyncDuringSequence(Tolva_AnimationController_Group const& rxGroup) const;

    void DestroySecondaryChain();
    void TweenOutWhatFollowsTheLayerGroup(float fTweenTime);
    // Plans the path from the current values; whether the next or the
    // desired state changed.
    bool ReplanPath();
    void InitialiseGroup(Tolva_Animation* pxAnimation, unsigned int uGraphIndex, bool bPrimary, bool bSynced, bool bDelta,
                         bool bSharesTweens, bool bActive, bool bTriggerable);

    Tolva_Animation_Layer_Data m_xLayerData;
    unsigned int m_uGraphNameHash = 0;
    Tolva_Animation* m_pxAnimation = nullptr;
    Tolva_Animation_Layer_Handler* m_pxNextHandler = nullptr;
    Tolva_Animation_Layer_Handler* m_pxNextSyncedHandler = nullptr;
    // Created by the primary, shared by its secondaries.
    std::shared_ptr<Tolva_Animation_Layer_FullBodyData> m_pxFullBody;
    Tolva_Blueprint const* m_pxCurrentBlueprint = nullptr;
    int16_t m_iPropertyStart = 0;
    int16_t m_iPropertyEnd = -1;
    unsigned int m_uLayerGroupID = 0;
    Tolva_Animation_Layer_PlaybackRecord m_xPlayback;
    float m_fForcedTweenTime = kfDefaultTweenTime;
    float m_fTriggerWeight = 1.0f;
    unsigned int m_uFlags = FLAG_PRIMARY | FLAG_COMPOUND_UPDATES;
    unsigned int m_uSequenceHash = 0;
    uint16_t m_uSequenceState = 0xFFFF;
    uint16_t m_uActiveSharedDataIndex = 0xFFFF;
    bool m_bSkipNextUpdate = false;
    // Made without a primary: owns the full-body data and the update-list entry.
    bool m_bOwnsList = true;
    bool m_bInUpdateList = false;
};
