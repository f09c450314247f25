/*
 * Plays the background sound of one architecture volume as a streamed, non-positional voice and
 * fades it in and out. CreateAudioVoice opens the stream silently, Update starts it once it is
 * prepared and then moves the amplitude towards its target, and KeyOff begins the fade that Update
 * carries through to STATE_FINISHED. The volume's settings are read again on each fade step, so
 * changes to them are followed while the sound plays. The voice is looked up from its handle at
 * each use, and the code copes with it being gone.
 */
#include "Tolva/Independent/Sound/Tolva_AA_BackgroundSound.h"

#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Sound/Tolva_Audio_ArchitectureVolume.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"
#include "Tolva/Independent/Sound/Tolva_Audio_Voice.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Mixer.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Mixer_System.h"

#include <cmath>

// This and the five getters below test the same flag, so all settings come from one set. A mission
// wave hash of 0 means no sound; it does not fall back to the ordinary one.
unsigned int Tolva_AA_BackgroundSound::GetWaveHash(Tolva_Audio_ArchitectureVolume const& rx)
{
    return rx.m_bHasMissionBackgroundSound ? rx.m_uMissionBackgroundWaveHash : rx.m_uBackgroundWaveHash;
}

unsigned int Tolva_AA_BackgroundSound::GetMixerChannelHash(Tolva_Audio_ArchitectureVolume const& rx)
{
    return rx.m_bHasMissionBackgroundSound ? rx.m_uMissionBackgroundMixerChannelHash : rx.m_uBackgroundMixerChannelHash;
}

float Tolva_AA_BackgroundSound::GetAmplitude(Tolva_Audio_ArchitectureVolume const& rx)
{
    return rx.m_bHasMissionBackgroundSound ? rx.m_fMissionBackgroundAmplitude : rx.m_fBackgroundAmplitude;
}

float Tolva_AA_BackgroundSound::GetFadeTime(Tolva_Audio_ArchitectureVolume const& rx)
{
    return rx.m_bHasMissionBackgroundSound ? rx.m_fMissionBackgroundFadeTime : rx.m_fBackgroundFadeTime;
}

bool Tolva_AA_BackgroundSound::GetRearFill(Tolva_Audio_ArchitectureVolume const& rx)
{
    return rx.m_bHasMissionBackgroundSound ? rx.m_bMissionBackgroundRearFill : rx.m_bBackgroundRearFill;
}

bool Tolva_AA_BackgroundSound::GetHDRContribution(Tolva_Audio_ArchitectureVolume const& rx)
{
    return rx.m_bHasMissionBackgroundSound ? rx.m_bMissionBackgroundHDRContribution : rx.m_bBackgroundHDRContribution;
}

bool Tolva_AA_BackgroundSound::HasBackgroundSound(Tolva_Audio_ArchitectureVolume const& rx)
{
    return rx.m_bHasBackgroundSound || rx.m_bHasMissionBackgroundSound;
}

void Tolva_AA_BackgroundSound::SetAmplitudeScale(float fScale)
{
    m_fAmplitudeScale = fScale < 0.0f ? 0.0f : (fScale > 1.0f ? 1.0f : fScale);
}

Tolva_Sound_Mixer_Channel const* Tolva_AA_BackgroundSound::GetMixerChannel() const
{
    unsigned int uHash = m_pxVolume ? GetMixerChannelHash(*m_pxVolume) : 0u;
    // Without a volume, or with no channel named by it, the general streaming channel supplies the
    // mix.
    if (uHash == 0)
        uHash = Tolva_Sound_Mixer_System::GetStreamingSoundChannel();
    return Tolva_Sound_Mixer_System::FindChannelInternal(uHash);
}

float Tolva_AA_BackgroundSound::GetMixerChannelVolume() const { return Tolva_Sound_Mixer_System::GetMixerVolume(GetMixerChannel()); }

float Tolva_AA_BackgroundSound::GetMixerChannelMixerWetDry() const
{
    return Tolva_Sound_Mixer_System::GetMixerMasterDSPWetDryMix(GetMixerChannel());
}

float Tolva_AA_BackgroundSound::GetMixerChannelReverbSendLevel() const
{
    return Tolva_Sound_Mixer_System::GetMixerReverbSendLevel(GetMixerChannel());
}

// The fade time covers the full range from 0 to 1: a 0.02 second frame and a 4 second fade give
// 0.005 per frame, 200 frames in all. With no fade time, or one so small that the division
// overflows, the huge step makes the change immediate. Call the fade once per frame, or it runs
// too fast.
float Tolva_AA_BackgroundSound::FadeStep() const
{
    float const fFade = m_pxVolume ? GetFadeTime(*m_pxVolume) : 0.0f;
    float const fStep = fFade > 0.0f ? Tolva_Timers::GetFrameTime() / fFade : 1e30f;
    return std::isfinite(fStep) ? fStep : 1e30f;
}

void Tolva_AA_BackgroundSound::CreateAudioVoice()
{
    if (!m_pxVolume || GetWaveHash(*m_pxVolume) == 0)
    {
        // With no wave there is no voice to wait for. Update then does nothing in this state, and
        // KeyOff finishes at once.
        m_uState = STATE_PLAYING;
        return;
    }
    m_xVoice = Tolva_Audio_System::CreateStreamingVoice(GetWaveHash(*m_pxVolume), 0, 0.0f, 0);
    Tolva_Audio_Voice* pxVoice = Tolva_Audio_System::GetVoice(m_xVoice);
    if (!pxVoice)
        return;
    // Silent until Update sets the first fade step, just before starting the voice.
    pxVoice->SetVolume(0.0f);
    pxVoice->SetPositional(false);
    pxVoice->SetSpatialisationSource(TOLVA_AUDIO_SPATIAL_SOURCE_FIXED_SOUNDFIELD);
    pxVoice->SetRearFill(GetRearFill(*m_pxVolume) ? 1.0f : 0.0f);
    pxVoice->SetContributesToHDR(GetHDRContribution(*m_pxVolume));
    Tolva_Sound_Mixer_Channel const* pxChannel = GetMixerChannel();
    pxVoice->SetPitchUsesTimescale(!Tolva_Sound_Mixer_System::IsIgnoreGameSpeedPitch(pxChannel));
    pxVoice->SetMasterDSPWetDry(Tolva_Sound_Mixer_System::GetMixerMasterDSPWetDryMix(pxChannel));
    pxVoice->SetReverbSendLevel(Tolva_Sound_Mixer_System::GetMixerReverbSendLevel(pxChannel));
    m_uState = STATE_STARTING;
}

void Tolva_AA_BackgroundSound::DestroyAudioVoice() { Tolva_Audio_System::DestroyVoice(m_xVoice); }

void Tolva_AA_BackgroundSound::UpdateAmplitude()
{
    // An amplitude of 0.8 with a scale of 0.5 gives a target of 0.4.
    float const fTarget = (m_pxVolume ? GetAmplitude(*m_pxVolume) : 0.0f) * m_fAmplitudeScale;
    float const fStep = FadeStep();
    // Within one step of the target the amplitude lands on it exactly, so it cannot overshoot and
    // swing around it. From 0.398 with a step of 0.005, a target of 0.4 is reached directly.
    if (std::fabs(m_fAmplitudeNow - fTarget) > fStep)
    {
        if (m_fAmplitudeNow < fTarget)
            m_fAmplitudeNow = std::fmin(m_fAmplitudeNow + fStep, 1.0f);
        else
            m_fAmplitudeNow = m_fAmplitudeNow - fStep < 0.0f ? 0.0f : m_fAmplitudeNow - fStep;
    }
    else
        m_fAmplitudeNow = fTarget;
    Tolva_Audio_Voice* pxVoice = Tolva_Audio_System::GetVoice(m_xVoice);
    if (!pxVoice)
        return;
    // The mixer volume is applied only on output and not stored in the amplitude, so mixer changes
    // are heard at once without disturbing the fade.
    pxVoice->SetVolume(m_fAmplitudeNow > 0.0f ? m_fAmplitudeNow * GetMixerChannelVolume() : 0.0f);
    pxVoice->SetMasterDSPWetDry(GetMixerChannelMixerWetDry());
    pxVoice->SetReverbSendLevel(GetMixerChannelReverbSendLevel());
}

void Tolva_AA_BackgroundSound::Update()
{
    Tolva_Audio_Voice* pxVoice = Tolva_Audio_System::GetVoice(m_xVoice);
    if (!pxVoice)
    {
        // A voiceless keyed-off sound has nothing left to fade.
        if (m_uState == STATE_KEYED_OFF)
        {
            m_fAmplitudeNow = std::fmax(m_fAmplitudeNow - FadeStep(), 0.0f);
            if (m_fAmplitudeNow <= 0.0f)
                m_uState = STATE_FINISHED;
        }
        return;
    }
    switch (m_uState)
    {
    case STATE_STARTING:
        if (pxVoice->IsPreparing())
            return;
        // The volume is set before Start, so the voice begins at the first fade step.
        UpdateAmplitude();
        pxVoice->Start();
        m_uState = STATE_PLAYING;
        return;
    case STATE_PLAYING:
        UpdateAmplitude();
        return;
    case STATE_KEYED_OFF:
        // A sound keyed off before its stream was ready is left to finish preparing. Nothing here
        // starts it, so it then ends through the test for a voice that is not playing.
        if (pxVoice->IsPreparing())
            return;
        if (!pxVoice->IsPlaying())
        {
            m_uState = STATE_FINISHED;
            return;
        }
        // From 0.4 at 0.005 per frame the fade out takes about 80 frames. Reaching STATE_FINISHED
        // does not free the voice; that is left to DestroyAudioVoice.
        m_fAmplitudeNow = std::fmax(m_fAmplitudeNow - FadeStep(), 0.0f);
        pxVoice->SetVolume(GetMixerChannelVolume() * m_fAmplitudeNow);
        if (m_fAmplitudeNow <= 0.0f)
            m_uState = STATE_FINISHED;
        return;
    default:
        return;
    }
}

void Tolva_AA_BackgroundSound::KeyOff()
{
    if (!m_pxVolume || GetWaveHash(*m_pxVolume) == 0)
    {
        m_uState = STATE_FINISHED;
        return;
    }
    // An amplitude of 0 normally means there is nothing to fade, so the sound ends now.
    // STATE_STARTING is excluded because there 0 only means that the voice has yet to start, and
    // Update has to see its preparation through.
    if (m_uState != STATE_STARTING && m_fAmplitudeNow <= 0.0f)
    {
        if (Tolva_Audio_Voice* pxVoice = Tolva_Audio_System::GetVoice(m_xVoice))
            pxVoice->SetVolume(0.0f);
        m_uState = STATE_FINISHED;
        return;
    }
    m_uState = STATE_KEYED_OFF;
}
