// The per-frame bone block of an animation: the capacity rule, one fill per
// frame whatever the number of passes, the block's layout, refused skins, and
// parallel recorders building the block once.
#include "Tolva/Independent/RUVO/Tolva_Platform_Animation_RenderCache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "StandIn/Metal/MTL_CommandBuffer.h"
#include "Tests/Tolva/Apple/MTL/mtl_TestSupport.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"

namespace Tolva_Platform_Animation_RenderCache_Test
{
using Cache = Tolva_Platform_Animation_RenderCache;

// Fixture for the bone-block tests. Recorded command buffers are owned here, so the references
// that tests hold stay valid until TearDown.
class Tolva_Platform_Animation_RenderCacheTest : public mtl_TestSupport::DeviceFixture
{
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        MakeInterface();
        MTL::TextureDescriptor xDesc;
        m_pxTarget = new MTL::Texture(xDesc, nullptr, nullptr, 0);
        // The bone frame count is static and outlives a test, so every test begins on a new frame.
        Cache::ResetBoneBuffer();
    }
    void TearDown() override
    {
        // The buffers were recorded into a pass on the target, so they go before the target's
        // manual release, and both go before the device.
        m_vpxBuffers.clear();
        m_pxTarget->release();
        DeviceFixture::TearDown();
    }
    mtl::CommandBuffer& Recording(bool bParallel = false)
    {
        // The vector holds pointers, so a reference returned earlier survives when a later call
        // makes the vector grow.
        m_vpxBuffers.push_back(
            mtl_TestSupport::RecordingIntoPass(*m_pxDevice, m_pxTarget, mtl::CommandType::Render, bParallel));
        return *m_vpxBuffers.back();
    }
    // Zero bones bypasses Initialise and sets the count directly, which gives a skin whose block
    // holds the root matrix alone.
    static std::unique_ptr<Tolva_Hierarchy_Skin> Skin(int iBones)
    {
        auto pxSkin = std::make_unique<Tolva_Hierarchy_Skin>();
        if (iBones > 0)
            EXPECT_TRUE(pxSkin->Initialise(1, iBones));
        else
            pxSkin->m_iNumBones = 0;
        return pxSkin;
    }

    MTL::Texture* m_pxTarget = nullptr;
    std::vector<std::unique_ptr<mtl::CommandBuffer>> m_vpxBuffers;
};

// The capacity is 48 bytes for the root plus 48 for each bone, and the allocation is that rounded
// up to 512. A larger need is taken at once; a smaller one is taken when it falls below half of
// the present capacity. After 150 bones (7248 bytes, half is 3624), 75 bones need 3648 and change
// nothing, while 73 need 3552 and shrink it. The cases share one cache, so their order matters.
TEST_F(Tolva_Platform_Animation_RenderCacheTest, CapacityGrowsAtOnceAndShrinksBelowHalfInBlocksOf512)
{
    struct Case
    {
        uint32_t uBones, uCapacity, uAllocation;
    };
    Cache xCache;
    EXPECT_EQ(xCache.GetCapacity(), 0u);
    for (Case const& t : {Case{0, 48, 512}, Case{10, 528, 1024}, Case{5, 528, 1024}, Case{4, 240, 512},
                          Case{149, 7200, 7680}, Case{150, 7248, 7680}, Case{75, 7248, 7680}, Case{73, 3552, 3584}})
    {
        EXPECT_TRUE(xCache.AllocateConstantBuffer(t.uBones));
        EXPECT_EQ(xCache.GetCapacity(), t.uCapacity) << t.uBones;
        EXPECT_EQ(xCache.GetAllocationSize(), t.uAllocation) << t.uBones;
    }
    // More bones than the block holds: refused, the capacity stays.
    EXPECT_FALSE(xCache.AllocateConstantBuffer(151));
    EXPECT_EQ(xCache.GetCapacity(), 3552u);
    EXPECT_EQ(CountLines(L"151 bones is refused"), 1u);
}

TEST_F(Tolva_Platform_Animation_RenderCacheTest, PassesOfOneFrameShareOneBlockFilledOnce)
{
    std::unique_ptr<Tolva_Hierarchy_Skin> const pxSkin = Skin(0);
    Tolva_Animation xAnimation(pxSkin.get());
    mtl::CommandBuffer& rxBuffer = Recording();
    rxBuffer.CmdBeginBind(0, 0);
    // Probe allocations before and after the passes measure how much uniform memory these took. A
    // second 512-byte block would push the distance to 1024 or more.
    uint64_t const uBefore = rxBuffer.AllocateUniformMemory(16).m_uOffset;
    MTL::Buffer* const pxFirst = xAnimation.m_xRenderCache.UpdateAndBind(rxBuffer, xAnimation, true);
    uint32_t const uOffset = xAnimation.m_xRenderCache.GetOffset();
    MTL::Buffer* const pxSecond = xAnimation.m_xRenderCache.UpdateAndBind(rxBuffer, xAnimation, true);
    ASSERT_NE(pxFirst, nullptr);
    EXPECT_EQ(pxSecond, pxFirst);
    EXPECT_EQ(xAnimation.m_xRenderCache.GetOffset(), uOffset);
    EXPECT_EQ(xAnimation.m_xRenderCache.GetAllocationSize(), 512u);
    // One 512-byte block between the probes (plus the probe's own 16 bytes, aligned).
    uint64_t const uAfter = rxBuffer.AllocateUniformMemory(16).m_uOffset;
    EXPECT_GE(uAfter - uBefore, 512u);
    EXPECT_LT(uAfter - uBefore, 1024u);
    // Bound twice: at the first two buffer indices, the same block.
    mtl::BindingState const& rxState = rxBuffer.GetBindingState();
    for (uint32_t uIndex : {1u, 2u})
    {
        EXPECT_EQ(rxState.GetBuffer(mtl::BindingState::kVertex, uIndex).m_pxBuffer, pxFirst);
        EXPECT_EQ(rxState.GetBuffer(mtl::BindingState::kVertex, uIndex).m_uOffset, uOffset);
    }
    // Without bind: the block, no bind.
    EXPECT_EQ(xAnimation.m_xRenderCache.UpdateAndBind(rxBuffer, xAnimation, false), pxFirst);
    // Group 0 starts at buffer index 1, after the vertex stream at 0. Two binding calls moved the
    // point to 3, and the call without bind leaves it there.
    EXPECT_EQ(rxState.m_uUniformBindPoint, 3u);

    // The next frame builds a new block.
    Cache::ResetBoneBuffer();
    xAnimation.m_xRenderCache.UpdateAndBind(rxBuffer, xAnimation, false);
    // The command buffer is still the same one, so a block built anew lies at another offset of
    // its uniform memory.
    EXPECT_NE(xAnimation.m_xRenderCache.GetOffset(), uOffset);
    EXPECT_EQ(xAnimation.m_xRenderCache.GetFrameStamp(), Cache::GetBoneFrameCount());
}

// Each matrix takes 12 floats, three rows of four with the translation in the fourth column,
// whereas the pose keeps its translation in row 3. The root fills floats 0 to 11, bone 0 fills 12
// to 23 and bone 1 fills 24 to 35.
TEST_F(Tolva_Platform_Animation_RenderCacheTest, BlockHoldsTheRootThenEachBoneAfterItsRestPose)
{
    std::unique_ptr<Tolva_Hierarchy_Skin> const pxSkin = Skin(2);
    for (int b = 0; b < 2; ++b)
    {
        // With no parent, a bone's rest position is already its model-space position: (1, 2, 3)
        // for bone 0 and (2, 2, 3) for bone 1.
        pxSkin->m_piParents[b] = -1;
        float const afPosition[3] = {1.0f + b, 2.0f, 3.0f};
        float const afRotation[4] = {0, 0, 0, 1};
        std::memcpy(pxSkin->m_pxRestPose[b].m_afPosition, afPosition, sizeof afPosition);
        std::memcpy(pxSkin->m_pxRestPose[b].m_afRotation, afRotation, sizeof afRotation);
    }
    // Has to follow the writes to the rest pose, since the skinning matrices are built from what
    // it derives.
    pxSkin->CalculateRestPose();
    Tolva_Animation xAnimation(pxSkin.get());
    Tolva_Animation_ModelSpaceTransforms& rxPose = xAnimation.GetModelSpaceTransforms();
    rxPose.m_xRoot.m_aafRows[3][0] = 7.0f;  // root translated along x
    rxPose.m_axBones.resize(2);
    rxPose.m_axBones[0].m_aafRows[3][0] = 1.0f;  // bone 0 at its rest place
    rxPose.m_axBones[0].m_aafRows[3][1] = 2.0f;
    rxPose.m_axBones[0].m_aafRows[3][2] = 3.0f;
    // Bone 1 stays at the origin: its skinning matrix undoes the rest translation.

    mtl::CommandBuffer& rxBuffer = Recording();
    xAnimation.m_xRenderCache.UpdateAndBind(rxBuffer, xAnimation, false);
    float const* const pf = static_cast<float const*>(xAnimation.m_xRenderCache.GetBlockAddress());
    ASSERT_NE(pf, nullptr);
    std::vector<float> const afIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    std::vector<float> afRoot = afIdentity;
    afRoot[3] = 7.0f;
    EXPECT_EQ(std::vector<float>(pf, pf + 12), afRoot);
    EXPECT_EQ(std::vector<float>(pf + 12, pf + 24), afIdentity);
    std::vector<float> afUndo = afIdentity;
    // Bone 1 rests at (2, 2, 3) and is posed at the origin, so its matrix moves by (-2, -2, -3).
    afUndo[3] = -2.0f;
    afUndo[7] = -2.0f;
    afUndo[11] = -3.0f;
    EXPECT_EQ(std::vector<float>(pf + 24, pf + 36), afUndo);
}

TEST_F(Tolva_Platform_Animation_RenderCacheTest, SkinsPastTheBlockGetNoBlockAndAConsoleLine)
{
    std::unique_ptr<Tolva_Hierarchy_Skin> const pxSkin = Skin(151);
    Tolva_Animation xAnimation(pxSkin.get());
    mtl::CommandBuffer& rxBuffer = Recording();
    rxBuffer.CmdBeginBind(0, 0);
    EXPECT_EQ(xAnimation.m_xRenderCache.UpdateAndBind(rxBuffer, xAnimation, true), nullptr);
    EXPECT_EQ(xAnimation.m_xRenderCache.UpdateAndBind(rxBuffer, xAnimation, true), nullptr);
    EXPECT_EQ(CountLines(L"bones is refused"), 1u);  // once a frame, not once a pass
    // The point started at 1 and two refused passes still moved it to 3, so a block bound
    // afterwards lands at the index its shader expects.
    EXPECT_EQ(rxBuffer.GetBindingState().m_uUniformBindPoint, 3u);  // the slots stay in step
}

// Several threads call UpdateAndBind on one animation at the same time. Each has its own child
// command buffer, so the render cache is what they contend for, and all must come away with the
// same buffer and offset.
TEST_F(Tolva_Platform_Animation_RenderCacheTest, ParallelRecordersBuildTheBlockOnce)
{
    std::unique_ptr<Tolva_Hierarchy_Skin> const pxSkin = Skin(20);
    Tolva_Animation xAnimation(pxSkin.get());
    mtl::CommandBuffer& rxParent = Recording(true);
    constexpr int kiThreads = 4;
    // Sized before the threads start, so the elements they refer to do not move.
    std::vector<mtl::ChildCommandBuffer> axChildren(kiThreads);
    for (mtl::ChildCommandBuffer& rxChild : axChildren)
        rxParent.CreateChild(rxChild, "Child");
    std::atomic<int> iReady{0};
    std::vector<MTL::Buffer*> apxBlocks(kiThreads, nullptr);
    std::vector<uint32_t> auOffsets(kiThreads, 0);
    std::vector<std::thread> axThreads;
    for (int i = 0; i < kiThreads; ++i)
        axThreads.emplace_back([&, i] {
            // Start together: each waits until all are up.
            iReady.fetch_add(1);
            while (iReady.load() < kiThreads)
                std::this_thread::yield();
            axChildren[i].CmdBeginBind(0, 0);
            apxBlocks[i] = xAnimation.m_xRenderCache.UpdateAndBind(axChildren[i], xAnimation, true);
            // Index 1 is the first entry of group 0, where this thread's bind went. Each thread
            // writes its own elements, which are read after the joins.
            auOffsets[i] = axChildren[i].GetBindingState().GetBuffer(mtl::BindingState::kVertex, 1).m_uOffset;
        });
    for (std::thread& rxThread : axThreads)
        rxThread.join();
    for (int i = 0; i < kiThreads; ++i)
    {
        EXPECT_NE(apxBlocks[i], nullptr);
        EXPECT_EQ(apxBlocks[i], apxBlocks[0]);
        EXPECT_EQ(auOffsets[i], auOffsets[0]);
    }
    EXPECT_EQ(auOffsets[0], xAnimation.m_xRenderCache.GetOffset());
    for (mtl::ChildCommandBuffer& rxChild : axChildren)
        rxChild.EndChildEncoding();
}

}  // namespace Tolva_Platform_Animation_RenderCache_Test
