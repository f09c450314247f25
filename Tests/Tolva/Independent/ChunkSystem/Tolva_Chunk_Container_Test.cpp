#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Container.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_SaveBlock_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_SaveBlock.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerRegistry.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_System.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tolva_chunk_container_test
{
constexpr unsigned int kuShelfHash = 0x5E1F0001u;

// A container whose record is a slot count that must be below 100.
class Shelf : public Tolva_Container
{
public:
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override
    {
        rxStream >> m_uSlots;
        return m_uSlots < 100;
    }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override { rxStream << m_uSlots; }
    unsigned int m_uSlots = 0;
};

class ChunkContainerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_ContainerRegistry::RegisterClass(kuShelfHash, []() -> Tolva_Container* { return new Shelf; });
    }
    void TearDown() override
    {
        Tolva_ContainerRegistry::UnregisterAllClasses();
        Tolva_Container_System::Reset();
    }

    // Reads the one chunk of the block through the container handler.
    static bool ReadBack(Tolva_SaveBlock_Base const& rxBlock)
    {
        Tolva_Chunk_SaveBlockReader_Stream xIn(&rxBlock);
        char acMagic[Tolva_SaveBlock_Base::kMagicSize];
        Tolva_Chunk_Header xHeader;
        if (xIn.Read(sizeof acMagic, acMagic) != sizeof acMagic || !xIn.ReadChunk_GetNextID(xHeader) ||
            !xIn.ReadChunk_GetNextHeader(xHeader, 16))
            return false;
        bool const bOk = Tolva_Chunk_Container::Process(xHeader, xIn);
        return xIn.ReadChunk_End(bOk) && bOk;
    }

    static void Write(Tolva_SaveBlock& rxBlock, unsigned int uClassHash, unsigned int uSlots, unsigned short usValue)
    {
        Shelf xShelf;
        xShelf.SetClassHash(uClassHash);
        xShelf.m_uSlots = uSlots;
        Tolva_Chunk_Container::Create(&xShelf, &rxBlock, usValue);
        rxBlock.AddTolvaTerminator();
    }
};
} // namespace tolva_chunk_container_test

using Tolva_ChunkContainerTest = tolva_chunk_container_test::ChunkContainerTest;

TEST_F(Tolva_ChunkContainerTest, WritesAndReadsBackWithItsValue)
{
    Tolva_SaveBlock xBlock;
    Write(xBlock, tolva_chunk_container_test::kuShelfHash, 12, 7);
    unsigned int auWords[5];
    std::memcpy(auWords, xBlock.GetStartPtr() + Tolva_SaveBlock_Base::kMagicSize, sizeof auWords);
    EXPECT_EQ(auWords[0], Tolva_Chunk_Container::kuID);
    EXPECT_EQ(auWords[1], 24u);
    EXPECT_EQ(auWords[2], 0x00070000u);
    EXPECT_EQ(auWords[4], tolva_chunk_container_test::kuShelfHash);

    ASSERT_TRUE(ReadBack(xBlock));
    ASSERT_EQ(Tolva_Container_System::GetNumContainers(), 1u);
    auto const* pxRead = static_cast<tolva_chunk_container_test::Shelf const*>(Tolva_Container_System::GetContainer(0));
    EXPECT_EQ(pxRead->GetValue(), 7u);
    EXPECT_EQ(pxRead->GetClassHash(), tolva_chunk_container_test::kuShelfHash);
    EXPECT_EQ(pxRead->m_uSlots, 12u);
    EXPECT_EQ(Tolva_Container_System::GetContainer(1), nullptr);

    Tolva_SaveBlock xNothing;
    Tolva_Chunk_Container::Create(nullptr, &xNothing, 3);
    EXPECT_EQ(xNothing.GetBytesWritten(), Tolva_SaveBlock_Base::kMagicSize);
}

TEST_F(Tolva_ChunkContainerTest, RefusesUnknownVersionsClassesAndDamagedRecords)
{
    Tolva_SaveBlock xUnknownClass, xDamaged, xBadVersion, xShort;
    Write(xUnknownClass, 0x12345678u, 1, 0);
    Write(xDamaged, tolva_chunk_container_test::kuShelfHash, 500, 0);
    Write(xBadVersion, tolva_chunk_container_test::kuShelfHash, 1, 0);
    unsigned int const uLowHalf = 1;
    xBadVersion.AddPatchData(&uLowHalf, 4, Tolva_SaveBlock_Base::kMagicSize + 8);
    {
        Tolva_Chunk_SaveBlock_Stream xOut(&xShort);
        xOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_Container::kuID), 0, 0);
        xOut.WriteChunk_End();
        xShort.AddTolvaTerminator();
    }
    EXPECT_FALSE(ReadBack(xUnknownClass));
    EXPECT_FALSE(ReadBack(xDamaged));
    EXPECT_FALSE(ReadBack(xBadVersion));
    EXPECT_FALSE(ReadBack(xShort));
    EXPECT_EQ(Tolva_Container_System::GetNumContainers(), 0u);
    EXPECT_FALSE(Tolva_Container_System::AddContainer(nullptr));
}
