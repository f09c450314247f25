/*
 * Tests two walking nodes: one follows a route of tactical nodes to a destination, the other leads
 * a VIP through a route to a node inside the squad goal's volume. Both ask a movement behaviour
 * for a path, poll its status, start the walk and take the next leg when it ends. Here that
 * movement only records requests, so a test plays its part by setting the search status, the
 * finished flag and the actor's position between updates. Navigation and locks are shared state,
 * installed and reset around each test. Deactivate gives back a node's lock and functors, so it
 * comes before those are checked.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Tactical/ZT_Behaviour_BTA_TacticalMoveTo.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_LockSpace.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Navigation_Functors.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_AIGoal.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_TacticalNode.h"
#include "Project/Tamber4/Game/Independent/Entity/MarkupVolume/ZT_ServerEntity_GoalVolume.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_TacticalMoveTo.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Tactical/ZT_Behaviour_BTA_VIPMoveTo.h"
#include "Project/Tamber4/Kovo/Behaviour/ZT_BehaviourTypes.h"
#include "Tests/Fuzz/Support/Tolva_FuzzRecordBytes.h"
#include "Tests/Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Tactical/ZT_TacticalTestBrain.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Sphere.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace zt_tactical_test
{
namespace moveto_test
{
using MoveTo = ZT_Behaviour_BTA_TacticalMoveTo;
using VIP = ZT_Behaviour_BTA_VIPMoveTo;
using Record = ZT_BehaviourParams_BTA_TacticalMoveTo;
using Bytes = std::vector<unsigned char>;
namespace Nav = Tolva_Navigation;

// The movement behaviour as the nodes see it: searches answer what the test
// says, and every request is recorded.
struct Movement : ZT_Behaviour_Movement
{
    using ZT_Behaviour_Movement::ZT_Behaviour_Movement;
    // What one search request asked for, copied out of the functors so that it can be checked
    // after they are given back.
    struct Search
    {
        int iKind = -1;       // -1: no search functor
        int iRefineKind = -1;
        Tolva_Vector_3 xTo;
    };
    int AsynchFindPath(Nav::SearchFunctor* pxSearch, Nav::PathRefineFunctor* pxRefine) override
    {
        Search xSearch;
        if (pxSearch)
        {
            xSearch.iKind = pxSearch->GetType();
            // The cast is unchecked: it holds only while the search functors the nodes pass derive
            // from FromToPathFindFunctor.
            xSearch.xTo = static_cast<Nav::FromToPathFindFunctor*>(pxSearch)->GetDestinationPosition();
        }
        if (pxRefine)
            xSearch.iRefineKind = pxRefine->GetType();
        axSearches.push_back(xSearch);
        // A new search overwrites iStatus. Tests therefore set iAnswer before a search to choose
        // its immediate answer, and iStatus after it to end a pending one.
        iStatus = iAnswer;
        return iAnswer;
    }
    int GetSearchStatus() const override { return iStatus; }
    bool StartPathTraversal() override
    {
        ++iStarts;
        // Clears the finished flag a test set to end the previous leg; otherwise the new walk
        // would seem over at once.
        SetFinished(false);
        return true;
    }
    void AsynchStopWork() override { ++iStopWork; }
    // Recorded and also passed to the base, so that GetArrivalRange answers with it. SetSpeed
    // below is recorded only.
    void SetArrivalRange(float fRange) override
    {
        afArrivals.push_back(fRange);
        ZT_Behaviour_Movement::SetArrivalRange(fRange);
    }
    void SetSpeed(float fFraction) override { afSpeeds.push_back(fFraction); }
    bool CanTerminate() const override { return bCanTerminate; }
    // Reads the flag the base class keeps, so the nodes' calls to SetKeepVelocityOnStop can be
    // checked.
    bool IsContinuous() const { return (GetMovementFlags() & kuFlagKeepVelocityOnStop) != 0; }

    // Searches stay pending by default. With kiStatusDone a leg goes from search to walk within
    // one Update.
    int iAnswer = Nav::kiStatusWorking;
    int iStatus = Nav::kiStatusWorking;
    bool bCanTerminate = true;
    int iStarts = 0, iStopWork = 0;
    std::vector<Search> axSearches;
    std::vector<float> afArrivals, afSpeeds;
};

struct MoveOwner : Kovo_Brain_OwnerInterface
{
    explicit MoveOwner(unsigned int uGuid) : uGuid(uGuid) {}
    unsigned int GetOwnerGuid() const override { return uGuid; }
    // The position is wherever SetAt last put the actor. Walking does not change it, so tests move
    // the actor themselves.
    void GetPosition(Tolva_Vector_3& rxPosition, unsigned int) const override { rxPosition = xAt; }
    unsigned int uGuid;
    Tolva_Vector_3 xAt;
};

// An actor brain with the recording movement and functors it makes itself
// (so that none is left behind).
// The owner is made before the brain that asks it.
struct MoveOwnerHolder
{
    explicit MoveOwnerHolder(unsigned int uGuid) : m_xOwner(uGuid) {}
    MoveOwner m_xOwner;
};
// Bases are built in the order listed. MoveOwnerHolder must stay first, or Kovo_Project_Brain
// would receive the address of an owner not yet constructed.
struct MoveBrain : MoveOwnerHolder, Kovo_Project_Brain
{
    explicit MoveBrain(unsigned int uGuid) : MoveOwnerHolder(uGuid), Kovo_Project_Brain(&m_xOwner)
    {
        // Seeding by guid gives each brain its own repeatable draws, which the slot test depends
        // on.
        GetRandomGenerator().Seed(uGuid, 23u);
        // Called from this constructor's body, where the overrides below already take effect. From
        // the base constructor a virtual call would reach the base versions, and Move() would cast
        // a behaviour of the wrong type.
        CreateStaticBehaviours();
    }
    // Must agree with CreateBehaviourHere: Movement has fields beyond ZT_Behaviour_Movement, and
    // placement new needs memory for all of them.
    unsigned int GetBehaviourSize(unsigned int uType) const override
    {
        return uType == ZT_BehaviourTypes::kuMovement ? static_cast<unsigned int>(sizeof(Movement))
                                                      : Kovo_Project_Brain::GetBehaviourSize(uType);
    }
    Kovo_Behaviour* CreateBehaviourHere(unsigned int uType, void* pMemory) override
    {
        // A brain has one movement behaviour; a request for a second gets null.
        if (uType == ZT_BehaviourTypes::kuMovement)
            return GetMovementBehaviour() ? nullptr : new (pMemory) Movement(*this);
        return Kovo_Project_Brain::CreateBehaviourHere(uType, pMemory);
    }
    // Counts the functors handed out. An unknown type takes its count back and returns null, so
    // iMade can be compared with iGiven at the end of a test.
    Nav::NavigationFunctor* CreateNavigationFunctor(int iType) override
    {
        ++iMade;
        switch (iType)
        {
        case 10: return new Nav::FromToPathFindFunctor();
        case 511: return new Nav::PathStripAndSmoothFunctor();
        case 2009: return new Nav::ZT_Noisy_FromToPathFindFunctor();
        case 2010: return new Nav::ZT_NoisyRefineFunctor();
        case 2011: return new Nav::ZT_FromToPathFindFunctor();
        default: --iMade; return nullptr;
        }
    }
    // Counterpart of CreateNavigationFunctor. Equal counts mean that no functor is still held by a
    // node or lost.
    void DestroyNavigationFunctor(Nav::NavigationFunctor* pxFunctor) override
    {
        ++iGiven;
        delete pxFunctor;
    }
    // The cast holds because CreateBehaviourHere makes nothing but a Movement for this type.
    Movement& Move() const { return static_cast<Movement&>(*GetMovementBehaviour()); }
    void SetAt(Tolva_Vector_3 const& rxAt) { m_xOwner.xAt = rxAt; }

    int iMade = 0, iGiven = 0;
};

template <class T>
Bytes Saved(T const& rxRecord)
{
    return Tolva_FuzzRecordBytes(rxRecord);
}
// Reads a record or a node from the bytes. False means the stream ended too early; a version that
// is not known still gives true and leaves the target as constructed.
template <class T>
bool Load(T& rxInto, Bytes const& aucBytes)
{
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(aucBytes.data()), static_cast<unsigned int>(aucBytes.size()));
    return rxInto.ReadFromChunkStream(xIn);
}
// Overwrites four bytes with the word, lowest byte first: 5 is stored as 5, 0, 0, 0. At offset 0
// this replaces the version. The vector must already reach to uAt + 4.
void PutWord(Bytes& raucBytes, size_t uAt, unsigned int uWord)
{
    for (unsigned int u = 0; u < 4; ++u)
        raucBytes[uAt + u] = static_cast<unsigned char>(uWord >> (8 * u));
}

// The soldier at the origin, its destination 40 m along x; tactical nodes
// 8560 to 8562 stand at 10, 20 and 30 m.
class TacticalMoveToTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Installs a pointer to a member of this fixture, so TearDown has to take it out before
        // the fixture goes away.
        ZT_TacticalRoute_Neighbours::Install(&m_xNavigation);
        // Locks outlive the nodes of a single test, so each test starts from an empty lock space.
        ZT_LockSpace::Reset();
        for (unsigned int u = 0; u < 3; ++u)
        {
            m_apxNodes[u] = std::make_unique<ZT_ServerEntity_TacticalNode>(ZT_ServerEntity_TacticalNode::kusClassID, 8560u + u);
            m_apxNodes[u]->SetEntityActive(true);
            m_apxNodes[u]->SetPosition(Tolva_Vector_3(10.0f * (u + 1), 0.0f, 0.0f));
            // The navigation keeps its own table of positions, which has to match the entities.
            m_xNavigation.xNodes[8560u + u] = m_apxNodes[u]->GetPosition();
        }
        m_xRecord.m_xDestination = Literal(Tolva_Any_Type(Tolva_Vector_3(40.0f, 0.0f, 0.0f)));
    }
    void TearDown() override
    {
        ZT_TacticalRoute_Neighbours::Install(nullptr);
        ZT_LockSpace::Reset();
    }
    // A route through the nodes the search is to answer with.
    void Route(std::vector<unsigned int> const& auRoute)
    {
        // The ends follow from the route: {8561, 8562} starts near 8561 and ends near 8562. An
        // empty route reports no node at either end.
        m_xNavigation.uNearStart = auRoute.empty() ? ZT_TacticalNavData::kuNoNode : auRoute.front();
        m_xNavigation.uNearEnd = auRoute.empty() ? ZT_TacticalNavData::kuNoNode : auRoute.back();
        m_xNavigation.auRoute = auRoute;
    }
    // Returns an activated node that has not been updated: its route is built, but no path search
    // has been asked for. It keeps using m_xRecord and the brain, which must both outlive it.
    std::unique_ptr<MoveTo> Start(MoveBrain& rxBrain)
    {
        auto pxNode = std::make_unique<MoveTo>(rxBrain);
        pxNode->HandleParams(&m_xRecord);
        pxNode->Activate();
        return pxNode;
    }

    Navigation m_xNavigation;
    std::unique_ptr<ZT_ServerEntity_TacticalNode> m_apxNodes[3];
    Record m_xRecord;
    MoveBrain m_xBrain{8570u};
};

TEST_F(TacticalMoveToTest, RecordsReadTheFieldsOfTheirVersionAndPassOverOthers)
{
    Record xWritten;
    // Each value differs from its default (0, false, 1.0 and true), so a field that was not read
    // shows up.
    xWritten.m_iRouteType = 1;
    xWritten.m_bUseMoveToSlot = true;
    xWritten.m_fSlotRadius = 2.5f;
    xWritten.m_bNoisyPath = false;
    Bytes const aucV5 = Saved(xWritten);
    struct Case
    {
        unsigned int uVersion;
        // The later fields sit at the end: the noisy switch takes 1 byte, the radius 4 and the
        // slot switch 1. Version 4 therefore drops 1 byte, version 3 drops 5 and version 2 drops
        // 6.
        size_t uCut;          // bytes dropped from the end
        bool bRead;
        int iRouteType;
        bool bUseSlot;
        float fRadius;
        // In the last case the route type's bytes are still there, yet it keeps its default: a
        // record cut short takes over nothing.
        bool bNoisy;
    } const axCases[] = {
        {5, 0, true, 1, true, 2.5f, false},
        {4, 1, true, 1, true, 2.5f, true},
        {3, 5, true, 1, true, 1.0f, true},
        {2, 6, true, 1, false, 1.0f, true},
        {1, 0, true, 0, false, 1.0f, true},   // passed over whole: the defaults stay
        {6, 0, true, 0, false, 1.0f, true},
        {5, 1, false, 0, false, 1.0f, true},  // cut short
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.uVersion);
        Bytes aucBytes(aucV5.begin(), aucV5.end() - static_cast<long>(rxCase.uCut));
        PutWord(aucBytes, 0, rxCase.uVersion);
        Record xRead;
        EXPECT_EQ(Load(xRead, aucBytes), rxCase.bRead);
        EXPECT_EQ(xRead.m_iRouteType, rxCase.iRouteType);
        EXPECT_EQ(xRead.m_bUseMoveToSlot, rxCase.bUseSlot);
        EXPECT_EQ(xRead.m_fSlotRadius, rxCase.fRadius);
        EXPECT_EQ(xRead.m_bNoisyPath, rxCase.bNoisy);
    }
    ZT_BehaviourParams_BTA_VIPMoveTo xVIP;
    xVIP.m_bSecond = true;
    xVIP.m_fThird = 4.0f;
    Bytes aucVIP = Saved(xVIP);
    ZT_BehaviourParams_BTA_VIPMoveTo xVIPRead;
    ASSERT_TRUE(Load(xVIPRead, aucVIP));
    EXPECT_TRUE(xVIPRead.m_bSecond);
    EXPECT_EQ(xVIPRead.m_fThird, 4.0f);
    // Another version is no error for the VIP record either: the load succeeds and the fields keep
    // their defaults.
    for (unsigned int uVersion : {0u, 2u})
    {
        PutWord(aucVIP, 0, uVersion);
        ZT_BehaviourParams_BTA_VIPMoveTo xOther;
        EXPECT_TRUE(Load(xOther, aucVIP)) << uVersion;
        EXPECT_FALSE(xOther.m_bSecond) << "version " << uVersion << " is passed over";
    }
    EXPECT_TRUE(xVIP.GetUpdateOnFinish());
    EXPECT_TRUE(Record().GetUpdateOnFinish());
}

TEST_F(TacticalMoveToTest, TheFactoriesMakeBothRecordsAndNodes)
{
    std::unique_ptr<Kovo_BehaviourParams> xMoveTo(Kovo_BehaviourParams::Create(1044, 1044));
    EXPECT_NE(dynamic_cast<Record*>(xMoveTo.get()), nullptr);
    // The VIP pair differs, 1080 for the first argument and 1081 for the second, and the second is
    // what GetBehaviourTypeID answers. For the other node both are 1044.
    std::unique_ptr<Kovo_BehaviourParams> xVIP(Kovo_BehaviourParams::Create(1080, 1081));
    ASSERT_NE(dynamic_cast<ZT_BehaviourParams_BTA_VIPMoveTo*>(xVIP.get()), nullptr);
    EXPECT_EQ(xVIP->GetBehaviourTypeID(), 1081u);
    for (unsigned int uType : {1044u, 1081u})
    {
        Kovo_Behaviour* pxNode = m_xBrain.CreateBehaviour(uType);
        ASSERT_NE(pxNode, nullptr) << uType;
        EXPECT_EQ(pxNode->GetTypeID(), uType);
        EXPECT_TRUE(uType == 1044u ? dynamic_cast<MoveTo*>(pxNode) != nullptr : dynamic_cast<VIP*>(pxNode) != nullptr) << uType;
        // The brain made this behaviour, so it goes back through the brain and is not deleted
        // here.
        m_xBrain.DestroyBehaviour(pxNode);
    }
}

TEST_F(TacticalMoveToTest, ActivationFailsForABadDestinationOrRouteTypeAndBuildsTheRouteFromTheActor)
{
    Route({8560, 8561, 8562});
    m_xBrain.SetAt(Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    struct Case
    {
        char const* szName;
        int iRouteType;
        bool bVector;
        bool bFails;
        size_t uSearches;   // route searches asked
    } const axCases[] = {
        {"direct", 0, true, false, 1},
        {"flanking", 1, true, false, 1},
        {"route type 2", 2, true, true, 0},
        {"route type -1", -1, true, true, 0},
        {"destination not a vector", 0, false, true, 0},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // The brain is shared by the cases, and a route left by one would be counted in the next.
        m_xBrain.GetTacticalNavData().Clear();
        m_xNavigation.aiRouteTypes.clear();
        m_xRecord.m_iRouteType = rxCase.iRouteType;
        m_xRecord.m_xDestination =
            rxCase.bVector ? Literal(Tolva_Any_Type(Tolva_Vector_3(40.0f, 0.0f, 0.0f))) : Literal(Tolva_Any_Type(3.0f));
        std::unique_ptr<MoveTo> pxNode = Start(m_xBrain);
        EXPECT_EQ(pxNode->IsFinished() && pxNode->HasFailed(), rxCase.bFails);
        // A bad route type or destination is refused before the route search, so the navigation is
        // not asked at all.
        EXPECT_EQ(m_xNavigation.aiRouteTypes.size(), rxCase.uSearches);
        EXPECT_EQ(m_xBrain.GetTacticalNavData().iCount, rxCase.bFails ? 0 : 3);
        // Activation only builds the route. Even when it succeeds, the first leg waits for the
        // first Update.
        EXPECT_EQ(pxNode->GetState(), MoveTo::Start);
    }
}

// No route (none found, or a first node beyond the destination): the walk
// goes straight to the destination and succeeds when it ends.
TEST_F(TacticalMoveToTest, WithoutARouteItWalksStraightToTheDestination)
{
    struct Case
    {
        char const* szName;
        std::vector<unsigned int> auRoute;
        float fDestinationX;
    } const axCases[] = {
        {"no node found", {}, 40.0f},
        {"first node beyond the destination", {8561, 8562}, 15.0f},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        m_xBrain.GetTacticalNavData().Clear();
        Route(rxCase.auRoute);
        m_xRecord.m_xDestination = Literal(Tolva_Any_Type(Tolva_Vector_3(rxCase.fDestinationX, 0.0f, 0.0f)));
        Movement& rxMove = m_xBrain.Move();
        rxMove.axSearches.clear();
        rxMove.iAnswer = Nav::kiStatusWorking;
        std::unique_ptr<MoveTo> pxNode = Start(m_xBrain);
        // In the second case node 8561 stands at 20 m and the destination at 15 m, so walking by
        // way of the node would overshoot and the route is dropped.
        EXPECT_FALSE(m_xBrain.GetTacticalNavData().HasRoute());
        pxNode->Update(0.1f);
        EXPECT_EQ(pxNode->GetState(), MoveTo::RouteToDestination) << "decided on entry: no route";
        EXPECT_EQ(pxNode->GetPathStatus(), MoveTo::PATH_SEARCHING);
        ASSERT_EQ(rxMove.axSearches.size(), 1u);
        EXPECT_EQ(rxMove.axSearches[0].iKind, MoveTo::kiNoisyPathKind);
        EXPECT_EQ(rxMove.axSearches[0].iRefineKind, MoveTo::kiRefineKind);
        EXPECT_EQ(rxMove.axSearches[0].xTo, Tolva_Vector_3(rxCase.fDestinationX, 0.0f, 0.0f));
        // The last leg has to stop at its goal, so follow mode and continuous movement are off and
        // the arrival range is 1 m.
        EXPECT_FALSE(rxMove.IsFollowMode());
        EXPECT_FALSE(rxMove.IsContinuous());
        EXPECT_EQ(rxMove.GetArrivalRange(), 1.0f);
        pxNode->Update(0.1f);
        EXPECT_EQ(pxNode->GetState(), MoveTo::RouteToDestination) << "still searching";
        // Ends the pending search by hand; the next Update sees it and starts the walk.
        rxMove.iStatus = Nav::kiStatusDone;
        pxNode->Update(0.1f);
        EXPECT_EQ(pxNode->GetState(), MoveTo::MoveToDestination);
        EXPECT_EQ(pxNode->GetPathStatus(), MoveTo::PATH_WALKING);
        // Starting the walk cleared the finished flag, so this update must not end the node yet.
        // Only the flag set below does.
        pxNode->Update(0.1f);
        EXPECT_FALSE(pxNode->IsFinished());
        rxMove.SetFinished(true);
        pxNode->Update(0.1f);
        EXPECT_TRUE(pxNode->IsFinished());
        EXPECT_FALSE(pxNode->HasFailed());
        // Gives back what the node holds before the counts are compared after the loop.
        pxNode->Deactivate();
    }
    EXPECT_EQ(m_xBrain.iMade, m_xBrain.iGiven) << "every functor is given back";
}

// A leg toward a node ends inside 3 m of its goal when the movement may be
// interrupted, or when the walk ends; then the next node's leg, or the
// destination's after the last.
TEST_F(TacticalMoveToTest, ALegEndsInside3mNotAt3)
{
    // The node stands at x = 10, so 7.01 leaves 2.99 m and ends the leg, while 7.0 leaves exactly
    // 3 m and does not. At 9.0 only the movement's refusal keeps the leg going. At 0.0 the leg is
    // 10 m from its goal and ends because the walk did.
    struct Case
    {
        char const* szName;
        float fX;              // the actor's x, the leg goal being the node at 10
        bool bCanTerminate;
        bool bWalkEnded;
        bool bEnds;
    } const axCases[] = {
        {"inside 3 m", 7.01f, true, false, true},
        {"at 3 m", 7.0f, true, false, false},
        {"inside, but not to be interrupted", 9.0f, false, false, false},
        {"far, walk ended", 0.0f, true, true, true},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        m_xBrain.GetTacticalNavData().Clear();
        Route({8560, 8561});
        m_xBrain.SetAt(Tolva_Vector_3(0.0f, 0.0f, 0.0f));
        Movement& rxMove = m_xBrain.Move();
        // The search is answered at once, so a single Update takes the node from Start to walking.
        rxMove.iAnswer = Nav::kiStatusDone;
        rxMove.bCanTerminate = rxCase.bCanTerminate;
        std::unique_ptr<MoveTo> pxNode = Start(m_xBrain);
        pxNode->Update(0.1f);
        ASSERT_EQ(pxNode->GetState(), MoveTo::MoveToTacticalNode) << "found at once";
        EXPECT_EQ(pxNode->GetCurrentGoal(), Tolva_Vector_3(10.0f, 0.0f, 0.0f));
        EXPECT_TRUE(rxMove.IsFollowMode());
        EXPECT_TRUE(rxMove.IsContinuous());
        EXPECT_NE(pxNode->GetGoalLock(), 0u);
        // Has to follow the first Update, because starting the walk clears this flag.
        rxMove.SetFinished(rxCase.bWalkEnded);
        m_xBrain.SetAt(Tolva_Vector_3(rxCase.fX, 0.0f, 0.0f));
        pxNode->Update(0.1f);
        // The index goes up when a leg ends, so it names the node being walked to. The VIP node
        // counts differently.
        EXPECT_EQ(m_xBrain.GetTacticalNavData().iIndex, rxCase.bEnds ? 1 : 0);
        EXPECT_EQ(pxNode->GetCurrentGoal(), Tolva_Vector_3(rxCase.bEnds ? 20.0f : 10.0f, 0.0f, 0.0f));
        pxNode->Deactivate();
        EXPECT_EQ(pxNode->GetGoalLock(), 0u);
    }
    // The last node's leg leads to the destination.
    m_xBrain.GetTacticalNavData().Clear();
    // One node only, so the leg after it must be the destination's.
    Route({8560});
    m_xBrain.SetAt(Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    m_xBrain.Move().bCanTerminate = true;
    m_xBrain.Move().iAnswer = Nav::kiStatusWorking;
    std::unique_ptr<MoveTo> pxNode = Start(m_xBrain);
    pxNode->Update(0.1f);
    m_xBrain.Move().iStatus = Nav::kiStatusDone;
    pxNode->Update(0.1f);
    // Now 1 m from the node at 10, well inside the 3 m. The same Update that ends this leg also
    // asks for the path to the destination.
    m_xBrain.SetAt(Tolva_Vector_3(9.0f, 0.0f, 0.0f));
    pxNode->Update(0.1f);
    EXPECT_EQ(pxNode->GetState(), MoveTo::RouteToDestination);
    EXPECT_EQ(pxNode->GetCurrentGoal(), Tolva_Vector_3(40.0f, 0.0f, 0.0f));
    EXPECT_FALSE(m_xBrain.Move().IsFollowMode()) << "the destination's leg stops there";
    // A failed search fails the node and gives everything back.
    m_xBrain.Move().iStatus = Nav::kiStatusFailed;
    pxNode->Update(0.1f);
    EXPECT_TRUE(pxNode->IsFinished());
    EXPECT_TRUE(pxNode->HasFailed());
    pxNode->Deactivate();
    EXPECT_EQ(m_xBrain.iMade, m_xBrain.iGiven);
}

// Three soldiers routed through one fresh node aim at its slots 1, 2 and
// 3: (radius - u) cos and (radius - u') sin of 45, 90 and 135 degrees from
// it, u and u' two draws of each brain's generator less a half.
TEST_F(TacticalMoveToTest, ThreeSoldiersThroughAFreshNodeAimAtSlots1To3)
{
    m_xRecord.m_bUseMoveToSlot = true;
    m_xRecord.m_fSlotRadius = 2.0f;
    Route({8562});
    // The brains are declared before the nodes so that the nodes, which refer to them, are
    // destroyed first.
    std::vector<std::unique_ptr<MoveBrain>> axBrains;
    std::vector<std::unique_ptr<MoveTo>> axNodes;
    for (unsigned int u = 0; u < 3; ++u)
    {
        axBrains.push_back(std::make_unique<MoveBrain>(8571u + u));
        MoveBrain& rxBrain = *axBrains.back();
        std::unique_ptr<MoveTo> pxNode = Start(rxBrain);
        ASSERT_TRUE(rxBrain.GetTacticalNavData().HasRoute());
        // Copied after activation and before the Update that makes the draws, so the copy yields
        // the same two numbers. The first moves the goal along x and the second along z; swapping
        // them would break the comparison.
        Tolva_RandomGenerator xDraws = rxBrain.GetRandomGenerator();
        float const fAlong = xDraws.GetUnitFloat() - 0.5f;
        float const fAcross = xDraws.GetUnitFloat() - 0.5f;
        pxNode->Update(0.1f);
        // Slots are 45 degrees apart, starting with slot 1 at 45. With both offsets 0 and radius 2
        // the goals would be about (31.41, 1.41), (30, 2) and (28.59, 1.41) in x and z.
        float const fAngle = static_cast<float>(u + 1) * 0.78539816f;
        Tolva_Vector_3 const xGoal = pxNode->GetCurrentGoal();
        EXPECT_FLOAT_EQ(xGoal.x, 30.0f + (2.0f - fAlong) * std::cos(fAngle)) << "slot " << u + 1;
        EXPECT_FLOAT_EQ(xGoal.z, (2.0f - fAcross) * std::sin(fAngle)) << "slot " << u + 1;
        EXPECT_EQ(xGoal.y, 0.0f);
        // Asked on behalf of 9999, which is none of the soldiers.
        EXPECT_TRUE(ZT_LockSpace::IsLockedOfType(xGoal, 0, 9999u, 0.1f)) << "locked for the soldier";
        // The node stays active, so its lock still stands while the next soldier picks a goal.
        axNodes.push_back(std::move(pxNode));
    }
    for (std::unique_ptr<MoveTo>& rpxNode : axNodes)
        rpxNode->Deactivate();
    // A radius of 10 m about the node takes in all three slots, which lie at most about 2.5 m off
    // on each axis.
    EXPECT_FALSE(ZT_LockSpace::IsLocked(Tolva_Vector_3(30.0f, 0.0f, 0.0f), 9999u, 1u, 10.0f)) << "every lock given back";
}

TEST_F(TacticalMoveToTest, UnpausingReplansTheCurrentLeg)
{
    Route({8560, 8561});
    m_xBrain.Move().iAnswer = Nav::kiStatusDone;
    std::unique_ptr<MoveTo> pxNode = Start(m_xBrain);
    pxNode->Update(0.1f);
    ASSERT_EQ(pxNode->GetState(), MoveTo::MoveToTacticalNode);
    // Keeps the new search pending. If it were answered at once, the node would go straight on to
    // walking and the replanning state could not be seen.
    m_xBrain.Move().iAnswer = Nav::kiStatusWorking;
    size_t const uSearches = m_xBrain.Move().axSearches.size();
    pxNode->Pause();
    pxNode->Unpause();
    EXPECT_FALSE(pxNode->IsPaused());
    EXPECT_EQ(pxNode->GetState(), MoveTo::RouteToTacticalNode);
    EXPECT_EQ(m_xBrain.GetTacticalNavData().iIndex, 0) << "the same leg";
    // Unpause itself asks for the path again, exactly once and without an Update.
    EXPECT_EQ(m_xBrain.Move().axSearches.size(), uSearches + 1);
    pxNode->Deactivate();
}

// Saved while a leg's search runs: path status 1; a version-1 state keeps
// its constructed noisy-path switch; an unknown state is not taken.
TEST_F(TacticalMoveToTest, SavedStateByVersion)
{
    Route({8560});
    // Both values differ from the defaults, so the loaded node can only have them from the saved
    // bytes.
    m_xRecord.m_bNoisyPath = false;
    m_xRecord.m_iRouteType = 1;
    std::unique_ptr<MoveTo> pxNode = Start(m_xBrain);
    pxNode->Update(0.1f);
    ASSERT_EQ(pxNode->GetState(), MoveTo::RouteToTacticalNode);
    EXPECT_EQ(m_xBrain.Move().axSearches.back().iKind, MoveTo::kiPlainPathKind);
    Bytes const aucSaved = Saved(*pxNode);
    // A fresh node that never received a record; what it knows after the load comes from the
    // stream.
    MoveTo xLoaded(m_xBrain);
    ASSERT_TRUE(Load(xLoaded, aucSaved));
    EXPECT_EQ(xLoaded.GetPathStatus(), MoveTo::PATH_SEARCHING);
    EXPECT_EQ(xLoaded.GetState(), MoveTo::RouteToTacticalNode);
    EXPECT_EQ(xLoaded.GetRouteType(), 1);
    EXPECT_EQ(xLoaded.GetCurrentGoal(), pxNode->GetCurrentGoal());
    EXPECT_FALSE(xLoaded.GetNoisyPath());
    // Saving the loaded node gives the same bytes, so reading and writing agree on the order and
    // size of the fields.
    EXPECT_EQ(Saved(xLoaded), aucSaved);

    // The noisy-path switch is the last byte, so dropping it and setting the version to 1 gives a
    // version-1 state.
    Bytes aucV1(aucSaved.begin(), aucSaved.end() - 1);
    PutWord(aucV1, 0, 1);
    MoveTo xOld(m_xBrain);
    ASSERT_TRUE(Load(xOld, aucV1));
    EXPECT_TRUE(xOld.GetNoisyPath()) << "not in version 1";
    EXPECT_EQ(xOld.GetState(), MoveTo::RouteToTacticalNode);

    Bytes aucBadState = aucSaved;
    // Counted from the end: the switch takes 1 byte, 12 bytes and a word of 4 come before it, and
    // then the state's own 4. It therefore starts 21 bytes before the end.
    size_t const uStateAt = aucSaved.size() - 1 - 12 - 4 - 4;
    PutWord(aucBadState, uStateAt, 5);
    Bytes aucNewer = aucSaved;
    PutWord(aucNewer, 0, 3);
    for (Bytes const* paucBytes : {&aucBadState, &aucNewer})
    {
        MoveTo xOther(m_xBrain);
        // An unknown state or version still loads with true and changes nothing. Only the
        // shortened stream below makes the load fail.
        EXPECT_TRUE(Load(xOther, *paucBytes));
        EXPECT_EQ(xOther.GetState(), MoveTo::Start) << "passed over";
        EXPECT_TRUE(xOther.GetNoisyPath());
    }
    MoveTo xCut(m_xBrain);
    EXPECT_FALSE(Load(xCut, Bytes(aucSaved.begin(), aucSaved.end() - 2)));
    pxNode->Deactivate();
}

// The VIP walk: the soldier 8575 at x = -30 in squad 8576, whose goal names
// volume 8578 (10 m round the origin). Tactical nodes: 8563 outside at
// x = -20, 8564 inside at x = 5, 8565 inside but inactive.
class VIPMoveToTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
public:  // the cases below change the world
    void SetUp() override
    {
        // The server and physics must be running before any entity is made, and TearDown stops
        // them only after the entities are gone.
        LocalServerWithPhysics::SetUp();
        ZT_TacticalRoute_Neighbours::Install(&m_xNavigation);
        ZT_LockSpace::Reset();
        // The squad's pools have to exist before the squad is created.
        ZT_ServerEntity_Squad::InitialiseMempools();
        m_pxActor.reset(ZT_ServerEntity_Actor::Create(8575u));
        m_pxActor->SetEntityActive(true);
        m_pxSquad.reset(ZT_ServerEntity_Squad::Create(8576u));
        // The same guid as the owner of m_xBrain, which is how the node's actor comes to belong to
        // this squad.
        Squad().AddMember(8575u);
        auto pxState = std::make_unique<ZT_GoalState>();
        pxState->uGoalVolumeGuid = 8578u;
        m_xGoal.SetCurrentState(m_xGoal.AddState(std::move(pxState)));
        Squad().SetAssignedGoal(&m_xGoal);
        m_pxVolume = std::make_unique<ZT_ServerEntity_GoalVolume>(8578u);
        auto* const pxSphere = new Tolva_Volume_Sphere();
        pxSphere->m_fRadius = 10.0f;
        m_pxVolume->GetShape().GetVolumeGroup()->AddVolume(pxSphere);
        float const afX[] = {-20.0f, 5.0f, 0.0f};
        for (unsigned int u = 0; u < 3; ++u)
        {
            m_apxNodes[u] = std::make_unique<ZT_ServerEntity_TacticalNode>(ZT_ServerEntity_TacticalNode::kusClassID, 8563u + u);
            m_apxNodes[u]->SetEntityActive(true);
            // The third node goes to (0, 0, 5), inside the sphere of 10 m like the second, so only
            // its being inactive can rule it out.
            m_apxNodes[u]->SetPosition(Tolva_Vector_3(afX[u], 0.0f, u == 2 ? 5.0f : 0.0f));
            m_xNavigation.xNodes[8563u + u] = m_apxNodes[u]->GetPosition();
        }
        // Rebuilt once the nodes are active and in place. 8565 is switched off only afterwards, so
        // it was still active when the lists were made.
        m_pxVolume->RebuildTrackedNodeLists();
        m_apxNodes[2]->SetEntityActive(false);
        // Both ends name the outside node, so an end node of 8564 can only have come from the
        // volume.
        m_xNavigation.uNearStart = m_xNavigation.uNearEnd = 8563u;
        m_xNavigation.auRoute = {8563u, 8564u};
        m_xBrain.SetAt(Tolva_Vector_3(-30.0f, 0.0f, 0.0f));
        m_xRecord.m_xDestination = Literal(Tolva_Any_Type(Tolva_Vector_3(5.0f, 0.0f, 0.0f)));
    }
    void TearDown() override
    {
        m_apxNodes[0].reset();
        m_apxNodes[1].reset();
        m_apxNodes[2].reset();
        m_pxVolume.reset();
        m_pxSquad.reset();
        m_pxActor.reset();
        ZT_TacticalRoute_Neighbours::Install(nullptr);
        ZT_LockSpace::Reset();
        LocalServerWithPhysics::TearDown();
    }
    ZT_ServerEntity_Squad& Squad() { return static_cast<ZT_ServerEntity_Squad&>(*m_pxSquad); }
    std::unique_ptr<VIP> Start()
    {
        auto pxNode = std::make_unique<VIP>(m_xBrain);
        pxNode->HandleParams(&m_xRecord);
        pxNode->Activate();
        return pxNode;
    }

    Navigation m_xNavigation;
    std::unique_ptr<Tolva_Entity_Server> m_pxActor, m_pxSquad;
    ZT_AIGoal m_xGoal{8577u};
    std::unique_ptr<ZT_ServerEntity_GoalVolume> m_pxVolume;
    std::unique_ptr<ZT_ServerEntity_TacticalNode> m_apxNodes[3];
    ZT_BehaviourParams_BTA_VIPMoveTo m_xRecord;
    MoveBrain m_xBrain{8575u};
};

TEST_F(VIPMoveToTest, ActivationFailsWithoutAGoalANodeInsideOrARoute)
{
    struct Case
    {
        char const* szName;
        // Undoes one precondition in a world that is otherwise ready. The lambdas capture nothing,
        // so that they convert to plain function pointers, and get the fixture as an argument.
        void (*pfnBreak)(VIPMoveToTest&);
    } const axCases[] = {
        {"a route", [](VIPMoveToTest&) {}},
        {"no goal", [](VIPMoveToTest& rxTest) { rxTest.Squad().SetAssignedGoal(nullptr); }},
        {"no active node inside", [](VIPMoveToTest& rxTest) { rxTest.m_apxNodes[1]->SetEntityActive(false); }},
        {"no route", [](VIPMoveToTest& rxTest) { rxTest.m_xNavigation.auRoute.clear(); }},
        {"no start node", [](VIPMoveToTest& rxTest) { rxTest.m_xNavigation.uNearStart = rxTest.m_xNavigation.uNearEnd = 999u; }},
        {"destination not a vector", [](VIPMoveToTest& rxTest) { rxTest.m_xRecord.m_xDestination = Literal(Tolva_Any_Type(2.0f)); }},
    };
    bool bRoute = true;  // the first case only
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // Restores what any earlier case may have broken. This has to come before pfnBreak, or a
        // failure could be due to the previous case.
        Squad().SetAssignedGoal(&m_xGoal);
        m_apxNodes[1]->SetEntityActive(true);
        m_xNavigation.auRoute = {8563u, 8564u};
        m_xNavigation.uNearStart = m_xNavigation.uNearEnd = 8563u;
        m_xNavigation.axAsked.clear();
        m_xRecord.m_xDestination = Literal(Tolva_Any_Type(Tolva_Vector_3(5.0f, 0.0f, 0.0f)));
        m_xBrain.GetTacticalNavData().Clear();
        rxCase.pfnBreak(*this);
        std::unique_ptr<VIP> pxNode = Start();
        EXPECT_EQ(pxNode->IsFinished() && pxNode->HasFailed(), !bRoute);
        ZT_TacticalNavData const& rxRoute = m_xBrain.GetTacticalNavData();
        // A failed activation leaves no part of a route in the brain.
        EXPECT_EQ(rxRoute.iCount, bRoute ? 2 : 0);
        if (bRoute)
        {
            EXPECT_EQ(rxRoute.uStartNode, 8563u);
            EXPECT_EQ(rxRoute.uEndNode, 8564u) << "the active node inside";
            ASSERT_EQ(m_xNavigation.axAsked.size(), 1u);
            // The actor is at x = -30 and the volume is centred on the origin, so the direction is
            // +x with length 1.
            EXPECT_EQ(m_xNavigation.axAsked[0].xDirection, Tolva_Vector_3(1.0f, 0.0f, 0.0f)) << "toward the volume";
        }
        bRoute = false;
    }
}

// Two nodes: the first leg in follow mode with continuous movement and a 2 m
// arrival range, the second without this node setting them again, both at
// half speed; success when the last walk ends.
TEST_F(VIPMoveToTest, WalksTheRouteNodeByNode)
{
    std::unique_ptr<VIP> pxNode = Start();
    ASSERT_FALSE(pxNode->IsFinished());
    Movement& rxMove = m_xBrain.Move();
    pxNode->Update(0.1f);
    EXPECT_EQ(pxNode->GetState(), VIP::RouteToNode);
    ASSERT_EQ(rxMove.axSearches.size(), 1u);
    EXPECT_EQ(rxMove.axSearches[0].iKind, VIP::kiPathKind);
    EXPECT_EQ(rxMove.axSearches[0].iRefineKind, VIP::kiRefineKind);
    // The first leg leads to 8563, although the actor's final goal is the node inside the volume.
    EXPECT_EQ(rxMove.axSearches[0].xTo, Tolva_Vector_3(-20.0f, 0.0f, 0.0f));
    EXPECT_NE(pxNode->GetGoalLock(), 0u);
    pxNode->Update(0.1f);
    EXPECT_EQ(pxNode->GetState(), VIP::RouteToNode) << "searching";
    rxMove.iStatus = Nav::kiStatusDone;
    pxNode->Update(0.1f);
    EXPECT_EQ(pxNode->GetState(), VIP::MoveToNode);
    // The index goes up when a walk starts, so during the first walk it is already 1. The other
    // node raises it when a leg ends.
    EXPECT_EQ(m_xBrain.GetTacticalNavData().iIndex, 1);
    EXPECT_TRUE(rxMove.IsFollowMode());
    EXPECT_TRUE(rxMove.IsContinuous());
    EXPECT_EQ(rxMove.GetArrivalRange(), 2.0f);
    EXPECT_EQ(rxMove.iStarts, 1);

    // Changes all three settings from what the first leg chose. If the second leg set them again,
    // the checks below would not find false, false and 0.3.
    rxMove.SetFollowMode(false);
    rxMove.SetKeepVelocityOnStop(false);
    rxMove.SetArrivalRange(0.3f);
    pxNode->Update(0.1f);
    EXPECT_EQ(pxNode->GetState(), VIP::MoveToNode) << "walking";
    rxMove.SetFinished(true);
    pxNode->Update(0.1f);
    // The Update that sees the walk end also asks for the next leg's path, so there is no idle
    // step in between.
    EXPECT_EQ(pxNode->GetState(), VIP::RouteToNode);
    EXPECT_EQ(rxMove.axSearches.back().xTo, Tolva_Vector_3(5.0f, 0.0f, 0.0f));
    rxMove.iStatus = Nav::kiStatusDone;
    pxNode->Update(0.1f);
    EXPECT_EQ(m_xBrain.GetTacticalNavData().iIndex, 2);
    EXPECT_FALSE(rxMove.IsFollowMode());
    EXPECT_FALSE(rxMove.IsContinuous());
    EXPECT_EQ(rxMove.GetArrivalRange(), 0.3f);
    // Unlike the other settings, the speed is set again for each leg.
    EXPECT_EQ(rxMove.afSpeeds, (std::vector<float>{0.5f, 0.5f}));
    EXPECT_FALSE(pxNode->IsFinished());
    rxMove.SetFinished(true);
    pxNode->Update(0.1f);
    EXPECT_TRUE(pxNode->IsFinished());
    EXPECT_FALSE(pxNode->HasFailed());

    Bytes const aucSaved = Saved(*pxNode);
    VIP xLoaded(m_xBrain);
    ASSERT_TRUE(Load(xLoaded, aucSaved));
    // Finishing does not reset the state: the node still holds its last leg and the goal at x = 5,
    // and saves them.
    EXPECT_EQ(xLoaded.GetState(), VIP::MoveToNode);
    EXPECT_EQ(xLoaded.GetCurrentGoal(), Tolva_Vector_3(5.0f, 0.0f, 0.0f));
    EXPECT_EQ(Saved(xLoaded), aucSaved);
    // These versions load without error but are passed over, so the node stays as constructed.
    for (unsigned int uVersion : {0u, 2u, 4u})
    {
        Bytes aucOther = aucSaved;
        PutWord(aucOther, 0, uVersion);
        VIP xOther(m_xBrain);
        EXPECT_TRUE(Load(xOther, aucOther)) << uVersion;
        EXPECT_EQ(xOther.GetState(), VIP::Start) << "version " << uVersion << " holds no state";
    }
    // The node had already finished but still held its lock and functors; Deactivate is what
    // returns them.
    pxNode->Deactivate();
    EXPECT_EQ(pxNode->GetGoalLock(), 0u);
    EXPECT_EQ(m_xBrain.iMade, m_xBrain.iGiven);

    // A failed search fails the walk.
    m_xBrain.GetTacticalNavData().Clear();
    std::unique_ptr<VIP> pxFailing = Start();
    pxFailing->Update(0.1f);
    // Set after the Update, because the search it starts would overwrite the status with iAnswer.
    rxMove.iStatus = Nav::kiStatusFailed;
    pxFailing->Update(0.1f);
    EXPECT_TRUE(pxFailing->IsFinished());
    EXPECT_TRUE(pxFailing->HasFailed());
}
} // namespace moveto_test
} // namespace zt_tactical_test
