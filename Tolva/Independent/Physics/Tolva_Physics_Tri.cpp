// Triangles of the contact code: the environment face as a triangle, its
// support feature, and the triangle-box overlap test.
#include "Tolva/Independent/Physics/Tolva_Physics_Tri.h"

#include "Tolva/Independent/Core/Maths/Tolva_ConvexHull_Shapes.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Environment.h"

#include <cmath>

Tolva_Physics_Tri::Tolva_Physics_Tri(unsigned int uFace)
    : corners{Tolva_Physics_Environment::GetFaceCorner(uFace, 0), Tolva_Physics_Environment::GetFaceCorner(uFace, 1),
              Tolva_Physics_Environment::GetFaceCorner(uFace, 2)}
{
}

int Tolva_Physics_Tri::GetSupportFeature(Tolva_AVector3* pxOut, const Tolva_AVector3& d) const
{
    const Tolva_AVector3& a = corners[0];
    const Tolva_AVector3& b = corners[1];
    const Tolva_AVector3& c = corners[2];
    const Tolva_AVector3 n = (b - a).Cross(c - a).GetNormalised();
    if (std::fabs(d.Dot(n)) > 0.9999f)
    {
        pxOut[0] = a;
        pxOut[1] = b;
        pxOut[2] = c;
        return 3;
    }
    const Tolva_AVector3* apxEdges[3][2] = {{&c, &a}, {&a, &b}, {&b, &c}};
    for (const auto& rxEdge : apxEdges)
        if (std::fabs((*rxEdge[0] - *rxEdge[1]).Dot(d)) < 0.0026f)
        {
            pxOut[0] = *rxEdge[0];
            pxOut[1] = *rxEdge[1];
            return 2;
        }
    const float fA = d.Dot(a), fB = d.Dot(b), fC = d.Dot(c);
    pxOut[0] = (fA <= fB && fA <= fC) ? a : (fB <= fC ? b : c);
    return 1;
}

Tolva_ConvexHull_Triangle Tolva_Physics_Tri::GetConvexHullTriangle() const
{
    return Tolva_ConvexHull_Triangle(Tolva_Vector_3(corners[0]), Tolva_Vector_3(corners[1]), Tolva_Vector_3(corners[2]));
}

namespace Tolva_Physics_Tri_Local
{
namespace
{
// std::fmin and std::fmax as they treat a NaN (the other value wins), in
// line: the library calls cost more than the overlap test's arithmetic.
float Min(float a, float b) { return (b < a || a != a) ? b : a; }
float Max(float a, float b) { return (b > a || a != a) ? b : a; }
} // namespace
} // namespace Tolva_Physics_Tri_Local

bool planeBoxOverlap(const float afNormal[3], const float afVert[3], const float afMaxBox[3])
{
    float afMin[3], afMax[3];
    for (int q = 0; q < 3; ++q)
    {
        const float v = afVert[q];
        if (afNormal[q] > 0.0f)
        {
            afMin[q] = -afMaxBox[q] - v;
            afMax[q] = afMaxBox[q] - v;
        }
        else
        {
            afMin[q] = afMaxBox[q] - v;
            afMax[q] = -afMaxBox[q] - v;
        }
    }
    const float fMin = afNormal[0] * afMin[0] + afNormal[1] * afMin[1] + afNormal[2] * afMin[2];
    if (fMin > 0.0f)
        return false;
    const float fMax = afNormal[0] * afMax[0] + afNormal[1] * afMax[1] + afNormal[2] * afMax[2];
    return fMax >= 0.0f;
}

bool triBoxOverlap(const float afBoxCentre[3], const float afBoxHalfSize[3], const float aafTriVerts[3][3])
{
    using Tolva_Physics_Tri_Local::Max;
    using Tolva_Physics_Tri_Local::Min;
    // The triangle about the box centre.
    Tolva_Vector_3 v[3];
    for (int i = 0; i < 3; ++i)
        v[i] = Tolva_Vector_3(aafTriVerts[i][0] - afBoxCentre[0], aafTriVerts[i][1] - afBoxCentre[1],
                              aafTriVerts[i][2] - afBoxCentre[2]);
    const Tolva_Vector_3 h(afBoxHalfSize[0], afBoxHalfSize[1], afBoxHalfSize[2]);
    const Tolva_Vector_3 e[3] = {v[1] - v[0], v[2] - v[1], v[0] - v[2]};
    auto fnSeparates = [&](const Tolva_Vector_3& xAxis) {
        const float p0 = xAxis.Dot(v[0]), p1 = xAxis.Dot(v[1]), p2 = xAxis.Dot(v[2]);
        const float fMin = Min(p0, Min(p1, p2)), fMax = Max(p0, Max(p1, p2));
        const float fRad = std::fabs(xAxis.x) * h.x + std::fabs(xAxis.y) * h.y + std::fabs(xAxis.z) * h.z;
        return fMin > fRad || fMax < -fRad;
    };
    // The box's own axes first: the cheapest test, and the one that turns
    // away most of the faces a cache holds around a box.
    for (int a = 0; a < 3; ++a)
    {
        const float fMin = Min(v[0][a], Min(v[1][a], v[2][a]));
        const float fMax = Max(v[0][a], Max(v[1][a], v[2][a]));
        if (fMin > h[a] || fMax < -h[a])
            return false;
    }
    // The nine axes across an edge and a box axis.
    for (const Tolva_Vector_3& rxEdge : e)
    {
        if (fnSeparates(Tolva_Vector_3(0.0f, -rxEdge.z, rxEdge.y)) || fnSeparates(Tolva_Vector_3(rxEdge.z, 0.0f, -rxEdge.x)) ||
            fnSeparates(Tolva_Vector_3(-rxEdge.y, rxEdge.x, 0.0f)))
            return false;
    }
    // The triangle's plane.
    const Tolva_Vector_3 n = e[0].Cross(e[1]);
    const float afNormal[3] = {n.x, n.y, n.z}, afVert[3] = {v[0].x, v[0].y, v[0].z};
    return planeBoxOverlap(afNormal, afVert, afBoxHalfSize);
}
