// Seeds of the rescue_records harness (part of tolva_fuzz_seeds): the
// record and the saved state as they are written, every older saved-state
// version, a state outside its range, newer versions and cut records.
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_Rescue.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_Rescue.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSeeds_Records.h"

#include <cstring>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

void RescueRecords()
{
    using Tolva_FuzzSeeds_Records::Cut;
    using Tolva_FuzzSeeds_Records::WithVersion;
    using Tolva_FuzzSeeds_Records::Written;
    constexpr char const* kszHarness = "rescue_records";
    ZT_BehaviourParams_BTA_Rescue const xRecord;
    Bytes const xRecordBytes = Written(0, xRecord);
    Put(kszHarness, "seed_record", xRecordBytes);
    Put(kszHarness, "seed_record_v0", WithVersion(xRecordBytes, 0));
    Put(kszHarness, "seed_record_newer", WithVersion(xRecordBytes, 2));
    Put(kszHarness, "seed_record_cut", Cut(xRecordBytes, 2));

    Kovo_Brain xBrain;
    ZT_Behaviour_BTA_Rescue const xNode(xBrain);
    Bytes const xState = Written(1, xNode);
    // The version-7 fields are the last 19 bytes: state, drop wait, three
    // bools, carry pause, casualty.
    size_t const uFields = xState.size() - 19;
    Put(kszHarness, "seed_state", xState);
    Put(kszHarness, "seed_state_newer", WithVersion(xState, 8));
    Put(kszHarness, "seed_state_cut", Cut(xState, 3));
    Bytes xBad = xState;
    int const iBad = 9;
    std::memcpy(&xBad[uFields], &iBad, 4);
    Put(kszHarness, "seed_state_bad_state", xBad);
    Bytes xV6 = WithVersion(xState, 6);
    xV6.insert(xV6.end(), 12, static_cast<unsigned char>(0));
    Put(kszHarness, "seed_state_v6", xV6);
    // Older versions keep a prefix of the fields: 4 the state, drop wait and
    // two bools, 3 the state and drop wait, 2 the state; 1 the state and a
    // dropped word.
    Bytes const xState4 = WithVersion(Bytes(xState.begin(), xState.begin() + static_cast<long>(uFields + 10)), 4);
    Put(kszHarness, "seed_state_v4", xState4);
    Put(kszHarness, "seed_state_v3", WithVersion(Bytes(xState.begin(), xState.begin() + static_cast<long>(uFields + 8)), 3));
    Put(kszHarness, "seed_state_v2", WithVersion(Bytes(xState.begin(), xState.begin() + static_cast<long>(uFields + 4)), 2));
    Put(kszHarness, "seed_state_v1", WithVersion(Bytes(xState.begin(), xState.begin() + static_cast<long>(uFields + 8)), 1));
    Put(kszHarness, "seed_state_v0", WithVersion(xState, 0));
}
} // namespace Tolva_FuzzSeeds
