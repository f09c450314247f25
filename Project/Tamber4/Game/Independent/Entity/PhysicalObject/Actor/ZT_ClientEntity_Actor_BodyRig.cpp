// The client actor's vertebrate animation share: the skin made on the first
// update of its animation handler, the body rig fed the actor's aim and
// updated each frame, its turning and the aim twist past its clamps, and
// the animation's root motion.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Actor/Vertebrates/ZT_Vertebrate_AnimationHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler.h"
#include "Project/Tamber4/Game/Independent/Animation/BodyRig/ZT_Animation_BodyRig.h"
#include "Project/Tamber4/Game/Independent/Animation/BodyRig/ZT_Animation_BodyRig_State.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_MessageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_System.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

#include <cmath>

namespace ZT_ClientEntity_Actor_BodyRig_Local
{
namespace
{
// The cast gives null both when the actor has no animation handler and when that handler is not a
// vertebrate one, so callers have to test the result. The handler comes back non-const even from a
// const actor.
ZT_Vertebrate_AnimationHandler* FindHandler(ZT_ClientEntity_Actor const& rxActor)
{
    return dynamic_cast<ZT_Vertebrate_AnimationHandler*>(rxActor.GetHandler(ZT_ClientActor_HandlerKind::Animation));
}
} // namespace
} // namespace ZT_ClientEntity_Actor_BodyRig_Local

void ZT_ClientActor_FrameNeighbours::UpdateAnimationHandler(ZT_ClientEntity_Actor& rxActor, bool)
{
    // The animation is made at the handler's initialisation (main thread);
    // each update only turns facial animation on.
    ZT_Vertebrate_AnimationHandler* const pxHandler = ZT_ClientEntity_Actor_BodyRig_Local::FindHandler(rxActor);
    // Nothing happens until the handler has an animation. The skins passed in are the handler's
    // own current ones, so this call doesn't choose a new skin; only the reduced animation flag
    // comes from the actor.
    if (pxHandler && pxHandler->GetAnimation())
        pxHandler->UpdateSkin(pxHandler->GetSkins(), (rxActor.GetStateFlags() & ZT_Actor_AnimationHandler::kuStateReducedAnimation) != 0);
}

void ZT_ClientActor_FrameNeighbours::UpdateRig(ZT_ClientEntity_Actor& rxActor, float fTimeStep)
{
    ZT_Vertebrate_AnimationHandler* const pxHandler = ZT_ClientEntity_Actor_BodyRig_Local::FindHandler(rxActor);
    ZT_Animation_BodyRig* const pxRig = pxHandler ? pxHandler->GetBodyRig() : nullptr;
    // Written as a negated comparison so that a NaN time step is turned away along with zero and
    // negative ones.
    if (!pxRig || !(fTimeStep > 0.0f))
        return;
    // The aim is set before the update so that the rig works with this frame's direction and not
    // the last one.
    pxRig->SetAimDirection(rxActor.GetAimDirection(), 0.0f);
    pxRig->Update(fTimeStep);
}

void ZT_ClientActor_FrameNeighbours::UpdateRigTurning(ZT_ClientEntity_Actor& rxActor)
{
    ZT_Vertebrate_AnimationHandler* const pxHandler = ZT_ClientEntity_Actor_BodyRig_Local::FindHandler(rxActor);
    if (ZT_Animation_BodyRig* const pxRig = pxHandler ? pxHandler->GetBodyRig() : nullptr)
        pxRig->UpdateTurning(Tolva_Timers::GetGameTime());
}

// Gives how far, in radians, the aim would lie beyond the rig's yaw clamp after a turn of fTurn
// about rxAxis. The result is zero unless the actor is a player with a body rig and an input
// handler and is looking around fast enough.
float ZT_ClientActor_FrameNeighbours::GetAimTwistOvershoot(ZT_ClientEntity_Actor const& rxActor, Tolva_Matrix_3x3 const& rxOrientation,
                                                          float fTurn, Tolva_Vector_3 const& rxAxis)
{
    constexpr float kfQuarterTurn = 1.5707964f;
    // The rig keeps its clamps in degrees while the yaw is in radians; a clamp of 90 becomes about
    // 1.5708.
    constexpr float kfRadiansPerDegree = 0.017453292f;
    ZT_Vertebrate_AnimationHandler* const pxHandler = ZT_ClientEntity_Actor_BodyRig_Local::FindHandler(rxActor);
    ZT_Animation_BodyRig const* const pxRig = rxActor.IsPlayer() && pxHandler ? pxHandler->GetBodyRig() : nullptr;
    ZT_Actor_InputHandler const* const pxInput = rxActor.GetInputHandler();
    // Only a fast look turns the body past the rig's reach.
    if (!pxRig || !pxInput || !(std::fabs(pxInput->GetLookDelta().y) > kfQuarterTurn * Tolva_Timers::GetGameTime()))
        return 0.0f;
    return AimTwistOvershoot(rxActor.GetAimDirection(), rxOrientation, fTurn, rxAxis, pxRig->GetAimClamps().fYaw * kfRadiansPerDegree);
}

// Takes plain values and no actor, so the sum can be checked on its own. With an aim yaw of 1.2, a
// turn of -0.3, an axis y of 1 and a limit of 1, the yaw becomes 1.5 and the result is 0.5.
float ZT_ClientActor_FrameNeighbours::AimTwistOvershoot(Tolva_Vector_3 const& rxAim, Tolva_Matrix_3x3 const& rxOrientation, float fTurn,
                                                       Tolva_Vector_3 const& rxAxis, float fYawLimit)
{
    float fPitch = 0.0f, fYaw = 0.0f;
    ZT_Animation_BodyRig::GetPitchAndYawFromVector(rxAim, rxOrientation, fPitch, fYaw);
    // Only the y part of the axis counts, as yaw is the angle about y. The pitch is computed along
    // with the yaw but not used.
    fYaw -= fTurn * rxAxis.y;
    // The sign tells the side: a yaw of -1.4 with a limit of 1 gives -0.4, and a yaw within the
    // limits gives zero. This relies on fYawLimit not being negative.
    float const fOvershoot = fYaw < -fYawLimit ? fYaw + fYawLimit : fYaw > fYawLimit ? fYaw - fYawLimit : 0.0f;
    // Multiplying by the axis again turns the overshoot from a yaw into an angle about rxAxis, so
    // an axis pointing down flips its sign to match fTurn.
    return fOvershoot * rxAxis.y;
}

// The request is dropped without notice if the actor has no body rig; it isn't kept for a rig made
// later.
void ZT_ClientActor_MessageNeighbours::RequestRigTurn(ZT_ClientEntity_Actor& rxActor, float fAngle)
{
    ZT_Vertebrate_AnimationHandler* const pxHandler = ZT_ClientEntity_Actor_BodyRig_Local::FindHandler(rxActor);
    if (ZT_Animation_BodyRig* const pxRig = pxHandler ? pxHandler->GetBodyRig() : nullptr)
        pxRig->RequestTurn(fAngle);
}

// Returns false and leaves rxOut as it was if the actor, its handler or its rig is missing, so the
// caller must check the result before using the direction.
bool ZT_Actor_Neighbours::GetClientBodyRigAim(unsigned int uGuid, Tolva_Vector_3& rxOut) const
{
    ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(uGuid);
    ZT_Vertebrate_AnimationHandler* const pxHandler = pxClient ? ZT_ClientEntity_Actor_BodyRig_Local::FindHandler(*pxClient) : nullptr;
    ZT_Animation_BodyRig const* const pxRig = pxHandler ? pxHandler->GetBodyRig() : nullptr;
    if (!pxRig)
        return false;
    rxOut = pxRig->GetCurrentAimDirection();
    return true;
}

// As with the aim, rxOut is only handed to the rig when there is one; on false it holds whatever
// the caller put there.
bool ZT_ClientEntity_Actor::GetBodyRigState(ZT_BodyRig_State& rxOut) const
{
    ZT_Vertebrate_AnimationHandler* const pxHandler = ZT_ClientEntity_Actor_BodyRig_Local::FindHandler(*this);
    ZT_Animation_BodyRig const* const pxRig = pxHandler ? pxHandler->GetBodyRig() : nullptr;
    if (!pxRig)
        return false;
    pxRig->GetState(rxOut);
    return true;
}

void ZT_ClientEntity_Actor::TakeSavedBodyRigFromServerHalf()
{
    ZT_Vertebrate_AnimationHandler* const pxHandler = ZT_ClientEntity_Actor_BodyRig_Local::FindHandler(*this);
    ZT_Animation_BodyRig* const pxRig = pxHandler ? pxHandler->GetBodyRig() : nullptr;
    // The server half, found under the same GUID, is looked up only once a rig exists. A call made
    // too early therefore doesn't take the saved state with nowhere to restore it, and a later
    // call can still ask for it.
    ZT_ServerEntity_Actor* const pxServer = pxRig ? ZT_ServerEntity_Actor::FindActor(GetGuid()) : nullptr;
    ZT_BodyRig_State xState;
    if (pxServer && pxServer->TakeSavedBodyRig(xState))
        pxRig->RestoreState(xState);
}

// The root's own velocity, as the animation plays it (the brain's movement
// turns by it).
bool ZT_Actor_Neighbours::GetClientAnimLinearVelocity(unsigned int uGuid, Tolva_Vector_3& rxOut) const
{
    ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(uGuid);
    Tolva_Animation const* const pxAnimation = pxClient ? pxClient->GetAnimation() : nullptr;
    // This velocity is passed on exactly as the animation gives it, without the rotation step that
    // GetAnimationVelocity applies.
    return pxAnimation && pxAnimation->GetVelocity(&rxOut);
}

bool ZT_ClientActor_FrameNeighbours::GetAnimationVelocity(ZT_ClientEntity_Actor const& rxActor, Tolva_Vector_3& rxOut)
{
    Tolva_Animation const* const pxAnimation = rxActor.GetAnimation();
    // Read into a local first, so rxOut is written only on success.
    Tolva_Vector_3 xVelocity;
    if (!pxAnimation || !pxAnimation->GetVelocity(&xVelocity))
        return false;
    Tolva_Quat xRotation(0.0f, 0.0f, 0.0f, 1.0f);
    // The order matters: GetMovementOffset fills the rotation that Normalise then works on. The
    // conjugate undoes a rotation only at unit length, hence the normalising, and a zero
    // quaternion is skipped. If any of these tests fails, the velocity is returned unrotated and
    // the call still succeeds.
    if (!Tolva_Animation_Layer_System::s_bUseCompassSpaceVelocityTween && pxAnimation->GetMovementOffset(nullptr, &xRotation) &&
        xRotation.Normalise() > 0.0f)
        xVelocity = xRotation.GetConjugate().Rotate(xVelocity);
    rxOut = xVelocity;
    return true;
}

// Without an animation this returns false and writes neither the axis nor the speed.
bool ZT_ClientActor_FrameNeighbours::GetAnimationAngularVelocity(ZT_ClientEntity_Actor const& rxActor, Tolva_Vector_3& rxAxis, float& rfSpeed)
{
    Tolva_Animation const* const pxAnimation = rxActor.GetAnimation();
    return pxAnimation && pxAnimation->GetAngularVelocity(&rxAxis, &rfSpeed);
}
