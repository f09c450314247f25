#pragma once
// The spawn manager brain's two actions; neither finishes by itself and
// both work on the main thread. The spawn manager entity they drive is the
// brain's owner, reached through ZT_SpawnManagerNodes_Neighbours.
//
// ZT_Behaviour_BTA_SpawnManager_SinglePlayer (type 1065): a reinforcement
// call (message 0x8061, whose entity word names the caller) asks for one
// spawn at the next per-frame update. The engaged Axis soldiers per player
// pick the order of the three spawn categories (at most 5: 2, 1, 0; below
// 11: 1, 0, 2; else 0, 1, 2); the first category that spawns ends the
// request, and a request no category satisfies is dropped.
//
// ZT_Behaviour_BTA_SpawnManager_Survival (type 1066): messages 0x8054 to
// 0x805F start waves 0 to 11, 0x8060 the next wave (none after wave 11).
// A new wave stores its enemy count in the game mode's rules and tells
// every player (message 0x802C); its update lists the records of the wave
// for the player count, spawns those of trigger kind 0 at once, then those
// of kind 1 once the wave has run their delay and those of kind 2 once no
// more enemies remain than their threshold. A record the manager cannot
// spawn yet stays listed and is tried at the next update (an immediate one
// too, once the wave has begun).
//
// Saved state of both: u32 1000 and the action base record. Their own state
// is not saved: after a restore they start from their constructed state. A
// record below version 1000 reads nothing after its version word.
//
// Threads: main thread.
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"

#include <vector>

class ZT_SpawnRecord;

// What both spawn actions save: the action base record only.
class ZT_Behaviour_BTA_SpawnManagerBase : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuRecordVersion = 1000;

    ZT_Behaviour_BTA_SpawnManagerBase(unsigned int uTypeID, Kovo_Brain& rxBrain) : Kovo_Behaviour_BTA_Base(uTypeID, rxBrain) {}
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
};

class ZT_Behaviour_BTA_SpawnManager_SinglePlayer final : public ZT_Behaviour_BTA_SpawnManagerBase
{
public:
    static constexpr unsigned int kuTypeID = 1065;
    static constexpr unsigned short kusMsgRequestReinforcements = 0x8061;
    static constexpr unsigned int kuNumCategories = 3;

    explicit ZT_Behaviour_BTA_SpawnManager_SinglePlayer(Kovo_Brain& rxBrain)
        : ZT_Behaviour_BTA_SpawnManagerBase(kuTypeID, rxBrain)
    {
    }
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || ZT_Behaviour_BTA_SpawnManagerBase::IsBaseOrDerivativeOf(uTypeID);
    }
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void PerFrameUpdate(float fTimeStep) override;

    // The order in which the categories are tried for e engaged per player.
    static void GetCategoryOrder(float fEngagedPerPlayer, unsigned int (&rauOrder)[kuNumCategories]);
    bool IsSpawnRequested() const { return m_bSpawnRequested; }
    unsigned int GetRequester() const { return m_uRequester; }

    // Requests answered (one spawn attempt each) and those that spawned, by
    // every manager since the start (the world report).
    static unsigned int GetNumRequestsAnswered();
    static unsigned int GetNumSpawned();
    static void Test_Reset();

private:
    bool m_bSpawnRequested = false;
    unsigned int m_uRequester = 999;
};

class ZT_Behaviour_BTA_SpawnManager_Survival final : public ZT_Behaviour_BTA_SpawnManagerBase
{
public:
    static constexpr unsigned int kuTypeID = 1066;
    static constexpr unsigned short kusMsgFirstWave = 0x8054;
    static constexpr unsigned short kusMsgLastWave = 0x805F;
    static constexpr unsigned short kusMsgNextWave = 0x8060;
    static constexpr int kiLastWave = 11;

    explicit ZT_Behaviour_BTA_SpawnManager_Survival(Kovo_Brain& rxBrain) : ZT_Behaviour_BTA_SpawnManagerBase(kuTypeID, rxBrain) {}
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || ZT_Behaviour_BTA_SpawnManagerBase::IsBaseOrDerivativeOf(uTypeID);
    }
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void Update(float fTimeStep) override;

    // The wave's enemies (vehicles and soldiers), told to the rules and the
    // players; a half-track's two riders come off the soldiers, down to 0.
    unsigned int CalcNumAIThisWave();
    int GetWave() const { return m_iWave; }
    bool HasWaveStarted() const { return m_bWaveStarted; }
    float GetWaveTimer() const { return m_fWaveTimer; }
    unsigned int GetNumPending() const { return static_cast<unsigned int>(m_xPending.size()); }
    unsigned int GetNumSpawned() const { return static_cast<unsigned int>(m_xSpawned.size()); }

private:
    void StartWave(int iWave);
    void BuildWaveSpawnList();
    void SpawnWave();
    void SpawnReinforcements();
    // Spawns the first pending record that is due (kind 0 always; after
    // the start also kinds 1 and 2 against the timer and the remaining
    // enemies); false when none did.
    bool SpawnFirstDue(bool bStart, unsigned int uRemaining);

    int m_iWave = -1;
    bool m_bWaveStarted = true;
    float m_fWaveTimer = 0.0f;
    // Indices into the manager's list for the player count (checked
    // against it at each use: the list belongs to the manager).
    std::vector<unsigned int> m_xPending;
    std::vector<unsigned int> m_xSpawned;
};
