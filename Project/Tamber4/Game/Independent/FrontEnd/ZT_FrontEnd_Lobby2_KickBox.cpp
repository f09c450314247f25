// The player card's kick confirmation: a "Menu" box that names the lobby
// player at the index it was opened for; its OK confirms the kick (the
// host alone removes, with the kick reason) while a lobby exists, and the
// box closes itself once there is no lobby.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Lobby2.h"

#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_MessageBox.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"

#include <string>

namespace ZT_FrontEnd_Lobby2_KickBox_Local
{
namespace
{
constexpr unsigned int kuKickBoxFlags = 8;
constexpr int kiKickBoxPriority = 1;

ZT_FrontEnd_Lobby2_Neighbours& KickWorld() { return ZT_FrontEnd_Lobby2_Neighbours::Get(); }

class KickBox final : public Tolva_GUIMenu_MessageBox
{
public:
    KickBox()
        : Tolva_GUIMenu_MessageBox(kuKickBoxFlags, kiKickBoxPriority, ZT_FrontEnd_Lobby2::kuKickBoxText,
                                   Tolva_GUIMenu_MessageBox::kuDefaultTextPage, "LobbyKick", 0)
    {
    }
    void SetTarget(int iPlayer) { m_iTarget = iPlayer; }
    int GetTarget() const { return m_iTarget; }

    // The text with the player's name in place of its first "%s" (or
    // "%ls"); nothing else in it is a format. An empty text when the player
    // is gone or the text is missing.
    bool OnPopulate() override
    {
        ZT_FrontEnd_Lobby2_Neighbours& rxWorld = KickWorld();
        ZT_FrontEnd_Lobby2_Player xPlayer;
        wchar_t const* const wszFormat = rxWorld.GetMenuText(ZT_FrontEnd_Lobby2::kuKickBoxText);
        bool const bNamed = rxWorld.HasLobby() && m_iTarget >= 0 && static_cast<unsigned int>(m_iTarget) < rxWorld.GetPlayerCount() &&
                            rxWorld.GetPlayer(static_cast<unsigned int>(m_iTarget), xPlayer) && xPlayer.wszName;
        std::wstring xOut;
        if (wszFormat && bNamed)
        {
            std::wstring const xFormat = wszFormat;
            std::size_t uAt = xFormat.find(L"%s");
            std::size_t uLength = 2;
            std::size_t const uWide = xFormat.find(L"%ls");
            if (uWide != std::wstring::npos && (uAt == std::wstring::npos || uWide < uAt))
            {
                uAt = uWide;
                uLength = 3;
            }
            xOut = uAt == std::wstring::npos ? xFormat : xFormat.substr(0, uAt) + xPlayer.wszName + xFormat.substr(uAt + uLength);
        }
        Tolva_CommandConsole::PrintRaw(xOut.c_str());
        return true;
    }
    int OnClickOK() override
    {
        if (KickWorld().HasLobby())
            ZT_FrontEnd_Lobby2::ConfirmKick(m_iTarget);
        return RETURN_CLOSE;
    }
    int OnUpdate() override { return KickWorld().HasLobby() ? Tolva_GUIMenu_MessageBox::OnUpdate() : RETURN_CLOSE; }

private:
    int m_iTarget = -1;
};

KickBox& TheKickBox()
{
    static KickBox s_xKickBox;
    return s_xKickBox;
}
} // namespace
} // namespace ZT_FrontEnd_Lobby2_KickBox_Local

Tolva_GUIMenu_MessageBox& ZT_FrontEnd_Lobby2::GetKickBox() { return ZT_FrontEnd_Lobby2_KickBox_Local::TheKickBox(); }
int ZT_FrontEnd_Lobby2::GetKickBoxTarget() { return ZT_FrontEnd_Lobby2_KickBox_Local::TheKickBox().GetTarget(); }

void ZT_FrontEnd_Lobby2_Neighbours::OpenKickBox(int iPlayer)
{
    ZT_FrontEnd_Lobby2_KickBox_Local::KickBox& rxBox = ZT_FrontEnd_Lobby2_KickBox_Local::TheKickBox();
    rxBox.SetTarget(iPlayer);
    rxBox.Open(false);
}

void ZT_FrontEnd_Lobby2_Neighbours::RemovePlayer(unsigned int uIndex, unsigned int uReason)
{
    Tolva_Lobby_System::RemovePlayerByIndex(uIndex, static_cast<int>(uReason));
}
