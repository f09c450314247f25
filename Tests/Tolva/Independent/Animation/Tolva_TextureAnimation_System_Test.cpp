/*
 * Drives the static texture animation system with small four-frame animations and checks the
 * offsets, material flags and message bytes that come out. Make registers an animation under a
 * hash, a controller supplies time and sequence, and a query turns the two into an output; a null
 * controller selects the animation's own global one. Results are cached per frame number, so the
 * tests move that number on whenever they change state and hold it still to look at the cache.
 * Animations and timers are global state, which is why the fixture resets them around its tests.
 */
#include "Tolva/Independent/Animation/Tolva_TextureAnimation_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace tolva_textureanimation_system_test
{
using Sequence = Tolva_TextureAnimationSequence;

// The tests share one static system, so hashes and animation counts hold only from an empty start.
// An animation left behind would make a later NewAnimation with its hash answer null.
class Tolva_TextureAnimation_SystemTest : public ::testing::Test
{
protected:
    void SetUp() override { Tolva_TextureAnimation_System::Reset(); }
    void TearDown() override
    {
        Tolva_TextureAnimation_System::Reset();
        // Frame number and game time are set by hand in these tests and would otherwise carry over
        // into the next one.
        Tolva_Timers::Test_Reset();
    }
    // Four frames starting at 0, 0.25, 0.5 and 0.75 of the duration, offset u = 10 x index.
    static Tolva_TextureAnimation& Make(unsigned int uHash, float fDuration, unsigned int uFlags)
    {
        // The hash must be new to the system, since a repeated one answers null and the lines
        // below write through the pointer.
        Tolva_TextureAnimation* pxAnimation = Tolva_TextureAnimation_System::NewAnimation(uHash);
        EXPECT_NE(pxAnimation, nullptr);
        pxAnimation->m_xSequences.resize(1);
        // Frame starts are fractions of this duration, so with 2 seconds the frames begin at 0,
        // 0.5, 1 and 1.5 seconds. Each frame u sets material bit u, and the last one also clears
        // bit 0.
        pxAnimation->m_xSequences[0].m_fDuration = fDuration;
        pxAnimation->m_xSequences[0].m_uFlags = uFlags;
        for (unsigned int u = 0; u < 4; ++u)
            pxAnimation->m_xSequences[0].m_xFrames.push_back({10.0f * u, 1.0f, 0.25f * u, 1u << u, u == 3 ? 1u : 0u});
        return *pxAnimation;
    }
    // Each query in its own frame, so the cache never answers for an older state.
    static float OffsetU(unsigned int uHash, Tolva_TextureAnimationController const* pxController)
    {
        // Static, so the number keeps rising from one test to the next. It begins above the small
        // frame numbers that tests set directly, and so cannot land on one of those.
        static uint32_t s_uFrame = 1000;
        Tolva_TimersTestAccess::SetFrameNumber(++s_uFrame);
        Tolva_TextureAnimationOutput xOut;
        EXPECT_TRUE(Tolva_TextureAnimation_System::GetAnimationState(uHash, pxController, xOut));
        return xOut.m_fU;
    }
};

TEST_F(Tolva_TextureAnimation_SystemTest, TimesWrapHoldOrPingPongIntoTheRightFrame)
{
    struct Case
    {
        float fDuration;
        unsigned int uFlags;
        float fTime;
        float fU;
    };
    // Times are divided by the duration before a frame is picked. For 2.6 looping over 2 the
    // remainder 0.6 gives 0.3, which lies past frame 1 at 0.25 and before frame 2 at 0.5. With
    // interpolation 0.75 gives 0.375, halfway between those two frames, hence 15.
    Case const axCases[] = {
        {2.0f, Sequence::FLAG_LOOP, 0.0f, 0.0f},
        {2.0f, Sequence::FLAG_LOOP, 0.6f, 10.0f},  // highest frame at or below 0.3
        {2.0f, Sequence::FLAG_LOOP, 1.0f, 20.0f},  // a frame's own start shows it
        {2.0f, Sequence::FLAG_LOOP, 2.6f, 10.0f},  // wraps
        {2.0f, Sequence::FLAG_LOOP, -0.5f, 30.0f}, // backwards into the cycle
        {2.0f, 0, 5.0f, 30.0f},                    // no loop: holds the last frame
        {2.0f, 0, -1.0f, 0.0f},
        {0.0f, Sequence::FLAG_LOOP, 3.0f, 0.0f},   // no duration: time 0
        {0.0f, 0, 3.0f, 0.0f},
        {2.0f, Sequence::FLAG_PING_PONG, 3.0f, 20.0f}, // back down at time 1
        {2.0f, Sequence::FLAG_PING_PONG, 4.5f, 10.0f}, // next cycle, time 0.5
        {2.0f, Sequence::FLAG_LOOP | Sequence::FLAG_INTERPOLATE, 0.75f, 15.0f},
        {2.0f, Sequence::FLAG_INTERPOLATE, 9.0f, 30.0f}, // never past the last frame
    };
    unsigned int uHash = 0x100;
    for (Case const& rxCase : axCases)
    {
        // A fresh hash for each case, because a hash can be registered only once.
        Make(++uHash, rxCase.fDuration, rxCase.uFlags);
        Tolva_TextureAnimationController xController;
        xController.m_fTime = rxCase.fTime;
        EXPECT_FLOAT_EQ(OffsetU(uHash, &xController), rxCase.fU) << rxCase.fDuration << " " << rxCase.uFlags << " " << rxCase.fTime;
    }
}

TEST_F(Tolva_TextureAnimation_SystemTest, FlagsFollowTheFrameAndMissingStatesAnswerFalse)
{
    Tolva_TextureAnimation& rxWater = Make(0x51, 2.0f, Sequence::FLAG_LOOP);
    Tolva_TextureAnimationController xController;
    xController.m_fTime = 1.6f; // frame 3: sets bit 3, clears bit 0
    Tolva_TimersTestAccess::SetFrameNumber(7);
    // 1.6 of 2 is 0.8, past the last start at 0.75. From 0101 the frame clears bit 0 and sets bit
    // 3, which leaves 1100, or 0xC.
    EXPECT_EQ(Tolva_TextureAnimation_System::GetMaterialFlags(0x51, &xController, 0x5u), 0xCu);
    unsigned int uSet = 0, uClear = 0;
    EXPECT_TRUE(Tolva_TextureAnimation_System::GetChangedMaterialFlags(0x51, &xController, &uSet, &uClear));
    EXPECT_EQ(uSet, 8u);
    EXPECT_EQ(uClear, 1u);

    Tolva_TextureAnimationOutput xOut;
    xOut.m_fU = 7.0f;
    xController.m_uSequence = 1;
    // The frame number has to move on with the sequence, or the answer cached for frame 7 could be
    // given again.
    Tolva_TimersTestAccess::SetFrameNumber(8);
    EXPECT_FALSE(Tolva_TextureAnimation_System::GetAnimationState(0x51, &xController, xOut)); // no such sequence
    // With no state to apply, the flags passed in come back unchanged.
    EXPECT_EQ(Tolva_TextureAnimation_System::GetMaterialFlags(0x51, &xController, 0x5u), 0x5u);
    EXPECT_FALSE(Tolva_TextureAnimation_System::GetAnimationState(0, nullptr, xOut));
    EXPECT_FALSE(Tolva_TextureAnimation_System::GetAnimationState(0x52, nullptr, xOut));
    // A sequence without frames has nothing to show.
    rxWater.m_xSequences[0].m_xFrames.clear();
    Tolva_TimersTestAccess::SetFrameNumber(9);
    EXPECT_FALSE(Tolva_TextureAnimation_System::GetAnimationState(0x51, nullptr, xOut));
    // The 7 written before the first failing query is still there: a query that answers false
    // leaves its output alone.
    EXPECT_EQ(xOut.m_fU, 7.0f);
    // Frames that start together: the earlier one, no division.
    Make(0x53, 2.0f, Sequence::FLAG_LOOP | Sequence::FLAG_INTERPOLATE);
    Tolva_TextureAnimation_System::FindAnimation(0x53)->m_xSequences[0].m_xFrames[1].m_fStart = 0.0f;
    xController.m_uSequence = 0;
    xController.m_fTime = 0.0f;
    // Frame 1 now starts at 0 together with frame 0, and the 10 expected at time 0 is the offset
    // of frame 1.
    EXPECT_FLOAT_EQ(OffsetU(0x53, &xController), 10.0f);
    EXPECT_EQ(Tolva_TextureAnimation_System::NewAnimation(0x53), nullptr);
    // Only 0x51 and 0x53 count; the failed lookup of 0x52 and the refused second 0x53 added
    // nothing.
    EXPECT_EQ(Tolva_TextureAnimation_System::GetNumberOfAnimations(), 2u);
    // By name: the second load of a name answers false with the first animation.
    Tolva_TextureAnimation* pxFirst = nullptr;
    Tolva_TextureAnimation* pxAgain = nullptr;
    EXPECT_TRUE(Tolva_TextureAnimation_Handler::NewAnimation("lava", pxFirst));
    ASSERT_NE(pxFirst, nullptr);
    EXPECT_FALSE(Tolva_TextureAnimation_Handler::NewAnimation("lava", pxAgain));
    EXPECT_EQ(pxAgain, pxFirst);
}

TEST_F(Tolva_TextureAnimation_SystemTest, RandomOffsetsAreDrawnOncePerFrameOnEveryThread)
{
    Make(0x61, 2.0f, Sequence::FLAG_LOOP | Sequence::FLAG_RANDOM_OFFSET);
    Tolva_TextureAnimationController xController;
    xController.m_fTime = 1.0f; // frame 2: offsets (20, 1)
    Tolva_TimersTestAccess::SetFrameNumber(50);
    Tolva_TextureAnimationOutput xFirst, xSecond, xOther;
    ASSERT_TRUE(Tolva_TextureAnimation_System::GetAnimationState(0x61, &xController, xFirst));
    ASSERT_TRUE(Tolva_TextureAnimation_System::GetAnimationState(0x61, &xController, xSecond));
    // The same frame is queried from another thread, where a draw kept per thread would give
    // different offsets. The join comes before xOther is read, so the two threads do not touch it
    // at once.
    std::thread xRender([&] { Tolva_TextureAnimation_System::GetAnimationState(0x61, &xController, xOther); });
    xRender.join();
    EXPECT_EQ(xFirst.m_fU, xSecond.m_fU);
    EXPECT_EQ(xFirst.m_fU, xOther.m_fU);
    EXPECT_EQ(xFirst.m_fV, xOther.m_fV);
    EXPECT_GE(xFirst.m_fU, 0.0f);
    // The frame's own offsets are the upper limits of the draw, 20 for u and 1 for v, and the
    // limits themselves are excluded.
    EXPECT_LT(xFirst.m_fU, 20.0f);
    EXPECT_LT(xFirst.m_fV, 1.0f);
    bool bChanged = false;
    // The controller's time stays put, so only the new frame number can cause a new draw. Up to
    // nine frames are tried, since one draw might repeat the earlier value.
    for (uint32_t uFrame = 51; uFrame < 60 && !bChanged; ++uFrame)
    {
        Tolva_TimersTestAccess::SetFrameNumber(uFrame);
        ASSERT_TRUE(Tolva_TextureAnimation_System::GetAnimationState(0x61, &xController, xSecond));
        bChanged = xSecond.m_fU != xFirst.m_fU;
    }
    EXPECT_TRUE(bChanged);
}

TEST_F(Tolva_TextureAnimation_SystemTest, TheGlobalClockAndMessage193DriveTheGlobalController)
{
    Tolva_TextureAnimation& rxLava = Make(0x71, 2.0f, Sequence::FLAG_LOOP);
    // A second sequence, a copy of the first, gives the message below a valid index 1 to switch
    // to.
    rxLava.m_xSequences.resize(2, rxLava.m_xSequences[0]);
    Tolva_TimersTestAccess::SetGameTime(0.5f);
    Tolva_TextureAnimation_System::Update();
    Tolva_TextureAnimation_System::Update();
    // Each update adds 0.5 at speed 1, so two of them reach 1.0. Four more reach 3.0, which the 2
    // second cycle brings back to 1.0.
    EXPECT_FLOAT_EQ(rxLava.m_xGlobalController.m_fTime, 1.0f);
    EXPECT_FLOAT_EQ(OffsetU(0x71, nullptr), 20.0f);
    for (int i = 0; i < 4; ++i)
        Tolva_TextureAnimation_System::Update();
    EXPECT_FLOAT_EQ(rxLava.m_xGlobalController.m_fTime, 1.0f); // kept within the cycle

    unsigned char aucPayload[8];
    Tolva_TextureAnimation_System::MakeMessagePayload(0x71, 1, 1.234f, aucPayload);
    Tolva_Message xMessage;
    xMessage.usMsgID = Tolva_TextureAnimation_System::kuMessageID;
    xMessage.uDataSize = sizeof aucPayload;
    xMessage.pData = aucPayload;
    Tolva_TextureAnimation_System::HandleMessage(&xMessage);
    // Speed travels as whole hundredths: 1.234 becomes 123 and arrives as 1.23.
    EXPECT_FLOAT_EQ(rxLava.m_xGlobalController.m_fSpeed, 1.23f);
    EXPECT_EQ(rxLava.m_xGlobalController.m_uSequence, 1u);
    EXPECT_EQ(rxLava.m_xGlobalController.m_fTime, 0.0f); // a new sequence restarts
    Tolva_TextureAnimation_System::Update();
    Tolva_TextureAnimation_System::HandleMessage(&xMessage); // the same sequence plays on
    // One update at the new speed adds 0.5 x 1.23 = 0.615. The repeated message names the sequence
    // already playing, so it does not set the time back to 0.
    EXPECT_FLOAT_EQ(rxLava.m_xGlobalController.m_fTime, 0.615f);

    struct Case
    {
        unsigned int uSequence;
        float fSpeed;
        unsigned char aucBytes[4]; // speed low, high, sequence, reserved
    };
    // The speed is a signed 16 bit number of hundredths, low byte first: -123 is 0xFF85, stored as
    // 85 FF. 400 would be 40000 and stops at 32767, which is FF 7F.
    Case const axCases[] = {
        {2, -1.239f, {0x85, 0xFF, 2, 0}},    // -123, towards zero
        {300, 1.0f, {100, 0, 255, 0}},       // the sequence clamped
        {0, 400.0f, {0xFF, 0x7F, 0, 0}},     // the speed clamped to 327.67
        {0, -400.0f, {0x00, 0x80, 0, 0}},
    };
    for (Case const& rxCase : axCases)
    {
        // This overwrites the buffer that xMessage still points at, so the message sent after the
        // loop carries the hash 0x01020304, which no animation has.
        Tolva_TextureAnimation_System::MakeMessagePayload(0x01020304u, rxCase.uSequence, rxCase.fSpeed, aucPayload);
        unsigned char const aucHash[4] = {4, 3, 2, 1};
        EXPECT_EQ(0, std::memcmp(aucPayload, aucHash, 4));
        EXPECT_EQ(0, std::memcmp(aucPayload + 4, rxCase.aucBytes, 4)) << rxCase.fSpeed;
    }
    // Unknown animations, short payloads and other messages change nothing.
    Tolva_TextureAnimation_System::HandleMessage(&xMessage);
    // Four bytes hold the hash alone, without speed or sequence.
    xMessage.uDataSize = 4;
    Tolva_TextureAnimation_System::HandleMessage(&xMessage);
    Tolva_TextureAnimation_System::HandleMessage(nullptr);
    EXPECT_EQ(rxLava.m_xGlobalController.m_uSequence, 1u);
    // Puts the global controller back to sequence 0 at speed 1, while the animation itself stays
    // registered.
    Tolva_TextureAnimation_System::ResetAnimationControllers();
    EXPECT_EQ(rxLava.m_xGlobalController.m_uSequence, 0u);
    EXPECT_EQ(rxLava.m_xGlobalController.m_fSpeed, 1.0f);
}

TEST(Tolva_TextureAnimationController, SelfIlluminationExistsOnceSetAndSequencesRestartOnlyWhenChanged)
{
    Tolva_TextureAnimationController xController;
    xController.SetSelfIlluminationEnable(true); // no record yet: nothing
    EXPECT_FALSE(xController.HasSelfIlluminationOverride());
    xController.SetSelfIllumination(2.0f, 0.5f, Tolva_RGBA{1.0f, 0.5f, 0.0f, 1.0f});
    EXPECT_TRUE(xController.HasSelfIlluminationOverride());
    // Switching off hides the override but keeps the record with its values.
    xController.SetSelfIlluminationEnable(false);
    EXPECT_FALSE(xController.HasSelfIlluminationOverride());
    EXPECT_NE(xController.m_pxSelfIllumination, nullptr);
    xController.m_fTime = 3.0f;
    // Sequence 0 is already selected, so the time of 3 survives; only a real change sets it to 0.
    xController.SetSequence(0);
    EXPECT_EQ(xController.m_fTime, 3.0f);
    xController.SetSequence(2);
    EXPECT_EQ(xController.m_fTime, 0.0f);
    xController.Reset();
    EXPECT_EQ(xController.m_pxSelfIllumination, nullptr);
    EXPECT_EQ(xController.m_uSequence, 0u);
}
} // namespace tolva_textureanimation_system_test
