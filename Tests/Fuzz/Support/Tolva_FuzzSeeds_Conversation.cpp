// Seeds of the conversation_dead_body_records harness (part of
// tolva_fuzz_seeds): the two records and saved states as their writers
// make them, older and newer versions, states out of range and each cut
// short.
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_SocialActions.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_Converse.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_SearchDeadBody.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSeeds_Records.h"

#include <cstdio>
#include <cstring>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

// The leading byte given to Written tells the four layouts apart: 0 and 1 are parameter records, 2
// and 3 saved states. Each whole record stays const and its variants are made from it, so a
// variant differs from it only in what its name says.
void ConversationRecords()
{
    using namespace Tolva_FuzzSeeds_Records;
    constexpr char const* kszHarness = "conversation_dead_body_records";
    Kovo_Brain xBrain;
    Bytes const xConverse = Written(0, ZT_BehaviourParams_BTA_Converse());
    Put(kszHarness, "seed_converse", xConverse);
    Put(kszHarness, "seed_converse_newer", WithVersion(xConverse, 1));
    Put(kszHarness, "seed_converse_cut", Short(xConverse));
    Bytes const xBody = Written(1, ZT_BehaviourParams_BTA_SearchDeadBody());
    Put(kszHarness, "seed_dead_body", xBody);
    Put(kszHarness, "seed_dead_body_v0", WithVersion(xBody, 0));
    Put(kszHarness, "seed_dead_body_newer", WithVersion(xBody, 2));
    Put(kszHarness, "seed_dead_body_cut", Short(xBody));

    Bytes const xConverseState = Written(2, ZT_Behaviour_BTA_Converse(xBrain));
    Put(kszHarness, "seed_converse_state", xConverseState);
    // Only the version word changes; the body keeps the layout of the current writer. A reader
    // that follows an older version therefore meets bytes laid out for the newest one.
    for (unsigned int uVersion : {0u, 1u, 2u, 3u})
    {
        char szName[40];
        std::snprintf(szName, sizeof(szName), "seed_converse_state_v%u", uVersion);
        Put(kszHarness, szName, WithVersion(xConverseState, uVersion));
    }
    Put(kszHarness, "seed_converse_state_newer", WithVersion(xConverseState, 5));
    Put(kszHarness, "seed_converse_state_cut", Short(xConverseState));
    Bytes xBadConverse = xConverseState;
    int const iBad = 7;
    // The offset counts back from the end, so the length of what precedes the state does not
    // matter, but a field added or resized behind it moves the target. The 4 bytes written leave
    // 26 untouched after them.
    std::memcpy(xBadConverse.data() + xBadConverse.size() - 30, &iBad, 4);
    Put(kszHarness, "seed_converse_state_bad_state", xBadConverse);

    Bytes const xBodyState = Written(3, ZT_Behaviour_BTA_SearchDeadBody(xBrain));
    Put(kszHarness, "seed_dead_body_state", xBodyState);
    Put(kszHarness, "seed_dead_body_state_v0", WithVersion(xBodyState, 0));
    Put(kszHarness, "seed_dead_body_state_newer", WithVersion(xBodyState, 2));
    Put(kszHarness, "seed_dead_body_state_cut", Short(xBodyState));
    Bytes xBadBody = xBodyState;
    // The same value goes into this state, which starts 20 bytes from the end and has 16 bytes
    // after it.
    std::memcpy(xBadBody.data() + xBadBody.size() - 20, &iBad, 4);
    Put(kszHarness, "seed_dead_body_state_bad_state", xBadBody);
}
} // namespace Tolva_FuzzSeeds
