#pragma once
// Tolva_ServerNode_SpawnPoint: the place where the level creates an entity
// at run time (class 90): spawn-type entries, an in-play limit (how many of
// its entities may be in play at once, 1 to 9999), a spawn limit (how many
// it may ever spawn, -1 none, at most 9999), the count spawned and the guids
// in play.
//
// Messages: 121 spawn (Tolva_Message_Spawn; beyond the in-play limit only
// with its first switch), 135 in-play limit and 136 spawn limit (see
// Tolva_SpawnEntityCreationData.h); the rest as a node.
//
// Record: the oriented node record, then u32 version (1 written; below
// 1000), i32 in-play limit, i32 spawn limit; from version 1 a u32 entry
// count and the entries (Tolva_SpawnTypeBlueprintAndWeight records). A
// record that is cut short, has an unknown version or more entries than
// bytes is refused with a console line; the point keeps what it had.
//
// Creating the entity belongs to the physical objects, which are not built
// here: the base Spawn asks the installed creator (s_pfnCreateSpawnedEntity;
// none: nothing is spawned).
//
// Threads: main thread.
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_OrientedNode.h"
#include "Tolva/Independent/AI/Nodes/Tolva_SpawnEntityCreationData.h"

#include <vector>

class Tolva_ServerNode_SpawnPoint : public Tolva_ServerNode_OrientedNode
{
public:
    static constexpr unsigned short kusClassID = 90;
    static constexpr char const* kszClassName = "TolvaEntityClass_SpawnPoint";
    static constexpr unsigned int kuRecordVersion = 1;

    typedef Tolva_Entity_Server* (*CreateSpawnedEntityFn)(Tolva_SpawnEntityCreationData const& rxData);
    static inline CreateSpawnedEntityFn s_pfnCreateSpawnedEntity = nullptr;

    Tolva_ServerNode_SpawnPoint(unsigned short usClassID, unsigned int uGuid);
    static void RegisterClass();
    Tolva_ServerNode_SpawnPoint* AsSpawnPoint() override { return this; }

    bool HandleMessage(Tolva_Message const* pxMessage) override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    // Whether another spawn is allowed now (bBeyondInPlayLimit: the in-play
    // limit does not count).
    bool CanSpawn(bool bBeyondInPlayLimit) const { return m_xTally.CanSpawn(bBeyondInPlayLimit); }
    // Fills the creation data from the message: its blueprint when both
    // hashes are given, else the first entry of positive weight; false when
    // there is none.
    virtual bool FillEntityCreationDataFromMsg(Tolva_Message_Spawn const& rxMessage, Tolva_SpawnEntityCreationData& rxData) const;
    // Creates the entity and records it (UpdateDataAfterSpawn); null when
    // none was made.
    virtual Tolva_Entity_Server* Spawn(Tolva_SpawnEntityCreationData& rxData);
    virtual void UpdateDataAfterSpawn(Tolva_Entity_Server& rxSpawned);
    // The spawned entity has left play; false when it is not one of ours.
    virtual bool DoSpawnedEntityOutOfPlay(unsigned int uGuid, bool bDead);

    int GetInPlayLimit() const { return m_xTally.m_iInPlayLimit; }
    int GetSpawnLimit() const { return m_xTally.m_iSpawnLimit; }
    unsigned int GetNumSpawned() const { return m_xTally.m_uNumSpawned; }
    unsigned int GetNumInPlay() const { return static_cast<unsigned int>(m_xTally.m_xInPlay.size()); }
    std::vector<Tolva_SpawnTypeBlueprintAndWeight>& GetEntries() { return m_xEntries; }
    void SetLimits(int iInPlayLimit, int iSpawnLimit)
    {
        m_xTally.m_iInPlayLimit = iInPlayLimit;
        m_xTally.m_iSpawnLimit = iSpawnLimit;
    }

private:
    Tolva_SpawnTally m_xTally;
    std::vector<Tolva_SpawnTypeBlueprintAndWeight> m_xEntries;
};
