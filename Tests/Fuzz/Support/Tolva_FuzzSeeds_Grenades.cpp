// Seeds of the grenade_records harness (part of tolva_fuzz_seeds): the throw
// and reaction records and saved states as they are written, the reaction's
// older saved-state versions, a damaged state word, a newer version and
// records cut short.
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_Grenade.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_ReactToGrenade.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_ThrowGrenade.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type_Values.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSeeds_Records.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_Grenades_Local
{
namespace
{
constexpr char const* kszHarness = "grenade_records";

using Tolva_FuzzSeeds_Records::Cut;
using Tolva_FuzzSeeds_Records::WithVersion;

template <class T>
Bytes Seed(unsigned char ucKind, T const& rxWriter)
{
    return Tolva_FuzzSeeds_Records::Written(ucKind, rxWriter);
}
} // namespace
} // namespace Tolva_FuzzSeeds_Grenades_Local

void GrenadeRecords()
{
    using namespace Tolva_FuzzSeeds_Grenades_Local;
    ZT_BehaviourParams_BTA_ThrowGrenade xThrow;
    Bytes const xPlain = Seed(0, xThrow);
    Put(kszHarness, "seed_throw_record", xPlain);
    Put(kszHarness, "seed_throw_record_v1", WithVersion(Cut(xPlain, 1), 1));
    xThrow.m_bUseTarget = true;
    xThrow.m_xTarget = Kovo_MetaValue(Tolva_Any_Type(Tolva_Guid_Wrapper{4321}), Kovo_MetaValue::kuLiteral);
    Bytes const xTarget = Seed(0, xThrow);
    Put(kszHarness, "seed_throw_record_target", xTarget);
    Put(kszHarness, "seed_throw_record_target_cut", Cut(xTarget, 2));
    Put(kszHarness, "seed_throw_record_newer", WithVersion(xTarget, 3));

    ZT_BehaviourParams_BTA_ReactToGrenade xReact;
    Bytes const xReactRecord = Seed(1, xReact);
    Put(kszHarness, "seed_reaction_record", xReactRecord);
    Put(kszHarness, "seed_reaction_record_v0", WithVersion(xReactRecord, 0));
    Put(kszHarness, "seed_reaction_record_cut", Cut(xReactRecord, 1));

    Kovo_Brain xBrain;
    ZT_Behaviour_BTA_ThrowGrenade const xThrowNode(xBrain);
    Bytes const xThrowState = Seed(2, xThrowNode);
    Put(kszHarness, "seed_throw_state", xThrowState);
    Put(kszHarness, "seed_throw_state_v0", WithVersion(xThrowState, 0));
    Put(kszHarness, "seed_throw_state_newer", WithVersion(xThrowState, 3));

    // The reaction's state: the base, then 41 bytes of its own at version 7.
    ZT_Behaviour_BTA_ReactToGrenade const xReactNode(xBrain);
    Bytes xState = Seed(3, xReactNode);
    unsigned int const uOwnAt = static_cast<unsigned int>(xState.size()) - 41;
    int const iDive = ZT_Behaviour_BTA_ReactToGrenade::REACT_DIVE;
    std::memcpy(&xState[uOwnAt], &iDive, 4);
    xState[uOwnAt + 20] = 1; // artillery mode
    Put(kszHarness, "seed_reaction_state", xState);
    // Older versions hold fewer fields: 1 state and guid, 2 the dive, 3 and 5
    // the artillery, 4 one byte more, 6 the artillery guid.
    constexpr unsigned int kauLengths[] = {8, 20, 33, 34, 33, 37};
    for (unsigned int u = 0; u < 6; ++u)
    {
        Bytes xOld = WithVersion(xState, u + 1);
        xOld.resize(uOwnAt + kauLengths[u]);
        char szName[32];
        std::snprintf(szName, sizeof(szName), "seed_reaction_state_v%u", u + 1);
        Put(kszHarness, szName, xOld);
    }
    Bytes xDamaged = xState;
    int const iBad = 42;
    std::memcpy(&xDamaged[uOwnAt], &iBad, 4);
    Put(kszHarness, "seed_reaction_state_bad_state", xDamaged);
    Put(kszHarness, "seed_reaction_state_newer", WithVersion(xState, 8));
    Put(kszHarness, "seed_reaction_state_cut", Cut(xState, 3));
}
} // namespace Tolva_FuzzSeeds
