// ZT_LanMatch: the players of a match on the local network are networked
// players, their guids the network's (ZT_LanMatch.h).
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_LanMatch.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player_Manager.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

unsigned ZT_LanMatch::GetLocalPlayerGuid(unsigned uStandInGuid)
{
    if (GetRole() == ROLE_NONE || !Tolva_Network::IsExternalNetworkActive())
        return uStandInGuid;
    if (Tolva_Network::IsServer())
        return s_eRole == ROLE_HOST ? Tolva_Network::GetClientID() : uStandInGuid;
    return Tolva_Network::HasReceivedValidClientGuids() ? Tolva_Network::GetClientID() : uStandInGuid;
}

// The host named this machine's player: the player made before it did is
// made again with that guid, without pairs of its own (the host sends them).
void ZT_LanMatch::TakeNetworkGuid()
{
    unsigned const uGuid = Tolva_Network::GetClientID();
    ZT_Player const* const pxPlayer = ZT_Player_Manager::GetLocalPlayer();
    if (pxPlayer && pxPlayer->GetPlayerGuid() != uGuid)
        ZT_Player_Manager::CreateLocalPlayer(uGuid, false);
}

// A joiner asks the host for an entity's create when a message reaches an
// entity it has no copy of: it missed that create. Said once a second.
void ZT_LanMatch::ReportRequestedCreates()
{
    if (s_eRole != ROLE_JOIN)
        return;
    unsigned int const uCount = Tolva_Entity_System::GetRequestCreateCount();
    if (uCount != s_uRequestedCreatesReported)
        Tolva_CommandConsole::Printf("Match: asked the host for %u entities again", uCount - s_uRequestedCreatesReported);
    s_uRequestedCreatesReported = uCount;
}
