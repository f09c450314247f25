/*
 * Owns the node array of the box tree, loads it from a chunk record and runs the culling walks
 * over it. Loading reads the nodes, adopts them, derives the child words of version 1 trees and
 * then checks the links, and a tree that fails the check is dropped. The culling walk goes depth
 * first from node 0, testing each slot against the frustum planes and then for occlusion. Slot
 * stamps are shared between that walk and the single leaf test, so either can spare the other a
 * test.
 */
#include "Tolva/Independent/Core/Maths/Tolva_StaticBVH.h"

#include "Tolva/Independent/Core/Maths/Tolva_BVH_Retest.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Visibility/Tolva_Visibility_System.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

Tolva_QuadAABB* Tolva_StaticBVH::AllocateNodes(unsigned int uCount)
{
    // Indices have 24 bits in a slot word, so a larger array could not be linked. The bound also
    // keeps the byte size below 2^31.
    if (uCount == 0 || uCount > kuMaxIndex)
        return nullptr;
    return static_cast<Tolva_QuadAABB*>(std::aligned_alloc(alignof(Tolva_QuadAABB), sizeof(Tolva_QuadAABB) * uCount));
}

void Tolva_StaticBVH::FreeNodes(Tolva_QuadAABB* pxNodes)
{
    std::free(pxNodes);
}

Tolva_StaticBVH::Tolva_StaticBVH(const Tolva_StaticBVH& other)
{
    *this = other;
}

Tolva_StaticBVH& Tolva_StaticBVH::operator=(const Tolva_StaticBVH& other)
{
    if (this == &other)
        return *this;
    // Emptying first means a failed allocation leaves an empty tree, not the old contents.
    Reset();
    if (other.m_uNodeCount)
    {
        Tolva_QuadAABB* pxNodes = AllocateNodes(other.m_uNodeCount);
        if (!pxNodes)
            return *this; // no memory: the copy stays empty
        // The stamps are copied with the nodes, so the copy keeps the pending retest frames.
        std::memcpy(static_cast<void*>(pxNodes), other.m_pxNodes, sizeof(Tolva_QuadAABB) * other.m_uNodeCount);
        Adopt(pxNodes, other.m_uNodeCount, other.m_uFirstLeafNode);
    }
    return *this;
}

void Tolva_StaticBVH::Reset()
{
    FreeNodes(m_pxNodes);
    m_pxNodes = nullptr;
    m_uNodeCount = 0;
    m_uFirstLeafNode = 0;
}

void Tolva_StaticBVH::Adopt(Tolva_QuadAABB* pxNodes, unsigned int uCount, unsigned int uFirstLeafNode)
{
    // The array held so far is freed here, so pxNodes must not be that same array.
    Reset();
    m_pxNodes = pxNodes;
    m_uNodeCount = pxNodes ? uCount : 0;
    m_uFirstLeafNode = pxNodes ? uFirstLeafNode : 0;
}

void Tolva_StaticBVH::FixUpImplicitChildren()
{
    for (unsigned int i = 0; i < m_uNodeCount; ++i)
    {
        for (unsigned int j = 0; j < 4; ++j)
        {
            uint32_t& ruWord = m_pxNodes[i].auSlot[j];
            if (Tolva_QuadAABB::IsLeafRun(ruWord))
                continue;
            // For example, node 2 slot 1 gets child 10; in a tree of 10 nodes, whose last index is
            // 9, the slot becomes 0 instead.
            const uint64_t uChild = 4ull * i + j + 1;
            ruWord = uChild < m_uNodeCount ? Tolva_QuadAABB::MakeChild(static_cast<uint32_t>(uChild)) : 0u;
        }
    }
}

unsigned int Tolva_StaticBVH::GetItemEnd() const
{
    unsigned int uEnd = 0;
    for (unsigned int i = 0; i < m_uNodeCount; ++i)
    {
        for (uint32_t uWord : m_pxNodes[i].auSlot)
        {
            if (Tolva_QuadAABB::IsLeafRun(uWord))
            {
                // The word 0x0305 covers items 3 to 7 and gives 8.
                const unsigned int uRunEnd = Tolva_QuadAABB::GetIndex(uWord) + Tolva_QuadAABB::GetRunCount(uWord);
                uEnd = uRunEnd > uEnd ? uRunEnd : uEnd;
            }
        }
    }
    return uEnd;
}

// Every child reference must point to a later node inside the tree (so walks
// end), and no node may lie deeper than the walks' stacks allow.
bool Tolva_StaticBVH::CheckChildren() const
{
    // Depths start at 0, which is right for the root. One forward pass is enough: accepted
    // references lead to later nodes, so a node's depth is final by the time the loop reaches it.
    std::unique_ptr<unsigned char[]> pucDepth(new (std::nothrow) unsigned char[m_uNodeCount]());
    if (!pucDepth)
        return false;
    for (unsigned int i = 0; i < m_uNodeCount; ++i)
    {
        for (uint32_t uWord : m_pxNodes[i].auSlot)
        {
            if (!Tolva_QuadAABB::IsChild(uWord))
                continue;
            const unsigned int uChild = Tolva_QuadAABB::GetIndex(uWord);
            if (uChild <= i || uChild >= m_uNodeCount)
            {
                Tolva_CommandConsole::Printf("Static BVH: node %u refers to node %u of %u; tree refused", i, uChild,
                                             m_uNodeCount);
                return false;
            }
            const unsigned int uDepth = pucDepth[i] + 1u;
            // Accepted depths stop at 39, which fits an unsigned char and bounds the stack: with
            // three siblings waiting per level, expanding a node at depth 38 needs at most 3 x 38
            // + 4 = 118 of the 128 entries.
            if (uDepth >= kuMaxDepth)
            {
                Tolva_CommandConsole::Printf("Static BVH: deeper than %u levels; tree refused", kuMaxDepth);
                return false;
            }
            // A node referred to more than once keeps its longest path, since a walk may come by
            // any of them.
            if (uDepth > pucDepth[uChild])
                pucDepth[uChild] = static_cast<unsigned char>(uDepth);
        }
    }
    return true;
}

bool Tolva_StaticBVH::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Reset();
    Tolva_RecordReader xIn(rxStream);
    uint32_t uVersion = 0, uCount = 0, uFirstLeaf = 0;
    if (!xIn.Read(uVersion) || !xIn.Read(uCount))
    {
        Tolva_CommandConsole::Printf("Static BVH: record cut short");
        return false;
    }
    if (uVersion != 1 && uVersion != 2)
    {
        Tolva_CommandConsole::Printf("Static BVH: version %u is not read", uVersion);
        return false;
    }
    if (uVersion == 2 && !xIn.Read(uFirstLeaf))
    {
        Tolva_CommandConsole::Printf("Static BVH: record cut short");
        return false;
    }
    if (uCount == 0)
        return true;
    // Checked before allocating, so a damaged count cannot ask for more memory than the record
    // could fill.
    if (uCount > kuMaxIndex || !xIn.HasRoomFor(uCount, sizeof(Tolva_QuadAABB)))
    {
        Tolva_CommandConsole::Printf("Static BVH: %u nodes do not fit the record", uCount);
        return false;
    }
    Tolva_QuadAABB* pxNodes = AllocateNodes(uCount);
    if (!pxNodes)
    {
        Tolva_CommandConsole::Printf("Static BVH: no memory for %u nodes", uCount);
        for (uint32_t u = 0; u < uCount && xIn.Skip(sizeof(Tolva_QuadAABB)); ++u)
        {
        }
        return false;
    }
    for (uint32_t u = 0; u < uCount; ++u)
    {
        if (!xIn.ReadBytes(&pxNodes[u], sizeof(Tolva_QuadAABB)))
        {
            // The tree does not own the array until Adopt, so it has to be freed by hand here.
            FreeNodes(pxNodes);
            Tolva_CommandConsole::Printf("Static BVH: record cut short in node %u of %u", u, uCount);
            return false;
        }
    }
    // For version 1 this is the first node without children: with 21 nodes it is 20 >> 2 = 5, as
    // node 4 has children 17 to 20 and node 5 would start at 21.
    Adopt(pxNodes, uCount, uVersion == 1 ? (uCount - 1) >> 2 : uFirstLeaf);
    // This needs the node count set by Adopt, and must precede the check, which would otherwise
    // see no child words.
    if (uVersion == 1)
        FixUpImplicitChildren();
    if (!CheckChildren())
    {
        Reset();
        return false;
    }
    return true;
}

bool Tolva_StaticBVH::TestVisibility(unsigned int uFrame, const Tolva_CameraData& rxCamera, bool bTestLeaves,
                                     LeafVisitor pfnVisit, void* pContext)
{
    if (m_uNodeCount == 0)
        return true;
    struct Entry
    {
        // One bit per plane that the node's box may still cross; a cleared bit means the box is
        // wholly inside that plane, and so is everything below it.
        unsigned int uMask;
        unsigned int uNode;
    };
    constexpr unsigned int kuAllPlanes = (1u << Tolva_CameraData::kuCullingPlanes) - 1u;
    Entry axStack[kuStackSize];
    unsigned int uDepth = 0;
    axStack[uDepth++] = {kuAllPlanes, 0u};
    while (uDepth)
    {
        const Entry xEntry = axStack[--uDepth];
        Tolva_QuadAABB& rxNode = m_pxNodes[xEntry.uNode];
        for (unsigned int j = 0; j < 4; ++j)
        {
            const uint32_t uWord = rxNode.auSlot[j];
            // Implicit trees give unused slots child words too; their empty
            // boxes mark them.
            if (uWord == 0 || rxNode.aafBounds[0][j] > rxNode.aafBounds[3][j])
                continue;
            unsigned int uMask = xEntry.uMask;
            if (uMask)
            {
                const Tolva_Bounding_Box xBox = rxNode.GetSlotBox(j);
                const Tolva_Vector_3 c = xBox.GetCentre(), h = xBox.GetHalfExtents();
                bool bOutside = false;
                for (unsigned int p = 0; p < Tolva_CameraData::kuCullingPlanes && !bOutside; ++p)
                {
                    if (!(xEntry.uMask & (1u << p)))
                        continue;
                    const Tolva_Frustum_Planes& rxPlanes = rxCamera.m_xFrustumPlanes;
                    // s is the centre's signed distance, positive inside, and r the box's reach
                    // along the normal. With r = 2, s = -3 is outside, s = 1 crosses and keeps the
                    // bit, and s = 3 is wholly inside and clears it.
                    const float s = rxPlanes.m_afDistances[p] - rxPlanes.m_axNormals[p].Dot(c);
                    const float r = rxPlanes.m_axAbsNormals[p].Dot(h);
                    if (s + r < 0.0f)
                        bOutside = true;
                    else if (!(s - r < 0.0f))
                        uMask &= ~(1u << p); // wholly inside this plane
                }
                if (bOutside)
                    continue;
            }
            const bool bLeaf = Tolva_QuadAABB::IsLeafRun(uWord);
            const unsigned int uChild = Tolva_QuadAABB::GetIndex(uWord);
            // Checked before the push below, so neither the stack nor the node array is overrun,
            // and a child before its parent cannot make the walk loop.
            if (!bLeaf && (uChild <= xEntry.uNode || uChild >= m_uNodeCount || uDepth == kuStackSize))
                return false; // a malformed tree: the walk stops
            // The stamp is the last frame for which an earlier visible answer still holds. It
            // spares the occlusion test only; the planes above are tested on every walk.
            if ((bTestLeaves || !bLeaf) && rxNode.auStamp[j] < uFrame)
            {
                // A hidden slot keeps its old stamp, so it is tested again on the next frame, and
                // its whole subtree is skipped.
                if (!Tolva_Visibility_System::IsAABBVisible(rxNode.GetSlotBox(j), false, bLeaf))
                    continue;
                rxNode.auStamp[j] = Tolva_BVH_NextRetestFrame(uFrame, 4 * xEntry.uNode + j);
            }
            if (bLeaf)
                pfnVisit(pContext, xEntry.uNode, j);
            else
                axStack[uDepth++] = {uMask, uChild};
        }
    }
    return true;
}

unsigned int Tolva_StaticBVH::TestVisibility_FillArray(unsigned int* puOut, unsigned int uFrame,
                                                       const Tolva_CameraData& rxCamera)
{
    struct Fill
    {
        unsigned int* puOut;
        unsigned int uWritten;
    } xFill{puOut, 0};
    // Leaves are not occlusion-tested here; TestLeafVisibility can do that later per slot. The
    // lambda captures nothing, as a plain function pointer is required, so its state travels
    // through pContext.
    TestVisibility(uFrame, rxCamera, false, [](void* pContext, unsigned int uNode, unsigned int uSlot) {
        Fill& rxFill = *static_cast<Fill*>(pContext);
        // Node 5 slot 2 is written as 22, which TestLeafVisibility splits back into 22 / 4 and 22
        // % 4.
        rxFill.puOut[rxFill.uWritten++] = 4 * uNode + uSlot;
    }, &xFill);
    return xFill.uWritten;
}

unsigned int Tolva_StaticBVH::TestLeafVisibility(unsigned int uSlot, unsigned int uFrame)
{
    if (uSlot / 4 >= m_uNodeCount)
        return 0xFFFFFFFFu;
    Tolva_QuadAABB& rxNode = m_pxNodes[uSlot / 4];
    const unsigned int j = uSlot % 4;
    if (rxNode.auStamp[j] < uFrame)
    {
        if (!Tolva_Visibility_System::IsAABBVisible(rxNode.GetSlotBox(j), false, true))
            return 0xFFFFFFFFu;
        // The slot number equals the 4 x node + slot value passed by the culling walk, so both
        // give the same arguments for a slot.
        rxNode.auStamp[j] = Tolva_BVH_NextRetestFrame(uFrame, uSlot);
    }
    // The word's kind is not checked, so uSlot must name a leaf run; a child word would yield a
    // node index.
    return Tolva_QuadAABB::GetIndex(rxNode.auSlot[j]);
}
