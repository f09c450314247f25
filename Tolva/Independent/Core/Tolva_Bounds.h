#pragma once
// Axis-aligned bounds.
//
//   Tolva_Bounding_Box        six floats per axis minimum then maximum:
//                             min x, max x, min y, max y, min z, max z. The
//                             same order in memory and in chunk data (24
//                             bytes). Default construction gives the empty
//                             box: every minimum 1e30, every maximum -1e30.
//   Tolva_Bounding_Rectangle  four floats: min x, min y, max x, max y (left,
//                             top, right, bottom in screen space), 16 bytes.
//
// Empty-box rules: a box is empty when on some axis its minimum lies above
// its maximum. Expanding the empty box by a point gives the box of that single
// point, and expanding any box by an empty box leaves it unchanged. An empty
// box contains no point and intersects no box (an empty one neither). Every
// test is inclusive: a point on a face is inside, boxes that only touch
// intersect.
//
// Threads: no shared state; any thread may use its own values.

// The inline maths uses the compiler's built-ins, as Tolva_Vector.h does
// (no <cmath> here).
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Bounding_Box
{
public:
    static constexpr float fEMPTY_MINIMUM = 1e30f;
    static constexpr float fEMPTY_MAXIMUM = -1e30f;

    float minX = fEMPTY_MINIMUM;
    float maxX = fEMPTY_MAXIMUM;
    float minY = fEMPTY_MINIMUM;
    float maxY = fEMPTY_MAXIMUM;
    float minZ = fEMPTY_MINIMUM;
    float maxZ = fEMPTY_MAXIMUM;

    constexpr Tolva_Bounding_Box() = default;
    // Arguments in stored order.
    constexpr Tolva_Bounding_Box(float fMinX, float fMaxX, float fMinY, float fMaxY, float fMinZ, float fMaxZ)
        : minX(fMinX), maxX(fMaxX), minY(fMinY), maxY(fMaxY), minZ(fMinZ), maxZ(fMaxZ)
    {
    }
    constexpr Tolva_Bounding_Box(const Tolva_Vector_3& minimum, const Tolva_Vector_3& maximum)
        : minX(minimum.x), maxX(maximum.x), minY(minimum.y), maxY(maximum.y), minZ(minimum.z), maxZ(maximum.z)
    {
    }

    constexpr void SetEmpty() { *this = Tolva_Bounding_Box(); }
    constexpr bool IsEmpty() const { return minX > maxX || minY > maxY || minZ > maxZ; }

    constexpr Tolva_Vector_3 GetMin() const { return {minX, minY, minZ}; }
    constexpr Tolva_Vector_3 GetMax() const { return {maxX, maxY, maxZ}; }
    constexpr Tolva_Vector_3 GetCentre() const
    {
        return {(minX + maxX) * 0.5f, (minY + maxY) * 0.5f, (minZ + maxZ) * 0.5f};
    }
    constexpr Tolva_Vector_3 GetSize() const { return {maxX - minX, maxY - minY, maxZ - minZ}; }
    constexpr Tolva_Vector_3 GetHalfExtents() const { return GetSize() * 0.5f; }

    constexpr void Expand(const Tolva_Vector_3& p)
    {
        minX = p.x < minX ? p.x : minX;
        maxX = p.x > maxX ? p.x : maxX;
        minY = p.y < minY ? p.y : minY;
        maxY = p.y > maxY ? p.y : maxY;
        minZ = p.z < minZ ? p.z : minZ;
        maxZ = p.z > maxZ ? p.z : maxZ;
    }
    constexpr void Expand(const Tolva_Bounding_Box& o)
    {
        minX = o.minX < minX ? o.minX : minX;
        maxX = o.maxX > maxX ? o.maxX : maxX;
        minY = o.minY < minY ? o.minY : minY;
        maxY = o.maxY > maxY ? o.maxY : maxY;
        minZ = o.minZ < minZ ? o.minZ : minZ;
        maxZ = o.maxZ > maxZ ? o.maxZ : maxZ;
    }

    constexpr bool Contains(const Tolva_Vector_3& p) const
    {
        return p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY && p.z >= minZ && p.z <= maxZ;
    }
    // True when o lies wholly inside (faces may coincide). Of an empty o
    // this answers true: the empty set lies inside every box.
    constexpr bool Contains(const Tolva_Bounding_Box& o) const
    {
        return o.IsEmpty() || (o.minX >= minX && o.maxX <= maxX && o.minY >= minY && o.maxY <= maxY &&
                               o.minZ >= minZ && o.maxZ <= maxZ);
    }
    // Overlap or touch on all three axes (max of each at least the min of the other).
    constexpr bool Intersects(const Tolva_Bounding_Box& o) const
    {
        return maxX >= o.minX && o.maxX >= minX && maxY >= o.minY && o.maxY >= minY && maxZ >= o.minZ &&
               o.maxZ >= minZ;
    }

    // Moves both faces of every axis by the offset.
    constexpr void Translate(const Tolva_Vector_3& offset)
    {
        minX += offset.x;
        maxX += offset.x;
        minY += offset.y;
        maxY += offset.y;
        minZ += offset.z;
        maxZ += offset.z;
    }
    // Every minimum down and every maximum up by fAmount.
    constexpr void Grow(float fAmount)
    {
        minX -= fAmount;
        maxX += fAmount;
        minY -= fAmount;
        maxY += fAmount;
        minZ -= fAmount;
        maxZ += fAmount;
    }
    // Every minimum up and every maximum down by fAmount, never past each
    // other: per axis min += amount, but not beyond the old max; then
    // max = the larger of (old max - amount) and the new min.
    constexpr void Shrink(float fAmount)
    {
        ShrinkAxis(minX, maxX, fAmount);
        ShrinkAxis(minY, maxY, fAmount);
        ShrinkAxis(minZ, maxZ, fAmount);
    }
    // Scales the half size on each axis by the matching factor, the centre
    // kept.
    constexpr void ScaleAboutCentre(const Tolva_Vector_3& scale)
    {
        const Tolva_Vector_3 centre = GetCentre();
        const Tolva_Vector_3 half = GetHalfExtents().MultiplyComponents(scale);
        *this = Tolva_Bounding_Box(centre - half, centre + half);
    }

    // Squared distance from p to the nearest point of the box (0 inside).
    constexpr float GetSqdMinDistFromPoint(const Tolva_Vector_3& p) const
    {
        return AxisGap(p.x, minX, maxX) + AxisGap(p.y, minY, maxY) + AxisGap(p.z, minZ, maxZ);
    }
    // Squared distance between the nearest points of two boxes (0 when they touch).
    constexpr float GetSqdMinDistFromBB(const Tolva_Bounding_Box& o) const
    {
        return BoxGap(minX, maxX, o.minX, o.maxX) + BoxGap(minY, maxY, o.minY, o.maxY) +
               BoxGap(minZ, maxZ, o.minZ, o.maxZ);
    }
    // The shortest move taking p into the box (zero inside).
    constexpr void CalcMinVectorIntoBox(const Tolva_Vector_3& p, Tolva_Vector_3& out) const
    {
        out = {AxisMove(p.x, minX, maxX), AxisMove(p.y, minY, maxY), AxisMove(p.z, minZ, maxZ)};
    }
    // The axis-aligned box of box turned by the rotation (column
    // convention) about the origin; with bKeepCentre the result keeps the
    // box's own centre (turned about that centre instead).
    static Tolva_Bounding_Box FromOBB(const Tolva_Bounding_Box& box, const Tolva_Matrix_3x3& rotation,
                                      bool bKeepCentre)
    {
        const Tolva_Vector_3 size = box.GetSize();
        Tolva_Vector_3 half;
        for (int i = 0; i < 3; ++i)
        {
            const float* pfRow = &rotation.m[3 * i];
            half[i] = 0.5f * (__builtin_fabsf(size.x * pfRow[0]) + __builtin_fabsf(size.y * pfRow[1]) +
                              __builtin_fabsf(size.z * pfRow[2]));
        }
        const Tolva_Vector_3 centre = bKeepCentre ? box.GetCentre() : rotation.Transform(box.GetCentre());
        return {centre - half, centre + half};
    }

    constexpr bool operator==(const Tolva_Bounding_Box& o) const
    {
        return minX == o.minX && maxX == o.maxX && minY == o.minY && maxY == o.maxY && minZ == o.minZ &&
               maxZ == o.maxZ;
    }
    constexpr bool operator!=(const Tolva_Bounding_Box& o) const { return !(*this == o); }

private:
    static constexpr float AxisGap(float p, float fMin, float fMax)
    {
        return p < fMin ? (p - fMin) * (p - fMin) : (p > fMax ? (p - fMax) * (p - fMax) : 0.0f);
    }
    static constexpr float BoxGap(float fMin, float fMax, float fOtherMin, float fOtherMax)
    {
        return fOtherMax < fMin ? (fOtherMax - fMin) * (fOtherMax - fMin)
                                : (fOtherMin > fMax ? (fOtherMin - fMax) * (fOtherMin - fMax) : 0.0f);
    }
    static constexpr float AxisMove(float p, float fMin, float fMax)
    {
        return p < fMin ? fMin - p : (p > fMax ? fMax - p : 0.0f);
    }
    static constexpr void ShrinkAxis(float& fMin, float& fMax, float fAmount)
    {
        const float fOldMax = fMax;
        fMin += fAmount;
        if (fMin > fOldMax)
            fMin = fOldMax;
        const float fShrunkMax = fOldMax - fAmount;
        fMax = fShrunkMax > fMin ? fShrunkMax : fMin;
    }
};

class Tolva_Bounding_Rectangle
{
public:
    float x0 = 0.0f; // min x (left)
    float y0 = 0.0f; // min y (top)
    float x1 = 0.0f; // max x (right)
    float y1 = 0.0f; // max y (bottom)

    constexpr Tolva_Bounding_Rectangle() = default;
    constexpr Tolva_Bounding_Rectangle(float fX0, float fY0, float fX1, float fY1) : x0(fX0), y0(fY0), x1(fX1), y1(fY1) {}

    constexpr float GetWidth() const { return x1 - x0; }
    constexpr float GetHeight() const { return y1 - y0; }
    // Inclusive on every edge.
    constexpr bool Contains(const Tolva_Vector_2& p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }

    constexpr bool operator==(const Tolva_Bounding_Rectangle& o) const
    {
        return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1;
    }
    constexpr bool operator!=(const Tolva_Bounding_Rectangle& o) const { return !(*this == o); }
};

static_assert(sizeof(Tolva_Bounding_Box) == 24 && alignof(Tolva_Bounding_Box) == 4);
static_assert(offsetof(Tolva_Bounding_Box, minX) == 0 && offsetof(Tolva_Bounding_Box, maxX) == 4 &&
              offsetof(Tolva_Bounding_Box, minY) == 8 && offsetof(Tolva_Bounding_Box, maxZ) == 20);
static_assert(sizeof(Tolva_Bounding_Rectangle) == 16 && offsetof(Tolva_Bounding_Rectangle, x1) == 8);
static_assert(std::is_trivially_copyable_v<Tolva_Bounding_Box> && std::is_standard_layout_v<Tolva_Bounding_Box>);
static_assert(std::is_trivially_copyable_v<Tolva_Bounding_Rectangle> &&
              std::is_standard_layout_v<Tolva_Bounding_Rectangle>);
