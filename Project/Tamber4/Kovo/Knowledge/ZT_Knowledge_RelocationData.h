#pragma once
// ZT_Knowledge_RelocationData: the AI side's shared belief about one hostile
// target: its last known position (LKP), how sure the enemy is that somebody
// is there (detection ratio), how precisely the place is known
// (triangulation ratio) and the validation state of the hunt.
//
// Detections from NPCs are buffered (RegisterDetection) and folded in at
// most every 0.25 s (UpdateValidationStateFromBufferedData), after which the
// NPCs, squads and vehicles that took part are told the resulting state.
//
//   xRecord.RegisterDetection(0.4f, 1.0f, xSeenAt, uSoldier, LKP_CAUSE_SIGHTING, 0.0f);
//   xRecord.UpdateValidationStateFromBufferedData();   // worker: one record per task
//   xRecord.ApplyNotices();                            // main pass, target order
//
// Threads: a record is owned by its target's vision knowledge. The fold-in
// runs on a worker, one task per target; whatever it tells brains, squads,
// vehicles, the HUD, the team and the checkpoint system is queued in the
// record and handed out by ApplyNotices on the main thread. The squads
// already told in one fold-in are that fold-in's own list.
//
// Brains, squads, vehicles, player infos, the team and navigation are asked
// through ZT_Knowledge_RelocationNeighbours until those systems are built
// (docs/ARCHITECTURE.md, the placeholder table).
#include "Tolva/Independent/Collections/Tolva_Collection_BitSet.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

class Tolva_Chunk_Stream;
class Tolva_RecordReader;
namespace Tolva_Navigation
{
class SearchFunctor;
class PathRefineFunctor;
class TestParams;
} // namespace Tolva_Navigation

enum ZT_LKP_VALIDATION_STATE : unsigned char
{
    LKP_STATE_NONE = 0,
    LKP_STATE_UNVALIDATED = 1,
    LKP_STATE_VALIDATED = 2,
    LKP_STATE_TRIANGULATED = 3,
    LKP_STATE_COMBAT = 4
};

enum ZT_LKP_DETECTION_CAUSE : unsigned int
{
    LKP_CAUSE_NONE = 0,
    LKP_CAUSE_SIGHTING,
    LKP_CAUSE_GUNFIRE,
    LKP_CAUSE_DAMAGE,
    LKP_CAUSE_EXPLOSION,
    LKP_CAUSE_SOUND_10005,
    LKP_CAUSE_PLAYER_EXPLOSION_UNMASKED,
    LKP_CAUSE_PLAYER_EXPLOSION,
    LKP_CAUSE_BULLET_EVENT,
    LKP_CAUSE_9,
    LKP_CAUSE_DEAD_BODY,
    LKP_CAUSE_DEAD_OFFICER,
    LKP_CAUSE_DEAD_ALLY_SOUND,
    LKP_CAUSE_NOISE,
    LKP_CAUSE_LOUD_NOISE,
    LKP_CAUSE_ACQUIRING,
    LKP_CAUSE_SOUND_10011,
    LKP_CAUSE_MOVEMENT_NOISE,
    LKP_CAUSE_SOUND_10009,
    LKP_CAUSE_CONTAINER_REACTION,
    LKP_CAUSE_REFOCUS_NOISE,
    LKP_CAUSE_SOUND_10018,
    LKP_CAUSE_SEEN_BULLET,
    LKP_CAUSE_MISSING_ALLY,
    LKP_CAUSE_SOUND_1001B,
    LKP_CAUSE_SOUND_1001E,
    LKP_CAUSE_SOUND_10020,
    LKP_CAUSE_COUNT
};

typedef Tolva_Collection_BitSet<27u> ZT_LKP_CauseSet;

// The relocation measure's navigation work: the path search, the refine
// and the path they write. A record's copy (the save reader works on one)
// carries none and an assignment keeps the destination's own, so one search
// is never owned twice; the destructor destroys both functors.
class ZT_Knowledge_RelocationSearch
{
public:
    ZT_Knowledge_RelocationSearch();
    ~ZT_Knowledge_RelocationSearch();
    ZT_Knowledge_RelocationSearch(ZT_Knowledge_RelocationSearch const&) : ZT_Knowledge_RelocationSearch() {}
    ZT_Knowledge_RelocationSearch& operator=(ZT_Knowledge_RelocationSearch const&) { return *this; }

    // Both functors stopped where still queued, destroyed, forgotten.
    void DestroyFunctors();
    bool IsIdle() const { return !m_pxPathFind && !m_pxRefine; }

    Tolva_Navigation::SearchFunctor* m_pxPathFind = nullptr;
    Tolva_Navigation::PathRefineFunctor* m_pxRefine = nullptr;
    // The relocation path (a Tolva_Navigation::Path, held by pointer so this
    // header stays free of the navigation headers).
    void* m_pxPath = nullptr;
};

class ZT_Knowledge_RelocationData
{
public:
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr unsigned int kuRecordVersion = 26;
    static constexpr unsigned int kuOldestRecordVersion = 8;
    static constexpr unsigned int kuMaxBuffered = 128;
    static constexpr float kfBatchTime = 0.25f;
    static constexpr float kfRetriangulateWindow = 3.0f;
    static constexpr unsigned int kuReactionRoused = 0xCC3F363Du;
    static constexpr unsigned int kuReactionMovementNoiseAllowed = 0x255482ECu;
    // Tuning blueprint (type, name); the mission whose cool-down rate comes
    // from the responsiveness blueprint (type, name, parameter).
    static constexpr unsigned int kuTuningType = 0xF9288956u;
    static constexpr unsigned int kuTuningName = 0xA6FC5148u;
    static constexpr unsigned int kuSlowCoolDownMission = 0x37D74934u;
    static constexpr unsigned int kuResponsivenessType = 0x7416CB7Eu;
    static constexpr unsigned int kuResponsivenessName = 0x18415u;
    static constexpr unsigned int kuCoolDownRateParam = 0x073B28BCu;

    struct ZT_RelocationData_BufferedNPCData
    {
        unsigned int uNPCGuid = kuNoGuid;
        bool bProcessed = false;
        float fDetectionIncrement = 0.0f;
        float fTriangulationIncrement = 0.0f;
        Tolva_Vector_3 xPosition;
        ZT_LKP_CauseSet xCauses;
    };

    // What the record tells others; queued by the fold-in and registration,
    // handed out in order by ApplyNotices.
    enum NoticeKind : unsigned char
    {
        NOTICE_REACTION,            // uGuid NPC, uValue reaction hash
        NOTICE_SQUAD_REACTION,      // uGuid squad
        NOTICE_HUD_DETECTION,       // uValue cause
        NOTICE_SPOOKED,             // uGuid NPC
        NOTICE_NPC_STATE,           // uGuid NPC (its own brain), uValue state
        NOTICE_SQUAD_STATE,         // uGuid squad (every member's brain), uValue state
        NOTICE_VEHICLE_STATE,       // uGuid vehicle, uValue state
        NOTICE_PROMOTE_TO_VISION,   // uGuid NPC, xPosition the LKP
        NOTICE_HUD_STATE_CHANGE,    // uValue old << 8 | new
        NOTICE_TEAM_EVENT,          // uValue event 10028-10031
        NOTICE_CHECKPOINT_SAVE,
        NOTICE_RELOCATION_MESSAGES, // uValue on
        NOTICE_PLAYER_INFO_LKP,     // xPosition the raw LKP
        NOTICE_ANY_PLAYER_HAS_LKP   // uValue the new flag
    };
    struct Notice
    {
        NoticeKind eKind = NOTICE_REACTION;
        unsigned int uGuid = kuNoGuid;
        unsigned int uValue = 0;
        Tolva_Vector_3 xPosition;
    };

    ZT_Knowledge_RelocationData();

    // Every field back to its initial value (a running relocation search is
    // destroyed), then the tuning read (the relocation distance scale ends
    // less the minimum distance, at least 0).
    void ResetThis();
    // Destroys the relocation functors and clears the any-player flag.
    void Reset();

    // The time-driven side. Worker: cool-down, hiding, validation, the
    // fold-in, the officer's whistle, the deadlock guard and the figures for
    // the target's player info, one target per task. fDt is the frame's
    // scaled game-time step; bTimerRunning whether some NPC runs a vision
    // timer of any kind on the target; pxTargetPosition the target actor's
    // position (null without one).
    void ThreadedUpdate(float fDt, bool bTimerRunning, Tolva_Vector_3 const* pxTargetPosition);
    // Main thread: the relocation measure (fDt is not used). The target's
    // position as in ThreadedUpdate.
    void Update(float fDt, Tolva_Vector_3 const* pxTargetPosition);
    void SetHasValidatedLKP();
    void SetHasCooledDown();
    void DeescalateToHide();
    void SetHasCompletedSearch();
    void RegisterOfficerWhistle(unsigned int uOfficerGuid);
    void PreventDeescalation();
    void AllowDeescalation();
    ZT_LKP_VALIDATION_STATE GetHighestNPCValidationState() const;
    // The relocated triangulation for a target that moved fDistance along
    // the path from its LKP (the excess over the minimum distance per scale).
    void ApplyRelocationDistance(float fDistance);
    void DestroyNavFunctors() { m_xSearch.DestroyFunctors(); }
    bool IsRelocationSearchRunning() const { return !m_xSearch.IsIdle(); }

    void RegisterDetection(float fDetectionIncrement, float fTriangulationIncrement, Tolva_Vector_3 const& rxPosition,
                           unsigned int uNPCGuid, unsigned int uCause, float fTime);
    bool CanUpdateLKP(unsigned int uCause, unsigned int uNPCGuid) const;
    bool CanUpdateLKP(ZT_LKP_CauseSet const& rxCauses) const;
    void UpdateValidationStateFromBufferedData();
    ZT_LKP_VALIDATION_STATE GetValidationStateForDetectionRatio(float fDetection, float fTriangulation, bool bHiding) const;
    void SetValidationStateForDetectionRatio(bool bHiding);
    ZT_LKP_VALIDATION_STATE GetPredictedValidationStateForNPC(unsigned int uNPCGuid) const;
    void SwitchToValidationState(ZT_LKP_VALIDATION_STATE eState);
    void SendRelocationMessages(bool bOn);
    void UpdateLKP(Tolva_Vector_3 const& rxPosition);

    // Main thread: hands the queued notices to the neighbours, in order.
    void ApplyNotices();
    std::vector<Notice> const& GetPendingNotices() const { return m_axNotices; }

    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    // Versions 8 to 26 read; any other version is skipped (true, record
    // unchanged). False with a console line for a record cut short, more
    // than 128 entries or entries past the bytes left, or a cause set of
    // other than one word; the record is then unchanged.
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn);

    // The class-wide cause sets.
    static ZT_LKP_CauseSet const s_xHideEventsBitset;
    static ZT_LKP_CauseSet const s_xCanUpdateLKPTriangulatedBitset;
    static ZT_LKP_CauseSet const s_xDoNotMoveTriangulationBitset;
    static ZT_LKP_CauseSet const s_xOnNPCSpookedBitset;
    static ZT_LKP_CauseSet const s_xSurvivalDontEscalateEventsBitset;
    static bool GetAnyPlayerHasLKP();
    static void SetAnyPlayerHasLKP(bool bValue);

    // Fields (read by tests, the time-driven part and the vision knowledge).
    unsigned int m_uTargetGuid = kuNoGuid;
    Tolva_Vector_3 m_xLKP;
    Tolva_Vector_3 m_xRawLKP;
    unsigned int m_uLKPWaypoint = 0xFFFF;
    int m_iTargetTraversalState = 0;
    unsigned int m_uTargetTraversalAttractor = 0;
    int m_iTargetStance = 4;
    ZT_LKP_VALIDATION_STATE m_eState = LKP_STATE_NONE;
    float m_fDetectionRatio = 0.0f;
    float m_fTriangulationRatio = 0.0f;
    float m_fRelocatedTriangulationRatio = 0.0f;
    std::vector<ZT_RelocationData_BufferedNPCData> m_axBuffered;
    float m_fEarliestBufferedTime = 0.0f;
    float m_fLastTriangulationTime = 0.0f;
    float m_fLastHideTime = 0.0f;
    float m_fLastKnownByNPCTime = 0.0f;
    // When a detection was last registered (RegisterDetection; never: far in
    // the past). Unlike the known-by-NPC time, the cool-down does not renew
    // it while NPCs merely know the target. Not saved: a loaded record has
    // none.
    float m_fLatestDetectionTime = -1.0e30f;
    float m_fCoolDownRate = 0.01f;
    float m_fHideDelay = 5.0f;
    float m_fRelocationDistanceScale = 100.0f;
    float m_fMinRelocationDistance = 10.0f;
    float m_fHideTimerStart = 0.0f;
    float m_fHideAfterTime = 40.0f;
    bool m_bLKPUnderVehicle = false;
    unsigned int m_uAssociatedGuid = kuNoGuid;
    bool m_bProcessNow = false;
    float m_fSpareDistance = 1.0e30f;
    float m_fOfficerWhistleTime = 0.0f;
    unsigned int m_uOfficerWhistleGuid = kuNoGuid;
    bool m_bActive = true;
    float m_fSavedCoolDownRate = 0.0f;
    bool m_bDeadlock = false;
    bool m_bDeadlockHold = false;
    std::unordered_map<unsigned int, float> m_xNPCTriangulationTimes;
    // The figures for the target's player info, published each worker update
    // (handed over with the notices): relocated triangulation and
    // triangulation x 100 truncated, the detection ratio.
    bool m_bFiguresPending = false;
    int m_iPublishedRelocatedPercent = 0;
    int m_iPublishedTriangulationPercent = 0;
    float m_fPublishedDetectionRatio = 0.0f;

private:
    // The fold-in's second pass and the record's buffered detections.
    void TellBufferedStates(float fOldRelocated, float fU, bool bHiding);
    static bool ReadBufferedEntries(Tolva_RecordReader& rxIn, std::vector<ZT_RelocationData_BufferedNPCData>& rxEntries);
    void Queue(NoticeKind eKind, unsigned int uGuid, unsigned int uValue,
               Tolva_Vector_3 const& rxPosition = Tolva_Vector_3());
    ZT_LKP_VALIDATION_STATE KnownStateOf(unsigned int uNPCGuid) const;
    void CoolDownStep(float fDt, bool bTimerRunning, ZT_LKP_VALIDATION_STATE eHighest);
    void UpdateOfficerWhistle();
    void UpdateDeadlock(Tolva_Vector_3 const* pxTargetPosition);
    void ClearTargetLastSighting();
    void ResetPathfinding(Tolva_Vector_3 const* pxTargetPosition);
    void PollRelocationSearch(Tolva_Vector_3 const* pxTargetPosition);
    float StraightDistanceToLKP(Tolva_Vector_3 const* pxTargetPosition) const;

    std::vector<Notice> m_axNotices;
    ZT_Knowledge_RelocationSearch m_xSearch;
};

// What the record asks of systems not built yet: NPC brains and squads,
// vehicles, player infos, the team, the game mode and navigation. By
// default: NPCs as their entities tell (GetNPC), no squad, the game mode's
// survival flag, the Axis team entity, the HUD AI state manager and the
// game core's checkpoint requests told.
class ZT_Knowledge_RelocationNeighbours
{
public:
    struct NPCFacts
    {
        bool bExists = false;        // has a server physical object
        bool bAlive = false;         // liveness test passed and health above 0
        bool bActor = false;
        bool bVehicle = false;
        bool bHasBrain = false;
        unsigned char ucKnownState = 0;   // the brain's known state for the target
        unsigned int uCurrentReaction = 0;
        unsigned int uSquadGuid = 999;    // 999: none
        bool bSquadHasBrain = false;
        bool bHeldBySquadSurprise = false;   // its squad's SquadSurprise member set holds it
        bool bBusy = false;          // flinching, an AI-relevant sequence, or its vision data in state 3
    };
    virtual ~ZT_Knowledge_RelocationNeighbours() = default;
    // By default from the NPC's server physical object and its actor brain
    // (ZT_Knowledge_RelocationNeighbours.cpp): whether it exists and lives,
    // whether it is an actor with a brain or a server vehicle, that brain's
    // known state for the target, the actor's squad and whether that squad
    // has its squad brain, and its current reaction from the frame
    // snapshot; it is busy while the snapshot saw its client half flinch,
    // and held while the snapshot saw its squad's running squad surprise
    // hold it.
    virtual NPCFacts GetNPC(unsigned int uNPCGuid, unsigned int uTargetGuid);
    // By default the frame snapshot's squad of that guid (0: none).
    virtual unsigned char GetSquadHighestKnownState(unsigned int uSquadGuid, unsigned int uTargetGuid);
    // By default the game mode rules' survival flag; the escalation test is
    // the record's own: the buffered causes hold one outside
    // s_xSurvivalDontEscalateEventsBitset (none buffered: no).
    virtual bool IsSurvival();
    virtual bool ShouldEscalateToCombatNow(ZT_LKP_CauseSet const& rxCauses);
    virtual bool CheckOtherPlayersLKP() { return false; }
    // By default whether the Axis team entity exists (read-only on a worker).
    virtual bool HasGermanTeam();
    // The LKP's waypoint, the target's traversal state, attractor and
    // stance, the under-vehicle test and the resolved navigation position.
    // By default only the waypoint: the nearest under the engine's default
    // test parameters (ZT_Knowledge_RelocationNeighbours.cpp).
    struct LKPFacts
    {
        unsigned int uWaypoint = 0xFFFF;
        int iTraversalState = 0;
        unsigned int uTraversalAttractor = 0;
        int iStance = 0;
        bool bUnderVehicle = false;
        Tolva_Vector_3 xResolved;
        bool bResolved = false;
    };
    virtual LKPFacts DescribeLKP(unsigned int uTargetGuid, Tolva_Vector_3 const& rxPosition);
    // Main thread: one queued notice of the record of that target. By
    // default the HUD notices go to the HUD AI state manager through the
    // server player info (detection causes, state changes), the team events
    // to the Axis team entity's event messages, the checkpoint request to
    // the game core (an AI-state checkpoint save); the rousing reaction to
    // the NPC's actor brain (not forced) and the squad reaction to its
    // squad's brain, the spooking to the server actor (OnSpooked), a state
    // to the NPC's actor brain, to every member of its squad or to its
    // vehicle brain as the known state of the target; the relocation
    // messages and the raw LKP to the target's player info (its relocation
    // flags, its last known position).
    virtual void OnNotice(unsigned int uTargetGuid, ZT_Knowledge_RelocationData::Notice const& rxNotice);

    // Squads and vehicles as the time-driven side sees them, in list order.
    // A squad is live when its active test passes and it has a member.
    struct SquadFacts
    {
        unsigned int uGuid = 999;
        bool bLive = false;
        unsigned char ucHighestKnownState = 0;   // its members' highest known state for the target
        Tolva_Vector_3 xPosition;
    };
    struct VehicleFacts
    {
        unsigned int uGuid = 999;
        bool bHasBrain = false;
        bool bActive = false;
        bool bOutOfAction = false;   // either of its two out-of-action marks
        unsigned char ucKnownState = 0;
        Tolva_Vector_3 xPosition;
    };
    // By default the squads of the frame snapshot (read on the workers):
    // their highest member known states for the registered targets, their
    // positions and their members' last positions.
    virtual unsigned int GetNumSquads();
    virtual bool GetSquad(unsigned int uIndex, unsigned int uTargetGuid, SquadFacts& rxOut);
    virtual bool AnySquadMemberWithin(unsigned int uSquadGuid, Tolva_Vector_3 const& rxPoint, float fSquaredRadius);
    // By default from the frame snapshot (read on the workers).
    virtual unsigned int GetNumVehicles();
    virtual bool GetVehicle(unsigned int uIndex, unsigned int uTargetGuid, VehicleFacts& rxOut);
    // Whether the German team has an AI goal of that type assigned (by
    // default the frame snapshot's answer for the hunt and alert holds,
    // goals 25-27; false for any other type).
    virtual bool IsTeamGoalAssigned(unsigned int uGoalType);

    // Before the worker pass, on the thread that starts it: the squads (in
    // guid order: live while active with a member, position, members' last
    // positions, the highest known state of the registered targets among
    // the living members with brains), the vehicles (in list order: a
    // vehicle brain, the vehicle's active test, destroyed or its destruction
    // pending, position, the brain's known states), the German team's
    // hold goals, the actors' running reactions and the actors flinching
    // as this frame's workers read them. The brains and the team
    // change only on the main thread, so the workers never touch them.
    virtual void TakeFrameSnapshot();
    struct VehicleSnapshot
    {
        VehicleFacts xFacts;
        std::vector<std::pair<unsigned int, unsigned char>> axKnownStates;   // target, state
    };
    struct SquadSnapshot
    {
        SquadFacts xFacts;
        std::vector<std::pair<unsigned int, unsigned char>> axKnownStates;   // target, highest member state
        std::vector<Tolva_Vector_3> axMemberPositions;
        std::vector<unsigned int> auSurpriseHeld;   // members its running squad surprise registered
    };
    struct FrameSnapshot
    {
        std::vector<VehicleSnapshot> axVehicles;
        std::vector<SquadSnapshot> axSquads;   // the squads in guid order
        unsigned int uHeldGoalBits = 0;   // bit (type - 25) for goals 25-27
        // Actor guid and the reaction its brain runs, for the actors running
        // one, in guid order.
        std::vector<std::pair<unsigned int, unsigned int>> axCurrentReactions;
        // The actors whose client half is flinching, in guid order.
        std::vector<unsigned int> auFlinching;
    };
    // The reaction the actor's brain ran when the snapshot was taken (0 none).
    static unsigned int GetSnapshotCurrentReaction(unsigned int uActorGuid);
    static constexpr unsigned int kuFirstSnapshotGoal = 25;
    static constexpr unsigned int kuNumSnapshotGoals = 3;
    static FrameSnapshot const& GetFrameSnapshot() { return s_xFrameSnapshot; }
    static void TakeSquadSnapshot();
    static void ClearFrameSnapshot();
    static void Test_Reset() { ClearFrameSnapshot(); }
    // Main thread: the figures for the target's player info (nothing when
    // the target actor or its player info is missing). By default they
    // become the detection values of the player info the target server
    // actor names (`SetDetectionValues`), which its client update carries.
    virtual void PublishFigures(unsigned int uTargetGuid, int iRelocatedPercent, int iTriangulationPercent,
                                float fDetectionRatio);
    // The relocation search's kind and test parameters (a heap object the
    // search takes over; null: the engine's defaults). By default the game's
    // from-to search (2011) with its shared test parameters while the game's
    // navigation system runs, else the engine's from-to search and defaults.
    virtual int GetRelocationSearchKind();
    virtual Tolva_Navigation::TestParams* CreateRelocationTestParams();

    static void Install(ZT_Knowledge_RelocationNeighbours* pxNeighbours);
    static ZT_Knowledge_RelocationNeighbours& Get();

private:
    static SquadSnapshot const* FindSnapshotSquad(unsigned int uSquadGuid);
    static unsigned char SnapshotKnownState(SquadSnapshot const& rxEntry, unsigned int uTargetGuid);
    static FrameSnapshot s_xFrameSnapshot;
};
