#pragma once
// Tolva_AHermiteSpline: a cubic through two points, point(t) = a t^3 + b t^2
// + c t + d, running from p0 at t = 0 to p1 at t = 1 with tangents m0 and m1.
//
//   Tolva_AHermiteSpline xCurve;
//   xCurve.Recalculate(xFrom, xTo, xFromTangent, xToTangent);
//   xCurve.GetPosition(0.5f, xMiddle);
//
// Threads: no shared state.
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_AHermiteSpline
{
public:
    void Recalculate(Tolva_AVector3 const& p0, Tolva_AVector3 const& p1, Tolva_AVector3 const& m0, Tolva_AVector3 const& m1)
    {
        m_xA = p0 * 2.0f - p1 * 2.0f + m0 + m1;
        m_xB = p1 * 3.0f - p0 * 3.0f - m0 * 2.0f - m1;
        m_xC = m0;
        m_xD = p0;
    }
    void GetPosition(float t, Tolva_AVector3& rxOut) const { rxOut = ((m_xA * t + m_xB) * t + m_xC) * t + m_xD; }

    Tolva_AVector3 const& GetA() const { return m_xA; }
    Tolva_AVector3 const& GetB() const { return m_xB; }
    Tolva_AVector3 const& GetC() const { return m_xC; }
    Tolva_AVector3 const& GetD() const { return m_xD; }

private:
    Tolva_AVector3 m_xA;
    Tolva_AVector3 m_xB;
    Tolva_AVector3 m_xC;
    Tolva_AVector3 m_xD;
};
