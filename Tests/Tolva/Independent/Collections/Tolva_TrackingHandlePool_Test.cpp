/*
 * Checks that integer handles lead to pooled objects only while they are allocated, and in which
 * order freed handles return. The pool tests also watch object lifetime through a static count in
 * Light, while the last test drives the fixed-size handle list directly.
 */
#include "Tolva/Independent/Collections/Tolva_TrackingHandlePool.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace trackinghandlepool_test
{
// The constructor and destructor keep the count, so it shows objects built by the pool whether or
// not their handles are in use.
struct Light
{
    static inline int s_iLive = 0;
    Light() { ++s_iLive; }
    ~Light() { --s_iLive; }
    int iId = -1;
};
}

TEST(Tolva_TrackingHandlePool, HandlesGoStaleWhenTheirObjectIsReleased)
{
    using namespace trackinghandlepool_test;
    Tolva_TrackingHandlePool<Light> pool(4);
    int const handle = pool.Allocate();
    ASSERT_EQ(handle, 0);
    Light* const light = pool.GetPointer(handle);
    ASSERT_NE(light, nullptr);
    light->iId = 7;
    pool.Deallocate(handle);
    EXPECT_EQ(pool.GetPointer(handle), nullptr);   // stale
    EXPECT_EQ(pool.GetPointer(-1), nullptr);
    EXPECT_EQ(pool.GetPointer(3), nullptr);        // in a block but never allocated
    EXPECT_EQ(pool.GetPointer(400), nullptr);      // no block covers it
    pool.Deallocate(-1);
    pool.Deallocate(400);
    // The released handle is handed out next, object as it was left.
    EXPECT_EQ(pool.Allocate(), handle);
    // The 7 survives release and reuse, so a caller must set the fields itself if it wants a fresh
    // object.
    EXPECT_EQ(pool.GetPointer(handle)->iId, 7);
}

TEST(Tolva_TrackingHandlePool, BlocksCoverTheLowestFreeHandleRange)
{
    using namespace trackinghandlepool_test;
    // The count is shared by the whole run, so start from a known value.
    Light::s_iLive = 0;
    {
        Tolva_TrackingHandlePool<Light> pool(4);
        std::vector<int> handles;
        for (int i = 0; i < 10; ++i)
            handles.push_back(pool.Allocate());
        EXPECT_EQ(handles, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
        EXPECT_EQ(Light::s_iLive, 12);   // three blocks of four

        // Newest block first: a free handle in the newest block wins.
        pool.Deallocate(1);
        pool.Deallocate(9);
        // 9 was freed in the newest block (8-11), where 10 and 11 were never used. All three go
        // out before 1, although 1 is lower and was released earlier.
        EXPECT_EQ(pool.Allocate(), 9);
        EXPECT_EQ(pool.Allocate(), 10);
        EXPECT_EQ(pool.Allocate(), 11);
        EXPECT_EQ(pool.Allocate(), 1);

        std::vector<int> seen;
        pool.Traverse([&](Light& light) { seen.push_back(int(&light - pool.GetPointer(0))); });
        EXPECT_EQ(seen.size(), 12u);

        pool.Reset();
        EXPECT_EQ(Light::s_iLive, 0);
        EXPECT_EQ(pool.GetPointer(0), nullptr);
        // With all blocks gone, the new block covers the lowest range again, 0 to 3.
        EXPECT_EQ(pool.Allocate(), 0);
    }
    EXPECT_EQ(Light::s_iLive, 0);
}

TEST(Tolva_Tracking_Handle_List, LastReleasedIsHandedOutNext)
{
    using namespace trackinghandlepool_test;
    Tolva_Tracking_Handle_List list(3);
    EXPECT_EQ(list.AcquireHandle(), 0);
    EXPECT_EQ(list.AcquireHandle(), 1);
    EXPECT_EQ(list.AcquireHandle(), 2);
    EXPECT_EQ(list.AcquireHandle(), -1);
    list.ReleaseHandle(0);
    list.ReleaseHandle(2);
    list.ReleaseHandle(2);    // not in use: ignored
    list.ReleaseHandle(-1);
    // Only 1 is still out; the repeated release of 2 and the release of -1 must not count.
    EXPECT_EQ(list.GetNumInUse(), 1);
    // Handles return in the reverse of their release: 0 then 2 went in, so 2 then 0 come out.
    EXPECT_EQ(list.AcquireHandle(), 2);
    EXPECT_EQ(list.AcquireHandle(), 0);
}
