// The bodiless owners of the squad, team and spawn-manager brains.
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Organisation_BrainInterfaces.h"

#include "Tests/Tolva/Independent/Entity/Tolva_EntityTestFixture.h"
#include "Tolva/Independent/Core/MetaElements/Tolva_MetaTag_Query.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_BrainInterface.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"

#include <gtest/gtest.h>

namespace ZT_Organisation_BrainInterfaces_Test
{
class ZT_Organisation_BrainInterfacesTest : public Tolva_EntityTestFixture::LocalServer
{
};

// Shared checks for an owner that has no body. Outputs such as the vector, the rate and the type
// are seeded with values other than the expected ones, so a call that wrote nothing would fail and
// not pass by luck. szWhat names the owner in a failure.
void ExpectBodiless(Kovo_Brain_OwnerInterface& rxOwner, char const* szWhat)
{
    Tolva_Vector_3 xVector(1.0f, 2.0f, 3.0f);
    rxOwner.GetPosition(xVector, 0);
    EXPECT_EQ(xVector, Tolva_Vector_3()) << szWhat;
    EXPECT_TRUE(rxOwner.SetPosition(Tolva_Vector_3(1.0f, 0.0f, 0.0f), true)) << szWhat;
    // Seeded again, since GetPosition has just set it to zero.
    xVector = Tolva_Vector_3(1.0f, 2.0f, 3.0f);
    rxOwner.GetVelocity(xVector);
    EXPECT_EQ(xVector, Tolva_Vector_3()) << szWhat;
    float fRate = 5.0f;
    EXPECT_TRUE(rxOwner.GetAnimAngularVelocity(xVector, fRate)) << szWhat;
    // No turning still comes with an axis: the rate is zero and the axis a unit vector along
    // negative y.
    EXPECT_EQ(xVector, Tolva_Vector_3(0.0f, -1.0f, 0.0f)) << szWhat;
    EXPECT_EQ(fRate, 0.0f) << szWhat;
    Tolva_Quat xRotation(0.5f, 0.5f, 0.5f, 0.5f);
    EXPECT_TRUE(rxOwner.GetAnimMovementOffset(xVector, xRotation)) << szWhat;
    EXPECT_EQ(xRotation.w, 1.0f) << szWhat;
    Tolva_MetaTag_Query xQuery;
    // The term is there to be removed: a count of 0 shows that the call clears the query and
    // doesn't merely leave it alone.
    xQuery.AddTerm(7, 4);
    rxOwner.FetchCurrentMetaTagContext(xQuery);
    EXPECT_EQ(xQuery.m_uCount, 0u) << szWhat;
    int iType = 4;
    rxOwner.GetPhysicsObjectType(iType);
    EXPECT_EQ(iType, 0) << szWhat;
    Tolva_Bounding_Box xBox;
    EXPECT_TRUE(rxOwner.GetBoundingBox(xBox)) << szWhat;
    EXPECT_EQ(xBox.GetMin(), Tolva_Vector_3()) << szWhat;
    EXPECT_EQ(xBox.GetMax(), Tolva_Vector_3()) << szWhat;
    Kovo_PhysicsObjectData xData;
    xData.iCollisionProxy = 3;
    EXPECT_TRUE(rxOwner.GetPhysicsObjectData(xData)) << szWhat;
    EXPECT_EQ(xData.iCollisionProxy, 0) << szWhat;
    // Cast to unsigned so that a handle of -1 compares equal to 0xFFFFFFFF without a signed and
    // unsigned mismatch.
    EXPECT_EQ(static_cast<unsigned int>(xData.iBodyHandle), 0xFFFFFFFFu) << szWhat;
    EXPECT_FALSE(rxOwner.ShouldReactToObjectCollisions()) << szWhat;
    EXPECT_FALSE(rxOwner.IsPlayingDialogueEvent(1)) << szWhat;
    EXPECT_EQ(rxOwner.GetAnimTemplateHander(), nullptr) << szWhat;
}

TEST_F(ZT_Organisation_BrainInterfacesTest, GuidBlueprintAndClassificationByOwner)
{
    Tolva_Entity_Server xSquad(0x8010, 4100), xManager(0x803A, 4200);
    xSquad.SetBlueprint(0x11u, 0x22u);
    // The manager entity does have a blueprint, yet its owner is expected to report the unset
    // reference; only the squad passes on its entity's own.
    xManager.SetBlueprint(0x33u, 0x44u);
    ZT_Squad_BrainInterface xSquadOwner(xSquad);
    ZT_Team_BrainInterface xTeamOwner;
    ZT_SpawnManager_BrainInterface xManagerOwner(xManager);
    // Holds the owner by reference so that calls reach the derived class; the owners above must
    // outlive the table.
    struct Case
    {
        char const* szWhat;
        Kovo_Brain_OwnerInterface& rxOwner;
        unsigned int uGuid;
        Tolva_Blueprint_Reference xBlueprint;
        unsigned short usClass;
    };
    // The team owner is built without an entity, so its guid 999 and class 0x8025 come from the
    // owner itself, while the other two repeat what their entities were given.
    Case const axCases[] = {
        {"squad", xSquadOwner, 4100, {0x11u, 0x22u}, 0x8010},
        {"team", xTeamOwner, 999, xTOLVA_BP_REF_UNSET, 0x8025},
        {"spawn manager", xManagerOwner, 4200, xTOLVA_BP_REF_UNSET, 0x803A},
    };
    for (Case const& rxCase : axCases)
    {
        unsigned int uGuid = 0;
        rxCase.rxOwner.GetGuid(uGuid);
        EXPECT_EQ(uGuid, rxCase.uGuid) << rxCase.szWhat;
        Tolva_Blueprint_Reference xRef{9u, 9u};
        rxCase.rxOwner.GetBlueprintRef(xRef);
        EXPECT_EQ(xRef, rxCase.xBlueprint) << rxCase.szWhat;
        unsigned short usClass = 0;
        rxCase.rxOwner.GetClassification(usClass);
        EXPECT_EQ(usClass, rxCase.usClass) << rxCase.szWhat;
        ExpectBodiless(rxCase.rxOwner, rxCase.szWhat);
    }
}
} // namespace ZT_Organisation_BrainInterfaces_Test
