#pragma once
// Tolva_QuadAABB: one node of a four-wide box tree, 128 bytes, the same in
// memory and in chunk data (little-endian):
//
//   bytes   0-95   six rows of four floats: minimum x, y, z, maximum x, y, z
//                  of slots 0-3
//   bytes  96-111  slot words 0-3
//   bytes 112-127  visibility stamps 0-3 (frame numbers)
//
// A slot word w: 0 is an empty slot; a non-zero low byte n is a leaf run of
// n items from item w >> 8; a zero low byte with w >= 256 is child node
// w >> 8. So 0x0305 is a run of 5 items from item 3, 0x0300 child node 3.
// An empty slot's box is minimum 1e30, maximum -1e30 on every axis, and no
// ray or box test accepts it.
//
// Tolva_Ray carries what the slab test needs per ray: the origin, the
// reciprocal direction and, per axis, whether the near plane is the maximum
// (the direction is negative there).
//
// Threads: values only.

#include "Tolva/Independent/Core/Tolva_Bounds.h"

#include <cstdint>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

struct Tolva_Ray
{
    Tolva_Vector_3 origin;
    Tolva_Vector_3 direction;
    Tolva_Vector_3 inverseDirection; // components of magnitude below 1e-30 give +-1e30
    int aiNearIsMax[3] = {0, 0, 0};

    Tolva_Ray() = default;
    Tolva_Ray(const Tolva_Vector_3& xOrigin, const Tolva_Vector_3& xDirection) { Set(xOrigin, xDirection); }
    void Set(const Tolva_Vector_3& xOrigin, const Tolva_Vector_3& xDirection)
    {
        origin = xOrigin;
        direction = xDirection;
        for (int i = 0; i < 3; ++i)
        {
            const float d = xDirection[i];
            // A finite stand-in for 1/0: (plane - origin) x it stays a
            // number (0 on the plane itself) where infinity would give NaN.
            inverseDirection[i] = d >= 1e-30f ? 1.0f / d : (d <= -1e-30f ? 1.0f / d : (__builtin_signbit(d) ? -1e30f : 1e30f));
            aiNearIsMax[i] = __builtin_signbit(d) ? 1 : 0;
        }
    }
};

class alignas(128) Tolva_QuadAABB
{
public:
    static constexpr uint32_t kuEmptyMinimumBits = 0x7149F2CAu; // 1e30
    static constexpr uint32_t kuEmptyMaximumBits = 0xF149F2CAu; // -1e30

    // rows 0-2 minima x, y, z; rows 3-5 maxima x, y, z
    float aafBounds[6][4];
    uint32_t auSlot[4];
    uint32_t auStamp[4];

    // All four slots empty, stamps 0.
    void SetEmpty();
    void Set(const Tolva_Bounding_Box& xBox0, const Tolva_Bounding_Box& xBox1, const Tolva_Bounding_Box& xBox2,
             const Tolva_Bounding_Box& xBox3);
    void SetSlotBox(unsigned int uSlot, const Tolva_Bounding_Box& xBox);
    Tolva_Bounding_Box GetSlotBox(unsigned int uSlot) const;

    static constexpr bool IsEmptySlot(uint32_t uWord) { return uWord == 0; }
    static constexpr bool IsLeafRun(uint32_t uWord) { return (uWord & 0xFFu) != 0; }
    static constexpr bool IsChild(uint32_t uWord) { return (uWord & 0xFFu) == 0 && uWord >= 256u; }
    static constexpr uint32_t GetRunCount(uint32_t uWord) { return uWord & 0xFFu; }
    static constexpr uint32_t GetIndex(uint32_t uWord) { return uWord >> 8; }
    static constexpr uint32_t MakeRun(uint32_t uFirst, uint32_t uCount) { return (uFirst << 8) | uCount; }
    static constexpr uint32_t MakeChild(uint32_t uNode) { return uNode << 8; }

    // Slab test of the ray against the four boxes over [0, fMaxT]: bit j of
    // the answer is set when slot j's box is met. pfNear (may be null) gets
    // each slot's entry distance. Inline: it is the inner step of every walk.
    unsigned int TestRay(const Tolva_Ray& xRay, float fMaxT, float* pfNear = nullptr) const;
    // Bit j set when slot j's box overlaps the box (touching counts).
    unsigned int TestAABB(const Tolva_Bounding_Box& xBox) const;
};

// The near plane of each axis is picked by the direction's sign rather than
// taken as the smaller of the two plane distances: the answers agree for
// every real box, and an empty slot (minimum above maximum) has its far
// distance below its near one, so it is never met.
inline unsigned int Tolva_QuadAABB::TestRay(const Tolva_Ray& xRay, float fMaxT, float* pfNear) const
{
#if defined(__SSE__)
    __m128 vNear = _mm_setzero_ps();
    __m128 vFar = _mm_set1_ps(fMaxT);
    for (int i = 0; i < 3; ++i)
    {
        const __m128 vOrigin = _mm_set1_ps(xRay.origin[i]);
        const __m128 vInverse = _mm_set1_ps(xRay.inverseDirection[i]);
        const int iNearRow = xRay.aiNearIsMax[i] ? 3 + i : i;
        const int iFarRow = xRay.aiNearIsMax[i] ? i : 3 + i;
        const __m128 vNearAxis = _mm_mul_ps(_mm_sub_ps(_mm_load_ps(aafBounds[iNearRow]), vOrigin), vInverse);
        const __m128 vFarAxis = _mm_mul_ps(_mm_sub_ps(_mm_load_ps(aafBounds[iFarRow]), vOrigin), vInverse);
        vNear = _mm_max_ps(vNear, vNearAxis);
        vFar = _mm_min_ps(vFar, vFarAxis);
    }
    if (pfNear)
        _mm_storeu_ps(pfNear, vNear);
    return static_cast<unsigned int>(_mm_movemask_ps(_mm_cmpge_ps(vFar, vNear)));
#else
    float afNear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float afFar[4] = {fMaxT, fMaxT, fMaxT, fMaxT};
    for (int i = 0; i < 3; ++i)
    {
        const int iNearRow = xRay.aiNearIsMax[i] ? 3 + i : i;
        const int iFarRow = xRay.aiNearIsMax[i] ? i : 3 + i;
        for (int j = 0; j < 4; ++j)
        {
            const float fNear = (aafBounds[iNearRow][j] - xRay.origin[i]) * xRay.inverseDirection[i];
            const float fFar = (aafBounds[iFarRow][j] - xRay.origin[i]) * xRay.inverseDirection[i];
            afNear[j] = fNear > afNear[j] ? fNear : afNear[j];
            afFar[j] = fFar < afFar[j] ? fFar : afFar[j];
        }
    }
    unsigned int uMask = 0;
    for (int j = 0; j < 4; ++j)
    {
        if (pfNear)
            pfNear[j] = afNear[j];
        uMask |= afFar[j] >= afNear[j] ? 1u << j : 0u;
    }
    return uMask;
#endif
}

static_assert(sizeof(Tolva_QuadAABB) == 128 && alignof(Tolva_QuadAABB) == 128);
