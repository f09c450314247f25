/*
 * Chooses what enemy force to spawn and where, then brings it into play through the installed
 * neighbours. A request comes in one of two ways: SpawnFromCategories picks a container near the
 * players and then a random record that suits it, while SpawnWave is given a record and picks one
 * of its containers. Both end in Spawn, which places vehicles, fills their seats and sends the
 * remaining infantry on foot under one squad. The records are kept in one list per player count,
 * and are loaded and saved together with a brain that the manager owns and feeds with messages.
 * Tuning and fallback containers are gathered again after each load, since they come from the
 * world and not from the record.
 */
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_SpawnManager.h"

#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_SpawnManager_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_SpawnManager.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_BrainInterface.h"
#include "Tolva/Independent/Entity/Tolva_Entity_ListMembership.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <algorithm>
#include <cmath>
#include <new>

Tolva_EntityHashTable<ZT_ServerEntity_SpawnManager> ZT_ServerEntity_SpawnManager::s_xList(8);
// Points at the manager constructed last. When that one is destroyed it becomes null; it does not
// go back to an earlier manager that is still alive.
ZT_ServerEntity_SpawnManager* ZT_ServerEntity_SpawnManager::s_pxSpawnManagerInstance = nullptr;

namespace ZT_ServerEntity_SpawnManager_Local
{
namespace
{
constexpr unsigned short kusMsgActivate = 3;
constexpr unsigned short kusMsgDeactivate = 4;
// Shared marker for no container, spawn point, node, vehicle, actor or squad. It is compared with
// guids directly, so no real guid may have this value.
constexpr unsigned int kuNone = 999;
// The smallest stored spawn record: its version alone.
constexpr unsigned int kuMinRecordBytes = 4;

// The brain's questions: a manager of that guid exists, and whether the
// game runs survival waves picks its tree.
class BrainNeighbours final : public ZT_SpawnManager_BrainNeighbours
{
public:
    bool FindSpawnManager(unsigned int uGuid, unsigned int& ruMode) const override
    {
        // ruMode is written only when the manager is found. The mode comes from the game as a
        // whole, so every manager gets the same one.
        if (!ZT_ServerEntity_SpawnManager::Find(uGuid))
            return false;
        ruMode = ZT_SpawnManager_Neighbours::Get().IsSurvival() ? 1u : 0u;
        return true;
    }
};

// Stays squared to save a root, so it must be compared with squared limits such as
// m_fInfantryPreferenceDistanceSq.
float DistanceSq(Tolva_Vector_3 const& rxA, Tolva_Vector_3 const& rxB)
{
    Tolva_Vector_3 const xD = rxA - rxB;
    return xD.x * xD.x + xD.y * xD.y + xD.z * xD.z;
}

// Zero for other classes makes SpawnPassengers seat nobody, which leaves the infantry to arrive on
// foot.
unsigned int SeatsOf(unsigned short usClassID)
{
    if (usClassID == ZT_ServerEntity_SpawnManager::kusTruckClass)
        return ZT_ServerEntity_SpawnManager::kuTruckSeats;
    if (usClassID == ZT_ServerEntity_SpawnManager::kusHalfTrackClass)
        return ZT_ServerEntity_SpawnManager::kuHalfTrackSeats;
    return 0;
}

// Whether a container keeps the rules of its view and distance for every
// player (and, keeping its distance, from every uncaptured command post).
bool IsOutOfPlayersReach(ZT_SpawnContainerView const& rxContainer, std::vector<ZT_SpawnPlayerView> const& rxPlayers)
{
    for (ZT_SpawnPlayerView const& rxPlayer : rxPlayers)
    {
        float fDistance = 0.0f;
        // The distance is filled in even when the player cannot see the container, so the distance
        // rule below can use it either way.
        bool const bSees = ZT_ServerEntity_SpawnManager::CanPlayerSeeContainer(rxContainer, rxPlayer, fDistance);
        if (rxContainer.bNotInPlayerView && bSees)
            return false;
        // A player standing exactly at the limit still counts as too close: with a limit of 30, a
        // distance of 30 fails and 30.1 passes.
        if (rxContainer.bKeepDistance && fDistance <= rxContainer.fDistance)
            return false;
    }
    return !rxContainer.bKeepDistance ||
           !ZT_SpawnManager_Neighbours::Get().IsUncapturedCommandPostWithin(rxContainer.xPosition, rxContainer.fDistance);
}
} // namespace
} // namespace ZT_ServerEntity_SpawnManager_Local

// ---------------------------------------------------------------------------
// Life cycle

ZT_ServerEntity_SpawnManager::ZT_ServerEntity_SpawnManager(unsigned int uGuid) : Tolva_Entity_Server(kusClassID, uGuid)
{
    SetNeverUpdateClient();
    Tolva_Entity_ListMembership<ZT_ServerEntity_SpawnManager>::JoinTable(s_xList, this, "spawn manager");
    s_pxSpawnManagerInstance = this;
}

ZT_ServerEntity_SpawnManager::~ZT_ServerEntity_SpawnManager()
{
    // The brain goes while the manager is still in the table and whole, because its interface
    // refers back to this object. If PreDestructionShutdown already ran, this call finds null
    // pointers and does nothing.
    ShutdownAndDestroyBrain();
    Tolva_Entity_ListMembership<ZT_ServerEntity_SpawnManager>::LeaveTable(s_xList, this);
    if (s_pxSpawnManagerInstance == this)
        s_pxSpawnManagerInstance = nullptr;
}

Tolva_Entity_Server* ZT_ServerEntity_SpawnManager::Create(unsigned int uGuid)
{
    // The brain is made here, not in the constructor. The result is null if the manager cannot be
    // allocated, but a manager whose brain could not be allocated is still returned, so the code
    // elsewhere tests m_pxBrain.
    ZT_ServerEntity_SpawnManager* const pxManager = new (std::nothrow) ZT_ServerEntity_SpawnManager(uGuid);
    if (pxManager && !pxManager->m_pxBrain)
        pxManager->CreateAndInitialiseBrain();
    return pxManager;
}

void ZT_ServerEntity_SpawnManager::InstallBrainNeighbours()
{
    // Static so that the installed address stays valid after this function returns. The object has
    // no state, so all managers can share it.
    static ZT_ServerEntity_SpawnManager_Local::BrainNeighbours s_xNeighbours;
    ZT_SpawnManager_BrainNeighbours::Install(&s_xNeighbours);
}

unsigned int ZT_ServerEntity_SpawnManager::GetNumPlayers()
{
    unsigned int uCount = 1;
    // When the lobby gives no answer the game counts as single player, whatever uCount was left
    // holding.
    return ZT_SpawnManager_Neighbours::Get().GetLobbyPlayerCount(uCount) ? uCount : 1u;
}

void ZT_ServerEntity_SpawnManager::CreateAndInitialiseBrain()
{
    if (m_pxBrain)
        return;
    // The interface must exist before the brain, which is built with a pointer to it. An existing
    // brain makes the whole call a no-op, so both Create and the record reader can call it.
    m_pxBrainInterface.reset(new (std::nothrow) ZT_SpawnManager_BrainInterface(*this));
    if (!m_pxBrainInterface)
        return;
    m_pxBrain.reset(new (std::nothrow) ZT_Brain_SpawnManager(m_pxBrainInterface.get()));
    if (m_pxBrain)
        m_pxBrain->Initialise();
}

void ZT_ServerEntity_SpawnManager::ShutdownAndDestroyBrain()
{
    if (m_pxBrain)
        m_pxBrain->Shutdown();
    // The brain is released before its interface, the reverse of creation, so it never holds a
    // pointer to a deleted interface.
    m_pxBrain.reset();
    m_pxBrainInterface.reset();
}

bool ZT_ServerEntity_SpawnManager::SetBrainActive(bool bActive)
{
    if (!m_pxBrain)
        return false;
    Tolva_Message xMessage;
    xMessage.usMsgID = bActive ? ZT_ServerEntity_SpawnManager_Local::kusMsgActivate : ZT_ServerEntity_SpawnManager_Local::kusMsgDeactivate;
    xMessage.uTargetGuid = GetGuid();
    xMessage.uEntityGuid = GetGuid();
    // The message goes straight to the brain and not through HandleMessage, so it is not passed on
    // to the Axis team brain. True means that a brain received it, not that it acted on it.
    m_pxBrain->DoHandleMessage(&xMessage);
    return true;
}

void ZT_ServerEntity_SpawnManager::PreDestructionShutdown()
{
    ShutdownAndDestroyBrain();
    Tolva_Entity_Server::PreDestructionShutdown();
}

void ZT_ServerEntity_SpawnManager::ResumeBrainsAfterCheckpointLoad()
{
    s_xList.ForEach([](ZT_ServerEntity_SpawnManager* pxManager) {
        if (pxManager->IsDestroyed())
            return;
        // Refreshed before the brain resumes, so anything the brain spawns on resuming uses the
        // containers of the loaded world. Destroyed managers still in the table are skipped.
        pxManager->TakeTuningAndFallbacks();
        if (pxManager->m_pxBrain)
            pxManager->m_pxBrain->ResumeAfterLoad();
    });
}

void ZT_ServerEntity_SpawnManager::PostLoadInitialise()
{
    // The brain is activated before its own post-load step. The tuning is taken last, and also
    // when there is no brain.
    SetBrainActive(true);
    if (m_pxBrain)
        m_pxBrain->PostLoadInitialise();
    Tolva_Entity_Server::PostLoadInitialise();
    TakeTuningAndFallbacks();
}

void ZT_ServerEntity_SpawnManager::TakeTuningAndFallbacks()
{
    // If the blueprint is missing the current distance is kept; if just the parameter is missing
    // the default is used. The distance is stored squared, so 20 becomes 400 and can be compared
    // with DistanceSq directly.
    if (Tolva_Blueprint const* pxTuning = Tolva_Blueprint_System::GetBlueprintByHashID(kuTuningBlueprintType, kuTuningBlueprint))
    {
        float const fDistance = pxTuning->GetParameterAsFloat(kuParamInfantryPreference, kfDefaultInfantryPreferenceDistance);
        m_fInfantryPreferenceDistanceSq = fDistance * fDistance;
    }
    std::vector<ZT_SpawnContainerView> xContainers;
    ZT_SpawnManager_Neighbours::Get().GetContainers(xContainers);
    // This runs after every load, so the list is emptied first; otherwise the guids would pile up
    // and stale containers would stay in the draw.
    m_xFallbackContainerGuids.clear();
    for (ZT_SpawnContainerView const& rxContainer : xContainers)
        if (rxContainer.bFallback)
            m_xFallbackContainerGuids.push_back(rxContainer.uGuid);
}

bool ZT_ServerEntity_SpawnManager::HandleMessage(Tolva_Message const* pxMessage)
{
    // Both ends of the range belong to the brain. Null and everything outside the range go to the
    // base class.
    if (!pxMessage || pxMessage->usMsgID < kusFirstBrainMessage || pxMessage->usMsgID > kusLastBrainMessage)
        return Tolva_Entity_Server::HandleMessage(pxMessage);
    if (m_pxBrain)
        m_pxBrain->DoHandleMessage(pxMessage);
    // Forwarded even if this manager has no brain, and reported as handled, so the base class does
    // not see messages in the brain's range.
    ZT_SpawnManager_Neighbours::Get().SendToAxisTeamBrain(pxMessage);
    return true;
}

std::vector<ZT_SpawnRecord>& ZT_ServerEntity_SpawnManager::GetRecordList(unsigned int uPlayers)
{
    // Lists are stored from index 0 for one player. A count of 0 or 1 gives index 0, and a count
    // above kuNumRecordLists gives the last list.
    return m_axRecordLists[std::clamp(uPlayers, 1u, kuNumRecordLists) - 1];
}

std::vector<ZT_SpawnRecord> const& ZT_ServerEntity_SpawnManager::GetRecordList(unsigned int uPlayers) const
{
    return m_axRecordLists[std::clamp(uPlayers, 1u, kuNumRecordLists) - 1];
}

// ---------------------------------------------------------------------------
// Choosing what and where

bool ZT_ServerEntity_SpawnManager::SpawnFromCategories(unsigned int uMinCategory, unsigned int uMaxCategory, unsigned int uNearGuid)
{
    // Sent before any check, so listeners hear of the request even when nothing can be spawned.
    SendMessagesForEvent(kiEventSpawnRequested);
    unsigned int uContainer = ZT_ServerEntity_SpawnManager_Local::kuNone;
    bool bVehicles = false;
    if (!GetBestSpawnPointContainer(uContainer, bVehicles, uNearGuid))
        return false;
    std::vector<ZT_SpawnRecord const*> xList;
    // The container's kind is settled first and the records are filtered to match it. If no record
    // fits, the request fails; the other kind of container is not tried.
    BuildSpawnList(xList, bVehicles, uMinCategory, uMaxCategory);
    if (xList.empty())
        return false;
    // The list is not empty, so the record is not null and the result of Spawn needs no check.
    // True means a record was chosen, not that every unit in it appeared.
    Spawn(ChooseRecordToSpawn(xList), uContainer, uNearGuid);
    return true;
}

// Keeps the nearest active container of each kind, then decides between the two. On false
// ruContainer is untouched, but rbVehicles may already have been written.
bool ZT_ServerEntity_SpawnManager::GetBestSpawnPointContainer(unsigned int& ruContainer, bool& rbVehicles, unsigned int uNearGuid) const
{
    ZT_SpawnManager_Neighbours& rxNeighbours = ZT_SpawnManager_Neighbours::Get();
    std::vector<ZT_SpawnPlayerView> xPlayers;
    rxNeighbours.GetPlayers(xPlayers);
    // Also protects the mean below from a division by zero.
    if (xPlayers.empty())
        return false;
    Tolva_Vector_3 xMean(0.0f, 0.0f, 0.0f);
    for (ZT_SpawnPlayerView const& rxPlayer : xPlayers)
        xMean = xMean + rxPlayer.xPosition;
    xMean = xMean * (1.0f / static_cast<float>(xPlayers.size()));
    Tolva_Vector_3 xNear;
    bool const bHasNear = rxNeighbours.FindObjectPosition(uNearGuid, xNear);
    std::vector<ZT_SpawnContainerView> xContainers;
    rxNeighbours.GetContainers(xContainers);
    ZT_SpawnContainerView const* pxVehicle = nullptr;
    ZT_SpawnContainerView const* pxInfantry = nullptr;
    float fVehicleSq = 0.0f, fInfantrySq = 0.0f;
    for (ZT_SpawnContainerView const& rxContainer : xContainers)
    {
        if (!rxContainer.bActive)
            continue;
        bool const bVehicle = rxContainer.bHasVehicleSpawnPoints;
        // Vehicle containers are measured from the players' mean position. Infantry containers are
        // measured from the near object if it exists, and otherwise from the mean too.
        float const fSq = ZT_ServerEntity_SpawnManager_Local::DistanceSq(rxContainer.xPosition, !bVehicle && bHasNear ? xNear : xMean);
        // References to the pointer and distance of this container's kind, so one comparison
        // serves both. On a tie the earlier container stays.
        ZT_SpawnContainerView const*& rpxKept = bVehicle ? pxVehicle : pxInfantry;
        float& rfKeptSq = bVehicle ? fVehicleSq : fInfantrySq;
        if (!rpxKept || fSq < rfKeptSq)
        {
            rpxKept = &rxContainer;
            rfKeptSq = fSq;
        }
    }
    // Infantry wins whenever its container is within the preference distance, however close the
    // vehicle one is. With a preference of 20 (400 squared), infantry at 15 gives 225 and wins
    // over a vehicle container at 5; at 25 it gives 625 and the vehicle container is taken.
    // Without a vehicle container, infantry is used at any distance.
    rbVehicles = pxVehicle && !(pxInfantry && fInfantrySq <= m_fInfantryPreferenceDistanceSq);
    ZT_SpawnContainerView const* const pxChosen = rbVehicles ? pxVehicle : pxInfantry;
    if (!pxChosen)
        return false;
    ruContainer = pxChosen->uGuid;
    return true;
}

void ZT_ServerEntity_SpawnManager::BuildSpawnList(std::vector<ZT_SpawnRecord const*>& rxOut, bool bVehicles, unsigned int uMinCategory,
                                                  unsigned int uMaxCategory) const
{
    rxOut.clear();
    // Both category bounds are inclusive, and a minimum above the maximum matches nothing. The
    // pointers lead into the manager's own lists, so they become invalid once those are reloaded.
    for (ZT_SpawnRecord const& rxRecord : GetRecordList(GetNumPlayers()))
        if (rxRecord.Category >= uMinCategory && rxRecord.Category <= uMaxCategory && rxRecord.HasVehicleSpawnEntry() == bVehicles)
            rxOut.push_back(&rxRecord);
}

ZT_SpawnRecord const* ZT_ServerEntity_SpawnManager::ChooseRecordToSpawn(std::vector<ZT_SpawnRecord const*> const& rxList) const
{
    // An empty list has no valid index to draw, so it is answered before the generator is asked.
    if (rxList.empty())
        return nullptr;
    return rxList[Tolva_Random::s_xSharedGenerator.GetIntBelow(static_cast<uint32_t>(rxList.size()))];
}

unsigned int ZT_ServerEntity_SpawnManager::ChooseRndContainerFromList(std::vector<unsigned int> const& rxList)
{
    if (rxList.empty())
        return ZT_ServerEntity_SpawnManager_Local::kuNone;
    return rxList[Tolva_Random::s_xSharedGenerator.GetIntBelow(static_cast<uint32_t>(rxList.size()))];
}

unsigned int ZT_ServerEntity_SpawnManager::ChooseSpawnContainerForWave(ZT_SpawnRecord const* pxRecord) const
{
    // Draws from the record's containers without regard to the players. A null record and an empty
    // container list both give kuNone.
    return pxRecord ? ChooseRndContainerFromList(pxRecord->ContainerGuids) : ZT_ServerEntity_SpawnManager_Local::kuNone;
}

bool ZT_ServerEntity_SpawnManager::CanPlayerSeeContainer(ZT_SpawnContainerView const& rxContainer, ZT_SpawnPlayerView const& rxPlayer,
                                                         float& rfDistance)
{
    // Tests the angle between the look direction and the line to the container, height included.
    // Walls and other cover play no part. rfDistance is set on every path.
    Tolva_Vector_3 const xTo = rxContainer.xPosition - rxPlayer.xPosition;
    rfDistance = std::sqrt(xTo.x * xTo.x + xTo.y * xTo.y + xTo.z * xTo.z);
    Tolva_Vector_3 const& rxLook = rxPlayer.xLookDirection;
    float const fLook = std::sqrt(rxLook.x * rxLook.x + rxLook.y * rxLook.y + rxLook.z * rxLook.z);
    // Without a direction there is no angle to measure.
    if (!(rfDistance > 0.0f) || !(fLook > 0.0f))
        return false;
    // Dividing by both lengths means the look direction need not be normalised. Looking along (0,
    // 0, 1) at an offset of (3, 0, 3) gives 3 / 4.24 = 0.707, an angle of about 0.785 radians.
    float const fCos = (xTo.x * rxLook.x + xTo.y * rxLook.y + xTo.z * rxLook.z) / (rfDistance * fLook);
    // Rounding can push the cosine just past 1 for a container straight ahead. Without the clamp
    // acos would return NaN, the comparison would be false and the container would count as
    // unseen.
    return std::acos(std::clamp(fCos, -1.0f, 1.0f)) < kfViewHalfAngle;
}

unsigned int ZT_ServerEntity_SpawnManager::ChooseSpawnContainerUsingPlayerFOV(ZT_SpawnRecord const* pxRecord) const
{
    if (!pxRecord || pxRecord->ContainerGuids.empty())
        return ZT_ServerEntity_SpawnManager_Local::kuNone;
    ZT_SpawnManager_Neighbours& rxNeighbours = ZT_SpawnManager_Neighbours::Get();
    std::vector<ZT_SpawnPlayerView> xPlayers;
    rxNeighbours.GetPlayers(xPlayers);
    std::vector<unsigned int> xQualifying;
    for (unsigned int uGuid : pxRecord->ContainerGuids)
    {
        ZT_SpawnContainerView xContainer;
        // A guid that no longer leads to a container drops out here along with those the players
        // can see or are too close to.
        if (rxNeighbours.FindContainer(uGuid, xContainer) && ZT_ServerEntity_SpawnManager_Local::IsOutOfPlayersReach(xContainer, xPlayers))
            xQualifying.push_back(uGuid);
    }
    if (!xQualifying.empty())
        return ChooseRndContainerFromList(xQualifying);
    // With no qualifying container, the draw falls to the fallback containers, and if there are
    // none, to the record's own list despite the failed rules. A record with containers therefore
    // always gets a guid.
    return ChooseRndContainerFromList(m_xFallbackContainerGuids.empty() ? pxRecord->ContainerGuids : m_xFallbackContainerGuids);
}

bool ZT_ServerEntity_SpawnManager::SpawnWave(ZT_SpawnRecord const* pxRecord, bool bUseFieldOfView)
{
    SendMessagesForEvent(kiEventSpawnRequested);
    if (!pxRecord)
        return false;
    unsigned int const uContainer = bUseFieldOfView ? ChooseSpawnContainerUsingPlayerFOV(pxRecord) : ChooseSpawnContainerForWave(pxRecord);
    ZT_SpawnContainerView xContainer;
    // The draw may return a guid whose container is gone, so it is looked up before spawning. Just
    // the success of the lookup matters; the view it fills is not used.
    if (uContainer == ZT_ServerEntity_SpawnManager_Local::kuNone || !ZT_SpawnManager_Neighbours::Get().FindContainer(uContainer, xContainer))
        return false;
    return Spawn(pxRecord, uContainer, ZT_ServerEntity_SpawnManager_Local::kuNone);
}

// ---------------------------------------------------------------------------
// Spawning

void ZT_ServerEntity_SpawnManager::RandomiseInfantryBPHashes(std::vector<unsigned int>& rxHashes)
{
    if (rxHashes.size() < 2)
        return;
    // Visits the indexes in a shuffled order until GetNext returns -1.
    Tolva_PrimeSearch xOrder(static_cast<int>(rxHashes.size()));
    xOrder.SetStartPoint(0, true);
    std::vector<unsigned int> xShuffled;
    xShuffled.reserve(rxHashes.size());
    for (int i = xOrder.GetNext(); i != -1; i = xOrder.GetNext())
        xShuffled.push_back(rxHashes[static_cast<size_t>(i)]);
    // The new order is adopted only if it has as many entries as the old one; an incomplete walk
    // leaves the list unchanged, so no soldier is lost.
    if (xShuffled.size() == rxHashes.size())
        rxHashes.swap(xShuffled);
}

bool ZT_ServerEntity_SpawnManager::Spawn(ZT_SpawnRecord const* pxRecord, unsigned int uContainer, unsigned int uNearGuid)
{
    if (!pxRecord)
        return false;
    ZT_SpawnManager_Neighbours& rxNeighbours = ZT_SpawnManager_Neighbours::Get();
    std::vector<unsigned int> xVehicles, xInfantry;
    pxRecord->GetVehiclesAndInfantryToSpawn(xVehicles, xInfantry);
    // Shuffled before any seat is filled, so which soldiers ride and which walk varies. Vehicles
    // keep the record's order.
    RandomiseInfantryBPHashes(xInfantry);
    // A record without infantry creates no squad, so no empty one is left behind. Passengers and
    // infantry on foot share this single squad.
    unsigned int const uSquad = xInfantry.empty() ? ZT_ServerEntity_SpawnManager_Local::kuNone : rxNeighbours.CreateSquad();
    // Index of the next soldier not yet placed, carried from vehicle to vehicle. With six soldiers
    // and one vehicle that seats four, it goes from 0 to 4 and SpawnInfantry places soldiers 4 and
    // 5.
    unsigned int uNextIndex = 0;
    unsigned int uSpawnedVehicles = 0;
    for (unsigned int uHash : xVehicles)
    {
        unsigned int uPoint = ZT_ServerEntity_SpawnManager_Local::kuNone, uNode = ZT_ServerEntity_SpawnManager_Local::kuNone;
        // The point is asked for by the number of vehicles spawned so far, so a vehicle that fails
        // does not use up a point and the next one asks with the same number.
        if (!rxNeighbours.GetVehicleSpawnPoint(uContainer, uSpawnedVehicles, uNearGuid, uPoint, uNode))
            continue;
        unsigned short usClassID = 0;
        unsigned int const uVehicle = SpawnVehicle(uHash, uPoint, usClassID);
        if (uVehicle == ZT_ServerEntity_SpawnManager_Local::kuNone)
            continue;
        ++uSpawnedVehicles;
        if (uNode != ZT_ServerEntity_SpawnManager_Local::kuNone)
            rxNeighbours.SetVehicleTargetGamescene(uVehicle, uNode);
        if (uNextIndex < xInfantry.size())
            uNextIndex = SpawnPassengers(uVehicle, usClassID, uPoint, uNextIndex, xInfantry, uSquad);
    }
    SpawnInfantry(uNextIndex, xInfantry, uContainer, uSquad);
    // Sent even if some or all of the units failed to appear; listeners learn that the attempt is
    // over, not what it produced.
    SendMessagesForEvent(kiEventSpawnFinished);
    return true;
}

unsigned int ZT_ServerEntity_SpawnManager::SpawnVehicle(unsigned int uHash, unsigned int uPoint, unsigned short& rusClassID)
{
    ZT_SpawnManager_Neighbours& rxNeighbours = ZT_SpawnManager_Neighbours::Get();
    // Checked before spawning so that an unknown blueprint is never handed to the spawn point.
    if (!rxNeighbours.BlueprintExists(ZT_SpawnRecord::kuVehicleType, uHash))
        return ZT_ServerEntity_SpawnManager_Local::kuNone;
    unsigned int const uGuid = rxNeighbours.SpawnFromPoint(uPoint, ZT_SpawnRecord::kuVehicleType, uHash);
    // Anything else it spawned stays in play but is not this manager's vehicle.
    if (uGuid == ZT_ServerEntity_SpawnManager_Local::kuNone || !rxNeighbours.PrepareSpawnedVehicle(uGuid, rusClassID))
        return ZT_ServerEntity_SpawnManager_Local::kuNone;
    // Counts vehicles that both spawned and could be prepared. Passengers and infantry on foot do
    // not add to it. The value is saved with the record.
    ++m_iSpawnCounter;
    return uGuid;
}

unsigned int ZT_ServerEntity_SpawnManager::SpawnPassengers(unsigned int uVehicle, unsigned short usClassID, unsigned int uPoint,
                                                           unsigned int uNextIndex, std::vector<unsigned int> const& rxHashes,
                                                           unsigned int uSquad)
{
    ZT_SpawnManager_Neighbours& rxNeighbours = ZT_SpawnManager_Neighbours::Get();
    unsigned int const uSeats = ZT_ServerEntity_SpawnManager_Local::SeatsOf(usClassID);
    // Returning the index unchanged leaves these soldiers for the next vehicle or for
    // SpawnInfantry.
    if (uSquad == ZT_ServerEntity_SpawnManager_Local::kuNone || uSeats == 0)
        return uNextIndex;
    // Unsigned, so uNextIndex must not exceed the list size or this wraps around. Spawn calls in
    // only while soldiers remain.
    unsigned int const uLeft = static_cast<unsigned int>(rxHashes.size()) - uNextIndex;
    for (unsigned int uSeat = 0; uSeat < uSeats && uSeat < uLeft && uNextIndex < rxHashes.size(); ++uSeat)
    {
        unsigned int const uActor = rxNeighbours.SpawnFromPoint(uPoint, ZT_SpawnRecord::kuActorType, rxHashes[uNextIndex]);
        // The seat stays empty and the same soldier is tried in the next one. With four seats and
        // a failure at seat 1, soldiers 0, 1 and 2 take seats 0, 2 and 3, and 3 is returned.
        if (uActor == ZT_ServerEntity_SpawnManager_Local::kuNone)
            continue;
        rxNeighbours.SetPassenger(uVehicle, uSeat, uActor);
        rxNeighbours.PrepareSpawnedActor(uActor, uSquad, true);
        ++uNextIndex;
    }
    return uNextIndex;
}

void ZT_ServerEntity_SpawnManager::SpawnInfantry(unsigned int uFirst, std::vector<unsigned int> const& rxHashes, unsigned int uContainer,
                                                 unsigned int uSquad)
{
    ZT_SpawnManager_Neighbours& rxNeighbours = ZT_SpawnManager_Neighbours::Get();
    unsigned int uSpawned = 0;
    // One attempt per remaining soldier keeps the loop finite even if every spawn fails. An index
    // equal to the list size, when all are seated, gives no attempts.
    for (unsigned int uAttempt = uFirst; uAttempt < rxHashes.size(); ++uAttempt)
    {
        unsigned int uPoint = ZT_ServerEntity_SpawnManager_Local::kuNone;
        // Moves on only after a success. uSpawned never exceeds the attempts already made, so the
        // index stays at or below uAttempt and inside the list.
        unsigned int const uHash = rxHashes[uFirst + uSpawned];
        if (!rxNeighbours.GetInfantrySpawnPoint(uContainer, uSpawned, uPoint) || !rxNeighbours.BlueprintExists(ZT_SpawnRecord::kuActorType, uHash))
            continue;
        unsigned int const uActor = rxNeighbours.SpawnFromPoint(uPoint, ZT_SpawnRecord::kuActorType, uHash);
        if (uActor == ZT_ServerEntity_SpawnManager_Local::kuNone)
            continue;
        rxNeighbours.PrepareSpawnedActor(uActor, uSquad, false);
        ++uSpawned;
    }
}

// ---------------------------------------------------------------------------
// Records

bool ZT_ServerEntity_SpawnManager::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        // The reader lives in its own block so that it is gone before the base class reads from
        // the same stream. The same pattern is used for each value read here.
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
        {
            Tolva_CommandConsole::Printf("Spawn manager %u: record cut short before its version", GetGuid());
            return false;
        }
    }
    // An older record is accepted with nothing taken from it but its version, so the manager keeps
    // its present state.
    if (uVersion < kuRecordVersion)
        return true;
    if (!Tolva_Entity_Server::ReadFromChunkStream(rxStream))
        return false;
    bool bBrain = false;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.ReadBool(bBrain))
        {
            Tolva_CommandConsole::Printf("Spawn manager %u: record cut short before its brain", GetGuid());
            return false;
        }
    }
    if (bBrain)
    {
        // Does nothing if Create already made the brain. It is needed when that failed or the
        // brain was shut down, since the brain's data comes next in the stream.
        CreateAndInitialiseBrain();
        if (!m_pxBrain || !m_pxBrain->ReadFromChunkStream(rxStream))
        {
            Tolva_CommandConsole::Printf("Spawn manager %u: brain record refused", GetGuid());
            return false;
        }
    }
    return ReadRecordLists(rxStream);
}

bool ZT_ServerEntity_SpawnManager::ReadRecordLists(Tolva_Chunk_Stream& rxStream)
{
    int iCounter = 0;
    // Everything is read into locals first, so a failure partway leaves the manager's present
    // counter and lists intact. The base class and brain have already been read by then and are
    // not rolled back.
    std::vector<ZT_SpawnRecord> axLists[kuNumRecordLists];
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(iCounter))
        {
            Tolva_CommandConsole::Printf("Spawn manager %u: record cut short before its spawn counter", GetGuid());
            return false;
        }
    }
    for (std::vector<ZT_SpawnRecord>& rxList : axLists)
    {
        unsigned int uCount = 0;
        {
            Tolva_RecordReader xIn(rxStream);
            if (!xIn.Read(uCount))
            {
                Tolva_CommandConsole::Printf("Spawn manager %u: record cut short before a spawn record count", GetGuid());
                return false;
            }
            // Checked before the resize, so that a damaged count cannot trigger a huge allocation.
            // A count of 1000, for example, needs at least 4000 bytes left in the record.
            if (!xIn.HasRoomFor(uCount, ZT_ServerEntity_SpawnManager_Local::kuMinRecordBytes))
            {
                Tolva_CommandConsole::Printf("Spawn manager %u: spawn record count %u does not fit the record", GetGuid(), uCount);
                return false;
            }
        }
        rxList.resize(uCount);
        for (ZT_SpawnRecord& rxRecord : rxList)
            if (!rxRecord.ReadFromChunkStream(rxStream))
            {
                Tolva_CommandConsole::Printf("Spawn manager %u: spawn record refused", GetGuid());
                return false;
            }
    }
    // Reached once all lists have been read, so the counter and the lists change together.
    m_iSpawnCounter = iCounter;
    for (unsigned int u = 0; u < kuNumRecordLists; ++u)
        m_axRecordLists[u] = std::move(axLists[u]);
    return true;
}

void ZT_ServerEntity_SpawnManager::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The order must match ReadFromChunkStream step for step: version, base class, brain flag,
    // brain, counter, lists. The number of lists is not written, so changing kuNumRecordLists
    // changes the layout.
    rxStream << kuRecordVersion;
    Tolva_Entity_Server::WriteToChunkStream(rxStream);
    // Tells the reader whether brain data follows; without it the counter could not be told from
    // the start of a brain.
    rxStream << static_cast<unsigned char>(m_pxBrain ? 1 : 0);
    if (m_pxBrain)
        m_pxBrain->WriteToChunkStream(rxStream);
    rxStream << m_iSpawnCounter;
    for (std::vector<ZT_SpawnRecord> const& rxList : m_axRecordLists)
    {
        // Cast to a fixed type because the width of size_t differs between platforms and the
        // reader expects an unsigned int.
        rxStream << static_cast<unsigned int>(rxList.size());
        for (ZT_SpawnRecord const& rxRecord : rxList)
            rxRecord.WriteToChunkStream(rxStream);
    }
}
