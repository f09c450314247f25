#pragma once
// ZT_Brain_Team: the brain of one side of the fight. It runs a goal-assignment
// tree over its side's AI goals, keeps them in two lists (the level's goals,
// sorted by priority, and the runtime goals it owns) and for the axis side
// makes a set of goals of its own when a level starts.
//
//   ZT_Brain_Team* pxAxis = ZT_Brain_Team::CreateAxisBrain(0);   // tree 0x9D7CA144
//   pxAxis->PostLoadInitialise();                                // the level's and the runtime goals
//   ZT_Brain_Team::DestroyAxisBrain();
//
// Runtime goals of the axis brain, in order (identifiers run on from 10000):
// "Search For Player " (26), per player "Attack Player n" (25, the player's
// entity) and "Investigate n" (27, likewise), and in survival mode one
// "Capture CP(Survival) n" (29), ten "Support (Survival) n" (5), five
// "Sniper n" (4) and ten "Search For Player Survival n" (30); last "Hide"
// (28). The players are the lobby's, or one without a lobby.
//
// Goals, the level's team entities and the lobby players' entities belong to
// the squads' organisation; the brain reaches them through an installable
// ZT_Team_BrainNeighbours (by default the level's team entities answer with
// their sides and goals; goals are made, linked, read and written as
// ZT_AIGoal does; no player has an entity).
//
// Record, version 2: u32 version, the framework brain's record, u32 runtime
// goal count, each goal's record in list order. Version 1 and 0 hold no goals;
// a newer version, a count that cannot fit the bytes left and a goal that does
// not read are refused with a console line (no goal is kept from the record).
//
// Threads: main thread (the statics too).
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Organisation_BrainInterfaces.h"

#include <vector>

class ZT_AIGoal;
class Tolva_RecordReader;

class ZT_Team_BrainNeighbours
{
public:
    // What a runtime goal is made with.
    struct GoalSpec
    {
        unsigned int uType = 0;
        unsigned int uIdentifier = 0;
        unsigned int uColour = 0;
        unsigned int uTargetGuid = 999;
        char acName[48] = {};
    };
    virtual ~ZT_Team_BrainNeighbours() = default;
    // The level's team entities: how many, each one's side-name hash and goals.
    virtual unsigned int GetNumTeams() const { return 0; }
    virtual unsigned int GetTeamSideHash(unsigned int /*uTeam*/) const { return 0; }
    virtual unsigned int GetNumTeamGoals(unsigned int /*uTeam*/) const { return 0; }
    virtual ZT_AIGoal* GetTeamGoal(unsigned int /*uTeam*/, unsigned int /*uGoal*/) const { return nullptr; }
    // The goal operations default to ZT_AIGoal's own (ZT_Brain_Team_Goals.cpp).
    // The current state's priority.
    virtual int GetGoalPriority(ZT_AIGoal const&) const;
    // A new goal with no owning team (guid 999) and the default tree of its
    // type; null when none is made.
    virtual ZT_AIGoal* CreateGoal(GoalSpec const&);
    // Unlinks the goal from its squads and deletes it.
    virtual void DestroyGoal(ZT_AIGoal*);
    // A loaded goal: each listed squad without a goal takes it.
    virtual void LinkGoalToSquads(ZT_AIGoal&);
    virtual void WriteGoal(ZT_AIGoal const&, Tolva_Chunk_Stream&) const;
    // A new goal read from the record; null when it does not read.
    virtual ZT_AIGoal* ReadGoal(Tolva_RecordReader&);
    // The entity of lobby player uIndex; false when it is not flagged as
    // having one (by default the engine lobby's players and their assigned
    // guids, ZT_Brain_Team_LobbyAnswers.cpp).
    virtual bool GetLobbyPlayerEntityGuid(unsigned int uIndex, unsigned int& ruGuid) const;

    static void Install(ZT_Team_BrainNeighbours* pxNeighbours);
    static ZT_Team_BrainNeighbours& Get();

private:
    static inline ZT_Team_BrainNeighbours* s_pxCurrent = nullptr;
};

class ZT_Brain_Team final : public Kovo_Brain
{
public:
    static constexpr unsigned int kuRecordVersion = 2;
    static constexpr unsigned int kuDefaultTreeHash = 0x9D7CA144u;
    static constexpr unsigned int kuAxisSideHash = 0x002DE7A1u; // "axis"
    static constexpr unsigned int kuFirstRuntimeGoalID = 10000;
    static constexpr unsigned int s_uMAX_NO_CAPTURE_CP_GOALS = 1;
    static constexpr unsigned int s_uMAX_NO_SUPPORT_GOALS = 10;
    static constexpr unsigned int s_uMAX_NO_SNIPER_GOALS = 5;

    // The existing brain of the side, or a new one starting on the tree (0: the default tree).
    static ZT_Brain_Team* CreateAxisBrain(unsigned int uTreeHash);
    static ZT_Brain_Team* CreateAlliedBrain(unsigned int uTreeHash);
    static void DestroyAxisBrain();
    static void DestroyAlliedBrain();
    static ZT_Brain_Team* GetAxisBrain() { return s_pxAxisTeamBrain; }
    static ZT_Brain_Team* GetAlliedBrain() { return s_pxAlliedTeamBrain; }

    // The runtime goals of the axis side, in order, for a player count, the
    // players' entities (999 without one) and the mode.
    static std::vector<ZT_Team_BrainNeighbours::GoalSpec> MakeRuntimeGoalSpecs(unsigned int uNumPlayers,
                                                                               unsigned int const* puPlayerGuids,
                                                                               bool bSurvival);

    ZT_Brain_Team(ZT_Team_BrainInterface* pxInterface, bool bAxis, unsigned int uTreeHash);
    ~ZT_Brain_Team() override;

    unsigned int GetBehaviourSize(unsigned int uType) const override;
    Kovo_Behaviour* CreateBehaviourHere(unsigned int uType, void* pMemory) override;
    // The framework's update; a brain left without a tree gets its initial tree again.
    void DoPerFrameUpdate(float fTimeStep) override;
    void PostLoadInitialise() override;
    // A brain read with a checkpoint, whose level's post-load pass does not
    // run again: the level goals are its side's team entities' again, the
    // runtime goals it read go back to their squads (none is made), and it
    // runs on with its tree as read (Kovo_Brain::ResumeAfterLoad). Nothing
    // for a running brain.
    void ResumeAfterCheckpointLoad();
    void Shutdown() override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    // A stable sort of the level goals, ascending priority.
    void SortGoals();
    void DoRenderDebugInfo() {}

    bool IsAxis() const { return m_bAxis; }
    bool GoalsLoaded() const { return m_bGoalsLoaded; }
    std::vector<ZT_AIGoal*> const& GetLevelGoals() const { return m_apxLevelGoals; }
    std::vector<ZT_AIGoal*> const& GetRuntimeGoals() const { return m_apxRuntimeGoals; }
    std::vector<ZT_AIGoal*> const& GetAllGoals() const { return m_apxAllGoals; }

private:
    static ZT_Brain_Team* CreateBrain(ZT_Brain_Team*& rpxSlot, bool bAxis, unsigned int uTreeHash);
    static void DestroyBrain(ZT_Brain_Team*& rpxSlot);
    void CreateRuntimeGoals();
    void GatherLevelGoals();
    void DestroyRuntimeGoals();

    static inline ZT_Brain_Team* s_pxAxisTeamBrain = nullptr;
    static inline ZT_Brain_Team* s_pxAlliedTeamBrain = nullptr;

    ZT_Team_BrainInterface* m_pxInterface; // owned
    std::vector<ZT_AIGoal*> m_apxLevelGoals;
    std::vector<ZT_AIGoal*> m_apxRuntimeGoals; // owned
    std::vector<ZT_AIGoal*> m_apxAllGoals;
    bool m_bAxis;
    bool m_bGoalsLoaded = false;
};
