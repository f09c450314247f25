#pragma once
// Tolva_Dialogue_Event_Template: the shared playback settings of dialogue
// events and lines (volume, radii, flags, mixer channel and preset, sound
// events around the line). Kept by Tolva_Dialogue_Storage under the name
// hash; filled by the "DLET" chunk and by old "DLLT" chunks.
//
// Threads: filled by the thread that loads archives; read afterwards.

class Tolva_Sound_Mixer_Channel;

class Tolva_Dialogue_Event_Template
{
public:
    enum FLAGS : unsigned int
    {
        FLAG_VOICE_OVER = 0x1,
        FLAG_OLD_DATA = 0x2, // not consulted
        FLAG_NO_SUBTITLE = 0x4,
        FLAG_OCCLUSION = 0x8,
        FLAG_DISTANCE_FILTER = 0x10,
        FLAG_REVERB_SEND = 0x20,
        FLAG_SUBTITLE_DURATION_FROM_TEXT = 0x40,
        FLAG_SIDECHAIN = 0x80,
        FLAG_DISTANCE_FILTER_OVERRIDE = 0x100,
        FLAG_BYPASS_PRIORITY = 0x200,
        FLAG_HDR = 0x400,
        FLAG_PRE_PLAY_DELAY = 0x800,
    };
    static constexpr unsigned int kuDefaultFlags = 0x38;

    explicit Tolva_Dialogue_Event_Template(unsigned int uNameHash = 0) : m_uNameHash(uNameHash) {}

    // The mixer channel named by the channel hash, looked up once and kept;
    // a name the mixer does not know is forgotten (hash 0), so it is not
    // searched for again. Null without a channel.
    Tolva_Sound_Mixer_Channel* GetMixerChannel();
    bool IsVoiceOver() const { return (m_uFlags & FLAG_VOICE_OVER) != 0; }
    bool HasFlag(unsigned int uFlag) const { return (m_uFlags & uFlag) != 0; }

    unsigned int m_uNameHash = 0;
    float m_fVolume = 1.0f;
    float m_fInnerRadius = 5.0f;
    float m_fOuterRadius = 30.0f;
    float m_afDistanceFilterOverride[2] = {10.0f, 50.0f};
    float m_fDistantLineDistance = 10.0f;
    float m_fKeptFloat = 0.0f; // not consulted
    unsigned int m_uFlags = kuDefaultFlags;
    unsigned int m_uMixerPresetHash = 0;
    unsigned int m_uVoiceCreationWord = 0;
    unsigned int m_uIntroEventHash = 0;
    unsigned int m_uPlayEventHash = 0;
    unsigned int m_uOutroEventHash = 0;
    Tolva_Sound_Mixer_Channel* m_pxMixerChannel = nullptr; // cached, not saved
    unsigned int m_uMixerChannelHash = 0;
};
