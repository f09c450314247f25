#pragma once
// World chunks whose payload goes to the renderer and the physics world.
//
//   "EMOD" environment module list (file handle; one header word, unused):
//          a name (at most 511 characters kept); the environment of that
//          name becomes the current one. Always answers false.
//   "FOG " fog (file handle; the fog is reset first): v2 a Tolva_Fog record;
//          v0 and v1 colour (4 floats), start, end, maximum density and sky
//          factor, v1 a curve point (else (0.5, 0.5)): distance fog enabled
//          by header flag bit 0, the graph by bit 1, the height fog at its
//          fixed values; v3 and later are declined.
//   "GISN" lighting solution (file handle; header word: node count n): only
//          with header flag bit 1 and n > 0; v3+ a u32 passed over, n 60-byte
//          nodes, v4+ a time stamp (dropped); v5 and later are declined.
//   "IRTX" irradiance texture hashes (any version): u32 count and the hashes.
//   "INST" instanced geometry (versions up to 12; 13 and later declined):
//          the instance system's body (Tolva_Instance_System::Load).
//
// Threads: the thread that loads archives.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

struct Tolva_GI_SampleNode;

class Tolva_Chunk_Environment_ModuleList
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("EMOD");
    static constexpr unsigned int kuMaxNameLength = 511;
    // Registers "EMOD", "FOG ", "GISN", "IRTX" and "INST".
    static void RegisterHandlers();
    static bool Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle);
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    static void Create(Tolva_Chunk_Stream& rxStream, char const* szName);
};

class Tolva_Chunk_Fog
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("FOG ");
    static constexpr int kiVersion = 2;
    static constexpr unsigned int kuFlagDistanceFog = 0x1u;
    static constexpr unsigned int kuFlagUseGraph = 0x2u;
    static bool Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle);
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    // The current fog as a version 2 chunk.
    static void Create(Tolva_Chunk_Stream& rxStream);
};

class Tolva_Chunk_GI_Solution
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("GISN");
    static constexpr int kiVersion = 4;
    static constexpr unsigned int kuFlagHasSolution = 0x2u;
    static bool Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle);
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    // The engine writes no solution of its own.
    static bool Create(Tolva_Chunk_Stream&) { return true; }
    // A version 4 chunk carrying uCount nodes (the content tools' form).
    static void CreateFromNodes(Tolva_Chunk_Stream& rxStream, Tolva_GI_SampleNode const* pxNodes, unsigned int uCount);
};

class Tolva_Chunk_IrradianceTextures
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("IRTX");
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    static void Create(Tolva_Chunk_Stream& rxStream);
};

class Tolva_Chunk_Instance
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("INST");
    static constexpr int kiVersion = 12;
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    // The instance system's data at version 12.
    static void Create(Tolva_Chunk_Stream& rxStream);
};
