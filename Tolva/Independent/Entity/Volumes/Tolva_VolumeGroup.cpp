/*
 * Owns an array of volumes, some entries of which may be null, and answers point, box, sphere and
 * ray questions for the group as a whole. A record may bring along a tree of compressed boxes;
 * VisitTreeCandidates then narrows the volumes to test, and without a tree the same tests run over
 * the array. Tree leaves refer to volumes by array index and their boxes are fixed, so changes to
 * the array or to the volumes' places go through RemoveLBAABBTree first. Const queries keep their
 * working state on the stack.
 */
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Maths/Tolva_LBAABB_Tree.h"
#include "Tolva/Independent/Core/Maths/Tolva_OBB.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cuboid.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cylinder.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Sphere.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <new>

namespace Tolva_VolumeGroup_Local
{
namespace
{
// Gives a volume with default fields, to be filled by its own record reader. Null means an unknown
// classification or a failed allocation, and the caller owns the result.
Tolva_Volume* MakeVolume(int iClassification)
{
    switch (iClassification)
    {
    case Tolva_Volume::CLASSIFICATION_CUBOID:
        return new (std::nothrow) Tolva_Volume_Cuboid;
    case Tolva_Volume::CLASSIFICATION_SPHERE:
        return new (std::nothrow) Tolva_Volume_Sphere;
    case Tolva_Volume::CLASSIFICATION_CYLINDER:
        return new (std::nothrow) Tolva_Volume_Cylinder;
    default:
        return nullptr;
    }
}

// Children are found by index (2k + 1, 2k + 2), so the tree's shape follows
// from its node count alone: the walk holds at most one entry per level of
// inner nodes plus one. Counts whose child indices would leave 32 bits are
// refused; every other count fits the walk's stack.
bool TreeFitsStack(unsigned int uInnerNodes)
{
    if (uInnerNodes >= 0x80000000u)
        return false;
    // The level of the last inner node. With 5 inner nodes the last index is 4, bit_width(5) is 3
    // and the deepest level is 2, so 3 stack entries are needed.
    unsigned int const uDeepestLevel = uInnerNodes ? static_cast<unsigned int>(std::bit_width(uInnerNodes)) - 1u : 0u;
    return uDeepestLevel + 1u <= Tolva_VolumeGroup::kuTreeStackSize;
}
} // namespace
} // namespace Tolva_VolumeGroup_Local

// Walks the tree from the root and hands fnVisit the index of each non-null volume whose leaf box
// meets the query; fnVisit returns false to stop. Candidates are only box hits, so the visitor
// must still test the volume itself. Visiting order is not index order.
template <class Visit>
void Tolva_VolumeGroup::VisitTreeCandidates(Tolva_Bounding_Box const& xQuery, Visit&& fnVisit) const
{
    unsigned int const uCount = GetNumVolumes();
    // Candidates are collected in a fixed list and handed out newest first,
    // as the stored trees were tuned for. The state lives on this call's
    // stack so that groups may be tested on several threads at once.
    unsigned int auOutput[kuTreeOutputSize];
    unsigned int uOutput = 0;
    bool bStopped = false;
    auto fnFlush = [&]() {
        while (uOutput && !bStopped)
        {
            // Taking from the end gives the newest first. Indices past the array and null entries
            // are dropped here, so visitors may dereference without a test.
            unsigned int const uIndex = auOutput[--uOutput];
            if (uIndex < uCount && m_xVolumes[uIndex] && !fnVisit(uIndex))
                bStopped = true;
        }
        uOutput = 0;
    };
    auto fnAppend = [&](uint64_t uLeaf) {
        // A full list is handed out at once to make room, so fnVisit may run in the middle of the
        // walk and must not change the group.
        if (uOutput == kuTreeOutputSize)
            fnFlush();
        // Leaves are numbered after the inner nodes. With 3 inner nodes, tree index 5 is volume 2.
        // An index beyond the array is stored as uCount, which the flush drops.
        uint64_t const uIndex = uLeaf - m_uTreeNodes;
        auOutput[uOutput++] = uIndex < uCount ? static_cast<unsigned int>(uIndex) : uCount;
    };

    // A tree without inner nodes is a single leaf: the root box stands for volume 0.
    if (m_uTreeNodes == 0)
    {
        if (m_xTreeRoot.Intersects(xQuery) && uCount && m_xVolumes[0])
            fnVisit(0u);
        return;
    }
    struct Entry
    {
        unsigned int uNode;
        Tolva_Bounding_Box xBox;
    };
    Entry axStack[kuTreeStackSize];
    unsigned int uDepth = 1;
    axStack[0] = {0u, m_xTreeRoot};
    while (uDepth && !bStopped)
    {
        Entry& rxTop = axStack[uDepth - 1];
        // Each node has 6 code bytes, 3 per child, stored in pairs of 12. Node 3 starts at 1 * 12
        // + 1 * 6 = 18.
        signed char const* pcCodes = m_xTreeNodeData.data() + (rxTop.uNode >> 1) * 12u + (rxTop.uNode & 1u) * 6u;
        // Child boxes are decoded relative to the parent's box, so each stack entry carries its
        // decoded box. Both are decoded before rxTop, which they depend on, is overwritten.
        Tolva_Bounding_Box const xFirst = Tolva_LBAABB_Tree::DecodeChild(rxTop.xBox, pcCodes);
        Tolva_Bounding_Box const xSecond = Tolva_LBAABB_Tree::DecodeChild(rxTop.xBox, pcCodes + 3);
        uint64_t const uFirst = 2ull * rxTop.uNode + 1u;
        uint64_t const uSecond = uFirst + 1u;
        bool const bFirst = xFirst.Intersects(xQuery);
        bool bReplaced = false;
        if (xSecond.Intersects(xQuery))
        {
            if (uSecond < m_uTreeNodes)
            {
                // The second child takes over the parent's entry and the first goes on top of it,
                // so the first is explored next and the stack grows by at most one entry per
                // level.
                rxTop = {static_cast<unsigned int>(uSecond), xSecond};
                bReplaced = true;
                // Both children of a node are inner nodes when the second is.
                if (bFirst && uDepth < kuTreeStackSize)
                    axStack[uDepth++] = {static_cast<unsigned int>(uFirst), xFirst};
            }
            else
                fnAppend(uSecond);
        }
        if (bReplaced)
            continue;
        if (bFirst)
        {
            if (uFirst < m_uTreeNodes)
            {
                rxTop = {static_cast<unsigned int>(uFirst), xFirst};
                continue;
            }
            fnAppend(uFirst);
        }
        // Reached when neither child was put in this entry's place: the node is finished.
        --uDepth;
    }
    // Hands out what is left; after a stop it calls nothing more.
    fnFlush();
}

void Tolva_VolumeGroup::Clear()
{
    // The group owns its volumes, so every pointer passed in must come from new and be deleted
    // nowhere else.
    for (Tolva_Volume* pxVolume : m_xVolumes)
        delete pxVolume;
    m_xVolumes.clear();
    RemoveLBAABBTree();
}

// Goes back to testing the whole array. Answers stay available, only without the narrowing, and
// the node memory is given back.
void Tolva_VolumeGroup::RemoveLBAABBTree()
{
    m_bHasTree = false;
    m_uTreeNodes = 0;
    m_xTreeRoot = Tolva_Bounding_Box();
    m_xTreeNodeData.clear();
    m_xTreeNodeData.shrink_to_fit();
}

Tolva_VolumeGroup& Tolva_VolumeGroup::operator=(Tolva_VolumeGroup&& rxOther) noexcept
{
    // Assigning a group to itself would otherwise delete its own volumes in Clear.
    if (this != &rxOther)
    {
        Clear();
        m_xVolumes.swap(rxOther.m_xVolumes);
        m_xTreeNodeData.swap(rxOther.m_xTreeNodeData);
        m_bHasTree = rxOther.m_bHasTree;
        m_uTreeNodes = rxOther.m_uTreeNodes;
        m_xTreeRoot = rxOther.m_xTreeRoot;
        // The other group now holds the empty vectors, so this deletes no volume and only resets
        // its tree fields.
        rxOther.Clear();
    }
    return *this;
}

void Tolva_VolumeGroup::SetCapacity(unsigned int uCount)
{
    // Works on an empty group only; otherwise the call does nothing. The new entries are null
    // until a reader, Copy or AddVolume fills them.
    if (m_xVolumes.empty())
        m_xVolumes.assign(uCount, nullptr);
}

// Takes ownership and fills the first null entry before growing the array. After SetCapacity(3),
// three calls fill entries 0 to 2 and a fourth appends entry 3.
void Tolva_VolumeGroup::AddVolume(Tolva_Volume* pxVolume)
{
    if (!pxVolume)
        return;
    RemoveLBAABBTree();
    for (Tolva_Volume*& rpxEntry : m_xVolumes)
        if (!rpxEntry)
        {
            rpxEntry = pxVolume;
            return;
        }
    m_xVolumes.push_back(pxVolume);
}

void Tolva_VolumeGroup::ReplaceVolume(unsigned int uIndex, Tolva_Volume* pxVolume)
{
    if (uIndex >= m_xVolumes.size())
    {
        // Ownership passes to the group even when the index is out of range, so the caller must
        // not use the pointer afterwards.
        delete pxVolume;
        return;
    }
    // Without this the entry would be deleted and then stored again as a dangling pointer. The
    // tree stays too, as nothing changed.
    if (m_xVolumes[uIndex] == pxVolume)
        return;
    RemoveLBAABBTree();
    delete m_xVolumes[uIndex];
    m_xVolumes[uIndex] = pxVolume;
}

void Tolva_VolumeGroup::RemoveAndDestroyVolume(Tolva_Volume* pxVolume)
{
    if (!pxVolume)
        return;
    // A volume that is not in the group is left alone, not deleted.
    auto const xIt = std::find(m_xVolumes.begin(), m_xVolumes.end(), pxVolume);
    if (xIt != m_xVolumes.end())
        RemoveAndDestroyVolume(static_cast<unsigned int>(xIt - m_xVolumes.begin()));
}

void Tolva_VolumeGroup::RemoveAndDestroyVolume(unsigned int uIndex)
{
    if (uIndex >= m_xVolumes.size())
        return;
    RemoveLBAABBTree();
    delete m_xVolumes[uIndex];
    // Later volumes move down by one, so indices held by callers past this one become stale.
    m_xVolumes.erase(m_xVolumes.begin() + uIndex);
}

void Tolva_VolumeGroup::DisplaceVolumes(Tolva_Vector_3 const& xOffset)
{
    // The tree's boxes were made for the old places and would miss moved volumes.
    RemoveLBAABBTree();
    for (Tolva_Volume* pxVolume : m_xVolumes)
        if (pxVolume)
            pxVolume->Displace(xOffset);
}

void Tolva_VolumeGroup::RotateVolumesAbout(Tolva_Vector_3 const& xPivot, Tolva_Matrix_3x3 const& xRotation)
{
    RemoveLBAABBTree();
    for (Tolva_Volume* pxVolume : m_xVolumes)
        if (pxVolume)
            pxVolume->RotateAbout(xPivot, xRotation);
}

void Tolva_VolumeGroup::MoveVolumes(Tolva_Quat const& xRotation, Tolva_Vector_3 const& xTranslation)
{
    RemoveLBAABBTree();
    for (Tolva_Volume* pxVolume : m_xVolumes)
        if (pxVolume)
            pxVolume->MoveVolume(xRotation, xTranslation);
}

void Tolva_VolumeGroup::MoveVolumes(Tolva_Matrix_3x3 const& xRotation, Tolva_Vector_3 const& xTranslation)
{
    // An identity matrix converts to a quaternion with w exactly 1, so the volumes are then only
    // translated.
    MoveVolumes(Tolva_Volume::QuatFromMatrix(xRotation), xTranslation);
}

// Carries the volumes along with a parent that went from one pose to another. They are shifted
// with the position, then the old orientation is undone about the new position, then the new one
// applied. With no old turn, a centre at (1, 0, 0), a parent going from the origin to (10, 0, 0)
// and a quarter turn about z, the centre goes to (11, 0, 0) and then (10, 1, 0).
void Tolva_VolumeGroup::UpdateVolumePosAndOri(Tolva_Vector_3 const& xOldPosition, Tolva_Vector_3 const& xNewPosition,
                                              Tolva_Matrix_3x3 const& xOldOrientation, Tolva_Matrix_3x3 const& xNewOrientation)
{
    DisplaceVolumes(xNewPosition - xOldPosition);
    // The transpose undoes a matrix only when it is a pure rotation, so scaled orientations do not
    // fit here.
    RotateVolumesAbout(xNewPosition, xOldOrientation.GetTranspose());
    RotateVolumesAbout(xNewPosition, xNewOrientation);
}

void Tolva_VolumeGroup::Copy(Tolva_VolumeGroup const* pxOther)
{
    Clear();
    if (!pxOther)
        return;
    // Null entries stay null at the same indices. The tree is not copied, so the copy tests its
    // whole array.
    SetCapacity(pxOther->GetNumVolumes());
    for (unsigned int u = 0; u < pxOther->GetNumVolumes(); ++u)
        if (Tolva_Volume const* pxVolume = pxOther->m_xVolumes[u])
            m_xVolumes[u] = pxVolume->Duplicate();
}

Tolva_Quat const* Tolva_VolumeGroup::GetVolumeOrient(unsigned int uIndex) const
{
    Tolva_Volume const* const pxVolume = GetVolume(uIndex);
    return pxVolume ? &pxVolume->GetVolumeOrient() : nullptr;
}

void Tolva_VolumeGroup::GetEncompassingAABB(Tolva_Bounding_Box& rxOut) const
{
    // A group without volumes gives the default box.
    rxOut = Tolva_Bounding_Box();
    for (Tolva_Volume const* pxVolume : m_xVolumes)
        if (pxVolume)
        {
            Tolva_Bounding_Box xBox;
            pxVolume->GetAABB(xBox);
            rxOut.Expand(xBox);
        }
}

// Tells whether fnTest accepts at least one volume, stopping at the first. xQuery must enclose
// whatever fnTest looks for, or the tree would skip volumes that match; without a tree it is not
// used.
template <class Test>
bool Tolva_VolumeGroup::AnyEntry(Tolva_Bounding_Box const& xQuery, Test&& fnTest) const
{
    bool bFound = false;
    if (m_bHasTree)
    {
        VisitTreeCandidates(xQuery, [&](unsigned int uIndex) {
            bFound = fnTest(*m_xVolumes[uIndex]);
            return !bFound;
        });
        return bFound;
    }
    for (Tolva_Volume const* pxVolume : m_xVolumes)
        if (pxVolume && fnTest(*pxVolume))
            return true;
    return false;
}

bool Tolva_VolumeGroup::Contains(Tolva_Vector_3 const& xPoint) const
{
    // The query is a box of zero size at the point.
    return AnyEntry(Tolva_Bounding_Box(xPoint, xPoint), [&](Tolva_Volume const& rxVolume) { return rxVolume.Contains(xPoint); });
}

bool Tolva_VolumeGroup::Contains(Tolva_Vector_3 const& xPoint, void (*pfnCallback)(unsigned int uIndex)) const
{
    bool bFound = false;
    auto fnTest = [&](unsigned int uIndex) {
        if (m_xVolumes[uIndex]->Contains(xPoint))
        {
            bFound = true;
            if (pfnCallback)
                pfnCallback(uIndex);
        }
        // Continues after a hit, so that the callback gets every containing volume. It comes in
        // index order without a tree and in the walk's order with one.
        return true;
    };
    if (m_bHasTree)
        VisitTreeCandidates(Tolva_Bounding_Box(xPoint, xPoint), fnTest);
    else
        for (unsigned int u = 0; u < GetNumVolumes(); ++u)
            if (m_xVolumes[u])
                fnTest(u);
    return bFound;
}

bool Tolva_VolumeGroup::Overlaps(Tolva_Bounding_Box const& xBox) const
{
    return AnyEntry(xBox, [&](Tolva_Volume const& rxVolume) { return rxVolume.Overlaps(xBox); });
}

bool Tolva_VolumeGroup::IntersectsOBB(Tolva_OBB const& xBox) const
{
    Tolva_Bounding_Box xQuery;
    // The enclosing box is worked out only for the tree; the array path never looks at it.
    if (m_bHasTree)
        xBox.CalculateEnclosingAABB(xQuery);
    return AnyEntry(xQuery, [&](Tolva_Volume const& rxVolume) { return rxVolume.IntersectsOBB(xBox); });
}

bool Tolva_VolumeGroup::ReduceSphereRadius(Tolva_Vector_3 const& xCentre, float& rfRadius) const
{
    bool bTouched = false;
    if (m_bHasTree)
    {
        Tolva_Vector_3 const xHalf(rfRadius, rfRadius, rfRadius);
        // The query box keeps the radius from entry. Hits only lower the radius, so the box still
        // encloses the shrunken sphere.
        VisitTreeCandidates(Tolva_Bounding_Box(xCentre - xHalf, xCentre + xHalf), [&](unsigned int uIndex) {
            if (m_xVolumes[uIndex]->ReduceSphereRadius(xCentre, rfRadius))
                bTouched = true;
            return rfRadius > 0.0f;
        });
        return bTouched;
    }
    for (Tolva_Volume const* pxVolume : m_xVolumes)
        if (pxVolume && pxVolume->ReduceSphereRadius(xCentre, rfRadius))
        {
            bTouched = true;
            // The centre lies in or on this volume and the radius cannot go lower.
            if (rfRadius == 0.0f)
                return true;
        }
    return bTouched;
}

bool Tolva_VolumeGroup::RayIntersects(Tolva_Vector_3 const& xStart, Tolva_Vector_3 const& xDirection, float* pfT,
                                      Tolva_Vector_3* pxHitPoint, bool* pbStartsInside, Tolva_Vector_3* pxNormal) const
{
    float fBest = kfNoDistance;
    bool bHit = false, bInside = false;
    Tolva_Vector_3 xBestNormal;
    // Tests the array even when there is a tree and keeps the smallest t; on a tie the earlier
    // volume's normal stays.
    for (Tolva_Volume const* pxVolume : m_xVolumes)
    {
        if (!pxVolume)
            continue;
        float t = 0.0f;
        bool bStartsInside = false;
        Tolva_Vector_3 xNormal;
        if (!pxVolume->RayIntersects(xStart, xDirection, &t, nullptr, &bStartsInside, &xNormal))
            continue;
        bHit = true;
        if (t < fBest)
        {
            fBest = t;
            xBestNormal = xNormal;
        }
        if (bStartsInside)
        {
            bInside = true;
            // A start inside a volume gives t 0, which no later volume can beat.
            break;
        }
    }
    // On a miss no output is written.
    if (!bHit)
        return false;
    if (pfT)
        *pfT = fBest;
    if (pbStartsInside)
        *pbStartsInside = bInside;
    if (pxHitPoint)
        *pxHitPoint = xStart + xDirection * fBest;
    if (pxNormal)
        *pxNormal = xBestNormal;
    return true;
}

// Negative inside, positive outside. Inside, the largest distance reported by the containing
// volumes counts: 0.5 and 2 give -2. Outside it is the smallest over all volumes, or kfNoDistance
// for a group without any.
float Tolva_VolumeGroup::DistanceFrom(Tolva_Vector_3 const& xPoint) const
{
    if (Contains(xPoint))
    {
        float fDeepest = 0.0f;
        for (Tolva_Volume const* pxVolume : m_xVolumes)
            if (pxVolume && pxVolume->Contains(xPoint))
                fDeepest = std::max(fDeepest, pxVolume->GetDistanceToPoint(xPoint));
        return -fDeepest;
    }
    float fNearest = kfNoDistance;
    for (Tolva_Volume const* pxVolume : m_xVolumes)
        if (pxVolume)
            fNearest = std::min(fNearest, pxVolume->GetDistanceToPoint(xPoint));
    return fNearest;
}

bool Tolva_VolumeGroup::ReadOrientedVolumeArrayFromChunkStream(Tolva_RecordReader& rxIn, unsigned int uCount)
{
    Clear();
    // Checked before SetCapacity, so the count cannot force an allocation larger than the record
    // could justify.
    if (!rxIn.HasRoomFor(uCount, sizeof(Tolva_Bounding_Box) + sizeof(Tolva_Quat)))
    {
        Tolva_CommandConsole::Printf("Volume group: %u boxes do not fit the record", uCount);
        return false;
    }
    SetCapacity(uCount);
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Tolva_Bounding_Box xBox;
        Tolva_Quat xOrientation;
        // A short record leaves the boxes read so far in the group and the other entries null.
        if (!Tolva_Volume::ReadBox(rxIn, xBox) || !Tolva_Volume::ReadQuat(rxIn, xOrientation))
            return false;
        m_xVolumes[u] = new (std::nothrow) Tolva_Volume_Cuboid(xBox, xOrientation);
    }
    return true;
}

bool Tolva_VolumeGroup::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    using namespace Tolva_VolumeGroup_Local;
    Clear();
    unsigned int uVersion = 0, uHasTree = 0, uCount = 0;
    if (!rxIn.Read(uVersion))
        return false;
    // A newer record counts as read but leaves the group empty.
    if (uVersion > s_uCHUNKVERSION)
        return true;
    // Version 0 has no such word, so uHasTree stays 0 and no tree is looked for.
    if (uVersion == 1)
        rxIn.Read(uHasTree);
    // The smallest entry is a null one (4 bytes).
    if (!rxIn.Read(uCount))
        return false;
    if (!rxIn.HasRoomFor(uCount, 4))
    {
        Tolva_CommandConsole::Printf("Volume group: %u volumes do not fit the record", uCount);
        return false;
    }
    SetCapacity(uCount);
    for (unsigned int u = 0; u < uCount; ++u)
    {
        int iClassification = 0;
        if (!rxIn.Read(iClassification))
            return false;
        if (iClassification == static_cast<int>(Tolva_Volume::CLASSIFICATION_NONE))
            continue;
        // Held by the unique_ptr until its record has been read, so a failed read frees it.
        std::unique_ptr<Tolva_Volume> pxVolume(MakeVolume(iClassification));
        // An unknown kind ends the record: what follows cannot be placed.
        if (!pxVolume)
            return rxIn.IsOk();
        if (!pxVolume->ReadFromChunkStream(rxIn))
            return false;
        m_xVolumes[u] = pxVolume.release();
    }
    if (uHasTree & 1u)
    {
        unsigned int uNodes = 0;
        Tolva_Bounding_Box xRoot;
        if (!rxIn.Read(uNodes) || !Tolva_Volume::ReadBox(rxIn, xRoot))
            return false;
        // Rounded up without adding to uNodes first, which could overflow. 5 nodes need 3 pairs,
        // or 36 bytes.
        unsigned int const uPairs = uNodes / 2 + (uNodes & 1u);
        if (!TreeFitsStack(uNodes) || !rxIn.HasRoomFor(uPairs, 12))
        {
            Tolva_CommandConsole::Printf("Volume group: a tree of %u nodes refused", uNodes);
            return false;
        }
        std::vector<signed char> xData(static_cast<size_t>(uPairs) * 12u);
        // Read into a local and stored with the other tree fields afterwards, so a short record
        // leaves the group without a tree, not with half of one. A tree of 0 nodes has no bytes to
        // read.
        if (uPairs && !rxIn.ReadBytes(xData.data(), static_cast<unsigned int>(xData.size())))
            return false;
        m_bHasTree = true;
        m_uTreeNodes = uNodes;
        m_xTreeRoot = xRoot;
        m_xTreeNodeData.swap(xData);
    }
    return rxIn.IsOk();
}

// Writes the fields in the order ReadFromChunkStream expects. The array length includes null
// entries, which keeps the indices that the tree leaves refer to.
void Tolva_VolumeGroup::WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const
{
    rxOut << s_uCHUNKVERSION << (m_bHasTree ? 1u : 0u) << static_cast<unsigned int>(m_xVolumes.size());
    for (Tolva_Volume const* pxVolume : m_xVolumes)
    {
        if (!pxVolume)
        {
            // The same value as CLASSIFICATION_NONE, which the reader skips without expecting a
            // volume record.
            rxOut << 0u;
            continue;
        }
        rxOut << pxVolume->GetClassification();
        pxVolume->WriteToChunkStream(rxOut);
    }
    if (m_bHasTree)
    {
        rxOut << m_uTreeNodes;
        Tolva_Volume::WriteBox(rxOut, m_xTreeRoot);
        if (!m_xTreeNodeData.empty())
            rxOut.Write(static_cast<unsigned int>(m_xTreeNodeData.size()), m_xTreeNodeData.data());
    }
}
