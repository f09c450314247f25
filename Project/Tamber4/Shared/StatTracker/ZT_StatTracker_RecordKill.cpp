// The kill record: what killing one victim adds to the attack's score node,
// the level's enemy count and the players' scoreboard blocks. The facts
// about victim, killer and attacker come from the layers that own them
// (ZT_StatTracker_KillFacts).
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_KillFacts.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_ScoreNode.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_State.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"

#include <cmath>

namespace ZT_StatTracker_RecordKill_Local
{
namespace
{
typedef ZT_StatTracker_Neighbours N;
typedef ZT_StatTracker_KillFacts Facts;
typedef ZT_StatTracker::ScoreNode Node;

// Positions of two byte counters in a lobby player's server data block.
constexpr unsigned int kuDeaths = 306;
constexpr unsigned int kuLivesUsed = 307;
constexpr unsigned int kuStanceShift = 26;
// The stance takes bits 26 to 28 of m_uShotFlagsA. The value 4 in that field means no victim has
// filled it in yet.
constexpr uint32_t kuStanceMask = 7u << kuStanceShift;
constexpr uint32_t kuStanceNotSet = 4u << kuStanceShift;
constexpr float kfHeightDifference = 2.5f;
constexpr float kfDamageAssist = 0.5f;
constexpr float kfNearObjective = ZT_StatTracker_KillFacts::kfNearObjectiveDistance;
constexpr float kfWhisperDistance = 150.0f;
constexpr float kfDistractedAge = 1.0f;
constexpr unsigned char kucMovementMidAir = 10;
constexpr unsigned int kuNoGuid = ZT_EntityDamage::kuNoGuid;

uint32_t Bit(unsigned int uBit) { return 1u << uBit; }
// Only ever turns a bit on, so over an attack with several victims one that qualifies is enough.
// Assign also turns the bit off, leaving the answer of the latest victim. Swapping one for the
// other changes what a multiple kill reports.
void SetIf(uint32_t& ruWord, unsigned int uBit, bool bSet) { ruWord |= bSet ? Bit(uBit) : 0u; }
void Assign(uint32_t& ruWord, unsigned int uBit, bool bSet) { ruWord = (ruWord & ~Bit(uBit)) | (bSet ? Bit(uBit) : 0u); }

// Both ends belong to the range.
bool InRange(unsigned int u, unsigned int uLow, unsigned int uHigh) { return u >= uLow && u <= uHigh; }

// The game mode is read once, when the object is made, so the steps of one kill that share it
// judge by the same mode. Coop also asks the settings at each call.
struct Mode
{
    unsigned int m_uMode = ZT_Settings::GetGameMode();
    bool Adversarial() const { return ZT_GameMode::IsAdversarialMP(m_uMode); }
    bool Survival() const { return ZT_GameMode::IsSurvival(m_uMode); }
    bool Team() const { return ZT_GameMode::IsTeamBased(m_uMode); }
    bool Coop() const { return ZT_Settings::IsCoop() || ZT_GameMode::IsAsymmetricalCoop(m_uMode); }
    bool Is(GameMode eMode) const { return m_uMode == eMode; }
};

// Step 2: deaths and lives used of a player victim; true when the killer
// scores (not the victim himself, nor a teammate).
bool RecordVictimDeath(ZT_EntityDamage_RequestVictim const& rxRequest, Facts const& rxFacts, Mode const& rxMode,
                       bool& rbLivesExhausted)
{
    N& rxNeighbours = N::Get();
    if ((rxMode.Adversarial() || rxMode.Survival()) && rxFacts.m_xVictim.m_bPlayer && rxFacts.m_bVictimHasLobbyPlayer)
    {
        // The block is copied out, changed and written back whole; if it can't be fetched, neither
        // counter changes and no message is sent.
        unsigned char aucData[N::kuServerDataBytes];
        if (rxNeighbours.GetLobbyServerData(rxFacts.m_uVictimLobbyPlayer, aucData))
        {
            ++aucData[kuDeaths];
            ++aucData[kuLivesUsed];
            // Tests for equality, so the message goes out on the death that reaches the limit and
            // not on later ones: with three lives, on the third. RecordPositionAndMode turns
            // rbLivesExhausted into bit 14 of m_uShotFlagsA.
            if (rxMode.Is(GAMEMODE_LAST_MAN_STANDING) && aucData[kuLivesUsed] == ZT_Settings::GetGameModeRules().GetNumberOfLMSLives())
            {
                uint32_t const uPlayer = rxFacts.m_uVictimLobbyPlayer;
                rxNeighbours.SendToPlayer(ZT_StatTracker::kusLivesExhausted, 8u, uPlayer, &uPlayer, sizeof uPlayer);
                rbLivesExhausted = true;
            }
            rxNeighbours.SetLobbyServerData(rxFacts.m_uVictimLobbyPlayer, aucData);
        }
    }
    // Killing oneself comes after the death counters, so it still costs a life. It names the
    // victim in the score node but scores nothing.
    if (rxFacts.m_uKillerGuid == rxRequest.m_uVictimGuid)
    {
        if (Node* const pxNode = ZT_StatTracker::FindScoreNode(rxRequest.m_uAttackID))
            pxNode->m_uNotableVictim = rxRequest.m_uVictimGuid;
        return false;
    }
    // Both sides need a lobby player for a team kill, so a victim without one still scores even
    // when the team numbers match.
    bool const bTeamKill = (rxMode.Team() || rxMode.Survival()) && rxFacts.m_bKillerHasLobbyPlayer &&
                           rxFacts.m_bVictimHasLobbyPlayer && rxFacts.m_uKillerTeam == rxFacts.m_uVictimTeam;
    return !bTeamKill;
}

// Steps 3b-3e: special states, first blood, adversarial flags, the notable
// victim and its stance.
void RecordVictimState(Node& rxNode, ZT_EntityDamage_RequestVictim const& rxRequest, Facts const& rxFacts,
                       Mode const& rxMode)
{
    ZT_StatTracker_State& rxState = ZT_StatTracker_GetState();
    // Masking off the lowest bit accepts movement states 10 and 11 alike.
    SetIf(rxNode.m_uShotFlagsA, 3,
          (rxFacts.m_ucVictimMovementState & ~1u) == kucMovementMidAir || rxFacts.m_ucVictimSecondaryState == 3);
    // The flag is shared by the whole tracker and cleared here, so only one scoring kill gets the
    // bit until it is set again.
    if (rxState.m_bFirstBlood)
    {
        rxNode.m_uShotFlagsA |= Bit(4);
        rxState.m_bFirstBlood = false;
    }
    if (rxMode.Adversarial())
    {
        SetIf(rxNode.m_uShotFlagsA, 1, rxFacts.m_bVictimInTakedown && !rxFacts.m_bAttackerInTakedown);
        SetIf(rxNode.m_uShotFlagsA, 2, rxFacts.m_bVictimIsLeader);
        SetIf(rxNode.m_uShotFlagsA, 7, rxFacts.m_xVictim.m_bPlayer);
        if (ZT_Settings::GetGameModeRules().GetScoreMode() == 3)
        {
            // m_ucKills already includes this victim. With 3 kills at 100 points and an attacker
            // score of 4700, the sum is 5000 and reaches a limit of 5000. The 64-bit type keeps
            // the product from overflowing an int.
            long long const llScore = static_cast<long long>(rxNode.m_ucKills) *
                                          ZT_Settings::GetGameModeRules().GetKillScore() +
                                      rxFacts.m_iAttackerScore;
            Assign(rxNode.m_uShotFlagsB, 0, llScore >= rxFacts.m_iScoreLimit);
        }
    }
    // The notable victim: a player before anyone else, else the one least
    // aware of the attacker.
    N const& rxNeighbours = N::Get();
    float fCurrent = 0.0f;
    float fThis = 0.0f;
    // If either awareness can't be read, the new victim takes the place. It also does on a tie:
    // 0.4 against 0.4 replaces the earlier victim, 0.6 against 0.4 does not.
    bool const bNotable = rxFacts.m_xVictim.m_bPlayer ||
                          !rxNeighbours.GetAwareness(rxNode.m_uNotableVictim, rxRequest.m_uSourceGuid, fCurrent) ||
                          !rxNeighbours.GetAwareness(rxRequest.m_uVictimGuid, rxRequest.m_uSourceGuid, fThis) ||
                          !(fThis > fCurrent);
    if (bNotable)
        rxNode.m_uNotableVictim = rxRequest.m_uVictimGuid;
    // The first victim with a stance other than 4 fills the field, and later victims of the attack
    // leave it alone.
    if ((rxNode.m_uShotFlagsA & kuStanceMask) == kuStanceNotSet)
        rxNode.m_uShotFlagsA = (rxNode.m_uShotFlagsA & ~kuStanceMask) |
                               (static_cast<uint32_t>(rxFacts.m_ucVictimStance & 7u) << kuStanceShift);
}

// Step 3f: the scoring category C.
unsigned int ScoringCategory(Node& rxNode, ZT_EntityDamage_RequestVictim const& rxRequest, Facts const& rxFacts)
{
    // Replaces the attack type in the node's flags instead of adding to it, as leftover bits of an
    // earlier type would combine into a different one.
    rxNode.m_usFlags = static_cast<uint16_t>((rxNode.m_usFlags & ~ZT_AttackFlags::kuAttackTypeMask) |
                                             ((rxRequest.m_ucAttackType & 7u) << ZT_AttackFlags::kuAttackTypeShift));
    if (rxRequest.m_ucAttackType == ZT_ATTACK_TYPE_MELEE && rxFacts.m_bNonLethalMelee && !rxFacts.m_bVictimIncapacitated)
        rxNode.m_ucExtraFlags |= 1u << 1;
    // Environment kills, and explosive ones whose damaging category is below 6, are filed under
    // 28. An explosion with category 4 gives 28, one with category 11 stays 11.
    if (rxRequest.m_ucAttackType == ZT_ATTACK_TYPE_ENVIRONMENT ||
        (rxRequest.m_ucAttackType == ZT_ATTACK_TYPE_EXPLOSIVE && rxFacts.m_uDamagingCategory < 6))
        return 28;
    return rxFacts.m_uDamagingCategory;
}

// Steps 3i-3j: distraction, mid-air and whisper kills.
void RecordVictimCircumstances(Node& rxNode, ZT_EntityDamage_RequestVictim const& rxRequest, Facts const& rxFacts)
{
    if (!rxFacts.m_xVictim.m_bPlayer)
    {
        // The investigation must have lasted longer than kfDistractedAge. Kinds 19 and 20 count by
        // themselves, kind 13 only in that one sub-state.
        bool const bDistracted =
            rxFacts.m_fInvestigationAge > kfDistractedAge &&
            (rxFacts.m_ucInvestigationKind == 19 || rxFacts.m_ucInvestigationKind == 20 ||
             (rxFacts.m_ucInvestigationKind == 13 && rxFacts.m_uInvestigationSubState == 0x00010001u));
        SetIf(rxNode.m_uShotFlagsB, 18, bDistracted);
        SetIf(rxNode.m_uShotFlagsB, 16, rxFacts.m_bVictimInMidAirSequence);
    }
    // Applies to players as well. For other victims it adds to the sequence test above and can't
    // clear a bit that test has set.
    SetIf(rxNode.m_uShotFlagsB, 16,
          rxFacts.m_ucVictimMovementState == kucMovementMidAir && rxRequest.m_ucAttackType != ZT_ATTACK_TYPE_FALL_TO_DEATH);
    // m_fDistance is the node's distance, not this request's, so RecordScoringKill has to record
    // the kill distance before it gets here. Exactly 150 isn't enough.
    SetIf(rxNode.m_uShotFlagsB, 21, (rxNode.m_usFlags & ZT_AttackFlags::kuSilent) && rxNode.m_fDistance > kfWhisperDistance);
}

// Step 3k: explosive or direct kill, relocation bonus, hit location, category.
void RecordKillKind(Node& rxNode, ZT_EntityDamage_RequestVictim const& rxRequest, Facts const& rxFacts,
                    unsigned int uCategory)
{
    // An explosive kill is counted apart from direct kills and brings no relocation level or hit
    // location, though its category is still listed below.
    if (rxRequest.m_ucAttackType == ZT_ATTACK_TYPE_EXPLOSIVE)
        ++rxNode.m_ucExplosiveKills;
    else
    {
        if (InRange(uCategory, 2, 9))
        {
            unsigned int const uLevel = N::Get().TellRelocationKill(rxFacts.m_uAttackerGuid,
                                                                    (rxNode.m_usFlags & ZT_AttackFlags::kuScoped) != 0);
            // The relocation level uses the low three bits and is capped at 7, so a level of 9 is
            // stored as 7. The upper bits are kept because RecordPositionAndMode uses bit 7 of the
            // same byte.
            rxNode.m_ucMultiplier = static_cast<uint8_t>((rxNode.m_ucMultiplier & ~7u) | (uLevel < 7u ? uLevel : 7u));
            if (rxRequest.m_cShotLocation != ZT_SHOT_LOCATION_NONE)
                ZT_StatTracker_AddValueToScoreNodeVector<uint8_t>(rxNode.m_axHitLocations,
                                                                  static_cast<uint8_t>(rxRequest.m_cShotLocation));
        }
        ++rxNode.m_ucDirectKills;
    }
    // The upper end includes the 28 that ScoringCategory gives out; a category of 0 isn't listed.
    if (InRange(uCategory, 1, 28))
        ZT_StatTracker_AddValueToScoreNodeVector<uint32_t>(rxNode.m_axItemCategories, uCategory);
}

// Step 3l: the enemy type, a variant victim's types mapped to theirs.
uint8_t EnemyType(Facts const& rxFacts)
{
    if (rxFacts.m_bVictimVariant)
    {
        // The two tables pair up by position and must keep the same length: type 3 is third in the
        // first and becomes 20, type 14 becomes 22. A type not in the first table is returned as
        // it is.
        static constexpr uint8_t kaucFrom[] = {1, 2, 3, 4, 5, 14};
        static constexpr uint8_t kaucTo[] = {21, 19, 20, 23, 24, 22};
        for (unsigned int i = 0; i < sizeof kaucFrom; ++i)
            if (rxFacts.m_ucEnemyType == kaucFrom[i])
                return kaucTo[i];
    }
    return rxFacts.m_ucEnemyType;
}

// Steps 3m-3t: heights, seats, focus, tags, investigation, mode flags.
void RecordPositionAndMode(Node& rxNode, Facts const& rxFacts, Mode const& rxMode, bool bLivesExhausted)
{
    // Goes by the item that fired, not the damaging category used for scoring. Firing categories
    // 10 to 13 and dynamite get no height flags.
    if (!InRange(rxFacts.m_uFiringCategory, 10, 13) && !rxFacts.m_bFiringItemIsDynamite)
    {
        // Heights grow downwards: a victim below has the larger value.
        SetIf(rxNode.m_uShotFlagsB, 8, rxFacts.m_fVictimHeight - rxFacts.m_fAttackerHeight > kfHeightDifference);
        // With the attacker at 10 and the victim at 14 the difference of 4 sets bit 8 of
        // m_uShotFlagsB; the reverse sets this one. A victim at 12 sets neither.
        SetIf(rxNode.m_uShotFlagsA, 8, rxFacts.m_fAttackerHeight - rxFacts.m_fVictimHeight > kfHeightDifference);
    }
    // Victims outside a vehicle seat leave the bit alone; among seated ones the latest decides.
    if (rxFacts.m_bVictimInVehicleSeat)
        Assign(rxNode.m_uShotFlagsB, 4, rxFacts.m_bVictimVehicleDriverFlag);
    if (rxFacts.m_bTargetFocusComplete)
        rxNode.m_usFlags |= ZT_AttackFlags::kuTargetFocus;
    if (rxFacts.m_bVictimTagged)
        ++rxNode.m_ucTaggedKills;
    SetIf(rxNode.m_uShotFlagsB, 7,
          rxFacts.m_ucInvestigationKind == 10 || rxFacts.m_ucInvestigationKind == 11 || rxFacts.m_ucInvestigationKind == 23);
    // In elimination the VIP bit takes the place of the multiplier flag, which is set in the other
    // modes only.
    if (rxMode.Is(GAMEMODE_ELIMINATION))
        SetIf(rxNode.m_uShotFlagsB, 9, rxFacts.m_bVictimIsEnemyVIP);
    else if (rxFacts.m_bVictimMultiplierActorFlag)
        rxNode.m_ucMultiplier |= 1u << 7;
    if (rxMode.Is(GAMEMODE_LAST_MAN_STANDING))
    {
        if (rxFacts.m_bAttackerTeamLastMan)
        {
            rxNode.m_uShotFlagsB |= Bit(3);
            SetIf(rxNode.m_uShotFlagsA, 13, rxFacts.m_bTeammateNextToRespawn);
        }
        SetIf(rxNode.m_uShotFlagsA, 14, bLivesExhausted);
    }
    if (rxMode.Is(GAMEMODE_SNUFF_BOX))
    {
        Assign(rxNode.m_uShotFlagsB, 11, rxFacts.m_bVictimInSnuffBoxState1);
        Assign(rxNode.m_uShotFlagsB, 10, rxFacts.m_bSnuffBoxOfAttackerTeam);
        // Needs all three conditions for this same victim. RecordPlayerKill leaves bit 26 alone in
        // this mode so that its own zone test doesn't add to the result.
        SetIf(rxNode.m_uShotFlagsB, 26, rxFacts.m_bVictimInSnuffBoxState1 && rxFacts.m_bSnuffBoxOfAttackerTeam &&
                                            rxFacts.m_fSnuffBoxDistance <= kfNearObjective);
    }
}

// Step 3u: tag and damage assists of the attacker's teammates.
void RecordAssists(Node& rxNode, Facts const& rxFacts, Mode const& rxMode)
{
    // Modes that are neither cooperative nor team based have no assists, and the attacker state
    // bit below isn't set in them either.
    if (!rxMode.Coop() && !rxMode.Team())
        return;
    SetIf(rxNode.m_uShotFlagsB, 22, rxFacts.m_ucAttackerState == 3);
    N& rxNeighbours = N::Get();
    for (Facts::Teammate const& rxMate : rxFacts.m_axTeammates)
    {
        bool const bTag = rxMate.m_bTaggedVictim;
        // Half of the damage scale is already enough, as 0.5 itself counts. A teammate can earn
        // the tag and the damage assist for the same victim, both carried by one message.
        bool const bDamage = rxMate.m_fDamageToVictim >= kfDamageAssist;
        if (!bTag && !bDamage)
            continue;
        SetIf(rxNode.m_uShotFlagsB, 6, bTag);
        ZT_StatTracker::AssistMessage const xAssist = {rxMate.m_uPlayerGuid, static_cast<uint8_t>(bDamage),
                                                       static_cast<uint8_t>(bTag), {0, 0}};
        // The local teammate's assist is applied directly, a remote one's is sent as a message
        // with the same content. The lobby counters below are updated in both cases.
        if (rxMate.m_bLocal)
            ZT_StatTracker::ApplyAssistScore(xAssist);
        else
            rxNeighbours.SendToPlayer(ZT_StatTracker::kusAssist, 11u, rxMate.m_uPlayerGuid, &xAssist, sizeof xAssist);
        rxNeighbours.AddLobbyAssists(rxMate.m_uPlayerGuid, bTag, bDamage,
                                     rxMode.Is(GAMEMODE_TOUCH_THE_FLAG) && (rxNode.m_uShotFlagsB & Bit(26)));
    }
}

// Step 4: adversarial kills of players.
void RecordPlayerKill(Node& rxNode, ZT_EntityDamage_RequestVictim const& rxRequest, Facts const& rxFacts,
                      Mode const& rxMode)
{
    // Relies on RecordKillKind having counted this kill already: an attacker with no health left
    // gets the bit once the attack has an explosive kill.
    SetIf(rxNode.m_uShotFlagsB, 13, rxNode.m_ucExplosiveKills && rxFacts.m_fAttackerHealth <= 0.0f);
    // Snuff box kills had bit 26 decided in RecordPositionAndMode.
    if (!rxMode.Is(GAMEMODE_SNUFF_BOX))
        SetIf(rxNode.m_uShotFlagsB, 26, rxFacts.m_bVictimNearAttackerZone);
    // Rivalries and unique kills are kept between two player infos, so both must be known. The
    // flag tests after this block don't need them.
    if (rxFacts.m_uAttackerPlayerInfo != kuNoGuid && rxFacts.m_uVictimPlayerInfo != kuNoGuid)
    {
        N& rxNeighbours = N::Get();
        N::RivalryResult const xRivalry =
            rxNeighbours.UpdateRivalries(rxFacts.m_uAttackerPlayerInfo, rxFacts.m_uVictimPlayerInfo);
        // A rivalry started by one victim stays marked for the whole attack, while payback and
        // punisher follow the latest victim.
        SetIf(rxNode.m_uShotFlagsB, 12, xRivalry.m_bStarted);
        Assign(rxNode.m_uShotFlagsB, 15, xRivalry.m_bPayback);
        Assign(rxNode.m_uShotFlagsB, 14, xRivalry.m_bPunisher);
        SetIf(rxNode.m_uShotFlagsB, 19, rxFacts.m_bAttackerStateFlag16);
        SetIf(rxNode.m_uShotFlagsB, 20, rxFacts.m_bVictimStateFlag16);
        SetIf(rxNode.m_uShotFlagsB, 25, rxRequest.m_ucAttackType == ZT_ATTACK_TYPE_MELEE && rxFacts.m_ucVictimState == 1);
        // The call also adds the victim to the attacker's record, so it has to run for each kill
        // here and not only when the bit is wanted.
        SetIf(rxNode.m_uShotFlagsA, 10,
              rxNeighbours.AddUniquePlayerKilled(rxFacts.m_uAttackerPlayerInfo, rxFacts.m_uVictimPlayerInfo));
    }
    // The value 1 marks the kill in bit 26 of m_uShotFlagsB, 2 in bit 15 of m_uShotFlagsA; other
    // values mark nothing.
    if (ZT_GameMode::IsFlagBased(rxMode.m_uMode) && rxFacts.m_iNearFlag == 1)
        rxNode.m_uShotFlagsB |= Bit(26);
    else if (ZT_GameMode::IsFlagBased(rxMode.m_uMode) && rxFacts.m_iNearFlag == 2)
        rxNode.m_uShotFlagsA |= Bit(15);
}

// Step 5: survival command posts.
void RecordCommandPosts(Node& rxNode, Facts const& rxFacts)
{
    // The bits add up over the posts: the attacker may be inside one while the victim is near
    // another, and both are recorded. Inactive posts and those in state 2 are left out.
    for (Facts::CommandPost const& rxPost : rxFacts.m_axCommandPosts)
    {
        if (!rxPost.m_bActive || rxPost.m_ucState == 2)
            continue;
        SetIf(rxNode.m_uShotFlagsB, 23, rxPost.m_bAttackerInside);
        SetIf(rxNode.m_uShotFlagsB, 26, rxPost.m_fVictimDistance < kfNearObjective);
        if (rxPost.m_ucState == 1)
            SetIf(rxNode.m_uShotFlagsB, 24, rxPost.m_bVictimInAssignedSquad);
    }
}

// Step 3, for a victim that scores.
void RecordScoringKill(Node& rxNode, ZT_EntityDamage_RequestVictim const& rxRequest, Facts const& rxFacts,
                       Mode const& rxMode, bool bLivesExhausted)
{
    // Counted first because RecordVictimState multiplies m_ucKills by the kill score to see
    // whether the limit is reached.
    ++rxNode.m_ucKills;
    rxNode.m_usFlags |= ZT_AttackFlags::kuDamaged;
    RecordVictimState(rxNode, rxRequest, rxFacts, rxMode);
    unsigned int const uCategory = ScoringCategory(rxNode, rxRequest, rxFacts);
    unsigned int const uFiring = rxFacts.m_uFiringCategory;
    // Has to come before RecordVictimCircumstances, which compares the node's distance with the
    // whisper limit. Firing categories 2 to 9 record a distance, but only 2 to 5 go on to the
    // long-shot and weapon-use checks.
    if (InRange(uFiring, 2, 9))
        ZT_StatTracker_RecordKillDistance(rxNode, rxRequest.m_fShotDistance);
    if (InRange(uFiring, 2, 5))
        ZT_StatTracker_RecordFirearmUse(rxNode, rxFacts.m_uAttackerPlayerInfo, rxRequest.m_fShotDistance);
    RecordVictimCircumstances(rxNode, rxRequest, rxFacts);
    RecordKillKind(rxNode, rxRequest, rxFacts, uCategory);
    ZT_StatTracker_AddValueToScoreNodeVector<uint8_t>(rxNode.m_axEnemyTypes, EnemyType(rxFacts));
    RecordPositionAndMode(rxNode, rxFacts, rxMode, bLivesExhausted);
    RecordAssists(rxNode, rxFacts, rxMode);
}
} // namespace
} // namespace ZT_StatTracker_RecordKill_Local

// Adds a kill's distance to the attack's total and keeps the shortest as m_fDistance: shots of 80,
// 50 and 120 leave 50, with a total of 250.
void ZT_StatTracker_RecordKillDistance(ZT_StatTracker::ScoreNode& rxNode, float fShotDistance)
{
    // Written as a negated comparison so that NaN is refused together with negative values. One
    // such value would otherwise spoil the total for good.
    if (!(fShotDistance >= 0.0f) || !std::isfinite(fShotDistance))
        return;
    rxNode.m_fTotalDistance += fShotDistance;
    // A stored distance of 0 counts as unset and is replaced by the next one.
    if (!(rxNode.m_fDistance > 0.0f && rxNode.m_fDistance < fShotDistance))
        rxNode.m_fDistance = fShotDistance;
}

void ZT_StatTracker_RecordFirearmUse(ZT_StatTracker::ScoreNode& rxNode, unsigned int uPlayerInfo, float fShotDistance)
{
    using namespace ZT_StatTracker_RecordKill_Local;
    // The mode is tested first on purpose: the second call stores a new longest shot, so outside
    // cooperative play it must not run.
    if (Mode().Coop() && ZT_StatTracker::RecordLongShotOnServerPlayerInfo(uPlayerInfo, fShotDistance))
        rxNode.m_uShotFlagsB |= Bit(17);
    // Every server player info registers the item, and the bit is set if it is new to at least one
    // of them.
    if (N::Get().RegisterWeaponUsed(rxNode.m_uFiringItem))
        rxNode.m_ucExtraFlags |= 1u << 3;
}

// Runs the steps in order: fetch the facts, lower the enemy count, record the death, then write to
// the attack's score node. Each early return keeps what was done before it. rfDistance is written
// only at the end, so callers must give it a starting value.
void ZT_StatTracker::RecordKill(ZT_EntityDamage_RequestVictim const& rxRequest, float& rfDistance)
{
    using namespace ZT_StatTracker_RecordKill_Local;
    Facts xFacts;
    if (!N::Get().GetKillFacts(rxRequest, xFacts))
        return;
    // Done before the scoring tests, so an enemy that killed itself or whose kill doesn't score
    // still leaves the count.
    if (ZT_StatTracker_IsEnemyActor(xFacts.m_xVictim, false))
        ReduceNumberOfEnemyActors();
    Mode const xMode;
    bool bLivesExhausted = false;
    if (!RecordVictimDeath(rxRequest, xFacts, xMode, bLivesExhausted))
        return;
    Node* const pxNode = FindScoreNode(rxRequest.m_uAttackID);
    // The score node is looked up even for kills that won't score, so a missing one is tested here
    // with the other reasons to stop.
    if (!xFacts.m_xVictim.m_bScoringTarget || xFacts.m_uAttackerGuid == kuNoGuid ||
        xFacts.m_uAttackerGuid == rxRequest.m_uVictimGuid || !pxNode)
        return;
    // Without an instigator, a victim that is its own source adds no scoring kill. The player and
    // command post steps below still run for it.
    if (!(rxRequest.m_uInstigatorGuid == kuNoGuid && rxRequest.m_uVictimGuid == rxRequest.m_uSourceGuid))
        RecordScoringKill(*pxNode, rxRequest, xFacts, xMode, bLivesExhausted);
    if (xMode.Adversarial() && xFacts.m_xVictim.m_bPlayer)
        RecordPlayerKill(*pxNode, rxRequest, xFacts, xMode);
    if (xMode.Survival())
        RecordCommandPosts(*pxNode, xFacts);
    rfDistance = pxNode->m_fDistance;
}

// The distance RecordKill hands back isn't needed here. The knock-out bit is set whenever the
// attack has a score node, even if RecordKill stopped early and scored nothing.
void ZT_StatTracker::RecordKnockOutKill(ZT_EntityDamage_RequestVictim const& rxRequest)
{
    float fDistance = 0.0f;
    RecordKill(rxRequest, fDistance);
    if (ScoreNode* const pxNode = FindScoreNode(rxRequest.m_uAttackID))
        pxNode->m_ucExtraFlags |= 1u << 4;
}

// Stores the shot only if it is strictly longer than the player's longest: against 320, another
// 320 returns false and 321 is stored. The negated test turns NaN away too.
bool ZT_StatTracker::RecordLongShotOnServerPlayerInfo(unsigned int uPlayerInfo, float fDistance)
{
    ZT_StatTracker_Neighbours& rxNeighbours = ZT_StatTracker_Neighbours::Get();
    if (!(fDistance > rxNeighbours.GetLongestShot(uPlayerInfo)))
        return false;
    rxNeighbours.SetLongestShot(uPlayerInfo, fDistance);
    return true;
}
