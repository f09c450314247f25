#pragma once
// ZT_Ballistics_SurfaceIntersection: one point where a bullet ray enters or
// leaves a body part or an attachment. ZT_Ballistics_IntersectionList: such
// points in order of increasing distance (at one distance an entry comes
// before an exit), with the bit-packed form an entity hit travels in.
//
//   ZT_Ballistics_IntersectionList xList;
//   xList.AddIntersection(xEntry);
//   xList.AddIntersection(xExit);
//   xList.Pack(xPacker);               // ... and on the peer:
//   if (!xReceived.Unpack(xUnpacker)) ...refused: the list is left empty...
//
// Wire form: a 16-bit count, then per record position, unit normal, surface
// type hash, bone and attachment index (signed 32-bit fields), distance and
// the exit flag. Surface flags and the attachment flag do not travel: a
// received record has flags 0 and attachment true.
//
// Threads: main thread (a list is owned by one detailed test or entity hit).
#include "Tolva/Independent/Collections/Tolva_Collection_LinkedList.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_BitPacker;
class Tolva_BitUnpacker;

struct ZT_Ballistics_SurfaceIntersection
{
    float m_fDistance = 0.0f; // from the start of the ray that found it
    Tolva_Vector_3 m_xPosition;
    Tolva_Vector_3 m_xNormal;     // unit; for an exit the far side's outward normal
    unsigned int m_uSurfaceTypeHash = 0;
    unsigned short m_usSurfaceFlags = 0;
    bool m_bExit = false;
    bool m_bAttachment = true;    // on an attachment rather than a body part
    int m_iBoneIndex = -1;        // the body part's bone, or the bone the attachment hangs on
    int m_iAttachmentIndex = -1;  // the part the attachment's own test reported
};

class ZT_Ballistics_IntersectionList
{
public:
    using List = Tolva_Collection_LinkedList<ZT_Ballistics_SurfaceIntersection>;
    using Node = List::Node;

    // A received count above this is refused.
    static constexpr unsigned int kuMaxReceivedCount = 512;

    ZT_Ballistics_IntersectionList() = default;
    ZT_Ballistics_IntersectionList(ZT_Ballistics_IntersectionList const&) = delete;
    ZT_Ballistics_IntersectionList& operator=(ZT_Ballistics_IntersectionList const&) = delete;

    // Before the first record farther away, or before an exit at the same
    // distance when the new record is an entry; else at the back.
    ZT_Ballistics_SurfaceIntersection* AddIntersection(ZT_Ballistics_SurfaceIntersection const& rxIntersection);
    // After the last record nearer than the new one (at the front when none):
    // copying a list that is already in order.
    ZT_Ballistics_SurfaceIntersection* AddIntersectionToBack(ZT_Ballistics_SurfaceIntersection const& rxIntersection);
    // Inserts right before / after a record of this list.
    ZT_Ballistics_SurfaceIntersection* InsertBefore(ZT_Ballistics_SurfaceIntersection const* pxAt,
                                                    ZT_Ballistics_SurfaceIntersection const& rxIntersection);
    ZT_Ballistics_SurfaceIntersection* InsertAfter(ZT_Ballistics_SurfaceIntersection const* pxAt,
                                                   ZT_Ballistics_SurfaceIntersection const& rxIntersection);
    void RemoveIntersection(ZT_Ballistics_SurfaceIntersection const* pxRecord);
    void Clear() { m_xList.Clear(); }
    // Appends every record of the other list in its order.
    void CopyFrom(ZT_Ballistics_IntersectionList const& rxOther);

    void Pack(Tolva_BitPacker& rxPacker) const;
    // Clears the list, then appends the records in the order received. A
    // count above kuMaxReceivedCount, or records cut short, are refused with
    // a console line: false, the list empty.
    bool Unpack(Tolva_BitUnpacker& rxUnpacker);

    unsigned int GetCount() const { return m_xList.GetCount(); }
    bool IsEmpty() const { return m_xList.IsEmpty(); }
    ZT_Ballistics_SurfaceIntersection* GetFirst() const;
    ZT_Ballistics_SurfaceIntersection* GetLast() const;
    ZT_Ballistics_SurfaceIntersection* GetNext(ZT_Ballistics_SurfaceIntersection const* pxRecord) const;
    ZT_Ballistics_SurfaceIntersection* GetPrev(ZT_Ballistics_SurfaceIntersection const* pxRecord) const;
    // The index of a record in list order (-1 when not in the list).
    int IndexOf(ZT_Ballistics_SurfaceIntersection const* pxRecord) const;
    ZT_Ballistics_SurfaceIntersection* GetAt(unsigned int uIndex) const;

    List::ConstIterator begin() const { return m_xList.begin(); }
    List::ConstIterator end() const { return m_xList.end(); }

private:
    // Lists are short (a few records per bone and attachment crossed), so
    // a record's node is found by walking.
    Node* NodeOf(ZT_Ballistics_SurfaceIntersection const* pxRecord) const;
    List m_xList;
};
