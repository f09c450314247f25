/*
 * Parses the decompressed renderer data into a Tolva_RUVO_DataFile and links its records by name
 * hash. The whole-file ReadFromChunkStream walks the tables in stored order;
 * ReadArrayFromChunkStream picks the overload for each record type, and those overloads rest on
 * ReadValue, ReadCount and ReadName. They share the stream position, so a record that takes one
 * byte too many or too few shifts everything after it. Root signatures are linked once the
 * descriptor tables are in, and pipelines receive copies of their states at the end. A false or
 * null result passes straight up and ends the read.
 */
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_DataFile.h"

#include <algorithm>

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_ShaderCipher.h"

namespace Tolva_RUVO_DataFile_Local
{
constexpr unsigned int kuNameSize = 8;
// The smallest shader has no blobs: its Name, one kind byte and the u32 0 that ends the blob list,
// 13 bytes.
constexpr unsigned int kuShaderMinSize = kuNameSize + 1 + 4;
// Two u32 slot words, which are stored even when neither slot holds a shader.
constexpr unsigned int kuTessGroupMinSize = 8;
// Name, seven head bytes, two floats and ten face bytes: 8 + 7 + 8 + 10 = 33.
constexpr unsigned int kuDepthStencilSize = 33;
constexpr unsigned int kuRasterSize = 27;
constexpr unsigned int kuBlendSize = 14;
constexpr unsigned int kuLayoutMinSize = kuNameSize + 4;
constexpr unsigned int kuVertexElementSize = 12;
constexpr unsigned int kuMapEntryMinSize = kuNameSize + 4;
constexpr unsigned int kuTableMinSize = kuNameSize + 4;
constexpr unsigned int kuTableEntrySize = kuNameSize + 4;
constexpr unsigned int kuRootSignatureMinSize = kuNameSize + 4;
// In stored order: six Names, the flags, eight blend Names, six shader Names, four single bytes,
// the write masks, eight format pairs and the depth pair, so 48 + 4 + 64 + 48 + 4 + 8 + 16 + 2 =
// 194 bytes.
constexpr unsigned int kuPipelineSize = 6 * kuNameSize + 4 + 8 * kuNameSize + 6 * kuNameSize + 4 + 8 + 16 + 2;
}  // namespace Tolva_RUVO_DataFile_Local

// ---------------------------------------------------------------------------
void Tolva_RUVO_ShaderReflection::Reserve(unsigned int uKind, uint32_t uFirst, uint32_t uEnd)
{
    // The lengths below are unsigned, so an end before the first would wrap to a huge length if it
    // were let through.
    if (uKind >= kuKinds || uEnd < uFirst)
        return;
    Kind& rxKind = m_axKinds[uKind];
    // Lengths are compared, not positions, and a longer range replaces the held one instead of
    // being merged with it. With [0, 4) held, [10, 13) is ignored (3 against 4) and [10, 16) takes
    // over. An empty range replaces nothing, so a new kind given [4, 4) still answers 0 and 0.
    if (uEnd - uFirst > rxKind.m_uEnd - rxKind.m_uFirst)
    {
        rxKind.m_uFirst = uFirst;
        rxKind.m_uEnd = uEnd;
        // Indices recorded under the old range may lie outside the new one.
        rxKind.m_xIndices.clear();
    }
}

void Tolva_RUVO_ShaderReflection::SetName(unsigned int uKind, uint32_t uIndex, uint32_t uHash)
{
    if (uKind >= kuKinds || uHash == 0)
        return;
    Kind& rxKind = m_axKinds[uKind];
    // Reserve has to come first: a new kind holds [0, 0) and takes no index. A hash given twice
    // keeps the later index.
    if (uIndex >= rxKind.m_uFirst && uIndex < rxKind.m_uEnd)
        rxKind.m_xIndices[uHash] = uIndex;
}

uint32_t Tolva_RUVO_ShaderReflection::GetIndex(unsigned int uKind, uint32_t uHash) const
{
    if (uKind >= kuKinds)
        return kuNotFound;
    auto it = m_axKinds[uKind].m_xIndices.find(uHash);
    return it == m_axKinds[uKind].m_xIndices.end() ? kuNotFound : it->second;
}

// ---------------------------------------------------------------------------
std::vector<Tolva_RUVO_Name> const* Tolva_RUVO_DataFile_RootSignatureMap::GetUsedByRootSignature(uint32_t uHash) const
{
    // The pointer leads into the map and survives later Adds, because unordered_map does not move
    // its elements when it rehashes.
    auto it = m_xMap.find(uHash);
    return it == m_xMap.end() ? nullptr : &it->second;
}

void Tolva_RUVO_DataFile_RootSignatureMap::Add(uint32_t uHash, std::vector<Tolva_RUVO_Name>&& axUsers)
{
    // The entry is made even when axUsers is empty, so GetUsedByRootSignature can answer an empty
    // list as well as null.
    std::vector<Tolva_RUVO_Name>& raxList = m_xMap[uHash];
    if (raxList.empty())
        raxList = std::move(axUsers);
    else
        raxList.insert(raxList.end(), axUsers.begin(), axUsers.end());
}

// ---------------------------------------------------------------------------
Tolva_RUVO_Shader const* Tolva_RUVO_DataFile::GetTessShaderByHash(uint32_t uHash) const
{
    // Slots the reader left unfilled keep hash 0, so a query for 0 finds a slot of the first group
    // instead of answering null.
    for (Tolva_RUVO_TessShaderGroup const& rxGroup : m_axTessShaderGroups)
        for (Tolva_RUVO_Shader const& rxShader : rxGroup.m_axSlots)
            if (rxShader.m_uHash == uHash)
                return &rxShader;
    return nullptr;
}

// ---------------------------------------------------------------------------
template <class T>
bool Tolva_RUVO_Datafile_StreamReader::ReadValue(T& rxValue)
{
    // The value is copied as raw bytes, so T has to be trivially copyable and laid out as stored.
    // An array counts whole: for uint8_t[7], sizeof(T) is 7.
    if (m_rxStream.GetBytesLeft() < sizeof(T))
        return false;
    return m_rxStream.Read(sizeof(T), &rxValue) == sizeof(T);
}

bool Tolva_RUVO_Datafile_StreamReader::ReadCount(uint32_t& ruCount, unsigned int uItemSize)
{
    if (!ReadValue(ruCount))
        return false;
    // The product needs 64 bits: 0x20000000 items of 8 bytes make 0x100000000, which 32 bits would
    // wrap to 0 and let through. With 40 bytes left, 5 items of 8 pass and 6 do not.
    return static_cast<uint64_t>(ruCount) * uItemSize <= m_rxStream.GetBytesLeft();
}

bool Tolva_RUVO_Datafile_StreamReader::ReadName(uint32_t& ruHash)
{
    // Both words are taken although just the first is kept, since the next field starts 8 bytes
    // on.
    uint32_t auWords[2];
    if (!ReadValue(auWords))
        return false;
    ruHash = auWords[0];
    return true;
}

// The minimum size bounds the count before the resize; records of variable length can still run
// out later, which their own overload reports. After a failure the vector keeps its full length
// with some items unread, so its contents must not be used.
template <class T>
bool Tolva_RUVO_Datafile_StreamReader::ReadArrayFromChunkStream(std::vector<T>& raxItems, unsigned int uMinRecordSize)
{
    uint32_t uCount;
    if (!ReadCount(uCount, uMinRecordSize))
        return false;
    // Without the clear, resize would keep items of an earlier read with their old contents.
    raxItems.clear();
    raxItems.resize(uCount);
    for (T& rxItem : raxItems)
        if (!ReadFromChunkStream(rxItem))
            return false;
    return true;
}

// After the kind word a blob holds the u32 code size, the 8-byte variant key, the code, and then
// for each reflection kind a first and an end index followed by one Name per index.
std::shared_ptr<Tolva_RUVO_ShaderCode const> Tolva_RUVO_Datafile_StreamReader::CreateShaderCodeFromChunkStream(bool bEnciphered)
{
    uint32_t uSize;
    auto pxCode = std::make_shared<Tolva_RUVO_ShaderCode>();
    if (!ReadValue(uSize) || uSize == 0 || !ReadValue(pxCode->m_uVariantKey))
        return nullptr;
    uint32_t const uStored = bEnciphered ? Tolva_RUVO_ShaderCipher::GetPaddedSize(uSize) : uSize;
    // The test uses the stored length, padding included, because that is what the stream must
    // supply, and it comes before the buffer is sized.
    if (uStored == 0 || uStored > m_rxStream.GetBytesLeft())
        return nullptr;
    pxCode->m_aucCode.resize(uStored);
    if (m_rxStream.Read(uStored, pxCode->m_aucCode.data()) != uStored)
        return nullptr;
    if (bEnciphered)
    {
        // Deciphering runs in place over the padded length and the padding is cut afterwards: a
        // 13-byte code is stored as 16 bytes, all 16 are deciphered and the last 3 dropped.
        // Cutting first would leave the last group of 8 incomplete.
        Tolva_RUVO_ShaderCipher::Decipher(pxCode->m_aucCode.data(), pxCode->m_aucCode.data(), uStored);
        pxCode->m_aucCode.resize(uSize);
    }
    for (unsigned int uKind = 0; uKind < Tolva_RUVO_ShaderReflection::kuKinds; ++uKind)
    {
        uint32_t uFirst, uEnd;
        // A range [3, 6) promises three Names, so 24 bytes must remain. The order test protects
        // both the unsigned subtraction and the loop below, which stops only on equality.
        if (!ReadValue(uFirst) || !ReadValue(uEnd) || uEnd < uFirst ||
            static_cast<uint64_t>(uEnd - uFirst) * Tolva_RUVO_DataFile_Local::kuNameSize > m_rxStream.GetBytesLeft())
            return nullptr;
        pxCode->m_xReflection.Reserve(uKind, uFirst, uEnd);
        for (uint32_t uIndex = uFirst; uIndex != uEnd; ++uIndex)
        {
            uint32_t uHash;
            if (!ReadName(uHash))
                return nullptr;
            // An index without a name is stored with hash 0, which SetName drops; its Name still
            // takes 8 bytes.
            pxCode->m_xReflection.SetName(uKind, uIndex, uHash);
        }
    }
    return pxCode;
}

bool Tolva_RUVO_Datafile_StreamReader::ReadFromChunkStream(Tolva_RUVO_Shader& rxShader)
{
    if (!ReadName(rxShader.m_uHash) || !ReadValue(rxShader.m_uKind))
        return false;
    rxShader.m_apxCode.clear();
    // Each pass consumes at least a kind word, so the loop ends at a 0 word or, at the latest,
    // when the stream runs out.
    for (;;)
    {
        uint32_t uBlobKind;
        if (!ReadValue(uBlobKind))
            return false;
        if (uBlobKind == 0)
            break;
        std::shared_ptr<Tolva_RUVO_ShaderCode const> pxCode = CreateShaderCodeFromChunkStream(uBlobKind == 2);
        if (!pxCode)
            return false;
        // Blobs are appended here and turned round once after the loop: A, B, C as stored become
        // C, B, A, and GetFirstCode then answers C.
        rxShader.m_apxCode.push_back(std::move(pxCode));
    }
    // Each blob read goes in front of the ones before it.
    std::reverse(rxShader.m_apxCode.begin(), rxShader.m_apxCode.end());
    return true;
}

bool Tolva_RUVO_Datafile_StreamReader::ReadFromChunkStream(Tolva_RUVO_TessShaderGroup& rxGroup)
{
    // Each slot word says whether a shader follows: 0 in the first announces slot 0, 4 in the
    // second announces slot 4. With any other value no shader is stored and the slot keeps its
    // defaults.
    uint32_t uSlot;
    if (!ReadValue(uSlot) || (uSlot == 0 && !ReadFromChunkStream(rxGroup.m_axSlots[0])))
        return false;
    if (!ReadValue(uSlot) || (uSlot == 4 && !ReadFromChunkStream(rxGroup.m_axSlots[4])))
        return false;
    return true;
}

bool Tolva_RUVO_Datafile_StreamReader::ReadFromChunkStream(Tolva_RUVO_DataFile_DepthStencilState& rxState)
{
    // Testing the whole fixed size first makes a short record fail before any field is written.
    if (m_rxStream.GetBytesLeft() < Tolva_RUVO_DataFile_Local::kuDepthStencilSize || !ReadName(rxState.m_uHash))
        return false;
    // The tenth face byte has no field below, but it must be read for the next record to start at
    // the right byte.
    uint8_t aucHead[7], aucFaces[10];
    if (!ReadValue(aucHead) || !ReadValue(rxState.m_afValues) || !ReadValue(aucFaces))
        return false;
    Tolva_RUVO_DepthStencilState& rxDS = rxState.m_xState;
    // The enable bytes and the clip mode are reduced to 0 or 1; the remaining bytes are kept as
    // stored.
    rxDS.m_uDepthTestEnable = aucHead[0] != 0;
    rxDS.m_uDepthWriteEnable = aucHead[1] != 0;
    rxDS.m_uDepthCompareFunction = aucHead[2];
    rxDS.m_uStencilEnable = aucHead[3] != 0;
    rxDS.m_uStencilReadMask = aucHead[4];
    rxDS.m_uStencilWriteMask = aucHead[5];
    rxDS.m_uDepthClipMode = aucHead[6] != 0;
    rxDS.m_uFrontStencilFail = aucFaces[0];
    rxDS.m_uFrontDepthStencilPass = aucFaces[1];
    rxDS.m_uFrontDepthFail = aucFaces[2];
    rxDS.m_uFrontStencilCompare = aucFaces[3];
    rxDS.m_uStencilReference = aucFaces[4];
    rxDS.m_uBackStencilFail = aucFaces[5];
    rxDS.m_uBackDepthStencilPass = aucFaces[6];
    rxDS.m_uBackDepthFail = aucFaces[7];
    rxDS.m_uBackStencilCompare = aucFaces[8];
    return true;
}

bool Tolva_RUVO_Datafile_StreamReader::ReadFromChunkStream(Tolva_RUVO_DataFile_RasterState& rxState)
{
    if (m_rxStream.GetBytesLeft() < Tolva_RUVO_DataFile_Local::kuRasterSize || !ReadName(rxState.m_uHash))
        return false;
    Tolva_RUVO_RasterState& rxRS = rxState.m_xState;
    // Three mode bytes kept as stored, then four switches (bytes 3 to 6) reduced to 0 or 1.
    uint8_t aucHead[7];
    if (!ReadValue(aucHead) || !ReadValue(rxRS.m_iDepthBias) || !ReadValue(rxRS.m_fDepthBiasClamp) ||
        !ReadValue(rxRS.m_fSlopeScaledDepthBias))
        return false;
    rxRS.m_uFillMode = aucHead[0];
    rxRS.m_uCullMode = aucHead[1];
    rxRS.m_uWinding = aucHead[2];
    for (unsigned int i = 0; i < 4; ++i)
        rxRS.m_auSwitches[i] = aucHead[3 + i] != 0;
    return true;
}

bool Tolva_RUVO_Datafile_StreamReader::ReadFromChunkStream(Tolva_RUVO_DataFile_BlendState& rxState)
{
    // The state is read as one block, so the memory layout of Tolva_RUVO_BlendState is the stored
    // layout; kuBlendSize allows it 6 bytes after the Name. Adding or reordering members there
    // changes what is read here.
    return ReadName(rxState.m_uHash) && ReadValue(rxState.m_xState);
}

bool Tolva_RUVO_Datafile_StreamReader::ReadFromChunkStream(Tolva_RUVO_VertexLayout& rxLayout)
{
    uint32_t uCount;
    // Elements have a fixed size, so the count test already covers every field read in the loop.
    if (!ReadName(rxLayout.m_uHash) || !ReadCount(uCount, Tolva_RUVO_DataFile_Local::kuVertexElementSize))
        return false;
    rxLayout.m_axElements.resize(uCount);
    for (Tolva_RUVO_VertexElement& rxElement : rxLayout.m_axElements)
        if (!ReadValue(rxElement.m_uSemantic) || !ReadValue(rxElement.m_uSemanticIndex) ||
            !ReadValue(rxElement.m_xFormat.m_uChannelFormat) || !ReadValue(rxElement.m_xFormat.m_uNumericFormat) ||
            !ReadValue(rxElement.m_uOffset) || !ReadValue(rxElement.m_uBufferIndex) || !ReadValue(rxElement.m_uStep))
            return false;
    return true;
}

bool Tolva_RUVO_Datafile_StreamReader::ReadFromChunkStream(Tolva_RUVO_DataFile_RootSignatureMap& rxMap)
{
    uint32_t uEntries;
    if (!ReadCount(uEntries, Tolva_RUVO_DataFile_Local::kuMapEntryMinSize))
        return false;
    for (uint32_t uEntry = 0; uEntry < uEntries; ++uEntry)
    {
        uint32_t uHash, uCount;
        if (!ReadName(uHash) || !ReadCount(uCount, Tolva_RUVO_DataFile_Local::kuNameSize))
            return false;
        // Tolva_RUVO_Name is two u32 in stored order, so the list is read in one go and, unlike in
        // ReadName, the second word is kept. The 32-bit product below cannot overflow, as
        // ReadCount has held it to the bytes left. An empty list skips the read.
        std::vector<Tolva_RUVO_Name> axUsers(uCount);
        if (uCount && m_rxStream.Read(uCount * Tolva_RUVO_DataFile_Local::kuNameSize, axUsers.data()) !=
                          uCount * Tolva_RUVO_DataFile_Local::kuNameSize)
            return false;
        rxMap.Add(uHash, std::move(axUsers));
    }
    return true;
}

bool Tolva_RUVO_Datafile_StreamReader::ReadFromChunkStream(Tolva_RUVO_DescriptorTable& rxTable)
{
    uint32_t uCount;
    if (!ReadName(rxTable.m_uHash) || !ReadCount(uCount, Tolva_RUVO_DataFile_Local::kuTableEntrySize))
        return false;
    rxTable.m_axEntries.resize(uCount);
    for (Tolva_RUVO_DescriptorTable::Entry& rxEntry : rxTable.m_axEntries)
        if (!ReadName(rxEntry.m_uHash) || !ReadValue(rxEntry.m_iValue))
            return false;
    return true;
}

bool Tolva_RUVO_Datafile_StreamReader::ReadFromChunkStream(Tolva_RUVO_DataFile_RootSignature& rxSignature)
{
    uint32_t uCount;
    // Elements vary in size, so the count is bounded by the one kind byte each must have. Kind 0
    // adds a Name: elements of kinds 3 and 0 take 1 + 9 = 10 bytes.
    if (!ReadName(rxSignature.m_uHash) || !ReadCount(uCount, 1))
        return false;
    rxSignature.m_axElements.resize(uCount);
    for (Tolva_RUVO_DataFile_RootSignature::Element& rxElement : rxSignature.m_axElements)
        if (!ReadValue(rxElement.m_uKind) || (rxElement.m_uKind == 0 && !ReadName(rxElement.m_uTable)))
            return false;
    return true;
}

bool Tolva_RUVO_Datafile_StreamReader::ReadFromChunkStream(Tolva_RUVO_DataFile_Pipeline& rxRecord)
{
    if (m_rxStream.GetBytesLeft() < Tolva_RUVO_DataFile_Local::kuPipelineSize)
        return false;
    Tolva_RUVO_Pipeline& rxPipeline = rxRecord.m_xPipeline;
    uint32_t auShaders[6];
    uint8_t aucBytes[4];
    uint8_t aucFormats[2 * Tolva_RUVO_Pipeline::kuColourTargets + 2];
    // Fields are read in stored order; once one read fails, bOk stays false and no later read is
    // tried.
    bool bOk = ReadName(rxRecord.m_uHash) && ReadName(rxPipeline.m_uVertexLayout) &&
               ReadName(rxPipeline.m_uTessDomainLayout) && ReadName(rxPipeline.m_uRootSignature) &&
               ReadName(rxRecord.m_uDepthStencilState) && ReadName(rxRecord.m_uRasterState) && ReadValue(rxRecord.m_uFlags);
    for (uint32_t& ruBlend : rxRecord.m_auBlendStates)
        bOk = bOk && ReadName(ruBlend);
    for (uint32_t& ruShader : auShaders)
        bOk = bOk && ReadName(ruShader);
    bOk = bOk && ReadValue(aucBytes) && ReadValue(rxPipeline.m_uColourWriteMasks) && ReadValue(aucFormats);
    if (!bOk)
        return false;
    rxPipeline.m_uVertexShader = auShaders[0];
    rxPipeline.m_uHullShader = auShaders[1];
    rxPipeline.m_uDomainShader = auShaders[2];
    rxPipeline.m_uGeometryShader = auShaders[3];
    rxPipeline.m_uPixelShader = auShaders[4];
    rxPipeline.m_uComputeShader = auShaders[5];
    rxPipeline.m_uPrimitiveTopology = aucBytes[0];
    rxPipeline.m_bKeptFlag = aucBytes[1] != 0;
    rxPipeline.m_uKeptByte = aucBytes[2];
    rxPipeline.m_uBlendEnableBits = aucBytes[3];
    // Each target takes a byte pair, target 3 bytes 6 and 7 for example. The pair after the eighth
    // target, 16 and 17, is the depth format.
    for (unsigned int i = 0; i < Tolva_RUVO_Pipeline::kuColourTargets; ++i)
        rxPipeline.m_axColourFormats[i] = Tolva_RUVO_Format::Make(aucFormats[2 * i], aucFormats[2 * i + 1]);
    rxPipeline.m_xDepthFormat = Tolva_RUVO_Format::Make(aucFormats[16], aucFormats[17]);
    return true;
}

bool Tolva_RUVO_Datafile_StreamReader::ReadFromChunkStream(Tolva_RUVO_DataFile& rxFile)
{
    using namespace Tolva_RUVO_DataFile_Local;
    uint32_t uVersion, uStringBlock, uStringBytes;
    if (!ReadValue(uVersion) || !ReadValue(uStringBlock) || !ReadCount(uStringBytes, 1) ||
        m_rxStream.Skip(uStringBytes) != uStringBytes || m_rxStream.GetBytesLeft() < 4 || m_rxStream.Skip(4) != 4)
        return false;
    // The tables carry no tags, so position alone tells them apart and this order is the format.
    if (!ReadArrayFromChunkStream(rxFile.m_axShaders, kuShaderMinSize) ||
        !ReadArrayFromChunkStream(rxFile.m_axTessShaderGroups, kuTessGroupMinSize) ||
        !ReadArrayFromChunkStream(rxFile.m_axDepthStencilStates, kuDepthStencilSize) ||
        !ReadArrayFromChunkStream(rxFile.m_axRasterStates, kuRasterSize) ||
        !ReadArrayFromChunkStream(rxFile.m_axBlendStates, kuBlendSize) ||
        !ReadArrayFromChunkStream(rxFile.m_axVertexLayouts, kuLayoutMinSize) ||
        !ReadArrayFromChunkStream(rxFile.m_axTessDomainLayouts, kuLayoutMinSize) ||
        !ReadFromChunkStream(rxFile.m_axRootSignatureMaps[0]) || !ReadFromChunkStream(rxFile.m_axRootSignatureMaps[1]) ||
        !ReadArrayFromChunkStream(rxFile.m_axDescriptorTables, kuTableMinSize) ||
        !ReadArrayFromChunkStream(rxFile.m_axRootSignatures, kuRootSignatureMinSize))
        return false;

    // The renderer's form of the root signatures.
    rxFile.m_axRUVORootSignatures.resize(rxFile.m_axRootSignatures.size());
    // The descriptor tables must be complete by now: m_pxTable points into m_axDescriptorTables.
    // That vector must not grow or be refilled afterwards, and a copy of the data file would still
    // point at the tables of its source.
    for (size_t i = 0; i < rxFile.m_axRootSignatures.size(); ++i)
    {
        Tolva_RUVO_DataFile_RootSignature const& rxStored = rxFile.m_axRootSignatures[i];
        Tolva_RUVO_RootSignature& rxSignature = rxFile.m_axRUVORootSignatures[i];
        rxSignature.m_uHash = rxStored.m_uHash;
        // New elements start as kind 3 with a null table, so only stored kind 0 needs writing.
        rxSignature.m_axElements.resize(rxStored.m_axElements.size());
        for (size_t e = 0; e < rxStored.m_axElements.size(); ++e)
            if (rxStored.m_axElements[e].m_uKind == 0)
            {
                rxSignature.m_axElements[e].m_uKind = 0;
                rxSignature.m_axElements[e].m_pxTable = rxFile.GetDescriptorTableByHash(rxStored.m_axElements[e].m_uTable);
            }
    }

    if (!ReadArrayFromChunkStream(rxFile.m_axPipelines, kuPipelineSize))
        return false;

    // States by hash (the first of a name wins, as the linear look-ups answer).
    std::unordered_map<uint32_t, Tolva_RUVO_DataFile_DepthStencilState const*> xDepthStencil;
    std::unordered_map<uint32_t, Tolva_RUVO_RasterState const*> xRaster;
    std::unordered_map<uint32_t, Tolva_RUVO_BlendState const*> xBlend;
    // emplace leaves an existing key alone, which makes the first record win. The maps point into
    // the state vectors, which stay unchanged while the maps live. This one leads to the whole
    // record because a pipeline also takes the two values beside the state.
    for (Tolva_RUVO_DataFile_DepthStencilState const& rxState : rxFile.m_axDepthStencilStates)
        xDepthStencil.emplace(rxState.m_uHash, &rxState);
    for (Tolva_RUVO_DataFile_RasterState const& rxState : rxFile.m_axRasterStates)
        xRaster.emplace(rxState.m_uHash, &rxState.m_xState);
    for (Tolva_RUVO_DataFile_BlendState const& rxState : rxFile.m_axBlendStates)
        xBlend.emplace(rxState.m_uHash, &rxState.m_xState);
    // A state hash of 0, or one without a match, leaves the pipeline's defaults in place and does
    // not fail the read. States are copied, so a pipeline does not refer back to the state tables.
    for (Tolva_RUVO_DataFile_Pipeline& rxRecord : rxFile.m_axPipelines)
    {
        Tolva_RUVO_Pipeline& rxPipeline = rxRecord.m_xPipeline;
        if (rxRecord.m_uDepthStencilState != 0)
            if (auto it = xDepthStencil.find(rxRecord.m_uDepthStencilState); it != xDepthStencil.end())
            {
                rxPipeline.m_xDepthStencil = it->second->m_xState;
                rxPipeline.m_afDepthStencilValues[0] = it->second->m_afValues[0];
                rxPipeline.m_afDepthStencilValues[1] = it->second->m_afValues[1];
            }
        if (rxRecord.m_uRasterState != 0)
            if (auto it = xRaster.find(rxRecord.m_uRasterState); it != xRaster.end())
                rxPipeline.m_xRaster = *it->second;
        for (unsigned int i = 0; i < Tolva_RUVO_Pipeline::kuColourTargets; ++i)
            if (rxRecord.m_auBlendStates[i] != 0)
                if (auto it = xBlend.find(rxRecord.m_auBlendStates[i]); it != xBlend.end())
                    rxPipeline.m_axBlend[i] = *it->second;
    }
    return true;
}
