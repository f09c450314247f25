// The online API manager's levels with a test back end in the factories,
// and the lobby's self-contained pieces: reason tables, latency bars, the
// host score, the blacklist ring, the search filter, the password block.
#include "Tests/Support/Tolva_TestLobbyBackend.h"
#include "Tests/Support/Tolva_TestOnlineBackend.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"
#include "Tolva/Independent/Network/Tolva_NetAPIManager.h"
#include "Tolva/Independent/Network/Tolva_NetLinkManager.h"

#include <gtest/gtest.h>

#include <string>

namespace tolva_lobby_pieces_test
{
// Capture appends and never clears, so a test empties this itself before running the command whose
// text it compares.
std::wstring g_wszOutput;
void Capture(wchar_t const* wszText) { g_wszOutput += wszText; }

class Tolva_NetAPIManager_Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_CommandConsole::EarlyInitialise();
        // The link level and the back-end factories are static and outlive a test. They are reset
        // both here and in TearDown, so a case starts from nothing even when an earlier one
        // stopped half-way through.
        Tolva_NetLinkManager::Test_Reset();
        Tolva_TestOnlineBackend::ClearAll();
    }
    void TearDown() override
    {
        Tolva_NetLinkManager::Test_Reset();
        Tolva_TestOnlineBackend::ClearAll();
        Tolva_CommandConsole::Shutdown();
    }
};

TEST_F(Tolva_NetAPIManager_Test, WithoutABackEndTypeZeroFailsAndTheCommandSaysNone)
{
    int iType = 0;
    EXPECT_FALSE(Tolva_NetAPIManager::CreateAPIsForCurrentLevel(iType));
    // The flag records that the basic level was attempted, not that it worked: creation has just
    // returned false, yet the level counts as created while the active API stays 0.
    EXPECT_TRUE(Tolva_NetAPIManager::HasCreatedBasicClasses());
    EXPECT_EQ(Tolva_NetAPIManager::GetActiveAPI(), 0u);
    Tolva_NetAPIManager::AddConsoleCmdsAndVars();
    g_wszOutput.clear();
    Tolva_CommandConsole::Execute(L"Network.Netlink.API", nullptr, &Capture);
    EXPECT_EQ(g_wszOutput, L"None");
}

TEST_F(Tolva_NetAPIManager_Test, AfterAFailedBasicLevelOnlyIdentifierZeroPassesTheFullLevelCheck)
{
    int iType = 0;
    EXPECT_FALSE(Tolva_NetAPIManager::CreateAPIsForCurrentLevel(iType));
    // The variable is set afresh before each call, so a step does not depend on what the previous
    // call left in it.
    iType = 0;
    EXPECT_FALSE(Tolva_NetAPIManager::CreateAPIsForCurrentLevel(iType));   // 0x058BAC7E is not the active 0
    EXPECT_FALSE(Tolva_NetAPIManager::HasCreatedFullClasses());
    // Result and flag are independent. Type 3 succeeds without marking the full level as created,
    // while type 1 below passes the identifier check, fails to make its objects and still sets the
    // flag, with no lobby system to show for it.
    iType = 3;
    EXPECT_TRUE(Tolva_NetAPIManager::CreateAPIsForCurrentLevel(iType));    // offline: nothing to make
    EXPECT_FALSE(Tolva_NetAPIManager::HasCreatedFullClasses());
    iType = 1;
    EXPECT_FALSE(Tolva_NetAPIManager::CreateAPIsForCurrentLevel(iType));   // five creations with 0 fail
    EXPECT_TRUE(Tolva_NetAPIManager::HasCreatedFullClasses());
    EXPECT_EQ(Tolva_Lobby_System::GetInstance(), nullptr);
}

TEST_F(Tolva_NetAPIManager_Test, TypesOneAndThreeFirstDoNothing)
{
    // Until the basic level exists, these types are refused and leave no mark, which is why the
    // loop needs no reset between rounds.
    for (int iType : {1, 3, 7, -1})
    {
        EXPECT_FALSE(Tolva_NetAPIManager::CreateAPIsForCurrentLevel(iType));
        EXPECT_FALSE(Tolva_NetAPIManager::HasCreatedBasicClasses());
    }
}

TEST_F(Tolva_NetAPIManager_Test, LevelsCreateAndReleaseWithTheTestBackEnd)
{
    Tolva_TestOnlineBackend::SetAll();
    // The same variable drives both levels. The first call makes the basic objects, such as the
    // friends list, and the second makes the lobby and the leaderboards. Type 4 goes in through
    // its own variable, so the refused call cannot disturb iType.
    int iType = 0;
    ASSERT_TRUE(Tolva_NetAPIManager::CreateAPIsForCurrentLevel(iType));
    EXPECT_EQ(Tolva_NetAPIManager::GetActiveAPI(), Tolva_TestOnlineBackend::kuPlatformAPI);
    EXPECT_NE(Tolva_FriendsList::GetInstance(), nullptr);
    EXPECT_EQ(Tolva_Lobby_System::GetInstance(), nullptr);
    int iBasic = 4;
    EXPECT_FALSE(Tolva_NetAPIManager::CreateAPIsForCurrentLevel(iBasic));   // targets level 0
    ASSERT_TRUE(Tolva_NetAPIManager::CreateAPIsForCurrentLevel(iType));
    EXPECT_NE(Tolva_Lobby_System::GetInstance(), nullptr);
    EXPECT_NE(Tolva_Leaderboard_System::GetInstance(), nullptr);

    // Destruction follows the link manager's level rather than an argument, so the levels come
    // down from the top. At level 1 the lobby goes but the friends list and the active API stay;
    // at level 0 those go too and the basic flag is cleared.
    Tolva_NetLinkManager::SetLevel(1);
    Tolva_NetAPIManager::DestroyAPIsForCurrentLevel();
    EXPECT_EQ(Tolva_Lobby_System::GetInstance(), nullptr);
    EXPECT_NE(Tolva_FriendsList::GetInstance(), nullptr);
    EXPECT_EQ(Tolva_NetAPIManager::GetActiveAPI(), Tolva_TestOnlineBackend::kuPlatformAPI);   // level 1 only
    Tolva_NetLinkManager::SetLevel(0);
    Tolva_NetAPIManager::DestroyAPIsForCurrentLevel();
    EXPECT_EQ(Tolva_FriendsList::GetInstance(), nullptr);
    EXPECT_EQ(Tolva_NetAPIManager::GetActiveAPI(), 0u);
    EXPECT_FALSE(Tolva_NetAPIManager::HasCreatedBasicClasses());
}

TEST_F(Tolva_NetAPIManager_Test, OneFailedBasicObjectKeepsTheOthersAndNoActiveAPI)
{
    Tolva_TestOnlineBackend::SetAll();
    // An empty maker makes just this one creation fail. The single player statistics are still
    // made and kept, but the API is not made active, so a caller has to look at the result and not
    // at whether some instance exists.
    Tolva_TestOnlineBackend::Maker<Tolva_FriendsList>() = nullptr;
    int iType = 0;
    EXPECT_FALSE(Tolva_NetAPIManager::CreateAPIsForCurrentLevel(iType));
    EXPECT_NE(Tolva_SinglePlayerStats::GetInstance(), nullptr);
    EXPECT_EQ(Tolva_NetAPIManager::GetActiveAPI(), 0u);
}

TEST(Tolva_Lobby_Pieces, ReasonConversionsBothWays)
{
    struct Row
    {
        int iSocket, iLobby;
        bool bMigrate;
    };
    for (Row xRow : {Row{2, 2, true}, Row{3, 3, false}, Row{4, 11, true}, Row{11, 9, false}, Row{21, 4, false},
                     Row{99, 20, true}})
    {
        // Starting from the opposite of the expected flag means a conversion that forgot to write
        // it would fail the row.
        bool bMigrate = !xRow.bMigrate;
        EXPECT_EQ(Tolva_Lobby_System::ConvertRSDRtoNDR(xRow.iSocket, bMigrate), xRow.iLobby) << xRow.iSocket;
        EXPECT_EQ(bMigrate, xRow.bMigrate) << xRow.iSocket;
    }
    // The way back is not a strict inverse. 4 and 11 return to the 21 and 4 they came from, but 27
    // also becomes 2, a value the table above pairs with lobby reason 2. The flag pointer may be
    // null when the caller does not need it.
    EXPECT_EQ(Tolva_Lobby_System::ConvertNDRtoRSDR(27, nullptr), 2);
    EXPECT_EQ(Tolva_Lobby_System::ConvertNDRtoRSDR(4, nullptr), 21);
    EXPECT_EQ(Tolva_Lobby_System::ConvertNDRtoRSDR(11, nullptr), 4);
    EXPECT_EQ(Tolva_Lobby_System::ConvertNDRtoRSDR(5, nullptr), 1);
}

TEST(Tolva_Lobby_Pieces, LatencyBars)
{
    struct Row
    {
        int iLatency;
        short sBars;
    };
    // Upper limits are inclusive: 80 still gives four bars and 81 three, 150 three and 151 two,
    // 400 two and 401 one. A very long latency never falls below one bar; -1 is kept for a
    // negative latency, meaning no bars to show.
    for (Row xRow : {Row{-1, -1}, Row{0, 4}, Row{80, 4}, Row{81, 3}, Row{150, 3}, Row{151, 2}, Row{400, 2}, Row{401, 1},
                     Row{40000, 1}})
        EXPECT_EQ(Tolva_Lobby_QuantiseLatency(xRow.iLatency), xRow.sBars) << xRow.iLatency;
}

TEST(Tolva_Lobby_Pieces, HostScoreItemsAndCalculator)
{
    // A bandwidth of 0 means none is known, so the item falls back on its default rate. The value
    // is static and this test has no fixture, so it is put back to 0 near the end.
    Tolva_NetLinkManager::SetApproxUploadBandwidth(0);
    Tolva_Lobby_HostScoreCalculator_Item_QoS xQoS;
    EXPECT_FLOAT_EQ(xQoS.ScoreForRate(0), 0.4375f);   // the default 131072 bit/s
    // The score reaches 1 at 5000 * 1024 and is held there: four times that rate still gives 1.
    EXPECT_FLOAT_EQ(xQoS.ScoreForRate(5000u * 1024u), 1.0f);
    EXPECT_FLOAT_EQ(xQoS.ScoreForRate(20000u * 1024u), 1.0f);
    EXPECT_FLOAT_EQ(Tolva_Lobby_HostScoreCalculator_Item_Completion::ScoreForRatio(0.5f), 0.375f);
    // The closing null entry adds nothing to the score; the 5 below comes from xQoS alone.
    Tolva_Lobby_HostScoreCalculator_Item* apxItems[] = {&xQoS, nullptr};
    Tolva_Lobby_HostScoreCalculator xCalculator(apxItems);
    EXPECT_EQ(xCalculator.GetScore(), 5);   // ceil(10 * 0.4375)
    // Update tells whether the score changed. The rate is the same as at construction, so it is
    // false here; 6000 * 1024 lies above the full-score rate, the score goes from 5 to 10, and the
    // next call returns true.
    EXPECT_FALSE(xCalculator.Update());
    Tolva_NetLinkManager::SetApproxUploadBandwidth(6000u * 1024u);
    EXPECT_TRUE(xCalculator.Update());
    EXPECT_EQ(xCalculator.GetScore(), 10);
    Tolva_NetLinkManager::SetApproxUploadBandwidth(0);
    EXPECT_EQ(Tolva_Lobby_HostScoreCalculator().GetScore(), 0);
}

TEST(Tolva_Lobby_Pieces, BlacklistRingDropsTheOldest)
{
    Tolva_Lobby_ServerBlacklist xList(32);
    // This fills the ring exactly, so the next new entry has to push one out.
    for (unsigned long long u = 1; u <= 32; ++u)
        xList.AddEntry(u, Tolva_Lobby_ServerBlacklist::BLACKLIST_HARD);
    xList.AddEntry(5, Tolva_Lobby_ServerBlacklist::BLACKLIST_SOFT);   // listed: unchanged
    EXPECT_EQ(xList.FindEntry(5)->eType, Tolva_Lobby_ServerBlacklist::BLACKLIST_HARD);
    // Entry 33 takes the place of 1, the oldest, and the count stays at 32. Had the repeated 5
    // used up a place, 2 would be gone as well.
    xList.AddEntry(33, Tolva_Lobby_ServerBlacklist::BLACKLIST_SOFT);
    EXPECT_EQ(xList.FindEntry(1), nullptr);
    EXPECT_NE(xList.FindEntry(2), nullptr);
    EXPECT_NE(xList.FindEntry(33), nullptr);
    EXPECT_EQ(xList.GetCount(), 32u);
    xList.AddEntry(40, Tolva_Lobby_ServerBlacklist::BLACKLIST_NONE);
    EXPECT_EQ(xList.FindEntry(40), nullptr);
}

TEST(Tolva_Lobby_Pieces, FilterOptions)
{
    Tolva_Lobby_ListEntry xEmpty, xPassworded, xFull, xPrivate;
    for (Tolva_Lobby_ListEntry* pxEntry : {&xEmpty, &xPassworded, &xFull, &xPrivate})
    {
        // The entries start with nothing to object to, and then each gets a single defect, so a
        // refusal can only come from that one field.
        pxEntry->uOccupied = pxEntry->uRoom = pxEntry->uPublic = 1;
    }
    xEmpty.uOccupied = 0;
    xPassworded.ucPasswordRequired = 1;
    xFull.uRoom = 0;
    xPrivate.uPublic = 0;
    for (Tolva_Lobby_ListEntry* pxEntry : {&xEmpty, &xPassworded, &xFull, &xPrivate})
        EXPECT_TRUE(Tolva_Lobby_FilterSearchResult(*pxEntry, nullptr, 0, 1));
    // Other option values apply separate checks: 8 refuses the empty lobby but lets the passworded
    // one through, and 16 refuses the passworded one.
    EXPECT_FALSE(Tolva_Lobby_FilterSearchResult(xEmpty, nullptr, 0, 8));
    EXPECT_FALSE(Tolva_Lobby_FilterSearchResult(xPassworded, nullptr, 0, 16));
    EXPECT_TRUE(Tolva_Lobby_FilterSearchResult(xPassworded, nullptr, 0, 8));
    Tolva_Lobby_ListEntry xKept = xEmpty;
    xKept.uOccupied = 1;
    xKept.xAttributes.auValues[2] = 5;
    // Option 1 let the four defects pass, but criteria still count. The entry holds 5 at index 2,
    // and comparisons 1 and 2 against 5 do not both accept an equal value, so it is dropped.
    Tolva_Lobby_SearchCriterion const axCriteria[] = {{2, 1, 5}, {2, 2, 5}};
    EXPECT_FALSE(Tolva_Lobby_FilterSearchResult(xKept, axCriteria, 2, 1));
    // Comparison 0 does not drop the entry although it holds 5 and the criterion names 6.
    Tolva_Lobby_SearchCriterion const xEqual{2, 0, 6};
    EXPECT_TRUE(Tolva_Lobby_FilterSearchResult(xKept, &xEqual, 1, 1));
}

TEST(Tolva_Lobby_Pieces, PasswordOf31CharactersSurvivesTheBlock)
{
    // With its terminating null this takes 32 characters, so a lost last character or a missing
    // null would show up in the comparison.
    std::wstring const wszPassword(31, L'p');
    Tolva_Lobby_ConnectData xData;
    Tolva_Lobby_PasswordBlock::Write(wszPassword.c_str(), xData.aucPassword);
    wchar_t awcRead[Tolva_Lobby_PasswordBlock::kuMaxChars];
    Tolva_Lobby_PasswordBlock::Read(xData.aucPassword, awcRead);
    EXPECT_EQ(std::wstring(awcRead), wszPassword);
    EXPECT_TRUE(Tolva_Lobby_PasswordBlock::Matches(awcRead, wszPassword.c_str()));
    // The text is compared to its end: a shorter guess that agrees with the first three characters
    // is refused.
    EXPECT_FALSE(Tolva_Lobby_PasswordBlock::Matches(awcRead, L"ppp"));
    // The block is not the plain text.
    EXPECT_NE(std::memcmp(xData.aucPassword, wszPassword.c_str(), 31 * sizeof(wchar_t)), 0);
}

TEST(Tolva_Lobby_Pieces, MessageLengths)
{
    // The position is the message type and the value its body length in bytes; 0 is a valid length
    // for a message without a body, while -1 for type 12 says that the table holds no length for
    // it.
    int const aiLengths[] = {80, 260, 48, 576, 392, 4, 68, 24, 4, 128, 0, 0};
    for (unsigned short us = 0; us < 12; ++us)
        EXPECT_EQ(Tolva_Lobby_System::GetMessageLength(us), aiLengths[us]);
    EXPECT_EQ(Tolva_Lobby_System::GetMessageLength(12), -1);
}

// A player's index is its place among the lobby's players, found by the
// player itself (not by its connection); none for no player or another
// lobby's, and the places close up when a player leaves.
TEST(Tolva_Lobby_Pieces, APlayersIndexIsItsPlaceAmongTheLobbysPlayers)
{
    Tolva_TestLobby xLobby(8, 0, nullptr, nullptr, false);
    Tolva_TestLobby xOther(8, 0, nullptr, nullptr, false);
    xLobby.PostCreate();
    xOther.PostCreate();
    Tolva_Lobby_Player* apxPlayers[3] = {};
    for (unsigned int u = 0; u < 3; ++u)
    {
        Tolva_Lobby_PlayerData xData;
        xData.uConnectionID = 10 + u;
        apxPlayers[u] = xLobby.AddPlayer(xData);
        ASSERT_NE(apxPlayers[u], nullptr);
    }
    Tolva_Lobby_PlayerData xData;
    xData.uConnectionID = 11;   // the same connection as the lobby's second player
    Tolva_Lobby_Player const* const pxElsewhere = xOther.AddPlayer(xData);
    ASSERT_NE(pxElsewhere, nullptr);
    // 99 is no index in this lobby, so it shows whether a lookup wrote its result. Failed lookups
    // leave the caller's value alone.
    unsigned int uIndex = 99;
    EXPECT_TRUE(xLobby.FindPlayerIndex(static_cast<Tolva_Lobby_Player const*>(apxPlayers[2]), uIndex));
    EXPECT_EQ(uIndex, 2u);
    uIndex = 99;
    EXPECT_FALSE(xLobby.FindPlayerIndex(static_cast<Tolva_Lobby_Player const*>(nullptr), uIndex));
    EXPECT_FALSE(xLobby.FindPlayerIndex(pxElsewhere, uIndex));
    EXPECT_EQ(uIndex, 99u);
    // Removing the first player moves the third from index 2 to 1. An index is therefore good only
    // until the next removal, while the player's pointer still finds it.
    xLobby.RemovePlayerAtIndex(0, 0);
    EXPECT_TRUE(xLobby.FindPlayerIndex(static_cast<Tolva_Lobby_Player const*>(apxPlayers[2]), uIndex));
    EXPECT_EQ(uIndex, 1u);
}
} // namespace tolva_lobby_pieces_test
