// The lobby page's bracket ("Frontend.Lobby.Initialise" / "Shutdown"), the
// local player's team change and the leave box: its text follows what is
// being left (meta-matchmaking or the lobby), its OK leaves both, and it
// closes itself once there is nothing left to leave.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Lobby2.h"

#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_MessageBox.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"
#include "Tolva/Independent/Network/Online/Tolva_MetaMatchmaking.h"

namespace ZT_FrontEnd_Lobby2_Leave_Local
{
namespace
{
// Sets up and tears down the lobby page, moves the local player between teams and asks before
// leaving. One query decides what there is to leave, and its text hash, or 0 for nothing, drives
// the whole box: whether it opens, what it prints and when it closes. Confirming cancels
// matchmaking first and then leaves the lobby. The console commands at the end call these same
// steps.
constexpr unsigned int kuLeaveBoxFlags = 8;
constexpr int kiLeaveBoxPriority = 1;
constexpr unsigned int kuLeaveBoxTextPage = 0x0033155Fu; // "Menu"
// The lobby holds at most this many players: the local player's search stops there.
constexpr unsigned int kuLeavePlayerBound = 64;

ZT_FrontEnd_Lobby2_Neighbours& LeaveWorld() { return ZT_FrontEnd_Lobby2_Neighbours::Get(); }

class ZT_FrontEnd_Lobby2_LeaveBox : public Tolva_GUIMenu_MessageBox
{
public:
    // The text hash is 0 because the text is not fixed: OnPopulate looks it up each time it
    // prints.
    ZT_FrontEnd_Lobby2_LeaveBox() : Tolva_GUIMenu_MessageBox(kuLeaveBoxFlags, kiLeaveBoxPriority, 0, kuLeaveBoxTextPage, nullptr, 0) {}
    static ZT_FrontEnd_Lobby2_LeaveBox& Get()
    {
        static ZT_FrontEnd_Lobby2_LeaveBox s_xBox;
        return s_xBox;
    }
    int OnClickOK() override
    {
        ZT_FrontEnd_Lobby2::ConfirmLeave();
        return RETURN_CLOSE;
    }
    // Closes the box when matchmaking and lobby have both ended by themselves, so that OK is not
    // offered for nothing.
    int OnUpdate() override { return ZT_FrontEnd_Lobby2::GetLeaveBoxText() == 0 ? RETURN_CLOSE : RETURN_STAY; }
    bool OnPopulate() override
    {
        unsigned int const uText = ZT_FrontEnd_Lobby2::GetLeaveBoxText();
        wchar_t const* const wszText = uText ? LeaveWorld().GetMenuText(uText) : nullptr;
        // The text is passed as an argument and not as the format, so a percent sign in a
        // translation is printed as it stands.
        if (wszText)
            Tolva_CommandConsole::Printf(L"%ls", wszText);
        return wszText != nullptr;
    }
};
} // namespace
} // namespace ZT_FrontEnd_Lobby2_Leave_Local

void ZT_FrontEnd_Lobby2_Neighbours::ShutdownLobbyLogic()
{
    // Shutdown can be asked for when the lobby logic was not started, so that case is skipped.
    if (ZT_Lobby_System::IsInitialised())
        ZT_Lobby_System::Shutdown(false);
}
bool ZT_FrontEnd_Lobby2_Neighbours::IsMetaMatchmakingActive() const { return Tolva_MetaMatchmaking::IsActive(); }
void ZT_FrontEnd_Lobby2_Neighbours::CancelMetaMatchmaking() { Tolva_MetaMatchmaking::CancelMatchmaking(); }
void ZT_FrontEnd_Lobby2_Neighbours::LeaveLobby(int iReason) { Tolva_Lobby_System::LeaveLobby(iReason); }
void ZT_FrontEnd_Lobby2_Neighbours::OpenLeaveBox() { ZT_FrontEnd_Lobby2_Leave_Local::ZT_FrontEnd_Lobby2_LeaveBox::Get().Open(false); }

void ZT_FrontEnd_Lobby2_Neighbours::RequestLocalTeam(unsigned int uTeam)
{
    // The team is narrowed to one byte, so the value has to stay within 0 to 255.
    Tolva_Lobby_System::SetLocalPlayersRequestedTeam(static_cast<unsigned char>(uTeam));
}

bool ZT_FrontEnd_Lobby2::RequestChangeTeam()
{
    ZT_FrontEnd_Lobby2_Neighbours& rxWorld = ZT_FrontEnd_Lobby2_Leave_Local::LeaveWorld();
    if (!rxWorld.HasLobby())
        return false;
    unsigned int const uCount = rxWorld.GetPlayerCount();
    for (unsigned int u = 0; u < uCount && u < ZT_FrontEnd_Lobby2_Leave_Local::kuLeavePlayerBound; ++u)
    {
        ZT_FrontEnd_Lobby2_Player xPlayer;
        // Remote players and entries that can't be read are skipped; the first local player found
        // decides the request.
        if (!rxWorld.GetPlayer(u, xPlayer) || !xPlayer.bLocal)
            continue;
        unsigned int const uTeams = rxWorld.GetTeamCount();
        // Steps to the next team and wraps round: with 2 teams, 0 gives 1 and 1 gives 0. The test
        // for zero teams avoids a division by zero and then just asks for the next number.
        rxWorld.RequestLocalTeam(uTeams ? (xPlayer.uTeam + 1) % uTeams : xPlayer.uTeam + 1);
        return true;
    }
    return false;
}

void ZT_FrontEnd_Lobby2::Initialise()
{
    ZT_FrontEnd_Lobby2_Neighbours& rxWorld = ZT_FrontEnd_Lobby2_Leave_Local::LeaveWorld();
    rxWorld.InitialiseLobbyLogic();
    // Taken after the lobby logic is up. The co-op continue toggle returns to this pair when it
    // has no newer one.
    s_uCachedMissionHash = rxWorld.GetCurrentMapHash();
    s_uCachedDifficultyHash = rxWorld.GetCurrentDifficulty();
}

void ZT_FrontEnd_Lobby2::Shutdown()
{
    ZT_FrontEnd_Lobby2_Neighbours& rxWorld = ZT_FrontEnd_Lobby2_Leave_Local::LeaveWorld();
    rxWorld.ShutdownLobbyLogic();
    if (rxWorld.IsMetaMatchmakingActive())
        rxWorld.CancelMetaMatchmaking();
}

// Matchmaking is tested first, so its text wins when a lobby exists as well.
unsigned int ZT_FrontEnd_Lobby2::GetLeaveBoxText()
{
    ZT_FrontEnd_Lobby2_Neighbours const& rxWorld = ZT_FrontEnd_Lobby2_Leave_Local::LeaveWorld();
    if (rxWorld.IsMetaMatchmakingActive())
        return kuLeaveMatchmakingText;
    return rxWorld.HasLobby() ? kuLeaveLobbyText : 0u;
}

void ZT_FrontEnd_Lobby2::Leave()
{
    if (GetLeaveBoxText() != 0)
        ZT_FrontEnd_Lobby2_Leave_Local::LeaveWorld().OpenLeaveBox();
}

void ZT_FrontEnd_Lobby2::ConfirmLeave()
{
    ZT_FrontEnd_Lobby2_Neighbours& rxWorld = ZT_FrontEnd_Lobby2_Leave_Local::LeaveWorld();
    // Each state is tested again, since either may have ended while the box was open. These are
    // two separate tests because both may hold at once, and then both are left.
    if (rxWorld.IsMetaMatchmakingActive())
        rxWorld.CancelMetaMatchmaking();
    if (rxWorld.HasLobby())
        rxWorld.LeaveLobby(kiLeaveReason);
}

struct ZT_FrontEnd_Lobby2::LeaveConsole
{
    // The step is a template argument, so each command stays a plain function that AddCmd can
    // take. A null help text prints nothing, and the step is still not run.
    template <void (*STEP)()>
    static bool Run(bool bHelp, char const* szHelp)
    {
        if (bHelp && szHelp)
            Tolva_CommandConsole::Printf("%s", szHelp);
        else if (!bHelp)
            STEP();
        return true;
    }
    static bool InitialiseCmd(bool bHelp) { return Run<&Initialise>(bHelp, "Initialise project lobby system."); }
    static bool ShutdownCmd(bool bHelp) { return Run<&Shutdown>(bHelp, "Shutdown project lobby system."); }
    static bool LeaveCmd(bool bHelp) { return Run<&Leave>(bHelp, nullptr); }
    // Written out because RequestChangeTeam returns a bool and so does not fit Run's void step.
    // Its result is dropped: the command reports true even when no team was requested.
    static bool ChangeTeamCmd(bool bHelp)
    {
        if (bHelp)
            Tolva_CommandConsole::Printf("%s", "Request changing the local player to the next team");
        else
            RequestChangeTeam();
        return true;
    }
};

void ZT_FrontEnd_Lobby2::AddLeaveCmds()
{
    Tolva_CommandConsole::AddCmd(L"Frontend.Lobby.Initialise", &LeaveConsole::InitialiseCmd);
    Tolva_CommandConsole::AddCmd(L"Frontend.Lobby.Shutdown", &LeaveConsole::ShutdownCmd);
    Tolva_CommandConsole::AddCmd(L"Frontend.Lobby.Leave", &LeaveConsole::LeaveCmd);
    Tolva_CommandConsole::AddCmd(L"Frontend.Lobby.RequestChangeTeam", &LeaveConsole::ChangeTeamCmd);
}
