// Seeds of the trigger_records harness (part of tolva_fuzz_seeds): trigger
// and positioned records as the server halves write them, older activatable
// and trigger versions built field by field, and the client create data.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_ActivatableWithPosition.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_Trigger.h"

#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_Triggers_Local
{
namespace
{
class SeedTrigger final : public Tolva_ServerEntity_Trigger
{
public:
    SeedTrigger() : Tolva_ServerEntity_Trigger(38, 600u) {}
    bool ShouldTrigger() override { return false; }
};

Bytes Written(Tolva_Chunk_Memory_Stream const& rxStream)
{
    return Bytes(rxStream.GetBuffer(), rxStream.GetBuffer() + rxStream.GetPosition());
}

// The server record (version 6) with two pairs.
void ServerRecord(Tolva_Chunk_Stream& rxOut)
{
    rxOut << 6u << 0x1234u << 0x5678u << static_cast<unsigned char>(1) << static_cast<unsigned char>(1) << true << 2
          << static_cast<unsigned short>(2) << static_cast<unsigned short>(0) << static_cast<unsigned short>(119)
          << static_cast<unsigned short>(1);
}
} // namespace
} // namespace Tolva_FuzzSeeds_Triggers_Local

void TriggerRecords()
{
    using namespace Tolva_FuzzSeeds_Triggers_Local;
    SeedTrigger xTrigger;
    Tolva_EventAndMessage axEvents[3];
    for (unsigned short u = 0; u < 3; ++u)
    {
        axEvents[u].usEventID = static_cast<unsigned short>(u == 2 ? 119 : u + 1);
        axEvents[u].xBlock.SetIndex(u);
    }
    xTrigger.SetEvents(3, axEvents);
    Tolva_Chunk_Memory_Stream xNewest(128u);
    xTrigger.WriteToChunkStream(xNewest);
    // Level data then create data, for the client half's reader.
    Tolva_Chunk_Memory_Stream xCreate(64u);
    xTrigger.WriteToClientCreateStream(xCreate);
    Bytes xBoth = Written(xNewest);
    Bytes const xCreateBytes = Written(xCreate);
    xBoth.insert(xBoth.end(), xCreateBytes.begin(), xCreateBytes.end());
    Put("trigger_records", "seed_trigger_newest", xBoth);
    Put("trigger_records", "seed_trigger_create_data", xCreateBytes);

    // Trigger versions 5 and 6 (old references, padding) after activatable version 4.
    for (int iVersion : {5, 6})
    {
        Tolva_Chunk_Memory_Stream xOld(128u);
        xOld << 4;
        ServerRecord(xOld);
        xOld << iVersion;
        for (int i = 0; i < 16; ++i)
            xOld << static_cast<unsigned char>(0xEE);
        Put("trigger_records", iVersion == 5 ? "seed_trigger_version5" : "seed_trigger_version6", Written(xOld));
    }
    // Activatable versions 3 (server record and active word) and 1 (the word alone).
    Tolva_Chunk_Memory_Stream xVersion3(128u);
    xVersion3 << 3;
    ServerRecord(xVersion3);
    xVersion3 << 1u << 7;
    Put("trigger_records", "seed_activatable_version3", Written(xVersion3));
    Tolva_Chunk_Memory_Stream xVersion1(16u);
    xVersion1 << 1 << 1u << 7;
    Put("trigger_records", "seed_activatable_version1", Written(xVersion1));

    Tolva_ServerEntity_ActivatableWithPosition xPlaced(72, 601u);
    xPlaced.SetPositionAndOrientation(Tolva_Vector_3(1.0f, 2.0f, 3.0f), Tolva_Matrix_3x3(0, -1, 0, 1, 0, 0, 0, 0, 1));
    Tolva_Chunk_Memory_Stream xPlacedRecord(128u);
    xPlaced.WriteToChunkStream(xPlacedRecord);
    Put("trigger_records", "seed_positioned", Written(xPlacedRecord));
    Tolva_Chunk_Memory_Stream xPlacement(64u);
    xPlaced.WriteToClientCreateStream(xPlacement);
    Put("trigger_records", "seed_placement_create_data", Written(xPlacement));
}
} // namespace Tolva_FuzzSeeds
