#pragma once
// Kovo_Project_System: the game's AI system on the behaviour framework, made
// by the framework's hook Project_CreateKovoSystem. All of its state is
// static. It owns the AI's jobs (ZT_Agent) and runs them on the worker pool
// each frame, keeps the game-wide AI timers (artillery, AI grenade, the
// mortar triggers), marks the waypoints that hold cover, tells whether any
// AI is alive or alert, and saves all of this as one record.
//
// Frame: the step "Kovo Caching" (StartProcessingQueuedAgents, after the
// physics step ends) starts the snapshot and the jobs; the step before the
// entities update (WaitForAgents) waits for them. Every-frame jobs all run;
// time-sliced jobs run 20 a frame in a rotating window. While a pass runs
// neither list may change: every-frame jobs are refused, time-sliced ones
// wait in the pending lists until the window is back at the first twenty.
//
// Save record (version 13, 32-bit words and floats): version, the full-mask
// sound timer, the hearing, investigation, vision and lock-space records,
// the mortar count and the 5 slots (timer, container guid), the axis and
// allied team records, the bird and animal records, the waypoint count and
// one weight byte per waypoint, the dialogue record, the artillery and AI
// grenade timers, the container reaction record (when the registry exists),
// the rescue record. Older versions (0-12) read what they hold; a newer
// one is skipped after its version word.
//
// Threads: main thread, but for the jobs (workers) and ThreadedUpdateThis.
#include "Project/Kovo/Core/Kovo_System.h"

#include <cstdint>

class Tolva_Chunk_Stream;
class Tolva_RecordReader;
class Tolva_Vector_3;
class ZT_Agent;
class ZT_AIContainerReaction_Registry;
class ZT_AIReaction_Registry;
class ZT_Agent_DeadBody;
class ZT_Agent_Birds;
class ZT_Agent_Animal;
class ZT_Investigation_Manager;

class Kovo_Project_System : public Kovo_System
{
public:
    static constexpr unsigned int kuSaveVersion = 13;
    static constexpr unsigned int kuWindow = 20;
    static constexpr unsigned int kuPendingReserve = 128;
    static constexpr unsigned int kuMaxMortars = 5;
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr unsigned int kuAxisAllegiance = 0x002DE7A1u;
    static constexpr unsigned int kuMortarSoundType = 0x10010u;
    static constexpr float kfMortarSoundRadius = 30.0f;
    static constexpr float kfArtilleryCooldown = 30.0f;
    static constexpr float kfBehaviourBudget = 0.001f;
    static constexpr float kfKnowledgeBudget = 0.00075f;
    // The frame steps and where they go.
    static constexpr unsigned int kuCachingStep = 0x642E7F69u;
    static constexpr unsigned int kuCachingStepAfter = 0xEEA091FFu;
    static constexpr unsigned int kuWaitStep = 0xE7987B02u;
    static constexpr unsigned int kuWaitStepBefore = 0xDBAAC138u;

    // Jobs. A time-sliced job waits in the pending list (an addition is
    // dropped when 128 wait, the call still true; removals are all kept);
    // an every-frame job goes straight to its list. Removal destroys the job;
    // removing a time-sliced job still waiting to be added destroys it at once.
    static bool AddAgent(ZT_Agent* pxAgent);
    static bool RemoveAgent(ZT_Agent* pxAgent);
    // Straight into / out of a list: refused (false) during a pass, for
    // null, and (removal) for a job not in its list.
    static bool AddAgentToQueue(ZT_Agent* pxAgent);
    static bool RemoveAgentFromQueue(ZT_Agent* pxAgent);
    static void ProcessAgent(ZT_Agent* pxAgent);
    // AddAgent and RemoveAgent called off the main thread only note the
    // request; the main thread applies the notes (after the brains'
    // threaded step, and here) sorted by the agents' order keys.
    static void ApplyDeferredAgentRequests();
    // Raised by each shut-down, which deletes the jobs still in the lists:
    // an owner holding jobs from an earlier session forgets them instead of
    // removing them.
    static unsigned int GetSession() { return s_uSession; }
    static unsigned int GetNumDeferredAgentRequests();

    // The level's reactions (read from its "aire" chunk while the system
    // runs; emptied when it resets or shuts down).
    static ZT_AIReaction_Registry& GetReactionRegistry();
    // The container reactions (made by CreateContainerAIReactionRegistry at
    // initialisation, updated each frame, cleared at reset, saved); the
    // registrations answer false while it does not exist.
    static ZT_AIContainerReaction_Registry& GetContainerReactionRegistry();
    // The level's investigations (updated each AI frame, reset with the level, saved).
    static ZT_Investigation_Manager& GetInvestigationManager();
    static bool RegisterContainerAIReaction(unsigned int uGuid, unsigned int uEventHash, unsigned int uStimulusHash, float fValue);
    static bool RegisterContainerAIReactionCompleted(unsigned int uGuid);

    // The two frame steps.
    static void StartProcessingQueuedAgents();
    static void WaitForAgents();

    // Sounds for AI hearing (Kovo_Project_System_Sounds.cpp). Type 0 is no
    // sound. The four-argument form has strength 1. Both clear the last
    // identifier and go through the neighbours' RegisterSound, whose
    // default is RegisterSound_Internal: attribution (projectile owner,
    // turret user, container owner), masking (a full mask sound, 0x10004,
    // masks every other sound but 0x1000D and 0x10010 for the time-out),
    // a unique identifier for the types that take one, the registry entry
    // and the bird and animal stimulus. GetLastRegisteredSoundID right
    // after the call: the identifier, 0 for none, 0xFFFFFFFF when masked.
    static void RegisterSound(unsigned int uGuid, Tolva_Vector_3 const& rxPosition, unsigned int uType, float fRadius);
    static void RegisterSound(unsigned int uGuid, Tolva_Vector_3 const& rxPosition, unsigned int uType, float fRadius,
                              float fStrength);
    // The sound events' registry hook (installed at the AI system's start):
    // a played event's sound, at the origin without a position.
    static void RegisterSoundFromEvent(unsigned int uGuid, Tolva_Vector_3 const* pxPosition, unsigned int uType, float fRadius);
    // Whether the sound would be registered; changes nothing.
    static bool QueryRegisterSound(unsigned int uGuid, Tolva_Vector_3 const& rxPosition, unsigned int uType, float fRadius);
    static bool RegisterSound_Internal(unsigned int uGuid, Tolva_Vector_3 const& rxPosition, unsigned int uType, float fRadius,
                                       float fStrength, bool bQuery);
    // A bullet passed close to an AI: heard as 0x10011 when a player shot
    // at an AI of another allegiance.
    static void RegisterWhizzBy(unsigned int uShooterGuid, unsigned int uNPCGuid);
    // Held while the job pass runs (the bird and animal jobs drain the
    // stimuli on the workers) and passed on after the wait.
    static void RegisterBirdsAndAnimalReaction(unsigned int uType, Tolva_Vector_3 const& rxPosition, bool bFromAI, float fStrength);
    // Once per AI frame: the full mask sound's timer.
    static void UpdateSoundMaskingTimer();
    static unsigned int GetLastRegisteredSoundID() { return s_uLastRegisteredSoundID; }
    static unsigned int GetNextUniqueSoundID() { return s_uNextUniqueSoundID; }
    // The next unique sound identifier, taken.
    static unsigned int TakeUniqueSoundID() { return s_uNextUniqueSoundID++; }
    // Sounds put in the registry and heard by a listener since the start.
    static unsigned int GetNumSoundsRegistered();
    static unsigned int GetNumSoundsHeard();
    // The dead-body job (its sightings for investigations; the light
    // refresh near a container that changed its lighting).
    static ZT_Agent_DeadBody& GetDeadBodyAgent();
    static ZT_Agent_Birds& GetBirdAgent();
    static ZT_Agent_Animal& GetAnimalAgent();
    static void RegisterTarget(unsigned int uGuid);
    static void UnregisterTarget(unsigned int uGuid);
    // A mortar going off at a container after a delay; ignored while 5 wait.
    static void RegisterMortarTrigger(float fDelay, unsigned int uContainerGuid);
    static void UpdateAIDifficultySettings();
    // The line-of-fire position of a waypoint: 1.5 m up from it (up is -y); false for a waypoint the graph does not hold.
    static bool Project_LOFPosForWaypoint(unsigned int uWaypoint, Tolva_Vector_3& rxPosition);

    static void WriteToChunkStream(Tolva_Chunk_Stream& rxStream);
    // False (with a console line) when the record is cut short or its counts
    // cannot be right; what was read before the fault stays.
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);

    // State other parts read.
    static bool IsProcessingQueue() { return s_bProcessingQueue; }
    static bool HasCachedAIData() { return s_bHasCachedAIData; }
    static bool IsAnyAIAlive() { return s_bAnyAIAlive; }
    static bool IsAnyAINotPassive() { return s_bAnyAINotPassive; }
    static unsigned int GetNumOptimiseAgents() { return s_uNumOptimiseAgents; }
    static unsigned int GetNumAgents();
    static unsigned int GetAgentUpdateFrame() { return s_uAgentUpdateFrame; }
    static unsigned int GetNumPendingAdds();
    static unsigned int GetNumPendingRemovals();
    static unsigned int GetNumMortarsActive() { return s_uNumMortarsActive; }
    static float GetMortarTimer(unsigned int uSlot) { return uSlot < kuMaxMortars ? s_afMortarTimers[uSlot] : 0.0f; }
    static unsigned int GetMortarGuid(unsigned int uSlot) { return uSlot < kuMaxMortars ? s_auMortarGuids[uSlot] : kuNoGuid; }
    static float& ArtilleryTimer() { return s_fArtilleryTimer; }
    static float& AIGrenadeTimer() { return s_fAIGrenadeTimer; }
    static float& TimeSinceLastFullMaskSound() { return s_fTimeSinceLastFullMaskSound; }
    static Tolva_Vector_3& LastShelledPosition();
    static bool WaypointHasCover(unsigned int uWaypoint);
    // Jobs run by the passes since the start (the per-second line).
    static unsigned int GetAgentsRun() { return s_uAgentsRun; }
    // Alert states of the live axis records at the last UpdateAIStates:
    // how many were passive (0) and how many not.
    static unsigned int GetNumPassiveAI() { return s_uNumPassiveAI; }
    static unsigned int GetNumAlertAI() { return s_uNumAlertAI; }
    static float GetFullMaskSoundTimeOut() { return s_fFullMaskSoundTimeOut; }
    static float GetSoundTimeOutDiscrepancyForHUD() { return s_fSoundTimeOutDiscrepancyForHUD; }
    static float GetLowVisibilityBlueprintScale() { return s_fLowVisibilityBlueprintScale; }

    // Published settings.
    static bool s_bBushesHaveZeroVisibility;
    static bool s_bUseLightLevelForVision;
    static float s_fLightLevelThreshold;
    static float s_fLightLevelScaleFactor;
    static float s_fLightLevelPercentage;
    static float s_fTimerBasedVisionCutoffDistance;
    static bool s_bUseTimerBasedVision;
    static float s_fSlipOnIceDelayMin;
    static float s_fSlipOnIceDelayMax;
    static unsigned int s_uRenderActorKnowledgeGuid;
    static bool s_bSquadsDisableAttackGoals;
    static bool s_bSquadsDisableCPGoals;
    static bool s_bSquadRenderDebugInfo;
    static bool s_bTeamRenderDebugInfo;
    static bool s_bSpawnManagerRenderDebugInfo;
    // Cover move amounts (the cover blueprint).
    static float s_afCoverMoveAmounts[9];

protected:
    void InitialiseThis() override;
    void ThreadedUpdateThis() override;
    void UpdateThis(float fTimeStep) override;
    void RenderThis() override;
    void ShutdownThis() override;
    void ResetThis() override;
    void PostLoadInitialiseThis() override;
    // The game's moves (Kovo_Project_Move_Registry), filled at once.
    Kovo_Move_Registry* CreateMoveRegistry() override;
    // The game's sound registry (Kovo_Project_Sound_Registry).
    Kovo_Sound_Registry* CreateSoundRegistry() override;
    // The two slots the game's system adds after the framework's.
    virtual void InitialiseThisFromBlueprints();
    virtual bool CreateContainerAIReactionRegistry();

private:
    static void FlushHeldStimuli();
    static void UpdateAIStates();
    static void UpdateMortars(float fTimeStep);
    static void InitialiseWaypointHasCoverBitfield();
    static void ClearMortars();
    // The mortars' part of the record: all or nothing.
    static bool ReadMortars(Tolva_RecordReader& rxIn);

    static ZT_Agent* s_pxAgentList;
    static ZT_Agent* s_pxAgentListOptimise;
    static unsigned int s_uNumOptimiseAgents;
    static unsigned int s_uAgentUpdateFrame;
    static bool s_bProcessingQueue;
    static bool s_bHasCachedAIData;
    static bool s_bHasCreatedWaypointCoverBitfield;
    static bool s_bHasContainerReactions;
    static float s_fArtilleryTimer;
    static float s_fAIGrenadeTimer;
    static unsigned int s_uNumMortarsActive;
    static float s_afMortarTimers[kuMaxMortars];
    static unsigned int s_auMortarGuids[kuMaxMortars];
    static bool s_bAnyAIAlive;
    static bool s_bAnyAINotPassive;
    static float s_fTimeSinceLastFullMaskSound;
    static unsigned int s_uNextUniqueSoundID;
    static unsigned int s_uLastRegisteredSoundID;
    static float s_fFullMaskSoundTimeOut;
    static float s_fSoundTimeOutDiscrepancyForHUD;
    static float s_fLowVisibilityBlueprintScale;
    static unsigned int s_uAgentsRun;
    static unsigned int s_uNumPassiveAI;
    static unsigned int s_uNumAlertAI;
    static unsigned int s_uSession;
};
