// Destruction records: vehicles, the crew seats of vehicles without an
// actor in them, containers, and projectiles exploding in the air.
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_KillFacts.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_ScoreNode.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_State.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"

#include <cmath>

namespace ZT_StatTracker_VehicleRecords_Local
{
namespace
{
typedef ZT_StatTracker_Neighbours N;
typedef ZT_StatTracker_KillFacts Facts;
typedef ZT_StatTracker::ScoreNode Node;
constexpr unsigned int kuNoGuid = ZT_EntityDamage::kuNoGuid;
// ExtendSettling adds this to a requested extension, so the node's time runs slightly longer than
// what was asked for.
constexpr float kfSettleMargin = 0.1f;
constexpr float kfHeightDifference = 2.5f;

bool InRange(unsigned int u, unsigned int uLow, unsigned int uHigh) { return u >= uLow && u <= uHigh; }

// Clears the type bits before writing the new ones; an OR alone would mix the new type with one
// stored earlier. The other flags in the word keep their values, and the type is cut to three
// bits.
void SetAttackType(Node& rxNode, unsigned int uType)
{
    rxNode.m_usFlags = static_cast<uint16_t>((rxNode.m_usFlags & ~ZT_AttackFlags::kuAttackTypeMask) |
                                             ((uType & 7u) << ZT_AttackFlags::kuAttackTypeShift));
}

// Raises the remaining time to at least the extension plus the margin and never shortens it. With
// an extension of 2.0, a node with 1.5 left goes to 2.1, while one with 3.0 left stays as it is. A
// zero or negative extension changes nothing.
void ExtendSettling(Node& rxNode, float fExtension)
{
    if (fExtension > 0.0f && rxNode.m_fTimeRemaining < fExtension + kfSettleMargin)
        rxNode.m_fTimeRemaining = fExtension + kfSettleMargin;
}

// The passenger record's kill: categories, distance, kind of kill, height.
void RecordPassengerKill(Node& rxNode, ZT_EntityDamage_RequestVictim const& rxRequest, Facts const& rxFacts)
{
    rxNode.m_usFlags |= ZT_AttackFlags::kuDamaged;
    SetAttackType(rxNode, rxRequest.m_ucAttackType);
    bool const bExplosive = rxRequest.m_ucAttackType == ZT_ATTACK_TYPE_EXPLOSIVE;
    // Environment kills, and explosive kills whose damaging category is below 6, are filed under
    // 28. An explosive kill with category 3 therefore becomes 28, while one with category 15 stays
    // 15.
    unsigned int const uCategory = rxRequest.m_ucAttackType == ZT_ATTACK_TYPE_ENVIRONMENT ||
                                           (bExplosive && rxFacts.m_uDamagingCategory < 6)
                                       ? 28u
                                       : rxFacts.m_uDamagingCategory;
    if (rxRequest.m_ucAttackType == ZT_ATTACK_TYPE_STANDARD)
        ZT_StatTracker_RecordKillDistance(rxNode, rxRequest.m_fShotDistance);
    // Firearm use goes by the firing item's category, not by the possibly replaced uCategory, so
    // an explosive kill can still be credited to the firearm that launched it.
    if (InRange(rxFacts.m_uFiringCategory, 2, 5))
        ZT_StatTracker_RecordFirearmUse(rxNode, rxFacts.m_uAttackerPlayerInfo, rxRequest.m_fShotDistance);
    if (InRange(uCategory, 1, 28))
        ZT_StatTracker_AddValueToScoreNodeVector<uint32_t>(rxNode.m_axItemCategories, uCategory);
    if (bExplosive)
        ++rxNode.m_ucExplosiveKills;
    else
    {
        // Replaced categories (28) fall outside 2 to 9, so an environment kill stores no hit
        // location. It still counts as a direct kill below, because it is not explosive.
        if (InRange(uCategory, 2, 9) && rxRequest.m_cShotLocation != ZT_SHOT_LOCATION_NONE)
            ZT_StatTracker_AddValueToScoreNodeVector<uint8_t>(rxNode.m_axHitLocations,
                                                              static_cast<uint8_t>(rxRequest.m_cShotLocation));
        ++rxNode.m_ucDirectKills;
    }
    ++rxNode.m_ucKills;
    // The two height tests exclude each other: a victim more than 2.5 above the attacker sets the
    // bit in B, an attacker more than 2.5 above the victim the one in A. A difference of exactly
    // 2.5 sets neither.
    if (rxFacts.m_fVictimHeight - rxFacts.m_fAttackerHeight > kfHeightDifference)
        rxNode.m_uShotFlagsB |= 1u << 8;
    if (rxFacts.m_fAttackerHeight - rxFacts.m_fVictimHeight > kfHeightDifference)
        rxNode.m_uShotFlagsA |= 1u << 8;
}
// A shooting-range target's score, sent to a shooter on another machine
// and applied.
void RecordShootingRangeTarget(ZT_EntityDamage_RequestVictim const& rxRequest, unsigned int uRangeScore,
                                               unsigned int uTargetHash, bool bRangeFlag)
{
    N& rxNeighbours = N::Get();
    unsigned int const uPlayerInfo = rxNeighbours.GetPlayerInfoOfActor(rxRequest.m_uSourceGuid);
    if (uPlayerInfo == ZT_EntityDamage::kuNoGuid)
        return;
    // The score is capped before it is narrowed to 16 bits, so 70000 is stored as 65535 instead of
    // wrapping round to 4464.
    ZT_StatTracker_RangeScore const xRecord = {uTargetHash, rxRequest.m_fShotDistance,
                                       static_cast<uint16_t>(uRangeScore > 0xFFFFu ? 0xFFFFu : uRangeScore),
                                       static_cast<uint8_t>(bRangeFlag), 0};
    // A remote shooter gets the record by message, but it is applied on this machine in both
    // cases. The message is the raw bytes of the struct, so sender and receiver must agree on its
    // layout.
    if (!rxNeighbours.IsLocalPlayerInfo(uPlayerInfo))
        rxNeighbours.SendToPlayer(ZT_StatTracker::kusShootingRangeScore, 11u, uPlayerInfo, &xRecord, sizeof xRecord);
    rxNeighbours.ApplyShootingRangeScore(xRecord, uPlayerInfo);
}

} // namespace
} // namespace ZT_StatTracker_VehicleRecords_Local

void ZT_StatTracker::RecordVehicleDestroyed(ZT_EntityDamage_RequestVictim const& rxRequest, bool bDirect,
                                            float fSettleExtension)
{
    using namespace ZT_StatTracker_VehicleRecords_Local;
    Facts xFacts;
    if (!N::Get().GetKillFacts(rxRequest, xFacts) || !xFacts.m_bVictimIsVehicle)
        return;
    // The enemy vehicle count drops before the scoring checks below, so a vehicle that earns
    // nobody a score, or whose attack has no node, still leaves the count.
    if (ZT_StatTracker_IsEnemyVehicle(xFacts.m_xVehicle))
        ReduceNumberOfEnemyVehicles();
    Node* const pxNode = FindScoreNode(rxRequest.m_uAttackID);
    // No score for a vehicle that destroyed itself, for one that does not count, for an attack
    // without a node, or where there is no instigator and the victim is its own source.
    if (rxRequest.m_uInstigatorGuid == rxRequest.m_uVictimGuid || !xFacts.m_bVehicleCountsForScore || !pxNode ||
        (rxRequest.m_uInstigatorGuid == kuNoGuid && rxRequest.m_uVictimGuid == rxRequest.m_uSourceGuid))
        return;
    pxNode->m_usFlags |= ZT_AttackFlags::kuDamaged;
    SetAttackType(*pxNode, ZT_ATTACK_TYPE_EXPLOSIVE);
    // Distance, firearm use and the longer settling time need a firing category from 2 to 9. Other
    // destructions skip them but still reach the counters below.
    if (InRange(xFacts.m_uFiringCategory, 2, 9))
    {
        if (bDirect)
            ExtendSettling(*pxNode, fSettleExtension);
        ZT_StatTracker_RecordKillDistance(*pxNode, rxRequest.m_fShotDistance);
        if (xFacts.m_uAttackerGuid != kuNoGuid)
            ZT_StatTracker_RecordFirearmUse(*pxNode, xFacts.m_uAttackerPlayerInfo, rxRequest.m_fShotDistance);
    }
    ++pxNode->m_ucVehiclesDestroyed;
    if (bDirect)
        pxNode->m_usFlags |= ZT_AttackFlags::kuBit8;
    ZT_StatTracker_AddValueToScoreNodeVector<uint8_t>(pxNode->m_axVehicleTypes, xFacts.m_xVehicle.m_ucType);
    // Type 13 is recorded twice, as itself and as type 0, so a reader of the vehicle types finds
    // it under either value.
    if (xFacts.m_xVehicle.m_ucType == 13)
        ZT_StatTracker_AddValueToScoreNodeVector<uint8_t>(pxNode->m_axVehicleTypes, 0);
    ZT_StatTracker_AddValueToScoreNodeVector<uint8_t>(pxNode->m_axEnemyTypes, xFacts.m_ucVehicleEnemyType);
}

// The request's victim here is the vehicle, since the seat has no actor of its own. The kill is
// written to the attack's score node much like an actor's kill, with uKind choosing the final flag
// and whether an enemy type is stored.
void ZT_StatTracker::RecordVehiclePassengerNonActorKill(ZT_EntityDamage_RequestVictim const& rxRequest,
                                                        unsigned int uKind)
{
    using namespace ZT_StatTracker_VehicleRecords_Local;
    Facts xFacts;
    if (!N::Get().GetKillFacts(rxRequest, xFacts) || !xFacts.m_bVictimIsVehicle)
        return;
    // The actor count drops only for a seat still alive and counted, which keeps a seat from being
    // subtracted again once those facts no longer hold. As with vehicles, this comes before the
    // scoring checks.
    if (ZT_StatTracker_IsEnemyVehicle(xFacts.m_xVehicle) && xFacts.m_bSeatAliveAndCounted)
        ReduceNumberOfEnemyActors();
    Node* const pxNode = FindScoreNode(rxRequest.m_uAttackID);
    // Unlike a vehicle's destruction, this record needs a known attacker.
    if (rxRequest.m_uInstigatorGuid == rxRequest.m_uVictimGuid || xFacts.m_uAttackerGuid == kuNoGuid || !pxNode)
        return;
    RecordPassengerKill(*pxNode, rxRequest, xFacts);
    // The kill itself is already recorded at this point. A kind other than 0, 1 or 2 therefore
    // keeps its kill counts but gets neither a kind flag nor an enemy type entry.
    if (uKind == 1 || uKind == 2)
        pxNode->m_uShotFlagsA |= 1u << 17;
    else if (uKind == 0)
        pxNode->m_uShotFlagsB |= 1u << 4;
    else
        return;
    ZT_StatTracker_AddValueToScoreNodeVector<uint8_t>(pxNode->m_axEnemyTypes, 0);
}

void ZT_StatTracker::RecordContainerDestroyed(ZT_EntityDamage_RequestVictim const& rxRequest, unsigned int uType,
                                              unsigned int uRangeScore, unsigned int uTargetHash,
                                              float fSettleExtension, bool bRangeFlag, bool bBoobyTrap)
{
    using namespace ZT_StatTracker_VehicleRecords_Local;
    Node* const pxNode = FindScoreNode(rxRequest.m_uAttackID);
    if (!pxNode)
        return;
    // The settling time and the booby trap flag apply to each container type, including the range
    // targets that are not stored as containers.
    ExtendSettling(*pxNode, fSettleExtension);
    if (bBoobyTrap)
        pxNode->m_uShotFlagsA |= 1u << 11;
    N& rxNeighbours = N::Get();
    bool const bRangeSession = rxNeighbours.IsShootingRangeSessionRunning();
    // Types 9 to 20 are shooting-range targets. They never enter the container list, and outside a
    // running range session their score is not sent or applied either.
    if (InRange(uType, 9, 20))
    {
        if (bRangeSession)
            RecordShootingRangeTarget(rxRequest, uRangeScore, uTargetHash, bRangeFlag);
    }
    else
    {
        static constexpr unsigned int kuDamagedTypes = 1u << 0 | 1u << 2 | 1u << 3 | 1u << 4 | 1u << 5 | 1u << 6 |
                                                       1u << 8 | 1u << 21 | 1u << 22;
        // The bound keeps the shift within the 32 bits of the mask, as a larger shift is
        // undefined. Type 2 finds its bit set, type 1 does not.
        if (uType < 32 && (kuDamagedTypes >> uType & 1u))
            pxNode->m_usFlags |= ZT_AttackFlags::kuDamaged;
        ZT_StatTracker_AddValueToScoreNodeVector<uint8_t>(pxNode->m_axContainers, static_cast<uint8_t>(uType));
        pxNode->m_usFlags |= ZT_AttackFlags::kuContainers;
    }
    // Outside a range session this sets the damaged flag for every type, so the mask above decides
    // only during a session with a range score of 0. There, type 2 sets the flag and type 1 does
    // not.
    if (uRangeScore != 0 || !bRangeSession)
        pxNode->m_usFlags |= ZT_AttackFlags::kuDamaged;
}

// Works from the items stored in the score node instead of a request, so the node must still exist
// when the projectile explodes. The flag needs both a firing category from 2 to 5 and a damaging
// category of 15.
void ZT_StatTracker::RecordInAirProjectileExplosion(unsigned int uAttackID)
{
    ScoreNode* const pxNode = FindScoreNode(uAttackID);
    if (!pxNode)
        return;
    ZT_StatTracker_Neighbours const& rxNeighbours = ZT_StatTracker_Neighbours::Get();
    int const iFiring = rxNeighbours.GetItemCategory(pxNode->m_uFiringItem);
    if (iFiring >= 2 && iFiring <= 5 && rxNeighbours.GetItemCategory(pxNode->m_uDamagingItem) == 15)
        pxNode->m_uShotFlagsB |= 1u << 27;
}
