// Texture data of an archive's resource chunk into texture management's slot
// and the renderer's resident table, on the stand-in device. The first byte
// chooses sRGB (bit 0), a second copy of the same data (bit 1), a
// zstd-compressed resource (bit 2), a recorded size of half the data (bit 3)
// and the texture detail (bits 4-5); the rest is the data, followed in the
// file by four marker bytes. The file always stands right after the recorded
// size; the slot is loaded (with its texture) or failed (without); a second
// copy of a loaded texture changes nothing; the loader itself, on a stream
// that goes on past the resource, stands right after it too; a reload drops
// the texture and its memory comes back; the device never saw a copy it
// would refuse.
#include <cstring>

#include "StandIn/Metal/MTL_Device.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/FileAccess/Tolva_FileAccess.h"
#include "Tolva/Independent/Rendering/Tolva_GraphicsOptions.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_MemoryManager.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_TextureLoader.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

namespace Fuzz_texture_resource_Local
{
constexpr unsigned int kuGroup = 3;
constexpr char kacMarker[4] = {'M', 'A', 'R', 'K'};
unsigned char g_aucFile[0x100000 + sizeof kacMarker];
}  // namespace Fuzz_texture_resource_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_texture_resource_Local;
    using TM = Tolva_Texture_Management;
    Tolva_FuzzSupport::Start();
    static bool s_bStarted = false;
    if (!s_bStarted)
    {
        Tolva_FuzzSupport::StartRenderer();
        TM::Reset();
        s_bStarted = true;
    }
    if (uSize < 2 || uSize - 1 > 0x100000)
        return 0;
    uint8_t const ucOptions = pData[0];
    unsigned int const uData = unsigned(uSize - 1);
    unsigned int const uRecorded = (ucOptions & 8) ? uData / 2 : uData;
    if (uRecorded == 0)
        return 0;
    Tolva_GraphicsOptions::s_xCurrentOptions.m_uTextureDetail = (ucOptions >> 4) & 3;
    std::memcpy(g_aucFile, pData + 1, uData);
    std::memcpy(g_aucFile + uRecorded, kacMarker, sizeof kacMarker);
    if (!Tolva_FuzzSupport::WriteBundleFile("fuzz/texture.bin", g_aucFile, uRecorded + sizeof kacMarker))
        return 0;

    Tolva_RUVO_MemoryManager& rxManager = *Tolva_RUVO::GetMemoryMgr();
    uint32_t const uLive = rxManager.GetLiveRecords();
    unsigned const uDeviceErrors = MTL::StandIn_ErrorCount();
    int const iHandle = Tolva_FileAccess::Open("fuzz\\texture.bin");
    if (iHandle < 0)
        return 0;
    TM::SetTextureResetGroup(kuGroup);
    unsigned int const uFlags = (ucOptions & 1) ? 0x2u : 0u;
    bool const bCompressed = (ucOptions & 4) != 0;
    int iSlot = -1;
    {
        TM::LoadTextureFromResourceFile(iHandle, uRecorded, "textures\\fuzz.dds", 0, uFlags, bCompressed);
        if (Tolva_FileAccess::GetFilePosition(iHandle) != uRecorded)
            __builtin_trap();
        iSlot = TM::FindTexture(Tolva_GetHashID_IgnoreExtension("fuzz.dds"));
        int const iState = TM::GetLoaded(iSlot);
        Tolva_RUVO::TexturePtr const pxTexture = Tolva_RUVO::GetRawTextureIndex(iSlot, false);
        if (iState != int(kuGroup) && iState != TM::kiLoadFailed)
            __builtin_trap();
        if ((iState == int(kuGroup)) != (pxTexture != nullptr))
            __builtin_trap();
        char acMarker[sizeof kacMarker] = {};
        if (!Tolva_FileAccess::ReadData(iHandle, acMarker, int(sizeof acMarker)) ||
            std::memcmp(acMarker, kacMarker, sizeof kacMarker) != 0)
            __builtin_trap();
        if ((ucOptions & 2) && iState == int(kuGroup) && Tolva_FileAccess::SeekFile(iHandle, 0))
        {
            TM::LoadTextureFromResourceFile(iHandle, uRecorded, "textures\\fuzz.dds", 0, uFlags, bCompressed);
            if (Tolva_FileAccess::GetFilePosition(iHandle) != uRecorded ||
                Tolva_RUVO::GetRawTextureIndex(iSlot, false) != pxTexture || TM::GetLoaded(iSlot) != iState)
                __builtin_trap();
        }
    }
    Tolva_FileAccess::Close(iHandle);

    // The loader on a stream that goes on past the resource, as a streaming
    // file does: it stands right after the resource whatever the image needs.
    if (iSlot >= 0)
    {
        Tolva_Chunk_Memory_Stream xStream(static_cast<void const*>(g_aucFile), uRecorded + unsigned(sizeof kacMarker));
        uint32_t uDeviceSize = 0;
        Tolva_RUVO_LoadTextureFromResource(xStream, uRecorded, iSlot, uFlags, TextureLoadType::Streamed, uDeviceSize,
                                           bCompressed);
        if (xStream.GetPosition() != uRecorded)
            __builtin_trap();
        Tolva_RUVO_DestroyTexture(iSlot, true);
    }

    TM::ReloadTexture(iSlot);
    if (TM::GetLoaded(iSlot) != 0 || Tolva_RUVO::GetRawTextureIndex(iSlot, false))
        __builtin_trap();
    TM::Reset(int(kuGroup));
    Tolva_RUVO::FlushAllAndWaitForGPUs();  // records the upload, if any
    Tolva_FuzzSupport::ExpectRendererBack(uLive, uDeviceErrors);
    return 0;
}
