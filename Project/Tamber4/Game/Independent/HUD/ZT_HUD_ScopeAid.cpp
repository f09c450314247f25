/*
 * Each Update models the player's shot, judges it against one selected target and publishes the
 * outcome in static flags that the render methods and console variables read. In the normal path
 * DistanceToTargetEntity first checks the kept target and builds a plane behind it, ModelShot gets
 * that plane through the node handler, and HandleDiamondEntityHit judges a strike on the target.
 * Only a frame left without a target goes on to AttemptToTagTargetEntity, so a new choice is first
 * judged by the next Update. These steps share m_uSelectedTarget, where 0 means none, and the
 * flags beside it that say how the target is treated. The render methods draw from what Update
 * stored, so it has to run before them.
 */
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ScopeAid.h"

#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_Manager.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace ZT_HUD_ScopeAid_Local
{
// Hit parts that count as the body of an actor target.
constexpr unsigned int kauBodyParts[] = {0xDFEEEDEDu, 0xE62E3616u, 0x0939F10Au, 0x1E5A9179u};
// How far short of the point a line test may stop and still count as there.
constexpr float kfReachTolerance = 0.1f;
// Corner scale of the screen rectangle: a container's bounds come in this
// much on every side so the brackets hug the crate, not its padding.
constexpr float kfContainerShrink = 0.25f;
// The marker's smoothing runs at this frame time.
constexpr float kfSmoothingFrame = 0.033f;

// The callers pass a unit direction, which makes fLength and the hit distances lengths measured
// from the camera.
static ZT_HUD_ScopeAid_Neighbours::Ray MakeRay(ZT_HUD_ScopeAid_Neighbours::Player const& rxPlayer,
                                               Tolva_Vector_3 const& rxDirection, float fLength)
{
    ZT_HUD_ScopeAid_Neighbours::Ray xRay;
    xRay.xOrigin = rxPlayer.xCamera;
    xRay.xDirection = rxDirection;
    xRay.fLength = fLength;
    xRay.uIgnoreGuid = rxPlayer.uGuid;
    xRay.uFlags = ZT_HUD_ScopeAid::kuIgnorePlayerFlag;
    return xRay;
}
} // namespace ZT_HUD_ScopeAid_Local

ZT_HUD_ScopeAid::ZT_HUD_ScopeAid() = default;

// The statics are shared by all instances and outlive each of them, so they are put back to their
// declared defaults here. Per-object state, such as the selected target, is not touched.
void ZT_HUD_ScopeAid::Test_Reset()
{
    s_bAlwaysShowBulletDropMarker = false;
    s_bShowBulletDropMarker = false;
    s_bShowScopeHitIndicators = false;
    s_bAimAidTargetHit = false;
    s_bAimAidTargetValid = false;
    s_bBulletDropMarkerNoImpact = false;
    s_bBulletDropMarkerOnScreen = false;
    s_fBulletDropMarkerAngle = 0.0f;
    s_bIsFriendlyTarget = false;
    s_bShowTargetSphere = false;
    s_bUseOldSystem = false;
    bZT_DEBUG_RENDER_AIM_AID = false;
    bZT_SCOPE_AID_DISABLE_FSFX_BALLISTICS = false;
    s_fLoseTargetRange = 2.5f;
    s_fLoseTargetMaxMovementRange = 10.0f;
    fZT_SCOPE_AID_TARGET_CORNER_SCALE = 100.0f;
    fZT_SCOPE_AID_INTERPOLATION_SPEED = 0.5f;
    fZT_SCOPE_AID_DIAMOND_DISTANCE_ADJUSTMENT = 1.05f;
    bZT_ENABLE_MULTIPLAYER_TARGETING = true;
}

// The saved aim goes with the target: a zero m_xSavedAim makes DistanceToTargetEntity take a fresh
// reference aim for the next one.
void ZT_HUD_ScopeAid::LoseTarget()
{
    m_uSelectedTarget = 0;
    m_xSavedAim = Tolva_Vector_3();
}

// Without an active player looking through the scope it shows nothing and leaves the selection
// alone. With the marker not allowed it drops the target and turns on only the hit indicators.
// Otherwise it models the shot and follows either the old marker test or the target logic.
void ZT_HUD_ScopeAid::Update()
{
    using namespace ZT_HUD_ScopeAid_Local;
    Neighbours& rxWorld = Neighbours::Get();
    // Cleared before the early returns, so last frame's marker does not stay up.
    // s_bAimAidTargetHit is left out because DistanceToTargetEntity still needs last frame's
    // value.
    s_bShowBulletDropMarker = false;
    s_bShowScopeHitIndicators = false;
    s_bBulletDropMarkerNoImpact = false;
    s_bAimAidTargetValid = false;

    // m_pxPlayer is either null or points at this copy; RenderBulletDropMarker tests it later to
    // learn whether the copy was filled.
    m_xPlayer = Neighbours::Player();
    m_pxPlayer = rxWorld.GetPlayer(m_xPlayer) ? &m_xPlayer : nullptr;
    if (!m_pxPlayer || m_xPlayer.bRagdoll || !m_xPlayer.bActive || !m_xPlayer.bAimingThroughScope ||
        !m_xPlayer.bScopePageOpen || !m_xPlayer.bRenderSystemEnabled)
        return;

    // The console switch is enough alone; otherwise all five conditions must hold, so letting the
    // breath go ends the marker and drops the target just below.
    s_bShowBulletDropMarker = s_bAlwaysShowBulletDropMarker ||
                              (m_xPlayer.bDifficultyAllowsAssist && m_xPlayer.bAimAssistOption &&
                               m_xPlayer.bAimAssistSetting && m_xPlayer.bHasHeartRateHandler && m_xPlayer.bHoldingBreath);
    if (!s_bShowBulletDropMarker)
    {
        m_uSelectedTarget = 0;
        s_bShowScopeHitIndicators = true;
        return;
    }

    m_xNodeHandler.Reset();
    // xPlane lives on this stack frame while the node handler is a member, so the handler's
    // pointer is taken back right after ModelShot.
    Plane xPlane;
    m_pxTargetPlane = nullptr;
    // The call also drops a lost target and refreshes the screen corners. A result of 0 means the
    // plane must not be used, even if it was already filled in.
    if (!s_bUseOldSystem && DistanceToTargetEntity(m_xPlayer, xPlane) > 0.0f)
        m_pxTargetPlane = &xPlane;
    m_xNodeHandler.SetTargetPlane(m_pxTargetPlane);
    m_xShot = Neighbours::Shot();
    rxWorld.ModelShot(m_xNodeHandler, s_bUseOldSystem, m_xShot);
    m_xNodeHandler.SetTargetPlane(nullptr);
    m_pxTargetPlane = nullptr;

    // The marker needs a place even when nothing is struck, so xFarPoint stands in and the
    // no-impact flag says so.
    if (s_bUseOldSystem)
    {
        if (m_xShot.bImpact)
            m_xMarkerPoint = m_xShot.xImpactPoint;
        else
        {
            m_xMarkerPoint = m_xShot.xFarPoint;
            s_bBulletDropMarkerNoImpact = true;
        }
        Tolva_Vector_3 xDirection = m_xMarkerPoint - m_xPlayer.xCamera;
        // Normalise hands back the former length, here the camera-to-marker distance. With the
        // marker at 50 m, an environment hit at 49.95 m counts as the marker's own surface, while
        // one at 40 m lies in front of it.
        float const fLength = xDirection.Normalise();
        Neighbours::Ray const xRay = MakeRay(m_xPlayer, xDirection, fLength);
        Neighbours::Hit xEnvironment;
        Neighbours::Hit xEntities;
        bool const bEnvironment = rxWorld.TestEnvironment(xRay, xEnvironment);
        bool const bEntity = rxWorld.TestEntities(xRay, xEntities);
        // The nearest stop decides; only the environment blocks the view.
        if (bEnvironment && (!bEntity || xEnvironment.fDistance <= xEntities.fDistance) &&
            xEnvironment.fDistance < fLength - kfReachTolerance)
            s_bAimAidTargetHit = true;
        s_bShowScopeHitIndicators = true;
        return;
    }

    m_xMarkerPoint = m_xShot.bAlternative ? m_xShot.xAlternativePoint : m_xShot.xImpactPoint;
    // Starting values that depend only on whether a target survived the checks above; the hit
    // handling below may overrule them.
    s_bAimAidTargetValid = m_uSelectedTarget != 0;
    s_bBulletDropMarkerNoImpact = m_uSelectedTarget == 0;
    s_bAimAidTargetHit = false;
    bool bHit = false;
    if (m_uSelectedTarget != 0)
    {
        if (m_xShot.uEntityHit == m_uSelectedTarget)
        {
            HandleDiamondEntityHit();
            bHit = s_bAimAidTargetHit;
        }
        else if (m_bUndrawnTarget)
        {
            // An undrawn target is good for one judged shot: a miss drops it here and a strike
            // drops it in HandleDiamondEntityHit. Either way a new search follows in this same
            // Update.
            s_bAimAidTargetValid = false;
            s_bAimAidTargetHit = false;
            m_bUndrawnTarget = false;
            m_uSelectedTarget = 0;
        }
        else if (m_xShot.bEntityHit && m_bVehicleTarget)
        {
            // The shot struck something other than the selected vehicle; a living actor that rides
            // a vehicle still counts as a hit.
            Neighbours::Entity xStruck;
            bHit = rxWorld.GetEntity(m_xShot.uEntityHit, xStruck) && xStruck.eKind == Neighbours::Kind::Actor &&
                   xStruck.fHealth > 0.0f && xStruck.bRidesVehicle;
            s_bAimAidTargetHit = bHit;
        }
    }

    // The latch remembers that the shot has been on the target, which makes DistanceToTargetEntity
    // apply the tighter s_fLoseTargetRange. While the scope recoils it is held off, so only the
    // wider limit applies.
    m_bTargetHitLatch = (m_bTargetHitLatch || bHit) && !m_xPlayer.bScopeRecoiling;

    if (m_uSelectedTarget == 0)
    {
        // This frame's shot is already modelled, so the choice is judged next time. The latch
        // restarts because a hit on the former target says nothing about the new one.
        AttemptToTagTargetEntity(m_xPlayer, m_xMarkerPoint);
        m_bTargetHitLatch = false;
    }

    // Runs after the search, so a container whose time is up is dropped even in the Update that
    // chose it.
    if (m_bContainerTarget && m_uSelectedTarget != 0)
    {
        Neighbours::Entity xContainer;
        if (!rxWorld.GetEntity(m_uSelectedTarget, xContainer) || xContainer.eKind != Neighbours::Kind::Container ||
            xContainer.fShootingRangeTime <= 0.0f)
        {
            m_uSelectedTarget = 0;
            m_bContainerTarget = false;
            return;
        }
    }
    s_bShowScopeHitIndicators = true;
}

// Returns the length along the current aim to the target, not the straight camera distance. An
// undrawn target gives 0 but stays selected, so its shot is modelled without a plane; each later
// return of 0 also drops the target.
float ZT_HUD_ScopeAid::DistanceToTargetEntity(Neighbours::Player const& rxPlayer, Plane& rxPlane)
{
    if (m_uSelectedTarget == 0 || m_bUndrawnTarget)
        return 0.0f;
    Neighbours::Entity xTarget;
    // The entity must still be of the kind it was chosen as. Health is asked of everything but
    // containers.
    bool const bFound = Neighbours::Get().GetEntity(m_uSelectedTarget, xTarget) &&
                        (m_bContainerTarget ? xTarget.eKind == Neighbours::Kind::Container
                                            : xTarget.eKind != Neighbours::Kind::Container);
    if (!bFound || (!m_bContainerTarget && xTarget.fHealth <= 0.0f))
    {
        m_uSelectedTarget = 0;
        return 0.0f;
    }

    Tolva_Vector_3 const xTargetPoint = xTarget.xPosition - Tolva_Vector_3(0.0f, 1.0f, 0.0f);
    Tolva_Vector_3 xNormal = rxPlayer.xCamera - xTargetPoint;
    float const fCameraDistance = xNormal.Normalise();
    // The plane faces the camera and lies this far behind the target point on the line of sight.
    float const fOffset = m_bLargeVehicleTarget ? 10.0f : 1.5f;
    Tolva_Vector_3 const xPlanePoint = xTargetPoint - xNormal * fOffset;
    rxPlane.m_xNormal = xNormal;
    // Points on the plane satisfy normal·p + offset = 0. With the camera at the origin and the
    // target point at z = 100, the normal is (0, 0, -1), the plane point z = 101.5 and the offset
    // 101.5, which puts the camera on the positive side.
    rxPlane.m_fOffset = -xNormal.Dot(xPlanePoint);

    // While the shot is on the target the reference follows the aim; once it comes off, the
    // reference freezes, so drift is measured from the last aim that hit.
    bool const bNoSavedAim = m_xSavedAim == Tolva_Vector_3();
    if (bNoSavedAim || s_bAimAidTargetHit)
        m_xSavedAim = rxPlayer.xAim;
    Tolva_Vector_3 const xCurrent = rxPlayer.xAim.GetNormalised();
    Tolva_Vector_3 const xSaved = m_xSavedAim.GetNormalised();
    float fCosine = 0.0f;
    float fAngle = 0.0f;
    if (xCurrent != Tolva_Vector_3() && xSaved != Tolva_Vector_3())
    {
        // Rounding can push the dot product of two unit vectors past 1. acos would then give NaN,
        // every comparison below would be false and the target would never be let go.
        fCosine = std::clamp(xCurrent.Dot(xSaved), -1.0f, 1.0f);
        fAngle = std::acos(fCosine);
    }
    // A zero aim, or one turned (nearly) square to the saved one, has no
    // distance along it to measure: the target is let go.
    if (fCosine < kfMinimumAimCosine)
    {
        LoseTarget();
        return 0.0f;
    }
    // At 100 m and a turn of 2 degrees, fDistance is 100 * 1.05 / 0.9994, about 105.1, and
    // fLateral about 3.7. That loses the target if the latch is set (over 2.5) and keeps it if not
    // (under 10).
    float const fDistance = fCameraDistance * fZT_SCOPE_AID_DIAMOND_DISTANCE_ADJUSTMENT / fCosine;
    float const fLateral = std::tan(fAngle) * fDistance;
    if ((fLateral > s_fLoseTargetRange && m_bTargetHitLatch) || fLateral > s_fLoseTargetMaxMovementRange ||
        (m_bLargeVehicleTarget && fAngle >= 1.0f))
    {
        LoseTarget();
        return 0.0f;
    }
    ProjectSelectedTargetIntoScreenSpace();
    return fDistance;
}

// Callers test rxHit.uEntity: kuNoGuid means no entity counted, though the distance may still tell
// where the environment stopped the ray. With a wall at 20 and an actor at 35, a tagged actor is
// returned, an untagged one gives way to the wall. At equal distances the entity wins.
void ZT_HUD_ScopeAid::DoLOSForTaggedObjects(Neighbours::Ray const& rxRay, Neighbours::Hit& rxHit)
{
    Neighbours& rxWorld = Neighbours::Get();
    Neighbours::Hit xEnvironment;
    bool const bEnvironment = rxWorld.TestEnvironment(rxRay, xEnvironment);
    rxHit = Neighbours::Hit();
    bool const bEntity = rxWorld.TestEntities(rxRay, rxHit);
    if (!bEntity)
    {
        rxHit = bEnvironment ? xEnvironment : Neighbours::Hit();
        rxHit.uEntity = Neighbours::kuNoGuid;
        return;
    }
    // Tagged actors are seen through walls; anything else behind the
    // environment is not.
    if (bEnvironment && rxHit.fDistance > xEnvironment.fDistance && !rxWorld.HasActorTag(rxHit.uEntity))
    {
        rxHit = xEnvironment;
        rxHit.uEntity = Neighbours::kuNoGuid;
    }
}

// List order decides, not distance, when the ray meets several spheres. Nothing standing in
// between is considered.
unsigned int ZT_HUD_ScopeAid::RayIntersectsSpecialVehicleBoundingSphere(Tolva_Vector_3 const& rxOrigin,
                                                                        Tolva_Vector_3 const& rxDirection) const
{
    Neighbours::SpecialVehicle const* pxList = nullptr;
    unsigned int const uCount = Neighbours::Get().GetSpecialVehicles(pxList);
    Tolva_Vector_3 const xDirection = rxDirection.GetNormalised();
    for (unsigned int u = 0; pxList && u < uCount; ++u)
    {
        Neighbours::SpecialVehicle const& rxVehicle = pxList[u];
        bool const bCounted = (rxVehicle.bHasVehicleData && rxVehicle.uEntityClass == kuSpecialVehicleClass) ||
                              (rxVehicle.uBlueprint == kuLargeVehicleBlueprint && rxVehicle.bSpecialState);
        if (!bCounted || !rxVehicle.bHasVehicleData)
            continue;
        // The ray (from its origin forward) meets the sphere.
        Tolva_Vector_3 const xToCentre = rxVehicle.xCentre - rxOrigin;
        // fAlong is how far along the ray the centre lies; the squared centre distance less its
        // square is the squared gap between ray and centre. For a centre at (3, 0, 40), radius 5
        // and a ray along z, 1609 - 1600 = 9 is within 25, so it meets.
        float const fAlong = xToCentre.Dot(xDirection);
        float const fRadiusSqd = rxVehicle.fRadius * rxVehicle.fRadius;
        float const fCentreSqd = xToCentre.MagnitudeSqd();
        // A centre behind the origin rules the sphere out only when the origin is outside it; from
        // inside, every direction meets it.
        if (fCentreSqd > fRadiusSqd && fAlong < 0.0f)
            continue;
        if (fCentreSqd - fAlong * fAlong <= fRadiusSqd)
            return rxVehicle.uGuid;
    }
    return 0;
}

// Tries a special vehicle on the aim or marker line, then the entity at the marker, then the first
// one along the aim. A damageable container or a trap at the marker is taken at once; otherwise
// the aim's entity wins and the marker's is the fallback. If nothing is found the selection stays
// as it was, which is 0 when Update calls.
void ZT_HUD_ScopeAid::AttemptToTagTargetEntity(Neighbours::Player const& rxPlayer, Tolva_Vector_3 const& rxMarkerPoint)
{
    using namespace ZT_HUD_ScopeAid_Local;
    Neighbours& rxWorld = Neighbours::Get();
    s_bIsFriendlyTarget = false;
    m_bContainerTarget = false;
    Tolva_Vector_3 const xAim = rxPlayer.xAim.GetNormalised();
    Tolva_Vector_3 xToMarker = rxMarkerPoint - rxPlayer.xCamera;
    float const fLength = xToMarker.Normalise();

    unsigned int uTarget = RayIntersectsSpecialVehicleBoundingSphere(rxPlayer.xCamera, xAim);
    if (uTarget == 0)
        uTarget = RayIntersectsSpecialVehicleBoundingSphere(rxPlayer.xCamera, xToMarker);
    // The line tests report nothing as kuNoGuid, while the sphere test and m_uSelectedTarget use
    // 0; each result is compared with its own value.
    unsigned int uLineHit = Neighbours::kuNoGuid;
    if (uTarget == 0)
    {
        Neighbours::Hit xHit;
        DoLOSForTaggedObjects(MakeRay(rxPlayer, xToMarker, fLength), xHit);
        // The ray ends at the marker, so only a hit in its last stretch is at the marker. For a
        // marker 80 away, 79.95 counts and 60 is something in the way.
        if (xHit.uEntity != Neighbours::kuNoGuid && xHit.fDistance >= fLength - kfReachTolerance)
        {
            uLineHit = xHit.uEntity;
            Neighbours::Entity xEntity;
            if (rxWorld.GetEntity(uLineHit, xEntity))
            {
                if (xEntity.eKind == Neighbours::Kind::Container && xEntity.bDamageableContainer &&
                    !xHit.bMeshIgnoredForDamage)
                {
                    m_uSelectedTarget = uLineHit;
                    // In this one mission a container becomes a lasting, bracketed target;
                    // elsewhere it is undrawn and used up by one judged shot.
                    if (rxWorld.GetBaseMissionHash() == kuShootingRangeMission)
                        m_bContainerTarget = true;
                    else
                        m_bUndrawnTarget = true;
                    return;
                }
                if (xEntity.eKind == Neighbours::Kind::Trap)
                {
                    m_uSelectedTarget = uLineHit;
                    m_bUndrawnTarget = true;
                    return;
                }
            }
        }
        Neighbours::Hit xAimHit;
        DoLOSForTaggedObjects(MakeRay(rxPlayer, xAim, ZT_Ballistics_ScopeAidNodeHandler::kfAimDistance), xAimHit);
        uTarget = xAimHit.uEntity != Neighbours::kuNoGuid ? xAimHit.uEntity : uLineHit;
        if (uTarget == Neighbours::kuNoGuid)
            return;
    }

    // A reference aim kept from the former target would make the new one look as if the aim had
    // already drifted.
    m_xSavedAim = Tolva_Vector_3();
    m_uSelectedTarget = uTarget;
    Neighbours::Entity xTarget;
    bool const bFound = rxWorld.GetEntity(uTarget, xTarget);
    if (bFound && xTarget.eKind == Neighbours::Kind::Actor && xTarget.fHealth > 0.0f)
    {
        // Cleared before JudgeAllegiance, which may set it again; the other order would undo its
        // verdict.
        m_bUndrawnTarget = false;
        JudgeAllegiance(uTarget, xTarget, uLineHit);
        return;
    }
    if (bFound && xTarget.eKind == Neighbours::Kind::Vehicle)
    {
        m_bVehicleTarget = true;
        // Type or blueprint alone is enough. The flag gives the target the deeper plane and the 1
        // rad turn limit in DistanceToTargetEntity.
        m_bLargeVehicleTarget =
            xTarget.uVehicleType == kuLargeVehicleType || xTarget.uBlueprint == kuLargeVehicleBlueprint;
        return;
    }
    // What remains is a dead actor, another kind of entity or one that was not found; none of them
    // stays selected.
    m_bUndrawnTarget = false;
    m_uSelectedTarget = 0;
    if (bFound && xTarget.eKind == Neighbours::Kind::Actor)
    {
        // A dead actor's judgement still marks friendliness; it is never kept.
        JudgeAllegiance(uTarget, xTarget, uLineHit);
        m_uSelectedTarget = 0;
    }
    else
        m_bVehicleTarget = false;
}

// Expects the caller to have selected uTarget already and only ever clears that choice. Where
// targeting is allowed, an actor the player may damage stays a normal target; one he may not is
// kept undrawn if it is at the marker and dropped if not. Where it is not allowed, even a
// damageable actor is kept only at the marker, and only undrawn.
void ZT_HUD_ScopeAid::JudgeAllegiance(unsigned int uTarget, Neighbours::Entity const& rxTarget, unsigned int uLineHit)
{
    bool const bIsLineHit = uLineHit != Neighbours::kuNoGuid && uTarget == uLineHit;
    if (Neighbours::Get().GameModeSupportsScopeAidTargeting() || bZT_ENABLE_MULTIPLAYER_TARGETING)
    {
        if (!rxTarget.bPlayerMayDamage)
        {
            if (bIsLineHit)
            {
                m_bUndrawnTarget = true;
                s_bIsFriendlyTarget = true;
            }
            else
                m_uSelectedTarget = 0;
        }
    }
    else if (bIsLineHit)
    {
        m_bUndrawnTarget = true;
        s_bIsFriendlyTarget = !rxTarget.bPlayerMayDamage;
    }
    else
        m_uSelectedTarget = 0;
    m_bVehicleTarget = false;
}

// Update calls this when the shot struck the selected target, with s_bAimAidTargetHit already
// false, so a branch that leaves the flag alone reports no hit. Setting m_uSelectedTarget to 0
// makes Update search again in the same frame.
void ZT_HUD_ScopeAid::HandleDiamondEntityHit()
{
    using namespace ZT_HUD_ScopeAid_Local;
    Neighbours& rxWorld = Neighbours::Get();
    Neighbours::Entity xTarget;
    bool const bFound = rxWorld.GetEntity(m_uSelectedTarget, xTarget);
    if (bFound && xTarget.eKind == Neighbours::Kind::Container)
    {
        if (m_bUndrawnTarget)
        {
            if (rxWorld.IsContainerDamageableAtPart(m_uSelectedTarget, m_xShot.uPartHash))
            {
                // Valid and no-impact are brought into line with the hit, since Update set them
                // only from there being a target.
                s_bAimAidTargetHit = s_bAimAidTargetValid = m_xShot.fResistance > 0.0f;
                s_bBulletDropMarkerNoImpact = !s_bAimAidTargetHit;
            }
            else
            {
                s_bAimAidTargetHit = s_bAimAidTargetValid = false;
                s_bBulletDropMarkerNoImpact = true;
            }
            m_uSelectedTarget = 0;
        }
        else if (m_bContainerTarget)
            s_bAimAidTargetHit = true;
        else
        {
            s_bAimAidTargetHit = s_bAimAidTargetValid = false;
            s_bBulletDropMarkerNoImpact = true;
            m_uSelectedTarget = 0;
        }
        return;
    }
    if (m_bUndrawnTarget)
    {
        // A friendly target is used up without reporting a hit, although the shot struck it.
        if (!s_bIsFriendlyTarget)
            s_bAimAidTargetHit = true;
        m_uSelectedTarget = 0;
        return;
    }
    if (m_bVehicleTarget)
    {
        // Striking the vehicle is not enough: the part must be a weak spot that is still intact.
        // Otherwise the target stays valid but not hit.
        if (m_xShot.bEntityHit && m_xShot.fResistance > 0.0f)
        {
            Neighbours::Entity xStruck;
            s_bAimAidTargetHit = rxWorld.GetEntity(m_xShot.uEntityHit, xStruck) &&
                                 xStruck.eKind == Neighbours::Kind::Vehicle &&
                                 rxWorld.HasIntactWeakSpot(m_xShot.uEntityHit, m_xShot.uPartHash);
        }
        return;
    }
    // A strike on any other part of the actor keeps the target valid without counting as a hit.
    s_bAimAidTargetHit = m_xShot.bBodyHit || std::find(std::begin(kauBodyParts), std::end(kauBodyParts),
                                                       m_xShot.uPartHash) != std::end(kauBodyParts);
}

// If no box can be had, the corners keep their former values.
void ZT_HUD_ScopeAid::ProjectSelectedTargetIntoScreenSpace()
{
    using namespace ZT_HUD_ScopeAid_Local;
    if (m_uSelectedTarget == 0 || m_bUndrawnTarget)
        return;
    Neighbours& rxWorld = Neighbours::Get();
    Neighbours::Box xBox;
    if (!rxWorld.GetTargetBox(m_uSelectedTarget, m_bContainerTarget, m_bVehicleTarget, xBox))
        return;
    if (m_bContainerTarget)
    {
        // Held at 0 because a negative half extent would turn the box inside out: 0.2 becomes 0,
        // not -0.05.
        xBox.xHalfExtents.x = std::max(0.0f, xBox.xHalfExtents.x - kfContainerShrink);
        xBox.xHalfExtents.y = std::max(0.0f, xBox.xHalfExtents.y - kfContainerShrink);
        xBox.xHalfExtents.z = std::max(0.0f, xBox.xHalfExtents.z - kfContainerShrink);
    }
    // The limits start the wrong way round, so the first projected corner replaces them all.
    Tolva_Vector_2 xMin(3.402823466e+38f, 3.402823466e+38f);
    Tolva_Vector_2 xMax(-3.402823466e+38f, -3.402823466e+38f);
    for (unsigned int u = 0; u < 8; ++u)
    {
        // The three low bits of u pick the side on each axis: u = 5, binary 101, takes +x, -y, +z.
        Tolva_Vector_3 const xCorner = xBox.xCentre + xBox.axAxes[0] * ((u & 1) ? xBox.xHalfExtents.x : -xBox.xHalfExtents.x) +
                                       xBox.axAxes[1] * ((u & 2) ? xBox.xHalfExtents.y : -xBox.xHalfExtents.y) +
                                       xBox.axAxes[2] * ((u & 4) ? xBox.xHalfExtents.z : -xBox.xHalfExtents.z);
        Tolva_Vector_2 const xScreen = rxWorld.ProjectToScreen(xCorner);
        xMin.x = std::min(xMin.x, xScreen.x);
        xMin.y = std::min(xMin.y, xScreen.y);
        xMax.x = std::max(xMax.x, xScreen.x);
        xMax.y = std::max(xMax.y, xScreen.y);
    }
    // DrawCorner is given the same index, so this order has to match what it expects for each
    // bracket.
    m_axCorners[0] = Tolva_Vector_2(xMin.x, xMin.y);
    m_axCorners[1] = Tolva_Vector_2(xMax.x, xMin.y);
    m_axCorners[2] = Tolva_Vector_2(xMin.x, xMax.y);
    m_axCorners[3] = Tolva_Vector_2(xMax.x, xMax.y);
}

void ZT_HUD_ScopeAid::RenderBulletDropMarker()
{
    using namespace ZT_HUD_ScopeAid_Local;
    Neighbours& rxWorld = Neighbours::Get();
    ZT_Maths::ScreenClamp xClamp;
    if (!s_bShowBulletDropMarker || !m_pxPlayer || !m_xPlayer.bHasCurrentItem || !rxWorld.ClampMarker(m_xMarkerPoint, xClamp))
        return;
    // Published as a fraction of a full turn: a quarter turn gives 0.25, and a negative angle is
    // held at 0 rather than wrapped. std::clamp lets NaN through, hence the negated test that
    // follows.
    s_fBulletDropMarkerAngle = std::clamp(xClamp.fAngle / ZT_Maths::kfTwoPi, 0.0f, 1.0f);
    if (!(s_fBulletDropMarkerAngle >= 0.0f)) // a NaN angle
        s_fBulletDropMarkerAngle = 0.0f;
    s_bBulletDropMarkerOnScreen = xClamp.bOnScreen;

    // The smoothed position is kept for the GUI's own use; the marker itself
    // is drawn where it was clamped.
    Tolva_Vector_2 const xSize = rxWorld.GetMarkerImageSize();
    if (m_xMarkerGoal == Tolva_Vector_2())
        m_xMarkerGoal = m_xMarkerPosition;
    m_xMarkerGoal = Tolva_Vector_2(xClamp.fScreenX + xSize.x * 0.5f, xClamp.fScreenY + xSize.y * 0.5f);
    // With a valid or hit target the position jumps to the goal. Otherwise it covers a share of
    // the gap that grows with the frame time: at speed 0.5, a step of 0.033 covers half and 0.0165
    // a quarter.
    if (s_bAimAidTargetValid || s_bAimAidTargetHit)
        m_xMarkerPosition = m_xMarkerGoal;
    else
        m_xMarkerPosition += (m_xMarkerGoal - m_xMarkerPosition) *
                             (fZT_SCOPE_AID_INTERPOLATION_SPEED * rxWorld.GetGameTimeStep() / kfSmoothingFrame);

    rxWorld.DrawMarker(xClamp.fScreenX, xClamp.fScreenY);
}

void ZT_HUD_ScopeAid::RenderCurrentlySelectedTarget() const
{
    if (!s_bShowBulletDropMarker || m_uSelectedTarget == 0 || m_bUndrawnTarget)
        return;
    Neighbours& rxWorld = Neighbours::Get();
    // The scale is a divisor, so a larger value gives smaller brackets: a height of 1080 at 100
    // gives 10.8. Its console range starts at 1, away from zero.
    float const fHalfSize = rxWorld.GetViewportHeight() / fZT_SCOPE_AID_TARGET_CORNER_SCALE;
    float const fStereo = rxWorld.GetStereoOffset();
    for (unsigned int u = 0; u < 4; ++u)
        rxWorld.DrawCorner(u, m_axCorners[u].x + fStereo, m_axCorners[u].y, fHalfSize);
}

void ZT_HUD_ScopeAid::RenderScopeHitIndicators() const
{
    if (s_bShowScopeHitIndicators)
        Neighbours::Get().RenderScopeHitIndicators();
}

// Models a shot of its own without a target plane, so the selection does not affect the answer and
// m_xShot and the marker stay as they are. The node handler is shared, but Update resets it before
// its own use. A result of 0 stands for switched off, no player or no impact.
float ZT_HUD_ScopeAid::FSFXBallisticsDistanceFromReticle()
{
    Neighbours& rxWorld = Neighbours::Get();
    Neighbours::Player xPlayer;
    if (bZT_SCOPE_AID_DISABLE_FSFX_BALLISTICS || !rxWorld.GetPlayer(xPlayer))
        return 0.0f;
    m_xNodeHandler.Reset();
    m_xNodeHandler.SetTargetPlane(nullptr);
    Neighbours::Shot xShot;
    rxWorld.ModelShot(m_xNodeHandler, true, xShot);
    if (!xShot.bImpact)
        return 0.0f;
    return (xShot.xImpactPoint - xPlayer.xCamera).Magnitude();
}

bool ZT_HUD_ScopeAid::Cmd_RenderBulletDropMarker(bool bHelp)
{
    if (bHelp)
    {
        Tolva_CommandConsole::Printf(L"Render function for the bullet drop marker");
        return true;
    }
    // The manager may have no scope aid; the command then draws nothing and still returns true.
    if (ZT_HUD_ScopeAid* pxAid = ZT_HUD_Manager::GetScopeAid())
        pxAid->RenderBulletDropMarker();
    return true;
}

// The console gets the addresses of static members, so a changed value is seen by the next method
// that reads it, and no instance is needed.
void ZT_HUD_ScopeAid::AddCmdsAndVars()
{
    using Console = Tolva_CommandConsole;
    Console::AddCmd(L"ZT.HUD.AimAidRender", &Cmd_RenderBulletDropMarker);
    Console::AddVar(L"ZT.HUD.AlwaysShowBulletDropMarker", &s_bAlwaysShowBulletDropMarker);
    // The outputs are the GUI's to read, never to set.
    Console::AddVar(L"ZT.HUD.ShowBulletDropMarker", &s_bShowBulletDropMarker)->m_bReadOnly = true;
    Console::AddVar(L"ZT.HUD.ShowScopeHitIndicators", &s_bShowScopeHitIndicators)->m_bReadOnly = true;
    Console::AddVar(L"ZT.HUD.AimAidTargetHit", &s_bAimAidTargetHit)->m_bReadOnly = true;
    Console::AddVar(L"ZT.HUD.AimAidTargetValid", &s_bAimAidTargetValid)->m_bReadOnly = true;
    Console::AddVar(L"ZT.HUD.BulletDropMarkerNoImpact", &s_bBulletDropMarkerNoImpact)->m_bReadOnly = true;
    Console::AddVar(L"ZT.HUD.BulletDropMarkerOnScreen", &s_bBulletDropMarkerOnScreen)->m_bReadOnly = true;
    Console::AddVar(L"ZT.HUD.BulletDropMarkerAngle", &s_fBulletDropMarkerAngle, 0.0f, 1.0f)->m_bReadOnly = true;
    Console::AddVar(L"ZT.HUD.AimAidFriendlyHit", &s_bIsFriendlyTarget)->m_bReadOnly = true;
    Console::AddVar(L"Equipment.AimAid.ShowTargetSphere", &s_bShowTargetSphere);
    Console::AddVar(L"Equipment.AimAid.LoseTarget.AfterDiamondOverRange", &s_fLoseTargetRange, 0.1f, 10.0f);
    Console::AddVar(L"Equipment.AimAid.LoseTarget.MaxMovementRange", &s_fLoseTargetMaxMovementRange, 1.0f, 100.0f);
    Console::AddVar(L"Equipment.AimAid.UseOldSystem", &s_bUseOldSystem);
    Console::AddVar(L"Equipment.AimAid.TargetCornerSize", &fZT_SCOPE_AID_TARGET_CORNER_SCALE, 1.0f, 1000.0f);
    Console::AddVar(L"Equipment.AimAid.NoHitInterpolationSpeed", &fZT_SCOPE_AID_INTERPOLATION_SPEED, 0.0001f, 1.0f);
    Console::AddVar(L"Equipment.AimAid.RenderDebug", &bZT_DEBUG_RENDER_AIM_AID);
    Console::AddVar(L"Equipment.AimAid.DistanceAdjustment", &fZT_SCOPE_AID_DIAMOND_DISTANCE_ADJUSTMENT, 1.0f, 10.0f);
    Console::AddVar(L"Equipment.AimAid.EnableMultiplayerTargeting", &bZT_ENABLE_MULTIPLAYER_TARGETING);
    Console::AddVar(L"Equipment.AimAid.DisableFSFXBallistics", &bZT_SCOPE_AID_DISABLE_FSFX_BALLISTICS);
}

void ZT_HUD_ScopeAid::RemoveCmdsAndVars()
{
    Tolva_CommandConsole::RemoveCmd(L"ZT.HUD.AimAidRender");
    Tolva_CommandConsole::RemoveVar(L"ZT.HUD.AlwaysShowBulletDropMarker");
    // With true, RemoveVar takes the name as a prefix, so one entry covers all the
    // "Equipment.AimAid." variables. A new "ZT.HUD." variable needs its own entry here.
    for (wchar_t const* wszPrefix : {L"ZT.HUD.ShowBulletDropMarker", L"ZT.HUD.ShowScopeHitIndicators",
                                     L"ZT.HUD.AimAidTargetHit", L"ZT.HUD.AimAidTargetValid",
                                     L"ZT.HUD.BulletDropMarkerNoImpact", L"ZT.HUD.BulletDropMarkerOnScreen",
                                     L"ZT.HUD.BulletDropMarkerAngle", L"ZT.HUD.AimAidFriendlyHit", L"Equipment.AimAid."})
        Tolva_CommandConsole::RemoveVar(wszPrefix, true);
}

// -- Default neighbours --------------------------------------------------

namespace ZT_HUD_ScopeAid_Local
{
ZT_HUD_ScopeAid_Neighbours* g_pxNeighbours = nullptr;
} // namespace ZT_HUD_ScopeAid_Local

// The default is built on the first call and serves whenever no replacement is set.
ZT_HUD_ScopeAid_Neighbours& ZT_HUD_ScopeAid_Neighbours::Get()
{
    static ZT_HUD_ScopeAid_Neighbours s_xDefault;
    return ZT_HUD_ScopeAid_Local::g_pxNeighbours ? *ZT_HUD_ScopeAid_Local::g_pxNeighbours : s_xDefault;
}

// Only the pointer is kept: the caller owns the object and must keep it alive until another is
// set. Null brings the default back.
void ZT_HUD_ScopeAid_Neighbours::Set(ZT_HUD_ScopeAid_Neighbours* pxNeighbours)
{
    ZT_HUD_ScopeAid_Local::g_pxNeighbours = pxNeighbours;
}

// The player, shot, entity, ray, game-mode, mission and clock answers and the
// scope hits' drawing are ZT_HUD_ScopeAid_WorldAnswers.cpp's.
bool ZT_HUD_ScopeAid_Neighbours::IsContainerDamageableAtPart(unsigned int, unsigned int) { return false; }
// With a null list and a count of 0, the sphere test finds nothing and returns 0.
unsigned int ZT_HUD_ScopeAid_Neighbours::GetSpecialVehicles(SpecialVehicle const*& rpxList)
{
    rpxList = nullptr;
    return 0;
}
Tolva_Vector_2 ZT_HUD_ScopeAid_Neighbours::ProjectToScreen(Tolva_Vector_3 const& rxWorld)
{
    // The projection writes its result over its argument, so it works on a copy.
    Tolva_Vector_3 xPoint = rxWorld;
    ZT_Maths::ProjectWorldSpaceCoordinatesToScreenSpace(xPoint);
    return Tolva_Vector_2(xPoint.x, xPoint.y);
}
float ZT_HUD_ScopeAid_Neighbours::GetStereoOffset() { return 0.0f; }
