#pragma once
// The bodies of the convex searches declared in Tolva_ConvexHull.h and
// Tolva_ConvexSweep.h. Only Tolva_ConvexHull.cpp includes this file: it
// compiles each hot pair's copy and the shared copy once, for every caller.
// What each copy inlines is fixed here rather than left to the optimiser,
// whose choices change with whatever else shares the unity batch: the
// support mapping always, the portal step except for box against box, the
// tolerance scan of the boundary case never.

#include "Tolva/Independent/Core/Maths/Tolva_ConvexHull.h"
#include "Tolva/Independent/Core/Maths/Tolva_ConvexSweep.h"

#include <cmath>

namespace Tolva_ConvexHull_Detail
{
// Only on the boundary case, so kept out of the searches' loops.
[[gnu::noinline]] inline float LargestLength(const Tolva_Vector_3& a, const Tolva_Vector_3& b, const Tolva_Vector_3& c)
{
    const float fA = a.MagnitudeSqd(), fB = b.MagnitudeSqd(), fC = c.MagnitudeSqd();
    const float fAB = fA > fB ? fA : fB;
    return std::sqrt(fAB > fC ? fAB : fC);
}

// Portal discovery, shared by the overlap and swept tests: from the start
// point m0 and the first two support points m1, m2, finds m3 so that the ray
// from m0 through the origin passes through the triangle (m1, m2, m3), in at
// most iPasses passes of the support function s; m1 and m2 may be swapped
// and n is left as the last direction. MISS when a support point does not
// pass the origin; UNDECIDED when the passes run out, the direction is zero
// (m3 on the line through m0 and m1: no support) or a support point is not
// finite.
template <class S>
Tolva_ConvexHull::Overlap DiscoverPortal(const S& s, int iPasses, const Tolva_Vector_3& m0, Tolva_Vector_3& m1,
                                         Tolva_Vector_3& m2, Tolva_Vector_3& m3, Tolva_Vector_3& n)
{
    // The origin goes on the positive side of the plane through m0, m1, m2.
    n = (m1 - m0).Cross(m2 - m0);
    if (n.Dot(m0) > 0.0f)
    {
        const Tolva_Vector_3 t = m1;
        m1 = m2;
        m2 = t;
        n = -n;
    }
    for (int iPass = 0;; ++iPass)
    {
        if (iPass == iPasses || IsZero(n))
            return Tolva_ConvexHull::Overlap::UNDECIDED;
        m3 = s(n);
        if (!IsFinite(m3))
            return Tolva_ConvexHull::Overlap::UNDECIDED;
        if (m3.Dot(n) <= 0.0f)
            return Tolva_ConvexHull::Overlap::MISS;
        if (m1.Cross(m3).Dot(m0) < 0.0f)
        {
            m2 = m3;
            n = (m1 - m0).Cross(m3 - m0);
            continue;
        }
        if (m3.Cross(m2).Dot(m0) < 0.0f)
        {
            m1 = m3;
            n = (m3 - m0).Cross(m2 - m0);
            continue;
        }
        return Tolva_ConvexHull::Overlap::HIT;
    }
}

// Portal refinement's step: the new support point m4 replaces the portal
// vertex that keeps the ray from m0 through the origin inside the portal.
inline void ReplacePortalVertex(const Tolva_Vector_3& m0, const Tolva_Vector_3& m4, Tolva_Vector_3& m1,
                                Tolva_Vector_3& m2, Tolva_Vector_3& m3)
{
    const Tolva_Vector_3 t = m0.Cross(m4);
    if (m1.Dot(t) < 0.0f)
    {
        if (m2.Dot(t) < 0.0f)
            m1 = m4;
        else
            m3 = m4;
    }
    else
    {
        if (m3.Dot(t) < 0.0f)
            m2 = m4;
        else
            m1 = m4;
    }
}

// The portal step as a call for a box against a box, whose refinement loop
// runs faster so (it keeps both boxes' axes at hand), inlined for every
// other pair.
[[gnu::noinline]] inline void ReplacePortalVertexCall(const Tolva_Vector_3& m0, const Tolva_Vector_3& m4,
                                                      Tolva_Vector_3& m1, Tolva_Vector_3& m2, Tolva_Vector_3& m3)
{
    ReplacePortalVertex(m0, m4, m1, m2, m3);
}
template <class A, class B>
[[gnu::always_inline]] inline void ReplacePortalVertexOf(const Tolva_Vector_3& m0, const Tolva_Vector_3& m4,
                                                         Tolva_Vector_3& m1, Tolva_Vector_3& m2, Tolva_Vector_3& m3)
{
    if constexpr (kbIsBox<A> && kbIsBox<B>)
        ReplacePortalVertexCall(m0, m4, m1, m2, m3);
    else
        ReplacePortalVertex(m0, m4, m1, m2, m3);
}
} // namespace Tolva_ConvexHull_Detail


template <class A, class B>
Tolva_ConvexHull::Overlap Tolva_ConvexHull_Detail::ClassifyPair(const A& a, const B& b, Tolva_Vector_3& normal, float& fDepth)
{
    using Tolva_ConvexHull::Overlap;
    const auto s = [&](const Tolva_Vector_3& d) __attribute__((always_inline)) { return b.Support(d) - a.Support(-d); };

    const Tolva_Vector_3 m0 = Tolva_ConvexHull::GetInitialVector(a, b, Tolva_Vector_3());
    if (!IsFinite(m0))
        return Overlap::UNDECIDED;
    Tolva_Vector_3 m1 = s(-m0);
    if (!IsFinite(m1))
        return Overlap::UNDECIDED;
    if (m1.Dot(-m0) <= 0.0f)
        return Overlap::MISS;

    Tolva_Vector_3 n = m1.Cross(m0);
    const float fLength = n.Magnitude();
    if (!(fLength > 0.0f))
    {
        // m1 lies on the line through m0 and the origin, beyond the origin.
        const Tolva_Vector_3 e = m1 - m0;
        const float fEdge = e.Magnitude();
        const Tolva_Vector_3 xNormal = fEdge > 0.0f ? e / fEdge : e;
        const float fResult = m1.Dot(xNormal);
        if (!IsFinite(xNormal) || !IsFinite(Tolva_Vector_3(fResult, 0.0f, 0.0f)))
            return Overlap::UNDECIDED;
        normal = xNormal;
        fDepth = fResult;
        return Overlap::HIT;
    }
    n = n / fLength;
    Tolva_Vector_3 m2 = s(n);
    if (!IsFinite(m2))
        return Overlap::UNDECIDED;
    if (m2.Dot(n) <= 0.0f)
        return Overlap::MISS;

    // Portal discovery: find m3 so that the ray from m0 through the origin
    // passes through the triangle (m1, m2, m3).
    Tolva_Vector_3 m3;
    const Overlap eDiscovery = Tolva_ConvexHull_Detail::DiscoverPortal(s, 20, m0, m1, m2, m3, n);
    if (eDiscovery != Overlap::HIT)
        return eDiscovery;

    // Portal refinement: push the portal out to M's boundary.
    bool bHit = false;
    Tolva_Vector_3 m4;
    for (int iReplaced = 0;; ++iReplaced)
    {
        n = (m2 - m1).Cross(m3 - m1);
        const float fPortal = n.Magnitude();
        if (!(fPortal > 0.0f))
            return Overlap::UNDECIDED;
        n = n / fPortal;
        m4 = s(n);
        if (!IsFinite(m4))
            return Overlap::UNDECIDED;
        if (n.Dot(m1) >= 0.0f)
            bHit = true;
        if (m4.Dot(n) <= 0.0f)
            break;
        if ((m4 - m3).Dot(n) <= 1e-6f)
        {
            // On M's boundary with the origin just outside the portal, by
            // less than the points' rounding: too close to call.
            if (!bHit && -n.Dot(m1) <= 1e-5f * Tolva_ConvexHull_Detail::LargestLength(m1, m2, m3))
                return Overlap::UNDECIDED;
            break;
        }
        if (iReplaced >= 19)
        {
            if (!bHit)
                return Overlap::UNDECIDED;
            break;
        }
        Tolva_ConvexHull_Detail::ReplacePortalVertexOf<A, B>(m0, m4, m1, m2, m3);
    }
    if (!bHit)
        return Overlap::MISS;
    normal = n;
    fDepth = m4.Dot(n);
    return Overlap::HIT;
}

namespace Tolva_ConvexSweep_Detail
{


template <class A, class B>
bool PortalSearch(const A& a, const B& b, const Tolva_Vector_3& d, Start eStart, Tolva_Vector_3& xNormalOut,
                  float& fBackOffOut, float& fDepthOut)
{
    float fLo, fHi;
    if (!ProjectionWindow(a, b, d, fLo, fHi))
        return false;

    // M's support: S_B(u) - S_A(-u), plus d where d leads along u.
    auto s = [&](const Tolva_Vector_3& u) __attribute__((always_inline)) {
        Tolva_Vector_3 p = b.Support(u) - a.Support(-u);
        if (d.Dot(u) > 0.0f)
            p += d;
        return p;
    };
    const Tolva_Vector_3 xZero(0.0f, 0.0f, 0.0f);

    Tolva_Vector_3 v0;
    if (eStart == Start::InitialVector)
        v0 = Tolva_ConvexHull::GetInitialVector(a, b, d);
    else if (eStart == Start::Centres)
        v0 = b.GetCentre() - a.GetCentre() + d;
    else
        v0 = d * (0.1f / d.Magnitude());
    if (v0 == xZero)
        v0 = Tolva_Vector_3(0.01f, 0.0f, 0.0f);

    Tolva_Vector_3 xNormal;
    float fDepth;
    Tolva_Vector_3 v1 = s(-v0);
    if (v1.Dot(-v0) <= 0.0f)
        return false;
    Tolva_Vector_3 n = v1.Cross(v0);
    if (n.Magnitude() == 0.0f)
    {
        // The origin lies on the line through v0 and v1: v1 is the contact.
        xNormal = v1 - v0;
        xNormal /= xNormal.Magnitude();
        fDepth = v1.Dot(xNormal);
    }
    else
    {
        n /= n.Magnitude();
        Tolva_Vector_3 v2 = s(n);
        if (v2.Dot(n) <= 0.0f)
            return false;

        // Portal discovery; a zero direction (v0, v1 and the new point in
        // line) has no support point and ends it with a miss.
        Tolva_Vector_3 v3;
        if (Tolva_ConvexHull_Detail::DiscoverPortal(s, 30, v0, v1, v2, v3, n) != Tolva_ConvexHull::Overlap::HIT)
            return false;

        // Portal refinement.
        bool bHit = false;
        for (int iReplaced = 0;; ++iReplaced)
        {
            n = (v2 - v1).Cross(v3 - v1);
            const float fLength = n.Magnitude();
            if (fLength == 0.0f)
                return false;
            n /= fLength;
            if (n.Dot(v1) >= 0.0f)
            {
                // The origin is inside: from the first stage, ask again along
                // the motion, whose portal measures the back-off along d.
                if (!bHit && eStart == Start::Centres && d.MagnitudeSqd() > 0.0f &&
                    PortalSearch(a, b, d, Start::AlongMotion, xNormalOut, fBackOffOut, fDepthOut))
                    return true;
                bHit = true;
            }
            const Tolva_Vector_3 v4 = s(n);
            fDepth = v4.Dot(n);
            if ((v4 - v3).Dot(n) <= 1e-6f || fDepth <= 0.0f || iReplaced == 19)
                break;
            Tolva_ConvexHull_Detail::ReplacePortalVertexOf<A, B>(v0, v4, v1, v2, v3);
        }
        if (!bHit)
            return false;
        xNormal = n;
    }

    // Back-off: the fraction of d that puts the contact plane through A's end
    // position, kept inside the projection window and 0..1.
    const float fApproach = -d.Dot(xNormal);
    float fBackOff = fDepth / (fApproach > 1e-8f ? fApproach : 1e-8f);
    if (fBackOff < 1.0f - fHi)
        fBackOff = 1.0f - fHi;
    if (fBackOff > 1.0f - fLo)
        fBackOff = 1.0f - fLo;
    if (fBackOff < 0.0f)
        fBackOff = 0.0f;
    if (fBackOff > 1.0f)
        fBackOff = 1.0f;

    // A normal whose length overflowed comes out zero; nothing non-finite
    // leaves the test.
    if (!Tolva_ConvexHull_Detail::IsFinite(xNormal) || xNormal == xZero || !std::isfinite(fDepth) ||
        !std::isfinite(fBackOff))
        return false;
    xNormalOut = xNormal;
    fBackOffOut = fBackOff;
    fDepthOut = fDepth;
    return true;
}
} // namespace Tolva_ConvexSweep_Detail
