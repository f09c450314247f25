// Seeds of the damage volume and search trigger harnesses (part of
// tolva_fuzz_seeds).
// damage_volume: a record (game version 7, and 6 and 5 forms of it), a
// legacy record (activatable version 1), the record one byte short and with
// game version 8, create data whole and one byte short.
// search_trigger: a record (version 2, and 1 and 0 forms), one byte short
// and with version 3, create data whole and one byte short, each message
// whole and one byte short to either half.
#include "Tests/Fuzz/Support/Tolva_FuzzSeeds_Records.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_ServerEntity_MultiDamageVolume.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_ServerEntity_SearchTrigger.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"

#include <cstring>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace
{
template <class T>
Bytes RecordOf(T const& rxEntity)
{
    Tolva_Chunk_Memory_Stream xOut(1024u);
    rxEntity.WriteToChunkStream(xOut);
    return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

template <class T>
Bytes CreateDataOf(T const& rxEntity)
{
    Tolva_Chunk_Memory_Stream xOut(1024u);
    rxEntity.WriteToClientCreateStream(xOut);
    return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

// The record with the i32 found uFromEnd bytes before its end replaced.
Bytes WithWordFromEnd(Bytes xBytes, unsigned int uFromEnd, int iWord)
{
    std::memcpy(&xBytes[xBytes.size() - uFromEnd], &iWord, sizeof iWord);
    return xBytes;
}

Bytes WithoutLast(Bytes const& rxBytes, unsigned int uBytes) { return Bytes(rxBytes.begin(), rxBytes.end() - uBytes); }
} // namespace

void DamageVolumeSeeds()
{
    using Tolva_FuzzSeeds_Records::Picked;
    using Tolva_FuzzSeeds_Records::Short;
    ZT_ServerEntity_MultiDamageVolume xVolume(Tolva_Bounding_Box(-2.0f, 2.0f, 0.0f, 3.0f, -2.0f, 2.0f), true);
    xVolume.SetFlags(ZT_ServerEntity_MultiDamageVolume::kuFlagKill);
    xVolume.SetPlayersOnly(true);
    Bytes const axRecord = RecordOf(xVolume);
    // The game part: version, interval, outside, type, players only (14 bytes).
    Put("damage_volume", "seed_record", Picked(0, axRecord));
    Put("damage_volume", "seed_record_short", Short(Picked(0, axRecord)));
    Put("damage_volume", "seed_record_v8", Picked(0, WithWordFromEnd(axRecord, 14, 8)));
    Put("damage_volume", "seed_record_v6", Picked(0, WithWordFromEnd(WithoutLast(axRecord, 1), 13, 6)));
    Put("damage_volume", "seed_record_v5", Picked(0, WithWordFromEnd(WithoutLast(axRecord, 5), 9, 5)));
    Tolva_Chunk_Memory_Stream xLegacy(256u);
    xLegacy << 1 << 1u << 1 << 0 << 0u << 7.0f;
    xVolume.GetVolumeGroup().WriteToChunkStream(xLegacy);
    Put("damage_volume", "seed_record_legacy", Picked(0, Bytes(xLegacy.GetBuffer(), xLegacy.GetBuffer() + xLegacy.GetPosition())));
    Bytes const axCreate = CreateDataOf(xVolume);
    Put("damage_volume", "seed_create", Picked(1, axCreate));
    Put("damage_volume", "seed_create_short", Short(Picked(1, axCreate)));
}

void SearchTriggerSeeds()
{
    using Tolva_FuzzSeeds_Records::Picked;
    using Tolva_FuzzSeeds_Records::Short;
    using Tolva_FuzzSeeds_Records::WithVersion;
    ZT_ServerEntity_SearchTrigger xTrigger(ZT_ServerEntity_SearchTrigger::kusClassID, 4730u);
    xTrigger.SetSearchDuration(2.5f);
    for (int i = 1; i <= 3; ++i)
        xTrigger.SetSearchOption(i, true);
    Bytes const axRecord = RecordOf(xTrigger);
    Put("search_trigger", "seed_record", Picked(0, axRecord));
    Put("search_trigger", "seed_record_short", Short(Picked(0, axRecord)));
    Put("search_trigger", "seed_record_v3", WithVersion(Picked(0, axRecord), 3));
    Put("search_trigger", "seed_record_v1", WithVersion(Picked(0, WithoutLast(axRecord, 1)), 1));
    Put("search_trigger", "seed_record_v0", WithVersion(Picked(0, WithoutLast(axRecord, 3)), 0));
    Bytes const axCreate = CreateDataOf(xTrigger);
    Put("search_trigger", "seed_create", Picked(1, axCreate));
    Put("search_trigger", "seed_create_short", Short(Picked(1, axCreate)));
    // Messages: pick 2 + 2 * index (+1 for the client half).
    Bytes axActor;
    Tolva_FuzzSeeds_Records::Words(axActor, {4001u});
    Bytes axInteraction = axActor;
    Tolva_FuzzSeeds_Records::Words(axInteraction, {0u});
    Put("search_trigger", "seed_start_server", Picked(2, axActor));
    Put("search_trigger", "seed_start_client_short", Short(Picked(3, axActor)));
    Put("search_trigger", "seed_cancel_server", Picked(4, Bytes()));
    Put("search_trigger", "seed_interaction_server", Picked(6, axInteraction));
    Put("search_trigger", "seed_interaction_server_short", Short(Picked(6, axInteraction)));
    Put("search_trigger", "seed_reset_client", Picked(9, Bytes()));
    Put("search_trigger", "seed_second_interaction_server", Picked(10, axInteraction));
}
} // namespace Tolva_FuzzSeeds
