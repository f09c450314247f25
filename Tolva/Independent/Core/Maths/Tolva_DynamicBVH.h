#pragma once
// Tolva_DynamicBVH<T>: a bounding-volume tree over objects that move. Nodes
// live in one array: node 0 is the root, an inner node's children are the
// pair (b, b + 1) with b above the parent's index, a leaf holds one object.
// Instead of rebuilding every frame the tree is refitted in two halves on
// consecutive frames (the higher node indices first, then the lower ones with
// the root) and built anew after 100 refits; CreateOrRefitMoved instead looks
// at half of the leaves a frame and refits only the boxes that changed and
// the nodes above them. A built tree also keeps its leaves in walk order,
// each node's leaves one range of them, so that a walk hands over a subtree
// wholly inside the frustum without visiting its nodes; the nodes that may
// be due an occlusion re-test are kept as bits in walk order
// (Tolva_BVH_DueSet), so that inside such a subtree the walk goes straight
// to them.
//
//   Tolva_DynamicBVH<Light> xTree;
//   xTree.CreateOrDeferredRefit(apxLights, uFrame, [](Light& l) { return l.GetBox(); });
//   xTree.QueryBox(xBox, [](Light& l) { ... });
//
// Walks keep a stack of 64 entries; a push past it is refused and reported
// (the walk then answers false). A median-split tree of any size the
// 32-bit indices allow stays far below that depth; a tree split at the middle
// of each box (BuildBySplittingBoxes) halves by order instead where it would
// otherwise grow deeper than a walk can follow.
//
// Threads: built and refitted on one thread; walks are const and may run on
// several threads once the builder is done.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Maths/Tolva_BVH_DueSet.h"
#include "Tolva/Independent/Core/Maths/Tolva_BVH_Retest.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

void Tolva_DynamicBVH_ReportStackOverflow();

// The five camera planes laid out for testing a box against all of them at
// once: each coefficient in eight lanes (planes 0-4, then three that keep
// everything), a plane's normal, its absolute normal and its distance.
struct alignas(16) Tolva_DynamicBVH_WidePlanes
{
    float afNormalX[8], afNormalY[8], afNormalZ[8];
    float afAbsX[8], afAbsY[8], afAbsZ[8];
    float afDistance[8];

    explicit Tolva_DynamicBVH_WidePlanes(const Tolva_Frustum_Planes& xPlanes)
    {
        for (unsigned int i = 0; i < 8; ++i)
        {
            const bool bPlane = i < Tolva_Frustum_Planes::kuPlanes;
            const Tolva_Vector_3 xNormal = bPlane ? xPlanes.m_axNormals[i] : Tolva_Vector_3();
            const Tolva_Vector_3 xAbs = bPlane ? xPlanes.m_axAbsNormals[i] : Tolva_Vector_3();
            afNormalX[i] = xNormal.x;
            afNormalY[i] = xNormal.y;
            afNormalZ[i] = xNormal.z;
            afAbsX[i] = xAbs.x;
            afAbsY[i] = xAbs.y;
            afAbsZ[i] = xAbs.z;
            afDistance[i] = bPlane ? xPlanes.m_afDistances[i] : 1.0f;
        }
    }
};

template <class T>
class Tolva_DynamicBVH
{
public:
    static constexpr unsigned int kuStackDepth = 64;
    static constexpr unsigned int kuRefitsBeforeRebuild = 100;
    // The deepest leaf a walk reaches with kuStackDepth entries (every
    // level below the root leaves one sibling waiting, the last pair two).
    static constexpr unsigned int kuMaxLeafDepth = kuStackDepth - 1;

    // How Build divides a node's objects: at the median of the centres, or
    // at the middle of the node's box.
    enum class Split
    {
        Median,
        BoxMiddle,
    };

    struct Node
    {
        Tolva_Bounding_Box xBox{};
        T* pxObject = nullptr;
        uint32_t uChild = 0;  // first of two children, 0 for none
        // The frame from which TestVisibility asks the occlusion test
        // again; a new node is tested on its first walk.
        uint32_t uRetestFrame = 0;
        // The node's place in the order a walk visits the nodes (the node,
        // then its second child's nodes, then its first child's); its
        // subtree is the 2 x uLeafCount - 1 places from it (built trees only).
        uint32_t uPreorder = 0;
        // The node's leaves as a range of GetLeaves(), in the order a walk
        // reaches them (built trees only).
        uint32_t uLeafFirst = 0;
        uint32_t uLeafCount = 0;
    };

    void Clear()
    {
        m_xNodes.clear();
        m_apxLeaves.clear();
        m_auLeafNode.clear();
        m_auPreorderNode.clear();
        m_auParent.clear();
        m_auDirty.clear();
        m_axRefitOrder.clear();
        m_bRefitCacheStale = false;
        m_bHasTree = false;
        m_uRefits = 0;
        m_uNextHalf = 0;
    }
    bool HasTree() const { return m_bHasTree; }
    const std::vector<Node>& GetNodes() const { return m_xNodes; }
    // Every leaf's object (null once cleared) in the order a walk reaches
    // them, each node's leaves a range of it; empty for a tree made by hand.
    const std::vector<T*>& GetLeaves() const { return m_apxLeaves; }

    // Builds the tree over the objects (an empty list gives an empty tree).
    template <class GetBox>
    void Build(const std::vector<T*>& apxObjects, GetBox&& getBox)
    {
        std::vector<Entry>& axEntries = m_axBuildEntries;
        if (!StartBuild(apxObjects, getBox, axEntries))
            return;
        m_xNodes.reserve(2 * axEntries.size());
        m_xNodes.emplace_back();
        struct Range
        {
            uint32_t uNode, uBegin, uEnd;
        };
        std::vector<Range> axWork{{0, 0, uint32_t(axEntries.size())}};
        while (!axWork.empty())
        {
            const Range xRange = axWork.back();
            axWork.pop_back();
            Tolva_Bounding_Box xBox;
            for (uint32_t u = xRange.uBegin; u < xRange.uEnd; ++u)
                xBox.Expand(axEntries[u].xBox);
            m_xNodes[xRange.uNode].xBox = xBox;
            if (xRange.uEnd - xRange.uBegin == 1)
            {
                m_xNodes[xRange.uNode].pxObject = axEntries[xRange.uBegin].pxObject;
                continue;
            }
            // Median split on the longest axis of the box.
            const Tolva_Vector_3 xSize = xBox.GetSize();
            const int iAxis = xSize.x >= xSize.y && xSize.x >= xSize.z ? 0 : (xSize.y >= xSize.z ? 1 : 2);
            const uint32_t uMid = xRange.uBegin + (xRange.uEnd - xRange.uBegin) / 2;
            std::nth_element(axEntries.begin() + xRange.uBegin, axEntries.begin() + uMid,
                             axEntries.begin() + xRange.uEnd, [iAxis](const Entry& a, const Entry& b) {
                                 return a.xCentre[iAxis] < b.xCentre[iAxis];
                             });
            const uint32_t uChild = uint32_t(m_xNodes.size());
            m_xNodes[xRange.uNode].uChild = uChild;
            m_xNodes.emplace_back();
            m_xNodes.emplace_back();
            axWork.push_back({uChild, xRange.uBegin, uMid});
            axWork.push_back({uChild + 1, uMid, xRange.uEnd});
        }
        IndexLeaves();
    }

    // Builds the tree by splitting each node's box in the middle of its
    // longest axis (x, then y, then z on ties): the objects whose centre
    // lies beyond the middle go to the second child, in their order, the
    // rest to the first. When no centre lies beyond it (all centres
    // together), or when a split at the middle could make the tree deeper
    // than kuMaxLeafDepth, the node's objects are halved by order instead
    // (the first ceil(k / 2) to the second child). n objects give 2n - 1
    // nodes.
    template <class GetBox>
    void BuildBySplittingBoxes(const std::vector<T*>& apxObjects, GetBox&& getBox)
    {
        std::vector<Entry>& axEntries = m_axBuildEntries;
        if (!StartBuild(apxObjects, getBox, axEntries))
            return;
        m_xNodes.reserve(2 * axEntries.size() - 1);
        m_xNodes.emplace_back();
        for (const Entry& rxEntry : axEntries)
            m_xNodes[0].xBox.Expand(rxEntry.xBox);
        std::vector<SplitRange>& axWork = m_axSplitWork;
        axWork.assign(1, {0, 0, uint32_t(axEntries.size()), 0});
        while (!axWork.empty())
        {
            const SplitRange xRange = axWork.back();
            axWork.pop_back();
            const uint32_t uCount = xRange.uEnd - xRange.uBegin;
            if (uCount == 1)
            {
                m_xNodes[xRange.uNode].pxObject = axEntries[xRange.uBegin].pxObject;
                continue;
            }
            const Tolva_Vector_3 xSize = m_xNodes[xRange.uNode].xBox.GetSize();
            const int iAxis = xSize.x > xSize.y && xSize.x > xSize.z ? 0 : (xSize.y > xSize.z ? 1 : 2);
            const float fMiddle = m_xNodes[xRange.uNode].xBox.GetCentre()[iAxis];
            uint32_t uFront = xRange.uBegin;   // end of the group beyond the middle
            if (xRange.uDepth + CeilLog2(uCount) < kuMaxLeafDepth)
                for (uint32_t u = xRange.uBegin; u < xRange.uEnd; ++u)
                    if (axEntries[u].xCentre[iAxis] > fMiddle)
                        std::swap(axEntries[u], axEntries[uFront++]);
            if (uFront == xRange.uBegin || uFront == xRange.uEnd)
                uFront = xRange.uBegin + (uCount + 1) / 2;
            const uint32_t uChild = uint32_t(m_xNodes.size());
            m_xNodes[xRange.uNode].uChild = uChild;
            m_xNodes.emplace_back();
            m_xNodes.emplace_back();
            for (uint32_t u = uFront; u < xRange.uEnd; ++u)
                m_xNodes[uChild].xBox.Expand(axEntries[u].xBox);
            for (uint32_t u = xRange.uBegin; u < uFront; ++u)
                m_xNodes[uChild + 1].xBox.Expand(axEntries[u].xBox);
            axWork.push_back({uChild, uFront, xRange.uEnd, xRange.uDepth + 1});
            axWork.push_back({uChild + 1, xRange.uBegin, uFront, xRange.uDepth + 1});
        }
        IndexLeaves();
    }

    // Refits one half of the node array: the higher indices on one call, the
    // lower ones with the root on the next. Children sit above their parent,
    // so a descending pass sees each child before its parent.
    template <class GetBox>
    void RefitHalf(GetBox&& getBox)
    {
        const uint32_t uCount = uint32_t(m_xNodes.size());
        const uint32_t uSplit = uCount / 2;
        const uint32_t uFrom = m_uNextHalf == 0 ? uCount : uSplit;
        const uint32_t uTo = m_uNextHalf == 0 ? uSplit : 0;
        for (uint32_t u = uFrom; u-- > uTo;)
            RefitNode(u, getBox);
        m_uNextHalf ^= 1;
    }

    // Once per frame number: builds when there is no tree, else refits one
    // half, or builds anew after kuRefitsBeforeRebuild refits.
    template <class GetBox>
    void CreateOrDeferredRefit(const std::vector<T*>& apxObjects, uint32_t uFrame, GetBox&& getBox,
                               Split eSplit = Split::Median)
    {
        if (m_bHasTree && m_bUpdatedOnce && m_uLastUpdateFrame == uFrame)
            return;
        m_bUpdatedOnce = true;
        m_uLastUpdateFrame = uFrame;
        if (m_bHasTree && m_uRefits < kuRefitsBeforeRebuild)
        {
            RefitHalf(getBox);
            ++m_uRefits;
            return;
        }
        if (eSplit == Split::BoxMiddle)
            BuildBySplittingBoxes(apxObjects, getBox);
        else
            Build(apxObjects, getBox);
    }

    // Once per frame number: builds when there is no tree, else refits the
    // boxes of one half of the leaves (the halves taking turns) where they
    // changed, and at once every node above a changed one; builds anew after
    // kuRefitsBeforeRebuild refits, or when nodes were edited by hand.
    // Nothing is allocated once the tree has been built at its size.
    template <class GetBox>
    void CreateOrRefitMoved(const std::vector<T*>& apxObjects, uint32_t uFrame, GetBox&& getBox,
                            Split eSplit = Split::Median)
    {
        if (m_bHasTree && m_bUpdatedOnce && m_uLastUpdateFrame == uFrame)
            return;
        m_bUpdatedOnce = true;
        m_uLastUpdateFrame = uFrame;
        if (m_bHasTree && m_bLeafRanges && m_uRefits < kuRefitsBeforeRebuild)
        {
            RefitMovedHalf(getBox);
            ++m_uRefits;
            return;
        }
        if (eSplit == Split::BoxMiddle)
            BuildBySplittingBoxes(apxObjects, getBox);
        else
            Build(apxObjects, getBox);
    }

    // The boxes of one half of the leaves (the objects taken in the order
    // they lie in memory) brought up to date where they changed (a cleared
    // leaf's box empty), then every node above a changed leaf from its
    // children, deepest first.
    template <class GetBox>
    void RefitMovedHalf(GetBox&& getBox)
    {
        if (m_bRefitCacheStale)
            for (RefitEntry& rxEntry : m_axRefitOrder)
                rxEntry.xBox = m_xNodes[rxEntry.uNode].xBox;
        m_bRefitCacheStale = false;
        const uint32_t uLeaves = uint32_t(m_axRefitOrder.size());
        const uint32_t uFrom = m_uNextHalf == 0 ? 0 : uLeaves / 2;
        const uint32_t uTo = m_uNextHalf == 0 ? uLeaves / 2 : uLeaves;
        m_uNextHalf ^= 1;
        for (uint32_t u = uFrom; u < uTo; ++u)
        {
            RefitEntry& rxEntry = m_axRefitOrder[u];
            const Tolva_Bounding_Box xBox =
                rxEntry.pxObject ? Tolva_Bounding_Box(getBox(*rxEntry.pxObject)) : Tolva_Bounding_Box();
            if (SameBox(rxEntry.xBox, xBox))
                continue;
            rxEntry.xBox = xBox;
            m_xNodes[rxEntry.uNode].xBox = xBox;
            MarkParentsDirty(rxEntry.uNode);
        }
        if (m_bAnyDirty)
            RefitDirtyNodes();
    }

    // Refits the whole node array in one pass (boxes refreshed, structure
    // kept): children sit above their parent, so a descending pass sees each
    // child before its parent.
    template <class GetBox>
    void Refit(GetBox&& getBox)
    {
        for (uint32_t u = uint32_t(m_xNodes.size()); u-- > 0;)
            RefitNode(u, getBox);
    }

    // Once per frame number: builds when there is no tree, else refits the
    // whole tree, or builds anew after kuRefitsBeforeRebuild refits. For
    // trees that are queried in the frame they are brought up to date in
    // (the deferred form leaves half of the boxes a frame behind).
    template <class GetBox>
    void CreateOrRefit(const std::vector<T*>& apxObjects, uint32_t uFrame, GetBox&& getBox)
    {
        if (m_bHasTree && m_bUpdatedOnce && m_uLastUpdateFrame == uFrame)
            return;
        m_bUpdatedOnce = true;
        m_uLastUpdateFrame = uFrame;
        if (m_bHasTree && m_uRefits < kuRefitsBeforeRebuild)
        {
            Refit(getBox);
            ++m_uRefits;
            return;
        }
        Build(apxObjects, getBox);
    }
    unsigned int GetRefitCount() const { return m_uRefits; }

    // Empties the leaf that holds the object, searching from the last node
    // towards the first and stopping at the first match. False when absent.
    bool ClearLeaf(const T* pxObject)
    {
        for (size_t u = m_xNodes.size(); u-- > 0;)
            if (m_xNodes[u].pxObject == pxObject)
            {
                // An inner node cut off takes leaves with it that the
                // leaf list cannot drop: walks then go node by node.
                if (m_xNodes[u].uChild)
                    m_bLeafRanges = false;
                else if (m_bLeafRanges && m_xNodes[u].uLeafCount == 1)
                {
                    m_apxLeaves[m_xNodes[u].uLeafFirst] = nullptr;
                    ForgetRefitEntry(u);
                }
                m_xNodes[u].pxObject = nullptr;
                m_xNodes[u].uChild = 0;
                return true;
            }
        return false;
    }

    // fn(T&) for every object whose node boxes touch the box. False when the
    // walk was cut short by the stack limit.
    template <class Fn>
    bool QueryBox(const Tolva_Bounding_Box& xBox, Fn&& fn) const
    {
        if (m_xNodes.empty())
            return true;
        uint32_t auStack[kuStackDepth];
        unsigned int uDepth = 0;
        auStack[uDepth++] = 0;
        bool bComplete = true;
        while (uDepth)
        {
            const Node& rxNode = m_xNodes[auStack[--uDepth]];
            if (!rxNode.xBox.Intersects(xBox))
                continue;
            if (rxNode.pxObject)
                fn(*rxNode.pxObject);
            else if (rxNode.uChild)
                bComplete &= PushPair(auStack, uDepth, rxNode.uChild);
        }
        return bComplete;
    }

    // fn(T&) for every object whose node boxes are not wholly outside one of
    // the five camera planes; planes a node lies fully inside are not tested
    // below it. False when the walk was cut short by the stack limit.
    template <class Fn>
    bool TestCameraFrustum(const Tolva_Frustum_Planes& xPlanes, Fn&& fn) const
    {
        return WalkFrustum(m_bLeafRanges, m_xNodes, xPlanes, FrustumOnly{*this}, fn);
    }

    // As TestCameraFrustum, and a node inside the frustum is also asked
    // isVisible(box) (the occlusion test) when its re-test frame is below
    // uFrame: a hidden node is skipped with everything below it, a visible
    // one is not asked again for 15 to 25 frames (spread by node and frame).
    // Nodes are asked in the order of the walk, each before the objects
    // below it.
    template <class IsVisible, class Fn>
    bool TestVisibility(const Tolva_Frustum_Planes& xPlanes, uint32_t uFrame, IsVisible&& isVisible, Fn&& fn)
    {
        const bool bRanged = m_bLeafRanges && !m_xNodes.empty();
        if (bRanged)
            m_xDue.Advance(uFrame);
        return WalkFrustum(bRanged, m_xNodes, xPlanes, WithOcclusion<IsVisible>{*this, isVisible, uFrame}, fn);
    }

private:
    // The two walks' node rules. accept(node): the node is walked into;
    // whole(node, fn): a node wholly inside the frustum of a built tree,
    // handed over with its subtree.
    struct FrustumOnly
    {
        const Tolva_DynamicBVH& rxTree;
        bool accept(const Node&) const { return true; }
        template <class Fn>
        void whole(const Node& rxNode, Fn& fn) const
        {
            rxTree.EmitLeaves(rxNode.uLeafFirst, rxNode.uLeafFirst + rxNode.uLeafCount, fn);
        }
    };
    template <class IsVisible>
    struct WithOcclusion
    {
        Tolva_DynamicBVH& rxTree;
        IsVisible& isVisible;
        uint32_t uFrame;
        bool accept(Node& rxNode) const
        {
            if (rxNode.uRetestFrame >= uFrame)
                return true;
            if (!isVisible(rxNode.xBox))
                return false;
            rxTree.AnsweredVisible(rxNode, uFrame);
            return true;
        }
        template <class Fn>
        void whole(Node& rxNode, Fn& fn) const
        {
            rxTree.WalkWholeSubtree(rxNode, uFrame, isVisible, fn);
        }
    };

    // False when the box lies wholly outside one of the planes in the mask;
    // clears the planes it lies wholly inside from the mask. Each plane's
    // sums are taken in the same order whether the lanes are tested at once
    // or one by one, so both give the same answers to the bit.
    static bool ClipToPlanes(const Tolva_Bounding_Box& xBox, const Tolva_DynamicBVH_WidePlanes& xPlanes, uint32_t& ruMask)
    {
        const Tolva_Vector_3 c = xBox.GetCentre();
        const Tolva_Vector_3 e = xBox.GetHalfExtents();
#if defined(__SSE__)
        const __m128 cx = _mm_set1_ps(c.x), cy = _mm_set1_ps(c.y), cz = _mm_set1_ps(c.z);
        const __m128 ex = _mm_set1_ps(e.x), ey = _mm_set1_ps(e.y), ez = _mm_set1_ps(e.z);
        const __m128 xZero = _mm_setzero_ps();
        uint32_t uOutside = 0, uInside = 0;
        for (unsigned int uHalf = 0; uHalf < 2; ++uHalf)
        {
            const unsigned int o = 4 * uHalf;
            const __m128 xDot = _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_load_ps(xPlanes.afNormalX + o), cx),
                                                      _mm_mul_ps(_mm_load_ps(xPlanes.afNormalY + o), cy)),
                                           _mm_mul_ps(_mm_load_ps(xPlanes.afNormalZ + o), cz));
            const __m128 m = _mm_sub_ps(_mm_load_ps(xPlanes.afDistance + o), xDot);
            const __m128 r = _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_load_ps(xPlanes.afAbsX + o), ex),
                                                   _mm_mul_ps(_mm_load_ps(xPlanes.afAbsY + o), ey)),
                                        _mm_mul_ps(_mm_load_ps(xPlanes.afAbsZ + o), ez));
            uOutside |= uint32_t(_mm_movemask_ps(_mm_cmplt_ps(_mm_add_ps(m, r), xZero))) << o;
            uInside |= uint32_t(_mm_movemask_ps(_mm_cmpge_ps(_mm_sub_ps(m, r), xZero))) << o;
        }
        if (uOutside & ruMask)
            return false;
        ruMask &= ~uInside;
        return true;
#else
        for (unsigned int i = 0; i < Tolva_Frustum_Planes::kuPlanes; ++i)
        {
            if (!(ruMask & (1u << i)))
                continue;
            const float m = xPlanes.afDistance[i] -
                            (xPlanes.afNormalX[i] * c.x + xPlanes.afNormalY[i] * c.y + xPlanes.afNormalZ[i] * c.z);
            const float r = xPlanes.afAbsX[i] * e.x + xPlanes.afAbsY[i] * e.y + xPlanes.afAbsZ[i] * e.z;
            if (m + r < 0.0f)
                return false;
            if (m - r >= 0.0f)
                ruMask &= ~(1u << i);
        }
        return true;
#endif
    }

    // fn(T&) for every object whose node boxes pass the frustum and the
    // rule's accept(node), in the order of a depth-first walk that takes a
    // node's second child before its first; shared by the two walks above
    // (Nodes: the node array, const for a walk that writes nothing). In a
    // built tree (bRanged) a subtree wholly inside the frustum goes to the
    // rule's whole(node) instead of being walked node by node.
    template <class Nodes, class Rule, class Fn>
    static bool WalkFrustum(bool bRanged, Nodes& axNodes, const Tolva_Frustum_Planes& xPlanes, const Rule& rxRule,
                            Fn&& fn)
    {
        if (axNodes.empty())
            return true;
        const Tolva_DynamicBVH_WidePlanes xWide(xPlanes);
        // Each entry a node (low half) and its plane mask (high half), written
        // and read as one word.
        uint64_t auStack[kuStackDepth];
        unsigned int uDepth = 0;
        auStack[uDepth++] = uint64_t(31) << 32;
        bool bComplete = true;
        while (uDepth)
        {
            const uint64_t uEntry = auStack[--uDepth];
            auto& rxNode = axNodes[uint32_t(uEntry)];
            uint32_t uMask = uint32_t(uEntry >> 32);
            if (uMask && (rxNode.xBox.IsEmpty() || !ClipToPlanes(rxNode.xBox, xWide, uMask)))
                continue;
            if (!uMask && bRanged)
            {
                rxRule.whole(rxNode, fn);
                continue;
            }
            if (!rxRule.accept(rxNode))
                continue;
            if (rxNode.pxObject)
                fn(*rxNode.pxObject);
            else if (rxNode.uChild)
            {
                if (uDepth + 2 > kuStackDepth)
                {
                    Tolva_DynamicBVH_ReportStackOverflow();
                    bComplete = false;
                    continue;
                }
                const uint64_t uMaskHigh = uint64_t(uMask) << 32;
                auStack[uDepth++] = uMaskHigh | rxNode.uChild;
                auStack[uDepth++] = uMaskHigh | (rxNode.uChild + 1);
            }
        }
        return bComplete;
    }

    // fn(T&) for the leaves [uFrom, uEnd) of the walk-order list.
    template <class Fn>
    void EmitLeaves(uint32_t uFrom, uint32_t uEnd, Fn& fn) const
    {
        T* const* const apxLeaves = m_apxLeaves.data();
        for (uint32_t u = uFrom; u < uEnd; ++u)
            if (T* const pxObject = apxLeaves[u])
                fn(*pxObject);
    }

    // A subtree wholly inside the frustum: its leaves in walk order, and
    // before each due node's leaves the node's occlusion test, in the order
    // a node-by-node walk asks them; a hidden node's leaves and the nodes
    // below it are passed over. The due nodes are found by the due set's
    // bits over the subtree's walk-order places, not by descending.
    template <class IsVisible, class Fn>
    void WalkWholeSubtree(const Node& rxTop, uint32_t uFrame, IsVisible& isVisible, Fn& fn)
    {
        uint32_t uLeaf = rxTop.uLeafFirst;
        const uint32_t uLeafEnd = uLeaf + rxTop.uLeafCount;
        uint32_t uPlace = rxTop.uPreorder;
        const uint32_t uPlaceEnd = uPlace + 2 * rxTop.uLeafCount - 1;
        while ((uPlace = m_xDue.NextSet(uPlace, uPlaceEnd)) < uPlaceEnd)
        {
            const uint32_t uNode = m_auPreorderNode[uPlace];
            Node& rxNode = m_xNodes[uNode];
            if (rxNode.uRetestFrame >= uFrame)
            {
                m_xDue.Clear(uPlace++, rxNode.uRetestFrame);   // set early: not due yet
                continue;
            }
            EmitLeaves(uLeaf, rxNode.uLeafFirst, fn);
            uLeaf = rxNode.uLeafFirst;
            if (!isVisible(rxNode.xBox))
            {
                uLeaf += rxNode.uLeafCount;
                uPlace += 2 * rxNode.uLeafCount - 1;
                continue;
            }
            rxNode.uRetestFrame = Tolva_BVH_NextRetestFrame(uFrame, uNode);
            m_xDue.Clear(uPlace++, rxNode.uRetestFrame);
        }
        EmitLeaves(uLeaf, uLeafEnd, fn);
    }

    // A node found visible: not asked again for 15 to 25 frames.
    void AnsweredVisible(Node& rxNode, uint32_t uFrame)
    {
        rxNode.uRetestFrame = Tolva_BVH_NextRetestFrame(uFrame, uint32_t(&rxNode - m_xNodes.data()));
        if (m_bLeafRanges)
            m_xDue.Clear(rxNode.uPreorder, rxNode.uRetestFrame);
    }

public:
    // Tests only: appends a raw node (for trees of a chosen shape).
    std::vector<Node>& Test_Nodes()
    {
        m_bHasTree = true;
        m_bLeafRanges = false;
        return m_xNodes;
    }

private:
    struct Entry
    {
        T* pxObject;
        Tolva_Bounding_Box xBox;
        Tolva_Vector_3 xCentre;   // of xBox, worked out once
    };

    // Empties the tree and takes every object's box; false when there are none.
    // One node's box from its children, or from its object for a leaf.
    template <class GetBox>
    void RefitNode(uint32_t u, GetBox& getBox)
    {
            m_bRefitCacheStale = true;
            Node& rxNode = m_xNodes[u];
            if (rxNode.uChild)
            {
                rxNode.xBox = m_xNodes[rxNode.uChild].xBox;
                rxNode.xBox.Expand(m_xNodes[rxNode.uChild + 1].xBox);
            }
            else if (rxNode.pxObject)
                rxNode.xBox = getBox(*rxNode.pxObject);
            else
                rxNode.xBox.SetEmpty();
    }

    // Bit for bit (a box of NaNs that stays so is unchanged), one branch.
    static bool SameBox(const Tolva_Bounding_Box& a, const Tolva_Bounding_Box& b)
    {
        static_assert(sizeof(Tolva_Bounding_Box) == 6 * sizeof(float), "a box is six floats");
        return std::memcmp(&a, &b, sizeof(Tolva_Bounding_Box)) == 0;
    }

    // Flags the node's parents up to the root, stopping at one already flagged.
    void MarkParentsDirty(uint32_t uNode)
    {
        while (uNode != 0)
        {
            uNode = m_auParent[uNode];
            uint64_t& ruWord = m_auDirty[uNode >> 6];
            const uint64_t uBit = uint64_t(1) << (uNode & 63);
            if (ruWord & uBit)
                return;
            ruWord |= uBit;
        }
        m_bAnyDirty = true;
    }

    // The flagged inner nodes from their children, highest index first:
    // children sit above their parent, so each is done before it.
    void RefitDirtyNodes()
    {
        for (size_t w = m_auDirty.size(); w-- > 0;)
            while (uint64_t uWord = m_auDirty[w])
            {
                const unsigned int uBit = 63u - unsigned(__builtin_clzll(uWord));
                m_auDirty[w] = uWord & ~(uint64_t(1) << uBit);
                Node& rxNode = m_xNodes[w * 64 + uBit];
                rxNode.xBox = m_xNodes[rxNode.uChild].xBox;
                rxNode.xBox.Expand(m_xNodes[rxNode.uChild + 1].xBox);
            }
        m_bAnyDirty = false;
    }

    // After a build: each node's leaf range in the order a walk reaches the
    // leaves (the second child before the first), the leaf list, each node's
    // place in the walk's order and the due set over those places, parents.
    void IndexLeaves()
    {
        const uint32_t uCount = uint32_t(m_xNodes.size());
        m_auParent.assign(uCount, 0);
        m_auDirty.assign((uCount + 63) / 64, 0);
        for (uint32_t u = uCount; u-- > 0;)
        {
            Node& rxNode = m_xNodes[u];
            rxNode.uLeafCount = rxNode.uChild ? m_xNodes[rxNode.uChild].uLeafCount + m_xNodes[rxNode.uChild + 1].uLeafCount : 1;
        }
        m_apxLeaves.assign(m_xNodes[0].uLeafCount, nullptr);
        m_auLeafNode.assign(m_xNodes[0].uLeafCount, 0);
        m_auPreorderNode.assign(uCount, 0);
        m_xNodes[0].uLeafFirst = 0;
        m_xNodes[0].uPreorder = 0;
        for (uint32_t u = 0; u < uCount; ++u)
        {
            const Node& rxNode = m_xNodes[u];
            m_auPreorderNode[rxNode.uPreorder] = u;
            if (!rxNode.uChild)
            {
                m_apxLeaves[rxNode.uLeafFirst] = rxNode.pxObject;
                m_auLeafNode[rxNode.uLeafFirst] = u;
                continue;
            }
            Node& rxFirst = m_xNodes[rxNode.uChild];
            Node& rxSecond = m_xNodes[rxNode.uChild + 1];
            rxSecond.uLeafFirst = rxNode.uLeafFirst;
            rxFirst.uLeafFirst = rxNode.uLeafFirst + rxSecond.uLeafCount;
            rxSecond.uPreorder = rxNode.uPreorder + 1;
            rxFirst.uPreorder = rxSecond.uPreorder + 2 * rxSecond.uLeafCount - 1;
            m_auParent[rxNode.uChild] = m_auParent[rxNode.uChild + 1] = u;
        }
        m_axRefitOrder.clear();
        for (uint32_t u = 0; u < uint32_t(m_apxLeaves.size()); ++u)
            m_axRefitOrder.push_back({m_apxLeaves[u], m_auLeafNode[u], m_xNodes[m_auLeafNode[u]].xBox});
        std::sort(m_axRefitOrder.begin(), m_axRefitOrder.end(),
                  [](const RefitEntry& a, const RefitEntry& b) { return std::less<T*>()(a.pxObject, b.pxObject); });
        m_xDue.Reset(uCount);
    }

    // A cleared leaf's entry keeps its place with no object (its box goes
    // empty at the next refit).
    void ForgetRefitEntry(uint32_t uNode)
    {
        for (RefitEntry& rxEntry : m_axRefitOrder)
            if (rxEntry.uNode == uNode)
            {
                rxEntry.pxObject = nullptr;
                return;
            }
    }

    template <class GetBox>
    bool StartBuild(const std::vector<T*>& apxObjects, GetBox& getBox, std::vector<Entry>& raxEntries)
    {
        m_xNodes.clear();
        m_apxLeaves.clear();
        m_auLeafNode.clear();
        m_auParent.clear();
        m_auDirty.clear();
        m_axRefitOrder.clear();
        m_bRefitCacheStale = false;
        m_bHasTree = true;
        m_bLeafRanges = true;
        m_bAnyDirty = false;
        m_uRefits = 0;
        m_uNextHalf = 0;
        raxEntries.clear();
        raxEntries.reserve(apxObjects.size());
        for (T* pxObject : apxObjects)
        {
            const Tolva_Bounding_Box xBox = getBox(*pxObject);
            raxEntries.push_back({pxObject, xBox, xBox.GetCentre()});
        }
        return !raxEntries.empty();
    }

    static uint32_t CeilLog2(uint32_t uCount)
    {
        uint32_t uLog = 0;
        while (uLog < 32 && (uint64_t(1) << uLog) < uCount)
            ++uLog;
        return uLog;
    }

    static bool PushPair(uint32_t* auStack, unsigned int& ruDepth, uint32_t uChild)
    {
        if (ruDepth + 2 > kuStackDepth)
        {
            Tolva_DynamicBVH_ReportStackOverflow();
            return false;
        }
        auStack[ruDepth++] = uChild;
        auStack[ruDepth++] = uChild + 1;
        return true;
    }

    struct SplitRange
    {
        uint32_t uNode, uBegin, uEnd, uDepth;
    };

    std::vector<Node> m_xNodes;
    std::vector<T*> m_apxLeaves;        // walk order
    std::vector<uint32_t> m_auLeafNode; // the node of each of m_apxLeaves
    std::vector<uint32_t> m_auPreorderNode;   // the node at each place of the walk's order
    Tolva_BVH_DueSet m_xDue;            // by place in the walk's order
    std::vector<uint32_t> m_auParent;   // by node; the root's is 0
    std::vector<uint64_t> m_auDirty;    // inner nodes to refit, one bit each
    // Each leaf with its object and the box it was last refitted to, by the
    // object's address (a pass over the objects in memory order).
    struct RefitEntry
    {
        T* pxObject;
        uint32_t uNode;
        Tolva_Bounding_Box xBox;
    };
    std::vector<RefitEntry> m_axRefitOrder;
    bool m_bRefitCacheStale = false;    // the node boxes were refitted by other means
    std::vector<Entry> m_axBuildEntries;   // build scratch, kept for its room
    std::vector<SplitRange> m_axSplitWork;
    bool m_bLeafRanges = true;          // false once nodes were edited by hand
    bool m_bAnyDirty = false;
    bool m_bHasTree = false;
    bool m_bUpdatedOnce = false;
    uint32_t m_uLastUpdateFrame = 0;
    unsigned int m_uRefits = 0;
    unsigned int m_uNextHalf = 0;
};
