#pragma once
// The dynamic-music chunks.
//
//   "DYMU" music (any version): v0-1 i32 layer-name count and the names;
//          i32 track count and the track records; i32 trigger count and the
//          trigger records.
//   "DYMC" common music (any version): the layer names always, the tracks and
//          the triggers as above; v2+ i32 automation preset count and per
//          preset a u32 hash and the preset record (the preset list is
//          replaced).
//   "DYMG" the music state of a save (version 0): the music system's state
//          record. Saves write and read it themselves.
// Layer names past the three layers are read and dropped. Each chunk is read
// whole before anything is added, so a damaged chunk adds nothing.
//
// Threads: the thread that loads archives; saves on the main thread.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

class Tolva_SaveBlock_Base;

class Tolva_Chunk_DynamicMusic
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("DYMU");
    static constexpr int kiVersion = 1;
    // Registers "DYMU" and "DYMC".
    static void RegisterHandlers();
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    // Every loaded track and trigger (oldest first, so they load in the same
    // order), with the layer names.
    static void Create(Tolva_Chunk_Stream& rxStream);
};

class Tolva_Chunk_DynamicMusic_Common
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("DYMC");
    static constexpr int kiVersion = 2;
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    // As "DYMU", with the automation presets.
    static void Create(Tolva_Chunk_Stream& rxStream);
};

class Tolva_Chunk_DynamicMusic_Ingame_State
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("DYMG");
    static constexpr unsigned int kuHeaderSize = 16;
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    // The same over a whole chunk in memory, header first (uSize bytes).
    static bool Process(char const* pcChunk, unsigned int uSize);
    static void Create(Tolva_Chunk_Stream& rxStream);
    static void Create(Tolva_SaveBlock_Base& rxBlock);
};
