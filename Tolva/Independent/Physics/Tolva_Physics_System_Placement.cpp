// Tolva_Physics_System's geometric questions that simulate nothing: whether a
// box, a turned box or a stack of spheres fits at a place, the line, segment
// and swept-sphere primitives the sphere groups and the bodies' contact
// search build on, and the particle mover.
//
// Each test reads the static environment through an environment cache of
// its own on the stack, filled for the region it needs and emptied (by its
// destructor) on every return path. A region the cache refuses (more than
// Tolva_Physics_EnvironmentCache::kfMaxExtent across, or not finite) holds
// no faces, so a placement test answers "not placeable" for it rather than
// reading an unknown region as free.
//
// Degenerate input gives a miss: parallel lines, a zero motion, a degenerate
// segment or triangle, a determinant within 0.00001 of zero, and positions,
// directions or lengths that are not finite. No primitive answers a NaN time
// with a hit.
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include "Tolva/Independent/Core/Maths/Tolva_OBB.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Environment.h"
#include "Tolva/Independent/Physics/Tolva_Physics_EnvironmentCache.h"
#include "Tolva/Independent/Physics/Tolva_Physics_PlacementQuery.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Physics/Tolva_Physics_SphereGroup.h"

#include <cmath>

namespace Tolva_Physics_System_Placement_Local
{
namespace
{
// Besides matching any flag bit, this value makes IsBlocking skip the flag lookup, so a face whose
// flags are all zero blocks as well.
constexpr uint16_t kuEveryFaceBlocks = 0xFFFFu;
// Compared with a determinant that grows with the direction's length and the triangle's area as
// well as the angle between them. For a unit direction square on to a right triangle with legs of
// 0.003 the determinant is 0.000009, which counts as parallel; with legs of 0.01 it is 0.0001,
// which does not.
constexpr float kfParallelDeterminant = 0.00001f;
// A squared distance: two points less than 0.001 apart count as the same mesh feature.
constexpr float kfFeatureMatchSqd = 0.000001f;

// Takes a face and a corner number from 0 to 2, unlike MeshVertex, which takes an index into the
// shared vertex array. Cached faces are read through this one, cached edges and vertices through
// the other.
Tolva_AVector3 FaceCorner(unsigned int uFace, unsigned int uCorner)
{
    const float* pf = Tolva_Physics_Environment::GetFaceVertex(uFace, uCorner);
    return Tolva_AVector3(pf[0], pf[1], pf[2]);
}

Tolva_AVector3 MeshVertex(unsigned int uVertex)
{
    // The array is flat, three floats to a vertex, so vertex 4 starts at float 12.
    const float* pf = &Tolva_Physics_Environment::s_xVertices[3u * uVertex];
    return Tolva_AVector3(pf[0], pf[1], pf[2]);
}

// A NaN fails both comparisons and comes back unchanged, so callers have to keep zero divisors out
// beforehand.
float Clamp01(float f) { return f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f); }

// a + t (b - a) with t the clamped projection of p; a when |b - a|^2 is at
// most fDegenerateSqd.
Tolva_AVector3 NearestOnSegment(const Tolva_AVector3& p, const Tolva_AVector3& a, const Tolva_AVector3& b,
                                float fDegenerateSqd, bool bStrictlyBelow)
{
    // For p = (1, 3, 0), a = (0, 0, 0) and b = (4, 0, 0) the dot product is 4 and the squared
    // length 16, so t is 0.25 and the result (1, 0, 0).
    const Tolva_AVector3 e = b - a;
    const float fLengthSqd = e.MagnitudeSqd();
    // With a limit of zero the comparison has to include equality, or a zero-length segment would
    // reach the division below. The strict form is for callers with a limit above zero.
    const bool bDegenerate = bStrictlyBelow ? fLengthSqd < fDegenerateSqd : fLengthSqd <= fDegenerateSqd;
    if (bDegenerate)
        return a;
    return a + e * Clamp01((p - a).Dot(e) / fLengthSqd);
}

// The cache holds the region asked for (a refused region holds nothing).
bool CacheHolds(const Tolva_Physics_EnvironmentCache& rxCache, const Tolva_Bounding_Box& rxBox)
{
    return rxCache.GetBox().Contains(rxBox);
}

// Tells whether a face counts as an obstacle under the caller's mask; sharing a single bit with
// the mask is enough.
bool IsBlocking(unsigned int uFace, uint16_t usBlockingFlags)
{
    return usBlockingFlags == kuEveryFaceBlocks || (Tolva_Physics_Environment::GetFaceFlags(uFace) & usBlockingFlags) != 0;
}

// Steps shared by both box placements: the bodies, then the faces the cache
// filled for rxCacheBox that the test says the shape meets.
template <class FaceTest>
bool IsBoxFree(const Tolva_OBB& rxBodyBox, const Tolva_Bounding_Box& rxCacheBox, uint16_t usFlagsToIgnore,
               int iHandleToIgnore, uint16_t usBlockingFlags, bool bTestStatic, bool bTestDynamic,
               const FaceTest& rxMeetsFace)
{
    // The two switches cover bodies only. The environment's faces further down are tested whatever
    // the switches say, so turning both off still leaves the environment in the answer.
    if (bTestDynamic && Tolva_Physics_System::DoesOBBIntersectDynamicObjects(rxBodyBox, iHandleToIgnore))
        return false;
    if (bTestStatic && Tolva_Physics_System::DoesOBBIntersectStaticObjects(rxBodyBox, iHandleToIgnore))
        return false;
    Tolva_Physics_EnvironmentCache xCache;
    // Both filters are set before Update, because Update is what gathers the faces.
    xCache.SetFlagsToIgnore(usFlagsToIgnore);
    xCache.SetFacesOnly(true);
    xCache.Update(rxCacheBox, 0.0f);
    // Without this check a refused region would give an empty face list, the loop would find
    // nothing, and the place would be reported free.
    if (!CacheHolds(xCache, rxCacheBox))
        return false;
    for (const Tolva_Physics_EnvironmentCache_Face* pxFace = xCache.GetFirstFace(); pxFace; pxFace = pxFace->m_pxNext)
    {
        // The flag test comes first because it is cheap and spares the geometric test for faces
        // that cannot block.
        if (IsBlocking(pxFace->m_uFace, usBlockingFlags) && rxMeetsFace(pxFace->m_uFace))
            return false;
    }
    return true;
}

// Step 5 of SweptSphereIntersectsTri: a ray from the feature point back
// along the motion against the sphere (slightly grown) at its start.
bool FeatureMeetsSphere(const Tolva_AVector3& rxPoint, const Tolva_AVector3& rxDirection,
                        const Tolva_AVector3& rxCentre, float fRadius, float& rfT)
{
    // The time the ray takes back to the sphere equals the time the sphere takes to reach the
    // point. With radius 1 at the origin, unit direction +x and the point at x = 5, the ray enters
    // the sphere at x = 1 after about 4; a centre moved by 4 has its surface at 5.
    return Tolva_Maths::RayIntersectsSphere(Tolva_Vector_3(rxPoint), Tolva_Vector_3(-rxDirection),
                                            Tolva_Vector_3(rxCentre), fRadius + 0.00001f, &rfT, false);
}

// Searches by position because the swept test is given its triangle as coordinates, with no vertex
// indices to compare. The walk is linear and the first match wins; null means the cache holds no
// such corner.
const Tolva_Physics_EnvironmentCache_Vertex* FindCachedVertex(const Tolva_Physics_EnvironmentCache& rxCache,
                                                              const Tolva_AVector3& rxPoint)
{
    for (const Tolva_Physics_EnvironmentCache_Vertex* pxVertex = rxCache.GetFirstVertex(); pxVertex;
         pxVertex = pxVertex->m_pxNext)
    {
        if ((MeshVertex(pxVertex->m_uVertex) - rxPoint).MagnitudeSqd() < kfFeatureMatchSqd)
            return pxVertex;
    }
    return nullptr;
}

// Matches an edge by the positions of its two ends, in either order, since the caller's triangle
// may run along the edge in the opposite direction to the stored one. Null means the cache holds
// no such edge.
const Tolva_Physics_EnvironmentCache_Edge* FindCachedEdge(const Tolva_Physics_EnvironmentCache& rxCache,
                                                          const Tolva_AVector3& rxA, const Tolva_AVector3& rxB)
{
    for (const Tolva_Physics_EnvironmentCache_Edge* pxEdge = rxCache.GetFirstEdge(); pxEdge; pxEdge = pxEdge->m_pxNext)
    {
        const Tolva_AVector3 xP = MeshVertex(pxEdge->m_auVertex[0]);
        const Tolva_AVector3 xQ = MeshVertex(pxEdge->m_auVertex[1]);
        const bool bSame = (xP - rxA).MagnitudeSqd() < kfFeatureMatchSqd && (xQ - rxB).MagnitudeSqd() < kfFeatureMatchSqd;
        const bool bReversed =
            (xP - rxB).MagnitudeSqd() < kfFeatureMatchSqd && (xQ - rxA).MagnitudeSqd() < kfFeatureMatchSqd;
        if (bSame || bReversed)
            return pxEdge;
    }
    return nullptr;
}
} // namespace
} // namespace Tolva_Physics_System_Placement_Local

// Placement without a turn: one world-aligned box serves as the body test, the cache region and
// the face test, so the three cannot disagree about the space being asked for.
bool Tolva_Physics_System::CanPlaceObjectAt(const Tolva_Vector_3& rxPosition, const Tolva_Collision_Object& rxShape,
                                            uint16_t usFlagsToIgnore, int iHandleToIgnore, uint16_t usBlockingFlags,
                                            bool bTestStatic, bool bTestDynamic)
{
    // A copy, so that the translation below leaves the shape's own box where it is.
    Tolva_Bounding_Box xBox = rxShape.GetBoundingBox();
    xBox.Translate(rxPosition);
    return Tolva_Physics_System_Placement_Local::IsBoxFree(
        Tolva_OBB::FromBoundingBox(xBox), xBox, usFlagsToIgnore, iHandleToIgnore, usBlockingFlags, bTestStatic,
        bTestDynamic, [&xBox](unsigned int uFace) { return Tolva_Physics_Environment::DoesFaceIntersectAABB(uFace, xBox); });
}

// Placement with a turn. Bodies and faces are tested against the turned box, while the cache,
// which works on world-aligned regions, is filled for a larger box around it.
bool Tolva_Physics_System::CanPlaceObjectAt(const Tolva_Vector_3& rxPosition, const Tolva_Matrix_3x3& rxOrientation,
                                            const Tolva_Collision_Object& rxShape, uint16_t usFlagsToIgnore,
                                            int iHandleToIgnore, uint16_t usBlockingFlags, bool bTestStatic,
                                            bool bTestDynamic)
{
    const Tolva_Bounding_Box& rxLocalBox = rxShape.GetBoundingBox();
    const Tolva_OBB xBodyBox = Tolva_OBB::FromBoundingBox(rxLocalBox, Tolva_AVector3(rxPosition),
                                                          Tolva_AMatrix3x3::FromMatrix3x3(rxOrientation));
    // The enclosure has to cover the whole turned box, or faces near its corners would never be
    // gathered. A 2 by 2 cross-section turned by 45 degrees needs about 2.83 by 2.83. The extra
    // faces this brings in do no harm, since the face test below uses the turned shape itself.
    Tolva_Bounding_Box xCacheBox = Tolva_Bounding_Box::FromOBB(rxLocalBox, rxOrientation, false);
    xCacheBox.Translate(rxPosition);
    return Tolva_Physics_System_Placement_Local::IsBoxFree(
        xBodyBox, xCacheBox, usFlagsToIgnore, iHandleToIgnore, usBlockingFlags, bTestStatic, bTestDynamic,
        [&](unsigned int uFace) {
            return Tolva_Physics_Environment::DoesFaceIntersectOBB(uFace, rxShape, rxPosition, rxOrientation);
        });
}

// Hands the question to a placement query rather than to IsBoxFree, so that the shape can be stood
// in for by a sphere, capsule or cylinder as well as by its box.
bool Tolva_Physics_System::CanPlaceObjectAt(const Tolva_Vector_3& rxPosition, const Tolva_Matrix_3x3& rxOrientation,
                                            const Tolva_Collision_Object& rxShape, Tolva_Physics_CollisionProxy eProxy,
                                            uint16_t usFlagsToIgnore, int iHandleToIgnore, uint16_t usBlockingFlags,
                                            bool bTestStatic, bool bTestDynamic)
{
    using Query = Tolva_Physics_PlacementQuery;
    // The starting value also serves the default case: any proxy not named in the switch is tested
    // as the oriented box.
    Query::TOLVA_PMQ_COLLISION_PROXY eQueryProxy = Query::PMQ_PROXY_OBB;
    switch (eProxy)
    {
    case COLLISION_PROXY_SPHERE:
        eQueryProxy = Query::PMQ_PROXY_SPHERE;
        break;
    case COLLISION_PROXY_CAPSULE:
        eQueryProxy = Query::PMQ_PROXY_CAPSULE;
        break;
    case COLLISION_PROXY_CYLINDER:
        eQueryProxy = Query::PMQ_PROXY_CYLINDER;
        break;
    default:
        break;
    }
    // The query's box is centred relative to the position.
    const Tolva_OBB xBox = Tolva_OBB::FromBoundingBox(rxShape.GetBoundingBox(), Tolva_AVector3(),
                                                      Tolva_AMatrix3x3::FromMatrix3x3(rxOrientation));
    // bTestDynamic fills three of the query's switches, so through this overload they can only be
    // turned on or off together.
    const Query xQuery(Tolva_AVector3(rxPosition), xBox, eQueryProxy, usFlagsToIgnore, iHandleToIgnore, usBlockingFlags,
                       bTestStatic, bTestDynamic, bTestDynamic, true, bTestDynamic, 0xFFFFFFFFu, 0xFFFFFFFFu);
    return Tolva_Physics_PlacementQuery_Results(xQuery).m_bIsFree;
}

// Places a box approximated by a group of spheres and allows them to sink into the environment by
// up to fTolerance. No bodies are tested and there is no blocking mask: every face left after
// usFlagsToIgnore can refuse the place. Faces are tested first, then edges, because a sphere can
// overlap a triangle's rim while its centre projects outside the triangle.
bool Tolva_Physics_System::CanPlaceSphereStackAt(const Tolva_Bounding_Box& rxBox, const Tolva_Vector_3& rxPosition,
                                                 uint16_t usFlagsToIgnore, float fTolerance)
{
    using namespace Tolva_Physics_System_Placement_Local;
    // The caller's box stays local; the copy is moved into the world. The local one is still
    // needed below for its centre.
    Tolva_Bounding_Box xWorldBox = rxBox;
    xWorldBox.Translate(rxPosition);
    const Tolva_OBB xBox = Tolva_OBB::FromBoundingBox(xWorldBox);
    const Tolva_Vector_3 xLocalCentre = rxBox.GetCentre();
    const Tolva_Physics_SphereGroup xGroup(xBox, xLocalCentre != Tolva_Vector_3());
    const float fRadius = xGroup.GetSphereRadius();
    const uint32_t uCount = xGroup.GetNumberOfSpheres();
    const Tolva_AVector3* pxCentres = xGroup.GetSphereCentres();

    // The world axis of the largest half extent, for the test along the stack.
    const Tolva_AVector3& rxHalf = xBox.halfExtents;
    // Z is the starting choice and wins every tie it takes part in; Y wins a tie with X. Half
    // extents of (0.5, 0.5, 0.3) therefore give Y, and three equal ones give Z. World axes will do
    // because the box is not turned.
    Tolva_AVector3 xStackAxis(0.0f, 0.0f, 1.0f);
    float fStackHalf = rxHalf.z;
    if (rxHalf.x > rxHalf.y && rxHalf.x > rxHalf.z)
    {
        xStackAxis = Tolva_AVector3(1.0f, 0.0f, 0.0f);
        fStackHalf = rxHalf.x;
    }
    else if (rxHalf.y >= rxHalf.x && rxHalf.y > rxHalf.z)
    {
        xStackAxis = Tolva_AVector3(0.0f, 1.0f, 0.0f);
        fStackHalf = rxHalf.y;
    }

    Tolva_Physics_EnvironmentCache xCache;
    xCache.SetFlagsToIgnore(usFlagsToIgnore);
    // The second loop walks the cache's edges, so faces alone are not enough here.
    xCache.SetFacesOnly(false);
    xCache.Update(xWorldBox, 0.1f);
    if (!CacheHolds(xCache, xWorldBox))
        return false;

    for (const Tolva_Physics_EnvironmentCache_Face* pxFace = xCache.GetFirstFace(); pxFace; pxFace = pxFace->m_pxNext)
    {
        const Tolva_AVector3 xA = FaceCorner(pxFace->m_uFace, 0);
        const Tolva_AVector3 xB = FaceCorner(pxFace->m_uFace, 1);
        const Tolva_AVector3 xC = FaceCorner(pxFace->m_uFace, 2);
        // Unit length matters: it makes the ray times below plain distances that can be compared
        // with the radius.
        const Tolva_AVector3 xNormal = (xB - xA).Cross(xC - xA).GetNormalised();
        bool bFront = false;
        float fT = 0.0f;
        for (uint32_t u = 0; u < uCount; ++u)
        {
            // A ray along the normal finds how far the centre is from the face, and fabs lets the
            // face lie on either side of it. With radius 0.5 and a face 0.4 away the sphere is 0.1
            // deep: too much for a tolerance of 0.05, acceptable for 0.2.
            if (RayIntersectsTri(pxCentres[u], -xNormal, xA, xB, xC, bFront, fT) && fRadius - std::fabs(fT) > fTolerance)
                return false;
        }
        // Looks for a face that crosses the line through the stack, which may pass between sphere
        // centres without lying under any of them. With a half length of 1.0 and a crossing 0.7
        // from the centre, 0.3 of the stack lies beyond the face. A single sphere has no such line
        // to test.
        if (uCount > 1 && RayIntersectsTri(xBox.centre, xStackAxis, xA, xB, xC, bFront, fT) &&
            fStackHalf - std::fabs(fT) > fTolerance)
            return false;
    }
    for (const Tolva_Physics_EnvironmentCache_Edge* pxEdge = xCache.GetFirstEdge(); pxEdge; pxEdge = pxEdge->m_pxNext)
    {
        const Tolva_AVector3 xA = MeshVertex(pxEdge->m_auVertex[0]);
        const Tolva_AVector3 xB = MeshVertex(pxEdge->m_auVertex[1]);
        for (uint32_t u = 0; u < uCount; ++u)
        {
            Tolva_AVector3 xNearest;
            // The nearest point is clamped to the edge, so the edge's end vertices are covered
            // here too and need no loop of their own.
            GetNearestPointOnLineSegment(xA, xB, pxCentres[u], xNearest);
            const float fDistanceSqd = (pxCentres[u] - xNearest).MagnitudeSqd();
            // Comparing squares first means the square root is taken only for spheres that reach
            // the edge.
            if (fDistanceSqd > 0.0f && fDistanceSqd < fRadius * fRadius && fRadius - std::sqrt(fDistanceSqd) > fTolerance)
                return false;
        }
    }
    return true;
}

// Treats the input as a line, not a ray that starts at the origin: the time may be negative, and
// callers either take fabs or test the sign. Times are in multiples of rxDirection, so they are
// distances only for a unit direction. On a miss both outputs keep their old values.
bool Tolva_Physics_System::RayIntersectsTri(const Tolva_AVector3& rxOrigin, const Tolva_AVector3& rxDirection,
                                            const Tolva_AVector3& rxA, const Tolva_AVector3& rxB,
                                            const Tolva_AVector3& rxC, bool& rbFrontFacing, float& rfT)
{
    // The shared ray test only refuses determinants within 1e-7 of zero;
    // these callers want lines that nearly graze the plane left out too.
    const float fDet = (rxB - rxA).Dot(rxDirection.Cross(rxC - rxA));
    // Written as a negated comparison so that a NaN determinant, which fails every comparison, is
    // refused too. The other negated tests in these primitives work the same way.
    if (!(std::fabs(fDet) >= Tolva_Physics_System_Placement_Local::kfParallelDeterminant))
        return false;
    bool bFront = false;
    const float fT = Tolva_Maths::RayIntersectsTri(rxOrigin, rxDirection, rxA, rxB, rxC, bFront);
    if (fT == Tolva_Maths::kfNoHit || !std::isfinite(fT))
        return false;
    rbFrontFacing = bFront;
    rfT = fT;
    return true;
}

// Only a segment of exactly zero length collapses to rxA here; ClampToEdge does so for any segment
// shorter than 0.001.
void Tolva_Physics_System::GetNearestPointOnLineSegment(const Tolva_AVector3& rxA, const Tolva_AVector3& rxB,
                                                        const Tolva_AVector3& rxPoint, Tolva_AVector3& rxOut)
{
    rxOut = Tolva_Physics_System_Placement_Local::NearestOnSegment(rxPoint, rxA, rxB, 0.0f, false);
}

Tolva_AVector3 Tolva_Physics_System::ClampToEdge(const Tolva_AVector3& rxPoint, const Tolva_AVector3& rxA,
                                                 const Tolva_AVector3& rxB)
{
    return Tolva_Physics_System_Placement_Local::NearestOnSegment(rxPoint, rxA, rxB, 0.000001f, true);
}

// Finds where two lines come closest, as fractions rfS along P and rfT along Q, and succeeds only
// when both lie strictly between the ends. For P from (0,0,0) to (2,0,0) and Q from (1,-1,1) to
// (1,1,1) both are 0.5, giving (1,0,0) and (1,0,1). Parallel lines leave the outputs unset; a
// closest point outside the segments still writes them, so they mean a crossing only with a true
// result.
bool Tolva_Physics_System::SmallestVectorBetweenTwoLines(const Tolva_AVector3& rxP0, const Tolva_AVector3& rxP1,
                                                         const Tolva_AVector3& rxQ0, const Tolva_AVector3& rxQ1,
                                                         float& rfS, float& rfT)
{
    const Tolva_AVector3 d1 = rxP1 - rxP0;
    const Tolva_AVector3 d2 = rxQ1 - rxQ0;
    const Tolva_AVector3 r = rxP0 - rxQ0;
    const float a = d1.Dot(d1);
    const float e = d2.Dot(d2);
    const float b = d1.Dot(d2);
    // Equals the product of the squared lengths times the squared sine of the angle between the
    // lines, so short segments as well as parallel ones bring it towards zero.
    const float fDenominator = a * e - b * b;
    // Parallel (or degenerate, or not finite).
    if (!(fDenominator > 0.00001f))
        return false;
    const float f = d2.Dot(r);
    const float c = d1.Dot(r);
    rfS = (b * f - e * c) / fDenominator;
    rfT = (a * f - b * c) / fDenominator;
    return rfS > 0.0f && rfS < 1.0f && rfT > 0.0f && rfT < 1.0f;
}

// Always yields a distance, also for parallel segments and for segments that are single points, by
// clamping s on the first and t on the second and solving one again whenever the other had to be
// clamped.
float Tolva_Physics_System::SquaredDistanceBetweenLineSegments(const Tolva_AVector3& rxP0, const Tolva_AVector3& rxP1,
                                                               const Tolva_AVector3& rxQ0, const Tolva_AVector3& rxQ1)
{
    using Tolva_Physics_System_Placement_Local::Clamp01;
    const Tolva_AVector3 d1 = rxP1 - rxP0;
    const Tolva_AVector3 d2 = rxQ1 - rxQ0;
    const Tolva_AVector3 r = rxP0 - rxQ0;
    const float a = d1.Dot(d1);
    const float e = d2.Dot(d2);
    const float f = d2.Dot(r);
    float s = 0.0f;
    float t = 0.0f;
    // Both segments are points. This has to be settled first, since the next branch divides by e.
    if (a <= 0.0f && e <= 0.0f)
        return r.Dot(r);
    if (a <= 0.0f)
        t = Clamp01(f / e);
    else
    {
        const float c = d1.Dot(r);
        if (e <= 0.0f)
            s = Clamp01(-c / a);
        else
        {
            const float b = d1.Dot(d2);
            const float fDenominator = a * e - b * b;
            // Parallel segments have no single closest pair, so s starts at 0 and the clamping of
            // t corrects it. For P from x = 0 to 1 and Q from x = 2 to 3, t comes out as -2 and is
            // clamped to 0, then s becomes 2 and is clamped to 1, for a squared distance of 1.
            s = fDenominator < 0.00001f ? 0.0f : Clamp01((b * f - c * e) / fDenominator);
            // Left unclamped on purpose: whether it falls below 0 or above 1 decides which end of
            // the second segment s is solved for again.
            t = (b * s + f) / e;
            if (t < 0.0f)
            {
                t = 0.0f;
                s = Clamp01(-c / a);
            }
            else if (t > 1.0f)
            {
                t = 1.0f;
                // The projection of the second segment's far end onto the first, as -c / a is for
                // its near end.
                s = Clamp01((b - c) / a);
            }
        }
    }
    const Tolva_AVector3 xGap = (rxP0 + d1 * s) - (rxQ0 + d2 * t);
    return xGap.Dot(xGap);
}

// Solves for the time at which the centre is exactly one radius from the point. rfT is input as
// well as output: it holds the latest time accepted and must be set before the call. It and
// rxContact change only on a hit.
bool Tolva_Physics_System::SweptSphereVsPoint(float fRadius, const Tolva_AVector3& rxCentre,
                                              const Tolva_AVector3& rxMotion, const Tolva_AVector3& rxPoint,
                                              Tolva_AVector3& rxContact, float& rfT)
{
    const float a = rxMotion.Dot(rxMotion);
    if (!(std::fabs(a) >= 0.000001f))
        return false;
    const Tolva_AVector3 xOffset = rxCentre - rxPoint;
    const float b = 2.0f * rxMotion.Dot(xOffset);
    const float fDisc = b * b - 4.0f * a * (xOffset.Dot(xOffset) - fRadius * fRadius);
    if (!(fDisc >= 0.0f))
        return false;
    // The smaller root is the first touch. With radius 1 at the origin, motion (10,0,0) and the
    // point at (5,0,0), a is 100, b is -100 and the discriminant 400, so t0 is (100 - 20) / 200 =
    // 0.4, with the centre at x = 4. A sphere that already overlaps the point has a negative
    // smaller root and gives no hit.
    const float t0 = (-b - std::sqrt(fDisc)) / (2.0f * a);
    if (!(t0 >= 0.0f && t0 <= rfT))
        return false;
    rfT = t0;
    rxContact = rxPoint;
    return true;
}

// Tests the inside of the edge only; the ends are left to SweptSphereVsPoint. Unlike there, rfT is
// purely an output and its old value sets no limit.
bool Tolva_Physics_System::SweptSphereVsLineSegment(float fRadius, const Tolva_AVector3& rxCentre,
                                                    const Tolva_AVector3& rxMotion, const Tolva_AVector3& rxA,
                                                    const Tolva_AVector3& rxB, Tolva_AVector3& rxContact, float& rfT)
{
    const Tolva_AVector3 e = rxB - rxA;
    const float ee = e.Dot(e);
    if (!(ee > 0.0f))
        return false;
    // |m + d t|^2 - ((m + d t).e)^2 / e.e = r^2, the centre's distance from
    // the line through a and b.
    const Tolva_AVector3 m = rxCentre - rxA;
    // For a segment from (0,0,0) to (4,0,0), radius 1 at (1,5,0) and motion (0,-8,0), the terms
    // are qa = 64, qb = -80 and qc = 24. The first root is 0.5 and fAlong is 4 / 16 = 0.25, so the
    // contact is (1,0,0).
    const float md = m.Dot(rxMotion);
    const float me = m.Dot(e);
    const float de = rxMotion.Dot(e);
    const float qa = rxMotion.Dot(rxMotion) - de * de / ee;
    const float qb = 2.0f * (md - me * de / ee);
    const float qc = m.Dot(m) - me * me / ee - fRadius * fRadius;
    // qa is the squared part of the motion across the edge. Near zero the sphere slides parallel
    // to it, its distance from the line does not change, and there is no time to solve for.
    if (!(std::fabs(qa) >= 0.000001f))
        return false;
    const float fDisc = qb * qb - 4.0f * qa * qc;
    if (!(fDisc >= 0.0f))
        return false;
    const float fRoot = std::sqrt(fDisc);
    // Earlier time first, so the loop returns the first root that lies within the motion and on
    // the segment.
    const float afTimes[2] = {(-qb - fRoot) / (2.0f * qa), (-qb + fRoot) / (2.0f * qa)};
    for (float fTime : afTimes)
    {
        if (!(fTime >= 0.0f && fTime <= 1.0f))
            continue;
        const float fAlong = (me + de * fTime) / ee;
        if (!(fAlong >= 0.0f && fAlong <= 1.0f))
            continue;
        const Tolva_AVector3 xContact = rxA + e * fAlong;
        // Touching at the start while already moving away is no contact.
        if (fTime == 0.0f && (rxCentre - xContact).Dot(rxMotion) > 0.0f)
            return false;
        rxContact = xContact;
        rfT = fTime;
        return true;
    }
    return false;
}

bool Tolva_Physics_System::SweptSphereVsEdge(float fRadius, const Tolva_AVector3& rxCentre,
                                             const Tolva_AVector3& rxMotion, const Tolva_AVector3& rxA,
                                             const Tolva_AVector3& rxB, Tolva_AVector3& rxContact, float& rfT)
{
    // The whole motion is the first limit, needed by the point tests if the segment test misses.
    // On a complete miss rfT stays 1.
    rfT = 1.0f;
    // The segment goes first because it overwrites rfT without looking at it. The point tests then
    // use that time as their limit, so an end replaces the contact only if it is met no later.
    bool bHit = SweptSphereVsLineSegment(fRadius, rxCentre, rxMotion, rxA, rxB, rxContact, rfT);
    bHit |= SweptSphereVsPoint(fRadius, rxCentre, rxMotion, rxA, rxContact, rfT);
    bHit |= SweptSphereVsPoint(fRadius, rxCentre, rxMotion, rxB, rxContact, rfT);
    return bHit;
}

// Finds the touch with the face's plane first and, if that point lies outside the triangle, tries
// the nearest edge or corner. rxNormal must be unit length and agree with the winding of A, B and
// C. rfT counts multiples of rxDirection and is not held to the range from 0 to fLength, so the
// caller has to check it. rbPlane can be true when the result is false: the plane was met but not
// the triangle.
bool Tolva_Physics_System::SweptSphereIntersectsTri(const Tolva_AVector3& rxCentre, const Tolva_AVector3& rxDirection,
                                                    float fRadius, const Tolva_AVector3& rxA, const Tolva_AVector3& rxB,
                                                    const Tolva_AVector3& rxC, const Tolva_AVector3& rxNormal,
                                                    const Tolva_Physics_EnvironmentCache* pxCache, float fLength,
                                                    bool& rbPlane, float& rfT, bool& rbFeatureHit,
                                                    Tolva_AVector3& rxContactNormal,
                                                    const Tolva_Physics_EnvironmentCache_Edge** ppxEdge)
{
    using namespace Tolva_Physics_System_Placement_Local;
    rbPlane = false;
    rbFeatureHit = false;
    // The face's normal stands unless the contact is on an edge or corner that the cache holds.
    rxContactNormal = rxNormal;
    // Ends up non-null only for a contact on a cached edge; a corner contact leaves it null.
    if (ppxEdge)
        *ppxEdge = nullptr;
    const float fApproach = rxNormal.Dot(rxDirection);
    // Moving away from the face or along it (or nothing defined).
    if (!(fApproach < -0.00001f))
        return false;
    // Where the sphere first touches the face's plane.
    const float fT = (rxNormal.Dot(rxCentre - rxA) - fRadius) / -fApproach;
    if (!std::isfinite(fT))
        return false;
    rbPlane = true;
    rfT = fT;
    // The point of the sphere that meets the plane. For a plane at y = 0 with its normal up,
    // radius 1 at y = 5 and direction (0,-1,0), fT is 4 and the point is at y = 5 - 1 - 4 = 0.
    const Tolva_AVector3 xTouch = rxCentre - rxNormal * fRadius + rxDirection * fT;

    const Tolva_AVector3* apxCorner[3] = {&rxA, &rxB, &rxC};
    bool abOutside[3];
    int iOutside = 0;
    for (int i = 0; i < 3; ++i)
    {
        const Tolva_AVector3& rxStart = *apxCorner[i];
        const Tolva_AVector3& rxEnd = *apxCorner[(i + 1) % 3];
        // The edge crossed with the normal points out of the triangle in its plane. From A =
        // (0,0,0) to B = (1,0,0) with normal (0,0,1) it gives (0,-1,0), away from a C at (0,1,0).
        // A reversed normal would swap inside and outside. A touch on the edge itself counts as
        // inside.
        abOutside[i] = (rxEnd - rxStart).Cross(rxNormal).Dot(xTouch - rxStart) >= 0.00001f;
        iOutside += abOutside[i] ? 1 : 0;
    }
    if (iOutside == 0)
        return true;

    Tolva_AVector3 xContactPoint;
    if (iOutside >= 2)
    {
        // The corner shared by the two edges it lies outside.
        xContactPoint = abOutside[0] && abOutside[1] ? rxB : (abOutside[0] && abOutside[2] ? rxA : rxC);
        rbFeatureHit = FeatureMeetsSphere(xContactPoint, rxDirection, rxCentre, fRadius, rfT);
        // With no cache there is no telling a real corner from a seam between faces, so the hit is
        // reported with the face's normal.
        if (!pxCache || !rbFeatureHit)
            return rbFeatureHit;
        // The corner is not among the cache's vertices: still a hit, but the normal stays that of
        // the face.
        if (!FindCachedVertex(*pxCache, xContactPoint))
            return true;
    }
    else
    {
        const int iEdge = abOutside[0] ? 0 : (abOutside[1] ? 1 : 2);
        const Tolva_AVector3& rxStart = *apxCorner[iEdge];
        const Tolva_AVector3& rxEnd = *apxCorner[(iEdge + 1) % 3];
        // The edge's nearest point to the plane touch, tried first as a fixed point.
        xContactPoint = ClampToEdge(xTouch, rxStart, rxEnd);
        rbFeatureHit = FeatureMeetsSphere(xContactPoint, rxDirection, rxCentre, fRadius, rfT);
        // On a slanting motion the sphere can pass this point and still meet the edge elsewhere,
        // so the whole edge is swept before giving up.
        if (!rbFeatureHit)
        {
            Tolva_AVector3 xSegmentContact;
            float fSegmentT = 0.0f;
            // This test takes a complete motion and answers with a fraction of it, hence the
            // scaling by fLength here and again on the time below.
            rbFeatureHit = SweptSphereVsLineSegment(fRadius, rxCentre, rxDirection * fLength, rxStart, rxEnd,
                                                    xSegmentContact, fSegmentT);
            if (rbFeatureHit)
                rfT = fSegmentT * fLength;
        }
        if (!pxCache || !rbFeatureHit)
            return rbFeatureHit;
        const Tolva_Physics_EnvironmentCache_Edge* pxEdge = FindCachedEdge(*pxCache, rxStart, rxEnd);
        if (!pxEdge)
            return true;
        if (ppxEdge)
            *ppxEdge = pxEdge;
    }
    // A real edge or corner of the environment: the normal points from it to
    // the sphere's centre at the contact.
    Tolva_AVector3 xFromFeature = rxCentre + rxDirection * rfT - xContactPoint;
    xFromFeature.Normalise();
    rxContactNormal = xFromFeature;
    return true;
}

// Moves a point through one time step, bouncing it off the front of faces in at most two passes.
// Position and velocity are worked on as copies and written back together at the end, so the early
// return leaves both untouched. The result tells whether any pass met a face.
bool Tolva_Physics_System::MoveParticle(Tolva_Vector_3& rxPosition, Tolva_Vector_3& rxVelocity, float fTimeStep,
                                        float fBounce, float fFriction)
{
    using namespace Tolva_Physics_System_Placement_Local;
    Tolva_AVector3 xPosition(rxPosition);
    Tolva_AVector3 xVelocity(rxVelocity);
    // Nothing defined to move: the particle stays as it is.
    if (!Tolva_IsFinite(xPosition) || !Tolva_IsFinite(xVelocity) || !std::isfinite(fTimeStep) || !std::isfinite(fBounce) ||
        !std::isfinite(fFriction))
        return false;
    Tolva_AVector3 xMotion = xVelocity * fTimeStep;
    // The box around the start and end of a move; fmin and fmax order the bounds whichever way the
    // motion runs on each axis.
    auto SpanOf = [](const Tolva_AVector3& rxFrom, const Tolva_AVector3& rxMove) {
        const Tolva_AVector3 xTo = rxFrom + rxMove;
        return Tolva_Bounding_Box(std::fmin(rxFrom.x, xTo.x), std::fmax(rxFrom.x, xTo.x), std::fmin(rxFrom.y, xTo.y),
                                  std::fmax(rxFrom.y, xTo.y), std::fmin(rxFrom.z, xTo.z), std::fmax(rxFrom.z, xTo.z));
    };
    Tolva_Physics_EnvironmentCache xCache;
    xCache.SetFlagsToIgnore(Tolva_Physics_Environment::kuLeftOutOfCaches);
    xCache.SetFacesOnly(true);
    xCache.Update(SpanOf(xPosition, xMotion), 0.0f);

    // One part cancels the velocity into the face and fBounce parts send it back, so a bounce of 0
    // leaves only sliding and 1 a full reflection.
    const float fRebound = fBounce + 1.0f;
    // The cap leaves at least a hundredth of the sliding speed, so strong friction or a long step
    // cannot reverse it: a step of 0.5 with friction 4 would give 2 and is held to 0.99.
    const float fDrag = fTimeStep * fFriction < 0.99f ? fTimeStep * fFriction : 0.99f;
    bool bHit = false;
    for (int iPass = 0; iPass < 2; ++iPass)
    {
        // The whole motion. As xMotion is also the ray's direction, hit times are fractions of it,
        // and faces at 1 or beyond are out of reach.
        float fT = 1.0f;
        const Tolva_Physics_EnvironmentCache_Face* pxFirst = xCache.GetFirstFace();
        if (pxFirst)
        {
            unsigned int uHitFace = 0;
            bool bFound = false;
            // Keeps the earliest hit. Faces met from behind are passed over, so a particle can
            // leave through the back of a face.
            for (const Tolva_Physics_EnvironmentCache_Face* pxFace = pxFirst; pxFace; pxFace = pxFace->m_pxNext)
            {
                bool bFront = false;
                float fFaceT = 0.0f;
                if (RayIntersectsTri(xPosition, xMotion, FaceCorner(pxFace->m_uFace, 0), FaceCorner(pxFace->m_uFace, 1),
                                     FaceCorner(pxFace->m_uFace, 2), bFront, fFaceT) &&
                    bFront && fFaceT >= 0.0f && fFaceT < fT)
                {
                    fT = fFaceT;
                    uHitFace = pxFace->m_uFace;
                    bFound = true;
                }
            }
            if (bFound)
            {
                const Tolva_AVector3 xA = FaceCorner(uHitFace, 0);
                const Tolva_AVector3 xNormal =
                    (FaceCorner(uHitFace, 1) - xA).Cross(FaceCorner(uHitFace, 2) - xA).GetNormalised();
                // With normal (0,1,0), velocity (3,-4,0), bounce 0.5 and drag 0.1, fAlong is -4
                // and the sliding part (3,0,0). Drag takes off 0.3 along x and the rebound adds
                // 1.5 * 4 = 6 along y, giving (2.7, 2, 0).
                const float fAlong = xNormal.Dot(xVelocity);
                // Friction on the sliding part, the part into the face
                // reflected with the bounce.
                xVelocity = xVelocity - (xVelocity - xNormal * fAlong) * fDrag - xNormal * (fRebound * fAlong);
                // The motion is turned by the same rebound as the velocity but without the drag.
                xMotion = xMotion - xNormal * (fRebound * xNormal.Dot(xMotion));
                bHit = true;
                fT -= 0.01f;
            }
        }
        // A hit within the first hundredth of the motion leaves fT at or below zero, and the
        // particle stays in place for this pass.
        if (fT > 0.0f)
            xPosition += xMotion * fT;
        // A pass without a hit leaves fT at 1 and ends here, as does a hit in roughly the last
        // tenth of the motion.
        if (fT > 0.9f)
            break;
        // The faces held were gathered for the old span. The turned motion leads elsewhere, so the
        // next pass needs the region around its own path.
        xCache.Update(SpanOf(xPosition, xMotion), 0.0f);
    }
    rxPosition = Tolva_Vector_3(xPosition);
    rxVelocity = Tolva_Vector_3(xVelocity);
    return bHit;
}
