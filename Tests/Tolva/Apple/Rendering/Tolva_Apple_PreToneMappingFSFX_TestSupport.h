/*
 * Brings the pre-tone-map effects up on a test device and takes them down again, so that a test
 * has only to choose its settings through SetEffects. SetUp registers the effects' pipelines
 * before it initialises the effects; TearDown goes the other way, with the graphics fixture last.
 * The wireframe, system and X-ray switches are static state shared with later tests, so TearDown
 * writes fixed values to them whatever the test did.
 */
#pragma once
// A device with the bloom and god-ray pipelines and targets, for tests of
// the pre-tone-map effects; the render switches they read are restored.
#include <gtest/gtest.h>

#include "Tests/Tolva/Apple/MTL/Tolva_RUVO_Graphics_TestSupport.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_PipelineManager.h"
#include "Tolva/Independent/Rendering/Tolva_PreToneMappingFSFX.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Visibility/Tolva_Visibility_System.h"

namespace Tolva_Apple_PreToneMappingFSFX_TestSupport
{
class EffectsFixture : public Tolva_RUVO_Graphics_TestSupport::GraphicsFixture
{
protected:
    using PTM = Tolva_PreToneMappingFSFX;

    void SetUp() override
    {
        GraphicsFixture::SetUp();
        Tolva_RUVO_PipelineManager::Initialise();
        for (uint32_t const uHash : PTM::kauPipelineHashes)
            ASSERT_TRUE(Tolva_RUVO_Graphics_TestSupport::RegisterTestPipeline(uHash)) << uHash;
        PTM::Test_Reset();
        PTM::Initialise();
    }
    void TearDown() override
    {
        PTM::Shutdown();
        PTM::Test_Reset();
        Tolva_Render::SetWireframe(false);
        Tolva_Render::SetSystemEnabled(PTM::kuSystemSwitch, true);
        Tolva_Visibility_System::s_bXRayMode = false;
        Tolva_RUVO_PipelineManager::Shutdown();
        GraphicsFixture::TearDown();
    }

    // Both settings objects start from their defaults, so fields not set here keep them; the one
    // strength goes to bloom and god rays alike.
    static void SetEffects(bool bBloom, int32_t iPasses, bool bGodRays, float fStrength = 0.5f)
    {
        Tolva_HDRBloomSettings xBloom;
        xBloom.m_bEnabled = bBloom;
        xBloom.m_fStrength = fStrength;
        xBloom.m_iBlurPassCount = iPasses;
        PTM::SetBloomSettings(xBloom);
        Tolva_HDRGodRaysSettings xGodRays;
        xGodRays.m_bActive = bGodRays;
        xGodRays.m_fStrength = fStrength;
        PTM::SetGodRaysSettings(xGodRays);
    }
};
}  // namespace Tolva_Apple_PreToneMappingFSFX_TestSupport
