// The LKP marker's facts by default: the local player's actor, the marked
// client actor, its client player info and its ghost image handler (the
// ghost's position, its visible flag and the ghost animation's tag marker).
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_Marker_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_ClientActor_GhostImage.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"

namespace ZT_HUD_Marker_LKPAnswersLocal
{
namespace
{
constexpr unsigned int kuNoGuid = 999;
constexpr unsigned int kuTagMarker = 0x0BCAF07Fu;
} // namespace
} // namespace ZT_HUD_Marker_LKPAnswersLocal

// Fills the facts in stages. Each early return leaves the later facts at their LKPFacts defaults,
// so a caller must test bHasActor and bHasGhostHandler before it trusts the ghost's values.
void ZT_HUD_Marker_Neighbours::GetLKPFacts(unsigned int uActorGuid, LKPFacts& rxFacts)
{
    using namespace ZT_HUD_Marker_LKPAnswersLocal;
    // Clears whatever the caller's struct held, so that a reused one can't carry over the facts of
    // another actor.
    rxFacts = LKPFacts();
    if (ZT_ClientEntity_Actor const* const pxPlayer = ZT_Game_Core::GetPlayerActor())
    {
        rxFacts.bHasLocalPlayerActor = true;
        rxFacts.xLocalPlayerPosition = pxPlayer->GetCurrentPosition();
    }
    // The value 999 stands for no actor, so it skips the lookup. The local player's facts above
    // are already filled in and stay valid on this path.
    ZT_ClientEntity_Actor const* const pxActor = uActorGuid == kuNoGuid ? nullptr : ZT_ClientEntity_Actor::FindActor(uActorGuid);
    if (!pxActor)
        return;
    rxFacts.bHasActor = true;
    unsigned int const uInfo = pxActor->GetPlayerInfoGuid();
    // Set before the ghost lookup, so an actor without a ghost handler still reports its player
    // info.
    rxFacts.bHasPlayerInfo = uInfo != kuNoGuid && ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(uInfo, true) != nullptr;
    ZT_Actor_GhostImageHandler const* const pxGhost = ZT_ClientActor_GhostImage::Of(pxActor->GetHandler(ZT_ClientActor_HandlerKind::GhostImage));
    if (!pxGhost)
        return;
    rxFacts.bHasGhostHandler = true;
    rxFacts.xGhostPosition = pxGhost->GetGhostPosition();
    rxFacts.bGhostVisible = pxGhost->IsVisible();
    // Without an animation bHasGhostMarker stays false; test it before using xGhostMarker.
    if (Tolva_Animation const* const pxAnimation = pxGhost->GetGhostAnimation())
        rxFacts.bHasGhostMarker = pxAnimation->GetMarkerPositionInWorldSpace(kuTagMarker, rxFacts.xGhostMarker);
}
