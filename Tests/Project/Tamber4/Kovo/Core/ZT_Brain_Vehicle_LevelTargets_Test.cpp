// The vehicle brain's and its gunners' shoot-at targets and aim targets
// answered by the level's own entities: the server shoot-at markers, physical
// objects and actors.
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Vehicle.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Vehicle_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_ViewPoint.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Vehicle/ZT_VehicleWeapons_Neighbours.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <cstring>

namespace zt_brain_vehicle_level_targets_test
{
constexpr unsigned int kuVehicle = 60;
constexpr unsigned int kuMarker = 720;
constexpr unsigned int kuNoGuid = 999;

struct Owner final : Kovo_Brain_OwnerInterface
{
    unsigned int GetOwnerGuid() const override { return kuVehicle; }
};

// The default answers but for the vision registrations, which the brain
// makes on every shoot-at message.
struct Answers final : ZT_Brain_Vehicle_Neighbours
{
    void RegisterVisionTarget(unsigned int) override {}
    void UnregisterVisionTarget(unsigned int) override {}
};

class ZT_Brain_VehicleLevelTargetsTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        LocalServerWithPhysics::SetUp();
        ZT_Knowledge_Vision::Reset();
        ZT_Brain_Vehicle_Neighbours::Install(&m_xAnswers);
    }
    void TearDown() override
    {
        ZT_Brain_Vehicle_Neighbours::Install(nullptr);
        ZT_Knowledge_Vision::Reset();
        LocalServerWithPhysics::TearDown();
    }
    void ShootAt(unsigned int uTarget)
    {
        unsigned char aucPayload[8] = {};
        std::memcpy(aucPayload, &uTarget, 4);
        aucPayload[4] = 1; // the turret's
        Tolva_Message xMessage;
        xMessage.usMsgID = ZT_Brain_Vehicle::kusMsgShootAtTarget;
        xMessage.pData = aucPayload;
        xMessage.uDataSize = sizeof aucPayload;
        ASSERT_TRUE(m_xBrain.HandleMessage(&xMessage));
    }
    Answers m_xAnswers;
    Owner m_xOwner;
    ZT_Brain_Vehicle m_xBrain{&m_xOwner};
};

// A marker the turret is told to shoot at is aimed at as the marker says:
// itself, its redirect target, or nothing when ignored or redirecting to no
// target; only a plain marker is an active aim point, and any marker counts
// as seen. A guid no marker has is kept as it is.
TEST_F(ZT_Brain_VehicleLevelTargetsTest, ShootAtMarkersResolveAsTheMarkerSays)
{
    struct Case
    {
        bool bIgnored, bRedirect;
        unsigned int uRedirect;
        unsigned int uResolved;
        bool bActive;
    };
    Tolva_Vector_3 const xAt(4.0f, 1.0f, -9.0f);
    for (Case const& rxCase : {Case{false, false, 55u, kuMarker, true}, Case{true, false, 55u, kuNoGuid, false},
                               Case{false, true, 55u, 55u, false}, Case{false, true, kuNoGuid, kuNoGuid, false},
                               Case{true, true, 55u, kuNoGuid, false}})
    {
        SCOPED_TRACE(testing::Message() << rxCase.bIgnored << rxCase.bRedirect << " " << rxCase.uRedirect);
        ZT_ServerEntity_ShootAt xMarker(ZT_ServerEntity_ShootAt::kusClassID, kuMarker);
        xMarker.SetPosition(xAt);
        xMarker.Set(rxCase.bIgnored, rxCase.bRedirect, rxCase.uRedirect);
        ShootAt(kuMarker);
        EXPECT_TRUE(m_xBrain.CurrentTargetIsShootAtEntity());
        EXPECT_EQ(rxCase.uResolved, m_xBrain.GetTurretShootAtGuid());
        EXPECT_EQ(ZT_ServerEntity_ShootAt::GetAimGuid(kuMarker), m_xBrain.GetTurretShootAtGuid()) << "as the marker itself tells";
        EXPECT_TRUE(m_xBrain.CanSee(kuMarker, 0.0f));

        Tolva_Vector_3 xActive(0.0f, 0.0f, 0.0f);
        EXPECT_EQ(rxCase.bActive, ZT_VehicleWeapons_Neighbours::Get().GetActiveShootAtPosition(kuMarker, xActive));
        if (rxCase.bActive)
        {
            EXPECT_EQ(xAt, xActive);
            EXPECT_EQ(xAt, m_xBrain.GetAimAtPositionOnTarget(kuNoGuid, false)) << "the turret aims at the marker";
        }
    }
    ShootAt(kuMarker + 1);
    EXPECT_FALSE(m_xBrain.CurrentTargetIsShootAtEntity());
    EXPECT_EQ(kuMarker + 1, m_xBrain.GetTurretShootAtGuid());
    EXPECT_FALSE(m_xBrain.CanSee(kuMarker + 1, 0.0f));
    Tolva_Vector_3 xNone;
    EXPECT_FALSE(ZT_VehicleWeapons_Neighbours::Get().GetActiveShootAtPosition(kuNoGuid, xNone));
}

// What a gunner aims at: a physical object's position, an actor's chest and
// eyes and whether it has health left; nothing for a guid without one.
TEST_F(ZT_Brain_VehicleLevelTargetsTest, GunnersAimAtTheLevelsObjectsAndActors)
{
    ZT_VehicleWeapons_Neighbours const& rxWeapons = ZT_VehicleWeapons_Neighbours::Get();
    ZT_ServerEntity_PhysicalObject xCrate(ZT_ServerEntity_PhysicalObject::kusClassID, 4300);
    xCrate.SetPosition(Tolva_Vector_3(1.0f, 0.0f, 2.0f));
    ZT_ServerEntity_Actor xSoldier(ZT_ServerEntity_Actor::kusClassID, 4301);
    xSoldier.SetPosition(Tolva_Vector_3(-3.0f, 0.0f, 5.0f));

    ZT_VehicleWeapons_Neighbours::Target const xCrateTarget = rxWeapons.GetTarget(4300);
    EXPECT_TRUE(xCrateTarget.bPhysical);
    EXPECT_FALSE(xCrateTarget.bActor);
    EXPECT_FALSE(xCrateTarget.bAlive);
    EXPECT_EQ(Tolva_Vector_3(1.0f, 0.0f, 2.0f), xCrateTarget.xPosition);

    for (float const fHealth : {50.0f, 0.0f})
    {
        xSoldier.SetHealth(fHealth);
        ZT_VehicleWeapons_Neighbours::Target const xTarget = rxWeapons.GetTarget(4301);
        EXPECT_TRUE(xTarget.bPhysical);
        EXPECT_TRUE(xTarget.bActor);
        EXPECT_EQ(fHealth > 0.0f, xTarget.bAlive) << fHealth;
        Tolva_Vector_3 xChest, xEyes;
        xSoldier.GetChestPosition(xChest);
        xSoldier.GetEyesPosition(xEyes);
        EXPECT_EQ(Tolva_Vector_3(-3.0f, 0.0f, 5.0f), xTarget.xPosition);
        EXPECT_EQ(xChest, xTarget.xChest);
        EXPECT_EQ(xEyes, xTarget.xEyes);
    }

    for (unsigned int const uGuid : {4302u, kuNoGuid})
    {
        ZT_VehicleWeapons_Neighbours::Target const xNone = rxWeapons.GetTarget(uGuid);
        EXPECT_FALSE(xNone.bPhysical) << uGuid;
        EXPECT_FALSE(xNone.bActor) << uGuid;
    }
}
} // namespace zt_brain_vehicle_level_targets_test
