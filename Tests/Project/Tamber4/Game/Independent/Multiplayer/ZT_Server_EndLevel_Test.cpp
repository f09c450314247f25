// The server's end of level (0x8006): the payloads it refuses, the
// objectives' end of the game on the end-game flag, the match taking the end
// data and the game-ending flag, and the message ignored outside single
// player once the match has its end message.
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Server.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Objective/ZT_Objective_Statistic_Manager.h"
#include "Project/Tamber4/Game/Independent/Entity/Objective/ZT_ServerEntity_Objective.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"
#include "Tests/Project/Tamber4/Game/Independent/Core/ZT_TestBlueprints.h"
#include "Tests/Tolva/Independent/Entity/Objective/Tolva_ObjectiveTestSupport.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <vector>

namespace zt_server_endlevel_test
{
using Objective = ZT_ServerEntity_Objective;
using Manager = ZT_Objective_Statistic_Manager;
using Game = ZT_Multiplayer_Game;

constexpr unsigned int kuBlueprint = 0xE9D0u;

class Fixture : public Tolva_ObjectiveTestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Tolva_ObjectiveTestSupport::Fixture::SetUp();
        Tolva_Blueprint_System::Initialise();
        Tolva_CommandConsole::EarlyInitialise();
        Tolva_CommandConsole_TestSupport::ClearStore();
        ZT_Settings::Test_Reset();
        Game::Test_Reset();
    }
    void TearDown() override
    {
        Game::Test_Reset();
        ZT_Settings::Test_Reset();
        Tolva_CommandConsole::Shutdown();
        Tolva_Blueprint_System::Shutdown();
        Tolva_ObjectiveTestSupport::Fixture::TearDown();
    }
    // A ready challenge objective that the end of the game completes (one
    // report below its target, decided only at the end).
    static Objective* ChallengeBelowTarget(unsigned int uGuid)
    {
        Tolva_Blueprint& rxBlueprint = ZT_TestBlueprints::Add(Objective::kuObjectiveBlueprintType, kuBlueprint);
        ZT_TestBlueprints::Set(rxBlueprint, Manager::kuParamStatistic, 0x5717u);
        ZT_TestBlueprints::Set(rxBlueprint, Manager::kuParamTarget, 5.0f);
        ZT_TestBlueprints::Set(rxBlueprint, Manager::kuParamTargetCoop, 5.0f);
        ZT_TestBlueprints::Set(rxBlueprint, Manager::kuParamSucceedOnTarget, false);
        ZT_TestBlueprints::Set(rxBlueprint, Manager::kuParamSumValues, true);
        ZT_TestBlueprints::Set(rxBlueprint, Manager::kuParamResolveOnTarget, true);
        Objective* const pxObjective = static_cast<Objective*>(Objective::Create(uGuid));
        pxObjective->SetBlueprint(Objective::kuObjectiveBlueprintType, kuBlueprint);
        pxObjective->SetChallenge(true);
        pxObjective->PostLoadInitialise();
        pxObjective->UpdateStatisticsValue(1.0f, 0);
        return pxObjective;
    }
    static bool Deliver(void const* pData, unsigned int uBytes)
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = ZT_Server::kusMsgEndLevel;
        xMessage.pData = const_cast<void*>(pData);
        xMessage.uDataSize = uBytes;
        return ZT_Server::MessageHandler(&xMessage);
    }
};
} // namespace zt_server_endlevel_test

using ZT_ServerEndLevelTest = zt_server_endlevel_test::Fixture;

// No payload does nothing; a payload of another length than the end
// message's 20 bytes is refused with a console line and changes nothing.
TEST_F(ZT_ServerEndLevelTest, AMissingOrOddPayloadEndsNothing)
{
    using namespace zt_server_endlevel_test;
    unsigned char aucBytes[24] = {1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0};
    struct Case
    {
        void const* pData;
        unsigned int uBytes;
        bool bLine;
    };
    for (Case const& rxCase : {Case{nullptr, 0, false}, Case{aucBytes, 0, false}, Case{aucBytes, 1, true}, Case{aucBytes, 19, true},
                               Case{aucBytes, 21, true}, Case{aucBytes, 24, true}})
    {
        SCOPED_TRACE(rxCase.uBytes);
        Tolva_CommandConsole_TestSupport::ClearStore();
        EXPECT_TRUE(Deliver(rxCase.pData, rxCase.uBytes));
        EXPECT_EQ(rxCase.bLine, Tolva_CommandConsole_TestSupport::StoredLinesContain("end of level refused"));
        EXPECT_FALSE(Game::HasEndGameMessageReceived());
        EXPECT_EQ(Game::kuNotEnded, Game::GetEndGameState());
        EXPECT_FALSE(ZT_Settings::s_bGameEnding);
    }
}

// The end-game flag (the first byte) ends the objectives' game; either way
// the match takes the end data (received, its end state, the message kept)
// and the game is ending.
TEST_F(ZT_ServerEndLevelTest, TheEndGameFlagEndsTheObjectivesAndTheMatchTakesTheEndData)
{
    using namespace zt_server_endlevel_test;
    for (bool const bEndGame : {false, true})
    {
        SCOPED_TRACE(bEndGame);
        Game::Test_Reset();
        ZT_Settings::Test_Reset();
        Tolva_Blueprint_System::Shutdown();
        Tolva_Blueprint_System::Initialise();
        Objective* const pxChallenge = ChallengeBelowTarget(6200);
        ASSERT_EQ(TOLVA_OBJECTIVE_STATE_READY, pxChallenge->GetState());
        ZT_Multiplayer_EndLevel_Data xEnd;
        xEnd.uCompleted = bEndGame ? 1u : 0u;
        xEnd.uEndState = 4;
        xEnd.uDeadPlayerGuid = 777;
        EXPECT_TRUE(Deliver(&xEnd, sizeof(xEnd)));
        EXPECT_EQ(bEndGame ? TOLVA_OBJECTIVE_STATE_COMPLETE : TOLVA_OBJECTIVE_STATE_READY, pxChallenge->GetState());
        EXPECT_TRUE(Game::HasEndGameMessageReceived());
        EXPECT_EQ(4u, Game::GetEndGameState());
        EXPECT_EQ(xEnd.uCompleted, Game::GetEndMessage().uCompleted);
        EXPECT_EQ(777u, Game::GetEndMessage().uDeadPlayerGuid);
        EXPECT_TRUE(ZT_Settings::s_bGameEnding);
        delete pxChallenge;
    }
}

// Outside single player a match that has its end message already ignores
// another (the objectives stay, the end state stays); before that it is
// taken.
TEST_F(ZT_ServerEndLevelTest, OutsideSinglePlayerOnlyTheFirstEndCounts)
{
    using namespace zt_server_endlevel_test;
    ZT_Settings::s_bIsSinglePlayer = false;
    Objective* const pxChallenge = ChallengeBelowTarget(6201);
    ZT_Multiplayer_EndLevel_Data xFirst;
    xFirst.uEndState = 2;
    Game::SetAndRequestEndLevelData(xFirst);
    ASSERT_TRUE(Game::HasEndGameMessageReceived());
    ZT_Multiplayer_EndLevel_Data xLate;
    xLate.uEndState = 6;
    EXPECT_TRUE(Deliver(&xLate, sizeof(xLate)));
    EXPECT_EQ(TOLVA_OBJECTIVE_STATE_READY, pxChallenge->GetState());
    EXPECT_EQ(Game::kuNotEnded, Game::GetEndGameState());
    EXPECT_FALSE(ZT_Settings::s_bGameEnding);

    Game::Test_Reset();
    EXPECT_TRUE(Deliver(&xLate, sizeof(xLate)));
    EXPECT_EQ(TOLVA_OBJECTIVE_STATE_COMPLETE, pxChallenge->GetState());
    EXPECT_EQ(6u, Game::GetEndGameState());
    EXPECT_TRUE(ZT_Settings::s_bGameEnding);
    delete pxChallenge;
}
