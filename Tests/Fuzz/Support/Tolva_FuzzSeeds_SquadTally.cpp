// Seeds of the squad_tally_records harness (part of tolva_fuzz_seeds): the
// squad defend, surprise, validation and advance nodes and their records as
// their writers make them, older versions, a record before the squad-base
// marker, counts past the bytes, a time that is not finite and newer
// versions.
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Tests/Fuzz/Support/Tolva_FuzzRecordBytes.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Squad/ZT_BehaviourParams_BTA_SquadTally.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SquadAdvance.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SquadLocationDefend.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SquadSurprise.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SquadValidateLKP.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstring>
#include <initializer_list>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_SquadTally_Local
{
namespace
{
constexpr char const* kszHarness = "squad_tally_records";

// Kinds 0 to 3 are the defend, surprise, validate and advance nodes, and 4 to 7 their parameter
// records in the same order, so a node's kind plus 4 is its record. The kind goes by address,
// which points at this parameter and holds just for the call.
template <class T>
Bytes Written(unsigned char ucKind, T const& rxRecord)
{
    return Tolva_FuzzRecordBytes(rxRecord, &ucKind);
}

// Appends the words as four bytes each, in the host's order. The list holds unsigned integers, so
// a float has to be given as its bit pattern, such as 0x3F800000u for 1.0f.
void Words(Bytes& rxBytes, std::initializer_list<unsigned int> auWords)
{
    for (unsigned int const uWord : auWords)
    {
        unsigned char auc[4];
        std::memcpy(auc, &uWord, 4);
        rxBytes.insert(rxBytes.end(), auc, auc + 4);
    }
}

// A record of the kind: its version word, the squad-base block (with the
// marker and a zero hint, or the bare action base record), then the words.
Bytes Record(Kovo_Brain& rxBrain, unsigned char ucKind, unsigned int uVersion, bool bMarker, std::initializer_list<unsigned int> auTail)
{
    // An advance node serves for every kind, because the calls below name the base class outright:
    // that turns off virtual dispatch and keeps the advance node's own fields out of the bytes.
    ZT_Behaviour_BTA_SquadAdvance xNode(rxBrain);
    Tolva_Chunk_Memory_Stream xOut(64u);
    if (bMarker)
        xNode.ZT_Behaviour_BTA_SquadBase::WriteToChunkStream(xOut);
    else
        xNode.Kovo_Behaviour_BTA_Base::WriteToChunkStream(xOut);
    // Braces make one element of the kind; parentheses would make that many zero bytes.
    Bytes xBytes{ucKind};
    Words(xBytes, {uVersion});
    xBytes.insert(xBytes.end(), xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    Words(xBytes, auTail);
    return xBytes;
}
} // namespace
} // namespace Tolva_FuzzSeeds_SquadTally_Local

void SquadTallyRecords()
{
    using namespace Tolva_FuzzSeeds_SquadTally_Local;
    // Declared before the nodes that are built on it, so it is destroyed after them.
    Kovo_Brain xBrain;

    ZT_Behaviour_BTA_SquadLocationDefend xDefend(xBrain);
    xDefend.ReserveCollections(2);
    xDefend.SetMemberFinished(8281);
    Put(kszHarness, "seed_defend", Written(0, xDefend));
    Put(kszHarness, "seed_defend_v2", Record(xBrain, 0, 2, true, {2, 1, 2, 8281, 8282, 0, 0, 0}));
    // The third word counts the ids behind it: 2 in the version 2 seed above, followed by 8281 and
    // 8282. Here it claims 0x40000000 with one id present. At 4 bytes each that is 2^32 bytes,
    // which wraps to 0 in 32-bit arithmetic.
    Put(kszHarness, "seed_defend_count_past_bytes", Record(xBrain, 0, 3, true, {2, 1, 0x40000000u, 8281}));

    ZT_Behaviour_BTA_SquadSurprise xSurprise(xBrain);
    xSurprise.RegisterNPC(8281);
    xSurprise.RegisterNPC(8290);
    Put(kszHarness, "seed_surprise", Written(1, xSurprise));
    Put(kszHarness, "seed_surprise_v1", Record(xBrain, 1, 1, true, {8282}));
    // The last word is a NaN. Ordered comparisons with it are false, so a test such as time >
    // limit does not catch it.
    Put(kszHarness, "seed_surprise_not_finite", Record(xBrain, 1, 2, true, {8282, 0, 1, 1, 8281, 0x7FC00000u}));
    // Same tail as the version 1 seed, so the two differ in the version word alone.
    Put(kszHarness, "seed_surprise_newer", Record(xBrain, 1, 3, true, {8282}));

    ZT_Behaviour_BTA_SquadValidateLKP xValidate(xBrain);
    xValidate.RegisterNPCReady(8281);
    Put(kszHarness, "seed_validate", Written(2, xValidate));
    Bytes xV3 = Record(xBrain, 2, 3, false, {8282});
    // Record takes whole words for its tail, so a layout with single bytes between the words is
    // appended by hand, in the order of the record.
    xV3.push_back(0);
    Words(xV3, {8281});
    xV3.push_back(1);
    Words(xV3, {1, 1, 8281});
    Put(kszHarness, "seed_validate_v3_before_marker", xV3);

    ZT_Behaviour_BTA_SquadAdvance xAdvance(xBrain);
    xAdvance.SetIsInPosition(8281, true);
    xAdvance.IsWaitingForCommand(8282);
    Put(kszHarness, "seed_advance", Written(3, xAdvance));
    Put(kszHarness, "seed_advance_v9",
        Record(xBrain, 3, 9, true, {0, 0, 0, 0, 0, 8282, 0x3F800000u, 1, 0, 1, 1, 7, 1, 0, 1, 1, 7, 0x3F000000u}));
    // Assembled by hand for its lone byte: 6 words, 1 byte, 14 words, or 24 + 1 + 56 = 81 bytes
    // after the squad-base block.
    Bytes xV7 = Record(xBrain, 3, 7, true, {0, 0, 0, 0, 0, 8282});
    xV7.push_back(0);
    Words(xV7, {1, 0, 1, 0, 1, 0, 1, 1, 8281, 8282, 1, 0, 1, 0});
    Put(kszHarness, "seed_advance_v7", xV7);
    Put(kszHarness, "seed_advance_count_past_bytes", Record(xBrain, 3, 10, true, {0, 8281, 0, 1, 0x40000000u, 8282}));
    Put(kszHarness, "seed_advance_newer", Record(xBrain, 3, 13, true, {0}));

    Put(kszHarness, "seed_defend_record", Written(4, ZT_BehaviourParams_BTA_SquadLocationDefend()));
    Put(kszHarness, "seed_surprise_record", Written(5, ZT_BehaviourParams_BTA_SquadSurprise()));
    Put(kszHarness, "seed_validate_record", Written(6, ZT_BehaviourParams_BTA_SquadValidateLKP()));
    Put(kszHarness, "seed_advance_record", Written(7, ZT_BehaviourParams_BTA_SquadAdvance()));
}
} // namespace Tolva_FuzzSeeds
