#pragma once
// Tolva_Overlay_CircularProgress: draws the part of an axis-aligned overlay
// quad inside an angular sector around a centre (a pie-slice reveal). The
// quad's rectangle is cut along the sector's two rays; positions, texture
// coordinates and colours are interpolated along its edges, and the result
// goes to the quad renderer as a fan packed into ordinary quads.
//
// Angles are radians: 0 points up the screen, angles grow clockwise (the
// ray of angle a has direction (sin a, -cos a), y downward). Edges follow the
// quad's corners: edge k runs from corner k to corner k + 1 (0 top, 1 right,
// 2 bottom, 3 left); a border point is (edge, t), t in [0, 1).
//
//   Tolva_Overlay_CircularProgress xFan;
//   xFan.SetAngles(0.0f, fProgress * 2 * pi);
//   xFan.Render(xQuad, Tolva_Vector_2(cx, cy));
//
// Threads: one user per object; Render on the render (main) thread.
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Overlay_Quad;

struct Tolva_Overlay_CircularProgress_Vert
{
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    float m_fU = 0.0f;
    float m_fV = 0.0f;
    unsigned int m_uColour = 0;
};

class Tolva_Overlay_CircularProgress
{
public:
    // A border point: edge 0 to 3 and t along it; fParam is the distance
    // along the ray that found it (-1 when none).
    struct Intersect
    {
        int m_iEdge = 0;
        float m_fT = -1.0f;
        float m_fParam = -1.0f;
    };

    // Start = min, end = max, each wrapped into [0, 2 pi); sweep = |b - a|.
    // Angles that are not finite give a sweep of 0 (nothing drawn). Answers
    // the wrapped end angle.
    float SetAngles(float fA, float fB);
    void Render(Tolva_Overlay_Quad const& rxQuad, Tolva_Vector_2 const& rxCentre);

    // Crossing of the ray from the centre along the direction with the line
    // of one edge; t and the ray parameter stay -1 when the ray runs along it.
    void CalculateIntersect(Tolva_Vector_2 const& rxDirection, int iEdge, Intersect& rxIntersect) const;
    // t clamped to [0, 1]; t = 1 becomes the next edge at 0.
    void TidyIntersect(Intersect& rxIntersect) const;
    void FillVert(int iEdge, float fT, Tolva_Overlay_CircularProgress_Vert& rxVert) const;
    // A fan of at least three vertices, as quads of two fan triangles each.
    void Render(Tolva_Overlay_CircularProgress_Vert const* pxVerts, int iCount) const;

    float GetStartAngle() const { return m_fStartAngle; }
    float GetEndAngle() const { return m_fEndAngle; }
    float GetSweep() const { return m_fSweep; }

private:
    // The border point of a ray from a centre inside the rectangle.
    Intersect InsideBorderPoint(float fAngle) const;
    void RenderFromInside();
    void RenderFromOutside();
    bool InSector(float fAngle) const;
    // Up to two crossings of a ray with the rectangle, nearest first.
    int RayCrossings(float fAngle, Intersect axOut[2]) const;

    float m_fStartAngle = 0.0f;
    float m_fEndAngle = 0.0f;
    float m_fSweep = 0.0f;
    Tolva_Overlay_Quad const* m_pxSourceQuad = nullptr;
    Tolva_Vector_2 m_xCentre;
    float m_fLeft = 0.0f;
    float m_fTop = 0.0f;
    float m_fRight = 0.0f;
    float m_fBottom = 0.0f;
};
