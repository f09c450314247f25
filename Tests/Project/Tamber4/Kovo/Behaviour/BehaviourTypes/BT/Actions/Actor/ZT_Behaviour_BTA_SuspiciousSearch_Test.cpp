/*
 * Drives the suspicious-search node one update at a time and checks the state, barks and reports
 * it leaves behind. The fixture installs its own neighbours object, hands the node a params
 * record, and the tests then change the investigation between updates to push the node down
 * another path. The usual path runs from idling through facing the root to walking there and
 * searching, or to waiting when another actor is the assigned investigator. The installed
 * neighbours, the lock space and the count of started searches outlive a single node, so tests
 * reset them or compare against a value taken beforehand. The last two tests cover the saved state
 * and the authored record byte by byte.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_SuspiciousSearch.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_SuspiciousSearch.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_LockSpace.h"
#include "Project/Tamber4/Kovo/Behaviour/ZT_BehaviourTypes.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace zt_suspicioussearch_test
{
using Node = ZT_Behaviour_BTA_SuspiciousSearch;
using Investigation = ZT_SuspiciousSearch_Investigation;

// The guid 8200 is used again as a lock owner in the container test, where it has to mean this
// very actor; change both together.
class Owner : public Kovo_Brain_OwnerInterface
{
public:
    unsigned int GetOwnerGuid() const override { return 8200; }
};

// The actor's investigation as the test sets it, and what the node told it.
class Investigations : public ZT_SuspiciousSearch_Neighbours
{
public:
    bool FindActorInvestigatingData(unsigned int, Investigation& rxOut) const override
    {
        // The investigation is copied out even when the answer is false, so a node that ignored
        // the return value would pick up the fixture's root and cause and fail the test without a
        // root.
        rxOut = m_xInvestigation;
        return m_bHas;
    }
    // The three reports ignore the guid and just count or collect, so a test that runs several
    // nodes against one world sees their sum unless it clears the values in between.
    void InvestigationFinished(unsigned int) override { ++m_iFinished; }
    void SetReactingToLastEvent(unsigned int) override { ++m_iReacting; }
    void PlayDialogue(unsigned int uCategory, unsigned int) override { m_auBarks.push_back(uCategory); }
    // The soldier's client half is there, idle.
    bool GetClientFacts(unsigned int, ZT_SuspiciousSearch_ClientFacts& rxFacts) const override
    {
        rxFacts = m_xClient;
        return true;
    }

    // Set to false, this makes the actor have no investigation, although m_xInvestigation keeps
    // its values.
    bool m_bHas = true;
    ZT_SuspiciousSearch_ClientFacts m_xClient;
    Investigation m_xInvestigation;
    int m_iFinished = 0;
    int m_iReacting = 0;
    std::vector<unsigned int> m_auBarks;
};

// The soldier stands at the origin; its investigation 20 m ahead, from a
// sighting (cause 1), with it as the assigned investigator.
class ZT_Behaviour_BTA_SuspiciousSearchTest : public testing::Test
{
protected:
    // The neighbours and the investigation are in place before the node is built, and the record
    // is handed over before any test calls Activate, which fails on a record of the wrong type.
    void SetUp() override
    {
        ZT_SuspiciousSearch_Neighbours::Install(&m_xWorld);
        m_xWorld.m_xInvestigation.xPosition = Tolva_Vector_3(0.0f, 0.0f, 20.0f);
        m_xWorld.m_xInvestigation.iCause = 1;
        m_xWorld.m_xInvestigation.bAssignedInvestigator = true;
        m_xWorld.m_xInvestigation.bInvestigating = true;
        m_pxNode = std::make_unique<Node>(m_xBrain);
        m_pxNode->HandleParams(&m_xRecord);
    }
    // The installed pointer refers to a member of this fixture, so it has to be cleared before the
    // fixture goes away, or the next user would follow a dangling pointer.
    void TearDown() override { ZT_SuspiciousSearch_Neighbours::Install(nullptr); }
    // Stops early once the node has finished, so a test may ask for more updates than the node
    // needs and still read its final result.
    void Step(int iTimes, float fStep = 0.1f)
    {
        for (int i = 0; i < iTimes && !m_pxNode->IsFinished(); ++i)
            m_pxNode->Update(fStep);
    }
    // The bytes are copied out because the stream and its buffer end with this call. Two nodes can
    // then be compared field for field, including fields that have no getter.
    std::vector<unsigned char> Saved(Node const& rxNode) const
    {
        Tolva_Chunk_Memory_Stream xOut(256u);
        rxNode.WriteToChunkStream(xOut);
        return std::vector<unsigned char>(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    }

    // Members are destroyed in reverse order, so the node goes first, then the record it was
    // given, the brain it was built on and the owner behind that brain. Keep the node last.
    Investigations m_xWorld;
    Owner m_xOwner;
    Kovo_Project_Brain m_xBrain{&m_xOwner};
    ZT_BehaviourParams_BTA_SuspiciousSearch m_xRecord;
    std::unique_ptr<Node> m_pxNode;
};

TEST(ZT_Behaviour_BTA_SuspiciousSearchRule, RestartsPastFiveMetresOrFifteenDegrees)
{
    struct Case
    {
        char const* szWhat;
        Tolva_Vector_3 xOld, xNew;
        bool bFromSight, bCauseChanged, bAssigned;
        int iState;
        Node::RestartAnswer eWant;
    };
    Tolva_Vector_3 const xFar(0.0f, 0.0f, 20.0f);
    // Angles are those between the old and new root as seen from the origin: a 4 m sidestep at 20
    // m is atan(4/20), about 11 degrees, while the same 4 m at 8 m is about 27. The pairs at 16.5
    // m and 13.5 m close in on the 15 degree limit from both sides, and the 6 m case keeps the
    // angle at 0 so that distance alone decides.
    Case const axCases[] = {
        {"4 m off, 11 degrees: taken in place", xFar, {4.0f, 0.0f, 20.0f}, true, false, true, Node::MoveToSearchRoot, Node::RESTART_UPDATE},
        {"4 m off, 27 degrees: restart", {0.0f, 0.0f, 8.0f}, {4.0f, 0.0f, 8.0f}, true, false, true, Node::MoveToSearchRoot, Node::RESTART_NOW},
        {"4 m off, 13.6 degrees: taken in place", {0.0f, 0.0f, 16.5f}, {4.0f, 0.0f, 16.5f}, true, false, true, Node::MoveToSearchRoot, Node::RESTART_UPDATE},
        {"4 m off, 16.5 degrees: restart", {0.0f, 0.0f, 13.5f}, {4.0f, 0.0f, 13.5f}, true, false, true, Node::MoveToSearchRoot, Node::RESTART_NOW},
        {"6 m off straight behind: restart", xFar, {0.0f, 0.0f, 26.0f}, true, false, true, Node::MoveToSearchRoot, Node::RESTART_NOW},
        {"unchanged", xFar, xFar, true, false, true, Node::MoveToSearchRoot, Node::RESTART_NONE},
        {"another cause, same root", xFar, xFar, true, true, true, Node::MoveToSearchRoot, Node::RESTART_UPDATE},
        {"not from sight, 1 m", xFar, {0.0f, 0.0f, 21.0f}, false, false, true, Node::MoveToSearchRoot, Node::RESTART_NOW},
        {"assigned while waiting for the ally", xFar, {0.0f, 0.0f, 21.0f}, true, false, true, Node::WaitForAlly, Node::RESTART_NOW},
        {"not assigned and busy, unchanged", xFar, xFar, true, false, false, Node::MoveToSearchRoot, Node::RESTART_NOW},
        {"not assigned, waiting, unchanged", xFar, xFar, true, false, false, Node::WaitForAlly, Node::RESTART_NONE},
        {"not assigned, facing, 1 m", xFar, {0.0f, 0.0f, 21.0f}, true, false, false, Node::FaceSearchRoot, Node::RESTART_UPDATE},
    };
    for (Case const& rxCase : axCases)
    {
        Node::RestartFacts xFacts;
        xFacts.xOldRoot = rxCase.xOld;
        xFacts.xNewRoot = rxCase.xNew;
        xFacts.bFromSight = rxCase.bFromSight;
        xFacts.bCauseChanged = rxCase.bCauseChanged;
        xFacts.bAssigned = rxCase.bAssigned;
        xFacts.iState = rxCase.iState;
        EXPECT_EQ(Node::DecideRestart(xFacts), rxCase.eWant) << rxCase.szWhat;
    }
}

TEST_F(ZT_Behaviour_BTA_SuspiciousSearchTest, FactoryMakesTheLikeNamedNodeForAnySwappedType)
{
    // The first argument comes back as the behaviour type and the second as the record type; using
    // two different numbers shows that they are not mixed up.
    std::unique_ptr<Kovo_BehaviourParams> pxRecord(ZT_BehaviourTypes::CreateParams(1055, 7));
    ASSERT_NE(dynamic_cast<ZT_BehaviourParams_BTA_SuspiciousSearch*>(pxRecord.get()), nullptr);
    EXPECT_EQ(pxRecord->GetTypeID(), 7u) << "the given behaviour type sits in the record-type place";
    EXPECT_EQ(pxRecord->GetBehaviourTypeID(), 1055u);
    EXPECT_TRUE(pxRecord->IsBaseOrDerivativeOf(1055));
    EXPECT_EQ(ZT_BehaviourTypes::GetActorBehaviourSize(1055), sizeof(Node));
}

TEST_F(ZT_Behaviour_BTA_SuspiciousSearchTest, OnlyTheAssignedInvestigatorReactsAtOnce)
{
    // The count is shared by every node of this class, including those of earlier tests, so only
    // the difference is meaningful.
    unsigned int const uStartedBefore = Node::GetNumSearchesStarted();
    m_pxNode->Activate();
    EXPECT_EQ(Node::GetNumSearchesStarted() - uStartedBefore, 1u) << "the report's count";
    EXPECT_EQ(m_pxNode->GetIdleTimer(), 0.0f);
    EXPECT_EQ(m_pxNode->GetState(), Node::Idle);
    Step(1);
    EXPECT_EQ(m_pxNode->GetState(), Node::StopAndFaceSearchRoot) << "reacts on its first update";
    EXPECT_EQ(m_xWorld.m_iReacting, 1);
    EXPECT_EQ(m_pxNode->GetRootCopy().z, 20.0f);
    // The second update leaves the stop for FaceSearchRoot and the third leaves that for the
    // route, so two updates are the exact number needed here.
    Step(2);
    EXPECT_EQ(m_pxNode->GetState(), Node::FindRouteToSearchRoot) << "faced the root, then sets off to it";
    EXPECT_EQ(m_xWorld.m_auBarks, std::vector<unsigned int>{13}) << "a sighting's bark on the way";

    m_xWorld.m_xInvestigation.bAssignedInvestigator = false;
    // The idle time is known only as a range, from 0.5 s up to but not including 1.5 s, so twenty
    // fresh nodes are tried. The 0.4 s update stays below the lower bound, hence every one of them
    // must still be idle.
    for (int i = 0; i < 20; ++i)
    {
        Node xOther(m_xBrain);
        xOther.HandleParams(&m_xRecord);
        xOther.Activate();
        EXPECT_GE(xOther.GetIdleTimer(), 0.5f);
        EXPECT_LT(xOther.GetIdleTimer(), 1.5f);
        xOther.Update(0.4f);
        EXPECT_EQ(xOther.GetState(), Node::Idle) << "still idling after 0.4 s";
    }
}

// With the brain's movement (paths here are found at once, walks end at
// once): the root, its animation, then search positions until the
// investigation's search time is over, the look back and the end. The
// search bark waits 3 s on the first position and 0.5 s on later ones.
TEST_F(ZT_Behaviour_BTA_SuspiciousSearchTest, SearchesUntilTheSearchTimeEnds)
{
    // Without this the brain has no movement of its own to carry the walks, and the node could not
    // be followed past finding its route.
    m_xBrain.CreateStaticBehaviours();
    // A deadline this far off cannot pass during the test, so the search loops until the test
    // itself moves it.
    m_xWorld.m_xInvestigation.fSearchUntil = 1e9f;
    m_pxNode->Activate();
    Step(3);
    ASSERT_EQ(m_pxNode->GetState(), Node::FindRouteToSearchRoot);
    m_xWorld.m_auBarks.clear();
    std::vector<int> aiStates;
    // Each update advances the node by one state here. At 0.6 s a step, the single update spent in
    // SearchPositionAnim is short of the first position's 3 s but past the later 0.5 s, which is
    // why just the second visit barks.
    for (int i = 0; i < 12; ++i)
    {
        m_pxNode->Update(0.6f);
        aiStates.push_back(m_pxNode->GetState());
    }
    std::vector<int> const aiWant = {Node::MoveToSearchRoot, Node::PlaySearchRootAnim, Node::FindSearchPosition,
                                     Node::FindRouteToSearchPosition, Node::MoveToSearchPosition, Node::SearchPositionAnim,
                                     Node::FindSearchPosition, Node::FindRouteToSearchPosition, Node::MoveToSearchPosition,
                                     Node::SearchPositionAnim, Node::FindSearchPosition, Node::FindRouteToSearchPosition};
    EXPECT_EQ(aiStates, aiWant);
    EXPECT_EQ(m_xWorld.m_auBarks, std::vector<unsigned int>{25}) << "not on the first visit (3 s left), on the second (0.5 s)";

    // A deadline in the past does not break off the walk: the node still goes on to
    // MoveToSearchPosition and SearchPositionAnim, and leaves for ReturnLook only from there.
    m_xWorld.m_xInvestigation.fSearchUntil = -1.0f;
    Step(2, 0.6f);
    EXPECT_EQ(m_pxNode->GetState(), Node::SearchPositionAnim);
    Step(1, 0.6f);
    EXPECT_EQ(m_pxNode->GetState(), Node::ReturnLook) << "the search time is over";
    Step(3, 0.6f);
    EXPECT_TRUE(m_pxNode->IsFinished());
    EXPECT_FALSE(m_pxNode->HasFailed());
    EXPECT_EQ(m_xWorld.m_iFinished, 1);
}

TEST_F(ZT_Behaviour_BTA_SuspiciousSearchTest, AMovedInvestigationRestartsOrIsTakenInPlace)
{
    struct Case
    {
        char const* szWhat;
        Tolva_Vector_3 xOld, xNew;
        int iWant;
        int iReactions;
    };
    // A restart goes through StopAndFaceSearchRoot (a second reaction to the
    // event), which ends at once when nothing plays.
    Case const axCases[] = {
        {"4 m aside, 11 degrees", {0.0f, 0.0f, 20.0f}, {4.0f, 0.0f, 20.0f}, Node::FindRouteToSearchRoot, 1},
        {"4 m aside, 27 degrees", {0.0f, 0.0f, 8.0f}, {-4.0f, 0.0f, 8.0f}, Node::FaceSearchRoot, 2},
        {"6 m further", {0.0f, 0.0f, 20.0f}, {0.0f, 0.0f, 26.0f}, Node::FaceSearchRoot, 2},
    };
    for (Case const& rxCase : axCases)
    {
        // The world is shared by the cases, so the reaction count starts again from zero; the new
        // node's own first reaction is the 1 that an update in place must not raise.
        m_xWorld.m_iReacting = 0;
        m_xWorld.m_xInvestigation.xPosition = rxCase.xOld;
        m_pxNode = std::make_unique<Node>(m_xBrain);
        m_pxNode->HandleParams(&m_xRecord);
        m_pxNode->Activate();
        Step(3);
        ASSERT_EQ(m_pxNode->GetState(), Node::FindRouteToSearchRoot) << rxCase.szWhat;
        m_xWorld.m_xInvestigation.xPosition = rxCase.xNew;
        // One update is enough for a restart to pass through StopAndFaceSearchRoot and arrive in
        // FaceSearchRoot, so the stop itself is visible only as the second reaction.
        Step(1);
        EXPECT_EQ(m_pxNode->GetState(), rxCase.iWant) << rxCase.szWhat;
        EXPECT_EQ(m_xWorld.m_iReacting, rxCase.iReactions) << rxCase.szWhat;
        // The root must follow the investigation in both outcomes; only the state and the reaction
        // count tell a restart from a change in place.
        EXPECT_EQ(m_pxNode->GetRootCopy().x, rxCase.xNew.x) << rxCase.szWhat;
        EXPECT_EQ(m_pxNode->GetRootCopy().z, rxCase.xNew.z) << rxCase.szWhat;
    }
}

TEST_F(ZT_Behaviour_BTA_SuspiciousSearchTest, WaitsForTheAllyUntilAssignedOrDone)
{
    m_xWorld.m_xInvestigation.bAssignedInvestigator = false;
    m_pxNode->Activate();
    // 2 s is longer than the longest idle time of an unassigned actor, so this one update is sure
    // to end the idling whatever time was drawn.
    Step(1, 2.0f);
    Step(2);
    ASSERT_EQ(m_pxNode->GetState(), Node::WaitForAlly);
    EXPECT_GE(m_pxNode->GetWaitInterval(), 6.0f);
    EXPECT_LT(m_pxNode->GetWaitInterval(), 10.0f);
    float const fInterval = m_pxNode->GetWaitInterval();
    // Three seconds stay under the shortest interval of 6 s, so an unchanged interval proves that
    // no new one was drawn. Whole seconds add up exactly in a float, which allows the plain
    // comparison with 3.
    Step(3, 1.0f);
    EXPECT_EQ(m_pxNode->GetWaitInterval(), fInterval) << "no new look before the interval";
    EXPECT_EQ(m_pxNode->GetWaitElapsed(), 3.0f);

    m_xWorld.m_xInvestigation.bAssignedInvestigator = true;
    Step(1);
    EXPECT_EQ(m_pxNode->GetState(), Node::FaceSearchRoot) << "sent now: faces the root";

    // Losing the assignment while facing an unmoved root sends the node back to waiting, so the
    // second way out of the wait can be tried on the same node.
    m_xWorld.m_xInvestigation.bAssignedInvestigator = false;
    Step(1);
    ASSERT_EQ(m_pxNode->GetState(), Node::WaitForAlly);
    m_xWorld.m_xInvestigation.bCanFinishWaitingForAlly = true;
    Step(2);
    EXPECT_TRUE(m_pxNode->IsFinished());
    EXPECT_FALSE(m_pxNode->HasFailed());
    EXPECT_EQ(m_xWorld.m_iFinished, 1);
}

TEST_F(ZT_Behaviour_BTA_SuspiciousSearchTest, EndsWithoutARootOrWithTheWrongRecord)
{
    m_xWorld.m_bHas = false;
    m_pxNode->Activate();
    // The neighbours still hold cause 1 at this point, so 15 shows that the node used its own
    // value for having no investigation.
    EXPECT_EQ(m_pxNode->GetCause(), 15);
    Step(1, 2.0f);
    EXPECT_TRUE(m_pxNode->IsFinished());
    EXPECT_FALSE(m_pxNode->HasFailed()) << "nothing to search: success";

    ZT_BehaviourParams_BTA_SuspiciousSearch const xOther(1056);
    // This is the plain base record, not the search's own class, so the node has to refuse it on
    // Activate. xOther has the same number 1056 but the right class, and is accepted as one of
    // 1055.
    Kovo_BehaviourParams xWrong(1056, 1056);
    Node xNode(m_xBrain);
    xNode.HandleParams(&xWrong);
    unsigned int const uStartedBefore = Node::GetNumSearchesStarted();
    xNode.Activate();
    EXPECT_TRUE(xNode.IsFinished());
    EXPECT_TRUE(xNode.HasFailed());
    EXPECT_EQ(Node::GetNumSearchesStarted(), uStartedBefore) << "a refused record starts no search";
    EXPECT_TRUE(xOther.IsBaseOrDerivativeOf(1055)) << "a swapped record still names the node";
}

TEST_F(ZT_Behaviour_BTA_SuspiciousSearchTest, ContainerAnimationAndAnEmptyMessagePool)
{
    struct Case
    {
        bool bHas;
        unsigned int uContainer, uClass;
        int iWant;
    };
    // 32 needs three things together: an investigation, a container guid other than 999 and one of
    // the two listed class hashes. Each row expecting 18 takes one of them away.
    Case const axCases[] = {
        {false, 999, 0, 18}, {true, 999, 0xFB2CC77Eu, 18}, {true, 5, 0xFB2CC77Eu, 32}, {true, 5, 0x18C4F21Cu, 32}, {true, 5, 0x1234u, 18},
    };
    for (Case const& rxCase : axCases)
    {
        m_xWorld.m_bHas = rxCase.bHas;
        m_xWorld.m_xInvestigation.uContainerGuid = rxCase.uContainer;
        m_xWorld.m_xInvestigation.uContainerClassHash = rxCase.uClass;
        EXPECT_EQ(m_pxNode->GetContainerReactionBehaviourDressingAnim(), rxCase.iWant) << rxCase.uClass;
        m_pxNode->RegisterContainerStateChange();  // no message pool here: nothing is sent
    }
}

TEST_F(ZT_Behaviour_BTA_SuspiciousSearchTest, TheSentInvestigatorGoesToAFreeContainer)
{
    // This cause together with the container fields opens the way to ReactToContainer; the
    // fixture's sighting alone leads to StopAndFaceSearchRoot.
    m_xWorld.m_xInvestigation.iCause = 19;
    m_xWorld.m_xInvestigation.uContainerGuid = 8201;
    m_xWorld.m_xInvestigation.uContainerClassHash = 0xFB2CC77Eu;
    struct Case
    {
        char const* szWhat;
        unsigned int uOtherLockOwner;  // 0: no lock
        int iWant;
    };
    Case const axCases[] = {
        {"free", 0, Node::ReactToContainer},
        {"held by this actor", 8200, Node::ReactToContainer},
        {"held by another actor", 8202, Node::StopAndFaceSearchRoot},
    };
    for (Case const& rxCase : axCases)
    {
        // Locks are kept outside the node and the fixture, so a lock from the previous case would
        // still be standing here without the reset.
        ZT_LockSpace::Reset();
        // The lock is placed exactly on the investigation's position. Its owner decides the
        // result: 8200 is the searching actor and does not block itself, 8202 does.
        if (rxCase.uOtherLockOwner != 0)
            ZT_LockSpace::RegisterLock(m_xWorld.m_xInvestigation.xPosition, rxCase.uOtherLockOwner, 0, ZT_LockSpace::GetLockSizeStandard());
        Node xNode(m_xBrain);
        xNode.HandleParams(&m_xRecord);
        xNode.Activate();
        xNode.Update(0.1f);
        EXPECT_EQ(xNode.GetState(), rxCase.iWant) << rxCase.szWhat;
    }
    // Leaves no lock behind for tests that run later in the same process.
    ZT_LockSpace::Reset();
}

// Saved state: written and read back whole; a version-14 record leaves the
// later fields at 0; a record cut anywhere or naming an unknown state is
// refused and the node keeps what it had.
TEST_F(ZT_Behaviour_BTA_SuspiciousSearchTest, SavedStateRoundTripsAndRefusesDamage)
{
    m_xWorld.m_xInvestigation.bAssignedInvestigator = false;
    m_pxNode->Activate();
    Step(1, 2.0f);
    Step(2);
    ASSERT_EQ(m_pxNode->GetState(), Node::WaitForAlly);
    std::vector<unsigned char> const axBytes = Saved(*m_pxNode);

    Node xLoaded(m_xBrain);
    Tolva_Chunk_Memory_Stream xIn(axBytes.data(), static_cast<unsigned int>(axBytes.size()));
    ASSERT_TRUE(xLoaded.ReadFromChunkStream(xIn));
    // Checks that the reader stops exactly where the writer did, since a byte too few or too many
    // would shift whatever follows in a larger stream.
    EXPECT_EQ(xIn.GetPosition(), axBytes.size());
    EXPECT_EQ(Saved(xLoaded), axBytes);
    EXPECT_EQ(xLoaded.GetState(), Node::WaitForAlly);
    EXPECT_EQ(xLoaded.GetWaitInterval(), m_pxNode->GetWaitInterval());

    // Cuts start at 4 because the first four bytes are the version word. Every shorter length
    // after that must be refused and leave a fresh node in None, not half loaded.
    for (std::size_t uCut = 4; uCut < axBytes.size(); ++uCut)
    {
        Node xCut(m_xBrain);
        Tolva_Chunk_Memory_Stream xCutIn(axBytes.data(), static_cast<unsigned int>(uCut));
        EXPECT_FALSE(xCut.ReadFromChunkStream(xCutIn)) << uCut;
        EXPECT_EQ(xCut.GetState(), Node::None) << uCut;
    }

    // Version 14: the same fields up to the lock, no wait timers, no cause.
    std::vector<unsigned char> axV14(axBytes.begin(), axBytes.end());
    unsigned int const uV14 = 14;
    std::memcpy(axV14.data(), &uV14, 4);
    // Counted from the end, so the length of the part in front need not be known: 82 bytes of the
    // node's fields, 33 more and a last 4 make 119. The state sits 48 bytes after this point,
    // behind the first twelve words.
    std::size_t const uBase = axBytes.size() - (4u * 12 + 4 + 4 + 12 + 1 + 4 + 8 + 1) - 33 - 4;
    std::size_t const uTimers = uBase + 48 + 8;
    axV14.erase(axV14.begin() + static_cast<std::ptrdiff_t>(uTimers), axV14.begin() + static_cast<std::ptrdiff_t>(uTimers + 4));  // idle timer
    // The offset allows for the idle timer already erased above: 8 bytes of timers remain, then 1
    // and 4, then the two wait timers. Erasing in another order would need other offsets.
    std::size_t const uWait = uTimers + 8 + 1 + 4;
    axV14.erase(axV14.begin() + static_cast<std::ptrdiff_t>(uWait), axV14.begin() + static_cast<std::ptrdiff_t>(uWait + 8));
    // Drops the cause at the very end. With the 4 and 8 bytes erased before, the version-14 record
    // is 16 bytes shorter than the current one.
    axV14.resize(axV14.size() - 4);
    Node xOld(m_xBrain);
    Tolva_Chunk_Memory_Stream xOldIn(axV14.data(), static_cast<unsigned int>(axV14.size()));
    ASSERT_TRUE(xOld.ReadFromChunkStream(xOldIn));
    EXPECT_EQ(xOldIn.GetPosition(), axV14.size());
    EXPECT_EQ(xOld.GetState(), Node::WaitForAlly);
    EXPECT_EQ(xOld.GetIdleTimer(), 0.0f);
    EXPECT_EQ(xOld.GetWaitInterval(), 0.0f);
    EXPECT_EQ(xOld.GetCause(), 0);

    std::vector<unsigned char> axUnknown = axBytes;
    // 40 is no state the node knows. The record is otherwise whole, so the refusal can come only
    // from checking this value.
    int const iState = 40;
    std::memcpy(axUnknown.data() + uBase + 48, &iState, 4);
    Node xUnknown(m_xBrain);
    Tolva_Chunk_Memory_Stream xUnknownIn(axUnknown.data(), static_cast<unsigned int>(axUnknown.size()));
    EXPECT_FALSE(xUnknown.ReadFromChunkStream(xUnknownIn));
    EXPECT_EQ(xUnknown.GetState(), Node::None);
}

// The authored record: older versions' dropped fields are read past exactly,
// a newer version reads nothing after its word, a cut record is refused.
TEST_F(ZT_Behaviour_BTA_SuspiciousSearchTest, RecordReadsPastDroppedFields)
{
    Tolva_Chunk_Memory_Stream xOut(64u);
    m_xRecord.WriteToChunkStream(xOut);
    std::vector<unsigned char> const axNow(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    // Versions 0 to 2 carried a meta value; writing a real one gives the bytes in the length the
    // reader has to skip.
    Tolva_Chunk_Memory_Stream xMeta(64u);
    Kovo_MetaValue::MakeLiteral(1.0f).WriteToChunkStream(xMeta);
    auto const Words = [](std::vector<unsigned char>& rxBytes, unsigned int uCount) { rxBytes.resize(rxBytes.size() + 4u * uCount, 7); };
    struct Case
    {
        unsigned int uVersion;
        bool bMeta;
        unsigned int uWords;
    };
    // The words come after the meta value. Version 1, for example, is the current bytes, one meta
    // value and four words of 4 bytes; version 5 adds nothing and is the current layout.
    Case const axCases[] = {{0, true, 0}, {1, true, 4}, {2, true, 2}, {3, false, 2}, {4, false, 1}, {5, false, 0}};
    for (Case const& rxCase : axCases)
    {
        std::vector<unsigned char> axBytes = axNow;
        std::memcpy(axBytes.data(), &rxCase.uVersion, 4);
        if (rxCase.bMeta)
            axBytes.insert(axBytes.end(), xMeta.GetBuffer(), xMeta.GetBuffer() + xMeta.GetPosition());
        Words(axBytes, rxCase.uWords);
        std::size_t const uEnd = axBytes.size();
        // Without a trailing word, a reader that went too far would merely run out of data; with
        // it, the position shows the overrun.
        Words(axBytes, 1);  // what follows the record
        ZT_BehaviourParams_BTA_SuspiciousSearch xRecord;
        Tolva_Chunk_Memory_Stream xIn(axBytes.data(), static_cast<unsigned int>(axBytes.size()));
        EXPECT_TRUE(xRecord.ReadFromChunkStream(xIn)) << rxCase.uVersion;
        EXPECT_EQ(xIn.GetPosition(), uEnd) << rxCase.uVersion;
        // Where fields were added, the last byte belongs to a dropped one. Cutting it off shows
        // that skipped fields must be present too.
        if (uEnd > axNow.size())
        {
            Tolva_Chunk_Memory_Stream xCut(axBytes.data(), static_cast<unsigned int>(uEnd - 1));
            EXPECT_FALSE(xRecord.ReadFromChunkStream(xCut)) << rxCase.uVersion;
        }
    }
    std::vector<unsigned char> axNewer = axNow;
    // One above the newest version in the table. The read succeeds but stops after the version
    // word, so the position is 4.
    unsigned int const uNewer = 6;
    std::memcpy(axNewer.data(), &uNewer, 4);
    ZT_BehaviourParams_BTA_SuspiciousSearch xRecord;
    Tolva_Chunk_Memory_Stream xIn(axNewer.data(), static_cast<unsigned int>(axNewer.size()));
    EXPECT_TRUE(xRecord.ReadFromChunkStream(xIn));
    EXPECT_EQ(xIn.GetPosition(), 4u);
}
} // namespace zt_suspicioussearch_test
