// The statistics layer's core: life cycle, global attributes, the frame
// update, the session reset, the play-time record and campaign progress.
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Identifiers.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Neighbours.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_State.h"

#include "Project/Shared/Independent/Blueprint/Shared_Blueprint_ParameterIterator.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Vehicle.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Levels/ZT_Levels.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Memory/Tolva_Paged_MemHeap.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <algorithm>

namespace ZT_StatTracker_Local
{
namespace
{
// The order matters: an entry's position sets its starting delay in StartPerFrameEvents. The list
// must stay as long as kuNumPerFrameEvents, since a shorter one would be padded with event 0.
constexpr unsigned int kauPerFrameEvents[ZT_StatTracker::kuNumPerFrameEvents] = {82,  79,  12,  61,  78,  62,  63, 64,
                                                                                 65,  66,  67,  117, 142, 152, 158};
constexpr unsigned int kuTimeSinceKillEvent = 79;
constexpr unsigned int kuTimeSinceOrganKillEvent = 158;
constexpr unsigned int kuMultiplayerType = 0x2184E15Au;
constexpr unsigned int kuSurvivalSounds = 0x88B77E02u;
constexpr unsigned int kauSoundParameters[5] = {0x250D8DDFu, 0x721A9A9Cu, 0xCF9F6A01u, 0xCFA1CE41u, 0x1781A668u};
constexpr unsigned int kuDifficultyType = 0x92B08D9Eu;
constexpr unsigned int kuDifficultyMultiplier = 0x37A30277u;
constexpr unsigned int kuDLCGrouping = 2;

ZT_StatTracker_Neighbours g_xDefaultNeighbours;
// Never null: Set puts the default object back when it is given null, so Get can dereference
// without a test.
ZT_StatTracker_Neighbours* g_pxNeighbours = &g_xDefaultNeighbours;
// The store's heap is made first so it outlives the state's attack bag,
// whose nodes come from it.
Tolva_Paged_MemHeap& g_rxStoreHeap = Shared_StatTracker::GetMemHeap();
ZT_StatTracker_State g_xState;

Tolva_Value Int(int i)
{
    Tolva_Value x;
    x.SetValue(i);
    return x;
}
Tolva_Value Bool(bool b)
{
    Tolva_Value x;
    x.SetValue(b);
    return x;
}
Tolva_Value Hash(unsigned int u)
{
    Tolva_Value x;
    x.SetValue(u);
    return x;
}

// Mission 0 is never a match, and neither is anything while the campaign has no filter for this
// grouping.
bool IsDLCMission(unsigned int uMission)
{
    ZT_Levels_Filter const* pxFilter = ZT_Levels::GetLevelsFilterByGrouping(GAMEMODE_CAMPAIGN, kuDLCGrouping);
    return pxFilter && uMission && pxFilter->Find(uMission) >= 0;
}

// Without the blueprint the sounds already in the state stay as they are; with it, a missing
// parameter becomes 0.
void ReadChallengeSounds(ZT_StatTracker_State& rxState)
{
    Tolva_Blueprint const* pxSounds = Tolva_Blueprint_System::GetBlueprintByHashID(kuMultiplayerType, kuSurvivalSounds);
    if (!pxSounds)
        return;
    for (unsigned int u = 0; u < 5; ++u)
        rxState.m_auChallengeSounds[u] = pxSounds->GetParameterAsHash(kauSoundParameters[u], 0u);
}

void StartPerFrameEvents(ZT_StatTracker_State& rxState)
{
    // Emptied first so that starting again does not leave two entries for one event.
    rxState.m_axPerFrameEvents.clear();
    rxState.m_axPerFrameEvents.reserve(20);
    // The 15 timers start 0.04 s apart, from 0 to 0.56 s, so the events are spread over several
    // frames instead of all falling due in one.
    for (unsigned int u = 0; u < ZT_StatTracker::kuNumPerFrameEvents; ++u)
        rxState.m_axPerFrameEvents.push_back({0.0f, kauPerFrameEvents[u], static_cast<float>(u) * ZT_StatTracker::kfPerFrameEventStagger});
}

// Play time counts while the match is within its time limit.
bool IsWithinPlayTime()
{
    float const fElapsed = Tolva_Timers::GetServerAbsoluteTime() - ZT_Game_Core::GetGameStartTime();
    unsigned int const uLimit = ZT_Settings::s_xGame.m_uTimeLimitMins;
    // A limit of 0 means no limit. With 10 minutes, exactly 600 s still counts and anything later
    // does not; a start time that lies ahead gives a negative elapsed time and is refused.
    return fElapsed >= 0.0f && (uLimit == 0 || fElapsed <= static_cast<float>(uLimit) * 60.0f);
}

// Raises each entry whose timer has run below zero, with the amount that UpdatePerFrameEventTimer
// has gathered for it since its last turn.
void FirePerFrameEvents(ZT_StatTracker_State& rxState)
{
    for (ZT_StatTracker_PerFrameEvent& rxEntry : rxState.m_axPerFrameEvents)
    {
        if (rxEntry.m_fTimer >= 0.0f)
            continue;
        // These two events report a running statistic instead of a gathered amount, so whatever
        // the entry holds is overwritten just before it is raised.
        if (rxEntry.m_uEvent == kuTimeSinceKillEvent)
            rxEntry.m_fAmount = Shared_StatTracker::GetCurrentStatisticAsFloat(uZT_STAT_TIME_SINCE_LAST_KILL, 0.0f);
        else if (rxEntry.m_uEvent == kuTimeSinceOrganKillEvent)
            rxEntry.m_fAmount = Shared_StatTracker::GetCurrentStatisticAsFloat(uZT_STAT_TIME_SINCE_LAST_ORGAN_KILL, 0.0f);
        // An entry with nothing to report raises no event but still restarts its timer below.
        if (rxEntry.m_fAmount > 0.0f)
            Shared_StatTracker::HandleEventImmediate(rxEntry.m_uEvent, rxEntry.m_fAmount);
        // Adding the period instead of setting it keeps the stagger: a timer at -0.01 goes to
        // 0.49. After a long frame a timer at -0.7 only reaches -0.2, so it comes due again on the
        // next frame.
        rxEntry.m_fTimer += ZT_StatTracker::kfPerFrameEventPeriod;
        rxEntry.m_fAmount = 0.0f;
    }
}

void UpdatePlayTime(ZT_StatTracker_State& rxState)
{
    // Stored before the early return so that the flag is current even on frames where nothing else
    // here runs.
    rxState.m_bUpdatePlayTime = IsWithinPlayTime();
    ZT_StatTracker_Neighbours const& rxNeighbours = ZT_StatTracker_Neighbours::Get();
    // Time does not count without a local player, before game time has started, or while a bullet
    // camera or cutscene holds the view. The rapid-kill timer below stands still on those frames
    // too.
    if (!rxState.m_bUpdatePlayTime || !ZT_Game_Core::GetLocalPlayer() || !(Tolva_Timers::GetGameTime() > 0.0f) ||
        rxNeighbours.IsBulletCameraActive() || rxNeighbours.IsCutsceneControllingCamera())
        return;
    // A negative timer is idle. Initialise sets it to 0, so the first counted frame takes it below
    // zero and clears the statistic; after that this block is skipped until the timer is set
    // again.
    if (rxState.m_fRapidKillTimer >= 0.0f)
    {
        rxState.m_fRapidKillTimer -= Tolva_Timers::GetFrameTime();
        if (rxState.m_fRapidKillTimer <= 0.0f)
            Shared_StatTracker::ClearStatistic(uZT_STAT_RAPID_RIFLE_KILL);
    }
    // Must come before FirePerFrameEvents, so that this frame's time is included in the amounts of
    // the entries that come due now.
    ZT_StatTracker::UpdatePerFrameEventTimer(Tolva_Timers::GetGameTime());
    FirePerFrameEvents(rxState);
}

// Every 0.5 s the server learns the scoreboard XP gathered since (u16 each;
// a larger amount goes in the following sends).
void UpdateScoreboardXP(ZT_StatTracker_State& rxState)
{
    if (rxState.m_fXPUpdateTimer > 0.0f)
    {
        rxState.m_fXPUpdateTimer -= Tolva_Timers::GetFrameTime();
        return;
    }
    // Restarted even when there is nothing to send, so XP earned just after this point waits for
    // the next period.
    rxState.m_fXPUpdateTimer = ZT_StatTracker::kfScoreboardXPPeriod;
    if (!rxState.m_bScoreboardXPChanged)
        return;
    // Each amount is capped at what 16 bits can hold. With 70,000 XP waiting, 65,535 goes now and
    // 4,465 stays, which keeps the changed flag set for the next period.
    unsigned short const ausPayload[2] = {static_cast<unsigned short>(std::min(rxState.m_uScoreboardXP, 0xFFFFu)),
                                          static_cast<unsigned short>(std::min(rxState.m_uScoreboardKillXP, 0xFFFFu))};
    rxState.m_uScoreboardXP -= ausPayload[0];
    rxState.m_uScoreboardKillXP -= ausPayload[1];
    rxState.m_bScoreboardXPChanged = rxState.m_uScoreboardXP != 0 || rxState.m_uScoreboardKillXP != 0;
    Tolva_Message* pxMessage = Tolva_Network::CreateMessage(ZT_StatTracker::kusScoreboardXP, sizeof ausPayload, 0, ausPayload);
    if (!pxMessage)
        return;
    pxMessage->uTargetGuid = TOLVA_MSGTARGET_SERVER;
    pxMessage->uEntityGuid = ZT_Game_Core::GetPlayerGuid();
    pxMessage->bGuaranteed = true;
    Tolva_Network::Send(pxMessage, true, true);
}

// The highest campaign completion recorded, or the highest difficulty.
int HighestCampaignDifficulty()
{
    unsigned int const auCompleted[5] = {uZT_STAT_CAMPAIGN_COMPLETED_AUTHENTIC_PLUS, uZT_STAT_CAMPAIGN_COMPLETED_AUTHENTIC,
                                         uZT_STAT_CAMPAIGN_COMPLETED_TAMBER, uZT_STAT_CAMPAIGN_COMPLETED_MARKSMAN,
                                         uZT_STAT_CAMPAIGN_COMPLETED_CADET};
    // Runs from the hardest completion to the easiest and stops at the first one found, so index 0
    // answers 4 and index 4 answers 0. A profile with entries 1 and 3 completed gets 3.
    for (unsigned int u = 0; u < 5; ++u)
    {
        Shared_StatTracker_EventAttributeData const xBag(109u, auCompleted[u]);
        Tolva_Value const* pxValue = Shared_StatTracker::GetTotalStatistic(uZT_STAT_ACHIEVEMENT_TRIGGERED, xBag);
        if (pxValue && pxValue->GetValueType() == Tolva_Value::VALUE_TYPE_INT && pxValue->GetInt() != 0)
            return static_cast<int>(4 - u);
    }
    return Shared_StatTracker::GetTotalStatisticAsInt(uZT_STAT_HIGHEST_DIFFICULTY, 0);
}

// The share of each part in a level's score. The defaults add up to 1, and the weights blueprint
// may replace any of them separately.
struct CampaignWeights
{
    float m_fCompletion = 0.5f;
    float m_fPrimary = 0.25f;
    float m_fOptional = 0.15f;
    float m_fCollectibles = 0.1f;
};

// Adds the weighted parts of one level and cuts the result to a whole percentage. With the default
// weights, a completed level with 2 of 4 primary objectives, 1 of 3 optional ones and 5 of 10
// collectibles scores 0.5 + 0.125 + 0.05 + 0.05 = 0.725, which gives 72.
int LevelPercentage(ZT_StatTracker_Neighbours::CampaignLevelProgress const& rxLevel, CampaignWeights const& rxWeights)
{
    // A part with nothing done or nothing to do adds 0, which also avoids a division by zero.
    auto Term = [](float fWeight, int iDone, int iOf) {
        return iDone > 0 && iOf > 0 ? fWeight * static_cast<float>(iDone) / static_cast<float>(iOf) : 0.0f;
    };
    // Only the collectibles are capped at the number available; the clamp below keeps the total
    // within 0 to 100 if another part, or the blueprint's weights, push it higher.
    float const fScore = (rxLevel.m_bCompleted ? rxWeights.m_fCompletion : 0.0f) +
                         Term(rxWeights.m_fPrimary, rxLevel.m_iPrimaryComplete, rxLevel.m_iPrimaryCount) +
                         Term(rxWeights.m_fOptional, rxLevel.m_iOptionalComplete, rxLevel.m_iOptionalCount) +
                         Term(rxWeights.m_fCollectibles, std::min(rxLevel.m_iCollectiblesFound, rxLevel.m_iCollectiblesAvailable),
                              rxLevel.m_iCollectiblesAvailable);
    return static_cast<int>(100.0f * std::clamp(fScore, 0.0f, 1.0f));
}

// Raises event 32 with the average percentage over the campaign's levels.
void RaiseCampaignCompletion()
{
    static constexpr unsigned int kuMenusType = 0x062F96F4u;
    static constexpr unsigned int kuWeights = 0x0E2DA322u;
    Tolva_Blueprint const* pxWeights = Tolva_Blueprint_System::GetBlueprintByHashID(kuMenusType, kuWeights);
    ZT_Levels_Filter const* pxCampaign = ZT_Levels::GetLevelsFilterByGrouping(GAMEMODE_CAMPAIGN, 0);
    // An empty campaign must leave here because the level count is the divisor at the end.
    if (!pxWeights || !pxCampaign || pxCampaign->GetNumLevels() == 0)
        return;
    CampaignWeights xWeights;
    xWeights.m_fCompletion = pxWeights->GetParameterAsFloat(0xFB9F03ABu, xWeights.m_fCompletion);
    xWeights.m_fPrimary = pxWeights->GetParameterAsFloat(0xD1C34038u, xWeights.m_fPrimary);
    xWeights.m_fOptional = pxWeights->GetParameterAsFloat(0x85C169C2u, xWeights.m_fOptional);
    xWeights.m_fCollectibles = pxWeights->GetParameterAsFloat(0x6CC6B65Au, xWeights.m_fCollectibles);
    long long lSum = 0;
    // A fresh progress record is used for each level so that nothing carries over from the one
    // before.
    for (unsigned int u = 0; u < pxCampaign->GetNumLevels(); ++u)
    {
        ZT_StatTracker_Neighbours::CampaignLevelProgress xLevel;
        ZT_StatTracker_Neighbours::Get().GetCampaignLevelProgress(pxCampaign->GetLevel(u), xLevel);
        lSum += LevelPercentage(xLevel, xWeights);
    }
    // Both steps round down: levels at 100, 50 and 34 add up to 184, and 184 / 3 gives 61.
    Shared_StatTracker::HandleEventImmediate(32u, static_cast<int>(lSum / pxCampaign->GetNumLevels()));
}
} // namespace
} // namespace ZT_StatTracker_Local

// Gives the other statistics code access to the single state object, which is otherwise private to
// this file's unnamed namespace. It returns the live object, so writes through it take effect at
// once.
ZT_StatTracker_State& ZT_StatTracker_GetState() { return ZT_StatTracker_Local::g_xState; }

// The object is not owned: the caller must keep it alive until another one, or null for the
// default, is set.
void ZT_StatTracker_Neighbours::Set(ZT_StatTracker_Neighbours* pxNeighbours)
{
    ZT_StatTracker_Local::g_pxNeighbours = pxNeighbours ? pxNeighbours : &ZT_StatTracker_Local::g_xDefaultNeighbours;
}
ZT_StatTracker_Neighbours& ZT_StatTracker_Neighbours::Get() { return *ZT_StatTracker_Local::g_pxNeighbours; }
// Checks that a player guid belongs to the machine a message came from.
bool ZT_StatTracker_Neighbours::IsSenderOfMessage(Tolva_Message const& rxMessage, unsigned int uPlayerGuid) const
{
    // For a message from this machine, the player must be local or be mapped to machine 0.
    if (rxMessage.sFromMachine == Tolva_Message::kiThisMachine)
        return ZT_Game_Core::IsLocalPlayer(uPlayerGuid) || Tolva_Network::GetMachineForPlayer(uPlayerGuid, false) == 0;
    // A remote message needs a positive machine number equal to the player's own, so a message
    // from machine 2 about a player on machine 3 is refused.
    return rxMessage.sFromMachine > 0 && Tolva_Network::GetMachineForPlayer(uPlayerGuid, false) == rxMessage.sFromMachine;
}
bool ZT_StatTracker_Neighbours::IsLevelPlaying() const
{
    return ZT_Game::GetGameState() == ZT_Game::GetPlayingState();
}
unsigned int ZT_StatTracker_Neighbours::GetNumServerVehicles() const { return ZT_ServerEntity_Vehicle::GetList().GetCount(); }
// Finds the vehicle by counting through the list. An index past the end returns the default facts,
// and an index is only meaningful while the list does not change between calls.
ZT_StatTracker_Neighbours::VehicleFacts ZT_StatTracker_Neighbours::GetServerVehicle(unsigned int uIndex) const
{
    VehicleFacts xFacts;
    unsigned int uAt = 0;
    ZT_ServerEntity_Vehicle::GetList().ForEach([&](ZT_ServerEntity_Vehicle const* pxVehicle) {
        // The walk is not stopped after the match; later vehicles just fail this test.
        if (uAt++ != uIndex)
            return;
        auto const fnHasWeakSpot = [pxVehicle](unsigned int uHash) {
            for (unsigned int u = 0, n = pxVehicle->GetNumWeakSpots(); u < n; ++u)
                if (pxVehicle->GetWeakSpotHashID(u) == uHash)
                    return true;
            return false;
        };
        xFacts.m_ucType = static_cast<unsigned char>(pxVehicle->GetVehicleType());
        // A static vehicle counts as not active, whatever its entity state says.
        xFacts.m_bActive = pxVehicle->IsEntityActive() && !pxVehicle->IsStatic();
        xFacts.m_bDestroyed = pxVehicle->IsDestroyedVehicle();
        // A class that is not driven has no living driver even though nothing marks its driver as
        // dead; the gunner is treated the same way below.
        xFacts.m_bDriverAlive = ZT_ServerEntity_Vehicle::IsDrivenClass(pxVehicle->GetClassID()) && !pxVehicle->IsDriverDead();
        xFacts.m_bGunnerAlive = pxVehicle->HasMainGunner() && !pxVehicle->IsMainGunnerKilled();
        xFacts.m_bDriverWeakSpot = fnHasWeakSpot(ZT_ServerEntity_Vehicle::kuWeakSpotDriver);
        xFacts.m_bGunnerWeakSpot = fnHasWeakSpot(ZT_ServerEntity_Vehicle::kuWeakSpotMainGunner);
    });
    return xFacts;
}
bool ZT_StatTracker_Neighbours::IsShootingRangeSessionRunning() const
{
    return ZT_StatTracker::GetShootingRangeType() != ZT_StatTracker::kuNoRangeSession;
}
// An item hash without a type gives -1, which callers must handle before using the result as a
// category. GetItemInventorySlot follows the same rule.
int ZT_StatTracker_Neighbours::GetItemCategory(unsigned int uItemHash) const
{
    ZT_ItemType const* const pxType = ZT_ItemTypeStore::GetItemType(uItemHash);
    return pxType ? static_cast<int>(pxType->GetCategory()) : -1;
}
int ZT_StatTracker_Neighbours::GetItemInventorySlot(unsigned int uItemHash) const
{
    ZT_ItemType const* const pxType = ZT_ItemTypeStore::GetItemType(uItemHash);
    return pxType ? static_cast<int>(pxType->GetInventorySlot()) : -1;
}

// Brings the whole layer up for a level. The order counts: attributes, callbacks and caches are in
// place before the campaign progress events are raised near the end.
void ZT_StatTracker::Initialise()
{
    using namespace ZT_StatTracker_Local;
    // Releases what an earlier start left behind; it returns at once when nothing was initialised.
    Shutdown();
    Shared_StatTracker::SetProcessEventsInstantly(false);
    ZT_StatTracker_State& rxState = g_xState;
    rxState.m_bInitialised = true;
    // Has to come before any event is raised, since events carry these attributes.
    AddGlobalAttributes();
    rxState.m_iXPAwarded = 0;
    Shared_StatTracker::SetPreEventCallback(&PreEvent);
    Shared_StatTracker::SetEventCallback(&PostEvent);
    SetChallengeStatisticsLockedState();
    ZT_StatTracker_InitialiseRange();
    rxState.m_bAllowAttackScores = true;
    rxState.m_bFinalSurvivalDeath = false;
    ReadChallengeSounds(rxState);
    rxState.m_bFirstBlood = true;
    ApplyDifficulty();
    rxState.m_xEndGameStats.Initialise(rxState.m_ucCurrentRank);
    ZT_StatTracker_BuildCaches();
    InitialisePrerequisiteData();
    // Zero rather than a negative value, so that the first counted frame clears any rapid-kill
    // statistic left over.
    rxState.m_fRapidKillTimer = 0.0f;
    StartPerFrameEvents(rxState);
    rxState.m_fPreviousBestSurvivalScore = 0.0f;
    // Reads the best score of this mission only: attribute 24 is the same key that
    // AddGlobalAttributes fills with the base mission. Without a record the 0 set above stands.
    if (Tolva_Value const* pxBest = Shared_StatTracker::GetTotalStatistic(
            uZT_STAT_HIGHEST_SURVIVAL_SCORE, Shared_StatTracker_EventAttributeData(24u, ZT_Settings::GetBaseMissionHashID())))
        rxState.m_fPreviousBestSurvivalScore = pxBest->GetValueType() == Tolva_Value::VALUE_TYPE_FLOAT
                                                   ? pxBest->GetFloat()
                                                   : static_cast<float>(pxBest->GetInt());
    rxState.m_uScoreboardXP = 0;
    rxState.m_uScoreboardKillXP = 0;
    rxState.m_bScoreboardXPChanged = false;
    // Starts with a full period, so the first scoreboard send comes no sooner than 0.5 s into the
    // updates.
    rxState.m_fXPUpdateTimer = kfScoreboardXPPeriod;
    rxState.m_bPlayTimeRecorded = false;
    // Raises events at once, so it relies on the attributes, callbacks and caches set up above.
    InitialiseCampaignProgressData();
    InitialiseWaveChallenges();
}

// Undoes Initialise. The rank and the difficulty multiplier are not reset here.
void ZT_StatTracker::Shutdown()
{
    ZT_StatTracker_State& rxState = ZT_StatTracker_GetState();
    // Makes repeated calls harmless, including the one at the start of Initialise.
    if (!rxState.m_bInitialised)
        return;
    ZT_StatTracker_ShutdownChallenges();
    rxState.m_bInitialised = false;
    Shared_StatTracker::ClearGlobalAttributes();
    rxState.m_iXPAwarded = 0;
    // The callbacks go before the caches are destroyed, so that no event can reach PreEvent while
    // its blueprint data is being freed.
    Shared_StatTracker::SetPreEventCallback(nullptr);
    Shared_StatTracker::SetEventCallback(nullptr);
    // Back to the permissive default, so a session that had attack scores switched off does not
    // pass that on.
    rxState.m_bAllowAttackScores = true;
    ZT_StatTracker_DestroyCaches();
    ZT_StatTracker_DestroyRewards();
    DestroyScoreNodes();
    rxState.m_xAttackBag.Clear();
    rxState.m_axPerFrameEvents.clear();
    rxState.m_fPreviousBestSurvivalScore = 0.0f;
    DestroyWaveChallenges();
}

bool ZT_StatTracker::IsInitialised() { return ZT_StatTracker_GetState().m_bInitialised; }

void ZT_StatTracker::AddGlobalAttributes()
{
    using namespace ZT_StatTracker_Local;
    // The set is rebuilt from nothing, so a value from an earlier mode or mission cannot remain,
    // such as attribute 38, which is added only in some modes.
    Shared_StatTracker::ClearGlobalAttributes();
    unsigned int const uMode = ZT_Settings::GetGameMode();
    Shared_StatTracker::AddGlobalAttribute(0u, Hash(ZT_GameMode_System::GetGameModeBPHash(uMode)));
    Shared_StatTracker::AddGlobalAttribute(25u, Int(static_cast<int>(ZT_Settings::GetGameCategory())));
    Shared_StatTracker::AddGlobalAttribute(113u, Bool(ZT_GameMode::IsAdversarialMP(uMode)));
    Shared_StatTracker::AddGlobalAttribute(24u, Hash(ZT_Settings::GetBaseMissionHashID()));
    unsigned int const uSlot = ZT_StatTracker_Neighbours::Get().GetLocalPlayerSlot();
    // Kept in the state as well, where GetPlayerSlot reads it.
    g_xState.m_uPlayerSlot = uSlot;
    Shared_StatTracker::AddGlobalAttribute(1u, Int(static_cast<int>(uSlot)));
    // The attribute exists only in asymmetrical co-op, where it is true for the player in slot 1
    // and false for the others.
    if (ZT_GameMode::IsAsymmetricalCoop(uMode))
        Shared_StatTracker::AddGlobalAttribute(38u, Bool(uSlot == 1));
    Shared_StatTracker::AddGlobalAttribute(45u, Bool(IsDLCMission(ZT_Settings::GetBaseMissionHashID())));
}

void ZT_StatTracker::ApplyDifficulty()
{
    using namespace ZT_StatTracker_Local;
    unsigned int const uDifficulty = ZT_Settings::s_xGame.GetDifficulty().GetDifficultyHashID();
    Tolva_Blueprint const* pxDifficulty = Tolva_Blueprint_System::GetBlueprintByHashID(kuDifficultyType, uDifficulty);
    // Without a blueprint for the difficulty, the multiplier from before stays in force.
    if (!pxDifficulty)
        return;
    float const fMultiplier = pxDifficulty->GetParameterAsFloat(kuDifficultyMultiplier, 1.0f);
    // A zero or negative multiplier is ignored and the previous one kept; a blueprint that lacks
    // the parameter gives 1.
    if (fMultiplier > 0.0f)
        g_xState.m_fDifficultyMultiplier = fMultiplier;
}

void ZT_StatTracker::SetChallengeStatisticsLockedState()
{
    static constexpr unsigned int kuChallengeStatistics = 0x892DFE7Fu;
    static constexpr unsigned int kuLocked = 0x4252F843u;
    // The flag is written for every blueprint visited, locked or not, so a statistic locked at an
    // earlier start is unlocked again when its blueprint no longer says so.
    for (Shared_Blueprint_ChildIterator it(kuStatsType, kuChallengeStatistics, false); it.GetBlueprint(); it.Next())
        Shared_StatTracker::SetStatisticLocked(it.GetBlueprint()->GetParameterAsBool(kuLocked, false),
                                               it.GetBlueprint()->GetHashID());
}

// Runs the per-frame steps in a fixed order and does nothing outside Initialise and Shutdown.
void ZT_StatTracker::Update()
{
    using namespace ZT_StatTracker_Local;
    if (!g_xState.m_bInitialised)
        return;
    // Takes game time, whereas the scoreboard timer at the end counts frame time.
    UpdateScoreNodes(Tolva_Timers::GetGameTime());
    ZT_StatTracker_UpdateWaveChallenge();
    UpdatePlayTime(g_xState);
    ZT_StatTracker_ProcessScheduledRewards();
    ZT_StatTracker_UpdateRangeEndScreen();
    // Last, so that scoreboard XP added by the steps above can still go out in this frame's send.
    UpdateScoreboardXP(g_xState);
}

// A lighter reset than Shutdown: callbacks, caches, attributes and scoreboard XP still waiting to
// be sent all stay.
void ZT_StatTracker::ResetSession()
{
    ZT_StatTracker_State& rxState = ZT_StatTracker_GetState();
    rxState.m_iNumOfEnemyActors = 0;
    rxState.m_iNumOfEnemyVehicle = 0;
    rxState.m_bFinalSurvivalDeath = false;
    ZT_StatTracker_ResetRewardSchedule();
    // Attacks still open from before the restart are freed without being processed, so they score
    // nothing in the new run.
    DestroyScoreNodes();
}

void ZT_StatTracker::RecordTotalPlayTimeStat()
{
    ZT_StatTracker_State& rxState = ZT_StatTracker_GetState();
    if (!rxState.m_bInitialised || rxState.m_bPlayTimeRecorded)
        return;
    // Set before the time is checked, so there is one attempt per Initialise even when no event is
    // raised.
    rxState.m_bPlayTimeRecorded = true;
    // The player's start time is relative to the game's start. With a server time of 500 s, a game
    // start at 100 s and a player who began 60 s in, 340 s are recorded.
    float const fSeconds = Tolva_Timers::GetServerAbsoluteTime() -
                           (ZT_StatTracker_Neighbours::Get().GetLocalPlayerStartTime() + ZT_Game_Core::GetGameStartTime());
    if (fSeconds > 0.0f)
        Shared_StatTracker::HandleEventImmediate(11u, fSeconds);
}

void ZT_StatTracker::InitialiseCampaignProgressData()
{
    using namespace ZT_StatTracker_Local;
    RaiseCampaignCompletion();
    // A recorded difficulty of 4 already equals the best a campaign completion can give in
    // HighestCampaignDifficulty, so there is nothing to raise.
    if (Shared_StatTracker::GetTotalStatisticAsInt(uZT_STAT_HIGHEST_DIFFICULTY, 0) > 3)
        return;
    Shared_StatTracker::HandleEventImmediate(50u, HighestCampaignDifficulty());
}

unsigned char ZT_StatTracker::GetCurrentRank() { return ZT_StatTracker_GetState().m_ucCurrentRank; }
int ZT_StatTracker::GetXPAwarded() { return ZT_StatTracker_GetState().m_iXPAwarded; }
float ZT_StatTracker::GetDifficultyMultiplier() { return ZT_StatTracker_GetState().m_fDifficultyMultiplier; }
bool ZT_StatTracker::GetAllowAttackScores() { return ZT_StatTracker_GetState().m_bAllowAttackScores; }
unsigned int ZT_StatTracker::GetScoreboardXP() { return ZT_StatTracker_GetState().m_uScoreboardXP; }
unsigned int ZT_StatTracker::GetScoreboardKillXP() { return ZT_StatTracker_GetState().m_uScoreboardKillXP; }
unsigned int ZT_StatTracker::GetPlayerSlot() { return ZT_StatTracker_GetState().m_uPlayerSlot; }
// Returns the live object inside the state, so changes made through it persist.
ZT_EndGame_Stats& ZT_StatTracker::GetEndGameStats() { return ZT_StatTracker_GetState().m_xEndGameStats; }

void ZT_StatTracker::Test_Reset()
{
    Shutdown();
    // Needed besides Shutdown, which returns early when the layer was not initialised, while
    // Test_AddScoreNode can have appended nodes without that.
    DestroyScoreNodes();
    // Shutdown does not touch the end-game statistics, so they are closed here before a fresh
    // state replaces them.
    ZT_StatTracker_Local::g_xState.m_xEndGameStats.Shutdown();
    ZT_StatTracker_Local::g_xState = ZT_StatTracker_State();
    // The rewards and survival parts are cleared by functions of their own, after the shared state
    // has been replaced.
    ZT_StatTracker_TestResetRewards();
    ZT_StatTracker_TestResetSurvival();
}
