#include "Tools/ContentBuilder/tamber4_renderer_samples.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "Project/Tamber4/Game/Apple/SpecialFX/ZT_Platform_MeshRenderEffect.h"
#include "Project/Tamber4/Game/Apple/SpecialFX/ZT_Platform_SkinEffect_CustomMeshRenderer.h"
#include "StandIn/Metal/MTL_Library.h"
#include "Tolva/Apple/Decals/Tolva_Apple_DeferredDecals.h"
#include "Tolva/Apple/Rendering/Tolva_RUVO_OmniLights.h"
#include "Tolva/Apple/Rendering/Tolva_RUVO_Sunlight.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_DataFile.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_DataFileGroup.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_RUVO_Environment_Renderer.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_RUVO_InstancedSkinRenderer.h"
#include "Tolva/Independent/RUVO/Renderers/Quad/Tolva_RUVO_QuadRenderer.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_Components.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_FullScreenPass.h"
#include "Tolva/Independent/Rendering/Tolva_PreToneMappingFSFX.h"
#include "Tolva/Independent/Rendering/Tolva_ToneMapping.h"
#include "Tolva/Independent/SpecialFX/Tolva_ProceduralSky.h"
#include "Tools/RUVODataFile/Tolva_RUVO_DataFileWriter.h"
#include "Tools/ContentBuilder/tamber4_projector_light_samples.h"

namespace Tamber4_RendererSamples
{
namespace
{
constexpr unsigned int kuRootSignature = Tolva_GetHashID("Sample.RootSignature");
constexpr unsigned int kuLayout = Tolva_GetHashID("Sample.Layout");
constexpr unsigned int kuOpaque = Tolva_GetHashID("Sample.Opaque");
constexpr unsigned int kuCompute = Tolva_GetHashID("Sample.Compute");
// The renderer's final copy into the back buffer (a full-screen triangle, no vertex layout).
constexpr unsigned int kuCopyGamma = Tolva_GetHashID("FullScreenPass_CopyTextureGamma_Pipeline");
// The environment's opaque strips in the geometry-buffer pass, over its
// 52-byte vertex (position, normal, texture coordinates, tangent, colour).
constexpr unsigned int kuEnvironment = Tolva_RUVO_Environment_Renderer::kuAllowDecalsPipelineHash;
constexpr unsigned int kuEnvironmentLayout = Tolva_GetHashID("Sample.EnvironmentLayout");
constexpr unsigned int kuNoCulling = Tolva_GetHashID("Sample.CullNone");
// The 2D layer's quads: clip-space x and y, u and v, the 0xAARRGGBB colour word (20 bytes).
constexpr unsigned int kuQuadLayout = Tolva_GetHashID("Sample.QuadLayout");
// The light volumes of the lighting pass: the sun's cascade boxes, the omni
// lights' segments and cubes are three floats a vertex, their spheres two
// (the angles the vertex shader turns into a point).
constexpr unsigned int kuVolumeLayout = Tolva_GetHashID("Sample.VolumeLayout");
constexpr unsigned int kuSphereLayout = Tolva_GetHashID("Sample.SphereLayout");
// Skinned models: the device's 32-byte skin vertex (snorm position, snorm
// normal, texture coordinates, bone indices and weights, the colour word).
constexpr unsigned int kuSkinLayout = Tolva_GetHashID("Sample.SkinLayout");
Tolva_RUVO_Format const kxHDR = Tolva_RUVO_Format::Make(10, 5);       // RGBA16 float
Tolva_RUVO_Format const kxLuminance = Tolva_RUVO_Format::Make(11, 5); // R32 float
Tolva_RUVO_Format const kxScreen = Tolva_RUVO_Format::Make(5, 1);     // BGRA8
Tolva_RUVO_Format const kxLDR = Tolva_RUVO_Format::Make(4, 6);        // RGBA8 sRGB

std::string GetPath(std::string const& rszRoot)
{
    return rszRoot + "/Misc/chunkedliradata_ios.tlx";
}

Tolva_RUVO_DataFileWriter::Shader MakeShader(char const* szName, uint8_t uStage, unsigned int uLayout)
{
    Tolva_RUVO_DataFileWriter::Code xCode;
    xCode.m_uVariantKey = kuRootSignature | static_cast<uint64_t>(uLayout) << 32;
    xCode.m_aucCode = MTL::Library::StandIn_Build({"xlatMtlMain"});
    xCode.m_aauReflectionNames[0] = {Tolva_GetHashID("FrameConstants")};
    return {Tolva_GetHashID(szName), uStage, {xCode}};
}
unsigned int const kuDepthLess = Tolva_GetHashID("Sample.DepthLess");
// The sky lies on the far plane: drawn where nothing nearer was, writing no depth.
unsigned int const kuDepthFarPlane = Tolva_GetHashID("Sample.DepthFarPlane");
// Lights add what they shine onto the lighting target.
unsigned int const kuAdd = Tolva_GetHashID("Sample.Add");
Tolva_RUVO_Format const kxDepth = Tolva_RUVO_Format::Make(15, 7);

void AddShaders(Tolva_RUVO_DataFileWriter& rxWriter)
{
    rxWriter.m_axShaders = {MakeShader("Sample.Vertex", 0, kuLayout), MakeShader("Sample.Pixel", 4, kuLayout),
                            MakeShader("Sample.ComputeShader", 5, 0), MakeShader("Sample.FullScreenVertex", 0, 0),
                            MakeShader("Sample.CopyGammaPixel", 4, 0), MakeShader("Sample.EnvironmentVertex", 0, kuEnvironmentLayout),
                            MakeShader("Sample.EnvironmentPixel", 4, kuEnvironmentLayout), MakeShader("Sample.QuadVertex", 0, kuQuadLayout),
                            MakeShader("Sample.QuadPixel", 4, kuQuadLayout),
                            MakeShader("Sample.VolumeVertex", 0, kuVolumeLayout), MakeShader("Sample.VolumePixel", 4, kuVolumeLayout),
                            MakeShader("Sample.SphereVertex", 0, kuSphereLayout), MakeShader("Sample.SpherePixel", 4, kuSphereLayout),
                            MakeShader("Sample.SkinVertex", 0, kuSkinLayout), MakeShader("Sample.SkinPixel", 4, kuSkinLayout)};
}

void AddVertexLayouts(Tolva_RUVO_DataFileWriter& rxWriter)
{
    rxWriter.m_axVertexLayouts.push_back({kuLayout,
                                          {{1, 0, Tolva_RUVO_Format::Make(13, 5), 0, 0, 0},
                                           {2, 0, Tolva_RUVO_Format::Make(9, 5), 12, 0, 0}}});
    rxWriter.m_axVertexLayouts.push_back({kuEnvironmentLayout,
                                          {{1, 0, Tolva_RUVO_Format::Make(13, 5), 0, 0, 0},
                                           {4, 0, Tolva_RUVO_Format::Make(13, 5), 12, 0, 0},
                                           {2, 0, Tolva_RUVO_Format::Make(12, 5), 24, 0, 0},
                                           {5, 0, Tolva_RUVO_Format::Make(14, 5), 32, 0, 0},
                                           {9, 0, Tolva_RUVO_Format::Make(4, 1), 48, 0, 0}}});
    rxWriter.m_axVertexLayouts.push_back({kuQuadLayout,
                                          {{1, 0, Tolva_RUVO_Format::Make(12, 5), 0, 0, 0},
                                           {2, 0, Tolva_RUVO_Format::Make(12, 5), 8, 0, 0},
                                           {9, 0, Tolva_RUVO_Format::Make(4, 1), 16, 0, 0}}});
    rxWriter.m_axVertexLayouts.push_back({kuVolumeLayout, {{1, 0, Tolva_RUVO_Format::Make(13, 5), 0, 0, 0}}});
    rxWriter.m_axVertexLayouts.push_back({kuSphereLayout, {{1, 0, Tolva_RUVO_Format::Make(12, 5), 0, 0, 0}}});
    rxWriter.m_axVertexLayouts.push_back({kuSkinLayout,
                                          {{1, 0, Tolva_RUVO_Format::Make(10, 2), 0, 0, 0},
                                           {4, 0, Tolva_RUVO_Format::Make(4, 2), 8, 0, 0},
                                           {2, 0, Tolva_RUVO_Format::Make(12, 5), 12, 0, 0},
                                           {7, 0, Tolva_RUVO_Format::Make(4, 3), 20, 0, 0},
                                           {8, 0, Tolva_RUVO_Format::Make(4, 1), 24, 0, 0},
                                           {9, 0, Tolva_RUVO_Format::Make(4, 1), 28, 0, 0}}});
}

// Depth, raster and blend states, the descriptor table and the root signature.
void AddStates(Tolva_RUVO_DataFileWriter& rxWriter)
{
    Tolva_RUVO_DataFile_DepthStencilState xDepth;
    xDepth.m_uHash = kuDepthLess;
    xDepth.m_xState.m_uDepthTestEnable = xDepth.m_xState.m_uDepthWriteEnable = 1;
    xDepth.m_xState.m_uDepthCompareFunction = 1;
    rxWriter.m_axDepthStencilStates.push_back(xDepth);
    Tolva_RUVO_DataFile_DepthStencilState xFarPlane;
    xFarPlane.m_uHash = kuDepthFarPlane;
    xFarPlane.m_xState.m_uDepthTestEnable = 1;
    xFarPlane.m_xState.m_uDepthCompareFunction = 3; // less or equal
    rxWriter.m_axDepthStencilStates.push_back(xFarPlane);
    rxWriter.m_axRasterStates.push_back({Tolva_GetHashID("Sample.CullBack"), {0, 2, 1, {1, 0, 0, 0}, 0, 0.0f, 0.0f}});
    rxWriter.m_axRasterStates.push_back({kuNoCulling, {0, 0, 1, {1, 0, 0, 0}, 0, 0.0f, 0.0f}});
    rxWriter.m_axBlendStates.push_back({Tolva_GetHashID("Sample.Alpha"), {6, 7, 0, 1, 0, 0}});
    rxWriter.m_axBlendStates.push_back({kuAdd, {1, 1, 0, 1, 1, 0}});
    unsigned int const uTable = Tolva_GetHashID("Sample.Textures");
    rxWriter.m_axDescriptorTables.push_back({uTable, {{Tolva_GetHashID("Albedo"), 0}}});
    rxWriter.m_axRootSignatures.push_back({kuRootSignature, {{0, uTable}, {1, 0}}});
}

// The sample's own opaque and compute pipelines.
void AddSamplePipelines(Tolva_RUVO_DataFileWriter& rxWriter)
{
    Tolva_RUVO_DataFile_Pipeline xOpaque;
    xOpaque.m_uHash = kuOpaque;
    xOpaque.m_uDepthStencilState = kuDepthLess;
    xOpaque.m_uRasterState = Tolva_GetHashID("Sample.CullBack");
    xOpaque.m_auBlendStates[0] = Tolva_GetHashID("Sample.Alpha");
    xOpaque.m_xPipeline.m_uRootSignature = kuRootSignature;
    xOpaque.m_xPipeline.m_uVertexLayout = kuLayout;
    xOpaque.m_xPipeline.m_uVertexShader = Tolva_GetHashID("Sample.Vertex");
    xOpaque.m_xPipeline.m_uPixelShader = Tolva_GetHashID("Sample.Pixel");
    xOpaque.m_xPipeline.m_uBlendEnableBits = 1;
    xOpaque.m_xPipeline.m_axColourFormats[0] = Tolva_RUVO_Format::Make(4, 1);
    xOpaque.m_xPipeline.m_xDepthFormat = kxDepth;
    Tolva_RUVO_DataFile_Pipeline xCompute;
    xCompute.m_uHash = kuCompute;
    xCompute.m_xPipeline.m_uRootSignature = kuRootSignature;
    xCompute.m_xPipeline.m_uComputeShader = Tolva_GetHashID("Sample.ComputeShader");
    rxWriter.m_axPipelines = {xOpaque, xCompute};
}

// Adds graphics pipelines of the sample shaders, culling nothing; a layout
// of 0 draws one triangle from the vertex index alone.
struct Pipelines
{
    std::vector<Tolva_RUVO_DataFile_Pipeline>& raxPipelines;

    Tolva_RUVO_DataFile_Pipeline& Graphics(unsigned int uHash, unsigned int uLayout, char const* szVertex, char const* szPixel,
                                           Tolva_RUVO_Format xTarget)
    {
        Tolva_RUVO_DataFile_Pipeline xPipeline;
        xPipeline.m_uHash = uHash;
        xPipeline.m_uRasterState = kuNoCulling;
        xPipeline.m_xPipeline.m_uRootSignature = kuRootSignature;
        xPipeline.m_xPipeline.m_uVertexLayout = uLayout;
        xPipeline.m_xPipeline.m_uVertexShader = Tolva_GetHashID(szVertex);
        xPipeline.m_xPipeline.m_uPixelShader = Tolva_GetHashID(szPixel);
        xPipeline.m_xPipeline.m_axColourFormats[0] = xTarget;
        raxPipelines.push_back(xPipeline);
        return raxPipelines.back();
    }
    Tolva_RUVO_DataFile_Pipeline& FullScreen(unsigned int uHash, Tolva_RUVO_Format xTarget)
    {
        return Graphics(uHash, 0, "Sample.FullScreenVertex", "Sample.CopyGammaPixel", xTarget);
    }
    static void Additive(Tolva_RUVO_DataFile_Pipeline& rxPipeline)
    {
        rxPipeline.m_auBlendStates[0] = kuAdd;
        rxPipeline.m_xPipeline.m_uBlendEnableBits = 1;
    }
    // Skinned models, depth tested and written.
    Tolva_RUVO_DataFile_Pipeline& Skin(unsigned int uHash)
    {
        Tolva_RUVO_DataFile_Pipeline& rxSkin = Graphics(uHash, kuSkinLayout, "Sample.SkinVertex", "Sample.SkinPixel", kxHDR);
        rxSkin.m_uDepthStencilState = kuDepthLess;
        rxSkin.m_xPipeline.m_xDepthFormat = kxDepth;
        return rxSkin;
    }
};

// The environment's opaque strips (depth tested and written), then the
// full-screen passes: the final copy, the full-screen pass, the fog, tone
// mapping and the sky.
void AddEnvironmentAndFullScreen(Pipelines& rx)
{
    Tolva_RUVO_DataFile_Pipeline& rxEnvironment =
        rx.Graphics(kuEnvironment, kuEnvironmentLayout, "Sample.EnvironmentVertex", "Sample.EnvironmentPixel", kxHDR);
    rxEnvironment.m_uDepthStencilState = kuDepthLess;
    rxEnvironment.m_xPipeline.m_xDepthFormat = kxDepth;
    rx.FullScreen(kuCopyGamma, kxScreen);
    rx.FullScreen(Tolva_RUVO_FullScreenPass::kuHDRPipelineHash, kxHDR);
    rx.FullScreen(Tolva_RUVO_FullScreenPass::kuLDRPipelineHash, kxLDR);
    rx.FullScreen(Tolva_GetHashID("Fog_Apply_Pipeline"), kxHDR);
    for (unsigned int u = 0; u < 7; ++u)
        rx.FullScreen(Tolva_ToneMapping::kauPipelineHashes[u], u == 0 ? kxHDR : u == 6 ? kxLDR : kxLuminance);
    for (unsigned int uHash : {Tolva_ProceduralSky::kuSkyPipeline, Tolva_ProceduralSky::kuSkyLayeredPipeline})
    {
        Tolva_RUVO_DataFile_Pipeline& rxSky = rx.FullScreen(uHash, kxHDR);
        rxSky.m_uDepthStencilState = kuDepthFarPlane;
        rxSky.m_xPipeline.m_xDepthFormat = kxDepth;
    }
}

// The effects drawn before tone mapping, each a full-screen pass into its
// own half-float target: the bloom's bright-pass downsample and its two
// blurs, the god rays' downsample and radial blur.
void AddPreToneMapping(Pipelines& rx)
{
    for (unsigned int uHash : Tolva_PreToneMappingFSFX::kauPipelineHashes)
        rx.FullScreen(uHash, kxHDR);
}

// The full-screen effects drawn after tone mapping, each a full-screen
// pass between the post-processing pair: the colour correction's full and
// blended lookups and the radial blur's two directions.
void AddFullScreenEffects(Pipelines& rx)
{
    for (unsigned int uHash : Tolva_FSFX_Component_ColourCorrection::kauPipelineHashes)
        rx.FullScreen(uHash, kxLDR);
    rx.FullScreen(Tolva_FSFX_Component_RadialBlur::kuPipelineHash, kxLDR);
}

// The sun over the lighting target: the cascades' boxes, the last cascade
// and the unshadowed sun as one triangle from the vertex index.
void AddSunlight(Pipelines& rx)
{
    using Sun = Tolva_RUVO_RenderSunlight;
    for (unsigned int v = 0; v < 4; ++v)
        for (unsigned int uHash : {Sun::kauBlendPipelines[v], Sun::kauCascadePipelines[v]})
            Pipelines::Additive(rx.Graphics(uHash, kuVolumeLayout, "Sample.VolumeVertex", "Sample.VolumePixel", kxHDR));
    Pipelines::Additive(rx.Graphics(Sun::kuDistantCascadePipeline, kuVolumeLayout, "Sample.VolumeVertex", "Sample.VolumePixel", kxHDR));
    for (unsigned int uHash : {Sun::kauLastCascadePipelines[0], Sun::kauLastCascadePipelines[1],
                               Sun::kauLastCascadePipelines[2], Sun::kauLastCascadePipelines[3],
                               Sun::kuLastCascadeUnfilteredPipeline, Sun::kuNoShadowsPipeline})
        Pipelines::Additive(rx.FullScreen(uHash, kxHDR));
}

// The omni lights: a light asks for its role's pipeline at the slot its
// permutation past the role's first, so every lighting role takes eight
// slots (the cone-lit cube sixteen, its permutations start at eight) and
// the stencil marks one. Each slot repeats the role's pipeline, whose hash
// names the first.
void AddOmniLights(Pipelines& rx)
{
    using Omni = Tolva_RUVO_RenderPhoton;
    for (uint32_t g = 0; g <= Omni::kGeometryCount; ++g)
        for (uint32_t k = 0; k < Omni::kDrawKindCount; ++k)
        {
            bool const bConeCube = g == Omni::kGeometryCount;
            if (bConeCube && k == Omni::kStencilMark)
                continue; // the cone-lit cube marks the stencil with the cube's pipeline
            Omni::Geometry const eGeometry = bConeCube ? Omni::kCube : Omni::Geometry(g);
            bool const bSphere = eGeometry == Omni::kSphere;
            unsigned int const uSlots = k == Omni::kStencilMark ? 1u : bConeCube ? 16u : 8u;
            for (unsigned int u = 0; u < uSlots; ++u)
                Pipelines::Additive(rx.Graphics(Omni::GetPipelineRole(eGeometry, bConeCube, Omni::DrawKind(k)),
                                                bSphere ? kuSphereLayout : kuVolumeLayout,
                                                bSphere ? "Sample.SphereVertex" : "Sample.VolumeVertex",
                                                bSphere ? "Sample.SpherePixel" : "Sample.VolumePixel", kxHDR));
        }
}

// The instanced skins: each opaque family in its two slots (near, far) and
// the decals into the geometry buffer; the shadow rows' near and far
// pipelines into the shadow maps.
void AddInstancedSkins(Pipelines& rx)
{
    using ISR = Tolva_RUVO_InstancedSkinRenderer;
    for (unsigned int uHash : ISR::kauOpaquePipelineHashes)
        for (unsigned int uSlot = 0; uSlot < 2; ++uSlot)
            rx.Skin(uHash);
    for (unsigned int uHash : ISR::kauDecalPipelineHashes)
        rx.Skin(uHash);
    for (auto const& rauRow : ISR::kauShadowPipelineHashes)
        for (unsigned int uHash : rauRow)
            rx.Skin(uHash);
}

// The 2D layer's quads on the screen, then the game's effects that replace
// a model's drawing: the skin effects' passes, the x-ray's layers and edge,
// the silhouette; the x-ray's shadow writes depth alone into its own map.
void AddQuadsAndEffects(Pipelines& rx)
{
    for (char const* szName : Tolva_RUVO_QuadRenderer::kaszPipelineNames)
        rx.Graphics(Tolva_GetHashID(szName), kuQuadLayout, "Sample.QuadVertex", "Sample.QuadPixel", kxScreen);
    rx.Graphics(Tolva_GetHashID(Tolva_RUVO_QuadRenderer::kszBrightnessPipelineName), kuQuadLayout, "Sample.QuadVertex",
                "Sample.QuadPixel", kxScreen);
    for (unsigned int uHash : ZT_Platform_SkinEffect_CustomMeshRenderer::kauPipelineHashes)
        rx.Skin(uHash);
    using XRay = ZT_Platform_MeshRenderEffect_XRay;
    for (unsigned int uHash : XRay::kauPipelineHashes)
    {
        Tolva_RUVO_DataFile_Pipeline& rxPipeline = rx.Skin(uHash);
        if (uHash != XRay::kauPipelineHashes[XRay::kPipelineShadow])
            continue;
        rxPipeline.m_xPipeline.m_axColourFormats[0] = Tolva_RUVO_Format{};
        rxPipeline.m_xPipeline.m_xDepthFormat = Tolva_RUVO_Format::Make(11, 7);
    }
    rx.Skin(ZT_Platform_MeshRenderEffect_Silhouette::kuPipelineHash);
}
// The box decals' unit cube, blended over the lit target.
void AddDeferredDecals(Pipelines& rx)
{
    for (unsigned int uHash : Tolva_Apple_DeferredDecals::kauPipelineHashes)
        Pipelines::Additive(rx.Graphics(uHash, kuVolumeLayout, "Sample.VolumeVertex", "Sample.VolumePixel", kxHDR));
}
} // namespace

bool Write(std::string const& rszRoot)
{
    Tolva_RUVO_DataFileWriter xWriter;
    AddShaders(xWriter);
    AddVertexLayouts(xWriter);
    AddStates(xWriter);
    AddSamplePipelines(xWriter);
    Pipelines xPipelines{xWriter.m_axPipelines};
    AddEnvironmentAndFullScreen(xPipelines);
    AddPreToneMapping(xPipelines);
    AddFullScreenEffects(xPipelines);
    AddSunlight(xPipelines);
    AddOmniLights(xPipelines);
    Tamber4_ProjectorLightSamples::AddPipelines(xWriter.m_axPipelines);
    AddInstancedSkins(xPipelines);
    AddQuadsAndEffects(xPipelines);
    AddDeferredDecals(xPipelines);
    // Every pipeline uses the one root signature.
    std::vector<uint32_t> auUsers;
    for (Tolva_RUVO_DataFile_Pipeline const& rx : xWriter.m_axPipelines)
        auUsers.push_back(rx.m_uHash);
    xWriter.m_axRootSignatureMaps[0].push_back({kuRootSignature, auUsers});

    std::vector<unsigned char> aucFile;
    if (!xWriter.WriteFile(aucFile))
        return false;
    ::mkdir((rszRoot + "/Misc").c_str(), 0755);
    std::ofstream xOut(GetPath(rszRoot), std::ios::binary);
    xOut.write(reinterpret_cast<char const*>(aucFile.data()), static_cast<std::streamsize>(aucFile.size()));
    return static_cast<bool>(xOut);
}

int Check(std::string const& rszRoot)
{
    std::ifstream xIn(GetPath(rszRoot), std::ios::binary);
    std::vector<unsigned char> const aucFile((std::istreambuf_iterator<char>(xIn)), std::istreambuf_iterator<char>());
    Tolva_Chunk_Memory_Stream xStream(static_cast<void const*>(aucFile.data()), static_cast<unsigned int>(aucFile.size()));
    Tolva_RUVO_DataFileGroup xGroup;
    bool const bOk = xGroup.ReadFromChunkStream(xStream) && xGroup.GetDataFile()->GetPipelineByHash(kuOpaque) &&
                     xGroup.GetDataFile()->GetPipelineByHash(kuCompute) &&
                     xGroup.GetDataFile()->GetPipelineByHash(kuCopyGamma) &&
                     xGroup.GetDataFile()->GetPipelineByHash(kuEnvironment) &&
                     xGroup.GetDataFile()->GetPipelineByHash(Tolva_PreToneMappingFSFX::kauPipelineHashes[0]) &&
                     xGroup.GetDataFile()->GetPipelineByHash(Tolva_FSFX_Component_ColourCorrection::kauPipelineHashes[1]) &&
                     xGroup.GetDataFile()->GetPipelineByHash(Tolva_FSFX_Component_RadialBlur::kuPipelineHash) &&
                     xGroup.GetDataFile()->GetPipelineByHash(Tolva_GetHashID(Tolva_RUVO_QuadRenderer::kaszPipelineNames[0])) &&
                     xGroup.GetDataFile()->GetPipelineByHash(Tolva_RUVO_InstancedSkinRenderer::kauOpaquePipelineHashes[0]) &&
                     xGroup.GetDataFile()->m_axShaders.size() == 15;
    Tolva_CommandConsole::Printf("content check: renderer data file %s", bOk ? "reads back" : "DOES NOT read back");
    return bOk ? 0 : 1;
}
} // namespace Tamber4_RendererSamples
