#pragma once
// Tolva_Sound_Mixer_System: the mixing desk. Every sound belongs to a mixer
// channel (Tolva_Sound_Mixer.h); what a sound asks of the mixer (volume,
// reverb send, master DSP wet/dry, Doppler, distance filter, occlusion,
// game-speed pitch) is read along its chain of output channels. Presets
// change many channels at once, with fades; at most ten are queued, ordered
// by priority, entry 0 always "Default", the highest entry the active one.
// The queue is saved with a game (WriteToStream / ReadFromStream).
//
//   Tolva_Sound_Mixer_System::QueuePreset(uHash, -1.0f, -1.0f);   // the preset's own fade and time
//   ...
//   Tolva_Sound_Mixer_System::UnqueuePreset(uHash, -1.0f);
//
// Threads: the main thread and the audio update, in the frame's order; not
// locked.
#include "Tolva/Independent/Sound/Tolva_DSP_Params.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Mixer.h"

class Tolva_Chunk_Stream;
class Tolva_RecordReader;

class Tolva_Sound_Mixer_System
{
public:
    static constexpr unsigned int kuNumQueueEntries = 10;
    static constexpr unsigned int kuDefaultPresetHash = 0x5C13D641u; // "Default"

    struct QueueEntry
    {
        unsigned int m_uHash = 0;
        float m_fEndTime = 0.0f; // local scaled seconds, 0 for none
    };

    // Makes the mixer (no channels, master volume 1) and resets the queue.
    // Makes the mixer and takes the preset messages (90 queue, 91 unqueue:
    // preset hash, fade time) from the network.
    static void Initialise();
    static constexpr unsigned short kusMsgQueuePreset = 90;
    static constexpr unsigned short kusMsgUnqueuePreset = 91;
    // Empties the queue down to "Default" and applies it with no fade.
    static void Reset();
    // Expired timed presets leave the queue; channel fades and volumes.
    static void Update();
    // Deletes every preset and channel and the mixer.
    static void Shutdown();

    // Queues the preset (a negative fade or minimum time: the preset's own).
    // False for "Default", a hash naming no preset, no mixer or a full queue.
    static bool QueuePreset(unsigned int uPresetHash, float fFadeTime, float fMinimumTime);
    // Removes the lowest entry of the preset whose end time has come (a
    // negative fade: the fade-out of the preset that was on top).
    static bool UnqueuePreset(unsigned int uPresetHash, float fFadeTime);
    static bool IsPresetQueued(unsigned int uPresetHash);
    static unsigned int GetTopPresetHash();
    static bool GetMixerUseSidechainCompression();
    // Applies the preset's channel settings; false when there is no such preset.
    static bool SetPresetInternal(unsigned int uPresetHash, float fFade);

    static Tolva_Sound_Mixer_Channel* FindChannelInternal(unsigned int uHash);
    static Tolva_Sound_Mixer_Preset* FindPresetInternal(unsigned int uHash);
    // The tables by name hash (the mixer owns the objects).
    static void AddChannelToTree(Tolva_Sound_Mixer_Channel& rxChannel);
    static void RemoveChannelFromTree(Tolva_Sound_Mixer_Channel& rxChannel);
    static void AddPresetToTree(Tolva_Sound_Mixer_Preset& rxPreset);

    // Queries along a channel's chain (null: no channel).
    static float GetMixerVolume(Tolva_Sound_Mixer_Channel const* pxChannel);
    static float GetMixerReverbSendLevel(Tolva_Sound_Mixer_Channel const* pxChannel);
    static float GetMixerMasterDSPWetDryMix(Tolva_Sound_Mixer_Channel const* pxChannel);
    static bool GetMixerUseDistanceFilter(Tolva_Sound_Mixer_Channel const* pxChannel);
    static bool GetMixerUseDoppler(Tolva_Sound_Mixer_Channel const* pxChannel);
    static bool GetMixerUseOcclusion(Tolva_Sound_Mixer_Channel const* pxChannel);
    static bool IsIgnoreGameSpeedPitch(Tolva_Sound_Mixer_Channel const* pxChannel);

    static unsigned int GetCutsceneChannel() { return s_uDefaultCutsceneChannel ? s_uDefaultCutsceneChannel : 0x25C2AF8Au; }
    static unsigned int GetMusicChannel() { return s_uDefaultMusicChannel ? s_uDefaultMusicChannel : 0x0636EE25u; }
    static unsigned int GetStreamingSoundChannel()
    {
        return s_uDefaultStreamingSoundChannel ? s_uDefaultStreamingSoundChannel : 0x248FD6C2u;
    }
    static unsigned int GetFMVChannel() { return s_uDefaultFMVChannel ? s_uDefaultFMVChannel : 0x00018C8Fu; }

    static void MuteMaster() { s_bMuteMaster = true; }
    static void UnmuteMaster() { s_bMuteMaster = false; }

    // The saved queue: ten u32 preset hashes from entry 0 up (transient
    // presets left out, zeros after).
    static void WriteToStream(Tolva_Chunk_Stream& rxStream);
    // Resets and queues the saved presets again. False (nothing changed) when
    // the ten words do not arrive.
    static bool ReadFromStream(Tolva_RecordReader& rxIn);

    // The mixer (null before Initialise and after Shutdown).
    static Tolva_Sound_Mixer* GetInstance() { return s_pxInstance; }
    // Queue entry u (below kuNumQueueEntries; empty entries have hash 0).
    static QueueEntry const& GetPresetListEntry(unsigned int u) { return s_axPresetList[u]; }
    static bool IsMasterMuted() { return s_bMuteMaster; }
    // The master compressor and limiter as the level's mixer data gives them.
    static Tolva_DSP_Params_Compressor::Params const& GetCompressorParams() { return s_xCompressorParams; }
    static void SetCompressorParams(Tolva_DSP_Params_Compressor::Params const& rxParams) { s_xCompressorParams = rxParams; }
    static Tolva_DSP_Params_Limiter::Params const& GetLimiterParams() { return s_xLimiterParams; }
    static void SetLimiterParams(Tolva_DSP_Params_Limiter::Params const& rxParams) { s_xLimiterParams = rxParams; }
    // The channels the data names for cutscenes, music, streaming sounds and
    // movies (0: the fixed ones the getters above fall back to).
    static void SetDefaultCutsceneChannel(unsigned int uHash) { s_uDefaultCutsceneChannel = uHash; }
    static void SetDefaultMusicChannel(unsigned int uHash) { s_uDefaultMusicChannel = uHash; }
    static void SetDefaultStreamingSoundChannel(unsigned int uHash) { s_uDefaultStreamingSoundChannel = uHash; }
    static void SetDefaultFMVChannel(unsigned int uHash) { s_uDefaultFMVChannel = uHash; }
    // Tests only: the queue, the mute, the DSP settings and the default
    // channels as a fresh process has them (the mixer is left to its life
    // cycle).
    static void Test_Reset();

    // The equaliser settings by name hash (the first of a key is kept).
    static bool AddMasterEQParams(unsigned int uKey, Tolva_DSP_Params_Biquad::Params const& rxParams);
    static Tolva_DSP_Params_Biquad::Params const* FindMasterEQParams(unsigned int uKey);

    // Owned presets, in data order.
    static std::vector<std::unique_ptr<Tolva_Sound_Mixer_Preset>>& GetPresets();

private:
    static Tolva_Sound_Mixer* s_pxInstance;
    static QueueEntry s_axPresetList[kuNumQueueEntries];
    static QueueEntry* s_pxTopPreset;
    static bool s_bMuteMaster;
    static Tolva_DSP_Params_Compressor::Params s_xCompressorParams;
    static Tolva_DSP_Params_Limiter::Params s_xLimiterParams;
    static unsigned int s_uDefaultCutsceneChannel;
    static unsigned int s_uDefaultMusicChannel;
    static unsigned int s_uDefaultStreamingSoundChannel;
    static unsigned int s_uDefaultFMVChannel;

    static void ApplyDSPChanges(unsigned int uPresetHash, float fFade);
    static void RefreshTop();
};
