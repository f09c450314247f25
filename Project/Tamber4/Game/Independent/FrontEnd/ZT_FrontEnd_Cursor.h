#pragma once
// The front end's projected cursor: the menu is drawn into a texture that a
// projector light throws onto the three-dimensional front-end scene, and the
// pointer seen on the scene is mapped back into menu coordinates.
//
//   ZT_FrontEnd_Cursor::Screen xScreen{fWidth, fHeight, bRenderToTexture, fAspect};
//   int iX, iY;
//   if (ZT_FrontEnd_Cursor::MapToMenu(xLight, xHit, xScreen, iX, iY))
//       ...   // else the pointer stays where it is
//
// Distances in world units; the screen in pixels.
//
// Threads: any (no state).

#include "Tolva/Independent/Core/Tolva_Vector.h"

// The point where the line P-Q meets the plane through c0, c1 and c3: with
// n = (c1 - c0) x (c3 - c0), d0 = n . (P - c0), d1 = n . (Q - c0) and
// s = d0 / (d1 - d0), X = P + (P - Q) s, and the answer is s. A line
// parallel to the plane leaves X as it was and answers -1.
float RayIntersectPlane(Tolva_Vector_3 const& rxP, Tolva_Vector_3 const& rxQ, Tolva_Vector_3 const& rxC0,
                        Tolva_Vector_3 const& rxC1, Tolva_Vector_3 const& rxC3, Tolva_Vector_3& rxX);

class ZT_FrontEnd_Cursor
{
public:
    // The light: its position P, far distance R and far-plane corners 0, 1, 3.
    struct Projector
    {
        Tolva_Vector_3 xPosition;
        float fFarDistance = 0.0f;
        Tolva_Vector_3 xCorner0;
        Tolva_Vector_3 xCorner1;
        Tolva_Vector_3 xCorner3;
    };
    struct Screen
    {
        float fWidth = 0.0f;
        float fHeight = 0.0f;
        // A render-to-texture page is letterboxed against a 16:9 layout.
        bool bRenderToTexture = false;
        float fPhysicalAspect = 1.7777778f;
    };

    // The pointer position in pixels for a scene point H lit by the
    // projector. False, the outputs untouched, when the point cannot be
    // mapped: a line from the light parallel to the far plane, a far quad
    // with an edge of zero length, or any value that is not finite or does
    // not fit a pixel coordinate.
    static bool MapToMenu(Projector const& rxLight, Tolva_Vector_3 const& rxHit, Screen const& rxScreen, int& riX, int& riY);

    // Distance from X to its nearest point on the segment A-B.
    static float DistanceToSegment(Tolva_Vector_3 const& rxX, Tolva_Vector_3 const& rxA, Tolva_Vector_3 const& rxB);
};
