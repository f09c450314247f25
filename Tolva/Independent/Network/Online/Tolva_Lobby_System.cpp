#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"

#include "Tolva/Independent/Network/Tolva_NetworkUtilities.h"

#include <cstring>

namespace Tolva_Lobby_System_Local
{
namespace
{
struct PlayerGuid
{
    Tolva_NetPlayerID xPlayer;
    unsigned int uGuid = 999;
};
PlayerGuid g_axPlayerGuids[Tolva_Lobby_System::kuMaxPlayerGuids];
unsigned int g_uPlayerGuidCount = 0;

PlayerGuid* Find(Tolva_NetPlayerID const& rxPlayer)
{
    for (unsigned int u = 0; u < g_uPlayerGuidCount; ++u)
        if (std::memcmp(g_axPlayerGuids[u].xPlayer.aucBytes, rxPlayer.aucBytes, sizeof rxPlayer.aucBytes) == 0)
            return &g_axPlayerGuids[u];
    return nullptr;
}
} // namespace
} // namespace Tolva_Lobby_System_Local

unsigned int Tolva_Lobby_System::GetPlayerGuid(Tolva_NetPlayerID const& rxPlayer)
{
    Tolva_Lobby_System_Local::PlayerGuid const* const pxEntry = Tolva_Lobby_System_Local::Find(rxPlayer);
    return pxEntry ? pxEntry->uGuid : 999u;
}

void Tolva_Lobby_System::SetPlayerGuid(Tolva_NetPlayerID const& rxPlayer, unsigned int uGuid)
{
    using namespace Tolva_Lobby_System_Local;
    PlayerGuid* pxEntry = Find(rxPlayer);
    if (!pxEntry)
    {
        if (g_uPlayerGuidCount == kuMaxPlayerGuids)
            return;
        pxEntry = &g_axPlayerGuids[g_uPlayerGuidCount++];
        pxEntry->xPlayer = rxPlayer;
    }
    pxEntry->uGuid = uGuid;
}

void Tolva_Lobby_System::Test_Reset()
{
    s_bInitialised = false;
    s_bMigratingGame = false;
    s_bPlayingOnline = false;
    s_uHighestPlayerGuid = 999;
    s_uLocalPlayerGuid = 999;
    Tolva_Lobby_System_Local::g_uPlayerGuidCount = 0;
}
