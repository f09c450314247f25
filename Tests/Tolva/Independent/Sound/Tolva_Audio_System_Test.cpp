/*
 * Drives the static state behind the audio system and the loading of buffers. Fades move only when
 * a test advances them through the access struct, so blended values can be worked out by hand and
 * compared at fixed moments. The state is static and outlives a test, which is why the fixture
 * resets it on both sides. The buffer test at the end uses a real loading thread instead and waits
 * on what that thread has done, since it has no clock to steer.
 */
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Core/Threads/Tolva_Thread_System.h"
#include "Tolva/Independent/Sound/Tolva_Audio_Buffer.h"
#include "Tolva/Independent/Sound/Tolva_Audio_DSPChain.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>

// Forwards to the audio system's own steps, so a test can move a fade by an exact time without
// running a whole audio update.
struct Tolva_Audio_SystemTestAccess
{
    using S = Tolva_Audio_System;
    // The same step also hands over a pending master DSP change, so the DSP test drives it through
    // this call too.
    static void Advance(float fSeconds) { S::AdvanceCrossFades(fSeconds); }
    static void InitialiseMaster() { S::InitialiseMaster(); }
    static bool IsMasterDSPPending() { return S::s_bPendingMasterDSPChange; }
};

namespace tolva_audio_system_test
{
using Access = Tolva_Audio_SystemTestAccess;

class Tolva_Audio_SystemTest : public ::testing::Test
{
protected:
    void SetUp() override { Tolva_Audio_System::Test_Reset(); }
    void TearDown() override
    {
        // Stream info is cleared by its own call here, so a bank test that stops halfway leaves no
        // entries for the next test.
        Tolva_Audio_System::Test_Reset();
        Tolva_Audio_System::ClearStreamInfo();
    }
};

// Gives all four values the same number, so reading any one of them back shows how far the whole
// set has blended.
Tolva_DSP_Params_Limiter::Params Limiter(float fValue)
{
    return Tolva_DSP_Params_Limiter::Params{{fValue, fValue, fValue, fValue}};
}

float CurrentLimiter()
{
    Tolva_DSP_Params_Limiter::Params xParams;
    Tolva_Audio_System::GetCurrentMasterLimiterParams(xParams);
    // One value is enough because Limiter() fills all four alike.
    return xParams.m_afValues[0];
}

// A second limiter inside a running fade starts from the blend reached; a
// fade of 0 applies at once instead of keeping the starting point.
TEST_F(Tolva_Audio_SystemTest, LimiterCrossFades)
{
    Tolva_Audio_System::SetMasterLimiter(Limiter(10.0f), 0.0f);
    EXPECT_EQ(10.0f, CurrentLimiter());
    Tolva_Audio_System::SetMasterLimiter(Limiter(20.0f), 1.0f);
    EXPECT_EQ(10.0f, CurrentLimiter());
    Access::Advance(0.5f);
    // Half of a 1 s fade from 10 to 20: 10 + 10 x 0.5 = 15.
    EXPECT_FLOAT_EQ(15.0f, CurrentLimiter());
    // The new fade must start at 15, the blend reached, and not at 10 or 20; a jump here would be
    // heard as a step in level.
    Tolva_Audio_System::SetMasterLimiter(Limiter(40.0f), 2.0f);
    EXPECT_FLOAT_EQ(15.0f, CurrentLimiter());
    Access::Advance(1.0f);
    // 1 s into the 2 s fade from 15 to 40: 15 + 25 x 0.5 = 27.5.
    EXPECT_FLOAT_EQ(27.5f, CurrentLimiter());
    Access::Advance(5.0f); // clamped at the fade's length
    EXPECT_EQ(40.0f, CurrentLimiter());
    // Finished: the old target is the next starting point.
    Tolva_Audio_System::SetMasterLimiter(Limiter(0.0f), 4.0f);
    Access::Advance(1.0f);
    // A quarter of the way from 40 to 0 gives 30. Had the finished fade kept its old start of 15,
    // this would read 11.25.
    EXPECT_FLOAT_EQ(30.0f, CurrentLimiter());
}

TEST_F(Tolva_Audio_SystemTest, CompressorCrossFadesAndTakesTheTargetsSwitch)
{
    Tolva_DSP_Params_Compressor::Params xTarget = Tolva_DSP_Params_Compressor::GetDefaultParams();
    xTarget.m_afValues[1] = 8.0f; // default 4
    // A switch cannot be blended, so the current params take the target's value as soon as the
    // fade is under way; the check at half time relies on this.
    xTarget.m_bSwitch = false;
    Tolva_Audio_System::SetMasterCompressor(xTarget, 2.0f);
    Access::Advance(1.0f);
    Tolva_DSP_Params_Compressor::Params xNow;
    Tolva_Audio_System::GetCurrentMasterCompressorParams(xNow);
    // Halfway from the default 4 to 8.
    EXPECT_FLOAT_EQ(6.0f, xNow.m_afValues[1]);
    EXPECT_EQ(0.5f, xNow.m_afValues[0]); // equal on both sides
    EXPECT_FALSE(xNow.m_bSwitch);
    // Set again mid-fade: from 6 towards 2 at once.
    xTarget.m_afValues[1] = 2.0f;
    // With a length of 0 there is nothing to divide the elapsed time by, so the target must stand
    // at once, even though a fade was still running.
    Tolva_Audio_System::SetMasterCompressor(xTarget, 0.0f);
    Tolva_Audio_System::GetCurrentMasterCompressorParams(xNow);
    EXPECT_EQ(2.0f, xNow.m_afValues[1]);
}

TEST_F(Tolva_Audio_SystemTest, MasterDSPReachesThePlatformOnceAtTheNextUpdate)
{
    Tolva_Audio_System::SetMasterDSP(0, 1.0f); // the current one: nothing pending
    EXPECT_FALSE(Access::IsMasterDSPPending());
    Tolva_Audio_System::SetMasterDSP(0x1234u, 1.0f);
    EXPECT_TRUE(Access::IsMasterDSPPending());
    // The hash reads back as the new one straight away, while the pending flag stays up until the
    // next advance. Code that asks for the current DSP may therefore see it before the platform
    // does.
    EXPECT_EQ(0x1234u, Tolva_Audio_System::GetCurrentMasterDSP());
    Access::Advance(0.1f);
    EXPECT_FALSE(Access::IsMasterDSPPending());
}

TEST_F(Tolva_Audio_SystemTest, FirstDSPChainUnderAHashIsKept)
{
    // Emptied first so that the count of 1 further down stands for this test's chain alone.
    Tolva_Audio_System::ClearDSPChains();
    Tolva_Audio_DSPChain xFirst;
    xFirst.m_xEffects.push_back(Tolva_DSP_Params::CreateEffect(DSP_REVERB));
    Tolva_Audio_DSPChain xSecond;
    ASSERT_NE(nullptr, Tolva_Audio_System::AddDSPChain(7u, &xFirst));
    // A null answer tells the caller that the hash was taken and its chain was not stored.
    EXPECT_EQ(nullptr, Tolva_Audio_System::AddDSPChain(7u, &xSecond));
    ASSERT_NE(nullptr, Tolva_Audio_System::GetDSPChainByHash(7u));
    // The first chain has one effect and the second none, so the size tells which of them is held
    // under the hash.
    EXPECT_EQ(1u, Tolva_Audio_System::GetDSPChainByHash(7u)->m_xEffects.size());
    EXPECT_EQ(1, Tolva_Audio_System::GetNumDSPChains());
    Tolva_Audio_System::RemoveDSPChain(7u);
    EXPECT_EQ(nullptr, Tolva_Audio_System::GetDSPChainByHash(7u));
    Tolva_Audio_System::ClearDSPChains();
}

// A stream added twice keeps its first file and offset until every bank
// that added it is gone.
TEST_F(Tolva_Audio_SystemTest, StreamInfoLivesUntilItsLastBankGoes)
{
    Tolva_Resource_System::Initialise();
    // AddStreamInfo is given no bank, so the order of calls ties them together: each add follows
    // the creation of the bank that is to hold the stream.
    ASSERT_TRUE(Tolva_Resource_System::CreateResourceBank(0x100u, "a", 2));
    Tolva_Audio_System::AddStreamInfo("Music.Theme", "Sounds\\A.tlx", 10, false);
    ASSERT_TRUE(Tolva_Resource_System::CreateResourceBank(0x200u, "b", 2));
    // The second add returns the entry that already exists. File B, offset 99 and the changed last
    // argument do not replace what the first add stored, yet the second bank now counts as a
    // holder.
    Tolva_Audio_StreamInfo const* pxInfo = Tolva_Audio_System::AddStreamInfo("Music.Theme", "Sounds\\B.tlx", 99, true);
    ASSERT_NE(nullptr, pxInfo);
    EXPECT_STREQ("Sounds\\A.tlx", pxInfo->m_xFileName.c_str());
    EXPECT_EQ(10u, pxInfo->m_uOffset);
    unsigned int const uHash = Tolva_GetHashID("Music.Theme");
    ASSERT_TRUE(Tolva_Resource_System::DestroyResourceBank(0x100u));
    EXPECT_TRUE(Tolva_Audio_System::DoesStreamInfoExist(uHash));
    ASSERT_TRUE(Tolva_Resource_System::DestroyResourceBank(0x200u));
    EXPECT_FALSE(Tolva_Audio_System::DoesStreamInfoExist(uHash));
    Tolva_Resource_System::Shutdown();
}

// Adds to the position it finds rather than setting one, so the result shows whether the camera
// was copied before the callback ran.
void MoveListenerUp(int, Tolva_Audio_Listener& rxListener)
{
    rxListener.SetPosition(rxListener.GetPosition() + Tolva_Vector_3(0.0f, 1.0f, 0.0f));
}

TEST_F(Tolva_Audio_SystemTest, OneListenerFollowsCameraZeroThenTheCallback)
{
    Tolva_CameraData& rxCamera = Tolva_Camera::GetCameraStorage(0);
    // The camera storage is shared and reached by reference, so a full copy is kept and written
    // back at the end.
    Tolva_CameraData const xSaved = rxCamera;
    rxCamera.m_xPosition = Tolva_Vector_3(1.0f, 2.0f, 3.0f);
    Tolva_Audio_Listener* pxListener = Tolva_Audio_System::GetListener(0);
    // Index 3 gives the same object as index 0: there is one listener, whatever index is asked
    // for.
    EXPECT_EQ(pxListener, Tolva_Audio_System::GetListener(3));
    pxListener->SetActive(true);
    Tolva_Audio_System::SetListenerUpdateCallback(&MoveListenerUp);
    Tolva_Audio_System::UpdateListeners();
    // Camera height 2 plus 1 from the callback. A callback run before the copy would have left 2.
    EXPECT_EQ(3.0f, pxListener->GetPosition().y);
    EXPECT_EQ(1, Tolva_Audio_System::GetNumActiveListeners());
    // The listener is now at (1, 3, 3), so the point differs in z alone, by 5.
    EXPECT_FLOAT_EQ(5.0f, pxListener->CalculateDistanceTo(Tolva_Vector_3(1.0f, 3.0f, 8.0f)));
    // Inactive: the camera is not copied, the callback still runs.
    pxListener->SetActive(false);
    Tolva_Audio_System::UpdateListeners();
    // 3 + 1 = 4. Had the camera been copied again, the height would have gone back to 2 and ended
    // at 3.
    EXPECT_EQ(4.0f, pxListener->GetPosition().y);
    pxListener->SetActive(true);
    pxListener->SetPosition(Tolva_Vector_3());
    rxCamera = xSaved;
}

TEST_F(Tolva_Audio_SystemTest, BinauralAndSmallSettings)
{
    // This platform has no binaural output.
    EXPECT_FALSE(Tolva_Audio_System::EnableBinaural(true));
    EXPECT_FALSE(Tolva_Audio_System::IsBinauralEnabled());
    EXPECT_TRUE(Tolva_Audio_System::EnableBinaural(false));

    char const* szFirst = Tolva_Audio_System::GetStreamingSoundsFilename("Level1", true);
    EXPECT_STREQ("Sounds\\Level1.ssm", szFirst);
    // Both calls return the same storage, and the second overwrites the first name. A caller that
    // needs the name longer must copy it before asking for another.
    EXPECT_EQ(szFirst, Tolva_Audio_System::GetStreamingSoundsFilename("Level1", false));
    EXPECT_STREQ("Sounds\\Level1.tlx", szFirst);

    Tolva_Audio_System::SetGUIDToIgnoreForOcclusion(42u, 0);
    EXPECT_EQ(42u, Tolva_Audio_System::GetGUIDToIgnoreForOcclusion(0));
    Tolva_Audio_System::SetGUIDToIgnoreForOcclusion(43u, 5); // no such listener
    // The store for listener 5 was dropped, and reading that index gives 0 instead of reaching
    // past the end.
    EXPECT_EQ(0u, Tolva_Audio_System::GetGUIDToIgnoreForOcclusion(5));
    Tolva_Audio_System::SetGUIDToIgnoreForOcclusion(0u, 0);
}
std::wstring g_wszOutput;
void Capture(wchar_t const* wszText)
{
    // Appends, so the string must be empty before a command whose whole output is compared.
    g_wszOutput += wszText;
}

TEST_F(Tolva_Audio_SystemTest, BinauralConsoleEntries)
{
    // The console comes up first, then the master set-up; the Audio.Binaural entries are expected
    // to be there after both.
    Tolva_CommandConsole::EarlyInitialise();
    Access::InitialiseMaster();
    Tolva_CommandConsole::Execute(L"Audio.Binaural.Available", nullptr, &Capture);
    EXPECT_EQ(L"0", g_wszOutput);
    EXPECT_TRUE(Tolva_CommandConsole::Execute(L"Audio.Binaural.IsEnabled 1"));
    // Setting the entry by hand turns the state on, although availability reads 0 and
    // EnableBinaural(true) refuses it.
    EXPECT_TRUE(Tolva_Audio_System::IsBinauralEnabled());
}
} // namespace tolva_audio_system_test

namespace tolva_audio_buffer_test
{
// Stands in for a platform buffer: loading just sets a flag. The flag is atomic because the
// queue's thread writes it while the test's thread reads it.
class TestBuffer : public Tolva_Audio_Buffer
{
public:
    bool IsLoaded() const override { return m_bLoaded.load(); }
    void Load() override { m_bLoaded.store(true); }
    void Unload() override { m_bLoaded.store(false); }
    // Waits for the queue's thread by what it did, not by time.
    void WaitUntil(bool bLoaded) const
    {
        // Both conditions are needed: the flag may already have the wanted value while the buffer
        // is still marked as queued.
        while (IsLoaded() != bLoaded || IsLoadQueued())
            Tolva_Thread_System::Platform_YieldCurrentThread();
    }
    std::atomic<bool> m_bLoaded{false};
};

TEST(Tolva_Audio_BufferTest, FirstReferenceLoadsOnTheQueueLastUnloads)
{
    {
        TestBuffer xBuffer; // no queue: the count stays 0 for a later try
        xBuffer.IncrementReferenceCount();
        EXPECT_EQ(0u, xBuffer.GetReferenceCount());
        EXPECT_FALSE(xBuffer.IsLoadQueued());
    }
    Tolva_Audio_Buffer::CreateLoadQueue();
    {
        TestBuffer xBuffer;
        xBuffer.SetDynamicLoadSourceFile("Sounds\\Lines.tlx", 64);
        TestBuffer xOther;
        xOther.SetDynamicLoadSourceFile("Sounds\\Lines.tlx", 128);
        unsigned int const uFile = Tolva_GetHashID("Sounds\\Lines.tlx");
        // Counted by file and not by offset: 64 and 128 in one file make 2.
        EXPECT_EQ(2, Tolva_Audio_Buffer::GetSourceFileCount(uFile));
        EXPECT_STREQ("Sounds\\Lines.tlx", xBuffer.GetSourceFile());

        xBuffer.IncrementReferenceCount();
        // A second reference raises the count but needs no further load.
        xBuffer.IncrementReferenceCount();
        EXPECT_EQ(2u, xBuffer.GetReferenceCount());
        xBuffer.WaitUntil(true);
        xBuffer.WaitToBeUnloaded(-1.0f); // no time left: returns at once
        xBuffer.DecrementReferenceCount();
        EXPECT_TRUE(xBuffer.IsLoaded());
        xBuffer.DecrementReferenceCount();
        // Waits before the buffer goes out of scope, so that the thread is done with it by then.
        xBuffer.WaitUntil(false);
        // The count is unsigned, so going below 0 would wrap to a huge number and the buffer would
        // look referenced for good.
        xBuffer.DecrementReferenceCount(); // at 0: nothing
        EXPECT_EQ(0u, xBuffer.GetReferenceCount());
    }
    // Both buffers have gone, and each took its own entry for the file with it. The queue is
    // destroyed after them, not before.
    EXPECT_EQ(0, Tolva_Audio_Buffer::GetSourceFileCount(Tolva_GetHashID("Sounds\\Lines.tlx")));
    Tolva_Audio_Buffer::DestroyLoadQueue();
}
} // namespace tolva_audio_buffer_test
