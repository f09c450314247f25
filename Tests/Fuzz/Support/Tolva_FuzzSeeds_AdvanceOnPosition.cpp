// Seeds of the advance_on_position_records harness (part of
// tolva_fuzz_seeds): the record and the saved state as they are written,
// older versions of both, a state outside its range, newer versions and cut
// records.
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_AdvanceOnPosition.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_AdvanceOnPosition.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_Helper_CoverPeek.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSeeds_Records.h"

#include <cstring>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

void AdvanceOnPositionRecords()
{
    using Tolva_FuzzSeeds_Records::Cut;
    using Tolva_FuzzSeeds_Records::WithVersion;
    using Tolva_FuzzSeeds_Records::Written;
    constexpr char const* kszHarness = "advance_on_position_records";
    ZT_BehaviourParams_BTA_AdvanceOnPosition const xRecord;
    Bytes const xRecordBytes = Written(0, xRecord);
    Put(kszHarness, "seed_record", xRecordBytes);
    Put(kszHarness, "seed_record_newer", WithVersion(xRecordBytes, 6));
    Put(kszHarness, "seed_record_cut", Cut(xRecordBytes, 2));
    // Version 4: two meta values after the base.
    Bytes const xValue = Written(0, xRecord.m_xAdvance);
    Bytes xV4 = WithVersion(xRecordBytes, 4);
    xV4.insert(xV4.end(), xValue.begin() + 1, xValue.end());
    Put(kszHarness, "seed_record_v4", xV4);

    Kovo_Brain xBrain;
    ZT_Behaviour_BTA_AdvanceOnPosition const xNode(xBrain);
    Bytes const xState = Written(1, xNode);
    Put(kszHarness, "seed_state", xState);
    Put(kszHarness, "seed_state_newer", WithVersion(xState, 20));
    Put(kszHarness, "seed_state_cut", Cut(xState, 3));
    // After the pick byte: 41 bytes to the states, 14 of states, flags and lock (version 19).
    Bytes xBad = xState;
    int const iBad = 10;
    std::memcpy(&xBad[1 + 41], &iBad, 4);
    Put(kszHarness, "seed_state_bad_state", xBad);
    Bytes xV12 = WithVersion(xState, 12);
    xV12.erase(xV12.begin() + 1 + 41, xV12.begin() + 1 + 55);
    Put(kszHarness, "seed_state_v12", xV12);
    ZT_Behaviour_Helper_CoverPeek const xPeek(999);
    Bytes const xPeekBytes = Written(1, xPeek);
    Bytes xV10 = WithVersion(xV12, 10);
    xV10.insert(xV10.begin() + 5, xPeekBytes.begin() + 1, xPeekBytes.end());
    Put(kszHarness, "seed_state_v10", xV10);
}
} // namespace Tolva_FuzzSeeds
