// The end of a level once the game is ending: the playing state finishes
// playing once, with the end message's completed flag and end state; a
// restart leaves the game not ending; the end-game state shows the
// mission-complete page after a success (not after a failure, not when the
// campaign's credits close it).
#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame_MissionComplete.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"
#include "Tests/Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame_TestFake.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"

#include <gtest/gtest.h>

namespace zt_game_levelend_test
{
using Game = ZT_Multiplayer_Game;
using Menus = Tolva_GUIMenu_System;

// The end-of-game lobby message as the match takes it (it sets the
// settings' game-ending flag).
void EndOfGame(unsigned int uCompleted, unsigned int uEndState)
{
    ZT_Multiplayer_EndLevel_Data xEnd;
    xEnd.uCompleted = uCompleted;
    xEnd.uEndState = uEndState;
    ASSERT_TRUE(Game::LobbyClientMessageCallback(Game::kuLobbyMsgEndOfGame, sizeof(xEnd), &xEnd));
}

class Fixture : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Tolva_CommandConsole_TestSupport::Fixture::SetUp();
        ResetAll();
        ZT_FrontEnd_InGame_Neighbours::Set(&m_xFrontEnd);
    }
    void TearDown() override
    {
        ZT_FrontEnd_InGame_Neighbours::Set(nullptr);
        ResetAll();
        Tolva_CommandConsole_TestSupport::Fixture::TearDown();
    }
    static void ResetAll()
    {
        Menus::Reset();
        ZT_FrontEnd_InGame::Test_Reset();
        ZT_Core::Test_Reset();
        ZT_Game::Test_Reset();
        ZT_Game_Core::Test_Reset();
        ZT_Settings::Test_Reset();
        Game::Test_Reset();
    }
    ZT_FrontEnd_InGame_TestFake m_xFrontEnd;
};
} // namespace zt_game_levelend_test

using ZT_GameLevelEndTest = zt_game_levelend_test::Fixture;

TEST_F(ZT_GameLevelEndTest, PlayingFinishesOnceWithTheEndMessageWhenTheGameIsEnding)
{
    using namespace zt_game_levelend_test;
    // Not ending: play goes on.
    ZT_Game::GetPlayingState()->Execute(0.0f);
    EXPECT_EQ(nullptr, ZT_Game::GetPendingGameState());
    struct Case
    {
        unsigned int uCompleted;
        unsigned int uEndState;
        bool bSuccess;
    };
    for (Case const& rxCase : {Case{1, 0, true}, Case{0, 5, false}, Case{7, 2, true}})
    {
        SCOPED_TRACE(rxCase.uEndState);
        ZT_Game::Test_Reset();
        Game::Test_Reset();
        EndOfGame(rxCase.uCompleted, rxCase.uEndState);
        ASSERT_TRUE(ZT_Settings::s_bGameEnding);
        ZT_Game::GetPlayingState()->Execute(0.0f);
        ZT_Game_GameState_FinishingPlaying const* const pxFinishing = ZT_Game::GetFinishingPlayingState();
        EXPECT_EQ(ZT_Game::GetPendingGameState(), pxFinishing);
        EXPECT_EQ(rxCase.bSuccess, pxFinishing->IsSuccess());
        EXPECT_EQ(rxCase.uEndState, pxFinishing->GetEndReason());
        EXPECT_EQ(rxCase.bSuccess, ZT_Game::GetPlayingState()->IsCompleted());
        // Once: a later end message before the state changes keeps the first.
        EndOfGame(rxCase.bSuccess ? 0u : 1u, 9);
        ZT_Game::GetPlayingState()->Execute(0.0f);
        EXPECT_EQ(rxCase.bSuccess, pxFinishing->IsSuccess());
        EXPECT_EQ(rxCase.uEndState, pxFinishing->GetEndReason());
    }
    // A restart (and a new level) starts with the game not ending.
    for (void (*pfnStart)() : {&Game::Reset, &Game::Initialise})
    {
        ZT_Game::Test_Reset();
        EndOfGame(1, 0);
        pfnStart();
        EXPECT_FALSE(ZT_Settings::s_bGameEnding);
        ZT_Game::GetPlayingState()->Execute(0.0f);
        EXPECT_EQ(nullptr, ZT_Game::GetPendingGameState());
    }
}

TEST_F(ZT_GameLevelEndTest, TheEndGameStateShowsTheMissionCompletePageAfterASuccessOnly)
{
    using namespace zt_game_levelend_test;
    struct Case
    {
        bool bSuccess;
        bool bCampaignEnd;
        bool bOpen;
    };
    for (Case const& rxCase : {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}})
    {
        SCOPED_TRACE(testing::Message() << rxCase.bSuccess << rxCase.bCampaignEnd);
        Menus::Reset();
        ZT_FrontEnd_InGame_TestFake::MakePage(ZT_FrontEnd_InGame_MissionComplete::kuPage);
        ZT_FrontEnd_InGame::SetCampaignEndSequence(rxCase.bCampaignEnd);
        ZT_Game::GetFinishingPlayingState()->SetResult(rxCase.bSuccess, 0);
        ZT_Game::GetEndGameState()->Enter();
        EXPECT_EQ(rxCase.bOpen, Menus::IsMenuPageOpenByID(ZT_FrontEnd_InGame_MissionComplete::kuPage));
    }
}
