// Seeds of the close_combat_records harness (part of tolva_fuzz_seeds): the
// record and the saved state as they are written, older versions, a state
// outside its range, newer versions and cut records.
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_CloseCombat.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_CloseCombat.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_Helper_CoverPeek.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSeeds_Records.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_CloseCombat_Local
{
namespace
{
constexpr char const* kszHarness = "close_combat_records";

using Tolva_FuzzSeeds_Records::Cut;
using Tolva_FuzzSeeds_Records::WithVersion;

template <class T>
Bytes Seed(unsigned char ucKind, T const& rxWriter)
{
    return Tolva_FuzzSeeds_Records::Written(ucKind, rxWriter);
}

// The leading pick byte, version word and action base record of a state.
Bytes StateHead(Bytes const& rxState, unsigned int uVersion, unsigned int uBaseEnd)
{
    return WithVersion(Bytes(rxState.begin(), rxState.begin() + uBaseEnd), uVersion);
}

void Zeros(Bytes& rxBytes, unsigned int uCount) { rxBytes.insert(rxBytes.end(), uCount, 0); }

void Append(Bytes& rxBytes, Bytes const& rxMore) { rxBytes.insert(rxBytes.end(), rxMore.begin(), rxMore.end()); }
} // namespace
} // namespace Tolva_FuzzSeeds_CloseCombat_Local

void CloseCombatRecords()
{
    using namespace Tolva_FuzzSeeds_CloseCombat_Local;
    ZT_BehaviourParams_BTA_CloseCombat const xRecord;
    Bytes const xWritten = Seed(0, xRecord);
    Put(kszHarness, "seed_record", xWritten);
    Put(kszHarness, "seed_record_newer", WithVersion(xWritten, 3));
    Put(kszHarness, "seed_record_cut", Cut(xWritten, 2));
    Tolva_Chunk_Memory_Stream xValueOut(64u);
    xRecord.m_xCoverMinThreatDistance.WriteToChunkStream(xValueOut);
    Bytes const xValue(xValueOut.GetBuffer(), xValueOut.GetBuffer() + xValueOut.GetPosition());
    Bytes const xRecordHead(xWritten.begin(), xWritten.end() - static_cast<long>(xValue.size()));
    Put(kszHarness, "seed_record_v0", WithVersion(xRecordHead, 0));
    Bytes xV1 = WithVersion(xRecordHead, 1);
    for (int i = 0; i < 5; ++i)
        Append(xV1, xValue);
    Put(kszHarness, "seed_record_v1", xV1);

    Kovo_Brain xBrain;
    ZT_Behaviour_BTA_CloseCombat const xNode(xBrain);
    Bytes const xState = Seed(1, xNode);
    Put(kszHarness, "seed_state", xState);
    Put(kszHarness, "seed_state_newer", WithVersion(xState, 20));
    Put(kszHarness, "seed_state_cut", Cut(xState, 3));
    // After the base: 2 bools, 2 floats, behaviour and evaluation states, guid,
    // position (34 bytes), the attractor record (33), 3 ages, ledge, away (17).
    unsigned int const uBase = static_cast<unsigned int>(xState.size()) - 34 - 33 - 17;
    Bytes xBad = xState;
    int const iBad = ZT_Behaviour_BTA_CloseCombat::kiBehaviourCount;
    std::memcpy(&xBad[uBase + 10], &iBad, 4);
    Put(kszHarness, "seed_state_bad_state", xBad);
    Bytes const xTail(xState.begin() + uBase, xState.end());
    // Version 16: the skipped byte before the ledge flag, no weapon deadline age.
    Bytes xV16 = StateHead(xState, 16, uBase);
    Append(xV16, Bytes(xTail.begin(), xTail.begin() + 75));
    xV16.push_back(0);
    Append(xV16, Bytes(xTail.begin() + 79, xTail.end()));
    Put(kszHarness, "seed_state_v16", xV16);
    // Version 12: no guid, one age, no ledge or away distance.
    Bytes xV12 = StateHead(xState, 12, uBase);
    Append(xV12, Bytes(xTail.begin(), xTail.begin() + 18));
    Append(xV12, Bytes(xTail.begin() + 22, xTail.begin() + 71));
    Put(kszHarness, "seed_state_v12", xV12);
    // Version 8: no needs-reposition flag, evaluation, guid or attractor.
    Bytes xV8 = StateHead(xState, 8, uBase);
    xV8.push_back(0);
    Zeros(xV8, 12);
    Append(xV8, Bytes(xTail.begin() + 22, xTail.begin() + 34));
    Put(kszHarness, "seed_state_v8", xV8);
    // Versions 3-7: the distance among skipped bytes; 4-6 an old peek-helper record.
    ZT_Behaviour_Helper_CoverPeek const xHelper(999);
    Tolva_Chunk_Memory_Stream xHelperOut(256u);
    xHelper.WriteToChunkStream(xHelperOut);
    Bytes const xHelperBytes(xHelperOut.GetBuffer(), xHelperOut.GetBuffer() + xHelperOut.GetPosition());
    for (unsigned int uVersion : {3u, 5u, 7u})
    {
        Bytes xOld = StateHead(xState, uVersion, uBase);
        xOld.push_back(0);
        Zeros(xOld, 4 + 4 + 4 + 12 + 4);
        Zeros(xOld, (uVersion <= 5 ? 4 : 0) + 12 + 12);
        Zeros(xOld, (uVersion == 3 ? 5 : 0) + (uVersion >= 5 ? 8 : 4));
        if (uVersion == 5)
            Append(xOld, xHelperBytes);
        char szName[32];
        std::snprintf(szName, sizeof szName, "seed_state_v%u", uVersion);
        Put(kszHarness, szName, xOld);
    }
}
} // namespace Tolva_FuzzSeeds
