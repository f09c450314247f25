#pragma once
// Tolva_AA_BackgroundSound: one streamed ambience voice of an acoustic
// volume. It starts, follows its target amplitude (the volume's amplitude
// times its scale) at the volume's fade rate, and on key-off fades out and
// finishes; the architecture keeps two and deletes a finished one.
//
//   state 0 starting -> 1 playing -> 2 keyed off -> 3 finished
//
// Threads: the audio update's.
#include "Tolva/Independent/Sound/Tolva_Audio_VoiceID.h"

class Tolva_Audio_ArchitectureVolume;
class Tolva_Sound_Mixer_Channel;

class Tolva_AA_BackgroundSound
{
public:
    enum : unsigned int
    {
        STATE_STARTING = 0,
        STATE_PLAYING = 1,
        STATE_KEYED_OFF = 2,
        STATE_FINISHED = 3,
    };

    explicit Tolva_AA_BackgroundSound(Tolva_Audio_ArchitectureVolume* pxVolume) : m_pxVolume(pxVolume) {}
    ~Tolva_AA_BackgroundSound() { DestroyAudioVoice(); }
    Tolva_AA_BackgroundSound(Tolva_AA_BackgroundSound const&) = delete;
    Tolva_AA_BackgroundSound& operator=(Tolva_AA_BackgroundSound const&) = delete;

    // A silent placeholder (playing, no voice) for a volume without a wave;
    // else the streaming voice, set up non-positional; a voice that cannot
    // be had leaves the sound starting, voiceless.
    void CreateAudioVoice();
    void DestroyAudioVoice();
    void Update();
    void UpdateAmplitude();
    void KeyOff();
    void CancelKeyOff() { m_uState = STATE_PLAYING; }
    bool IsKeyedOff() const { return m_uState == STATE_KEYED_OFF || m_uState == STATE_FINISHED; }
    bool CanDelete() const { return m_uState == STATE_FINISHED; }
    float GetAmplitudeScale() const { return m_fAmplitudeScale; }
    // Clamped to 0..1.
    void SetAmplitudeScale(float fScale);
    float GetAmplitudeNow() const { return m_fAmplitudeNow; }
    Tolva_Audio_ArchitectureVolume* GetVolume() const { return m_pxVolume; }
    unsigned int GetState() const { return m_uState; }
    Tolva_Audio_VoiceID GetVoice() const { return m_xVoice; }
    // Plays another volume's ambience on the same stream.
    void UseNewVolume(Tolva_Audio_ArchitectureVolume* pxVolume) { m_pxVolume = pxVolume; }
    float GetMixerChannelVolume() const;
    float GetMixerChannelMixerWetDry() const;
    float GetMixerChannelReverbSendLevel() const;

    // The effective ambience of a volume: the mission's when it has one.
    static unsigned int GetWaveHash(Tolva_Audio_ArchitectureVolume const& rxVolume);
    static unsigned int GetMixerChannelHash(Tolva_Audio_ArchitectureVolume const& rxVolume);
    static float GetAmplitude(Tolva_Audio_ArchitectureVolume const& rxVolume);
    static float GetFadeTime(Tolva_Audio_ArchitectureVolume const& rxVolume);
    static bool GetRearFill(Tolva_Audio_ArchitectureVolume const& rxVolume);
    static bool GetHDRContribution(Tolva_Audio_ArchitectureVolume const& rxVolume);
    static bool HasBackgroundSound(Tolva_Audio_ArchitectureVolume const& rxVolume);

private:
    Tolva_Sound_Mixer_Channel const* GetMixerChannel() const;
    // Frame time over fade time; a fade of 0 or less steps all the way.
    float FadeStep() const;

    unsigned int m_uState = STATE_STARTING;
    Tolva_Audio_VoiceID m_xVoice;
    float m_fAmplitudeNow = 0.0f;
    float m_fAmplitudeScale = 1.0f;
    Tolva_Audio_ArchitectureVolume* m_pxVolume = nullptr;
};
