// The renderer data file: the first byte picks the form (even: the whole file,
// header and zstd frame; odd: the decompressed contents), the rest is read as
// that form. A file that reads is walked through its look-ups.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_DataFile.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_DataFileGroup.h"

// Feeds one input to a data file group through one of two read paths, then checks that the read's
// result agrees with whether the group now holds a file. A held file has its pipelines, root
// signatures and shaders visited, with the results summed in one counter. Broken expectations
// trap, so the fuzzer records a crash, while refused input simply returns 0.
extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    // The cap counts the selector byte, so at most 16,777,215 bytes reach a reader and the
    // narrowing below loses nothing. A one-byte input is still read, as an empty form.
    if (uSize < 1 || uSize > (1u << 24))
        return 0;
    Tolva_RUVO_DataFileGroup xGroup;
    unsigned int const uBytes = static_cast<unsigned int>(uSize - 1);
    bool bRead;
    if (pData[0] & 1)
        bRead = xGroup.ReadContents(pData + 1, uBytes);
    else
    {
        Tolva_Chunk_Memory_Stream xStream(static_cast<void const*>(pData + 1), uBytes);
        bRead = xGroup.ReadFromChunkStream(xStream);
    }
    Tolva_RUVO_DataFile const* pxFile = xGroup.GetDataFile();
    if (bRead != (pxFile != nullptr))
        __builtin_trap();
    if (!pxFile)
        return 0;
    unsigned int uSeen = 0;
    for (Tolva_RUVO_DataFile_Pipeline const& rxRecord : pxFile->m_axPipelines)
    {
        // A copy, because the record is const here and the mask update works on the pipeline
        // itself.
        Tolva_RUVO_Pipeline xPipeline = rxRecord.m_xPipeline;
        xPipeline.UpdateMrtWriteMask();
        uSeen += pxFile->GetRUVORootSignatureByHash(xPipeline.m_uRootSignature) != nullptr;
        uSeen += pxFile->GetShaderByHash(xPipeline.m_uVertexShader) != nullptr;
        uSeen += pxFile->GetTessShaderByHash(xPipeline.m_uHullShader) != nullptr;
        if (std::vector<Tolva_RUVO_Name> const* paxUsers =
                pxFile->m_axRootSignatureMaps[0].GetUsedByRootSignature(xPipeline.m_uRootSignature))
            uSeen += static_cast<unsigned int>(paxUsers->size());
    }
    for (Tolva_RUVO_RootSignature const& rxSignature : pxFile->m_axRUVORootSignatures)
        for (Tolva_RUVO_RootSignature::Element const& rxElement : rxSignature.m_axElements)
            if (rxElement.m_pxTable)
                uSeen += static_cast<unsigned int>(rxElement.m_pxTable->m_axEntries.size());
    for (Tolva_RUVO_Shader const& rxShader : pxFile->m_axShaders)
        for (auto const& pxCode : rxShader.m_apxCode)
            if (pxCode->m_aucCode.empty())
                __builtin_trap();
    // Masking with 0 always gives 0, the value libFuzzer expects, while still using the counter.
    return static_cast<int>(uSeen & 0);
}
