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
    // Kind byte 0 stands for the parameter record and 1, further down, for the saved state.
    // WithVersion and Cut take their bytes by value, so each variant starts from this unchanged
    // record.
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
    // Three bytes off the end leave one byte of the casualty word.
    Put(kszHarness, "seed_state_cut", Cut(xState, 3));
    Bytes xBad = xState;
    int const iBad = 9;
    // Copied bytewise because the offset need not be aligned for an int. Only the state changes;
    // the version and length stay valid, so the value itself is what the reader has to judge.
    std::memcpy(&xBad[uFields], &iBad, 4);
    Put(kszHarness, "seed_state_bad_state", xBad);
    Bytes xV6 = WithVersion(xState, 6);
    // Version 6 is seeded longer than version 7: three zero words follow the current fields.
    xV6.insert(xV6.end(), 12, static_cast<unsigned char>(0));
    Put(kszHarness, "seed_state_v6", xV6);
    // Older versions keep a prefix of the fields: 4 the state, drop wait and
    // two bools, 3 the state and drop wait, 2 the state; 1 the state and a
    // dropped word.
    Bytes const xState4 = WithVersion(Bytes(xState.begin(), xState.begin() + static_cast<long>(uFields + 10)), 4);
    Put(kszHarness, "seed_state_v4", xState4);
    Put(kszHarness, "seed_state_v3", WithVersion(Bytes(xState.begin(), xState.begin() + static_cast<long>(uFields + 8)), 3));
    Put(kszHarness, "seed_state_v2", WithVersion(Bytes(xState.begin(), xState.begin() + static_cast<long>(uFields + 4)), 2));
    // The same length as the version 3 seed; only the version word decides whether the second word
    // is the drop wait or is dropped.
    Put(kszHarness, "seed_state_v1", WithVersion(Bytes(xState.begin(), xState.begin() + static_cast<long>(uFields + 8)), 1));
    Put(kszHarness, "seed_state_v0", WithVersion(xState, 0));
}
} // namespace Tolva_FuzzSeeds

// Seeds of the rescue_manager_record harness: the rescue manager's save
// record, little-endian words as the manager writes them.
namespace Tolva_FuzzSeeds
{
namespace
{
// One event of the save record, in the order its words are written. It is put out word by word,
// never as a block, so padding in the struct cannot reach the seed.
struct RescueManagerSeedEvent
{
    unsigned int uWounded;
    unsigned int uRescuer;
    int iState;
    int iPrevious;
    int iSide;
    float afPosition[3];
    float fBleedOut;
    float fRecovery;
    // Written from version 1 on; version 0 events end with fRecovery.
    float fSinceSearch;
};

// T must be exactly four bytes wide: a larger type would be cut and a smaller one read past its
// end. The bytes go out in the machine's own order, which gives the little-endian record on a
// little-endian host.
template <class T>
void PutRescueWord(Bytes& rxOut, T xValue)
{
    unsigned char aucWord[4];
    std::memcpy(aucWord, &xValue, 4);
    rxOut.insert(rxOut.end(), aucWord, aucWord + 4);
}

// Ten words, or eleven with the search time, so an event takes 40 bytes in version 0 and 44 from
// version 1 on.
void PutRescueEvent(Bytes& rxOut, RescueManagerSeedEvent const& rxEvent, bool bSearchTime)
{
    PutRescueWord(rxOut, rxEvent.uWounded);
    PutRescueWord(rxOut, rxEvent.uRescuer);
    PutRescueWord(rxOut, rxEvent.iState);
    PutRescueWord(rxOut, rxEvent.iPrevious);
    PutRescueWord(rxOut, rxEvent.iSide);
    for (float fValue : rxEvent.afPosition)
        PutRescueWord(rxOut, fValue);
    PutRescueWord(rxOut, rxEvent.fBleedOut);
    PutRescueWord(rxOut, rxEvent.fRecovery);
    if (bSearchTime)
        PutRescueWord(rxOut, rxEvent.fSinceSearch);
}

// uCount is what the header claims and uEvents is how many events are written. They are separate
// so that a seed can promise more than it holds; pxEvents must have at least uEvents elements.
Bytes RescueManagerRecord(unsigned int uVersion, unsigned int uCount, RescueManagerSeedEvent const* pxEvents, unsigned int uEvents)
{
    Bytes xOut;
    PutRescueWord(xOut, uVersion);
    PutRescueWord(xOut, uCount);
    for (unsigned int u = 0; u < uEvents; ++u)
        PutRescueEvent(xOut, pxEvents[u], uVersion >= 1);
    return xOut;
}
} // namespace

void RescueManagerRecords()
{
    constexpr char const* kszHarness = "rescue_manager_record";
    RescueManagerSeedEvent const axThree[] = {{18950, 18951, 5, 4, 1, {1.0f, 0.0f, 2.0f}, 14.5f, 5.0f, -3.0f},
                                              {18952, 999, 1, 8, 2, {0.0f, 0.0f, 0.0f}, 9.0f, 5.0f, -15.0f},
                                              {18953, 999, 0, 0, 2, {0.0f, 0.0f, 0.0f}, 20.0f, 5.0f, 0.0f}};
    Put(kszHarness, "seed_v1_three_events", RescueManagerRecord(1, 3, axThree, 3));
    RescueManagerSeedEvent const axOld[] = {{18950, 999, 1, 0, 2, {0.0f, 0.0f, 0.0f}, 12.0f, 5.0f, 0.0f},
                                            {18951, 18952, 3, 2, 0, {1.0f, 0.0f, 1.0f}, 8.0f, 5.0f, 0.0f}};
    Put(kszHarness, "seed_v0_two_events", RescueManagerRecord(0, 2, axOld, 2));
    Put(kszHarness, "seed_newer", RescueManagerRecord(2, 3, axThree, 3));
    // One million events claimed, one present: the record is 8 + 44 = 52 bytes.
    Put(kszHarness, "seed_count_past_end", RescueManagerRecord(1, 1000000, axThree, 1));
    RescueManagerSeedEvent const xBadState = {18950, 999, 12, 0, 2, {0.0f, 0.0f, 0.0f}, 20.0f, 5.0f, 0.0f};
    Put(kszHarness, "seed_state_out_of_range", RescueManagerRecord(1, 1, &xBadState, 1));
    Bytes xCut = RescueManagerRecord(1, 2, axThree, 2);
    // Two events make 8 + 2 * 44 = 96 bytes, and 90 remain. The second event loses its search time
    // and half of its recovery word.
    xCut.resize(xCut.size() - 6);
    Put(kszHarness, "seed_cut_in_event", xCut);
    RescueManagerSeedEvent axMany[12];
    // Fills every element before use, since the array starts uninitialised. The wounded ids run
    // from 18960 to 18971, so no event repeats another's.
    for (unsigned int u = 0; u < 12; ++u)
        axMany[u] = {18960 + u, 999, 1, 0, 2, {0.0f, 0.0f, 0.0f}, 20.0f, 5.0f, 0.0f};
    Put(kszHarness, "seed_past_the_room", RescueManagerRecord(1, 12, axMany, 12));
}
} // namespace Tolva_FuzzSeeds
