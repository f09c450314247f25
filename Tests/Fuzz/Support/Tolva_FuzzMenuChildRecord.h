#pragma once
// Menu object records for the fuzz harnesses and their seeds: one child
// record of a type read under a plain parent (and written back from it),
// and a writer of an object as a child record.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Root.h"

template <unsigned int uType>
struct Tolva_FuzzMenuChildRecord
{
    Tolva_GUIMenu_Root xParent{2};
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
    {
        Tolva_RecordReader xIn(rxStream);
        if (!Tolva_GUIMenu_Root::ReadChildObject(xIn, &xParent))
            return false;
        Tolva_GUIMenu_Root const* pxChild = xParent.GetContainerItem(0);
        return pxChild && pxChild->GetType() == uType;
    }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
    {
        if (Tolva_GUIMenu_Root const* pxChild = xParent.GetContainerItem(0))
            pxChild->WriteChildRecord(rxStream);
    }
};

struct Tolva_FuzzMenuChildWriter
{
    Tolva_GUIMenu_Root const& rxObject;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const { rxObject.WriteChildRecord(rxOut); }
};
