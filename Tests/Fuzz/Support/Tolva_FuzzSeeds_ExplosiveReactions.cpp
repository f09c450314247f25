// Seeds of the explosive_reaction_states harness (part of tolva_fuzz_seeds):
// the two records and both saved states as they are written, every
// older state version, newer versions, an unknown state, a NaN reaction
// time and cut records.
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_CombatReactions.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_HeardTNT.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_ReactToSatchel.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSeeds_Records.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

void ExplosiveReactionStates()
{
    using Tolva_FuzzSeeds_Records::Cut;
    using Tolva_FuzzSeeds_Records::WithVersion;
    using Tolva_FuzzSeeds_Records::Written;
    constexpr char const* kszHarness = "explosive_reaction_states";
    Bytes const xTNT = Written(0, ZT_BehaviourParams_BTA_HeardTNT());
    Put(kszHarness, "seed_tnt_record", xTNT);
    Put(kszHarness, "seed_tnt_record_newer", WithVersion(xTNT, 1));
    Put(kszHarness, "seed_tnt_record_cut", Cut(xTNT, 2));
    Bytes const xSatchel = Written(1, ZT_BehaviourParams_BTA_ReactToSatchel());
    Put(kszHarness, "seed_satchel_record", xSatchel);
    Put(kszHarness, "seed_satchel_record_newer", WithVersion(xSatchel, 1));

    Kovo_Brain xBrain;
    ZT_Behaviour_BTA_HeardTNT const xNode(xBrain);
    Bytes const xState = Written(2, xNode);
    // The version-4 fields are the last 55 bytes: charge (12), avoid (12),
    // lock, behaviour, evaluation, reaction time, two bools, defuse (12), a bool.
    size_t const uFields = xState.size() - 55;
    Put(kszHarness, "seed_state", xState);
    Put(kszHarness, "seed_state_newer", WithVersion(xState, 5));
    Put(kszHarness, "seed_state_cut", Cut(xState, 3));
    constexpr size_t kauKept[] = {40, 41, 42, 54};
    for (unsigned int u = 0; u < 4; ++u)
    {
        Bytes const xOld(xState.begin(), xState.begin() + static_cast<long>(uFields + kauKept[u]));
        Put(kszHarness, ("seed_state_v" + std::to_string(u)).c_str(), WithVersion(xOld, u));
    }
    Bytes xBad = xState;
    int const iBad = 11;
    std::memcpy(&xBad[uFields + 28], &iBad, 4);
    Put(kszHarness, "seed_state_bad_state", xBad);
    Bytes xNaN = xState;
    float const fNaN = std::nanf("");
    std::memcpy(&xNaN[uFields + 36], &fNaN, 4);
    Put(kszHarness, "seed_state_nan", xNaN);

    ZT_Behaviour_BTA_ReactToSatchel const xSatchelNode(xBrain);
    Bytes const xSatchelState = Written(3, xSatchelNode);
    Put(kszHarness, "seed_satchel_state", xSatchelState);
    Put(kszHarness, "seed_satchel_state_newer", WithVersion(xSatchelState, 2));
    Put(kszHarness, "seed_satchel_state_cut", Cut(xSatchelState, 5));
    // Version 0 stops after threat flagged: no locator (48 bytes).
    Put(kszHarness, "seed_satchel_state_v0", WithVersion(Cut(xSatchelState, 48), 0));
    Bytes xSatchelNaN = xSatchelState;
    std::memcpy(&xSatchelNaN[xSatchelState.size() - 4], &fNaN, 4);
    Put(kszHarness, "seed_satchel_state_nan", xSatchelNaN);
}
} // namespace Tolva_FuzzSeeds
