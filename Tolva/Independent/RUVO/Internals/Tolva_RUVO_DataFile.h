#pragma once
// Tolva_RUVO_DataFile: the contents of the renderer data file
// ("misc\chunkedliradata_ios.tlx") once read: shaders with their code blobs
// and reflection, tessellation shader groups, depth-stencil, raster and blend
// states, vertex and tessellation domain layouts, the two root-signature
// maps, descriptor tables, root signatures (also in the renderer's form) and
// pipelines, each under a 32-bit name hash (0: none).
//
// Stored form (after the container's decompression; little-endian):
//     u32 version; u32 1, u32 n, n bytes (string block); 4 reserved bytes;
//     then, each as u32 count and records: shaders, tessellation groups,
//     depth-stencil, raster, blend states, vertex layouts, domain layouts,
//     root-signature map 1, map 2, descriptor tables, root signatures, pipelines.
// A Name is two u32: the hash and a word that is skipped. Shader code blobs
// follow their shader, each introduced by a u32 kind (0 ends, 2 enciphered,
// anything else plain); enciphered code takes the next multiple of 8 bytes.
// Tolva_RUVO_Datafile_StreamReader reads it; the offline writer lives in Tools.
//
// Look-ups are linear and answer the first match: a pointer or null, an
// index or kuNotFound.
//
// Threads: read and used on the loading thread.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_Pipeline.h"

class Tolva_Chunk_Stream;

struct Tolva_RUVO_Name
{
    uint32_t m_uHash = 0;
    uint32_t m_uExtra = 0;
};

// Per reflection kind (5), a range [first, end) of binding indices and the
// name hash of each index that has one.
class Tolva_RUVO_ShaderReflection
{
public:
    static constexpr unsigned int kuKinds = 5;
    static constexpr uint32_t kuNotFound = 0xFFFFFFFFu;

    // Widens a kind's range when [uFirst, uEnd) is larger, clearing its names.
    void Reserve(unsigned int uKind, uint32_t uFirst, uint32_t uEnd);
    // Records hash -> index when the index lies in the kind's range and the hash is not 0.
    void SetName(unsigned int uKind, uint32_t uIndex, uint32_t uHash);
    uint32_t GetIndex(unsigned int uKind, uint32_t uHash) const;
    uint32_t GetFirst(unsigned int uKind) const { return uKind < kuKinds ? m_axKinds[uKind].m_uFirst : 0; }
    uint32_t GetEnd(unsigned int uKind) const { return uKind < kuKinds ? m_axKinds[uKind].m_uEnd : 0; }

private:
    struct Kind
    {
        uint32_t m_uFirst = 0;
        uint32_t m_uEnd = 0;
        std::unordered_map<uint32_t, uint32_t> m_xIndices;
    };
    Kind m_axKinds[kuKinds];
};

// One compiled variant of a shader: its code (deciphered) and reflection.
struct Tolva_RUVO_ShaderCode
{
    uint64_t m_uVariantKey = 0;
    std::vector<unsigned char> m_aucCode;
    Tolva_RUVO_ShaderReflection m_xReflection;
};

struct Tolva_RUVO_Shader
{
    uint32_t m_uHash = 0;
    uint8_t m_uKind = 0;
    // The last blob read first (blobs are shared: the device layer may keep them).
    std::vector<std::shared_ptr<Tolva_RUVO_ShaderCode const>> m_apxCode;

    Tolva_RUVO_ShaderCode const* GetFirstCode() const { return m_apxCode.empty() ? nullptr : m_apxCode.front().get(); }
    bool HasCode() const { return GetFirstCode() && !GetFirstCode()->m_aucCode.empty(); }
};

struct Tolva_RUVO_TessShaderGroup
{
    static constexpr unsigned int kuSlots = 6;   // only slots 0 and 4 are ever filled
    Tolva_RUVO_Shader m_axSlots[kuSlots];
};

struct Tolva_RUVO_DataFile_DepthStencilState
{
    uint32_t m_uHash = 0;
    Tolva_RUVO_DepthStencilState m_xState;
    float m_afValues[2] = {0.0f, 1.0f};
};

struct Tolva_RUVO_DataFile_RasterState
{
    uint32_t m_uHash = 0;
    Tolva_RUVO_RasterState m_xState;
};

struct Tolva_RUVO_DataFile_BlendState
{
    uint32_t m_uHash = 0;
    Tolva_RUVO_BlendState m_xState;
};

struct Tolva_RUVO_VertexElement
{
    uint16_t m_uSemantic = 0;   // 0: none
    uint16_t m_uSemanticIndex = 0;
    Tolva_RUVO_Format m_xFormat;
    uint16_t m_uOffset = 0;
    uint16_t m_uBufferIndex = 0;
    uint16_t m_uStep = 0;   // non-zero: per instance
};

struct Tolva_RUVO_VertexLayout
{
    uint32_t m_uHash = 0;
    std::vector<Tolva_RUVO_VertexElement> m_axElements;
};

// Root-signature hash -> the names of the objects that use it.
class Tolva_RUVO_DataFile_RootSignatureMap
{
public:
    // Null when the root signature has no entry.
    std::vector<Tolva_RUVO_Name> const* GetUsedByRootSignature(uint32_t uHash) const;
    // Appends to the signature's list (an entry read twice keeps both lists' names).
    void Add(uint32_t uHash, std::vector<Tolva_RUVO_Name>&& axUsers);
    unsigned int GetCount() const { return static_cast<unsigned int>(m_xMap.size()); }

private:
    std::unordered_map<uint32_t, std::vector<Tolva_RUVO_Name>> m_xMap;
};

struct Tolva_RUVO_DescriptorTable
{
    struct Entry
    {
        uint32_t m_uHash = 0;
        int32_t m_iValue = 0;
    };
    uint32_t m_uHash = 0;
    std::vector<Entry> m_axEntries;
};

// A root signature as stored: elements of a kind and, for kind 0 (a
// descriptor table), the table's name.
struct Tolva_RUVO_DataFile_RootSignature
{
    struct Element
    {
        uint8_t m_uKind = 0;
        uint32_t m_uTable = 0;
    };
    uint32_t m_uHash = 0;
    std::vector<Element> m_axElements;
};

// The renderer's form: every element kind 3 but descriptor tables (kind 0),
// which point at the table of that name in the same file (null if none).
struct Tolva_RUVO_RootSignature
{
    struct Element
    {
        uint32_t m_uKind = 3;
        Tolva_RUVO_DescriptorTable const* m_pxTable = nullptr;
    };
    uint32_t m_uHash = 0;
    std::vector<Element> m_axElements;
};

struct Tolva_RUVO_DataFile_Pipeline
{
    static constexpr uint32_t kuTileFlag = 1u << 21;

    uint32_t m_uHash = 0;
    uint32_t m_uDepthStencilState = 0;
    uint32_t m_uRasterState = 0;
    uint32_t m_uFlags = 0;
    uint32_t m_auBlendStates[Tolva_RUVO_Pipeline::kuColourTargets] = {};
    Tolva_RUVO_Pipeline m_xPipeline;   // ready, states copied in
};

class Tolva_RUVO_DataFile
{
public:
    static constexpr uint32_t kuNotFound = 0xFFFFFFFFu;

    Tolva_RUVO_Shader const* GetShaderByHash(uint32_t uHash) const { return FindByHash(m_axShaders, uHash); }
    uint32_t GetShaderIndexByHash(uint32_t uHash) const { return IndexByHash(m_axShaders, uHash); }
    // Searches all six slots of every group.
    Tolva_RUVO_Shader const* GetTessShaderByHash(uint32_t uHash) const;
    Tolva_RUVO_VertexLayout const* GetVertexLayoutByHash(uint32_t uHash) const { return FindByHash(m_axVertexLayouts, uHash); }
    uint32_t GetVertexLayoutIndexByHash(uint32_t uHash) const { return IndexByHash(m_axVertexLayouts, uHash); }
    Tolva_RUVO_VertexLayout const* GetTessDomainLayoutByHash(uint32_t uHash) const { return FindByHash(m_axTessDomainLayouts, uHash); }
    uint32_t GetTessDomainLayoutIndexByHash(uint32_t uHash) const { return IndexByHash(m_axTessDomainLayouts, uHash); }
    Tolva_RUVO_DescriptorTable const* GetDescriptorTableByHash(uint32_t uHash) const { return FindByHash(m_axDescriptorTables, uHash); }
    Tolva_RUVO_DataFile_RootSignature const* GetRootSignatureByHash(uint32_t uHash) const { return FindByHash(m_axRootSignatures, uHash); }
    uint32_t GetRootSignatureIndexByHash(uint32_t uHash) const { return IndexByHash(m_axRootSignatures, uHash); }
    Tolva_RUVO_RootSignature const* GetRUVORootSignatureByHash(uint32_t uHash) const { return FindByHash(m_axRUVORootSignatures, uHash); }
    Tolva_RUVO_DataFile_Pipeline const* GetPipelineByHash(uint32_t uHash) const { return FindByHash(m_axPipelines, uHash); }
    uint32_t GetPipelineIndexByHash(uint32_t uHash) const { return IndexByHash(m_axPipelines, uHash); }
    Tolva_RUVO_DataFile_DepthStencilState const* GetDepthStencilStateByHash(uint32_t uHash) const
    {
        return FindByHash(m_axDepthStencilStates, uHash);
    }
    uint32_t GetDepthStencilStateIndexByHash(uint32_t uHash) const { return IndexByHash(m_axDepthStencilStates, uHash); }
    Tolva_RUVO_DataFile_RasterState const* GetRasterStateByHash(uint32_t uHash) const { return FindByHash(m_axRasterStates, uHash); }
    uint32_t GetRasterStateIndexByHash(uint32_t uHash) const { return IndexByHash(m_axRasterStates, uHash); }
    Tolva_RUVO_DataFile_BlendState const* GetBlendStateByHash(uint32_t uHash) const { return FindByHash(m_axBlendStates, uHash); }
    uint32_t GetBlendStateIndexByHash(uint32_t uHash) const { return IndexByHash(m_axBlendStates, uHash); }

    std::vector<Tolva_RUVO_Shader> m_axShaders;
    std::vector<Tolva_RUVO_TessShaderGroup> m_axTessShaderGroups;
    std::vector<Tolva_RUVO_DataFile_DepthStencilState> m_axDepthStencilStates;
    std::vector<Tolva_RUVO_DataFile_RasterState> m_axRasterStates;
    std::vector<Tolva_RUVO_DataFile_BlendState> m_axBlendStates;
    std::vector<Tolva_RUVO_VertexLayout> m_axVertexLayouts;
    std::vector<Tolva_RUVO_VertexLayout> m_axTessDomainLayouts;
    Tolva_RUVO_DataFile_RootSignatureMap m_axRootSignatureMaps[2];
    std::vector<Tolva_RUVO_DescriptorTable> m_axDescriptorTables;
    std::vector<Tolva_RUVO_DataFile_RootSignature> m_axRootSignatures;
    std::vector<Tolva_RUVO_RootSignature> m_axRUVORootSignatures;
    std::vector<Tolva_RUVO_DataFile_Pipeline> m_axPipelines;

private:
    // The index of the first item of that name in a table, kuNotFound when
    // none; and the item itself, null when none.
    template <class T>
    static uint32_t IndexByHash(std::vector<T> const& raxItems, uint32_t uHash)
    {
        for (size_t i = 0; i < raxItems.size(); ++i)
            if (raxItems[i].m_uHash == uHash)
                return static_cast<uint32_t>(i);
        return kuNotFound;
    }
    template <class T>
    static T const* FindByHash(std::vector<T> const& raxItems, uint32_t uHash)
    {
        uint32_t const uIndex = IndexByHash(raxItems, uHash);
        return uIndex == kuNotFound ? nullptr : &raxItems[uIndex];
    }
};

// Reads the decompressed contents into a data file. Every count, size,
// range and name list is checked against the bytes that remain before
// anything is allocated or looped; any shortfall or a code blob of size 0
// makes the whole read fail (the caller drops the file). Bytes after the
// last pipeline are not read.
class Tolva_RUVO_Datafile_StreamReader
{
public:
    explicit Tolva_RUVO_Datafile_StreamReader(Tolva_Chunk_Stream& rxStream) : m_rxStream(rxStream) {}

    bool ReadFromChunkStream(Tolva_RUVO_DataFile& rxFile);

    bool ReadFromChunkStream(Tolva_RUVO_Shader& rxShader);
    bool ReadFromChunkStream(Tolva_RUVO_TessShaderGroup& rxGroup);
    bool ReadFromChunkStream(Tolva_RUVO_DataFile_DepthStencilState& rxState);
    bool ReadFromChunkStream(Tolva_RUVO_DataFile_RasterState& rxState);
    bool ReadFromChunkStream(Tolva_RUVO_DataFile_BlendState& rxState);
    bool ReadFromChunkStream(Tolva_RUVO_VertexLayout& rxLayout);
    bool ReadFromChunkStream(Tolva_RUVO_DataFile_RootSignatureMap& rxMap);
    bool ReadFromChunkStream(Tolva_RUVO_DescriptorTable& rxTable);
    bool ReadFromChunkStream(Tolva_RUVO_DataFile_RootSignature& rxSignature);
    bool ReadFromChunkStream(Tolva_RUVO_DataFile_Pipeline& rxPipeline);
    // u32 count, then count records (each at least uMinRecordSize bytes).
    template <class T>
    bool ReadArrayFromChunkStream(std::vector<T>& raxItems, unsigned int uMinRecordSize);
    bool ReadName(uint32_t& ruHash);
    // A code blob after its kind word; null on damage.
    std::shared_ptr<Tolva_RUVO_ShaderCode const> CreateShaderCodeFromChunkStream(bool bEnciphered);

private:
    template <class T>
    bool ReadValue(T& rxValue);
    bool ReadCount(uint32_t& ruCount, unsigned int uItemSize);

    Tolva_Chunk_Stream& m_rxStream;
};
