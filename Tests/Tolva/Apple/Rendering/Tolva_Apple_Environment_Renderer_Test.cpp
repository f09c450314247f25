// The environment renderer: loading environment chunks (accepted, not read,
// refused), the command-buffer lists and pipelines, the opaque, decal,
// transparent, shadow and water passes as the stand-in device records them,
// the water blocks, and the full-screen texture pass.
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_RUVO_Environment_Renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "StandIn/Metal/MTL_CommandBuffer.h"
#include "Tests/Tolva/Apple/MTL/mtl_TestSupport.h"
#include "Tests/Tolva/Apple/Rendering/Tolva_RUVO_DeferredShading_TestSupport.h"
#include "Tolva/Apple/Rendering/Tolva_RUVO_DeferredShading.h"
#include "Tolva/Independent/Rendering/Tolva_DeferredShading.h"
#include "Tests/Tolva/Independent/FileAccess/Tolva_TestContentRoots.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_MaterialResponse_System.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_Resource_TargetSRV.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_TargetSetup.h"
#include "Tolva/Apple/MTL/mtl_Buffer.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_Pipeline.h"
#include "Tolva/Apple/MTL/mtl_Texture.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_ResourceFile.h"
#include "Tolva/Independent/Core/Tolva_Core.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/FileAccess/Tolva_FileAccess.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_Environment_Renderer.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_FullScreenPass.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_Pipeline.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_PipelineManager.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Shadows.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SurfaceCreateInfo.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_System.h"
#include "Tolva/Independent/Rendering/Tolva_Photon.h"
#include "Tolva/Independent/Rendering/Tolva_RenderPhotonData.h"
#include "Tolva/Independent/Shadows/Tolva_CSM.h"

namespace Tolva_Apple_Environment_Renderer_Test
{
using Renderer = Tolva_RUVO_Environment_Renderer;
using Front = Tolva_Environment_Renderer;
using Strip = Tolva_EnvironmentRenderer_Strip;
using Bytes = std::vector<unsigned char>;
using MTL::CommandKind;

// ---------------------------------------------------------------------------
// Environment chunks.

struct Chunk
{
    // Written only when Build is asked for it, which Load does when bit 2 of the chunk flags is
    // set.
    std::vector<uint32_t> m_auIrradiance;
    // Counts are in vertices of 52 bytes, so the two buffers take 312 and 208 bytes.
    std::vector<uint32_t> m_auVertexCounts{6, 4};
    // Counts are in 16-bit indices, so this buffer takes 18 bytes.
    std::vector<uint32_t> m_auIndexCounts{9};
    std::vector<Strip> m_axStrips;
    uint32_t m_uDataCut = 0;   // bytes of buffer data left out at the end
    int m_iLastIndex = -1;     // when set, the value of the last index written

    // Writes the optional irradiance list, the vertex counts, the index counts, the strip count
    // and strips, and then the buffer data without any padding. With GoodChunk's lists the
    // irradiance count is at byte 0, the vertex-buffer count at 8, the index-buffer count at 20,
    // the strip count at 28 and the first strip at 32. The damage test pokes bytes by these
    // offsets, so a change of layout here must be carried over there.
    Bytes Build(bool bIrradiance) const
    {
        Bytes axOut;
        // Words go out low byte first: 10 becomes 0A 00 00 00.
        auto const Word = [&axOut](uint32_t u) {
            for (int i = 0; i < 4; ++i)
                axOut.push_back(static_cast<unsigned char>(u >> (8 * i)));
        };
        auto const List = [&Word](std::vector<uint32_t> const& rxList) {
            Word(static_cast<uint32_t>(rxList.size()));
            for (uint32_t u : rxList)
                Word(u);
        };
        if (bIrradiance)
            List(m_auIrradiance);
        List(m_auVertexCounts);
        List(m_auIndexCounts);
        Word(static_cast<uint32_t>(m_axStrips.size()));
        for (Strip const& rxStrip : m_axStrips)
        {
            // Strips are written as their bytes in memory, so the chunk format follows the layout
            // of the struct.
            auto const* p = reinterpret_cast<unsigned char const*>(&rxStrip);
            axOut.insert(axOut.end(), p, p + sizeof rxStrip);
        }
        // Vertex bytes, then indices 0, 1, 2, 0, 1, 2 ... (within every strip's vertices).
        Bytes axData;
        // The byte at position p is p x 7 modulo 256, so the first byte of a buffer tells where
        // its data was taken from. The widening to size_t matters for the damaged count
        // 0x40000000: times 52 that is 13 x 2^32, which would be 0 in 32 bits. The 4096 limit
        // stops such a count from filling memory.
        for (uint32_t u : m_auVertexCounts)
            for (size_t v = 0; v < size_t(u) * 52 && axData.size() < 4096; ++v)
                axData.push_back(static_cast<unsigned char>(axData.size() * 7));
        size_t const uIndexStart = axData.size();
        // The value restarts at 0 for each index buffer and stays below 3, so the high byte is 0.
        for (uint32_t u : m_auIndexCounts)
            for (uint32_t i = 0; i < u && axData.size() < 4096; ++i)   // counts may claim far more than is written
                axData.insert(axData.end(), {static_cast<unsigned char>(i % 3), 0});
        // The size check makes sure at least one index was written; without it the patch would
        // land in vertex data when there are no indices.
        if (m_iLastIndex >= 0 && axData.size() >= uIndexStart + 2)
        {
            axData[axData.size() - 2] = static_cast<unsigned char>(m_iLastIndex);
            axData[axData.size() - 1] = static_cast<unsigned char>(m_iLastIndex >> 8);
        }
        // The cut is limited to what exists, since the subtraction would otherwise wrap. The good
        // data is 312 + 208 + 18 = 538 bytes, so a cut of 600 leaves none.
        axData.resize(axData.size() - std::min<size_t>(m_uDataCut, axData.size()));
        axOut.insert(axOut.end(), axData.begin(), axData.end());
        return axOut;
    }
};

// The index buffer is not set and keeps the default of Strip. GoodChunk has a single index buffer
// and depends on that default naming it.
Strip MakeStrip(uint32_t uVertexBuffer, uint32_t uFirstVertex, uint32_t uVertexCount, uint32_t uFirstIndex,
                uint32_t uIndexCount, uint32_t uMaterial = 0x10)
{
    Strip xStrip;
    xStrip.m_uVertexBuffer = uVertexBuffer;
    xStrip.m_uFirstVertex = uFirstVertex;
    xStrip.m_uVertexCount = uVertexCount;
    xStrip.m_uFirstIndex = uFirstIndex;
    xStrip.m_uIndexCount = uIndexCount;
    xStrip.m_uMaterialHash = uMaterial;
    float const afBounds[6] = {0, 2, 0, 4, -2, 2};
    std::memcpy(xStrip.m_afBounds, afBounds, sizeof afBounds);
    return xStrip;
}

// Strip 0 uses all of vertex buffer 0 and indices 0 to 5. Strip 1 uses vertices 1 to 3 of the four
// in buffer 1 and indices 6 to 8 of nine. Index values count from a strip's first vertex, so the
// highest value 2 reaches vertex 1 + 2 = 3, the last one. Strip 1 therefore ends exactly at both
// limits, and raising one of its numbers by one is enough to go past.
Chunk GoodChunk()
{
    Chunk xChunk;
    xChunk.m_auIrradiance = {0xAB};
    xChunk.m_axStrips = {MakeStrip(0, 0, 6, 0, 6), MakeStrip(1, 1, 3, 6, 3)};
    return xChunk;
}

// ---------------------------------------------------------------------------
// What the passes asked of the systems around them.

struct Recorded
{
    std::vector<std::pair<Tolva_MaterialResponse const*, Tolva_MaterialResponse const*>> m_axMaterialPairs;
    std::vector<bool> m_abMaterialsOnChild;   // per material binding: on a child, not a primary buffer
    // One entry for each binding of a water block, in the order of the bindings; true when the
    // second block was asked for.
    std::vector<bool> m_abWaterSecond;
    // The submission order passed with each request for a refraction copy.
    std::vector<uint32_t> m_auRefractionCopies;
    int m_iSampledIrradiance = 0;
    int m_iClears = 0;
    int m_iParticles = 0;
};
// The links are lambdas without captures, so they can report only through a global. SetUp empties
// it, and tests with several rounds empty it again before each round they count.
Recorded g_xRecorded;
// Holds pointers to materials local to a test, so TearDown clears the list before another test
// could resolve a hash through it.
std::vector<Tolva_MaterialResponse const*> g_apxMaterials;   // by hash 0x10, 0x11, ...
// Global for the same reason as the record: the link that returns it cannot capture the texture
// the test owns.
mtl::Texture const* g_pxShadowMap = nullptr;

// Replaces the material, sky and particle systems with functions that only note the call. Blend
// mode and mode word come straight from parameters 0 and 1 of the material, so a test sets them by
// writing those two words.
Tolva_RUVO_EnvironmentLinks RecordingLinks()
{
    Tolva_RUVO_EnvironmentLinks xLinks;
    xLinks.m_pfnSetDualMaterialConstants = [](Tolva_RUVO_EnvironmentCommands const& rxCommands, uint32_t,
                                              Tolva_MaterialResponse const* pxFirst,
                                              Tolva_MaterialResponse const* pxSecond) {
        g_xRecorded.m_axMaterialPairs.emplace_back(pxFirst, pxSecond);
        // True only when the commands name a child and no primary buffer. Opaque and decal strips
        // should give true, transparent ones false.
        g_xRecorded.m_abMaterialsOnChild.push_back(rxCommands.m_pxChild && !rxCommands.m_pxBuffer);
    };
    xLinks.m_pfnBindWaterPropertiesConstants = [](Tolva_RUVO_EnvironmentCommands const&, Tolva_MaterialResponse const*,
                                                  Tolva_MaterialResponse const*, bool bSecond) {
        g_xRecorded.m_abWaterSecond.push_back(bSecond);
    };
    xLinks.m_pfnGetBlendMode = [](Tolva_MaterialResponse const& rx) { return rx.m_auParameters[0]; };
    xLinks.m_pfnGetModeWord = [](Tolva_MaterialResponse const& rx) { return rx.m_auParameters[1]; };
    xLinks.m_pfnResolveMaterial = [](uint32_t uHash) -> Tolva_MaterialResponse const* {
        // The lower bound is tested first because the subtraction is unsigned: a hash of 0x0F
        // would wrap to a huge index. Hashes past the end of the list give null, as an unknown
        // material.
        return uHash >= 0x10 && uHash - 0x10 < g_apxMaterials.size() ? g_apxMaterials[uHash - 0x10] : nullptr;
    };
    xLinks.m_pfnCopyHDRColourToRefraction = [](uint32_t uOrder) { g_xRecorded.m_auRefractionCopies.push_back(uOrder); };
    xLinks.m_pfnSampleIrradiance = [](float const*) { ++g_xRecorded.m_iSampledIrradiance; };
    xLinks.m_pfnClearSphericalHarmonics = [] { ++g_xRecorded.m_iClears; };
    xLinks.m_pfnFinishEffectsAndRenderParticles = [] { ++g_xRecorded.m_iParticles; };
    return xLinks;
}

// Flag 1 marks a decal and flag 0x80 a water material that writes depth. Without slot 1 the slot
// holds -1, meaning no texture, and that changes the decal pipeline chosen.
Tolva_MaterialResponse MakeMaterial(uint32_t uHash, uint32_t uFlags = 0, uint32_t uBlend = 0, bool bSlot1 = true)
{
    Tolva_MaterialResponse xMaterial;
    xMaterial.m_uHash = uHash;
    xMaterial.m_uFlags = uFlags;
    xMaterial.m_auParameters[0] = uBlend;
    xMaterial.m_aiTextureSlots[1] = bSlot1 ? 5 : -1;
    return xMaterial;
}

// A device with frames, a full sampler table, every environment pipeline and
// a parallel pass with the deferred pass's two children.
class Tolva_Apple_EnvironmentRendererTest : public mtl_TestSupport::FrameFixture
{
protected:
    // The order matters: the pipelines must exist before the renderer is initialised, because it
    // finds them by hash, and the links must be set before EditLinks fills in the children and
    // targets, because SetLinks replaces the whole set.
    void SetUp() override
    {
        FrameFixture::SetUp();
        // Each table entry gets a sampler object of its own, so a test can recognise one entry by
        // its address.
        for (uint32_t d = 0; d < mtl::RUVOInterface::kuSamplerDescriptions; ++d)
            for (uint32_t v = 0; v < mtl::RUVOInterface::kuSamplerVariants; ++v)
                m_pxInterface->SetSamplerState(d, v, new MTL::SamplerState);
        Tolva_RUVO_PipelineManager::Initialise();
        std::vector<uint32_t> auHashes = {Renderer::kuAllowDecalsPipelineHash, Renderer::kuOtherShadowsPipelineHash,
                                          Renderer::kuOtherShadowsAlphaTestPipelineHash,
                                          Tolva_RUVO_FullScreenPass::kuHDRPipelineHash,
                                          Tolva_RUVO_FullScreenPass::kuLDRPipelineHash};
        for (uint32_t const* pu : {Renderer::kauTransparentPipelineHashes, Renderer::kauWaterPipelineHashes})
            auHashes.insert(auHashes.end(), pu, pu + 3);
        auHashes.insert(auHashes.end(), Renderer::kauDecalPipelineHashes, Renderer::kauDecalPipelineHashes + 4);
        // Only raster entry 2 gets shadow pipelines by name. Entry 1 stays without one, which the
        // initialisation test relies on.
        for (char const* szName : {"EnvironmentShadowPipeline_CSM2", "EnvironmentShadowAlphaTestPipeline_CSM2"})
            auHashes.push_back(Tolva_GetHashID(szName));
        Tolva_RUVO_Pipeline xRecord;
        xRecord.m_uVertexShader = 1;
        xRecord.m_uPixelShader = 2;
        for (uint32_t uHash : auHashes)
        {
            ASSERT_TRUE(Tolva_RUVO_PipelineManager::CreatePipeline(uHash, xRecord, false));
            mtl::Pipeline* const pxPipeline = Pipeline(uHash);
            // Where creation leaves no render state an empty one is put in, so that a pass has
            // something to bind.
            if (!pxPipeline->m_pxRenderPipelineState)
                pxPipeline->m_pxRenderPipelineState = new MTL::RenderPipelineState;
        }
        Renderer::Initialise();
        Renderer::SetLinks(RecordingLinks());
        g_xRecorded = {};

        MTL::TextureDescriptor xDesc;
        m_pxTarget = new MTL::Texture(xDesc, nullptr, nullptr, 0);
        m_xTargets.m_apxColour[0] = std::make_shared<Tolva_RUVO_TargetView>();
        m_xTargets.m_apxColour[0]->m_apxTextures = {m_pxTarget};
        BeginFrame();
        // The parent stays open for the whole test and holds the two children that the opaque and
        // decal passes record into. Metal runs the children of a parallel pass in the order they
        // were created, so the opaque child is made before the decal one.
        m_pxParent = std::make_unique<mtl::CommandBuffer>("Deferred", *m_pxDevice, mtl::CommandBufferSize::Small,
                                                          mtl::kSubResourceRenderer, mtl::CommandType::Render);
        m_pxParent->BeginRecording("Deferred", false);
        float const afClear[4] = {};
        m_pxParent->SubmitTargetSetup(m_xTargets, 0, afClear, true, false, false, false);
        m_pxParent->CreateChild(m_xOpaqueChild, "Environment");
        m_pxParent->CreateChild(m_xDecalChild, "Environment decals");
        // The links keep the addresses of fixture members, which stay valid until TearDown puts
        // the default links back.
        Renderer::EditLinks().m_pxEnvironmentChild = &m_xOpaqueChild;
        Renderer::EditLinks().m_pxEnvironmentDecalsChild = &m_xDecalChild;
        // One target setup serves lighting, reflection and depth alike; the tests look at the
        // recorded commands and not at the images.
        Renderer::EditLinks().m_pxHDRLightingTargetSetup = &m_xTargets;
        Renderer::EditLinks().m_pxWaterReflectionTargetSetup = &m_xTargets;
        Renderer::EditLinks().m_pxSceneDepthTargetSetup = &m_xTargets;
        // Drops the lines logged during set-up, so the counts in a test cover only what the test
        // caused.
        Tolva_CommandConsole_TestSupport::ClearStore();
    }
    // Metal wants child encoders ended before the parallel pass that made them, and the pass
    // before its command buffer, hence the order of the first lines. The rest clears static state
    // that would outlive the fixture. The parent is destroyed before the target texture it renders
    // to is released.
    void TearDown() override
    {
        m_xOpaqueChild.EndChildEncoding();
        m_xDecalChild.EndChildEncoding();
        m_pxParent->EndRecording(false, false, false);
        EndFrame();
        Renderer::Shutdown();
        Renderer::SetLinks(Renderer::DefaultLinks());
        Front::s_xIrradianceTextureHashes.clear();
        Front::s_bRefractiveStripsVisible = false;
        Tolva_RUVO_Shadows::g_pxCurrentShadowContext = nullptr;
        Tolva_RUVO_Shadows::g_uPipelineRasterOffset = 0;
        Tolva_CSM::s_uTextureSize = 0;
        g_apxMaterials.clear();
        Tolva_RUVO_PipelineManager::Shutdown();
        m_pxParent.reset();
        m_pxTarget->release();
        FrameFixture::TearDown();
    }
    // The defaults make a readable chunk: version 10, with flag 1 for the renderer's data and flag
    // 2 for the irradiance list. The same flag 2 decides whether Build writes the list, so flags
    // and data agree.
    bool Load(Chunk const& xChunk, uint32_t uFlags = 3, uint32_t uVersion = 10)
    {
        Bytes const axBytes = xChunk.Build((uFlags & 2) != 0);
        Tolva_Chunk_Memory_Stream xStream(axBytes.data(), static_cast<unsigned>(axBytes.size()));
        return Renderer::ReadFromChunkStream(uVersion, uFlags, xStream);
    }
    static mtl::Pipeline* Pipeline(uint32_t uHash) { return Tolva_RUVO::GetPipeline(uHash, 0); }
    // Commands of one kind recorded on a device command buffer.
    static size_t Count(MTL::CommandBuffer const* pxBuffer, CommandKind eKind)
    {
        size_t uCount = 0;
        for (MTL::Command const& rxCommand : pxBuffer->StandIn_Commands())
            uCount += rxCommand.eKind == eKind;
        return uCount;
    }
    // A recording shadow command buffer made the current shadow context,
    // raster entry 2.
    mtl::CommandBuffer& OpenShadowBuffer()
    {
        // The caller has to end the recording. TearDown clears only the global pointer and the
        // raster offset.
        mtl::CommandBuffer& rxShadow = *m_pxInterface->GetNextFreeCommandBuffer();
        rxShadow.BeginRecording("Shadows", false);
        float const afClear[4] = {};
        rxShadow.SubmitTargetSetup(m_xTargets, 0, afClear, false, false, false, false);
        Tolva_RUVO_Shadows::g_pxCurrentShadowContext = &rxShadow;
        Tolva_RUVO_Shadows::g_uPipelineRasterOffset = 2;
        return rxShadow;
    }
    // Draws of both children arrive on the parent's device command buffer, so this one count
    // covers the opaque and the decal pass together.
    size_t ChildDraws() const { return Count(m_pxParent->GetMTLCommandBuffer(), CommandKind::DrawIndexed); }
    // Runs the decal (or opaque) pass over strips of the given materials.
    void RunPass(uint32_t uType, std::vector<Tolva_MaterialResponse const*> const& apxMaterials)
    {
        // Runs the calls in the order the passes need: set-up, index buffer, vertex buffer,
        // strips, clean-up. The ASSERT leaves only this function, so after a failed set-up the
        // calling test goes on.
        ASSERT_TRUE(Front::Platform_PreRenderSetup(uType));
        Front::Platform_BindIndexBuffer(0, uType);
        Front::Platform_BindVertexBuffer(0, uType, 0);
        // The strip calls take these two by reference and keep the last bound pair in them.
        // Starting at null makes the first strip bind its materials, and keeping them local lets
        // two threads run this function at once.
        Tolva_MaterialResponse const* pxLastFirst = nullptr;
        Tolva_MaterialResponse const* pxLastSecond = nullptr;
        for (Tolva_MaterialResponse const* pxMaterial : apxMaterials)
        {
            // Opaque strips take the direct call, which also draws decal materials; the per-strip
            // hook passes those over in the opaque pass.
            if (uType == Front::TOLVA_ENV_RENDER_OPAQUE)
                Front::Platform_RenderOpaqueStrip(&Front::s_axStrips[0], pxMaterial, nullptr, pxLastFirst,
                                                  pxLastSecond, 0);
            else
                Front::Platform_PerStripRender(uType, &Front::s_axStrips[0], pxMaterial, nullptr, pxLastFirst,
                                               pxLastSecond, 0);
        }
        Front::Platform_PostRenderCleanup(uType);
    }

    // Released by hand in TearDown, after the parent has gone.
    MTL::Texture* m_pxTarget = nullptr;
    Tolva_RUVO_TargetSetup m_xTargets;
    std::unique_ptr<mtl::CommandBuffer> m_pxParent;
    mtl::ChildCommandBuffer m_xOpaqueChild;
    mtl::ChildCommandBuffer m_xDecalChild;
};

// ---------------------------------------------------------------------------

TEST_F(Tolva_Apple_EnvironmentRendererTest, AcceptedChunkMakesBuffersAndStrips)
{
    ASSERT_TRUE(Load(GoodChunk()));
    ASSERT_EQ(2u, Renderer::GetNumVertexBuffers());
    ASSERT_EQ(1u, Renderer::GetNumIndexBuffers());
    EXPECT_EQ(6u * 52, Renderer::GetVertexBuffer(0)->GetLength());
    EXPECT_EQ(4u * 52, Renderer::GetVertexBuffer(1)->GetLength());
    EXPECT_EQ(9u * 2, Renderer::GetIndexBuffer(0)->GetLength());
    EXPECT_EQ(mtl::ResourceType::IndexBuffer, Renderer::GetIndexBuffer(0)->GetResourceType());
    // The vertex data follows the strips; the index data follows the vertex data.
    auto const* pucVertices = static_cast<unsigned char const*>(Renderer::GetVertexBuffer(1)->MapUnsafe());
    // Buffer 1 starts at byte 312 of the data, and 312 x 7 = 2184, which is 136 modulo 256.
    // Reading from a wrong offset would show a different value here.
    EXPECT_EQ(static_cast<unsigned char>(6 * 52 * 7), pucVertices[0]);
    auto const* pucIndices = static_cast<unsigned char const*>(Renderer::GetIndexBuffer(0)->MapUnsafe());
    // Four 16-bit indices, low byte first: 0, 1, 2 and then 0 again. This shows that the index
    // data starts right after all 520 bytes of vertices.
    EXPECT_EQ((std::vector<unsigned char>{0, 0, 1, 0, 2, 0, 0, 0}), std::vector<unsigned char>(pucIndices, pucIndices + 8));
    ASSERT_EQ(2u, Front::s_axStrips.size());
    EXPECT_EQ(6u, Front::s_axStrips[1].m_uFirstIndex);
    EXPECT_EQ(std::vector<unsigned int>{0xAB}, Front::s_xIrradianceTextureHashes);
    EXPECT_EQ(0u, CountLines(L"Environment"));

    // Reset drops the buffers and the front's strips together, so no strip is left naming a buffer
    // that has gone.
    Renderer::Reset();
    EXPECT_EQ(0u, Renderer::GetNumVertexBuffers());
    EXPECT_EQ(0u, Renderer::GetNumIndexBuffers());
    EXPECT_TRUE(Front::s_axStrips.empty());
}

TEST_F(Tolva_Apple_EnvironmentRendererTest, OtherVersionsAndFlagsAreNotRead)
{
    Bytes const axBytes = GoodChunk().Build(true);
    // The first two pairs have a version other than 10, and the third has version 10 without flag
    // 1. All of them are passed over silently: the stream stays at 0 and nothing is logged, unlike
    // a damaged chunk.
    for (auto [uVersion, uFlags] : {std::pair{9u, 3u}, std::pair{11u, 1u}, std::pair{10u, 2u}})
    {
        Tolva_Chunk_Memory_Stream xStream(axBytes.data(), static_cast<unsigned>(axBytes.size()));
        EXPECT_FALSE(Renderer::ReadFromChunkStream(uVersion, uFlags, xStream)) << uVersion;
        EXPECT_EQ(0u, xStream.GetPosition()) << uVersion;
    }
    EXPECT_EQ(0u, CountLines(L"Environment"));
}

// A refused chunk must leave the loaded level whole, so the checks on the data have to be finished
// before anything is replaced. The good chunk is loaded once, and each damaged copy is tried on
// top of it.
TEST_F(Tolva_Apple_EnvironmentRendererTest, DamagedChunksAreRefusedAndKeepTheLoadedLevel)
{
    ASSERT_TRUE(Load(GoodChunk()));
    // Each row breaks one number. Index range: 6 + 4 = 10 of 9 indices. Vertex range: 2 + 3 = 5 of
    // 4 vertices. In the wrapping row 0xFFFFFFFF + 6 is 5 in 32 bits, which would look valid if
    // the sum were not widened or the check not arranged as a subtraction. The huge vertex count
    // becomes 0 bytes in a 32-bit product with 52.
    struct Case
    {
        char const* m_szWhat;
        void (*m_pfnDamage)(Chunk&);
    } const axCases[] = {
        {"missing vertex buffer", [](Chunk& r) { r.m_axStrips[1].m_uVertexBuffer = 2; }},
        {"missing index buffer", [](Chunk& r) { r.m_axStrips[0].m_uIndexBuffer = 1; }},
        {"index range past the buffer", [](Chunk& r) { r.m_axStrips[1].m_uIndexCount = 4; }},
        {"vertex range past the buffer", [](Chunk& r) { r.m_axStrips[1].m_uFirstVertex = 2; }},
        {"range that wraps", [](Chunk& r) { r.m_axStrips[0].m_uFirstIndex = 0xFFFFFFFFu; }},
        {"vertex count past the entry", [](Chunk& r) { r.m_auVertexCounts[0] = 0x40000000u; }},
        {"index value past the vertex buffer", [](Chunk& r) { r.m_iLastIndex = 3; }},   // strip 1: vertex 1 + 3 of 4
        {"index value far past the vertex buffer", [](Chunk& r) { r.m_iLastIndex = 0xFFFF; }},
        {"buffer data cut short", [](Chunk& r) { r.m_uDataCut = 1; }},
        {"no buffer data at all", [](Chunk& r) { r.m_uDataCut = 600; }},
    };
    for (Case const& rxCase : axCases)
    {
        Chunk xChunk = GoodChunk();
        // A hash other than the loaded 0xAB, so a refused chunk that still handed over its list
        // would be noticed.
        xChunk.m_auIrradiance = {0xCD};
        rxCase.m_pfnDamage(xChunk);
        EXPECT_FALSE(Load(xChunk)) << rxCase.m_szWhat;
        // One line is expected in every round, so each count has to cover only the lines since the
        // one before.
        EXPECT_EQ(1u, CountLines(L"Environment: chunk refused")) << rxCase.m_szWhat;
        EXPECT_EQ(2u, Renderer::GetNumVertexBuffers()) << rxCase.m_szWhat;
        EXPECT_EQ(2u, Front::s_axStrips.size()) << rxCase.m_szWhat;
        EXPECT_EQ(std::vector<unsigned int>{0xAB}, Front::s_xIrradianceTextureHashes) << rxCase.m_szWhat;
    }
    // Counts that claim more than the data holds: the top bytes of the
    // irradiance, vertex-buffer and strip counts.
    for (size_t uOffset : {3u, 11u, 31u})
    {
        Bytes axBytes = GoodChunk().Build(true);
        // Setting the top byte to 0x10 turns an irradiance count of 1 into 0x10000001, and the
        // other two counts from 2 into 0x10000002. The reader has to compare a count with the
        // bytes left before it reserves memory or loops over it.
        axBytes[uOffset] = 0x10;
        Tolva_Chunk_Memory_Stream xStream(axBytes.data(), static_cast<unsigned>(axBytes.size()));
        EXPECT_FALSE(Renderer::ReadFromChunkStream(10, 3, xStream)) << uOffset;
        EXPECT_EQ(1u, CountLines(L"Environment: chunk refused")) << uOffset;
    }
    EXPECT_EQ(2u, Front::s_axStrips.size());
}

// A level read on the loader's thread: neither its strips chunk's hashes
// nor a hash chunk's reach the render task's list before the frame point,
// and then the list the load read last is the one taken, whichever came
// first.
TEST_F(Tolva_Apple_EnvironmentRendererTest, IrradianceHashesReadOnTheLoaderComeInAtTheFramePointInTheLoadsOrder)
{
    // A hash chunk is a count and then the hashes, here two of them: 5 and 6.
    auto const ReadHashChunk = [] {
        Bytes const axBytes = {2, 0, 0, 0, 5, 0, 0, 0, 6, 0, 0, 0};
        Tolva_Chunk_Memory_Stream xStream(axBytes.data(), static_cast<unsigned>(axBytes.size()));
        Tolva_RecordReader xIn(xStream);
        return Front::ReadIrradianceTextureHashes(xIn);
    };
    struct Case
    {
        char const* m_szWhat;
        bool m_bHashChunkLast;
        std::vector<unsigned int> m_auTaken;
    } const axCases[] = {
        {"strips chunk, then hash chunk", true, {5u, 6u}},
        {"hash chunk, then strips chunk", false, {0xABu}},
    };
    // Names this thread as the main one, so a load on another thread is prepared and held back
    // instead of being installed at once.
    Tolva_Core::Platform_SetMainThread();
    for (Case const& rxCase : axCases)
    {
        // Stands for the list in use while the next level loads; it must survive until the frame
        // point.
        Front::s_xIrradianceTextureHashes = {0x77u};
        bool bStrips = false, bHashes = false;
        std::thread xLoader([&] {
            if (!rxCase.m_bHashChunkLast)
                bHashes = ReadHashChunk();
            bStrips = Load(GoodChunk());
            if (rxCase.m_bHashChunkLast)
                bHashes = ReadHashChunk();
        });
        // The join comes before the lists and both flags are read, so the checks do not race with
        // the loader.
        xLoader.join();
        EXPECT_TRUE(bStrips && bHashes) << rxCase.m_szWhat;
        EXPECT_EQ(std::vector<unsigned int>{0x77u}, Front::s_xIrradianceTextureHashes) << rxCase.m_szWhat;
        // This call is the frame point. The list read last replaces the one in use and is not
        // added to it: strips then hashes gives 5 and 6, the other order gives 0xAB.
        EXPECT_TRUE(Front::InstallPreparedStrips()) << rxCase.m_szWhat;
        EXPECT_EQ(rxCase.m_auTaken, Front::s_xIrradianceTextureHashes) << rxCase.m_szWhat;
        EXPECT_EQ(2u, Front::s_axStrips.size()) << rxCase.m_szWhat;
    }
    // The mark is shared by all tests, so it is removed here and later loads install directly
    // again.
    Tolva_Core::Platform_ForgetMainThread();
}

TEST_F(Tolva_Apple_EnvironmentRendererTest, ResourceFileEntriesReadOnlyTheirOwnBytes)
{
    Tolva_TestContentRoots xRoots;
    // Built without the irradiance list because the header below carries flag 1 only.
    Bytes const axChunk = GoodChunk().Build(false);
    Bytes axFile = axChunk;
    // Without these bytes, reading past the entry would fail at the end of the file and look like
    // a proper refusal. With them, an unbounded read of the short entry would succeed, and the
    // test would notice.
    axFile.insert(axFile.end(), 64, 0x5A);   // the next entry
    xRoots.WriteBundleFile("level.bin", axFile);
    int const iHandle = Tolva_FileAccess::Open("level.bin");
    ASSERT_GE(iHandle, 0);
    Tolva_Chunk_Header xHeader;
    xHeader.m_iVersion = 10;
    xHeader.m_uFlags = 1;
    xHeader.m_auExtraWords[0] = Tolva_Chunk_ResourceFile::RESOURCE_RENDERER;
    xHeader.m_auExtraWords[1] = 0;
    struct Case
    {
        uint32_t m_uSize;
        bool m_bRead;
    };
    // An entry one byte short: the buffers pass it and the chunk is refused.
    for (Case const xCase : {Case{uint32_t(axChunk.size()), true}, Case{uint32_t(axChunk.size() - 1), false}})
    {
        // Empties the renderer, so the zero buffers expected after the refusal cannot be left over
        // from the accepted round.
        Renderer::Reset();
        ASSERT_TRUE(Tolva_FileAccess::SeekFile(iHandle, 0));
        xHeader.m_auExtraWords[2] = xCase.m_uSize;
        EXPECT_EQ(xCase.m_bRead, Tolva_Chunk_ResourceFile::Platform_Process(xHeader, iHandle, "environment"));
        // The file ends up just past the entry in both cases. Whoever reads the next entry depends
        // on that even when this one was refused.
        EXPECT_EQ(xCase.m_uSize, Tolva_FileAccess::GetFilePosition(iHandle));
        EXPECT_EQ(xCase.m_bRead ? 2u : 0u, Renderer::GetNumVertexBuffers());
        EXPECT_EQ(xCase.m_bRead ? 0u : 1u, CountLines(L"Environment: chunk refused"));
    }
    Tolva_FileAccess::Close(iHandle);
}

TEST_F(Tolva_Apple_EnvironmentRendererTest, InitialiseMakesTheListsAndFindsThePipelinesByHash)
{
    struct List
    {
        mtl::CommandBufferRing* m_pxRing;
        char const* m_szName;
        uint32_t m_uUniformBytes;
    } const axLists[] = {
        {Renderer::GetOpaqueContext(), "Environment - opaque_0", 524288},
        {Renderer::GetDecalContext(), "Environment - decals_1", 524288},
        {Renderer::GetTransparentContext(), "Environment - transparent_2", 524288},
        {Renderer::GetWaterReflectionsContext(), "Environment - water reflections_0", 16384},
        {Renderer::GetWaterContext(), "Environment - water_0", 16384},
        {Renderer::GetWaterDepthOnlyContext(), "Environment - water depth only_0", 16384},
    };
    for (List const& rxList : axLists)
    {
        ASSERT_NE(nullptr, rxList.m_pxRing) << rxList.m_szName;
        size_t const uLength = std::strlen(rxList.m_szName);
        // The last digit of the name is the ring entry to look at: "decals_1" asks for entry 1.
        // The list must therefore name entries with a single digit.
        mtl::CommandBuffer* const pxBuffer = rxList.m_pxRing->Get(rxList.m_szName[uLength - 1] - '0');
        EXPECT_STREQ(rxList.m_szName, pxBuffer->GetName());
        EXPECT_EQ(mtl::CommandType::Render, pxBuffer->GetCommandType());
        EXPECT_EQ(Renderer::kuSubResourceType, pxBuffer->GetSubResourceType());
    }
    EXPECT_EQ(Pipeline(0x73353765u), Renderer::GetAllowDecalsPipeline());
    // Entry 2 is found through the name registered in SetUp, and entry 1 is null because that name
    // was not registered. The checks with literal values pin down the hashes that assets refer to.
    EXPECT_EQ(Pipeline(Tolva_GetHashID("EnvironmentShadowPipeline_CSM2")), Renderer::GetEnvShadowsPipeline(2));
    EXPECT_EQ(nullptr, Renderer::GetEnvShadowsPipeline(1));   // none under that name
    EXPECT_EQ(Pipeline(0x0FE97CFFu), Renderer::GetEnvShadowsAlphaTestPipeline(4));
    EXPECT_EQ(Pipeline(0xCC26FEB2u), Renderer::GetEnvDecalPipeline(3));
    EXPECT_EQ(Pipeline(0x5BA84C1Au), Renderer::GetWaterPipeline(2));
    // TearDown shuts the renderer down again after this, so Shutdown has to accept a second call.
    Renderer::Shutdown();
    EXPECT_EQ(nullptr, Renderer::GetOpaqueContext());
    EXPECT_EQ(nullptr, Renderer::GetAllowDecalsPipeline());
}

TEST_F(Tolva_Apple_EnvironmentRendererTest, OpaqueStripsSetMaterialsOncePerPairAndSkipDecalMaterials)
{
    ASSERT_TRUE(Load(GoodChunk()));
    Tolva_MaterialResponse const xStone = MakeMaterial(0x10);
    Tolva_MaterialResponse const xGrass = MakeMaterial(0x11);
    Tolva_MaterialResponse const xDecal = MakeMaterial(0x12, 1);
    // Four strips give three draws and two bindings: the second stone strip finds its pair already
    // bound, the strip without a material is left out, and grass binds a new pair.
    RunPass(Front::TOLVA_ENV_RENDER_OPAQUE, {&xStone, &xStone, nullptr, &xGrass});
    EXPECT_EQ(3u, ChildDraws());   // no draw without a first material
    ASSERT_EQ(2u, g_xRecorded.m_axMaterialPairs.size());
    EXPECT_EQ(&xGrass, g_xRecorded.m_axMaterialPairs[1].first);
    EXPECT_EQ((std::vector<bool>{true, true}), g_xRecorded.m_abMaterialsOnChild);
    // The spherical harmonics are cleared once for the pass, not for each strip.
    EXPECT_EQ(1, g_xRecorded.m_iClears);
    EXPECT_EQ(Renderer::GetAllowDecalsPipeline(), m_xOpaqueChild.GetBindingState().m_pxCurrentPipeline);

    // Through the per-strip hook the opaque pass passes decal materials over.
    g_xRecorded = {};
    Tolva_MaterialResponse const* pxLastFirst = nullptr;
    Tolva_MaterialResponse const* pxLastSecond = nullptr;
    ASSERT_TRUE(Front::Platform_PreRenderSetup(Front::TOLVA_ENV_RENDER_OPAQUE));
    Front::Platform_PerStripRender(Front::TOLVA_ENV_RENDER_OPAQUE, &Front::s_axStrips[0], &xDecal, nullptr,
                                   pxLastFirst, pxLastSecond, 0);
    // Still the three draws from before: the decal strip added none and bound no material.
    EXPECT_EQ(3u, ChildDraws());
    EXPECT_TRUE(g_xRecorded.m_axMaterialPairs.empty());
    Front::Platform_PostRenderCleanup(Front::TOLVA_ENV_RENDER_OPAQUE);
    // An unknown pass type is refused at set-up.
    EXPECT_FALSE(Front::Platform_PreRenderSetup(7));
}

TEST_F(Tolva_Apple_EnvironmentRendererTest, DecalPassChoosesThePipelineByBlendModeAndSlot1)
{
    ASSERT_TRUE(Load(GoodChunk()));
    struct Case
    {
        uint32_t m_uBlend;
        bool m_bSlot1;
        uint32_t m_uEntry;
    } const axCases[] = {{0, true, 0}, {0, false, 1}, {1, true, 2}, {2, false, 3}};
    Tolva_MaterialResponse const xPlain = MakeMaterial(0x20);
    for (Case const& rxCase : axCases)
    {
        Tolva_MaterialResponse const xDecal = MakeMaterial(0x21, 1, rxCase.m_uBlend, rxCase.m_bSlot1);
        // In these cases the entry is 0 or 1 for blend mode 0 and 2 or 3 for another mode, and a
        // missing slot 1 picks the odd one. Blend 2 without slot 1 gives 2 + 1 = 3.
        EXPECT_EQ(rxCase.m_uEntry, Renderer::DecalPipelineEntry(xDecal));
        ASSERT_TRUE(Front::Platform_PreRenderSetup(Front::TOLVA_ENV_RENDER_DECALS));
        // Fresh pointers for each round, so the material is bound again and the pipeline choice is
        // really made.
        Tolva_MaterialResponse const* pxLastFirst = nullptr;
        Tolva_MaterialResponse const* pxLastSecond = nullptr;
        Front::Platform_PerStripRender(Front::TOLVA_ENV_RENDER_DECALS, &Front::s_axStrips[0], &xDecal, nullptr,
                                       pxLastFirst, pxLastSecond, 0);
        EXPECT_EQ(Renderer::GetEnvDecalPipeline(rxCase.m_uEntry), m_xDecalChild.GetBindingState().m_pxCurrentPipeline)
            << rxCase.m_uEntry;
        // A strip leaving the decals returns to the pipeline that allows them.
        Front::Platform_PerStripRender(Front::TOLVA_ENV_RENDER_DECALS, &Front::s_axStrips[0], &xPlain, nullptr,
                                       pxLastFirst, pxLastSecond, 0);
        // Without this switch back, a plain strip after a decal would be drawn with the decal's
        // blending.
        EXPECT_EQ(Renderer::GetAllowDecalsPipeline(), m_xDecalChild.GetBindingState().m_pxCurrentPipeline);
        Front::Platform_PostRenderCleanup(Front::TOLVA_ENV_RENDER_DECALS);
    }
}

TEST_F(Tolva_Apple_EnvironmentRendererTest, TransparentPassSubmitsAtOrder33WithRefractionOnlyWhenVisible)
{
    ASSERT_TRUE(Load(GoodChunk()));
    // Without refraction, blend modes 0, 1 and 2 map to entries 0, 2 and 1, so the mode is not
    // itself the index. When a refractive strip is visible, blend mode 1 goes to entry 0 instead
    // of 2.
    struct Case
    {
        bool m_bRefractive;
        uint32_t m_uBlend;
        uint32_t m_uEntry;   // of the transparent pipelines
    } const axCases[] = {{false, 0, 0}, {false, 1, 2}, {false, 2, 1}, {true, 1, 0}};
    for (Case const& rxCase : axCases)
    {
        g_xRecorded = {};
        Front::s_bRefractiveStripsVisible = rxCase.m_bRefractive;
        Tolva_MaterialResponse const xGlass = MakeMaterial(0x30, 0, rxCase.m_uBlend);
        ASSERT_TRUE(Front::Platform_PreRenderSetup(Front::TOLVA_ENV_RENDER_TRANSPARENT));
        Front::Platform_BindIndexBuffer(0, Front::TOLVA_ENV_RENDER_TRANSPARENT);
        Tolva_MaterialResponse const* pxLastFirst = nullptr;
        Tolva_MaterialResponse const* pxLastSecond = nullptr;
        // The same strip twice, to show that this pass binds its material and samples irradiance
        // for each strip, where the opaque pass skips a repeated pair.
        for (int i = 0; i < 2; ++i)
            Front::Platform_PerStripRender(Front::TOLVA_ENV_RENDER_TRANSPARENT, &Front::s_axStrips[0], &xGlass,
                                           nullptr, pxLastFirst, pxLastSecond, 0);
        std::vector<mtl::CommandBuffer*> const& rxBucket = m_pxInterface->GetBucket(33);
        // Nothing is submitted while strips are recorded; the clean-up does it. The bucket is held
        // by reference, so the same name shows the new buffer afterwards.
        ASSERT_TRUE(rxBucket.empty());
        Front::Platform_PostRenderCleanup(Front::TOLVA_ENV_RENDER_TRANSPARENT);
        ASSERT_EQ(1u, rxBucket.size());
        EXPECT_EQ(Renderer::GetTransparentPipeline(rxCase.m_uEntry),
                  rxBucket[0]->GetBindingState().m_pxCurrentPipeline);
        EXPECT_EQ(2u, Count(rxBucket[0]->GetMTLCommandBuffer(), CommandKind::DrawIndexed));
        EXPECT_EQ(rxCase.m_bRefractive ? std::vector<uint32_t>{33} : std::vector<uint32_t>{},
                  g_xRecorded.m_auRefractionCopies);
        EXPECT_EQ((std::vector<bool>{false, false}), g_xRecorded.m_abMaterialsOnChild);   // every strip, primary
        EXPECT_EQ(2, g_xRecorded.m_iSampledIrradiance);
        // A new frame empties the bucket, so the next round can again expect exactly one buffer.
        EndFrame();
        BeginFrame();
    }
}

TEST_F(Tolva_Apple_EnvironmentRendererTest, ShadowStripsUseTheRasterEntryAndNoVertexCount)
{
    ASSERT_TRUE(Load(GoodChunk()));
    mtl::CommandBuffer& rxShadow = OpenShadowBuffer();
    ASSERT_TRUE(Front::Platform_ShadowPreRenderSetup(nullptr, nullptr, false));
    Tolva_MaterialResponse const xLeaves = MakeMaterial(0x40);
    // Vertex type 3 selects the alpha-tested pipeline and 0 the plain one. Both use raster entry
    // 2, which OpenShadowBuffer set.
    for (uint32_t uVertexType : {3u, 0u})
    {
        Front::Platform_ShadowSetupPass(uVertexType, false, nullptr);
        EXPECT_EQ(uVertexType == 3 ? Renderer::GetEnvShadowsAlphaTestPipeline(2) : Renderer::GetEnvShadowsPipeline(2),
                  rxShadow.GetBindingState().m_pxCurrentPipeline);
        Front::Platform_BindIndexBuffer(0, 0);
        Front::Platform_BindVertexBuffer(1, 0, uVertexType);
        Front::Platform_RenderShadowStrip(&Front::s_axStrips[1], &xLeaves, 1, uVertexType, false);
    }
    std::vector<MTL::Command> axDraws;
    for (MTL::Command const& rxCommand : rxShadow.GetMTLCommandBuffer()->StandIn_Commands())
        if (rxCommand.eKind == CommandKind::DrawIndexed)
            axDraws.push_back(rxCommand);
    ASSERT_EQ(2u, axDraws.size());
    EXPECT_EQ(3u, axDraws[0].b);       // index count
    // The index offset is recorded in bytes: first index 6 x 2 bytes = 12. The base vertex is the
    // strip's first vertex, so its index values can start at 0.
    EXPECT_EQ(6u * 2, axDraws[0].d);   // from the strip's first index
    EXPECT_EQ(1u, axDraws[0].f);       // vertices from the first vertex
    Front::Platform_RenderShadowCleanup();
    // The clean-up clears the index count in the draw state, and the strip call that follows it
    // draws nothing. Strips must therefore come between set-up and clean-up.
    EXPECT_EQ(0u, rxShadow.GetDrawState().m_uIndexCount);
    Front::Platform_RenderShadowStrip(&Front::s_axStrips[1], &xLeaves, 1, 0, false);   // after clean-up: nothing
    EXPECT_EQ(2u, Count(rxShadow.GetMTLCommandBuffer(), CommandKind::DrawIndexed));
    rxShadow.EndRecording();
}

TEST_F(Tolva_Apple_EnvironmentRendererTest, WaterPassesRecordAtOrders29To31OnlyForLevelsWithWater)
{
    Chunk xChunk = GoodChunk();
    // A third strip to carry the hidden material; its hash is changed to 0x12 further down, after
    // loading.
    xChunk.m_axStrips.push_back(MakeStrip(1, 0, 4, 0, 3, 0x11));
    ASSERT_TRUE(Load(xChunk));
    // Plays the frame's part: set-up, the visible strips, clean-up. Strips given one by one go
    // into the reflections with the material passed here. The surface and depth draws come from
    // the clean-up, which finds materials by the hash in each strip.
    auto const Run = [] {
        Front::Platform_RenderWaterSetup();
        Front::Platform_BindIndexBuffer(0, Front::TOLVA_ENV_RENDER_TRANSPARENT);
        Tolva_MaterialResponse const* const pxWater = g_apxMaterials.empty() ? nullptr : g_apxMaterials[0];
        for (Strip const* pxStrip : Front::s_apxVisibleWaterStrips)
            Front::Platform_RenderWaterStrip(pxStrip, pxWater, nullptr, 0);
        Front::Platform_RenderWaterCleanup();
    };
    Run();   // no water strips in the level
    for (uint32_t uOrder : {29u, 30u, 31u})
        EXPECT_TRUE(m_pxInterface->GetBucket(uOrder).empty()) << uOrder;
    EXPECT_EQ(0, g_xRecorded.m_iParticles);
    // Without water strips the reflection buffer is not even opened, so nothing is left that would
    // need ending.
    EXPECT_FALSE(Renderer::GetWaterReflectionsContext()->Get(0)->IsRecording());

    Tolva_MaterialResponse const xDeep = MakeMaterial(0x10, 0x80);   // writes depth
    Tolva_MaterialResponse const xShallow = MakeMaterial(0x11);
    Tolva_MaterialResponse xHidden = MakeMaterial(0x12, 0x80);
    // Mode 2 hides the strip from the surface and from the depth pass, although its flags ask for
    // depth.
    xHidden.m_uRenderMode = 2;
    g_apxMaterials = {&xDeep, &xShallow, &xHidden};
    Front::s_axStrips[2].m_uMaterialHash = 0x12;
    // These are pointers into the front's strip array, so the array must not grow or be reloaded
    // while they are in use.
    Front::s_apxWaterStrips = {&Front::s_axStrips[0], &Front::s_axStrips[1], &Front::s_axStrips[2]};
    Front::s_apxVisibleWaterStrips = Front::s_apxWaterStrips;
    Front::s_axStrips[1].m_uMaterialHash = 0x11;
    Run();
    struct Expected
    {
        uint32_t m_uOrder;
        size_t m_uDraws;
    } const axExpected[] = {{29, 3}, {30, 2}, {31, 1}};   // the hidden strip and the shallow one's depth left out
    for (Expected const& rxExpected : axExpected)
    {
        std::vector<mtl::CommandBuffer*> const& rxBucket = m_pxInterface->GetBucket(rxExpected.m_uOrder);
        ASSERT_EQ(1u, rxBucket.size()) << rxExpected.m_uOrder;
        EXPECT_EQ(rxExpected.m_uDraws, Count(rxBucket[0]->GetMTLCommandBuffer(), CommandKind::DrawIndexed))
            << rxExpected.m_uOrder;
    }
    EXPECT_EQ(Renderer::GetWaterPipeline(2), m_pxInterface->GetBucket(31)[0]->GetBindingState().m_pxCurrentPipeline);
    EXPECT_EQ(std::vector<uint32_t>{29}, g_xRecorded.m_auRefractionCopies);
    EXPECT_EQ(1, g_xRecorded.m_iParticles);
    // Reflections bind the first material's block only; the surface both.
    EXPECT_EQ((std::vector<bool>{false, false, false, true, true, false}), g_xRecorded.m_abWaterSecond);
}

TEST_F(Tolva_Apple_EnvironmentRendererTest, WaterShadowBlockFollowsTheSunAndTheCascadeSize)
{
    Tolva_RUVO_EnvironmentLinks xLinks;
    Renderer::WaterShadowParams xBlock;
    // Fills the block with a pattern that is not zero, so the check for zeros proves that the
    // function wrote each word.
    std::memset(&xBlock, 0x7F, sizeof xBlock);
    Tolva_CSM::s_uTextureSize = 2048;
    Renderer::FillWaterShadowParams(xLinks, xBlock);   // no sun: all zero
    for (float f : xBlock.m_afWords)
        ASSERT_EQ(0.0f, f);

    xLinks.m_bHasSun = true;
    xLinks.m_xSun.m_afDirection[1] = 1.0f;
    xLinks.m_xSun.m_afColour[0] = 0.5f;
    xLinks.m_xSun.m_afCascadeRadius[0] = 10.0f;
    xLinks.m_xSun.m_afCascadeRadius[3] = 40.0f;
    xLinks.m_xSun.m_afCascade3Matrix[5] = 3.0f;
    xLinks.m_xSun.m_fStrength = 0.8f;
    struct Case
    {
        // The cascade size picks one of two values and does not scale it: 512 gives 2048, while
        // 1024 and 2048 both give 4096. Words 30, 33 and 35 are offsets divided by that value, so
        // for 4096 word 30 is -1/4096.
        uint32_t m_uTextureSize;
        float m_fG;
    } const axCases[] = {{2048, 4096.0f}, {512, 2048.0f}, {1024, 4096.0f}};
    for (Case const& rxCase : axCases)
    {
        Tolva_CSM::s_uTextureSize = rxCase.m_uTextureSize;
        Renderer::FillWaterShadowParams(xLinks, xBlock);
        float const* pf = xBlock.m_afWords;
        EXPECT_EQ(rxCase.m_fG, pf[37]) << rxCase.m_uTextureSize;
        EXPECT_FLOAT_EQ(-1.0f / rxCase.m_fG, pf[30]);
        EXPECT_FLOAT_EQ(1.366f / rxCase.m_fG, pf[35]);
        EXPECT_FLOAT_EQ(-0.366f / rxCase.m_fG, pf[33]);
    }
    float const* pf = xBlock.m_afWords;
    EXPECT_EQ(3.0f, pf[5]);
    // The sun's direction is stored negated: a y of 1 becomes -1.
    EXPECT_EQ(-1.0f, pf[17]);
    // The radius of cascade 0 as a share of the radius of cascade 3: 10 / 40 = 0.25.
    EXPECT_EQ(0.25f, pf[20]);
    EXPECT_EQ(1.0f, pf[24]);
    EXPECT_FLOAT_EQ(0.8f, pf[36]);
}

TEST_F(Tolva_Apple_EnvironmentRendererTest, WaterSurfaceBindsABlankTextureForTheShadowMapWithoutASun)
{
    Tolva_RUVO_SurfaceCreateInfo xInfo;
    xInfo.m_xFormat = Tolva_RUVO_Format::Make(TOLVA_RUVO_CHANNELFORMAT_R8G8B8A8, TOLVA_RUVO_NUMERICFORMAT_UNORM);
    xInfo.m_uWidth = 4;
    xInfo.m_uHeight = 4;
    std::unique_ptr<mtl::Texture> const pxShadowMap(mtl::Texture::CreateMemorylessTarget(xInfo));
    MTL::Texture* const pxShadowTexture = pxShadowMap->GetCurrentEntry().m_pxTexture;
    ASSERT_NE(nullptr, pxShadowTexture);
    g_pxShadowMap = pxShadowMap.get();
    // The link returns the map in both rounds, so only the sun flag decides whether it is bound.
    Renderer::EditLinks().m_pfnLastCascadeShadowMap = [] { return g_pxShadowMap; };
    ASSERT_TRUE(Load(GoodChunk()));
    // One water strip is enough to make the water passes record. None is visible, so the check
    // looks at bindings made outside the strip draws.
    Front::s_apxWaterStrips = {&Front::s_axStrips[0]};
    for (bool bSun : {false, true})
    {
        Renderer::EditLinks().m_bHasSun = bSun;
        Front::Platform_RenderWaterSetup();
        Front::Platform_RenderWaterCleanup();
        std::vector<mtl::CommandBuffer*> const& rxBucket = m_pxInterface->GetBucket(30);
        ASSERT_FALSE(rxBucket.empty());
        bool bBound = false;
        // Looks for the shadow texture at any fragment slot, so the test does not depend on the
        // slot number. Both rounds run in one frame, so the newest buffer in the bucket is the one
        // to search.
        for (MTL::Command const& rxCommand : rxBucket.back()->GetMTLCommandBuffer()->StandIn_Commands())
            bBound |= rxCommand.eKind == CommandKind::SetFragmentTexture && rxCommand.p0 == pxShadowTexture;
        EXPECT_EQ(bSun, bBound);
    }
}

TEST_F(Tolva_Apple_EnvironmentRendererTest, WaterReflectionBlockMapsViewSpaceToPixels)
{
    Tolva_RUVO_EnvironmentLinks xLinks;
    xLinks.m_uWaterReflectionWidth = 640;
    xLinks.m_uWaterReflectionHeight = 360;
    xLinks.m_fFieldOfView = 0.7853982f;   // cotangent 1
    xLinks.m_fNearClip = 1.0f;
    xLinks.m_fFarClip = 101.0f;
    xLinks.m_fAspect = 2.0f;
    xLinks.m_xViewingArea = {0.5f, 1.0f, 0.25f, 0.0f};
    Renderer::WaterReflectionParams xBlock;
    Renderer::FillWaterReflectionParams(xLinks, xBlock);
    float const* pf = xBlock.m_afWords;
    // The viewing area takes half the width, all of the height and starts a quarter of the way
    // across. That gives 640 x 0.5 = 320 and 360 pixels for the two scales, and an offset of
    // -(0.25 x 640) = -160.
    float const afHead[8] = {640, 360, 1.0f / 640, 1.0f / 360, 2.0f / 320, 2.0f / 360, -160, 0};
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(afHead[i], pf[i]) << i;
    // The view-space point (0, 0, z) lands on the centre pixel at depth f(z - n)/(f - n).
    float const afPoint[4] = {0.0f, 0.0f, 51.0f, 1.0f};
    float afOut[4] = {};
    // Multiplies the point as a row vector with the matrix in words 8 to 23, row by row. The
    // constants checked last start right behind it at word 24.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            afOut[c] += afPoint[r] * pf[8 + 4 * r + c];
    // The centre of the viewing area: 160 + 320 / 2 = 320 across and 360 / 2 = 180 down, after
    // dividing by the fourth component.
    EXPECT_FLOAT_EQ(320.0f, afOut[0] / afOut[3]);
    EXPECT_FLOAT_EQ(180.0f, afOut[1] / afOut[3]);
    // 101 x 50 / 100 = 50.5, divided by the view depth 51, is about 0.9902. The tolerance allows
    // for rounding over these steps.
    EXPECT_NEAR(101.0f * 50.0f / 100.0f / 51.0f, afOut[2] / afOut[3], 1e-5f);
    EXPECT_FLOAT_EQ(160.0f, pf[8]);
    EXPECT_EQ((std::vector<float>{1.0f, 8.0f, 9999.0f, 3000.0f, 0.7f}), std::vector<float>(pf + 24, pf + 29));
}

TEST_F(Tolva_Apple_EnvironmentRendererTest, FullScreenPassDrawsThreeVerticesWithItsPipeline)
{
    Tolva_RUVO_SurfaceCreateInfo xInfo;
    xInfo.m_xFormat = Tolva_RUVO_Format::Make(TOLVA_RUVO_CHANNELFORMAT_R8G8B8A8, TOLVA_RUVO_NUMERICFORMAT_UNORM);
    xInfo.m_uWidth = 4;
    xInfo.m_uHeight = 4;
    auto const pxView = std::make_shared<Tolva_RUVO_Resource_TargetSRV>();
    pxView->m_pxTexture.reset(mtl::Texture::CreateMemorylessTarget(xInfo));
    // One round goes through a target view with the standard pipeline, the other through a null
    // texture with the HDR one, so both overloads and both hashes are covered.
    struct Case
    {
        bool m_bView;
        bool m_bHDR;
        uint32_t m_uHash;
    } const axCases[] = {{true, false, 0x4DA2F2CEu}, {false, true, 0x917F97DEu}};
    for (Case const& rxCase : axCases)
    {
        mtl::CommandBuffer& rxBuffer = *m_pxInterface->GetNextFreeCommandBuffer();
        rxBuffer.BeginRecording("Copy", false);
        float const afClear[4] = {};
        rxBuffer.SubmitTargetSetup(m_xTargets, 0, afClear, false, false, false, false);
        if (rxCase.m_bView)
            Tolva_RUVO_FullScreenPass::RenderTexture(rxBuffer, pxView, rxCase.m_bHDR);
        else
            Tolva_RUVO_FullScreenPass::RenderTexture(rxBuffer, static_cast<Tolva_RUVO_Resource_Texture*>(nullptr),
                                                     rxCase.m_bHDR);
        EXPECT_EQ(Pipeline(rxCase.m_uHash), rxBuffer.GetBindingState().m_pxCurrentPipeline);
        MTL::CommandBuffer const* pxCommands = rxBuffer.GetMTLCommandBuffer();
        // With no texture there is no sampler to bind, but the draw is still recorded.
        EXPECT_EQ(rxCase.m_bView ? 1u : 0u, Count(pxCommands, CommandKind::SetFragmentSamplerState));
        ASSERT_EQ(1u, Count(pxCommands, CommandKind::Draw));
        for (MTL::Command const& rxCommand : pxCommands->StandIn_Commands())
        {
            if (rxCommand.eKind == CommandKind::SetFragmentSamplerState)
            {
                EXPECT_EQ(m_pxInterface->GetSamplerState(5, 0), rxCommand.p0);
            }
            if (rxCommand.eKind == CommandKind::Draw)
            {
                // Start vertex 0, three vertices, one instance: a single triangle covers the
                // screen and no vertex buffer has to be filled.
                EXPECT_EQ((std::vector<uint64_t>{0, 3, 1}), (std::vector<uint64_t>{rxCommand.b, rxCommand.c, rxCommand.d}));
            }
        }
        rxBuffer.EndRecording();
    }
}

// The opaque and decal passes record their children on two threads at once,
// binding materials through the material side.
TEST_F(Tolva_Apple_EnvironmentRendererTest, OpaqueAndDecalChildrenRecordInParallel)
{
    ASSERT_TRUE(Load(GoodChunk()));
    Tolva_RUVO_MaterialResponse_System::Initialise();
    // The recording functions append to shared vectors without a lock, so two threads must not use
    // them. The real material binding takes their place, and the clear link is removed because it
    // counts in the same record.
    Renderer::EditLinks().m_pfnSetDualMaterialConstants = Renderer::MaterialLinks().m_pfnSetDualMaterialConstants;
    Renderer::EditLinks().m_pfnGetBlendMode = nullptr;
    Renderer::EditLinks().m_pfnClearSphericalHarmonics = nullptr;
    std::vector<Tolva_MaterialResponse> axMaterials;
    for (uint32_t u = 0; u < 8; ++u)
        axMaterials.push_back(MakeMaterial(0x10 + u, u % 2));
    // Runs only after the vector is complete, because a push_back could move the materials and
    // leave old addresses behind. The strips point into the same vector.
    for (Tolva_MaterialResponse const& rxMaterial : axMaterials)
        Tolva_RUVO_MaterialResponse_System::InitialiseMaterial(rxMaterial);
    constexpr int kiStrips = 200;
    std::vector<Tolva_MaterialResponse const*> apxStrips;
    // Runs of three equal materials make both threads skip repeated pairs and also change
    // materials often. Strips 0 to 2 use material 0, strips 3 to 5 material 1, and strip 24 starts
    // again at 0.
    for (int i = 0; i < kiStrips; ++i)
        apxStrips.push_back(&axMaterials[(i / 3) % axMaterials.size()]);
    // Both threads share only the strip list and the loaded level, which they read; each one
    // records into its own child and keeps its own last pair.
    auto const Record = [&](uint32_t uType) { RunPass(uType, apxStrips); };
    std::thread xOpaque(Record, uint32_t(Front::TOLVA_ENV_RENDER_OPAQUE));
    std::thread xDecals(Record, uint32_t(Front::TOLVA_ENV_RENDER_DECALS));
    xOpaque.join();
    xDecals.join();
    // Every strip drawn once in its pass: all in the opaque pass, all in the decal pass.
    EXPECT_EQ(size_t(2 * kiStrips), ChildDraws());
    Tolva_RUVO_MaterialResponse_System::Shutdown();
}
// Materials in the material system for the front to find, and the front
// emptied again afterwards.
struct SystemMaterials
{
    SystemMaterials() { Tolva_Resource_System::Initialise(); }
    // The front is emptied first because its groups refer to materials of the system; the
    // materials go next and the resource system under them last. As a local of the test, this runs
    // before the fixture's TearDown.
    ~SystemMaterials()
    {
        Front::Reset();
        Tolva_MaterialResponse_System::Reset(true);
        Tolva_Resource_System::Shutdown();
    }
    static Tolva_MaterialResponse* Add(uint32_t uHash)
    {
        // The flag only satisfies the call; the tests use each hash once.
        bool bExisted = false;
        return Tolva_MaterialResponse_System::CreateNewMaterial(uHash, bExisted);
    }
};

// The front over a loaded chunk: strips are grouped by the material
// system's materials, every visible strip is drawn in its group's pass, and
// strips whose groups interleave refuse the chunk.
TEST_F(Tolva_Apple_EnvironmentRendererTest, FrontDrawsEachVisibleStripInItsGroupsPass)
{
    SystemMaterials const xMaterials;
    Tolva_MaterialResponse* const pxStone = xMaterials.Add(0x10);
    Tolva_MaterialResponse* const pxDecal = xMaterials.Add(0x11);
    Tolva_MaterialResponse* const pxGlass = xMaterials.Add(0x12);
    // The group follows from the material: flag 1 makes a decal, a blend mode in parameter 0 a
    // transparent strip, and parameter 2 water. These must be set before loading, since the strips
    // are grouped then.
    pxDecal->m_uFlags = 1;
    pxGlass->m_auParameters[0] = 1;

    Chunk xInterleaved = GoodChunk();
    // A transparent strip ahead of an opaque one. The buffers and ranges are valid, so the refusal
    // comes from the grouping and has its own message.
    xInterleaved.m_axStrips = {MakeStrip(0, 0, 6, 0, 6, 0x12), MakeStrip(1, 1, 3, 6, 3, 0x10)};
    EXPECT_FALSE(Load(xInterleaved));
    EXPECT_EQ(1u, CountLines(L"Environment: strips refused"));
    EXPECT_EQ(0u, Front::GetNumberOfStrips());

    Chunk xChunk = GoodChunk();
    xMaterials.Add(0x16)->m_auParameters[2] = 1;   // water
    xChunk.m_axStrips = {MakeStrip(0, 0, 6, 0, 6, 0x10), MakeStrip(1, 1, 3, 6, 3, 0x11), MakeStrip(0, 0, 6, 0, 6, 0x12),
                         MakeStrip(0, 0, 3, 3, 3, 0x16)};
    ASSERT_TRUE(Load(xChunk));
    ASSERT_EQ(4u, Front::GetNumberOfStrips());
    for (uint32_t u = 0; u < 4; ++u)
        Front::MarkStripAsVisible(u);
    // Opaque, decals, then transparent, as the order of the recorded pairs shows. The type numbers
    // do not follow the order of drawing.
    for (uint32_t uType : {0u, 2u, 1u})
        Front::RenderEnvironment(uType);
    using Pair = std::pair<Tolva_MaterialResponse const*, Tolva_MaterialResponse const*>;
    EXPECT_EQ((std::vector<Pair>{{pxStone, nullptr}, {pxDecal, nullptr}, {pxGlass, nullptr}}), g_xRecorded.m_axMaterialPairs);
    EXPECT_EQ(3u, Front::GetNumberOfStripsRendered());
    // The water strip: drawn into the reflections, listed for the surface.
    Front::RenderWater();
    // The count runs on through the frame: three strips from the passes above and the water strip
    // make four.
    EXPECT_EQ(4u, Front::GetNumberOfStripsRendered());
    ASSERT_EQ(1u, Front::s_apxVisibleWaterStrips.size());
    EXPECT_EQ(&Front::s_axStrips[3], Front::s_apxVisibleWaterStrips[0]);
    EXPECT_EQ(1u, m_pxInterface->GetBucket(Renderer::kuOrderWaterReflections).size());
}

// The transparent pass runs only when a transparent strip is visible, and
// asks for the refraction copy only when a visible one is refractive.
TEST_F(Tolva_Apple_EnvironmentRendererTest, TransparentPassNeedsAVisibleStripAndCopiesOnlyForRefraction)
{
    SystemMaterials const xMaterials;
    xMaterials.Add(0x10);
    xMaterials.Add(0x12)->m_auParameters[0] = 1;
    Tolva_MaterialResponse* const pxRefractive = xMaterials.Add(0x15);
    pxRefractive->m_auParameters[0] = 1;
    // This flag makes a transparent material refractive. It shares blend mode 1 with material
    // 0x12, so the flag alone decides about the copy.
    pxRefractive->m_uFlags = 0x10;
    struct Case
    {
        std::vector<uint32_t> m_auVisible;
        size_t m_uSubmitted;   // transparent command buffers
        // An opaque strip alone submits nothing. A refractive strip causes one copy, whether or
        // not another transparent strip is visible with it.
        size_t m_uCopies;
    } const axCases[] = {{{}, 0, 0}, {{0}, 0, 0}, {{1}, 1, 0}, {{0, 2}, 1, 1}, {{1, 2}, 1, 1}};
    for (Case const& rxCase : axCases)
    {
        // The chunk is loaded again for each row, so strips marked visible in the row before do
        // not count.
        Chunk xChunk = GoodChunk();
        xChunk.m_axStrips = {MakeStrip(0, 0, 6, 0, 6, 0x10), MakeStrip(1, 1, 3, 6, 3, 0x12), MakeStrip(0, 0, 3, 3, 3, 0x15)};
        ASSERT_TRUE(Load(xChunk));
        for (uint32_t u : rxCase.m_auVisible)
            Front::MarkStripAsVisible(u);
        g_xRecorded = {};
        Front::RenderEnvironment(Front::TOLVA_ENV_RENDER_TRANSPARENT);
        EXPECT_EQ(rxCase.m_uSubmitted, m_pxInterface->GetBucket(33).size()) << rxCase.m_auVisible.size();
        EXPECT_EQ(rxCase.m_uCopies, g_xRecorded.m_auRefractionCopies.size()) << rxCase.m_auVisible.size();
        EndFrame();
        BeginFrame();
    }
}

// A light's environment casters: the opaque ones bare up to the first
// alpha-tested one, then from there every opaque or alpha-tested caster
// with its material on the alpha-tested pipeline. The cascade pass takes the
// strips whose cascade byte has the cascade's bit and whose material casts.
TEST_F(Tolva_Apple_EnvironmentRendererTest, ShadowPassesDrawCastersInTwoRunsAndCascadesByTheirBits)
{
    SystemMaterials const xMaterials;
    xMaterials.Add(0x10);
    Tolva_MaterialResponse* const pxLeaves = xMaterials.Add(0x13);
    Tolva_MaterialResponse* const pxNoShadow = xMaterials.Add(0x14);
    // A texture in slot 3 makes the material alpha-tested.
    pxLeaves->m_aiTextureSlots[3] = 2;
    pxNoShadow->m_uRenderMode = 1;
    Chunk xChunk = GoodChunk();
    // First indices 0, 6, 3 (draws record them in bytes: 0, 12, 6).
    xChunk.m_axStrips = {MakeStrip(0, 0, 6, 0, 6, 0x10), MakeStrip(1, 1, 3, 6, 3, 0x14), MakeStrip(0, 0, 3, 3, 3, 0x13)};
    ASSERT_TRUE(Load(xChunk));
    Front::GetStripOrderInformation();
    // Strips 0 and 1 count as opaque, and the alpha-tested strip 2 is kept apart from them.
    ASSERT_EQ(2u, Front::GetNumOpaqueStrips());

    mtl::CommandBuffer& rxShadow = OpenShadowBuffer();
    // Lists the draws since the buffer was opened, so each check below repeats the earlier ones
    // and adds its own at the end. The three byte offsets differ, so each names its strip.
    auto const DrawnFirstIndexBytes = [&rxShadow] {
        std::vector<uint32_t> auBytes;
        for (MTL::Command const& rxCommand : rxShadow.GetMTLCommandBuffer()->StandIn_Commands())
            if (rxCommand.eKind == CommandKind::DrawIndexed)
                auBytes.push_back(static_cast<uint32_t>(rxCommand.d));
        return auBytes;
    };

    Tolva_Photon xProjector;
    xProjector.m_uFlags |= Tolva_Photon::kuFrustum;   // no cube faces
    Tolva_RenderPhotonData xRecord(xProjector, 1.0f, 1.0f);
    Tolva_Bounding_Box const xBox(0, 1, 0, 1, 0, 1);
    // Strip 2 comes before strip 1 on purpose: once an alpha-tested caster is met, the opaque one
    // behind it is drawn in the second run. The offsets are 0 bare, then 6 and 12 with materials.
    // Strip 7 is skipped.
    for (uint32_t uStrip : {0u, 2u, 1u, 7u})   // 7: no such strip
        xRecord.AddEnvironmentShadowCaster(uStrip, xBox);
    Front::RenderToShadowProjector(xRecord, nullptr);
    EXPECT_EQ((std::vector<uint32_t>{0, 6, 12}), DrawnFirstIndexBytes());
    // Strip 1 was drawn too, although its render mode keeps it out of the cascades; this pass does
    // not leave it out.
    EXPECT_EQ(3u, Front::GetNumberOfStripsRendered());

    // Cascade 1: strips 0 and 1 carry its bit; strip 1's material casts no shadow.
    unsigned char* const pucCascades = Front::GetStripCSMVisibility();
    ASSERT_NE(nullptr, pucCascades);
    // Bit n stands for cascade n, so 2 means cascade 1 and the 1 given to strip 2 means cascade 0.
    pucCascades[0] = 2;
    pucCascades[1] = 2;
    pucCascades[2] = 1;
    Front::RenderToCSMShadow(1, nullptr);
    EXPECT_EQ((std::vector<uint32_t>{0, 6, 12, 0}), DrawnFirstIndexBytes());
    Front::RenderToCSMShadow(0, nullptr);
    EXPECT_EQ((std::vector<uint32_t>{0, 6, 12, 0, 6}), DrawnFirstIndexBytes());

    // An omni light at x = 10: a caster box below it falls in face 1 (-x),
    // one beyond it in face 0. Only strip 0 carries the word at offset 36.
    Front::s_axStrips[0].m_uCubemapWord = 9;
    Tolva_Photon xOmni;
    xOmni.m_xPosition = Tolva_Vector_3(10.0f, 0.5f, 0.5f);
    Tolva_RenderPhotonData xOmniRecord(xOmni, 1.0f, 1.0f);
    xOmniRecord.AddEnvironmentShadowCaster(0, xBox);
    xOmniRecord.AddEnvironmentShadowCaster(1, Tolva_Bounding_Box(20, 21, 0, 1, 0, 1));
    EXPECT_TRUE(Front::RenderToShadowCubemap(xOmniRecord, nullptr, 1));
    // Strip 1 is drawn into face 0, as offset 12 at the end of the list shows, and the result is
    // still false. So the result does not tell whether anything was drawn; here it is true only
    // for the face with the strip that carries the word. Face 2 draws nothing.
    EXPECT_FALSE(Front::RenderToShadowCubemap(xOmniRecord, nullptr, 0));
    EXPECT_FALSE(Front::RenderToShadowCubemap(xOmniRecord, nullptr, 2));
    EXPECT_EQ((std::vector<uint32_t>{0, 6, 12, 0, 6, 0, 12}), DrawnFirstIndexBytes());
    rxShadow.EndRecording();
}

// Opaque and decal strips land in the geometry-buffer pass's environment
// children; before the pass opens and after it ends there is no child to
// record into and the passes refuse to start.
TEST_F(Tolva_Apple_EnvironmentRendererTest, StripsLandInTheGeometryBufferPassChildrenOnlyWhileItRecords)
{
    using DS = Tolva_RUVO_DeferredShading;
    ASSERT_TRUE(Load(GoodChunk()));
    Tolva_MaterialResponse const xStone = MakeMaterial(0x10);
    Tolva_MaterialResponse const xDecal = MakeMaterial(0x12, 1);
    // Removes the fixture's own children, so the passes can start only with the children that the
    // deferred pass provides.
    Renderer::EditLinks().m_pxEnvironmentChild = nullptr;
    Renderer::EditLinks().m_pxEnvironmentDecalsChild = nullptr;
    DS::Initialise();
    for (uint32_t uType : {uint32_t(Front::TOLVA_ENV_RENDER_OPAQUE), uint32_t(Front::TOLVA_ENV_RENDER_DECALS)})
        EXPECT_FALSE(Front::Platform_PreRenderSetup(uType)) << uType;

    Tolva_DeferredShading::BeginGBufferPass();
    mtl::CommandBuffer* const pxGBuffer = DS::GetGBufferContext();
    ASSERT_NE(nullptr, pxGBuffer);
    RunPass(Front::TOLVA_ENV_RENDER_OPAQUE, {&xStone, &xStone, &xStone});
    RunPass(Front::TOLVA_ENV_RENDER_DECALS, {&xDecal, &xDecal});
    Tolva_DeferredShading::EndGBufferPass();
    // The children are gone once the pass has ended, so set-up must refuse again and not record
    // into an ended encoder.
    for (uint32_t uType : {uint32_t(Front::TOLVA_ENV_RENDER_OPAQUE), uint32_t(Front::TOLVA_ENV_RENDER_DECALS)})
        EXPECT_FALSE(Front::Platform_PreRenderSetup(uType)) << uType;

    // Starts with zeros for all entries, so a draw that landed in some other child would fail the
    // comparison too.
    std::vector<size_t> auExpected(DS::kChildCount + 1, 0);
    auExpected[DS::kEnvironment] = 3;
    auExpected[DS::kEnvironmentDecals] = 2;
    EXPECT_EQ(auExpected, Tolva_RUVO_DeferredShading_TestSupport::DrawsPerChild(pxGBuffer->GetMTLCommandBuffer()));
    // The fixture's own pass is still open beside this one and must have received nothing.
    EXPECT_EQ(0u, ChildDraws());
    DS::Shutdown();
}
}  // namespace Tolva_Apple_Environment_Renderer_Test
