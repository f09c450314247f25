/*
 * Runs server and client entities through level loads and frames: it hands out guids, routes
 * messages, walks the updateable lists and deletes what was destroyed. Destroyed entities wait in
 * a fixed array until FlushDestroyList shuts them down and deletes them; when the array overflows,
 * the flush walks the entity lists instead. A client message for a guid without a client half goes
 * on to ClientCreateEntity, with s_uNextClientGuid carrying the guid to the half being built. The
 * queue, the nesting depth and the guid counters are plain shared state without locks.
 */
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"

#include "Tolva/Independent/Entity/Cutscene/Tolva_ClientEntity_CutsceneController.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Collections/Tolva_LinkList.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/DynamicLight/Tolva_Entity_DynamicLight.h"
#include "Tolva/Independent/Entity/Tolva_ChainedHashTable.h"
#include "Tolva/Independent/Entity/Tolva_Classified_List.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Client.h"
#include "Tolva/Independent/Entity/Tolva_Entity_MultiThreadSystem.h"
#include "Tolva/Independent/Entity/Tolva_Entity_PeriodicClientUpdateList.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Player.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Renderable.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Entity/Tolva_RecentlyDestroyedEntity_System.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage_System.h"
#include "Tolva/Independent/FileAccess/Tolva_FileAccess.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Network/Tolva_Network_MessageTable.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

namespace Tolva_Entity_System_Local
{
namespace
{
constexpr unsigned short kusMsgDestroy = 2;
constexpr unsigned short kusMsgActivate = 3;
constexpr unsigned short kusMsgDeactivate = 4;
constexpr unsigned short kusMsgAcceptedA = 27;
constexpr unsigned short kusMsgAcceptedB = 28;
constexpr unsigned short kusMsgClientUpdate = 168;
constexpr unsigned short kusMsgCreateWithPayload = 169;
constexpr unsigned short kusMsgCreateFromChunkData = 170;
constexpr unsigned short kusMsgRequestCreate = 173;
constexpr unsigned short kusMsgCutsceneA = 178;
constexpr unsigned short kusMsgCutsceneB = 179;
constexpr unsigned short kusMsgAcceptedC = 181;
constexpr unsigned short kusMsgContainerUpdateExtended1 = 209;
constexpr unsigned short kusMsgContainerUpdatePosAndOri = 211;
constexpr unsigned short kusClassContainer = 83;
constexpr unsigned short kusClassLookAtTrigger = 35;
constexpr unsigned short kusClassPFXEffect = 33;
constexpr unsigned short kusClassActivatedByMessage = 10;
constexpr unsigned short kusClassObjective = 79;
// Room for the single line read from a level's header file, which is the name of the entity data
// file.
constexpr unsigned int kuHeaderLineBytes = 256;
constexpr unsigned int kuClientCreateDataRows = 32;

// Entities waiting to be deleted. Only the first g_uDestroyListLen slots count; slots past them
// can still hold pointers to entities already deleted.
Tolva_Entity* g_apxDestroyList[Tolva_Entity_System::kuDestroyListSize] = {};
unsigned int g_uDestroyListLen = 0;
// Set when an entity found the array full. The array then no longer names every waiting entity, so
// the next flush goes by the entities' destroyed state.
bool g_bExceededMaxListLen = false;
// Turns away a flush asked for from inside a flush, and keeps RemoveFromDestroyList from moving
// entries while the flush counts the length down.
bool g_bFlushingDestroyList = false;
// How many deliveries are open on the call stack: a handler whose own message is delivered at once
// raises it by one more.
unsigned int g_uMessageRecursionCount = 0;

Tolva_ChainedHashTable<Tolva_Entity_ClientCreateData>& ClientCreateData()
{
    // A function-local static is built at the first call, so code that runs during static
    // initialisation cannot reach the table before it exists.
    static Tolva_ChainedHashTable<Tolva_Entity_ClientCreateData> s_xTable(kuClientCreateDataRows);
    return s_xTable;
}

void FreeClientCreateData()
{
    Tolva_ChainedHashTable<Tolva_Entity_ClientCreateData>& rxTable = ClientCreateData();
    // The pointers are gathered first, because removing an object changes the chains that the row
    // walk follows.
    std::vector<Tolva_Entity_ClientCreateData*> xAll;
    for (uint32_t uRow = 0; uRow < rxTable.GetNumRows(); ++uRow)
        for (auto const* pxNode = rxTable.GetRow(uRow); pxNode; pxNode = pxNode->pxNext)
            xAll.push_back(pxNode->pxObject);
    for (Tolva_Entity_ClientCreateData* pxData : xAll)
    {
        // Unhooked while the object still exists, since its guid is the key for the removal.
        rxTable.RemoveObjectByHashID(pxData->GetGuid());
        delete pxData;
    }
}

// Nesting of message deliveries, restored on every path.
class NestedDelivery
{
public:
    NestedDelivery() { ++g_uMessageRecursionCount; }
    ~NestedDelivery() { --g_uMessageRecursionCount; }
    NestedDelivery(NestedDelivery const&) = delete;
    NestedDelivery& operator=(NestedDelivery const&) = delete;
};

// Tested before a NestedDelivery is made, so at most kuMaxMessageNesting deliveries are open at
// once. This ends chains of entities that answer each other's messages without end.
bool MayNestDelivery()
{
    return g_uMessageRecursionCount < Tolva_Entity_System::kuMaxMessageNesting;
}

Tolva_Entity_Server* FindServer(unsigned int uGuid)
{
    // Destroyed halves are skipped, so a guid whose entity is still waiting for the flush counts
    // as not found.
    return Tolva_Entity_Server::s_xList.FindEntity(uGuid, true);
}

Tolva_Entity_Client* FindClient(unsigned int uGuid, bool bSkipDestroyed)
{
    // 999 means no entity and is answered without a search. Passing false for bSkipDestroyed also
    // finds a half that waits for deletion, which DeliverMessageToClientEntity relies on.
    return uGuid == Tolva_Entity_System::kuNoGuid ? nullptr : Tolva_Entity_Client::s_xList.FindEntity(uGuid, bSkipDestroyed);
}

// Calls fn on every entity of the list that is not destroyed (a snapshot:
// fn may destroy, create or delete entities).
template <class T, class F>
void ForEachLive(Tolva_EntityHashTable<T> const& rxList, F const& fn)
{
    // The test is made when an entity's turn comes, so one that fn destroyed earlier in the same
    // walk is passed over.
    rxList.ForEach([&fn](T* pxEntity) {
        if (!Tolva_EntityHashTable<T>::IsSkipped(pxEntity))
            fn(pxEntity);
    });
}

// How far ahead of the update the walk starts loading entities.
constexpr unsigned int kuUpdateLookAhead = 16;
// Indexed by stage. Both values must stay below kuUpdateLookAhead, as Advance subtracts them from
// it unsigned: 16 - 10 = 6 and 16 - 5 = 11 entries behind the newest.
constexpr unsigned int kauStageAhead[2] = {10, 5};

// The update pass's look-ahead, in three stages over the entities ahead of
// the one updated: kuUpdateLookAhead ahead, the first two cache lines of the
// entity (its own fields and, for most kinds, what their update reads
// first); kauStageAhead[0] ahead, the entity's stage 0 (what those lines
// point to: a physical object's body handle); kauStageAhead[1] ahead, its
// stage 1 (one more step: the rigid body). Each stage runs a few updates
// after the one before, so that the lines it reads through have had time to
// arrive and the chains of dependent misses of many entities overlap (one
// look-ahead of the entity's lines alone left each update waiting on its
// handle and rigid body in turn). The ring keeps the nodes
// the look-ahead passed; a node marked deleted (its entity may be gone) is
// never touched past its mark.
template <class T>
class UpdateLookAhead
{
public:
    using Node = Tolva_Classified_List_Node<T>;

    // Fills the ring with the first 16 entities before any update. UpdateList advances once more
    // before it updates entity 0, so at that moment entity 16 has just been asked for.
    explicit UpdateLookAhead(Tolva_Classified_List<T> const& rxList) : m_xAhead(rxList, false)
    {
        for (unsigned int u = 0; u < kuUpdateLookAhead; ++u)
            Advance();
    }

    // One entity further: its lines asked for, then the two later stages of
    // the entities that many behind it.
    void Advance()
    {
        Node const* const pxNode = m_xAhead.GetCurrentNode();
        // A null is stored too once the list has run out: the head must keep counting, or the
        // later stages would never reach the last entities.
        m_apxRing[m_uHead++ % kuRingSize] = pxNode;
        if (pxNode)
        {
            if (!pxNode->ucDeleted)
            {
                char const* const pcEntity = reinterpret_cast<char const*>(pxNode->pxEntity);
                __builtin_prefetch(pcEntity);
                __builtin_prefetch(pcEntity + 64);
            }
            m_xAhead.Next();
        }
        // With m_uHead at 17 the newest entry is 16, so stage 0 works on entry 10 and stage 1 on
        // entry 5 while entity 0 is about to be updated.
        Stage(kuUpdateLookAhead - kauStageAhead[0], 0);
        Stage(kuUpdateLookAhead - kauStageAhead[1], 1);
    }

private:
    // The furthest look back is 11 entries, so a slot is not overwritten before its last use.
    // Being a power of two, the size also keeps the slot sequence unbroken when m_uHead wraps.
    static constexpr unsigned int kuRingSize = 32;
    static_assert(kuUpdateLookAhead < kuRingSize, "the ring holds every entity ahead");

    void Stage(unsigned int uBehind, unsigned int uStage) const
    {
        // Nothing lies that far back yet, and the unsigned subtraction below would wrap round to a
        // wrong slot.
        if (m_uHead <= uBehind)
            return;
        Node const* const pxNode = m_apxRing[(m_uHead - 1 - uBehind) % kuRingSize];
        if (pxNode && !pxNode->ucDeleted)
            pxNode->pxEntity->PrefetchForUpdate(uStage);
    }

    // A second iterator over the same list, apart from the one that picks entities to update; it
    // decides what is loaded early and has no say in what is updated.
    Tolva_Classified_List_It<T> m_xAhead;
    Node const* m_apxRing[kuRingSize] = {};
    unsigned int m_uHead = 0;
};

// The update pass over one updateable list: the iterator moves on before
// the entity's update, which runs only for live, active entities. Entities
// lie scattered in memory, and an update waits on its entity's lines and
// what they point to; the look-ahead starts those loads early, so that the
// misses of several entities overlap.
template <class T>
void UpdateList(Tolva_Classified_List<T> const& rxList)
{
    // The inner block ends the look-ahead and the iterator, which both hold nodes of this list,
    // before FinishIteration closes the walk.
    rxList.StartIteration();
    {
        UpdateLookAhead<T> xAhead(rxList);
        for (Tolva_Classified_List_It<T> xIt(rxList, false); xIt.GetCurrent();)
        {
            T* const pxEntity = xIt.GetCurrent();
            // The step comes first because the update may take its own entity off the list, and
            // the iterator must not be standing on that node then.
            xIt.Next();
            xAhead.Advance();
            // Tested at each entity's turn: an update earlier in this pass may have destroyed it,
            // switched it off or begun a mass destruction.
            if (!pxEntity->IsDestroyed() && !Tolva_Entity_System::IsCurrentlyDestroyingAllEntities() && pxEntity->IsEntityActive())
                pxEntity->Update();
        }
    }
    rxList.FinishIteration();
}

// For entities that reach deletion without having gone through the flush's shutdown pass, such as
// those destroyed by another entity's shutdown; the test keeps the rest from being shut down
// twice.
void ShutDownIfNeeded(Tolva_Entity* pxEntity)
{
    if (!pxEntity->IsShutDown())
        pxEntity->PreDestructionShutdown();
}

// Overflow flush: every destroyed entity (every entity during a mass
// destruction) of both halves is shut down, then deleted.
void FlushByWalkingTheLists()
{
    auto const fnShutDown = [](Tolva_Entity* pxEntity) {
        if (pxEntity->IsDestroyed() || Tolva_Entity_System::IsCurrentlyDestroyingAllEntities())
            pxEntity->PreDestructionShutdown();
    };
    // Both halves are shut down before anything is deleted, so a shutdown that looks up another
    // entity does not meet one deleted by this walk.
    Tolva_Entity_Server::s_xList.ForEach(fnShutDown);
    Tolva_Entity_Client::s_xList.ForEach(fnShutDown);
    auto const fnDelete = [](Tolva_Entity* pxEntity) {
        if (!pxEntity->IsDestroyed())
            return;
        // A shutdown above may have destroyed an entity that the first pass had already gone by,
        // so it can arrive here not yet shut down.
        ShutDownIfNeeded(pxEntity);
        delete pxEntity;
    };
    Tolva_Entity_Server::s_xList.ForEach(fnDelete);
    Tolva_Entity_Client::s_xList.ForEach(fnDelete);
}

// Every entity of the list: shut down, then deleted. The updateable list is
// emptied in one go between the two passes: left full, each destructor's own
// removal would search its class's nodes, quadratic in a class's size.
template <class T, class U>
void DestroyEveryEntity(Tolva_EntityHashTable<T>& rxList, U& rxUpdateableList)
{
    rxList.ForEach([](T* pxEntity) { pxEntity->PreDestructionShutdown(); });
    rxUpdateableList.Reset();
    rxList.ForEach([](T* pxEntity) { delete pxEntity; });
}

// Every live player but uSkippedGuid handles the message; the walk ends
// (false) at the first delivery past the nesting limit.
bool DeliverToPlayers(Tolva_Message const* pxMessage, unsigned int uSkippedGuid)
{
    // The walk has no early exit, so once this is false the remaining calls return at once. With
    // no live player, or just the skipped one, the result stays true.
    bool bDelivered = true;
    ForEachLive(Tolva_Entity_Player::s_xList, [&](Tolva_Entity_Player* pxPlayer) {
        // A skipped guid of 999 turns the skip off, which is how DeliverMessageToAllPlayers
        // reaches every live player.
        if (!bDelivered || (uSkippedGuid != Tolva_Entity_System::kuNoGuid && pxPlayer->GetGuid() == uSkippedGuid))
            return;
        if (!MayNestDelivery())
        {
            bDelivered = false;
            return;
        }
        NestedDelivery const xNested;
        pxPlayer->HandleMessage(pxMessage);
    });
    return bDelivered;
}

void SendRequestCreate(unsigned int uGuid, unsigned short usClassID)
{
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(kusMsgRequestCreate, 0, usClassID, nullptr);
    if (!pxMessage)
        return;
    // The target is the server half that is asked for; the entity guid field carries this
    // machine's client ID instead of an entity's guid, so the request tells who is asking.
    pxMessage->uTargetGuid = uGuid;
    pxMessage->uEntityGuid = Tolva_Network::GetClientID();
    Tolva_Network::Send(pxMessage, true, true);
}
} // namespace
} // namespace Tolva_Entity_System_Local

void Tolva_Entity_System::Initialise()
{
    Tolva_Chunk_Entity::RegisterHandlers();
    static constexpr unsigned short kausMsgIDs[] = {117, 216};
    Tolva_Network_MessageTable::Register(Tolva_Network_MessageTable::SERVER, kausMsgIDs,
                                         &Tolva_Entity_System::HandleRadialForceMessage);
    s_uNextGameCreatedGuid = kuFirstGameCreatedGuid;
    s_uNextClientGuid = kuNoGuid;
    Tolva_Entity_MultiThreadSystem::Initialise();
    Tolva_Entity_PeriodicClientUpdate_MultiThreadSystem::Initialise();
}

// ResetBeforeLoad leaves the stored client create data in place; this fuller reset frees it as
// well.
void Tolva_Entity_System::Reset()
{
    ResetBeforeLoad();
    Tolva_Entity_System_Local::FreeClientCreateData();
}

void Tolva_Entity_System::Shutdown()
{
    // The client-update workers are closed first, because FillThreadedClientUpdateMessage runs on
    // the worker pool and works on the entities deleted next.
    Tolva_Entity_PeriodicClientUpdate_MultiThreadSystem::Shutdown();
    DestroyAllEntities();
    GetPeriodicClientUpdateList().Reset();
    Tolva_Entity_MultiThreadSystem::Shutdown();
    Tolva_RecentlyDestroyedEntity_System::Reset();
    Tolva_Entity_System_Local::FreeClientCreateData();
    s_bHaveDonePostLoadInitialise = false;
}

// Deletes client halves, then server halves. During a mass destruction
// DeliverMessageToClientEntity neither hands messages to client halves nor creates new ones, so a
// message sent by a shutdown cannot refill the client list.
void Tolva_Entity_System::DestroyAllEntities()
{
    BeginEntityDestruction();
    // The queue is emptied before the walks below, which delete every entity on the lists;
    // otherwise it would keep pointers to entities that are gone.
    FlushDestroyList();
    Tolva_Entity_System_Local::DestroyEveryEntity(Tolva_Entity_Client::s_xList, Tolva_Entity_Client::s_xUpdateableList);
    Tolva_Entity_System_Local::DestroyEveryEntity(Tolva_Entity_Server::s_xList, Tolva_Entity_Server::s_xUpdateableList);
    Tolva_Network::ResetPlayerStatus();
    EndEntityDestruction();
}

void Tolva_Entity_System::ResetBeforeLoad()
{
    DestroyAllEntities();
    // While this is false ClientEntityCreatedFromMessage does nothing, so client halves made
    // during the load wait for the single PostCreateInitialise pass.
    s_bHaveDonePostLoadInitialise = false;
    // Run-time guids can start again from the first one, since the entities that held them have
    // just been deleted.
    s_uNextGameCreatedGuid = kuFirstGameCreatedGuid;
    s_uNextClientGuid = kuNoGuid;
    if (Tolva_Network::IsExternalNetworkActive())
        ResetRecentlyDestroyedSystem();
    Tolva_Entity_Renderable::Reset();
    GetPeriodicClientUpdateList().Reset();
    Tolva_EntityClass_Registry::ResetRecentGuidLists();
    GetConstantClientUpdateList().Clear();
}

// Finds the entity data file through the level's header file. For a level "abc" it opens
// "abc_entheader" and takes its first line as the name, returning true if that file exists;
// otherwise rxOut becomes "abc_entdata" and the result is false, without a test that this file
// exists.
bool Tolva_Entity_System::GetLevelEntityDataFileNameFromHeader(char const* szLevelName, Tolva_String& rxOut)
{
    if (szLevelName && *szLevelName)
    {
        Tolva_String xHeaderName(szLevelName);
        xHeaderName += "_entheader";
        int const iFile = Tolva_FileAccess::Open(xHeaderName.c_str());
        if (iFile != -1)
        {
            // Zeroed, so that a header with no line to read leaves an empty string, which the test
            // below turns down.
            char acLine[Tolva_Entity_System_Local::kuHeaderLineBytes] = {};
            Tolva_FileAccess::ReadLine(iFile, acLine, sizeof(acLine));
            Tolva_FileAccess::Close(iFile);
            if (acLine[0] && Tolva_FileAccess::Platform_FileExists(acLine))
            {
                rxOut = acLine;
                return true;
            }
        }
    }
    // A null level name counts as an empty one, which leaves just the suffix.
    rxOut = szLevelName ? szLevelName : "";
    rxOut += "_entdata";
    return false;
}

void Tolva_Entity_System::InitialiseServerEntitiesFromBlueprints()
{
    Tolva_Entity_System_Local::ForEachLive(Tolva_Entity_Server::s_xList, [](Tolva_Entity_Server* pxEntity) { pxEntity->InitFromBlueprint(); });
}

void Tolva_Entity_System::PostLoadInitialise()
{
    Tolva_Entity_System_Local::ForEachLive(Tolva_Entity_Server::s_xList, [](Tolva_Entity_Server* pxEntity) { pxEntity->PostLoadInitialise(); });
}

void Tolva_Entity_System::PostCreateInitialise()
{
    Tolva_Entity_System_Local::ForEachLive(Tolva_Entity_Client::s_xList, [](Tolva_Entity_Client* pxEntity) { pxEntity->PostCreateInitialise(); });
    // From here on there is no further pass over the list: each client half created by a message
    // is initialised singly through ClientEntityCreatedFromMessage.
    s_bHaveDonePostLoadInitialise = true;
}

unsigned int Tolva_Entity_System::RegisterServerEntity(unsigned int uGuid)
{
    return uGuid == kuNoGuid ? GetCreatedByGameGuid() : uGuid;
}

// Without a guid of its own, a client half takes the one DeliverMessageToClientEntity left for it.
// The value is reset at once, so a second half built during the same message gets 999 and not a
// duplicate guid.
unsigned int Tolva_Entity_System::RegisterClientEntity(unsigned int uGuid)
{
    if (uGuid != kuNoGuid)
        return uGuid;
    unsigned int const uTaken = s_uNextClientGuid;
    s_uNextClientGuid = kuNoGuid;
    return uTaken;
}

unsigned int Tolva_Entity_System::GetCreatedByGameGuid()
{
    return s_uNextGameCreatedGuid++;
}

// Moves the run-time counter past a guid already in use, so that it is not handed out again. For
// guids above the level range and a counter at N, registering N + 3 sets it to N + 4, and N + 1
// afterwards changes nothing.
void Tolva_Entity_System::RegisterGameCreatedGuid(unsigned int uGuid)
{
    if (uGuid <= kuHighestLevelGuid || uGuid < s_uNextGameCreatedGuid)
        return;
    // Adding 1 here would wrap the counter to 0, and new entities would then be given guids from
    // the level range.
    if (uGuid == 0xFFFFFFFFu)
    {
        Tolva_CommandConsole::Printf("Entity guid %u cannot be reserved: no run-time guid follows it", uGuid);
        return;
    }
    s_uNextGameCreatedGuid = uGuid + 1;
}

void Tolva_Entity_System::BeginUpdate()
{
    Tolva_StaticMessage_System::Update();
}

void Tolva_Entity_System::UpdateThreadedFunctions()
{
    Tolva_Entity_MultiThreadSystem::DoThreadedUpdate();
}

void Tolva_Entity_System::WaitForThreadedFunctions()
{
    Tolva_Entity_MultiThreadSystem::WaitForThreadedUpdate();
}

void Tolva_Entity_System::Update()
{
    // Server halves update only where a server message handler exists; a machine without one walks
    // just the client list. Where both run, the server pass comes first.
    if (Tolva_Network::GetProjectServerMessageHandler())
        Tolva_Entity_System_Local::UpdateList(Tolva_Entity_Server::s_xUpdateableList);
    Tolva_Entity_System_Local::UpdateList(Tolva_Entity_Client::s_xUpdateableList);
    // Lights that spin or are fixed to other entities are placed once every
    // entity has moved this frame.
    Tolva_Entity_System_Local::ForEachLive(Tolva_ClientEntity_DynamicLight::s_xList,
                                           [](Tolva_ClientEntity_DynamicLight* pxLight) { pxLight->UpdatePositionAfterEntityUpdate(); });
}

void Tolva_Entity_System::EndUpdate()
{
    // Entities destroyed during the frame's updates are deleted here, once the update walks are
    // over.
    FlushDestroyList();
    if (Tolva_Network::IsExternalNetworkActive())
        Tolva_RecentlyDestroyedEntity_System::UpdateLists(Tolva_Timers::GetFrameTime());
}

// The periodic list spreads its updates over several calls, and bFinish asks for all that remain.
// Entities on the constant list make an update on every call, whichever way bFinish stands.
void Tolva_Entity_System::GetClientUpdates(bool bFinish)
{
    if (bFinish)
        GetPeriodicClientUpdateList().FinishClientUpdates();
    else
        GetPeriodicClientUpdateList().DoSomeClientUpdates();
    Tolva_Entity_System_Local::ForEachLive(GetConstantClientUpdateList(),
                                           [](Tolva_Entity_Server* pxEntity) { pxEntity->MakeClientUpdateMessage(); });
    if (!s_bUpdateInactiveClientEntitiesAtEndOfFrame)
        return;
    // Cleared before the walk, so a request raised while it runs is kept for the next call.
    s_bUpdateInactiveClientEntitiesAtEndOfFrame = false;
    // Client halves of server halves that went off with a client update
    // pending are made (from that update) and switched off too.
    Tolva_Entity_System_Local::ForEachLive(Tolva_Entity_Server::s_xList, [](Tolva_Entity_Server* pxEntity) {
        // Left alone are classes without a client half, active entities, those that were in no
        // update list when they went off, and objectives, which ShouldCreateInactiveClientEntity
        // excludes too.
        if (!pxEntity->HasClientEntities() || pxEntity->IsEntityActive() ||
            !(pxEntity->GetServerFlags() & Tolva_Entity_Server::kServerFlagWasInClientUpdateList) ||
            pxEntity->GetClassID() == Tolva_Entity_System_Local::kusClassObjective)
            return;
        unsigned int const uGuid = pxEntity->GetGuid();
        Tolva_Entity_Client* pxClient = Tolva_Entity_System_Local::FindClient(uGuid, true);
        if (!pxClient)
        {
            // The update may be delivered at once and create the client half, hence the second
            // lookup. If it is still null, there is nothing to switch off.
            pxEntity->MakeClientUpdateMessage();
            pxClient = Tolva_Entity_System_Local::FindClient(uGuid, true);
        }
        if (pxClient)
            pxClient->SetEntityActive(false);
    });
}

// Turns the time since the last client updates into the number of per-frame slices the sweep
// should already have behind it.
void Tolva_Entity_System::TakeUpClientUpdateSweepAfterLoad()
{
    float const fFrame = Tolva_Timers::GetFrameTime();
    // Adding 0.5 before the truncating cast rounds to the nearest slice: 2.6 frames of elapsed
    // time give 3.1 and so 3, while 2.4 give 2.9 and so 2. A zero frame time gives 0 slices
    // instead of a division by zero.
    float const fSlices = fFrame > 0.0f ? Tolva_Network::GetTimeSinceLastClientUpdates() / fFrame + 0.5f : 0.0f;
    // The sweep is done by the send frame: no more slices than frames to it.
    float const fMost = fFrame > 0.0f ? Tolva_Network::kfClientUpdateInterval / fFrame : 0.0f;
    GetPeriodicClientUpdateList().TakeUpSweepAfter(static_cast<uint32_t>(std::min(fSlices, fMost)));
}

void Tolva_Entity_System::AddToDestroyList(Tolva_Entity* pxEntity)
{
    if (!pxEntity)
        return;
    // When the array is full the pointer is not kept, only the flag; the flush finds the entity by
    // its destroyed state. An entity must be queued at most once, since the flush deletes every
    // entry.
    if (Tolva_Entity_System_Local::g_uDestroyListLen < kuDestroyListSize)
        Tolva_Entity_System_Local::g_apxDestroyList[Tolva_Entity_System_Local::g_uDestroyListLen++] = pxEntity;
    else
        Tolva_Entity_System_Local::g_bExceededMaxListLen = true;
}

void Tolva_Entity_System::RemoveFromDestroyList(Tolva_Entity* pxEntity)
{
    using namespace Tolva_Entity_System_Local;
    // A running flush takes its entries off itself, and after an overflow the flush does not read
    // the array, so in both cases there is nothing to take out.
    if (g_bFlushingDestroyList || g_bExceededMaxListLen)
        return;
    for (unsigned int u = 0; u < g_uDestroyListLen; ++u)
    {
        if (g_apxDestroyList[u] == pxEntity)
        {
            // The last entry fills the gap, so the order is not kept: taking slot 1 out of four
            // entries moves slot 3 there and leaves three.
            g_apxDestroyList[u] = g_apxDestroyList[--g_uDestroyListLen];
            return;
        }
    }
}

// Shuts down every queued entity before the first is deleted, so that shutdowns can still reach
// one another's entities.
void Tolva_Entity_System::FlushDestroyList()
{
    using namespace Tolva_Entity_System_Local;
    if (g_bFlushingDestroyList)
        return;
    g_bFlushingDestroyList = true;
    if (g_bExceededMaxListLen)
    {
        g_bExceededMaxListLen = false;
        FlushByWalkingTheLists();
    }
    else
    {
        // Runs down from the length at the start. An entity queued by one of these shutdowns lands
        // above u and is not met here; the loop below shuts it down and deletes it.
        for (unsigned int u = g_uDestroyListLen; u-- > 0;)
            g_apxDestroyList[u]->PreDestructionShutdown();
        // The length is read again each time, so entities queued by a destructor are deleted in
        // this same flush; an overflow ends the loop and leaves the rest to the list walk.
        while (g_uDestroyListLen > 0 && !g_bExceededMaxListLen)
        {
            // Popped before the delete, so that the entry is already off the list while the
            // destructor runs.
            Tolva_Entity* const pxEntity = g_apxDestroyList[--g_uDestroyListLen];
            ShutDownIfNeeded(pxEntity);
            delete pxEntity;
        }
        // Shutdowns that queued past the list's end: walk the lists for the rest.
        if (g_bExceededMaxListLen)
        {
            g_bExceededMaxListLen = false;
            FlushByWalkingTheLists();
        }
    }
    // After a list walk the array still holds pointers to deleted entities; a length of 0 puts
    // them out of use.
    g_uDestroyListLen = 0;
    g_bFlushingDestroyList = false;
}

unsigned int Tolva_Entity_System::GetDestroyListLength()
{
    return Tolva_Entity_System_Local::g_uDestroyListLen;
}

// Keeps the guid with the time of its destroy message, so that DeliverMessageToClientEntity can
// refuse a create message that was sent earlier but arrives later.
void Tolva_Entity_System::UnhandledDestroyMessage(unsigned int uGuid, float fTime)
{
    if (Tolva_Network::IsExternalNetworkActive())
        Tolva_RecentlyDestroyedEntity_System::AddDestroyedEntity(uGuid, fTime);
}

void Tolva_Entity_System::ResetRecentlyDestroyedSystem()
{
    Tolva_RecentlyDestroyedEntity_System::Reset();
}

bool Tolva_Entity_System::DeliverMessageToServerEntity(Tolva_Message const* pxMessage)
{
    if (!pxMessage || !Tolva_Network::GetProjectServerMessageHandler())
        return false;
    // The project's hook sees the message first, and true from it ends the delivery before any
    // entity is looked up.
    if (s_pfnProjectDeliverMessageToServerEntity && s_pfnProjectDeliverMessageToServerEntity(pxMessage))
        return true;
    Tolva_Entity_Server* const pxEntity = Tolva_Entity_System_Local::FindServer(pxMessage->uTargetGuid);
    if (!pxEntity || !Tolva_Entity_System_Local::MayNestDelivery())
        return false;
    Tolva_Entity_System_Local::NestedDelivery const xNested;
    // The handler's own answer is ignored: true from this function means that the entity was
    // reached, not that it used the message.
    pxEntity->HandleMessage(pxMessage);
    return true;
}

bool Tolva_Entity_System::DeliverMessageToClientEntity(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    // True here means the message is finished with, though no entity saw it: it is not meant for
    // this client, or a machine that is not the server is not ready for messages.
    if (!Tolva_Network::Project_ShouldMessageBeHandledOnClient(pxMessage) ||
        (!Tolva_Network::IsReadyForMessages() && !Tolva_Network::IsServer()))
        return true;
    float fDestroyedAt = 0.0f;
    if (Tolva_Network::IsExternalNetworkActive() &&
        Tolva_RecentlyDestroyedEntity_System::HasRecentlyBeenDestroyed(pxMessage->uEntityGuid, fDestroyedAt))
    {
        bool const bCreate = pxMessage->usMsgID == Tolva_Entity_System_Local::kusMsgCreateWithPayload ||
                             pxMessage->usMsgID == Tolva_Entity_System_Local::kusMsgCreateFromChunkData;
        // Only a create message stamped later than the destroy gets through. For a guid destroyed
        // at 10.0, a create stamped 9.8 or exactly 10.0 is refused, one stamped 10.2 goes on, and
        // any other message is refused whatever its time.
        if (!bCreate || !(pxMessage->fTime > fDestroyedAt))
            return false;
    }
    if (!Tolva_Entity_System_Local::MayNestDelivery())
        return false;
    Tolva_Entity_System_Local::NestedDelivery const xNested;
    // A destroyed client half keeps its guid until it is flushed: its
    // messages are swallowed rather than creating a second half.
    if (Tolva_Entity_Client* const pxEntity = Tolva_Entity_System_Local::FindClient(pxMessage->uEntityGuid, false))
    {
        if (!pxEntity->IsDestroyed() && !s_bCurrentlyDestroyingAllEntities)
            pxEntity->HandleMessage(pxMessage);
        return true;
    }
    if (s_bCurrentlyDestroyingAllEntities)
        return false;
    // Left for RegisterClientEntity, which the new client half draws its guid from.
    s_uNextClientGuid = pxMessage->uEntityGuid;
    bool const bCreated = ClientCreateEntity(pxMessage);
    // Cleared here as well, because a message that created nothing leaves the guid untaken, and
    // the next client half built without a guid would pick it up.
    s_uNextClientGuid = kuNoGuid;
    return bCreated;
}

bool Tolva_Entity_System::DeliverMessageToPlayerEntity(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    Tolva_Entity_Player* const pxPlayer = Tolva_Entity_Player::s_xList.FindEntity(pxMessage->uTargetGuid, true);
    if (!pxPlayer || !Tolva_Entity_System_Local::MayNestDelivery())
        return false;
    Tolva_Entity_System_Local::NestedDelivery const xNested;
    pxPlayer->HandleMessage(pxMessage);
    return true;
}

bool Tolva_Entity_System::DeliverMessageToOtherPlayers(Tolva_Message const* pxMessage)
{
    // The message's entity guid names the player to leave out; with 999 there, no player is left
    // out.
    return pxMessage && Tolva_Entity_System_Local::DeliverToPlayers(pxMessage, pxMessage->uEntityGuid);
}

bool Tolva_Entity_System::DeliverMessageToAllPlayers(Tolva_Message const* pxMessage)
{
    return pxMessage && Tolva_Entity_System_Local::DeliverToPlayers(pxMessage, kuNoGuid);
}

// Decides what becomes of a message whose guid has no client half. True means the message is
// settled, not that an entity now exists.
bool Tolva_Entity_System::ClientCreateEntity(Tolva_Message const* pxMessage)
{
    using namespace Tolva_Entity_System_Local;
    if (!pxMessage)
        return false;
    // The class registry is asked first, then the project; the switch sees only messages that
    // neither of them took.
    if (Tolva_EntityClass_Registry::CreateClientEntityFromMessage(pxMessage) || Project_ClientCreateEntity(pxMessage))
        return true;
    unsigned short const usClass = pxMessage->usEntityClassification;
    switch (pxMessage->usMsgID)
    {
    case kusMsgClientUpdate:
    case kusMsgContainerUpdateExtended1:
    // 209 + 1 is 210, so together with its neighbours the whole run 209 to 211 is covered.
    case kusMsgContainerUpdateExtended1 + 1:
    case kusMsgContainerUpdatePosAndOri:
        if (usClass == kusClassContainer || usClass == kusClassLookAtTrigger)
        {
            // An update does not create these two classes, so the server is asked for a create
            // message and this update is dropped.
            SendRequestCreateMessage(pxMessage->uEntityGuid, usClass);
            return true;
        }
        return false;
    case kusMsgCutsceneA:
    case kusMsgCutsceneB:
        Tolva_ClientEntity_CutsceneController::CreateFromStartMessage(pxMessage);
        return true;
    case kusMsgAcceptedA:
    case kusMsgAcceptedB:
    case kusMsgAcceptedC:
        return true;
    case kusMsgActivate:
    case kusMsgDeactivate:
        // Going on or off without a client half is accepted for these two classes alone; for
        // others the message counts as undelivered.
        return usClass == kusClassPFXEffect || usClass == kusClassActivatedByMessage;
    case kusMsgDestroy:
        UnhandledDestroyMessage(pxMessage->uEntityGuid, pxMessage->fTime);
        return true;
    default:
        return false;
    }
}

void Tolva_Entity_System::SendRequestCreateMessage(unsigned int uGuid, unsigned short usClassID)
{
    // Guids below the limit are neither asked for nor counted.
    if (uGuid < kuLowestRequestableGuid)
        return;
    s_uLastRequestCreateGuid = uGuid;
    // Counted before the message is made, so the count covers requests for which no message could
    // be created.
    ++s_uRequestCreateCount;
    Tolva_Entity_System_Local::SendRequestCreate(uGuid, usClassID);
}

// Until the pass after loading is done this returns at once, as PostCreateInitialise will reach
// the new half together with the others.
void Tolva_Entity_System::ClientEntityCreatedFromMessage(unsigned int uGuid)
{
    if (!s_bHaveDonePostLoadInitialise)
        return;
    if (Tolva_Entity_Client* const pxEntity = Tolva_Entity_System_Local::FindClient(uGuid, true))
        pxEntity->PostCreateInitialise();
}

// Works out a level entity's client create data ahead of time: a temporary server half is built
// from the record and writes its create stream, and a copy of the bytes is kept under the guid.
// MakeCreateMessage can then send the short message 170 when its stream equals the stored bytes.
void Tolva_Entity_System::AddClientCreateDataFromEntityChunk(unsigned int uGuid, unsigned short usClassID, char const* pcChunkData,
                                                             unsigned int uSize)
{
    // Only guids of the level range are stored, and the first record for a guid stands; later ones
    // are ignored.
    if (uGuid > kuHighestLevelGuid || GetClientCreateFromChunkData(uGuid))
        return;
    // The data comes from a temporary server half built from the record. A
    // half already under this guid (live or awaiting deletion) would take
    // the record or share its table slot with the temporary one: refuse.
    if (Tolva_Entity_Server::s_xList.FindEntity(uGuid, false))
    {
        Tolva_CommandConsole::Printf("Entity %u (class %u): a server entity exists already; its client create data is not stored", uGuid,
                                     static_cast<unsigned>(usClassID));
        return;
    }
    // Gives the stream a real address to point at when there is no chunk data; the size is then 0,
    // so this byte is not part of the record.
    static char const s_cNoData = 0;
    Tolva_Chunk_Memory_Stream xRecord(static_cast<void const*>(pcChunkData ? pcChunkData : &s_cNoData), pcChunkData ? uSize : 0);
    Tolva_Entity_Server* const pxCreated = Tolva_EntityClass_Registry::CreateServerEntityFromChunkStream(usClassID, uGuid, xRecord);
    if (!pxCreated)
        return;
    // Looked up again by guid, since reading the record may have destroyed the half or given it
    // another guid.
    Tolva_Entity_Server* const pxEntity = Tolva_Entity_System_Local::FindServer(uGuid);
    if (pxEntity != pxCreated)
    {
        // Built under another guid (999 takes a run-time one) or destroyed
        // while being read: the temporary half must not stay behind.
        if (!Tolva_EntityHashTable<Tolva_Entity_Server>::IsSkipped(pxCreated))
        {
            // Reached only for a half that is still live; a destroyed one is left to the
            // destroy-list flush, which would otherwise meet a deleted pointer.
            pxCreated->PreDestructionShutdown();
            delete pxCreated;
        }
        return;
    }
    // The same order as in a level load, so the create stream is written from a fully initialised
    // entity.
    pxEntity->InitFromBlueprint();
    pxEntity->PostLoadInitialise();
    Tolva_Chunk_Memory_Stream& rxStream = pxEntity->AcquireCreateStream();
    pxEntity->WriteToClientCreateStream(rxStream);
    // The stream is shared and rewound for each use, so its bytes have to be copied before another
    // entity writes to it.
    unsigned int const uLength = rxStream.GetPosition();
    // At least one byte is asked for, so a class that writes nothing still gets an entry, of
    // length 0. Without memory the result is null rather than an exception.
    unsigned char* const pucCopy = new (std::nothrow) unsigned char[uLength ? uLength : 1];
    // From here the copy belongs to pxData, which is why the failed AddObject below deletes that
    // object alone.
    auto* const pxData = pucCopy ? new (std::nothrow) Tolva_Entity_ClientCreateData(uGuid, pucCopy, uLength) : nullptr;
    if (pxData)
    {
        if (uLength)
            std::memcpy(pucCopy, rxStream.GetBuffer(), uLength);
        if (!Tolva_Entity_System_Local::ClientCreateData().AddObject(pxData))
            delete pxData;
    }
    else
    {
        // Either allocation may have failed; if it was the first, this is a delete[] on null,
        // which does nothing.
        delete[] pucCopy;
        Tolva_CommandConsole::Printf("Entity %u: no memory for %u bytes of client create data", uGuid, uLength);
    }
    // The server flag is tested too, because a half that went off during initialisation has
    // already left the update lists.
    if (pxEntity->IsInClientUpdateLists() || (pxEntity->GetServerFlags() & Tolva_Entity_Server::kServerFlagWasInClientUpdateList))
    {
        // The update becomes the guid's net-message reference state.
        Tolva_Network::SetNextClientUpdateMessageIsForNetMsgReference(true);
        pxEntity->MakeClientUpdateMessage();
        // Switched back at once, so that later updates are not taken for reference states.
        Tolva_Network::SetNextClientUpdateMessageIsForNetMsgReference(false);
    }
    pxEntity->PreDestructionShutdown();
    delete pxEntity;
}

Tolva_Entity_ClientCreateData* Tolva_Entity_System::GetClientCreateFromChunkData(unsigned int uGuid)
{
    return Tolva_Entity_System_Local::ClientCreateData().FindObjectByHashID(uGuid);
}

bool Tolva_Entity_System::RegisterUpdateMessage(unsigned short usMsgID, unsigned short usEntityClassification)
{
    // The first taker wins: the project is asked only when the class registry has no fields for
    // this message and class.
    if (Tolva_EntityClass_Registry::RegisterFieldsForUpdateMessage(usMsgID, usEntityClassification) ||
        Project_RegisterUpdateMessage(usMsgID, usEntityClassification))
        return true;
    // The engine's own layouts (containers, physical objects) register here
    // once their classes are built.
    return false;
}

float Tolva_Entity_System::GetUpdateHeartbeat(unsigned short usMsgID, unsigned short usEntityClassification)
{
    float const fSeconds = Project_GetUpdateHeartbeat(usMsgID, usEntityClassification);
    // Zero from the project stands for no value of its own and selects the default.
    return fSeconds != 0.0f ? fSeconds : kfDefaultUpdateHeartbeat;
}

bool Tolva_Entity_System::ShouldCreateInactiveClientEntity(Tolva_Entity const* pxEntity)
{
    // A null entity counts as one whose inactive client half should be created; of the classes,
    // only objectives are refused.
    return !pxEntity || pxEntity->GetClassID() != Tolva_Entity_System_Local::kusClassObjective;
}

unsigned int Tolva_Entity_System::GetNumServerEntitiesUpdating()
{
    return Tolva_Entity_Server::s_xUpdateableList.GetCount();
}

unsigned int Tolva_Entity_System::GetNumClientEntitiesUpdating()
{
    return Tolva_Entity_Client::s_xUpdateableList.GetCount();
}

unsigned int Tolva_Entity_System::GetNumRenderableEntities()
{
    return Tolva_Entity_Renderable::s_xList.GetCount();
}

Tolva_Entity_PeriodicClientUpdateList& Tolva_Entity_System::GetPeriodicClientUpdateList()
{
    static Tolva_Entity_PeriodicClientUpdateList s_xPeriodicClientUpdateList;
    return s_xPeriodicClientUpdateList;
}

Tolva_EntityHashTable<Tolva_Entity_Server>& Tolva_Entity_System::GetConstantClientUpdateList()
{
    static Tolva_EntityHashTable<Tolva_Entity_Server> s_xConstantClientUpdateList(64);
    return s_xConstantClientUpdateList;
}

// The count goes on past uCapacity, so a result above it shows that the array was too short, and a
// call with null just counts.
unsigned int Tolva_Entity_System::GetServerUpdateOrder(unsigned int* puGuids, unsigned int uCapacity)
{
    unsigned int uCount = 0;
    Tolva_Entity_Server::s_xUpdateableList.StartIteration();
    for (Tolva_Classified_List_It<Tolva_Entity_Server> xIt(Tolva_Entity_Server::s_xUpdateableList, false); xIt.GetCurrent(); xIt.Next())
    {
        if (puGuids && uCount < uCapacity)
            puGuids[uCount] = xIt.GetCurrent()->GetGuid();
        ++uCount;
    }
    Tolva_Entity_Server::s_xUpdateableList.FinishIteration();
    return uCount;
}

void Tolva_Entity_System::PutServerUpdateOrder(unsigned int const* puGuids, unsigned int uCount)
{
    if (!puGuids)
        return;
    // Taken off, then put back last first: each goes in front of its class's
    // group, so the groups and their members stand in the given order.
    std::vector<Tolva_Entity_Server*> xMoved;
    xMoved.reserve(uCount);
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Tolva_Entity_Server* const pxEntity = Tolva_Entity_System_Local::FindServer(puGuids[u]);
        // Guids without a live entity, or whose entity does not update, are passed over. A guid
        // listed twice moves once, as its entity is already off the list the second time.
        if (!pxEntity || !pxEntity->IsOnUpdateableList())
            continue;
        pxEntity->RemoveFromUpdateableList();
        xMoved.push_back(pxEntity);
    }
    // For A, B, C of one class the order of return is C, B, A, each in front of the last, which
    // gives A, B, C. Members of the class that were not named end up behind them.
    for (auto xIt = xMoved.rbegin(); xIt != xMoved.rend(); ++xIt)
        (*xIt)->AddToUpdateableList();
}

void Tolva_Entity_System::BuildEntitiesToCreateList(Tolva_LinkList<unsigned int>& rxGuids)
{
    Tolva_Entity_System_Local::ForEachLive(Tolva_Entity_Server::s_xList, [&rxGuids](Tolva_Entity_Server* pxEntity) {
        // Entities that are switched off are left out of the list.
        if (pxEntity->IsEntityActive())
            rxGuids.PushBack(pxEntity->GetGuid());
    });
}

void Tolva_Entity_System::SendEntityToClient(unsigned int uEntityGuid, unsigned int uPlayerGuid)
{
    Tolva_Entity_Server* const pxEntity = Tolva_Entity_System_Local::FindServer(uEntityGuid);
    if (!pxEntity)
        return;
    // A class with a create message sends it, guaranteed, to that player's machine alone. Other
    // classes make an ordinary client update, which takes no player.
    if (pxEntity->GetHasCreateMessage())
        pxEntity->MakeCreateMessage(uPlayerGuid, true);
    else
        pxEntity->MakeClientUpdateMessage();
}

bool Tolva_Entity_System::GetServerPhysicalObject(unsigned int uGuid, Tolva_Vector_3& rxPosition, float& rfHealth, bool& rbUsesDistanceLOD)
{
    // With no callback set the result is false and the three outputs are left as they were.
    return s_pfnPhysicalObjectPlaceholder && s_pfnPhysicalObjectPlaceholder(uGuid, rxPosition, rfHealth, rbUsesDistanceLOD);
}

void Tolva_Entity_System::Test_Reset()
{
    using namespace Tolva_Entity_System_Local;
    // The queue is forgotten, not flushed: entities in it are not deleted here, and the entity
    // lists are not emptied.
    g_uDestroyListLen = 0;
    g_bExceededMaxListLen = false;
    g_bFlushingDestroyList = false;
    g_uMessageRecursionCount = 0;
    s_uNextGameCreatedGuid = kuFirstGameCreatedGuid;
    s_xPhysicalObjectOrientationPlaceholder = {};
    s_uNextClientGuid = kuNoGuid;
    s_bHaveDonePostLoadInitialise = false;
    s_bCurrentlyDestroyingAllEntities = false;
    s_bUpdateInactiveClientEntitiesAtEndOfFrame = false;
    s_pfnProjectDeliverMessageToServerEntity = nullptr;
    s_pfnProjectHandleRadialForceMessage = nullptr;
    s_pfnProjectApplyRadialForceMessage = nullptr;
    SetWorldObjects(nullptr);
    Tolva_RecentlyDestroyedEntity_System::Reset();
    FreeClientCreateData();
}
