#pragma once
// Sound-event chunks of sound banks and levels, into
// Tolva_Sound_Event_Storage:
//
//   "SDSM" sample (v0..9): name, then the sample record (wave hash, volume,
//          pitch, looping, play duration, streamed, music, start offsets and
//          passed-over values by version).
//   "SDEV" event (v20..31): name and hash, then the event record (ranges,
//          playback type and flags, radii, playables by hash, mixer channel
//          name, limits, priority, fades, intro/outro/preset, volume model
//          and its audio graph, spatial settings by version).
//   "SDMA" mapping (v0): a string passed over, alias hash, target hash.
//   "SDPH" phonons (v0..10): i32 count; per phonon its guid and record
//          (event hash, flags, position, orientation, radii, box extents,
//          spline, clip volume group, trigger sphere and box, keep-alive
//          radius, fades by version; header flag bit 0 adds passed-over
//          tool data). Every record is read before any phonon is made; a
//          guid already taken drops its record.
//
// A sample or event whose hash is known keeps its first definition: the
// chunk answers false and the rest is passed over. A record is read whole
// before anything is made, so a damaged chunk (console line) makes nothing.
// Playables not loaded yet are dropped.
//
//   Tolva_Chunk_SoundEvent_Event::Create(xStream, "Door.Open", xEvent);   // version 31
//
// Threads: the thread that loads archives (one at a time, see
// Tolva_ChunkLoading_System).
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

class Tolva_Phonon;
class Tolva_Sound_Event;
class Tolva_Sound_Sample;

class Tolva_Chunk_SoundEvent_Sample
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("SDSM");
    static constexpr int kiMaxVersion = 9;
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    static void Create(Tolva_Chunk_Stream& rxStream, char const* szName, Tolva_Sound_Sample const& rxSample);
};

class Tolva_Chunk_SoundEvent_Event
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("SDEV");
    static constexpr int kiMinVersion = 20;
    static constexpr int kiMaxVersion = 31;
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    // The playables are written by their hashes; szChannelName names the
    // mixer channel (the event keeps only its hash).
    static void Create(Tolva_Chunk_Stream& rxStream, char const* szName, Tolva_Sound_Event const& rxEvent,
                       char const* szChannelName);
};

class Tolva_Chunk_SoundEvent_Mapping
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("SDMA");
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    static void Create(Tolva_Chunk_Stream& rxStream, unsigned int uAliasHash, unsigned int uTargetHash);
};

class Tolva_Chunk_SoundEvent_Phonon
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("SDPH");
    static constexpr int kiMaxVersion = 10;
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    // Version 10; each phonon's event is written by its hash.
    static void Create(Tolva_Chunk_Stream& rxStream, Tolva_Phonon const* const* ppxPhonons, unsigned int uCount);
};
