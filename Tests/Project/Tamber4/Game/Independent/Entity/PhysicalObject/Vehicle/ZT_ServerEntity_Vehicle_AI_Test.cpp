// The server vehicle's AI link: maximum speed rules, the line-of-fire list,
// stopping for a threat and moving on, the blocked firing arc and the main
// gunner's view slot.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Vehicle.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_Vehicle_BrainInterface.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_Vehicle_Neighbours.h"

#include <gtest/gtest.h>

#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_Message_Vehicle_ClientUpdate.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Vehicle.h"
#include "Project/Kovo/Core/Kovo_Brain_StorageSystem.h"
#include "Project/Tamber4/Kovo/Core/ZT_Collection_ProxyEntityTable.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_System_Vehicle.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_RelocationData.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Tests/Project/Tamber4/Kovo/Core/ZT_Brain_Vehicle_TestFakes.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Player.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Core/Tolva_LOS_TestWorld.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tests/Tolva/Independent/Entity/Tolva_TestNumberedEvents.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerEntity_Node.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace ZT_ServerEntity_Vehicle_AI_Test
{
using Vehicle = ZT_ServerEntity_Vehicle;
constexpr unsigned int kuGuid = 11000;
constexpr unsigned int kuBlueprint = 0x7E41C0A1u;
constexpr unsigned int kauWheels[6] = {0xE9D961A8u, 0x51A9349Bu, 0x8EEE4832u, 0x4F311F51u, 0x0324253Du, 0xA56C05BEu};
constexpr unsigned int kuExhaust = 0x9FBB3E81u;
constexpr float kfDegrees = 3.14159265f / 180.0f;

// A brain's knowledge as the tests set it.
class FakeBrain final : public ZT_Vehicle_Neighbours
{
public:
    bool IsWeakSpotDestroyed(ZT_ServerEntity_Vehicle const&, unsigned int uIndex) const override
    {
        return uIndex < 32 && (m_uDestroyedSpots & (1u << uIndex)) != 0;
    }
    bool BrainHasHeardGunfireOrExplosion(ZT_ServerEntity_Vehicle const&) const override { return m_bHeard; }
    bool BrainHasVisionKnowledgeOfThreat(ZT_ServerEntity_Vehicle const&) const override { return m_bSeen; }
    bool BrainCanSee(ZT_ServerEntity_Vehicle const&, unsigned int uGuid, float) const override
    {
        return (m_bSeen && uGuid == m_uThreat) || Has(m_auSees, uGuid);
    }
    bool BrainIsAwareOf(ZT_ServerEntity_Vehicle const&, unsigned int uGuid) const override { return Has(m_auAware, uGuid); }
    bool BrainIsAcquiring(ZT_ServerEntity_Vehicle const&, unsigned int uGuid) const override { return Has(m_auAcquiring, uGuid); }
    bool BrainIsRousing(ZT_ServerEntity_Vehicle const&, unsigned int uGuid) const override { return Has(m_auRousing, uGuid); }
    unsigned int BrainGetAlertState(ZT_ServerEntity_Vehicle const&) const override { return m_uAlertState; }
    bool BrainCurrentTargetIsShootAtEntity(ZT_ServerEntity_Vehicle const&) const override { return m_bShootAt; }
    bool HasAnyPassengers(ZT_ServerEntity_Vehicle const&) const override { return m_bPassengers; }
    unsigned int BrainGetBestThreatGuid(ZT_ServerEntity_Vehicle const&) const override { return m_uThreat; }
    unsigned int BrainGetBestTurretOrMGThreat(ZT_ServerEntity_Vehicle const&) const override { return m_uThreat; }
    bool GetBestThreatPosition(ZT_ServerEntity_Vehicle const&, Tolva_Vector_3& rxOut) const override
    {
        rxOut = m_xThreatAt;
        return m_uThreat != Vehicle::kuNoGuid;
    }
    unsigned int BrainGetLOFNodeGuid(ZT_ServerEntity_Vehicle const&) const override { return m_uLOFNode; }
    void BrainSetLOFNodeGuid(ZT_ServerEntity_Vehicle&, unsigned int uGuid) override { m_uLOFNode = uGuid; }
    void RegisterBirdsAndAnimalReaction(unsigned int uType, Tolva_Vector_3 const& xPosition, float) override
    {
        m_auReactions.push_back(uType);
        m_xReactionAt = xPosition;
    }

    unsigned int m_uDestroyedSpots = 0;
    bool m_bHeard = false;
    bool m_bSeen = false;
    unsigned int m_uThreat = Vehicle::kuNoGuid;
    Tolva_Vector_3 m_xThreatAt{0.0f, 0.0f, 0.0f};
    unsigned int m_uLOFNode = Vehicle::kuNoGuid;
    std::vector<unsigned int> m_auReactions;
    std::vector<unsigned int> m_auSees;
    std::vector<unsigned int> m_auAware;
    std::vector<unsigned int> m_auAcquiring;
    std::vector<unsigned int> m_auRousing;
    unsigned int m_uAlertState = 0;
    bool m_bShootAt = false;
    bool m_bPassengers = false;
    Tolva_Vector_3 m_xReactionAt{0.0f, 0.0f, 0.0f};

private:
    static bool Has(std::vector<unsigned int> const& rauGuids, unsigned int uGuid)
    {
        return std::find(rauGuids.begin(), rauGuids.end(), uGuid) != rauGuids.end();
    }
};

class TestVehicle final : public ZT_ServerEntity_Vehicle
{
public:
    explicit TestVehicle(unsigned short usClass = kusClassTank, unsigned int uGuid = kuGuid)
        : Tolva_ServerEntity_PhysicalObject(usClass, uGuid), ZT_ServerEntity_Vehicle(usClass, uGuid)
    {
        Tolva_TestNumberedEvents::Set(*this, {kiEventStopped});
        CreateAndInitialiseBrain();
    }
    void SendMessageBlock(Tolva_Entity_StaticMessageBlock& rxBlock) override { m_aiEvents.push_back(rxBlock.GetIndex()); }
    bool HandleMessage(Tolva_Message const* pxMessage) override
    {
        m_ausMessages.push_back(pxMessage->usMsgID);
        return ZT_ServerEntity_Vehicle::HandleMessage(pxMessage);
    }
    unsigned int GetNumWeakSpots() const override { return static_cast<unsigned int>(m_auSpots.size()); }
    unsigned int GetWeakSpotHashID(unsigned int u) const override { return u < m_auSpots.size() ? m_auSpots[u] : 0u; }
    bool HasCoreHandlingOfStoppingForThreatAndMovingAgain() const override { return true; }
    bool HasMainGunner() const override { return true; }
    void SetIsMainGunnerViewSlotOpen(bool b) override { m_bSlotOpen = b; }
    bool IsMainGunnerViewSlotOpen() const override { return m_bSlotOpen; }
    Tolva_PhysicalObject_BrainInterface* Interface() const { return GetBrainInterface(); }
    unsigned int GetMaxNumPassengers() const override
    {
        return m_auSeats.empty() ? ZT_ServerEntity_Vehicle::GetMaxNumPassengers() : static_cast<unsigned int>(m_auSeats.size());
    }
    unsigned int GetPassengerGuid(unsigned int uSlot) const override
    {
        return m_auSeats.empty() ? ZT_ServerEntity_Vehicle::GetPassengerGuid(uSlot) : uSlot < m_auSeats.size() ? m_auSeats[uSlot] : kuNoGuid;
    }
    std::vector<unsigned int> m_auSeats;   // empty: the base's seats
    Tolva_Vector_3 GetVelocity() const override { return m_xVelocity; }
    Tolva_Vector_3 m_xVelocity{0.0f, 0.0f, 0.0f};

    std::vector<unsigned int> m_auSpots;
    std::vector<int> m_aiEvents;
    std::vector<unsigned short> m_ausMessages;
    bool m_bSlotOpen = false;
};

class ZT_ServerVehicleAITest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        LocalServerWithPhysics::SetUp();
        ZT_Vehicle_Neighbours::Install(&m_xBrain);
        Tolva_TimersTestAccess::SetGameTime(0.5f);
    }
    void TearDown() override
    {
        ZT_Vehicle_Neighbours::Install(nullptr);
        Tolva_Blueprint_System::Reset();
        Tolva_TimersTestAccess::SetGameTime(0.0f);
        LocalServerWithPhysics::TearDown();
    }
    FakeBrain m_xBrain;
};

// The speed rules over a blueprint speed of 10: the truck's factor, the
// alert cap, the wheel and exhaust damage cap and the avoidance cap.
TEST_F(ZT_ServerVehicleAITest, MaximumSpeedRules)
{
    struct Case
    {
        unsigned short usClass;
        bool bReinforcement;
        float fPercentage;
        bool bHeard;
        unsigned int uDestroyed;   // bits over wheels 0-5, exhaust 6
        bool bAvoiding;
        float fExpected;
    };
    Case const axCases[] = {
        {Vehicle::kusClassTruck, false, 100.0f, false, 0, false, 8.0f},
        {Vehicle::kusClassTruck, false, 100.0f, true, 0, false, 4.0f},
        {Vehicle::kusClassTruck, true, 100.0f, false, 0, false, 10.0f},
        {Vehicle::kusClassTank, false, 50.0f, false, 0, false, 5.0f},
        {Vehicle::kusClassTank, false, 100.0f, false, 0x43, false, 3.0f},   // two wheels and the exhaust
        {Vehicle::kusClassTank, false, 100.0f, false, 0x3F, false, 0.0f},   // six wheels: at rest, not negative
        {Vehicle::kusClassTank, false, 100.0f, false, 0, true, 4.0f},
        {Vehicle::kusClassTank, false, 100.0f, true, 0, true, 4.0f},
    };
    for (Case const& c : axCases)
    {
        TestVehicle xVehicle(c.usClass);
        ASSERT_NE(nullptr, xVehicle.GetBrain());
        xVehicle.m_auSpots.assign(std::begin(kauWheels), std::end(kauWheels));
        xVehicle.m_auSpots.push_back(kuExhaust);
        Vehicle::Saved& s = xVehicle.GetSavedForChange();
        s.bSpawnedReinforcement = c.bReinforcement;
        s.fMaxSpeedPercentage = c.fPercentage;
        s.bAvoiding = c.bAvoiding;
        m_xBrain.m_bHeard = c.bHeard;
        m_xBrain.m_uDestroyedSpots = c.uDestroyed;
        xVehicle.ThreadedUpdate();
        EXPECT_FLOAT_EQ(c.fExpected, xVehicle.GetSaved().fMaxSpeed) << std::hex << c.usClass << " " << c.uDestroyed << " " << c.bHeard;
    }
}

// One item a call; a cursor past a list that shrank starts again at 0, the
// last item wraps to 0. Without a threat an item is cleared.
TEST_F(ZT_ServerVehicleAITest, LineOfFireCursorRestartsAndWraps)
{
    TestVehicle xVehicle;
    std::vector<Vehicle::LOFNode>& rxNodes = xVehicle.GetLOFNodesForChange();
    rxNodes.assign(3, Vehicle::LOFNode{4100, 50.0f, true});
    struct Case
    {
        unsigned int uCursor;
        unsigned int uTested;
        unsigned int uNext;
    };
    for (Case const c : {Case{0, 0, 1}, Case{2, 2, 0}, Case{7, 0, 1}})
    {
        rxNodes.assign(3, Vehicle::LOFNode{4100, 50.0f, true});
        xVehicle.SetLOFCursor(c.uCursor);
        xVehicle.UpdateLOFList();
        EXPECT_EQ(c.uNext, xVehicle.GetLOFCursor()) << c.uCursor;
        for (unsigned int u = 0; u < 3; ++u)
        {
            EXPECT_EQ(u != c.uTested, rxNodes[u].bClearLine) << c.uCursor << " " << u;
            EXPECT_FLOAT_EQ(u != c.uTested ? 50.0f : 0.0f, rxNodes[u].fScore);
        }
    }
    EXPECT_EQ(nullptr, xVehicle.GetLofData(3));
    rxNodes.clear();
    xVehicle.SetLOFCursor(2);
    xVehicle.UpdateLOFList();
    EXPECT_EQ(2u, xVehicle.GetLOFCursor());
}

// The ray from the node to the threat's chest: clear when it reaches the
// threat first, not when the world or another body is in the way; the
// score is the distance of the hit. A node that is not active clears it.
TEST_F(ZT_ServerVehicleAITest, LineOfFireRayFromTheNodeToTheThreat)
{
    Tolva_LOS_TestWorld::Install();
    TestVehicle xVehicle;
    ZT_ServerEntity_Actor xThreat(ZT_ServerEntity_Actor::kusClassID, 4600);
    xThreat.SetPosition(Tolva_Vector_3(10.0f, 0.0f, 0.0f));
    Tolva_ServerEntity_Node xNode(Tolva_ServerEntity_Node::kusClassID, 4601);
    xNode.SetEntityActive(true);
    m_xBrain.m_uThreat = 4600;
    struct Case
    {
        float fWall;        // 0: none
        float fOtherBody;   // 0: none
        bool bClear;
        float fScoreAlongX;
    };
    for (Case const c : {Case{0.0f, 0.0f, true, 10.0f}, Case{5.0f, 0.0f, false, 5.0f}, Case{0.0f, 4.0f, false, 4.0f}})
    {
        Tolva_LOS_TestWorld::s_axWalls.clear();
        Tolva_LOS_TestWorld::s_axBodies = {{4600, 10.0f, 0x8001, true}, {kuGuid, 1.0f, 0x8017, true}};
        if (c.fWall > 0.0f)
            Tolva_LOS_TestWorld::s_axWalls.push_back({c.fWall, 0});
        if (c.fOtherBody > 0.0f)
            Tolva_LOS_TestWorld::s_axBodies.push_back({77, c.fOtherBody, 0x8001, true});
        xVehicle.GetLOFNodesForChange() = {{4601, 0.0f, !c.bClear}};
        xVehicle.UpdateLOFList();
        Vehicle::LOFNode const& rxItem = *xVehicle.GetLofData(0);
        EXPECT_EQ(c.bClear, rxItem.bClearLine) << c.fWall << " " << c.fOtherBody;
        // The chest is not on the x axis: the ray runs a little off it.
        EXPECT_NEAR(c.fScoreAlongX, rxItem.fScore, 0.1f * c.fScoreAlongX);
        EXPECT_GE(rxItem.fScore, c.fScoreAlongX);
    }
    xNode.SetEntityActive(false);
    xVehicle.GetLOFNodesForChange() = {{4601, 10.0f, true}};
    xVehicle.UpdateLOFList();
    EXPECT_FALSE(xVehicle.GetLofData(0)->bClearLine);
    EXPECT_FLOAT_EQ(0.0f, xVehicle.GetLofData(0)->fScore);
    Tolva_LOS_TestWorld::Uninstall();
}

// The nearest free, active node with a clear line scoring below 120.
TEST_F(ZT_ServerVehicleAITest, BestLineOfFireNodeIsTheNearestFreeClearOne)
{
    TestVehicle xVehicle;
    EXPECT_EQ(Vehicle::kuNoGuid, xVehicle.GetBestLOFNodeGuid());
    std::vector<std::unique_ptr<Tolva_ServerEntity_Node>> axNodes;
    float const afDistance[] = {2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f};
    for (unsigned int u = 0; u < 6; ++u)
    {
        axNodes.push_back(std::make_unique<Tolva_ServerEntity_Node>(Tolva_ServerEntity_Node::kusClassID, 4200 + u));
        axNodes.back()->SetPosition(Tolva_Vector_3(afDistance[u], 0.0f, 0.0f));
        axNodes.back()->SetEntityActive(u != 2);
    }
    axNodes[1]->SetIsOccupied(true);
    xVehicle.GetLOFNodesForChange() = {
        {4200, 30.0f, false},   // no clear line
        {4201, 30.0f, true},    // occupied
        {4202, 30.0f, true},    // not active
        {4203, 120.0f, true},   // too far along the ray
        {4299, 30.0f, true},    // no such node
        {4205, 119.0f, true},
        {4204, 10.0f, true},    // nearer than 4205
    };
    EXPECT_EQ(4204u, xVehicle.GetBestLOFNodeGuid());
    xVehicle.GetLOFNodesForChange().pop_back();
    EXPECT_EQ(4205u, xVehicle.GetBestLOFNodeGuid());
}

// A vehicle that drives itself stops for a threat it sees once the threat
// timer ran out, and moves on when it may resume and cannot engage (then
// holding further stops); one of a class without line-of-fire data moves
// on once the threat is out of sight; a level stop holds it.
TEST_F(ZT_ServerVehicleAITest, StoppingForAThreatAndMovingOn)
{
    TestVehicle xVehicle(Vehicle::kusClassTruck);
    Vehicle::Saved& s = xVehicle.GetSavedForChange();
    xVehicle.SetMovementState(Vehicle::kiMovementForward);
    xVehicle.SetCurrentSpeed(5.0f);
    m_xBrain.m_bSeen = true;
    m_xBrain.m_uThreat = 4300;
    m_xBrain.m_xThreatAt = Tolva_Vector_3(3.0f, 0.0f, 0.0f);
    s.fThreatTimer = 1.0f;
    xVehicle.HandleStoppingForThreatAndMovingAgain();
    EXPECT_EQ(0, xVehicle.GetStartStopRequests());
    s.fThreatTimer = -1.0f;
    xVehicle.HandleStoppingForThreatAndMovingAgain();
    EXPECT_EQ(Vehicle::kucRequestStop, xVehicle.GetStartStopRequests());
    EXPECT_TRUE(s.bStopInProgress);

    // Stopped, the threat within 10 m: too close to engage.
    xVehicle.SetStartStopRequests(0);
    xVehicle.SetMovementState(Vehicle::kiMovementNone);
    xVehicle.SetCurrentSpeed(0.0f);
    s.fRestartTimer = 0.5f;
    xVehicle.HandleStoppingForThreatAndMovingAgain();
    EXPECT_EQ(0, xVehicle.GetStartStopRequests());
    s.fRestartTimer = -0.1f;
    xVehicle.HandleStoppingForThreatAndMovingAgain();
    EXPECT_EQ(Vehicle::kucRequestStart, xVehicle.GetStartStopRequests());
    EXPECT_FLOAT_EQ(5.0f, s.fThreatTimer);

    // Out of reach and out of sight: a truck moves on at once.
    xVehicle.SetStartStopRequests(0);
    m_xBrain.m_xThreatAt = Tolva_Vector_3(30.0f, 0.0f, 0.0f);
    xVehicle.HandleStoppingForThreatAndMovingAgain();
    EXPECT_EQ(0, xVehicle.GetStartStopRequests());   // seen, engageable
    m_xBrain.m_bSeen = false;
    xVehicle.HandleStoppingForThreatAndMovingAgain();
    EXPECT_EQ(Vehicle::kucRequestStart, xVehicle.GetStartStopRequests());

    // Held by a level stop (payload 0) until a start arrives.
    xVehicle.SetStartStopRequests(0);
    s.bHeldByStopMessage = true;
    xVehicle.HandleStoppingForThreatAndMovingAgain();
    EXPECT_EQ(0, xVehicle.GetStartStopRequests());
}

// A tank that lost sight of its threat waits for a line-of-fire node, then
// starts or marks the start pending until the restart timer runs out.
TEST_F(ZT_ServerVehicleAITest, LineOfFireClassWaitsForANode)
{
    TestVehicle xVehicle(Vehicle::kusClassTank);
    Vehicle::Saved& s = xVehicle.GetSavedForChange();
    s.bStopInProgress = true;
    s.fRestartTimer = 1.0f;
    xVehicle.HandleStoppingForThreatAndMovingAgain();
    EXPECT_EQ(0, xVehicle.GetStartStopRequests());
    EXPECT_FLOAT_EQ(0.0f, s.fStartPending);
    Tolva_ServerEntity_Node xNode(Tolva_ServerEntity_Node::kusClassID, 4400);
    xNode.SetEntityActive(true);
    xVehicle.GetLOFNodesForChange() = {{4400, 20.0f, true}};
    xVehicle.HandleStoppingForThreatAndMovingAgain();
    EXPECT_EQ(4400u, m_xBrain.m_uLOFNode);
    EXPECT_EQ(0, xVehicle.GetStartStopRequests());
    EXPECT_FLOAT_EQ(1.0f, s.fStartPending);
    s.fRestartTimer = -0.1f;
    xVehicle.HandleStoppingForThreatAndMovingAgain();
    EXPECT_EQ(Vehicle::kucRequestStart, xVehicle.GetStartStopRequests());
}

// The senders go straight to the vehicle's own handler: a stop fires the
// stopped event and does not hold; a start clears the pending start.
TEST_F(ZT_ServerVehicleAITest, StartAndStopGoToTheVehicleItself)
{
    TestVehicle xVehicle;
    xVehicle.GetSavedForChange().fStartPending = 1.0f;
    xVehicle.SendStopVehicleMessage();
    EXPECT_EQ(std::vector<int>{Vehicle::kiEventStopped}, xVehicle.m_aiEvents);
    EXPECT_FALSE(xVehicle.GetSaved().bHeldByStopMessage);
    xVehicle.GetSavedForChange().fStartPending = 1.0f;
    xVehicle.GetSavedForChange().bHeldByStopMessage = true;
    xVehicle.SendStartVehicleMessage();
    EXPECT_FALSE(xVehicle.GetSaved().bHeldByStopMessage);
    EXPECT_FLOAT_EQ(0.0f, xVehicle.GetSaved().fStartPending);
    EXPECT_EQ((std::vector<unsigned short>{Vehicle::kusMsgStopVehicle, Vehicle::kusMsgStartVehicle}), xVehicle.m_ausMessages);
}

// Arc 300 to 60 degrees: centred straight ahead, 60 either side.
TEST_F(ZT_ServerVehicleAITest, BlockedArcAcrossStraightAhead)
{
    TestVehicle xNoArc;
    xNoArc.SetTurretAimDirection(Tolva_Vector_3(0.0f, 0.0f, 1.0f));
    EXPECT_FALSE(xNoArc.IsMainWeaponFiringDisabledInCurrentAimingAngle());

    Tolva_Blueprint& rxBlueprint = tolva_testblueprints::Add(Vehicle::kuBlueprintTypeHash, kuBlueprint);
    tolva_testblueprints::Set(rxBlueprint, Vehicle::kuParamBlockedArcFirst, 300.0f);
    tolva_testblueprints::Set(rxBlueprint, Vehicle::kuParamBlockedArcSecond, 60.0f);
    TestVehicle xVehicle(Vehicle::kusClassTank, kuGuid + 1);
    xVehicle.SetBlueprintHashes(Vehicle::kuBlueprintTypeHash, kuBlueprint);
    xVehicle.InitFromBlueprint();
    struct Case
    {
        float fDegrees;
        bool bBlocked;
    };
    for (Case const c : {Case{0.0f, true}, Case{30.0f, true}, Case{-30.0f, true}, Case{70.0f, false}, Case{-70.0f, false}, Case{180.0f, false}})
    {
        float const f = c.fDegrees * kfDegrees;
        xVehicle.SetTurretAimDirection(Tolva_Vector_3(2.0f * std::sin(f), 0.0f, 2.0f * std::cos(f)));
        EXPECT_EQ(c.bBlocked, xVehicle.IsMainWeaponFiringDisabledInCurrentAimingAngle()) << c.fDegrees;
    }
}

// Threat proximity 6 m: an open slot closes inside 6 m, a closed one opens
// only past sqrt(40) m; between them it stays as it is.
TEST_F(ZT_ServerVehicleAITest, ViewSlotBandAroundTheThreatProximity)
{
    struct Case
    {
        bool bOpen;
        float fDistance;
        unsigned short usExpected;   // 0: nothing sent
    };
    Case const axCases[] = {
        {true, 5.9f, Vehicle::kusMsgCloseViewSlot}, {true, 6.1f, 0},  {false, 6.1f, 0}, {false, 6.3f, 0},
        {false, 6.33f, Vehicle::kusMsgOpenViewSlot}, {false, 5.0f, 0}, {true, 9.0f, 0},
    };
    TestVehicle xVehicle;
    for (Case const& c : axCases)
    {
        xVehicle.m_bSlotOpen = c.bOpen;
        xVehicle.m_ausMessages.clear();
        m_xBrain.m_uThreat = 4500;
        m_xBrain.m_xThreatAt = Tolva_Vector_3(0.0f, 0.0f, c.fDistance);
        xVehicle.UpdateCheckOpenOrCloseMainGunnerViewSlotOnThreatProximity();
        std::vector<unsigned short> const axExpected = c.usExpected ? std::vector<unsigned short>{c.usExpected} : std::vector<unsigned short>{};
        EXPECT_EQ(axExpected, xVehicle.m_ausMessages) << c.bOpen << " " << c.fDistance;
        if (c.usExpected)
            EXPECT_EQ(c.usExpected == Vehicle::kusMsgOpenViewSlot, xVehicle.m_bSlotOpen);
    }
    // Without a threat nothing is sent.
    m_xBrain.m_uThreat = Vehicle::kuNoGuid;
    xVehicle.m_bSlotOpen = true;
    xVehicle.m_ausMessages.clear();
    xVehicle.UpdateCheckOpenOrCloseMainGunnerViewSlotOnThreatProximity();
    EXPECT_TRUE(xVehicle.m_ausMessages.empty());
}

// The default body box (x and z -4.3 to 4.3, y -4.8 to 0) widened by 1.3;
// driving forward it reaches 20 further ahead.
TEST_F(ZT_ServerVehicleAITest, AvoidanceBoxReachesAheadWhileDrivingForward)
{
    TestVehicle xVehicle;
    xVehicle.SetPosition(Tolva_Vector_3(1.0f, 0.0f, 2.0f));
    struct Case
    {
        int iMovement;
        float fHalfLength;
        float fCentreZ;
    };
    for (Case const c : {Case{Vehicle::kiMovementNone, 4.3f, 2.0f}, Case{Vehicle::kiMovementForward, 14.3f, 12.0f}})
    {
        xVehicle.SetMovementState(c.iMovement);
        xVehicle.FillCollisionAvoidanceData();
        Vehicle::CollisionAvoidanceBox const& rxBox = xVehicle.GetCollisionAvoidanceBox();
        EXPECT_NEAR(5.59f, rxBox.xHalfExtents.x, 1e-4f);
        EXPECT_NEAR(3.12f, rxBox.xHalfExtents.y, 1e-4f);
        EXPECT_NEAR(c.fHalfLength, rxBox.xHalfExtents.z, 1e-4f);
        EXPECT_NEAR(c.fCentreZ, rxBox.xCentre.z, 1e-4f);
        Tolva_Bounding_Box xAABB;
        ASSERT_TRUE(xVehicle.GetCollisionAvoidanceEnclosingAABB(xAABB));
        EXPECT_NEAR(1.0f - 5.59f, xAABB.minX, 1e-4f);
        EXPECT_NEAR(c.fCentreZ + c.fHalfLength, xAABB.maxZ, 1e-4f);
    }
}

// Without its interval variable the engine noise is heard every update.
TEST_F(ZT_ServerVehicleAITest, EngineNoiseWithoutItsIntervalEveryUpdate)
{
    TestVehicle xVehicle;
    xVehicle.SetPosition(Tolva_Vector_3(3.0f, 0.0f, 0.0f));
    xVehicle.UpdateMovementSoundsForAI();
    xVehicle.UpdateMovementSoundsForAI();
    EXPECT_EQ((std::vector<unsigned int>{0x1001Au, 0x1001Au}), m_xBrain.m_auReactions);
    EXPECT_FLOAT_EQ(3.0f, m_xBrain.m_xReactionAt.x);
}

class Player final : public Tolva_Entity_Player
{
public:
    explicit Player(unsigned int uGuid) : Tolva_Entity(9, uGuid), Tolva_Entity_Player(9, uGuid, false) {}
};

// Aware: of a player info's actor it is not acquiring; acquired: a player
// it sees and is not acquiring; roused: a player it rouses or acquires,
// which also caps the speed at the alert share.
TEST_F(ZT_ServerVehicleAITest, AwarenessAndAcquisitionOfThePlayers)
{
    Player xPlayer(1000);
    ZT_ServerEntity_PlayerInfo xInfo(1001, false);
    ASSERT_TRUE(xInfo.ChangePuppetGuid(5000));
    struct Case
    {
        std::vector<unsigned int> auSees, auAware, auAcquiring, auRousing;
        bool bAware, bAcquired, bRoused;
    };
    Case const axCases[] = {
        {{}, {}, {}, {}, false, false, false},
        {{}, {5000}, {}, {}, true, false, false},
        {{}, {5000}, {5000}, {}, false, false, false},
        {{1000}, {}, {}, {}, false, true, false},
        {{1000}, {}, {1000}, {}, false, false, true},
        {{}, {}, {}, {1000}, false, false, true},
        {{5000}, {1000}, {}, {}, false, false, false},   // each walk asks of its own list
    };
    TestVehicle xVehicle(Vehicle::kusClassTank);
    for (Case const& c : axCases)
    {
        m_xBrain.m_auSees = c.auSees;
        m_xBrain.m_auAware = c.auAware;
        m_xBrain.m_auAcquiring = c.auAcquiring;
        m_xBrain.m_auRousing = c.auRousing;
        xVehicle.ThreadedUpdate();
        EXPECT_EQ(c.bAware, xVehicle.IsAwareOfPlayer()) << &c - axCases;
        EXPECT_EQ(c.bAcquired, xVehicle.HasAcquiredPlayerFlag()) << &c - axCases;
        EXPECT_EQ(c.bRoused, xVehicle.IsRousedByOrAcquiringPlayer()) << &c - axCases;
        EXPECT_FLOAT_EQ(c.bRoused ? 5.0f : 10.0f, xVehicle.GetSaved().fMaxSpeed) << &c - axCases;
    }
    xVehicle.GetSavedForChange().bHoldPassengers = true;   // no slowing while holding passengers
    xVehicle.ThreadedUpdate();
    EXPECT_FLOAT_EQ(10.0f, xVehicle.GetSaved().fMaxSpeed);
}

// The HUD meter shows for a crewed vehicle unless its indicator is off, it
// is destroyed or its brain targets its shoot-at entity; the client update
// carries it with the brain's alert state and best threat.
TEST_F(ZT_ServerVehicleAITest, AwarenessMeterAndTheBrainFactsOfTheClientUpdate)
{
    struct Case
    {
        bool bPassengers, bDisabled, bDestroyed, bShootAt, bMeter;
    };
    TestVehicle xVehicle;
    m_xBrain.m_uAlertState = 2;
    m_xBrain.m_uThreat = 4700;
    for (Case const c : {Case{true, false, false, false, true}, Case{false, false, false, false, false}, Case{true, true, false, false, false},
                         Case{true, false, true, false, false}, Case{true, false, false, true, false}})
    {
        m_xBrain.m_bPassengers = c.bPassengers;
        m_xBrain.m_bShootAt = c.bShootAt;
        xVehicle.SetAwarenessIndicatorDisabled(c.bDisabled);
        xVehicle.GetSavedForChange().bDestroyed = c.bDestroyed;
        EXPECT_EQ(c.bMeter, xVehicle.GetRenderHUDAwarenessMeter());
        ZT_Message_Vehicle_Facts xFacts;
        xVehicle.GatherClientUpdateFacts(xFacts);
        EXPECT_EQ(c.bMeter, xFacts.bAwarenessMeter);
        EXPECT_EQ(2u, xFacts.uAlertState);
        EXPECT_EQ(4700u, xFacts.uBestThreatGuid);
        EXPECT_EQ(c.bShootAt, xFacts.bTargetIsShootAtEntity);
    }
}

// The client update's speed and the kind's brain velocity are the velocity
// the brain moves its vehicle at (its owner's).
TEST_F(ZT_ServerVehicleAITest, TheClientUpdateCarriesTheBrainsMovementVelocity)
{
    TestVehicle xVehicle;
    ASSERT_NE(nullptr, xVehicle.GetBrain());
    for (Tolva_Vector_3 const& rxVelocity : {Tolva_Vector_3(3.0f, 0.0f, -4.0f), Tolva_Vector_3(0.0f, 0.0f, 0.0f)})
    {
        xVehicle.m_xVelocity = rxVelocity;
        ZT_Message_Vehicle_Facts xFacts;
        xVehicle.GatherClientUpdateFacts(xFacts);
        EXPECT_FLOAT_EQ(rxVelocity.Magnitude(), xFacts.fSpeed);
        ZT_Message_Vehicle_KindFacts xKind;
        xVehicle.GatherClientUpdateKindFacts(xKind);
        EXPECT_FLOAT_EQ(rxVelocity.x, xKind.xBrainVelocity.x);
        EXPECT_FLOAT_EQ(rxVelocity.z, xKind.xBrainVelocity.z);
    }
}

// The AI snapshot's record of a vehicle with a brain carries the brain's
// alert state, knowledge and dead-body ranges; the brain flag stays clear
// and a fresh brain is neither aware nor seeing anything.
TEST_F(ZT_ServerVehicleAITest, TheAISnapshotTakesTheVehicleBrainsFacts)
{
    TestVehicle xVehicle;
    xVehicle.SetEntityActive(true);
    ZT_Brain_Vehicle const* const pxBrain = dynamic_cast<ZT_Brain_Vehicle const*>(xVehicle.GetBrain());
    ASSERT_NE(nullptr, pxBrain);
    ASSERT_NE(nullptr, pxBrain->GetKnowledgeSystem());
    auto const pxTable = std::make_unique<ZT_Collection_ProxyEntityTable>();
    pxTable->PreConstruct();
    pxTable->Construct();
    ZT_ProxyEntityData const* const pxRecord = pxTable->FindVehicle(kuGuid);
    ASSERT_NE(nullptr, pxRecord);
    EXPECT_EQ(static_cast<unsigned int>(pxBrain->GetAlertState()), pxRecord->m_uAlertState) << "not the reset value 1";
    EXPECT_EQ(pxBrain->GetKnowledgeSystem(), pxRecord->m_pxKnowledgeSystem);
    ZT_Knowledge_Settings const& rxSettings = pxBrain->GetKnowledgeSystem()->GetSettings();
    EXPECT_FLOAT_EQ(rxSettings.GetMaxVisionSeeDeadBodyRange(), pxRecord->m_fSeeDeadBodyMax);
    EXPECT_FLOAT_EQ(rxSettings.GetMaxVisionSeeDeadBodyRangeAlert(), pxRecord->m_fSeeDeadBodyMaxAlert);
    constexpr unsigned int kuBrainFlags = ZT_ProxyEntityData::kuFlagBrain | ZT_ProxyEntityData::kuFlagAware |
                                          ZT_ProxyEntityData::kuFlagCanSee | ZT_ProxyEntityData::kuFlagInCombat;
    EXPECT_EQ(0u, pxRecord->m_uFlags & kuBrainFlags);
}

// A soldier riding a vehicle reports the vehicle's alert state; one on
// foot, or whose vehicle is gone, reports its own.
TEST_F(ZT_ServerVehicleAITest, ARidersAlertStateIsItsVehicles)
{
    TestVehicle xVehicle;
    m_xBrain.m_uAlertState = 2;
    ZT_ServerEntity_Actor xRider(ZT_ServerEntity_Actor::kusClassID, 4800);
    Kovo_Project_BrainNeighbours const& rxNeighbours = Kovo_Project_BrainNeighbours::Get();
    struct Case
    {
        bool bSeated;
        unsigned int uVehicle;
        bool bRides;
    };
    for (Case const& rxCase : {Case{true, kuGuid, true}, Case{false, kuGuid, false}, Case{true, kuGuid + 1, false}})
    {
        xRider.SetVehicleGuid(rxCase.uVehicle);
        if (rxCase.bSeated)
            xRider.SetVehicleSeat(0, 2);
        else
            xRider.SetVehicleSeat(63, 63);
        unsigned int uState = 7;
        EXPECT_EQ(rxCase.bRides, rxNeighbours.GetPassengerVehicleAlertState(4800, uState)) << rxCase.bSeated << rxCase.uVehicle;
        EXPECT_EQ(rxCase.bRides ? 2u : 7u, uState);
    }
    unsigned int uState = 7;
    EXPECT_FALSE(rxNeighbours.GetPassengerVehicleAlertState(4801, uState)) << "no such soldier";
}

// The brain is made on the vehicle's own interface.
TEST_F(ZT_ServerVehicleAITest, TheBrainRunsOnTheVehicleInterface)
{
    TestVehicle xVehicle;
    ZT_Vehicle_BrainInterface const* const pxInterface = dynamic_cast<ZT_Vehicle_BrainInterface const*>(xVehicle.Interface());
    ASSERT_NE(nullptr, pxInterface);
    EXPECT_EQ(&xVehicle, &pxInterface->GetVehicle());
    EXPECT_EQ(0u, xVehicle.GetCurrentAlertState());
}
// When the squads stand down from a target, every live, active vehicle
// brain forgets what it knew of its best threat; an inactive vehicle's
// brain keeps it.
TEST_F(ZT_ServerVehicleAITest, SquadsStandingDownDeescalateTheActiveVehicleBrains)
{
    constexpr unsigned int kuEnemy = 7;
    zt_brain_vehicle_fakes::EnsureKnowledgeStorage();
    ZT_Knowledge_Vision::Reset();
    zt_brain_vehicle_fakes::Candidates xCandidates;
    ZT_Knowledge_Neighbours::Install(&xCandidates);
    xCandidates.AddActor(kuEnemy);
    ZT_Knowledge_Vision::Find(kuEnemy)->GetRelocationData().m_xLKP = Tolva_Vector_3(0.0f, 0.0f, 10.0f);
    for (bool const bActive : {true, false})
    {
        TestVehicle xVehicle;
        xVehicle.SetEntityActive(bActive);
        ZT_Brain_Vehicle* const pxBrain = dynamic_cast<ZT_Brain_Vehicle*>(xVehicle.GetBrain());
        ASSERT_NE(nullptr, pxBrain);
        pxBrain->SetKnownLKPState(kuEnemy, 2);
        pxBrain->GetKnowledgeSystem()->Update(0.5f);
        ASSERT_EQ(kuEnemy, pxBrain->GetBestThreatGuid());
        ZT_Squad_Neighbours xSquads;
        xSquads.DeescalateSearchLightsAndVehicles();
        EXPECT_EQ(bActive ? 0u : 2u, static_cast<unsigned int>(pxBrain->GetKnownLKPState(kuEnemy))) << bActive;
    }
    ZT_Knowledge_Neighbours::Install(nullptr);
    ZT_Knowledge_Vision::Reset();
}

// The last known positions' workers see the vehicles as the frame snapshot
// took them (in guid order: brain, active test, known states): a brain's
// later change waits for the next snapshot. A state notice reaches the
// vehicle's brain.
TEST_F(ZT_ServerVehicleAITest, TheLastKnownPositionsWorkersReadTheVehiclesFromTheFrameSnapshot)
{
    using Relocation = ZT_Knowledge_RelocationNeighbours;
    constexpr unsigned int kuEnemy = 7;
    TestVehicle xActive;
    xActive.SetEntityActive(true);
    TestVehicle xIdle(Vehicle::kusClassTank, kuGuid + 1);
    xIdle.SetEntityActive(false);
    ZT_Brain_Vehicle* const pxBrain = dynamic_cast<ZT_Brain_Vehicle*>(xActive.GetBrain());
    ZT_Brain_Vehicle* const pxIdleBrain = dynamic_cast<ZT_Brain_Vehicle*>(xIdle.GetBrain());
    ASSERT_NE(nullptr, pxBrain);
    ASSERT_NE(nullptr, pxIdleBrain);
    pxBrain->SetKnownLKPState(kuEnemy, 3);
    pxIdleBrain->SetKnownLKPState(kuEnemy, 4);
    Relocation xRelocation;
    xRelocation.TakeFrameSnapshot();
    pxBrain->SetKnownLKPState(kuEnemy, 1); // after the snapshot

    struct Seen
    {
        unsigned int uCount = 0;
        Relocation::VehicleFacts axFacts[2];
        unsigned char ucOtherTarget = 9;
    };
    Seen axSeen[4];
    std::vector<std::thread> axWorkers;
    for (Seen& rxSeen : axSeen)
        axWorkers.emplace_back([&xRelocation, &rxSeen] {
            rxSeen.uCount = xRelocation.GetNumVehicles();
            for (unsigned int u = 0; u < 2 && u < rxSeen.uCount; ++u)
                xRelocation.GetVehicle(u, kuEnemy, rxSeen.axFacts[u]);
            Relocation::VehicleFacts xOther;
            if (xRelocation.GetVehicle(0, kuEnemy + 1, xOther))
                rxSeen.ucOtherTarget = xOther.ucKnownState;
        });
    for (std::thread& rxWorker : axWorkers)
        rxWorker.join();
    for (Seen const& rxSeen : axSeen)
    {
        ASSERT_EQ(2u, rxSeen.uCount);
        EXPECT_EQ(kuGuid, rxSeen.axFacts[0].uGuid);
        EXPECT_TRUE(rxSeen.axFacts[0].bHasBrain);
        EXPECT_TRUE(rxSeen.axFacts[0].bActive);
        EXPECT_FALSE(rxSeen.axFacts[0].bOutOfAction);
        EXPECT_EQ(3u, rxSeen.axFacts[0].ucKnownState) << "the state when the snapshot was taken";
        EXPECT_EQ(kuGuid + 1, rxSeen.axFacts[1].uGuid);
        EXPECT_FALSE(rxSeen.axFacts[1].bActive);
        EXPECT_EQ(4u, rxSeen.axFacts[1].ucKnownState);
        EXPECT_EQ(0u, rxSeen.ucOtherTarget) << "a target the brain never knew";
    }
    Relocation::VehicleFacts xPast;
    EXPECT_FALSE(xRelocation.GetVehicle(2, kuEnemy, xPast));
    xRelocation.TakeFrameSnapshot();
    ASSERT_TRUE(xRelocation.GetVehicle(0, kuEnemy, xPast));
    EXPECT_EQ(1u, xPast.ucKnownState);
    Relocation::Test_Reset();
    EXPECT_EQ(0u, xRelocation.GetNumVehicles());

    // On the main thread a vehicle's state notice sets its brain's known
    // state; notices for a vehicle that is gone, or of another kind, do nothing.
    ZT_Knowledge_RelocationData::Notice xNotice;
    xNotice.eKind = ZT_Knowledge_RelocationData::NOTICE_VEHICLE_STATE;
    xNotice.uGuid = kuGuid;
    xNotice.uValue = 2;
    xRelocation.OnNotice(kuEnemy, xNotice);
    EXPECT_EQ(2u, static_cast<unsigned int>(pxBrain->GetKnownLKPState(kuEnemy)));
    xNotice.uGuid = kuGuid + 5;
    xRelocation.OnNotice(kuEnemy, xNotice);
    xNotice.uGuid = kuGuid + 1;
    xNotice.eKind = ZT_Knowledge_RelocationData::NOTICE_NPC_STATE;
    xRelocation.OnNotice(kuEnemy, xNotice);
    EXPECT_EQ(4u, static_cast<unsigned int>(pxIdleBrain->GetKnownLKPState(kuEnemy)));
    // The fold-in knows the vehicle as one (so its state notice is queued).
    Relocation::NPCFacts const xFacts = xRelocation.GetNPC(kuGuid, kuEnemy);
    EXPECT_TRUE(xFacts.bExists && xFacts.bVehicle);
    EXPECT_FALSE(xFacts.bActor);
}

// Vision's propagation sees the vehicles in guid order; one is usable while
// active, living and with its brain active, and a search light nobody
// operates (or that is not there) has no operator.
TEST_F(ZT_ServerVehicleAITest, VisionsPropagationSeesTheUsableVehicles)
{
    TestVehicle xVehicle;
    xVehicle.SetEntityActive(true);
    xVehicle.SetHealth(100.0f);
    xVehicle.SetBrainActive(true);
    ZT_Knowledge_VisionNeighbours xVision;
    ASSERT_EQ(1u, xVision.GetNumVehicles());
    struct Case
    {
        bool bActive;
        float fHealth;
        bool bBrainActive;
        bool bUsable;
    } const kaxCases[] = {{true, 100.0f, true, true}, {false, 100.0f, true, false}, {true, 0.0f, true, false}, {true, 100.0f, false, false}};
    for (Case const& c : kaxCases)
    {
        xVehicle.SetEntityActive(c.bActive);
        xVehicle.SetHealth(c.fHealth);
        xVehicle.SetBrainActive(c.bBrainActive);
        ZT_Knowledge_VisionNeighbours::VehicleView xView;
        ASSERT_TRUE(xVision.GetVehicle(0, xView));
        EXPECT_EQ(kuGuid, xView.uGuid);
        EXPECT_EQ(xVehicle.GetAllegianceID(), xView.uAllegiance);
        EXPECT_EQ(c.bUsable, xView.bUsable) << c.bActive << c.fHealth << c.bBrainActive;
    }
    ZT_Knowledge_VisionNeighbours::VehicleView xView;
    EXPECT_FALSE(xVision.GetVehicle(1, xView));
    EXPECT_EQ(999u, xVision.GetSearchLightOperator(kuGuid));
}

// Vision's default view of a vehicle: its occupied seats are its passengers, and a
// vehicle observer's stages raise its passive, alert and suspicious events;
// an observer that is no vehicle raises nothing.
TEST_F(ZT_ServerVehicleAITest, VisionReadsTheSeatsAndTellsTheVehicleItsStages)
{
    TestVehicle xVehicle;
    xVehicle.m_auSeats = {4801, Vehicle::kuNoGuid, 4803};
    Tolva_TestNumberedEvents::Set(xVehicle, {10055, 10056, 10057});
    ZT_Knowledge_VisionNeighbours xVision;
    unsigned int auSeats[2] = {0, 0};
    EXPECT_EQ(2u, xVision.GetPassengers(kuGuid, auSeats, 2)) << "the occupied seats, no more than asked for";
    EXPECT_EQ(4801u, auSeats[0]);
    EXPECT_EQ(4803u, auSeats[1]);
    EXPECT_EQ(0u, xVision.GetPassengers(kuGuid + 1, auSeats, 2)) << "no vehicle, no passengers";

    using E = ZT_Knowledge_VisionNeighbours::VisionEvent;
    struct Case
    {
        E eEvent;
        int iVehicleEvent;   // -1: none
    };
    for (Case const& c : {Case{E::EVENT_ROUSED, 10057}, Case{E::EVENT_ACQUIRED, 10056}, Case{E::EVENT_PASSIVE, 10055},
                          Case{E::EVENT_PROPAGATED, -1}, Case{E::EVENT_LOST_SIGHT, -1}, Case{E::EVENT_STARTED, -1}})
    {
        xVehicle.m_aiEvents.clear();
        xVision.OnVisionEvent(c.eEvent, 7, kuGuid, 0.0f);
        xVision.OnVisionEvent(c.eEvent, 7, kuGuid + 1, 0.0f);
        EXPECT_EQ(c.iVehicleEvent < 0 ? std::vector<int>{} : std::vector<int>{c.iVehicleEvent}, xVehicle.m_aiEvents)
            << int(c.eEvent);
    }
    Kovo_Brain_StorageSystem::DiscardQueuedMessages();
}

// The vehicle's stop and line-of-fire answers are its brain's by default:
// the truck's halted flag holds it from stopping for a threat, and the best
// line-of-fire node becomes the brain's go-to node.
TEST_F(ZT_ServerVehicleAITest, TheNoStopFlagAndLineOfFireNodeAreTheBrainsHaltAndGoToNode)
{
    TestVehicle xVehicle;
    ZT_Brain_Vehicle* const pxBrain = dynamic_cast<ZT_Brain_Vehicle*>(xVehicle.GetBrain());
    ASSERT_NE(nullptr, pxBrain);
    ZT_Vehicle_Neighbours xDefaults;
    EXPECT_FALSE(xDefaults.BrainIsNoStopSet(xVehicle));
    pxBrain->SetTruckMovementFlag(true);
    EXPECT_TRUE(xDefaults.BrainIsNoStopSet(xVehicle));
    EXPECT_EQ(Vehicle::kuNoGuid, xDefaults.BrainGetLOFNodeGuid(xVehicle));
    xDefaults.BrainSetLOFNodeGuid(xVehicle, 20500);
    EXPECT_EQ(20500u, pxBrain->GetGoToNodeGuid());
    EXPECT_EQ(20500u, xDefaults.BrainGetLOFNodeGuid(xVehicle));

    TestVehicle xBrainless(Vehicle::kusClassTank, kuGuid + 1);
    xBrainless.ShutdownAndDestroyBrain();
    ASSERT_EQ(nullptr, xBrainless.GetBrain());
    xDefaults.BrainSetLOFNodeGuid(xBrainless, 20500);
    EXPECT_EQ(Vehicle::kuNoGuid, xDefaults.BrainGetLOFNodeGuid(xBrainless));
    EXPECT_FALSE(xDefaults.BrainIsNoStopSet(xBrainless));
}
// The vehicle's collision avoider skips the body its physics object ignores,
// named as the broad phase names bodies (the rigid bodies' numbering), and
// not the object's pool handle.
TEST_F(ZT_ServerVehicleAITest, TheAvoiderIgnoresTheHandleItsBodyIgnores)
{
    TestVehicle xVehicle;
    ASSERT_NE(nullptr, xVehicle.GetBrain());
    ZT_Brain_Vehicle_Neighbours const xDefaults;
    ZT_Brain_Vehicle_Neighbours::AvoiderFacts xFacts;
    // A loose body first, so that pool and rigid-body numbers differ.
    Tolva_Physics_Object* const pxLoose = Tolva_Physics_Object::Create(Tolva_Physics_Object::TYPE_DYNAMIC);
    Tolva_Physics_Object* const pxRider = Tolva_Physics_Object::Create(Tolva_Physics_Object::TYPE_DYNAMIC);
    ASSERT_NE(nullptr, pxLoose);
    ASSERT_NE(nullptr, pxRider);
    Tolva_Physics_Object::Destroy(pxLoose);
    xVehicle.SetPhysicsObject(Tolva_Physics_Object::Create(Tolva_Physics_Object::TYPE_DYNAMIC));
    Tolva_Physics_Object* const pxBody = xVehicle.GetPhysicsObject();
    ASSERT_NE(nullptr, pxBody);
    struct Case
    {
        char const* pszName;
        int iIgnored;
    };
    Case const axCases[] = {
        {"ignoring nothing", -1},
        {"ignoring its rider's body", pxRider->GetInstanceHandle()},
    };
    for (Case const& rxCase : axCases)
    {
        pxBody->SetHandleToIgnore(rxCase.iIgnored);
        ASSERT_TRUE(xDefaults.GetAvoiderFacts(*xVehicle.GetBrain(), xFacts)) << rxCase.pszName;
        EXPECT_TRUE(xFacts.bHasPhysics) << rxCase.pszName;
        EXPECT_EQ(rxCase.iIgnored, xFacts.iHandleToIgnore) << rxCase.pszName;
        EXPECT_EQ(pxBody->GetCollisionGroups(), xFacts.uGroups) << rxCase.pszName;
    }
    // Without a body nothing is ignored.
    xVehicle.SetPhysicsObject(nullptr);
    ASSERT_TRUE(xDefaults.GetAvoiderFacts(*xVehicle.GetBrain(), xFacts));
    EXPECT_FALSE(xFacts.bHasPhysics);
    EXPECT_EQ(-1, xFacts.iHandleToIgnore);
    Tolva_Physics_Object::Destroy(pxRider);
}
} // namespace ZT_ServerEntity_Vehicle_AI_Test
