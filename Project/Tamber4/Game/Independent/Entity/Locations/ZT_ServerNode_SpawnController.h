#pragma once
// The game's spawn controllers.
//
// ZT_ServerNode_SpawnControllerCommon: what both game controllers add to the
// engine's: co-operative replacements of the three limits (used while
// UseCoopParams() holds: bUseCoopParams set and a co-operative game), and a
// random respawn delay. Once as many of its entities are in play as the
// in-play limit allows, a controller spawns again only when its respawn
// timer has run out; the timer counts down by the game time step each update
// while the controller is below its spawn limit, and after each spawn it is
// drawn between the two delays.
//
// ZT_ServerNode_SpawnController (class 0x0059, the engine's identifier): the
// infantry controller. Its spawned actors join its squad and anchor point
// (read by the spawn point); its creation data and entries carry the game's
// alert state and flag. 123 is forwarded, from the controller's guid, to
// each of its entities in play.
//   Record: u32 1005, the engine controller's record, u32 squad, u32 anchor,
//   i32 co-op max in play, i32 co-op max to spawn, i32 co-op number per
//   wave, bool use co-op, f32 min delay, f32 max delay, f32 timer. First
//   word 999 or less: the engine's record alone. 1001 squad; 1002 and anchor;
//   1003 and the co-op in-play and spawn limits (co-op then used); 1004 all
//   but the delays; 1000 and unknown versions nothing more.
//
// Threads: main thread.
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_SpawnTypes.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_SpawnController.h"

class ZT_ServerNode_SpawnControllerCommon : public Tolva_ServerNode_SpawnController
{
public:
    ZT_ServerNode_SpawnControllerCommon(unsigned short usClassID, unsigned int uGuid);

    virtual bool UseCoopParams() const = 0;
    int GetMaxInPlay() const override;
    int GetNumToSpawnInWave() const override;
    int GetMaxToSpawn() const override;
    void SetMaxInPlay(int iLimit) override;
    void SetMaxToSpawn(int iLimit) override;

    void Update() override;
    bool IsReadyToSpawn() const override;
    void UpdateDataAfterSpawn(Tolva_Entity_Server& rxSpawned) override;

    ZT_SpawnControllerTuning const& GetTuning() const { return m_xTuning; }
    void SetCoopParams(int iMaxInPlay, int iMaxToSpawn, int iNumInWave, bool bUse);
    void SetRespawnDelays(float fMin, float fMax) { m_xTuning.SetRespawnDelays(fMin, fMax); }
    float GetRespawnTimer() const { return m_xTuning.fRespawnTimer; }

protected:
    ZT_SpawnControllerTuning m_xTuning;
};

class ZT_ServerNode_SpawnController : public ZT_ServerNode_SpawnControllerCommon
{
public:
    static constexpr unsigned int kuRecordVersion = 1005;
    static constexpr unsigned short kusMsgForwardToInPlay = 123;

    static Tolva_EntityHashTable<ZT_ServerNode_SpawnController>& GetList() { return s_xList; }

    explicit ZT_ServerNode_SpawnController(unsigned int uGuid);
    ~ZT_ServerNode_SpawnController() override;
    static Tolva_Entity_Server* Create(unsigned int uGuid);

    bool UseCoopParams() const override;
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Tolva_SpawnEntityCreationData* CreateEntityCreationData() const override { return new ZT_SpawnEntityCreationData(); }
    void DestroyEntityCreationData(Tolva_SpawnEntityCreationData* pxData) const override { delete pxData; }
    bool FillEntityCreationData(Tolva_SpawnEntityCreationData& rxData) override;
    bool FillEntityCreationDataFromMsg(Tolva_Message_Spawn const& rxMessage, Tolva_SpawnEntityCreationData& rxData) override;
    Tolva_SpawnTypeBlueprintAndWeight* CreateSpawnTypeEntry() const override { return new ZT_SpawnTypeBlueprintAndWeight(); }

    // The index-th entry; callers keep the index below GetNumEntries().
    ZT_SpawnTypeBlueprintAndWeight* GetSESpawnType(unsigned int uIndex) const
    {
        return static_cast<ZT_SpawnTypeBlueprintAndWeight*>(GetEntry(uIndex));
    }

    unsigned int GetSquadGuid() const { return m_uSquadGuid; }
    unsigned int GetAnchorPointGuid() const { return m_uAnchorPointGuid; }
    void SetSquadGuid(unsigned int uGuid) { m_uSquadGuid = uGuid; }
    void SetAnchorPointGuid(unsigned int uGuid) { m_uAnchorPointGuid = uGuid; }

private:
    unsigned int m_uSquadGuid = ZT_Spawning::kuNoGuid;
    unsigned int m_uAnchorPointGuid = ZT_Spawning::kuNoGuid;
    // The game fields of the spawn message being handled.
    ZT_Spawning::SpawnMessageExtras m_xMessageExtras;

private:
    static Tolva_EntityHashTable<ZT_ServerNode_SpawnController> s_xList;
};
