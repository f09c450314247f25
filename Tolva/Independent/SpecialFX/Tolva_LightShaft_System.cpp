/*
 * Owns the pool of light shafts, walks the visible ones each frame and prepares the numbers the
 * device side draws them with. As the pool's records are reached by address from a list and a
 * bounding tree, creation and destruction mark both as stale and the next drawn frame rebuilds
 * them. For a shaft that passes the visibility tests the walk first stores the values for the
 * current camera in the record, then lets the shaft run its functor and hand itself to the
 * platform. The rest builds the cone's vertices and a render task's constants.
 */
#include "Tolva/Independent/SpecialFX/Tolva_LightShaft_System.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include <memory>
#include <vector>

#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Collections/Tolva_TrackingHandlePool.h"
#include "Tolva/Independent/Core/Maths/Tolva_DynamicBVH.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/SpecialFX/Tolva_LightShaft.h"
#include "Tolva/Independent/Visibility/Tolva_Visibility_System.h"

namespace Tolva_LightShaft_System_Local
{
namespace
{
std::unique_ptr<Tolva_TrackingHandlePool<Tolva_LightShaft>> g_pxShaftPool;
Tolva_DynamicBVH<Tolva_LightShaft> g_xShaftBVH;
std::vector<Tolva_LightShaft*> g_apxShaftList;
bool g_bShaftListHasChanged = false;
// Written by the walk's thread, read by the report's.
std::atomic<uint32_t> g_uShaftsWalked{0};

// Returns the box stored in the record, so a moved or reshaped shaft is culled by its old box
// until its owner calls UpdateBoundingBox.
Tolva_Bounding_Box ShaftBox(Tolva_LightShaft& rxShaft) { return rxShaft.m_xWorldBox; }

// The low 24 bits of a colour packed at 8 bits a channel.
uint32_t PackedColour24(float const (&afColour)[4])
{
    uint32_t uPacked = 0;
    for (int i = 0; i < 3; ++i)
    {
        // Truncated, not rounded: 0.5 becomes 127, and a channel below 1/255, such as 0.003,
        // becomes 0 and counts as black.
        float const f = afColour[i] * 255.0f;
        // Negative, NaN and huge channels pack as their nearest 8-bit value.
        uint32_t const u = f >= 1.0f ? (f < 255.0f ? static_cast<uint32_t>(f) : 255u) : 0u;
        uPacked = (uPacked << 8) | u;
    }
    return uPacked & 0xFFFFFFu;
}
}  // namespace
}  // namespace Tolva_LightShaft_System_Local

void Tolva_LightShaft_System::Initialise()
{
    using namespace Tolva_LightShaft_System_Local;
    if (!g_pxShaftPool)
        g_pxShaftPool = std::make_unique<Tolva_TrackingHandlePool<Tolva_LightShaft>>(kiPoolBlockSize);
    Platform_Initialise();
}

void Tolva_LightShaft_System::Reset()
{
    using namespace Tolva_LightShaft_System_Local;
    if (g_pxShaftPool)
        g_pxShaftPool->Reset();
    g_xShaftBVH.Clear();
    g_apxShaftList.clear();
    g_bShaftListHasChanged = false;
    g_uShaftsWalked = 0;
    Platform_Reset();
}

void Tolva_LightShaft_System::Shutdown()
{
    using namespace Tolva_LightShaft_System_Local;
    // The tree and list are emptied before the pool is released, so neither is left pointing into
    // freed records.
    g_xShaftBVH.Clear();
    g_apxShaftList.clear();
    g_bShaftListHasChanged = false;
    g_pxShaftPool.reset();
    Platform_Shutdown();
}

Tolva_LightShaft* Tolva_LightShaft_System::CreateLightShaft()
{
    using namespace Tolva_LightShaft_System_Local;
    int const iHandle = g_pxShaftPool ? g_pxShaftPool->Allocate() : -1;
    Tolva_LightShaft* const pxShaft = iHandle >= 0 ? g_pxShaftPool->GetPointer(iHandle) : nullptr;
    if (!pxShaft)
        return nullptr;
    // A pooled record may still hold its last owner's values. The handle is written after the
    // reset because the reset keeps whatever handle the record had before.
    pxShaft->ResetToDefaults();
    pxShaft->m_iHandle = iHandle;
    g_bShaftListHasChanged = true;
    return pxShaft;
}

void Tolva_LightShaft_System::DestroyLightShaft(Tolva_LightShaft const* pxShaft)
{
    using namespace Tolva_LightShaft_System_Local;
    // Accepts a shaft only when its own handle leads back to the same address. A shaft built
    // outside the pool, or a copy of a pooled one, is refused even if it carries a valid handle.
    // Passing the test also proves that the pool exists, so it is not checked again below.
    if (!pxShaft || GetLightShaftPointer(pxShaft->m_iHandle) != pxShaft)
        return;
    g_pxShaftPool->Deallocate(pxShaft->m_iHandle);
    g_bShaftListHasChanged = true;
}

Tolva_LightShaft* Tolva_LightShaft_System::GetLightShaftPointer(int iHandle)
{
    using namespace Tolva_LightShaft_System_Local;
    return g_pxShaftPool ? g_pxShaftPool->GetPointer(iHandle) : nullptr;
}

uint32_t Tolva_LightShaft_System::GetNumPooledLightShafts()
{
    using namespace Tolva_LightShaft_System_Local;
    uint32_t uCount = 0;
    if (g_pxShaftPool)
        g_pxShaftPool->Traverse([&uCount](Tolva_LightShaft&) { ++uCount; });
    return uCount;
}

uint32_t Tolva_LightShaft_System::GetNumShaftsWalked()
{
    // Relaxed order is enough because the count stands alone: no other data is published through
    // it.
    return Tolva_LightShaft_System_Local::g_uShaftsWalked.load(std::memory_order_relaxed);
}

void Tolva_LightShaft_System::Render()
{
    using namespace Tolva_LightShaft_System_Local;
    // With the switch off nothing is walked, and both the change flag and the last walked count
    // stay as they were.
    if (!Tolva_Render::IsSystemEnabled(kuRenderSwitch))
        return;
    if (g_bShaftListHasChanged)
    {
        g_xShaftBVH.Clear();
        g_apxShaftList.clear();
        if (g_pxShaftPool)
            g_pxShaftPool->Traverse([](Tolva_LightShaft& rxShaft) { g_apxShaftList.push_back(&rxShaft); });
        g_bShaftListHasChanged = false;
    }
    uint32_t const uFrame = Tolva_Timers::GetFrameNumber();
    g_xShaftBVH.CreateOrDeferredRefit(g_apxShaftList, uFrame, &ShaftBox, Tolva_DynamicBVH<Tolva_LightShaft>::Split::BoxMiddle);
    Platform_RenderStart();
    uint32_t uWalked = 0;
    if (!g_apxShaftList.empty())
    {
        Tolva_CameraData const& rxCamera = Tolva_Camera::GetCurrentCamera();
        g_xShaftBVH.TestVisibility(
            rxCamera.m_xFrustumPlanes, uFrame,
            [](Tolva_Bounding_Box const& rxBox) { return Tolva_Visibility_System::IsAABBVisible(rxBox, false, false); },
            [&rxCamera, &uWalked](Tolva_LightShaft& rxShaft) {
                // The camera values must be in the record before Render, which passes it to the
                // device side. Cone visibility is stored as a flag instead of skipping the shaft,
                // so a corona can still be drawn when its cone cannot.
                rxShaft.SetParamsForCurrentCamera(rxShaft.CalcParamsForCamera(rxCamera.m_xPosition), rxShaft.IsShaftVisible());
                rxShaft.Render();
                // Counts shafts that passed the visibility tests, including disabled ones, for
                // which Render returns early.
                ++uWalked;
            });
    }
    g_uShaftsWalked.store(uWalked, std::memory_order_relaxed);
    Platform_RenderEnd();
}

Tolva_LightShaft* Tolva_LightShaft_Holder::Create()
{
    // Calling Create again while a shaft is held returns that shaft, so the pooled record is not
    // lost behind a new handle.
    if (Tolva_LightShaft* const pxHeld = Get())
        return pxHeld;
    Tolva_LightShaft* const pxShaft = Tolva_LightShaft_System::CreateLightShaft();
    m_iHandle = pxShaft ? pxShaft->m_iHandle : -1;
    return pxShaft;
}

void Tolva_LightShaft_Holder::Release()
{
    // With nothing held this passes null, which DestroyLightShaft ignores.
    Tolva_LightShaft_System::DestroyLightShaft(Get());
    m_iHandle = -1;
}

void Tolva_LightShaft::ResetToDefaults()
{
    // Saved because assigning a fresh record sets the handle to -1, after which DestroyLightShaft
    // could no longer match the shaft to its pool slot. The assignment also drops the functor and
    // the stored camera values.
    int const iHandle = m_iHandle;
    *this = Tolva_LightShaft();
    m_iHandle = iHandle;
    // The four shape values are start radius, end radius, start distance and end distance along
    // the shaft's third axis.
    m_afConeShape[0] = 0.0f;
    m_afConeShape[1] = 2.5f;
    m_afConeShape[2] = 0.0f;
    m_afConeShape[3] = 10.0f;
    for (int i = 0; i < 4; ++i)
    {
        m_aafColour[0][i] = 1.0f;
        // The end colour is black, but its fourth channel stays 1.
        m_aafColour[1][i] = i == 3 ? 1.0f : 0.0f;
    }
    m_afCoronaSize[0] = 3.0f;
    m_afCoronaSize[1] = 2.0f;
}

void Tolva_LightShaft::UpdateBoundingBox()
{
    // The box must hold the corona as well as the cone. With the default values the radius is
    // max(0, 3, 2.5) = 3 and the distances run from 0 to 10, giving a local centre at depth 5 and
    // half-extents of 3, 3 and 5.
    float const fStartRadius = std::max(m_afConeShape[0], m_afCoronaSize[0]);
    float const fRadius = std::max(fStartRadius, m_afConeShape[1]);
    float const fEndDistance = std::max(m_afConeShape[3], m_afCoronaSize[1]);
    // The start distance may be larger than the end distance, so the two are ordered here to keep
    // the half-extent from going negative.
    float const fNear = std::min(m_afConeShape[2], fEndDistance);
    float const fFar = std::max(m_afConeShape[2], fEndDistance);
    Tolva_Vector_3 const xLocalCentre(0.0f, 0.0f, 0.5f * (fNear + fFar));
    Tolva_Vector_3 const xLocalHalf(fRadius, fRadius, 0.5f * (fFar - fNear));
    Tolva_Vector_3 const axAxes[3] = {m_xOrientation.GetColumn(0), m_xOrientation.GetColumn(1), m_xOrientation.GetColumn(2)};
    Tolva_Vector_3 const xCentre = m_xPosition + axAxes[2] * xLocalCentre.z;
    Tolva_Vector_3 xHalf;
    for (int k = 0; k < 3; ++k)
    {
        float fExtent = 0.0f;
        // Each world extent sums what the three turned axes contribute, which gives the smallest
        // world-aligned box around the turned one. Absolute values keep opposite directions from
        // cancelling. If half-extents of 3 and 5 are turned by 45 degrees in their plane, both
        // world extents become about 0.707 * 8 = 5.66.
        for (int i = 0; i < 3; ++i)
            fExtent += std::fabs(axAxes[i][k]) * xLocalHalf[i];
        xHalf[k] = fExtent;
    }
    m_xWorldBox = Tolva_Bounding_Box(xCentre - xHalf, xCentre + xHalf);
}

bool Tolva_LightShaft::IsShaftVisible() const
{
    using namespace Tolva_LightShaft_System_Local;
    // The negated comparison also refuses a NaN radius. Equal distances mean a cone of no length,
    // while a start beyond the end is accepted.
    if (!(m_afConeShape[0] + m_afConeShape[1] > 0.0f) || m_afConeShape[2] == m_afConeShape[3])
        return false;
    // One end that is not black is enough; the tint is not looked at.
    if (PackedColour24(m_aafColour[0]) == 0 && PackedColour24(m_aafColour[1]) == 0)
        return false;
    return m_aiTextureIndex[0] != -1 || m_aiTextureIndex[1] != -1;
}

void Tolva_LightShaft::Render()
{
    if (!m_bEnabled)
        return;
    // Runs after the enabled test, so a disabled shaft does not call its owner, and before the
    // hand-over, so that the device side gets the refreshed record.
    if (m_pxPreRenderFunctor)
        m_pxPreRenderFunctor->Execute(*this);
    Tolva_LightShaft_System::Platform_RenderLightShaft(this);
}

int Tolva_LightShaft_System::CreateConeVertices(int iSegments, int iRings, Tolva_LightShaftVertex* pxOut,
                                                int iCapacity)
{
    if (iSegments <= 0 || iRings <= 0 || !pxOut)
        return 0;
    // A band has two vertices for each of its segments + 1 columns, plus one joining vertex at
    // either end: 8 segments and 2 rings need 20 * 2 = 40. The 64-bit product cannot overflow for
    // any two int counts. A buffer that is too small gets nothing written and the answer is 0.
    int64_t const iCount = (2 * int64_t(iSegments) + 4) * int64_t(iRings);
    if (iCount > iCapacity)
        return 0;
    float const fPi = 3.14159265358979f;
    float const fSegments = static_cast<float>(iSegments);
    float const fHalfAngle = fPi / fSegments;
    float const fHalfU = 0.5f / fSegments;
    Tolva_LightShaftVertex* px = pxOut;
    auto const Vertex = [&](int j, float t, float fTurn)
    {
        // The remainder brings the closing column back to exactly the first column's angle, so the
        // seam has no crack, while the texture coordinate runs on by a full 1 between the two.
        float const fAngle = 2.0f * fPi * static_cast<float>(j % iSegments) / fSegments + fTurn;
        // A turned ring shifts its texture coordinate by the same half segment as its angle, so
        // the texture does not twist between rings.
        float const fU = static_cast<float>(j) / fSegments + (fTurn != 0.0f ? (fTurn > 0.0f ? fHalfU : -fHalfU) : 0.0f);
        Tolva_LightShaftVertex x;
        // The position is a point on the unit circle at depth 0 for all rings; how far along the
        // cone a vertex lies is carried by t and 1 - t.
        x.Set(std::sin(fAngle), std::cos(fAngle), 0.0f, fU, t, 1.0f - t, t);
        return x;
    };
    // The bands form one continuous strip. Repeating the first and last vertex of a band makes the
    // triangles between bands empty, and the even number of vertices per band keeps the winding
    // the same from one band to the next.
    for (int i = 0; i < iRings; ++i)
    {
        float const t0 = static_cast<float>(i) / static_cast<float>(iRings);
        float const t1 = static_cast<float>(i + 1) / static_cast<float>(iRings);
        // The bands are staggered by half a segment.
        float const fTurn0 = (i & 1) ? -fHalfAngle : 0.0f;
        // An even band ends turned by plus half a segment and the odd one after it starts at minus
        // half. These differ by one whole segment, so both bands place their shared ring's
        // vertices at the same points.
        float const fTurn1 = (i & 1) ? 0.0f : fHalfAngle;
        *px++ = Vertex(0, t0, fTurn0);   // joins the previous band
        for (int j = 0; j <= iSegments; ++j)
        {
            *px++ = Vertex(j, t0, fTurn0);
            *px++ = Vertex(j, t1, fTurn1);
        }
        *px = px[-1];   // joins the next band
        ++px;
    }
    // The cast cannot lose anything, as the count was found to be no larger than an int capacity.
    return static_cast<int>(iCount);
}

uint32_t Tolva_LightShaft_System::ClampDetailLevel(int iLevel)
{
    if (iLevel < 0)
        return 0;
    if (iLevel >= static_cast<int>(kuNumDetailLevels))
        return kuNumDetailLevels - 1;
    return static_cast<uint32_t>(iLevel);
}

void Tolva_LightShaft_System::FillTaskConstants(Tolva_LightShaft const& rxShaft, float fIntensity,
                                                float fCoronaIntensity, float fCoronaValue0, float fCoronaValue1,
                                                bool bShaft, bool bCorona, float afOut[kuConstantWords])
{
    // Words 0 to 15 hold the placement as four groups of four: the three axes with a last word of
    // 0, then the position with a last word of 1, so that a translation applies to points and not
    // to directions. The cone's words start at 16 and the corona's at 32; those of a part that is
    // not asked for are left untouched.
    for (int iAxis = 0; iAxis < 3; ++iAxis)
    {
        Tolva_Vector_3 const xAxis = rxShaft.m_xOrientation.GetColumn(iAxis);
        afOut[4 * iAxis] = xAxis.x;
        afOut[4 * iAxis + 1] = xAxis.y;
        afOut[4 * iAxis + 2] = xAxis.z;
        afOut[4 * iAxis + 3] = 0.0f;
    }
    afOut[12] = rxShaft.m_xPosition.x;
    afOut[13] = rxShaft.m_xPosition.y;
    afOut[14] = rxShaft.m_xPosition.z;
    afOut[15] = 1.0f;
    if (bShaft)
    {
        for (int i = 0; i < 4; ++i)
        {
            afOut[16 + i] = rxShaft.m_afConeShape[i];
            // The fade and the tint are multiplied into all four channels here, so the task needs
            // no separate intensity for the cone.
            afOut[20 + i] = rxShaft.m_aafColour[0][i] * rxShaft.m_afTint[i] * fIntensity;
            afOut[24 + i] = rxShaft.m_aafColour[1][i] * rxShaft.m_afTint[i] * fIntensity;
        }
        float const fTime = Tolva_Timers::GetLocalScaledTime();
        for (int i = 0; i < 2; ++i)
        {
            afOut[28 + i] = rxShaft.m_afTextureScale[i];
            float const fPhase = fTime * rxShaft.m_afScrollSpeed[i];
            // Keeping just the fraction stops the offset from losing precision as time grows. The
            // floor handles negative speeds too: a phase of -0.25 becomes 0.75.
            afOut[30 + i] = fPhase - std::floor(fPhase);
        }
    }
    if (bCorona)
    {
        afOut[32] = rxShaft.m_afCoronaSize[0] * rxShaft.m_afTint[0];
        afOut[33] = rxShaft.m_afCoronaSize[1] * rxShaft.m_afTint[1];
        afOut[34] = rxShaft.m_fCoronaScale * rxShaft.m_afTint[2];
        afOut[35] = fCoronaIntensity;
        afOut[36] = fCoronaValue0;
        afOut[37] = fCoronaValue1;
    }
}

Tolva_LightShaft::CameraParams Tolva_LightShaft::CalcParamsForCamera(Tolva_Vector_3 const& rxCamera) const
{
    CameraParams xOut;
    Tolva_Vector_3 xToCamera = rxCamera - m_xPosition;
    float const d = xToCamera.Magnitude();
    float fFade = 1.0f;
    // The near fade is tested first, so it wins where the two ranges overlap. With a far start of
    // 150 and a range of 10 the fade is 0.5 at 155 metres and -0.5 at 165.
    if (d < m_fNearFadeStart)
        fFade = 1.0f - (m_fNearFadeStart - d) / m_fNearFadeRange;
    else if (d > m_fFarFadeStart)
        fFade = 1.0f - (d - m_fFarFadeStart) / m_fFarFadeRange;
    xOut.m_fIntensity = fFade;
    // A shaft of no length and no width has no size to measure detail by:
    // the coarsest level.
    float const fLength = std::max(m_afConeShape[3], 2.0f * m_afConeShape[1]);
    float const fCoarsest = static_cast<float>(Tolva_LightShaft_System::kuNumDetailLevels - 1);
    // The level rises by one for every four lengths of distance. With a length of 10 it is 0 at 25
    // metres (0.625 truncated), 1 at 40, 2 at 80 and 3 from 120 on.
    float const fLevel = fLength > 0.0f ? d * 0.25f / fLength : fCoarsest;
    // Clamped before truncation (also for NaN, which takes the coarsest).
    xOut.m_iDetailLevel = static_cast<int>(fLevel >= 0.0f ? (fLevel < fCoarsest ? fLevel : fCoarsest) : fCoarsest);
    // Without a corona texture the corona values keep their initial zeros.
    if (m_iCoronaTextureIndex == -1)
        return xOut;
    float fFactor = 1.0f;
    if (m_fCoronaAngle < 1.0f)
    {
        if (!(m_fCoronaAngle > 0.0f))
            fFactor = 0.0f;   // an empty cone of view: never seen
        else
        {
            // A camera exactly at the source has no direction; its zero vector is kept instead of
            // being divided by zero.
            if (d > 0.0f)
                xToCamera = xToCamera * (1.0f / d);
            // The cosine between the axis and the camera is rescaled so that it gives 1 on the
            // axis and 0 at the edge of the cone of view. With an angle of 0.6 the edge is at a
            // cosine of 0.4, and a cosine of 0.7 gives 0.5 before the fade. Outside the cone, at
            // full fade, the factor is negative.
            fFactor = fFade * (m_xOrientation.GetColumn(2).Dot(xToCamera) - (1.0f - m_fCoronaAngle)) / m_fCoronaAngle;
        }
    }
    xOut.m_fCoronaIntensity = fFactor;
    // A corona of size 3 is about 3 across this value at a factor of 1 and about 1 at a factor of
    // 0, so it shrinks to a third while the distance below goes down to 0.
    xOut.m_afCoronaValues[0] = m_afCoronaSize[0] * (fFactor + 0.5f) * 0.666f;
    xOut.m_afCoronaValues[1] = m_afCoronaSize[1] * fFactor;
    return xOut;
}
