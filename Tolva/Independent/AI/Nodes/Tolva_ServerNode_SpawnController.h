#pragma once
// Tolva_ServerNode_SpawnController: drives a list of spawn points (class 89):
// an in-play limit, a spawn limit and a number per wave, the count spawned
// and the guids of its entities in play (GetInPlayGuid).
//
// Messages: 121 spawn (while active, or inactive with the message's second
// switch): when ready, the first of its spawn points, in list order, that is
// available and may spawn makes the entity; 135 in-play limit and 136 spawn
// limit as the spawn point (Tolva_SpawnEntityCreationData.h).
//
// Record: the server half's record, then u32 version (1 written; below
// 1000), i32 in-play limit, i32 spawn limit, from version 1 i32 number per
// wave, then u32 spawn point count and their guids. A record that is cut
// short, has an unknown version or more guids than bytes is refused with a
// console line; the controller keeps what it had.
//
// Threads: main thread.
#include "Tolva/Independent/AI/Nodes/Tolva_SpawnEntityCreationData.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"

#include <vector>

class Tolva_ServerNode_SpawnPoint;

class Tolva_ServerNode_SpawnController : public Tolva_Entity_Server
{
public:
    static constexpr unsigned short kusClassID = 89;
    static constexpr char const* kszClassName = "TolvaEntityClass_SpawnController";
    static constexpr unsigned int kuRecordVersion = 1;

    Tolva_ServerNode_SpawnController(unsigned short usClassID, unsigned int uGuid);
    static void RegisterClass();

    bool HandleMessage(Tolva_Message const* pxMessage) override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    // Below the in-play limit and the spawn limit.
    virtual bool IsReadyToSpawn() const;
    // The first spawn point of the list that is available and may spawn, or null.
    virtual Tolva_ServerNode_SpawnPoint* ChooseSpawner() const;
    virtual void UpdateDataAfterSpawn(Tolva_Entity_Server& rxSpawned);
    // The spawned entity has left play; false when it is not one of ours.
    virtual bool DoSpawnedEntityOutOfPlay(unsigned int uGuid, bool bDead);

    int GetInPlayLimit() const { return m_xTally.m_iInPlayLimit; }
    int GetSpawnLimit() const { return m_xTally.m_iSpawnLimit; }
    int GetNumberPerWave() const { return m_iNumberPerWave; }
    unsigned int GetNumSpawned() const { return m_xTally.m_uNumSpawned; }
    unsigned int GetNumInPlay() const { return static_cast<unsigned int>(m_xTally.m_xInPlay.size()); }
    // 0 for an index past the list.
    unsigned int GetInPlayGuid(unsigned int uIndex) const { return m_xTally.GetInPlayGuid(uIndex); }
    void SetSpawnPoints(std::vector<unsigned int> xGuids) { m_xSpawnPoints = std::move(xGuids); }
    void SetLimits(int iInPlayLimit, int iSpawnLimit)
    {
        m_xTally.m_iInPlayLimit = iInPlayLimit;
        m_xTally.m_iSpawnLimit = iSpawnLimit;
    }

private:
    Tolva_SpawnTally m_xTally;
    int m_iNumberPerWave = 1;
    std::vector<unsigned int> m_xSpawnPoints;
};
