// Seeds of the trigger_records harness (part of tolva_fuzz_seeds): trigger
// and positioned records as the server halves write them, older activatable
// and trigger versions built field by field, the client create data, and
// the level-logic records as their entities write them and in older
// versions.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_ActivatableWithPosition.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_ActionTrigger.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_ClockTrigger.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_CountedTrigger.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_LogicTrigger.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_ProxyTrigger.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_SplitterBlock.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_TimeTrigger.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_TimelineTrigger.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_Trigger.h"

#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_Triggers_Local
{
namespace
{
// A trigger whose own condition never holds. It exists so that the records of the trigger base
// class can be written without a particular kind of trigger.
class SeedTrigger final : public Tolva_ServerEntity_Trigger
{
public:
    SeedTrigger() : Tolva_ServerEntity_Trigger(38, 600u) {}
    bool ShouldTrigger() override { return false; }
};

Bytes Written(Tolva_Chunk_Memory_Stream const& rxStream)
{
    return Bytes(rxStream.GetBuffer(), rxStream.GetBuffer() + rxStream.GetPosition());
}

// The server record (version 6) with two pairs.
void ServerRecord(Tolva_Chunk_Stream& rxOut)
{
    // The count of 2 must match the pairs after it, (2, 0) and (119, 1). The casts matter because
    // the operand's type picks the stream operator: without them the pairs would go out as ints.
    rxOut << 6u << 0x1234u << 0x5678u << static_cast<unsigned char>(1) << static_cast<unsigned char>(1) << true << 2
          << static_cast<unsigned short>(2) << static_cast<unsigned short>(0) << static_cast<unsigned short>(119)
          << static_cast<unsigned short>(1);
}

template <class T>
Bytes Record(T const& rxEntity)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    rxEntity.WriteToChunkStream(xOut);
    return Written(xOut);
}

// The activatable record (version 4) with an empty server record; the
// trigger record adds trigger version 7.
void ActivatableRecord(Tolva_Chunk_Stream& rxOut)
{
    // The first 4 is the activatable version and the 6 that of the server record inside it. The
    // last 0 is the pair count, so no pairs follow. No active word is written here, unlike in
    // versions 3 and 1.
    rxOut << 4 << 6u << 0u << 0u << static_cast<unsigned char>(1) << static_cast<unsigned char>(1) << true << 0;
}

void TriggerRecord(Tolva_Chunk_Stream& rxOut)
{
    ActivatableRecord(rxOut);
    // The record ends with this version; a derived trigger's own version and fields come straight
    // after it.
    rxOut << 7;
}

// Each entity is filled through its setters and writes itself, so these seeds follow the current
// record versions and no byte layout has to be kept up here.
void LevelLogicNewest()
{
    Tolva_ServerEntity_LogicTrigger xLogic(38, 610u);
    Tolva_LogicTriggerInput const axInputs[2] = {{1u, 1u}, {2u, 0u}};
    xLogic.SetInputs(2, axInputs);
    xLogic.SetOperator(2);
    xLogic.SetPosition(Tolva_Vector_3(1.0f, 2.0f, 3.0f));
    Put("trigger_records", "seed_logic_newest", Record(xLogic));

    Tolva_ServerEntity_CountedTrigger xCounted(13, 611u);
    Tolva_CountedTrigger_MessageBlock axBlocks[2];
    // The two blocks fill different fields: the first a name hash, the second a threshold and
    // block index 1. The rest stays as constructed.
    axBlocks[0].uNameHash = 5;
    axBlocks[1].iThreshold = 3;
    axBlocks[1].xBlock.SetIndex(1);
    xCounted.SetBlocks(2, axBlocks);
    xCounted.SetRange(0, 10);
    // The counter of 2 lies within the range of 0 to 10 and below the second block's threshold of
    // 3.
    xCounted.SetCounter(2);
    Put("trigger_records", "seed_counted_newest", Record(xCounted));

    Tolva_ServerEntity_SplitterBlock xSplitter(11, 612u);
    Tolva_SplitterBlockOutput axOutputs[2];
    axOutputs[1].uWeight = 7;
    xSplitter.SetFlags(Tolva_ServerEntity_SplitterBlock::kuFlagDelayed | Tolva_ServerEntity_SplitterBlock::kuFlagRandom);
    xSplitter.SetOutputs(2, axOutputs);
    xSplitter.SetDelays(0.5f, 1.5f);
    Put("trigger_records", "seed_splitter_timers", Record(xSplitter));

    Tolva_ServerEntity_ProxyTrigger xProxy(52, 613u);
    xProxy.SetMode(Tolva_ServerEntity_ProxyTrigger::kuModeEventProxy);
    Put("trigger_records", "seed_proxy_newest", Record(xProxy));

    Tolva_ServerEntity_ActionTrigger xAction(97, 614u);
    xAction.SetActionKey(0x1234u);
    Put("trigger_records", "seed_action_newest", Record(xAction));

    Tolva_ServerEntity_TimeTrigger xTime(1, 615u);
    xTime.SetTimes(2.0f, 1.5f);
    xTime.SetFlags(Tolva_ServerEntity_TimeTrigger::kuFlagRepeat);
    Put("trigger_records", "seed_time_newest", Record(xTime));

    Tolva_ServerEntity_ClockTrigger xClock(36, 616u);
    // 0x1F sets the five lowest flag bits at once.
    xClock.SetFlags(0x1F);
    xClock.SetHourChimes(true, 1.0f);
    xClock.SetAlarm(7, 30, 0);
    Put("trigger_records", "seed_clock_newest", Record(xClock));

    Tolva_ServerEntity_TimelineTrigger xTimeline(42, 617u);
    Tolva_TimelineTrigger_MessageBlock axEntries[2];
    axEntries[1].fTime = 2.0f;
    xTimeline.SetEntries(2, axEntries);
    xTimeline.SetFlags(Tolva_ServerEntity_TimelineTrigger::kuFlagLoop);
    Put("trigger_records", "seed_timeline_newest", Record(xTimeline));
}

// The entities write their current version, so older records are streamed value by value, and the
// order and type of the values are the layout. Logic, splitter and timeline start with the
// activatable record, counted and clock with the trigger record, and the proxy directly with its
// own version.
void LevelLogicOlder()
{
    Tolva_Chunk_Memory_Stream xLogic(128u);
    ActivatableRecord(xLogic);
    xLogic << 1 << 0u << 1u << static_cast<unsigned short>(0) << static_cast<unsigned short>(1) << 9u << 1u << 0;
    Put("trigger_records", "seed_logic_version1", Written(xLogic));

    Tolva_Chunk_Memory_Stream xCounted(128u);
    TriggerRecord(xCounted);
    // Four versions stand in this record, one behind the other: activatable 4, server 6, trigger 7
    // and then 3 for the counted trigger itself.
    xCounted << 3 << 4 << 1u << 7u << 2 << static_cast<unsigned short>(0) << static_cast<unsigned short>(3) << 0;
    Put("trigger_records", "seed_counted_version3", Written(xCounted));

    Tolva_Chunk_Memory_Stream xSplitter(128u);
    ActivatableRecord(xSplitter);
    xSplitter << 4 << 0x104u << 1u << static_cast<unsigned short>(0) << static_cast<unsigned short>(1) << 1u << 0.5f << 1.0f << 0u;
    Put("trigger_records", "seed_splitter_version4", Written(xSplitter));

    Tolva_Chunk_Memory_Stream xProxy(64u);
    xProxy << 0 << 1u << 7 << 2u << 7000u << 7001u;
    Put("trigger_records", "seed_proxy_version0", Written(xProxy));

    Tolva_Chunk_Memory_Stream xClock(128u);
    TriggerRecord(xClock);
    // The chain runs from left to right on the stream, so 7 << 30 writes two values and shifts
    // nothing.
    xClock << 0 << 8 << true << 1.0f << 0.0f << 7 << 30 << 0;
    // The unsigned short counter makes these six short values, 0 to 5; an int counter would pick
    // another stream operator and change the layout.
    for (unsigned short u = 0; u < 6; ++u)
        xClock << u;
    Put("trigger_records", "seed_clock_version0", Written(xClock));

    Tolva_Chunk_Memory_Stream xTimeline(128u);
    ActivatableRecord(xTimeline);
    xTimeline << 0 << 0.0f << 1u << 3u << 1.0f << static_cast<unsigned short>(0) << static_cast<unsigned short>(1) << 0;
    Put("trigger_records", "seed_timeline_version0", Written(xTimeline));
}
} // namespace
} // namespace Tolva_FuzzSeeds_Triggers_Local

void TriggerRecords()
{
    using namespace Tolva_FuzzSeeds_Triggers_Local;
    SeedTrigger xTrigger;
    Tolva_EventAndMessage axEvents[3];
    for (unsigned short u = 0; u < 3; ++u)
    {
        // The events get the IDs 1, 2 and 119, with block indices 0, 1 and 2. The conditional
        // yields an int, hence the cast.
        axEvents[u].usEventID = static_cast<unsigned short>(u == 2 ? 119 : u + 1);
        axEvents[u].xBlock.SetIndex(u);
    }
    xTrigger.SetEvents(3, axEvents);
    Tolva_Chunk_Memory_Stream xNewest(128u);
    xTrigger.WriteToChunkStream(xNewest);
    // Level data then create data, for the client half's reader.
    Tolva_Chunk_Memory_Stream xCreate(64u);
    xTrigger.WriteToClientCreateStream(xCreate);
    Bytes xBoth = Written(xNewest);
    Bytes const xCreateBytes = Written(xCreate);
    // The create data follows with no length or marker in between, so a reader has to end the
    // level data at exactly the right byte to find it.
    xBoth.insert(xBoth.end(), xCreateBytes.begin(), xCreateBytes.end());
    Put("trigger_records", "seed_trigger_newest", xBoth);
    Put("trigger_records", "seed_trigger_create_data", xCreateBytes);

    // Trigger versions 5 and 6 (old references, padding) after activatable version 4.
    for (int iVersion : {5, 6})
    {
        Tolva_Chunk_Memory_Stream xOld(128u);
        xOld << 4;
        ServerRecord(xOld);
        // The two seeds differ in this number alone: what comes before it and the sixteen filler
        // bytes after it are the same.
        xOld << iVersion;
        for (int i = 0; i < 16; ++i)
            xOld << static_cast<unsigned char>(0xEE);
        Put("trigger_records", iVersion == 5 ? "seed_trigger_version5" : "seed_trigger_version6", Written(xOld));
    }
    // Activatable versions 3 (server record and active word) and 1 (the word alone).
    Tolva_Chunk_Memory_Stream xVersion3(128u);
    xVersion3 << 3;
    ServerRecord(xVersion3);
    // The 1 is the active word and the 7 the trigger version, which comes after the whole
    // activatable part.
    xVersion3 << 1u << 7;
    Put("trigger_records", "seed_activatable_version3", Written(xVersion3));
    Tolva_Chunk_Memory_Stream xVersion1(16u);
    // With no server record, the active word follows the version directly and the trigger version
    // comes third.
    xVersion1 << 1 << 1u << 7;
    Put("trigger_records", "seed_activatable_version1", Written(xVersion1));

    Tolva_ServerEntity_ActivatableWithPosition xPlaced(72, 601u);
    // The matrix is a quarter turn about the third axis. Its determinant is 1, so it is a proper
    // rotation without mirroring or scale.
    xPlaced.SetPositionAndOrientation(Tolva_Vector_3(1.0f, 2.0f, 3.0f), Tolva_Matrix_3x3(0, -1, 0, 1, 0, 0, 0, 0, 1));
    Tolva_Chunk_Memory_Stream xPlacedRecord(128u);
    xPlaced.WriteToChunkStream(xPlacedRecord);
    Put("trigger_records", "seed_positioned", Written(xPlacedRecord));
    Tolva_Chunk_Memory_Stream xPlacement(64u);
    // The create data of the same entity becomes a seed of its own; it is not also appended to the
    // level data, as is done for the trigger above.
    xPlaced.WriteToClientCreateStream(xPlacement);
    Put("trigger_records", "seed_placement_create_data", Written(xPlacement));

    LevelLogicNewest();
    LevelLogicOlder();
}
} // namespace Tolva_FuzzSeeds
