/*
 * Stands in for real audio with a fixed array of voices that make no sound. A voice is created for
 * a wave, looked up by an ID that holds its array slot, and given back through DestroyVoice. Tests
 * reach into the same array to find a voice by wave, end its playback or read back what was set on
 * it. In use and playing are separate flags, so an ended voice keeps its slot until it is
 * destroyed.
 */
#pragma once
// Voices for the sound-event tests and bench: a fixed set of fake voices
// that play until a test ends them (or for ever when looping), with a
// settable free-voice count, installed as the sound-event system's voices.
#include "Tolva/Independent/Sound/Tolva_Audio_Voice.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"

#include <array>

namespace tolva_sound_event_test
{
class FakeVoice final : public Tolva_Audio_Voice
{
public:
    void Start() override { m_bStarted = true; }
    bool IsPlaying() const override { return m_bPlaying; }
    float GetPlayPosition() const override { return 0.0f; }
    bool SetSubmixOutputs(int const*, unsigned int) override { return true; }
    void ClearSubmixOutputs() override {}
    void Pause() override {}
    void Unpause() override {}
    void FadeIn(float) override {}
    void FadeOut(float) override {}
    unsigned int GetNumChannels() const override { return 1; }
    // What the controllers set up.
    float RawPitch() const { return m_fPitch; }
    unsigned int Shape() const { return m_uShape; }
    float OuterRadius() const { return m_fOuterRadius; }
    Tolva_Vector_3 const& OuterExtents() const { return m_xOuterExtents; }
    Tolva_Quat const& InverseOrientation() const { return m_xInverseOrientation; }
    Tolva_VolumeGroup const* ClipVolume() const { return m_pxClipVolume; }
    bool ClipInverted() const { return m_bInvertClipVolume; }
    float ClipFadeRange() const { return m_fClipFadeRange; }

    bool m_bInUse = false;
    bool m_bStarted = false;
    bool m_bPlaying = true;
    unsigned int m_uWave = 0;
};

class FakeVoices final : public Tolva_Sound_Event_System::Neighbours
{
public:
    static constexpr unsigned int kuCount = 96;

    Tolva_Audio_VoiceID CreateVoice(unsigned int uWave, unsigned int, float, unsigned int, bool) override
    {
        // Counts requests, so it goes up even when every slot is taken and an empty ID is
        // returned.
        ++m_uCreated;
        for (unsigned int u = 0; u < kuCount; ++u)
            if (!m_axVoices[u].m_bInUse)
            {
                FakeVoice& rxVoice = m_axVoices[u];
                rxVoice.m_bInUse = true;
                rxVoice.m_bStarted = false;
                rxVoice.m_bPlaying = true;
                rxVoice.m_uWave = uWave;
                rxVoice.SetVolume(1.0f);
                return Tolva_Audio_VoiceID::Make(u, 0);
            }
        return Tolva_Audio_VoiceID();
    }
    Tolva_Audio_Voice* GetVoice(Tolva_Audio_VoiceID xVoice) override
    {
        // The checks run left to right, so the array is read only with an index below kuCount.
        return !xVoice.IsNone() && xVoice.GetIndex() < kuCount && m_axVoices[xVoice.GetIndex()].m_bInUse ? &m_axVoices[xVoice.GetIndex()]
                                                                                                          : nullptr;
    }
    void DestroyVoice(Tolva_Audio_VoiceID& rxVoice) override
    {
        // The cast holds because GetVoice returns only elements of m_axVoices. The caller's ID is
        // cleared even when it names no live voice.
        if (FakeVoice* pxVoice = static_cast<FakeVoice*>(GetVoice(rxVoice)))
            pxVoice->m_bInUse = false;
        rxVoice = Tolva_Audio_VoiceID();
    }
    int GetNumFreeVoices() override { return m_iFree; }

    unsigned int CountLive() const
    {
        unsigned int uCount = 0;
        for (FakeVoice const& rxVoice : m_axVoices)
            uCount += rxVoice.m_bInUse ? 1u : 0u;
        return uCount;
    }
    // The live voice of that wave, or null.
    FakeVoice* Find(unsigned int uWave)
    {
        for (FakeVoice& rxVoice : m_axVoices)
            if (rxVoice.m_bInUse && rxVoice.m_uWave == uWave)
                return &rxVoice;
        return nullptr;
    }
    // Leaves the voices in use, so CountLive and Find still see them until DestroyVoice runs.
    void EndAll(unsigned int uWave)
    {
        for (FakeVoice& rxVoice : m_axVoices)
            if (rxVoice.m_bInUse && rxVoice.m_uWave == uWave)
                rxVoice.m_bPlaying = false;
    }

    std::array<FakeVoice, kuCount> m_axVoices;
    // Set by the test and not tied to the slots: CreateVoice does not lower it and does not check
    // it.
    int m_iFree = 64;
    unsigned int m_uCreated = 0;
};
} // namespace tolva_sound_event_test
