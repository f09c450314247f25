#pragma once
// The stored form of the animation records that are a word and a list of
// hashes (layer graphs, compound animations' lists, IK templates, faces):
// u32 version, u32 word (a name hash or flags), u32 count n, n × u32 hashes.
// The reader checks the version and the count against the bytes left before
// it reserves anything.
//
// Threads: any; one stream per thread.
#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"

class Tolva_Chunk_Stream;

bool Tolva_ReadHashListRecord(Tolva_Chunk_Stream& rxStream, unsigned int uVersion, unsigned int& ruNameHash,
                              Tolva_Collection_Vector<unsigned int>& rxHashes);
void Tolva_WriteHashListRecord(Tolva_Chunk_Stream& rxStream, unsigned int uVersion, unsigned int uNameHash,
                               Tolva_Collection_Vector<unsigned int> const& rxHashes);
