// The game core's movie and cutscene calls: the start-up's logo plays for
// its frames (and start-up goes on at once without one, or with a damaged
// one), the front end's cutscene bars and the movie hooks of early
// start-up, with the calls the start-up state makes.
#include "Project/Tamber4/Game/Independent/Core/ZT_Core_Movies.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Levels/ZT_Levels.h"
#include "Tests/Project/Tamber4/Game/Independent/Core/ZT_TestBlueprints.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tests/Tolva/Independent/FileAccess/Tolva_TestContentRoots.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Core/Tolva_CallTrace.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_System.h"
#include "Tolva/Independent/FMV/Tolva_FMV.h"
#include "Tolva/Independent/FMV/Tolva_FMVSubtitles.h"
#include "Tolva/Independent/FMV/Tolva_VideoToTexture.h"
#include "Tolva/Independent/FileAccess/Tolva_AsyncLoader.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_System.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

namespace ZT_Core_Movies_Test
{
using Log = std::vector<std::string>;
// Guards the log, since traced calls can arrive from the start-up's loading threads while the test
// reads it.
std::mutex g_xLogMutex;
Log g_axLog;

// Only the calls these tests are about: other systems' traced calls (and
// those of the start-up threads) are left out.
bool IsWatched(std::string const& rszCall)
{
    for (char const* szPrefix : {"Tolva_FMV::", "Tolva_Render::", "Tolva_Cutscene_System::", "ZT_FrontEnd::", "ZT_DLC_System::",
                                 "Tolva_VideoToTexture_System::", "Tolva_GUIMenu_System::", "Tolva_Audio_Systems_Manager::"})
        if (rszCall.rfind(szPrefix, 0) == 0)
            return true;
    return false;
}

void Record(char const* szCall)
{
    std::lock_guard<std::mutex> xLock(g_xLogMutex);
    if (IsWatched(szCall))
        g_axLog.push_back(szCall);
}

// Hands over the log and empties it under one lock, so no call from another thread is lost between
// reading and clearing. Each check therefore sees what was called since the last take.
Log TakeLog()
{
    std::lock_guard<std::mutex> xLock(g_xLogMutex);
    Log axLog;
    axLog.swap(g_axLog);
    return axLog;
}

// The render frame without a renderer: written down as the engine's calls.
class RecordingFrame final : public ZT_Core_MovieNeighbours
{
public:
    void BeginFrame() override { Record("Tolva_Render::BeginFrame()"); }
    // The text is chosen by the argument, so a frame that is drawn but not presented would show up
    // as a different call.
    void EndFrame(bool bPresent) override { Record(bPresent ? "Tolva_Render::EndFrame(true)" : "Tolva_Render::EndFrame(false)"); }
    void UpdateMenus() override { Record("Tolva_GUIMenu_System::Update(false)"); }
    void RenderMenus() override { Record("Tolva_GUIMenu_System::Render()"); }
    void UpdateSound() override { Record("Tolva_Audio_Systems_Manager::Update()"); }
    bool HaveOtherPlayersFinishedMovie() const override { return m_bOthersFinished; }
    // Set by a test to play the part of the other players in a multiplayer game.
    bool m_bOthersFinished = false;
};

// Connects the recording frame and the trace sink around each test. The movie player runs on its
// stub, so a movie "plays" for as long as a test leaves the flag raised.
class ZT_CoreMoviesTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        ZT_Core::Test_Reset();
        ZT_Game::Test_Reset();
        Tolva_FMV::Test_Reset();
        // These tests drive "playing" through the stub flag.
        Tolva_FMV::Test_UseStubPlayer(true);
        Tolva_Cutscene_System::Test_ResetWidescreenRatio();
        Tolva_AsyncLoader::Test_SetState(Tolva_AsyncLoader::STATE_IDLE);
        // The core keeps a pointer to this member, which is why the tear-down sets it back to null
        // before the fixture is destroyed.
        ZT_Core_MovieNeighbours::Set(&m_xFrame);
        // The result is dropped on purpose: this empties the log of whatever an earlier test left,
        // just before the sink is connected.
        TakeLog();
        Tolva_CallTrace::SetSink(&Record);
    }
    void TearDown() override
    {
        // Runs for every test, including those that never entered the state or have already left
        // it, so Exit has to cope with both. The sink is still connected here, and the next test's
        // set-up clears what this records.
        m_xStartup.Exit();
        Tolva_CallTrace::SetSink(nullptr);
        ZT_Core_MovieNeighbours::Set(nullptr);
        ZT_Core::Shutdown();
        ZT_Core::Test_Reset();
        ZT_Game::Test_Reset();
        Tolva_FMV::Test_Reset();
        Tolva_Cutscene_System::Test_ResetWidescreenRatio();
        Fixture::TearDown();
    }

    // A movie file of that size: its file-type box first unless bDamaged.
    void WriteLogo(unsigned int uBytes, bool bDamaged)
    {
        std::vector<unsigned char> aucFile(uBytes, 0x5A);
        // The box is a four-byte big-endian size of 8 followed by its type. The literal is split
        // after \x08 because the f of ftyp is a hex digit and would be read as part of the escape.
        // The length is given as 8 because the text begins with zero bytes, and the size test
        // keeps the copy inside a very small file.
        if (!bDamaged && uBytes >= 8)
            std::copy_n("\0\0\0\x08" "ftyp", 8, aucFile.begin());
        m_xRoots.WriteBundleFile("FMV/vantor.mp4", aucFile);
    }
    bool FrontEndPending() const { return ZT_Core::GetPendingGameState() == ZT_Core::GetFrontEndState(); }

    // Members are destroyed in reverse order, so the start-up state goes first, while the content
    // roots and the frame it may use still exist.
    Tolva_TestContentRoots m_xRoots;
    RecordingFrame m_xFrame;
    ZT_Core_GameState_Startup_Game m_xStartup;
};

// The update waits for an opening movie's file, so its frames never follow
// the loading thread.
Log const kaxLogoFrame = {"Tolva_FMV::NonBlocking_Update(nullptr)", "Tolva_FMV::NonBlocking_WaitForOpen()", "Tolva_Render::BeginFrame()",
                          "Tolva_FMV::NonBlocking_Render(true)", "Tolva_Render::EndFrame(true)"};
// The trace shows arguments as the calling code spells them, so names such as pucMovie and plain
// values stand side by side in the expected text.
std::string const kszBegin = "Tolva_FMV::NonBlocking_BeginPlayFromBfr(pucMovie, uBytes, 0, -1.0f, true, false, 0, 0)";
std::string const kszLoadHeaders = "ZT_DLC_System::LoadDLCHeadersBlocking()";
std::string const kszStartLoad = "ZT_FrontEnd::StartFrontEndLoad()";

TEST_F(ZT_CoreMoviesTest, TheLogoPlaysForItsFramesThenStartUpGoesOn)
{
    struct Case
    {
        char const* szName;
        bool bWrite;
        bool bDamaged;
        unsigned int uFrames; // frames the player keeps playing
        bool bBegun;          // the movie was handed to the player
        bool bSkippedLine;
    };
    // uFrames is how long the stub keeps playing once a movie has begun. The first two rows have 3
    // there but never begin, so no frame may be drawn for them.
    Case const axCases[] = {
        {"no logo", false, false, 3, false, false},
        {"a damaged logo", true, true, 3, false, true},
        {"a logo that ends at once", true, false, 0, true, false},
        {"a logo of one frame", true, false, 1, true, false},
        {"a logo of three frames", true, false, 3, true, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // Removing a file that does not exist is no error, so this also works in the first round.
        // It keeps the logo of one row from serving the next.
        std::filesystem::remove(m_xRoots.Bundle() + "/FMV/vantor.mp4");
        if (rxCase.bWrite)
            WriteLogo(4096, rxCase.bDamaged);
        // Every row ends with the front end pending, so this has to be cleared or the next row's
        // checks for it would see the old value.
        ZT_Core::SetPendingGameState(nullptr);
        // All bits are set so that the change to 0 made by Enter can be seen.
        Tolva_FMV::SetAudioUpdateFlags(~0u);
        Tolva_CommandConsole_TestSupport::ClearStore();
        TakeLog();

        m_xStartup.Enter();
        EXPECT_EQ(TakeLog(), (Log{"Tolva_FMV::SetAudioUpdateFlags(0)"}));
        EXPECT_EQ(Tolva_FMV::GetAudioUpdateFlags(), 0u);

        // The player would play whatever it is handed: for the case's frames.
        Tolva_FMV::s_bStubIsPlaying = true;
        // Handles the frames during which the logo plays. With uFrames at 3 it runs three times:
        // the first Execute hands the movie over and draws a frame, the other two just draw. A
        // logo of 0 frames skips the loop and is begun and ended by the Execute after it.
        for (unsigned int uFrame = 0; rxCase.bBegun && uFrame < rxCase.uFrames; ++uFrame)
        {
            m_xStartup.Execute();
            Log axExpected = uFrame == 0 ? Log{kszBegin} : Log{};
            axExpected.insert(axExpected.end(), kaxLogoFrame.begin(), kaxLogoFrame.end());
            EXPECT_EQ(TakeLog(), axExpected) << "frame " << uFrame;
            EXPECT_FALSE(FrontEndPending());
            EXPECT_FALSE(m_xStartup.IsMovieFinished());
        }
        // The logo ends; without one (or with a damaged one) nothing of the
        // start-up's is playing, whatever the player says.
        if (rxCase.bBegun)
            Tolva_FMV::s_bStubIsPlaying = false;
        // The frame on which the start-up finds nothing playing draws nothing: it goes straight on
        // to the downloadable content headers and the front end's load.
        m_xStartup.Execute();
        // The hand-over is still to come in two cases: a logo of 0 frames, for which the loop did
        // not run, and a damaged one, which is handed over and refused in the same frame. A logo
        // of one frame or more was begun inside the loop, and with no logo there is nothing to
        // hand over.
        bool const bBeginNow = (rxCase.bBegun && rxCase.uFrames == 0) || rxCase.bDamaged;
        Log axExpected = bBeginNow ? Log{kszBegin} : Log{};
        axExpected.push_back(kszLoadHeaders);
        axExpected.push_back(kszStartLoad);
        EXPECT_EQ(TakeLog(), axExpected);
        EXPECT_TRUE(m_xStartup.IsMovieFinished());
        // A movie that has ended, was refused or never existed must not leave its file's bytes
        // behind.
        EXPECT_EQ(m_xStartup.GetMovieBytes(), 0u);
        EXPECT_TRUE(FrontEndPending());
        bool bSkippedLine = false;
        // The message may stand anywhere among the console's lines, so all of them are searched.
        // It must appear for the damaged logo and for no other row.
        for (std::wstring const& rxLine : Tolva_CommandConsole_TestSupport::TakeLines())
            bSkippedLine = bSkippedLine || rxLine.find(L"holds no movie: skipped") != std::wstring::npos;
        EXPECT_EQ(bSkippedLine, rxCase.bSkippedLine);
        m_xStartup.Exit();
        Tolva_FMV::s_bStubIsPlaying = false;
    }
}

// Without a logo of its own the start-up does not wait on another movie.
TEST_F(ZT_CoreMoviesTest, WithoutALogoAPlayingMovieIsNotWaitedFor)
{
    Tolva_FMV::s_bStubIsPlaying = true;
    m_xStartup.Enter();
    m_xStartup.Execute();
    EXPECT_TRUE(FrontEndPending());
    // The stub says that a movie is playing, but it is not the start-up's own, and this is the
    // flag that tells the two apart.
    EXPECT_FALSE(ZT_Core_Movies::IsLogoBegun());
}

TEST_F(ZT_CoreMoviesTest, TheFrontEndFramesCutscenesSixteenByNineUntilItIsLeft)
{
    // A state that adds nothing of its own, to stand for anywhere but the front end. It is local
    // to the test, and the last step moves on to the front end, so it is no longer the current
    // state when it goes out of scope.
    class Elsewhere final : public ZT_Core_GameState
    {
    public:
        Elsewhere() : ZT_Core_GameState(91, "Elsewhere") {}
    } xElsewhere;
    struct Step
    {
        char const* szName;
        ZT_Core_GameState* pxState;
        Log xCalls;
        float fRatio;
    };
    // Each frame's platform update asks the front end about the pointer.
    char const* const szCursor = "ZT_FrontEnd::ShouldDisplayCursor()";
    // The ratio changes when the front end is entered or left, ahead of the cursor call of the
    // same frame. The first step enters a state that is not the front end with none before it, so
    // no ratio is set and the reset value of 2.35 stays.
    Step const axSteps[] = {
        {"before the front end", &xElsewhere, {szCursor}, 2.35f},
        {"entering the front end", ZT_Core::GetFrontEndState(), {"Tolva_Cutscene_System::SetWidescreenRatio(kfFrontEndWidescreenWidth, kfFrontEndWidescreenHeight)", szCursor}, 16.0f / 9.0f},
        {"leaving it", &xElsewhere, {"Tolva_Cutscene_System::SetWidescreenRatio(kfLevelWidescreenWidth, kfLevelWidescreenHeight)", szCursor}, 2.35f},
        {"back again", ZT_Core::GetFrontEndState(), {"Tolva_Cutscene_System::SetWidescreenRatio(kfFrontEndWidescreenWidth, kfFrontEndWidescreenHeight)", szCursor}, 16.0f / 9.0f},
    };
    for (Step const& rxStep : axSteps)
    {
        SCOPED_TRACE(rxStep.szName);
        ZT_Core::SetPendingGameState(rxStep.pxState);
        EXPECT_TRUE(ZT_Core::MainLoop());
        EXPECT_EQ(TakeLog(), rxStep.xCalls);
        // 16/9 has no exact float value, hence the comparison with a tolerance.
        EXPECT_FLOAT_EQ(Tolva_Cutscene_System::GetWidescreenRatio(), rxStep.fRatio);
    }
}

TEST_F(ZT_CoreMoviesTest, EnteringTheIntroMovieStateBeginsTheLevelsMovieWhenItShould)
{
    Log const axBegun = {"Tolva_FMV::SetAudioUpdateFlags(0)",
                         "Tolva_FMV::NonBlocking_BeginPlay(szMovie, iLanguage, 0.0f, true, false, 0, Tolva_GetHashID(\"FMV\"))"};
    struct Case
    {
        char const* szName;
        bool bPlay, bOutro;
        unsigned int uMode;
        bool bHostSkip, bOthersFinished;
        char const* szIntro;
        bool bBegins;
    };
    // From the second refusal on, each row spoils one condition of the intro row: the game mode,
    // the host's skip, the other players or the movie's name. The outro row has an empty intro and
    // still begins, because the outro flag makes the state read the other property.
    Case const axCases[] = {
        {"the intro", true, false, GAMEMODE_CAMPAIGN, false, false, "FMV\\intro.mp4", true},
        {"the outro", true, true, GAMEMODE_CAMPAIGN, false, false, "", true},
        {"not asked to play", false, false, GAMEMODE_CAMPAIGN, false, false, "FMV\\intro.mp4", false},
        {"another kind of game", true, false, GAMEMODE_SURVIVAL, false, false, "FMV\\intro.mp4", false},
        {"the host skipped", true, false, GAMEMODE_CAMPAIGN, true, false, "FMV\\intro.mp4", false},
        {"the others have seen it", true, false, GAMEMODE_CAMPAIGN, false, true, "FMV\\intro.mp4", false},
        {"a level without an intro", true, false, GAMEMODE_CAMPAIGN, false, false, nullptr, false},
        {"a level named with an empty intro", true, false, GAMEMODE_CAMPAIGN, false, false, "", false},
    };
    // The running level is the level blueprint of the base mission hash.
    constexpr unsigned int kuLevel = Tolva_GetHashID("M01");
    ZT_Settings::SetBaseMissionHashID(kuLevel);
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // The blueprints are set up and shut down within each round, so an intro name given in one
        // row cannot survive into a row that has none.
        Tolva_Blueprint_System::Initialise();
        Tolva_Blueprint& rxLevel = ZT_TestBlueprints::Add(ZT_Levels::kuLevelBlueprintType, kuLevel);
        // A null name leaves the property out altogether, while an empty one sets it to nothing.
        // Both must count as a level without an intro.
        if (rxCase.szIntro)
            ZT_TestBlueprints::Set(rxLevel, "IntroFMV", Tolva_String(rxCase.szIntro));
        ZT_TestBlueprints::Set(rxLevel, "OutroFMV", Tolva_String("FMV\\outro.mp4"));
        ZT_Settings::SetGameMode(rxCase.uMode);
        ZT_Game::SetHostRequestedFMVSkip(rxCase.bHostSkip);
        m_xFrame.m_bOthersFinished = rxCase.bOthersFinished;
        Tolva_FMV::SetAudioUpdateFlags(0xFFu);
        EXPECT_EQ(ZT_Core_Movies::OnIntroMovieEnter(rxCase.bPlay, rxCase.bOutro), rxCase.bBegins);
        EXPECT_EQ(TakeLog(), rxCase.bBegins ? axBegun : Log{});
        // The game's skip test stands in for the player's keys until the
        // state is left.
        EXPECT_EQ(Tolva_FMV::s_bAllowDefaultSkipBehaviour, !rxCase.bBegins);
        EXPECT_EQ(Tolva_FMV::s_pfnUpdateCallback, rxCase.bBegins ? &ZT_Actor_InputHandler::UpdateFMVSkipCallback : nullptr);
        // Also called for the rows that began nothing, where it must leave the default skipping
        // and the empty callback as they are.
        ZT_Core_Movies::OnIntroMovieExit();
        EXPECT_TRUE(Tolva_FMV::s_bAllowDefaultSkipBehaviour);
        EXPECT_EQ(Tolva_FMV::s_pfnUpdateCallback, nullptr);
        Tolva_Blueprint_System::Shutdown();
    }
    ZT_Levels::Test_Reset();
    ZT_Settings::Test_Reset();
    m_xFrame.m_bOthersFinished = false;
}

TEST_F(ZT_CoreMoviesTest, TheMoviesLanguageIsTheGamesButOneTrackServesFourteenToSixteen)
{
    struct Case
    {
        unsigned int uLanguage;
        bool bOverride;
        int iExpected;
    };
    // Languages 14, 15 and 16 share track 6, and their neighbours 13 and 17 keep their own number,
    // which pins both ends of the range. The override gives 0 whatever the language: 15 with it
    // yields 0 and not 6, so it takes precedence over the shared track.
    for (Case const& rxCase : {Case{0, false, 0}, Case{3, false, 3}, Case{13, false, 13}, Case{14, false, 6},
                               Case{15, false, 6}, Case{16, false, 6}, Case{17, false, 17}, Case{3, true, 0},
                               Case{15, true, 0}})
        EXPECT_EQ(ZT_Core_Movies::GetMovieLanguage(rxCase.uLanguage, rxCase.bOverride), rxCase.iExpected)
            << rxCase.uLanguage << " " << rxCase.bOverride;
}

// Only its address matters: it gives the state's exit a callback to take out.
void SkipCallback() {}

TEST_F(ZT_CoreMoviesTest, TheIntroMovieStatePlaysFramesUntilNothingPlays)
{
    // The order counts. Movie, menus and sound are updated before the frame begins, then the
    // picture is drawn with the menus and the subtitles after it, so that these lie on top.
    Log const axFrame = {"Tolva_FMV::NonBlocking_Update(nullptr)", "Tolva_GUIMenu_System::Update(false)",
                         "Tolva_Audio_Systems_Manager::Update()", "Tolva_Render::BeginFrame()",
                         "Tolva_FMV::NonBlocking_Render(false)", "Tolva_GUIMenu_System::Render()",
                         "Tolva_VideoToTexture_System::Render_Subtitles()", "Tolva_Render::EndFrame(true)"};
    // The skip is requested before the frame, which is still drawn in full. The game moves on in a
    // later frame, once it finds that nothing is playing.
    Log axForced = {"Tolva_FMV::ForceSkip()"};
    axForced.insert(axForced.end(), axFrame.begin(), axFrame.end());
    struct Case
    {
        char const* szName;
        bool bPlaying;
        bool bOthersFinished;
        Log xCalls;
        bool bNextState;
    };
    Case const axCases[] = {
        {"a movie plays", true, false, axFrame, false},
        {"every other player has finished it", true, true, axForced, false},
        {"nothing plays", false, false, {}, true},
    };
    ZT_Game_GameState_Intro_FMV* const pxIntro = ZT_Game::GetIntroFMVState();
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // Cleared in each round so that a pending state seen afterwards was requested by this
        // row's Execute.
        ZT_Game::SetPendingGameState(nullptr);
        Tolva_FMV::s_bStubIsPlaying = rxCase.bPlaying;
        m_xFrame.m_bOthersFinished = rxCase.bOthersFinished;
        pxIntro->Execute(0.0f);
        EXPECT_EQ(TakeLog(), rxCase.xCalls);
        EXPECT_EQ(ZT_Game::GetPendingGameState() == ZT_Game::GetStartingPlayingState(), rxCase.bNextState);
    }
    // Both are put out of their defaults by hand, since the state was never entered here, so that
    // the exit has something to restore.
    Tolva_FMV::s_bAllowDefaultSkipBehaviour = false;
    Tolva_FMV::s_pfnUpdateCallback = &SkipCallback;
    pxIntro->Exit();
    EXPECT_TRUE(Tolva_FMV::s_bAllowDefaultSkipBehaviour);
    EXPECT_EQ(Tolva_FMV::s_pfnUpdateCallback, nullptr);
    ZT_Game::SetPendingGameState(nullptr);
}

TEST_F(ZT_CoreMoviesTest, EarlyStartUpInstallsTheMovieHooksAndShutDownTakesThemOut)
{
    // The early step alone is enough for these two, so the late initialisation is not run.
    // Shut-down must then undo them without it.
    ZT_Core::EarlyInitialise();
    EXPECT_EQ(Tolva_VideoToTexture::s_pfnRenderSubtitleCB, &Tolva_FMVSubtitles::RenderSubtitleByTime);
    EXPECT_FALSE(Tolva_PFX_System::s_bClearTemplatesOnReset);
    ZT_Core::Shutdown();
    EXPECT_EQ(Tolva_VideoToTexture::s_pfnRenderSubtitleCB, nullptr);
    EXPECT_TRUE(Tolva_PFX_System::s_bClearTemplatesOnReset);
}

// Refused ratios keep the last one.
TEST(ZT_CoreMoviesRatio, WidescreenRatiosThatAreNotPositiveAreRefused)
{
    // This test has no fixture to do the reset, so it restores the ratio itself at the start and
    // again at the end.
    Tolva_Cutscene_System::Test_ResetWidescreenRatio();
    struct Case
    {
        float fWidth, fHeight;
    };
    // The last pair is positive on both sides, but 1e30 / 1e-30 is 1e60, far beyond a float's
    // range, so the ratio becomes infinite. The check therefore has to look at the quotient as
    // well as at the two numbers.
    for (Case const& rxCase : {Case{16.0f, 0.0f}, Case{-4.0f, 3.0f}, Case{0.0f, 1.0f}, Case{1e30f, 1e-30f}})
    {
        Tolva_Cutscene_System::SetWidescreenRatio(rxCase.fWidth, rxCase.fHeight);
        EXPECT_FLOAT_EQ(Tolva_Cutscene_System::GetWidescreenRatio(), 2.35f) << rxCase.fWidth << ":" << rxCase.fHeight;
    }
    // A proper ratio is still accepted after the refused ones, and 4:3 reads back as about 1.333.
    Tolva_Cutscene_System::SetWidescreenRatio(4.0f, 3.0f);
    EXPECT_FLOAT_EQ(Tolva_Cutscene_System::GetWidescreenRatio(), 4.0f / 3.0f);
    Tolva_Cutscene_System::Test_ResetWidescreenRatio();
}
} // namespace ZT_Core_Movies_Test
