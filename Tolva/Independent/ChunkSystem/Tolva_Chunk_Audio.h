#pragma once
// Audio chunks of a level.
//
//   "AUDA" acoustic architecture (versions 0 to 7): u32 volume count n; n
//          volume records, from version 2 one more for the default volume;
//          v4+ a static hierarchy record; v3+ u32 relationship count and per
//          relationship u32 volume A, u32 volume B, f32 occlusion. A volume
//          record: bool enabled, f32 priority, bool has reverb, u32 reverb,
//          f32 reverb send, bool has background sound, u32 background wave,
//          f32 background level, bool rear fill, u32 mixer channel, v5+ f32
//          fade time, v7+ bool HDR contribution, v6+ bool occlusion override
//          and f32 occlusion, the geometry record, a dropped string, 4 bytes
//          passed over, v3+ u32 volume hash. Read whole, then it replaces
//          the architecture.
//   "ADAM" mission settings (any version): u32 n (0xFFFFFFFF: none), then
//          n + 1 entries of u32 volume hash, u32 wave, u32 mixer channel, f32
//          level, f32 fade time, bool active, bool rear fill, v2+ bool HDR
//          contribution (else false); entries for unknown volumes are
//          dropped.
//   "HRTF" HRTF presets (any version): u32 count; per preset the name (u32
//          page hash, u32 string hash), 32,768 and 128 bytes of tables, i32
//          azimuth count, i32 further value, i32 coefficient count, v2+ f32
//          wet/dry level (else 1), a dropped string. Counts past the tables
//          refuse the chunk. Read whole, then it replaces the presets.
//   "AAUT" parameter automation presets (versions 0 and 1): u32 count, per
//          preset a u32 hash and a Tolva_Audio_PSA_Preset record; a hash
//          already present keeps its preset. Read whole before any is kept.
//   "ADSP" DSP chains (file handle, version 1 only): u32 chain count; per
//          chain a name, u32 effect count and per effect a u32 type and its
//          record (Tolva_DSP_Params). An unknown type ends the chunk; the
//          chains finished before it stay.
//
// Threads: the thread that loads archives.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

struct Tolva_Audio_HRTF_Preset;
class Tolva_Audio_DSPChain;

class Tolva_Chunk_AudioArchitecture
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("AUDA");
    static constexpr int kiVersion = 7;
    // Registers "AUDA", "ADAM", "HRTF", "AAUT" and "ADSP".
    static void RegisterHandlers();
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    // The loaded architecture at iVersion (2 and later write the default
    // volume; the hierarchy is written empty).
    static void Create(Tolva_Chunk_Stream& rxStream, int iVersion = kiVersion);
};

class Tolva_Chunk_AudioArchitectureMission
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("ADAM");
    static constexpr int kiVersion = 2;
    static constexpr unsigned int kuNoEntries = 0xFFFFFFFFu;
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    // The mission settings of the default volume and of every loaded volume.
    static void Create(Tolva_Chunk_Stream& rxStream);
};

class Tolva_Chunk_HRTF
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("HRTF");
    static constexpr int kiVersion = 2;
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    static void Create(Tolva_Chunk_Stream& rxStream, Tolva_Audio_HRTF_Preset const* pxPresets, unsigned int uCount);
};

class Tolva_Chunk_AudioAutomation
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("AAUT");
    static constexpr int kiVersion = 1;
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    // Every loaded preset.
    static void Create(Tolva_Chunk_Stream& rxStream);
};

class Tolva_Chunk_DSP
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("ADSP");
    static constexpr int kiVersion = 1;
    static bool Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle);
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    static void Create(Tolva_Chunk_Stream& rxStream, char const* const* pszNames, Tolva_Audio_DSPChain const* pxChains, unsigned int uCount);
};
