// Seeds of the suspicious_search_records harness (part of tolva_fuzz_seeds):
// the node's saved state and the authored record as their writers make
// them, the node at versions 14, 11 and 0, authored records of versions 0,
// 1 and 3 with their dropped fields, a node record cut short, one with a
// state the table does not know, and newer versions of both.
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_SuspiciousSearch.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_SuspiciousSearch.h"
#include "Project/Kovo/Core/Kovo_MetaValue.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSeeds_Records.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstring>
#include <initializer_list>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_SuspiciousSearch_Local
{
namespace
{
constexpr char const* kszHarness = "suspicious_search_records";

using Tolva_FuzzSeeds_Records::Words;
using Tolva_FuzzSeeds_Records::Written;

// A record's start: the kind byte, its version and the action base record.
Bytes Start(unsigned char ucKind, unsigned int uVersion, Bytes const& rxBase)
{
    Bytes xBytes{ucKind};
    Words(xBytes, {uVersion});
    xBytes.insert(xBytes.end(), rxBase.begin() + 4, rxBase.end());
    return xBytes;
}
} // namespace
} // namespace Tolva_FuzzSeeds_SuspiciousSearch_Local

void SuspiciousSearchRecords()
{
    using namespace Tolva_FuzzSeeds_SuspiciousSearch_Local;
    Kovo_Brain xBrain;
    ZT_Behaviour_BTA_SuspiciousSearch xNode(xBrain);
    Tolva_Chunk_Memory_Stream xBaseOut(64u);
    xNode.Kovo_Behaviour_BTA_Base::WriteToChunkStream(xBaseOut);
    Bytes const xBase(xBaseOut.GetBuffer(), xBaseOut.GetBuffer() + xBaseOut.GetPosition());
    Bytes const xWritten = Written(0, xNode);
    Put(kszHarness, "seed_node", xWritten);
    Put(kszHarness, "seed_node_cut", Bytes(xWritten.begin(), xWritten.end() - 6));

    // Version 14: no idle or wait timers, no cause; the attractor record.
    Bytes xV14 = Start(0, 14, xBase);
    Words(xV14, {0x40A00000u, 0, 0, 0x40A00000u, 0, 0, 0, 0, 0, 0x3F800000u, 0, 0, 7, 3, 0x3F000000u, 0x40400000u});
    xV14.push_back(1);
    Words(xV14, {12});
    xV14.push_back(0);
    Tolva_Chunk_Memory_Stream xAttractor(64u);
    xAttractor << ZT_Attractors_System_AI::ZT_Attractors_AICallbackOutputData();
    xV14.insert(xV14.end(), xAttractor.GetBuffer(), xAttractor.GetBuffer() + xAttractor.GetPosition());
    Put(kszHarness, "seed_node_v14", xV14);
    // Version 11: an extra word before the direction, two dropped words, no attractor.
    Bytes xV11 = Start(0, 11, xBase);
    Words(xV11, {0, 0, 0, 0, 0, 0, 0, 0, 0, 99, 0, 0, 0, 5, 0, 0, 0});
    xV11.push_back(0);
    Words(xV11, {1, 2, 4});
    xV11.push_back(1);
    Put(kszHarness, "seed_node_v11", xV11);
    Bytes xV0 = Start(0, 0, xBase);
    Words(xV0, {0, 0, 0, 0, 0, 0, 1, 0});
    Put(kszHarness, "seed_node_v0", xV0);
    Bytes xUnknown = Start(0, 0, xBase);
    Words(xUnknown, {0, 0, 0, 0, 0, 0, 40, 0});
    Put(kszHarness, "seed_node_unknown_state", xUnknown);
    Bytes xNewer{0};
    Words(xNewer, {18});
    Put(kszHarness, "seed_node_newer", xNewer);

    ZT_BehaviourParams_BTA_SuspiciousSearch const xRecord;
    Bytes const xRecordBytes = Written(1, xRecord);
    Put(kszHarness, "seed_record", xRecordBytes);
    Bytes const xRecordBase(xRecordBytes.begin() + 1, xRecordBytes.end());
    Tolva_Chunk_Memory_Stream xMeta(64u);
    Kovo_MetaValue::MakeLiteral(1.0f).WriteToChunkStream(xMeta);
    Bytes const xMetaBytes(xMeta.GetBuffer(), xMeta.GetBuffer() + xMeta.GetPosition());
    for (unsigned int const uVersion : {0u, 1u, 3u})
    {
        Bytes xOld = Start(1, uVersion, xRecordBase);
        if (uVersion <= 2)
            xOld.insert(xOld.end(), xMetaBytes.begin(), xMetaBytes.end());
        if (uVersion == 1)
            Words(xOld, {5, 6});
        if (uVersion >= 1)
            Words(xOld, {2, 3});
        char szName[32];
        std::snprintf(szName, sizeof(szName), "seed_record_v%u", uVersion);
        Put(kszHarness, szName, xOld);
    }
    Bytes xRecordNewer{1};
    Words(xRecordNewer, {6});
    Put(kszHarness, "seed_record_newer", xRecordNewer);
}
} // namespace Tolva_FuzzSeeds
