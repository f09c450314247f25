// Cutscene events while their cutscene plays: the firing rule, enable
// groups, the ease curve, loop-backs, time-scale fades and late fades.
#include "Tolva/Independent/Core/Tolva_Callback.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Ease.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Event.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Event_TimeScale.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Playback.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_System.h"
#include "Tolva/Independent/FSFX/Tolva_FullScreenSFX_System.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace tolva_cutscene_event_play_test
{
using Event = Tolva_Cutscene_Event;

// Counts every event's firings.
struct CountingPlayback : Tolva_Cutscene_Playback
{
    // Keyed by address, so the counts must be cleared when events are replaced: a new event may
    // reuse an old one's address.
    std::map<Tolva_Cutscene_Event const*, int> xFired;
    // Only counts the firing and ignores the cutscene.
    void TriggerEvent(Tolva_Cutscene_Event& rxEvent, Tolva_Cutscene*) override { ++xFired[&rxEvent]; }
};

// Each scale sent, with its clear flag, newest last. It is global because the callback is a plain
// function that cannot reach the fixture.
std::vector<std::pair<float, bool>> g_xScales;
void RecordScale(float fScale, bool bClear) { g_xScales.push_back({fScale, bClear}); }
// Stands for the game's own time scale, where a fade starts from and returns to.
float GameScaleOne() { return 1.0f; }

// Gives each test a fresh cutscene driven by hand through Add, Start and To. The playback, the
// time-scale callbacks and the screen fade are global, so SetUp and TearDown both put them into a
// known state.
class Tolva_Cutscene_Event_PlayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_Cutscene_System::Reset();
        Tolva_Cutscene_Playback::Install(&m_xPlayback);
        m_pxCutscene = std::make_unique<Tolva_Cutscene>(Tolva_String("events"));
        m_pxCutscene->m_iFlags = 0;
        // Far beyond the last time used by the tests, so the cutscene does not reach its end
        // partway through one.
        m_pxCutscene->m_fEndTime = 100.0f;
        g_xScales.clear();
        Tolva_FullScreenSFX_System::CancelFade();
    }
    void TearDown() override
    {
        // Finishing and destroying the cutscene come first, while the playback and callbacks it
        // may call are still installed.
        m_pxCutscene->Finish();
        m_pxCutscene.reset();
        Tolva_Cutscene_Playback::Install(nullptr);
        Tolva_Cutscene_Event_TimeScale::s_xProjectSetTimeScaleCallback.Clear();
        Tolva_Cutscene_Event_TimeScale::s_xProjectGetTimeScaleCallback.Clear();
        // The cutscene is already gone here, so a pointer left to one of its events would dangle
        // into the next test.
        Tolva_Cutscene_Event_TimeScale::s_pxCurrentTimeScaleEvent = nullptr;
        Tolva_FullScreenSFX_System::CancelFade();
        Tolva_Cutscene_System::Reset();
    }
    // Appends to the cutscene's table, so the order of calls decides the index that m_iLoopTarget
    // refers to. The floats become the first words; a test adds integer words after them.
    Event& Add(int iKind, float fTime, std::vector<float> const& rxFloats = {})
    {
        Event* const pxEvent = new Event(iKind);
        pxEvent->m_fTime = fTime;
        for (float f : rxFloats)
            pxEvent->m_xWords.AddFloat(f);
        m_pxCutscene->m_xEvents.emplace_back(pxEvent);
        return *pxEvent;
    }
    void Start() { m_pxCutscene->Initialise(false); }
    // Update takes a step, not a time, so the step is the distance from the current clock. The
    // tests only move forwards.
    void To(float fTime) { m_pxCutscene->Update(fTime - m_pxCutscene->GetCurrentTime()); }
    // Looking up an event that never fired inserts a zero, which is the right answer.
    int Fired(Event const& rxEvent) { return m_xPlayback.xFired[&rxEvent]; }

    CountingPlayback m_xPlayback;
    std::unique_ptr<Tolva_Cutscene> m_pxCutscene;
};

TEST_F(Tolva_Cutscene_Event_PlayTest, ATimedEventFiresOnceWhenTheClockJumpsPastIt)
{
    Event& rxEvent = Add(Event::KIND_TEMPLATE_WRAPPER, 2.0f);
    Event& rxLater = Add(Event::KIND_TEMPLATE_WRAPPER, 6.0f);
    Start();
    To(1.0f);
    EXPECT_EQ(Fired(rxEvent), 0);
    // The step from 1 to 5 crosses 2 without landing on it, and stops short of the later event at
    // 6.
    To(5.0f);
    EXPECT_EQ(Fired(rxEvent), 1);
    EXPECT_TRUE(rxEvent.HasBeenTriggered());
    EXPECT_TRUE(rxEvent.IsRunning());
    To(5.5f);
    EXPECT_EQ(Fired(rxEvent), 1);
    EXPECT_EQ(Fired(rxLater), 0);
    // A restart arms it again.
    Start();
    To(3.0f);
    // The count runs on across plays: one firing from each.
    EXPECT_EQ(Fired(rxEvent), 2);
}

// Flags bit 1 disables; group n needs bit n-1 of the enabled flags; the
// skip-sensitive bit holds the event back only while catching up.
TEST_F(Tolva_Cutscene_Event_PlayTest, PassedOverEventsStayQuietForThePlay)
{
    struct Case
    {
        unsigned int uFlags;
        int iGroup;
        unsigned int uEnabled;
        bool bAdvance;
        int iFired;
    };
    // Group 3 needs bit 2, value 4, so ~4 silences it although all the other bits are set. Group
    // 32 uses the top bit, and group 0 fires even with no flags enabled.
    Case const axCases[] = {
        {0u, 0, 0u, false, 1},          {Event::kuFlagDisabled, 0, ~0u, false, 0}, {0u, 3, ~0u & ~4u, false, 0},
        {0u, 3, 4u, false, 1},          {0u, 32, 1u << 31, false, 1},             {Event::kuFlagSkipSensitive, 0, ~0u, true, 0},
        {Event::kuFlagSkipSensitive, 0, ~0u, false, 1},
    };
    for (Case const& c : axCases)
    {
        m_pxCutscene->m_xEvents.clear();
        m_xPlayback.xFired.clear();
        Event& rxEvent = Add(Event::KIND_TEMPLATE_WRAPPER, 2.0f);
        rxEvent.m_uCommonWord = c.uFlags;
        rxEvent.m_iCommonValue = c.iGroup;
        m_pxCutscene->m_uEnabledEventFlags = c.uEnabled;
        Start();
        if (c.bAdvance)
            m_pxCutscene->AdvanceToTime(3.0f);
        else
            To(3.0f);
        m_pxCutscene->m_uEnabledEventFlags = ~0u;   // switched on later: too late
        To(4.0f);
        EXPECT_EQ(Fired(rxEvent), c.iFired) << c.uFlags << " group " << c.iGroup;
        // A passed-over event is marked as triggered although it never fired; that is what keeps
        // it quiet once its group is enabled.
        EXPECT_TRUE(rxEvent.HasBeenTriggered());
    }
}

TEST_F(Tolva_Cutscene_Event_PlayTest, EaseCurve)
{
    struct Case
    {
        float fT, fIn, fOut, fExpected;
    };
    // The expected values fit a speed that ramps up, holds and ramps down, with a peak of 1 / (1 -
    // (in + out) / 2). With 0.25 and 0.25 the peak is 4/3, so the first quarter covers half of
    // 0.25 x 4/3, or 1/6. Inputs outside 0..1 are clamped.
    for (Case const& c : {Case{0.0f, 0.25f, 0.25f, 0.0f}, Case{0.25f, 0.25f, 0.25f, 1.0f / 6.0f}, Case{0.5f, 0.25f, 0.25f, 0.5f},
                          Case{0.75f, 0.25f, 0.25f, 5.0f / 6.0f}, Case{1.0f, 0.25f, 0.25f, 1.0f}, Case{-0.5f, 0.0f, 0.0f, 0.0f},
                          Case{0.3f, 0.0f, 0.0f, 0.3f}, Case{1.5f, 0.0f, 0.0f, 1.0f}, Case{0.5f, 0.0f, 0.5f, 2.0f / 3.0f}})
        EXPECT_NEAR(ModifyLerpForEaseInAndOut(c.fT, c.fIn, c.fOut), c.fExpected, 1e-5f) << c.fT << " " << c.fIn << " " << c.fOut;
}

// Target 0.2, fade-in 1, fade-out 1, duration 5, at 10 from 1.0.
TEST_F(Tolva_Cutscene_Event_PlayTest, TimeScaleFadesInHoldsAndFadesBack)
{
    Tolva_Cutscene_Event_TimeScale::s_xProjectSetTimeScaleCallback.SetCallback(Tolva_Callback_Void<void, float, bool>(&RecordScale));
    Tolva_Cutscene_Event_TimeScale::s_xProjectGetTimeScaleCallback.SetCallback(Tolva_Callback_Void<float>(&GameScaleOne));
    Add(Event::KIND_TIME_SCALE, 10.0f, {0.2f, 1.0f, 1.0f, 5.0f});
    Start();
    struct Case
    {
        float fTime, fScale;
    };
    // At 10.5 the fade-in is halfway from 1.0 to 0.2, giving 0.6. The fade-out lies inside the
    // duration of 5, so it runs from 14 to 15 and is halfway at 14.5.
    for (Case const& c : {Case{10.0f, 1.0f}, Case{10.5f, 0.6f}, Case{11.0f, 0.2f}, Case{14.0f, 0.2f}, Case{14.5f, 0.6f}, Case{15.0f, 1.0f}})
    {
        To(c.fTime);
        ASSERT_FALSE(g_xScales.empty()) << c.fTime;
        EXPECT_NEAR(g_xScales.back().first, c.fScale, 1e-5f) << c.fTime;
        EXPECT_FALSE(g_xScales.back().second);
    }
    EXPECT_EQ(Tolva_Cutscene_Event_TimeScale::s_pxCurrentTimeScaleEvent, nullptr);
    size_t const uSent = g_xScales.size();
    To(16.0f);
    EXPECT_EQ(g_xScales.size(), uSent);   // over: nothing more
    m_pxCutscene->Finish();
    // Finishing sends one last scale with the clear flag set, even though the event had already
    // ended.
    EXPECT_EQ(g_xScales.back(), (std::pair<float, bool>(1.0f, true)));
}

TEST_F(Tolva_Cutscene_Event_PlayTest, APermanentTimeScaleHoldsUntilTheNextOne)
{
    Tolva_Cutscene_Event_TimeScale::s_xProjectSetTimeScaleCallback.SetCallback(Tolva_Callback_Void<void, float, bool>(&RecordScale));
    Tolva_Cutscene_Event_TimeScale::s_xProjectGetTimeScaleCallback.SetCallback(Tolva_Callback_Void<float>(&GameScaleOne));
    // A duration of 0 means no end: the scale stays until another event replaces it.
    Add(Event::KIND_TIME_SCALE, 1.0f, {0.2f, 0.0f, 0.0f, 0.0f});
    Add(Event::KIND_TIME_SCALE, 5.0f, {0.5f, 2.0f, 0.0f, 0.0f});
    Start();
    To(3.0f);
    EXPECT_FLOAT_EQ(g_xScales.back().first, 0.2f);
    To(6.0f);   // the second takes over, fading from 0.2
    // One second into a fade of two: 0.2 + 0.5 x (0.5 - 0.2) = 0.35. Starting from the game's
    // scale of 1.0 would give 0.75 instead.
    EXPECT_NEAR(g_xScales.back().first, 0.35f, 1e-5f);
}

// A fade of 2 s at 2 reached at 3.5 while catching up lasts 0.5 s; one
// already over while messages are held is not shown.
TEST_F(Tolva_Cutscene_Event_PlayTest, AFadeReachedLateIsShortened)
{
    // The last float is the duration, so the fade ends at 4 and has 0.5 s left at 3.5. The integer
    // word must follow the four floats, as words are told apart by position.
    Add(Event::KIND_FADE, 2.0f, {1.0f, 0.5f, 0.0f, 2.0f}).m_xWords.Add(1u);
    Start();
    m_pxCutscene->AdvanceToTime(3.5f);
    ASSERT_EQ(Tolva_FullScreenSFX_System::GetFadeType(), Tolva_FullScreenSFX_System::FADE_TO);
    EXPECT_FLOAT_EQ(Tolva_FullScreenSFX_System::GetFadeDuration(), 0.5f);
    // Removes the first play's fade, so the last check sees only what the second play does.
    Tolva_FullScreenSFX_System::CancelFade();
    Start();
    m_pxCutscene->m_bSuppressMessages = true;
    m_pxCutscene->AdvanceToTime(4.0f);
    EXPECT_FALSE(Tolva_FullScreenSFX_System::IsFadeActive());
}

// A loop-back at 10 looping to the event at 6: the events from 6 on fire
// again 4, 8, 12 s after their data times.
TEST_F(Tolva_Cutscene_Event_PlayTest, LoopBackReplaysTheStretchEachPassLater)
{
    // Added first to take index 0, where the loop target points, although the event at 2 comes
    // earlier in time.
    Event& rxStart = Add(Event::KIND_TEMPLATE_WRAPPER, 6.0f);
    Event& rxEarly = Add(Event::KIND_TEMPLATE_WRAPPER, 2.0f);
    Event& rxLoop = Add(Event::KIND_LOOP_BACK, 10.0f, {0.0f});
    rxLoop.m_iLoopTarget = 0;
    Start();
    To(6.0f);
    EXPECT_EQ(Fired(rxStart), 1);
    float const afLoops[] = {10.0f, 14.0f, 18.0f};
    for (int i = 0; i < 3; ++i)
    {
        // Reaching the loop-back moves the trigger times on by the loop length: in the first pass
        // the start goes from 6 to 10 and the loop-back from 10 to 14.
        To(afLoops[i]);
        EXPECT_FLOAT_EQ(rxStart.GetTriggerTime(), 6.0f + 4.0f * static_cast<float>(i + 1)) << i;
        EXPECT_FLOAT_EQ(rxLoop.GetTriggerTime(), 10.0f + 4.0f * static_cast<float>(i + 1)) << i;
        // A small step past the start's new time lets it fire again.
        To(afLoops[i] + 0.1f);
        EXPECT_EQ(Fired(rxStart), i + 2);
    }
    EXPECT_EQ(Fired(rxEarly), 1);   // before the loop's start: never again
    // The stored length began as 0 and was replaced by the distance to the target, 10 - 6 = 4.
    EXPECT_FLOAT_EQ(rxLoop.m_xWords.GetFloat(0), 4.0f);
}

// A loop target outside the table, or an emptied slot, is no target: the
// stored loop length places the start.
TEST_F(Tolva_Cutscene_Event_PlayTest, ALoopTargetOutsideTheTableIsNoTarget)
{
    // The table has three slots, so 7 is outside it, while 0 names the emptied one.
    for (int iTarget : {7, 0})
    {
        m_pxCutscene->m_xEvents.clear();
        m_pxCutscene->m_xEvents.emplace_back(nullptr);
        Event& rxMiddle = Add(Event::KIND_TEMPLATE_WRAPPER, 8.0f);
        Event& rxLoop = Add(Event::KIND_LOOP_BACK, 10.0f, {3.0f});
        rxLoop.m_iLoopTarget = iTarget;
        Start();
        To(10.0f);
        // The stored length of 3 puts the start at 10 - 3 = 7, so the event at 8 lies inside the
        // loop and moves to 11.
        EXPECT_FLOAT_EQ(rxMiddle.GetTriggerTime(), 11.0f) << iTarget;
        // With no target to measure from, the stored length must stay as it was.
        EXPECT_FLOAT_EQ(rxLoop.m_xWords.GetFloat(0), 3.0f) << iTarget;
    }
}
// A music event hands its stop-at-end flag to the cutscene; a later one
// without it takes the flag back.
TEST_F(Tolva_Cutscene_Event_PlayTest, MusicEventsSetTheCutscenesStopFlag)
{
    for (auto const& rxWords : {std::pair<float, unsigned int>{1.0f, 1u}, {2.0f, 0u}})
    {
        Event& rxMusic = Add(Event::KIND_MUSIC, rxWords.first);
        rxMusic.m_xWords.Add(0u);   // stop the music
        rxMusic.m_xWords.Add(rxWords.second);
    }
    Start();
    // The flag changes only when a music event fires, not when the play starts.
    EXPECT_FALSE(m_pxCutscene->m_bStopMusicAtEnd);
    To(1.5f);
    EXPECT_TRUE(m_pxCutscene->m_bStopMusicAtEnd);
    To(2.5f);
    EXPECT_FALSE(m_pxCutscene->m_bStopMusicAtEnd);
}
} // namespace tolva_cutscene_event_play_test
