/*
 * Turns channel settings into one final volume per channel each frame. Set either applies settings
 * at once or records targets, UpdateFade then moves the channel towards those targets, and Update
 * combines its volume, mute and solo levels with the final volume of its output channel. The mixer
 * runs the fades of all channels before any volume, because the solo factor depends on the lowest
 * solo level among them. While a mixer exists, m_iNumSoloed changes together with a channel's
 * m_bSolo.
 */
#include "Tolva/Independent/Sound/Tolva_Sound_Mixer.h"

#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Mixer_System.h"

#include <algorithm>
#include <strings.h>

// A name that starts with "code_", in upper or lower case, makes SetPresetInternal pass the
// channel over, so presets do not change it.
Tolva_Sound_Mixer_Channel::Tolva_Sound_Mixer_Channel(char const* szName)
    : m_bCodeControlled(szName && strncasecmp(szName, "code_", 5) == 0), m_uNameHash(Tolva_GetHashID(szName ? szName : ""))
{
}

void Tolva_Sound_Mixer_Channel::SetSolo(bool bSolo)
{
    // Leaving on an unchanged flag keeps m_iNumSoloed from counting the same channel twice.
    if (bSolo == m_xSettings.m_bSolo)
        return;
    m_xSettings.m_bSolo = bSolo;
    m_bSoloTarget = bSolo;
    // The level runs opposite to the flag: 0 is fully soloed, 1 is not soloed.
    m_fSoloLevel = bSolo ? 0.0f : 1.0f;
    if (Tolva_Sound_Mixer* pxMixer = Tolva_Sound_Mixer_System::GetInstance())
        pxMixer->m_iNumSoloed += bSolo ? 1 : -1;
}

void Tolva_Sound_Mixer_Channel::Set(Tolva_Sound_Mixer_Channel_Settings const& rxSettings, float fFade)
{
    m_xSettings.m_afLevels[0] = rxSettings.m_afLevels[0];
    m_xSettings.m_afLevels[1] = rxSettings.m_afLevels[1];
    m_xSettings.m_bSwitch = rxSettings.m_bSwitch;
    m_xSettings.m_bIgnoreGameSpeedPitch = rxSettings.m_bIgnoreGameSpeedPitch;
    m_xSettings.m_bUseDistanceFilter = rxSettings.m_bUseDistanceFilter;
    m_xSettings.m_bUseDoppler = rxSettings.m_bUseDoppler;
    m_xSettings.m_bUseOcclusion = rxSettings.m_bUseOcclusion;
    m_fFadeTime = fFade;
    if (fFade == 0.0f)
    {
        SetSolo(rxSettings.m_bSolo);
        m_xSettings.m_bMute = rxSettings.m_bMute;
        m_bMuteTarget = rxSettings.m_bMute;
        m_fAudibleLevel = rxSettings.m_bMute ? 0.0f : 1.0f;
        m_xSettings.m_fVolume = rxSettings.m_fVolume;
        m_xSettings.m_fMasterDSPWetDryMix = rxSettings.m_fMasterDSPWetDryMix;
        m_xSettings.m_fReverbSendLevel = rxSettings.m_fReverbSendLevel;
        m_fFadeProgress = 1.0f;
        return;
    }
    // The live m_bSolo and m_bMute stay as they are here; UpdateFade flips them when their levels
    // get there.
    m_bSoloTarget = rxSettings.m_bSolo;
    m_bMuteTarget = rxSettings.m_bMute;
    // Starting from the present values, not the old targets, lets a new fade interrupt a running
    // one without a jump.
    m_afFadeStart[0] = m_xSettings.m_fVolume;
    m_afFadeStart[1] = m_xSettings.m_fMasterDSPWetDryMix;
    m_afFadeStart[2] = m_xSettings.m_fReverbSendLevel;
    m_afFadeTarget[0] = rxSettings.m_fVolume;
    m_afFadeTarget[1] = rxSettings.m_fMasterDSPWetDryMix;
    m_afFadeTarget[2] = rxSettings.m_fReverbSendLevel;
    m_fFadeProgress = 0.0f;
}

void Tolva_Sound_Mixer_Channel::SetOutputMixerName(char const* szName)
{
    // The lookup happens once, here, so the output channel must already be in the table. The
    // pointer is not owned. A channel that names itself becomes a root.
    m_pxOutput = Tolva_Sound_Mixer_System::FindChannelInternal(Tolva_GetHashID(szName ? szName : ""));
    if (m_pxOutput == this)
        m_pxOutput = nullptr;
}

void Tolva_Sound_Mixer_Channel::UpdateFade(float fFrameTime)
{
    if (m_fFadeTime == 0.0f)
        return;
    // The share of the fade covered by this frame: 0.5 s of a 2 s fade is 0.25. A frame time of 0
    // or less holds the fade still.
    float const fStep = fFrameTime > 0.0f ? fFrameTime / m_fFadeTime : 0.0f;
    bool bMoved = false;
    Tolva_Sound_Mixer* pxMixer = Tolva_Sound_Mixer_System::GetInstance();
    if (m_bSoloTarget && m_fSoloLevel > 0.0f)
    {
        m_fSoloLevel = std::max(0.0f, m_fSoloLevel - fStep);
        bMoved = true;
        // The flag is set only once the level is down to 0, and below it is cleared as soon as the
        // level leaves 0; the count moves with it.
        if (m_fSoloLevel == 0.0f && !m_xSettings.m_bSolo)
        {
            m_xSettings.m_bSolo = true;
            if (pxMixer)
                ++pxMixer->m_iNumSoloed;
        }
    }
    else if (!m_bSoloTarget && m_fSoloLevel < 1.0f)
    {
        m_fSoloLevel = std::min(1.0f, m_fSoloLevel + fStep);
        bMoved = true;
        if (m_fSoloLevel > 0.0f && m_xSettings.m_bSolo)
        {
            m_xSettings.m_bSolo = false;
            if (pxMixer)
                --pxMixer->m_iNumSoloed;
        }
    }
    if (m_bMuteTarget && m_fAudibleLevel > 0.0f)
    {
        m_fAudibleLevel = std::max(0.0f, m_fAudibleLevel - fStep);
        bMoved = true;
        // Muted only at silence: Update gives a muted channel volume 0 outright, so an earlier
        // flag would cut the fade-out short.
        m_xSettings.m_bMute = m_fAudibleLevel == 0.0f;
    }
    else if (!m_bMuteTarget && m_fAudibleLevel < 1.0f)
    {
        m_fAudibleLevel = std::min(1.0f, m_fAudibleLevel + fStep);
        bMoved = true;
        m_xSettings.m_bMute = false;
    }
    if (m_fFadeProgress >= 1.0f)
    {
        // The fade closes on a frame in which neither solo nor mute moved; after that the test at
        // the top skips the channel.
        if (!bMoved)
            m_fFadeTime = 0.0f;
        return;
    }
    m_fFadeProgress = std::min(1.0f, m_fFadeProgress + fStep);
    float const fT = m_fFadeProgress;
    m_xSettings.m_fVolume = m_afFadeStart[0] + (m_afFadeTarget[0] - m_afFadeStart[0]) * fT;
    m_xSettings.m_fMasterDSPWetDryMix = m_afFadeStart[1] + (m_afFadeTarget[1] - m_afFadeStart[1]) * fT;
    m_xSettings.m_fReverbSendLevel = m_afFadeStart[2] + (m_afFadeTarget[2] - m_afFadeStart[2]) * fT;
}

void Tolva_Sound_Mixer_Channel::Update(float fMinSoloLevel, unsigned int uStamp)
{
    if (m_uUpdateStamp == uStamp)
        return;
    // Marked before calling the output channel, so a loop of outputs ends at the stamp test
    // instead of recursing for ever.
    m_uUpdateStamp = uStamp;
    if (m_xSettings.m_bMute)
    {
        m_fFinalVolume = 0.0f;
        return;
    }
    float fVolume = m_xSettings.m_fVolume;
    if (m_pxOutput)
    {
        m_pxOutput->Update(fMinSoloLevel, uStamp);
        fVolume *= m_pxOutput->m_fFinalVolume;
    }
    // With no solo, level and minimum are both 1 and the factor is 1. With one channel soloed the
    // minimum is 0: that channel gets 1 - 0 + 0 = 1, the others 1 - 1 + 0 = 0. Halfway through the
    // fade they get 1 and 0.5.
    m_fFinalVolume = m_fAudibleLevel * fVolume * (1.0f - m_fSoloLevel + fMinSoloLevel);
}

Tolva_Sound_Mixer_Preset::Tolva_Sound_Mixer_Preset(char const* szName)
    : m_uNameHash(Tolva_GetHashID(szName ? szName : ""))
{
    m_ucPriority = m_uNameHash == Tolva_Sound_Mixer_System::kuDefaultPresetHash ? 0 : 1;
}

void Tolva_Sound_Mixer::Update(float fFrameTime, bool bMuteMaster)
{
    float fMinSolo = 1.0f;
    for (auto& rxChannel : m_xChannels)
    {
        rxChannel->UpdateFade(fFrameTime);
        fMinSolo = std::min(fMinSolo, rxChannel->GetSoloLevel());
    }
    // Raised before use, so the first stamp is 1 and differs from the 0 that new channels hold.
    ++m_uUpdateStamp;
    for (auto& rxChannel : m_xChannels)
    {
        rxChannel->Update(fMinSolo, m_uUpdateStamp);
        rxChannel->SetFinalVolume(bMuteMaster ? 0.0f : rxChannel->GetFinalVolume() * m_fMasterVolume);
    }
}
