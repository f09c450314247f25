/*
 * Answers the client pickup's requests by passing them to the effect host, the local player's
 * actor and client info, and the movement tests. Nothing is stored here: an effect lives on only
 * as the handle StartEffect returns, which the caller keeps and hands back to move or stop it. The
 * queries look up the local player afresh on every call and fall back to a neutral answer when a
 * link in that chain is null.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Pickup/ZT_ClientPickup_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Pickup/ZT_ClientEntity_Pickup.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"

#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Effect.h"

namespace ZT_ClientPickup_Neighbours_Local
{
namespace
{
constexpr uint16_t kusEffectFlags = 15;
// The same value as the pickup's kuNoGuid, so the effect is created without an owning entity.
constexpr unsigned int kuNoOwner = 999;
} // namespace
} // namespace ZT_ClientPickup_Neighbours_Local

// A one-shot effect is left to run out by itself; only a running one's
// handle is worth keeping, but both are answered.
unsigned int ZT_ClientPickup_Neighbours::StartEffect(unsigned int uHash, Tolva_Vector_3 const& rxPosition,
                                                     Tolva_Matrix_3x3 const& rxOrientation, bool /*bOnce*/)
{
    using namespace ZT_ClientPickup_Neighbours_Local;
    return Tolva_PFX_EffectHost::Get().Create(rxPosition, rxOrientation, uHash, nullptr, kusEffectFlags, kuNoOwner, nullptr);
}

void ZT_ClientPickup_Neighbours::MoveEffect(unsigned int uHandle, Tolva_Vector_3 const& rxPosition)
{
    // 0 is the handle for no effect, so a caller can pass on whatever StartEffect gave it without
    // testing it first.
    if (uHandle == 0)
        return;
    // The host takes an orientation with the position. A default-constructed one is sent, so the
    // orientation given to StartEffect is not carried along by a move.
    Tolva_Matrix_3x3 const xUpright;
    Tolva_PFX_EffectHost::Get().SetEffectPosition(uHandle, rxPosition, xUpright, false);
}

void ZT_ClientPickup_Neighbours::StopEffect(unsigned int uHandle)
{
    if (uHandle != 0)
        Tolva_PFX_EffectHost::Get().StopEffect(uHandle, false);
}

// Aiming state 3 is aiming through an optic: the scope, or the binoculars.
float ZT_ClientPickup_Neighbours::GetLocalScopeZoom() const
{
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    ZT_ClientEntity_Actor const* const pxActor = pxPlayer ? pxPlayer->GetActor() : nullptr;
    if (!pxActor)
        return 1.0f;
    ZT_Equipment_Interface const& rxHands = pxActor->GetEquipment(0);
    // With a magnification of 4, aiming state 3 answers 4 and any other state answers 1, whatever
    // the hands report.
    return rxHands.CurrentAimingState() == 3 ? rxHands.CurrentZoomMagnification() : 1.0f;
}

// The team of the local player's client info (2, none, without a local
// player or its info).
unsigned int ZT_ClientPickup_Neighbours::GetLocalPlayerTeam() const
{
    if (!ZT_Game_Core::GetLocalPlayer())
        return 2u;
    ZT_ClientEntity_PlayerInfo const* const pxInfo = ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(ZT_Game_Core::GetPlayerGuid(), true);
    return pxInfo ? pxInfo->GetMultiplayerTeam() : 2u;
}

bool ZT_ClientPickup_Neighbours::FindGroundBelow(ZT_ClientEntity_Pickup const& rxFlag, Tolva_Vector_3 const& rxPoint, float fRange,
                                                 Tolva_Vector_3& rxNormal) const
{
    // The test fills a local normal, so rxNormal keeps the caller's value when no ground is found.
    Tolva_Vector_3 xNormal;
    // The flag's own body is named to the test, as otherwise a point at the flag could hit the
    // flag itself instead of the ground.
    int const iOwn = Tolva_Physics_Object::GetInstanceHandleOf(rxFlag.GetPhysicsObjectHandle());
    float const fDistance =
        ZT_Actor_MoveTestsHandler::DistanceToObjectStatic(rxPoint, Tolva_Maths::DownVector3, fRange, 0, iOwn, &xNormal, false);
    // Written as a negation so that a NaN distance also counts as no ground. With a range of 0.1,
    // distances 0.06 and 0.1 are accepted and 0.3 is refused.
    if (!(fDistance <= fRange))
        return false;
    rxNormal = xNormal;
    return true;
}
