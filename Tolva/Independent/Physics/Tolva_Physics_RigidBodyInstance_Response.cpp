// A body's answers to its own contact clusters, the other side of every
// contact immovable: velocity impulses (with restitution and friction) and
// position projection out of the clusters' planes.
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"

#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Physics/Tolva_Physics_ContactCluster.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyDefinition.h"

#include <cmath>

namespace Tolva_Physics_RigidBodyInstance_Response_Local
{
namespace
{
// Size of the fixed array in CalculateAllCollisionResponses. Points past the 50th, in cluster list
// order, get no impulse there.
constexpr unsigned int uMAXIMUM_RESPONSE_POINTS = 50;
// An impulse at one point changes the normal velocity at the others, so several points are solved
// over and over to come near all targets. A lone point reaches its target in one pass.
constexpr unsigned int uMULTIPLE_POINT_PASSES = 10;
// Points approaching slower than this per step do not bounce, so that
// resting bodies do not jitter.
constexpr float fRESTITUTION_SPEED = 0.01f;
// Also the slowest sliding that friction acts on, which keeps it from working along a direction
// made out of rounding noise.
constexpr float fSMALLEST_VELOCITY = 1e-4f;
constexpr float fSPIN_DAMPING = 0.1f;
constexpr float fPROJECTION_TURN = 0.1f;
// Extra distance that lets the halved moves end the relaxation. For an actor moved without
// turning, a depth d becomes (d - 2e-4) / 2, which stops being positive once d is 2e-4 or less;
// without it the depth would only keep halving.
constexpr float fPROJECTION_SKIN = 2e-4f;
constexpr unsigned int uMAXIMUM_RELAXATION_PASSES = 9;
// A body that is not an actor settles for a pass left this shallow.
constexpr float fSETTLED_DEPTH = 0.05f;
// Of a vehicle's half length: how far forward of its middle it turns.
constexpr float fVEHICLE_FRONT = 0.75f;

// One contact as SolvePoints needs it. The values are worked out from the velocity before any
// impulse and stay fixed through the passes; only the body's velocity changes.
struct ResponsePoint
{
    Tolva_AVector3 xLever;
    Tolva_AVector3 xNormal;
    float fTarget;
    // Holds the answer of EffectiveMass: the factor that turns a wanted change of normal speed
    // into an impulse. At 0 SolvePoints leaves the point out.
    float fInvEffectiveMass;
};

// 1 / (m + u . ((I^-1 (r x u)) x r)); 0 when that is not positive (a body
// that cannot move at the point).
float EffectiveMass(const Tolva_Physics_BodyState& rxState, float fInvMass, const Tolva_AVector3& rxLever,
                    const Tolva_AVector3& rxDirection)
{
    // With the lever along the direction the cross product is zero and only the linear part
    // counts: an inverse mass of 0.5 then gives 2. A lever to the side adds turning and makes the
    // answer smaller.
    const Tolva_AVector3 xTurn = rxState.m_xWorldInvInertiaTensor.Transform(rxLever.Cross(rxDirection));
    const float fDenominator = fInvMass + rxDirection.Dot(xTurn.Cross(rxLever));
    // The test is also false for NaN, so a bad lever or tensor gives 0 here and not a NaN mass.
    return fDenominator > 0.0f ? 1.0f / fDenominator : 0.0f;
}

Tolva_AVector3 PointVelocity(const Tolva_Physics_BodyState& rxState, const Tolva_AVector3& rxLever)
{
    return rxState.m_xLinearVelocity + rxState.m_xAngularVelocity.Cross(rxLever);
}

// Approaching points bounce back at the body's elasticity, unless too slow
// or restitution is off.
float Restitution(float fNormalVelocity, float fElasticity, bool bNoRestitution)
{
    return (bNoRestitution || fNormalVelocity > -fRESTITUTION_SPEED) ? 0.0f : fElasticity;
}

// Separating points keep their speed.
float TargetNormalVelocity(float fNormalVelocity, float fRestitution)
{
    // At elasticity 0.5 an approach at -2 gets the target 1. An approach at -0.005 is under the
    // bounce speed, has restitution 0 and gets the target 0.
    return fNormalVelocity >= 0.0f ? fNormalVelocity : -fRestitution * fNormalVelocity;
}

// Sequential impulses towards each point's target normal velocity. Not
// clamped: a point may pull the body back towards its plane.
void SolvePoints(Tolva_Physics_BodyState& rxState, float fInvMass, const ResponsePoint* pxPoints, unsigned int uCount)
{
    const unsigned int uPasses = uCount == 1 ? 1 : uMULTIPLE_POINT_PASSES;
    for (unsigned int uPass = 0; uPass < uPasses; ++uPass)
        for (unsigned int u = 0; u < uCount; ++u)
        {
            const ResponsePoint& rxPoint = pxPoints[u];
            if (!(rxPoint.fInvEffectiveMass > 0.0f))
                continue;
            // The velocity is read afresh for each impulse, so a point sees what the points before
            // it have just done. The impulse is negative when the point already leaves faster than
            // its target.
            const float fImpulse = rxPoint.fInvEffectiveMass *
                                   (rxPoint.fTarget - PointVelocity(rxState, rxPoint.xLever).Dot(rxPoint.xNormal));
            const Tolva_AVector3 xImpulse = rxPoint.xNormal * fImpulse;
            rxState.m_xLinearVelocity += xImpulse * fInvMass;
            rxState.m_xAngularVelocity += rxState.m_xWorldInvInertiaTensor.Transform(rxPoint.xLever.Cross(xImpulse));
        }
}

void ZeroIfSmall(Tolva_AVector3& rxVelocity)
{
    // A NaN velocity fails this comparison and is kept, so the finite check in FinishResponse
    // still finds it.
    if (rxVelocity.MagnitudeSqd() < fSMALLEST_VELOCITY * fSMALLEST_VELOCITY)
        rxVelocity = Tolva_AVector3();
}

// Fills the record of a contact point; answers its normal velocity and the
// restitution it bounces with.
float MakePoint(ResponsePoint& rxPoint, const Tolva_Physics_BodyState& rxState, float fInvMass, float fElasticity,
                bool bNoRestitution, const Tolva_AVector3& rxContact, const Tolva_AVector3& rxCentre,
                const Tolva_AVector3& rxNormal, float& rfRestitution)
{
    // The centre is the one from CalculateCollisionResponseCentreOfMass, which for a vehicle actor
    // is not the centre of mass.
    rxPoint.xLever = rxContact - rxCentre;
    rxPoint.xNormal = rxNormal;
    rxPoint.fInvEffectiveMass = EffectiveMass(rxState, fInvMass, rxPoint.xLever, rxNormal);
    const float fNormalVelocity = PointVelocity(rxState, rxPoint.xLever).Dot(rxNormal);
    rfRestitution = Restitution(fNormalVelocity, fElasticity, bNoRestitution);
    rxPoint.fTarget = TargetNormalVelocity(fNormalVelocity, rfRestitution);
    return fNormalVelocity;
}

// The end of a response: velocities below 1e-4 become 0, and velocities
// that are no longer finite numbers are refused, the body keeping those it
// had before.
void FinishResponse(Tolva_Physics_BodyState& rxState, const Tolva_AVector3& rxLinearBefore,
                    const Tolva_AVector3& rxAngularBefore, int iHandle)
{
    ZeroIfSmall(rxState.m_xAngularVelocity);
    ZeroIfSmall(rxState.m_xLinearVelocity);
    if (Tolva_IsFinite(rxState.m_xLinearVelocity) && Tolva_IsFinite(rxState.m_xAngularVelocity))
        return;
    Tolva_CommandConsole::Printf("Physics body %d: collision impulse is not a finite number; refused\n", iHandle);
    // Both velocities go back even if only one is bad, because the same impulses changed the two
    // together.
    rxState.m_xLinearVelocity = rxLinearBefore;
    rxState.m_xAngularVelocity = rxAngularBefore;
}

unsigned int PointsOf(const Tolva_Physics_ContactCluster& rxCluster)
{
    // Keeps loops over a cluster within kuMaxContacts, the size of the point array in
    // CalculateCollisionResponses.
    return rxCluster.uContactCount < Tolva_Physics_ContactCluster::kuMaxContacts
               ? rxCluster.uContactCount
               : Tolva_Physics_ContactCluster::kuMaxContacts;
}
} // namespace
} // namespace Tolva_Physics_RigidBodyInstance_Response_Local

void Tolva_Physics_RigidBodyInstance::CalculateCollisionResponseCentreOfMass(Tolva_AVector3& rxCentre) const
{
    // Both flags must be set; a body with only one of them responds about its plain centre of
    // mass.
    constexpr uint32_t uVEHICLE_ACTOR = uFLAG_ACTOR | uFLAG_ACTOR_MOVES_AS_VEHICLE;
    rxCentre = m_xState.m_xCentreOfMass;
    if ((m_uFlags & uVEHICLE_ACTOR) != uVEHICLE_ACTOR || !m_pxDefinition)
        return;
    if (!m_bRenderingPositionValid)
        CalculateRenderingPosition();
    // The middle of the underside (local +y lies along gravity), towards
    // the front (local +z).
    const Tolva_AMatrix3x3& rxOrientation = m_xState.m_xOrientation;
    // With half extents of 1 in y and 2 in z, the centre moves 1 along the local y and 1.5 along
    // the local z.
    rxCentre += rxOrientation.row[1] * m_pxDefinition->GetHalfExtent(1) +
                rxOrientation.row[2] * (Tolva_Physics_RigidBodyInstance_Response_Local::fVEHICLE_FRONT *
                                        m_pxDefinition->GetHalfExtent(2));
}

// Solves the points of all clusters together, up to the array's limit, by normal impulses alone.
// Friction is applied only in CalculateCollisionResponses, which takes a single cluster.
void Tolva_Physics_RigidBodyInstance::CalculateAllCollisionResponses(bool bNoRestitution)
{
    using namespace Tolva_Physics_RigidBodyInstance_Response_Local;
    // An actor that does not move as a vehicle takes no velocity from contacts here;
    // PositionProjection still pushes it out.
    if ((m_uFlags & (uFLAG_ACTOR | uFLAG_ACTOR_MOVES_AS_VEHICLE)) == uFLAG_ACTOR)
        return;
    Tolva_AVector3 xCentre;
    CalculateCollisionResponseCentreOfMass(xCentre);
    ResponsePoint axPoints[uMAXIMUM_RESPONSE_POINTS];
    unsigned int uCount = 0;
    for (const Tolva_Physics_ContactCluster* pxCluster = m_xContactClusters.m_pxHead;
         pxCluster && uCount < uMAXIMUM_RESPONSE_POINTS; pxCluster = pxCluster->pxNext)
        for (unsigned int u = 0; u < PointsOf(*pxCluster) && uCount < uMAXIMUM_RESPONSE_POINTS; ++u)
        {
            float fRestitution = 0.0f;
            // All points are recorded before SolvePoints runs, so their targets come from the same
            // starting velocity. Solving in between would make later targets depend on the cluster
            // order.
            MakePoint(axPoints[uCount++], m_xState, m_fInvMass, m_fElasticity, bNoRestitution,
                      pxCluster->axContactPositions[u], xCentre, pxCluster->normal, fRestitution);
        }
    if (uCount == 0)
        return;
    const Tolva_AVector3 xLinear = m_xState.m_xLinearVelocity;
    const Tolva_AVector3 xAngular = m_xState.m_xAngularVelocity;
    SolvePoints(m_xState, m_fInvMass, axPoints, uCount);
    FinishResponse(m_xState, xLinear, xAngular, m_iHandle);
}

void Tolva_Physics_RigidBodyInstance::CalculateCollisionResponses(const Tolva_Physics_ContactCluster* pxCluster,
                                                                  bool bNoRestitution)
{
    using namespace Tolva_Physics_RigidBodyInstance_Response_Local;
    if (!pxCluster || (m_uFlags & (uFLAG_ACTOR | uFLAG_ACTOR_MOVES_AS_VEHICLE)) == uFLAG_ACTOR)
        return;
    Tolva_AVector3 xCentre;
    CalculateCollisionResponseCentreOfMass(xCentre);
    const Tolva_AVector3& rxNormal = pxCluster->normal;
    const unsigned int uCount = PointsOf(*pxCluster);
    ResponsePoint axPoints[Tolva_Physics_ContactCluster::kuMaxContacts];
    Tolva_AVector3 xApproachSum;
    unsigned int uApproaching = 0;
    float fImpulseEstimate = 0.0f;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        float fRestitution = 0.0f;
        const float fNormalVelocity = MakePoint(axPoints[u], m_xState, m_fInvMass, m_fElasticity, bNoRestitution,
                                                pxCluster->axContactPositions[u], xCentre, rxNormal, fRestitution);
        // Only points approaching before the solve count towards friction: they fix where it acts
        // and how strong it may be.
        if (fNormalVelocity < 0.0f)
        {
            xApproachSum += pxCluster->axContactPositions[u];
            ++uApproaching;
            // The impulse this point would need on its own to reach its target. With a factor of
            // 2, a normal velocity of -3 and restitution 0.5 it is 2 * 3 * 1.5 = 9.
            fImpulseEstimate += axPoints[u].fInvEffectiveMass * -fNormalVelocity * (1.0f + fRestitution);
        }
    }
    if (uCount == 0)
        return;
    const Tolva_AVector3 xLinear = m_xState.m_xLinearVelocity;
    const Tolva_AVector3 xAngular = m_xState.m_xAngularVelocity;
    SolvePoints(m_xState, m_fInvMass, axPoints, uCount);
    // Drops a tiny spin left by the solver before the damping below reads it.
    ZeroIfSmall(m_xState.m_xAngularVelocity);

    if (uApproaching > 0)
    {
        // Friction at the middle of the approaching points, at most what
        // the normal impulse allows.
        const Tolva_AVector3 xMiddle = xApproachSum * (1.0f / static_cast<float>(uApproaching));
        const Tolva_AVector3 xVelocity = CalculateVelocityOfPointOnBody(xMiddle);
        // Taking out the part along the normal leaves the sliding velocity; Normalise then gives
        // its speed and leaves the direction.
        Tolva_AVector3 xTangent = xVelocity - rxNormal * rxNormal.Dot(xVelocity);
        const float fSliding = xTangent.Normalise();
        if (fSliding > fSMALLEST_VELOCITY)
        {
            const Tolva_AVector3 xLever = xMiddle - xCentre;
            // The impulse that would stop the sliding at the middle point, before the limit is
            // applied.
            float fFriction = fSliding * EffectiveMass(m_xState, m_fInvMass, xLever, xTangent);
            // The limit uses the mean estimate, not the sum: estimates of 9 and 3 with friction
            // 0.5 allow 3.
            const float fLimit = m_fFriction * std::fabs(fImpulseEstimate / static_cast<float>(uApproaching));
            fFriction = fFriction < fLimit ? fFriction : fLimit;
            m_xState.m_xLinearVelocity -= xTangent * (fFriction * m_fInvMass);
            m_xState.m_xAngularVelocity += m_xState.m_xWorldInvInertiaTensor.Transform(xLever.Cross(xTangent * -fFriction));
        }
        // Friction above 1 counts as 1, so one response takes at most a tenth of the spin about
        // the normal. At friction 0.5 a spin of 2 loses 0.1.
        const float fSpinFriction = m_fFriction < 1.0f ? m_fFriction : 1.0f;
        m_xState.m_xAngularVelocity -=
            rxNormal * (fSpinFriction * m_xState.m_xAngularVelocity.Dot(rxNormal) * fSPIN_DAMPING);
    }
    FinishResponse(m_xState, xLinear, xAngular, m_iHandle);
}

void Tolva_Physics_RigidBodyInstance::PositionProjection(const Tolva_AVector3& rxMove, const Tolva_AVector3* pxPoints,
                                                         unsigned int uCount)
{
    using namespace Tolva_Physics_RigidBodyInstance_Response_Local;
    if (!Tolva_IsFinite(rxMove))
    {
        Tolva_CommandConsole::Printf("Physics body %d: projection is not a finite number; refused\n", m_iHandle);
        return;
    }
    const bool bBoxVehicle = (m_uFlags & uFLAG_ACTOR_MOVES_AS_VEHICLE) && m_eCollisionProxy == COLLISION_PROXY_BOX;
    m_bRenderingPositionValid = false;
    // These actors take the whole move and never turn from a projection. Other bodies, box
    // vehicles among them, take half of it and may turn as well.
    if ((m_uFlags & uFLAG_ACTOR) && !bBoxVehicle)
    {
        m_xState.m_xCentreOfMass += rxMove;
        return;
    }
    Tolva_AVector3 xMiddle;
    for (unsigned int u = 0; u < uCount; ++u)
        xMiddle += pxPoints[u];
    // Measured before the centre moves below. Without points the lever is zero, which also avoids
    // dividing by a count of 0.
    const Tolva_AVector3 xLever = uCount > 0 ? xMiddle * (1.0f / static_cast<float>(uCount)) - m_xState.m_xCentreOfMass
                                             : Tolva_AVector3();
    m_xState.m_xCentreOfMass += rxMove * 0.5f;
    // The turn is independent of the mass (the inverse inertia carries it);
    // a body without inverse mass cannot be turned this way.
    if (!(m_fInvMass != 0.0f) || uCount == 0)
        return;
    // Dividing by the inverse mass cancels the mass within the inverse inertia. A move straight
    // along the lever gives no turn.
    const Tolva_AVector3 xTurn =
        m_xState.m_xWorldInvInertiaTensor.Transform(xLever.Cross(rxMove * fPROJECTION_TURN)) * (1.0f / m_fInvMass);
    // Only the turn is dropped; the half move already made stays.
    if (!Tolva_IsFinite(xTurn))
        return;
    // With no displacement, Integrate only turns the body, applies its orientation limits again
    // and renews the world inverse inertia that the next projection reads.
    Integrate(Tolva_AVector3(), xTurn);
}

void Tolva_Physics_RigidBodyInstance::RelaxPositionConstraints()
{
    using namespace Tolva_Physics_RigidBodyInstance_Response_Local;
    // Clusters are handled one after another, and leaving one plane can push the body into
    // another, hence the repeated passes.
    for (unsigned int uPass = 0; uPass < uMAXIMUM_RELAXATION_PASSES && m_xContactClusters.m_pxHead; ++uPass)
    {
        float fDeepest = 0.0f;
        bool bAnyDepth = false;
        for (const Tolva_Physics_ContactCluster* pxCluster = m_xContactClusters.m_pxHead; pxCluster;
             pxCluster = pxCluster->pxNext)
        {
            // The cluster's fDeepest is how far along the normal the centre must lie. With 2.0 and
            // a centre at 1.9 the depth is 0.1. It uses the current centre, so it includes moves
            // made for earlier clusters.
            const float fDepth = pxCluster->fDeepest - pxCluster->normal.Dot(m_xState.m_xCentreOfMass);
            if (!(fDepth > 0.0f))
                continue;
            // For that depth of 0.1 the move is 0.0501. PositionProjection halves it again for
            // bodies that are not plain actors, so their centre shifts by 0.02505.
            PositionProjection(pxCluster->normal * ((fDepth + fPROJECTION_SKIN) * 0.5f), pxCluster->axContactPositions,
                               PointsOf(*pxCluster));
            bAnyDepth = true;
            fDeepest = fDepth > fDeepest ? fDepth : fDeepest;
        }
        if (!bAnyDepth)
            return;
        // The depth compared was measured before this pass's moves, so what remains is normally
        // less. Actors go on until no cluster has depth or the passes run out.
        if (!(m_uFlags & uFLAG_ACTOR) && fDeepest < fSETTLED_DEPTH)
            return;
    }
}
