#include "Tolva/Independent/Core/Maths/Tolva_QuadAABB.h"

#include <cstring>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

void Tolva_QuadAABB::SetEmpty()
{
    for (unsigned int j = 0; j < 4; ++j)
        SetSlotBox(j, Tolva_Bounding_Box());
    std::memset(auSlot, 0, sizeof auSlot);
    std::memset(auStamp, 0, sizeof auStamp);
}

void Tolva_QuadAABB::Set(const Tolva_Bounding_Box& xBox0, const Tolva_Bounding_Box& xBox1,
                         const Tolva_Bounding_Box& xBox2, const Tolva_Bounding_Box& xBox3)
{
    SetSlotBox(0, xBox0);
    SetSlotBox(1, xBox1);
    SetSlotBox(2, xBox2);
    SetSlotBox(3, xBox3);
}

void Tolva_QuadAABB::SetSlotBox(unsigned int uSlot, const Tolva_Bounding_Box& xBox)
{
    aafBounds[0][uSlot] = xBox.minX;
    aafBounds[1][uSlot] = xBox.minY;
    aafBounds[2][uSlot] = xBox.minZ;
    aafBounds[3][uSlot] = xBox.maxX;
    aafBounds[4][uSlot] = xBox.maxY;
    aafBounds[5][uSlot] = xBox.maxZ;
}

Tolva_Bounding_Box Tolva_QuadAABB::GetSlotBox(unsigned int uSlot) const
{
    return {aafBounds[0][uSlot], aafBounds[3][uSlot], aafBounds[1][uSlot],
            aafBounds[4][uSlot], aafBounds[2][uSlot], aafBounds[5][uSlot]};
}

// The near plane of each axis is picked by the direction's sign rather than
// taken as the smaller of the two plane distances: the answers agree for
// every real box, and an empty slot (minimum above maximum) has its far
// distance below its near one, so it is never met.
unsigned int Tolva_QuadAABB::TestRay(const Tolva_Ray& xRay, float fMaxT, float* pfNear) const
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

unsigned int Tolva_QuadAABB::TestAABB(const Tolva_Bounding_Box& xBox) const
{
    unsigned int uMask = 0;
    for (unsigned int j = 0; j < 4; ++j)
    {
        if (aafBounds[0][j] <= xBox.maxX && aafBounds[3][j] >= xBox.minX && aafBounds[1][j] <= xBox.maxY &&
            aafBounds[4][j] >= xBox.minY && aafBounds[2][j] <= xBox.maxZ && aafBounds[5][j] >= xBox.minZ)
            uMask |= 1u << j;
    }
    return uMask;
}
