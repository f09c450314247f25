#include "Tolva/Independent/Core/Maths/Tolva_DynamicBVH.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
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
}   // namespace tolva_dynamicbvh_test
