#pragma once
// ZT_ServerEntity_SpawnManager (class 0x803A): the level entity that brings
// enemy reinforcements and survival waves into play. It keeps the designer's
// spawn records, one list per number of players (1 to 4), and its brain
// (ZT_Brain_SpawnManager) decides when to spawn: by category on a radio
// call (SpawnFromCategories) or by wave (SpawnWave). A spawn picks a
// spawn-point container near the players or out of their view, creates a
// new Axis squad and puts the record's vehicles on the container's vehicle
// spawn points, its infantry into the trucks' and half-tracks' seats and
// the rest on foot. Event 10084 is raised when a spawn is asked for, 10083
// when one finished. The last manager constructed is the level's instance.
//
// Save record, version 1000: u32 1000; the server entity's record; bool
// brain present and the brain's record; s32 spawn counter; per list (1 to
// 4 players) u32 record count and the records (ZT_SpawnRecord.h). Older
// records read nothing more; one cut short, or whose counts cannot fit, is
// refused with a console line and leaves the lists as they were.
//
// Sound forms: the player count picks the list clamped to 1 to 4 (0 and a
// larger lobby take the nearest list); the players' mean position divides
// by the players that were summed (none: no container is chosen).
//
// What it asks of the systems around it goes through
// ZT_SpawnManager_Neighbours (installable).
//
// Threads: main thread only.
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_SpawnRecord.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Organisation_BrainInterfaces.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"

#include <memory>
#include <vector>

class ZT_Brain_SpawnManager;
class ZT_ServerEntity_SpawnManager;
struct ZT_SpawnContainerView;
struct ZT_SpawnPlayerView;

class ZT_ServerEntity_SpawnManager : public Tolva_Entity_Server
{
public:
    static constexpr unsigned short kusClassID = 0x803A;
    static constexpr unsigned int kuRecordVersion = 1000;
    static constexpr unsigned int kuNumRecordLists = 4;
    static constexpr int kiEventSpawnRequested = 10084;
    static constexpr int kiEventSpawnFinished = 10083;
    // Messages for the brain (and the Axis team's).
    static constexpr unsigned short kusFirstBrainMessage = 0x8054;
    static constexpr unsigned short kusLastBrainMessage = 0x8061;
    static constexpr unsigned int kuAxisAllegiance = 0x002DE7A1u;
    static constexpr unsigned int kuSquadSpawnedFlag = 0x2000u;
    static constexpr unsigned short kusTruckClass = 0x8016;
    static constexpr unsigned short kusHalfTrackClass = 0x802B;
    static constexpr unsigned int kuTruckSeats = 8;
    static constexpr unsigned int kuHalfTrackSeats = 6;
    // The infantry container wins within 35 m of the players unless the
    // tuning blueprint says otherwise.
    static constexpr float kfDefaultInfantryPreferenceDistance = 35.0f;
    static constexpr unsigned int kuTuningBlueprintType = 0x2CA1C98Au;
    static constexpr unsigned int kuTuningBlueprint = 0xE9094BD2u;
    static constexpr unsigned int kuParamInfantryPreference = 0x67252F71u;
    static constexpr float kfViewHalfAngle = 1.5707964f;

    explicit ZT_ServerEntity_SpawnManager(unsigned int uGuid);
    ~ZT_ServerEntity_SpawnManager() override;

    // A manager with its brain (null without memory).
    static Tolva_Entity_Server* Create(unsigned int uGuid);
    // The brain's questions answered by the managers (at start-up).
    static void InstallBrainNeighbours();
    static ZT_ServerEntity_SpawnManager* GetInstance() { return s_pxSpawnManagerInstance; }
    static unsigned int GetNumSpawnManagers() { return s_xList.GetCount(); }
    static ZT_ServerEntity_SpawnManager* Find(unsigned int uGuid) { return s_xList.FindEntity(uGuid, true); }
    // The lobby's player count, 1 without a lobby.
    static unsigned int GetNumPlayers();

    void PreDestructionShutdown() override;
    void PostLoadInitialise() override;
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool HasClientEntities() const override { return false; }

    // Brain: messages 3 (true) or 4 to it from the manager; false without one.
    bool SetBrainActive(bool bActive);
    void CreateAndInitialiseBrain();
    void ShutdownAndDestroyBrain();
    ZT_Brain_SpawnManager* GetBrain() const { return m_pxBrain.get(); }
    // A manager read with a checkpoint, whose level's post-load pass (which
    // switches its brain on) does not run again: its brain runs on with its
    // tree as read (Kovo_Brain::ResumeAfterLoad), and it takes its tuning's
    // infantry preference and the fallback containers again as that pass
    // does. For every manager.
    static void ResumeBrainsAfterCheckpointLoad();

    bool SpawnFromCategories(unsigned int uMinCategory, unsigned int uMaxCategory, unsigned int uNearGuid);
    bool SpawnWave(ZT_SpawnRecord const* pxRecord, bool bUseFieldOfView);
    bool Spawn(ZT_SpawnRecord const* pxRecord, unsigned int uContainer, unsigned int uNearGuid);

    // True: the container has vehicle spawn points, so vehicle records.
    bool GetBestSpawnPointContainer(unsigned int& ruContainer, bool& rbVehicles, unsigned int uNearGuid) const;
    void BuildSpawnList(std::vector<ZT_SpawnRecord const*>& rxOut, bool bVehicles, unsigned int uMinCategory,
                        unsigned int uMaxCategory) const;
    ZT_SpawnRecord const* ChooseRecordToSpawn(std::vector<ZT_SpawnRecord const*> const& rxList) const;
    unsigned int ChooseSpawnContainerUsingPlayerFOV(ZT_SpawnRecord const* pxRecord) const;
    unsigned int ChooseSpawnContainerForWave(ZT_SpawnRecord const* pxRecord) const;
    static unsigned int ChooseRndContainerFromList(std::vector<unsigned int> const& rxList);
    static bool CanPlayerSeeContainer(ZT_SpawnContainerView const& rxContainer, ZT_SpawnPlayerView const& rxPlayer, float& rfDistance);

    // The list for uPlayers players (1 to 4; others clamped).
    std::vector<ZT_SpawnRecord>& GetRecordList(unsigned int uPlayers);
    std::vector<ZT_SpawnRecord> const& GetRecordList(unsigned int uPlayers) const;
    std::vector<unsigned int> const& GetFallbackContainerGuids() const { return m_xFallbackContainerGuids; }
    float GetInfantryPreferenceDistanceSq() const { return m_fInfantryPreferenceDistanceSq; }
    int GetSpawnCounter() const { return m_iSpawnCounter; }

private:
    unsigned int SpawnVehicle(unsigned int uHash, unsigned int uPoint, unsigned short& rusClassID);
    unsigned int SpawnPassengers(unsigned int uVehicle, unsigned short usClassID, unsigned int uPoint, unsigned int uNextIndex,
                                 std::vector<unsigned int> const& rxHashes, unsigned int uSquad);
    void SpawnInfantry(unsigned int uFirst, std::vector<unsigned int> const& rxHashes, unsigned int uContainer, unsigned int uSquad);
    static void RandomiseInfantryBPHashes(std::vector<unsigned int>& rxHashes);
    bool ReadRecordLists(Tolva_Chunk_Stream& rxStream);
    // The tuning's infantry preference distance and the fallback containers.
    void TakeTuningAndFallbacks();

    std::unique_ptr<ZT_SpawnManager_BrainInterface> m_pxBrainInterface;
    std::unique_ptr<ZT_Brain_SpawnManager> m_pxBrain;
    int m_iSpawnCounter = 0;
    std::vector<ZT_SpawnRecord> m_axRecordLists[kuNumRecordLists];
    float m_fInfantryPreferenceDistanceSq = kfDefaultInfantryPreferenceDistance * kfDefaultInfantryPreferenceDistance;
    std::vector<unsigned int> m_xFallbackContainerGuids;

    static Tolva_EntityHashTable<ZT_ServerEntity_SpawnManager> s_xList;
    static ZT_ServerEntity_SpawnManager* s_pxSpawnManagerInstance;
};
