#pragma once
// Tolva_Physics_Tri: one world triangle (an environment face, a collision
// mesh's triangle, a box's side half) as the contact code walks it, with its
// support feature, and as the convex tests take it (GetConvexHullTriangle:
// the corners and their centroid).
//
//   Tolva_Physics_Tri xTri(uFace);             // environment face uFace
//   Tolva_AVector3 axFeature[3];
//   int iCount = xTri.GetSupportFeature(axFeature, unitDirection);
//
// Threads: values only; the face constructors read the loaded environment.

#include "Tolva/Independent/Core/Tolva_Vector.h"

struct Tolva_ConvexHull_Triangle;

class Tolva_Physics_Tri
{
public:
    Tolva_AVector3 corners[3];

    Tolva_Physics_Tri() = default;
    Tolva_Physics_Tri(const Tolva_AVector3& a, const Tolva_AVector3& b, const Tolva_AVector3& c) : corners{a, b, c} {}
    // The environment face's three corners in face order; face must exist.
    explicit Tolva_Physics_Tri(unsigned int uFace);

    // The feature furthest against the unit direction d: the whole face (3
    // corners) when d is within about 0.8 degrees of the face normal; an edge
    // (2 corners, edges tried C-A, A-B, B-C) lying square to d; else the
    // corner of least projection (first of equals). pxOut holds 3.
    int GetSupportFeature(Tolva_AVector3* pxOut, const Tolva_AVector3& d) const;
    // The triangle as a convex shape: the corners in order, their centroid.
    Tolva_ConvexHull_Triangle GetConvexHullTriangle() const;
};
