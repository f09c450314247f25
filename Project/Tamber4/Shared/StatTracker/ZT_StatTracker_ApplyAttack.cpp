// The attacker's machine turns an attack's score message into statistics
// events with attribute bags, then scales and adds the XP they earned.
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Identifiers.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Neighbours.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_ScoreNode.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_State.h"

#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <algorithm>
#include <initializer_list>

namespace ZT_StatTracker_ApplyAttack_Local
{
namespace
{
typedef ZT_StatTracker_Neighbours N;
typedef ZT_Message_ApplyAttackScore Message;
// A distance at or above this counts as not measured: ReadItems turns it into 0, and
// RaiseKillConditions raises no range event for it.
constexpr float kfUnmeasured = 1e30f;
constexpr unsigned int kuOfficerTrigger = 0x24A36199u;
constexpr unsigned int kuMissTrigger = 0xA328C832u;
constexpr unsigned int kuMissFeed = 146;
constexpr unsigned int kuLongShotText = 0x1B620F03u;
constexpr unsigned int kuLongShotIcon = 0x003315DFu;
constexpr unsigned int kuKillCounterStat = 0x35311E80u;
constexpr unsigned int kuRibbonParameter = 0x982F5D50u;

// Shift binds tighter than &, so the bit is moved down before it is masked. The parentheses are
// needed because != would otherwise bind before &. For flags 0x18, bits 3 and 4 read true and bit
// 5 reads false.
bool A(Message const& p, unsigned int uBit) { return (p.m_usFlags >> uBit & 1u) != 0; }
bool SA(Message const& p, unsigned int uBit) { return (p.m_uShotFlagsA >> uBit & 1u) != 0; }
bool SB(Message const& p, unsigned int uBit) { return (p.m_uShotFlagsB >> uBit & 1u) != 0; }
// Both ends belong to the range, so InRange(9, 2, 9) is true.
bool InRange(unsigned int u, unsigned int uLow, unsigned int uHigh) { return u >= uLow && u <= uHigh; }

// The attack's bag, changed in place from event to event: a replaced value
// keeps its node, a removed attribute's node serves the next one added. The
// store reads the events' bags by attribute, so their keys are left to be
// made when someone asks for them.
struct Bag
{
    // Holds a reference and no data of its own, so whatever a step leaves in the bag is still
    // there for the next step's events.
    explicit Bag(Shared_StatTracker_EventAttributeData& rxData) : m_xData(rxData) {}
    Shared_StatTracker_EventAttributeData& m_xData;
    template <class T>
    void Set(unsigned int uID, T xRaw)
    {
        m_xData.AddAttribute(uID, xRaw, false);
    }
    void Remove(std::initializer_list<unsigned int> auIDs)
    {
        m_xData.RemoveAttributes(auIDs.begin(), static_cast<unsigned int>(auIDs.size()), false);
    }
    // The argument's type is passed on to SetValue unchanged, so a caller's cast decides what type
    // the event value gets. The bag goes along as it stands at the moment of the call, so
    // attributes must be set before and removed after.
    template <class T>
    void Raise(unsigned int uEvent, T xRaw)
    {
        Tolva_Value xValue;
        xValue.SetValue(xRaw);
        Shared_StatTracker::HandleEventImmediate(uEvent, xValue, m_xData);
    }
};

// For events that must not carry the attack's attributes: the bag is left out of the call and
// keeps its contents.
template <class T>
void RaiseAlone(unsigned int uEvent, T xRaw)
{
    Tolva_Value xValue;
    xValue.SetValue(xRaw);
    Shared_StatTracker::HandleEventImmediate(uEvent, xValue);
}

// What the steps share: the message, its items and derived values.
struct Attack
{
    // The bag is the statistics' own, used again by every attack.
    explicit Attack(Message const& rxMessage) : p(rxMessage), xBag(ZT_StatTracker_GetState().m_xAttackBag)
    {
        // Some attributes, such as 136, are set and not removed by any step, so without this they
        // would show up in the next attack's events. For the same reason two Attack objects must
        // not be alive at once: building the second would empty the first one's bag.
        xBag.m_xData.Empty();
    }
    Message const& p;
    float d = 0.0f;
    int iCategory = 0;
    // Slot 3 lies just outside the slots below 3 that count towards accuracy; it stays when
    // neither item has a known category.
    int iSlot = 3;
    // Category of the firing item, while iCategory belongs to the damaging item. 0 also stands for
    // a firing item whose category lookup came back negative.
    unsigned int e = 0;
    // Direct plus explosive kills; RaiseKills splits this total over up to three events.
    unsigned int K = 0;
    bool bFirearm = false;
    // Set by RaiseVictims once one enemy type in the message qualifies, then passed to the
    // container and weak point handlers. It stays false when RaiseVictims is skipped.
    bool bVehicleLike = false;
    Bag xBag;
};

// Step 1: items, categories, the miss-or-hit accuracy.
void ReadItems(Attack& rx)
{
    N const& rxNeighbours = N::Get();
    Message const& p = rx.p;
    rx.d = p.m_fDistance < kfUnmeasured ? p.m_fDistance : 0.0f;
    int const iDamaging = rxNeighbours.GetItemCategory(p.m_uDamagingItem);
    // A negative category leaves the defaults in place: category 0 and slot 3.
    if (iDamaging >= 0)
    {
        rx.iCategory = iDamaging;
        rx.iSlot = rxNeighbours.GetItemInventorySlot(p.m_uDamagingItem);
    }
    unsigned int const uType = p.m_usFlags >> ZT_AttackFlags::kuAttackTypeShift & 7u;
    // Environment attacks get category 28 whatever the item was. Explosive ones get it only when
    // the category is still 0, so an explosive item with a category of its own keeps it.
    if (uType == ZT_ATTACK_TYPE_ENVIRONMENT || (uType == ZT_ATTACK_TYPE_EXPLOSIVE && rx.iCategory == 0))
        rx.iCategory = 28;
    int const iFiring = rxNeighbours.GetItemCategory(p.m_uFiringItem);
    if (iFiring < 0)
    {
        RaiseAlone(77u, 1);
        rx.e = 0;
    }
    else
    {
        rx.e = static_cast<unsigned int>(iFiring);
        // The firing item's slot replaces the damaging item's, so attribute 115 describes the
        // damaging item only when the firing item is unknown.
        rx.iSlot = rxNeighbours.GetItemInventorySlot(p.m_uFiringItem);
        if (rx.e != 2)
            RaiseAlone(77u, 1);
        if (rx.iSlot < 3)
        {
            // This attack is added by hand to both counters before dividing. With 7 hits in 19
            // attacks so far, a hit gives 8 * 100 / 20 = 40, and a miss gives 7 * 100 / 20 = 35.
            // The clamp keeps the result a percentage even if the hit counter runs ahead of the
            // attack counter.
            long long const llHits = Shared_StatTracker::GetCurrentStatisticAsInt(uZT_STAT_TARGETS_HIT, 0) + (A(p, 0) ? 1 : 0);
            long long const llAttacks = Shared_StatTracker::GetCurrentStatisticAsInt(uZT_STAT_ATTACKS, 0) + 1LL;
            long long const llPercent = llAttacks > 0 ? llHits * 100 / llAttacks : 0;
            RaiseAlone(123u, static_cast<int>(std::clamp(llPercent, 0LL, 100LL)));
        }
    }
    rx.K = p.m_ucDirectKills + p.m_ucExplosiveKills;
    // Judged by the firing item, so an unknown one, with category 0, is not treated as a firearm.
    rx.bFirearm = InRange(rx.e, 2, 9);
}

// Steps 3-5: the attack bag and event 7; false when a firearm missed.
bool RaiseAttack(Attack& rx)
{
    Message const& p = rx.p;
    Bag& b = rx.xBag;
    b.Set(144u, p.m_uDamagingItem);
    b.Set(2u, p.m_uFiringItem);
    b.Set(3u, rx.iCategory);
    b.Set(115u, rx.iSlot);
    b.Set(5u, static_cast<int>(p.m_usFlags >> ZT_AttackFlags::kuAttackTypeShift & 7u));
    b.Set(145u, (p.m_ucExtraFlags & 2u) != 0);
    b.Set(9u, A(p, 3));
    b.Set(7u, A(p, 4));
    b.Set(110u, A(p, 0));
    b.Set(6u, A(p, 5));
    b.Set(135u, A(p, 2));
    b.Set(96u, SA(p, 9));
    b.Set(136u, rx.bFirearm);
    // A miss needs both bits clear; bit 10 alone is enough to keep the attack out of this branch.
    if (!A(p, 0) && !A(p, 10))
    {
        RaiseAlone(122u, 1);
        N& rxNeighbours = N::Get();
        if (rxNeighbours.IsShootingRangeSessionRunning())
        {
            rxNeighbours.QueuePlayerFeedNotification(kuMissFeed, 0, 0, 0);
            rxNeighbours.TriggerAction(kuMissTrigger);
        }
        b.Raise(7u, 1);
        // False makes ApplyAttackScore return at once, so a missed firearm shot reaches neither
        // the container and weak point handlers nor the XP award.
        if (rx.bFirearm)
            return false;
    }
    unsigned int const uCount = p.m_usFlags >> ZT_AttackFlags::kuCountShift & 3u;
    if (uCount)
        RaiseAlone(52u, static_cast<int>(uCount));
    // Unlike most attributes set here, 60 is not removed after event 7: it stays in the bag for
    // the first kill event, and RaiseKills removes it.
    b.Set(60u, A(p, 1) && (p.m_ucDirectKills >= 2 || A(p, 2)));
    b.Set(8u, p.m_ucTaggedKills > 0);
    b.Set(40u, static_cast<int>(p.m_ucDetonations));
    b.Set(112u, A(p, 7));
    b.Set(111u, static_cast<int>(p.m_ucKills));
    if (A(p, 0) && rx.bFirearm)
        RaiseAlone(145u, 1);
    b.Raise(7u, 1);
    // These describe the attack as a whole and would otherwise be attached to the victim and kill
    // events that follow. RaiseKills sets 8 again for its own events.
    b.Remove({135u, 8u, 40u, 110u, 112u, 111u});
    if (SA(p, 10))
        RaiseAlone(103u, 1);
    return true;
}

// Steps 6a-6d: distance records, the victim's attention, vehicles, enemies.
void RaiseVictims(Attack& rx)
{
    Message const& p = rx.p;
    Bag& b = rx.xBag;
    b.Set(34u, SA(p, 23));
    // An unmeasured distance has become 0 by now and cannot beat a record that defaults to 0. The
    // same holds for the lifetime record below.
    if (Shared_StatTracker::GetCurrentStatisticAsFloat(uZT_STAT_CURRENT_LONGEST_SHOT_DISTANCE, 0.0f) < rx.d)
        RaiseAlone(121u, rx.d);
    b.Raise(104u, rx.d);
    if (Shared_StatTracker::GetTotalStatisticAsFloat(uZT_STAT_LONGEST_KILL_DISTANCE, 0.0f) < rx.d)
        RaiseAlone(100u, rx.d);
    bool bAware = false;
    float fAwareness = 0.0f;
    // When the lookup fails, attribute 77 is left out of the bag instead of getting a default
    // value.
    if (N::Get().GetVictimAttention(p.m_uNotableVictim, p.m_uPlayerInfo, bAware, fAwareness))
        b.Set(77u, bAware ? 1.0f : std::clamp(1.0f - fAwareness, 0.0f, 1.0f));
    b.Set(140u, (p.m_ucMultiplier & 0x80u) != 0);
    bool bType11 = false;
    bool bType12 = false;
    // This loop has to finish before the enemy loop, because attributes 72 and 102 there report
    // whether type 11 or 12 appeared anywhere in the vehicle list.
    for (auto const& rxEntry : p.m_axVehicleTypes)
    {
        b.Set(11u, static_cast<int>(rxEntry.first));
        b.Set(107u, A(p, 8));
        b.Raise(148u, static_cast<int>(rxEntry.second));
        b.Remove({11u, 107u});
        bType11 = bType11 || rxEntry.first == 11;
        bType12 = bType12 || rxEntry.first == 12;
    }
    for (auto const& rxEntry : p.m_axEnemyTypes)
    {
        b.Set(10u, static_cast<int>(rxEntry.first));
        // Types 6 to 10 and 16 to 18 raise event 17, all others event 16. Type 10 is therefore
        // vehicle-like and type 11 is not.
        bool const bVehicleLike = InRange(rxEntry.first, 6, 10) || InRange(rxEntry.first, 16, 18);
        rx.bVehicleLike = rx.bVehicleLike || bVehicleLike;
        if (bVehicleLike)
        {
            b.Set(72u, bType11);
            b.Set(102u, bType12);
            b.Set(107u, A(p, 8));
            b.Raise(17u, static_cast<int>(rxEntry.second));
            b.Remove({72u, 102u, 107u});
        }
        else
        {
            b.Raise(16u, static_cast<int>(rxEntry.second));
            if (rxEntry.first == 2 && rx.iCategory != 11)
                N::Get().TriggerAction(kuOfficerTrigger);
        }
        // Taken out on each pass so that later events outside this loop do not carry the last
        // enemy type.
        b.Remove({10u});
    }
}

// Step 6e: the kill event with its circumstances, tagged kills first.
void RaiseKills(Attack& rx)
{
    Message const& p = rx.p;
    Bag& b = rx.xBag;
    if (!SB(p, 1))
        RaiseAlone(80u, 1);
    if (p.m_ucExtraFlags & 8u)
        RaiseAlone(157u, 1);
    b.Set(146u, (p.m_ucExtraFlags & 4u) != 0);
    b.Set(13u, SB(p, 1));
    b.Set(17u, rx.d);
    b.Set(74u, static_cast<int>(p.m_uShotFlagsA >> 29));
    // The heart rate is read from this machine's player, so it is used only if the message is
    // about that player; otherwise the attribute is 0.
    b.Set(75u, ZT_StatTracker_Neighbours::Get().IsLocalPlayerInfo(p.m_uPlayerInfo) ? N::Get().GetLocalHeartRate() : 0.0f);
    // Each pair is an attribute and the shot flag bit it is read from: {47, 16} sets attribute 47
    // from bit 16. This table reads m_uShotFlagsB, the next one m_uShotFlagsA.
    static constexpr unsigned char kaucB[][2] = {{47, 16}, {48, 19}, {49, 20}, {50, 26}, {51, 25}, {52, 12}, {53, 14},
                                                 {54, 15}, {55, 13}, {56, 21}, {57, 22}, {58, 23}, {59, 24}, {62, 28},
                                                 {63, 29}, {65, 8},  {66, 31}, {67, 18}, {68, 30}, {69, 27}, {71, 7},
                                                 {70, 4},  {103, 3}};
    static constexpr unsigned char kaucA[][2] = {{81, 4},   {61, 25},  {64, 12},  {101, 11}, {117, 17}, {123, 19},
                                                 {124, 20}, {125, 21}, {104, 13}, {105, 14}, {106, 15}};
    for (auto const& rxPair : kaucB)
        b.Set(rxPair[0], SB(p, rxPair[1]));
    for (auto const& rxPair : kaucA)
        b.Set(rxPair[0], SA(p, rxPair[1]));
    b.Set(8u, p.m_ucTaggedKills > 0);
    b.Set(97u, Shared_StatTracker::GetCurrentStatisticAsInt(uZT_STAT_HEALTH_LOST_BETWEEN_KILLS, 0));
    b.Set(148u, (p.m_ucExtraFlags & 16u) != 0);
    b.Raise(1u, 1);
    // These circumstances go with the first kill event only; the events for the remaining kills
    // are raised without them.
    b.Remove({81u, 49u, 51u, 52u, 53u, 54u, 55u, 56u, 57u, 61u, 65u, 66u, 67u, 69u, 70u, 117u, 123u, 124u, 103u, 104u,
              105u, 106u, 47u, 60u, 148u});
    // The first event above covered one kill, tagged if there was any. With 5 kills of which 3 are
    // tagged, J is 2: one event of 1, one of 2 still tagged, then one of 5 - 2 - 1 = 2 untagged, 5
    // in total.
    unsigned int const T = p.m_ucTaggedKills;
    unsigned int const J = T > 1 ? T - 1 : 0;
    if (T > 1)
        b.Raise(1u, static_cast<int>(J));
    b.Set(8u, false);
    // The comparison also protects the unsigned subtraction, which would wrap round if no kills
    // were left.
    if (rx.K > J + 1)
        b.Raise(1u, static_cast<int>(rx.K - J - 1));
    b.Remove({8u, 101u, 97u, 125u});
    // Set only now, so the kill events do not carry 27 and 100; the hit location and direct kill
    // events do, until RaiseKillConditions removes them.
    b.Set(27u, static_cast<int>(rx.K));
    b.Set(100u, static_cast<int>(p.m_uShotFlagsA >> 26 & 7u));
}

// Steps 6f-6g: hit locations and direct kills.
void RaiseDirectKills(Attack& rx)
{
    Message const& p = rx.p;
    Bag& b = rx.xBag;
    for (auto const& rxEntry : p.m_axHitLocations)
    {
        // True for location 0 and for 2 to 9; location 1 and everything from 10 up are excluded.
        bool const bOrgan = rxEntry.first < 10 && rxEntry.first != 1;
        b.Set(4u, static_cast<int>(rxEntry.first));
        b.Set(131u, rxEntry.first == ZT_SHOT_LOCATION_HEAD || rxEntry.first == ZT_SHOT_LOCATION_EYE);
        b.Set(147u, bOrgan);
        if (bOrgan)
            RaiseAlone(159u, 1);
        b.Raise(10u, static_cast<int>(rxEntry.second));
        b.Remove({131u, 4u});
    }
    // Hit locations are reported even without direct kills; only the part below depends on them.
    if (!p.m_ucDirectKills)
        return;
    unsigned int const uMode = ZT_Settings::GetGameMode();
    // A bleedout kill still raises event 3, but without the attributes describing how the blow was
    // struck.
    if ((p.m_usFlags >> ZT_AttackFlags::kuAttackTypeShift & 7u) != ZT_ATTACK_TYPE_BLEEDOUT)
    {
        b.Set(35u, InRange(rx.e, 3, 5));
        b.Set(14u, SA(p, 16));
        b.Set(30u, (p.m_ucMultiplier & 6u) != 0);
        b.Set(36u, (p.m_ucExtraFlags & 1u) != 0);
        b.Set(73u, static_cast<int>(p.m_ucMeleeType));
        b.Set(76u, SA(p, 0));
        // At most one of these attributes is set. Survival and plain co-op read the same bit 2
        // into different attributes, so the order decides which one a mode gets if it answers to
        // both tests.
        if (ZT_GameMode::IsSurvival(uMode))
            b.Set(22u, SB(p, 2));
        else if (ZT_GameMode::IsAsymmetricalCoop(uMode))
            b.Set(39u, SB(p, 6));
        else if (ZT_Settings::IsCoop())
            b.Set(23u, SB(p, 2));
    }
    static constexpr unsigned char kaucA[][2] = {{78, 1}, {79, 2}, {80, 3}, {83, 5}, {84, 6}, {85, 7}, {86, 8}};
    for (auto const& rxPair : kaucA)
        b.Set(rxPair[0], SA(p, rxPair[1]));
    b.Raise(3u, static_cast<int>(p.m_ucDirectKills));
    b.Raise(154u, Shared_StatTracker::GetCurrentStatisticAsInt(kuKillCounterStat, 0) + 1);
    // The list names 22, 23 and 39 together although one at most was set, so removal has to accept
    // attributes that are not in the bag.
    b.Remove({35u, 14u, 30u, 36u, 73u, 76u, 23u, 22u, 39u});
}

// Steps 6h-6j: multi-kills, explosive kills by category, mode conditions.
void RaiseKillConditions(Attack& rx)
{
    Message const& p = rx.p;
    Bag& b = rx.xBag;
    if (p.m_ucKills > 1)
        RaiseAlone(2u, 1);
    if (p.m_ucDetonations > 1)
        RaiseAlone(6u, 1);
    // The explosive kill events below must not carry the kill total, distance or heart rate left
    // by RaiseKills.
    b.Remove({100u, 27u, 17u, 74u, 75u});
    if (p.m_ucExplosiveKills)
        for (auto const& rxEntry : p.m_axItemCategories)
        {
            unsigned int const c = rxEntry.first;
            // Category 11 sets both 33 and 128, category 14 sets only 128, and category 12 sets
            // neither. Attribute 43 looks at the firing item instead, so it is the same on every
            // pass.
            bool const bTrap = c == 10 || c == 11 || c == 13;
            b.Set(33u, bTrap);
            b.Set(43u, rx.e == 12);
            b.Set(120u, SA(p, 18));
            b.Set(132u, SA(p, 22));
            b.Set(128u, bTrap || c == 14 || c == 15 || c == 26);
            b.Raise(45u, static_cast<int>(rxEntry.second));
            b.Remove({33u, 43u, 120u, 132u, 128u});
        }
    // Here the flag bit comes first and the event second, the reverse of the attribute tables
    // above: {13, 90} raises event 90 when bit 13 is set.
    static constexpr unsigned char kaucEvents[][2] = {{13, 90}, {15, 89}, {14, 91}};
    for (auto const& rxPair : kaucEvents)
        if (SB(p, rxPair[0]))
            RaiseAlone(rxPair[1], 1);
    // Tests the message's own distance and not rx.d, where an unmeasured shot has become 0 and
    // would be recorded as a shot at zero range.
    if (rx.bFirearm && p.m_fDistance >= 0.0f && p.m_fDistance < kfUnmeasured)
        RaiseAlone(4u, p.m_fDistance);
    if (SB(p, 10))
        RaiseAlone(86u, 1);
    if (SB(p, 11))
        RaiseAlone(87u, 1);
}

// Step 8: the attack's XP, scaled by the kill zone, a rivalry and the
// relocation multiplier; computed wide and held at the cap.
void AwardAttackXP(Attack& rx)
{
    Message const& p = rx.p;
    ZT_StatTracker_State& rxState = ZT_StatTracker_GetState();
    N& rxNeighbours = N::Get();
    // Scaling works on this copy and does not write to m_iXPAwarded, which the shot score
    // notification and event 144 read at the end.
    long long llXP = rxState.m_iXPAwarded;
    if (llXP > 0)
    {
        if (ZT_GameMode::IsSurvival(ZT_Settings::GetGameMode()) && rxNeighbours.IsInActiveKillZone(p.m_uPlayerInfo))
        {
            llXP *= 2;
            rxNeighbours.PlaySoundEvent(rxState.m_auChallengeSounds[4]);
        }
        if (SB(p, 12))
            llXP *= rxNeighbours.GetRivalryXPMultiplier();
        // The low three bits hold the multiplier, and testing against 6 means 2 or more, so
        // uMultiplier - 1 cannot wrap.
        unsigned int const uMultiplier = p.m_ucMultiplier & 7u;
        if (ZT_GameMode::IsAdversarialMP(ZT_Settings::GetGameMode()) && (uMultiplier & 6u))
        {
            // Only the part gained by the multiplier is reported: 200 XP times 3 raises event 150
            // with 400 and leaves 600 to award. The limit keeps the cast to int in range.
            long long const llBonus = std::min(llXP * (uMultiplier - 1), static_cast<long long>(ZT_StatTracker::kiMaxXP));
            RaiseAlone(150u, static_cast<int>(llBonus));
            llXP *= uMultiplier;
        }
    }
    if (llXP > 0 && llXP <= ZT_StatTracker::kiMaxXP)
    {
        int iXP = static_cast<int>(llXP);
        ZT_StatTracker::ModifyAndAddXP(iXP, ZT_XP_REWARD_TYPE_SCALED_SCOREBOARD, 0);
    }
    // This bonus and the long shot below do not depend on the attack having earned XP, and neither
    // is scaled by the multipliers above.
    if (SB(p, 9))
    {
        int iBonus = 100;
        ZT_StatTracker::ModifyAndAddXP(iBonus, ZT_XP_REWARD_TYPE_SCALED_SCOREBOARD, 0);
        rxNeighbours.TagAllOpposingPlayers();
    }
    if (SB(p, 17))
    {
        int iLongShot = rxNeighbours.StoreLocalLongShot(rx.d);
        // The feed message appears only when the long shot is worth something and ModifyAndAddXP
        // reports success.
        if (iLongShot > 0 && ZT_StatTracker::ModifyAndAddXP(iLongShot, ZT_XP_REWARD_TYPE_UNSCALED_7, 0))
            rxNeighbours.QueuePlayerFeedNotification(ZT_StatTracker::kuPlayerFeedPrompt, kuLongShotText, kuLongShotIcon,
                                                     iLongShot);
    }
    if (rxState.m_iXPAwarded > 0)
    {
        rxNeighbours.QueueShotScoreNotification(p, rxState.m_iXPAwarded);
        RaiseAlone(144u, rxState.m_iXPAwarded);
    }
}
} // namespace
} // namespace ZT_StatTracker_ApplyAttack_Local

void ZT_StatTracker::ApplyAttackScore(ZT_Message_ApplyAttackScore const& rxMessage)
{
    using namespace ZT_StatTracker_ApplyAttack_Local;
    Attack xAttack(rxMessage);
    ReadItems(xAttack);
    if (!RaiseAttack(xAttack))
        return;
    // Vehicles destroyed without a kill still go through the victim and condition steps, but
    // RaiseKills is skipped because it would report a kill that did not happen.
    if (xAttack.K > 0 || rxMessage.m_ucVehiclesDestroyed > 0)
    {
        RaiseVictims(xAttack);
        if (xAttack.K > 0)
            RaiseKills(xAttack);
        RaiseDirectKills(xAttack);
        RaiseKillConditions(xAttack);
    }
    // Runs after RaiseVictims because the handler is given bVehicleLike, which that step fills in.
    if (rxMessage.m_usFlags & ZT_AttackFlags::kuContainers)
        for (auto const& rxEntry : rxMessage.m_axContainers)
            HandleContainerDestruction(rxEntry.first, rxEntry.second, xAttack.K, xAttack.bVehicleLike,
                                       (rxMessage.m_ucMultiplier & 0x80u) != 0);
    bool const bBolt = (rxMessage.m_ucExtraFlags & 1u) != 0;
    // m_ucMultiplier packs several fields: bits 0 to 2 the XP multiplier, 3 and 4 the first weak
    // point value, 5 and 6 the second, bit 7 a separate flag. 0xAB gives multiplier 3, both weak
    // point values 1 and the flag set. Both calls are made even when the value is 0.
    HandleWeakPointDestroyed(1, rxMessage.m_ucMultiplier >> 3 & 3u, bBolt, xAttack.bVehicleLike);
    HandleWeakPointDestroyed(2, rxMessage.m_ucMultiplier >> 5 & 3u, bBolt, xAttack.bVehicleLike);
    AwardAttackXP(xAttack);
}

void ZT_StatTracker::AwardAttackRibbons(ZT_Message_ApplyAttackScore const& rxMessage)
{
    using namespace ZT_StatTracker_ApplyAttack_Local;
    Tolva_Blueprint const* const pxItem =
        Tolva_Blueprint_System::GetBlueprintByHashID(Tolva_GetHashID("ItemTypes"), rxMessage.m_uFiringItem);
    if (!pxItem)
        return;
    // Parameters 2 to 9 become 0 to 7 and pass the range check below. An item without the
    // parameter reads as 0, becomes -2 and earns nothing.
    int const iRibbon = pxItem->GetParameterAsInt(kuRibbonParameter, 0) - 2;
    N const& rxNeighbours = N::Get();
    if (ZT_Settings::GetGameModeRules().GetScoreMode() != 0 && rxNeighbours.GetScoreLimit() != 0 &&
        rxNeighbours.IsLocalPlayerInfo(rxMessage.m_uPlayerInfo) && iRibbon >= 0 && iRibbon <= 7 && SB(rxMessage, 0))
        RaiseAlone(97u, 1);
}

