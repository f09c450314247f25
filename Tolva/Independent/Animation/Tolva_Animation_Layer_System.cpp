/*
 * Keeps the loaded layer and sequence graphs, updates the queued layer handlers in one batch,
 * plans their paths from state to state and turns requests about layers into messages.
 * InitialiseArrays makes room for the graphs, and PostLoadInitialise runs once they are filled in.
 * Handlers queue through AddToUpdateList; Update then runs them here or on worker threads, while
 * move starts they raise wait in a shared array and go out after the last handler is done. The
 * path functions write into the caller's layer data, with a search object of their own for each
 * thread. Sequence, cancel and trigger requests become payloads that are applied here, sent over
 * the network, or both.
 */
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_System.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Movement_System.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Msg_Move.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include "Tolva/Independent/Animation/Tolva_AnimLayer_Messages.h"
#include "Tolva/Independent/Animation/Tolva_AnimLayer_SequenceData.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_SequenceManager.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Animation.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Animation/Tolva_CompoundAnimation_System.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"

#include <cstring>
#include <algorithm>
#include <cstring>
#include <vector>

// The first this many entries of s_xLayerList are the full body graphs. Loops over them test the
// list's own count as well, since the number is set before the list is filled.
unsigned int Tolva_Animation_Layer_System::s_uNumFullBodyLayerGraphs = 0;
Tolva_Collection_Vector<Tolva_Animation_Layer_Graph> Tolva_Animation_Layer_System::s_xLayerList;
Tolva_Collection_Vector<Tolva_Animation_Layer_SequenceGraph> Tolva_Animation_Layer_System::s_xSequenceList;
// Borrowed pointers: a queued handler must stay alive until it is removed or the list is emptied,
// as both write its flag. Entries from s_uNumUpdateListEntries on are stale.
Tolva_Animation_Layer_Handler* Tolva_Animation_Layer_System::s_apxUpdateList[kuMaxUpdateListEntries];
unsigned int Tolva_Animation_Layer_System::s_uNumUpdateListEntries = 0;
Tolva_PendingMoveStartMessage Tolva_Animation_Layer_System::s_axPendingMoveStarts[kuMaxPendingMoveStarts];
// Counts the slots asked for, not those filled, so it can pass kuMaxPendingMoveStarts; a reader
// has to clamp it before using it as a length.
std::atomic<unsigned int> Tolva_Animation_Layer_System::s_uNumPendingMoveStarts{0};
// A plain bool is enough: Update writes it before the handlers start and after they have finished,
// and the workers just read it in between.
bool Tolva_Animation_Layer_System::s_bPerformingMultiThreadedUpdate = false;
Tolva_Animation_Layer_System::CreateSequenceDataFunction Tolva_Animation_Layer_System::s_pfnProjectCreateSequenceData = nullptr;
// The scale as it stood at the end of the last update that had handlers, 0 if the system was
// paused then.
float Tolva_Animation_Layer_System::s_fPrevGameTimeScale = 1.0f;
bool Tolva_Animation_Layer_System::s_bLockPropertiesDuringTweenFromSequence = true;
bool Tolva_Animation_Layer_System::s_bUseCompassSpaceVelocityTween = true;
bool Tolva_Animation_Layer_System::s_bEnableSequenceSync = true;

namespace Tolva_Animation_Layer_System_Local
{
namespace
{
// Set by Update before any handler runs. It borrows s_apxUpdateList, which must not change while
// the workers read it.
Tolva_Animation_Layer_Handler* const* g_ppxWorkList = nullptr;

void AnimLayerWorkerThread(unsigned uStart, unsigned uCount, unsigned, void*)
{
    // Also called directly for a short list, with start 0 and the whole count; a worker gets its
    // own part of the same index range.
    for (unsigned u = uStart; u < uStart + uCount; ++u)
        g_ppxWorkList[u]->Update();
}

Tolva_Task_Array& UpdateTask()
{
    // Profiling index 19, one handler per batch: handlers differ widely in cost.
    static auto* ls_pxTask = new Tolva_Task_Array(static_cast<Tolva_CPUProfileIndex>(19), 0, 1, &AnimLayerWorkerThread, nullptr);
    // Made on the first call and kept for the life of the process, so no destructor runs at exit
    // while workers might still exist. Update gives it a new total before each submission.
    return *ls_pxTask;
}

// One search per thread: its arrays are kept between searches.
float CurrentGameTimeScale()
{
    // A paused system counts as scale 0, whatever scale is set.
    return Tolva_Timers::IsSystemPaused() ? 0.0f : Tolva_Timers::GetGameTimeScale();
}

Tolva_AnimLayer_AStar& Search()
{
    // Handlers on several workers may plan paths at once, so the search is not shared between
    // threads. Its result lasts until the next search on the same thread: write the path out
    // before searching again.
    thread_local Tolva_AnimLayer_AStar tl_xSearch;
    return tl_xSearch;
}

Tolva_Animation_Layer_Graph const* GraphOf(Tolva_Animation_Layer_Data const& rxData)
{
    // An index outside the list gives null, which the callers take as a layer without a graph.
    return rxData.m_uGraphIndex < Tolva_Animation_Layer_System::s_xLayerList.GetCount()
               ? &Tolva_Animation_Layer_System::s_xLayerList[rxData.m_uGraphIndex]
               : nullptr;
}

Tolva_ClientEntity_PhysicalObject* LiveObject(unsigned int uGuid)
{
    return uGuid == Tolva_Animation_Layer_System::kuNoGuid ? nullptr : Tolva_ClientEntity_PhysicalObject::s_xList.FindEntity(uGuid, true);
}

// A layer message for the entity, its payload copied in.
Tolva_Message* MakeMessage(unsigned short usID, unsigned int uGuid, std::vector<uint8_t> const& rxPayload, bool bFlag)
{
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(usID, static_cast<unsigned int>(rxPayload.size()), 0, nullptr);
    // Callers test for null and then send nothing.
    if (!pxMessage)
        return nullptr;
    // An empty vector may hand out a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (!rxPayload.empty())
        std::memcpy(pxMessage->pData, rxPayload.data(), rxPayload.size());
    pxMessage->uTargetGuid = uGuid;
    pxMessage->uEntityGuid = uGuid;
    pxMessage->bGuaranteed = bFlag;
    return pxMessage;
}

// Takes over the message: the local path destroys it, the other two hand it to Send and do not
// touch it again. uClientIDOffset is the byte in the payload where the sender's client id goes,
// and must match the layout the payload was written with.
void Route(Tolva_Message* pxMessage, Tolva_ClientEntity_PhysicalObject& rxEntity, bool bLocal, unsigned int uClientIDOffset)
{
    if (bLocal)
    {
        rxEntity.HandleMessage(pxMessage);
        Tolva_Network::DestroyMessage(pxMessage);
        return;
    }
    if (Tolva_Network::GetProjectServerMessageHandler())
    {
        // With a project server handler the message is not applied here, just sent. The target
        // field no longer names the entity then; uEntityGuid still does.
        pxMessage->uTargetGuid = TOLVA_MSGTARGET_CLIENT_ENTITY;
        Tolva_Network::Send(pxMessage, true, true);
        return;
    }
    // Applied here at once; the other machines apply the copy, which this
    // one knows by its own client id and ignores.
    rxEntity.HandleMessage(pxMessage);
    // The id is written after the local handling, so this machine handles the message without its
    // own id in it. All four bytes must fit: with offset 4 the payload needs at least 8 bytes, and
    // a shorter one is sent as it is.
    unsigned int const uClientID = Tolva_Network::GetClientID();
    if (pxMessage->uDataSize >= uClientIDOffset + 4)
        std::memcpy(static_cast<uint8_t*>(pxMessage->pData) + uClientIDOffset, &uClientID, 4);
    Tolva_Network::Send(pxMessage, true, true);
}

bool IsSequenceState(Tolva_Animation_Layer_Graph const* pxGraph, uint16_t uState)
{
    if (!pxGraph || uState >= pxGraph->GetNumStates())
        return false;
    // A sequence state with content hash 0 names no sequence and does not count as one.
    Tolva_Animation_Layer_State const& rxState = pxGraph->m_xStates[uState];
    return rxState.m_uKind == Tolva_Animation_Layer_State::KIND_SEQUENCE && rxState.m_uContentHash != 0;
}
} // namespace
} // namespace Tolva_Animation_Layer_System_Local

void Tolva_Animation_Layer_System::Initialise()
{
    s_bPerformingMultiThreadedUpdate = false;
    // Takes the present scale, so the first update has a previous value that matches the running
    // game.
    s_fPrevGameTimeScale = Tolva_Animation_Layer_System_Local::CurrentGameTimeScale();
    Tolva_Chunk_Animation::RegisterHandlers();
}

void Tolva_Animation_Layer_System::Reset()
{
    // Drops move starts that were queued but not sent. The graphs, the sequences and the update
    // list stay as they are.
    s_uNumPendingMoveStarts.store(0);
    s_bPerformingMultiThreadedUpdate = false;
}

void Tolva_Animation_Layer_System::Shutdown()
{
    // Comes first because it writes to the queued handlers: they must still exist here, and with
    // their flags cleared they can be queued again later.
    EmptyUpdateList();
    s_uNumPendingMoveStarts.store(0);
    s_bPerformingMultiThreadedUpdate = false;
    s_xLayerList.Release();
    s_xSequenceList.Release();
    s_uNumFullBodyLayerGraphs = 0;
    // No frame has been seen any more: the next start measures the scale again.
    s_fPrevGameTimeScale = 1.0f;
}

bool Tolva_Animation_Layer_System::InitialiseArrays(unsigned int uFullBody, unsigned int uGraphs, unsigned int uSequences)
{
    // Old graphs go first, so pointers into either list, such as one from FindSequence, are no
    // longer valid after this call.
    s_xLayerList.Release();
    s_xSequenceList.Release();
    s_uNumFullBodyLayerGraphs = uFullBody;
    // If the graphs cannot be reserved, the sequences are not tried. The full body count has been
    // set by then even when this returns false.
    return s_xLayerList.Reserve(uGraphs) && s_xSequenceList.Reserve(uSequences);
}

void Tolva_Animation_Layer_System::PostLoadInitialise()
{
    // Each full body graph is handed the whole list, so call this once all graphs are loaded.
    for (unsigned int u = 0; u < s_uNumFullBodyLayerGraphs && u < s_xLayerList.GetCount(); ++u)
        s_xLayerList[u].PostLoadInitialise(s_xLayerList);
}

// Returns a pointer into s_xSequenceList, good until the list is released or refilled. If two
// sequences share a hash, the first one is found.
Tolva_Animation_Layer_SequenceGraph const* Tolva_Animation_Layer_System::FindSequence(unsigned int uHash)
{
    // Few sequences per level, looked up when one starts.
    for (Tolva_Animation_Layer_SequenceGraph const& rxSequence : s_xSequenceList)
        if (rxSequence.m_uNameHash == uHash)
            return &rxSequence;
    return nullptr;
}

bool Tolva_Animation_Layer_System::FindFullBodyIndex(unsigned int uGraphHash, unsigned int& ruIndex)
{
    // 0 is also a valid index, so a caller must go by the return value to tell a miss from the
    // first graph.
    ruIndex = 0;
    for (unsigned int u = 0; u < s_uNumFullBodyLayerGraphs && u < s_xLayerList.GetCount(); ++u)
        if (s_xLayerList[u].m_uNameHash == uGraphHash)
        {
            ruIndex = u;
            return true;
        }
    return false;
}

// ---------------------------------------------------------------- frame update

void Tolva_Animation_Layer_System::AddToUpdateList(Tolva_Animation_Layer_Handler* pxHandler)
{
    // Queued twice, one handler would be updated on two workers at once.
    if (!pxHandler || !pxHandler->IsActive() || !pxHandler->HasAnimation() || pxHandler->IsInUpdateList())
        return;
    // With the list full the handler is updated at once on the calling thread and is not marked as
    // queued, so it loses no update. Outside Update, a move start it raises is then sent
    // immediately instead of being queued.
    if (s_uNumUpdateListEntries >= kuMaxUpdateListEntries)
    {
        pxHandler->Update();
        return;
    }
    pxHandler->SetInUpdateList(true);
    s_apxUpdateList[s_uNumUpdateListEntries++] = pxHandler;
}

void Tolva_Animation_Layer_System::RemoveFromUpdateList(Tolva_Animation_Layer_Handler* pxHandler)
{
    // The flag spares a scan of the list for a handler that is not queued.
    if (!pxHandler || !pxHandler->IsInUpdateList())
        return;
    pxHandler->SetInUpdateList(false);
    for (unsigned int u = 0; u < s_uNumUpdateListEntries; ++u)
        if (s_apxUpdateList[u] == pxHandler)
        {
            // The last entry fills the gap, so the order is not kept: removing entry 1 of 5 moves
            // entry 4 to slot 1 and leaves 4. This must not happen while handlers are being
            // updated, as the moved one could then be reached in both slots.
            s_apxUpdateList[u] = s_apxUpdateList[--s_uNumUpdateListEntries];
            return;
        }
}

void Tolva_Animation_Layer_System::EmptyUpdateList()
{
    for (unsigned int u = 0; u < s_uNumUpdateListEntries; ++u)
        s_apxUpdateList[u]->SetInUpdateList(false);
    s_uNumUpdateListEntries = 0;
}

void Tolva_Animation_Layer_System::Update()
{
    using namespace Tolva_Animation_Layer_System_Local;
    if (!s_uNumUpdateListEntries)
        return;   // nothing ran: the remembered scale stays that of the last update
    // Slots are handed out from 0, and the deferred sequence commands are cleared too, so that
    // what is processed below comes from this update alone.
    s_uNumPendingMoveStarts.store(0);
    Tolva_Animation_Layer_SequenceManager::ClearDeferredSequenceCommands();
    // Set for the short list as well, so move starts are queued and sent in the same order whether
    // or not workers are used.
    s_bPerformingMultiThreadedUpdate = true;
    g_ppxWorkList = s_apxUpdateList;
    if (s_uNumUpdateListEntries < kuHandlersSharedFrom)
    {
        // A handler takes about a third of a microsecond: a short list costs
        // less here than waking the workers for it and waiting for the last
        // of them.
        AnimLayerWorkerThread(0, s_uNumUpdateListEntries, s_uNumUpdateListEntries, nullptr);
    }
    else
    {
        Tolva_Task_Array& rxTask = UpdateTask();
        // The total must be set before the task is submitted, since it decides how many list
        // entries the workers cover.
        rxTask.SetTotal(s_uNumUpdateListEntries);
        Tolva_Task_System::SubmitTask(&rxTask);
        // Everything below relies on this wait: the flag, the list and the queued move starts are
        // touched without locks once no worker is running.
        rxTask.YieldUntilTaskFinished(true);
    }
    s_bPerformingMultiThreadedUpdate = false;
    // Emptied before the deferred commands run, so a handler they queue goes into the list for the
    // next update instead of being wiped with this one.
    EmptyUpdateList();
    Tolva_Animation_Layer_SequenceManager::ProcessDeferredSequenceCommands();
    // The counter may have run past the array: three starts too many still give
    // kuMaxPendingMoveStarts here.
    unsigned int const uQueued = std::min(s_uNumPendingMoveStarts.load(), kuMaxPendingMoveStarts);
    // Slots are taken in worker order; sending by owner (each owner's own
    // starts keep their order, one worker ran them) gives the same result on
    // one worker or many.
    std::stable_sort(s_axPendingMoveStarts, s_axPendingMoveStarts + uQueued,
                     [](Tolva_PendingMoveStartMessage const& a, Tolva_PendingMoveStartMessage const& b) { return a.m_uOwnerGuid < b.m_uOwnerGuid; });
    // The parallel flag is already off, so a move start raised while these are handled is sent
    // directly and does not disturb the array.
    for (unsigned int u = 0; u < uQueued; ++u)
        SendMoveStartMessage(s_axPendingMoveStarts[u]);
    s_uNumPendingMoveStarts.store(0);
    // Stored last: during the update itself the handlers still see the scale of the update before.
    s_fPrevGameTimeScale = CurrentGameTimeScale();
}

// Returns true just when the start was queued. False covers two cases, sent at once outside an
// update and dropped because the queue was full, so it cannot be read as a failure.
bool Tolva_Animation_Layer_System::AddMoveStartMessage(unsigned int uOwnerGuid, unsigned int uMoveID, float fTweenTime, unsigned int uFlags,
                                                       uint8_t uCurveType)
{
    Tolva_PendingMoveStartMessage const xMove{uOwnerGuid, uMoveID, fTweenTime, uFlags, uCurveType};
    if (!s_bPerformingMultiThreadedUpdate)
    {
        SendMoveStartMessage(xMove);
        return false;
    }
    // The atomic add gives each caller a slot of its own, so workers fill the array without a
    // lock. A caller past the end drops its start, and the counter still grows.
    unsigned int const uSlot = s_uNumPendingMoveStarts.fetch_add(1);
    if (uSlot >= kuMaxPendingMoveStarts)
        return false;
    s_axPendingMoveStarts[uSlot] = xMove;
    return true;
}

// Builds a move start message and gives it straight to the owner's movement system; it does not go
// through the network, so it is destroyed here. An owner that is gone or has no movement system
// makes this do nothing.
void Tolva_Animation_Layer_System::SendMoveStartMessage(Tolva_PendingMoveStartMessage const& rxMove)
{
    if (rxMove.m_uOwnerGuid == kuNoGuid)
        return;
    Tolva_ClientEntity_PhysicalObject* const pxOwner = Tolva_ClientEntity_PhysicalObject::s_xList.FindEntity(rxMove.m_uOwnerGuid, true);
    Tolva_Movement_System* const pxSystem = pxOwner ? pxOwner->GetMovementSystem() : nullptr;
    if (!pxSystem)
        return;
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(Tolva_Msg_Move::kusMsgStart, kuMoveStartBytes, 0, nullptr);
    if (!pxMessage)
        return;
    unsigned char* const puBytes = static_cast<unsigned char*>(pxMessage->pData);
    // Bytes that nothing below writes are then zero rather than whatever the new message held.
    std::memset(puBytes, 0, kuMoveStartBytes);
    Tolva_Msg_Move xHeader;
    xHeader.m_uMoveID = rxMove.m_uMoveID;
    xHeader.SetAnimationLayerFlag(true);
    xHeader.Write(puBytes);
    // The header lies before byte 8; the tween time takes bytes 8 to 11, the flags 12 to 15 and
    // the curve type byte 16, so kuMoveStartBytes must be at least 17. memcpy avoids depending on
    // the buffer's alignment.
    std::memcpy(puBytes + 8, &rxMove.m_fTweenTime, 4);
    std::memcpy(puBytes + 12, &rxMove.m_uFlags, 4);
    puBytes[16] = rxMove.m_uCurveType;
    pxMessage->uTargetGuid = rxMove.m_uOwnerGuid;
    pxMessage->uEntityGuid = rxMove.m_uOwnerGuid;
    pxSystem->HandleMessage(pxMessage);
    Tolva_Network::DestroyMessage(pxMessage);
}

// ---------------------------------------------------------------- path planning

bool Tolva_Animation_Layer_System::FindBestState(unsigned int uGraphIndex, Tolva_AnimLayer_AStar::Context const& rxContext, uint16_t& ruState)
{
    // 0xFFFF stands for no state and is what the caller keeps whenever this returns false.
    ruState = 0xFFFF;
    if (uGraphIndex >= s_xLayerList.GetCount())
        return false;
    Tolva_Animation_Layer_Graph const& rxGraph = s_xLayerList[uGraphIndex];
    Tolva_Animation_Layer_LookupTable const& rxTable = rxGraph.m_xLookupTable;
    unsigned int const uStates = rxGraph.GetNumStates();
    bool const bTable = rxTable.m_xStorage.GetCellCount() != 0;
    // The table is used when the context has at least one value per key; with fewer, the lookup
    // would read past the values.
    if (bTable && rxContext.m_piPropertyValues && rxContext.m_uNumPropertyValues >= rxTable.m_xKeys.GetCount())
    {
        uint16_t const uState = rxTable.GetState(rxContext.m_piPropertyValues);
        // A cell that names no state of this graph counts as no match, and the fallback below is
        // not tried.
        if (uState >= uStates)
            return false;
        ruState = uState;
        return true;
    }
    if (!uStates)
        return false;
    uint16_t const uCell0 = rxTable.m_xStorage.GetTableState(0);
    // Without usable property values the first table cell decides, or state 0 if there is no table
    // or the cell is out of range: a first cell of 7 in a graph of 5 states gives 0.
    ruState = bTable && uCell0 < uStates ? uCell0 : 0;
    return true;
}

bool Tolva_Animation_Layer_System::DoAStarSearch(Tolva_Animation_Layer_Data& rxData, Tolva_AnimLayer_AStar::Context const& rxContext,
                                                 bool& rbStartIsSequence)
{
    using namespace Tolva_Animation_Layer_System_Local;
    rbStartIsSequence = false;
    Tolva_Animation_Layer_Graph const* pxGraph = GraphOf(rxData);
    if (!pxGraph || !pxGraph->GetNumStates())
        return false;
    Tolva_AnimLayer_AStar& rxSearch = Search();
    // Searches from the current to the desired state held in the data, so the caller must store
    // the new desired state first. When no path is found the data is left as it was.
    bool const bFound = rxSearch.Search(*pxGraph, rxData.GetCurrent(), rxData.GetDesired(), rxContext);
    // Reported for a failed search too, as long as the graph has states.
    rbStartIsSequence = rxSearch.StartIsSequence();
    if (bFound)
        rxSearch.WritePath(rxData);
    return bFound;
}

bool Tolva_Animation_Layer_System::DoAStarSearch_MultipleTarget(Tolva_Animation_Layer_Data& rxData,
                                                                Tolva_AnimLayer_AStar::Context const& rxContext,
                                                                Tolva_AnimLayer_TargetArray const& rxTargets)
{
    using namespace Tolva_Animation_Layer_System_Local;
    Tolva_Animation_Layer_Graph const* pxGraph = GraphOf(rxData);
    if (!pxGraph || !pxGraph->GetNumStates())
        return false;
    Tolva_AnimLayer_AStar& rxSearch = Search();
    // The targets replace the desired state in the data as the goal; on failure the data is
    // unchanged.
    if (!rxSearch.SearchMultiple(*pxGraph, rxData.GetCurrent(), rxTargets, rxContext))
        return false;
    rxSearch.WritePath(rxData);
    return true;
}

void Tolva_Animation_Layer_System::UpdateAnimationLayerData(Tolva_Animation_Layer_Data& rxData, Tolva_AnimLayer_AStar::Context const& rxContext)
{
    using namespace Tolva_Animation_Layer_System_Local;
    uint16_t uBest = 0xFFFF;
    if (!FindBestState(rxData.m_uGraphIndex, rxContext, uBest))
    {
        // With no state to play the path is cleared.
        rxData.SetPath(0xFFFF);
        return;
    }
    uint16_t const uCurrent = rxData.GetCurrent();
    if (uCurrent == 0xFFFF)
    {
        // Nothing is playing yet, so there is nothing to lead out of: the best state becomes
        // current at once, without a search.
        rxData.m_auStates[1] = uBest;
        rxData.SetPath(uBest);
        return;
    }
    // The goal has not changed, so the path already laid out is kept and no search is spent on it.
    if (uBest == rxData.GetDesired())
        return;
    // Must be written before the search, which reads its goal from here.
    rxData.m_auStates[Tolva_Animation_Layer_Data::kuDesired] = uBest;
    // The layer is in the wanted state or about to enter it, so the path is set to that state and
    // the rest of the old one is dropped.
    if (uBest == uCurrent || uBest == rxData.GetNext())
    {
        rxData.SetPath(uBest);
        return;
    }
    bool bStartIsSequence = false;
    if (DoAStarSearch(rxData, rxContext, bStartIsSequence))
        return;
    if (IsSequenceState(GraphOf(rxData), uCurrent))
        rxData.SetPath(uBest); // jump out of the sequence
    else
    {
        // Wait in the current state until the properties change again.
        rxData.SetPath(uCurrent);
        // Stored after SetPath so that it stands whatever SetPath leaves there. With current state
        // 2 and an unreachable best state 5, the path is 2 and the desired state 5; the next
        // update finds 5 again and returns early, so the failed search is not repeated each time.
        rxData.m_auStates[Tolva_Animation_Layer_Data::kuDesired] = uBest;
    }
}

void Tolva_Animation_Layer_System::UpdateAnimationLayerDataSynced(Tolva_Animation_Layer_Data& rxData,
                                                                  Tolva_AnimLayer_AStar::Context const& rxContext)
{
    uint16_t uBest = 0xFFFF;
    if (!FindBestState(rxData.m_uGraphIndex, rxContext, uBest))
    {
        rxData.SetPath(0xFFFF);
        return;
    }
    // Read before the line below overwrites it, or the test for an unchanged goal would hold every
    // time.
    uint16_t const uPrevious = rxData.GetDesired();
    rxData.m_auStates[Tolva_Animation_Layer_Data::kuDesired] = uBest;
    // Comes before the test for an unchanged goal, so a layer without a current state gets its
    // path even when the best state is the same as before.
    if (rxData.GetCurrent() == 0xFFFF)
    {
        rxData.SetPath(uBest);
        return;
    }
    if (uBest == uPrevious)
        return;
    if (uBest == rxData.GetCurrent() || uBest == rxData.GetNext())
    {
        rxData.SetPath(uBest);
        return;
    }
    bool bStartIsSequence = false;
    // Unlike UpdateAnimationLayerData, a synced layer does not wait when no path exists: it goes
    // straight to the best state.
    if (!DoAStarSearch(rxData, rxContext, bStartIsSequence))
        rxData.SetPath(uBest);
}

void Tolva_Animation_Layer_System::UpdateAnimationLayerDataSynced_NoPath(Tolva_Animation_Layer_Data& rxData,
                                                                         Tolva_AnimLayer_AStar::Context const& rxContext)
{
    uint16_t uBest = 0xFFFF;
    // The result can be ignored: on failure uBest is 0xFFFF, which then clears both the current
    // state and the path.
    FindBestState(rxData.m_uGraphIndex, rxContext, uBest);
    rxData.m_auStates[1] = uBest;
    rxData.SetPath(uBest);
}

bool Tolva_Animation_Layer_System::UpdateAnimationLayerDataStartSequence(Tolva_Animation_Layer_Data& rxData,
                                                                         Tolva_AnimLayer_AStar::Context const& rxContext,
                                                                         Tolva_AnimLayer_TargetArray const* pxTargets)
{
    if (!pxTargets || pxTargets->m_uCount == 0)
        return false;
    // A count larger than the array is cut, so the loop stays inside it.
    unsigned int const uCount = pxTargets->m_uCount < Tolva_AnimLayer_TargetArray::kuMax ? pxTargets->m_uCount : Tolva_AnimLayer_TargetArray::kuMax;
    if (rxData.GetCurrent() == 0xFFFF)
    {
        // Nothing is playing, so the first target is taken without a search; the order of the
        // targets matters here.
        rxData.m_auStates[1] = pxTargets->m_auStates[0];
        rxData.SetPath(pxTargets->m_auStates[0]);
        return true;
    }
    // The first target the layer already heads for, plays or enters next wins and saves a search.
    // With targets 4 and 9, current state 9, next 3 and desired 2, target 4 matches nothing, 9 is
    // the current state, and the path becomes 9.
    for (unsigned int u = 0; u < uCount; ++u)
    {
        uint16_t const uTarget = pxTargets->m_auStates[u];
        if (uTarget == rxData.GetDesired())
            return true;
        if (uTarget == rxData.GetCurrent() || uTarget == rxData.GetNext())
        {
            rxData.SetPath(uTarget);
            return true;
        }
    }
    return DoAStarSearch_MultipleTarget(rxData, rxContext, *pxTargets);
}

bool Tolva_Animation_Layer_System::GetPropertyValue(Tolva_Animation_Layer_Handler const* pxHandler, unsigned int uHash, int& riValue)
{
    riValue = 0;
    Tolva_ClientEntity_PhysicalObject const* const pxOwner = pxHandler ? pxHandler->GetFullBodyData().GetOwner() : nullptr;
    unsigned int uValue = 0;
    if (!pxOwner || !pxOwner->GetPropertyValue(uHash, uValue))
        return false;
    // The owner stores the value unsigned; the bits are kept, so 0xFFFFFFFF reads as -1.
    riValue = static_cast<int>(uValue);
    return true;
}

bool Tolva_Animation_Layer_System::GetPropertyValue(Tolva_Animation_Layer_Handler const* pxHandler, unsigned int uHash, float& rfValue)
{
    // A missing owner or property also leaves 0, so the return value must be tested to tell that
    // from a real 0.
    rfValue = 0.0f;
    Tolva_ClientEntity_PhysicalObject const* const pxOwner = pxHandler ? pxHandler->GetFullBodyData().GetOwner() : nullptr;
    return pxOwner && pxOwner->GetPropertyValue(uHash, rfValue);
}

// ---------------------------------------------------------------- layer messages

void Tolva_Animation_Layer_System::SendStartSequenceMessage(unsigned int uGuid, unsigned int uSequenceHash, bool bFlag, unsigned int uDataLength,
                                                            uint8_t const* puData, bool bLocal, unsigned int uTargetGuid, uint8_t uDataFlag)
{
    using namespace Tolva_Animation_Layer_System_Local;
    Tolva_ClientEntity_PhysicalObject* const pxEntity = uSequenceHash ? LiveObject(uGuid) : nullptr;
    Tolva_Animation_Layer_Handler const* const pxHandler = pxEntity ? pxEntity->GetLayerHandler() : nullptr;
    if (!pxHandler)
        return;
    // Once the handler has a state in the sequence this no longer holds, and the same sequence can
    // be sent again.
    if ((pxHandler->GetFlags() & Tolva_Animation_Layer_Handler::FLAG_IN_SEQUENCE) && pxHandler->GetSequenceHash() == uSequenceHash &&
        pxHandler->GetSequenceState() == 0xFFFF)
        return;   // already on its way into this sequence
    Tolva_AnimLayer_StartSequencePayload xPayload;
    xPayload.m_uSequenceHash = uSequenceHash;
    xPayload.m_uTargetGuid = uTargetGuid;
    // Drawn once by the sender and carried in the message, so every machine that handles it gets
    // the same seed.
    xPayload.m_uRandomSeed = Tolva_Random::s_xSharedGenerator.Step();
    xPayload.m_uDataFlag = uDataFlag;
    // The payload only borrows the bytes. They are written into the message before this function
    // returns, so the caller may free them afterwards.
    xPayload.m_puData = puData;
    xPayload.m_uDataLength = puData ? uDataLength : 0u;
    Tolva_Message* const pxMessage = MakeMessage(Tolva_AnimLayer_Messages::kusMsgStartSequence, uGuid, Tolva_AnimLayer_Messages::WriteStartSequence(xPayload), bFlag);
    if (pxMessage)
        Route(pxMessage, *pxEntity, bLocal, Tolva_AnimLayer_Messages::kuStartSequenceClientIDOffset);
}

void Tolva_Animation_Layer_System::SendStartSequenceMessage(unsigned int uGuid, unsigned int uSequenceHash, bool bFlag,
                                                            Tolva_AnimLayer_SequenceData_Base const* pxData, bool bLocal, unsigned int uTargetGuid)
{
    if (!pxData)
    {
        SendStartSequenceMessage(uGuid, uSequenceHash, bFlag, 0, nullptr, bLocal, uTargetGuid, 0);
        return;
    }
    Tolva_Chunk_Memory_Stream xStream(64u);
    WriteSequenceDataToStream(*pxData, xStream);
    // The bytes point into xStream, which lives until the call is over. The last argument, 1,
    // marks data written by WriteSequenceDataToStream, with its type byte in front; the call
    // without data passes 0.
    SendStartSequenceMessage(uGuid, uSequenceHash, bFlag, xStream.GetPosition(), static_cast<uint8_t const*>(xStream.GetBuffer()), bLocal, uTargetGuid, 1);
}

void Tolva_Animation_Layer_System::SendRequestCancelSequenceMessage(unsigned int uGuid, unsigned int uSequenceHash, bool bFlag, bool bLocal)
{
    using namespace Tolva_Animation_Layer_System_Local;
    Tolva_ClientEntity_PhysicalObject* const pxEntity = uSequenceHash ? LiveObject(uGuid) : nullptr;
    if (!pxEntity)
        return;
    Tolva_AnimLayer_CancelSequencePayload xPayload;
    xPayload.m_uSequenceHash = uSequenceHash;
    Tolva_Message* const pxMessage = MakeMessage(Tolva_AnimLayer_Messages::kusMsgCancelSequence, uGuid, Tolva_AnimLayer_Messages::WriteCancelSequence(xPayload), bFlag);
    // The sender's client id goes at byte 4 of this payload.
    if (pxMessage)
        Route(pxMessage, *pxEntity, bLocal, 4);
}

void Tolva_Animation_Layer_System::SendTriggerLayerMessage(unsigned int uGuid, unsigned int uLayerHash, float fWeight, bool bFlag, bool bLocal)
{
    using namespace Tolva_Animation_Layer_System_Local;
    // A zero hash or a weight that is not above 0, NaN included, ends here without an entity
    // lookup.
    Tolva_ClientEntity_PhysicalObject* const pxEntity = uLayerHash && fWeight > 0.0f ? LiveObject(uGuid) : nullptr;
    Tolva_Animation_Layer_Handler* const pxPrimary = pxEntity ? pxEntity->GetLayerHandler() : nullptr;
    Tolva_Animation_Layer_Handler* const pxLayer = pxPrimary ? pxPrimary->GetFullBodyData().FindHandler(uLayerHash) : nullptr;
    if (!pxLayer || !(pxLayer->GetFlags() & Tolva_Animation_Layer_Handler::FLAG_TRIGGERABLE))
        return;
    if (bLocal)
    {
        // Triggered directly: no message is built, and the choice of state and clip below is left
        // to the handler.
        pxLayer->TriggerLayer(fWeight);
        return;
    }
    uint16_t uState = 0xFFFF;
    Tolva_Animation_Layer_Link const* pxLink = nullptr;
    Tolva_Animation_Layer_Graph const* const pxGraph = pxLayer->GetGraph();
    if (!pxGraph || !pxLayer->FindBestStateInTriggerableLayer(uState, pxLink))
        return;
    Tolva_Animation_Layer_State const& rxState = pxGraph->m_xStates[uState];
    unsigned int uClip = 0;
    // The clip is settled here and travels with the state and link, so the message names the exact
    // clip. Kinds that fall to the default go out with clip hash 0.
    switch (rxState.m_uKind)
    {
    case Tolva_Animation_Layer_State::KIND_ANIMATION:
        uClip = rxState.m_uContentHash;
        if (!uClip)
            return;
        break;
    case Tolva_Animation_Layer_State::KIND_COMPOUND:
    {
        if (!rxState.m_uContentHash)
            return;
        Tolva_CompoundAnimation const* const pxCompound = Tolva_CompoundAnimation_System::GetCompoundAnimation(rxState.m_uContentHash);
        uClip = pxCompound ? pxLayer->GetSimpleAnimFromCompound(*pxCompound, 0, 0) : 0u;
        break;
    }
    case Tolva_Animation_Layer_State::KIND_BLUEPRINT:
    {
        unsigned int uCompound = 0;
        Tolva_Blueprint const* pxBlueprint = nullptr;
        if (!pxLayer->FindBlueprintAnim(rxState, uClip, uCompound, pxBlueprint))
            return;
        // A blueprint may lead to a compound instead of a single clip; if that compound is found,
        // its clip replaces the one from the blueprint.
        if (uCompound)
            if (Tolva_CompoundAnimation const* const pxCompound = Tolva_CompoundAnimation_System::GetCompoundAnimation(uCompound))
                uClip = pxLayer->GetSimpleAnimFromCompound(*pxCompound, 0, 0);
        break;
    }
    default:
        break;
    }
    Tolva_AnimLayer_TriggerLayerPayload xPayload;
    xPayload.m_uLayerHash = uLayerHash;
    xPayload.m_uClipHash = uClip;
    xPayload.m_fWeight = fWeight;
    xPayload.m_uState = uState;
    // The link is sent as its index, so pxLink must point into this graph's m_xLinks: a pointer to
    // the fourth link gives 3. 0xFFFF means no link.
    xPayload.m_uLink = pxLink ? static_cast<uint16_t>(pxLink - &pxGraph->m_xLinks[0]) : uint16_t(0xFFFF);
    Tolva_Message* const pxMessage = MakeMessage(Tolva_AnimLayer_Messages::kusMsgTriggerLayer, uGuid, Tolva_AnimLayer_Messages::WriteTriggerLayer(xPayload), bFlag);
    // The local case has returned above, so this is routed as not local, with the client id at
    // byte 8.
    if (pxMessage)
        Route(pxMessage, *pxEntity, false, 8);
}

// ---------------------------------------------------------------- sequence data

Tolva_AnimLayer_SequenceData_Base* Tolva_Animation_Layer_System::CreateSequenceData(unsigned int uType)
{
    // The project's function is asked first and can replace a built-in type; when it returns null,
    // the built-in types below are tried. The caller owns the new object.
    if (s_pfnProjectCreateSequenceData)
        if (Tolva_AnimLayer_SequenceData_Base* pxData = s_pfnProjectCreateSequenceData(uType))
            return pxData;
    if (uType == Tolva_AnimLayer_SequenceData_Base::kuTypePosAndDir)
        return new Tolva_AnimLayer_SequenceData_PosAndDir();
    if (uType == Tolva_AnimLayer_SequenceData_Base::kuTypeBase)
        return new Tolva_AnimLayer_SequenceData_Base();
    return nullptr;
}

Tolva_AnimLayer_SequenceData_Base* Tolva_Animation_Layer_System::CreateSequenceDataInstance(uint8_t const* puBytes, unsigned int uLength)
{
    if (!puBytes || uLength == 0)
        return nullptr;
    Tolva_AnimLayer_SequenceData_Base* pxData = CreateSequenceData(puBytes[0]);
    if (!pxData)
    {
        Tolva_CommandConsole::Printf("Layer sequence data: type %u is not known; refused", static_cast<unsigned int>(puBytes[0]));
        return nullptr;
    }
    // The first byte is the type and the rest the body: 25 bytes give type plus 24 bytes of data.
    // A length of 1 gives an empty body, which is left to the type's own reader to accept or
    // refuse.
    Tolva_Chunk_Memory_Stream xIn(puBytes + 1, uLength - 1);
    if (!pxData->ReadFromMessageStream(xIn))
    {
        Tolva_CommandConsole::Printf("Layer sequence data: type %u is cut short; refused", static_cast<unsigned int>(puBytes[0]));
        // A partly read object is not handed out; the caller gets either complete data, which it
        // then owns, or null.
        delete pxData;
        return nullptr;
    }
    return pxData;
}

void Tolva_Animation_Layer_System::WriteSequenceDataToStream(Tolva_AnimLayer_SequenceData_Base const& rxData, Tolva_Chunk_Stream& rxStream)
{
    // The type goes first because CreateSequenceDataInstance needs it to pick the class before
    // reading the rest. It has one byte, so types must stay below 256: 300 would be written as 44.
    rxStream << static_cast<uint8_t>(rxData.GetType());
    rxData.WriteToMessageStream(rxStream);
}
