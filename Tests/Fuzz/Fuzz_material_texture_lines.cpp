// The renderer's material-texture entry and single material-texture lines,
// on the stand-in device with the material side up: the input is a version
// word, a line word and a kind word, then the entry's bytes (a line count and
// legacy lines); the same bytes are then offered as one line's data. Lines
// past the texture and data cut short must be refused; every queued line
// upload takes exactly one 2,048-byte staging block, and uploads are recorded
// and flushed each round.
#include <cstring>

#include "StandIn/Metal/MTL_CommandBuffer.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_MaterialResponse_System.h"
#include "Tolva/Apple/MTL/mtl_Device.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_TextureLineManager.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    static bool s_bStarted = false;
    if (!s_bStarted)
    {
        Tolva_FuzzSupport::StartRenderer();
        Tolva_RUVO_MaterialResponse_System::Initialise();
        Tolva_MaterialResponse_TextureLineManager::Initialise();
        Tolva_RUVO::FlushAllAndWaitForGPUs();
        s_bStarted = true;
    }
    if (uSize > 0x100000)
        return 0;
    uint32_t auHeader[3] = {};
    std::memcpy(auHeader, pData, uSize < sizeof auHeader ? uSize : sizeof auHeader);
    size_t const uDataSize = uSize > sizeof auHeader ? uSize - sizeof auHeader : 0;
    uint8_t const* const pBody = pData + (uSize - uDataSize);

    Tolva_Chunk_Memory_Stream xEntry(pBody, static_cast<unsigned int>(uDataSize));
    Tolva_RUVO_MaterialResponse_System::ProcessMaterialsTextureChunk(auHeader[0], 0, xEntry);

    Tolva_RUVO_MemoryManager& rxManager = *Tolva_RUVO::GetMemoryMgr();
    size_t const uQueued = rxManager.GetTextureUpdateTasks(0).size();
    Tolva_Chunk_Memory_Stream xLine(pBody, static_cast<unsigned int>(uDataSize));
    bool const bFilled = Tolva_RUVO_MaterialResponse_System::FillTextureLine(auHeader[1], auHeader[2], xLine);
    bool const bFits = auHeader[1] < Tolva_RUVO_MaterialResponse_System::kuTextureHeight && auHeader[2] == 2 &&
                       uDataSize >= 4096;
    if (bFilled != bFits || rxManager.GetTextureUpdateTasks(0).size() != uQueued + (bFilled ? 1 : 0))
        __builtin_trap();
    if (bFilled && rxManager.GetTextureUpdateTasks(0).back().pxSource->GetSize() != 2048)
        __builtin_trap();
    Tolva_RUVO::FlushAllAndWaitForGPUs();

    Tolva_Chunk_Memory_Stream xStored(pBody, static_cast<unsigned int>(uDataSize));
    unsigned long long const uStoredBytes =
        static_cast<unsigned long long>(auHeader[1]) * Tolva_MaterialResponse_TextureLineManager::kuStoredLineBytes;
    bool const bStored = Tolva_MaterialResponse_TextureLineManager::ReadFromChunkStream(auHeader[1], auHeader[2], xStored);
    if (bStored != (uStoredBytes <= uDataSize) || (bStored && xStored.GetPosition() != uStoredBytes))
        __builtin_trap();
    Tolva_MaterialResponse_TextureLineManager::Reset();
    Tolva_RUVO::FlushAllAndWaitForGPUs();
    return 0;
}
