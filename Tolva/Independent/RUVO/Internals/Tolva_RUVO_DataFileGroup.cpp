/*
 * Unpacks the renderer data file, keeps the parsed result and creates the device objects from it.
 * ReadFromChunkStream checks the header sizes, decompresses the zstd frame and passes the plain
 * bytes to ReadContents, which parses them into a new data file. m_pxDataFile is set only when the
 * whole parse succeeds, so it is either complete or null. CreateDeviceObjects comes after a read
 * and hands each table to Tolva_RUVO_PipelineManager; with no data file its steps do nothing and
 * report success.
 */
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_DataFileGroup.h"

#include <zstd.h>

#include <cstring>
#include <vector>

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_DataFile.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_PipelineManager.h"

Tolva_RUVO_DataFileGroup::Tolva_RUVO_DataFileGroup() = default;
// Defaulted here, where Tolva_RUVO_DataFile is a complete type, as destroying a std::unique_ptr to
// it requires.
Tolva_RUVO_DataFileGroup::~Tolva_RUVO_DataFileGroup() = default;

void Tolva_RUVO_DataFileGroup::DeleteAllDataFiles()
{
    m_pxDataFile.reset();
}

bool Tolva_RUVO_DataFileGroup::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    // The old contents go first, so a failed read leaves no data file instead of the previous one.
    DeleteAllDataFiles();
    unsigned char aucHeader[kuHeaderSize];
    unsigned int const uLeft = rxStream.GetBytesLeft();
    if (uLeft < kuHeaderSize || rxStream.Read(kuHeaderSize, aucHeader) != kuHeaderSize)
    {
        Tolva_CommandConsole::Printf("Renderer data file: damaged (short header); no pipelines");
        return false;
    }
    unsigned int uCompressed, uUncompressed;
    // memcpy reads the sizes without asking for any alignment of the byte buffer.
    std::memcpy(&uCompressed, aucHeader + 8, 4);
    std::memcpy(&uUncompressed, aucHeader + 12, 4);
    // Both sizes are tested before a buffer is allocated from them. uLeft was taken before the
    // header was read, hence the subtraction: with kuHeaderSize + 100 bytes, a compressed size of
    // 100 passes and 101 fails.
    if (uCompressed == 0 || uCompressed > uLeft - kuHeaderSize || uUncompressed > kuMaxUncompressedSize)
    {
        Tolva_CommandConsole::Printf("Renderer data file: damaged (sizes %u, %u pass the file); no pipelines", uCompressed,
                                     uUncompressed);
        return false;
    }
    std::vector<unsigned char> aucCompressed(uCompressed);
    if (rxStream.Read(uCompressed, aucCompressed.data()) != uCompressed)
    {
        Tolva_CommandConsole::Printf("Renderer data file: damaged (short data); no pipelines");
        return false;
    }
    unsigned long long const uFrameSize = ZSTD_getFrameContentSize(aucCompressed.data(), uCompressed);
    // zstd reports an unknown size or a bad frame as values near the top of 64 bits, which no
    // 32-bit size can equal, so this one comparison catches them too.
    if (uFrameSize != uUncompressed)
    {
        Tolva_CommandConsole::Printf("Renderer data file: damaged (frame size disagrees); no pipelines");
        return false;
    }
    // At least one byte is allocated so that data() is not null for an empty frame; the reader
    // then fails on the missing version word.
    std::vector<unsigned char> aucPlain(uUncompressed ? uUncompressed : 1);
    size_t const uDone = ZSTD_decompress(aucPlain.data(), uUncompressed, aucCompressed.data(), uCompressed);
    if (ZSTD_isError(uDone) || uDone != uUncompressed)
    {
        Tolva_CommandConsole::Printf("Renderer data file: damaged (does not decompress); no pipelines");
        return false;
    }
    return ReadContents(aucPlain.data(), uUncompressed);
}

bool Tolva_RUVO_DataFileGroup::ReadContents(void const* pData, unsigned int uSize)
{
    DeleteAllDataFiles();
    Tolva_Chunk_Memory_Stream xStream(pData, uSize);
    // Parsing goes into a local object, so a failure halfway discards the partial tables. The
    // result holds its own copies of the data, so the caller may free pData afterwards.
    auto pxFile = std::make_unique<Tolva_RUVO_DataFile>();
    Tolva_RUVO_Datafile_StreamReader xReader(xStream);
    if (!xReader.ReadFromChunkStream(*pxFile))
    {
        Tolva_CommandConsole::Printf("Renderer data file: damaged (records pass the data at byte %u); no pipelines",
                                     xStream.GetPosition());
        return false;
    }
    m_pxDataFile = std::move(pxFile);
    return true;
}

// ---------------------------------------------------------------------------
bool Tolva_RUVO_DataFileGroup::CreateDeviceObjects()
{
    // Pipelines come last because they name layouts, shaders and root signatures by hash. &= does
    // not short-circuit, so one failed step does not keep the later ones from running.
    bool bOk = CreateDeviceObjectsVertexLayout();
    bOk &= CreateDeviceObjectsTessDomainLayout();
    bOk &= CreateDeviceObjectsShader();
    CreateDeviceObjectsTessellationShaderGroups();
    bOk &= CreateDeviceObjectsRootSignatures();
    bOk &= CreateDeviceObjectsPipeline();
    return bOk;
}

namespace Tolva_RUVO_DataFileGroup_Local
{
namespace
{
// The function pointer lets vertex and domain layouts share one loop. A layout without elements is
// still created, with null and a count of 0, and a failure does not stop the rest.
bool CreateLayouts(std::vector<Tolva_RUVO_VertexLayout> const& raxLayouts,
                   bool (*pfnCreate)(uint32_t, Tolva_RUVO_VertexElement const*, uint32_t))
{
    bool bOk = true;
    for (Tolva_RUVO_VertexLayout const& rxLayout : raxLayouts)
        bOk &= pfnCreate(rxLayout.m_uHash, rxLayout.m_axElements.empty() ? nullptr : rxLayout.m_axElements.data(),
                         static_cast<uint32_t>(rxLayout.m_axElements.size()));
    return bOk;
}
} // namespace
}  // namespace Tolva_RUVO_DataFileGroup_Local

bool Tolva_RUVO_DataFileGroup::CreateDeviceObjectsVertexLayout()
{
    return !m_pxDataFile || Tolva_RUVO_DataFileGroup_Local::CreateLayouts(m_pxDataFile->m_axVertexLayouts,
                                                                         &Tolva_RUVO_PipelineManager::CreateVertexLayout);
}

bool Tolva_RUVO_DataFileGroup::CreateDeviceObjectsTessDomainLayout()
{
    return !m_pxDataFile || Tolva_RUVO_DataFileGroup_Local::CreateLayouts(m_pxDataFile->m_axTessDomainLayouts,
                                                                         &Tolva_RUVO_PipelineManager::CreateTessDomainLayout);
}

bool Tolva_RUVO_DataFileGroup::CreateDeviceObjectsShader()
{
    // A shader without code is passed over and does not count as a failure.
    bool bOk = true;
    if (m_pxDataFile)
        for (Tolva_RUVO_Shader const& rxShader : m_pxDataFile->m_axShaders)
            if (rxShader.HasCode())
                bOk &= Tolva_RUVO_PipelineManager::CreateShader(rxShader.m_uHash, rxShader);
    return bOk;
}

bool Tolva_RUVO_DataFileGroup::CreateDeviceObjectsTessellationShaderGroups()
{
    // Slots 0 and 4 are the ones the reader fills. Results of CreateTessShader are not collected,
    // so this step reports true whatever happens.
    if (m_pxDataFile)
        for (Tolva_RUVO_TessShaderGroup const& rxGroup : m_pxDataFile->m_axTessShaderGroups)
            for (unsigned int uSlot : {0u, 4u})
                if (rxGroup.m_axSlots[uSlot].HasCode())
                    Tolva_RUVO_PipelineManager::CreateTessShader(rxGroup.m_axSlots[uSlot].m_uHash, rxGroup.m_axSlots[uSlot]);
    return true;
}

bool Tolva_RUVO_DataFileGroup::CreateDeviceObjectsRootSignatures()
{
    bool bOk = true;
    if (m_pxDataFile)
        for (Tolva_RUVO_RootSignature const& rxSignature : m_pxDataFile->m_axRUVORootSignatures)
        {
            std::vector<Tolva_RUVO_Name> const* paxUsers =
                m_pxDataFile->m_axRootSignatureMaps[0].GetUsedByRootSignature(rxSignature.m_uHash);
            // The list can be missing or present but empty; either way the signature is not
            // created and the step reports false, while the loop goes on. Only the first of the
            // two maps is consulted.
            if (paxUsers && !paxUsers->empty())
                bOk &= Tolva_RUVO_PipelineManager::CreateRootSignature(rxSignature.m_uHash, rxSignature, paxUsers->data(),
                                                                        static_cast<uint32_t>(paxUsers->size()));
            else
                bOk = false;
        }
    return bOk;
}

bool Tolva_RUVO_DataFileGroup::CreateDeviceObjectsPipeline()
{
    if (!m_pxDataFile)
        return true;
    bool bOk = true;
    for (Tolva_RUVO_DataFile_Pipeline& rxRecord : m_pxDataFile->m_axPipelines)
    {
        Tolva_RUVO_Pipeline& rxPipeline = rxRecord.m_xPipeline;
        // This changes the stored record, hence the non-const loop, and has to run before the
        // pipeline is handed over below.
        rxPipeline.UpdateMrtWriteMask();
        // A pipeline needs a root signature and either a vertex or a compute shader; a record
        // without them is skipped and makes the result false. The tile argument is bit 21 of the
        // flags, so 0x00200000 gives true.
        if ((rxPipeline.m_uVertexShader != 0 || rxPipeline.m_uComputeShader != 0) && rxPipeline.m_uRootSignature != 0)
            bOk &= Tolva_RUVO_PipelineManager::CreatePipeline(rxRecord.m_uHash, rxPipeline,
                                                              (rxRecord.m_uFlags & Tolva_RUVO_DataFile_Pipeline::kuTileFlag) != 0);
        else
            bOk = false;
    }
    // Runs once after the loop, even when some pipelines failed, but not when there is no data
    // file.
    Tolva_RUVO_PipelineManager::Platform_SavePipelineCache();
    return bOk;
}
