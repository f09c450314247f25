#pragma once
// The definition of Tolva_Animation_Layer_GetCommandData, for the sources
// that read command records of their own (the engine's records are
// instantiated in Tolva_Animation_Layer_SequenceManager.cpp).
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Graph.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_SequenceManager.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

template <class RECORD>
bool Tolva_Animation_Layer_GetCommandData(Tolva_Animation_Layer_CommandData const* pxData, RECORD& rxRecord)
{
    if (!pxData || pxData->m_xBytes.GetCount() == 0)
        return false;
    Tolva_Chunk_Memory_Stream xIn(pxData->m_xBytes.begin(), pxData->m_xBytes.GetCount());
    RECORD xRead;
    if (!xRead.ReadFromChunkStream(xIn))
        return false;
    rxRecord = xRead;
    return true;
}
