// Collision descriptors: made once per hash from their blueprints, the
// default box for what a blueprint leaves out (or a missing blueprint), the
// kind's range, and Initialise making every child of Base.
#include "Project/Tamber4/Game/Independent/Core/ZT_Collision_Descriptor.h"
#include "Tests/Project/Tamber4/Game/Independent/Core/ZT_TestBlueprints.h"

#include <gtest/gtest.h>

namespace zt_collision_descriptor_test
{
using ZT_TestBlueprints::Add;
using ZT_TestBlueprints::Set;

// Puts blueprints into the test store, asks for descriptors by name hash or through Initialise,
// and checks the box, the kind and the count. Descriptors are held in static state shared by the
// tests, so the fixture shuts them down on both sides of each one; the count test relies on
// starting from zero. AddDescriptor builds a child of Base, while a plain Add leaves the parent
// unset.
class ZT_Collision_DescriptorTest : public ZT_TestBlueprints::Fixture
{
protected:
    void SetUp() override
    {
        ZT_TestBlueprints::Fixture::SetUp();
        ZT_Collision_Descriptor::Shutdown();  // descriptors an earlier test asked for
    }
    void TearDown() override
    {
        ZT_Collision_Descriptor::Shutdown();
        ZT_TestBlueprints::Fixture::TearDown();
    }
    static Tolva_Blueprint& AddDescriptor(char const* szName)
    {
        Tolva_Blueprint& rxBlueprint = Add(ZT_Collision_Descriptor::kuBlueprintType, Tolva_GetHashID(szName));
        // The first hash is the blueprint's own and the second its parent's. This only records the
        // parent by hash, so a test can add children without adding Base itself.
        rxBlueprint.SetHashIDs(Tolva_GetHashID(szName), ZT_Collision_Descriptor::kuBaseBlueprint);
        return rxBlueprint;
    }
};

TEST_F(ZT_Collision_DescriptorTest, NamesHashAsStored)
{
    EXPECT_EQ(Tolva_GetHashID("Base"), ZT_Collision_Descriptor::kuBaseBlueprint);
    // Literal hashes catch a change in the hash function, which a comparison of two computed
    // values would miss.
    EXPECT_EQ(Tolva_GetHashID("CollisionBoxZMax"), 0x47EA5783u);
    EXPECT_EQ(Tolva_GetHashID("CollisionBoxXMin"), 0x47E96FB3u);
}

TEST_F(ZT_Collision_DescriptorTest, BoxesAndKindsFromBlueprints)
{
    Set(AddDescriptor("Standing"), "CollisionBoxZMax", 1.8f);
    Tolva_Blueprint& rxTrap = AddDescriptor("Trap");
    Set(rxTrap, 0xED23327Cu, 6);  // beyond 5: ignored
    Tolva_Blueprint& rxTurret = AddDescriptor("Turret");
    // The same key as the trap's, with a value in range, so GetType must return this 3.
    Set(rxTurret, 0xED23327Cu, 3);
    Set(rxTurret, "CollisionBoxXMin", -2.0f);

    ZT_Collision_Descriptor const* pxStanding = ZT_Collision_Descriptor::GetDataByHash(Tolva_GetHashID("Standing"));
    ASSERT_NE(pxStanding, nullptr);
    const Tolva_Bounding_Box& rxBox = pxStanding->GetBox().GetBoundingBox();
    // Only the top was set for "Standing", so five sides keep the default of 0.1 either way and
    // maxZ alone becomes 1.8.
    EXPECT_FLOAT_EQ(rxBox.minX, -0.1f);
    EXPECT_FLOAT_EQ(rxBox.maxX, 0.1f);
    EXPECT_FLOAT_EQ(rxBox.minY, -0.1f);
    EXPECT_FLOAT_EQ(rxBox.maxY, 0.1f);
    EXPECT_FLOAT_EQ(rxBox.minZ, -0.1f);
    EXPECT_FLOAT_EQ(rxBox.maxZ, 1.8f);
    EXPECT_EQ(pxStanding->GetType(), 0u);
    EXPECT_EQ(ZT_Collision_Descriptor::GetDataByHash(Tolva_GetHashID("Standing")), pxStanding);  // one object

    // The trap's 6 falls back to kind 0; it is not clamped to 5.
    EXPECT_EQ(ZT_Collision_Descriptor::GetDataByHash(Tolva_GetHashID("Trap"))->GetType(), 0u);
    ZT_Collision_Descriptor const* pxTurret = ZT_Collision_Descriptor::GetDataByHash(Tolva_GetHashID("Turret"));
    EXPECT_EQ(pxTurret->GetType(), 3u);
    EXPECT_FLOAT_EQ(pxTurret->GetBox().GetBoundingBox().minX, -2.0f);

    // No blueprint: still a descriptor, with the default box.
    ZT_Collision_Descriptor const* pxMissing = ZT_Collision_Descriptor::GetDataByHash(0x12345678u);
    ASSERT_NE(pxMissing, nullptr);
    EXPECT_FLOAT_EQ(pxMissing->GetBox().GetBoundingBox().maxZ, 0.1f);
    EXPECT_FLOAT_EQ(pxMissing->GetBox().GetBoundingBox().minY, -0.1f);
    EXPECT_EQ(pxMissing->GetType(), 0u);
}

TEST_F(ZT_Collision_DescriptorTest, InitialiseMakesEveryChildOfBaseAndShutdownFreesThem)
{
    Add(ZT_Collision_Descriptor::kuBlueprintType, ZT_Collision_Descriptor::kuBaseBlueprint);
    AddDescriptor("Standing");
    AddDescriptor("Crouching");
    Add(ZT_Collision_Descriptor::kuBlueprintType, Tolva_GetHashID("Loose"));  // not under Base
    // Comes after the last Add and before Initialise, which has to find the children of Base.
    Tolva_Blueprint_System::EstablishAllLinkage(ZT_Collision_Descriptor::kuBlueprintType);

    ZT_Collision_Descriptor::Initialise();
    // Four blueprints are stored but two count: Base is the parent, not a child, and "Loose" has
    // no link to it.
    EXPECT_EQ(ZT_Collision_Descriptor::GetCount(), 2u);
    ZT_Collision_Descriptor::Initialise();  // a second level finds them made
    // Still 2 and not 4, so the repeat call adds no duplicates.
    EXPECT_EQ(ZT_Collision_Descriptor::GetCount(), 2u);
    ZT_Collision_Descriptor::Shutdown();
    EXPECT_EQ(ZT_Collision_Descriptor::GetCount(), 0u);
}
} // namespace zt_collision_descriptor_test
