// What the item in hand asks of its owner actor, answered from the client
// actor: the local player's permission to reload, and, for a client copy,
// whether its owner is the local player, the scope sway's facts (heart
// rate, health, held breath, standing), ending the held breath, and cover.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_HeartRateHandler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_System.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"

namespace ZT_Equipment_OwnerActorAnswers_Local
{
// An interaction state of 2 holds the hands (a corpse search).
constexpr unsigned int kuInteractSearching = 2;

static ZT_ClientEntity_Actor* ClientOwnerActor(ZT_Equipment_System const& rxSystem)
{
    return rxSystem.GetClientOwner() ? ZT_ClientEntity_Actor::FindActor(rxSystem.GetOwnerGuid()) : nullptr;
}
} // namespace ZT_Equipment_OwnerActorAnswers_Local

bool ZT_ActiveItem_Neighbours::LocalPlayerMayReload(bool& rbMay) const
{
    using namespace ZT_Equipment_OwnerActorAnswers_Local;
    rbMay = false;
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    ZT_ClientEntity_Actor const* const pxActor = pxPlayer ? pxPlayer->GetActor() : nullptr;
    if (!pxActor)
        return false;
    rbMay = !pxActor->IsInTraversal() && pxActor->GetInteractState() != kuInteractSearching;
    return true;
}

bool ZT_Equipment_System::IsOwnerLocalPlayer() const
{
    ZT_ClientEntity_Actor const* const pxActor = ZT_Equipment_OwnerActorAnswers_Local::ClientOwnerActor(*this);
    return pxActor && pxActor->IsLocalPlayer();
}

bool ZT_Equipment_System::GetOwnerSwayFacts(ZT_ActiveItem_SwayFacts& rxFacts) const
{
    ZT_ClientEntity_Actor const* const pxActor = ZT_Equipment_OwnerActorAnswers_Local::ClientOwnerActor(*this);
    ZT_Actor_HeartRateHandler const* const pxHeart = pxActor ? pxActor->GetHeartRateHandler() : nullptr;
    if (!pxHeart)
        return false;
    rxFacts.m_fHeartRate = pxHeart->GetHeartRate();
    rxFacts.m_fRestingRate = pxHeart->GetRestingRate();
    rxFacts.m_fHealth = pxActor->GetHealth();
    rxFacts.m_bBreathHeld = pxHeart->IsEmptyLung();
    // The breath flag is the player's hold of the breath: its release starts
    // the sway's recovery.
    rxFacts.m_bBreathFlag = pxHeart->IsEmptyLungRequested();
    rxFacts.m_bStanding = pxActor->GetStance() == static_cast<unsigned int>(ZT_ACTORSTANCE_STANDING);
    return true;
}

void ZT_Equipment_System::EndEmptyLung() const
{
    ZT_ClientEntity_Actor const* const pxActor = ZT_Equipment_OwnerActorAnswers_Local::ClientOwnerActor(*this);
    if (ZT_Actor_HeartRateHandler* const pxHeart = pxActor ? pxActor->GetHeartRateHandler() : nullptr)
        pxHeart->SetIsEmptyLung(false);
}

bool ZT_Equipment_System::IsOwnerInCoverWithoutEmerging() const
{
    ZT_ClientEntity_Actor const* const pxActor = ZT_Equipment_OwnerActorAnswers_Local::ClientOwnerActor(*this);
    return pxActor && pxActor->IsInCover(false) && !pxActor->IsEmergingFromCover();
}
