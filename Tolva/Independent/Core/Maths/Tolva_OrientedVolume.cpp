/*
 * Answers point and overlap queries for a box turned about its own centre by a quaternion. Point
 * queries turn the point into the box's unturned frame and ask the plain box there; box against
 * box goes through a separating-axis test. An unturned volume skips the turning.
 */
#include "Tolva/Independent/Core/Maths/Tolva_OrientedVolume.h"

#include <cmath>

namespace Tolva_OrientedVolume_Local
{
namespace
{
// 2 [(w^2 - 1/2) u + w (v x u) + (v . u) v]: u turned by q, or by its
// inverse with fW = -w.
Tolva_Vector_3 Turn(const Tolva_Quat& q, float fW, const Tolva_Vector_3& u)
{
    // Needs a unit quaternion. Changing the sign of fW alone inverts the turn, since only the
    // cross term is odd in it. A quarter turn about z, with z = w = 0.707, takes (1, 0, 0) to (0,
    // 1, 0).
    const Tolva_Vector_3 v(q.x, q.y, q.z);
    return (u * (q.w * q.w - 0.5f) + v.Cross(u) * fW + v * v.Dot(u)) * 2.0f;
}

bool Separated(float fDistance, float fRadii)
{
    return std::fabs(fDistance) > fRadii;
}
} // namespace
} // namespace Tolva_OrientedVolume_Local

bool Tolva_OBBIntersectTest(const Tolva_Vector_3& a, const Tolva_OBB_AdjustedForIntersectionTest& test)
{
    using Tolva_OrientedVolume_Local::Separated;
    // a is centred at the origin on the world axes; B, b and T are the other box's axes, half
    // extents and centre relative to it.
    const Tolva_Vector_3* B = test.B;
    const Tolva_Vector_3& b = test.b;
    const Tolva_Vector_3& T = test.T;
    for (int k = 0; k < 3; ++k)
    {
        const float rB = b.x * std::fabs(B[0][k]) + b.y * std::fabs(B[1][k]) + b.z * std::fabs(B[2][k]);
        if (Separated(T[k], a[k] + rB))
            return false;
    }
    for (int j = 0; j < 3; ++j)
    {
        const float rA = a.x * std::fabs(B[j].x) + a.y * std::fabs(B[j].y) + a.z * std::fabs(B[j].z);
        if (Separated(T.Dot(B[j]), rA + b[j]))
            return false;
    }
    const Tolva_Vector_3 axEdges[3] = {Tolva_Vector_3(0, 1, 0).Cross(B[1]), Tolva_Vector_3(1, 0, 0).Cross(B[0]),
                                       Tolva_Vector_3(0, 0, 1).Cross(B[2])};
    for (const Tolva_Vector_3& L : axEdges)
    {
        // L is zero when its two edges are parallel; both sides of the comparison are then 0 and
        // nothing counts as separated, so no skip is needed.
        const float rA = a.x * std::fabs(L.x) + a.y * std::fabs(L.y) + a.z * std::fabs(L.z);
        const float rB = b.x * std::fabs(L.Dot(B[0])) + b.y * std::fabs(L.Dot(B[1])) + b.z * std::fabs(L.Dot(B[2]));
        if (Separated(T.Dot(L), rA + rB))
            return false;
    }
    return true;
}

Tolva_Vector_3 Tolva_OrientedVolume::ToLocal(const Tolva_Vector_3& p) const
{
    const Tolva_Vector_3 c = xBox.GetCentre();
    return c + Tolva_OrientedVolume_Local::Turn(xRotation, -xRotation.w, p - c);
}

bool Tolva_OrientedVolume::Contains(const Tolva_Vector_3& p) const
{
    return xBox.Contains(IsTurned() ? ToLocal(p) : p);
}

float Tolva_OrientedVolume::GetSqdMinDistFromPoint(const Tolva_Vector_3& p) const
{
    return xBox.GetSqdMinDistFromPoint(IsTurned() ? ToLocal(p) : p);
}

void Tolva_OrientedVolume::CalcMinVectorIntoVolume(const Tolva_Vector_3& p, Tolva_Vector_3& out) const
{
    if (!IsTurned())
        return xBox.CalcMinVectorIntoBox(p, out);
    Tolva_Vector_3 local;
    xBox.CalcMinVectorIntoBox(ToLocal(p), local);
    // The result is an offset, not a position, so it is turned back without the centre.
    out = Tolva_OrientedVolume_Local::Turn(xRotation, xRotation.w, local);
}

bool Tolva_OrientedVolume::Overlaps(const Tolva_Quat& q, Tolva_Bounding_Box orientedBox, const Tolva_Bounding_Box& box)
{
    // For a unit quaternion w = 1 means no turn, so the plain box test is enough.
    if (q.w == 1.0f)
        return orientedBox.Intersects(box);
    Tolva_OBB_AdjustedForIntersectionTest xTest;
    xTest.T = orientedBox.GetCentre() - box.GetCentre();
    const Tolva_Matrix_3x3 xRotation = q.GetMatrix();
    for (int j = 0; j < 3; ++j)
        xTest.B[j] = xRotation.GetColumn(j);
    xTest.b = orientedBox.GetHalfExtents();
    return Tolva_OBBIntersectTest(box.GetHalfExtents(), xTest);
}
