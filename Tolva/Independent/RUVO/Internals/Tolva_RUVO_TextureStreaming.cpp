// The renderer's half of texture streaming: the streaming files kept open
// while streaming runs, and streamed textures loaded from them (or from a
// file of their own) into the streamed index table.
#include <cstdio>
#include <vector>

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_File_Stream.h"
#include "Tolva/Independent/Core/Threads/Tolva_Mutex.h"
#include "Tolva/Independent/FileAccess/Tolva_FileAccess.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Streaming_System.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Resource_Texture.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_TextureManager.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_TextureLoader.h"

namespace Tolva_RUVO_TextureStreaming_Local
{
namespace
{
// Open between StartStreaming and EndStreaming, one per streaming file.
std::vector<int> g_piStreamingFileHandleArray;
// The byte budget of streamed textures (0: none).
uint64_t g_uMaximumTextureMemoryAllowable = 536870912u;
// Streamed textures dropped while frames may still use them, each with the
// releases it still waits for.
struct Retired
{
    Tolva_RUVO::TexturePtr m_pxTexture;
    uint32_t m_uReleasesLeft;
};
std::vector<Retired> g_axRetired;
// Releases a retired texture waits through: the count goes 3, 2, 1, 0, so the third
// Platform_ReleaseRetiredTextures after the unload drops it.
constexpr uint32_t kuRetiredFrames = 3;

// The record's file handle: its own file opened (rbOwn set; the caller
// closes it) or the open streaming file of its index; -1 when there is none.
int OpenRecordFile(Tolva_Streaming_Texture const& rxRecord, bool& rbOwn)
{
    rbOwn = rxRecord.m_uFileIndex == Tolva_Streaming_Texture::kuOwnFile;
    if (rbOwn)
    {
        char szName[260];
        Tolva_Texture_Streaming_System::GetOwnFileName(rxRecord.m_uNameHash, rxRecord.m_uSecondWord, szName);
        return Tolva_FileAccess::Open(szName);
    }
    // An index past the opened files, which includes every index while streaming is not running,
    // gives -1. The stored handle can itself be negative when that file failed to open, so callers
    // test for less than 0.
    return rxRecord.m_uFileIndex < g_piStreamingFileHandleArray.size()
               ? g_piStreamingFileHandleArray[rxRecord.m_uFileIndex]
               : -1;
}
}  // namespace
}  // namespace Tolva_RUVO_TextureStreaming_Local

void Tolva_Texture_Streaming_System::GetOwnFileName(uint32_t uNameHash, uint32_t uSecondWord, char (&rszName)[260])
{
    // The top four bits of the name hash pick the folder: hash 0xA1B2C3D4 with second word 0x10
    // gives streaming_textures\a\a1b2c3d4_00000010.tlx. The longest result is far below the 260
    // characters of the buffer.
    std::snprintf(rszName, sizeof rszName, "streaming_textures\\%01x\\%08x_%08x.%s", unsigned(uNameHash >> 28),
                  unsigned(uNameHash), unsigned(uSecondWord), "tlx");
}

bool Tolva_Texture_Streaming_System::Platform_StartStreaming()
{
    using Tolva_RUVO_TextureStreaming_Local::g_piStreamingFileHandleArray;
    // Open handles mean streaming already runs; opening again would append a second set, and file
    // indices would no longer match positions.
    if (!g_piStreamingFileHandleArray.empty())
        return false;
    bool bAll = true;
    for (unsigned int u = 0; u < Tolva_Texture_Management::GetNumStreamingFiles(); ++u)
    {
        int const iHandle = Tolva_FileAccess::Open(Tolva_Texture_Management::GetStreamingFile(u));
        bAll = bAll && iHandle >= 0;
        // A failed open is stored too, so that position u stays the handle of file u. The other
        // files remain usable although the result is false.
        g_piStreamingFileHandleArray.push_back(iHandle);
    }
    return bAll;
}

void Tolva_Texture_Streaming_System::Platform_EndStreaming()
{
    using Tolva_RUVO_TextureStreaming_Local::g_piStreamingFileHandleArray;
    for (int iHandle : g_piStreamingFileHandleArray)
        if (iHandle >= 0)
            Tolva_FileAccess::Close(iHandle);
    g_piStreamingFileHandleArray.clear();
    g_piStreamingFileHandleArray.shrink_to_fit();
}

void Tolva_Texture_Streaming_System::Platform_StreamTexture(Tolva_Streaming_Texture& rxRecord)
{
    bool bOwnFile = false;
    int const iHandle = Tolva_RUVO_TextureStreaming_Local::OpenRecordFile(rxRecord, bOwnFile);
    if (iHandle < 0)
        return;
    // The table index is looked up by name hash only while the record has none, then kept in the
    // record for later loads and unloads.
    if (rxRecord.m_iTextureIndex == -1)
        rxRecord.m_iTextureIndex = Tolva_Texture_Management::FindTexture(rxRecord.m_uNameHash);
    uint32_t uDeviceSize = 0;
    std::shared_ptr<Tolva_RUVO_Resource_Texture> pxTexture;
    if (Tolva_FileAccess::SeekFile(iHandle, rxRecord.m_uOffset))
    {
        Tolva_Chunk_File_Stream xStream(iHandle);
        pxTexture = Tolva_RUVO_LoadTextureFromResource(xStream, rxRecord.m_uSize, rxRecord.m_iTextureIndex,
                                                       rxRecord.m_uFlags, TextureLoadType::Streamed, uDeviceSize,
                                                       rxRecord.m_uCompressed != 0);
    }
    // A failed seek leaves the pointer null and so counts as a failed load. A failed record gets
    // size 0, marked as not known.
    rxRecord.m_uState = pxTexture ? Tolva_Streaming_Texture::STATE_LOADED : Tolva_Streaming_Texture::STATE_FAILED;
    rxRecord.m_uDeviceSize = pxTexture ? uDeviceSize : 0;
    rxRecord.m_bDeviceSizeKnown = pxTexture != nullptr;
    // The state decides between the streamed and the resident entry.
    Tolva_RUVO::TexturesChanged();
    if (bOwnFile)
        Tolva_FileAccess::Close(iHandle);
}

void Tolva_Texture_Streaming_System::Platform_UnloadTexture(uint32_t uIndex, bool bDeferred)
{
    using Tolva_RUVO_TextureStreaming_Local::g_axRetired;
    // The shared reference has to be taken before the destroy call below: it is what keeps the
    // texture alive for frames that may still use it. Without bDeferred the caller must know that
    // no frame does.
    if (bDeferred)
        if (Tolva_RUVO::TexturePtr pxTexture = Tolva_RUVO::GetRawTextureIndex(int(uIndex), true))
            g_axRetired.push_back({std::move(pxTexture), Tolva_RUVO_TextureStreaming_Local::kuRetiredFrames});
    Tolva_RUVO_DestroyTexture(int(uIndex), true);
}

void Tolva_Texture_Streaming_System::Platform_ReleaseRetiredTextures()
{
    using Tolva_RUVO_TextureStreaming_Local::g_axRetired;
    // All counters go down first and the erase follows, so textures retired together also go
    // together.
    for (auto& rx : g_axRetired)
        --rx.m_uReleasesLeft;
    std::erase_if(g_axRetired, [](auto const& rx) { return rx.m_uReleasesLeft == 0; });
}

void Tolva_Texture_Streaming_System::Platform_Initialise()
{
    // Replaces the 512 MiB the variable starts with; the budget stays 0 until
    // Platform_ChangeMaximumTextureMemoryAllowable sets one.
    Tolva_RUVO_TextureStreaming_Local::g_uMaximumTextureMemoryAllowable = 0;
}

void Tolva_Texture_Streaming_System::Platform_Shutdown()
{
    // Drops the retired textures whatever count they have left, so no frame may be using them by
    // now.
    Tolva_RUVO_TextureStreaming_Local::g_axRetired.clear();
}

uint64_t Tolva_Texture_Streaming_System::GetMaximumTextureMemoryAllowable()
{
    return Tolva_RUVO_TextureStreaming_Local::g_uMaximumTextureMemoryAllowable;
}

void Tolva_Texture_Streaming_System::Platform_CalculateTextureSizeOnDevice(Tolva_Streaming_Texture& rxRecord,
                                                                           uint32_t& ruSize)
{
    // Set before the early return, so a record without a file reports 0.
    ruSize = 0;
    bool bOwnFile = false;
    int const iHandle = Tolva_RUVO_TextureStreaming_Local::OpenRecordFile(rxRecord, bOwnFile);
    if (iHandle < 0)
        return;
    if (Tolva_FileAccess::SeekFile(iHandle, rxRecord.m_uOffset))
    {
        Tolva_Chunk_File_Stream xStream(iHandle);
        // Bit 1 of the record's flags asks for sRGB. A compressed record passes its stored size,
        // which makes the header be read as the start of a zstd frame; 0 means it is read
        // directly.
        Tolva_RUVO_TextureManager::CalculateTextureSizeOnDevice(rxRecord.m_iTextureIndex, (rxRecord.m_uFlags & 2) != 0,
                                                                xStream, true, ruSize,
                                                                rxRecord.m_uCompressed ? rxRecord.m_uSize : 0);
    }
    if (bOwnFile)
        Tolva_FileAccess::Close(iHandle);
}

uint32_t Tolva_Texture_Streaming_System::Platform_GetLargestFreeBlock()
{
    return Tolva_RUVO::GetSizeOfLargestFreeTextureStreamingSpace();
}

void Tolva_Texture_Streaming_System::Platform_ChangeMaximumTextureMemoryAllowable(uint64_t uBytes)
{
    // Stored before the early return, so the budget also changes while there are no streaming
    // textures.
    Tolva_RUVO_TextureStreaming_Local::g_uMaximumTextureMemoryAllowable = uBytes;
    uint32_t const uCount = GetNumberOfStreamingTextures();
    if (uCount == 0)
        return;
    // No load may run while the textures go.
    Tolva_ScopedMutex xLock(GetLoadingMutex());
    // The textures below are destroyed at once and not through the retired list, so the GPUs must
    // have finished with them first.
    Tolva_RUVO::FlushAllAndWaitForGPUs();
    for (uint32_t u = 0; u < uCount; ++u)
    {
        Tolva_Streaming_Texture& rxRecord = *GetStreamingTexture(u);
        uint32_t const uState = rxRecord.m_uState.load(std::memory_order_relaxed);
        // A range test on the state's numeric order: it holds only while the states that own a
        // texture lie between STATE_LOADED and STATE_UNLOADING_FIRST.
        if (uState >= Tolva_Streaming_Texture::STATE_LOADED && uState <= Tolva_Streaming_Texture::STATE_UNLOADING_FIRST)
        {
            rxRecord.m_uState = Tolva_Streaming_Texture::STATE_NOT_LOADED;
            if (rxRecord.m_iTextureIndex == -1)
                rxRecord.m_iTextureIndex = Tolva_Texture_Management::FindTexture(rxRecord.m_uNameHash);
            Tolva_RUVO_DestroyTexture(rxRecord.m_iTextureIndex, true);
        }
        // Done for every record, loaded or not, so no device size found before the change is used
        // after it.
        rxRecord.m_uDeviceSize = 0;
        rxRecord.m_bDeviceSizeKnown = false;
    }
    Tolva_RUVO::TexturesChanged();
    Tolva_RUVO::FlushAllAndWaitForGPUs();
}
