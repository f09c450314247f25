// Seeds of the recon_config_reply and recon_user_settings harnesses (part of
// tolva_fuzz_seeds): configuration replies as the service sends them
// (scrambled), and settings files as the settings write them.
#include "Tests/Support/Tolva_TestReconReply.h"
#include "Tolva/Independent/Collections/Tolva_Data_Buffer.h"
#include "Tolva/Independent/Core/Memory/Tolva_Allocator.h"
#include "Tolva/Independent/Core/Tolva_ByteOrder.h"
#include "Tolva/Independent/Network/Encoding/Tolva_UBJSON.h"
#include "Tolva/Independent/Network/Encoding/Tolva_UBJSON_Writer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_Recon_Local
{
namespace
{
// The string is copied by its length, not up to a terminator, so zero bytes inside a reply
// survive.
Bytes ReconReply(std::vector<std::pair<uint32_t, int64_t>> const& axEntries, bool bScramble)
{
    std::string const xReply = Tolva_TestReconReply(axEntries, bScramble ? 0x0F1E2D3C4B5A6978ULL : 0);
    return Bytes(xReply.begin(), xReply.end());
}

// The size is 8 header bytes plus 100 slots of 16. In each slot the key sits at offset 0 and the
// value at offset 8, with four zero bytes between: entry 1 has its key at byte 24 and its value at
// 32. uCapacity is only stored; it does not affect the file's size.
Bytes ReconSettingsFile(uint32_t uVersion, uint32_t uCapacity, std::vector<std::pair<uint32_t, uint64_t>> const& axEntries)
{
    Bytes axFile(1608, 0);
    Tolva_ByteOrder::StoreLittleEndian(axFile.data(), uVersion, 4);
    Tolva_ByteOrder::StoreLittleEndian(axFile.data() + 4, uCapacity, 4);
    // The limit of 100 keeps writes inside the buffer: slot 99 ends at byte 1608, exactly the end.
    // Further entries are dropped silently.
    for (size_t u = 0; u < axEntries.size() && u < 100; ++u)
    {
        Tolva_ByteOrder::StoreLittleEndian(axFile.data() + 8 + 16 * u, axEntries[u].first, 4);
        Tolva_ByteOrder::StoreLittleEndian(axFile.data() + 16 + 16 * u, axEntries[u].second, 8);
    }
    return axFile;
}
} // namespace
} // namespace Tolva_FuzzSeeds_Recon_Local

void ReconSeeds()
{
    using namespace Tolva_FuzzSeeds_Recon_Local;
    // The values reach past 32 bits and below zero, so the reply needs more than one integer
    // width.
    std::vector<std::pair<uint32_t, int64_t>> const axFull = {
        {0, 1},           {1, 3},           {2, 0xFFFFFFFFll},    {0x00331605u, 1}, {0x03492916u, 1700000000000ll},
        {0x05FB28D2u, 7}, {0x6E04DCCFu, 30}, {0x8314746Du, 0},    {0x95090D11u, 8000}, {0xA00F8B41u, 1},
        {0xB9ED85ADu, 60}, {0xCAFE498Du, 1}, {0xDE82785Bu, 120}, {0x12345678u, -1},
    };
    Put("recon_config_reply", "seed_full", ReconReply(axFull, true));
    Put("recon_config_reply", "seed_plain", ReconReply(axFull, false));
    Put("recon_config_reply", "seed_no_switch", ReconReply({{0x03492916u, 5}, {0x05FB28D2u, 7}}, true));
    Put("recon_config_reply", "seed_empty", ReconReply({}, true));
    Bytes axCut = ReconReply(axFull, true);
    // The cut comes after scrambling, so the first half is identical to that of seed_full.
    axCut.resize(axCut.size() / 2);
    Put("recon_config_reply", "seed_cut", axCut);

    std::vector<std::pair<uint32_t, uint64_t>> axEntries = {
        {0x2F4837F6u, 1}, {0xCE2B3226u, 0x1122334455667788ull}, {0xDCC81F20u, 2}, {0xE8B004D1u, 1}, {0x42EADB88u, 600}};
    Put("recon_user_settings", "seed_settings", ReconSettingsFile(2, 100, axEntries));
    Put("recon_user_settings", "seed_older", ReconSettingsFile(1, 100, axEntries));
    // The header claims the largest 32-bit capacity while the file still has room for 100 slots.
    Put("recon_user_settings", "seed_capacity", ReconSettingsFile(2, 0xFFFFFFFFu, axEntries));
    // Added after the seeds above so that they keep unique keys. The copy lands in slot 5, at byte
    // 88, with value 0 against the first one's 1.
    axEntries.push_back({0x2F4837F6u, 0});   // a key twice
    Put("recon_user_settings", "seed_duplicate", ReconSettingsFile(2, 100, axEntries));
    Bytes axShort = ReconSettingsFile(2, 100, axEntries);
    // 1000 is 8 + 62 * 16, so the file ends on a slot boundary. The six entries end at byte 104,
    // and only empty slots are lost.
    axShort.resize(1000);
    Put("recon_user_settings", "seed_short", axShort);
}
} // namespace Tolva_FuzzSeeds
