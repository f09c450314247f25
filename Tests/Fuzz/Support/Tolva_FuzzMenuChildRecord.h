#pragma once
// One menu child record (local header and record) of the type uType under a
// plain parent, for the menu harnesses' round trips: it reads only as that
// type and writes back what was read.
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
