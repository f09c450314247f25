// The AI markup volumes' records. The first byte picks the volume: 0 markup,
// 1 goal, 2 engagement, 3 conversation, 4 danger zone. The next four bytes
// are the version word; the harness then puts a server record as a fresh
// entity writes it (not for a danger zone of version 0, whose record has
// none), then the rest of the input. A record that reads is saved, must
// read again and be saved the same. Seeds: each written version, the older
// ones, versions passed over, cut records and a link count past the bytes.
#include "Project/Tamber4/Game/Independent/Entity/MarkupVolume/ZT_ServerEntity_ConversationVolume.h"
#include "Project/Tamber4/Game/Independent/Entity/MarkupVolume/ZT_ServerEntity_DangerZoneVolume.h"
#include "Project/Tamber4/Game/Independent/Entity/MarkupVolume/ZT_ServerEntity_GoalVolume.h"
#include "Project/Tamber4/Game/Independent/Entity/MarkupVolume/ZT_ServerEntity_MarkupVolume.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstdlib>
#include <cstring>

namespace Fuzz_markup_volume_records_Local
{
template <class TVolume>
void ReadRecord(uint8_t const* pData, size_t uSize, bool bServerRecord)
{
    if (uSize < 4)
        return;
    Tolva_Chunk_Memory_Stream xRecord(1024u);
    xRecord.Write(4u, pData);
    if (bServerRecord)
    {
        Tolva_Entity_Server const xServer(7, 4300u);
        xServer.Tolva_Entity_Server::WriteToChunkStream(xRecord);
    }
    xRecord.Write(static_cast<unsigned int>(uSize - 4u), pData + 4u);
    TVolume xVolume(4301u);
    Tolva_Chunk_Memory_Stream xIn(xRecord.GetBuffer(), xRecord.GetPosition());
    if (!xVolume.ReadFromChunkStream(xIn))
        return;
    Tolva_Chunk_Memory_Stream xSave(1024u), xAgain(1024u);
    xVolume.WriteToChunkStream(xSave);
    TVolume xCopy(4302u);
    Tolva_Chunk_Memory_Stream xBack(xSave.GetBuffer(), xSave.GetPosition());
    if (!xCopy.ReadFromChunkStream(xBack))
        std::abort();
    xCopy.WriteToChunkStream(xAgain);
    if (xSave.GetPosition() != xAgain.GetPosition() || std::memcmp(xSave.GetBuffer(), xAgain.GetBuffer(), xSave.GetPosition()) != 0)
        std::abort();
}
} // namespace Fuzz_markup_volume_records_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_markup_volume_records_Local;
    Tolva_FuzzSupport::Start();
    if (uSize < 5 || uSize > 65536)
        return 0;
    uint8_t const* const pRest = pData + 1;
    size_t const uRest = uSize - 1;
    bool const bVersionZero = !pRest[0] && !pRest[1] && !pRest[2] && !pRest[3];
    switch (pData[0] % 5)
    {
    case 0: ReadRecord<ZT_ServerEntity_MarkupVolume>(pRest, uRest, true); break;
    case 1: ReadRecord<ZT_ServerEntity_GoalVolume>(pRest, uRest, true); break;
    case 2: ReadRecord<ZT_ServerEntity_EngagementVolume>(pRest, uRest, true); break;
    case 3: ReadRecord<ZT_ServerEntity_ConversationVolume>(pRest, uRest, true); break;
    default: ReadRecord<ZT_ServerEntity_DangerZoneVolume>(pRest, uRest, !bVersionZero); break;
    }
    return 0;
}
