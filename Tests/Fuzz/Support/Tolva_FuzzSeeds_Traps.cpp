// trap: a trap's record (version 10, and as versions 5 and 4) whole and one
// byte short; placements whole, one byte short and with a zero rotation;
// each defuse message whole and one byte short.
#include "Tests/Fuzz/Support/Tolva_FuzzSeeds_Records.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_ServerEntity_Trap.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_Trap_Messages.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstring>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

// The first argument of Picked says what the bytes are: 0 for a trap record, 1 for a placement, 2
// to 4 for the defuse messages.
void TrapSeeds()
{
    using Tolva_FuzzSeeds_Records::Picked;
    using Tolva_FuzzSeeds_Records::Short;
    using Tolva_FuzzSeeds_Records::WithVersion;
    ZT_ServerEntity_Trap xTrap(ZT_ServerEntity_Trap::kusClassID, 4710u, ZT_ServerEntity_Trap::kuNoGuid);
    Tolva_Chunk_Memory_Stream xRecord(2048u);
    xTrap.WriteToChunkStream(xRecord);
    Bytes const axRecord(xRecord.GetBuffer(), xRecord.GetBuffer() + xRecord.GetPosition());
    Put("trap", "seed_record", Picked(0, axRecord));
    Put("trap", "seed_record_short", Short(Picked(0, axRecord)));
    // Version 5 ends after the allegiance (15 bytes before the end).
    Bytes axFive = WithVersion(Picked(0, axRecord), 5);
    // The cut is counted from the end, so the selector in front does not affect it, but a field
    // added at the end of the record calls for a larger cut.
    axFive.resize(axFive.size() - 15);
    Put("trap", "seed_record_v5", axFive);
    // Version 4 keeps the full length, including the 15 bytes that version 5 loses.
    Put("trap", "seed_record_v4", WithVersion(Picked(0, axRecord), 4));

    ZT_Message_CreateTrap xPlacement;
    xPlacement.xPosition = Tolva_Vector_3(1.0f, 0.0f, 2.0f);
    xPlacement.uBlueprintHash = 0xC0DE7001u;
    xPlacement.xWireEndPosition = Tolva_Vector_3(1.0f, 0.0f, 5.0f);
    xPlacement.xWireEndOrientation = Tolva_Quat(0.0f, 1.0f, 0.0f, 0.0f);
    xPlacement.bChained = true;
    xPlacement.uChainedPartnerGuid = 10000001u;
    // Write is handed just a pointer, so the array has to be kuBytes long. The sizeof below gives
    // that length because this is an array and not a pointer.
    unsigned char aucPlacement[ZT_Message_CreateTrap::kuBytes];
    xPlacement.Write(aucPlacement);
    Bytes const axPlacement(aucPlacement, aucPlacement + sizeof aucPlacement);
    Put("trap", "seed_placement", Picked(1, axPlacement));
    Put("trap", "seed_placement_short", Short(Picked(1, axPlacement)));
    Bytes axZero = axPlacement;
    // Bytes 0 to 11 hold the three floats of the position and 12 to 27 the four of the rotation.
    // All zeros make a quaternion of length 0, which is no rotation and cannot be normalised.
    std::memset(axZero.data() + 12, 0, 16);
    Put("trap", "seed_placement_zero_rotation", Picked(1, axZero));

    ZT_Message_DefuseTrap const xDefuse{4713u, 7u, true};
    unsigned char aucDefuse[ZT_Message_DefuseTrap::kuBytes];
    xDefuse.Write(aucDefuse);
    Bytes const axDefuse(aucDefuse, aucDefuse + sizeof aucDefuse);
    char const* const aszNames[] = {"seed_defuse_start", "seed_defuse_end", "seed_remove"};
    char const* const aszShort[] = {"seed_defuse_start_short", "seed_defuse_end_short", "seed_remove_short"};
    for (unsigned char uc = 0; uc < 3; ++uc)
    {
        // The same message bytes go out under selectors 2, 3 and 4. Both name arrays are indexed
        // by uc, so they must keep that order and length. The sum is an int, hence the cast.
        Put("trap", aszNames[uc], Picked(static_cast<unsigned char>(2 + uc), axDefuse));
        Put("trap", aszShort[uc], Short(Picked(static_cast<unsigned char>(2 + uc), axDefuse)));
    }
}
} // namespace Tolva_FuzzSeeds
