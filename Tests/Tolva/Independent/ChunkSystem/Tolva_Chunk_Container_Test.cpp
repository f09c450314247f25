/*
 * Writes container definitions into a save block as chunks, reads them back and checks which
 * definitions the container system then holds. WriteHealth fills in one health definition and
 * appends its chunk, ReadBack gives one bool for each chunk in the order written, and
 * FindContainer looks up the kept definition by its hash. The container system is shared state, so
 * the test that loads one hash several times calls Reset before each round.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Container.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerRegistry.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_System.h"
#include "Tests/Tolva/Independent/Entity/Container/Tolva_ContainerTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tolva_chunk_container_test
{
namespace S = tolva_container_test_support;

// A health definition of that hash and initial health, at that priority.
inline void WriteHealth(Tolva_SaveBlock& rxBlock, unsigned int uHash, float fInitial, unsigned short usPriority)
{
    Tolva_Container_Health xHealth;
    xHealth.SetClassification(Tolva_ContainerClass::kuHealth);
    xHealth.SetContainerHash(uHash);
    xHealth.m_fInitialHealth = fInitial;
    xHealth.SetLoadPriority(usPriority);
    Tolva_Chunk_Container::Create(&xHealth, &rxBlock);
}

// TEST_F pastes the fixture name into new identifiers, so it can't take a qualified name; the
// alias below gives this class an unqualified one.
class ChunkContainerTest : public S::ContainerFixture
{
};
} // namespace tolva_chunk_container_test

using Tolva_ChunkContainerTest = tolva_chunk_container_test::ChunkContainerTest;

TEST_F(Tolva_ChunkContainerTest, PriorityRidesInTheVersionWordsTopHalf)
{
    Tolva_SaveBlock xBlock;
    tolva_chunk_container_test::WriteHealth(xBlock, 0xABCu, 40.0f, 7);
    unsigned int auWords[6];
    std::memcpy(auWords, xBlock.GetStartPtr() + Tolva_SaveBlock_Base::kMagicSize, sizeof auWords);
    EXPECT_EQ(auWords[0], Tolva_Chunk_Container::kuID);
    // The priority is shifted up by 16 bits and the low half stays zero: 7 becomes 0x00070000. A
    // chunk with low bits set, such as 0x00010001 in the last test, is declined.
    EXPECT_EQ(auWords[2], 0x00070000u);
    EXPECT_EQ(auWords[3], 0u);
    EXPECT_EQ(auWords[4], Tolva_ContainerClass::kuHealth);
    EXPECT_EQ(auWords[5], 1u); // the health record's version

    ASSERT_EQ(tolva_chunk_container_test::S::ReadBack(xBlock), std::vector<bool>{true});
    auto const* pxRead = static_cast<Tolva_Container_Health const*>(Tolva_Container_System::FindContainer(0xABCu));
    ASSERT_NE(pxRead, nullptr);
    EXPECT_EQ(pxRead->GetLoadPriority(), 7u);
    EXPECT_EQ(pxRead->GetClassification(), Tolva_ContainerClass::kuHealth);
    EXPECT_EQ(pxRead->m_fInitialHealth, 40.0f);

    Tolva_SaveBlock xNothing;
    // A null container appends nothing, so the block still holds just its leading magic bytes.
    Tolva_Chunk_Container::Create(nullptr, &xNothing);
    EXPECT_EQ(xNothing.GetBytesWritten(), Tolva_SaveBlock_Base::kMagicSize);
}

// Equal priority keeps the first definition; a higher one replaces it; a
// refused one still counts as read.
TEST_F(Tolva_ChunkContainerTest, EqualPriorityKeepsTheFirstHigherReplaces)
{
    struct Case
    {
        unsigned short usFirst, usSecond;
        float fKept;
    };
    // The second definition wins when its priority is strictly higher. 3 then 3 keeps 1.0, 3 then
    // 4 takes 2.0, and 5 then 4 keeps 1.0.
    for (Case const& rxCase : {Case{3, 3, 1.0f}, Case{3, 4, 2.0f}, Case{5, 4, 1.0f}})
    {
        // Without this, the definition kept from the case before would compete with the new ones
        // under the same hash 0x77.
        Tolva_Container_System::Reset();
        Tolva_SaveBlock xBlock;
        tolva_chunk_container_test::WriteHealth(xBlock, 0x77u, 1.0f, rxCase.usFirst);
        tolva_chunk_container_test::WriteHealth(xBlock, 0x77u, 2.0f, rxCase.usSecond);
        EXPECT_EQ(tolva_chunk_container_test::S::ReadBack(xBlock), (std::vector<bool>{true, true}));
        ASSERT_EQ(Tolva_Container_System::GetNumContainers(), 1u);
        EXPECT_EQ(static_cast<Tolva_Container_Health const*>(Tolva_Container_System::FindContainer(0x77u))->m_fInitialHealth, rxCase.fKept)
            << rxCase.usFirst << " then " << rxCase.usSecond;
    }
}

TEST_F(Tolva_ChunkContainerTest, RefusesLowBitsUnknownKindsAndCountsPastTheBytes)
{
    Tolva_SaveBlock xBlock;
    tolva_chunk_container_test::S::WriteChunk(xBlock, 0x00010001, Tolva_ContainerClass::kuHealth, [](Tolva_Chunk_Stream& rxOut) { rxOut << 1 << 1.0f; });
    tolva_chunk_container_test::S::WriteChunk(xBlock, 0, 21u, [](Tolva_Chunk_Stream& rxOut) { rxOut << 0; });
    tolva_chunk_container_test::S::WriteChunk(xBlock, 0, 0x800Cu, [](Tolva_Chunk_Stream& rxOut) { rxOut << 0; });
    // A collection of version 0 whose child count reaches far past the chunk.
    tolva_chunk_container_test::S::WriteChunk(xBlock, 0, Tolva_ContainerClass::kuCollection, [](Tolva_Chunk_Stream& rxOut) { rxOut << 0 << 0x10000000u << 5u; });
    // A health record cut short in its common record.
    tolva_chunk_container_test::S::WriteChunk(xBlock, 0, Tolva_ContainerClass::kuHealth, [](Tolva_Chunk_Stream& rxOut) { rxOut << 1 << 1.0f << 2.0f << 3.0f << 1; });
    // Five results for five chunks: a declined chunk doesn't stop the ones after it from being
    // read, and none of them leaves a container behind.
    EXPECT_EQ(tolva_chunk_container_test::S::ReadBack(xBlock), (std::vector<bool>{false, false, false, false, false}));
    EXPECT_EQ(Tolva_Container_System::GetNumContainers(), 0u);
    EXPECT_FALSE(Tolva_Container_System::AddContainer(nullptr));
}
