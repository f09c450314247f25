/*
 * Exercises a cache that gathers draws in a caller-supplied node buffer, joins those with the same
 * key and touching index ranges, and issues them in key and index order through a callback. The
 * callback here records each draw in a global list, which the tests compare with what they expect.
 * AddDIP fills the cache, Render walks it using a caller-supplied stack, and both buffers have to
 * be attached before a draw can be held.
 */
#include "Tolva/Independent/Rendering/Tolva_DIPCache.h"

#include <gtest/gtest.h>

#include <vector>

namespace Tolva_DIPCache_Test
{
// Filled by Record during Render and emptied by SetUp.
std::vector<Tolva_DIPCache_DIPData> g_axIssued;

// The cache passes back the user value given to its constructor, 77 throughout these tests.
bool Record(const Tolva_DIPCache_DIPData& rxDraw, unsigned int uUserValue)
{
    EXPECT_EQ(uUserValue, 77u);
    g_axIssued.push_back(rxDraw);
    return true;
}

// The end index is exclusive: 0 to 30 and 30 to 60 touch without overlapping.
Tolva_DIPCache_DIPData Draw(unsigned int uKey, unsigned int uFirst, unsigned int uEnd, unsigned int uMinVertex = 0, unsigned int uMaxVertex = 0)
{
    Tolva_DIPCache_DIPData xDraw;
    xDraw.m_uKey = uKey;
    xDraw.m_uFirstIndex = uFirst;
    xDraw.m_uEndIndex = uEnd;
    xDraw.m_uMinVertex = uMinVertex;
    xDraw.m_uMaxVertex = uMaxVertex;
    return xDraw;
}

class Tolva_DIPCacheTest : public ::testing::Test
{
protected:
    static constexpr unsigned int kCapacity = 8;
    // The stack one larger than the node buffer, as the cache asks.
    Tolva_DIPCache_Batch m_axNodes[kCapacity];
    Tolva_DIPCache_Batch* m_apxStack[kCapacity + 1] = {};
    Tolva_DIPCache m_xCache{Record, 77u};

    void SetUp() override
    {
        g_axIssued.clear();
        m_xCache.AddBufferPointers(m_axNodes, m_apxStack, kCapacity);
    }
};

struct Span
{
    unsigned int uKey;
    unsigned int uFirst;
    unsigned int uEnd;
};

struct AddCase
{
    char const* szName;
    std::vector<Span> axAdds;
    std::vector<bool> abAccepted;
    std::vector<Span> axIssued;
};

// Draws join only if their keys match and their ranges touch. A range that overlaps one already
// held under the same key is refused and leaves the held draws unchanged.
TEST_F(Tolva_DIPCacheTest, JoinsRefusesAndIssuesInOrder)
{
    // Where 30 to 40 fills a gap exactly, it joins one neighbour when added, and the two touching
    // draws that remain become a single 0 to 60 only when issued.
    AddCase const axCases[] = {
        {"touching pair joined", {{1, 0, 30}, {1, 30, 60}}, {true, true}, {{1, 0, 60}}},
        {"overlap with a joined draw refused", {{1, 0, 30}, {1, 30, 60}, {1, 20, 40}}, {true, true, false}, {{1, 0, 60}}},
        {"out-of-order pair joined", {{2, 100, 200}, {2, 0, 100}}, {true, true}, {{2, 0, 200}}},
        {"keys kept apart and issued in key order", {{3, 0, 10}, {1, 10, 20}, {2, 0, 10}}, {true, true, true}, {{1, 10, 20}, {2, 0, 10}, {3, 0, 10}}},
        {"gap kept", {{1, 0, 10}, {1, 20, 30}}, {true, true}, {{1, 0, 10}, {1, 20, 30}}},
        {"empty draw accepted and ignored", {{1, 5, 5}}, {true}, {}},
        {"join reaching into another draw refused", {{1, 0, 30}, {1, 40, 60}, {1, 30, 50}}, {true, true, false}, {{1, 0, 30}, {1, 40, 60}}},
        {"join reaching below into another draw refused", {{1, 40, 60}, {1, 0, 30}, {1, 20, 40}}, {true, true, false}, {{1, 0, 30}, {1, 40, 60}}},
        {"filling a gap exactly joins all three on issue", {{1, 0, 30}, {1, 40, 60}, {1, 30, 40}}, {true, true, true}, {{1, 0, 60}}},
        {"same range twice refused", {{4, 0, 10}, {4, 0, 10}}, {true, false}, {{4, 0, 10}}},
    };
    for (AddCase const& xCase : axCases)
    {
        SCOPED_TRACE(xCase.szName);
        // Called again by hand because all rows share one fixture: it empties the recorded list
        // and attaches the buffers again, and Clear drops the draws of the row before.
        SetUp();
        m_xCache.Clear();
        for (size_t i = 0; i < xCase.axAdds.size(); ++i)
        {
            Span const& xSpan = xCase.axAdds[i];
            EXPECT_EQ(m_xCache.AddDIP(Draw(xSpan.uKey, xSpan.uFirst, xSpan.uEnd)), xCase.abAccepted[i]) << "add " << i;
        }
        EXPECT_TRUE(m_xCache.Render());
        // Stops here on a mismatch, since the loop below indexes both lists with one counter.
        ASSERT_EQ(g_axIssued.size(), xCase.axIssued.size());
        for (size_t i = 0; i < g_axIssued.size(); ++i)
        {
            EXPECT_EQ(g_axIssued[i].m_uKey, xCase.axIssued[i].uKey) << "issued " << i;
            EXPECT_EQ(g_axIssued[i].m_uFirstIndex, xCase.axIssued[i].uFirst) << "issued " << i;
            EXPECT_EQ(g_axIssued[i].m_uEndIndex, xCase.axIssued[i].uEnd) << "issued " << i;
        }
    }
}

// 10 to 20 and 5 to 15 become 5 to 20, the lowest minimum with the highest maximum, and the two
// draws use a single node.
TEST_F(Tolva_DIPCacheTest, JoinTakesTheUnionOfVertexRanges)
{
    EXPECT_TRUE(m_xCache.AddDIP(Draw(1, 0, 30, 10, 20)));
    EXPECT_TRUE(m_xCache.AddDIP(Draw(1, 30, 60, 5, 15)));
    EXPECT_EQ(m_xCache.GetUsed(), 1u);
    m_xCache.Render();
    ASSERT_EQ(g_axIssued.size(), 1u);
    EXPECT_EQ(g_axIssued[0].m_uMinVertex, 5u);
    EXPECT_EQ(g_axIssued[0].m_uMaxVertex, 20u);
}

TEST_F(Tolva_DIPCacheTest, FullBufferRefusesAndKeepsTheTree)
{
    for (unsigned int i = 0; i < kCapacity; ++i)
    {
        // Ranges such as 0 to 5 and 10 to 15 leave gaps, so none of them join and each uses up a
        // node.
        EXPECT_TRUE(m_xCache.AddDIP(Draw(1, i * 10, i * 10 + 5)));
    }
    EXPECT_FALSE(m_xCache.AddDIP(Draw(1, 1000, 1010)));
    EXPECT_EQ(m_xCache.GetUsed(), kCapacity);
    // A join needs no node, so it is still taken.
    EXPECT_TRUE(m_xCache.AddDIP(Draw(1, 5, 7)));
    m_xCache.Render();
    ASSERT_EQ(g_axIssued.size(), kCapacity);
    EXPECT_EQ(g_axIssued[0].m_uEndIndex, 7u);
    EXPECT_EQ(g_axIssued.back().m_uFirstIndex, (kCapacity - 1) * 10);
}

TEST_F(Tolva_DIPCacheTest, DegenerateChainFitsTheStack)
{
    // Ascending adds make a chain as deep as the buffer: the walk's path
    // must fit the stack of capacity + 1.
    Tolva_DIPCache_Batch* apxGuarded[kCapacity + 2] = {};
    // The array's own address serves as a marker, as it cannot equal the address of a node. It
    // sits in the slot just past the nine the cache may use, so a walk that went one too deep
    // would overwrite it.
    Tolva_DIPCache_Batch* const pxGuard = reinterpret_cast<Tolva_DIPCache_Batch*>(&apxGuarded);
    apxGuarded[kCapacity + 1] = pxGuard;
    m_xCache.AddBufferPointers(m_axNodes, apxGuarded, kCapacity);
    for (unsigned int i = 0; i < kCapacity; ++i)
    {
        // The keys run from 8 down to 1, so no draws can join and every add takes a node.
        EXPECT_TRUE(m_xCache.AddDIP(Draw(kCapacity - i, 0, 5)));
    }
    m_xCache.Render();
    EXPECT_EQ(g_axIssued.size(), kCapacity);
    EXPECT_EQ(apxGuarded[kCapacity + 1], pxGuard);
}

TEST_F(Tolva_DIPCacheTest, EmptyAndWithoutBuffers)
{
    EXPECT_TRUE(m_xCache.IsEmpty());
    EXPECT_TRUE(m_xCache.Render());
    EXPECT_TRUE(g_axIssued.empty());

    // Without a callback or buffers, adding is refused, but rendering still succeeds because there
    // is nothing to issue.
    Tolva_DIPCache xBare;
    EXPECT_FALSE(xBare.AddDIP(Draw(1, 0, 3)));
    EXPECT_EQ(xBare.GetNextBatch(), nullptr);
    EXPECT_TRUE(xBare.Render());

    // Counted but not held when no node buffer is given.
    Tolva_DIPCache xNoNodes(Record, 77u);
    xNoNodes.AddBufferPointers(nullptr, nullptr, 2);
    EXPECT_FALSE(xNoNodes.AddDIP(Draw(1, 0, 3)));
    EXPECT_EQ(xNoNodes.GetUsed(), 1u);
    EXPECT_TRUE(xNoNodes.IsEmpty());

    // GetNextBatch hands out the first free node and counts it as used, even though no draw has
    // been added.
    EXPECT_EQ(m_xCache.GetNextBatch(), &m_axNodes[0]);
    EXPECT_EQ(m_xCache.GetUsed(), 1u);
}
} // namespace Tolva_DIPCache_Test
