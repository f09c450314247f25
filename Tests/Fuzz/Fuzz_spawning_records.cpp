// The game's spawning records and payloads: the first byte picks the
// reader (0 spawn-type entry, 1 spawn point, 2 infantry controller, 3
// vehicle controller, 4 spawn-point container, 5 the bytes as the payload of
// each message the spawn point and both controllers take). A record that
// reads is written back, read into a second object and must write the same
// bytes. Seeds: every record as written, older versions, the engine's
// records alone, spawn and attack-score payloads whole and short.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_SpawnPointContainer.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_SpawnPoint.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_VehicleSpawnController.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

namespace Fuzz_spawning_records_Local
{
namespace
{
template <class T, class... A>
void ReadAndRewrite(uint8_t const* pData, size_t uSize, A... xArgs)
{
    T xFirst(xArgs...);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), static_cast<unsigned int>(uSize));
    if (!xFirst.ReadFromChunkStream(xIn))
        return;
    T xAgain(xArgs...);
    Tolva_FuzzSupport::ExpectStableRewrite([](void const* p, Tolva_Chunk_Stream& rxOut) { static_cast<T const*>(p)->WriteToChunkStream(rxOut); },
                                           &xFirst, [](void* p, Tolva_Chunk_Stream& rxIn) { return static_cast<T*>(p)->ReadFromChunkStream(rxIn); },
                                           &xAgain);
}

void Deliver(uint8_t const* pData, size_t uSize)
{
    ZT_ServerNode_SpawnPoint xPoint(820u);
    ZT_ServerNode_SpawnController xInfantry(821u);
    ZT_ServerNode_VehicleSpawnController xVehicles(822u);
    xPoint.SetEntityActive(true);
    xInfantry.SetEntityActive(true);
    xVehicles.SetEntityActive(true);
    xInfantry.SetSpawnPoints({820u});
    xVehicles.SetSpawnPoints({820u});
    for (unsigned short const usMsgID : {Tolva_SpawnMessages::kusMsgSpawn, Tolva_SpawnMessages::kusMsgInPlayLimit, Tolva_SpawnMessages::kusMsgSpawnLimit,
                                         ZT_Spawning::kusMsgAllowAttackScores, ZT_ServerNode_SpawnController::kusMsgForwardToInPlay,
                                         static_cast<unsigned short>(0x8017)})
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = usMsgID;
        xMessage.pData = const_cast<uint8_t*>(pData);
        xMessage.uDataSize = static_cast<unsigned int>(uSize);
        xPoint.HandleMessage(&xMessage);
        xInfantry.HandleMessage(&xMessage);
        xVehicles.HandleMessage(&xMessage);
    }
}
} // namespace
} // namespace Fuzz_spawning_records_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_spawning_records_Local;
    Tolva_FuzzSupport::Start();
    if (uSize < 1 || uSize > 16384)
        return 0;
    uint8_t const* const pRecord = pData + 1;
    size_t const uRecord = uSize - 1;
    switch (pData[0] % 6)
    {
    case 0: ReadAndRewrite<ZT_SpawnTypeBlueprintAndWeight>(pRecord, uRecord); break;
    case 1: ReadAndRewrite<ZT_ServerNode_SpawnPoint>(pRecord, uRecord, 830u); break;
    case 2: ReadAndRewrite<ZT_ServerNode_SpawnController>(pRecord, uRecord, 831u); break;
    case 3: ReadAndRewrite<ZT_ServerNode_VehicleSpawnController>(pRecord, uRecord, 832u); break;
    case 4: ReadAndRewrite<ZT_ServerEntity_SpawnPointContainer>(pRecord, uRecord, 833u); break;
    default: Deliver(pRecord, uRecord); break;
    }
    return 0;
}
