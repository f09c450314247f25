/*
 * Passes occlusion mesh chunks to the visibility system on loading and writes a mesh out as such a
 * chunk; both loading entries end in ProcessStream.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_OcclusionMesh.h"

#include "Tolva/Independent/ChunkSystem/Tolva_ChunkHandler_Catalogue.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_HandlerFile_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Visibility/Tolva_OcclusionMap.h"
#include "Tolva/Independent/Visibility/Tolva_Visibility_System.h"

// The header spells the identifier as a number; this ties it to the text, whose first letter sits
// in the lowest byte (O is 0x4F).
static_assert(Tolva_Chunk_OcclusionMesh::kuOcclusionMeshID == Tolva_ChunkID("OCMH"), "chunk identifier");

void Tolva_Chunk_OcclusionMesh::RegisterHandlers()
{
    Tolva_ChunkLoading_System::RegisterFileHandleHandler(kuOcclusionMeshID, &Process);
}

bool Tolva_Chunk_OcclusionMesh::Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle)
{
    Tolva_Chunk_HandlerFile_Stream xStream(rxHeader, iFileHandle);
    return ProcessStream(rxHeader, xStream);
}

bool Tolva_Chunk_OcclusionMesh::ProcessStream(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    return Tolva_Visibility_System::LoadOcclusionMesh(rxStream, rxHeader.m_iVersion);
}

void Tolva_Chunk_OcclusionMesh::Create(Tolva_Chunk_Stream& rxStream, Tolva_OcclusionMesh const& rxMesh)
{
    // Must match the layout Save writes, since loading hands this version on to choose how the
    // indices are read.
    rxStream.WriteChunk_Start(static_cast<int>(kuOcclusionMeshID), kiVersion, 0);
    rxMesh.Save(rxStream);
    rxStream.WriteChunk_End();
}

TOLVA_CATALOGUE_CHUNK_HANDLERS(Tolva_Chunk_OcclusionMesh::RegisterHandlers);
