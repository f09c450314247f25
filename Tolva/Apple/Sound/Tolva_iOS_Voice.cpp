/*
 * Translates engine voice calls into states and gains of one mixer voice. Create links that mixer
 * voice and Destroy unlinks it; without a link, the playback calls do nothing and the queries
 * answer false or 0. Update carries volume, speaker amplitudes and pitch across, so it has to run
 * regularly while a sound plays.
 */
#include "Tolva/Apple/Sound/Tolva_iOS_Voice.h"

#include "Tolva/Apple/Sound/Tolva_iOS_AudioUnitVoice.h"
#include "Tolva/Apple/Sound/Tolva_iOS_WaveBuffer.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"

Tolva_iOS_Voice::~Tolva_iOS_Voice()
{
    Destroy();
}

void Tolva_iOS_Voice::Create(Tolva_iOS_WaveBuffer const* pxBuffer, Tolva_iOS_AudioUnitVoice* pxMixerVoice)
{
    m_pxMixerVoice = pxMixerVoice;
    if (m_pxMixerVoice)
        m_pxMixerVoice->SetBuffer(pxBuffer);
}

void Tolva_iOS_Voice::Destroy()
{
    if (m_pxMixerVoice)
    {
        // Must come before the delete below: it waits until the render callback can no longer read
        // the streaming buffer's bytes. Clearing both pointers makes a second call, such as the
        // destructor's, harmless.
        m_pxMixerVoice->ReleaseData();
        m_pxMixerVoice = nullptr;
    }
    delete m_pxStreamingBuffer;
    m_pxStreamingBuffer = nullptr;
}

void Tolva_iOS_Voice::Update(bool bFirst)
{
    Tolva_Audio_Voice::Update(bFirst);
    if (!m_pxMixerVoice)
        return;
    float const fVolume = GetVolume(false);
    float const fLeft = GetSpeakerAmplitude(Tolva_Audio_System::SPEAKER_FRONT_LEFT);
    float const fRight = GetSpeakerAmplitude(Tolva_Audio_System::SPEAKER_FRONT_RIGHT);
    uint32_t const uState = m_pxMixerVoice->GetState();
    if (GetPitch() < 0.01f)
    {
        if (uState == Tolva_iOS_AudioUnitVoice::STATE_PLAYING)
            m_pxMixerVoice->SetState(Tolva_iOS_AudioUnitVoice::STATE_PAUSED);
    }
    else if (uState == Tolva_iOS_AudioUnitVoice::STATE_PAUSED)
        m_pxMixerVoice->SetState(Tolva_iOS_AudioUnitVoice::STATE_PLAYING);
    m_pxMixerVoice->SetVolume(fVolume * fLeft, fVolume * fRight);
}

void Tolva_iOS_Voice::Start()
{
    if (!m_pxMixerVoice)
        return;
    // Sets the gains before the state, so the first rendered samples do not use stale ones.
    Update(true);
    m_pxMixerVoice->SetState(Tolva_iOS_AudioUnitVoice::STATE_PLAYING);
}

bool Tolva_iOS_Voice::IsPlaying() const
{
    if (!m_pxMixerVoice)
        return false;
    uint32_t const uState = m_pxMixerVoice->GetState();
    // Paused and suspended voices count as playing, because they still have a position to resume
    // from.
    return uState == Tolva_iOS_AudioUnitVoice::STATE_PLAYING || uState == Tolva_iOS_AudioUnitVoice::STATE_PAUSED ||
           uState == Tolva_iOS_AudioUnitVoice::STATE_SUSPENDED;
}

float Tolva_iOS_Voice::GetPlayPosition() const
{
    if (!m_pxMixerVoice || m_pxMixerVoice->GetSize() == 0)
        return 0.0f;
    // A fraction of the bytes, advancing in whole packets: offset 11696 of 23392 gives 0.5.
    return float(m_pxMixerVoice->GetReadOffset()) / float(m_pxMixerVoice->GetSize());
}

void Tolva_iOS_Voice::Pause()
{
    if (m_pxMixerVoice)
        m_pxMixerVoice->SetState(Tolva_iOS_AudioUnitVoice::STATE_PAUSED);
}

void Tolva_iOS_Voice::Unpause()
{
    if (m_pxMixerVoice)
        m_pxMixerVoice->SetState(Tolva_iOS_AudioUnitVoice::STATE_PLAYING);
}

void Tolva_iOS_Voice::FadeIn(float)
{
    Start();
}

void Tolva_iOS_Voice::FadeOut(float)
{
    // The fade time is ignored and the voice stops at once, keeping its buffer and read offset.
    if (m_pxMixerVoice)
        m_pxMixerVoice->SetState(Tolva_iOS_AudioUnitVoice::STATE_STOPPED);
}

bool Tolva_iOS_Voice::IsLooped() const
{
    return m_pxMixerVoice && m_pxMixerVoice->IsLooping();
}

void Tolva_iOS_Voice::SetLooping(bool bLooping)
{
    if (m_pxMixerVoice)
        m_pxMixerVoice->SetLooping(bLooping);
}
