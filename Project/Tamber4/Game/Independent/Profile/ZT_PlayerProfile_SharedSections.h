#pragma once
// ZT_PlayerProfile_SharedSections: the profile neighbours of the running
// game. The "SMOD" section holds the shared modules' block
// (Shared_Modules::WriteToChunkStream) and the "STAT" section the statistics
// store's profile block (Shared_StatTracker::WriteToChunkStream, no current
// values); both sections are version 1. A version 0 section is a profile of a
// build without them: it holds nothing and reads as such. The other
// neighbours (statistics events, items, save requests) keep their defaults.
//
// The game installs it at start-up and takes it out at shut-down; profile
// tests keep the recording or default neighbours.
//
//   ZT_PlayerProfile_Neighbours::Set(&ZT_PlayerProfile_SharedSections::Get());
//
// Threads: main thread (the profile's reads and writes).
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile_Neighbours.h"

class ZT_PlayerProfile_SharedSections : public ZT_PlayerProfile_Neighbours
{
public:
    static constexpr int kiSectionVersion = 1;

    void WriteSharedModules(Tolva_Chunk_Stream& rxStream) override;
    // False (a console line) for a newer section or a block the host refuses.
    bool ReadSharedModules(Tolva_Chunk_Stream& rxStream, int iVersion) override;
    int GetSharedModulesVersion() const override { return kiSectionVersion; }
    void WriteStatistics(Tolva_Chunk_Stream& rxStream) override;
    // False (a console line) for a newer section or a block the store refuses.
    bool ReadStatistics(Tolva_Chunk_Stream& rxStream, int iVersion) override;
    int GetStatisticsVersion() const override { return kiSectionVersion; }
    // The rank and the next skill-level rank, read from the loaded statistics.
    void PostLoadInitialise() override;

    static ZT_PlayerProfile_SharedSections& Get();
};
