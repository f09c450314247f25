// The client actor's share of the entity system's threaded work, run once a
// frame on a worker before the serial Update: presentation, the driver's
// step, the per-actor handlers, one movement mode, the target move
// direction and the staggered bone refresh. Other entities are read from
// copies their main-thread step set aside (server poses, carriers' markers),
// never while their own workers write them.
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_PhysicsObjectHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_AnimationHandler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Interpolator.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Tolva/Independent/Core/Maths/Tolva_DynamicBVH.h"
#include "Tolva/Independent/Core/Maths/Tolva_Interpolator.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"
#include "Tolva/Independent/Entity/Tolva_PosAndOriInterpolator.h"

#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <vector>

namespace ZT_ClientEntity_Actor_ThreadedUpdate_Local
{
namespace
{
constexpr float kfTwoPi = 6.2831855f;
// Squared length, so directions shorter than about 0.032 give no new angle.
constexpr float kfTargetAngleMinSqd = 0.001f;

// Each thread counts its updates on a line of its own (one shared counter
// bounced between the workers on every actor); the count is their sum.
struct alignas(64) UpdateCount
{
    // The alignment also pads the struct to 64 bytes, so neighbouring array elements never share a
    // line.
    std::atomic<unsigned int> uCount{0};
};
constexpr unsigned int kuCountSlots = 16;
UpdateCount g_axThreadedUpdates[kuCountSlots];
std::atomic<unsigned int> g_uNextCountSlot{0};

// Threads beyond the lines share one more.
UpdateCount g_xSharedThreadedUpdates;

// The first threads to count have a line each, written by them alone: a
// plain load and store count there, without a locked instruction.
void CountThisThreadsUpdate()
{
    // Drawn once in a thread's life and not handed back when it ends. The first sixteen threads
    // get 0 to 15, and the next one, with 16, falls through to the shared counter.
    thread_local unsigned int const tuIndex = g_uNextCountSlot.fetch_add(1, std::memory_order_relaxed);
    if (tuIndex >= kuCountSlots)
    {
        // Several threads may write here, so this one needs the atomic add.
        g_xSharedThreadedUpdates.uCount.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    std::atomic<unsigned int>& ruCount = g_axThreadedUpdates[tuIndex].uCount;
    ruCount.store(ruCount.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

ZT_ClientActor_FrameNeighbours g_xDefaultNeighbours;
// Never null, because Set puts the default back in place of a null pointer. It is a plain pointer,
// so it must not be changed while workers read it.
ZT_ClientActor_FrameNeighbours* g_pxNeighbours = &g_xDefaultNeighbours;
// Guards the tree, the actor list and the two frame marks below, which GetActorBVH changes
// together.
std::mutex g_xBVHMutex;
Tolva_DynamicBVH<ZT_ClientEntity_Actor> g_xBVHTree;
// The actors of the last refit, kept so that each frame reuses its room.
std::vector<ZT_ClientEntity_Actor*> g_apxBVHActors;
uint32_t g_uBVHFrame = 0;
// Tells a tree that was never updated from one updated in frame 0.
bool g_bBVHTouched = false;

bool IsFinite(Tolva_Vector_3 const& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Stricter than a float comparison: 0.0 and -0.0 differ here, while a NaN equals itself.
bool IsSameBits(Tolva_Vector_3 const& a, Tolva_Vector_3 const& b)
{
    return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) && std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
           std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z);
}

// The nine words compared in place (no call to a byte compare).
bool IsSameBits(Tolva_Matrix_3x3 const& a, Tolva_Matrix_3x3 const& b)
{
    static_assert(sizeof(a.m) == 9 * sizeof(uint32_t));
    uint32_t uDiffer = 0;
    // Differences are gathered with OR instead of leaving at the first one, so the loop has no
    // branch on the data.
    for (unsigned int u = 0; u < 9; ++u)
        uDiffer |= std::bit_cast<uint32_t>(a.m[u]) ^ std::bit_cast<uint32_t>(b.m[u]);
    return uDiffer == 0;
}

// An actor without a body of its own, a parent, a layer handler or a
// movement system is placed by its interpolator alone: the physical
// objects' pose getters in between would only pass the call on, and the
// pose is asked several times a frame.
bool IsPlacedByInterpolatorOnly(ZT_ClientEntity_Actor const& rxActor)
{
    return !rxActor.GetOwnPhysicsObject() && rxActor.GetParentGuid() == ZT_ClientEntity_Actor::kuNoGuid && !rxActor.GetLayerHandler() &&
           !rxActor.GetMovementSystem();
}

// Points into the server actor's published pose and copies nothing, so the result is for use
// within the current step. Null means that there is no server actor of that guid or that its pose
// is not valid yet; callers must test for it.
ZT_ServerEntity_Actor::PoseSnapshot const* ServerPose(unsigned int uGuid, Tolva_EntityFindCache& rxLookup)
{
    ZT_ServerEntity_Actor const* const pxServer = ZT_ServerEntity_Actor::FindActor(uGuid, rxLookup);
    if (!pxServer || !pxServer->GetPublishedPose().bValid)
        return nullptr;
    return &pxServer->GetPublishedPose();
}
} // namespace
} // namespace ZT_ClientEntity_Actor_ThreadedUpdate_Local

void ZT_ClientActor_FrameNeighbours::Set(ZT_ClientActor_FrameNeighbours* pxNeighbours)
{
    using namespace ZT_ClientEntity_Actor_ThreadedUpdate_Local;
    g_pxNeighbours = pxNeighbours ? pxNeighbours : &g_xDefaultNeighbours;
}

ZT_ClientActor_FrameNeighbours& ZT_ClientActor_FrameNeighbours::Get()
{
    return *ZT_ClientEntity_Actor_ThreadedUpdate_Local::g_pxNeighbours;
}

// The counters are read one after another without stopping the workers, so a sum taken during
// threaded work may miss updates in flight. Each count wraps like any unsigned number.
unsigned int ZT_ClientEntity_Actor::GetNumThreadedUpdates()
{
    unsigned int uSum = ZT_ClientEntity_Actor_ThreadedUpdate_Local::g_xSharedThreadedUpdates.uCount.load(std::memory_order_relaxed);
    for (auto const& rxSlot : ZT_ClientEntity_Actor_ThreadedUpdate_Local::g_axThreadedUpdates)
        uSum += rxSlot.uCount.load(std::memory_order_relaxed);
    return uSum;
}

// The order matters: the presented pose is settled before the steps that ask for the actor's
// position, and the driver feeds the interpolator before the movement step uses it. Timers and
// handlers also run for inactive actors; movement, animation and bones do not.
void ZT_ClientEntity_Actor::ThreadedUpdate()
{
    using namespace ZT_ClientEntity_Actor_ThreadedUpdate_Local;
    CountThisThreadsUpdate();
    ZT_ClientEntity_PhysicalObject::ThreadedUpdate();
    RefreshPresentedPose();
    UpdateSmoothedVelocity();

    if (m_fNoSpeedChangeTimer != 0.0f)
    {
        // Held at zero at the end: with 0.01 s left and a step of 0.016 s the timer becomes 0, not
        // -0.006, which the test for 0 above would take as still running.
        m_fNoSpeedChangeTimer -= Tolva_Timers::GetGameTime();
        if (m_fNoSpeedChangeTimer < 0.0f)
            m_fNoSpeedChangeTimer = 0.0f;
    }
    // Death ends the no-speed-change time at once.
    if (GetHealth() <= 0.0f)
        m_fNoSpeedChangeTimer = 0.0f;

    StepDriver();
    StepHandlers();
    UpdateWalkThrough_ThreadedPart();
    CheckForEmergencyPhysicsHandleIgnore();
    if (!IsEntityActive())
        return;
    StepWhileActive();
    StaggerBoneRefresh();
    if (Handler(kHandlerGhostImage))
        ZT_ClientActor_FrameNeighbours::Get().UpdateGhostImageThreaded(*this);
}

// Splits by who drives the actor. The local player updates its aim and HUD here, an AI actor on
// the server's machine copies its server half's pose, and a remote player has its interpolator's
// entry count brought back to three when its deadline has passed.
void ZT_ClientEntity_Actor::StepDriver()
{
    using namespace ZT_ClientEntity_Actor_ThreadedUpdate_Local;
    ZT_ClientActor_FrameNeighbours& rxNeighbours = ZT_ClientActor_FrameNeighbours::Get();
    if (IsLocalPlayer())
    {
        // On a gamescene the aim direction is left as it is.
        if (!(m_uRoleFlags & kuRoleOnGamescene))
            UpdateAimDirection();
        if (Handler(kHandlerHUD))
            rxNeighbours.UpdateHUDThreaded(*this);
        return;
    }
    if (IsAIActor())
    {
        // Without a server in this process there is no server half to copy from, and during a
        // rescue pick-up the actor is not driven from it.
        if (!ZT_Settings::s_bIsServer || (m_uInteractionFlags & kuInteractRescuePickUp))
            return;
        ZT_ServerEntity_Actor::PoseSnapshot const* const pxPose = ServerPose(GetGuid(), m_xServerHalfLookup);
        Tolva_PosAndOriInterpolator* const pxInterpolator = GetInterpolator();
        // A pose with a NaN or infinite position or velocity is dropped whole, so the interpolator
        // keeps its earlier samples.
        if (!pxPose || !pxInterpolator || !IsFinite(pxPose->xPosition) || !IsFinite(pxPose->xVelocity))
            return;
        // The matrix is turned into a quaternion again only when its bits change; an actor that
        // does not turn reuses the four stored numbers. The flag covers the first call, when there
        // is nothing to compare with.
        if (!m_bDrivenRotationSet || !IsSameBits(m_xDrivenOrientation, pxPose->xOrientation))
        {
            Tolva_Quat const xRotation(pxPose->xOrientation);
            m_xDrivenOrientation = pxPose->xOrientation;
            m_afDrivenRotation[0] = xRotation.x;
            m_afDrivenRotation[1] = xRotation.y;
            m_afDrivenRotation[2] = xRotation.z;
            m_afDrivenRotation[3] = xRotation.w;
            m_bDrivenRotationSet = true;
        }
        // Other workers may read this actor's pose meanwhile: the frame's
        // pose stays the one from before, whoever asks first.
        Tolva_Quat const xRotation(m_afDrivenRotation[0], m_afDrivenRotation[1], m_afDrivenRotation[2], m_afDrivenRotation[3]);
        TeleportInterpolatorFromNextFrame(pxPose->xPosition, xRotation, Tolva_Timers::GetServerAbsoluteTime(), &pxPose->xVelocity);
        return;
    }
    if (!IsPlayer())
        return;
    Tolva_PosAndOriInterpolator* const pxInterpolator = GetInterpolator();
    float const fNow = Tolva_Timers::GetServerAbsoluteTime();
    // Once the entry count is 3 the test fails, so the switch is not repeated each frame.
    if (pxInterpolator && pxInterpolator->GetTotalEntries() != 3 && fNow > m_fRemoteInterpolationDeadline)
    {
        // Both are copies, because the getters return references and the two calls below change
        // the interpolator these may point into. The restart then begins at the pose shown now,
        // with no velocity given.
        Tolva_Vector_3 const xPosition = GetCurrentPosition();
        Tolva_Matrix_3x3 const xOrientation = GetCurrentOrientation();
        pxInterpolator->SetTotalEntries(3);
        pxInterpolator->TeleportTo(xPosition, xOrientation, fNow, nullptr);
    }
}

void ZT_ClientEntity_Actor::StepHandlers()
{
    ZT_ClientActor_FrameNeighbours& rxNeighbours = ZT_ClientActor_FrameNeighbours::Get();
    // Runs before UpdateMovement, which compares the ragdoll time with its light delay, so that
    // test sees this frame's time.
    UpdateRagdollTimer();
    rxNeighbours.UpdateMarkers(*this);
    UpdateHUDInfo();
    rxNeighbours.UpdateScopeGlint(*this);
    rxNeighbours.UpdateMeleeThreaded(*this);
    // Copied while there is a player info, so the last one stays known after the current guid is
    // cleared.
    if (m_uPlayerInfoGuid != kuNoGuid)
        m_uLastPlayerInfoGuid = m_uPlayerInfoGuid;
}

// Movement comes before the target move direction and both before the animation handler, so the
// facts gathered for the animation come after this frame's move.
void ZT_ClientEntity_Actor::StepWhileActive()
{
    ZT_ClientActor_FrameNeighbours& rxNeighbours = ZT_ClientActor_FrameNeighbours::Get();
    float const fDt = Tolva_Timers::GetGameTime();
    if (ZT_ClientActor_Handler* const pxMoveTests = Handler(kHandlerMoveTests))
    {
        // The cast picks out the one handler type with a threaded update of its own. The
        // neighbours' call after it is made for any move tests handler, whatever its type.
        if (auto* const pxHandler = dynamic_cast<ZT_Actor_MoveTestsHandler*>(pxMoveTests))
            pxHandler->UpdateThreaded();
        rxNeighbours.UpdateMoveTests(*this);
    }
    if (Handler(kHandlerFlinch))
        rxNeighbours.UpdateFlinch(*this);
    rxNeighbours.UpdateFocusDistances(*this);
    UpdateMovement();
    UpdateTargetMoveDirection();
    // Cleared after the move, so code running inside UpdateMovement can still see that this is the
    // first one.
    SetRoleFlag(kuRoleNotYetMoved, false);
    if (ZT_ClientActor_Handler* const pxAnimation = Handler(kHandlerAnimation))
    {
        bool const bLinked = GetParentGuid() != kuNoGuid;
        // While the system is paused the handler is still updated, but with a time step of 0.
        if (auto* const pxHandler = dynamic_cast<ZT_Actor_AnimationHandler*>(pxAnimation))
            pxHandler->Update(bLinked, ZT_Actor_AnimationHandler::GatherFacts(*this),
                              Tolva_Timers::IsSystemPaused() ? 0.0f : fDt);
        rxNeighbours.UpdateAnimationHandler(*this, bLinked);
    }
    if (m_pxPlayerDirection)
        m_pxPlayerDirection->UpdateTimer(fDt);
}

// Spreads forced bone updates over the frames, so actors left without one do not all refresh
// together. It passes over attached actors and dead ones, except for a dead actor with the bullet
// camera's animation flag.
void ZT_ClientEntity_Actor::StaggerBoneRefresh()
{
    if (GetParentGuid() != kuNoGuid)
        return;
    if (GetHealth() <= 0.0f && !(m_uRoleFlags & kuRoleBulletCamAnimUpdates))
        return;
    ZT_ClientActor_FrameNeighbours& rxNeighbours = ZT_ClientActor_FrameNeighbours::Get();
    unsigned int uLast = 0;
    if (!rxNeighbours.GetLastBoneUpdateFrame(*this, uLast))
        return;
    uint32_t const uFrame = Tolva_Timers::GetFrameNumber();
    // Two conditions: the last update is more than kuBoneStagger frames old, and it is this guid's
    // turn. If the stagger were 4, guid 10 would have its turn in frames 2, 6 and 10, and with a
    // last update in frame 3 would refresh in frame 10. The unsigned difference stays right when
    // the frame number wraps.
    if (uFrame - uLast > kuBoneStagger && uFrame % kuBoneStagger == GetGuid() % kuBoneStagger)
        rxNeighbours.ForceBoneUpdateThisFrame(*this);
}

void ZT_ClientEntity_Actor::UpdateStanceTimers()
{
    float const fDt = Tolva_Timers::GetGameTime();
    // Stops at exactly 0, unlike the glint cooldown below, which may end slightly under it.
    if (m_fStanceOverrideTimer > 0.0f)
        m_fStanceOverrideTimer = std::fmax(m_fStanceOverrideTimer - fDt, 0.0f);
    m_fStanceTimer += fDt;
    if (m_fGlintCooldown > 0.0f)
        m_fGlintCooldown -= fDt;
}

// Watches for a traversal state and a context sequence that no longer match. Either one left alone
// starts its own timer, and when that runs out the leftover is ended. A ragdoll drops the
// traversal state at once.
void ZT_ClientEntity_Actor::UpdateTraversalStopTimer()
{
    constexpr unsigned int kuTraversalFalling = 11;
    constexpr unsigned int kuRequesterTraversal = 1;
    ZT_ClientActor_FrameNeighbours& rxNeighbours = ZT_ClientActor_FrameNeighbours::Get();
    float const fDt = Tolva_Timers::GetGameTime();
    if (IsRagdollNow())
    {
        if (m_fContextSequenceTimer > 0.0f)
            m_fContextSequenceTimer = m_fTraversalStopTimer = 0.0f;
        m_uTraversalState = 0;
        return;
    }
    bool const bSequence = rxNeighbours.IsContextSequenceInProgress(*this);
    // Falling needs no sequence, and a traversal with its sequence playing is in order, so neither
    // builds up time.
    if (m_uTraversalState == kuTraversalFalling || (m_uTraversalState != 0 && bSequence))
    {
        m_fContextSequenceTimer = m_fTraversalStopTimer = 0.0f;
        return;
    }
    if (m_uTraversalState != 0)
    {
        // A traversal whose sequence never came (or already went).
        m_fTraversalStopTimer += fDt;
        if (m_fTraversalStopTimer > kfTraversalStopTime)
        {
            // Time is up: external control of the physics is ended and the state goes back to 0,
            // so the next frame takes the paths for no traversal.
            rxNeighbours.DisableExternalControlPhysics(*this, kuRequesterTraversal, true);
            m_uTraversalState = 0;
            m_fTraversalStopTimer = 0.0f;
        }
        return;
    }
    if (!bSequence)
    {
        m_fContextSequenceTimer = m_fTraversalStopTimer = 0.0f;
        return;
    }
    // A context sequence still playing after its traversal ended.
    m_fContextSequenceTimer += fDt;
    if (m_fContextSequenceTimer > kfContextSequenceTime)
    {
        // The cancel is a request, so the physics is released only if the sequence is really gone
        // afterwards. The timer starts again from 0, and a sequence that plays on is asked again
        // after the same wait.
        rxNeighbours.RequestCancelSequence(*this);
        if (GetPhysicsObjectHandler() && !rxNeighbours.IsContextSequenceInProgress(*this))
            rxNeighbours.DisableExternalControlPhysics(*this, kuRequesterTraversal, true);
        m_fContextSequenceTimer = 0.0f;
    }
}

// ---- presentation -------------------------------------------------------

void ZT_ClientEntity_Actor::RefreshPresentedPose()
{
    using namespace ZT_ClientEntity_Actor_ThreadedUpdate_Local;
    // Built aside and stored whole at the end. A branch that finds no usable source leaves the
    // flags as they start, and last frame's pose does not linger.
    PresentedPose xPose;
    // The first matching case wins, even if it yields nothing: a dead, carried actor whose carrier
    // has no valid marker is not given its ragdoll pose instead.
    if (GetHealth() <= 0.0f && m_uCarryState == ZT_CARRYSTATE_CARRIED)
    {
        ZT_ClientEntity_Actor const* const pxCarrier = FindActor(m_uCarrierGuid);
        if (pxCarrier && pxCarrier->m_bCarryMarkerValid)
        {
            xPose.xPosition = pxCarrier->m_xCarryMarkerPosition;
            xPose.xOrientation = pxCarrier->m_xCarryMarkerOrientation;
            xPose.bPosition = xPose.bOrientation = true;
        }
    }
    else if (IsRagdollNow())
    {
        Tolva_Vector_3 xPosition;
        Tolva_Matrix_3x3 xOrientation;
        // Read into locals first, so a failed or non-finite ragdoll pose never reaches the
        // presented one.
        if (ZT_ClientActor_FrameNeighbours::Get().GetRagdollPose(*this, xPosition, xOrientation) && IsFinite(xPosition) &&
            Tolva_IsFinite(xOrientation))
        {
            xPose.xPosition = xPosition;
            xPose.xOrientation = xOrientation;
            xPose.bPosition = xPose.bOrientation = true;
        }
    }
    else if (m_uTraversalState == OBSTACLETRAVERSAL_ON_LADDER)
    {
        bool const bScene = (m_uRoleFlags & kuRoleOnGamescene) != 0;
        if (ZT_ServerEntity_Actor::PoseSnapshot const* const pxServer = ServerPose(GetGuid(), m_xServerHalfLookup))
        {
            xPose.xPosition = pxServer->xPosition;
            xPose.xOrientation = pxServer->xOrientation;
            // On a scene both halves come from the server. Off it, an AI actor still takes both, a
            // remote player takes the orientation alone, and the local player takes neither.
            xPose.bPosition = bScene || !IsPlayer();
            xPose.bOrientation = bScene || !IsLocalPlayer();
        }
    }
    m_xPresented = xPose;
}

// The presented pose comes first, then the direct way to the interpolator, then the physical
// object's own getter. The result is a reference whose target can change at the next refresh, so
// copy it to keep it.
Tolva_Vector_3 const& ZT_ClientEntity_Actor::GetCurrentPosition() const
{
    if (m_xPresented.bPosition)
        return m_xPresented.xPosition;
    if (ZT_ClientEntity_Actor_ThreadedUpdate_Local::IsPlacedByInterpolatorOnly(*this))
        return Tolva_Entity_Renderable::GetCurrentPosition();
    return ZT_ClientEntity_PhysicalObject::GetCurrentPosition();
}

// Has its own flag, so orientation and position can come from different sources in the same frame,
// as for a remote player on a ladder.
Tolva_Matrix_3x3 const& ZT_ClientEntity_Actor::GetCurrentOrientation() const
{
    if (m_xPresented.bOrientation)
        return m_xPresented.xOrientation;
    if (ZT_ClientEntity_Actor_ThreadedUpdate_Local::IsPlacedByInterpolatorOnly(*this))
        return Tolva_Entity_Renderable::GetCurrentOrientation();
    return ZT_ClientEntity_PhysicalObject::GetCurrentOrientation();
}

// Neither half presented and the actor placed by its interpolator alone:
// both getters would take the interpolator's pose, each under the lock.
void ZT_ClientEntity_Actor::TakeFramePose() const
{
    if (!m_xPresented.bPosition && !m_xPresented.bOrientation && ZT_ClientEntity_Actor_ThreadedUpdate_Local::IsPlacedByInterpolatorOnly(*this))
    {
        TakeInterpolatedPose();
        return;
    }
    // The results are dropped: the calls are made for the pose the getters take. The qualified
    // names call this class's getters without virtual dispatch.
    ZT_ClientEntity_Actor::GetCurrentPosition();
    ZT_ClientEntity_Actor::GetCurrentOrientation();
}

// On a ladder interpolation is off. Otherwise it is switched off only when a sequence sets the
// position and the actor does not use interpolation under external control.
bool ZT_ClientEntity_Actor::ShouldDisableMovementInterpolation() const
{
    if (m_uTraversalState == OBSTACLETRAVERSAL_ON_LADDER)
        return true;
    ZT_ClientActor_FrameNeighbours::SequenceControl xControl;
    if (!ZT_ClientActor_FrameNeighbours::Get().GetSequenceControl(*this, xControl) || !xControl.bPositionSet)
        return false;
    return !UseInterpolationInExternalControl();
}

// ---- animation ----------------------------------------------------------

Tolva_Vector_3 ZT_ClientEntity_Actor::GetVelocityFromAnimation() const
{
    Tolva_Vector_3 xVelocity(0.0f, 0.0f, 0.0f);
    if (IsPlayer() && IsInvisible())
        return xVelocity;
    // The vector may have been filled before it proved non-finite, so a new zero is returned in
    // its place. The result is in the actor's own space; the movement steps rotate it by the
    // orientation.
    if (!ZT_ClientActor_FrameNeighbours::Get().GetAnimationVelocity(*this, xVelocity) || !ZT_ClientEntity_Actor_ThreadedUpdate_Local::IsFinite(xVelocity))
        return Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    return xVelocity;
}

void ZT_ClientEntity_Actor::GetAngularVelocityFromAnimation(Tolva_Vector_3& rxAxis, float& rfSpeed) const
{
    // Cleared first, so the caller gets a zero axis and speed whenever the animation has no finite
    // answer.
    rxAxis = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    rfSpeed = 0.0f;
    Tolva_Vector_3 xAxis;
    float fSpeed = 0.0f;
    if (ZT_ClientActor_FrameNeighbours::Get().GetAnimationAngularVelocity(*this, xAxis, fSpeed) &&
        ZT_ClientEntity_Actor_ThreadedUpdate_Local::IsFinite(xAxis) && std::isfinite(fSpeed))
    {
        rxAxis = xAxis;
        rfSpeed = fSpeed;
    }
}

// ---- movement -------------------------------------------------------------

void ZT_ClientEntity_Actor::Move(float fDt, Tolva_Matrix_3x3 const& rxOrientation, Tolva_Vector_3 const& rxVelocity, bool bGravity)
{
    ZT_ClientActor_FrameNeighbours::Get().MoveByVelocity(*this, fDt, rxOrientation, rxVelocity, bGravity);
    // Kept for later frames: a falling body goes on with it, and the stick release slows down from
    // it.
    m_xLastAppliedVelocity = rxVelocity;
}

// Chooses at most one movement mode a frame, in the order of the tests. Attached actors and
// ragdolls do not move here, actors not driven by local input follow their interpolator, and what
// remains is the local player with a physics handler.
void ZT_ClientEntity_Actor::UpdateMovement()
{
    ZT_ClientActor_FrameNeighbours& rxNeighbours = ZT_ClientActor_FrameNeighbours::Get();
    float const fDt = Tolva_Timers::GetGameTime();
    if (GetParentGuid() != kuNoGuid)
        return;
    if (IsRagdollNow())
    {
        // The pending flag is cleared before the call, so the light value is updated once for each
        // time the flag is set, and not before the ragdoll has lasted kfRagdollLightDelay.
        if (m_fRagdollTime >= kfRagdollLightDelay && m_bPendingLightValue)
        {
            m_bPendingLightValue = false;
            rxNeighbours.UpdateLightValue(*this);
        }
        return;
    }
    if (!IsLocalPlayer() || (m_uRoleFlags & kuRoleOnGamescene))
    {
        if (GetInterpolator())
            UpdateMovement_NonClientSide();
        return;
    }
    if (!m_pxPhysicsHandler)
        return;
    // Comes before the choice of mode, so the interpolator takes in the body's pose whichever mode
    // moves it next.
    UpdateInterpolator();
    ZT_ClientActor_FrameNeighbours::SequenceControl xControl;
    // A sequence that controls the position goes ahead of an obstacle traversal.
    if (rxNeighbours.GetSequenceControl(*this, xControl) && xControl.bPositionUsed)
    {
        UpdateMovement_SequenceManager(fDt);
        return;
    }
    unsigned int uSequence = 0;
    bool bRunning = false;
    unsigned int const uTraversal = IsAIActor() ? kuSequenceTraversalAI : kuSequenceTraversalPlayer;
    // The traversal sequence must be both the active one and running; otherwise the plain movement
    // below applies.
    if (rxNeighbours.GetActiveSequence(*this, uSequence, bRunning) && uSequence == uTraversal && bRunning)
    {
        UpdateMovement_ObstacleTraversal(fDt);
        return;
    }
    // The movement system is not started on this platform: there is never
    // a current move.
    UpdateMovement_NoMove(fDt);
}

// The local player is presented from its own body: each physics step's
// pose goes into its interpolator, which runs that many steps behind.
void ZT_ClientEntity_Actor::UpdateInterpolator()
{
    bool const bDisabled = ShouldDisableMovementInterpolation();
    Tolva_PosAndOriInterpolator* const pxInterpolator = GetInterpolator();
    if (pxInterpolator && m_pxPhysicsHandler && !(m_uRoleFlags & kuRoleOnGamescene))
    {
        // The offset equals one step for taking in new data, the delay by which the shown pose
        // trails the body. With interpolation off both settings keep their values, and the handler
        // is told so through bDisabled.
        if (!bDisabled)
        {
            pxInterpolator->SetUseCubicSplineInterpolation(false);
            pxInterpolator->SetTimeOffset(GetLocalPlayerProcessNewDataIncrement());
        }
        m_pxPhysicsHandler->UpdateInterpolator(*pxInterpolator, bDisabled, true);
    }
    // Falls to 0 at once and climbs back over two data steps. With a step of 0.05 s a frame of
    // 0.016 s adds 0.16, so the blend is full again after 0.1 s.
    if (bDisabled)
        m_fInterpolationBlend = 0.0f;
    else if (m_fInterpolationBlend < 1.0f)
        m_fInterpolationBlend =
            std::fmin(m_fInterpolationBlend + Tolva_Timers::GetGameTime() * 0.5f / GetLocalPlayerProcessNewDataIncrement(), 1.0f);
}

void ZT_ClientEntity_Actor::UpdateMovement_SequenceManager(float fDt)
{
    ZT_ClientActor_FrameNeighbours& rxNeighbours = ZT_ClientActor_FrameNeighbours::Get();
    ZT_ClientActor_FrameNeighbours::SequenceControl xControl;
    if (!rxNeighbours.GetSequenceControl(*this, xControl))
        return;
    // Copied by value, because the current orientation comes back as a reference and the move
    // below may change what it points to.
    Tolva_Matrix_3x3 const xOrientation = xControl.bOrientationSet ? xControl.xOrientation : GetCurrentOrientation();
    if (xControl.bVelocityMode)
    {
        // A velocity that is not finite skips the move for this frame and leaves the last applied
        // velocity alone.
        if (!ZT_ClientEntity_Actor_ThreadedUpdate_Local::IsFinite(xControl.xVelocity))
            return;
        Move(fDt, xOrientation, xControl.xVelocity, !xControl.bNoGravity);
        return;
    }
    if (!ZT_ClientEntity_Actor_ThreadedUpdate_Local::IsFinite(xControl.xPosition))
        return;
    rxNeighbours.MoveToPosition(*this, fDt, xOrientation, xControl.xPosition, !xControl.bNoGravity);
    // A move to a position has no velocity of its own; without the reset, a later fall or stick
    // release would carry on with an old one.
    m_xLastAppliedVelocity = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
}

// Ladder and ledge have their own movement. Falling carries on with the last velocity, and the
// other states walk along with the animation.
void ZT_ClientEntity_Actor::UpdateMovement_ObstacleTraversal(float fDt)
{
    ZT_ClientActor_FrameNeighbours& rxNeighbours = ZT_ClientActor_FrameNeighbours::Get();
    switch (m_uTraversalState)
    {
    case OBSTACLETRAVERSAL_ON_LADDER:
        UpdateMovement_Ladder(fDt);
        return;
    case OBSTACLETRAVERSAL_HANGING:
        UpdateMovement_Ledge(fDt);
        return;
    case OBSTACLETRAVERSAL_FALLING:
    {
        // Only the orientation is new: the body keeps the velocity it left with, and gravity stays
        // on.
        Tolva_Matrix_3x3 const xOrientation = UpdateOrientationForMovement();
        Move(fDt, xOrientation, m_xLastAppliedVelocity, true);
        return;
    }
    default:
        break;
    }
    Tolva_Matrix_3x3 const xOrientation = UpdateOrientationForMovement();
    ZT_ClientActor_FrameNeighbours::SequenceControl xControl;
    // Gravity goes off only when the sequence sets both flags; one alone, or no sequence control,
    // leaves it on.
    bool const bNoGravity = rxNeighbours.GetSequenceControl(*this, xControl) && xControl.bNoGravity && xControl.bSecondFlagBit1;
    Move(fDt, xOrientation, xOrientation * GetVelocityFromAnimation(), !bNoGravity);
}

// Ordinary movement: the animation's velocity, scaled by the stick and eased out when it is
// released. Death and melee drop it, except while the actor is dropping, when the animation's
// velocity returns unscaled.
void ZT_ClientEntity_Actor::UpdateMovement_NoMove(float fDt)
{
    ZT_ClientActor_FrameNeighbours& rxNeighbours = ZT_ClientActor_FrameNeighbours::Get();
    bool const bIncapacitated = m_uStance == ZT_ACTORSTANCE_INCAPACITATED;
    // An incapacitated actor and one at a mounted turret keep the orientation they have.
    Tolva_Matrix_3x3 const xOrientation =
        !bIncapacitated && m_uMountedTurret == kuNoGuid ? UpdateOrientationForMovement() : GetCurrentOrientation();
    bool const bDead = GetHealth() <= 0.0f;
    Tolva_Vector_3 const xAnimation = xOrientation * GetVelocityFromAnimation();
    Tolva_Vector_3 xVelocity(0.0f, 0.0f, 0.0f);
    if (!bDead && !rxNeighbours.IsMeleeRequestedOrActive(*this))
    {
        xVelocity = xAnimation;
        float fInput = 0.0f;
        if (IsLocalPlayer() && !bIncapacitated && rxNeighbours.GetMovementInputLength(*this, fInput) && std::isfinite(fInput))
        {
            // A released stick slows the body by at most 20 m/s each real
            // second; a larger animation velocity takes over at once.
            Tolva_Vector_3 const xDriven = xAnimation * fInput;
            Tolva_Vector_3 xDecaying = m_xLastAppliedVelocity;
            float const fLength = xDecaying.Magnitude();
            // Uses the real frame time, not the game time in fDt. At 20 m/s each second and a
            // frame of 0.016 s, 5 m/s becomes 4.68.
            float const fShorter = fLength - kfStickReleaseDeceleration * Tolva_Timers::GetFrameTime();
            // Shortens the vector and keeps its direction. Once the new length would reach 0 the
            // result is zero, which also avoids a division by a zero length.
            xDecaying = fShorter > 0.0f && fLength > 0.0f ? xDecaying * (fShorter / fLength) : Tolva_Vector_3(0.0f, 0.0f, 0.0f);
            // One vector is taken whole, not blended, so the direction changes together with the
            // speed as soon as the stick's velocity is the larger.
            xVelocity = xDriven.MagnitudeSqd() > xDecaying.MagnitudeSqd() ? xDriven : xDecaying;
        }
    }
    // Tested last so that it overrides the choices above, including the zero for death or melee.
    if (IsDropping())
        xVelocity = xAnimation;
    else if (bDead && !IsCurrentlyMoving())
        xVelocity = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    if (!ZT_ClientEntity_Actor_ThreadedUpdate_Local::IsFinite(xVelocity))
        xVelocity = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    // Called with a zero velocity too, because gravity still has to act on a standing body.
    Move(fDt, xOrientation, xVelocity, true);
}

// Moves actors that are not steered here: a sequence's position goes first, then the server's
// ladder pose for an AI actor. Without either, the interpolator keeps the samples it was given
// elsewhere.
void ZT_ClientEntity_Actor::UpdateMovement_NonClientSide()
{
    ZT_ClientActor_FrameNeighbours& rxNeighbours = ZT_ClientActor_FrameNeighbours::Get();
    if ((IsAIActor() && !ZT_Settings::s_bIsServer) || (IsPlayer() && !IsLocalPlayer()))
        rxNeighbours.UpdateRigTurning(*this);
    Tolva_PosAndOriInterpolator* const pxInterpolator = GetInterpolator();
    float const fNow = Tolva_Timers::GetServerAbsoluteTime();
    ZT_ClientActor_FrameNeighbours::SequenceControl xControl;
    // The interpolator moves at once on this worker while others may read
    // this actor's pose: the frame's pose stays the one from before.
    if (rxNeighbours.GetSequenceControl(*this, xControl) && xControl.bPositionSet)
    {
        Tolva_Matrix_3x3 const xOrientation = xControl.bOrientationSet ? xControl.xOrientation : GetCurrentOrientation();
        unsigned int uSequence = 0;
        bool bRunning = false;
        bool const bMelee = rxNeighbours.GetActiveSequence(*this, uSequence, bRunning) && uSequence == kuSequenceMelee && bRunning;
        // The sequence's velocity is passed on for a running melee alone; in other sequences the
        // interpolator is given a zero velocity with the position.
        Tolva_Vector_3 const xVelocity = bMelee ? xControl.xVelocity : Tolva_Vector_3(0.0f, 0.0f, 0.0f);
        if (pxInterpolator && ZT_ClientEntity_Actor_ThreadedUpdate_Local::IsFinite(xControl.xPosition) &&
            ZT_ClientEntity_Actor_ThreadedUpdate_Local::IsFinite(xVelocity))
            TeleportInterpolatorFromNextFrame(xControl.xPosition, Tolva_Quat(xOrientation), fNow, &xVelocity);
    }
    else if (m_uTraversalState == OBSTACLETRAVERSAL_ON_LADDER && IsAIActor())
    {
        using namespace ZT_ClientEntity_Actor_ThreadedUpdate_Local;
        // No velocity is passed on a ladder, and without a valid server pose nothing is changed.
        if (ZT_ServerEntity_Actor::PoseSnapshot const* const pxServer = ServerPose(GetGuid(), m_xServerHalfLookup))
            if (pxInterpolator && IsFinite(pxServer->xPosition))
                TeleportInterpolatorFromNextFrame(pxServer->xPosition, Tolva_Quat(pxServer->xOrientation), fNow, nullptr);
    }
    // Comes last, after the interpolator has been given this frame's pose.
    if (m_pxPhysicsHandler)
        rxNeighbours.FollowInterpolator(*this);
}

// ---- directions -----------------------------------------------------------

Tolva_Vector_3 ZT_ClientEntity_Actor::GetSmoothedMovementDirection() const
{
    // Sampled at server time, the clock SetMovementDirection uses for samples without a time of
    // their own.
    if (m_pxMoveDirectionInterpolator)
        return m_pxMoveDirectionInterpolator->GetCurrent(Tolva_Timers::GetFrameNumber(), Tolva_Timers::GetServerAbsoluteTime());
    return m_xMovementDirection;
}

// A negative fTime means now. Without an interpolator the direction is stored directly and the
// time plays no part. A non-finite direction is ignored and the former one stays.
void ZT_ClientEntity_Actor::SetMovementDirection(Tolva_Vector_3 const& rxDirection, float fTime)
{
    if (!ZT_ClientEntity_Actor_ThreadedUpdate_Local::IsFinite(rxDirection))
        return;
    if (!m_pxMoveDirectionInterpolator)
    {
        m_xMovementDirection = rxDirection;
        return;
    }
    float const fSample = fTime < 0.0f ? Tolva_Timers::GetServerAbsoluteTime() : fTime;
    m_pxMoveDirectionInterpolator->AddSample(rxDirection, fSample);
}

// Gives the direction the body should turn to: the way it moves, or the way it looks when it
// orients to the look direction. The look can come out as zero, so callers must not count on unit
// length.
void ZT_ClientEntity_Actor::CalculateDesiredMovementDirection(Tolva_Vector_3& rxOut) const
{
    if (!GetOrientToLookDirection())
    {
        rxOut = GetSmoothedMovementDirection();
        return;
    }
    Tolva_Vector_3 xLook = m_xAimDirection;
    // A remote player looks where its interpolated direction points. Without that object it falls
    // through to the camera direction, as the local player does, and AI actors keep the aim.
    if (IsPlayer() && !IsLocalPlayer() && m_pxPlayerDirection)
        xLook = m_pxPlayerDirection->GetCurrentValue();
    else if (IsPlayer())
        xLook = m_xCameraDirection;
    // Flattened before the length is restored: (0.6, 0.8, 0) becomes (1, 0, 0). A look straight up
    // or down leaves zero, which is not normalised.
    xLook.y = 0.0f;
    if (xLook.MagnitudeSqd() > 0.0f)
        xLook.Normalise();
    rxOut = xLook;
}

// Expresses the direction of movement in the actor's own space. Actors steered here use their
// movement direction, the others their smoothed velocity.
void ZT_ClientEntity_Actor::UpdateTargetMoveDirection()
{
    Tolva_Matrix_3x3 const& rxOrientation = GetCurrentOrientation();
    Tolva_Vector_3 xDirection;
    // A body that turns to where it moves always goes forward in its own space, hence the fixed
    // (0, 0, 1).
    if (IsLocalPlayer() || (IsAIActor() && ZT_Settings::s_bIsServer))
        xDirection = GetOrientToLookDirection() ? rxOrientation.TransformByTranspose(GetSmoothedMovementDirection()) : Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    else
    {
        Tolva_Vector_3 const xUp = rxOrientation.GetColumn(1);
        Tolva_Vector_3 const& rxVelocity = GetSmoothedVelocity();
        // Speed along the actor's own up axis, taken out below so that rising and falling do not
        // count: with up (0, 1, 0), velocity (3, 1, 4) leaves (3, 0, 4), or (0.6, 0, 0.8) after
        // normalising if the actor is not turned.
        float const fAlong = rxVelocity.x * xUp.x + rxVelocity.y * xUp.y + rxVelocity.z * xUp.z;
        xDirection = rxOrientation.TransformByTranspose(rxVelocity - xUp * fAlong);
    }
    // The former direction and angle stay when the new one is not finite.
    if (!ZT_ClientEntity_Actor_ThreadedUpdate_Local::IsFinite(xDirection))
        return;
    if (xDirection.MagnitudeSqd() > 0.0f)
        xDirection.Normalise();
    m_xTargetMoveDirection = xDirection;
    UpdateTargetMoveDirectionAngle();
}

void ZT_ClientEntity_Actor::UpdateTargetMoveDirectionAngle()
{
    using namespace ZT_ClientEntity_Actor_ThreadedUpdate_Local;
    // A body that has all but stopped keeps its last angle. The negated test turns a NaN away too.
    if (!(m_xTargetMoveDirection.MagnitudeSqd() > kfTargetAngleMinSqd))
        return;
    // A body walking straight on keeps its direction frame after frame: the
    // angle of the same bits is the angle already held (compared by bits,
    // so that what is kept is exactly what the sums would give again).
    if (m_bTargetAngleSourceSet && IsSameBits(m_xTargetAngleSource, m_xTargetMoveDirection))
        return;
    m_xTargetAngleSource = m_xTargetMoveDirection;
    m_bTargetAngleSourceSet = true;
    Tolva_Vector_3 xDirection = m_xTargetMoveDirection;
    xDirection.Normalise();
    // Measured from +z towards +x, so straight ahead is 0 and (1, 0, 0) is a quarter turn.
    float const fHeading = std::atan2(xDirection.x, xDirection.z);
    // Brought into one turn and stored negated: (1, 0, 0) has heading 1.571, gives 4.712 here and
    // ends as -4.712, while (-1, 0, 0) ends as -1.571. The two corrections after it keep the value
    // from 0 up to, but not including, a full turn.
    float fAngle = std::fmod(kfTwoPi - fHeading, kfTwoPi);
    if (fAngle < 0.0f)
        fAngle += kfTwoPi;
    if (fAngle >= kfTwoPi)
        fAngle -= kfTwoPi;
    m_fTargetMoveDirectionAngle = -fAngle;
}

// The array reference fixes the size at four, so a caller with a shorter buffer does not compile.
// The same holds for the setter.
void ZT_ClientEntity_Actor::GetMovementDirectionInterpolationData(float (&rafOut)[4]) const
{
    for (unsigned int u = 0; u < 4; ++u)
        rafOut[u] = m_afMoveDirectionData[u];
}

void ZT_ClientEntity_Actor::SetMovementDirectionInterpolationData(float const (&rafIn)[4])
{
    for (unsigned int u = 0; u < 4; ++u)
        m_afMoveDirectionData[u] = rafIn[u];
}

void ZT_ClientEntity_Actor::ResetMovementDirectionInterpolationData()
{
    for (unsigned int u = 0; u < 4; ++u)
        m_afMoveDirectionData[u] = m_afMoveDirectionDataDefault[u];
}

// ---- HUD information and ragdoll time -------------------------------------

void ZT_ClientEntity_Actor::UpdateHUDInfo()
{
    if (!IsAIActor())
        return;
    float const fNow = Tolva_Timers::GetServerAbsoluteTime();
    // Each slot blends its two latest samples for the current server time. The bit operation picks
    // the other of two indexes, 0 for 1 and 1 for 0. Between 0.2 and 0.6 a blend factor of 0.25
    // gives 0.3.
    for (unsigned int u = 0; u < 4; ++u)
        ZT_BlendTwoSamples(m_afAcquiringTimers[u], m_afAcquiringTimes[u], (m_auAcquiringNext[u] & 1u) ^ 1u, fNow, ZT_Interpolator<float>::kfWindow,
                           [](float fOlder, float fNewer, float fT) { return fOlder * (1.0f - fT) + fNewer * fT; }, m_afAcquiringValues[u]);
}

// With a player's guid it gives that player's slot; with kuNoGuid it gives the slot with the
// highest timer above 0. An unknown player gets a default pair.
ZT_ClientEntity_Actor::AcquiringTimer ZT_ClientEntity_Actor::GetCurrentAcquiringPair(unsigned int uPlayerGuid) const
{
    AcquiringTimer xPair;
    if (uPlayerGuid == kuNoGuid)
    {
        // The comparison is strict, so at equal timers the lower slot wins.
        for (unsigned int u = 0; u < 4; ++u)
            if (m_afAcquiringValues[u] > 0.0f && m_afAcquiringValues[u] > xPair.fTimer)
                xPair = AcquiringTimer{m_afAcquiringValues[u], m_auAcquiringTypes[u]};
        return xPair;
    }
    int const iSlot = ZT_ClientEntity_PlayerInfo::GetPlayerIndexByGuid(uPlayerGuid);
    if (iSlot < 0 || iSlot > 3)
        return xPair;
    return AcquiringTimer{m_afAcquiringValues[iSlot], m_auAcquiringTypes[iSlot]};
}

// True when the four types are all 0 or 4 and at least one is 0: 0, 4, 4, 4 counts, but four times
// 4 does not, nor does any set with another type in it.
bool ZT_ClientEntity_Actor::IsCurrentlyRousing() const
{
    bool bAnyZero = false;
    for (unsigned int u = 0; u < 4; ++u)
    {
        if (m_auAcquiringTypes[u] != 0 && m_auAcquiringTypes[u] != 4)
            return false;
        bAnyZero = bAnyZero || m_auAcquiringTypes[u] == 0;
    }
    return bAnyZero;
}

void ZT_ClientEntity_Actor::UpdateRagdollTimer()
{
    // Time passes only while the cached ragdoll flag is set; otherwise the total is left as it is.
    if (m_bRagdollCache)
        m_fRagdollTime += Tolva_Timers::GetGameTime();
}

// ---- the actors' tree -------------------------------------------------------

Tolva_DynamicBVH<ZT_ClientEntity_Actor> const& ZT_ClientEntity_Actor::GetActorBVH()
{
    using namespace ZT_ClientEntity_Actor_ThreadedUpdate_Local;
    // Covers the update alone: the tree is returned by reference and read after the lock is gone.
    // Later calls in the same frame leave it unchanged unless the actor list changed, so the list
    // must not change while a caller walks the tree.
    std::lock_guard<std::mutex> xLock(g_xBVHMutex);
    uint32_t const uFrame = Tolva_Timers::GetFrameNumber();
    // Comes before the test for the same frame, since a tree from the old list could still hold
    // actors that are gone. Once cleared it has to be built anew below.
    if (s_bListHasChanged)
    {
        g_xBVHTree.Clear();
        s_bListHasChanged = false;
    }
    else if (g_bBVHTouched && g_uBVHFrame == uFrame && g_xBVHTree.HasTree())
        return g_xBVHTree;
    g_bBVHTouched = true;
    g_uBVHFrame = uFrame;
    // A refit moves the boxes of the actors the tree holds (a change of the
    // list cleared it above): the list is gathered only for a build.
    if (!g_xBVHTree.HasTree() || g_xBVHTree.GetRefitCount() >= Tolva_DynamicBVH<ZT_ClientEntity_Actor>::kuRefitsBeforeRebuild)
    {
        // Empties the list but keeps its memory for the new pointers.
        g_apxBVHActors.clear();
        for (Tolva_EntityHashTable_ConstIt<ZT_ClientEntity_Actor> xIt(GetList(), true); xIt.GetCurrent(); xIt.Next())
            g_apxBVHActors.push_back(xIt.GetCurrent());
    }
    // One call serves both cases, taking a fresh render box from each actor it asks about. The
    // frame number goes along with the list.
    g_xBVHTree.CreateOrRefit(g_apxBVHActors, uFrame, [](ZT_ClientEntity_Actor& rxActor) {
        Tolva_Bounding_Box xBox;
        rxActor.GetRenderAABB(xBox);
        return xBox;
    });
    return g_xBVHTree;
}
