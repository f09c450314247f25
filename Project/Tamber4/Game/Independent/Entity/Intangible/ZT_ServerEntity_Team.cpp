/*
 * Keeps the goals and events that a level places for one side and connects them to the side's
 * shared brain, which lives outside the team. Teams enter s_xList when constructed, and the brain
 * answers and the shutdown test walk that list. Update checks squads against goal volumes;
 * HandleMessage edits goals and may have the brain sort them again. Goals are opaque here: they
 * are read, changed, written and destroyed through ZT_Team_GoalNeighbours. A team has no side
 * until its record is read or its allegiance is set, and its brain goes in PreDestructionShutdown,
 * not in the destructor.
 */
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Team.h"

#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_Team_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/StaticMessages/ZT_StaticMessage_Payloads.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Team.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cstdio>
#include <cstring>
#include <new>

Tolva_EntityHashTable<ZT_ServerEntity_Team> ZT_ServerEntity_Team::s_xList(8);

namespace ZT_ServerEntity_Team_Local
{
constexpr unsigned int kuFirstReadVersion = 3;
constexpr unsigned int kuBrainTreeVersion = 4;
constexpr unsigned int kuTeamValueVersion = 5;
// The least a stored goal, event and obsolete entry can take.
constexpr unsigned int kuMinGoalBytes = 4;
// A name hash of 4 bytes, then at least 2 for the message block.
constexpr unsigned int kuMinEventBytes = 4 + 2;
// A string of at least 4 bytes, then the 4 bytes that ReadOwnRecord skips after it.
constexpr unsigned int kuMinObsoleteBytes = 4 + 4;
constexpr unsigned int kuEventTextSize = 256;

// The team brain answers of the level's teams: how many, their sides and goals.
class TeamBrainAnswers final : public ZT_Team_BrainNeighbours
{
public:
    unsigned int GetNumTeams() const override { return ZT_ServerEntity_Team::GetList().GetCount(); }
    unsigned int GetTeamSideHash(unsigned int uTeam) const override
    {
        ZT_ServerEntity_Team const* const pxTeam = Nth(uTeam);
        return pxTeam ? pxTeam->GetAllegianceHash() : 0;
    }
    unsigned int GetNumTeamGoals(unsigned int uTeam) const override
    {
        ZT_ServerEntity_Team const* const pxTeam = Nth(uTeam);
        return pxTeam ? static_cast<unsigned int>(pxTeam->GetGoals().size()) : 0;
    }
    ZT_AIGoal* GetTeamGoal(unsigned int uTeam, unsigned int uGoal) const override
    {
        ZT_ServerEntity_Team const* const pxTeam = Nth(uTeam);
        return pxTeam && uGoal < pxTeam->GetGoals().size() ? pxTeam->GetGoals()[uGoal] : nullptr;
    }
    int GetGoalPriority(ZT_AIGoal const& rxGoal) const override { return ZT_Team_GoalNeighbours::Get().GetPriority(rxGoal); }

private:
    // Finds a team by its position in the list walk. The counter is compared before it goes up, so
    // for uTeam 1 the first team sees 0 and the second matches. The walk runs to its end even
    // after a match, and an index past the last team gives null, which the callers turn into 0 or
    // null. An index holds only while no team is added or removed.
    static ZT_ServerEntity_Team const* Nth(unsigned int uTeam)
    {
        ZT_ServerEntity_Team const* pxFound = nullptr;
        unsigned int uSeen = 0;
        ZT_ServerEntity_Team::GetList().ForEach([&](ZT_ServerEntity_Team* pxTeam) {
            if (uSeen++ == uTeam)
                pxFound = pxTeam;
        });
        return pxFound;
    }
};
} // namespace ZT_ServerEntity_Team_Local

// -- neighbours ------------------------------------------------------------------------

void ZT_Team_GoalNeighbours::Install(ZT_Team_GoalNeighbours* pxNeighbours) { s_pxCurrent = pxNeighbours; }
// Falls back to a neutral default, made on the first call, whenever nothing is installed.
ZT_Team_GoalNeighbours& ZT_Team_GoalNeighbours::Get()
{
    static ZT_Team_GoalNeighbours s_xDefault;
    return s_pxCurrent ? *s_pxCurrent : s_xDefault;
}
// Only the pointer is kept, so the installed object must stay alive until another is installed.
// Installing null brings the default back.
void ZT_Team_SquadNeighbours::Install(ZT_Team_SquadNeighbours* pxNeighbours) { s_pxCurrent = pxNeighbours; }
ZT_Team_SquadNeighbours& ZT_Team_SquadNeighbours::Get()
{
    static ZT_Team_SquadNeighbours s_xDefault;
    return s_pxCurrent ? *s_pxCurrent : s_xDefault;
}

// One object serves every caller: it holds no state and reads the live team list at each question.
ZT_Team_BrainNeighbours& ZT_ServerEntity_Team::GetBrainAnswers()
{
    static ZT_ServerEntity_Team_Local::TeamBrainAnswers s_xAnswers;
    return s_xAnswers;
}

// -- life ------------------------------------------------------------------------------

ZT_ServerEntity_Team::ZT_ServerEntity_Team(unsigned int uGuid) : Tolva_Entity_Server(kusClassID, uGuid) { s_xList.AddEntity(this); }

// Leaves the list first, so that no walk can meet a team whose goals are already gone.
ZT_ServerEntity_Team::~ZT_ServerEntity_Team()
{
    s_xList.InternalErase(GetGuid(), this);
    DestroyGoals(m_apxGoals);
}

Tolva_Entity_Server* ZT_ServerEntity_Team::Create(unsigned int uGuid)
{
    // With std::nothrow a failed allocation gives null, which the caller receives instead of an
    // exception.
    auto* const pxTeam = new (std::nothrow) ZT_ServerEntity_Team(uGuid);
    if (pxTeam && !pxTeam->GetBrain())
        pxTeam->CreateAndInitialiseBrain();
    return pxTeam;
}

// Serves both the team's own list and the half-read list in ReadOwnRecord. Clearing the vector
// leaves no dangling pointers behind, so a second call does nothing.
void ZT_ServerEntity_Team::DestroyGoals(std::vector<ZT_AIGoal*>& rapxGoals) const
{
    for (ZT_AIGoal* pxGoal : rapxGoals)
        ZT_Team_GoalNeighbours::Get().DestroyGoal(pxGoal);
    rapxGoals.clear();
}

void ZT_ServerEntity_Team::PreDestructionShutdown()
{
    ShutdownAndDestroyBrain();
    Tolva_Entity_Server::PreDestructionShutdown();
}

void ZT_ServerEntity_Team::PostLoadInitialise()
{
    Tolva_Entity_Server::PostLoadInitialise();
    LinkGoalsToSquads();
}

// -- brains ----------------------------------------------------------------------------

ZT_Brain_Team* ZT_ServerEntity_Team::GetBrain() const
{
    // Every allegiance but the Axis one lands on the Allied brain, 0 included, while creating and
    // destroying a brain need an exact match of either hash.
    return m_uAllegianceHash == kuAxisHash ? ZT_Brain_Team::GetAxisBrain() : ZT_Brain_Team::GetAlliedBrain();
}

// An allegiance that is neither hash, such as the 0 a team starts with, makes no brain;
// ReadFromChunkStream asks again once the record has set the side.
void ZT_ServerEntity_Team::CreateBrain()
{
    if (m_uAllegianceHash == kuAlliedHash && !ZT_Brain_Team::GetAlliedBrain())
        ZT_Brain_Team::CreateAlliedBrain(m_uBrainTreeHash);
    else if (m_uAllegianceHash == kuAxisHash && !ZT_Brain_Team::GetAxisBrain())
        ZT_Brain_Team::CreateAxisBrain(m_uBrainTreeHash);
}

// A brain that already exists is kept as it is, so with two teams of a side the tree hash of the
// first one decides and the second one's is not used for the brain.
void ZT_ServerEntity_Team::CreateAndInitialiseBrain()
{
    if (!GetBrain())
        CreateBrain();
}

// The null tests matter: a null argument would otherwise equal the pointer of a brain that does
// not exist. Unlike ShutdownAndDestroyBrain, this does not ask whether other teams still use the
// brain.
void ZT_ServerEntity_Team::DestroyBrain(ZT_Brain_Team* pxBrain)
{
    if (pxBrain && pxBrain == ZT_Brain_Team::GetAxisBrain())
        ZT_Brain_Team::DestroyAxisBrain();
    else if (pxBrain && pxBrain == ZT_Brain_Team::GetAlliedBrain())
        ZT_Brain_Team::DestroyAlliedBrain();
}

void ZT_ServerEntity_Team::ShutdownAndDestroyBrain()
{
    // A level's entities are all shut down before any is deleted: a team
    // already shut down no longer keeps the brain.
    bool bOtherOfSide = false;
    // With two Axis teams, the first to shut down finds the second still running and leaves the
    // brain; the second finds the first already shut down and destroys it.
    s_xList.ForEach([&](ZT_ServerEntity_Team* pxTeam) {
        if (pxTeam != this && !pxTeam->IsShutDown() && pxTeam->m_uAllegianceHash == m_uAllegianceHash)
            bOtherOfSide = true;
    });
    if (bOtherOfSide)
        return;
    if (m_uAllegianceHash == kuAlliedHash)
        ZT_Brain_Team::DestroyAlliedBrain();
    else if (m_uAllegianceHash == kuAxisHash)
        ZT_Brain_Team::DestroyAxisBrain();
}

// Hands the brain a message directly, with this team as both sender and target. The brain is
// shared, so the change applies to the whole side.
void ZT_ServerEntity_Team::SetBrainActive(bool bActive)
{
    ZT_Brain_Team* const pxBrain = GetBrain();
    if (!pxBrain)
        return;
    Tolva_Message xMessage;
    xMessage.usMsgID = bActive ? kusMsgActivate : kusMsgDeactivate;
    xMessage.uEntityGuid = xMessage.uTargetGuid = GetGuid();
    pxBrain->DoHandleMessage(&xMessage);
}

void ZT_ServerEntity_Team::SetBrainPaused(bool bPaused)
{
    ZT_Brain_Team* const pxBrain = GetBrain();
    if (!pxBrain)
        return;
    unsigned char aucPayload[8] = {};
    // The flag sits in byte 4 of the eight, the rest staying zero: pausing sends 0 0 0 0 1 0 0 0.
    // The message points at this local buffer, which is gone once the function returns.
    aucPayload[4] = bPaused ? 1 : 0;
    Tolva_Message xMessage;
    xMessage.usMsgID = kusMsgPause;
    xMessage.uEntityGuid = xMessage.uTargetGuid = GetGuid();
    xMessage.pData = aucPayload;
    xMessage.uDataSize = sizeof aucPayload;
    pxBrain->DoHandleMessage(&xMessage);
}

void ZT_ServerEntity_Team::OnEntityActivate()
{
    Tolva_Entity_Server::OnEntityActivate();
    SetBrainActive(true);
}

// Mirrors the order of OnEntityActivate: there the base class goes first, here the brain is told
// before the base class deactivates.
void ZT_ServerEntity_Team::OnEntityDeactivate()
{
    SetBrainActive(false);
    Tolva_Entity_Server::OnEntityDeactivate();
}

ZT_ServerEntity_Team* ZT_ServerEntity_Team::GetGermanTeam()
{
    ZT_ServerEntity_Team* pxFound = nullptr;
    s_xList.ForEach([&](ZT_ServerEntity_Team* pxTeam) {
        // The walk does not stop at a match, so the null test is what keeps the first Axis team
        // rather than the last.
        if (!pxFound && pxTeam->m_uAllegianceHash == kuAxisHash)
            pxFound = pxTeam;
    });
    return pxFound;
}

// Looks through the goals the Axis brain holds, not through the teams' own lists. Without an Axis
// brain the answer is false.
bool ZT_ServerEntity_Team::GermanTeamGoalAssigned(unsigned int uGoalType)
{
    ZT_Brain_Team const* const pxBrain = ZT_Brain_Team::GetAxisBrain();
    if (!pxBrain)
        return false;
    ZT_Team_GoalNeighbours const& rxGoals = ZT_Team_GoalNeighbours::Get();
    std::vector<unsigned int> auSquads;
    for (ZT_AIGoal const* pxGoal : pxBrain->GetAllGoals())
    {
        if (!pxGoal || rxGoals.GetGoalType(*pxGoal) != uGoalType)
            continue;
        // Emptied for each goal, so that the test below speaks of this goal's squads alone.
        auSquads.clear();
        rxGoals.GetAssignedSquadGuids(*pxGoal, auSquads);
        if (!auSquads.empty())
            return true;
    }
    return false;
}

// Draws both sides' brains whichever team is asked.
void ZT_ServerEntity_Team::DoRenderDebugInfo() const
{
    if (ZT_Brain_Team* const pxAxis = ZT_Brain_Team::GetAxisBrain())
        pxAxis->DoRenderDebugInfo();
    if (ZT_Brain_Team* const pxAllied = ZT_Brain_Team::GetAlliedBrain())
        pxAllied->DoRenderDebugInfo();
}

// -- events ----------------------------------------------------------------------------

void ZT_ServerEntity_Team::SendMessagesForCustomEvent(unsigned int uEventHash) const
{
    // Every entry with the hash sends its messages, so duplicates all fire; a hash that no entry
    // has does nothing.
    for (CustomEvent const& rxEvent : m_axCustomEvents)
        if (rxEvent.uNameHash == uEventHash)
            rxEvent.xBlock.SendMessages(GetGuid(), 0.0f);
}

void ZT_ServerEntity_Team::Update()
{
    Tolva_Entity_Server::Update();
    SendGoalEventsIfNeeded();
}

void ZT_ServerEntity_Team::SendGoalEventsIfNeeded()
{
    // A custom event's messages may change the goal list: walk a copy.
    std::vector<ZT_AIGoal*> const apxGoals = m_apxGoals;
    for (ZT_AIGoal* pxGoal : apxGoals)
        if (pxGoal)
            SendGoalEvents(*pxGoal);
}

// Runs for each goal at every Update, and the goal's two marks keep an event from repeating while
// the squad stays in the volume. Only the first assigned squad is looked at.
void ZT_ServerEntity_Team::SendGoalEvents(ZT_AIGoal& rxGoal)
{
    using namespace ZT_ServerEntity_Team_Local;
    ZT_Team_GoalNeighbours& rxGoals = ZT_Team_GoalNeighbours::Get();
    ZT_Team_SquadNeighbours const& rxSquads = ZT_Team_SquadNeighbours::Get();
    std::vector<unsigned int> auSquads;
    rxGoals.GetAssignedSquadGuids(rxGoal, auSquads);
    if (auSquads.empty() || IsMultiSquadType(rxGoals.GetGoalType(rxGoal)))
        return;
    Tolva_Vector_3 xSquadPosition;
    // Leaving here sets no mark, so the goal is tried again at the next Update.
    if (!rxSquads.GetSquadPosition(auSquads.front(), xSquadPosition) || !rxGoals.HasGoalVolume(rxGoal))
        return;
    // The id is printed as unsigned: 7 gives "OnSquadArrival_GoalID7", but -1 gives 4294967295 at
    // the end, and an event must be stored under the hash of that exact text.
    unsigned int const uGoalId = static_cast<unsigned int>(rxGoals.GetGoalId(rxGoal));
    char acText[kuEventTextSize];
    if (!rxGoals.GetSquadArrivalSent(rxGoal) && rxGoals.Contains(rxGoal, xSquadPosition))
    {
        std::snprintf(acText, sizeof acText, "OnSquadArrival_GoalID%u", uGoalId);
        rxGoals.SetSquadArrivalSent(rxGoal);
        SendMessagesForCustomEvent(Tolva_GetHashID(acText));
    }
    // Tested apart from the squad's arrival, since one member can be inside while the mean is not.
    // With members at 0 and 10 on a line and a volume from 8 to 12, the mean of 5 is outside, so
    // only the member event fires.
    if (rxGoals.GetFirstMemberArrivalSent(rxGoal))
        return;
    std::vector<Tolva_Vector_3> axMembers;
    rxSquads.GetMemberPositions(auSquads.front(), axMembers);
    for (Tolva_Vector_3 const& rxMember : axMembers)
    {
        if (!rxGoals.Contains(rxGoal, rxMember))
            continue;
        // The text is hashed exactly as spelled here. Changing a letter gives another hash, and
        // events stored under this one would no longer be found.
        std::snprintf(acText, sizeof acText, "OnFistMemberArrival_GoalID%u", uGoalId);
        SendMessagesForCustomEvent(Tolva_GetHashID(acText));
        rxGoals.SetFirstMemberArrivalSent(rxGoal);
        return;
    }
}

// -- messages --------------------------------------------------------------------------

bool ZT_ServerEntity_Team::ReadPayload(Tolva_Message const& rxMessage, void* pDst, unsigned int uSize) const
{
    // On a refusal pDst is left untouched, so callers must not use it after false.
    if (!rxMessage.pData || rxMessage.uDataSize < uSize)
    {
        Tolva_CommandConsole::Printf("Team %u: message 0x%X of %u bytes, %u needed; ignored\n", GetGuid(), rxMessage.usMsgID,
                                     rxMessage.pData ? rxMessage.uDataSize : 0u, uSize);
        return false;
    }
    // Copying puts no alignment demand on pData. A longer payload is accepted and only its first
    // uSize bytes are used.
    std::memcpy(pDst, rxMessage.pData, uSize);
    return true;
}

// The team's own messages count as handled even when their payload is refused, so the base class
// does not see them.
bool ZT_ServerEntity_Team::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    switch (pxMessage->usMsgID)
    {
    case kusMsgModifyGoals: HandleModifyGoals(*pxMessage); return true;
    case kusMsgSetGoalState: HandleSetGoalState(*pxMessage); return true;
    case kusMsgActivateGoal: HandleGoalActivation(*pxMessage, true); return true;
    case kusMsgDeactivateGoal: HandleGoalActivation(*pxMessage, false); return true;
    default: return Tolva_Entity_Server::HandleMessage(pxMessage);
    }
}

void ZT_ServerEntity_Team::HandleModifyGoals(Tolva_Message const& rxMessage)
{
    ZT_Message_ModifyTeamAIGoals xPayload;
    if (!ReadPayload(rxMessage, &xPayload, sizeof xPayload))
        return;
    ZT_Team_GoalNeighbours::StateValues xValues;
    xValues.uGoalType = xPayload.m_uA;
    xValues.bActive = xPayload.m_bB;
    xValues.iPriority = xPayload.m_iC;
    xValues.uPreAssignedSquadGuid = xPayload.m_uD;
    xValues.uGoalVolumeGuid = xPayload.m_uE;
    xValues.uBehaviourTreeHash = xPayload.m_uG;
    xValues.uEngagementVolumeGuid = xPayload.m_uI;
    xValues.uDesignatedSquadGuid = xPayload.m_uJ;
    ZT_Team_GoalNeighbours& rxGoals = ZT_Team_GoalNeighbours::Get();
    bool bPriorityChanged = false;
    // Walks a copy of the pointers, and does not stop at a match, as several goals may share an
    // id.
    for (ZT_AIGoal* pxGoal : std::vector<ZT_AIGoal*>(m_apxGoals))
    {
        if (!pxGoal || rxGoals.GetGoalId(*pxGoal) != xPayload.m_iGoalID)
            continue;
        // Taken before the new values go in and compared with what the goal reports afterwards. A
        // priority going from 5 to 7 asks for a sort, 5 to 5 does not.
        int const iOldPriority = rxGoals.GetPriority(*pxGoal);
        rxGoals.SetCurrentStateValues(*pxGoal, xValues);
        bPriorityChanged |= rxGoals.GetPriority(*pxGoal) != iOldPriority;
        rxGoals.UnassignGoal(*pxGoal, 999);
    }
    // One sort after the loop covers all the changed goals; the brain is not even looked up when
    // no priority moved.
    if (ZT_Brain_Team* const pxBrain = bPriorityChanged ? GetBrain() : nullptr)
        pxBrain->SortGoals();
}

void ZT_ServerEntity_Team::HandleSetGoalState(Tolva_Message const& rxMessage)
{
    ZT_Message_SetAIGoalState xPayload;
    if (!ReadPayload(rxMessage, &xPayload, sizeof xPayload))
        return;
    ZT_Team_GoalNeighbours& rxGoals = ZT_Team_GoalNeighbours::Get();
    std::vector<unsigned int> auSquads;
    for (ZT_AIGoal* pxGoal : std::vector<ZT_AIGoal*>(m_apxGoals))
    {
        if (!pxGoal || rxGoals.GetGoalId(*pxGoal) != xPayload.m_iGoalID)
            continue;
        // Must be read before the state changes, since the comparison with the new tree decides
        // whether the squads are sent anything. A state that is refused or has the same tree
        // leaves them alone.
        unsigned int const uOldTree = rxGoals.GetBehaviourTreeHash(*pxGoal);
        if (!rxGoals.SetCurrentState(*pxGoal, xPayload.m_iStateID) || rxGoals.GetBehaviourTreeHash(*pxGoal) == uOldTree)
            continue;
        auSquads.clear();
        rxGoals.GetAssignedSquadGuids(*pxGoal, auSquads);
        for (unsigned int const uSquad : auSquads)
            rxGoals.PushBTToAssignedSquad(*pxGoal, uSquad);
    }
    // No priorities are compared here, so the sort runs even when no goal had the id.
    if (ZT_Brain_Team* const pxBrain = GetBrain())
        pxBrain->SortGoals();
}

// The payload is the goal id alone. This walks m_apxGoals itself, not a copy, so
// SetCurrentStateActive must not add or remove goals of this team. Squads stay assigned and
// nothing is sorted.
void ZT_ServerEntity_Team::HandleGoalActivation(Tolva_Message const& rxMessage, bool bActive)
{
    int iGoalId = 0;
    if (!ReadPayload(rxMessage, &iGoalId, sizeof iGoalId))
        return;
    ZT_Team_GoalNeighbours& rxGoals = ZT_Team_GoalNeighbours::Get();
    for (ZT_AIGoal* pxGoal : m_apxGoals)
        if (pxGoal && rxGoals.GetGoalId(*pxGoal) == iGoalId)
            rxGoals.SetCurrentStateActive(*pxGoal, bActive);
}

// -- properties ------------------------------------------------------------------------

bool ZT_ServerEntity_Team::GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const& xArgument) const
{
    if (uNameHash == kuPropSquadValue)
    {
        rxOut = 0.0f;
        return true;
    }
    if (uNameHash == kuPropGoalIds || uNameHash == kuPropEmpty)
    {
        Tolva_Any_Type_Array xIds;
        // Null goals are left out, so the array can be shorter than the goal list. The other
        // property hash skips this loop and returns the array empty.
        if (uNameHash == kuPropGoalIds)
            for (ZT_AIGoal const* pxGoal : m_apxGoals)
                if (pxGoal)
                    xIds.PushBack(Tolva_Any_Type(ZT_Team_GoalNeighbours::Get().GetGoalId(*pxGoal)));
        rxOut = xIds;
        return true;
    }
    return Tolva_Entity_Server::GetProperty(uNameHash, rxOut, xArgument);
}

bool ZT_ServerEntity_Team::SetProperty(unsigned int uNameHash, Tolva_Any_Type const& xValue, Tolva_Any_Type const& xArgument)
{
    if (uNameHash == kuPropSquadValue)
    {
        // A value that yields no float pointer is passed on as 0, and the set still succeeds.
        float const* const pfValue = xValue.GetValuePointer<float>();
        ZT_Team_SquadNeighbours::Get().SetSquadValue(m_uAllegianceHash, pfValue ? *pfValue : 0.0f);
        return true;
    }
    if (uNameHash == kuPropGoalIds || uNameHash == kuPropEmpty)
        return true;
    return Tolva_Entity_Server::SetProperty(uNameHash, xValue, xArgument);
}

// -- record ----------------------------------------------------------------------------

void ZT_ServerEntity_Team::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The version comes before the base class's part, because the reader needs it to decide
    // whether anything follows. The order of all writes here must match ReadFromChunkStream and
    // ReadOwnRecord, and a new field needs a new version number.
    rxStream << kuRecordVersion;
    Tolva_Entity_Server::WriteToChunkStream(rxStream);
    rxStream << m_uAllegianceHash << m_uBrainTreeHash << m_uTeamValue;
    rxStream << static_cast<unsigned int>(m_apxGoals.size());
    for (ZT_AIGoal const* pxGoal : m_apxGoals)
        ZT_Team_GoalNeighbours::Get().WriteGoal(*pxGoal, rxStream);
    rxStream << static_cast<int>(m_axCustomEvents.size());
    for (CustomEvent const& rxEvent : m_axCustomEvents)
    {
        rxStream << rxEvent.uNameHash;
        rxEvent.xBlock.WriteToChunkStream(rxStream);
    }
    // ReadOwnRecord expects this count in every version it reads; without it, it would take
    // whatever follows as the count.
    rxStream << 0u;
}

bool ZT_ServerEntity_Team::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using namespace ZT_ServerEntity_Team_Local;
    unsigned int uVersion = 0;
    {
        // This reader covers the version alone and ends with its block, before the base class
        // reads from the same stream. The team's own fields then get a new reader.
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
        {
            Tolva_CommandConsole::Printf("Team %u: record cut short before its version\n", GetGuid());
            return false;
        }
    }
    // Counts as success: neither the base class nor the team reads anything, and no brain is made.
    if (uVersion < kuFirstReadVersion)
        return true;
    if (!Tolva_Entity_Server::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    if (!ReadOwnRecord(xIn, uVersion))
    {
        Tolva_CommandConsole::Printf("Team %u: version %u record cut short, a count does not fit or a goal does not read; team unchanged\n",
                                     GetGuid(), uVersion);
        return false;
    }
    // Has to come after the read, as the side and the tree hash are known only now.
    CreateAndInitialiseBrain();
    return true;
}

// Reads everything into locals and touches the members only once the whole part has been read, so
// each failure path has just the new goals to free.
bool ZT_ServerEntity_Team::ReadOwnRecord(Tolva_RecordReader& rxIn, unsigned int uVersion)
{
    using namespace ZT_ServerEntity_Team_Local;
    // The tree and value start from the team's current ones, so an older record leaves them alone:
    // version 4 replaces the tree and keeps the value, version 3 keeps both.
    unsigned int uAllegiance = 0, uTree = m_uBrainTreeHash, uValue = m_uTeamValue, uGoals = 0;
    // The short-circuit keeps the reads in record order and stops at the first failure. The goal
    // count is checked before the loop trusts it: 1000 goals need room for at least 4000 bytes.
    if (!rxIn.Read(uAllegiance) || (uVersion >= kuBrainTreeVersion && !rxIn.Read(uTree)) ||
        (uVersion >= kuTeamValueVersion && !rxIn.Read(uValue)) || !rxIn.Read(uGoals) || !rxIn.HasRoomFor(uGoals, kuMinGoalBytes))
        return false;
    std::vector<ZT_AIGoal*> apxGoals;
    for (unsigned int u = 0; u < uGoals; ++u)
    {
        ZT_AIGoal* const pxGoal = ZT_Team_GoalNeighbours::Get().ReadGoal(GetGuid(), rxIn);
        if (!pxGoal)
        {
            DestroyGoals(apxGoals);
            return false;
        }
        apxGoals.push_back(pxGoal);
    }
    int iEvents = 0;
    // The sign is tested before the cast, which would turn -1 into 4294967295. The room test has
    // to precede the next line, where the count sizes a vector.
    bool bOk = rxIn.Read(iEvents) && iEvents >= 0 && rxIn.HasRoomFor(static_cast<unsigned int>(iEvents), kuMinEventBytes);
    std::vector<CustomEvent> axEvents(bOk ? static_cast<size_t>(iEvents) : 0u);
    // After a failure the loop still runs out, but bOk keeps the remaining entries from reading.
    for (CustomEvent& rxEvent : axEvents)
        bOk = bOk && rxIn.Read(rxEvent.uNameHash) && rxEvent.xBlock.ReadFromRecord(rxIn, false);
    int iObsolete = 0;
    bOk = bOk && rxIn.Read(iObsolete) && iObsolete >= 0 && rxIn.HasRoomFor(static_cast<unsigned int>(iObsolete), kuMinObsoleteBytes);
    // Nothing of these entries is kept; they are stepped over so that the stream ends up behind
    // the record.
    for (int i = 0; bOk && i < iObsolete; ++i)
        bOk = rxIn.SkipString() && rxIn.Skip(4);
    if (!bOk || !rxIn.IsOk())
    {
        DestroyGoals(apxGoals);
        return false;
    }
    // The vector holds raw pointers, so moving over it would lose the old goals without freeing
    // them. No step from here on returns false.
    DestroyGoals(m_apxGoals);
    m_apxGoals = std::move(apxGoals);
    m_axCustomEvents = std::move(axEvents);
    m_uAllegianceHash = uAllegiance;
    m_uBrainTreeHash = uTree;
    m_uTeamValue = uValue;
    return true;
}
