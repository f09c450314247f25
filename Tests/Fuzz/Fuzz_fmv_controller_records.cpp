// The movie controller's and movie speaker's level records (classes 86 and
// 88), read by both halves, and a create message (169) to the client
// controller: the input's first byte picks the reader, the rest is the
// record. However damaged, nothing is read past the bytes, counts are
// checked before they are looped over, and a record read whole writes back
// and reads again.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/FMVController/Tolva_Entity_FMVController.h"
#include "Tolva/Independent/FMV/Tolva_VideoToTexture_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
template <class T>
void FuzzFMVController_Read(uint8_t const* pData, size_t uSize, unsigned short usClassID)
{
    T xEntity(usClassID, 5390);
    Tolva_Chunk_Memory_Stream xIn(pData, static_cast<unsigned>(uSize));
    xEntity.ReadFromChunkStream(xIn);
}

template <class T>
void FuzzFMVController_RoundTrip(uint8_t const* pData, size_t uSize, unsigned short usClassID)
{
    T xEntity(usClassID, 5391);
    Tolva_Chunk_Memory_Stream xIn(pData, static_cast<unsigned>(uSize));
    if (!xEntity.ReadFromChunkStream(xIn))
        return;
    Tolva_Chunk_Memory_Stream xOut(256u);
    xEntity.WriteToChunkStream(xOut);
    T xAgain(usClassID, 5392);
    Tolva_Chunk_Memory_Stream xBack(xOut.GetBuffer(), xOut.GetPosition());
    if (!xAgain.ReadFromChunkStream(xBack))
        __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize < 1 || uSize > 0x10000)
        return 0;
    // An exact-size copy, so a read past the record is caught.
    std::vector<uint8_t> const aucRecord(pData + 1, pData + uSize);
    uint8_t const* const pucRecord = aucRecord.data();
    size_t const uRecord = aucRecord.size();
    switch (pData[0] % 5)
    {
    case 0:
        FuzzFMVController_RoundTrip<Tolva_ServerEntity_FMVController>(pucRecord, uRecord, Tolva_ServerEntity_FMVController::kusClassID);
        break;
    case 1:
        FuzzFMVController_Read<Tolva_ClientEntity_FMVController>(pucRecord, uRecord, Tolva_ClientEntity_FMVController::kusClassID);
        break;
    case 2:
        FuzzFMVController_RoundTrip<Tolva_ServerEntity_FMVSpeaker>(pucRecord, uRecord, Tolva_ServerEntity_FMVSpeaker::kusClassID);
        break;
    case 3:
        FuzzFMVController_Read<Tolva_ClientEntity_FMVSpeaker>(pucRecord, uRecord, Tolva_ClientEntity_FMVSpeaker::kusClassID);
        break;
    default:
    {
        Tolva_ClientEntity_FMVController xClient(Tolva_ClientEntity_FMVController::kusClassID, 5393);
        Tolva_Message xMessage;
        xMessage.usMsgID = 169;
        xMessage.uDataSize = static_cast<unsigned int>(uRecord);
        xMessage.pData = uRecord ? const_cast<uint8_t*>(pucRecord) : nullptr;
        xClient.HandleMessage(&xMessage);
        break;
    }
    }
    Tolva_VideoToTexture_System::Reset();
    return 0;
}
