// Seeds of the location_defend_records harness (part of tolva_fuzz_seeds):
// both records and saved states as they are written, older saved-state
// versions, a state outside its range, a newer version and cut records.
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_LocationDefend.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_SurvivalLocationDefend.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_Helper_CoverPeek.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSeeds_Records.h"

#include <cstring>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_LocationDefend_Local
{
namespace
{
constexpr char const* kszHarness = "location_defend_records";

using Tolva_FuzzSeeds_Records::Cut;
using Tolva_FuzzSeeds_Records::WithVersion;

template <class T>
Bytes Seed(unsigned char ucKind, T const& rxWriter)
{
    return Tolva_FuzzSeeds_Records::Written(ucKind, rxWriter);
}
} // namespace
} // namespace Tolva_FuzzSeeds_LocationDefend_Local

void LocationDefendRecords()
{
    using namespace Tolva_FuzzSeeds_LocationDefend_Local;
    ZT_BehaviourParams_BTA_LocationDefend const xDefend;
    Bytes const xRecord = Seed(0, xDefend);
    Put(kszHarness, "seed_record", xRecord);
    Put(kszHarness, "seed_record_v0", WithVersion(xRecord, 0));
    Put(kszHarness, "seed_record_cut", Cut(xRecord, 1));
    ZT_BehaviourParams_BTA_SurvivalLocationDefend const xSurvival;
    Bytes const xSurvivalRecord = Seed(1, xSurvival);
    Put(kszHarness, "seed_survival_record", xSurvivalRecord);
    Put(kszHarness, "seed_survival_record_v2", WithVersion(xSurvivalRecord, 2));

    Kovo_Brain xBrain;
    ZT_Behaviour_BTA_LocationDefend const xNode(xBrain);
    Bytes const xState = Seed(2, xNode);
    Put(kszHarness, "seed_state", xState);
    Put(kszHarness, "seed_survival_state", Seed(3, ZT_Behaviour_BTA_SurvivalLocationDefend(xBrain)));
    Put(kszHarness, "seed_state_newer", WithVersion(xState, 12));
    Put(kszHarness, "seed_state_cut", Cut(xState, 3));
    // After the base: 4 state, 16 floats, 4 guid, 12 position = 36 bytes,
    // then 1 acquired, 4 officer distance, 4 peek, 1 grenade, 1 protects,
    // 12 officer position, 4 age (27 more at version 11).
    unsigned int const uHead = static_cast<unsigned int>(xState.size()) - 27 - 36;
    Bytes xBad = xState;
    int const iBad = 9;
    std::memcpy(&xBad[uHead], &iBad, 4);
    Put(kszHarness, "seed_state_bad_state", xBad);
    Bytes xV10 = WithVersion(xState, 10);
    xV10.resize(xV10.size() - 4);
    Put(kszHarness, "seed_state_v10", xV10);
    Bytes xV9 = WithVersion(xState, 9);
    xV9.erase(xV9.begin() + uHead + 36 + 10);  // no cover-protects flag
    xV9.resize(xV9.size() - 4);
    Put(kszHarness, "seed_state_v9", xV9);
    Bytes xV7 = WithVersion(xState, 7);
    xV7.resize(uHead + 36);
    xV7.push_back(0);  // the byte skipped
    xV7.insert(xV7.end(), 9, 0);
    Put(kszHarness, "seed_state_v7", xV7);
    // Version 5: the base and 13 bytes; version 3: a peek-helper record first, then the base and 12 bytes.
    Bytes xV5(xState.begin(), xState.begin() + uHead);
    xV5 = WithVersion(xV5, 5);
    xV5.insert(xV5.end(), 13, 0);
    Put(kszHarness, "seed_state_v5", xV5);
    ZT_Behaviour_Helper_CoverPeek const xHelper(999);
    Tolva_Chunk_Memory_Stream xHelperOut(256u);
    xHelper.WriteToChunkStream(xHelperOut);
    Bytes xV3{2, 3, 0, 0, 0};
    xV3.insert(xV3.end(), xHelperOut.GetBuffer(), xHelperOut.GetBuffer() + xHelperOut.GetPosition());
    xV3.insert(xV3.end(), xState.begin() + 5, xState.begin() + uHead);
    xV3.insert(xV3.end(), 12, 0);
    Put(kszHarness, "seed_state_v3", xV3);
}
} // namespace Tolva_FuzzSeeds
