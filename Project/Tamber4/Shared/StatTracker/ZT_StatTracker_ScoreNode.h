#pragma once
// The score node of one attack and the apply-attack-score message it becomes.
//
// A node collects, for its settling time, what one attack of a player caused;
// it is found by the attack's shot identifier compared on its low 24 bits
// (the upper 8 bits never take part). Nodes live on the server only, in
// arrival order. When processed, a node is packed as message 0x80D8 and the
// attacker's machine unpacks it into a ZT_Message_ApplyAttackScore:
//
//   Tolva_Chunk_Memory_Stream xOut(128u);
//   ZT_StatTracker::PackScoreNodeToStream(xOut, rxNode);
//   ...
//   ZT_Message_ApplyAttackScore xMessage;
//   if (ZT_StatTracker::UnPackStreamToApplyAttackScore(xIn, xMessage)) ...;
//
// Payload (little-endian, in this order; "A" = attack flags):
//   tagged kills u8, detonations u8, A u16, extra flags u8,
//   [A9 clear] distance f32, damaging item u32, [A6] firing item u32,
//   [A0] kills u8, vehicles destroyed u8, multiplier u8,
//   [A10] containers: count u8, count x (type u8, count u8),
//   [kills or vehicles, and A9] melee type u8,
//   [kills or vehicles] direct kills u8, explosive kills u8, shot flags A u32,
//     shot flags B u32, notable victim u32, total distance f32,
//     enemy types: count u8 + pairs,
//   [kills] hit locations: count u8 + pairs,
//   [vehicles] vehicle types: count u8 + pairs,
//   [kills or vehicles] item categories: count u8 + (low byte, count) pairs.
// A vector count is one byte: at most 255 entries are written.
//
// Threads: main thread only.
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

// A vector of (key, count) with one entry per key; the count is a byte.
template <class TKey>
using ZT_ScoreNodeVector = std::vector<std::pair<TKey, uint8_t>>;

// The attack flags (u16) of a node.
namespace ZT_AttackFlags
{
constexpr uint16_t kuDamaged = 1u << 0;        // the kill section is present
constexpr uint16_t kuFlag8 = 1u << 1;          // sticky
constexpr uint16_t kuPenetrated = 1u << 2;     // sticky
constexpr uint16_t kuScoped = 1u << 3;
constexpr uint16_t kuSoundMasked = 1u << 4;
constexpr uint16_t kuSilent = 1u << 5;
constexpr uint16_t kuFiringItemDiffers = 1u << 6;
constexpr uint16_t kuTargetFocus = 1u << 7;    // sticky
constexpr uint16_t kuBit8 = 1u << 8;
constexpr uint16_t kuMelee = 1u << 9;
constexpr uint16_t kuContainers = 1u << 10;
constexpr unsigned int kuAttackTypeShift = 11;
constexpr uint16_t kuAttackTypeMask = 7u << kuAttackTypeShift;
constexpr unsigned int kuCountShift = 14;
constexpr uint16_t kuCountMask = 3u << kuCountShift;
} // namespace ZT_AttackFlags

// The fields a node and its message share, in the node's declaration order.
struct ZT_StatTracker_AttackRecord
{
    uint8_t m_ucTaggedKills = 0;
    uint8_t m_ucDetonations = 0;
    uint16_t m_usFlags = 0;
    uint8_t m_ucExtraFlags = 0;
    float m_fDistance = 0.0f;
    uint32_t m_uDamagingItem = 0;
    uint32_t m_uFiringItem = 0;
    uint8_t m_ucKills = 0;
    uint8_t m_ucVehiclesDestroyed = 0;
    uint8_t m_ucMultiplier = 0;
    ZT_ScoreNodeVector<uint8_t> m_axContainers;
    uint8_t m_ucMeleeType = 0;
    uint8_t m_ucDirectKills = 0;
    uint8_t m_ucExplosiveKills = 0;
    uint32_t m_uShotFlagsA = 0;
    uint32_t m_uShotFlagsB = 0;
    uint32_t m_uNotableVictim = 0;
    float m_fTotalDistance = 0.0f;
    ZT_ScoreNodeVector<uint8_t> m_axEnemyTypes;
    ZT_ScoreNodeVector<uint8_t> m_axVehicleTypes;
    ZT_ScoreNodeVector<uint32_t> m_axItemCategories;
    ZT_ScoreNodeVector<uint8_t> m_axHitLocations;

    bool HasKillSection() const { return m_ucKills != 0 || m_ucVehiclesDestroyed != 0; }
};

struct ZT_StatTracker::ScoreNode : ZT_StatTracker_AttackRecord
{
    uint8_t m_ucVisibilityAtAttack = 0;
    uint32_t m_uPlayerInfo = 0;
    uint32_t m_uShotIdentifier = 0;
    float m_fTimeRemaining = 0.0f;
    float m_afFiringPosition[3] = {};
};

// Visits every node in order; a node for which the visitor answers true
// is freed and removed.
using ZT_StatTracker_ScoreNodeVisitor = std::function<bool(ZT_StatTracker::ScoreNode&)>;
void ZT_StatTracker_ForEachScoreNode(ZT_StatTracker_ScoreNodeVisitor const& rfnVisit);

// The unpacked 0x80D8 payload and the player-info entity it was addressed to.
struct ZT_Message_ApplyAttackScore : ZT_StatTracker_AttackRecord
{
    uint32_t m_uPlayerInfo = 0;
};

// What one use of a weapon tells the attack record. The position is the
// explosion's for an explosive attack (all zero when there is none).
struct ZT_StatTracker::AttackRecord
{
    unsigned int m_uShot = 0;
    float m_fSettleTime = 0.0f;
    unsigned int m_uAttackerGuid = 999;
    unsigned int m_uItemHash = 0;
    uint8_t m_ucAttackType = 0;
    bool m_bScoped = false;
    bool m_bSilent = false;
    bool m_bSoundMasked = false;
    bool m_bEmptyLung = false;
    bool m_bADS = false;
    bool m_bBoltAction = false;
    bool m_bRicochet = false;
    bool m_bFlag8 = false;
    bool m_bScopeAdjusted = false;
    bool m_bPenetrated = false;
    uint8_t m_ucMeleeType = 0;
    float m_afPosition[3] = {};
    bool m_bBoobyTrap = false;
    bool m_bLastFlag = false;
};

// One use of an actor's equipment (the equipment-action callback): the
// instance kind (1 fire, 2 projectile, 8 placement, 16 healing item), the
// shot, its settle time, the actor, the item, the actor's aiming state (2
// down the sights, 3 scoped) and what the shot did.
struct ZT_StatTracker::EquipmentAction
{
    static constexpr unsigned int kuFire = 1;
    static constexpr unsigned int kuProjectile = 2;
    static constexpr unsigned int kuPlacement = 8;
    static constexpr unsigned int kuHealingItem = 16;
    unsigned int m_uInstanceKind = 0;
    unsigned int m_uShot = 0;
    float m_fSettleTime = 0.0f;
    unsigned int m_uActorGuid = 999;
    unsigned int m_uItemHash = 0;
    unsigned int m_uAimingState = 0;
    bool m_bSilent = false;
    bool m_bSoundMasked = false;
    bool m_bEmptyLung = false;
    bool m_bBoltAction = false;
    bool m_bRicochet = false;
    bool m_bFlag8 = false;
    bool m_bScopeAdjusted = false;
    bool m_bPenetrated = false;
    bool m_bLastFlag = false;
};

// Adds one to the key's count (a byte: 255 wraps to 0) or appends the key
// with count 1.
template <class TKey>
void ZT_StatTracker_AddValueToScoreNodeVector(ZT_ScoreNodeVector<TKey>& raxVector, TKey xKey)
{
    for (auto& rxEntry : raxVector)
        if (rxEntry.first == xKey)
        {
            rxEntry.second = static_cast<uint8_t>(rxEntry.second + 1u);
            return;
        }
    raxVector.emplace_back(xKey, uint8_t{1});
}
