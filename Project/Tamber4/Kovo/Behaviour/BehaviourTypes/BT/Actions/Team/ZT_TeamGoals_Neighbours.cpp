// The goal-assignment nodes' world by default: the built squads, actors,
// brains, vision knowledge, waypoint graph and markup volumes.
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Team/ZT_TeamGoals_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_SquadMember.h"
#include "Project/Tamber4/Game/Independent/Entity/MarkupVolume/ZT_ServerEntity_GoalVolume.h"
#include "Project/Tamber4/Game/Independent/Entity/MarkupVolume/ZT_ServerEntity_MarkupVolume.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_RelocationData.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/Core/Threads/Tolva_ReaderGate.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

namespace
{
// Builds the goal nodes' picture of squads and threats by walking the squad table and the vision
// knowledge and copying the values out. The nodes take the two lists first and then pass a squad
// guid, often with a copied Threat, to the narrower queries, which find the squad afresh. Vision
// records are read only inside a read scope on the collection's gate. A failed lookup gives each
// query a fixed fallback, and that fallback is not the same for all of them.
constexpr unsigned char kucRocketMan = 4;

ZT_TeamGoals_Neighbours& TeamGoalsDefaults()
{
    static ZT_TeamGoals_Neighbours s_xDefaults;
    return s_xDefaults;
}

ZT_ServerEntity_Squad* FindTeamGoalSquad(unsigned int uGuid) { return ZT_ServerEntity_Squad::FindSquad(uGuid); }

// Both waypoints exist and lie in one zone of the graph.
bool TeamGoalWaypointsInOneZone(unsigned int uFirst, unsigned int uSecond)
{
    // A missing waypoint makes the answer false, so false can mean "unknown" as well as "different
    // zones". CanFirstMemberReach has to rule out the unknown case before it calls this.
    Tolva_AI_NavVertex const* const pxFirst = Tolva_AI_Navigation_System::GetWaypoint(uFirst);
    Tolva_AI_NavVertex const* const pxSecond = Tolva_AI_Navigation_System::GetWaypoint(uSecond);
    return pxFirst && pxSecond && pxFirst->GetZone() == pxSecond->GetZone();
}

// The caller must hold the collection's read scope while this runs. Everything is copied by value,
// so rxOut stays usable after the scope has closed.
void FillTeamGoalThreat(ZT_Knowledge_Vision& rxVision, ZT_TeamGoals_Neighbours::Threat& rxOut)
{
    ZT_Knowledge_RelocationData const& rxRecord = rxVision.GetRelocationData();
    rxOut.uGuid = rxVision.GetTargetGuid();
    rxOut.iValidation = static_cast<int>(rxRecord.m_eState);
    // One flag alone is not enough: m_bDeadlock without m_bDeadlockHold gives false.
    rxOut.bDeadlocked = rxRecord.m_bDeadlock && rxRecord.m_bDeadlockHold;
    rxOut.xLKP = rxRecord.m_xLKP;
    rxOut.uLKPWaypoint = rxRecord.m_uLKPWaypoint;
}
} // namespace

namespace ZT_TeamGoals_Neighbours_Installed
{
namespace
{
// Borrowed, never deleted here; null selects the defaults.
ZT_TeamGoals_Neighbours* s_pxInstalledWorld = nullptr;
} // namespace
} // namespace ZT_TeamGoals_Neighbours_Installed

void ZT_TeamGoals_Neighbours::Install(ZT_TeamGoals_Neighbours* pxNeighbours) { ZT_TeamGoals_Neighbours_Installed::s_pxInstalledWorld = pxNeighbours; }

// Asked anew on each call, so a newly installed object takes effect from the next Get() on.
ZT_TeamGoals_Neighbours& ZT_TeamGoals_Neighbours::Get() { return ZT_TeamGoals_Neighbours_Installed::s_pxInstalledWorld ? *ZT_TeamGoals_Neighbours_Installed::s_pxInstalledWorld : TeamGoalsDefaults(); }

// Destroyed squads are left out, so an entry's index is not its place in the squad table and
// squads must be matched by guid. Inactive squads stay in, marked by bActive.
void ZT_TeamGoals_Neighbours::GetSquads(std::vector<Squad>& raxOut) const
{
    raxOut.clear();
    ZT_ServerEntity_Squad::GetList().ForEach([&](ZT_ServerEntity_Squad* pxSquad) {
        if (pxSquad->IsDestroyed())
            return;
        Squad xSquad;
        xSquad.uGuid = pxSquad->GetGuid();
        xSquad.bActive = pxSquad->IsEntityActive();
        xSquad.uAllegiance = pxSquad->GetAllegiance();
        xSquad.uStrength = pxSquad->GetStrength();
        xSquad.uBestThreat = pxSquad->GetBestThreatGuid();
        xSquad.xPosition = pxSquad->GetPosition();
        xSquad.xBestThreatPosition = pxSquad->GetSquadBestThreatPosition();
        // The three member flags are or-ed together, so one member is enough to set a flag for the
        // whole squad and no later member can clear it.
        for (unsigned int u = 0, uCount = pxSquad->GetNumMembers(); u < uCount; ++u)
        {
            ZT_SquadMember const* const pxMember = pxSquad->GetMember(u);
            ZT_ServerEntity_Actor const* const pxActor = pxMember ? pxMember->GetActor() : nullptr;
            if (!pxActor)
                continue;
            // A turret guid other than 999 means the member mans one. A squad of strength 5 with a
            // single gunner is thus too busy, and ZT_TeamGoalScoring::IsFreeForGoals turns it
            // down.
            xSquad.bTooBusy = xSquad.bTooBusy || pxActor->IsInVehicleSeat() || pxActor->GetTurretGuid() != kuNoGuid;
            // Read before the brain is looked at, so a member without a brain still counts. In
            // AttackScore the flag adds 100000 to the squad's score, where smaller is better.
            xSquad.bHasRocketMan = xSquad.bHasRocketMan || pxActor->GetEnemyType() == kucRocketMan;
            // A member fighting another AI (its alert target an AI actor).
            if (Kovo_Project_Brain const* const pxBrain = pxActor->GetProjectBrain())
                xSquad.bMemberHasAIThreat = xSquad.bMemberHasAIThreat || pxBrain->TargetIsAIActor(pxBrain->GetAlertTarget());
        }
        raxOut.push_back(xSquad);
    });
}

void ZT_TeamGoals_Neighbours::GetThreats(std::vector<Threat>& raxOut) const
{
    raxOut.clear();
    // Taken before the count is read and held to the end, so the count, the indexes and the
    // records all belong to one hold of the gate.
    Tolva_ReaderGate::ReadScope xRead(ZT_Knowledge_Vision::GetCollectionGate(), false);
    // A null target is skipped, so the output can be shorter than the count.
    for (unsigned int u = 0, uCount = ZT_Knowledge_Vision::GetNumTargets(); u < uCount; ++u)
        if (ZT_Knowledge_Vision* const pxVision = ZT_Knowledge_Vision::GetTarget(u))
        {
            // Appended first and filled in place; back() stays valid because nothing else is
            // appended before the fill is done.
            raxOut.emplace_back();
            FillTeamGoalThreat(*pxVision, raxOut.back());
        }
}

bool ZT_TeamGoals_Neighbours::FindThreat(unsigned int uGuid, Threat& rxOut) const
{
    // Reset first, so a false return leaves guid 999 and the other defaults and not the data of an
    // earlier threat.
    rxOut = Threat();
    Tolva_ReaderGate::ReadScope xRead(ZT_Knowledge_Vision::GetCollectionGate(), false);
    ZT_Knowledge_Vision* const pxVision = uGuid == kuNoGuid ? nullptr : ZT_Knowledge_Vision::Find(uGuid);
    if (!pxVision)
        return false;
    FillTeamGoalThreat(*pxVision, rxOut);
    return true;
}

// On false rxOut is left as it was, unlike FindThreat, which resets its output.
bool ZT_TeamGoals_Neighbours::GetGoalVolumePosition(unsigned int uVolumeGuid, Tolva_Vector_3& rxOut) const
{
    ZT_ServerEntity_GoalVolume const* const pxVolume = ZT_ServerEntity_GoalVolume::GetList().FindEntity(uVolumeGuid, true);
    if (!pxVolume)
        return false;
    rxOut = pxVolume->GetShape().GetPosition();
    return true;
}

// The return value says whether the volume exists and rbInside says whether the point is in it.
// Check the return value first, because rbInside is not written when it is false.
bool ZT_TeamGoals_Neighbours::EngagementVolumeContains(unsigned int uVolumeGuid, Tolva_Vector_3 const& rxAt, bool& rbInside) const
{
    ZT_ServerEntity_EngagementVolume const* const pxVolume =
        ZT_ServerEntity_EngagementVolume::GetList().FindEntity(uVolumeGuid, true);
    if (!pxVolume)
        return false;
    rbInside = pxVolume->Contains(rxAt);
    return true;
}

bool ZT_TeamGoals_Neighbours::IsAnyMemberInGoalVolume(unsigned int uSquadGuid) const
{
    ZT_ServerEntity_Squad const* const pxSquad = FindTeamGoalSquad(uSquadGuid);
    return pxSquad && pxSquad->IsAnyMemberInGoalVolume();
}

unsigned int ZT_TeamGoals_Neighbours::GetHighestKnownState(unsigned int uSquadGuid, unsigned int uThreat) const
{
    ZT_ServerEntity_Squad const* const pxSquad = FindTeamGoalSquad(uSquadGuid);
    return pxSquad ? pxSquad->DetermineHighestMemberKnownLKPState(uThreat) : 0u;
}

// Members without an actor or a brain have no say, so a squad made up only of such members returns
// true, while an unknown squad returns false. With a record state of 2 and members who know states
// 2, 2 and 1, the third one ends the loop with false.
bool ZT_TeamGoals_Neighbours::DoMembersKnowAndReach(unsigned int uSquadGuid, Threat const& rxThreat) const
{
    ZT_ServerEntity_Squad const* const pxSquad = FindTeamGoalSquad(uSquadGuid);
    if (!pxSquad)
        return false;
    for (unsigned int u = 0, uCount = pxSquad->GetNumMembers(); u < uCount; ++u)
    {
        ZT_SquadMember const* const pxMember = pxSquad->GetMember(u);
        ZT_ServerEntity_Actor const* const pxActor = pxMember ? pxMember->GetActor() : nullptr;
        Kovo_Project_Brain const* const pxBrain = pxActor ? pxActor->GetProjectBrain() : nullptr;
        if (!pxBrain)
            continue;
        // Reading pxActor is fine here because pxBrain was obtained through it. A member or threat
        // without a known waypoint fails the zone test, which makes the whole answer false.
        if (static_cast<int>(pxBrain->GetKnownLKPState(rxThreat.uGuid)) != rxThreat.iValidation ||
            !TeamGoalWaypointsInOneZone(pxActor->GetCurrentWaypoint(), rxThreat.uLKPWaypoint))
            return false;
    }
    return true;
}

// Lenient where DoMembersKnowAndReach is strict: an unknown squad, an empty one or a missing
// waypoint gives true. Only two known waypoints in different zones give false.
bool ZT_TeamGoals_Neighbours::CanFirstMemberReach(unsigned int uSquadGuid, Threat const& rxThreat) const
{
    ZT_ServerEntity_Squad const* const pxSquad = FindTeamGoalSquad(uSquadGuid);
    // The condition groups as (squad exists and has members), so GetMember(0) is not called on an
    // empty squad.
    ZT_SquadMember const* const pxFirst = pxSquad && pxSquad->GetNumMembers() ? pxSquad->GetMember(0) : nullptr;
    ZT_ServerEntity_Actor const* const pxActor = pxFirst ? pxFirst->GetActor() : nullptr;
    if (!pxActor || !Tolva_AI_Navigation_System::GetWaypoint(pxActor->GetCurrentWaypoint()) ||
        !Tolva_AI_Navigation_System::GetWaypoint(rxThreat.uLKPWaypoint))
        return true;
    return TeamGoalWaypointsInOneZone(pxActor->GetCurrentWaypoint(), rxThreat.uLKPWaypoint);
}

void ZT_TeamGoals_Neighbours::TerminateNonCombatReactions(unsigned int uSquadGuid)
{
    if (ZT_ServerEntity_Squad* const pxSquad = FindTeamGoalSquad(uSquadGuid))
        pxSquad->TerminateNonCombatReactions();
}

void ZT_TeamGoals_Neighbours::SendFlagMessage(unsigned short usMessageID, bool bValue)
{
    // The payload needs the address of a single byte, so the flag is turned into exactly 1 or 0
    // first.
    unsigned char const ucValue = bValue ? 1 : 0;
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(usMessageID, 1, 0, &ucValue);
    // When no message can be created the flag is dropped, and the caller is not told.
    if (!pxMessage)
        return;
    // The target and the guarantee are set before Send, and the message is not touched after it.
    pxMessage->uTargetGuid = TOLVA_MSGTARGET_ALL_CLIENTS;
    pxMessage->bGuaranteed = true;
    Tolva_Network::Send(pxMessage, true, true);
}
