#pragma once
// Swept tests of two convex shapes: did shape A, moved in a straight line by
// d to where it now stands, meet shape B (which stays put) on the way?
//
//   Tolva_Vector_3 xNormal;        // from B towards A, unit length
//   float fBackOff = 0, fDepth = 0;
//   if (Tolva_ConvexHull::SweptIntersects_NewMethod(xMovedSphere, xBox, xMove, xNormal, fBackOff, fDepth))
//       xPosition -= xMove * fBackOff; // (then stop a small skin short)
//
// Shape A is passed at its END position; the motion ran from A - d to A.
// On a hit the outputs are the contact normal, the back-off fraction (0..1:
// how much of d to take back for A to just touch B; 1 means A touched B at
// its start already) and the depth (the support distance of the swept
// difference along the normal). A miss writes nothing, and no hit ever
// carries a NaN or infinite output: non-finite inputs and numerical dead
// ends (a zero search direction, an unsettled portal) are misses.
//
// Three members per shape pair:
// - SweptIntersects_NewMethod: the entry callers use. Displacements with
//   |d|^2 <= 1e-6 go to the plain test; every longer one to the two-stage
//   test, and where that reports contact at the very start (back-off exactly
//   1) the overlap of A's start copy with B is taken instead, its depth grown
//   by the part of d that drove A further in.
// - SweptIntersects: the plain test. Portal refinement on the swept
//   difference M = B - A + [0, 1] d, after a projection window along d;
//   it starts from the initial vector (the long-box slide where a box takes
//   part, else the centres).
// - SweptIntersects_TwoStage: the same search started from the centres;
//   once it finds the origin inside its portal it runs once more from a
//   point on the line of d, whose answer (when it hits) measures the back-off
//   along the motion itself. Pass false; true is its own second stage.
//
// Limits: 30 portal-discovery passes, 19 refinement replacements, boundary
// tolerance 1e-6. Zero displacement makes the plain test an overlap test
// (back-off 1 on overlap).
//
// As the overlap test (Tolva_ConvexHull.h), the search is compiled once in
// Tolva_ConvexHull.cpp: the hot pairs with their own copies (and an edge as
// the second shape among them), every other pair through shape references.
//
// Threads: no state; any thread, any number at once.

#include "Tolva/Independent/Core/Maths/Tolva_ConvexHull.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cmath>

namespace Tolva_ConvexSweep_Detail
{
// The window [lo, hi] of fractions of d over which A and B overlap when
// projected on d (1 plus the least and greatest (b - a).d / |d|^2). False
// when B lies wholly ahead of A's end position (lo >= 1) or the window is
// empty. Zero d gives [0, 1].
template <class A, class B>
bool ProjectionWindow(const A& a, const B& b, const Tolva_Vector_3& d, float& fLo, float& fHi)
{
    const float fLengthSqd = d.MagnitudeSqd();
    if (fLengthSqd > 0.0f)
    {
        fLo = (d + b.Support(-d) - a.Support(d)).Dot(d) / fLengthSqd;
        fHi = (d + b.Support(d) - a.Support(-d)).Dot(d) / fLengthSqd;
        return !(fLo >= 1.0f || fHi < fLo);
    }
    fLo = 0.0f;
    fHi = 1.0f;
    return true;
}

// A moved back by d to where its motion began. A union's mesh frame moves
// with it by the same change of its centre.
template <class A>
A StartCopy(const A& a, const Tolva_Vector_3& d)
{
    A xCopy = a;
    xCopy.centre = a.centre - d;
    if constexpr (requires { a.origin; })
        xCopy.origin += Tolva_AVector3(xCopy.centre - a.centre);
    return xCopy;
}

// Where the portal search starts.
enum class Start
{
    InitialVector, // the long-box slide where a box takes part, else centres
    Centres,       // centre(B) - centre(A) + d for every pair
    AlongMotion,   // 0.1 along d: the second stage
};

template <class A, class B>
inline constexpr bool kbOwnSweptSearch =
    Tolva_ConvexHull_Detail::kbOwnOverlapSearch<A, B> ||
    (Tolva_ConvexHull_Detail::kbOwnOverlapSearch<A, Tolva_ConvexHull_OBB> && std::is_same_v<B, Tolva_ConvexHull_Edge>);

// The swept search of one pair (Tolva_ConvexHull_Search.h), compiled in
// Tolva_ConvexHull.cpp for the pairs of kbOwnSweptSearch and for two shape
// references.
template <class A, class B>
bool PortalSearch(const A& a, const B& b, const Tolva_Vector_3& d, Start eStart, Tolva_Vector_3& xNormalOut,
                  float& fBackOffOut, float& fDepthOut);

template <class A, class B>
bool Search(const A& a, const B& b, const Tolva_Vector_3& d, Start eStart, Tolva_Vector_3& xNormalOut,
            float& fBackOffOut, float& fDepthOut)
{
    namespace Detail = Tolva_ConvexHull_Detail;
    if constexpr (kbOwnSweptSearch<A, B>)
        return PortalSearch(a, b, d, eStart, xNormalOut, fBackOffOut, fDepthOut);
    else
        return PortalSearch(Detail::MakeShapeRef(a), Detail::MakeShapeRef(b), d, eStart, xNormalOut, fBackOffOut,
                            fDepthOut);
}
} // namespace Tolva_ConvexSweep_Detail

namespace Tolva_ConvexHull
{
template <class A, class B>
bool SweptIntersects(const A& a, const B& b, const Tolva_Vector_3& d, Tolva_Vector_3& xNormal, float& fBackOff,
                     float& fDepth)
{
    if (!Tolva_ConvexHull_Detail::IsFinite(d))
        return false;
    return Tolva_ConvexSweep_Detail::Search(a, b, d, Tolva_ConvexSweep_Detail::Start::InitialVector, xNormal,
                                                  fBackOff, fDepth);
}

template <class A, class B>
bool SweptIntersects_TwoStage(const A& a, const B& b, const Tolva_Vector_3& d, Tolva_Vector_3& xNormal,
                              float& fBackOff, float& fDepth, bool bSecondStage)
{
    if (!Tolva_ConvexHull_Detail::IsFinite(d))
        return false;
    using Tolva_ConvexSweep_Detail::Start;
    if (bSecondStage && d.MagnitudeSqd() == 0.0f)
        return false;
    return Tolva_ConvexSweep_Detail::Search(a, b, d, bSecondStage ? Start::AlongMotion : Start::Centres,
                                                  xNormal, fBackOff, fDepth);
}

template <class A, class B>
bool SweptIntersects_NewMethod(const A& a, const B& b, const Tolva_Vector_3& d, Tolva_Vector_3& xNormal,
                               float& fBackOff, float& fDepth)
{
    if (!Tolva_ConvexHull_Detail::IsFinite(d))
        return false;
    if (d.MagnitudeSqd() <= 1e-6f)
        return SweptIntersects(a, b, d, xNormal, fBackOff, fDepth);
    if (!SweptIntersects_TwoStage(a, b, d, xNormal, fBackOff, fDepth, false))
        return false;
    if (fBackOff != 1.0f)
        return true;

    // Contact at the very start: A already touched B there. The overlap of
    // its start copy tells across which normal and how deep, and the motion
    // against that normal drove it further in.
    const A xStart = Tolva_ConvexSweep_Detail::StartCopy(a, d);
    Tolva_Vector_3 xStartNormal;
    float fStartDepth;
    if (Intersects(xStart, b, xStartNormal, fStartDepth))
    {
        const float fApproach = -xStartNormal.Dot(d);
        const float fGrown = fStartDepth + (fApproach > 0.0f ? fApproach : 0.0f);
        if (std::isfinite(fGrown))
        {
            xNormal = xStartNormal;
            fDepth = fGrown;
        }
    }
    return true;
}
} // namespace Tolva_ConvexHull
