// Seeds of the tank_movement_records harness (part of tolva_fuzz_seeds): the
// save record of an idle tank and of one with used spline events as they are
// written, the older versions 1, 7, 8 and 9 (their extra and missing words),
// a newer version, a record cut short and a used-event count past the bytes.
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/ZT_Behaviour_Tank_Movement.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_TankMovement_Local
{
namespace
{
constexpr char const* kszHarness = "tank_movement_records";
// Where the fields of a version-10 record start: after its version word
// and the behaviour record, the 114 bytes up to the flags around the
// skipped word of older versions, then to the used-event count.
constexpr size_t kuSkippedWordAt = 4 + 8 + 88 + 14;
constexpr size_t kuCountAt = kuSkippedWordAt + 17 + 12;
constexpr size_t kuTailBytes = 31;

Bytes Written(ZT_Behaviour_Tank_Movement const& rxTank)
{
    Tolva_Chunk_Memory_Stream xOut(512u);
    rxTank.WriteToChunkStream(xOut);
    return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

void SetWord(Bytes& rxBytes, size_t uAt, unsigned int uWord) { std::memcpy(&rxBytes[uAt], &uWord, 4); }

// A version-10 record without used events, as an older version writes it:
// the skipped word, and the tail fields that version has.
Bytes Older(Bytes const& rxRecord, unsigned int uVersion)
{
    Bytes xBytes(rxRecord.begin(), rxRecord.end() - kuTailBytes);
    SetWord(xBytes, 0, uVersion);
    xBytes.insert(xBytes.begin() + kuSkippedWordAt, {0x11, 0x22, 0x33, 0x44});
    Bytes const xTail(rxRecord.end() - kuTailBytes, rxRecord.end());
    // Acceleration 4, preferred spline 4, two flags, last position 12, reversed 1.
    size_t const auTailAt[] = {0, 0, 4, 8, 10, 22, 23};
    if (uVersion >= 2)
        xBytes.insert(xBytes.end(), xTail.begin(), xTail.begin() + static_cast<long>(auTailAt[uVersion < 6 ? uVersion : 6]));
    if (uVersion == 7 || uVersion == 8)
        xBytes.insert(xBytes.end(), {0x55, 0x66, 0x77, 0x08});
    if (uVersion >= 8)
        xBytes.insert(xBytes.end(), xTail.begin() + 23, xTail.begin() + 27);
    if (uVersion >= 9)
        xBytes.insert(xBytes.end(), xTail.begin() + 27, xTail.end());
    return xBytes;
}
} // namespace
} // namespace Tolva_FuzzSeeds_TankMovement_Local

void TankMovementRecords()
{
    using namespace Tolva_FuzzSeeds_TankMovement_Local;
    Kovo_Brain xBrain;
    ZT_Behaviour_Tank_Movement xIdle(xBrain);
    Bytes const xIdleBytes = Written(xIdle);
    Put(kszHarness, "seed_idle", xIdleBytes);
    // The same with two used events (a count and two indices where the
    // count of 0 was).
    Bytes xUsed(xIdleBytes.begin(), xIdleBytes.begin() + kuCountAt);
    Bytes const xEvents{2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    xUsed.insert(xUsed.end(), xEvents.begin(), xEvents.end());
    xUsed.insert(xUsed.end(), xIdleBytes.begin() + kuCountAt + 4, xIdleBytes.end());
    SetWord(xUsed, 4 + 8 + 4, ZT_Behaviour_Tank_Movement::TANK_STATE_DRIVE);
    Put(kszHarness, "seed_used_events", xUsed);
    for (unsigned int const uVersion : {1u, 7u, 8u, 9u})
    {
        char szName[32];
        std::snprintf(szName, sizeof szName, "seed_v%u", uVersion);
        Put(kszHarness, szName, Older(xIdleBytes, uVersion));
    }
    Bytes xNewer = xIdleBytes;
    SetWord(xNewer, 0, ZT_Behaviour_Tank_Movement::kuSaveVersion + 1);
    Put(kszHarness, "seed_newer", xNewer);
    Put(kszHarness, "seed_cut", Bytes(xIdleBytes.begin(), xIdleBytes.end() - 5));
    Bytes xHuge = xUsed;
    SetWord(xHuge, kuCountAt, 0x40000000u);
    Put(kszHarness, "seed_count_past_bytes", xHuge);
}
} // namespace Tolva_FuzzSeeds
