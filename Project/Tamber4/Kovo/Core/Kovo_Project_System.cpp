/*
 * Runs the game side of the AI frame: it queues agents as worker tasks, updates the knowledge and
 * manager systems, keeps a few game-wide timers and flags, and saves and loads all of it.
 * StartProcessingQueuedAgents submits a chain that builds the entity snapshot and then runs the
 * agents; WaitForAgents ends that pass. While s_bProcessingQueue is set the agent lists are
 * frozen, because workers are walking them. Requests from workers are parked under a lock and
 * applied on the main thread. Reset and shutdown wait for the pass before they clear what the
 * workers may be using.
 */
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_Dialogue_Manager.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Investigation_Manager.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_LockSpace.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Navigation_System.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Rescue_Manager.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_WaypointLOFData.h"
#include "Project/Tamber4/Game/Independent/ChunkSystem/ZT_ChunkLoading_System.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_SoundMasker.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Kovo/Core/Reactions/ZT_AIContainerReaction_Registry.h"
#include "Project/Tamber4/Kovo/Core/Reactions/ZT_AIReaction.h"

#include "Project/Kovo/Core/Kovo_Scheduler.h"
#include "Project/Kovo/Core/Kovo_Sound_Registry.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Team.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_Move_Registry.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/Agents/ZT_Agent_Animal.h"
#include "Project/Tamber4/Kovo/Core/Agents/ZT_Agent_Birds.h"
#include "Project/Tamber4/Kovo/Core/Agents/ZT_Agent_DeadBody.h"
#include "Project/Tamber4/Kovo/Core/Agents/ZT_Agent_VehicleCollisions.h"
#include "Project/Tamber4/Kovo/Core/ZT_Agent.h"
#include "Project/Tamber4/Kovo/Core/ZT_Collection_ProxyEntityTable.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Hearing.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_Coverpoint.h"
#include "Tolva/Independent/AI/Tolva_AI_LOFData.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Collections/Tolva_DynamicBitSet.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_Queue.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Core/Threads/Tolva_Thread_System.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <vector>

namespace Kovo_Project_System_Local
{
namespace
{
// The queues follow the agents' own next links, so a list must not be relinked while a pass runs.
// AddAgentToQueue and RemoveAgentFromQueue refuse for that reason.
ZT_Agent* NextAgent(ZT_Agent const* pxAgent) { return pxAgent->GetNext(); }
typedef Tolva_Task_Queue<ZT_Agent, &NextAgent> AgentQueue;
typedef Kovo_Project_Neighbours Neighbours;

constexpr Tolva_CPUProfileIndex kuProfile = 2;

// The level's "aire" chunk: the registry record at chunk version 0; other
// versions carry nothing this build reads.
bool ReadReactionsChunk(Tolva_Chunk_Stream& rxStream, int iVersion)
{
    return iVersion != 0 || Kovo_Project_System::GetReactionRegistry().ReadFromChunkStream(rxStream);
}
constexpr unsigned int kuNoMortarGuid = Kovo_Project_System::kuNoGuid;

// The five jobs every level has, added in this order: the dead bodies,
// the vehicles against the actors, the birds, the vehicles against each
// other and the animals.
ZT_Agent_DeadBody s_xDeadBodyAgent;
// These jobs have static storage, while RemoveAgentFromQueue deletes what it unlinks. They must
// not go through RemoveAgent; ShutdownThis takes them off the list with Unlink instead.
ZT_Agent_VehicleActorCollisions s_xVehicleActorCollisionsAgent;
ZT_Agent_Birds s_xBirdAgent;
ZT_Agent_VehicleVehicleCollisions s_xVehicleVehicleCollisionsAgent;
ZT_Agent_Animal s_xAnimalAgent;
// The every-frame jobs in the order they are added.
ZT_Agent* const kapxEveryFrameAgents[] = {&s_xVehicleActorCollisionsAgent, &s_xBirdAgent, &s_xVehicleVehicleCollisionsAgent,
                                          &s_xAnimalAgent};

// Time-sliced agents wait in these two vectors until a new cycle starts in
// StartProcessingQueuedAgents. Other agents bypass them and change their list at once.
std::vector<ZT_Agent*> s_xAgentsToAdd;
std::vector<ZT_Agent*> s_xAgentsToRemove;

// Additions and removals asked for on workers (brains' threaded updates):
// the pending lists are the main thread's, so a worker's request waits here
// under the lock until the main thread applies it, in the agents' order
// keys (which worker asked first is scheduling luck).
struct DeferredRequest
{
    // Not owned, but it has to stay valid until the request is applied, since the sort reads the
    // agent's order key through it.
    ZT_Agent* pxAgent;
    bool bAdd;
};
std::mutex s_xDeferredLock;
std::vector<DeferredRequest> s_xDeferred;

bool Defer(ZT_Agent* pxAgent, bool bAdd)
{
    // False means the caller has to handle the request itself: either this is the main thread or
    // there is no agent. That is also why ApplyDeferredAgentRequests belongs on the main thread;
    // from a worker its requests would just be parked again.
    if (!pxAgent || Tolva_Thread_System::IsMainThread())
        return false;
    std::lock_guard<std::mutex> xLock(s_xDeferredLock);
    s_xDeferred.push_back({pxAgent, bAdd});
    return true;
}
AgentQueue* s_pxAgentQueue = nullptr;
AgentQueue* s_pxAgentQueueOptimise = nullptr;
Tolva_Task_Function* s_pxProxyEntityDataBuild = nullptr;
Tolva_Task_Array* s_pxProxyEntityMultithreaded = nullptr;
Tolva_DynamicBitSet s_xWaypointHasCoverBits;
Tolva_Vector_3 s_xLastShelledPosition;

void ConstructProxyEntityData() { Neighbours::Get().PreConstructProxyRecords(); }
void ConstructProxyEntityDataMultithreaded(unsigned int uStart, unsigned int uCount, unsigned int uTotal, void*)
{
    // One index is one part of the snapshot. The task array hands out the range from uStart up to,
    // but not including, uStart + uCount, and uTotal is the number of parts overall.
    for (unsigned int u = uStart; u < uStart + uCount; ++u)
        Neighbours::Get().ConstructProxyRecords(u, uTotal);
}

void DestroyProxyTasks()
{
    // Both tasks must be finished or never submitted by now. Deleting null does nothing, so this
    // also serves when one of the two allocations failed, and when it is called twice.
    delete s_pxProxyEntityMultithreaded;
    s_pxProxyEntityMultithreaded = nullptr;
    delete s_pxProxyEntityDataBuild;
    s_pxProxyEntityDataBuild = nullptr;
}

// Unlinks an agent from a singly linked list; false when it is not there.
bool Unlink(ZT_Agent*& rpxHead, ZT_Agent* pxAgent)
{
    ZT_Agent* pxPrevious = nullptr;
    for (ZT_Agent* pxAt = rpxHead; pxAt; pxPrevious = pxAt, pxAt = pxAt->GetNext())
        if (pxAt == pxAgent)
        {
            // The head has no previous agent, so the list's own pointer moves instead. It is
            // passed by reference for this case.
            if (pxPrevious)
                pxPrevious->SetNext(pxAgent->GetNext());
            else
                rpxHead = pxAgent->GetNext();
            // Detached fully, so the agent no longer points into a list it has left.
            pxAgent->SetNext(nullptr);
            return true;
        }
    return false;
}

void ReportRecordFault(char const* szWhat)
{
    Tolva_CommandConsole::Printf("AI: save record refused: %s", szWhat);
}

// Versions 4 to 6 held a counted list of 8-byte pairs nothing reads now.
bool SkipCountedPairs(Tolva_RecordReader& rxIn)
{
    unsigned int uCount = 0;
    // The size is worked out in 64 bits: a count of 0x20000000 times 8 is 0x100000000, which would
    // wrap to 0 in 32 bits and skip nothing. The minimum then keeps the value within what Skip is
    // given.
    if (!rxIn.Read(uCount) || !rxIn.HasRoomFor(uCount, 8) ||
        !rxIn.Skip(static_cast<unsigned int>(std::min<unsigned long long>(uCount * 8ull, 0xFFFFFFFFull))))
    {
        ReportRecordFault("a count past the bytes left");
        return false;
    }
    return true;
}

// The waypoints' weights, one byte each; kept only when the count is the
// level's waypoint count.
bool ReadWaypointWeights(Tolva_RecordReader& rxIn)
{
    unsigned int uWaypoints = 0;
    // The room check comes before the vector below is sized, so a damaged count cannot ask for a
    // huge allocation.
    if (!rxIn.Read(uWaypoints) || !rxIn.HasRoomFor(uWaypoints, 1))
    {
        ReportRecordFault("a waypoint count past the bytes left");
        return false;
    }
    if (uWaypoints != Tolva_AI_Navigation_System::GetNumWaypoints())
    {
        // A different waypoint count means the weights do not fit this level. Their bytes are
        // still skipped, so that the dialogue sub-record that follows is read from its right
        // place, and the load goes on with the level's current weights.
        if (rxIn.Skip(uWaypoints))
            return true;
        ReportRecordFault("cut short in the waypoint weights");
        return false;
    }
    std::vector<unsigned char> aucWeights(uWaypoints);
    if (uWaypoints != 0 && !rxIn.ReadBytes(aucWeights.data(), uWaypoints))
    {
        ReportRecordFault("cut short in the waypoint weights");
        return false;
    }
    // All bytes have been read by now, so a record cut short leaves the weights as they were.
    for (unsigned int u = 0; u < uWaypoints; ++u)
    {
        Tolva_AI_Navigation_System::ResetWaypointWeight(u);
        Tolva_AI_Navigation_System::AddWaypointWeight(u, aucWeights[u]);
    }
    return true;
}
} // namespace
} // namespace Kovo_Project_System_Local

// Agents that run each pass hang on the first list; time-sliced ones hang on the second and run
// one window per pass. s_uNumOptimiseAgents has to match the length of the second, since the
// window arithmetic relies on it.
ZT_Agent* Kovo_Project_System::s_pxAgentList = nullptr;
ZT_Agent* Kovo_Project_System::s_pxAgentListOptimise = nullptr;
unsigned int Kovo_Project_System::s_uNumOptimiseAgents = 0;
// Index of the next window of time-sliced agents. At 0 a new cycle starts and the waiting
// additions and removals are applied.
unsigned int Kovo_Project_System::s_uAgentUpdateFrame = 0;
bool Kovo_Project_System::s_bProcessingQueue = false;
// Set by the first agent pass and cleared by reset and shutdown; UpdateThis does nothing while it
// is false.
bool Kovo_Project_System::s_bHasCachedAIData = false;
bool Kovo_Project_System::s_bHasCreatedWaypointCoverBitfield = false;
bool Kovo_Project_System::s_bHasContainerReactions = false;
float Kovo_Project_System::s_fArtilleryTimer = 0.0f;
float Kovo_Project_System::s_fAIGrenadeTimer = 0.0f;
// The active mortars fill slots 0 up to this count without gaps. RegisterMortarTrigger writes at
// this index, so UpdateMortars has to close any gap it makes.
unsigned int Kovo_Project_System::s_uNumMortarsActive = 0;
float Kovo_Project_System::s_afMortarTimers[kuMaxMortars] = {};
// The guids are spelled out because an entry left off this list would start at 0 until
// ClearMortars writes kuNoGuid. The list has to grow along with kuMaxMortars.
unsigned int Kovo_Project_System::s_auMortarGuids[kuMaxMortars] = {kuNoGuid, kuNoGuid, kuNoGuid, kuNoGuid, kuNoGuid};
bool Kovo_Project_System::s_bAnyAIAlive = false;
bool Kovo_Project_System::s_bAnyAINotPassive = false;
float Kovo_Project_System::s_fTimeSinceLastFullMaskSound = 60.0f;
float Kovo_Project_System::s_fFullMaskSoundTimeOut = 0.2f;
float Kovo_Project_System::s_fSoundTimeOutDiscrepancyForHUD = 0.1f;
float Kovo_Project_System::s_fLowVisibilityBlueprintScale = 0.5f;
unsigned int Kovo_Project_System::s_uAgentsRun = 0;
unsigned int Kovo_Project_System::s_uNumPassiveAI = 0;
unsigned int Kovo_Project_System::s_uNumAlertAI = 0;

bool Kovo_Project_System::s_bBushesHaveZeroVisibility = true;
bool Kovo_Project_System::s_bUseLightLevelForVision = true;
float Kovo_Project_System::s_fLightLevelThreshold = 0.1f;
float Kovo_Project_System::s_fLightLevelScaleFactor = 0.5f;
float Kovo_Project_System::s_fLightLevelPercentage = 20.0f;
float Kovo_Project_System::s_fTimerBasedVisionCutoffDistance = 300.0f;
bool Kovo_Project_System::s_bUseTimerBasedVision = false;
float Kovo_Project_System::s_fSlipOnIceDelayMin = 300.0f;
float Kovo_Project_System::s_fSlipOnIceDelayMax = 480.0f;
unsigned int Kovo_Project_System::s_uRenderActorKnowledgeGuid = 999;
bool Kovo_Project_System::s_bSquadsDisableAttackGoals = false;
bool Kovo_Project_System::s_bSquadsDisableCPGoals = false;
bool Kovo_Project_System::s_bSquadRenderDebugInfo = false;
bool Kovo_Project_System::s_bTeamRenderDebugInfo = false;
bool Kovo_Project_System::s_bSpawnManagerRenderDebugInfo = false;
float Kovo_Project_System::s_afCoverMoveAmounts[9] = {};
unsigned int Kovo_Project_System::s_uSession = 0;

// ---- Jobs ------------------------------------------------------------------

bool Kovo_Project_System::AddAgent(ZT_Agent* pxAgent)
{
    using namespace Kovo_Project_System_Local;
    // Has to come first: the code below touches lists that have no lock. On a worker, true means
    // the request was stored, not that the agent has joined.
    if (Defer(pxAgent, true))
        return true;
    // Null takes this way too and is turned down by AddAgentToQueue. An agent that is not
    // time-sliced joins at once, or gets false while a pass is running.
    if (!pxAgent || !pxAgent->IsTimeSliced())
        return AddAgentToQueue(pxAgent);
    if (s_xAgentsToAdd.size() < kuPendingReserve)
        s_xAgentsToAdd.push_back(pxAgent);
    return true;
}

// Removal hands the agent over to be deleted: straight away if it runs each pass or is still
// waiting to join, otherwise when the next cycle starts. After true the caller must not touch it
// again. On false it was neither unlinked nor deleted, for example because a pass was running.
bool Kovo_Project_System::RemoveAgent(ZT_Agent* pxAgent)
{
    using namespace Kovo_Project_System_Local;
    if (Defer(pxAgent, false))
        return true;
    if (!pxAgent || !pxAgent->IsTimeSliced())
        return RemoveAgentFromQueue(pxAgent);
    // Still waiting to join: it never reaches the list (no worker has it),
    // so it goes now rather than join after its owner let it go.
    auto const it = std::find(s_xAgentsToAdd.begin(), s_xAgentsToAdd.end(), pxAgent);
    if (it != s_xAgentsToAdd.end())
    {
        s_xAgentsToAdd.erase(it);
        delete pxAgent;
        return true;
    }
    // Never dropped: a removal lost would leave the job running after its
    // owner let it go. The vector grows past its reserve instead.
    s_xAgentsToRemove.push_back(pxAgent);
    return true;
}

bool Kovo_Project_System::AddAgentToQueue(ZT_Agent* pxAgent)
{
    // Workers may be following the next links during a pass, so the lists do not change until
    // WaitForAgents has cleared the flag.
    if (!pxAgent || s_bProcessingQueue)
        return false;
    // The list is chosen by IsTimeSliced(), and removal asks the same question again. The answer
    // must not change while an agent is linked, or it would be looked for in the wrong list.
    ZT_Agent*& rpxHead = pxAgent->IsTimeSliced() ? s_pxAgentListOptimise : s_pxAgentList;
    // New agents go in at the head, so the list runs in reverse order of adding: A then B gives B,
    // A.
    pxAgent->SetNext(rpxHead);
    rpxHead = pxAgent;
    if (pxAgent->IsTimeSliced())
        ++s_uNumOptimiseAgents;
    return true;
}

bool Kovo_Project_System::RemoveAgentFromQueue(ZT_Agent* pxAgent)
{
    using namespace Kovo_Project_System_Local;
    if (!pxAgent || s_bProcessingQueue)
        return false;
    bool const bTimeSliced = pxAgent->IsTimeSliced();
    // An agent that is not on its list is neither counted off nor deleted, which leaves it with
    // the caller.
    if (!Unlink(bTimeSliced ? s_pxAgentListOptimise : s_pxAgentList, pxAgent))
        return false;
    if (bTimeSliced)
        --s_uNumOptimiseAgents;
    // The list owned the agent, so unlinking it ends its life.
    delete pxAgent;
    return true;
}

void Kovo_Project_System::ProcessAgent(ZT_Agent* pxAgent)
{
    if (pxAgent)
        pxAgent->Execute();
}

unsigned int Kovo_Project_System::GetNumAgents()
{
    // Counts the linked agents alone: the first list is walked, the second has its counter. Agents
    // waiting in the pending or deferred vectors are left out.
    unsigned int uCount = 0;
    for (ZT_Agent const* pxAgent = s_pxAgentList; pxAgent; pxAgent = pxAgent->GetNext())
        ++uCount;
    return uCount + s_uNumOptimiseAgents;
}

void Kovo_Project_System::ApplyDeferredAgentRequests()
{
    using namespace Kovo_Project_System_Local;
    std::vector<DeferredRequest> xRequests;
    {
        std::lock_guard<std::mutex> xLock(s_xDeferredLock);
        // The requests are swapped out so that the lock is free again before AddAgent and
        // RemoveAgent run. Workers can go on parking new requests, which wait for the next call.
        xRequests.swap(s_xDeferred);
    }
    // One owner's requests come from one thread in its own order: a stable
    // sort keeps that order and fixes the rest.
    std::stable_sort(xRequests.begin(), xRequests.end(), [](DeferredRequest const& rxA, DeferredRequest const& rxB) {
        // Say the requests are add 7, add 3, remove 7, by order key. They become add 3, add 7,
        // remove 7, so the removal still finds the agent that was added just before it.
        return rxA.pxAgent->GetOrderKey() < rxB.pxAgent->GetOrderKey();
    });
    for (DeferredRequest const& rxRequest : xRequests)
    {
        // Goes back through the public methods. On the main thread they do not defer again, and
        // they sort the agent into the pending or the immediate route.
        if (rxRequest.bAdd)
            AddAgent(rxRequest.pxAgent);
        else
            RemoveAgent(rxRequest.pxAgent);
    }
}

unsigned int Kovo_Project_System::GetNumDeferredAgentRequests()
{
    using namespace Kovo_Project_System_Local;
    std::lock_guard<std::mutex> xLock(s_xDeferredLock);
    return static_cast<unsigned int>(s_xDeferred.size());
}

unsigned int Kovo_Project_System::GetNumPendingAdds()
{
    return static_cast<unsigned int>(Kovo_Project_System_Local::s_xAgentsToAdd.size());
}

unsigned int Kovo_Project_System::GetNumPendingRemovals()
{
    return static_cast<unsigned int>(Kovo_Project_System_Local::s_xAgentsToRemove.size());
}

// ---- Frame steps -------------------------------------------------------------

void Kovo_Project_System::StartProcessingQueuedAgents()
{
    using namespace Kovo_Project_System_Local;
    // A pass still running keeps its tasks: nothing new is started.
    if (s_bProcessingQueue || !s_pxAgentQueue || !s_pxAgentQueueOptimise)
        return;
    // Has to happen before s_bProcessingQueue is set further down, because direct additions and
    // removals are refused from then on.
    ApplyDeferredAgentRequests();
    s_bHasCachedAIData = true;
    Neighbours::Get().OnEvent(Neighbours::HEARING_INITIALISE_CAN_HEAR_AGENT);
    ZT_Knowledge_Hearing::Get().InitialiseCanHearAgent();

    // Windows are counted from the head of the list, so a change in the middle of a cycle would
    // move agents across window borders. An addition would make some run twice in the cycle, and a
    // removal would make some miss their turn.
    if (s_uAgentUpdateFrame == 0)
    {
        // A full cycle starts: the waiting changes go in, removals first.
        for (ZT_Agent* pxAgent : s_xAgentsToRemove)
            RemoveAgentFromQueue(pxAgent);
        s_xAgentsToRemove.clear();
        for (ZT_Agent* pxAgent : s_xAgentsToAdd)
            AddAgentToQueue(pxAgent);
        s_xAgentsToAdd.clear();
    }
    // Freezes both lists until WaitForAgents. It comes after the changes above, which would
    // otherwise be refused.
    s_bProcessingQueue = true;

    // Walks to the first agent of this pass's window. The walk stops at the last agent, so a list
    // that became shorter since the previous pass still yields a valid start; an empty list gives
    // null.
    ZT_Agent* pxBegin = s_pxAgentListOptimise;
    for (unsigned int u = 0; pxBegin && pxBegin->GetNext() && u < s_uAgentUpdateFrame * kuWindow; ++u)
        pxBegin = pxBegin->GetNext();
    // One past the window's last agent, or null when the list ends first.
    ZT_Agent* pxEnd = pxBegin;
    for (unsigned int u = 0; pxEnd && u < kuWindow; ++u)
        pxEnd = pxEnd->GetNext();

    // One part per worker thread and one more: three workers make four parts.
    unsigned int const uParts = Tolva_Task_System::GetNumberOfWorkerThreads() + 1;
    s_pxProxyEntityDataBuild = new (std::nothrow) Tolva_Task_Function(kuProfile, &ConstructProxyEntityData);
    s_pxProxyEntityMultithreaded =
        new (std::nothrow) Tolva_Task_Array(kuProfile, uParts, 1, &ConstructProxyEntityDataMultithreaded, nullptr);
    // Both queues are given their range before anything is submitted, since the chain can start on
    // a worker at once. The window runs first and the other agents follow it.
    s_pxAgentQueueOptimise->Prepare(pxBegin, pxEnd);
    s_pxAgentQueue->Prepare(s_pxAgentList);
    s_pxAgentQueueOptimise->SetFollowUpTask(s_pxAgentQueue);
    Tolva_Task* pxFirst = s_pxAgentQueueOptimise;
    if (s_pxProxyEntityDataBuild && s_pxProxyEntityMultithreaded)
    {
        // With the snapshot the chain is pre-pass, parts, window, remaining agents. The agents
        // read the snapshot, so both of its steps have to come before them.
        s_pxProxyEntityDataBuild->SetFollowUpTask(s_pxProxyEntityMultithreaded);
        s_pxProxyEntityMultithreaded->SetFollowUpTask(s_pxAgentQueueOptimise);
        pxFirst = s_pxProxyEntityDataBuild;
    }
    else
    {
        // No room for the snapshot's tasks: the jobs run on last frame's.
        DestroyProxyTasks();
    }

    // Steps to the next window, or back to 0 after the last. If kuWindow were 10 and there were 25
    // agents, 10 < 25 gives window 1, 20 < 25 gives window 2, and 30 < 25 fails and gives 0.
    s_uAgentUpdateFrame = (s_uAgentUpdateFrame + 1) * kuWindow < s_uNumOptimiseAgents ? s_uAgentUpdateFrame + 1 : 0;
    // Only the head of the chain is submitted; the others start as follow-up tasks. Nothing about
    // the tasks may be changed after this line.
    Tolva_Task_System::SubmitTask(pxFirst);
}

void Kovo_Project_System::WaitForAgents()
{
    using namespace Kovo_Project_System_Local;
    // Without a running pass there is nothing to wait for, so reset and shutdown can call this
    // whether or not the frame already did.
    if (!s_bHasCachedAIData || !s_bProcessingQueue)
        return;
    // The tasks are waited for in the order of the chain. The snapshot tasks are null when their
    // allocation failed and the agents ran without them.
    if (s_pxProxyEntityDataBuild)
        s_pxProxyEntityDataBuild->YieldUntilTaskFinished(true);
    if (s_pxProxyEntityMultithreaded)
        s_pxProxyEntityMultithreaded->YieldUntilTaskFinished(true);
    // The queues need no null check: a pass starts only when both exist, and ShutdownThis waits
    // here before it deletes them.
    s_pxAgentQueueOptimise->Finish();
    s_pxAgentQueue->Finish();
    s_uAgentsRun += s_pxAgentQueueOptimise->GetItemsRun() + s_pxAgentQueue->GetItemsRun();
    // Every task of the pass is finished, so the lists may change again and the snapshot tasks can
    // be deleted.
    s_bProcessingQueue = false;
    DestroyProxyTasks();
    FlushHeldStimuli();
}

// ---- Life cycle ----------------------------------------------------------------

ZT_AIReaction_Registry& Kovo_Project_System::GetReactionRegistry()
{
    static ZT_AIReaction_Registry s_xReactionRegistry;
    return s_xReactionRegistry;
}

void Kovo_Project_System::InitialiseThis()
{
    using namespace Kovo_Project_System_Local;
    Kovo_System::InitialiseThis();
    // A global hook: ShutdownThis puts the default function back, provided this one is still
    // installed.
    Tolva_AI_LOFData::s_pfnLOFPositionForWaypoint = &Project_LOFPosForWaypoint;
    // Played sound events reach hearing, culled or not.
    Tolva_Sound_Event_System::SetSoundRegistry(&RegisterSoundFromEvent, true);
    Neighbours::Get().OnEvent(Neighbours::HEARING_INITIALISE);
    GetReactionRegistry().Initialise();
    ZT_Chunk_AIReactions::SetRecordReader(&ReadReactionsChunk);
    Neighbours::Get().OnEvent(Neighbours::REACTIONS_INITIALISE);
    Neighbours::Get().OnEvent(Neighbours::SQUAD_MEMPOOLS_INITIALISE);
    ZT_ServerEntity_Squad::InitialiseMempools();
    // A queue that already exists is kept. If an allocation fails the pointer stays null, and
    // StartProcessingQueuedAgents returns without starting a pass.
    if (!s_pxAgentQueue)
        s_pxAgentQueue = new (std::nothrow) AgentQueue(kuProfile, &ProcessAgent);
    if (!s_pxAgentQueueOptimise)
        s_pxAgentQueueOptimise = new (std::nothrow) AgentQueue(kuProfile, &ProcessAgent);
    s_xAgentsToAdd.reserve(kuPendingReserve);
    s_xAgentsToRemove.reserve(kuPendingReserve);
    Kovo_Sound_Registry::s_fSoundDuration = 0.5f;
    s_xDeadBodyAgent.Reset();
    AddAgent(&s_xDeadBodyAgent);
    s_xVehicleActorCollisionsAgent.Reset();
    s_xBirdAgent.Reset();
    s_xVehicleVehicleCollisionsAgent.Reset();
    s_xAnimalAgent.Reset();
    s_xAnimalAgent.Initialise();
    // Additions go in at the head, so as long as these jobs are not time-sliced the list ends up
    // as animals, vehicles against each other, birds, vehicles against actors and, last, the dead
    // bodies added above.
    for (ZT_Agent* pxAgent : kapxEveryFrameAgents)
        AddAgent(pxAgent);
    ClearMortars();
    ZT_Knowledge_Hearing::Get().Initialise();
    ZT_LockSpace::Initialise();
    GetInvestigationManager().AddConsoleVars();
    // This flag gates the container registry in the update, reset, shutdown and save code, so it
    // has to be settled before any of them run.
    s_bHasContainerReactions = CreateContainerAIReactionRegistry();
    if (s_bHasContainerReactions)
    {
        GetContainerReactionRegistry().Initialise();
        Neighbours::Get().OnEvent(Neighbours::CONTAINER_REACTIONS_INITIALISE);
    }
}

void Kovo_Project_System::PostLoadInitialiseThis()
{
    using namespace Kovo_Project_System_Local;
    Kovo_System::PostLoadInitialiseThis();
    if (Kovo_Scheduler* pxScheduler = GetBehaviourUpdateScheduler())
        pxScheduler->SetTimeBudget(kfBehaviourBudget);
    if (Kovo_Scheduler* pxScheduler = GetKnowledgeUpdateScheduler())
        pxScheduler->SetTimeBudget(kfKnowledgeBudget);
    InitialiseThisFromBlueprints();
    Neighbours::Get().OnEvent(Neighbours::AXIS_TEAM_POST_LOAD);
    // Team brains are prepared here but not created: a side without one is passed over.
    if (ZT_Brain_Team* pxAxis = ZT_Brain_Team::GetAxisBrain())
        pxAxis->PostLoadInitialise();
    Neighbours::Get().OnEvent(Neighbours::ALLIED_TEAM_POST_LOAD);
    if (ZT_Brain_Team* pxAllied = ZT_Brain_Team::GetAlliedBrain())
        pxAllied->PostLoadInitialise();
    Neighbours::Get().OnEvent(Neighbours::BIRDS_INITIALISE);
    s_xBirdAgent.Initialise();
    Neighbours::Get().OnEvent(Neighbours::ANIMALS_INITIALISE);
    // Has to wait for the level, since it needs the number of waypoints and the list of cover
    // points.
    InitialiseWaypointHasCoverBitfield();
    Neighbours::Get().OnEvent(Neighbours::SQUADS_POST_LOAD);
    ZT_ServerEntity_Squad::GetList().ForEach([](ZT_ServerEntity_Squad* pxSquad) {
        // Destroyed squads can still be on the list and are left alone.
        if (!pxSquad->IsDestroyed())
            pxSquad->OnKovoSystemPostLoadInitialise();
    });
}

void Kovo_Project_System::InitialiseThisFromBlueprints()
{
    using namespace Kovo_Project_System_Local;
    constexpr unsigned int kuCoverType = 0x14456365u;
    constexpr unsigned int kuCoverName = 0x13D5F495u;
    constexpr unsigned int kauCoverMoves[9] = {0x72386723u, 0x72308EB3u, 0x834DC902u, 0x8345F092u, 0x33721D66u,
                                               0x9C8F2593u, 0x9C874D23u, 0xA3CED892u, 0xA3C70022u};
    Tolva_Blueprint const* const pxCover = Tolva_Blueprint_System::GetBlueprintByHashID(kuCoverType, kuCoverName);
    // Without the blueprint the nine amounts keep what they had; with it, a missing parameter sets
    // its amount to 0.
    if (pxCover)
        for (unsigned int u = 0; u < 9; ++u)
            s_afCoverMoveAmounts[u] = pxCover->GetParameterAsFloat(kauCoverMoves[u], 0.0f);
    unsigned int const uSoundMasking = Tolva_GetHashID("SoundMasking");
    if (Tolva_Blueprint const* pxMasking = Tolva_Blueprint_System::GetBlueprintByHashID(uSoundMasking, uSoundMasking))
    {
        // The current value is the fallback, so a blueprint that lacks the parameter changes
        // nothing. The cover heights below are read the same way.
        s_fFullMaskSoundTimeOut = pxMasking->GetParameterAsFloat(0xCC1DA177u, s_fFullMaskSoundTimeOut);
        s_fSoundTimeOutDiscrepancyForHUD = pxMasking->GetParameterAsFloat(0x86C0482Fu, s_fSoundTimeOutDiscrepancyForHUD);
    }
    if (pxCover)
        Tolva_ServerNode_Coverpoint::SetCoverCharacterHeights(
            pxCover->GetParameterAsFloat(0xCFE2D0F3u, Tolva_ServerNode_Coverpoint::GetHighCoverCharacterHeight()),
            pxCover->GetParameterAsFloat(0xFDA5F2A5u, Tolva_ServerNode_Coverpoint::GetLowCoverCharacterHeight()),
            pxCover->GetParameterAsFloat(0x982DA51Au, Tolva_ServerNode_Coverpoint::GetLowCoverEmergeHeight()));
    // Here the fallback is the fixed 0.5, so a missing parameter resets the scale rather than
    // keeping an earlier value. Without the blueprint the scale is left alone.
    if (Tolva_Blueprint const* pxFoliage =
            Tolva_Blueprint_System::GetBlueprintByHashID(Tolva_GetHashID("AI"), Tolva_GetHashID("Foliage")))
        s_fLowVisibilityBlueprintScale = pxFoliage->GetParameterAsFloat(0xA15BAC4Du, 0.5f);
    Neighbours::Get().OnEvent(Neighbours::HEARING_INITIALISE_FROM_BLUEPRINTS);
    ZT_Knowledge_Hearing::Get().InitialiseFromBlueprints();
}

Kovo_Move_Registry* Kovo_Project_System::CreateMoveRegistry()
{
    Kovo_Project_Move_Registry* const pxRegistry = new (std::nothrow) Kovo_Project_Move_Registry();
    // The moves go in before the registry is handed out, so the caller gets it filled, or null
    // when there was no memory.
    if (pxRegistry)
        pxRegistry->AddMoves();
    return pxRegistry;
}

bool Kovo_Project_System::CreateContainerAIReactionRegistry() { return true; }

ZT_AIContainerReaction_Registry& Kovo_Project_System::GetContainerReactionRegistry()
{
    static ZT_AIContainerReaction_Registry s_xContainerReactionRegistry;
    return s_xContainerReactionRegistry;
}

bool Kovo_Project_System::RegisterContainerAIReaction(unsigned int uGuid, unsigned int uEventHash, unsigned int uStimulusHash, float fValue)
{
    // False tells the caller that there is no container registry to take the reaction.
    if (!s_bHasContainerReactions)
        return false;
    GetContainerReactionRegistry().RegisterContainerAIReaction(uGuid, uEventHash, uStimulusHash, fValue);
    return true;
}

bool Kovo_Project_System::RegisterContainerAIReactionCompleted(unsigned int uGuid)
{
    if (!s_bHasContainerReactions)
        return false;
    GetContainerReactionRegistry().RegisterContainerAIReactionCompleted(uGuid);
    return true;
}

void Kovo_Project_System::InitialiseWaypointHasCoverBitfield()
{
    using namespace Kovo_Project_System_Local;
    // Built once per level: ResetThis frees the bits and clears this flag, and the next post-load
    // builds them again.
    if (s_bHasCreatedWaypointCoverBitfield)
        return;
    s_bHasCreatedWaypointCoverBitfield = true;
    // Sized before any bit is set, with one bit per waypoint.
    s_xWaypointHasCoverBits.Resize(Tolva_AI_Navigation_System::GetNumWaypoints());
    Tolva_ServerNode_Coverpoint::GetValidCoverpointList().ForEach([](Tolva_ServerNode_Coverpoint const* pxCover) {
        unsigned int const uFlags = pxCover->GetFlags();
        // The waypoint index sits in the top bits of the flags, and an upper half of 0xFFFF is
        // left out as no waypoint. With a shift of 16, flags of 0x00120003 mark waypoint 18.
        if (uFlags < 0xFFFF0000u)
            s_xWaypointHasCoverBits.Set(uFlags >> Tolva_ServerNode_Coverpoint::kuFlagWaypointShift);
    });
}

bool Kovo_Project_System::WaypointHasCover(unsigned int uWaypoint)
{
    return Kovo_Project_System_Local::s_xWaypointHasCoverBits.IsSet(uWaypoint);
}

Tolva_Vector_3& Kovo_Project_System::LastShelledPosition() { return Kovo_Project_System_Local::s_xLastShelledPosition; }

bool Kovo_Project_System::Project_LOFPosForWaypoint(unsigned int uWaypoint, Tolva_Vector_3& rxPosition)
{
    if (!Tolva_AI_LOFData::DefaultLOFPositionForWaypoint(uWaypoint, rxPosition))
        return false;
    // Lowers the default position by 1.5, so a height of 10 becomes 8.5. When the default has no
    // answer, false is passed on and no offset is applied.
    rxPosition.y -= 1.5f;
    return true;
}

void Kovo_Project_System::ThreadedUpdateThis()
{
    Kovo_System::ThreadedUpdateThis();
    // The brains' threaded step is over: what they asked for goes in.
    ApplyDeferredAgentRequests();
    ZT_Knowledge_Vision::ThreadedUpdate();
}

void Kovo_Project_System::UpdateThis(float fTimeStep)
{
    using namespace Kovo_Project_System_Local;
    // Nothing is updated until the first agent pass after a start or a reset.
    if (!s_bHasCachedAIData)
        return;
    Neighbours& rxNeighbours = Neighbours::Get();
    // Two steps are in use. The artillery and grenade timers, the dialogue and the mortars take
    // fGameStep, while the framework and the rescues take the fTimeStep argument.
    float const fGameStep = Tolva_Timers::GetGameTime();
    ZT_Knowledge_Vision::Update();
    ZT_Knowledge_Vision::UpdateVisualEventTests();
    // The event announces the step to whatever object is installed; it does not replace it. The
    // hearing update on the next line runs either way, and the other pairs below follow this
    // pattern.
    rxNeighbours.OnEvent(Neighbours::HEARING_UPDATE);
    ZT_Knowledge_Hearing::Get().Update();
    Kovo_System::UpdateThis(fTimeStep);
    rxNeighbours.OnEvent(Neighbours::SOUND_MASKING_UPDATE);
    UpdateSoundMaskingTimer();
    // Recounts from the entity snapshot, so the flags and counts are as old as the last one built.
    UpdateAIStates();
    // Counts down until it is no longer above 0, so it can come to rest slightly below: 0.1 left
    // and a step of 0.3 leave -0.2.
    if (s_fArtilleryTimer > 0.0f)
        s_fArtilleryTimer -= fGameStep;
    rxNeighbours.OnEvent(Neighbours::DIALOGUE_UPDATE);
    ZT_Dialogue_Manager::Update(fGameStep);
    rxNeighbours.OnEvent(Neighbours::RESCUE_UPDATE);
    ZT_Rescue_Manager::Update(fTimeStep);
    rxNeighbours.OnEvent(Neighbours::INVESTIGATIONS_UPDATE);
    GetInvestigationManager().Update();
    // Holds while goal type 28 is assigned and none of 25, 26, 27 and 30 is. The reset is repeated
    // each frame for as long as that lasts.
    if (!rxNeighbours.AxisTeamGoalAssigned(25) && !rxNeighbours.AxisTeamGoalAssigned(27) &&
        !rxNeighbours.AxisTeamGoalAssigned(26) && rxNeighbours.AxisTeamGoalAssigned(28) &&
        !rxNeighbours.AxisTeamGoalAssigned(30))
    {
        rxNeighbours.OnEvent(Neighbours::PLAYER_INFO_FLAG_RESET);
        ZT_ServerEntity_PlayerInfo::ClearRelocationClearForAll();
    }
    ZT_Navigation_System::UpdateWaypointWeights();
    UpdateMortars(fGameStep);
    rxNeighbours.OnEvent(Neighbours::BIRDS_UPDATE);
    s_xBirdAgent.Update();
    rxNeighbours.OnEvent(Neighbours::ANIMALS_UPDATE);
    s_xAnimalAgent.Update();
    if (s_bHasContainerReactions)
    {
        GetContainerReactionRegistry().Update();
        rxNeighbours.OnEvent(Neighbours::CONTAINER_REACTIONS_UPDATE);
    }
    if (s_fAIGrenadeTimer > 0.0f)
        s_fAIGrenadeTimer -= fGameStep;
    ZT_LockSpace::Update();
}

void Kovo_Project_System::RenderThis() { Kovo_System::RenderThis(); }

void Kovo_Project_System::ResetThis()
{
    using namespace Kovo_Project_System_Local;
    Neighbours& rxNeighbours = Neighbours::Get();
    rxNeighbours.OnEvent(Neighbours::AXIS_TEAM_DESTROY);
    ZT_Brain_Team::DestroyAxisBrain();
    rxNeighbours.OnEvent(Neighbours::ALLIED_TEAM_DESTROY);
    ZT_Brain_Team::DestroyAlliedBrain();
    Kovo_System::ResetThis();
    // A pass still running ends here (the frame's wait step may not come).
    WaitForAgents();
    // Back to window 0, so the next pass begins a fresh cycle and applies the additions and
    // removals still waiting.
    s_uAgentUpdateFrame = 0;
    ZT_Knowledge_Vision::Reset();
    ZT_Knowledge_Vision::ClearVisualEventTests();
    rxNeighbours.OnEvent(Neighbours::HEARING_RESET);
    ZT_Knowledge_Hearing::Get().Reset();
    // Transient sound masks belong to the level that made them.
    ZT_ServerEntity_SoundMasker::ClearTransientMasks();
    rxNeighbours.OnEvent(Neighbours::INVESTIGATIONS_RESET);
    GetInvestigationManager().Reset();
    // The level's reactions go with the level.
    GetReactionRegistry().Reset();
    rxNeighbours.OnEvent(Neighbours::DEAD_BODIES_RESET);
    s_xDeadBodyAgent.Reset();
    rxNeighbours.OnEvent(Neighbours::VEHICLE_ACTOR_COLLISIONS_RESET);
    s_xVehicleActorCollisionsAgent.Reset();
    rxNeighbours.OnEvent(Neighbours::BIRDS_RESET);
    s_xBirdAgent.Reset();
    rxNeighbours.OnEvent(Neighbours::VEHICLE_VEHICLE_COLLISIONS_RESET);
    s_xVehicleVehicleCollisionsAgent.Reset();
    rxNeighbours.OnEvent(Neighbours::ANIMALS_RESET);
    s_xAnimalAgent.Reset();
    // The agents read this table on the workers, so it is emptied only after the wait above.
    ZT_Collection_ProxyEntityTable::Get().Reset();
    s_bAnyAIAlive = false;
    s_bAnyAINotPassive = false;
    s_uNumPassiveAI = 0;
    s_uNumAlertAI = 0;
    rxNeighbours.OnEvent(Neighbours::SOUND_MASKER_CLEAR);
    ClearMortars();
    if (s_bHasContainerReactions)
    {
        GetContainerReactionRegistry().ClearEntryList();
        rxNeighbours.OnEvent(Neighbours::CONTAINER_REACTIONS_CLEAR);
    }
    // Turns UpdateThis off until the next agent pass, so it does not run on the state cleared
    // here.
    s_bHasCachedAIData = false;
    s_bHasCreatedWaypointCoverBitfield = false;
    s_xWaypointHasCoverBits.Free();
    ZT_LockSpace::Reset();
}

void Kovo_Project_System::ShutdownThis()
{
    using namespace Kovo_Project_System_Local;
    Neighbours& rxNeighbours = Neighbours::Get();
    rxNeighbours.OnEvent(Neighbours::AXIS_TEAM_DESTROY);
    ZT_Brain_Team::DestroyAxisBrain();
    rxNeighbours.OnEvent(Neighbours::ALLIED_TEAM_DESTROY);
    ZT_Brain_Team::DestroyAlliedBrain();
    rxNeighbours.OnEvent(Neighbours::BIRDS_RESET);
    rxNeighbours.OnEvent(Neighbours::ANIMALS_RESET);
    // The birds, the animals and the lists below may still be in use by workers, so the pass has
    // to end before any of them is reset or deleted.
    WaitForAgents();
    s_xBirdAgent.Reset();
    s_xAnimalAgent.Reset();
    // Workers may have parked requests during that last pass. Applying them now puts each new
    // agent on a list or in the pending vector, where the clean-up below finds and deletes it.
    ApplyDeferredAgentRequests();
    ++s_uSession;
    // The static jobs are not the lists' to destroy.
    Unlink(s_pxAgentList, &s_xDeadBodyAgent);
    // Has to come before the loops that delete whatever is still linked, since deleting a static
    // object would be undefined behaviour.
    for (ZT_Agent* pxAgent : kapxEveryFrameAgents)
        Unlink(s_pxAgentList, pxAgent);
    delete s_pxAgentQueue;
    s_pxAgentQueue = nullptr;
    // Jobs their owners never removed go with the lists.
    while (ZT_Agent* pxAgent = s_pxAgentList)
    {
        // The head moves on before the delete, because the next link is stored in the agent
        // itself.
        s_pxAgentList = pxAgent->GetNext();
        delete pxAgent;
    }
    while (ZT_Agent* pxAgent = s_pxAgentListOptimise)
    {
        s_pxAgentListOptimise = pxAgent->GetNext();
        delete pxAgent;
    }
    // Agents still waiting to join are on neither list, so they have to be deleted from here.
    for (ZT_Agent* pxAgent : s_xAgentsToAdd)
        delete pxAgent;
    s_xAgentsToAdd.clear();
    // Cleared without a delete: agents waiting for removal were still linked in the time-sliced
    // list and went with it in the loop above. A second delete would corrupt the heap.
    s_xAgentsToRemove.clear();
    s_uNumOptimiseAgents = 0;
    s_uAgentUpdateFrame = 0;
    delete s_pxAgentQueueOptimise;
    s_pxAgentQueueOptimise = nullptr;
    ZT_Knowledge_Vision::Reset();
    ZT_Knowledge_Vision::ClearVisualEventTests();
    rxNeighbours.OnEvent(Neighbours::HEARING_SHUTDOWN);
    GetReactionRegistry().Shutdown();
    // Unhooked only when the reader is still this one, so that a reader set by somebody else
    // survives. The two hooks at the end of this method are handled alike.
    if (ZT_Chunk_AIReactions::GetRecordReader() == &ReadReactionsChunk)
        ZT_Chunk_AIReactions::SetRecordReader(nullptr);
    ZT_Knowledge_Hearing::Get().Shutdown();
    GetInvestigationManager().Reset();
    rxNeighbours.OnEvent(Neighbours::REACTIONS_SHUTDOWN);
    ZT_Collection_ProxyEntityTable::Get().Reset();
    rxNeighbours.OnEvent(Neighbours::SQUAD_MEMPOOLS_SHUTDOWN);
    ZT_ServerEntity_Squad::ShutdownMempools();
    Kovo_System::ShutdownThis();
    rxNeighbours.OnEvent(Neighbours::TACTICAL_SEARCH_SHUTDOWN);
    rxNeighbours.OnEvent(Neighbours::SOUND_MASKER_CLEAR);
    ZT_WaypointLOFData::Shutdown();
    ZT_LockSpace::Shutdown();
    if (s_bHasContainerReactions)
    {
        GetContainerReactionRegistry().Shutdown();
        rxNeighbours.OnEvent(Neighbours::CONTAINER_REACTIONS_SHUTDOWN);
    }
    s_bHasContainerReactions = false;
    DestroyProxyTasks();
    s_xWaypointHasCoverBits.Free();
    s_bHasCreatedWaypointCoverBitfield = false;
    s_bHasCachedAIData = false;
    if (Tolva_AI_LOFData::s_pfnLOFPositionForWaypoint == &Project_LOFPosForWaypoint)
        Tolva_AI_LOFData::s_pfnLOFPositionForWaypoint = &Tolva_AI_LOFData::DefaultLOFPositionForWaypoint;
    if (Tolva_Sound_Event_System::GetSoundRegistryFn() == &RegisterSoundFromEvent)
        Tolva_Sound_Event_System::SetSoundRegistry(nullptr, false);
}

// ---- Game-wide state ---------------------------------------------------------

void Kovo_Project_System::RegisterTarget(unsigned int uGuid) { ZT_Knowledge_Vision::RegisterTarget(uGuid); }

void Kovo_Project_System::UnregisterTarget(unsigned int uGuid) { ZT_Knowledge_Vision::UnregisterTarget(uGuid); }

void Kovo_Project_System::RegisterMortarTrigger(float fDelay, unsigned int uContainerGuid)
{
    // With all slots taken the request is dropped without a word to the caller.
    if (s_uNumMortarsActive >= kuMaxMortars)
        return;
    s_afMortarTimers[s_uNumMortarsActive] = fDelay;
    s_auMortarGuids[s_uNumMortarsActive] = uContainerGuid;
    ++s_uNumMortarsActive;
}

void Kovo_Project_System::ClearMortars()
{
    s_uNumMortarsActive = 0;
    for (unsigned int u = 0; u < kuMaxMortars; ++u)
    {
        s_afMortarTimers[u] = 0.0f;
        s_auMortarGuids[u] = kuNoGuid;
    }
}

void Kovo_Project_System::UpdateMortars(float fTimeStep)
{
    using namespace Kovo_Project_System_Local;
    // The count is copied because the loop lowers s_uNumMortarsActive. With three active and the
    // first one done, a loop bound by the live count would stop at two, and the third timer would
    // miss its step.
    unsigned int const uActive = s_uNumMortarsActive;
    bool bAnyDone = false;
    for (unsigned int u = 0; u < uActive && u < kuMaxMortars; ++u)
    {
        s_afMortarTimers[u] -= fTimeStep;
        // Fires on the first frame that brings the timer to 0 or below: 0.05 left with a step of
        // 0.1 gives -0.05 and fires.
        if (s_afMortarTimers[u] > 0.0f)
            continue;
        Tolva_Vector_3 xPosition;
        if (Neighbours::Get().FindContainerPosition(s_auMortarGuids[u], xPosition))
            RegisterSound(s_auMortarGuids[u], xPosition, kuMortarSoundType, kfMortarSoundRadius);
        // A container that is gone frees its slot too: it would hold it for
        // ever and, five of them, stop every later mortar.
        s_afMortarTimers[u] = 0.0f;
        s_auMortarGuids[u] = kuNoMortarGuid;
        --s_uNumMortarsActive;
        bAnyDone = true;
    }
    if (!bAnyDone)
        return;
    // Closes the gaps. Guids A, none, C become A, C, none; otherwise, with a count of 2, the next
    // RegisterMortarTrigger would write over C in slot 2.
    unsigned int uTo = 0;
    for (unsigned int u = 0; u < kuMaxMortars; ++u)
        if (s_auMortarGuids[u] != kuNoMortarGuid || s_afMortarTimers[u] != 0.0f)
        {
            s_afMortarTimers[uTo] = s_afMortarTimers[u];
            s_auMortarGuids[uTo] = s_auMortarGuids[u];
            ++uTo;
        }
    // Moving entries down leaves their old copies behind, so the slots past the last active one
    // are cleared.
    for (; uTo < kuMaxMortars; ++uTo)
    {
        s_afMortarTimers[uTo] = 0.0f;
        s_auMortarGuids[uTo] = kuNoMortarGuid;
    }
}

void Kovo_Project_System::UpdateAIStates()
{
    using Neighbours = Kovo_Project_Neighbours;
    s_bAnyAIAlive = false;
    s_bAnyAINotPassive = false;
    s_uNumPassiveAI = 0;
    s_uNumAlertAI = 0;
    Neighbours& rxNeighbours = Neighbours::Get();
    unsigned int const uCount = rxNeighbours.GetNumProxyRecords();
    // Every record is visited (the counts want them all); the flags come
    // out as a walk that stopped once both were set would leave them.
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Neighbours::ProxyRecord xRecord;
        // Dead entities and indices without a record count for nothing.
        if (!rxNeighbours.GetProxyRecord(u, xRecord) || xRecord.bDead)
            continue;
        if (xRecord.uAllegiance == kuAxisAllegiance)
        {
            s_bAnyAIAlive = true;
            bool const bAlert = xRecord.uAlertState != 0;
            // A passive actor that has left a vehicle also sets the flag, yet the line below still
            // counts it as passive. The flag and the counts can therefore disagree.
            if (bAlert || xRecord.uLastDismountedVehicleGuid != kuNoGuid)
                s_bAnyAINotPassive = true;
            ++(bAlert ? s_uNumAlertAI : s_uNumPassiveAI);
        }
        // A separate test, not an else: an occupied vehicle of any allegiance sets the flags, but
        // it adds nothing to the passive and alert counts.
        if (xRecord.ucVehicleType != 0xFF && xRecord.bOccupied)
        {
            s_bAnyAIAlive = true;
            if (xRecord.uAlertState != 0)
                s_bAnyAINotPassive = true;
        }
    }
}

void Kovo_Project_System::UpdateAIDifficultySettings()
{
    using Neighbours = Kovo_Project_Neighbours;
    // Every sniper's brain takes the new values, whatever the AI's state: a
    // walk that stopped at the first live alert AI would change none.
    Neighbours& rxNeighbours = Neighbours::Get();
    unsigned int const uCount = rxNeighbours.GetNumProxyRecords();
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Neighbours::ProxyRecord xRecord;
        // The result of UpdateBrainDifficulty is ignored: a record whose guid no longer leads to a
        // suitable brain is passed over.
        if (rxNeighbours.GetProxyRecord(u, xRecord) && xRecord.uEnemyType == 1 && !xRecord.bDead && !xRecord.bPlayer)
            rxNeighbours.UpdateBrainDifficulty(xRecord.uGuid);
    }
}

// ---- Save record ---------------------------------------------------------------

void Kovo_Project_System::WriteToChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using Neighbours = Kovo_Project_Neighbours;
    Neighbours& rxNeighbours = Neighbours::Get();
    // The order of the writes is the format. ReadFromChunkStream has to read in the same order,
    // and a new field needs a higher version and a version test there.
    rxStream << kuSaveVersion;
    rxStream << s_fTimeSinceLastFullMaskSound;
    rxNeighbours.WriteRecord(Neighbours::RECORD_HEARING, rxStream);
    rxNeighbours.WriteRecord(Neighbours::RECORD_INVESTIGATIONS, rxStream);
    ZT_Knowledge_Vision::WriteToChunkStream(rxStream);
    ZT_LockSpace::WriteToChunkStream(rxStream);
    rxStream << s_uNumMortarsActive;
    // All slots are written, active or not, so this part has a fixed length and ReadMortars can
    // read it before it judges the count.
    for (unsigned int u = 0; u < kuMaxMortars; ++u)
    {
        rxStream << s_afMortarTimers[u];
        rxStream << s_auMortarGuids[u];
    }
    for (Neighbours::Record eRecord :
         {Neighbours::RECORD_AXIS_TEAM, Neighbours::RECORD_ALLIED_TEAM, Neighbours::RECORD_BIRDS, Neighbours::RECORD_ANIMALS})
        rxNeighbours.WriteRecord(eRecord, rxStream);
    unsigned int const uWaypoints = Tolva_AI_Navigation_System::GetNumWaypoints();
    rxStream << uWaypoints;
    // One byte per waypoint, as ReadWaypointWeights expects, so a weight is stored within 0 to
    // 255.
    for (unsigned int u = 0; u < uWaypoints; ++u)
        rxStream << static_cast<unsigned char>(Tolva_AI_Navigation_System::GetWaypointWeight(u));
    rxNeighbours.WriteRecord(Neighbours::RECORD_DIALOGUE, rxStream);
    rxStream << s_fArtilleryTimer;
    rxStream << s_fAIGrenadeTimer;
    // The record does not say whether this part is there; the reader decides by the same flag.
    if (s_bHasContainerReactions)
        GetContainerReactionRegistry().WriteToChunkStream(rxStream);
    rxNeighbours.WriteRecord(Neighbours::RECORD_RESCUE, rxStream);
}

bool Kovo_Project_System::ReadMortars(Tolva_RecordReader& rxIn)
{
    using namespace Kovo_Project_System_Local;
    unsigned int uMortars = 0;
    float afTimers[kuMaxMortars] = {};
    unsigned int auGuids[kuMaxMortars] = {};
    // Single results are not tested, because the one IsOk check below covers all these reads.
    // Everything goes into locals until then.
    rxIn.Read(uMortars);
    for (unsigned int u = 0; u < kuMaxMortars; ++u)
    {
        rxIn.Read(afTimers[u]);
        rxIn.Read(auGuids[u]);
    }
    if (!rxIn.IsOk())
    {
        ReportRecordFault("cut short in the mortars");
        return false;
    }
    // The count is later used as an index into the mortar arrays, so one above kuMaxMortars must
    // not get through.
    if (uMortars > kuMaxMortars)
    {
        ReportRecordFault("more mortars than slots");
        return false;
    }
    // Reached only with a whole and plausible record; a refused one leaves the running mortars as
    // they were.
    s_uNumMortarsActive = uMortars;
    for (unsigned int u = 0; u < kuMaxMortars; ++u)
    {
        s_afMortarTimers[u] = afTimers[u];
        s_auMortarGuids[u] = auGuids[u];
    }
    return true;
}

bool Kovo_Project_System::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using namespace Kovo_Project_System_Local;
    Neighbours& rxNeighbours = Neighbours::Get();
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    if (!xIn.Read(uVersion))
    {
        ReportRecordFault("cut short");
        return false;
    }
    // A newer record is not treated as an error: the caller gets true, nothing is restored and
    // only the version number has been read.
    if (uVersion > kuSaveVersion)
    {
        Tolva_CommandConsole::Printf("AI: save record version %u is newer than %u: skipped", uVersion, kuSaveVersion);
        return true;
    }
    // A sub-record reads the stream itself; this reader follows it.
    auto const ReadSub = [&](Neighbours::Record eRecord) {
        if (!xIn.IsOk())
            return false;
        bool const bOk = rxNeighbours.ReadRecord(eRecord, xIn);
        // Marks the reader as failed as well, so later reads and IsOk checks see the failure, not
        // just this return value.
        if (!bOk)
            xIn.Fail();
        return bOk;
    };
    float fMaskTimer = 0.0f;
    if (!xIn.Read(fMaskTimer))
    {
        ReportRecordFault("cut short");
        return false;
    }
    // Capped at 60, which is also the value the timer starts with: a saved 75 comes back as 60.
    s_fTimeSinceLastFullMaskSound = std::min(fMaskTimer, 60.0f);
    // There is no rollback. Parts read before a failure stay applied, so after false the state is
    // a mix of old and loaded values.
    if (!ReadSub(Neighbours::RECORD_HEARING) || !ReadSub(Neighbours::RECORD_INVESTIGATIONS) ||
        !ZT_Knowledge_Vision::ReadFromChunkStream(xIn) || !ZT_LockSpace::ReadFromRecord(xIn))
    {
        ReportRecordFault("a sub-record is damaged");
        return false;
    }
    // Records of these two versions have four extra bytes here, which nothing uses now. They have
    // to be stepped over to reach the next part.
    if (uVersion == 1 || uVersion == 2)
        xIn.Skip(4);
    // From here on the version decides which parts exist. A version 5 record, for instance, has
    // the mortars and the skipped pairs, but no animals, weights, timers, container reactions or
    // rescues.
    if (uVersion >= 2 && !ReadMortars(xIn))
        return false;
    if (uVersion >= 4 && uVersion <= 6 && !SkipCountedPairs(xIn))
        return false;
    for (Neighbours::Record eRecord : {Neighbours::RECORD_AXIS_TEAM, Neighbours::RECORD_ALLIED_TEAM, Neighbours::RECORD_BIRDS})
        if (!ReadSub(eRecord))
        {
            ReportRecordFault("a sub-record is damaged");
            return false;
        }
    // The animals came with version 13 but stand before the weights of version 8. Parts are read
    // by their place in the stream, not by the version that added them.
    if (uVersion >= 13 && !ReadSub(Neighbours::RECORD_ANIMALS))
    {
        ReportRecordFault("a sub-record is damaged");
        return false;
    }
    if (uVersion >= 8 && !ReadWaypointWeights(xIn))
        return false;
    if (!ReadSub(Neighbours::RECORD_DIALOGUE))
    {
        ReportRecordFault("a sub-record is damaged");
        return false;
    }
    // Preset with the running values, so an older record leaves a timer it does not hold as it is.
    // Versions 9 to 11 bring the artillery timer alone.
    float fArtillery = s_fArtilleryTimer;
    float fGrenade = s_fAIGrenadeTimer;
    if (uVersion >= 9)
        xIn.Read(fArtillery);
    if (uVersion >= 12)
        xIn.Read(fGrenade);
    if (!xIn.IsOk())
    {
        ReportRecordFault("cut short in the timers");
        return false;
    }
    s_fArtilleryTimer = fArtillery;
    s_fAIGrenadeTimer = fGrenade;
    // Depends on the same flag as the write, since the stream has no marker for this part.
    if (uVersion >= 10 && s_bHasContainerReactions && (!xIn.IsOk() || !GetContainerReactionRegistry().ReadFromRecord(xIn)))
    {
        ReportRecordFault("a sub-record is damaged");
        return false;
    }
    if (uVersion >= 11 && !ReadSub(Neighbours::RECORD_RESCUE))
    {
        ReportRecordFault("a sub-record is damaged");
        return false;
    }
    return true;
}

// These hand out the static jobs themselves, not copies. The default Kovo_Project_Neighbours
// saves, loads and stimulates the birds and animals through them.
ZT_Agent_DeadBody& Kovo_Project_System::GetDeadBodyAgent() { return Kovo_Project_System_Local::s_xDeadBodyAgent; }
ZT_Agent_Birds& Kovo_Project_System::GetBirdAgent() { return Kovo_Project_System_Local::s_xBirdAgent; }
ZT_Agent_Animal& Kovo_Project_System::GetAnimalAgent() { return Kovo_Project_System_Local::s_xAnimalAgent; }
