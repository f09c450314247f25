// Seeds of the validate_lkp_records harness (part of tolva_fuzz_seeds): the
// record and the saved state as they are written, the older saved-state
// versions, a newer version, a state out of range and cut records.
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_Validate_LKP.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_Validate_LKP.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSeeds_Records.h"

#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

void ValidateLKPRecords()
{
    using Tolva_FuzzSeeds_Records::Cut;
    using Tolva_FuzzSeeds_Records::WithVersion;
    using Tolva_FuzzSeeds_Records::Written;
    constexpr char const* kszHarness = "validate_lkp_records";
    Bytes const xRecord = Written(0, ZT_BehaviourParams_BTA_Validate_LKP());
    Put(kszHarness, "seed_record", xRecord);
    Put(kszHarness, "seed_record_v0", WithVersion(xRecord, 0));
    Put(kszHarness, "seed_record_newer", WithVersion(xRecord, 2));
    Put(kszHarness, "seed_record_cut", Cut(xRecord, 1));

    Kovo_Project_Brain xBrain;
    Bytes const xState = Written(1, ZT_Behaviour_BTA_Validate_LKP(xBrain));
    Put(kszHarness, "seed_state", xState);
    Put(kszHarness, "seed_state_newer", WithVersion(xState, 8));
    Put(kszHarness, "seed_state_cut", Cut(xState, 2));
    // After the pick byte and the base: the 63 bytes of fields, the state first.
    Bytes xBad = xState;
    xBad[xState.size() - 63] = 11;
    Put(kszHarness, "seed_state_bad_state", xBad);
    // Older versions as long as their fields: the base alone at 0; at 3 no
    // lock id and 13 and 8 obsolete bytes in place of the two flags; no
    // grenade flag before 5, no lock id before 6.
    Put(kszHarness, "seed_state_v0", Cut(WithVersion(xState, 0), 63));
    Bytes xVersion3 = WithVersion(xState, 3);
    xVersion3.insert(xVersion3.end(), 15, 0);
    Put(kszHarness, "seed_state_v3", xVersion3);
    Put(kszHarness, "seed_state_v5", Cut(WithVersion(xState, 5), 4));
    Put(kszHarness, "seed_state_v6", WithVersion(xState, 6));
}
} // namespace Tolva_FuzzSeeds
