/*
 * Finds which shadow cascades a world box meets, with the costly projections done up front.
 * Initialise turns the cascade boxes into intervals on shared axes and keeps the light direction
 * and camera shapes, so it must run before a test and again when any of those inputs change.
 * DoesAABBIntersect takes a cascade mask from IntersectsCascades, then tries the camera planes,
 * and turns to the swept hull only for a box outside them. The tests are const and write nothing
 * but their results.
 */
#include "Tolva/Independent/Shadows/Tolva_CSM_Culling.h"

#include <cmath>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace Tolva_CSM_Culling_Local
{
namespace
{
Tolva_Vector_3 Abs(const Tolva_Vector_3& v)
{
    return Tolva_Vector_3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z));
}
Tolva_Vector_3 ToVector(const Tolva_AVector3& v)
{
    return Tolva_Vector_3(v);
}
}  // namespace
}  // namespace Tolva_CSM_Culling_Local

void Tolva_CSM_Culling::Initialise(const Tolva_OBB* axBoxes, unsigned int uCascades, const Tolva_Vector_3& xLightDir,
                                   float fExtraDepth, const Tolva_CameraData& rxCamera)
{
    using namespace Tolva_CSM_Culling_Local;
    m_uNumCascades = uCascades < kuMaxCascades ? uCascades : kuMaxCascades;
    // Box 0 is read before the count matters, so axBoxes must hold at least one box even when
    // uCascades is 0.
    const Tolva_Vector_3 axLight[3] = {ToVector(axBoxes[0].axes[0]), ToVector(axBoxes[0].axes[1]),
                                       ToVector(axBoxes[0].axes[2])};
    const Tolva_Vector_3 axWorld[3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    Tolva_Vector_3 axCandidates[kuMaxAxes];
    for (int i = 0; i < 3; ++i)
    {
        axCandidates[i] = axLight[i];
        axCandidates[3 + i] = axWorld[i];
        for (int j = 0; j < 3; ++j)
            axCandidates[6 + 3 * i + j] = axLight[i].Cross(axWorld[j]);
    }
    m_uNumAxes = kuMaxAxes;
    // The cross product of near-parallel axes is almost zero and separates nothing, so it is
    // dropped. The last candidate fills the gap and is tested next, which is why the index stays
    // put. With the light basis equal to the world axes, three cross products vanish and 12 axes
    // remain.
    for (unsigned int a = 0; a < m_uNumAxes;)
    {
        if (axCandidates[a].MagnitudeSqd() < 0.01f)
            axCandidates[a] = axCandidates[--m_uNumAxes];
        else
            ++a;
    }
    for (unsigned int a = 0; a < m_uNumAxes; ++a)
    {
        m_axAxes[a] = axCandidates[a];
        m_axAbsAxes[a] = Abs(axCandidates[a]);
        for (unsigned int i = 0; i < m_uNumCascades; ++i)
        {
            const Tolva_OBB& rxBox = axBoxes[i];
            // The axes are not normalised: cascade and tested box are projected on the same axis,
            // so its length scales both intervals alike.
            const float fCentre = ToVector(rxBox.centre).Dot(m_axAxes[a]);
            float fReach = 0.0f;
            for (int k = 0; k < 3; ++k)
                fReach += rxBox.halfExtents[k] * std::fabs(ToVector(rxBox.axes[k]).Dot(m_axAxes[a]));
            m_aafMin[a][i] = fCentre - fReach;
            m_aafMax[a][i] = fCentre + fReach;
        }
        // Unused cascade lanes never meet anything.
        for (unsigned int i = m_uNumCascades; i < kuMaxCascades; ++i)
        {
            m_aafMin[a][i] = 1e30f;
            m_aafMax[a][i] = -1e30f;
        }
    }
    m_xLightDir = xLightDir;
    m_xAbsLightDir = Abs(xLightDir);
    m_xPlanes = rxCamera.m_xFrustumPlanes;
    m_xSweptHull.xFrustum.Set(rxCamera.m_fTanHalfHorizontalFOV, rxCamera.m_fTanHalfVerticalFOV, rxCamera.m_xPosition,
                              rxCamera.m_xOrientation);
    // Light travels along xLightDir, so casters that shade the view from outside it lie the other
    // way, hence the minus sign.
    m_xSweptHull.sweep = Tolva_AVector3(-xLightDir * fExtraDepth);
}

unsigned int Tolva_CSM_Culling::IntersectsCascades(const Tolva_Vector_3& c, const Tolva_Vector_3& e,
                                                   unsigned int uCount) const
{
    if (uCount > m_uNumCascades)
        uCount = m_uNumCascades;
    // uCount is at most 4 here: 4 gives mask 15, and 0 gives 0, which skips the loop.
    unsigned int uMask = (1u << uCount) - 1u;
    for (unsigned int a = 0; a < m_uNumAxes && uMask; ++a)
    {
        // The box becomes an interval too. Centre 5 with reach 1 gives 4 to 6, and a cascade
        // starting at 6 still counts as met.
        const float fCentre = c.Dot(m_axAxes[a]);
        const float fReach = e.Dot(m_axAbsAxes[a]);
#if defined(__SSE__)
        // The aligned loads rely on each row being four floats in a 16-byte aligned array; the
        // lane number becomes the cascade's bit.
        const __m128 xLow = _mm_set1_ps(fCentre - fReach);
        const __m128 xHigh = _mm_set1_ps(fCentre + fReach);
        const __m128 xMeets = _mm_and_ps(_mm_cmpge_ps(_mm_load_ps(m_aafMax[a]), xLow),
                                         _mm_cmple_ps(_mm_load_ps(m_aafMin[a]), xHigh));
        uMask &= static_cast<unsigned int>(_mm_movemask_ps(xMeets));
#else
        for (unsigned int i = 0; i < uCount; ++i)
            if (m_aafMax[a][i] < fCentre - fReach || m_aafMin[a][i] > fCentre + fReach)
                uMask &= ~(1u << i);
#endif
    }
    return uMask;
}

bool Tolva_CSM_Culling::IntersectsSweptView(const Tolva_Vector_3& c, const Tolva_Vector_3& e) const
{
    const Tolva_ConvexHull_OBB xBox{
        c, {Tolva_Vector_3(e.x, 0.0f, 0.0f), Tolva_Vector_3(0.0f, e.y, 0.0f), Tolva_Vector_3(0.0f, 0.0f, e.z)}};
    // An undecided pair counts as touching: a shadow is never culled on a guess.
    return Tolva_ConvexHull::Intersects(m_xSweptHull, xBox, true);
}

unsigned int Tolva_CSM_Culling::DoesAABBIntersect(const Tolva_Vector_3& c, const Tolva_Vector_3& e, float& rfNearDepth,
                                                  unsigned int uCount) const
{
    const unsigned int uMask = IntersectsCascades(c, e, uCount);
    if (!uMask)
        return 0;
    if (m_xPlanes.IsBoxOutside(c, e) && !IntersectsSweptView(c, e))
        return 0;
    // Depth 10 at the centre with a reach of 2 gives 8. The zero returns above leave rfNearDepth
    // untouched.
    rfNearDepth = c.Dot(m_xLightDir) - e.Dot(m_xAbsLightDir);
    return uMask;
}
