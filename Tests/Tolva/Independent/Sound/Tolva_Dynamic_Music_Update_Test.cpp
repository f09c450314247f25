/*
 * Runs the music system's update frame by frame over simulated voices and checks when tracks
 * start, jump, fade and end. The fixture installs a pool of fake voices and fixes the timer at 0.1
 * s, so a step moves the started voices on and then runs one update. Tests register track and
 * trigger data, activate triggers by hash, then watch the current trigger, the two track slots and
 * what the voices were asked to do. Music state is static, so tests that loop over cases shut the
 * system down and initialise it again between them. Two tests also call in from a second thread
 * while an update is creating voices.
 */
#include "Tests/Tolva/Independent/Sound/Tolva_Dynamic_Music_SystemTestAccess.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_DynamicMusic.h"
#include "Tolva/Independent/ChunkSystem/Tolva_SaveBlock.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Sound/Tolva_Audio_Voice.h"
#include "Tolva/Independent/Sound/Tolva_Dynamic_Music_ActiveTrack.h"
#include "Tolva/Independent/Sound/Tolva_Dynamic_Music_System.h"
#include "Tolva/Independent/Sound/Tolva_Dynamic_Music_TrackData.h"
#include "Tolva/Independent/Sound/Tolva_Dynamic_Music_Trigger_Data.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Mixer.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Mixer_System.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <thread>
#include <vector>

namespace tolva_dynamic_music_update_test
{
using DMS = Tolva_Dynamic_Music_System;
using Access = Tolva_Dynamic_Music_SystemTestAccess;

// Tracks of the tests: 120 beats a minute, 4 to the bar (2 s bars), intro
// from 0, body from 2 s, outro from 20 s, end at 24 s.
constexpr float kfBody = 2.0f, kfOutro = 20.0f, kfEnd = 24.0f, kfFrame = 0.1f;

// A streamed voice that moves on by one frame each step once started (not
// at pitch 0), and reports what the music asked of it.
class MusicVoice final : public Tolva_Audio_Voice
{
public:
    // Starting only sets a flag. The fixture's Step does the moving, so a started voice holds one
    // position for the whole of an update.
    void Start() override { m_bStarted = true; }
    bool IsPlaying() const override { return m_bPlaying; }
    // The position is a fraction of the track, so 12 s reads as 0.5. Dividing by kfEnd is right
    // because AddTrack gives every track that end time.
    float GetPlayPosition() const override { return m_fSeconds / kfEnd; }
    bool SetSubmixOutputs(int const*, unsigned int) override { return true; }
    void ClearSubmixOutputs() override {}
    bool IsPreparing() const override { return m_bPreparing; }
    void Pause() override {}
    void Unpause() override {}
    // A fade-in also starts the voice, so a cross-faded jump needs no separate Start. The length
    // is recorded and the volume is left alone, which lets tests compare the exact seconds
    // requested.
    void FadeIn(float fSeconds) override
    {
        m_fFadeIn = fSeconds;
        m_bStarted = true;
    }
    // The voice goes on reporting that it plays after a fade-out. A test that wants it to have
    // stopped must clear m_bPlaying itself.
    void FadeOut(float fSeconds) override { m_fFadeOut = fSeconds; }
    unsigned int GetNumChannels() const override { return 2; }
    // Slots are used again, so this wipes what the last user left behind. CreateStreamingVoice
    // sets the use flag, stream and times straight afterwards.
    void Reset()
    {
        m_bStarted = m_bPreparing = false;
        m_bPlaying = true;
        // -1 means no fade was requested, which a fade of 0 s could not show.
        m_fFadeIn = m_fFadeOut = -1.0f;
        SetVolume(1.0f);
        SetPitch(1.0f);
    }
    // Step reads this to keep a voice at pitch 0 where it is, which is how a pause stops the clock
    // in these tests.
    float RawPitch() const { return m_fPitch; }
    float RawVolume() const { return m_fVolume; }

    // Find hides a slot that is not in use, so a destroyed voice looks gone although its object
    // stays in the array.
    bool m_bInUse = false;
    bool m_bStarted = false;
    bool m_bPlaying = true;
    bool m_bPreparing = false;
    unsigned int m_uStream = 0;
    // The start stays as requested while m_fSeconds advances from it, so tests can still ask where
    // a voice began after it has moved.
    float m_fStart = 0.0f;
    float m_fSeconds = 0.0f;
    float m_fFadeIn = -1.0f;
    float m_fFadeOut = -1.0f;
};

// A fixed pool that stands in for the real voice source. An ID carries the slot index and a
// constant 0, so an old ID finds whichever voice holds that slot now.
class MusicVoices final : public Tolva_Dynamic_Music_Voices
{
public:
    // Takes the first free slot, and returns an ID that names no voice once all 24 are in use.
    Tolva_Audio_VoiceID CreateStreamingVoice(unsigned int uStream, unsigned int uType, float fStart) override
    {
        EXPECT_EQ(uType, Tolva_Dynamic_Music_ActiveTrack::kuMusicVoiceType);
        // The hook runs before a slot is taken, on the thread that is creating the voice. The
        // threading tests use it to act in the middle of an update.
        if (m_pfnOnCreate)
            m_pfnOnCreate();
        for (unsigned int u = 0; u < m_axVoices.size(); ++u)
            if (!m_axVoices[u].m_bInUse)
            {
                MusicVoice& rx = m_axVoices[u];
                rx.Reset();
                rx.m_bInUse = true;
                // The flag is copied at creation, so clearing m_bPrepareNew later does not release
                // voices already made. SetAllPreparing does that.
                rx.m_bPreparing = m_bPrepareNew;
                rx.m_uStream = uStream;
                rx.m_fStart = rx.m_fSeconds = fStart;
                return Tolva_Audio_VoiceID::Make(u, 0);
            }
        return Tolva_Audio_VoiceID();
    }
    Tolva_Audio_Voice* GetVoice(Tolva_Audio_VoiceID xVoice) override { return Find(xVoice); }
    // The caller's ID is cleared even when it names no live voice, so destroying twice does no
    // harm.
    void DestroyVoice(Tolva_Audio_VoiceID& rxVoice) override
    {
        if (MusicVoice* px = Find(rxVoice))
            px->m_bInUse = false;
        rxVoice = Tolva_Audio_VoiceID();
    }
    // The order of the checks matters: the index is tested against the array size before it is
    // used to read the slot. Null comes back for no voice, an index out of range or a free slot.
    MusicVoice* Find(Tolva_Audio_VoiceID xVoice)
    {
        return !xVoice.IsNone() && xVoice.GetIndex() < m_axVoices.size() && m_axVoices[xVoice.GetIndex()].m_bInUse
                   ? &m_axVoices[xVoice.GetIndex()]
                   : nullptr;
    }
    unsigned int CountLive() const
    {
        unsigned int uCount = 0;
        for (MusicVoice const& rx : m_axVoices)
            uCount += rx.m_bInUse ? 1u : 0u;
        return uCount;
    }
    // Free slots are set as well, which has no lasting effect because Reset clears the flag when a
    // slot is taken.
    void SetAllPreparing(bool bPreparing)
    {
        for (MusicVoice& rx : m_axVoices)
            rx.m_bPreparing = bPreparing;
    }

    // The voices live inside the array and never move, so a pointer from Find stays valid for the
    // life of the pool, though its slot may be given to another voice.
    std::array<MusicVoice, 24> m_axVoices;
    bool m_bPrepareNew = false;
    std::function<void()> m_pfnOnCreate;
};

class MusicUpdateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The pool goes in before the system is initialised or any track is made, since tracks
        // create their voices through it.
        Tolva_Dynamic_Music_ActiveTrack::SetVoices(&m_xVoices);
        // The rate is in frames a second: 1 / 0.1 gives 10.
        Tolva_Timers::SetFixedFrameRate(1.0f / kfFrame);
        Tolva_Timers::HandlePrimaryTimer();
        // The expected times below are counted in 0.1 s frames. A failed assertion here skips the
        // test body, which would otherwise fail in many confusing places, and TearDown still runs.
        ASSERT_FLOAT_EQ(Tolva_Timers::GetFrameTime(), kfFrame);
        DMS::Initialise();
    }
    void TearDown() override
    {
        // Shut down while the pool is still installed, so that tracks in play can give back their
        // voices. The pointer is cleared next because the pool dies with the fixture.
        DMS::Shutdown();
        Tolva_Dynamic_Music_ActiveTrack::SetVoices(nullptr);
        // The timer is shared by the whole process, so the fixed rate must not reach tests that
        // run later.
        Tolva_Timers::SetFixedFrameRate(0.0f);
        Tolva_Timers::Test_Reset();
    }

    static Tolva_Dynamic_Music_TrackData* AddTrack(char const* szName, unsigned int uLayers = 2)
    {
        Tolva_Dynamic_Music_TrackData* px = DMS::CreateNewTrack();
        px->m_xName = Tolva_String(szName);
        // Names come out as "calm.Layer0", "calm.Layer1" and so on. Layers from uLayers up are not
        // named here, and the first test expects no voice for such a layer.
        for (unsigned int u = 0; u < uLayers; ++u)
            px->m_axLayerNames[u] = Tolva_String((std::string(szName) + ".Layer" + std::to_string(u)).c_str());
        // At 120 a beat lasts 0.5 s, so the body start at 2 s and the outro at 20 s both fall on
        // the 2 s bar grid.
        px->m_fTempo = 120.0f;
        px->m_fBodyStart = kfBody;
        px->m_fOutroStart = kfOutro;
        px->m_fEndTime = kfEnd;
        return px;
    }
    // The type is set before returning because callers go straight to the member for that type,
    // such as m_pxPlay or m_pxStop.
    static Tolva_Dynamic_Music_Trigger_Data* AddTrigger(unsigned int uHash, Tolva_Dynamic_Music_TriggerTypes eKind)
    {
        Tolva_Dynamic_Music_Trigger_Data* px = DMS::CreateNewTriggerData();
        px->m_uNameHash = uHash;
        px->SetTriggerType(eKind);
        return px;
    }
    // Plays the track through a play trigger (loop and intro as given).
    Tolva_Dynamic_Music_ActiveTrack* PlayTrack(char const* szName, bool bLoop = true)
    {
        // The trigger hash is the track hash plus one, which keeps the two apart and lets a test
        // work out the hash of a trigger made in here.
        Tolva_Dynamic_Music_Trigger_Data* px = AddTrigger(Tolva_GetHashID(szName) + 1u, DMS_TRIGGER_PLAY);
        px->m_pxPlay->m_uTrackHash = Tolva_GetHashID(szName);
        px->m_pxPlay->m_bLoop = bLoop;
        EXPECT_TRUE(DMS::ActivateTrigger(px->m_uNameHash));
        // One update is enough to create and start the track, as new voices are ready at once
        // unless m_bPrepareNew is set. Calling Update rather than Step leaves the voices where
        // they were created.
        DMS::Update();
        EXPECT_EQ(DMS::GetCurrentTrigger(), nullptr);
        // The slot owns the track. The pointer must not be used after the track has been removed,
        // replaced or stopped.
        return Access::GetTrack(0);
    }
    // One frame: started voices move on, then the music updates.
    void Step(int iFrames = 1)
    {
        for (int i = 0; i < iFrames; ++i)
        {
            // Voices move before the update, so the update sees time already one frame on. A voice
            // that starts during the update first moves on the next step.
            for (MusicVoice& rx : m_xVoices.m_axVoices)
                if (rx.m_bInUse && rx.m_bStarted && rx.RawPitch() != 0.0f && !rx.m_bPreparing)
                    rx.m_fSeconds += kfFrame;
            DMS::Update();
        }
    }
    // Steps until the condition holds (at most iLimit frames); the frames taken.
    int StepUntil(std::function<bool()> const& rfnDone, int iLimit = 400)
    {
        for (int i = 0; i < iLimit; ++i)
        {
            // The condition is tested before stepping, so the result is the number of frames taken
            // and 0 means it held already. With a limit of 2 it is tested after 0 and 1 steps, and
            // the state after the second is not looked at.
            if (rfnDone())
                return i;
            Step();
        }
        // Callers that need success compare the result with 0. The default 400 frames are 40 s,
        // longer than a whole 24 s track.
        return -1;
    }
    // Null means the voice has been destroyed, which several tests check for.
    MusicVoice* Voice(Tolva_Audio_VoiceID xVoice) { return m_xVoices.Find(xVoice); }

    MusicVoices m_xVoices;
};

// A play trigger makes the track, waits while its layers prepare, then
// starts them where its switches say.
TEST_F(MusicUpdateTest, PlayTriggersStartTheTrackWhenItsLayersArePrepared)
{
    struct Case
    {
        bool bPlayIntro, bMuteSecond, bLoop;
        float fStart;
    } const axCases[] = {{true, false, true, 0.0f}, {false, false, true, kfBody}, {true, true, false, 0.0f}};
    for (Case const& rx : axCases)
    {
        AddTrack("calm");
        Tolva_Dynamic_Music_Trigger_Data* pxPlay = AddTrigger(0x10u, DMS_TRIGGER_PLAY);
        pxPlay->m_pxPlay->m_uTrackHash = Tolva_GetHashID("calm");
        pxPlay->m_pxPlay->m_bPlayIntro = rx.bPlayIntro;
        pxPlay->m_pxPlay->m_abMuteLayer[1] = rx.bMuteSecond;
        pxPlay->m_pxPlay->m_bLoop = rx.bLoop;
        // Set before the update that makes the voices. The track then exists in its slot but
        // cannot start, and the trigger stays current until it does.
        m_xVoices.m_bPrepareNew = true;
        ASSERT_TRUE(DMS::ActivateTrigger(0x10u));
        DMS::Update();
        Tolva_Dynamic_Music_ActiveTrack* pxTrack = Access::GetTrack(0);
        ASSERT_NE(pxTrack, nullptr);
        EXPECT_FALSE(pxTrack->m_bPlaying);
        EXPECT_NE(DMS::GetCurrentTrigger(), nullptr);
        EXPECT_EQ(DMS::GetTrackPlayTime(Tolva_GetHashID("calm")), 0.0f);
        Step(3); // still preparing: nothing moves
        EXPECT_FALSE(pxTrack->m_bPlaying);
        // Both switches are needed: the call releases the voices that exist, and the flag decides
        // for those made later.
        m_xVoices.SetAllPreparing(false);
        m_xVoices.m_bPrepareNew = false;
        // Update is used instead of Step so that the voices are still at their start when they are
        // checked.
        DMS::Update();
        EXPECT_TRUE(pxTrack->m_bPlaying);
        EXPECT_EQ(DMS::GetCurrentTrigger(), nullptr);
        EXPECT_TRUE(DMS::TrackIsPlaying(Tolva_GetHashID("calm")));
        EXPECT_EQ(pxTrack->m_bShouldLoop, rx.bLoop);
        for (int i = 0; i < 2; ++i)
        {
            MusicVoice* pxVoice = Voice(pxTrack->GetLayerVoice(i));
            ASSERT_NE(pxVoice, nullptr);
            EXPECT_TRUE(pxVoice->m_bStarted);
            EXPECT_EQ(pxVoice->m_fStart, rx.fStart);
            // A muted layer has a voice that is started like the other one, only at volume 0.
            EXPECT_EQ(pxVoice->RawVolume(), i == 1 && rx.bMuteSecond ? 0.0f : 1.0f) << i;
        }
        EXPECT_TRUE(pxTrack->GetLayerVoice(2).IsNone());
        // Clears the tracks and trigger data, so the next case can register "calm" and hash 0x10
        // afresh. No voice may survive it.
        DMS::Shutdown();
        DMS::Initialise();
        EXPECT_EQ(m_xVoices.CountLive(), 0u);
    }
}

// A trigger whose track is unknown is not dropped. It activates, stays current and tries again on
// later updates.
TEST_F(MusicUpdateTest, APlayTriggerForATrackWithNoDataWaits)
{
    AddTrigger(0x10u, DMS_TRIGGER_PLAY)->m_pxPlay->m_uTrackHash = Tolva_GetHashID("absent");
    ASSERT_TRUE(DMS::ActivateTrigger(0x10u));
    Step(3);
    EXPECT_EQ(DMS::GetActiveTrack(0), nullptr);
    ASSERT_NE(DMS::GetCurrentTrigger(), nullptr);
    EXPECT_TRUE(DMS::GetCurrentTrigger()->m_bActivated);
    // The data arriving later lets it play.
    AddTrack("absent");
    Step();
    EXPECT_TRUE(DMS::TrackIsPlaying(Tolva_GetHashID("absent")));
}

// Bar lines on the body grid are reported once each, one per update.
TEST_F(MusicUpdateTest, BarLinesAreCrossedOnceEach)
{
    AddTrack("calm");
    Tolva_Dynamic_Music_ActiveTrack* pxTrack = PlayTrack("calm");
    ASSERT_NE(pxTrack, nullptr);
    EXPECT_EQ(pxTrack->GetNextBarBoundry(), 0.0f);
    std::vector<float> xCrossed;
    // 95 frames are 9.5 s, which passes the lines at 2, 4, 6 and 8 s and stops short of the one at
    // 10 s.
    for (int i = 0; i < 95; ++i)
    {
        Step();
        if (pxTrack->m_bBarCrossed)
            xCrossed.push_back(pxTrack->GetPlayTime());
    }
    ASSERT_EQ(xCrossed.size(), 4u);
    // A crossing shows on the first frame at or past its line, so the line at 2 s may be reported
    // from 2.0 to 2.1 s. The centre of 2.05 with 0.06 either way covers that.
    for (size_t u = 0; u < xCrossed.size(); ++u)
        EXPECT_NEAR(xCrossed[u], 2.0f * float(u + 1) + 0.05f, 0.06f) << u;
}

// A looping track prepares its jump back 3 s before the outro and takes it
// at the outro, cross-fading each layer over its loop fade times (or
// cutting without crossfade on seek).
TEST_F(MusicUpdateTest, ALoopingTrackJumpsBackToItsBodyAtTheOutro)
{
    for (bool const bCrossfade : {true, false})
    {
        Tolva_Dynamic_Music_TrackData* pxData = AddTrack("calm");
        pxData->m_bCrossfadeOnSeek = bCrossfade;
        // Only layer 0 gets its own fade times, and they differ so that swapping fade-in and
        // fade-out would fail the test.
        pxData->m_afLoopFadeIn[0] = 0.5f;
        pxData->m_afLoopFadeOut[0] = 0.25f;
        Tolva_Dynamic_Music_ActiveTrack* pxTrack = PlayTrack("calm");
        ASSERT_NE(pxTrack, nullptr);
        ASSERT_GE(StepUntil([&] { return pxTrack->IsSeekState_Ready(); }), 0);
        // The jump is prepared at 20 - 3 = 17 s. The tolerance allows one frame of delay.
        EXPECT_NEAR(pxTrack->GetPlayTime(), kfOutro - 3.0f, 0.11f);
        EXPECT_TRUE(pxTrack->IsSeekingToLoop());
        // Both IDs are taken before the jump, because the seek voice then becomes the layer's
        // voice and the old one can no longer be reached through the layer.
        Tolva_Audio_VoiceID const xOld = pxTrack->GetLayerVoice(0), xSeek = pxTrack->GetLayerSeekVoice(0);
        ASSERT_NE(Voice(xSeek), nullptr);
        EXPECT_EQ(Voice(xSeek)->m_fStart, kfBody);
        ASSERT_GE(StepUntil([&] { return pxTrack->GetLayerVoice(0) == xSeek; }), 0);
        // The new voice started inside this update and has not moved yet, so the time is the body
        // start itself.
        EXPECT_NEAR(pxTrack->GetPlayTime(), kfBody, 0.01f);
        EXPECT_TRUE(pxTrack->IsSeekState_None());
        EXPECT_TRUE(pxTrack->m_bPlaying);
        EXPECT_TRUE(pxTrack->m_bShouldLoop);
        // The bar grid goes back with the play time; otherwise no line would be reported until the
        // music had caught up with the old one.
        EXPECT_EQ(pxTrack->GetNextBarBoundry(), kfBody);
        if (bCrossfade)
        {
            EXPECT_EQ(Voice(xSeek)->m_fFadeIn, 0.5f);
            ASSERT_NE(Voice(xOld), nullptr);
            EXPECT_EQ(Voice(xOld)->m_fFadeOut, 0.25f);
            // One fading voice for each of the two layers. Stopping layer 0's old voice below
            // leaves one.
            EXPECT_EQ(pxTrack->m_uFadingVoices, 2u);
            // A faded voice goes once it has stopped.
            Voice(xOld)->m_bPlaying = false;
            Step();
            EXPECT_EQ(Voice(xOld), nullptr);
            EXPECT_EQ(pxTrack->m_uFadingVoices, 1u);
        }
        else
        {
            // With a cut the old voice is gone in the same update, and the new one is started
            // without a fade.
            EXPECT_EQ(Voice(xOld), nullptr);
            EXPECT_TRUE(Voice(xSeek)->m_bStarted);
            EXPECT_EQ(Voice(xSeek)->m_fFadeIn, -1.0f);
        }
        DMS::Shutdown();
        DMS::Initialise();
    }
}

// The end at 24 s comes after about 240 frames. The fake voices still report that they play then,
// so the track has to be ended by its time and not by a voice stopping.
TEST_F(MusicUpdateTest, ATrackThatDoesNotLoopEndsAndIsRemoved)
{
    AddTrack("calm");
    Tolva_Dynamic_Music_ActiveTrack* pxTrack = PlayTrack("calm", false);
    ASSERT_NE(pxTrack, nullptr);
    ASSERT_GE(StepUntil([] { return DMS::GetActiveTrack(0) == nullptr; }), 0);
    EXPECT_EQ(m_xVoices.CountLive(), 0u);
    EXPECT_FALSE(DMS::IsPlaying());
}

// A stop trigger whose fade reaches silence at 2 s (outro at 5 s: not
// needed) activates on the next bar line with wait-for-bar, on its first
// update without; the music stops 2 s after activation.
TEST_F(MusicUpdateTest, StopTriggersFadeAndEndTheMusic)
{
    for (bool const bWaitForBar : {true, false})
    {
        AddTrack("calm");
        Tolva_Dynamic_Music_Trigger_Data* pxStop = AddTrigger(0x20u, DMS_TRIGGER_STOP);
        pxStop->m_pxStop->m_bWaitForBar = bWaitForBar;
        // Control points are a time in seconds and a level, here from full at 0 s to silence at 2
        // s.
        pxStop->m_pxStop->m_xFade.AddControlPoint(0.0f, 1.0f);
        pxStop->m_pxStop->m_xFade.AddControlPoint(2.0f, 0.0f);
        ASSERT_FALSE(pxStop->m_pxStop->NeedToPlayOutro());
        Tolva_Dynamic_Music_ActiveTrack* pxTrack = PlayTrack("calm");
        // Leaves the music at 0.5 s, well before the bar line at 2 s, so that waiting for the bar
        // and not waiting give clearly different results.
        Step(5);
        ASSERT_TRUE(DMS::ActivateTrigger(0x20u));
        int const iActivated = StepUntil([] { return DMS::GetCurrentTrigger() && DMS::GetCurrentTrigger()->m_bActivated; });
        ASSERT_GE(iActivated, 1);
        if (bWaitForBar)
            EXPECT_NEAR(pxTrack->GetPlayTime(), 2.05f, 0.06f);
        else
            EXPECT_EQ(iActivated, 1);
        // The fade clock starts at activation, so the level is still full on that frame. After 10
        // more frames, 1 s into the 2 s fade, it is about half.
        EXPECT_EQ(pxTrack->GetCurrentLayerVolume(0), 1.0f);
        Step(10);
        EXPECT_NEAR(pxTrack->GetCurrentLayerVolume(1), 0.5f, 0.06f);
        // This count starts 10 frames after activation, so those frames are added back before
        // comparing with 2 s.
        int const iStopped = StepUntil([] { return DMS::GetActiveTrack(0) == nullptr; });
        EXPECT_NEAR(float(iStopped + 10) * kfFrame, 2.0f, 0.11f) << bWaitForBar;
        EXPECT_EQ(DMS::GetCurrentTrigger(), nullptr);
        EXPECT_EQ(m_xVoices.CountLive(), 0u);
        DMS::Shutdown();
        DMS::Initialise();
    }
}

// The track and its voice must be the very same ones afterwards, which shows that the music was
// not restarted and nothing was brought into the second slot.
TEST_F(MusicUpdateTest, ATransitionToTheCurrentTrackFinishesAtOnce)
{
    AddTrack("calm");
    Tolva_Dynamic_Music_ActiveTrack* pxTrack = PlayTrack("calm");
    Tolva_Audio_VoiceID const xVoice = pxTrack->GetLayerVoice(0);
    AddTrigger(0x30u, DMS_TRIGGER_LAYER_TRANSITION)->m_pxLayerTransition->m_uTargetTrackHash = Tolva_GetHashID("calm");
    ASSERT_TRUE(DMS::ActivateTrigger(0x30u));
    Step();
    EXPECT_EQ(DMS::GetCurrentTrigger(), nullptr);
    EXPECT_EQ(DMS::GetActiveTrack(0), pxTrack);
    EXPECT_EQ(pxTrack->GetLayerVoice(0), xVoice);
    EXPECT_EQ(DMS::GetActiveTrack(1), nullptr);
}

// Target 0 fades the current track along the fade-out and removes it after
// the later of its last change and outro time + 0.1 s.
TEST_F(MusicUpdateTest, ATransitionToNoTrackFadesOut)
{
    AddTrack("calm");
    Tolva_Dynamic_Music_ActiveTrack* pxTrack = PlayTrack("calm");
    Tolva_Dynamic_Music_Layer_Transition_Trigger_Data& rx = *AddTrigger(0x30u, DMS_TRIGGER_LAYER_TRANSITION)->m_pxLayerTransition;
    rx.m_xFadeOut.AddControlPoint(0.0f, 1.0f);
    rx.m_xFadeOut.AddControlPoint(4.0f, 0.0f);
    rx.m_fOutroTime = 6.0f;
    // The fade is over at 4 s, before the outro time of 6 s, so no outro is needed.
    ASSERT_FALSE(rx.NeedToPlayOutro());
    EXPECT_FLOAT_EQ(rx.GetFinishTime(false, true, false), 6.1f);
    ASSERT_TRUE(DMS::ActivateTrigger(0x30u));
    // Without no-outro it waits for a bar line.
    int const iActivated = StepUntil([] { return DMS::GetCurrentTrigger() && DMS::GetCurrentTrigger()->m_bActivated; });
    EXPECT_NEAR(pxTrack->GetPlayTime(), 2.05f, 0.06f);
    // 20 frames are 2 s, halfway down the 4 s fade.
    Step(20);
    EXPECT_NEAR(pxTrack->GetCurrentLayerVolume(0), 0.5f, 0.03f);
    int const iRemoved = StepUntil([] { return DMS::GetActiveTrack(0) == nullptr; });
    EXPECT_NEAR(float(iRemoved + 20) * kfFrame, 6.1f, 0.11f) << iActivated;
    EXPECT_EQ(DMS::GetCurrentTrigger(), nullptr);
}

// A fade that outlasts the outro time needs the outro: the transition waits
// for a bar line at least 0.5 s into the body, prepares the outro 3 s
// before its outro time and jumps there, after which the track no longer
// loops.
TEST_F(MusicUpdateTest, ATransitionWithAnOutroJumpsToIt)
{
    Tolva_Dynamic_Music_TrackData* pxData = AddTrack("calm");
    // Unequal fade lengths again, so that the jump to the outro can be seen to use each one on the
    // right voice.
    pxData->m_afOutroFadeOut[0] = 0.3f;
    pxData->m_afOutroFadeIn[0] = 0.2f;
    Tolva_Dynamic_Music_ActiveTrack* pxTrack = PlayTrack("calm");
    Tolva_Dynamic_Music_Layer_Transition_Trigger_Data& rx = *AddTrigger(0x30u, DMS_TRIGGER_LAYER_TRANSITION)->m_pxLayerTransition;
    rx.m_xFadeOut.AddControlPoint(0.0f, 1.0f);
    rx.m_xFadeOut.AddControlPoint(8.0f, 0.0f);
    rx.m_fOutroTime = 4.0f;
    // Here the fade lasts 8 s and the outro time is 4 s, so the outro is needed.
    ASSERT_TRUE(rx.NeedToPlayOutro());
    ASSERT_TRUE(DMS::ActivateTrigger(0x30u));
    // The bar line at 2 s is too early in the body; the one at 4 s is taken.
    ASSERT_GE(StepUntil([] { return DMS::GetCurrentTrigger() && DMS::GetCurrentTrigger()->m_bActivated; }), 0);
    // The line at 2 s lies 0 s into the body and the one at 4 s lies 2 s into it.
    EXPECT_NEAR(pxTrack->GetPlayTime(), 4.05f, 0.06f);
    ASSERT_GE(StepUntil([&] { return !pxTrack->IsSeekState_None(); }), 0);
    // Outro time 4 s less the 3 s of preparation puts this 1 s after activation.
    EXPECT_NEAR(DMS::GetCurrentTrigger()->m_fElapsed, 1.0f, 0.11f);
    EXPECT_FALSE(pxTrack->IsSeekingToLoop());
    Tolva_Audio_VoiceID const xOld = pxTrack->GetLayerVoice(0), xOutro = pxTrack->GetLayerSeekVoice(0);
    EXPECT_EQ(Voice(xOutro)->m_fStart, kfOutro);
    ASSERT_GE(StepUntil([&] { return pxTrack->GetLayerVoice(0) == xOutro; }), 0);
    EXPECT_NEAR(DMS::GetCurrentTrigger()->m_fElapsed, 4.0f, 0.11f);
    EXPECT_EQ(Voice(xOld)->m_fFadeOut, 0.3f);
    EXPECT_EQ(Voice(xOutro)->m_fFadeIn, 0.2f);
    EXPECT_FALSE(pxTrack->m_bShouldLoop);
    // The fade carries on across the jump: at 4 s of its 8 s the level is half, now on the outro
    // voice.
    EXPECT_NEAR(pxTrack->GetCurrentLayerVolume(0), 0.5f, 0.02f);
    ASSERT_GE(StepUntil([] { return DMS::GetActiveTrack(0) == nullptr; }), 0);
    EXPECT_EQ(DMS::GetCurrentTrigger(), nullptr);
}

// A cross-fade to another track: the incoming track is made silent, starts
// at the entry time and becomes the current track when the fades are done.
TEST_F(MusicUpdateTest, ATransitionCrossFadesToTheIncomingTrack)
{
    AddTrack("calm");
    AddTrack("battle");
    Tolva_Dynamic_Music_ActiveTrack* pxCalm = PlayTrack("calm");
    Tolva_Dynamic_Music_Layer_Transition_Trigger_Data& rx = *AddTrigger(0x30u, DMS_TRIGGER_LAYER_TRANSITION)->m_pxLayerTransition;
    rx.m_uTargetTrackHash = Tolva_GetHashID("battle");
    rx.m_bPlayIntro = false;
    // No outro also means no wait for a bar line, so one step is enough to activate it.
    rx.m_bNoOutro = true;
    rx.m_fEntryTime = 1.0f;
    rx.m_abKeepLayer[1] = true;
    rx.m_xFadeOut.AddControlPoint(0.0f, 1.0f);
    rx.m_xFadeOut.AddControlPoint(2.0f, 0.0f);
    rx.m_xFadeIn.AddControlPoint(0.0f, 0.0f);
    rx.m_xFadeIn.AddControlPoint(2.0f, 1.0f);
    ASSERT_TRUE(DMS::ActivateTrigger(0x30u));
    Step();
    // The incoming track sits in slot 1 while the old one stays in slot 0. Its voices are made at
    // activation, ahead of the entry time.
    Tolva_Dynamic_Music_ActiveTrack* pxBattle = Access::GetTrack(1);
    ASSERT_NE(pxBattle, nullptr);
    EXPECT_TRUE(DMS::GetCurrentTrigger()->m_bActivated);
    EXPECT_FALSE(pxBattle->m_bPlaying);
    EXPECT_EQ(pxBattle->GetCurrentLayerVolume(0), 0.0f);
    EXPECT_EQ(Voice(pxBattle->GetLayerVoice(0))->m_fStart, kfBody);
    ASSERT_GE(StepUntil([&] { return pxBattle->m_bPlaying; }), 0);
    EXPECT_NEAR(DMS::GetCurrentTrigger()->m_fElapsed, 1.0f, 0.11f);
    // Five frames after entry at 1 s the clock is at 1.5 s of 2 s: the incoming layer is at 0.75
    // and the outgoing one at 0.25. Layer 1 is kept at the 0.5 its curve gave on entry.
    Step(5);
    EXPECT_NEAR(pxBattle->GetCurrentLayerVolume(0), 0.75f, 0.01f);
    EXPECT_NEAR(pxBattle->GetCurrentLayerVolume(1), 0.5f, 0.01f); // kept where it started
    EXPECT_NEAR(pxCalm->GetCurrentLayerVolume(0), 0.25f, 0.01f);
    ASSERT_GE(StepUntil([] { return DMS::GetCurrentTrigger() == nullptr; }), 0);
    // The same object moves from slot 1 to slot 0, so pointers to it stay valid after the change.
    EXPECT_EQ(DMS::GetActiveTrack(0), pxBattle);
    EXPECT_EQ(DMS::GetActiveTrack(1), nullptr);
    EXPECT_FALSE(DMS::TrackIsPlaying(Tolva_GetHashID("calm")));
    EXPECT_TRUE(DMS::TrackIsPlaying(Tolva_GetHashID("battle")));
}

// Join raises a layer to its curve and never lowers it; release lowers and
// never raises; mode 0 leaves the layer alone.
TEST_F(MusicUpdateTest, JoinAndReleaseOnlyMoveLayersOneWay)
{
    AddTrack("calm", 3);
    Tolva_Dynamic_Music_ActiveTrack* pxTrack = PlayTrack("calm");
    Tolva_Dynamic_Music_JoinRelease_Trigger_Data& rx = *AddTrigger(0x40u, DMS_TRIGGER_JOIN_RELEASE)->m_pxJoinRelease;
    rx.m_bWaitForBar = false;
    rx.m_aiMode[0] = Tolva_Dynamic_Music_JoinRelease_Trigger_Data::MODE_JOIN;
    rx.m_aiMode[1] = Tolva_Dynamic_Music_JoinRelease_Trigger_Data::MODE_RELEASE;
    for (Tolva_Audio_Graph& rxCurve : rx.m_axCurve)
    {
        rxCurve.AddControlPoint(0.0f, 0.0f);
        rxCurve.AddControlPoint(4.0f, 1.0f);
    }
    // A new graph replaces the rising one first, because adding points to it would mix both
    // curves.
    rx.m_axCurve[1] = Tolva_Audio_Graph();
    rx.m_axCurve[1].AddControlPoint(0.0f, 1.0f);
    rx.m_axCurve[1].AddControlPoint(4.0f, 0.0f);
    EXPECT_EQ(rx.GetFinishTime(), 4.0f);
    pxTrack->SetLayerVolume(0, 0.8f);
    pxTrack->SetLayerVolume(1, 0.2f);
    pxTrack->SetLayerVolume(2, 0.3f);
    ASSERT_TRUE(DMS::ActivateTrigger(0x40u));
    struct Case
    {
        int iFrames;
        float afLevel[3];
    } const axCases[] = {{1, {0.8f, 0.2f, 0.3f}}, {20, {0.8f, 0.2f, 0.3f}}, {10, {0.8f, 0.2f, 0.3f}}, {10, {1.0f, 0.0f, 0.3f}}};
    // The frames add up, with the clock at 0 on the first. After 21 frames it is 2 s and both
    // curves are at 0.5: below 0.8 for the join and above 0.2 for the release, so neither layer
    // moves. At 31 frames 0.75 and 0.25 still change nothing. At 41 the curves reach 1 and 0 and
    // both layers follow. Layer 2 has a curve but no mode.
    for (Case const& rxCase : axCases)
    {
        Step(rxCase.iFrames);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(pxTrack->GetCurrentLayerVolume(i), rxCase.afLevel[i], 0.03f) << i << " after " << rxCase.iFrames;
    }
    EXPECT_GE(StepUntil([] { return DMS::GetCurrentTrigger() == nullptr; }, 2), 0);
}

// Levels over 4 beats at 120 beats a minute: 2 s from the level at
// activation to the target; disabled layers keep theirs.
TEST_F(MusicUpdateTest, LevelsMoveTheLayersOverTheirBeats)
{
    AddTrack("calm");
    Tolva_Dynamic_Music_ActiveTrack* pxTrack = PlayTrack("calm");
    pxTrack->SetLayerVolume(1, 0.4f);
    Tolva_Dynamic_Music_Levels_Trigger_Data& rx = *AddTrigger(0x50u, DMS_TRIGGER_LEVELS)->m_pxLevels;
    rx.m_bWaitForBar = false;
    rx.m_abEnabled[0] = true;
    rx.m_afTargetLevel[0] = 0.2f;
    // Layer 1 has a target but is not enabled, so it must stay at 0.4.
    rx.m_afTargetLevel[1] = 0.0f;
    ASSERT_TRUE(DMS::ActivateTrigger(0x50u));
    Step();
    EXPECT_TRUE(DMS::GetCurrentTrigger()->m_bActivated);
    // After 1 s of 2 s the level is halfway from 1.0 to 0.2, which is 0.6.
    Step(10);
    EXPECT_NEAR(pxTrack->GetCurrentLayerVolume(0), 0.6f, 0.01f);
    EXPECT_EQ(pxTrack->GetCurrentLayerVolume(1), 0.4f);
    ASSERT_GE(StepUntil([] { return DMS::GetCurrentTrigger() == nullptr; }), 0);
    EXPECT_EQ(pxTrack->GetCurrentLayerVolume(0), 0.2f);
}

// While other triggers wait, a levels trigger's clock runs at its queued rate.
TEST_F(MusicUpdateTest, AQueuedRateSpeedsTheClockWhileOthersWait)
{
    AddTrack("calm");
    PlayTrack("calm");
    Tolva_Dynamic_Music_Levels_Trigger_Data& rx = *AddTrigger(0x50u, DMS_TRIGGER_LEVELS)->m_pxLevels;
    rx.m_bWaitForBar = false;
    rx.m_fQueuedRate = 4.0f;
    AddTrigger(0x51u, DMS_TRIGGER_LEVELS);
    ASSERT_TRUE(DMS::ActivateTrigger(0x50u));
    // The first trigger must be current before the second is activated, so that the second is the
    // one left waiting. The clock is still at 0 here.
    Step();
    ASSERT_TRUE(DMS::ActivateTrigger(0x51u));
    Step(2);
    ASSERT_NE(DMS::GetCurrentTrigger(), nullptr);
    // Two frames of 0.1 s at rate 4 make 0.8 s; at the normal rate it would be 0.2 s.
    EXPECT_NEAR(DMS::GetCurrentTrigger()->m_fElapsed, 0.8f, 0.001f);
}

// A trigger's mixer presets: the unqueue preset leaves the queue when the
// trigger activates; the queue preset joins it on the update whose clock
// passes the queue time, or, for a play trigger, when it finishes.
TEST_F(MusicUpdateTest, TriggersQueueAndUnqueueTheirMixerPresets)
{
    Tolva_Sound_Mixer_System::Initialise();
    unsigned int auPresets[2] = {};
    for (int i = 0; i < 2; ++i)
    {
        std::unique_ptr<Tolva_Sound_Mixer_Preset> pxPreset(new Tolva_Sound_Mixer_Preset(i == 0 ? "Music.Duck" : "Music.Calm"));
        pxPreset->m_ucPriority = 3;
        // The tree and the hash are dealt with before the pointer is moved into the list, as
        // pxPreset is null after that. The preset object itself stays in place.
        Tolva_Sound_Mixer_System::AddPresetToTree(*pxPreset);
        auPresets[i] = pxPreset->GetHash();
        Tolva_Sound_Mixer_System::GetPresets().push_back(std::move(pxPreset));
    }
    AddTrack("calm");
    Tolva_Dynamic_Music_Trigger_Data* pxPlay = AddTrigger(0x10u, DMS_TRIGGER_PLAY);
    pxPlay->m_pxPlay->m_uTrackHash = Tolva_GetHashID("calm");
    // One preset serves both triggers: the play trigger queues it and the levels trigger takes it
    // out again.
    pxPlay->m_uQueuePreset = auPresets[1];
    Tolva_Dynamic_Music_Trigger_Data* pxLevels = AddTrigger(0x50u, DMS_TRIGGER_LEVELS);
    pxLevels->m_pxLevels->m_bWaitForBar = false;
    pxLevels->m_uQueuePreset = auPresets[0];
    pxLevels->m_fQueueTime = 1.0f;
    pxLevels->m_uUnqueuePreset = auPresets[1];

    m_xVoices.m_bPrepareNew = true;
    ASSERT_TRUE(DMS::ActivateTrigger(0x10u));
    Step(2);
    EXPECT_FALSE(Tolva_Sound_Mixer_System::IsPresetQueued(auPresets[1])); // still preparing
    m_xVoices.SetAllPreparing(false);
    m_xVoices.m_bPrepareNew = false;
    Step();
    EXPECT_EQ(DMS::GetCurrentTrigger(), nullptr);
    EXPECT_TRUE(Tolva_Sound_Mixer_System::IsPresetQueued(auPresets[1]));

    ASSERT_TRUE(DMS::ActivateTrigger(0x50u));
    Step();
    // Both checks fall on the activating update. The old preset leaves at once, while the new one
    // has to wait for the clock to reach 1 s.
    EXPECT_FALSE(Tolva_Sound_Mixer_System::IsPresetQueued(auPresets[1]));
    EXPECT_FALSE(Tolva_Sound_Mixer_System::IsPresetQueued(auPresets[0]));
    int const iQueued = StepUntil([&] { return Tolva_Sound_Mixer_System::IsPresetQueued(auPresets[0]); }, 30);
    EXPECT_NEAR(float(iQueued) * kfFrame, 1.0f, 0.11f);
    // The fixture does not start the mixer, so the test that did must shut it down.
    Tolva_Sound_Mixer_System::Shutdown();
}

// Paused music keeps its place: pitch 0, and the update leaves the queue.
TEST_F(MusicUpdateTest, PausedMusicHoldsStill)
{
    AddTrack("calm");
    Tolva_Dynamic_Music_ActiveTrack* pxTrack = PlayTrack("calm");
    AddTrigger(0x50u, DMS_TRIGGER_LEVELS)->m_pxLevels->m_bWaitForBar = false;
    DMS::Pause();
    MusicVoice* pxVoice = Voice(pxTrack->GetLayerVoice(0));
    EXPECT_EQ(pxVoice->RawPitch(), 0.0f);
    float const fTime = pxTrack->GetPlayTime();
    // A trigger is still accepted into the queue while the music is paused, but it is not taken up
    // until after Unpause.
    ASSERT_TRUE(DMS::ActivateTrigger(0x50u));
    Step(5);
    // Exact equality is right here: at pitch 0 Step adds nothing to the voices.
    EXPECT_EQ(pxTrack->GetPlayTime(), fTime);
    EXPECT_EQ(DMS::GetCurrentTrigger(), nullptr);
    DMS::Unpause();
    EXPECT_EQ(pxVoice->RawPitch(), 1.0f);
    Step();
    EXPECT_NE(DMS::GetCurrentTrigger(), nullptr);
}

// Calls from another thread while an update runs are held (sixteen at
// most) and carried out at the start of the next update.
TEST_F(MusicUpdateTest, CallsFromAnotherThreadDuringTheUpdateWaitForTheNext)
{
    AddTrack("calm");
    AddTrigger(0x50u, DMS_TRIGGER_LEVELS)->m_pxLevels->m_bWaitForBar = false;
    std::vector<bool> xAnswers;
    m_xVoices.m_pfnOnCreate = [&] {
        // The hook is called for every voice created, and the track has two layers. Only the first
        // call may run the thread.
        if (!xAnswers.empty())
            return;
        // The calls have to come from a thread other than the updating one to be held.
        std::thread xGame([&] {
            // The first held call is a pause, whose answer is filled in as true; the rest are
            // activations, and together they use up the room exactly.
            for (unsigned int u = 0; u < DMS::kuMaxHeldCalls; ++u)
                xAnswers.push_back(u == 0 ? (DMS::Pause(), true) : DMS::ActivateTrigger(0x50u));
            xAnswers.push_back(DMS::ActivateTrigger(0x50u)); // a seventeenth: no room
        });
        // Joining inside the hook keeps all the calls within the update and makes it safe to read
        // the answers afterwards. It also means a held call must return without waiting for the
        // update, or both threads would stop for good.
        xGame.join();
    };
    PlayTrack("calm");
    // The hook refers to local variables, so it is removed once its work is done.
    m_xVoices.m_pfnOnCreate = nullptr;
    ASSERT_EQ(xAnswers.size(), DMS::kuMaxHeldCalls + 1);
    EXPECT_EQ(std::count(xAnswers.begin(), xAnswers.end(), true), int(DMS::kuMaxHeldCalls));
    EXPECT_FALSE(xAnswers.back());
    // PlayTrack's update has finished, yet neither the pause nor the triggers have taken effect.
    // They wait for the next update to begin.
    EXPECT_FALSE(DMS::IsPaused());
    EXPECT_TRUE(DMS::GetActiveTriggerList().empty());
    DMS::Update();
    EXPECT_TRUE(DMS::IsPaused());
    EXPECT_EQ(Voice(DMS::GetActiveTrack(0)->GetLayerVoice(0))->RawPitch(), 0.0f);
    // The pause was held first and so is carried out first, which keeps this update from taking
    // triggers off the queue. The activations then fill it to its limit.
    EXPECT_EQ(DMS::GetActiveTriggerList().size(), DMS::kuMaxQueuedTriggers);
    // Outside an update the calls act at once.
    DMS::Unpause();
    EXPECT_FALSE(DMS::IsPaused());
}

// Queries from another thread while an update runs answer from the music
// as it stood when that update began, never from slots being changed.
TEST_F(MusicUpdateTest, QueriesFromAnotherThreadDuringTheUpdateSeeItsStart)
{
    AddTrack("calm");
    AddTrack("storm");
    PlayTrack("calm");
    Step(3);
    // Read before the next update so that it can be compared with what the other thread sees
    // during it.
    float const fCalmTime = DMS::GetTrackPlayTime(Tolva_GetHashID("calm"));
    ASSERT_GT(fCalmTime, 0.0f);
    struct Seen
    {
        // Each answer starts as the opposite of what is expected, so a query that never ran cannot
        // pass.
        bool bAsked = false, bCalm = false, bStorm = true, bAny = false, bTrigger = false;
        float fTime = -1.0f;
    } xSeen;
    unsigned int const uStormTrigger = Tolva_GetHashID("storm") + 1u;
    m_xVoices.m_pfnOnCreate = [&] {
        if (xSeen.bAsked)
            return;
        xSeen.bAsked = true;
        std::thread xGame([&] {
            xSeen.bCalm = DMS::TrackIsPlaying(Tolva_GetHashID("calm"));
            xSeen.bStorm = DMS::TrackIsPlaying(Tolva_GetHashID("storm"));
            xSeen.bAny = DMS::IsAnyTrackPlaying();
            xSeen.bTrigger = DMS::IsTriggerActive(uStormTrigger);
            xSeen.fTime = DMS::GetTrackPlayTime(Tolva_GetHashID("calm"));
        });
        xGame.join();
    };
    // Activation queues the storm trigger before the update begins, so the other thread sees the
    // trigger as active but its track as not playing. Update moves no voices, so calm's time must
    // match exactly.
    PlayTrack("storm");
    m_xVoices.m_pfnOnCreate = nullptr;
    ASSERT_TRUE(xSeen.bAsked);
    EXPECT_TRUE(xSeen.bCalm);
    EXPECT_FALSE(xSeen.bStorm);
    EXPECT_TRUE(xSeen.bAny);
    EXPECT_TRUE(xSeen.bTrigger);
    EXPECT_EQ(xSeen.fTime, fCalmTime);
    // Outside an update they answer from the music itself.
    EXPECT_FALSE(DMS::IsTriggerActive(uStormTrigger));
}

// A restored track resumes at its saved time once its voices have
// prepared; a looping track saved inside its outro resumes at the body.
TEST_F(MusicUpdateTest, ARestoredTrackResumesWhereItWasSaved)
{
    struct Case
    {
        bool bLoop;
        float fSaved, fResumed;
    } const axCases[] = {{true, 21.0f, kfBody}, {false, 5.0f, 5.0f}, {true, 7.5f, 7.5f}};
    for (Case const& rx : axCases)
    {
        AddTrack("calm");
        Tolva_Dynamic_Music_ActiveTrack* pxTrack = PlayTrack("calm", rx.bLoop);
        // The time is written straight into the track and saved with no update between, so exactly
        // this value goes into the chunk.
        pxTrack->m_fPlayTime = rx.fSaved;
        Tolva_StaticSaveBlock xBlock(2048);
        Tolva_Chunk_DynamicMusic_Ingame_State::Create(xBlock);
        // Stop ends the music but leaves the track data registered, and the restored track needs
        // that data to make its voices.
        DMS::Stop();
        EXPECT_EQ(m_xVoices.CountLive(), 0u);
        // The block begins with its magic, which Process does not expect, so the pointer skips it
        // and the length is shortened by the same amount.
        char const* pcChunk = xBlock.GetStartPtr() + Tolva_SaveBlock_Base::kMagicSize;
        ASSERT_TRUE(Tolva_Chunk_DynamicMusic_Ingame_State::Process(pcChunk, xBlock.GetBytesWritten() - Tolva_SaveBlock_Base::kMagicSize));
        EXPECT_TRUE(DMS::IsRestoringState());
        // Processing the chunk makes no voices; the next update does. The flag must be set before
        // that so they come up preparing.
        m_xVoices.m_bPrepareNew = true;
        DMS::Update(); // the voices are made
        Tolva_Dynamic_Music_ActiveTrack* pxRestored = Access::GetTrack(0);
        ASSERT_NE(pxRestored, nullptr);
        MusicVoice* pxVoice = Voice(pxRestored->GetLayerVoice(0));
        ASSERT_NE(pxVoice, nullptr);
        // 21 s lies in the outro, so the looping case starts at 2 s. The other two are before the
        // outro and keep their saved times.
        EXPECT_EQ(pxVoice->m_fStart, rx.fResumed);
        Step(3); // preparing: still restoring
        EXPECT_TRUE(DMS::IsRestoringState());
        EXPECT_FALSE(pxVoice->m_bStarted);
        m_xVoices.SetAllPreparing(false);
        m_xVoices.m_bPrepareNew = false;
        // Update without moving the voices, so the time can be compared closely with the resume
        // point.
        DMS::Update();
        EXPECT_FALSE(DMS::IsRestoringState());
        EXPECT_TRUE(pxRestored->m_bPlaying);
        EXPECT_TRUE(pxVoice->m_bStarted);
        EXPECT_NEAR(pxRestored->GetPlayTime(), rx.fResumed, 1e-4f);
        DMS::Shutdown();
        DMS::Initialise();
    }
}
} // namespace tolva_dynamic_music_update_test
