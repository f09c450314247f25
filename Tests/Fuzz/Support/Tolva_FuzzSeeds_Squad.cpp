// Seeds of the squad_record harness (part of tolva_fuzz_seeds): records as
// the squad writes them, with and without brain, alert counts past the peak, older versions, a member
// count past the bytes, a newer version, and the member and shoot-at
// messages at their size and one byte short.
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstring>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_Squad_Local
{
namespace
{
constexpr char const* kszHarness = "squad_record";

Bytes Take(Tolva_Chunk_Memory_Stream const& rxStream)
{
    unsigned char const* const puc = rxStream.GetBuffer();
    return Bytes(puc, puc + rxStream.GetPosition());
}

// The engine server record alone, as the squad's record carries it.
Bytes ServerRecord()
{
    Tolva_Entity_Server xServer(4530);
    Tolva_Chunk_Memory_Stream xOut(1024u);
    xServer.WriteToChunkStream(xOut);
    return Take(xOut);
}

void Word(Bytes& rxBytes, unsigned int uWord)
{
    unsigned char auc[4];
    std::memcpy(auc, &uWord, 4);
    rxBytes.insert(rxBytes.end(), auc, auc + 4);
}

Bytes Head(unsigned int uVersion)
{
    Bytes xBytes;
    Word(xBytes, 21);
    Word(xBytes, uVersion);
    Bytes const xServer = ServerRecord();
    xBytes.insert(xBytes.end(), xServer.begin(), xServer.end());
    return xBytes;
}
} // namespace
} // namespace Tolva_FuzzSeeds_Squad_Local

void SquadRecords()
{
    using namespace Tolva_FuzzSeeds_Squad_Local;
    ZT_ServerEntity_Squad::InitialiseMempools();
    {
        ZT_ServerEntity_Squad xSquad(ZT_ServerEntity_Squad::kusClassID, 4531);
        xSquad.CreateAndInitialiseBrain();
        Tolva_Chunk_Memory_Stream xOut(4096u);
        xSquad.WriteToChunkStream(xOut);
        Put(kszHarness, "seed_record_brain", Take(xOut));
        xSquad.ShutdownAndDestroyBrain();
        Tolva_Chunk_Memory_Stream xNoBrain(4096u);
        xSquad.WriteToChunkStream(xNoBrain);
        Put(kszHarness, "seed_record_no_brain", Take(xNoBrain));
        // Its alert counts (the last 13 bytes) past its peak of no members.
        Bytes xPastPeak = Take(xNoBrain);
        xPastPeak[xPastPeak.size() - 13] = 1;
        Put(kszHarness, "seed_record_alert_counts_past_peak", xPastPeak);
    }
    // Version 0: two members (version word, guid), flags, reserved word.
    Bytes xV0 = Head(0);
    for (unsigned int const uWord : {2u, 3u, 4501u, 3u, 4502u, 0x200u, 0u})
        Word(xV0, uWord);
    Put(kszHarness, "seed_record_v0", xV0);
    // Version 16: shoot-at, allegiance, the old word, no brain, the old
    // word, best and previous best, peak, four latches, the trailing word.
    Bytes xV16 = Head(16);
    for (unsigned int const uWord : {1u, 3u, 4501u, 0x100u, 0u, 999u, 0x002DE7A1u, 0u})
        Word(xV16, uWord);
    xV16.push_back(0);
    for (unsigned int const uWord : {0u, 999u, 999u, 3u})
        Word(xV16, uWord);
    xV16.insert(xV16.end(), {1, 0, 0, 0});
    Word(xV16, 0u);
    Put(kszHarness, "seed_record_v16", xV16);
    Bytes xCount = Head(22);
    Word(xCount, 0x40000000u);
    Put(kszHarness, "seed_record_count_past_bytes", xCount);
    Put(kszHarness, "seed_record_newer", Head(ZT_ServerEntity_Squad::kuRecordVersion + 1));
    Bytes const xAdd = {'M', 1, 0, 0, 0, 0x96, 0x11, 0, 0};   // add 4502
    Bytes const xRemove = {'M', 0, 0, 0, 0, 0x95, 0x11, 0, 0}; // remove 4501
    Put(kszHarness, "seed_member_add", xAdd);
    Put(kszHarness, "seed_member_remove", xRemove);
    Put(kszHarness, "seed_member_short", Bytes(xAdd.begin(), xAdd.end() - 1));
    Put(kszHarness, "seed_shoot_at", {'S', 0x97, 0x11, 0, 0});
    Put(kszHarness, "seed_shoot_at_short", {'S', 0x97, 0x11, 0});
    ZT_ServerEntity_Squad::ShutdownMempools();
}
} // namespace Tolva_FuzzSeeds
