// The voice-chat overlay's speakers: heard players listed for 2 s after they
// stop, eight at most, the change flag read once, and the row queries
// against a recording lobby and chat.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_VoiceChatStatus.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace zt_frontend_voice_chat_test
{
std::wstring g_wszVoiceOutput;
void VoiceCapture(wchar_t const* wszText) { g_wszVoiceOutput += wszText; }

// A lobby and chat made of plain fields. Tests change who is present and who is talking between
// updates, independently of each other.
struct VoiceWorld : ZT_FrontEnd_VoiceChatStatus_Neighbours
{
    std::vector<ZT_FrontEnd_VoiceChatStatus_Player> xPlayers;
    std::set<unsigned char> xTalking; // by the identifier's first byte
    bool bHUD = false;
    bool bScoreboard = false;
    void GetPlayers(std::vector<ZT_FrontEnd_VoiceChatStatus_Player>& raxOut) const override { raxOut = xPlayers; }
    // The lobby exists exactly as long as it has players, so clearing xPlayers also takes the
    // lobby away.
    bool HasLobby() const override { return !xPlayers.empty(); }
    bool IsTalking(Tolva_NetPlayerID const& rxID) const override { return xTalking.count(rxID.aucBytes[0]) != 0; }
    bool IsHUDOpen() const override { return bHUD; }
    bool IsScoreboardShown() const override { return bScoreboard; }
    void AddPlayer(unsigned char ucID, wchar_t const* wszName, unsigned int uTeam, bool bLocal = false)
    {
        ZT_FrontEnd_VoiceChatStatus_Player xPlayer;
        // Only the first byte is set, so players in one test need different values here to be told
        // apart.
        xPlayer.xID.aucBytes[0] = ucID;
        xPlayer.wszName = wszName;
        xPlayer.uTeam = uTeam;
        xPlayer.bLocal = bLocal;
        xPlayers.push_back(xPlayer);
    }
};

class FrontEndVoiceChatStatus : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZT_FrontEnd_VoiceChatStatus_Neighbours::Set(&m_xWorld);
        ZT_FrontEnd_VoiceChatStatus::Clear();
        // Reads the flag off after Clear, so a change left from before cannot show up in a test's
        // first check.
        ZT_FrontEnd_VoiceChatStatus::TakeHasChanged();
        Tolva_CommandConsole::EarlyInitialise();
        ZT_FrontEnd_VoiceChatStatus::AddConsoleCmdsAndVars();
    }
    void TearDown() override
    {
        Tolva_CommandConsole::Shutdown();
        ZT_FrontEnd_VoiceChatStatus::Clear();
        ZT_FrontEnd_VoiceChatStatus_Neighbours::Set(nullptr);
    }
    // The command's result always goes to a local first, so callers may pass null, and a given
    // pointer is always written.
    static std::wstring Run(wchar_t const* wszLine, bool* pbResult = nullptr)
    {
        g_wszVoiceOutput.clear();
        bool bResult = false;
        EXPECT_TRUE(Tolva_CommandConsole::Execute(wszLine, &bResult, &VoiceCapture)) << wszLine;
        if (pbResult)
            *pbResult = bResult;
        return g_wszVoiceOutput;
    }
    VoiceWorld m_xWorld;
};

TEST_F(FrontEndVoiceChatStatus, ASpeakerStaysTwoSecondsAfterStoppingAndTheFlagReadsOnce)
{
    m_xWorld.AddPlayer(1, L"Ann", 1, true);
    m_xWorld.AddPlayer(2, L"Bob", 0);
    // Only Bob talks, so the list holds one row although the lobby has two players.
    m_xWorld.xTalking = {2};
    ZT_FrontEnd_VoiceChatStatus::Update(0.1f);
    ASSERT_EQ(ZT_FrontEnd_VoiceChatStatus::GetPlayerList().size(), 1u);
    EXPECT_EQ(Run(L"FrontEnd.VoiceChatStatus.ListHasChanged"), L"1");
    EXPECT_EQ(Run(L"FrontEnd.VoiceChatStatus.ListHasChanged"), L"0");
    ZT_FrontEnd_VoiceChatStatus::Update(0.5f); // still speaking: back to 2 s, no change
    EXPECT_EQ(Run(L"FrontEnd.VoiceChatStatus.ListHasChanged"), L"0");
    // The time is put back to 2 s first and the step taken off in the same update: 2 - 0.5 = 1.5.
    EXPECT_FLOAT_EQ(ZT_FrontEnd_VoiceChatStatus::GetPlayerList()[0].fTimeRemaining, 1.5f);

    m_xWorld.xTalking.clear();
    // 1.5 - 1.4 leaves about 0.1 s, so the row stays although nobody is talking.
    ZT_FrontEnd_VoiceChatStatus::Update(1.4f);
    EXPECT_EQ(ZT_FrontEnd_VoiceChatStatus::GetPlayerList().size(), 1u) << "0.1 s left";
    EXPECT_EQ(Run(L"FrontEnd.VoiceChatStatus.GetPlayerName 0"), L"Bob");
    EXPECT_EQ(Run(L"FrontEnd.VoiceChatStatus.GetPlayerIsLocal 0"), L"0");
    // Takes the rest below zero, which removes the row. The removal raises the change flag just as
    // the addition did.
    ZT_FrontEnd_VoiceChatStatus::Update(0.125f);
    EXPECT_TRUE(ZT_FrontEnd_VoiceChatStatus::GetPlayerList().empty());
    EXPECT_EQ(Run(L"FrontEnd.VoiceChatStatus.ListHasChanged"), L"1");
}

TEST_F(FrontEndVoiceChatStatus, ANinthSpeakerIsNotListedButMarksAChange)
{
    static wchar_t const* const kawszNames[9] = {L"P1", L"P2", L"P3", L"P4", L"P5", L"P6", L"P7", L"P8", L"P9"};
    for (unsigned char uc = 1; uc <= 8; ++uc)
    {
        m_xWorld.AddPlayer(uc, kawszNames[uc - 1], 0);
        m_xWorld.xTalking.insert(uc);
    }
    // A step of zero takes no time off, so no row can expire between the two updates.
    ZT_FrontEnd_VoiceChatStatus::Update(0.0f);
    ASSERT_EQ(ZT_FrontEnd_VoiceChatStatus::GetPlayerList().size(), 8u);
    // Uses up the change raised by the first eight, so the flag checked at the end can only come
    // from the ninth.
    ZT_FrontEnd_VoiceChatStatus::TakeHasChanged();
    m_xWorld.AddPlayer(9, kawszNames[8], 1);
    m_xWorld.xTalking.insert(9);
    ZT_FrontEnd_VoiceChatStatus::Update(0.0f);
    EXPECT_EQ(ZT_FrontEnd_VoiceChatStatus::GetPlayerList().size(), 8u);
    EXPECT_EQ(ZT_FrontEnd_VoiceChatStatus::GetPlayerList().capacity(), 8u) << "never grown";
    EXPECT_TRUE(ZT_FrontEnd_VoiceChatStatus::TakeHasChanged());
}

TEST_F(FrontEndVoiceChatStatus, RowQueriesAnswerForMissingRowsAndPlayers)
{
    m_xWorld.AddPlayer(3, L"Cat", 1, true);
    m_xWorld.xTalking = {3};
    ZT_FrontEnd_VoiceChatStatus::Update(0.0f);
    bool bResult = false;
    EXPECT_EQ(Run(L"FrontEnd.VoiceChatStatus.GetPlayerTeam 0", &bResult), L"1");
    EXPECT_TRUE(bResult);
    EXPECT_EQ(Run(L"FrontEnd.VoiceChatStatus.GetPlayerIsLocal 0"), L"1");
    // Each line asks for a row outside the one-row list, and the negative index covers the lower
    // end. All must report failure, but the team query still prints "0" where the others print
    // nothing.
    struct Case
    {
        wchar_t const* wszLine;
        wchar_t const* wszPrinted;
    };
    Case const axPastTheList[] = {{L"FrontEnd.VoiceChatStatus.GetPlayerName 1", L""},
                                  {L"FrontEnd.VoiceChatStatus.GetPlayerTeam 1", L"0"},
                                  {L"FrontEnd.VoiceChatStatus.GetPlayerIsLocal -1", L""}};
    for (Case const& rxCase : axPastTheList)
    {
        EXPECT_EQ(Run(rxCase.wszLine, &bResult), rxCase.wszPrinted) << rxCase.wszLine;
        EXPECT_FALSE(bResult) << rxCase.wszLine;
    }
    // No update follows, so the row is still listed while its player can no longer be found. The
    // name query then fails, but the team query prints "0" and succeeds. The printed "0" alone
    // therefore does not tell a missing row from a missing player; the result does.
    m_xWorld.xPlayers.clear(); // the speaker left the lobby
    EXPECT_EQ(Run(L"FrontEnd.VoiceChatStatus.GetPlayerName 0", &bResult), L"");
    EXPECT_FALSE(bResult);
    EXPECT_EQ(Run(L"FrontEnd.VoiceChatStatus.GetPlayerTeam 0", &bResult), L"0");
    EXPECT_TRUE(bResult) << "the row exists";

    // Starting the overlay empties the list, including the row that was still waiting.
    Run(L"FrontEnd.VoiceChatStatus.OnInit");
    EXPECT_TRUE(ZT_FrontEnd_VoiceChatStatus::GetPlayerList().empty());
    struct Layer
    {
        bool bHUD;
        bool bScoreboard;
        wchar_t const* wszPrinted;
    };
    // The layer shows only with the HUD open and the scoreboard hidden; the last case shows that
    // the scoreboard overrules an open HUD.
    for (Layer const& rxLayer : {Layer{false, false, L"0"}, Layer{true, false, L"1"}, Layer{true, true, L"0"}})
    {
        m_xWorld.bHUD = rxLayer.bHUD;
        m_xWorld.bScoreboard = rxLayer.bScoreboard;
        EXPECT_EQ(Run(L"FrontEnd.VoiceChatStatus.ShouldShowHUDLayer"), rxLayer.wszPrinted) << rxLayer.bHUD << rxLayer.bScoreboard;
    }
}
} // namespace zt_frontend_voice_chat_test
