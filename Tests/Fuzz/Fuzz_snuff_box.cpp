// The snuff box's readers of outside bytes. The first byte picks: 0 a
// spawner's save record (a record read whole is written again and reads
// back to the same bytes); 1 a start-interaction, 2 an end-interaction and
// 3 a state-change payload (a payload taken writes and reads back alike);
// 4 the box's create data (likewise); from 5 a start or abort message to a
// server box. Whatever the bytes, nothing reads past them.
// Seeds: corpus/snuff_box (spawner records of versions 1 and 0, a newer one
// and one cut short; each payload whole and one byte short; create data
// whole and cut; the two messages).
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_SnuffBoxSpawner.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SnuffBox/ZT_ServerEntity_SnuffBox.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SnuffBox/ZT_SnuffBox_Messages.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace Tolva_Fuzz_SnuffBox
{
void SpawnerRecord(unsigned char const* pucData, unsigned int uBytes)
{
    Tolva_FuzzSupport::RecordRoundTrip([] { return std::make_unique<ZT_ServerEntity_SnuffBoxSpawner>(4720u); }, pucData, uBytes);
}

template <class T>
void Payload(unsigned char const* pucData, unsigned int uBytes)
{
    T xIn;
    if (!T::Read(pucData, uBytes, 4722u, xIn))
        return;
    unsigned char aucOut[T::kuBytes];
    xIn.Write(aucOut);
    T xBack;
    if (!T::Read(aucOut, T::kuBytes, 4722u, xBack))
        std::abort();
    unsigned char aucAgain[T::kuBytes];
    xBack.Write(aucAgain);
    if (std::memcmp(aucOut, aucAgain, T::kuBytes) != 0)
        std::abort();
}

void CreateData(unsigned char const* pucData, unsigned int uBytes)
{
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pucData), uBytes);
    Tolva_RecordReader xReader(xIn);
    ZT_SnuffBox_CreateData xData;
    if (!ZT_SnuffBox_CreateData::Read(xReader, 4723u, xData))
        return;
    Tolva_Chunk_Memory_Stream xOut(64u);
    xData.Write(xOut);
    if (xOut.GetPosition() != ZT_SnuffBox_CreateData::kuBytes || std::memcmp(xOut.GetBuffer(), pucData, ZT_SnuffBox_CreateData::kuBytes) != 0)
        std::abort();
}

void Message(unsigned char ucPick, unsigned char const* pucData, unsigned int uBytes)
{
    Tolva_Message xMessage;
    xMessage.usMsgID = (ucPick & 1) ? ZT_SnuffBox_Messages::kusAbortInteraction : ZT_SnuffBox_Messages::kusStartInteraction;
    xMessage.uEntityGuid = 4724u;
    xMessage.uTargetGuid = 4725u;
    xMessage.pData = uBytes ? const_cast<unsigned char*>(pucData) : nullptr;
    xMessage.uDataSize = uBytes;
    ZT_ServerEntity_SnuffBox xBox(4725u);
    xBox.HandleMessage(&xMessage);
}
} // namespace Tolva_Fuzz_SnuffBox

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    return Tolva_FuzzSupport::RunOnExactCopy(pData, uSize, 4096, [](unsigned char ucKind, unsigned char const* pucCopy, unsigned int uBytes) {
        using namespace Tolva_Fuzz_SnuffBox;
        if (ucKind == 0)
            SpawnerRecord(pucCopy, uBytes);
        else if (ucKind == 1)
            Payload<ZT_Message_SnuffBoxStartInteraction>(pucCopy, uBytes);
        else if (ucKind == 2)
            Payload<ZT_Message_SnuffBoxEndInteraction>(pucCopy, uBytes);
        else if (ucKind == 3)
            Payload<ZT_Message_SnuffBoxStateChange>(pucCopy, uBytes);
        else if (ucKind == 4)
            CreateData(pucCopy, uBytes);
        else
            Message(static_cast<unsigned char>(ucKind - 5), pucCopy, uBytes);
    });
}
