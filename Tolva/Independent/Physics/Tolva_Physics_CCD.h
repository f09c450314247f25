#pragma once
// Tolva_Physics_CCD: the narrow phase's stateless geometric routines.
//
// Contact points: once a convex test has produced a contact normal n, the
// supporting features of the two shapes (a vertex, an edge or a face) are
// taken along n (the first shape's with n, the second's with -n, each being
// the feature furthest against the direction given) and projected or clipped
// against each other, giving matched pairs: entry i of the first array and
// entry i of the second are the two ends of one contact.
//
//   Tolva_Physics_CCD::ContactPoints axA, axB;
//   unsigned int uCount = Tolva_Physics_CCD::FindContactPointsFromSupportFeatures(axA, axB, rxA, rxB, n);
//   if (uCount == 0) { ... one pair from the first vertex of each feature ... }
//
// Separating-axis tests on oriented boxes, spheres and triangles: penetration
// depth and axis, time of first contact along a sweep, plain overlap.
// Candidate axes shorter than sqrt(0.001) (crosses of nearly parallel
// directions) are skipped; the others are used normalised.
//
// Output arrays hold kMaxContactPoints points; the types carry the bound.
// Bad input (boxes, spheres or triangles with coordinates that are not finite
// numbers, negative half extents or radii, triangles without area, zero or
// non-finite normals) ends in a defined miss: no pairs, no contact, nothing
// that is not a number written.
//
// Threads: any; nothing is shared and nothing is allocated.

class Tolva_AVector3;
class Tolva_OBB;
struct Tolva_ConvexHull_Capsule;
struct Tolva_ConvexHull_Sphere;
class Tolva_Physics_RigidBodyInstance;
class Tolva_Physics_Tri;

class Tolva_Physics_CCD
{
public:
    static constexpr unsigned int kMaxContactPoints = 8;
    // Candidate axes of the box-triangle tests: box axis x triangle edge (9),
    // the box's axes (3), the triangle's normal (slot 12).
    static constexpr unsigned int kBoxTriAxes = 13;
    // Answers of FindTimeOfIntersection_SweptOBBVsTri besides a time in [0, 1).
    static constexpr float kSweepMissed = 2.0f;
    static constexpr float kSweepStartsOverlapping = -1.0f;

    using ContactPoints = Tolva_AVector3[kMaxContactPoints];

    // --- Contact points --------------------------------------------------

    // Pairs between body A's feature along rxNormal and body B's along
    // -rxNormal; 0 when none (the caller then pairs the features' first
    // vertices). Handles vertex, edge and quadrilateral-face features; a
    // three-point feature of a body gives 0.
    static unsigned int FindContactPointsFromSupportFeatures(ContactPoints& rxPointsA, ContactPoints& rxPointsB,
                                                             const Tolva_Physics_RigidBodyInstance& rxBodyA,
                                                             const Tolva_Physics_RigidBodyInstance& rxBodyB,
                                                             const Tolva_AVector3& rxNormal);
    // The same pairing for two features already found (counts 1, 2 or 4;
    // any other count gives 0).
    static unsigned int FindContactPointsFromFeatures(ContactPoints& rxPointsA, ContactPoints& rxPointsB,
                                                      const Tolva_AVector3* pxFeatureA, unsigned int uCountA,
                                                      const Tolva_AVector3* pxFeatureB, unsigned int uCountB);

    // Body against a triangle, points on both: the body's feature along
    // rxNormal against the triangle's along -rxNormal. Faces of 3 and 4
    // points both count as faces here.
    static unsigned int FindContactPoints_PrimitiveVsTri(ContactPoints& rxPointsA, ContactPoints& rxPointsTri,
                                                         const Tolva_Physics_RigidBodyInstance& rxBody,
                                                         const Tolva_Physics_Tri& rxTri,
                                                         const Tolva_AVector3& rxNormal);
    // The same for a feature already found (uFeatureCount 1 to 4).
    static unsigned int FindContactPoints_PrimitiveVsTri(ContactPoints& rxPointsA, ContactPoints& rxPointsTri,
                                                         unsigned int uFeatureCount, const Tolva_AVector3* pxFeature,
                                                         const Tolva_Physics_Tri& rxTri,
                                                         const Tolva_AVector3& rxNormal);
    // Points on the primitive only: the feature (uFeatureCount 1 to 4 points)
    // against the triangle's feature along -rxNormal.
    static unsigned int FindContactPoints_PrimitiveVsTri(ContactPoints& rxPoints, unsigned int uFeatureCount,
                                                         const Tolva_AVector3* pxFeature,
                                                         const Tolva_Physics_Tri& rxTri,
                                                         const Tolva_AVector3& rxNormal);
    // Points on the body only: its feature along rxNormal, then as above.
    static unsigned int FindContactPoints_PrimitiveVsTri(ContactPoints& rxPoints,
                                                         const Tolva_Physics_RigidBodyInstance& rxBody,
                                                         const Tolva_Physics_Tri& rxTri,
                                                         const Tolva_AVector3& rxNormal);

    // Points on a round shape (Tolva_ConvexHull_Sphere or _Capsule) against
    // a triangle along the contact normal rxNormal (from the triangle towards
    // the shape): a sphere's point nearest the triangle, a capsule's deeper
    // end (both ends when its axis lies within 0.001 of square to the
    // normal), each pushed out by the radius against the normal, then matched
    // against the triangle as FindContactPoints_PrimitiveVsTri does.
    template <class S>
    static unsigned int FindContactPoints_ConvexHullVsTri(ContactPoints& rxPoints, const S& rxShape,
                                                          const Tolva_Physics_Tri& rxTri,
                                                          const Tolva_AVector3& rxNormal);

    // --- Separating-axis tests -------------------------------------------

    // Overlap of two boxes: depth of least penetration over the 15 axes and
    // that axis, pointing from B towards A. False when apart.
    static bool FindPenetration_OBBVsOBB(const Tolva_OBB& rxA, const Tolva_OBB& rxB, float& rfDepth,
                                         Tolva_AVector3& rxAxis);
    // Sphere against the front of a triangle: depth, the unit normal from the
    // triangle towards the centre (the face normal when the centre lies on
    // the triangle) and the triangle's closest point. False when apart or
    // when the centre is behind the triangle.
    static bool FindPenetration_SphereVsTri(const Tolva_Physics_Tri& rxTri, const Tolva_AVector3& rxCentre,
                                            float fRadius, float& rfDepth, Tolva_AVector3& rxNormal,
                                            Tolva_AVector3& rxClosestPoint);
    // Box A moving by t * rxDisplacement (t in [0, 1]) against a fixed box B.
    // True only for a first contact strictly earlier than rfTime, which it
    // then becomes (so a series of calls keeps the earliest), with the axis
    // of contact pointing from B towards A. Boxes overlapping from the start:
    // false when bFailWhenOverlapping, else time 0 and the axis against the
    // displacement.
    static bool FindTimeOfIntersection_SweptOBBVsOBB(const Tolva_OBB& rxA, const Tolva_OBB& rxB,
                                                     const Tolva_AVector3& rxDisplacement, float& rfTime,
                                                     Tolva_AVector3& rxAxis, bool bFailWhenOverlapping);
    // A box moving by t * rxDisplacement against a fixed triangle. Answers
    // kSweepMissed, kSweepStartsOverlapping, or the time of first contact in
    // [0, 1) with the axis (from the triangle towards the box) and whether
    // the contact is off the face itself (an edge). ruAxisIndex is the axis
    // slot tried first and receives the slot that separated, so a caller that
    // keeps it tries that axis first next time; a slot past the last starts
    // at slot 0. With bFrontOnly, a box moving along or away from the front
    // misses.
    static float FindTimeOfIntersection_SweptOBBVsTri(const Tolva_OBB& rxBox, const Tolva_AVector3& rxDisplacement,
                                                      const Tolva_Physics_Tri& rxTri, Tolva_AVector3& rxAxis,
                                                      unsigned int& ruAxisIndex, bool& rbEdgeContact, bool bFrontOnly);
    // Box against triangle over the 13 axes: depth and axis (from the
    // triangle towards the box) of least penetration; true only when the box
    // penetrates from the triangle's front (depth and axis are written for a
    // box behind it too).
    static bool DoesOBBIntersectTri(const Tolva_OBB& rxBox, const Tolva_Physics_Tri& rxTri, float& rfDepth,
                                    Tolva_AVector3& rxAxis);
    // Plain overlap, either side.
    static bool DoesOBBIntersectTri(const Tolva_OBB& rxBox, const Tolva_Physics_Tri& rxTri);
    // Box against sphere: depth and the unit normal from the sphere's centre
    // into the box (a centre inside takes the axis of least penetration).
    // Nothing is written when apart.
    static bool DoesOBBIntersectSphere(const Tolva_OBB& rxBox, const Tolva_AVector3& rxCentre, float fRadius,
                                       float& rfDepth, Tolva_AVector3& rxNormal);
};
