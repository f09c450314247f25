/*
 * Runs one soldier's part of a survival squad search by overriding steps of the ordinary
 * aggressive search. Activation checks the board and parameters, then waits in the start state
 * until the board lets the soldier look for a position. The base class then drives the later
 * states, calling back into the query and traversal overrides here. Each step fetches the board
 * afresh, so it may be null at any of them.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_Aggressive_SurvivalSearch.h"

#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_Aggressive_Search.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_AggressiveSearch_World.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SquadSearchSurvival.h"

#include <cmath>

namespace
{
using World = ZT_AggressiveSearch_World;
using Board = ZT_Behaviour_BTA_SquadSearch;

Tolva_Vector_3 UnitTowards(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxTo)
{
    Tolva_Vector_3 const xDirection = rxTo - rxFrom;
    float const fLengthSq = xDirection.MagnitudeSqd();
    // Points closer than 0.001 apart (squared 1e-6) give a default vector, which avoids dividing
    // by a length near zero.
    return fLengthSq < 1e-6f ? Tolva_Vector_3() : xDirection * (1.0f / std::sqrt(fLengthSq));
}
} // namespace

ZT_Behaviour_BTA_SquadSearch* ZT_Behaviour_BTA_Aggressive_SurvivalSearch::GetSquadTrackedBehaviour() const
{
    Board* const pxBoard = World::Get().GetSquadSearch(Owner());
    // A board of any other type counts as no board, so callers need only the null test.
    return pxBoard && pxBoard->GetTypeID() == ZT_Behaviour_BTA_SquadSearchSurvival::kuTypeID ? pxBoard : nullptr;
}

unsigned int ZT_Behaviour_BTA_Aggressive_SurvivalSearch::GetBestThreatGuid() const
{
    Board const* const pxBoard = GetSquadTrackedBehaviour();
    return pxBoard ? pxBoard->GetBestThreatGuid() : 999;
}

Tolva_Vector_3 ZT_Behaviour_BTA_Aggressive_SurvivalSearch::GetBestThreatPosition() const
{
    World const& rxWorld = World::Get();
    Board const* const pxBoard = GetSquadTrackedBehaviour();
    // 999 stands for no threat: the board's position is used only when the squad has none and the
    // board does.
    if (pxBoard && rxWorld.GetSquadThreatGuid(Owner()) == 999 && pxBoard->GetBestThreatGuid() != 999)
        return pxBoard->GetBestThreatPosition();
    return rxWorld.GetBestThreatPosition(Owner());
}

bool ZT_Behaviour_BTA_Aggressive_SurvivalSearch::Activate()
{
    bool const bActive = Kovo_Behaviour_BTA_Base::Activate();
    Kovo_BehaviourParams const* const pxParams = GetParams();
    bool bSkipSight = false;
    // The order matters: the type test must pass before the cast to the survival parameters.
    if (!GetSquadTrackedBehaviour() || !pxParams || pxParams->GetTypeID() != ZT_BehaviourParams_BTA_Aggressive_SurvivalSearch::kuTypeID ||
        !Resolve(static_cast<ZT_BehaviourParams_BTA_Aggressive_SurvivalSearch const*>(pxParams)->m_xSkipSight, bSkipSight))
    {
        Finish(true);
        return bActive;
    }
    m_bSkipSight = bSkipSight;
    m_xThreatPosition = GetBestThreatPosition();
    SwitchToState(AGGRESSIVE_SEARCH_START);
    CountSearchStarted();
    return bActive;
}

void ZT_Behaviour_BTA_Aggressive_SurvivalSearch::Update(float fTimeStep)
{
    if (m_iState != AGGRESSIVE_SEARCH_START)
    {
        ZT_Behaviour_BTA_Aggressive_Search::Update(fTimeStep);
        return;
    }
    // Calls the grandparent's update, bypassing the ordinary search's handling of the start state.
    // The leader goes on at once; a follower waits for a root direction of usable length.
    Kovo_Behaviour_BTA_Base::Update(fTimeStep);
    Board const* const pxBoard = GetSquadTrackedBehaviour();
    if (!IsFinished() && pxBoard && (IsLeader(*pxBoard) || pxBoard->GetSearchRootDirection().MagnitudeSqd() >= 1e-6f))
        SwitchToState(AGGRESSIVE_SEARCH_FIND_POSITION);
}

void ZT_Behaviour_BTA_Aggressive_SurvivalSearch::SwitchToState(AGGRESSIVE_SEARCH_STATES eState)
{
    // Finding no position leads back to the start state, so a later update queries again instead
    // of cooling down.
    ZT_Behaviour_BTA_Aggressive_Search::SwitchToState(eState == AGGRESSIVE_SEARCH_NO_POSITION ? AGGRESSIVE_SEARCH_START : eState);
}

void ZT_Behaviour_BTA_Aggressive_SurvivalSearch::FindSearchPosition_Init()
{
    World& rxWorld = World::Get();
    unsigned int const uOwner = Owner();
    ClearNavFunctors();
    Tolva_Vector_3 const xAt = rxWorld.GetPosition(uOwner);
    Board const* const pxBoard = GetSquadTrackedBehaviour();
    Tolva_Vector_3 xDirection;
    Tolva_Vector_3 xRoot = xAt;
    if (pxBoard)
    {
        // The leader searches along the root direction, while a follower heads for the current
        // search centre; both are bounded around the initial centre.
        xDirection = IsLeader(*pxBoard) ? pxBoard->GetSearchRootDirection() : UnitTowards(xAt, pxBoard->GetSearchCentre());
        xRoot = pxBoard->GetInitialSearchCentre();
    }
    StartQuery(xDirection, m_fMaxTravel, true, xRoot);
}

void ZT_Behaviour_BTA_Aggressive_SurvivalSearch::BeginPathTraversal()
{
    World& rxWorld = World::Get();
    ClearNavFunctors();
    m_iPathStatus = PATH_TRAVERSING;
    rxWorld.BeginTraversal(Owner(), 0.5f, Tolva_Vector_3());
    rxWorld.ResetCoverPeek(Owner());
}
