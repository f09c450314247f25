// The special-effects system's tiled-caching region over a frame's coronas,
// light shafts and main particles, and the buffer that closes a region the
// particles did not.
#include <gtest/gtest.h>

#include "Tests/Tolva/Apple/MTL/Tolva_RUVO_Graphics_TestSupport.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_RUVOInterface.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_PipelineManager.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/SpecialFX/Tolva_Corona.h"
#include "Tolva/Independent/SpecialFX/Tolva_Corona_System.h"
#include "Tolva/Independent/SpecialFX/Tolva_LightShaft_System.h"
#include "Tolva/Independent/SpecialFX/Tolva_SpecialFX_System.h"

namespace Tolva_Apple_SpecialFX_System_Test
{
using SFX = Tolva_SpecialFX_System;
using CS = Tolva_Corona_System;
using LS = Tolva_LightShaft_System;

// Brings up the graphics base first, then the pipelines, then the passes that use them, and takes
// everything down in the opposite order. The special-effects system, the light shafts and the
// camera keep static state, so they are reset on both sides of a test; otherwise an open region or
// a moved camera would carry over into the next test.
class Tolva_Apple_SpecialFX_SystemTest : public Tolva_RUVO_Graphics_TestSupport::GraphicsFixture
{
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        Tolva_RUVO_PipelineManager::Initialise();
        // Both corona pipelines are registered before the coronas' platform half is initialised. A
        // failed ASSERT here leaves SetUp at once, and googletest then skips the test body but
        // still runs TearDown.
        for (uint32_t const uHash : {CS::kuStdPipelineHash, CS::kuVolumetricPipelineHash})
            ASSERT_TRUE(Tolva_RUVO_Graphics_TestSupport::RegisterTestPipeline(uHash)) << uHash;
        CS::Platform_Initialise();
        LS::Test_Reset();
        LS::Initialise();
        Tolva_Camera::Test_Reset();
        SFX::Test_Reset();
    }
    void TearDown() override
    {
        SFX::Test_Reset();
        LS::Shutdown();
        LS::Test_Reset();
        CS::Platform_Shutdown();
        Tolva_Camera::Test_Reset();
        Tolva_RUVO_PipelineManager::Shutdown();
        GraphicsFixture::TearDown();
    }
    static mtl::CommandBuffer& FreeBuffer() { return *Tolva_RUVO::GetInterface()->GetNextFreeCommandBuffer(); }
    // Counts the buffers in the bucket of the closing render order. The tests mostly compare this
    // with a count taken earlier, so they check how many closing buffers a step added and not an
    // absolute number.
    static size_t Closing() { return Bucket(SFX::kuEndTiledCachingRenderOrder); }
    // The coronas' device half with one corona in front of the camera.
    static void DrawOneCorona()
    {
        Tolva_Corona xCorona;
        xCorona.m_xPosition = {0.0f, 0.0f, 10.0f};
        xCorona.m_fSize = 2.0f;
        xCorona.m_iTextureIndex = 1;
        xCorona.m_afColour[0] = xCorona.m_afColour[1] = xCorona.m_afColour[2] = 1.0f;
        // The order is start, one call per corona, then end; the test that uses this helper finds
        // one buffer and an open region after the three calls.
        CS::Platform_RenderStart();
        CS::Platform_RenderCorona(&xCorona, 0);
        CS::Platform_RenderEnd();
    }
};

TEST_F(Tolva_Apple_SpecialFX_SystemTest, ARegionOpensOnceAndOnlyAnOpenOneCloses)
{
    mtl::CommandBuffer& rxBuffer = FreeBuffer();
    size_t const uBefore = Closing();
    SFX::EndTiledCaching(rxBuffer);
    SFX::EndTiledCaching();
    EXPECT_FALSE(SFX::IsTiledCachingBegun());
    EXPECT_EQ(uBefore, Closing()) << "no region, no closing buffer";

    SFX::BeginTiledCaching(rxBuffer);
    // A second begin on another buffer must not nest: the single end on rxBuffer below has to be
    // enough to clear the flag.
    SFX::BeginTiledCaching(FreeBuffer());
    EXPECT_TRUE(SFX::IsTiledCachingBegun());
    SFX::EndTiledCaching(rxBuffer);
    EXPECT_FALSE(SFX::IsTiledCachingBegun()) << "the second begin opened nothing more";
    // The form without a buffer is the one that would send a closing buffer of its own. The region
    // is already closed here, so the count must stay at uBefore.
    SFX::EndTiledCaching();
    EXPECT_EQ(uBefore, Closing()) << "closed on the particles' own buffer already";
}

TEST_F(Tolva_Apple_SpecialFX_SystemTest, CoronasAndAnEmptyMainQueueSendOneClosingBuffer)
{
    size_t const uBefore = Closing();
    DrawOneCorona();
    ASSERT_EQ(1u, Bucket(CS::kuRenderOrder));
    EXPECT_TRUE(SFX::IsTiledCachingBegun()) << "the coronas' buffer opens the region";
    SFX::EndTiledCaching();
    EXPECT_FALSE(SFX::IsTiledCachingBegun());
    EXPECT_EQ(uBefore + 1, Closing());
    SFX::EndTiledCaching();
    EXPECT_EQ(uBefore + 1, Closing()) << "exactly one";
}

TEST_F(Tolva_Apple_SpecialFX_SystemTest, AnEmptyFrameClearsTheFlagAndSendsNoClosingBuffer)
{
    // A flag left set (a region nobody closed) does not outlive the next
    // frame's task; a frame with nothing to draw opens nothing.
    SFX::BeginTiledCaching(FreeBuffer());
    // Counted after the begin above, so whatever that begin did is already in the baseline.
    size_t const uBefore = Closing();
    size_t const uShafts = Bucket(LS::kuRenderOrder);
    SFX::RenderPreToneMapThreaded_Thread();
    EXPECT_FALSE(SFX::IsTiledCachingBegun());
    EXPECT_EQ(uBefore, Closing());
    EXPECT_EQ(0u, Bucket(CS::kuRenderOrder)) << "no corona, no buffer";
    EXPECT_EQ(uShafts + 1, Bucket(LS::kuRenderOrder)) << "the light shafts' buffer goes out empty";

    // Submitted as a task and joined: the same frame.
    SFX::RenderPreToneMapThreaded_Start();
    // The join comes before any check, because the flag and the buckets are written by the task.
    SFX::RenderPreToneMapThreaded_End();
    EXPECT_FALSE(SFX::IsTiledCachingBegun());
    EXPECT_EQ(uBefore, Closing());
    EXPECT_EQ(uShafts + 2, Bucket(LS::kuRenderOrder));
}
TEST_F(Tolva_Apple_SpecialFX_SystemTest, PooledCoronasInViewAreDrawnAndOpenTheRegion)
{
    // Creates the pool that CreateCorona draws from. The fixture only initialises the platform
    // half, so this test also has to shut the pool down itself.
    CS::Initialise();
    Tolva_Camera::GetCurrentCamera().UpdateFrustumPlanes();
    int aiHandles[3] = {CS::CreateCorona(), CS::CreateCorona(), CS::CreateCorona()};
    // Two coronas lie in front of the camera and one at z = -10 behind it, so two are queued, and
    // both go out in one corona buffer. The frustum planes were refreshed above, before the render
    // that culls against them.
    float const afZ[3] = {10.0f, 20.0f, -10.0f};
    for (int i = 0; i < 3; ++i)
    {
        Tolva_Corona& rx = *CS::GetCorona(aiHandles[i]);
        rx.m_xPosition = {0.0f, 0.0f, afZ[i]};
        rx.m_fSize = 1.0f;
        rx.m_iTextureIndex = 1;
        rx.m_afColour[0] = rx.m_afColour[1] = rx.m_afColour[2] = 1.0f;
    }
    SFX::RenderPreToneMapThreaded_Thread();
    EXPECT_EQ(2u, CS::GetNumCoronas()) << "the one behind the camera is left out of the queue";
    EXPECT_EQ(1u, Bucket(CS::kuRenderOrder));
    EXPECT_EQ(1u, Closing()) << "the empty main queue closes the coronas' region";

    // Switched off, neither pass draws (nor opens a region).
    size_t const uShafts = Bucket(LS::kuRenderOrder);
    Tolva_Render::SetSystemEnabled(CS::kuRenderSwitch, false);
    Tolva_Render::SetSystemEnabled(LS::kuRenderSwitch, false);
    SFX::RenderPreToneMapThreaded_Thread();
    // The switches are static state, so they go back on straight after the render and before the
    // checks.
    Tolva_Render::SetSystemEnabled(CS::kuRenderSwitch, true);
    Tolva_Render::SetSystemEnabled(LS::kuRenderSwitch, true);
    EXPECT_EQ(1u, Bucket(CS::kuRenderOrder));
    EXPECT_EQ(uShafts, Bucket(LS::kuRenderOrder));
    EXPECT_EQ(1u, Closing());
    for (int& riHandle : aiHandles)
        CS::DestroyCorona(riHandle);
    CS::Shutdown();
    // TearDown calls Platform_Shutdown, so the platform half is initialised again after the full
    // Shutdown to keep the calls paired.
    CS::Platform_Initialise();
}
}  // namespace Tolva_Apple_SpecialFX_System_Test
