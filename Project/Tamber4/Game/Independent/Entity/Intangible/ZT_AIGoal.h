#pragma once
// ZT_AIGoal: a task a team hands to squads (defend, move to a volume, snipe,
// attack or search for a player, investigate, hide, capture a command post).
// A goal owns its states (ZT_GoalState); the current state gives the goal's
// type, its goal volume, the tree its squads run and the squad it is meant
// for. A goal is not an entity: it has a goal id, no guid.
//
//   ZT_AIGoal xGoal(uTeamGuid);                 // one state, "State 1", id 1
//   xGoal.GetCurrentState()->uGoalType = ZT_AIGoal::ZT_AI_GOAL_SEARCH;
//   xGoal.AssignGoal(uSquadGuid);               // the squad's brain runs the state's tree
//   xGoal.UnassignGoal(999);                    // every squad off; search locks released
//
// Only types 4, 26 and 28 take several squads at once; assigning a single-
// squad goal takes the squad off its previous single-squad goal. A goal left
// without squads frees its goal volume, and a "Search" (26) or "Search
// Survival" (30) goal also drops every lock of type 1 (timed search places).
//
// Squads, goal volumes, the lock space and the players' infos are reached
// through the installable ZT_AIGoal_Neighbours (by default the squads
// answer; goal volumes are neutral: none is marked occupied).
//
// Record, version 15 (WriteToChunkStream): u32 15, s32 id, u32 colour, u32
// team, string name, bool arrival flags x2, s32 value, u32 next state
// number, u32 threat, u32 state count and each state, u32 squad count and
// each guid, s32 current state id (0: none). Versions 10-14 lack the later
// fields; version 9 holds nothing; 0-8 hold one state inside the goal. A
// goal never stays without a state: one read with none gets the default
// state. Counts past the bytes left, a cut record or a newer version are
// refused with a console line and the goal is left as it was.
//
// Threads: main thread (the team, its brain and the squads' main-thread
// steps); the goal id counter too.
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cstdint>
#include <memory>
#include <vector>

class Tolva_Chunk_Stream;
class Tolva_RecordReader;
class ZT_AIGoal;

// One state of a goal.
struct ZT_GoalState
{
    int iStateId = 1;
    Tolva_String xName{"State 1"};
    bool bActive = true;     // an inactive state is passed over by the team's assignment
    bool bStateFlag = false; // saved only
    int iPriority = 0;       // the team brain sorts its goals by it
    unsigned int uGoalType = 0;
    unsigned int uPreAssignedSquadGuid = 999;
    unsigned int uDesignatedSquadGuid = 999;
    unsigned int uGoalVolumeGuid = 999;
    unsigned int uEngagementVolumeGuid = 999;
    unsigned int uBehaviourTreeHash = 0;
};

class ZT_AIGoal_Neighbours
{
public:
    virtual ~ZT_AIGoal_Neighbours() = default;
    // Squads (ZT_ServerEntity_Squad by default; a guid naming no squad has
    // no brain, no goal and hears nothing): whether the squad exists with a
    // brain, its assigned goal and its brain's tree push (false: refused or
    // no brain), and the squad's goal events.
    virtual bool SquadHasBrain(unsigned int uSquadGuid) const;
    virtual ZT_AIGoal* GetSquadAssignedGoal(unsigned int uSquadGuid) const;
    virtual void SetSquadAssignedGoal(unsigned int uSquadGuid, ZT_AIGoal* pxGoal);
    virtual bool PushSquadGoalBT(unsigned int uSquadGuid, unsigned int uTreeHash);
    virtual void OnSquadGoalAssigned(unsigned int uSquadGuid, unsigned int uGoalType);
    virtual void OnSquadGoalUnassigned(unsigned int uSquadGuid, unsigned int uGoalType);
    // Goal volumes: the occupied flag (by default the live goal volume's;
    // nothing for a guid naming none), and whether the volume holds a
    // position (false: no such volume; by default the navigation's answer,
    // ZT_Navigation_Neighbours::GoalVolumeContains).
    virtual void SetGoalVolumeOccupied(unsigned int uVolumeGuid, bool bOccupied);
    virtual bool GoalVolumeContains(unsigned int uVolumeGuid, Tolva_Vector_3 const& rxPosition, bool& rbInside) const;
    // By default the lock space's.
    virtual void RemoveLocksOfType(uint16_t usType);
    // By default the player info's puppet; false when no player info has the guid.
    virtual bool GetPlayerInfoActorGuid(unsigned int uPlayerInfoGuid, unsigned int& ruActorGuid) const;

    // Null puts the defaults back.
    static void Install(ZT_AIGoal_Neighbours* pxNeighbours);
    static ZT_AIGoal_Neighbours& Get();

private:
    static inline ZT_AIGoal_Neighbours* s_pxCurrent = nullptr;
};

class ZT_AIGoal
{
public:
    enum ZT_AI_GOAL_TYPE : unsigned int
    {
        ZT_AI_GOAL_NO_TYPE = 0,
        ZT_AI_GOAL_DEFEND_LOCATION = 1,
        ZT_AI_GOAL_LOCATION = 2,
        ZT_AI_GOAL_MOVE_TO = 3,
        ZT_AI_GOAL_SNIPER = 4,
        ZT_AI_GOAL_SUPPORT_SURVIVAL = 5,
        ZT_AI_GOAL_ATTACK_PLAYER = 25,
        ZT_AI_GOAL_SEARCH = 26,
        ZT_AI_GOAL_INVESTIGATE = 27,
        ZT_AI_GOAL_HIDE = 28,
        ZT_AI_GOAL_CAPTURE_CP_SURVIVAL = 29,
        ZT_AI_GOAL_SEARCH_SURVIVAL = 30,
    };
    static constexpr unsigned int kuRecordVersion = 15;
    static constexpr unsigned int kuNumGoalTypes = 12;
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr unsigned int kuMultiSquadCapacity = 64;
    static constexpr uint16_t kusSearchLockType = 1;
    static constexpr float kfNotRunning = 1e30f;

    explicit ZT_AIGoal(unsigned int uTeamGuid);
    // A listed squad whose goal is this one is left without a goal (no
    // goal event: the goal goes with its team).
    ~ZT_AIGoal();
    ZT_AIGoal(ZT_AIGoal const&) = delete;
    ZT_AIGoal& operator=(ZT_AIGoal const&) = delete;

    // The name of a type ("No Type" for a value outside the table) and its
    // default tree (the hash of that name; 0 for "No Type"; the two survival
    // support types share "Support(Survival)"'s).
    static char const* GetGoalTypeName(unsigned int uType);
    static unsigned int GetDefaultBTHashID(unsigned int uType);
    static bool IsMultiSquadType(unsigned int uType) { return uType < 29 && ((0x14000010u >> uType) & 1u) != 0; }
    // The next constructed goal's id; tests start it again from 0.
    static int GetNextGoalID() { return s_iGoalID; }
    static void Test_Reset() { s_iGoalID = 0; }

    // Names the state "State <n>", numbers it n and appends it (taken over).
    ZT_GoalState* AddState(std::unique_ptr<ZT_GoalState> pxState);
    // The state must be one of this goal's (others are ignored).
    void SetCurrentState(ZT_GoalState* pxState);
    ZT_GoalState* FindState(int iStateId) const;
    void SetGoalVolumeOccupied(ZT_GoalState const* pxState, bool bOccupied) const;
    bool Contains(Tolva_Vector_3 const& rxPosition) const;
    void DestroyStateList();

    void AssignGoal(unsigned int uSquadGuid);
    void AssignGoalToPreAssignedSquad();
    void PushBTToAssignedSquad(unsigned int uSquadGuid);
    // 999: every squad.
    void UnassignGoal(unsigned int uSquadGuid);
    void AddAssignedSquadGuid(unsigned int uSquadGuid);
    // After a load: every listed squad without a goal takes this one.
    void LinkToSquads();
    unsigned int GetAssignedSquadGuid() const { return m_auAssignedSquadGuids.empty() ? kuNoGuid : m_auAssignedSquadGuids.front(); }
    std::vector<unsigned int> const& GetAssignedSquadGuids() const { return m_auAssignedSquadGuids; }
    bool CanAssignToThreat(unsigned int uThreatGuid) const;
    bool CanAssignToMultipleSquads() const { return IsMultiSquadType(GetGoalType()); }

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    // The same inside a record being read (the team brain's).
    bool ReadFromRecord(Tolva_RecordReader& rxIn);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;

    ZT_GoalState* GetCurrentState() const { return m_pxCurrentState; }
    // The current state's type, priority and tree (0 without a state).
    unsigned int GetGoalType() const { return m_pxCurrentState ? m_pxCurrentState->uGoalType : 0u; }
    int GetPriority() const { return m_pxCurrentState ? m_pxCurrentState->iPriority : 0; }
    unsigned int GetNumStates() const { return static_cast<unsigned int>(m_apxStates.size()); }
    ZT_GoalState* GetState(unsigned int uIndex) const { return uIndex < m_apxStates.size() ? m_apxStates[uIndex].get() : nullptr; }

    int GetGoalId() const { return m_iGoalId; }
    void SetGoalId(int iGoalId) { m_iGoalId = iGoalId; }
    unsigned int GetDebugColour() const { return m_uDebugColour; }
    void SetDebugColour(unsigned int uColour) { m_uDebugColour = uColour; }
    unsigned int GetTeamGuid() const { return m_uTeamGuid; }
    Tolva_String const& GetName() const { return m_xName; }
    void SetName(char const* szName) { m_xName = szName; }
    int GetGoalValue() const { return m_iGoalValue; }
    unsigned int GetNextStateNumber() const { return m_uNextStateNumber; }
    unsigned int GetThreatGuid() const { return m_uThreatGuid; }
    void SetThreatGuid(unsigned int uGuid) { m_uThreatGuid = uGuid; }
    bool GetSquadArrivalSent() const { return m_bSquadArrivalSent; }
    void SetSquadArrivalSent(bool bSent) { m_bSquadArrivalSent = bSent; }
    bool GetFirstMemberArrivalSent() const { return m_bFirstMemberArrivalSent; }
    void SetFirstMemberArrivalSent(bool bSent) { m_bFirstMemberArrivalSent = bSent; }
    // The survival assignment's countdowns (1e30: not running) and near-threat flag.
    float GetStayInVolumeTimer() const { return m_fStayInVolumeTimer; }
    void SetStayInVolumeTimer(float fSeconds) { m_fStayInVolumeTimer = fSeconds; }
    float GetAdvanceTimer() const { return m_fAdvanceTimer; }
    void SetAdvanceTimer(float fSeconds) { m_fAdvanceTimer = fSeconds; }
    bool GetNearThreat() const { return m_bNearThreat; }
    void SetNearThreat(bool bNear) { m_bNearThreat = bNear; }

    // What a record holds, read whole before the goal changes.
    struct Fields;

private:
    void UnassignSquadInternal(unsigned int uSquadGuid);
    void OnGoalFreed();
    void ReserveSquads();
    void GiveDefaultState();
    void Apply(Fields&& rxFields);

    static inline int s_iGoalID = 0;

    int m_iGoalId;
    unsigned int m_uDebugColour = 0xFFFFFFFFu;
    unsigned int m_uTeamGuid;
    Tolva_String m_xName{"Unnamed"};
    ZT_GoalState* m_pxCurrentState = nullptr;
    int m_iGoalValue = 0;
    unsigned int m_uNextStateNumber = 1;
    unsigned int m_uThreatGuid = kuNoGuid;
    std::vector<unsigned int> m_auAssignedSquadGuids;
    std::vector<std::unique_ptr<ZT_GoalState>> m_apxStates;
    bool m_bSquadArrivalSent = false;
    bool m_bFirstMemberArrivalSent = false;
    float m_fStayInVolumeTimer = kfNotRunning;
    float m_fAdvanceTimer = kfNotRunning;
    bool m_bNearThreat = false;
};
