// Squads, goals, teams and barks together, each reaching the others
// through its default neighbours: a team's goal runs on a real squad, a bark
// exchange runs between a real squad's members, and a squad going mid
// exchange frees the shared entry.
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree_System.h"
#include "Project/Kovo/Behaviour/Kovo_BehaviourParams.h"
#include "Project/Kovo/Core/Kovo_Brain_StorageSystem.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_AIGoal.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Team.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_Team_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/StaticMessages/ZT_StaticMessage_Payloads.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Squad.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Team.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Organisation_BrainInterfaces.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tests/Tolva/Independent/Entity/Tolva_TestNumberedEvents.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zt_aiorganisation_test
{
using Squad = ZT_ServerEntity_Squad;
using Actor = ZT_ServerEntity_Actor;
using Team = ZT_ServerEntity_Team;
constexpr unsigned int kuTreeA = 0xA1u, kuTreeB = 0xB2u;
constexpr unsigned int kuGruntPair = 0x25205D38u;

// A squad (with its brain) whose goal events are noted by number.
class EventSquad final : public Squad
{
public:
    explicit EventSquad(unsigned int uGuid) : Squad(kusClassID, uGuid)
    {
        Tolva_TestNumberedEvents::Set(*this, {10045, 10046, 10047, 10048, 10049, 10050, 10051});
        SetAllegiance(kuAxisAllegiance);
        CreateAndInitialiseBrain();
    }
    void SendMessageBlock(Tolva_Entity_StaticMessageBlock& rxBlock) override { m_aiEvents.push_back(rxBlock.GetIndex()); }
    std::vector<int> m_aiEvents;
};

// The dialogue side of barks: every actor a grunt with a brain and voice 0,
// one call/response entry (two grunts, category 5), lines noted; the actors,
// players' absence and squads are the defaults'.
class Dialogue final : public ZT_SquadBark_Neighbours
{
public:
    Dialogue() { Install(this); }
    ~Dialogue() override { Install(nullptr); }
    bool FindActor(unsigned int uGuid, Actor& rxActor) const override
    {
        if (!ZT_SquadBark_Neighbours::FindActor(uGuid, rxActor))
            return false;
        rxActor.bHasBrain = true;
        rxActor.uAITypeHash = Tolva_GetHashID("Grunt");
        rxActor.uVoice = 0;
        return true;
    }
    void GetPlayerPositions(std::vector<Tolva_Vector_3>& raxPositions) const override { raxPositions = {Tolva_Vector_3()}; }
    ZT_CallResponseScript* FindCallResponseScript(unsigned int uCombo, unsigned int uCategory) const override
    {
        return uCombo == kuGruntPair && uCategory == 5 ? &m_xEntry : nullptr;
    }
    unsigned int GetBarkLine(unsigned int uVoice, unsigned int uCategory) const override { return uVoice * 60 + uCategory; }
    void PlayLine(unsigned int uGuid, unsigned int uLine) override { m_axSaid.push_back(std::to_string(uGuid) + ":" + std::to_string(uLine)); }

    using Actor = ZT_SquadBark_Neighbours::Actor;
    mutable ZT_CallResponseScript m_xEntry{999, 999, 601, 602, 0, 0};
    std::vector<std::string> m_axSaid;
};

class ZT_AIOrganisationTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        LocalServerWithPhysics::SetUp();
        Squad::InitialiseMempools();
        for (unsigned int const uHash : {kuTreeA, kuTreeB})
        {
            Kovo_BehaviourTree* const pxTree = new Kovo_BehaviourTree(uHash);
            pxTree->AdoptNodes(Kovo_BehaviourParams::Create(1004, 1004));
            ASSERT_TRUE(Kovo_BehaviourTree_System::AddBT(pxTree));
        }
    }
    void TearDown() override
    {
        for (std::unique_ptr<EventSquad>& rpxSquad : m_apxSquads)
            if (rpxSquad)
                rpxSquad->PreDestructionShutdown();
        m_apxSquads.clear();
        if (m_pxTeam)
            m_pxTeam->PreDestructionShutdown();
        m_pxTeam.reset();
        ZT_Brain_Team::DestroyAxisBrain();
        m_apxActors.clear();
        Squad::ShutdownMempools();
        Kovo_BehaviourTree_System::Test_Reset();
        Kovo_Brain_StorageSystem::DiscardQueuedMessages();
        ZT_AIGoal::Test_Reset();
        LocalServerWithPhysics::TearDown();
    }
    EventSquad& MakeSquad(unsigned int uGuid, std::vector<std::pair<unsigned int, Tolva_Vector_3>> const& raxMembers)
    {
        m_apxSquads.emplace_back(new EventSquad(uGuid));
        for (auto const& [uActor, xAt] : raxMembers)
        {
            m_apxActors.emplace_back(new Actor(Actor::kusClassID, uActor));
            m_apxActors.back()->SetPosition(xAt);
            m_apxActors.back()->SetAllegiance(Squad::kuAxisAllegiance);
            m_apxSquads.back()->AddMember(uActor);
        }
        Tolva_TimersTestAccess::SetFrameNumber(++m_uFrame);
        m_apxSquads.back()->ThreadedUpdate();
        return *m_apxSquads.back();
    }
    static void Send(Tolva_Entity_Server& rxTo, unsigned short usID, void* pData = nullptr, unsigned int uSize = 0)
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = usID;
        xMessage.uTargetGuid = rxTo.GetGuid();
        xMessage.pData = pData;
        xMessage.uDataSize = uSize;
        EXPECT_TRUE(rxTo.HandleMessage(&xMessage));
    }

    unsigned int m_uFrame = 0;
    std::vector<std::unique_ptr<Actor>> m_apxActors;
    std::vector<std::unique_ptr<EventSquad>> m_apxSquads;
    std::unique_ptr<Team> m_pxTeam;
};

TEST_F(ZT_AIOrganisationTest, ATeamsGoalRunsOnARealSquadUntilTheSquadEmpties)
{
    EventSquad& rxSquad = MakeSquad(7001, {{501, Tolva_Vector_3(1.0f, 0.0f, 0.0f)}, {502, Tolva_Vector_3(3.0f, 0.0f, 0.0f)}});
    Kovo_Brain_OwnerInterface const* const pxOwner = rxSquad.GetBrain()->GetOwnerInterface();
    ASSERT_NE(dynamic_cast<ZT_Squad_BrainInterface const*>(pxOwner), nullptr) << "the squad brain's owner";
    EXPECT_EQ(pxOwner->GetOwnerGuid(), 7001u);

    m_pxTeam.reset(static_cast<Team*>(Team::Create(5451)));
    ZT_AIGoal* const pxGoal = new ZT_AIGoal(5451);
    pxGoal->GetCurrentState()->uGoalType = ZT_AIGoal::ZT_AI_GOAL_DEFEND_LOCATION;
    pxGoal->GetCurrentState()->uBehaviourTreeHash = kuTreeB;
    auto pxSecond = std::make_unique<ZT_GoalState>();
    pxSecond->uGoalType = ZT_AIGoal::ZT_AI_GOAL_INVESTIGATE;
    pxSecond->uBehaviourTreeHash = kuTreeA;
    pxGoal->AddState(std::move(pxSecond));
    m_pxTeam->AddGoal(pxGoal);

    pxGoal->AssignGoal(7001);
    EXPECT_EQ(rxSquad.GetAssignedGoal(), pxGoal);
    EXPECT_EQ(rxSquad.GetBrain()->GetCurrentTreeHash(), kuTreeB);
    std::vector<unsigned int> auSquads;
    ZT_Team_GoalNeighbours::Get().GetAssignedSquadGuids(*pxGoal, auSquads);
    EXPECT_EQ(auSquads, std::vector<unsigned int>{7001u});
    Tolva_Vector_3 xAt;
    ASSERT_TRUE(ZT_Team_SquadNeighbours::Get().GetSquadPosition(7001, xAt));
    EXPECT_FLOAT_EQ(xAt.x, 2.0f);
    std::vector<Tolva_Vector_3> axMembers;
    ZT_Team_SquadNeighbours::Get().GetMemberPositions(7001, axMembers);
    ASSERT_EQ(axMembers.size(), 2u);
    EXPECT_FLOAT_EQ(axMembers[1].x, 3.0f);
    EXPECT_FALSE(ZT_Team_SquadNeighbours::Get().GetSquadPosition(7099, xAt)) << "no such squad";

    // The team moves the goal to its second state: the squad runs its tree.
    ZT_Message_SetAIGoalState xState{pxGoal->GetGoalId(), 2};
    Send(*m_pxTeam, Team::kusMsgSetGoalState, &xState, sizeof xState);
    EXPECT_EQ(rxSquad.GetBrain()->GetCurrentTreeHash(), kuTreeA);
    ZT_Squad_Neighbours::GoalState xSeen;
    ASSERT_TRUE(ZT_Squad_Neighbours::Get().GetGoalState(*pxGoal, xSeen));
    EXPECT_EQ(xSeen.iType, 27);
    EXPECT_EQ(rxSquad.m_aiEvents, std::vector<int>{10046}) << "type 27 assigned";

    // Emptied, the squad gives its goal up on its next update.
    rxSquad.RemoveMember(501);
    rxSquad.RemoveMember(502);
    rxSquad.Update();
    EXPECT_EQ(rxSquad.GetAssignedGoal(), nullptr);
    EXPECT_TRUE(pxGoal->GetAssignedSquadGuids().empty());
    EXPECT_EQ(rxSquad.m_aiEvents, (std::vector<int>{10046, 10049}));
}

TEST_F(ZT_AIOrganisationTest, ABarkExchangeRunsBetweenARealSquadsMembers)
{
    Dialogue xDialogue;
    EventSquad& rxSquad = MakeSquad(7001, {{501, Tolva_Vector_3(10.0f, 0.0f, 0.0f)}, {502, Tolva_Vector_3(20.0f, 0.0f, 0.0f)}});
    Send(rxSquad, Squad::kusMsgBarksOff);
    EXPECT_FALSE(rxSquad.GetBarkHandler().AreBarksEnabled());
    Send(rxSquad, Squad::kusMsgBarksOn);
    ASSERT_TRUE(rxSquad.GetBarkHandler().AreBarksEnabled());

    ASSERT_TRUE(rxSquad.GetBarkHandler().PlayDialogue(5, 501, true)) << "the partner is found among the squad's members";
    EXPECT_TRUE(xDialogue.m_xEntry.IsInUse());
    for (float const fStep : {0.0f, 1.5f, 1.5f, 1.5f, 1.5f})
    {
        Tolva_TimersTestAccess::SetGameTime(fStep);
        rxSquad.Update();
    }
    EXPECT_EQ(xDialogue.m_axSaid, (std::vector<std::string>{"501:601", "502:602"}));
    EXPECT_FALSE(xDialogue.m_xEntry.IsInUse()) << "freed when the exchange ends";
    Tolva_TimersTestAccess::SetGameTime(0.0f);
}

TEST_F(ZT_AIOrganisationTest, ASquadGoingMidExchangeFreesTheEntry)
{
    Dialogue xDialogue;
    EventSquad& rxSquad = MakeSquad(7001, {{501, Tolva_Vector_3(10.0f, 0.0f, 0.0f)}, {502, Tolva_Vector_3(20.0f, 0.0f, 0.0f)}});
    ASSERT_TRUE(rxSquad.GetBarkHandler().PlayDialogue(5, 501, true));
    Tolva_TimersTestAccess::SetGameTime(0.0f);
    rxSquad.Update();
    ASSERT_TRUE(xDialogue.m_xEntry.IsInUse());
    rxSquad.PreDestructionShutdown();
    m_apxSquads.back().reset();
    EXPECT_FALSE(xDialogue.m_xEntry.IsInUse());
    EXPECT_EQ(xDialogue.m_axSaid, std::vector<std::string>{"501:601"}) << "the response is never said";
}
} // namespace zt_aiorganisation_test
