// The skippers of the old inventory and loadout layouts. The first byte
// picks one: 0 the ZT2 inventory system, 1 the ZT3 inventory system, 2 the
// ZT3 loadout, 3 a full ZT3 group, 4 a compact one; the rest is the record.
// A record that skips whole never ends past the input. Seeds: the versions
// of each layout, a record cut short and a count past the bytes.
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_OldInventory_ReadSkipper.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize < 1 || uSize > 65536)
        return 0;
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData + 1), static_cast<unsigned int>(uSize - 1));
    Tolva_RecordReader xReader(xIn);
    bool bOk = false;
    switch (pData[0] % 5)
    {
    case 0: bOk = ZT_OldInventory_ReadSkipper::SkipZT2_InventorySystem(xIn); break;
    case 1: bOk = ZT_OldInventory_ReadSkipper::SkipZT3_InventorySystem(xIn); break;
    case 2: bOk = ZT_OldInventory_ReadSkipper::SkipZT3_Loadout(xIn); break;
    case 3: bOk = ZT_OldInventory_ReadSkipper::SkipZT3_InventoryGroup(xReader, false) && xReader.IsOk(); break;
    default: bOk = ZT_OldInventory_ReadSkipper::SkipZT3_InventoryGroup(xReader, true) && xReader.IsOk(); break;
    }
    if (bOk && xIn.GetPosition() > uSize - 1)
        std::abort();
    return 0;
}
