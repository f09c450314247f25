#pragma once
// Tolva_ServerNode_SpawnPoint: the place where the level creates an entity
// at run time (class 90): spawn-type entries, an in-play limit (how many of
// its entities may be in play at once, 1 to 9999), a spawn limit (how many
// it may ever spawn, -1 none, at most 9999), the count spawned and the guids
// in play.
//
// Messages: 121 spawn (beyond the in-play limit only with its first switch),
// 135 in-play limit and 136 spawn limit (see Tolva_SpawnEntityCreationData.h);
// 129, whatever its payload, is forwarded unchanged to each of its entities
// in play, in the order they were spawned; the rest as a node.
//
// Spawning (Spawn): the blueprint of the creation data (looked up by its two
// hashes when the data carries none; none found: nothing is spawned), the
// place (GetSpawnPosAndOri: the point's position and orientation), then the
// entity is made and set up (InitialiseSpawnedEntity: InitialiseFromBlueprint
// and the installed placer), listed (s_xSpawnedEntityList, PostSpawn) and
// counted (UpdateDataAfterSpawn). Making the entity and giving it its place
// and parameter belong to the physical objects, which are not built here:
// they come through the installed creator (s_pfnCreateSpawnedEntity; none:
// nothing is spawned) and placer (s_pfnPlaceSpawnedEntity; none: nothing).
//
// The spawned-entity list holds, by guid, the spawn point and the spawn
// controller (999 none) of each entity spawned and not yet out of play. When
// a listed entity leaves play its owner calls DoSpawnedEntityOutOfPlay on the
// spawn point (which answers whether it keeps the entity listed; the owner
// erases the guid when it does not), then on the spawn controller. A spawned
// entity that is destroyed leaves the list (ForgetSpawnedEntity); the list
// is emptied when the last spawn point goes.
//
// Record: the oriented node record, then u32 version (2 written; below
// 1000), i32 in-play limit, i32 spawn limit; from version 1 a u32 entry
// count and the entries (version 2: each entry's own record, made by
// CreateSpawnTypeEntry; version 1: the entries' four fields bare). A record
// that is cut short, has an unknown version or more entries than bytes is
// refused with a console line; the point keeps what it had.
//
// Threads: main thread.
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_OrientedNode.h"
#include "Tolva/Independent/AI/Nodes/Tolva_SpawnEntityCreationData.h"

#include <memory>
#include <unordered_map>
#include <vector>

// Entities that spawn points made, by guid, with who made them.
class Tolva_SpawnedEntityList
{
public:
    struct Spawners
    {
        unsigned int m_uSpawnPointGuid;
        unsigned int m_uControllerGuid; // 999 when no controller asked
    };
    void Add(unsigned int uGuid, Spawners const& rxSpawners) { m_xEntries[uGuid] = rxSpawners; }
    bool Contains(unsigned int uGuid) const { return m_xEntries.count(uGuid) != 0; }
    // Null when the guid is not listed.
    Spawners const* Find(unsigned int uGuid) const;
    bool Erase(unsigned int uGuid) { return m_xEntries.erase(uGuid) != 0; }
    // The listed entity while it lives (destroyed or unlisted: null).
    Tolva_Entity_Server* FindEntity(unsigned int uGuid) const;
    unsigned int GetCount() const { return static_cast<unsigned int>(m_xEntries.size()); }
    void Clear() { m_xEntries.clear(); }

private:
    // Looked up by guid only; nothing walks it, so its order never shows.
    std::unordered_map<unsigned int, Spawners> m_xEntries;
};

class Tolva_ServerNode_SpawnPoint : public Tolva_ServerNode_OrientedNode
{
public:
    static constexpr unsigned short kusClassID = 90;
    static constexpr char const* kszClassName = "TolvaEntityClass_SpawnPoint";
    static constexpr unsigned int kuRecordVersion = 2;

    typedef Tolva_Entity_Server* (*CreateSpawnedEntityFn)(Tolva_SpawnEntityCreationData const& rxData);
    typedef void (*PlaceSpawnedEntityFn)(Tolva_Entity_Server& rxSpawned, Tolva_SpawnEntityCreationData const& rxData);
    static inline CreateSpawnedEntityFn s_pfnCreateSpawnedEntity = nullptr;
    static inline PlaceSpawnedEntityFn s_pfnPlaceSpawnedEntity = nullptr;
    static Tolva_SpawnedEntityList s_xSpawnedEntityList;

    Tolva_ServerNode_SpawnPoint(unsigned short usClassID, unsigned int uGuid);
    ~Tolva_ServerNode_SpawnPoint() override;
    static void RegisterClass();
    Tolva_ServerNode_SpawnPoint* AsSpawnPoint() override { return this; }

    bool HandleMessage(Tolva_Message const* pxMessage) override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    // Whether another spawn is allowed now (bBeyondInPlayLimit: the in-play
    // limit does not count).
    bool CanSpawn(bool bBeyondInPlayLimit) const { return m_xTally.CanSpawn(bBeyondInPlayLimit); }
    // Whether an entry of positive weight names the blueprint.
    virtual bool CanSpawnBPHash(uint32_t uBlueprintHash) const;
    // Makes the entity (see above); null when none was made.
    virtual Tolva_Entity_Server* Spawn(Tolva_SpawnEntityCreationData& rxData);
    // Lists a spawned entity with its spawners.
    virtual void PostSpawn(Tolva_Entity_Server& rxSpawned, Tolva_SpawnEntityCreationData const& rxData);
    // One of its entities left play: it leaves the in-play guids. The answer
    // is whether the entity stays in the spawned-entity list (never, here).
    virtual bool SpawnedEntityOutOfPlay(unsigned int uGuid, bool bDead);
    // Another entity takes an entity's place (in play and in the list);
    // false when the old one is not in play here.
    virtual bool DoReplaceEntityInSpawnedList(unsigned int uOldGuid, unsigned int uNewGuid);
    virtual Tolva_SpawnEntityCreationData* CreateEntityCreationData() const { return new Tolva_SpawnEntityCreationData(); }
    virtual void DestroyEntityCreationData(Tolva_SpawnEntityCreationData* pxData) const { delete pxData; }
    // Fills the creation data from the message: its blueprint when both
    // hashes are given, else an entry chosen by the spawn-type scheme; false
    // when there is none or its blueprint does not exist.
    virtual bool FillEntityCreationDataFromMsg(Tolva_Message_Spawn const& rxMessage, Tolva_SpawnEntityCreationData& rxData);
    virtual void InitialiseSpawnedEntity(Tolva_Entity_Server& rxSpawned, Tolva_SpawnEntityCreationData const& rxData);
    virtual void UpdateDataAfterSpawn(Tolva_Entity_Server& rxSpawned);
    virtual Tolva_SpawnTypeBlueprintAndWeight* CreateSpawnTypeEntry() const { return new Tolva_SpawnTypeBlueprintAndWeight(); }
    virtual void GetSpawnPosAndOri(Tolva_Vector_3& rxPosition, Tolva_Quat& rxOrientation) const;

    // The entity has left play: tells the spawn point that made it. The
    // answer is whether it stays listed (false also for a guid not listed or
    // whose spawn point is gone).
    static bool DoSpawnedEntityOutOfPlay(unsigned int uGuid, bool bDead);
    // A destroyed entity leaves the list (its owner calls this).
    static void ForgetSpawnedEntity(unsigned int uGuid) { s_xSpawnedEntityList.Erase(uGuid); }
    // The blueprint of an entry or message; null (console line) when absent.
    static Tolva_Blueprint const* LookUpBlueprint(uint32_t uTypeHash, uint32_t uBlueprintHash);

    int GetInPlayLimit() const { return m_xTally.m_iInPlayLimit; }
    int GetSpawnLimit() const { return m_xTally.m_iSpawnLimit; }
    unsigned int GetNumSpawned() const { return m_xTally.m_uNumSpawned; }
    unsigned int GetNumInPlay() const { return static_cast<unsigned int>(m_xTally.m_xInPlay.size()); }
    unsigned int GetInPlayGuid(unsigned int uIndex) const { return m_xTally.GetInPlayGuid(uIndex); }
    unsigned int GetNumEntries() const { return static_cast<unsigned int>(m_xEntries.size()); }
    // Null past the entries.
    Tolva_SpawnTypeBlueprintAndWeight* GetEntry(unsigned int uIndex) const
    {
        return uIndex < m_xEntries.size() ? m_xEntries[uIndex].get() : nullptr;
    }
    // Appends an entry made by CreateSpawnTypeEntry.
    Tolva_SpawnTypeBlueprintAndWeight& AddEntry();
    Tolva_SpawnTypeScheme& GetSpawnTypeScheme() { return m_xScheme; }
    void SetLimits(int iInPlayLimit, int iSpawnLimit)
    {
        m_xTally.m_iInPlayLimit = iInPlayLimit;
        m_xTally.m_iSpawnLimit = iSpawnLimit;
    }

private:
    void ForwardToSpawned(Tolva_Message const* pxMessage) const;

    static inline unsigned int s_uNumLive = 0;

    Tolva_SpawnTally m_xTally;
    std::vector<std::unique_ptr<Tolva_SpawnTypeBlueprintAndWeight>> m_xEntries;
    Tolva_SpawnTypeScheme m_xScheme;
};

// Reads uCount entry records into rxOut (each made by fnCreate; bBare: the
// four fields without a version, as spawn point records of version 1 keep
// them). False when one cannot be read; rxOut is then left as it was.
bool Tolva_ReadSpawnTypeEntries(Tolva_Chunk_Stream& rxStream, unsigned int uCount, bool bBare,
                                Tolva_SpawnTypeBlueprintAndWeight* (*fnCreate)(void const* pOwner), void const* pOwner,
                                std::vector<std::unique_ptr<Tolva_SpawnTypeBlueprintAndWeight>>& rxOut);

// Appends an entry a spawner made (null: a plain engine entry).
Tolva_SpawnTypeBlueprintAndWeight& Tolva_AppendSpawnTypeEntry(std::vector<std::unique_ptr<Tolva_SpawnTypeBlueprintAndWeight>>& rxEntries,
                                                              Tolva_SpawnTypeBlueprintAndWeight* pxMade);

// Chooses among the entries with the scheme; null when none can be chosen.
Tolva_SpawnTypeBlueprintAndWeight const* Tolva_ChooseSpawnType(Tolva_SpawnTypeScheme& rxScheme,
                                                               std::vector<std::unique_ptr<Tolva_SpawnTypeBlueprintAndWeight>> const& rxEntries);
