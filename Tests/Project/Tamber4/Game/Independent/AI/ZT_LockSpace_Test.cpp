// The lock space: who a lock binds, box overlap, expiry, changes by
// identifier, the resolver's walk over the waypoint graph and the save record.
#include "Project/Tamber4/Game/Independent/AI/ZT_LockSpace.h"

#include "Tests/Tolva/Independent/AI/Tolva_TestWaypointGrid.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <gtest/gtest.h>

#include <vector>

namespace zt_lock_space_test
{
constexpr unsigned int kuNone = ZT_LockSpace::kuNoOwner;
constexpr float kfPermanent = ZT_LockSpace::kfPermanent;

// Every test gets a fresh lock space on a clock set to 100 s that moves only when a test sets it.
// A lifetime of 5 s therefore gives an expiry of exactly 105 s.
class ZT_LockSpaceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_TimersTestAccess::SetLocalScaledTime(100.0f);
        ZT_LockSpace::Initialise();
    }
    void TearDown() override
    {
        ZT_LockSpace::Shutdown();
        Tolva_AI_Navigation_System::Shutdown();
        Tolva_Timers::Test_Reset();
    }
};

TEST_F(ZT_LockSpaceTest, PermanentLocksSpareTheirOwnerAndTimedLocksBindEveryone)
{
    Tolva_Vector_3 const xAt(1.0f, 0.0f, 1.0f);
    ZT_LockSpace::RegisterLock(xAt, 5, 0, 2.0f);
    ZT_LockSpace::RegisterLockWithLifetime(Tolva_Vector_3(20.0f, 0.0f, 0.0f), 6, 1, 10.0f, 2.0f);
    struct Case
    {
        Tolva_Vector_3 xAt;
        unsigned int uOwner;
        // Bit n of the mask asks about locks of type n. 0xFE leaves out type 0, and 0x01 asks for
        // type 0 alone, so it does not see the type 1 lock at 20 m.
        unsigned char ucMask;
        bool bLocked;
    };
    Case const axCases[] = {
        {xAt, 5, 0xFF, false},       {xAt, kuNone, 0xFF, true}, {xAt, 6, 0xFF, true},
        {xAt, 6, 0xFE, false} /* type 0 not asked */,
        {Tolva_Vector_3(20.0f, 0.0f, 0.0f), 6, 0xFF, true},    {Tolva_Vector_3(20.0f, 0.0f, 0.0f), 6, 0x01, false},
        {Tolva_Vector_3(50.0f, 0.0f, 0.0f), kuNone, 0xFF, false},
    };
    for (Case const& c : axCases)
        EXPECT_EQ(ZT_LockSpace::IsLocked(c.xAt, c.uOwner, c.ucMask, 2.0f), c.bLocked) << c.uOwner << " " << int(c.ucMask);
    EXPECT_TRUE(ZT_LockSpace::IsLockedOfType(xAt, 0, kuNone, 2.0f));
    EXPECT_FALSE(ZT_LockSpace::IsLockedOfType(xAt, 1, kuNone, 2.0f));
}

TEST_F(ZT_LockSpaceTest, LocksAreBoxesOfTheirSize)
{
    ZT_LockSpace::RegisterLock(Tolva_Vector_3(), 5, 0, 2.0f);
    struct Case
    {
        float fOffset, fSize;
        bool bLocked;
    };
    // Sizes are full edge lengths, so two boxes overlap while their centres are less than half the
    // sum of the sizes apart on each axis: (2 + 2) / 2 = 2 m, or (2 + 1) / 2 = 1.5 m. The offset
    // goes on all three axes; at 1.9 m the straight distance is about 3.3 m, which a sphere test
    // with the same limit would call free.
    Case const axCases[] = {{1.9f, 2.0f, true}, {2.1f, 2.0f, false}, {1.4f, 1.0f, true}, {1.6f, 1.0f, false}};
    for (Case const& c : axCases)
        EXPECT_EQ(ZT_LockSpace::IsLocked(Tolva_Vector_3(c.fOffset, c.fOffset, c.fOffset), kuNone, 0xFF, c.fSize), c.bLocked)
            << c.fOffset << " " << c.fSize;
    EXPECT_FLOAT_EQ(ZT_LockSpace::GetLockSizeStandard(), 2.0f);
    EXPECT_FLOAT_EQ(ZT_LockSpace::GetLockSizeCover(), 1.0f);
}

TEST_F(ZT_LockSpaceTest, ExpiryRemovalAndChangesByIdentifier)
{
    unsigned int uTimed = ZT_LockSpace::RegisterLockWithLifetime(Tolva_Vector_3(), kuNone, 1, 5.0f, 2.0f);
    unsigned int uNear = ZT_LockSpace::RegisterLock(Tolva_Vector_3(10.0f, 0.0f, 0.0f), 7, 2, 2.0f);
    unsigned int uFar = ZT_LockSpace::RegisterLock(Tolva_Vector_3(30.0f, 0.0f, 0.0f), 7, 2, 2.0f);
    EXPECT_EQ(uTimed, 1u);
    EXPECT_EQ(uFar, 3u);

    // The mask 0x04 picks type 2 only, and the lock at 30 m is out of reach. The call only marks
    // the lock at 10 m as expired; the next Update deletes it.
    ZT_LockSpace::RemoveNearbyLocks(Tolva_Vector_3(11.5f, 0.0f, 0.0f), 1.0f, 0x04);
    EXPECT_EQ(ZT_LockSpace::GetNumLocks(), 3u) << "expired, not yet deleted";
    ZT_LockSpace::Update();
    EXPECT_EQ(ZT_LockSpace::GetNumLocks(), 2u);
    ZT_Lock xLock;
    EXPECT_FALSE(ZT_LockSpace::GetLock(uNear, xLock));

    Tolva_TimersTestAccess::SetLocalScaledTime(104.0f);
    ZT_LockSpace::Update();
    EXPECT_TRUE(ZT_LockSpace::GetLock(uTimed, xLock));
    // The new expiry counts from the current clock, 104 + 1 = 105 s. Added to the old expiry it
    // would be 106 s, and the lock would still be there at 105.5 s.
    ZT_LockSpace::UpdateLockTimestamp(uTimed, 1.0f);
    Tolva_TimersTestAccess::SetLocalScaledTime(105.5f);
    ZT_LockSpace::Update();
    EXPECT_FALSE(ZT_LockSpace::GetLock(uTimed, xLock)) << "expiry renewed from 104 s, gone after 105 s";

    Tolva_Vector_3 const xMoved(0.0f, 0.0f, 40.0f);
    ZT_LockSpace::UpdateLockPosition(uFar, xMoved);
    EXPECT_TRUE(ZT_LockSpace::IsLocked(xMoved, kuNone, 0xFF, 2.0f));
    EXPECT_FALSE(ZT_LockSpace::IsLocked(Tolva_Vector_3(30.0f, 0.0f, 0.0f), kuNone, 0xFF, 2.0f));
    // Half of 10 plus half of 2 reaches 6 m from the centre, so a point 5.5 m away is now locked.
    // At the former size the reach was 2 m.
    ZT_LockSpace::UpdateLockSize(uFar, 10.0f);
    EXPECT_TRUE(ZT_LockSpace::IsLocked(xMoved + Tolva_Vector_3(5.5f, 0.0f, 0.0f), kuNone, 0xFF, 2.0f));
    ZT_LockSpace::UpdateLockType(uFar, 3);
    EXPECT_FALSE(ZT_LockSpace::IsLocked(xMoved, kuNone, 0xF7, 2.0f));

    // An unknown identifier is tolerated, and after these two calls the caller's own variable
    // reads 0.
    unsigned int uMissing = 77;
    ZT_LockSpace::UpdateLockPosition(uMissing, xMoved);
    ZT_LockSpace::RemoveLock(uMissing);
    EXPECT_EQ(uMissing, 0u);
    // Removal by type deletes at once: the count is already 0 without an Update.
    ZT_LockSpace::RemoveLocksOfType(3);
    EXPECT_EQ(ZT_LockSpace::GetNumLocks(), 0u);
    EXPECT_FALSE(ZT_LockSpace::IsLocked(xMoved, kuNone, 0xFF, 2.0f)) << "an empty lock space locks nothing";
    // Reset also restarts the identifiers at 1, so an identifier kept from before it can come to
    // name a different lock.
    ZT_LockSpace::Reset();
    EXPECT_EQ(ZT_LockSpace::RegisterLock(xMoved, 1, 0, 2.0f), 1u);
}

// Registrations between questions do not rebuild the lookup each time: every
// lock registered since is still seen, by IsLocked and RemoveNearbyLocks,
// across the point where the lookup is rebuilt and after a removal or a move
// among them.
TEST_F(ZT_LockSpaceTest, EveryLockRegisteredBetweenQuestionsIsSeen)
{
    // Places are 3 m apart. A lock of size 2 and a question of size 1 meet only within 1.5 m, so
    // each place answers for one lock and a missed lock lowers the count.
    auto const At = [](unsigned int u) { return Tolva_Vector_3(3.0f * static_cast<float>(u), 0.0f, 0.0f); };
    constexpr unsigned int kuLocks = 100;
    std::vector<unsigned int> xIDs;
    for (unsigned int u = 0; u < kuLocks; ++u)
    {
        xIDs.push_back(ZT_LockSpace::RegisterLockWithLifetime(At(u), 7, 1, 10.0f, 2.0f));
        unsigned int uSeen = 0;
        for (unsigned int v = 0; v <= u; ++v)
            uSeen += ZT_LockSpace::IsLocked(At(v), kuNone, 0x2, 1.0f) ? 1u : 0u;
        ASSERT_EQ(u + 1, uSeen) << "after registration " << u;
        ASSERT_FALSE(ZT_LockSpace::IsLocked(At(u + 1), kuNone, 0x2, 1.0f));
    }
    // A removal and a move among locks not yet in the rebuilt lookup.
    ZT_LockSpace::RemoveLock(xIDs[kuLocks - 1]);
    ZT_LockSpace::UpdateLockPosition(xIDs[kuLocks - 2], At(kuLocks + 5));
    xIDs.push_back(ZT_LockSpace::RegisterLockWithLifetime(At(kuLocks + 10), 7, 1, 10.0f, 2.0f));
    EXPECT_FALSE(ZT_LockSpace::IsLocked(At(kuLocks - 1), kuNone, 0x2, 1.0f));
    EXPECT_FALSE(ZT_LockSpace::IsLocked(At(kuLocks - 2), kuNone, 0x2, 1.0f));
    EXPECT_TRUE(ZT_LockSpace::IsLocked(At(kuLocks + 5), kuNone, 0x2, 1.0f));
    EXPECT_TRUE(ZT_LockSpace::IsLocked(At(kuLocks + 10), kuNone, 0x2, 1.0f));
    // RemoveNearbyLocks reaches a lock registered after the last question.
    xIDs.push_back(ZT_LockSpace::RegisterLockWithLifetime(At(kuLocks + 20), 7, 1, 10.0f, 2.0f));
    ZT_LockSpace::RemoveNearbyLocks(At(kuLocks + 20), 1.0f, 0x2);
    ZT_Lock xLock;
    ASSERT_TRUE(ZT_LockSpace::GetLock(xIDs.back(), xLock));
    // RemoveNearbyLocks sets the expiry to 0 and keeps the entry. The count is therefore the 100
    // locks of the loop, less the one removed by identifier, plus the two registered later: 101.
    EXPECT_EQ(0.0f, xLock.fExpiry);
    EXPECT_EQ(kuLocks + 1, ZT_LockSpace::GetNumLocks());
}

TEST_F(ZT_LockSpaceTest, ResolverWalksTheGraphToTheFirstFreePlace)
{
    Tolva_AI_Navigation_System::Initialise();
    // 5 m spacing: from waypoint 0 the first sample past its own radius
    // (0.6 m) jumps to the linked waypoint's radius, 4.4 m along.
    Tolva_TestWaypointGrid::Build(4, 1, 5.0f);
    // The resolver's result says whether it moved the position. One that is already free, or
    // locked only by the asking owner, gives false and is left as it was.
    ZT_LockSpace::RegisterLock(Tolva_Vector_3(), 5, 0, 2.0f);
    Tolva_Vector_3 xAt;
    EXPECT_TRUE(ZT_LockSpace::ResolveToUnoccupiedPosition(xAt, kuNone, 0xFF));
    EXPECT_NEAR(xAt.x, 4.4f, 1e-4f);
    EXPECT_FLOAT_EQ(xAt.z, 0.0f);

    Tolva_Vector_3 xOwn;
    EXPECT_FALSE(ZT_LockSpace::ResolveToUnoccupiedPosition(xOwn, 5, 0xFF)) << "its own lock does not hold it";
    EXPECT_FLOAT_EQ(xOwn.x, 0.0f);

    Tolva_Vector_3 xFree(15.0f, 0.0f, 0.0f);
    EXPECT_FALSE(ZT_LockSpace::ResolveToUnoccupiedPosition(xFree, kuNone, 0xFF));
    EXPECT_FLOAT_EQ(xFree.x, 15.0f);
}

TEST_F(ZT_LockSpaceTest, ResolverGivesUpAfterItsWaypointLimit)
{
    Tolva_AI_Navigation_System::Initialise();
    Tolva_TestWaypointGrid::Build(40, 30, 1.0f);
    // The lock reaches 100 m each way from the middle of the grid, so no waypoint is free. The
    // false returned here is the same as for a free position; a caller that must tell them apart
    // has to ask IsLocked.
    ZT_LockSpace::RegisterLock(Tolva_Vector_3(20.0f, 0.0f, 15.0f), 5, 0, 200.0f);
    Tolva_Vector_3 xAt(3.0f, 0.0f, 3.0f);
    EXPECT_FALSE(ZT_LockSpace::ResolveToUnoccupiedPosition(xAt, kuNone, 0xFF));
    EXPECT_FLOAT_EQ(xAt.x, 3.0f);
}

TEST_F(ZT_LockSpaceTest, SaveRecordsOfEveryVersion)
{
    ZT_LockSpace::RegisterLock(Tolva_Vector_3(1.0f, 2.0f, 3.0f), 5, 4, 1.0f);
    ZT_LockSpace::RegisterLockWithLifetime(Tolva_Vector_3(), 6, 1, 30.0f, 2.0f);
    Tolva_Chunk_Memory_Stream xOut(64u);
    ZT_LockSpace::WriteToChunkStream(xOut);

    ZT_LockSpace::Reset();
    // The save holds the remaining 30 s. An absolute expiry of 130 s would already have passed at
    // 500 s.
    Tolva_TimersTestAccess::SetLocalScaledTime(500.0f);
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(ZT_LockSpace::ReadFromChunkStream(xIn));
    ZT_Lock xLock;
    ASSERT_TRUE(ZT_LockSpace::GetLock(1, xLock));
    EXPECT_EQ(xLock.uOwnerGuid, 5u);
    EXPECT_EQ(xLock.usType, 4u);
    EXPECT_FLOAT_EQ(xLock.fSize, 1.0f);
    EXPECT_FLOAT_EQ(xLock.fExpiry, kfPermanent);
    ASSERT_TRUE(ZT_LockSpace::GetLock(2, xLock));
    EXPECT_FLOAT_EQ(xLock.fExpiry, 530.0f) << "the remaining lifetime runs from the load";

    // Version 1: identifier and position only; identifiers continue past
    // the highest loaded one.
    Tolva_Chunk_Memory_Stream xOld(64u);
    // The words are version, count, then one lock. The fields this version lacks are filled in as
    // no owner, type 0, size 2 and permanent. The load replaces the two locks already there.
    xOld << 1u << 1u << 9u << 4.0f << 0.0f << 0.0f;
    Tolva_Chunk_Memory_Stream xOldIn(xOld.GetBuffer(), xOld.GetPosition());
    ASSERT_TRUE(ZT_LockSpace::ReadFromChunkStream(xOldIn));
    EXPECT_EQ(ZT_LockSpace::GetNumLocks(), 1u);
    ASSERT_TRUE(ZT_LockSpace::GetLock(9, xLock));
    EXPECT_EQ(xLock.uOwnerGuid, kuNone);
    EXPECT_EQ(xLock.usType, 0u);
    EXPECT_FLOAT_EQ(xLock.fSize, 2.0f);
    EXPECT_FLOAT_EQ(xLock.fExpiry, kfPermanent);
    EXPECT_EQ(ZT_LockSpace::RegisterLock(Tolva_Vector_3(), 1, 0, 2.0f), 10u);

    struct Case
    {
        char const* szWhat;
        std::vector<unsigned int> auWords;
        bool bAccepted;
    };
    // Locks 9 and 10 are present throughout. A newer version is accepted but nothing is loaded
    // from it, and a damaged record is refused. Both must leave the two locks in place, so a
    // failed read may not clear or half fill the lock space.
    Case const axCases[] = {
        {"a newer version", {7, 1000}, true},
        {"a count past the bytes left", {6, 100000, 1}, false},
        {"cut short inside a lock", {6, 1, 3}, false},
    };
    for (Case const& c : axCases)
    {
        Tolva_Chunk_Memory_Stream xBad(64u);
        for (unsigned int u : c.auWords)
            xBad << u;
        Tolva_Chunk_Memory_Stream xBadIn(xBad.GetBuffer(), xBad.GetPosition());
        EXPECT_EQ(ZT_LockSpace::ReadFromChunkStream(xBadIn), c.bAccepted) << c.szWhat;
        EXPECT_EQ(ZT_LockSpace::GetNumLocks(), 2u) << c.szWhat;
    }
}
} // namespace zt_lock_space_test
