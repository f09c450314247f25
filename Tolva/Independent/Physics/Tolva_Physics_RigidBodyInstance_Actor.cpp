// Actor movement: the kinematic sweep-and-slide that moves each actor once
// per frame by the displacement game code asked for.
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"

#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Broadphase_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Functor_ActorSweep.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Island.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RestFrame.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyDefinition.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance_ConvexHull.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include <cmath>
#include <mutex>
#include <vector>

namespace Tolva_Physics_RigidBodyInstance_Actor_Local
{
namespace
{
using Body = Tolva_Physics_RigidBodyInstance;

constexpr int iMAXIMUM_PASSES = 10;
// Every sweep stops this short of what it met, so that the next one does not
// start inside the surface.
constexpr float fSKIN = 0.005f;
constexpr float fENVIRONMENT_CACHE_MARGIN = 0.1f;
// cos 45 degrees, and cos 10 degrees for a contact on an edge of a face,
// whose normal says less about the surface.
constexpr float fFLOOR_COSINE = 0.70710677f;
constexpr float fEDGE_FLOOR_COSINE = 0.9848f;
// The accurate environment test is worth it for steps longer than 0.15 and
// for actors more than 50 pixels tall on screen.
constexpr float fACCURATE_STEP_SQD = 0.0225f;
constexpr float fACCURATE_SCREEN_PIXELS = 50.0f;
// Own movement across gravity slower than 0.025 per step does not push an
// actor off the top of a body; slower than about 0.00057 it stands still.
constexpr float fPUSH_OFF_MOVEMENT_SQD = 6.2500004e-4f;
constexpr float fSTANDING_STILL_SQD = 3.1999997e-7f;
// Fall speed along gravity, per second, kept by an actor pushed off a top.
constexpr float fPUSHED_OFF_FALL_SPEED = 10.0f;
// A climbed wall turns the direction this much against gravity per unit
// across it.
constexpr float fCLIMB = 30.0f;
// What slides off a surface removes one hundredth more than the part into it.
constexpr float fSLIDE = 1.01f;
// An actor that meant to fall this fast per step but did not is supported.
constexpr float fMEANT_TO_FALL = 0.003f;
constexpr float fNOT_FALLING = 0.001f;
constexpr float fSTEEP_SLOPE_LEAST_ACROSS = 0.01f;
constexpr uint32_t uFLAGS_PER_FRAME = 0x3E000000u;
constexpr uint32_t uFLAGS_FLOOR_AND_SUPPORTED = Body::uFLAG_IN_CONTACT_WITH_FLOOR | Body::uFLAG_SUPPORTED;
constexpr uint32_t uSURFACE_WALKABLE = 0x10;

// Bodies that actor moves on the workers hit while asleep; woken after the
// moves on the step's own thread (waking writes the hit body, which another
// island may hit too).
struct DeferredWakes
{
    std::mutex m_xLock;
    std::vector<Body*> m_xBodies;
    bool m_bDeferring = false;
};
DeferredWakes g_xDeferredWakes;

void WakeHitBody(Body& rxBody)
{
    DeferredWakes& rxWakes = g_xDeferredWakes;
    if (!rxWakes.m_bDeferring)
    {
        rxBody.WakeUp();
        return;
    }
    const std::lock_guard<std::mutex> xLock(rxWakes.m_xLock);
    rxWakes.m_xBodies.push_back(&rxBody);
}

// The part of v across the gravity direction G.
Tolva_AVector3 AcrossGravity(const Tolva_AVector3& v, const Tolva_AVector3& G) { return v - G * v.Dot(G); }

// The frame's displacement before time scaling: n steps of the velocity
// change per step and of the jump velocity per second.
Tolva_AVector3 FrameDisplacement(const Tolva_AVector3& rxVelocityChange, const Tolva_AVector3& rxJumpVelocity)
{
    const float n = Tolva_Physics_System::GetActorTimeDelta();
    const float h = Tolva_Physics_System::GetPhysicsTime();
    return rxVelocityChange * n + rxJumpVelocity * (n * h);
}

// The swept box's height on screen in pixels, from the view the step took
// as it started (none: 0).
float ScreenSize(const Tolva_Bounding_Box& rxBox)
{
    const Tolva_Physics_System::ActorView& rxView = Tolva_Physics_System::GetActorView();
    if (!rxView.m_bHasCamera)
        return 0.0f;
    const Tolva_Vector_3 xCentre = rxBox.GetCentre();
    const Tolva_Vector_3 xCamera(rxView.m_afCameraPosition[0], rxView.m_afCameraPosition[1],
                                 rxView.m_afCameraPosition[2]);
    const float r = 0.5f * rxBox.GetSize().Magnitude();
    float d = (xCentre - xCamera).Magnitude();
    d = d > 1e-5f ? d : 1e-5f;
    return (r / d) * rxView.m_fOneOverTanHalfVerticalFOV * rxView.m_fViewportHeight;
}

// The box of the actor at p (world half extents e) swept by M.
Tolva_Bounding_Box SweptBox(const Tolva_AVector3& p, const Tolva_AVector3& e, const Tolva_AVector3& M)
{
    float afMin[3];
    float afMax[3];
    for (int k = 0; k < 3; ++k)
    {
        afMin[k] = p[k] - e[k];
        afMax[k] = p[k] + e[k];
        if (M[k] > 0.0f)
            afMax[k] += M[k];
        else
            afMin[k] += M[k];
    }
    return Tolva_Bounding_Box(afMin[0], afMax[0], afMin[1], afMax[1], afMin[2], afMax[2]);
}
} // namespace
} // namespace Tolva_Physics_RigidBodyInstance_Actor_Local

void Tolva_Physics_RigidBodyInstance::BeginParallelActorMoves(Tolva_Physics_Island* pxFirstIsland)
{
    Tolva_Physics_RigidBodyInstance_Actor_Local::g_xDeferredWakes.m_bDeferring = true;
    int iIsland = 0;
    for (Tolva_Physics_Island* pxIsland = pxFirstIsland; pxIsland; pxIsland = pxIsland->GetNextIsland(), ++iIsland)
        for (Tolva_Physics_Island_BodyNode* pxNode = pxIsland->GetBodies(); pxNode; pxNode = pxNode->m_pxNext)
            pxNode->m_pxBody->m_iMovingIsland = iIsland;
}

void Tolva_Physics_RigidBodyInstance::EndParallelActorMoves(Tolva_Physics_Island* pxFirstIsland)
{
    for (Tolva_Physics_Island* pxIsland = pxFirstIsland; pxIsland; pxIsland = pxIsland->GetNextIsland())
        for (Tolva_Physics_Island_BodyNode* pxNode = pxIsland->GetBodies(); pxNode; pxNode = pxNode->m_pxNext)
            pxNode->m_pxBody->m_iMovingIsland = -1;
    auto& rxWakes = Tolva_Physics_RigidBodyInstance_Actor_Local::g_xDeferredWakes;
    rxWakes.m_bDeferring = false;
    // Waking is the same whatever the order and however often.
    for (Tolva_Physics_RigidBodyInstance* pxBody : rxWakes.m_xBodies)
        pxBody->WakeUp();
    rxWakes.m_xBodies.clear();
}

void Tolva_Physics_RigidBodyInstance::PreMoveActor()
{
    using namespace Tolva_Physics_RigidBodyInstance_Actor_Local;
    const Tolva_AVector3 D = FrameDisplacement(m_xVelocityChange, m_xActorJumpVelocity);
    const float L = (D * Tolva_Physics_System::GetGameTimeScale()).Magnitude();
    SetCollisionTestAABB(false);
    // A displacement that is no number is dropped by the move; the box stays
    // the shape's own.
    if (!std::isfinite(L))
        return;
    Tolva_Bounding_Box& rxBox = m_xCollisionTestAABB;
    rxBox = Tolva_Bounding_Box(rxBox.minX - L, rxBox.maxX + L, rxBox.minY - L, rxBox.maxY + L, rxBox.minZ - L,
                               rxBox.maxZ + L);
    NoteCollisionTestAABBWritten();
}

// What the passes of one actor move share.
struct Tolva_Physics_RigidBodyInstance::ActorSweep
{
    Tolva_AVector3 G;   // gravity direction
    Tolva_AVector3 e;   // world half extents of the actor's box
    Tolva_AVector3 u;   // direction of what is left to move
    float w = 0.0f;     // distance left to move
    float n = 0.0f;     // steps this frame
    float s = 0.0f;     // game time scale
    float m = 0.0f;     // least distance worth another pass
    float C = 0.0f;     // velocity asked for along gravity
    bool bSolidActorsAndDynamics = false;
    bool bExternals = false;
    bool bPushedOff = false;
    Tolva_Physics_Broadphase_Query xQuery;
};

void Tolva_Physics_RigidBodyInstance::MoveActor()
{
    const float n = Tolva_Physics_System::GetActorTimeDelta();
    const float s = Tolva_Physics_System::GetGameTimeScale();
    const Tolva_AVector3 G = GetGravityDirection();

    const Tolva_AVector3 D = PrepareActorMove();
    MoveWithRestFrame();
    m_xState.m_xLinearVelocity = D / n;

    const Tolva_AVector3 S = D * s;
    const float w = S.Magnitude();
    if (w < s * 1e-5f)
        return;   // too short to move; the box stays as PreMoveActor grew it
    ActorSweep xSweep;
    xSweep.G = G;
    xSweep.u = w > 0.0f ? S / w : S;
    xSweep.w = w;
    xSweep.n = n;
    xSweep.s = s;
    xSweep.C = m_xState.m_xLinearVelocity.Dot(G);
    if (w > 0.0f)
        SweepAndSlideActor(xSweep);
    FinishActorMove(xSweep);
}

// The frame's flags, the orientation and the box's contacts, then the
// frame's displacement (a move that is no number is dropped) and the
// vertices the move starts from.
Tolva_AVector3 Tolva_Physics_RigidBodyInstance::PrepareActorMove()
{
    using namespace Tolva_Physics_RigidBodyInstance_Actor_Local;
    if (Tolva_Physics_System::IsFirstUpdateThisFrame())
    {
        const uint32_t uWasOnFloor = (m_uFlags & uFLAG_IN_CONTACT_WITH_FLOOR) ? uFLAG_WAS_IN_CONTACT_WITH_FLOOR : 0u;
        m_uFlags = (m_uFlags & ~uFLAGS_PER_FRAME) | uWasOnFloor;
    }
    if (!(m_uFlags & uFLAG_ACTOR_MOVES_AS_VEHICLE))
    {
        m_xState.m_xAngularVelocity = Tolva_AVector3();
        HandleOrientationConstraints();
        CalculateWorldInvInertiaTensor();
    }
    const Tolva_Physics_RigidBody_ObjectMesh* const pxMesh = m_pxDefinition ? m_pxDefinition->GetObjectMesh() : nullptr;
    if (!(m_uFlags & uFLAG_AXIS_NO_ROTATION) && m_eCollisionProxy == COLLISION_PROXY_BOX)
    {
        if (pxMesh && m_pxWorldVertices && m_pxPreviousWorldVertices)
            for (uint32_t u = 0; u < pxMesh->m_uNumVertices; ++u)
                m_pxPreviousWorldVertices[u] = m_pxWorldVertices[u];
        DestroyContactClusters();
        TestForNewContacts();
        RelaxPositionConstraints();
        CalculateRenderingPosition();
    }
    Tolva_AVector3 D = FrameDisplacement(m_xVelocityChange, m_xActorJumpVelocity);
    if (!Tolva_IsFinite(D))
    {
        // Once in the centre of mass, such a move would spread to the boxes,
        // the broad phase and every body the actor meets.
        Tolva_CommandConsole::Printf("Physics actor %d: movement is not a finite number; it is dropped\n", m_iHandle);
        m_xVelocityChange = Tolva_AVector3();
        m_xActorJumpVelocity = Tolva_AVector3();
        D = Tolva_AVector3();
    }
    if (pxMesh && m_pxPreviousWorldVertices)
    {
        if (!m_bRenderingPositionValid)
            CalculateRenderingPosition();
        for (uint32_t u = 0; u < pxMesh->m_uNumVertices; ++u)
            m_pxPreviousWorldVertices[u] = m_xPosition + m_xState.m_xOrientation.Transform(pxMesh->m_pxVertices[u]);
    }
    m_xState.m_xPreviousCentreOfMass = m_xState.m_xCentreOfMass;
    return D;
}

// At most ten passes: each sweeps what is left of the move and slides on
// along what it met.
void Tolva_Physics_RigidBodyInstance::SweepAndSlideActor(ActorSweep& rxSweep)
{
    using namespace Tolva_Physics_RigidBodyInstance_Actor_Local;
    const Tolva_AMatrix3x3& R = m_xState.m_xOrientation;
    const Tolva_AVector3 h = GetHalfExtents();
    for (int k = 0; k < 3; ++k)
        rxSweep.e[k] = std::fabs(h.x * R.row[0][k]) + std::fabs(h.y * R.row[1][k]) + std::fabs(h.z * R.row[2][k]);
    rxSweep.m = rxSweep.s * 1e-4f;
    rxSweep.bSolidActorsAndDynamics =
        (m_uFlags & uFLAG_ACTOR_DOES_NOT_PUSH_ACTORS) && !(m_uFlags & uFLAG_IGNORES_DYNAMIC_BODIES);
    rxSweep.bExternals = !(m_uFlags & uFLAG_IGNORES_EXTERNALLY_CONTROLLED_BODIES);

    for (int iPass = 0;; ++iPass)
    {
        if (iPass == iMAXIMUM_PASSES)
        {
            // Jammed: stop falling, drop what is left.
            m_uFlags |= uFLAG_SUPPORTED;
            m_xActorJumpVelocity = Tolva_AVector3();
            break;
        }
        Tolva_Physics_SweepHit xAccepted;
        const bool bAccepted = SweepActorPass(rxSweep, xAccepted);
        if (rxSweep.w < rxSweep.m)
            break;
        m_uFlags |= uFLAG_HAS_HIT_SOMETHING;
        if (!bAccepted)
            break;
        if (!TurnActorAlongHit(rxSweep, xAccepted))
            break;
    }
}

// One pass: sweeps the box against the environment, then what it may still
// travel against the solid bodies, and moves the actor as far as both allow.
// True with the nearest hit in rxAccepted when it met something.
bool Tolva_Physics_RigidBodyInstance::SweepActorPass(ActorSweep& rxSweep, Tolva_Physics_SweepHit& rxAccepted)
{
    using namespace Tolva_Physics_RigidBodyInstance_Actor_Local;
    Tolva_AVector3& p = m_xState.m_xCentreOfMass;
    const Tolva_AVector3& u = rxSweep.u;
    const float w = rxSweep.w;
    const Tolva_AVector3 M = u * w;
    m_xCollisionTestAABB = SweptBox(p, rxSweep.e, M);
    NoteCollisionTestAABBWritten();
    m_xEnvironmentCache.Update(m_xCollisionTestAABB, fENVIRONMENT_CACHE_MARGIN);

    Tolva_Physics_SweepHit xHit;
    bool bAccepted = false;
    float a = w;
    if (m_xEnvironmentCache.GetFirstFace())
    {
        const bool bAccurate = M.MagnitudeSqd() > fACCURATE_STEP_SQD ||
                               ScreenSize(m_xCollisionTestAABB) > fACCURATE_SCREEN_PIXELS ||
                               (m_uFlags & uFLAG_ACTOR_MOVES_AS_VEHICLE);
        Tolva_Physics_Functor_MoveActorEnvCollision xEnvironment(&m_xEnvironmentCache, true, M, &xHit, bAccurate);
        ProcessConvexHull(xEnvironment, M);
        if (xHit.m_fTravelledFraction < 1.0f)
        {
            a = std::fmax(xHit.m_fTravelledFraction * w - fSKIN, 0.0f);
            rxAccepted = xHit;
            bAccepted = true;
        }
    }
    if (a > 0.0f)
    {
        rxSweep.xQuery.MakeQuery_StandardActorMovement(m_xCollisionTestAABB, rxSweep.bExternals,
                                                       rxSweep.bSolidActorsAndDynamics, rxSweep.bSolidActorsAndDynamics,
                                                       m_iMovingIsland);
        xHit.Reset();
        const Tolva_AVector3 xAllowed = u * a;
        Tolva_Physics_Functor_MoveActorObjectCollision xObjects(this, &rxSweep.xQuery, Tolva_Vector_3(xAllowed), &xHit);
        ProcessConvexHull(xObjects, xAllowed);
        if (xHit.m_fTravelledFraction < 1.0f)
        {
            a = std::fmax(xHit.m_fTravelledFraction * a - fSKIN, 0.0f);
            rxAccepted = xHit;
            bAccepted = true;
            if (Tolva_Physics_RigidBodyInstance* const pxHit = xHit.m_pxHitBody)
                ActorHitBody(*pxHit, xHit, rxSweep.G);
        }
    }

    if (a > 0.0f)
    {
        p += u * a;
        m_bRenderingPositionValid = false;
        rxSweep.w -= a;
    }
    return bAccepted;
}

// A body the sweep met: woken, both told, and a platform it provides is
// linked when the actor stands on it.
void Tolva_Physics_RigidBodyInstance::ActorHitBody(Tolva_Physics_RigidBodyInstance& rxHit,
                                                   const Tolva_Physics_SweepHit& rxSweepHit, const Tolva_AVector3& G)
{
    using namespace Tolva_Physics_RigidBodyInstance_Actor_Local;
    if (rxHit.IsAsleep())
        WakeHitBody(rxHit);
    AddObjectCollisionReport(&rxHit, rxSweepHit.m_uFlags);
    rxHit.AddObjectCollisionReport(this, 0);
    Tolva_Physics_RestFrame* const pxPlatform = rxHit.GetOwnedRestFrame();
    if (pxPlatform && !(m_uFlags & uFLAG_PROVIDES_REST_FRAME) && rxSweepHit.m_xContactNormal.Dot(G) < -fFLOOR_COSINE)
        LinkToRestFrame(pxPlatform);
}

// After a pass met something: reports it, sets the floor and support flags
// and turns what is left of the move along the surface. False when the
// move ends here.
bool Tolva_Physics_RigidBodyInstance::TurnActorAlongHit(ActorSweep& rxSweep, const Tolva_Physics_SweepHit& rxAccepted)
{
    using namespace Tolva_Physics_RigidBodyInstance_Actor_Local;
    const Tolva_AVector3& G = rxSweep.G;
    const Tolva_AVector3& N = rxAccepted.m_xContactNormal;
    if (rxAccepted.m_uFaceIndex != Tolva_Physics_SweepHit::kuNO_FACE)
    {
        AddEnvironmentCollisionReport(rxAccepted.m_uFaceIndex, N, m_xState.m_xCentreOfMass);
        UnlinkFromRestFrame();
    }

    float g = N.Dot(G);
    Tolva_AVector3 xNext = rxSweep.u;
    const Tolva_Physics_RigidBodyInstance* const pxHitBody = rxAccepted.m_pxHitBody;
    if (pxHitBody && (pxHitBody->GetFlags() & uFLAG_ACTORS_SLIDE_OFF) && g < -fFLOOR_COSINE)
        PushActorOffTop(rxSweep, *pxHitBody, xNext, g);

    // The surface.
    const uint32_t Z = rxAccepted.m_uFlags;
    const bool bWalkable =
        (m_uFlags & uFLAG_ALL_SURFACES_WALKABLE) ? (Z & m_usNotWalkableSurfaceFlags) == 0 : (Z & uSURFACE_WALKABLE) != 0;
    const float t = rxAccepted.m_bEdgeContact ? -fEDGE_FLOOR_COSINE : -fFLOOR_COSINE;
    if (bWalkable || g < t)
    {
        m_uFlags |= uFLAGS_FLOOR_AND_SUPPORTED;
        m_xActorJumpVelocity = Tolva_AVector3();
    }
    if ((m_uFlags & uFLAG_IN_CONTACT_WITH_FLOOR) &&
        AcrossGravity(m_xVelocityChange, G).MagnitudeSqd() < fSTANDING_STILL_SQD)
        return false;   // standing: nothing to slide for
    if (bWalkable && g > -fFLOOR_COSINE && g < fFLOOR_COSINE)
    {
        // A walkable wall is climbed, keeping the direction across gravity.
        xNext = AcrossGravity(xNext, G) - G * fCLIMB;
        xNext.Normalise();
    }
    if (!SlideActorOffSurface(rxSweep, N, g, bWalkable, xNext))
        return false;

    const float L = xNext.Magnitude();
    if (L < rxSweep.s * 1e-5f)
        return false;
    rxSweep.u = xNext / L;
    const bool bKeepsDistance = (m_uFlags & uFLAG_ACTOR_SUPER_SLIDY) ||
                                (bWalkable && (m_uReactionFlags & uREACT_ACTOR_SUPER_SLIDY_ON_FLOOR));
    if (!bKeepsDistance)
        rxSweep.w *= L;
    return rxSweep.w > 0.0f;
}

// The top of a body that actors slide off: off in the actor's own direction
// across gravity, else away from the body's centre. Sets rxNext and the
// gravity part g of the normal the slide then sees.
void Tolva_Physics_RigidBodyInstance::PushActorOffTop(ActorSweep& rxSweep, const Tolva_Physics_RigidBodyInstance& rxTop,
                                                      Tolva_AVector3& rxNext, float& g)
{
    using namespace Tolva_Physics_RigidBodyInstance_Actor_Local;
    const Tolva_AVector3& G = rxSweep.G;
    bool bPushOff = true;
    const Tolva_AVector3 V = AcrossGravity(m_xVelocityChange, G);
    if (V.MagnitudeSqd() >= fPUSH_OFF_MOVEMENT_SQD)
    {
        rxNext = V / V.Magnitude();
        g = 0.0f;
    }
    else
    {
        const Tolva_AVector3 X = AcrossGravity(m_xState.m_xCentreOfMass - rxTop.GetCentreOfMass(), G);
        const float fAway = X.Magnitude();
        if (fAway > 0.0f)
        {
            rxNext = X / fAway;
            g = 0.0f;
        }
        else
            bPushOff = rxSweep.bPushedOff;   // on the centre line: an ordinary floor the first time
    }
    if (bPushOff)
    {
        const Tolva_AVector3 P = G * m_xActorJumpVelocity.Dot(G);
        const float fFallSqd = P.MagnitudeSqd();
        if (fFallSqd > fPUSHED_OFF_FALL_SPEED * fPUSHED_OFF_FALL_SPEED)
            m_xActorJumpVelocity += P * (fPUSHED_OFF_FALL_SPEED / std::sqrt(fFallSqd)) - P;
        rxSweep.bPushedOff = true;
    }
}

// Takes the part into the surface N (gravity part g) off the direction
// rxNext, and off the jump velocity; a steep slope that is a wall for this
// actor is slid along across gravity. False when there is no way along it.
bool Tolva_Physics_RigidBodyInstance::SlideActorOffSurface(const ActorSweep& rxSweep, const Tolva_AVector3& N, float g,
                                                           bool bWalkable, Tolva_AVector3& rxNext)
{
    using namespace Tolva_Physics_RigidBodyInstance_Actor_Local;
    const Tolva_AVector3& G = rxSweep.G;
    const float k = -rxNext.Dot(N);
    if (k <= 0.0f)
        return true;
    m_xActorJumpVelocity -= N * m_xActorJumpVelocity.Dot(N);
    if (rxSweep.C > fMEANT_TO_FALL && !(m_uFlags & uFLAG_SUPPORTED))
    {
        const float fFall = m_xActorJumpVelocity.Dot(G);
        if (fFall >= 0.0f && fFall < fNOT_FALLING)
        {
            m_uFlags |= uFLAG_SUPPORTED;
            m_xActorJumpVelocity = Tolva_AVector3();
        }
    }
    const Tolva_AVector3 xInto = rxNext;
    rxNext += N * (fSLIDE * k);
    if ((m_uFlags & uFLAG_ACTOR_STEEP_SLOPES_AS_WALLS) && g > -fFLOOR_COSINE && g < 0.0f && !bWalkable &&
        rxNext.Dot(G) < 0.0f)
    {
        // A steep slope is slid along as the wall it is, not climbed.
        const Tolva_AVector3 xAcross = N - G * g;
        const float fAcross = xAcross.Magnitude();
        if (fAcross <= fSTEEP_SLOPE_LEAST_ACROSS)
            return false;
        const Tolva_AVector3 q = xAcross / fAcross;
        rxNext = xInto - q * (fSLIDE * xInto.Dot(q));
    }
    return true;
}

// The velocity over the move, the support flags it leaves, the vehicle's
// settling, and the collision test box back to the shape's own.
void Tolva_Physics_RigidBodyInstance::FinishActorMove(const ActorSweep& rxSweep)
{
    using namespace Tolva_Physics_RigidBodyInstance_Actor_Local;
    const float n = rxSweep.n;
    const float s = rxSweep.s;
    m_xState.m_xLinearVelocity = (m_xState.m_xCentreOfMass - m_xState.m_xPreviousCentreOfMass) / n;
    if (s != 0.0f)
        m_xState.m_xLinearVelocity = m_xState.m_xLinearVelocity / s;
    if (rxSweep.bPushedOff)
        m_uFlags &= ~uFLAGS_FLOOR_AND_SUPPORTED;
    else if ((m_uFlags & uFLAG_HAS_HIT_SOMETHING) && !(m_uFlags & uFLAG_SUPPORTED) && rxSweep.C > fMEANT_TO_FALL)
    {
        // Meant to fall, but did not move along gravity.
        const float fFall = m_xState.m_xLinearVelocity.Dot(rxSweep.G);
        if (fFall >= 0.0f && fFall < fNOT_FALLING)
        {
            m_uFlags |= uFLAG_SUPPORTED;
            m_xActorJumpVelocity = Tolva_AVector3();
        }
    }
    if (m_uFlags & uFLAG_ACTOR_MOVES_AS_VEHICLE)
        UpdateVehicleOrientation();
    SetCollisionTestAABB(false);
}
