// The tank movement on a small gamescene network: dead ends, bends,
// spline events, the halt and resume messages, link choice, threats and the
// saved record. A recording vehicle moves by the velocity the tank asks for
// and faces the way the tank's orientation points.
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/ZT_Behaviour_Tank_Movement.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/ZT_Behaviour_Tank_Movement_Network.h"
#include "Tests/Project/Tamber4/Kovo/Behaviour/BehaviourTypes/ZT_GamesceneTestNetwork.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tests/Tolva/Independent/Entity/Tolva_EntityTestFixture.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace zt_behaviour_tank_movement_test
{
using Tank = ZT_Behaviour_Tank_Movement;
using VehicleFacts = ZT_TankMovement_Neighbours::Vehicle;
// Seconds per frame. Step uses it both for the tank's update and for moving the vehicle, so 10
// steps are one second and speeds can be checked as metres per second times 0.1.
constexpr float kfStep = 0.1f;

// Closes the loop between the tank and its vehicle: what the tank asks for through the setters is
// stored here, and GetVehicle hands it back at the next query. The members are public so that a
// test can push the vehicle, kill its driver or place a threat between two steps.
class RecordingVehicle final : public ZT_TankMovement_Neighbours
{
public:
    bool GetVehicle(Kovo_Brain const&, Vehicle& rxOut) const override
    {
        rxOut = m_xTank;
        return true;
    }
    void TeleportTo(Kovo_Brain&, Tolva_Vector_3 const& rxAt, Tolva_Matrix_3x3 const& rxOrientation) override
    {
        m_xTank.xPosition = rxAt;
        m_xTank.xOrientation = rxOrientation;
    }
    void SetMovementAnimation(Kovo_Brain&, int iAnimation) override { m_iAnimation = iAnimation; }
    float GetTuning(Kovo_Brain const&, unsigned int uParam, float fDefault) const override
    {
        // No test here fills m_xTuning, so the tank gets its own defaults back for each parameter.
        // An entry put in the map overrides one of them.
        auto const it = m_xTuning.find(uParam);
        return it == m_xTuning.end() ? fDefault : it->second;
    }
    void SendToClients(Kovo_Brain&, unsigned short usMsgID) override { m_xSent.push_back(usMsgID); }
    unsigned int GetStartNode(Kovo_Brain const&) const override { return m_uStartNode; }
    bool HasVisionKnowledgeOfThreat(Kovo_Brain const&) const override { return m_bSeesThreat; }
    bool GetBestTurretOrMGThreat(Kovo_Brain const&, Threat& rxOut) const override
    {
        rxOut = m_xThreat;
        // The guid alone decides whether there is a threat. Setting m_xThreat.uGuid to anything
        // but kuNoGuid makes one appear, whatever its position.
        return m_xThreat.uGuid != kuNoGuid;
    }
    float GetThreatStopTimer(Kovo_Brain const&) const override { return m_fThreatTimer; }
    void SetVelocity(Kovo_Brain&, Tolva_Vector_3 const& rxVelocity) override { m_xVelocity = rxVelocity; }
    // Rebuilds a full basis from a facing alone. For a facing of +Z, up cross forward gives +X as
    // right, and forward cross right gives +Y back. Forward is the third column, which is why the
    // tests read GetColumn(2) to see where the tank points.
    void SetOrientation(Kovo_Brain&, Tolva_Vector_3 const& rxFacing) override
    {
        Tolva_Vector_3 xForward = rxFacing.GetNormalised();
        Tolva_Vector_3 xRight = Tolva_Vector_3(0.0f, 1.0f, 0.0f).Cross(xForward);
        // A facing straight up or down leaves the cross product without length, so no right axis
        // exists. The previous orientation then stays as it was.
        if (xRight.Normalise() > 0.0f)
            m_xTank.xOrientation = Tolva_Matrix_3x3::FromColumns(xRight, xForward.Cross(xRight), xForward);
    }
    void SetAngularVelocity(Kovo_Brain&, float fRate) override { m_fAngular = fRate; }
    // Counts sends since the last Restart, which empties m_xSent. Tests use it to prove that an
    // animation message went out an exact number of times.
    unsigned int Count(unsigned short usMsgID) const
    {
        return static_cast<unsigned int>(std::count(m_xSent.begin(), m_xSent.end(), usMsgID));
    }

    Vehicle m_xTank;
    Tolva_Vector_3 m_xVelocity;
    // Starts at -1, so a test that expects animation 0 also proves that SetMovementAnimation was
    // called.
    int m_iAnimation = -1;
    float m_fAngular = 0.0f;
    std::map<unsigned int, float> m_xTuning;
    std::vector<unsigned short> m_xSent;
    unsigned int m_uStartNode = kuNoGuid;
    bool m_bSeesThreat = false;
    Threat m_xThreat;
    float m_fThreatTimer = -1.0f;
};

// Owns a small network, one tank and the recording vehicle. A test builds nodes, then links, then
// calls StartAt, and after that drives everything through Step and Send. The state after each step
// is kept in m_axStates, so a test can also ask about states that were passed through.
class ZT_TankMovement : public Tolva_EntityTestFixture::LocalServer
{
protected:
    void SetUp() override
    {
        LocalServer::SetUp();
        m_xWorld.m_xTank.uGuid = 9000;
        m_xWorld.m_xTank.fMaxSpeed = 12.0f;
        // The tank reaches its vehicle through this installed object, so it has to be in place
        // before StartAt activates a tank.
        ZT_TankMovement_Neighbours::Install(&m_xWorld);
        // A fixed seed makes the random link choices the same on each run, whichever tests ran
        // before.
        Tolva_Random::s_xSharedGenerator = Tolva_RandomGenerator(9001u, 9002u);
    }
    void TearDown() override
    {
        ZT_TankMovement_Neighbours::Install(nullptr);
        Tolva_TimersTestAccess::SetGameTime(0.0f);
        // The tank goes first, then the splines, then the nodes the splines were linked to: the
        // reverse of the order in which they were built.
        m_pxTank.reset();
        m_axSplines.clear();
        m_axNodes.clear();
        LocalServer::TearDown();
    }
    // A new case of a table: no tank, no network, a fresh vehicle.
    void Restart()
    {
        m_pxTank.reset();
        m_axSplines.clear();
        m_axNodes.clear();
        // Without this, Saw would report states that an earlier case of the table went through.
        m_axStates.clear();
        m_xWorld.m_xSent.clear();
        m_xWorld.m_xVelocity = {};
        m_xWorld.m_xTank.xPosition = {};
        m_xWorld.m_xTank.xOrientation = Tolva_Matrix_3x3();
        m_xWorld.m_xTank.bDriverDead = m_xWorld.m_xTank.bDestroyed = m_xWorld.m_xTank.bDisabled = false;
    }
    ZT_ServerNode_GS2Node* Node(unsigned int uGuid, Tolva_Vector_3 const& rxAt)
    {
        return ZT_GamesceneTestNetwork::AddNode(m_axNodes, uGuid, rxAt);
    }
    // A straight spline between the nodes, added to the start node's links.
    ZT_ServerNode_GS2Spline* Link(unsigned int uGuid, ZT_ServerNode_GS2Node* pxFrom, ZT_ServerNode_GS2Node* pxTo)
    {
        ZT_ServerNode_GS2Spline* const pxSpline = ZT_GamesceneTestNetwork::AddLink(m_axSplines, uGuid, pxFrom, pxTo);
        Tolva_Vector_3 const axPoints[2] = {pxFrom->GetPosition(), pxTo->GetPosition()};
        pxSpline->GetSpline().SetPointPositions(2, axPoints);
        return pxSpline;
    }
    // A tank placed at the start node and activated.
    Tank& StartAt(unsigned int uNode)
    {
        // Set before Activate, so that the start node is already there when the tank asks for it.
        // The returned reference lasts until the next Restart or StartAt, which destroys that
        // tank.
        m_xWorld.m_uStartNode = uNode;
        m_pxTank = std::make_unique<Tank>(m_xBrain);
        m_pxTank->Activate();
        return *m_pxTank;
    }
    // One frame: the tank's update, then the vehicle moves by its velocity.
    void Step()
    {
        Tolva_TimersTestAccess::SetGameTime(kfStep);
        // The update runs before the vehicle moves, so the tank sees the effect of a velocity only
        // one frame later. Tests that read the distance along the spline depend on this lag.
        m_pxTank->PerFrameUpdate(kfStep);
        m_xWorld.m_xTank.xPosition += m_xWorld.m_xVelocity * kfStep;
        m_axStates.push_back(m_pxTank->GetState());
    }
    bool Saw(Tank::TRAVERSAL_STATE eState) const { return std::find(m_axStates.begin(), m_axStates.end(), eState) != m_axStates.end(); }
    // Steps until the state is reached (at most the frames given).
    bool RunUntil(Tank::TRAVERSAL_STATE eState, unsigned int uFrames = 2000)
    {
        for (unsigned int u = 0; u < uFrames; ++u)
        {
            Step();
            if (m_pxTank->GetState() == eState)
                return true;
        }
        return false;
    }
    // Hands the message straight to the tank and returns whether it was handled. A handled message
    // may still have had no effect, so tests check the tank's state as well.
    bool Send(unsigned short usMsgID, void const* pData = nullptr, unsigned int uSize = 0)
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = usMsgID;
        xMessage.pData = const_cast<void*>(pData);
        xMessage.uDataSize = uSize;
        return m_pxTank->HandleMessage(&xMessage);
    }

    RecordingVehicle m_xWorld;
    Kovo_Brain m_xBrain;
    std::unique_ptr<Tank> m_pxTank;
    std::vector<Tank::TRAVERSAL_STATE> m_axStates;
    ZT_GamesceneTestNetwork::Nodes m_axNodes;
    ZT_GamesceneTestNetwork::Splines m_axSplines;
};

// -------------------------------------------------------------------------
// Driving the network.

TEST_F(ZT_TankMovement, ADeadEndTurnsTheTankRoundToDriveTheSplineBack)
{
    // B's only ways on lead to disabled nodes, or B has no way on at all.
    for (bool const bBlockedWays : {true, false})
    {
        SCOPED_TRACE(bBlockedWays ? "ways to disabled nodes" : "no way on");
        Restart();
        ZT_ServerNode_GS2Node* pxA = Node(9001, {0.0f, 0.0f, 0.0f});
        ZT_ServerNode_GS2Node* pxB = Node(9002, {0.0f, 0.0f, 30.0f});
        Link(9010, pxA, pxB);
        if (bBlockedWays)
        {
            // Marking the end node as occupied is what closes the way to it; the spline itself
            // stays in B's list.
            Node(9003, {10.0f, 0.0f, 30.0f})->SetIsOccupied(true);
            Node(9004, {-10.0f, 0.0f, 30.0f})->SetIsOccupied(true);
            // Nodes are stored in the order they were added, so after A and B the two blocked ones
            // are at indices 2 and 3.
            Link(9011, pxB, m_axNodes[2].get());
            Link(9012, pxB, m_axNodes[3].get());
        }
        Tank& rxTank = StartAt(9001);
        ASSERT_TRUE(RunUntil(Tank::TANK_STATE_TURN_AROUND));
        // The dead end has to be noticed on arrival. Going through the choosing state first would
        // mean looking for a link that does not exist.
        EXPECT_FALSE(Saw(Tank::TANK_STATE_CHOOSE_SPLINE));
        EXPECT_EQ(rxTank.GetCurrentNode(), 9002u);
        EXPECT_EQ(rxTank.GetCurrentSpline(), 9010u);
        EXPECT_EQ(m_xWorld.Count(Tank::kusMsgStopAnim), 1u);
        ASSERT_TRUE(RunUntil(Tank::TANK_STATE_DRIVE));
        EXPECT_TRUE(rxTank.IsReversed());
        // One start came from first setting off and the second from setting off after the turn.
        EXPECT_EQ(m_xWorld.Count(Tank::kusMsgStartAnim), 2u);
        // It faces A and drives back towards it.
        for (int i = 0; i < 60; ++i)
            Step();
        EXPECT_LT(m_xWorld.m_xTank.xPosition.z, 28.0f);
        // The third column is the forward axis, so a z below -0.9 means the tank points within
        // about 26 degrees of straight back to A.
        EXPECT_LT(m_xWorld.m_xTank.xOrientation.GetColumn(2).z, -0.9f);
        // A is a dead end too: round again, and forwards along the spline.
        ASSERT_TRUE(RunUntil(Tank::TANK_STATE_TURN_AROUND));
        EXPECT_EQ(rxTank.GetCurrentNode(), 9001u);
        ASSERT_TRUE(RunUntil(Tank::TANK_STATE_DRIVE));
        EXPECT_FALSE(rxTank.IsReversed());
        EXPECT_EQ(rxTank.GetCurrentSpline(), 9010u);
    }
}

TEST_F(ZT_TankMovement, ADeadDriverOrAWreckBrakesToAHaltForGoodAndIgnoresResume)
{
    // Pointers to members let one test body run for each of the three flags, which all have to
    // lead to the same halt.
    bool VehicleFacts::*const apbFlags[] = {&VehicleFacts::bDriverDead, &VehicleFacts::bDestroyed, &VehicleFacts::bDisabled};
    for (bool VehicleFacts::*pbFlag : apbFlags)
    {
        Restart();
        ZT_ServerNode_GS2Node* pxA = Node(9001, {0.0f, 0.0f, 0.0f});
        ZT_ServerNode_GS2Node* pxB = Node(9002, {0.0f, 0.0f, 80.0f});
        Link(9010, pxA, pxB);
        Tank& rxTank = StartAt(9001);
        for (int i = 0; i < 40; ++i)
            Step();
        // Makes sure there is speed to lose; otherwise the braking check below would measure
        // nothing.
        ASSERT_GT(rxTank.GetSpeed(), 3.0f);
        m_xWorld.m_xTank.*pbFlag = true;
        Step();
        EXPECT_EQ(rxTank.GetState(), Tank::TANK_STATE_BRAKE_TO_HALT);
        // Taken after the frame that enters the braking state, so that the next frame is a full
        // braking step: 10 m/s² over 0.1 s takes off 1 m/s.
        float const fSpeed = rxTank.GetSpeed();
        Step();
        EXPECT_NEAR(rxTank.GetSpeed(), fSpeed - 10.0f * kfStep, 1e-4f);
        // At 1 m/s per step, 20 steps shed 20 m/s, more than the top speed of 12, so the speed has
        // to be exactly zero by then.
        for (int i = 0; i < 20; ++i)
            Step();
        EXPECT_EQ(rxTank.GetSpeed(), 0.0f);
        EXPECT_EQ(m_xWorld.m_xVelocity.MagnitudeSqd(), 0.0f);
        // The message counts as handled, yet the checks after the next step show that it does not
        // release the halt.
        EXPECT_TRUE(Send(Tank::kusMsgResume));
        Step();
        EXPECT_EQ(rxTank.GetState(), Tank::TANK_STATE_BRAKE_TO_HALT);
        EXPECT_EQ(rxTank.GetSpeed(), 0.0f);
    }
}

TEST_F(ZT_TankMovement, SharpBendsStopAndTurnOnTheSpotGentleOnesAreDrivenThrough)
{
    struct Case
    {
        float fDegrees;
        bool bStops;
    } const axCases[] = {{100.0f, true}, {95.0f, true}, {80.0f, false}, {60.0f, false}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.fDegrees);
        Restart();
        float const fRadians = rxCase.fDegrees * 3.14159265f / 180.0f;
        ZT_ServerNode_GS2Node* pxA = Node(9001, {0.0f, 0.0f, 0.0f});
        ZT_ServerNode_GS2Node* pxB = Node(9002, {0.0f, 0.0f, 20.0f});
        // Puts C 30 m from B, turned by the case's angle from the A to B direction. For 60 degrees
        // that is about (26, 0, 35), ahead and to the side; for 100 degrees about (29.5, 0, 14.8),
        // slightly behind B.
        ZT_ServerNode_GS2Node* pxC = Node(9003, {30.0f * std::sin(fRadians), 0.0f, 20.0f + 30.0f * std::cos(fRadians)});
        Link(9010, pxA, pxB);
        Link(9011, pxB, pxC);
        Tank& rxTank = StartAt(9001);
        float fFastestThrough = 0.0f;
        // Ends as soon as the tank is on the second spline, or after 60 seconds. The assertion
        // after the loop tells the two apart.
        for (unsigned int u = 0; u < 600 && rxTank.GetCurrentSpline() != 9011u; ++u)
        {
            Step();
            if (rxTank.GetState() == Tank::TANK_STATE_DRIVE_THROUGH_NODE)
                fFastestThrough = std::max(fFastestThrough, rxTank.GetSpeed());
        }
        ASSERT_EQ(rxTank.GetCurrentSpline(), 9011u);
        EXPECT_EQ(Saw(Tank::TANK_STATE_STOP_AT_NODE), rxCase.bStops);
        EXPECT_EQ(Saw(Tank::TANK_STATE_DRIVE_THROUGH_NODE), !rxCase.bStops);
        EXPECT_EQ(m_xWorld.Count(Tank::kusMsgStopAnim), rxCase.bStops ? 1u : 0u);
        if (rxCase.bStops)
        {
            // Has to come before the Saw check below it: the turn on the spot may happen after the
            // tank has already taken the new spline, and these extra steps record it.
            EXPECT_TRUE(RunUntil(Tank::TANK_STATE_DRIVE));
            EXPECT_TRUE(Saw(Tank::TANK_STATE_TURN_TO_SPLINE));
        }
        else
            EXPECT_LE(fFastestThrough, 8.0f);
        EXPECT_EQ(rxTank.GetCurrentNode(), 9002u);
    }
}

TEST_F(ZT_TankMovement, SplineEventsPassedInOneUpdateFireNearestFirstAndOnce)
{
    ZT_ServerNode_GS2Node* pxA = Node(9001, {0.0f, 0.0f, 0.0f});
    ZT_ServerNode_GS2Node* pxB = Node(9002, {0.0f, 0.0f, 40.0f});
    ZT_ServerNode_GS2Spline* pxAB = Link(9010, pxA, pxB);
    // Listed out of order on purpose of the check: index 0 lies at 6 m and index 1 at 5 m.
    // GetUsedSplineEvents holds indices into this list, so nearest first reads as 1, then 0.
    pxAB->SetEvents({{6.0f, 1}, {5.0f, 2}, {30.0f, 3}});
    Tank& rxTank = StartAt(9001);
    Step();
    ASSERT_EQ(rxTank.GetState(), Tank::TANK_STATE_DRIVE);
    // The vehicle is pushed past both near events between two updates: the
    // update that measures the move passes them, the next ones fire them.
    m_xWorld.m_xTank.xPosition.z += 7.0f;
    Step();
    ASSERT_GT(rxTank.GetDistanceAlong(), 6.0f);
    EXPECT_TRUE(rxTank.GetUsedSplineEvents().empty());
    // One event fires per update, even when several were passed at once.
    Step();
    EXPECT_EQ(rxTank.GetUsedSplineEvents(), (std::vector<unsigned int>{1}));
    Step();
    EXPECT_EQ(rxTank.GetUsedSplineEvents(), (std::vector<unsigned int>{1, 0}));
    // The further steps show that neither event fires again, and the one at 30 m is still ahead.
    for (int i = 0; i < 5; ++i)
        Step();
    EXPECT_EQ(rxTank.GetUsedSplineEvents(), (std::vector<unsigned int>{1, 0}));
}

TEST_F(ZT_TankMovement, ATankGivenADestinationStopsAndAlignsThereForGood)
{
    ZT_ServerNode_GS2Node* pxA = Node(9001, {0.0f, 0.0f, 0.0f});
    ZT_ServerNode_GS2Node* pxB = Node(9002, {0.0f, 0.0f, 30.0f});
    ZT_ServerNode_GS2Node* pxC = Node(9003, {0.0f, 0.0f, 60.0f});
    Link(9010, pxA, pxB);
    // B has a way on, so stopping there can only come from the destination and not from a dead
    // end.
    Link(9011, pxB, pxC);
    Tank& rxTank = StartAt(9001);
    unsigned int const uDestination = 9002;
    Send(Tank::kusMsgDestination, &uDestination, sizeof uDestination);
    ASSERT_TRUE(RunUntil(Tank::TANK_STATE_ALIGN_AT_NODE));
    EXPECT_EQ(rxTank.GetCurrentNode(), 9002u);
    // A tank that has stopped for good holds its node, which closes it to others choosing a link.
    EXPECT_TRUE(pxB->IsOccupied());
    Tolva_Vector_3 const xStopped = m_xWorld.m_xTank.xPosition;
    EXPECT_NEAR(xStopped.z, 30.0f, 1.5f);
    for (int i = 0; i < 100; ++i)
        Step();
    EXPECT_EQ(rxTank.GetState(), Tank::TANK_STATE_ALIGN_AT_NODE);
    // Compared exactly: ten seconds of aligning must not let the tank creep at all.
    EXPECT_EQ(m_xWorld.m_xTank.xPosition.z, xStopped.z);
    EXPECT_EQ(m_xWorld.m_iAnimation, 0);
}

// -------------------------------------------------------------------------
// Messages.

TEST_F(ZT_TankMovement, AHaltWaitsWhileThreatStopsAreDisallowedAndResumingMidSplinePlaysNoStart)
{
    ZT_ServerNode_GS2Node* pxA = Node(9001, {0.0f, 0.0f, 0.0f});
    ZT_ServerNode_GS2Node* pxB = Node(9002, {0.0f, 0.0f, 60.0f});
    Link(9010, pxA, pxB);
    Tank& rxTank = StartAt(9001);
    for (int i = 0; i < 40; ++i)
        Step();
    unsigned int const uPayload = 1;
    EXPECT_TRUE(Send(Tank::kusMsgDisallowThreatStops));
    EXPECT_TRUE(Send(Tank::kusMsgHalt, &uPayload, sizeof uPayload));
    // The halt is remembered, not dropped. The tank drives on until threat stops are allowed
    // again, and the first step after that carries it out.
    EXPECT_TRUE(rxTank.IsStopPending());
    Step();
    EXPECT_EQ(rxTank.GetState(), Tank::TANK_STATE_DRIVE);
    EXPECT_TRUE(Send(Tank::kusMsgAllowThreatStops));
    Step();
    EXPECT_EQ(rxTank.GetState(), Tank::TANK_STATE_BRAKE_TO_HALT);
    EXPECT_FALSE(rxTank.IsStopPending());
    // A threat seen while halted does not start the tank again.
    m_xWorld.m_bSeesThreat = true;
    for (int i = 0; i < 30; ++i)
        Step();
    EXPECT_EQ(rxTank.GetState(), Tank::TANK_STATE_BRAKE_TO_HALT);
    m_xWorld.m_bSeesThreat = false;
    EXPECT_EQ(rxTank.GetSpeed(), 0.0f);
    float const fAlong = rxTank.GetDistanceAlong();
    // The resume has to happen in the middle of the spline, as the missing start animation is tied
    // to that.
    ASSERT_GT(fAlong, 1.0f);
    unsigned int const uStarts = m_xWorld.Count(Tank::kusMsgStartAnim);
    EXPECT_TRUE(Send(Tank::kusMsgResume));
    // Checked without a step in between, so the message itself switches the state. The distance
    // along the spline has to survive the switch.
    EXPECT_EQ(rxTank.GetState(), Tank::TANK_STATE_DRIVE);
    EXPECT_EQ(rxTank.GetDistanceAlong(), fAlong);
    EXPECT_EQ(m_xWorld.Count(Tank::kusMsgStartAnim), uStarts);
    Step();
    EXPECT_GT(rxTank.GetSpeed(), 0.0f);
    // A halt without a payload is no halt.
    EXPECT_TRUE(Send(Tank::kusMsgHalt));
    EXPECT_EQ(rxTank.GetState(), Tank::TANK_STATE_DRIVE);
}

TEST_F(ZT_TankMovement, GuidMessagesTakeAWholeU32AndIgnoreShorterPayloads)
{
    Node(9001, {});
    Tank& rxTank = StartAt(9001);
    unsigned short const usShort = 9005;
    unsigned int const uGuid = 9006;
    EXPECT_TRUE(Send(Tank::kusMsgDestination, &usShort, sizeof usShort));
    EXPECT_TRUE(Send(Tank::kusMsgPreferredSpline, &usShort, sizeof usShort));
    // A null pointer is ignored even when the stated size would be right.
    EXPECT_TRUE(Send(Tank::kusMsgDestination, nullptr, 4));
    EXPECT_EQ(rxTank.GetDestinationNode(), Tank::kuNoGuid);
    EXPECT_EQ(rxTank.GetPreferredNextSpline(), Tank::kuNoGuid);
    EXPECT_TRUE(Send(Tank::kusMsgDestination, &uGuid, sizeof uGuid));
    EXPECT_TRUE(Send(Tank::kusMsgPreferredSpline, &uGuid, sizeof uGuid));
    EXPECT_EQ(rxTank.GetDestinationNode(), 9006u);
    EXPECT_EQ(rxTank.GetPreferredNextSpline(), 9006u);
    // An id the tank does not know is reported as not handled, unlike the bad payloads above,
    // which are accepted and ignored.
    EXPECT_FALSE(Send(0x8019));
}

// -------------------------------------------------------------------------
// Choosing splines.

TEST_F(ZT_TankMovement, LinkChoiceTakesThePreferenceOnceAndWeighsNaNAndNegativeLinksZero)
{
    ZT_ServerNode_GS2Node* pxHub = Node(9001, {});
    ZT_ServerNode_GS2Node* pxEnds[4] = {Node(9002, {10, 0, 0}), Node(9003, {0, 0, 10}), Node(9004, {-10, 0, 0}),
                                        Node(9005, {0, 0, -10})};
    for (unsigned int u = 0; u < 4; ++u)
        Link(9010 + u, pxHub, pxEnds[u]);
    pxEnds[3]->SetIsOccupied(true);  // its spline is no candidate
    pxHub->SetOptions(pxHub->GetOptions() | Tolva_ServerNode_GS2Node::kuOptionWeightedLinks);
    // Weights follow the order of the links: 9010 gets NaN, 9011 gets -5, 9012 gets 2 and 9013
    // gets 100. NaN and the negative one count as zero and 9013 leads to the occupied node, so
    // 9012 is the only one left to draw.
    pxHub->SetLinkWeights({std::numeric_limits<float>::quiet_NaN(), -5.0f, 2.0f, 100.0f});
    Tank& rxTank = StartAt(9001);
    unsigned int const uPreferred = 9010;
    Send(Tank::kusMsgPreferredSpline, &uPreferred, sizeof uPreferred);
    // The preference wins although this link's weight counts as zero. It is used up by the choice,
    // so the draws below go by weight.
    EXPECT_EQ(rxTank.ChooseLinkToTake(9001), 9010u);
    EXPECT_EQ(rxTank.GetPreferredNextSpline(), Tank::kuNoGuid);
    std::set<unsigned int> xChosen;
    for (int i = 0; i < 50; ++i)
        xChosen.insert(rxTank.ChooseLinkToTake(9001));
    EXPECT_EQ(xChosen, (std::set<unsigned int>{9012}));
    EXPECT_EQ(rxTank.ChooseLinkToTake(9999), Tank::kuNoGuid);
    // Link 9010 ends at 9002, which has no links of its own, while the hub still has others
    // besides 9010.
    EXPECT_TRUE(Tank::NodeHasNoOnwardSpline(9002, 9010));
    EXPECT_FALSE(Tank::NodeHasNoOnwardSpline(9001, 9010));
}

// -------------------------------------------------------------------------
// Threats.

TEST_F(ZT_TankMovement, AThreatOnTopOfTheTankIsNeverFacedAndLeavesNoNaN)
{
    ZT_ServerNode_GS2Node* pxA = Node(9001, {0.0f, 0.0f, 0.0f});
    ZT_ServerNode_GS2Node* pxB = Node(9002, {0.0f, 0.0f, 60.0f});
    Link(9010, pxA, pxB);
    Tank& rxTank = StartAt(9001);
    for (int i = 0; i < 30; ++i)
        Step();
    m_xWorld.m_xTank.bTurnToThreat = true;
    m_xWorld.m_bSeesThreat = true;
    ASSERT_TRUE(RunUntil(Tank::TANK_STATE_TURN_TO_THREAT, 200));
    m_xWorld.m_xThreat = {9007, m_xWorld.m_xTank.xPosition};
    for (int i = 0; i < 50; ++i)
    {
        // Moved along before each step, because the tank may still be rolling and would otherwise
        // leave the threat behind and gain a direction to it.
        m_xWorld.m_xThreat.xPosition = m_xWorld.m_xTank.xPosition;
        Step();
    }
    EXPECT_EQ(rxTank.GetState(), Tank::TANK_STATE_TURN_TO_THREAT);
    // With no distance there is no direction to turn to, so the tank waits in the turning state
    // with no turn rate.
    EXPECT_EQ(m_xWorld.m_fAngular, 0.0f);
    Tolva_Vector_3 const xFacing = m_xWorld.m_xTank.xOrientation.GetColumn(2);
    EXPECT_TRUE(std::isfinite(xFacing.x) && std::isfinite(xFacing.z));
    // A threat off to the side is turned to and then faced.
    m_xWorld.m_xThreat.xPosition = m_xWorld.m_xTank.xPosition + Tolva_Vector_3(20.0f, 0.0f, 0.0f);
    ASSERT_TRUE(RunUntil(Tank::TANK_STATE_FACE_THREAT, 200));
    // The threat was put on the +X side, so the forward axis has to point mostly along x.
    EXPECT_GT(m_xWorld.m_xTank.xOrientation.GetColumn(2).x, 0.9f);
    m_xWorld.m_bSeesThreat = false;
    m_xWorld.m_xThreat = {};
    EXPECT_TRUE(RunUntil(Tank::TANK_STATE_DRIVE, 400));
}

TEST_F(ZT_TankMovement, AFacedThreatIsTurnedToAgainOutside45DegreesNearerThan5MAnd90Beyond)
{
    struct Case
    {
        float fDistance, fDegrees;
        bool bTurns;
    } const axCases[] = {{3.0f, 40.0f, false}, {3.0f, 50.0f, true}, {4.9f, 50.0f, true},
                         {5.1f, 50.0f, false}, {10.0f, 85.0f, false}, {10.0f, 95.0f, true}};
    // Set once, since Restart leaves it alone.
    m_xWorld.m_bSeesThreat = true;
    for (Case const& rxCase : axCases)
    {
        // Packs both values into one number for the failure message: 3 m and 40 degrees show as
        // 3040.
        SCOPED_TRACE(rxCase.fDistance * 1000.0f + rxCase.fDegrees);
        Restart();
        Node(9001, {});
        Tank& rxTank = StartAt(9001);
        float const fRadians = rxCase.fDegrees * 3.14159265f / 180.0f;
        // The tank is at the origin, so the angle is measured from +Z towards +X. For 3 m and 50
        // degrees the threat is at about (2.3, 0, 1.9).
        m_xWorld.m_xThreat = {9007, Tolva_Vector_3(std::sin(fRadians), 0.0f, std::cos(fRadians)) * rxCase.fDistance};
        // Entered directly, so that one step tests just the decision to stay or turn and no
        // driving comes before it.
        rxTank.SwitchToTraversalState(Tank::TANK_STATE_FACE_THREAT);
        Step();
        EXPECT_EQ(rxTank.GetState(), rxCase.bTurns ? Tank::TANK_STATE_TURN_TO_THREAT : Tank::TANK_STATE_FACE_THREAT);
    }
}

TEST(ZT_TankMovementTurns, DirectionsWhoseDotRoundsPastOneStillGiveAFiniteTurn)
{
    // Unit-ish directions a rounding step long: their dot lies just outside [-1, 1].
    struct Case
    {
        Tolva_Vector_3 xFacing, xTarget;
        float fAngle;
    } const axCases[] = {{{0.0f, 0.0f, 1.0001f}, {0.0f, 0.0f, 1.0f}, 0.0f},
                         {{0.0f, 0.0f, 1.0001f}, {0.0f, 0.0f, -1.0f}, 3.14159265f}};
    for (Case const& rxCase : axCases)
    {
        EXPECT_NEAR(ZT_TankNetwork::AngleBetween(rxCase.xFacing, rxCase.xTarget), rxCase.fAngle, 1e-5f);
        // Facing and target lie on one line in both cases, so their cross product is zero and
        // gives no axis to turn about. The result still has to be finite.
        Tolva_Vector_3 const xCheckpoint =
            ZT_TankNetwork::TurnedTowards(rxCase.xFacing, rxCase.xTarget, 0.3f, Tolva_Vector_3(0.0f, 1.0f, 0.0f));
        EXPECT_TRUE(std::isfinite(xCheckpoint.x) && std::isfinite(xCheckpoint.z));
    }
}

// -------------------------------------------------------------------------
// The record.

TEST_F(ZT_TankMovement, TheRecordRoundTripsAndRefusesDamageWithoutChangingTheTank)
{
    ZT_ServerNode_GS2Node* pxA = Node(9001, {0.0f, 0.0f, 0.0f});
    ZT_ServerNode_GS2Node* pxB = Node(9002, {0.0f, 0.0f, 40.0f});
    // Both events are close to the start, so the 40 steps below pass them and the record has a
    // used list worth checking.
    Link(9010, pxA, pxB)->SetEvents({{1.0f, 1}, {2.0f, 2}});
    Tank& rxTank = StartAt(9001);
    for (int i = 0; i < 40; ++i)
        Step();
    ASSERT_EQ(rxTank.GetUsedSplineEvents().size(), 2u);
    Tolva_Chunk_Memory_Stream xOut(1024u);
    rxTank.WriteToChunkStream(xOut);
    // Copies only the bytes up to the write position; the stream's buffer may be larger than what
    // was written.
    std::vector<unsigned char> const xRecord(static_cast<unsigned char const*>(xOut.GetBuffer()),
                                             static_cast<unsigned char const*>(xOut.GetBuffer()) + xOut.GetPosition());
    // Opens a new stream over the given bytes for each read, so each case starts at the beginning
    // of its own record.
    auto const Read = [&](Tank& rxInto, std::vector<unsigned char> const& rxBytes) {
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(rxBytes.data()), static_cast<unsigned int>(rxBytes.size()));
        return rxInto.ReadFromChunkStream(xIn);
    };
    Tank xCopy(m_xBrain);
    ASSERT_TRUE(Read(xCopy, xRecord));
    EXPECT_EQ(xCopy.GetState(), rxTank.GetState());
    EXPECT_EQ(xCopy.GetDistanceAlong(), rxTank.GetDistanceAlong());
    EXPECT_EQ(xCopy.GetUsedSplineEvents(), rxTank.GetUsedSplineEvents());

    // The used-event count and its two events come before the 31 bytes of later fields.
    size_t const uCountAt = xRecord.size() - (4 + 4 + 1 + 1 + 12 + 1 + 4 + 4) - 2 * 4 - 4;
    unsigned int uCount = 0;
    // These reads confirm the offsets used for the damage below: the count just found, the state
    // at 16 and the speed at 44. If a field is added to the record, the assertions fail here
    // before a wrong byte is patched.
    std::memcpy(&uCount, &xRecord[uCountAt], 4);
    ASSERT_EQ(uCount, 2u);
    float fSavedSpeed = 0.0f;
    int iSavedState = 0;
    std::memcpy(&fSavedSpeed, &xRecord[44], 4);
    std::memcpy(&iSavedState, &xRecord[16], 4);
    ASSERT_EQ(fSavedSpeed, rxTank.GetSpeed());
    ASSERT_EQ(iSavedState, rxTank.GetState());
    struct Case
    {
        char const* szName;
        std::vector<unsigned char> xBytes;
        bool bRead;
    };
    std::vector<unsigned char> xHuge = xRecord, xCut(xRecord.begin(), xRecord.end() - 3), xNewer = xRecord, xNaN = xRecord,
                               xState = xRecord;
    // The huge count times 4 bytes per event is 2 to the power of 32, which wraps to 0 in 32 bits.
    // A size check that multiplied in that width would let it pass.
    unsigned int const uHuge = 0x40000000u, uNewer = 11, uState = 15;
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    std::memcpy(&xHuge[uCountAt], &uHuge, 4);
    std::memcpy(&xNewer[0], &uNewer, 4);
    std::memcpy(&xNaN[44], &fNaN, 4);      // the speed
    std::memcpy(&xState[16], &uState, 4);  // the state
    // The newer version is the odd one out: the read succeeds, but nothing is taken from the
    // record, so the tank stays as new as after a refusal.
    Case const axCases[] = {{"count past the bytes", xHuge, false}, {"cut short", xCut, false}, {"newer version", xNewer, true},
                            {"a speed that is not a number", xNaN, false}, {"an unknown state", xState, false}};
    // Started before the reads so that the console keeps the lines they print; one of them is
    // looked for after the loop.
    Tolva_CommandConsole::EarlyInitialise();
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // A fresh tank for each case, so that any field left over from a damaged record would show
        // against its starting values.
        Tank xFresh(m_xBrain);
        EXPECT_EQ(Read(xFresh, rxCase.xBytes), rxCase.bRead);
        EXPECT_EQ(xFresh.GetState(), Tank::TANK_STATE_NONE);
        EXPECT_TRUE(xFresh.GetUsedSplineEvents().empty());
    }
    // The count is refused before any event is read, not as a cut record.
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("more used spline events than bytes"));
    Tolva_CommandConsole::Shutdown();

    // More used events than the spline has: only its own, once each.
    std::vector<unsigned char> xPadded(xRecord.begin(), xRecord.begin() + static_cast<long>(uCountAt));
    // The spline has two events, so 5 and 7 are no index of it and are dropped, as is the second
    // 1. What remains is 1, 0, in the order of this list.
    unsigned int const auEvents[] = {5, 1, 1, 0, 7};
    unsigned int const uFive = 5;
    xPadded.insert(xPadded.end(), reinterpret_cast<unsigned char const*>(&uFive), reinterpret_cast<unsigned char const*>(&uFive) + 4);
    xPadded.insert(xPadded.end(), reinterpret_cast<unsigned char const*>(auEvents),
                   reinterpret_cast<unsigned char const*>(auEvents) + sizeof auEvents);
    // Appends the original tail, skipping the old count of 4 bytes and its two events of 8, so the
    // fields after the list stay intact.
    xPadded.insert(xPadded.end(), xRecord.begin() + static_cast<long>(uCountAt + 4 + 8), xRecord.end());
    Tank xCapped(m_xBrain);
    ASSERT_TRUE(Read(xCapped, xPadded));
    EXPECT_EQ(xCapped.GetUsedSplineEvents(), (std::vector<unsigned int>{1, 0}));
}
}  // namespace zt_behaviour_tank_movement_test
