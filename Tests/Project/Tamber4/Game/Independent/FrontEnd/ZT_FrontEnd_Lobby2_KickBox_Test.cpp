// The player card's kick confirmation box over a small fake lobby: it names
// the player it opened for, its OK removes that player for the host while a
// lobby exists, and it closes itself once the lobby is gone.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Lobby2.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_MessageBox.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace zt_frontend_lobby2_kickbox_test
{
// Opens the real kick box through the lobby neighbours, reads its text back through a console
// command and clicks its OK, while a fake lobby answers the queries and records removals. The
// fixture starts the console, registers the message box commands, fills in three players and
// installs the fake; teardown undoes this. Console text collects in one global string, which
// Populate clears before each command. The last test uses the default neighbours and the engine's
// own lobby instead.
std::wstring g_wszOutput;
void Capture(wchar_t const* wszText) { g_wszOutput += wszText; }

// OpenKickBox is deliberately not overridden here, so calling it through the neighbours opens the
// real box and sets its target.
struct FakeLobby : ZT_FrontEnd_Lobby2_Neighbours
{
    bool bLobby = true;
    bool bServer = true;
    std::vector<ZT_FrontEnd_Lobby2_Player> xPlayers;
    std::wstring wszText = L"Kick %s from the lobby?";
    std::vector<std::pair<unsigned int, unsigned int>> xRemoved;

    bool HasLobby() const override { return bLobby; }
    unsigned int GetPlayerCount() const override { return static_cast<unsigned int>(xPlayers.size()); }
    bool GetPlayer(unsigned int uIndex, ZT_FrontEnd_Lobby2_Player& rxOut) const override
    {
        if (uIndex >= xPlayers.size())
            return false;
        rxOut = xPlayers[uIndex];
        return true;
    }
    bool IsGameServer() const override { return bServer; }
    wchar_t const* GetMenuText(unsigned int uText) const override
    {
        // Any other text hash, or an emptied wszText, answers null.
        return uText == ZT_FrontEnd_Lobby2::kuKickBoxText && !wszText.empty() ? wszText.c_str() : nullptr;
    }
    void RemovePlayer(unsigned int uIndex, unsigned int uReason) override { xRemoved.emplace_back(uIndex, uReason); }
};

class KickBox : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_CommandConsole::EarlyInitialise();
        Tolva_GUIMenu_MessageBox_System::AddConsoleCmdsAndVars();
        for (wchar_t const* wszName : {L"Ana", L"Bo", L"Cy"})
        {
            ZT_FrontEnd_Lobby2_Player xPlayer;
            xPlayer.wszName = wszName;
            m_xLobby.xPlayers.push_back(xPlayer);
        }
        ZT_FrontEnd_Lobby2_Neighbours::Set(&m_xLobby);
    }
    void TearDown() override
    {
        // The box is reached through a static getter and outlives the test, so it is closed here
        // before the fake, a member of the fixture, is uninstalled and destroyed.
        ZT_FrontEnd_Lobby2::GetKickBox().Close();
        ZT_FrontEnd_Lobby2_Neighbours::Set(nullptr);
        Tolva_GUIMenu_MessageBox_System::Test_Reset();
        Tolva_CommandConsole::Shutdown();
    }
    static std::wstring Populate()
    {
        g_wszOutput.clear();
        Tolva_CommandConsole::Execute(L"GUIMenu.Messagebox.PopulateDialog 0", nullptr, &Capture);
        return g_wszOutput;
    }
    FakeLobby m_xLobby;
};

TEST_F(KickBox, NamesItsPlayerAndItsOKRemovesThatPlayerForTheHost)
{
    Tolva_GUIMenu_MessageBox& rxBox = ZT_FrontEnd_Lobby2::GetKickBox();
    EXPECT_EQ(rxBox.GetFlags(), 8u);
    EXPECT_EQ(rxBox.GetPriority(), 1);
    ZT_FrontEnd_Lobby2_Neighbours::Get().OpenKickBox(2);
    ASSERT_TRUE(rxBox.IsOpen());
    // The target is the player's index: 2 is the third name pushed in SetUp, Cy, and the same 2 is
    // what OK hands to RemovePlayer.
    EXPECT_EQ(ZT_FrontEnd_Lobby2::GetKickBoxTarget(), 2);
    EXPECT_EQ(Populate(), L"Kick Cy from the lobby?");
    EXPECT_EQ(rxBox.OnUpdate(), 0);
    EXPECT_EQ(rxBox.OnClickOK(), 1);
    EXPECT_EQ(m_xLobby.xRemoved, (std::vector<std::pair<unsigned int, unsigned int>>{{2u, ZT_FrontEnd_Lobby2::kuKickReason}}));
}

TEST_F(KickBox, AGonePlayerOrAGoneLobbyKicksNobody)
{
    struct Case
    {
        char const* szName;
        int iTarget;
        bool bLobby;
        bool bServer;
        wchar_t const* wszText; // populated
        int iUpdate;
    };
    // Indices 0 to 2 exist, so 3 is one past the end and GetPlayer refuses it: no text, but the
    // box stays up because the lobby is still there. Only the ended lobby makes OnUpdate answer 1.
    Case const axCases[] = {
        {"the player left", 3, true, true, L"", 0},
        {"the lobby ended", 1, false, true, L"", 1},
        {"not the host", 1, true, false, L"Kick Bo from the lobby?", 0},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // The lobby is restored before opening because the row before may have ended it. The row's
        // own state is applied afterwards, so the change happens under a box that is already open.
        m_xLobby.bLobby = true;
        ZT_FrontEnd_Lobby2_Neighbours::Get().OpenKickBox(rxCase.iTarget);
        m_xLobby.bLobby = rxCase.bLobby;
        m_xLobby.bServer = rxCase.bServer;
        Tolva_GUIMenu_MessageBox& rxBox = ZT_FrontEnd_Lobby2::GetKickBox();
        EXPECT_EQ(Populate(), rxCase.wszText);
        EXPECT_EQ(rxBox.OnUpdate(), rxCase.iUpdate);
        rxBox.OnClickOK();
        EXPECT_TRUE(m_xLobby.xRemoved.empty());
        rxBox.Close();
    }
}

TEST(KickBoxRemoval, RemovingWithoutALobbyDoesNothing)
{
    ZT_FrontEnd_Lobby2_Neighbours::Set(nullptr);
    // Checks that no engine lobby exists beforehand, so the removal really runs without one; the
    // last line shows that it created none either.
    ASSERT_EQ(Tolva_Lobby_System::GetLobby(), nullptr);
    ZT_FrontEnd_Lobby2_Neighbours::Get().RemovePlayer(0, ZT_FrontEnd_Lobby2::kuKickReason);
    EXPECT_EQ(Tolva_Lobby_System::GetLobby(), nullptr);
}
} // namespace zt_frontend_lobby2_kickbox_test
