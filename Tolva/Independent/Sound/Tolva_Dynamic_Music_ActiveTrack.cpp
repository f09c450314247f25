/*
 * Plays a music track as up to three layered streaming voices and changes position by readying a
 * second set of them. BeginPlayback starts the layers; Update then refreshes volumes, follows the
 * bars, prepares and switches loop seeks and detects the end. PrepareToSeekToPosition moves
 * m_iSeekState from 0 to 1 while voices prepare, Update moves it to 2 when they are ready, and
 * ActivateSeek swaps the sets and returns it to 0. Replaced voices can fade out in a third list.
 * Voice calls go through one provider that the tracks share.
 */
#include "Tolva/Independent/Sound/Tolva_Dynamic_Music_ActiveTrack.h"

#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"
#include "Tolva/Independent/Sound/Tolva_Audio_Voice.h"
#include "Tolva/Independent/Sound/Tolva_Dynamic_Music_TrackData.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Mixer.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Mixer_System.h"

#include <algorithm>

namespace Tolva_Dynamic_Music_ActiveTrack_Local
{
namespace
{
Tolva_Dynamic_Music_Voices g_xAudioSystemVoices;
// Shared by all tracks and never null: SetVoices puts the audio system's provider back when given
// null.
Tolva_Dynamic_Music_Voices* g_pxVoices = &g_xAudioSystemVoices;

// The channel the track plays on: its own when the mixer has it, else the
// mixer's music channel (null without either).
Tolva_Sound_Mixer_Channel const* FindChannel(Tolva_Dynamic_Music_TrackData const* pxData)
{
    if (pxData)
        if (Tolva_Sound_Mixer_Channel const* pxChannel = Tolva_Sound_Mixer_System::FindChannelInternal(pxData->m_uMixerChannelHash))
            return pxChannel;
    return Tolva_Sound_Mixer_System::FindChannelInternal(Tolva_Sound_Mixer_System::GetMusicChannel());
}

bool HasName(Tolva_String const& rxName)
{
    // Both a null and an empty string count as no name, so such a layer gets no voice.
    return rxName.c_str() && rxName.c_str()[0];
}
} // namespace
} // namespace Tolva_Dynamic_Music_ActiveTrack_Local

Tolva_Audio_VoiceID Tolva_Dynamic_Music_Voices::CreateStreamingVoice(unsigned int uStreamHash, unsigned int uMusicType, float fStartTime)
{
    return Tolva_Audio_System::CreateStreamingVoice(uStreamHash, uMusicType, fStartTime, 0);
}

Tolva_Audio_Voice* Tolva_Dynamic_Music_Voices::GetVoice(Tolva_Audio_VoiceID xVoice)
{
    return Tolva_Audio_System::GetVoice(xVoice);
}

void Tolva_Dynamic_Music_Voices::DestroyVoice(Tolva_Audio_VoiceID& rxVoice)
{
    Tolva_Audio_System::DestroyVoice(rxVoice);
}

void Tolva_Dynamic_Music_ActiveTrack::SetVoices(Tolva_Dynamic_Music_Voices* pxVoices)
{
    using namespace Tolva_Dynamic_Music_ActiveTrack_Local;
    // The provider is not owned and must outlive its use here. Voice IDs already held were made by
    // the previous provider but would be looked up in the new one, so switch while no track holds
    // voices.
    g_pxVoices = pxVoices ? pxVoices : &g_xAudioSystemVoices;
}

Tolva_Dynamic_Music_Voices& Tolva_Dynamic_Music_ActiveTrack::GetVoices()
{
    return *Tolva_Dynamic_Music_ActiveTrack_Local::g_pxVoices;
}

// Serves both the playing set and the seek set. The track data must be set, which the callers
// check first. The layers get the same start time so that they stay in step.
void Tolva_Dynamic_Music_ActiveTrack::CreateLayerVoices(Tolva_Audio_VoiceID (&raxVoices)[3], float fStart)
{
    for (unsigned int u = 0; u < 3; ++u)
    {
        // Released first, so that calling this on a filled set does not leave voices behind
        // without an ID.
        GetVoices().DestroyVoice(raxVoices[u]);
        if (Tolva_Dynamic_Music_ActiveTrack_Local::HasName(m_pxTrackData->m_axLayerNames[u]))
            raxVoices[u] = GetVoices().CreateStreamingVoice(Tolva_GetHashID(m_pxTrackData->m_axLayerNames[u].c_str()), kuMusicVoiceType, fStart);
    }
}

Tolva_Audio_VoiceID Tolva_Dynamic_Music_ActiveTrack::GetLayerSeekVoice(int iLayer) const
{
    return iLayer >= 0 && iLayer < 3 ? m_axSeekVoices[iLayer] : Tolva_Audio_VoiceID();
}

float Tolva_Dynamic_Music_ActiveTrack::GetMixerLevel() const
{
    // Without track data the level is 0, which means silence.
    return m_pxTrackData ? Tolva_Sound_Mixer_System::GetMixerVolume(Tolva_Dynamic_Music_ActiveTrack_Local::FindChannel(m_pxTrackData)) : 0.0f;
}

float Tolva_Dynamic_Music_ActiveTrack::GetMasterDSPWetDry() const
{
    return m_pxTrackData ? Tolva_Sound_Mixer_System::GetMixerMasterDSPWetDryMix(Tolva_Dynamic_Music_ActiveTrack_Local::FindChannel(m_pxTrackData))
                         : 0.0f;
}

float Tolva_Dynamic_Music_ActiveTrack::GetBodyTime() const { return m_pxTrackData ? m_pxTrackData->m_fBodyStart : 0.0f; }
float Tolva_Dynamic_Music_ActiveTrack::GetOutroTime() const { return m_pxTrackData ? m_pxTrackData->m_fOutroStart : 0.0f; }
char const* Tolva_Dynamic_Music_ActiveTrack::GetName() const { return m_pxTrackData ? m_pxTrackData->m_xName.c_str() : nullptr; }
unsigned int Tolva_Dynamic_Music_ActiveTrack::GetNameHash() const { return m_pxTrackData ? m_pxTrackData->GetNameHash() : 0u; }

void Tolva_Dynamic_Music_ActiveTrack::SetLayerVolume(int iLayer, float fVolume)
{
    if (iLayer >= 0 && iLayer < 3)
        m_afLayerVolumes[iLayer] = fVolume;
}

// Caps the current volume once and stores no limit, so a later SetLayerVolume can go above it.
// With a cap of 0.5, a volume of 0.8 becomes 0.5 and 0.3 stays.
void Tolva_Dynamic_Music_ActiveTrack::SetLayerMaxVolume(int iLayer, float fVolume)
{
    if (iLayer >= 0 && iLayer < 3 && m_afLayerVolumes[iLayer] > fVolume)
        m_afLayerVolumes[iLayer] = fVolume;
}

// The counterpart of the cap: it raises a quieter layer to fVolume once and leaves a louder one
// alone.
void Tolva_Dynamic_Music_ActiveTrack::SetLayerMinVolume(int iLayer, float fVolume)
{
    if (iLayer >= 0 && iLayer < 3 && m_afLayerVolumes[iLayer] < fVolume)
        m_afLayerVolumes[iLayer] = fVolume;
}

void Tolva_Dynamic_Music_ActiveTrack::SetAllLayerVolumes(float fVolume)
{
    for (int i = 0; i < 3; ++i)
        SetLayerVolume(i, fVolume);
}

void Tolva_Dynamic_Music_ActiveTrack::SetAllLayerMaxVolume(float fVolume)
{
    for (int i = 0; i < 3; ++i)
        SetLayerMaxVolume(i, fVolume);
}

float Tolva_Dynamic_Music_ActiveTrack::GetCurrentLayerVolume(int iLayer) const
{
    return iLayer >= 0 && iLayer < 3 ? m_afLayerVolumes[iLayer] : 0.0f;
}

float Tolva_Dynamic_Music_ActiveTrack::CalculateFinalVolume(int iLayer) const
{
    if (!m_pxTrackData || iLayer < 0 || iLayer >= 3)
        return 0.0f;
    // The run-time layer volume, the track's master, the mixer level and the layer's own setting
    // multiply, so a 0 in one of them mutes the layer. For example 0.5 * 0.8 * 1 * 0.5 = 0.2.
    return m_afLayerVolumes[iLayer] * m_pxTrackData->m_fMasterVolume * GetMixerLevel() * m_pxTrackData->m_afLayerVolumes[iLayer];
}

// Common to the first start and to seeks. It reads the track data without a check, so callers must
// have tested it.
void Tolva_Dynamic_Music_ActiveTrack::SetUpVoice(int iLayer, Tolva_Audio_Voice& rxVoice) const
{
    rxVoice.SetVolume(CalculateFinalVolume(iLayer));
    rxVoice.SetContributesToHDR(m_pxTrackData->m_abLayerHDR[iLayer]);
    rxVoice.SetRearFill(m_pxTrackData->m_afLayerRearFill[iLayer]);
    rxVoice.SetPitchUsesTimescale(false);
}

void Tolva_Dynamic_Music_ActiveTrack::BeginPlayback()
{
    if (m_bPlaying || !m_pxTrackData)
        return;
    float const fWetDry = GetMasterDSPWetDry();
    for (int i = 0; i < 3; ++i)
        if (Tolva_Audio_Voice* pxVoice = GetVoices().GetVoice(m_axLayerVoices[i]))
        {
            // Volume and routing are set before Start, so that the voice does not begin with other
            // settings.
            SetUpVoice(i, *pxVoice);
            pxVoice->SetMasterDSPWetDry(fWetDry);
            pxVoice->SetLooping(m_bShouldLoop);
            pxVoice->Start();
        }
    m_fPlayTime = GetPlayTime();
    // Bar tracking starts from where the voices actually are, which need not be 0 after a restore.
    m_fNextBarTime = m_pxTrackData->RoundTimeToBars(m_fPlayTime);
    m_bPlaying = true;
}

bool Tolva_Dynamic_Music_ActiveTrack::AnySeekVoicePreparing() const
{
    // A layer without a voice does not count as preparing, so an unnamed layer cannot hold up a
    // seek.
    for (Tolva_Audio_VoiceID const xVoice : m_axSeekVoices)
        if (Tolva_Audio_Voice const* pxVoice = GetVoices().GetVoice(xVoice); pxVoice && pxVoice->IsPreparing())
            return true;
    return false;
}

void Tolva_Dynamic_Music_ActiveTrack::TrackBars(float fTime)
{
    float const fBar = GetBarDuration();
    // With bars of 2 seconds and m_fNextBarTime at 4, the first update past 6 reports a crossing
    // and moves the mark to 6. The flag holds for one update unless the next one crosses too.
    m_bBarCrossed = fTime > m_fNextBarTime + fBar;
    // At most one bar a update, so a jump in time is caught up bar by bar.
    if (m_bBarCrossed)
        m_fNextBarTime += fBar;
}

void Tolva_Dynamic_Music_ActiveTrack::CheckEnd(float fTime)
{
    // An end time of 0 or less means none is set, and then just a stopped voice ends the track.
    bool bEnded = m_pxTrackData->m_fEndTime > 0.0f && fTime >= m_pxTrackData->m_fEndTime;
    if (bEnded)
        for (Tolva_Audio_VoiceID const xVoice : m_axLayerVoices)
            if (Tolva_Audio_Voice* pxVoice = GetVoices().GetVoice(xVoice))
                pxVoice->SetVolume(0.0f);
    // One stopped layer is enough to end the whole track; layers without a voice are passed over.
    for (Tolva_Audio_VoiceID const xVoice : m_axLayerVoices)
        if (Tolva_Audio_Voice const* pxVoice = GetVoices().GetVoice(xVoice); pxVoice && !pxVoice->IsPlaying())
            bEnded = true;
    if (!bEnded)
        return;
    m_bPlaying = false;
    // A looping track stops without being marked completed, because Update may start it again
    // through the loop seek.
    if (!m_bShouldLoop)
        m_bCompleted = true;
}

void Tolva_Dynamic_Music_ActiveTrack::DropStoppedFadingVoices()
{
    // Packs the voices that still play to the front in place. With A, B and C where B has stopped,
    // B is destroyed and the list becomes A, C with a count of 2.
    unsigned int uKept = 0;
    for (unsigned int u = 0; u < m_uFadingVoices; ++u)
    {
        Tolva_Audio_Voice const* pxVoice = GetVoices().GetVoice(m_axFadingVoices[u]);
        if (pxVoice && pxVoice->IsPlaying())
            m_axFadingVoices[uKept++] = m_axFadingVoices[u];
        else
            GetVoices().DestroyVoice(m_axFadingVoices[u]);
    }
    // The old tail still holds IDs that were moved forward, so it is blanked to leave one holder
    // for each voice.
    for (unsigned int u = uKept; u < m_uFadingVoices; ++u)
        m_axFadingVoices[u] = Tolva_Audio_VoiceID();
    m_uFadingVoices = uKept;
}

void Tolva_Dynamic_Music_ActiveTrack::Update()
{
    if (!m_pxTrackData || IsPreparing())
        return;
    // Done before the playing test, so a seek prepared ahead of playback also becomes ready.
    if (m_iSeekState == 1 && !AnySeekVoicePreparing())
        m_iSeekState = 2;
    if (!m_bPlaying)
        return;
    float const fWetDry = GetMasterDSPWetDry();
    for (int i = 0; i < 3; ++i)
        if (Tolva_Audio_Voice* pxVoice = GetVoices().GetVoice(m_axLayerVoices[i]))
        {
            // Refreshed on each update, so changes to layer volumes or the mixer reach voices that
            // are already playing.
            pxVoice->SetVolume(CalculateFinalVolume(i));
            pxVoice->SetMasterDSPWetDry(fWetDry);
        }
    float const fTime = m_fPlayTime = GetPlayTime();
    TrackBars(fTime);
    // The seek voices are created kfLoopPrepareTime before the outro so that they have time to
    // prepare. The state test stops a second request while one is pending.
    if (m_iSeekState == 0 && m_bShouldLoop && fTime + kfLoopPrepareTime >= m_pxTrackData->m_fOutroStart)
    {
        PrepareToSeekToPosition(m_pxTrackData->m_fBodyStart);
        // Set after the call, because PrepareToSeekToPosition clears the flag.
        m_bSeekingToLoop = true;
    }
    // Must come before the switch below: run afterwards, it would test the new voices against the
    // old time and could mute them and stop the track again.
    CheckEnd(fTime);
    // Switches at the outro's start, or at once when CheckEnd has just stopped the track. In the
    // second case m_bPlaying has to be set again.
    if (m_iSeekState == 2 && m_bSeekingToLoop && (!m_bPlaying || fTime >= m_pxTrackData->m_fOutroStart))
    {
        ActivateSeek();
        // Cleared after ActivateSeek, which reads it to choose between the loop fades and the
        // outro fades.
        m_bSeekingToLoop = false;
        m_bPlaying = true;
    }
    DropStoppedFadingVoices();
}

void Tolva_Dynamic_Music_ActiveTrack::PrepareToSeekToPosition(float fPosition)
{
    // A request made while another seek is pending is dropped, not queued, so the first one keeps
    // its position.
    if (m_iSeekState != 0 || !m_pxTrackData)
        return;
    m_iSeekState = 1;
    m_fSeekPosition = fPosition;
    m_bSeekingToLoop = false;
    CreateLayerVoices(m_axSeekVoices, fPosition);
}

void Tolva_Dynamic_Music_ActiveTrack::ActivateSeek()
{
    if (m_iSeekState != 2 || !m_pxTrackData)
        return;
    Tolva_Dynamic_Music_TrackData const& rxData = *m_pxTrackData;
    bool const bCrossfade = rxData.m_bCrossfadeOnSeek;
    for (int i = 0; i < 3; ++i)
    {
        // With crossfading the old voice goes on playing from the fading list, so its ID moves
        // there. When that list is full the voice is destroyed and cut off at once.
        if (Tolva_Audio_Voice* pxOld = GetVoices().GetVoice(m_axLayerVoices[i]); pxOld && bCrossfade)
        {
            pxOld->FadeOut(m_bSeekingToLoop ? rxData.m_afLoopFadeOut[i] : rxData.m_afOutroFadeOut[i]);
            if (m_uFadingVoices < kuMaxFadingVoices)
                m_axFadingVoices[m_uFadingVoices++] = m_axLayerVoices[i];
            else
                GetVoices().DestroyVoice(m_axLayerVoices[i]);
        }
        else
            GetVoices().DestroyVoice(m_axLayerVoices[i]);
        // The seek voice changes hands: blanking its old slot stops the next CreateLayerVoices on
        // the seek set from destroying a voice that is now playing.
        m_axLayerVoices[i] = m_axSeekVoices[i];
        m_axSeekVoices[i] = Tolva_Audio_VoiceID();
        Tolva_Audio_Voice* pxNew = GetVoices().GetVoice(m_axLayerVoices[i]);
        // A layer without a new voice is done here; its old voice has already been faded or
        // destroyed above.
        if (!pxNew)
            continue;
        SetUpVoice(i, *pxNew);
        if (bCrossfade)
            pxNew->FadeIn(m_bSeekingToLoop ? rxData.m_afLoopFadeIn[i] : rxData.m_afOutroFadeIn[i]);
        else
            pxNew->Start();
    }
    m_iSeekState = 0;
    m_fSeekPosition = 0.0f;
    // Read after the swap, so the time and the bar mark come from the new position.
    m_fPlayTime = GetPlayTime();
    m_fNextBarTime = rxData.RoundTimeToBars(m_fPlayTime);
    // Landing with the bar mark less than half a second before the outro, or beyond it, turns
    // looping off, so the track plays through to its end. With an outro at 60 this applies from
    // 59.5.
    if (m_fNextBarTime >= rxData.m_fOutroStart - 0.5f)
        m_bShouldLoop = false;
}

void Tolva_Dynamic_Music_ActiveTrack::CreateVoicesPostStateLoad()
{
    if (!m_pxTrackData)
        return;
    // Voices are not part of the restored state, so they are made again at the saved position.
    CreateLayerVoices(m_axLayerVoices, m_fRestorePosition);
    // A seek that was still preparing gets its voices back too, and Update then takes it on to
    // state 2.
    if (m_iSeekState == 1)
        CreateLayerVoices(m_axSeekVoices, m_fSeekPosition);
    // Used once, so that a later call does not start from an old position.
    m_fRestorePosition = 0.0f;
}

void Tolva_Dynamic_Music_ActiveTrigger::Activate(float fStartTime, Tolva_Dynamic_Music_ActiveTrack const* pxTrack, unsigned int uUnqueuePreset)
{
    m_bActivated = true;
    m_fElapsed = fStartTime;
    if (uUnqueuePreset)
        Tolva_Sound_Mixer_System::UnqueuePreset(uUnqueuePreset, -1.0f);
    // Copies the track's volumes at this moment as the trigger's own starting values; without a
    // track the layers start at 1.
    for (int i = 0; i < 3; ++i)
        m_afLayerVolumes[i] = pxTrack ? pxTrack->GetCurrentLayerVolume(i) : 1.0f;
}
