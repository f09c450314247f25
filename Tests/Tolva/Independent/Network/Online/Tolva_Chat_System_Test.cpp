/*
 * Drives the static chat system against a test lobby, a test chat back end and a clock set by
 * hand. Incoming records are built as bytes and go through HandleData into a short history, which
 * the tests read by index, as one text or through the console. Outgoing text passes the spacing
 * rule and waits as outgoing data until it is cleared. Mute flags tie the system to the lobby,
 * because a player's bit is its position among the sorted connection identifiers. All this state
 * is static, so the fixture resets it around each test.
 */
#include "Tolva/Independent/Network/Online/Tolva_Chat_System.h"

#include "Tests/Support/Tolva_TestLobbyBackend.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

namespace tolva_chat_system_test
{
namespace
{
std::vector<std::wstring> g_xLines;
// Copies the line into a wstring, so nothing depends on how long the console keeps its pointer.
void Capture(wchar_t const* wszLine) { g_xLines.emplace_back(wszLine); }

class Tolva_Chat_System_Test : public ::testing::Test
{
protected:
    // The reset comes first so that nothing left by an earlier test reaches the new lobby, and the
    // lobby has to exist before SetLobby is given its raw pointer.
    void SetUp() override
    {
        Tolva_Chat_System::Test_Reset();
        Tolva_TimersTestAccess::SetMilliSecondsSinceStart(10000);
        m_pxLobby = std::make_unique<Tolva_TestLobby>(8, 0, nullptr, nullptr, false);
        m_pxLobby->PostCreate();
        Tolva_Chat_System::Initialise();
        Tolva_Chat_System::SetLobby(m_pxLobby.get());
    }
    // Runs before the fixture's members are destroyed, so the chat system is reset while the lobby
    // it was given still exists.
    void TearDown() override
    {
        Tolva_Chat_System::Test_Reset();
        Tolva_Timers::Test_Reset();
    }

    // A lobby player with that connection identifier; its network identifier
    // starts with the byte ucID.
    Tolva_Lobby_Player* AddPlayer(unsigned int uConnection, unsigned char ucID, wchar_t const* wszName, bool bLocal = false)
    {
        Tolva_Lobby_PlayerData xData;
        xData.uConnectionID = uConnection;
        xData.aucPlayerID[0] = ucID;
        // wcsncpy adds no terminator once the source has 32 or more characters, so names passed in
        // must be shorter.
        std::wcsncpy(xData.awcName, wszName, 32);
        Tolva_Lobby_Player* const pxPlayer = m_pxLobby->AddPlayer(xData);
        // The result can be null; a test that uses the pointer has to check it first.
        if (pxPlayer)
            pxPlayer->SetFlag(Tolva_Lobby_Player::FLAG_LOCAL, bLocal);
        return pxPlayer;
    }
    // A record from the sender with that first identifier byte, as it travels.
    static std::vector<unsigned char> Wire(unsigned char ucSender, wchar_t const* wszText)
    {
        // The sender is filled in after Set, and the tests expect such records to be accepted, so
        // a checksum extended to cover the sender would break them. Only the used part is copied:
        // "hello" gives 36 + 4 * 5 = 56 bytes.
        Tolva_Chat_Text_Data xRecord;
        xRecord.Set(wszText, 1);
        xRecord.aucSender[0] = ucSender;
        std::vector<unsigned char> xBytes(Tolva_Chat_Text_Data::kuHeaderBytes + 4 * xRecord.uUsedLength);
        std::memcpy(xBytes.data(), &xRecord, xBytes.size());
        return xBytes;
    }
    static bool Receive(unsigned char ucSender, wchar_t const* wszText)
    {
        std::vector<unsigned char> const xBytes = Wire(ucSender, wszText);
        return Tolva_Chat_System::HandleData(xBytes.data(), xBytes.size());
    }

    // Declared before the lobby, so it is built first and destroyed last.
    Tolva_TestOnlineBackend::Chat m_xChat;
    std::unique_ptr<Tolva_TestLobby> m_pxLobby;
};
} // namespace

TEST_F(Tolva_Chat_System_Test, RecordsAreValidOnlyAtTheirExactTravelledSize)
{
    Tolva_Chat_Text_Data xRecord;
    ASSERT_TRUE(xRecord.Set(L"hello", 2));
    EXPECT_EQ(5u, xRecord.uUsedLength);
    EXPECT_EQ(2u, xRecord.ucChannel);
    EXPECT_TRUE(xRecord.IsValid(36 + 4 * 5));
    // One character short: 52 bytes where 56 are due.
    EXPECT_FALSE(xRecord.IsValid(36 + 4 * 4));
    // 36 + 4 * 128, the size with the text array full, is refused too, since a record travels with
    // its used characters only.
    EXPECT_FALSE(xRecord.IsValid(548));
    Tolva_Chat_Text_Data xDamaged = xRecord;
    xDamaged.awcText[1] = L'a';
    EXPECT_FALSE(xDamaged.IsValid(-1)) << "checksum";
    // The magic number is static and shared by all records, so changing it turns an already filled
    // record invalid. It goes back to 0 below so that the 7 does not reach later tests.
    Tolva_Chat_Text_Data::SetMagicNumber(7);
    EXPECT_FALSE(xRecord.IsValid(-1)) << "magic";
    Tolva_Chat_Text_Data::SetMagicNumber(0);
    Tolva_Chat_Text_Data xEmpty;
    EXPECT_FALSE(xEmpty.Set(L"", 0));

    // Longer than the capacity: cut to 127 characters and a terminator.
    std::wstring const xLong(200, L'x');
    ASSERT_TRUE(xRecord.Set(xLong.c_str(), 0));
    EXPECT_EQ(127u, xRecord.uUsedLength);
}

TEST_F(Tolva_Chat_System_Test, AClaimedLengthPastTheCapacityIsRefusedBeforeCopying)
{
    AddPlayer(3, 0x33, L"Ann");
    std::vector<unsigned char> xBytes = Wire(0x33, L"hi");
    // The intact record must be accepted first, otherwise the refusals below would prove nothing.
    // It is also the one message counted at the end.
    ASSERT_TRUE(Tolva_Chat_System::HandleData(xBytes.data(), xBytes.size()));
    // Used length 200 with a size that matches it: 36 + 800 bytes.
    std::vector<unsigned char> xOver(36 + 4 * 200, 0x41);
    // A genuine header with just the length changed, at byte offset 12. Length and byte count
    // agree with each other, so only a comparison with the capacity can refuse the record.
    std::memcpy(xOver.data(), xBytes.data(), 36);
    std::uint32_t const uUsed = 200;
    std::memcpy(xOver.data() + 12, &uUsed, 4);
    EXPECT_FALSE(Tolva_Chat_System::HandleData(xOver.data(), xOver.size()));
    Tolva_Chat_Text_Data xRead;
    EXPECT_FALSE(Tolva_Chat_Text_Data::ReadFromBytes(xOver.data(), xOver.size(), xRead));
    // A refused read leaves the length at 0, so no reader of the record walks past its text.
    EXPECT_EQ(0u, xRead.uUsedLength);
    // Short, long and missing bytes.
    EXPECT_FALSE(Tolva_Chat_System::HandleData(xBytes.data(), xBytes.size() - 1));
    // One byte less than the header, so the length field must not be trusted yet. In the next call
    // 44 is the right size for "hi", which leaves the null pointer as the only thing wrong.
    EXPECT_FALSE(Tolva_Chat_System::HandleData(xBytes.data(), 35));
    EXPECT_FALSE(Tolva_Chat_System::HandleData(nullptr, 44));
    EXPECT_EQ(1u, Tolva_Chat_System::GetNumMessages());
}

TEST_F(Tolva_Chat_System_Test, TheSixthMessageOverwritesTheOldestAndUnknownSendersStayOut)
{
    AddPlayer(3, 0x33, L"Ann");
    wchar_t const* const awszTexts[] = {L"one", L"two", L"three", L"four", L"five", L"six"};
    for (wchar_t const* wszText : awszTexts)
        ASSERT_TRUE(Receive(0x33, wszText));
    EXPECT_EQ(5u, Tolva_Chat_System::GetNumMessages());
    // Index 0 is the newest message and 4 the oldest of the five kept; "one" has been overwritten.
    EXPECT_STREQ(L"six", Tolva_Chat_System::GetMessage(0)->awcText);
    EXPECT_STREQ(L"two", Tolva_Chat_System::GetMessage(4)->awcText);
    EXPECT_EQ(nullptr, Tolva_Chat_System::GetMessage(5));
    EXPECT_STREQ(L"Ann", Tolva_Chat_System::GetMessage(0)->GetSenderName());

    // Ann's messages may have raised the flag, so it is cleared to let the check below speak for
    // the stranger alone.
    Tolva_Chat_System::ClearNewTextAvailable();
    Receive(0x77, L"stranger");
    EXPECT_STREQ(L"six", Tolva_Chat_System::GetMessage(0)->awcText) << "the history did not move";
    EXPECT_STREQ(L"two", Tolva_Chat_System::GetMessage(4)->awcText);
    EXPECT_FALSE(Tolva_Chat_System::IsNewTextAvailable());
    // Ann is in the lobby, so this time it is the back end that turns the sender away.
    m_xChat.ucRefusedSender = 0x33;
    Receive(0x33, L"refused");
    EXPECT_STREQ(L"six", Tolva_Chat_System::GetMessage(0)->awcText);
    // The text runs from oldest to newest, the reverse of the GetMessage index.
    EXPECT_EQ(std::wstring(L"Ann: two\nAnn: three\nAnn: four\nAnn: five\nAnn: six\n"), Tolva_Chat_System::GetTextBlob());
}

TEST_F(Tolva_Chat_System_Test, SendsAreSpacedBySecond)
{
    float fWait = 0.0f;
    Tolva_Chat_System::SetLocalPlayersActiveChannel(TOLVA_CHAT_TYPE_TEXT, 3);
    ASSERT_TRUE(Tolva_Chat_System::SendTextOnActiveChannel(L"first", fWait));
    EXPECT_TRUE(Tolva_Chat_System::IsSendingOutgoingData());
    EXPECT_EQ(3u, Tolva_Chat_System::GetOutgoingData().ucChannel);
    // Ends the pending send; without it the next attempt would fail for that reason and not for
    // the spacing.
    Tolva_Chat_System::ClearOutgoingData(false);
    Tolva_TimersTestAccess::AdvanceMilliSeconds(500);
    EXPECT_FALSE(Tolva_Chat_System::SendTextOnActiveChannel(L"second", fWait));
    // 500 ms of the 1000 have passed, so 0.5 s remain. The refused attempt does not restart the
    // wait: another 500 ms is enough.
    EXPECT_FLOAT_EQ(0.5f, fWait);
    Tolva_TimersTestAccess::AdvanceMilliSeconds(500);
    EXPECT_TRUE(Tolva_Chat_System::SendTextOnActiveChannel(L"second", fWait));
    Tolva_TimersTestAccess::AdvanceMilliSeconds(1500);
    EXPECT_FALSE(Tolva_Chat_System::SendTextOnActiveChannel(L"third", fWait)) << "still sending";
    // The spacing is long over, but "second" was never cleared. No waiting time can be given for
    // that, so the answer is -1.
    EXPECT_EQ(-1.0f, fWait);
}

TEST_F(Tolva_Chat_System_Test, OutgoingChannelIsTheHighestBitOfTheActiveFlag)
{
    struct Case
    {
        unsigned int uFlag;
        unsigned int uChannel;
    };
    // Flag 0 and flag 1 both give channel 0; 128 is bit 7, the last channel.
    for (Case const& rxCase : {Case{0, 0}, Case{1, 0}, Case{2, 1}, Case{4, 2}, Case{8, 3}, Case{128, 7}})
        EXPECT_EQ(rxCase.uChannel, Tolva_Chat_System::ChannelOfFlag(rxCase.uFlag)) << rxCase.uFlag;
    EXPECT_TRUE(Tolva_Chat_System::ConnectLocalPlayerToChannel(TOLVA_CHAT_TYPE_BOTH, 2));
    // The result tells whether a flag changed, so joining a channel twice returns false.
    EXPECT_FALSE(Tolva_Chat_System::ConnectLocalPlayerToChannel(TOLVA_CHAT_TYPE_TEXT, 2)) << "nothing changed";
    EXPECT_FALSE(Tolva_Chat_System::ConnectLocalPlayerToChannel(TOLVA_CHAT_TYPE_TEXT, 8));
    EXPECT_FALSE(Tolva_Chat_System::ConnectLocalPlayerToChannel(2, 1));
    // Channel 2 is 1 << 2 = 4, and the refused calls added nothing to it.
    EXPECT_EQ(4u, Tolva_Chat_System::GetLocalPlayersConnectedChannelFlags(TOLVA_CHAT_TYPE_VOICE));
    EXPECT_TRUE(Tolva_Chat_System::DisconnectLocalPlayerFromChannel(TOLVA_CHAT_TYPE_VOICE, 2));
    EXPECT_EQ(0u, Tolva_Chat_System::GetLocalPlayersConnectedChannelFlags(TOLVA_CHAT_TYPE_VOICE));
}

TEST_F(Tolva_Chat_System_Test, MuteBitsFollowTheSortedConnectionIdentifiers)
{
    // Added as 9, 3, 5 but sorted as 3, 5, 9, so the map's entries point back to lobby indices 1,
    // 2 and 0, and the local player 9 lands at position 2.
    AddPlayer(9, 0x09, L"Nine", true);
    AddPlayer(3, 0x03, L"Three");
    Tolva_Lobby_Player* const pxFive = AddPlayer(5, 0x05, L"Five");
    ASSERT_NE(nullptr, pxFive);
    Tolva_Lobby_PlayerIndexMap xMap;
    xMap.Refresh(m_pxLobby.get());
    ASSERT_EQ(3u, xMap.GetCount());
    EXPECT_EQ(1u, xMap.GetEntry(0).uIndex);
    EXPECT_EQ(2u, xMap.GetEntry(1).uIndex);
    EXPECT_EQ(0u, xMap.GetEntry(2).uIndex);
    EXPECT_EQ(2, xMap.GetLocalPosition());

    Tolva_Chat_System::Update();
    EXPECT_EQ(0u, Tolva_Chat_System::GetLocalPlayerData().uMuteFlags);
    unsigned char aucFive[16] = {0x05};
    Tolva_Chat_System::SetPlayerMuted(aucFive, true);
    EXPECT_TRUE(Tolva_Chat_System::IsPlayerMuted(aucFive));
    // The mute reaches the player data with this Update. Player 5 is at position 1, so its bit is
    // 1 << 1 = 2.
    Tolva_Chat_System::Update();
    EXPECT_EQ(2u, Tolva_Chat_System::GetLocalPlayerData().uMuteFlags);
    EXPECT_EQ(2u, Tolva_Chat_System::GetLocalPlayerMuteFlagsBitIndex());
    EXPECT_TRUE(Tolva_Lobby_System::IsLocalPlayerDataChanged());

    // Voice to a player who muted us (our bit 2 in its flags) is held back; text is not.
    pxFive->GetData().aucChatData[0] = 1;
    pxFive->GetData().aucChatData[1] = 1;
    // The local player is at position 2, hence 1 << 2 = 4. Both sides must sort alike, or the bit
    // would mean another player.
    pxFive->GetData().aucChatData[4] = 4;
    Tolva_Chat_System::SetLocalPlayersActiveChannel(TOLVA_CHAT_TYPE_BOTH, 0);
    EXPECT_TRUE(Tolva_Chat_System::CanSendToPlayer(TOLVA_CHAT_TYPE_TEXT, *pxFive));
    EXPECT_FALSE(Tolva_Chat_System::CanSendToPlayer(TOLVA_CHAT_TYPE_VOICE, *pxFive));
}

TEST_F(Tolva_Chat_System_Test, RefreshPrivilegesKeepsTheVoiceChannels)
{
    Tolva_Chat_System::ConnectLocalPlayerToChannel(TOLVA_CHAT_TYPE_VOICE, 1);
    Tolva_Chat_System::ConnectLocalPlayerToChannel(TOLVA_CHAT_TYPE_VOICE, 6);
    Tolva_Chat_System::RefreshPrivileges();
    EXPECT_EQ(Tolva_Chat_System::GetLobby(), m_pxLobby.get());
    // Channels 1 and 6 give 2 + 64 = 0x42.
    EXPECT_EQ(0x42u, Tolva_Chat_System::GetLocalPlayersConnectedChannelFlags(TOLVA_CHAT_TYPE_VOICE));
    // No active channel was chosen, but the refresh turns the flag back into a channel and sets it
    // again: 0 becomes channel 0, whose flag is 1.
    EXPECT_EQ(1u, Tolva_Chat_System::GetLocalPlayersActiveChannelFlag(TOLVA_CHAT_TYPE_VOICE)) << "flag 0 gives channel 0";
    Tolva_Chat_System::SetLocalPlayersActiveChannel(TOLVA_CHAT_TYPE_VOICE, 5);
    Tolva_Chat_System::RefreshPrivileges();
    // Channel 5 is 1 << 5 = 32 and survives the round trip.
    EXPECT_EQ(32u, Tolva_Chat_System::GetLocalPlayersActiveChannelFlag(TOLVA_CHAT_TYPE_VOICE));
}

TEST_F(Tolva_Chat_System_Test, ConsoleReadsTheHistory)
{
    // The console has to be up before the chat commands are added to it.
    Tolva_CommandConsole::EarlyInitialise();
    Tolva_Chat_System::AddConsoleCmdsAndVars();
    AddPlayer(3, 0x33, L"Ann");
    Receive(0x33, L"hello");
    struct Case
    {
        wchar_t const* wszLine;
        bool bResult;
        wchar_t const* wszPrinted;
    };
    Case const axCases[] = {
        {L"Network.Chat.GetMessageText 0", true, L"hello"},
        {L"Network.Chat.GetMessageSender 0", true, L"Ann"},
        {L"Network.Chat.GetMessageText 5", false, L""},
        {L"Network.Chat.IsNewTextAvailable", true, L"1"},
        {L"Network.Chat.GetTextBlob", true, L"Ann: hello"},   // the console drops the final newline
    };
    for (Case const& rxCase : axCases)
    {
        g_xLines.clear();
        // Starts as the opposite of the expected result, so a command that never sets it fails the
        // check.
        bool bResult = !rxCase.bResult;
        // Execute returns true even for message 5, which does not exist; the command's own failure
        // comes back through bResult.
        EXPECT_TRUE(Tolva_CommandConsole::Execute(rxCase.wszLine, &bResult, &Capture));
        EXPECT_EQ(rxCase.bResult, bResult) << std::string(rxCase.wszLine, rxCase.wszLine + std::wcslen(rxCase.wszLine));
        // A command may print several lines, so they are joined before the comparison.
        std::wstring xPrinted;
        for (std::wstring const& rxLine : g_xLines)
            xPrinted += rxLine;
        EXPECT_EQ(std::wstring(rxCase.wszPrinted), xPrinted);
    }
    Tolva_CommandConsole::Shutdown();
}
} // namespace tolva_chat_system_test
