/*
 * Predicts the flight of a launched projectile and draws it as a preview arc with a landing marker
 * that fades in and out. The launch parameters and fade state are stored first; Update then
 * advances the fade, has UpdateArc sweep a box along the curve, and feeds the result to the
 * effects. UpdateArc leaves its points, landing place, normal and blocked flag in members that the
 * drawing methods read, so it has to run before them. Effects come in an open and a blocked
 * version, created on demand and stopped by the destructor. Player lookup, sweeps and trail
 * drawing go through a replaceable neighbours object.
 */
#include "Project/Tamber4/Game/Independent/Equipment/ItemPercepts/ZT_Projectile_Arc.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ClientEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/PhysicsObject/ZT_ClientEntity_PhysicsObject.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_ClientEntity_Trap.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ArcAngles.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Core/Maths/Tolva_OBB.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Client.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Broadphase_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_MovementQuery.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Effect.h"

#include <algorithm>
#include <cmath>

namespace ZT_Projectile_Arc_Local
{
ZT_Projectile_Arc_Neighbours const s_xDefault;
// Not null at any time: Set puts the default back when given null, so Get can dereference it
// without a test.
ZT_Projectile_Arc_Neighbours const* s_pxNeighbours = &s_xDefault;

constexpr float kfHalfBox = 0.1f;
// The shortest collision normal that counts as a hit. It is squared before use, as it is compared
// with a squared length.
constexpr float kfHitNormal = 0.0001f;
constexpr uint16_t kusIgnoreFlags = 0x204;
constexpr uint16_t kusIgnoreFlagsWithRenderMeshes = 0x280;
constexpr float kfDefaultGravity = 10.0f;
// Serves two ends: the owner given to the preview effects, and the mark for a body without an
// entity in the landing check.
constexpr unsigned int kuNoGuid = 999;
constexpr unsigned int kuObjectNotBlocking = 0x2000;
constexpr uint32_t kuBodyNotBlocking = 0x0040 | 0x0200;

// The projectile's swept box: 0.1 each way, or its skin's collision box.
static Tolva_OBB SweepBox(ZT_Projectile_Arc_Data const* pxData)
{
    Tolva_OBB xBox;
    xBox.halfExtents = Tolva_AVector3(kfHalfBox, kfHalfBox, kfHalfBox);
    Tolva_Hierarchy_Skin const* pxSkin = pxData && pxData->m_uSkin ? Tolva_Animation_System::GetSkin(pxData->m_uSkin) : nullptr;
    if (pxSkin)
    {
        // A skin's box need not be centred on its origin, so the centre is taken along with the
        // half extents. Bounds from -0.2 to 0.6 give a half extent of 0.4 and a centre of 0.2.
        Tolva_Bounding_Box const xBounds = pxSkin->GetCollisionBB();
        xBox.halfExtents = Tolva_AVector3((xBounds.maxX - xBounds.minX) * 0.5f, (xBounds.maxY - xBounds.minY) * 0.5f,
                                          (xBounds.maxZ - xBounds.minZ) * 0.5f);
        xBox.centre = Tolva_AVector3((xBounds.maxX + xBounds.minX) * 0.5f, (xBounds.maxY + xBounds.minY) * 0.5f,
                                     (xBounds.maxZ + xBounds.minZ) * 0.5f);
    }
    return xBox;
}
} // namespace ZT_Projectile_Arc_Local

// Returns -1 when there is no player, no body or no live instance; Update takes that as a reason
// to ask again next time.
int ZT_Projectile_Arc_Neighbours::PlayerPhysicsHandle() const
{
    ZT_ClientEntity_Actor const* pxPlayer = ZT_Game_Core::GetPlayerActor();
    Tolva_Physics_Object const* pxBody = pxPlayer ? pxPlayer->GetOwnPhysicsObject() : nullptr;
    return pxBody && pxBody->GetInstance() ? pxBody->GetInstanceHandle() : -1;
}

Tolva_Physics_MovementQuery_Results ZT_Projectile_Arc_Neighbours::Sweep(Tolva_Physics_MovementQuery const& rxQuery) const
{
    return Tolva_Physics_MovementQuery_Results(rxQuery);
}

// Gathers the bodies in a cube around the landing place and returns true at the first that blocks.
// As it is a cube, its corners reach further than fRadius: with a radius of 1, up to about 1.73.
// The tests run from special kinds to plain bodies, and each kind has its own rule.
bool ZT_Projectile_Arc_Neighbours::IsLandingBlocked(Tolva_Vector_3 const& rxAt, float fRadius) const
{
    using namespace ZT_Projectile_Arc_Local;
    Tolva_Bounding_Box const xBox(rxAt.x - fRadius, rxAt.x + fRadius, rxAt.y - fRadius, rxAt.y + fRadius, rxAt.z - fRadius,
                                  rxAt.z + fRadius);
    Tolva_Physics_Broadphase_Query xQuery;
    xQuery.MakeQuery(xBox, true, true, true, true);
    ZT_ClientEntity_Actor const* pxPlayer = ZT_Game_Core::GetPlayerActor();
    for (Tolva_Physics_Broadphase_Entry const* pxEntry = xQuery.GetFirst(); pxEntry; pxEntry = pxEntry->GetNext())
    {
        Tolva_Physics_RigidBodyInstance const* pxBody = pxEntry->GetBody();
        unsigned int const uGuid = pxBody ? pxBody->GetAssociatedEntityGuid() : kuNoGuid;
        // An entry without a body was given kuNoGuid above, so it is dropped here, and the code
        // further down can use pxBody without a null test.
        if (uGuid == kuNoGuid || Tolva_Entity_System::IsCurrentlyDestroyingAllEntities())
            continue;
        Tolva_Entity_Client const* pxEntity = Tolva_Entity_Client::s_xList.FindEntity(uGuid, true);
        if (!pxEntity || !pxEntity->IsEntityActive())
            continue;
        if (ZT_ClientEntity_PhysicalObject const* pxObject = ZT_ClientEntity_PhysicalObject::Find(uGuid))
        {
            // The player's own actor doesn't block his throw. If there is no player, pxPlayer is
            // null and can't equal the object found.
            if ((pxObject->GetObjectFlags() & kuObjectNotBlocking) || pxObject == pxPlayer)
                continue;
            // A physics prop blocks only while it lives.
            if (ZT_ClientEntity_PhysicsObject const* pxProp = ZT_ClientEntity_PhysicsObject::Find(uGuid);
                pxProp && (pxProp->GetHealth() <= 0.0f || pxProp->IsDestroyed()))
                continue;
            if (ZT_ClientEntity_Trap::Find(uGuid))
                return true; // a trap blocks whatever its body flags
        }
        if (ZT_ClientEntity_Container* const pxContainer = ZT_ClientEntity_Container::Find(uGuid))
        {
            // A game container blocks through its damageable parts only.
            if (pxContainer->FindUniqueIDFromRigidBodyHandle(pxBody->GetHandle()) != -1 && pxContainer->IsDamageable() &&
                pxContainer->HasGameBlueprint())
                return true;
            // Leaves before the body flag test, so a container that fails the conditions above
            // doesn't block, whatever its body flags say.
            continue;
        }
        // What remains blocks unless its body carries at least one of the two flags; one is enough
        // to exempt it.
        if (!(pxBody->GetFlags() & kuBodyNotBlocking))
            return true;
    }
    return false;
}

void ZT_Projectile_Arc_Neighbours::SetTrail(unsigned int uHandle, Tolva_Vector_3 const* pxPoints, unsigned int uCount, float fAlpha) const
{
    Tolva_PFX_Effect* pxEffect = Tolva_PFX_EffectHost::Get().GetEffect(uHandle);
    // A handle may outlive its effect, so it is looked up on each call and a missing effect is
    // passed over.
    if (!pxEffect)
        return;
    pxEffect->SetTrailPath(pxPoints, uCount, nullptr);
    pxEffect->SetTrailAlpha(fAlpha);
}

void ZT_Projectile_Arc_Neighbours::Set(ZT_Projectile_Arc_Neighbours const* pxNeighbours)
{
    ZT_Projectile_Arc_Local::s_pxNeighbours = pxNeighbours ? pxNeighbours : &ZT_Projectile_Arc_Local::s_xDefault;
}

ZT_Projectile_Arc_Neighbours const& ZT_Projectile_Arc_Neighbours::Get() { return *ZT_Projectile_Arc_Local::s_pxNeighbours; }

// Keeps the pointer without taking ownership, so the data must outlive the arc. Null is allowed:
// the sweep then falls back on defaults, and no effects are created.
ZT_Projectile_Arc::ZT_Projectile_Arc(ZT_Projectile_Arc_Data const* pxData) : m_pxData(pxData) {}

ZT_Projectile_Arc::~ZT_Projectile_Arc() { DestroyAllPFX(); }

// Just stores the start of the flight. The points and landing place still belong to the previous
// launch until UpdateArc runs with the fade-in state.
void ZT_Projectile_Arc::SetLaunchParameters(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation,
                                            Tolva_Vector_3 const& rxVelocity)
{
    m_xLaunchPosition = rxPosition;
    m_xLaunchOrientation = rxOrientation;
    m_xLaunchVelocity = rxVelocity;
}

// The alpha is taken as given; Update brings it into 0 to 1 after applying the fade step.
void ZT_Projectile_Arc::SetFadeState(unsigned int uState, float fAlpha)
{
    m_uFadeState = uState;
    m_fAlpha = fAlpha;
}

namespace ZT_Projectile_Arc_Local
{
// The flight's constant acceleration: gravity along y and the push along
// the launch direction (v itself when it has no length).
static Tolva_Vector_3 Acceleration(Tolva_Vector_3 const& rxVelocity, float fGravity, float fAlong)
{
    // fGravity goes into y with its own sign, so a positive value makes y grow over the flight.
    // For velocity (3,0,4), gravity 10 and a push of 5, the unit direction is (0.6,0,0.8) and the
    // result (3,10,4).
    Tolva_Vector_3 xAcceleration(0.0f, fGravity, 0.0f);
    if (fAlong != 0.0f)
    {
        float const fLength = std::sqrt(rxVelocity.MagnitudeSqd());
        Tolva_Vector_3 const xUnit = fLength > 0.0f ? rxVelocity * (1.0f / fLength) : rxVelocity;
        xAcceleration = xAcceleration + xUnit * fAlong;
    }
    return xAcceleration;
}

struct Flight
{
    // Holds half the acceleration, so At needs no further factor. The members are filled by
    // position in braces, so their order must stay start, velocity, half acceleration.
    Tolva_Vector_3 m_xStart, m_xVelocity, m_xHalfAcceleration;
    Tolva_Vector_3 At(float t) const { return m_xStart + m_xVelocity * t + m_xHalfAcceleration * (t * t); }
};
} // namespace ZT_Projectile_Arc_Local

// Evaluates the curve directly, without collisions. It uses the same Flight as UpdateArc, so equal
// inputs give points on the previewed arc. From the origin with velocity (0,-10,20), gravity 10
// and no push, one second leads to (0,-5,20).
Tolva_Vector_3 ZT_Projectile_Arc::GetArcPosAtTime(Tolva_Vector_3 const& rxStart, Tolva_Vector_3 const& rxVelocity, float fTime,
                                                  float fGravity, float fAlong)
{
    using namespace ZT_Projectile_Arc_Local;
    Flight const xFlight{rxStart, rxVelocity, Acceleration(rxVelocity, fGravity, fAlong) * 0.5f};
    return xFlight.At(fTime);
}

// Keeps the yaw of the direction, limits its pitch and gives the result the length fSpeed. With a
// maximum of 0.5 rad, a pitch of 0.9 becomes 0.5; at speed 10 that makes y about -4.79 and the
// level part about 8.78.
Tolva_Vector_3 ZT_Projectile_Arc::AdjustVelocityForArc(Tolva_Vector_3 const& rxDirection, float fMaximum, float fMinimum, float fSpeed)
{
    Tolva_Vector_3 xUnit = rxDirection;
    xUnit.Normalise();
    ZT_ArcAngles::Angles const xAngles = ZT_ArcAngles::AnglesOf(ZT_ArcAngles::OrientationOfDirection(xUnit));
    // The maximum is applied last, so it wins if the two limits are ever given the wrong way
    // round.
    float const fPitch = std::min(std::max(xAngles.m_fPitch, fMinimum), fMaximum);
    float const fFlat = std::cos(fPitch);
    return Tolva_Vector_3(std::sin(xAngles.m_fYaw) * fFlat, -std::sin(fPitch), std::cos(xAngles.m_fYaw) * fFlat) * fSpeed;
}

Tolva_Vector_3 ZT_Projectile_Arc::AdjustVelocityForArc(Tolva_Vector_3 const& rxDirection, ZT_Projectile_Arc_Data const& rxData)
{
    // The pitch array holds the minimum at index 1 and the maximum at index 2, while the called
    // overload takes the maximum first.
    return AdjustVelocityForArc(rxDirection, rxData.m_afPitch[2], rxData.m_afPitch[1], rxData.m_fLaunchVelocity);
}

// One missing hash turns off the whole preview, not just its own effect. A true result also means
// m_pxData is set, which CreateAllPFX relies on.
bool ZT_Projectile_Arc::HasAllEffectHashes() const
{
    if (!m_pxData)
        return false;
    for (unsigned int uHash : m_pxData->m_auPreviewEffects)
        if (!uHash)
            return false;
    return true;
}

void ZT_Projectile_Arc::Update()
{
    // The player's body may not exist yet at the first update, so the lookup repeats until it
    // yields a handle, and that handle is then kept.
    if (!m_bPlayerFetched)
    {
        m_iPlayerHandle = ZT_Projectile_Arc_Neighbours::Get().PlayerPhysicsHandle();
        m_bPlayerFetched = m_iPlayerHandle != -1;
    }
    // The share of a whole fade covered by this update: a time step of 0.05 with a fade time of
    // 0.2 moves the alpha by 0.25.
    float const fStep = Tolva_Timers::GetGameTime() / kfFadeTime;
    if (m_uFadeState == FADE_OUT)
    {
        // Passing true keeps the points and the blocked flag of the last shown arc, so the line
        // fades in place instead of following the aim.
        UpdateArc(true);
        m_fAlpha -= fStep;
    }
    else if (m_uFadeState == FADE_IN)
    {
        m_fAlpha += fStep;
        UpdateArc(false);
    }
    else if (m_uFadeState == FADE_HIDDEN)
        m_fAlpha = 0.0f;
    m_fAlpha = std::clamp(m_fAlpha, 0.0f, 1.0f);
    if (!HasAllEffectHashes())
        return;
    // Fewer than two points make no line. The effects are stopped but their handles kept, so they
    // can start again without being created anew.
    if (m_uPointCount < 2)
    {
        StopAllPFX();
        return;
    }
    for (unsigned int uHandle : m_auEffects)
        if (!uHandle)
        {
            // Creates the missing effects and leaves the arc's drawing to the next update. If a
            // creation fails, its handle stays zero and it is tried again then.
            CreateAllPFX();
            return;
        }
    Tolva_PFX_EffectHost& rxHost = Tolva_PFX_EffectHost::Get();
    unsigned int& ruCurrent = m_auEffects[m_bBlocked ? EFFECT_BLOCKED_ARC : EFFECT_ARC];
    rxHost.SetEffectPosition(ruCurrent, m_xLaunchPosition, m_xLaunchOrientation, false);
    RenderArcPFX(true, ruCurrent);
    // The other arc needs hiding just when the blocked state flips. m_bPreviousBlocked remembers
    // the state last drawn, so it is updated after the switch.
    if (m_bBlocked != m_bPreviousBlocked)
    {
        unsigned int& ruOther = m_auEffects[m_bBlocked ? EFFECT_ARC : EFFECT_BLOCKED_ARC];
        rxHost.SetEffectPosition(ruOther, m_xLaunchPosition, m_xLaunchOrientation, false);
        RenderArcPFX(false, ruOther);
        m_bPreviousBlocked = m_bBlocked;
    }
}

void ZT_Projectile_Arc::UpdateArc(bool bFading)
{
    using namespace ZT_Projectile_Arc_Local;
    // While fading out the last verdict stands. Otherwise it starts at false, and the landing
    // check below may set it.
    m_bBlocked = bFading && m_bBlocked;
    float fGravity = kfDefaultGravity, fAlong = 0.0f, fDuration = kfMaxDuration;
    uint16_t usIgnore = kusIgnoreFlags;
    if (m_pxData)
    {
        fGravity = m_pxData->m_fGravity;
        fAlong = m_pxData->m_fAcceleration;
        // The flight is swept no longer than the trigger timer allows. A timer of zero or less
        // counts as none, and kfMaxDuration caps both cases.
        fDuration = m_pxData->m_fTriggerTimer > 0.0f ? std::min(m_pxData->m_fTriggerTimer, kfMaxDuration) : kfMaxDuration;
        usIgnore = m_pxData->m_bSweepHitsRenderMeshes ? kusIgnoreFlagsWithRenderMeshes : kusIgnoreFlags;
    }
    Tolva_Physics_MovementQuery xQuery(Tolva_AVector3(m_xLaunchPosition), Tolva_AVector3(), SweepBox(m_pxData),
                                       Tolva_Physics_MovementQuery::PMQ_PROXY_SPHERE, usIgnore, true, true, true, true, true, true,
                                       kuBoxGroups, 0xFFFFFFFFu);
    // The sweep starts at the launch position by the player, whose own body could otherwise end
    // the arc at once.
    xQuery.SetHandleToIgnore(m_iPlayerHandle);
    xQuery.SetBackFaceCulling(true);
    xQuery.SetAllowCollisionsWithRenderMesh(m_pxData && m_pxData->m_bSweepHitsRenderMeshes);
    // These values stand for "no hit": a landing place equal to the launch position and a zero
    // normal. The last point and the landing marker both depend on them.
    m_xLandingPosition = m_xLaunchPosition;
    m_xLandingNormal = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    Flight const xFlight{m_xLaunchPosition, m_xLaunchVelocity, Acceleration(m_xLaunchVelocity, fGravity, fAlong) * 0.5f};
    float fTime = 0.0f;
    bool bEnded = false;
    // The box starts each step half the chord's bow, ((P0 + P1) / 2 - Pm) / 2,
    // short of its start: on this flight the bow is the same on every step,
    // a h^2 / 4 (a half the acceleration, h the step).
    Tolva_Vector_3 const xOffset = xFlight.m_xHalfAcceleration * (kfStep * kfStep * 0.125f);
    Tolva_Vector_3 xP1 = m_xLaunchPosition;
    // Each step begins where the last one ended, which leaves no gap in the path. The last step
    // may run past fDuration: 0.25 with steps of 0.1 is swept up to 0.3.
    for (float t = 0.0f; t < fDuration && !bEnded; t += kfStep)
    {
        Tolva_Vector_3 const xP0 = xP1;
        xP1 = xFlight.At(t + kfStep);
        Tolva_Vector_3 const xStep = xP1 - xP0;
        float const fStepSqd = xStep.MagnitudeSqd();
        fTime = t + kfStep;
        // The negated test is also true for NaN, which a plain "less than or equal to zero" would
        // let through to the sweep.
        if (!(fStepSqd > 0.0f))
        {
            // A step that does not move (or a flight that is not finite) has
            // nothing to sweep: the arc ends here.
            fTime = t;
            break;
        }
        xQuery.SetStartPosition(Tolva_AVector3(xP0 - xOffset));
        xQuery.SetDisplacement(Tolva_AVector3(xStep));
        Tolva_Physics_MovementQuery_Results const xResults = ZT_Projectile_Arc_Neighbours::Get().Sweep(xQuery);
        Tolva_Vector_3 const xNormal(xResults.m_xCollisionNormal);
        if (xNormal.MagnitudeSqd() > kfHitNormal * kfHitNormal)
        {
            Tolva_Vector_3 const xMoved(xResults.m_xMovement);
            // Takes the part of the step covered before the hit as the part of its time. At t =
            // 0.4 with a step of 0.1, a move over a quarter of the chord has a squared ratio of
            // 1/16, whose root 0.25 gives 0.425.
            fTime = t + kfStep * std::sqrt(xMoved.MagnitudeSqd() / fStepSqd);
            m_xLandingPosition = Tolva_Vector_3(xResults.m_xFinalPosition);
            m_xLandingNormal = xNormal;
            bEnded = true;
        }
    }
    m_fSweepTime = fTime;
    if (!bFading)
    {
        // One more point than intervals: 0.95 s at a spacing of 0.1 needs 10 intervals and so 11
        // points, before clamping. Dividing the time by the intervals afterwards spreads the
        // points evenly, here 0.095 apart.
        unsigned int const uCount = std::clamp(static_cast<unsigned int>(std::ceil(fTime / kfPointSpacing)) + 1u, kuMinPoints, kuMaxPoints);
        m_uPointCount = uCount;
        float const fPointStep = fTime / static_cast<float>(uCount - 1);
        for (unsigned int u = 0; u + 1 < uCount; ++u)
            m_axPoints[u] = xFlight.At(fPointStep * static_cast<float>(u));
        // Exact comparison works because a flight without a hit still holds a plain copy of the
        // launch position. Its last point then repeats the one before, so the line doesn't jump
        // back to the start.
        bool const bNowhere = m_xLandingPosition.x == m_xLaunchPosition.x && m_xLandingPosition.y == m_xLaunchPosition.y &&
                              m_xLandingPosition.z == m_xLaunchPosition.z;
        m_axPoints[uCount - 1] = bNowhere ? m_axPoints[uCount - 2] : m_xLandingPosition;
        if (m_pxData)
            m_bBlocked = ZT_Projectile_Arc_Neighbours::Get().IsLandingBlocked(m_xLandingPosition, m_pxData->m_afLanding[0]);
    }
    // During a fade-out the first call stops its marker as well, since showing needs the fade-in
    // state. The second call hides the other marker at once unless fading, when it is just
    // stopped.
    RenderLandingPFX(true, false, m_auEffects[m_bBlocked ? EFFECT_BLOCKED_LANDING : EFFECT_LANDING]);
    RenderLandingPFX(false, !bFading, m_auEffects[m_bBlocked ? EFFECT_LANDING : EFFECT_BLOCKED_LANDING]);
}

void ZT_Projectile_Arc::CreateAllPFX()
{
    Tolva_PFX_EffectHost& rxHost = Tolva_PFX_EffectHost::Get();
    // Fills empty slots alone, so a repeated call doesn't create an effect twice. The preview
    // hashes must be in the same order as the handles. Landing markers start at the origin and get
    // their place from RenderLandingPFX.
    for (unsigned int u = 0; u < kuNumEffects; ++u)
    {
        if (m_auEffects[u])
            continue;
        bool const bArc = u == EFFECT_ARC || u == EFFECT_BLOCKED_ARC;
        m_auEffects[u] = rxHost.Create(bArc ? m_xLaunchPosition : Tolva_Maths::ZeroVector3, m_xLaunchOrientation,
                                       m_pxData->m_auPreviewEffects[u], nullptr, static_cast<uint16_t>(kuEffectFlags),
                                       ZT_Projectile_Arc_Local::kuNoGuid, nullptr);
    }
}

void ZT_Projectile_Arc::RenderArcPFX(bool bShow, unsigned int uHandle)
{
    Tolva_PFX_EffectHost& rxHost = Tolva_PFX_EffectHost::Get();
    if (!uHandle || !rxHost.GetEffect(uHandle))
        return;
    // Hiding passes a count of zero, which hands the trail an empty path in place of the old arc.
    ZT_Projectile_Arc_Neighbours::Get().SetTrail(uHandle, m_axPoints, bShow ? m_uPointCount : 0u, m_fAlpha);
    if (bShow)
    {
        rxHost.StartEffect(uHandle);
        rxHost.SetEffectInvisibleByAttachment(uHandle, false);
        return;
    }
    rxHost.SetEffectInvisibleByAttachment(uHandle, true);
    rxHost.StopEffect(uHandle, true);
}

void ZT_Projectile_Arc::RenderLandingPFX(bool bShow, bool bImmediate, unsigned int uHandle)
{
    Tolva_PFX_EffectHost& rxHost = Tolva_PFX_EffectHost::Get();
    if (!uHandle || !rxHost.GetEffect(uHandle))
        return;
    // A marker needs a surface to lie on. The zero normal of a flight without a hit fails this
    // test, as 1 - 0 is far above 0.001, and so does a normal that is not of unit length.
    if (bShow && m_uFadeState == FADE_IN && std::fabs(1.0f - m_xLandingNormal.MagnitudeSqd()) < 0.001f)
    {
        rxHost.StartEffect(uHandle);
        rxHost.SetEffectInvisibleByAttachment(uHandle, false);
        Tolva_Matrix_3x3 xOrientation;
        Tolva_Maths::OrientationFromNormal(xOrientation, m_xLandingNormal);
        rxHost.SetEffectPosition(uHandle, m_xLandingPosition, xOrientation, false);
        return;
    }
    // Without the immediate flag the effect is stopped but not made invisible, so what it has
    // already emitted isn't cut off by this call.
    if (bImmediate)
        rxHost.SetEffectInvisibleByAttachment(uHandle, true);
    rxHost.StopEffect(uHandle, bImmediate);
}

// Leaves the handles in place, unlike DestroyAllPFX, so Update still regards the effects as
// created.
void ZT_Projectile_Arc::StopAllPFX()
{
    Tolva_PFX_EffectHost& rxHost = Tolva_PFX_EffectHost::Get();
    for (unsigned int uHandle : m_auEffects)
        if (uHandle)
            rxHost.StopEffect(uHandle, true);
}

void ZT_Projectile_Arc::DestroyAllPFX()
{
    // The host forgets an effect stopped with its handle; the handles go.
    Tolva_PFX_EffectHost& rxHost = Tolva_PFX_EffectHost::Get();
    for (unsigned int& ruHandle : m_auEffects)
    {
        if (ruHandle)
            rxHost.StopEffect(ruHandle, true);
        // A zero handle marks the slot as empty, so later calls skip it and an Update after this
        // would create the effect again.
        ruHandle = 0;
    }
}
