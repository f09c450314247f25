#pragma once
// Tolva_Animation_Layer_Graph and Tolva_Animation_Layer_SequenceGraph: the
// layered animation state graphs and sequences that "AALG" chunks carry.
// Until the layer system plays them, each keeps what identifies it: its name
// hash and the hashes of its states (of its steps, for a sequence).
//
// Record (both): u32 version (1), u32 name hash, u32 count n, n × u32 hashes.
//
// Threads: the thread that loads archives (the loader's) fills these during a
// load and the main thread reads them once it has completed; nothing here is
// locked.
#include "Tolva/Independent/Animation/Tolva_Animation_HashListRecord.h"

class Tolva_Chunk_Stream;

class Tolva_Animation_Layer_Graph
{
public:
    static constexpr unsigned int kuVersion = 1;

    // False for another version or a damaged record (the graph is then empty).
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    bool WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;

    unsigned int m_uNameHash = 0;
    Tolva_Collection_Vector<unsigned int> m_xStates;
};

class Tolva_Animation_Layer_SequenceGraph : public Tolva_Animation_Layer_Graph
{
};
