#pragma once
// Sound events and samples, and Tolva_Sound_Event_Storage, which owns them.
//
// A sample is a playable wave reference with its own volume and pitch
// factors; an event is the recipe code plays by hash: it chooses among its
// sounds (samples or other events), randomises volume, pitch and delay, and
// carries the 3D, mixer, instancing and priority settings of a play. Both are
// filed under the resource bank that loaded them (the first definition of a
// hash wins); events are found through mappings, so an alias hash and the
// event's own hash reach the same event, which lives as long as a mapping to
// it does.
//
//   bool bExists = false;
//   Tolva_Sound_Event* pxEvent = Tolva_Sound_Event_Storage::CreateEvent("Door.Open", bExists, 0);
//   Tolva_Sound_Event_Storage::AddEventMapping(Tolva_GetHashID("Door.Alias"), pxEvent->GetHash());
//   Tolva_Sound_Event const* pxFound = Tolva_Sound_Event_Storage::FindEvent(Tolva_GetHashID("Door.Alias"));
//
// Threads: filled by the thread that loads archives, read by the main thread
// and the audio update between loads; not locked.
#include "Tolva/Independent/Sound/Tolva_Audio_Graph.h"

#include <memory>
#include <vector>

class Tolva_PrimeSearch;
class Tolva_Sound_Mixer_Channel;

enum TOLVA_SOUND_PLAYBACK_TYPE : int
{
    TOLVA_SOUND_PLAYBACK_SIMULTANEOUS = 0,
    TOLVA_SOUND_PLAYBACK_SEQUENTIAL = 1,
    TOLVA_SOUND_PLAYBACK_CYCLE = 2,
    TOLVA_SOUND_PLAYBACK_RANDOM = 3,
    TOLVA_SOUND_PLAYBACK_SHUFFLE = 4,
    TOLVA_SOUND_PLAYBACK_VARIABLE = 5,
};

// The parameters of one sound of a play, narrowed by each event on the way.
struct Tolva_Sound_PlayParams
{
    float m_afPan[2] = {0.5f, 1.0f};
    Tolva_Sound_Mixer_Channel* m_pxChannel = nullptr;
    Tolva_Audio_Graph const* m_pxGraph = nullptr;
    float m_fVolume = 1.0f;
    float m_fPitch = 1.0f;
    float m_fDelay = 0.0f;
    float m_fOcclusionScale = 1.0f;
    int m_iVolumeModel = 0;
    int m_iHDRContributionMode = 0;
    // Bit 1 distance filter, 2 Doppler, 3 reverb send, 4 master DSP wet/dry,
    // 5 sidechain compression, 6 close-range blending off, 7 HDR contribution.
    unsigned char m_ucOptions = 0xFF;
};

class Tolva_Sound_Playable
{
public:
    virtual ~Tolva_Sound_Playable() = default;
    virtual void FillInPlayParams(Tolva_Sound_PlayParams& rxParams) const = 0;
    virtual bool IsMetaEvent() const { return false; }
    virtual bool IsSample() const = 0;
    // The name hash a chunk refers to this playable by.
    virtual unsigned int GetHash() const = 0;
};

class Tolva_Sound_Sample final : public Tolva_Sound_Playable
{
public:
    explicit Tolva_Sound_Sample(unsigned int uNameHash = 0) : m_uNameHash(uNameHash) {}

    void FillInPlayParams(Tolva_Sound_PlayParams& rxParams) const override { ScaleVolumeAndPitch(rxParams.m_fVolume, rxParams.m_fPitch); }
    // What FillInPlayParams does, on the two values alone.
    void ScaleVolumeAndPitch(float& rfVolume, float& rfPitch) const
    {
        rfVolume *= m_fVolumeFactor;
        rfPitch *= m_fPitchFactor;
    }
    bool IsSample() const override { return true; }
    unsigned int GetHash() const override { return m_uNameHash; }

    unsigned int m_uNameHash;
    unsigned int m_uWaveHash = 0;
    float m_fVolumeFactor = 1.0f;
    float m_fPitchFactor = 1.0f;
    float m_fPlayDuration = 0.0f; // seconds; 0 plays to the end
    float m_fStartOffsetMin = 0.0f;
    float m_fStartOffsetMax = 0.0f;
    bool m_bLooping = false;
    bool m_bStreamed = false;
    bool m_bMusic = false;
};

class Tolva_Sound_Event final : public Tolva_Sound_Playable
{
public:
    enum FLAGS : unsigned int
    {
        FLAG_REPEAT = 0x1,
        FLAG_OLD_OCCLUSION = 0x2,
        FLAG_DISTANCE_FILTER = 0x4,
        FLAG_DOPPLER = 0x8,
        FLAG_REVERB_SEND = 0x10,
        FLAG_MASTER_DSP = 0x20,
        FLAG_INTRO_FIRST = 0x40,
        FLAG_OLD_GRAPH = 0x80,
        FLAG_DISTANCE_DELAY = 0x100,
        FLAG_SIDECHAIN = 0x200,
        FLAG_NO_CLOSE_BLEND = 0x400,
        FLAG_FILTER_OVERRIDES = 0x800,
        FLAG_HDR = 0x1000,
        FLAG_SPEAKER_3_ONLY = 0x4000,
    };
    // Interval minimum and maximum, volume-glide and pitch-glide factor ranges.
    struct VariableParams
    {
        float m_afValues[6] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    };
    static constexpr unsigned int kuDefaultMaxInstances = 32;
    static constexpr float kfNoRangeLimit = 1e30f;

    explicit Tolva_Sound_Event(unsigned int uHash = 0);
    ~Tolva_Sound_Event() override;
    Tolva_Sound_Event(Tolva_Sound_Event&&) noexcept;
    Tolva_Sound_Event& operator=(Tolva_Sound_Event&&) noexcept;

    void FillInPlayParams(Tolva_Sound_PlayParams& rxParams) const override;
    // The same with the three unit draws (volume, pitch, delay) given, for a
    // caller that draws them together with others.
    void FillInDrawnPlayParams(Tolva_Sound_PlayParams& rxParams, float const (&afUnit)[3]) const;
    bool IsMetaEvent() const override { return m_bMetaEvent; }
    bool IsSample() const override { return false; }
    unsigned int GetHash() const override { return m_uEventHash; }

    // Frees the old type's state and makes the new one's (type 5: six
    // variable parameters of 1.0). Nothing when the type is unchanged.
    void SetPlaybackType(int iType);
    int GetPlaybackType() const { return m_iPlaybackType; }
    VariableParams* GetVariableParams() const { return m_pxVariableParams.get(); }
    // The sound at uIndex, null past the count.
    Tolva_Sound_Playable const* GetPlayableSound(unsigned int uIndex) const
    {
        return uIndex < m_xSounds.size() ? m_xSounds[uIndex] : nullptr;
    }
    // The sound the playback type chooses next (null without sounds): index 0
    // for types 0, 1 and 5, the one after the last for 2, a random one for 3,
    // and for 4 a shuffled order that never repeats the last sound.
    Tolva_Sound_Playable const* GetPlayableSound() const;
    unsigned int GetNumSounds() const { return static_cast<unsigned int>(m_xSounds.size()); }
    bool IsEndlessPlayback() const { return m_bEndless; }
    float GetMaxOuterRadius() const { return m_fMaxOuterRadius; }
    // An event of a non-zero spatial mode plays without a position: callers
    // look none up and pass none.
    bool PlaysWithoutPosition() const { return m_iSpatialMode != 0; }
    void SetPlaysWithoutPosition(bool bWithout) { m_iSpatialMode = bWithout ? 1 : 0; }
    // True when the play should happen (no random draw at 100 per cent).
    bool CheckPlayProbability() const;

    std::vector<Tolva_Sound_Playable const*> m_xSounds;
    float m_afPan[2] = {0.5f, 1.0f};
    unsigned int m_uEventHash;
    // Play-time state: the last sound chosen, and when an instance last started.
    mutable unsigned int m_uLastChosenSound = 0;
    mutable float m_fLastPlayTime = 0.0f;
    int m_iSpatialMode = 0;
    int m_iSpatialSource = 0;
    int m_iRearFillMode = 0;
    int m_iVolumeModel = 1;
    float m_fLowFrequencyLevel = 0.0f;
    int m_iHDRContributionMode = 0;
    float m_fVolumeMin = 1.0f, m_fVolumeMax = 1.0f;
    float m_fPitchMin = 1.0f, m_fPitchMax = 1.0f;
    float m_fDelayMin = 0.0f, m_fDelayMax = 0.0f;
    float m_fAutoStopMin = 0.0f, m_fAutoStopMax = 0.0f;
    float m_fFadeInTime = 0.0f;
    float m_fFadeOutTime = 0.1f;
    float m_afDistanceFilterOverrides[2] = {10.0f, 50.0f};
    float m_fOcclusionScale = 0.0f;
    unsigned int m_uMixerChannelHash = 0;
    unsigned int m_uIntroEventHash = 0;
    unsigned int m_uOutroEventHash = 0;
    unsigned int m_uMixerPresetHash = 0;
    float m_fMixerPresetBlendTime = -1.0f;
    float m_fMixerPresetDuration = -1.0f;
    float m_fInnerRadius = 5.0f;
    float m_fOuterRadius = 30.0f;
    float m_fMaxOuterRadius = kfNoRangeLimit;
    std::unique_ptr<Tolva_Audio_Graph> m_pxGraph;
    unsigned int m_uMaxInstances = kuDefaultMaxInstances;
    unsigned int m_uInstanceGroupHash = 0;
    int m_iStealMode = 1;
    float m_fMinRetriggerInterval = 0.0f;
    float m_fBinauralWetDry = 1.0f;
    int m_iReferenceCount = 0;
    unsigned int m_uRegistryType = 0;
    unsigned int m_uVoiceCreationParameter = 0;
    unsigned char m_ucPlayProbability = 100;
    unsigned char m_ucPriority = 100;
    bool m_bMetaEvent = false;
    bool m_bEndless = false;
    unsigned int m_uFlags = 0x434;

private:
    int m_iPlaybackType = TOLVA_SOUND_PLAYBACK_SHUFFLE;
    std::unique_ptr<VariableParams> m_pxVariableParams;
    mutable std::unique_ptr<Tolva_PrimeSearch> m_pxShuffle;
};

// One hash's way to an event; the event goes with its last mapping.
class Tolva_Sound_Event_Mapping
{
public:
    explicit Tolva_Sound_Event_Mapping(Tolva_Sound_Event* pxEvent);
    ~Tolva_Sound_Event_Mapping();
    Tolva_Sound_Event_Mapping(Tolva_Sound_Event_Mapping const&) = delete;
    Tolva_Sound_Event_Mapping& operator=(Tolva_Sound_Event_Mapping const&) = delete;
    Tolva_Sound_Event* GetEvent() const { return m_pxEvent; }

private:
    Tolva_Sound_Event* m_pxEvent;
};

class Tolva_Sound_Event_Storage
{
public:
    // The event of that hash (uHash 0: the name's hash), made with the
    // defaults when absent; rbExists tells which. An existing event is filed
    // under the current bank too. Null when no memory is left.
    static Tolva_Sound_Event* CreateEvent(char const* szName, bool& rbExists, unsigned int uHash);
    // The sample of the name's hash, as CreateEvent.
    static Tolva_Sound_Sample* CreateSample(char const* szName, bool& rbExists);
    // Files an alias of the target event under uAliasHash (nothing when the
    // target is unknown; an existing alias only joins the current bank).
    static void AddEventMapping(unsigned int uAliasHash, unsigned int uTargetHash);
    // The loaded event mapped under that hash, or null.
    static Tolva_Sound_Event const* FindEvent(unsigned int uHash);
    static Tolva_Sound_Sample const* FindSample(unsigned int uHash);
    // Between levels: events and samples stay.
    static void Reset() {}
    // Destroys every mapping (hence every event) and every sample.
    static void Shutdown();
    static void Clear() { Shutdown(); }
};
