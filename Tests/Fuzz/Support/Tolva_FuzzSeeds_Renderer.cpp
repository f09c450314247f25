// Seeds of the renderer data file harness (part of tolva_fuzz_seeds): each
// record kind once, as a whole file (first byte 0) and as contents (first
// byte 1); of the Metal stand-in's library form; and of the environment
// chunk (first byte the flags word); and of shadow parameters.
#include "StandIn/Metal/MTL_Library.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Rendering/Tolva_DF_Font_Settings.h"
#include "Tolva/Independent/Shadows/Tolva_ShadowParameters.h"
#include "Tools/RUVODataFile/Tolva_RUVO_DataFileWriter.h"

#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_Renderer_Local
{
Tolva_RUVO_DataFileWriter::Code MakeCode(uint64_t uKey, unsigned int uSize, bool bEnciphered)
{
    Tolva_RUVO_DataFileWriter::Code xCode;
    xCode.m_uVariantKey = uKey;
    xCode.m_bEnciphered = bEnciphered;
    xCode.m_aucCode.assign(uSize, static_cast<unsigned char>(uSize));
    xCode.m_auReflectionFirst[0] = 2;
    xCode.m_aauReflectionNames[0] = {0x51, 0x52};
    return xCode;
}

Tolva_RUVO_DataFileWriter MakeWriter()
{
    Tolva_RUVO_DataFileWriter xWriter;
    xWriter.m_axShaders.push_back({0x11, 1, {MakeCode(1, 13, true), MakeCode(2, 5, false)}});
    Tolva_RUVO_DataFileWriter::TessShaderGroup xGroup;
    xGroup.m_bHasSlot4 = true;
    xGroup.m_xSlot4 = {0x14, 2, {MakeCode(3, 8, true)}};
    xWriter.m_axTessShaderGroups.push_back(xGroup);
    xWriter.m_axDepthStencilStates.resize(1);
    xWriter.m_axDepthStencilStates[0].m_uHash = 0x21;
    xWriter.m_axRasterStates.resize(1);
    xWriter.m_axRasterStates[0].m_uHash = 0x31;
    xWriter.m_axBlendStates.push_back({0x41, {6, 7, 0, 1, 0, 0}});
    xWriter.m_axVertexLayouts.push_back({0x51, {{1, 0, Tolva_RUVO_Format::Make(13, 5), 0, 0, 0}}});
    xWriter.m_axTessDomainLayouts.push_back({0x52, {}});
    xWriter.m_axRootSignatureMaps[0].push_back({0x61, {0x81}});
    xWriter.m_axRootSignatureMaps[1].push_back({0x61, {0x11}});
    xWriter.m_axDescriptorTables.push_back({0x71, {{0x72, 1}}});
    xWriter.m_axRootSignatures.push_back({0x61, {{0, 0x71}, {1, 0}}});
    Tolva_RUVO_DataFile_Pipeline xPipeline;
    xPipeline.m_uHash = 0x81;
    xPipeline.m_uDepthStencilState = 0x21;
    xPipeline.m_uRasterState = 0x31;
    xPipeline.m_auBlendStates[0] = 0x41;
    xPipeline.m_xPipeline.m_uRootSignature = 0x61;
    xPipeline.m_xPipeline.m_uVertexLayout = 0x51;
    xPipeline.m_xPipeline.m_uVertexShader = 0x11;
    xPipeline.m_xPipeline.m_uHullShader = 0x14;
    xPipeline.m_xPipeline.m_axColourFormats[0] = Tolva_RUVO_Format::Make(6, 5);
    xWriter.m_axPipelines.push_back(xPipeline);
    return xWriter;
}

void Word(Bytes& rxOut, uint32_t uValue)
{
    for (int i = 0; i < 4; ++i)
        rxOut.push_back(static_cast<unsigned char>(uValue >> (8 * i)));
}

// An environment chunk after its flags byte: [irradiance hashes] vertex
// counts, index counts, strips (buffer, buffer, counts, firsts, material),
// then the buffers' bytes.
Bytes EnvironmentChunk(bool bIrradiance, std::vector<uint32_t> const& auVertexCounts,
                       std::vector<uint32_t> const& auIndexCounts, std::vector<std::vector<uint32_t>> const& aauStrips)
{
    Bytes axOut{static_cast<unsigned char>(bIrradiance ? 3 : 1)};
    if (bIrradiance)
    {
        Word(axOut, 1);
        Word(axOut, 0x1234);
    }
    size_t uData = 0;
    for (std::vector<uint32_t> const* pxCounts : {&auVertexCounts, &auIndexCounts})
    {
        Word(axOut, static_cast<uint32_t>(pxCounts->size()));
        for (uint32_t u : *pxCounts)
        {
            Word(axOut, u);
            uData += size_t(u) * (pxCounts == &auVertexCounts ? 52 : 2);
        }
    }
    Word(axOut, static_cast<uint32_t>(aauStrips.size()));
    for (std::vector<uint32_t> const& auStrip : aauStrips)
        for (size_t u = 0; u < 16; ++u)
            Word(axOut, u < auStrip.size() ? auStrip[u] : 0);
    // Vertex bytes, then indices 0, 1, 2, 0, 1, 2 ... (inside every strip's vertices).
    size_t uVertexData = 0;
    for (uint32_t u : auVertexCounts)
        uVertexData += size_t(u) * 52;
    for (size_t u = 0; u < uVertexData; ++u)
        axOut.push_back(static_cast<unsigned char>(u));
    for (size_t u = 0; u < (uData - uVertexData) / 2; ++u)
        axOut.insert(axOut.end(), {static_cast<unsigned char>(u % 3), 0});
    return axOut;
}

Bytes WithForm(unsigned char ucForm, Bytes const& axBytes)
{
    Bytes axOut{ucForm};
    axOut.insert(axOut.end(), axBytes.begin(), axBytes.end());
    return axOut;
}
}  // namespace Tolva_FuzzSeeds_Renderer_Local

void RendererDataFile()
{
    using namespace Tolva_FuzzSeeds_Renderer_Local;
    Tolva_RUVO_DataFileWriter const xWriter = MakeWriter();
    Bytes axFile, axContents;
    xWriter.WriteFile(axFile);
    xWriter.WriteContents(axContents);
    Put("renderer_datafile", "seed_file", WithForm(0, axFile));
    Put("renderer_datafile", "seed_contents", WithForm(1, axContents));
    Put("renderer_datafile", "seed_empty_contents", WithForm(1, [] {
            Bytes axEmpty;
            Tolva_RUVO_DataFileWriter().WriteContents(axEmpty);
            return axEmpty;
        }()));
    Put("metal_library", "seed_one_function", MTL::Library::StandIn_Build({"xlatMtlMain"}));
    Put("metal_library", "seed_two_functions", MTL::Library::StandIn_Build({"vertexMain", "xlatMtlMain"}));
}

void EnvironmentChunks()
{
    using namespace Tolva_FuzzSeeds_Renderer_Local;
    Put("environment_chunk", "seed_two_buffers",
        EnvironmentChunk(true, {6, 4}, {9}, {{0, 0, 6, 6, 0, 0, 0x10}, {1, 0, 3, 3, 1, 6, 0x11, 0x12}}));
    Put("environment_chunk", "seed_no_irradiance", EnvironmentChunk(false, {3}, {3, 6}, {{0, 1, 3, 6, 0, 0, 0x10}}));
    Put("environment_chunk", "seed_empty", EnvironmentChunk(false, {}, {}, {}));
    Put("environment_chunk", "seed_strip_past_buffer", EnvironmentChunk(false, {3}, {3}, {{0, 0, 3, 4, 0, 0, 0x10}}));
    // Strip order: vertex buffer, index buffer, vertex count, index count, first vertex, first index, material.
    Put("environment_chunk", "seed_index_past_vertices", EnvironmentChunk(false, {3}, {3}, {{0, 0, 2, 3, 1, 0, 0x10}}));
    // Six strips side by side (bounds words 10-15: minimum x k, maximum x
    // k + 1, then 0 to 1 in y and z): a tree of more than one node.
    std::vector<std::vector<uint32_t>> aauSix;
    uint32_t const auWhole[7] = {0, 0x3F800000u, 0x40000000u, 0x40400000u, 0x40800000u, 0x40A00000u, 0x40C00000u};
    for (uint32_t k = 0; k < 6; ++k)
        aauSix.push_back({0, 0, 3, 3, 0, 0, 0x10, 0, 0, 0, auWhole[k], auWhole[k + 1], 0, 0x3F800000u, 0, 0x3F800000u});
    Put("environment_chunk", "seed_six_strips", EnvironmentChunk(false, {3}, {3}, aauSix));
}

// Shadow parameters: the current record from the engine's writer, older
// versions with their extra words, a newer version, a record cut short and
// a network record.
void ShadowParameters()
{
    using namespace Tolva_FuzzSeeds_Renderer_Local;
    Tolva_ShadowParameters xParameters;
    xParameters.m_uFlags = 0x13;
    xParameters.m_fStrength = 0.5f;
    Tolva_Chunk_Memory_Stream xOut(16u);
    xParameters.WriteToChunkStream(xOut);
    Bytes axCurrent(12);
    xOut.SetPosition(0);
    xOut.Read(12, axCurrent.data());
    Put("shadow_parameters", "seed_v2", axCurrent);
    Bytes axOld;
    for (uint32_t u : {1u, 0x10u, 0x3E800000u, 7u, 8u})
        Word(axOld, u);
    Put("shadow_parameters", "seed_v1", axOld);
    Bytes axOldest;
    for (uint32_t u : {0u, 0x12u, 0x3F800000u, 9u})
        Word(axOldest, u);
    Put("shadow_parameters", "seed_v0", axOldest);
    Bytes axNewer;
    for (uint32_t u : {3u, 0x12u, 0x3F000000u})
        Word(axNewer, u);
    Put("shadow_parameters", "seed_v3_refused", axNewer);
    Put("shadow_parameters", "seed_short", Bytes(axOld.begin(), axOld.end() - 4));
    Tolva_BitPacker xPacker(16);
    xParameters.WriteToNetworkChunkStream(xPacker);
    unsigned int uBytes = 0;
    const unsigned char* pucBits = xPacker.GetResult(uBytes);
    Put("shadow_parameters", "seed_network", Bytes(pucBits, pucBits + uBytes));
}

// Distance-field text settings: the current record from the engine's writer,
// versions 0 and 1 (the current record without the fields they lack), a
// newer version and a record cut short.
void DFFontSettings()
{
    using namespace Tolva_FuzzSeeds_Renderer_Local;
    Tolva_DF_Font_Settings xSettings;
    xSettings.m_bGlow = true;
    xSettings.m_bDropShadow = true;
    xSettings.m_afDropShadowOffset[0] = 2.0f;
    Tolva_Chunk_Memory_Stream xOut(128u);
    xSettings.WriteToChunkStream(xOut);
    Bytes axCurrent(xOut.GetPosition());
    xOut.SetPosition(0);
    xOut.Read(static_cast<unsigned int>(axCurrent.size()), axCurrent.data());
    Put("df_font_settings", "seed_v2", axCurrent);
    Bytes axOne(axCurrent.begin(), axCurrent.end() - 1);
    axOne[0] = 1;
    Put("df_font_settings", "seed_v1", axOne);
    Bytes axZero(axOne.begin(), axOne.end() - 33);
    axZero[0] = 0;
    Put("df_font_settings", "seed_v0", axZero);
    Bytes axNewer = axCurrent;
    axNewer[0] = 3;
    Put("df_font_settings", "seed_v3_refused", axNewer);
    Put("df_font_settings", "seed_short", Bytes(axCurrent.begin(), axCurrent.begin() + 20));
}
}  // namespace Tolva_FuzzSeeds
