/*
 * Keeps a goal and its squads linked while squads join, change goal or leave. Assignment goes
 * through PushBTToAssignedSquad, which points the squad at the goal, pushes the current state's
 * tree and lists the squad only when the push succeeds. Release goes through UnassignGoal, and
 * OnGoalFreed gives back what the goal held once its last squad is gone. The link has two sides,
 * the goal's guid list and the squad's goal pointer, so a change to one has to consider the other.
 * The current state supplies type, volume and tree, and the world outside is reached through
 * ZT_AIGoal_Neighbours::Get().
 */
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_AIGoal.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_LockSpace.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Navigation_System.h"
#include "Project/Tamber4/Game/Independent/Entity/MarkupVolume/ZT_ServerEntity_GoalVolume.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <algorithm>
#include <limits>

namespace ZT_AIGoal_Local
{
namespace
{
// Entries 6 to 11 name types 25 to 30.
constexpr char const* s_ppzAIGoalTypeNames[ZT_AIGoal::kuNumGoalTypes] = {
    "No Type",       "Defend Location", "Location", "Move To",     "Sniper", "Support(Survival)",
    "Attack Player", "Search",          "Investigate", "Hide", "Capture CP (Survival)", "Search Survival",
};

// The table index of a type; kuNumGoalTypes for one outside it.
unsigned int TypeIndex(unsigned int uType)
{
    if (uType <= ZT_AIGoal::ZT_AI_GOAL_SUPPORT_SURVIVAL)
        return uType;
    // The second block of types closes up behind the first six: type 26 gives 26 - 25 + 6 = 7, the
    // "Search" entry.
    if (uType >= ZT_AIGoal::ZT_AI_GOAL_ATTACK_PLAYER && uType <= ZT_AIGoal::ZT_AI_GOAL_SEARCH_SURVIVAL)
        return uType - ZT_AIGoal::ZT_AI_GOAL_ATTACK_PLAYER + 6u;
    // Types 6 to 24 and those above 30 end here with an index one past the table, so callers test
    // it before indexing.
    return ZT_AIGoal::kuNumGoalTypes;
}
} // namespace
} // namespace ZT_AIGoal_Local

void ZT_AIGoal_Neighbours::RemoveLocksOfType(uint16_t usType) { ZT_LockSpace::RemoveLocksOfType(usType); }

bool ZT_AIGoal_Neighbours::GoalVolumeContains(unsigned int uVolumeGuid, Tolva_Vector_3 const& rxPosition, bool& rbInside) const
{
    return ZT_Navigation_Neighbours::Get().GoalVolumeContains(uVolumeGuid, rxPosition, rbInside);
}

void ZT_AIGoal_Neighbours::SetGoalVolumeOccupied(unsigned int uVolumeGuid, bool bOccupied)
{
    if (ZT_ServerEntity_GoalVolume* const pxVolume = ZT_ServerEntity_GoalVolume::GetList().FindEntity(uVolumeGuid, true))
        pxVolume->SetOccupied(bOccupied);
}

bool ZT_AIGoal_Neighbours::GetPlayerInfoActorGuid(unsigned int uPlayerInfoGuid, unsigned int& ruActorGuid) const
{
    ZT_ServerEntity_PlayerInfo const* const pxInfo = ZT_ServerEntity_PlayerInfo::Find(uPlayerInfoGuid);
    if (!pxInfo)
        return false;
    // Written only on success; on false the caller's value is left as it was.
    ruActorGuid = pxInfo->GetPuppetGuid();
    return true;
}

// The pointer is kept, not owned: the installed object has to stay alive until another one or null
// is installed.
void ZT_AIGoal_Neighbours::Install(ZT_AIGoal_Neighbours* pxNeighbours) { s_pxCurrent = pxNeighbours; }

ZT_AIGoal_Neighbours& ZT_AIGoal_Neighbours::Get()
{
    static ZT_AIGoal_Neighbours s_xDefault;
    return s_pxCurrent ? *s_pxCurrent : s_xDefault;
}

// Takes the counter's value as the id and moves the counter on. At the largest int the counter
// stays where it is, because a signed overflow would be undefined.
ZT_AIGoal::ZT_AIGoal(unsigned int uTeamGuid)
    : m_iGoalId(s_iGoalID < std::numeric_limits<int>::max() ? s_iGoalID++ : s_iGoalID), m_uTeamGuid(uTeamGuid)
{
    GiveDefaultState();
}

ZT_AIGoal::~ZT_AIGoal()
{
    // A squad still listed must not keep pointing at a deleted goal.
    ZT_AIGoal_Neighbours& rxNeighbours = ZT_AIGoal_Neighbours::Get();
    // A squad can be listed here while its pointer already names another goal, since a multi-squad
    // goal keeps its entry when the squad moves on. Only links that still name this goal are
    // cleared.
    for (unsigned int const uSquad : m_auAssignedSquadGuids)
        if (rxNeighbours.GetSquadAssignedGoal(uSquad) == this)
            rxNeighbours.SetSquadAssignedGoal(uSquad, nullptr);
    DestroyStateList();
}

char const* ZT_AIGoal::GetGoalTypeName(unsigned int uType)
{
    unsigned int const uIndex = ZT_AIGoal_Local::TypeIndex(uType);
    return ZT_AIGoal_Local::s_ppzAIGoalTypeNames[uIndex < kuNumGoalTypes ? uIndex : 0u];
}

unsigned int ZT_AIGoal::GetDefaultBTHashID(unsigned int uType)
{
    // The table of default trees, filled on first use from the type names.
    static unsigned int const* const s_puDefaultBTHashIDs = [] {
        static unsigned int s_uDefaultBTHashIDs[kuNumGoalTypes] = {};
        // Starts at 1 so that entry 0, "No Type", keeps the hash 0.
        for (unsigned int u = 1; u < kuNumGoalTypes; ++u)
            s_uDefaultBTHashIDs[u] = Tolva_GetHashID(ZT_AIGoal_Local::s_ppzAIGoalTypeNames[u]);
        // Type 29 sits at 29 - 25 + 6 = 10 and takes over entry 5. This has to follow the loop,
        // which would otherwise write the hash of its own name there.
        s_uDefaultBTHashIDs[ZT_AIGoal_Local::TypeIndex(ZT_AI_GOAL_CAPTURE_CP_SURVIVAL)] =
            s_uDefaultBTHashIDs[ZT_AI_GOAL_SUPPORT_SURVIVAL];
        return s_uDefaultBTHashIDs;
    }();
    unsigned int const uIndex = ZT_AIGoal_Local::TypeIndex(uType);
    return uIndex < kuNumGoalTypes ? s_puDefaultBTHashIDs[uIndex] : 0u;
}

ZT_GoalState* ZT_AIGoal::AddState(std::unique_ptr<ZT_GoalState> pxState)
{
    if (!pxState)
        return nullptr;
    pxState->xName = "State ";
    pxState->xName += m_uNextStateNumber;
    pxState->iStateId = static_cast<int>(m_uNextStateNumber);
    ++m_uNextStateNumber;
    // The list holds pointers, so its growth moves no state and m_pxCurrentState stays valid.
    m_apxStates.push_back(std::move(pxState));
    return m_apxStates.back().get();
}

// Restarts the numbering before adding, so the new state is "State 1" with id 1 and the next one
// added becomes number 2.
void ZT_AIGoal::GiveDefaultState()
{
    DestroyStateList();
    m_uNextStateNumber = 1;
    m_pxCurrentState = AddState(std::make_unique<ZT_GoalState>());
    ReserveSquads();
}

void ZT_AIGoal::DestroyStateList()
{
    // The current state points into the list, so it is dropped before the states are destroyed.
    m_pxCurrentState = nullptr;
    m_apxStates.clear();
}

ZT_GoalState* ZT_AIGoal::FindState(int iStateId) const
{
    for (std::unique_ptr<ZT_GoalState> const& rpxState : m_apxStates)
        if (rpxState->iStateId == iStateId)
            return rpxState.get();
    return nullptr;
}

void ZT_AIGoal::ReserveSquads()
{
    // Only sets room aside; it neither limits the list nor shrinks it. It depends on the current
    // type and is therefore called again wherever that state or the list is replaced.
    m_auAssignedSquadGuids.reserve(CanAssignToMultipleSquads() ? kuMultiSquadCapacity : 1u);
}

void ZT_AIGoal::SetCurrentState(ZT_GoalState* pxState)
{
    auto const itFound = std::find_if(m_apxStates.begin(), m_apxStates.end(),
                                      [pxState](std::unique_ptr<ZT_GoalState> const& rpx) { return rpx.get() == pxState; });
    if (!pxState || itFound == m_apxStates.end())
        return;
    // The old volume is released before the new one is taken: if both states name the same volume,
    // it ends up occupied.
    SetGoalVolumeOccupied(m_pxCurrentState, false);
    SetGoalVolumeOccupied(pxState, true);
    m_pxCurrentState = pxState;
    ReserveSquads();
}

void ZT_AIGoal::SetGoalVolumeOccupied(ZT_GoalState const* pxState, bool bOccupied) const
{
    if (pxState && pxState->uGoalVolumeGuid != kuNoGuid)
        ZT_AIGoal_Neighbours::Get().SetGoalVolumeOccupied(pxState->uGoalVolumeGuid, bOccupied);
}

bool ZT_AIGoal::Contains(Tolva_Vector_3 const& rxPosition) const
{
    bool bInside = false;
    // bInside counts only when the call itself returns true, which means that the volume exists.
    return m_pxCurrentState && m_pxCurrentState->uGoalVolumeGuid != kuNoGuid &&
           ZT_AIGoal_Neighbours::Get().GoalVolumeContains(m_pxCurrentState->uGoalVolumeGuid, rxPosition, bInside) && bInside;
}

void ZT_AIGoal::AssignGoal(unsigned int uSquadGuid)
{
    // A single-squad goal that already lists a squad refuses a further one; the caller gets no
    // answer and can look at the squad list.
    if (uSquadGuid == kuNoGuid || (!m_auAssignedSquadGuids.empty() && !CanAssignToMultipleSquads()))
        return;
    m_bSquadArrivalSent = false;
    m_bFirstMemberArrivalSent = false;
    PushBTToAssignedSquad(uSquadGuid);
}

void ZT_AIGoal::AssignGoalToPreAssignedSquad()
{
    if (!m_pxCurrentState)
        return;
    unsigned int const uSquad = m_pxCurrentState->uPreAssignedSquadGuid;
    // A squad already listed is left alone, so repeated calls neither restart its tree nor clear
    // the arrival flags.
    if (uSquad == kuNoGuid || std::find(m_auAssignedSquadGuids.begin(), m_auAssignedSquadGuids.end(), uSquad) != m_auAssignedSquadGuids.end())
        return;
    m_bSquadArrivalSent = false;
    m_bFirstMemberArrivalSent = false;
    PushBTToAssignedSquad(uSquad);
}

void ZT_AIGoal::PushBTToAssignedSquad(unsigned int uSquadGuid)
{
    ZT_AIGoal_Neighbours& rxNeighbours = ZT_AIGoal_Neighbours::Get();
    if (!rxNeighbours.SquadHasBrain(uSquadGuid))
        return;
    // The previous goal has to be read before the next line overwrites the squad's pointer.
    ZT_AIGoal* const pxOld = rxNeighbours.GetSquadAssignedGoal(uSquadGuid);
    rxNeighbours.SetSquadAssignedGoal(uSquadGuid, this);
    if (!rxNeighbours.PushSquadGoalBT(uSquadGuid, m_pxCurrentState ? m_pxCurrentState->uBehaviourTreeHash : 0u))
    {
        rxNeighbours.SetSquadAssignedGoal(uSquadGuid, nullptr);
        return;
    }
    // The squad already points at this goal, so the old goal's UnassignGoal sends its event and
    // removes its entry but leaves the new pointer standing. The squad thus hears of the old
    // goal's end before the new goal's start.
    if (pxOld && pxOld != this && !pxOld->CanAssignToMultipleSquads())
        pxOld->UnassignGoal(uSquadGuid);
    AddAssignedSquadGuid(uSquadGuid);
    rxNeighbours.OnSquadGoalAssigned(uSquadGuid, GetGoalType());
}

void ZT_AIGoal::UnassignSquadInternal(unsigned int uSquadGuid)
{
    ZT_AIGoal_Neighbours& rxNeighbours = ZT_AIGoal_Neighbours::Get();
    // The event goes out while the squad's pointer is still untouched. Afterwards the pointer is
    // cleared only if it names this goal, which protects a squad that has already been handed to
    // another one.
    rxNeighbours.OnSquadGoalUnassigned(uSquadGuid, GetGoalType());
    if (rxNeighbours.GetSquadAssignedGoal(uSquadGuid) == this)
        rxNeighbours.SetSquadAssignedGoal(uSquadGuid, nullptr);
}

void ZT_AIGoal::UnassignGoal(unsigned int uSquadGuid)
{
    if (uSquadGuid == kuNoGuid)
    {
        // Taken first: a squad's goal event may come back here.
        std::vector<unsigned int> const auSquads = std::move(m_auAssignedSquadGuids);
        m_auAssignedSquadGuids.clear();
        // The move took the reserved storage along with the guids, so room is set aside again.
        ReserveSquads();
        for (unsigned int const uSquad : auSquads)
            UnassignSquadInternal(uSquad);
        OnGoalFreed();
        return;
    }
    UnassignSquadInternal(uSquadGuid);
    // Looked up after the squad's event, since a change to the list during that event would
    // invalidate an earlier iterator.
    auto const itFound = std::find(m_auAssignedSquadGuids.begin(), m_auAssignedSquadGuids.end(), uSquadGuid);
    bool const bWasAssigned = itFound != m_auAssignedSquadGuids.end();
    if (bWasAssigned)
        m_auAssignedSquadGuids.erase(itFound);
    // The goal counts as freed only when this call removed its last squad. With squads 7 and 9
    // listed, taking off 7 keeps the volume occupied, and taking off 9 then goes on to
    // OnGoalFreed.
    if (!bWasAssigned || !m_auAssignedSquadGuids.empty())
    {
        m_bNearThreat = false;
        return;
    }
    OnGoalFreed();
}

void ZT_AIGoal::OnGoalFreed()
{
    unsigned int const uType = GetGoalType();
    // The locks are dropped by type alone; nothing here ties a lock to this goal.
    if (uType == ZT_AI_GOAL_SEARCH || uType == ZT_AI_GOAL_SEARCH_SURVIVAL)
        ZT_AIGoal_Neighbours::Get().RemoveLocksOfType(kusSearchLockType);
    SetGoalVolumeOccupied(m_pxCurrentState, false);
    m_bNearThreat = false;
}

void ZT_AIGoal::AddAssignedSquadGuid(unsigned int uSquadGuid)
{
    // Keeps each guid once and in order of arrival, so the front entry that GetAssignedSquadGuid
    // returns is the longest listed squad.
    if (std::find(m_auAssignedSquadGuids.begin(), m_auAssignedSquadGuids.end(), uSquadGuid) == m_auAssignedSquadGuids.end())
        m_auAssignedSquadGuids.push_back(uSquadGuid);
}

void ZT_AIGoal::LinkToSquads()
{
    ZT_AIGoal_Neighbours& rxNeighbours = ZT_AIGoal_Neighbours::Get();
    // Restores pointers only: no tree is pushed and no goal event is sent.
    for (unsigned int const uSquad : m_auAssignedSquadGuids)
        if (!rxNeighbours.GetSquadAssignedGoal(uSquad))
            rxNeighbours.SetSquadAssignedGoal(uSquad, this);
}

// The two guids are of different kinds: the goal stores a player info's guid, the caller passes an
// actor's. The stored one is translated before comparing. 999 on either side matches everything,
// while a stored guid without a player info matches nothing.
bool ZT_AIGoal::CanAssignToThreat(unsigned int uThreatGuid) const
{
    if (uThreatGuid == kuNoGuid || m_uThreatGuid == kuNoGuid)
        return true;
    unsigned int uActor = kuNoGuid;
    return ZT_AIGoal_Neighbours::Get().GetPlayerInfoActorGuid(m_uThreatGuid, uActor) && uActor == uThreatGuid;
}
