#include "StandIn/AVFoundation/AV_Player.h"
#include "StandIn/AudioToolbox/AT_AudioFile.h"
#include "StandIn/AudioToolbox/AT_AudioSession.h"
#include "StandIn/AudioToolbox/AT_AudioUnit.h"
#include "StandIn/Metal/MTL_Device.h"
#include "Tolva/Apple/FMV/Tolva_Apple_FMV.h"
#include "Tolva/Apple/Main/Tolva_Apple_AppDelegate.h"
#include "Tolva/Independent/FSFX/Tolva_FullScreenSFX_System.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Apple/Sound/Tolva_iOS_Audio.h"
#include "Tolva/Apple/Sound/Tolva_iOS_AudioUnitVoice.h"
#include "Tolva/Independent/Core/Tolva_LocalisedText.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/FMV/Tolva_FMV.h"
#include "Tolva/Independent/FMV/Tolva_VideoToTexture.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"
#include "Tolva/Independent/Sound/Tolva_Audio_Voice.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Mixer.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Mixer_System.h"

#include "Tests/Tolva/Independent/FileAccess/Tolva_TestContentRoots.h"
#include "Tests/Tolva/Independent/Input/Tolva_Input_TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace tolva_apple_fmv_test
{
typedef std::vector<unsigned char> Bytes;

// A quiet sine as 16-bit samples, packed as an IMA4 CAF at 22050 Hz, so uSamples / 22050 is its
// length in seconds. The peak of 8000 stays well inside int16_t, so the cast cannot overflow.
Bytes Soundtrack(size_t uSamples)
{
    std::vector<int16_t> aiSamples(uSamples);
    for (size_t i = 0; i < uSamples; ++i)
        aiSamples[i] = int16_t(8000.0 * std::sin(double(i) * 0.03));
    std::vector<uint8_t> const aucFile = AT::StandIn_WriteIMA4CAF(aiSamples.data(), aiSamples.size(), 22050.0);
    return Bytes(aucFile.begin(), aucFile.end());
}

// The subtitle callback is a plain function with nowhere to keep a result, so it leaves its last
// arguments in these globals. The starting values differ from the 77 and 0.5 that the test
// expects, so a callback that never ran shows up.
unsigned int g_uSubtitleID = 0;
float g_fSubtitleTime = -1.0f;
void RecordSubtitles(unsigned int uID, float fSeconds)
{
    g_uSubtitleID = uID;
    g_fSubtitleTime = fSeconds;
}

class Tolva_Apple_FMVTest : public ::testing::Test
{
protected:
    // Intro is a 2 second movie of 64 by 32 with a soundtrack half as long. Broken is a file that
    // exists but holds no movie, only 100 equal bytes, so it gets past the file lookup and fails
    // later.
    void SetUp() override
    {
        std::string const szMovie = AV::StandIn_WriteMovieFile(2.0, 64, 32);
        m_xRoots.WriteBundleFile("fmv/Intro.mp4", Bytes(szMovie.begin(), szMovie.end()));
        m_xRoots.WriteBundleFile("fmv/Broken.mp4", Bytes(100, 0x55));
        m_xRoots.WriteBundleFile("Sounds/FMV/en/Intro.caf", Soundtrack(22050));  // one second
        AT::StandIn_ResetSession();
        Tolva_iOS_Audio::Initialise();
        Tolva_LocalisedText::Initialise(TOLVA_LANGUAGE_ENGLISH);
    }
    void TearDown() override
    {
        // The player stops while the audio system that carries its soundtrack voice is still up.
        // The language is set back because one test changes it.
        StopVideoAndCleanupObjC();
        Tolva_iOS_Audio::Shutdown();
        Tolva_Audio_System::ClearStreamInfo();
        Tolva_LocalisedText::Initialise(TOLVA_LANGUAGE_ENGLISH);
    }

    // Updates until the object leaves the opening state (the tracks load on
    // the asset's thread).
    static void WaitWhileOpening(Tolva_VideoToTexture& rxVideo)
    {
        // Opening ends in READY or in FAILED, so callers check the state after this returns. An
        // object that is not opening passes straight through.
        while (rxVideo.m_iState == Tolva_VideoToTexture::STATE_OPENING)
        {
            rxVideo.Platform_Update();
            std::this_thread::yield();
        }
    }

    // Built before SetUp and destroyed after TearDown, so the files outlast the player that reads
    // them.
    Tolva_TestContentRoots m_xRoots;
};

TEST_F(Tolva_Apple_FMVTest, AMovieOpensPlaysPausesAndFinishes)
{
    Tolva_VideoToTexture xVideo;
    EXPECT_TRUE(xVideo.Platform_Initialise());
    EXPECT_EQ(xVideo.m_xQuad.m_iTextureIndex, -3);
    EXPECT_EQ(xVideo.m_iState, Tolva_VideoToTexture::STATE_INITIALISED);
    ASSERT_TRUE(xVideo.Platform_Open("Intro", nullptr, 0, 0));
    WaitWhileOpening(xVideo);
    ASSERT_EQ(xVideo.m_iState, Tolva_VideoToTexture::STATE_READY);
    // Size and length come from the movie file that SetUp wrote, and are read once the object is
    // ready.
    EXPECT_EQ(xVideo.m_xInfo.m_uWidth, 64u);
    EXPECT_EQ(xVideo.m_xInfo.m_uHeight, 32u);
    EXPECT_FLOAT_EQ(xVideo.m_xInfo.m_fDuration, 2.0f);

    EXPECT_TRUE(xVideo.Platform_Play());
    EXPECT_EQ(xVideo.m_iState, Tolva_VideoToTexture::STATE_PLAYING);
    EXPECT_TRUE(IsVideoPlayingObjC());
    ASSERT_NE(GetFMVVoice_CPP(), nullptr);
    EXPECT_TRUE(GetFMVVoice_CPP()->IsPlaying());

    // The picture changes with the item's time.
    MTL::Texture* pxFirst = GetVideoTextureObjC();
    ASSERT_NE(pxFirst, nullptr);
    EXPECT_EQ(pxFirst->width(), 64u);
    EXPECT_EQ(pxFirst->pixelFormat(), MTL::PixelFormat::BGRA8Unorm_sRGB);
    // The first byte of a BGRA pixel is blue, which in these generated movies counts the frames.
    // Half a second at 30 frames a second is 15 frames, so the later picture must read 15 more;
    // the cast keeps the sum in byte range.
    unsigned char const ucFirstFrame = pxFirst->StandIn_Memory()[0];
    AV::StandIn_AdvancePlayers(0.5);
    EXPECT_FLOAT_EQ(xVideo.Platform_GetPlayedTimeInSeconds(), 0.5f);
    // Rendering draws the subtitles for the play time.
    xVideo.m_uSubtitleID = 77;
    // The callback is static and shared by all videos, so it is cleared again right after the one
    // render that needs it.
    Tolva_VideoToTexture::s_pfnRenderSubtitleCB = &RecordSubtitles;
    xVideo.Platform_Render();
    Tolva_VideoToTexture::s_pfnRenderSubtitleCB = nullptr;
    EXPECT_EQ(g_uSubtitleID, 77u);
    EXPECT_FLOAT_EQ(g_fSubtitleTime, 0.5f);
    MTL::Texture* pxLater = GetVideoTextureObjC();
    ASSERT_NE(pxLater, nullptr);
    EXPECT_EQ(pxLater->StandIn_Memory()[0], (unsigned char)(ucFirstFrame + 15));

    // Paused: the end does not come, and the object stays paused.
    xVideo.Platform_Pause();
    EXPECT_EQ(xVideo.m_iState, Tolva_VideoToTexture::STATE_PAUSED);
    // Five seconds would run far past the end of a 2 second movie, so this shows that a paused
    // player ignores the passing time.
    AV::StandIn_AdvancePlayers(5.0);
    xVideo.Platform_Update();
    EXPECT_EQ(xVideo.m_iState, Tolva_VideoToTexture::STATE_PAUSED);
    xVideo.Platform_Resume();
    EXPECT_EQ(xVideo.m_iState, Tolva_VideoToTexture::STATE_PLAYING);
    // The same step after resuming goes from 0.5 past 2.0. The player reports the end at once, and
    // the object is checked after its next update.
    AV::StandIn_AdvancePlayers(5.0);
    EXPECT_TRUE(IsVideoFinishedObjC());
    xVideo.Platform_Update();
    EXPECT_EQ(xVideo.m_iState, Tolva_VideoToTexture::STATE_FINISHED);

    Tolva_String xCodec;
    xVideo.Platform_GetCodecVersionString(xCodec);
    EXPECT_STREQ(xCodec.c_str(), "Not Implemented");
    // Play speed and buffer use have no support here: the calls answer false and -1 and the test
    // pins those answers.
    EXPECT_FALSE(xVideo.Platform_SetPlaySpeed(2.0f));
    EXPECT_EQ(xVideo.Platform_GetIOBufferUsed(), -1);
}

TEST_F(Tolva_Apple_FMVTest, AnEnglishOnlySoundtrackPlaysForEveryLanguage)
{
    // The bundle holds a soundtrack under the "en" folder alone, so each language set here has to
    // end up with that file.
    for (unsigned int uLanguage : {0u, 1u, 2u, 5u, 9u})
    {
        Tolva_LocalisedText::Initialise(uLanguage);
        Tolva_VideoToTexture xVideo;
        xVideo.Platform_Initialise();
        ASSERT_TRUE(xVideo.Platform_Open("Intro", nullptr, 0, 0));
        WaitWhileOpening(xVideo);
        xVideo.Platform_Play();
        // The video keeps a handle, not a pointer; GetVoice gives null when no voice stands behind
        // it.
        Tolva_Audio_Voice* pxVoice = Tolva_Audio_System::GetVoice(xVideo.m_xSoundtrackVoice);
        ASSERT_NE(pxVoice, nullptr) << uLanguage;
        EXPECT_TRUE(pxVoice->IsPlaying()) << uLanguage;
        xVideo.Platform_Shutdown();
    }
}

TEST_F(Tolva_Apple_FMVTest, TheFlagsAndTheMixerChannelShapeTheSoundtrackAndTheEnd)
{
    Tolva_Sound_Mixer_System::Initialise();
    Tolva_Sound_Mixer_Channel* pxMenuChannel = new Tolva_Sound_Mixer_Channel("menu_fmv");
    Tolva_Sound_Mixer_System::GetInstance()->m_xChannels.emplace_back(pxMenuChannel);
    Tolva_Sound_Mixer_System::AddChannelToTree(*pxMenuChannel);
    // A voice on this channel is expected to report 0.25, and one without a channel 1.0.
    pxMenuChannel->SetFinalVolume(0.25f);
    struct Case
    {
        unsigned int uFlags;
        bool bMenuChannel;
        bool bSoundtrack;      // a voice is made
        float fVolume;         // its volume
        bool bEnds;            // the end finishes it (else it starts again)
    };
    // The third row has both the channel and the sound-off flag: the flag wins and no voice is
    // made. Where bSoundtrack is false, fVolume is not looked at.
    Case const axCases[] = {
        {0u, false, true, 1.0f, true},
        {0u, true, true, 0.25f, true},
        {Tolva_VideoToTexture::kuFlagSoundOff, true, false, 0.0f, true},
        {Tolva_VideoToTexture::kuFlagLooped, false, true, 1.0f, false},
        {Tolva_VideoToTexture::kuFlagLooped | Tolva_VideoToTexture::kuFlagSoundOff, false, false, 0.0f, false},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_VideoToTexture xVideo;
        xVideo.m_uFlags = rxCase.uFlags;
        if (rxCase.bMenuChannel)
            xVideo.m_uMixerChannel = pxMenuChannel->GetHash();
        ASSERT_TRUE(xVideo.Platform_Open("Intro", nullptr, 0, 0));
        WaitWhileOpening(xVideo);
        ASSERT_TRUE(xVideo.Platform_Play());
        Tolva_Audio_Voice* pxVoice = Tolva_Audio_System::GetVoice(xVideo.m_xSoundtrackVoice);
        EXPECT_EQ(pxVoice != nullptr, rxCase.bSoundtrack) << rxCase.uFlags;
        if (pxVoice && rxCase.bSoundtrack)
            EXPECT_FLOAT_EQ(pxVoice->GetVolume(false), rxCase.fVolume) << rxCase.uFlags;
        // Well past the 2 second end, so each row reaches it, whether it then finishes or loops.
        AV::StandIn_AdvancePlayers(5.0);
        xVideo.Platform_Update();
        if (rxCase.bEnds)
            EXPECT_EQ(xVideo.m_iState, Tolva_VideoToTexture::STATE_FINISHED) << rxCase.uFlags;
        else
        {
            EXPECT_EQ(xVideo.m_iState, Tolva_VideoToTexture::STATE_PLAYING) << rxCase.uFlags;
            EXPECT_TRUE(IsVideoPlayingObjC());
            // A loop starts again from the beginning and does not carry the overshoot: 5 seconds
            // into a 2 second movie gives 0, not 1.
            EXPECT_FLOAT_EQ(xVideo.Platform_GetPlayedTimeInSeconds(), 0.0f);
            EXPECT_EQ(Tolva_Audio_System::GetVoice(xVideo.m_xSoundtrackVoice) != nullptr, rxCase.bSoundtrack);
        }
        xVideo.Platform_Shutdown();
    }
    // Only this test brings the mixer system up, so it goes down here and not in TearDown.
    Tolva_Sound_Mixer_System::Shutdown();
}

TEST_F(Tolva_Apple_FMVTest, MissingOrBrokenMoviesFail)
{
    // The two failures come at different moments: a missing file is refused by Platform_Open
    // itself, while a broken one opens and fails when its tracks load. Both end in FAILED.
    struct Case
    {
        char const* szName;
        bool bOpens;
    } const axCases[] = {{"Missing", false}, {"Broken", true}};
    for (Case const& rxCase : axCases)
    {
        Tolva_VideoToTexture xVideo;
        xVideo.Platform_Initialise();
        EXPECT_EQ(xVideo.Platform_Open(rxCase.szName, nullptr, 0, 0), rxCase.bOpens) << rxCase.szName;
        WaitWhileOpening(xVideo);
        EXPECT_EQ(xVideo.m_iState, Tolva_VideoToTexture::STATE_FAILED) << rxCase.szName;
        // After a failure the player refuses to play and has no picture to give, which callers
        // must expect as false and null.
        EXPECT_FALSE(PlayVideoObjC());
        EXPECT_EQ(GetVideoTextureObjC(), nullptr);
    }
    // Stopped while its tracks load: the completion, whenever it comes, is
    // ignored, and the player stays stopped.
    ASSERT_TRUE(OpenVideoObjC((m_xRoots.Bundle() + "/fmv/Intro.mp4").c_str()));
    StopVideoAndCleanupObjC();
    EXPECT_EQ(GetVideoPlayerStateObjC(), 5);
    EXPECT_FALSE(PlayVideoObjC());
}

TEST_F(Tolva_Apple_FMVTest, TheReturnFromTheBackgroundSeeksToTheSoundtrack)
{
    Tolva_VideoToTexture xVideo;
    xVideo.Platform_Initialise();
    ASSERT_TRUE(xVideo.Platform_Open("Intro", nullptr, 0, 0));
    WaitWhileOpening(xVideo);
    xVideo.Platform_Play();
    // The soundtrack plays a quarter of its data; the picture stays at 0.
    ASSERT_EQ(AT::StandIn_RenderGraph(Tolva_iOS_Audio::GetGraph(), 22050 / 4), 22050u / 4);
    // The position is a fraction of the soundtrack's data, not a time: 5512 of 22050 samples is
    // about 0.25.
    float const fFraction = GetFMVVoice_CPP()->GetPlayPosition();
    EXPECT_NEAR(fFraction, 0.25f, 0.01f);
    EXPECT_EQ(GetPlayedTimeObjC(), 0.0f);
    FMVReset_Objc();
    EXPECT_TRUE(IsVideoLoadedObjC());
    // The fraction is applied to the movie's length, so 0.25 of 2 seconds seeks to about 0.5,
    // although only a quarter of a second of sound has played.
    EXPECT_NEAR(GetPlayedTimeObjC(), 2.0f * fFraction, 0.002f);
}

TEST_F(Tolva_Apple_FMVTest, SkipKeysAndTheFrameCap)
{
    struct Case
    {
        unsigned int uController;
        unsigned int uKey;
        // Key 0 skips on controller 0 and key 8 on controller 4, yet neither does on controller 5.
        // Key 3 on controller 2 shows that not every key skips.
        bool bSkips;
    } const axCases[] = {{0, 0, true}, {4, 8, true}, {2, 3, false}, {5, 8, false}, {5, 0, false}};
    for (Case const& rxCase : axCases)
    {
        Tolva_Input_TestSupport::TestController xController(rxCase.uController, 16, 0);
        xController.Set(rxCase.uKey, 1.0f);
        // A key set on the test controller counts once the input system has updated. The release
        // below needs an update too, or the press would carry into the next case.
        Tolva_Input::Update();
        EXPECT_EQ(Tolva_FMV::Platform_CheckForFMVSkip(), rxCase.bSkips) << rxCase.uController << " " << rxCase.uKey;
        xController.Set(rxCase.uKey, 0.0f);
        Tolva_Input::Update();
    }
    // Whatever cap was in force must come back after the movie, so it is read before PrePlay
    // raises it to 240.
    float const fCap = Tolva_Timers::GetMaxFrameRate();
    Tolva_FMV::Platform_PrePlay();
    EXPECT_EQ(Tolva_Timers::GetMaxFrameRate(), 240.0f);
    Tolva_FMV::Platform_PostPlay();
    EXPECT_EQ(Tolva_Timers::GetMaxFrameRate(), fCap);
}
TEST(Tolva_Apple_FadeTest, TheFadeCoversTheCurrentCamerasViewport)
{
    // A reference into the live camera, so the assignment below changes what the fade sees. The
    // copy in xSaved is written back at the end for the tests that follow.
    Tolva_ViewingArea& rxArea = Tolva_Camera::GetCurrentCamera().m_xViewingArea;
    Tolva_ViewingArea const xSaved = rxArea;
    rxArea = {0.5f, 1.0f, 0.5f, 0.0f};  // the right half
    Tolva_FullScreenSFX_System::Platform_RenderFade(0x80102030u);
    CG::Rect const xScreen = GetiOSScreenSize();
    Tolva_Overlay_Quad const& rxQuad = Tolva_FullScreenSFX_System::s_xFadeQuad;
    // The viewport is held in fractions of the screen and the quad in screen units: on a screen
    // 1000 wide the right half runs from 500 to 1000.
    EXPECT_FLOAT_EQ(rxQuad.m_afX[0], 0.5f * float(xScreen.size.width));
    EXPECT_FLOAT_EQ(rxQuad.m_afX[1], float(xScreen.size.width));
    EXPECT_FLOAT_EQ(rxQuad.m_afY[2], float(xScreen.size.height));
    EXPECT_EQ(rxQuad.m_auColour[0], 0x80102030u);
    EXPECT_EQ(rxQuad.m_iTextureIndex, -1);
    EXPECT_EQ(rxQuad.m_iTranslucencyMode, 1);
    rxArea = xSaved;
}
}  // namespace tolva_apple_fmv_test
