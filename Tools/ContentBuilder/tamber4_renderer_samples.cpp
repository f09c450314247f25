#include "Tools/ContentBuilder/tamber4_renderer_samples.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "StandIn/Metal/MTL_Library.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_DataFile.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_DataFileGroup.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_RUVO_Environment_Renderer.h"
#include "Tools/RUVODataFile/Tolva_RUVO_DataFileWriter.h"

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
} // namespace

bool Write(std::string const& rszRoot)
{
    Tolva_RUVO_DataFileWriter xWriter;
    xWriter.m_axShaders = {MakeShader("Sample.Vertex", 0, kuLayout), MakeShader("Sample.Pixel", 4, kuLayout),
                           MakeShader("Sample.ComputeShader", 5, 0), MakeShader("Sample.FullScreenVertex", 0, 0),
                           MakeShader("Sample.CopyGammaPixel", 4, 0), MakeShader("Sample.EnvironmentVertex", 0, kuEnvironmentLayout),
                           MakeShader("Sample.EnvironmentPixel", 4, kuEnvironmentLayout)};
    xWriter.m_axVertexLayouts.push_back({kuLayout,
                                         {{1, 0, Tolva_RUVO_Format::Make(13, 5), 0, 0, 0},
                                          {2, 0, Tolva_RUVO_Format::Make(9, 5), 12, 0, 0}}});
    xWriter.m_axVertexLayouts.push_back({kuEnvironmentLayout,
                                         {{1, 0, Tolva_RUVO_Format::Make(13, 5), 0, 0, 0},
                                          {4, 0, Tolva_RUVO_Format::Make(13, 5), 12, 0, 0},
                                          {2, 0, Tolva_RUVO_Format::Make(12, 5), 24, 0, 0},
                                          {5, 0, Tolva_RUVO_Format::Make(14, 5), 32, 0, 0},
                                          {9, 0, Tolva_RUVO_Format::Make(4, 1), 48, 0, 0}}});
    Tolva_RUVO_DataFile_DepthStencilState xDepth;
    xDepth.m_uHash = Tolva_GetHashID("Sample.DepthLess");
    xDepth.m_xState.m_uDepthTestEnable = xDepth.m_xState.m_uDepthWriteEnable = 1;
    xDepth.m_xState.m_uDepthCompareFunction = 1;
    xWriter.m_axDepthStencilStates.push_back(xDepth);
    xWriter.m_axRasterStates.push_back({Tolva_GetHashID("Sample.CullBack"), {0, 2, 1, {1, 0, 0, 0}, 0, 0.0f, 0.0f}});
    xWriter.m_axRasterStates.push_back({kuNoCulling, {0, 0, 1, {1, 0, 0, 0}, 0, 0.0f, 0.0f}});
    xWriter.m_axBlendStates.push_back({Tolva_GetHashID("Sample.Alpha"), {6, 7, 0, 1, 0, 0}});
    unsigned int const uTable = Tolva_GetHashID("Sample.Textures");
    xWriter.m_axDescriptorTables.push_back({uTable, {{Tolva_GetHashID("Albedo"), 0}}});
    xWriter.m_axRootSignatures.push_back({kuRootSignature, {{0, uTable}, {1, 0}}});
    xWriter.m_axRootSignatureMaps[0].push_back({kuRootSignature, {kuOpaque, kuCompute, kuCopyGamma, kuEnvironment}});

    Tolva_RUVO_DataFile_Pipeline xOpaque;
    xOpaque.m_uHash = kuOpaque;
    xOpaque.m_uDepthStencilState = xDepth.m_uHash;
    xOpaque.m_uRasterState = Tolva_GetHashID("Sample.CullBack");
    xOpaque.m_auBlendStates[0] = Tolva_GetHashID("Sample.Alpha");
    xOpaque.m_xPipeline.m_uRootSignature = kuRootSignature;
    xOpaque.m_xPipeline.m_uVertexLayout = kuLayout;
    xOpaque.m_xPipeline.m_uVertexShader = Tolva_GetHashID("Sample.Vertex");
    xOpaque.m_xPipeline.m_uPixelShader = Tolva_GetHashID("Sample.Pixel");
    xOpaque.m_xPipeline.m_uBlendEnableBits = 1;
    xOpaque.m_xPipeline.m_axColourFormats[0] = Tolva_RUVO_Format::Make(4, 1);
    xOpaque.m_xPipeline.m_xDepthFormat = Tolva_RUVO_Format::Make(15, 7);
    Tolva_RUVO_DataFile_Pipeline xCompute;
    xCompute.m_uHash = kuCompute;
    xCompute.m_xPipeline.m_uRootSignature = kuRootSignature;
    xCompute.m_xPipeline.m_uComputeShader = Tolva_GetHashID("Sample.ComputeShader");
    Tolva_RUVO_DataFile_Pipeline xCopyGamma;
    xCopyGamma.m_uHash = kuCopyGamma;
    xCopyGamma.m_xPipeline.m_uRootSignature = kuRootSignature;
    xCopyGamma.m_xPipeline.m_uVertexShader = Tolva_GetHashID("Sample.FullScreenVertex");
    xCopyGamma.m_xPipeline.m_uPixelShader = Tolva_GetHashID("Sample.CopyGammaPixel");
    xCopyGamma.m_xPipeline.m_axColourFormats[0] = Tolva_RUVO_Format::Make(5, 1);
    Tolva_RUVO_DataFile_Pipeline xEnvironment;
    xEnvironment.m_uHash = kuEnvironment;
    xEnvironment.m_uDepthStencilState = xDepth.m_uHash;
    xEnvironment.m_uRasterState = kuNoCulling;
    xEnvironment.m_xPipeline.m_uRootSignature = kuRootSignature;
    xEnvironment.m_xPipeline.m_uVertexLayout = kuEnvironmentLayout;
    xEnvironment.m_xPipeline.m_uVertexShader = Tolva_GetHashID("Sample.EnvironmentVertex");
    xEnvironment.m_xPipeline.m_uPixelShader = Tolva_GetHashID("Sample.EnvironmentPixel");
    xEnvironment.m_xPipeline.m_axColourFormats[0] = Tolva_RUVO_Format::Make(10, 5);
    xEnvironment.m_xPipeline.m_xDepthFormat = Tolva_RUVO_Format::Make(15, 7);
    xWriter.m_axPipelines = {xOpaque, xCompute, xCopyGamma, xEnvironment};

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
                     xGroup.GetDataFile()->GetPipelineByHash(kuEnvironment) && xGroup.GetDataFile()->m_axShaders.size() == 7;
    Tolva_CommandConsole::Printf("content check: renderer data file %s", bOk ? "reads back" : "DOES NOT read back");
    return bOk ? 0 : 1;
}
} // namespace Tamber4_RendererSamples
