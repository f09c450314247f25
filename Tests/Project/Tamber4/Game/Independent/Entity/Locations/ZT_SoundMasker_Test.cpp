/*
 * Exercises the server's sound maskers: which sound types the flag bits cover, where an active
 * masker applies, how timed transient masks come and go, and how a record is written and read
 * back. Many checks use static questions on the masker class, which take no masker and so answer
 * from the maskers alive at that moment and a shared list of transient masks. Tests therefore hold
 * their maskers in owning pointers for as long as they should count. The fixture empties the
 * transient list and resets the timers before and after a test, because both are static state that
 * outlives it.
 */
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_SoundMasker.h"

#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cuboid.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zt_soundmasker_test
{
using Masker = ZT_ServerEntity_SoundMasker;

class ZT_SoundMaskerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_Timers::Test_Reset();
        Masker::ClearTransientMasks();
    }
    void TearDown() override
    {
        Masker::ClearTransientMasks();
        Tolva_Timers::Test_Reset();
    }
    // The caller owns the result. A masker takes part in the static questions only while it lives,
    // so a test has to keep the pointer even when it never calls the masker again.
    static std::unique_ptr<Masker> Make(unsigned int uGuid, unsigned int uFlags, Tolva_Vector_3 const& rxAt, float fRadius)
    {
        auto pxMasker = std::make_unique<Masker>(Masker::kusClassID, uGuid);
        pxMasker->SetEntityActive(true);
        pxMasker->SetMaskFlags(uFlags);
        pxMasker->SetPosition(rxAt);
        pxMasker->SetRadius(fRadius);
        return pxMasker;
    }
};

TEST_F(ZT_SoundMaskerTest, BitZeroMasksEveryTypeButOne)
{
    std::unique_ptr<Masker> const pxMasker = Make(100, Masker::kuMaskEverything, Tolva_Vector_3(), 1.0f);
    std::vector<unsigned int> auTypes = {1, 2, 3, 4};
    for (unsigned int u = 0x10000; u <= 0x10022; ++u)
        auTypes.push_back(u);
    for (unsigned int const uType : auTypes)
    {
        // The member and the static question must agree. The masker sits at the origin with a 1 m
        // radius, so x = 0.5 is inside it and the type alone decides.
        EXPECT_EQ(uType != 0x1000D, pxMasker->DoesMaskSound(uType)) << std::hex << uType;
        EXPECT_EQ(uType != 0x1000D, Masker::ShouldMaskSoundType(Tolva_Vector_3(0.5f, 0, 0), uType)) << std::hex << uType;
    }
}

TEST_F(ZT_SoundMaskerTest, EachFlagBitMasksItsTypes)
{
    struct Case
    {
        unsigned int uBit;
        std::vector<unsigned int> auMasked;
    };
    // A row holds the full set of tested types that one bit covers. Rows with an empty set are
    // bits that must cover none of them.
    Case const axCases[] = {
        {1, {1, 0x10000, 0x10014, 0x10015, 0x10016}}, {3, {3, 0x10007, 0x10008}}, {4, {4, 0x1001B, 0x1001F}},
        {5, {0x1000B, 0x1000F}}, {9, {0x10004}}, {13, {0x1000A}}, {23, {0x10022}},
        {11, {}}, {12, {}}, {24, {}}, {31, {}},
    };
    Masker xMasker(Masker::kusClassID, 101);
    for (Case const& rxCase : axCases)
    {
        xMasker.SetMaskFlags(1u << rxCase.uBit);
        // Counting hits over the whole range and then checking the listed types proves the set
        // exactly. Bit 3 must give a count of 3 as well as hits on 3, 0x10007 and 0x10008, so an
        // unlisted masked type would show in the count.
        unsigned int uCount = 0;
        for (unsigned int uType : {1u, 2u, 3u, 4u})
            uCount += xMasker.DoesMaskSound(uType);
        for (unsigned int uType = 0x10000; uType <= 0x10022; ++uType)
            uCount += xMasker.DoesMaskSound(uType);
        EXPECT_EQ(rxCase.auMasked.size(), uCount) << rxCase.uBit;
        for (unsigned int const uType : rxCase.auMasked)
            EXPECT_TRUE(xMasker.DoesMaskSound(uType)) << rxCase.uBit << " " << std::hex << uType;
    }
}

TEST_F(ZT_SoundMaskerTest, WhereAMaskerMasks)
{
    // A volume masker (a 2 m box at x = 10) with its 1 m radius, a radius
    // masker of 3 m at x = -10, and an inactive one at the origin.
    std::unique_ptr<Masker> const pxVolume = Make(110, 1u << 2, Tolva_Vector_3(10, 0, 0), 1.0f);
    // The box spans x = 9.5 to 12. A sound at 9.2 is outside it and still masked, while the
    // container question accepts the inside of the box alone.
    pxVolume->GetVolumeGroup().AddVolume(new Tolva_Volume_Cuboid(Tolva_Bounding_Box(9.5f, 12, -1, 1, -1, 1), Tolva_Quat()));
    pxVolume->SetUseVolume(true);
    std::unique_ptr<Masker> const pxRadius = Make(111, 1u << 2, Tolva_Vector_3(-10, 0, 0), 3.0f);
    std::unique_ptr<Masker> const pxOff = Make(112, 1u << 2, Tolva_Vector_3(), 5.0f);
    pxOff->SetEntityActive(false);
    struct Case
    {
        Tolva_Vector_3 xAt;
        bool bMasked;
        unsigned int uContainer;  // GetVolumeThatContainsPosition
    };
    // 999 stands for no container. For the radius masker at -10, x = -8 is 2 m away and inside its
    // 3 m, and x = -6.5 is 3.5 m away and outside.
    Case const axCases[] = {
        {Tolva_Vector_3(11.5f, 0, 0), true, 110},   // in the volume
        {Tolva_Vector_3(9.2f, 0, 0), true, 999},    // outside the volume, within its radius
        {Tolva_Vector_3(8.5f, 0, 0), false, 999},
        {Tolva_Vector_3(-8, 0, 0), true, 111},
        {Tolva_Vector_3(-6.5f, 0, 0), false, 999},
        {Tolva_Vector_3(0, 0, 0), false, 999},      // the inactive one
    };
    for (Case const& rxCase : axCases)
    {
        EXPECT_EQ(rxCase.bMasked, Masker::ShouldMaskSoundType(rxCase.xAt, 2)) << rxCase.xAt.x;
        // The maskers carry bit 2 alone, so type 3 stays audible even at the positions where type
        // 2 is masked.
        EXPECT_FALSE(Masker::ShouldMaskSoundType(rxCase.xAt, 3)) << rxCase.xAt.x;
        Masker const* const pxFound = Masker::GetVolumeThatContainsPosition(rxCase.xAt, 999);
        EXPECT_EQ(rxCase.uContainer, pxFound ? pxFound->GetGuid() : 999u) << rxCase.xAt.x;
    }
    // The named masker is asked first.
    std::unique_ptr<Masker> const pxOverlap = Make(113, 0, Tolva_Vector_3(-9, 0, 0), 3.0f);
    // x = -8 is 2 m from masker 111 and 1 m from 113, so both contain it. Guid 999 names no masker
    // and the answer is 111; naming 113 overrides that. Masker 113 has no flags set, so
    // containment does not depend on them.
    EXPECT_EQ(111u, Masker::GetVolumeThatContainsPosition(Tolva_Vector_3(-8, 0, 0), 999)->GetGuid());
    EXPECT_EQ(113u, Masker::GetVolumeThatContainsPosition(Tolva_Vector_3(-8, 0, 0), 113)->GetGuid());
}

TEST_F(ZT_SoundMaskerTest, TransientMasksPassTheirSixTypesAndExpire)
{
    // The clock is set by hand: a mask added at 10 with a life of 2 ends at 12, so it holds now
    // and is over at 12.5.
    Tolva_TimersTestAccess::SetLocalScaledTime(10.0f);
    Masker::AddTransientMask(Tolva_Vector_3(), 5.0f, 2.0f);
    Tolva_Vector_3 const xNear(3, 0, 0);
    EXPECT_TRUE(Masker::ShouldMaskSoundType(xNear, 1));
    for (unsigned int const uType : {4u, 0x10004u, 0x1000Du, 0x1001Bu, 0x1001Fu, 0x10020u})
        EXPECT_FALSE(Masker::ShouldMaskSoundType(xNear, uType)) << std::hex << uType;
    EXPECT_FALSE(Masker::ShouldMaskSoundType(Tolva_Vector_3(6, 0, 0), 1));
    Tolva_TimersTestAccess::SetLocalScaledTime(12.5f);
    // The question comes before the count, because asking is what drops the expired mask from the
    // list.
    EXPECT_FALSE(Masker::IsPositionInTransientMask(xNear));
    EXPECT_EQ(0u, Masker::GetNumTransientMasks());
    // No life: nothing added.
    Masker::AddTransientMask(Tolva_Vector_3(), 5.0f, 0.0f);
    EXPECT_EQ(0u, Masker::GetNumTransientMasks());
    // The list the question emptied takes a new mask, which the next one sees.
    Masker::AddTransientMask(Tolva_Vector_3(), 5.0f, 2.0f);
    EXPECT_TRUE(Masker::IsPositionInTransientMask(xNear));
}

TEST_F(ZT_SoundMaskerTest, TheContainerQuestionFollowsMaskersComingAndGoing)
{
    Tolva_Vector_3 const xAt(-8, 0, 0);
    EXPECT_EQ(nullptr, Masker::GetVolumeThatContainsPosition(xAt, 999));
    {
        std::unique_ptr<Masker> const pxFirst = Make(111, 1u << 2, Tolva_Vector_3(-10, 0, 0), 3.0f);
        Masker const* const pxFound = Masker::GetVolumeThatContainsPosition(xAt, 999);
        EXPECT_EQ(111u, pxFound ? pxFound->GetGuid() : 999u);
    }
    // The first masker was destroyed at the end of its scope. A remembered answer would now be a
    // dangling pointer, so the question has to notice that the masker is gone.
    EXPECT_EQ(nullptr, Masker::GetVolumeThatContainsPosition(xAt, 999));
    // Same place and size but another guid, so that an answer kept from the first masker could not
    // pass for this one.
    std::unique_ptr<Masker> const pxSecond = Make(114, 1u << 2, Tolva_Vector_3(-10, 0, 0), 3.0f);
    Masker const* const pxFound = Masker::GetVolumeThatContainsPosition(xAt, 999);
    EXPECT_EQ(114u, pxFound ? pxFound->GetGuid() : 999u);
}

TEST_F(ZT_SoundMaskerTest, TheTransientListKeepsTheNewestAndEmptiesOnReset)
{
    // The difficulty's masks (20 m, 1 s by default) along x, 100 m apart.
    for (unsigned int u = 0; u < Masker::kuMaxTransientMasks + 6; ++u)
        Masker::AddTransientMask(Tolva_Vector_3(100.0f * u, 0, 0));
    // Six masks more than the limit were added, so those at x = 0 to 500 are pushed out and the
    // one at 600 is the oldest left. With 100 m between masks of 20 m, a position can meet one
    // mask at most; 6910 is 10 m from the one at 6900.
    EXPECT_EQ(Masker::kuMaxTransientMasks, Masker::GetNumTransientMasks());
    EXPECT_FALSE(Masker::IsPositionInTransientMask(Tolva_Vector_3(500.0f, 0, 0)));  // the sixth is out
    EXPECT_TRUE(Masker::IsPositionInTransientMask(Tolva_Vector_3(600.0f, 0, 0)));
    EXPECT_TRUE(Masker::IsPositionInTransientMask(Tolva_Vector_3(6910.0f, 0, 0)));
    Masker::ClearTransientMasks();
    EXPECT_FALSE(Masker::IsPositionInTransientMask(Tolva_Vector_3(600.0f, 0, 0)));
}

TEST_F(ZT_SoundMaskerTest, FollowsWhatItIsAttachedToOnlyWhenItExists)
{
    std::unique_ptr<Masker> const pxMasker = Make(120, 1, Tolva_Vector_3(1, 2, 3), 1.0f);
    // No entity has this guid, so the update must leave the masker where it was put.
    pxMasker->SetAttachGuid(424242);
    pxMasker->Update();
    EXPECT_EQ(Tolva_Vector_3(1, 2, 3), pxMasker->GetPosition());
}

TEST_F(ZT_SoundMaskerTest, RecordReadsBackAndOtherVersionsAreRefused)
{
    std::unique_ptr<Masker> const pxMasker = Make(130, 0x31, Tolva_Vector_3(1, 2, 3), 4.0f);
    pxMasker->GetVolumeGroup().AddVolume(new Tolva_Volume_Cuboid(Tolva_Bounding_Box(0, 1, 0, 1, 0, 1), Tolva_Quat()));
    pxMasker->SetUseVolume(true);
    pxMasker->SetAttachGuid(77);
    Tolva_Chunk_Memory_Stream xOut(256u);
    pxMasker->WriteToChunkStream(xOut);
    // The write position marks the end of the record; the buffer itself may be larger.
    std::vector<unsigned char> axBytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    Masker xIn(Masker::kusClassID, 131);
    Tolva_Chunk_Memory_Stream xBytes(axBytes.data(), static_cast<unsigned int>(axBytes.size()));
    ASSERT_TRUE(xIn.ReadFromChunkStream(xBytes));
    EXPECT_EQ(0x31u, xIn.GetMaskFlags());
    EXPECT_EQ(4.0f, xIn.GetRadius());
    EXPECT_EQ(1u, xIn.GetVolumeGroup().GetNumVolumes());
    // The masker's version follows the node's record; a cut record keeps
    // what the masker had.
    for (size_t const uCut : {axBytes.size() - 1, axBytes.size() - 20})
    {
        Masker xShort(Masker::kusClassID, 132);
        Tolva_Chunk_Memory_Stream xCut(axBytes.data(), static_cast<unsigned int>(uCut));
        EXPECT_FALSE(xShort.ReadFromChunkStream(xCut));
        // Flags 0 and radius 1 are the constructed values. A refused read must not leave part of
        // the record (0x31 and 4) behind.
        EXPECT_EQ(0u, xShort.GetMaskFlags());
        EXPECT_EQ(1.0f, xShort.GetRadius());
    }
}
} // namespace zt_soundmasker_test
