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
//   "ASTS" streamed sounds (v0..2): u32 count (v2: bool external data);
//          entries of name, bool, u32 size (v1: u32 offset; v2: a u32) into
//          Tolva_Audio_System::AddStreamInfo with the archive's file (for
//          external data the extension becomes "tlx") and the data's offset.
//          Version 0 data follows each entry; versions 1 and 2 keep it after
//          the table (passed over unless external). The table is checked
//          whole before anything is registered.
//
// The sound-event chunks are in Tolva_Chunk_SoundEvent.h, the mixer's in
// Tolva_Chunk_SoundMixer.h; RegisterHandlers registers them all.
//
// Threads: the thread that loads archives (one at a time, see
// Tolva_ChunkLoading_System).
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

class Tolva_Audio_Reverb;
using Tolva_Audio_ReverbPreset = Tolva_Audio_Reverb;

class Tolva_Chunk_ReverbPresets
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("RVBP");
    static constexpr unsigned int kuStoredPresetBytes = 44;
    // Registers every sound chunk kind.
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

class Tolva_Chunk_StreamingSounds
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("ASTS");
    static constexpr int kiMaxVersion = 2;
    struct Entry
    {
        char const* m_szName;
        bool m_bLooping;
        unsigned int m_uSize;
    };
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    // Version 2 with the data inside: the table, then each entry's bytes
    // (pcData holds them in entry order).
    static void Create(Tolva_Chunk_Stream& rxStream, Entry const* pxEntries, unsigned int uCount, char const* pcData);
};
