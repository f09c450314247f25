/*
 * Loads archives of extra blueprint chunks and checks which of them join an existing blueprint
 * type. Each test writes its chunks through a callback, which Load turns into a file in the test
 * content roots and passes to the chunk loader. Results are then looked up in the static blueprint
 * system, which the fixture starts before and shuts down after each test. The type has to exist
 * before the load, since a chunk does not create it.
 */
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_ExtraBlueprint.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include "Tests/Tolva/Independent/ChunkSystem/Tolva_TestArchive.h"
#include "Tests/Tolva/Independent/FileAccess/Tolva_TestContentRoots.h"

#include <gtest/gtest.h>

namespace tolva_chunk_extrablueprint_test
{
constexpr unsigned int kuType = 0xB1Eu;

class Tolva_Chunk_ExtraBlueprintTest : public ::testing::Test
{
protected:
    void SetUp() override { Tolva_Blueprint_System::Initialise(); }
    void TearDown() override
    {
        Tolva_Blueprint_System::Shutdown();
        Tolva_ChunkLoading_System::UnregisterAllHandlers();
    }
    // Returns the loader's verdict on the whole file. Chunks that are passed over do not make it
    // false, so tests must look in the blueprint system to see what was added.
    bool Load(std::function<void(Tolva_Chunk_Stream&)> const& fnWrite)
    {
        m_xRoots.WriteBundleFile("extra.tlx", Tolva_TestArchive::Build(fnWrite));
        return Tolva_ChunkLoading_System::LoadTolvaFile("extra.tlx");
    }
    // Makes a blueprint with a single Speed parameter, whose value tells apart two blueprints with
    // the same hash. A parent hash of 0 is used for those without a parent.
    static Tolva_Blueprint Blueprint(unsigned int uHash, unsigned int uParent, float fSpeed)
    {
        Tolva_Blueprint xBlueprint;
        xBlueprint.SetHashIDs(uHash, uParent);
        Tolva_Value xValue;
        xValue.SetValue(fSpeed);
        xBlueprint.AddParameter(Tolva_GetHashID("Speed"), xValue);
        return xBlueprint;
    }

    Tolva_TestContentRoots m_xRoots;
};

TEST_F(Tolva_Chunk_ExtraBlueprintTest, BlueprintsJoinAKnownTypeOnceAndLinkToTheirParents)
{
    Tolva_Blueprint_System::CreateType(kuType);
    // Six chunks go in and two blueprints come out, 0x10 and 0x20. The parent is written before
    // its child.
    ASSERT_TRUE(Load([](Tolva_Chunk_Stream& rxOut) {
        Tolva_Chunk_ExtraBlueprint::Create(rxOut, kuType, Blueprint(0x10, 0, 1.0f));
        Tolva_Chunk_ExtraBlueprint::Create(rxOut, kuType, Blueprint(0x20, 0x10, 2.0f));
        Tolva_Chunk_ExtraBlueprint::Create(rxOut, kuType, Blueprint(0x20, 0x10, 3.0f)); // the first one stays
        Tolva_Chunk_ExtraBlueprint::Create(rxOut, 0xDEADu, Blueprint(0x30, 0, 4.0f));  // unknown type
        // A later version is passed over.
        rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_ExtraBlueprint::kuID), 1, 0);
        rxOut << kuType << 0xFFFFFFFFu;
        rxOut.WriteChunk_End();
        // A record cut short adds nothing.
        rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_ExtraBlueprint::kuID), 0, 0);
        // The payload stops after three words, so 0x40 never becomes a blueprint and the count
        // stays at 2.
        rxOut << kuType << 12u << 0x40u;
        rxOut.WriteChunk_End();
    }));
    Tolva_Blueprint const* pxChild = Tolva_Blueprint_System::GetBlueprintByHashID(kuType, 0x20);
    ASSERT_TRUE(pxChild);
    // A value of 2 and not 3 shows that the duplicate of 0x20 neither replaced nor changed the
    // first.
    EXPECT_EQ(pxChild->GetParameterAsFloat(Tolva_GetHashID("Speed"), 0.0f), 2.0f);
    EXPECT_EQ(pxChild->GetParent(), Tolva_Blueprint_System::GetBlueprintByHashID(kuType, 0x10));
    EXPECT_EQ(Tolva_Blueprint_System::GetNumBlueprintsInType(kuType), 2u);
    EXPECT_FALSE(Tolva_Blueprint_System::TypeExists(0xDEADu));
}

// An extra blueprint belongs to the bank current when it was read: it goes
// with that bank, while the type stays with the bank that made it.
TEST_F(Tolva_Chunk_ExtraBlueprintTest, AnExtraBlueprintGoesWithItsOwnBank)
{
    constexpr unsigned int kuTypeBank = Tolva_GetHashID("Types");
    constexpr unsigned int kuExtraBank = Tolva_GetHashID("Extras");
    Tolva_Resource_System::Initialise();
    ASSERT_TRUE(Tolva_Resource_System::CreateResourceBank(kuTypeBank, "Types", 2));
    // The order matters: the type is created while Types is the current bank, and the blueprint is
    // loaded only after Extras has been created.
    Tolva_Blueprint_System::CreateType(kuType);
    ASSERT_TRUE(Tolva_Resource_System::CreateResourceBank(kuExtraBank, "Extras", 2));
    ASSERT_TRUE(Load([](Tolva_Chunk_Stream& rxOut) {
        Tolva_Chunk_ExtraBlueprint::Create(rxOut, kuType, Blueprint(0x10, 0, 1.0f));
    }));
    ASSERT_TRUE(Tolva_Blueprint_System::GetBlueprintByHashID(kuType, 0x10));

    EXPECT_TRUE(Tolva_Resource_System::DestroyResourceBank(kuExtraBank));
    EXPECT_TRUE(Tolva_Blueprint_System::TypeExists(kuType));
    // The type is still there but empty, as its only blueprint went with Extras.
    EXPECT_EQ(Tolva_Blueprint_System::GetNumBlueprintsInType(kuType), 0u);
    EXPECT_TRUE(Tolva_Resource_System::DestroyResourceBank(kuTypeBank));
    EXPECT_FALSE(Tolva_Blueprint_System::TypeExists(kuType));
    Tolva_Resource_System::Shutdown();
}
} // namespace tolva_chunk_extrablueprint_test
