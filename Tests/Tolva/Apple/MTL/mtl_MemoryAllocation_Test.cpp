/*
 * Checks an allocation from the GPU pool, a view into it, and the textures both create in the same
 * heap memory.
 */
#include <gtest/gtest.h>

#include "StandIn/Metal/MTL_Device.h"
#include "Tests/Tolva/Apple/MTL/mtl_TestSupport.h"
#include "Tolva/Apple/MTL/mtl_MemoryAllocation.h"

namespace mtl_MemoryAllocation_Test
{
class mtl_MemoryAllocationTest : public mtl_TestSupport::DeviceFixture
{
};

TEST_F(mtl_MemoryAllocationTest, AllocationViewsAndPlacedTextures)
{
    mtl::MemoryAllocation xOwner(*m_pxDevice, mtl::AllocationType::GPU, 0, 2, 1 << 20, 65536, true);
    ASSERT_TRUE(xOwner.IsValid());
    // The view's offset reads 256 while its GPU address lies 100 past the owner's, and texture
    // placement below follows the offset.
    mtl::MemoryAllocation const xView(xOwner, 100, 256);
    EXPECT_EQ(xView.GetOffset(), 256u);
    EXPECT_EQ(xView.GetGPUAddress(), xOwner.GetGPUAddress() + 100);
    MTL::TextureDescriptor xDesc;
    xDesc.width = 64;
    xDesc.height = 64;
    xDesc.mipmapLevelCount = 3;
    // Shared differs on purpose from the result: the placed texture comes out Private whatever the
    // descriptor asks for.
    xDesc.storageMode = MTL::StorageMode::Shared;
    MTL::Texture* const pxTexture = xView.SetupTexture(xDesc);
    ASSERT_NE(pxTexture, nullptr);
    EXPECT_EQ(pxTexture->storageMode(), MTL::StorageMode::Private);
    EXPECT_EQ(pxTexture->heapOffset(), xOwner.GetBlock().m_uOffset + 256);
    pxTexture->release();
    MTL::Texture* const pxLevel = xOwner.SetupTextureView(xDesc, 2);
    ASSERT_NE(pxLevel, nullptr);
    // Level 2 of a 64-pixel texture is 64 >> 2 = 16 wide, and the view exposes that level alone.
    EXPECT_EQ(pxLevel->width(), 16u);
    EXPECT_EQ(pxLevel->mipmapLevelCount(), 1u);
    pxLevel->release();
}
}  // namespace mtl_MemoryAllocation_Test
