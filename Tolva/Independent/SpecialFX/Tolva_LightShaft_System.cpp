#include "Tolva/Independent/SpecialFX/Tolva_LightShaft_System.h"

#include <algorithm>
#include <cmath>

#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/SpecialFX/Tolva_LightShaft.h"

void Tolva_LightShaft_System::Render()
{
    if (!Tolva_Render::IsSystemEnabled(kuRenderSwitch))
        return;
    Platform_RenderStart();
    Platform_RenderEnd();
}

int Tolva_LightShaft_System::CreateConeVertices(int iSegments, int iRings, Tolva_LightShaftVertex* pxOut,
                                                int iCapacity)
{
    if (iSegments <= 0 || iRings <= 0 || !pxOut)
        return 0;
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
        float const fAngle = 2.0f * fPi * static_cast<float>(j % iSegments) / fSegments + fTurn;
        float const fU = static_cast<float>(j) / fSegments + (fTurn != 0.0f ? (fTurn > 0.0f ? fHalfU : -fHalfU) : 0.0f);
        Tolva_LightShaftVertex x;
        x.Set(std::sin(fAngle), std::cos(fAngle), 0.0f, fU, t, 1.0f - t, t);
        return x;
    };
    for (int i = 0; i < iRings; ++i)
    {
        float const t0 = static_cast<float>(i) / static_cast<float>(iRings);
        float const t1 = static_cast<float>(i + 1) / static_cast<float>(iRings);
        // The bands are staggered by half a segment.
        float const fTurn0 = (i & 1) ? -fHalfAngle : 0.0f;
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
            afOut[20 + i] = rxShaft.m_aafColour[0][i] * rxShaft.m_afTint[i] * fIntensity;
            afOut[24 + i] = rxShaft.m_aafColour[1][i] * rxShaft.m_afTint[i] * fIntensity;
        }
        float const fTime = Tolva_Timers::GetLocalScaledTime();
        for (int i = 0; i < 2; ++i)
        {
            afOut[28 + i] = rxShaft.m_afTextureScale[i];
            float const fPhase = fTime * rxShaft.m_afScrollSpeed[i];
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
    if (d < m_fNearFadeStart)
        fFade = 1.0f - (m_fNearFadeStart - d) / m_fNearFadeRange;
    else if (d > m_fFarFadeStart)
        fFade = 1.0f - (d - m_fFarFadeStart) / m_fFarFadeRange;
    xOut.m_fIntensity = fFade;
    // A shaft of no length and no width has no size to measure detail by:
    // the coarsest level.
    float const fLength = std::max(m_afConeShape[3], 2.0f * m_afConeShape[1]);
    float const fCoarsest = static_cast<float>(Tolva_LightShaft_System::kuNumDetailLevels - 1);
    float const fLevel = fLength > 0.0f ? d * 0.25f / fLength : fCoarsest;
    // Clamped before truncation (also for NaN, which takes the coarsest).
    xOut.m_iDetailLevel = static_cast<int>(fLevel >= 0.0f ? (fLevel < fCoarsest ? fLevel : fCoarsest) : fCoarsest);
    if (m_iCoronaTextureIndex == -1)
        return xOut;
    float fFactor = 1.0f;
    if (m_fCoronaAngle < 1.0f)
    {
        if (!(m_fCoronaAngle > 0.0f))
            fFactor = 0.0f;   // an empty cone of view: never seen
        else
        {
            if (d > 0.0f)
                xToCamera = xToCamera * (1.0f / d);
            fFactor = fFade * (m_xOrientation.GetColumn(2).Dot(xToCamera) - (1.0f - m_fCoronaAngle)) / m_fCoronaAngle;
        }
    }
    xOut.m_fCoronaIntensity = fFactor;
    xOut.m_afCoronaValues[0] = m_afCoronaSize[0] * (fFactor + 0.5f) * 0.666f;
    xOut.m_afCoronaValues[1] = m_afCoronaSize[1] * fFactor;
    return xOut;
}
