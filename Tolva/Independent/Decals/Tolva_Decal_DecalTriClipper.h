#pragma once
// Tolva_Decal_DecalTriClipper: cuts one triangle of a mesh down to the part
// inside a decal box and gives it texture coordinates in the decal's
// rectangle of its texture.
//
//   Tolva_Decal_DecalTriClipper const xClipper(xBox);
//   if (xClipper.Faces(xFaceNormal))
//       uCount = xClipper.ClipPoly(axTriangle, xFaceNormal, axPolygon);   // strip order
//
// The box: a centre, two in-plane axes and the projection axis (unit
// vectors), an extent along each (the box reaches that far either side) and
// the rectangle (u, v, width, height) its texture coordinates map into.
//
// Threads: no shared state; the "ObjectDecal" worker uses its own clippers.
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cstdint>

struct Tolva_DecalBox
{
    Tolva_Vector_3 m_xCentre;
    Tolva_Vector_3 m_xAxisU;        // first in-plane axis
    Tolva_Vector_3 m_xAxisV;        // second in-plane axis
    Tolva_Vector_3 m_xProjection;   // the axis the decal is projected along
    float m_fExtentU = 1.0f;
    float m_fExtentV = 1.0f;
    float m_fDepth = 1.0f;
    float m_afRect[4] = {0.0f, 0.0f, 1.0f, 1.0f};

    // False when an extent is 0, negative or not a number: such a box
    // covers nothing and its texture mapping would divide by 0.
    bool HasExtent() const { return m_fExtentU > 0.0f && m_fExtentV > 0.0f && m_fDepth > 0.0f; }
};

struct Tolva_DecalClipVertex
{
    Tolva_Vector_3 m_xWorld;
    Tolva_Vector_3 m_xLocal;    // in the mesh's own space, carried along
    Tolva_Vector_3 m_xNormal;   // carried along
    float m_fU = 0.0f;
    float m_fV = 0.0f;
    uint8_t m_uBone = 0;
};

class Tolva_Decal_DecalTriClipper
{
public:
    // A triangle whose normal . projection axis is this or less is skipped.
    static constexpr float m_fNormalDotThreshold = -0.7f;
    // A triangle cut by six box planes and four texture bounds.
    static constexpr uint32_t kuMaxPolyVertices = 16;

    explicit Tolva_Decal_DecalTriClipper(Tolva_DecalBox const& rxBox) : m_xBox(rxBox) {}

    bool Faces(Tolva_Vector_3 const& rxFaceNormal) const
    {
        return rxFaceNormal.Dot(m_xBox.m_xProjection) > m_fNormalDotThreshold;
    }
    // The part of the triangle inside the box, its texture coordinates set,
    // in strip order (first vertex, then alternately from the front and the
    // back); answers the vertex count, 0 when nothing is left.
    uint32_t ClipPoly(Tolva_DecalClipVertex const axTriangle[3], Tolva_Vector_3 const& rxFaceNormal,
                      Tolva_DecalClipVertex axOut[kuMaxPolyVertices]) const;

    Tolva_DecalBox const& GetBox() const { return m_xBox; }

private:
    Tolva_DecalBox m_xBox;
};
