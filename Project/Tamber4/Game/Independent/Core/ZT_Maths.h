#pragma once
// ZT_Maths: the game's geometry on top of the engine's (Tolva_Maths):
// smoothing of values and headings over the frame's game time, rays against
// oriented boxes, plane and ground angles, cone offsets, nearest points on
// lines, edges and splines, and the projection and clamping of world
// positions to the screen for HUD markers.
//
//   ZT_Maths::TurnLinearlyTowards(xAngles, xTarget, 2.0f);   // 2 rad/s
//   ZT_Maths::ScreenClamp xMarker =
//       ZT_Maths::ClampWorldSpaceCoordinatesToScreen(xWorld, xSafeArea, rxIcon);
//   if (!xMarker.bOnScreen) ...draw the arrow at xMarker.fAngle...
//
// Angles are radians; headings wrap into [-pi, pi). The time-based
// operations step by Tolva_Timers::GetGameTime() (0 while paused). Screen
// positions are pixels of Tolva_Viewport, y growing downward. A division
// that would be by zero never yields a NaN: the docs of each operation say
// what it answers instead.
//
// Threads: the camera and viewport readers (projection, clamping, screen
// edges) are main thread only; the rest keep no state and run anywhere.

class Tolva_Vector_2;
class Tolva_Vector_3;
class Tolva_AVector3;
class Tolva_Euler_3;
class Tolva_Matrix_3x3;
class Tolva_OBB;
class Tolva_Bounding_Rectangle;
class Tolva_GUIMenu_Root;
class Tolva_ServerNode_GS2Spline;

class ZT_Maths
{
public:
    static constexpr float kfPi = 3.1415927f;
    static constexpr float kfTwoPi = 6.2831855f;
    static constexpr float kfHalfPi = 1.5707964f;

    // What ClampWorldSpaceCoordinatesToScreen answers.
    struct ScreenClamp
    {
        float fScreenX = 0.0f;      // pixels
        float fScreenY = 0.0f;
        float fAngle = 0.0f;        // from screen up, turning clockwise
        float fEdgeFactor = 0.0f;   // 0 at the clamp edge to 1 well inside
        float fOutOfScreen = 0.0f;  // how far out, per-axis ratios combined
        bool bOnScreen = false;
    };

    // A quiet NaN (bits 0x7FC00000).
    static float GetNaN();
    // x negated; heading (y) negated.
    static void MirrorYZ(Tolva_Vector_3 const& rxIn, Tolva_Vector_3& rxOut);
    static void MirrorYZ(Tolva_Euler_3 const& rxIn, Tolva_Euler_3& rxOut);

    // v moves towards the target by at most fRate x dt.
    static void LinearlyTowards(float& rfValue, float fTarget, float fRate);
    // v += (target - v) x min(fRate x dt, 1).
    static void ExponentiallyTowards(float& rfValue, float fTarget, float fRate);
    // The heading only, by at most fRate x dt, the short way round.
    static void TurnLinearlyTowards(Tolva_Euler_3& rxAngles, Tolva_Euler_3 const& rxTarget, float fRate);
    // All three angles by min(fRate x dt, 1) of the way; the heading the short way.
    static void TurnExponentiallyTowards(Tolva_Euler_3& rxAngles, Tolva_Euler_3 const& rxTarget, float fRate);

    // dir x dot(point - origin, dir) - (point - origin): from the point to the
    // ray's line (dir taken as unit).
    static void RayOffsetFromPoint(Tolva_Vector_3 const& rxOrigin, Tolva_Vector_3 const& rxDir,
                                   Tolva_Vector_3 const& rxPoint, Tolva_Vector_3& rxOut);
    // Normalises and answers the former length; a zero vector becomes
    // (0, 0, 1) and answers 1.
    static float NormaliseGuaranteed(Tolva_Vector_3& rxVector);
    // The vector times the sign of its major axis (x, y, then z on ties to
    // the later); true when that sign was negative.
    static bool ForceMajorAxisPositive(Tolva_AVector3 const& rxIn, Tolva_AVector3& rxOut);

    // The unclamped parameter of p's nearest point on the line a-b; 0 for
    // |a - b|^2 < 1e-6.
    static float GetClosestPointOnLine(Tolva_Vector_3 const& rxA, Tolva_Vector_3 const& rxB, Tolva_Vector_3 const& rxP);
    static void GetPositionFromLineAndParameter(Tolva_Vector_3 const& rxA, Tolva_Vector_3 const& rxB, float fT,
                                                Tolva_Vector_3& rxOut);
    // The nearest point of the segment a-b (a itself when a = b).
    static void FindClosestPointOnEdge(Tolva_Vector_3 const& rxP, Tolva_Vector_3 const& rxA,
                                       Tolva_Vector_3 const& rxB, Tolva_Vector_3& rxOut);
    static void RotateAround2DPoint(Tolva_Vector_2 const& rxCentre, Tolva_Vector_2& rxPoint, float fAngle);

    // The angle from a to b in [0, 2 pi), clockwise on screen (y down); 0
    // when either is zero.
    static float FindAngleBetweenTwoPoints(Tolva_Vector_2 const& rxA, Tolva_Vector_2 const& rxB);
    // The unsigned angle in [0, pi]; 0 when either is zero.
    static float FindAngleBetweenTwoVectors(Tolva_Vector_3 const& rxA, Tolva_Vector_3 const& rxB);
    // The angle on the ground (y dropped), negative when b lies to a's left
    // about the vertical.
    static float Find2DSignedAngleBetweenTwoVectors(Tolva_Vector_3 const& rxA, Tolva_Vector_3 const& rxB);
    static float Find2DDistanceSqBetweenTwoVectors(Tolva_Vector_3 const& rxA, Tolva_Vector_3 const& rxB);
    // Whether the angle lies from `from` up to `to` (inclusive), all three
    // wrapped into [0, 2 pi); from >= to passes through 0. pfFraction (may
    // be null) gets where in the range the angle lies.
    static bool IsAngleInRange(float fAngle, float fFrom, float fTo, float* pfFraction);

    // Faces count as inside.
    static bool PointInOBB(Tolva_AVector3 const& rxPoint, Tolva_OBB const& rxBox);
    // The box's bounding sphere first, then the box in its own frame. Every
    // output may be null. The first answers entry (t 0 from inside), the
    // second the exit plane from inside.
    static bool RayIntersectsOBB(Tolva_AVector3 const& rxOrigin, Tolva_AVector3 const& rxDir, Tolva_OBB const& rxBox,
                                 float* pfDistance, Tolva_AVector3* pxPoint, bool* pbInside, Tolva_AVector3* pxNormal);
    static bool RayIntersectsOBB_AllowInside(Tolva_AVector3 const& rxOrigin, Tolva_AVector3 const& rxDir,
                                             Tolva_OBB const& rxBox, float* pfDistance, Tolva_AVector3* pxPoint,
                                             bool* pbInside, Tolva_AVector3* pxNormal);

    // The direction tilted inside a cone by the offset (u, v); a negative
    // angle answers the normalised direction.
    static Tolva_Vector_3 OffsetDirectionInCone(Tolva_Vector_3 const& rxDir, Tolva_Vector_2 const& rxOffset,
                                                float fAngle);

    // The line-of-sight hit distance along the normalised direction, against
    // everything (mask: surfaces to skip) or the environment alone.
    static float LOSEverything(Tolva_Vector_3 const& rxStart, Tolva_Vector_3 const& rxDir, float fLength,
                               unsigned int uMask);
    static float LOSEnvironment(Tolva_Vector_3 const& rxStart, Tolva_Vector_3 const& rxDir, float fLength);

    // Heading and roll without pitch; pitch and roll without heading.
    static void ExtractTurnFrom(Tolva_Matrix_3x3 const& rxIn, Tolva_Matrix_3x3& rxOut);
    static void ExtractTiltFrom(Tolva_Matrix_3x3 const& rxIn, Tolva_Matrix_3x3& rxOut);

    // The world point becomes (pixel x, pixel y, depth); a point behind the
    // camera is mirrored in front and answers a negative depth.
    static void ProjectWorldSpaceCoordinatesToScreenSpace(Tolva_Vector_3& rxInOut);
    // The marker position of a world point kept inside the rectangle
    // (pixels), allowing for the element's size and pivot.
    static ScreenClamp ClampWorldSpaceCoordinatesToScreen(Tolva_Vector_3 const& rxWorld,
                                                          Tolva_Bounding_Rectangle const& rxRect,
                                                          Tolva_GUIMenu_Root const& rxElement);
    // Where the line from the origin through v meets the rectangle (which
    // holds the origin). A zero v answers the rectangle's top centre.
    static Tolva_Vector_2 ProjectToBoundingRect(Tolva_Vector_2 const& rxV, Tolva_Bounding_Rectangle const& rxRect);
    // v (relative to the screen centre) pushed onto the screen edge that the
    // angle (as FindAngleBetweenTwoPoints from screen up) points at.
    static void ProjectToScreenEdge(Tolva_Vector_3& rxV, float const& rfAngle);
    // The nearest point of the spline's straight segments, searching from
    // segment start - 1. False without a spline, for start past the last
    // point, or when no segment lies at or after start.
    static bool GetNearestPositionOnSpline(Tolva_ServerNode_GS2Spline* pxSpline, Tolva_Vector_3 const& rxP,
                                           unsigned int uStart, Tolva_Vector_3& rxOut, unsigned int& ruSegment);
};
