// Rivalries: the kill rules run through the killer's player info (and the
// statistics' kill records), the tuning blueprint, payback against a respawned killer, the started and
// settled messages to both machines (and none from a client), the
// message's bytes as the HUD reads them and its replicated layout.
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDEventDisplays.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_MarkerNeighbours.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Rivalry.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tests/Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_PlayerInfoServerTest.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Neighbours.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tests/Tolva/Independent/Network/Tolva_TestNetwork.h"
#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_Recipients.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace ZT_Rivalry_Test
{
using Server = ZT_ServerEntity_PlayerInfo;

// This machine hosts 1000 (A); remote machine 1 hosts 1001 (B).
constexpr unsigned int kuA = 1000;
// A and B sit on different machines, so a message meant for both players has to take two routes:
// this machine's own client handler and a send to machine 1.
constexpr unsigned int kuB = 1001;
// A's client player info names this guid as its puppet in the payback test. The actor is made
// under the same guid in the cases that want one, so the step from player to actor finds something
// only there.
constexpr unsigned int kuActorOfA = 5000;

// Adds two helpers to the player info fixture: one writes the rivalry tuning, the other drains the
// network log. The base supplies the two server player infos, m_pxA and m_pxB, on which the kill
// rules are run.
class ZT_RivalryTest : public ZT_PlayerInfoServerTest
{
protected:
    // Fills the blueprint under the type and name that ZT_Rivalry itself publishes, so the rules
    // read these values in place of their defaults. The kill count goes in as a signed int.
    static void Tune(unsigned int uKills, float fPayback)
    {
        Tolva_Blueprint& rxTuning = tolva_testblueprints::Add(ZT_Rivalry::kuBlueprintType, ZT_Rivalry::kuBlueprint);
        tolva_testblueprints::Set(rxTuning, ZT_Rivalry::kuParamKillsToStartRivalry, static_cast<int>(uKills));
        tolva_testblueprints::Set(rxTuning, ZT_Rivalry::kuParamPaybackTimeLimit, fPayback);
    }
    // The rivalry messages the machines were given, in order.
    static std::vector<std::string> RivalryMessages()
    {
        // Messages still waiting in the buffer are pushed out first, so a batched one would show
        // in this step's log and not in a later step's.
        Tolva_Network::FlushBufferedMessages();
        std::vector<std::string> xFound;
        // The log is text, so a message is picked out by its decimal id followed by " to ", as in
        // "machine 1 33017 to 1 about 1001". Lines about other messages are passed over.
        std::string const xID = std::to_string(ZT_Message_Rivalry::kusMsgID);
        for (std::string const& rxLine : Tolva_TestNetwork::g_xLog)
            if (rxLine.find(xID + " to ") != std::string::npos)
                xFound.push_back(rxLine);
        // The whole log is emptied, other messages included, so each call returns just what was
        // sent since the log was last cleared.
        Tolva_TestNetwork::g_xLog.clear();
        return xFound;
    }
};

// Delivered, each to its player's machine (the routing code becomes the
// machine's client), directly rather than batched.
std::vector<std::string> const kaxToBoth = {"client handler 33017 to 1 about 1000", "machine 1 33017 to 1 about 1001"};

// One long match between A and B: streaks, the reset of a streak by a kill
// back, the start at the third kill, the punisher kill after it and the
// settlement by the dominated player.
TEST_F(ZT_RivalryTest, KillsStartPunishAndSettleTheRivalry)
{
    StartPlayers();
    // One kill and the state expected right after it. The steps share one pair of records, so
    // their order matters and a step can't be moved or dropped without reworking those below it.
    struct Step
    {
        char const* szWhat;
        bool bAKills;
        unsigned int uKillsOfB;   // B's record about A: A's kills of B
        unsigned int uKillsOfA;   // A's record about B
        bool bActive;
        bool bPunisher;
        bool bSettled;
        bool bMessages;
    };
    // With the default threshold of 3, A's first two kills count 1 and 2, and B's kill back sets
    // that count to 0 while opening B's own at 1. A's next kill wipes B's count in turn and A
    // climbs to 3, which starts the rivalry. Kills 4 and 5 fall in an active rivalry and are
    // punishers. B's last kill settles it and leaves both counts at 0.
    Step const axSteps[] = {
        {"first kill", true, 1, 0, false, false, false, false},
        {"second kill", true, 2, 0, false, false, false, false},
        {"killed back: A's streak ends", false, 0, 1, false, false, false, false},
        {"A again: B's streak ends", true, 1, 0, false, false, false, false},
        {"second", true, 2, 0, false, false, false, false},
        {"third kill starts it", true, 3, 0, true, false, false, true},
        {"fourth punishes", true, 4, 0, true, true, false, false},
        {"fifth punishes", true, 5, 0, true, true, false, false},
        {"the dominated settles it", false, 0, 0, false, false, true, true},
    };
    // The result is thrown away on purpose: it empties the log of anything the start of the
    // players left, so the first step compares with a clean list.
    RivalryMessages();
    for (Step const& rxStep : axSteps)
    {
        SCOPED_TRACE(rxStep.szWhat);
        Server& rxKiller = rxStep.bAKills ? *m_pxA : *m_pxB;
        Server& rxVictim = rxStep.bAKills ? *m_pxB : *m_pxA;
        // Starts as true so that the check below proves the call writes the flag even when there
        // is no payback.
        bool bPayback = true;
        bool bPunisher = false;
        // The call is made on the killer's info with the victim as argument. It updates both
        // players' records, which is why both are read back after each step.
        rxKiller.UpdateRivalries(rxVictim, bPayback, bPunisher);
        // A record belongs to the victim's side: B's record about A counts the times A killed B.
        // Reading it the other way round would swap the two count columns.
        ZT_Rivalry const& rxOfB = *m_pxB->GetRivalry(kuA);
        ZT_Rivalry const& rxOfA = *m_pxA->GetRivalry(kuB);
        EXPECT_EQ(rxStep.uKillsOfB, rxOfB.GetKillCount());
        EXPECT_EQ(rxStep.uKillsOfA, rxOfA.GetKillCount());
        EXPECT_EQ(rxStep.bActive, rxOfB.IsActive());
        EXPECT_EQ(rxStep.bActive, rxOfA.IsActive());
        EXPECT_EQ(rxStep.bPunisher, bPunisher);
        // Asked of whoever made this step's kill. It is expected to be true just in the last step,
        // where the dominated B is the killer.
        EXPECT_EQ(rxStep.bSettled, rxKiller.IsRivalrySettled());
        EXPECT_FALSE(bPayback);   // no client actors: no killer just spawned
        // Comparing the full list checks the order and the number of messages too. Only the start
        // and the settlement send any; ordinary and punisher kills leave the list empty.
        EXPECT_EQ(rxStep.bMessages ? kaxToBoth : std::vector<std::string>{}, RivalryMessages());
    }
    // The marks of who dominated stay after the settlement.
    EXPECT_TRUE(m_pxA->GetRivalry(kuB)->IsDominator());
    // The mark sits in the dominating player's own record: A's record about B carries it, B's
    // record about A does not, although B made the last kill.
    EXPECT_FALSE(m_pxB->GetRivalry(kuA)->IsDominator());
}

// The statistics score a kill of a player through these rules.
TEST_F(ZT_RivalryTest, TheStatisticsLearnOfTheStartAndThePunisherKill)
{
    StartPlayers();
    // The default neighbours are used, not a fake, so the guids are resolved to the real server
    // player infos made by StartPlayers.
    ZT_StatTracker_Neighbours xStatistics;
    std::vector<std::string> xResults;
    for (int i = 0; i < 4; ++i)
    {
        ZT_StatTracker_Neighbours::RivalryResult const xResult = xStatistics.UpdateRivalries(kuA, kuB);
        xResults.push_back(std::string(xResult.m_bStarted ? "started" : "-") + (xResult.m_bPunisher ? " punisher" : ""));
    }
    // Four kills in a row against the threshold of 3: nothing for the first two, the start on the
    // third and a punisher on the fourth. The starting kill is not a punisher as well.
    EXPECT_EQ((std::vector<std::string>{"-", "-", "started", "- punisher"}), xResults);
    // No player has the guid 4321. The call must then report nothing, and the count checked below
    // must stay at the 4 kills already made.
    ZT_StatTracker_Neighbours::RivalryResult const xNone = xStatistics.UpdateRivalries(kuA, 4321);
    EXPECT_FALSE(xNone.m_bStarted || xNone.m_bPunisher || xNone.m_bPayback);
    EXPECT_EQ(4u, m_pxB->GetRivalry(kuA)->GetKillCount());
}

TEST_F(ZT_RivalryTest, TheBlueprintSetsTheThresholdAndThePaybackTime)
{
    struct Case
    {
        bool bBlueprint;
        unsigned int uKills;
        float fPayback;
        unsigned int uThreshold;
        float fLimit;
    };
    // The first row has no blueprint and expects the defaults of 3 kills and 30 seconds. The
    // second sets 2 and 5, both different from the defaults, so a value that was not read would
    // show.
    Case const axCases[] = {
        {false, 0, 0.0f, 3, 30.0f},
        {true, 2, 5.0f, 2, 5.0f},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.uKills);
        // The blueprint store is global, so it is emptied and started again for each case;
        // otherwise a blueprint from earlier would hide the defaults.
        Tolva_Blueprint_System::Shutdown();
        Tolva_Blueprint_System::Initialise();
        if (rxCase.bBlueprint)
            Tune(rxCase.uKills, rxCase.fPayback);
        // Made after the tuning is in place, so the threshold it reports comes from this case's
        // blueprint. The payback limit is asked of the class, not of a record.
        ZT_Rivalry const xRecord(kuB);
        EXPECT_EQ(rxCase.uThreshold, xRecord.GetThreshold());
        EXPECT_FLOAT_EQ(rxCase.fLimit, ZT_Rivalry::GetPaybackTimeLimit());
        EXPECT_EQ(kuB, xRecord.GetRivalGuid());
        EXPECT_EQ(0u, xRecord.GetKillCount());
        EXPECT_FALSE(xRecord.IsActive() || xRecord.IsDominator());
    }
}

// A was killed by B, respawned (its actor made at 100 s) and kills B back.
TEST_F(ZT_RivalryTest, AQuickKillBackAfterRespawningIsPayback)
{
    struct Case
    {
        char const* szWhat;
        bool bKilledByB;
        bool bActor;
        float fSecondsAfterSpawn;
        bool bPayback;
    };
    // With the default limit of 30 seconds, a kill at 110 or 129.9 is within reach of the spawn at
    // 100, and one at 140 is too late. The last two rows each take away one other condition: an
    // earlier kill by B, or an actor whose spawn time can be read.
    Case const axCases[] = {
        {"10 s after respawning", true, true, 10.0f, true},
        {"40 s after respawning", true, true, 40.0f, false},
        {"just under the limit", true, true, 29.9f, true},
        {"never killed by B", false, true, 10.0f, false},
        {"no actor", true, false, 10.0f, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        // Each case builds its players anew, because the end of the loop clears the entities and
        // the network.
        StartPlayers();
        if (rxCase.bKilledByB)
        {
            // B's kill puts a count into A's record about B. Without it A has nothing to pay back,
            // which is what the fourth row checks.
            bool bPayback = false, bPunisher = false;
            m_pxB->UpdateRivalries(*m_pxA, bPayback, bPunisher);
        }
        // The clock must be set before the actor is made and moved on only afterwards, since the
        // time between the two is what the limit is measured against.
        Tolva_TimersTestAccess::SetServerAbsoluteTime(100.0f);
        auto* const pxInfo = new ZT_ClientEntity_PlayerInfo(kuA);
        // The guid is set even when no actor follows, so the "no actor" row tests a puppet guid
        // that leads to nothing and not a missing guid.
        pxInfo->Tolva_ClientEntity_ActorController::ChangePuppetGuid(kuActorOfA);
        if (rxCase.bActor)
            new ZT_ClientEntity_Actor(ZT_ClientEntity_Actor::kusClassID, kuActorOfA);
        Tolva_TimersTestAccess::SetServerAbsoluteTime(100.0f + rxCase.fSecondsAfterSpawn);
        bool bPayback = false, bPunisher = false;
        m_pxA->UpdateRivalries(*m_pxB, bPayback, bPunisher);
        EXPECT_EQ(rxCase.bPayback, bPayback);
        // The kill's time is stored in the victim's record whether or not it was payback, for
        // example 110 in the first row and 140 in the second.
        EXPECT_FLOAT_EQ(100.0f + rxCase.fSecondsAfterSpawn, m_pxB->GetRivalry(kuA)->GetLastKillTime());
        // The next case makes entities with the same guids, so these must be gone before it
        // starts.
        Tolva_Entity_System::ResetBeforeLoad();
        Tolva_Network::Test_Reset();
    }
}

TEST_F(ZT_RivalryTest, OnlyTheServerSendsTheMessageToBothMachines)
{
    for (bool const bServer : {true, false})
    {
        SCOPED_TRACE(bServer ? "server" : "client");
        StartExternal(bServer);
        // Starting the network may log lines of its own; they are cleared so that only the send
        // below is judged.
        Tolva_TestNetwork::g_xLog.clear();
        ZT_Rivalry::SendMessage(kuA, kuB, true);
        // The same call is made in both roles. A client's call must leave no line at all, not even
        // one to its own handler.
        EXPECT_EQ(bServer ? kaxToBoth : std::vector<std::string>{}, RivalryMessages());
        Tolva_Network::Test_Reset();
    }
}

TEST(ZT_RivalryMessage, TheHUDReadsWhatTheServerWrites)
{
    for (bool const bStarted : {true, false})
    {
        unsigned char aucBytes[ZT_Message_Rivalry::kuBytes];
        // Filling the buffer with 0xEE first makes any byte that Write leaves untouched visible in
        // the checks below.
        std::fill(std::begin(aucBytes), std::end(aucBytes), 0xEE);
        ZT_Message_Rivalry{kuA, kuB, bStarted}.Write(aucBytes);
        ZT_Actor_HUDEventDisplays::RivalryPayload xRead;
        // The read must succeed before its fields mean anything, so a failure ends the test here.
        ASSERT_TRUE(ZT_Actor_HUDEventDisplays::ReadRivalryPayload(aucBytes, sizeof aucBytes, xRead));
        EXPECT_EQ(kuA, xRead.uPlayerA);
        EXPECT_EQ(kuB, xRead.uPlayerB);
        EXPECT_EQ(bStarted, xRead.bActive);
        // The two guids take bytes 0 to 7 and the started flag byte 8. The three bytes after it
        // are padding that Write must set to zero; joined with OR they give 0 only if each of them
        // is 0.
        EXPECT_EQ(0, aucBytes[9] | aucBytes[10] | aucBytes[11]);
    }
}

TEST(ZT_RivalryMessage, OnlyTheRivalryIdentifierRegistersItsReplicatedType)
{
    // 0x80F8 is one below the rivalry's id, 33017 or 0x80F9. The refusal must also leave nothing
    // behind in the registry, as the lookup after it shows.
    EXPECT_FALSE(ZT_Message_Rivalry::RegisterFields(0x80F8, 0));
    EXPECT_EQ(nullptr, Tolva_NetMsg::FindNetMsgObject(0x80F8, 0));
    ASSERT_TRUE(ZT_Message_Rivalry::RegisterFields(ZT_Message_Rivalry::kusMsgID, 7));
    Tolva_NetMsg const* const pxType = Tolva_NetMsg::FindNetMsgObject(ZT_Message_Rivalry::kusMsgID, 7);
    ASSERT_NE(nullptr, pxType);
    EXPECT_EQ(3u, pxType->GetNumFields());
    EXPECT_EQ(ZT_Message_Rivalry::kuBytes, pxType->GetRecordSize());
    // Replicated, the guids and the started byte arrive whole.
    unsigned char aucSent[ZT_Message_Rivalry::kuBytes];
    // 300000 does not fit in 16 bits, so a guid field registered too narrow would come back
    // changed.
    ZT_Message_Rivalry{kuA, 300000, true}.Write(aucSent);
    Tolva_BitPacker xPacker(pxType->GetSendSize());
    Tolva_BitPacker* apxTo[] = {&xPacker};
    Tolva_NetMsg_Recipients xTo(apxTo, 1);
    pxType->PackWholeMessage(aucSent, xTo);
    unsigned int uPacked = 0;
    unsigned char const* pucPacked = xPacker.GetResult(uPacked);
    // Starts as zeros because the comparison below covers the whole record, padding included:
    // Write zeroes the padding of the sent copy, and it is not one of the three replicated fields.
    unsigned char aucReceived[ZT_Message_Rivalry::kuBytes] = {};
    Tolva_BitUnpacker xUnpacker(pucPacked, uPacked);
    ASSERT_TRUE(pxType->UnpackWholeMessage(aucReceived, xUnpacker));
    EXPECT_EQ(0, std::memcmp(aucSent, aucReceived, sizeof aucSent));
    // The registry is shared by the whole process, so the type is taken out again before other
    // tests run.
    Tolva_NetMsg::UnregisterAll();
}

// A player icon's killer facts are the local player's rivalry record about
// that player: no kill before he has killed the local player, then the time
// of his last kill; a machine without the local player's server player info
// knows of none.
TEST_F(ZT_RivalryTest, APlayersLastKillOfTheLocalPlayerIsTheLocalPlayersRecord)
{
    StartPlayers();
    ZT_HUD_MarkerNeighbours xDefault;
    ZT_ClientEntity_PlayerInfo xInfoOfB(kuB);
    ZT_ClientEntity_Actor xActorOfB(ZT_ClientEntity_Actor::kusClassID, 300001);
    EXPECT_FALSE(xDefault.GetSpecialTagFacts(xInfoOfB, xActorOfB).bHasKilled) << "no local player";
    // Lives on the stack while the game core keeps a bare pointer to it, so the pointer is set
    // back to null at the end of the test.
    ZT_Player xLocal(kuA);
    ZT_Game_Core::SetLocalPlayer(&xLocal);
    EXPECT_FALSE(xDefault.GetSpecialTagFacts(xInfoOfB, xActorOfB).bHasKilled) << "not killed yet";
    bool bPayback = false;
    bool bPunisher = false;
    Tolva_TimersTestAccess::SetServerAbsoluteTime(40.0f);
    // A's kill of B at 40 s goes into B's record about A. The icon reads A's record about B, so it
    // must still say that B has not killed.
    m_pxA->UpdateRivalries(*m_pxB, bPayback, bPunisher);
    EXPECT_FALSE(xDefault.GetSpecialTagFacts(xInfoOfB, xActorOfB).bHasKilled) << "the local player's kill of B";
    Tolva_TimersTestAccess::SetServerAbsoluteTime(55.0f);
    m_pxB->UpdateRivalries(*m_pxA, bPayback, bPunisher);
    ZT_HUD_MarkerNeighbours::SpecialTagFacts const xFacts = xDefault.GetSpecialTagFacts(xInfoOfB, xActorOfB);
    EXPECT_TRUE(xFacts.bHasKilled);
    // 55 is the time of B's kill of A. A result of 40 would mean that the wrong one of the two
    // records was read.
    EXPECT_FLOAT_EQ(55.0f, xFacts.fLastKillTime);
    ZT_Game_Core::SetLocalPlayer(nullptr);
}
} // namespace ZT_Rivalry_Test
