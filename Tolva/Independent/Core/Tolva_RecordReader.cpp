/*
 * Reads record fields from a chunk stream without passing a fixed end position. The constructor
 * sets that end from the open chunk and the stream's remaining data, whichever comes first.
 * ReadBytes and Skip ask Take before touching the stream and advance m_uPosition only after a full
 * transfer; strings and padding go through those two, so one failure flag covers them all.
 */
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include "Tolva/Independent/Core/Tolva_String.h"

namespace Tolva_RecordReader_Local
{
namespace
{
bool GroupHasNul(char const* pcGroup) { return !pcGroup[0] || !pcGroup[1] || !pcGroup[2] || !pcGroup[3]; }
} // namespace
} // namespace Tolva_RecordReader_Local

Tolva_RecordReader::Tolva_RecordReader(Tolva_Chunk_Stream& rxStream)
    : m_rxStream(rxStream), m_uPosition(rxStream.GetPosition())
{
    if (rxStream.GetState() == Tolva_Chunk_Stream::STATE_HEADER_READ)
    {
        m_bLimited = true;
        m_uLimit = rxStream.GetChunkEnd();
        // A reader that already went past the end has nothing left.
        if (m_uLimit < m_uPosition)
            m_uLimit = m_uPosition;
    }
    // Outside a chunk (or in one that claims more than the data holds) the
    // end of the stream's data, where its kind knows it, bounds the record.
    unsigned int const uLeft = rxStream.GetBytesLeft();
    if (uLeft != Tolva_Chunk_Stream::kuUnknownBytesLeft)
    {
        // Saturates instead of wrapping: position 0xFFFFFFF0 with 0x20 bytes left gives
        // 0xFFFFFFFF, not 0x10.
        unsigned int const uEnd = uLeft > 0xFFFFFFFFu - m_uPosition ? 0xFFFFFFFFu : m_uPosition + uLeft;
        if (!m_bLimited || uEnd < m_uLimit)
            m_uLimit = uEnd;
        m_bLimited = true;
    }
}

bool Tolva_RecordReader::Take(unsigned int uSize)
{
    if (!m_bOk)
        return false;
    // Compares with the room left because m_uPosition + uSize could wrap for a damaged size. At
    // position 100 with limit 108, 8 bytes pass and 12 fail.
    if (m_bLimited && uSize > m_uLimit - m_uPosition)
    {
        m_bOk = false;
        return false;
    }
    return true;
}

bool Tolva_RecordReader::ReadBytes(void* pDst, unsigned int uSize)
{
    if (!Take(uSize))
        return false;
    if (uSize && m_rxStream.Read(uSize, pDst) != uSize)
    {
        m_bOk = false;
        return false;
    }
    m_uPosition += uSize;
    return true;
}

void Tolva_RecordReader::Resynchronise()
{
    unsigned int const uPosition = m_rxStream.GetPosition();
    // Moving backwards or past the limit fails the record and keeps the old position.
    if (uPosition < m_uPosition || (m_bLimited && uPosition > m_uLimit))
        m_bOk = false;
    else
        m_uPosition = uPosition;
}

bool Tolva_RecordReader::Skip(unsigned int uSize)
{
    if (!Take(uSize))
        return false;
    if (uSize && m_rxStream.Skip(uSize) != uSize)
    {
        m_bOk = false;
        return false;
    }
    m_uPosition += uSize;
    return true;
}

bool Tolva_RecordReader::SkipToAlignment4()
{
    // The outer mask turns 4 into 0 when already aligned: position 10 skips 2, position 12 skips
    // none.
    unsigned int const uPadding = (4u - (m_uPosition & 3u)) & 3u;
    return Skip(uPadding);
}

bool Tolva_RecordReader::ReadString(Tolva_String& rxText)
{
    char acGroup[4];
    if (!ReadBytes(acGroup, 4))
        return false;
    // Only the first group can mark a null string; later groups are text.
    if (Tolva_Chunk_Stream::HasNullStringID(acGroup))
    {
        rxText.AssignFrom(nullptr);
        return true;
    }
    rxText.MakeBlank();
    for (;;)
    {
        rxText.Append(acGroup, 4);
        if (Tolva_RecordReader_Local::GroupHasNul(acGroup))
            return true;
        // If this fails, rxText keeps the groups appended so far.
        if (!ReadBytes(acGroup, 4))
            return false;
    }
}

bool Tolva_RecordReader::SkipString()
{
    char acGroup[4];
    // No length is stored, so groups are read until one holds a NUL; five characters take two
    // groups.
    do
    {
        if (!ReadBytes(acGroup, 4))
            return false;
    } while (!Tolva_RecordReader_Local::GroupHasNul(acGroup));
    return true;
}

bool Tolva_RecordReader::HasRoomFor(unsigned int uCount, unsigned int uMinBytesEach) const
{
    if (!m_bLimited)
        return true;
    // The product needs 64 bits: 0x40000000 items of 4 bytes would wrap to 0 in 32 bits and appear
    // to fit.
    unsigned long long const uNeeded = static_cast<unsigned long long>(uCount) * uMinBytesEach;
    return uNeeded <= m_uLimit - m_uPosition;
}
