// Seeds of the location_patrol_records harness (part of tolva_fuzz_seeds):
// the patrol's saved state and record as their writers make them, a
// version-1 state, a state outside the table, a count past the bytes and
// newer versions.
#include "Tests/Fuzz/Support/Tolva_FuzzRecordBytes.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_LocationPatrol.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_LocationPatrol.h"

#include <cstring>
#include <initializer_list>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_LocationPatrol_Local
{
namespace
{
constexpr char const* kszHarness = "location_patrol_records";

// The saved state with the version word replaced and the fields after the
// action base record given as words.
Bytes WithFields(Bytes const& rxWritten, unsigned int uVersion, std::initializer_list<unsigned int> auWords, unsigned int uBytes)
{
    constexpr size_t kuTail = 34; // the version-5 fields of an empty candidate list
    Bytes xBytes(rxWritten.begin(), rxWritten.end() - kuTail);
    std::memcpy(xBytes.data() + 1, &uVersion, 4);
    for (unsigned int const uWord : auWords)
    {
        unsigned char auc[4];
        std::memcpy(auc, &uWord, 4);
        xBytes.insert(xBytes.end(), auc, auc + 4);
    }
    xBytes.insert(xBytes.end(), uBytes, 0);
    return xBytes;
}
} // namespace
} // namespace Tolva_FuzzSeeds_LocationPatrol_Local

void LocationPatrolRecords()
{
    using namespace Tolva_FuzzSeeds_LocationPatrol_Local;
    Kovo_Brain xBrain;
    ZT_Behaviour_BTA_LocationPatrol xNode(xBrain);
    unsigned char const ucNode = 0, ucRecord = 1;
    Bytes const xEmpty = Tolva_FuzzRecordBytes(xNode, &ucNode);
    Put(kszHarness, "seed_patrol_state", xEmpty);
    Put(kszHarness, "seed_patrol_state_v1", WithFields(xEmpty, 1, {3, 2, 8250, 8251, 8250, 8251}, 1));
    Put(kszHarness, "seed_patrol_state_unknown_state", WithFields(xEmpty, 1, {12, 0, 8250, 8251}, 1));
    Put(kszHarness, "seed_patrol_state_count_past_bytes", WithFields(xEmpty, 5, {3, 0x40000000u}, 0));
    Put(kszHarness, "seed_patrol_state_newer", WithFields(xEmpty, 6, {}, 0));
    Put(kszHarness, "seed_patrol_record", Tolva_FuzzRecordBytes(ZT_BehaviourParams_BTA_LocationPatrol(), &ucRecord));
    Put(kszHarness, "seed_patrol_record_newer", Bytes{1, 2, 0, 0, 0});
}
} // namespace Tolva_FuzzSeeds
