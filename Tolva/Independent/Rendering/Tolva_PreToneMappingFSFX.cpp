/*
 * Decides each frame whether bloom and god rays run, and works out the target sizes and shader
 * constants for their passes. Render turns the settings that UpdateSettings filled into the two
 * enabled flags, and calls Platform_Render when at least one flag is set. The size helpers and
 * FillConstants share one lower limit, kuMinTexels, so that no ratio or reciprocal divides by
 * zero.
 */
#include "Tolva/Independent/Rendering/Tolva_PreToneMappingFSFX.h"

#include <algorithm>

#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Visibility/Tolva_Visibility_System.h"

namespace Tolva_PreToneMappingFSFX_Local
{
namespace
{
constexpr float kfMinStrength = 0.001f;
constexpr float kfGodRayReduction = 1.6333f;

float AtLeastMinTexels(float f)
{
    float const fMin = static_cast<float>(Tolva_PreToneMappingFSFX::kuMinTexels);
    return f >= fMin ? f : fMin;  // also for NaN
}
}  // namespace
}  // namespace Tolva_PreToneMappingFSFX_Local

void Tolva_PreToneMappingFSFX::Initialise()
{
    m_bBloomEnabled = m_bGodRaysEnabled = false;
    Platform_Initialise();
}

void Tolva_PreToneMappingFSFX::Reset()
{
    m_bBloomEnabled = m_bGodRaysEnabled = false;
    Platform_Reset();
}

void Tolva_PreToneMappingFSFX::Render()
{
    using namespace Tolva_PreToneMappingFSFX_Local;
    // Both flags are cleared before leaving, or IsBloomEnabled and IsGodRaysEnabled would go on
    // reporting the last frame that was drawn.
    if (!Tolva_Render::IsSystemEnabled(kuSystemSwitch) || Tolva_Visibility_System::IsXRayMode())
    {
        m_bBloomEnabled = m_bGodRaysEnabled = false;
        return;
    }
    // The comparison is strict: a strength of exactly 0.001 counts as off, and so does NaN.
    m_bBloomEnabled = s_xBloomSettings.m_bEnabled && s_xBloomSettings.m_fStrength > kfMinStrength;
    m_bGodRaysEnabled = s_xGodRaysSettings.m_bActive && s_xGodRaysSettings.m_fStrength > kfMinStrength;
    if (m_bBloomEnabled || m_bGodRaysEnabled)
        Platform_Render(s_xBloomSettings, s_xGodRaysSettings);
}

uint32_t Tolva_PreToneMappingFSFX::GetBlurPairCount(int32_t iPassCount)
{
    // The cast comes before the limit, so a negative count turns into a huge one: -1 gives 6
    // pairs, 0 gives none and 2 gives 2.
    return std::min(static_cast<uint32_t>(iPassCount), kuMaxBlurPairs);
}

uint32_t Tolva_PreToneMappingFSFX::GetQuarterSide(uint32_t uRenderSide)
{
    // The division drops the remainder: 1080 and 1083 both give 270, while 10 would give 2 and is
    // raised to 4.
    return std::max(uRenderSide / 4, kuMinTexels);
}

uint32_t Tolva_PreToneMappingFSFX::GetGodRayFinalSide(uint32_t uQuarterSide)
{
    using namespace Tolva_PreToneMappingFSFX_Local;
    // Adding 3 and clearing the low two bits rounds up to a multiple of 4. From 480: 480 / 1.6333
    // is cut to 293, and 296 comes out.
    auto const uReduced = static_cast<uint32_t>(static_cast<float>(uQuarterSide) / kfGodRayReduction);
    return std::max((uReduced + 3) & ~3u, kuMinTexels);
}

void Tolva_PreToneMappingFSFX::FillConstants(Tolva_HDRBloomSettings const& rxBloom,
                                             Tolva_HDRGodRaysSettings const& rxGodRays, float fFarClip,
                                             float fFullWidth, float fFullHeight, float fQuarterWidth,
                                             float fQuarterHeight, uint32_t uGodRayWidth, uint32_t uGodRayHeight,
                                             Constants& rxOut)
{
    using namespace Tolva_PreToneMappingFSFX_Local;
    float const wf = static_cast<float>(std::max(uGodRayWidth, kuMinTexels));
    float const hf = static_cast<float>(std::max(uGodRayHeight, kuMinTexels));
    float const fFullW = AtLeastMinTexels(fFullWidth), fFullH = AtLeastMinTexels(fFullHeight);
    float const fQuarterW = AtLeastMinTexels(fQuarterWidth), fQuarterH = AtLeastMinTexels(fQuarterHeight);
    // Writes the twenty floats; the unused bytes behind them in rxOut stay as the caller left
    // them.
    float* const v = rxOut.m_afValues;
    // The centre's x is scaled by the same width-to-height ratio as v[2], and v[4] holds the
    // inverse that undoes it. With a 296 by 168 target, a centre of 0.5 becomes about 0.88.
    v[0] = rxGodRays.m_fBlurCentreX * wf / hf;
    v[1] = rxGodRays.m_fBlurCentreY;
    v[2] = wf / hf;
    v[3] = 1.0f;
    v[4] = hf / wf;
    v[5] = 1.0f;
    v[6] = rxGodRays.m_fFade;
    v[7] = 0.0f;
    v[8] = rxBloom.m_fCutoff;
    v[9] = rxBloom.m_fStrength;
    v[10] = rxBloom.m_fThird;
    v[11] = rxBloom.m_fFifth;
    v[12] = rxGodRays.m_fCutoff;
    // Slightly nearer than the far clip distance: a far clip of 1000 gives 995.
    v[13] = fFarClip * 0.995f;
    v[14] = fFullW / fQuarterW;
    v[15] = fFullH / fQuarterH;
    v[16] = 1.0f / fQuarterW;
    v[17] = 1.0f / fQuarterH;
    v[18] = 1.0f / fFullW;
    v[19] = 1.0f / fFullH;
}
