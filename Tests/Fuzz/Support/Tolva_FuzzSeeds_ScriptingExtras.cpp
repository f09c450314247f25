// Seeds of the condition_trigger_records, camera_volume_data and
// hud_marker_records harnesses (part of tolva_fuzz_seeds): the profile and
// state triggers' records, camera data of every kind and the server camera
// volume's record, the HUD markers' records and create data, as they are
// written, with other versions, cut short and with damaged counts.
#include "Project/Tamber4/Game/Independent/Entity/CameraVolume/ZT_CameraVolume.h"
#include "Project/Tamber4/Game/Independent/Entity/HUDMarkers/ZT_AmmoMarker.h"
#include "Project/Tamber4/Game/Independent/Entity/HUDMarkers/ZT_OverwatchMarker.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_ServerEntity_ProfileTrigger.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_ServerEntity_StateTrigger.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSeeds_Records.h"

#include <cstring>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
// Produces seeds for three harnesses, one function to each, from entities and camera data that are
// filled in and then written out. A leading pick byte tells the kinds of input of a harness apart.
// Versions and lengths are altered on the finished bytes, and some camera records are spelled out
// word by word so that the place of the count is known. The values of an object have to be set
// before it is written, because later changes do not reach the bytes.
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace
{
// The create-stream counterpart of Written: it takes what the entity would send to a client and
// puts the pick in front. The bytes are copied before the local stream ends.
Bytes CreateData(unsigned char ucKind, Tolva_Entity_Server const& rxServer)
{
    Tolva_Chunk_Memory_Stream xOut(64u);
    rxServer.WriteToClientCreateStream(xOut);
    return Tolva_FuzzSeeds_Records::Picked(ucKind, Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition()));
}
} // namespace

void ConditionTriggerRecords()
{
    using namespace Tolva_FuzzSeeds_Records;
    constexpr char const* kszHarness = "condition_trigger_records";
    ZT_ServerEntity_ProfileTrigger xProfile(4830u);
    xProfile.Set(1 | ZT_ServerEntity_ProfileTrigger::kuFlagDeactivateAfterTest, 7, 1);
    Bytes const xProfileRecord = Written(0, xProfile);
    Put(kszHarness, "seed_profile", xProfileRecord);
    Put(kszHarness, "seed_profile_v1", WithVersion(xProfileRecord, 1));
    Put(kszHarness, "seed_profile_cut", Cut(xProfileRecord, 3));
    ZT_ServerEntity_StateTrigger xState(4831u);
    // Sets bits 1, 3 and 6: 2 + 8 + 64 = 74.
    xState.SetControlWord((1u << 1) | (1u << 3) | (1u << 6));
    Bytes const xStateRecord = Written(1, xState);
    Put(kszHarness, "seed_state", xStateRecord);
    // Cutting size - 5 bytes keeps five whatever the record's length: the pick byte and the
    // four-byte version. A version 0 record is thus nothing but its version.
    Put(kszHarness, "seed_state_v0", Cut(WithVersion(xStateRecord, 0), static_cast<unsigned int>(xStateRecord.size() - 5)));
    Put(kszHarness, "seed_state_v2", WithVersion(xStateRecord, 2));
    Put(kszHarness, "seed_state_short", Short(xStateRecord));
}

void CameraVolumeDataRecords()
{
    using namespace Tolva_FuzzSeeds_Records;
    constexpr char const* kszHarness = "camera_volume_data";
    static char const* const kaszKinds[] = {"seed_kind0", "seed_kind1", "seed_kind2", "seed_kind3"};
    for (int iKind = 0; iKind <= 3; ++iKind)
    {
        ZT_CameraVolumeData xData;
        xData.iKind = iKind;
        // The count has to agree with the entries filled in below it, here indices 0 and 1.
        xData.iInterpolateFromCount = 2;
        xData.auInterpolateFrom[0] = 10;
        xData.auInterpolateFrom[1] = 11;
        Put(kszHarness, kaszKinds[iKind], Written(0, xData));
    }
    // A fresh object, so the interpolation entries set in the loop are not carried into the seeds
    // below.
    ZT_CameraVolumeData xData;
    xData.iKind = ZT_CameraVolumeData::KIND_POINTS_2;
    xData.uFlags = ZT_CameraVolumeData::kuFlagConvertKind2;
    Bytes const xKind2 = Written(0, xData);
    Put(kszHarness, "seed_kind2_bit4", xKind2);
    Put(kszHarness, "seed_kind2_cut", Cut(xKind2, 5));
    // Default data is used here, while the version 3 seed reuses the kind 2 bytes.
    Put(kszHarness, "seed_version1", WithVersion(Written(0, ZT_CameraVolumeData()), 1));
    Put(kszHarness, "seed_version3", WithVersion(xKind2, 3));
    // Six guids, a negative count and a count past the end: the count is the
    // seventh word.
    Bytes xSix{0};
    Words(xSix, {2, 0, 0, 0x3F800000u, 0x3F860A92u, 999, 6, 1, 2, 3, 4, 5, 6, 0, 0, 0x3F060A92u, 0x40C00000u});
    Put(kszHarness, "seed_six_guids", xSix);
    Bytes xNegative = xSix;
    // Six words follow the pick byte before the count, so it starts at 1 + 6 * 4 = 25. Four bytes
    // of 0xFF make it -1.
    std::memset(&xNegative[1 + 6 * 4], 0xFF, 4);
    Put(kszHarness, "seed_count_negative", xNegative);
    Bytes xHuge = xSix;
    // Byte 28 is the count's highest in little-endian order, so 6 becomes 0x40000006, or
    // 1073741830, while six guids follow.
    xHuge[1 + 6 * 4 + 3] = 0x40;
    Put(kszHarness, "seed_count_past_end", xHuge);

    ZT_ServerEntity_CameraVolume const xServer(ZT_ServerEntity_CameraVolume::kusClassID, 4832u);
    Bytes const xServerRecord = Written(1, xServer);
    Put(kszHarness, "seed_server", xServerRecord);
    Bytes xMarked{1};
    Words(xMarked, {1000});
    // Starts one byte into the record, because xMarked already has its own pick. The word 1000
    // then stands between the pick and the record's version.
    xMarked.insert(xMarked.end(), xServerRecord.begin() + 1, xServerRecord.end());
    Put(kszHarness, "seed_server_marker", xMarked);
    Put(kszHarness, "seed_server_short", Short(xServerRecord));
}

void HUDMarkerRecords()
{
    using namespace Tolva_FuzzSeeds_Records;
    constexpr char const* kszHarness = "hud_marker_records";
    ZT_ServerEntity_AmmoMarker xAmmo(4833u);
    xAmmo.SetPosition(Tolva_Vector_3(1, 2, 3));
    Bytes const xAmmoRecord = Written(0, xAmmo);
    Put(kszHarness, "seed_ammo", xAmmoRecord);
    Put(kszHarness, "seed_ammo_v1", WithVersion(xAmmoRecord, 1));
    Put(kszHarness, "seed_ammo_short", Short(xAmmoRecord));
    ZT_ServerEntity_OverwatchMarker xOverwatch(4834u);
    // Set before the record and the create data are taken, so both carry these kinds.
    xOverwatch.GetKinds().abKindFlags[7] = true;
    xOverwatch.GetKinds().bFallbackFlag = true;
    Bytes const xOverwatchRecord = Written(1, xOverwatch);
    Put(kszHarness, "seed_overwatch", xOverwatchRecord);
    // Version 0 is made by lowering the version and dropping the last six bytes together.
    Put(kszHarness, "seed_overwatch_v0", Cut(WithVersion(xOverwatchRecord, 0), 6));
    Put(kszHarness, "seed_overwatch_v4", WithVersion(xOverwatchRecord, 4));
    Put(kszHarness, "seed_overwatch_short", Short(xOverwatchRecord));
    // Create data uses picks 2 and 3, since 0 and 1 already stand for the two records.
    Put(kszHarness, "seed_ammo_create", CreateData(2, xAmmo));
    Put(kszHarness, "seed_ammo_create_short", Short(CreateData(2, xAmmo)));
    Put(kszHarness, "seed_overwatch_create", CreateData(3, xOverwatch));
    Put(kszHarness, "seed_overwatch_create_short", Short(CreateData(3, xOverwatch)));
}
} // namespace Tolva_FuzzSeeds
