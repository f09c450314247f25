// Seeds of the zones harness (part of tolva_fuzz_seeds): the first byte
// picks the reader (0 kill zone record, 1 controlled zone record, 2 and 3
// client kill zone create stream and update, 4 and 5 client controlled zone
// create stream and update, 6 the kill-zone general message), then the
// bytes as the zones write them, an older version built field by field, or
// a cut or short form.
#include "Project/Tamber4/Game/Independent/Entity/Zone/ZT_ServerEntity_ControlledZone.h"
#include "Project/Tamber4/Game/Independent/Entity/Zone/ZT_ServerEntity_KillZone.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_Zones_Local
{
namespace
{
constexpr char kszHarness[] = "zones";

// Copies the object's memory as it stands, so message structs go in with the host's byte order and
// any padding they have.
Bytes Picked(unsigned char ucReader, void const* pData, unsigned int uBytes)
{
    Bytes x{ucReader};
    x.insert(x.end(), static_cast<unsigned char const*>(pData), static_cast<unsigned char const*>(pData) + uBytes);
    return x;
}

Bytes Picked(unsigned char ucReader, Tolva_Chunk_Memory_Stream const& rxStream) { return Picked(ucReader, rxStream.GetBuffer(), rxStream.GetPosition()); }

// Keeps at least the reader byte: 10 bytes less 5 leaves 5, while 4 bytes less 5 leaves 1. The
// argument is taken by value, so the caller's record stays whole for other seeds.
Bytes Cut(Bytes x, unsigned int uDrop)
{
    x.resize(x.size() > uDrop ? x.size() - uDrop : 1);
    return x;
}

// The zone's stored record, as its own writer gives it. Created() below does the same for the
// stream a client builds the zone from.
template <class T>
Bytes Written(unsigned char ucReader, T const& rxEntity)
{
    Tolva_Chunk_Memory_Stream xOut(512u);
    rxEntity.WriteToChunkStream(xOut);
    return Picked(ucReader, xOut);
}

template <class T>
Bytes Created(unsigned char ucReader, T const& rxEntity)
{
    Tolva_Chunk_Memory_Stream xOut(512u);
    rxEntity.WriteToClientCreateStream(xOut);
    return Picked(ucReader, xOut);
}

// One configured zone supplies the record, its cut form and the create stream, so SetParams() must
// come before all three. The messages are plain structs and do not depend on the zone.
void KillZoneSeeds()
{
    ZT_ServerEntity_KillZone xZone(9815u);
    ZT_KillZone_Params xParams;
    xParams.uZoneId = 3;
    xParams.xPosition = Tolva_Vector_3(1.0f, 0.0f, 2.0f);
    xParams.bInfiniteLifeTime = true;
    xParams.bOverrideRadius = true;
    xParams.fRadius = 6.0f;
    xZone.SetParams(xParams);
    Bytes const xRecord = Written(0, xZone);
    Put(kszHarness, "seed_killzone_record", xRecord);
    Put(kszHarness, "seed_killzone_record_cut", Cut(xRecord, 5));
    Put(kszHarness, "seed_killzone_create", Created(2, xZone));
    {
        // Params version 1: no flags or radius.
        Tolva_Chunk_Memory_Stream xOld(64u);
        // The field order is the format here: version 1, zone id 3, position, then two floats. Do
        // not follow later changes of the params in this line.
        xOld << 1u << 3u << Tolva_Vector_3(0.0f, 0.0f, 0.0f) << 60.0f << 0.0f;
        Put(kszHarness, "seed_killzone_create_v1", Picked(2, xOld));
    }
    ZT_Message_KillZone_ClientUpdate xUpdate;
    xUpdate.ucTimerRunning = 1;
    xUpdate.fTimeRemaining = 7.9f;
    // The same guid goes into the player list and the activating field, so the activating player
    // is also one of those in the zone.
    xUpdate.auPlayersInZone[0] = 9818u;
    xUpdate.uActivatingPlayerGuid = 9818u;
    Put(kszHarness, "seed_killzone_update", Picked(3, &xUpdate, sizeof xUpdate));
    // One byte less than the struct, the nearest size that is still too short.
    Put(kszHarness, "seed_killzone_update_short", Picked(3, &xUpdate, sizeof xUpdate - 1));
    ZT_Message_KillZone_GeneralMessage const xActivated{0, 120.0f, 9818u};
    Put(kszHarness, "seed_general_activated", Picked(6, &xActivated, sizeof xActivated));
    Put(kszHarness, "seed_general_short", Picked(6, &xActivated, sizeof xActivated - 1));
    // Full length, so only the leading kind value of 2 sets it apart from a well-formed message.
    ZT_Message_KillZone_GeneralMessage const xBadKind{2, 0.0f, 9818u};
    Put(kszHarness, "seed_general_bad_kind", Picked(6, &xBadKind, sizeof xBadKind));
}

// Parameters and level data are both set before the record is taken, and the create stream comes
// from the same zone.
void ControlledZoneSeeds()
{
    ZT_ServerEntity_ControlledZone xZone(9816u);
    ZT_ControlledZone_Params xParams;
    xParams.uZoneId = 4;
    xParams.iControllingTeam = 1;
    xZone.SetParams(xParams);
    xZone.SetLevelData(false, 9819u, 999u);
    Bytes const xRecord = Written(1, xZone);
    Put(kszHarness, "seed_controlled_record", xRecord);
    Put(kszHarness, "seed_controlled_record_cut", Cut(xRecord, 3));
    Put(kszHarness, "seed_controlled_create", Created(4, xZone));
    {
        // Params version 4, with the old presentation block of both teams.
        Tolva_Chunk_Memory_Stream xOld(512u);
        xOld << 4u << Tolva_Vector_3(0.0f, 0.0f, 0.0f);
        // Four equal groups of eight fields, followed by six closing fields. The literal types
        // pick the stream operator, so 7u and the plain 0 below are part of the layout.
        for (unsigned int u = 0; u < 4; ++u)
            xOld << 1.0f << 0.5f << 0.5f << 1.0f << 7u << 2.0f << 3.0f << "zone";
        xOld << 1.0f << 2.0f << 3.0f << 4.0f << 0 << 999u;
        Put(kszHarness, "seed_controlled_create_v4", Picked(4, xOld));
    }
    ZT_Message_ControlledZone_ClientUpdate const xUpdate{0};
    Put(kszHarness, "seed_controlled_update", Picked(5, &xUpdate, sizeof xUpdate));
    // Passes only the first two bytes of the message.
    Put(kszHarness, "seed_controlled_update_short", Picked(5, &xUpdate, 2));
}
} // namespace
} // namespace Tolva_FuzzSeeds_Zones_Local

// Each helper builds its own zone and streams, so the order here sets only the order in which
// seeds reach Put().
void ZoneRecords()
{
    Tolva_FuzzSeeds_Zones_Local::KillZoneSeeds();
    Tolva_FuzzSeeds_Zones_Local::ControlledZoneSeeds();
}
} // namespace Tolva_FuzzSeeds
