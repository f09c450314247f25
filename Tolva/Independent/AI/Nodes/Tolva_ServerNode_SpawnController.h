#pragma once
// Tolva_ServerNode_SpawnController: drives a list of spawn points (class 89):
// spawn-type entries of its own, an in-play limit, a spawn limit and a number
// per wave, the count spawned and the guids of its entities in play
// (GetInPlayGuid). Live controllers are listed by guid (s_xControllerList).
//
// Messages: 121 spawn (while active, or inactive with the message's second
// switch), when ready (IsReadyToSpawn): the blueprint is the message's when
// it names both hashes, else one of the controller's entries chosen by the
// spawn-type scheme (ChooseBlueprintType); the spawn point is the first of
// its list, in list order, that is available, may spawn and, for a chosen
// blueprint, has no entries of its own or one naming that blueprint
// (PickFunctorAndScoreSpawnPoints, ChooseSpawner). A controller without
// entries leaves the choice to that spawn point's own entries. 135 in-play
// limit and 136 spawn limit as the spawn point (Tolva_SpawnEntityCreationData.h);
// 129, whatever its payload, is forwarded unchanged to each listed spawn
// point, in list order (guids that name no spawn point are passed over).
//
// Record: the server half's record, then u32 version (2 written; below
// 1000), i32 in-play limit, i32 spawn limit, from version 1 i32 number per
// wave, then u32 spawn point count and their guids; from version 2 a u32
// entry count and the entries' own records (made by CreateSpawnTypeEntry).
// A record that is cut short, has an unknown version or more guids or
// entries than bytes is refused with a console line; the controller keeps
// what it had.
//
// Threads: main thread.
#include "Tolva/Independent/AI/Nodes/Tolva_SpawnEntityCreationData.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"

#include <memory>
#include <vector>

class Tolva_ServerNode_SpawnPoint;

class Tolva_ServerNode_SpawnController : public Tolva_Entity_Server
{
public:
    static constexpr unsigned short kusClassID = 89;
    static constexpr char const* kszClassName = "TolvaEntityClass_SpawnController";
    static constexpr unsigned int kuRecordVersion = 2;

    static Tolva_EntityHashTable<Tolva_ServerNode_SpawnController> s_xControllerList;

    Tolva_ServerNode_SpawnController(unsigned short usClassID, unsigned int uGuid);
    ~Tolva_ServerNode_SpawnController() override;
    static void RegisterClass();

    bool HandleMessage(Tolva_Message const* pxMessage) override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    // Below the in-play limit and the spawn limit.
    virtual bool IsReadyToSpawn() const;
    // Below the spawn limit (the in-play limit aside).
    bool IsBelowSpawnLimit() const;

    // The limits as the controller applies them (a derivative may keep other
    // values for some games); 135 and 136 change them through the setters.
    virtual int GetMaxInPlay() const { return m_xTally.m_iInPlayLimit; }
    virtual int GetNumToSpawnInWave() const { return m_iNumberPerWave; }
    virtual int GetMaxToSpawn() const { return m_xTally.m_iSpawnLimit; }
    virtual void SetMaxInPlay(int iLimit) { m_xTally.m_iInPlayLimit = iLimit; }
    virtual void SetMaxToSpawn(int iLimit) { m_xTally.m_iSpawnLimit = iLimit; }
    virtual Tolva_SpawnEntityCreationData* CreateEntityCreationData() const { return new Tolva_SpawnEntityCreationData(); }
    virtual void DestroyEntityCreationData(Tolva_SpawnEntityCreationData* pxData) const { delete pxData; }
    // From the controller's entries: the spawner, the chosen blueprint and
    // parameter, and a spawn point for it; false when any is missing.
    virtual bool FillEntityCreationData(Tolva_SpawnEntityCreationData& rxData);
    // From a spawn message (see above); false when nothing can be spawned.
    virtual bool FillEntityCreationDataFromMsg(Tolva_Message_Spawn const& rxMessage, Tolva_SpawnEntityCreationData& rxData);
    // An entry chosen by the spawn-type scheme; null when none has weight.
    virtual Tolva_SpawnTypeBlueprintAndWeight const* ChooseBlueprintType();
    // Collects the listed spawn points that may spawn the blueprint now (0:
    // any blueprint), in list order; false when there is none.
    virtual bool PickFunctorAndScoreSpawnPoints(uint32_t uBlueprintHash);
    // The best of the points collected last, or null.
    virtual Tolva_ServerNode_SpawnPoint* ChooseSpawner() const;
    virtual void UpdateDataAfterSpawn(Tolva_Entity_Server& rxSpawned);
    // One of its entities left play; false when it is not one of ours.
    virtual bool SpawnedEntityOutOfPlay(unsigned int uGuid, bool bDead);
    virtual Tolva_SpawnTypeBlueprintAndWeight* CreateSpawnTypeEntry() const { return new Tolva_SpawnTypeBlueprintAndWeight(); }

    // The entity has left play: the controller that has it in play (if any)
    // lets it go.
    static void DoSpawnedEntityOutOfPlay(unsigned int uGuid, bool bDead);

    int GetInPlayLimit() const { return m_xTally.m_iInPlayLimit; }
    int GetSpawnLimit() const { return m_xTally.m_iSpawnLimit; }
    int GetNumberPerWave() const { return m_iNumberPerWave; }
    unsigned int GetNumSpawned() const { return m_xTally.m_uNumSpawned; }
    unsigned int GetNumInPlay() const { return static_cast<unsigned int>(m_xTally.m_xInPlay.size()); }
    // 0 for an index past the list.
    unsigned int GetInPlayGuid(unsigned int uIndex) const { return m_xTally.GetInPlayGuid(uIndex); }
    void SetSpawnPoints(std::vector<unsigned int> xGuids) { m_xSpawnPoints = std::move(xGuids); }
    unsigned int GetNumEntries() const { return static_cast<unsigned int>(m_xEntries.size()); }
    Tolva_SpawnTypeBlueprintAndWeight* GetEntry(unsigned int uIndex) const
    {
        return uIndex < m_xEntries.size() ? m_xEntries[uIndex].get() : nullptr;
    }
    // Appends an entry made by CreateSpawnTypeEntry.
    Tolva_SpawnTypeBlueprintAndWeight& AddEntry();
    void SetLimits(int iInPlayLimit, int iSpawnLimit)
    {
        m_xTally.m_iInPlayLimit = iInPlayLimit;
        m_xTally.m_iSpawnLimit = iSpawnLimit;
    }

private:
    void ForwardToSpawnPoints(Tolva_Message const* pxMessage) const;
    void ApplyLimitMessage(Tolva_Message const* pxMessage);
    // Looks the data's blueprint up and picks a spawn point for it.
    bool FindPointForBlueprint(Tolva_SpawnEntityCreationData& rxData);

    Tolva_SpawnTally m_xTally;
    int m_iNumberPerWave = 1;
    std::vector<unsigned int> m_xSpawnPoints;
    std::vector<std::unique_ptr<Tolva_SpawnTypeBlueprintAndWeight>> m_xEntries;
    Tolva_SpawnTypeScheme m_xScheme;
    std::vector<unsigned int> m_xCandidates; // guids collected by PickFunctorAndScoreSpawnPoints
};
