// Seeds of the aggressive_search_records harness (part of tolva_fuzz_seeds):
// both parameter records and both nodes' saved states as their writers make
// them, the parameter record at versions 2 and 3, the saved state at
// versions 2, 5 and 10, a cut saved state and newer versions.
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_Aggressive_Search.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_Aggressive_SurvivalSearch.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstring>
#include <initializer_list>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_AggressiveSearch_Local
{
namespace
{
constexpr char const* kszHarness = "aggressive_search_records";

void Words(Bytes& rxBytes, std::initializer_list<unsigned int> auWords)
{
    for (unsigned int const uWord : auWords)
    {
        unsigned char auc[4];
        std::memcpy(auc, &uWord, 4);
        rxBytes.insert(rxBytes.end(), auc, auc + 4);
    }
}

template <class T>
Bytes Written(unsigned int uKind, T const& rxRecord)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    rxRecord.WriteToChunkStream(xOut);
    Bytes xBytes;
    Words(xBytes, {uKind});
    xBytes.insert(xBytes.end(), xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    return xBytes;
}

// A written record with its version word replaced and its last uDrop bytes cut.
Bytes Reversioned(Bytes xBytes, unsigned int uVersion, size_t uDrop)
{
    std::memcpy(xBytes.data() + 4, &uVersion, 4);
    xBytes.resize(xBytes.size() - uDrop);
    return xBytes;
}
} // namespace
} // namespace Tolva_FuzzSeeds_AggressiveSearch_Local

void AggressiveSearchRecords()
{
    using namespace Tolva_FuzzSeeds_AggressiveSearch_Local;
    Kovo_Brain xBrain;
    ZT_BehaviourParams_BTA_Aggressive_Search xParams;
    xParams.m_xSkipSight = Kovo_MetaValue(Tolva_Any_Type(true), Kovo_MetaValue::kuLiteral);
    Bytes const xRecord = Written(0, xParams);
    Put(kszHarness, "seed_record", xRecord);
    Put(kszHarness, "seed_record_v2", Reversioned(xRecord, 2, 0));
    Bytes xV3 = Reversioned(xRecord, 3, 0);
    Tolva_Chunk_Memory_Stream xValue(64u);
    xParams.m_xSkipSight.WriteToChunkStream(xValue);
    xV3.insert(xV3.end(), xValue.GetBuffer(), xValue.GetBuffer() + xValue.GetPosition());
    Put(kszHarness, "seed_record_v3", xV3);
    Put(kszHarness, "seed_record_newer", Reversioned(xRecord, 5, 0));
    ZT_BehaviourParams_BTA_Aggressive_SurvivalSearch xSurvivalParams;
    Put(kszHarness, "seed_survival_record", Written(1, xSurvivalParams));

    ZT_Behaviour_BTA_Aggressive_Search xNode(xBrain);
    Bytes const xState = Written(2, xNode);
    Put(kszHarness, "seed_state", xState);
    // The attractor output (33 bytes) came with version 11, the travel limit
    // (4 bytes before the last bool and the lock id) with 14.
    Bytes xV10 = Reversioned(xState, 10, 33);
    xV10.erase(xV10.end() - 9, xV10.end() - 5);
    Put(kszHarness, "seed_state_v10", xV10);
    Bytes xV5 = Reversioned(xV10, 5, 4);
    Put(kszHarness, "seed_state_v5", xV5);
    Bytes xV2 = Reversioned(xState, 2, 99);
    xV2.insert(xV2.end(), 12, 0xEE);
    Put(kszHarness, "seed_state_v2", xV2);
    Put(kszHarness, "seed_state_cut", Reversioned(xState, 14, 20));
    Put(kszHarness, "seed_state_newer", Reversioned(xState, 15, 0));
    ZT_Behaviour_BTA_Aggressive_SurvivalSearch xSurvival(xBrain);
    Put(kszHarness, "seed_survival_state", Written(3, xSurvival));
}
} // namespace Tolva_FuzzSeeds
