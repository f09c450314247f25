// The lobby's fields of the lobby reports: whether the lobby came from an
// accepted invitation or from matchmaking, and at its end the link's
// bandwidth, this player's completion record and NAT type, and how the
// lobby ended; and the Lobby category's base fields of every such report
// (the lobby's host flag, players, identifier and visibility, and the state
// of a matchmaking that is running).
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Base.h"

#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Identifiers.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Report.h"
#include "Tolva/Independent/Network/Online/Tolva_GameCompletionHistory.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"
#include "Tolva/Independent/Network/Online/Tolva_Matchmaking_System.h"
#include "Tolva/Independent/Network/Online/Tolva_MetaMatchmaking.h"
#include "Tolva/Independent/Network/Tolva_NetLinkManager.h"

namespace
{
void ReconLobby_AddOrigin(Tolva_Recon_Report& rxReport)
{
    rxReport.AddBool(Tolva_Recon_Param::xLOBBY_INVITED, Tolva_Lobby_System::GetInviteAccepted() == 1);
    rxReport.AddBool(Tolva_Recon_Param::xLOBBY_MATCHMAKING, Tolva_MetaMatchmaking::IsActive());
}
} // namespace

void Tolva_Recon_Base::AddLobbyCreateFields(Tolva_Recon_Report& rxReport) { ReconLobby_AddOrigin(rxReport); }

void Tolva_Recon_Base::AddLobbyLinkFields(Tolva_Recon_Report& rxReport)
{
    rxReport.AddUshort(Tolva_Recon_Param::xBANDWIDTH_UP, Tolva_NetLinkManager::GetApproxUploadBandwidth() >> 13);
    rxReport.AddUshort(Tolva_Recon_Param::xBANDWIDTH_DOWN, Tolva_NetLinkManager::GetApproxDownloadBandwidth() >> 13);
    // Without a completion record there is no ratio to send.
    if (Tolva_GameCompletionHistory const* const pxHistory = Tolva_GameCompletionHistory::GetInstance())
    {
        float const fRatio = pxHistory->GetAdjustedCompletionRatio(Tolva_Lobby_System::IsUsingRankedLobbies());
        rxReport.AddChar(Tolva_Recon_Param::xCOMPLETION, static_cast<int>(fRatio * 100.0f));
    }
    Tolva_Lobby* const pxLobby = Tolva_Lobby_System::GetLobby();
    if (Tolva_Lobby_Player* const pxLocal = pxLobby ? pxLobby->GetLocalPlayer() : nullptr)
        rxReport.AddChar(Tolva_Recon_Param::xNAT_TYPE, static_cast<int>(pxLocal->GetNATType()));
}

void Tolva_Recon_Base::AddLobbyEndFields(Tolva_Recon_Report& rxReport)
{
    rxReport.AddChar(Tolva_Recon_Param::xLOBBY_NDR, Tolva_Lobby_System::GetErrorCode());
    rxReport.AddBool(Tolva_Recon_Param::xLOBBY_INVITED, Tolva_Lobby_System::GetInviteAccepted() == 1);
    rxReport.AddChar(Tolva_Recon_Param::xLOBBY_STATE, static_cast<int>(Tolva_Lobby_System::GetPreviousState()));
    rxReport.AddBool(Tolva_Recon_Param::xLOBBY_MATCHMAKING, Tolva_MetaMatchmaking::IsActive());
}

void Tolva_Recon_Base::AddLobbyCategoryParameters(Tolva_Recon_Report& rxReport)
{
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    if (pxLobby)
    {
        Tolva_Lobby_System* const pxBackend = Tolva_Lobby_System::GetInstance();
        rxReport.AddBool(Tolva_Recon_Param::xHOST, Tolva_Lobby_System::IsHost());
        rxReport.AddChar(Tolva_Recon_Param::xPLAYERS, static_cast<int>(pxLobby->GetNumPlayers()));
        rxReport.AddUint64(Tolva_Recon_Param::xLOBBY_ID, pxBackend ? pxBackend->GetCurrentLobbyIdentifier() : 0ull);
        rxReport.AddStaticString(Tolva_Recon_Param::xLOBBY_VISIBILITY, Tolva_Lobby_System::GetVisibility() != 0
                                                                           ? Tolva_Recon_Value::xLOBBY_VISIBILITY_PRIVATE
                                                                           : Tolva_Recon_Value::xLOBBY_VISIBILITY_PUBLIC);
    }
    TOLVA_MATCHMAKING_STATE const eMatchmaking = Tolva_Matchmaking_System::GetState();
    if (eMatchmaking != TOLVA_MATCHMAKING_STATE_NONE && eMatchmaking != TOLVA_MATCHMAKING_STATE_FINISHED)
        rxReport.AddChar(Tolva_Recon_Param::xMATCHMAKING_STATE, static_cast<int>(eMatchmaking));
}

// The game categories' team: the lobby's local player's (-1 in a lobby of
// fewer than two teams), none without one.
void Tolva_Recon_Base::AddLobbyTeamField(Tolva_Recon_Report& rxReport)
{
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    Tolva_Lobby_Player const* const pxLocal = pxLobby ? pxLobby->GetLocalPlayer() : nullptr;
    if (!pxLocal)
        return;
    rxReport.AddChar(Tolva_Recon_Param::xTEAM, pxLobby->GetNumTeams() < 2 ? -1 : static_cast<int>(pxLocal->GetData().ucTeam));
}
