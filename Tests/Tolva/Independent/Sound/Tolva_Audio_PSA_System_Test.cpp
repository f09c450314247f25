/*
 * Drives PSA presets, whose channels start sounds as a parameter moves through ranges, and checks
 * which sounds start, when, and at what volume and pitch. A recorder stands in for the sound event
 * system: instances prepare, scale, play and stop sounds through it, and the tests read its logs.
 * A test fills a preset first, then creates an instance and feeds it values. Time comes from a
 * clock the tests set, so replay delays are exact.
 */
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Sound/Tolva_Audio_PSA_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

namespace tolva_audio_psa_test
{
namespace
{
// Logs a sound when it starts, not when it is prepared, so m_xPlays holds the scales in force at
// the start. Handles count up from 1 and never clash with -1, which the instances use for no
// sound.
class RecordingEvents : public Tolva_Sound_Event_System::Placeholder
{
public:
    struct Play
    {
        unsigned int uEvent;
        float fVolume, fPitch;
        bool bPositioned;
    };
    void PlayEvent(Tolva_Sound_Event const* pxEvent, int* piHandle, Tolva_Vector_3 const* pxPosition, float fVolume, unsigned int,
                   float fPitch) override
    {
        m_xPlays.push_back({pxEvent->GetHash(), fVolume, fPitch, pxPosition != nullptr});
        // The handle is optional; without one the play is logged but can't be asked about later.
        if (piHandle)
        {
            *piHandle = ++m_iNext;
            m_xPlaying.insert(*piHandle);
        }
    }
    // A prepared sound takes its scales, then plays.
    void PrepareEvent(Tolva_Sound_Event const* pxEvent, int* piHandle, Tolva_Vector_3 const* pxPosition, unsigned int) override
    {
        *piHandle = ++m_iNext;
        m_xPrepared[*piHandle] = {pxEvent->GetHash(), 1.0f, 1.0f, pxPosition != nullptr};
        // Looping is noted only for prepared sounds, and the entry stays after a stop.
        if (pxEvent->IsEndlessPlayback())
            m_xLooping.insert(*piHandle);
    }
    void PlayPreparedEvent(int iHandle) override
    {
        auto const it = m_xPrepared.find(iHandle);
        // A handle that was never prepared, or has already been played, is ignored, so one
        // preparation gives at most one play.
        if (it == m_xPrepared.end())
            return;
        m_xPlays.push_back(it->second);
        // Once erased here, the handle's later scale changes no longer alter the logged play; they
        // show only in m_xPitches and m_fLastVolume.
        m_xPrepared.erase(it);
        m_xPlaying.insert(iHandle);
    }
    bool IsLooping(int iHandle) override { return m_xLooping.count(iHandle) != 0; }
    bool IsPlaying(int iHandle) override { return m_xPlaying.count(iHandle) != 0; }
    // Letting go of a handle is not a stop, so the sound still counts as playing.
    void Release(int) override {}
    void Stop(int iHandle, float fFade, bool bOutro) override
    {
        // Reuses Play for a stop: fVolume carries the fade and bPositioned the outro flag.
        m_xStops.push_back({static_cast<unsigned int>(iHandle), fFade, 0.0f, bOutro});
        m_xPlaying.erase(iHandle);
    }
    void SetVolumeScale(int iHandle, float fScale) override
    {
        m_fLastVolume = fScale;
        if (m_xPrepared.count(iHandle))
            m_xPrepared[iHandle].fVolume = fScale;
    }
    void SetPitchScale(int iHandle, float fScale) override
    {
        m_xPitches.push_back({static_cast<unsigned int>(iHandle), 0.0f, fScale, false});
        if (m_xPrepared.count(iHandle))
            m_xPrepared[iHandle].fPitch = fScale;
    }

    std::vector<Play> m_xPlays;
    std::vector<Play> m_xPitches; // handle, -, pitch, -
    std::map<int, Play> m_xPrepared;
    std::set<int> m_xLooping;
    std::vector<Play> m_xStops; // handle, fade, -, outro
    std::set<int> m_xPlaying;
    int m_iNext = 0;
    // Starts at a value no test expects, so a missing volume call shows.
    float m_fLastVolume = -1.0f;
};

// Runs before each test with the same names, and TearDown does not remove the events, so a null
// result is accepted and passed on.
Tolva_Sound_Event const* MakeEvent(char const* szName, bool bEndless)
{
    bool bExists = false;
    Tolva_Sound_Event* pxEvent = Tolva_Sound_Event_Storage::CreateEvent(szName, bExists, 0);
    if (pxEvent)
        pxEvent->m_bEndless = bEndless;
    return pxEvent;
}

// Puts an event in a slot, replacing what was there. The channel owns it; the returned pointer
// lets a test set filters or a delay, and is valid until the slot or its preset is replaced.
Tolva_Audio_PSA_EventPreset_SoundEvent* AddEvent(Tolva_Audio_PSA_ChannelPreset& rxChannel, unsigned int uSlot, char const* szEvent,
                                                  float fMin, float fMax)
{
    rxChannel.m_apxEventPresets[uSlot] = std::make_unique<Tolva_Audio_PSA_EventPreset_SoundEvent>();
    Tolva_Audio_PSA_EventPreset_SoundEvent& rx = *rxChannel.m_apxEventPresets[uSlot];
    rx.m_uSoundEventHash = Tolva_GetHashID(szEvent);
    rx.m_fParameterMinimum = fMin;
    rx.m_fParameterMaximum = fMax;
    // No delay by default, so a test about ranges or filters is not held back by the clock.
    rx.m_fReplayDelay = 0.0f;
    return &rx;
}
} // namespace

class Tolva_Audio_PSA_SystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_Timers::Test_Reset();
        // Delays are measured against this clock, with 0 as the first start time. At 10 s a delay
        // of up to 10 s has already run out when a test begins.
        Tolva_TimersTestAccess::SetLocalUnscaledTime(10.0f);
        Tolva_Sound_Event_System::s_pxPlaceholder = &m_xEvents;
        MakeEvent("psa_test_once", false);
        MakeEvent("psa_test_loop", true);
    }
    void TearDown() override
    {
        // Comes first, so that any stop made while shutting down still reaches the recorder. The
        // pointer is cleared next because m_xEvents dies with the fixture.
        Tolva_Audio_PSA_System::Shutdown();
        Tolva_Sound_Event_System::s_pxPlaceholder = nullptr;
        Tolva_Timers::Test_Reset();
    }
    // A preset of the test's hash with two empty channels.
    static Tolva_Audio_PSA_Preset& Preset()
    {
        auto& rxPreset = Tolva_Audio_PSA_System::s_xPSAPresets[kuPreset];
        rxPreset = std::make_unique<Tolva_Audio_PSA_Preset>();
        rxPreset->m_apxChannels[0] = std::make_unique<Tolva_Audio_PSA_ChannelPreset>();
        rxPreset->m_apxChannels[1] = std::make_unique<Tolva_Audio_PSA_ChannelPreset>();
        return *rxPreset;
    }
    static constexpr unsigned int kuPreset = 0x9A5Au;
    RecordingEvents m_xEvents;
};

// Ranges are inclusive at both ends; a range filter 2 clamps the value it
// leaves with; the last variable of a kind wins.
TEST_F(Tolva_Audio_PSA_SystemTest, RangesFiltersAndVariables)
{
    Tolva_Audio_PSA_Preset& rxPreset = Preset();
    AddEvent(*rxPreset.m_apxChannels[0], 0, "psa_test_once", 0.0f, 0.5f);
    AddEvent(*rxPreset.m_apxChannels[1], 0, "psa_test_once", 0.5f, 1.0f);
    Tolva_Audio_PSA_Instance* pxInstance = Tolva_Audio_PSA_System::CreateInstance(kuPreset);
    ASSERT_NE(pxInstance, nullptr);
    pxInstance->SetParameter(0.5f);
    EXPECT_EQ(m_xEvents.m_xPlays.size(), 2u);  // both act at 0.5
    EXPECT_EQ(pxInstance->GetParameter(), 0.5f);
    EXPECT_TRUE(m_xEvents.m_xPlays[0].bPositioned);  // no position given: at the listener

    // Leaving [0.2, 0.8] from 0.5 to 0.9 applies 0.8; 0.9 to 0.95 nothing.
    Tolva_Audio_PSA_Preset& rxLeave = Preset();
    Tolva_Audio_PSA_EventPreset_SoundEvent* pxLeave = AddEvent(*rxLeave.m_apxChannels[0], 0, "psa_test_once", 0.2f, 0.8f);
    // Filter 2 acts on leaving the range: moving from 0 to 0.5 goes in and plays nothing.
    pxLeave->m_iRangeFilter = 2;
    rxLeave.m_fAmplitude = 0.5f;
    auto& rxChannel = *rxLeave.m_apxChannels[0];
    rxChannel.m_apxVariables[0] = Tolva_Audio_PSA_Variable::Create(Tolva_GetHashID("Tolva_Audio_PSA_Variable_Amplitude"));
    // A constant 9, chosen to stand out: if the first variable won, the volume would be 9 * 0.25 =
    // 2.25 and not 0.2.
    rxChannel.m_apxVariables[0]->m_xCurve.AddControlPoint(0.0f, 9.0f);
    rxChannel.m_apxVariables[1] = Tolva_Audio_PSA_Variable::Create(Tolva_GetHashID("Tolva_Audio_PSA_Variable_Amplitude"));
    rxChannel.m_apxVariables[1]->m_xCurve.AddControlPoint(0.0f, 0.0f);
    rxChannel.m_apxVariables[1]->m_xCurve.AddControlPoint(1.0f, 1.0f);
    rxChannel.m_apxVariables[2] = Tolva_Audio_PSA_Variable::Create(Tolva_GetHashID("Tolva_Audio_PSA_Variable_Pitch"));
    rxChannel.m_apxVariables[2]->m_xCurve.AddControlPoint(0.0f, 2.0f);
    Tolva_Audio_PSA_Instance* pxLeaving = Tolva_Audio_PSA_System::CreateInstance(kuPreset);
    ASSERT_NE(pxLeaving, nullptr);
    pxLeaving->SetAmplitude(0.5f);
    struct Step
    {
        // The parameter moves from one step to the next, so the order matters. The last step
        // leaves at the lower end, from 0.5 to 0.1, and applies 0.2.
        float fValue;
        size_t uPlays;
    } const axSteps[] = {{0.5f, 0u}, {0.9f, 1u}, {0.95f, 1u}, {0.5f, 1u}, {0.1f, 2u}};
    // The log still holds the two plays from above, so the steps count from here.
    size_t const uBefore = m_xEvents.m_xPlays.size();
    for (Step const& rxStep : axSteps)
    {
        pxLeaving->SetParameter(rxStep.fValue);
        EXPECT_EQ(m_xEvents.m_xPlays.size() - uBefore, rxStep.uPlays) << rxStep.fValue;
    }
    ASSERT_EQ(m_xEvents.m_xPlays.size(), uBefore + 2);
    // 0.8 through the second (last) amplitude curve, times 0.5 x 0.5.
    EXPECT_NEAR(m_xEvents.m_xPlays[uBefore].fVolume, 0.8f * 0.25f, 1e-5f);
    EXPECT_EQ(m_xEvents.m_xPlays[uBefore].fPitch, 2.0f);
    // The clamped 0.2 gives 0.2 * 0.5 * 0.5 = 0.05.
    EXPECT_NEAR(m_xEvents.m_xPlays[uBefore + 1].fVolume, 0.2f * 0.25f, 1e-5f);
}

// Direction and entering filters; the first value compares with 0.
TEST_F(Tolva_Audio_PSA_SystemTest, DirectionAndEnteringFilters)
{
    Tolva_Audio_PSA_Preset& rxPreset = Preset();
    // Range filter 1 acts only on the step that goes from outside to inside; direction filter 1
    // acts only while the value rises.
    AddEvent(*rxPreset.m_apxChannels[0], 0, "psa_test_once", 0.0f, 0.5f)->m_iRangeFilter = 1;
    AddEvent(*rxPreset.m_apxChannels[1], 0, "psa_test_once", 0.0f, 1.0f)->m_iDirectionFilter = 1;
    Tolva_Audio_PSA_Instance* pxInstance = Tolva_Audio_PSA_System::CreateInstance(kuPreset);
    ASSERT_NE(pxInstance, nullptr);
    struct Step
    {
        float fValue;
        // Plays so far, not plays of this step; both channels add to it.
        size_t uPlays;
    } const axSteps[] = {
        {0.2f, 1u},  // entering does not count from 0 (inside); rising: the second plays
        {0.3f, 2u},  // still inside: no re-entry; rising
        {0.1f, 2u},  // falling: the second does nothing
        {0.7f, 3u},  // rising
        {0.4f, 4u},  // falling back into [0, 0.5]: the first enters
    };
    for (Step const& rxStep : axSteps)
    {
        pxInstance->SetParameter(rxStep.fValue);
        EXPECT_EQ(m_xEvents.m_xPlays.size(), rxStep.uPlays) << rxStep.fValue;
    }
}

// A one-shot inside its range every 0.25 s restarts at most every 0.5 s; a
// looping event is kept until the value leaves, then stops with its outro.
TEST_F(Tolva_Audio_PSA_SystemTest, ReplayDelayAndLoopingSounds)
{
    Tolva_Audio_PSA_Preset& rxPreset = Preset();
    AddEvent(*rxPreset.m_apxChannels[0], 0, "psa_test_once", 0.0f, 1.0f)->m_fReplayDelay = 0.5f;
    AddEvent(*rxPreset.m_apxChannels[1], 0, "psa_test_loop", 0.0f, 1.0f);
    Tolva_Audio_PSA_Instance* pxInstance = Tolva_Audio_PSA_System::CreateInstance(kuPreset);
    ASSERT_NE(pxInstance, nullptr);
    // Back to 0 s, so that the one-shot's delay has not yet run out at the first call.
    Tolva_TimersTestAccess::SetLocalUnscaledTime(0.0f);
    unsigned int uOnce = 0;
    for (int i = 0; i < 8; ++i)
    {
        Tolva_TimersTestAccess::SetLocalUnscaledTime(0.25f * static_cast<float>(i));
        // The same value each time: staying inside the range is enough to act, and only the delay
        // holds the one-shot back. Time equal to the delay suffices, so it starts at 0.5 s, waits
        // at 0.75 s and starts again at 1.0 s.
        pxInstance->SetParameter(0.5f);
    }
    for (RecordingEvents::Play const& rxPlay : m_xEvents.m_xPlays)
        uOnce += rxPlay.uEvent == Tolva_GetHashID("psa_test_once") ? 1u : 0u;
    EXPECT_EQ(uOnce, 3u);  // at 0.5, 1.0 and 1.5 s
    // The looping one started once (past its delay of 0 at 0 s) and is kept.
    Tolva_Audio_PSA_EventInstance_SoundEvent const* pxLoop = pxInstance->GetChannelInstance(1)->GetEventInstance(0);
    ASSERT_NE(pxLoop->GetHandle(), -1);
    // Three one-shots and one loop.
    EXPECT_EQ(m_xEvents.m_xPlays.size(), 4u);
    // Leaves both ranges, but only the loop is stopped; the one-shot's handle was already let go.
    pxInstance->SetParameter(1.5f);
    EXPECT_EQ(pxLoop->GetHandle(), -1);
    ASSERT_EQ(m_xEvents.m_xStops.size(), 1u);
    // The fade the stop was given, -1; the next line checks its outro flag.
    EXPECT_EQ(m_xEvents.m_xStops[0].fVolume, -1.0f);
    EXPECT_TRUE(m_xEvents.m_xStops[0].bPositioned);

    // Destroying an instance that keeps a loop fades it out with its outro
    // and nulls the pointer; a second call changes nothing.
    pxInstance->SetParameter(0.5f);
    ASSERT_NE(pxLoop->GetHandle(), -1);
    Tolva_Audio_PSA_Instance* pxCopy = pxInstance;
    Tolva_Audio_PSA_System::DestroyInstance(pxInstance);
    EXPECT_EQ(pxInstance, nullptr);
    EXPECT_EQ(m_xEvents.m_xStops.size(), 2u);
    EXPECT_TRUE(m_xEvents.m_xStops[1].bPositioned);
    Tolva_Audio_PSA_System::DestroyInstance(pxInstance);
    Tolva_Audio_PSA_System::DestroyInstance(pxCopy);  // no longer in the list: left as it is
    EXPECT_NE(pxCopy, nullptr);
    EXPECT_EQ(Tolva_Audio_PSA_System::GetNumInstances(), 0u);
    // No preset is stored under this hash, so no instance is made.
    EXPECT_EQ(Tolva_Audio_PSA_System::CreateInstance(0xDEADu), nullptr);
}
} // namespace tolva_audio_psa_test

namespace tolva_audio_psa_test
{
// A kept loop follows the pitch and volume curves while it plays; a one-shot
// takes them once, before it starts.
TEST_F(Tolva_Audio_PSA_SystemTest, AKeptLoopTakesLaterPitchAndVolume)
{
    Tolva_Audio_PSA_Preset& rxPreset = Preset();
    AddEvent(*rxPreset.m_apxChannels[0], 0, "psa_test_loop", 0.0f, 1.0f);
    // The delay keeps this one-shot from starting twice. The clock stays at 10 s: the first update
    // finds 10 s passed since 0, the second finds 0 s passed since the start. With no delay the
    // update to 0.75 would play it again.
    AddEvent(*rxPreset.m_apxChannels[0], 1, "psa_test_once", 0.0f, 1.0f)->m_fReplayDelay = 5.0f;
    auto& rxChannel = *rxPreset.m_apxChannels[0];
    rxChannel.m_apxVariables[0] = Tolva_Audio_PSA_Variable::Create(Tolva_GetHashID("Tolva_Audio_PSA_Variable_Pitch"));
    rxChannel.m_apxVariables[0]->m_xCurve.AddControlPoint(0.0f, 1.0f);
    rxChannel.m_apxVariables[0]->m_xCurve.AddControlPoint(1.0f, 2.0f);
    rxChannel.m_apxVariables[1] = Tolva_Audio_PSA_Variable::Create(Tolva_GetHashID("Tolva_Audio_PSA_Variable_Amplitude"));
    rxChannel.m_apxVariables[1]->m_xCurve.AddControlPoint(0.0f, 0.0f);
    rxChannel.m_apxVariables[1]->m_xCurve.AddControlPoint(1.0f, 1.0f);
    Tolva_Audio_PSA_Instance* pxInstance = Tolva_Audio_PSA_System::CreateInstance(kuPreset);
    ASSERT_NE(pxInstance, nullptr);
    pxInstance->SetParameter(0.5f);
    ASSERT_EQ(m_xEvents.m_xPlays.size(), 2u);
    // Halfway along both curves: pitch 1 + 0.5 * 1 = 1.5 and volume 0.5. The two events share the
    // channel's variables, so the one-shot gets the same pitch.
    EXPECT_NEAR(m_xEvents.m_xPlays[0].fPitch, 1.5f, 1e-5f);
    EXPECT_NEAR(m_xEvents.m_xPlays[0].fVolume, 0.5f, 1e-5f);
    EXPECT_NEAR(m_xEvents.m_xPlays[1].fPitch, 1.5f, 1e-5f);
    int const iLoop = pxInstance->GetChannelInstance(0)->GetEventInstance(0)->GetHandle();
    ASSERT_NE(iLoop, -1);
    EXPECT_EQ(pxInstance->GetChannelInstance(0)->GetEventInstance(1)->GetHandle(), -1);  // the one-shot is let go

    // Drops the pitches set before the start, so that what follows comes from the next update
    // alone.
    m_xEvents.m_xPitches.clear();
    pxInstance->SetParameter(0.75f);
    EXPECT_EQ(m_xEvents.m_xPlays.size(), 2u);  // nothing new starts
    // One call, for the loop. The one-shot has no handle any more and keeps the pitch it started
    // with.
    ASSERT_EQ(m_xEvents.m_xPitches.size(), 1u);
    EXPECT_EQ(static_cast<int>(m_xEvents.m_xPitches[0].uEvent), iLoop);
    EXPECT_NEAR(m_xEvents.m_xPitches[0].fPitch, 1.75f, 1e-5f);
    // The volume follows in the same update: 0.75 on a curve from (0, 0) to (1, 1).
    EXPECT_NEAR(m_xEvents.m_fLastVolume, 0.75f, 1e-5f);
}
} // namespace tolva_audio_psa_test
