/*
 * Moves a shape from a start position along a displacement, stopping at or sliding along what it
 * meets, and gives the final position, the movement made and the last collision. The results
 * constructor runs the whole query: each iteration sweeps what is left of the move, advances, then
 * turns the direction along the surface met. A sweep is cut into pieces small enough for the
 * candidate searches, and each piece goes first against cached environment faces and then, over
 * the distance those allow, against bodies. The functors at the end do the shape tests, picking
 * the code for each pair of shapes through templates and overloads. Direction, remaining length,
 * face cache and hit record are shared by the iterations through one Sweep.
 */
#include "Tolva/Independent/Physics/Tolva_Physics_MovementQuery.h"

#include "Tolva/Independent/Core/Maths/Tolva_ConvexHull.h"
#include "Tolva/Independent/Core/Maths/Tolva_ConvexSweep.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Physics/Tolva_CollisionMesh.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Broadphase_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Environment.h"
#include "Tolva/Independent/Physics/Tolva_Physics_EnvironmentCache.h"
#include "Tolva/Independent/Physics/Tolva_Physics_QueryShapes.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance_ConvexHull.h"
#include "Tolva/Independent/Physics/Tolva_Physics_SweepPasses.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Tri.h"

#include <cfloat>
#include <cmath>

namespace Tolva_Physics_MovementQuery_Local
{
namespace
{
// Cosine of 45 degrees, compared with a contact normal's y. Up is negative y here, so a floor's
// normal has y below -kfFLOOR_COS.
constexpr float kfFLOOR_COS = 0.70710677f;
// Squared length, so a displacement shorter than 0.001 units counts as no move at all.
constexpr float kfMIN_DISPLACEMENT_SQD = 1e-6f;
constexpr float kfEND_DISTANCE = 1e-4f;
// Length of the unit direction after its part into the surface is taken out. Below 0.1 the move
// was within about six degrees of head-on, and the query ends instead of creeping sideways.
constexpr float kfEND_SLIDE_LENGTH = 0.1f;
// Slightly more than 1, so the turned direction points a little away from the surface rather than
// exactly along it. With u.n = -0.5 the correction adds 0.505 and leaves u.n = 0.005.
constexpr float kfSLIDE_FACTOR = 1.01f;
// Replaces the y of a unit direction before it is normalised again, which makes the climb almost
// straight up: (1, -30, 0) becomes about (0.033, -0.999, 0).
constexpr float kfCLIMB_Y = -30.0f;
// A candidate box the environment cache and the broad phase accept has no
// side longer than this (they refuse above 257 units; one unit spare).
constexpr float kfMAX_CANDIDATE_SIDE = Tolva_Physics_EnvironmentCache::kfMaxExtent - 1.0f;
// At most this many pieces per run (about a million units of sweep); a
// displacement longer than that ends where the last piece left it.
constexpr unsigned int kuMAX_PIECES = 4096;
// Back-off fraction stored for a collision-mesh triangle met at the start.
constexpr float kfTRIANGLE_AT_START = 2.0f;

// Largest component by signed value, not by magnitude, so it suits half extents and not
// directions.
float Largest(const Tolva_AVector3& v) { return v.x > v.y ? (v.x > v.z ? v.x : v.z) : (v.y > v.z ? v.y : v.z); }

// Per-axis half size of the query's shape (the box it stands in, centred on
// its centre).
Tolva_AVector3 ShapeHalfSize(const Tolva_OBB& rxOBB, Tolva_Physics_MovementQuery::TOLVA_PMQ_COLLISION_PROXY eProxy)
{
    switch (eProxy)
    {
    case Tolva_Physics_MovementQuery::PMQ_PROXY_SPHERE:
    case Tolva_Physics_MovementQuery::PMQ_PROXY_CAPSULE:
    {
        // One size for the three axes, so the box's rotation does not matter.
        const float fR = Largest(rxOBB.halfExtents);
        return Tolva_AVector3(fR, fR, fR);
    }
    case Tolva_Physics_MovementQuery::PMQ_PROXY_CYLINDER:
    {
        // The axis vector's length is the half height. Along each world axis the cylinder reaches
        // the axis's own component plus the radius times the sine of the angle between them. An
        // upright one with axis (0, 2, 0) and radius 0.5 gives (0.5, 2, 0.5).
        Tolva_AVector3 xAxis;
        float fRadius = 0.0f;
        rxOBB.GetPrimaryAxisAndItsRadius(xAxis, fRadius);
        Tolva_AVector3 w = xAxis;
        w.Normalise();
        return Tolva_AVector3(std::fabs(xAxis.x) + fRadius * std::sqrt(w.y * w.y + w.z * w.z),
                              std::fabs(xAxis.y) + fRadius * std::sqrt(w.z * w.z + w.x * w.x),
                              std::fabs(xAxis.z) + fRadius * std::sqrt(w.y * w.y + w.x * w.x));
    }
    default:
        // The enclosing box's reach from its centre: its half size, as the
        // box of the shape moved to the origin gives it (0 + reach is reach,
        // the reach being no negative zero).
        return rxOBB.GetEnclosingHalfSize();
    }
}

// The longest distance along unit u whose candidate box the cache and the
// broad phase still accept; 0 when the shape alone is too large.
float LongestAcceptedSweep(const Tolva_AVector3& rxHalfSize, const Tolva_AVector3& u)
{
    // Each axis the move runs along lowers this limit. With a side limit of 256, half size 3 on
    // each axis and u = (0.6, 0, 0.8), the room is 250 per axis, x allows about 416.7, z allows
    // 312.5, and the result is 312.5.
    float fLongest = INFINITY;
    for (int i = 0; i < 3; ++i)
    {
        const float fRoom = kfMAX_CANDIDATE_SIDE - 2.0f * rxHalfSize[i];
        if (fRoom <= 0.0f)
            return 0.0f;
        const float fAlong = std::fabs(u[i]);
        // An axis without motion sets no limit, and testing it first avoids a division by zero.
        if (fAlong > 0.0f && fRoom / fAlong < fLongest)
            fLongest = fRoom / fAlong;
    }
    return fLongest;
}

} // namespace
} // namespace Tolva_Physics_MovementQuery_Local

// --- the query record --------------------------------------------------------

Tolva_Physics_MovementQuery::Tolva_Physics_MovementQuery(
    const Tolva_AVector3& rxStartPosition, const Tolva_AVector3& rxDisplacement, const Tolva_OBB& rxOBB,
    TOLVA_PMQ_COLLISION_PROXY eCollisionProxy, uint16_t usFlagsToIgnore, bool bStopAtFirstCollision,
    bool bCollideWithStaticObjects, bool bCollideWithExternalControlObjects, bool bCollideWithActorObjects,
    bool bCollideWithEnvironment, bool bCollideWithDynamicObjects, uint32_t uCollisionGroups,
    uint32_t uCollisionGroupsToCollideWith)
    : m_xStartPosition(rxStartPosition), m_xDisplacement(rxDisplacement), m_xOBB(rxOBB),
      m_eCollisionProxy(eCollisionProxy), m_usFlagsToIgnore(usFlagsToIgnore), m_uCollisionGroups(uCollisionGroups),
      m_uCollisionGroupsToCollideWith(uCollisionGroupsToCollideWith)
{
    SetStopAtFirstCollision(bStopAtFirstCollision);
    SetCollideWithStaticObjects(bCollideWithStaticObjects);
    SetCollideWithExternalControlObjects(bCollideWithExternalControlObjects);
    SetCollideWithActorObjects(bCollideWithActorObjects);
    SetCollideWithEnvironment(bCollideWithEnvironment);
    SetCollideWithDynamicObjects(bCollideWithDynamicObjects);
}

bool Tolva_Physics_MovementQuery::IsFinite() const
{
    // x - x is +0 for a finite x and NaN for an infinite or NaN one, so the
    // sum over every coordinate is zero exactly when all of them are finite:
    // one comparison instead of a branch per coordinate, summed in pairs.
    const auto Zero = [](const Tolva_AVector3& v) { return (v.x - v.x) + (v.y - v.y) + (v.z - v.z); };
    // This relies on IEEE arithmetic: a compiler mode that assumes finite maths may fold x - x to
    // zero, and the test would then accept everything.
    const float fPosition = Zero(m_xStartPosition) + Zero(m_xDisplacement);
    const float fBox = (Zero(m_xOBB.halfExtents) + Zero(m_xOBB.centre)) +
                       ((Zero(m_xOBB.axes[0]) + Zero(m_xOBB.axes[1])) + Zero(m_xOBB.axes[2]));
    // A NaN anywhere makes the sum NaN, and NaN compares unequal to zero.
    return fPosition + fBox == 0.0f;
}

bool Tolva_Physics_MovementQuery::BodyFilter::Accepts(const Tolva_Physics_RigidBodyInstance& rxBody) const
{
    // The group test runs both ways: the query must want one of the body's groups and the body
    // must want one of the query's. One side alone is not enough.
    if ((uGroupsToCollideWith & rxBody.GetCollisionGroups()) == 0)
        return false;
    if ((uGroups & rxBody.GetCollisionGroupsToCollideWith()) == 0)
        return false;
    if (rxBody.GetHandle() == iHandleToIgnore || rxBody.GetHandle() == iSecondHandleToIgnore)
        return false;
    return rxBody.HasDefinition();
}

// rxCentre is the world centre of the shape, which is the position plus the box's centre offset,
// not the position itself.
Tolva_Bounding_Box Tolva_Physics_MovementQuery::GetSweepBounds(const Tolva_AVector3& rxCentre,
                                                               const Tolva_AVector3& rxMove) const
{
    return SweepBounds(Tolva_Physics_MovementQuery_Local::ShapeHalfSize(m_xOBB, m_eCollisionProxy), rxCentre, rxMove);
}

Tolva_Bounding_Box Tolva_Physics_MovementQuery::SweepBounds(const Tolva_AVector3& rxHalf, const Tolva_AVector3& rxCentre,
                                                            const Tolva_AVector3& rxMove)
{
    const Tolva_AVector3 xEnd = rxCentre + rxMove;
    float afMin[3];
    float afMax[3];
    for (int i = 0; i < 3; ++i)
    {
        // The ends are ordered per axis, so a move in a negative direction works too. Centre 10,
        // move -4 and half size 1 give 5 to 11.
        const float a = rxCentre[i];
        const float b = xEnd[i];
        afMin[i] = (a < b ? a : b) - rxHalf[i];
        afMax[i] = (a < b ? b : a) + rxHalf[i];
    }
    return Tolva_Bounding_Box(afMin[0], afMax[0], afMin[1], afMax[1], afMin[2], afMax[2]);
}

// --- the run -----------------------------------------------------------------

// What the iterations of one movement query share.
struct Tolva_Physics_MovementQuery_Results::Sweep
{
    Tolva_Physics_EnvironmentCache xCache;
    // Used by both the environment pass and the body pass, so each resets it before its sweep and
    // its result must be read before the next one.
    Tolva_Physics_SweepHit xHit;
    Tolva_AVector3 xHalfSize;   // of the swept shape
    // Unit length whenever L is above zero; a distance along the move is always u times a length.
    Tolva_AVector3 u;           // direction of what is left to move
    float L = 0.0f;             // length left to move
    // Counts over the whole query and is not reset between iterations, so turning does not renew
    // the allowance.
    unsigned int uPieces = 0;
    // Starts as the query asks and is forced on after the first turn.
    bool bCulling = false;
};

// The final position starts at the start position, so each early return below leaves a usable
// result that says nothing moved.
Tolva_Physics_MovementQuery_Results::Tolva_Physics_MovementQuery_Results(const Tolva_Physics_MovementQuery& rxQuery)
    : m_xFinalPosition(rxQuery.GetStartPosition())
{
    namespace Local = Tolva_Physics_MovementQuery_Local;
    if (Tolva_Physics_System::IsMainTaskStarted())
    {
        Tolva_CommandConsole::Printf("Physics: a movement query made while the physics step runs is refused\n");
        return;
    }
    if (!rxQuery.IsFinite())
    {
        Tolva_CommandConsole::Printf("Physics: a movement query with a start, displacement or box that is not "
                                     "finite is refused\n");
        return;
    }

    const Tolva_AVector3& Q = rxQuery.GetDisplacement();
    Sweep x;
    x.u = Q;
    if (!std::isfinite(Q.MagnitudeSqd()))
    {
        // Its square overflows: the length from the vector scaled down.
        const float fScale = std::fmax(std::fabs(Q.x), std::fmax(std::fabs(Q.y), std::fabs(Q.z)));
        // Dividing by the largest component keeps the squares in range. (3e20, 4e20, 0) becomes
        // (0.75, 1, 0) with length 1.25, so L is 5e20.
        x.u = Q / fScale;
        const float fScaled = x.u.Normalise();
        // The true length can exceed the largest component by up to the square root of 3 and
        // overflow, hence the cap at FLT_MAX.
        x.L = std::fmin(fScale * fScaled, FLT_MAX);
    }
    else if (Q.MagnitudeSqd() >= Local::kfMIN_DISPLACEMENT_SQD)
    {
        x.L = Q.Magnitude();
        x.u = Q / x.L;
    }
    // L is still zero when the displacement was too short, and u is then not a unit vector, so
    // nothing below may run.
    if (x.L <= 0.0f)
        return;

    x.xCache.Reset();
    // Render mesh faces join the ignored ones unless the query allows them.
    x.xCache.SetFlagsToIgnore(static_cast<uint16_t>(
        rxQuery.GetFlagsToIgnore() |
        (rxQuery.GetAllowCollisionsWithRenderMesh() ? 0u : Tolva_Physics_MovementQuery::kusFACE_RENDER_MESH)));
    x.xHalfSize = Local::ShapeHalfSize(rxQuery.GetOBB(), rxQuery.GetCollisionProxy());
    x.bCulling = rxQuery.GetBackFaceCulling();
    // Taken from the requested displacement with an exact comparison and kept for the whole query,
    // so a fall that has slid sideways still counts as vertical.
    const bool bVertical = Q.x == 0.0f && Q.z == 0.0f;

    for (unsigned int uIteration = 0; uIteration < kuMAX_ITERATIONS; ++uIteration)
    {
        // Cleared every time, so an iteration that meets a body, which has no face index, does not
        // inherit the walkable flag of an earlier face.
        m_uCollisionFaceFlags = 0;
        uint32_t uFace = Tolva_Physics_SweepHit::kuNO_FACE;
        float A = 0.0f;
        if (!SweepIteration(rxQuery, x, A, uFace))
            return;
        // Zero means the shape was blocked where it stood; nothing moves, but the direction may
        // still turn below.
        if (A > 0.0f)
        {
            m_xFinalPosition += x.u * A;
            m_xMovement += x.u * A;
            x.L -= A;
        }
        if (uFace != Tolva_Physics_SweepHit::kuNO_FACE)
            m_uCollisionFaceFlags = Tolva_Physics_Environment::GetFaceFlags(uFace);
        // An iteration that met nothing has used up L and leaves here, so TurnAlongHit only sees a
        // normal set by this iteration.
        if (x.L < Local::kfEND_DISTANCE || rxQuery.GetStopAtFirstCollision())
            return;
        if (!TurnAlongHit(x, bVertical))
            return;
    }
}

// One iteration's sweep, in pieces whose candidate box the cache and the
// broad phase accept; a piece that meets nothing is moved and the next one
// swept. rfAllowed is how far the last piece may go, ruFace the face it met.
// False when the query ends here.
bool Tolva_Physics_MovementQuery_Results::SweepIteration(const Tolva_Physics_MovementQuery& rxQuery, Sweep& rxSweep,
                                                         float& rfAllowed, uint32_t& ruFace)
{
    namespace Local = Tolva_Physics_MovementQuery_Local;
    for (;;)
    {
        const float fLongest = Local::LongestAcceptedSweep(rxSweep.xHalfSize, rxSweep.u);
        // When the shape alone is too large (fLongest is 0) the whole rest is tried as one piece.
        // Otherwise a rest of 600 with a limit of 250 is swept as 250, 250 and 100.
        const float fPiece = (fLongest > 0.0f && fLongest < rxSweep.L) ? fLongest : rxSweep.L;
        const Tolva_AVector3 D = rxSweep.u * fPiece;
        bool bMet = false;
        if (!SweepPiece(rxQuery, rxSweep, D, fPiece, rfAllowed, ruFace, bMet))
            return false;
        // The last piece is not moved here: the caller advances by rfAllowed, and moving it in
        // both places would count it twice.
        if (bMet || fPiece >= rxSweep.L)
            return true;
        if (++rxSweep.uPieces >= Local::kuMAX_PIECES)
            return false;
        m_xFinalPosition += D;
        m_xMovement += D;
        rxSweep.L -= fPiece;
    }
}

// One piece D (fPiece long) against the environment, then what it may still
// travel against the bodies: rfAllowed the distance allowed, rbMet with
// ruFace and the collision normal (and handle) of what it met. False when
// the bodies' pass refuses the sweep.
bool Tolva_Physics_MovementQuery_Results::SweepPiece(const Tolva_Physics_MovementQuery& rxQuery, Sweep& rxSweep,
                                                     const Tolva_AVector3& D, float fPiece, float& rfAllowed,
                                                     uint32_t& ruFace, bool& rbMet)
{
    const Tolva_AVector3 c = m_xFinalPosition + rxQuery.GetOBB().centre;
    // Built for the full piece and used again for the bodies; their sweep may be shorter, so the
    // box still covers it.
    const Tolva_Bounding_Box B = rxQuery.GetSweepBounds(c, D);
    Tolva_Physics_SweepHit& xHit = rxSweep.xHit;
    float& A = rfAllowed;
    A = fPiece;
    if (rxQuery.GetCollideWithEnvironment())
    {
        rxSweep.xCache.Update(B, 0.0f);
        if (rxSweep.xCache.GetFirstFace())
        {
            xHit.Reset();
            // The hull is placed at the end of the piece, and the sweep vector is the move that
            // leads there from c. Both must describe the same move; the body pass below keeps to
            // the same rule with its shorter xMove.
            rxQuery.ProcessConvexHull(
                Tolva_Physics_Functor_MovementEnvCollision(&rxSweep.xCache, rxSweep.bCulling, Tolva_Vector_3(D), &xHit), c + D);
            if (xHit.m_fTravelledFraction < 1.0f)
            {
                // Stops kfSKIN short of the contact. The clamp keeps a contact closer than that
                // from moving the shape backwards.
                A = std::fmax(xHit.m_fTravelledFraction * fPiece - kfSKIN, 0.0f);
                ruFace = xHit.m_uFaceIndex;
                m_xCollisionNormal = xHit.m_xContactNormal;
                rbMet = true;
            }
        }
    }
    if (rxQuery.HasObjectPass() && A > 0.0f)
    {
        Tolva_Physics_Broadphase_Query xCandidates;
        xCandidates.MakeQuery(B, rxQuery.GetCollideWithStaticObjects(), rxQuery.GetCollideWithExternalControlObjects(),
                              rxQuery.GetCollideWithActorObjects(), rxQuery.GetCollideWithDynamicObjects());
        // Only the distance the environment left is swept, so a body met here comes before the
        // face met above and may replace its face index and normal.
        const Tolva_AVector3 xMove = rxSweep.u * A;
        xHit.Reset();
        rxQuery.ProcessConvexHull(Tolva_Physics_Functor_MovementObjectCollision(&rxQuery, &xCandidates, rxSweep.bCulling,
                                                                                 Tolva_Vector_3(xMove), &xHit),
                                  c + xMove);
        // Stored before the refusal below, so a query that ends there still names the body and its
        // normal.
        if (xHit.m_pxHitBody)
        {
            ruFace = xHit.m_uFaceIndex;
            m_xCollisionNormal = xHit.m_xContactNormal;
            m_iCollisionHandle = xHit.m_pxHitBody->GetHandle();
            rbMet = true;
        }
        // A negative fraction comes from a back-off above 1, as for a mesh triangle met at the
        // start: 1 - 2 = -1. The query ends without moving this piece.
        if (xHit.m_fTravelledFraction < 0.0f)
            return false;
        // The fraction is of the shortened move, not of fPiece: if the environment allowed 6 of 10
        // and a body is met at 0.5, the result is 3 less the skin.
        if (xHit.m_fTravelledFraction < 1.0f)
            A = std::fmax(xHit.m_fTravelledFraction * A - kfSKIN, 0.0f);
    }
    return true;
}

// After an iteration met something: a vertical move ends on a floor or a
// walkable face; a walkable wall is climbed; the direction slides along the
// collision normal. False when the query ends here.
bool Tolva_Physics_MovementQuery_Results::TurnAlongHit(Sweep& rxSweep, bool bVertical)
{
    namespace Local = Tolva_Physics_MovementQuery_Local;
    const Tolva_AVector3& n = m_xCollisionNormal;
    Tolva_AVector3& u = rxSweep.u;
    const bool bWalkable = (m_uCollisionFaceFlags & Tolva_Physics_MovementQuery::kusFACE_WALKABLE) != 0;
    // Without this a straight drop would slide on down the slope it landed on.
    if (bVertical && (n.y < -Local::kfFLOOR_COS || bWalkable))
        return false;
    // Only surfaces between floor and ceiling, steeper than 45 degrees, are climbed, and only when
    // their face is flagged walkable.
    if (n.y > -Local::kfFLOOR_COS && n.y < Local::kfFLOOR_COS && bWalkable)
    {
        u = Tolva_AVector3(u.x, Local::kfCLIMB_Y, u.z);
        u.Normalise();
    }
    // A positive s means the direction already leaves the surface and stays as it is. For u =
    // (0.8, 0.6, 0) on a floor with n = (0, -1, 0), s is -0.6 and u becomes (0.8, -0.006, 0).
    const float s = u.Dot(n);
    if (s < 0.0f)
        u -= n * (Local::kfSLIDE_FACTOR * s);
    // The length is taken before normalising because the test below needs it. L is not shortened
    // by the turn, so the rest of the distance is spent in full along the new direction.
    const float l = u.Magnitude();
    if (l != 0.0f)
        u = u / l;
    if (l < Local::kfEND_SLIDE_LENGTH)
        return false;
    // From here on, contacts whose normal points along the move are skipped, so the surface just
    // left does not hold the shape back.
    rxSweep.bCulling = true;
    return rxSweep.L > 0.0f;
}

// --- the passes --------------------------------------------------------------

void Tolva_Physics_CandidateHit::Clear()
{
    // The normal and the triangle's corners keep old values, so they mean something only while
    // m_bHit and m_bTriangleHit are set.
    m_uFlags = 0;
    m_fDepth = 0.0f;
    m_fBackOff = 0.0f;
    m_bHit = false;
    m_bTriangleHit = false;
}

template <class S>
void Tolva_Physics_Functor_MovementEnvCollision::Execute(const S& rxShape) const
{
    Tolva_Physics_SweepPasses::SweepCachedFaces(rxShape, *m_pxCache, m_bBackFaceCulling, m_xSweep, true, *m_pxHit);
}

// Finds the first body met along the sweep. The shape pair is resolved in two steps: S is the
// query's shape, and the body then calls the per-body functor with its own hull type. The nearest
// hit so far stays in *m_pxHit.
template <class S>
void Tolva_Physics_Functor_MovementObjectCollision::Execute(const S& rxShape) const
{
    Tolva_Physics_CandidateHit xCandidate;
    for (const Tolva_Physics_Broadphase_Entry* pxEntry = m_pxBroadphaseQuery->GetFirst(); pxEntry;
         pxEntry = pxEntry->GetNext())
    {
        Tolva_Physics_RigidBodyInstance* const pxBody = pxEntry->GetBody();
        if (!pxBody || !m_pxQuery->ShouldTestBody(*pxBody))
            continue;
        // One record serves all the bodies, so the previous body's hit must be wiped or it would
        // be credited to this one.
        xCandidate.Clear();
        Tolva_Physics_Functor_MovementObjectCollision2<S> xPerBody(&rxShape, this, pxBody, &xCandidate);
        pxBody->ProcessConvexHull(xPerBody, Tolva_AVector3());
        if (!xCandidate.m_bHit)
            continue;
        const Tolva_Vector_3& rxNormal = xCandidate.m_xContactNormal;
        const float b = xCandidate.m_fBackOff;
        if (m_bBackFaceCulling && rxNormal.Dot(m_xSweep) > Tolva_Physics_SweepPasses::kfBODY_CULL)
            continue;
        // The back-off is the fraction of the sweep to go back from its end, so 1 - b is the
        // fraction travelled: b = 0.3 means 0.7, which loses to an earlier hit at 0.5. A back-off
        // of exactly 1 means contact at the start and is taken without comparing. Otherwise a tie
        // keeps the earlier body.
        if (b == 1.0f)
            m_pxHit->m_fTravelledFraction = 0.0f;
        else if (1.0f - b < m_pxHit->m_fTravelledFraction)
            m_pxHit->m_fTravelledFraction = 1.0f - b;
        else
            continue;
        m_pxHit->m_xContactNormal = Tolva_AVector3(rxNormal);
        m_pxHit->m_uFlags = xCandidate.m_uFlags;
        // Set explicitly because the caller copies this over the environment's face index, which
        // no longer applies once a body is nearer.
        m_pxHit->m_uFaceIndex = Tolva_Physics_SweepHit::kuNO_FACE;
        m_pxHit->m_bEdgeContact = false;
        m_pxHit->m_pxHitBody = pxBody;
    }
}

// --- one candidate body ------------------------------------------------------

template <class A>
void Tolva_Physics_Functor_MovementObjectCollision2<A>::Execute(const Tolva_ConvexHull_OBB& rxBody) const
{
    // A single primitive needs no comparison between parts, so the sweep writes straight into the
    // candidate the caller has just cleared.
    Tolva_Physics_SweepPasses::SweepPrimitive(*m_pxShape, rxBody, m_pxCaller->m_xSweep, *m_pxCandidate);
}

template <class A>
void Tolva_Physics_Functor_MovementObjectCollision2<A>::Execute(const Tolva_ConvexHull_Sphere& rxBody) const
{
    Tolva_Physics_SweepPasses::SweepPrimitive(*m_pxShape, rxBody, m_pxCaller->m_xSweep, *m_pxCandidate);
}

template <class A>
void Tolva_Physics_Functor_MovementObjectCollision2<A>::Execute(const Tolva_ConvexHull_Capsule& rxBody) const
{
    Tolva_Physics_SweepPasses::SweepPrimitive(*m_pxShape, rxBody, m_pxCaller->m_xSweep, *m_pxCandidate);
}

template <class A>
void Tolva_Physics_Functor_MovementObjectCollision2<A>::Execute(const Tolva_ConvexHull_Cylinder& rxBody) const
{
    Tolva_Physics_SweepPasses::SweepPrimitive(*m_pxShape, rxBody, m_pxCaller->m_xSweep, *m_pxCandidate);
}

template <class A>
void Tolva_Physics_Functor_MovementObjectCollision2<A>::Execute(const Tolva_ConvexHullUnion_CollisionMesh& rxMesh) const
{
    // The walk calls back with a polygon index only, so the mesh must be set before it starts. It
    // is cleared afterwards because rxMesh is only known to live for this call.
    m_pxMesh = &rxMesh;
    Tolva_Physics_QueryShapes::ForEachPolyNearSweep(*m_pxShape, rxMesh, m_pxCaller->m_xSweep, *this);
    m_pxMesh = nullptr;
}

template <class A>
void Tolva_Physics_Functor_MovementObjectCollision2<A>::Execute(const Tolva_ConvexHullUnion_CompoundProxy& rxProxy) const
{
    // Every part is tried: none ends the walk.
    Tolva_Physics_QueryShapes::ForEachCompoundPart(rxProxy, [this](const auto& rxPart) {
        // Each part competes with the hit already kept, so the candidate ends up with the most
        // relevant part whatever the order.
        this->DoTestForMostRelevant(rxPart);
        return false;
    });
}

template <class A>
void Tolva_Physics_Functor_MovementObjectCollision2<A>::operator()(unsigned int uPoly) const
{
    Tolva_Physics_QueryShapes::ForEachPolyTriangle(
        *m_pxMesh, uPoly, [this](const Tolva_Physics_Tri& rxTri, unsigned int u) { DoTestForTriangle(rxTri, u); });
}

template <class A>
void Tolva_Physics_Functor_MovementObjectCollision2<A>::DoTestForTriangle(const Tolva_Physics_Tri& rxTri,
                                                                        unsigned int uPoly) const
{
    // True only when this triangle replaced the kept hit. Writing the corners and flags in any
    // other case would pair them with another obstacle's normal and back-off.
    if (!DoTestForMostRelevant(rxTri.GetConvexHullTriangle()))
        return;
    // Must come after the hit is stored, since it changes the stored value. A triangle touched at
    // the start ends the query, whereas a primitive with a back-off of exactly 1 gives a fraction
    // of 0 and still lets the move turn.
    if (m_pxCandidate->m_fBackOff >= 1.0f)
        m_pxCandidate->m_fBackOff = Tolva_Physics_MovementQuery_Local::kfTRIANGLE_AT_START;
    m_pxCandidate->m_bTriangleHit = true;
    for (int i = 0; i < 3; ++i)
        m_pxCandidate->m_axTriangle[i] = rxTri.corners[i];
    m_pxCandidate->m_uFlags = m_pxMesh ? m_pxMesh->pxMesh->GetFlags(uPoly) : 0u;
}

// Tests one part against the best hit so far and stores it only if it wins; the return value tells
// the caller whether it did.
template <class A>
template <class T>
bool Tolva_Physics_Functor_MovementObjectCollision2<A>::DoTestForMostRelevant(const T& rxObstacle) const
{
    Tolva_Vector_3 xNormal;
    float b = 0.0f;
    float fDepth = 0.0f;
    if (!Tolva_Physics_SweepPasses::SweepMoreRelevant(*m_pxShape, rxObstacle, m_pxCaller->m_xSweep, *m_pxCandidate,
                                                      m_pxCaller->m_bBackFaceCulling, xNormal, b, fDepth))
        return false;
    Tolva_Physics_SweepPasses::KeepPartHit(*m_pxCandidate, xNormal, b, fDepth);
    return true;
}

// The four query shapes.
template void Tolva_Physics_Functor_MovementEnvCollision::Execute(const Tolva_ConvexHull_OBB&) const;
template void Tolva_Physics_Functor_MovementEnvCollision::Execute(const Tolva_ConvexHull_Sphere&) const;
template void Tolva_Physics_Functor_MovementEnvCollision::Execute(const Tolva_ConvexHull_Capsule&) const;
template void Tolva_Physics_Functor_MovementEnvCollision::Execute(const Tolva_ConvexHull_Cylinder&) const;
// The template bodies live in this source file, so another query shape needs its own line in each
// of the three groups or it will not link.
template void Tolva_Physics_Functor_MovementObjectCollision::Execute(const Tolva_ConvexHull_OBB&) const;
template void Tolva_Physics_Functor_MovementObjectCollision::Execute(const Tolva_ConvexHull_Sphere&) const;
template void Tolva_Physics_Functor_MovementObjectCollision::Execute(const Tolva_ConvexHull_Capsule&) const;
template void Tolva_Physics_Functor_MovementObjectCollision::Execute(const Tolva_ConvexHull_Cylinder&) const;
template class Tolva_Physics_Functor_MovementObjectCollision2<Tolva_ConvexHull_OBB>;
template class Tolva_Physics_Functor_MovementObjectCollision2<Tolva_ConvexHull_Sphere>;
template class Tolva_Physics_Functor_MovementObjectCollision2<Tolva_ConvexHull_Capsule>;
template class Tolva_Physics_Functor_MovementObjectCollision2<Tolva_ConvexHull_Cylinder>;
