// The loadout slots' readers. The first byte picks one: 0 the item slot's
// record, 1 the rifle slot's, 2 the item slot's create data, 3 the rifle
// slot's. For records the next four bytes are the first version word (for
// the rifle, the following four the item slot's), then the harness puts a
// whole physical-object record as a fresh object writes it, then the rest
// of the input; create data is the rest of the input as it stands. A record
// that reads whole is saved and must read again. Seeds: each version the
// writers and the level data use, cut records and a count past the bytes.
#include "Project/Tamber4/Game/Independent/Entity/FrontEnd/ZT_ClientEntity_LoadoutItemSlot.h"
#include "Project/Tamber4/Game/Independent/Entity/FrontEnd/ZT_ServerEntity_LoadoutItemSlot.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstdlib>
#include <memory>

namespace Fuzz_loadout_slot_records_Local
{
template <class TSlot>
void ReadRecord(uint8_t const* pData, size_t uSize, unsigned int uVersionWords)
{
    if (uSize < 4u * uVersionWords)
        return;
    Tolva_Chunk_Memory_Stream xRecord(1024u);
    xRecord.Write(4u * uVersionWords, pData);
    {
        ZT_ServerEntity_PhysicalObject const xPose(2, 4200u);
        xPose.WriteToChunkStream(xRecord);
    }
    xRecord.Write(static_cast<unsigned int>(uSize - 4u * uVersionWords), pData + 4u * uVersionWords);
    TSlot xSlot(4201u);
    Tolva_Chunk_Memory_Stream xIn(xRecord.GetBuffer(), xRecord.GetPosition());
    if (!xSlot.ReadFromChunkStream(xIn))
        return;
    Tolva_Chunk_Memory_Stream xSave(1024u);
    xSlot.WriteToChunkStream(xSave);
    TSlot xCopy(4202u);
    Tolva_Chunk_Memory_Stream xBack(xSave.GetBuffer(), xSave.GetPosition());
    if (!xCopy.ReadFromChunkStream(xBack) || xCopy.GetPlacements().GetCount() != xSlot.GetPlacements().GetCount())
        std::abort();
}

template <class TSlot>
void ReadCreateData(uint8_t const* pData, size_t uSize)
{
    TSlot xSlot(4203u);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), static_cast<unsigned int>(uSize));
    if (xSlot.ReadFromClientCreateStream(xIn, 0.0f))
    {
        xSlot.GetBasePosition();
        xSlot.GetCamOrientation();
    }
}
} // namespace Fuzz_loadout_slot_records_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_loadout_slot_records_Local;
    Tolva_FuzzSupport::Start();
    if (uSize < 1 || uSize > 65536)
        return 0;
    uint8_t const* const pRest = pData + 1;
    size_t const uRest = uSize - 1;
    switch (pData[0] % 4)
    {
    case 0: ReadRecord<ZT_ServerEntity_LoadoutItemSlot>(pRest, uRest, 1); break;
    case 1: ReadRecord<ZT_ServerEntity_LoadoutRifleSlot>(pRest, uRest, uRest >= 4 && pRest[0] <= 3 && !pRest[1] && !pRest[2] && !pRest[3] ? 1 : 2); break;
    case 2: ReadCreateData<ZT_ClientEntity_LoadoutItemSlot>(pRest, uRest); break;
    default: ReadCreateData<ZT_ClientEntity_LoadoutRifleSlot>(pRest, uRest); break;
    }
    return 0;
}
