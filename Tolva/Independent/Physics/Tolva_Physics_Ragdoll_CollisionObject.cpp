/*
 * Moves one ragdoll body through a physics step and finds where it touches the environment.
 * Integrate turns the velocities left by the solver and by applied impulses into a new pose, and
 * from that refreshes the world inverse inertia and the box swept by the move.
 * FindEnvironmentContacts then uses that box to gather nearby faces, sweeps a sphere or capsule
 * against them from the previous centre to the new one, and fills the contact clusters, so it
 * relies on Integrate having run first. The size and inertia come from the description's record;
 * without one the body has zero radius, no response to torque and no environment contacts.
 */
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll_CollisionObject.h"

#include "Tolva/Independent/Core/Maths/Tolva_ConvexHull_Shapes.h"
#include "Tolva/Independent/Core/Maths/Tolva_ConvexSweep.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Environment.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll_Description.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include <algorithm>
#include <cmath>

namespace Tolva_Physics_Ragdoll_CollisionObject_Local
{
namespace
{
constexpr float kfTimeScaleEpsilon = 1e-5f;
// Slightly above zero, so a body at rest on a face, with no displacement, still counts as moving
// along it.
constexpr float kfIntoFaceThreshold = 1e-5f;
constexpr uint16_t kuFaceFlagTurnFace = 0x1;

Tolva_AVector3 Corner(unsigned int uFace, unsigned int uCorner)
{
    const float* pf = Tolva_Physics_Environment::GetFaceVertex(uFace, uCorner);
    return Tolva_AVector3(pf[0], pf[1], pf[2]);
}

// One overload per hull type, so the contact template can keep either hull in step with a
// corrected centre.
void MoveCentre(Tolva_ConvexHull_Sphere& rxHull, const Tolva_AVector3& rxCentre) { rxHull.centre = Tolva_Vector_3(rxCentre); }
void MoveCentre(Tolva_ConvexHull_Capsule& rxHull, const Tolva_AVector3& rxCentre) { rxHull.centre = Tolva_Vector_3(rxCentre); }
} // namespace
} // namespace Tolva_Physics_Ragdoll_CollisionObject_Local

// The orientation starts as all zeros, not identity, so the body's axes have no direction until a
// pose is set.
Tolva_Physics_Ragdoll_CollisionObject::Tolva_Physics_Ragdoll_CollisionObject()
{
    m_xState.m_xOrientation = Tolva_AMatrix3x3(Tolva_AVector3(), Tolva_AVector3(), Tolva_AVector3());
    m_xEnvironmentCache.Reset();
}

Tolva_Physics_Ragdoll_CollisionObject::~Tolva_Physics_Ragdoll_CollisionObject()
{
    m_xContactClusters.DestroyAll();
    m_xEnvironmentCache.Reset();
}

// Shape kind 0 is a sphere and everything else is handled as a capsule.
bool Tolva_Physics_Ragdoll_CollisionObject::IsSphere() const { return m_pxRecord == nullptr || m_pxRecord->m_iShapeKind == 0; }

float Tolva_Physics_Ragdoll_CollisionObject::GetRadius() const { return m_pxRecord ? m_pxRecord->m_afDimensions[0] : 0.0f; }

// Half the length of the capsule's straight part: the third dimension includes the round cap, so
// 0.75 with a radius of 0.25 gives 0.5. A third dimension shorter than the radius gives 0, not a
// negative length.
float Tolva_Physics_Ragdoll_CollisionObject::GetHalfLength() const
{
    if (m_pxRecord == nullptr)
        return 0.0f;
    const float fRadius = m_pxRecord->m_afDimensions[0];
    return std::max(m_pxRecord->m_afDimensions[2], fRadius) - fRadius;
}

// The retention is the share of velocity kept over a step at time scale 1. Raising it to the time
// scale keeps the damping per unit of game time equal: 0.998 at scale 0.5 becomes about 0.999, and
// two such steps give 0.998 again.
void Tolva_Physics_Ragdoll_CollisionObject::SetDrag(float fRetention)
{
    m_fRetention = fRetention;
    m_fCachedTimeScale = Tolva_Physics_System::GetGameTimeScale();
    m_fScaledRetention = std::pow(m_fRetention, m_fCachedTimeScale);
}

void Tolva_Physics_Ragdoll_CollisionObject::UpdateGameTimeScaledDrag()
{
    const float t = Tolva_Physics_System::GetGameTimeScale();
    // Recomputes the power only when the time scale has really changed, as this runs in each
    // integration.
    if (std::fabs(t - m_fCachedTimeScale) > Tolva_Physics_Ragdoll_CollisionObject_Local::kfTimeScaleEpsilon)
    {
        m_fScaledRetention = std::pow(m_fRetention, t);
        m_fCachedTimeScale = t;
    }
}

void Tolva_Physics_Ragdoll_CollisionObject::ZeroMomentum()
{
    m_xState.m_xLinearVelocity = Tolva_AVector3();
    m_xState.m_xAngularVelocity = Tolva_AVector3();
    m_xLastLinearVelocity = Tolva_AVector3();
    m_xLastAngularVelocity = Tolva_AVector3();
}

// Sets the remembered velocities too. Otherwise Integrate would take the difference for a solver
// change and apply only part of it at a slower time scale.
void Tolva_Physics_Ragdoll_CollisionObject::SetVelocities(const Tolva_AVector3& rxLinear, const Tolva_AVector3& rxAngular)
{
    m_xState.m_xLinearVelocity = rxLinear;
    m_xState.m_xAngularVelocity = rxAngular;
    m_xLastLinearVelocity = rxLinear;
    m_xLastAngularVelocity = rxAngular;
}

// The amounts are velocity changes: they are later added as they are, with no mass or inertia
// applied here.
void Tolva_Physics_Ragdoll_CollisionObject::QueueImpulse(const Tolva_AVector3& rxLinear, const Tolva_AVector3& rxAngular)
{
    m_xPendingLinearImpulse += rxLinear;
    m_xPendingAngularImpulse += rxAngular;
}

// Adding to the remembered velocities as well keeps the impulse out of the difference that
// Integrate scales, so it counts in full at any time scale. Clearing the queue stops it being
// applied twice.
void Tolva_Physics_Ragdoll_CollisionObject::ApplyPendingImpulses()
{
    m_xState.m_xLinearVelocity += m_xPendingLinearImpulse;
    m_xState.m_xAngularVelocity += m_xPendingAngularImpulse;
    m_xLastLinearVelocity += m_xPendingLinearImpulse;
    m_xLastAngularVelocity += m_xPendingAngularImpulse;
    m_xPendingLinearImpulse = Tolva_AVector3();
    m_xPendingAngularImpulse = Tolva_AVector3();
}

void Tolva_Physics_Ragdoll_CollisionObject::Integrate(const Tolva_AVector3& rxGravityStep)
{
    using namespace Tolva_Physics_Ragdoll_CollisionObject_Local;
    const float t = Tolva_Physics_System::GetGameTimeScale();
    UpdateGameTimeScaledDrag();

    Tolva_AVector3 v = m_xState.m_xLinearVelocity;
    Tolva_AVector3 w = m_xState.m_xAngularVelocity;
    // What the solver changed since the last integration happened over a
    // whole step of game time; at a slower scale only that part of it counts.
    if (t != 1.0f && !(m_ucObjectFlags & ucFLAG_UNSCALED_VELOCITIES))
    {
        // With a remembered speed of 2, a solved speed of 6 and a scale of 0.25, the body keeps 2
        // + 4 x 0.25 = 3.
        v = m_xLastLinearVelocity + (v - m_xLastLinearVelocity) * t;
        w = m_xLastAngularVelocity + (w - m_xLastAngularVelocity) * t;
    }
    // The gravity step is the velocity gained over a full step, so it is scaled here; the velocity
    // is scaled again when it moves the body below.
    v = v * m_fScaledRetention + rxGravityStep * t;
    w = w * m_fScaledRetention;
    const float fSpeed = std::sqrt(v.MagnitudeSqd());
    // Too high a speed is cut to the limit with its direction kept, while too high a spin is
    // dropped to zero.
    if (fSpeed > kfMaxSpeed)
        v = v * (kfMaxSpeed / fSpeed);
    if (w.MagnitudeSqd() > kfMaxSpin * kfMaxSpin)
        w = Tolva_AVector3();
    v.w = 0.0f;
    w.w = 0.0f;
    m_xState.m_xLinearVelocity = v;
    m_xState.m_xAngularVelocity = w;
    // The baseline for the next integration: whatever differs from it by then was added in
    // between.
    m_xLastLinearVelocity = v;
    m_xLastAngularVelocity = w;

    // Must come before the state moves: the swept box and the contact sweep both measure the step
    // from this centre.
    m_xState.m_xPreviousCentreOfMass = m_xState.m_xCentreOfMass;
    m_xState.Integrate(v * t, w * t);
    // Both depend on the new pose, so they follow the integration.
    CalculateWorldInvInertiaTensor();
    UpdateSweptBox();
}

// Sums each body axis's outer product with itself, weighted by its inverse inertia; the rows of
// the orientation are those axes in world space. With a diagonal of (1, 2, 3) and a quarter turn
// about z, world x gets 2 and world y gets 1.
void Tolva_Physics_Ragdoll_CollisionObject::CalculateWorldInvInertiaTensor()
{
    const Tolva_AMatrix3x3& R = m_xState.m_xOrientation;
    const float d[3] = {m_pxRecord ? m_pxRecord->m_afInvInertiaDiagonal[0] : 0.0f,
                        m_pxRecord ? m_pxRecord->m_afInvInertiaDiagonal[1] : 0.0f,
                        m_pxRecord ? m_pxRecord->m_afInvInertiaDiagonal[2] : 0.0f};
    for (int i = 0; i < 3; ++i)
    {
        float af[3];
        for (int j = 0; j < 3; ++j)
            af[j] = d[0] * R.row[0][i] * R.row[0][j] + d[1] * R.row[1][i] * R.row[1][j] + d[2] * R.row[2][i] * R.row[2][j];
        m_xState.m_xWorldInvInertiaTensor.row[i] = Tolva_AVector3(af[0], af[1], af[2]);
    }
}

void Tolva_Physics_Ragdoll_CollisionObject::UpdateSweptBox()
{
    const Tolva_AMatrix3x3& R = m_xState.m_xOrientation;
    const float afDimensions[3] = {m_pxRecord ? m_pxRecord->m_afDimensions[0] : 0.0f,
                                   m_pxRecord ? m_pxRecord->m_afDimensions[1] : 0.0f,
                                   m_pxRecord ? m_pxRecord->m_afDimensions[2] : 0.0f};
    const Tolva_AVector3& p = m_xState.m_xCentreOfMass;
    const Tolva_AVector3& p0 = m_xState.m_xPreviousCentreOfMass;
    const float fRadius = GetRadius();
    const float fHalfLength = IsSphere() ? 0.0f : GetHalfLength();
    float afMin[3], afMax[3];
    for (int a = 0; a < 3; ++a)
    {
        // The box of the dimensions, but never smaller than the hull: a
        // sphere authored with its radius alone still meets the floor.
        const float fBox = std::fabs(afDimensions[0] * R.row[0][a]) + std::fabs(afDimensions[1] * R.row[1][a]) +
                           std::fabs(afDimensions[2] * R.row[2][a]);
        const float e = std::max(fBox, fRadius + fHalfLength * std::fabs(R.row[2][a]));
        // Covers both ends of the step: a move from 0 to 1 with an extent of 0.5 gives -0.5 to
        // 1.5, so a face passed on the way is still gathered.
        afMin[a] = std::min(p[a], p0[a]) - e;
        afMax[a] = std::max(p[a], p0[a]) + e;
    }
    m_xSweptBox = Tolva_Bounding_Box(afMin[0], afMax[0], afMin[1], afMax[1], afMin[2], afMax[2]);
}

// The point of the hull farthest against the direction, which must have unit length. For a contact
// normal this is the deepest point: an upright capsule centred at height 1, with radius 0.25 and
// half length 0.5, gives height 0.25. A capsule lying exactly across the direction gives one end,
// not its middle.
Tolva_AVector3 Tolva_Physics_Ragdoll_CollisionObject::GetSupportPoint(const Tolva_AVector3& rxDirection) const
{
    Tolva_AVector3 xPoint = m_xState.m_xCentreOfMass - rxDirection * GetRadius();
    if (!IsSphere())
    {
        const Tolva_AVector3& rxAxis = m_xState.m_xOrientation.row[2];
        const float s = rxAxis.Dot(rxDirection) >= 0.0f ? GetHalfLength() : -GetHalfLength();
        xPoint -= rxAxis * s;
    }
    return xPoint;
}

void Tolva_Physics_Ragdoll_CollisionObject::FindEnvironmentContacts(Tolva_Physics_Ragdoll* pxRagdoll)
{
    // Done before the early returns, so a body whose contacts are switched off keeps none from the
    // step before.
    m_xContactClusters.DestroyAll();
    if (m_pxRecord == nullptr || (m_ucObjectFlags & ucFLAG_NO_ENVIRONMENT_CONTACTS) ||
        (pxRagdoll != nullptr && (pxRagdoll->GetFlags() & Tolva_Physics_Ragdoll::usFLAG_NO_ENVIRONMENT_CONTACTS)))
        return;
    m_xEnvironmentCache.Update(m_xSweptBox, kfEnvironmentMargin);
    if (m_xEnvironmentCache.GetFirstFace() == nullptr)
        return;
    if (IsSphere())
    {
        Tolva_ConvexHull_Sphere xHull;
        xHull.centre = Tolva_Vector_3(m_xState.m_xCentreOfMass);
        xHull.fRadius = GetRadius();
        FindEnvironmentContacts_Callback(xHull, pxRagdoll);
    }
    else
    {
        Tolva_ConvexHull_Capsule xHull;
        xHull.centre = Tolva_Vector_3(m_xState.m_xCentreOfMass);
        xHull.axis = Tolva_Vector_3(m_xState.m_xOrientation.row[2]);
        xHull.fRadius = GetRadius();
        xHull.fHalfLength = GetHalfLength();
        FindEnvironmentContacts_Callback(xHull, pxRagdoll);
    }
}

template <class Hull>
void Tolva_Physics_Ragdoll_CollisionObject::FindEnvironmentContacts_Callback(Hull& rxHull, Tolva_Physics_Ragdoll* pxRagdoll)
{
    using namespace Tolva_Physics_Ragdoll_CollisionObject_Local;
    // A reference into the state: backing out of a face below moves the body itself, and later
    // faces are tested from the corrected centre.
    Tolva_AVector3& p = m_xState.m_xCentreOfMass;
    const Tolva_AVector3& p0 = m_xState.m_xPreviousCentreOfMass;
    Tolva_AVector3 d = p - p0;
    // Falls back to the body's own centre when there is no ragdoll to ask.
    Tolva_AVector3 R = p;
    if (pxRagdoll != nullptr)
        pxRagdoll->GetReferencePoint(R);
    const bool bReport =
        pxRagdoll != nullptr && (pxRagdoll->GetFlags() & Tolva_Physics_Ragdoll::usFLAG_REPORT_ENVIRONMENT_EFFECTS);

    for (const Tolva_Physics_EnvironmentCache_Face* pxFace = m_xEnvironmentCache.GetFirstFace(); pxFace;
         pxFace = pxFace->m_pxNext)
    {
        const unsigned int uFace = pxFace->m_uFace;
        const Tolva_AVector3 A = Corner(uFace, 0), B = Corner(uFace, 1), C = Corner(uFace, 2);
        const Tolva_ConvexHull_Triangle xTriangle{Tolva_Vector_3(A), Tolva_Vector_3(B), Tolva_Vector_3(C)};
        Tolva_Vector_3 xNormal;
        float f = 0.0f, fDepth = 0.0f;
        if (!Tolva_ConvexHull::SweptIntersects_NewMethod(rxHull, xTriangle, Tolva_Vector_3(d), xNormal, f, fDepth))
            continue;
        Tolva_AVector3 n(xNormal);
        Tolva_AVector3 m = (B - A).Cross(C - A);
        m.w = 0.0f;
        m.Normalise();
        const float E = n.Dot(m);
        // A contact normal tilted from the face normal counts for less depth: 0.1 at a cosine of
        // 0.5 becomes 0.05.
        fDepth *= std::fabs(E);
        // A face seen from behind: a face marked two-sided turns to meet the
        // contact; otherwise the contact takes the face's side.
        if (E < 0.0f)
        {
            if (Tolva_Physics_Environment::GetFaceFlags(uFace) & kuFaceFlagTurnFace)
                m = -m;
            else
                n = -n;
        }
        // The reference point lies behind the face, so the body is not moved back here and only
        // half the depth is passed on.
        if ((R - A).Dot(m) < 0.0f)
            fDepth *= 0.5f;
        else
        {
            const float fInto = d.Dot(m);
            if (fInto < kfIntoFaceThreshold)
            {
                // Moving into (or along) the face: back out to first touch
                // and leave the depth to the solver's velocity.
                fDepth = 0.0f;
                // The product is negative when moving into the face, so this pushes out along its
                // normal: -0.2 with a fraction of 0.5 moves the centre by +0.1. The displacement
                // and the hull must follow, or the next face would be swept with the old move.
                p -= m * (fInto * f);
                d = p - p0;
                MoveCentre(rxHull, p);
            }
        }
        // Normalised in a copy because the support point steps one radius along it; the clusters
        // get the normal as it was.
        Tolva_AVector3 xUnit = n;
        xUnit.Normalise();
        const Tolva_AVector3 q = GetSupportPoint(xUnit);
        m_xContactClusters.AddContactPosition(p, q, n, fDepth);
        if (bReport)
        {
            const Tolva_AVector3& v = m_xState.m_xLinearVelocity;
            // The closing speed: a velocity of (0, -3, 0) against a normal of (0, 1, 0) gives 3,
            // and a body moving away gives a negative value.
            const float a = -v.Dot(n);
            pxRagdoll->GetEffectReporter().Record(v, q, n, uFace, 0, -1, a);
        }
    }
}

// The template is defined in this source file, so callers elsewhere can link only to the hull
// types instantiated here. Another hull type also needs a MoveCentre overload.
template void Tolva_Physics_Ragdoll_CollisionObject::FindEnvironmentContacts_Callback<Tolva_ConvexHull_Sphere>(
    Tolva_ConvexHull_Sphere&, Tolva_Physics_Ragdoll*);
template void Tolva_Physics_Ragdoll_CollisionObject::FindEnvironmentContacts_Callback<Tolva_ConvexHull_Capsule>(
    Tolva_ConvexHull_Capsule&, Tolva_Physics_Ragdoll*);
