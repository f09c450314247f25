#pragma once
// Tolva_ConvexHull: overlap of two convex shapes by Minkowski portal
// refinement on their difference A - B. A shape supplies GetCentre() and
// Support(d), its furthest point along d.
//
//   Tolva_ConvexHull_Cylinder xCylinder{centre, unitAxis, radius, halfHeight};
//   Tolva_ConvexHull_OBB xBox{centre, {a0 * r0, a1 * r1, a2 * r2}};
//   bool bTouch = Tolva_ConvexHull::Intersects(xCylinder, xBox);
//
// Limits: at most 64 portal-discovery passes and 20 refinement steps; what
// shapes that still cannot be told apart count as is the caller's choice
// (bUndecidedOverlaps; separate by default). Culling callers choose overlap,
// so that an undecided pair is kept rather than dropped.
//
// Threads: no shared state; any thread may use its own values.

#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

struct Tolva_ConvexHull_Cylinder
{
    Tolva_AVector3 centre;
    Tolva_AVector3 axis; // unit length
    float fRadius = 0.0f;
    float fHalfHeight = 0.0f;

    Tolva_AVector3 GetCentre() const { return centre; }
    Tolva_AVector3 Support(const Tolva_AVector3& d) const
    {
        const float fAlong = d.Dot(axis);
        Tolva_AVector3 p = centre + axis * (fAlong > 0.0f ? fHalfHeight : -fHalfHeight);
        Tolva_AVector3 across = d - axis * fAlong;
        const float fLength = across.Magnitude();
        if (fLength > 1e-4f)
            p += across * (fRadius / fLength);
        return p;
    }
};

struct Tolva_ConvexHull_OBB
{
    Tolva_AVector3 centre;
    Tolva_AVector3 axes[3]; // each scaled by its half extent

    Tolva_AVector3 GetCentre() const { return centre; }
    Tolva_AVector3 Support(const Tolva_AVector3& d) const
    {
        Tolva_AVector3 p = centre;
        for (const Tolva_AVector3& a : axes)
            p += d.Dot(a) > 0.0f ? a : -a;
        return p;
    }
};

// The hull of a point set: centre given, support the vertex furthest along d.
struct Tolva_ConvexHull_Mesh
{
    Tolva_AVector3 centre;
    const Tolva_AVector3* pxVertices = nullptr;
    unsigned int uNumVertices = 0;

    Tolva_AVector3 GetCentre() const { return centre; }
    Tolva_AVector3 Support(const Tolva_AVector3& d) const
    {
        if (!uNumVertices)
            return centre;
        unsigned int uBest = 0;
        float fBest = pxVertices[0].Dot(d);
        for (unsigned int u = 1; u < uNumVertices; ++u)
        {
            const float f = pxVertices[u].Dot(d);
            if (f > fBest)
            {
                fBest = f;
                uBest = u;
            }
        }
        return pxVertices[uBest];
    }
};

// A camera's view pyramid cut at kfDepth along the view: the camera
// position and the four far corners, centred on their mean.
struct Tolva_ConvexHull_CameraFrustum
{
    static constexpr float kfDepth = 2000.0f;

    Tolva_AVector3 axPoints[5];
    Tolva_AVector3 centre;

    void Set(float fTanH, float fTanV, const Tolva_Vector_3& xPosition, const Tolva_Matrix_3x3& xOrientation)
    {
        const float h = kfDepth * fTanH, v = kfDepth * fTanV;
        const Tolva_Vector_3 axLocal[5] = {{0, 0, 0}, {h, v, kfDepth}, {-h, v, kfDepth}, {h, -v, kfDepth}, {-h, -v, kfDepth}};
        Tolva_AVector3 xSum(0.0f, 0.0f, 0.0f);
        for (int i = 0; i < 5; ++i)
        {
            axPoints[i] = Tolva_AVector3(xPosition + xOrientation.Transform(axLocal[i]));
            xSum += axPoints[i];
        }
        centre = xSum * 0.2f;
    }
    Tolva_AVector3 GetCentre() const { return centre; }
    Tolva_AVector3 Support(const Tolva_AVector3& d) const
    {
        unsigned int uBest = 0;
        float fBest = axPoints[0].Dot(d);
        for (unsigned int u = 1; u < 5; ++u)
            if (axPoints[u].Dot(d) > fBest)
            {
                fBest = axPoints[u].Dot(d);
                uBest = u;
            }
        return axPoints[uBest];
    }
};

// The same pyramid swept along a vector (the volume its shadows can fall
// in): the sweep is added to the support point when it points along d; the
// interior point is the pyramid's centre plus half the sweep.
struct Tolva_ConvexHull_SweptCameraFrustum
{
    Tolva_ConvexHull_CameraFrustum xFrustum;
    Tolva_AVector3 sweep;

    Tolva_AVector3 GetCentre() const { return xFrustum.centre + sweep * 0.5f; }
    Tolva_AVector3 Support(const Tolva_AVector3& d) const
    {
        const Tolva_AVector3 p = xFrustum.Support(d);
        return sweep.Dot(d) > 0.0f ? p + sweep : p;
    }
};

class Tolva_ConvexHull
{
public:
    template <class A, class B>
    static bool Intersects(const A& a, const B& b, bool bUndecidedOverlaps = false)
    {
        auto support = [&](const Tolva_AVector3& d) { return a.Support(d) - b.Support(-d); };

        Tolva_AVector3 k0 = a.GetCentre() - b.GetCentre();
        if (k0.MagnitudeSqd() < 1e-5f)
            k0 = Tolva_AVector3(0.01f, 0.0f, 0.0f);
        Tolva_AVector3 k1 = support(-k0);
        if (k1.Dot(-k0) <= 0.0f)
            return false;
        Tolva_AVector3 n = k1.Cross(k0);
        if (n.MagnitudeSqd() < 1e-5f)
            return true;
        Tolva_AVector3 k2 = support(n);
        if (k2.Dot(n) <= 0.0f)
            return false;
        n = (k1 - k0).Cross(k2 - k0);
        if (n.Dot(k0) > 0.0f)
        {
            const Tolva_AVector3 t = k1;
            k1 = k2;
            k2 = t;
            n = -n;
        }

        // Portal discovery. Each pass replaces k1 or k2 with a point further
        // out, so the loop ends on any convex pair; the cap guards rounding.
        Tolva_AVector3 k3;
        for (int iPass = 0;; ++iPass)
        {
            if (iPass == 64)
                return bUndecidedOverlaps;
            k3 = support(n);
            if (k3.Dot(n) <= 0.0f)
                return false;
            if (k1.Cross(k3).Dot(k0) < 0.0f)
            {
                k2 = k3;
                n = (k1 - k0).Cross(k3 - k0);
                continue;
            }
            n = (k3 - k0).Cross(k2 - k0);
            if (k3.Cross(k2).Dot(k0) < 0.0f)
            {
                k1 = k3;
                continue;
            }
            break;
        }

        for (int iStep = 1;; ++iStep)
        {
            n = (k2 - k1).Cross(k3 - k1);
            if (n.Dot(k1) >= 0.0f)
                return true;
            if (iStep == 20)
                return bUndecidedOverlaps;
            const Tolva_AVector3 k4 = support(n);
            if ((k4 - k3).MagnitudeSqd() <= 1e-4f || k4.Dot(n) <= 0.0f)
                return false;
            const Tolva_AVector3 t = k0.Cross(k4);
            if (t.Dot(k1) < 0.0f)
            {
                if (t.Dot(k2) >= 0.0f)
                    k3 = k4;
                else
                    k1 = k4;
            }
            else
            {
                if (t.Dot(k3) < 0.0f)
                    k2 = k4;
                else
                    k1 = k4;
            }
        }
    }
};
