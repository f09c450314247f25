/*
 * Matches squads to the team brain's goals against a player in one pass per update: refresh the
 * squads, sort the active goals into four lists by type, assign per threat, assign hiding, take
 * back what no longer holds, then report changes. The order matters, since each step works from
 * the assignments the previous one left. RefreshCurrentGoals is therefore called after a change of
 * assignment, often while m_axSquads is being walked by reference, so it must not resize or
 * reorder that vector. Between updates only the two message flags carry meaning, and they are what
 * the record saves beyond the base.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Team/ZT_Behaviour_BTA_AssignAttackPlayerGoals.h"

#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_AIGoal.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Team/ZT_TeamGoalScoring.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Team.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>

namespace
{
namespace Scoring = ZT_TeamGoalScoring;
// These four types must stay consecutive and in this order: the type less kuAttackType is the
// index into m_aapxByType, so 25 gives 0 and 28 gives 3.
constexpr unsigned int kuAttackType = ZT_AIGoal::ZT_AI_GOAL_ATTACK_PLAYER;  // 25
constexpr unsigned int kuSearchType = ZT_AIGoal::ZT_AI_GOAL_SEARCH;         // 26
constexpr unsigned int kuInvestigateType = ZT_AIGoal::ZT_AI_GOAL_INVESTIGATE; // 27
constexpr unsigned int kuHideType = ZT_AIGoal::ZT_AI_GOAL_HIDE;             // 28
constexpr unsigned int kuLocationType = ZT_AIGoal::ZT_AI_GOAL_LOCATION;     // 2
// Compared both with a threat's validation state and with the highest state a squad's members
// know; the two can differ for the same threat.
constexpr int kiSearchState = 2, kiInvestigateState = 3, kiAttackState = 4, kiHideState = 1;
} // namespace

bool ZT_Behaviour_BTA_AssignAttackPlayerGoals::Activate()
{
    // With both flags down, the first update that finds an attacker or searcher sends its message
    // again, while one that finds none sends nothing.
    m_bAttackMessage = false;
    m_bSearchMessage = false;
    return ZT_Behaviour_BTA_TeamGoalBase::Activate();
}

// Null is refused here, so callers may pass a squad's current goal unchecked. The range test also
// keeps Update's list index within 0 to 3.
bool ZT_Behaviour_BTA_AssignAttackPlayerGoals::IsGoalAssignable(ZT_AIGoal const* pxGoal)
{
    return pxGoal && pxGoal->GetGoalType() >= kuAttackType && pxGoal->GetGoalType() <= kuHideType;
}

bool ZT_Behaviour_BTA_AssignAttackPlayerGoals::IsSquadValidToInclude(Squad const& rxSquad, unsigned int uThreat) const
{
    // The threat first: most squads of a walk over one threat fail there.
    if (rxSquad.uBestThreat != uThreat || !Scoring::IsValidSquad(IsAxisTeam(), rxSquad) || rxSquad.bMemberHasAIThreat ||
        rxSquad.bGoalExempt)
        return false;
    ZT_AIGoal const* const pxCurrent = CurrentOf(rxSquad);
    // A squad is left alone only when its current goal's state names that very squad as
    // pre-assigned; having no goal or no state leaves it available.
    return !pxCurrent || !pxCurrent->GetCurrentState() || pxCurrent->GetCurrentState()->uPreAssignedSquadGuid != rxSquad.uGuid;
}

bool ZT_Behaviour_BTA_AssignAttackPlayerGoals::IsSquadValidToIncludeForAttack(Squad const& rxSquad, Threat const& rxThreat,
                                                                            Tolva_Vector_3 const& rxPosition) const
{
    if (rxThreat.uGuid == ZT_TeamGoals_Neighbours::kuNoGuid || !IsSquadValidToInclude(rxSquad, rxThreat.uGuid))
        return false;
    ZT_TeamGoals_Neighbours const& rxWorld = World();
    if (ZT_AIGoal const* const pxCurrent = CurrentOf(rxSquad))
    {
        unsigned int const uType = pxCurrent->GetGoalType();
        // A squad that is searching or hiding cannot be drawn into an attack directly; that goal
        // has to be taken back first.
        if (uType != kuLocationType && uType != kuAttackType && uType != kuInvestigateType)
            return false;
        bool bInside = false;
        ZT_GoalState const* const pxState = pxCurrent->GetCurrentState();
        // A squad with a member already in its goal volume is not pulled away towards a position
        // outside its engagement volume. When the volume query returns false, bInside says nothing
        // and the test is skipped.
        if (pxState && rxWorld.EngagementVolumeContains(pxState->uEngagementVolumeGuid, rxPosition, bInside) && !bInside &&
            rxWorld.IsAnyMemberInGoalVolume(rxSquad.uGuid))
            return false;
    }
    return rxWorld.DoMembersKnowAndReach(rxSquad.uGuid, rxThreat);
}

void ZT_Behaviour_BTA_AssignAttackPlayerGoals::Update(float /*fTimeStep*/)
{
    // A failed refresh skips the whole update, so no goal moves and no message goes out.
    if (!RefreshSquads())
        return;
    for (std::vector<ZT_AIGoal*>& rapxList : m_aapxByType)
        rapxList.clear();
    for (ZT_AIGoal* pxGoal : m_pxTeam->GetRuntimeGoals())
        if (Scoring::IsActive(pxGoal) && IsGoalAssignable(pxGoal))
            m_aapxByType[pxGoal->GetGoalType() - kuAttackType].push_back(pxGoal);
    World().GetThreats(m_axThreats);
    for (Threat const& rxThreat : m_axThreats)
    {
        // A threat in any other state gets no goals here; hiding is decided afterwards from what
        // each squad knows.
        if (rxThreat.iValidation == kiSearchState)
            AssignSearchGoals(m_aapxByType[kuSearchType - kuAttackType], rxThreat);
        else if (rxThreat.iValidation == kiInvestigateState)
            AssignAttackPlayerGoals(m_aapxByType[kuInvestigateType - kuAttackType], rxThreat);
        else if (rxThreat.iValidation == kiAttackState)
            AssignAttackPlayerGoals(m_aapxByType[0], rxThreat);
    }
    AttemptAssignHideFromPlayerGoals(m_aapxByType[kuHideType - kuAttackType]);
    UnassignGoals();
    CheckNumSquadsAttackingPlayer();
    ForgetWorld();
}

void ZT_Behaviour_BTA_AssignAttackPlayerGoals::AssignAttackPlayerGoals(std::vector<ZT_AIGoal*> const& rapxGoals,
                                                                       Threat const& rxThreat)
{
    // KeepsGoal tests the same flag, so a deadlocked threat neither gains attackers nor keeps
    // them.
    if (rxThreat.bDeadlocked)
        return;
    for (ZT_AIGoal* pxGoal : rapxGoals)
    {
        if (!Scoring::IsActive(pxGoal) || !pxGoal->CanAssignToThreat(rxThreat.uGuid))
            continue;
        Squad const* pxWinner = nullptr;
        float fBest = Scoring::kfNoScore;
        for (Squad const& rxSquad : m_axSquads)
        {
            if (!IsSquadValidToIncludeForAttack(rxSquad, rxThreat, rxThreat.xLKP))
                continue;
            float const fScore = Scoring::AttackScore(rxSquad, rxThreat.xLKP, Scoring::HoldsGoal(*pxGoal, rxSquad.uGuid));
            // The lowest score wins, and on a tie the earlier squad. The holder's bonus stops
            // goals from flipping between near equals: a holder 40 m away scores 1600 - 1225 =
            // 375, so a rival at 20 m (400) loses and one at 19 m (361) wins.
            if (fScore < fBest)
            {
                fBest = fScore;
                pxWinner = &rxSquad;
            }
        }
        // With no qualifying squad the present holder stays for UnassignGoals to judge. When the
        // holder wins again, nothing is reassigned and its reactions are not cut short.
        if (!pxWinner || Scoring::HoldsGoal(*pxGoal, pxWinner->uGuid))
            continue;
        pxGoal->UnassignGoal(ZT_AIGoal::kuNoGuid);
        pxGoal->AssignGoal(pxWinner->uGuid);
        // Later goals in this loop must see the winner's new goal, since the checks read it
        // through CurrentOf.
        RefreshCurrentGoals();
        World().TerminateNonCombatReactions(pxWinner->uGuid);
    }
}

// Works squad by squad without scoring, so several squads can search under the same goal.
void ZT_Behaviour_BTA_AssignAttackPlayerGoals::AssignSearchGoals(std::vector<ZT_AIGoal*> const& rapxGoals, Threat const& rxThreat)
{
    ZT_TeamGoals_Neighbours const& rxWorld = World();
    for (Squad const& rxSquad : m_axSquads)
    {
        if (rxSquad.uBestThreat != rxThreat.uGuid || rxSquad.bSearchExcluded || !IsSquadValidToInclude(rxSquad, rxThreat.uGuid) ||
            rxWorld.GetHighestKnownState(rxSquad.uGuid, rxThreat.uGuid) != static_cast<unsigned int>(kiSearchState))
            continue;
        ZT_AIGoal const* const pxCurrent = CurrentOf(rxSquad);
        // A squad already searching is skipped, so its goal is not handed out afresh every update.
        if (pxCurrent && pxCurrent->GetGoalType() == kuSearchType)
            continue;
        bool bAssigned = false;
        for (ZT_AIGoal* pxGoal : rapxGoals)
            if (Scoring::IsActive(pxGoal) && pxGoal->CanAssignToThreat(rxThreat.uGuid))
            {
                pxGoal->AssignGoal(rxSquad.uGuid);
                bAssigned = true;
            }
        if (bAssigned)
            RefreshCurrentGoals();
    }
}

void ZT_Behaviour_BTA_AssignAttackPlayerGoals::AttemptAssignHideFromPlayerGoals(std::vector<ZT_AIGoal*> const& rapxGoals)
{
    ZT_TeamGoals_Neighbours const& rxWorld = World();
    // Goes by each squad's own best threat, not by the list of threats, as the state wanted is the
    // squad's knowledge.
    for (Squad const& rxSquad : m_axSquads)
        if (IsSquadValidToInclude(rxSquad, rxSquad.uBestThreat) &&
            rxWorld.GetHighestKnownState(rxSquad.uGuid, rxSquad.uBestThreat) == static_cast<unsigned int>(kiHideState))
            AssignHideFromPlayerGoals(rapxGoals, rxSquad);
}

void ZT_Behaviour_BTA_AssignAttackPlayerGoals::AssignHideFromPlayerGoals(std::vector<ZT_AIGoal*> const& rapxGoals,
                                                                         Squad const& rxSquad)
{
    ZT_AIGoal const* const pxCurrent = CurrentOf(rxSquad);
    // Only a squad that holds some other goal is sent to hide; one without a goal, or on a
    // location goal, is left as it is.
    if (!pxCurrent || pxCurrent->GetGoalType() == kuLocationType || pxCurrent->GetGoalType() == kuHideType)
        return;
    for (ZT_AIGoal* pxGoal : rapxGoals)
        if (Scoring::IsActive(pxGoal))
        {
            pxGoal->AssignGoal(rxSquad.uGuid);
            RefreshCurrentGoals();
            return;
        }
}

// Whether the squad's goal of the type (25 to 28) still applies.
bool ZT_Behaviour_BTA_AssignAttackPlayerGoals::KeepsGoal(Squad const& rxSquad, unsigned int uType) const
{
    ZT_TeamGoals_Neighbours const& rxWorld = World();
    Threat xThreat;
    // No goal outlives its threat, its squad's strength or the arrival of an AI threat to a
    // member.
    if (!rxWorld.FindThreat(rxSquad.uBestThreat, xThreat) || rxSquad.uStrength == 0 || rxSquad.bMemberHasAIThreat)
        return false;
    unsigned int const uKnown = rxWorld.GetHighestKnownState(rxSquad.uGuid, xThreat.uGuid);
    switch (uType)
    {
    case kuAttackType:
    case kuInvestigateType:
    {
        int const iWanted = uType == kuAttackType ? kiAttackState : kiInvestigateState;
        // Keeping asks the same questions as gaining, but at the squad's own best threat position
        // instead of the last known one, and adds that the first member can reach the threat. When
        // a threat drops from state 4 to 3, a type 25 goal fails here unless the squad was already
        // moved to a type 27 goal earlier in the update.
        return xThreat.iValidation == iWanted && !xThreat.bDeadlocked &&
               IsSquadValidToIncludeForAttack(rxSquad, xThreat, rxSquad.xBestThreatPosition) &&
               rxWorld.CanFirstMemberReach(rxSquad.uGuid, xThreat);
    }
    // Searching and hiding depend on what the squad knows, so the threat's own validation state is
    // not consulted.
    case kuSearchType: return uKnown == static_cast<unsigned int>(kiSearchState) && IsSquadValidToInclude(rxSquad, xThreat.uGuid);
    case kuHideType: return uKnown == static_cast<unsigned int>(kiHideState) && IsSquadValidToInclude(rxSquad, xThreat.uGuid);
    default: return true;
    }
}

// Only the brain's own goals are taken back: a level goal of these types
// is the assign-goals node's to hand out (by priority), and taking it back
// here would have the two nodes give and take it every update.
void ZT_Behaviour_BTA_AssignAttackPlayerGoals::UnassignGoals()
{
    bool const bAxis = IsAxisTeam();
    std::vector<ZT_AIGoal*> const& rapxOwn = m_pxTeam->GetRuntimeGoals();
    for (Squad const& rxSquad : m_axSquads)
    {
        ZT_AIGoal* const pxCurrent = CurrentOf(rxSquad);
        // IsGoalAssignable also rules out a squad with no goal, which makes the later uses of
        // pxCurrent valid.
        if (!IsGoalAssignable(pxCurrent) || !Scoring::BelongsToTeam(bAxis, rxSquad) ||
            std::find(rapxOwn.begin(), rapxOwn.end(), pxCurrent) == rapxOwn.end())
            continue;
        if (!KeepsGoal(rxSquad, pxCurrent->GetGoalType()))
        {
            pxCurrent->UnassignGoal(rxSquad.uGuid);
            RefreshCurrentGoals();
        }
    }
}

void ZT_Behaviour_BTA_AssignAttackPlayerGoals::CheckNumSquadsAttackingPlayer()
{
    bool const bAxis = IsAxisTeam();
    unsigned int uAttackers = 0, uSearchers = 0;
    for (Squad const& rxSquad : m_axSquads)
    {
        if (!Scoring::BelongsToTeam(bAxis, rxSquad) || !Scoring::IsFreeForGoals(rxSquad))
            continue;
        ZT_AIGoal const* const pxCurrent = CurrentOf(rxSquad);
        // A squad without a goal counts as type 0, hence as neither. Types 27 and 28 are not
        // counted either.
        unsigned int const uType = pxCurrent ? pxCurrent->GetGoalType() : 0u;
        uAttackers += uType == kuAttackType ? 1u : 0u;
        uSearchers += uType == kuSearchType ? 1u : 0u;
    }
    // Only a change between none and some is sent: going from 0 to 2 attackers sends true, 2 to 1
    // sends nothing, 1 to 0 sends false.
    if ((uAttackers > 0) != m_bAttackMessage)
        SendAttackGoalMessage(uAttackers > 0);
    if ((uSearchers > 0) != m_bSearchMessage)
        SendSearchGoalMessage(uSearchers > 0);
}

void ZT_Behaviour_BTA_AssignAttackPlayerGoals::SendAttackGoalMessage(bool bAttacking)
{
    // The flag records what was last sent, so it must change together with the message or the
    // comparison above goes wrong.
    m_bAttackMessage = bAttacking;
    World().SendFlagMessage(kusMsgAttackGoal, bAttacking);
}

void ZT_Behaviour_BTA_AssignAttackPlayerGoals::SendSearchGoalMessage(bool bSearching)
{
    m_bSearchMessage = bSearching;
    World().SendFlagMessage(kusMsgSearchGoal, bSearching);
}

bool ZT_Behaviour_BTA_AssignAttackPlayerGoals::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        // The reader lives only in this block, so it is gone before the base class reads from the
        // same stream.
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
            return false;
    }
    if (uVersion < 1 || uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Attack-player goal assignment state: version %u is not read (1 to %u)", uVersion,
                                     kuRecordVersion);
        return true;
    }
    if (!Kovo_Behaviour_BTA_Base::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    // Reading into copies leaves both members as they were if the record ends early. A flag the
    // version does not hold keeps its current value.
    bool bAttack = m_bAttackMessage, bSearch = m_bSearchMessage;
    if ((uVersion >= 2 && !xIn.ReadBool(bAttack)) || (uVersion >= 3 && !xIn.ReadBool(bSearch)))
        return false;
    m_bAttackMessage = bAttack;
    m_bSearchMessage = bSearch;
    return true;
}

void ZT_Behaviour_BTA_AssignAttackPlayerGoals::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteActionRecord(rxStream, kuRecordVersion);
    // The order, attack before search, is the one the reader expects.
    rxStream << m_bAttackMessage << m_bSearchMessage;
}
