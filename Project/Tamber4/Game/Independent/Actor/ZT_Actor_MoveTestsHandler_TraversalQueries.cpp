// The move-tests handler's traversal queries that other tests ask: the
// airlock rule for an action, the room a fast vault lands in, and what
// blocks the actor's interactions. World heights are y down: raising a
// point subtracts from its y.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler_Probes.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <vector>

namespace ZT_Actor_MoveTestsHandler_TraversalQueries_Local
{
constexpr uint16_t kusFastVaultExtraFlagsIgnore = 0x0800;
}  // namespace ZT_Actor_MoveTestsHandler_TraversalQueries_Local

// Refuses an action that starts inside an active airlock and would carry the actor out along the
// airlock's normal. Without the emerge box it refuses everything, even with a zero direction,
// which otherwise passes before an airlock is looked at.
bool ZT_Actor_MoveTestsHandler::IsActionAirlockSafe(Tolva_Vector_3 const& rxStart, Tolva_Vector_3 const& rxEnd,
                                                    Tolva_Vector_3 const& rxDirection, bool bSideways) const
{
    ZT_Actor_MoveTestsHandler_Probes::Box xBox;
    if (!Probes().GetBox(kuEmergeBoxBlueprint, xBox))
        return false;
    if (rxDirection.MagnitudeSqd() < 1e-12f)
        return true;
    std::vector<ZT_Actor_MoveTestsHandler_Probes::Airlock> axAirlocks;
    Probes().GetAirlocks(axAirlocks);
    Tolva_Vector_3 xMove = rxEnd - rxStart;
    // A move too short to normalise is left as it is. Only the sign of its dot product is used
    // below, so the length doesn't matter, and a zero move never counts as leaving.
    if (xMove.MagnitudeSqd() > 1e-12f)
        xMove.Normalise();
    float const fCentreX = 0.5f * (xBox.xMin.x + xBox.xMax.x);
    float const fRadius = ZT_Actor_InputHandler::GetAirlockPlayerRadius();
    for (ZT_Actor_MoveTestsHandler_Probes::Airlock const& rxAirlock : axAirlocks)
    {
        if (!rxAirlock.bActive || !rxAirlock.pxVolume || !rxAirlock.pxVolume->Contains(rxStart))
            continue;
        Tolva_Vector_3 xEnd = rxEnd;
        if (bSideways)
        {
            // The direction turned a quarter about the vertical, towards
            // the airlock's way out.
            Tolva_Vector_3 xSide(-rxDirection.z, rxDirection.y, rxDirection.x);
            // A quarter turn can go two ways, and the normal picks one. Direction (0, 0, 1) turns
            // to (-1, 0, 0); against a normal of (1, 0, 0) the dot product is -1, so the side is
            // flipped to (1, 0, 0).
            if (xSide.Dot(rxAirlock.xNormal) < 0.0f)
                xSide = -xSide;
            xEnd = xEnd + xSide * fCentreX;
        }
        // Both conditions are needed: an end beyond the limit is still allowed if the move doesn't
        // go along the normal. With a radius of 0.4, a distance of -0.5 passes and -0.3 does not.
        if (rxAirlock.pxVolume->DistanceFrom(xEnd) > -fRadius && xMove.Dot(rxAirlock.xNormal) > 0.0f)
            return false;
    }
    return true;
}

// Places the actor's box where the fast vault would land and asks whether it is free. Anything it
// can't look up, be it the actor, its physics object, the box or the move, gives false, so the
// vault is not allowed on missing data.
bool ZT_Actor_MoveTestsHandler::CheckFastVault(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxDirection, unsigned int uActorGuid)
{
    using namespace ZT_Actor_MoveTestsHandler_TraversalQueries_Local;
    ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(uActorGuid);
    if (!pxActor || pxActor->GetPhysicsObjectHandle() == -1)
        return false;
    ZT_Actor_MoveTestsHandler_Probes const& rxProbes = ZT_Actor_MoveTestsHandler_Probes::Get();
    // Every stance but crouching is tested with the standing box.
    unsigned int const uBoxHash = pxActor->GetStance() == ZT_ACTORSTANCE_CROUCHING ? kuPlayerCrouchingBox : kuPlayerStandingBox;
    ZT_Actor_MoveTestsHandler_Probes::Box xBox;
    if (!rxProbes.GetBox(uBoxHash, xBox))
        return false;
    // The fast vault is a context move: its blueprint gives the offsets the
    // move lands at.
    Tolva_Blueprint const* const pxMove = Tolva_Blueprint_System::GetBlueprintByHashID(Tolva_GetHashID("ContextMoves"), kuFastVaultBlueprint);
    if (!pxMove)
        return false;
    float const fForward = pxMove->GetParameterAsFloat(kuContextMoveForwardOffset, 0.0f);
    float const fBack = pxMove->GetParameterAsFloat(kuContextMoveBackOffset, 0.0f);
    // The height part is dropped first, so looking up or down doesn't shorten the landing offset.
    Tolva_Vector_3 xAlong(rxDirection.x, 0.0f, rxDirection.z);
    if (xAlong.MagnitudeSqd() > 1e-12f)
        xAlong.Normalise();
    Tolva_Matrix_3x3 xOrientation;
    Tolva_Maths::OrientationFromDirection(xOrientation, -xAlong);
    // Equal to going forward by fForward - fBack: offsets of 1.5 and 0.5 put the box 1.0 ahead of
    // the actor.
    Tolva_Vector_3 xAt = rxPosition - xAlong * (fBack - fForward);
    xAt.y -= s_xTuning.fAllowanceFromMetric;
    ZT_Actor_MoveTestsHandler_Probes::Filter xFilter;
    xFilter.usFlagsToIgnore = static_cast<uint16_t>(kusBaseFlagsIgnore | kusFastVaultExtraFlagsIgnore);
    // Without this the actor's own body could count as an obstacle, since the filter below
    // includes actors.
    xFilter.iIgnoreHandle = Tolva_Physics_Object::GetInstanceHandleOf(pxActor->GetPhysicsObjectHandle());
    xFilter.bActors = true;
    xFilter.bExternal = true;
    return rxProbes.IsBoxFree(xBox, xOrientation, xAt, xFilter);
}

// The order matters: an open radial menu blocks even with empty hands, and the item's state counts
// only for an item that is held and not stowed.
bool ZT_Actor_MoveTestsHandler::AreInteractionsBlocked(ZT_Actor_MoveTestsHandler_Neighbours::InteractionBlockFacts const& rxFacts)
{
    if (rxFacts.bRadialMenuBlocksInput)
        return true;
    if (!rxFacts.bHasItem || rxFacts.bOnHandItemStowed)
        return false;
    switch (rxFacts.uItemState)
    {
    // The states that leave interactions free are listed, so a new item state blocks them until it
    // is added here.
    case 0: case 2: case 3: case 8: case 9: case 10:
        return false;
    default:
        return true;
    }
}
