#pragma once
// ZT_ServerEntity_Team (class 0x8025): one side of the war as the level
// places it: its allegiance (Axis 0x002DE7A1 or Allied 0xABAAAD87), the AI
// goals the side's team brain hands to squads, and designer events that
// fire when an assigned squad reaches its goal. Every team of a side feeds
// the side's one brain (ZT_Brain_Team): the first team of the side makes
// it (at the end of reading its record), the last one to go destroys it.
// No client half.
//
//   Update: for each goal with an assigned squad that is not of a
//   multi-squad type (4, 26, 28), "OnSquadArrival_GoalID<id>" fires once
//   when the squad's mean position is in the goal's volume and
//   "OnFistMemberArrival_GoalID<id>" once when the first member's is; the
//   goal clears both marks when it is assigned again.
//
// Messages: 0x8035 sets the current state of every goal of the id and
// unassigns its squads (the brain re-sorts when a priority changed);
// 0x8050 makes the goal's state of the id current (a changed tree goes to
// the assigned squads; the brain re-sorts); 0x8051 / 0x8052 activate /
// deactivate the current state. A payload too short for its message is
// refused with a console line.
//
// Properties: 0x8E54BF35 reads 0, a set goes to the side's squads as
// 0x98B999B5; 0x4E2C822C reads the goal ids, 0x4AFE0365 an empty array;
// sets of those two succeed and change nothing.
//
// Record, version 5: u32 5, the server entity's record, u32 allegiance,
// u32 brain tree, u32 team value, u32 goal count and the goals, s32 event
// count and per event u32 name hash and the message block, u32 0 (no
// obsolete entries). Versions below 3 hold nothing more than the version;
// 3 has no brain tree, 4 no team value. A count that cannot fit, a goal
// that does not read or a record cut short is refused with a console line
// and the team keeps what it had.
//
// Goals and squads are reached through ZT_Team_GoalNeighbours and
// ZT_Team_SquadNeighbours (ZT_Team_Neighbours.h).
//
// Threads: main thread only.
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"

#include <vector>

class ZT_AIGoal;
class ZT_Brain_Team;
class ZT_Team_BrainNeighbours;

class ZT_ServerEntity_Team : public Tolva_Entity_Server
{
public:
    static constexpr unsigned short kusClassID = 0x8025;
    static constexpr unsigned int kuRecordVersion = 5;
    static constexpr unsigned int kuAxisHash = 0x002DE7A1u;
    static constexpr unsigned int kuAlliedHash = 0xABAAAD87u;
    static constexpr unsigned short kusMsgModifyGoals = 0x8035;
    static constexpr unsigned short kusMsgSetGoalState = 0x8050;
    static constexpr unsigned short kusMsgActivateGoal = 0x8051;
    static constexpr unsigned short kusMsgDeactivateGoal = 0x8052;
    static constexpr unsigned short kusMsgActivate = 3;
    static constexpr unsigned short kusMsgDeactivate = 4;
    static constexpr unsigned short kusMsgPause = 42;
    static constexpr unsigned int kuPropSquadValue = 0x8E54BF35u;
    static constexpr unsigned int kuPropGoalIds = 0x4E2C822Cu;
    static constexpr unsigned int kuPropEmpty = 0x4AFE0365u;

    struct CustomEvent
    {
        unsigned int uNameHash = 0;
        Tolva_Entity_StaticMessageBlock xBlock;
    };

    explicit ZT_ServerEntity_Team(unsigned int uGuid);
    // Destroys the goals.
    ~ZT_ServerEntity_Team() override;

    // A new team; its side's brain is made when it does not exist yet.
    static Tolva_Entity_Server* Create(unsigned int uGuid);

    void PreDestructionShutdown() override;
    void PostLoadInitialise() override;
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void Update() override;
    bool GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const& xArgument) const override;
    bool SetProperty(unsigned int uNameHash, Tolva_Any_Type const& xValue, Tolva_Any_Type const& xArgument) override;
    void OnEntityActivate() override;
    void OnEntityDeactivate() override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool HasClientEntities() const override { return false; }

    void CreateAndInitialiseBrain();
    void ShutdownAndDestroyBrain();
    int GetNumCustomEvents() const { return static_cast<int>(m_axCustomEvents.size()); }
    void SetTeamAllegianceBPHashID(unsigned int uHash) { m_uAllegianceHash = uHash; }
    void CreateBrain();
    static void DestroyBrain(ZT_Brain_Team* pxBrain);

    // The side's brain: Axis for the Axis allegiance, else Allied (either may be null).
    ZT_Brain_Team* GetBrain() const;
    void SetBrainActive(bool bActive);
    void SetBrainPaused(bool bPaused);
    // The first Axis team in guid order, or null.
    static ZT_ServerEntity_Team* GetGermanTeam();
    // Whether the Axis brain has a goal of the type with a squad assigned.
    static bool GermanTeamGoalAssigned(unsigned int uGoalType);
    void SendMessagesForCustomEvent(unsigned int uEventHash) const;
    void DoRenderDebugInfo() const;

    unsigned int GetAllegianceHash() const { return m_uAllegianceHash; }
    unsigned int GetBrainTreeHash() const { return m_uBrainTreeHash; }
    void SetBrainTreeHash(unsigned int uHash) { m_uBrainTreeHash = uHash; }
    unsigned int GetTeamValue() const { return m_uTeamValue; }
    std::vector<ZT_AIGoal*> const& GetGoals() const { return m_apxGoals; }
    // Takes the goal (owned from now on).
    void AddGoal(ZT_AIGoal* pxGoal) { m_apxGoals.push_back(pxGoal); }
    std::vector<CustomEvent> const& GetCustomEvents() const { return m_axCustomEvents; }
    void SetCustomEvents(std::vector<CustomEvent> axEvents) { m_axCustomEvents = std::move(axEvents); }

    // What the team brains learn of the level's teams (their default
    // neighbours): the teams in guid order, their sides, goals and the
    // goals' priorities; making and storing goals stays neutral.
    static ZT_Team_BrainNeighbours& GetBrainAnswers();

    static bool IsMultiSquadType(unsigned int uGoalType) { return uGoalType == 4 || uGoalType == 26 || uGoalType == 28; }

    static Tolva_EntityHashTable<ZT_ServerEntity_Team>& GetList() { return s_xList; }

    // Each goal becomes the assigned goal again of the squads its record
    // lists (a squad holds its goal by pointer, which no record keeps).
    void LinkGoalsToSquads() const;

private:
    void SendGoalEventsIfNeeded();
    void SendGoalEvents(ZT_AIGoal& rxGoal);
    void HandleModifyGoals(Tolva_Message const& rxMessage);
    void HandleSetGoalState(Tolva_Message const& rxMessage);
    void HandleGoalActivation(Tolva_Message const& rxMessage, bool bActive);
    // The payload, or false (a console line) when it is shorter than uSize.
    bool ReadPayload(Tolva_Message const& rxMessage, void* pDst, unsigned int uSize) const;
    void DestroyGoals(std::vector<ZT_AIGoal*>& rapxGoals) const;
    bool ReadOwnRecord(Tolva_RecordReader& rxIn, unsigned int uVersion);

    std::vector<CustomEvent> m_axCustomEvents;
    std::vector<ZT_AIGoal*> m_apxGoals; // owned
    unsigned int m_uAllegianceHash = 0;
    unsigned int m_uBrainTreeHash = 0;
    unsigned int m_uTeamValue = 0;

private:
    static Tolva_EntityHashTable<ZT_ServerEntity_Team> s_xList;
};
