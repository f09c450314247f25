#pragma once
// Tolva_iOS_Voice: the engine voice of this platform. Voice handle h drives
// the mixer voice of bus h; each update it turns the portable voice's volume
// and speaker amplitudes into the mixer voice's gains (left = volume x
// speaker 0, right = volume x speaker 1) and pauses it while the pitch is
// below 0.01 (the system pause, or a time scale near 0). A streaming voice
// owns its wave buffer and frees it when it is destroyed, after the render
// thread has let go of it.
//
// Threads: main thread (the audio update).
#include "Tolva/Independent/Sound/Tolva_Audio_Voice.h"

class Tolva_iOS_AudioUnitVoice;
class Tolva_iOS_WaveBuffer;

class Tolva_iOS_Voice : public Tolva_Audio_Voice
{
public:
    Tolva_iOS_Voice() = default;
    ~Tolva_iOS_Voice() override;

    void Update(bool bFirst) override;
    void EnqueueWave(unsigned int) override {}
    void Start() override;
    bool IsPlaying() const override;
    float GetPlayPosition() const override;
    bool SetSubmixOutputs(int const*, unsigned int) override { return true; }
    void ClearSubmixOutputs() override {}
    bool IsPreparing() const override { return false; }
    void Pause() override;
    void Unpause() override;
    void FadeIn(float fSeconds) override;
    void FadeOut(float fSeconds) override;
    bool IsLooped() const override;
    void SetLooping(bool bLooping) override;
    unsigned int GetNumChannels() const override { return 1; }
    virtual void EnableMusicCrossfade() {}
    virtual void DisableMusicCrossfade() {}

    // Links the mixer voice and gives it the buffer.
    void Create(Tolva_iOS_WaveBuffer const* pxBuffer, Tolva_iOS_AudioUnitVoice* pxMixerVoice);
    // The voice owns the buffer from now on.
    void SetStreamingVoicebuffer(Tolva_iOS_WaveBuffer* pxBuffer) { m_pxStreamingBuffer = pxBuffer; }
    // Stops and unlinks the mixer voice, then frees the streaming buffer.
    void Destroy();

    Tolva_iOS_AudioUnitVoice* GetMixerVoice() const { return m_pxMixerVoice; }

private:
    Tolva_iOS_AudioUnitVoice* m_pxMixerVoice = nullptr;
    Tolva_iOS_WaveBuffer* m_pxStreamingBuffer = nullptr;
};
