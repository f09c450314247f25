#pragma once
// A level's start-position and waypointing-settings chunks.
//
//   "STPS" start position (file handle; extra words: 3 x 3 orientation, nine
//          floats, then the position, three floats): v2+ a u32 index (0
//          before), v3+ a u32 extra word. The current environment's table
//          grows to hold the index, new entries at their defaults; entries
//          already filled keep their values. Indices from
//          Tolva_Environment::kuMaxStartPositions on are refused.
//   "WPSG" waypointing settings (v0-4): bools and floats of which only the
//          maximum waypoint radius is kept: v0 and v3 two bools and seven
//          floats (the second), v1 and v2 one bool and seven floats (the
//          second), v4 two bools and nine floats (the ninth).
//
// Threads: the thread that loads archives (one at a time, see
// Tolva_ChunkLoading_System).
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

class Tolva_Chunk_StartPosition
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("STPS");
    static constexpr int kiVersion = 3;
    // Registers the start-position and waypointing-settings chunk kinds.
    static void RegisterHandlers();
    static bool Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle);
    // One start position at version 3.
    static void Create(Tolva_Chunk_Stream& rxStream, unsigned int uIndex, float const (&afOrientation)[9],
                       float const (&afPosition)[3], unsigned int uExtra);
};

class Tolva_Chunk_WaypointingSettings
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("WPSG");
    static constexpr int kiVersion = 4;
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    // Settings at iVersion (0 to 4) carrying fMaxWaypointRadius in its place,
    // the other fields zero.
    static void Create(Tolva_Chunk_Stream& rxStream, int iVersion, float fMaxWaypointRadius);
};
