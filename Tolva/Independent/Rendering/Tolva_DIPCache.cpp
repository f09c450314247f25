/*
 * Collects index-range draws in a binary tree ordered by key and then by range, and sends them to
 * a callback in that order with touching ranges joined. The caller supplies the node array and the
 * traversal stack through AddBufferPointers, and the callback through SetCallback. AddDIP extends
 * a held draw or takes the next node; Render then walks the tree and takes it apart. AddDIP and
 * GetNextBatch draw on the same node counter, m_uUsed, which Clear sets back to 0.
 */
#include "Tolva/Independent/Rendering/Tolva_DIPCache.h"

namespace Tolva_DIPCache_Local
{
namespace
{
bool Overlaps(const Tolva_DIPCache_DIPData& rxA, const Tolva_DIPCache_DIPData& rxB)
{
    // End indices are exclusive, so ranges that merely touch do not overlap: 0-6 and 6-12 fail on
    // 6 < 6.
    return rxA.m_uKey == rxB.m_uKey && rxA.m_uFirstIndex < rxB.m_uEndIndex && rxB.m_uFirstIndex < rxA.m_uEndIndex;
}

// Whether a held draw below pxNode overlaps the range. The held draws of one
// key never overlap each other, so the tree order finds the only candidates.
bool SubtreeOverlaps(const Tolva_DIPCache_Batch* pxNode, const Tolva_DIPCache_DIPData& rxRange)
{
    while (pxNode)
    {
        const Tolva_DIPCache_DIPData& rxHeld = pxNode->m_xData;
        if (Overlaps(rxHeld, rxRange))
        {
            return true;
        }
        bool bLeft = rxRange.m_uKey < rxHeld.m_uKey || (rxRange.m_uKey == rxHeld.m_uKey && rxRange.m_uEndIndex <= rxHeld.m_uFirstIndex);
        pxNode = bLeft ? pxNode->m_pxLeft : pxNode->m_pxRight;
    }
    return false;
}

unsigned int Min(unsigned int uA, unsigned int uB) { return uA < uB ? uA : uB; }
unsigned int Max(unsigned int uA, unsigned int uB) { return uA > uB ? uA : uB; }
} // namespace
} // namespace Tolva_DIPCache_Local

bool Tolva_DIPCache::SetCallback(Callback pfnCallback, unsigned int uUserValue)
{
    m_pfnCallback = pfnCallback;
    m_uUserValue = uUserValue;
    return true;
}

bool Tolva_DIPCache::AddBufferPointers(Tolva_DIPCache_Batch* pxNodes, Tolva_DIPCache_Batch** ppxStack, unsigned int uCapacity)
{
    // The old tree's links point into the former node array, so the tree is dropped. ppxStack
    // needs room for uCapacity + 1 pointers, the depth Render allows.
    m_pxRoot = nullptr;
    m_pxNodes = pxNodes;
    m_ppxStack = ppxStack;
    m_uCapacity = uCapacity;
    return true;
}

void Tolva_DIPCache::Clear()
{
    m_uUsed = 0;
    m_pxRoot = nullptr;
}

Tolva_DIPCache_Batch* Tolva_DIPCache::GetNextBatch()
{
    if (!m_pxNodes || m_uUsed >= m_uCapacity)
    {
        return nullptr;
    }
    return &m_pxNodes[m_uUsed++];
}

bool Tolva_DIPCache::AddDIP(const Tolva_DIPCache_DIPData& rxDraw)
{
    using namespace Tolva_DIPCache_Local;
    if (rxDraw.m_uFirstIndex == rxDraw.m_uEndIndex)
    {
        return true;
    }
    Tolva_DIPCache_Batch** ppxLink = &m_pxRoot;
    while (*ppxLink)
    {
        Tolva_DIPCache_Batch* pxNode = *ppxLink;
        Tolva_DIPCache_DIPData& rxHeld = pxNode->m_xData;
        // The strict comparisons let touching ranges fall through to the join below: a draw 3-6
        // against a held 6-9 goes neither left nor right.
        if (rxDraw.m_uKey < rxHeld.m_uKey || (rxDraw.m_uKey == rxHeld.m_uKey && rxDraw.m_uEndIndex < rxHeld.m_uFirstIndex))
        {
            ppxLink = &pxNode->m_pxLeft;
            continue;
        }
        if (rxDraw.m_uKey > rxHeld.m_uKey || rxDraw.m_uFirstIndex > rxHeld.m_uEndIndex)
        {
            ppxLink = &pxNode->m_pxRight;
            continue;
        }
        // Same key, ranges touching or overlapping.
        bool bBefore = rxHeld.m_uFirstIndex == rxDraw.m_uEndIndex;
        bool bAfter = !bBefore && rxDraw.m_uFirstIndex == rxHeld.m_uEndIndex;
        if (!bBefore && !bAfter)
        {
            return false;
        }
        // The joined draw must not reach into another held draw.
        if (SubtreeOverlaps(bBefore ? pxNode->m_pxLeft : pxNode->m_pxRight, rxDraw))
        {
            return false;
        }
        // The node can grow in place without breaking the tree order: the way down kept the draw
        // clear of the nodes passed, and the check above cleared the side it grows into.
        if (bBefore)
        {
            rxHeld.m_uFirstIndex = rxDraw.m_uFirstIndex;
        }
        else
        {
            rxHeld.m_uEndIndex = rxDraw.m_uEndIndex;
        }
        rxHeld.m_uMinVertex = Min(rxHeld.m_uMinVertex, rxDraw.m_uMinVertex);
        rxHeld.m_uMaxVertex = Max(rxHeld.m_uMaxVertex, rxDraw.m_uMaxVertex);
        return true;
    }
    // Tested only after the walk, so a full cache still accepts a draw that extends a held one.
    if (m_uUsed >= m_uCapacity)
    {
        return false;
    }
    ++m_uUsed;
    if (!m_pxNodes)
    {
        return false;
    }
    Tolva_DIPCache_Batch* pxNew = &m_pxNodes[m_uUsed - 1];
    pxNew->m_pxLeft = nullptr;
    pxNew->m_pxRight = nullptr;
    pxNew->m_xData = rxDraw;
    *ppxLink = pxNew;
    return true;
}

bool Tolva_DIPCache::Render()
{
    using namespace Tolva_DIPCache_Local;
    if (!m_pxRoot || !m_ppxStack)
    {
        return true;
    }
    // The path from the root never holds more than the nodes in use, plus
    // the root's own slot.
    const unsigned int uStackSize = m_uCapacity + 1;
    Tolva_DIPCache_DIPData xAccumulator;
    unsigned int uDepth = 0;
    m_ppxStack[uDepth++] = m_pxRoot;
    // The walk cuts the links behind it, so the tree is used up. m_uUsed stays as it is; Clear
    // makes the nodes available again.
    m_pxRoot = nullptr;
    while (uDepth > 0)
    {
        Tolva_DIPCache_Batch* pxTop = m_ppxStack[uDepth - 1];
        if (!pxTop)
        {
            --uDepth;
            continue;
        }
        if (pxTop->m_pxLeft)
        {
            if (uDepth >= uStackSize)
            {
                break;
            }
            // The left subtree goes first. With the link cleared, this node is visited, not
            // descended from again, when it returns to the top.
            m_ppxStack[uDepth++] = pxTop->m_pxLeft;
            pxTop->m_pxLeft = nullptr;
            continue;
        }
        const Tolva_DIPCache_DIPData& rxNode = pxTop->m_xData;
        bool bJoined = false;
        if (rxNode.m_uKey == xAccumulator.m_uKey)
        {
            // Joins neighbours that AddDIP left as separate nodes. With 0-6 at the root and 9-12
            // below it, adding 6-9 gives 0-9 and 9-12, which become one draw 0-12 here.
            if (xAccumulator.m_uEndIndex == rxNode.m_uFirstIndex)
            {
                xAccumulator.m_uEndIndex = rxNode.m_uEndIndex;
                bJoined = true;
            }
            else if (rxNode.m_uEndIndex == xAccumulator.m_uFirstIndex)
            {
                xAccumulator.m_uFirstIndex = rxNode.m_uFirstIndex;
                bJoined = true;
            }
        }
        if (bJoined)
        {
            xAccumulator.m_uMinVertex = Min(xAccumulator.m_uMinVertex, rxNode.m_uMinVertex);
            xAccumulator.m_uMaxVertex = Max(xAccumulator.m_uMaxVertex, rxNode.m_uMaxVertex);
        }
        else
        {
            if (xAccumulator.m_uFirstIndex != xAccumulator.m_uEndIndex && m_pfnCallback)
            {
                m_pfnCallback(xAccumulator, m_uUserValue);
            }
            xAccumulator = rxNode;
        }
        Tolva_DIPCache_Batch* pxRight = pxTop->m_pxRight;
        pxTop->m_pxRight = nullptr;
        if (pxRight)
        {
            // The right child takes over its parent's slot, so a chain of right links does not
            // deepen the stack.
            m_ppxStack[uDepth - 1] = pxRight;
        }
        else
        {
            --uDepth;
        }
    }
    // The last run has no following node to push it out, so it is sent here.
    if (xAccumulator.m_uFirstIndex != xAccumulator.m_uEndIndex && m_pfnCallback)
    {
        m_pfnCallback(xAccumulator, m_uUserValue);
    }
    return true;
}

bool Tolva_DIPCache::IsEmpty() const
{
    return !m_pxRoot || m_pxRoot->m_xData.m_uFirstIndex == m_pxRoot->m_xData.m_uEndIndex;
}
