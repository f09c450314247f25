// The game volume triggers' readers of outside bytes. The first byte picks:
// 0 a game volume trigger record, 1 its client create data, 2 an airlock
// record, 3 an airlock's client create data, 4 a volume timelapse record.
// A record that reads is written again and must read back.
// Seeds: corpus/game_volume_triggers (each written whole, one byte short,
// older and newer versions).
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_Airlock.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_ClientEntity_VolumeTrigger.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_ServerEntity_VolumeTrigger.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_VolumeTimelapse.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstdlib>

namespace Tolva_Fuzz_GameVolumeTriggers
{
template <class T>
void Record(unsigned char const* pucData, unsigned int uBytes)
{
    T xFirst(4900u);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pucData), uBytes);
    if (!xFirst.ReadFromChunkStream(xIn))
        return;
    Tolva_Chunk_Memory_Stream xOut(1024u);
    xFirst.WriteToChunkStream(xOut);
    T xCopy(4901u);
    Tolva_Chunk_Memory_Stream xBack(xOut.GetBuffer(), xOut.GetPosition());
    if (!xCopy.ReadFromChunkStream(xBack))
        std::abort();
}

template <class T>
void CreateData(T& rxClient, unsigned char const* pucData, unsigned int uBytes)
{
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pucData), uBytes);
    rxClient.ReadFromClientCreateStream(xIn);
}
} // namespace Tolva_Fuzz_GameVolumeTriggers

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Tolva_Fuzz_GameVolumeTriggers;
    return Tolva_FuzzSupport::RunOnExactCopy(pData, uSize, 4096, [](unsigned char ucKind, unsigned char const* pucCopy, unsigned int uBytes) {
        switch (ucKind % 5)
        {
        case 0:
            Record<ZT_ServerEntity_VolumeTrigger>(pucCopy, uBytes);
            break;
        case 1:
        {
            ZT_ClientEntity_VolumeTrigger xClient(ZT_ServerEntity_VolumeTrigger::kusClassID, 4902u);
            CreateData(xClient, pucCopy, uBytes);
            break;
        }
        case 2:
            Record<ZT_ServerEntity_Airlock>(pucCopy, uBytes);
            break;
        case 3:
        {
            ZT_ClientEntity_Airlock xClient(4903u);
            CreateData(xClient, pucCopy, uBytes);
            break;
        }
        default:
            Record<ZT_ServerEntity_VolumeTimelapse>(pucCopy, uBytes);
            break;
        }
    });
}
