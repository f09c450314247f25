// Seeds of the snuff_box harness (part of tolva_fuzz_seeds): a spawner's
// record as it is written, version 0, a newer version and cut short; each
// payload whole and one byte short; the create data whole and cut; the
// start and abort messages.
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_SnuffBoxSpawner.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SnuffBox/ZT_SnuffBox_Messages.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSeeds_Records.h"

#include <string>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
// Writes a spawner, three payloads and create data for the snuff_box harness, and adds shortened
// and reversioned copies. The pick byte runs through the whole function: 0 for the spawner, 1 to 3
// for the payloads, 4 for the create data, and 5 and 6 for the start and abort messages. The
// payload bytes are made once and used again for the start message.
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace
{
// For types that write to a plain buffer of fixed size. T::kuBytes must be a compile-time constant
// and match what Write fills, since the whole array is copied.
template <class T>
Bytes SnuffBoxPayload(T const& rxPayload)
{
    unsigned char aucOut[T::kuBytes];
    rxPayload.Write(aucOut);
    return Bytes(aucOut, aucOut + T::kuBytes);
}
} // namespace

void SnuffBoxSeeds()
{
    using Tolva_FuzzSeeds_Records::Cut;
    using Tolva_FuzzSeeds_Records::Picked;
    using Tolva_FuzzSeeds_Records::Short;
    using Tolva_FuzzSeeds_Records::WithVersion;
    using Tolva_FuzzSeeds_Records::Written;
    constexpr char const* kszHarness = "snuff_box";
    ZT_ServerEntity_SnuffBoxSpawner xSpawner(4730u);
    // Has to come before Written for the place to be part of the record.
    xSpawner.SetSpawnPlace(Tolva_Vector_3(4.0f, 0.5f, -12.0f), Tolva_Matrix_3x3());
    Bytes const xRecord = Written(0, xSpawner);
    Put(kszHarness, "seed_spawner", xRecord);
    // Alters just the version; unlike seed_spawner_cut, the record keeps its length.
    Put(kszHarness, "seed_spawner_v0", WithVersion(xRecord, 0));
    Put(kszHarness, "seed_spawner_newer", WithVersion(xRecord, 2));
    Put(kszHarness, "seed_spawner_cut", Cut(xRecord, 1));

    ZT_Message_SnuffBoxStartInteraction xStart;
    xStart.uPlayerInfoGuid = 1000u;
    ZT_Message_SnuffBoxEndInteraction xEnd;
    xEnd.uBlockingMode = 3;
    ZT_Message_SnuffBoxStateChange xChange;
    xChange.uInteractingPlayer = 1000u;
    xChange.uState = ZT_SNUFFBOX_SCORING;
    xChange.uOwnerTeam = 1;
    xChange.fScoringStart = 12.0f;
    xChange.fScoringEnd = 42.0f;
    // The fields must be set by now, as the payloads are copied here. The order fixes the picks:
    // index u goes out as 1 + u.
    Bytes const axPayloads[] = {SnuffBoxPayload(xStart), SnuffBoxPayload(xEnd), SnuffBoxPayload(xChange)};
    char const* const aszNames[] = {"seed_start", "seed_end", "seed_state_change"};
    for (unsigned int u = 0; u < 3; ++u)
    {
        std::string const sName = aszNames[u];
        Put(kszHarness, sName.c_str(), Picked(static_cast<unsigned char>(1 + u), axPayloads[u]));
        Put(kszHarness, (sName + "_short").c_str(), Short(Picked(static_cast<unsigned char>(1 + u), axPayloads[u])));
    }

    ZT_SnuffBox_CreateData xData;
    xData.uBlueprintHash = 0x5AB0B0C5u;
    xData.uState = ZT_SNUFFBOX_COUNTDOWN;
    xData.fTimerEnd = 30.0f;
    // Create data writes to a chunk stream and not to a fixed buffer, so SnuffBoxPayload does not
    // fit it.
    Tolva_Chunk_Memory_Stream xOut(64u);
    xData.Write(xOut);
    Bytes const xCreate = Picked(4, Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition()));
    Put(kszHarness, "seed_create_data", xCreate);
    Put(kszHarness, "seed_create_data_cut", Cut(xCreate, 3));

    // The same bytes as seed_start, but under pick 5 instead of 1.
    Put(kszHarness, "seed_start_message", Picked(5, axPayloads[0]));
    // With no payload, this seed is just its pick byte.
    Put(kszHarness, "seed_abort_message", Picked(6, Bytes()));
}
} // namespace Tolva_FuzzSeeds
