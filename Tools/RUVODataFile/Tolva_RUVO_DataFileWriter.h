#pragma once
// Tolva_RUVO_DataFileWriter: the offline writer of the renderer data file
// ("misc\chunkedliradata_ios.tlx"), the form Tolva_RUVO_DataFileGroup reads
// (see Tolva_RUVO_DataFile.h). Fill the lists, then WriteFile. Shader code
// is enciphered with the renderer's own key and initial block
// (Tolva_RUVO_ShaderCipher) unless a blob asks to be stored plain.
//
// Usage:
//     Tolva_RUVO_DataFileWriter xWriter;
//     xWriter.m_axShaders.push_back(...); xWriter.m_axPipelines.push_back(...);
//     std::vector<unsigned char> aucFile;
//     xWriter.WriteFile(aucFile);
//
// Threads: one thread per object.
#include <cstdint>
#include <vector>

#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_DataFile.h"

class Tolva_RUVO_DataFileWriter
{
public:
    struct Code
    {
        uint64_t m_uVariantKey = 0;
        std::vector<unsigned char> m_aucCode;   // at least one byte
        bool m_bEnciphered = true;
        // Per reflection kind: the first index and the names of first, first + 1, ...
        uint32_t m_auReflectionFirst[Tolva_RUVO_ShaderReflection::kuKinds] = {};
        std::vector<uint32_t> m_aauReflectionNames[Tolva_RUVO_ShaderReflection::kuKinds];
    };
    struct Shader
    {
        uint32_t m_uHash = 0;
        uint8_t m_uKind = 0;
        std::vector<Code> m_axCode;   // in writing order (the reader keeps the last first)
    };
    struct TessShaderGroup
    {
        bool m_bHasSlot0 = false;
        bool m_bHasSlot4 = false;
        Shader m_xSlot0;
        Shader m_xSlot4;
    };
    struct RootSignatureMapEntry
    {
        uint32_t m_uRootSignature = 0;
        std::vector<uint32_t> m_auUsers;
    };

    std::vector<Shader> m_axShaders;
    std::vector<TessShaderGroup> m_axTessShaderGroups;
    std::vector<Tolva_RUVO_DataFile_DepthStencilState> m_axDepthStencilStates;
    std::vector<Tolva_RUVO_DataFile_RasterState> m_axRasterStates;
    std::vector<Tolva_RUVO_DataFile_BlendState> m_axBlendStates;
    std::vector<Tolva_RUVO_VertexLayout> m_axVertexLayouts;
    std::vector<Tolva_RUVO_VertexLayout> m_axTessDomainLayouts;
    std::vector<RootSignatureMapEntry> m_axRootSignatureMaps[2];
    std::vector<Tolva_RUVO_DescriptorTable> m_axDescriptorTables;
    std::vector<Tolva_RUVO_DataFile_RootSignature> m_axRootSignatures;
    // The pipeline's shader, layout and root-signature hashes, topology, kept
    // values, blend bits, write masks and formats come from m_xPipeline; the
    // state names from the record.
    std::vector<Tolva_RUVO_DataFile_Pipeline> m_axPipelines;
    std::vector<char> m_acStrings;   // the string block (not read by the renderer)

    // The decompressed contents; false for a code blob without bytes.
    bool WriteContents(std::vector<unsigned char>& raucOut) const;
    // The whole file: header and one zstd frame of the contents.
    bool WriteFile(std::vector<unsigned char>& raucOut) const;
};
