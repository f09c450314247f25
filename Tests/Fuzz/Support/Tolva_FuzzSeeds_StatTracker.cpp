// Seeds of the stattracker_records harness (part of tolva_fuzz_seeds): a
// bag, a statistic value with per-attribute values, a statistic and its
// current record, the profile and checkpoint blocks as the store writes
// them; a version 1 statistic value, a version 0 bag, the oldest bag form;
// a cut statistic and a newer statistic record (both refused); stat trigger
// records (version 1, 0 and 2) and create data, statistics event messages.
#include "Project/Shared/Independent/StatTracker/Shared_ServerEntity_StatTrigger.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker_EventMessage.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker_Statistic.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_String.h"

#include <string>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_StatTracker_Local
{
namespace
{
constexpr char kszHarness[] = "stattracker_records";

template <class TWrite>
Bytes Written(unsigned char ucReader, TWrite fnWrite)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    xOut << ucReader;
    fnWrite(xOut);
    return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

Tolva_Value Int(int i)
{
    Tolva_Value x;
    x.SetValue(i);
    return x;
}
} // namespace
} // namespace Tolva_FuzzSeeds_StatTracker_Local

void StatTrackerRecords()
{
    using namespace Tolva_FuzzSeeds_StatTracker_Local;
    Shared_StatTracker_EventAttributeData xBag(7u, 11u);
    Tolva_Value xText;
    xText.SetValue(Tolva_String("Rifle"));
    xBag.AddAttribute(39u, xText, true);
    Put(kszHarness, "seed_bag", Written(0, [&](Tolva_Chunk_Stream& s) { xBag.WriteToChunkStream(s); }));

    Shared_StatTracker_Statistic xStat(Tolva_GetHashID("Kills"), ESTATTRACKING_VALUETYPE_TOTAL);
    xStat.RecordStat(Int(3), ESTATTRACKING_TYPE_ADD);
    xStat.RecordStat(Int(2), ESTATTRACKING_TYPE_ADD, xBag);
    Bytes const xStatBytes = Written(1, [&](Tolva_Chunk_Stream& s) { xStat.WriteToChunkStream(s); });
    Put(kszHarness, "seed_statistic", xStatBytes);
    Put(kszHarness, "seed_statistic_cut", Bytes(xStatBytes.begin(), xStatBytes.begin() + 20));
    Bytes xNewer = xStatBytes;
    xNewer[1] = 4;
    Put(kszHarness, "seed_statistic_newer", xNewer);

    Shared_StatTracker_StatisticManager xManager(Tolva_GetHashID("Kills"));
    xManager.GetTotal().RecordStat(Int(5), ESTATTRACKING_TYPE_ADD);
    xManager.GetOrAddLevel(Tolva_GetHashID("Mission1")).RecordStat(Int(4), ESTATTRACKING_TYPE_ADD, xBag);
    xManager.GetCurrent().RecordStat(Int(1), ESTATTRACKING_TYPE_ADD);
    Put(kszHarness, "seed_manager", Written(2, [&](Tolva_Chunk_Stream& s) { xManager.WriteToChunkStream(s); }));
    Put(kszHarness, "seed_current",
        Written(3, [&](Tolva_Chunk_Stream& s) { xManager.WriteCurrentToChunkStream(s); }));

    Put(kszHarness, "seed_statistic_v1", Written(1, [&](Tolva_Chunk_Stream& s) {
            s << 1u << Tolva_GetHashID("Kills") << 2u << true << 6 << 6 << 1u << 1u;
            xBag.WriteToChunkStream(s);
            s << 9;
        }));
    Put(kszHarness, "seed_bag_v0", Written(0, [&](Tolva_Chunk_Stream& s) { s << 0u << 5u << 3 << 77u; }));
    Put(kszHarness, "seed_bag_oldest", Written(6, [&](Tolva_Chunk_Stream& s) { s << 0 << 5u << 3 << 77u; }));

    // Blocks of one statistic (which the fuzzed store does not hold, so its
    // record is read and discarded) and one global attribute.
    auto Block = [&](bool bCurrent) {
        return Written(bCurrent ? 5 : 4, [&](Tolva_Chunk_Stream& s) {
            s << 0u << Tolva_GetHashID("Mission1") << 1u << Tolva_GetHashID("Kills");
            if (bCurrent)
                xManager.WriteCurrentToChunkStream(s);
            else
                xManager.WriteToChunkStream(s);
            s << 1 << 9u;
            s << 0 << 2;
        });
    };
    Put(kszHarness, "seed_profile_block", Block(false));
    Put(kszHarness, "seed_checkpoint_block", Block(true));

    Shared_ServerEntity_StatTrigger xTrigger(730u);
    xTrigger.GetCondition().m_uStatistic = Tolva_GetHashID("Kills");
    xTrigger.GetCondition().m_iThreshold = 4;
    xTrigger.GetCondition().m_bNetworked = true;
    Bytes const xTriggerBytes = Written(7, [&](Tolva_Chunk_Stream& s) { xTrigger.WriteToChunkStream(s); });
    Put(kszHarness, "seed_stat_trigger", xTriggerBytes);
    // The version word follows the trigger's own record: the last 23 bytes
    // are {version, 2 bools, 4 words, bool}.
    Bytes xOlder(xTriggerBytes.begin(), xTriggerBytes.end() - 1);
    xOlder[xOlder.size() - 22] = 0;
    Put(kszHarness, "seed_stat_trigger_v0", xOlder);
    Bytes xNewerTrigger = xTriggerBytes;
    xNewerTrigger[xNewerTrigger.size() - 23] = 2;
    Put(kszHarness, "seed_stat_trigger_newer", xNewerTrigger);
    Tolva_Chunk_Memory_Stream xCreate(128u);
    xTrigger.WriteToClientCreateStream(xCreate);
    Bytes xCreateBytes{8};
    xCreateBytes.insert(xCreateBytes.end(), xCreate.GetBuffer(), xCreate.GetBuffer() + xCreate.GetPosition());
    Put(kszHarness, "seed_stat_trigger_create", xCreateBytes);
    Put(kszHarness, "seed_event_message", Written(9, [&](Tolva_Chunk_Stream& s) {
            Shared_StatTracker_EventMessage::WriteToChunkStream(s, Tolva_GetHashID("Event.Kill"), 3);
        }));
    Put(kszHarness, "seed_event_message_v1", Written(9, [&](Tolva_Chunk_Stream& s) { s << 1u << 5u << 3; }));
}
} // namespace Tolva_FuzzSeeds
