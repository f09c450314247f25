// ZT_EntityDamage_RequestRadial: the damage of one target of a blast (a
// physical object, a flock, a container part), and of the bodies a blast
// gathered.
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_RequestRadial.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"

#include <algorithm>
#include <cmath>

namespace ZT_EntityDamage_RequestRadial_Targets_Local
{
namespace
{
constexpr unsigned int kuDamageTypeBlueprintType = 0x9643CB29u;
// LookUpFacts tests the request's damage type against this parent blueprint. The result matters to
// DifficultyFactor for AI actors and vehicles alone.
constexpr unsigned int kuExplosiveDamageParent = 0x04D778E2u;
// Added to the rays that MakeTargetRay builds; the line test in IsBlocked runs without it.
constexpr unsigned int kuQueryFlagAreaDamage = 0x8000u;

// The unit vector along v and its length (v itself when it is zero).
Tolva_Vector_3 Direction(Tolva_Vector_3 const& v, float& rfLength)
{
    rfLength = v.Magnitude();
    // A target exactly at the centre has length 0, and dividing by it would give NaN components,
    // so callers get a zero direction instead. For example (0, 3, 4) gives length 5 and direction
    // (0, 0.6, 0.8).
    return rfLength > 0.0f ? v / rfLength : v;
}

// While the local player's bullet camera follows a shot path that is not a
// single node, hits land at once instead of after their delay.
bool ShouldApplyAtOnce()
{
    ZT_Player const* pxPlayer = ZT_Game_Core::GetLocalPlayer();
    // The player pointer is tested before its path is read, so without a local player the delay
    // stays. A node count of 1 also keeps the delay; 0, or 2 and more, drops it.
    return ZT_Game_Core::IsBulletCamActive() && pxPlayer && pxPlayer->GetBulletCamShotPathNodeCount() != 1;
}

// The ray a blast sends at a target to find where it meets it.
void MakeTargetRay(Tolva_LOS_InputData& rxInput, Tolva_LOS_OutputData& rxOutput, Tolva_Vector_3 const& xFrom,
                   Tolva_Vector_3 const& xDirection, float fLength, unsigned int uIgnore)
{
    rxInput.Initialise(xFrom, xDirection, ZT_EntityDamage_RequestSpatial::ConvertGuidForLOS(uIgnore), fLength);
    rxInput.uFlags |= kuQueryFlagAreaDamage;
    // The output starts at the same length as the ray, so both sides of the test share one limit.
    rxOutput.Reset(fLength);
}

// The (guid, part) pairs of container parts handled within one Apply,
// sorted, on the stack.
class HandledPairs
{
public:
    // False when the pair was already there.
    bool Insert(unsigned int uGuid, int iPart)
    {
        Pair const xPair{uGuid, iPart};
        // Finds the first stored pair that is not less than the new one: either its duplicate or
        // the slot where it must go to keep the array sorted.
        Pair* const pxAt = std::lower_bound(m_axPairs, m_axPairs + m_uCount, xPair);
        // lower_bound already ensures that *pxAt is not less than xPair, so "not greater either"
        // means the two are equal.
        if (pxAt != m_axPairs + m_uCount && !(xPair < *pxAt))
            return false;
        // A full table reports the pair as new without storing it, so a later Contains will not
        // find it. The check has to come before the shift, which writes one slot past the current
        // end.
        if (m_uCount == ZT_PhysicsQueryResultStorage::kuCapacity)
            return true;
        // Copies from the back because source and destination overlap. Inserting (5, 2) into (5,
        // 1), (7, 0) moves (7, 0) from slot 1 to slot 2 and then writes slot 1.
        std::copy_backward(pxAt, m_axPairs + m_uCount, m_axPairs + m_uCount + 1);
        *pxAt = xPair;
        ++m_uCount;
        return true;
    }
    // The binary search depends on the order Insert maintains; appending a pair without sorting
    // would make lookups fail.
    bool Contains(unsigned int uGuid, int iPart) const
    {
        return std::binary_search(m_axPairs, m_axPairs + m_uCount, Pair{uGuid, iPart});
    }

private:
    // Plain data: only the first m_uCount are ever read.
    struct Pair
    {
        unsigned int uGuid;
        int iPart;
        // Orders by guid and then by part, so (5, 9) comes before (6, 0). Both searches use this
        // same order, and equality is derived from it too.
        bool operator<(Pair const& rxOther) const { return uGuid != rxOther.uGuid ? uGuid < rxOther.uGuid : iPart < rxOther.iPart; }
    };
    Pair m_axPairs[ZT_PhysicsQueryResultStorage::kuCapacity];
    unsigned int m_uCount = 0;
};
} // namespace
} // namespace ZT_EntityDamage_RequestRadial_Targets_Local

// Where a blast aims at a target: the point, the unit direction from the
// centre, the distance and the delay weight.
struct ZT_EntityDamage_RequestRadial::Aim
{
    Tolva_Vector_3 xDirection;
    float fLength = 0.0f;
    // The weight of targets that are neither actors nor vehicles, and of those whose chest or box
    // could not be found.
    float fWeight = 1.0f;
};

// Refines an aim the caller has already filled with the way to the sphere's centre. Actors are
// aimed at by their chest and vehicles by the nearest point of their box. For other kinds, or when
// the lookup fails, rxAim stays untouched, so it must hold usable values beforehand.
void ZT_EntityDamage_RequestRadial::AimAtTarget(unsigned int uGuid, Aim& rxAim) const
{
    using namespace ZT_EntityDamage_RequestRadial_Targets_Local;
    ZT_EntityDamage_AreaNeighbours& rxNeighbours = Neighbours();
    ZT_EntityDamage_TargetKind const eKind = rxNeighbours.GetTargetKind(uGuid);
    Tolva_Vector_3 xPoint;
    if ((eKind == ZT_DAMAGE_TARGET_PLAYER || eKind == ZT_DAMAGE_TARGET_AI_ACTOR) && rxNeighbours.GetActorChestPosition(uGuid, xPoint))
    {
        rxAim.xDirection = Direction(xPoint - m_xCentre, rxAim.fLength);
        rxAim.fWeight = kfChestDelayWeight;
        return;
    }
    Tolva_Bounding_Box xBox;
    if (eKind == ZT_DAMAGE_TARGET_VEHICLE && rxNeighbours.GetVehicleBox(uGuid, xBox))
    {
        // A blast centre inside the box would clamp to itself and give no direction, so the box's
        // centre is aimed at instead. From outside, each axis is clamped alone: with x from 0 to
        // 4, a centre at x = 6 aims at 4 and one at x = 3 stays at 3.
        xPoint = xBox.Contains(m_xCentre) ? xBox.GetCentre()
                                          : Tolva_Vector_3(std::clamp(m_xCentre.x, xBox.minX, xBox.maxX), std::clamp(m_xCentre.y, xBox.minY, xBox.maxY),
                                                           std::clamp(m_xCentre.z, xBox.minZ, xBox.maxZ));
        rxAim.xDirection = Direction(xPoint - m_xCentre, rxAim.fLength);
        rxAim.fWeight = kfVehicleDelayWeight;
    }
}

// Sends one line from the blast's centre over fLength and asks whether what it meets is something
// other than the target. Meeting nothing, or the target itself, leaves the way free. A length of
// zero or less has no way to block and returns false.
bool ZT_EntityDamage_RequestRadial::IsBlocked(Tolva_Vector_3 const& xDirection, float fLength, unsigned int uTarget, int iPart) const
{
    // iPart -2: an entity target, which the ignored guids do not block;
    // -1: a flock, blocked by any other entity; 0 on: that container part.
    if (!(fLength > 0.0f))
        return false;
    Tolva_LOS_InputData xInput;
    xInput.Initialise(m_xCentre, xDirection, ConvertGuidForLOS(m_uSourceGuid), fLength);
    Tolva_LOS_OutputData xOutput;
    xOutput.Reset(fLength);
    if (!Neighbours().TestAgainstEnvPlusPhysicsAndLifts(&xInput, &xOutput))
        return false;
    // The environment blocks every kind of target, so it is settled before any guid is compared.
    if (xOutput.ucEnvironmentHit)
        return true;
    unsigned int const uHit = xOutput.uHitGuid;
    if (uHit == 0)
        return false;
    // For a container part the guid alone is not enough: another part of the same container blocks
    // as well. Aiming at part 3 and meeting part 5 returns true.
    if (iPart >= 0)
        return uHit != uTarget || xOutput.aiPartIndex[0] != iPart;
    if (iPart == -2 && (uHit == m_uIgnoredGuid || uHit == m_uSecondIgnoredGuid))
        return false;
    return uHit != uTarget;
}

// Gathers the answers that depend on the request and the local player but not on a target, so one
// copy can serve a whole loop over bodies without repeating the blueprint lookups.
ZT_EntityDamage_RequestRadial::BlastFacts ZT_EntityDamage_RequestRadial::LookUpFacts() const
{
    using namespace ZT_EntityDamage_RequestRadial_Targets_Local;
    BlastFacts xFacts;
    xFacts.bEnvironmental = IsEnvironmentalDamage();
    Tolva_Blueprint const* pxType = Tolva_Blueprint_System::GetBlueprintByHashID(kuDamageTypeBlueprintType, m_uDamageTypeHash);
    // A damage type without a blueprint counts as not explosive; the null test must stay in front
    // of IsChildOf.
    xFacts.bExplosiveType = pxType && pxType->IsChildOf(kuDamageTypeBlueprintType, kuExplosiveDamageParent, false);
    xFacts.bApplyAtOnce = ShouldApplyAtOnce();
    return xFacts;
}

// Chooses the difficulty setting that scales a hit. A player target gets a player factor whatever
// the damage type is, while AI actors and vehicles get theirs for explosive types alone. Other
// targets take the damage unscaled.
float ZT_EntityDamage_RequestRadial::DifficultyFactor(unsigned int uTarget, ZT_EntityDamage_TargetKind eKind, bool bExplosiveType) const
{
    if (eKind == ZT_DAMAGE_TARGET_PLAYER)
    {
        if (Neighbours().GetTargetKind(m_uInstigatorGuid) != ZT_DAMAGE_TARGET_PLAYER)
            return ZT_Settings::GetDifficulty().GetPlayerExplosiveFactorFromNonPlayers();
        // In an adversarial mode a player's blast hurts other players at full strength. A player
        // caught in their own blast falls through to the factor below, as does every player hit in
        // the other modes.
        if (ZT_GameMode::IsAdversarialMP(ZT_Settings::GetGameMode()) && m_uInstigatorGuid != uTarget)
            return 1.0f;
        return ZT_Settings::GetDifficulty().GetPlayerExplosiveFactorFromPlayers();
    }
    if ((eKind == ZT_DAMAGE_TARGET_AI_ACTOR || eKind == ZT_DAMAGE_TARGET_VEHICLE) && bExplosiveType)
        return ZT_Settings::GetDifficulty().GetAIExplosiveFactor();
    return 1.0f;
}

// Inlined into its callers: the hit is built and handed on in one run.
[[gnu::always_inline]] inline void ZT_EntityDamage_RequestRadial::Deliver(ZT_EntityDamage_RequestVictim const& rxVictim, unsigned int uVictim, float fWeight,
                                            float fDistance, bool bApplyAtOnce) const
{
    if (bApplyAtOnce)
    {
        // Applied inside this call, so the victim may already have changed when Deliver returns.
        // The delayed path below sends the request through SendVictim instead.
        Neighbours().ApplyVictim(rxVictim);
        return;
    }
    // Each delayed hit draws its own number, so victims of one blast at the same distance and
    // weight can still get different inputs for their delay. The generator is shared, and a draw
    // advances it for its other users.
    float const fUnit = Tolva_Random::s_xSharedGenerator.GetUnitFloat();
    Neighbours().SendVictim(rxVictim, m_uSourceGuid, uVictim, ComputeDelay(fWeight, fDistance, fUnit));
}

// What the blast met on one target. HitEntity first fills it with estimates from the bounding
// sphere, and TraceTarget replaces them with the line test's results when that test hits.
struct ZT_EntityDamage_RequestRadial::TargetHit
{
    // The distance handed to Falloff. As a sphere estimate it can be negative: a centre 3 away
    // from a target of radius 5 gives -2.
    float fReach = 0.0f;
    Tolva_Vector_3 xHitPoint;
    Tolva_Vector_3 xNormal;
    int iHitElement = -1;
    bool bBlocked = false;
};

// A renderable target: aimed at (its chest, its box), its own line test
// gives the hit, and the blast's way to it (or to an actor's eyes) may be
// blocked. False when the hit lies at or beyond the outer radius.
bool ZT_EntityDamage_RequestRadial::TraceTarget(unsigned int uGuid, ZT_EntityDamage_TargetKind eKind, float fSphereRadius, Aim& rxAim,
                                                TargetHit& rxHit) const
{
    using namespace ZT_EntityDamage_RequestRadial_Targets_Local;
    ZT_EntityDamage_AreaNeighbours& rxNeighbours = Neighbours();
    // Must run before the ray is built, because it can change both the direction and the length
    // used there.
    AimAtTarget(uGuid, rxAim);
    Tolva_LOS_InputData xInput;
    Tolva_LOS_OutputData xOutput;
    // The ray runs one sphere diameter past the aimed point, so geometry lying behind that point
    // can still be met. A length of 10 with radius 2 gives a ray of 14.
    MakeTargetRay(xInput, xOutput, m_xCentre, rxAim.xDirection, rxAim.fLength + 2.0f * fSphereRadius, m_uSourceGuid);
    // A miss does not reject the target: the estimates in rxHit then stand, and the target is
    // still hurt by them.
    if (rxNeighbours.EntityLOSTest(uGuid, &xInput, &xOutput))
    {
        // The real surface can lie farther away than the sphere suggested. With an outer radius of
        // 8, a hit at 8 is already out and one at 7.9 counts.
        if (xOutput.fHitDistance >= m_fOuterRadius)
            return false;
        rxHit.fReach = xOutput.fHitDistance;
        rxHit.xHitPoint = m_xCentre + rxAim.xDirection * rxHit.fReach;
        rxHit.xNormal = xOutput.normal;
        rxHit.iHitElement = xOutput.aiPartIndex[0];
    }
    if (!m_bLOSTest)
        return true;
    // Tests as far as the surface that was met, not to the aimed point. A reach of zero or less,
    // with the centre at or within the sphere estimate, comes back as not blocked.
    rxHit.bBlocked = IsBlocked(rxAim.xDirection, rxHit.fReach, uGuid, -2);
    Tolva_Vector_3 xEyes;
    bool const bActor = eKind == ZT_DAMAGE_TARGET_PLAYER || eKind == ZT_DAMAGE_TARGET_AI_ACTOR;
    // A hidden body gets a second try at the eyes, so an actor looking over cover takes the full
    // blast. This runs only when the first line was blocked, so it can lift a block but not add
    // one. An actor without an eye position stays blocked.
    if (rxHit.bBlocked && bActor && rxNeighbours.GetActorEyePosition(uGuid, xEyes))
    {
        float fEyes = 0.0f;
        Tolva_Vector_3 const xToEyes = Direction(xEyes - m_xCentre, fEyes);
        rxHit.bBlocked = IsBlocked(xToEyes, fEyes, uGuid, -2);
    }
    return true;
}

// The victim request of one hit on an entity: the hit's point, normal and
// element, the direction from the centre, and what it takes.
[[gnu::always_inline]] inline void ZT_EntityDamage_RequestRadial::FillEntityVictim(ZT_EntityDamage_RequestVictim& rxVictim, unsigned int uGuid,
                                                                                     TargetHit const& rxHit, Tolva_Vector_3 const& xDirection,
                                                                                     float fDamage, float fImpulse, int iElement,
                                                                                     bool bEnvironmental) const
{
    // The shared request is copied first; done later, it would overwrite the damage and impulse
    // worked out for this victim.
    static_cast<ZT_EntityDamage_Request&>(rxVictim) = *this;
    // The cap applies to the damage alone; the impulse below is passed on as computed.
    rxVictim.m_fDamage = std::min(s_fMaximumDamage, fDamage);
    rxVictim.m_uVictimGuid = uGuid;
    rxVictim.m_xPosition = rxHit.xHitPoint;
    rxVictim.m_xDirection = xDirection;
    rxVictim.m_xNormal = rxHit.xNormal;
    rxVictim.m_fImpulse = fImpulse;
    rxVictim.m_iHitElement = rxHit.iHitElement;
    // The attachment is the weak spot's index, or -1 for a hit on the whole entity. It is
    // independent of the hit element above, which comes from the line test.
    rxVictim.m_iAttachment = iElement;
    rxVictim.m_bScoped = m_bScoped;
    rxVictim.m_ucAttackType = bEnvironmental ? ZT_ATTACK_TYPE_ENVIRONMENT : ZT_ATTACK_TYPE_EXPLOSIVE;
    rxVictim.m_bForced = bEnvironmental;
}

// A vehicle's weak spots within the blast, each at the falloff of its own
// distance; false when it has none (the vehicle is then hit whole).
bool ZT_EntityDamage_RequestRadial::ApplyToWeakspots(unsigned int uGuid, TargetHit const& rxHit, Tolva_Vector_3 const& xDirection, float fWeight,
                                                     float fDistance, BlastFacts const& rxFacts)
{
    ZT_EntityDamage_AreaNeighbours& rxNeighbours = Neighbours();
    ZT_EntityDamage_RadialElement axSpots[ZT_EntityDamage_AreaNeighbours::kuMaxElements];
    // The count is capped to the array's size, so the loop stays within axSpots even if more spots
    // are reported than fit.
    unsigned int const uSpots = std::min(
        rxNeighbours.GetRadialDamageWeakspots(uGuid, m_xCentre, m_fOuterRadius, axSpots, ZT_EntityDamage_AreaNeighbours::kuMaxElements),
        ZT_EntityDamage_AreaNeighbours::kuMaxElements);
    float const fScale = rxHit.bBlocked ? s_fBlockedExplosionScaleAI : 1.0f;
    for (unsigned int u = 0; u < uSpots; ++u)
    {
        // Flooring at zero keeps a slightly negative square from turning into NaN under the root.
        // A squared distance of 9 takes the falloff at 3.
        float const fFalloff = Falloff(std::sqrt(std::max(0.0f, axSpots[u].fSquaredDistance)));
        int const iSpot = axSpots[u].iIndex;
        float const fDamage = fFalloff * m_fDamage * fScale * rxNeighbours.GetDamageResistance(uGuid, m_uDamageTypeHash, iSpot);
        // Written as a negation so that NaN is skipped along with zero and negative damage.
        if (!(fDamage > 0.0f))
            continue;
        ZT_EntityDamage_RequestVictim xVictim;
        FillEntityVictim(xVictim, uGuid, rxHit, xDirection, fDamage, fFalloff * m_fImpulse * fScale, iSpot, rxFacts.bEnvironmental);
        // The spots differ in damage and impulse, but all share the vehicle's weight and distance
        // for the delay.
        Deliver(xVictim, uGuid, fWeight, fDistance, rxFacts.bApplyAtOnce);
    }
    // True as soon as spots were found, even if each of them was skipped for having no damage.
    // HitEntity then does not hit the vehicle as a whole on top.
    return uSpots != 0;
}

// Inlined into the blast's loop over its bodies.
[[gnu::always_inline]] inline bool ZT_EntityDamage_RequestRadial::HitEntity(unsigned int uGuid, BlastFacts const& rxFacts)
{
    using namespace ZT_EntityDamage_RequestRadial_Targets_Local;
    ZT_EntityDamage_TargetFacts xTarget;
    Neighbours().GetTargetFacts(uGuid, m_uDamageTypeHash, xTarget);
    // Without a sphere GetTargetFacts leaves the other facts unfilled, so nothing in xTarget may
    // be read past this point.
    if (!xTarget.bHasSphere)
        return false;
    float fDistance = 0.0f;
    Tolva_Vector_3 const xToTarget = Direction(xTarget.xCentre - m_xCentre, fDistance);
    // A cheap sphere test before any line is traced. With an outer radius of 10 and a target 12
    // away, a radius of 3 passes (9) and a radius of 2 does not (10).
    if (!(m_fOuterRadius > fDistance - xTarget.fRadius))
        return false;

    TargetHit xHit;
    // These estimates are what counts for a target without a renderable, or for one whose own line
    // test misses.
    xHit.fReach = fDistance - xTarget.fRadius;
    xHit.xHitPoint = xTarget.xCentre;
    xHit.xNormal = -xToTarget;
    ZT_EntityDamage_TargetKind const eKind = xTarget.eKind;
    Aim xAim;
    // AimAtTarget may leave the aim as it is, so the way to the sphere's centre has to be in place
    // before TraceTarget runs.
    xAim.xDirection = xToTarget;
    xAim.fLength = fDistance;
    if (xTarget.bRenderable && !TraceTarget(uGuid, eKind, xTarget.fRadius, xAim, xHit))
        return false;
    // Weak spots replace the whole-vehicle hit; going on after they were handled would hurt the
    // vehicle twice.
    if (eKind == ZT_DAMAGE_TARGET_VEHICLE && ApplyToWeakspots(uGuid, xHit, xToTarget, xAim.fWeight, fDistance, rxFacts))
        return true;

    float const fFalloff = Falloff(xHit.fReach);
    // Cover weakens a hit instead of cancelling it. Players have their own scale, and everything
    // else, vehicles and props included, uses the AI one.
    float const fScale = !xHit.bBlocked ? 1.0f : eKind == ZT_DAMAGE_TARGET_PLAYER ? s_fBlockedExplosionScalePlayer : s_fBlockedExplosionScaleAI;
    // All factors multiply: falloff 0.5, damage 100, difficulty 1, no cover and resistance 0.5
    // give 25. A resistance of 0 therefore cancels the damage, and a resistance of 1 leaves it
    // whole.
    float const fDamage = fFalloff * (uGuid == m_uDirectHitVictim ? m_fDirectHitDamage : m_fDamage) *
                          DifficultyFactor(uGuid, eKind, rxFacts.bExplosiveType) * fScale * xTarget.fResistance;
    if (fDamage > 0.0f)
    {
        ZT_EntityDamage_RequestVictim xVictim;
        FillEntityVictim(xVictim, uGuid, xHit, xToTarget, fDamage, fFalloff * m_fImpulse * fScale, -1, rxFacts.bEnvironmental);
        Deliver(xVictim, uGuid, xAim.fWeight, fDistance, rxFacts.bApplyAtOnce);
    }
    // True means the blast reached the target, not that it lost health: a fully resistant one also
    // returns true and is counted by ApplyToResults.
    return true;
}

// The entry for one entity on its own. ApplyToResults calls HitEntity directly so that its bodies
// share one set of facts.
bool ZT_EntityDamage_RequestRadial::ApplyToEntity(unsigned int uGuid) { return HitEntity(uGuid, GetFacts()); }

// Uses the closest bird to find the line, the hit point and the cover for the whole flock, then
// sends one victim request for each bird in range, scaled by that bird's own distance. The hits
// are applied at once, without delay, resistance or difficulty factor.
bool ZT_EntityDamage_RequestRadial::ApplyToFlockEntity(ZT_EntityDamage_FlockFacts const& rxFlock)
{
    using namespace ZT_EntityDamage_RequestRadial_Targets_Local;
    ZT_EntityDamage_AreaNeighbours& rxNeighbours = Neighbours();
    unsigned int const uGuid = rxFlock.uGuid;
    Tolva_Vector_3 const xBird = rxNeighbours.GetClosestBird(uGuid, m_xCentre);
    // A default-constructed vector stands for "no bird", so the flock is passed over.
    if (xBird == Tolva_Vector_3())
        return false;
    float fDistance = 0.0f;
    Tolva_Vector_3 const xToBird = Direction(xBird - m_xCentre, fDistance);
    // The closest bird's distance from the flock's position serves as the radius here. A bird 12
    // away with a spread of 4 gives a reach of 8.
    float const fSpread = (xBird - rxFlock.xPosition).Magnitude();
    if (!(m_fOuterRadius > fDistance - fSpread))
        return false;

    float fReach = fDistance - fSpread;
    Tolva_Vector_3 xHitPoint = xBird;
    Tolva_Vector_3 xNormal = -xToBird;
    int iHitElement = -1;
    bool bBlocked = false;
    if (rxNeighbours.HasClientRenderable(uGuid))
    {
        Tolva_LOS_InputData xInput;
        Tolva_LOS_OutputData xOutput;
        MakeTargetRay(xInput, xOutput, m_xCentre, xToBird, 2.0f * fSpread + fDistance, m_uSourceGuid);
        if (rxNeighbours.EntityLOSTest(uGuid, &xInput, &xOutput))
        {
            if (xOutput.fHitDistance >= m_fOuterRadius)
                return false;
            fReach = xOutput.fHitDistance;
            xHitPoint = m_xCentre + xToBird * fReach;
            xNormal = xOutput.normal;
            iHitElement = xOutput.aiPartIndex[0];
        }
        // Cover is looked for only when the flock has a client renderable; otherwise bBlocked
        // stays false and the birds take the unscaled falloff.
        if (m_bLOSTest)
            bBlocked = IsBlocked(xToBird, fReach, uGuid, -1);
    }

    ZT_EntityDamage_RadialElement axBirds[ZT_EntityDamage_AreaNeighbours::kuMaxElements];
    unsigned int const uBirds = std::min(
        rxNeighbours.GetRadialDamageBirds(uGuid, m_xCentre, m_fOuterRadius, axBirds, ZT_EntityDamage_AreaNeighbours::kuMaxElements),
        ZT_EntityDamage_AreaNeighbours::kuMaxElements);
    // The spread test above is only a rough bound, so it can pass while no single bird lies within
    // the outer radius.
    if (uBirds == 0)
        return false;
    // The environment type needs both a container as the source and an environmental damage type;
    // either one alone still counts as explosive.
    int const iAttackType =
        rxNeighbours.IsServerContainer(m_uSourceGuid) && GetFacts().bEnvironmental ? ZT_ATTACK_TYPE_ENVIRONMENT : ZT_ATTACK_TYPE_EXPLOSIVE;
    float const fScale = bBlocked ? s_fBlockedExplosionScaleAI : 1.0f;
    for (unsigned int u = 0; u < uBirds; ++u)
    {
        float const fFalloff = Falloff(std::sqrt(std::max(0.0f, axBirds[u].fSquaredDistance)));
        float const fDamage = fFalloff * m_fDamage * fScale;
        if (!(fDamage > 0.0f))
            continue;
        ZT_EntityDamage_RequestVictim xVictim = MakeVictim();
        xVictim.m_fDamage = fDamage;
        xVictim.m_uVictimGuid = uGuid;
        xVictim.m_xPosition = xHitPoint;
        xVictim.m_xDirection = xToBird;
        xVictim.m_xNormal = xNormal;
        xVictim.m_fImpulse = fFalloff * m_fImpulse * fScale;
        xVictim.m_iHitElement = iHitElement;
        // The index tells the birds apart, since all requests carry the same flock guid, point and
        // normal.
        xVictim.m_iAttachment = axBirds[u].iIndex;
        xVictim.m_bScoped = m_bScoped;
        xVictim.m_ucAttackType = iAttackType;
        rxNeighbours.ApplyVictim(xVictim);
    }
    return true;
}

// Hits one part of a container, provided the line towards xPartPosition really meets that part
// within the outer radius. The caller picks which guid the ray ignores. False means the part was
// not reached and nothing was delivered.
bool ZT_EntityDamage_RequestRadial::ApplyToContainerPart(unsigned int uGuid, int iPart, Tolva_Vector_3 const& xPartPosition, float fRadius,
                                                         unsigned int uRayIgnore)
{
    using namespace ZT_EntityDamage_RequestRadial_Targets_Local;
    ZT_EntityDamage_AreaNeighbours& rxNeighbours = Neighbours();
    float fDistance = 0.0f;
    Tolva_Vector_3 const xToPart = Direction(xPartPosition - m_xCentre, fDistance);
    Tolva_LOS_InputData xInput;
    Tolva_LOS_OutputData xOutput;
    MakeTargetRay(xInput, xOutput, m_xCentre, xToPart, 2.0f * fRadius + fDistance, uRayIgnore);
    // The test has to come first, because the part index and distance are meaningful only after a
    // hit. Meeting another part of the same container counts as a miss.
    if (!rxNeighbours.EntityLOSTest(uGuid, &xInput, &xOutput) || xOutput.aiPartIndex[0] != iPart || !(xOutput.fHitDistance < m_fOuterRadius))
        return false;
    float const fHit = xOutput.fHitDistance;
    bool const bBlocked = m_bLOSTest && IsBlocked(xToPart, fHit, uGuid, iPart);
    // Cover and falloff form one factor shared by damage and impulse, while resistance enters the
    // damage alone. A part with resistance 0 is therefore still sent its impulse.
    float const fScale = (bBlocked ? s_fBlockedExplosionScaleAI : 1.0f) * Falloff(fHit);
    ZT_EntityDamage_RequestVictim xVictim = MakeVictim();
    xVictim.m_fDamage = fScale * m_fDamage * rxNeighbours.GetDamageResistance(uGuid, m_uDamageTypeHash, iPart);
    xVictim.m_uVictimGuid = uGuid;
    xVictim.m_xPosition = m_xCentre + xToPart * fHit;
    xVictim.m_xDirection = xToPart;
    xVictim.m_xNormal = xOutput.normal;
    xVictim.m_fImpulse = fScale * m_fImpulse;
    xVictim.m_iHitElement = xOutput.aiPartIndex[0];
    xVictim.m_iAttachment = iPart;
    xVictim.m_ucAttackType = ZT_ATTACK_TYPE_EXPLOSIVE;
    // Container parts keep their own delay weight of 2.
    Deliver(xVictim, uGuid, 2.0f, fDistance, GetFacts().bApplyAtOnce);
    return true;
}

// Tries the part the physics query found first. If that fails, it goes through the container's
// damageable meshes within the radius.
bool ZT_EntityDamage_RequestRadial::ApplyToContainerEntity(unsigned int uGuid, ZT_PhysicsQueryResult const& rxResult)
{
    ZT_EntityDamage_AreaNeighbours& rxNeighbours = Neighbours();
    ZT_EntityDamage_ContainerFacts xContainer;
    if (!rxNeighbours.GetClientContainer(uGuid, xContainer))
        return false;
    // While all entities are being torn down, every container is treated as destroyed, which also
    // keeps the mesh search below from running.
    bool const bDestroyed = xContainer.bDestroyed || Tolva_Entity_System::IsCurrentlyDestroyingAllEntities();
    float const fDistance = (rxResult.xPosition - m_xCentre).Magnitude();
    // A destroyed container can still be hit through a part that remains damageable. The checks
    // run from cheap to costly, with the line test last.
    if (fDistance - rxResult.fRadius < m_fOuterRadius && !(bDestroyed && !rxNeighbours.IsContainerPartDamageable(uGuid, rxResult.iPartID)) &&
        ApplyToContainerPart(uGuid, rxResult.iPartID, rxResult.xPosition, rxResult.fRadius, m_uIgnoredGuid))
        return true;

    if (!xContainer.bHasInstance)
        return true;
    if (bDestroyed)
        return false;
    ZT_EntityDamage_ContainerMesh axMeshes[ZT_EntityDamage_AreaNeighbours::kuMaxContainerMeshes];
    unsigned int const uMeshes = std::min(rxNeighbours.GetDamageableMeshes(uGuid, m_xCentre, m_fOuterRadius, axMeshes,
                                                                           ZT_EntityDamage_AreaNeighbours::kuMaxContainerMeshes),
                                          ZT_EntityDamage_AreaNeighbours::kuMaxContainerMeshes);
    for (unsigned int u = 0; u < uMeshes; ++u)
    {
        ZT_EntityDamage_ContainerMesh const& rxMesh = axMeshes[u];
        if (!rxMesh.bFound)
            continue;
        // The walk stops at the first mesh that is not damageable or, below, not reached. Parts
        // hit before that keep their damage although the result is false.
        if (!rxMesh.bDamageable)
            return false;
        // A mesh without a body of its own is aimed at through the position of the query result.
        Tolva_Vector_3 const xAt = rxMesh.bHasBody ? rxMesh.xBodyPosition : rxResult.xPosition;
        // The source is ignored here, whereas the first attempt above ignores m_uIgnoredGuid.
        if (!ApplyToContainerPart(uGuid, rxMesh.iPart, xAt, rxResult.fRadius, m_uSourceGuid))
            return false;
    }
    return true;
}

// Walks the bodies a physics query gathered. A part of -1 marks a whole entity, which goes through
// HitEntity; any other part goes to its container. True when at least one of them reported a hit.
bool ZT_EntityDamage_RequestRadial::ApplyToResults(ZT_PhysicsQueryResultStorage const& rxStorage)
{
    using namespace ZT_EntityDamage_RequestRadial_Targets_Local;
    ZT_EntityDamage_AreaNeighbours& rxNeighbours = Neighbours();
    HandledPairs xHandled;
    bool bDamaged = false;
    bool const bTracks = TracksProbableDeath();
    // Bodies already believed dead are passed over in multiplayer only; in single player they are
    // still hit and get a new time.
    bool const bSpareProbablyKilled = bTracks && !ZT_Settings::s_bIsSinglePlayer;
    // Read once, so all bodies of this blast carry the same time.
    float const fNow = bTracks ? Tolva_Timers::GetServerAbsoluteTime() : 0.0f;
    BlastFacts const xFacts = GetFacts();
    for (unsigned int u = 0; u < rxStorage.GetCount(); ++u)
    {
        ZT_PhysicsQueryResult const& rxResult = rxStorage.GetResult(u);
        if (rxResult.iPartID == -1)
        {
            // A negative time means "not believed killed", so a body stamped at 0 or later is
            // spared. Bodies that are not game objects are skipped in any case.
            if (!rxResult.bGameObject || (bSpareProbablyKilled && !(rxNeighbours.GetTimeProbablyKilled(rxResult.uGuid) < 0.0f)))
                continue;
            if (HitEntity(rxResult.uGuid, xFacts))
            {
                bDamaged = true;
                if (bTracks)
                    rxNeighbours.SetTimeProbablyKilled(rxResult.uGuid, fNow);
            }
            continue;
        }
        if (xHandled.Contains(rxResult.uGuid, rxResult.iPartID))
            continue;
        // The |= evaluates its right side every time. Rewriting it with || would skip the
        // remaining containers after the first hit.
        if (rxNeighbours.IsServerContainer(rxResult.uGuid))
            bDamaged |= ApplyToContainerEntity(rxResult.uGuid, rxResult);
        // Remembered whatever the outcome, so a part that was missed is not traced again when the
        // query lists it twice.
        xHandled.Insert(rxResult.uGuid, rxResult.iPartID);
    }
    return bDamaged;
}
