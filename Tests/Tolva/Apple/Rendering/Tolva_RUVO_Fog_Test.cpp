// The fog pass: the constants the shader reads, the density table and its
// upload, and the one full-screen triangle recorded into the fog child of the
// geometry-buffer pass.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#include "StandIn/Metal/MTL_Buffer.h"
#include "StandIn/Metal/MTL_Texture.h"
#include "Tests/Tolva/Apple/MTL/Tolva_RUVO_Graphics_TestSupport.h"
#include "Tests/Tolva/Apple/Rendering/Tolva_RUVO_DeferredShading_TestSupport.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_DynamicConstantBuffer.h"
#include "Tolva/Apple/MTL/mtl_Pipeline.h"
#include "Tolva/Apple/MTL/mtl_Texture.h"
#include "Tolva/Apple/Rendering/Tolva_RUVO_DeferredShading.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_Pipeline.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_PipelineManager.h"
#include "Tolva/Independent/RUVO/Renderers/Lighting/Tolva_RUVO_Fog.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Resource_Texture.h"
#include "Tolva/Independent/Rendering/Tolva_DeferredShading.h"
#include "Tolva/Independent/Rendering/Tolva_Fog.h"

namespace Tolva_RUVO_Fog_Test
{
using Fog = Tolva_RUVO_Fog;

// The colour fills the first 16 bytes, and three floats and the fog flag follow in 4-byte steps up
// to 28. A field added, removed or moved in the C++ struct shifts the ones after it, and the
// shader would then read the wrong values without any build error; this test makes that visible.
TEST(Tolva_RUVO_FogLayout, ConstantsSitAtTheOffsetsTheShaderReads)
{
    EXPECT_EQ(0u, offsetof(Fog::PSConstants, m_afColour));
    EXPECT_EQ(16u, offsetof(Fog::PSConstants, m_fStart));
    EXPECT_EQ(20u, offsetof(Fog::PSConstants, m_fInvRange));
    EXPECT_EQ(24u, offsetof(Fog::PSConstants, m_fFarClipMinusOne));
    EXPECT_EQ(28u, offsetof(Fog::PSConstants, m_uFogOn));
}

// Resets the fog, then hands it one linear distance range with default height fog. Enabled is set
// to true here, so a test that wants the fog off has to change the flag afterwards.
void SetDistanceFog(float fStart, float fEnd, float fMax)
{
    Tolva_Fog::Reset();
    Tolva_Fog_DistanceFogParams xFog;
    xFog.m_bEnabled = true;
    xFog.m_fStart = fStart;
    xFog.m_fEnd = fEnd;
    xFog.m_fMaxDensity = fMax;
    // The inverse range is derived from start and end, so it is updated after both are set and
    // before the parameters are handed over. For 10 and 110 it is 1 / 100 = 0.01.
    xFog.UpdateInvRange();
    Tolva_Fog::InitialiseData(xFog, Tolva_Fog_HeightFogParams{}, 0.6f, false);
}

// Checks entries 0, 64 and 127. With a range of 0 to 127 the entry number equals the distance, so
// entry 64 should hold 64 / 127 of full density: 65535 * 64 / 127 = 33025.51, cut to 33025 and not
// rounded up. With a maximum density of 2, entry 64 already reaches about 1.008 and is held at
// 65535.
TEST(Tolva_RUVO_FogTable, TexelsHoldTheDensityAcrossTheRangeWithinZeroToOne)
{
    struct Case
    {
        char const* m_szName;
        float m_fStart, m_fEnd, m_fMax;
        bool m_bOn;
        uint16_t m_uFirst, m_uMiddle, m_uLast;
    };
    Case const axCases[] = {
        {"linear 0..127", 0.0f, 127.0f, 1.0f, true, 0, static_cast<uint16_t>(65535.0f * 64.0f / 127.0f), 65535},
        {"fog off: all zero", 0.0f, 127.0f, 1.0f, false, 0, 0, 0},
        {"start equal to end: all at the start, zero", 50.0f, 50.0f, 1.0f, true, 0, 0, 0},
        {"a density above 1 is held at 1", 0.0f, 127.0f, 2.0f, true, 0, 65535, 65535},
        {"a density not a number gives 0", 0.0f, 127.0f, std::nanf(""), true, 0, 0, 0},
    };
    for (Case const& c : axCases)
    {
        SetDistanceFog(c.m_fStart, c.m_fEnd, c.m_fMax);
        uint16_t auTable[Fog::kuTableSize] = {};
        Fog::BuildDensityTable(c.m_bOn, auTable);
        EXPECT_EQ(c.m_uFirst, auTable[0]) << c.m_szName;
        EXPECT_EQ(c.m_uMiddle, auTable[64]) << c.m_szName;
        EXPECT_EQ(c.m_uLast, auTable[127]) << c.m_szName;
    }
    // The fog's parameters are static, so they are put back for whichever test runs next.
    Tolva_Fog::Reset();
}

// Runs the fog through a whole geometry-buffer pass, with a pipeline registered under the fog's
// role.
class Tolva_RUVO_FogTest : public Tolva_RUVO_Graphics_TestSupport::GraphicsFixture
{
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        Tolva_Fog::Reset();
        Tolva_DeferredShading::Initialise();
        Tolva_RUVO_PipelineManager::Initialise();
        Tolva_RUVO_Pipeline xRecord;
        xRecord.m_uVertexShader = 1;
        xRecord.m_uPixelShader = 2;
        // A failed assertion in SetUp skips the test body, but TearDown still runs.
        ASSERT_TRUE(Tolva_RUVO_PipelineManager::CreatePipeline(Fog::kuPipelineRole, xRecord, false));
        mtl::Pipeline* const pxPipeline = Tolva_RUVO::GetPipeline(Fog::kuPipelineRole, 0);
        ASSERT_NE(nullptr, pxPipeline);
        // A state object is supplied just where creation left none, so one that already exists is
        // not replaced.
        if (!pxPipeline->m_pxRenderPipelineState)
            pxPipeline->m_pxRenderPipelineState = new MTL::RenderPipelineState;
    }
    // Undoes SetUp in reverse order, with the graphics fixture last because the others were set up
    // on top of it.
    void TearDown() override
    {
        Tolva_RUVO_PipelineManager::Shutdown();
        Tolva_DeferredShading::Shutdown();
        Tolva_Fog::Reset();
        GraphicsFixture::TearDown();
    }

    // One geometry-buffer pass: the fog child's draws and the constants written.
    size_t Pass(Fog::PSConstants& rxConstants)
    {
        Tolva_DeferredShading::BeginGBufferPass();
        // Kept in a local because the recorded commands are read from it after the pass has ended.
        mtl::CommandBuffer* const pxBuffer = Tolva_RUVO_DeferredShading::GetGBufferContext();
        if (!pxBuffer)
            return 0;
        // Read between begin and end, so the constants must already be written when
        // BeginGBufferPass returns. The block's current offset is added because the constants need
        // not start at the beginning of the buffer.
        mtl::DynamicConstantBuffer_Base const& rxBlock = Fog::GetPSConstantBuffer();
        if (rxBlock.GetBuffer())
            std::memcpy(&rxConstants, rxBlock.GetBuffer()->StandIn_Memory() + rxBlock.GetOffset(), sizeof rxConstants);
        Tolva_DeferredShading::EndGBufferPass();
        std::vector<size_t> const auDraws =
            Tolva_RUVO_DeferredShading_TestSupport::DrawsPerChild(pxBuffer->GetMTLCommandBuffer());
        // The child's number serves as the index because draws are listed in the order the
        // children were made. The size check covers a list that stops before the fog child.
        return auDraws.size() > Tolva_RUVO_DeferredShading::kFog ? auDraws[Tolva_RUVO_DeferredShading::kFog] : 0;
    }
};

// Switching the fog off does not skip the draw: the triangle is recorded either way and m_uFogOn
// tells the shader which case it has.
TEST_F(Tolva_RUVO_FogTest, ThePassDrawsOneTriangleWithTheFogOnOrOff)
{
    // Outside the pass nothing is recorded.
    Fog::UpdateConstantBuffer();
    for (bool const bOn : {false, true})
    {
        SetDistanceFog(10.0f, 110.0f, 0.5f);
        Tolva_Fog::s_xFogParamsGroup.m_xDistance.m_bEnabled = bOn;
        Fog::PSConstants xConstants{};
        EXPECT_EQ(1u, Pass(xConstants)) << bOn;
        EXPECT_EQ(bOn ? 1u : 0u, xConstants.m_uFogOn) << bOn;
        EXPECT_FLOAT_EQ(10.0f, xConstants.m_fStart) << bOn;
        EXPECT_FLOAT_EQ(0.01f, xConstants.m_fInvRange) << bOn;
        // No table update is left pending after a pass, even with the fog off.
        EXPECT_FALSE(Tolva_Fog::s_bNeedsDensFuncUpdate) << bOn;
    }
}

TEST_F(Tolva_RUVO_FogTest, TheTableIsUploadedOnlyWhenTheFogAsksForIt)
{
    std::shared_ptr<Tolva_RUVO_Resource_Texture> const& pxTexture = Fog::GetFogTexture();
    ASSERT_TRUE(pxTexture);
    MTL::Texture const* const pxDevice = pxTexture->GetDeviceTexture()->GetCurrentEntry().m_pxTexture;
    ASSERT_NE(nullptr, pxDevice);
    // A texel is 16 bits wide, so texel 127 starts at byte 254.
    auto Texel = [&](size_t u) {
        uint16_t uValue = 0;
        std::memcpy(&uValue, pxDevice->StandIn_Memory() + 2 * u, sizeof uValue);
        return uValue;
    };

    // A frame of the renderer carries the uploads to the device.
    auto Upload = [this] {
        Tolva_RUVO::BeginFrame();
        Tolva_RUVO::EndFrame(true);
        m_pxView->draw();
    };
    SetDistanceFog(0.0f, 127.0f, 1.0f);
    Fog::PSConstants xConstants{};
    Pass(xConstants);
    Upload();
    EXPECT_EQ(65535u, Texel(127));
    EXPECT_EQ(static_cast<uint16_t>(65535.0f * 64.0f / 127.0f), Texel(64));

    // A change the fog did not announce leaves the table as it was.
    Tolva_Fog::s_xFogParamsGroup.m_xDistance.m_fMaxDensity = 0.5f;
    Pass(xConstants);
    Upload();
    // A rebuilt table would hold 32767 here (65535 * 0.5, cut to a whole number).
    EXPECT_EQ(65535u, Texel(127));
}
}  // namespace Tolva_RUVO_Fog_Test
