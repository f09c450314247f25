/*
 * Builds a tree whose child boxes are stored as three signed codes each, relative to the parent's
 * box. The constructor lays out the inner nodes in heap order, points the statics at its own
 * arrays and calls SortNodes on the root, which picks a split axis, stores six codes and recurses
 * with the decoded child boxes. The statics are needed because qsort passes no context to its
 * comparison function; they are null again once the build ends.
 */
#include "Tolva/Independent/Core/Maths/Tools_LBAABB_Tree.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

const Tolva_Bounding_Box* Tools_LBAABB_Tree::s_pxLeafBBs = nullptr;
const Tolva_Vector_3* Tools_LBAABB_Tree::s_pxLeafCentres = nullptr;
unsigned int* Tools_LBAABB_Tree::s_puLeafArray = nullptr;
unsigned int* Tools_LBAABB_Tree::s_puLeafArraySortedInX = nullptr;
unsigned int* Tools_LBAABB_Tree::s_puLeafArraySortedInY = nullptr;
unsigned int* Tools_LBAABB_Tree::s_puLeafArraySortedInZ = nullptr;

namespace Tools_LBAABB_Tree_Local
{
namespace
{
int CompareOnAxis(const void* a, const void* b, int iAxis, const Tolva_Vector_3* pxCentres)
{
    const float fA = pxCentres[*static_cast<const unsigned int*>(a)][iAxis];
    const float fB = pxCentres[*static_cast<const unsigned int*>(b)][iAxis];
    return fA > fB ? 1 : (fA < fB ? -1 : 0);
}

float AxisMin(const Tolva_Bounding_Box& x, int i) { return i == 0 ? x.minX : (i == 1 ? x.minY : x.minZ); }
float AxisMax(const Tolva_Bounding_Box& x, int i) { return i == 0 ? x.maxX : (i == 1 ? x.maxY : x.maxZ); }

// Only one side per axis is moved in, the one with the larger gap: a positive code raises the
// minimum, a negative one lowers the maximum. In a parent from 0 to 10, a child from 4 to 9 has
// gaps of 0.4 and 0.1 and gets int(50.8) = 50; one from 1 to 5 gets -63.
signed char Encode(const Tolva_Bounding_Box& xParent, const Tolva_Bounding_Box& xChild, int i)
{
    float fExtent = AxisMax(xParent, i) - AxisMin(xParent, i);
    // A nearly flat parent would divide by almost nothing; the huge extent turns the code to 0,
    // which keeps the parent's range.
    if (fExtent < 0.001f)
        fExtent = 1e30f;
    const float a = (AxisMax(xParent, i) - AxisMax(xChild, i)) / fExtent;
    const float b = (AxisMin(xChild, i) - AxisMin(xParent, i)) / fExtent;
    const float f = a <= b ? b : -a;
    int q = static_cast<int>(127.0f * f);
    q = q < -126 ? -126 : (q > 126 ? 126 : q);
    return static_cast<signed char>(q);
}

// Codes for one child: encoded, made conservative, then tightened.
void EncodeChild(const Tolva_Bounding_Box& xParent, const Tolva_Bounding_Box& xTrue, signed char* pcCodes)
{
    for (int i = 0; i < 3; ++i)
        pcCodes[i] = Encode(xParent, xTrue, i);
    // Conservative: step codes outwards until the decoded box holds the
    // true one (one step is enough but for rounding; codes end at 0, which
    // reproduces the parent).
    for (int iStep = 0; iStep < 256 && !Tolva_LBAABB_Tree::DecodeChild(xParent, pcCodes).Contains(xTrue); ++iStep)
    {
        const Tolva_Bounding_Box xDecoded = Tolva_LBAABB_Tree::DecodeChild(xParent, pcCodes);
        for (int i = 0; i < 3; ++i)
        {
            if (AxisMin(xDecoded, i) > AxisMin(xTrue, i) && pcCodes[i] > 0)
                --pcCodes[i];
            else if (AxisMax(xDecoded, i) < AxisMax(xTrue, i) && pcCodes[i] < 0)
                ++pcCodes[i];
        }
    }
    // Each pass tries one step further in on each axis and takes it back if the true box no longer
    // fits. Code 0 has no side to move, and the end values are skipped because another step would
    // not fit a signed char.
    for (int iPass = 0; iPass < 16; ++iPass)
    {
        bool bKept = false;
        for (int i = 0; i < 3; ++i)
        {
            const int q = pcCodes[i];
            if (q == 0 || q == 127 || q == -128)
                continue;
            pcCodes[i] = static_cast<signed char>(q > 0 ? q + 1 : q - 1);
            if (Tolva_LBAABB_Tree::DecodeChild(xParent, pcCodes).Contains(xTrue))
                bKept = true;
            else
                pcCodes[i] = static_cast<signed char>(q);
        }
        if (!bKept)
            break;
    }
}

float SurfaceArea(const Tolva_Bounding_Box& x)
{
    const Tolva_Vector_3 e = x.GetSize();
    return 2.0f * (e.x * e.y + e.y * e.z + e.z * e.x);
}
} // namespace
} // namespace Tools_LBAABB_Tree_Local

int Tools_LBAABB_Tree::CompareForLeavesInX(const void* a, const void* b)
{
    return Tools_LBAABB_Tree_Local::CompareOnAxis(a, b, 0, s_pxLeafCentres);
}
int Tools_LBAABB_Tree::CompareForLeavesInY(const void* a, const void* b)
{
    return Tools_LBAABB_Tree_Local::CompareOnAxis(a, b, 1, s_pxLeafCentres);
}
int Tools_LBAABB_Tree::CompareForLeavesInZ(const void* a, const void* b)
{
    return Tools_LBAABB_Tree_Local::CompareOnAxis(a, b, 2, s_pxLeafCentres);
}

Tools_LBAABB_Tree::Tools_LBAABB_Tree(unsigned int uCount, const Tolva_Bounding_Box* pxBoxes,
                                     const Tolva_Vector_3* pxCentres)
{
    for (unsigned int u = 0; u < uCount; ++u)
        m_xRootBox.Expand(pxBoxes[u]);
    if (uCount == 0)
        return;
    if (uCount > Tolva_LBAABB_Tree::kuMaxInnerNodes || !m_xTree.Allocate(uCount - 1, m_xRootBox))
    {
        m_bOk = false;
        return;
    }
    // A single item has no inner node: the root box bounds it and leaf 0 holds item 0.
    if (uCount == 1)
    {
        m_auItems.push_back(0);
        return;
    }
    const unsigned int n = uCount - 1;
    m_axNodes.resize(n);
    auto countUnder = [&](unsigned int uPosition) {
        if (uPosition >= n)
            return 1;
        return m_axNodes[uPosition].iLeftCount + m_axNodes[uPosition].iRightCount;
    };
    // Backwards, so child counts exist before a parent adds them. With 5 items n is 4: positions 4
    // to 8 are leaves counting 1 each, node 1 has 2 on the left and 1 on the right, the root 3 and
    // 2.
    for (unsigned int k = n; k-- > 0;)
    {
        InnerNode& rxNode = m_axNodes[k];
        const unsigned int uLeft = 2 * k + 1, uRight = 2 * k + 2;
        rxNode.bLeftIsLeaf = uLeft >= n;
        rxNode.bRightIsLeaf = uRight >= n;
        rxNode.iLeft = rxNode.bLeftIsLeaf ? -1 : static_cast<int>(uLeft);
        rxNode.iRight = rxNode.bRightIsLeaf ? -1 : static_cast<int>(uRight);
        rxNode.iLeftCount = countUnder(uLeft);
        rxNode.iRightCount = countUnder(uRight);
    }

    std::vector<unsigned int> auArray(uCount), auX(uCount), auY(uCount), auZ(uCount);
    for (unsigned int u = 0; u < uCount; ++u)
        auArray[u] = u;
    m_auItems.assign(uCount, 0);
    // The index arrays are local, so the statics may point at them only while SortNodes runs.
    s_pxLeafBBs = pxBoxes;
    s_pxLeafCentres = pxCentres;
    s_puLeafArray = auArray.data();
    s_puLeafArraySortedInX = auX.data();
    s_puLeafArraySortedInY = auY.data();
    s_puLeafArraySortedInZ = auZ.data();
    SortNodes(0, 0, uCount - 1, m_xRootBox);
    s_pxLeafBBs = nullptr;
    s_pxLeafCentres = nullptr;
    s_puLeafArray = s_puLeafArraySortedInX = s_puLeafArraySortedInY = s_puLeafArraySortedInZ = nullptr;
}

// GetTree hands out a reference to this member, so the tree must be written out while the builder
// lives.
Tools_LBAABB_Tree::~Tools_LBAABB_Tree()
{
    m_xTree.Reset();
}

// Orders the items uFirst to uLast, both included, so that the first m fall under the left child.
// The heap shape fixes m; only the axis is chosen.
void Tools_LBAABB_Tree::SortNodes(unsigned int uNode, unsigned int uFirst, unsigned int uLast,
                                  const Tolva_Bounding_Box& xParent)
{
    using namespace Tools_LBAABB_Tree_Local;
    const unsigned int n = static_cast<unsigned int>(m_axNodes.size());
    const InnerNode xNode = m_axNodes[uNode];
    const unsigned int m = static_cast<unsigned int>(xNode.iLeftCount);
    const unsigned int uRange = uLast - uFirst + 1;
    unsigned int* apuSorted[3] = {s_puLeafArraySortedInX, s_puLeafArraySortedInY, s_puLeafArraySortedInZ};
    int (*apfnCompare[3])(const void*, const void*) = {CompareForLeavesInX, CompareForLeavesInY,
                                                        CompareForLeavesInZ};
    float fBest = 0.0f;
    int iBest = -1;
    signed char acBest[6] = {};
    for (int iAxis = 0; iAxis < 3; ++iAxis)
    {
        unsigned int* puSorted = apuSorted[iAxis] + uFirst;
        std::memcpy(puSorted, s_puLeafArray + uFirst, uRange * sizeof(unsigned int));
        std::qsort(puSorted, uRange, sizeof(unsigned int), apfnCompare[iAxis]);
        Tolva_Bounding_Box xLeft, xRight;
        for (unsigned int u = 0; u < uRange; ++u)
            (u < m ? xLeft : xRight).Expand(s_pxLeafBBs[puSorted[u]]);
        signed char acCodes[6];
        EncodeChild(xParent, xLeft, acCodes);
        EncodeChild(xParent, xRight, acCodes + 3);
        // The score uses the decoded boxes, since those are what a reader of the tree gets.
        const float fLeft = SurfaceArea(Tolva_LBAABB_Tree::DecodeChild(xParent, acCodes));
        const float fRight = SurfaceArea(Tolva_LBAABB_Tree::DecodeChild(xParent, acCodes + 3));
        const float fScore = fLeft * fLeft + fRight * fRight;
        if (iBest < 0 || fScore <= fBest) // equal scores: the later axis
        {
            fBest = fScore;
            iBest = iAxis;
            std::memcpy(acBest, acCodes, 6);
        }
    }
    // The winning order is saved before recursing, because the children reuse the same sorted
    // arrays.
    std::memcpy(s_puLeafArray + uFirst, apuSorted[iBest] + uFirst, uRange * sizeof(unsigned int));
    std::memcpy(m_xTree.GetCodes(uNode), acBest, 6);

    Tolva_Bounding_Box xLeftBox, xRightBox;
    // The children are encoded against these decoded boxes, not the true ones, so that builder and
    // reader start from the same parent. The codes must be stored first.
    m_xTree.GetChildBoxes(uNode, xParent, xLeftBox, xRightBox);
    const unsigned int uLeft = 2 * uNode + 1, uRight = 2 * uNode + 2;
    // Position n is leaf 0: with n = 4, the children 7 and 8 of node 3 are leaves 3 and 4, each
    // with one item left in its range.
    if (uLeft < n)
        SortNodes(uLeft, uFirst, uFirst + m - 1, xLeftBox);
    else
        m_auItems[uLeft - n] = s_puLeafArray[uFirst];
    if (uRight < n)
        SortNodes(uRight, uFirst + m, uLast, xRightBox);
    else
        m_auItems[uRight - n] = s_puLeafArray[uFirst + m];
}
