// The life of a score node on the server: opened or extended by each use
// of the attack's weapon, counted down each frame, finalised, and
// processed into the attacker's scoreboard data and message 0x80D8.
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Neighbours.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_ScoreNode.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cmath>

namespace ZT_StatTracker_Attacks_Local
{
namespace
{
// Short names for the neighbour interface and the node type. N::Get() is the one route from this
// code to items, players, sound and messages.
typedef ZT_StatTracker_Neighbours N;
typedef ZT_StatTracker::ScoreNode Node;
constexpr unsigned int kuNoGuid = ZT_EntityDamage::kuNoGuid;
constexpr float kfLowHealth = 0.25f;
constexpr float kfSnapShot = 1.0f;
constexpr float kfLongDistance = 150.0f;
constexpr float kfExtremeDistance = 200.0f;
constexpr float kfMaxFlaggedDistance = 2000.0f;
// The largest distance in tenths that an int holds.
constexpr double kdMaxTenths = 2147483647.0;

// uBit has to lie in 0 to 31, since a shift by 32 or more is undefined. The unsigned 1u is what
// makes bit 31 usable.
uint32_t Bit(unsigned int uBit) { return 1u << uBit; }
// Writes the bit either way, so a false bSet clears a value left from earlier. Use a plain OR
// where an older value has to survive.
void Assign(uint32_t& ruWord, unsigned int uBit, bool bSet) { ruWord = (ruWord & ~Bit(uBit)) | (bSet ? Bit(uBit) : 0u); }

// Builds the node from the facts of the attack itself. InitialiseScoreNodeAttributes has to run
// after this, because it reads the attack type packed into m_usFlags here, and it fills other bits
// of the two flag words.
Node NewNode(ZT_StatTracker::AttackRecord const& rxAttack, N::AttackerFacts const& rxAttacker)
{
    Node xNode;
    xNode.m_fTimeRemaining = rxAttack.m_fSettleTime;
    xNode.m_uShotIdentifier = rxAttack.m_uShot;
    for (int i = 0; i < 3; ++i)
        xNode.m_afFiringPosition[i] = rxAttacker.m_afPosition[i];
    xNode.m_uPlayerInfo = rxAttacker.m_uPlayerInfo;
    // Both items start as the weapon used. RecordDetonation later replaces the damaging item
    // alone, so the firing item goes on naming the weapon.
    xNode.m_uDamagingItem = xNode.m_uFiringItem = rxAttack.m_uItemHash;
    xNode.m_ucMeleeType = rxAttack.m_ucMeleeType;
    xNode.m_ucMultiplier = 1;
    xNode.m_uShotFlagsA = (rxAttack.m_bEmptyLung ? Bit(16) : 0u) | (rxAttack.m_bADS ? Bit(23) : 0u) |
                          (rxAttack.m_bRicochet ? Bit(25) : 0u) | (rxAttack.m_bScopeAdjusted ? Bit(0) : 0u) |
                          (rxAttack.m_bBoobyTrap ? Bit(11) : 0u) | Bit(28);
    xNode.m_uShotFlagsB = rxAttacker.m_bInActiveKillZone ? Bit(2) : 0u;
    xNode.m_ucExtraFlags = static_cast<uint8_t>((rxAttack.m_bBoltAction ? 1u : 0u) | (rxAttack.m_bLastFlag ? 4u : 0u));
    bool bMasked = rxAttack.m_bSoundMasked;
    // A position of exactly (0, 0, 0) counts as no position. The attack's own masked flag then
    // stands, even for an explosive.
    bool const bPosition = rxAttack.m_afPosition[0] != 0.0f || rxAttack.m_afPosition[1] != 0.0f ||
                           rxAttack.m_afPosition[2] != 0.0f;
    if (rxAttack.m_ucAttackType == ZT_ATTACK_TYPE_EXPLOSIVE && bPosition)
        bMasked = N::Get().IsSoundMasked(rxAttack.m_afPosition);
    // The attack type is cut to three bits before the shift, so a larger value cannot spill into
    // the neighbouring flags.
    xNode.m_usFlags = static_cast<uint16_t>(
        (rxAttack.m_bScoped ? ZT_AttackFlags::kuScoped : 0u) | (rxAttack.m_bSilent ? ZT_AttackFlags::kuSilent : 0u) |
        (rxAttack.m_ucMeleeType ? ZT_AttackFlags::kuMelee : 0u) |
        ((rxAttack.m_ucAttackType & 7u) << ZT_AttackFlags::kuAttackTypeShift) |
        (rxAttack.m_bFlag8 ? ZT_AttackFlags::kuFlag8 : 0u) | (rxAttack.m_bPenetrated ? ZT_AttackFlags::kuPenetrated : 0u) |
        (bMasked ? ZT_AttackFlags::kuSoundMasked : 0u));
    return xNode;
}

// The first detonation of an explosive a firearm's shot set off: its
// distance from the firing position and the explosive as damaging item.
void RecordDetonation(Node& rxNode, ZT_StatTracker::AttackRecord const& rxAttack)
{
    N const& rxNeighbours = N::Get();
    // An item without a category is not counted as a detonation at all. Stopping at 255 keeps the
    // byte from wrapping to 0, after which a later blast would pass for the first one.
    int const iCategory = rxNeighbours.GetItemCategory(rxAttack.m_uItemHash);
    if (iCategory < 0 || rxNode.m_ucDetonations == 255)
        return;
    // An explosive from inventory slot 5 counts only when it is the node's first detonation.
    if (rxNode.m_ucDetonations != 0 && rxNeighbours.GetItemInventorySlot(rxAttack.m_uItemHash) == 5)
        return;
    // The count goes up before the firing item is checked. If the first blast fails that check,
    // later ones are still counted but record no distance.
    if (++rxNode.m_ucDetonations != 1)
        return;
    int const iFiring = rxNeighbours.GetItemCategory(rxNode.m_uFiringItem);
    if (iFiring < 2 || iFiring > 5)
        return;
    // Straight-line distance in three dimensions: offsets of 3, 4 and 0 give 9 + 16 + 0 = 25, so a
    // distance of 5.
    float fSquare = 0.0f;
    for (int i = 0; i < 3; ++i)
        fSquare += (rxAttack.m_afPosition[i] - rxNode.m_afFiringPosition[i]) *
                   (rxAttack.m_afPosition[i] - rxNode.m_afFiringPosition[i]);
    rxNode.m_fDistance = std::sqrt(fSquare);
    rxNode.m_uDamagingItem = rxAttack.m_uItemHash;
    rxNode.m_uShotFlagsA |= Bit(18) | (iCategory >= 10 && iCategory <= 13 ? Bit(9) : 0u);
    rxNode.m_usFlags |= ZT_AttackFlags::kuDamaged | ZT_AttackFlags::kuFiringItemDiffers;
}

// The attack's score in the scoreboard data: kills in score mode 3, the
// total distance in score mode 2.
int AttackScore(Node const& rxNode)
{
    // Score modes other than 2 and 3 give 0, which also keeps the attack out of the team total in
    // AddToServerData.
    ZT_GameMode const& rxRules = ZT_Settings::GetGameModeRules();
    if (rxRules.GetScoreMode() == 3)
    {
        // The product is taken in 64 bits and then clamped. For example, 250 kills at 10,000,000
        // each make 2,500,000,000, which is held at 2,147,483,647 instead of overflowing an int.
        long long const llScore = static_cast<long long>(rxNode.m_ucKills) * rxRules.GetKillScore();
        return static_cast<int>(llScore > 2147483647LL ? 2147483647LL : llScore < -2147483647LL ? -2147483647LL : llScore);
    }
    // Without the finite check a NaN would come out of fmax as the lower bound and become a huge
    // negative score. The clamp works in double because a float cannot hold 2,147,483,647 exactly.
    // The cast drops any fraction.
    if (rxRules.GetScoreMode() == 2 && std::isfinite(rxNode.m_fTotalDistance))
        return static_cast<int>(std::fmin(std::fmax(rxNode.m_fTotalDistance, -kdMaxTenths), kdMaxTenths));
    return 0;
}

// The count stored for a vehicle type, taken from the first entry of that type, or 0 when the node
// has none.
unsigned int VehicleCount(Node const& rxNode, uint8_t ucType)
{
    for (auto const& rxEntry : rxNode.m_axVehicleTypes)
        if (rxEntry.first == ucType)
            return rxEntry.second;
    return 0;
}

// Step 1 of processing: the scoreboard data of adversarial and survival play.
void AddToServerData(Node const& rxNode)
{
    unsigned int const uMode = ZT_Settings::GetGameMode();
    bool const bSurvival = ZT_GameMode::IsSurvival(uMode);
    if (!ZT_GameMode::IsAdversarialMP(uMode) && !bSurvival)
        return;
    N::AttackScore xScore;
    xScore.m_iScore = AttackScore(rxNode);
    xScore.m_uKills = rxNode.m_ucKills;
    // In survival, vehicles of types 2, 4 and 11 count towards the wave as well: 2 kills and one
    // vehicle of type 4 make 3 wave kills.
    if (bSurvival)
        xScore.m_uWaveKills = rxNode.m_ucKills + VehicleCount(rxNode, 2) + VehicleCount(rxNode, 11) + VehicleCount(rxNode, 4);
    // A distance is reported only for an attack that killed, so a long shot that merely wounds
    // leaves m_iDistanceTenths at its default. As an example, 153.27 m becomes 1532.7 and is
    // stored as 1533.
    if (rxNode.m_ucKills && rxNode.m_fDistance > 0.0f)
    {
        // Tenths of a metre, rounded half away from zero and held within an int.
        double const dTenths = std::round(static_cast<double>(rxNode.m_fDistance) * 10.0);
        xScore.m_iDistanceTenths = static_cast<int>(dTenths < kdMaxTenths ? dTenths : kdMaxTenths);
    }
    xScore.m_bLivesExhausted = (rxNode.m_uShotFlagsA & Bit(14)) != 0;
    // The score goes to the team total in team modes and in survival, except in
    // GAMEMODE_RIFLE_VS_MG, and a score of 0 never does.
    xScore.m_bTeamTotal = uMode != GAMEMODE_RIFLE_VS_MG && (ZT_GameMode::IsTeamBased(uMode) || bSurvival) &&
                          xScore.m_iScore != 0;
    N::Get().AddAttackToServerData(rxNode.m_uPlayerInfo, xScore);
}

// With the 64 fixed bytes of PayloadBound this leaves room for 96 vector entries (64 + 192 = 256).
// A node with 97 takes the growing stream in ProcessAttack.
constexpr size_t kuPayloadBuffer = 256;

// The most bytes a node's 0x80D8 payload can take: the fixed fields, then
// a count byte and two bytes an entry for each vector.
size_t PayloadBound(Node const& rxNode)
{
    size_t const uEntries = rxNode.m_axContainers.size() + rxNode.m_axEnemyTypes.size() +
                            rxNode.m_axVehicleTypes.size() + rxNode.m_axItemCategories.size() +
                            rxNode.m_axHitLocations.size();
    // The 64 has to cover the fixed fields and the five count bytes. Raise it when
    // PackScoreNodeToStream writes more, because ProcessAttack picks the fixed stack buffer on the
    // strength of this bound.
    return 64u + 2u * uEntries;
}

// Step 2: the attacker's server player-info statistics.
void AddToPlayerInfo(Node const& rxNode)
{
    N& rxNeighbours = N::Get();
    N::AttackStats xStats;
    xStats.m_uKills = rxNode.m_ucKills;
    // Bit 1 covers the whole attack, so either all its kills are unseen or none are.
    // FinaliseScoreNode settles the bit and therefore has to run first.
    xStats.m_uUnseenKills = (rxNode.m_uShotFlagsB & Bit(1)) ? rxNode.m_ucKills : 0u;
    xStats.m_uExplosiveKills = rxNode.m_ucExplosiveKills;
    xStats.m_fDistance = rxNode.m_fDistance;
    for (auto const& rxEntry : rxNode.m_axHitLocations)
        xStats.m_uHeadShots += rxEntry.first == ZT_SHOT_LOCATION_HEAD || rxEntry.first == ZT_SHOT_LOCATION_EYE ? 1u : 0u;
    // Hit or miss is set only for a firing item in slots 0 to 2. For other items m_iHit keeps its
    // default, so they count as neither.
    int const iSlot = rxNeighbours.GetItemInventorySlot(rxNode.m_uFiringItem);
    if (iSlot >= 0 && iSlot <= 2)
        xStats.m_iHit = (rxNode.m_usFlags & ZT_AttackFlags::kuDamaged) ? 1 : 0;
    rxNeighbours.AddPlayerInfoAttackStats(rxNode.m_uPlayerInfo, xStats);
}
} // namespace
} // namespace ZT_StatTracker_Attacks_Local

void ZT_StatTracker::RecordAttack(AttackRecord const& rxAttack)
{
    using namespace ZT_StatTracker_Attacks_Local;
    if (!ZT_Settings::s_bIsServer)
        return;
    // Uses that carry the same shot identifier share one node. A ricochet, or a blast set off by
    // the shot, therefore adds to the original attack instead of opening its own.
    ScoreNode* pxNode = FindScoreNode(rxAttack.m_uShot);
    if (!pxNode)
    {
        // An attacker without player info has nobody to credit, so no node is opened.
        N::AttackerFacts const xAttacker = N::Get().GetAttacker(rxAttack.m_uAttackerGuid);
        if (xAttacker.m_uPlayerInfo == kuNoGuid)
            return;
        Node xNode = NewNode(rxAttack, xAttacker);
        InitialiseScoreNodeAttributes(xNode, xAttacker);
        // From here on pxNode is the stored node, as xNode has been moved from. A null result
        // means the node was not stored, and the attack is dropped.
        pxNode = AppendScoreNode(std::move(xNode));
        if (!pxNode)
            return;
    }
    // The wait is only ever lengthened: with 0.5 s left and a settle time of 2 s it becomes 2 s,
    // while 3 s left stays 3 s.
    if (pxNode->m_fTimeRemaining < rxAttack.m_fSettleTime)
        pxNode->m_fTimeRemaining = rxAttack.m_fSettleTime;
    // These flags gather over the node's life. A later use without a ricochet or penetration does
    // not clear what an earlier one set.
    pxNode->m_uShotFlagsA |= rxAttack.m_bRicochet ? Bit(25) : 0u;
    pxNode->m_usFlags |= static_cast<uint16_t>((rxAttack.m_bFlag8 ? ZT_AttackFlags::kuFlag8 : 0u) |
                                               (rxAttack.m_bPenetrated ? ZT_AttackFlags::kuPenetrated : 0u));
    // Runs for the use that opened the node as well as for later ones.
    if (rxAttack.m_ucAttackType == ZT_ATTACK_TYPE_EXPLOSIVE)
        RecordDetonation(*pxNode, rxAttack);
}

void ZT_StatTracker::InitialiseScoreNodeAttributes(ScoreNode& rxNode, ZT_StatTracker_AttackerFacts const& rxAttacker)
{
    using namespace ZT_StatTracker_Attacks_Local;
    // An attack type of 0 is the standard one. Bit 31 and the snap shot bit can be set for that
    // type alone.
    bool const bStandard = (rxNode.m_usFlags & ZT_AttackFlags::kuAttackTypeMask) == 0;
    Assign(rxNode.m_uShotFlagsB, 31, bStandard && rxAttacker.m_ucStance == 1);
    // Both values must be above zero, which rules out a dead attacker and a division by zero. The
    // limit is exclusive: 24 of 100 sets the bit, 25 of 100 does not.
    Assign(rxNode.m_uShotFlagsB, 30, rxAttacker.m_fHealth > 0.0f && rxAttacker.m_fMaxHealth > 0.0f &&
                                         rxAttacker.m_fHealth / rxAttacker.m_fMaxHealth < kfLowHealth);
    if (bStandard)
        Assign(rxNode.m_uShotFlagsA, 12, rxAttacker.m_fAimingTime > 0.0f && rxAttacker.m_fAimingTime < kfSnapShot);
    // A timer of exactly 0 does not count as a quick second aim, nor does a full second.
    Assign(rxNode.m_uShotFlagsA, 5, rxAttacker.m_fSecondAimingTimer > 0.0f && rxAttacker.m_fSecondAimingTimer < 1.0f);
    Assign(rxNode.m_uShotFlagsA, 6, rxAttacker.m_bInFoliage);
    // The stance fills the top three bits, which are cleared first: stance 2 becomes 0x40000000.
    rxNode.m_uShotFlagsA = (rxNode.m_uShotFlagsA & ~(7u << 29)) | (static_cast<uint32_t>(rxAttacker.m_ucStance & 7u) << 29);
    // Kept so that FinaliseScoreNode can tell whether detection rose after the attack.
    rxNode.m_ucVisibilityAtAttack = rxAttacker.m_ucDetectionLevel;
    // Provisional: FinaliseScoreNode clears this bit if the attacker has been seen by then or
    // nothing was killed.
    Assign(rxNode.m_uShotFlagsB, 1, !rxAttacker.m_bSeen);
}

void ZT_StatTracker::FinaliseScoreNode(ScoreNode& rxNode)
{
    using namespace ZT_StatTracker_Attacks_Local;
    // Past 2,000 m the distance is not trusted: its flags stay as they were.
    if (rxNode.m_fDistance <= kfMaxFlaggedDistance)
    {
        // The two distance flags exclude each other: 180 sets bit 28 alone, and 200 or more sets
        // bit 29 alone.
        Assign(rxNode.m_uShotFlagsB, 29, rxNode.m_fDistance >= kfExtremeDistance);
        Assign(rxNode.m_uShotFlagsB, 28, rxNode.m_fDistance >= kfLongDistance && rxNode.m_fDistance < kfExtremeDistance);
    }
    N::AttackerFacts const xNow = N::Get().GetPlayerInfo(rxNode.m_uPlayerInfo);
    // Set when detection has risen since the attack. A level of 100 also sets it when it was
    // already 100 at the time of the attack.
    Assign(rxNode.m_uShotFlagsA, 22,
           xNow.m_ucDetectionLevel > rxNode.m_ucVisibilityAtAttack || xNow.m_ucDetectionLevel == 100);
    if (xNow.m_bSeen || rxNode.m_ucKills == 0)
        rxNode.m_uShotFlagsB &= ~Bit(1);
}

void ZT_StatTracker::ProcessAttack(ScoreNode const& rxNode)
{
    using namespace ZT_StatTracker_Attacks_Local;
    // Expects a finalised node, since both steps and the message read flags that FinaliseScoreNode
    // settles.
    AddToServerData(rxNode);
    AddToPlayerInfo(rxNode);
    // Most payloads fit a buffer on the stack; one with long vectors gets
    // a stream that grows.
    unsigned char aucBuffer[kuPayloadBuffer];
    if (PayloadBound(rxNode) <= sizeof aucBuffer)
    {
        Tolva_Chunk_Memory_Stream xOut(static_cast<void*>(aucBuffer), static_cast<unsigned int>(sizeof aucBuffer));
        PackScoreNodeToStream(xOut, rxNode);
        // Only the bytes written so far are sent, as given by the stream position, not the whole
        // buffer.
        N::Get().SendToPlayer(kusApplyAttackScore, 11u, rxNode.m_uPlayerInfo, aucBuffer, xOut.GetPosition());
        return;
    }
    Tolva_Chunk_Memory_Stream xOut(128u);
    PackScoreNodeToStream(xOut, rxNode);
    N::Get().SendToPlayer(kusApplyAttackScore, 11u, rxNode.m_uPlayerInfo, xOut.GetBuffer(), xOut.GetPosition());
}

void ZT_StatTracker::UpdateScoreNodes(float fGameTime)
{
    using namespace ZT_StatTracker_Attacks_Local;
    if (!ZT_Settings::s_bIsServer)
        return;
    N const& rxNeighbours = N::Get();
    ZT_StatTracker_ForEachScoreNode([&](ScoreNode& rxNode) {
        // While the bullet camera follows this shot its countdown stands still, so the score is
        // not handed out before the camera is done.
        if (rxNeighbours.IsBulletCameraFollowing(rxNode.m_uPlayerInfo, rxNode.m_uShotIdentifier))
            return false;
        rxNode.m_fTimeRemaining -= fGameTime;
        if (rxNode.m_fTimeRemaining > 0.0f)
            return false;
        // When the game is ending, a node that runs out is neither finalised nor processed, yet
        // the callback still returns true for it.
        if (!ZT_Settings::s_bGameEnding)
        {
            FinaliseScoreNode(rxNode);
            ProcessAttack(rxNode);
        }
        return true;
    });
}
