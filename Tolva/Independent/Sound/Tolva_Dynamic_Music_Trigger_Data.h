#pragma once
// Tolva_Dynamic_Music_Trigger_Data: a named instruction to the music system
// (fade to another track, start a track, stop, bring layers in or out, move
// layer levels): what every trigger has (name, queueing rule, mixer presets)
// and the record of its kind.
//
// Common record (written at version 9): i32 version, v1 a dropped string,
// i32 kind, u32 name hash, v4+ (v4-7 a dropped bool) the name, v5-8 a dropped
// bool, v6+ bool queue flag, v7+ u32 queue preset and f32 queue time, v9+
// u32 unqueue preset, then the kind's record (see the .cpp for each kind's
// versions). An unknown kind fails the read.
//
// Threads: the thread that loads archives; the audio update reads them.
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Sound/Tolva_Audio_Graph.h"

#include <memory>

class Tolva_Chunk_Stream;
class Tolva_RecordReader;

enum Tolva_Dynamic_Music_TriggerTypes : int
{
    DMS_TRIGGER_LAYER_TRANSITION = 0,
    DMS_TRIGGER_PLAY = 1,
    DMS_TRIGGER_STOP = 2,
    DMS_TRIGGER_JOIN_RELEASE = 3,
    DMS_TRIGGER_LEVELS = 4,
};

struct Tolva_Dynamic_Music_Layer_Transition_Trigger_Data
{
    enum Track : int
    {
        TRACK_CURRENT = 0, // the fade-out curve
        TRACK_INCOMING = 1, // the fade-in curve
    };
    float GetVolumeAtTime(float fTime, Track eTrack) const;
    // Without a target: the later of the fade-out's last change and outro
    // time + 0.1 s. With one: the fade-in's last change (at least entry time
    // + 0.1 s unless the incoming track has an intro and plays), and the
    // fade-out's last change when later while the current track plays.
    float GetFinishTime(bool bIncomingHasIntro, bool bCurrentPlaying, bool bIncomingPlaying) const;
    // Unless no outro is set: the fade-out still changes after the outro time.
    bool NeedToPlayOutro() const;

    unsigned int m_uTargetTrackHash = 0;
    float m_fOutroTime = 10.0f;
    float m_fKept = 20.0f;
    float m_fIntroPreparationTime = 20.0f;
    float m_fEntryTime = 30.0f;
    float m_fQueuedRate = 1.0f;
    bool m_bPlayIntro = true;
    bool m_bLoop = true;
    bool m_bNoOutro = false;
    bool m_abKeepLayer[3] = {};
    Tolva_Audio_Graph m_xFadeOut;
    Tolva_Audio_Graph m_xFadeIn;
};

struct Tolva_Dynamic_Music_Play_Trigger_Data
{
    unsigned int m_uTrackHash = 0;
    bool m_abMuteLayer[3] = {};
    bool m_bPlayIntro = true;
    bool m_bLoop = true;
};

struct Tolva_Dynamic_Music_Stop_Trigger_Data
{
    float GetVolumeAtTime(float fTime) const { return m_xFade.Evaluate(fTime); }
    // The fade's last change, at least 0.25 s.
    float GetFinishTime() const;
    // With outro now, or when the fade outlasts the outro time.
    bool NeedToPlayOutro() const { return m_bOutroNow || GetFinishTime() > m_fOutroTime; }

    bool m_bWaitForBar = false;
    bool m_bOutroNow = false;
    float m_fOutroTime = 5.0f;
    Tolva_Audio_Graph m_xFade;
};

struct Tolva_Dynamic_Music_JoinRelease_Trigger_Data
{
    enum Mode : int
    {
        MODE_LEAVE = 0,
        MODE_JOIN = 1, // raise the layer to its curve
        MODE_RELEASE = 2, // lower the layer to its curve
    };
    // The layer's curve at fTime (0 outside 0 to 2).
    float GetVolumeAtTime(int iLayer, float fTime) const;
    // The latest last change of the curves of layers not left alone (0 when none).
    float GetFinishTime() const;

    int m_aiMode[3] = {};
    Tolva_Audio_Graph m_axCurve[3];
    float m_fQueuedRate = 1.0f;
    bool m_bWaitForBar = true;
};

class Tolva_Dynamic_Music_TrackData;

struct Tolva_Dynamic_Music_Levels_Trigger_Data
{
    // The level of a layer fElapsed into the move: 0 without track data; an
    // enabled layer whose target differs from fStartLevel goes linearly from
    // it to the target over the duration (at once when the duration is 0);
    // any other layer keeps fStartLevel.
    float GetVolumeAtTime(int iLayer, float fStartLevel, float fElapsed, Tolva_Dynamic_Music_TrackData const* pxTrack) const;
    // The duration: beat length (60 / tempo, 0 at tempo 0) x beats; 0 without
    // track data or with no beats.
    float GetFinishTime(Tolva_Dynamic_Music_TrackData const* pxTrack) const;

    float m_afTargetLevel[3] = {1.0f, 1.0f, 1.0f};
    bool m_abEnabled[3] = {};
    int m_iDurationInBeats = 4;
    float m_fQueuedRate = 1.0f;
    bool m_bWaitForBar = true;
};

class Tolva_Dynamic_Music_Trigger_Data
{
public:
    static constexpr int kiVersion = 9;

    Tolva_Dynamic_Music_Trigger_Data() { SetTriggerType(DMS_TRIGGER_PLAY); }
    Tolva_Dynamic_Music_Trigger_Data(Tolva_Dynamic_Music_Trigger_Data const& rxOther) { *this = rxOther; }
    // The common fields and a copy of the record.
    Tolva_Dynamic_Music_Trigger_Data& operator=(Tolva_Dynamic_Music_Trigger_Data const& rxOther);
    // A new default record of the kind; between a layer transition and a
    // play trigger the track hash, the layer switches, play intro and loop
    // carry over.
    void SetTriggerType(Tolva_Dynamic_Music_TriggerTypes eKind);
    Tolva_Dynamic_Music_TriggerTypes GetTriggerType() const { return m_eKind; }

    // False when cut short, a count does not fit or the kind is unknown.
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const;

    unsigned int m_uNameHash = 0;
    Tolva_String m_xName;
    bool m_bQueue = true;
    unsigned int m_uUnqueuePreset = 0;
    unsigned int m_uQueuePreset = 0;
    float m_fQueueTime = 0.0f;
    // The record of the kind (exactly one is present).
    std::unique_ptr<Tolva_Dynamic_Music_Layer_Transition_Trigger_Data> m_pxLayerTransition;
    std::unique_ptr<Tolva_Dynamic_Music_Play_Trigger_Data> m_pxPlay;
    std::unique_ptr<Tolva_Dynamic_Music_Stop_Trigger_Data> m_pxStop;
    std::unique_ptr<Tolva_Dynamic_Music_JoinRelease_Trigger_Data> m_pxJoinRelease;
    std::unique_ptr<Tolva_Dynamic_Music_Levels_Trigger_Data> m_pxLevels;

private:
    Tolva_Dynamic_Music_TriggerTypes m_eKind = DMS_TRIGGER_PLAY;
};
