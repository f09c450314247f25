#pragma once
// "DLCG" extra blueprint (v0): u32 blueprint type hash, then one blueprint
// record. The blueprint joins its type's table under its own hash and is
// linked to its parents; one whose hash the table holds already, or whose
// type is unknown, is dropped. It belongs to the current resource bank and
// goes with it. For a known type the game's downloadable
// content bookkeeping records the blueprint hash
// (Tolva_DLC_System::Project_AddResourceHashToLastFile). Later versions are
// passed over and count as handled. Registered by Tolva_Blueprint_System.
//
// Threads: the thread that loads archives.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

class Tolva_Blueprint;

class Tolva_Chunk_ExtraBlueprint
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("DLCG");
    // False when the type is unknown or the record is damaged.
    static bool ReadFromChunkStream(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    static void Create(Tolva_Chunk_Stream& rxStream, unsigned int uTypeHash, Tolva_Blueprint const& rxBlueprint);
};
