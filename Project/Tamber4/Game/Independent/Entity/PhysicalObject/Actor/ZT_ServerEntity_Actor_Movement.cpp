#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_FrameNeighbours.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

#include <atomic>
#include <cmath>

namespace ZT_ServerEntity_Actor_Movement_Local
{
namespace
{
std::atomic<unsigned int> g_uFalls{0};
std::atomic<unsigned int> g_uGroundProbes{0};
constexpr int kiTraversalFalling = 11;
constexpr int kiTraversalImpact = 12;
constexpr int kiSpeedWalk = 1;
constexpr int kiStanceCrouching = 0;
constexpr int kiStanceProne = 1;
constexpr float kfBodyguardStep = 0.001f;
} // namespace
} // namespace ZT_ServerEntity_Actor_Movement_Local

unsigned int ZT_ServerEntity_Actor::GetNumFalls() { return ZT_ServerEntity_Actor_Movement_Local::g_uFalls.load(std::memory_order_relaxed); }

unsigned int ZT_ServerEntity_Actor::GetNumGroundProbes()
{
    return ZT_ServerEntity_Actor_Movement_Local::g_uGroundProbes.load(std::memory_order_relaxed);
}

void ZT_ServerEntity_Actor::UpdateMovement()
{
    ZT_ServerActor_FrameNeighbours& rxNeighbours = ZT_ServerActor_FrameNeighbours::Get();
    if (GetParentGuid() != kuNoGuid)
    {
        ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(GetGuid());
        Tolva_Vector_3 xPosition;
        Tolva_Matrix_3x3 xOrientation;
        if (pxClient && rxNeighbours.GetClientRootAttachment(*pxClient, xPosition, xOrientation) && Tolva_IsFinite(xPosition))
        {
            SetPosition(xPosition);
            SetOrientation(xOrientation);
        }
        return;
    }
    if (!m_bPhysicsHandler)
        return;
    m_uOnGround = rxNeighbours.CheckOnGround(*this) & 0xFu;

    // The client's animation drives the body; without one nothing moves.
    ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(GetGuid());
    Tolva_Vector_3 xVelocity;
    if (!pxClient || !rxNeighbours.GetClientAnimVelocity(*pxClient, xVelocity) || !Tolva_IsFinite(xVelocity))
        return;
    m_xRotationAxis = Tolva_Vector_3(0.0f, 1.0f, 0.0f);
    if (m_iMovementSpeed != 0)
        m_fYawSpeed = GetTurnYawSpeed(GetOrientation(), GetAimDirection(0), Tolva_Timers::GetGameTime());
    else
    {
        float fYaw = 0.0f;
        Tolva_Vector_3 xAxis(0.0f, 1.0f, 0.0f);
        if (rxNeighbours.GetClientAnimAngularVelocity(*pxClient, fYaw, xAxis) && std::isfinite(fYaw) && Tolva_IsFinite(xAxis))
        {
            m_fYawSpeed = fYaw;
            m_xRotationAxis = xAxis;
        }
        else
            m_fYawSpeed = 0.0f;
    }
    if (IsAIActor() && xVelocity.MagnitudeSqd() > 0.0f)
        AdjustMovementVelocityForCollisions(xVelocity);
    rxNeighbours.MoveByAngularAndLinearVelocity(*this, m_fYawSpeed, m_xRotationAxis, xVelocity, true);
    m_fYawSpeed = 0.0f;
}

float ZT_ServerEntity_Actor::GetTurnYawSpeed(Tolva_Matrix_3x3 const& rxOrientation, Tolva_Vector_3 const& rxAim, float fStep)
{
    float const fError = std::atan2(rxAim.Dot(rxOrientation.GetColumn(0)), rxAim.Dot(rxOrientation.GetColumn(2)));
    if (!std::isfinite(fError))
        return 0.0f;
    float const fSpeed = fError / std::fmax(fStep, 0.001f);
    return std::fmin(std::fmax(fSpeed, -kfMaxMovingYawSpeed), kfMaxMovingYawSpeed);
}

void ZT_ServerEntity_Actor::AdjustMovementVelocityForCollisions(Tolva_Vector_3& rxVelocity) const
{
    float const fGrowth = m_iMovementSpeed > ZT_ServerEntity_Actor_Movement_Local::kiSpeedWalk ? 0.5f : 0.25f;
    Tolva_Vector_3 xOther;
    if (!ZT_ServerActor_FrameNeighbours::Get().FindBlockingActor(*this, fGrowth, xOther))
        return;
    if ((xOther - GetPosition()).Dot(rxVelocity) > 0.0f)
        rxVelocity = rxVelocity * kfBlockedSpeedScale;
}

void ZT_ServerEntity_Actor::AdjustMovementVelocityForBodyguards(Tolva_Vector_3& rxVelocity)
{
    using ZT_ServerEntity_Actor_Movement_Local::kfBodyguardStep;
    float& rf = m_fBodyguardMultiplier;
    if (m_bBodyguardSpeedUp)
        rf = std::fmin(1.4f, rf + kfBodyguardStep);
    else if (m_bBodyguardSlowDown)
        rf = std::fmax(0.6f, rf - kfBodyguardStep);
    else if (rf > 1.0f)
        rf = std::fmax(1.0f, rf - kfBodyguardStep);
    else
        rf = std::fmin(1.0f, rf + kfBodyguardStep);
    rxVelocity = rxVelocity * rf;
}

bool ZT_ServerEntity_Actor::IsFacingDirection(Tolva_Vector_3 const& rxDirection, float fCosine) const
{
    ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(GetGuid());
    if (!pxClient)
        return false;
    Tolva_Vector_3 const xForward3 = pxClient->GetCurrentOrientation().GetColumn(2);
    float const fForward = std::sqrt(xForward3.x * xForward3.x + xForward3.z * xForward3.z);
    float const fDirection = std::sqrt(rxDirection.x * rxDirection.x + rxDirection.z * rxDirection.z);
    // Straight up or down has no heading to face.
    if (!(fForward > 0.0f) || !(fDirection > 0.0f))
        return false;
    float const fDot = (xForward3.x * rxDirection.x + xForward3.z * rxDirection.z) / (fForward * fDirection);
    return fCosine < fDot;
}

void ZT_ServerEntity_Actor::SetMovementDirection(Tolva_Vector_3 const& rxDirection)
{
    float const fSqd = rxDirection.MagnitudeSqd();
    if (!(fSqd > 0.0f) || !std::isfinite(fSqd))
        return;
    m_xMovementDirection = std::fabs(fSqd - 1.0f) > 1e-5f ? rxDirection * (1.0f / std::sqrt(fSqd)) : rxDirection;
}

void ZT_ServerEntity_Actor::ForceMovementDirection(Tolva_Vector_3 const& rxDirection)
{
    SetMovementDirection(rxDirection);
    m_bMovementDirectionForced = true;
}

// -------------------------------------------------------------------------
// Falling (heights are Y values; the world's Y points down).

void ZT_ServerEntity_Actor::UpdateAIFalling()
{
    using namespace ZT_ServerEntity_Actor_Movement_Local;
    if (IsPlayer())
        return;
    ZT_ServerActor_FrameNeighbours& rxNeighbours = ZT_ServerActor_FrameNeighbours::Get();
    ZT_ServerActor_FrameNeighbours::BodyContact xContact;
    if (!rxNeighbours.GetBodyContact(*this, xContact))
        return;
    ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(GetGuid());
    if (m_iObstacleTraversalState == kiTraversalImpact && pxClient && !rxNeighbours.IsClientFlinching(*pxClient))
        m_iObstacleTraversalState = 0;
    Tolva_Vector_3 const xPosition = GetPosition();
    float const fStep = Tolva_Timers::GetGameTime();
    if (m_bFalling || m_bFallPending)
    {
        m_fFallHeight = xPosition.y - m_fFallStartHeight;
        if (m_bFallPending)
        {
            if (xContact.bTouchedDown)
                m_bFallPending = false;
            else
            {
                m_fFallPendingTime += fStep;
                if (m_fFallPendingTime > kfFallPendingTime)
                    BeginFalling();
            }
        }
        else
        {
            m_fFallTime += fStep;
            if (xContact.bTouchedDown)
            {
                BeginLanding();
                m_fFallTime = 0.0f;
            }
        }
    }
    else if (!xContact.bSupported && !xContact.bFloorContact && GetVelocity().y >= 0.0f)
    {
        g_uGroundProbes.fetch_add(1, std::memory_order_relaxed);
        float fDistance = 0.0f;
        bool const bGround = rxNeighbours.ProbeGround(*this, xPosition, kfFallProbeLength, fDistance) && fDistance <= kfFallGroundDistance;
        if (!bGround)
        {
            m_bFallPending = true;
            m_fFallPendingTime = m_fFallTime = 0.0f;
            m_fFallStartHeight = xPosition.y;
            m_fFallHeight = 0.0f;
        }
    }
    if (m_iObstacleTraversalState == kiTraversalFalling)
    {
        if (!m_bFalling)
            BeginFalling();
        else
            m_fFallHeight = xPosition.y - m_fFallStartHeight;
    }
    else if (m_bFalling && (m_iObstacleTraversalState == kiTraversalImpact || m_iObstacleTraversalState == 0))
        BeginLanding();
}

void ZT_ServerEntity_Actor::BeginFalling()
{
    using namespace ZT_ServerEntity_Actor_Movement_Local;
    if (m_bFallPending)
        m_bFallPending = false;
    else
    {
        m_fFallStartHeight = GetPosition().y;
        m_fFallHeight = 0.0f;
    }
    m_iObstacleTraversalState = kiTraversalFalling;
    if (m_iStance == kiStanceProne)
        m_iStance = kiStanceCrouching;
    m_bFalling = true;
    g_uFalls.fetch_add(1, std::memory_order_relaxed);
}

void ZT_ServerEntity_Actor::BeginLanding()
{
    HandleFallDamage();
    m_iObstacleTraversalState = ZT_ServerEntity_Actor_Movement_Local::kiTraversalImpact;
    m_bFalling = false;
}

float ZT_ServerEntity_Actor::GetFallDamage(float fHeight) const
{
    float fDamage = 0.0f;
    for (unsigned int c = 0; c < ZT_ClientEntity_Actor::kuNumFallClasses; ++c)
        if (fHeight > ZT_ClientEntity_Actor::GetFallThreshold(0, c))
            fDamage = ZT_ClientEntity_Actor::GetFallDamage(0, c) * 0.01f * GetMaxHealth();
    return std::isfinite(fDamage) ? fDamage : 0.0f;
}

void ZT_ServerEntity_Actor::HandleFallDamage()
{
    float const fDamage = GetFallDamage(m_fFallHeight);
    if (!(fDamage > 0.0f))
        return;
    ZT_EntityDamage_RequestVictim xRequest;
    xRequest.m_uDamageTypeHash = kuFallDamageType;
    xRequest.m_uItemHash = 0;
    xRequest.m_uSourceGuid = GetItemDamager();
    xRequest.m_bPlayerOwned = false;
    xRequest.m_uInstigatorGuid = kuNoGuid;
    xRequest.m_uAttackID = ZT_Actor_Neighbours::Get().TakeShotTicket();
    xRequest.m_fDamage = fDamage;
    xRequest.m_uVictimGuid = GetGuid();
    xRequest.m_xPosition = GetPosition();
    xRequest.m_xDirection = Tolva_Vector_3(0.0f, 1.0f, 0.0f);
    xRequest.m_xNormal = Tolva_Vector_3(0.0f, -1.0f, 0.0f);
    xRequest.m_iHitElement = -1;
    xRequest.m_ucAttackType = ZT_ATTACK_TYPE_FALL_TO_DEATH;
    xRequest.m_cShotLocation = ZT_SHOT_LOCATION_NONE;
    ZT_Message_EntityDamage_RequestVictim::Send(xRequest, GetGuid(), GetGuid(), 0.0f, true, 0, false);
}

// -------------------------------------------------------------------------
// A dead body's resting pose.

void ZT_ServerEntity_Actor::GetBestRagdolledPosAndOri(Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation) const
{
    constexpr float kfRayLift = 0.2f;
    rxPosition = GetPosition();
    rxOrientation = GetOrientation();
    ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(GetGuid());
    if (!pxClient)
        return;
    ZT_ServerActor_FrameNeighbours& rxNeighbours = ZT_ServerActor_FrameNeighbours::Get();
    // Heights are Y values growing downward: "above" is a smaller Y.
    Tolva_Vector_3 const xStart = rxPosition - Tolva_Vector_3(0.0f, kfRayLift, 0.0f);
    Tolva_Vector_3 xHit;
    Tolva_Vector_3 xNormal;
    if (!rxNeighbours.CastEnvironmentRayDown(*this, xStart, xHit, xNormal) || !Tolva_IsFinite(xNormal) || !(xNormal.MagnitudeSqd() > 0.0f))
        return;
    Tolva_Vector_3 xChest;
    Tolva_Matrix_3x3 xChestOrientation = pxClient->GetCurrentOrientation();
    if (!rxNeighbours.GetClientChestMarker(*pxClient, xChest, xChestOrientation))
        ZT_ClientEntity_Actor::GetApproximateChestPosition(pxClient, pxClient->GetCurrentOrientation(), xChest);
    Tolva_Maths::OrientationFromNormal(rxOrientation, xNormal, xChestOrientation.GetColumn(0));
    rxPosition = xStart + xNormal * kfRayLift;
}
