/*
 * Gives out, moves and takes back a team's survival goals. Activate reads the tuning and sorts the
 * active runtime goals by type into lists; each update then pictures the squads, threats, players,
 * volumes and command posts and runs its steps in a fixed order, from target counts through
 * attack, support, capture and survival search to the unassignment. Squads are handed around as
 * references into m_axSquads, and m_axStates runs parallel to it. Several steps write a choice to
 * both the picture and the world, so that later steps of the same update already see it.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Team/ZT_Behaviour_BTA_AssignSurvivalGoals.h"

#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_AIGoal.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Team.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Team/ZT_BehaviourParams_BTA_AssignSurvivalGoal.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Team/ZT_TeamGoalScoring.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Team.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cmath>

namespace
{
namespace SurvivalScoring = ZT_TeamGoalScoring;
using SurvivalWorld = ZT_SurvivalGoals_Neighbours;
constexpr unsigned int kuSurvNoGuid = ZT_AIGoal::kuNoGuid;
constexpr unsigned int kuSurvLocation = ZT_AIGoal::ZT_AI_GOAL_LOCATION;          // 2
constexpr unsigned int kuSurvSnipe = ZT_AIGoal::ZT_AI_GOAL_SNIPER;               // 4
constexpr unsigned int kuSurvSupport = ZT_AIGoal::ZT_AI_GOAL_SUPPORT_SURVIVAL;   // 5
constexpr unsigned int kuSurvAttack = ZT_AIGoal::ZT_AI_GOAL_ATTACK_PLAYER;       // 25
constexpr unsigned int kuSurvSearch = ZT_AIGoal::ZT_AI_GOAL_SEARCH;              // 26
constexpr unsigned int kuSurvInvestigate = ZT_AIGoal::ZT_AI_GOAL_INVESTIGATE;    // 27
constexpr unsigned int kuSurvHide = ZT_AIGoal::ZT_AI_GOAL_HIDE;                  // 28
constexpr unsigned int kuSurvCapture = ZT_AIGoal::ZT_AI_GOAL_CAPTURE_CP_SURVIVAL; // 29
constexpr unsigned int kuSurvSearchSurvival = ZT_AIGoal::ZT_AI_GOAL_SEARCH_SURVIVAL; // 30
// Serves two ends: a goal timer at this value is stopped, and a running one is below it; the
// nearest-of searches also start from it as their largest distance.
constexpr float kfSurvNone = ZT_AIGoal::kfNotRunning;
constexpr float kfSurvIdleTime = 10.0f;
// Distances are compared squared, so a changed range must be squared again: 10 * 10 = 100, 35 * 35
// = 1225, 30 * 30 = 900.
constexpr float kfSurvPlayerNearSq = 100.0f;     // 10 m
constexpr float kfSurvSearchStartSq = 1225.0f;   // 35 m
constexpr float kfSurvSearchDriftSq = 900.0f;    // 30 m
constexpr float kfSurvFootDrop = 0.1f;
constexpr unsigned int kuSurvCommandPostTaken = 2;

// Takes its argument by value, so the caller's position keeps its height.
Tolva_Vector_3 SurvivalLowered(Tolva_Vector_3 xAt)
{
    xAt.y -= kfSurvFootDrop;
    return xAt;
}
float SurvivalDistSq(Tolva_Vector_3 const& rxA, Tolva_Vector_3 const& rxB) { return (rxA - rxB).MagnitudeSqd(); }
// Activity is asked again here because a goal listed by Activate may have gone inactive since.
bool SurvivalFree(ZT_AIGoal const* pxGoal)
{
    return SurvivalScoring::IsActive(pxGoal) && pxGoal->GetAssignedSquadGuid() == kuSurvNoGuid;
}
} // namespace

// A guid that was never counted gives 0, so callers need no separate test for a missing entry.
unsigned int ZT_Behaviour_BTA_AssignSurvivalGoals::CountOf(Counts const& rxCounts, unsigned int uGuid)
{
    for (auto const& rxEntry : rxCounts)
        if (rxEntry.first == uGuid)
            return rxEntry.second;
    return 0;
}

// Keeps one entry per guid, which CountOf relies on because it stops at the first match. Adding
// guid 7 twice to an empty list leaves the single pair (7, 2).
void ZT_Behaviour_BTA_AssignSurvivalGoals::AddCount(Counts& rxCounts, unsigned int uGuid)
{
    for (auto& rxEntry : rxCounts)
        if (rxEntry.first == uGuid)
        {
            ++rxEntry.second;
            return;
        }
    rxCounts.emplace_back(uGuid, 1u);
}

bool ZT_Behaviour_BTA_AssignSurvivalGoals::Activate()
{
    // Back to the defaults first, so that values read in an earlier activation don't linger when
    // there is no team entity to read from.
    m_xTuning = ZT_SurvivalGoalTuning();
    if (ZT_ServerEntity_Team const* const pxAxis = ZT_ServerEntity_Team::GetGermanTeam())
        m_xTuning.ReadFromBlueprint(ZT_SurvivalGoalTuning::FindBlueprint(pxAxis->GetAllegianceHash()));
    Kovo_BehaviourParams const* const pxParams = GetParams();
    // The type is checked before the static_cast. With no parameters, or with parameters of
    // another type, m_bFarSideCheck keeps the value it had.
    if (pxParams && pxParams->IsBaseOrDerivativeOf(ZT_BehaviourParams_BTA_AssignSurvivalGoal::kuTypeID))
        m_bFarSideCheck = static_cast<ZT_BehaviourParams_BTA_AssignSurvivalGoal const*>(pxParams)->m_bFarSideCheck;
    // This array and kauTypes are paired by position: goals of type kauTypes[u] go to apxLists[u].
    // A new type needs an entry at the same place in both.
    std::vector<ZT_AIGoal*>* const apxLists[] = {&m_apxAttack,  &m_apxSurvivalSearch, &m_apxInvestigate, &m_apxSupport,
                                                 &m_apxCapture, &m_apxSearch,         &m_apxSnipe};
    constexpr unsigned int kauTypes[] = {kuSurvAttack,  kuSurvSearchSurvival, kuSurvInvestigate, kuSurvSupport,
                                         kuSurvCapture, kuSurvSearch,         kuSurvSnipe};
    // Without this a second activation would list the same goals twice.
    for (std::vector<ZT_AIGoal*>* pxList : apxLists)
        pxList->clear();
    // Takes the goals that are active at this moment. One that becomes active later is not in the
    // lists until Activate runs again.
    if (m_pxTeam)
        for (ZT_AIGoal* pxGoal : m_pxTeam->GetRuntimeGoals())
            for (unsigned int u = 0; u < std::size(kauTypes); ++u)
                if (SurvivalScoring::IsActive(pxGoal) && pxGoal->GetGoalType() == kauTypes[u])
                    apxLists[u]->push_back(pxGoal);
    return ZT_Behaviour_BTA_TeamGoalBase::Activate();
}

bool ZT_Behaviour_BTA_AssignSurvivalGoals::HandleMessage(Tolva_Message const* pxMessage)
{
    // The wave message raises the level and still gives false, the same answer as a message that
    // is ignored.
    if (pxMessage && pxMessage->usMsgID == kusMsgWaveStarted)
        IncreaseLevel();
    return false;
}

void ZT_Behaviour_BTA_AssignSurvivalGoals::TakePicture()
{
    ZT_SurvivalGoals_Neighbours const& rxWorld = ZT_SurvivalGoals_Neighbours::Get();
    // Must come after RefreshSquads, since the states are filled by squad index and have to match
    // m_axSquads in size and order.
    m_axStates.resize(m_axSquads.size());
    for (std::size_t u = 0; u < m_axSquads.size(); ++u)
        rxWorld.GetSquadState(m_axSquads[u].uGuid, m_axStates[u]);
    World().GetThreats(m_axThreats);
    rxWorld.GetPlayers(m_axPlayers);
    rxWorld.GetVolumes(m_axVolumes);
    rxWorld.GetCommandPosts(m_axPosts);
}

void ZT_Behaviour_BTA_AssignSurvivalGoals::Update(float fTimeStep)
{
    if (!RefreshSquads())
        return;
    TakePicture();
    // Comes before the goal steps because UpdateAttackGoals skips a threat that is already
    // attacked. It also runs with attack goals disabled, as UnassignGoals reads the same counts.
    UpdateNumSquadsAttackingPlayer();
    if (!Kovo_Project_System::s_bSquadsDisableAttackGoals)
        UpdateAttackGoals();
    UpdateSupportGoals(fTimeStep);
    if (!Kovo_Project_System::s_bSquadsDisableCPGoals)
        UpdateCaptureCPGoals(fTimeStep);
    // Follows the support step because a squad can pass to a survival search only from a support
    // goal.
    for (Squad const& rxSquad : m_axSquads)
        if (rxSquad.uStrength > 0)
            AssignSearchSurvivalGoals(rxSquad, false);
    // Last, so that goals given in this update are judged too, with the attack counts they have
    // added.
    UnassignGoals();
    ForgetWorld();
}

// ---------------------------------------------------------------------------
// Squads and their threats.

unsigned int ZT_Behaviour_BTA_AssignSurvivalGoals::GetSquadThreat(Squad const& rxSquad) const
{
    // A best threat outranks the shadow target. The result is still kuSurvNoGuid when the squad
    // has neither.
    return rxSquad.uBestThreat != kuSurvNoGuid ? rxSquad.uBestThreat : StateOf(rxSquad).uShadowTarget;
}

bool ZT_Behaviour_BTA_AssignSurvivalGoals::ActorPosition(unsigned int uActor, Tolva_Vector_3& rxOut) const
{
    bool bAlive = false;
    // The output is reset before the lookup, so nothing from the caller's earlier use remains in
    // it. The alive flag is not passed on, so callers can't tell a dead actor from a living one
    // here.
    rxOut = Tolva_Vector_3();
    return ZT_SurvivalGoals_Neighbours::Get().GetActor(uActor, rxOut, bAlive);
}

Tolva_Vector_3 ZT_Behaviour_BTA_AssignSurvivalGoals::GetThreatPosition(Squad const& rxSquad) const
{
    // A best threat of validation 2 or more gives its xLKP. A lower validation, a threat missing
    // from the list or a mere shadow target falls through to the actor's own position.
    if (rxSquad.uBestThreat != kuSurvNoGuid)
        for (Threat const& rxThreat : m_axThreats)
            if (rxThreat.uGuid == rxSquad.uBestThreat && rxThreat.iValidation >= 2)
                return rxThreat.xLKP;
    Tolva_Vector_3 xAt;
    ActorPosition(GetSquadThreat(rxSquad), xAt);
    return xAt;
}

unsigned int ZT_Behaviour_BTA_AssignSurvivalGoals::TypeOf(Squad const& rxSquad) const
{
    ZT_AIGoal const* const pxGoal = CurrentOf(rxSquad);
    // 0 stands for "no goal", which callers test for.
    return pxGoal ? pxGoal->GetGoalType() : 0u;
}

void ZT_Behaviour_BTA_AssignSurvivalGoals::SetSurvivalTarget(Squad const& rxSquad, unsigned int uTarget)
{
    // The picture and the world are written together, so StateOf agrees with the world for the
    // rest of the update.
    StateOf(rxSquad).uSurvivalTarget = uTarget;
    ZT_SurvivalGoals_Neighbours::Get().SetSurvivalTarget(rxSquad.uGuid, uTarget);
}

// The goal taken from every squad, given to this one, its non-combat reactions stopped.
void ZT_Behaviour_BTA_AssignSurvivalGoals::GiveGoal(ZT_AIGoal& rxGoal, Squad const& rxSquad)
{
    // Passing kuSurvNoGuid clears all holders at once, whereas UnassignGoals passes a squad's guid
    // to release just that one.
    rxGoal.UnassignGoal(kuSurvNoGuid);
    rxGoal.AssignGoal(rxSquad.uGuid);
    // From here on the caller's CurrentOf and TypeOf already see the new goal.
    RefreshCurrentGoals();
    World().TerminateNonCombatReactions(rxSquad.uGuid);
}

// ---------------------------------------------------------------------------
// Step 1: the target counts and survival targets.

void ZT_Behaviour_BTA_AssignSurvivalGoals::UpdateNumSquadsAttackingPlayer()
{
    m_axGoalCounts.clear();
    m_axAttackCounts.clear();
    m_uAttackingSquads = 0;
    bool const bAxis = IsAxisTeam();
    for (Squad const& rxSquad : m_axSquads)
    {
        unsigned int const uType = TypeOf(rxSquad);
        if (!SurvivalScoring::IsValidSquad(bAxis, rxSquad) || uType == 0 || rxSquad.uBestThreat == kuSurvNoGuid)
            continue;
        if (uType == kuSurvAttack)
        {
            ++m_uAttackingSquads;
            AddCount(m_axAttackCounts, rxSquad.uBestThreat);
        }
        // An attacking squad counts in both lists and a capturing one in neither. Three squads
        // with best threat 7, on attack, support and capture goals, give 7 an attack count of 1
        // and a goal count of 2.
        if (uType != kuSurvCapture)
            AddCount(m_axGoalCounts, rxSquad.uBestThreat);
    }
    // A second pass, because UpdateTargets needs the finished counts; in a single loop the first
    // squads would be judged against partial totals.
    for (Squad const& rxSquad : m_axSquads)
        if (SurvivalScoring::IsValidSquad(bAxis, rxSquad))
            UpdateTargets(rxSquad);
    // Sent on a change only: going from 0 to 2 attacking squads sends true, from 2 to 1 sends
    // nothing, and from 1 to 0 sends false.
    if ((m_uAttackingSquads > 0) != m_bAttackMessage)
    {
        m_bAttackMessage = m_uAttackingSquads > 0;
        World().SendFlagMessage(kusMsgAttackGoal, m_bAttackMessage);
    }
}

void ZT_Behaviour_BTA_AssignSurvivalGoals::UpdateTargets(Squad const& rxSquad)
{
    // A squad on a capture goal follows its post, so its survival target is cleared and no other
    // is sought.
    if (TypeOf(rxSquad) == kuSurvCapture)
    {
        SetSurvivalTarget(rxSquad, kuSurvNoGuid);
        return;
    }
    SquadState& rxState = StateOf(rxSquad);
    unsigned int uCurrent = GetSquadThreat(rxSquad);
    // Only a squad with neither a best threat nor a shadow target draws a player from the
    // rotation. Dead players are handed over as well, with their flag, so the rotation keeps the
    // order of m_axPlayers.
    if (uCurrent == kuSurvNoGuid)
    {
        std::vector<ZT_SurvivalGoalTuning::Player> axRotation(m_axPlayers.size());
        for (std::size_t u = 0; u < m_axPlayers.size(); ++u)
            axRotation[u] = {m_axPlayers[u].uActorGuid, m_axPlayers[u].bAlive};
        uCurrent = ZT_SurvivalGoalTuning::NextShadowTarget(m_uPlayerRotation, axRotation);
        // Stored in the state as well as the world, so GetSquadThreat returns the drawn player for
        // the rest of this update.
        rxState.uShadowTarget = uCurrent;
        ZT_SurvivalGoals_Neighbours::Get().SetShadowTarget(rxSquad.uGuid, uCurrent);
    }
    ZT_SurvivalGoals_Neighbours::Get().GetEngagedMemberPositions(rxSquad.uGuid, m_axScratch);
    unsigned int uNearest = kuSurvNoGuid;
    float fNearest = kfSurvPlayerNearSq;
    // Taken once before the loop, so the counts added below don't change the answer for this
    // squad.
    bool const bCrowded = CountOf(m_axGoalCounts, uCurrent) >= 2;
    for (ZT_SurvivalGoals_Neighbours::Player const& rxPlayer : m_axPlayers)
    {
        if (rxPlayer.uActorGuid == kuSurvNoGuid || !rxPlayer.bAlive || rxPlayer.bHidden)
            continue;
        for (Tolva_Vector_3 const& rxMember : m_axScratch)
        {
            float const fDistSq = SurvivalDistSq(rxMember, rxPlayer.xPosition);
            // fNearest starts at the limit, so a player at exactly 10 m is not near. Members 9 m
            // and 6 m away give 81 and then 36, and 36 is kept.
            if (fDistSq < fNearest)
            {
                fNearest = fDistSq;
                uNearest = rxPlayer.uActorGuid;
            }
        }
        // A squad on a crowded target is turned to a player with no count yet. The count is raised
        // at once, so the next squad doesn't take that player as uncounted too.
        if (bCrowded && CountOf(m_axGoalCounts, rxPlayer.uActorGuid) == 0)
        {
            SetSurvivalTarget(rxSquad, rxPlayer.uActorGuid);
            AddCount(m_axGoalCounts, rxPlayer.uActorGuid);
        }
    }
    // Comes after the loop so that a player close to a member overrides the choice made for a
    // crowded target.
    if (uNearest != kuSurvNoGuid)
        SetSurvivalTarget(rxSquad, uNearest);
}

// ---------------------------------------------------------------------------
// Step 2: attack and search goals.

void ZT_Behaviour_BTA_AssignSurvivalGoals::UpdateAttackGoals()
{
    for (Threat const& rxThreat : m_axThreats)
    {
        // The validation picks the kind of goal: 2 search, 3 investigate, 4 attack, and other
        // values get none. Only an attack needs the threat to be unattacked so far: at validation
        // 4 with an attack count of 1, nothing is given.
        if (rxThreat.iValidation == 2)
            AssignSearchGoals(rxThreat);
        else if (rxThreat.iValidation == 3)
            AssignAttackPlayerGoals(m_apxInvestigate, rxThreat);
        else if (rxThreat.iValidation == 4 && CountOf(m_axAttackCounts, rxThreat.uGuid) == 0)
            AssignAttackPlayerGoals(m_apxAttack, rxThreat);
    }
}

bool ZT_Behaviour_BTA_AssignSurvivalGoals::IsSquadValidToInclude(Squad const& rxSquad, unsigned int uTarget,
                                                                 Tolva_Vector_3 const& rxPosition) const
{
    if (!SurvivalScoring::IsValidSquad(IsAxisTeam(), rxSquad) || GetSquadThreat(rxSquad) != uTarget ||
        rxSquad.bMemberHasAIThreat || rxSquad.bGoalExempt)
        return false;
    ZT_AIGoal const* const pxCurrent = CurrentOf(rxSquad);
    // Only a location goal sets further conditions. A squad with another type of goal, or with
    // none, passes here.
    if (!pxCurrent || pxCurrent->GetGoalType() != kuSurvLocation)
        return true;
    ZT_GoalState const* const pxState = pxCurrent->GetCurrentState();
    // A location goal held by the squad it was pre-assigned to is not interrupted.
    if (SurvivalScoring::HoldsGoal(*pxCurrent, pxState->uPreAssignedSquadGuid))
        return false;
    bool bInside = true;
    // The call runs before bInside is read. If the volume can't be tested, the squad passes; it is
    // held back only when the test succeeds and puts the position outside.
    return !World().EngagementVolumeContains(pxState->uEngagementVolumeGuid, rxPosition, bInside) || bInside;
}

bool ZT_Behaviour_BTA_AssignSurvivalGoals::IsSquadValidToIncludeForAttack(Squad const& rxSquad, Threat const& rxThreat) const
{
    if (rxSquad.uStrength == 0 || !World().CanFirstMemberReach(rxSquad.uGuid, rxThreat) ||
        !IsSquadValidToInclude(rxSquad, rxThreat.uGuid, rxThreat.xLKP))
        return false;
    unsigned int const uType = TypeOf(rxSquad);
    // Snipers, attackers and capturers keep their goals; squads on other types may be pulled off
    // them.
    if (uType == kuSurvSnipe || uType == kuSurvAttack || uType == kuSurvCapture)
        return false;
    return World().DoMembersKnowAndReach(rxSquad.uGuid, rxThreat);
}

void ZT_Behaviour_BTA_AssignSurvivalGoals::AssignAttackPlayerGoals(std::vector<ZT_AIGoal*> const& rapxGoals, Threat const& rxThreat)
{
    std::vector<ZT_SurvivalGoalTuning::AttackCandidate> axCandidates;
    for (ZT_AIGoal* pxGoal : rapxGoals)
    {
        // A goal a squad holds stays with it until the unassignment takes it back.
        if (!SurvivalFree(pxGoal) || !pxGoal->CanAssignToThreat(rxThreat.uGuid))
            continue;
        // Gathered afresh for each goal, because giving out a goal changes what squads hold: one
        // that has just received an attack goal no longer qualifies.
        axCandidates.clear();
        for (Squad const& rxSquad : m_axSquads)
            if (IsSquadValidToIncludeForAttack(rxSquad, rxThreat))
                axCandidates.push_back({rxSquad.uGuid, SurvivalDistSq(rxSquad.xPosition, rxThreat.xLKP), rxSquad.bHasRocketMan});
        // When the chosen guid belongs to no squad in the picture, FindSquad gives null and the
        // goal stays free.
        Squad const* const pxWinner = FindSquad(ZT_SurvivalGoalTuning::ChooseAttackSquad(axCandidates, m_xTuning.fAttackDistanceSq));
        if (!pxWinner)
            continue;
        GiveGoal(*pxGoal, *pxWinner);
        SetSurvivalTarget(*pxWinner, rxThreat.uGuid);
        // Counted at once so that GoalGoes, later in this update, includes this squad in its
        // crowding test.
        AddCount(m_axAttackCounts, rxThreat.uGuid);
    }
}

void ZT_Behaviour_BTA_AssignSurvivalGoals::AssignSearchGoals(Threat const& rxThreat)
{
    for (Squad const& rxSquad : m_axSquads)
    {
        // A match on either guid is enough here, but IsSquadValidToInclude then insists on the one
        // from GetSquadThreat, where a best threat hides the shadow target.
        if (rxSquad.uBestThreat != rxThreat.uGuid && StateOf(rxSquad).uShadowTarget != rxThreat.uGuid)
            continue;
        unsigned int const uType = TypeOf(rxSquad);
        if (!IsSquadValidToInclude(rxSquad, rxThreat.uGuid, rxThreat.xLKP) ||
            World().GetHighestKnownState(rxSquad.uGuid, rxThreat.uGuid) != 2 || uType == kuSurvSupport || uType == kuSurvSearch ||
            uType == kuSurvCapture || uType == kuSurvSearchSurvival)
            continue;
        // A search goal need not be free and is not first taken from its holders, unlike the goals
        // handed out through GiveGoal.
        for (ZT_AIGoal* pxGoal : m_apxSearch)
            if (SurvivalScoring::IsActive(pxGoal) && pxGoal->CanAssignToThreat(rxThreat.uGuid))
            {
                pxGoal->AssignGoal(rxSquad.uGuid);
                RefreshCurrentGoals();
                break;
            }
        // The pass ends at the first squad that fits, even if no search goal accepted the threat,
        // so at most one squad per threat is served in an update.
        return;
    }
}

// ---------------------------------------------------------------------------
// Step 3: support and sniping goals, and the hops between goal volumes.

void ZT_Behaviour_BTA_AssignSurvivalGoals::UpdateSupportGoals(float fTimeStep)
{
    // A loop of its own, so that a squad given a support goal here is already moved by the loop
    // below in the same update.
    for (Squad const& rxSquad : m_axSquads)
        if (!CurrentOf(rxSquad) && rxSquad.bActive && rxSquad.uStrength > 0)
            AssignDefaultGoals(rxSquad);
    bool const bAxis = IsAxisTeam();
    for (Squad const& rxSquad : m_axSquads)
    {
        ZT_AIGoal* const pxGoal = CurrentOf(rxSquad);
        if (pxGoal && pxGoal->GetGoalType() == kuSurvSupport && rxSquad.bActive && rxSquad.uStrength > 0 &&
            SurvivalScoring::BelongsToTeam(bAxis, rxSquad))
            UpdateSquadsSupportGoal(fTimeStep, rxSquad, *pxGoal);
    }
}

void ZT_Behaviour_BTA_AssignSurvivalGoals::AssignDefaultGoals(Squad const& rxSquad)
{
    unsigned int const uType = TypeOf(rxSquad);
    if (uType == kuSurvCapture || uType == kuSurvSearchSurvival)
        return;
    // A sniper squad doesn't fall through to the support goals: without a free snipe goal it stays
    // without a goal.
    if (StateOf(rxSquad).bSniper)
    {
        if (uType != 0)
            return;
        for (ZT_AIGoal* pxGoal : m_apxSnipe)
            if (SurvivalFree(pxGoal))
            {
                AssignSquadToSnipe(rxSquad, *pxGoal);
                return;
            }
        return;
    }
    for (ZT_AIGoal* pxGoal : m_apxSupport)
        if (SurvivalFree(pxGoal))
        {
            pxGoal->UnassignGoal(kuSurvNoGuid);
            // IsStayOver reads a goal without a volume as a finished stay, so the squad looks for
            // its first volume at once instead of waiting out a timer.
            pxGoal->GetCurrentState()->uGoalVolumeGuid = kuSurvNoGuid;
            GiveGoal(*pxGoal, rxSquad);
            return;
        }
}

void ZT_Behaviour_BTA_AssignSurvivalGoals::AssignSquadToSnipe(Squad const& rxSquad, ZT_AIGoal& rxGoal)
{
    ZT_SurvivalGoals_Neighbours::Volume* pxBest = nullptr;
    float fBest = kfSurvNone;
    for (ZT_SurvivalGoals_Neighbours::Volume& rxVolume : m_axVolumes)
    {
        float const fDistSq = SurvivalDistSq(rxVolume.xPosition, rxSquad.xPosition);
        if (rxVolume.bSniper && rxVolume.bActive && !rxVolume.bOccupied && fDistSq < fBest)
        {
            fBest = fDistSq;
            pxBest = &rxVolume;
        }
    }
    // With no free sniper volume nothing has been changed yet: the goal stays free and the squad
    // stays without one.
    if (!pxBest)
        return;
    rxGoal.GetCurrentState()->uGoalVolumeGuid = pxBest->uGuid;
    GiveGoal(rxGoal, rxSquad);
    // pxBest points into m_axVolumes, so this marks the picture. Without it the next sniper squad
    // of this update could choose the same volume.
    pxBest->bOccupied = true;
    ZT_SurvivalGoals_Neighbours::Get().SetVolumeOccupied(pxBest->uGuid, true);
}

void ZT_Behaviour_BTA_AssignSurvivalGoals::UpdateSquadsSupportGoal(float fTimeStep, Squad const& rxSquad, ZT_AIGoal& rxGoal)
{
    // A squad due to advance tries the next volume first, then the volume its target stands in,
    // then a forced survival search. A squad not due reaches the last two only when it is near its
    // threat and out of combat.
    if (ShouldSquadAdvanceOnTarget(fTimeStep, rxGoal, rxSquad))
    {
        unsigned int const uVolume = GetNextGoalVolume(rxSquad);
        if (uVolume != kuSurvNoGuid)
        {
            SwitchVolumeInGoal(true, uVolume, rxSquad, rxGoal);
            return;
        }
    }
    else if (!rxGoal.GetNearThreat() || StateOf(rxSquad).bInCombat)
        return;
    if (!PushIntoTargetVolume(rxSquad, rxGoal))
        AssignSearchSurvivalGoals(rxSquad, true);
}

// The idle wait and the stay-in-volume start common to the support and
// capture hops. riStep: 0 answered (the result), 1 go on with the stay.
bool ZT_Behaviour_BTA_AssignSurvivalGoals::IsStayOver(float fTimeStep, ZT_AIGoal& rxGoal, Squad const& rxSquad, int& riStep) const
{
    riStep = 0;
    ZT_GoalState const* const pxState = rxGoal.GetCurrentState();
    // With no volume there is nothing to stay in, so the answer is true and the caller picks one.
    if (!pxState || pxState->uGoalVolumeGuid == kuSurvNoGuid)
        return true;
    SquadState const& rxState = StateOf(rxSquad);
    // While the squad reacts, neither the idle nor the stay timer runs.
    if (rxState.bReacting)
        return false;
    bool const bSettled = ZT_SurvivalGoals_Neighbours::Get().IsSquadInsideVolumeAndAtCover(rxSquad.uGuid, pxState->uGoalVolumeGuid);
    bool const bStaying = rxGoal.GetStayInVolumeTimer() < kfSurvNone;
    // The squad stands still away from cover and no stay has begun, so an idle countdown runs from
    // 10. Steps of 0.5 take it to 9.5, 9.0 and on; at 0 the timer is stopped and the answer is
    // true, which frees a squad that never reaches its volume.
    if (!bSettled && !rxState.bMoving && !bStaying)
    {
        float fIdle = rxGoal.GetAdvanceTimer() < kfSurvNone ? rxGoal.GetAdvanceTimer() : kfSurvIdleTime;
        fIdle -= fTimeStep;
        rxGoal.SetAdvanceTimer(fIdle <= 0.0f ? kfSurvNone : fIdle);
        return fIdle <= 0.0f;
    }
    // Only a moving squad gets this far without being settled or staying, and it is left to
    // arrive.
    if (!bStaying && !bSettled)
        return false;
    // The squad is at cover, or its stay has already begun. A begun stay goes on even if the squad
    // is no longer settled, and the idle timer is stopped so that a later wait starts afresh.
    rxGoal.SetAdvanceTimer(kfSurvNone);
    riStep = 1;
    return false;
}

// The stay countdown from the running timer (else from fStart): true (and
// the timer stopped) when it runs out.
static bool SurvivalCountDown(float fTimeStep, ZT_AIGoal& rxGoal, float fStart)
{
    // With no timer running, a start of 5 and steps of 2 leave 3, then 1, then run out and give
    // true. A start no longer than one step runs out at once.
    float const fStay = rxGoal.GetStayInVolumeTimer() < kfSurvNone ? rxGoal.GetStayInVolumeTimer() : fStart;
    float const fLeft = fStay - fTimeStep;
    rxGoal.SetStayInVolumeTimer(fLeft <= 0.0f ? kfSurvNone : fLeft);
    return fLeft <= 0.0f;
}

bool ZT_Behaviour_BTA_AssignSurvivalGoals::ShouldSquadAdvanceOnTarget(float fTimeStep, ZT_AIGoal& rxGoal, Squad const& rxSquad) const
{
    int iStep = 0;
    bool const bAnswer = IsStayOver(fTimeStep, rxGoal, rxSquad, iStep);
    if (iStep == 0)
        return bAnswer;
    // Cleared here and set again only if the distance test below succeeds, because
    // UpdateSquadsSupportGoal reads the flag straight after this call. When IsStayOver has
    // answered by itself, the flag keeps its last value.
    rxGoal.SetNearThreat(false);
    Tolva_Vector_3 const xThreat = GetThreatPosition(rxSquad);
    // Worked out on each call, but it only matters when the stay begins; a running timer ignores
    // it.
    float const fStart = ZT_SurvivalGoalTuning::GetStayInVolumeTime(xThreat, rxSquad.xPosition, m_xTuning.fFarDistanceSq,
                                                                    m_xTuning.fNearDistanceSq, m_xTuning.fNearTime, m_xTuning.fFarTime);
    float const fDistSq = SurvivalDistSq(rxSquad.xPosition, xThreat);
    // The second radius counts only while the squad is in combat. A stay that is already running
    // is paused, not reset.
    if (fDistSq < m_xTuning.fEngagementDistanceSq ||
        (StateOf(rxSquad).bInCombat && fDistSq < m_xTuning.fCombatEngagementDistanceSq))
    {
        // Engaged: the stay neither starts nor runs.
        rxGoal.SetNearThreat(true);
        return false;
    }
    return SurvivalCountDown(fTimeStep, rxGoal, fStart);
}

unsigned int ZT_Behaviour_BTA_AssignSurvivalGoals::GetNextGoalVolume(Squad const& rxSquad) const
{
    Tolva_Vector_3 xThreat;
    // Goes by where the actor is, not by xLKP as GetThreatPosition may.
    ActorPosition(GetSquadThreat(rxSquad), xThreat);
    xThreat = SurvivalLowered(xThreat);
    Tolva_Vector_3 const xSquad = SurvivalLowered(rxSquad.xPosition);
    ZT_AIGoal const* const pxGoal = CurrentOf(rxSquad);
    unsigned int const uCurrent = pxGoal && pxGoal->GetCurrentState() ? pxGoal->GetCurrentState()->uGoalVolumeGuid : kuSurvNoGuid;
    Tolva_Vector_3 xCurrent;
    bool const bHasCurrent = uCurrent != kuSurvNoGuid && World().GetGoalVolumePosition(uCurrent, xCurrent);
    // Without a current volume there is nothing to compare with, so the test against it is skipped
    // below and kfSurvNone stands in for the hop length.
    float const fCurrentToThreat = bHasCurrent ? SurvivalDistSq(xCurrent, xThreat) : kfSurvNone;
    float const fSquadToThreat = SurvivalDistSq(xThreat, xSquad);
    ZT_SurvivalGoals_Neighbours const& rxWorld = ZT_SurvivalGoals_Neighbours::Get();
    unsigned int uBest = kuSurvNoGuid;
    float fBest = kfSurvNone;
    for (ZT_SurvivalGoals_Neighbours::Volume const& rxVolume : m_axVolumes)
    {
        if (rxVolume.bCommandPost || rxVolume.bSniper || rxVolume.bOccupied || !rxVolume.bActive ||
            (m_bFarSideCheck && ZT_SurvivalGoalTuning::IsPositionFarSideOfThreat(rxSquad.xPosition, xThreat, rxVolume.xPosition,
                                                                                  m_xTuning.fFarSideDistance)))
            continue;
        float const fToThreat = SurvivalDistSq(xThreat, rxVolume.xPosition);
        float const fFromSquad = SurvivalDistSq(xSquad, rxVolume.xPosition);
        float const fHop = bHasCurrent ? SurvivalDistSq(xCurrent, rxVolume.xPosition) : kfSurvNone;
        // The squad closes in by steps: among volumes nearer the threat than both the squad and
        // its current volume, the one nearest the squad wins. Heights aside, with the threat at 0
        // on a line and squad and current volume at 30, volumes at 20 and 10 both qualify if
        // fMinVolumeHopSq is below 100, and 20 wins with 100 against 400. A volume holding the
        // threat is left to PushIntoTargetVolume.
        if (fToThreat < fSquadToThreat && (!bHasCurrent || fToThreat < fCurrentToThreat) && fHop > m_xTuning.fMinVolumeHopSq &&
            fFromSquad < fBest && !rxWorld.VolumeContains(rxVolume.uGuid, xThreat))
        {
            fBest = fFromSquad;
            uBest = rxVolume.uGuid;
        }
    }
    return uBest;
}

void ZT_Behaviour_BTA_AssignSurvivalGoals::SwitchVolumeInGoal(bool bOccupy, unsigned int uVolume, Squad const& rxSquad, ZT_AIGoal& rxGoal)
{
    ZT_SurvivalGoals_Neighbours& rxWorld = ZT_SurvivalGoals_Neighbours::Get();
    ZT_GoalState* const pxState = rxGoal.GetCurrentState();
    // Marks the world and the picture alike, since m_axVolumes is what the next squad's search
    // reads.
    auto const SetOccupied = [&](unsigned int uGuid, bool bOccupied) {
        rxWorld.SetVolumeOccupied(uGuid, bOccupied);
        for (ZT_SurvivalGoals_Neighbours::Volume& rxVolume : m_axVolumes)
            if (rxVolume.uGuid == uGuid)
                rxVolume.bOccupied = bOccupied;
    };
    // The old volume is freed before the new one is taken, so a switch to the same volume leaves
    // it occupied. With bOccupy false, as for capture goals, neither mark is touched.
    if (bOccupy && pxState->uGoalVolumeGuid != kuSurvNoGuid)
        SetOccupied(pxState->uGoalVolumeGuid, false);
    pxState->uGoalVolumeGuid = uVolume;
    // Stopped so that the stay in the new volume starts from its own full time.
    rxGoal.SetStayInVolumeTimer(kfSurvNone);
    if (bOccupy)
        SetOccupied(uVolume, true);
    World().TerminateNonCombatReactions(rxSquad.uGuid);
}

bool ZT_Behaviour_BTA_AssignSurvivalGoals::PushIntoTargetVolume(Squad const& rxSquad, ZT_AIGoal& rxGoal)
{
    Tolva_Vector_3 xTarget;
    ActorPosition(GetSquadThreat(rxSquad), xTarget);
    xTarget = SurvivalLowered(xTarget);
    ZT_SurvivalGoals_Neighbours const& rxWorld = ZT_SurvivalGoals_Neighbours::Get();
    // Wants just what GetNextGoalVolume refuses, a volume that contains the target. The first in
    // the list wins; distance plays no part.
    for (ZT_SurvivalGoals_Neighbours::Volume const& rxVolume : m_axVolumes)
        if (!rxVolume.bCommandPost && !rxVolume.bSniper && !rxVolume.bOccupied && rxVolume.bActive &&
            rxWorld.VolumeContains(rxVolume.uGuid, xTarget))
        {
            SwitchVolumeInGoal(true, rxVolume.uGuid, rxSquad, rxGoal);
            return true;
        }
    return false;
}

void ZT_Behaviour_BTA_AssignSurvivalGoals::AssignSearchSurvivalGoals(Squad const& rxSquad, bool bForced)
{
    SquadState const& rxState = StateOf(rxSquad);
    ZT_AIGoal* const pxCurrent = CurrentOf(rxSquad);
    // Only a support goal gives way to a search, and only while the squad's known state of its
    // threat is below 2.
    if (rxState.bInCombat || rxState.bReacting || !pxCurrent || pxCurrent->GetGoalType() != kuSurvSupport ||
        World().GetHighestKnownState(rxSquad.uGuid, GetSquadThreat(rxSquad)) >= 2)
        return;
    Tolva_Vector_3 const xThreat = GetThreatPosition(rxSquad);
    // Unforced, the threat must be nearer than 35 m, and a push into its volume is tried first; if
    // that works, no search is needed. The forced call comes from UpdateSquadsSupportGoal, which
    // has already tried the push.
    if (!bForced && (SurvivalDistSq(rxSquad.xPosition, xThreat) >= kfSurvSearchStartSq || PushIntoTargetVolume(rxSquad, *pxCurrent)))
        return;
    unsigned int uVolume = kuSurvNoGuid;
    ZT_SurvivalGoals_Neighbours& rxWorld = ZT_SurvivalGoals_Neighbours::Get();
    // The search may go out without a volume: if none contains the position, uVolume stays
    // kuSurvNoGuid.
    for (ZT_SurvivalGoals_Neighbours::Volume const& rxVolume : m_axVolumes)
        if (rxWorld.VolumeContains(rxVolume.uGuid, xThreat))
        {
            uVolume = rxVolume.uGuid;
            break;
        }
    for (ZT_AIGoal* pxGoal : m_apxSurvivalSearch)
        if (pxGoal && pxGoal->GetAssignedSquadGuid() == kuSurvNoGuid)
        {
            // Remembered because GoalGoes ends the search once the threat's position lies 30 m or
            // more from this point.
            StateOf(rxSquad).xSurvivalSearchPosition = xThreat;
            rxWorld.SetSurvivalSearchPosition(rxSquad.uGuid, xThreat);
            pxGoal->GetCurrentState()->uGoalVolumeGuid = uVolume;
            GiveGoal(*pxGoal, rxSquad);
            return;
        }
}

// ---------------------------------------------------------------------------
// Step 4: the command-post capture goal.

void ZT_Behaviour_BTA_AssignSurvivalGoals::UpdateCaptureCPGoals(float fTimeStep)
{
    // Claims come first, so a squad that has just won the goal, whose volume is then cleared, can
    // get its first approach volume in this same pass.
    AssignSquadsToCaptureCP();
    for (ZT_AIGoal* pxGoal : m_apxCapture)
    {
        if (!pxGoal || pxGoal->GetAssignedSquadGuid() == kuSurvNoGuid)
            continue;
        Squad const* const pxSquad = FindSquad(pxGoal->GetAssignedSquadGuid());
        if (!pxSquad)
            return;
        for (ZT_SurvivalGoals_Neighbours::CommandPost const& rxPost : m_axPosts)
        {
            if (rxPost.uGuid != StateOf(*pxSquad).uCapturePoint)
                continue;
            int iStep = 0;
            bool bAdvance = IsStayOver(fTimeStep, *pxGoal, *pxSquad, iStep);
            // Step 1 means IsStayOver left the answer open, so the stay countdown gives it. Its
            // length follows from the distance to the post, not to the threat as for support
            // goals.
            if (iStep == 1)
            {
                bAdvance = SurvivalCountDown(fTimeStep, *pxGoal,
                                             ZT_SurvivalGoalTuning::GetStayInVolumeTime(
                                                 rxPost.xPosition, pxSquad->xPosition, m_xTuning.fCPFarDistanceSq,
                                                 m_xTuning.fCPNearDistanceSq, m_xTuning.fCPNearTime, m_xTuning.fCPFarTime));
            }
            // A guid of kuSurvNoGuid covers both "not yet" and "no better volume"; either way the
            // squad keeps the volume it has.
            unsigned int const uVolume = bAdvance ? GetNewAdvanceToCPPosition(*pxSquad, SurvivalLowered(rxPost.xPosition)) : kuSurvNoGuid;
            if (uVolume != kuSurvNoGuid)
                SwitchVolumeInGoal(false, uVolume, *pxSquad, *pxGoal);
            break;
        }
    }
}

bool ZT_Behaviour_BTA_AssignSurvivalGoals::AssignCaptureCPGoal(ZT_AIGoal& rxGoal, Squad const& rxSquad)
{
    if (!SurvivalScoring::IsActive(&rxGoal) || rxGoal.GetGoalType() != kuSurvCapture)
        return false;
    ZT_AIGoal const* const pxCurrent = CurrentOf(rxSquad);
    // Must come before GiveGoal, after which CurrentOf would return the capture goal instead. The
    // later capture hops don't touch occupancy, so this is where the support volume is released.
    if (pxCurrent && pxCurrent->GetCurrentState() && pxCurrent->GetCurrentState()->uGoalVolumeGuid != kuSurvNoGuid)
        ZT_SurvivalGoals_Neighbours::Get().SetVolumeOccupied(pxCurrent->GetCurrentState()->uGoalVolumeGuid, false);
    rxGoal.UnassignGoal(kuSurvNoGuid);
    rxGoal.GetCurrentState()->uGoalVolumeGuid = kuSurvNoGuid;
    GiveGoal(rxGoal, rxSquad);
    return true;
}

void ZT_Behaviour_BTA_AssignSurvivalGoals::AssignSquadsToCaptureCP()
{
    // One goal serves the posts: the first active capture goal is used and any others in the list
    // are not given out.
    ZT_AIGoal* pxGoal = nullptr;
    for (ZT_AIGoal* pxCandidate : m_apxCapture)
        if (SurvivalScoring::IsActive(pxCandidate))
        {
            pxGoal = pxCandidate;
            break;
        }
    if (!pxGoal)
        return;
    ZT_SurvivalGoals_Neighbours& rxWorld = ZT_SurvivalGoals_Neighbours::Get();
    // Links post and squad in both directions, in the picture and the world. UpdateCaptureCPGoals
    // finds the post through the squad's uCapturePoint, so a claim without that half would never
    // advance.
    auto const Claim = [&](ZT_SurvivalGoals_Neighbours::CommandPost& rxPost, Squad const& rxSquad) {
        if (!AssignCaptureCPGoal(*pxGoal, rxSquad))
            return false;
        rxPost.uAssignedSquad = rxSquad.uGuid;
        rxWorld.SetCommandPostSquad(rxPost.uGuid, rxSquad.uGuid);
        StateOf(rxSquad).uCapturePoint = rxPost.uGuid;
        rxWorld.SetCapturePoint(rxSquad.uGuid, rxPost.uGuid);
        return true;
    };
    Squad const* pxHolder = FindSquad(pxGoal->GetAssignedSquadGuid());
    for (ZT_SurvivalGoals_Neighbours::CommandPost& rxPost : m_axPosts)
    {
        if (rxPost.uState == kuSurvCommandPostTaken || !rxPost.bActive)
            continue;
        Squad const* const pxPresent = rxPost.uPresentSquad != rxPost.uAssignedSquad ? FindSquad(rxPost.uPresentSquad) : nullptr;
        // A squad found at the post, other than the assigned one and the goal's holder, takes the
        // capture over. The old holder's link is cut before the claim makes the new one.
        if (pxPresent && pxPresent != pxHolder)
        {
            pxGoal->UnassignGoal(kuSurvNoGuid);
            RefreshCurrentGoals();
            if (pxHolder)
            {
                StateOf(*pxHolder).uCapturePoint = kuSurvNoGuid;
                rxWorld.SetCapturePoint(pxHolder->uGuid, kuSurvNoGuid);
            }
            pxHolder = Claim(rxPost, *pxPresent) ? pxPresent : nullptr;
        }
        // A holder with strength left ends the pass, so later posts wait. A holder with strength 0
        // doesn't count, and the nearest squad is sought to replace it.
        if (pxHolder && pxHolder->uStrength > 0)
            return;
        Squad const* pxNearest = nullptr;
        float fNearest = kfSurvNone;
        for (Squad const& rxSquad : m_axSquads)
        {
            SquadState const& rxState = StateOf(rxSquad);
            float const fDistSq = SurvivalDistSq(rxSquad.xPosition, rxPost.xPosition);
            // Only support squads that are tied to no post and are not snipers are drawn on, so
            // attacks and searches are not broken off for a capture.
            if (TypeOf(rxSquad) == kuSurvSupport && rxState.uCapturePoint == kuSurvNoGuid && !rxState.bSniper && rxSquad.uStrength > 0 &&
                fDistSq < fNearest &&
                !ZT_SurvivalGoalTuning::IsPositionFarSideOfThreat(rxSquad.xPosition, GetThreatPosition(rxSquad), rxPost.xPosition,
                                                                   m_xTuning.fFarSideDistance))
            {
                fNearest = fDistSq;
                pxNearest = &rxSquad;
            }
        }
        // The first post that finds a squad ends the pass; a post without a candidate lets the
        // next one try.
        if (pxNearest && Claim(rxPost, *pxNearest))
            return;
    }
}

unsigned int ZT_Behaviour_BTA_AssignSurvivalGoals::GetNewAdvanceToCPPosition(Squad const& rxSquad, Tolva_Vector_3 const& rxPost) const
{
    // The caller has already lowered rxPost, so the squad is lowered as well to compare like
    // heights.
    Tolva_Vector_3 const xSquad = SurvivalLowered(rxSquad.xPosition);
    ZT_AIGoal const* const pxGoal = CurrentOf(rxSquad);
    unsigned int const uCurrent = pxGoal && pxGoal->GetCurrentState() ? pxGoal->GetCurrentState()->uGoalVolumeGuid : kuSurvNoGuid;
    Tolva_Vector_3 xCurrent;
    bool const bHasCurrent = uCurrent != kuSurvNoGuid && World().GetGoalVolumePosition(uCurrent, xCurrent);
    float const fCurrentToPost = bHasCurrent ? SurvivalDistSq(xCurrent, rxPost) : kfSurvNone;
    float const fPostToSquad = SurvivalDistSq(rxPost, xSquad);
    unsigned int const uCapturePoint = StateOf(rxSquad).uCapturePoint;
    // Once close enough, the squad is sent to the post itself, whose guid is used as the goal's
    // volume. GoalGoes and UnassignGoals compare or query that volume to tell that the post was
    // reached.
    if (fPostToSquad < m_xTuning.fCPArrivalDistanceSq)
        return uCapturePoint;
    unsigned int uBest = kuSurvNoGuid;
    float fBest = kfSurvNone;
    for (ZT_SurvivalGoals_Neighbours::Volume const& rxVolume : m_axVolumes)
    {
        // Occupied volumes are allowed here, unlike in GetNextGoalVolume, and of the command-post
        // volumes only the squad's own is.
        if (!rxVolume.bActive || rxVolume.bSniper || (rxVolume.bCommandPost && rxVolume.uGuid != uCapturePoint))
            continue;
        float const fFromSquad = SurvivalDistSq(xSquad, rxVolume.xPosition);
        float const fToPost = SurvivalDistSq(rxPost, rxVolume.xPosition);
        // This is a difference of squared distances, not the square of a difference: with the
        // current volume 20 from the post and a candidate 15 from it, it is |225 - 400| = 175.
        // fMinCPProgressSq has to be set on that scale.
        float const fProgress = bHasCurrent ? std::fabs(fToPost - fCurrentToPost) : kfSurvNone;
        if (fToPost < fPostToSquad && (!bHasCurrent || fToPost < fCurrentToPost) && fProgress > m_xTuning.fMinCPProgressSq &&
            fFromSquad < fBest)
        {
            fBest = fFromSquad;
            uBest = rxVolume.uGuid;
        }
    }
    return uBest;
}

// ---------------------------------------------------------------------------
// Step 6: goals that no longer apply.

bool ZT_Behaviour_BTA_AssignSurvivalGoals::GoalGoes(Squad const& rxSquad, ZT_AIGoal const& rxGoal) const
{
    unsigned int const uThreat = GetSquadThreat(rxSquad);
    unsigned int const uKnown = World().GetHighestKnownState(rxSquad.uGuid, uThreat);
    unsigned int const uType = rxGoal.GetGoalType();
    bool const bUnfit = rxSquad.uStrength == 0 || rxSquad.bMemberHasAIThreat ||
                        (uType == kuSurvAttack && Kovo_Project_System::s_bSquadsDisableAttackGoals) ||
                        (uType == kuSurvCapture && Kovo_Project_System::s_bSquadsDisableCPGoals);
    Threat xThreat;
    bool const bKnown = World().FindThreat(uThreat, xThreat);
    // A threat that FindThreat doesn't know counts as out of the zone, so attack and investigate
    // goals on it go.
    bool const bInZone = bKnown && World().CanFirstMemberReach(rxSquad.uGuid, xThreat);
    bool const bCrowded = CountOf(m_axAttackCounts, uThreat) > 1;
    switch (uType)
    {
    case kuSurvSearch:
    {
        Tolva_Vector_3 xAt;
        // The search ends when the actor can't be found or is more than 30 m from the squad's
        // best-threat position: 29 m gives 841 and keeps it, 31 m gives 961 and ends it. Exactly
        // 30 m keeps it here, but ends a survival search below.
        bool const bMoved = !ActorPosition(uThreat, xAt) || SurvivalDistSq(xAt, rxSquad.xBestThreatPosition) > kfSurvSearchDriftSq;
        return uKnown != 2 || bMoved;
    }
    case kuSurvHide: return bUnfit || uKnown == 4;
    case kuSurvCapture:
    {
        ZT_GoalState const* const pxState = rxGoal.GetCurrentState();
        // The goal's volume is asked for, so this answers for the post once the squad has been
        // sent to the post's own volume.
        return bUnfit || (pxState && ZT_SurvivalGoals_Neighbours::Get().GetCommandPostState(pxState->uGoalVolumeGuid) ==
                                         kuSurvCommandPostTaken);
    }
    // An attack needs the squad to know more than state 1 of its threat; an investigation has no
    // such condition and otherwise goes on the same grounds.
    case kuSurvAttack: return bUnfit || uKnown <= 1 || bCrowded || !bInZone;
    case kuSurvInvestigate: return bUnfit || bCrowded || !bInZone;
    case kuSurvSearchSurvival:
        return bUnfit || SurvivalDistSq(GetThreatPosition(rxSquad), StateOf(rxSquad).xSurvivalSearchPosition) >= kfSurvSearchDriftSq ||
               uKnown >= 2;
    default: return bUnfit;
    }
}

void ZT_Behaviour_BTA_AssignSurvivalGoals::UnassignGoals()
{
    bool const bAxis = IsAxisTeam();
    ZT_SurvivalGoals_Neighbours& rxWorld = ZT_SurvivalGoals_Neighbours::Get();
    for (Squad const& rxSquad : m_axSquads)
    {
        SquadState& rxState = StateOf(rxSquad);
        if (rxState.bReacting)
            return;
        // Stands before the goal test so that a squad with no strength frees its post even when it
        // holds no goal.
        if (rxSquad.uStrength == 0 && rxState.uCapturePoint != kuSurvNoGuid)
        {
            rxWorld.FreeCapturePoint(rxSquad.uGuid);
            rxState.uCapturePoint = kuSurvNoGuid;
        }
        ZT_AIGoal* const pxGoal = CurrentOf(rxSquad);
        if (!pxGoal || !SurvivalScoring::BelongsToTeam(bAxis, rxSquad) || !GoalGoes(rxSquad, *pxGoal))
            continue;
        ZT_GoalState const* const pxState = pxGoal->GetCurrentState();
        if (pxGoal->GetGoalType() == kuSurvSearch)
            rxWorld.DeescalateToHide(GetSquadThreat(rxSquad));
        if (pxGoal->GetGoalType() == kuSurvCapture && pxState && pxState->uGoalVolumeGuid == rxState.uCapturePoint &&
            rxState.uCapturePoint != kuSurvNoGuid)
        {
            // uCapturePoint names the post to release, so it is cleared last. This undoes the
            // links that a claim made.
            rxWorld.SetCommandPostSquad(rxState.uCapturePoint, kuSurvNoGuid);
            rxWorld.SetCapturePoint(rxSquad.uGuid, kuSurvNoGuid);
            rxState.uCapturePoint = kuSurvNoGuid;
        }
        // The flag belongs to the goal, not the squad, so it would otherwise carry over to the
        // next holder.
        pxGoal->SetNearThreat(false);
        // Names the squad, so others sharing a search goal keep it.
        pxGoal->UnassignGoal(rxSquad.uGuid);
        RefreshCurrentGoals();
    }
}

// ---------------------------------------------------------------------------

bool ZT_Behaviour_BTA_AssignSurvivalGoals::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        // The reader is confined to this block, so it is gone before the base class reads from the
        // same stream.
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
            return false;
    }
    // A version outside the range is reported and not read further, yet gives true;
    // m_bAttackMessage keeps its value.
    if (uVersion < 1 || uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Survival goal assignment state: version %u is not read (1 to %u)", uVersion, kuRecordVersion);
        return true;
    }
    if (!Kovo_Behaviour_BTA_Base::ReadFromChunkStream(rxStream))
        return false;
    // A version 1 record has no flag, so it loads as false, and the first update that finds an
    // attacking squad sends the message.
    bool bAttack = false;
    if (uVersion >= 2)
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.ReadBool(bAttack))
            return false;
    }
    // Set only after the reads have succeeded, so a record that breaks off leaves the member as it
    // was.
    m_bAttackMessage = bAttack;
    return true;
}

void ZT_Behaviour_BTA_AssignSurvivalGoals::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteActionRecord(rxStream, kuRecordVersion);
    // Must follow the base record, as ReadFromChunkStream takes the flag after it. Saving it keeps
    // a loaded game from sending the attack message again for an attack already announced.
    rxStream << m_bAttackMessage;
}
