#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Vehicle/ZT_Behaviour_BTA_TankMachineGun.h"

#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Tests/Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Vehicle/ZT_VehicleWeaponsTestVehicle.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zt_tankmachinegun_test
{
using MG = ZT_Behaviour_BTA_TankMachineGun;
using Slot = ZT_VehicleWeapons_Neighbours;
constexpr unsigned int kuThreat = 78;

// The barrel and the pivot at the origin facing +z, a threat the brain says
// to fire at, an active gunner and a loaded machine gun.
class TankMachineGunTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZT_VehicleWeapons_Neighbours::Install(&m_xVehicle);
        m_xVehicle.Place(MG::kuBarrelMarker, Tolva_Vector_3());
        m_xVehicle.Place(MG::kuPivotMarker, Tolva_Vector_3());
        m_xVehicle.uThreatTarget = kuThreat;
        m_xVehicle.bShouldFire = true;
        m_xVehicle.Arm(Slot::WEAPON_MG, 0);
    }
    void TearDown() override { ZT_VehicleWeapons_Neighbours::Install(nullptr); }
    void Frame(MG& rxNode)
    {
        rxNode.ThreadedUpdate(0.1f);
        rxNode.Update(0.1f);
    }

    zt_vehicleweapons_test::Vehicle m_xVehicle;
    Kovo_Brain m_xBrain;
};

TEST_F(TankMachineGunTest, PointingToleranceIsLooseNearAndTightFar)
{
    // Off the barrel by the angle whose units differ by the squared distance.
    auto const Off = [](float fSquared) { return std::acos(1.0f - 0.5f * fSquared); };
    float const fAngle = Off(0.02f);
    struct Case
    {
        float fDistance, fAngle;
        bool bFires;
    };
    // Either side of each tolerance (0.04 nearer than 4 m, else 0.004) and of the 4 m reach.
    Case const kaxCases[] = {
        {3.0f, fAngle, true},          {5.0f, fAngle, false},         {5.0f, 0.03f, true},         {3.0f, 0.3f, false},
        {0.0f, 0.0f, false},           {3.0f, Off(0.036f), true},     {3.0f, Off(0.044f), false},  {5.0f, Off(0.0036f), true},
        {5.0f, Off(0.0044f), false},   {3.9f, fAngle, true},          {4.1f, fAngle, false},
    };
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.fDistance * 100.0f + rxCase.fAngle);
        m_xVehicle.aiFires.clear();
        m_xVehicle.xMGAimPoint = Tolva_Vector_3(rxCase.fDistance * std::sin(rxCase.fAngle), 0.0f, rxCase.fDistance * std::cos(rxCase.fAngle));
        MG xGun(m_xBrain);
        xGun.DoActivate();
        Frame(xGun);
        EXPECT_EQ(xGun.MGIsPointingAtTarget(), rxCase.bFires);
        EXPECT_EQ(m_xVehicle.aiFires.size(), rxCase.bFires ? 1u : 0u);
    }
    // A barrel marker without a forward axis and the aim on the barrel: two
    // directions of no length never point at each other.
    m_xVehicle.aiFires.clear();
    m_xVehicle.xMarkers[MG::kuBarrelMarker].xOrientation = Tolva_Matrix_3x3::FromColumns({}, {}, {});
    m_xVehicle.xMGAimPoint = Tolva_Vector_3();
    MG xGun(m_xBrain);
    xGun.DoActivate();
    Frame(xGun);
    EXPECT_FALSE(xGun.MGIsPointingAtTarget());
    EXPECT_TRUE(m_xVehicle.aiFires.empty());
}

TEST_F(TankMachineGunTest, WithoutATargetGunnerOrIntactTankTheGunIdles)
{
    struct Case
    {
        unsigned int uTarget;
        bool bIntact, bActive;
        char const* szWhat;
    };
    Case const kaxCases[] = {
        {Slot::kuNoGuid, true, true, "no target"},
        {kuThreat, false, true, "destroyed or disabled"},
        {kuThreat, true, false, "the gunner is not active"},
    };
    m_xVehicle.xMGAimPoint = Tolva_Vector_3(0.0f, 0.0f, 10.0f);
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        m_xVehicle.aiFires.clear();
        m_xVehicle.aiIdles.clear();
        m_xVehicle.uThreatTarget = rxCase.uTarget;
        m_xVehicle.bIntact = rxCase.bIntact;
        m_xVehicle.bMGActive = rxCase.bActive;
        m_xVehicle.axWeapons[Slot::WEAPON_MG].bIdle = false;
        MG xGun(m_xBrain);
        xGun.DoActivate();
        Frame(xGun);
        EXPECT_TRUE(m_xVehicle.aiFires.empty());
        EXPECT_EQ(m_xVehicle.aiIdles, std::vector<int>{Slot::WEAPON_MG});
    }
    // With no target the gun looks one metre along its barrel.
    MG xGun(m_xBrain);
    m_xVehicle.uThreatTarget = Slot::kuNoGuid;
    m_xVehicle.bIntact = true;
    Frame(xGun);
    EXPECT_FLOAT_EQ(xGun.GetAimPoint().z, 1.0f);
}

TEST_F(TankMachineGunTest, AnEmptyGunReloadsAndABusyOneIsLeftAlone)
{
    m_xVehicle.xMGAimPoint = Tolva_Vector_3(0.0f, 0.0f, 10.0f);
    m_xVehicle.axWeapons[Slot::WEAPON_MG].bHasAmmunition = false;
    MG xGun(m_xBrain);
    xGun.DoActivate();
    Frame(xGun);
    EXPECT_EQ(m_xVehicle.aiReloads, std::vector<int>{Slot::WEAPON_MG});
    m_xVehicle.axWeapons[Slot::WEAPON_MG].bIdle = false;
    Frame(xGun);
    EXPECT_EQ(m_xVehicle.aiReloads.size(), 1u);
    EXPECT_TRUE(m_xVehicle.aiFires.empty());
}
} // namespace zt_tankmachinegun_test
