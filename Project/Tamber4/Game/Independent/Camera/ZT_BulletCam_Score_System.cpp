/*
 * Decides whether a shot earns a bullet camera and whether co-op partners see it too. Each score
 * type holds a value that drops when a shot is charged to it and recovers over time, so repeated
 * kinds of shot count for less. ShouldTriggerBulletCam runs the gates, clears the used marks and
 * lets CalculateScore add up the best type of five groups, marking each winner. FinaliseActiveShot
 * later charges those marked types, so it depends on marks left by the last scoring pass.
 * InitialiseFromBlueprint must run before scores mean anything, and Update drives the recovery.
 * Questions about the rest of the game go through ZT_BulletCam_Score_Neighbours::Get().
 */
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam_Score_System.h"

#include <cmath>

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_HeartRateHandler.h"
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_PathNode.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Bullet_Camera.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ClientEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_ClientEntity_Trap.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Vehicle.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

// Indexed by score type and shared by scoring, charging and recovery. The m_bUsed marks in it
// carry state from one scoring pass to the later charge.
ZT_BulletCam_TemporallyWeightedScore ZT_BulletCam_Score_System::s_axWeightedScores[BULLET_CAM_SCORE_COUNT];

namespace ZT_BulletCam_Score_System_Local
{
namespace
{
using Node = ZT_Ballistics_PathNodeExtended;

// Parameters of the tuning blueprints (names known by their hashes).
constexpr unsigned int kuShotCost = 0xAB3DB617u;
constexpr unsigned int kuRecoveryDelay = 0xB9FC4B7Cu;
constexpr unsigned int kuRecoveryRate = 0x79A317C7u;
constexpr unsigned int kuScoreBase = 0x5BAD4CADu; // "Score.Base"
constexpr unsigned int kuThreshold = Tolva_GetHashID("Threshold");
constexpr unsigned int kuMinHealthPercent = 0x38A638C4u; // "Player.MinHealthPercent"
constexpr unsigned int kuWhizzByTimeLimit = 0x94568014u;
constexpr unsigned int kuEnemyMinHorizontalDistance = 0x60A816B8u;
constexpr unsigned int kuEnemyVerticalTolerance = 0xC638870Au;
constexpr unsigned int kuShotMinDistance = Tolva_GetHashID("ShotMinDistance");
constexpr unsigned int kuAlwaysTriggers = 0x73D1506Bu;
constexpr unsigned int kuUnsynchronisedVariant = 0x17144888u;
constexpr unsigned int kuSyncThresholdScale = 0x256B78ECu;

// Entry i names the blueprint of score type i, so the order must follow the enum. The array size
// is fixed by the count: a type added without a name here would compile and get the name 0 at the
// end of the list.
constexpr unsigned int kauBlueprintNames[BULLET_CAM_SCORE_COUNT] = {
    Tolva_GetHashID("MaterialPenetration"),
    0xCC654C0Du,
    Tolva_GetHashID("Ricochet"),
    Tolva_GetHashID("ContainerDestruction"),
    0x840351F9u,
    Tolva_GetHashID("EnvironmentMultiKill"),
    0x83C2787Bu,
    Tolva_GetHashID("ExplosionMultiKill"),
    0x40045308u,
    Tolva_GetHashID("Infantry"),
    Tolva_GetHashID("Vehicles"),
    Tolva_GetHashID("Traps"),
    Tolva_GetHashID("MediumShot"),
    Tolva_GetHashID("LongShot"),
    Tolva_GetHashID("Running"),
    Tolva_GetHashID("EmptyLung"),
    Tolva_GetHashID("Bone"),
    Tolva_GetHashID("Head"),
    Tolva_GetHashID("Heart"),
    Tolva_GetHashID("Liver"),
    Tolva_GetHashID("Lung"),
    Tolva_GetHashID("Intestine"),
    Tolva_GetHashID("Kidney"),
    Tolva_GetHashID("Testicle"),
    Tolva_GetHashID("Scope"),
    Tolva_GetHashID("Grenade"),
    Tolva_GetHashID("Eye"),
    Tolva_GetHashID("Stomach"),
};

// Kill zones 0 .. 18 (-1, a bone hit, is offered apart).
constexpr unsigned int N = BULLET_CAM_SCORE_NONE;
// Indexed by kill zone: 10 gives the head, 11 the eye, and 8 and 9 share one type. N entries score
// nothing, which relies on BULLET_CAM_SCORE_NONE being no smaller than BULLET_CAM_SCORE_COUNT, as
// TestScore drops types from that count up.
constexpr unsigned int kauKillZoneTypes[19] = {
    N, N, BULLET_CAM_SCORE_HEART, BULLET_CAM_SCORE_LUNG, BULLET_CAM_SCORE_STOMACH, BULLET_CAM_SCORE_KIDNEY,
    BULLET_CAM_SCORE_LIVER, BULLET_CAM_SCORE_INTESTINE, BULLET_CAM_SCORE_TESTICLE, BULLET_CAM_SCORE_TESTICLE,
    BULLET_CAM_SCORE_HEAD, BULLET_CAM_SCORE_EYE, BULLET_CAM_SCORE_GRENADE, N, N, N, N, N, BULLET_CAM_SCORE_SCOPE,
};

// The result can be null. Callers test it and then keep their old values, use a default or skip
// the rule.
Tolva_Blueprint const* FindBlueprint(unsigned int uType, unsigned int uName)
{
    return Tolva_Blueprint_System::GetBlueprintByHashID(uType, uName);
}

unsigned int GetFrequencyOption()
{
    return ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().m_uBulletCamFrequency;
}

// The frame's game-time step (0 while paused; not a number counts as 0).
float GetGameTimeStep()
{
    // A NaN must not reach Update's sum: it would stick in m_fCurrent, since the cap's comparison
    // with NaN is false and would not replace it.
    float const f = Tolva_Timers::GetFrameTime();
    return std::isfinite(f) ? f : 0.0f;
}

bool IsClientActor(unsigned int uGuid) { return ZT_ClientEntity_Actor::FindActor(uGuid) != nullptr; }

// The score types carry their blueprint names from the start.
void ResetScores()
{
    // Assigning a fresh object wipes the name as well, so it has to be written back after the
    // assignment.
    for (unsigned int i = 0; i < BULLET_CAM_SCORE_COUNT; ++i)
    {
        ZT_BulletCam_Score_System::s_axWeightedScores[i] = ZT_BulletCam_TemporallyWeightedScore();
        ZT_BulletCam_Score_System::s_axWeightedScores[i].m_uBlueprintName = kauBlueprintNames[i];
    }
}
// The constructor of g_xNameTheTypes runs during static initialisation. It writes to
// s_axWeightedScores, which is safe to touch only because that array is defined earlier in the
// same source file and so is constructed first.
struct NameTheTypes
{
    NameTheTypes() { ResetScores(); }
} const g_xNameTheTypes;
} // namespace
} // namespace ZT_BulletCam_Score_System_Local

// Without an installed object the neutral one answers, using the class's own default methods.
// Callers therefore get a valid reference in either case.
ZT_BulletCam_Score_Neighbours& ZT_BulletCam_Score_Neighbours::Get()
{
    static ZT_BulletCam_Score_Neighbours s_xNeutral;
    return s_pxInstalled ? *s_pxInstalled : s_xNeutral;
}

// ---------------------------------------------------------------------------
// One score type

void ZT_BulletCam_TemporallyWeightedScore::InitialiseFromBlueprint()
{
    using namespace ZT_BulletCam_Score_System_Local;
    // A missing blueprint leaves all values as they were, including the current score.
    Tolva_Blueprint const* const pxBP = FindBlueprint(ZT_BulletCam_Score_System::kuTriggeringType, m_uBlueprintName);
    if (!pxBP)
        return;
    m_fShotCost = pxBP->GetParameterAsFloat(kuShotCost, 0.0f);
    m_fRecoveryDelay = pxBP->GetParameterAsFloat(kuRecoveryDelay, 0.0f);
    m_fRecoveryRate = pxBP->GetParameterAsFloat(kuRecoveryRate, 0.0f);
    // The base score serves both as the starting value and as the cap that recovery climbs back
    // to.
    m_fMaximum = pxBP->GetParameterAsFloat(kuScoreBase, 0.0f);
    m_fCurrent = m_fMaximum;
}

// Recovery waits until more than m_fRecoveryDelay seconds of scaled time have passed since the
// last charge, then adds rate times frame step. With a maximum of 100, a cost of 40, a delay of 10
// and a rate of 2, a charge leaves 60, which holds for 10 seconds and then needs about 20 more to
// reach 100.
void ZT_BulletCam_TemporallyWeightedScore::Update()
{
    if (Tolva_Timers::GetLocalScaledTime() - m_fLastShotTime > m_fRecoveryDelay)
        m_fCurrent += m_fRecoveryRate * ZT_BulletCam_Score_System_Local::GetGameTimeStep();
    if (m_fCurrent > m_fMaximum)
        m_fCurrent = m_fMaximum;
}

// The value has no floor, so charges in quick succession can take it below zero. TestScore then
// passes the type over until it has recovered above zero. Each charge also restarts the recovery
// delay.
void ZT_BulletCam_TemporallyWeightedScore::SetShotTaken()
{
    m_fLastShotTime = Tolva_Timers::GetLocalScaledTime();
    m_fCurrent -= m_fShotCost;
}

// ---------------------------------------------------------------------------
// The system

void ZT_BulletCam_Score_System::Test_Reset()
{
    ZT_BulletCam_Score_System_Local::ResetScores();
    // At zero these limits stop blocking: no squared distance is below zero, and neither is a
    // health proportion or elapsed time that is not negative.
    s_fMinHealthProportion = 0.0f;
    s_fWhizzByTimeLimit = 0.0f;
    s_fEnemyMinHorizontalDistanceSquared = 0.0f;
}

// Also refills each type to its maximum when its blueprint is found, so calling it in mid-game
// forgives earlier charges.
void ZT_BulletCam_Score_System::InitialiseFromBlueprint()
{
    using namespace ZT_BulletCam_Score_System_Local;
    for (unsigned int i = 0; i < BULLET_CAM_SCORE_COUNT; ++i)
    {
        s_axWeightedScores[i].m_uBlueprintName = kauBlueprintNames[i];
        s_axWeightedScores[i].InitialiseFromBlueprint();
    }
    // The limits are cached here for PassesAdversarialRules; without the blueprint they keep their
    // previous values.
    if (Tolva_Blueprint const* const pxBP = FindBlueprint(kuPlayerType, kuPlayerTuning))
    {
        // The blueprint holds a percentage and the rule compares proportions, so 25 becomes 0.25.
        s_fMinHealthProportion = pxBP->GetParameterAsFloat(kuMinHealthPercent, 0.0f) * 0.01f;
        s_fWhizzByTimeLimit = pxBP->GetParameterAsFloat(kuWhizzByTimeLimit, 0.0f);
        float const fDistance = pxBP->GetParameterAsFloat(kuEnemyMinHorizontalDistance, 0.0f);
        // Squared once here so that the hostile check can compare without a square root: a
        // distance of 10 is stored as 100.
        s_fEnemyMinHorizontalDistanceSquared = fDistance * fDistance;
    }
}

// Meant for one call per frame, because each call adds a whole frame step of recovery.
void ZT_BulletCam_Score_System::Update()
{
    for (ZT_BulletCam_TemporallyWeightedScore& rxScore : s_axWeightedScores)
        rxScore.Update();
}

// Charges the types that won a group in the last scoring pass. The marks are not cleared here but
// at the next pass in ShouldTriggerBulletCam, so a second call for the same shot would charge them
// again.
void ZT_BulletCam_Score_System::FinaliseActiveShot()
{
    for (ZT_BulletCam_TemporallyWeightedScore& rxScore : s_axWeightedScores)
        if (rxScore.m_bUsed)
            rxScore.SetShotTaken();
}

// Frequency options 1 to 5 pick their own blueprint; 0 and anything above 5 use the base one. If
// the blueprint is missing the threshold is 0, and any positive score beats it.
float ZT_BulletCam_Score_System::GetThreshold(unsigned int uFrequency)
{
    static constexpr unsigned int kauNames[6] = {
        Tolva_GetHashID("BaseThreshold"), Tolva_GetHashID("Lowest"), Tolva_GetHashID("Low"),
        Tolva_GetHashID("Normal"),        Tolva_GetHashID("High"),   Tolva_GetHashID("Always"),
    };
    unsigned int const uName = uFrequency <= 5 ? kauNames[uFrequency] : kauNames[0];
    Tolva_Blueprint const* const pxBP = ZT_BulletCam_Score_System_Local::FindBlueprint(kuTriggeringType, uName);
    return pxBP ? pxBP->GetParameterAsFloat(ZT_BulletCam_Score_System_Local::kuThreshold, 0.0f) : 0.0f;
}

// The range check keeps the table lookup in bounds. A bone hit's -1 becomes BULLET_CAM_SCORE_NONE,
// which TestScore ignores.
unsigned int ZT_BulletCam_Score_System::GetKillZoneType(int iKillZone)
{
    return iKillZone >= 0 && iKillZone <= 18 ? ZT_BulletCam_Score_System_Local::kauKillZoneTypes[iKillZone]
                                             : BULLET_CAM_SCORE_NONE;
}

// Offers a type as a group's best. The comparison is strict, so on a tie the type offered first
// stays, and since groups start at 0 a type worn down to zero or less cannot win. A type already
// marked used in this pass is refused.
void ZT_BulletCam_Score_System::TestScore(unsigned int uType, float& rfBest, unsigned int& ruBestType)
{
    if (uType >= BULLET_CAM_SCORE_COUNT)
        return;
    ZT_BulletCam_TemporallyWeightedScore const& rxScore = s_axWeightedScores[uType];
    if (rxScore.m_fCurrent > rfBest && !rxScore.m_bUsed)
    {
        rfBest = rxScore.m_fCurrent;
        ruBestType = uType;
    }
}

// Closes a group: the winner is marked so that FinaliseActiveShot can charge it later. A group in
// which nothing won still has BULLET_CAM_SCORE_NONE as its type and yields 0.
float ZT_BulletCam_Score_System::FinaliseScore(unsigned int uType, float fBest)
{
    if (uType >= BULLET_CAM_SCORE_COUNT)
        return 0.0f;
    s_axWeightedScores[uType].m_bUsed = true;
    return fBest;
}

// Scores the bullet's path and its kill counts. As in the other groups, every feature found is
// offered but only the best one counts, so a ricochet that also pierces a wall does not add both
// values.
float ZT_BulletCam_Score_System::GetJourneyScore(ZT_Ballistics_PathNodeExtended const* pxNodes,
                                                 unsigned int uNodeCount, unsigned int uVictims,
                                                 unsigned int uContainerKills)
{
    using ZT_BulletCam_Score_System_Local::Node;
    float fBest = 0.0f;
    unsigned int uBest = BULLET_CAM_SCORE_NONE;
    for (unsigned int i = 0; i < uNodeCount; ++i)
    {
        if (pxNodes[i].m_usType & Node::TYPE_RICOCHET)
            TestScore(BULLET_CAM_SCORE_RICOCHET, fBest, uBest);
        // An exit without an entity guid means the bullet left scenery, not an actor or object.
        if ((pxNodes[i].m_usType & Node::TYPE_EXIT) && pxNodes[i].m_uEntityGuid == 0)
            TestScore(BULLET_CAM_SCORE_MATERIAL_PENETRATION, fBest, uBest);
    }
    // Container kills are taken out of the victims before the multi-kill test: 3 victims with 1
    // container kill leave 2, which offers the multi-kill, while 2 with 1 leave 1 and do not. The
    // container kills are offered under their own types below.
    unsigned int const uDifference = uVictims - uContainerKills;
    if (uDifference != 0 && uDifference != 1)
        TestScore(BULLET_CAM_SCORE_MULTI_KILL, fBest, uBest);
    if (uContainerKills == 1)
        TestScore(BULLET_CAM_SCORE_ENVIRONMENT_KILL, fBest, uBest);
    else if (uContainerKills >= 2)
        TestScore(BULLET_CAM_SCORE_ENVIRONMENT_MULTI_KILL, fBest, uBest);
    return FinaliseScore(uBest, fBest);
}

// Scores what was hit. Each entered entity is offered under the first kind that matches, in the
// order actor, vehicle, trap, and a destroyed container competes with them for the single best
// value.
float ZT_BulletCam_Score_System::GetEntityHitScore(ZT_Ballistics_PathNodeExtended const* pxNodes,
                                                   unsigned int uNodeCount, bool bContainerDestroyed)
{
    ZT_BulletCam_Score_Neighbours& rxNeighbours = ZT_BulletCam_Score_Neighbours::Get();
    float fBest = 0.0f;
    unsigned int uBest = BULLET_CAM_SCORE_NONE;
    for (unsigned int i = 0; i < uNodeCount; ++i)
    {
        if (!pxNodes[i].IsEntityEntry())
            continue;
        unsigned int const uGuid = pxNodes[i].m_uEntityGuid;
        if (ZT_BulletCam_Score_System_Local::IsClientActor(uGuid))
            TestScore(BULLET_CAM_SCORE_INFANTRY, fBest, uBest);
        else if (rxNeighbours.IsClientVehicle(uGuid))
            TestScore(BULLET_CAM_SCORE_VEHICLES, fBest, uBest);
        else if (rxNeighbours.IsClientTrap(uGuid))
            TestScore(BULLET_CAM_SCORE_TRAPS, fBest, uBest);
    }
    if (bContainerDestroyed)
        TestScore(BULLET_CAM_SCORE_CONTAINER_DESTRUCTION, fBest, uBest);
    return FinaliseScore(uBest, fBest);
}

float ZT_BulletCam_Score_System::GetDistanceScore(ZT_Ballistics_PathNodeExtended const* pxNodes,
                                                  unsigned int uNodeCount)
{
    // Each entity entry overwrites the distance, so the last one on the path decides: entries at
    // 90 and then 160 give 160, a long shot. Without an entry it stays 0 and scores nothing.
    float fDistance = 0.0f;
    for (unsigned int i = 0; i < uNodeCount; ++i)
        if (pxNodes[i].IsEntityEntry())
            fDistance = pxNodes[i].m_fDistance;
    unsigned int uType = BULLET_CAM_SCORE_NONE;
    // Both limits are exclusive: exactly 150 is a medium shot and exactly 100 is neither.
    if (fDistance > 150.0f)
        uType = BULLET_CAM_SCORE_LONG_SHOT;
    else if (fDistance > 100.0f)
        uType = BULLET_CAM_SCORE_MEDIUM_SHOT;
    if (uType == BULLET_CAM_SCORE_NONE)
        return 0.0f;
    // A charged long-shot type gives nothing; it does not fall back to the medium one.
    float fBest = 0.0f;
    unsigned int uBest = BULLET_CAM_SCORE_NONE;
    TestScore(uType, fBest, uBest);
    return FinaliseScore(uBest, fBest);
}

float ZT_BulletCam_Score_System::GetMiscScore(ZT_Ballistics_PathNodeExtended const* pxNodes, unsigned int uNodeCount)
{
    ZT_BulletCam_Score_Neighbours& rxNeighbours = ZT_BulletCam_Score_Neighbours::Get();
    float fBest = 0.0f;
    unsigned int uBest = BULLET_CAM_SCORE_NONE;
    for (unsigned int i = 0; i < uNodeCount; ++i)
    {
        if (!pxNodes[i].IsEntityEntry())
            continue;
        // This actor is one the bullet hit, whereas the one looked up after the loop is the local
        // player's own.
        ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(pxNodes[i].m_uEntityGuid);
        if (pxActor && (pxActor->GetMovementSpeed() == 2 || pxActor->GetMovementSpeed() == 3))
            TestScore(BULLET_CAM_SCORE_RUNNING, fBest, uBest);
    }
    // The player or its actor may be absent, in which case the empty-lung bonus is just not
    // offered.
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    ZT_ClientEntity_Actor const* const pxActor = pxPlayer ? pxPlayer->GetActor() : nullptr;
    if (pxActor && rxNeighbours.IsEmptyLungOn(*pxActor))
        TestScore(BULLET_CAM_SCORE_EMPTY_LUNG, fBest, uBest);
    return FinaliseScore(uBest, fBest);
}

// Scores the body part hit. Both tests run for each node, but a bone hit's kill zone of -1 maps to
// no type, so a node offers at most one type here.
float ZT_BulletCam_Score_System::GetKillZoneScore(ZT_Ballistics_PathNodeExtended const* pxNodes,
                                                  unsigned int uNodeCount, unsigned int uBulletCamAttachments)
{
    using ZT_BulletCam_Score_System_Local::Node;
    float fBest = 0.0f;
    unsigned int uBest = BULLET_CAM_SCORE_NONE;
    for (unsigned int i = 0; i < uNodeCount; ++i)
    {
        Node const& rxNode = pxNodes[i];
        // The guid must belong to an actor, so a bone detail on anything else earns no bone score.
        if ((rxNode.m_ucHitDetail & Node::HIT_DETAIL_BONE) && rxNode.m_cKillZone == -1 &&
            ZT_BulletCam_Score_System_Local::IsClientActor(rxNode.m_uEntityGuid))
            TestScore(BULLET_CAM_SCORE_BONE, fBest, uBest);
        TestScore(GetKillZoneType(rxNode.m_cKillZone), fBest, uBest);
    }
    if (uBulletCamAttachments != 0)
        TestScore(BULLET_CAM_SCORE_ATTACHMENT, fBest, uBest);
    return FinaliseScore(uBest, fBest);
}

// Adds the winners of the five groups, so at most five types count: 60 + 30 + 0 + 0 + 50 gives
// 140. The caller must clear the m_bUsed marks first, or types marked by the previous shot would
// be refused.
float ZT_BulletCam_Score_System::CalculateScore(ZT_Ballistics_PathNodeExtended const* pxNodes,
                                                unsigned int uNodeCount, unsigned int uVictims,
                                                unsigned int uContainerKills, unsigned int uBulletCamAttachments,
                                                bool bContainerDestroyed)
{
    // With a count of zero the loops never touch the null pointer, while the kill counts,
    // attachments and container can still score.
    if (!pxNodes)
        uNodeCount = 0;
    float fScore = GetJourneyScore(pxNodes, uNodeCount, uVictims, uContainerKills);
    fScore += GetEntityHitScore(pxNodes, uNodeCount, bContainerDestroyed);
    fScore += GetDistanceScore(pxNodes, uNodeCount);
    fScore += GetMiscScore(pxNodes, uNodeCount);
    fScore += GetKillZoneScore(pxNodes, uNodeCount, uBulletCamAttachments);
    return fScore;
}

namespace ZT_BulletCam_Score_System_Local
{
namespace
{
// The adversarial rules on the local player's own state (step 7).
bool PassesAdversarialRules(ZT_Ballistics_PathNodeExtended const* pxNodes, unsigned int uNodeCount,
                            ZT_Player const& rxPlayer)
{
    // Any failed rule vetoes the camera, even for a shot that an object or blueprint would force,
    // because the caller returns before it looks at forcing.
    ZT_BulletCam_Score_Neighbours& rxNeighbours = ZT_BulletCam_Score_Neighbours::Get();
    if (!ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().m_bShowMPBulletCam)
        return false;
    if (ZT_Settings::s_xGame.m_bHeadShotsOnly)
    {
        bool bHead = false;
        // Zones 10 and 11 are the head and eye entries of kauKillZoneTypes; one such hit on an
        // entity is enough.
        for (unsigned int i = 0; i < uNodeCount && !bHead; ++i)
            bHead = pxNodes[i].IsEntityEntry() && pxNodes[i].m_uEntityGuid != 0 &&
                    (pxNodes[i].m_cKillZone == 10 || pxNodes[i].m_cKillZone == 11);
        if (!bHead)
            return false;
    }
    Tolva_Blueprint const* const pxBP =
        FindBlueprint(ZT_BulletCam_Score_System::kuPlayerType, ZT_BulletCam_Score_System::kuPlayerTuning);
    // Without the tuning blueprint the checks on the player's situation are skipped and the camera
    // is allowed.
    if (!pxBP)
        return true;
    ZT_ClientEntity_Actor const* const pxActor = rxPlayer.GetActor();
    if (!pxActor || rxNeighbours.IsTagged(*pxActor))
        return false;
    if (ZT_BulletCam_Score_System::GetHealthProportion(pxActor->GetHealth(), pxActor->GetMaximumHealth()) <
        ZT_BulletCam_Score_System::s_fMinHealthProportion)
        return false;
    // An actor that has heard no near miss reports 1e30, far above a usual limit, and so passes.
    if (rxNeighbours.GetTimeSinceWhizzBy(*pxActor) < ZT_BulletCam_Score_System::s_fWhizzByTimeLimit)
        return false;
    float const fTolerance = pxBP->GetParameterAsFloat(kuEnemyVerticalTolerance, 0.0f);
    Tolva_Vector_3 axHostiles[64];
    unsigned int const uHostiles = rxNeighbours.GetHostileActorPositions(*pxActor, axHostiles, 64);
    Tolva_Vector_3 const& rxAt = pxActor->GetCurrentPosition();
    // The second bound keeps the loop inside the array should the reported number exceed its 64
    // slots.
    for (unsigned int i = 0; i < uHostiles && i < 64; ++i)
    {
        // A hostile blocks the camera only when close both horizontally and vertically. With a
        // distance of 10 and a tolerance of 3, an offset of (6, 2, 6) blocks, since 72 is below
        // 100 and 2 below 3; the same hostile 5 higher does not.
        Tolva_Vector_3 const d = axHostiles[i] - rxAt;
        if (d.x * d.x + d.z * d.z < ZT_BulletCam_Score_System::s_fEnemyMinHorizontalDistanceSquared &&
            std::fabs(d.y) < fTolerance)
            return false;
    }
    return true;
}
} // namespace
} // namespace ZT_BulletCam_Score_System_Local

// Runs the gates first, then collects reasons to force the camera, then scores. rfScore is written
// only once scoring is reached; on an earlier return it keeps the caller's value and the used
// marks keep those of the previous pass.
bool ZT_BulletCam_Score_System::ShouldTriggerBulletCam(ZT_Ballistics_PathNodeExtended const* pxNodes,
                                                       unsigned int uNodeCount, bool bShotAllowed,
                                                       unsigned int uVictims, unsigned int uContainerKills,
                                                       unsigned int uBulletCamAttachments, bool bContainerDestroyed,
                                                       bool bWaiveMinDistance, float& rfScore)
{
    using namespace ZT_BulletCam_Score_System_Local;
    ZT_BulletCam_Score_Neighbours& rxNeighbours = ZT_BulletCam_Score_Neighbours::Get();
    if (!pxNodes)
        uNodeCount = 0;
    // Force-enabling replaces the game setting here and the score threshold at the end, but none
    // of the gates between them.
    if (!ZT_Settings::s_xGame.m_bBulletCam && !rxNeighbours.IsBulletCamForceEnabled())
        return false;
    if (rxNeighbours.IsMenuPausingGame() || rxNeighbours.IsInstantTutorialShowing() ||
        rxNeighbours.IsFrontEndPageRequestActive())
        return false;
    if (ZT_Settings::s_bGameEnding || !bShotAllowed)
        return false;
    // Something must have come of the shot: a victim, a hit attachment or a destroyed container.
    if (uVictims == 0 && uBulletCamAttachments == 0 && !bContainerDestroyed)
        return false;
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    if (!pxPlayer)
        return false;
    unsigned int const uFrequency = GetFrequencyOption();
    // Option 0 switches the camera off altogether, before forcing is considered.
    if (uFrequency == 0)
        return false;
    float const fThreshold = GetThreshold(uFrequency);
    if (ZT_Settings::GetGameModeRules().IsAdversarialMP() && !PassesAdversarialRules(pxNodes, uNodeCount, *pxPlayer))
        return false;

    // Gathered over all nodes, and never reset once set. It waives only the score threshold, so a
    // later node that is too close still cancels the shot.
    bool bForced = false;
    for (unsigned int i = 0; i < uNodeCount; ++i)
    {
        Node const& rxNode = pxNodes[i];
        if (!rxNode.IsEntityEntry() || rxNode.m_uEntityGuid == 0)
            continue;
        bool bForce = false, bSynchronise = false;
        if (rxNeighbours.GetObjectBulletCamFlags(rxNode.m_uEntityGuid, bForce, bSynchronise))
            bForced = bForced || bForce;
        Tolva_Blueprint const* const pxBP =
            rxNode.m_uBulletCamBlueprint ? FindBlueprint(kuBulletCamType, rxNode.m_uBulletCamBlueprint) : nullptr;
        if (!pxBP)
            continue;
        if (!bWaiveMinDistance)
        {
            // The blueprint can raise the minimum distance but not lower it below
            // kfMinBulletCamHitDistance. One entity hit nearer than its minimum rejects the whole
            // shot.
            float fMin = pxBP->GetParameterAsFloat(kuShotMinDistance, 0.0f);
            if (fMin < kfMinBulletCamHitDistance)
                fMin = kfMinBulletCamHitDistance;
            if (rxNode.m_fDistance < fMin)
                return false;
        }
        // A hit that ranks above the player's stored long-shot distance forces the camera. Ranks
        // are compared rather than distances, so a slightly longer shot within the same rank does
        // not.
        if (rxNeighbours.GetLongShotRank(rxNode.m_fDistance) >
            rxNeighbours.GetLongShotRank(pxPlayer->GetLongShotDistance()))
            bForced = true;
        else
            bForced = bForced || pxBP->GetParameterAsBool(kuAlwaysTriggers, false);
    }
    // Must come before CalculateScore, which refuses marked types, and it also drops the previous
    // shot's marks so that FinaliseActiveShot charges only this one's.
    for (ZT_BulletCam_TemporallyWeightedScore& rxScore : s_axWeightedScores)
        rxScore.m_bUsed = false;
    float const fScore =
        CalculateScore(pxNodes, uNodeCount, uVictims, uContainerKills, uBulletCamAttachments, bContainerDestroyed);
    // Scoring runs even for a forced shot, so that the caller gets a score and the winning types
    // are marked for charging.
    rfScore = fScore;
    if (fScore > fThreshold)
        return true;
    return bForced || rxNeighbours.IsBulletCamForceEnabled();
}

// Decides whether the other lobby players see the camera as well. The lobby, path, campaign and
// consent checks must all hold first; after that, one node that qualifies is enough.
bool ZT_BulletCam_Score_System::ShouldSynchroniseBulletCam(ZT_Ballistics_PathNodeExtended const* pxNodes,
                                                           unsigned int uNodeCount, unsigned int uVictims,
                                                           float fScore)
{
    using namespace ZT_BulletCam_Score_System_Local;
    ZT_BulletCam_Score_Neighbours& rxNeighbours = ZT_BulletCam_Score_Neighbours::Get();
    ZT_Settings_Neighbours& rxLobby = ZT_Settings::Neighbours();
    if (!rxLobby.HasLobby() || !pxNodes || rxLobby.GetNumLobbyPlayers() < 2)
        return false;
    // One entity only, over the whole path (never more nodes than there are,
    // whatever the victim count says).
    (void)uVictims;
    bool bFirstSeen = false;
    for (unsigned int i = 0; i < uNodeCount; ++i)
    {
        if (pxNodes[i].m_uEntityGuid == Node::kuNoGuid)
            continue;
        if (bFirstSeen)
            return false;
        bFirstSeen = true;
    }
    if (!ZT_Settings::IsCampaignCOOPWithClient() || !rxNeighbours.AllLobbyPlayersAllowSharing())
        return false;
    // From here on this flag means that ordinary hits are not shared, whether because another
    // player is busy or because the score is too low.
    bool bBusy = rxNeighbours.IsAnotherPlayerBusy();
    if (!rxNeighbours.IsBulletCamForceEnabled() && ZT_Game_Core::GetLocalPlayer())
    {
        unsigned int const uFrequency = GetFrequencyOption();
        float const fThreshold = GetThreshold(uFrequency <= 5 ? uFrequency : 0);
        Tolva_Blueprint const* const pxSync = FindBlueprint(kuBulletCamType, kuSyncTuning);
        // Sharing can ask for more than showing the camera locally: with a threshold of 100 and a
        // scale of 1.5, a score of 120 is not shared but 150 is. Without the blueprint or
        // parameter the scale is 1.
        float const fScale = pxSync ? pxSync->GetParameterAsFloat(kuSyncThresholdScale, 1.0f) : 1.0f;
        if (fScore < fThreshold * fScale)
            bBusy = true;
    }
    for (unsigned int i = 0; i < uNodeCount; ++i)
    {
        Node const& rxNode = pxNodes[i];
        if (rxNode.m_uEntityGuid == Node::kuNoGuid)
            continue;
        bool bForce = false, bSynchronise = false;
        // The object's own synchronise flag is tested before bBusy, so it shares the camera even
        // when another player is busy or the score is low.
        if (rxNeighbours.GetObjectBulletCamFlags(rxNode.m_uEntityGuid, bForce, bSynchronise) && bSynchronise)
            return true;
        if (bBusy || !rxNode.m_uBulletCamBlueprint)
            continue;
        Tolva_Blueprint const* const pxBP = FindBlueprint(kuBulletCamType, rxNode.m_uBulletCamBlueprint);
        // Only a blueprint that names no unsynchronised variant is shared; a missing parameter
        // reads as 0 and counts as none.
        if (pxBP && pxBP->GetParameterAsHash(kuUnsynchronisedVariant, 0) == 0)
            return true;
    }
    return false;
}

bool ZT_BulletCam_Score_Neighbours::IsBulletCamForceEnabled() { return ZT_Bullet_Camera::IsForceEnabled(); }
bool ZT_BulletCam_Score_Neighbours::IsClientTrap(unsigned int uGuid) { return ZT_ClientEntity_Trap::Find(uGuid) != nullptr; }
bool ZT_BulletCam_Score_Neighbours::IsClientVehicle(unsigned int uGuid) { return ZT_ClientEntity_Vehicle::Find(uGuid) != nullptr; }

// The return value says whether the object was found, not whether a flag is set. Physical objects
// are looked up first, then containers, and both outputs are cleared up front so that a failed
// lookup leaves them false.
bool ZT_BulletCam_Score_Neighbours::GetObjectBulletCamFlags(unsigned int uGuid, bool& rbForce, bool& rbSynchronise)
{
    rbForce = rbSynchronise = false;
    if (ZT_ClientEntity_PhysicalObject const* const pxObject = ZT_ClientEntity_PhysicalObject::Find(uGuid))
    {
        rbForce = pxObject->GetBulletCamForce();
        rbSynchronise = pxObject->GetBulletCamSync();
        return true;
    }
    ZT_ClientEntity_Container const* const pxContainer = ZT_ClientEntity_Container::Find(uGuid);
    if (!pxContainer)
        return false;
    rbForce = pxContainer->GetBulletCamForce();
    rbSynchronise = pxContainer->GetBulletCamSync();
    return true;
}

// Measured on the server's absolute clock, unlike the scaled local time used for score recovery.
float ZT_BulletCam_Score_Neighbours::GetTimeSinceWhizzBy(ZT_ClientEntity_Actor const& rxActor)
{
    if (!rxActor.HasHeardNearMiss())
        return 1e30f;
    return Tolva_Timers::GetServerAbsoluteTime() - rxActor.GetNearMissTime();
}

bool ZT_BulletCam_Score_Neighbours::IsTagged(ZT_ClientEntity_Actor const& rxActor)
{
    return rxActor.HasState(ZT_ClientEntity_PhysicalObject::kusStateTagged);
}

// An actor without a heart-rate handler counts as not having an empty lung.
bool ZT_BulletCam_Score_Neighbours::IsEmptyLungOn(ZT_ClientEntity_Actor const& rxActor)
{
    ZT_Actor_HeartRateHandler const* const pxHeart = rxActor.GetHeartRateHandler();
    return pxHeart && pxHeart->IsEmptyLung();
}
