// ZT_SpawnSystem: choosing a start point by score (co-operative and
// adversarial games) and the spawn score blueprint.
//
// One choice gathers the living actors once (ZT_SpawnScoreContext) and
// scores every valid start point against them; the records are sorted best
// first and one of the best five is drawn from the shared generator.
#include "Project/Tamber4/Game/Independent/Network/ZT_SpawnSystem.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_SnuffBoxSpawner.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Pickup/ZT_ServerEntity_Pickup.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_ServerEntity_Trap.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_MapRotation.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Entity/Intangible/Tolva_StartPoint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

namespace ZT_SpawnScoring_Local
{
namespace
{
// The records no player stands on first, in their order; answers how many
// there are, or uCount (all kept) when every one is occupied.
unsigned int KeepFreeStartPoints(ZT_StartPointInfo* paxRecords, unsigned int uCount)
{
    // Each free record is swapped down to the next free place, so free records keep their relative
    // order while occupied ones may change theirs. With occupied, free, free the result is 2 and
    // both free records lead. The exact comparison with 0 works because GetOccupiedPenalty returns
    // either a literal 0 or the whole penalty; a blueprint that sets the penalty to 0 therefore
    // makes every record count as free.
    unsigned int uFree = 0;
    for (unsigned int u = 0; u < uCount; ++u)
        if (paxRecords[u].afValues[ZT_StartPointInfo::OCCUPIED] == 0.0f)
            std::swap(paxRecords[uFree++], paxRecords[u]);
    return uFree == 0 ? uCount : uFree;
}

constexpr unsigned int kuParamStartTeam = Tolva_GetHashID("StartTeam");
constexpr unsigned int kuParamPlayer = Tolva_GetHashID("Player");
constexpr unsigned int kuParamSpawnScoreBP = Tolva_GetHashID("SpawnScoreBP");
constexpr unsigned int kuDefaultScoreBP = Tolva_GetHashID("Default");
constexpr float kfRadiansToDegrees = 57.29577951308232f;
// Tested against the actor's flags in GatherScoreContext; an actor carrying it is left out of the
// occupied and same-team terms but still counts for the enemy terms.
constexpr unsigned int kuActorFlagSkipFriendly = 4u;

// Full three-dimensional distance, so a start point on another floor is farther away than it looks
// on a map.
float Distance(Tolva_Vector_3 const& rxA, float const (&afB)[3])
{
    float const fX = rxA.x - afB[0];
    float const fY = rxA.y - afB[1];
    float const fZ = rxA.z - afB[2];
    return std::sqrt(fX * fX + fY * fY + fZ * fZ);
}

Tolva_Vector_3 NormalisedOrSame(Tolva_Vector_3 const& rx)
{
    float const fLength = std::sqrt(rx.x * rx.x + rx.y * rx.y + rx.z * rx.z);
    // A zero-length vector is handed back unchanged, which avoids a division by zero. Its dot
    // product with anything is then 0, which the facing term reads as a right angle.
    return fLength > 0.0f ? Tolva_Vector_3(rx.x / fLength, rx.y / fLength, rx.z / fLength) : rx;
}

// Weight x (1 - d / radius) inside the radius, 0 outside.
float LinearFalloff(float fDistance, float fRadius, float fWeight)
{
    // A radius of 0 turns a term off without dividing by it, because no distance is below 0. With
    // radius 20 and weight 50, a distance of 5 gives 37.5.
    return fDistance < fRadius ? fWeight * (1.0f - fDistance / fRadius) : 0.0f;
}

// Null when the start point names no blueprint; nothing stands in for it here, so callers choose
// their own default.
Tolva_Blueprint const* StartPointOwnBlueprint(Tolva_ServerEntity_StartPoint const& rxStart)
{
    return rxStart.GetBlueprintHash()
               ? Tolva_Blueprint_System::GetBlueprintByHashID(rxStart.GetBlueprintTypeHash(), rxStart.GetBlueprintHash())
               : nullptr;
}

// The start point's team after side swapping: t - 1 rotated by the round
// (and one more while the round is over), a signed remainder.
int RotatedStartTeam(int iTeamParam, unsigned int uMode)
{
    // The parameter counts teams from 1, while the game counts them from 0: parameter 1 is team 0
    // and parameter 2 is team 1. Without side swapping, parameter 0 becomes -1, which belongs to
    // no team.
    int iTeam = iTeamParam - 1;
    if (!ZT_GameMode::IsAdversarialMP(uMode) || !ZT_Settings::s_xGame.m_bSideSwapping)
        return iTeam;
    int const iTeams = static_cast<int>(ZT_GameMode::GetNoOfTeams(uMode));
    // Guards the remainder below against a mode that reports no teams.
    if (iTeams == 0)
        return iTeam;
    ZT_GameMode const& rxRules = ZT_Settings::GetGameModeRules();
    // Once a round is over, the next round's sides already apply. With two teams, parameter 2 is
    // team 1 in round 0 and (1 + 1) % 2 = 0 in round 1, or already in round 0 after it has ended.
    int const iRound = static_cast<int>(ZT_SpawnSystem::GetRoundNumber()) + (rxRules.IsRoundOver() ? 1 : 0);
    return (iTeam + iRound) % iTeams;
}
} // namespace
} // namespace ZT_SpawnScoring_Local

float ZT_StartPointInfo::GetScore() const
{
    // The result depends on the order of the Value enum: the loop takes everything from
    // ENEMY_PROXIMITY to SNUFF_PENALTY as a penalty, so a new bonus must not be placed inside that
    // range. A same-team bonus of 35 with a proximity penalty of 18.75 scores 16.25.
    float fScore = afValues[SAME_TEAM] + afValues[OWN_FLAG] + afValues[SNUFF_RING];
    float fPenalty = afValues[OCCUPIED];
    for (unsigned int u = ENEMY_PROXIMITY; u <= SNUFF_PENALTY; ++u)
        fPenalty += afValues[u];
    return fScore - fPenalty;
}

int ZT_StartPointInfo::Compare(void const* pA, void const* pB)
{
    float const fA = static_cast<ZT_StartPointInfo const*>(pA)->GetScore();
    float const fB = static_cast<ZT_StartPointInfo const*>(pB)->GetScore();
    // Compares instead of returning a difference, since a difference converted to int would make
    // scores of 10.4 and 10.1 look equal.
    return fA > fB ? -1 : (fA < fB ? 1 : 0);
}

// Starts from the defaults every time, so nothing from an earlier load survives, and a null
// blueprint leaves exactly the defaults.
void ZT_SpawnScoreParams::Load(Tolva_Blueprint const* pxBlueprint)
{
    *this = ZT_SpawnScoreParams();
    if (!pxBlueprint)
        return;
    struct Entry
    {
        unsigned int uName;
        float ZT_SpawnScoreParams::*pfValue;
    };
    // Pairs each parameter name with the float it fills. A new float value in the struct needs a
    // row here, or it will keep its default whatever the blueprint says.
    static constexpr Entry kaxEntries[] = {
        {Tolva_GetHashID("OccupiedDistance"), &ZT_SpawnScoreParams::fOccupiedDistance},
        {Tolva_GetHashID("OccupiedPenalty"), &ZT_SpawnScoreParams::fOccupiedPenalty},
        {Tolva_GetHashID("EnemyVicinityPenalty"), &ZT_SpawnScoreParams::fEnemyVicinityPenalty},
        {Tolva_GetHashID("EnemyVicinityDistance"), &ZT_SpawnScoreParams::fEnemyVicinityDistance},
        {Tolva_GetHashID("EnemyFacingPenalty"), &ZT_SpawnScoreParams::fEnemyFacingPenalty},
        {Tolva_GetHashID("EnemyFacingAngle"), &ZT_SpawnScoreParams::fEnemyFacingAngle},
        {Tolva_GetHashID("TrapVicinityDistance"), &ZT_SpawnScoreParams::fTrapVicinityDistance},
        {Tolva_GetHashID("TrapVicinityPenalty"), &ZT_SpawnScoreParams::fTrapVicinityPenalty},
        {Tolva_GetHashID("SameTeamDistance"), &ZT_SpawnScoreParams::fSameTeamDistance},
        {Tolva_GetHashID("SameTeamBonus"), &ZT_SpawnScoreParams::fSameTeamBonus},
        {Tolva_GetHashID("SameTeamTooCloseDistance"), &ZT_SpawnScoreParams::fSameTeamTooCloseDistance},
        {Tolva_GetHashID("SameTeamTooClosePenalty"), &ZT_SpawnScoreParams::fSameTeamTooClosePenalty},
        {Tolva_GetHashID("PreviousStartDistance"), &ZT_SpawnScoreParams::fPreviousStartDistance},
        {Tolva_GetHashID("PreviousStartPenalty"), &ZT_SpawnScoreParams::fPreviousStartPenalty},
        {Tolva_GetHashID("DeathPositionDistance"), &ZT_SpawnScoreParams::fDeathPositionDistance},
        {Tolva_GetHashID("DeathPositionPenalty"), &ZT_SpawnScoreParams::fDeathPositionPenalty},
        {Tolva_GetHashID("OwnFlagExclusionDistance"), &ZT_SpawnScoreParams::fOwnFlagExclusionDistance},
        {Tolva_GetHashID("OwnFlagDistance"), &ZT_SpawnScoreParams::fOwnFlagDistance},
        {Tolva_GetHashID("OwnFlagBonus"), &ZT_SpawnScoreParams::fOwnFlagBonus},
        {Tolva_GetHashID("EnemyFlagDistance"), &ZT_SpawnScoreParams::fEnemyFlagDistance},
        {Tolva_GetHashID("EnemyFlagPenalty"), &ZT_SpawnScoreParams::fEnemyFlagPenalty},
        {Tolva_GetHashID("OwnFlagExclusionPenalty"), &ZT_SpawnScoreParams::fOwnFlagExclusionPenalty},
        {Tolva_GetHashID("SnuffBoxInnerDistance"), &ZT_SpawnScoreParams::fSnuffBoxInnerDistance},
        {Tolva_GetHashID("SnuffBoxOuterDistance"), &ZT_SpawnScoreParams::fSnuffBoxOuterDistance},
        {Tolva_GetHashID("SnuffBoxRingBonus"), &ZT_SpawnScoreParams::fSnuffBoxRingBonus},
        {Tolva_GetHashID("SnuffBoxPenalty"), &ZT_SpawnScoreParams::fSnuffBoxPenalty},
        {Tolva_GetHashID("SnuffBoxFalloffDistance"), &ZT_SpawnScoreParams::fSnuffBoxFalloffDistance},
    };
    // The current value is passed as the fallback, so a parameter the blueprint lacks leaves its
    // default in place.
    for (Entry const& rxEntry : kaxEntries)
        this->*rxEntry.pfValue = pxBlueprint->GetParameterAsFloat(rxEntry.uName, this->*rxEntry.pfValue);
    // Read apart from the table because the table's member pointers only reach floats.
    bAlwaysApplyOwnFlagBonus = pxBlueprint->GetParameterAsBool(Tolva_GetHashID("AlwaysApplyOwnFlagBonus"), true);
}

// Finds the score blueprint through the game mode's blueprint. A blueprint made for this mode and
// level takes precedence over the mode's general one, and "Default" is used only when the mode has
// no blueprint at all.
Tolva_Blueprint const* ZT_SpawnSystem::GetScoreBPForLevel()
{
    unsigned int const uMode = ZT_Settings::GetGameMode();
    // Modes above GAMEMODE_CAMPAIGN are not looked up and go straight to the "Default" name.
    ZT_GameMode const* const pxRules = uMode <= GAMEMODE_CAMPAIGN ? ZT_GameMode_System::GetGameMode(uMode) : nullptr;
    Tolva_Blueprint const* const pxMode =
        pxRules ? Tolva_Blueprint_System::GetBlueprintByHashID(ZT_GameMode::kuBlueprintType, pxRules->GetBPHash()) : nullptr;
    unsigned int uScoreName = ZT_SpawnScoring_Local::kuDefaultScoreBP;
    if (pxMode)
    {
        char acName[512];
        std::snprintf(acName, sizeof acName, "%s_%s", ZT_MapRotation::GetGameModeAbbreviatedName(uMode), ZT_Settings::s_acLevelName);
        Tolva_Blueprint const* const pxLevel = Tolva_Blueprint_System::GetBlueprintByHashID(ZT_GameMode::kuBlueprintType, Tolva_GetHashID(acName));
        // The chosen blueprint is the only one asked. If the level's own lacks the parameter, the
        // mode's is not tried: the name becomes 0, the method returns null and Load keeps the
        // built-in defaults.
        uScoreName = (pxLevel ? pxLevel : pxMode)->GetParameterAsHash(ZT_SpawnScoring_Local::kuParamSpawnScoreBP, 0);
    }
    return uScoreName ? Tolva_Blueprint_System::GetBlueprintByHashID(kuSpawnScoreType, uScoreName) : nullptr;
}

// Compares squared lengths, so the caller passes the reach already squared: 9 means nearer than 3
// units. A trap exactly at the limit does not count, and inactive traps are ignored.
bool ZT_SpawnSystem::IsNearTrap(Tolva_Vector_3 const& xPosition, float fSquaredDistance)
{
    for (Tolva_EntityHashTable_ConstIt<ZT_ServerEntity_Trap> xIt(ZT_ServerEntity_Trap::GetList(), true); xIt.GetCurrent(); xIt.Next())
    {
        ZT_ServerEntity_Trap const* const pxTrap = xIt.GetCurrent();
        if (!pxTrap->IsEntityActive())
            continue;
        Tolva_Vector_3 const xTrap = pxTrap->GetPosition();
        float const fX = xTrap.x - xPosition.x, fY = xTrap.y - xPosition.y, fZ = xTrap.z - xPosition.z;
        if (fX * fX + fY * fY + fZ * fZ < fSquaredDistance)
            return true;
    }
    return false;
}

// Fills everything the scoring terms read, so it must run before any of them. The terms work on
// this snapshot and do not search the entity lists again, apart from the trap term.
void ZT_SpawnSystem::GatherScoreContext(ZT_ServerEntity_PlayerInfo const* pxInfo, ZT_SpawnScoreContext& rxContext)
{
    rxContext.xParams.Load(GetScoreBPForLevel());
    rxContext.uMode = ZT_Settings::GetGameMode();
    // Without a player info the team is 2, which matches neither of the two flags and neither of
    // the start point teams 0 and 1.
    rxContext.uTeam = pxInfo ? pxInfo->GetMultiplayerTeam() : 2u;
    rxContext.bTeamBased = ZT_GameMode::IsTeamBased(rxContext.uMode);
    rxContext.bAdversarial = ZT_GameMode::IsAdversarialMP(rxContext.uMode);
    unsigned int const uOwnActor = pxInfo ? pxInfo->GetPuppetGuid() : kuNoGuid;
    rxContext.axActors.clear();
    rxContext.axActors.reserve(ZT_ServerEntity_PlayerInfo::s_xList.GetCount());
    rxContext.bHasOwnActor = false;
    for (Tolva_EntityHashTable_ConstIt<ZT_ServerEntity_PlayerInfo> xIt(ZT_ServerEntity_PlayerInfo::s_xList, true); xIt.GetCurrent();
         xIt.Next())
    {
        ZT_ServerEntity_PlayerInfo const* const pxOther = xIt.GetCurrent();
        ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(pxOther->GetPuppetGuid());
        if (!pxActor || pxActor->IsDestroyed())
            continue;
        // Tested before the health check on purpose: the spawning player's actor is usually of
        // interest when dead, and its positions feed the previous-start and death-position terms.
        // It never becomes a candidate, so a player is not penalised for their own body.
        if (pxActor->GetGuid() == uOwnActor)
        {
            rxContext.bHasOwnActor = true;
            rxContext.xOwnSpawnPosition = pxActor->GetSpawnPosition();
            rxContext.xOwnPosition = pxActor->GetPosition();
            continue;
        }
        if (pxActor->GetHealth() <= 0.0f)
            continue;
        ZT_SpawnCandidateActor xCandidate;
        xCandidate.uGuid = pxActor->GetGuid();
        // The team comes from the player info, not from the actor.
        xCandidate.uTeam = pxOther->GetMultiplayerTeam();
        xCandidate.xPosition = pxActor->GetPosition();
        // Normalised once here, so the facing term can treat its dot product as a cosine for every
        // start point.
        xCandidate.xAimDirection = ZT_SpawnScoring_Local::NormalisedOrSame(pxActor->GetAimDirection(0));
        xCandidate.bSkipFriendlyTerms = (pxActor->GetFlags() & ZT_SpawnScoring_Local::kuActorFlagSkipFriendly) != 0;
        rxContext.axActors.push_back(xCandidate);
    }
    rxContext.bFlagMode = ZT_GameMode::IsFlagBased(rxContext.uMode);
    rxContext.bTouchTheFlag = rxContext.uMode == GAMEMODE_TOUCH_THE_FLAG;
    rxContext.bOwnFlagVisibleAtBase = false;
    if (rxContext.bFlagMode)
        ZT_ServerEntity_Pickup::GetList().ForEach([&rxContext](ZT_ServerEntity_Pickup const* pxPickup) {
            // ForEach visits every pickup, so the result is accumulated with "or"; once the
            // player's own flag has been found at home and visible, later pickups cannot undo it.
            rxContext.bOwnFlagVisibleAtBase = rxContext.bOwnFlagVisibleAtBase ||
                                              (!pxPickup->IsDestroyed() && pxPickup->GetKind() == ZT_ServerEntity_Pickup::KIND_FLAG &&
                                               pxPickup->IsObjectVisible() && pxPickup->GetTeam() == rxContext.uTeam && pxPickup->IsFlagAtHome());
        });
    if (ZT_GameMode const* const pxRules = rxContext.bFlagMode ? ZT_GameMode_System::GetGameMode(rxContext.uMode) : nullptr)
        for (unsigned int u = 0; u < 2; ++u)
        {
            float af[3] = {};
            pxRules->GetFlagStartPosition(u, af);
            rxContext.axFlagPositions[u] = Tolva_Vector_3(af[0], af[1], af[2]);
        }
    rxContext.uSnuffBoxGuid = kuNoGuid;
    if (rxContext.uMode == GAMEMODE_SNUFF_BOX)
        for (Tolva_EntityHashTable_ConstIt<ZT_ServerEntity_SnuffBoxSpawner> xIt(ZT_ServerEntity_SnuffBoxSpawner::GetList(), true);
             xIt.GetCurrent(); xIt.Next())
            if (xIt.GetCurrent()->IsEntityActive())
            {
                // The first active spawner is taken and the search stops. If none is active the
                // guid stays kuNoGuid, which switches the snuff-box terms off.
                rxContext.uSnuffBoxGuid = xIt.GetCurrent()->GetGuid();
                rxContext.xSnuffBoxCentre = xIt.GetCurrent()->GetSpawnPosition();
                break;
            }
}

float ZT_SpawnSystem::GetOccupiedPenalty(ZT_StartPointInfo const& rxRecord, ZT_SpawnScoreContext const& rxContext)
{
    // The penalty is all or nothing: one actor within the distance is enough, and a second one
    // adds nothing. This is also the value KeepFreeStartPoints later uses to tell free records
    // from occupied ones.
    for (ZT_SpawnCandidateActor const& rxActor : rxContext.axActors)
        if (!rxActor.bSkipFriendlyTerms &&
            ZT_SpawnScoring_Local::Distance(rxActor.xPosition, rxRecord.afPosition) < rxContext.xParams.fOccupiedDistance)
            return rxContext.xParams.fOccupiedPenalty;
    return 0.0f;
}

// Adds up two penalties over the actors that count as enemies: how near each one is, and how
// closely the line of its aim runs through the start point. Several enemies add up without a
// limit.
void ZT_SpawnSystem::GetPlayerVicinityPenalty(ZT_StartPointInfo const& rxRecord, ZT_SpawnScoreContext const& rxContext,
                                              float& rfProximity, float& rfFacing)
{
    ZT_SpawnScoreParams const& rxP = rxContext.xParams;
    rfProximity = 0.0f;
    rfFacing = 0.0f;
    for (ZT_SpawnCandidateActor const& rxActor : rxContext.axActors)
    {
        // Teammates are skipped only in team modes; elsewhere every other living actor counts as
        // an enemy, whatever team number it has.
        if (rxContext.bTeamBased && rxActor.uTeam == rxContext.uTeam)
            continue;
        float const fDistance = ZT_SpawnScoring_Local::Distance(rxActor.xPosition, rxRecord.afPosition);
        // Leaving here at or beyond the limit also keeps a distance of 0 in the parameter from
        // reaching the division below.
        if (fDistance >= rxP.fEnemyVicinityDistance)
            continue;
        float const fNear = 1.0f - fDistance / rxP.fEnemyVicinityDistance;
        // Squaring makes the penalty drop quickly with distance. With the defaults, an enemy at 50
        // of 100 units gives 0.5 squared, 0.25, and adds 0.25 x 75 = 18.75.
        float const fF = fNear * fNear;
        rfProximity += rxP.fEnemyVicinityPenalty * fF;
        Tolva_Vector_3 const& xAim = rxActor.xAimDirection;
        Tolva_Vector_3 const xTo = ZT_SpawnScoring_Local::NormalisedOrSame(
            Tolva_Vector_3(rxRecord.afPosition[0] - rxActor.xPosition.x, rxRecord.afPosition[1] - rxActor.xPosition.y,
                           rxRecord.afPosition[2] - rxActor.xPosition.z));
        float fDot = std::fabs(xAim.x * xTo.x + xAim.y * xTo.y + xAim.z * xTo.z);
        // Rounding can lift the product of two unit vectors slightly above 1, where acos would
        // give NaN and spoil the whole score.
        if (fDot > 1.0f)
            fDot = 1.0f;
        // The angle is doubled because the parameter is the full width of the cone: the default
        // 37.5 reaches 18.75 degrees to either side of the aim.
        float const fTwiceAngle = 2.0f * std::acos(fDot) * ZT_SpawnScoring_Local::kfRadiansToDegrees;
        // The facing penalty fades to 0 at the cone's edge and is scaled by the same nearness. At
        // 50 units, an aim straight at the point adds 18.75; one 9.375 degrees off gives a doubled
        // angle of 18.75 and adds half, 9.375.
        if (fTwiceAngle < rxP.fEnemyFacingAngle)
            rfFacing += fF * rxP.fEnemyFacingPenalty * (rxP.fEnemyFacingAngle - fTwiceAngle) / rxP.fEnemyFacingAngle;
    }
}

float ZT_SpawnSystem::GetTrapVicinityPenalty(ZT_StartPointInfo const& rxRecord, ZT_SpawnScoreContext const& rxContext)
{
    if (!rxContext.bAdversarial)
        return 0.0f;
    // The parameter is handed over as the squared reach IsNearTrap expects, so the default 9
    // covers traps nearer than 3 units. The penalty is given once, however many traps are near.
    return IsNearTrap(rxRecord.GetPosition(), rxContext.xParams.fTrapVicinityDistance) ? rxContext.xParams.fTrapVicinityPenalty : 0.0f;
}

float ZT_SpawnSystem::GetSameTeamBonus(ZT_StartPointInfo const& rxRecord, ZT_SpawnScoreContext const& rxContext)
{
    ZT_SpawnScoreParams const& rxP = rxContext.xParams;
    float fBonus = 0.0f;
    for (ZT_SpawnCandidateActor const& rxActor : rxContext.axActors)
    {
        if (rxActor.bSkipFriendlyTerms || rxActor.uTeam != rxContext.uTeam)
            continue;
        float const fDistance = ZT_SpawnScoring_Local::Distance(rxActor.xPosition, rxRecord.afPosition);
        // Two falloffs work against each other so that close to a teammate is good but on top of
        // them is less so. With the defaults, a teammate at 5 units gives 45 - 10 = 35, at 10
        // units 40, which is the peak, and at 25 units 25. Each teammate adds its own share, so
        // the sum can exceed fSameTeamBonus.
        fBonus += ZT_SpawnScoring_Local::LinearFalloff(fDistance, rxP.fSameTeamDistance, rxP.fSameTeamBonus);
        fBonus -= ZT_SpawnScoring_Local::LinearFalloff(fDistance, rxP.fSameTeamTooCloseDistance, rxP.fSameTeamTooClosePenalty);
    }
    return fBonus;
}

float ZT_SpawnSystem::GetPreviousStartPenalty(ZT_StartPointInfo const& rxRecord, ZT_SpawnScoreContext const& rxContext)
{
    // A player without an actor, as on a first spawn, has no previous start to avoid.
    if (!rxContext.bHasOwnActor)
        return 0.0f;
    float const fDistance = ZT_SpawnScoring_Local::Distance(rxContext.xOwnSpawnPosition, rxRecord.afPosition);
    return ZT_SpawnScoring_Local::LinearFalloff(fDistance, rxContext.xParams.fPreviousStartDistance, rxContext.xParams.fPreviousStartPenalty);
}

float ZT_SpawnSystem::GetDeathPositionStartPenalty(ZT_StartPointInfo const& rxRecord, ZT_SpawnScoreContext const& rxContext)
{
    if (!rxContext.bHasOwnActor)
        return 0.0f;
    // Measures from where the player's actor was when the context was gathered, not from a
    // recorded place of death, so it relies on the old actor still existing at that time.
    float const fDistance = ZT_SpawnScoring_Local::Distance(rxContext.xOwnPosition, rxRecord.afPosition);
    return ZT_SpawnScoring_Local::LinearFalloff(fDistance, rxContext.xParams.fDeathPositionDistance, rxContext.xParams.fDeathPositionPenalty);
}

void ZT_SpawnSystem::GetFlagModifiers(ZT_StartPointInfo const& rxRecord, ZT_SpawnScoreContext const& rxContext, float& rfOwnBonus,
                                      float& rfEnemyPenalty)
{
    rfOwnBonus = 0.0f;
    rfEnemyPenalty = 0.0f;
    if (!rxContext.bFlagMode)
        return;
    ZT_SpawnScoreParams const& rxP = rxContext.xParams;
    for (unsigned int uFlag = 0; uFlag < 2; ++uFlag)
    {
        float const fDistance = ZT_SpawnScoring_Local::Distance(rxContext.axFlagPositions[uFlag], rxRecord.afPosition);
        if (uFlag == rxContext.uTeam)
        {
            // In Touch the Flag, a start point too near the player's own flag is ruled out by a
            // large penalty, delivered through the enemy-flag output. The return leaves the
            // own-flag bonus at 0; a share already added for flag 0 remains when the player's flag
            // is flag 1.
            if (rxContext.bTouchTheFlag && fDistance < rxP.fOwnFlagExclusionDistance)
            {
                rfEnemyPenalty += rxP.fOwnFlagExclusionPenalty;
                return;
            }
            // With the default setting the bonus applies wherever the flag is; only when the
            // blueprint turns that off does the flag have to be visible at home. At 75 of 150
            // units the default bonus is 75.
            if (rxP.bAlwaysApplyOwnFlagBonus || rxContext.bOwnFlagVisibleAtBase)
                rfOwnBonus += ZT_SpawnScoring_Local::LinearFalloff(fDistance, rxP.fOwnFlagDistance, rxP.fOwnFlagBonus);
        }
        else if (fDistance < rxP.fEnemyFlagDistance)
        {
            // Falls off with the square, unlike the linear own-flag bonus: at 150 of 300 units the
            // default penalty is 100 x 0.25 = 25.
            float const fNear = 1.0f - fDistance / rxP.fEnemyFlagDistance;
            rfEnemyPenalty += rxP.fEnemyFlagPenalty * fNear * fNear;
        }
    }
}

unsigned int ZT_SpawnSystem::GetSnuffBoxModifiers(ZT_StartPointInfo const& rxRecord, ZT_SpawnScoreContext const& rxContext,
                                                  float& rfRingBonus, float& rfPenalty)
{
    rfRingBonus = 0.0f;
    rfPenalty = 0.0f;
    if (rxContext.uMode != GAMEMODE_SNUFF_BOX || rxContext.uSnuffBoxGuid == kuNoGuid)
        return kuNoGuid;
    ZT_SpawnScoreParams const& rxP = rxContext.xParams;
    float const fDistance = ZT_SpawnScoring_Local::Distance(rxContext.xSnuffBoxCentre, rxRecord.afPosition);
    // Inside the ring the bonus gets a small random extra, so that ring points otherwise equal do
    // not always sort the same way. Each such record draws from the shared generator, so the
    // number of start points in the ring affects what later draws return.
    if (fDistance > rxP.fSnuffBoxInnerDistance && fDistance < rxP.fSnuffBoxOuterDistance)
        rfRingBonus = rxP.fSnuffBoxRingBonus + 0.1f + 9.9f * Tolva_Random::s_xSharedGenerator.GetUnitFloat();
    else if (fDistance <= rxP.fSnuffBoxInnerDistance)
        rfPenalty = rxP.fSnuffBoxPenalty;
    else if (rxP.fSnuffBoxFalloffDistance > 0.0f)
    {
        // Beyond the ring the penalty grows from 0 at the outer edge to its full value one falloff
        // distance further out. With the defaults, 125 units gives 0, 150 gives 75, and 175 or
        // more gives 150.
        float fLeft = rxP.fSnuffBoxFalloffDistance - (fDistance - rxP.fSnuffBoxOuterDistance);
        if (fLeft < 0.0f)
            fLeft = 0.0f;
        rfPenalty = rxP.fSnuffBoxPenalty * (1.0f - fLeft / rxP.fSnuffBoxFalloffDistance);
    }
    else
        rfPenalty = rxP.fSnuffBoxPenalty;
    return rxContext.uSnuffBoxGuid;
}

// On entry ruCount is the capacity of paxRecords, on return the number of records filled. The
// caller must set it first, and the walk stops when the array is full.
void ZT_SpawnSystem::CollectValidStartPoints(ZT_StartPointInfo* paxRecords, unsigned int& ruCount, unsigned int uTeam)
{
    unsigned int const uCapacity = ruCount;
    unsigned int const uMode = ZT_Settings::GetGameMode();
    bool const bTeamBased = ZT_GameMode::IsTeamBased(uMode);
    unsigned int uKept = 0;
    unsigned int uActiveIndex = 0;
    for (Tolva_EntityHashTable_ConstIt<Tolva_ServerEntity_StartPoint> xIt(Tolva_ServerEntity_StartPoint::s_xList, true);
         xIt.GetCurrent() && uKept < uCapacity; xIt.Next())
    {
        Tolva_ServerEntity_StartPoint const& rxStart = *xIt.GetCurrent();
        if (!rxStart.IsEntityActive())
            continue;
        // Counted before the team filter, so the stored index is a position among all active start
        // points and not among the kept records.
        unsigned int const uIndex = uActiveIndex++;
        if (bTeamBased)
        {
            Tolva_Blueprint const* const pxBlueprint = ZT_SpawnScoring_Local::StartPointOwnBlueprint(rxStart);
            if (!pxBlueprint && uMode == GAMEMODE_NO_CROSS)
                continue;
            int const iTeamParam = pxBlueprint ? pxBlueprint->GetParameterAsInt(ZT_SpawnScoring_Local::kuParamStartTeam, 0) : 0;
            int const iTeam = ZT_SpawnScoring_Local::RotatedStartTeam(iTeamParam, uMode);
            // Only start points of team 0 or 1 are reserved; any other team value leaves the point
            // open to everyone. A player whose team is 2 gets only those open points.
            if ((iTeam == 0 || iTeam == 1) && iTeam != static_cast<int>(uTeam))
                continue;
        }
        ZT_StartPointInfo& rxRecord = paxRecords[uKept++];
        // Clears the scores as well as the position, so a reused record carries nothing over.
        rxRecord = ZT_StartPointInfo();
        Tolva_Vector_3 const& rxPosition = rxStart.GetPosition();
        rxRecord.afPosition[0] = rxPosition.x;
        rxRecord.afPosition[1] = rxPosition.y;
        rxRecord.afPosition[2] = rxPosition.z;
        rxRecord.iIndex = static_cast<int>(uIndex);
    }
    ruCount = uKept;
}

// Overwrites every value of the record, each from the context alone or from the record's position,
// so the position must be filled in first. The guid that GetSnuffBoxModifiers returns is not
// needed here.
void ZT_SpawnSystem::ScoreRecord(ZT_StartPointInfo& rxRecord, ZT_SpawnScoreContext const& rxContext)
{
    float* const af = rxRecord.afValues;
    af[ZT_StartPointInfo::OCCUPIED] = GetOccupiedPenalty(rxRecord, rxContext);
    GetPlayerVicinityPenalty(rxRecord, rxContext, af[ZT_StartPointInfo::ENEMY_PROXIMITY], af[ZT_StartPointInfo::ENEMY_FACING]);
    af[ZT_StartPointInfo::TRAP] = GetTrapVicinityPenalty(rxRecord, rxContext);
    af[ZT_StartPointInfo::SAME_TEAM] = GetSameTeamBonus(rxRecord, rxContext);
    af[ZT_StartPointInfo::PREVIOUS_START] = GetPreviousStartPenalty(rxRecord, rxContext);
    af[ZT_StartPointInfo::DEATH_POSITION] = GetDeathPositionStartPenalty(rxRecord, rxContext);
    GetFlagModifiers(rxRecord, rxContext, af[ZT_StartPointInfo::OWN_FLAG], af[ZT_StartPointInfo::ENEMY_FLAG]);
    GetSnuffBoxModifiers(rxRecord, rxContext, af[ZT_StartPointInfo::SNUFF_RING], af[ZT_StartPointInfo::SNUFF_PENALTY]);
}

int ZT_SpawnSystem::PickFromBest(ZT_StartPointInfo* paxRecords, unsigned int uKept)
{
    // -1 tells the caller that there was nothing to choose from, which also keeps the draw below
    // from being asked for a number below 0.
    if (uKept == 0)
        return -1;
    // Only the best five are drawn from: they are put first, best first
    // (records of equal score keep no defined order, as with a full sort).
    unsigned int const uBest = uKept < kuBestOf ? uKept : kuBestOf;
    std::partial_sort(paxRecords, paxRecords + uBest, paxRecords + uKept,
                      [](ZT_StartPointInfo const& rxA, ZT_StartPointInfo const& rxB) { return rxA.GetScore() > rxB.GetScore(); });
    return paxRecords[Tolva_Random::s_xSharedGenerator.GetIntBelow(uBest)].iIndex;
}

int ZT_SpawnSystem::ChooseStartPointAMP(ZT_ServerEntity_PlayerInfo const* pxInfo, unsigned int uCount)
{
    ZT_SpawnScoreContext xContext;
    GatherScoreContext(pxInfo, xContext);
    // At least one record is allocated, so the pointer is usable even with a count of 0.
    std::unique_ptr<ZT_StartPointInfo[]> const paxRecords(new ZT_StartPointInfo[uCount ? uCount : 1]);
    unsigned int uKept = uCount;
    CollectValidStartPoints(paxRecords.get(), uKept, xContext.uTeam);
    for (unsigned int u = 0; u < uKept; ++u)
        ScoreRecord(paxRecords[u], xContext);
    // The draw among the best never puts a player on a start point another
    // player stands on while one is free (with few start points the best
    // five hold the occupied ones too).
    uKept = ZT_SpawnScoring_Local::KeepFreeStartPoints(paxRecords.get(), uKept);
    int const iPick = PickFromBest(paxRecords.get(), uKept);
    if (iPick >= 0)
        return iPick;
    // No valid start point: the player's own slot.
    int const iSlot = ChooseStartPointPlayerSlot(pxInfo ? pxInfo->GetPlayerSlot() : 0u);
    // The slot search gives -1 when there are no start points; it is turned into 0 here, so the
    // caller always gets an index that is not negative.
    return iSlot < 0 ? 0 : iSlot;
}

// Uses only two terms, the player's own slot and occupation, and takes the best record without a
// random draw, so a player returns to their own start point while it is free.
int ZT_SpawnSystem::ChooseStartPointCoop(ZT_ServerEntity_PlayerInfo const* pxInfo, unsigned int uCount)
{
    ZT_SpawnScoreContext xContext;
    GatherScoreContext(pxInfo, xContext);
    unsigned int const uSlot = pxInfo ? pxInfo->GetPlayerSlot() : 0u;
    std::unique_ptr<ZT_StartPointInfo[]> const paxRecords(new ZT_StartPointInfo[uCount ? uCount : 1]);
    unsigned int uRecords = 0;
    for (Tolva_EntityHashTable_ConstIt<Tolva_ServerEntity_StartPoint> xIt(Tolva_ServerEntity_StartPoint::s_xList, false);
         xIt.GetCurrent() && uRecords < uCount; xIt.Next())
    {
        Tolva_ServerEntity_StartPoint const& rxStart = *xIt.GetCurrent();
        ZT_StartPointInfo& rxRecord = paxRecords[uRecords];
        Tolva_Vector_3 const& rxPosition = rxStart.GetPosition();
        rxRecord.afPosition[0] = rxPosition.x;
        rxRecord.afPosition[1] = rxPosition.y;
        rxRecord.afPosition[2] = rxPosition.z;
        // Every start point gets a record, active or not, so this index counts the whole list, as
        // ChooseStartPointPlayerSlot does.
        rxRecord.iIndex = static_cast<int>(uRecords++);
        Tolva_Blueprint const* const pxBlueprint = ZT_SpawnScoring_Local::StartPointOwnBlueprint(rxStart);
        int const iSlot = pxBlueprint ? pxBlueprint->GetParameterAsInt(ZT_SpawnScoring_Local::kuParamPlayer, 0) : 0;
        // The bonus is smaller than the default occupied penalty of 999. A free own slot scores
        // 500 and wins, but an occupied one scores 500 - 999 = -499 and loses to any free point at
        // 0.
        if (iSlot == static_cast<int>(uSlot))
            rxRecord.afValues[ZT_StartPointInfo::SAME_TEAM] = kfCoopOwnSlotBonus;
        rxRecord.afValues[ZT_StartPointInfo::OCCUPIED] = GetOccupiedPenalty(rxRecord, xContext);
    }
    if (uRecords == 0)
        return 0;
    // Records of equal score have no defined order after qsort, so when several points share the
    // top score, which one leads is not fixed by their place in the list.
    std::qsort(paxRecords.get(), uRecords, sizeof(ZT_StartPointInfo), &ZT_StartPointInfo::Compare);
    return paxRecords[0].iIndex;
}
