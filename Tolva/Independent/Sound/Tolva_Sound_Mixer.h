#pragma once
// The mixer's parts: channel settings, channels (a tree through each
// channel's output channel), presets (settings for many channels at once)
// and the mixer itself (the channels in data order and the master volume).
// Tolva_Sound_Mixer_System owns them and keeps the tables by name hash.
//
// Threads: see Tolva_Sound_Mixer_System.
#include <memory>
#include <vector>

struct Tolva_Sound_Mixer_Channel_Settings
{
    float m_fVolume = 1.0f;
    float m_afLevels[2] = {0.5f, 1.0f}; // carried to the channel, read by no one here
    float m_fMasterDSPWetDryMix = 1.0f;
    float m_fReverbSendLevel = 1.0f;
    bool m_bSwitch = false; // carried to the channel, read by no one here
    bool m_bMute = false;
    bool m_bSolo = false;
    bool m_bIgnoreGameSpeedPitch = false;
    bool m_bUseDistanceFilter = true;
    bool m_bUseDoppler = true;
    bool m_bUseOcclusion = true;
};

// Settings for the channel of m_uChannelHash.
struct Tolva_Sound_Mixer_ChannelPreset : Tolva_Sound_Mixer_Channel_Settings
{
    unsigned int m_uChannelHash = 0;
};

class Tolva_Sound_Mixer_Channel
{
public:
    explicit Tolva_Sound_Mixer_Channel(char const* szName);

    // Copies the further values and flags at once; volume, wet/dry and
    // reverb send move there over fFade seconds (at once for 0), as do mute
    // and solo.
    void Set(Tolva_Sound_Mixer_Channel_Settings const& rxSettings, float fFade);
    // Looks the output channel up by name hash (a root when there is none).
    void SetOutputMixerName(char const* szName);
    void SetSolo(bool bSolo);
    // Advances a running fade by the frame time.
    void UpdateFade(float fFrameTime);
    // Final volume once per stamp, the output channel's first.
    void Update(float fMinSoloLevel, unsigned int uStamp);

    unsigned int GetHash() const { return m_uNameHash; }
    Tolva_Sound_Mixer_Channel* GetOutput() const { return m_pxOutput; }
    Tolva_Sound_Mixer_Channel_Settings const& GetSettings() const { return m_xSettings; }
    bool IsCodeControlled() const { return m_bCodeControlled; }
    float GetFinalVolume() const { return m_fFinalVolume; }
    void SetFinalVolume(float f) { m_fFinalVolume = f; }
    float GetSoloLevel() const { return m_fSoloLevel; }

private:
    Tolva_Sound_Mixer_Channel_Settings m_xSettings;
    Tolva_Sound_Mixer_Channel* m_pxOutput = nullptr;
    bool m_bCodeControlled = false;
    float m_fFinalVolume = 1.0f;
    unsigned int m_uUpdateStamp = 0;
    bool m_bSoloTarget = false;
    bool m_bMuteTarget = false;
    float m_fSoloLevel = 1.0f;
    float m_fAudibleLevel = 1.0f;
    float m_afFadeStart[3] = {1.0f, 1.0f, 1.0f};  // volume, wet/dry, reverb send
    float m_afFadeTarget[3] = {1.0f, 1.0f, 1.0f}; // the same
    float m_fFadeProgress = 1.0f;
    float m_fFadeTime = 0.0f;
    unsigned int m_uNameHash;
};

class Tolva_Sound_Mixer_Preset
{
public:
    explicit Tolva_Sound_Mixer_Preset(char const* szName);

    unsigned int GetHash() const { return m_uNameHash; }

    std::vector<Tolva_Sound_Mixer_ChannelPreset> m_xChannelPresets;
    float m_fValue = 0.0f;      // carried, read by no one here
    unsigned int m_uValue = 0;  // carried, read by no one here
    unsigned char m_ucPriority; // 1; 0 for "Default"
    float m_fFadeInTime = 1.0f;
    float m_fFadeOutTime = 1.0f;
    float m_fMinimumTime = 0.0f; // above 0: the preset expires by itself
    unsigned int m_uMasterDSPChain = 0;
    bool m_bSidechainCompression = true;
    bool m_bTransient = false; // left out of saves

private:
    unsigned int m_uNameHash;
};

class Tolva_Sound_Mixer
{
public:
    // Channel fades, then every channel's final volume (times the master
    // volume; 0 while the master is muted).
    void Update(float fFrameTime, bool bMuteMaster);

    std::vector<std::unique_ptr<Tolva_Sound_Mixer_Channel>> m_xChannels; // data order
    float m_fMasterVolume = 1.0f;
    int m_iNumSoloed = 0;
    unsigned int m_uUpdateStamp = 0;
};
