// The map vote's payload from a peer (ZT_MP_Vote_Descriptor_Map::ReadPayload):
// three little-endian level hashes. A payload that reads is written back and
// must give the same 12 bytes; a shorter one is refused and changes nothing.
// Seeds: a whole payload, a short one, an empty one and a longer one.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Lobby2_Voting.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 4096)
        return 0;
    ZT_MP_Vote_Descriptor_Map xVote;
    xVote.SetMapOption(0x11111111u, 0);
    bool const bRead = xVote.ReadPayload(pData, uSize);
    if (!bRead)
    {
        if (uSize >= ZT_MP_Vote_Descriptor_Map::kuPayloadBytes || xVote.GetMapOption(0) != 0x11111111u)
            std::abort();
        return 0;
    }
    unsigned char aucOut[ZT_MP_Vote_Descriptor_Map::kuPayloadBytes] = {};
    if (!xVote.WritePayload(aucOut, sizeof(aucOut)) || std::memcmp(aucOut, pData, sizeof(aucOut)) != 0)
        std::abort();
    return 0;
}
