/*
 * Writes a vector as version, count and items, and appends such a record to a vector, checking the
 * count and reserving room before the first item is added.
 */
#include "Tolva/Independent/Collections/Tolva_CollectionHelper_Serialisation.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

void Tolva_CollectionHelper_Serialisation::Write(Tolva_Chunk_Stream& rxStream, Tolva_Collection_Vector<unsigned int> const& xVector)
{
    rxStream << kuFormatVersion << xVector.GetCount();
    for (unsigned int uItem : xVector)
        rxStream << uItem;
}

bool Tolva_CollectionHelper_Serialisation::Read(Tolva_RecordReader& rxIn, Tolva_Collection_Vector<unsigned int>& rxVector)
{
    unsigned int uVersion = 0;
    if (!rxIn.Read(uVersion))
        return false;
    if (uVersion != kuFormatVersion)
        return true;
    unsigned int uCount = 0;
    if (!rxIn.Read(uCount) || !rxIn.HasRoomFor(uCount, 4))
        return false;
    unsigned int const uOldCount = rxVector.GetCount();
    // The first test keeps the sum from wrapping: with 10 items held, a count above 0xFFFFFFF5 is
    // refused.
    if (uCount > ~0u - uOldCount || !rxVector.Reserve(uOldCount + uCount))
        return false;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        unsigned int uItem = 0;
        if (!rxIn.Read(uItem))
        {
            // Undoes a partial append from the back, leaving the caller's earlier items in place.
            while (rxVector.GetCount() > uOldCount)
                rxVector.RemoveIndex(rxVector.GetCount() - 1);
            return false;
        }
        rxVector.PushBack(uItem);
    }
    return true;
}
