// Rewards: the watched rewards by statistic, the schedule ring a statistic
// change feeds, each kind's check and grant, progress milestones, the
// recent-reward ring and the unlock repairs made when a profile loads.
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Identifiers.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_RewardNeighbours.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_State.h"

#include "Project/Shared/Independent/Blueprint/Shared_Blueprint_ParameterIterator.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker_EventAttributeData.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker_Statistic.h"
#include "Project/Tamber4/Game/Apple/Rewards/ZT_Apple_GameCenter.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile_Neighbours.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_ByteOrder.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Rewards/Tolva_Rewards_System.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace ZT_StatTracker_Rewards_Local
{
namespace
{
// Turns statistic changes into reward checks and grants. InitialisePrerequisiteData builds a map
// from each watched statistic to the rewards that depend on it; a changed statistic looks itself
// up there and puts its rewards into a ring, which ZT_StatTracker_ProcessScheduledRewards drains a
// few at a time through CheckAndGrantReward. That call branches by reward type, and each branch
// reads the reward's blueprint, tests its prerequisites, records the grant and notifies through
// the neighbour interface. When a profile loads, the retrofit path skips the ring and brings
// stored unlocks into line with the statistics directly. The map, ring and recent rewards live in
// one shared state object.
typedef ZT_StatTracker::RewardPrerequisite Prerequisite;
typedef Shared_StatTracker_EventAttributeData Bag;

constexpr unsigned int kuPrerequisitePrefix = 0x8DADF438u;   // "Prerequisite."
constexpr unsigned int kuPrerequisiteStatistic1 = 0xA030BF19u;
constexpr unsigned int kuEnabled = Tolva_GetHashID("Enabled");
constexpr unsigned int kuAllModes = 0x6882A4DDu;
constexpr unsigned int kuIsAMP = 0x05FD645Au;
constexpr unsigned int kuAchievementID = 0x07C38C8Au;
constexpr unsigned int kuMaxLevel = 0x1903B4A0u;
constexpr unsigned int kuReward = 0xC84F4F2Fu;
constexpr unsigned int kuXP = 0x00000EF8u;
constexpr unsigned int kuMilestoneCount = 0x019D0509u;
constexpr unsigned int kuMilestoneBase = 0x2F85E39Du;
constexpr unsigned int kuTutorialTrigger = 0xF3ADE9D7u;
constexpr unsigned int kuTutorialsType = 0x652040D5u;
constexpr unsigned int kuTutorialID = 0x0B852B5Eu;
constexpr unsigned int kuRepeatTrigger = 0x46375433u;
constexpr unsigned int kuTriggerType = 0xD77848F2u;
constexpr unsigned int kuItemTypes = 0x818AD146u;
constexpr unsigned int kuWeaponsParent = 0xAB2F7F06u;
constexpr unsigned int kuTakesPart = 0x66AD0BDCu;
constexpr unsigned int kuExcluded = 0x19287F7Bu;
constexpr unsigned int kuUpgradeEntryType = 0x1FB572F4u;
constexpr unsigned int kuUpgradeSlot = 0x921C161Au;
constexpr unsigned int kuUpgradeItem = 0xF2389A1Cu;
constexpr unsigned int kuUpgradeReward = 0x287E8A08u;
constexpr unsigned int kuItem = Tolva_GetHashID("Item");
constexpr unsigned int kuSkinUpgrade = 0x6279FDFFu;
constexpr unsigned int kuSkinIndex = 0x7972D07Du;
constexpr unsigned int kuFirstTutorialPrompt = 65;
constexpr unsigned int kuNumPlatformAchievements = 85;
constexpr unsigned int kuMedicalItemAchievement = 35;
constexpr int kiMaxMedalTiers = 3;
// The milestone parameters are addressed as a base hash plus an index, so this also bounds how far
// that index can run: 0 to 8.
constexpr int kiMaxMilestones = 9;
constexpr int kiTotal = 2; // the store's total scope

// These values are stored beside each reward hash, select the branch in CheckAndGrantReward and
// are passed on to the notifications, so they have to stay the same across all three uses.
enum : unsigned int
{
    kuTypeRibbon = 3,
    kuTypeMedal = 4,
    kuTypeAchievement = 6,
    kuTypeWeaponUpgrade = 8,
    kuTypeSkin = 9,
    kuTypeTutorial = 10,
    kuTypeItem = 13,
};

struct RewardsState
{
    // Maps a statistic's hash to the rewards watching it. A reward with several prerequisite
    // statistics appears under each of them.
    std::unordered_map<unsigned int, std::vector<Prerequisite>> m_xPrerequisiteList{8};
    Prerequisite m_axSchedule[ZT_StatTracker::kuScheduleSize] = {};
    // Equal read and write indices mean an empty ring. One slot is therefore kept unused, because
    // a completely filled ring would look the same as an empty one.
    unsigned int m_uReadIndex = 0;
    unsigned int m_uWriteIndex = 0;
    // Holds the hashes waiting in the ring, so a duplicate is found without walking the slots.
    // Queueing inserts the hash and processing erases it; the two must be changed together.
    std::unordered_set<unsigned int> m_xScheduledRewards{32};
    // Newest first; just the first m_uNumRecent entries hold rewards.
    Prerequisite m_axRecent[ZT_StatTracker::kuRecentRewards] = {};
    unsigned int m_uNumRecent = 0;
};
RewardsState g_xRewards;

ZT_StatTracker_RewardNeighbours g_xDefaultNeighbours;
// Not owned. An installed object has to outlive its use here, until Set is called with another one
// or with null.
ZT_StatTracker_RewardNeighbours* g_pxNeighbours = &g_xDefaultNeighbours;

Tolva_Value IntValue(int i)
{
    Tolva_Value x;
    x.SetValue(i);
    return x;
}
Tolva_Value BoolValue(bool b)
{
    Tolva_Value x;
    x.SetValue(b);
    return x;
}

ZT_StatTracker_RewardNeighbours& N() { return *g_pxNeighbours; }
ZT_PlayerProfile_PlayerProgress& Progress() { return ZT_Player::s_xPlayerProfile.GetPlayerProgress(); }

// Hash 0 stands for an absent parameter throughout, so it gives null without a lookup. Callers
// also use this to test whether a hash names a known statistic.
Tolva_Blueprint const* Stats(unsigned int uHash)
{
    return uHash ? Tolva_Blueprint_System::GetBlueprintByHashID(ZT_StatTracker::kuStatsType, uHash) : nullptr;
}

unsigned int Numbered(Tolva_Blueprint const& xB, char const* szSuffix, unsigned int n)
{
    // Builds the parameter name from the shared prefix, a suffix and the number n, and returns 0
    // when the blueprint has no such parameter. Loops over prerequisites rely on that 0 to find
    // their end.
    return Shared_Blueprint_FindNumberedParameter(xB, Tolva_ConcatenateHashID(kuPrerequisitePrefix, szSuffix), n);
}

bool PrerequisitesHold(Tolva_Blueprint const& xB) { return Shared_StatTracker::CheckPrerequisites(&xB, kuPrerequisitePrefix); }

bool PassesModeFilter(Tolva_Blueprint const& xB)
{
    // A reward without the all-modes parameter counts as valid in all modes. Otherwise its
    // adversarial flag has to equal the current mode's, so an adversarial reward is dropped in a
    // campaign and a campaign one in adversarial play.
    if (xB.GetParameterAsBool(kuAllModes, true))
        return true;
    return xB.GetParameterAsBool(kuIsAMP, false) == ZT_GameMode::IsAdversarialMP(ZT_Settings::GetGameMode());
}

int TotalWithBag(unsigned int uStat, Bag const& xBag)
{
    // A statistic with no value for this attribute filter reads as 0, and a float total is cut
    // towards zero, so 2.9 gives 2.
    Tolva_Value const* pxValue = Shared_StatTracker::GetTotalStatistic(uStat, xBag);
    if (!pxValue)
        return 0;
    return pxValue->GetValueType() == Tolva_Value::VALUE_TYPE_FLOAT ? static_cast<int>(pxValue->GetFloat())
                                                                     : pxValue->GetInt();
}

// The platform achievement index, -1 when there is none in range.
int PlatformIndex(Tolva_Blueprint const& xB)
{
    int const iIndex = xB.GetParameterAsInt(kuAchievementID, -1);
    // Accepts 0 to 84. Folding out-of-range values into -1 lets callers test for a negative index
    // before IsPlatformUnlocked casts it to unsigned.
    return iIndex >= 0 && iIndex < static_cast<int>(kuNumPlatformAchievements) ? iIndex : -1;
}

bool IsPlatformUnlocked(int iIndex) { return Tolva_Rewards_System::Platform_IsRewardUnlocked(static_cast<unsigned>(iIndex)); }

// Prerequisite n's statistic value: by its value type, level and optional
// attribute filter. Null when missing (or when there is no prerequisite n).
Tolva_Value const* FetchPrerequisiteStatistic(Tolva_Blueprint const& xB, unsigned int n)
{
    unsigned int const uStatName = Numbered(xB, "Statistic", n);
    if (!uStatName)
        return nullptr;
    unsigned int const uStat = ZT_StatTracker_GetUInt(xB, uStatName, 0u);
    unsigned int const uTypeName = Numbered(xB, "Type", n);
    // A missing type parameter falls back to scope 0, which differs from the total scope kiTotal.
    int const iScope = uTypeName ? xB.GetParameterAsInt(uTypeName, 0) : 0;
    unsigned int const uLevelName = Numbered(xB, "Type.Level", n);
    unsigned int const uLevel = uLevelName ? ZT_StatTracker_GetUInt(xB, uLevelName, 0u) : 0u;
    unsigned int const uAttributeName = Numbered(xB, "Attribute", n);
    if (!uAttributeName)
        return Shared_StatTracker::GetStatistic(iScope, uStat, uLevel);
    Bag xBag;
    unsigned int const uValueName = Numbered(xB, "AttributeValue", n);
    // The attribute value is passed on as a Tolva_Value, so it keeps the type given in the
    // blueprint. If the attribute is named but has no value, the bag stays empty.
    if (Tolva_Value const* pxAttributeValue = uValueName ? xB.GetParameterValueByHashID(uValueName) : nullptr)
        xBag = Bag(ZT_StatTracker_GetUInt(xB, uAttributeName, 0u), *pxAttributeValue);
    return Shared_StatTracker::GetStatistic(iScope, uStat, xBag, uLevel);
}

// Builds and hashes a per-tier parameter name. TierName(2, "Value", 1) hashes "Level2.Value1", and
// TierName(2, "XP", 0) hashes "Level2.XP", since n of 0 leaves the number off. The text must match
// the blueprint's parameter names exactly.
unsigned int TierName(int iTier, char const* szRest, unsigned int n)
{
    char acName[48];
    if (n)
        std::snprintf(acName, sizeof(acName), "Level%d.%s%u", iTier, szRest, n);
    else
        std::snprintf(acName, sizeof(acName), "Level%d.%s", iTier, szRest);
    return Tolva_GetHashID(acName);
}

bool CompareMedalValue(int iComparison, Tolva_Value const& xStat, Tolva_Value const& xReference)
{
    // Comparison 6 is handled here and the others go to the general comparison.
    if (iComparison != 6)
        return ZT_StatTracker_Compare(iComparison, xStat, xReference);
    // Multiples: floats compare as integers, and only with the same type.
    if (xStat.GetValueType() != xReference.GetValueType())
        return false;
    bool const bFloat = xStat.GetValueType() == Tolva_Value::VALUE_TYPE_FLOAT;
    long long const a = bFloat ? static_cast<long long>(xStat.GetFloat()) : xStat.GetInt();
    long long const b = bFloat ? static_cast<long long>(xReference.GetFloat()) : xReference.GetInt();
    // A statistic of 30 against a reference of 10 passes and 25 does not. Zero is refused on both
    // sides: a zero reference would divide by zero, and a zero statistic would count as a multiple
    // of anything.
    return a != 0 && b != 0 && a % b == 0;
}

// Every prerequisite of B reaches tier t's reference value.
bool MedalTierReached(Tolva_Blueprint const& xB, int iTier)
{
    // Prerequisites are numbered from 1 and the first gap ends the list. All of them have to pass,
    // and one whose statistic or tier value is missing fails the tier.
    for (unsigned int n = 1; Numbered(xB, "Statistic", n); ++n)
    {
        Tolva_Value const* pxStat = FetchPrerequisiteStatistic(xB, n);
        Tolva_Value const* pxReference = xB.GetParameterValueByHashID(TierName(iTier, "Value", n));
        if (!pxStat || !pxReference)
            return false;
        unsigned int const uComparisonName = Numbered(xB, "Comparison", n);
        int const iComparison = uComparisonName ? xB.GetParameterAsInt(uComparisonName, 0) : 0;
        if (!CompareMedalValue(iComparison, *pxStat, *pxReference))
            return false;
    }
    return true;
}

void AddEndGameAndNotify(unsigned int uReward, unsigned int uType)
{
    // The two -1 arguments tell the notification that there is no XP and no medal tier. Medals
    // carry both, so GrantMedalTiers queues its own notice.
    N().QueueRewardNotification(uReward, uType, -1, -1);
    ZT_StatTracker::GetEndGameStats().AddReward(uReward, uType, 0);
}

void GrantMedalTiers(unsigned int uReward)
{
    // The medal's own total is the number of tiers already earned, so the loop begins at the next
    // one. With a total of 1 it tests tier 2, then tier 3, and one call can grant several tiers if
    // the statistic jumped far enough. The first tier not reached ends the loop.
    for (int i = Shared_StatTracker::GetTotalStatisticAsInt(uReward, 0); i < kiMaxMedalTiers; ++i)
    {
        Tolva_Blueprint const* pxB = Stats(uReward);
        if (!pxB || !pxB->GetParameterAsBool(kuEnabled, false) || !MedalTierReached(*pxB, i + 1))
            return;
        // Just the first tier counts as a new medal, both in the event's attribute and on the
        // medals page counter; higher tiers improve a medal already held.
        bool const bNew = i == 0;
        Bag xBag(16u, uReward);
        xBag.AddAttribute(29u, BoolValue(bNew), true);
        if (bNew)
            N().AddNewMedal();
        Shared_StatTracker::HandleEventImmediate(20u, 1, xBag);
        Shared_StatTracker::HandleEventImmediate(125u, uReward);
        int iXP = pxB->GetParameterAsInt(TierName(i + 1, "XP", 0), 0);
        ZT_StatTracker::ModifyAndAddXP(iXP, ZT_XP_REWARD_TYPE_UNSCALED_REWARD, uReward);
        // Queued after ModifyAndAddXP, so the notice shows iXP as that call leaves it.
        N().QueueRewardNotification(uReward, kuTypeMedal, iXP, i + 1);
    }
}

void CheckAchievement(unsigned int uReward)
{
    Tolva_Blueprint const* pxB = Stats(uReward);
    if (!pxB)
        return;
    Bag const xBag(109u, uReward);
    int const iIndex = PlatformIndex(*pxB);
    // Two records guard against a second grant: the platform's unlocked state and the triggered
    // statistic kept for this reward. Either one ends the check before the prerequisites are
    // looked at.
    if (iIndex < 0 || IsPlatformUnlocked(iIndex) || TotalWithBag(uZT_STAT_ACHIEVEMENT_TRIGGERED, xBag) != 0)
        return;
    if (!PrerequisitesHold(*pxB))
    {
        // A failed check may still have passed a milestone, so progress is reported from here.
        ZT_StatTracker::CheckAndQueueProgressNotification(uReward, kuTypeAchievement);
        return;
    }
    // Using a medical item forfeits that one in the play it happened in.
    if (iIndex == static_cast<int>(kuMedicalItemAchievement) && N().HasUsedMedicalItem())
        return;
    // Raised with the same bag that the triggered total is read with, and ahead of
    // GrantAchievement, which ends by asking for saves.
    Shared_StatTracker::HandleEventImmediate(113u, 1, xBag);
    ZT_StatTracker::GrantAchievement(pxB, true);
}

void CheckSkin(unsigned int uReward)
{
    Tolva_Blueprint const* pxB = Stats(uReward);
    unsigned int const uSkin = pxB ? ZT_StatTracker_GetUInt(*pxB, kuReward, 0u) : 0u;
    // The order of the tests matters: uSkin is 0 when the blueprint is null, so the first test
    // also protects the dereference in the last one.
    if (!uSkin || Progress().IsSkinUnlocked(uSkin) || !PrerequisitesHold(*pxB))
        return;
    Progress().AddUnlockedSkin(uSkin);
    AddEndGameAndNotify(uReward, kuTypeSkin);
}

void CheckItem(unsigned int uReward)
{
    Tolva_Blueprint const* pxB = Stats(uReward);
    unsigned int const uItem = pxB ? ZT_StatTracker_GetUInt(*pxB, kuReward, 0u) : 0u;
    if (!uItem || Progress().IsItemUnlocked(uItem) || !PrerequisitesHold(*pxB))
        return;
    // The unlock is stored before the notice. The IsItemUnlocked test above then stops a later
    // check from announcing the same item again.
    Progress().UpdateItemStatus(uItem, 1u, true);
    AddEndGameAndNotify(uReward, kuTypeItem);
}

void CheckTutorial(unsigned int uReward)
{
    Tolva_Blueprint const* pxB = Stats(uReward);
    if (pxB && PrerequisitesHold(*pxB))
        N().RequestTutorial(uReward);
}
} // namespace
} // namespace ZT_StatTracker_Rewards_Local

namespace ZT_StatTracker_Rewards_Local
{
namespace
{
// A sum of integer or float values: integers add to an integer total and
// floats to a float one; the other type is skipped unless the total is
// still the integer 0.
struct MixedSum
{
    // Starts as an integer sum of 0, the one state in which the sum may still change type.
    bool m_bFloat = false;
    long long m_lInt = 0;
    float m_fFloat = 0.0f;

    void Add(Tolva_Value const* pxValue)
    {
        if (!pxValue)
            return;
        bool const bFloat = pxValue->GetValueType() == Tolva_Value::VALUE_TYPE_FLOAT;
        if (!bFloat && pxValue->GetValueType() != Tolva_Value::VALUE_TYPE_INT)
            return;
        // An integer 3 followed by 2.5 stays 3, because the total is no longer 0. An integer 0
        // followed by 2.5 becomes the float 2.5, and a later integer 3 is then skipped. Changing
        // type at 0 loses nothing that was added.
        if (bFloat != m_bFloat && !(!m_bFloat && m_lInt == 0))
            return;
        m_bFloat = bFloat;
        if (bFloat)
            m_fFloat += pxValue->GetFloat();
        else
            m_lInt += pxValue->GetInt();
    }
    float AsFloat() const { return m_bFloat ? m_fFloat : static_cast<float>(m_lInt); }
    // An integer sum past the int range is clamped to it.
    Tolva_Value AsValue() const
    {
        Tolva_Value xValue;
        if (m_bFloat)
            xValue.SetValue(m_fFloat);
        else
            xValue.SetValue(static_cast<int>(std::clamp<long long>(m_lInt, INT_MIN, INT_MAX)));
        return xValue;
    }
};

bool MilestoneReached(MixedSum const& xProgress, Tolva_Value const* pxThreshold)
{
    if (!pxThreshold)
        return false;
    if (!xProgress.m_bFloat)
    {
        // A threshold of the wrong type becomes -1 and so fails the positive test below, as does a
        // threshold of 0. The sum itself is compared unclamped. A sum of 30 reaches a threshold of
        // 25, while a sum of 0 reaches none.
        int const iThreshold = pxThreshold->GetValueType() == Tolva_Value::VALUE_TYPE_INT ? pxThreshold->GetInt() : -1;
        return xProgress.m_lInt > 0 && iThreshold > 0 && iThreshold <= xProgress.m_lInt;
    }
    float const fThreshold = pxThreshold->GetValueType() == Tolva_Value::VALUE_TYPE_FLOAT ? pxThreshold->GetFloat() : -1.0f;
    return xProgress.m_fFloat > 0.0f && fThreshold > 0.0f && fThreshold <= xProgress.m_fFloat;
}

// -- Weapon upgrades -------------------------------------------------------

struct UpgradeReward
{
    Tolva_Blueprint const* m_pxReward = nullptr;
    unsigned int m_uWeapon = 0;
    unsigned int m_uStatus = 0;
    bool m_bSkin = false;
    int m_iSkinIndex = 0;
    // Outside the valid slots 0 to 6, so a reward that names no slot is turned away by
    // CheckAndUpgradeWeapon's range test.
    int m_iIndex = 8;
};

bool ReadUpgradeReward(unsigned int uReward, UpgradeReward& rxOut)
{
    rxOut.m_pxReward = Stats(uReward);
    if (!rxOut.m_pxReward)
        return false;
    Tolva_Blueprint const& xB = *rxOut.m_pxReward;
    rxOut.m_uWeapon = ZT_StatTracker_GetUInt(xB, kuItem, 0u);
    // The status word read here is a snapshot that the later bit tests use. If the profile has no
    // status for the weapon, the reward is not processed at all.
    if (!Progress().GetItemStatus(rxOut.m_uWeapon, rxOut.m_uStatus))
        return false;
    rxOut.m_bSkin = xB.GetParameterAsBool(kuSkinUpgrade, false);
    rxOut.m_iSkinIndex = xB.GetParameterAsInt(kuSkinIndex, 0);
    rxOut.m_iIndex = xB.GetParameterAsInt(kuUpgradeSlot, 8);
    return true;
}

// Skin flags sit one byte above the upgrade flags in the same status word: skin 0 is 0x100 and
// skin 7 is 0x8000. The index has to be within 0 to 7.
unsigned int SkinBit(int iSkin) { return ZT_StatTracker::GetWeaponSkinFlagForIndex(static_cast<unsigned>(iSkin)) << 8; }
// Upgrade 0 is bit 1 (0x2) and upgrade 6 is bit 7 (0x80). Bit 0 is left out of this range.
unsigned int UpgradeBit(int i) { return ZT_StatTracker::GetWeaponUpgradeFlagForIndex(static_cast<unsigned>(i)); }

// Skins 2-7 of a weapon: their own bit, nothing else.
void UnlockUpgradeSkin(unsigned int uReward, UpgradeReward const& xU)
{
    unsigned int const uBit = SkinBit(xU.m_iSkinIndex);
    if ((xU.m_uStatus & uBit) || !PrerequisitesHold(*xU.m_pxReward))
    {
        ZT_StatTracker::CheckAndQueueProgressNotification(uReward, kuTypeWeaponUpgrade);
        return;
    }
    Progress().UpdateItemStatus(xU.m_uWeapon, uBit, true);
    AddEndGameAndNotify(uReward, kuTypeWeaponUpgrade);
}

void RaiseUpgradeEvent(UpgradeReward const& xU)
{
    Bag xBag(2u, xU.m_uWeapon);
    unsigned int uSlot = 0;
    unsigned int uCategory = 0;
    bool const bKnown = ZT_PlayerProfile_Neighbours::Get().GetItemSlotAndCategory(xU.m_uWeapon, uSlot, uCategory);
    xBag.AddAttribute(3u, IntValue(static_cast<int>(bKnown ? uCategory : 0u)), false);
    // The slot attribute is left out when the item is unknown or its slot is 3 or more, whereas
    // the category is always present and falls back to 0.
    if (bKnown && uSlot < 3)
        xBag.AddAttribute(115u, IntValue(static_cast<int>(uSlot)), false);
    xBag.AddAttribute(98u, IntValue(xU.m_iIndex), true);
    Shared_StatTracker::HandleEventImmediate(107u, 1, xBag);
    N().ReportUpgradeUnlocked(xU.m_pxReward->GetHashID());
}

// The upgraded form goes into the player's hands, except where the
// difficulty keeps weapons as they were picked (Authentic, Custom).
void SwapUpgradedWeapon(UpgradeReward const& xU)
{
    unsigned int const uDifficulty = ZT_Settings::GetDifficulty().GetActualSelectedDifficulty();
    if (uDifficulty == ZT_Difficulty::kuAuthentic || uDifficulty == 0)
        return;
    // Starts as the weapon itself and is handed to GetUpgradeHash to be replaced by the upgraded
    // form, so the original hash has to be kept in xU for the payload.
    unsigned int uUpgraded = xU.m_uWeapon;
    Progress().GetUpgradeHash(uUpgraded, 0, false);
    unsigned char acPayload[12];
    // Three 32-bit words: 0, the weapon held now and its upgraded form. They are stored byte by
    // byte in little-endian order, so the layout does not depend on the host.
    Tolva_ByteOrder::StoreLittleEndian(acPayload, 0u, 4);
    Tolva_ByteOrder::StoreLittleEndian(acPayload + 4, xU.m_uWeapon, 4);
    Tolva_ByteOrder::StoreLittleEndian(acPayload + 8, uUpgraded, 4);
    N().SendSwapWeapon(acPayload);
}

// -- The prerequisite list -------------------------------------------------

void AddPrerequisite(unsigned int uStat, unsigned int uReward, unsigned int uType)
{
    g_xRewards.m_xPrerequisiteList[uStat].push_back({uReward, uType});
}

void AddWeaponUpgradeEntries(Tolva_Blueprint const& xWeapon, unsigned int uStatus)
{
    for (Shared_Blueprint_ChildIterator it(kuUpgradeEntryType, xWeapon.GetHashID(), true); it.GetBlueprint(); it.Next())
    {
        int const i = it.GetBlueprint()->GetParameterAsInt(kuUpgradeSlot, -1);
        // Bit i + 1 is the same bit UpgradeBit gives for slot i, so an upgrade already owned is
        // not watched. The limit of 30 keeps the shift at 31 or below, since shifting a 32-bit
        // value by 32 is undefined.
        if (i < 0 || i > 30 || (uStatus & (1u << (i + 1))))
            continue;
        Tolva_Blueprint const* pxItem = Tolva_Blueprint_System::GetBlueprintByHashID(
            kuItemTypes, ZT_StatTracker_GetUInt(*it.GetBlueprint(), kuUpgradeItem, 0u));
        Tolva_Blueprint const* pxReward = pxItem ? Stats(ZT_StatTracker_GetUInt(*pxItem, kuUpgradeReward, 0u)) : nullptr;
        // An upgrade reward without the enabled parameter counts as enabled here, while
        // AddRewardsOfParent treats a missing one as disabled.
        if (!pxReward || !pxReward->GetParameterAsBool(kuEnabled, true) || !PassesModeFilter(*pxReward))
            continue;
        // Upgrades are watched through their first prerequisite statistic alone; the full set of
        // prerequisites is still tested when the check runs.
        unsigned int const uProgressStat = ZT_StatTracker_GetUInt(*pxReward, kuPrerequisiteStatistic1, 0u);
        if (Stats(uProgressStat))
            AddPrerequisite(uProgressStat, pxReward->GetHashID(), kuTypeWeaponUpgrade);
    }
}

template <class TFunction>
void ForEachTakingPartWeapon(TFunction&& fn)
{
    for (Shared_Blueprint_ChildIterator it(kuItemTypes, kuWeaponsParent, true); it.GetBlueprint(); it.Next())
    {
        Tolva_Blueprint const& xWeapon = *it.GetBlueprint();
        // Both defaults lean towards leaving a weapon out: it has to state that it takes part and
        // also state that it is not excluded.
        if (!xWeapon.GetParameterAsBool(kuTakesPart, false) || xWeapon.GetParameterAsBool(kuExcluded, true))
            continue;
        // Stays 0 if the profile has no status for the weapon, which is then visited as one with
        // nothing unlocked.
        unsigned int uStatus = 0;
        Progress().GetItemStatus(xWeapon.GetHashID(), uStatus);
        fn(xWeapon, uStatus);
    }
}

bool TutorialStillDue(Tolva_Blueprint const& xReward)
{
    Tolva_Blueprint const* pxTutorial = Tolva_Blueprint_System::GetBlueprintByHashID(
        kuTutorialsType, ZT_StatTracker_GetUInt(xReward, kuTutorialTrigger, 0u));
    if (!pxTutorial)
        return false;
    int const iKind = pxTutorial->GetParameterAsInt(kuTriggerType, 6);
    if (iKind != 3 && iKind != 4)
        return false;
    // Prompt counters for tutorials follow after the first 65, so a tutorial with ID 3 is counted
    // under prompt 68.
    unsigned int const uPrompt = static_cast<unsigned int>(pxTutorial->GetParameterAsInt(kuTutorialID, 0)) +
                                 kuFirstTutorialPrompt;
    unsigned int const uShown = ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().GetNumTimesTutorialPromptShown(uPrompt);
    // A repeating tutorial stays due until it has been shown twice, others until they have been
    // shown once.
    return pxTutorial->GetParameterAsBool(kuRepeatTrigger, false) ? uShown < 2 : uShown == 0;
}

// Decides whether a reward is worth watching for this build of the list, so finished rewards cost
// nothing when their statistics change. It is a filter and no guarantee: the check made at grant
// time tests the unlocked state again for achievements, skins and items.
bool StillToBeEarned(Tolva_Blueprint const& xReward, unsigned int uType)
{
    switch (uType)
    {
    case kuTypeAchievement:
    {
        int const iIndex = PlatformIndex(xReward);
        return iIndex >= 0 && !IsPlatformUnlocked(iIndex);
    }
    case kuTypeRibbon:
        return true;
    case kuTypeMedal:
    {
        int const iEarned = Shared_StatTracker::GetTotalStatisticAsInt(xReward.GetHashID(), 0);
        // A medal without a maximum level gets 0 and is never watched. With a maximum of 3, a
        // total of 2 keeps it in the list and 3 drops it.
        return iEarned <= 8 && iEarned < xReward.GetParameterAsInt(kuMaxLevel, 0);
    }
    case kuTypeSkin:
    {
        unsigned int const uSkin = ZT_StatTracker_GetUInt(xReward, kuReward, 0u);
        return uSkin && !Progress().IsSkinUnlocked(uSkin);
    }
    case kuTypeTutorial:
        return TutorialStillDue(xReward);
    case kuTypeItem:
    {
        unsigned int const uItem = ZT_StatTracker_GetUInt(xReward, kuReward, 0u);
        return uItem && !Progress().IsItemUnlocked(uItem);
    }
    default:
        return false;
    }
}

void AddRewardsOfParent(unsigned int uParent, unsigned int uType)
{
    for (Shared_Blueprint_ChildIterator it(ZT_StatTracker::kuStatsType, uParent, false); it.GetBlueprint(); it.Next())
    {
        Tolva_Blueprint const& xReward = *it.GetBlueprint();
        if (!xReward.GetParameterAsBool(kuEnabled, false) || !PassesModeFilter(xReward) ||
            !StillToBeEarned(xReward, uType))
            continue;
        for (unsigned int n = 1;; ++n)
        {
            unsigned int const uStatName = Numbered(xReward, "Statistic", n);
            if (!uStatName)
                break;
            unsigned int const uStat = ZT_StatTracker_GetUInt(xReward, uStatName, 0u);
            // The reward is entered once under each known statistic it names, so a change to any
            // of them leads to a check. An unknown statistic is passed over without ending the
            // loop.
            if (Stats(uStat))
                AddPrerequisite(uStat, xReward.GetHashID(), uType);
        }
    }
}

bool IsRingFull()
{
    RewardsState const& r = g_xRewards;
    // The second half covers the wrap, where the write index is on the last slot and its successor
    // is slot 0.
    return r.m_uWriteIndex + 1 == r.m_uReadIndex ||
           (r.m_uWriteIndex == ZT_StatTracker::kuScheduleSize - 1 && r.m_uReadIndex == 0);
}

unsigned int NextIndex(unsigned int i) { return i + 1 == ZT_StatTracker::kuScheduleSize ? 0 : i + 1; }
} // namespace
} // namespace ZT_StatTracker_Rewards_Local

void ZT_StatTracker_RewardNeighbours::Set(ZT_StatTracker_RewardNeighbours* pxNeighbours)
{
    using namespace ZT_StatTracker_Rewards_Local;
    g_pxNeighbours = pxNeighbours ? pxNeighbours : &g_xDefaultNeighbours;
}

ZT_StatTracker_RewardNeighbours& ZT_StatTracker_RewardNeighbours::Get() { return ZT_StatTracker_Rewards_Local::N(); }

void ZT_StatTracker::InitialisePrerequisiteData()
{
    using namespace ZT_StatTracker_Rewards_Local;
    // The list is rebuilt from nothing each time, so repeated calls do not double the entries.
    // Without a base mission it stays empty and statistic changes schedule no checks.
    g_xRewards.m_xPrerequisiteList.clear();
    if (!ZT_Settings::GetBaseMissionHashID())
        return;
    ForEachTakingPartWeapon([](Tolva_Blueprint const& xWeapon, unsigned int uStatus)
                            { AddWeaponUpgradeEntries(xWeapon, uStatus); });
    static constexpr struct
    {
        unsigned int m_uParent;
        unsigned int m_uType;
    } kaxKinds[] = {{kuRibbonsParent, kuTypeRibbon},     {kuMedalsParent, kuTypeMedal},
                    {kuAchievementsParent, kuTypeAchievement}, {kuWeaponSkinsParent, kuTypeSkin},
                    {kuTutorialsParent, kuTypeTutorial}, {kuItemUnlockParent, kuTypeItem}};
    for (auto const& xKind : kaxKinds)
        AddRewardsOfParent(xKind.m_uParent, xKind.m_uType);
}

unsigned int ZT_StatTracker::GetNumRewardPrerequisites(unsigned int uStat)
{
    using namespace ZT_StatTracker_Rewards_Local;
    auto const itFound = g_xRewards.m_xPrerequisiteList.find(uStat);
    // Uses find rather than the subscript operator, which would insert an empty entry for a
    // statistic nobody watches.
    return itFound == g_xRewards.m_xPrerequisiteList.end() ? 0u : static_cast<unsigned int>(itFound->second.size());
}

void ZT_StatTracker_ScheduleRewardChecks(unsigned int uStat)
{
    using namespace ZT_StatTracker_Rewards_Local;
    auto const itFound = g_xRewards.m_xPrerequisiteList.find(uStat);
    if (itFound == g_xRewards.m_xPrerequisiteList.end())
        return;
    // A copy: an immediate check may change statistics and so this list.
    std::vector<Prerequisite> const axRewards = itFound->second;
    for (Prerequisite const& xReward : axRewards)
        ZT_StatTracker::SchedulePrerequisiteCheck(xReward);
}

void ZT_StatTracker::SchedulePrerequisiteCheck(RewardPrerequisite const& xPrerequisite)
{
    using namespace ZT_StatTracker_Rewards_Local;
    RewardsState& r = g_xRewards;
    // The reward hash alone identifies a waiting check. If two of a reward's statistics change
    // before it is processed, one entry is enough, because the check reads the current values of
    // its prerequisites when it runs.
    if (r.m_xScheduledRewards.count(xPrerequisite.m_uRewardHash))
        return;
    // A full ring checks at once rather than losing the check.
    if (IsRingFull())
    {
        // The hash is not entered in the scheduled set on this path, since nothing is left
        // waiting. The grant then happens inside the caller's statistic change.
        CheckAndGrantReward(xPrerequisite.m_uRewardHash, xPrerequisite.m_uRewardType);
        return;
    }
    r.m_axSchedule[r.m_uWriteIndex] = xPrerequisite;
    r.m_xScheduledRewards.insert(xPrerequisite.m_uRewardHash);
    r.m_uWriteIndex = NextIndex(r.m_uWriteIndex);
}

bool ZT_StatTracker::CheckIfRewardPrerequisiteIsQueued(unsigned int uRewardHash)
{
    return ZT_StatTracker_Rewards_Local::g_xRewards.m_xScheduledRewards.count(uRewardHash) != 0;
}

unsigned int ZT_StatTracker::GetNumScheduledRewards()
{
    using namespace ZT_StatTracker_Rewards_Local;
    RewardsState const& r = g_xRewards;
    // Adding the size first keeps the unsigned subtraction from going below zero after a wrap. In
    // a ring of N slots, a write index of 1 and a read index of N - 1 give (1 + N - (N - 1)) % N,
    // which is 2.
    return (r.m_uWriteIndex + kuScheduleSize - r.m_uReadIndex) % kuScheduleSize;
}

void ZT_StatTracker_ProcessScheduledRewards()
{
    using namespace ZT_StatTracker_Rewards_Local;
    RewardsState& r = g_xRewards;
    // The limit spreads a burst of changes over several calls; what is left stays in the ring for
    // the next one.
    for (unsigned int u = 0; u < ZT_StatTracker::kuSchedulePerFrame && r.m_uReadIndex != r.m_uWriteIndex; ++u)
    {
        // The slot is copied, its hash erased and the read index advanced before the check runs.
        // The check can change statistics and schedule more rewards, this one included, and those
        // calls must find the ring consistent and the slot free for reuse.
        Prerequisite const xSlot = r.m_axSchedule[r.m_uReadIndex];
        r.m_xScheduledRewards.erase(xSlot.m_uRewardHash);
        r.m_uReadIndex = NextIndex(r.m_uReadIndex);
        ZT_StatTracker::CheckAndGrantReward(xSlot.m_uRewardHash, xSlot.m_uRewardType);
    }
}

void ZT_StatTracker_ResetRewardSchedule()
{
    using namespace ZT_StatTracker_Rewards_Local;
    for (Prerequisite& rxSlot : g_xRewards.m_axSchedule)
        rxSlot = Prerequisite();
}

void ZT_StatTracker_DestroyRewards()
{
    using namespace ZT_StatTracker_Rewards_Local;
    g_xRewards.m_xPrerequisiteList.clear();
}

void ZT_StatTracker_TestResetRewards()
{
    using namespace ZT_StatTracker_Rewards_Local;
    // Replaces the list, the ring, the scheduled set and the recent rewards together, so the
    // indices and the set cannot disagree afterwards. Installed neighbours are left in place.
    g_xRewards = RewardsState();
    ZT_StatTracker_TestResetRepair();
}

void ZT_StatTracker_RewardNeighbours::AwardRibbon(unsigned int uRibbon)
{
    // The qualified call names the tracker's function. Unqualified, the name would find this
    // method itself and recurse.
    ZT_StatTracker::AwardRibbon(uRibbon);
}

// The single entry point for scheduled checks and for those made at once when the ring is full.
// Each branch tests the reward's state again, apart from ribbons, which go straight to the
// neighbour. An unknown type does nothing.
void ZT_StatTracker::CheckAndGrantReward(unsigned int uRewardHash, unsigned int uType)
{
    using namespace ZT_StatTracker_Rewards_Local;
    switch (uType)
    {
    case kuTypeRibbon:
        N().AwardRibbon(uRewardHash);
        break;
    case kuTypeMedal:
        GrantMedalTiers(uRewardHash);
        break;
    case kuTypeAchievement:
        CheckAchievement(uRewardHash);
        break;
    case kuTypeWeaponUpgrade:
        CheckAndUpgradeWeapon(uRewardHash);
        break;
    case kuTypeSkin:
        CheckSkin(uRewardHash);
        break;
    case kuTypeTutorial:
        CheckTutorial(uRewardHash);
        break;
    case kuTypeItem:
        CheckItem(uRewardHash);
        break;
    default:
        break;
    }
}

bool ZT_StatTracker::CheckMedalPrerequisite(Tolva_Blueprint const* pxMedal)
{
    using namespace ZT_StatTracker_Rewards_Local;
    if (!pxMedal)
        return false;
    // Asks about the tier after those already earned: a total of 1 tests the Level2 values.
    // Nothing is granted.
    return MedalTierReached(*pxMedal, Shared_StatTracker::GetTotalStatisticAsInt(pxMedal->GetHashID(), 0) + 1);
}

void ZT_StatTracker::CheckAndQueueProgressNotification(unsigned int uRewardHash, unsigned int uType)
{
    using namespace ZT_StatTracker_Rewards_Local;
    Tolva_Blueprint const* pxB = Stats(uRewardHash);
    if (!pxB)
        return;
    Bag const xBag(109u, uRewardHash);
    // The number of milestones already announced for this reward doubles as the index of the next
    // one. With 2 shown, the parameter at base + 2 is tested.
    int const k = TotalWithBag(uZT_STAT_REWARD_MILESTONE_NOTIFICATION_SHOWN, xBag);
    int const c = pxB->GetParameterAsInt(kuMilestoneCount, 0);
    // A count above nine disables the reward's milestones altogether. The other two tests keep k
    // within 0 to c - 1, so the hash addition below stays inside the milestone parameters.
    if (c > kiMaxMilestones || k >= c || k < 0)
        return;
    MixedSum xProgress;
    MixedSum xTarget;
    for (unsigned int n = 1; Numbered(*pxB, "Statistic", n); ++n)
    {
        // Progress and target are summed over all prerequisites, so a reward needing 10 of one
        // statistic and 20 of another shows its progress out of 30. A missing value adds nothing.
        xProgress.Add(FetchPrerequisiteStatistic(*pxB, n));
        unsigned int const uValueName = Numbered(*pxB, "Value", n);
        xTarget.Add(uValueName ? pxB->GetParameterValueByHashID(uValueName) : nullptr);
    }
    // One call announces at most one milestone. If progress jumped past several, the following
    // calls announce the next ones.
    if (!MilestoneReached(xProgress, pxB->GetParameterValueByHashID(kuMilestoneBase + static_cast<unsigned>(k))))
        return;
    N().QueueProgressNotification(uRewardHash, xProgress.AsValue(), xTarget.AsValue(), uType);
    // Carries the same bag the shown count is read with above, which ties the event to this
    // reward's milestones.
    Shared_StatTracker::HandleEventImmediate(112u, 1, xBag);
}

// Grants without testing anything, so callers have to check the unlocked state and the
// prerequisites first. The XP is added before the two saves are asked for. A null blueprint is
// ignored.
void ZT_StatTracker::GrantAchievement(Tolva_Blueprint const* pxBlueprint, bool bWithXP)
{
    if (!pxBlueprint)
        return;
    Tolva_Rewards_System::HandleEvent(kuGrantAchievementEvent, pxBlueprint->GetHashID());
    if (bWithXP)
    {
        int iXP = pxBlueprint->GetParameterAsInt(ZT_StatTracker_Rewards_Local::kuXP, 0);
        ModifyAndAddXP(iXP, ZT_XP_REWARD_TYPE_UNSCALED_6, pxBlueprint->GetHashID());
    }
    ZT_SaveGame::SaveSlot(0u);
    ZT_Game_Core::RequestCheckPointSave();
}

void ZT_StatTracker::CheckAndGrantAchievement(unsigned int uRewardHash)
{
    using namespace ZT_StatTracker_Rewards_Local;
    Tolva_Blueprint const* pxB = Stats(uRewardHash);
    if (!pxB)
        return;
    int const iIndex = PlatformIndex(*pxB);
    // Unlike CheckAchievement, this does not consult the triggered statistic, so an achievement
    // recorded as triggered but still locked on the platform can be granted by the repair. It also
    // queues no progress notice.
    if (iIndex < 0 || IsPlatformUnlocked(iIndex) || !PrerequisitesHold(*pxB))
        return;
    GrantAchievement(pxB, true);
    Shared_StatTracker::HandleEventImmediate(113u, 1, Bag(109u, uRewardHash));
}

void ZT_StatTracker::CheckAndUpgradeWeapon(unsigned int uRewardHash)
{
    using namespace ZT_StatTracker_Rewards_Local;
    UpgradeReward xU;
    if (!ReadUpgradeReward(uRewardHash, xU))
        return;
    // Skins 2 to 7 are independent of the upgrade slots and leave here. Skins 0 and 1 go on,
    // because they come with an upgrade and need its slot bit as well.
    if (xU.m_bSkin && xU.m_iSkinIndex >= 2 && xU.m_iSkinIndex <= 7)
    {
        UnlockUpgradeSkin(uRewardHash, xU);
        return;
    }
    // The fourth upgrade waits for the first three; its progress starts over.
    if (xU.m_iIndex == 3 && (xU.m_uStatus & 0xEu) != 0xEu)
    {
        Shared_StatTracker::ClearStatistic(ZT_StatTracker_GetUInt(*xU.m_pxReward, kuPrerequisiteStatistic1, 0u));
        return;
    }
    // The range test comes before UpgradeBit, whose result for an index above 6 is all ones and
    // would match any status that is not zero.
    if (xU.m_iIndex < 0 || xU.m_iIndex > 6 || (xU.m_uStatus & UpgradeBit(xU.m_iIndex)))
        return;
    if (!PrerequisitesHold(*xU.m_pxReward))
    {
        CheckAndQueueProgressNotification(uRewardHash, kuTypeWeaponUpgrade);
        return;
    }
    // The status is stored before the event, the swap and the notice, so whatever they ask the
    // profile already includes the new upgrade.
    Progress().UpdateItemStatus(xU.m_uWeapon, UpgradeBit(xU.m_iIndex), true);
    RaiseUpgradeEvent(xU);
    if (xU.m_bSkin)
        Progress().UpdateItemStatus(xU.m_uWeapon, SkinBit(xU.m_iSkinIndex), true);
    else
        SwapUpgradedWeapon(xU);
    AddEndGameAndNotify(uRewardHash, kuTypeWeaponUpgrade);
}

unsigned int ZT_StatTracker::GetWeaponSkinFlagForIndex(unsigned int uIndex)
{
    // An index above 7 returns all bits set as an invalid marker, not as a usable flag.
    return uIndex <= 7 ? 1u << uIndex : 0xFFFFFFFFu;
}

unsigned int ZT_StatTracker::GetWeaponUpgradeFlagForIndex(unsigned int uIndex)
{
    return uIndex <= 6 ? 2u << uIndex : 0xFFFFFFFFu;
}

void ZT_StatTracker::AddNewToRecentReward(unsigned int uID, unsigned int uType)
{
    using namespace ZT_StatTracker_Rewards_Local;
    RewardsState& r = g_xRewards;
    // Runs from the far end down so that each entry is copied before it is overwritten. Once the
    // list is full, the oldest entry drops out. The same reward may appear more than once.
    for (unsigned int u = kuRecentRewards - 1; u > 0; --u)
        r.m_axRecent[u] = r.m_axRecent[u - 1];
    r.m_axRecent[0] = {uID, uType};
    if (r.m_uNumRecent < kuRecentRewards)
        ++r.m_uNumRecent;
}

bool ZT_StatTracker::GetRecentReward(unsigned int uIndex, RewardPrerequisite& rxOut)
{
    using namespace ZT_StatTracker_Rewards_Local;
    // Index 0 is the newest reward. On false, rxOut is left as the caller had it.
    if (uIndex >= g_xRewards.m_uNumRecent)
        return false;
    rxOut = g_xRewards.m_axRecent[uIndex];
    return true;
}

namespace ZT_StatTracker_Rewards_Local
{
namespace
{
constexpr unsigned int kuRank50Achievement = 0x2526FCC2u;

// One upgrade entry's reward against the weapon's own status word: the
// bits follow whether its prerequisites hold now.
void RetrofitUpgradeEntry(Tolva_Blueprint const& xEntry, unsigned int& ruStatus)
{
    int const i = xEntry.GetParameterAsInt(kuUpgradeSlot, -1);
    Tolva_Blueprint const* pxItem =
        Tolva_Blueprint_System::GetBlueprintByHashID(kuItemTypes, ZT_StatTracker_GetUInt(xEntry, kuUpgradeItem, 0u));
    Tolva_Blueprint const* pxReward = pxItem ? Stats(ZT_StatTracker_GetUInt(*pxItem, kuUpgradeReward, 0u)) : nullptr;
    // Entries without a usable slot, reward or known first statistic leave the status word
    // unchanged, so missing data neither grants nor takes away an upgrade.
    if (i < 0 || i > 6 || !pxReward || !Stats(ZT_StatTracker_GetUInt(*pxReward, kuPrerequisiteStatistic1, 0u)))
        return;
    int const k = pxReward->GetParameterAsInt(kuSkinIndex, 0);
    if (k < 0 || k > 7)
        return;
    bool const bMet = PrerequisitesHold(*pxReward);
    bool const bSkin = pxReward->GetParameterAsBool(kuSkinUpgrade, false);
    unsigned int uBits = SkinBit(k);
    // Three cases: a plain upgrade owns its slot bit, skins 0 and 1 own both the slot and the skin
    // bit, and skins 2 to 7 own the skin bit alone. For slot 2 with skin 1 that gives 0x8 | 0x200,
    // which is 0x20A with upgrade 0's 0x2 already present.
    if (!bSkin || k < 2)
        uBits = bSkin ? uBits | UpgradeBit(i) : UpgradeBit(i);
    // Works in both directions: bits are also taken away when the prerequisites no longer hold.
    ruStatus = bMet ? ruStatus | uBits : ruStatus & ~uBits;
}

void RetrofitWeapons()
{
    ForEachTakingPartWeapon(
        [](Tolva_Blueprint const& xWeapon, unsigned int uStatus)
        {
            // The entries work on a copy, so the profile is written once per direction after all
            // of them have been applied, and not at all if nothing changed.
            unsigned int uNew = uStatus;
            for (Shared_Blueprint_ChildIterator it(kuUpgradeEntryType, xWeapon.GetHashID(), true); it.GetBlueprint();
                 it.Next())
                RetrofitUpgradeEntry(*it.GetBlueprint(), uNew);
            // From 0x06 to 0x0A, the newly set bit is 0x08 and the removed one is 0x04. Two calls
            // are needed because UpdateItemStatus takes a mask and one direction.
            if (uNew & ~uStatus)
                Progress().UpdateItemStatus(xWeapon.GetHashID(), uNew & ~uStatus, true);
            if (uStatus & ~uNew)
                Progress().UpdateItemStatus(xWeapon.GetHashID(), uStatus & ~uNew, false);
        });
}

void RetrofitUnlocks()
{
    for (Shared_Blueprint_ChildIterator it(ZT_StatTracker::kuStatsType, ZT_StatTracker::kuItemUnlockParent, true);
         it.GetBlueprint(); it.Next())
    {
        unsigned int const uItem = ZT_StatTracker_GetUInt(*it.GetBlueprint(), kuReward, 0u);
        // Unlocks are restored silently here, with no notice and no end-of-game entry, and unlike
        // weapon upgrades they are never taken back.
        if (uItem && !Progress().IsItemUnlocked(uItem) && PrerequisitesHold(*it.GetBlueprint()))
            Progress().UpdateItemStatus(uItem, 1u, true);
    }
    for (Shared_Blueprint_ChildIterator it(ZT_StatTracker::kuStatsType, ZT_StatTracker::kuWeaponSkinsParent, true);
         it.GetBlueprint(); it.Next())
    {
        unsigned int const uSkin = ZT_StatTracker_GetUInt(*it.GetBlueprint(), kuReward, 0u);
        if (uSkin && !Progress().IsSkinUnlocked(uSkin) && PrerequisitesHold(*it.GetBlueprint()))
            Progress().AddUnlockedSkin(uSkin);
    }
}
} // namespace
} // namespace ZT_StatTracker_Rewards_Local

void ZT_StatTracker::RetrofitProfileProgressUnlocks()
{
    using namespace ZT_StatTracker_Rewards_Local;
    RetrofitWeapons();
    RetrofitUnlocks();
    // Runs after the weapons and unlocks have been matched against the statistics, because a
    // repair resets statistics those steps read.
    RepairBrokenAchievements();
    // Reaching the rank is tested here directly; CheckAndGrantAchievement still applies the
    // achievement's own prerequisites and does nothing if it is already unlocked.
    if (GetCurrentRank() == 50)
        CheckAndGrantAchievement(kuRank50Achievement);
}

void ZT_StatTracker::PostLoadInitialise()
{
    // The rank is set up first because the retrofit step reads the current rank.
    InitialiseRank();
    RetrofitProfileProgressUnlocks();
    // Runs just while the statistic has no total at all, so kills counted since are not
    // overwritten by the older figure.
    if (!Shared_StatTracker::GetTotalStatistic(uZT_PANZERFAUST_KILLS))
    {
        // Launcher kills from the second weapon slot, counted before the
        // statistic of their own existed.
        ZT_StatTracker_Rewards_Local::Bag xBag(3u, 9);
        xBag.AddAttribute(115u, ZT_StatTracker_Rewards_Local::IntValue(1), true);
        // The filter asks for category 9 in slot 1, the same attributes 3 and 115 that
        // RaiseUpgradeEvent fills in. Without such kills, nothing is stored. The value is copied
        // before being passed on, so the write does not work from a pointer into the store it is
        // changing.
        if (Tolva_Value const* pxKills = Shared_StatTracker::GetTotalStatistic(uZT_STAT_EXPLOSIVE_KILLS, xBag))
            Shared_StatTracker::SetStatistic(uZT_PANZERFAUST_KILLS, Tolva_Value(*pxKills),
                                             ZT_StatTracker_Rewards_Local::kiTotal);
    }
    ZT_StatTracker_State& rxState = ZT_StatTracker_GetState();
    // Read before the next line marks the rank as viewed; in the other order the remembered answer
    // would not tell whether it had been viewed before this load.
    rxState.m_bRankViewed = Shared_StatTracker::HasStatisticBeenViewed(uZT_STAT_RANK, ZT_StatTracker_Rewards_Local::kiTotal, 0);
    Shared_StatTracker::SetStatisticViewed(true, uZT_STAT_RANK, ZT_StatTracker_Rewards_Local::kiTotal, 0);
}

void ZT_StatTracker::UpdateLeaderboards() { ZT_Apple_GameCenter::UpdateLeaderboards(); }
