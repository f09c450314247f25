// The lobby's fields of the lobby reports: whether the lobby came from an
// accepted invitation or from matchmaking, and at its end the link's
// bandwidth, this player's completion record and NAT type, and how the
// lobby ended.
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Base.h"

#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Identifiers.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Report.h"
#include "Tolva/Independent/Network/Online/Tolva_GameCompletionHistory.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"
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
