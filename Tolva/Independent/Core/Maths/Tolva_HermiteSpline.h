#pragma once
// Tolva_HermiteSpline: one cubic Hermite segment from p0 to p1 with end
// tangents t0 and t1, kept as power-basis coefficients so that a point costs
// three multiply-adds per component.
//
//   Tolva_HermiteSpline xCurve;
//   xCurve.Recalculate(p0, p1, t0, t1);
//   Tolva_Vector_3 xPoint = xCurve.GetPoint(0.25f), xSlope = xCurve.GetDerivative(0.25f);
//
// s runs from 0 (p0) to 1 (p1); the tangents are per unit of s.
//
// Threads: values only.
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_HermiteSpline
{
public:
    // a = 2p0 - 2p1 + t0 + t1, b = 3p1 - 3p0 - 2t0 - t1, c = t0, d = p0.
    void Recalculate(const Tolva_Vector_3& p0, const Tolva_Vector_3& p1, const Tolva_Vector_3& t0,
                     const Tolva_Vector_3& t1)
    {
        m_xA = p0 * 2.0f - p1 * 2.0f + t0 + t1;
        m_xB = p1 * 3.0f - p0 * 3.0f - t0 * 2.0f - t1;
        m_xC = t0;
        m_xD = p0;
    }
    // a s^3 + b s^2 + c s + d.
    Tolva_Vector_3 GetPoint(float s) const { return ((m_xA * s + m_xB) * s + m_xC) * s + m_xD; }
    // 3a s^2 + 2b s + c.
    Tolva_Vector_3 GetDerivative(float s) const { return (m_xA * (3.0f * s) + m_xB * 2.0f) * s + m_xC; }

private:
    Tolva_Vector_3 m_xA, m_xB, m_xC, m_xD;
};
