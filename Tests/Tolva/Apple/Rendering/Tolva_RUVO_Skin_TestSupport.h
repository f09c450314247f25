#pragma once
// What the skin tests share: skin records written to order (their counts
// can be made to lie), materials of a mode A and flags and stand-in
// pipelines for a list of name hashes.
//
// Threads: the test's thread.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "Tests/Tolva/Apple/MTL/Tolva_RUVO_Graphics_TestSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_RUVO_Skin_Renderer.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_PipelineManager.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse.h"

namespace Tolva_RUVO_Skin_TestSupport
{
struct StoredStrip
{
    uint32_t m_uMaterial = 0;
    uint32_t m_uSecond = 0;
    uint32_t m_uIndexCount = 0;
    int32_t m_iElement = -1;
};

// A version-6 record; the counts in the header can be made to lie.
struct Record
{
    std::vector<StoredStrip> m_axStrips;
    uint32_t m_uVertices = 4;
    std::vector<uint16_t> m_ausIndices;
    std::vector<std::vector<uint32_t>> m_aauTrailing;
    float m_afUnpack[6] = {1, 2, 3, 4, 5, 6};
    unsigned char m_ucDroppedBytes = 0;   // bytes 8 to 15 of every stored vertex
    // When not empty: the stored vertices as given (40 bytes each) in place
    // of the numbered bytes.
    std::vector<unsigned char> m_aucStoredVertices;
    // Header overrides (0xFFFFFFFF: the true count).
    uint32_t m_uHeaderVertices = 0xFFFFFFFFu;
    uint32_t m_uHeaderIndices = 0xFFFFFFFFu;
    uint32_t m_uHeaderTrailing = 0xFFFFFFFFu;
    uint32_t m_uLastTrailingWords = 0xFFFFFFFFu;   // word count stored for the last block

    std::vector<unsigned char> Build() const
    {
        std::vector<unsigned char> axOut;
        auto const Word = [&axOut](uint32_t u) {
            for (int i = 0; i < 4; ++i)
                axOut.push_back(static_cast<unsigned char>(u >> (8 * i)));
        };
        auto const Pick = [](uint32_t uOverride, size_t uTrue) {
            return uOverride != 0xFFFFFFFFu ? uOverride : static_cast<uint32_t>(uTrue);
        };
        Word(static_cast<uint32_t>(m_axStrips.size()));
        Word(Pick(m_uHeaderVertices, m_uVertices));
        Word(Pick(m_uHeaderIndices, m_ausIndices.size()));
        Word(0xDEADBEEFu);
        Word(Pick(m_uHeaderTrailing, m_aauTrailing.size()));
        for (StoredStrip const& rxStrip : m_axStrips)
        {
            Word(rxStrip.m_uMaterial);
            Word(rxStrip.m_uSecond);
            Word(rxStrip.m_uIndexCount);
            Word(static_cast<uint32_t>(rxStrip.m_iElement));
            Word(7);
            Word(0xABCDEF01u);
        }
        for (float const f : m_afUnpack)
        {
            uint32_t u = 0;
            std::memcpy(&u, &f, 4);
            Word(u);
        }
        if (!m_aucStoredVertices.empty())
            axOut.insert(axOut.end(), m_aucStoredVertices.begin(), m_aucStoredVertices.end());
        for (uint32_t v = 0; v < m_uVertices && m_aucStoredVertices.empty(); ++v)
            for (uint32_t b = 0; b < Tolva_RUVO_Skin::kuStoredVertexBytes; ++b)
                axOut.push_back(b >= 8 && b < 16 ? m_ucDroppedBytes : static_cast<unsigned char>(v * 40 + b));
        for (uint16_t const us : m_ausIndices)
        {
            axOut.push_back(static_cast<unsigned char>(us));
            axOut.push_back(static_cast<unsigned char>(us >> 8));
        }
        for (size_t b = 0; b < m_aauTrailing.size(); ++b)
        {
            bool const bLast = b + 1 == m_aauTrailing.size();
            Word(bLast ? Pick(m_uLastTrailingWords, m_aauTrailing[b].size()) : uint32_t(m_aauTrailing[b].size()));
            for (uint32_t const u : m_aauTrailing[b])
                Word(u);
        }
        return axOut;
    }
};

// Reads the record under the hash (version 6 unless told).
inline bool Load(uint32_t uHash, Record const& rxRecord, uint32_t uVersion = Tolva_RUVO_Skin::kuVersion)
{
    std::vector<unsigned char> const axBytes = rxRecord.Build();
    Tolva_Chunk_Memory_Stream xStream(axBytes.data(), static_cast<unsigned>(axBytes.size()));
    return Tolva_RUVO_Skin::CreateSkinFromChunkStream(uHash, xStream, uVersion);
}

// Mode A (blend mode), flags, mode B and which texture slots hold a texture.
inline Tolva_MaterialResponse MakeMaterial(uint32_t uModeA, uint32_t uFlags = 0, uint32_t uModeB = 0,
                                           std::vector<uint32_t> const& auSlots = {})
{
    Tolva_MaterialResponse xMaterial;
    xMaterial.m_auParameters[0] = uModeA;
    xMaterial.m_auParameters[1] = uModeB;
    xMaterial.m_uFlags = uFlags;
    for (uint32_t const uSlot : auSlots)
        xMaterial.m_aiTextureSlots[uSlot] = 1;
    return xMaterial;
}

// Initialises the pipeline manager and registers each hash once.
inline void RegisterPipelines(uint32_t const* puHashes, uint32_t uCount)
{
    Tolva_RUVO_PipelineManager::Initialise();
    for (uint32_t u = 0; u < uCount; ++u)
    {
        if (Tolva_RUVO::GetPipeline(puHashes[u], 0))
            continue;
        ASSERT_TRUE(Tolva_RUVO_Graphics_TestSupport::RegisterTestPipeline(puHashes[u]));
    }
}

}  // namespace Tolva_RUVO_Skin_TestSupport
