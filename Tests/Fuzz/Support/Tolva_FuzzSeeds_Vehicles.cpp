// Seeds of the vehicle_client_update, vehicle_create_stream and
// vehicle_dismount_notice harnesses (part of tolva_fuzz_seeds): each kind's
// client update as the server fills it, cut and short ones; the create data
// as the server writes it, a full create stream, cut ones and a weak-spot
// count past the bytes; a primary and a secondary dismount notice, a short
// and a long one.
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_Vehicle_ClientCreateData.h"
#include "Tests/Fuzz/Support/Tolva_FuzzVehicleKinds.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_Recipients.h"

#include <cstring>
#include <string>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
// Builds seeds for three harnesses in turn. Client updates come from PackedKind, which fills a
// record with fixed facts and bit-packs it behind a byte naming its kind; create streams come from
// one ZT_Vehicle_ClientCreateData that is written plain, then changed and written again; dismount
// notices are literal bytes. The malformed seeds are mostly copies of good ones, cut, lengthened
// or overwritten in place. The message types are unregistered only after the last update has been
// packed.
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace
{
Bytes PackedKind(unsigned int uKind)
{
    // One buffer large enough for the biggest kind serves them all; MakeFresh has to prepare it
    // before it is treated as a message below.
    unsigned char aucRecord[Tolva_FuzzVehicleKinds::kuMaxRecordBytes];
    Tolva_FuzzVehicleKinds::MakeFresh(aucRecord);
    ZT_Message_Vehicle_Facts xFacts;
    xFacts.bHasBrain = true;
    xFacts.fSpeed = 0.0005f;
    xFacts.uMovementState = 4;
    xFacts.bMoving = xFacts.bDriverKilled = true;
    xFacts.uAlertState = 2;
    xFacts.uBestThreatGuid = 5000;
    reinterpret_cast<ZT_Message_Vehicle_ClientUpdate*>(aucRecord)->FillVehicle(nullptr, xFacts);
    Bytes axOut(1, static_cast<unsigned char>(uKind));
    Tolva_NetMsg const* const pxType = Tolva_FuzzVehicleKinds::Get(uKind);
    // Without a message type for this kind the seed is just the kind byte.
    if (!pxType)
        return axOut;
    Tolva_BitPacker xPacker(1024);
    Tolva_BitPacker* apxTo[] = {&xPacker};
    Tolva_NetMsg_Recipients xTo(apxTo, 1);
    // Packing goes to a list of recipients, here a list of one, so the bits end up in xPacker.
    pxType->PackWholeMessage(aucRecord, xTo);
    unsigned int uBytes = 0;
    unsigned char const* puc = xPacker.GetResult(uBytes);
    // The copy is made while xPacker is still alive, since puc comes from it.
    axOut.insert(axOut.end(), puc, puc + uBytes);
    return axOut;
}

Bytes Written(ZT_Vehicle_ClientCreateData const& rxData, bool bWithPhysicalObjectCount)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    // The full create stream starts with a physical object count; zero means the vehicle's data
    // follows straight after it.
    if (bWithPhysicalObjectCount)
        xOut << 0u;
    rxData.Write(xOut);
    return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}
} // namespace

void VehicleSeeds()
{
    constexpr char const* kszUpdate = "vehicle_client_update";
    for (unsigned int uKind = 0; uKind < Tolva_FuzzVehicleKinds::kuNumKinds; ++uKind)
    {
        Bytes const axKind = PackedKind(uKind);
        Put(kszUpdate, ("seed_kind_" + std::to_string(uKind)).c_str(), axKind);
        if (uKind == 1)
            Put(kszUpdate, "seed_kind_1_cut", Bytes(axKind.begin(), axKind.begin() + axKind.size() / 2));
    }
    // One leading byte and 116 zero bytes of payload, 117 in all; the short variant below keeps
    // the first 100.
    Bytes axRaw(1 + 116, 0);
    axRaw[0] = 0x80;
    Put(kszUpdate, "seed_raw_payload", axRaw);
    Put(kszUpdate, "seed_raw_payload_short", Bytes(axRaw.begin(), axRaw.begin() + 100));
    Tolva_NetMsg::UnregisterAll();

    constexpr char const* kszCreate = "vehicle_create_stream";
    ZT_Vehicle_ClientCreateData xData;
    Put(kszCreate, "seed_plain", Written(xData, false));
    // xData is changed in place, so the later create seeds carry these values while seed_plain,
    // already written, does not.
    xData.bDriverKilled = xData.bHatchOpen = xData.bForcedTurret = true;
    xData.uSpareWord = 3;
    xData.axWeakSpots = {{0xE9D961A8u, 0x766B9619u, 0.0f}, {0x21338DFDu, 1u, 100.0f}};
    xData.abWheelDestroyed[0] = true;
    xData.auPassengerGuids[0] = 4000;
    Bytes const axSpots = Written(xData, false);
    Put(kszCreate, "seed_weak_spots", axSpots);
    Put(kszCreate, "seed_weak_spots_cut", Bytes(axSpots.begin(), axSpots.begin() + 30));
    Bytes axHuge = axSpots;
    unsigned int const uHuge = 0x0FFFFFFFu;
    // Replaces the weak-spot count at offset 10 with 268435455 while the bytes for just two spots
    // remain. The offset is fixed, so it has to move if Write puts anything of another size ahead
    // of the count.
    std::memcpy(axHuge.data() + 10, &uHuge, 4);
    Put(kszCreate, "seed_weak_spot_count_past_the_bytes", axHuge);
    Put(kszCreate, "seed_stream", Written(xData, true));

    constexpr char const* kszNotice = "vehicle_dismount_notice";
    Bytes const axPrimary = {0x5A, 0xD1, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00};
    Put(kszNotice, "seed_primary", axPrimary);
    Put(kszNotice, "seed_secondary_first", {0x5A, 0xD1, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00});
    // The full notice is 8 bytes; this one has 7 and the long one below has 10.
    Put(kszNotice, "seed_short", Bytes(axPrimary.begin(), axPrimary.begin() + 7));
    Bytes axLong = axPrimary;
    axLong.insert(axLong.end(), {0xFF, 0xFF});
    Put(kszNotice, "seed_long", axLong);
}
} // namespace Tolva_FuzzSeeds
