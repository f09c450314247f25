/*
 * Tests video objects, the system that steps and removes them, and the subtitle lookup, which
 * needs just a movie hash and a time. A video is made with new and opened, then loads on another
 * thread while the tests call Tolva_VideoToTexture_System::Update, which moves its state on and
 * removes it once it is destroyed. Some tests write m_iState and m_xInfo directly to reach a state
 * without a movie, and set the state back before the object goes. The last test blocks the work
 * thread to pin down the order of queued work and removal.
 */
#include "StandIn/AVFoundation/AV_Player.h"
#include "Tolva/Apple/FMV/Tolva_Apple_FMV.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/FMV/Tolva_FMVSubtitles.h"
#include "Tolva/Independent/FMV/Tolva_VideoToTexture.h"
#include "Tolva/Independent/FMV/Tolva_VideoToTexture_System.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"

#include "Tests/Tolva/Independent/FileAccess/Tolva_TestContentRoots.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cwchar>
#include <string>
#include <thread>
#include <vector>

namespace tolva_videototexture_test
{
typedef Tolva_VideoToTexture Video;

class Tolva_VideoToTextureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string const szMovie = AV::StandIn_WriteMovieFile(2.0, 64, 32);
        m_xRoots.WriteBundleFile("fmv/Intro.mp4", std::vector<unsigned char>(szMovie.begin(), szMovie.end()));
    }
    void TearDown() override
    {
        // Removes the videos that tests leave open, since the next test counts videos exactly. The
        // viewport size and the aspect ratio are global too and go back to their defaults.
        Tolva_VideoToTexture_System::Reset();
        Tolva_Viewport::Test_Reset();
        Tolva_Camera::SetPhysicalScreenAspectRatio(1.3333334f);
    }
    // Frame steps until the video leaves the opening state (its tracks load
    // on the asset's thread).
    static void UpdateWhileOpening(Video const& rxVideo)
    {
        // A video that fails also leaves the opening state, so callers check which state it
        // reached.
        while (rxVideo.m_iState == Video::STATE_OPENING)
        {
            Tolva_VideoToTexture_System::Update();
            std::this_thread::yield();
        }
    }

    Tolva_TestContentRoots m_xRoots;
};

TEST_F(Tolva_VideoToTextureTest, ASecondFullScreenOpenFailsUntilTheFirstIsDestroyed)
{
    // The tests never delete a video made with new: Destroy and the system's Update take care of
    // that.
    Video* pxFirst = new Video();
    EXPECT_EQ(pxFirst->m_iState, Video::STATE_INITIALISED);
    // The identifier -1 stands for the full screen; others, such as 5 below, name a texture.
    ASSERT_TRUE(pxFirst->Open("Intro", -1, 0));
    // Opening, open, playing, paused, finished: all hold the identifier.
    for (int iState : {2, 3, 4, 5, 6})
    {
        pxFirst->m_iState = iState;
        Video* pxSecond = new Video();
        EXPECT_FALSE(pxSecond->Open("Intro", -1, 0)) << iState;
        EXPECT_EQ(pxSecond->m_iState, Video::STATE_FAILED) << iState;
        // Destroy(true) removes the video at once when none of its work is queued, so these do not
        // show up in the count below.
        pxSecond->Destroy(true);
    }
    // Another texture is free to open.
    Video* pxOther = new Video();
    EXPECT_TRUE(pxOther->Open("Intro", 5, 0));
    pxOther->Destroy(true);
    // Back to the state Open left it in, as no update has run since.
    pxFirst->m_iState = Video::STATE_OPENING;
    // Destroy(false) marks the video and leaves its removal to the next update.
    pxFirst->Destroy(false);
    EXPECT_EQ(pxFirst->m_iState, Video::STATE_DESTROYING);
    pxFirst->Destroy(false);  // again: nothing more
    Video* pxThird = new Video();
    // The first video still exists here, but once marked it no longer holds the full-screen
    // identifier.
    EXPECT_TRUE(pxThird->Open("Intro", -1, 0));
    // The marked first video and the third one.
    EXPECT_EQ(Video::GetCount(), 2u);
    Tolva_VideoToTexture_System::Update();  // the destroyed one goes
    EXPECT_EQ(Video::GetCount(), 1u);
    EXPECT_EQ(Video::GetFirst(), pxThird);
}

TEST_F(Tolva_VideoToTextureTest, RequestsMadeWhileOpeningWaitForTheMovie)
{
    struct Case
    {
        char const* szName;
        bool bPlay, bPause;
        int iState;  // once loaded
    } const axCases[] = {
        {"play before loading", true, false, Video::STATE_PLAYING},
        {"a later pause cancels the play", true, true, Video::STATE_PAUSED},
        {"nothing asked", false, false, Video::STATE_READY},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        Video* pxVideo = new Video();
        // Keeps the game's pause from having a say in the states checked below.
        pxVideo->m_bFollowGameTime = false;
        EXPECT_FALSE(pxVideo->Play());  // not opened yet
        ASSERT_TRUE(pxVideo->Open("Intro", -1, 0));
        if (rxCase.bPlay)
            EXPECT_TRUE(pxVideo->Play());
        if (rxCase.bPause)
            EXPECT_TRUE(pxVideo->Pause());
        // Pausing drops the waiting play request instead of queueing behind it.
        EXPECT_EQ(pxVideo->IsPlayPending(), rxCase.bPlay && !rxCase.bPause);
        EXPECT_TRUE(pxVideo->SetPlayPosition(0.5f));
        // There is no size or length to report until the tracks have loaded, although the position
        // above was already accepted.
        EXPECT_EQ(pxVideo->GetVideoInfo(), nullptr);
        UpdateWhileOpening(*pxVideo);
        ASSERT_EQ(pxVideo->m_iState, Video::STATE_READY);
        // Loading ends in STATE_READY whatever was asked; it takes one more update to carry out
        // the waiting play or pause.
        Tolva_VideoToTexture_System::Update();
        EXPECT_EQ(pxVideo->m_iState, rxCase.iState);
        ASSERT_NE(pxVideo->GetVideoInfo(), nullptr);
        EXPECT_EQ(pxVideo->GetVideoInfo()->m_uWidth, 64u);
        // The position asked for while opening was applied once loaded.
        EXPECT_FLOAT_EQ(pxVideo->Platform_GetPlayedTimeInSeconds(), 0.5f);
        // Frees the full-screen identifier, without which the next case could not open.
        pxVideo->Destroy(true);
    }
}

TEST_F(Tolva_VideoToTextureTest, AVideoThatFollowsGameTimePausesWithTheGame)
{
    Video* pxVideo = new Video();
    ASSERT_TRUE(pxVideo->Open("Intro", 3, 0));
    pxVideo->Play();
    UpdateWhileOpening(*pxVideo);
    Tolva_VideoToTexture_System::Update();
    ASSERT_EQ(pxVideo->m_iState, Video::STATE_PLAYING);
    Tolva_Timers::SetSystemPause(true);
    // The pause reaches the video in the system's update, not in the call that sets it.
    Tolva_VideoToTexture_System::Update();
    EXPECT_EQ(pxVideo->m_iState, Video::STATE_PAUSED);
    Tolva_Timers::SetSystemPause(false);
    Tolva_VideoToTexture_System::Update();
    EXPECT_EQ(pxVideo->m_iState, Video::STATE_PLAYING);
    // One that does not follow it plays on.
    pxVideo->m_bFollowGameTime = false;
    Tolva_Timers::SetSystemPause(true);
    Tolva_VideoToTexture_System::Update();
    EXPECT_EQ(pxVideo->m_iState, Video::STATE_PLAYING);
    // The pause is global and would carry over into later tests.
    Tolva_Timers::SetSystemPause(false);
}

TEST_F(Tolva_VideoToTextureTest, TheFullScreenRectangleKeepsTheMoviesShape)
{
    // iOption is 0 to stretch, 1 to letterbox and 2 to crop; fX to fH are the expected rectangle
    // in pixels. For 2.35:1 on 1600x900, a letterbox is 1600 / 2.35 = 680.9 high and starts at y =
    // (900 - 680.9) / 2 = 109.6. A crop is 900 * 2.35 = 2115 wide and starts at x = (1600 - 2115)
    // / 2 = -257.5, so both sides hang off the screen.
    struct Case
    {
        char const* szName;
        int iOption;
        unsigned int uWidth, uHeight;
        int iScreenW, iScreenH;
        float fX, fY, fW, fH;
    } const axCases[] = {
        // 2.35:1 letterboxed on 16:9 fills the width, centred vertically.
        {"2.35 letterboxed on 16:9", 1, 235, 100, 1600, 900, 0.0f, (900.0f - 1600.0f / 2.35f) * 0.5f, 1600.0f, 1600.0f / 2.35f},
        // Cropped on 16:9 it fills the height and loses its sides.
        {"2.35 cropped on 16:9", 2, 235, 100, 1600, 900, (1600.0f - 900.0f * 2.35f) * 0.5f, 0.0f, 900.0f * 2.35f, 900.0f},
        // Below 4:3 even a crop letterboxes.
        {"2.35 cropped on 5:4", 2, 235, 100, 1250, 1000, 0.0f, (1000.0f - 1250.0f / 2.35f) * 0.5f, 1250.0f, 1250.0f / 2.35f},
        // 4:3 on 16:9 fills the height in both.
        {"4:3 letterboxed on 16:9", 1, 400, 300, 1600, 900, 200.0f, 0.0f, 1200.0f, 900.0f},
        {"4:3 cropped on 16:9", 2, 400, 300, 1600, 900, 200.0f, 0.0f, 1200.0f, 900.0f},
        // Three screens: the middle third.
        {"16:9 on three screens", 2, 1600, 900, 5760, 1080, 1920.0f, (1080.0f - 1080.0f) * 0.5f, 1920.0f, 1080.0f},
        {"stretched", 0, 235, 100, 1600, 900, 0.0f, 0.0f, 1600.0f, 900.0f},
        // A movie without height is stretched rather than divided by zero.
        {"no height", 2, 64, 0, 1600, 900, 0.0f, 0.0f, 1600.0f, 900.0f},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        Tolva_Viewport::Test_SetSize(rxCase.iScreenW, rxCase.iScreenH);
        // The screen's shape is set apart from the viewport's size, and the two must agree for a
        // case to describe one screen.
        Tolva_Camera::SetPhysicalScreenAspectRatio(float(rxCase.iScreenW) / float(rxCase.iScreenH));
        Video xVideo;
        xVideo.m_iRenderOption = rxCase.iOption;
        xVideo.m_xInfo.m_uWidth = rxCase.uWidth;
        xVideo.m_xInfo.m_uHeight = rxCase.uHeight;
        // Makes the video pass for a loaded one, so that the size written above is used; no movie
        // is opened.
        xVideo.m_iState = Video::STATE_READY;
        xVideo.CalculateRenderQuad();
        // Corner 0 is the top left, corner 1 gives the right edge and corner 2 the bottom one.
        EXPECT_NEAR(xVideo.m_xQuad.m_afX[0], rxCase.fX, 0.05f);
        EXPECT_NEAR(xVideo.m_xQuad.m_afY[0], rxCase.fY, 0.05f);
        EXPECT_NEAR(xVideo.m_xQuad.m_afX[1] - xVideo.m_xQuad.m_afX[0], rxCase.fW, 0.05f);
        EXPECT_NEAR(xVideo.m_xQuad.m_afY[2] - xVideo.m_xQuad.m_afY[0], rxCase.fH, 0.05f);
        // The video is a local, so its state is put back before its destructor runs.
        xVideo.m_iState = Video::STATE_INITIALISED;
    }
}

TEST_F(Tolva_VideoToTextureTest, DebugTextAndTheDefaultPreset)
{
    Video xVideo;
    Tolva_String xText;
    xVideo.GetVideoInfoString(xText);
    // Dashes stand in for the details while no movie is loaded.
    EXPECT_STREQ(xText.c_str(), "------");
    // "Default" is never queued.
    EXPECT_FALSE(xVideo.QueueMixerPreset());
    xVideo.m_iState = Video::STATE_READY;
    // 75.5 s is one minute and 15.5 s, and the text drops the half second: "1m 15s". Below a
    // minute one decimal is kept, so 12.34 reads "12.3 secs".
    xVideo.m_xInfo = {320, 240, 75.5f};
    xVideo.m_uFlags = Video::kuFlagLooped;
    xVideo.GetVideoInfoString(xText);
    EXPECT_STREQ(xText.c_str(), "320x240, 1m 15s, Full-screen, Looped");
    xVideo.m_xInfo.m_fDuration = 12.34f;
    xVideo.m_iVideoID = 4;
    xVideo.m_uFlags = 0;
    xVideo.GetVideoInfoString(xText);
    EXPECT_STREQ(xText.c_str(), "320x240, 12.3 secs, Vid-to-tex, Non-looped");
    xVideo.GetAudioInfoString(xText);
    EXPECT_STREQ(xText.c_str(), "NONE");
    xVideo.m_iState = Video::STATE_INITIALISED;
}

// ---- Subtitles --------------------------------------------------------------

class Tolva_FMVSubtitlesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Made with new and handed over to StorePage; the tests do not delete it.
        auto* pxPage = new Tolva_HashedLocalisedText_Page(4, 64);
        AddText(*pxPage, "LINE", L"Hello there");
        AddText(*pxPage, "SPLIT", L"abcde|fghij");
        AddText(*pxPage, "FORCED", L"}Forced");
        ASSERT_TRUE(Tolva_HashedLocalisedText::StorePage(Tolva_FMVSubtitles::kuTextPageHash, pxPage, true));
    }
    void TearDown() override
    {
        Tolva_FMVSubtitles::Clear();
        // The text page goes too: the text store starts empty for the next test.
        Tolva_HashedLocalisedText::Shutdown();
    }
    static void AddText(Tolva_HashedLocalisedText_Page& rxPage, char const* szID, wchar_t const* wszText)
    {
        // The extra character is for the terminator that wcscpy writes. AddString is given the
        // page's own copy, not the caller's text.
        wchar_t* const pwcText = rxPage.AllocateChars(unsigned(std::wcslen(wszText) + 1));
        std::wcscpy(pwcText, wszText);
        rxPage.AddString(Tolva_GetHashID(szID), pwcText);
    }
};

TEST_F(Tolva_FMVSubtitlesTest, LinesFadeAtTheirEndsAndSplitAtTheirBar)
{
    EXPECT_EQ(Tolva_FMVSubtitles::kuTextPageHash, Tolva_GetHashID("Cutscene"));
    unsigned int const uMovie = Tolva_GetHashID("intro");
    unsigned int const uSplitMovie = Tolva_GetHashID("split");
    // The two lines overlap from 11.5 to 12.0 s, which the case at 11.75 s relies on.
    Tolva_FMVSubtitles::s_xSubtitleStorage[uMovie] = {{Tolva_GetHashID("LINE"), 10.0f, 12.0f},
                                                      {Tolva_GetHashID("FORCED"), 11.5f, 13.0f}};
    Tolva_FMVSubtitles::s_xSubtitleStorage[uSplitMovie] = {{Tolva_GetHashID("SPLIT"), 0.0f, 11.0f}};
    // A line fades in over 0.25 s: at 10.125 s it is 0.125 / 0.25 = 0.5 visible, and at 10.0 s it
    // is fully faded, which is reported as no line. The end time no longer belongs to the line, so
    // at 12.0 s the forced one takes over, its leading brace still in the text. A split line does
    // not fade where its halves change: 4.99 s and 5.0 s both give 1.0.
    struct Case
    {
        unsigned int uMovie;
        float fTime;
        wchar_t const* wszText;  // null: nothing
        float fAlpha;
    } const axCases[] = {
        {uMovie, 10.0f, nullptr, 0.0f},
        {uMovie, 10.125f, L"Hello there", 0.5f},
        {uMovie, 10.25f, L"Hello there", 1.0f},
        {uMovie, 11.75f, L"Hello there", 1.0f},  // overlaps the forced line: the earlier one wins
        {uMovie, 12.0f, L"}Forced", 1.0f},
        {uMovie, 13.0f, nullptr, 0.0f},
        // Five characters, the bar, five: the halves switch at 5 of 11 s.
        {uSplitMovie, 4.99f, L"abcde", 1.0f},
        {uSplitMovie, 5.0f, L"fghij", 1.0f},
        {uSplitMovie, 0.0f, nullptr, 0.0f},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.fTime);
        float fAlpha = 1.0f;
        wchar_t const* wszLine = Tolva_FMVSubtitles::GetSubtitleByTime(rxCase.uMovie, rxCase.fTime, fAlpha);
        if (!rxCase.wszText)
        {
            EXPECT_EQ(wszLine, nullptr);
            // Without a line there is no text or alpha to compare.
            continue;
        }
        ASSERT_NE(wszLine, nullptr);
        EXPECT_STREQ(wszLine, rxCase.wszText);
        EXPECT_NEAR(fAlpha, rxCase.fAlpha, 1e-5f);
    }
    // A movie without subtitles.
    float fAlpha = 1.0f;
    EXPECT_EQ(Tolva_FMVSubtitles::GetSubtitleByTime(Tolva_GetHashID("outro"), 1.0f, fAlpha), nullptr);
}

TEST_F(Tolva_FMVSubtitlesTest, ALongHalfIsCutToTheBuffer)
{
    auto* pxPage = new Tolva_HashedLocalisedText_Page(2, 512);
    // The bar is at index 200 of 401 characters, so over 10 s the halves switch at about 4.99 s:
    // 1.0 s falls in the first and 9.0 s in the second.
    std::wstring const xLong = std::wstring(200, L'x') + L"|" + std::wstring(200, L'y');
    AddText(*pxPage, "LONG", xLong.c_str());
    ASSERT_TRUE(Tolva_HashedLocalisedText::StorePage(Tolva_FMVSubtitles::kuTextPageHash, pxPage, true));
    unsigned int const uMovie = Tolva_GetHashID("long");
    Tolva_FMVSubtitles::s_xSubtitleStorage[uMovie] = {{Tolva_GetHashID("LONG"), 0.0f, 10.0f}};
    float fAlpha = 1.0f;
    wchar_t const* wszFirst = Tolva_FMVSubtitles::GetSubtitleByTime(uMovie, 1.0f, fAlpha);
    ASSERT_NE(wszFirst, nullptr);
    // 127 characters and a terminator fill a buffer of 128. The length is checked before the next
    // call, so the test does not depend on this pointer staying valid after it.
    EXPECT_EQ(std::wcslen(wszFirst), 127u);
    wchar_t const* wszSecond = Tolva_FMVSubtitles::GetSubtitleByTime(uMovie, 9.0f, fAlpha);
    ASSERT_NE(wszSecond, nullptr);
    EXPECT_EQ(std::wcslen(wszSecond), 127u);
    // The second half starts just after the bar, and the bar itself is not shown.
    EXPECT_EQ(wszSecond[0], L'y');
}
}  // namespace tolva_videototexture_test

namespace tolva_videototexture_test
{
// Shared by the test's thread and the work thread, hence atomic.
std::atomic<bool> g_bBlockerStarted{false};
std::atomic<bool> g_bBlockerRelease{false};
// Holds the "FMV" thread until the test lets it go.
void HoldTheWorkThread(void*, uint32_t)
{
    // Tells the test that this packet has left the queue and now occupies the thread. From here
    // the thread is stuck until the release flag is set, so the test must set it before it waits
    // for later work.
    g_bBlockerStarted.store(true);
    while (!g_bBlockerRelease.load())
        std::this_thread::yield();
}

// A video destroyed while a packet of it waits on the "FMV" queue stays
// until that packet has run, and goes with the next update after it.
TEST_F(Tolva_VideoToTextureTest, AQueuedPacketHoldsADestroyedVideoUntilItHasRun)
{
    Tolva_VideoToTexture_System::Initialise();
    // The flags are globals and may still be set from an earlier run of this test.
    g_bBlockerStarted.store(false);
    g_bBlockerRelease.store(false);
    ASSERT_TRUE(Tolva_VideoToTexture_System::AddToFMVWorkQueue(&HoldTheWorkThread, nullptr, 0));
    // Once the blocker runs, the video's packet has to wait behind it, which makes the checks
    // below independent of timing.
    while (!g_bBlockerStarted.load())
        std::this_thread::yield();
    Video* pxVideo = new Video();
    ASSERT_TRUE(Video::VideoThreadQueueWork(pxVideo));
    EXPECT_FALSE(Video::VideoThreadQueueWork(pxVideo));  // one packet at a time
    EXPECT_EQ(pxVideo->GetQueuedWorkCount(), 1u);
    // Even Destroy(true) cannot remove the video at once here, because the waiting packet still
    // refers to it.
    pxVideo->Destroy(true);
    EXPECT_EQ(Video::GetCount(), 1u);
    Tolva_VideoToTexture_System::Update();
    EXPECT_EQ(Video::GetCount(), 1u);
    g_bBlockerRelease.store(true);
    // The pointer can still be read, as the video is removed by an update and none runs during
    // this wait.
    while (pxVideo->GetQueuedWorkCount() != 0)
        std::this_thread::yield();
    Tolva_VideoToTexture_System::Update();
    // pxVideo is gone from here on, so the test asks for the count and not for the video.
    EXPECT_EQ(Video::GetCount(), 0u);
    Tolva_VideoToTexture_System::Shutdown();
    EXPECT_FALSE(Tolva_VideoToTexture_System::HasWorkQueue());
}
}  // namespace tolva_videototexture_test
