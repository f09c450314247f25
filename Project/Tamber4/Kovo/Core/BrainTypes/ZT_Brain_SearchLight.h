#pragma once
// ZT_Brain_SearchLight: the brain of a search light (ZT_ServerEntity_SearchLight).
// It sweeps, tracks the player and highlights dead bodies through its
// searching node (1043), whose tree (0x1EBC0613) it pushes whenever it runs
// none; it keeps the light's knowledge, the point the beam aims at and
// whether it is tracking the player.
//
//   rxBrain.SetCurrentSearchPosition(xPoint);        // the beam turns towards it, at most the turn rate a frame
//   if (rxBrain.DetermineBestThreatPosition(xAt)) ...
//
// Tuning (the search-light blueprint, type 0xE08E186E, hash 0x8A429045; all
// 0 without one): half the horizontal field (0x1A652BC0, 140°), half the
// vertical field (0xC25FE9EE, 80°), the near range squared (0x0454F870,
// 20 m) and the searching node's fifth value (0xE6E0894A, 5).
//
// Tracking: the trigger-AI-reaction message 0x8036 with the reactions
// "Acquiring" (0x8146A013) or "Acquired" (0x98D0BA4E, which also sends the
// light's designer messages for event 10032) starts it; 0xBD533804 sends
// the operator reaction 0x73946245. While tracking, a frame in which no
// vision target has this light's sighting, an acquiring or propagating
// timer of it or a combat validation state ends it: the lost-sight timer
// restarts from 5 s and the light's investigation is finished, once.
//
// What the light's vision holds (in combat, CanSee, IsAwareOf, the timers)
// is asked of its neighbours' AskVision, which reads the vision records
// under their reader count and keeps nothing: the AI snapshot asks on the
// workers while the searching node may ask the same brain.
//
// The knowledge update runs from the knowledge scheduler every 0.5 s while
// the brain is active, paused or not: a paused light still learns what it
// sees.
//
// Record, version 2: u32 2, the framework brain's record, u32 search node
// guid, current search position (3 f32), bool paused. The framework's
// record leaves the pause to the owner's messages, but the light's pause is
// its own (the light pauses it when loaded and a mounting operator lifts
// it) and no message brings it back after a checkpoint: the record does,
// and the read brain is paused or unpaused to it. Version 1 has no pause
// and version 0 no search position either (the brain keeps its pause);
// any other version is refused with a console line and the brain keeps
// what it had.
//
// The knowledge update is registered whenever the brain is active, also
// when it is activated or resumed from a checkpoint already paused.
//
// Threads: main thread, but for ThreadedUpdate (the framework's) and the
// vision answers (any thread).
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <vector>

class ZT_Knowledge_System_SearchLight;

// What the search-light brain asks of the world. By default: the tuning
// blueprint, the light entity's operator, the light's turn rate (the light
// keeps none yet: kfDefaultTurnRate), the game-time step, the operator
// actor and its brain's best threat position and most recent sound, the
// vision targets' records, the AI system's investigation manager (the
// light's investigation), the light's designer messages and the network.
class ZT_SearchLightBrain_Neighbours
{
public:
    static constexpr float kfDefaultTurnRate = 1.0f; // radians a second
    struct Tuning
    {
        float fHorizontalField = 0.0f; // radians, whole
        float fVerticalField = 0.0f;
        float fNearRange = 0.0f;
        float fFifthValue = 0.0f;
    };
    // One vision target as the light sees it.
    struct Target
    {
        unsigned int uGuid = 999;
        bool bActor = false;
        Tolva_Vector_3 xPosition;        // the target actor's
        bool bSighting = false;          // this light has a sighting record
        bool bEverAware = false;         // ... that says it was aware (window 0)
        int iTimer = -1;                 // this light's vision timer type, -1 none
        int iValidationState = 0;
        float fLastDetectionTime = 0.0f;
        Tolva_Vector_3 xLKP;
    };

    // A question to the light's own vision records.
    enum class VisionQuestion
    {
        Sighting,    // it has a sighting record
        CouldSee,    // ... that says it could see within the window
        WasAware,    // ... that says it was aware within the window
        Timer,       // it runs a vision timer of the type
    };

    virtual ~ZT_SearchLightBrain_Neighbours() = default;
    virtual bool GetTuning(Tuning& rxOut) const;
    virtual unsigned int GetOperatorGuid(unsigned int uLightGuid) const;
    virtual float GetTurnRate(unsigned int /*uLightGuid*/) const { return kfDefaultTurnRate; }
    virtual float GetGameTimeStep() const;
    virtual bool OperatorExists(unsigned int uOperatorGuid) const;
    // The operator brain's best threat as other brains read it (its own
    // knowledge as it stood before the brains' threaded update).
    virtual Tolva_Vector_3 GetOperatorBestThreatPosition(unsigned int uOperatorGuid) const;
    // The operator's most recent sound younger than 10 s (local scaled time).
    virtual bool GetOperatorRecentSound(unsigned int uOperatorGuid, Tolva_Vector_3& rxOut) const;
    // Every vision target, read under the vision table's reader count.
    virtual void GetTargets(unsigned int uLightGuid, std::vector<Target>& rxOut) const;
    // The answer for one target, or for any (999), under the same count;
    // keeps nothing, so any thread may ask (the AI snapshot asks on the
    // workers). The window (seconds) is read by CouldSee and WasAware, the
    // timer type by Timer.
    virtual bool AskVision(unsigned int uLightGuid, unsigned int uTargetGuid, VisionQuestion eQuestion, float fWindow,
                           unsigned int uTimerType) const;
    // The AI system's investigation manager: the light's investigation
    // finished, and the place of the one it investigates (zero: none).
    virtual void FinishInvestigation(unsigned int uLightGuid);
    virtual Tolva_Vector_3 GetDeadBodyPosition(unsigned int uLightGuid) const;
    virtual void SendDesignerEvent(unsigned int uLightGuid, int iEvent);
    // Message 0x8036 to the server, reliably, addressed to the actor.
    virtual void SendReaction(unsigned int uLightGuid, unsigned int uActorGuid, unsigned int uReaction, unsigned int uWord);

    static void Install(ZT_SearchLightBrain_Neighbours* pxNeighbours);
    static ZT_SearchLightBrain_Neighbours& Get();
};

class ZT_Brain_SearchLight final : public Kovo_Brain
{
public:
    static constexpr unsigned int kuRecordVersion = 2;
    static constexpr unsigned int kuTreeHash = 0x1EBC0613u;
    static constexpr unsigned int kuTuningType = 0xE08E186Eu;
    static constexpr unsigned int kuTuningBlueprint = 0x8A429045u;
    static constexpr unsigned short kusMsgTriggerAIReaction = 0x8036;
    static constexpr unsigned int kuReactionAcquiring = 0x8146A013u;
    static constexpr unsigned int kuReactionAcquired = 0x98D0BA4Eu;
    static constexpr unsigned int kuReactionCallOperator = 0xBD533804u;
    static constexpr unsigned int kuReactionToOperator = 0x73946245u;
    static constexpr int kiAcquiredEvent = 10032;
    static constexpr float kfLostSightTime = 5.0f;
    static constexpr float kfKnowledgeInterval = 0.5f;
    static constexpr float kfRecentSoundAge = 10.0f;
    static constexpr unsigned int kuNoGuid = 999;

    explicit ZT_Brain_SearchLight(Kovo_Brain_OwnerInterface* pxOwner = nullptr);
    ~ZT_Brain_SearchLight() override;

    void Initialise() override;
    void InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint) override;
    void Shutdown() override;
    unsigned int GetBehaviourSize(unsigned int uType) const override;
    Kovo_Behaviour* CreateBehaviourHere(unsigned int uType, void* pMemory) override;
    void DoPerFrameUpdate(float fTimeStep) override;
    void RegisterCallbacks() override;
    void UnregisterCallbacks() override;
    void OnActivate() override;
    void ResumeAfterLoad() override;
    void OnPause() override;
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool SetProperty(unsigned int, Tolva_Any_Type const&, Tolva_Any_Type const&) override { return false; }
    // The propagating (0x0F269F9C) and acquiring (0xF2EE1789) questions.
    bool GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxValue, Tolva_Any_Type const& rxArgument) const override;
    bool CanSee(Tolva_GuidAndUserData const& rxTarget, float fThreshold) const override;

    bool SetCurrentSearchPosition(Tolva_Vector_3 const& rxTarget);
    bool DetermineBestThreatPosition(Tolva_Vector_3& rxPosition) const;
    bool IsPlayerOutOfRange() const;
    Tolva_Vector_3 GetDeadBodyPosition() const;
    // What the light's vision tells of the target (of any for 999): a
    // sighting (in combat), sight or awareness within the window, a timer of
    // the type (0 rousing, 1 acquiring, 3 propagating). Any thread.
    bool IsInCombat(unsigned int uTargetGuid) const;
    bool CanSee(unsigned int uTargetGuid, float fWindow) const;
    bool IsAwareOf(unsigned int uTargetGuid, float fWindow) const;
    bool CheckVisionSystemHasTimer(unsigned int uTargetGuid, unsigned int uTimerType) const;
    bool IsRousing(unsigned int uTargetGuid) const { return CheckVisionSystemHasTimer(uTargetGuid, 0); }
    bool IsAcquiring(unsigned int uTargetGuid) const { return CheckVisionSystemHasTimer(uTargetGuid, 1); }
    bool IsPropagating(unsigned int uTargetGuid) const { return CheckVisionSystemHasTimer(uTargetGuid, 3); }
    void UpdateTestHasLostSightOfPlayer();
    void UpdateKnowledge();

    Tolva_Vector_3 const& GetCurrentSearchPosition() const { return m_xCurrentSearchPosition; }
    unsigned int GetSearchNodeGuid() const { return m_uSearchNodeGuid; }
    void SetSearchNodeGuid(unsigned int uGuid) { m_uSearchNodeGuid = uGuid; }
    bool IsTrackingPlayer() const { return m_bTrackingPlayer; }
    float GetTrackingTimer() const { return m_fTrackingTimer; }
    float GetLostSightTimer() const { return m_fLostSightTimer; }
    float GetHalfHorizontalField() const { return m_fHalfHorizontalField; }
    float GetHalfVerticalField() const { return m_fHalfVerticalField; }
    float GetNearRangeSqd() const { return m_fNearRangeSqd; }
    float GetFifthValue() const { return m_fFifthValue; }
    ZT_Knowledge_System_SearchLight* GetKnowledgeSystem() const { return m_pxKnowledge; }
    bool HasKnowledgeCallback() const { return m_iKnowledgeCallback != -1; }
    // Knowledge updates run since construction (tests, the run's line).
    unsigned int GetNumKnowledgeUpdates() const { return m_uKnowledgeUpdates; }

private:
    static void DoKnowledgeUpdate(void* pBrain, float fTimeStep);
    void RegisterKnowledgeCallback();
    void UnregisterKnowledgeCallback();
    void ReadTuning();
    void HandleReaction(unsigned int uReaction);
    unsigned int GetLightGuid() const { return GetOwnerGuid(); }
    bool ReadOwnFields(Tolva_Chunk_Stream& rxStream, unsigned int uVersion);

    ZT_Knowledge_System_SearchLight* m_pxKnowledge = nullptr; // owned
    Tolva_Vector_3 m_xCurrentSearchPosition{0.0f, 0.0f, 0.0f};
    int m_iKnowledgeCallback = -1;
    unsigned int m_uSearchNodeGuid = kuNoGuid;
    float m_fTrackingTimer = 0.0f;
    float m_fLostSightTimer = 0.0f;
    bool m_bTrackingPlayer = false;
    float m_fHalfHorizontalField = 0.0f;
    float m_fHalfVerticalField = 0.0f;
    float m_fNearRangeSqd = 0.0f;
    float m_fFifthValue = 0.0f;
    unsigned int m_uKnowledgeUpdates = 0;
    mutable std::vector<ZT_SearchLightBrain_Neighbours::Target> m_axTargets;
};
