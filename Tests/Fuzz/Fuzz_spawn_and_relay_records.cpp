// The spawn manager's and the relay tower's records: the first byte picks
// the reader of the rest (wrapped): 0 a spawn record (ZT_SpawnRecord), 1 a
// spawn manager's save record, 2 a relay tower's. A record that reads is
// written back, read into a fresh object and must write the same bytes; a
// spawn record that reads never fills more than its cap. Seeds: each
// writer's record, the older versions (spawn record 1000, tower 1000 and
// 1004), versions below 1000, records cut short and counts past the bytes.
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_SpawnManager.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_RelayTower.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstdlib>
#include <vector>

namespace Tolva_Fuzz_SpawnAndRelayRecords
{
template <class T>
void ReadAndRewrite(T& rxFirst, T& rxSecond, uint8_t const* pData, unsigned int uSize)
{
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), uSize);
    if (!rxFirst.ReadFromChunkStream(xIn))
        return;
    Tolva_FuzzSupport::ExpectStableRewrite(
        [](void const* pFirst, Tolva_Chunk_Stream& rxOut) { static_cast<T const*>(pFirst)->WriteToChunkStream(rxOut); }, &rxFirst,
        [](void* pSecond, Tolva_Chunk_Stream& rxIn) { return static_cast<T*>(pSecond)->ReadFromChunkStream(rxIn); }, &rxSecond);
}
} // namespace Tolva_Fuzz_SpawnAndRelayRecords

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Tolva_Fuzz_SpawnAndRelayRecords;
    Tolva_FuzzSupport::Start();
    Tolva_FuzzSupport::StartClientNetwork();
    if (uSize < 1 || uSize > 16384)
        return 0;
    unsigned int const uBytes = static_cast<unsigned int>(uSize - 1);
    switch (pData[0] % 3)
    {
    case 0:
    {
        ZT_SpawnRecord xFirst, xSecond;
        ReadAndRewrite(xFirst, xSecond, pData + 1, uBytes);
        std::vector<unsigned int> xVehicles, xInfantry;
        xFirst.GetVehiclesAndInfantryToSpawn(xVehicles, xInfantry);
        if (xVehicles.size() + xInfantry.size() > ZT_SpawnRecord::kuMaxSpawnsPerRecord)
            std::abort();
        break;
    }
    case 1:
    {
        ZT_ServerEntity_SpawnManager xFirst(4100u), xSecond(4101u);
        ReadAndRewrite(xFirst, xSecond, pData + 1, uBytes);
        break;
    }
    default:
    {
        ZT_ServerEntity_RelayTower xFirst(4200u), xSecond(4201u);
        ReadAndRewrite(xFirst, xSecond, pData + 1, uBytes);
        break;
    }
    }
    return 0;
}
