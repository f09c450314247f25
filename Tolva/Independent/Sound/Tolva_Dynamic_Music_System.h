#pragma once
// Tolva_Dynamic_Music_System: the adaptive score's data (tracks, trigger
// data, layer names), the tracks and triggers in play and the music state a
// save carries ("DYMG"). Newly made tracks and trigger data go in front, so
// a name loaded again hides the earlier record. Firing a trigger queues it
// (ActivateTrigger); the update (the audio task's music step) takes the
// queue's head as the current trigger and carries it out by its kind over
// as many updates as it needs, then updates the two track slots.
//
//   Tolva_Dynamic_Music_System::ActivateTrigger(Tolva_GetHashID("Music.Start"));
//   Tolva_Dynamic_Music_System::Update();   // once a frame
//
// Threads: loading and saving on the main thread while the audio task is
// idle. Update runs in the audio task; ActivateTrigger, Stop, Pause and
// Unpause from any other thread while an update runs are held (up to
// sixteen) and carried out at the start of the next update.
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Sound/Tolva_Dynamic_Music_ActiveTrack.h"
#include "Tolva/Independent/Sound/Tolva_Dynamic_Music_TrackData.h"
#include "Tolva/Independent/Sound/Tolva_Dynamic_Music_Trigger_Data.h"

#include <atomic>
#include <deque>
#include <memory>
#include <vector>

class Tolva_Message;
class Tolva_Dynamic_Music_SystemTestAccess;

class Tolva_Dynamic_Music_System
{
public:
    // Its messages from the network: 107 (u32 trigger hash, stop-automation
    // byte) stops any automation when the byte is set, then activates the
    // trigger; 134 (u32 preset hash) begins that automation. A payload too
    // short for its fields is ignored.
    static void HandleMessage(Tolva_Message const* pxMessage);
    static constexpr unsigned int kuMaxQueuedTriggers = 10;
    // Calls held while an update runs.
    static constexpr unsigned int kuMaxHeldCalls = 16;
    // Seconds ahead of the outro at which its seek is prepared.
    static constexpr float kfOutroPrepareLead = 3.0f;
    static constexpr unsigned char kucStateVersion = 4;

    // Layer names "Layer 1" to "Layer 3".
    static void Initialise();
    // Takes messages 107 and 134 (client) and 134 (server) from the network;
    // the audio systems' start-up calls it.
    static void RegisterMessageHandlers();
    // Stops, then destroys every track and trigger data and the automation presets.
    static void Shutdown();
    static void Reset() { Stop(); }
    // Destroys the tracks and triggers in play and stops the automation.
    static void Stop();
    // The music step: held calls, then (unless paused or not initialised)
    // the restore, the automation, the current trigger and the two tracks.
    static void Update();

    static Tolva_Dynamic_Music_TrackData* CreateNewTrack();
    static Tolva_Dynamic_Music_Trigger_Data* CreateNewTriggerData();
    // Takes a track or trigger data made elsewhere and puts it in front.
    static void AddTrack(std::unique_ptr<Tolva_Dynamic_Music_TrackData> pxTrack);
    static void AddTriggerData(std::unique_ptr<Tolva_Dynamic_Music_Trigger_Data> pxTrigger);
    // Queues the trigger of that hash (false: the system is not initialised,
    // no data has the hash, or ten wait already). A trigger whose queue flag
    // is clear empties the queue first; a stop trigger of that kind whose
    // fade is near silence at 0.05 s stops the music at once when it is the
    // only one queued. The entity is not used. Held while an update runs:
    // true then when the data exists and the hold has room.
    static bool ActivateTrigger(unsigned int uTriggerHash, void const* pxEntity = nullptr);
    // Nested: the first Pause holds the music (pitch 0 on every layer voice),
    // the Unpause that brings the count back to 0 releases it (pitch 1);
    // Unpause at 0 does nothing. Safe from any thread against the audio update.
    static void Pause();
    static void Unpause();
    static bool IsPaused() { return s_iPaused.load() != 0; }

    // The queries below are safe from any thread: while an update runs on
    // another thread they answer from the music as it stood when that
    // update began (calls held for the next update are not in it yet).
    // The current trigger or a queued one has that hash.
    static bool IsTriggerActive(unsigned int uTriggerHash);
    // Either track slot is occupied.
    static bool IsAnyTrackPlaying();
    static bool IsPlaying() { return IsAnyTrackPlaying(); }
    // The play time of a track in play with that name hash, else 0.
    static float GetTrackPlayTime(unsigned int uNameHash);
    static bool IsRestoringState() { return s_eResumeState != 0; }
    // As of the end of the last update, safe from any thread: the name hash
    // of the current track while it plays (0 otherwise) and the bar its play
    // time is in, counted from 1 at its start time (0 without a track).
    static unsigned int GetReportedTrackHash() { return s_uReportedTrack.load(std::memory_order_relaxed); }
    static int GetReportedBar() { return s_iReportedBar.load(std::memory_order_relaxed); }
    // A track in play with that name hash is playing.
    static bool TrackIsPlaying(unsigned int uNameHash);

    // Null for 0 and for hashes no record has.
    static Tolva_Dynamic_Music_TrackData* GetTrackByHash(unsigned int uNameHash);
    static Tolva_Dynamic_Music_Trigger_Data* GetTriggerDataByHash(unsigned int uNameHash);
    static int GetNumberOfTracks() { return static_cast<int>(s_xTracks.size()); }
    static int GetNumberOfTriggerData() { return static_cast<int>(s_xTriggerDataList.size()); }
    static bool TrackExists(unsigned int uNameHash) { return GetTrackByHash(uNameHash) != nullptr; }
    // Null outside the list.
    static Tolva_Dynamic_Music_TrackData* GetTrackByIndex(int iIndex);
    static Tolva_Dynamic_Music_Trigger_Data* GetTriggerDatabyIndex(int iIndex);
    // Stops the music first, then destroys the first record of that hash.
    static void DeleteTrack(unsigned int uNameHash);
    static void DeleteTriggerData(unsigned int uNameHash);
    // Null outside 0 to 2.
    static Tolva_String const* GetLayerName(int iLayer);
    // Ignored outside 0 to 2.
    static void SetLayerName(int iLayer, Tolva_String const& rxName);

    // The state record: u8 version 4; per slot (current, incoming) bool
    // present and the track's state; bool current trigger present and its
    // record; u32 queued count and their hashes; the automation state.
    static void WriteStateToChunkStream(Tolva_Chunk_Stream& rxOut);
    // False when cut short or a count does not fit; the music is stopped first.
    static bool ReadStateFromChunkStream(Tolva_RecordReader& rxIn);

    // The records, newest first.
    static std::deque<std::unique_ptr<Tolva_Dynamic_Music_TrackData>> const& GetTracks() { return s_xTracks; }
    static std::deque<std::unique_ptr<Tolva_Dynamic_Music_Trigger_Data>> const& GetTriggerDataList() { return s_xTriggerDataList; }
    // What is in play: the queued triggers, the current one (or null) and
    // the two track slots (current, incoming; null when empty). Live state:
    // for the audio task's own steps and for callers while it is idle.
    static std::deque<Tolva_Dynamic_Music_ActiveTrigger> const& GetActiveTriggerList() { return s_xActiveTriggerList; }
    static Tolva_Dynamic_Music_ActiveTrigger const* GetCurrentTrigger() { return s_pxCurrentTrigger.get(); }
    // Null outside 0 and 1.
    static Tolva_Dynamic_Music_ActiveTrack const* GetActiveTrack(int iSlot)
    {
        return iSlot == 0 || iSlot == 1 ? s_pxActiveTracks[iSlot].get() : nullptr;
    }
    // 0 normal, 1 reading saved state, 2 voices to be made, 3 waiting for them.
    static int GetResumeState() { return s_eResumeState; }
    static bool IsInitialised() { return s_bInitialised; }

private:
    friend class Tolva_Dynamic_Music_SystemTestAccess;

    static bool ActivateTriggerNow(unsigned int uTriggerHash);
    static void StopNow();
    static void PauseNow();
    static void UnpauseNow();
    static void UpdateNow();
    static float s_fFrameTime; // this update's
    static void UpdateResuming();
    static void UpdateTrackSlots();
    static void CarryOutCurrentTrigger(Tolva_Dynamic_Music_Trigger_Data const& rxData, float fPrevious);
    static void CheckQueueMixerPreset(Tolva_Dynamic_Music_Trigger_Data const& rxData, float fPreviousElapsed, bool bPlayTrigger);
    static void FinishedWithCurrentTrigger() { s_pxCurrentTrigger.reset(); }
    // The current trigger's clock: the frame time, times fQueuedRate while others wait.
    static void AdvanceClock(float fQueuedRate);
    static void UpdateLayerTransTrigger(Tolva_Dynamic_Music_Layer_Transition_Trigger_Data const& rx, unsigned int uUnqueuePreset, float fPrevious);
    static bool DecideLayerTransActivation(Tolva_Dynamic_Music_Layer_Transition_Trigger_Data const& rx, unsigned int uUnqueuePreset);
    static void UpdateLayerTransTracks(Tolva_Dynamic_Music_Layer_Transition_Trigger_Data const& rx, float fPrevious);
    static void UpdatePlayTrigger(Tolva_Dynamic_Music_Play_Trigger_Data const& rx, unsigned int uUnqueuePreset);
    static void UpdateStopTrigger(Tolva_Dynamic_Music_Stop_Trigger_Data const& rx, unsigned int uUnqueuePreset, float fPrevious);
    static bool DecideStopActivation(Tolva_Dynamic_Music_Stop_Trigger_Data const& rx, unsigned int uUnqueuePreset);
    static void UpdateJoinReleaseTrigger(Tolva_Dynamic_Music_JoinRelease_Trigger_Data const& rx, unsigned int uUnqueuePreset);
    static void UpdateLevelsTrigger(Tolva_Dynamic_Music_Levels_Trigger_Data const& rx, unsigned int uUnqueuePreset);

    static std::deque<std::unique_ptr<Tolva_Dynamic_Music_TrackData>> s_xTracks;
    static std::deque<std::unique_ptr<Tolva_Dynamic_Music_Trigger_Data>> s_xTriggerDataList;
    static std::deque<Tolva_Dynamic_Music_ActiveTrigger> s_xActiveTriggerList;
    static std::unique_ptr<Tolva_Dynamic_Music_ActiveTrigger> s_pxCurrentTrigger;
    static std::unique_ptr<Tolva_Dynamic_Music_ActiveTrack> s_pxActiveTracks[2];
    static Tolva_String s_axLayerNames[3];
    static int s_eResumeState; // 0 normal, 1 reading saved state, 2 voices to be made, 3 waiting for them
    static bool s_bInitialised;
    // Pause nesting; game code and the audio update both reach it.
    static std::atomic<int> s_iPaused;
    static std::atomic<unsigned int> s_uReportedTrack;
    static std::atomic<int> s_iReportedBar;
    static void PublishReport();
    // The live answers of the queries (the update's own thread, or the
    // update lock taken).
    static bool IsTriggerActiveNow(unsigned int uTriggerHash);
    static bool TrackIsPlayingNow(unsigned int uNameHash);
    static float GetTrackPlayTimeNow(unsigned int uNameHash);
};
