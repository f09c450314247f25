// Seeds of the passive_sniping_records harness (part of tolva_fuzz_seeds):
// the record and the saved state as they are written, older versions of
// both, a state outside its range, newer versions and cut records.
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_PassiveSniping.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_PassiveSniping.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSeeds_Records.h"

#include <cstring>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

void PassiveSnipingRecords()
{
    using Tolva_FuzzSeeds_Records::Cut;
    using Tolva_FuzzSeeds_Records::WithVersion;
    using Tolva_FuzzSeeds_Records::Written;
    constexpr char const* kszHarness = "passive_sniping_records";
    ZT_BehaviourParams_BTA_PassiveSniping const xRecord;
    Bytes const xRecordBytes = Written(0, xRecord);
    Put(kszHarness, "seed_record", xRecordBytes);
    Put(kszHarness, "seed_record_v0", WithVersion(xRecordBytes, 0));
    Put(kszHarness, "seed_record_newer", WithVersion(xRecordBytes, 2));
    Put(kszHarness, "seed_record_cut", Cut(xRecordBytes, 2));

    Kovo_Brain xBrain;
    ZT_Behaviour_BTA_PassiveSniping const xNode(xBrain);
    Bytes const xState = Written(1, xNode);
    // The version-7 fields are the last 59 bytes: state, sector, point,
    // timer, threat (12), waypoint, look (12), three bools, three floats.
    size_t const uFields = xState.size() - 59;
    Put(kszHarness, "seed_state", xState);
    Put(kszHarness, "seed_state_newer", WithVersion(xState, 8));
    Put(kszHarness, "seed_state_cut", Cut(xState, 3));
    Bytes xBad = xState;
    int const iBad = 9;
    std::memcpy(&xBad[uFields], &iBad, 4);
    Put(kszHarness, "seed_state_bad_state", xBad);
    Bytes xV1(xState.begin(), xState.begin() + static_cast<long>(uFields));
    Put(kszHarness, "seed_state_v1", WithVersion(xV1, 1));
    // Version 6: no threat waypoint; 5: a bool says the point guid follows.
    Bytes xV6 = WithVersion(xState, 6);
    xV6.erase(xV6.begin() + static_cast<long>(uFields + 28), xV6.begin() + static_cast<long>(uFields + 32));
    Put(kszHarness, "seed_state_v6", xV6);
    Bytes xV5 = WithVersion(xV6, 5);
    xV5.insert(xV5.begin() + static_cast<long>(uFields + 8), static_cast<unsigned char>(1));
    Put(kszHarness, "seed_state_v5", xV5);
}
} // namespace Tolva_FuzzSeeds
