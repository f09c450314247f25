/*
 * Checks what the application does as it leaves and re-enters the foreground, by comparing the
 * exact order of the calls it makes. The engine's call trace feeds each call's text into one
 * global list, which the tests empty through TakeTrace between steps. What happens depends on the
 * static background state, on whether a movie plays and, for the skipped frame, on the device and
 * the async loader, so the fixture sets or restores these around each test.
 */
#include "Tolva/Apple/Core/Tolva_Apple_OS.h"

#include "Tolva/Apple/MTL/mtl_Device.h"
#include "Tolva/Independent/Core/Tolva_CallTrace.h"
#include "Tolva/Independent/FMV/Tolva_FMV.h"
#include "Tolva/Independent/FileAccess/Tolva_AsyncLoader.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tolva_apple_os_test
{

std::vector<std::string> g_axTrace;
// The text is copied into a string, so the trace does not depend on how long the caller's pointer
// lives.
void RecordCall(char const* szCall) { g_axTrace.emplace_back(szCall); }

typedef std::vector<std::string> Calls;
typedef Tolva_Apple_OS OS;

char const* const kszPause = "Tolva_FMV::Pause()";
char const* const kszGameBackground = "Tolva_Core::Project_HandleEnterBackground()";
char const* const kszGameActive = "Tolva_Core::Project_HandleBecomeActive()";
char const* const kszAudioResign = "Tolva_iOS_Audio::OnApplicationWillResignActive()";
char const* const kszAudioActive = "Tolva_iOS_Audio::OnApplicationDidBecomeActive()";
char const* const kszKeys = "Tolva_Apple_KB_Mouse_Controller::ResetKeyStates()";
char const* const kszUnloadTextures = "Tolva_Texture_Streaming_System::Test_UnloadAll()";
char const* const kszResetPlayer = "FMVReset_Objc()";
char const* const kszResume = "Tolva_FMV::Resume()";

class Tolva_Apple_OSTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_axTrace.clear();
        Tolva_CallTrace::SetSink(&RecordCall);
        // The state is static and each test moves it, so without this a test would start where the
        // last one stopped.
        OS::s_eBackgroundState = OS::BACKGROUND_STATE_ACTIVE;
    }
    void TearDown() override
    {
        // The sink is removed before the rest is restored, so nothing after the test body adds to
        // the trace.
        Tolva_CallTrace::SetSink(nullptr);
        Tolva_FMV::s_bStubIsPlaying = false;
        Tolva_RUVO::SetDevice(nullptr);
        Tolva_AsyncLoader::Test_SetState(Tolva_AsyncLoader::STATE_IDLE);
    }
    Calls TakeTrace()
    {
        // Swapping with an empty list hands over the calls and clears the global at once, so each
        // expectation covers only what happened since the last take.
        Calls axTrace;
        axTrace.swap(g_axTrace);
        return axTrace;
    }
};

TEST_F(Tolva_Apple_OSTest, ResigningLetsTheGameReactUnlessAMoviePlays)
{
    OS::WillEnterBackground();
    EXPECT_EQ(OS::s_eBackgroundState, OS::BACKGROUND_STATE_RESIGNING);
    EXPECT_EQ(TakeTrace(), (Calls{kszGameBackground, kszAudioResign, kszKeys}));

    // The state is still RESIGNING from the first call, and the second call acts all the same. A
    // playing movie swaps the game's background hook for a pause; audio and keys are handled
    // either way.
    Tolva_FMV::s_bStubIsPlaying = true;
    OS::WillEnterBackground();
    EXPECT_EQ(TakeTrace(), (Calls{kszPause, kszAudioResign, kszKeys}));
}

TEST_F(Tolva_Apple_OSTest, EnteringTheBackgroundTwiceUnloadsStreamedTexturesOnce)
{
    OS::WillEnterBackground();
    // Drops the calls made by resigning, so the next check sees only those of entering the
    // background.
    TakeTrace();
    OS::OnEnterBackground();
    OS::OnEnterBackground();
    EXPECT_EQ(OS::s_eBackgroundState, OS::BACKGROUND_STATE_IN_BACKGROUND);
    // The second call finds the state already IN_BACKGROUND and adds nothing, not even another key
    // reset.
    EXPECT_EQ(TakeTrace(), (Calls{kszUnloadTextures, kszKeys}));
}

TEST_F(Tolva_Apple_OSTest, ReturningActsOnlyAfterAResignOrAStayInTheBackground)
{
    struct Case
    {
        OS::BackgroundState eFrom;
        bool bMoviePlaying;
        Calls axExpected;
    };
    // An empty call list stands for a return that must do nothing. For the movie case the order
    // matters too: the player is reset before it resumes, and both come before the game becomes
    // active.
    Case const axCases[] = {
        {OS::BACKGROUND_STATE_ACTIVE, false, {}},
        {OS::BACKGROUND_STATE_IN_FOREGROUND, false, {}},
        {OS::BACKGROUND_STATE_RESIGNING, false, {kszGameActive, kszAudioActive, kszKeys}},
        {OS::BACKGROUND_STATE_IN_BACKGROUND, false, {kszGameActive, kszAudioActive, kszKeys}},
        {OS::BACKGROUND_STATE_IN_BACKGROUND, true, {kszResetPlayer, kszResume, kszGameActive, kszAudioActive, kszKeys}},
    };
    for (Case const& xCase : axCases)
    {
        SCOPED_TRACE(testing::Message() << "from state " << xCase.eFrom << (xCase.bMoviePlaying ? " with movie" : ""));
        OS::s_eBackgroundState = xCase.eFrom;
        Tolva_FMV::s_bStubIsPlaying = xCase.bMoviePlaying;
        OS::OnEnterForeground();
        EXPECT_EQ(TakeTrace(), xCase.axExpected);
        // When nothing was called the state must stay as it was; otherwise it ends IN_FOREGROUND.
        EXPECT_EQ(OS::s_eBackgroundState, xCase.axExpected.empty() ? xCase.eFrom : OS::BACKGROUND_STATE_IN_FOREGROUND);
    }
}

TEST_F(Tolva_Apple_OSTest, ComingBackSkipsOneFrameWhenADeviceExistsAndNoLoadRuns)
{
    OS::WillEnterForeground();  // no device yet
    EXPECT_EQ(TakeTrace(), (Calls{kszKeys}));

    mtl::Device xDevice;
    Tolva_RUVO::SetDevice(&xDevice);
    Tolva_AsyncLoader::Test_SetState(Tolva_AsyncLoader::STATE_LOADING);
    OS::WillEnterForeground();
    // The device exists now, but a running load keeps the count at 0. Once the loader reports
    // LOADED, the same call raises it to 1.
    EXPECT_EQ(xDevice.GetSwapChain()->GetFramesToSkip(), 0u);

    Tolva_AsyncLoader::Test_SetState(Tolva_AsyncLoader::STATE_LOADED);
    OS::WillEnterForeground();
    EXPECT_EQ(xDevice.GetSwapChain()->GetFramesToSkip(), 1u);
}

TEST_F(Tolva_Apple_OSTest, AFullTripOutAndBackAndOutAgain)
{
    OS::WillEnterBackground();
    OS::OnEnterBackground();
    OS::WillEnterForeground();
    OS::OnEnterForeground();
    EXPECT_EQ(OS::s_eBackgroundState, OS::BACKGROUND_STATE_IN_FOREGROUND);
    OS::WillEnterBackground();
    OS::OnEnterBackground();
    EXPECT_EQ(OS::s_eBackgroundState, OS::BACKGROUND_STATE_IN_BACKGROUND);
    Calls const axTrace = TakeTrace();
    // Unloading happens once for each stay in the background, not once for the whole run: two
    // trips out give two unloads, while the single return gives one audio activation.
    EXPECT_EQ(std::count(axTrace.begin(), axTrace.end(), kszUnloadTextures), 2);
    EXPECT_EQ(std::count(axTrace.begin(), axTrace.end(), kszAudioActive), 1);

    // An interrupt while in the background only resets the keys.
    OS::OnInterrupt();
    EXPECT_EQ(TakeTrace(), (Calls{kszKeys}));
}

}  // namespace tolva_apple_os_test
