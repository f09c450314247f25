// The kill feed and chat queues, broadcasts from peers, chat names and the
// chat entry; and the wave-complete list.
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_GameMessageSystem.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_WaveComplete.h"
#include "Tests/Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_FakeNeighbours.h"
#include "Tests/Support/Tolva_TestLobbyBackend.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Online/Tolva_Chat_System.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace zt_multiplayer_messages_test
{
using namespace zt_multiplayer_fakes;
using System = ZT_Multiplayer_GameMessageSystem;

// Both message queues and the wave list are static, so each test starts and stops the systems
// around its own fake neighbours. Most tests set a few fields of the fake, call the system, and
// read the queues back by index, where 0 is the newest line.
class ZT_MultiplayerMessagesTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        // GoogleTest builds a new fixture for each test, but the queue test below calls SetUp
        // again on the same object, and then the fake must lose what the last case set.
        m_xN = FakeMatchNeighbours{};
        ZT_Multiplayer_Neighbours::Install(&m_xN);
        System::Initialise();
        System::AddConsoleCmdsAndVars();
        ZT_Multiplayer_WaveComplete::AddCommands();
    }
    void TearDown() override
    {
        ZT_Multiplayer_WaveComplete::RemoveCommands();
        System::RemoveConsoleCmdsAndVars();
        System::Shutdown();
        ZT_Multiplayer_WaveComplete::Test_Reset();
        ZT_Multiplayer_Neighbours::Install(nullptr);
        Fixture::TearDown();
    }
    // Takes the colour and other inline tags out of a line, so that expected texts can be written
    // as a player would read them.
    static std::wstring Visible(std::wstring const& rxText)
    {
        wchar_t awcOut[512];
        System::StripInlineTags(rxText.c_str(), awcOut, 512);
        return awcOut;
    }
    FakeMatchNeighbours m_xN;
};

TEST_F(ZT_MultiplayerMessagesTest, FullQueuesOverwriteTheirOldestLine)
{
    struct Case
    {
        bool bFrontEnd;
        bool bKills;
        unsigned int uCapacity;
    };
    for (Case const& rxCase : {Case{true, false, 50}, Case{false, false, 12}, Case{false, true, 8}})
    {
        SCOPED_TRACE(rxCase.uCapacity);
        // Runs the fixture's own pair by hand for a clean start. The order matters: each pass ends
        // with the systems set up, which is the state GoogleTest's final TearDown expects.
        TearDown();
        SetUp();
        // Must come after SetUp, which replaces the whole fake and would clear the flag.
        m_xN.m_bFrontEnd = rxCase.bFrontEnd;
        for (unsigned int u = 0; u <= rxCase.uCapacity; ++u)
        {
            std::wstring const xLine = L"line " + std::to_wstring(u);
            if (rxCase.bKills)
                System::AddSuicideMessage(0, xLine.c_str(), 2, 5);
            else
                System::AddSpamMessage(xLine.c_str(), false);
        }
        unsigned int const uCount = rxCase.bKills ? System::GetKilledMessageSize() : System::GetSpamMessageSize();
        EXPECT_EQ(rxCase.uCapacity, uCount);
        std::wstring const xNewest = rxCase.bKills ? System::GetKilledMessageEntry(0)->awcText : System::GetSpamMessageEntry(0)->awcText;
        std::wstring const xOldest = rxCase.bKills ? System::GetKilledMessageEntry(uCount - 1)->awcText
                                                   : System::GetSpamMessageEntry(uCount - 1)->awcText;
        EXPECT_NE(std::wstring::npos, Visible(xNewest).find(L"line " + std::to_wstring(rxCase.uCapacity)));
        EXPECT_NE(std::wstring::npos, Visible(xOldest).find(L"line 1"));
    }
}

// The "SERVER:" prefix is what marks a notice: it is cut from the text, sets bServerNotice and
// sends the line to the lobby queue as well. That leaves two lines in game and one in the lobby.
TEST_F(ZT_MultiplayerMessagesTest, ServerLinesGoIntoBothQueuesAndAHiddenOldestLineMakesRoom)
{
    System::AddSpamMessage(L"hello", false);
    System::AddSpamMessage(L"SERVER: balance", false);
    EXPECT_EQ(2u, System::GetInGameQueueSize());
    EXPECT_EQ(1u, System::GetLobbyQueueSize());
    EXPECT_EQ(L"balance", Visible(System::GetSpamMessageEntry(0)->awcText));
    EXPECT_TRUE(System::GetSpamMessageEntry(0)->bServerNotice);

    // Past eight seconds with the chat box closed, the notice is hidden;
    // a hidden oldest line makes room for the next one.
    m_xN.m_fServerTime += 20.0f;
    // Visibility is worked out in Update from the server time, so moving the clock alone changes
    // nothing. The notice loses its shown mark, while the older plain line keeps it even though
    // the box displays nothing.
    System::Update();
    EXPECT_FALSE(System::IsDisplayingSpamMessages());
    EXPECT_FALSE(System::GetSpamMessageEntry(0)->bShown);
    EXPECT_TRUE(System::GetSpamMessageEntry(1)->bShown);
    // The next part needs the notice to be the oldest line, so "hello" has to go first.
    System::ClearSpamMessages();
    System::AddSpamMessage(L"SERVER: old notice", false);
    m_xN.m_fServerTime += 20.0f;
    System::Update();
    System::AddSpamMessage(L"next", false);
    // The count is one, not two: the hidden notice was dropped as "next" came in, although the
    // queue was far from full.
    EXPECT_EQ(1u, System::GetInGameQueueSize());
    EXPECT_EQ(L"next", std::wstring(System::GetSpamMessageEntry(0)->awcText));
}

TEST_F(ZT_MultiplayerMessagesTest, PeerBroadcastsOfUnknownTypesTeamsOrSizesAreIgnored)
{
    m_xN.m_xTexts[0xCD1C5A67u] = L"Teams will be balanced";
    m_xN.m_xTexts[0xFD6F6654u] = L"%s moved to %s";
    // The tag sits inside the player's own name; the expected line has just the letters "Ann".
    // Each hex escape here ends at the next backslash.
    m_xN.Add(7, 0, L"Ann\xE001\x3\x1\xE002");
    struct Case
    {
        char const* szName;
        unsigned char ucType, ucTeam;
        unsigned int uSize;
        wchar_t const* wszLine; // null: nothing added
    };
    // Types 0 and 1 and teams 0 and 1 are accepted, and the message must have its full 20 bytes.
    // Each rejected case breaks one of these rules and keeps the others, so it shows which check
    // turned it away.
    Case const axCases[] = {
        {"balance notice", 0, 0, 20, L"Teams will be balanced"},
        {"moved, name without tags", 1, 1, 20, L"Ann moved to Blue"},
        {"type 3", 3, 0, 20, nullptr},
        {"team 2", 1, 2, 20, nullptr},
        {"short", 0, 0, 19, nullptr},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        System::ClearSpamMessages();
        // The bytes are laid out by hand: the type at 0, the player from 4 and the team at 8. The
        // rest stay zero, so the player reads as 7 in little-endian order.
        unsigned char aucBytes[21] = {};
        aucBytes[0] = rxCase.ucType;
        aucBytes[4] = 7;
        aucBytes[8] = rxCase.ucTeam;
        System::HandleBroadcastMessage(aucBytes, rxCase.uSize);
        // An assertion, because the next check reads entry 0 and must not do so when the queue is
        // empty.
        ASSERT_EQ(rxCase.wszLine ? 1u : 0u, System::GetSpamMessageSize());
        if (rxCase.wszLine)
            EXPECT_EQ(std::wstring(rxCase.wszLine), Visible(System::GetSpamMessageEntry(0)->awcText));
    }
}

TEST_F(ZT_MultiplayerMessagesTest, AWideNameIsCutOneCharacterAPassNeverBelow19)
{
    m_xN.m_fCharWidth = 20.0f; // every name of 11 or more characters is too wide
    wchar_t awcName[System::kuNameChars] = L"ABCDEFGHIJKLMNOPQRSTUVWXY"; // 25
    System::FitPlayerName(awcName);
    // The 25 characters shrink to 16 letters and three dots, 19 in all. At 20 units each that is
    // still 380 wide, far over the limit, so it is the lower bound on the length that ends the
    // cutting and not the width.
    EXPECT_EQ(L"ABCDEFGHIJKLMNOP...", std::wstring(awcName));
    wchar_t awcShort[System::kuNameChars] = L"ABCDEFGHIJKLMNOPQRS"; // 19: never cut
    System::FitPlayerName(awcShort);
    EXPECT_EQ(L"ABCDEFGHIJKLMNOPQRS", std::wstring(awcShort));

    // A team line reaches only that team.
    m_xN.m_uLocalGuid = 3;
    // The local player is in team 1, so of the two lines below only the second is meant for them.
    m_xN.Add(3, 1);
    Tolva_Chat_Text_Data xText;
    // Channel 0 is for everyone and a team's channel is its number plus one, so 1 reaches team 0
    // and 2 reaches team 1.
    xText.Set(L"go", 1); // team 0
    std::wcscpy(xText.awcSenderName, L"Bob");
    System::AddSpamMessage_PlayerTextMessage(xText);
    EXPECT_EQ(0u, System::GetSpamMessageSize());
    xText.ucChannel = 2; // team 1
    System::AddSpamMessage_PlayerTextMessage(xText);
    // A team line has a no-break space on both sides of the colon, an all-channel line only after
    // it. A hex escape takes in every hex digit that follows, so it works here because 'g' is not
    // one; a text starting with a to f would need a split literal.
    EXPECT_EQ(L"Bob\x00A0:\x00A0go", Visible(System::GetSpamMessageEntry(0)->awcText));
}

// Follows a line the whole way: raw bytes go to the chat system, which finds the sender in the
// lobby and has the line maker of the message system put the text in the chat box.
TEST_F(ZT_MultiplayerMessagesTest, ARecordTheChatSystemReceivesReachesTheChatBoxColouredByItsSendersTeam)
{
    // The chat system with a back end and a lobby in which Ann (network identifier 7...) plays.
    Tolva_TestOnlineBackend::Chat xChat;
    Tolva_Chat_System::Initialise();
    // The game message system installs its line maker when it starts.
    System::Shutdown();
    System::Initialise();
    Tolva_TestLobby xLobby(8, 0, nullptr, nullptr, false);
    xLobby.PostCreate();
    Tolva_Lobby_PlayerData xAnn;
    xAnn.uConnectionID = 4;
    // This first identifier byte ties the parts together: the record's sender carries the same 7,
    // and the fake's sender teams are looked up with it.
    xAnn.aucPlayerID[0] = 7;
    std::wcsncpy(xAnn.awcName, L"Ann", 32);
    ASSERT_NE(nullptr, xLobby.AddPlayer(xAnn));
    Tolva_Chat_System::SetLobby(&xLobby);
    m_xN.m_bLobby = true;
    m_xN.m_xSenderTeams[7] = 1;

    // An all-channel line as it travels: header and used characters.
    Tolva_Chat_Text_Data xRecord;
    ASSERT_TRUE(xRecord.Set(L"hello", 0));
    xRecord.aucSender[0] = 7;
    // Four bytes for each used character follow the header, so the unused tail of the text buffer
    // is not sent.
    std::vector<unsigned char> xWire(Tolva_Chat_Text_Data::kuHeaderBytes + 4 * xRecord.uUsedLength);
    std::memcpy(xWire.data(), &xRecord, xWire.size());
    ASSERT_TRUE(Tolva_Chat_System::HandleData(xWire.data(), xWire.size()));
    ASSERT_EQ(1u, System::GetSpamMessageSize());
    std::wstring const xLine = System::GetSpamMessageEntry(0)->awcText;
    EXPECT_EQ(L"Ann:\x00A0hello", Visible(xLine));
    // In game, an all-channel line of a team mode takes its sender's lobby
    // team colour: the same line from a sender of the other team differs
    // only in its colour tag.
    m_xN.m_xSenderTeams[7] = 0;
    // The same bytes are sent again and only the fake's answer for the sender's team has changed,
    // so a difference between the two lines can come from nothing else.
    ASSERT_TRUE(Tolva_Chat_System::HandleData(xWire.data(), xWire.size()));
    std::wstring const xOtherTeam = System::GetSpamMessageEntry(0)->awcText;
    EXPECT_NE(xLine, xOtherTeam);
    EXPECT_EQ(Visible(xLine), Visible(xOtherTeam));
    // Runs while xLobby and xChat still exist: both are locals, whereas the chat system is static
    // and outlives this test.
    Tolva_Chat_System::Test_Reset();
}

TEST_F(ZT_MultiplayerMessagesTest, SubmittingAnUnknownSlashCommandSaysSoAndClearsTheEntry)
{
    m_xN.m_xOutgoing = L"/NoSuch.Command 3";
    bool bResult = false;
    // Execute answers true because the submit command itself is known. The failure of the typed
    // command shows only as a chat line, and the entry is emptied all the same, so the text is not
    // submitted twice.
    EXPECT_TRUE(Tolva_CommandConsole::Execute(L"ZT.Chat.SubmitChatText", &bResult));
    EXPECT_EQ(L"Failed to execute command", std::wstring(System::GetSpamMessageEntry(0)->awcText));
    EXPECT_TRUE(m_xN.m_xOutgoing.empty());
}

TEST_F(ZT_MultiplayerMessagesTest, KillLinesShowADistanceOnlyForOrdinaryWeapons)
{
    m_xN.m_xTexts[0x901D4233u] = L"killed";
    m_xN.m_xTexts[0x66F1E07Cu] = L"(%.0fm)";
    struct Case
    {
        unsigned int uKind;
        bool bMelee;
        float fDistance;
        wchar_t const* wszLine;
    };
    // The distance needs an ordinary weapon, no melee and a value above zero; the three later
    // cases each drop one of these. 42.4 prints as 42 because the text asks for no decimals. Kind
    // 2 keeps its icon, while melee loses the weapon icon too.
    Case const axCases[] = {
        {0, false, 42.4f, L"A \x263A killed B (42m)"},
        {2, false, 42.4f, L"A \x263A killed B "},
        {0, true, 42.4f, L"A killed B "},
        {0, false, 0.0f, L"A \x263A killed B "},
    };
    for (Case const& rxCase : axCases)
    {
        System::AddKilledMessage(L"A", 0, 1, L'\x263A', rxCase.uKind, L"B", 1, 2, rxCase.fDistance, false, rxCase.bMelee);
        EXPECT_EQ(std::wstring(rxCase.wszLine), Visible(System::GetKilledMessageEntry(0)->awcText));
    }
    // A distance text asking for more digits than a line holds prints no number.
    m_xN.m_xTexts[0x66F1E07Cu] = L"(%.99999fm %n)";
    System::AddKilledMessage(L"A", 0, 1, L'\x263A', 0, L"B", 1, 2, 42.4f, false, false);
    EXPECT_EQ(L"A \x263A killed B (m %n)", Visible(System::GetKilledMessageEntry(0)->awcText));
}

TEST_F(ZT_MultiplayerMessagesTest, AKillMeasuresAMissingDistanceBetweenTheActorsAndAnUnknownKillerIsASuicide)
{
    struct KillFeedWorld : FakeMatchNeighbours
    {
        bool GetKillFeedPlayer(unsigned int uGuid, KillFeedPlayer& rxOut) const override
        {
            if (uGuid != 1 && uGuid != 2)
                return false;
            rxOut.wszName = uGuid == 1 ? L"A" : L"B";
            rxOut.uTeam = uGuid - 1;
            rxOut.bHasActor = uGuid == 1 || m_bVictimActor;
            rxOut.afPosition[0] = uGuid == 1 ? 0.0f : 30.0f;
            // Player A stands at the origin and B at (30, 40), so the measured distance is the
            // square root of 900 + 1600, which is 50.
            rxOut.afPosition[1] = uGuid == 1 ? 0.0f : 40.0f;
            return true;
        }
        bool m_bVictimActor = true;
    } xWorld;
    xWorld.m_xTexts[0x901D4233u] = L"killed";
    xWorld.m_xTexts[0x901D4234u] = L"died";
    xWorld.m_xTexts[0x66F1E07Cu] = L"(%.0fm)";
    ZT_Multiplayer_Neighbours::Install(&xWorld);
    // The victim comes first and the killer second. The distance of -1 stands for a missing one
    // and makes the system measure between the two actors.
    System::OnActorKilled(2, 1, 0x1234u, -1.0f, false, false);
    EXPECT_EQ(L"A killed B (50m)", Visible(System::GetKilledMessageEntry(0)->awcText));
    xWorld.m_bVictimActor = false; // gone: 0, no distance text
    System::OnActorKilled(2, 1, 0x1234u, -1.0f, false, false);
    EXPECT_EQ(L"A killed B ", Visible(System::GetKilledMessageEntry(0)->awcText));
    System::OnActorKilled(2, 7, 0x1234u, 10.0f, false, false); // no such killer
    EXPECT_EQ(L"B died ", Visible(System::GetKilledMessageEntry(0)->awcText));
    System::OnActorKilled(9, 1, 0x1234u, 10.0f, false, false); // no such victim: nothing
    EXPECT_EQ(3u, System::GetKilledMessageSize());
    // xWorld is a local and ends with this test, while TearDown still shuts the message system
    // down afterwards, so the fixture's own fake must be back in place by then.
    ZT_Multiplayer_Neighbours::Install(&m_xN);
}

// The list is rebuilt only when the local player's total score differs from the one remembered at
// the last build. The test changes the total and its parts separately to show which of them
// triggers the work.
TEST_F(ZT_MultiplayerMessagesTest, AWaveWithOnlyItsScoreListsThreeLinesAndAnUnchangedTotalKeepsTheList)
{
    ZT_Lobby_Server_Data& rxScores = m_xN.Add(1, 0).xServer;
    m_xN.m_axPlayers[0].bLocal = true;
    rxScores.m_iScore = 400;
    rxScores.m_aiWaveScores[0] = 150;
    ZT_Multiplayer_WaveComplete::UpdateScoreList();
    ASSERT_EQ(3u, ZT_Multiplayer_WaveComplete::GetNumEntries());
    EXPECT_EQ(2, ZT_Multiplayer_WaveComplete::GetEntry(0)->iTemplate);
    EXPECT_EQ(150, ZT_Multiplayer_WaveComplete::GetEntry(0)->iValue);
    EXPECT_EQ(0, ZT_Multiplayer_WaveComplete::GetEntry(1)->iTemplate);
    EXPECT_EQ(1, ZT_Multiplayer_WaveComplete::GetEntry(2)->iTemplate);

    m_xN.m_axPlayers[0].xServer.m_ausNoInjuryBonus[0] = 25; // the total is the same: untouched
    ZT_Multiplayer_WaveComplete::UpdateScoreList();
    EXPECT_EQ(3u, ZT_Multiplayer_WaveComplete::GetNumEntries());
    m_xN.m_axPlayers[0].xServer.m_iScore = 425;
    ZT_Multiplayer_WaveComplete::UpdateScoreList();
    ASSERT_EQ(4u, ZT_Multiplayer_WaveComplete::GetNumEntries());
    EXPECT_EQ(3, ZT_Multiplayer_WaveComplete::GetEntry(0)->iTemplate);
    // The new first entry is the bonus line, so the wave's sum has moved to index 1 and is now 150
    // + 25 = 175.
    EXPECT_EQ(175, ZT_Multiplayer_WaveComplete::GetEntry(1)->iValue);

    ZT_Multiplayer_WaveComplete::Clear();
    // The wave score of 150 is still there, but a total of 0 matches what Clear remembers, so no
    // entry is made from it.
    m_xN.m_axPlayers[0].xServer.m_iScore = 0; // equal to the cleared total: nothing built
    ZT_Multiplayer_WaveComplete::UpdateScoreList();
    EXPECT_EQ(0u, ZT_Multiplayer_WaveComplete::GetNumEntries());
    // Starts as true, so the false below must have been written by the command. Execute itself
    // answers true because the command exists; the command reports false as there is no entry 0 in
    // the empty list.
    bool bResult = true;
    EXPECT_TRUE(Tolva_CommandConsole::Execute(L"ZT.Multiplayer.WaveComplete.PopulateStatValue 0", &bResult));
    EXPECT_FALSE(bResult);
}
} // namespace zt_multiplayer_messages_test
