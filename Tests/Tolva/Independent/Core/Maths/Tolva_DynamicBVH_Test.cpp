#include "Tolva/Independent/Core/Maths/Tolva_DynamicBVH.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tolva_dynamicbvh_test
{
struct Item
{
    Tolva_Bounding_Box xBox;
};
typedef Tolva_DynamicBVH<Item> Tree;

Tolva_Bounding_Box BoxAt(Tolva_Vector_3 const& xCentre, float fHalf)
{
    return Tolva_Bounding_Box(xCentre - Tolva_Vector_3(fHalf, fHalf, fHalf), xCentre + Tolva_Vector_3(fHalf, fHalf, fHalf));
}

// Depth of the deepest leaf under the node.
unsigned int Depth(Tree const& rxTree, uint32_t uNode)
{
    Tree::Node const& rxNode = rxTree.GetNodes()[uNode];
    if (!rxNode.uChild)
        return 0;
    return 1 + std::max(Depth(rxTree, rxNode.uChild), Depth(rxTree, rxNode.uChild + 1));
}

struct SplitCase
{
    char const* szName;
    unsigned int uCount;
    std::function<Tolva_Bounding_Box(unsigned int)> fnBox;
};

// Every shape of input gives 2n - 1 nodes, a walk that reaches every item,
// and a depth that a walk's stack can follow.
TEST(Tolva_DynamicBVHTest, SplittingBoxesKeepsEveryItemReachable)
{
    std::vector<SplitCase> const axCases = {
        {"one item", 1, [](unsigned int) { return BoxAt({1, 2, 3}, 0.5f); }},
        {"coincident centres", 37, [](unsigned int) { return BoxAt({5, 5, 5}, 1.0f); }},
        {"coincident centres, nested sizes", 9, [](unsigned int u) { return BoxAt({0, 0, 0}, 1.0f + float(u)); }},
        {"a row along x", 64, [](unsigned int u) { return BoxAt({float(u) * 3.0f, 0, 0}, 1.0f); }},
        {"a grid", 100, [](unsigned int u) { return BoxAt({float(u % 10), float(u / 10), 0}, 0.25f); }},
        // Each middle split peels off only the farthest item: without the
        // order fallback this is a chain 119 deep.
        {"doubling distances", 120, [](unsigned int u) { return BoxAt({std::ldexp(1.0f, int(u)), 0, 0}, 0.25f); }},
        {"empty boxes", 5, [](unsigned int) { return Tolva_Bounding_Box(); }},
    };
    for (SplitCase const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        std::vector<Item> axItems(rxCase.uCount);
        std::vector<Item*> apxItems;
        for (unsigned int u = 0; u < rxCase.uCount; ++u)
        {
            axItems[u].xBox = rxCase.fnBox(u);
            apxItems.push_back(&axItems[u]);
        }
        Tree xTree;
        xTree.BuildBySplittingBoxes(apxItems, [](Item& r) { return r.xBox; });
        ASSERT_EQ(2 * rxCase.uCount - 1, xTree.GetNodes().size());
        EXPECT_LE(Depth(xTree, 0), Tree::kuMaxLeafDepth);

        std::multiset<Item const*> xLeaves;
        for (Tree::Node const& rxNode : xTree.GetNodes())
            if (rxNode.pxObject)
                xLeaves.insert(rxNode.pxObject);
        EXPECT_EQ(std::multiset<Item const*>(apxItems.begin(), apxItems.end()), xLeaves);

        if (xTree.GetNodes()[0].xBox.IsEmpty())
            continue;   // nothing to walk into
        std::multiset<Item const*> xVisited;
        EXPECT_TRUE(xTree.QueryBox(xTree.GetNodes()[0].xBox, [&](Item& r) { xVisited.insert(&r); }));
        EXPECT_EQ(xLeaves, xVisited);
    }
}

// The layout the split promises: items beyond the middle of the longest axis
// go to the second child in their order; coincident centres halve by order
// with the first ceil(k / 2) in the second child.
TEST(Tolva_DynamicBVHTest, SplittingBoxesLayout)
{
    std::vector<Item> axItems(5);
    float const afX[] = {0.0f, 9.0f, 1.0f, 8.0f, 10.0f};
    std::vector<Item*> apxItems;
    for (unsigned int u = 0; u < 5; ++u)
    {
        axItems[u].xBox = BoxAt({afX[u], 0, 0}, 0.5f);
        apxItems.push_back(&axItems[u]);
    }
    Tree xTree;
    xTree.BuildBySplittingBoxes(apxItems, [](Item& r) { return r.xBox; });
    std::vector<Tree::Node> const& rxNodes = xTree.GetNodes();
    ASSERT_EQ(9u, rxNodes.size());
    EXPECT_EQ(1u, rxNodes[0].uChild);
    // First child: centres 0 and 1; second: 9, 8, 10.
    EXPECT_FLOAT_EQ(-0.5f, rxNodes[1].xBox.minX);
    EXPECT_FLOAT_EQ(1.5f, rxNodes[1].xBox.maxX);
    EXPECT_FLOAT_EQ(7.5f, rxNodes[2].xBox.minX);
    EXPECT_FLOAT_EQ(10.5f, rxNodes[2].xBox.maxX);
    // The second child is split before the first: its children come next.
    EXPECT_EQ(3u, rxNodes[2].uChild);
    EXPECT_EQ(7u, rxNodes[1].uChild);

    std::vector<Item> axSame(3);
    std::vector<Item*> apxSame;
    for (Item& rxItem : axSame)
    {
        rxItem.xBox = BoxAt({2, 2, 2}, 1.0f);
        apxSame.push_back(&rxItem);
    }
    xTree.BuildBySplittingBoxes(apxSame, [](Item& r) { return r.xBox; });
    std::vector<Tree::Node> const& rxSame = xTree.GetNodes();
    ASSERT_EQ(5u, rxSame.size());
    EXPECT_EQ(&axSame[2], rxSame[1].pxObject);   // the later part, one item
    EXPECT_EQ(3u, rxSame[2].uChild);             // the first two, split again
    EXPECT_EQ(&axSame[1], rxSame[3].pxObject);
    EXPECT_EQ(&axSame[0], rxSame[4].pxObject);
}
// The visibility walk: the frustum first, then the occlusion test, which a
// node found visible is not asked again for 15 to 25 frames, while a hidden
// one is asked every frame.
TEST(Tolva_DynamicBVHTest, TheVisibilityWalkReTestsVisibleNodesEvery15To25Frames)
{
    // Two items in view, one behind an occluder (x below 0), one beyond the
    // far plane (z above 50).
    std::vector<Item> axItems{{BoxAt({5, 0, 10}, 1)}, {BoxAt({10, 0, 10}, 1)}, {BoxAt({-5, 0, 10}, 1)}, {BoxAt({5, 0, 100}, 1)}};
    std::vector<Item*> apxItems;
    for (Item& rx : axItems)
        apxItems.push_back(&rx);
    Tree xTree;
    xTree.Build(apxItems, [](Item& rx) { return rx.xBox; });
    Tolva_Frustum_Planes xPlanes;
    xPlanes.SetNormal(0, Tolva_Vector_3(0, 0, 1));
    xPlanes.m_afDistances[0] = 50.0f;
    std::map<Item const*, unsigned int> xAsked;
    auto const isVisible = [&](Tolva_Bounding_Box const& rxBox) {
        for (Item const& rx : axItems)
            if (rx.xBox.GetCentre() == rxBox.GetCentre())
                ++xAsked[&rx];
        return rxBox.GetMax().x > 0.0f;
    };
    std::vector<unsigned int> auSeen(axItems.size(), 0);
    auto const walk = [&](uint32_t uFrame) {
        EXPECT_TRUE(xTree.TestVisibility(xPlanes, uFrame, isVisible, [&](Item& rx) { ++auSeen[&rx - axItems.data()]; }));
    };
    walk(1);
    EXPECT_EQ(auSeen, (std::vector<unsigned int>{1, 1, 0, 0}));
    EXPECT_EQ(xAsked[&axItems[3]], 0u);   // culled by the frustum before any occlusion test
    EXPECT_EQ(xAsked[&axItems[0]], 1u);
    for (uint32_t uFrame = 2; uFrame <= 16; ++uFrame)
        walk(uFrame);
    // Drawn every frame, asked once; the occluded one asked every frame.
    EXPECT_EQ(auSeen[0], 16u);
    EXPECT_EQ(xAsked[&axItems[0]], 1u);
    EXPECT_EQ(xAsked[&axItems[2]], 16u);
    EXPECT_EQ(auSeen[2], 0u);
    for (uint32_t uFrame = 17; uFrame <= 27; ++uFrame)
        walk(uFrame);
    EXPECT_EQ(xAsked[&axItems[0]], 2u);   // asked again between frames 16 and 26
    // The plain frustum walk asks nothing and writes nothing.
    Tree const& rxConst = xTree;
    unsigned int uFrustum = 0;
    EXPECT_TRUE(rxConst.TestCameraFrustum(xPlanes, [&](Item&) { ++uFrustum; }));
    EXPECT_EQ(uFrustum, 3u);
}
// Planes in the walk's form (a point p is inside when normal . p <= distance);
// planes past the ones given keep everything.
Tolva_Frustum_Planes PlanesOf(std::vector<std::pair<Tolva_Vector_3, float>> const& axPlanes)
{
    Tolva_Frustum_Planes xPlanes;
    for (unsigned int u = 0; u < axPlanes.size(); ++u)
    {
        xPlanes.SetNormal(u, axPlanes[u].first);
        xPlanes.m_afDistances[u] = axPlanes[u].second;
    }
    return xPlanes;
}

// Items scattered over a 100 m cube by a fixed sequence.
std::vector<Item> ScatteredItems(unsigned int uCount)
{
    std::vector<Item> axItems(uCount);
    uint32_t uState = 12345u;
    auto const next = [&uState] {
        uState = uState * 1664525u + 1013904223u;
        return float(uState >> 8) / float(1u << 24);
    };
    for (Item& rxItem : axItems)
    {
        Tolva_Vector_3 const xCentre(100.0f * next() - 50.0f, 100.0f * next() - 50.0f, 100.0f * next() - 50.0f);
        rxItem.xBox = BoxAt(xCentre, 0.25f + next());
    }
    return axItems;
}

std::vector<Item*> PointersTo(std::vector<Item>& raxItems)
{
    std::vector<Item*> apxItems;
    for (Item& rxItem : raxItems)
        apxItems.push_back(&rxItem);
    return apxItems;
}

// A built tree hands over a subtree wholly inside the frustum by its leaf
// range; a copy of the same nodes made by hand has no ranges and is walked
// node by node. Both must give the same objects in the same order and ask
// the occlusion test the same boxes in the same order, each ask before the
// objects below it, frame after frame (visible nodes coming due at their
// spread frames, hidden ones asked every frame, an occluder that moves
// hiding and showing nodes), also after a leaf is cleared, and when frame
// numbers repeat, jump ahead past the re-test spread or go back.
TEST(Tolva_DynamicBVHTest, WholeSubtreesGiveWhatANodeByNodeWalkGives)
{
    struct WalkCase
    {
        char const* szName;
        Tolva_Frustum_Planes xPlanes;
    };
    std::vector<WalkCase> const axCases = {
        {"everything inside", PlanesOf({})},
        {"a wedge", PlanesOf({{{0, 0, -1}, 0.0f}, {{-0.7071f, 0, -0.7071f}, 0.0f}, {{0.7071f, 0, -0.7071f}, 0.0f}})},
        {"a slab", PlanesOf({{{1, 0, 0}, 20.0f}, {{-1, 0, 0}, 10.0f}})},
        {"nothing inside", PlanesOf({{{0, 1, 0}, -80.0f}})},
    };
    struct FrameCase
    {
        char const* szName;
        std::vector<uint32_t> auFrames;
    };
    auto const framesFrom = [](std::vector<std::pair<uint32_t, uint32_t>> const& axRuns) {
        std::vector<uint32_t> auFrames;
        for (auto const& rxRun : axRuns)
            for (uint32_t u = rxRun.first; u <= rxRun.second; ++u)
                auFrames.push_back(u);
        return auFrames;
    };
    std::vector<FrameCase> const axFrameCases = {
        {"frames 1 to 60", framesFrom({{1, 60}})},
        {"frames repeating, jumping and going back",
         framesFrom({{1, 5}, {5, 6}, {6, 8}, {40, 52}, {60, 62}, {84, 86}, {86, 90}, {70, 75}, {75, 75}, {1000, 1010}, {3, 4}})},
    };
    // An occluder hides what lies below y = -30 or, moving, below a height
    // that climbs by 15 a frame and falls back every fifth frame.
    uint32_t uNow = 0;
    std::vector<std::pair<char const*, std::function<float()>>> const axOccluders = {
        {"a still occluder", [] { return -30.0f; }},
        {"a moving occluder", [&uNow] { return -45.0f + 15.0f * float(uNow % 5); }},
    };
    for (bool bMedian : {false, true})
        for (WalkCase const& rxCase : axCases)
            for (FrameCase const& rxFrames : axFrameCases)
                for (auto const& rxOccluder : axOccluders)
                {
                    SCOPED_TRACE(std::string(rxCase.szName) + (bMedian ? ", median split, " : ", box split, ") +
                                 rxFrames.szName + ", " + rxOccluder.first);
                    std::vector<Item> axItems = ScatteredItems(300);
                    std::vector<Item*> const apxItems = PointersTo(axItems);
                    auto const getBox = [](Item& r) { return r.xBox; };
                    Tree xRanged;
                    if (bMedian)
                        xRanged.Build(apxItems, getBox);
                    else
                        xRanged.BuildBySplittingBoxes(apxItems, getBox);
                    Tree xByNode;
                    xByNode.Test_Nodes() = xRanged.GetNodes();
                    ASSERT_EQ(apxItems.size(), xRanged.GetLeaves().size());

                    // Asks and objects also go to one list in the order they came.
                    std::vector<float> afAsked;
                    std::vector<float> afEvents;
                    auto const isVisible = [&](Tolva_Bounding_Box const& rxBox) {
                        afAsked.push_back(rxBox.minX + 7.0f * rxBox.maxY);
                        afEvents.push_back(afAsked.back());
                        return rxBox.maxY > rxOccluder.second();
                    };
                    for (uint32_t uStep = 0; uStep < rxFrames.auFrames.size(); ++uStep)
                    {
                        uint32_t const uFrame = rxFrames.auFrames[uStep];
                        uNow = uFrame;
                        if (uStep == 29)
                        {
                            EXPECT_TRUE(xRanged.ClearLeaf(&axItems[7]));
                            EXPECT_TRUE(xByNode.ClearLeaf(&axItems[7]));
                        }
                        std::vector<Item const*> apxRanged, apxByNode;
                        auto const seenBy = [&afEvents, &axItems](std::vector<Item const*>& rapxSeen) {
                            return [&afEvents, &axItems, &rapxSeen](Item& r) {
                                rapxSeen.push_back(&r);
                                afEvents.push_back(-1.0f - float(&r - axItems.data()));
                            };
                        };
                        afAsked.clear();
                        afEvents.clear();
                        EXPECT_TRUE(xRanged.TestVisibility(rxCase.xPlanes, uFrame, isVisible, seenBy(apxRanged)));
                        std::vector<float> const afRangedAsks = afAsked;
                        std::vector<float> const afRangedEvents = afEvents;
                        afAsked.clear();
                        afEvents.clear();
                        EXPECT_TRUE(xByNode.TestVisibility(rxCase.xPlanes, uFrame, isVisible, seenBy(apxByNode)));
                        ASSERT_EQ(apxByNode, apxRanged) << "frame " << uFrame;
                        ASSERT_EQ(afAsked, afRangedAsks) << "frame " << uFrame;
                        ASSERT_EQ(afEvents, afRangedEvents) << "frame " << uFrame;

                        apxRanged.clear();
                        apxByNode.clear();
                        Tree const& rxRanged = xRanged;
                        Tree const& rxByNode = xByNode;
                        EXPECT_TRUE(rxRanged.TestCameraFrustum(rxCase.xPlanes, [&](Item& r) { apxRanged.push_back(&r); }));
                        EXPECT_TRUE(rxByNode.TestCameraFrustum(rxCase.xPlanes, [&](Item& r) { apxByNode.push_back(&r); }));
                        ASSERT_EQ(apxByNode, apxRanged) << "frame " << uFrame;
                    }
                }
}

// The frustum walk keeps exactly the objects whose own box is not wholly
// outside one of the five planes, each plane by itself (the fifth too):
// boxes touching a plane from outside are kept, those a step beyond it are
// not, whole subtrees inside give all their objects.
TEST(Tolva_DynamicBVHTest, TheFrustumWalkKeepsWhatEachBoxAloneKeeps)
{
    // A 12 x 12 grid of unit boxes on whole coordinates, x and y 0-11.
    std::vector<Item> axItems;
    for (unsigned int u = 0; u < 144; ++u)
        axItems.push_back({Tolva_Bounding_Box(Tolva_Vector_3(float(u % 12), float(u / 12), 0),
                                              Tolva_Vector_3(float(u % 12) + 1.0f, float(u / 12) + 1.0f, 1.0f))});
    std::vector<Item*> const apxItems = PointersTo(axItems);
    Tree xTree;
    xTree.BuildBySplittingBoxes(apxItems, [](Item& r) { return r.xBox; });
    struct PlaneCase
    {
        char const* szName;
        unsigned int uPlane;   // where the cutting plane goes, the others keeping everything
        Tolva_Vector_3 xNormal;
        float fDistance;
        unsigned int uKept;
    };
    std::vector<PlaneCase> const axCases = {
        {"x <= 4, first plane", 0, {1, 0, 0}, 4.0f, 5 * 12},   // columns 0-3 and the one touching at 4
        {"x <= 4, fifth plane", 4, {1, 0, 0}, 4.0f, 5 * 12},
        {"y >= 9.5, fourth plane", 3, {0, -1, 0}, -9.5f, 3 * 12},
        {"x + y <= 3 (slanted), fifth plane", 4, {0.7071f, 0.7071f, 0}, 3.0f * 0.7071f, 10},
        {"nothing left, fifth plane", 4, {0, 0, 1}, -0.5f, 0},
    };
    for (PlaneCase const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        Tolva_Frustum_Planes xPlanes;
        for (unsigned int u = 0; u < Tolva_Frustum_Planes::kuPlanes; ++u)
        {
            xPlanes.SetNormal(u, {0, 0, 1});
            xPlanes.m_afDistances[u] = 100.0f;
        }
        xPlanes.SetNormal(rxCase.uPlane, rxCase.xNormal);
        xPlanes.m_afDistances[rxCase.uPlane] = rxCase.fDistance;
        std::multiset<Item const*> xExpected;
        for (Item const& rxItem : axItems)
        {
            Tolva_Vector_3 const c = rxItem.xBox.GetCentre();
            Tolva_Vector_3 const e = rxItem.xBox.GetHalfExtents();
            bool bOutside = false;
            for (unsigned int u = 0; u < Tolva_Frustum_Planes::kuPlanes; ++u)
                bOutside |= xPlanes.m_afDistances[u] - xPlanes.m_axNormals[u].Dot(c) + xPlanes.m_axAbsNormals[u].Dot(e) < 0.0f;
            if (!bOutside)
                xExpected.insert(&rxItem);
        }
        EXPECT_EQ(rxCase.uKept, xExpected.size());
        std::multiset<Item const*> xKept;
        EXPECT_TRUE(static_cast<Tree const&>(xTree).TestCameraFrustum(xPlanes, [&](Item& r) { xKept.insert(&r); }));
        EXPECT_EQ(xExpected, xKept);
        xKept.clear();
        EXPECT_TRUE(xTree.TestVisibility(xPlanes, 1, [](Tolva_Bounding_Box const&) { return true; }, [&](Item& r) { xKept.insert(&r); }));
        EXPECT_EQ(xExpected, xKept);
    }
}

// Each node's leaf range holds exactly the objects below it, and a tree
// wholly inside the frustum, asked nothing between its re-test frames,
// yields every object once, in the leaf list's order.
TEST(Tolva_DynamicBVHTest, AWholeSubtreeYieldsExactlyItsLeaves)
{
    std::vector<Item> axItems = ScatteredItems(37);
    std::vector<Item*> const apxItems = PointersTo(axItems);
    Tree xTree;
    xTree.BuildBySplittingBoxes(apxItems, [](Item& r) { return r.xBox; });
    std::vector<Tree::Node> const& rxNodes = xTree.GetNodes();
    std::vector<Item*> const& rxLeaves = xTree.GetLeaves();
    EXPECT_EQ(std::multiset<Item*>(apxItems.begin(), apxItems.end()), std::multiset<Item*>(rxLeaves.begin(), rxLeaves.end()));
    std::function<void(uint32_t, std::multiset<Item*>&)> const below = [&](uint32_t uNode, std::multiset<Item*>& rxOut) {
        if (rxNodes[uNode].uChild == 0)
        {
            rxOut.insert(rxNodes[uNode].pxObject);
            return;
        }
        below(rxNodes[uNode].uChild, rxOut);
        below(rxNodes[uNode].uChild + 1, rxOut);
    };
    for (uint32_t u = 0; u < rxNodes.size(); ++u)
    {
        std::multiset<Item*> xBelow;
        below(u, xBelow);
        auto const itFirst = rxLeaves.begin() + rxNodes[u].uLeafFirst;
        ASSERT_LE(rxNodes[u].uLeafFirst + rxNodes[u].uLeafCount, rxLeaves.size());
        EXPECT_EQ(xBelow, std::multiset<Item*>(itFirst, itFirst + rxNodes[u].uLeafCount)) << "node " << u;
    }

    Tolva_Frustum_Planes const xEverything;
    unsigned int uAsked = 0;
    auto const isVisible = [&uAsked](Tolva_Bounding_Box const&) {
        ++uAsked;
        return true;
    };
    for (uint32_t uFrame = 1; uFrame <= 15; ++uFrame)
    {
        std::vector<Item*> apxSeen;
        uAsked = 0;
        EXPECT_TRUE(xTree.TestVisibility(xEverything, uFrame, isVisible, [&](Item& r) { apxSeen.push_back(&r); }));
        EXPECT_EQ(rxLeaves, apxSeen) << "frame " << uFrame;
        // Every node on the first walk, none again before frame 16.
        EXPECT_EQ(uFrame == 1 ? rxNodes.size() : 0u, uAsked) << "frame " << uFrame;
    }
}

// The moved-only refit: after both halves of the leaves were looked at,
// every box equals what a refit of every node gives, moved leaves grown or
// shrunk and the nodes above them with them, a cleared leaf empty; boxes
// refitted by other means are not taken for unchanged; a tree is built anew
// after 100 refits, and once per frame number.
TEST(Tolva_DynamicBVHTest, TheMovedOnlyRefitMatchesARefitOfEveryNode)
{
    auto const getBox = [](Item& r) { return r.xBox; };
    std::vector<Item> axItems = ScatteredItems(64);
    std::vector<Item*> const apxItems = PointersTo(axItems);
    Tree xTree;
    xTree.CreateOrRefitMoved(apxItems, 1, getBox, Tree::Split::BoxMiddle);
    ASSERT_EQ(2u * 64u - 1u, xTree.GetNodes().size());
    auto const expectAsFullRefit = [&](char const* szWhen) {
        SCOPED_TRACE(szWhen);
        Tree xReference;
        xReference.Test_Nodes() = xTree.GetNodes();
        xReference.Refit(getBox);
        for (uint32_t u = 0; u < xTree.GetNodes().size(); ++u)
            ASSERT_EQ(xReference.GetNodes()[u].xBox, xTree.GetNodes()[u].xBox) << "node " << u;
    };
    uint32_t uFrame = 1;
    auto const refitTwice = [&] {
        xTree.CreateOrRefitMoved(apxItems, ++uFrame, getBox, Tree::Split::BoxMiddle);
        xTree.CreateOrRefitMoved(apxItems, uFrame, getBox, Tree::Split::BoxMiddle);   // same frame: nothing
        xTree.CreateOrRefitMoved(apxItems, ++uFrame, getBox, Tree::Split::BoxMiddle);
    };

    axItems[3].xBox = BoxAt({500, 0, 0}, 1.0f);   // grows the root
    axItems[40].xBox = BoxAt(axItems[40].xBox.GetCentre(), 0.01f);   // shrinks
    refitTwice();
    EXPECT_EQ(2u, xTree.GetRefitCount());
    EXPECT_FLOAT_EQ(501.0f, xTree.GetNodes()[0].xBox.maxX);
    expectAsFullRefit("moved and shrunk");

    axItems[3].xBox = BoxAt({0, 0, 0}, 1.0f);
    EXPECT_TRUE(xTree.ClearLeaf(&axItems[5]));
    refitTwice();
    EXPECT_LT(xTree.GetNodes()[0].xBox.maxX, 60.0f);
    expectAsFullRefit("moved back, one leaf cleared");

    // Refitted node by node while the box was away, then put back: the
    // moved-only refit must still see the change.
    Tolva_Bounding_Box const xHome = axItems[9].xBox;
    axItems[9].xBox = BoxAt({0, 0, -400}, 1.0f);
    xTree.Refit(getBox);
    axItems[9].xBox = xHome;
    refitTwice();
    expectAsFullRefit("refitted by other means between");

    while (xTree.GetRefitCount() < Tree::kuRefitsBeforeRebuild)
        xTree.CreateOrRefitMoved(apxItems, ++uFrame, getBox, Tree::Split::BoxMiddle);
    xTree.CreateOrRefitMoved(apxItems, ++uFrame, getBox, Tree::Split::BoxMiddle);
    EXPECT_EQ(0u, xTree.GetRefitCount());
    EXPECT_EQ(2u * 64u - 1u, xTree.GetNodes().size());   // the cleared leaf's object is back
}
}   // namespace tolva_dynamicbvh_test
