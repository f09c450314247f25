#pragma once
// Tolva_Chunk_OcclusionMesh: the level's occlusion mesh chunk ("OCMH", a
// 16-byte header; the header's version selects the index layout, see
// Tolva_OcclusionMap.h). The chunk goes to
// Tolva_Visibility_System::LoadOcclusionMesh; a refused chunk prints a
// console line and keeps the mesh already loaded. Registered by the
// visibility system's initialisation.
//
// Threads: the thread that loads archives (one load at a time).
class Tolva_Chunk_Stream;
class Tolva_OcclusionMesh;
struct Tolva_Chunk_Header;

class Tolva_Chunk_OcclusionMesh
{
public:
    static constexpr unsigned int kuOcclusionMeshID = 0x484D434Fu; // "OCMH"
    static constexpr int kiVersion = 1;

    static void RegisterHandlers();
    static bool Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle);
    // The same, for a stream already positioned after the header.
    static bool ProcessStream(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    // Writes the mesh as a version-1 chunk.
    static void Create(Tolva_Chunk_Stream& rxStream, Tolva_OcclusionMesh const& rxMesh);
};
