/*
 * Chooses the index into the resolution scale table from measured GPU times, all in static state.
 * UpdateWithGPUTime first takes up an index requested through SetDRSIndex, then stores the time in
 * a small ring and, when scaling is enabled and the camera counts as moving, compares the mean
 * with the target and calls ScaleResolution. A lower index stands for a larger resolution, so the
 * table must run from largest to smallest. Changes of the current index set the requested one too,
 * or the next update would undo them.
 */
#include "Tolva/Independent/RUVO/Tolva_RUVO_DRS.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SharedReflectionsBuffers.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"

namespace Tolva_RUVO_DRS_Local
{
namespace
{
void Store(float fX, float fY, float fZ, float afOut[3])
{
    afOut[0] = fX;
    afOut[1] = fY;
    afOut[2] = fZ;
}

float Distance(float const afA[3], float const afB[3])
{
    float const fX = afA[0] - afB[0], fY = afA[1] - afB[1], fZ = afA[2] - afB[2];
    return std::sqrt(fX * fX + fY * fY + fZ * fZ);
}
}  // namespace
}  // namespace Tolva_RUVO_DRS_Local

// The count starts at 1, so the first call fills entry 1, behind the default 1.0 x 1.0 of entry 0.
bool Tolva_RUVO_DRS_Settings::AddScale(Tolva_RUVO_DRS_Scale const& xScale)
{
    if (m_uScaleCount >= kuMaxScales)
    {
        Tolva_CommandConsole::Printf("DRS: scale refused, the table holds %u entries\n", kuMaxScales);
        return false;
    }
    m_axScales[m_uScaleCount++] = xScale;
    return true;
}

void Tolva_RUVO_DRS::Initialise()
{
    s_bEnabled = false;
    s_uScaleIndex = 0;
    s_uRequestedIndex = 0;
    s_xCurrentIndexRange = Tolva_RUVO_DRS_IndexRange{};
    s_xSettings.m_fTargetFrameTime = 1000.0f / 60.0f - s_xSettings.m_fTolerance;
    ClearFrameTimes();
    Platform_Initialise();
}

void Tolva_RUVO_DRS::Test_Reset()
{
    s_xSettings = Tolva_RUVO_DRS_Settings{};
    s_bEnabled = false;
    s_uScaleIndex = s_uRequestedIndex = 0;
    s_xCurrentIndexRange = Tolva_RUVO_DRS_IndexRange{};
    s_eIndexRangeType = Tolva_RUVO_DRS_IndexRange::TYPE_LEVEL;
    ClearFrameTimes();
    s_uTargetFramerate = 60;
    s_uPreviousDRSSwitchTime = 0;
    for (uint32_t u = 0; u < 3; ++u)
        s_afPrevCameraPos[u] = s_afPrevCameraRot[u] = 0.0f;
    s_fPrevCameraFOV = 0.0f;
    s_uOverrideResSwitchFrames = 0;
}

// Zero is ignored, as it would divide by zero. The tolerance is taken off at the time of the call,
// so it has to be set first: 60 with a tolerance of 1 gives 15.67 ms, and the accepted band of 1
// ms either side then ends at 16.67 ms.
void Tolva_RUVO_DRS::SetTargetFramerate(uint32_t uFPS)
{
    if (uFPS == 0)
        return;
    s_uTargetFramerate = uFPS;
    s_xSettings.m_fTargetFrameTime = 1000.0f / float(uFPS) - s_xSettings.m_fTolerance;
}

bool Tolva_RUVO_DRS::SetDRSIndex(uint32_t uIndex)
{
    if (uIndex >= s_xSettings.m_uScaleCount)
    {
        Tolva_CommandConsole::Printf("DRS: index %u refused, %u scales\n", uIndex, s_xSettings.m_uScaleCount);
        return false;
    }
    s_uRequestedIndex = uIndex;
    return true;
}

void Tolva_RUVO_DRS::SetDRSIndexRange(Tolva_RUVO_DRS_IndexRange const& xRange)
{
    // Lowest() reads the range just stored, so this comes first; setting both indices below drops
    // a pending request.
    s_xCurrentIndexRange = xRange;
    s_uScaleIndex = Lowest();
    s_uRequestedIndex = s_uScaleIndex;
}

bool Tolva_RUVO_DRS::ScaleResolution(bool bTowardsLarger, int iSteps)
{
    uint32_t const uLowest = Lowest();
    uint32_t const uHighest = Highest();
    uint32_t uIndex = s_uScaleIndex;
    if (bTowardsLarger)
    {
        if (uIndex <= uLowest)
            return false;
        // The test keeps the unsigned subtraction from wrapping: index 2 less 3 steps gives 0,
        // which the clamp below lifts to the lowest allowed index.
        uIndex = uint32_t(iSteps) > uIndex ? 0 : uIndex - uint32_t(iSteps);
    }
    else
    {
        if (uIndex > uHighest)
            return false;
        uIndex += uint32_t(iSteps);
    }
    s_uScaleIndex = std::max(uLowest, std::min(uIndex, uHighest));
    s_uRequestedIndex = s_uScaleIndex;
    return true;
}

void Tolva_RUVO_DRS::ClearFrameTimes()
{
    std::fill(std::begin(s_afFrameTimes), std::end(s_afFrameTimes), 0.0f);
    s_uFrameIndex = 0;
}

// The result is a mean time in milliseconds, which the update compares with the target frame time.
float Tolva_RUVO_DRS::CalculateAverageFPS()
{
    uint32_t const uCount = std::clamp(s_xSettings.m_uSampleCount, 1u, kuFrameSlots);
    float fSum = 0.0f;
    for (uint32_t u = 0; u < uCount; ++u)
        fSum += s_afFrameTimes[u];
    return fSum / float(uCount);
}

void Tolva_RUVO_DRS::StoreCamera(float fFOV)
{
    Tolva_CameraData const& rxCamera = Tolva_Camera::GetCurrentCamera();
    Tolva_RUVO_DRS_Local::Store(rxCamera.m_xPosition.x, rxCamera.m_xPosition.y, rxCamera.m_xPosition.z,
                                s_afPrevCameraPos);
    Tolva_RUVO_DRS_Local::Store(rxCamera.m_xEulerAngles.x, rxCamera.m_xEulerAngles.y, rxCamera.m_xEulerAngles.z,
                                s_afPrevCameraRot);
    s_fPrevCameraFOV = fFOV;
}

void Tolva_RUVO_DRS::UpdateWithGPUTime(float fGPUMs)
{
    using namespace Tolva_RUVO_DRS_Local;
    if (s_uRequestedIndex != s_uScaleIndex)
    {
        if (Tolva_RUVO_SharedReflectionsBuffers::IsInited())
            Tolva_RUVO_SharedReflectionsBuffers::ChangeReflectionBufferForDRS(s_uRequestedIndex);
        s_uScaleIndex = s_uRequestedIndex;
    }
    Tolva_CameraData const& rxCamera = Tolva_Camera::GetCurrentCamera();
    float const fFOV = 2.0f * rxCamera.m_fHalfHorizontalFOV;
    uint32_t const uCount = std::clamp(s_xSettings.m_uSampleCount, 1u, kuFrameSlots);

    // False means a still camera, already stored; true goes on to store it and count down the
    // forced frames.
    auto const Decide = [&] {
        // A time outside 0.00001 .. 200 ms, or NaN, is not recorded and sends the index to the
        // lowest of the range.
        if (!SanitizeGPUTime(fGPUMs))
        {
            s_uScaleIndex = s_uRequestedIndex = Lowest();
            return true;
        }
        s_afFrameTimes[s_uFrameIndex] = fGPUMs;
        s_uFrameIndex = (s_uFrameIndex + 1) % uCount;
        if (!s_bEnabled || !Platform_Update())
            return true;
        // A changed field of view counts as movement for 12 updates, this one included, since the
        // count drops at the end of each.
        if (fFOV != s_fPrevCameraFOV)
            s_uOverrideResSwitchFrames = 12;
        float afPosition[3], afAngles[3];
        Store(rxCamera.m_xPosition.x, rxCamera.m_xPosition.y, rxCamera.m_xPosition.z, afPosition);
        Store(rxCamera.m_xEulerAngles.x, rxCamera.m_xEulerAngles.y, rxCamera.m_xEulerAngles.z, afAngles);
        bool const bMoving = Distance(afPosition, s_afPrevCameraPos) > s_xSettings.m_fPositionThreshold ||
                             Distance(afAngles, s_afPrevCameraRot) > s_xSettings.m_fRotationThreshold ||
                             s_uOverrideResSwitchFrames != 0;
        if (!bMoving)
        {
            StoreCamera(fFOV);
            return false;
        }
        // After a clear the slots fill from 0 upwards, so a zero in the last one means too few
        // samples for a mean.
        if (s_afFrameTimes[uCount - 1] <= 0.0f)
            return true;
        float const fDelta = CalculateAverageFPS() - s_xSettings.m_fTargetFrameTime;
        if (std::fabs(fDelta) <= s_xSettings.m_fTolerance)
            return true;
        bool const bLarger = fDelta < 0.0f;
        if (bLarger ? s_uScaleIndex == Lowest() : s_uScaleIndex >= Highest())
            return true;
        uint32_t const uNow = Tolva_Timers::GetMilliSecondsSinceStart();
        float const fDelay = bLarger ? s_xSettings.m_fDelayBeforeLarger : s_xSettings.m_fDelayBeforeSmaller;
        // Unsigned subtraction keeps the elapsed time right when the millisecond counter wraps.
        if (float(uNow - s_uPreviousDRSSwitchTime) <= fDelay)
            return true;
        int iSteps = 1;
        // A miss of 12 ms with tolerance 1 and divisor 3 gives 4 steps; a miss of 2 ms truncates
        // to 0 and is raised to 1.
        if (!bLarger)
            iSteps = std::max(1, int(std::fabs(fDelta) / s_xSettings.m_fTolerance /
                                     float(std::max(s_xSettings.m_uStepDivisor, 1u))));
        if (ScaleResolution(bLarger, iSteps))
        {
            s_uPreviousDRSSwitchTime = uNow;
            // Times measured at the old scale must not enter the next mean, so a further change
            // waits for a full set of new samples.
            ClearFrameTimes();
        }
        return true;
    };
    if (!Decide())
        return;
    StoreCamera(fFOV);
    if (s_uOverrideResSwitchFrames > 0)
        --s_uOverrideResSwitchFrames;
}
