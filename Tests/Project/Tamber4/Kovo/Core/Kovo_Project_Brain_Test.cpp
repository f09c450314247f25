#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"

#include "Project/Kovo/Behaviour/Kovo_Behaviour.h"
#include "Project/Kovo/Behaviour/Kovo_BehaviourParams.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree_System.h"
#include "Project/Kovo/Core/Kovo_Brain_StorageSystem.h"
#include "Project/Kovo/Core/Kovo_System.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_FollowVIP_Neighbours.h"
#include "Project/Tamber4/Kovo/Behaviour/ZT_BehaviourTypes.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Neighbours.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_RelocationData.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_System.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Tests/Project/Tamber4/Game/Independent/Core/ZT_TestBlueprints.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace kovo_project_brain_test
{
using Brain = Kovo_Project_Brain;
// The guid the brain gets from its owner. It also shows up inside the packed values Fake records,
// for instance 60009 for attacker 9 and this observer.
constexpr unsigned int kuOwner = 60;

// The owner a brain is built on. CanUpdateBehaviours overwrites the caller's flag, so clearing
// m_bCanUpdate is enough to hold the brain's updates back.
class Owner : public Kovo_Brain_OwnerInterface
{
public:
    unsigned int GetOwnerGuid() const override { return kuOwner; }
    void CanUpdateBehaviours(bool& rbCan) const override { rbCan = m_bCanUpdate; }
    bool m_bCanUpdate = true;
};

// What vision, investigations, reactions and vehicles would answer.
class Fake : public Kovo_Project_BrainNeighbours
{
public:
    // The state is written even when the answer is false, so a test may leave m_uPredicted set and
    // switch the record off through m_bVisionRecord alone.
    bool GetPredictedValidationState(unsigned int, unsigned int, unsigned int& ruState) const override
    {
        ruState = m_uPredicted;
        return m_bVisionRecord;
    }
    bool HasPropagatingTimer(unsigned int) const override { return m_bPropagating; }
    bool HasAcquiringTimer(unsigned int) const override { return m_bAcquiring; }
    // Packs both guids into one number: attacker 9 and observer 60 give 60009. The two stay
    // distinguishable as long as the attacker's guid is below 1000.
    void MarkAcquired(unsigned int uAttacker, unsigned int uObserver) override { m_auAcquired.push_back(uAttacker + uObserver * 1000); }
    bool HasStartedInvestigation(unsigned int) const override { return m_bInvestigating; }
    void InvestigationFailed(unsigned int) override { ++m_uFailed; }
    // Keeps the force flag in the lowest bit: reaction 0x10 is recorded as 0x21 when forced and as
    // 0x20 when not. Expected values below are built the same way.
    bool TriggerAIReaction(unsigned int, unsigned int uReaction, bool bForce) override
    {
        m_auReactions.push_back(uReaction * 2 + (bForce ? 1 : 0));
        return true;
    }
    // Two counters, so a test can tell a stop limited to low-priority reactions (m_uStopped) from
    // a stop of whatever runs (m_uStoppedAll).
    void StopCurrentReaction(unsigned int, bool bOnlyLow) override { ++(bOnlyLow ? m_uStopped : m_uStoppedAll); }
    unsigned int GetSquadBestThreat(unsigned int) const override { return m_uThreat; }
    // Guid 500 is the one AI actor in these tests; other guids, such as 12 or 77, count as
    // players.
    bool IsAIActor(unsigned int uGuid) const override { return uGuid == 500; }
    bool AcceptsDamageMessage(unsigned int) const override { return true; }
    // The vehicle's state is fixed at 2, and m_bPassenger decides whether the brain is told that
    // it rides in one.
    bool GetPassengerVehicleAlertState(unsigned int, unsigned int& ruState) const override
    {
        ruState = 2;
        return m_bPassenger;
    }
    // Packs the target and the whole part of the x coordinate: target 7 at x = 3 is recorded as
    // 703.
    void RegisterDelayedVisualEvent(unsigned int, unsigned int uTarget, Tolva_Vector_3 const& rxAt) override
    {
        m_auVisualEvents.push_back(uTarget * 100 + static_cast<unsigned int>(rxAt.x));
    }
    bool IsInCombat(unsigned int) const override { return m_bInCombat; }
    bool IsRunningReactionOfEvent(unsigned int, unsigned int uEvent) const override { return uEvent == m_uRunningEvent; }
    // The facts are copied out whatever the answer, so m_bCombatFacts alone decides whether the
    // brain may use them.
    bool GetCombatFacts(unsigned int, unsigned int, CombatFacts& rxOut) const override
    {
        rxOut = m_xCombat;
        return m_bCombatFacts;
    }
    bool m_bCombatFacts = false;
    CombatFacts m_xCombat;
    bool CanLearn(unsigned int) const override { return true; }
    bool GetLKPFacts(unsigned int, unsigned int, LKPFacts& rxOut) const override
    {
        rxOut = m_xLKP;
        return m_bLKP;
    }
    // m_bDueSound answers both kinds of question, while m_bAnySound answers only when the caller
    // accepts any sound. That lets a test see which question the brain asked.
    bool HasDueSoundFrom(unsigned int, unsigned int, bool bAny) const override { return m_bDueSound || (bAny && m_bAnySound); }
    // The target is multiplied by zero, so the entry is the squared radius alone and can be
    // compared directly with a value such as 80 * 80.
    void PropagateVisionRadial(unsigned int, unsigned int uTarget, float fRadiusSq) override
    {
        m_afPropagated.push_back(fRadiusSq + static_cast<float>(uTarget) * 0.0f);
    }
    // The tower is reported as active each time; tests vary whether there is one, how many
    // operators it has and whether it holds the target.
    bool FindRelayTower(Tolva_Vector_3 const&, Tolva_Vector_3 const&, unsigned int& ruOperators, bool& rbActive,
                        bool& rbHoldsOther) const override
    {
        ruOperators = m_uOperators;
        rbActive = true;
        rbHoldsOther = m_bTowerHoldsTarget;
        return m_bTower;
    }
    // Observer first this time: observer 60 and target 12 are recorded as 60012.
    void PropagateVisionAfterShot(unsigned int uObserver, unsigned int uTarget) override
    {
        m_auShotPropagations.push_back(uObserver * 1000 + uTarget);
    }
    bool HasEquipmentFired(unsigned int) const override { return m_bEquipmentFired; }
    bool m_bEquipmentFired = false;
    std::vector<unsigned int> m_auShotPropagations;
    bool IsFlinching(unsigned int) const override { return m_bFlinching; }
    bool IsReactionBlocked(unsigned int) const override { return m_bBlocked; }
    // Fixed at true, which is what lets guid 999 read state 4 once a second player exists.
    bool CouldSeeTrackedPlayer(unsigned int) const override { return true; }
    bool m_bBlocked = false;
    bool m_bFlinching = false;
    bool m_bTower = false, m_bTowerHoldsTarget = true;
    // Four operators are enough for a radio call in the test below, and three are refused there.
    unsigned int m_uOperators = 4;
    bool m_bLKP = false, m_bDueSound = false, m_bAnySound = false;
    LKPFacts m_xLKP;
    std::vector<float> m_afPropagated;

    bool m_bVisionRecord = false, m_bPropagating = false, m_bAcquiring = false, m_bInvestigating = false, m_bPassenger = false;
    // 999 is the brain's answer for having no target, so a test that does not set m_uThreat runs
    // without one.
    unsigned int m_uPredicted = 0, m_uThreat = 999, m_uFailed = 0, m_uStopped = 0, m_uStoppedAll = 0;
    bool m_bInCombat = false;
    unsigned int m_uRunningEvent = 0;
    std::vector<unsigned int> m_auAcquired, m_auReactions, m_auVisualEvents;
};

// Installs a fresh Fake for each test and takes it out in TearDown, before the members are
// destroyed, so the installed pointer does not outlive the object it names.
class Kovo_Project_BrainTest : public testing::Test
{
protected:
    void SetUp() override { Kovo_Project_BrainNeighbours::Install(&m_xFake); }
    void TearDown() override { Kovo_Project_BrainNeighbours::Install(nullptr); }
    // Hands the brain a message made of raw payload bytes and returns whether it was handled. The
    // payload is a by-value parameter, so the bytes stay valid until HandleMessage has returned.
    bool Send(unsigned short usID, std::vector<unsigned char> aucPayload)
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = usID;
        // An empty vector may return a non-null data pointer, so null is set explicitly. The
        // message without a payload is then the same one on each platform.
        xMessage.pData = aucPayload.empty() ? nullptr : aucPayload.data();
        xMessage.uDataSize = static_cast<unsigned int>(aucPayload.size());
        return m_xBrain.HandleMessage(&xMessage);
    }
    // An active brain whose threat 12 is seen while a propagating timer
    // runs: a close-combat reaction is due whatever the distance.
    void ActivateWithCloseCombatDue()
    {
        // The queue is static and shared with other tests, so it is emptied here to let the counts
        // that follow start from zero.
        Kovo_Brain_StorageSystem::DiscardQueuedMessages();
        m_xBrain.Initialise();
        Tolva_Message xActivate;
        // Message 3 activates the brain. It comes after Initialise and before the threat is set,
        // so activation itself runs without a target.
        xActivate.usMsgID = 3;
        m_xBrain.HandleMessage(&xActivate);
        m_xFake.m_uThreat = 12;
        m_xFake.m_bCombatFacts = true;
        m_xFake.m_xCombat.bSighting = true;
        m_xFake.m_bPropagating = true;
    }
    // Order matters here: the brain is built last from the owner's address and destroyed first, so
    // the owner outlives it.
    Fake m_xFake;
    Owner m_xOwner;
    Brain m_xBrain{&m_xOwner};
};

TEST_F(Kovo_Project_BrainTest, StaticBehavioursComeOnceInOrderAndASecondMovementIsRefused)
{
    m_xBrain.CreateStaticBehaviours();
    Kovo_Behaviour* const apxStatic[] = {m_xBrain.GetMovementBehaviour(), m_xBrain.GetLookHandler(),
                                         m_xBrain.GetAimingAndFiringBehaviour(), m_xBrain.GetChangeWeaponBehaviour()};
    // Same order as the getters above: movement, look handler, aiming and firing, change weapon.
    // The loop pairs the two arrays by index, so they have to change together.
    constexpr unsigned int kauTypes[] = {5, 1073, 1002, 1006};
    for (unsigned int u = 0; u < 4; ++u)
    {
        SCOPED_TRACE(kauTypes[u]);
        ASSERT_NE(apxStatic[u], nullptr);
        EXPECT_EQ(apxStatic[u]->GetTypeID(), kauTypes[u]);
        EXPECT_TRUE(apxStatic[u]->IsActive()) << "activated as it is made";
    }
    EXPECT_GT(apxStatic[0]->GetUniqueID(), 0u);
    // Unique ids grow as behaviours are made, so the first one being lower than the last shows
    // that movement came before change weapon.
    EXPECT_LT(apxStatic[0]->GetUniqueID(), apxStatic[3]->GetUniqueID()) << "made in order";
    // A second call has to leave the existing behaviours alone. A movement made anew would show up
    // as a different pointer in the next check.
    m_xBrain.CreateStaticBehaviours();
    EXPECT_EQ(m_xBrain.GetMovementBehaviour(), apxStatic[0]) << "only missing ones are made";
    EXPECT_EQ(m_xBrain.CreateBehaviour(5), nullptr) << "one movement behaviour per brain";
    // Storage supplied by the caller makes no difference: the brain already has a movement, so
    // building a second one in this buffer is refused as well.
    unsigned char aucBlock[1024];
    EXPECT_EQ(m_xBrain.CreateBehaviourHere(5, aucBlock), nullptr);
}

// The movement, with its four link traversers by value, outgrows the top
// pool block: the brain builds it in storage of its own size, never in a
// pool block, and the same storage serves the next one. The last byte of
// the object is written and read back, so ASan sees the whole object lies
// inside what was handed out.
TEST_F(Kovo_Project_BrainTest, AMovementLargerThanTheTopBlockIsBuiltWholeOutsideThePools)
{
    EXPECT_EQ(m_xBrain.GetBehaviourSize(5), sizeof(ZT_Behaviour_Movement));
    void const* pFirst = nullptr;
    // Two rounds, because reuse shows only on the second one: the movement is destroyed at the end
    // of each round, and the next has to come back at the address kept in pFirst.
    for (int iRound = 0; iRound < 2; ++iRound)
    {
        SCOPED_TRACE(iRound);
        Kovo_Behaviour* pxNode = m_xBrain.CreateBehaviour(5);
        ASSERT_NE(pxNode, nullptr);
        auto* const pxMove = dynamic_cast<ZT_Behaviour_Movement*>(pxNode);
        ASSERT_NE(pxMove, nullptr);
        // Adds up the blocks in use in all three pools. Together with the heap count that follows,
        // a zero leaves only the brain's own storage as the place of the object.
        EXPECT_EQ(m_xBrain.GetNumBlocksInUse(0) + m_xBrain.GetNumBlocksInUse(1) + m_xBrain.GetNumBlocksInUse(2), 0u);
        EXPECT_EQ(m_xBrain.GetNumHeapBehaviours(), 0u) << "the brain's own storage";
        if (iRound == 0)
            pFirst = pxNode;
        EXPECT_EQ(static_cast<void const*>(pxNode), pFirst) << "the storage is kept for the next movement";
        // Members from both ends keep what the constructor gave them.
        EXPECT_TRUE(pxMove->HasStoppedOnce());
        EXPECT_EQ(pxMove->GetLadderTraverser().GetOwner(), pxMove);
        // The object's last byte is at its start plus sizeof minus one, the farthest address that
        // still belongs to it.
        unsigned char* const pucEnd = reinterpret_cast<unsigned char*>(pxMove) + sizeof(ZT_Behaviour_Movement) - 1;
        // The byte belongs to a live object, so its value is kept and put back before
        // DestroyBehaviour runs the destructor on it.
        unsigned char const ucKept = *pucEnd;
        *pucEnd = 0xA5;
        EXPECT_EQ(*pucEnd, 0xA5);
        *pucEnd = ucKept;
        m_xBrain.DestroyBehaviour(pxNode);
    }
}

// Asks the factory for each type id and checks whether a node is made and which id it reports. Ids
// that belong to other kinds of brain must give null here.
TEST_F(Kovo_Project_BrainTest, NodeFactoryPairsGameTypesAndLeavesOtherBrainsTypesToTheFramework)
{
    struct Case
    {
        unsigned int uType;
        char const* szGameNode;   // null: the framework's node, or none
        // Kept apart from uType because the two can differ: 1072 makes a node that reports 1056.
        unsigned int uReported;
        bool bMade;
    };
    constexpr Case kaxCases[] = {
        {1074, nullptr, 1074, true},     // built: the aggressive survival search
        {1084, nullptr, 1084, true},    // built: the salute
        {1085, nullptr, 1085, true},    // built: clear area
        {1086, nullptr, 1086, true},    // built: follow VIP
        {1001, nullptr, 1001, true},    // built: the dead-body search
        {1082, nullptr, 1082, true},    // built: the satchel reaction
        {1072, nullptr, 1056, true},    // the survival location defend reports its base type
        {2000, nullptr, 2000, true},    // built: the cover manager
        {7, nullptr, 7, true},          // the framework's gamescene node
        {1004, nullptr, 0, false},      // squad brain
        {1011, nullptr, 0, false},
        {1036, nullptr, 0, false},      // team brain
        {1018, nullptr, 0, false},      // vehicle brain
        {1043, nullptr, 0, false},      // search light
        {1065, nullptr, 0, false},      // spawn manager
        {1075, nullptr, 0, false},      // the squad's survival search
    };
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.uType);
        Kovo_Behaviour* pxNode = m_xBrain.CreateBehaviour(rxCase.uType);
        // An assertion rather than an expectation: a wrong null or a wrong node would make the
        // checks after it meaningless.
        ASSERT_EQ(pxNode != nullptr, rxCase.bMade);
        if (!pxNode)
            continue;
        EXPECT_EQ(pxNode->GetTypeID(), rxCase.uReported);
        auto const* pxGame = dynamic_cast<ZT_Behaviour_Game const*>(pxNode);
        // A name in the row asks for a ZT_Behaviour_Game node, and null asks that the node not be
        // one.
        ASSERT_EQ(pxGame != nullptr, rxCase.szGameNode != nullptr);
        if (pxGame)
        {
            EXPECT_STREQ(pxGame->GetName(), rxCase.szGameNode);
        }
        m_xBrain.DestroyBehaviour(pxNode);
    }
    // Each node made in the loop was also destroyed there, so all pool blocks must have been given
    // back.
    EXPECT_EQ(m_xBrain.GetNumBlocksInUse(0) + m_xBrain.GetNumBlocksInUse(1) + m_xBrain.GetNumBlocksInUse(2), 0u);
}

// Walks one brain through a chain of stimuli. Because the brain remembers having been alerted, the
// rows depend on those before them.
TEST_F(Kovo_Project_BrainTest, AlertStateRisesWithKnowledgeAndFallsBackToFourNotZero)
{
    // No knowledge system (never initialised): the target is 999, so only
    // timers and investigations count.
    struct Step
    {
        char const* szWhat;
        bool bPropagating, bAcquiring, bInvestigating;
        unsigned int uState;
        bool bAlertFlag;
    };
    // The order is part of the test. With no stimulus the first row gives 0, but the fifth gives
    // 4, because the fourth had reached 2. An investigation then still gives 1, and its end leads
    // back to 4, not 0.
    constexpr Step kaxSteps[] = {
        {"nothing", false, false, false, 0, false},
        {"an acquiring timer", false, true, false, 1, true},
        {"an investigation", false, false, true, 1, true},
        {"a propagating timer", true, false, false, 2, true},
        {"nothing after state 2", false, false, false, 4, false},
        {"an investigation again", false, false, true, 1, true},
        {"and nothing", false, false, false, 4, false},
    };
    for (Step const& rxStep : kaxSteps)
    {
        SCOPED_TRACE(rxStep.szWhat);
        m_xFake.m_bPropagating = rxStep.bPropagating;
        m_xFake.m_bAcquiring = rxStep.bAcquiring;
        m_xFake.m_bInvestigating = rxStep.bInvestigating;
        m_xBrain.UpdateAlertState();
        EXPECT_EQ(m_xBrain.GetAlertState(), rxStep.uState);
        // The flag accompanies states 1 and 2 and is off for 0 and 4, so a brain that has calmed
        // down to 4 does not count as alert.
        EXPECT_EQ((m_xBrain.GetBrainFlags() & Brain::kucFlagAlert) != 0, rxStep.bAlertFlag);
    }
    // Forgetting the earlier alert is what lets the same situation give 0 again instead of 4.
    m_xBrain.ClearWasAlerted();
    m_xBrain.UpdateAlertState();
    EXPECT_EQ(m_xBrain.GetAlertState(), 0u);

    // With a target (the squad's best threat): a known state or a predicted
    // one alerts.
    m_xFake.m_uThreat = 77;
    // Known state 2 for the current target is enough for alert state 2, with no timer running.
    m_xBrain.SetKnownLKPState(77, 2);
    m_xBrain.UpdateAlertState();
    EXPECT_EQ(m_xBrain.GetAlertState(), 2u);
    // The known state goes back to 0 and the old alert is forgotten, so the prediction set next is
    // the only thing left that can raise the state.
    m_xBrain.SetKnownLKPState(77, 0);
    m_xBrain.ClearWasAlerted();
    m_xFake.m_bVisionRecord = true;
    m_xFake.m_uPredicted = 1;
    m_xBrain.UpdateAlertState();
    EXPECT_EQ(m_xBrain.GetAlertState(), 2u);

    // A passenger reports its vehicle's state.
    m_xFake.m_bPassenger = true;
    m_xBrain.ClearWasAlerted();
    // m_uPredicted still holds 1, but without a record the prediction does not count, so the
    // brain's own state drops to 0.
    m_xFake.m_bVisionRecord = false;
    m_xBrain.UpdateAlertState();
    EXPECT_EQ(m_xBrain.GetAlertState(), 0u);
    // The two getters part here: the alert state remains the brain's own 0, while the one for
    // animation takes the vehicle's 2.
    EXPECT_EQ(m_xBrain.GetAnimAlertState(), 2u);
}

// The sticky alert keeps a passive or suspicious brain at 4 and gives way to
// combat; cleared, the ordinary rules apply again.
TEST_F(Kovo_Project_BrainTest, TheStickyAlertHoldsFourBelowCombat)
{
    struct Step
    {
        char const* szWhat;
        bool bSticky, bPropagating, bInvestigating;
        unsigned int uState;
        bool bAlertFlag;
    };
    // An investigation alone would give 1, yet the sticky alert turns it into 4 with the flag off.
    // A propagating timer still brings 2, and once the sticky alert is cleared the investigation
    // counts as 1 again.
    constexpr Step kaxSteps[] = {
        {"sticky, nothing known", true, false, false, 4, false},
        {"sticky while investigating", true, false, true, 4, false},
        {"sticky in combat", true, true, false, 2, true},
        {"cleared while investigating", false, false, true, 1, true},
    };
    for (Step const& rxStep : kaxSteps)
    {
        SCOPED_TRACE(rxStep.szWhat);
        m_xBrain.SetStickyAlert(rxStep.bSticky);
        m_xFake.m_bPropagating = rxStep.bPropagating;
        m_xFake.m_bInvestigating = rxStep.bInvestigating;
        m_xBrain.UpdateAlertState();
        EXPECT_EQ(m_xBrain.GetAlertState(), rxStep.uState);
        EXPECT_EQ((m_xBrain.GetBrainFlags() & Brain::kucFlagAlert) != 0, rxStep.bAlertFlag);
    }
    // The combat row left its own was-alerted memory, which would give 4 here. Clearing it shows
    // whether the sticky alert left anything behind.
    m_xBrain.ClearWasAlerted();
    m_xFake.m_bInvestigating = false;
    m_xBrain.UpdateAlertState();
    EXPECT_EQ(m_xBrain.GetAlertState(), 0u) << "the sticky alert leaves no was-alerted mark of its own";
}

// Without installed neighbours the brain asks vision itself: its timers on
// any target and the target's record's prediction for this observer.
TEST(Kovo_Project_BrainVision, TheNeutralNeighboursAnswerFromVisionsRecords)
{
    // This test does not use the fixture, so no Fake is installed and Get returns the neutral
    // neighbours. Vision's records are static, so they are emptied before and after.
    ZT_Knowledge_Vision::Reset();
    Kovo_Project_BrainNeighbours const& rxNeutral = Kovo_Project_BrainNeighbours::Get();
    Owner xOwner;
    Brain xBrain{&xOwner};
    // Starts at 9, a value that none of the checks expects, so the 0 read further down has to have
    // been written by a call.
    unsigned int uState = 9;
    EXPECT_FALSE(rxNeutral.GetPredictedValidationState(7, kuOwner, uState)) << "no record";
    ZT_Knowledge_Vision::RegisterTarget(7);
    ZT_Knowledge_Vision::RegisterTarget(8);
    // A registered target has a record, so the answer turns true even though the predicted state
    // is still 0.
    EXPECT_TRUE(rxNeutral.GetPredictedValidationState(7, kuOwner, uState));
    EXPECT_EQ(uState, 0u) << "nothing buffered for this observer";
    xBrain.UpdateAlertState();
    EXPECT_EQ(xBrain.GetAlertState(), 0u);

    // An acquiring timer on one target makes the brain suspicious, a
    // propagating one on another alerts it; another observer's count not.
    ZT_Knowledge_Vision::Find(7)->AddVisionTimer(kuOwner + 1, ZT_Knowledge_Vision::TIMER_PROPAGATING);
    ZT_Knowledge_Vision::Find(8)->AddVisionTimer(kuOwner, ZT_Knowledge_Vision::TIMER_ACQUIRING);
    EXPECT_TRUE(rxNeutral.HasAcquiringTimer(kuOwner));
    // The propagating timer on target 7 belongs to observer 61, so observer 60 is left with its
    // acquiring timer on target 8 and reaches state 1, not 2.
    EXPECT_FALSE(rxNeutral.HasPropagatingTimer(kuOwner));
    xBrain.UpdateAlertState();
    EXPECT_EQ(xBrain.GetAlertState(), 1u);
    ZT_Knowledge_Vision::Find(7)->AddVisionTimer(kuOwner, ZT_Knowledge_Vision::TIMER_PROPAGATING);
    EXPECT_TRUE(rxNeutral.HasPropagatingTimer(kuOwner));
    // Both of this observer's timers run now, and the propagating one decides: the state is 2
    // rather than the 1 of the acquiring timer.
    xBrain.UpdateAlertState();
    EXPECT_EQ(xBrain.GetAlertState(), 2u);
    EXPECT_TRUE(xBrain.GetBrainFlags() & Brain::kucFlagAlert);

    // A sighting buffered in the record predicts combat for its observer.
    ZT_Knowledge_Vision::Find(7)->GetRelocationData().RegisterDetection(1.0f, 1.0f, Tolva_Vector_3(), kuOwner, 1, 0.0f);
    EXPECT_TRUE(rxNeutral.GetPredictedValidationState(7, kuOwner, uState));
    EXPECT_EQ(uState, 4u);

    // The attacker's record marked acquired ends this observer's timer on
    // it; a guid with no record marks nothing.
    Kovo_Project_BrainNeighbours& rxMarks = Kovo_Project_BrainNeighbours::Get();
    // Three marks, of which only the last matches the running timer in both target and observer: 9
    // has no record, the second names observer 61, the third is target 8 for observer 60.
    rxMarks.MarkAcquired(9, kuOwner);
    EXPECT_TRUE(rxNeutral.HasAcquiringTimer(kuOwner));
    rxMarks.MarkAcquired(8, kuOwner + 1);
    EXPECT_TRUE(rxNeutral.HasAcquiringTimer(kuOwner)) << "another observer's mark";
    rxMarks.MarkAcquired(8, kuOwner);
    EXPECT_FALSE(rxNeutral.HasAcquiringTimer(kuOwner));
    ZT_Knowledge_Vision::Reset();
    EXPECT_FALSE(rxNeutral.HasAcquiringTimer(kuOwner));
}

// Covers the state a brain keeps per target guid, including the special answers for AI actors and
// for guid 999.
TEST_F(Kovo_Project_BrainTest, KnownLastKnownPositionStates)
{
    // A guid that was never set reads 0.
    EXPECT_EQ(m_xBrain.GetKnownLKPState(12), 0u);
    EXPECT_EQ(m_xBrain.GetKnownLKPState(500), 4u) << "an AI actor has no record";
    m_xBrain.SetKnownLKPState(12, 2);
    EXPECT_EQ(m_xBrain.GetKnownLKPState(12), 2u);
    EXPECT_EQ(m_xFake.m_uFailed, 0u);
    // Going to 3 has side effects that going to 2 did not have: the neighbours are told that the
    // investigation failed, and a low-priority reaction is stopped.
    m_xBrain.SetKnownLKPState(12, 3);
    EXPECT_EQ(m_xBrain.GetKnownLKPState(12), 3u);
    EXPECT_EQ(m_xFake.m_uFailed, 1u) << "the investigation failed";
    EXPECT_EQ(m_xFake.m_uStopped, 1u) << "a low-priority reaction stops";
    // With one player, 999 is not a target that a state can be kept for, so the 3 is dropped and
    // the read gives 0.
    m_xBrain.SetKnownLKPState(999, 3);
    EXPECT_EQ(m_xBrain.GetKnownLKPState(999), 0u) << "one player: nothing for 999";

    // Several players: 999 reads 4 while a tracked player could be seen.
    class TwoPlayers : public ZT_Knowledge_Neighbours
    {
    public:
        unsigned int GetNumPlayers() const override { return 2; }
    } xTwo;
    ZT_Knowledge_Neighbours::Install(&xTwo);
    // The 4 comes from the player count and from Fake's CouldSeeTrackedPlayer, not from a stored
    // state. Real guids are unaffected: 12 keeps its 3.
    EXPECT_EQ(m_xBrain.GetKnownLKPState(999), 4u);
    EXPECT_EQ(m_xBrain.GetKnownLKPState(12), 3u);
    // xTwo is a local object, so it has to be taken out before the function returns.
    ZT_Knowledge_Neighbours::Install(nullptr);
}

// Sends each message once with a full payload and again with too few bytes. A short one must
// return false and leave no recorded call behind.
TEST_F(Kovo_Project_BrainTest, MessagesWithShortPayloadsDoNothing)
{
    // Creates the knowledge system, which is asserted before the messages are sent.
    m_xBrain.Initialise();
    ASSERT_NE(m_xBrain.GetKnowledgeSystem(), nullptr);
    // A reaction: u32 reaction, u8 force.
    EXPECT_TRUE(Send(0x8036, {0x10, 0, 0, 0, 1}));
    // The four bytes read lowest first as 0x10 and the fifth is the force flag, so Fake records
    // 0x10 * 2 + 1 = 0x21.
    EXPECT_EQ(m_xFake.m_auReactions, (std::vector<unsigned int>{0x21}));
    // Four bytes hold the reaction but not the force flag, so the message is refused rather than
    // taken as unforced.
    EXPECT_FALSE(Send(0x8036, {0x10, 0, 0, 0}));
    EXPECT_FALSE(Send(0x8036, {}));
    EXPECT_EQ(m_xFake.m_auReactions.size(), 1u);
    // The knowledge override: a byte.
    EXPECT_TRUE(Send(0x8083, {1}));
    EXPECT_TRUE(Send(0x8083, {0}));
    EXPECT_FALSE(Send(0x8083, {}));
    // Damage: kind 0 and the attacker.
    EXPECT_TRUE(Send(0x8009, {0, 0, 0, 0, 9, 0, 0, 0}));
    // Attacker 9 is marked acquired for this brain's owner: 9 + 60 * 1000 = 60009.
    EXPECT_EQ(m_xFake.m_auAcquired, (std::vector<unsigned int>{9 + kuOwner * 1000}));
    // The payload ends after the first of the attacker's four bytes. A brain that read on would go
    // past the end of the buffer.
    EXPECT_FALSE(Send(0x8009, {0, 0, 0, 0, 9}));
    EXPECT_FALSE(Send(0x8009, {1, 0, 0, 0, 9, 0, 0, 0})) << "another kind goes on to the framework";
    EXPECT_EQ(m_xFake.m_auAcquired.size(), 1u);
    // These two messages are handled with no payload at all, unlike the ones above.
    EXPECT_TRUE(Send(0x80A2, {}));
    EXPECT_TRUE(Send(0x80A1, {}));
    m_xBrain.Shutdown();
}

TEST_F(Kovo_Project_BrainTest, KnowledgeUpdatesRegisterWithTheSchedulerWhileActive)
{
    // The scheduler side comes up before the brain registers with it and goes down after the brain
    // has shut down.
    Kovo_System::Initialise();
    m_xBrain.Initialise();
    m_xBrain.RegisterCallbacks();
    // A handle of -1 means not registered. Both updates, knowledge and behaviour, get a handle of
    // their own and lose it again in UnregisterCallbacks.
    EXPECT_NE(m_xBrain.GetKnowledgeUpdateHandle(), -1);
    EXPECT_NE(m_xBrain.GetBehaviourUpdateHandle(), -1);
    m_xBrain.UnregisterCallbacks();
    EXPECT_EQ(m_xBrain.GetKnowledgeUpdateHandle(), -1);
    EXPECT_EQ(m_xBrain.GetBehaviourUpdateHandle(), -1);
    m_xBrain.Shutdown();
    Kovo_System::Shutdown();
}

TEST_F(Kovo_Project_BrainTest, CombatAgainstAIAndTheDelayedVisualEventFollowTheTarget)
{
    // Active, so the per-frame update runs.
    Tolva_Message xActivate;
    xActivate.usMsgID = 3;
    m_xBrain.HandleMessage(&xActivate);
    ASSERT_TRUE(m_xBrain.IsActive());
    m_xFake.m_uThreat = 500;   // an AI actor
    m_xBrain.DoPerFrameUpdate(0.1f);
    // Recorded without force, so the entry is the event times two with the lowest bit clear.
    EXPECT_EQ(m_xFake.m_auReactions, (std::vector<unsigned int>{Brain::kuCombatAgainstAIEvent * 2}));
    m_xFake.m_uThreat = 12;    // a player: the reaction of that event stops
    m_xFake.m_uRunningEvent = Brain::kuCombatAgainstAIEvent;
    // Taken as a baseline, because the calls before this point may already have counted a stop;
    // the check then asks for exactly one more.
    unsigned int const uStoppedBefore = m_xFake.m_uStoppedAll;
    m_xBrain.DoPerFrameUpdate(0.1f);
    EXPECT_EQ(m_xFake.m_auReactions.size(), 1u);
    EXPECT_EQ(m_xFake.m_uStoppedAll, uStoppedBefore + 1) << "the running reaction of that event stops";
    // Back to no target, so the frames that follow add no reaction of this kind.
    m_xFake.m_uThreat = 999;

    // One delayed visual event at a time, delivered when due unless in combat.
    Tolva_TimersTestAccess::SetLocalScaledTime(10.0f);
    // Registered at time 10 with a delay of 2, so it falls due at 12.
    m_xBrain.RegisterDelayedVisualEvent(7, Tolva_Vector_3(3.0f, 0.0f, 0.0f), 2.0f);
    // With no delay this one would be due at once. The empty list after the next frame shows that
    // the occupied slot turned it away.
    m_xBrain.RegisterDelayedVisualEvent(8, Tolva_Vector_3(4.0f, 0.0f, 0.0f), 0.0f);
    m_xBrain.DoPerFrameUpdate(0.1f);
    EXPECT_TRUE(m_xFake.m_auVisualEvents.empty()) << "not due yet; the second one was ignored";
    Tolva_TimersTestAccess::SetLocalScaledTime(12.0f);
    m_xBrain.DoPerFrameUpdate(0.1f);
    // 703 is target 7 at x = 3, so it is the first registered event that arrives, with its own
    // position.
    EXPECT_EQ(m_xFake.m_auVisualEvents, (std::vector<unsigned int>{703}));
    EXPECT_FALSE(m_xBrain.HasDelayedVisualEvent());
    m_xFake.m_bInCombat = true;
    m_xBrain.RegisterDelayedVisualEvent(9, Tolva_Vector_3(), 0.0f);
    m_xBrain.DoPerFrameUpdate(0.1f);
    EXPECT_EQ(m_xFake.m_auVisualEvents.size(), 1u) << "in combat: dropped";
    EXPECT_FALSE(m_xBrain.HasDelayedVisualEvent());
    // The clock is shared by the whole process, so it goes back to 0 for the tests that follow.
    Tolva_TimersTestAccess::SetLocalScaledTime(0.0f);
    m_xBrain.Shutdown();
}

class Kovo_Project_BrainBlueprintTest : public ZT_TestBlueprints::Fixture
{
};

// Initialises one brain from a blueprint without values and a second one after some values are
// set. The second has to take those and keep the defaults for the rest.
TEST_F(Kovo_Project_BrainBlueprintTest, BlueprintTuningTakesItsValuesOrDefaults)
{
    Owner xOwner;
    Tolva_Blueprint& rxActor = ZT_TestBlueprints::Add(Tolva_GetHashID("Actor"), Tolva_GetHashID("Soldier"));
    {
        // The first brain lives in its own scope, so the second starts fresh and cannot show a
        // value left over from the first pass.
        Brain xBrain(&xOwner);
        xBrain.InitialiseFromBlueprint(rxActor);
        EXPECT_EQ(xBrain.GetBurstPauseMin(), 1.0f);
        EXPECT_EQ(xBrain.GetBurstPauseMax(), 2.0f);
        EXPECT_EQ(xBrain.GetPauseGraphDistanceScale(), 100.0f);
        // The getter returns squared radii: 6400 is 80 squared and 1600 is 40 squared.
        EXPECT_EQ(xBrain.GetPropagationRadiusSq(true), 6400.0f);
        EXPECT_EQ(xBrain.GetPropagationRadiusSq(false), 1600.0f);
        EXPECT_EQ(xBrain.GetStopTuning(1), 0.385f);
        EXPECT_GE(xBrain.GetSniperDifficultyValue(0), 2.0f) << "at least 2";
        EXPECT_EQ(xBrain.GetConversationRole(), 0u) << "no role";
    }
    ZT_TestBlueprints::Set(rxActor, 0x34FDAA02u, 0.5f);
    ZT_TestBlueprints::Set(rxActor, Kovo_Project_Brain::kuConversationRoleParameter, Tolva_GetHashID("Guard"));
    ZT_TestBlueprints::Set(rxActor, 0x88D3C97Bu, 0.0f);   // 0 means 100
    Tolva_Blueprint& rxRadii = ZT_TestBlueprints::Add(0xF9288956u, 0xA29D2B5Du);
    // A radius of 10 comes back as 100, so the blueprint holds the plain distance and the brain
    // squares it. The other radius is not set and stays at 1600.
    ZT_TestBlueprints::Set(rxRadii, 0x9C106BF4u, 10.0f);
    Tolva_Blueprint& rxStop = ZT_TestBlueprints::Add(0x43563E73u, 0x24EAB8D3u);
    ZT_TestBlueprints::Set(rxStop, 0x0AD50F29u, 6.0f);
    Brain xBrain(&xOwner);
    xBrain.InitialiseFromBlueprint(rxActor);
    EXPECT_EQ(xBrain.GetBurstPauseMin(), 0.5f);
    EXPECT_EQ(xBrain.GetPauseGraphDistanceScale(), 100.0f);
    EXPECT_EQ(xBrain.GetPropagationRadiusSq(true), 100.0f);
    EXPECT_EQ(xBrain.GetPropagationRadiusSq(false), 1600.0f);
    // The 6 set above lands at index 4 alone; index 0 still reads 2.
    EXPECT_EQ(xBrain.GetStopTuning(4), 6.0f);
    EXPECT_EQ(xBrain.GetStopTuning(0), 2.0f);
    EXPECT_EQ(xBrain.GetConversationRole(), Tolva_GetHashID("Guard")) << "the role the dialogue manager pairs by";
}

TEST(Kovo_Project_BrainStatics, ArtilleryRangeLiesBetween35MetresAndTheAlertAcquireRange)
{
    Owner xOwner;
    Brain xBrain(&xOwner);
    // Asked before Initialise, when there is no knowledge system to take the far limit from, so
    // even a distance of about 44.7 m is out of range.
    EXPECT_FALSE(xBrain.IsWithinArtilleryRange(2000.0f)) << "no knowledge system: no range";
    xBrain.Initialise();
    // The default alert acquire range is 100 m.
    struct Case
    {
        float fMetres;
        bool bIn;
    };
    // The function takes a squared distance. Both limits are inclusive: 35.0 and 100.0 are in
    // range, 34.9 and 100.1 are not.
    for (Case const& rxCase : {Case{34.9f, false}, Case{35.0f, true}, Case{100.0f, true}, Case{100.1f, false}})
        EXPECT_EQ(xBrain.IsWithinArtilleryRange(rxCase.fMetres * rxCase.fMetres), rxCase.bIn) << rxCase.fMetres;
    xBrain.Shutdown();
}

TEST(Kovo_Project_BrainStatics, CloseCombatReactionByEnemyTypeDistanceAndTimers)
{
    using Facts = Kovo_Project_BrainNeighbours::CombatFacts;
    // Builds facts for a recent sighting at the given distance along x; fields not set here keep
    // the defaults of CombatFacts. The variants below each change a copy, so a row differs from
    // its base only in what it names.
    auto At = [](unsigned int uEnemyType, float fMetres) {
        Facts xFacts;
        xFacts.uEnemyType = uEnemyType;
        xFacts.bSighting = xFacts.bRecentSighting = true;
        xFacts.afSightingPosition[0] = fMetres;
        return xFacts;
    };
    Facts xCanFire = At(0, 30.0f);
    xCanFire.bCanFireAtTarget = true;
    Facts xBlocked = xCanFire;
    // Blocking wins over everything else: this case also has known state 4 and a running timer,
    // and it still gives no reaction.
    xBlocked.bClientBlocks = true;
    Facts xOld = xCanFire;
    xOld.bRecentSighting = false;
    Facts xSniperInRange = At(1, 20.0f);
    xSniperInRange.bTargetInSlot7Range = true;
    Facts xSpotterBusy = At(14, 10.0f);
    xSpotterBusy.bCanFireAtTarget = true;
    xSpotterBusy.bArtilleryActionBusy = true;
    struct Case
    {
        char const* szWhat;
        Facts xFacts;
        unsigned int uKnown;
        bool bPropagating, bReact;
    };
    // The limits match GetCloseCombatDistanceSq: type 0 without a category-5 item reaches 35 m, so
    // 30 passes and 36 fails; type 1 reaches 25 m, so 20 is close and 30 is far. A timer lets type
    // 0 react from 150 m, but for type 1 it turns the close case into a refusal.
    Case const kaxCases[] = {
        {"close, able to fire, known state 4", xCanFire, 4, false, true},
        {"close but the state is not 4", xCanFire, 2, false, false},
        {"close but unable to fire", At(0, 30.0f), 4, false, false},
        {"36 m without a category-5 item", [&] { Facts x = xCanFire; x.afSightingPosition[0] = 36.0f; return x; }(), 4, false, false},
        {"a propagating timer, far away", At(0, 150.0f), 0, true, true},
        {"blocked by the client actor", xBlocked, 4, true, false},
        {"no recent sighting, no timer", xOld, 4, false, false},
        {"no recent sighting, a timer", xOld, 4, true, true},
        {"a sniper close, target out of its rifle's reach", At(1, 20.0f), 4, false, true},
        {"a sniper close, target in reach", xSniperInRange, 4, false, false},
        {"a sniper close with a timer", At(1, 20.0f), 4, true, false},
        {"a sniper far with a timer", At(1, 30.0f), 4, true, true},
        {"a spotter calling its strike", xSpotterBusy, 4, false, false},
    };
    for (Case const& rxCase : kaxCases)
        EXPECT_EQ(Brain::ShouldReactToCloseCombat(rxCase.xFacts, rxCase.uKnown, rxCase.bPropagating), rxCase.bReact)
            << rxCase.szWhat;
}

// Loads the brain with three things that are due, refuses the update, then allows it. The first
// half must leave all three waiting, and the second must use them up.
TEST_F(Kovo_Project_BrainTest, AnOwnerThatMayNotUpdateKeepsTheBrainStillButForItsFrameBookkeeping)
{
    ActivateWithCloseCombatDue();
    m_xFake.m_bEquipmentFired = true;
    m_xBrain.SetVehicleThreat(70, 71, Tolva_Vector_3(), 5.0f, true);
    // The delay is 0, so the event is due at once and the owner's refusal is the only thing that
    // can hold it back.
    m_xBrain.RegisterDelayedVisualEvent(12, Tolva_Vector_3(3.0f, 0.0f, 0.0f), 0.0f);
    m_xOwner.m_bCanUpdate = false;
    m_xBrain.DoPerFrameUpdate(0.1f);
    m_xBrain.UpdateBehaviours(0.1f);
    EXPECT_TRUE(m_xBrain.HasFiredThisFrame()) << "the fired flag is the frame's bookkeeping";
    EXPECT_EQ(Kovo_Brain_StorageSystem::GetNumQueuedMessages(), 0u);
    EXPECT_TRUE(m_xFake.m_auReactions.empty());
    EXPECT_TRUE(m_xBrain.IsVehicleThreatPending());
    EXPECT_TRUE(m_xBrain.HasDelayedVisualEvent());
    // Nothing else changes between the two frames, so what happens in this one was kept during the
    // refused one and not lost.
    m_xOwner.m_bCanUpdate = true;
    m_xBrain.DoPerFrameUpdate(0.1f);
    EXPECT_EQ(Kovo_Brain_StorageSystem::GetNumQueuedMessages(), 1u) << "the close-combat event";
    EXPECT_FALSE(m_xBrain.IsVehicleThreatPending());
    EXPECT_FALSE(m_xBrain.HasDelayedVisualEvent());
    Kovo_Brain_StorageSystem::DiscardQueuedMessages();
    m_xBrain.Shutdown();
}

TEST_F(Kovo_Project_BrainTest, CombatChecksSendTheirReactionEventsToTheOwner)
{
    ActivateWithCloseCombatDue();
    m_xBrain.DoPerFrameUpdate(0.1f);
    EXPECT_EQ(Kovo_Brain_StorageSystem::GetNumQueuedMessages(), 1u);
    // Fake now says that the close-combat reaction is running. The facts still call for it, but
    // the queue stays at one message.
    m_xFake.m_uRunningEvent = Brain::kuCloseCombatEvent;
    m_xBrain.DoPerFrameUpdate(0.1f);
    EXPECT_EQ(Kovo_Brain_StorageSystem::GetNumQueuedMessages(), 1u) << "already reacting to it";

    // An artillery spotter in combat, its target 50 m off and known: event 0x7DE4DA5A.
    m_xFake.m_bPropagating = false;
    m_xFake.m_bInCombat = true;
    m_xFake.m_xCombat.uEnemyType = 14;
    m_xFake.m_xCombat.bAwareWithin10s = true;
    m_xFake.m_xCombat.afSightingPosition[0] = 50.0f;
    // The timer and the last shelled position are shared by all brains. The timer is set as run
    // out, and the position lies about 49 m from the target at x = 50, so neither stands in the
    // way.
    Kovo_Project_System::ArtilleryTimer() = 0.0f;
    Kovo_Project_System::LastShelledPosition() = Tolva_Vector_3(1.0f, 2.0f, 3.0f);
    // Called directly rather than through a frame update, so the close-combat check cannot add a
    // message of its own.
    m_xBrain.CheckArtillery();
    EXPECT_EQ(Kovo_Brain_StorageSystem::GetNumQueuedMessages(), 2u);
    struct Variant
    {
        char const* szWhat;
        // A plain function pointer, so a row's lambda captures nothing: it works on the Fake it is
        // given or on static state.
        void (*fnChange)(Fake&);
    };
    // Each row breaks one condition of the call that has just succeeded, so a new message points
    // to the condition that was not checked. The distance row uses 30 m, below the 35 m lower
    // limit.
    Variant const kaxRefused[] = {
        {"indoors", [](Fake& r) { r.m_xCombat.bTargetIndoors = true; }},
        {"too near", [](Fake& r) { r.m_xCombat.afSightingPosition[0] = 30.0f; }},
        {"a validation state of 3", [](Fake& r) { r.m_xCombat.uValidationState = 3; }},
        {"not in combat", [](Fake& r) { r.m_bInCombat = false; }},
        {"not aware lately", [](Fake& r) { r.m_xCombat.bAwareWithin10s = false; }},
        {"shelled there already", [](Fake& r) { Kovo_Project_System::LastShelledPosition() = Tolva_Vector_3(50.0f, 0.0f, 0.0f); }},
    };
    for (Variant const& rxVariant : kaxRefused)
    {
        Fake xSaved = m_xFake;
        // Saved separately because this position is static and not part of Fake, so restoring the
        // Fake would not undo the last row.
        Tolva_Vector_3 const xShelled = Kovo_Project_System::LastShelledPosition();
        rxVariant.fnChange(m_xFake);
        m_xBrain.CheckArtillery();
        // The count stays at two: the close-combat event from the start and the one artillery call
        // that went through.
        EXPECT_EQ(Kovo_Brain_StorageSystem::GetNumQueuedMessages(), 2u) << rxVariant.szWhat;
        m_xFake = xSaved;
        Kovo_Project_System::LastShelledPosition() = xShelled;
    }
    Kovo_Project_System::ArtilleryTimer() = 5.0f;
    m_xBrain.CheckArtillery();
    EXPECT_EQ(Kovo_Brain_StorageSystem::GetNumQueuedMessages(), 2u) << "the artillery timer still runs";
    // The shared artillery values go back to zero, so that a later test does not start with a
    // running timer or a shelled position.
    Kovo_Project_System::ArtilleryTimer() = 0.0f;
    Kovo_Project_System::LastShelledPosition() = Tolva_Vector_3();
    Kovo_Brain_StorageSystem::DiscardQueuedMessages();
    m_xBrain.Shutdown();
}

// Its squad's scripted target, at the position of its guid.
class ScriptedTargetKnowledge : public ZT_Knowledge_Neighbours
{
public:
    bool GetSquad(unsigned int, SquadFacts& rxOut) const override
    {
        rxOut.bExists = true;
        rxOut.uScriptedTarget = m_uTarget;
        return true;
    }
    bool GetEntityPosition(unsigned int uGuid, Tolva_Vector_3& rxOut, bool& rbVector) const override
    {
        // The x coordinate is the guid itself, so a position read from the brain tells which
        // target it came from: 42 means target 42.
        rxOut = Tolva_Vector_3(static_cast<float>(uGuid), 0.0f, 0.0f);
        rbVector = true;
        return true;
    }
    unsigned int m_uTarget = 42;
};

// Another brain (a search light's, of its operator) reads the best threat
// this brain's knowledge had before the brains' threaded update, whatever
// its own update has made of it since; the brain itself reads its own.
TEST_F(Kovo_Project_BrainTest, OtherBrainsReadTheBestThreatSetAsideBeforeTheThreadedUpdate)
{
    ScriptedTargetKnowledge xKnowledge;
    ZT_Knowledge_Neighbours::Install(&xKnowledge);
    m_xBrain.Initialise();
    ZT_Knowledge_System_Actor* const pxKnowledge = m_xBrain.GetKnowledgeSystem();
    ASSERT_NE(pxKnowledge, nullptr);
    pxKnowledge->UpdateBestKnowledge();
    ASSERT_EQ(pxKnowledge->GetBestPosition().x, 42.0f);
    // Sets aside the best threat as it is now, at x = 42. It has to run before the target changes,
    // as it would before the threaded update.
    m_xBrain.BeforeThreadedUpdate();
    // The brain's own threaded update moves its best threat on.
    xKnowledge.m_uTarget = 43;
    pxKnowledge->UpdateBestKnowledge();
    // The two reads differ on purpose: other brains still get 42 while this brain already sees 43.
    EXPECT_EQ(m_xBrain.GetBestThreatPositionForOtherBrains().x, 42.0f);
    EXPECT_EQ(m_xBrain.GetBestThreatPosition(false).x, 43.0f);
    // The value for others moves on only with this call, not with the knowledge update itself.
    m_xBrain.BeforeThreadedUpdate();
    EXPECT_EQ(m_xBrain.GetBestThreatPositionForOtherBrains().x, 43.0f);
    ZT_Knowledge_Neighbours::Install(nullptr);
}

TEST_F(Kovo_Project_BrainTest, KnowledgeUpdateLearnsTheTargetsLastKnownPositionState)
{
    m_xBrain.Initialise();
    m_xFake.m_uThreat = 12;
    m_xFake.m_bLKP = true;
    struct Case
    {
        char const* szWhat;
        unsigned int uKnown, uRecord;
        bool bSaw, bSniper, bDueSound, bAnySound, bEscalation;
        unsigned int uLearnt;
    };
    // Each row starts from uKnown and offers uRecord. A higher record is taken over. Falling is
    // restricted: a due sound lowers 3 to 1 but not 2 to 1, which needs the target to have been
    // seen, while type 1 follows without either.
    constexpr Case kaxCases[] = {
        {"a higher state is learnt", 0, 2, false, false, false, false, true, 2},
        {"2 does not fall to 1 unseen", 2, 1, false, false, true, false, false, 2},
        {"2 falls to 1 when seen", 2, 1, true, false, false, false, false, 1},
        {"a sniper follows any change", 3, 1, false, true, false, false, false, 1},
        {"a due sound teaches 1", 3, 1, false, false, true, false, false, 1},
        {"no sound, not seen: kept", 3, 1, false, false, false, false, false, 3},
        {"2 without escalation: any due sound", 3, 2, false, false, false, true, false, 2},
        {"2 with escalation: not any sound", 3, 2, false, false, false, true, true, 3},
    };
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        // The known state carries over from row to row, so it is set anew each time before the
        // update.
        m_xBrain.SetKnownLKPState(12, rxCase.uKnown);
        m_xFake.m_xLKP.uState = rxCase.uRecord;
        m_xFake.m_xLKP.bSawSinceLastSighting = rxCase.bSaw;
        m_xFake.m_xLKP.bEscalationRunning = rxCase.bEscalation;
        m_xFake.m_bCombatFacts = true;
        // Type 1 is what makes the brain a sniper for this rule; the other rows use type 0.
        m_xFake.m_xCombat.uEnemyType = rxCase.bSniper ? 1 : 0;
        m_xFake.m_bDueSound = rxCase.bDueSound;
        // Counts only when the brain asks for any sound. The last two rows differ in the
        // escalation flag alone, and the same sound teaches 2 without it and nothing with it.
        m_xFake.m_bAnySound = rxCase.bAnySound;
        m_xBrain.UpdateKnowledge(0.3f);
        EXPECT_EQ(m_xBrain.GetKnownLKPState(12), rxCase.uLearnt);
    }
    m_xBrain.Shutdown();
}

// The knowledge side: one hostile target seen, so the brain has a best target.
class OneTarget : public ZT_Knowledge_Neighbours
{
public:
    unsigned int GetNumVisionTargets() const override { return 1; }
    bool GetVisionTarget(unsigned int, unsigned int, TargetFacts& rxOut) const override
    {
        rxOut.uGuid = 12;
        // These flags, health above zero and an allegiance of 3 against the owner's 1 are what the
        // knowledge update has to choose guid 12 by.
        rxOut.bActor = rxOut.bActive = rxOut.bAwareSighting = true;
        rxOut.fHealth = 1.0f;
        rxOut.uAllegiance = 3;
        return true;
    }
    bool IsVisionTarget(unsigned int uGuid) const override { return uGuid == 12; }
    bool GetOwnActor(unsigned int, unsigned int& ruAllegiance, Tolva_Vector_3& rxAt) const override
    {
        ruAllegiance = 1;
        rxAt = {};
        return true;
    }
};

TEST_F(Kovo_Project_BrainTest, ASniperWithARifleOnlyPropagatesOnceItHasFired)
{
    OneTarget xKnowledgeFake;
    ZT_Knowledge_Neighbours::Install(&xKnowledgeFake);
    m_xBrain.Initialise();
    // The update picks guid 12 as best target, which the propagation below needs. Fake's threat
    // stays at 999, so the target comes from the knowledge side.
    m_xBrain.UpdateKnowledge(0.3f);
    ASSERT_EQ(m_xBrain.GetKnowledgeSystem()->GetBestGuid(), 12u);
    m_xFake.m_bCombatFacts = true;
    m_xFake.m_xCombat.uEnemyType = 1;
    m_xFake.m_xCombat.bHoldsCategory2Weapon = true;
    // Type 1 holding a category-2 weapon has not fired yet, so nothing is propagated even though
    // it has a target.
    m_xBrain.PerformPropagation();
    EXPECT_TRUE(m_xFake.m_afPropagated.empty());
    // Each rifle shot tells the squads in the shot's box of its threat and
    // uses up a miss, down to none; anyone else's shot only marks the flag.
    unsigned int const uMisses = m_xBrain.GetCurrentMisses();
    ASSERT_GT(uMisses, 0u);
    // Runs one time more than there are misses. With 3 misses the count goes 3, 2, 1, 0 and stays
    // at 0; the extra shot shows that the unsigned count does not wrap round.
    for (unsigned int u = 0; u <= uMisses; ++u)
        m_xBrain.RegisterShotFired();
    EXPECT_EQ(m_xBrain.GetCurrentMisses(), 0u);
    // Each shot, the extra one included, is recorded as 60 * 1000 + 12 = 60012.
    EXPECT_EQ(m_xFake.m_auShotPropagations, std::vector<unsigned int>(uMisses + 1, kuOwner * 1000 + 12));
    m_xBrain.PerformPropagation();
    EXPECT_EQ(m_xFake.m_afPropagated, (std::vector<float>{80.0f * 80.0f})) << "after a shot: the wider radius";
    m_xFake.m_xCombat.bHoldsCategory2Weapon = false;
    // Without the category-2 weapon the shot still counts as fired but sends nothing to the
    // squads, so the list keeps its length.
    m_xBrain.RegisterShotFired();
    EXPECT_EQ(m_xFake.m_auShotPropagations.size(), uMisses + 1) << "not a rifle";
    // As type 0 the brain is free of the rifle rule, and the remaining settings leave combat as
    // the reason to propagate.
    m_xFake.m_xCombat.uEnemyType = 0;
    m_xFake.m_bLKP = true;
    m_xFake.m_xLKP.uState = 0;
    m_xFake.m_bInCombat = true;
    m_xFake.m_uThreat = 999;
    m_xBrain.SetKnownLKPState(12, 3);
    m_xBrain.UpdateKnowledge(0.3f);   // in combat, nothing to learn: propagates
    ASSERT_EQ(m_xFake.m_afPropagated.size(), 2u);
    m_xFake.m_bInCombat = false;
    m_xBrain.UpdateKnowledge(0.3f);   // out of combat: the shot flag clears
    EXPECT_FALSE(m_xBrain.HasShotFired());
    m_xBrain.Shutdown();
    ZT_Knowledge_Neighbours::Install(nullptr);
}

TEST_F(Kovo_Project_BrainTest, RadioOperatorsCallThroughAMannedTowerAndVehicleThreatsReactOnce)
{
    Kovo_Brain_StorageSystem::DiscardQueuedMessages();
    m_xFake.m_uThreat = 12;
    m_xFake.m_bCombatFacts = true;
    m_xFake.m_bInCombat = true;
    m_xFake.m_xCombat.uEnemyType = 13;
    m_xFake.m_bTower = true;
    // The sighting window is measured against this clock: 20 - 16 = 4 s lies inside the 5 s, while
    // the first refused row uses 14 and so 6 s.
    Tolva_TimersTestAccess::SetLocalScaledTime(20.0f);
    m_xFake.m_xCombat.fLastSightingTime = 16.0f;   // seen 4 s ago: inside the 5 s window
    m_xBrain.CheckRadio();
    EXPECT_EQ(Kovo_Brain_StorageSystem::GetNumQueuedMessages(), 1u);
    struct Variant
    {
        char const* szWhat;
        void (*fnChange)(Fake&);
    };
    // As in the artillery test, each row spoils one condition of the call that went through, and
    // the count has to stay at one.
    Variant const kaxRefused[] = {
        {"seen too long ago", [](Fake& r) { r.m_xCombat.fLastSightingTime = 14.0f; }},
        {"three operators", [](Fake& r) { r.m_uOperators = 3; }},
        {"the target outside the tower", [](Fake& r) { r.m_bTowerHoldsTarget = false; }},
        {"no tower", [](Fake& r) { r.m_bTower = false; }},
        {"a dressing animation", [](Fake& r) { r.m_xCombat.bDressingAnimation = true; }},
        {"not a radio operator", [](Fake& r) { r.m_xCombat.uEnemyType = 0; }},
        {"out of combat", [](Fake& r) { r.m_bInCombat = false; }},
    };
    for (Variant const& rxVariant : kaxRefused)
    {
        // Copying the whole Fake undoes any change a row makes, so the rows do not influence one
        // another.
        Fake xSaved = m_xFake;
        rxVariant.fnChange(m_xFake);
        m_xBrain.CheckRadio();
        EXPECT_EQ(Kovo_Brain_StorageSystem::GetNumQueuedMessages(), 1u) << rxVariant.szWhat;
        m_xFake = xSaved;
    }
    Kovo_Brain_StorageSystem::DiscardQueuedMessages();
    Tolva_TimersTestAccess::SetLocalScaledTime(0.0f);

    // A pending vehicle threat starts its reaction (forced) once.
    m_xFake.m_bCombatFacts = false;
    // Without target and combat facts the frames below can produce no combat reactions, and the
    // list holds the vehicle's alone.
    m_xFake.m_uThreat = 999;
    Tolva_Message xActivate;
    xActivate.usMsgID = 3;
    m_xBrain.HandleMessage(&xActivate);
    m_xBrain.SetVehicleThreat(30, 31, Tolva_Vector_3(1.0f, 0.0f, 0.0f), 12.0f, true);
    m_xFake.m_bFlinching = true;
    m_xBrain.DoPerFrameUpdate(0.1f);
    EXPECT_TRUE(m_xBrain.IsVehicleThreatPending()) << "a flinching actor only moves";
    m_xFake.m_bFlinching = false;
    m_xBrain.DoPerFrameUpdate(0.1f);
    // The second frame checks that the threat was used up by the first. One still pending would be
    // recorded twice.
    m_xBrain.DoPerFrameUpdate(0.1f);
    // Times two plus one: the reaction was started with force.
    EXPECT_EQ(m_xFake.m_auReactions, (std::vector<unsigned int>{Brain::kuVehicleThreatReaction * 2 + 1}));
    EXPECT_FALSE(m_xBrain.IsVehicleThreatPending());

    // The equipment's shot marks the frame until the knowledge update.
    EXPECT_FALSE(m_xBrain.HasFiredThisFrame());
    m_xFake.m_bEquipmentFired = true;
    m_xBrain.DoPerFrameUpdate(0.1f);
    // The equipment no longer reports a shot, yet the flag has to survive the next frame; the
    // knowledge update is what clears it.
    m_xFake.m_bEquipmentFired = false;
    m_xBrain.DoPerFrameUpdate(0.1f);
    EXPECT_TRUE(m_xBrain.HasFiredThisFrame());
    m_xBrain.UpdateKnowledge(0.3f);
    EXPECT_FALSE(m_xBrain.HasFiredThisFrame());

    // Each frame ranks its requests afresh, a flinching one too: the last
    // frame's context does not outrank this frame's movement.
    m_xBrain.SetVelocity(Tolva_Vector_3(1.0f, 0.0f, 0.0f), {false, 3});
    // Confirms that the high priority was really stored, since the frame below would otherwise
    // have nothing to reset.
    ASSERT_EQ(m_xBrain.GetVelocityContextPriority(), 3u);
    m_xBrain.SetOrientation(Tolva_Matrix_3x3(), {false, 3});
    ASSERT_EQ(m_xBrain.GetPosAndOriContext(), 3u);
    m_xFake.m_bFlinching = true;
    m_xBrain.DoPerFrameUpdate(0.1f);
    m_xFake.m_bFlinching = false;
    // Checked only for not being 3, because the frame may itself have requested an orientation
    // under another context.
    EXPECT_NE(m_xBrain.GetPosAndOriContext(), 3u);
    EXPECT_EQ(m_xBrain.GetVelocityContextPriority(), 0u);
    m_xBrain.Shutdown();
}

// Follows pending tree requests through replacement, pausing, an override and an unknown hash. A
// request takes effect in UpdateBehaviours, not when it is set.
TEST_F(Kovo_Project_BrainTest, APendingTreeReplacesOrPausesTheTopTree)
{
    Kovo_System::Initialise();
    // Trees of one node that runs until it is ended (the look handler's kind).
    for (unsigned int uHash : {0xA1u, 0xB2u, 0xC3u})
    {
        Kovo_BehaviourTree* pxTree = new Kovo_BehaviourTree(uHash);
        // A single node of type 1073 keeps running, so a tree that leaves the stack does so
        // because of the request and not because it finished.
        pxTree->AdoptNodes(Kovo_BehaviourParams::Create(1, 1073));
        ASSERT_TRUE(Kovo_BehaviourTree_System::AddBT(pxTree));
    }
    m_xBrain.Initialise();
    Tolva_Message xActivate;
    xActivate.usMsgID = 3;
    m_xBrain.HandleMessage(&xActivate);
    ASSERT_NE(m_xBrain.CreateAndPushBehaviourTree(0xA1u, true), nullptr);
    m_xBrain.SetPendingTree(0xB2u, false);
    m_xBrain.UpdateBehaviours(0.1f);
    ASSERT_NE(m_xBrain.GetTopBehaviour(), nullptr);
    EXPECT_EQ(m_xBrain.GetTopBehaviour()->GetBTHashID(), 0xB2u);
    EXPECT_EQ(m_xBrain.GetNumStackedBehaviours(), 1u) << "without the pause flag the old top goes";
    // A request that was carried out is cleared, so the next update does not start the same tree
    // again.
    EXPECT_EQ(m_xBrain.GetPendingTree(), 0u);

    m_xBrain.SetPendingTree(0xC3u, true);
    m_xBrain.UpdateBehaviours(0.1f);
    EXPECT_EQ(m_xBrain.GetTopBehaviour()->GetBTHashID(), 0xC3u);
    EXPECT_EQ(m_xBrain.GetNumStackedBehaviours(), 2u) << "with it the old top waits below";

    // The override tree on top is never replaced; the request waits.
    m_xBrain.SetTreeOverride(0xC3u);
    m_xBrain.SetPendingTree(0xA1u, false);
    m_xBrain.UpdateBehaviours(0.1f);
    EXPECT_EQ(m_xBrain.GetTopBehaviour()->GetBTHashID(), 0xC3u);
    EXPECT_EQ(m_xBrain.GetPendingTree(), 0xA1u);
    // Zero lifts the override, so the next request is tried.
    m_xBrain.SetTreeOverride(0);
    m_xBrain.SetPendingTree(0xDDu, false);   // names no tree: kept as the last pending one
    m_xBrain.UpdateBehaviours(0.1f);
    EXPECT_EQ(m_xBrain.GetLastPendingTree(), 0xDDu);
    m_xBrain.Shutdown();
    // The brain is shut down first, while the trees its behaviours came from still exist; then the
    // shared system is reset and shut down.
    Kovo_System::Reset();
    Kovo_System::Shutdown();
}

// A brain that already holds a tree when it activates (a saved record read
// back) makes no initial behaviours, but its static ones still come.
TEST_F(Kovo_Project_BrainTest, ABrainActivatedWithATreeStillMakesItsStaticBehaviours)
{
    Kovo_System::Initialise();
    Kovo_BehaviourTree* pxTree = new Kovo_BehaviourTree(0xA1u);
    pxTree->AdoptNodes(Kovo_BehaviourParams::Create(1, 1073));
    ASSERT_TRUE(Kovo_BehaviourTree_System::AddBT(pxTree));
    m_xBrain.Initialise();
    // Pushed before message 3, so the brain already has a behaviour on its stack when it
    // activates.
    ASSERT_NE(m_xBrain.CreateAndPushBehaviourTree(0xA1u, false), nullptr);
    Tolva_Message xActivate;
    xActivate.usMsgID = 3;
    m_xBrain.HandleMessage(&xActivate);
    // Still one: activation added no initial tree on top of the one already held.
    EXPECT_EQ(m_xBrain.GetNumStackedBehaviours(), 1u);
    Kovo_Behaviour const* const apxStatic[] = {m_xBrain.GetMovementBehaviour(), m_xBrain.GetLookHandler(),
                                               m_xBrain.GetAimingAndFiringBehaviour(), m_xBrain.GetChangeWeaponBehaviour()};
    for (Kovo_Behaviour const* pxStatic : apxStatic)
    {
        ASSERT_NE(pxStatic, nullptr);
        EXPECT_TRUE(pxStatic->IsActive());
    }
    m_xBrain.Shutdown();
    Kovo_System::Reset();
    Kovo_System::Shutdown();
}

// A brain's initial tree activates as the brain first activates, and a tree
// a brain already holds (as one read from a save arrives) as the brain
// activates: either way its actions already find the static behaviours (a
// follower far from its VIP asks for its own movement at once).
TEST_F(Kovo_Project_BrainTest, AnInitialTreeActivatesWithTheStaticBehavioursMade)
{
    // Runs both ways for a tree to be there at activation, pushed beforehand or named as the
    // initial tree. The same brain is used twice, with a full shutdown between.
    for (bool const bHeld : {false, true})
    {
        struct World final : ZT_FollowVIP_Neighbours
        {
            Kovo_Project_Brain* pxBrain = nullptr;
            std::vector<bool> abMovementWhenAsked;
            // One squad mate, guid 77, whom the follower has to follow; GetPosition puts 77 at 12
            // along z and everyone else at the origin.
            bool GetSquadMates(Kovo_Project_Brain const&, std::vector<Member>& raxOut) const override
            {
                raxOut = {Member{77u, true, false}};
                return true;
            }
            bool GetPosition(unsigned int uGuid, Tolva_Vector_3& rxOut) const override
            {
                rxOut = Tolva_Vector_3(0.0f, 0.0f, uGuid == 77u ? 12.0f : 0.0f);
                return true;
            }
            bool HasBrain(unsigned int) const override { return true; }
            Mover GetMover(unsigned int uGuid) const override
            {
                Mover xMover;
                if (uGuid != 77u)
                {
                    // Notes, at the moment the follow action asks about its own actor, whether the
                    // movement behaviour exists. The method is const by its interface, so the list
                    // is reached through a cast; the object itself is not const.
                    const_cast<World*>(this)->abMovementWhenAsked.push_back(pxBrain->GetMovementBehaviour() != nullptr);
                    xMover.bHas = pxBrain->GetMovementBehaviour() != nullptr;
                }
                return xMover;
            }
            Tolva_Navigation::NavigationFunctor* CreateFunctor(Kovo_Brain&, int) override { return nullptr; }
        } xWorld;
        // Set before activation, because GetMover follows this pointer as soon as the tree starts.
        xWorld.pxBrain = &m_xBrain;
        ZT_FollowVIP_Neighbours::Install(&xWorld);
        Kovo_System::Initialise();
        Kovo_BehaviourTree* pxTree = new Kovo_BehaviourTree(0xA2u);
        pxTree->AdoptNodes(Kovo_BehaviourParams::Create(1085, 1086));
        ASSERT_TRUE(Kovo_BehaviourTree_System::AddBT(pxTree));
        m_xBrain.Initialise();
        if (bHeld)
            ASSERT_NE(m_xBrain.CreateAndPushBehaviourTree(0xA2u, false), nullptr);
        else
            m_xBrain.SetInitialTreeHash(0xA2u);
        Tolva_Message xActivate;
        xActivate.usMsgID = 3;
        m_xBrain.HandleMessage(&xActivate);
        // An empty list would mean that the follow action never asked, and the next check would
        // then prove nothing.
        ASSERT_FALSE(xWorld.abMovementWhenAsked.empty()) << bHeld;
        // The first question is the one that counts: a movement made after the tree had started
        // would give false here and true later on.
        EXPECT_TRUE(xWorld.abMovementWhenAsked.front()) << bHeld;
        m_xBrain.Shutdown();
        // xWorld ends with this pass of the loop, so it is taken out before that.
        ZT_FollowVIP_Neighbours::Install(nullptr);
        Kovo_System::Reset();
        Kovo_System::Shutdown();
    }
}

TEST_F(Kovo_Project_BrainTest, ReactionsWaitWhileTheActorMayNotReact)
{
    m_xFake.m_bBlocked = true;
    // A refusal returns false and does not reach the neighbours, so no reaction is recorded.
    EXPECT_FALSE(m_xBrain.TriggerAIReaction(0x10, false));
    EXPECT_TRUE(m_xFake.m_auReactions.empty());
    m_xFake.m_bBlocked = false;
    EXPECT_TRUE(m_xBrain.TriggerAIReaction(0x10, false));
}

// Checks the rule for one reaction replacing another, as a static function that needs no brain.
TEST(Kovo_Project_BrainStatics, ReactionOverridesByPriorityForceAndTheChargeRule)
{
    struct Case
    {
        // A lower priority number is the more urgent one, so 40 replaces 50 and 60 does not.
        unsigned int uCurrent, uCurrentPriority, uNext, uNextPriority;
        bool bForce;
        // The state vision holds on the threat, with -1 for no record.
        int iThreatState;
        bool bOverride;
    };
    // Force decides only between equal priorities. The charge rule is the exception to the
    // numbers: 0xAC16D01B at 60 replaces either of two particular reactions at 50, provided that
    // the threat's state is no higher than 2.
    constexpr Case kaxCases[] = {
        {1, 50, 2, 40, false, -1, true},      // a lower priority number
        {1, 50, 2, 50, false, -1, false},     // equal, without force
        {1, 50, 2, 50, true, -1, true},       // equal, forced
        {1, 50, 2, 60, true, -1, false},      // higher, even forced
        {0xCC3F363Du, 50, 0xAC16D01Bu, 60, false, -1, true},   // the charge rule: no vision record
        {0xA04866E9u, 50, 0xAC16D01Bu, 60, false, 2, true},
        {0xA04866E9u, 50, 0xAC16D01Bu, 60, false, 3, false},   // validated past 2
        {0x12345678u, 50, 0xAC16D01Bu, 60, false, -1, false},  // over another reaction
    };
    for (Case const& rxCase : kaxCases)
        EXPECT_EQ(Brain::CanOverrideReaction(rxCase.uCurrent, rxCase.uCurrentPriority, rxCase.uNext, rxCase.uNextPriority,
                                             rxCase.bForce, rxCase.iThreatState),
                  rxCase.bOverride)
            << std::hex << rxCase.uCurrent << " " << rxCase.uNext << " " << rxCase.iThreatState;
}

TEST(Kovo_Project_BrainStatics, CloseCombatReachByEnemyType)
{
    struct Case
    {
        unsigned int uEnemyType;
        bool bCategory5;
        float fMetres;
    };
    // Type 0 gains reach from the category-5 item, 50 m instead of 35. Type 1 has 25 either way,
    // and type 4 has 15 even with the item.
    constexpr Case kaxCases[] = {{1, false, 25}, {1, true, 25}, {4, true, 15}, {0, true, 50}, {0, false, 35}, {13, false, 35}};
    // The limits are whole metres, so their squares, such as 35 * 35 = 1225, are exact as floats
    // and can be compared for equality.
    for (Case const& rxCase : kaxCases)
        EXPECT_EQ(Brain::GetCloseCombatDistanceSq(rxCase.uEnemyType, rxCase.bCategory5), rxCase.fMetres * rxCase.fMetres)
            << rxCase.uEnemyType;
}
} // namespace kovo_project_brain_test
