/*
 * Checks the timing and control rules of dynamic music: rounding to bars, what an active track
 * accepts, level fades, nested pauses and incoming messages. The bar and level tests work on plain
 * data objects and call them directly. The pause and message tests go through the static music
 * system, so each run is enclosed by Initialise and Shutdown to keep state from leaking into the
 * next.
 */
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Sound/Tolva_DMS_Automation.h"
#include "Tolva/Independent/Sound/Tolva_Dynamic_Music_ActiveTrack.h"
#include "Tolva/Independent/Sound/Tolva_Dynamic_Music_System.h"
#include "Tolva/Independent/Sound/Tolva_Dynamic_Music_TrackData.h"
#include "Tolva/Independent/Sound/Tolva_Dynamic_Music_Trigger_Data.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tolva_dynamic_music_playback_test
{
// Bars: 120 beats a minute, 4 to the bar (2 s bars), body from 1.0 s.
TEST(Tolva_Dynamic_Music_Bars, RoundTimeToBarsOnTheBodyGrid)
{
    Tolva_Dynamic_Music_TrackData xTrack;
    xTrack.m_fTempo = 120.0f;
    xTrack.m_iBeatsPerBar = 4;
    xTrack.m_fBodyStart = 1.0f;
    ASSERT_FLOAT_EQ(xTrack.GetBarDuration(), 2.0f);
    struct Case
    {
        // The bars start at 1.0 and lie 2.0 apart, also before the body: -1, 1, 3 and so on. A
        // time halfway goes to the later bar: 2.0 gives 3.0 and 0.0 gives 1.0, where rounding
        // halves away from zero would give -1.0. For 100.2 the bar count is 49.6, rounded to 50,
        // so 1 + 50 * 2 = 101.
        float fTime, fBar;
    } const axCases[] = {{1.9f, 1.0f}, {2.0f, 3.0f}, {2.1f, 3.0f}, {2.9f, 3.0f}, {0.0f, 1.0f}, {-0.5f, -1.0f}, {100.2f, 101.0f}};
    for (Case const& rx : axCases)
        EXPECT_NEAR(xTrack.RoundTimeToBars(rx.fTime), rx.fBar, 1e-4f) << rx.fTime;
}

TEST(Tolva_Dynamic_Music_Bars, NoBarLengthLeavesTheTimeAsItIs)
{
    Tolva_Dynamic_Music_TrackData xTempo0, xBeats0;
    xTempo0.m_fTempo = 0.0f;
    xBeats0.m_iBeatsPerBar = 0;
    // Either a zero tempo or zero beats makes the bar length 0, and rounding must then return the
    // time unchanged instead of dividing by it.
    for (Tolva_Dynamic_Music_TrackData const* px : {&xTempo0, &xBeats0})
    {
        EXPECT_EQ(px->GetBarDuration(), 0.0f);
        EXPECT_EQ(px->RoundTimeToBars(1.7f), 1.7f);
    }
    // Such a track is not taken to play: no data, nothing to report.
    Tolva_Dynamic_Music_ActiveTrack xActive;
    xActive.SetTrackData(&xTempo0);
    EXPECT_EQ(xActive.m_pxTrackData, nullptr);
    EXPECT_EQ(xActive.GetBarDuration(), 0.0f);
    EXPECT_EQ(xActive.GetPlayTime(), 0.0f);
    Tolva_Dynamic_Music_TrackData xGood;
    // The four times divide the track into parts: intro 2.0 - 0.5, body 10.0 - 2.0 and outro 12.5
    // - 10.0. Tempo and beats keep their defaults, which give the 4 s bar checked below.
    xGood.m_fStartTime = 0.5f;
    xGood.m_fBodyStart = 2.0f;
    xGood.m_fOutroStart = 10.0f;
    xGood.m_fEndTime = 12.5f;
    xActive.SetTrackData(&xGood);
    // The active track keeps the pointer it was given, so the data has to outlive its use there.
    EXPECT_EQ(xActive.m_pxTrackData, &xGood);
    EXPECT_FLOAT_EQ(xActive.GetBarDuration(), 4.0f);
    EXPECT_FLOAT_EQ(xActive.GetIntroDuration(), 1.5f);
    EXPECT_FLOAT_EQ(xActive.GetBodyDuration(), 8.0f);
    EXPECT_FLOAT_EQ(xActive.GetOutroDuration(), 2.5f);
}

TEST(Tolva_Dynamic_Music_Bars, StartOffsetOfTheOutroEndsTheLoopAndWaitsWhilePlaying)
{
    Tolva_Dynamic_Music_ActiveTrack xActive;
    xActive.SetStartOffset(1);
    EXPECT_EQ(xActive.m_iStartOffset, 1);
    EXPECT_FALSE(xActive.m_bShouldLoop);
    // Once the track is playing, a new offset no longer changes m_iStartOffset, so it still reads
    // 1.
    xActive.m_bPlaying = true;
    xActive.SetStartOffset(0);
    EXPECT_EQ(xActive.m_iStartOffset, 1);
}

// Levels over 4 beats at 120: 2 s from the level at activation to the target.
TEST(Tolva_Dynamic_Music_Levels, EnabledLayersMoveLinearlyOverTheBeats)
{
    Tolva_Dynamic_Music_TrackData xTrack;
    xTrack.m_fTempo = 120.0f;
    Tolva_Dynamic_Music_Levels_Trigger_Data xLevels;
    xLevels.m_abEnabled[0] = true;
    xLevels.m_afTargetLevel[0] = 0.2f;
    xLevels.m_afTargetLevel[1] = 0.0f; // disabled: keeps its level
    EXPECT_FLOAT_EQ(xLevels.GetFinishTime(&xTrack), 2.0f);
    struct Case
    {
        int iLayer;
        // The time is clamped to the 2 s fade, so -1 gives the start level and 5 the target. After
        // 1.5 s layer 0 is at 1 + (0.2 - 1) * 0.75 = 0.4. Layers that are not enabled keep the
        // level passed in.
        float fElapsed, fLevel;
    } const axCases[] = {{0, -1.0f, 1.0f}, {0, 0.0f, 1.0f}, {0, 1.0f, 0.6f}, {0, 1.5f, 0.4f}, {0, 2.0f, 0.2f},
                         {0, 5.0f, 0.2f},  {1, 1.0f, 1.0f}, {2, 1.0f, 1.0f}, {3, 1.0f, 1.0f}};
    for (Case const& rx : axCases)
        EXPECT_NEAR(xLevels.GetVolumeAtTime(rx.iLayer, 1.0f, rx.fElapsed, &xTrack), rx.fLevel, 1e-5f)
            << rx.iLayer << " at " << rx.fElapsed;
    // Without a track the answer is 0, not the start level.
    EXPECT_EQ(xLevels.GetVolumeAtTime(0, 1.0f, 1.0f, nullptr), 0.0f);
}

TEST(Tolva_Dynamic_Music_Levels, NoDurationReachesTheTargetAtOnce)
{
    Tolva_Dynamic_Music_TrackData xTempo0, xTrack;
    xTempo0.m_fTempo = 0.0f;
    Tolva_Dynamic_Music_Levels_Trigger_Data xNoBeats, xLevels;
    // No beats or no tempo makes the fade 0 s long, so the target already applies at elapsed time
    // 0.
    xNoBeats.m_iDurationInBeats = 0;
    xNoBeats.m_abEnabled[1] = xLevels.m_abEnabled[1] = true;
    xNoBeats.m_afTargetLevel[1] = xLevels.m_afTargetLevel[1] = 0.25f;
    EXPECT_EQ(xNoBeats.GetFinishTime(&xTrack), 0.0f);
    EXPECT_EQ(xLevels.GetFinishTime(&xTempo0), 0.0f);
    EXPECT_EQ(xNoBeats.GetVolumeAtTime(1, 1.0f, 0.0f, &xTrack), 0.25f);
    EXPECT_EQ(xLevels.GetVolumeAtTime(1, 1.0f, 0.0f, &xTempo0), 0.25f);
}

TEST(Tolva_Dynamic_Music_Pause, PausesNestAndUnpauseAtZeroDoesNothing)
{
    using DMS = Tolva_Dynamic_Music_System;
    DMS::Initialise();
    EXPECT_FALSE(DMS::IsPaused());
    // An Unpause with no pause open must leave the count at 0. Were it to reach -1, the two pauses
    // and one unpause below would add up to 0 and the system would not read as paused.
    DMS::Unpause();
    EXPECT_FALSE(DMS::IsPaused());
    DMS::Pause();
    DMS::Pause();
    DMS::Unpause();
    EXPECT_TRUE(DMS::IsPaused());
    DMS::Unpause();
    EXPECT_FALSE(DMS::IsPaused());
    DMS::Pause();
    DMS::Unpause();
    DMS::Pause();
    DMS::Stop(); // clears the count
    EXPECT_FALSE(DMS::IsPaused());
    DMS::Shutdown();
}
// 107 needs 5 bytes (trigger hash, stop-automation flag), 134 needs 4
// (preset hash); shorter payloads are dropped.
TEST(Tolva_Dynamic_Music_Messages, ShortPayloadsAreDropped)
{
    using DMS = Tolva_Dynamic_Music_System;
    struct Case
    {
        unsigned short usID;
        // The hash comes first, lowest byte first, so 0x77, 0, 0, 0 reads as 0x77. For message 107
        // the fifth byte is the flag that stops the automation.
        std::vector<unsigned char> xPayload;
        size_t uQueued;
        bool bAutomationRuns;
    } const axCases[] = {
        {107, {0x77, 0, 0, 0, 0}, 1, true},   // fired, automation kept
        {107, {0x77, 0, 0, 0, 1}, 1, false},  // fired, automation stopped
        {107, {0x77, 0, 0, 0}, 0, true},      // short: nothing
        {107, {0x78, 0, 0, 0, 0}, 0, true},   // no such trigger
        {134, {0x51, 0, 0}, 0, true},         // short: the running preset stays
        {134, {0x52, 0, 0, 0}, 0, false},     // another (unknown) preset: none runs
    };
    for (Case const& rx : axCases)
    {
        DMS::Initialise();
        // The trigger and the running preset are set up before the message, because the handler
        // finds the trigger by hash and the last check needs an automation that could be stopped.
        DMS::CreateNewTriggerData()->m_uNameHash = 0x77u;
        Tolva_DMS_Automation::AddPreset(0x51u, std::make_unique<Tolva_DMS_Automation_Preset>());
        Tolva_DMS_Automation::BeginAutomation(0x51u);
        std::vector<unsigned char> xPayload = rx.xPayload;
        Tolva_Message xMessage;
        xMessage.usMsgID = rx.usID;
        // The message only points into this local copy, which therefore has to live until
        // HandleMessage returns.
        xMessage.pData = xPayload.data();
        xMessage.uDataSize = static_cast<unsigned int>(xPayload.size());
        DMS::HandleMessage(&xMessage);
        EXPECT_EQ(DMS::GetActiveTriggerList().size(), rx.uQueued) << rx.usID << " of " << xPayload.size();
        EXPECT_EQ(Tolva_DMS_Automation::s_uActivePreset == 0x51u, rx.bAutomationRuns) << rx.usID << " of " << xPayload.size();
        DMS::Shutdown();
    }
}
} // namespace tolva_dynamic_music_playback_test
