#pragma once
// Tolva_Chunk_ProcessWholeInMemory: runs a chunk's stream reader over the
// whole chunk held in memory, header first, as saves hand their chunks over.
// The chunk ends at the smaller of uSize and the header's size word. False
// (console line) when fewer than 16 bytes are given.
//
//   bool bOk = Tolva_Chunk_ProcessWholeInMemory(pcChunk, uSize, "ATIG", &Tolva_Chunk_Attractors_InGame::Process);
//
// Threads: any; one call per chunk.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

bool Tolva_Chunk_ProcessWholeInMemory(char const* pcChunk, unsigned int uSize, char const* szID,
                                      bool (*pfnProcess)(Tolva_Chunk_Header const&, Tolva_Chunk_Stream&));
