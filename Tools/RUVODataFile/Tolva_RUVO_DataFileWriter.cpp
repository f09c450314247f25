/*
 * Turns the tables held by the writer into one flat run of bytes and packs it into a compressed
 * file image. WriteContents puts the tables out in a fixed order through the Put helpers, which
 * append to a byte vector without field names or alignment, so a reader has to follow exactly the
 * same order and widths. WriteFile calls it, compresses the result with Zstandard and puts a
 * 16-byte header in front. A shader with an empty piece of code makes both fail.
 */
#include "Tools/RUVODataFile/Tolva_RUVO_DataFileWriter.h"

#include <zstd.h>

#include <cstring>

#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_ShaderCipher.h"

namespace Tolva_RUVO_DataFileWriter_Local
{
// Appends to a vector owned by the caller, which must outlive this object.
class Out
{
public:
    explicit Out(std::vector<unsigned char>& raucBytes) : m_raucBytes(raucBytes) {}

    template <class T>
    void Put(T const& xValue)
    {
        // Copies the object's memory as it is, so the width of T and the byte order of the machine
        // become part of the format. Changing a field's type changes the file, and a type that
        // holds pointers must not be passed.
        unsigned char const* p = reinterpret_cast<unsigned char const*>(&xValue);
        m_raucBytes.insert(m_raucBytes.end(), p, p + sizeof(T));
    }
    void PutBytes(void const* pData, size_t uSize)
    {
        unsigned char const* p = static_cast<unsigned char const*>(pData);
        m_raucBytes.insert(m_raucBytes.end(), p, p + uSize);
    }
    // The second word of a name is not read back; it carries a marker.
    void PutName(uint32_t uHash)
    {
        Put(uHash);
        Put(uHash ^ 0xA5A5A5A5u);
    }
    // Counts are stored in 32 bits whatever the width of size_t, so a table must stay below that
    // limit.
    void PutCount(size_t uCount) { Put(static_cast<uint32_t>(uCount)); }

private:
    std::vector<unsigned char>& m_raucBytes;
};

// The pieces of code have no count in front. Each one starts with a non-zero tag, 1 for plain or 2
// for enciphered, and a zero tag ends the list.
bool PutShader(Out& rxOut, Tolva_RUVO_DataFileWriter::Shader const& rxShader)
{
    rxOut.PutName(rxShader.m_uHash);
    rxOut.Put(rxShader.m_uKind);
    for (Tolva_RUVO_DataFileWriter::Code const& rxCode : rxShader.m_axCode)
    {
        uint32_t const uSize = static_cast<uint32_t>(rxCode.m_aucCode.size());
        // An empty piece of code fails the whole write. The bytes put out before it stay in the
        // buffer, so the caller must discard the output on false.
        if (uSize == 0)
            return false;
        rxOut.Put(uint32_t(rxCode.m_bEnciphered ? 2 : 1));
        // This is the size before padding, also for enciphered code. The bytes that follow then
        // number GetPaddedSize(uSize), which a reader has to work out to find the next field.
        rxOut.Put(uSize);
        rxOut.Put(rxCode.m_uVariantKey);
        if (rxCode.m_bEnciphered)
        {
            // The cipher works on the padded size, so the code is copied into a zero-filled buffer
            // first and enciphered in place there, which leaves the writer's own copy unchanged.
            std::vector<unsigned char> aucPadded(Tolva_RUVO_ShaderCipher::GetPaddedSize(uSize), 0);
            std::memcpy(aucPadded.data(), rxCode.m_aucCode.data(), uSize);
            Tolva_RUVO_ShaderCipher::Encipher(aucPadded.data(), aucPadded.data(), static_cast<unsigned int>(aucPadded.size()));
            rxOut.PutBytes(aucPadded.data(), aucPadded.size());
        }
        else
            rxOut.PutBytes(rxCode.m_aucCode.data(), uSize);
        for (unsigned int uKind = 0; uKind < Tolva_RUVO_ShaderReflection::kuKinds; ++uKind)
        {
            uint32_t const uFirst = rxCode.m_auReflectionFirst[uKind];
            rxOut.Put(uFirst);
            // Stores a half-open range: a first index of 4 with three names is written as 4 and 7,
            // followed by the three names. An empty kind gives two equal numbers and no names.
            rxOut.Put(static_cast<uint32_t>(uFirst + rxCode.m_aauReflectionNames[uKind].size()));
            for (uint32_t uName : rxCode.m_aauReflectionNames[uKind])
                rxOut.PutName(uName);
        }
    }
    rxOut.Put(uint32_t(0));
    return true;
}

void PutLayout(Out& rxOut, Tolva_RUVO_VertexLayout const& rxLayout)
{
    rxOut.PutName(rxLayout.m_uHash);
    rxOut.PutCount(rxLayout.m_axElements.size());
    for (Tolva_RUVO_VertexElement const& rxElement : rxLayout.m_axElements)
    {
        rxOut.Put(rxElement.m_uSemantic);
        rxOut.Put(rxElement.m_uSemanticIndex);
        rxOut.Put(rxElement.m_xFormat.m_uChannelFormat);
        rxOut.Put(rxElement.m_xFormat.m_uNumericFormat);
        rxOut.Put(rxElement.m_uOffset);
        rxOut.Put(rxElement.m_uBufferIndex);
        rxOut.Put(rxElement.m_uStep);
    }
}

void PutPipeline(Out& rxOut, Tolva_RUVO_DataFile_Pipeline const& rxRecord)
{
    Tolva_RUVO_Pipeline const& rxPipeline = rxRecord.m_xPipeline;
    rxOut.PutName(rxRecord.m_uHash);
    rxOut.PutName(rxPipeline.m_uVertexLayout);
    rxOut.PutName(rxPipeline.m_uTessDomainLayout);
    rxOut.PutName(rxPipeline.m_uRootSignature);
    rxOut.PutName(rxRecord.m_uDepthStencilState);
    rxOut.PutName(rxRecord.m_uRasterState);
    rxOut.Put(rxRecord.m_uFlags);
    // No count goes in front of the blend states, the shaders or the colour formats below, so
    // their number and order are a fixed part of the record.
    for (uint32_t uBlend : rxRecord.m_auBlendStates)
        rxOut.PutName(uBlend);
    for (uint32_t uShader : {rxPipeline.m_uVertexShader, rxPipeline.m_uHullShader, rxPipeline.m_uDomainShader,
                             rxPipeline.m_uGeometryShader, rxPipeline.m_uPixelShader, rxPipeline.m_uComputeShader})
        rxOut.PutName(uShader);
    rxOut.Put(static_cast<uint8_t>(rxPipeline.m_uPrimitiveTopology));
    rxOut.Put(static_cast<uint8_t>(rxPipeline.m_bKeptFlag ? 1 : 0));
    rxOut.Put(rxPipeline.m_uKeptByte);
    rxOut.Put(rxPipeline.m_uBlendEnableBits);
    rxOut.Put(rxPipeline.m_uColourWriteMasks);
    for (Tolva_RUVO_Format const& rxFormat : rxPipeline.m_axColourFormats)
    {
        rxOut.Put(rxFormat.m_uChannelFormat);
        rxOut.Put(rxFormat.m_uNumericFormat);
    }
    rxOut.Put(rxPipeline.m_xDepthFormat.m_uChannelFormat);
    rxOut.Put(rxPipeline.m_xDepthFormat.m_uNumericFormat);
}
}  // namespace Tolva_RUVO_DataFileWriter_Local

bool Tolva_RUVO_DataFileWriter::WriteContents(std::vector<unsigned char>& raucOut) const
{
    using namespace Tolva_RUVO_DataFileWriter_Local;
    // Starts from an empty buffer, so earlier contents are dropped even when the write fails later
    // on.
    raucOut.clear();
    Out xOut(raucOut);
    xOut.Put(uint32_t(1));   // version
    xOut.Put(uint32_t(1));
    xOut.PutCount(m_acStrings.size());
    xOut.PutBytes(m_acStrings.data(), m_acStrings.size());
    xOut.Put(uint32_t(0));   // reserved

    xOut.PutCount(m_axShaders.size());
    for (Shader const& rxShader : m_axShaders)
        if (!PutShader(xOut, rxShader))
            return false;
    xOut.PutCount(m_axTessShaderGroups.size());
    for (TessShaderGroup const& rxGroup : m_axTessShaderGroups)
    {
        // Each slot starts with a tag that tells whether a shader follows: 0 or 1 for the first, 4
        // or 5 for the second. A group with only the second slot is written as 1, 4 and then the
        // shader.
        xOut.Put(uint32_t(rxGroup.m_bHasSlot0 ? 0 : 1));
        if (rxGroup.m_bHasSlot0 && !PutShader(xOut, rxGroup.m_xSlot0))
            return false;
        xOut.Put(uint32_t(rxGroup.m_bHasSlot4 ? 4 : 5));
        if (rxGroup.m_bHasSlot4 && !PutShader(xOut, rxGroup.m_xSlot4))
            return false;
    }
    xOut.PutCount(m_axDepthStencilStates.size());
    for (Tolva_RUVO_DataFile_DepthStencilState const& rxRecord : m_axDepthStencilStates)
    {
        Tolva_RUVO_DepthStencilState const& rxState = rxRecord.m_xState;
        xOut.PutName(rxRecord.m_uHash);
        for (uint8_t u : {rxState.m_uDepthTestEnable, rxState.m_uDepthWriteEnable, rxState.m_uDepthCompareFunction,
                          rxState.m_uStencilEnable, rxState.m_uStencilReadMask, rxState.m_uStencilWriteMask,
                          rxState.m_uDepthClipMode})
            xOut.Put(u);
        xOut.Put(rxRecord.m_afValues);
        // Nine state bytes and a constant zero make ten. The zero is spelled as uint8_t because
        // the braces need one common element type.
        for (uint8_t u : {rxState.m_uFrontStencilFail, rxState.m_uFrontDepthStencilPass, rxState.m_uFrontDepthFail,
                          rxState.m_uFrontStencilCompare, rxState.m_uStencilReference, rxState.m_uBackStencilFail,
                          rxState.m_uBackDepthStencilPass, rxState.m_uBackDepthFail, rxState.m_uBackStencilCompare,
                          uint8_t(0)})
            xOut.Put(u);
    }
    xOut.PutCount(m_axRasterStates.size());
    for (Tolva_RUVO_DataFile_RasterState const& rxRecord : m_axRasterStates)
    {
        xOut.PutName(rxRecord.m_uHash);
        xOut.Put(rxRecord.m_xState.m_uFillMode);
        xOut.Put(rxRecord.m_xState.m_uCullMode);
        xOut.Put(rxRecord.m_xState.m_uWinding);
        xOut.Put(rxRecord.m_xState.m_auSwitches);
        xOut.Put(rxRecord.m_xState.m_iDepthBias);
        xOut.Put(rxRecord.m_xState.m_fDepthBiasClamp);
        xOut.Put(rxRecord.m_xState.m_fSlopeScaledDepthBias);
    }
    xOut.PutCount(m_axBlendStates.size());
    for (Tolva_RUVO_DataFile_BlendState const& rxRecord : m_axBlendStates)
    {
        xOut.PutName(rxRecord.m_uHash);
        // The whole state goes out as one block of memory, so the member order and any padding of
        // the structure are part of the file format.
        xOut.Put(rxRecord.m_xState);
    }
    // Two tables in the same form, each with its own count, the domain layouts straight after the
    // vertex layouts.
    for (std::vector<Tolva_RUVO_VertexLayout> const* paxLayouts : {&m_axVertexLayouts, &m_axTessDomainLayouts})
    {
        xOut.PutCount(paxLayouts->size());
        for (Tolva_RUVO_VertexLayout const& rxLayout : *paxLayouts)
            PutLayout(xOut, rxLayout);
    }
    // The number of maps is not written, only the size of each, so a reader must know how many to
    // expect. An empty map still takes up its zero count.
    for (std::vector<RootSignatureMapEntry> const& raxMap : m_axRootSignatureMaps)
    {
        xOut.PutCount(raxMap.size());
        for (RootSignatureMapEntry const& rxEntry : raxMap)
        {
            xOut.PutName(rxEntry.m_uRootSignature);
            xOut.PutCount(rxEntry.m_auUsers.size());
            for (uint32_t uUser : rxEntry.m_auUsers)
                xOut.PutName(uUser);
        }
    }
    xOut.PutCount(m_axDescriptorTables.size());
    for (Tolva_RUVO_DescriptorTable const& rxTable : m_axDescriptorTables)
    {
        xOut.PutName(rxTable.m_uHash);
        xOut.PutCount(rxTable.m_axEntries.size());
        for (Tolva_RUVO_DescriptorTable::Entry const& rxEntry : rxTable.m_axEntries)
        {
            xOut.PutName(rxEntry.m_uHash);
            xOut.Put(rxEntry.m_iValue);
        }
    }
    xOut.PutCount(m_axRootSignatures.size());
    for (Tolva_RUVO_DataFile_RootSignature const& rxSignature : m_axRootSignatures)
    {
        xOut.PutName(rxSignature.m_uHash);
        xOut.PutCount(rxSignature.m_axElements.size());
        for (Tolva_RUVO_DataFile_RootSignature::Element const& rxElement : rxSignature.m_axElements)
        {
            xOut.Put(rxElement.m_uKind);
            // Only elements of kind 0 carry a table name; for other kinds the kind is the whole
            // entry, so a reader must test it before reading on.
            if (rxElement.m_uKind == 0)
                xOut.PutName(rxElement.m_uTable);
        }
    }
    xOut.PutCount(m_axPipelines.size());
    for (Tolva_RUVO_DataFile_Pipeline const& rxRecord : m_axPipelines)
        PutPipeline(xOut, rxRecord);
    return true;
}

bool Tolva_RUVO_DataFileWriter::WriteFile(std::vector<unsigned char>& raucOut) const
{
    std::vector<unsigned char> aucContents;
    if (!WriteContents(aucContents))
        return false;
    size_t const uBound = ZSTD_compressBound(aucContents.size());
    // Room for the header plus the largest size the compressor can need. Compression writes behind
    // the first 16 bytes, so the result does not have to be moved afterwards.
    raucOut.assign(16 + uBound, 0);
    size_t const uCompressed = ZSTD_compress(raucOut.data() + 16, uBound, aucContents.data(), aucContents.size(), 9);
    if (ZSTD_isError(uCompressed))
        return false;
    // Cuts off the unused part of the bound. Contents of 1000 bytes that compress to 400 give a
    // file of 416 bytes.
    raucOut.resize(16 + uCompressed);
    // The header is filled last because the compressed size is known only now. Eight characters
    // are copied without the terminating zero, then the compressed and the uncompressed size, 400
    // and 1000 in that example, take the other eight bytes.
    std::memcpy(raucOut.data(), "TolvaZsb", 8);
    uint32_t const auSizes[2] = {static_cast<uint32_t>(uCompressed), static_cast<uint32_t>(aucContents.size())};
    std::memcpy(raucOut.data() + 8, auSizes, 8);
    return true;
}
