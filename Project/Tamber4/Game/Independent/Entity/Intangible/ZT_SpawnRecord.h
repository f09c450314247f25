#pragma once
// ZT_SpawnEntry and ZT_SpawnRecord: one designer-authored group of a spawn
// manager (ZT_ServerEntity_SpawnManager): the blueprints of its vehicles and
// infantry with their counts, its category (the survival waves use it as
// the wave number), when the survival waves bring it in, and the spawn-point
// containers it may use.
//
// Record, version 1001: u32 1001; u32 entry count; per entry u32 1000, u32
// blueprint hash, u32 blueprint type hash, s32 count; string name; u32
// category; u32 reinforcement type; f32 reinforcement time; s32
// reinforcement threshold; u32 container count and the guids. Version 1000
// holds one container guid in place of the counted list; an older record
// reads nothing more after its version, and so does an entry older than
// 1000. A record cut short, or whose counts cannot fit the bytes left, is
// refused with a console line and leaves the record as it was.
//
// Counts: a negative count spawns nothing (the reader says so), and a record
// never fills more than kuMaxSpawnsPerRecord blueprints in all: entries past
// the cap are cut, in authored order.
//
// Threads: main thread only.
#include "Tolva/Independent/Core/Tolva_String.h"

#include <vector>

class Tolva_Chunk_Stream;

struct ZT_SpawnEntry
{
    static constexpr unsigned int kuRecordVersion = 1000;

    unsigned int BlueprintHash = 0;
    unsigned int BlueprintTypeHash = 0;
    int Count = 1;
};

class ZT_SpawnRecord
{
public:
    static constexpr unsigned int kuRecordVersion = 1001;
    static constexpr unsigned int kuSingleContainerVersion = 1000;
    // The blueprint type hashes of the two kinds that spawn.
    static constexpr unsigned int kuVehicleType = 0x14638F2Cu;
    static constexpr unsigned int kuActorType = 0x0585A9F5u;
    static constexpr unsigned int kuMaxSpawnsPerRecord = 64;

    ZT_SpawnRecord() : Name("Spawn Record") {}

    bool HasVehicleSpawnEntry() const;
    // The vehicles and the infantry the record spawns (the arrays' sizes of
    // GetVehiclesAndInfantryToSpawn).
    void GetNumVehiclesAndInfantryToSpawn(unsigned int& ruVehicles, unsigned int& ruInfantry) const;
    // Each entry's blueprint hash, repeated by its count, in entry order;
    // entries of other types fill nothing.
    void GetVehiclesAndInfantryToSpawn(std::vector<unsigned int>& rxVehicles, std::vector<unsigned int>& rxInfantry) const;

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;

    std::vector<ZT_SpawnEntry> Entries;
    Tolva_String Name;
    unsigned int Category = 0;
    unsigned int ReinforcementType = 0;
    float ReinforcementTime = 0.0f;
    int ReinforcementThreshold = 0;
    std::vector<unsigned int> ContainerGuids;
};
