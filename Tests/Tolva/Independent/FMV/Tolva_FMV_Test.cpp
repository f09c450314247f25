#include "StandIn/AVFoundation/AV_Player.h"
#include "Tolva/Independent/Core/Tolva_LocalisedText.h"
#include "Tolva/Independent/FMV/Tolva_FMV.h"
#include "Tolva/Independent/FMV/Tolva_VideoToTexture.h"
#include "Tolva/Independent/FMV/Tolva_VideoToTexture_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include "Tests/Tolva/Independent/FileAccess/Tolva_TestContentRoots.h"
#include "Tests/Tolva/Independent/Input/Tolva_Input_TestSupport.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace tolva_fmv_test
{
typedef Tolva_VideoToTexture Video;

// What the player set up for the last movie it started.
struct Started
{
    // None of the render options used here is -1, so finding it afterwards shows that the pre-play
    // callback did not run.
    int iRenderOption = -1;
    unsigned int uFlags = 0;
    unsigned int uChannel = 0;
    unsigned int uPreset = 0;
    unsigned int uCount = 0;
};
Started g_xStarted;
void RecordStart(Tolva_VideoToTexture* pxVideo)
{
    // The settings are copied instead of keeping the pointer, so they can be read after the movie
    // has ended.
    g_xStarted.iRenderOption = pxVideo->m_iRenderOption;
    g_xStarted.uFlags = pxVideo->m_uFlags;
    g_xStarted.uChannel = pxVideo->m_uMixerChannel;
    g_xStarted.uPreset = pxVideo->m_uMixerPreset;
    ++g_xStarted.uCount;
}
unsigned int g_uEnded = 0;
void RecordEnd() { ++g_uEnded; }
// Blocking play's frames: the display's clock moves a quarter second.
void StepTheClock()
{
    // At a quarter second a frame, the two-second movie is over about eight frames after it starts
    // playing.
    AV::StandIn_AdvancePlayers(0.25);
    std::this_thread::yield();
}

class Tolva_FMVTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        // The console fixture is set up first and torn down last, around everything the player
        // does.
        Fixture::SetUp();
        std::string const szMovie = AV::StandIn_WriteMovieFile(2.0, 64, 32);
        m_xRoots.WriteBundleFile("fmv/intro.mp4", std::vector<unsigned char>(szMovie.begin(), szMovie.end()));
        Tolva_FMV::Test_Reset();
        Tolva_FMV::Initialise();
        g_xStarted = Started();
        g_uEnded = 0;
        Tolva_FMV::s_pfnPrePlayCallback = &RecordStart;
        Tolva_FMV::s_pfnPostPlayCallback = &RecordEnd;
    }
    void TearDown() override
    {
        // Unhooked before the reset, so nothing the reset does to a leftover movie can reach the
        // recorders.
        Tolva_FMV::s_pfnPrePlayCallback = nullptr;
        Tolva_FMV::s_pfnPostPlayCallback = nullptr;
        Tolva_FMV::Test_Reset();
        Tolva_VideoToTexture_System::Reset();
        Fixture::TearDown();
    }
    // Updates until the movie plays (its tracks load on the asset's thread).
    static void UpdateUntilPlaying()
    {
        // Also stops when the video is gone. The ASSERT below returns from this helper alone, so
        // the calling test carries on after a failure here.
        while (Tolva_FMV::GetVideo() && Tolva_FMV::GetVideo()->m_iState != Video::STATE_PLAYING)
        {
            ASSERT_TRUE(Tolva_FMV::NonBlocking_Update(nullptr));
            std::this_thread::yield();
        }
    }

    Tolva_TestContentRoots m_xRoots;
};

TEST_F(Tolva_FMVTest, OneMovieAtATimeFromStartToEnd)
{
    EXPECT_FALSE(Tolva_FMV::IsPlaying());
    ASSERT_TRUE(Tolva_FMV::NonBlocking_BeginPlay("intro", Tolva_FMV::kiCurrentLanguage, 0.5f,
                                                 Video::RENDER_OPTION_LETTERBOX, false, 0, 0));
    EXPECT_TRUE(Tolva_FMV::IsPlaying());
    // kiCurrentLanguage is a request, not a track number: the player reports the language it was
    // resolved to.
    EXPECT_EQ(Tolva_FMV::GetSoundTrack(), Tolva_LocalisedText::GetCurrentLanguage());
    EXPECT_EQ(g_xStarted.iRenderOption, Video::RENDER_OPTION_LETTERBOX);
    // A second play is refused and the first one kept.
    Video const* pxFirst = Tolva_FMV::GetVideo();
    EXPECT_FALSE(Tolva_FMV::NonBlocking_BeginPlay("intro", 0, 0.5f, 2, false, 0, 0));
    EXPECT_EQ(Tolva_FMV::GetVideo(), pxFirst);
    // The refused play must not reach the pre-play callback either, so the count stays at 1.
    EXPECT_EQ(g_xStarted.uCount, 1u);
    UpdateUntilPlaying();
    EXPECT_TRUE(Tolva_FMV::Pause());
    ASSERT_TRUE(Tolva_FMV::NonBlocking_Update(nullptr));
    EXPECT_EQ(Tolva_FMV::GetVideo()->m_iState, Video::STATE_PAUSED);
    EXPECT_TRUE(Tolva_FMV::Resume());
    ASSERT_TRUE(Tolva_FMV::NonBlocking_Update(nullptr));
    // Three seconds is past the end of the two-second movie.
    AV::StandIn_AdvancePlayers(3.0);
    // Starts as true, so the check for false below proves that an update wrote to it.
    bool bErrored = true;
    // The update that sees the end ends the movie; later ones do nothing more.
    while (Tolva_FMV::NonBlocking_Update(&bErrored))
        std::this_thread::yield();
    EXPECT_FALSE(bErrored);
    EXPECT_FALSE(Tolva_FMV::IsPlaying());
    EXPECT_TRUE(Tolva_FMV::NonBlocking_IsFinished());
    EXPECT_EQ(g_uEnded, 1u);
    EXPECT_FALSE(Tolva_FMV::NonBlocking_Update(&bErrored));
    EXPECT_EQ(g_uEnded, 1u);
    EXPECT_FALSE(Tolva_FMV::Pause());
}

TEST_F(Tolva_FMVTest, ASkipCountsAfterTheMinimumAndEndsTheMovieOneUpdateLater)
{
    ASSERT_TRUE(Tolva_FMV::NonBlocking_BeginPlay("intro", 0, 1.0f, 2, false, 0, 0));
    UpdateUntilPlaying();
    Tolva_Input_TestSupport::TestController xController(0, 16, 0);
    // Holds the button down for one player update, then releases it and updates the input, so that
    // the next call is a new press and not a held button. Returns whether the movie goes on.
    auto const Press = [&xController]() {
        xController.Set(0, 1.0f);
        bool const bGoesOn = Tolva_FMV::NonBlocking_Update(nullptr);
        xController.Set(0, 0.0f);
        Tolva_Input::Update();
        return bGoesOn;
    };
    // Before the minimum the request is dropped.
    EXPECT_TRUE(Press());
    // The early press is not remembered: the next update still goes on, and a new press is needed
    // later.
    EXPECT_FALSE(Tolva_FMV::IsSkipping());
    EXPECT_TRUE(Tolva_FMV::NonBlocking_Update(nullptr));
    // Brings the movie to its 1.0 s minimum but not to its end at 2 s, so what ends it below is
    // the skip.
    AV::StandIn_AdvancePlayers(1.0);
    EXPECT_TRUE(Press());
    EXPECT_TRUE(Tolva_FMV::IsSkipping());
    EXPECT_TRUE(Tolva_FMV::IsPlaying());
    EXPECT_FALSE(Tolva_FMV::NonBlocking_Update(nullptr));
    EXPECT_FALSE(Tolva_FMV::IsPlaying());

    // Unskippable: the keys do nothing, ForceSkip still ends it.
    ASSERT_TRUE(Tolva_FMV::NonBlocking_BeginPlay("intro", 0, -1.0f, 2, false, 0, 0));
    UpdateUntilPlaying();
    AV::StandIn_AdvancePlayers(1.0);
    EXPECT_TRUE(Press());
    EXPECT_FALSE(Tolva_FMV::IsSkipping());
    Tolva_FMV::ForceSkip();
    EXPECT_FALSE(Tolva_FMV::NonBlocking_Update(nullptr));
}

TEST_F(Tolva_FMVTest, AMovieThatCannotOpenEndsAsAnError)
{
    // Three plays fail here, by an empty name, by bytes that are no movie and by a missing file,
    // yet the post-play callback runs once in all.
    EXPECT_FALSE(Tolva_FMV::NonBlocking_BeginPlay("", 0, 0.0f, 2, false, 0, 0));
    EXPECT_FALSE(Tolva_FMV::NonBlocking_BeginPlayFromBfr("nonsense", 8, 0, 0.0f, 2, false, 0, 0));
    EXPECT_FALSE(Tolva_FMV::Blocking_Play("missing", 0, 0.0f, 2, false, 0, 0));
    EXPECT_FALSE(Tolva_FMV::IsPlaying());
    EXPECT_EQ(g_uEnded, 1u);
}

TEST_F(Tolva_FMVTest, TheConsoleCommandReadsItsOptions)
{
    // The movies named here do not exist, so the command soon returns, but the pre-play callback
    // has by then recorded the options. Options may stand before or after the name and in any
    // letter case; without them the movie is cropped and can be skipped after 0.5 s. With no name
    // nothing starts, and fSkip and uFlags are not compared.
    struct Case
    {
        wchar_t const* wszLine;
        int iRenderOption;
        float fSkip;
        unsigned int uFlags;
        unsigned int uStarted;
    } const axCases[] = {
        {L"GUIMenu.FMV.PlayFullscreen -LETTERBOX missing -skip=2", Video::RENDER_OPTION_LETTERBOX, 2.0f, 0, 1},
        {L"GUIMenu.FMV.PlayFullscreen missing", Video::RENDER_OPTION_CROP, 0.5f, 0, 1},
        {L"GUIMenu.FMV.PlayFullscreen first -loop -StretchToFit second", Video::RENDER_OPTION_STRETCHTOFIT, 0.5f, 1, 1},
        {L"GUIMenu.FMV.PlayFullscreen -crop -skip=-1", -1, 0.0f, 0, 0},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(std::wstring(rxCase.wszLine).size());
        g_xStarted = Started();
        bool bResult = false;
        // Both the return value and bResult are true even where the movie is missing or no name
        // was given.
        EXPECT_TRUE(Tolva_CommandConsole::Execute(rxCase.wszLine, &bResult));
        EXPECT_TRUE(bResult);
        EXPECT_EQ(g_xStarted.uCount, rxCase.uStarted);
        EXPECT_EQ(g_xStarted.iRenderOption, rxCase.iRenderOption);
        if (rxCase.uStarted)
        {
            EXPECT_FLOAT_EQ(Tolva_FMV::GetTimeBeforeSkipAllowed(), rxCase.fSkip);
            EXPECT_EQ(g_xStarted.uFlags, rxCase.uFlags);
        }
    }
    // An unskippable movie plays to its end (the display's clock moves a
    // quarter second a frame), whatever the keys say.
    Tolva_FMV::s_pfnUpdateCallback = &StepTheClock;
    Tolva_Input_TestSupport::TestController xController(0, 16, 0);
    // Pressed before the command, because the command blocks until the movie has ended.
    xController.Set(0, 1.0f);
    // Cleared so that the 1 expected below counts this movie and not the failed ones above.
    g_uEnded = 0;
    EXPECT_TRUE(Tolva_CommandConsole::Execute(L"GUIMenu.FMV.PlayFullscreen intro -skip=-1"));
    EXPECT_FALSE(Tolva_FMV::IsSkipping());
    EXPECT_EQ(g_uEnded, 1u);
    EXPECT_FALSE(Tolva_FMV::IsPlaying());
}

TEST_F(Tolva_FMVTest, ThePlayMessageIsCheckedBeforeItPlays)
{
    // Builds a payload with the name at byte 0, the option at 64, skip at 65, loop at 66 and the
    // four-byte channel at 68. The zero fill ends the name and leaves byte 67 at 0.
    auto const Payload = [](char const* szName, unsigned char ucOption, unsigned char ucSkip, unsigned char ucLoop,
                            unsigned int uChannel) {
        std::vector<unsigned char> aucData(Tolva_FMV::kuPlayMessageBytes, 0);
        std::memcpy(aucData.data(), szName, std::strlen(szName));
        aucData[64] = ucOption;
        aucData[65] = ucSkip;
        aucData[66] = ucLoop;
        std::memcpy(aucData.data() + 68, &uChannel, 4);
        return aucData;
    };
    std::vector<unsigned char> aucUnterminated = Payload("x", 1, 0, 0, 0);
    // Fills the whole name field, leaving no zero inside it.
    std::memset(aucUnterminated.data(), 'a', Tolva_FMV::kuPlayMessageNameBytes);
    std::vector<unsigned char> aucShort = Payload("missing", 1, 0, 0, 0);
    // One byte short of kuPlayMessageBytes.
    aucShort.pop_back();
    struct Case
    {
        char const* szName;
        std::vector<unsigned char> aucData;
        unsigned int uStarted;
    } const axCases[] = {
        {"a skip byte of 0 skips at once", Payload("missing", 1, 0, 1, 0x1234u), 1},
        {"a name without its terminator", aucUnterminated, 0},
        {"a short payload", aucShort, 0},
        {"a name that leads out of the movie folder", Payload("../secret", 1, 0, 0, 0), 0},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        g_xStarted = Started();
        // Emptied for every case, so the refusal line looked for below cannot come from an earlier
        // one.
        Tolva_CommandConsole_TestSupport::ClearStore();
        Tolva_Message xMessage;
        xMessage.usMsgID = 227;
        xMessage.uDataSize = unsigned(rxCase.aucData.size());
        // The message points into the case's own vector, which outlives the call.
        xMessage.pData = const_cast<unsigned char*>(rxCase.aucData.data());
        Tolva_FMV::HandleMessage(&xMessage);
        EXPECT_EQ(g_xStarted.uCount, rxCase.uStarted);
        if (rxCase.uStarted)
        {
            EXPECT_EQ(g_xStarted.iRenderOption, 1);
            EXPECT_EQ(g_xStarted.uFlags, Video::kuFlagLooped);
            EXPECT_EQ(g_xStarted.uChannel, 0x1234u);
            EXPECT_FLOAT_EQ(Tolva_FMV::GetTimeBeforeSkipAllowed(), 0.0f);
        }
        else
            EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("play-movie message"));
    }
}
}  // namespace tolva_fmv_test
