// ZT_Tagging_Neighbours' silhouette answers from the actors: the killer the
// death camera shows, and the incapacitated team-mates of a co-operative or
// survival game.
#include "Project/Tamber4/Game/Independent/HUD/ZT_Tagging_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Handler.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"

namespace ZT_Tagging_SilhouetteAnswers_Local
{
// Given back by GetShownKiller when there is no killer to show, so callers compare with 999 and
// not with 0.
constexpr unsigned int kuNoGuid = 999;
constexpr unsigned int kuMaxTeamMates = 4;
} // namespace ZT_Tagging_SilhouetteAnswers_Local

// Names the killer only while the local player's own death is on screen: the camera neighbour must
// allow it, the player must have both an actor and a camera handler, and that handler must be
// running the death camera focused on the player's own actor.
unsigned int ZT_Tagging_Neighbours::GetShownKiller()
{
    using namespace ZT_Tagging_SilhouetteAnswers_Local;
    if (!ZT_Camera_Neighbours::Get().ShowsPlayersKiller())
        return kuNoGuid;
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    ZT_ClientEntity_Actor const* const pxActor = pxPlayer ? ZT_ClientEntity_Actor::FindActor(pxPlayer->GetActorGuid()) : nullptr;
    ZT_Camera_Handler const* const pxHandler = pxPlayer ? pxPlayer->GetCameraHandler() : nullptr;
    // The null tests come first because the rest of the condition dereferences both pointers. The
    // focus test stops a death camera that is watching some other actor from showing the local
    // player's killer.
    if (!pxActor || !pxHandler || pxHandler->GetFocusedGuid() != pxActor->GetGuid() ||
        pxHandler->GetCurrentCameraType() != CAMERA_DEATH)
        return kuNoGuid;
    return pxActor->GetDamageState().uKiller;
}

// Follows each lobby player to its player info and from there to the puppet actor; a player with a
// link missing is passed over. The list is cleared before the mode is tested, so another game mode
// or a missing lobby gives an empty list and not the old one.
void ZT_Tagging_Neighbours::ListIncapacitatedTeamMates(std::vector<unsigned int>& rxOut)
{
    using namespace ZT_Tagging_SilhouetteAnswers_Local;
    rxOut.clear();
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    if (!pxLobby || !(ZT_Settings::IsCoop() || ZT_Settings::GetGameModeRules().IsSurvival()))
        return;
    // The cap counts the actors found and not the players visited: with six players whose first
    // two are on their feet, the loop still reaches the other four.
    for (unsigned int u = 0; u < pxLobby->GetNumPlayers() && rxOut.size() < kuMaxTeamMates; ++u)
    {
        Tolva_Lobby_Player const* const pxPlayer = pxLobby->FindPlayerByIndex(u);
        ZT_ClientEntity_PlayerInfo const* const pxInfo =
            pxPlayer ? ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(pxPlayer->GetData().uGuid, true) : nullptr;
        ZT_ClientEntity_Actor const* const pxActor = pxInfo ? ZT_ClientEntity_Actor::FindActor(pxInfo->GetPuppetGuid()) : nullptr;
        if (pxActor && pxActor->IsIncapacitated())
            rxOut.push_back(pxActor->GetGuid());
    }
}
