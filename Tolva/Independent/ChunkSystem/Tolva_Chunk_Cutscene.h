#pragma once
// The cutscene chunks. A cutscene arrives as a run of chunks: "CUTS" (the
// cutscene: extended header words actor count, event count and three words
// kept on the cutscene; payload name, from version 5 a game-only flag, from
// version 6 a dropped word, then the cutscene record), then per actor
// "CTAC" (header words kind and track count; the actor record) followed by
// its "CTTR" tracks and "CTAT" attachments (header word kind), and the
// "CTEV" events (header words kind and time). The cutscene chunk makes the
// cutscene and its empty actor and event tables; the chunks after it fill
// them in order through the loading cursor below. When the last event slot
// has been taken the event table is closed up (empty slots removed, links
// between events kept pointing at the same events).
//
// A second cutscene of a name already loaded, and everything up to the next
// cutscene chunk, is ignored; so are actor, track, attachment and event
// chunks with no cutscene being filled. A chunk with no slot left, a damaged
// record or a kind nothing is made for is declined with a console line and
// its slot stays empty. Counts in headers are bounded (kuMax...).
//
//   Tolva_Chunk_Cutscene::Create(xStream, xCutscene);   // the whole run
//
// Threads: the thread that loads archives.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

class Tolva_Cutscene;
class Tolva_Cutscene_Actor;

class Tolva_Chunk_Cutscene
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("CUTS");
    static constexpr unsigned int kuHeaderSize = 36;
    static constexpr unsigned int kuMaxNameLength = 511;
    static constexpr unsigned int kuMaxActors = 1024;
    static constexpr unsigned int kuMaxEvents = 65536;

    // The loading cursor.
    static Tolva_Cutscene* CurrentCutscene;
    static unsigned int NextActorIndex;
    static unsigned int NextEventIndex;

    // All five cutscene chunk handlers (the loader gives them the archive's
    // file handle; each Process reads the chunk's stream over it).
    static void RegisterHandlers();
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    // The actor of the cutscene being filled with that name (without regard
    // to case), or null.
    static Tolva_Cutscene_Actor* GetActor(char const* szName);
    // No cutscene or actor being filled.
    static void ResetLoadingCursor();
    // Writes the cutscene and its actors (with tracks and attachments) and
    // events, each at the newest version; empty slots are left out.
    static void Create(Tolva_Chunk_Stream& rxStream, Tolva_Cutscene& rxCutscene);
};

class Tolva_Chunk_Actor
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("CTAC");
    static constexpr unsigned int kuHeaderSize = 24;
    static constexpr unsigned int kuMaxTracks = 4096;

    static Tolva_Cutscene_Actor* CurrentActor;
    static unsigned int NextTrackIndex;

    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
};

class Tolva_Chunk_CutsceneTrack
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("CTTR");
    static constexpr unsigned int kuHeaderSize = 16;
    static constexpr int kiVersion = 8;
    // Header flags bit 0: old tracks carry hold times.
    static constexpr unsigned int kuFlagHoldTimes = 1;

    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
};

class Tolva_Chunk_CutsceneAttachment
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("CTAT");
    static constexpr unsigned int kuHeaderSize = 20;

    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
};

class Tolva_Chunk_CutsceneEvent
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("CTEV");
    static constexpr unsigned int kuHeaderSize = 24;

    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
};
