/*
 * Hands a team's level goals to its squads through two actions that share one base. An update
 * starts with RefreshSquads, which copies the squads and looks up the goal each one holds, and
 * ends with ForgetWorld. One action matches pre-assigned goals squad by squad. The other walks the
 * goal list in runs of equal priority and, within a run, serves the goals that name a squad before
 * the free ones. An assignment can change who holds what, so the held goals are read again after
 * it, before the next squad is judged.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Team/ZT_Behaviour_BTA_AssignGoals.h"

#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_AIGoal.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Team/ZT_TeamGoalScoring.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Team.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace Scoring = ZT_TeamGoalScoring;

// m_pxTeam must stay declared before m_bAxisTeam, since the second initialiser reads the first.
// The side is asked once here and not again.
ZT_Behaviour_BTA_TeamGoalBase::ZT_Behaviour_BTA_TeamGoalBase(unsigned int uTypeID, Kovo_Brain& rxBrain)
    : Kovo_Behaviour_BTA_Base(uTypeID, rxBrain), m_pxTeam(dynamic_cast<ZT_Brain_Team*>(&rxBrain)),
      m_bAxisTeam(m_pxTeam && m_pxTeam->IsAxis())
{
}

ZT_AIGoal* ZT_Behaviour_BTA_TeamGoalBase::CurrentGoal(unsigned int uSquadGuid)
{
    return ZT_AIGoal_Neighbours::Get().GetSquadAssignedGoal(uSquadGuid);
}

bool ZT_Behaviour_BTA_TeamGoalBase::RefreshSquads()
{
    if (!m_pxTeam)
        return false;
    // Resolved once, so that World() gives the same object for the whole update until ForgetWorld
    // drops it.
    m_pxWorld = &ZT_TeamGoals_Neighbours::Get();
    m_pxWorld->GetSquads(m_axSquads);
    RefreshCurrentGoals();
    return true;
}

void ZT_Behaviour_BTA_TeamGoalBase::RefreshCurrentGoals()
{
    ZT_AIGoal_Neighbours const& rxGoals = ZT_AIGoal_Neighbours::Get();
    // Entry u belongs to m_axSquads[u]. CurrentOf works out that index from the squad's address,
    // so it needs references into m_axSquads, not copies of a squad.
    m_apxCurrent.resize(m_axSquads.size());
    for (std::size_t u = 0; u < m_axSquads.size(); ++u)
        m_apxCurrent[u] = rxGoals.GetSquadAssignedGoal(m_axSquads[u].uGuid);
}

ZT_Behaviour_BTA_TeamGoalBase::Squad const* ZT_Behaviour_BTA_TeamGoalBase::FindSquad(unsigned int uGuid) const
{
    // The pointer aims into m_axSquads, which is why CurrentOf can use it. Don't keep it past the
    // next RefreshSquads, which refills that vector.
    for (Squad const& rxSquad : m_axSquads)
        if (rxSquad.uGuid == uGuid)
            return &rxSquad;
    return nullptr;
}

bool ZT_Behaviour_BTA_TeamGoalBase::ReadVersionOneRecord(Tolva_Chunk_Stream& rxStream, char const* szWhat)
{
    unsigned int uVersion = 0;
    ReadStart const eStart = StartActionRecord(rxStream, 1, uVersion);
    if (eStart == READ_SKIP)
        Tolva_CommandConsole::Printf("%s %u state: version %u is not read (at most 1)", szWhat, GetTypeID(), uVersion);
    return eStart != READ_CUT;
}

// ---------------------------------------------------------------------------

void ZT_Behaviour_BTA_AssignPreAssignedGoals::Update(float /*fTimeStep*/)
{
    if (!RefreshSquads())
        return;
    bool const bAxis = IsAxisTeam();
    std::vector<ZT_AIGoal*> const& rapxGoals = m_pxTeam->GetLevelGoals();
    for (Squad const& rxSquad : m_axSquads)
    {
        if (!rxSquad.bActive || !Scoring::IsValidSquad(bAxis, rxSquad))
            continue;
        ZT_AIGoal* pxPick = nullptr;
        for (ZT_AIGoal* pxGoal : rapxGoals)
        {
            // The state is dereferenced only after IsActive has held, so the order of the two
            // tests matters.
            if (!Scoring::IsActive(pxGoal) || pxGoal->GetCurrentState()->uPreAssignedSquadGuid != rxSquad.uGuid)
                continue;
            int const iPriority = pxGoal->GetPriority();
            // Both comparisons are strict: a goal at the limit itself is not picked, and of equal
            // priorities the earlier goal stays. Priorities 40, 20, 20 leave the second goal as
            // the pick.
            if (iPriority < Scoring::kiPreAssignPriorityLimit && (!pxPick || iPriority < pxPick->GetPriority()))
                pxPick = pxGoal;
        }
        if (!pxPick)
            continue;
        ZT_AIGoal const* const pxCurrent = CurrentOf(rxSquad);
        bool const bCurrentPreAssigned = pxCurrent && pxCurrent->GetCurrentState() &&
                                         pxCurrent->GetCurrentState()->uPreAssignedSquadGuid != ZT_AIGoal::kuNoGuid;
        // When the pick is the goal the squad already holds, none of the three tests is true, so
        // it is not assigned again on each update.
        if (!pxCurrent || pxPick->GetPriority() < pxCurrent->GetPriority() || !bCurrentPreAssigned)
        {
            pxPick->AssignGoalToPreAssignedSquad();
            RefreshCurrentGoals();
        }
    }
    ForgetWorld();
}

// ---------------------------------------------------------------------------

bool ZT_Behaviour_BTA_AssignGoals::IsValidSquad(bool bAxisTeam, Squad const& rxSquad)
{
    return Scoring::IsValidSquad(bAxisTeam, rxSquad);
}

bool ZT_Behaviour_BTA_AssignGoals::IsAssignedNonPassiveGoal(ZT_AIGoal const* pxGoal)
{
    return Scoring::IsAssignedNonPassiveGoal(pxGoal);
}

void ZT_Behaviour_BTA_AssignGoals::Update(float /*fTimeStep*/)
{
    if (!RefreshSquads())
        return;
    std::vector<ZT_AIGoal*> const& rapxGoals = m_pxTeam->GetLevelGoals();
    // Each goal's volume is looked up once an update.
    ZT_TeamGoals_Neighbours const& rxWorld = World();
    // Wipes what the last update found. A goal without a state or a volume position keeps
    // bHasVolume false, and AssignFreeGoals passes over it.
    m_axVolumes.assign(rapxGoals.size(), GoalVolume());
    for (std::size_t u = 0; u < rapxGoals.size(); ++u)
        if (ZT_GoalState const* const pxState = rapxGoals[u]->GetCurrentState())
            m_axVolumes[u].bHasVolume = rxWorld.GetGoalVolumePosition(pxState->uGoalVolumeGuid, m_axVolumes[u].xPosition);
    // Only neighbours are compared, so this needs the list sorted by priority: 10, 10, 20 gives
    // the runs [0, 2) and [2, 3), while 10, 20, 10 would split into three.
    for (std::size_t uFirst = 0; uFirst < rapxGoals.size();)
    {
        int const iPriority = rapxGoals[uFirst]->GetPriority();
        std::size_t uEnd = uFirst + 1;
        while (uEnd < rapxGoals.size() && rapxGoals[uEnd]->GetPriority() == iPriority)
            ++uEnd;
        AssignNamedGoals(uFirst, uEnd);
        AssignFreeGoals(uFirst, uEnd);
        uFirst = uEnd;
    }
    ForgetWorld();
}

void ZT_Behaviour_BTA_AssignGoals::AssignNamedGoals(std::size_t uFirst, std::size_t uEnd)
{
    bool const bAxis = IsAxisTeam();
    std::vector<ZT_AIGoal*> const& rapxGoals = m_pxTeam->GetLevelGoals();
    for (std::size_t u = uFirst; u < uEnd; ++u)
    {
        ZT_AIGoal* const pxGoal = rapxGoals[u];
        if (!Scoring::IsActive(pxGoal))
            continue;
        unsigned int const uNamed = pxGoal->GetCurrentState()->uDesignatedSquadGuid;
        Squad const* const pxSquad = uNamed == ZT_AIGoal::kuNoGuid ? nullptr : FindSquad(uNamed);
        if (!pxSquad || !Scoring::IsValidSquad(bAxis, *pxSquad) || Scoring::HoldsGoal(*pxGoal, uNamed))
            continue;
        ZT_AIGoal const* const pxCurrent = CurrentOf(*pxSquad);
        // IsActive is tested before the current goal's state is read. A squad on a passive goal of
        // priority 30 that names it gives way to a naming goal of 20, but not to another of 30.
        bool const bGivesWay =
            !pxCurrent || !Scoring::IsActive(pxCurrent) ||
            (!Scoring::IsNonPassiveType(pxCurrent->GetGoalType()) &&
             (pxCurrent->GetPriority() > pxGoal->GetPriority() || pxCurrent->GetCurrentState()->uDesignatedSquadGuid != uNamed));
        if (bGivesWay)
        {
            pxGoal->AssignGoal(uNamed);
            RefreshCurrentGoals();
        }
    }
}

void ZT_Behaviour_BTA_AssignGoals::AssignFreeGoals(std::size_t uFirst, std::size_t uEnd)
{
    bool const bAxis = IsAxisTeam();
    std::vector<ZT_AIGoal*> const& rapxGoals = m_pxTeam->GetLevelGoals();
    int const iPriority = rapxGoals[uFirst]->GetPriority();
    // Squads choose in list order, not by the best overall match: if two squads are both nearest
    // to the same goal, the earlier one gets it and the later one takes the nearest goal left.
    for (Squad const& rxSquad : m_axSquads)
    {
        if (!Scoring::IsValidSquad(bAxis, rxSquad))
            continue;
        ZT_AIGoal const* const pxCurrent = CurrentOf(rxSquad);
        // A non-passive goal keeps the squad here even while inactive, unlike in AssignNamedGoals,
        // where an inactive goal of either kind gives way.
        if (pxCurrent && Scoring::IsNonPassiveType(pxCurrent->GetGoalType()))
            continue;
        // A squad moves only to a more important goal than the active one
        // it holds, and never off one that names it: were any other
        // priority enough, each group would take the squads of the groups
        // before it (and the named goals take theirs back), so every update
        // would hand the goals round and leave the squads on the least
        // important ones.
        if (Scoring::IsActive(pxCurrent) && (pxCurrent->GetPriority() <= iPriority ||
                                             pxCurrent->GetCurrentState()->uDesignatedSquadGuid == rxSquad.uGuid))
            continue;
        ZT_AIGoal* pxBest = nullptr;
        float fBest = Scoring::kfNoScore;
        for (std::size_t u = uFirst; u < uEnd; ++u)
        {
            ZT_AIGoal* const pxGoal = rapxGoals[u];
            // The holders are asked of the goal itself, not of the picture, so a goal given to an
            // earlier squad in this loop is already seen as taken.
            if (!m_axVolumes[u].bHasVolume || !Scoring::IsActive(pxGoal) || !pxGoal->GetAssignedSquadGuids().empty())
                continue;
            ZT_GoalState const* const pxState = pxGoal->GetCurrentState();
            if (pxState->uDesignatedSquadGuid != ZT_AIGoal::kuNoGuid || pxState->uPreAssignedSquadGuid != ZT_AIGoal::kuNoGuid)
                continue;
            float const fDistance = (m_axVolumes[u].xPosition - rxSquad.xPosition).MagnitudeSqd();
            // Squared distances order the same way as distances, so no root is needed. On a tie
            // the earlier goal stays.
            if (fDistance < fBest)
            {
                fBest = fDistance;
                pxBest = pxGoal;
            }
        }
        if (pxBest)
        {
            pxBest->AssignGoal(rxSquad.uGuid);
            RefreshCurrentGoals();
        }
    }
}
