#pragma once
// ZT_ServerEntity_Squad: a group of AI soldiers that share one squad brain,
// one picture of the enemy and one set of designer events (class 0x8010, no
// client half). It keeps its member list (records from one pool of 256
// shared by all squads), counts its living members, averages their
// positions, elects the squad's best threat from its members' knowledge,
// raises its alert events, takes members from a nearby under-used squad
// while it advances under strength, de-escalates after a search and
// forwards designer messages to its members.
//
//   ZT_ServerEntity_Squad::InitialiseMempools();            // the AI's start-up
//   Tolva_Entity_Server* pxSquad = ZT_ServerEntity_Squad::Create(uGuid);
//   static_cast<ZT_ServerEntity_Squad*>(pxSquad)->AddMember(uActorGuid);
//   // each frame: ThreadedUpdate (workers) counts and averages, then
//   // Update (main thread) sends events, merges and elects the threat.
//
// Events: 10011 first member in combat, 10012 first suspicious, 10014 all
// relaxed (latched: not again until 10011 or 10012), 10066 alerted, 10042
// the last living member died, 10043 a category-2 member died, 10044 a
// member died, 10045-10047 goal of type 28/27/25 assigned, 10048-10051 goal
// of type 28/27/25/1 unassigned.
//
// Flags (level data): 0x80 cleared when the last member leaves, 0x100
// escalated, 0x200 investigating, 0x400 mirrored into joining members'
// brains, 0x1000 takes no merge, 0x2000 designer switch (property
// 0xE0F14D39), 0x4000 the best threat was once seen with certainty.
//
// Record, version 23 (after a word 21): the server record, the members,
// flags, a reserved word, shoot-at target, allegiance, the brain (a bool and
// its record), best, previous best and engage targets, the peak, five event
// latches, the VIP, then (23) the members' alert counts (relaxed,
// suspicious, in combat) and the alerted flag as the last update left them
// (a squad whose members are all gone updates them no more). Every older
// version reads; a member count past the bytes left is refused, and members
// the pool cannot take are skipped; alert counts past the peak member count
// or an alerted flag other than 0 or 1 are refused (a console line each
// time).
//
// What the squad asks of other systems goes through ZT_Squad_Neighbours.
//
// Threads: ThreadedUpdate on a worker (reads actors and brains, writes the
// member records, position, counts and the LKP maximum; the records and
// position only when TakeMemberSnapshots has not taken them this frame);
// everything else on the main thread.
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_SquadBarkHandler.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <atomic>
#include <vector>

class Kovo_Behaviour;
class Kovo_Brain_OwnerInterface;
class Tolva_Mempool;
class ZT_AIGoal;
struct ZT_GoalState;
class ZT_Brain_Squad;
class ZT_ServerEntity_Actor;
class ZT_SquadMember;
class ZT_Squad_Neighbours;

class ZT_ServerEntity_Squad : public Tolva_Entity_Server
{
public:
    typedef bool (*AnswerFn)();

    static constexpr unsigned short kusClassID = 0x8010;
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr unsigned int kuUnsetAllegiance = 0x06A47B29u;
    static constexpr unsigned int kuAxisAllegiance = 0x002DE7A1u;
    static constexpr unsigned int kuDefaultMemberVectorSize = 8;
    static constexpr unsigned int kuPoolSize = 256;
    static constexpr unsigned int kuRecordMarker = 21;
    static constexpr unsigned int kuRecordVersion = 23;
    static constexpr float kfMergeRangeSq = 625.0f;

    static constexpr unsigned int kuFlagMembers = 0x80;
    static constexpr unsigned int kuFlagEscalated = 0x100;
    static constexpr unsigned int kuFlagInvestigating = 0x200;
    static constexpr unsigned int kuFlagMirrorToBrain = 0x400;
    static constexpr unsigned int kuFlagNoMerge = 0x1000;
    static constexpr unsigned int kuFlagDesignerSwitch = 0x2000;
    static constexpr unsigned int kuFlagTargetFullySeen = 0x4000;

    enum Event : int
    {
        EVENT_COMBAT = 10011,
        EVENT_SUSPICIOUS = 10012,
        EVENT_ALL_RELAXED = 10014,
        EVENT_ALERTED = 10066,
        EVENT_LAST_DIED = 10042,
        EVENT_CATEGORY2_DIED = 10043,
        EVENT_MEMBER_DIED = 10044,
    };
    static constexpr unsigned short kusMsgAddRemoveMember = 0x8008;
    static constexpr unsigned short kusMsgShootAt = 0x801F;
    static constexpr unsigned short kusMsgBarksOn = 0x804A;
    static constexpr unsigned short kusMsgBarksOff = 0x804B;

    ZT_ServerEntity_Squad(unsigned short usClassID, unsigned int uGuid);
    ~ZT_ServerEntity_Squad() override;
    // A squad with its brain made and initialised (the class's creator).
    static Tolva_Entity_Server* Create(unsigned int uGuid);

    // The member pool, made and destroyed with the AI system. Without it no
    // member is added.
    static void InitialiseMempools();
    static void ShutdownMempools();
    static unsigned int GetNumMemberRecordsInUse();

    static Tolva_EntityHashTable<ZT_ServerEntity_Squad>& GetList();
    static ZT_ServerEntity_Squad* FindSquad(unsigned int uGuid);

    // Entity.
    void PreDestructionShutdown() override;
    void PostLoadInitialise() override { Tolva_Entity_Server::PostLoadInitialise(); }
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void Update() override;
    void ThreadedUpdate() override;
    bool GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const& xArgument) const override;
    bool SetProperty(unsigned int uNameHash, Tolva_Any_Type const& xValue, Tolva_Any_Type const& xArgument) override;
    void OnEntityActivate() override;
    void OnEntityDeactivate() override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool HasClientEntities() const override { return false; }

    // Brain.
    void CreateAndInitialiseBrain();
    void ShutdownAndDestroyBrain();
    ZT_Brain_Squad* GetBrain() const { return m_pxBrain; }
    bool SetBrainActive(bool bActive);
    void SetBrainPaused(bool bPaused);
    void OnKovoSystemPostLoadInitialise();

    // Members.
    bool IsMemberOfSquad(unsigned int uGuid) const;
    ZT_SquadMember* GetSquadMember(unsigned int uGuid);
    ZT_SquadMember const* GetSquadMember(unsigned int uGuid) const;
    bool CanBeAddedToThisSquad(unsigned int uGuid) const;
    void AddMember(unsigned int uGuid);
    // Takes the actor as an add message (0x8008) would: once, and only an
    // actor of the squad's allegiance, leaving its old squad.
    void RequestMember(unsigned int uActorGuid);
    void RemoveMember(unsigned int uGuid);
    void RemoveMemberFromCollection(unsigned int uGuid);
    void ClearAllMembers();
    void UpdateNumSquadMembers();
    // What the read leaves to the next update, counted again once a
    // checkpoint's actors and goals are in place: the living members, the
    // members' alert counts and the alerted flag (no events raised); the
    // alert counts and the flag a record carried (version 23) stand.
    void RecountAfterCheckpointLoad();
    // A checkpoint's squads get no activation: the read brain of an active
    // squad resumes with its trees as read (Kovo_Brain::ResumeAfterLoad), as
    // the actors' brains do.
    void ResumeBrainAfterCheckpointLoad();
    void OnMemberDeath(unsigned int uGuid);
    void CheckForVIP();
    unsigned int GetNumMembers() const { return static_cast<unsigned int>(m_apxMembers.size()); }
    unsigned int GetMemberCapacity() const { return static_cast<unsigned int>(m_apxMembers.capacity()); }
    ZT_SquadMember const* GetMember(unsigned int uIndex) const { return m_apxMembers[uIndex]; }
    unsigned int GetNumLivingMembers() const { return m_uNumLivingMembers; }
    // The smaller of the member count and the living count.
    unsigned int GetStrength() const;
    unsigned int GetPeakMemberCount() const { return m_uPeakMemberCount; }
    unsigned int GetNumCasualties() const { return m_uNumCasualties; }

    // Knowledge and threat.
    unsigned char DetermineHighestMemberKnownLKPState(unsigned int uTarget) const;
    void SetKnownLKPStateForSquad(unsigned int uTarget, unsigned int uState);
    static void SetKnownLKPStateForSquads(unsigned int uTarget, unsigned int uState);
    Tolva_Vector_3 GetSquadBestThreatPosition() const;
    bool IsBestThreatAI() const;
    bool IsSquadCheapAI() const;
    void UpdateSquadThreat();
    void UpdateAllMemberKnowledge();
    void TerminateNonCombatReactions();
    void TerminateMemberBehaviours();
    void DeescalateSquad(bool bWithTarget);
    static void DeescalateSquadsForTarget(unsigned int uTarget);

    // Goals and behaviours.
    Kovo_Behaviour* GetCurrentTrackedBehaviour() const { return m_pxTrackedBehaviour; }
    void SetTrackedBehaviour(Kovo_Behaviour* pxBehaviour) { m_pxTrackedBehaviour = pxBehaviour; }
    Kovo_Behaviour* FindCurrentTrackedBehaviour() const;
    // The tracked behaviour when it is of the type (or derives from it); null otherwise.
    Kovo_Behaviour* GetTrackedBehaviourOfType(unsigned int uTypeID) const;
    ZT_AIGoal* GetAssignedGoal() const { return m_pxAssignedGoal; }
    // The assigned goal's current state (its kind, its goal volume); null without one.
    ZT_GoalState const* GetCurrentGoalState() const;
    void SetAssignedGoal(ZT_AIGoal* pxGoal) { m_pxAssignedGoal = pxGoal; }
    bool DoesGoalPreventInvestigate() const;
    bool IsAnyMemberInGoalVolume() const;
    bool IsAnyMemberInCombat() const;
    bool IsSquadWithinRangeOfAnother(float fRange) const;
    void OnGoalAssigned(int iGoalType);
    void OnGoalUnassigned(int iGoalType);
    void FreeUpCatpurePoint();
    void PlayCasualtyDialogue(ZT_ServerEntity_Actor* pxVictim, ZT_ServerEntity_Actor* pxWitness);
    // The squad's barks: updated with the squad, on and off by 0x804A/0x804B,
    // shut down (its call/response entry freed) when the squad goes.
    ZT_SquadBarkHandler& GetBarkHandler() { return m_xBarkHandler; }
    ZT_SquadBarkHandler const& GetBarkHandler() const { return m_xBarkHandler; }

    // Merging.
    bool CanSquadAcceptMerge() const;
    bool CanSquadMergeInto() const;
    static bool CanSquadMemberMergeInto(ZT_ServerEntity_Actor const& rxActor);
    void UpdateSquadMerging();

    // Every squad's member records and position, taken on the main thread
    // before the entities' threaded update (a frame step): the members move
    // in their own threaded updates, on other workers, so the squads'
    // threaded updates then leave both as taken.
    static void TakeMemberSnapshots();
    void TakeMemberSnapshot();
    // Update steps (public for the threaded update's tests and the bench).
    void UpdateTransientData();
    void ThreadedUpdateEvents();
    void UpdateSquadPosition();
    void SendEvents();
    void UpdateEvents();

    // State.
    unsigned int GetFlags() const { return m_uFlags; }
    void SetFlags(unsigned int uFlags) { m_uFlags = uFlags; }
    unsigned int GetAllegiance() const { return m_uAllegianceHash; }
    void SetAllegiance(unsigned int uHash) { m_uAllegianceHash = uHash; }
    unsigned int GetBestThreatGuid() const { return m_uBestThreatGuid; }
    // The goal volume in which a member's knowledge last found its best
    // target, a non-player actor (999 none; not saved). The members'
    // knowledge updates write and read it, on AI workers too.
    unsigned int GetKnowledgeGoalVolumeGuid() const { return m_uKnowledgeGoalVolumeGuid.load(std::memory_order_relaxed); }
    void SetKnowledgeGoalVolumeGuid(unsigned int uGuid) { m_uKnowledgeGoalVolumeGuid.store(uGuid, std::memory_order_relaxed); }
    unsigned int GetPreviousBestThreatGuid() const { return m_uPreviousBestThreatGuid; }
    unsigned int GetShootAtTargetGuid() const { return m_uShootAtTargetGuid; }
    unsigned int GetAttackTargetGuid() const { return m_uAttackTargetGuid; }
    // The player the squad follows while it has no threat (survival; 999 none).
    unsigned int GetShadowTargetGuid() const { return m_uShadowTargetGuid; }
    void SetShadowTargetGuid(unsigned int uGuid) { m_uShadowTargetGuid = uGuid; }
    // The survival assignment's picks (not saved: rebuilt by its next
    // update): the player the squad is sent against (999 none) and where
    // its threat was when it was sent to search.
    unsigned int GetSurvivalTargetGuid() const { return m_uSurvivalTargetGuid; }
    void SetSurvivalTargetGuid(unsigned int uGuid) { m_uSurvivalTargetGuid = uGuid; }
    Tolva_Vector_3 const& GetSurvivalSearchPosition() const { return m_xSurvivalSearchPosition; }
    void SetSurvivalSearchPosition(Tolva_Vector_3 const& rxAt) { m_xSurvivalSearchPosition = rxAt; }
    void SetAttackTargetGuid(unsigned int uGuid) { m_uAttackTargetGuid = uGuid; }
    void SetCapturedCommandPostGuid(unsigned int uGuid) { m_uCapturedCommandPostGuid = uGuid; }
    unsigned int GetCapturedCommandPostGuid() const { return m_uCapturedCommandPostGuid; }
    unsigned int GetVIPGuid() const { return m_uVIPGuid; }
    Tolva_Vector_3 const& GetPosition() const { return m_xPosition; }
    bool IsAlerted() const { return m_ucAlerted != 0; }
    // Set while one of its soldiers operates a search light (not saved: the
    // operator's mount sets it again).
    bool IsSearchLightManned() const { return m_bSearchLightManned; }
    void SetSearchLightManned(bool bManned) { m_bSearchLightManned = bManned; }
    unsigned char GetHighestKnownLKPState() const { return m_ucHighestKnownLKPState; }
    unsigned int GetNumRelaxed() const { return m_uNumRelaxed; }
    unsigned int GetNumSuspicious() const { return m_uNumSuspicious; }
    unsigned int GetNumInCombat() const { return m_uNumInCombat; }
    // The latches: all relaxed, suspicious, combat, alerted, fifth.
    bool GetEventLatch(unsigned int uIndex) const { return m_abLatches[uIndex]; }

    // True when a live squad once saw its best threat with certainty (flag
    // 0x4000). Tests may put a fake answer in place (null: the squads').
    static bool IsAnyTargetFullySeen();
    static void SetAnyTargetFullySeenPlaceholder(AnswerFn pfnAnswer) { s_pfnAnyTargetFullySeenPlaceholder = pfnAnswer; }

    // The world report's figures over all squads: squads, members, living,
    // escalated and alerted squads, squads holding a goal; and a hash of
    // every squad's state.
    struct Figures
    {
        unsigned int uSquads = 0;
        unsigned int uMembers = 0;
        unsigned int uLiving = 0;
        unsigned int uEscalated = 0;
        unsigned int uAlerted = 0;
        unsigned int uWithGoal = 0;
    };
    static Figures GetFigures();
    static void HashState(unsigned long long& ruHash);

private:
    enum Latch : unsigned int
    {
        LATCH_ALL_RELAXED,
        LATCH_SUSPICIOUS,
        LATCH_COMBAT,
        LATCH_ALERTED,
        LATCH_FIFTH,
        NUM_LATCHES
    };
    ZT_SquadMember* AllocateMemberData(unsigned int uGuid);
    static void ReturnMemberData(ZT_SquadMember* pxMember);
    void RemoveMemberAt(unsigned int uIndex);
    void ReserveForMembers(unsigned int uCount);
    void ForwardToMembers(Tolva_Message const* pxMessage);
    void HandleActivate(Tolva_Message const* pxMessage);
    void HandleDeactivate(Tolva_Message const* pxMessage);
    void HandleAddRemove(Tolva_Message const* pxMessage);
    void HandleShootAt(Tolva_Message const* pxMessage);
    void UpdateEscalation();
    // One walk over the members does the threaded update's parts (each step
    // alone runs it for its own part).
    enum ThreadedPart : unsigned int
    {
        PART_MEMBERS = 1u << 0,  // refresh the member records (once a frame)
        PART_COUNTS = 1u << 1,   // alert counts and the alerted flag
        PART_POSITION = 1u << 2, // mean position
        PART_LKP = 1u << 3,      // highest known LKP state of the best threat
    };
    void RunThreadedPass(unsigned int uParts);
    void CountMember(ZT_Squad_Neighbours const& rxNeighbours, ZT_SquadMember const& rxMember, ZT_ServerEntity_Actor const* pxActor);
    void RaiseCountEvents();
    void SetEscalated(bool bEscalated, bool bInvestigating);
    bool ReadMembers(Tolva_RecordReader& rxIn);
    bool ReadTail(Tolva_RecordReader& rxIn, unsigned int uVersion);
    bool ReadAlertCounts(Tolva_RecordReader& rxIn, unsigned int uVersion);
    bool ReadBrain(Tolva_Chunk_Stream& rxStream, unsigned int uVersion);
    bool AnyMember(bool (*pfnTest)(ZT_ServerEntity_Actor const&)) const;
    // Exists, is active and lives.
    static bool IsLiving(ZT_ServerEntity_Actor const* pxActor);
    static ZT_Squad_Neighbours& Neighbours();
    static ZT_ServerEntity_Actor* FindActor(unsigned int uGuid);
    bool Refuse(char const* szWhat) const;

    std::vector<ZT_SquadMember*> m_apxMembers;
    unsigned int m_uPeakMemberCount = 0;
    unsigned int m_uNumCasualties = 0;
    unsigned int m_uNumLivingMembers = 0;
    // Per target, how many members name it best threat: 8 buckets by guid
    // AND 7, newest entry first (the election's tie rule reads this order).
    struct TallyEntry
    {
        unsigned int uGuid;
        unsigned int uCount;
    };
    std::vector<TallyEntry> m_axTally[8];
    unsigned int m_uShootAtTargetGuid = kuNoGuid;
    Kovo_Brain_OwnerInterface* m_pxBrainOwner = nullptr; // owned
    ZT_Brain_Squad* m_pxBrain = nullptr;                 // owned
    Tolva_Vector_3 m_xPosition;
    unsigned int m_uAllegianceHash = kuUnsetAllegiance;
    Kovo_Behaviour* m_pxTrackedBehaviour = nullptr;
    ZT_AIGoal* m_pxAssignedGoal = nullptr;
    ZT_SquadBarkHandler m_xBarkHandler;
    unsigned int m_uBestThreatGuid = kuNoGuid;
    std::atomic<unsigned int> m_uKnowledgeGoalVolumeGuid{kuNoGuid};
    unsigned int m_uPreviousBestThreatGuid = kuNoGuid;
    unsigned int m_uEngageTargetGuid = kuNoGuid;
    unsigned int m_uAttackTargetGuid = kuNoGuid;
    unsigned int m_uShadowTargetGuid = kuNoGuid;
    unsigned int m_uCapturedCommandPostGuid = kuNoGuid;
    unsigned int m_uSurvivalTargetGuid = kuNoGuid;
    Tolva_Vector_3 m_xSurvivalSearchPosition;
    unsigned int m_uFlags = 0;
    unsigned int m_uTransientUpdateFrame = 0xFFFFFFFFu; // none yet
    unsigned int m_uSnapshotFrame = 0xFFFFFFFFu;        // TakeMemberSnapshot's, none yet
    bool m_abLatches[NUM_LATCHES] = {true, false, false, false, false};
    Tolva_Vector_3 m_xSearchOriginPosition;
    unsigned int m_uVIPGuid = kuNoGuid;
    unsigned char m_ucHighestKnownLKPState = 0;
    unsigned char m_ucAlerted = 0;
    bool m_bSearchLightManned = false;
    unsigned int m_uNumRelaxed = 0;
    unsigned int m_uNumSuspicious = 0;
    unsigned int m_uNumInCombat = 0;
    // The read record carried the alert counts and alerted flag: the
    // checkpoint load's recount keeps them.
    bool m_bAlertCountsRead = false;

    static inline AnswerFn s_pfnAnyTargetFullySeenPlaceholder = nullptr;
};
