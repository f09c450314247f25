/*
 * Stands in for the goal and squad code around a team, so that a test or the fuzz harness can run
 * the team without real goals or squads. Goals and Squads each install themselves when constructed
 * and pass nullptr to Install when destroyed, so they must outlive the team's calls. Answers come
 * from plain data that the test fills in, and the team's calls change or add to that same data for
 * the test to inspect afterwards. Goals owns the FakeGoal objects behind the pointers it hands
 * out.
 */
#pragma once
// Recording goals and squads for the team entity's tests and fuzz harness.
// A goal is a FakeGoal handed out as a ZT_AIGoal pointer (the team never
// looks inside one); its stored form is the word 0x60A1 and its id.
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_Team_Neighbours.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include <map>
#include <memory>
#include <vector>

namespace ZT_TeamTestSupport
{
constexpr unsigned int kuGoalMarker = 0x60A1u;

// Only iId goes through WriteGoal and ReadGoal. A goal read back from a stream therefore has the
// defaults below for its type, tree, squads and flags until the test sets them.
struct FakeGoal
{
    int iId = 0;
    unsigned int uType = 2;
    int iPriority = 0;
    unsigned int uTree = 0;
    std::vector<unsigned int> auSquads;
    bool bVolume = true;
    bool bSquadSent = false, bMemberSent = false;
    bool bActive = true;
    // Lists the states SetCurrentState will accept. It starts empty, so even state 1, the initial
    // iCurrentState, is refused until the test adds it.
    std::map<int, unsigned int> xStateTrees; // state id -> tree
    int iCurrentState = 1;
    ZT_Team_GoalNeighbours::StateValues xLastValues;
    int iUnassigns = 0;
    std::vector<unsigned int> auPushes;
    // Set in place of freeing the object, so a test can still read the goal after the team has
    // given it up.
    bool bDestroyed = false;
};

// The cast only disguises the pointer, and Fake undoes it. Pass Fake nothing but goals that came
// from AsGoal, because a real ZT_AIGoal has a different layout.
inline ZT_AIGoal* AsGoal(FakeGoal* pxGoal) { return reinterpret_cast<ZT_AIGoal*>(pxGoal); }
inline FakeGoal& Fake(ZT_AIGoal& rxGoal) { return reinterpret_cast<FakeGoal&>(rxGoal); }
inline FakeGoal const& Fake(ZT_AIGoal const& rxGoal) { return reinterpret_cast<FakeGoal const&>(rxGoal); }

// The volume of every goal holds the positions with z below 0.
class Goals final : public ZT_Team_GoalNeighbours
{
public:
    Goals() { Install(this); }
    ~Goals() override { Install(nullptr); }

    // Each goal has its own allocation, so earlier pointers stay valid when the vector grows. Ids
    // are not checked: making id 3 twice gives two separate goals.
    FakeGoal* Make(int iId)
    {
        m_axGoals.push_back(std::make_unique<FakeGoal>());
        m_axGoals.back()->iId = iId;
        return m_axGoals.back().get();
    }
    ZT_AIGoal* ReadGoal(unsigned int, Tolva_RecordReader& rxIn) override
    {
        unsigned int uMarker = 0;
        int iId = 0;
        // The reads stop at the first failure, and a FakeGoal is made only once marker and id are
        // both in. A short or foreign record leaves m_axGoals as it was.
        if (!rxIn.Read(uMarker) || uMarker != kuGoalMarker || !rxIn.Read(iId))
            return nullptr;
        return AsGoal(Make(iId));
    }
    void WriteGoal(ZT_AIGoal const& rxGoal, Tolva_Chunk_Stream& rxStream) const override { rxStream << kuGoalMarker << Fake(rxGoal).iId; }
    void DestroyGoal(ZT_AIGoal* pxGoal) override { Fake(*pxGoal).bDestroyed = true; }
    int GetGoalId(ZT_AIGoal const& rxGoal) const override { return Fake(rxGoal).iId; }
    unsigned int GetGoalType(ZT_AIGoal const& rxGoal) const override { return Fake(rxGoal).uType; }
    int GetPriority(ZT_AIGoal const& rxGoal) const override { return Fake(rxGoal).iPriority; }
    unsigned int GetBehaviourTreeHash(ZT_AIGoal const& rxGoal) const override { return Fake(rxGoal).uTree; }
    void GetAssignedSquadGuids(ZT_AIGoal const& rxGoal, std::vector<unsigned int>& rauGuids) const override { rauGuids = Fake(rxGoal).auSquads; }
    bool HasGoalVolume(ZT_AIGoal const& rxGoal) const override { return Fake(rxGoal).bVolume; }
    bool Contains(ZT_AIGoal const& rxGoal, Tolva_Vector_3 const& rxPosition) const override { return Fake(rxGoal).bVolume && rxPosition.z < 0.0f; }
    bool GetSquadArrivalSent(ZT_AIGoal const& rxGoal) const override { return Fake(rxGoal).bSquadSent; }
    void SetSquadArrivalSent(ZT_AIGoal& rxGoal) override { Fake(rxGoal).bSquadSent = true; }
    bool GetFirstMemberArrivalSent(ZT_AIGoal const& rxGoal) const override { return Fake(rxGoal).bMemberSent; }
    void SetFirstMemberArrivalSent(ZT_AIGoal& rxGoal) override { Fake(rxGoal).bMemberSent = true; }
    void SetCurrentStateValues(ZT_AIGoal& rxGoal, StateValues const& rxValues) override
    {
        Fake(rxGoal).xLastValues = rxValues;
        // Copied across so that GetPriority reports the new state's priority. The other values
        // stay in xLastValues alone.
        Fake(rxGoal).iPriority = rxValues.iPriority;
    }
    void SetCurrentStateActive(ZT_AIGoal& rxGoal, bool bActive) override { Fake(rxGoal).bActive = bActive; }
    bool SetCurrentState(ZT_AIGoal& rxGoal, int iStateId) override
    {
        FakeGoal& rxFake = Fake(rxGoal);
        auto const xIt = rxFake.xStateTrees.find(iStateId);
        // An unknown state changes neither the current state nor the tree. With {2: 0x10} in the
        // map, asking for 2 makes GetBehaviourTreeHash return 0x10, while asking for 3 returns
        // false and keeps the old hash.
        if (xIt == rxFake.xStateTrees.end())
            return false;
        rxFake.iCurrentState = iStateId;
        rxFake.uTree = xIt->second;
        return true;
    }
    void UnassignGoal(ZT_AIGoal& rxGoal, unsigned int) override
    {
        ++Fake(rxGoal).iUnassigns;
        Fake(rxGoal).auSquads.clear();
    }
    void PushBTToAssignedSquad(ZT_AIGoal& rxGoal, unsigned int uSquad) override { Fake(rxGoal).auPushes.push_back(uSquad); }

private:
    std::vector<std::unique_ptr<FakeGoal>> m_axGoals;
};

class Squads final : public ZT_Team_SquadNeighbours
{
public:
    struct Squad
    {
        Tolva_Vector_3 xPosition;
        std::vector<Tolva_Vector_3> axMembers;
        ZT_AIGoal* pxAssigned = nullptr;
    };
    Squads() { Install(this); }
    ~Squads() override { Install(nullptr); }

    bool GetSquadPosition(unsigned int uGuid, Tolva_Vector_3& rxPosition) const override
    {
        auto const xIt = m_xSquads.find(uGuid);
        if (xIt == m_xSquads.end())
            return false;
        rxPosition = xIt->second.xPosition;
        return true;
    }
    void GetMemberPositions(unsigned int uGuid, std::vector<Tolva_Vector_3>& raxPositions) const override
    {
        auto const xIt = m_xSquads.find(uGuid);
        // An unknown guid leaves the caller's vector as it came in, while a known one replaces its
        // whole content.
        if (xIt != m_xSquads.end())
            raxPositions = xIt->second.axMembers;
    }
    // The index operator adds a squad when the guid is new, so from then on GetSquadPosition
    // succeeds for that guid.
    void SetAssignedGoal(unsigned int uGuid, ZT_AIGoal* pxGoal) override { m_xSquads[uGuid].pxAssigned = pxGoal; }
    void SetSquadValue(unsigned int uAllegiance, float fValue) override { m_axValues.push_back({uAllegiance, fValue}); }

    std::map<unsigned int, Squad> m_xSquads;
    // Keeps each call in order, repeats included, so a test can check how often a value was sent
    // as well as the last one.
    std::vector<std::pair<unsigned int, float>> m_axValues;
};
} // namespace ZT_TeamTestSupport
