#pragma once
// Sound chunks built so far:
//
//   "RVBP" reverb presets (v0): u32 count; each a name (string) and, for a
//          name not yet known, eleven values (i32 x 2, f32 x 3, i32, f32,
//          i32, f32 x 3: the preset's fields less the ninth); for a known
//          name the 44 bytes are passed over. Into
//          Tolva_Audio_ReverbManagement.
//   "SDGS" global sound settings (v0): u32 default maximum instances of
//          sound events (Tolva_Sound_Event_System::s_uDefaultMaxInstances).
//
// Threads: the thread that loads archives (one at a time, see
// Tolva_ChunkLoading_System).
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

struct Tolva_Audio_ReverbPreset;

class Tolva_Chunk_ReverbPresets
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("RVBP");
    static constexpr unsigned int kuStoredPresetBytes = 44;
    // Registers the reverb-preset and global-settings chunk kinds.
    static void RegisterHandlers();
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    static void Create(Tolva_Chunk_Stream& rxStream, char const* const* pszNames, Tolva_Audio_ReverbPreset const* pxPresets,
                       unsigned int uCount);
};

class Tolva_Chunk_SoundEvent_GlobalSettings
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("SDGS");
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    static void Create(Tolva_Chunk_Stream& rxStream, unsigned int uDefaultMaxInstances);
};
