/*
 * Keeps the entry and exit points of a bullet ray in a linked list, and turns that list into bits
 * and back. AddIntersection finds the place by distance, while the explicit inserts, CopyFrom and
 * Unpack leave the order to their caller or sender. Callers hold pointers to the records
 * themselves, and NodeOf leads from such a pointer back to its list node for stepping, inserting
 * and removing. Pack and Unpack must handle the same fields in the same order, since the bits
 * carry no field names.
 */
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_SurfaceIntersection.h"

#include "Project/Tamber4/Game/Independent/Network/ZT_Compression.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>

// Matches by address, not by value, so a pointer to an equal copy of a record is not found and
// gives null.
ZT_Ballistics_IntersectionList::Node* ZT_Ballistics_IntersectionList::NodeOf(
    ZT_Ballistics_SurfaceIntersection const* pxRecord) const
{
    if (!pxRecord)
        return nullptr;
    for (Node* pxNode = m_xList.GetHead(); pxNode; pxNode = m_xList.GetNext(pxNode))
        if (&pxNode->m_xData == pxRecord)
            return pxNode;
    return nullptr;
}

ZT_Ballistics_SurfaceIntersection* ZT_Ballistics_IntersectionList::AddIntersection(
    ZT_Ballistics_SurfaceIntersection const& rxIntersection)
{
    Node* pxAt = m_xList.GetHead();
    for (; pxAt; pxAt = m_xList.GetNext(pxAt))
    {
        ZT_Ballistics_SurfaceIntersection const& rxOld = pxAt->m_xData;
        if (rxOld.m_fDistance > rxIntersection.m_fDistance)
            break;
        // At equal distance an entry stops at the first exit. With an entry and an exit at 2.0 and
        // an exit at 5.0, a new entry at 2.0 goes between the first two; a new exit at 2.0 passes
        // both and goes before 5.0.
        if (rxOld.m_fDistance == rxIntersection.m_fDistance && rxOld.m_bExit && !rxIntersection.m_bExit)
            break;
    }
    // When the walk ran off the end, the position is null and the record goes to the back.
    Node* pxNew = m_xList.InsertBefore(pxAt, rxIntersection);
    return pxNew ? &pxNew->m_xData : nullptr;
}

ZT_Ballistics_SurfaceIntersection* ZT_Ballistics_IntersectionList::AddIntersectionToBack(
    ZT_Ballistics_SurfaceIntersection const& rxIntersection)
{
    // Starting at the tail makes in-order copying cheap: a record farther than the current last
    // one is placed after a single comparison.
    Node* pxAt = m_xList.GetTail();
    while (pxAt && !(pxAt->m_xData.m_fDistance < rxIntersection.m_fDistance))
        pxAt = m_xList.GetPrev(pxAt);
    Node* pxNew = pxAt ? m_xList.InsertAfter(pxAt, rxIntersection) : m_xList.PushFront(rxIntersection);
    return pxNew ? &pxNew->m_xData : nullptr;
}

ZT_Ballistics_SurfaceIntersection* ZT_Ballistics_IntersectionList::InsertBefore(
    ZT_Ballistics_SurfaceIntersection const* pxAt, ZT_Ballistics_SurfaceIntersection const& rxIntersection)
{
    // The distance is not looked at here, so the caller must choose a position that keeps the list
    // in order.
    Node* pxNew = m_xList.InsertBefore(NodeOf(pxAt), rxIntersection);
    return pxNew ? &pxNew->m_xData : nullptr;
}

ZT_Ballistics_SurfaceIntersection* ZT_Ballistics_IntersectionList::InsertAfter(
    ZT_Ballistics_SurfaceIntersection const* pxAt, ZT_Ballistics_SurfaceIntersection const& rxIntersection)
{
    Node* pxNode = NodeOf(pxAt);
    // A null or foreign position appends the record at the back.
    Node* pxNew = pxNode ? m_xList.InsertAfter(pxNode, rxIntersection) : m_xList.PushBack(rxIntersection);
    return pxNew ? &pxNew->m_xData : nullptr;
}

void ZT_Ballistics_IntersectionList::RemoveIntersection(ZT_Ballistics_SurfaceIntersection const* pxRecord)
{
    m_xList.EraseNode(NodeOf(pxRecord));
}

void ZT_Ballistics_IntersectionList::CopyFrom(ZT_Ballistics_IntersectionList const& rxOther)
{
    // Appending a list to itself would never finish, because each step of the walk would add
    // another record ahead of it.
    if (&rxOther == this)
        return;
    for (Node* pxNode = rxOther.m_xList.GetHead(); pxNode; pxNode = rxOther.m_xList.GetNext(pxNode))
        m_xList.PushBack(pxNode->m_xData);
}

// The pointer leads into the list and is writable even from a const list. Changing the distance
// through it does not move the record, so the order would no longer hold.
ZT_Ballistics_SurfaceIntersection* ZT_Ballistics_IntersectionList::GetFirst() const
{
    Node* pxNode = m_xList.GetHead();
    return pxNode ? &pxNode->m_xData : nullptr;
}

ZT_Ballistics_SurfaceIntersection* ZT_Ballistics_IntersectionList::GetLast() const
{
    Node* pxNode = m_xList.GetTail();
    return pxNode ? &pxNode->m_xData : nullptr;
}

// Null means either that the record was the last or that it is not in this list. Each call
// searches from the head again, so stepping through 10 records costs 55 address comparisons; the
// begin and end iterators avoid that.
ZT_Ballistics_SurfaceIntersection* ZT_Ballistics_IntersectionList::GetNext(
    ZT_Ballistics_SurfaceIntersection const* pxRecord) const
{
    Node* pxNode = NodeOf(pxRecord);
    Node* pxNext = pxNode ? m_xList.GetNext(pxNode) : nullptr;
    return pxNext ? &pxNext->m_xData : nullptr;
}

ZT_Ballistics_SurfaceIntersection* ZT_Ballistics_IntersectionList::GetPrev(
    ZT_Ballistics_SurfaceIntersection const* pxRecord) const
{
    Node* pxNode = NodeOf(pxRecord);
    Node* pxPrev = pxNode ? m_xList.GetPrev(pxNode) : nullptr;
    return pxPrev ? &pxPrev->m_xData : nullptr;
}

int ZT_Ballistics_IntersectionList::IndexOf(ZT_Ballistics_SurfaceIntersection const* pxRecord) const
{
    int i = 0;
    for (Node* pxNode = m_xList.GetHead(); pxNode; pxNode = m_xList.GetNext(pxNode), ++i)
        if (&pxNode->m_xData == pxRecord)
            return i;
    return -1;
}

// An index at or past the count gives null: with 3 records, index 3 steps past the last node and
// the walk stops there.
ZT_Ballistics_SurfaceIntersection* ZT_Ballistics_IntersectionList::GetAt(unsigned int uIndex) const
{
    Node* pxNode = m_xList.GetHead();
    for (; pxNode && uIndex; --uIndex)
        pxNode = m_xList.GetNext(pxNode);
    return pxNode ? &pxNode->m_xData : nullptr;
}

void ZT_Ballistics_IntersectionList::Pack(Tolva_BitPacker& rxPacker) const
{
    // The count field is 16 bits and the reader takes at most
    // kuMaxReceivedCount: a longer list sends its nearest records only.
    unsigned int const uCount = GetCount() < kuMaxReceivedCount ? GetCount() : kuMaxReceivedCount;
    ZT_Compression::PackUInt(rxPacker, uCount);
    unsigned int i = 0;
    for (Node* pxNode = m_xList.GetHead(); pxNode && i < uCount; pxNode = m_xList.GetNext(pxNode), ++i)
    {
        ZT_Ballistics_SurfaceIntersection const& rxRecord = pxNode->m_xData;
        ZT_Compression::PackPositionVector(rxPacker, rxRecord.m_xPosition);
        ZT_Compression::PackUnitVector(rxPacker, rxRecord.m_xNormal);
        ZT_Compression::PackHashID(rxPacker, rxRecord.m_uSurfaceTypeHash);
        // The indices use the full 32 bits, so -1, meaning no bone or no attachment, survives the
        // trip.
        ZT_Compression::PackIntBits(rxPacker, rxRecord.m_iBoneIndex, 32);
        ZT_Compression::PackIntBits(rxPacker, rxRecord.m_iAttachmentIndex, 32);
        ZT_Compression::PackFloat(rxPacker, rxRecord.m_fDistance);
        ZT_Compression::PackBool(rxPacker, rxRecord.m_bExit);
    }
}

bool ZT_Ballistics_IntersectionList::Unpack(Tolva_BitUnpacker& rxUnpacker)
{
    // Clearing comes before the first read, so each refusal below leaves the list empty instead of
    // holding old records.
    Clear();
    unsigned int uCount = 0;
    if (!ZT_Compression::UnpackUInt(rxUnpacker, uCount))
    {
        Tolva_CommandConsole::Printf("Bullet intersections: the list's count is cut short\n");
        return false;
    }
    // The smallest record is well over 32 bits: a count the remaining bits
    // cannot hold is refused before anything is read.
    constexpr unsigned int kuMinRecordBits = 32;
    // Dividing the remaining bits avoids the overflow that multiplying a received count could
    // cause. With 320 bits left at most 10 records pass, and 11 are refused.
    if (uCount > kuMaxReceivedCount || uCount > rxUnpacker.GetBitsRemaining() / kuMinRecordBits)
    {
        Tolva_CommandConsole::Printf("Bullet intersections: %u records refused (at most %u, %u bits left)\n", uCount,
                                     kuMaxReceivedCount, rxUnpacker.GetBitsRemaining());
        return false;
    }
    for (unsigned int i = 0; i < uCount; ++i)
    {
        ZT_Ballistics_SurfaceIntersection xRecord;
        // The reads are chained, so the first one that fails skips the rest. Their order must
        // match Pack exactly, or later fields would be read from the wrong bits.
        bool const bRead = ZT_Compression::UnpackPositionVector(rxUnpacker, xRecord.m_xPosition) &&
                           ZT_Compression::UnpackUnitVector(rxUnpacker, xRecord.m_xNormal) &&
                           ZT_Compression::UnpackHashID(rxUnpacker, xRecord.m_uSurfaceTypeHash) &&
                           ZT_Compression::UnpackIntBits(rxUnpacker, xRecord.m_iBoneIndex, 32) &&
                           ZT_Compression::UnpackIntBits(rxUnpacker, xRecord.m_iAttachmentIndex, 32) &&
                           ZT_Compression::UnpackFloat(rxUnpacker, xRecord.m_fDistance) &&
                           ZT_Compression::UnpackBool(rxUnpacker, xRecord.m_bExit);
        if (!bRead)
        {
            // Records read before the short one are dropped too, so a caller never sees part of a
            // list.
            Clear();
            Tolva_CommandConsole::Printf("Bullet intersections: record %u of %u is cut short\n", i, uCount);
            return false;
        }
        float const fLengthSqd = xRecord.m_xNormal.MagnitudeSqd();
        // Only a normal that is noticeably off unit length is rescaled: a length of 1.001 has the
        // square 1.002001 and is normalised. A zero normal is left alone, as it has no direction
        // to scale.
        if (std::fabs(fLengthSqd - 1.0f) >= 0.00001f && fLengthSqd > 0.0f)
            xRecord.m_xNormal.Normalise();
        xRecord.m_usSurfaceFlags = 0;
        xRecord.m_bAttachment = true;
        m_xList.PushBack(xRecord);
    }
    return true;
}
