#include "Tolva/Independent/FMV/Tolva_FMVSubtitle_Store.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace tolva_fmvsubtitle_store_test
{
TEST(Tolva_FMVSubtitleStore, MoviesSharingABucketKeepTheirOwnLines)
{
    Tolva_FMVSubtitle_Store xStore;
    EXPECT_EQ(xStore.GetBucketCount(), 256u);
    // Three hashes of one low byte (one bucket) and one of another.
    unsigned int const auMovies[] = {0x10u, 0x110u, 0xABCD0010u, 0x11u};
    for (unsigned int u = 0; u < 4; ++u)
        xStore[auMovies[u]].push_back({100u + u, float(u), float(u) + 1.0f});
    // A movie met again adds to its own lines.
    xStore[0x110u].push_back({200u, 5.0f, 6.0f});
    EXPECT_EQ(xStore.size(), 4u);
    for (unsigned int u = 0; u < 4; ++u)
    {
        std::vector<Tolva_FMVSubtitle_Line> const* pxLines = xStore.Find(auMovies[u]);
        ASSERT_NE(pxLines, nullptr) << u;
        ASSERT_EQ(pxLines->size(), auMovies[u] == 0x110u ? 2u : 1u);
        EXPECT_EQ((*pxLines)[0].m_uTextHash, 100u + u);
    }
    EXPECT_EQ(xStore.Find(0x210u), nullptr);
    std::set<unsigned int> xSeen;
    for (Tolva_FMVSubtitle_FMV const& rxMovie : xStore)
        xSeen.insert(rxMovie.m_uMovieHash);
    EXPECT_EQ(xSeen, std::set<unsigned int>(std::begin(auMovies), std::end(auMovies)));

    // A move takes every movie and leaves the source empty but usable.
    Tolva_FMVSubtitle_Store xTaken;
    xTaken[0x99u].push_back({1u, 0.0f, 1.0f});
    xTaken = std::move(xStore);
    EXPECT_EQ(xTaken.size(), 4u);
    EXPECT_EQ(xTaken.Find(0x99u), nullptr);
    EXPECT_EQ(xStore.size(), 0u);
    EXPECT_EQ(xStore.Find(0x10u), nullptr);
    xStore[0x10u].push_back({7u, 0.0f, 1.0f});
    EXPECT_EQ(xStore.size(), 1u);
    xTaken.clear();
    EXPECT_TRUE(xTaken.empty());
    EXPECT_EQ(xTaken.begin() != xTaken.end(), false);
}
}  // namespace tolva_fmvsubtitle_store_test
