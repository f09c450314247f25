// The player profile and the loadout records it holds, read straight from
// the bytes: the first byte picks the reader (0 the whole profile record,
// 1 a player-loadout record, 2 a loadout record), the rest is the record. A
// profile that reads must write a record that reads back to the same bytes.
// Seeds: profiles and loadouts as the game writes them, profiles written
// before the rewards and leaderboard extras, one whose leaderboard extra is
// damaged, and older loadout
// versions built field by field (tolva_fuzz_seeds).
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Loadout.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize < 1 || uSize > ZT_PlayerProfile::kuMaxSaveSize + 2)
        return 0;
    unsigned int const uBytes = static_cast<unsigned int>(uSize - 1);
    switch (pData[0] % 3)
    {
    case 0:
    {
        ZT_PlayerProfile xProfile;
        if (!xProfile.ReadFromBuffer(pData + 1, uBytes))
            break;
        std::vector<unsigned char> xFirst(ZT_PlayerProfile::kuMaxSaveSize);
        unsigned int const uFirst = xProfile.WriteToBuffer(xFirst.data(), ZT_PlayerProfile::kuMaxSaveSize);
        ZT_PlayerProfile xAgain;
        if (!uFirst || !xAgain.ReadFromBuffer(xFirst.data(), uFirst))
            std::abort();
        std::vector<unsigned char> xSecond(ZT_PlayerProfile::kuMaxSaveSize);
        if (xAgain.WriteToBuffer(xSecond.data(), ZT_PlayerProfile::kuMaxSaveSize) != uFirst ||
            std::memcmp(xFirst.data(), xSecond.data(), uFirst) != 0)
            std::abort();
        break;
    }
    case 1:
    {
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData + 1), uBytes);
        ZT_PlayerLoadout xLoadout;
        xLoadout.ReadFromChunkStream(xIn);
        break;
    }
    default:
    {
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData + 1), uBytes);
        ZT_Loadout xLoadout;
        xLoadout.ReadFromChunkStream(xIn);
        break;
    }
    }
    return 0;
}
