// Seeds of the search_light_records harness (part of tolva_fuzz_seeds): the
// search lights' records and the searching node's saved state as they are
// written, the states' older versions (the base alone), newer versions and
// cut records.
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/SearchLight/ZT_BehaviourParams_BTA_SearchLight.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/SearchLight/ZT_Behaviour_BTA_MountSearchLight.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/SearchLight/ZT_Behaviour_BTA_SearchLightSearching.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSeeds_Records.h"

#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

void SearchLightRecords()
{
    using Tolva_FuzzSeeds_Records::Cut;
    using Tolva_FuzzSeeds_Records::WithVersion;
    using Tolva_FuzzSeeds_Records::Written;
    constexpr char const* kszHarness = "search_light_records";
    Bytes const xSearching = Written(0, ZT_BehaviourParams_BTA_SearchLightSearching());
    Put(kszHarness, "seed_searching_record", xSearching);
    Put(kszHarness, "seed_searching_record_newer", WithVersion(xSearching, 1));
    Bytes const xMount = Written(1, ZT_BehaviourParams_BTA_MountSearchLight());
    Put(kszHarness, "seed_mount_record", xMount);
    Put(kszHarness, "seed_mount_record_cut", Cut(xMount, 1));

    Kovo_Project_Brain xBrain;
    Bytes const xState = Written(2, ZT_Behaviour_BTA_SearchLightSearching(xBrain));
    Put(kszHarness, "seed_searching_state", xState);
    // After the pick byte and the base: the 24 bytes of fields.
    Put(kszHarness, "seed_searching_state_v0", Cut(WithVersion(xState, 0), 24));
    Put(kszHarness, "seed_searching_state_newer", WithVersion(xState, 2));
    Put(kszHarness, "seed_searching_state_cut", Cut(xState, 3));
    Bytes const xMountState = Written(3, ZT_Behaviour_BTA_MountSearchLight(xBrain));
    Put(kszHarness, "seed_mount_state", xMountState);
    Put(kszHarness, "seed_mount_state_v1", Cut(WithVersion(xMountState, 1), 4));
    Put(kszHarness, "seed_mount_state_cut", Cut(xMountState, 2));
}
} // namespace Tolva_FuzzSeeds
