/*
 * Checks the Metal textures built over memory from the renderer's memory manager: how many scale
 * entries they get, the size and heap position of each, and which entry users are given. Creation
 * flag 0x40 makes a texture follow dynamic resolution, with one entry for each of the two scales
 * the fixture sets up; without it only entry 0 holds a texture. Tests describe a surface, take
 * memory for it, and hand the new texture to the fixture, which frees textures first and their
 * memory after. Views of one mip level, textures over no memory and memoryless targets are covered
 * as special cases.
 */
#include "Tolva/Apple/MTL/mtl_Texture.h"

#include <gtest/gtest.h>

#include <memory>

#include "StandIn/Metal/MTL_Device.h"
#include "Tests/Tolva/Apple/MTL/mtl_TestSupport.h"
#include "Tolva/Apple/MTL/mtl_MemoryAllocation.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_DRS.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SurfaceCreateInfo.h"

namespace mtl_Texture_Test
{
// The renderer's memory manager over a test device, and dynamic-resolution
// scales 1.0 x 1.0 and 0.5 x 0.75.
class mtl_TextureTest : public mtl_TestSupport::DeviceFixture
{
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        // The manager allocates from the device the base fixture has just made, so this must
        // follow the base SetUp. A failed assertion here also keeps the test body from running.
        ASSERT_TRUE(Tolva_RUVO::GetMemoryMgr()->Initialise(m_pxDevice.get()));
        Tolva_RUVO_DRS::Initialise();
        // The added scale becomes index 1, after the full-size scale at index 0.
        Tolva_RUVO_DRS::Test_Settings().AddScale({0.5f, 0.75f});
    }
    void TearDown() override
    {
        // Order matters: textures go before the memory they lie in, released memory is freed from
        // the delete queue before the manager shuts down, and all of it happens before the base
        // class destroys the device.
        m_vxTextures.clear();
        for (Tolva_RUVO_VRAMHandle& ruHandle : m_vuHandles)
            Tolva_RUVO::GetMemoryMgr()->ReleaseVRAM(ruHandle);
        Tolva_RUVO::GetMemoryMgr()->ForceFreeQueuedDeletes();
        Tolva_RUVO::GetMemoryMgr()->Shutdown();
        // The scale settings are static and outlive the fixture, so they are set up afresh for
        // whatever test runs next.
        Tolva_RUVO_DRS::Initialise();
        DeviceFixture::TearDown();
    }
    static Tolva_RUVO_SurfaceCreateInfo Surface(uint32_t uWidth, uint32_t uHeight, uint32_t uFlags, uint32_t uMips = 1)
    {
        Tolva_RUVO_SurfaceCreateInfo xInfo;
        xInfo.m_xFormat = Tolva_RUVO_Format::Make(TOLVA_RUVO_CHANNELFORMAT_R8G8B8A8, TOLVA_RUVO_NUMERICFORMAT_UNORM);
        xInfo.m_uWidth = uWidth;
        xInfo.m_uHeight = uHeight;
        xInfo.m_uCreationFlags = uFlags;
        xInfo.m_uMipCount = uMips;
        return xInfo;
    }
    Tolva_RUVO_VRAMHandle Memory(Tolva_RUVO_SurfaceCreateInfo const& xInfo)
    {
        Tolva_RUVO_VRAMHandle uHandle = kuTolvaNoVRAM;
        // EXPECT rather than ASSERT, because ASSERT macros can only be used in functions that
        // return void. On failure the test goes on with whatever handle it has.
        EXPECT_GT(Tolva_RUVO::GetMemoryMgr()->AllocateTexture(xInfo, uHandle, false), 0u);
        m_vuHandles.push_back(uHandle);
        return uHandle;
    }
    // Takes ownership. The returned reference stays valid when the vector grows, since only the
    // unique_ptrs move and not the textures.
    mtl::Texture& Keep(mtl::Texture* pxTexture)
    {
        m_vxTextures.emplace_back(pxTexture);
        return *pxTexture;
    }
    // Searching backwards from position 0 can match only at the start of the string, so a prefix
    // found further in does not count.
    static bool StartsWith(std::string const& str, char const* szPrefix) { return str.rfind(szPrefix, 0) == 0; }

    std::vector<Tolva_RUVO_VRAMHandle> m_vuHandles;
    std::vector<std::unique_ptr<mtl::Texture>> m_vxTextures;
};

TEST_F(mtl_TextureTest, PlacedTexturesLieAtTheirMemoryWithOneEntryUnlessTheyFollowDynamicResolution)
{
    // Both constructors are run with and without flag 0x40; the label prefix tells which
    // constructor made the texture.
    struct Case
    {
        uint32_t uFlags;
        bool bSecondConstructor;
        uint32_t uEntries;
        char const* szPrefix;
    };
    Case const axCases[] = {
        {0x00, false, 1, "Texture1_"},
        {0x00, true, 1, "Texture2_"},
        {0x40, false, 2, "Texture1_"},
        {0x40, true, 2, "Texture2_"},
    };
    for (Case const& xCase : axCases)
    {
        Tolva_RUVO_SurfaceCreateInfo const xInfo = Surface(1920, 1440, xCase.uFlags);
        Tolva_RUVO_VRAMHandle uHandle = Memory(xInfo);
        uint32_t uOffset = 0;
        mtl::MemoryAllocation* const pxMemory = Tolva_RUVO::GetMemoryMgr()->Platform_GetVRAM(uHandle, uOffset);
        ASSERT_NE(pxMemory, nullptr);
        mtl::Texture& rxTexture =
            xCase.bSecondConstructor
                ? Keep(new mtl::Texture(*m_pxDevice, xInfo, 0, 0, uHandle, false, mtl::kSubResourceRenderer))
                : Keep(new mtl::Texture(*m_pxDevice, uHandle, xInfo, false, mtl::kSubResourceRenderer));
        EXPECT_EQ(rxTexture.GetResourceType(), mtl::ResourceType::Texture);
        EXPECT_EQ(rxTexture.FollowsDynamicResolution(), xCase.uFlags != 0);
        // Scale 0 keeps 1920 x 1440. Scale 1 gives 1920 * 0.5 = 960 and 1440 * 0.75 = 1080.
        uint32_t const auWidths[] = {1920, 960};
        uint32_t const auHeights[] = {1440, 1080};
        for (uint32_t i = 0; i < 2; ++i)
        {
            mtl::Texture::ScaleEntry const& rxEntry = rxTexture.GetEntry(i);
            if (i >= xCase.uEntries)
            {
                // An entry beyond the texture's own can still be asked for; it just holds no
                // texture.
                EXPECT_EQ(rxEntry.m_pxTexture, nullptr);
                continue;
            }
            ASSERT_NE(rxEntry.m_pxTexture, nullptr) << "entry " << i;
            EXPECT_EQ(rxEntry.m_uWidth, auWidths[i]);
            EXPECT_EQ(rxEntry.m_uHeight, auHeights[i]);
            EXPECT_EQ(rxEntry.m_auSize[0], auWidths[i]);
            EXPECT_EQ(rxEntry.m_auSize[1], auHeights[i]);
            EXPECT_EQ(rxEntry.m_auSize[2], 1u);
            // The expected heap position is the block's offset plus the allocation's offset within
            // it. It does not depend on i, so the two scales alias the same bytes and cannot hold
            // separate contents at once.
            EXPECT_EQ(rxEntry.m_pxTexture->heapOffset(), pxMemory->GetBlock().m_uOffset + pxMemory->GetOffset())
                << "every scale over the same memory";
            EXPECT_TRUE(StartsWith(rxEntry.m_pxTexture->label(), xCase.szPrefix)) << rxEntry.m_pxTexture->label();
        }
    }
}

TEST_F(mtl_TextureTest, UsersTakeTheCurrentScaleOnlyWhenFollowingDynamicResolution)
{
    Tolva_RUVO_SurfaceCreateInfo const xFollow = Surface(64, 64, 0x40);
    Tolva_RUVO_SurfaceCreateInfo const xFixed = Surface(64, 64, 0);
    mtl::Texture& rxFollow = Keep(new mtl::Texture(*m_pxDevice, Memory(xFollow), xFollow, true, 2));
    mtl::Texture& rxFixed = Keep(new mtl::Texture(*m_pxDevice, Memory(xFixed), xFixed, true, 2));
    // The scale index is global. The checks below are non-fatal, so the line that puts it back to
    // 0 is reached even when they fail.
    Tolva_RUVO_DRS::Test_SetScaleIndex(1);
    // Addresses are compared, so this proves which entry is returned, not merely that two entries
    // look alike.
    EXPECT_EQ(&rxFollow.GetCurrentEntry(), &rxFollow.GetEntry(1));
    EXPECT_EQ(&rxFixed.GetCurrentEntry(), &rxFixed.GetEntry(0));
    Tolva_RUVO_DRS::Test_SetScaleIndex(0);
}

TEST_F(mtl_TextureTest, MipViewAndNames)
{
    // Three mips of a 64 x 64 surface are 64, 32 and 16 wide; the view below takes level 2, the
    // last one.
    Tolva_RUVO_SurfaceCreateInfo const xInfo = Surface(64, 64, 0, 3);
    Tolva_RUVO_VRAMHandle uHandle = Memory(xInfo);
    mtl::Texture& rxView = Keep(new mtl::Texture(*m_pxDevice, xInfo, mtl::Texture::kuViewMipLevel, 2, uHandle, false, 2));
    MTL::Texture* const pxView = rxView.GetEntry(0).m_pxTexture;
    ASSERT_NE(pxView, nullptr);
    // A parent shows that the texture is a view onto another one and not a texture placed directly
    // in the heap.
    EXPECT_NE(pxView->parentTexture(), nullptr);
    EXPECT_EQ(pxView->parentRelativeLevel(), 2u);
    rxView.SetName("Sky");
    EXPECT_EQ(pxView->label(), "Sky");
}

TEST_F(mtl_TextureTest, TextureOverNoMemoryIsEmpty)
{
    Tolva_RUVO_SurfaceCreateInfo const xInfo = Surface(64, 64, 0);
    mtl::Texture& rxTexture = Keep(new mtl::Texture(*m_pxDevice, kuTolvaNoVRAM, xInfo, false, 2));
    EXPECT_EQ(rxTexture.GetEntry(0).m_pxTexture, nullptr);
    // The size is filled in even though no texture was made, so a valid width does not prove that
    // there is a texture behind it.
    EXPECT_EQ(rxTexture.GetEntry(0).m_uWidth, 64u);
    rxTexture.SetName("Nothing");  // no effect
}

TEST_F(mtl_TextureTest, MemorylessTargetsLiveOnTheDeviceOnly)
{
    Tolva_RUVO_SurfaceCreateInfo const xInfo = Surface(1920, 1440, 0x40 | 0x100);
    // Neither a device nor a memory handle is passed in, so TearDown has only the texture to free
    // and no memory to release.
    mtl::Texture& rxTarget = Keep(mtl::Texture::CreateMemorylessTarget(xInfo));
    EXPECT_TRUE(rxTarget.IsMemoryless());
    EXPECT_TRUE(rxTarget.FollowsDynamicResolution());
    EXPECT_EQ(rxTarget.GetSubResourceType(), mtl::Texture::kSubResourceMemoryless);
    for (uint32_t i = 0; i < 2; ++i)
    {
        MTL::Texture* const pxTexture = rxTarget.GetEntry(i).m_pxTexture;
        ASSERT_NE(pxTexture, nullptr);
        // Having no heap sets these apart from the placed textures above, yet they still get one
        // texture per scale.
        EXPECT_EQ(pxTexture->heap(), nullptr);
        EXPECT_EQ(pxTexture->storageMode(), MTL::StorageMode::Memoryless);
        EXPECT_EQ(pxTexture->label(), "Memoryless");
    }
    EXPECT_EQ(rxTarget.GetEntry(1).m_uWidth, 960u);
    EXPECT_EQ(rxTarget.GetEntry(1).m_uHeight, 1080u);
}
}  // namespace mtl_Texture_Test
