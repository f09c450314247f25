/*
 * Saves a tactical route to a chunk stream and restores it, with the two stream operators as thin
 * wrappers over the member functions. Reading fills local values first and assigns the members
 * only after the whole record has been read and checked, so a failed read leaves the actor with
 * the route it had.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Tactical/ZT_TacticalRoute_Neighbours.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>

void ZT_TacticalNavData::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The length written is the route's own: a count larger than the array
    // would make the reader take bytes that are not there.
    int const iLength = static_cast<int>(std::min<size_t>(static_cast<size_t>(std::max(iCount, 0)), xRoute.size()));
    // A count of 5 over 3 entries is written as 3, and a count of -1 as 0.
    rxStream << kuRecordVersion << uStartNode << uEndNode << iIndex << iLength;
    for (int i = 0; i < iLength; ++i)
        rxStream << xRoute[static_cast<size_t>(i)];
}

bool ZT_TacticalNavData::ReadFromRecord(Tolva_RecordReader& rxIn)
{
    unsigned int uVersion = 0;
    if (!rxIn.Read(uVersion))
        return false;
    // True here means only that nothing failed: the members keep their old values and the fields
    // after the version have not been read.
    if (uVersion != kuRecordVersion)
        return true;
    unsigned int uStart = kuNoNode, uEnd = kuNoNode;
    int iReadIndex = 0, iLength = 0;
    rxIn.Read(uStart);
    rxIn.Read(uEnd);
    rxIn.Read(iReadIndex);
    rxIn.Read(iLength);
    if (!rxIn.IsOk())
        return false;
    // Tested before the vector is sized, because a length of -1 would turn into a huge size_t
    // there.
    if (iLength < 0 || !rxIn.HasRoomFor(static_cast<unsigned int>(iLength), 4))
    {
        Tolva_CommandConsole::Printf("Tactical route record: a route of %d nodes cannot fit in the record", iLength);
        rxIn.Fail();
        return false;
    }
    std::vector<unsigned int> xRead(static_cast<size_t>(iLength));
    for (unsigned int& ruGuid : xRead)
        rxIn.Read(ruGuid);
    if (!rxIn.IsOk())
        return false;
    uStartNode = uStart;
    uEndNode = uEnd;
    // The index is taken as read, without a range check; GetCurrent answers kuNoNode for one
    // outside the route.
    iIndex = iReadIndex;
    iCount = iLength;
    xRoute = std::move(xRead);
    return true;
}

bool ZT_TacticalNavData::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    return ReadFromRecord(xIn);
}

Tolva_Chunk_Stream& operator<<(Tolva_Chunk_Stream& rxStream, ZT_TacticalNavData const& rxData)
{
    rxData.WriteToChunkStream(rxStream);
    return rxStream;
}

Tolva_Chunk_Stream& operator>>(Tolva_Chunk_Stream& rxStream, ZT_TacticalNavData& rxData)
{
    rxData.ReadFromChunkStream(rxStream);
    return rxStream;
}
