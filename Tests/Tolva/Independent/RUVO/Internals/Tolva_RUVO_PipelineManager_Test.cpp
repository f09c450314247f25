// The pipeline manager (kinds of pipeline, identifiers and slots, device
// objects from a data file), write masks by target format and the state-block
// slots.
#include <gtest/gtest.h>

#include <vector>

#include "Tolva/Apple/MTL/mtl_Pipeline.h"
#include "Tolva/Apple/MTL/mtl_VertexLayout.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_DataFile.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_DataFileGroup.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_PipelineManager.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_StateBlockManager.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_VectorPartitioned.h"
#include "Tools/RUVODataFile/Tolva_RUVO_DataFileWriter.h"

namespace tolva_ruvo_pipelinemanager_test
{
// Checks the pipeline manager and the smaller parts it works beside: write masks, the partitioned
// slot container and the viewport state slots. The manager is static, so the fixture starts and
// shuts it down around each of its tests, and slots count from 0 again in every one. Tests written
// with plain TEST work on local objects or, for the state blocks, call Initialise and Shutdown
// themselves. Many checks rest on creation order, because a hash is given the next slot when its
// pipeline is made and lookups then go from hash to slot to device object.
class PipelineManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { Tolva_RUVO_PipelineManager::Initialise(); }
    void TearDown() override
    {
        Tolva_RUVO_PipelineManager::Shutdown();
        // The switch is set on Tolva_RUVO and not on the manager. It is put back here so that the
        // typed UAV test does not change what later tests see.
        Tolva_RUVO::Test_SetSupportsTypedUAVLoad(false);
    }
};

// A pixel shader is set only together with a vertex shader, so a compute-only pipeline carries
// none. The root signature is always non-zero; the data file test below covers a pipeline without
// one.
Tolva_RUVO_Pipeline MakePipeline(uint32_t uVertex, uint32_t uHull, uint32_t uDomain, uint32_t uCompute)
{
    Tolva_RUVO_Pipeline xPipeline;
    xPipeline.m_uVertexShader = uVertex;
    xPipeline.m_uHullShader = uHull;
    xPipeline.m_uDomainShader = uDomain;
    xPipeline.m_uComputeShader = uCompute;
    xPipeline.m_uPixelShader = uVertex ? 0x77 : 0;
    xPipeline.m_uRootSignature = 0x66;
    return xPipeline;
}

TEST_F(PipelineManagerTest, KindOfPipelineFollowsShadersAndTileFlag)
{
    enum Kind { Graphics, Compute, Tile, Tessellation };
    struct Case
    {
        uint32_t m_uVertex, m_uHull, m_uDomain, m_uCompute;
        // The tile flag outranks the shaders: {1, 2, 3, 9, true} has a full tessellation set and a
        // compute shader, yet is expected as Tile. Without the flag, tessellation needs both hull
        // and domain; failing that, a compute shader decides for Compute before a vertex shader
        // decides for Graphics.
        bool m_bTile;
        Kind m_eKind;
    } const axCases[] = {
        {1, 0, 0, 0, false, Graphics},
        {1, 0, 0, 0, true, Tile},
        {0, 0, 0, 9, false, Compute},
        {1, 2, 3, 0, false, Tessellation},
        {1, 2, 3, 9, true, Tile},
        {1, 2, 0, 9, false, Compute},   // vertex and hull, no domain
        {1, 2, 0, 0, false, Graphics},
    };
    uint32_t uHash = 0x1000;
    for (Case const& rxCase : axCases)
    {
        // A fresh hash for each case, 0x1001 first, because a hash that is registered again keeps
        // its first identifier and would look up an earlier case's pipeline.
        ++uHash;
        ASSERT_TRUE(Tolva_RUVO_PipelineManager::CreatePipeline(
            uHash, MakePipeline(rxCase.m_uVertex, rxCase.m_uHull, rxCase.m_uDomain, rxCase.m_uCompute), rxCase.m_bTile));
        mtl::Pipeline* pxPipeline = Tolva_RUVO_PipelineManager::GetPipeline(uHash, 0);
        // Creation reported success above although no object exists, so callers must be ready for
        // a null pipeline even after CreatePipeline returned true.
        if (rxCase.m_eKind == Tessellation)
        {
            EXPECT_EQ(nullptr, pxPipeline) << uHash;   // nothing made on this device layer
            continue;
        }
        ASSERT_NE(nullptr, pxPipeline) << uHash;
        EXPECT_EQ(rxCase.m_eKind == Tile, pxPipeline->m_bTilePipeline) << uHash;
        // Only one side is filled in: a graphics pipeline keeps its vertex shader and has compute
        // 0, the other kinds the reverse. For {1, 2, 0, 9, false} the object holds vertex 0 and
        // compute 9.
        EXPECT_EQ(rxCase.m_eKind == Graphics ? rxCase.m_uVertex : 0u, pxPipeline->m_uVertexShader) << uHash;
        EXPECT_EQ(rxCase.m_eKind == Graphics ? 0u : rxCase.m_uCompute, pxPipeline->m_uComputeShader) << uHash;
    }
}

TEST_F(PipelineManagerTest, TypedUAVLoadPipelineIsSkippedOnDevicesWithoutThem)
{
    Tolva_RUVO_Pipeline const xPipeline = MakePipeline(0, 0, 0, 9);
    // Skipping counts as success, so the return value cannot tell a skipped pipeline from a made
    // one; the count can. The skip also leaves the hash usable, since the same call makes the
    // pipeline once support is switched on.
    EXPECT_TRUE(Tolva_RUVO_PipelineManager::CreatePipeline(Tolva_RUVO_PipelineManager::kuTypedUAVLoadPipeline, xPipeline, false));
    EXPECT_EQ(0u, Tolva_RUVO_PipelineManager::GetPipelineCount());
    Tolva_RUVO::Test_SetSupportsTypedUAVLoad(true);
    EXPECT_TRUE(Tolva_RUVO_PipelineManager::CreatePipeline(Tolva_RUVO_PipelineManager::kuTypedUAVLoadPipeline, xPipeline, false));
    EXPECT_EQ(1u, Tolva_RUVO_PipelineManager::GetPipelineCount());
}

TEST_F(PipelineManagerTest, VariantsCountOnFromTheRegisteredSlot)
{
    Tolva_RUVO_Pipeline const xPipeline = MakePipeline(1, 0, 0, 0);
    // Hashes 0x5001 to 0x502D take slots 0 to 44 in this order.
    for (uint32_t uHash = 1; uHash <= 45; ++uHash)
        ASSERT_TRUE(Tolva_RUVO_PipelineManager::CreatePipeline(0x5000 + uHash, xPipeline, false));
    uint32_t const uHash = 0x5000 + 41;   // the 41st creation: slot 40
    EXPECT_EQ(40u, Tolva_RUVO_PipelineManager::GetPipelineId(uHash));
    // Variant 2 of slot 40 is slot 42, the object made for the 43rd hash. Variant 5 would be slot
    // 45, one past the last, and gives null.
    mtl::Pipeline* pxVariant = Tolva_RUVO_PipelineManager::GetPipeline(uHash, 2);
    ASSERT_NE(nullptr, pxVariant);
    // Read before the next lookup, which reaches the same object through another hash.
    EXPECT_EQ(uHash, pxVariant->m_uPipelineIdentifier);   // stamped with the asking hash
    EXPECT_EQ(pxVariant, Tolva_RUVO_PipelineManager::GetPipeline(0x5000 + 43, 0));
    EXPECT_EQ(pxVariant, Tolva_RUVO::GetPipeline(uHash, 2));
    EXPECT_EQ(nullptr, Tolva_RUVO_PipelineManager::GetPipeline(uHash, 5));   // past the last slot
}

TEST_F(PipelineManagerTest, UnregisteredHashesHaveNoPipeline)
{
    ASSERT_TRUE(Tolva_RUVO_PipelineManager::CreatePipeline(0x10, MakePipeline(1, 0, 0, 0), false));   // slot 0
    ASSERT_TRUE(Tolva_RUVO_PipelineManager::CreatePipeline(0x11, MakePipeline(1, 0, 0, 0), false));
    // An identifier of 0 means either slot 0 or an unknown hash. IsPipelineRegistered tells the
    // two apart.
    EXPECT_EQ(0u, Tolva_RUVO_PipelineManager::GetPipelineId(0x99));
    EXPECT_EQ(0u, Tolva_RUVO_PipelineManager::GetPipelineId(0));
    // Identifier 0 is also slot 0's: an unknown hash must not answer it.
    EXPECT_EQ(nullptr, Tolva_RUVO_PipelineManager::GetPipeline(0x99, 0));
    EXPECT_EQ(nullptr, Tolva_RUVO_PipelineManager::GetPipeline(0x99, 1));
    EXPECT_EQ(nullptr, Tolva_RUVO_PipelineManager::GetPipeline(0, 0));
    EXPECT_NE(nullptr, Tolva_RUVO_PipelineManager::GetPipeline(0x10, 0));
    // A hash registered again keeps its first identifier; hash 0 is never registered.
    Tolva_RUVO_PipelineManager::RegisterPipelineId(0x11, 7);
    Tolva_RUVO_PipelineManager::RegisterPipelineId(0, 7);
    // 0x11 was the second pipeline made, so it stays at 1 and the 7 passed above has no effect.
    EXPECT_EQ(1u, Tolva_RUVO_PipelineManager::GetPipelineId(0x11));
    EXPECT_FALSE(Tolva_RUVO_PipelineManager::IsPipelineRegistered(0));
}

TEST_F(PipelineManagerTest, TablesStartAtEightSlotsAndDoubleBeforeTheyPassThreeQuarters)
{
    // Entries made so far -> slots of the pipeline table and of the layout
    // table (both fill the same way).
    struct Case
    {
        // A table grows only when the new entry would take it past three quarters. Six of 8 is
        // exactly that share and stays, the seventh makes 16; 12 of 16 stays, the 13th makes 32;
        // 24 of 32 would stay, the 25th makes 64. Nothing is allocated before the first entry.
        uint32_t m_uEntries;
        uint32_t m_uCapacity;
    } const axCases[] = {{0, 0}, {1, 8}, {6, 8}, {7, 16}, {12, 16}, {13, 32}, {25, 64}};
    Tolva_RUVO_Pipeline const xPipeline = MakePipeline(1, 0, 0, 0);
    Tolva_RUVO_VertexElement const xElement{1, 0, Tolva_RUVO_Format::Make(13, 5), 0, 0, 0};
    // Carried from case to case, so each one adds only the missing entries: going from 6 to 7
    // makes one more pipeline and one more layout.
    uint32_t uMade = 0;
    for (Case const& rxCase : axCases)
    {
        for (; uMade < rxCase.m_uEntries; ++uMade)
        {
            ASSERT_TRUE(Tolva_RUVO_PipelineManager::CreatePipeline(0x7000 + uMade, xPipeline, false));
            ASSERT_TRUE(Tolva_RUVO_PipelineManager::CreateVertexLayout(0x9000 + uMade, &xElement, 1));
        }
        EXPECT_EQ(rxCase.m_uCapacity, Tolva_RUVO_PipelineManager::GetPipelineTableCapacity()) << rxCase.m_uEntries;
        EXPECT_EQ(rxCase.m_uCapacity, Tolva_RUVO_PipelineManager::GetVertexLayoutTableCapacity()) << rxCase.m_uEntries;
    }
    // Every entry is still found after the growths.
    for (uint32_t u = 0; u < uMade; ++u)
    {
        mtl::Pipeline* const pxPipeline = Tolva_RUVO_PipelineManager::GetPipeline(0x7000 + u, 0);
        ASSERT_NE(nullptr, pxPipeline) << u;
        // 0x7000 owns slot 0, so its variant u is slot u. Reaching the same object both ways shows
        // that growing the hash table moves no pipeline to another slot.
        EXPECT_EQ(pxPipeline, Tolva_RUVO_PipelineManager::GetPipeline(0x7000, u)) << u;   // slot u
        EXPECT_NE(nullptr, Tolva_RUVO_PipelineManager::GetVertexLayout(0x9000 + u)) << u;
    }

    // A layout hash made again is refused and keeps the first layout.
    mtl::VertexLayout const* const pxFirst = Tolva_RUVO_PipelineManager::GetVertexLayout(0x9000);
    Tolva_RUVO_VertexElement const axTwo[2] = {xElement, {2, 0, Tolva_RUVO_Format::Make(12, 5), 12, 0, 0}};
    EXPECT_FALSE(Tolva_RUVO_PipelineManager::CreateVertexLayout(0x9000, axTwo, 2));
    EXPECT_EQ(pxFirst, Tolva_RUVO_PipelineManager::GetVertexLayout(0x9000));

    // Shut-down empties both; the next load starts again at slot 0 with 8 slots.
    Tolva_RUVO_PipelineManager::Shutdown();
    EXPECT_EQ(nullptr, Tolva_RUVO_PipelineManager::GetVertexLayout(0x9000));
    EXPECT_EQ(0u, Tolva_RUVO_PipelineManager::GetPipelineTableCapacity());
    // Started again so that the fixture's TearDown has a running manager to shut down, as in the
    // other tests.
    Tolva_RUVO_PipelineManager::Initialise();
    ASSERT_TRUE(Tolva_RUVO_PipelineManager::CreatePipeline(0x7777, xPipeline, false));
    EXPECT_EQ(0u, Tolva_RUVO_PipelineManager::GetPipelineId(0x7777));
    EXPECT_EQ(8u, Tolva_RUVO_PipelineManager::GetPipelineTableCapacity());
}

TEST(Tolva_RUVO_PipelineWriteMask, EachTargetKeepsTheChannelsOfItsFormat)
{
    struct Case
    {
        // Only target 2 gets a format. Each target has four mask bits, so its mask sits at bit 8:
        // channel 6 allows 0x7 and the whole value must be 0x700, with the targets left without a
        // format contributing 0.
        uint8_t m_uChannel;
        uint32_t m_uMask;
    } const axCases[] = {{0, 0x0}, {1, 0x8}, {2, 0x1}, {3, 0x3}, {4, 0xF}, {6, 0x7}, {8, 0x1},
                         {13, 0x7}, {15, 0x3}, {16, 0x7}, {17, 0xF}, {39, 0xF}};
    for (Case const& rxCase : axCases)
    {
        Tolva_RUVO_Pipeline xPipeline;
        xPipeline.m_axColourFormats[2] = Tolva_RUVO_Format::Make(rxCase.m_uChannel, 1);
        xPipeline.UpdateMrtWriteMask();
        EXPECT_EQ(uint64_t(rxCase.m_uMask) << 8, xPipeline.m_uColourWriteMasks) << int(rxCase.m_uChannel);
    }
    Tolva_RUVO_Pipeline xPipeline;
    // Target 0 starts with 0x2 and target 1 with 0x1. Their formats would allow 0xF and 0x7, but
    // the update keeps just the bits present in both, so 0x12 comes out unchanged.
    xPipeline.m_uColourWriteMasks = 0x12;
    xPipeline.m_axColourFormats[0] = Tolva_RUVO_Format::Make(4, 1);
    xPipeline.m_axColourFormats[1] = Tolva_RUVO_Format::Make(6, 5);
    xPipeline.UpdateMrtWriteMask();
    EXPECT_EQ(0x12u, xPipeline.m_uColourWriteMasks);   // only ever narrowed
}

TEST_F(PipelineManagerTest, DataFileObjectsBecomeDeviceObjects)
{
    Tolva_RUVO_DataFileWriter xWriter;
    xWriter.m_axVertexLayouts.push_back({0x51, {{1, 0, Tolva_RUVO_Format::Make(13, 5), 0, 0, 0}}});
    xWriter.m_axRootSignatures.push_back({0x61, {{0, 0x71}}});
    xWriter.m_axRootSignatures.push_back({0x62, {}});   // used by nothing: not made
    xWriter.m_axRootSignatureMaps[0].push_back({0x61, {0x81}});
    // One record is changed and pushed three times, so fields not set again carry over. 0x82
    // differs from 0x81 only in its root signature, and 0x83 has to get 0x61 back before it is
    // pushed.
    Tolva_RUVO_DataFile_Pipeline xRecord;
    xRecord.m_uHash = 0x81;
    xRecord.m_xPipeline.m_uVertexShader = 0x11;
    xRecord.m_xPipeline.m_uRootSignature = 0x61;
    xRecord.m_xPipeline.m_uVertexLayout = 0x51;
    xRecord.m_xPipeline.m_axColourFormats[0] = Tolva_RUVO_Format::Make(6, 5);
    xWriter.m_axPipelines.push_back(xRecord);
    xRecord.m_uHash = 0x82;
    xRecord.m_xPipeline.m_uRootSignature = 0;   // no root signature: not made
    xWriter.m_axPipelines.push_back(xRecord);
    xRecord.m_uHash = 0x83;
    xRecord.m_uFlags = Tolva_RUVO_DataFile_Pipeline::kuTileFlag;
    xRecord.m_xPipeline.m_uRootSignature = 0x61;
    xWriter.m_axPipelines.push_back(xRecord);
    std::vector<unsigned char> aucFile;
    ASSERT_TRUE(xWriter.WriteFile(aucFile));

    Tolva_RUVO_DataFileGroup xGroup;
    Tolva_Chunk_Memory_Stream xStream(static_cast<void const*>(aucFile.data()), static_cast<unsigned int>(aucFile.size()));
    ASSERT_TRUE(xGroup.ReadFromChunkStream(xStream));
    EXPECT_TRUE(xGroup.CreateDeviceObjectsVertexLayout());
    // False means that something was left out, not that the step stopped there: pipeline 0x83
    // comes after the refused 0x82 and is still made. A caller cannot take false to mean that no
    // device objects exist.
    EXPECT_FALSE(xGroup.CreateDeviceObjectsRootSignatures());
    EXPECT_FALSE(xGroup.CreateDeviceObjectsPipeline());
    EXPECT_FALSE(xGroup.CreateDeviceObjects());

    EXPECT_NE(nullptr, Tolva_RUVO_PipelineManager::GetVertexLayout(0x51));
    EXPECT_NE(nullptr, Tolva_RUVO_PipelineManager::GetPipeline(0x81, 0));
    EXPECT_EQ(nullptr, Tolva_RUVO_PipelineManager::GetPipeline(0x82, 0));
    ASSERT_NE(nullptr, Tolva_RUVO_PipelineManager::GetPipeline(0x83, 0));
    EXPECT_TRUE(Tolva_RUVO_PipelineManager::GetPipeline(0x83, 0)->m_bTilePipeline);
    // Write masks were narrowed to the target formats on the way.
    EXPECT_EQ(0x7u, xGroup.GetDataFile()->GetPipelineByHash(0x81)->m_xPipeline.m_uColourWriteMasks);

    xGroup.DeleteAllDataFiles();
    EXPECT_NE(nullptr, Tolva_RUVO_PipelineManager::GetPipeline(0x81, 0));   // device objects stay
}

// ---------------------------------------------------------------------------
TEST(Tolva_RUVO_VectorPartitioned, EmptiedTrailingPartitionsAreFreedAndLowSlotsReused)
{
    // Four slots to a partition, so ten allocations fill partitions 0 and 1 and put slots 8 and 9
    // in partition 2.
    Tolva_RUVO_VectorPartitioned<int, 4, 4> xSlots;
    std::vector<uint32_t> auSlots;
    for (int i = 0; i < 10; ++i)
        auSlots.push_back(xSlots.AllocateSlot(i));
    EXPECT_EQ(9u, auSlots.back());
    EXPECT_TRUE(xSlots.HasBlock(2));
    xSlots.FreeSlot(3);
    xSlots.FreeSlot(9);
    // Slot 8 still lives there, so the block has to stay. The hole at slot 3 frees nothing either,
    // as its partition has three live slots.
    EXPECT_TRUE(xSlots.HasBlock(2));
    xSlots.FreeSlot(8);   // the last live slot of the highest partition
    EXPECT_FALSE(xSlots.HasBlock(2));
    EXPECT_EQ(8u, xSlots.GetHighWater());
    // The block behind slot 9 is gone, so the lookup must answer null and not reach into it.
    EXPECT_EQ(nullptr, xSlots.Get(9));
    EXPECT_EQ(3u, xSlots.AllocateSlot(-1));   // the lowest free slot first
    EXPECT_EQ(-1, *xSlots.Get(3));
    EXPECT_EQ(8u, xSlots.AllocateSlot(-2));
    xSlots.FreeSlot(8);
    xSlots.FreeSlot(9);   // never handed out again: ignored
    xSlots.FreeSlot(3);
    xSlots.FreeSlot(3);   // freed twice: the second is ignored
    // Three and not two: counting the second free of slot 3 would bring the partition to empty
    // while slots still live in it. The two allocations below also show that neither ignored call
    // left an extra free entry, as they give 3 and then 8.
    EXPECT_EQ(3u, xSlots.GetPartitionCount(0));
    EXPECT_EQ(3u, xSlots.AllocateSlot(-3));
    EXPECT_EQ(8u, xSlots.AllocateSlot(-4));   // freed above, its block made again
}

TEST(Tolva_RUVO_VectorPartitioned, AllSlotsLiveRefusesTheNext)
{
    Tolva_RUVO_VectorPartitioned<int, 2, 2> xSlots;
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(i, xSlots.AllocateSlot(0));
    // Two partitions of two slots are full. The refusal changes nothing, and a slot freed
    // afterwards is handed out as usual.
    EXPECT_EQ(xSlots.kuInvalid, xSlots.AllocateSlot(0));
    xSlots.FreeSlot(1);
    EXPECT_EQ(1u, xSlots.AllocateSlot(0));
}

TEST(Tolva_RUVO_StateBlockManager, AStateMadeBeforeInitialiseIsRefusedAndLeavesTheDefaultItsSlot)
{
    Tolva_RUVO_ViewportState xState;
    xState.m_afViewport[2] = 640.0f;
    // Accepted here, this state would take slot 0, which belongs to the default. The width of 640
    // against the default's 1 shows which of them ended up there.
    EXPECT_EQ(Tolva_RUVO_StateBlockManager::kuInvalid, Tolva_RUVO_StateBlockManager::CreateViewportState(xState));
    Tolva_RUVO_StateBlockManager::Initialise();
    Tolva_RUVO_ViewportState const* pxDefault = Tolva_RUVO_StateBlockManager::GetViewportState(0);
    ASSERT_NE(nullptr, pxDefault);
    EXPECT_EQ(1.0f, pxDefault->m_afViewport[2]);
    Tolva_RUVO_StateBlockManager::Shutdown();
}

TEST(Tolva_RUVO_StateBlockManager, ViewportStatesLiveInSlotsAfterTheDefault)
{
    Tolva_RUVO_StateBlockManager::Initialise();
    Tolva_RUVO_ViewportState const* pxDefault = Tolva_RUVO_StateBlockManager::GetViewportState(0);
    ASSERT_NE(nullptr, pxDefault);
    EXPECT_EQ(1.0f, pxDefault->m_afViewport[2]);
    EXPECT_EQ(1.0f, pxDefault->m_afViewport[5]);
    EXPECT_EQ(1u, pxDefault->m_auScissor[3]);

    Tolva_RUVO_ViewportState xState;
    xState.m_afViewport[2] = 640.0f;
    std::vector<uint32_t> auSlots;
    // Starts at 1 because the default already holds a slot, so 1023 creations fill slots 1 to
    // 1023.
    for (uint32_t i = 1; i < Tolva_RUVO_StateBlockManager::kuMaxViewportStates; ++i)
        auSlots.push_back(Tolva_RUVO_StateBlockManager::CreateViewportState(xState));
    EXPECT_EQ(1u, auSlots.front());
    EXPECT_EQ(1023u, auSlots.back());
    EXPECT_EQ(640.0f, Tolva_RUVO_StateBlockManager::GetViewportState(1023)->m_afViewport[2]);
    // The 1,025th live state is refused.
    EXPECT_EQ(Tolva_RUVO_StateBlockManager::kuInvalid, Tolva_RUVO_StateBlockManager::CreateViewportState(xState));

    Tolva_RUVO::DestroyResource(0, 0);   // the default stays
    EXPECT_NE(nullptr, Tolva_RUVO_StateBlockManager::GetViewportState(0));
    // Going upwards empties the middle partitions while slot 1023 still lives, so the high water
    // can fall only with the last call, and then over all of them at once, from 1024 to 32.
    for (uint32_t uSlot : auSlots)
        Tolva_RUVO_StateBlockManager::DestroyResource(0, uSlot);
    EXPECT_EQ(32u, Tolva_RUVO_StateBlockManager::GetHighWater());   // partition 0 holds the default
    Tolva_RUVO_StateBlockManager::Shutdown();
    // Shutdown takes the default away too, which DestroyResource refuses to do.
    EXPECT_EQ(0u, Tolva_RUVO_StateBlockManager::GetHighWater());
}
}  // namespace tolva_ruvo_pipelinemanager_test
