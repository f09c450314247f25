// The game's objectives: the challenge statistics and their decisions, the
// objective static messages, reports, the save record by version, and the
// client half's create stream, update and player-slot rule.
#include "Project/Tamber4/Game/Independent/Entity/Objective/ZT_ClientEntity_Objective.h"
#include "Project/Tamber4/Game/Independent/Entity/Objective/ZT_Objective_Statistic_Manager.h"
#include "Project/Tamber4/Game/Independent/Entity/Objective/ZT_ServerEntity_Objective.h"
#include "Tests/Project/Tamber4/Game/Independent/Core/ZT_TestBlueprints.h"
#include "Tests/Tolva/Independent/Entity/Objective/Tolva_ObjectiveTestSupport.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/StaticMessages/ZT_StaticMessage_Payloads.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_StatePayloads.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace zt_objective_test
{
using Server = ZT_ServerEntity_Objective;
using Client = ZT_ClientEntity_Objective;
using Manager = ZT_Objective_Statistic_Manager;
using Tolva_ObjectiveTestSupport::Bytes;
typedef std::vector<std::string> Log;

constexpr unsigned int kuBlueprint = 0xB10Eu;
constexpr unsigned int kuOtherBlueprint = 0xB20Eu;
constexpr unsigned int kuStatistic = 0x5717u;

ZT_Message_Objective Payload(unsigned int uHash, bool bHidden, bool bNoNotification)
{
    ZT_Message_Objective xPayload{};
    xPayload.m_uValue = uHash;
    xPayload.m_abFlags[0] = bHidden;
    xPayload.m_abFlags[1] = bNoNotification;
    return xPayload;
}

// Messages 0x8149 and 0x8159 as the network hands them on.
Log Sent(unsigned short usMsgID)
{
    Log xOut;
    for (std::string const& rxLine : Tolva_TestNetwork::g_xLog)
    {
        if (rxLine.find(std::to_string(usMsgID) + " to") != std::string::npos)
            xOut.push_back(rxLine);
    }
    return xOut;
}

class Fixture : public Tolva_ObjectiveTestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Tolva_ObjectiveTestSupport::Fixture::SetUp();
        Tolva_Blueprint_System::Initialise();
    }
    void TearDown() override
    {
        ZT_Game_Core::SetLocalPlayer(nullptr);
        Tolva_ObjectiveTestSupport::Fixture::TearDown();
        Tolva_Blueprint_System::Shutdown();
    }
    // An objective blueprint with the statistics' parameters given.
    static Tolva_Blueprint& Blueprint(unsigned int uHash, bool bSucceed, bool bSum, bool bResolve, float fTarget)
    {
        Tolva_Blueprint& rxBlueprint = ZT_TestBlueprints::Add(Server::kuObjectiveBlueprintType, uHash);
        ZT_TestBlueprints::Set(rxBlueprint, Manager::kuParamStatistic, kuStatistic);
        ZT_TestBlueprints::Set(rxBlueprint, Manager::kuParamTarget, fTarget);
        ZT_TestBlueprints::Set(rxBlueprint, Manager::kuParamSucceedOnTarget, bSucceed);
        ZT_TestBlueprints::Set(rxBlueprint, Manager::kuParamSumValues, bSum);
        ZT_TestBlueprints::Set(rxBlueprint, Manager::kuParamResolveOnTarget, bResolve);
        return rxBlueprint;
    }
    // A ready challenge objective of blueprint kuBlueprint, post-loaded.
    static Server* Challenge(unsigned int uGuid)
    {
        Server* const pxObjective = static_cast<Server*>(Server::Create(uGuid));
        pxObjective->SetBlueprint(Server::kuObjectiveBlueprintType, kuBlueprint);
        pxObjective->SetChallenge(true);
        pxObjective->PostLoadInitialise();
        return pxObjective;
    }
};
} // namespace zt_objective_test

using ZT_ObjectiveTest = zt_objective_test::Fixture;

// Aggregation by sum or maximum (one negative report is that value, not the
// fold's start), and the counting rules by state.
TEST_F(ZT_ObjectiveTest, StatisticsAggregateAndCountByState)
{
    using namespace zt_objective_test;
    struct Case
    {
        bool bSum;
        std::vector<std::pair<uint32_t, float>> xReports;
        float fExpected;
    };
    Case const axCases[] = {{true, {{0, 2.0f}, {1, 3.0f}, {0, 1.5f}}, 6.5f}, {false, {{0, 2.0f}, {1, 3.0f}, {0, 1.5f}}, 3.5f},
                            {false, {{1, -4.0f}}, -4.0f}, {true, {}, 0.0f}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.fExpected);
        Tolva_Blueprint_System::Shutdown();
        Tolva_Blueprint_System::Initialise();
        Manager xManager;
        xManager.InitialiseFromBlueprint(&Blueprint(kuBlueprint, true, rxCase.bSum, false, 5.0f));
        for (auto const& rxReport : rxCase.xReports)
            xManager.UpdateStatsValues(rxReport.second, rxReport.first, TOLVA_OBJECTIVE_STATE_READY);
        xManager.UpdateCurrentValue();
        EXPECT_FLOAT_EQ(rxCase.fExpected, xManager.GetCurrentValue());
    }
    // Complete with count-when-complete clear: ignored; set: counted.
    for (bool const bCount : {false, true})
    {
        Tolva_Blueprint_System::Shutdown();
        Tolva_Blueprint_System::Initialise();
        Tolva_Blueprint& rxBlueprint = Blueprint(kuBlueprint, true, true, false, 5.0f);
        ZT_TestBlueprints::Set(rxBlueprint, Manager::kuParamCountWhenComplete, bCount);
        Manager xManager;
        xManager.InitialiseFromBlueprint(&rxBlueprint);
        xManager.UpdateStatsValues(2.0f, 0, TOLVA_OBJECTIVE_STATE_COMPLETE);
        xManager.UpdateStatsValues(2.0f, 0, TOLVA_OBJECTIVE_STATE_FAILED);
        ASSERT_EQ(1u, xManager.GetCurrentValues().size());
        EXPECT_FLOAT_EQ(bCount ? 4.0f : 2.0f, xManager.GetCurrentValues()[0].second);
    }
}

// Decisions: no reports, no decision; reached or not, with or without
// succeed-on-target, early (resolve-on-target) or final; a final decision
// short of the target freezes the statistics.
TEST_F(ZT_ObjectiveTest, DecisionsByTargetAndFlags)
{
    using namespace zt_objective_test;
    struct Case
    {
        bool bSucceed, bResolve, bFinal;
        float fReport; // NaN: no report
        unsigned int uExpected;
        bool bFrozen;
    };
    float const fNone = std::numeric_limits<float>::quiet_NaN();
    Case const axCases[] = {
        {true, false, false, 9.0f, 1, false}, {true, true, false, fNone, 5, false}, {true, true, false, 5.0f, 2, false},
        {false, true, false, 5.0f, 3, false}, {true, true, false, 4.0f, 1, false},  {true, false, true, 4.0f, 3, true},
        {false, false, true, 4.0f, 2, true},  {false, false, true, fNone, 5, false}, {false, false, true, 6.0f, 3, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(std::to_string(rxCase.bSucceed) + std::to_string(rxCase.bResolve) + std::to_string(rxCase.bFinal) + " " +
                     std::to_string(rxCase.fReport));
        Tolva_Blueprint_System::Shutdown();
        Tolva_Blueprint_System::Initialise();
        Manager xManager;
        xManager.InitialiseFromBlueprint(&Blueprint(kuBlueprint, rxCase.bSucceed, true, rxCase.bResolve, 5.0f));
        if (rxCase.fReport == rxCase.fReport)
            xManager.UpdateStatsValues(rxCase.fReport, 0, TOLVA_OBJECTIVE_STATE_READY);
        xManager.UpdateCurrentValue();
        EXPECT_EQ(rxCase.uExpected, xManager.CalculateState(rxCase.bFinal));
        EXPECT_EQ(rxCase.bFrozen, xManager.HasFlag(Manager::kFrozen));
    }
}

// The frame's early decision and the end of the game: without succeed-on-
// target reaching the target fails; below it the end of the game completes;
// no reports at the end: the state is kept.
TEST_F(ZT_ObjectiveTest, ChallengesDecidedInUpdateAndAtTheEndOfTheGame)
{
    using namespace zt_objective_test;
    Blueprint(kuBlueprint, false, true, true, 5.0f);
    Server* const pxReached = Challenge(6100);
    Server* const pxShort = Challenge(6101);
    Server* const pxSilent = Challenge(6102);
    for (Server* px : {pxReached, pxShort, pxSilent})
        EXPECT_TRUE(px->IsOnUpdateableList());
    pxReached->UpdateStatisticsValue(3.0f, 0);
    pxReached->UpdateStatisticsValue(2.0f, 0);
    pxShort->UpdateStatisticsValue(1.0f, 0);
    for (Server* px : {pxReached, pxShort, pxSilent})
        px->Update();
    EXPECT_EQ(TOLVA_OBJECTIVE_STATE_FAILED, pxReached->GetState());
    EXPECT_EQ(TOLVA_OBJECTIVE_STATE_READY, pxShort->GetState());
    // A decided challenge still updates (its statistics keep aggregating).
    EXPECT_TRUE(pxReached->IsOnUpdateableList());
    Server::OnEndGame();
    EXPECT_EQ(TOLVA_OBJECTIVE_STATE_FAILED, pxReached->GetState());
    EXPECT_EQ(TOLVA_OBJECTIVE_STATE_COMPLETE, pxShort->GetState());
    EXPECT_TRUE(pxShort->GetStatisticManager()->HasFlag(Manager::kFrozen));
    EXPECT_EQ(TOLVA_OBJECTIVE_STATE_READY, pxSilent->GetState());
    // Frozen: later reports count for nothing.
    pxShort->UpdateStatisticsValue(10.0f, 0);
    EXPECT_FLOAT_EQ(1.0f, pxShort->GetStatisticManager()->GetCurrentValues()[0].second);
    for (Server* px : {pxReached, pxShort, pxSilent})
        delete px;
}

// Reports that are not finite numbers or come from a key outside the lobby
// are refused with a console line; a pending objective counts nothing.
TEST_F(ZT_ObjectiveTest, ReportsRefusedOutsideTheLobbyOrNotANumber)
{
    using namespace zt_objective_test;
    Tolva_Blueprint& rxBlueprint = Blueprint(kuBlueprint, true, true, false, 5.0f);
    ZT_TestBlueprints::Set(rxBlueprint, Manager::kuParamSaveawayStatistic, 0x5A5Eu);
    Server* const pxObjective = Challenge(6100);
    ASSERT_TRUE(pxObjective->GetStatisticManager()->HasFlag(Manager::kHasSaveawayStatistic));
    Tolva_CommandConsole_TestSupport::ClearStore();
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    pxObjective->UpdateStatisticsValue(fNaN, 0);
    pxObjective->UpdateStatisticsValue(std::numeric_limits<float>::infinity(), 0);
    pxObjective->UpdateStatisticsValue(1.0f, 7);
    pxObjective->UpdateStatisticsSaveawayValue(fNaN, 0);
    pxObjective->UpdateStatisticsSaveawayValue(1.0f, 0xFFFFFFFFu);
    EXPECT_EQ(5u, Tolva_CommandConsole_TestSupport::TakeLines().size());
    EXPECT_TRUE(pxObjective->GetStatisticManager()->GetCurrentValues().empty());
    EXPECT_TRUE(pxObjective->GetStatisticManager()->GetSaveawayValues().empty());
    pxObjective->UpdateStatisticsValue(1.0f, 0);
    pxObjective->UpdateStatisticsSaveawayValue(2.0f, 0);
    EXPECT_EQ(1u, pxObjective->GetStatisticManager()->GetCurrentValues().size());
    EXPECT_EQ(1u, pxObjective->GetStatisticManager()->GetSaveawayValues().size());
    // A lobby of three: keys 0 to 2.
    struct Lobby final : ZT_Objective_Neighbours
    {
        unsigned int GetLobbyPlayerCount() const override { return 3; }
    } xLobby;
    ZT_Objective_Neighbours::Install(&xLobby);
    pxObjective->UpdateStatisticsValue(1.0f, 2);
    pxObjective->UpdateStatisticsValue(1.0f, 3);
    ZT_Objective_Neighbours::Install(nullptr);
    EXPECT_EQ(1u, Tolva_CommandConsole_TestSupport::TakeLines().size());
    EXPECT_EQ(2u, pxObjective->GetStatisticManager()->GetCurrentValues().size());
    pxObjective->RequestObjectiveState(TOLVA_OBJECTIVE_STATE_PENDING);
    pxObjective->UpdateStatisticsValue(1.0f, 0);
    EXPECT_FLOAT_EQ(1.0f, pxObjective->GetStatisticManager()->GetCurrentValues()[0].second);
    delete pxObjective;
}

// The four objective messages: states, the blueprint change with its texts,
// the flags, the refresh notice for 0x8065 with hash 0 and not hidden, the
// challenge's statistic reset on 0x8064; no payload is consumed, a short one
// gets a console line.
TEST_F(ZT_ObjectiveTest, ObjectiveMessages)
{
    using namespace zt_objective_test;
    using Tolva_ObjectiveTestSupport::DeliverPayload;
    Tolva_Blueprint& rxOther = ZT_TestBlueprints::Add(Server::kuObjectiveBlueprintType, kuOtherBlueprint);
    ZT_TestBlueprints::Set(rxOther, Server::kuParamTitle, 0x717Eu);
    ZT_TestBlueprints::Set(rxOther, Server::kuParamDescription, 0xDE5Cu);
    Server* const pxObjective = static_cast<Server*>(Server::Create(6100));
    pxObjective->RequestObjectiveState(TOLVA_OBJECTIVE_STATE_PENDING);
    // What reaches the objective's client half and the player's entity.
    new Tolva_TestNetwork::LoggingClient(6100);
    (new Tolva_TestNetwork::LoggingServer(Tolva_Network::GetPlayerGuid(0)))->SetEntityActive(false);

    struct Case
    {
        ZT_Message_Objective xPayload;
        bool bRefresh;
    };
    Case const axCases[] = {{Payload(0, false, true), true}, {Payload(0, true, false), false}, {Payload(0x404u, false, false), false}};
    for (Case const& rxCase : axCases)
    {
        Tolva_TestNetwork::g_xLog.clear();
        EXPECT_TRUE(DeliverPayload(*pxObjective, Server::kusMsgRefresh, rxCase.xPayload));
        EXPECT_EQ(rxCase.bRefresh ? 1u : 0u, Sent(Server::kusMsgRefreshNotice).size());
        EXPECT_EQ(rxCase.xPayload.m_abFlags[0], pxObjective->IsHidden());
        EXPECT_EQ(rxCase.xPayload.m_abFlags[1], pxObjective->HasNoNotification());
        EXPECT_EQ(TOLVA_OBJECTIVE_STATE_PENDING, pxObjective->GetState());
    }
    // An unknown blueprint leaves blueprint and texts; a known one takes them.
    EXPECT_EQ(0u, pxObjective->GetBlueprintHash());
    EXPECT_TRUE(DeliverPayload(*pxObjective, Server::kusMsgReady, Payload(kuOtherBlueprint, false, false)));
    EXPECT_EQ(kuOtherBlueprint, pxObjective->GetBlueprintHash());
    EXPECT_EQ(0x717Eu, pxObjective->GetStringHash());
    EXPECT_EQ(0xDE5Cu, pxObjective->GetPageHash());
    EXPECT_EQ(TOLVA_OBJECTIVE_STATE_READY, pxObjective->GetState());
    // No payload: the state changes and nothing more; short: a console line.
    Tolva_CommandConsole_TestSupport::ClearStore();
    EXPECT_TRUE(Tolva_ObjectiveTestSupport::DeliverEmpty(*pxObjective, Server::kusMsgComplete));
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::TakeLines().empty());
    EXPECT_EQ(TOLVA_OBJECTIVE_STATE_COMPLETE, pxObjective->GetState());
    EXPECT_TRUE(DeliverPayload(*pxObjective, Server::kusMsgRefresh, Payload(0, true, true), 5u));
    EXPECT_EQ(1u, Tolva_CommandConsole_TestSupport::TakeLines().size());
    EXPECT_FALSE(pxObjective->HasNoNotification());
    delete pxObjective;

    // 0x8064 on a challenge with a statistic: the reset goes to every player.
    Blueprint(kuBlueprint, true, false, false, 1.0f);
    Server* const pxChallenge = Challenge(6101);
    pxChallenge->RequestObjectiveState(TOLVA_OBJECTIVE_STATE_PENDING);
    Tolva_TestNetwork::g_xLog.clear();
    Tolva_ObjectiveTestSupport::DeliverEmpty(*pxChallenge, Server::kusMsgReady);
    EXPECT_EQ(TOLVA_OBJECTIVE_STATE_READY, pxChallenge->GetState());
    EXPECT_EQ(1u, Sent(Server::kusMsgChallengeStatisticReset).size());
    delete pxChallenge;
}

// The record round-trips at version 8 with its statistics (flags from the
// blueprint again); older versions read the fields they carry; cut short
// anywhere or with a count past the bytes: refused.
TEST_F(ZT_ObjectiveTest, RecordByVersion)
{
    using namespace zt_objective_test;
    Blueprint(kuBlueprint, true, true, false, 5.0f);
    Server* const pxSource = Challenge(6100);
    pxSource->SetPresentation(true, true, true);
    pxSource->SetPlayerSlotMode(2);
    pxSource->SetStatisticEventValue(40);
    pxSource->SetMarkerDisplayFlag(true);
    pxSource->UpdateStatisticsValue(2.5f, 0);
    Bytes const xNewest = Tolva_ObjectiveTestSupport::Written(*pxSource);
    Server xCopy(6101);
    ASSERT_TRUE(Tolva_ObjectiveTestSupport::ReadInto(xCopy, xNewest));
    EXPECT_EQ(xNewest, Tolva_ObjectiveTestSupport::Written(xCopy));
    ASSERT_NE(nullptr, xCopy.GetStatisticManager());
    EXPECT_FLOAT_EQ(5.0f, xCopy.GetStatisticManager()->GetTargetValue());
    EXPECT_EQ(2, xCopy.GetPlayerSlotMode());
    for (size_t uCut : {size_t(3), size_t(40), xNewest.size() - 1})
    {
        Server xCut(6102);
        EXPECT_FALSE(Tolva_ObjectiveTestSupport::ReadInto(xCut, Bytes(xNewest.begin(), xNewest.begin() + uCut))) << uCut;
    }
    Bytes xHuge = xNewest;
    // The save-away count (the last word) claims more pairs than follow.
    xHuge[xHuge.size() - 4] = 0xFF;
    Server xDamaged(6103);
    EXPECT_FALSE(Tolva_ObjectiveTestSupport::ReadInto(xDamaged, xHuge));
    delete pxSource;

    struct Case
    {
        unsigned int uVersion;
        bool bChallenge, bNoNotification;
        int iSlot, iEvent;
    };
    Case const axCases[] = {{0, false, false, 0, 0}, {1, false, false, 2, 0}, {2, true, false, 2, 0}, {3, true, true, 2, 0}, {5, true, true, 2, 9}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.uVersion);
        Server xEngine(6104);
        Tolva_Chunk_Memory_Stream xOut(256u);
        xOut << rxCase.uVersion;
        xEngine.Tolva_ServerEntity_Objective::WriteToChunkStream(xOut);
        xOut << true;
        if (rxCase.uVersion >= 2)
            xOut << true;
        if (rxCase.uVersion >= 3)
            xOut << true;
        if (rxCase.uVersion >= 1)
            xOut << 2;
        if (rxCase.uVersion >= 5)
            xOut << 9;
        Bytes const xBytes = Tolva_ObjectiveTestSupport::Bytes_Of(xOut);
        Server xOld(6105);
        unsigned int uUsed = 0;
        ASSERT_TRUE(Tolva_ObjectiveTestSupport::ReadInto(xOld, xBytes, &uUsed));
        EXPECT_EQ(xBytes.size(), uUsed);
        EXPECT_TRUE(xOld.IsHidden());
        EXPECT_EQ(rxCase.bChallenge, xOld.IsChallenge());
        EXPECT_EQ(rxCase.bNoNotification, xOld.HasNoNotification());
        EXPECT_EQ(rxCase.iSlot, xOld.GetPlayerSlotMode());
        EXPECT_EQ(rxCase.iEvent, xOld.GetStatisticEventValue());
        EXPECT_EQ(nullptr, xOld.GetStatisticManager());
    }
}

// Activated, the server makes the game's client half; its create stream
// carries the game's fields, the 40-byte update the flags, values and a new
// blueprint; a short update is refused.
TEST_F(ZT_ObjectiveTest, ClientHalfFromTheServer)
{
    using namespace zt_objective_test;
    Tolva_Blueprint& rxBlueprint = Blueprint(kuBlueprint, true, true, false, 6.0f);
    ZT_TestBlueprints::Set(rxBlueprint, Client::kuParamSubText, 0x5B7Eu);
    ZT_TestBlueprints::Set(rxBlueprint, Client::kuParamCompletionXP, 250);
    Tolva_Blueprint& rxOther = ZT_TestBlueprints::Add(Server::kuObjectiveBlueprintType, kuOtherBlueprint);
    ZT_TestBlueprints::Set(rxOther, Server::kuParamTitle, 0x717Eu);
    Server* const pxObjective = Challenge(6100);
    pxObjective->SetPlayerSlotMode(1);
    pxObjective->SetStatisticEventValue(3);
    // Post-loaded, it is active already: switched off and on again.
    pxObjective->SetEntityActive(false);
    pxObjective->SetEntityActive(true);
    Client* const pxClient = Client::GetList().FindEntity(6100, true);
    ASSERT_NE(nullptr, pxClient);
    EXPECT_TRUE(pxClient->IsCreated());
    EXPECT_TRUE(pxClient->IsChallenge());
    EXPECT_EQ(kuStatistic, pxClient->GetStatisticHash());
    EXPECT_FLOAT_EQ(6.0f, pxClient->GetTargetValue());
    EXPECT_EQ(4, pxClient->GetDisplayType());
    EXPECT_EQ(1, pxClient->GetPlayerSlotMode());
    EXPECT_EQ(3, pxClient->GetStatisticEventValue());
    EXPECT_EQ(0x5B7Eu, pxClient->GetSubTextHash());
    EXPECT_EQ(250, pxClient->GetCompletionXP());

    pxObjective->UpdateStatisticsValue(2.0f, 0);
    pxObjective->Update();
    Tolva_ObjectiveTestSupport::DeliverPayload(*pxObjective, Server::kusMsgRefresh, Payload(kuOtherBlueprint, true, true));
    pxObjective->MakeClientUpdateMessage();
    EXPECT_TRUE(pxClient->IsHidden());
    EXPECT_TRUE(pxClient->HasNoNotification());
    EXPECT_FLOAT_EQ(2.0f, pxClient->GetCurrentValue());
    EXPECT_FLOAT_EQ(2.0f, pxClient->GetSaveawayStatisticValue());
    EXPECT_EQ(kuOtherBlueprint, pxClient->GetBlueprintHash());
    EXPECT_EQ(0x717Eu, pxClient->GetStringHash());
    EXPECT_EQ(-1, (Client(6200).GetCompletionXP()));

    // The engine's timer changes send the game's update too.
    Tolva_CommandConsole_TestSupport::ClearStore();
    Tolva_ObjectiveTestSupport::DeliverEmpty(*pxObjective, Server::kusMsgStartTimer);
    Tolva_StaticMessage_SingleValue<float> const xSeconds{2.0f};
    Tolva_ObjectiveTestSupport::DeliverPayload(*pxObjective, Server::kusMsgAdjustTimer, xSeconds);
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::TakeLines().empty());
    EXPECT_TRUE(pxClient->IsTimerRunning());

    ZT_Message_Objective_ClientUpdate xShort{};
    xShort.m_xObjective.m_uState = TOLVA_OBJECTIVE_STATE_FAILED;
    Tolva_CommandConsole_TestSupport::ClearStore();
    Tolva_ObjectiveTestSupport::DeliverPayload(*pxClient, Tolva_Entity_Server::kusMsgClientUpdate, xShort, 24u);
    EXPECT_EQ(1u, Tolva_CommandConsole_TestSupport::TakeLines().size());
    EXPECT_EQ(TOLVA_OBJECTIVE_STATE_READY, pxClient->GetState());
    delete pxObjective;
}

// Slot modes: 0 every player; 1 and 2 the players in slots 0 and 1; a
// missing local player info is not compatible.
TEST_F(ZT_ObjectiveTest, PlayerSlotCompatibility)
{
    using namespace zt_objective_test;
    struct Case
    {
        int iMode;
        int iSlot; // -1: no info
        bool bCompatible;
    };
    Case const axCases[] = {{0, -1, true}, {1, 0, true}, {1, 1, false}, {2, 0, false}, {2, 1, true}, {2, -1, false}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.iMode * 10 + rxCase.iSlot);
        Server xServer(6100);
        xServer.SetPlayerSlotMode(rxCase.iMode);
        Tolva_Chunk_Memory_Stream xCreate(256u);
        xServer.WriteToClientCreateStream(xCreate);
        Client xClient(6100);
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xCreate.GetBuffer()), xCreate.GetPosition());
        ASSERT_TRUE(xClient.ReadFromClientCreateStream(xIn, 0.0f));
        ZT_ClientEntity_PlayerInfo xInfo(1010);
        xInfo.SetPlayerSlot(rxCase.iSlot < 0 ? 0u : static_cast<unsigned int>(rxCase.iSlot));
        ZT_Player xPlayer(rxCase.iSlot < 0 ? 999u : 1010u);
        ZT_Game_Core::SetLocalPlayer(&xPlayer);
        EXPECT_EQ(rxCase.bCompatible, xClient.IsCompatibleWithPlayerSlot(nullptr));
        ZT_Game_Core::SetLocalPlayer(nullptr);
    }
}
