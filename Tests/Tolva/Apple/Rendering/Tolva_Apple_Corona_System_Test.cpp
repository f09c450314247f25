// Coronas: the frame's queue, the quad each corona gets and the runs of
// draws a frame records.
#include <gtest/gtest.h>

#include <vector>

#include "StandIn/Metal/MTL_CommandBufferObject.h"
#include "Tests/Tolva/Apple/MTL/Tolva_RUVO_Graphics_TestSupport.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_Pipeline.h"
#include "Tolva/Apple/MTL/mtl_RUVOInterface.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_PipelineManager.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/SpecialFX/Tolva_Corona.h"
#include "Tolva/Independent/SpecialFX/Tolva_Corona_System.h"

namespace Tolva_Apple_Corona_System_Test
{
using CS = Tolva_Corona_System;

// Every corona sits on the z axis, so a test chooses only its depth, its texture and its volume. A
// depth scale of 0 makes a flat corona and 0.5 a volumetric one.
Tolva_Corona MakeCorona(float fZ, int32_t iTexture, float fDepthScale = 0.0f)
{
    Tolva_Corona xCorona;
    xCorona.m_xPosition = {0.0f, 0.0f, fZ};
    xCorona.m_fSize = 2.0f;
    xCorona.m_iTextureIndex = iTexture;
    xCorona.m_afColour[0] = 0.5f;
    xCorona.m_afColour[1] = 0.25f;
    xCorona.m_afColour[2] = 1.0f;
    xCorona.m_fVolumetricDepthScale = fDepthScale;
    return xCorona;
}

TEST(Tolva_CoronaQuadTest, QuadsFaceTheCameraAndSkipWhatIsNotSeen)
{
    // The camera at the origin looks along +z, right +x, up +y.
    Tolva_CameraData xCamera;
    struct Case
    {
        char const* szName;
        float fZ, fDepthScale;
        bool bHidden, bDrawn;
        float fCentreZ, fDepthSize;
    };
    // The volumetric row moves the centre by 2 x 0.5 = 1, from 10 to 9. The zeros in the two rows
    // that are not drawn are fillers and are not compared.
    Case const axCases[] = {
        {"in front, flat", 10.0f, 0.0f, false, true, 10.0f, 0.0f},
        // Moved towards the camera by size x depth scale.
        {"in front, volumetric", 10.0f, 0.5f, false, true, 9.0f, 2.0f},
        {"behind", -10.0f, 0.0f, false, false, 0.0f, 0.0f},
        {"no light", 10.0f, 0.0f, true, false, 0.0f, 0.0f},
    };
    for (Case const& c : axCases)
    {
        Tolva_Corona xCorona = MakeCorona(c.fZ, 1, c.fDepthScale);
        xCorona.m_uOptions = c.bHidden ? Tolva_Corona::kuOptionHidden : 0u;
        CS::Vertex axQuad[4] = {};
        ASSERT_EQ(c.bDrawn, CS::BuildQuad(xCorona, xCamera, axQuad)) << c.szName;
        if (!c.bDrawn)
            continue;
        // The size is half the width: a size of 2 gives corners at -2 and +2 on both axes. The
        // volumetric case keeps the same corners, since moving the centre towards the camera does
        // not scale the quad.
        float const afCorners[4][2] = {{-2.0f, -2.0f}, {2.0f, -2.0f}, {2.0f, 2.0f}, {-2.0f, 2.0f}};
        // Texture coordinates are 16-bit, with 0xFFFF at the far edge; the first grows with x and
        // the second with y.
        uint16_t const auTexCoords[4][2] = {{0, 0}, {0xFFFF, 0}, {0xFFFF, 0xFFFF}, {0, 0xFFFF}};
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_FLOAT_EQ(afCorners[i][0], axQuad[i].m_afPosition[0]) << c.szName << i;
            EXPECT_FLOAT_EQ(afCorners[i][1], axQuad[i].m_afPosition[1]) << c.szName << i;
            EXPECT_FLOAT_EQ(c.fCentreZ, axQuad[i].m_afPosition[2]) << c.szName << i;
            EXPECT_EQ(auTexCoords[i][0], axQuad[i].m_auTexCoord[0]) << c.szName << i;
            EXPECT_EQ(auTexCoords[i][1], axQuad[i].m_auTexCoord[1]) << c.szName << i;
            // Green alone is enough to show a swapped channel, because 0.25 differs from the red
            // 0.5 and the blue 1.0.
            EXPECT_FLOAT_EQ(0.25f, axQuad[i].m_afColour[1]) << c.szName << i;
            EXPECT_FLOAT_EQ(c.fDepthSize, axQuad[i].m_fDepthSize) << c.szName << i;
        }
    }
}

class Tolva_Apple_Corona_SystemTest : public Tolva_RUVO_Graphics_TestSupport::GraphicsFixture
{
protected:
    // The pipeline manager has to be up before the two corona pipelines can be registered.
    // TearDown undoes the steps in reverse, and the shared camera is reset on both sides so that
    // no view passes between tests.
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        Tolva_RUVO_PipelineManager::Initialise();
        for (uint32_t const uHash : {CS::kuStdPipelineHash, CS::kuVolumetricPipelineHash})
            ASSERT_TRUE(Tolva_RUVO_Graphics_TestSupport::RegisterTestPipeline(uHash)) << uHash;
        CS::Platform_Initialise();
        Tolva_Camera::Test_Reset();
    }
    void TearDown() override
    {
        CS::Platform_Shutdown();
        Tolva_Camera::Test_Reset();
        Tolva_RUVO_PipelineManager::Shutdown();
        GraphicsFixture::TearDown();
    }
    // Gives the state object that a SetPipeline command records, so recorded pointers can be
    // compared with it; null when the hash has no pipeline.
    static void const* State(uint32_t uHash)
    {
        mtl::Pipeline const* const px = Tolva_RUVO::GetPipeline(uHash, 0);
        return px ? px->m_pxRenderPipelineState : nullptr;
    }
};

TEST_F(Tolva_Apple_Corona_SystemTest, TheQueueKeepsAtMost256VisibleCoronas)
{
    // One corona more than the queue holds. The odd one comes last with texture 4, so if it
    // displaced a queued one a key of 4 would show.
    std::vector<Tolva_Corona> axCoronas(CS::kuMaxCoronas + 1, MakeCorona(10.0f, 3));
    axCoronas.back().m_iTextureIndex = 4;
    Tolva_Corona const xNoTexture = MakeCorona(10.0f, -1);
    Tolva_Corona const xVolumetric = MakeCorona(10.0f, 7, 0.5f);
    CS::Platform_RenderStart();
    // A null corona and one with texture -1 are both ignored and take no slot.
    CS::Platform_RenderCorona(nullptr, 0);
    CS::Platform_RenderCorona(&xNoTexture, 0);
    EXPECT_EQ(0u, CS::GetNumCoronas());
    CS::Platform_RenderCorona(&xVolumetric, 0);
    // The key is the texture index with the volumetric bit set on top, so flat and volumetric
    // coronas of one texture have different keys.
    EXPECT_EQ(7u | CS::kuVolumetricKeyBit, CS::GetQueuedKey(0));
    for (Tolva_Corona const& rxCorona : axCoronas)
        CS::Platform_RenderCorona(&rxCorona, 0);
    EXPECT_EQ(CS::kuMaxCoronas, CS::GetNumCoronas());
    // Slot 0 holds the volumetric corona, so slots 1 to 255 must all hold texture 3.
    for (uint32_t u = 1; u < CS::kuMaxCoronas; ++u)
        ASSERT_EQ(3u, CS::GetQueuedKey(u)) << "the 257th corona is dropped";
    CS::Platform_RenderStart();
    EXPECT_EQ(0u, CS::GetNumCoronas());
}

TEST_F(Tolva_Apple_Corona_SystemTest, AFrameDrawsOneRunPerKeyInKeyOrder)
{
    // The bucket is measured by its growth, so buffers already in it do not matter.
    size_t const uBefore = Bucket(CS::kuRenderOrder);
    CS::Platform_RenderStart();
    CS::Platform_RenderEnd();
    EXPECT_EQ(uBefore, Bucket(CS::kuRenderOrder)) << "no corona, no buffer";

    // Sorted: texture 3, then texture 5 (three, one behind the camera),
    // then texture 3 volumetric.
    Tolva_Corona const axCoronas[] = {MakeCorona(10.0f, 5), MakeCorona(10.0f, 3, 0.5f), MakeCorona(10.0f, 3),
                                      MakeCorona(-10.0f, 5), MakeCorona(20.0f, 5)};
    CS::Platform_RenderStart();
    for (Tolva_Corona const& rxCorona : axCoronas)
        CS::Platform_RenderCorona(&rxCorona, 0);
    CS::Platform_RenderEnd();
    auto const& rxBucket = Tolva_RUVO::GetInterface()->GetBucket(CS::kuRenderOrder);
    ASSERT_EQ(uBefore + 1, rxBucket.size());
    std::vector<void const*> apxPipelines;
    std::vector<uint64_t> auIndexCounts, auBaseVertices;
    for (MTL::Command const& rx : rxBucket.back()->GetMTLCommandBuffer()->StandIn_Commands())
    {
        if (rx.eKind == MTL::CommandKind::SetPipeline)
            apxPipelines.push_back(rx.p0);
        if (rx.eKind == MTL::CommandKind::DrawIndexed)
        {
            auIndexCounts.push_back(rx.b);
            auBaseVertices.push_back(rx.f);
        }
    }
    // Three draws need only two pipeline changes, because textures 3 and 5 share the standard
    // pipeline.
    EXPECT_EQ((std::vector<void const*>{State(CS::kuStdPipelineHash), State(CS::kuVolumetricPipelineHash)}),
              apxPipelines);
    // A quad takes six indices, so the two visible coronas of texture 5 make one draw of 12.
    EXPECT_EQ((std::vector<uint64_t>{6, 12, 6}), auIndexCounts);
    // A quad takes four vertices: the runs start at 0, 0 + 4 = 4 and 4 + 8 = 12. The corona behind
    // the camera uses no vertices; if it did, the last run would start at 16.
    EXPECT_EQ((std::vector<uint64_t>{0, 4, 12}), auBaseVertices);
}
}  // namespace Tolva_Apple_Corona_System_Test
