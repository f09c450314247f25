#pragma once
// Convex shape records for the convex tests (Tolva_ConvexHull.h): plain
// values built on the stack for one test, each with a centre (the tests'
// interior reference point) and a support mapping.
//
//   Support(d)          the point furthest along d (d of any non-zero length);
//   GetSupportPoint(d)  the point furthest along -d, that is Support(-d).
//
//   Tolva_ConvexHull_Sphere xBall{centre, 0.5f};
//   Tolva_ConvexHull_OBB xBox{centre, {axis0 * hx, axis1 * hy, axis2 * hz}};
//
// Ties are fixed so that every test is repeatable: a box takes -e_i when d
// is square to e_i, a capsule or cylinder takes its -axis end when d is
// square to the axis, a triangle gives ties to the later vertex, an edge to
// p1. A zero or non-finite direction gives a point of the shape, never NaN
// from a division by |d|.
//
// The two union shapes answer through GetSupportPoint, out of line.
//
// Threads: values only.

#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_AMatrix3x3;
class Tolva_CollisionMesh;
class Tolva_Collision_CompoundProxy;
class Tolva_Matrix_3x3;

struct Tolva_ConvexHull_Sphere
{
    Tolva_Vector_3 centre;
    float fRadius = 0.0f;

    Tolva_Vector_3 GetCentre() const { return centre; }
    Tolva_Vector_3 Support(const Tolva_Vector_3& d) const
    {
        const float fLength = d.Magnitude();
        return fLength > 0.0f ? centre + d * (fRadius / fLength) : centre;
    }
    Tolva_Vector_3 GetSupportPoint(const Tolva_Vector_3& d) const { return Support(-d); }
};

// The points within fRadius of the core segment centre -/+ axis * fHalfLength
// (the half length leaves out the end caps).
struct Tolva_ConvexHull_Capsule
{
    Tolva_Vector_3 centre;
    Tolva_Vector_3 axis; // unit length
    float fRadius = 0.0f;
    float fHalfLength = 0.0f;

    Tolva_Vector_3 GetCentre() const { return centre; }
    Tolva_Vector_3 Support(const Tolva_Vector_3& d) const
    {
        const Tolva_Vector_3 p = centre + axis * (d.Dot(axis) > 0.0f ? fHalfLength : -fHalfLength);
        const float fLength = d.Magnitude();
        return fLength > 0.0f ? p + d * (fRadius / fLength) : p;
    }
    Tolva_Vector_3 GetSupportPoint(const Tolva_Vector_3& d) const { return Support(-d); }
};

// A solid cylinder whose cap discs lie at centre -/+ axis * fHalfHeight.
// Directions whose part across the axis is 1e-4 long or less (unnormalised)
// give the cap centre.
struct Tolva_ConvexHull_Cylinder
{
    static constexpr float fRIM_THRESHOLD = 0.0001f;

    Tolva_Vector_3 centre;
    Tolva_Vector_3 axis; // unit length
    float fRadius = 0.0f;
    float fHalfHeight = 0.0f;

    Tolva_Vector_3 GetCentre() const { return centre; }
    Tolva_Vector_3 Support(const Tolva_Vector_3& d) const
    {
        const float fAlong = d.Dot(axis);
        const Tolva_Vector_3 p = centre + axis * (fAlong > 0.0f ? fHalfHeight : -fHalfHeight);
        const Tolva_Vector_3 across = d - axis * fAlong;
        const float fLength = across.Magnitude();
        return fLength > fRIM_THRESHOLD ? p + across * (fRadius / fLength) : p;
    }
    Tolva_Vector_3 GetSupportPoint(const Tolva_Vector_3& d) const { return Support(-d); }
};

// A box as its centre and three half-extent vectors (unit local axis times
// the half extent along it).
struct Tolva_ConvexHull_OBB
{
    Tolva_Vector_3 centre;
    Tolva_Vector_3 axes[3];

    Tolva_Vector_3 GetCentre() const { return centre; }
    Tolva_Vector_3 Support(const Tolva_Vector_3& d) const
    {
        Tolva_Vector_3 p = centre;
        for (const Tolva_Vector_3& e : axes)
            p += d.Dot(e) > 0.0f ? e : -e;
        return p;
    }
    // The vertex least along d.
    Tolva_Vector_3 GetSupportPoint(const Tolva_Vector_3& d) const { return Support(-d); }
};

struct Tolva_ConvexHull_Triangle
{
    Tolva_Vector_3 p0, p1, p2;
    Tolva_Vector_3 centroid;

    Tolva_ConvexHull_Triangle() = default;
    Tolva_ConvexHull_Triangle(const Tolva_Vector_3& a, const Tolva_Vector_3& b, const Tolva_Vector_3& c)
        : p0(a), p1(b), p2(c), centroid((a + b + c) * 0.33333334f)
    {
    }

    Tolva_Vector_3 GetCentre() const { return centroid; }
    Tolva_Vector_3 Support(const Tolva_Vector_3& d) const
    {
        const float f0 = d.Dot(p0), f1 = d.Dot(p1), f2 = d.Dot(p2);
        if (f0 > f1 && f0 > f2)
            return p0;
        return f1 > f2 ? p1 : p2;
    }
    Tolva_Vector_3 GetSupportPoint(const Tolva_Vector_3& d) const { return Support(-d); }
};

struct Tolva_ConvexHull_Edge
{
    Tolva_Vector_3 p0, p1;
    Tolva_Vector_3 midpoint;

    Tolva_ConvexHull_Edge() = default;
    Tolva_ConvexHull_Edge(const Tolva_Vector_3& a, const Tolva_Vector_3& b) : p0(a), p1(b), midpoint((a + b) * 0.5f) {}

    Tolva_Vector_3 GetCentre() const { return midpoint; }
    Tolva_Vector_3 Support(const Tolva_Vector_3& d) const { return d.Dot(p0 - p1) > 0.0f ? p0 : p1; }
    Tolva_Vector_3 GetSupportPoint(const Tolva_Vector_3& d) const { return Support(-d); }
};

// Where a union shape sits: origin is where the body's mesh or proxy frame
// sits (its rows the frame's axes), centre the body's position.
struct Tolva_ConvexHullUnion_Placement
{
    Tolva_AVector3 origin;
    Tolva_AVector3 halfExtents;
    Tolva_Vector_3 centre;
    const Tolva_AMatrix3x3* pxOrientation = nullptr;

    Tolva_Vector_3 GetCentre() const { return centre; }
};

// The convex hull of a body's collision mesh. Out of line: GetSupportPoint
// (the point least along d) and GetSupportFeature (the feature furthest
// along -d as up to uCapacity points; the count).
struct Tolva_ConvexHullUnion_CollisionMesh : Tolva_ConvexHullUnion_Placement
{
    const Tolva_CollisionMesh* pxMesh = nullptr;

    Tolva_Vector_3 GetSupportPoint(const Tolva_Vector_3& d) const;
    Tolva_Vector_3 Support(const Tolva_Vector_3& d) const { return GetSupportPoint(-d); }
    unsigned int GetSupportFeature(Tolva_AVector3* pxOut, unsigned int uCapacity, const Tolva_AVector3& d) const;
};

// The convex hull of the union of a compound proxy's parts.
struct Tolva_ConvexHullUnion_CompoundProxy : Tolva_ConvexHullUnion_Placement
{
    const Tolva_Collision_CompoundProxy* pxProxy = nullptr;

    Tolva_Vector_3 GetSupportPoint(const Tolva_Vector_3& d) const;
    Tolva_Vector_3 Support(const Tolva_Vector_3& d) const { return GetSupportPoint(-d); }
    unsigned int GetSupportFeature(Tolva_AVector3* pxOut, unsigned int uCapacity, const Tolva_AVector3& d) const;
};

// Hulls used by shadow and light culling.

// The hull of a point set: centre given, support the first vertex furthest
// along d (the centre when there are none).
struct Tolva_ConvexHull_Mesh
{
    Tolva_AVector3 centre;
    const Tolva_AVector3* pxVertices = nullptr;
    unsigned int uNumVertices = 0;

    Tolva_Vector_3 GetCentre() const { return Tolva_Vector_3(centre); }
    Tolva_Vector_3 Support(const Tolva_Vector_3& d) const;
    Tolva_Vector_3 GetSupportPoint(const Tolva_Vector_3& d) const { return Support(-d); }
};

// A camera's view pyramid cut at fDEPTH along the view: the camera position
// and the four far corners, centred on their mean.
struct Tolva_ConvexHull_CameraFrustum
{
    static constexpr float fDEPTH = 2000.0f;

    Tolva_AVector3 axPoints[5];
    Tolva_AVector3 centre;

    void Set(float fTanH, float fTanV, const Tolva_Vector_3& xPosition, const Tolva_Matrix_3x3& xOrientation);
    Tolva_Vector_3 GetCentre() const { return Tolva_Vector_3(centre); }
    Tolva_Vector_3 Support(const Tolva_Vector_3& d) const;
    Tolva_Vector_3 GetSupportPoint(const Tolva_Vector_3& d) const { return Support(-d); }
};

// The same pyramid swept along a vector (the volume its shadows can fall
// in): the sweep is added to the support point when it points along d; the
// interior point is the pyramid's centre plus half the sweep.
struct Tolva_ConvexHull_SweptCameraFrustum
{
    Tolva_ConvexHull_CameraFrustum xFrustum;
    Tolva_AVector3 sweep;

    Tolva_Vector_3 GetCentre() const { return Tolva_Vector_3(xFrustum.centre + sweep * 0.5f); }
    Tolva_Vector_3 Support(const Tolva_Vector_3& d) const
    {
        const Tolva_Vector_3 p = xFrustum.Support(d);
        const Tolva_Vector_3 s(sweep);
        return s.Dot(d) > 0.0f ? p + s : p;
    }
    Tolva_Vector_3 GetSupportPoint(const Tolva_Vector_3& d) const { return Support(-d); }
};
