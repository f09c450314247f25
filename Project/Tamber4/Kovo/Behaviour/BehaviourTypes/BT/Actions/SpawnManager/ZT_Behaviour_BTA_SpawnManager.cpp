/*
 * Turns spawn messages into spawns by the manager entity that owns the brain. In both actions
 * HandleMessage does no spawning: it records a request or selects a wave, and a later update does
 * the work. The single-player action tries the spawn categories in an order set by how many
 * enemies are engaged. The survival action announces the wave's enemy count at once, then builds a
 * list of pending records at its next Update and works it off as they fall due. The world is
 * reached through ZT_SpawnManagerNodes_Neighbours, which also owns the records, so this code keeps
 * indices and fetches the list anew.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/SpawnManager/ZT_Behaviour_BTA_SpawnManager.h"

#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_SpawnRecord.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/SpawnManager/ZT_SpawnManagerNodes_Neighbours.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <algorithm>

namespace ZT_SpawnManagerCounts
{
namespace
{
// Every single-player manager's answered and spawning requests (main thread).
unsigned int s_uNumAnswered = 0;
unsigned int s_uNumSpawned = 0;
} // namespace
} // namespace ZT_SpawnManagerCounts

unsigned int ZT_Behaviour_BTA_SpawnManager_SinglePlayer::GetNumRequestsAnswered() { return ZT_SpawnManagerCounts::s_uNumAnswered; }

unsigned int ZT_Behaviour_BTA_SpawnManager_SinglePlayer::GetNumSpawned() { return ZT_SpawnManagerCounts::s_uNumSpawned; }

// The counters are shared by all managers and outlive each of them, so a new manager does not
// start them at 0.
void ZT_Behaviour_BTA_SpawnManager_SinglePlayer::Test_Reset()
{
    ZT_SpawnManagerCounts::s_uNumAnswered = 0;
    ZT_SpawnManagerCounts::s_uNumSpawned = 0;
}

namespace ZT_Behaviour_BTA_SpawnManager_Local
{
namespace
{
constexpr unsigned int kuVehicleTypeHash = ZT_SpawnRecord::kuVehicleType;
constexpr long long kllHalfTrackRiders = 2;

// The manager's list for the player count; null without the manager.
std::vector<ZT_SpawnRecord> const* RecordsOf(Kovo_Brain const& rxBrain)
{
    return ZT_SpawnManagerNodes_Neighbours::Get().GetRecords(rxBrain.GetOwnerGuid());
}
} // namespace
} // namespace ZT_Behaviour_BTA_SpawnManager_Local

// ---------------------------------------------------------------------------
// Saved state

bool ZT_Behaviour_BTA_SpawnManagerBase::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        // The inner scope ends the reader before the base class goes on reading from the same
        // stream.
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
            return false;
    }
    // An older record is accepted as it stands: version 999 returns true without touching the base
    // record, while 1000 goes on to read it.
    return uVersion < kuRecordVersion || Kovo_Behaviour_BTA_Base::ReadFromChunkStream(rxStream);
}

void ZT_Behaviour_BTA_SpawnManagerBase::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteActionRecord(rxStream, kuRecordVersion);
}

// ---------------------------------------------------------------------------
// Single player

bool ZT_Behaviour_BTA_SpawnManager_SinglePlayer::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage || pxMessage->usMsgID != kusMsgRequestReinforcements)
        return false;
    // A flag and not a queue: two calls before the next per-frame update give one spawn attempt,
    // and the later caller is the requester.
    m_bSpawnRequested = true;
    m_uRequester = pxMessage->uEntityGuid;
    return true;
}

void ZT_Behaviour_BTA_SpawnManager_SinglePlayer::GetCategoryOrder(float fEngagedPerPlayer, unsigned int (&rauOrder)[kuNumCategories])
{
    static constexpr unsigned int kauFew[kuNumCategories] = {2, 1, 0};
    static constexpr unsigned int kauSome[kuNumCategories] = {1, 0, 2};
    static constexpr unsigned int kauMany[kuNumCategories] = {0, 1, 2};
    // The first limit is inclusive and the second is not: 5.0 takes the first order, 5.5 and 10.9
    // the second, 11.0 the third.
    unsigned int const* const puOrder = fEngagedPerPlayer <= 5.0f ? kauFew : fEngagedPerPlayer < 11.0f ? kauSome : kauMany;
    std::copy(puOrder, puOrder + kuNumCategories, rauOrder);
}

void ZT_Behaviour_BTA_SpawnManager_SinglePlayer::PerFrameUpdate(float fTimeStep)
{
    ZT_Behaviour_BTA_SpawnManagerBase::PerFrameUpdate(fTimeStep);
    if (!m_bSpawnRequested)
        return;
    // Cleared before the attempt, so a request that nothing satisfies is not retried each frame,
    // and one raised while this one is being answered stays set for the next frame.
    m_bSpawnRequested = false;
    // Counted before the outcome is known, so the answered count also covers requests that spawn
    // nothing.
    ++ZT_SpawnManagerCounts::s_uNumAnswered;
    ZT_SpawnManagerNodes_Neighbours& rxWorld = ZT_SpawnManagerNodes_Neighbours::Get();
    unsigned int uAll = 0;
    unsigned int uNotEngaged = 0;
    rxWorld.CountAxisAI(uAll, uNotEngaged);
    // A lobby that reports no players counts as one.
    unsigned int const uPlayers = std::max(rxWorld.GetNumPlayers(), 1u);
    // The comparison keeps the unsigned subtraction from wrapping. With 14 soldiers, 2 of them not
    // engaged, and 2 players the result is 12 / 2 = 6.0, which gives the order 1, 0, 2.
    float const fEngaged = uAll > uNotEngaged ? static_cast<float>(uAll - uNotEngaged) / static_cast<float>(uPlayers) : 0.0f;
    unsigned int auOrder[kuNumCategories];
    GetCategoryOrder(fEngaged, auOrder);
    for (unsigned int const uCategory : auOrder)
        if (rxWorld.SpawnFromCategories(GetBrain().GetOwnerGuid(), uCategory, m_uRequester))
        {
            ++ZT_SpawnManagerCounts::s_uNumSpawned;
            return;
        }
}

// ---------------------------------------------------------------------------
// Survival

bool ZT_Behaviour_BTA_SpawnManager_Survival::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    // The wave is the distance from the first wave message: 0x8057 starts wave 3.
    if (pxMessage->usMsgID >= kusMsgFirstWave && pxMessage->usMsgID <= kusMsgLastWave)
        StartWave(pxMessage->usMsgID - kusMsgFirstWave);
    else if (pxMessage->usMsgID == kusMsgNextWave)
    {
        // The wave starts at -1, so a first "next wave" message starts wave 0. After the last wave
        // the message is still taken as handled, but changes nothing.
        if (m_iWave < kiLastWave)
            StartWave(m_iWave + 1);
    }
    else
        return false;
    return true;
}

void ZT_Behaviour_BTA_SpawnManager_Survival::StartWave(int iWave)
{
    // Set before the count below, which reads it to choose the records.
    m_iWave = iWave;
    // Makes the next Update build the new list. Until then the lists still hold the previous
    // wave's records.
    m_bWaveStarted = false;
    ZT_SpawnManagerNodes_Neighbours::Get().SetWaveEnemyTotal(CalcNumAIThisWave());
}

// More than a query: each call also sends the counts to the players. A wave of 8 soldiers and 2
// counted vehicles sends 10, 8 and 2 and returns 10.
unsigned int ZT_Behaviour_BTA_SpawnManager_Survival::CalcNumAIThisWave()
{
    using namespace ZT_Behaviour_BTA_SpawnManager_Local;
    ZT_SpawnManagerNodes_Neighbours& rxWorld = ZT_SpawnManagerNodes_Neighbours::Get();
    long long llSoldiers = 0;
    long long llVehicles = 0;
    if (std::vector<ZT_SpawnRecord> const* const pxRecords = RecordsOf(GetBrain()))
        for (ZT_SpawnRecord const& rxRecord : *pxRecords)
        {
            // The sign is tested before the cast, which would turn wave -1 into 0xFFFFFFFF and
            // could match a category of that value.
            if (m_iWave < 0 || rxRecord.Category != static_cast<unsigned int>(m_iWave))
                continue;
            for (ZT_SpawnEntry const& rxEntry : rxRecord.Entries)
            {
                // A negative count spawns nothing, so it counts nothing.
                long long const llCount = std::max(rxEntry.Count, 0);
                // Every entry that is not of the vehicle type counts as soldiers.
                if (rxEntry.BlueprintTypeHash != kuVehicleTypeHash)
                {
                    llSoldiers += llCount;
                    continue;
                }
                ZT_SpawnManagerNodes_Neighbours::VehicleKind const eKind = rxWorld.GetVehicleKind(rxEntry.BlueprintHash);
                // Vehicles of any other kind are left out of the total.
                if (eKind == ZT_SpawnManagerNodes_Neighbours::VEHICLE_COUNTED || eKind == ZT_SpawnManagerNodes_Neighbours::VEHICLE_HALF_TRACK)
                    llVehicles += llCount;
                if (eKind == ZT_SpawnManagerNodes_Neighbours::VEHICLE_HALF_TRACK)
                    llSoldiers -= kllHalfTrackRiders;
            }
        }
    // Half-tracks' riders can outnumber the soldiers the wave lists.
    unsigned int const uSoldiers = static_cast<unsigned int>(std::clamp(llSoldiers, 0ll, 0xFFFFFFFFll / 2));
    // Each count is capped at 0x7FFFFFFF so that their sum, at most 0xFFFFFFFE, still fits an
    // unsigned int. Vehicles are only ever added, so they need no lower limit.
    unsigned int const uVehicles = static_cast<unsigned int>(std::min(llVehicles, 0xFFFFFFFFll / 2));
    rxWorld.SendWaveCounts(uSoldiers + uVehicles, uSoldiers, uVehicles);
    return uSoldiers + uVehicles;
}

void ZT_Behaviour_BTA_SpawnManager_Survival::Update(float fTimeStep)
{
    ZT_Behaviour_BTA_SpawnManagerBase::Update(fTimeStep);
    // True from construction, so before the first wave message this branch is skipped and the
    // empty pending list ends the update.
    if (!m_bWaveStarted)
    {
        BuildWaveSpawnList();
        if (!m_xPending.empty())
            SpawnWave();
        // The clock starts at 0 after the opening spawns, and this frame's step is not added. A
        // timed record with delay 0 therefore spawns at the following update.
        m_fWaveTimer = 0.0f;
        m_bWaveStarted = true;
        return;
    }
    // Once nothing is pending the wave timer stands still, so it is no measure of the wave's full
    // length.
    if (m_xPending.empty())
        return;
    // Advanced before the due check, so a record falls due in the very update in which its delay
    // is reached.
    m_fWaveTimer += fTimeStep;
    SpawnReinforcements();
}

void ZT_Behaviour_BTA_SpawnManager_Survival::BuildWaveSpawnList()
{
    // Records of the previous wave that had not spawned are dropped here, not carried over.
    m_xPending.clear();
    m_xSpawned.clear();
    std::vector<ZT_SpawnRecord> const* const pxRecords = ZT_Behaviour_BTA_SpawnManager_Local::RecordsOf(GetBrain());
    if (!pxRecords || m_iWave < 0)
        return;
    for (unsigned int u = 0; u < pxRecords->size(); ++u)
        if ((*pxRecords)[u].Category == static_cast<unsigned int>(m_iWave))
            m_xPending.push_back(u);
}

// Spawns at most one record per call, and the callers repeat it until it fails. Each success takes
// one entry off the pending list, so those loops end.
bool ZT_Behaviour_BTA_SpawnManager_Survival::SpawnFirstDue(bool bStart, unsigned int uRemaining)
{
    ZT_SpawnManagerNodes_Neighbours& rxWorld = ZT_SpawnManagerNodes_Neighbours::Get();
    // Fetched on each call, since a spawn or a reload between calls could leave an older pointer
    // stale.
    std::vector<ZT_SpawnRecord> const* const pxRecords = ZT_Behaviour_BTA_SpawnManager_Local::RecordsOf(GetBrain());
    if (!pxRecords)
        return false;
    for (auto it = m_xPending.begin(); it != m_xPending.end(); ++it)
    {
        // The manager's list changed under the wave (a reload): its entry is gone.
        if (*it >= pxRecords->size())
            continue;
        ZT_SpawnRecord const& rxRecord = (*pxRecords)[*it];
        // An immediate record the manager could not spawn at the wave's
        // start is due at every later update: left out, the wave would
        // count enemies that never come.
        bool const bDue = rxRecord.ReinforcementType == 0 ||
                          (!bStart && rxRecord.ReinforcementType == 1 && m_fWaveTimer >= rxRecord.ReinforcementTime) ||
                          (!bStart && rxRecord.ReinforcementType == 2 && rxRecord.ReinforcementThreshold >= 0 &&
                           static_cast<unsigned int>(rxRecord.ReinforcementThreshold) >= uRemaining);
        // A due record that the manager refuses does not end the scan, so it cannot hold up the
        // ones behind it.
        if (bDue && rxWorld.SpawnWave(GetBrain().GetOwnerGuid(), rxRecord))
        {
            // The index is copied before the erase, which invalidates the iterator; that is also
            // why the method returns instead of looping on.
            m_xSpawned.push_back(*it);
            m_xPending.erase(it);
            return true;
        }
    }
    return false;
}

void ZT_Behaviour_BTA_SpawnManager_Survival::SpawnWave()
{
    // With bStart true the timed and threshold kinds are ruled out, so the 0 passed as the
    // remaining count is not looked at.
    while (SpawnFirstDue(true, 0))
    {
    }
}

void ZT_Behaviour_BTA_SpawnManager_Survival::SpawnReinforcements()
{
    // Read once, so every record in this update is judged by the same count. With 3 enemies left,
    // two records of threshold 3 both fall due, even though the first adds enemies; with 4 left
    // neither does.
    unsigned int const uRemaining = ZT_SpawnManagerNodes_Neighbours::Get().GetNumAIRemaining();
    while (SpawnFirstDue(false, uRemaining))
    {
    }
}
