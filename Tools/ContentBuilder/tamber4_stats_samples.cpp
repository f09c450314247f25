/*
 * Writes a self-running statistics test into the level: blueprints for counters, ranks and
 * rewards, then triggers that set each other off through messages. Write stores only block indices
 * in the triggers, while MessageBlocks builds the messages themselves, so the two must agree on
 * the order of blocks. The chain starts from a counter without a value, sends kills of 1 and 2,
 * and at a total of 3 both resets the current count and awards the XP.
 */
#include "Tools/ContentBuilder/tamber4_stats_samples.h"
#include "Tools/ContentBuilder/tamber4_options_samples.h"
#include "Tools/ContentBuilder/tamber4_objective_hud_samples.h"

#include "Tools/ContentBuilder/tamber4_world_samples.h"

#include "Project/Shared/Independent/Modules/Shared_SendSignalMessage.h"
#include "Project/Shared/Independent/Modules/Shared_ServerEntity_SignalTrigger.h"
#include "Project/Shared/Independent/StatTracker/Shared_ServerEntity_StatTrigger.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker_EventMessage.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Blueprints.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessageBlock.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <utility>

namespace Tamber4_StatsSamples
{
namespace
{
constexpr char kszKillEvent[] = "Sample.Kill";
constexpr char kszResetEvent[] = "Sample.Reset";
constexpr char kszGoSignal[] = "Sample.Go";
constexpr unsigned int kuKillsAttribute = 1;
constexpr unsigned int kuXPBlueprintParent = 0x8AD47440u;
constexpr unsigned short kusAwardXPMessage = 0x8046;
constexpr int kiNamedRanks = 50;
// XP between two neighbouring ranks: the run's 150 XP passes rank 1 at 100 but not rank 2 at 200,
// which is why kiRankAfterRun is 1.
constexpr int kiRankStep = 100;

// The argument's own type reaches SetValue, so true, a plain 0 and a hash cast to int may be
// stored differently; the casts at the calls are part of the data.
template <class T>
void Add(Tolva_Blueprint& rxBlueprint, char const* szName, T xRaw)
{
    Tolva_Value xValue;
    xValue.SetValue(xRaw);
    rxBlueprint.AddParameter(Tolva_GetHashID(szName), xValue);
}

void WriteExperienceBlueprints(Tolva_BlueprintType& rxType);
Tolva_Blueprint& AddBlueprint(Tolva_BlueprintType& rxType, unsigned int uHash, unsigned int uParent);

// Builds the whole "stats" type in the blueprint system, writes it as one chunk and takes the type
// down again. Create is given just the type's hash, so every blueprint has to be inserted before
// that call.
void WriteBlueprints(Tolva_Chunk_Stream& out)
{
    unsigned int const uType = Tolva_GetHashID("stats");
    Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(uType);
    pxType->GetBlueprints().AllocateBuckets(4);
    auto* const pxBase = new Tolva_Blueprint();
    pxBase->SetHashIDs(Tolva_GetHashID("base"), 0);
    pxType->GetBlueprints().Insert(Tolva_GetHashID("base"), pxBase);
    auto* const pxKills = new Tolva_Blueprint();
    // The second hash names the parent; "base" itself has parent 0, meaning none.
    pxKills->SetHashIDs(Tolva_GetHashID(kszKills), Tolva_GetHashID("base"));
    Add(*pxKills, "Enabled", true);
    Add(*pxKills, "Event", static_cast<int>(Tolva_GetHashID(kszKillEvent)));
    // Tracking 0 adds up the event's values, so kills of 1 and 2 give 3; RANK below uses 1 to keep
    // the highest instead.
    Add(*pxKills, "TrackingType.Current", 0);
    Add(*pxKills, "TrackingType.Total", 0);
    Add(*pxKills, "RecordPerAttribute", static_cast<int>(kuKillsAttribute));
    Add(*pxKills, "Reset.Event", static_cast<int>(Tolva_GetHashID(kszResetEvent)));
    // Names the current scope alone, so the reset leaves the total of 3 standing for the triggers
    // that test it.
    Add(*pxKills, "Reset.Event.Current", true);
    pxType->GetBlueprints().Insert(Tolva_GetHashID(kszKills), pxKills);
    WriteExperienceBlueprints(*pxType);
    Tamber4_ObjectiveHUDSamples::AddStatsBlueprints(*pxType);
    Tamber4_OptionsSamples::AddStatsBlueprints(*pxType);
    Tolva_Chunk_Blueprints::Create(out, uType);
    // Must follow Create, which looks the type up by this hash.
    Tolva_Blueprint_System::DestroyType(uType);
}

// Inserts the blueprint while still empty and returns it for the caller to fill. The table holds a
// pointer, so parameters added through the reference afterwards still reach the stored blueprint.
Tolva_Blueprint& AddBlueprint(Tolva_BlueprintType& rxType, unsigned int uHash, unsigned int uParent)
{
    auto* const pxBlueprint = new Tolva_Blueprint();
    pxBlueprint->SetHashIDs(uHash, uParent);
    rxType.GetBlueprints().Insert(uHash, pxBlueprint);
    return *pxBlueprint;
}

// A ribbon, an achievement (platform index 0) and an item unlock (the long
// scope) once the XP total reaches 150: the award the stat trigger sends
// earns all three, and the rewards screen after the mission shows the ribbon
// in its first row and the unlocked item in its second.
void WriteRewardBlueprints(Tolva_BlueprintType& rxType)
{
    // One row for each reward; -1 and nullptr mark the columns that a reward does not use.
    static constexpr struct
    {
        unsigned int m_uParent;
        char const* m_szName;
        int m_iAchievementID;
        char const* m_szUnlockedItem;
    } kaxRewards[] = {{0x4746765Du, "Sample.Ribbon", -1, nullptr},
                      {0x9D275724u, "Sample.Achievement", 0, nullptr},
                      {0xB0E78017u, "Sample.ItemUnlock", -1, "kit_long_scope"}};
    for (auto const& xReward : kaxRewards)
    {
        // Each reward brings its own empty parent. A second row with the same parent hash would
        // insert that parent twice, so it would need this call moved out of the loop.
        AddBlueprint(rxType, xReward.m_uParent, 0);
        Tolva_Blueprint& rxReward = AddBlueprint(rxType, Tolva_GetHashID(xReward.m_szName), xReward.m_uParent);
        Add(rxReward, "Enabled", true);
        Add(rxReward, "Prerequisite.Statistic1", Tolva_GetHashID("XP"));
        Add(rxReward, "Prerequisite.Type1", 2); // the total
        // Equal to kiAwardedXP, so with the "at least" comparison the single award is just enough;
        // lowering kiAwardedXP alone would leave that award short of the rewards.
        Add(rxReward, "Prerequisite.Value1", 150);
        Add(rxReward, "Prerequisite.Comparison1", 5); // at least
        // Index 0 is a real achievement, so the test is against negative values and not for
        // nonzero.
        if (xReward.m_iAchievementID >= 0)
            Add(rxReward, "AchievementID", xReward.m_iAchievementID);
        if (xReward.m_szUnlockedItem)
            Add(rxReward, "Reward", Tolva_GetHashID(xReward.m_szUnlockedItem));
    }
}

// XP (event 0 adds) and RANK (event 5, the highest) below base, the rank
// thresholds, and an XP blueprint giving 10 XP a kill.
void WriteExperienceBlueprints(Tolva_BlueprintType& rxType)
{
    unsigned int const uBase = Tolva_GetHashID("base");
    Tolva_Blueprint& rxXP = AddBlueprint(rxType, Tolva_GetHashID("XP"), uBase);
    Add(rxXP, "Enabled", true);
    Add(rxXP, "Event", 0);
    Add(rxXP, "TrackingType.Current", 0);
    Add(rxXP, "TrackingType.Total", 0);
    Tolva_Blueprint& rxRank = AddBlueprint(rxType, Tolva_GetHashID("RANK"), uBase);
    Add(rxRank, "Enabled", true);
    Add(rxRank, "Event", 5);
    Add(rxRank, "TrackingType.Total", 1); // the highest
    Tolva_Blueprint& rxDetails = AddBlueprint(rxType, Tolva_GetHashID("RankDetails"), 0);
    // Ranks count from 1: XP.01 is 100 and XP.50 is 5000. There is no entry for rank 0.
    for (int iRank = 1; iRank <= kiNamedRanks; ++iRank)
    {
        char acName[8];
        // The two-digit padding is part of the hashed name: rank 1 must give "XP.01", as "XP.1"
        // would hash differently. Five characters and the terminator fit the eight bytes.
        std::snprintf(acName, sizeof acName, "XP.%02d", iRank);
        Add(rxDetails, acName, kiRankStep * iRank);
    }
    // The parent is known by its hash alone and holds no parameters; it is added so that the hash
    // named by Sample.KillXP exists within the type.
    AddBlueprint(rxType, kuXPBlueprintParent, 0);
    Tolva_Blueprint& rxKillXP = AddBlueprint(rxType, Tolva_GetHashID("Sample.KillXP"), kuXPBlueprintParent);
    Add(rxKillXP, "Event", static_cast<int>(Tolva_GetHashID(kszKillEvent)));
    Add(rxKillXP, "Comparison", 0); // one award for each kill of the event's value
    Add(rxKillXP, "Value", 1);
    Add(rxKillXP, "XP", 10);
    WriteRewardBlueprints(rxType);
}

// A message to the server's own handler carrying the record's stored form.
Tolva_StaticMessage ToServer(unsigned short usMessageID, Tolva_Chunk_Memory_Stream const& xRecord)
{
    Tolva_StaticMessage xMessage;
    xMessage.m_usMessageID = usMessageID;
    xMessage.m_uTargetGuid = TOLVA_MSGTARGET_SERVER;
    // The position is the number of bytes written so far, so the message takes the record's real
    // length and not the size the stream was made with.
    xMessage.AllocateMessageData(xRecord.GetPosition(), true);
    // The bytes are copied into the message, so the callers' local streams can go out of scope
    // once it is returned.
    std::memcpy(xMessage.GetData(), xRecord.GetBuffer(), xRecord.GetPosition());
    return xMessage;
}

Tolva_StaticMessage StatisticsEvent(char const* szEvent, int iValue)
{
    Tolva_Chunk_Memory_Stream xRecord(16u);
    Shared_StatTracker_EventMessage::WriteToChunkStream(xRecord, Tolva_GetHashID(szEvent), iValue);
    return ToServer(static_cast<unsigned short>(Shared_StatTracker_EventMessage::kiMessageID), xRecord);
}

// 0x8046: {version 1, i32 XP, u32 text hash}.
Tolva_StaticMessage AwardXP(int iXP)
{
    Tolva_Chunk_Memory_Stream xRecord(16u);
    // Three four-byte values, 12 bytes in all, within the 16 the stream is made with.
    xRecord << 1u << iXP << Tolva_GetHashID("Sample.XPAwarded");
    return ToServer(kusAwardXPMessage, xRecord);
}

Tolva_StaticMessage SendSignal(char const* szSignal)
{
    Tolva_Chunk_Memory_Stream xRecord(32u);
    Shared_SendSignalMessage::WriteToChunkStream(xRecord, szSignal);
    return ToServer(static_cast<unsigned short>(Shared_SendSignalMessage::kiMessageID), xRecord);
}

// Event 2 (triggered) sends block uBlock.
void OnTriggered(Tolva_Entity_Server& rxTrigger, unsigned int uBlock)
{
    Tolva_EventAndMessage xEntry;
    xEntry.usEventID = 2;
    // The index is stored in 16 bits, so the level's block table must stay below 65536 entries for
    // it to survive the cast.
    xEntry.xBlock.SetIndex(static_cast<unsigned short>(uBlock));
    rxTrigger.SetEvents(1, &xEntry);
}

void WriteStatTrigger(Tolva_Chunk_Stream& out, unsigned int uGuid, unsigned int uBlock,
                      Shared_StatTrigger_Condition const& xCondition)
{
    Shared_ServerEntity_StatTrigger xTrigger(uGuid);
    xTrigger.GetCondition() = xCondition;
    OnTriggered(xTrigger, uBlock);
    Tamber4_WorldSamples::WriteServerHalf(out, xTrigger);
}
} // namespace

// Writes the blueprints first, then the triggers in the order of kauTriggerGuids. Trigger i is
// given block uFirstBlock + i, so the caller must place the result of MessageBlocks in the level's
// table starting at exactly that index.
void Write(Tolva_Chunk_Stream& out, unsigned int uFirstBlock)
{
    WriteBlueprints(out);
    Shared_StatTrigger_Condition xFirst;
    xFirst.m_uStatistic = Tolva_GetHashID(kszKills);
    xFirst.m_uScope = 0;      // current
    xFirst.m_uComparison = 0; // equal to 0, but no value yet: the default result
    // This starts the chain: before any kill there is no current value to compare, so the default
    // result is what makes the trigger fire.
    xFirst.m_bDefaultResult = true;
    WriteStatTrigger(out, kauTriggerGuids[0], uFirstBlock, xFirst);

    Shared_ServerEntity_SignalTrigger xSignal(kauTriggerGuids[1]);
    xSignal.SetSignalName(kszGoSignal);
    // Fires on the signal in the first trigger's block, and its own block adds the second kill
    // event.
    OnTriggered(xSignal, uFirstBlock + 1);
    Tamber4_WorldSamples::WriteServerHalf(out, xSignal);

    Shared_StatTrigger_Condition xTotal;
    xTotal.m_uStatistic = Tolva_GetHashID(kszKills);
    xTotal.m_uScope = 2;      // total
    xTotal.m_uComparison = 5; // at least
    // The first two blocks send 1 and 2, which reach the threshold of 3 exactly; without the
    // second trigger the total would stop at 1.
    xTotal.m_iThreshold = kiTotalKills;
    WriteStatTrigger(out, kauTriggerGuids[2], uFirstBlock + 2, xTotal);
    // Once the kills are in, the server awards the level's XP.
    WriteStatTrigger(out, kauTriggerGuids[3], uFirstBlock + 3, xTotal);
}

// Builds the blocks by position: the slot number here is the offset from uFirstBlock that Write
// gives to the matching trigger. Swapping two slots would make the triggers send each other's
// messages.
std::vector<Tolva_StaticMessageBlock> MessageBlocks()
{
    std::vector<Tolva_StaticMessageBlock> axBlocks(kuBlocks);
    // Indexes without a range check, so a further block needs kuBlocks raised first.
    auto Append = [&](unsigned int uBlock, Tolva_StaticMessage xMessage) { axBlocks[uBlock].AddMessage(xMessage); };
    Append(0, StatisticsEvent(kszKillEvent, 1));
    // Shares block 0 with the first kill, so one firing both counts a kill and wakes the signal
    // trigger.
    Append(0, SendSignal(kszGoSignal));
    Append(1, StatisticsEvent(kszKillEvent, 2));
    Append(2, StatisticsEvent(kszResetEvent, 1));
    Append(3, AwardXP(kiAwardedXP));
    return axBlocks;
}
} // namespace Tamber4_StatsSamples
