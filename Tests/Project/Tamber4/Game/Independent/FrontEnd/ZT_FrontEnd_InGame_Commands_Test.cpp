// The pause and game-over pages' console commands run as console lines: the
// collectible readouts (types past 8 refused, found limited to total, a
// translated format with other conversions printed as written), the ways
// out of the pause pages, the in-game video's own resume, and the game-over
// page's subtitle and quit.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame_GameOver.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame_Pause.h"
#include "Tests/Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame_TestFake.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_FMVElement.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <gtest/gtest.h>

#include <string>

namespace zt_frontend_ingame_commands_test
{
using Pause = ZT_FrontEnd_InGame_Pause;
using GameOver = ZT_FrontEnd_InGame_GameOver;

// Collect is handed to the console as a plain function pointer and cannot carry state, so the
// printed text gathers here. Run empties it before each line, which keeps one command's output out
// of the next comparison.
std::wstring g_xOutput;
void Collect(wchar_t const* wszText) { g_xOutput += wszText; }

// Runs the real pause and game-over commands through the real console, with m_xGame standing in
// for the game: a test sets the fake's fields, runs a line, then reads the printed text, the
// command's result or what the fake recorded. The console is initialised before commands are
// added, and teardown removes them before shutting it down.
class FrontEndInGameCommandsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_GUIMenu_System::Reset();
        ZT_FrontEnd_InGame::Test_Reset();
        Tolva_CommandConsole::EarlyInitialise();
        Pause::AddCommands();
        Pause::AddVariables();
        GameOver::AddCommands();
        ZT_FrontEnd_InGame_Neighbours::Set(&m_xGame);
        // These statics outlive a test, so a value left behind would change the next one. A
        // leftover s_bCollectibleViewerWasOpenedInGame, for example, would make a back request
        // resume a game that this test never paused.
        Pause::s_bCollectibleViewerWasOpenedInGame = false;
        Pause::s_bRemoteResumed = false;
        GameOver::s_uGameOverSubtitleTextHashID = 0;
    }
    void TearDown() override
    {
        // The fake is a member of the fixture and dies with it, so the front end has to let go of
        // the pointer here.
        ZT_FrontEnd_InGame_Neighbours::Set(nullptr);
        Pause::RemoveCommandsAndVariables();
        GameOver::RemoveCommands();
        Tolva_CommandConsole::Shutdown();
        ZT_FrontEnd_InGame::Test_Reset();
        Tolva_GUIMenu_System::Reset();
    }
    // Execute's return value and the command's own result are separate. A refused type 9 still
    // passes the EXPECT_TRUE here and reports its refusal only through pbResult.
    static std::wstring Run(wchar_t const* wszLine, bool* pbResult = nullptr)
    {
        g_xOutput.clear();
        EXPECT_TRUE(Tolva_CommandConsole::Execute(wszLine, pbResult, &Collect, uTOLVA_CONSOLE_CLASS_DEVELOPMENT)) << wszLine;
        return g_xOutput;
    }
    ZT_FrontEnd_InGame_TestFake m_xGame;
};

TEST_F(FrontEndInGameCommandsTest, CollectibleReadoutsRefuseTypesPastEightAndKeepToTheirFormat)
{
    // Type 8 is the last one accepted, so its totals sit on the boundary that type 9 crosses in
    // the cases below.
    m_xGame.m_auTotal[8] = 4;
    m_xGame.m_auFound[8] = 9; // more found than there are: shown as the total
    m_xGame.m_auTotal[2] = 3;
    m_xGame.m_auFound[2] = 1;
    struct Case
    {
        wchar_t const* wszFormat; // the "Menu" progress format (null: none)
        wchar_t const* wszLine;
        bool bResult;
        wchar_t const* wszPrinted;
    };
    // A format is filled in only when it fits two integers: %s would read a number as a pointer
    // and a third %d has no argument, so both come out unformatted. 4294967295 is the largest
    // 32-bit unsigned value; a bound check that added one first would wrap to 0 and let it
    // through. The line without an argument prints its help and still succeeds.
    Case const kaxCases[] = {
        {L"%d/%d", L"Frontend.InGame.Pause.PopulateCollectibleProgressByType 8", true, L"4/4"},
        {L"%d of %d", L"Frontend.InGame.Pause.PopulateCollectibleProgressByType 2", true, L"1 of 3"},
        {L"%s of %d", L"Frontend.InGame.Pause.PopulateCollectibleProgressByType 2", true, L"%s of %d"},
        {L"%d/%d/%d", L"Frontend.InGame.Pause.PopulateCollectibleProgressByType 2", true, L"%d/%d/%d"},
        {nullptr, L"Frontend.InGame.Pause.PopulateCollectibleProgressByType 2", true, L""},
        {L"%d/%d", L"Frontend.InGame.Pause.PopulateCollectibleProgressByType 9", false, L""},
        {L"%d/%d", L"Frontend.InGame.Pause.PopulateCollectibleProgressByType 4294967295", false, L""},
        {L"%d/%d", L"Frontend.InGame.Pause.PopulateNumCollectibleByType 8", true, L"4"},
        {L"%d/%d", L"Frontend.InGame.Pause.PopulateNumCollectibleByType 9", false, L""},
        {L"%d/%d", L"Frontend.InGame.Pause.PopulateNumCollectibleByType", true,
         L"This function populates the total collectibles for type"},
    };
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(testing::Message() << std::string(rxCase.wszLine, rxCase.wszLine + std::wcslen(rxCase.wszLine)));
        // Without this the null-format case would still find the format of the case before it.
        m_xGame.m_xTexts.clear();
        if (rxCase.wszFormat)
            m_xGame.m_xTexts[Pause::kuProgressFormat] = rxCase.wszFormat;
        // Starts as the opposite of the expected result, so a command that never writes its result
        // fails the check.
        bool bResult = !rxCase.bResult;
        EXPECT_EQ(Run(rxCase.wszLine, &bResult), rxCase.wszPrinted);
        EXPECT_EQ(bResult, rxCase.bResult);
    }
    EXPECT_EQ(Run(L"Frontend.InGame.Pause.HasLevelAnyCollectibles"), L"0"); // no level data
    m_xGame.m_bCollectibleData = true;
    EXPECT_EQ(Run(L"Frontend.InGame.Pause.HasLevelAnyCollectibles"), L"1");
}

TEST_F(FrontEndInGameCommandsTest, TheViewersResumeOnlyWhenTheyPausedThemselves)
{
    // Opened from the pause menu: backing out leaves the game paused.
    m_xGame.m_bAnyPaused = true;
    // With a player already paused the request sends no pause message of its own, so the empty
    // list below covers both the request and the back request.
    ZT_FrontEnd_InGame::RequestCollectibleViewer();
    Run(L"Frontend.InGame.Pause.OnCollectibleViewerBackRequest");
    EXPECT_TRUE(m_xGame.m_abPausedMessages.empty());
    // Opened from play: the first back request resumes, the second does not.
    m_xGame.m_bAnyPaused = false;
    ZT_FrontEnd_InGame::RequestCollectibleViewer();
    // Opening the viewer from play sends its own pause message, true. Dropping it leaves only what
    // the back requests send, where false means resume.
    m_xGame.m_abPausedMessages.clear();
    Run(L"Frontend.InGame.Pause.OnCollectibleViewerBackRequest");
    Run(L"Frontend.InGame.Pause.OnCollectibleViewerBackRequest");
    EXPECT_EQ(m_xGame.m_abPausedMessages, (std::vector<bool>{false}));
    // The tutorial viewer resumes unless its hold page is open.
    m_xGame.m_abPausedMessages.clear();
    Run(L"Frontend.InGame.Pause.OnTutorialViewerBackRequest");
    // The page has to be registered under its hash before the menu system can open it by that
    // hash.
    ZT_FrontEnd_InGame_TestFake::MakePage(Pause::kuTutorialHoldPage);
    Tolva_GUIMenu_System::OpenMenuPage(Pause::kuTutorialHoldPage, false, false);
    Run(L"Frontend.InGame.Pause.OnTutorialViewerBackRequest");
    Run(L"Frontend.InGame.Pause.OnBackRequest");
    // Three back requests give two resumes: the tutorial one before the hold page opened and the
    // plain OnBackRequest. The tutorial one made with the hold page open adds nothing.
    EXPECT_EQ(m_xGame.m_abPausedMessages, (std::vector<bool>{false, false}));
}

TEST_F(FrontEndInGameCommandsTest, ThePageUpdateResumesAfterTheVideoAndTracksTheRemoteResume)
{
    Tolva_GUIMenu_Element_FMV xVideo;
    // Puts the element straight into the widget cache, so no video page is needed. The element is
    // a local and is gone before TearDown empties the cache, so nothing may look it up in between.
    ZT_FrontEnd_InGame::SetGUIMenuElement(STORED_WIDGET_INGAME_VIDEO, GUIMENU_INGAME_VIDEO, &xVideo);
    m_xGame.m_bAnyPaused = true;
    m_xGame.m_bOtherResumed = true;
    ZT_FrontEnd_InGame::SetPauseMenuPage(GUIMENU_INGAME_VIDEO);
    Run(L"Frontend.InGame.Pause.OnUpdate");
    EXPECT_TRUE(m_xGame.m_abPausedMessages.empty()); // still playing
    EXPECT_TRUE(Pause::s_bRemoteResumed);
    m_xGame.m_bVideoDone = true;
    Run(L"Frontend.InGame.Pause.OnUpdate");
    EXPECT_EQ(m_xGame.m_abPausedMessages, (std::vector<bool>{false}));
    // Nobody paused any more: open boxes close and the remote flag drops.
    m_xGame.m_bAnyPaused = false;
    m_xGame.m_bBoxActive = true;
    Run(L"Frontend.InGame.Pause.OnUpdate");
    EXPECT_EQ(m_xGame.m_uBoxCloses, 1u);
    EXPECT_FALSE(Pause::s_bRemoteResumed);
}

TEST_F(FrontEndInGameCommandsTest, GameOverSubtitleAndQuitLeaveTheLevelWithoutAManualExit)
{
    // Starts true so that the refusal has to write false.
    bool bResult = true;
    EXPECT_EQ(Run(L"Frontend.InGame.GameOver.PopulateSubtitleText 0", &bResult), L"");
    EXPECT_FALSE(bResult); // no subtitle: the widget stays empty
    EXPECT_EQ(Run(L"Frontend.InGame.GameOver.PopulateTitleText 0", &bResult), L"");
    EXPECT_FALSE(bResult);
    m_xGame.m_xTexts[0x51u] = L"Mission failed";
    // No game-over page is registered in this test, so the subtitle hash must be stored whether or
    // not a page opens.
    ZT_FrontEnd_InGame::RequestGameOverMenu(0x51u, 5);
    EXPECT_EQ(Run(L"Frontend.InGame.GameOver.PopulateSubtitleText 0", &bResult), L"Mission failed");
    EXPECT_TRUE(bResult);

    m_xGame.m_bFinishing = true;
    m_xGame.m_bCoopWithClient = true;
    Run(L"Frontend.InGame.GameOver.OnInit");
    EXPECT_TRUE(m_xGame.m_bGameOverSave);
    EXPECT_EQ(m_xGame.m_afTimeScales, (std::vector<float>{0.0f}));

    // Pressing quit only raises the confirmation box. The fake keeps the callback, and nothing
    // leaves the level until the test calls it.
    Run(L"Frontend.InGame.GameOver.OnQuitPressed");
    EXPECT_EQ(m_xGame.m_uConfirmText, GameOver::kuQuitConfirmText);
    EXPECT_EQ(m_xGame.m_uConfirmFlags, GameOver::kuQuitConfirmFlags);
    // An ASSERT, because the next step calls through this pointer.
    ASSERT_NE(m_xGame.m_pfnConfirm, nullptr);
    m_xGame.m_pfnConfirm(); // confirmed
    EXPECT_EQ(m_xGame.m_uManualExits, 1u);
    // One call is counted above, yet the flag reads false: quitting from game over is not recorded
    // as a manual exit.
    EXPECT_FALSE(m_xGame.WasManualExit());
}
} // namespace zt_frontend_ingame_commands_test
