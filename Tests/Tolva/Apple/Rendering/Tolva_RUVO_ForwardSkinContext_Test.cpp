// The forward skin context: recordings and their submission, the strip list,
// pipeline columns, the depth pre-pass, the refraction copy and the cube map
// the forward table carries.
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_RUVO_ForwardSkinContext.h"

#include <gtest/gtest.h>

#include <vector>

#include "Tests/Tolva/Apple/MTL/Tolva_RUVO_Graphics_TestSupport.h"
#include "Tests/Tolva/Apple/Rendering/Tolva_RUVO_CubemapVolume_TestSupport.h"
#include "Tests/Tolva/Apple/Rendering/Tolva_RUVO_Skin_TestSupport.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_Pipeline.h"
#include "Tolva/Apple/MTL/mtl_RUVOInterface.h"
#include "Tolva/Apple/MTL/mtl_Texture.h"
#include "Tolva/Apple/Rendering/Tolva_RUVO_ApplyStaticLighting.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Core/Maths/Tolva_SphericalHarmonics.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_RUVO_Skin_Renderer.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Resource_Texture.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse.h"
#include "Tolva/Independent/Rendering/Tolva_PBRCubemapVolume_System.h"

namespace Tolva_RUVO_ForwardSkinContext_Test
{
using Context = Tolva_RUVO_ForwardSkinContext;
using Material = Tolva_MaterialResponse const*;
using MTL::CommandKind;
using Tolva_RUVO_Skin_TestSupport::MakeMaterial;

// Gives each test an initialised transparent context with a pipeline for each column. Tests call
// Begin, then Draw once per animation, inspect the current command buffer, and call End. The
// inspection has to come before End, which leaves the context without a current buffer.
class Tolva_RUVO_ForwardSkinContextTest : public Tolva_RUVO_Graphics_TestSupport::GraphicsFixture
{
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        // ColumnsSet follows GetPipeline for each column without a null check, so a pipeline has
        // to be registered for all of them.
        Tolva_RUVO_Skin_TestSupport::RegisterPipelines(Context::kauPipelineHashes, Context::kuNumColumns);
        m_xContext.Initialise(Context::kuRenderOrderTransparent, false);
        Frame(true, 0);
    }
    // Runs after each test, including those that never initialise m_xSkybox or load cube-map
    // volumes, so these Shutdown calls must accept something that was not set up. The contexts go
    // before the pipeline manager and the graphics beneath them.
    void TearDown() override
    {
        m_xContext.Shutdown();
        m_xSkybox.Shutdown();
        Tolva_PBRCubemapVolume_System::Shutdown();
        Tolva_RUVO_PipelineManager::Shutdown();
        GraphicsFixture::TearDown();
    }
    // One animation at z with one strip per material.
    void Draw(float z, std::vector<Material> const& apxMaterials)
    {
        Tolva_Animation xAnimation;
        // Row 3 holds the translation, so column 2 is the z position, as in the matrices of the
        // cube-map volumes.
        xAnimation.GetModelSpaceTransforms().m_xRoot.m_aafRows[3][2] = z;
        // Sized in full before any address is taken, because the context's list keeps pointers to
        // the strips. Growing the vector inside the loop could move them.
        m_axStrips.assign(apxMaterials.size(), Tolva_RUVO_Skin_Strip{});
        // Leaves the list with this animation's strips alone; entries from an earlier Draw would
        // be drawn again and count towards the limit.
        m_xContext.ClearStrips();
        for (size_t u = 0; u < apxMaterials.size(); ++u)
        {
            m_axStrips[u].m_uIndexCount = 3;
            // A failure here returns from Draw but not from the test that called it.
            ASSERT_TRUE(m_xContext.AddStrip(nullptr, &m_axStrips[u], apxMaterials[u], nullptr));
        }
        m_xContext.RenderTransparentStrips(&xAnimation, false, Tolva_SphericalHarmonics_Order2_RGB(),
                                           Tolva_SphericalHarmonics_Order2_RGB());
    }
    // The columns of the pipelines the recording set, in order.
    std::vector<uint32_t> ColumnsSet(MTL::CommandBuffer const* pxBuffer) const
    {
        std::vector<uint32_t> auColumns;
        // Recognises a column by the address of its pipeline state, so each column needs a state
        // object of its own; two sharing one would both be listed for a single set. A state
        // belonging to no column is passed over.
        for (MTL::Command const& rxCommand : pxBuffer->StandIn_Commands())
            for (uint32_t uColumn = 0; uColumn < Context::kuNumColumns; ++uColumn)
                if (rxCommand.eKind == CommandKind::SetPipeline &&
                    rxCommand.p0 == m_xContext.GetPipeline(0, uColumn)->m_pxRenderPipelineState)
                    auColumns.push_back(uColumn);
        return auColumns;
    }

    Context m_xContext;
    // Initialised just by the test that ends a context which was never begun.
    Context m_xSkybox;
    std::vector<Tolva_RUVO_Skin_Strip> m_axStrips;
};

// Each case adds its recording, even an empty one, plus at most one copy. Two refracting
// animations therefore raise the bucket by 2, not 3.
TEST_F(Tolva_RUVO_ForwardSkinContextTest, EveryRecordingIsSubmittedAndACopyFollowsOnlyARefractingStrip)
{
    Tolva_MaterialResponse const xPlain = MakeMaterial(1);
    Tolva_MaterialResponse const xGlass = MakeMaterial(1, 0x10);
    // This material and the next each differ from xGlass in one argument, the flags or the mode,
    // and either difference is enough to lose the copy.
    Tolva_MaterialResponse const xDecalGlass = MakeMaterial(1, 0x11);
    Tolva_MaterialResponse const xOpaqueGlass = MakeMaterial(0, 0x10);
    struct Case
    {
        char const* m_szName;
        // One inner list per animation, with one material per strip.
        std::vector<std::vector<Material>> m_aapxAnimations;
        size_t m_uCopies;
    } const axCases[] = {
        {"no transparent skin", {}, 0},
        {"plain strips", {{&xPlain, &xPlain}}, 0},
        {"one refracting strip among others", {{&xPlain}, {&xPlain, &xGlass}}, 1},
        {"two refracting animations", {{&xGlass}, {&xGlass, &xPlain}}, 1},
        {"refraction needs a transparent non-decal material", {{&xDecalGlass, &xOpaqueGlass}}, 0},
    };
    for (Case const& rxCase : axCases)
    {
        // The bucket keeps what earlier cases submitted, so growth is measured and not the total.
        size_t const uBefore = Bucket(Context::kuRenderOrderTransparent);
        m_xContext.Begin("Instanced Transparent Skin");
        for (std::vector<Material> const& rapxMaterials : rxCase.m_aapxAnimations)
            Draw(0.0f, rapxMaterials);
        // Fetched before End, which clears it, so that it can be compared with what reaches the
        // bucket.
        mtl::CommandBuffer* const pxRecording = m_xContext.GetCurrentCommandBuffer();
        ASSERT_NE(nullptr, pxRecording) << rxCase.m_szName;
        m_xContext.End();
        EXPECT_EQ(nullptr, m_xContext.GetCurrentCommandBuffer());
        std::vector<mtl::CommandBuffer*> const& rxBucket =
            Tolva_RUVO::GetInterface()->GetBucket(Context::kuRenderOrderTransparent);
        ASSERT_EQ(uBefore + rxCase.m_uCopies + 1, rxBucket.size()) << rxCase.m_szName;
        // The recording is the last entry, so a refraction copy sits ahead of it in the bucket.
        EXPECT_EQ(pxRecording, rxBucket.back()) << rxCase.m_szName;
    }
    // A context that was never begun ends without submitting anything.
    m_xSkybox.Initialise(Context::kuRenderOrderSkybox, false);
    size_t const uSkybox = Bucket(Context::kuRenderOrderSkybox);
    m_xSkybox.End();
    EXPECT_EQ(uSkybox, Bucket(Context::kuRenderOrderSkybox));
}

// The first argument of MakeMaterial picks the column: 0, 1 and 2 map to themselves and 5 falls
// back to column 0. Repeating a column sets nothing, so modes 0, 1, 1, 2, 5 give five draws but
// four sets. A pre-pass strip is drawn twice, first in column 3 ahead of all the others and then
// in its own column, so two strips give columns 3, 1, 2 and three draws.
TEST_F(Tolva_RUVO_ForwardSkinContextTest, ColumnsFollowModeAAndThePrePassComesFirst)
{
    Tolva_MaterialResponse const xA0 = MakeMaterial(0);
    Tolva_MaterialResponse const xA1 = MakeMaterial(1);
    Tolva_MaterialResponse const xA2 = MakeMaterial(2);
    Tolva_MaterialResponse const xA5 = MakeMaterial(5);
    Tolva_MaterialResponse const xA2PrePass = MakeMaterial(2, 0x2);
    Tolva_MaterialResponse const xGlass = MakeMaterial(1, 0x10);
    struct Case
    {
        char const* m_szName;
        std::vector<Material> m_apxMaterials;
        std::vector<uint32_t> m_auColumns;
        size_t m_uDraws;
    } const axCases[] = {
        {"each set only when it changes", {&xA0, &xA1, &xA1, &xA2, &xA5}, {0, 1, 2, 0}, 5},
        {"pre-pass strips first", {&xA1, &xA2PrePass}, {3, 1, 2}, 3},
        {"refraction column", {&xA1, &xGlass, &xA2}, {1, 4, 2}, 3},
    };
    for (Case const& rxCase : axCases)
    {
        m_xContext.Begin("Instanced Transparent Skin");
        Draw(0.0f, rxCase.m_apxMaterials);
        MTL::CommandBuffer const* const pxBuffer = m_xContext.GetCurrentCommandBuffer()->GetMTLCommandBuffer();
        EXPECT_EQ(rxCase.m_auColumns, ColumnsSet(pxBuffer)) << rxCase.m_szName;
        size_t uDraws = 0;
        // The comparison counts as 1 for a draw of either kind and 0 for any other command.
        for (MTL::Command const& rxCommand : pxBuffer->StandIn_Commands())
            uDraws += rxCommand.eKind == CommandKind::Draw || rxCommand.eKind == CommandKind::DrawIndexed;
        EXPECT_EQ(rxCase.m_uDraws, uDraws) << rxCase.m_szName;
        m_xContext.End();
    }
}

TEST_F(Tolva_RUVO_ForwardSkinContextTest, TheSixtyFifthStripIsDropped)
{
    // One strip more than the list can hold.
    std::vector<Tolva_RUVO_Skin_Strip> axStrips(Context::kuMaxStrips + 1);
    for (uint32_t u = 0; u < Context::kuMaxStrips; ++u)
        ASSERT_TRUE(m_xContext.AddStrip(nullptr, &axStrips[u], nullptr, nullptr));
    // A full list refuses the strip by returning false; the count stays at the limit and the last
    // slot keeps the strip it had.
    EXPECT_FALSE(m_xContext.AddStrip(nullptr, &axStrips.back(), nullptr, nullptr));
    EXPECT_EQ(Context::kuMaxStrips, m_xContext.GetStripCount());
    EXPECT_EQ(&axStrips[Context::kuMaxStrips - 1], m_xContext.GetStrip(Context::kuMaxStrips - 1).m_pxStrip);
    m_xContext.ClearStrips();
    EXPECT_EQ(0u, m_xContext.GetStripCount());
}

// The point (0, 0, 10) lies inside both boxes, since the 100 m one reaches well past it, and the
// small volume is expected to win there. The origin lies outside the small box and gets volume 0.
TEST_F(Tolva_RUVO_ForwardSkinContextTest, EachAnimationDrawsWithTheCubeMapOfItsPlace)
{
    // Volume 0 holds the origin, volume 1 the point (0, 0, 10).
    Tolva_RUVO_CubemapVolume_TestSupport::LoadCubemapVolumes();
    Tolva_MaterialResponse const xPlain = MakeMaterial(1);
    Tolva_MaterialResponse const xGlass = MakeMaterial(1, 0x10);
    struct Step
    {
        float m_fZ;
        Material m_pxMaterial;
        // The volumes alternate 1, 0, 1, 0 within one recording, so the cube map has to be bound
        // afresh for each animation. The third step uses a refracting material, to show that the
        // right map is bound for it and for the plain strip after it.
        int m_iVolume;
    } const axSteps[] = {{10.0f, &xPlain, 1}, {0.0f, &xPlain, 0}, {10.0f, &xGlass, 1}, {0.0f, &xPlain, 0}};
    m_xContext.Begin("Instanced Transparent Skin");
    for (Step const& rxStep : axSteps)
    {
        Draw(rxStep.m_fZ, {rxStep.m_pxMaterial});
        MTL::Texture* const pxExpected = Tolva_RUVO_PBRCubemapVolume_Helper::GetCubemapArrayIndex(rxStep.m_iVolume)
                                             ->GetDeviceTexture()
                                             ->GetCurrentEntry()
                                             .m_pxTexture;
        // Read straight after each Draw, because the next step replaces the binding.
        EXPECT_EQ(pxExpected, m_xContext.GetCurrentCommandBuffer()->GetBindingState().GetTexture(Context::kuCubemapTextureIndex))
            << "z " << rxStep.m_fZ;
        // The index the context remembers has to agree with the texture actually bound.
        EXPECT_EQ(rxStep.m_iVolume, m_xContext.GetBoundCubemapIndex());
    }
    m_xContext.End();
}
}  // namespace Tolva_RUVO_ForwardSkinContext_Test
