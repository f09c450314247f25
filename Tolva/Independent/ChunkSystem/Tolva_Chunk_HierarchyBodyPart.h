#pragma once
// Tolva_Chunk_HierarchyBodyPart and Tolva_Chunk_DeathAnimFilenames: the
// body-part payload and the list of archives holding death clips. Neither has
// an identifier in the loader's table; whoever meets them in level data hands
// them over here with the header already read.
//
//   body parts: the chunk's payload (its size less the 16-byte header) is the
//               body-part system's record (Tolva_Hierarchy_BodyPart_System.h).
//   death-clip archives: a 20-byte header whose fifth word is a count n, then
//               n chunk strings, the archive names.
//
// Threads: the thread that loads archives.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

class Tolva_Chunk_HierarchyBodyPart
{
public:
    static bool Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle);
    // The payload from a stream positioned after the header.
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
};

class Tolva_Chunk_DeathAnimFilenames
{
public:
    static constexpr unsigned int kuHeaderSize = 20;
    static bool Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle);
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
};
