// The cascades' device side: target sizes for each requested size, which
// cascades each frame records (with the level-sized last map generated over
// two frames), and what becomes of the recorded buffers.
#include <gtest/gtest.h>

#include <vector>

#include "Tests/Tolva/Apple/MTL/mtl_TestSupport.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_DepthStencilTarget.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_Resource_TargetSRV.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_RUVOInterface.h"
#include "Tolva/Apple/MTL/mtl_Texture.h"
#include "Tolva/Apple/Rendering/Tolva_RUVO_CSM.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_MemoryManager.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Shadows.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_RUVO_Environment_Renderer.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Rendering/Tolva_GraphicsOptions.h"
#include "Tolva/Independent/Rendering/Tolva_Photon.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Shadows/Tolva_CSM.h"
#include "Tolva/Independent/Shadows/Tolva_CSMTestAccess.h"

namespace Tolva_Apple_CSM_Test
{
namespace CSM = Tolva_RUVO_CSM;

MTL::Texture const* Image(unsigned int uTarget)
{
    Tolva_RUVO_Resource_TargetSRV const* const pxView = CSM::GetTarget(uTarget).GetSRV().get();
    return pxView && pxView->GetDeviceTexture() ? pxView->GetDeviceTexture()->GetEntry(0).m_pxTexture : nullptr;
}

uint64_t Edge(unsigned int uTarget)
{
    MTL::Texture const* const pxImage = Image(uTarget);
    return pxImage ? pxImage->width() : 0;
}

// Cascades up at shadow detail 0 (256 texels) with a sun and the cascade
// switch on, on a device with an interface.
class Tolva_Apple_CSMTest : public mtl_TestSupport::DeviceFixture
{
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        MakeInterface();
        ASSERT_TRUE(Tolva_RUVO::GetMemoryMgr()->Initialise(m_pxDevice.get()));
        Tolva_GraphicsOptions::s_xCurrentOptions = Tolva_BaseGraphicsOptionsSet{};
        Tolva_CSM::Test_Reset();
        Tolva_CSM::Initialise();
        Tolva_CSMTestAccess::SetActiveSun(&m_xSun);
        Tolva_Render::SetSystemEnabled(Tolva_CSM::kuCSMSwitch, true);
    }
    void TearDown() override
    {
        Tolva_CSM::Test_Reset();
        Tolva_CSM::s_uTextureSize = 0;
        Tolva_Render::SetSystemEnabled(Tolva_CSM::kuCSMSwitch, false);
        m_pxDevice->HandleOutOfMemory();
        Tolva_RUVO::GetMemoryMgr()->ForceFreeQueuedDeletes();
        Tolva_RUVO::GetMemoryMgr()->Shutdown();
        DeviceFixture::TearDown();
    }
    // The cascades' buffers recorded and not yet submitted, in cascade order.
    static std::vector<mtl::CommandBuffer*> Pending()
    {
        std::vector<mtl::CommandBuffer*> apxPending;
        for (unsigned int i = 0; i < 4; ++i)
            if (mtl::CommandBuffer* const pxBuffer = CSM::GetPendingBuffer(i))
                apxPending.push_back(pxBuffer);
        return apxPending;
    }
    // The buffers submitted at the cascades' render order.
    static std::vector<mtl::CommandBuffer*> const& Submitted()
    {
        return Tolva_RUVO::GetInterface()->GetBucket(CSM::kuRenderOrder);
    }
    // One frame's maps, submitted as at a present; answers whether the
    // cascades recorded went out, in cascade order, and how many there were.
    size_t Frame()
    {
        size_t const uBefore = Submitted().size();
        Tolva_CSM::CreateShadowMaps();
        std::vector<mtl::CommandBuffer*> const apxPending = Pending();
        Tolva_CSM::Platform_EnsureSubmitted();
        std::vector<mtl::CommandBuffer*> const apxSent(Submitted().begin() + static_cast<long>(uBefore),
                                                       Submitted().end());
        EXPECT_EQ(apxPending, apxSent);
        for (unsigned int i = 0; i < 4; ++i)
            EXPECT_EQ(nullptr, CSM::GetPendingBuffer(i));
        for (mtl::CommandBuffer const* pxBuffer : apxSent)
            EXPECT_FALSE(pxBuffer->IsRecording());
        return apxSent.size();
    }

    Tolva_Photon m_xSun;
};

TEST_F(Tolva_Apple_CSMTest, RequestedSizesGiveCascadeAndLevelSizedEdges)
{
    struct Case
    {
        unsigned int uRequest;
        unsigned int uCascade;
        unsigned int uLevelSized;
        bool bImages;  // whether the device's target pool holds them next to the previous ones
    };
    Case const axCases[] = {{512, 512, 2048, true}, {256, 256, 1024, true}, {1024, 1024, 4096, false},
                            {4096, 2048, 4096, false}, {256, 256, 1024, true}};
    ASSERT_EQ(256u, Tolva_CSM::s_uTextureSize);
    EXPECT_TRUE(Tolva_RUVO_CSM_GetShadowMapChanged());
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.uRequest);
        Tolva_CSM::Platform_ChangeTextureSize(rxCase.uRequest);
        m_pxDevice->HandleOutOfMemory();
        EXPECT_EQ(rxCase.uCascade, Tolva_CSM::s_uTextureSize);
        EXPECT_EQ(rxCase.uLevelSized, CSM::LevelSizedMapSize(Tolva_CSM::s_uTextureSize));
        EXPECT_EQ(2u, Tolva_CSM::GetGenerateLevelSizedLastMapCounter());
        EXPECT_TRUE(Tolva_RUVO_CSM_GetShadowMapChanged());
        if (!rxCase.bImages)
            continue;
        for (unsigned int i = 0; i < 3; ++i)
            EXPECT_EQ(rxCase.uCascade, Edge(i)) << "cascade " << i;
        EXPECT_EQ(rxCase.uLevelSized, Edge(CSM::kuLevelSizedTarget));
        ASSERT_NE(nullptr, Image(CSM::kuLevelSizedTarget));
        EXPECT_EQ(MTL::PixelFormat::Depth32Float, Image(CSM::kuLevelSizedTarget)->pixelFormat());
    }
    EXPECT_EQ("g_axCSMShadowBuffer[1]_dsv_srv", Image(1)->label());
    EXPECT_EQ("g_xLevelSizeCSMDepthBuffer_dsv_srv", Image(CSM::kuLevelSizedTarget)->label());
}

TEST_F(Tolva_Apple_CSMTest, TheCurrentSizeAgainKeepsTargetsAndGeneration)
{
    Frame();
    ASSERT_EQ(1u, Tolva_CSM::GetGenerateLevelSizedLastMapCounter());
    EXPECT_TRUE(Tolva_RUVO_CSM_GetShadowMapChanged());
    MTL::Texture const* const pxBefore = Image(0);
    for (unsigned int uRequest : {256u, 256u})
        Tolva_CSM::Platform_ChangeTextureSize(uRequest);
    EXPECT_EQ(pxBefore, Image(0));
    EXPECT_EQ(1u, Tolva_CSM::GetGenerateLevelSizedLastMapCounter());
    EXPECT_FALSE(Tolva_RUVO_CSM_GetShadowMapChanged());
}

TEST_F(Tolva_Apple_CSMTest, LevelSizedMapIsDrawnTwiceThenKeptAndAgainAfterReset)
{
    Tolva_RUVO_Resource_TargetSRV const* const pxLevelSized = CSM::GetTarget(CSM::kuLevelSizedTarget).GetSRV().get();
    ASSERT_NE(nullptr, pxLevelSized);
    for (int iRound = 0; iRound < 2; ++iRound)
    {
        SCOPED_TRACE(iRound);
        EXPECT_NE(pxLevelSized, Tolva_RUVO_CSM_GetShadowMap(3));
        EXPECT_EQ(4u, Frame());
        EXPECT_NE(pxLevelSized, Tolva_RUVO_CSM_GetShadowMap(3));
        EXPECT_EQ(4u, Frame());
        EXPECT_EQ(pxLevelSized, Tolva_RUVO_CSM_GetShadowMap(3));
        EXPECT_EQ(3u, Frame());
        EXPECT_EQ(3u, Frame());
        Tolva_CSM::Platform_Reset();
    }
    EXPECT_EQ(CSM::GetTarget(2).GetSRV().get(), Tolva_RUVO_CSM_GetShadowMap(2));
    EXPECT_EQ(nullptr, Tolva_RUVO_CSM_GetShadowMap(4));
}

TEST_F(Tolva_Apple_CSMTest, RecordedBuffersStayOpenUntilSubmittedOrDroppedOnReset)
{
    Tolva_CSM::CreateShadowMaps();
    for (unsigned int i = 0; i < 4; ++i)
    {
        ASSERT_NE(nullptr, CSM::GetPendingBuffer(i)) << i;
        EXPECT_TRUE(CSM::GetPendingBuffer(i)->IsRecording()) << i;
    }
    // The instance item of a cascade closes its buffer; the rest go out in
    // cascade order at the cascades' render order.
    mtl::CommandBuffer* const pxFirst = CSM::GetPendingBuffer(1);
    CSM::Platform_RenderCSMInstances_Thread(1);
    EXPECT_FALSE(pxFirst->IsRecording());
    std::vector<mtl::CommandBuffer*> apxRows;
    for (unsigned int i = 0; i < 4; ++i)
        apxRows.push_back(CSM::GetPendingBuffer(i));
    CSM::Platform_SubmitAndClearRenderQueues();
    EXPECT_EQ(apxRows, Submitted());
    for (unsigned int i = 0; i < 4; ++i)
        EXPECT_EQ(nullptr, CSM::GetPendingBuffer(i)) << i;

    // A reset ends what is pending without submitting it.
    Tolva_CSM::CreateShadowMaps();
    mtl::CommandBuffer* const pxPending = CSM::GetPendingBuffer(0);
    Tolva_CSM::Platform_Reset();
    EXPECT_FALSE(pxPending->IsRecording());
    EXPECT_EQ(nullptr, CSM::GetPendingBuffer(0));
    EXPECT_EQ(4u, Submitted().size());

    // Maps made twice before a present: the first frame's buffers go out
    // ahead of the second's, none left open.
    Tolva_CSM::CreateShadowMaps();
    Tolva_CSM::CreateShadowMaps();
    Tolva_CSM::Platform_EnsureSubmitted();
    ASSERT_EQ(4u + 8u, Submitted().size());
    for (mtl::CommandBuffer const* pxBuffer : Submitted())
        EXPECT_FALSE(pxBuffer->IsRecording());

    // Cascade switch off: nothing recorded.
    Tolva_Render::SetSystemEnabled(Tolva_CSM::kuCSMSwitch, false);
    EXPECT_EQ(0u, Frame());
}

TEST_F(Tolva_Apple_CSMTest, WithoutTheLevelSizedMapTheLastCascadeTargetIsMadeOnFirstUse)
{
    Tolva_CSMTestAccess::SetLevelSizedLastMap(false, 0);
    EXPECT_EQ(nullptr, Tolva_RUVO_CSM_GetShadowMap(3));
    EXPECT_EQ(4u, Frame());
    EXPECT_EQ(256u, Edge(3));
    EXPECT_EQ("g_axCSMShadowBuffer[uLastMap]_dsv_srv", Image(3)->label());
    EXPECT_EQ(CSM::GetTarget(3).GetSRV().get(), Tolva_RUVO_CSM_GetShadowMap(3));
}
TEST_F(Tolva_Apple_CSMTest, TheEnvironmentGetsTheSunAndTheLastCascadeMap)
{
    Tolva_RUVO_EnvironmentLinks& rxLinks = Tolva_RUVO_Environment_Renderer::EditLinks();
    Tolva_RUVO_EnvironmentLinks const xSaved = rxLinks;
    m_xSun.m_xColour = Tolva_Vector_3(0.25f, 0.5f, 0.75f);
    rxLinks.m_bHasSun = false;
    rxLinks.m_pfnLastCascadeShadowMap = nullptr;
    // While the level-sized map is being made there is no last map to read
    // (the blank texture binds); once drawn twice it is the level-sized one.
    Frame();
    ASSERT_TRUE(rxLinks.m_bHasSun);
    ASSERT_NE(nullptr, rxLinks.m_pfnLastCascadeShadowMap);
    EXPECT_EQ(nullptr, rxLinks.m_pfnLastCascadeShadowMap());
    Frame();
    EXPECT_EQ(CSM::GetTarget(CSM::kuLevelSizedTarget).GetSRV()->GetDeviceTexture(),
              rxLinks.m_pfnLastCascadeShadowMap());
    Tolva_RUVO_EnvironmentLinks::Sun const& rxSun = rxLinks.m_xSun;
    Tolva_Vector_3 const xForward = m_xSun.GetForward();
    Tolva_AMatrix4x4 const& rxLast = Tolva_CSM::GetShadowMatrices()[3];
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(xForward[i], rxSun.m_afDirection[i]);
        EXPECT_EQ(m_xSun.m_xColour[i], rxSun.m_afColour[i]);
    }
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(rxLast.row[i / 4][i % 4], rxSun.m_afCascade3Matrix[i]) << i;
    for (unsigned int i = 0; i < 4; ++i)
        EXPECT_EQ(Tolva_CSM::GetBoundingSphereRadius(i), rxSun.m_afCascadeRadius[i]) << i;
    EXPECT_EQ(Tolva_CSM::GetStrength(), rxSun.m_fStrength);

    // A reset leaves no sun behind for the next level's first frames.
    Tolva_CSM::Platform_Reset();
    EXPECT_FALSE(rxLinks.m_bHasSun);
    rxLinks = xSaved;
}

// What the installed animation drawers were asked: (cascade or ~0 for a
// render, caster) in call order.
std::vector<std::pair<unsigned int, Tolva_Animation*>> g_axDrawerCalls;

TEST_F(Tolva_Apple_CSMTest, AnimatedCastersAreDrawnIntoTheirCascades)
{
    Tolva_RUVO_Shadows::CasterDrawers const xSaved = Tolva_RUVO_Shadows::GetCasterDrawers();
    Tolva_RUVO_Shadows::CasterDrawers xDrawers = xSaved;
    xDrawers.m_pfnBeginAnimationShadow = [](mtl::CommandBuffer&, Tolva_Animation* px, unsigned int uView) {
        g_axDrawerCalls.push_back({uView, px});
    };
    xDrawers.m_pfnRenderAnimationShadow = [](Tolva_Animation* px) { g_axDrawerCalls.push_back({~0u, px}); };
    Tolva_RUVO_Shadows::SetCasterDrawers(xDrawers);
    Tolva_CSMTestAccess::SetLevelSizedLastMap(false, 0);
    Tolva_Animation xFirst, xSecond;
    Tolva_CSM::AddAnimation(&xFirst);
    Tolva_CSM::AddAnimation(&xSecond);
    Tolva_CSM::ObjectShadow const* const pxFirst = Tolva_CSM::GetFirstObjectShadow();
    ASSERT_NE(nullptr, pxFirst);
    ASSERT_NE(nullptr, pxFirst->pxNext);
    Tolva_CSMTestAccess::SetObjectCascades(pxFirst, 0x3);
    Tolva_CSMTestAccess::SetObjectCascades(pxFirst->pxNext, 0x6);
    g_axDrawerCalls.clear();
    EXPECT_EQ(4u, Frame());
    std::vector<std::pair<unsigned int, Tolva_Animation*>> const axExpected = {
        {0, &xFirst},  {~0u, &xFirst}, {1, &xFirst}, {~0u, &xFirst},
        {~0u, &xSecond}, {2, &xSecond}, {~0u, &xSecond}};
    EXPECT_EQ(axExpected, g_axDrawerCalls);
    Tolva_RUVO_Shadows::SetCasterDrawers(xSaved);
    Tolva_CSM::RemoveAnimation(&xFirst);
    Tolva_CSM::RemoveAnimation(&xSecond);
}

// The cascades' instance work (after the instance stream task) runs only
// with valid frame render data: its submit step sends the rows in cascade
// order; otherwise the rows wait for the present.
TEST_F(Tolva_Apple_CSMTest, InstanceWorkRunsWithValidFrameDataAndSubmitsInCascadeOrder)
{
    ASSERT_NE(nullptr, Tolva_CSM::GetUpdateCSMInstanceStreamTask());
    for (bool bValid : {false, true})
    {
        SCOPED_TRACE(bValid);
        Tolva_Render::Test_Reset();
        Tolva_Render::SetSystemEnabled(Tolva_CSM::kuCSMSwitch, true);
        if (bValid)
            Tolva_Render::UpdateRenderCameraData();
        size_t const uBefore = Submitted().size();
        Tolva_CSM::CreateShadowMaps();
        std::vector<mtl::CommandBuffer*> const apxPending = Pending();
        ASSERT_FALSE(apxPending.empty());
        Tolva_CSM::Platform_StartRenderCSMInstances();
        Tolva_CSM::Platform_EndRenderCSMInstances();
        std::vector<mtl::CommandBuffer*> const apxSent(Submitted().begin() + static_cast<long>(uBefore), Submitted().end());
        EXPECT_EQ(bValid ? apxPending : std::vector<mtl::CommandBuffer*>{}, apxSent);
        EXPECT_EQ(!bValid, CSM::GetPendingBuffer(0) != nullptr);
        Tolva_CSM::Platform_EnsureSubmitted();
    }
}

}  // namespace Tolva_Apple_CSM_Test
