/*
 * Checks that the vehicle movement behaviour creates a movement child, files it as the tank's or
 * the truck's by vehicle class, and passes on that child's distance and next spline. VehicleBrain
 * makes the child and Vehicle supplies the class and reads the child's facts, so the fixture tests
 * need neither real movement node. The last test leaves out the fixture and puts the same
 * questions to the default world with real tank and truck movements.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Vehicle/ZT_Behaviour_BTA_VehicleMovement.h"

#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Vehicle/ZT_VehicleMovement_Neighbours.h"

#include <gtest/gtest.h>

#include <new>

namespace zt_vehiclemovement_test
{
using VM = ZT_Behaviour_BTA_VehicleMovement;

// A stand-in movement node: type 5, with a distance and a next spline.
class Movement final : public Kovo_Behaviour_BTA_Base
{
public:
    // Passing the movement type to the base is what lets a search of the children by type find
    // this node.
    explicit Movement(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTA_Base(VM::kuMovementType, rxBrain) {}
    float fDistance = 12.5f;
    unsigned int uNextSpline = 7150;
};

// A vehicle brain's factory for type 5: the stand-in, or none.
class VehicleBrain final : public Kovo_Brain
{
public:
    bool bMakesMovement = true;
    unsigned int uMade = 0;
    unsigned int GetBehaviourSize(unsigned int uType) const override
    {
        // The size has to match what CreateBehaviourHere builds, since the object is constructed
        // in memory supplied by the caller.
        return uType == VM::kuMovementType ? static_cast<unsigned int>(sizeof(Movement)) : Kovo_Brain::GetBehaviourSize(uType);
    }
    Kovo_Behaviour* CreateBehaviourHere(unsigned int uType, void* pMemory) override
    {
        if (uType != VM::kuMovementType)
            return Kovo_Brain::CreateBehaviourHere(uType, pMemory);
        // The size is still reported in this case, so the failure under test is a factory that
        // returns null, not an unknown type.
        if (!bMakesMovement)
            return nullptr;
        ++uMade;
        // Placement new: the node sits in the caller's memory, so it must not be released with a
        // plain delete.
        return new (pMemory) Movement(*this);
    }
};

struct Vehicle : ZT_VehicleMovement_Neighbours
{
    unsigned short usClass = 0x8017;
    unsigned short GetVehicleClass(Kovo_Brain const&) const override { return usClass; }
    // The cast is unchecked. It holds because the nodes asked about here come from VehicleBrain,
    // which builds a Movement for this type.
    float GetDistanceTraveled(Kovo_Behaviour const& rxMovement) const override { return static_cast<Movement const&>(rxMovement).fDistance; }
    unsigned int GetNextSplineGuid(Kovo_Behaviour const& rxMovement) const override
    {
        return static_cast<Movement const&>(rxMovement).uNextSpline;
    }
};

class VehicleMovementTest : public testing::Test
{
protected:
    void SetUp() override { ZT_VehicleMovement_Neighbours::Install(&m_xVehicle); }
    void TearDown() override { ZT_VehicleMovement_Neighbours::Install(nullptr); }
    Vehicle m_xVehicle;
    VehicleBrain m_xBrain;
};

TEST_F(VehicleMovementTest, TheMovementChildIsKeptAsTheTanksOrTheTrucksByClass)
{
    struct Case
    {
        unsigned short usClass;
        bool bTank;
    };
    // 0x8017 has to fill the tank pointer and leave the truck pointer null; 0x8019 the reverse.
    for (Case const& rxCase : {Case{0x8017, true}, Case{0x8019, false}})
    {
        SCOPED_TRACE(rxCase.usClass);
        m_xVehicle.usClass = rxCase.usClass;
        VM xNode(m_xBrain);
        ASSERT_TRUE(xNode.DoActivate());
        EXPECT_FALSE(xNode.IsFinished());
        Kovo_Behaviour* const pxChild = Kovo_Behaviour::GetChildWithType(&xNode, VM::kuMovementType, false);
        ASSERT_NE(pxChild, nullptr);
        EXPECT_EQ(xNode.GetTankMovement(), rxCase.bTank ? pxChild : nullptr);
        EXPECT_EQ(xNode.GetTruckMovement(), rxCase.bTank ? nullptr : pxChild);
        EXPECT_FLOAT_EQ(xNode.GetDistanceTraveled(), 12.5f);
        EXPECT_EQ(xNode.GetNextSplineGuid(), 7150u);
        // A loaded node finds the child again; activated again it adds none.
        xNode.PostLoadInitialise();
        EXPECT_EQ(rxCase.bTank ? xNode.GetTankMovement() : xNode.GetTruckMovement(), pxChild);
        // uMade runs on across both cases, so the count is compared with its value just before
        // reactivation instead of with a fixed number.
        unsigned int const uMade = m_xBrain.uMade;
        xNode.DoDeactivate();
        xNode.DoActivate();
        EXPECT_EQ(m_xBrain.uMade, uMade) << "the movement node it had is kept";
    }
}

// With no child the node both finishes and fails on activation, and its getters still answer: zero
// distance and kuNoGuid, with no movement node behind them.
TEST_F(VehicleMovementTest, WithoutAMovementNodeItFailsAndAnswersNothing)
{
    m_xBrain.bMakesMovement = false;
    VM xNode(m_xBrain);
    xNode.DoActivate();
    EXPECT_TRUE(xNode.IsFinished());
    EXPECT_TRUE(xNode.HasFailed());
    EXPECT_FLOAT_EQ(xNode.GetDistanceTraveled(), 0.0f);
    EXPECT_EQ(xNode.GetNextSplineGuid(), VM::kuNoGuid);
}
} // namespace zt_vehiclemovement_test

#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/ZT_Behaviour_Tank_Movement.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/ZT_Behaviour_Truck_Movement.h"

namespace zt_vehiclemovement_test
{
// The built world asks the tank and truck movements themselves; any other
// node has no distance and no next spline.
TEST(ZT_VehicleMovementDefaultWorldTest, TheMovementNodesAnswerTheirOwnSplineFacts)
{
    VehicleBrain xBrain;
    // Nothing is installed here, so this relies on the fixture's TearDown having withdrawn its own
    // vehicle.
    ZT_VehicleMovement_Neighbours const& rxWorld = ZT_VehicleMovement_Neighbours::Get();
    ZT_Behaviour_Tank_Movement const xTank(xBrain);
    ZT_Behaviour_Truck_Movement const xTruck(xBrain);
    EXPECT_EQ(rxWorld.GetDistanceTraveled(xTank), xTank.GetDistanceAlong());
    EXPECT_EQ(rxWorld.GetNextSplineGuid(xTank), xTank.GetNextSpline());
    EXPECT_EQ(rxWorld.GetDistanceTraveled(xTruck), xTruck.GetDistanceAlong());
    EXPECT_EQ(rxWorld.GetNextSplineGuid(xTruck), xTruck.GetNextSpline());
    Movement const xOther(xBrain);
    EXPECT_EQ(rxWorld.GetDistanceTraveled(xOther), 0.0f);
    EXPECT_EQ(rxWorld.GetNextSplineGuid(xOther), ZT_VehicleMovement_Neighbours::kuNoGuid);
}
} // namespace zt_vehiclemovement_test
