/*
 * Remembers containers whose state has changed and turns each change into investigations for the
 * soldiers around it. Registering a container replaces its earlier entry, and every update checks
 * each entry against the soldiers in a box around the container, then keeps or drops it by the
 * container's state and the entry's stimulus. The world is reached only through a replaceable
 * neighbours object, whose default asks the entities, the navigation graph and the line-of-fire
 * data. Entries are saved with the AI system's record, and a load replaces them only once all of
 * them have been read.
 */
#include "Project/Tamber4/Kovo/Core/Reactions/ZT_AIContainerReaction_Registry.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_Investigation_Manager.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_WaypointLOFData.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ServerEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Core/Agents/ZT_Agent_DeadBody.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>

namespace ZT_AIContainerReaction_Registry_Local
{
namespace
{
// The default neighbours, in place from the start, so Get has an object to return before anything
// is installed.
ZT_AIContainerReaction_Neighbours g_xNeutral;
ZT_AIContainerReaction_Neighbours* g_pxNeighbours = &g_xNeutral;
// The five 4-byte values that WriteToChunkStream puts out per entry. A field added there must be
// counted here, or the room check on loading passes records that are too short.
constexpr unsigned int kuEntryBytes = 20;
constexpr unsigned int kuNoWaypoint = 0xFFFF;
} // namespace
} // namespace ZT_AIContainerReaction_Registry_Local

void ZT_AIContainerReaction_Neighbours::Install(ZT_AIContainerReaction_Neighbours* pxNeighbours)
{
    using namespace ZT_AIContainerReaction_Registry_Local;
    // Null puts the default back. The pointer is only borrowed, so an installed object must
    // outlive its use here.
    g_pxNeighbours = pxNeighbours ? pxNeighbours : &g_xNeutral;
}

ZT_AIContainerReaction_Neighbours& ZT_AIContainerReaction_Neighbours::Get() { return *ZT_AIContainerReaction_Registry_Local::g_pxNeighbours; }

bool ZT_AIContainerReaction_Neighbours::GetContainer(unsigned int uGuid, Container& rxOut) const
{
    ZT_ServerEntity_Container* const pxContainer = ZT_ServerEntity_Container::Find(uGuid);
    if (!pxContainer)
        return false;
    // Keep this ahead of the waypoint read, so that whatever the call changes in the container's
    // waypoint is in the copy.
    rxOut.bCanUpdateWaypoint = pxContainer->UpdateWaypoint();
    rxOut.uWaypoint = pxContainer->GetGameState().uWaypoint;
    rxOut.xPosition = pxContainer->GetPosition();
    rxOut.uStateHash = pxContainer->GetInputState().GetHash(0);
    Tolva_AI_NavVertex const* const pxWaypoints = Tolva_AI_Navigation_System::GetWaypointStorage();
    // A waypoint outside the graph leaves the position as it was. CheckForAndPushReaction turns
    // such a waypoint away before it uses the position.
    if (pxWaypoints && rxOut.uWaypoint < Tolva_AI_Navigation_System::GetNumWaypoints())
        rxOut.xWaypointPosition = pxWaypoints[rxOut.uWaypoint].GetPosition();
    return true;
}

void ZT_AIContainerReaction_Neighbours::GetSoldiersInBox(Tolva_Vector_3 const& rxMin, Tolva_Vector_3 const& rxMax,
                                                         std::vector<Soldier>& rxOut) const
{
    std::vector<ZT_ServerEntity_Actor*> apxActors;
    ZT_ServerEntity_Actor::GetList().ForEach([&apxActors](ZT_ServerEntity_Actor* pxActor) { apxActors.push_back(pxActor); });
    // The list's order is its hash order: go by guid.
    std::sort(apxActors.begin(), apxActors.end(),
              [](ZT_ServerEntity_Actor const* a, ZT_ServerEntity_Actor const* b) { return a->GetGuid() < b->GetGuid(); });
    for (ZT_ServerEntity_Actor const* pxActor : apxActors)
    {
        Tolva_Vector_3 const xAt = pxActor->GetPosition();
        // A soldier exactly on a face of the box counts as inside.
        if (xAt.x < rxMin.x || xAt.y < rxMin.y || xAt.z < rxMin.z || xAt.x > rxMax.x || xAt.y > rxMax.y || xAt.z > rxMax.z)
            continue;
        Kovo_Project_Brain const* const pxBrain = pxActor->GetProjectBrain();
        Soldier xSoldier;
        xSoldier.uGuid = pxActor->GetGuid();
        xSoldier.bActive = pxActor->IsEntityActive();
        xSoldier.bPlayer = pxActor->IsPlayer();
        xSoldier.bHasBrain = pxBrain != nullptr;
        xSoldier.fHealth = pxActor->GetHealth();
        xSoldier.uWaypoint = pxActor->GetCurrentWaypoint();
        // Without a brain this is 0, a state that CheckForAndPushReaction accepts, so bHasBrain
        // has to be tested as well.
        xSoldier.uAnimAlertState = pxBrain ? pxBrain->GetAnimAlertState() : 0u;
        rxOut.push_back(xSoldier);
    }
}

void ZT_AIContainerReaction_Neighbours::OnLightChanged(unsigned int uContainer, float fValue)
{
    if (ZT_ServerEntity_Container const* const pxContainer = ZT_ServerEntity_Container::Find(uContainer))
        Kovo_Project_System::GetDeadBodyAgent().UpdateDeadActorsLightValue(pxContainer->GetPosition(), fValue);
}

bool ZT_AIContainerReaction_Neighbours::CanSeeWaypoint(unsigned int uFrom, unsigned int uTo) const
{
    using namespace ZT_AIContainerReaction_Registry_Local;
    ZT_WaypointLOFData const* const pxLOF = ZT_WaypointLOFData::FindLoaded();
    // With no line-of-fire data loaded nobody sees anything, so entries that need sight find no
    // soldiers. The kuNoWaypoint tests come first to keep that value from being used in the
    // lookup.
    return pxLOF && uFrom != kuNoWaypoint && uTo != kuNoWaypoint && pxLOF->GetCanSeeWP(uFrom, uTo);
}

unsigned int ZT_AIContainerReaction_Neighbours::GetNumWaypoints() const
{
    // Zero without a graph makes every container waypoint count as out of range.
    return Tolva_AI_Navigation_System::GetWaypointStorage() ? Tolva_AI_Navigation_System::GetNumWaypoints() : 0u;
}

void ZT_AIContainerReaction_Neighbours::AddInvestigation(unsigned int uSoldier, unsigned int uContainer, Tolva_Vector_3 const& rxAt,
                                                         unsigned int uCause, float fTime)
{
    Kovo_Project_System::GetInvestigationManager().AddInvestigationData(uSoldier, uContainer, rxAt, uCause, false, 0, fTime);
}

void ZT_AIContainerReaction_Neighbours::OnDestroyedContainerNoticed(unsigned int /*uSoldier*/)
{
    ZT_ServerEntity_PlayerInfo::HandleNewLKPDetectionEvent(ZT_AIContainerReaction_Registry::kuDetectionCause);
}

// ---- Registry -------------------------------------------------------------------

void ZT_AIContainerReaction_Registry::Initialise()
{
    m_xEntries.clear();
    m_xEntries.reserve(s_iMempoolPageSize);
}

int ZT_AIContainerReaction_Registry::ReactionTypeOfEvent(unsigned int uEventHash)
{
    switch (uEventHash)
    {
    case 0x06879507u:
        return REACTION_SMALL;
    case 0xBFBE8F75u:
        return REACTION_MEDIUM;
    case 0x061FBB3Bu:
        return REACTION_LARGE;
    case 0xB7CCE6E7u:
        return REACTION_CANCEL;
    default:
        return REACTION_NONE;
    }
}

int ZT_AIContainerReaction_Registry::StimulusOfHash(unsigned int uStimulusHash)
{
    // The position in this table is the stimulus number that is compared with the STIMULUS_
    // constants and written to saves. Reordering it would change what existing records mean.
    constexpr unsigned int kauHashes[] = {0x1910C08Au, 0xF243248Bu, 0x1C8733D6u, 0x5D9B1ABFu, 0xF310B732u};
    for (int i = 0; i < 5; ++i)
        if (kauHashes[i] == uStimulusHash)
            return i;
    return -1;
}

void ZT_AIContainerReaction_Registry::RegisterContainerAIReaction(unsigned int uContainer, unsigned int uEventHash,
                                                                   unsigned int uStimulusHash, float fValue)
{
    int const iType = ReactionTypeOfEvent(uEventHash);
    int const iStimulus = StimulusOfHash(uStimulusHash);
    // Handled before the stimulus is looked at, so a cancel works even with an unknown stimulus
    // hash, which gives -1. It also skips the light refresh below.
    if (iType == REACTION_CANCEL)
    {
        RegisterContainerAIReaction(uContainer, iType, 0, 0.0f);
        return;
    }
    if (iType != REACTION_NONE && iStimulus >= 0)
        RegisterContainerAIReaction(uContainer, iType, iStimulus, fValue);
    ZT_AIContainerReaction_Neighbours::Container xContainer;
    ZT_AIContainerReaction_Neighbours& rxNeighbours = ZT_AIContainerReaction_Neighbours::Get();
    // Runs for every event but a cancel, even when an unknown event or stimulus made no entry
    // above.
    if (rxNeighbours.GetContainer(uContainer, xContainer))
        rxNeighbours.OnLightChanged(uContainer, fValue);
}

void ZT_AIContainerReaction_Registry::RegisterContainerAIReaction(unsigned int uContainer, int iReactionType, int iStimulus, float fRadius)
{
    // Clearing the old entry first keeps one entry per container, and it is all that a cancel
    // needs. A new registration therefore restarts the stimulus and the time.
    m_xEntries.erase(std::remove_if(m_xEntries.begin(), m_xEntries.end(),
                                    [uContainer](ContainerStateChange const& rxEntry) { return rxEntry.uContainer == uContainer; }),
                     m_xEntries.end());
    if (iReactionType == REACTION_CANCEL)
        return;
    ContainerStateChange xEntry;
    xEntry.uContainer = uContainer;
    xEntry.iReactionType = iReactionType;
    xEntry.iStimulus = iStimulus;
    xEntry.fRadius = fRadius;
    // Stamped once and passed along with every investigation this entry causes, so repeated
    // updates report the time of the change and not of the noticing.
    xEntry.fTime = Tolva_Timers::GetLocalScaledTime();
    m_xEntries.push_back(xEntry);
}

void ZT_AIContainerReaction_Registry::RegisterContainerAIReactionCompleted(unsigned int uContainer)
{
    // One match is enough because registering leaves a single entry per container; an unknown guid
    // is ignored.
    auto const xAt = std::find_if(m_xEntries.begin(), m_xEntries.end(),
                                  [uContainer](ContainerStateChange const& rxEntry) { return rxEntry.uContainer == uContainer; });
    if (xAt != m_xEntries.end())
        m_xEntries.erase(xAt);
}

// Returns true when the entry is finished. rxEntry refers into m_xEntries and is read until the
// last soldier is handled, so nothing called from here may add or remove entries.
bool ZT_AIContainerReaction_Registry::CheckForAndPushReaction(ContainerStateChange const& rxEntry) const
{
    using namespace ZT_AIContainerReaction_Registry_Local;
    ZT_AIContainerReaction_Neighbours& rxNeighbours = ZT_AIContainerReaction_Neighbours::Get();
    ZT_AIContainerReaction_Neighbours::Container xContainer;
    if (!rxNeighbours.GetContainer(rxEntry.uContainer, xContainer) || !xContainer.bCanUpdateWaypoint)
        return true;
    // Reported as unfinished, so an entry that may stay is tried again at the next update; Update
    // still drops the one-time stimuli.
    if (xContainer.uWaypoint >= rxNeighbours.GetNumWaypoints())
        return false;
    // The radius is half the side of a cube, not of a sphere. With a radius of 10, a soldier
    // offset by 9 on each axis is about 15.6 away and is still found.
    Tolva_Vector_3 const xHalf(rxEntry.fRadius, rxEntry.fRadius, rxEntry.fRadius);
    std::vector<ZT_AIContainerReaction_Neighbours::Soldier> axSoldiers;
    rxNeighbours.GetSoldiersInBox(xContainer.xPosition - xHalf, xContainer.xPosition + xHalf, axSoldiers);
    bool const bNeedsSight = rxEntry.iStimulus == STIMULUS_SIGHT_ONCE || rxEntry.iStimulus == STIMULUS_SIGHT_KEPT;
    for (ZT_AIContainerReaction_Neighbours::Soldier const& rxSoldier : axSoldiers)
    {
        // Written as a negated comparison so that a health that is not a number is turned away
        // too.
        if (!rxSoldier.bActive || rxSoldier.bPlayer || !rxSoldier.bHasBrain || !(rxSoldier.fHealth > 0.0f))
            continue;
        // Sight is judged between the two waypoints, not between the soldier's and the container's
        // exact positions.
        if (bNeedsSight && !rxNeighbours.CanSeeWaypoint(rxSoldier.uWaypoint, xContainer.uWaypoint))
            continue;
        // Soldiers in combat (alert state 2) are past noticing props.
        unsigned int const uAlert = rxSoldier.uAnimAlertState;
        // Accepts 0, 1 and 4 only, so state 3 or a new state is turned away until it is added
        // here.
        if (uAlert != 0 && uAlert != 1 && uAlert != 4)
            continue;
        if (xContainer.uStateHash == kuDestroyedState)
            rxNeighbours.OnDestroyedContainerNoticed(rxSoldier.uGuid);
        rxNeighbours.AddInvestigation(rxSoldier.uGuid, rxEntry.uContainer, xContainer.xWaypointPosition, kuDetectionCause, rxEntry.fTime);
    }
    // The entry may live on only while the container is in one of these two states. Any other
    // state finishes it after this one pass, whether or not a soldier was found.
    return xContainer.uStateHash != 0x18C4F21Cu && xContainer.uStateHash != 0xFB2CC77Eu;
}

void ZT_AIContainerReaction_Registry::Update()
{
    for (size_t u = 0; u < m_xEntries.size();)
    {
        bool const bDone = CheckForAndPushReaction(m_xEntries[u]);
        ContainerStateChange& rxEntry = m_xEntries[u];
        // Changed after the check, so the first pass reaches the soldiers in the box without a
        // sight test and later passes ask for sight. This happens even if the first pass found no
        // valid waypoint.
        if (rxEntry.iStimulus == STIMULUS_ONCE_THEN_SIGHT)
            rxEntry.iStimulus = STIMULUS_SIGHT_KEPT;
        // Erasing moves the next entry into this index, so the index advances only when the entry
        // is kept; otherwise that next entry would be skipped.
        if (bDone || rxEntry.iStimulus == STIMULUS_SIGHT_ONCE || rxEntry.iStimulus == STIMULUS_ONCE)
            m_xEntries.erase(m_xEntries.begin() + static_cast<std::ptrdiff_t>(u));
        else
            ++u;
    }
}

void ZT_AIContainerReaction_Registry::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The order of the fields is the format: ReadFromRecord must read them in the same sequence,
    // and a change to it needs a new kuRecordVersion.
    rxStream << kuRecordVersion << static_cast<unsigned int>(m_xEntries.size());
    for (ContainerStateChange const& rxEntry : m_xEntries)
        rxStream << rxEntry.uContainer << rxEntry.iReactionType << rxEntry.iStimulus << rxEntry.fRadius << rxEntry.fTime;
}

bool ZT_AIContainerReaction_Registry::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    using namespace ZT_AIContainerReaction_Registry_Local;
    unsigned int uVersion = 0, uCount = 0;
    if (!rxReader.Read(uVersion))
        return false;
    if (uVersion != kuRecordVersion)
        return true;
    if (!rxReader.Read(uCount))
        return false;
    // Checked before the vector is sized, so a damaged count cannot ask for a huge allocation. A
    // count of 3 needs 60 bytes left in the record.
    if (!rxReader.HasRoomFor(uCount, kuEntryBytes))
    {
        Tolva_CommandConsole::Printf("Container reactions: %u entries cannot fit in the record", uCount);
        return false;
    }
    // Read into a separate vector and swapped in at the end, so a record that breaks off midway
    // leaves the current entries as they were.
    std::vector<ContainerStateChange> xRead(uCount);
    for (ContainerStateChange& rxEntry : xRead)
        if (!rxReader.Read(rxEntry.uContainer) || !rxReader.Read(rxEntry.iReactionType) || !rxReader.Read(rxEntry.iStimulus) ||
            !rxReader.Read(rxEntry.fRadius) || !rxReader.Read(rxEntry.fTime))
            return false;
    m_xEntries.swap(xRead);
    return true;
}
