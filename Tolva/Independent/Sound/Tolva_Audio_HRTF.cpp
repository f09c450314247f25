/*
 * Answers queries about the active binaural preset and picks which of its azimuths a sound at a
 * given angle is sent to. The getters go through one bounds-checked lookup, so an empty collection
 * gives neutral answers instead of a bad access. Switching presets wraps the index change in a
 * restart of binaural output. A separate grid class owns its response arrays and finds entries by
 * snapping angles to grid steps.
 */
#include "Tolva/Independent/Sound/Tolva_Audio_HRTF.h"

#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"

#include <algorithm>
#include <cmath>

namespace Tolva_Audio_HRTF_Local
{
namespace
{
constexpr float kfTwoPi = 6.28318531f;
}  // namespace
}  // namespace Tolva_Audio_HRTF_Local

Tolva_Audio_HRTF_Preset const* Tolva_Audio_HRTF::Active()
{
    // The index alone proves nothing: it rests at 0 even when no presets are loaded, so this test
    // also covers the empty collection.
    if (s_iActivePreset < 0 || s_iActivePreset >= static_cast<int>(s_xPresets.size()))
        return nullptr;
    return &s_xPresets[static_cast<size_t>(s_iActivePreset)];
}

wchar_t const* Tolva_Audio_HRTF::GetPresetName(int iPreset)
{
    if (iPreset < 0 || iPreset >= static_cast<int>(s_xPresets.size()))
        return nullptr;
    return Tolva_HashedLocalisedText::GetString(s_xPresets[static_cast<size_t>(iPreset)].m_xName);
}

bool Tolva_Audio_HRTF::SwitchPreset(int iPreset)
{
    if (iPreset < 0 || iPreset >= static_cast<int>(s_xPresets.size()))
        return false;
    if (Tolva_Audio_System::IsBinauralEnabled())
    {
        // The order matters: output is switched off while the old preset is still active and on
        // again once the new index is in place.
        Tolva_Audio_System::EnableBinaural(false);
        s_iActivePreset = iPreset;
        Tolva_Audio_System::EnableBinaural(true);
    }
    else
        s_iActivePreset = iPreset;
    return true;
}

int Tolva_Audio_HRTF::GetNumAzimuths()
{
    Tolva_Audio_HRTF_Preset const* pxPreset = Active();
    return pxPreset ? static_cast<int>(std::min(pxPreset->m_uNumAzimuths, Tolva_Audio_HRTF_Preset::kuMaxAzimuths)) : 0;
}

int Tolva_Audio_HRTF::GetNumCoefficients()
{
    Tolva_Audio_HRTF_Preset const* pxPreset = Active();
    return pxPreset ? static_cast<int>(std::min(pxPreset->m_uNumCoefficients, Tolva_Audio_HRTF_Preset::kuMaxCoefficients))
                    : 0;
}

float Tolva_Audio_HRTF::GetAzimuth(int iAzimuth)
{
    Tolva_Audio_HRTF_Preset const* pxPreset = Active();
    // Bounded by the table's size, not by the preset's own count, so an index past that count
    // still answers the stored value.
    if (!pxPreset || iAzimuth < 0 || iAzimuth >= static_cast<int>(Tolva_Audio_HRTF_Preset::kuMaxAzimuths))
        return 0.0f;
    return pxPreset->m_afAzimuths[iAzimuth];
}

float const* Tolva_Audio_HRTF::GetImpulseResponse(int iAzimuth, int iEar)
{
    Tolva_Audio_HRTF_Preset const* pxPreset = Active();
    if (!pxPreset || iAzimuth < 0 || iAzimuth >= static_cast<int>(Tolva_Audio_HRTF_Preset::kuMaxAzimuths) || iEar < 0 ||
        iEar > 1)
        return nullptr;
    // Responses lie by azimuth, then ear, then coefficient: azimuth 3, ear 1 starts at (3 * 2 + 1)
    // * 128 = 896. The pointer leads into the preset collection and dies when that is cleared or
    // reallocated.
    return &pxPreset->m_afImpulseResponses[(iAzimuth * 2 + iEar) * Tolva_Audio_HRTF_Preset::kuMaxCoefficients];
}

float Tolva_Audio_HRTF::GetGlobalWetDry()
{
    Tolva_Audio_HRTF_Preset const* pxPreset = Active();
    return pxPreset ? pxPreset->m_fGlobalWetDryLevel : 1.0f;
}

void Tolva_Audio_HRTF::GetVoiceSendLevels(float fAngle, Tolva_Audio_HRTF_SendDescriptor& rxSend)
{
    using Tolva_Audio_HRTF_Local::kfTwoPi;
    rxSend = Tolva_Audio_HRTF_SendDescriptor();
    int const iNum = GetNumAzimuths();
    if (iNum <= 0 || !std::isfinite(fAngle))
        return;
    // One turn is added at most, so angles are expected between minus and plus one full turn.
    if (fAngle < 0.0f)
        fAngle += kfTwoPi;
    float const* afAzimuths = Active()->m_afAzimuths;

    // The starting pair is the gap across the wrap, from the last azimuth to the first seen at a
    // full turn. With azimuths 0, 1.57, 3.14 and 4.71, angle -0.5 becomes 5.78 and fits no inner
    // pair; it is 1.07 from the last but 0.5 from the full turn, so azimuth 0 gets level 1. A tie
    // goes to the second.
    rxSend.m_iFirstAzimuth = iNum - 1;
    rxSend.m_iSecondAzimuth = 0;
    float fUpper = kfTwoPi;
    for (int i = 0; i + 1 < iNum; ++i)
    {
        if (afAzimuths[i] <= fAngle && fAngle <= afAzimuths[i + 1])
        {
            rxSend.m_iFirstAzimuth = i;
            rxSend.m_iSecondAzimuth = i + 1;
            fUpper = afAzimuths[i + 1];
            break;
        }
    }
    bool const bFirst = std::fabs(fAngle - afAzimuths[rxSend.m_iFirstAzimuth]) < std::fabs(fAngle - fUpper);
    rxSend.m_fFirstLevel = bFirst ? 1.0f : 0.0f;
    rxSend.m_fSecondLevel = bFirst ? 0.0f : 1.0f;
}

Tolva_Audio_SlabHRTF_Preset::~Tolva_Audio_SlabHRTF_Preset()
{
    SetGrid(0, 0, nullptr, 0);
}

void Tolva_Audio_SlabHRTF_Preset::SetGrid(short sAzimuthStep, short sElevationStep, Entry* pxEntries, int iNumEntries)
{
    // The old grid is freed before the new one is taken, so pxEntries must not be the array
    // already held.
    for (int i = 0; i < m_iNumEntries; ++i)
    {
        delete[] m_pxEntries[i].m_pfLeft;
        delete[] m_pxEntries[i].m_pfRight;
    }
    delete[] m_pxEntries;
    m_sAzimuthStep = sAzimuthStep;
    m_sElevationStep = sElevationStep;
    m_pxEntries = pxEntries;
    m_iNumEntries = pxEntries ? std::max(iNumEntries, 0) : 0;
}

Tolva_Audio_SlabHRTF_Preset::Entry const* Tolva_Audio_SlabHRTF_Preset::FindNearest(float fAzimuth, float fElevation,
                                                                                     bool bUp) const
{
    if (m_sAzimuthStep == 0 || m_sElevationStep == 0 || !std::isfinite(fAzimuth) || !std::isfinite(fElevation))
        return nullptr;
    // With step 15, angle 20 snaps up to 30 or down to 15, and -20 up to -15 or down to -30.
    // Angles are not wrapped: 355 with step 10 snaps up to 360 and needs an entry there.
    auto Snap = [bUp](float fAngle, short sStep) {
        float const fSteps = bUp ? std::ceil(fAngle / sStep) : std::floor(fAngle / sStep);
        // Held as a double so that the range is tested before narrowing; converting a value
        // outside int's range is undefined.
        double const dValue = static_cast<double>(fSteps) * sStep;
        // Angles far off the grid match no entry.
        return dValue > 2e9 || dValue < -2e9 ? 0x7FFFFFFF : static_cast<int>(dValue);
    };
    int const iAzimuth = Snap(fAzimuth, m_sAzimuthStep);
    int const iElevation = Snap(fElevation, m_sElevationStep);
    for (int i = 0; i < m_iNumEntries; ++i)
        if (m_pxEntries[i].m_iAzimuth == iAzimuth && m_pxEntries[i].m_iElevation == iElevation)
            return &m_pxEntries[i];
    return nullptr;
}
