#pragma once
// ZT_ChunkLoading_System: the game's parser for level chunks the engine does
// not know, installed in the engine's chunk loader at early initialisation
// (Initialise; Shutdown takes it out again).
//
//   "aire"  16-byte header, then the level's AI reactions record
//           (ZT_Chunk_AIReactions, given the chunk's version)
//   "navn"  16-byte header, then the game's navigation record
//           (ZT_Chunk_Navigation, given the chunk's version)
//
// Any other identifier is declined without reading anything, so the engine
// skips it. The chunk is handled when its record reader answers true;
// whatever a reader leaves unread is skipped by the chunk's size.
//
// Threads: the thread that loads archives.
class Tolva_Chunk_File_Stream;
struct Tolva_Chunk_Header;
class Tolva_Chunk_Stream;

class ZT_ChunkLoading_System
{
public:
    static void Initialise();
    static void Shutdown();
    static bool ParseChunk(Tolva_Chunk_Header* pxHeader, Tolva_Chunk_File_Stream& rxStream);
    // The same on any chunk stream standing after the identifier.
    static bool ParseChunkFromStream(Tolva_Chunk_Header* pxHeader, Tolva_Chunk_Stream& rxStream);
};

// The level's AI reactions ("aire"). The AI system's reaction registry reads
// the record (installed while the AI system runs); without a reader the
// record is passed over (skipped by the chunk's size) and the chunk counts
// as handled.
class ZT_Chunk_AIReactions
{
public:
    typedef bool (*RecordReader)(Tolva_Chunk_Stream& rxStream, int iVersion);
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, int iVersion);
    // The registry's reader (null: none).
    static void SetRecordReader(RecordReader pfnReader) { s_pfnReader = pfnReader; }
    static RecordReader GetRecordReader() { return s_pfnReader; }

private:
    static inline RecordReader s_pfnReader = nullptr;
};

// The game's navigation record ("navn"), versions 3 to 6. By the version it
// holds, in this order: from version 4 the attractor waypoint data, from 5
// the markup volume data, from 6 the waypoint line-of-fire data. Version 3
// carries none of them. Other versions are refused with a console line.
// Each part is read by the system that owns it (installed with SetReaders,
// all three together: a part's bytes follow the previous part's); a part
// whose reader is not installed ends the record there, what follows being
// skipped by the chunk's size. A part's reader answering false ends the
// record as refused.
class ZT_Chunk_Navigation
{
public:
    static constexpr int kiOldestVersion = 3;
    static constexpr int kiNewestVersion = 6;

    typedef bool (*PartReader)(Tolva_Chunk_Stream& rxStream);
    struct Readers
    {
        PartReader pfnAttractorWaypointData; // from version 4
        PartReader pfnMarkupVolumeData;      // from version 5
        PartReader pfnWaypointLOFData;       // from version 6
    };

    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, int iVersion);
    static void SetReaders(Readers const& rxReaders) { s_xReaders = rxReaders; }
    static Readers const& GetReaders() { return s_xReaders; }

private:
    static inline Readers s_xReaders{};
};
