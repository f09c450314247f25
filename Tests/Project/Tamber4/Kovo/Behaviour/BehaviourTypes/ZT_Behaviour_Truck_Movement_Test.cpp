// The truck movement on a gamescene spline network, with a recording world
// for the vehicle and its brain: stopping at a destination, go-to routes and
// nearest nodes by breadth-first walks, weighted choices, halts (the short
// stop before a bend, threat stops, resume, passengers, static bodies), one
// spline event per update and the saved record.
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/ZT_Behaviour_Truck_Movement.h"

#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_GS2Node.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_GS2Spline.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_Spawning_Neighbours.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <vector>

namespace zt_truck_movement_test
{
using Truck = ZT_Behaviour_Truck_Movement;
// The guid the tests take to mean nothing: no spline, no node, no destination. A test also clears
// the threat with it, and HasVisionKnowledgeOfThreat compares that field with kuNoGuid, so the two
// have to stay equal.
constexpr unsigned int kuNone = 999;
constexpr float kfPi = 3.14159265f;

// The body the truck drives, reduced to position, velocity and orientation. SetVelocity only
// stores the velocity; the fixture's Step turns it into movement, so the position changes nowhere
// else except in TeleportTo or where a test assigns it.
class TruckOwner final : public Kovo_Brain_OwnerInterface
{
public:
    unsigned int GetOwnerGuid() const override { return 9020u; }
    void GetPosition(Tolva_Vector_3& rxPosition, unsigned int) const override { rxPosition = m_xPosition; }
    // The angular part is dropped here. Turning reaches the test through
    // RecordingWorld::SetAngularVelocity, which Step reads.
    void SetVelocity(Tolva_Vector_3 const& rxLinear, Tolva_Vector_3 const&) override { m_xVelocity = rxLinear; }
    void GetOrientation(Tolva_Matrix_3x3& rxOrientation) const override { rxOrientation = m_xOrientation; }
    void SetOrientation(Tolva_Matrix_3x3 const& rxOrientation) override { m_xOrientation = rxOrientation; }
    void TeleportTo(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation, bool) override
    {
        m_xPosition = rxPosition;
        m_xOrientation = rxOrientation;
    }

    Tolva_Vector_3 m_xPosition;
    Tolva_Vector_3 m_xVelocity;
    Tolva_Matrix_3x3 m_xOrientation;
};

// The vehicle and its brain as a test sets them; what the truck tells them
// is recorded.
class RecordingWorld final : public ZT_Truck_Neighbours
{
public:
    // Keeps a pointer to the owner without owning it, so the owner has to outlive this object and
    // any copy assigned from it. The vehicle starts as a sound, driven truck with a top speed of 5
    // m/s, on which the distances and speeds expected below depend.
    explicit RecordingWorld(TruckOwner& rxOwner) : m_pxOwner(&rxOwner)
    {
        m_xVehicle.uGuid = 9020u;
        m_xVehicle.uClass = kuClassTruck;
        m_xVehicle.fMaxSpeed = 5.0f;
        m_xVehicle.bHasDriver = true;
        m_xVehicle.bHasPhysics = true;
    }
    // Position, orientation and velocity are taken from the owner on every call, so a test that
    // moves or turns the owner is seen at once, and setting these three in m_xVehicle has no
    // effect. Everything else comes from m_xVehicle as the test left it.
    void GetVehicle(Kovo_Brain const&, Vehicle& rxOut) const override
    {
        rxOut = m_xVehicle;
        rxOut.xPosition = m_pxOwner->m_xPosition;
        rxOut.xOrientation = m_pxOwner->m_xOrientation;
        rxOut.xVelocity = m_pxOwner->m_xVelocity;
    }
    void GetBrainValues(Kovo_Brain const&, BrainValues& rxOut) const override { rxOut = m_xValues; }
    float GetBlueprintFloat(Kovo_Brain const&, unsigned int uParam, float fDefault) const override
    {
        // A parameter the test did not set yields the caller's own default, so an empty map leaves
        // the defaults in force.
        auto const it = m_xBlueprint.find(uParam);
        return it == m_xBlueprint.end() ? fDefault : it->second;
    }
    bool IsOffTheGround(Kovo_Brain const&, Vehicle const&, float) const override { return false; }
    unsigned int GetGoToNode(Kovo_Brain const&) const override { return m_uGoTo; }
    void SetGoToNode(Kovo_Brain&, unsigned int uGuid) override { m_uGoTo = uGuid; }
    unsigned int GetStartNode(Kovo_Brain const&) const override { return m_uStart; }
    void SetStartNode(Kovo_Brain&, unsigned int uGuid) override { m_uStart = uGuid; }
    unsigned int GetOccupiedGuid(Kovo_Brain const&) const override { return m_uOccupied; }
    void SetOccupiedGuid(Kovo_Brain&, unsigned int uGuid) override { m_uOccupied = uGuid; }
    void SetHalted(Kovo_Brain&, bool bHalted) override { m_bHalted = bHalted; }
    void SetAngularVelocity(Kovo_Brain&, float fRate) override { m_fAngularVelocity = fRate; }
    // Derived from m_uThreat, so setting that one field both gives and takes away the knowledge of
    // a threat. The position from GetBestThreat only has meaning while it is set.
    bool HasVisionKnowledgeOfThreat(Kovo_Brain const&) const override { return m_uThreat != kuNoGuid; }
    unsigned int GetBestThreat(Kovo_Brain const&, Tolva_Vector_3& rxPosition) const override
    {
        rxPosition = m_xThreat;
        return m_uThreat;
    }
    void SetMovementAnimation(Kovo_Brain&, int iAnimation) override { m_iAnimation = iAnimation; }
    void AlertAllPassengers(Kovo_Brain&) override { ++m_uAlerts; }
    void DismountAllPassengers(Kovo_Brain&) override { ++m_uDismounts; }
    void SetPassengersDelivered(Kovo_Brain&) override { ++m_uDeliveries; }
    // Besides counting, this changes the type that the next GetVehicle reports, so a caller that
    // looks at the type finds the body already static. The tests expect the count to stay at 1
    // afterwards.
    void ChangePhysicsObjectTypeToStatic(Kovo_Brain&) override
    {
        ++m_uStaticChanges;
        m_xVehicle.iPhysicsType = kiPhysicsStatic;
    }
    void SendClientAnimation(Kovo_Brain&, unsigned short usMsgID) override { m_ausClientMessages.push_back(usMsgID); }

    TruckOwner* m_pxOwner;
    Vehicle m_xVehicle;
    BrainValues m_xValues;
    std::map<unsigned int, float> m_xBlueprint;
    unsigned int m_uGoTo = kuNoGuid;
    unsigned int m_uStart = kuNoGuid;
    unsigned int m_uOccupied = kuNoGuid;
    bool m_bHalted = false;
    float m_fAngularVelocity = 0.0f;
    unsigned int m_uThreat = kuNoGuid;
    Tolva_Vector_3 m_xThreat;
    // Starts at -1 so that a recorded 0 or 1 can be told from no call at all.
    int m_iAnimation = -1;
    unsigned int m_uAlerts = 0;
    unsigned int m_uDismounts = 0;
    unsigned int m_uDeliveries = 0;
    unsigned int m_uStaticChanges = 0;
    // Kept in sending order, so a test can compare the whole sequence and catch a message sent
    // twice.
    std::vector<unsigned short> m_ausClientMessages;
};

// Owns the owner, the brain, the world, one truck and the network of nodes and splines. A test
// builds the network with Node, Link or Line, sets up m_xWorld, calls StartAt and then drives
// frames with Step. Tests that need a second fresh start call TearDown and SetUp themselves, so
// both have to work in the middle of a test.
class TruckMovementTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Owner and world are assigned in place rather than built anew: the brain, the world and
        // the installed pointer all hold addresses of these members, and those have to stay the
        // same.
        m_xOwner = TruckOwner();
        m_xWorld = RecordingWorld(m_xOwner);
        Tolva_Timers::Test_Reset();
        Tolva_Timers::SetGameTimeScale(1.0f);
        // The fixed seed gives anything that draws from the shared generator the same sequence in
        // every run and after every SetUp.
        Tolva_Random::s_xSharedGenerator.Seed(12345u, 678u);
        ZT_Truck_Neighbours::Install(&m_xWorld);
    }
    void TearDown() override
    {
        // The installed pointer refers to a fixture member, so it is withdrawn before the fixture
        // ends. The truck then goes before the splines and nodes it was driving on.
        ZT_Truck_Neighbours::Install(nullptr);
        m_pxTruck.reset();
        m_axSplines.clear();
        m_axNodes.clear();
        Tolva_Timers::Test_Reset();
    }
    ZT_ServerNode_GS2Node* Node(unsigned int uGuid, Tolva_Vector_3 const& rxAt)
    {
        // The entities live on the heap, so the pointers handed out stay valid when the vector
        // grows. Tests index m_axNodes and m_axSplines in order of creation.
        auto& rxNode = m_axNodes.emplace_back(std::make_unique<ZT_ServerNode_GS2Node>(ZT_ServerNode_GS2Node::kusClassID, uGuid));
        rxNode->SetEntityActive(true);
        rxNode->SetPosition(rxAt);
        return rxNode.get();
    }
    // A straight spline between two nodes, added to the start node's links.
    ZT_ServerNode_GS2Spline* Link(unsigned int uGuid, ZT_ServerNode_GS2Node* pxFrom, ZT_ServerNode_GS2Node* pxTo)
    {
        auto& rxSpline = m_axSplines.emplace_back(std::make_unique<ZT_ServerNode_GS2Spline>(ZT_ServerNode_GS2Spline::kusClassID, uGuid));
        rxSpline->SetStartNodeGuid(pxFrom->GetGuid());
        rxSpline->SetEndNodeGuid(pxTo->GetGuid());
        // The positions are copied now, so both nodes have to stand in their final place before
        // they are linked. Two nodes 30 m apart give a spline 30 m long.
        Tolva_Vector_3 const axPoints[2] = {pxFrom->GetPosition(), pxTo->GetPosition()};
        rxSpline->GetSpline().SetPointPositions(2, axPoints);
        rxSpline->SetEntityActive(true);
        // SetLinks takes the complete list, so the links already there are read back first and the
        // new one is put at the end. The order of the links, and so of any link weights, is the
        // order of the Link calls.
        std::vector<unsigned int> auLinks;
        for (unsigned int u = 0; u < pxFrom->GetNumLinks(); ++u)
            auLinks.push_back(pxFrom->GetLinkGuid(u));
        auLinks.push_back(uGuid);
        pxFrom->SetLinks(auLinks.data(), static_cast<unsigned int>(auLinks.size()));
        return rxSpline.get();
    }
    // Activation already reads the world and chooses the first spline, so go-to node, blueprint
    // values and vehicle flags have to be set before this call. A second call destroys the earlier
    // truck, and references to it must not be used after that.
    Truck& StartAt(unsigned int uNode)
    {
        m_xWorld.m_uStart = uNode;
        m_pxTruck = std::make_unique<Truck>(m_xBrain);
        m_pxTruck->DoActivate();
        return *m_pxTruck;
    }
    // One frame: the truck's update, then the vehicle moves by the velocity
    // its brain was given and turns by its angular velocity (positive to
    // the right: about the down axis).
    void Step(float fTimeStep = 0.1f)
    {
        Tolva_TimersTestAccess::SetGameTime(fTimeStep);
        m_pxTruck->PerFrameUpdate(fTimeStep);
        // The move uses the velocity set by the update just done. At 5 m/s and a step of 0.1 s the
        // truck covers 0.5 m per frame, which is the grain of the distance checks below.
        m_xOwner.m_xPosition = m_xOwner.m_xPosition + m_xOwner.m_xVelocity * fTimeStep;
        Tolva_Matrix_3x3& rxOrientation = m_xOwner.m_xOrientation;
        // The turn is computed once before the loop, because the loop rewrites column 1, from
        // which the axis is taken. At 0.4 rad/s and 0.1 s one frame turns the vehicle by 0.04 rad,
        // about 2.3 degrees.
        Tolva_Quat const xTurn = Tolva_Quat::FromAxisAngle(rxOrientation.GetColumn(1).GetNormalised(), m_xWorld.m_fAngularVelocity * fTimeStep);
        for (int i = 0; i < 3; ++i)
            rxOrientation.SetColumn(i, xTurn.Rotate(rxOrientation.GetColumn(i)));
    }
    template <class Until>
    bool StepUntil(Until&& rxUntil, unsigned int uMaxSteps = 2000)
    {
        // The condition is tested before each step, so one that already holds costs no frame and
        // leaves the truck as it is. The limit of 2000 steps, 200 s of game time, makes a truck
        // that never gets there fail the test instead of hanging it.
        for (unsigned int u = 0; u < uMaxSteps; ++u)
        {
            if (rxUntil())
                return true;
            Step();
        }
        return rxUntil();
    }
    // Returns whether the truck took the message, not whether it acted on it: a payload that is
    // too short, or a resume it ignores, still gives true. The payload stays in the caller's
    // memory, which is enough because the message is handled within this call.
    bool Send(unsigned short usID, void const* pData = nullptr, unsigned int uSize = 0)
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = usID;
        xMessage.uDataSize = uSize;
        xMessage.pData = const_cast<void*>(pData);
        return m_pxTruck->HandleMessage(&xMessage);
    }
    // This halt counts as a threat stop: after kusMsgForbidThreatStops it is held back until such
    // stops are allowed again.
    bool Halt()
    {
        unsigned int const uThreat = 1;
        return Send(Truck::kusMsgHalt, &uThreat, sizeof uThreat);
    }
    // A line of nodes along z, 30 m apart, with splines 9030, 9031, ...
    void Line(unsigned int uNodes)
    {
        // Line(3) gives nodes 9020, 9021 and 9022 at z = 0, 30 and 60. More than ten nodes would
        // run into the guids of the splines.
        for (unsigned int u = 0; u < uNodes; ++u)
            Node(9020 + u, {0.0f, 0.0f, 30.0f * static_cast<float>(u)});
        // Spline 9030 leads from 9020 to 9021, 9031 from 9021 to 9022. The last node gets no link
        // and so is a dead end. Writing u + 1 < uNodes keeps the unsigned count from wrapping when
        // there are no nodes.
        for (unsigned int u = 0; u + 1 < uNodes; ++u)
            Link(9030 + u, m_axNodes[u].get(), m_axNodes[u + 1].get());
    }

    // Declared first because the brain and the world take its address in their initialisers.
    TruckOwner m_xOwner;
    Kovo_Brain m_xBrain{&m_xOwner};
    RecordingWorld m_xWorld{m_xOwner};
    // Declared before the nodes and splines, so on plain destruction the truck would go after
    // them. TearDown resets it explicitly to get the other order.
    std::unique_ptr<Truck> m_pxTruck;
    std::vector<std::unique_ptr<ZT_ServerNode_GS2Node>> m_axNodes;
    std::vector<std::unique_ptr<ZT_ServerNode_GS2Spline>> m_axSplines;
};

// ---------------------------------------------------------------------------

TEST_F(TruckMovementTest, GivenADestinationItBrakesFromTheRemainingLengthStopsThereAndStays)
{
    Line(3);
    Truck& rxTruck = StartAt(9020);
    unsigned int const uDestination = 9021;
    EXPECT_TRUE(Send(Truck::kusMsgDestination, &uDestination, sizeof uDestination));
    Step();
    EXPECT_EQ(Truck::TRUCK_STATE_DRIVE, rxTruck.GetState());
    EXPECT_EQ(9030u, rxTruck.GetCurrentSpline());
    EXPECT_EQ(Truck::kusMsgStartAnim, m_xWorld.m_ausClientMessages.at(0)) << "driving off from a standstill";

    ASSERT_TRUE(StepUntil([&] { return rxTruck.GetState() == Truck::TRUCK_STATE_STOP_AT_NODE; }));
    // Speed, distance and braking have to be read in the frame where the state changed, since the
    // braking was worked out from that speed and that remaining length. The rule is v * v / (2 *
    // d): at 5 m/s with 10 m left it would be 25 / 20, so -1.25 m/s per second.
    float const fLeft = 30.0f - rxTruck.GetDistanceAlong();
    EXPECT_NEAR(-rxTruck.GetSpeed() * rxTruck.GetSpeed() / (2.0f * fLeft), rxTruck.GetBrakingDeceleration(), 1e-4f);
    EXPECT_EQ(9031u, rxTruck.GetNextSpline()) << "the next spline was chosen ahead, and still it stops";

    ASSERT_TRUE(StepUntil([&] { return rxTruck.GetState() == Truck::TRUCK_STATE_STOPPED_AT_NODE; }));
    EXPECT_EQ(9021u, rxTruck.GetCurrentNode());
    EXPECT_EQ(9021u, m_xWorld.m_uOccupied);
    // The tolerance allows for frames of up to 0.5 m and for the vehicle being moved by velocity
    // rather than placed on the node.
    EXPECT_NEAR(30.0f, m_xOwner.m_xPosition.z, 0.75f);
    Tolva_Vector_3 const xStoppedAt = m_xOwner.m_xPosition;
    for (int i = 0; i < 100; ++i)
        Step();
    EXPECT_EQ(Truck::TRUCK_STATE_STOPPED_AT_NODE, rxTruck.GetState()) << "the destination holds it";
    // Compared with exactly 0, because Step adds the velocity in each of the 100 frames and even a
    // tiny rest would add up to a drift.
    EXPECT_EQ(0.0f, (m_xOwner.m_xPosition - xStoppedAt).MagnitudeSqd());
    EXPECT_EQ(0.0f, m_xOwner.m_xVelocity.MagnitudeSqd());
    // One start and one stop, and nothing more: standing for 100 frames must not send the stop
    // again.
    EXPECT_EQ((std::vector<unsigned short>{Truck::kusMsgStartAnim, Truck::kusMsgStopAnim}), m_xWorld.m_ausClientMessages);

    // Without a destination it drives on; the next spline is chosen ahead
    // of the end node, so it drives through it without stopping.
    m_xWorld.m_uOccupied = kuNone;
    // Two bytes are fewer than the unsigned int a destination takes. The message still counts as
    // handled, but the old destination has to survive.
    uint8_t const aucShort[2] = {0x22, 0x90};
    EXPECT_TRUE(Send(Truck::kusMsgDestination, aucShort, sizeof aucShort));
    EXPECT_EQ(9021u, rxTruck.GetDestinationNode()) << "a short payload is ignored";
    unsigned int const uNone = kuNone;
    // kuNone as payload clears the destination, which was all that held the truck at the node, so
    // a single frame is enough to drive off.
    Send(Truck::kusMsgDestination, &uNone, sizeof uNone);
    Step();
    EXPECT_EQ(Truck::TRUCK_STATE_DRIVE, rxTruck.GetState());
    EXPECT_EQ(9031u, rxTruck.GetCurrentSpline());
}

TEST_F(TruckMovementTest, ThroughNodesTheNextSplineIsChosenAheadAndDrivenOntoWithoutStopping)
{
    Line(3);
    Truck& rxTruck = StartAt(9020);
    Step();
    ASSERT_TRUE(StepUntil([&] { return rxTruck.GetNextSpline() != kuNone; }));
    // The spline is 30 m long and the choice is made with 10 m left, so at 20 m. One frame adds at
    // most 0.5 m, so the first frame past that mark lies below 21 m.
    EXPECT_GT(rxTruck.GetDistanceAlong(), 20.0f - 1e-3f) << "chosen within the choose-ahead distance";
    EXPECT_LT(rxTruck.GetDistanceAlong(), 21.0f);
    ASSERT_TRUE(StepUntil([&] { return rxTruck.GetCurrentSpline() == 9031u; }));
    EXPECT_EQ(Truck::TRUCK_STATE_DRIVE, rxTruck.GetState());
    EXPECT_GT(rxTruck.GetSpeed(), 4.0f) << "it never slowed";
    EXPECT_EQ(9021u, m_xWorld.m_uStart) << "the spline's start node becomes the brain's start node";
    // At the dead end it stops at the last node.
    ASSERT_TRUE(StepUntil([&] { return rxTruck.GetState() == Truck::TRUCK_STATE_STOPPED_AT_NODE; }));
    // With no link leaving 9022 there is nothing to choose ahead, so the truck ends on a node and
    // has no current spline.
    EXPECT_EQ(9022u, rxTruck.GetCurrentNode());
    EXPECT_EQ(kuNone, rxTruck.GetCurrentSpline());
}

// S links to X (9031), Y (9032), a disabled spline to G (9033) and a spline
// to a disabled node D (9034); X -> Z -> G and Y -> G. Node F stands apart.
TEST_F(TruckMovementTest, GoToRoutesAndNearestNodesWalkTheUsableNetworkBreadthFirst)
{
    auto* pxS = Node(9020, {0, 0, 0});
    auto* pxX = Node(9021, {-10, 0, 10});
    auto* pxY = Node(9022, {10, 0, 10});
    auto* pxZ = Node(9023, {-10, 0, 30});
    auto* pxG = Node(9024, {0, 0, 40});
    auto* pxD = Node(9025, {0, 0, -20});
    Node(9026, {0, 0, 41});
    Link(9031, pxS, pxX);
    Link(9032, pxS, pxY);
    // This direct spline would be the shortest way to G. Every route below that does not answer
    // 9033 also shows that the flag closes it.
    Link(9033, pxS, pxG)->SetIsOccupied(true);
    Link(9034, pxS, pxD);
    // Spline 9034 itself stays usable, so only the flag on node D keeps the walk out.
    pxD->SetIsOccupied(true);
    Link(9035, pxX, pxZ);
    Link(9036, pxZ, pxG);
    Link(9037, pxY, pxG);

    struct Case
    {
        unsigned int uGoTo;
        unsigned int uExpected;
    };
    // The way with the fewest splines wins, and its first spline is the answer. G is two splines
    // away through Y (9032, 9037) and three through X (9031, 9035, 9036), so 9032. D is disabled
    // and F has no link to it, so both give kuNone.
    for (Case const& rxCase : {Case{9024, 9032}, Case{9023, 9031}, Case{9022, 9032}, Case{9025, kuNone}, Case{9026, kuNone}})
        EXPECT_EQ(rxCase.uExpected, Truck::GetNextLinkToTakeToGOTONode(9020, rxCase.uGoTo)) << rxCase.uGoTo;
    EXPECT_EQ(kuNone, Truck::GetNextLinkToTakeToGOTONode(9020, 9020));

    // The truck set on its way to G takes Y's spline.
    m_xWorld.m_uGoTo = 9024;
    Truck& rxTruck = StartAt(9020);
    EXPECT_EQ(9032u, rxTruck.GetCurrentSpline());
    Step();
    EXPECT_EQ(Truck::TRUCK_STATE_DRIVE, rxTruck.GetState());
    // With the go-to node at this node, the usable splines are chosen from.
    m_xWorld.m_uGoTo = 9020;
    for (int i = 0; i < 20; ++i)
    {
        unsigned int const uChosen = rxTruck.ChooseLinkToTake(9020);
        EXPECT_TRUE(uChosen == 9031u || uChosen == 9032u) << uChosen;
    }
    EXPECT_EQ(kuNone, rxTruck.ChooseLinkToTake(9024)) << "no splines";
    EXPECT_EQ(kuNone, rxTruck.ChooseLinkToTake(4242)) << "no node";

    // Nearest reached node: F stands nearer the point but is not reached;
    // the start node counts.
    unsigned int uNearest = 0;
    // F stands exactly on this point and G is 1 m away, yet G is the answer because no spline
    // leads to F.
    ASSERT_TRUE(Truck::GetNearestGS2NodeOnSplineNetworkToPosition(9020, {0, 0, 41}, uNearest));
    EXPECT_EQ(9024u, uNearest);
    // D is 1 m from this point and the start node 19 m, so the start node is only found if the
    // walk counts it and leaves D out.
    ASSERT_TRUE(Truck::GetNearestGS2NodeOnSplineNetworkToPosition(9020, {0, 0, -19}, uNearest));
    EXPECT_EQ(9020u, uNearest) << "the disabled node is not reached";
    // An unknown start node fails, and the output is set to kuNone rather than left at the value
    // of the call before.
    EXPECT_FALSE(Truck::GetNearestGS2NodeOnSplineNetworkToPosition(4242, {}, uNearest));
    EXPECT_EQ(kuNone, uNearest);
    // The spawning side gives the same walk. From X it reaches X, Z and G; Z is about 1.4 m from
    // the point and G about 12.7 m.
    EXPECT_EQ(9023u, ZT_Spawning_Neighbours::Get().GetNearestGS2NodeOnSplineNetwork(9021, {-9, 0, 31}));

    // The walks follow the network as it changes: a spline flagged disabled
    // or not enabled, led elsewhere, a node's links replaced, a node gone.
    m_axSplines[1]->SetIsOccupied(true);
    EXPECT_EQ(9031u, Truck::GetNextLinkToTakeToGOTONode(9020, 9024)) << "through X and Z now";
    m_axSplines[1]->SetIsOccupied(false);
    // This flag is separate from the occupied one, and clearing it has to close the spline as
    // well. 9031 is the only way to Z.
    m_axSplines[0]->SetEnabled(false);
    EXPECT_EQ(kuNone, Truck::GetNextLinkToTakeToGOTONode(9020, 9023));
    m_axSplines[0]->SetEnabled(true);
    // Only the end guid changes; the link list of S and the points of the spline stay as they
    // were. The walk goes by the guid, so Z is now one spline from S and X has no way in.
    m_axSplines[0]->SetEndNodeGuid(9023);
    EXPECT_EQ(9031u, Truck::GetNextLinkToTakeToGOTONode(9020, 9023)) << "straight to Z";
    EXPECT_EQ(kuNone, Truck::GetNextLinkToTakeToGOTONode(9020, 9021)) << "nothing leads to X now";
    // The spline is disabled while the links are replaced and freed only afterwards. A walk that
    // kept the usability found when the links were set would miss it.
    m_axSplines[1]->SetIsOccupied(true);
    unsigned int const auOnlyToY[1] = {9032};
    pxS->SetLinks(auOnlyToY, 1);
    m_axSplines[1]->SetIsOccupied(false);
    EXPECT_EQ(9032u, Truck::GetNextLinkToTakeToGOTONode(9020, 9024));
    EXPECT_EQ(kuNone, Truck::GetNextLinkToTakeToGOTONode(9020, 9023));
    // Empties the slot but keeps the vector's size, so the other indices stay valid. Spline 9037
    // now ends at a guid that no node has.
    m_axNodes[4].reset();
    EXPECT_EQ(kuNone, Truck::GetNextLinkToTakeToGOTONode(9020, 9024)) << "G is gone";
    ASSERT_TRUE(Truck::GetNearestGS2NodeOnSplineNetworkToPosition(9020, {0, 0, 41}, uNearest));
    // S and Y are all that can still be reached. The point is about 32.6 m from Y and 41 m from S.
    EXPECT_EQ(9022u, uNearest);
}

TEST_F(TruckMovementTest, WeightedChoicesCountNaNAndNegativeWeightsAsZero)
{
    auto* pxFrom = Node(9020, {0, 0, 0});
    for (unsigned int u = 0; u < 3; ++u)
        Link(9030 + u, pxFrom, Node(9021 + u, {static_cast<float>(u), 0, 10}));
    // The weights count only with this option set. They are given in the order of the links, so
    // the third weight belongs to 9032.
    pxFrom->SetOptions(Tolva_ServerNode_GS2Node::kuOptionWeightedLinks);
    Truck& rxTruck = StartAt(9020);
    // With the first two counted as zero the whole weight lies on 9032, so each of the 50 draws
    // must give it. Adding them up as they are would make the total not a number.
    pxFrom->SetLinkWeights({std::numeric_limits<float>::quiet_NaN(), -4.0f, 2.0f});
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(9032u, rxTruck.ChooseLinkToTake(9020));
    // A total of zero leaves nothing to share out in proportion, and the truck must still get a
    // link rather than none.
    pxFrom->SetLinkWeights({0.0f, 0.0f, 0.0f});
    unsigned int auSeen[3] = {};
    // The guid minus 9030 is the index, which relies on the splines being numbered 9030 to 9032.
    // If all three are equally likely, missing one in 60 draws is practically impossible.
    for (int i = 0; i < 60; ++i)
        ++auSeen[rxTruck.ChooseLinkToTake(9020) - 9030];
    EXPECT_TRUE(auSeen[0] && auSeen[1] && auSeen[2]) << "no weight: a uniform choice";
}

// A 30 m spline, then one turning by the bend; the truck (following 2 m
// ahead, so it still faces along the first spline) halts 3 m before the
// node, so the point 20 m ahead lies 17 m along the bend.
TEST_F(TruckMovementTest, AnIncapacitatedTruckBeforeABendOfMoreThan30DegreesBrakesTwiceAsHard)
{
    struct Case
    {
        float fBendDegrees;
        bool bIncapacitated;
        float fFactor;
    };
    // The braking doubles only when both hold: the truck is incapacitated and the bend is over 30
    // degrees. The case of exactly 30 pins the limit as not included.
    for (Case const& rxCase : {Case{40.0f, true, 2.0f}, Case{40.0f, false, 1.0f}, Case{30.0f, true, 1.0f}, Case{20.0f, true, 1.0f}})
    {
        // Each case needs its own network and a truck that starts from rest, so the fixture is
        // taken down and set up again. This also resets the world, so its values have to be set
        // after it.
        TearDown();
        SetUp();
        m_xWorld.m_xValues.fFollowDistance = 2.0f;
        float const fBend = rxCase.fBendDegrees * kfPi / 180.0f;
        auto* pxA = Node(9020, {0, 0, 0});
        auto* pxB = Node(9021, {0, 0, 30});
        Link(9030, pxA, pxB);
        // The second spline is also 30 m long, turned from the z axis by the bend. For 40 degrees
        // its end lies at about x = 19.3 and z = 53.0.
        Link(9031, pxB, Node(9022, {30.0f * std::sin(fBend), 0, 30.0f + 30.0f * std::cos(fBend)}));
        Truck& rxTruck = StartAt(9020);
        // With the follow distance of 2 m the point followed is at 29 m to 29.5 m, still on the
        // straight spline, so the truck has not begun to turn.
        ASSERT_TRUE(StepUntil([&] { return rxTruck.GetDistanceAlong() >= 27.0f; }));
        // Without a next spline already chosen there would be no bend ahead to measure.
        ASSERT_EQ(9031u, rxTruck.GetNextSpline());
        // Set only now, so that the approach is the same in every case and only the halt sees the
        // difference.
        m_xWorld.m_xVehicle.bIncapacitated = rxCase.bIncapacitated;
        // Taken before the halt, because Step moves the vehicle after the update while the follow
        // point was worked out from where it stood before.
        Tolva_Vector_3 const xFrom = m_xOwner.m_xPosition;
        Tolva_Vector_3 const xForward = m_xOwner.m_xOrientation.GetColumn(2).GetNormalised();
        EXPECT_TRUE(Halt());
        EXPECT_EQ(Truck::TRUCK_STATE_HALT, rxTruck.GetState());
        EXPECT_FLOAT_EQ(-5.0f * rxCase.fFactor, rxTruck.GetBrakingDeceleration()) << rxCase.fBendDegrees;
        EXPECT_TRUE(m_xWorld.m_bHalted);
        if (rxCase.bIncapacitated)
        {
            // It drives straight ahead while it brakes.
            Step();
            EXPECT_NEAR(0.0f, (rxTruck.GetFollowPoint() - (xFrom + xForward * 2.0f)).Magnitude(), 1e-4f);
        }
    }
}

TEST_F(TruckMovementTest, HaltsWaitForThreatStopsAndResumeKeepsTheUsedSplineEvents)
{
    Line(2);
    // Given out of order on purpose. The used list holds indices into this array, so the event at
    // 0.5 m is index 1, the one at 1.0 m is index 0, and the one at 20 m is still ahead when the
    // list is checked.
    m_axSplines[0]->SetEvents({{1.0f, 7}, {0.5f, 8}, {20.0f, 9}});
    Truck& rxTruck = StartAt(9020);
    ASSERT_TRUE(StepUntil([&] { return rxTruck.GetDistanceAlong() > 2.0f; }));
    EXPECT_EQ((std::vector<unsigned int>{1u, 0u}), rxTruck.GetUsedSplineEvents()) << "nearest first, one per update";

    EXPECT_TRUE(Send(Truck::kusMsgForbidThreatStops));
    // The message is taken but only noted: the state stays DRIVE and the stop is pending until a
    // frame finds threat stops allowed.
    EXPECT_TRUE(Halt());
    EXPECT_EQ(Truck::TRUCK_STATE_DRIVE, rxTruck.GetState());
    EXPECT_TRUE(rxTruck.GetStopPending());
    Step();
    EXPECT_EQ(Truck::TRUCK_STATE_DRIVE, rxTruck.GetState()) << "the halt waits";
    EXPECT_TRUE(Send(Truck::kusMsgAllowThreatStops));
    Step();
    EXPECT_EQ(Truck::TRUCK_STATE_HALT, rxTruck.GetState());
    EXPECT_FALSE(rxTruck.GetStopPending());
    ASSERT_TRUE(StepUntil([&] { return rxTruck.GetSpeed() == 0.0f; }));
    Step();

    // Halting again from a standstill turns the facing target to the facing at once.
    m_xOwner.m_xOrientation.SetColumn(0, {0, 0, -1});
    m_xOwner.m_xOrientation.SetColumn(2, {1, 0, 0});
    // No frame runs between the two messages, so the speed is still 0 when the second halt
    // arrives.
    EXPECT_TRUE(Send(Truck::kusMsgResume));
    EXPECT_TRUE(Halt());
    EXPECT_NEAR(1.0f, rxTruck.GetFacingTarget().x, 1e-5f);
    EXPECT_NEAR(1.0f, rxTruck.GetFacing().x, 1e-5f);
    // An id the truck does not know is reported as not handled.
    EXPECT_FALSE(Send(0x8019));

    // An incapacitated vehicle ignores the resume; a sound one drives on with
    // its events kept.
    m_xWorld.m_xVehicle.bIncapacitated = true;
    // True although nothing changes: the message was recognised, and the state check shows that it
    // had no effect.
    EXPECT_TRUE(Send(Truck::kusMsgResume));
    EXPECT_EQ(Truck::TRUCK_STATE_HALT, rxTruck.GetState());
    m_xWorld.m_xVehicle.bIncapacitated = false;
    EXPECT_TRUE(Send(Truck::kusMsgResume));
    EXPECT_EQ(Truck::TRUCK_STATE_DRIVE, rxTruck.GetState());
    // The truck is still on the same spline, past both events. Losing the list here would make
    // them count as unused again.
    EXPECT_EQ(2u, rxTruck.GetUsedSplineEvents().size());
    EXPECT_FALSE(m_xWorld.m_bHalted);
}

TEST_F(TruckMovementTest, HaltedSpawnedTruckDeliversItsPassengersOnceAndADeadDriversTruckTurnsStatic)
{
    Line(2);
    m_xWorld.m_xVehicle.bSpawned = true;
    m_xWorld.m_xVehicle.bDriverKilled = true;
    m_xWorld.m_xVehicle.bDriverDead = true;
    Truck& rxTruck = StartAt(9020);
    ASSERT_TRUE(StepUntil([&] { return rxTruck.GetSpeed() > 3.0f; }));
    EXPECT_TRUE(Halt());
    // Checked before any frame: the alert comes from the halt message itself, while dismounting
    // waits for the frames that follow.
    EXPECT_EQ(1u, m_xWorld.m_uAlerts);
    // Braking from at most 5 m/s at 5 m/s per second takes about one second. The rest of the five
    // seconds shows that each count stays at 1.
    for (int i = 0; i < 50; ++i)
        Step();
    EXPECT_EQ(0.0f, rxTruck.GetSpeed());
    EXPECT_EQ(1u, m_xWorld.m_uDismounts);
    EXPECT_EQ(1u, m_xWorld.m_uDeliveries);
    EXPECT_EQ(1u, m_xWorld.m_uStaticChanges);
    EXPECT_EQ(Truck::kusMsgStopAnim, m_xWorld.m_ausClientMessages.back());

    // An idle vehicle halts at its start node and turns static after its
    // idle second, without dismounting anyone.
    TearDown();
    SetUp();
    Line(2);
    m_xWorld.m_xVehicle.bIdleBehaviour = true;
    Truck& rxIdle = StartAt(9020);
    Step();
    EXPECT_EQ(Truck::TRUCK_STATE_HALT, rxIdle.GetState());
    // Together with the step above this makes ten frames, 1.0 s in all, and the body must not be
    // static yet. The longer step of 0.2 s then goes clearly past the second, so the result does
    // not hang on rounding.
    for (int i = 0; i < 9; ++i)
        Step();
    EXPECT_EQ(0u, m_xWorld.m_uStaticChanges);
    Step(0.2f);
    EXPECT_EQ(1u, m_xWorld.m_uStaticChanges);
    Step();
    EXPECT_EQ(1u, m_xWorld.m_uStaticChanges) << "static stays static";
    EXPECT_EQ(0u, m_xWorld.m_uDismounts);
}

// A vehicle kind that faces threats, stopped at its destination with a
// threat almost straight behind: it turns on the spot half way round first,
// to the threat's side, faces it, and on 0x8017 turns back onto its spline
// and drives on.
TEST_F(TruckMovementTest, AThreatFacingVehicleTurnsToAThreatBehindItAndBackOntoItsSpline)
{
    Line(3);
    m_xWorld.m_xVehicle.uClass = ZT_Truck_Neighbours::kuClassThreatFacing;
    m_xWorld.m_xVehicle.bFacesThreats = true;
    Truck& rxTruck = StartAt(9020);
    unsigned int const uDestination = 9021;
    Send(Truck::kusMsgDestination, &uDestination, sizeof uDestination);
    ASSERT_TRUE(StepUntil([&] { return rxTruck.GetState() == Truck::TRUCK_STATE_STOPPED_AT_NODE; }));
    m_xWorld.m_uThreat = 9100;
    // Half a metre to the right and 40 m back is about 0.7 degrees off straight behind. That small
    // offset alone decides the side on which the vehicle turns.
    m_xWorld.m_xThreat = m_xOwner.m_xPosition + Tolva_Vector_3(0.5f, 0.0f, -40.0f);
    Step();
    ASSERT_EQ(Truck::TRUCK_STATE_TURN_TO_THREAT, rxTruck.GetState());
    Step();
    EXPECT_NEAR(0.4f, m_xWorld.m_fAngularVelocity, 1e-6f) << "to the right, the threat's side";
    // Straight behind, the two directions of turn are nearly equal, so the facing target first
    // goes to the side, close to x = 1, and only later to the threat.
    EXPECT_GT(rxTruck.GetFacingTarget().x, 0.9f) << "half way round first";
    EXPECT_EQ(1, m_xWorld.m_iAnimation);
    // At 0.04 rad per frame half a turn takes about 79 frames, so 200 leave ample room.
    ASSERT_TRUE(StepUntil([&] { return rxTruck.GetState() == Truck::TRUCK_STATE_FACE_THREAT; }, 200));
    EXPECT_EQ(0.0f, m_xWorld.m_fAngularVelocity);
    // Below -0.95 means within about 18 degrees of straight back.
    EXPECT_LT(m_xOwner.m_xOrientation.GetColumn(2).z, -0.95f);
    for (int i = 0; i < 10; ++i)
        Step();
    EXPECT_EQ(Truck::TRUCK_STATE_FACE_THREAT, rxTruck.GetState()) << "within 45 degrees of it";

    m_xWorld.m_uThreat = kuNone;
    unsigned int const uNone = kuNone;
    // The destination has to be cleared too, or node 9021 would hold the vehicle again after the
    // resume.
    Send(Truck::kusMsgDestination, &uNone, sizeof uNone);
    EXPECT_TRUE(Send(Truck::kusMsgResume));
    EXPECT_EQ(Truck::TRUCK_STATE_RETURN_TO_SPLINE, rxTruck.GetState());
    // Measured along 9031, which begins at the node where the vehicle stopped.
    EXPECT_NEAR(0.0f, rxTruck.GetDistanceAlong(), 0.3f) << "moved back to where the vehicle stands";
    ASSERT_TRUE(StepUntil([&] { return rxTruck.GetState() == Truck::TRUCK_STATE_DRIVE; }, 200));
    EXPECT_GT(rxTruck.GetFacing().z, 0.8f);
    EXPECT_EQ(9031u, rxTruck.GetCurrentSpline());
}

// ---------------------------------------------------------------------------
// The record.

TEST_F(TruckMovementTest, TheRecordRoundTripsReadsOlderVersionsAndRefusesDamagedOnes)
{
    Line(2);
    m_axSplines[0]->SetEvents({{1.0f, 7}, {0.5f, 8}});
    Truck& rxTruck = StartAt(9020);
    ASSERT_TRUE(StepUntil([&] { return rxTruck.GetUsedSplineEvents().size() == 2; }));
    // The ground tilts the vehicle a little off the facing its brain was given.
    Tolva_Quat const xTilt = Tolva_Quat::FromAxisAngle(Tolva_Vector_3(1.0f, 0.0f, 0.0f), 0.003f);
    for (int i = 0; i < 3; ++i)
        m_xOwner.m_xOrientation.SetColumn(i, xTilt.Rotate(m_xOwner.m_xOrientation.GetColumn(i)));
    Tolva_Chunk_Memory_Stream xOut(256u);
    rxTruck.WriteToChunkStream(xOut);

    // Never activated, so whatever matches below came out of the record.
    Truck xRead(m_xBrain);
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(xRead.ReadFromChunkStream(xIn));
    // The reader has to take exactly the bytes written; a field missing on one side would shift
    // everything stored after it.
    EXPECT_EQ(xOut.GetPosition(), xIn.GetPosition());
    EXPECT_EQ(rxTruck.GetState(), xRead.GetState());
    EXPECT_EQ(rxTruck.GetCurrentSpline(), xRead.GetCurrentSpline());
    EXPECT_EQ(rxTruck.GetDistanceAlong(), xRead.GetDistanceAlong());
    EXPECT_EQ(rxTruck.GetUsedSplineEvents(), xRead.GetUsedSplineEvents());
    EXPECT_EQ(rxTruck.GetFacing(), xRead.GetFacing()) << "the brain's facing as it stood, not the tilted vehicle's";
    // Makes sure the tilt took effect, since otherwise the check before it would prove nothing.
    EXPECT_FALSE(m_xOwner.m_xOrientation.GetColumn(2) == xRead.GetFacing());
    EXPECT_EQ(rxTruck.GetDeceleration(), xRead.GetDeceleration());
    EXPECT_EQ(rxTruck.GetFollowRate(), xRead.GetFollowRate());

    // Hand-made records: version, the behaviour record (version 3, flags),
    // then the fields of that version.
    auto Record = [](unsigned int uVersion, unsigned int uCount, unsigned int uEventsWritten, float fDeceleration = -3.0f,
                     Tolva_Vector_3 xBrainFacing = Tolva_Vector_3(0.6f, 0.0f, 0.8f)) {
        // The count and the number of events really written are separate arguments, so a record
        // can claim more events than it holds.
        Tolva_Chunk_Memory_Stream xBytes(256u);
        // The C++ type of each value sets its width in the stream, so the u and f suffixes and the
        // bool literals are part of the layout and must not be changed casually.
        xBytes << uVersion << 3u << 0u << int(Truck::TRUCK_STATE_DRIVE) << 9020u << 9030u;
        // Versions up to 4 carry one more word here, which the reader has to skip. If it did not,
        // every later field would be read from the wrong place.
        if (uVersion <= 4)
            xBytes << 0xABCDu;
        xBytes << 2.0f << 4.0f << -5.0f << false << kuNone << 0.1f << false << 0.0f << 0 << 0u << false;
        for (int i = 0; i < 6; ++i)
            xBytes << (i == 5 ? 1.0f : 0.0f);
        // From here each version only adds to the end of the one before, so a reader takes the
        // fields up to its record's version and keeps its defaults for the rest.
        if (uVersion >= 2)
            xBytes << 2.5f;
        if (uVersion >= 3)
        {
            xBytes << true << false << uCount;
            for (unsigned int u = 0; u < uEventsWritten; ++u)
                xBytes << u;
        }
        if (uVersion >= 4)
            xBytes << 0.7f;
        if (uVersion >= 6)
            xBytes << 0.2f;
        if (uVersion >= 7)
            xBytes << 0.5f;
        if (uVersion >= 8)
            xBytes << fDeceleration << 0.25f;
        if (uVersion >= 9)
            xBytes << xBrainFacing.x << xBrainFacing.y << xBrainFacing.z;
        // Copied out because the stream and its buffer end with this call.
        unsigned char const* const pucBytes = xBytes.GetBuffer();
        return std::vector<unsigned char>(pucBytes, pucBytes + xBytes.GetPosition());
    };
    // The default values are those of a truck that has read nothing. They hold both for older
    // records without the field and for refused ones, which must leave the truck unchanged.
    struct Case
    {
        char const* szName;
        std::vector<unsigned char> xBytes;
        bool bReads;
        float fAcceleration;
        size_t uEvents;
        float fDeceleration = -5.0f;
        float fFollowRate = 1.0f;
        float fFacingX = 0.0f;   // older records: the vehicle's facing, (0, 0, 1)
    };
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    // The spline from above has two events, so of the indices 0 to 4 only 0 and 1 are kept and the
    // record still reads. Bad rates or facings are different: one such value refuses the whole
    // record. The facing (0.6, 0, 0.8) has length 1, as required.
    std::vector<Case> const axCases = {
        {"version 1: skipped word, no acceleration or events", Record(1, 0, 0), true, 1.5f, 0},
        {"version 3", Record(3, 2, 2), true, 2.5f, 2},
        {"version 7", Record(7, 1, 1), true, 2.5f, 1},
        {"events past the spline's are dropped", Record(7, 5, 5), true, 2.5f, 2},
        {"a count past the bytes left", Record(7, 1000000, 1), false, 1.5f, 0},
        {"version 8: the activation's deceleration and follow rate", Record(8, 1, 1), true, 2.5f, 1, -3.0f, 0.25f},
        {"version 8 with a deceleration that is not below 0", Record(8, 1, 1, 0.0f), false, 1.5f, 0},
        {"version 8 with a deceleration that is not a number", Record(8, 1, 1, NAN), false, 1.5f, 0},
        {"version 9: the brain's facing as it stood", Record(9, 1, 1), true, 2.5f, 1, -3.0f, 0.25f, 0.6f},
        {"version 9 with a facing of length 0", Record(9, 1, 1, -3.0f, Tolva_Vector_3()), false, 1.5f, 0},
        {"version 9 with a facing of length 2", Record(9, 1, 1, -3.0f, Tolva_Vector_3(0.0f, 0.0f, 2.0f)), false, 1.5f, 0},
        {"version 9 with a facing that is not a number", Record(9, 1, 1, -3.0f, Tolva_Vector_3(fNaN, 0.0f, 1.0f)), false, 1.5f, 0},
        {"unknown version 10", Record(10, 0, 0), false, 1.5f, 0},
        {"version 0", Record(0, 0, 0), false, 1.5f, 0},
    };
    // The console has to be up before the records are read, because the stored lines are searched
    // afterwards, and it is shut down only after that search.
    Tolva_CommandConsole::EarlyInitialise();
    for (Case const& rxCase : axCases)
    {
        Truck xTruck(m_xBrain);
        Tolva_Chunk_Memory_Stream xBytes(rxCase.xBytes.data(), static_cast<unsigned int>(rxCase.xBytes.size()));
        EXPECT_EQ(rxCase.bReads, xTruck.ReadFromChunkStream(xBytes)) << rxCase.szName;
        EXPECT_EQ(rxCase.fAcceleration, xTruck.GetAcceleration()) << rxCase.szName;
        EXPECT_EQ(rxCase.uEvents, xTruck.GetUsedSplineEvents().size()) << rxCase.szName;
        EXPECT_EQ(rxCase.fDeceleration, xTruck.GetDeceleration()) << rxCase.szName;
        EXPECT_EQ(rxCase.fFollowRate, xTruck.GetFollowRate()) << rxCase.szName;
        // The spline guid stands early in the record, ahead of the damaged fields, so finding
        // kuNone shows that nothing is applied until the whole record has been accepted.
        EXPECT_EQ(rxCase.bReads ? 9030u : kuNone, xTruck.GetCurrentSpline()) << rxCase.szName;
        if (rxCase.bReads)
            EXPECT_EQ(rxCase.fFacingX, xTruck.GetFacing().x) << rxCase.szName;
        if (rxCase.bReads)
        {
            EXPECT_EQ(rxCase.xBytes.size(), xBytes.GetPosition()) << rxCase.szName;
        }
    }
    // The count is refused before any room is made for the events.
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("used spline events, more than the bytes left"));
    Tolva_CommandConsole::Shutdown();
    // Every cut of a good record is refused and leaves the truck as it was.
    std::vector<unsigned char> const xGood = Record(9, 2, 2);
    // Runs from an empty stream up to one byte short of the full record, so each field is cut at
    // its start and in its middle.
    for (size_t uCut = 0; uCut < xGood.size(); ++uCut)
    {
        Truck xTruck(m_xBrain);
        Tolva_Chunk_Memory_Stream xBytes(xGood.data(), static_cast<unsigned int>(uCut));
        EXPECT_FALSE(xTruck.ReadFromChunkStream(xBytes)) << uCut;
        EXPECT_EQ(kuNone, xTruck.GetCurrentSpline()) << uCut;
    }
}

// Whatever rates the activation took from a blueprint, the written record
// reads back with them.
TEST_F(TruckMovementTest, TheRecordReadsBackTheRatesAnyBlueprintGave)
{
    Line(2);
    struct Case
    {
        char const* szName;
        float fDeceleration;
        float fFollowRate;
    };
    // These are values that a strict reader might refuse. Minus infinity is below 0 and so keeps
    // the rule for the deceleration, and the follow rate has no such rule, so 0 and negative rates
    // must pass.
    Case const axCases[] = {
        {"a negative follow rate", -2.0f, -0.5f},
        {"a deceleration of no bound", -INFINITY, 3.0f},
        {"a follow rate of 0", -1.0f, 0.0f},
    };
    // Marks the vehicle as having a blueprint, whose values the map below supplies.
    m_xWorld.m_xVehicle.bHasBlueprint = true;
    for (Case const& rxCase : axCases)
    {
        // Filled before StartAt, because the rates are taken during activation and not looked up
        // later.
        m_xWorld.m_xBlueprint[Truck::kuParamDeceleration] = rxCase.fDeceleration;
        m_xWorld.m_xBlueprint[Truck::kuParamFollowRate] = rxCase.fFollowRate;
        Truck& rxTruck = StartAt(9020);
        // Stops the test if the blueprint's value did not reach the truck, since reading back a
        // default would otherwise look like success.
        ASSERT_EQ(rxCase.fFollowRate, rxTruck.GetFollowRate()) << rxCase.szName;
        Tolva_Chunk_Memory_Stream xOut(256u);
        rxTruck.WriteToChunkStream(xOut);
        Truck xRead(m_xBrain);
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        EXPECT_TRUE(xRead.ReadFromChunkStream(xIn)) << rxCase.szName;
        EXPECT_EQ(rxCase.fDeceleration, xRead.GetDeceleration()) << rxCase.szName;
        EXPECT_EQ(rxCase.fFollowRate, xRead.GetFollowRate()) << rxCase.szName;
        EXPECT_EQ(rxTruck.GetCurrentSpline(), xRead.GetCurrentSpline()) << rxCase.szName;
    }
}
} // namespace zt_truck_movement_test
