#pragma once
// ZT_Brain_SpawnManager: the brain of a spawn manager, which runs one of two
// spawning trees: while no tree runs and the spawn manager entity exists,
// its mode picks the tree pushed (0: 0x2EFC2C76, the single-player kind;
// 1: 0xBF781D0B, the survival kind; any other mode none).
//
// Record, version 1000: u32 1000 and the framework brain's record. A record
// of any other version leaves the brain as it was (nothing further is read;
// a console line says so).
//
// The spawn manager entity belongs to the squads' organisation; the brain
// reaches it through an installable ZT_SpawnManager_BrainNeighbours (neutral
// by default: no spawn manager exists, so no tree is pushed).
//
// Threads: main thread.
#include "Project/Kovo/Core/Kovo_Brain.h"

class ZT_SpawnManager_BrainNeighbours
{
public:
    virtual ~ZT_SpawnManager_BrainNeighbours() = default;
    // Whether the spawn manager entity of the guid exists, and its mode.
    virtual bool FindSpawnManager(unsigned int /*uGuid*/, unsigned int& /*ruMode*/) const { return false; }

    static void Install(ZT_SpawnManager_BrainNeighbours* pxNeighbours);
    static ZT_SpawnManager_BrainNeighbours& Get();

private:
    static inline ZT_SpawnManager_BrainNeighbours* s_pxCurrent = nullptr;
};

class ZT_Brain_SpawnManager final : public Kovo_Brain
{
public:
    static constexpr unsigned int kuRecordVersion = 1000;
    static constexpr unsigned int kuSinglePlayerTreeHash = 0x2EFC2C76u;
    static constexpr unsigned int kuSurvivalTreeHash = 0xBF781D0Bu;

    using Kovo_Brain::Kovo_Brain;

    unsigned int GetBehaviourSize(unsigned int uType) const override;
    Kovo_Behaviour* CreateBehaviourHere(unsigned int uType, void* pMemory) override;
    void DoPerFrameUpdate(float fTimeStep) override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
};
