// The procedural sky: its constant block, the sky and star draws the deferred
// pass records, and star resources loaded, refused and released.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "StandIn/Metal/MTL_CommandBufferObject.h"
#include "Tests/Tolva/Independent/SpecialFX/Tolva_ProceduralSkyTestAccess.h"
#include "Tests/Tolva/Apple/MTL/Tolva_RUVO_Graphics_TestSupport.h"
#include "Tests/Tolva/Apple/Rendering/Tolva_RUVO_DeferredShading_TestSupport.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_Pipeline.h"
#include "Tolva/Apple/MTL/mtl_Texture.h"
#include "Tolva/Apple/Rendering/Tolva_RUVO_DeferredShading.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_PipelineManager.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Resource_Texture.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SurfaceCreateInfo.h"
#include "Tolva/Independent/Rendering/Tolva_DeferredShading.h"
#include "Tolva/Independent/Rendering/Tolva_Fog.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/SpecialFX/Tolva_ProceduralSky.h"
#include "Tolva/Independent/SpecialFX/Tolva_Skybox.h"

namespace Tolva_Apple_ProceduralSky_Test
{
using PS = Tolva_ProceduralSky;
using SkyAccess = Tolva_ProceduralSkyTestAccess;
// Index given to the render system switches. With this one off, the sky's fog strength is 0 even
// when distance and height fog are both enabled.
constexpr unsigned int kuFogSwitch = 15;

// Fills the constant block for a table of settings and checks the derived terms. The layer count
// is clamped to 0 to 3. Fog strength is sky factor times maximum density, 0.25 * 0.5 = 0.125, when
// the switch is on and either kind of fog is enabled; height fog alone is enough.
TEST(Tolva_ProceduralSkyTest, BlockLayersHorizonAndFogTerms)
{
    struct Case
    {
        char const* szName;
        int iLayers;
        float fHorizon;
        bool bDistanceFog, bHeightFog, bSwitch;
        int32_t iCount;
        float fHorizonA, fHorizonB, fFog;
    };
    // For a horizon h above -1 the two terms are h / (h + 1) and 1 / (h + 1), so 3 gives 0.75 and
    // 0.25, and 0 gives 0 and 1. At -1 the divisor would be zero; there and below, both terms are
    // 0.
    Case const axCases[] = {
        {"plain", 0, 0.0f, false, false, true, 0, 0.0f, 1.0f, 0.0f},
        {"horizon 1, distance fog", 2, 1.0f, true, false, true, 2, 0.5f, 0.5f, 0.25f * 0.5f},
        {"horizon -1", 3, -1.0f, false, true, true, 3, 0.0f, 0.0f, 0.25f * 0.5f},
        {"horizon below -1", 1, -4.0f, false, false, true, 1, 0.0f, 0.0f, 0.0f},
        {"fog switch off", 1, 3.0f, true, true, false, 1, 0.75f, 0.25f, 0.0f},
        {"five layers draw three", 5, 0.0f, false, false, true, 3, 0.0f, 1.0f, 0.0f},
        {"negative layers draw none", -2, 0.0f, false, false, true, 0, 0.0f, 1.0f, 0.0f},
    };
    Tolva_Fog::Reset();
    Tolva_Fog_ParamsGroup& rxFog = *Tolva_Fog::s_pxCurrentParams;
    rxFog.m_xDistance.m_fSkyFactor = 0.25f;
    rxFog.m_xDistance.m_fMaxDensity = 0.5f;
    // The switch is global, so its setting is kept here and put back after the cases.
    bool const bSwitch = Tolva_Render::IsSystemEnabled(kuFogSwitch);
    PS::Test_Reset();
    // Gives each layer its own angle and second value, 90, 180, 270 and 2, 3, 4, so that layers
    // written to the wrong slot would be noticed.
    for (int i = 0; i < PS::kiMaxSkyLayers; ++i)
        SkyAccess::SetSkyLayer(i, 90.0f * static_cast<float>(i + 1), static_cast<float>(i + 2));
    SkyAccess::SetSunDir({0.0f, 0.0f, 1.0f});
    SkyAccess::SetMoonOrient(Tolva_Matrix_3x3{1, 2, 3, 4, 5, 6, 7, 8, 9});
    Tolva_Camera::GetCurrentCamera().m_fFarClipDistance = 1000.0f;
    for (Case const& c : axCases)
    {
        SkyAccess::SetSkyLayerCount(c.iLayers);
        SkyAccess::SetHorizon(c.fHorizon);
        rxFog.m_xDistance.m_bEnabled = c.bDistanceFog;
        rxFog.m_xHeight.m_bEnabled = c.bHeightFog;
        Tolva_Render::SetSystemEnabled(kuFogSwitch, c.bSwitch);
        // Whatever follows the block in memory stays as it was.
        struct Guarded
        {
            PS::Constants xBlock;
            float afAfter[8];
        } xOut;
        // Clears the block and the guard floats together. The guard must still be zero after the
        // fill, and a layer that is not drawn must read zero as well.
        std::memset(&xOut, 0, sizeof xOut);
        PS::FillConstants(xOut.xBlock);
        PS::Constants const& x = xOut.xBlock;
        EXPECT_EQ(c.iCount, x.m_iSkyLayerCount) << c.szName;
        EXPECT_FLOAT_EQ(c.fHorizonA, x.m_afHorizon[0]) << c.szName;
        EXPECT_FLOAT_EQ(c.fHorizonB, x.m_afHorizon[1]) << c.szName;
        EXPECT_FLOAT_EQ(c.fFog, x.m_afFogColourAndStrength[3]) << c.szName;
        for (int i = 0; i < PS::kiMaxSkyLayers; ++i)
        {
            bool const bDrawn = i < c.iCount;
            // Angles arrive in degrees and are stored as a fraction of a turn: 90 / 360 = 0.25 for
            // the first layer, 0.5 for the second.
            EXPECT_FLOAT_EQ(bDrawn ? 0.25f * static_cast<float>(i + 1) : 0.0f, x.m_aafLayers[i][0]) << c.szName << i;
            EXPECT_FLOAT_EQ(bDrawn ? static_cast<float>(i + 2) : 0.0f, x.m_aafLayers[i][1]) << c.szName << i;
        }
        for (float const f : xOut.afAfter)
            EXPECT_EQ(0.0f, f) << c.szName;
        EXPECT_FLOAT_EQ(1.0f, x.m_afSunDirAndFar[2]);
        // The stored distance is one and a half times the camera's far clip distance of 1000.
        EXPECT_FLOAT_EQ(1500.0f, x.m_afSunDirAndFar[3]);
        // The rows are the columns of the moon's orientation, taken third, first, second, and
        // padded with a zero. The matrix 1 to 9 makes a transposed or reordered result visible.
        float const afMoon[3][4] = {{3, 6, 9, 0}, {1, 4, 7, 0}, {2, 5, 8, 0}};
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 4; ++k)
                EXPECT_FLOAT_EQ(afMoon[r][k], x.m_aafMoon[r][k]) << r << k;
    }
    Tolva_Render::SetSystemEnabled(kuFogSwitch, bSwitch);
    Tolva_Fog::Reset();
    // Fog, camera and sky settings are shared by the tests of the program, so each is returned to
    // its defaults.
    Tolva_Camera::GetCurrentCamera() = Tolva_CameraData{};
    PS::Test_Reset();
}

// Fixture that records real geometry-buffer passes. It registers the four sky and star pipelines
// and gives each sky layer a texture of its own; Pass then runs one frame step, and Recorded holds
// what the sky and the stars wrote.
class Tolva_Apple_ProceduralSkyTest : public Tolva_RUVO_Graphics_TestSupport::GraphicsFixture
{
protected:
    static constexpr int kiFirstTexture = 300;

    void SetUp() override
    {
        GraphicsFixture::SetUp();
        Tolva_Fog::Reset();
        Tolva_DeferredShading::Initialise();
        Tolva_RUVO_PipelineManager::Initialise();
        for (uint32_t const uHash : {PS::kuSkyPipeline, PS::kuSkyLayeredPipeline, PS::kuStarsPipeline,
                                     PS::kuStarsLayeredPipeline})
            ASSERT_TRUE(Tolva_RUVO_Graphics_TestSupport::RegisterTestPipeline(uHash));
        Tolva_RUVO_SurfaceCreateInfo xInfo;
        xInfo.m_xFormat = Tolva_RUVO_Format::Make(TOLVA_RUVO_CHANNELFORMAT_R8G8B8A8, TOLVA_RUVO_NUMERICFORMAT_UNORM);
        xInfo.m_uWidth = xInfo.m_uHeight = 4;
        // A separate texture for each layer lets a test tell from the bound pointers which layer
        // went to which slot.
        for (int i = 0; i < PS::kiMaxSkyLayers; ++i)
        {
            Tolva_RUVO::SetTextureIndex(kiFirstTexture + i, Tolva_RUVO::CreateTexture(xInfo, nullptr, 0), false);
            SkyAccess::SetSkyLayerTextureIndex(i, kiFirstTexture + i);
        }
    }
    void TearDown() override
    {
        PS::Test_Reset();
        // The table entries are cleared while the graphics fixture is still up, so no texture made
        // by this test stays registered for the next one.
        for (int i = 0; i < PS::kiMaxSkyLayers; ++i)
            Tolva_RUVO::SetTextureIndex(kiFirstTexture + i, nullptr, false);
        Tolva_RUVO_PipelineManager::Shutdown();
        Tolva_DeferredShading::Shutdown();
        Tolva_Fog::Reset();
        GraphicsFixture::TearDown();
    }

    // Gives the device texture behind a resource, or null if the resource or its device texture is
    // missing. Tests compare these pointers with the recorded bindings.
    static void const* Device(Tolva_RUVO_Resource_Texture const* px)
    {
        return px && px->GetDeviceTexture() ? px->GetDeviceTexture()->GetCurrentEntry().m_pxTexture : nullptr;
    }
    // The hash has to be one registered in SetUp, because the pipeline found is dereferenced
    // directly.
    static void const* State(uint32_t uHash) { return Tolva_RUVO::GetPipeline(uHash, 0)->m_pxRenderPipelineState; }

    // Keeps the last pipeline set, while textures and draws are appended in the order they were
    // recorded. Use a fresh one for each pass, or the results of two passes run together.
    struct Recorded
    {
        void const* pxPipeline = nullptr;
        std::vector<void const*> apxTextures;
        std::vector<std::pair<uint64_t, uint64_t>> axDraws;   // vertex count, instances
    };
    // One geometry-buffer pass with the skybox's frame step: what the sky
    // and stars children recorded.
    static void Pass(Recorded& rxSky, Recorded& rxStars)
    {
        Tolva_DeferredShading::BeginGBufferPass();
        mtl::CommandBuffer* const pxBuffer = Tolva_RUVO_DeferredShading::GetGBufferContext();
        // A fatal assertion needs a function returning void, which is why the results go out
        // through references. It leaves Pass but not the calling test.
        ASSERT_NE(nullptr, pxBuffer);
        Tolva_Skybox::Render();
        Tolva_DeferredShading::EndGBufferPass();
        // Sky and stars record into separate children of the same buffer, so each child's commands
        // are read into its own result.
        for (auto [uChild, pxOut] : {std::pair{Tolva_RUVO_DeferredShading::kSkybox, &rxSky},
                                     std::pair{Tolva_RUVO_DeferredShading::kSkyboxStars, &rxStars}})
            for (MTL::Command const& rx :
                 Tolva_RUVO_DeferredShading_TestSupport::ChildCommands(pxBuffer->GetMTLCommandBuffer(), uChild))
            {
                if (rx.eKind == MTL::CommandKind::SetPipeline)
                    pxOut->pxPipeline = rx.p0;
                else if (rx.eKind == MTL::CommandKind::SetFragmentTexture)
                    pxOut->apxTextures.push_back(rx.p0);
                else if (rx.eKind == MTL::CommandKind::Draw)
                    pxOut->axDraws.emplace_back(rx.c, rx.d);
            }
    }
    // Builds a star resource: a four-byte count, then 12 bytes per star. The count claimed and the
    // stars really held are separate arguments, so a resource can promise more or fewer stars than
    // it contains.
    static bool LoadStars(int iVersion, uint32_t uCount, uint32_t uStarsHeld)
    {
        std::vector<unsigned char> auc(4 + 12 * uStarsHeld, 0x3F);
        std::memcpy(auc.data(), &uCount, 4);
        Tolva_Chunk_Memory_Stream xStream(static_cast<void const*>(auc.data()), static_cast<unsigned>(auc.size()));
        return PS::Platform_LoadStars(xStream, iVersion);
    }
};

// Any drawn layer switches both the sky and the stars to their layered pipelines. The sky binds
// its layer textures and fills the remaining slots with the blank one, while the stars bind three
// blanks in each case.
TEST_F(Tolva_Apple_ProceduralSkyTest, LayersPickThePipelinesAndBlanksFillTheOtherSlots)
{
    void const* const pxBlank = Device(Tolva_RUVO::GetBlankTextureIndex());
    std::vector<void const*> apxLayers;
    for (int i = 0; i < PS::kiMaxSkyLayers; ++i)
        apxLayers.push_back(Device(Tolva_RUVO::GetTextureIndex(kiFirstTexture + i, false)));
    ASSERT_NE(nullptr, pxBlank);
    ASSERT_NE(nullptr, apxLayers[0]);
    // Loaded once and kept through the cases, where it gives the five instances of the star draws.
    ASSERT_TRUE(LoadStars(0, 5, 5));
    struct Case
    {
        int iLayers;
        int iDrawn;
    };
    // Seven layers are cut to three, so the last case must record the same as the one before it.
    for (Case const c : {Case{0, 0}, Case{1, 1}, Case{3, 3}, Case{7, 3}})
    {
        SkyAccess::SetSkyLayerCount(c.iLayers);
        Recorded xSky, xStars;
        Pass(xSky, xStars);
        bool const bLayered = c.iDrawn > 0;
        EXPECT_EQ(State(bLayered ? PS::kuSkyLayeredPipeline : PS::kuSkyPipeline), xSky.pxPipeline) << c.iLayers;
        std::vector<void const*> apxExpected(apxLayers.begin(), apxLayers.begin() + c.iDrawn);
        // Pads to three slots: with one layer drawn, the expectation is that layer's texture
        // followed by two blanks.
        apxExpected.resize(PS::kiMaxSkyLayers, pxBlank);
        EXPECT_EQ(apxExpected, xSky.apxTextures) << c.iLayers;
        // The sky is one draw of three vertices. The stars are one draw of four vertices, with an
        // instance for each star.
        EXPECT_EQ((std::vector<std::pair<uint64_t, uint64_t>>{{3, 1}}), xSky.axDraws) << c.iLayers;
        EXPECT_EQ(State(bLayered ? PS::kuStarsLayeredPipeline : PS::kuStarsPipeline), xStars.pxPipeline) << c.iLayers;
        EXPECT_EQ(std::vector<void const*>(3, pxBlank), xStars.apxTextures) << c.iLayers;
        EXPECT_EQ((std::vector<std::pair<uint64_t, uint64_t>>{{4, 5}}), xStars.axDraws) << c.iLayers;
    }
    // Without stars the stars child stays empty; outside the pass nothing records.
    PS::Platform_Reset();
    Recorded xSky, xStars;
    Pass(xSky, xStars);
    EXPECT_EQ(1u, xSky.axDraws.size());
    EXPECT_TRUE(xStars.axDraws.empty());
    // No pass is open here, so there is no result to inspect; the call only has to return.
    Tolva_Skybox::Render();
}

// The rows share state and depend on their order. The first loads seven stars, the next three are
// refused and must leave those seven in place, and the last replaces them with two.
TEST_F(Tolva_Apple_ProceduralSkyTest, StarResourcesRefusedLeaveTheStarsLoadedBefore)
{
    struct Case
    {
        char const* szName;
        int iVersion;
        uint32_t uCount, uHeld;
        bool bLoaded;
        uint32_t uStarsAfter;
    };
    // At 12 bytes a star, a count of 4 needs 48 bytes where 36 are held. The count 0x20000000
    // needs 6442450944 bytes, more than 32 bits can hold; cut to a signed 32-bit number it would
    // turn negative and seem to fit. Holding more than the count needs is accepted: 2 stars use 24
    // of the 36 bytes.
    Case const axCases[] = {
        {"seven stars", 0, 7, 7, true, 7},
        {"another version", 1, 3, 3, false, 7},
        {"count past the bytes", 0, 4, 3, false, 7},
        {"count whose bytes pass 32 bits", 0, 0x20000000u, 1, false, 7},
        {"trailing bytes are left", 0, 2, 3, true, 2},
    };
    for (Case const& c : axCases)
    {
        EXPECT_EQ(c.bLoaded, LoadStars(c.iVersion, c.uCount, c.uHeld)) << c.szName;
        EXPECT_TRUE(PS::HasStars()) << c.szName;
        EXPECT_EQ(c.uStarsAfter, PS::GetNumberOfStars()) << c.szName;
    }
    // A resource too short for its count word.
    Tolva_Chunk_Memory_Stream xShort(static_cast<void const*>("\x01\x00"), 2u);
    // Two bytes cannot hold the four-byte count, so the load is refused and the two stars of the
    // last row remain until Platform_Reset drops them.
    EXPECT_FALSE(PS::Platform_LoadStars(xShort, 0));
    EXPECT_EQ(2u, PS::GetNumberOfStars());
    PS::Platform_Reset();
    EXPECT_FALSE(PS::HasStars());
    EXPECT_EQ(0u, PS::GetNumberOfStars());
}
}  // namespace Tolva_Apple_ProceduralSky_Test
