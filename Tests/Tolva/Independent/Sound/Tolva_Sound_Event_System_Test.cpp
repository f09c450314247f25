/*
 * Exercises the sound event system, its handles, play decisions, fades and playback modes, against
 * fake voices and a clock that the tests move by hand. The fixture installs the fakes, builds
 * samples and events under fixed names, and looks voices up again by the hash of the sample's
 * name. A typical test sets fields on an event, plays it, ends voices or moves the listener, and
 * calls Frame so that one update acts on the change before the voices are read. Much of the state
 * is static (the event system, listener 0, the report list, the random generators), so tear-down
 * puts back what later tests rely on, and a test that changes other shared state restores it
 * itself.
 */
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"
#include "Tolva/Independent/Sound/Tolva_Audio_Systems_Manager.h"
#include "Tolva/Independent/Sound/Tolva_Phonon.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Mixer.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Mixer_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_Instance.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Random.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Sound/Tolva_Sound_Event_TestVoices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tolva_sound_event_test
{
namespace
{
// One call of the registry callback, reduced to what the tests compare: who played, and at what
// time on the clock that Frame drives.
struct Report
{
    unsigned int m_uGuid;
    float m_fTime;
};
std::vector<Report> g_xReports;

// Stands in as the sound registry. It drops position and the other arguments and stamps the call
// with the local unscaled time, so a report made during Frame carries the time that Frame has just
// set.
void Registry(unsigned int uGuid, Tolva_Vector_3 const*, unsigned int, float)
{
    g_xReports.push_back({uGuid, Tolva_Timers::GetLocalUnscaledTime()});
}
} // namespace

// Shared ground for the tests: the system starts empty at time zero with listener 0 active at the
// origin, so the length of a sound's position is also its distance to the listener.
class Tolva_Sound_Event_SystemTest : public ::testing::Test
{
protected:
    // The timers are reset so that they agree with m_fNow, which starts at 0 in each new fixture.
    // The fake voices are handed over before Initialise, so they are in place from the system's
    // first step.
    void SetUp() override
    {
        Tolva_Timers::Test_Reset();
        Tolva_Sound_Event_System::SetNeighbours(&m_xVoices);
        Tolva_Sound_Event_System::Initialise();
        Tolva_Audio_Listener* const pxListener = Tolva_Audio_System::GetListener(0);
        pxListener->SetActive(true);
        pxListener->SetPosition(Tolva_Vector_3());
        g_xReports.clear();
    }
    // Shutdown runs while the fake voices are still attached, and they are detached before the
    // fixture that owns them goes away. The statics are then put back, because a test may leave,
    // for instance, a speed of sound of -340.
    void TearDown() override
    {
        Tolva_Sound_Event_System::Shutdown();
        Tolva_Sound_Event_System::SetNeighbours(nullptr);
        Tolva_Sound_Event_System::SetSoundRegistry(nullptr, false);
        Tolva_Sound_Event_System::s_uDefaultMaxInstances = 0;
        Tolva_Sound_Event_System::s_fPosDelaySpeedOfSound = 340.0f;
        Tolva_Audio_System::GetListener(0)->SetActive(false);
        Tolva_Timers::Test_Reset();
        // A leak check for each test: after the shutdown no controller may still be in use,
        // whatever the test left playing.
        EXPECT_EQ(Tolva_Sound_Event_GetNumControllersInUse(), 0u);
    }

    // Makes a sample whose wave hash is the hash of its own name, which is why tests can find its
    // voice with Tolva_GetHashID(name). The exists flag is ignored, so a name may be asked for
    // twice; wave hash and looping are then simply set again.
    Tolva_Sound_Sample* Sample(char const* szName, bool bLooping = false)
    {
        bool bExists = false;
        Tolva_Sound_Sample* const pxSample = Tolva_Sound_Event_Storage::CreateSample(szName, bExists);
        pxSample->m_uWaveHash = Tolva_GetHashID(szName);
        pxSample->m_bLooping = bLooping;
        return pxSample;
    }
    // Makes an event with the given sounds and no fade-out, so that stopping with the event's own
    // fade is immediate unless a test sets m_fFadeOutTime afterwards.
    Tolva_Sound_Event* Event(char const* szName, std::vector<Tolva_Sound_Playable const*> xSounds, int iType = TOLVA_SOUND_PLAYBACK_RANDOM)
    {
        bool bExists = false;
        Tolva_Sound_Event* const pxEvent = Tolva_Sound_Event_Storage::CreateEvent(szName, bExists, 0);
        pxEvent->m_xSounds = std::move(xSounds);
        // Going through CYCLE makes the next call a real change of type even if the event already
        // had iType. A shuffle draws its order on that change, so the sounds have to be in place
        // before this line.
        pxEvent->SetPlaybackType(TOLVA_SOUND_PLAYBACK_CYCLE);
        pxEvent->SetPlaybackType(iType);
        pxEvent->m_fFadeOutTime = 0.0f;
        pxEvent->m_uMixerChannelHash = 0xBF8D2A62u;
        return pxEvent;
    }
    // One frame of dt seconds (game time at scale 1), then the update.
    void Frame(float fSeconds = 0.05f)
    {
        // All the clocks move before Update, so the update sees one consistent time. Tests count
        // on the step being exact: a fade of 0.1 s is half done after Frame(0.05f).
        Tolva_TimersTestAccess::SetFrameTime(fSeconds);
        Tolva_TimersTestAccess::SetGameTime(fSeconds);
        m_fNow += fSeconds;
        Tolva_TimersTestAccess::SetLocalUnscaledTime(m_fNow);
        // Adding 0.5 rounds to the nearest millisecond. Without it a sum that lands just under 150
        // ms through float error would be cut down to 149.
        Tolva_TimersTestAccess::SetMilliSecondsSinceStart(static_cast<uint32_t>(m_fNow * 1000.0f + 0.5f));
        Tolva_Sound_Event_System::Update();
    }
    static int Play(Tolva_Sound_Event const* pxEvent, Tolva_Vector_3 const* pxPosition = nullptr)
    {
        // A refused play does not write the handle, so the -1 set here is what tells the caller
        // that the play was refused.
        int iHandle = -1;
        Tolva_Sound_Event_System::PlayEvent(pxEvent, &iHandle, pxPosition, 1.0f, 999u, 1.0f);
        return iHandle;
    }

    FakeVoices m_xVoices;
    float m_fNow = 0.0f;
};

// ---------------------------------------------------------------- handles

TEST_F(Tolva_Sound_Event_SystemTest, RefusedPlaysLeaveTheHandleAndNeutralAnswersOutsideThePool)
{
    Tolva_Sound_Event* const pxEvent = Event("Handles.Event", {Sample("Handles.Wave")});
    int iHandle = 7;
    // The 7 is a marker no call here should write: a refused PlayEvent keeps its hands off the
    // handle, unlike PrepareEvent, which writes -1 when it refuses.
    Tolva_Sound_Event_System::PlayEvent(nullptr, &iHandle, nullptr, 1.0f, 999u, 1.0f);
    EXPECT_EQ(iHandle, 7);
    // A play asked for while the audio update runs.
    struct DuringUpdate final : Tolva_Audio_Systems_Manager::Neighbours
    {
        // Called by the manager for each step in place of running it. The step's function is not
        // called here, so the one thing that happens during the sound event step is the play
        // attempt.
        void Run(char const* szStep, void (*)()) override
        {
            // The name is compared as a std::string because comparing two char pointers would
            // compare addresses, not text.
            if (std::string(szStep) == "Tolva_Sound_Event_System::Update")
                Tolva_Sound_Event_System::PlayEvent(m_pxEvent, m_piHandle, nullptr, 1.0f, 999u, 1.0f);
        }
        void SetOcclusionUpdates(bool) override {}
        Tolva_Sound_Event const* m_pxEvent = nullptr;
        int* m_piHandle = nullptr;
    } xDuring;
    xDuring.m_pxEvent = pxEvent;
    xDuring.m_piHandle = &iHandle;
    Tolva_Audio_Systems_Manager::SetNeighbours(&xDuring);
    Tolva_Audio_Systems_Manager::Update(Tolva_Audio_Systems_Manager::kuUpdateSoundEvents, false);
    // The manager holds a plain pointer to xDuring, a local of this test, so it is taken away as
    // soon as the update is over.
    Tolva_Audio_Systems_Manager::SetNeighbours(nullptr);
    EXPECT_EQ(iHandle, 7);
    // Handle 0 is the first one a fresh pool gives out, so this also shows that the two refused
    // plays did not use up a slot.
    EXPECT_EQ(Play(pxEvent), 0);

    // Handles outside 0-299 never reach the pool.
    for (int iBad : {-1, -2, 300, 1000000})
    {
        // Getters answer with a neutral value for such handles: false, a hash of 0, a volume scale
        // of 1 and a radius of 0. The setters below must simply return.
        EXPECT_FALSE(Tolva_Sound_Event_System::IsPlaying(iBad)) << iBad;
        EXPECT_FALSE(Tolva_Sound_Event_System::IsLooping(iBad)) << iBad;
        EXPECT_EQ(Tolva_Sound_Event_System::GetSoundEventHashID(iBad), 0u) << iBad;
        EXPECT_EQ(Tolva_Sound_Event_System::GetVolumeScale(iBad), 1.0f) << iBad;
        EXPECT_EQ(Tolva_Sound_Event_System::GetOuterRadius(iBad), 0.0f) << iBad;
        Tolva_Sound_Event_System::UpdatePosition(iBad, Tolva_Vector_3(1.0f, 0.0f, 0.0f));
        Tolva_Sound_Event_System::SetVolumeScale(iBad, 0.5f);
        Tolva_Sound_Event_System::ReleaseActiveEventHandle(iBad);
        // Stop takes the handle by reference and sets it to -1 even when it was out of range, so a
        // copy is passed.
        int iCopy = iBad;
        Tolva_Sound_Event_System::Stop(iCopy, 0.0f, true);
        EXPECT_EQ(iCopy, -1);
    }
    unsigned int uInUse = 0, uMax = 0;
    Tolva_Sound_Event_System::GetActiveEvents(uInUse, uMax);
    // One slot is in use, that of the play which returned 0. None of the calls with bad handles
    // took a slot or freed one.
    EXPECT_EQ(uInUse, 1u);
    EXPECT_EQ(uMax, 300u);
}

TEST_F(Tolva_Sound_Event_SystemTest, ThePoolHoldsThreeHundredAndHandsTheLastReleasedFirst)
{
    Tolva_Sound_Event* const pxEvent = Event("Pool.Event", {Sample("Pool.Wave")});
    // The limits that would refuse a play earlier are lifted: 1000 instances for the event, and 64
    // free voices, which is above the point where the voice budget is looked at. What remains is
    // the pool's own size.
    pxEvent->m_uMaxInstances = 1000;
    m_xVoices.m_iFree = 64;
    std::vector<int> xHandles;
    for (int i = 0; i < 300; ++i)
        xHandles.push_back(Play(pxEvent));
    // A fresh pool hands out its slots in rising order, 0 to 299. Each play gets a handle even
    // though the fake can supply no more than 96 live voices, so holding a handle does not prove
    // that a voice is sounding.
    EXPECT_EQ(xHandles.front(), 0);
    EXPECT_EQ(xHandles.back(), 299);
    EXPECT_EQ(Play(pxEvent), -1);

    Tolva_Sound_Event_System::FinishedWithHandle(xHandles[10]);
    EXPECT_EQ(xHandles[10], -1);
    // A one-shot given back plays on; it is released when it ends.
    EXPECT_TRUE(Tolva_Sound_Event_System::IsPlaying(10));
    // Slot 10 has no owner any more but is still sounding, so the pool is still full and the play
    // is refused.
    EXPECT_EQ(Play(pxEvent), -1);
    // With no fade a stop frees the slot at once, without a frame in between. The free slots work
    // as a stack: 20 goes back, then 30, so the next plays get 30 and then 20.
    Tolva_Sound_Event_System::Stop(xHandles[20], 0.0f, false);
    Tolva_Sound_Event_System::Stop(xHandles[30], 0.0f, false);
    EXPECT_EQ(Play(pxEvent), 30);
    EXPECT_EQ(Play(pxEvent), 20);
}

// The frame's update leaves held idle instances alone; playing one or giving
// its handle back brings it into the update again.
TEST_F(Tolva_Sound_Event_SystemTest, HeldIdleInstancesAreUpdatedAgainOncePlayedOrGivenBack)
{
    Tolva_Sound_Event* const pxEvent = Event("Asleep.Event", {Sample("Asleep.Wave")});
    pxEvent->m_uMaxInstances = 1000;
    unsigned int const uWave = Tolva_GetHashID("Asleep.Wave");
    unsigned int uInUse = 0, uMaximum = 0;
    int iPrepared = -1;
    // Preparing takes a slot and a handle but starts nothing, which gives an instance that is held
    // and idle from the beginning.
    Tolva_Sound_Event_System::PrepareEvent(pxEvent, &iPrepared, nullptr, 999u);
    ASSERT_NE(iPrepared, -1);
    int iPlayed = Play(pxEvent);
    ASSERT_NE(iPlayed, -1);
    for (int i = 0; i < 3; ++i)
        Frame();
    // The prepared one, played after frames in which it was idle, ends with its voice.
    Tolva_Sound_Event_System::PlayPreparedEvent(iPrepared, nullptr);
    EXPECT_TRUE(Tolva_Sound_Event_System::IsPlaying(iPrepared));
    // Both instances play the same wave, so this ends the voice of each. The frame after it is
    // where the instances notice and stop counting as playing.
    m_xVoices.EndAll(uWave);
    Frame();
    EXPECT_FALSE(Tolva_Sound_Event_System::IsPlaying(iPrepared));
    EXPECT_FALSE(Tolva_Sound_Event_System::IsPlaying(iPlayed));
    for (int i = 0; i < 3; ++i)
        Frame();
    Tolva_Sound_Event_System::GetActiveEvents(uInUse, uMaximum);
    EXPECT_EQ(uInUse, 2u);  // both ended, both still held
    // Given back after frames in which it was idle: the next update releases it.
    int const iGivenBack = iPlayed;
    Tolva_Sound_Event_System::FinishedWithHandle(iPlayed);
    Frame();
    Tolva_Sound_Event_System::GetActiveEvents(uInUse, uMaximum);
    EXPECT_EQ(uInUse, 1u);
    // Its handle comes back first and plays as a new one.
    int iAgain = Play(pxEvent);
    // The slot just released is on top of the free ones, so the same number returns. The checks
    // below make sure that the reused instance is updated normally and has not kept the idle state
    // of its previous use.
    EXPECT_EQ(iAgain, iGivenBack);
    Frame();
    EXPECT_TRUE(Tolva_Sound_Event_System::IsPlaying(iAgain));
    m_xVoices.EndAll(uWave);
    Frame();
    EXPECT_FALSE(Tolva_Sound_Event_System::IsPlaying(iAgain));
    // Both instances have already ended but are still held. Stopping such a handle frees its slot
    // straight away, so the count drops to 0 without another frame.
    Tolva_Sound_Event_System::Stop(iAgain, 0.0f, false);
    Tolva_Sound_Event_System::Stop(iPrepared, 0.0f, false);
    Tolva_Sound_Event_System::GetActiveEvents(uInUse, uMaximum);
    EXPECT_EQ(uInUse, 0u);
}

// ---------------------------------------------------------------- the play decision

TEST_F(Tolva_Sound_Event_SystemTest, GroupLimitsStealByMode)
{
    // Two members fill a group with a limit of two, then a third play is tried. As far as the rows
    // show, mode 0 takes the oldest, 1 refuses, 2 takes the farthest and 7 lets the play through
    // without stopping anyone.
    struct Case
    {
        char const* m_szName;
        int m_iStealMode;
        bool m_bListener;
        float m_fAge; // how long the two playing members have played
        bool m_bThirdPlays;
        // An index into the two members. With -1 the comparison below matches neither of them, so
        // both are expected to go on playing.
        int m_iStopped; // which member stopped (-1 none)
    };
    Case const axCases[] = {
        {"refuse", 1, true, 1.0f, false, -1},
        {"oldest past 0.1 s", 0, true, 1.0f, true, 0},
        {"all younger than 0.1 s", 0, true, 0.05f, false, -1},
        {"farthest, listener inactive: the first", 2, false, 1.0f, true, 0},
        {"farthest", 2, true, 1.0f, true, 1},
        {"other modes play", 7, true, 1.0f, true, -1},
    };
    for (Case const& rxCase : axCases)
    {
        // Each row gets an event of its own, and so a group of its own that starts empty, while
        // the wave is shared.
        std::string const xName = std::string("Steal.") + rxCase.m_szName;
        Tolva_Sound_Event* const pxEvent = Event(xName.c_str(), {Sample("Steal.Wave")});
        pxEvent->m_uMaxInstances = 2;
        pxEvent->m_iStealMode = rxCase.m_iStealMode;
        // An earlier row may have switched the listener off, so it is on again while the two
        // members start. The row's own setting is applied just before the third play.
        Tolva_Audio_System::GetListener(0)->SetActive(true);
        // From the listener at the origin the members are 1 and 9 away, so the farthest is member
        // 1. With the listener inactive there is no distance to compare and member 0 is taken.
        Tolva_Vector_3 const axWhere[2] = {Tolva_Vector_3(1.0f, 0.0f, 0.0f), Tolva_Vector_3(9.0f, 0.0f, 0.0f)};
        int aiHandles[2] = {Play(pxEvent, &axWhere[0]), Play(pxEvent, &axWhere[1])};
        // Both members age by the same amount. At 1.0 s they are past the 0.1 s threshold and may
        // be stolen; at 0.05 s they are too young, so mode 0 finds nobody to stop and the third
        // play is refused.
        Frame(rxCase.m_fAge);
        Tolva_Audio_System::GetListener(0)->SetActive(rxCase.m_bListener);
        int const iThird = Play(pxEvent);
        EXPECT_EQ(iThird != -1, rxCase.m_bThirdPlays) << rxCase.m_szName;
        // This check needs the third play to have a slot other than the stolen member's, otherwise
        // the old number would report the new sound as playing.
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(Tolva_Sound_Event_System::IsPlaying(aiHandles[i]), i != rxCase.m_iStopped) << rxCase.m_szName << " member " << i;
        Tolva_Sound_Event_System::Stop(aiHandles[0], 0.0f, false);
        Tolva_Sound_Event_System::Stop(aiHandles[1], 0.0f, false);
        int iCopy = iThird;
        Tolva_Sound_Event_System::Stop(iCopy, 0.0f, false);
        // The group must be empty again after the stops, including the member that was stolen
        // earlier and has now been stopped a second time through its old handle.
        EXPECT_EQ(Tolva_Sound_Event_System::GetNumActiveInstances(pxEvent->GetHash()), 0u) << rxCase.m_szName;
    }
}

TEST_F(Tolva_Sound_Event_SystemTest, AGroupTracksThirtyTwoSoALimitOfFortyIsNeverReached)
{
    Tolva_Sound_Event* const pxEvent = Event("Forty.Event", {Sample("Forty.Wave")});
    // The limit is compared with the number of tracked members, and that number stops at 32. Since
    // 32 is below 40 the limit never bites: all 50 plays succeed while the group still reports 32.
    pxEvent->m_uMaxInstances = 40;
    m_xVoices.m_iFree = 64;
    int iPlayed = 0;
    for (int i = 0; i < 50; ++i)
        iPlayed += Play(pxEvent) != -1 ? 1 : 0;
    EXPECT_EQ(iPlayed, 50);
    EXPECT_EQ(Tolva_Sound_Event_System::GetNumActiveInstances(pxEvent->GetHash()), 32u);
}

TEST_F(Tolva_Sound_Event_SystemTest, TheVoiceBudgetStealsLowerPriorities)
{
    Tolva_Sound_Event* const pxLow = Event("Budget.Low", {Sample("Budget.LowWave")});
    // The other event keeps its default priority, which has to be higher than 10 for these
    // instances to count as ones it may take voices from.
    pxLow->m_ucPriority = 10;
    pxLow->m_uMaxInstances = 100;
    std::vector<Tolva_Sound_Playable const*> xFive;
    for (char const* szWave : {"Budget.A", "Budget.B", "Budget.C", "Budget.D", "Budget.E"})
        xFive.push_back(Sample(szWave));
    Tolva_Sound_Event* const pxFive = Event("Budget.Five", xFive, TOLVA_SOUND_PLAYBACK_SIMULTANEOUS);

    // The five-sound event needs five voices. With 3 free it is 2 short: three low instances leave
    // one after two are stopped, while a single one is stopped and the play is still refused,
    // because one voice is not enough. A refusal can therefore still cost the lower priorities
    // their sounds.
    struct Case
    {
        int m_iFree;
        int m_iLowPlaying;
        bool m_bPlays;
        int m_iLowLeft;
    };
    Case const axCases[] = {
        {32, 3, true, 3}, // 32 free: no check at all
        {3, 3, true, 1},  // 2 lower-priority instances stopped
        {3, 1, false, 0}, // only 1 could be stopped: refused
        {5, 2, true, 2},  // enough free voices
    };
    for (Case const& rxCase : axCases)
    {
        // The low-priority plays start with plenty of free voices, so the budget cannot refuse
        // them. The row's own number is set after that, just before the decision being tested.
        m_xVoices.m_iFree = 64;
        std::vector<int> xLow;
        for (int i = 0; i < rxCase.m_iLowPlaying; ++i)
            xLow.push_back(Play(pxLow));
        m_xVoices.m_iFree = rxCase.m_iFree;
        // The question asked beforehand has to agree with what the play on the following lines
        // really does.
        EXPECT_EQ(Tolva_Sound_Event_System::ShouldCullEvent(pxFive, nullptr, 0), !rxCase.m_bPlays) << rxCase.m_iFree;
        int iFive = Play(pxFive);
        EXPECT_EQ(iFive != -1, rxCase.m_bPlays) << rxCase.m_iFree;
        int iLeft = 0;
        for (int iHandle : xLow)
            iLeft += Tolva_Sound_Event_System::IsPlaying(iHandle) ? 1 : 0;
        EXPECT_EQ(iLeft, rxCase.m_iLowLeft) << rxCase.m_iFree;
        // Taken by reference because Stop writes -1 into each handle, including those whose
        // instances the budget has already stopped.
        for (int& riHandle : xLow)
            Tolva_Sound_Event_System::Stop(riHandle, 0.0f, false);
        Tolva_Sound_Event_System::Stop(iFive, 0.0f, false);
    }
}

TEST_F(Tolva_Sound_Event_SystemTest, DistanceProbabilityAndRetriggerCull)
{
    Tolva_Sound_Event* const pxEvent = Event("Cull.Event", {Sample("Cull.Wave")});
    pxEvent->m_fMaxOuterRadius = 10.0f;
    Tolva_Vector_3 const xNear(5.0f, 0.0f, 0.0f), xFar(20.0f, 0.0f, 0.0f);
    // The listener is at the origin and the radius is 10, so 5 is near enough and 20 is culled.
    // Without a position there is no distance to test and the event passes.
    EXPECT_FALSE(Tolva_Sound_Event_System::ShouldCullEvent(pxEvent, &xNear, 0));
    EXPECT_TRUE(Tolva_Sound_Event_System::ShouldCullEvent(pxEvent, &xFar, 0));
    EXPECT_FALSE(Tolva_Sound_Event_System::ShouldCullEvent(pxEvent, nullptr, 0));
    // A probability of 0 culls whatever the draw gives. It goes back to 100 before the retrigger
    // part, so that chance plays no role there.
    pxEvent->m_ucPlayProbability = 0;
    EXPECT_TRUE(Tolva_Sound_Event_System::ShouldCullEvent(pxEvent, nullptr, 0));
    pxEvent->m_ucPlayProbability = 100;
    pxEvent->m_fMinRetriggerInterval = 0.5f;
    // The clock is moved to 1.0 so the first play is well clear of time zero. The second comes at
    // the same instant and is inside the 0.5 s interval; the third, at 1.6, is 0.6 s after the
    // first and is let through.
    Frame(1.0f);
    int iFirst = Play(pxEvent);
    EXPECT_NE(iFirst, -1);
    EXPECT_EQ(Play(pxEvent), -1);
    Frame(0.6f);
    int iSecond = Play(pxEvent);
    EXPECT_NE(iSecond, -1);
    Tolva_Sound_Event_System::Stop(iFirst, 0.0f, false);
    Tolva_Sound_Event_System::Stop(iSecond, 0.0f, false);
}

// ---------------------------------------------------------------- releases and reports

TEST_F(Tolva_Sound_Event_SystemTest, StopWithTheEventsFadeReleasesWhenTheFadeEnds)
{
    Tolva_Sound_Event* const pxEvent = Event("Fade.Event", {Sample("Fade.Wave", true)});
    pxEvent->m_bEndless = true;
    pxEvent->m_fFadeOutTime = 0.1f;
    int iHandle = Play(pxEvent);
    // Stop sets iHandle to -1 at once, but the instance keeps its slot until the fade is over. The
    // number is kept to ask about it in the meantime.
    int const iNumber = iHandle;
    Frame();
    // A fade of -1 means the event's own, here 0.1 s. After 0.05 s the volume is 1 - 0.05 / 0.1 =
    // 0.5 and the slot is still taken; after 0.11 s the fade is over, and slot and voice are both
    // gone.
    Tolva_Sound_Event_System::Stop(iHandle, -1.0f, true);
    EXPECT_EQ(iHandle, -1);
    EXPECT_TRUE(Tolva_Sound_Event_System::IsPlaying(iNumber));
    unsigned int uInUse = 0, uMax = 0;
    Frame(0.05f);
    Tolva_Sound_Event_System::GetActiveEvents(uInUse, uMax);
    EXPECT_EQ(uInUse, 1u);
    EXPECT_NEAR(m_xVoices.Find(Tolva_GetHashID("Fade.Wave"))->GetVolume(false), 0.5f, 1e-4f);
    Frame(0.06f);
    Tolva_Sound_Event_System::GetActiveEvents(uInUse, uMax);
    EXPECT_EQ(uInUse, 0u);
    EXPECT_EQ(m_xVoices.CountLive(), 0u);
}

TEST_F(Tolva_Sound_Event_SystemTest, GivingBackAHandleStopsEndlessAndLetsOneShotsFinish)
{
    Tolva_Sound_Event* const pxOneShot = Event("Give.OneShot", {Sample("Give.Shot")});
    Tolva_Sound_Event* const pxLoop = Event("Give.Loop", {Sample("Give.Loop", true)});
    pxLoop->m_bEndless = true;
    int iShot = Play(pxOneShot), iLoop = Play(pxLoop);
    int const iShotNumber = iShot;
    Tolva_Sound_Event_System::FinishedWithHandle(iShot);
    Tolva_Sound_Event_System::FinishedWithHandle(iLoop);
    // Checked before any frame has run: giving back the endless event's handle stops it
    // immediately, its fade being 0, while the one-shot keeps its voice.
    EXPECT_EQ(m_xVoices.CountLive(), 1u);
    Frame();
    EXPECT_TRUE(Tolva_Sound_Event_System::IsPlaying(iShotNumber));
    m_xVoices.EndAll(Tolva_GetHashID("Give.Shot"));
    Frame();
    unsigned int uInUse = 0, uMax = 0;
    Tolva_Sound_Event_System::GetActiveEvents(uInUse, uMax);
    EXPECT_EQ(uInUse, 0u);
    // An endless event played without a handle plays until the reset.
    Tolva_Sound_Event_System::PlayEvent(pxLoop, nullptr, nullptr, 1.0f, 999u, 1.0f);
    Frame();
    Tolva_Sound_Event_System::GetActiveEvents(uInUse, uMax);
    EXPECT_EQ(uInUse, 1u);
    Tolva_Sound_Event_System::Reset();
    Tolva_Sound_Event_System::GetActiveEvents(uInUse, uMax);
    EXPECT_EQ(uInUse, 0u);
}

TEST_F(Tolva_Sound_Event_SystemTest, ALoopIsReportedToTheRegistryEveryTwoSeconds)
{
    Tolva_Sound_Event_System::SetSoundRegistry(&Registry, true);
    Tolva_Sound_Event* const pxEvent = Event("Registry.Loop", {Sample("Registry.Wave", true)});
    pxEvent->m_bEndless = true;
    Tolva_Vector_3 const xWhere(1.0f, 0.0f, 0.0f);
    int iHandle = -1;
    Tolva_Sound_Event_System::PlayEvent(pxEvent, &iHandle, &xWhere, 1.0f, 42u, 1.0f);
    // The play itself makes the first report, at time 0, before any frame has run.
    ASSERT_EQ(g_xReports.size(), 1u);
    // 140 frames of 0.05 s make 7 s. With reports at 0, 2, 4 and 6 that gives four, the next one
    // not being due until 8.
    for (int i = 0; i < 140; ++i)
    {
        Frame(0.05f);
        Tolva_Sound_Event_System::UpdatePosition(iHandle, xWhere);
    }
    ASSERT_EQ(g_xReports.size(), 4u);
    // Report 0 is the play itself and is skipped. A report can be made no sooner than the frame
    // that notices it is due, so the tolerance is one frame of 0.05 s plus some room for rounding.
    for (size_t u = 1; u < 4; ++u)
        EXPECT_NEAR(g_xReports[u].m_fTime, 2.0f * static_cast<float>(u), 0.06f) << u;
    Tolva_Sound_Event_System::Stop(iHandle, 0.0f, false);
}

// ---------------------------------------------------------------- playback

TEST_F(Tolva_Sound_Event_SystemTest, ShuffleOfTwoNeverRepeats)
{
    Tolva_Sound_Event* const pxEvent = Event("Shuffle.Event", {Sample("Shuffle.A"), Sample("Shuffle.B")}, TOLVA_SOUND_PLAYBACK_SHUFFLE);
    // Starts as null so that the first choice has nothing to repeat. With two sounds, never
    // repeating means strict alternation, so a newly drawn order that began with the sound just
    // chosen would fail here.
    Tolva_Sound_Playable const* pxLast = nullptr;
    for (int i = 0; i < 40; ++i)
    {
        Tolva_Sound_Playable const* const pxChosen = pxEvent->GetPlayableSound();
        EXPECT_NE(pxChosen, pxLast) << i;
        pxLast = pxChosen;
    }
}

TEST_F(Tolva_Sound_Event_SystemTest, AFadeInReachesFullVolumeAfterItsTime)
{
    Tolva_Sound_Event* const pxEvent = Event("FadeIn.Event", {Sample("FadeIn.Wave", true)});
    pxEvent->m_fFadeInTime = 0.5f;
    int iHandle = Play(pxEvent);
    FakeVoice* const pxVoice = m_xVoices.Find(Tolva_GetHashID("FadeIn.Wave"));
    ASSERT_NE(pxVoice, nullptr);
    EXPECT_TRUE(pxVoice->m_bStarted);
    // The voice is already running at volume 0, since a fade-in does not hold back the start.
    // After 0.25 s of 0.5 s the volume is 0.5.
    EXPECT_EQ(pxVoice->GetVolume(false), 0.0f);
    Frame(0.25f);
    EXPECT_NEAR(pxVoice->GetVolume(false), 0.5f, 1e-4f);
    Frame(0.25f);
    // This frame goes past the end of the fade, so that rounding in the two quarter-second steps
    // cannot leave the volume just short of 1.
    Frame(0.05f);
    EXPECT_NEAR(pxVoice->GetVolume(false), 1.0f, 1e-4f);
    Tolva_Sound_Event_System::Stop(iHandle, 0.0f, false);
}

// Each sound of a simultaneous event draws, in the order of the sounds: the
// automatic stop (when the event has one), the event's volume, pitch and
// delay, the start offset, then whatever its voice's set-up draws (a random
// spatial source: two).
TEST_F(Tolva_Sound_Event_SystemTest, SimultaneousSoundsDrawInTheOrderOfTheSounds)
{
    // The plain row makes four draws for each sound: volume, pitch, delay and start offset, so
    // pitch has index 1. An automatic stop is drawn ahead of them, which makes five and moves
    // pitch to 2. The random source adds two at the end, making seven and leaving pitch at 2.
    struct Case
    {
        char const* m_szName;
        bool m_bAutoStop;
        int m_iSpatialSource;
        unsigned int m_uPerSound; // draws per sound
        unsigned int m_uPitch;    // which of them is the pitch
    };
    Case const axCases[] = {
        {"plain", false, TOLVA_AUDIO_SPATIAL_SOURCE_POSITION, 4, 1},
        {"automatic stop", true, TOLVA_AUDIO_SPATIAL_SOURCE_POSITION, 5, 2},
        {"random spatial source", true, TOLVA_AUDIO_SPATIAL_SOURCE_RANDOM_AROUND_LISTENER, 7, 2},
    };
    for (Case const& rxCase : axCases)
    {
        std::string const xName = std::string("Draws.") + rxCase.m_szName;
        std::string const axWaves[3] = {xName + ".a", xName + ".b", xName + ".c"};
        Tolva_Sound_Event* const pxEvent =
            Event(xName.c_str(), {Sample(axWaves[0].c_str()), Sample(axWaves[1].c_str()), Sample(axWaves[2].c_str())},
                  TOLVA_SOUND_PLAYBACK_SIMULTANEOUS);
        pxEvent->m_fPitchMin = 0.5f;
        pxEvent->m_fPitchMax = 1.5f;
        // A range of 0 to 0 counts as no automatic stop and costs no draw, which is what separates
        // four draws from five.
        pxEvent->m_fAutoStopMin = rxCase.m_bAutoStop ? 2.0f : 0.0f;
        pxEvent->m_fAutoStopMax = rxCase.m_bAutoStop ? 4.0f : 0.0f;
        pxEvent->m_iSpatialSource = rxCase.m_iSpatialSource;
        // A second generator with the same seeds predicts the sequence. It is filled before the
        // play and never touches the system's own generator.
        Tolva_Sound_Random::GetGenerator().Seed(0x12345678u, 0x9ABCDEF0u);
        Tolva_RandomGenerator xExpected(0x12345678u, 0x9ABCDEF0u);
        // Room for the longest row: 3 sounds with 7 draws each.
        float afUnit[21];
        for (float& rfUnit : afUnit)
            rfUnit = xExpected.GetUnitFloat();
        int iHandle = Play(pxEvent);
        ASSERT_NE(iHandle, -1) << rxCase.m_szName;
        for (unsigned int u = 0; u < 3; ++u)
        {
            FakeVoice const* const pxVoice = m_xVoices.Find(Tolva_GetHashID(axWaves[u].c_str()));
            ASSERT_NE(pxVoice, nullptr) << rxCase.m_szName;
            // Sound u begins at u times the draws per sound; the last sound of the random row
            // reads index 2 * 7 + 2 = 16. The comparison is exact, so a draw added, dropped or
            // moved anywhere before a pitch shows up here.
            EXPECT_EQ(pxVoice->RawPitch(), 0.5f + 1.0f * afUnit[u * rxCase.m_uPerSound + rxCase.m_uPitch]) << rxCase.m_szName << " sound " << u;
        }
        Tolva_Sound_Event_System::Stop(iHandle, 0.0f, false);
    }
}

// Every draw of a sound comes from the sound generator: a play's own draws
// (the random choice, the play probability, the volume, pitch and delay,
// the automatic stop and start offset, a random spatial source's two), a
// sequence's next sample started by the update, and an emitter's play from
// the update. The shared generator is left as it was, and whatever it drew
// before (as the main thread's frame does beside the audio update) the
// sounds play alike.
TEST_F(Tolva_Sound_Event_SystemTest, SoundsDrawFromTheSoundGeneratorAlone)
{
    Tolva_Sound_Event* const pxRandom =
        Event("OwnDraws.Random", {Sample("OwnDraws.A"), Sample("OwnDraws.B"), Sample("OwnDraws.C")}, TOLVA_SOUND_PLAYBACK_RANDOM);
    pxRandom->m_fPitchMin = 0.5f;
    pxRandom->m_fPitchMax = 1.5f;
    pxRandom->m_fAutoStopMin = 2.0f;
    pxRandom->m_fAutoStopMax = 4.0f;
    // Some plays will be refused at 70 percent. Which ones depends on the draws, so the refusals
    // also have to come out the same in each pass.
    pxRandom->m_ucPlayProbability = 70;
    pxRandom->m_iSpatialSource = TOLVA_AUDIO_SPATIAL_SOURCE_RANDOM_AROUND_LISTENER;
    Tolva_Sound_Event* const pxShuffled =
        Event("OwnDraws.Shuffled", {Sample("OwnDraws.D"), Sample("OwnDraws.E"), Sample("OwnDraws.F")}, TOLVA_SOUND_PLAYBACK_SHUFFLE);
    Tolva_Sound_Event* const pxSequence =
        Event("OwnDraws.Sequence", {Sample("OwnDraws.G"), Sample("OwnDraws.H")}, TOLVA_SOUND_PLAYBACK_SEQUENTIAL);
    pxSequence->m_fPitchMin = 0.5f;
    pxSequence->m_fPitchMax = 1.5f;
    Tolva_Sound_Event* const pxEmitted = Event("OwnDraws.Emitted", {Sample("OwnDraws.I", true)});
    pxEmitted->m_fPitchMin = 0.5f;
    pxEmitted->m_fPitchMax = 1.5f;
    // What played: each voice's wave and pitch, in the order they started.
    auto const fnPlay = [&](unsigned int uSharedSteps) {
        // The sound generator starts each pass from the same seeds. The shared one is moved on by
        // a different number of steps each time, so a sound that drew from it would differ between
        // passes.
        Tolva_Sound_Random::GetGenerator().Seed(0x2468ACE1u, 0x13579BDFu);
        Tolva_Random::s_xSharedGenerator.Seed(0x0BADF00Du, 0x600DCAFEu);
        for (unsigned int u = 0; u < uSharedSteps; ++u)
            Tolva_Random::s_xSharedGenerator.Step();
        // Each pass starts the events afresh (the shuffle's order is drawn anew).
        for (Tolva_Sound_Event* pxEvent : {pxRandom, pxShuffled, pxSequence, pxEmitted})
        {
            // The events remember these between plays, and the test's clock runs on from pass to
            // pass. Leftovers from one pass could change the next for reasons unrelated to the
            // generators.
            pxEvent->m_uLastChosenSound = 0;
            pxEvent->m_fLastPlayTime = 0.0f;
        }
        pxShuffled->SetPlaybackType(TOLVA_SOUND_PLAYBACK_CYCLE);
        pxShuffled->SetPlaybackType(TOLVA_SOUND_PLAYBACK_SHUFFLE);
        // Copied after the extra steps, so the comparison at the end of the pass shows whether the
        // sounds themselves moved the shared generator.
        Tolva_RandomGenerator const xShared = Tolva_Random::s_xSharedGenerator;
        std::vector<std::pair<unsigned int, float>> xPlayed;
        auto const fnTake = [&]() {
            for (FakeVoice& rxVoice : m_xVoices.m_axVoices)
                if (rxVoice.m_bInUse && rxVoice.m_bPlaying)
                {
                    xPlayed.emplace_back(rxVoice.m_uWave, rxVoice.RawPitch());
                    // Clearing the flag ends the sound, and the Frame below then lets the system
                    // react. It also keeps the voice from being recorded again by the next call.
                    // Recording has to come before that Frame, since the update may start new
                    // sounds.
                    rxVoice.m_bPlaying = false;
                }
            Frame();
        };
        for (int i = 0; i < 6; ++i)
        {
            for (Tolva_Sound_Event const* pxEvent : {pxRandom, pxShuffled})
            {
                int iHandle = Play(pxEvent);
                // The handle is given back at once, so each one-shot frees its own slot when it
                // ends. It can be -1 here if the play was refused.
                Tolva_Sound_Event_System::FinishedWithHandle(iHandle);
            }
            fnTake();
        }
        int iSequence = Play(pxSequence);
        // Records the first sample and ends it; the Frame inside then starts the second one, which
        // the next call records.
        fnTake();
        fnTake(); // the update started the second sample
        Tolva_Sound_Event_System::FinishedWithHandle(iSequence);
        Tolva_Phonon xPhonon(78u);
        xPhonon.m_pxEvent = pxEmitted;
        xPhonon.m_fInnerRadius = 1.0f;
        xPhonon.m_fOuterRadius = 8.0f;
        int iEmitter = Tolva_Sound_Event_System::CreatePhononInstance(&xPhonon);
        Tolva_Sound_Event_System::TriggerPhononInstanceEventPlay(iEmitter, &xPhonon);
        fnTake();
        // Stopped here because the phonon is a local of the pass and its looping sound should not
        // run on into the next one.
        Tolva_Sound_Event_System::Stop(iEmitter, 0.0f, false);
        EXPECT_EQ(Tolva_Random::s_xSharedGenerator.m_uX, xShared.m_uX) << uSharedSteps;
        EXPECT_EQ(Tolva_Random::s_xSharedGenerator.m_uY, xShared.m_uY) << uSharedSteps;
        return xPlayed;
    };
    auto const xFirst = fnPlay(0);
    // Six shuffled plays, two sequence samples and one emitted sound make 9 at most, so 10 means
    // that at least one of the random event's plays got through. Otherwise the comparisons below
    // would say nothing about that event.
    EXPECT_GE(xFirst.size(), 10u);
    EXPECT_EQ(xFirst, fnPlay(3));
    EXPECT_EQ(xFirst, fnPlay(40));
}

TEST_F(Tolva_Sound_Event_SystemTest, ASequencePlaysBackToBackWithTheFirstDraw)
{
    Tolva_Sound_Event* const pxEvent =
        Event("Sequence.Event", {Sample("Sequence.A"), Sample("Sequence.B"), Sample("Sequence.C")}, TOLVA_SOUND_PLAYBACK_SEQUENTIAL);
    pxEvent->m_fVolumeMin = 0.2f;
    pxEvent->m_fVolumeMax = 0.9f;
    pxEvent->m_fFadeInTime = 0.1f;
    int iHandle = Play(pxEvent);
    // Longer than the 0.1 s fade-in, so the volume read below is the drawn one, somewhere from 0.2
    // to 0.9, with no fade left in it.
    Frame(0.2f);
    FakeVoice* pxVoice = m_xVoices.Find(Tolva_GetHashID("Sequence.A"));
    ASSERT_NE(pxVoice, nullptr);
    float const fVolume = pxVoice->GetVolume(false);
    for (char const* szNext : {"Sequence.B", "Sequence.C"})
    {
        m_xVoices.EndAll(pxVoice->m_uWave);
        // One update both drops the finished voice and starts the next sample, which is why
        // exactly one voice is live afterwards. If the fade-in were applied again, the new voice
        // would read 0 instead of the drawn volume.
        Frame();
        pxVoice = m_xVoices.Find(Tolva_GetHashID(szNext));
        ASSERT_NE(pxVoice, nullptr) << szNext;
        EXPECT_EQ(m_xVoices.CountLive(), 1u);
        // No fade-in after a sound that ended by itself, and the same draw.
        EXPECT_NEAR(pxVoice->GetVolume(false), fVolume, 1e-5f) << szNext;
    }
    m_xVoices.EndAll(pxVoice->m_uWave);
    Frame();
    EXPECT_FALSE(Tolva_Sound_Event_System::IsPlaying(iHandle));
    // The sequence has ended but its handle is still held, so it is given back here.
    Tolva_Sound_Event_System::FinishedWithHandle(iHandle);
}

TEST_F(Tolva_Sound_Event_SystemTest, AnAutomaticStopEndsAnEndlessEventOnce)
{
    Tolva_Sound_Event* const pxEvent = Event("AutoStop.Event", {Sample("AutoStop.Wave")});
    // The sample does not loop. It is the repeat flag that starts it again each time it ends, so
    // an end alone must not be mistaken for the automatic stop.
    pxEvent->m_bEndless = true;
    pxEvent->m_uFlags |= Tolva_Sound_Event::FLAG_REPEAT;
    pxEvent->m_fAutoStopMin = 2.0f;
    pxEvent->m_fAutoStopMax = 4.0f;
    int iHandle = Play(pxEvent);
    float fStopped = -1.0f;
    // 100 frames of 0.05 s cover 5 s, more than the longest automatic stop of 4 s. The loop leaves
    // early once fStopped has a time in it.
    for (int i = 0; i < 100 && fStopped < 0.0f; ++i)
    {
        // Each sound ends every half second and repeats.
        if (i % 10 == 9)
            m_xVoices.EndAll(Tolva_GetHashID("AutoStop.Wave"));
        Frame(0.05f);
        if (!Tolva_Sound_Event_System::IsPlaying(iHandle))
            fStopped = m_fNow;
    }
    // The play began at time 0, so the clock is also the playing time. The upper bound is 4 s plus
    // one frame and a little rounding, as the stop is noticed by an update.
    EXPECT_GE(fStopped, 2.0f);
    EXPECT_LE(fStopped, 4.06f);
    EXPECT_EQ(m_xVoices.CountLive(), 0u);
    Tolva_Sound_Event_System::FinishedWithHandle(iHandle);
}

TEST_F(Tolva_Sound_Event_SystemTest, AnIntroWithFlag40GoesFirst)
{
    Tolva_Sound_Event* const pxIntro = Event("Intro.Intro", {Sample("Intro.IntroWave")});
    // Both settings use the same intro and the same wave for the main sound. The event is new for
    // each, so neither setting sees the other's flags.
    for (bool bWaits : {true, false})
    {
        std::string const xName = bWaits ? "Intro.Waits" : "Intro.Together";
        Tolva_Sound_Event* const pxMain = Event(xName.c_str(), {Sample("Intro.MainWave", true)});
        pxMain->m_bEndless = true;
        pxMain->m_uIntroEventHash = pxIntro->GetHash();
        pxMain->m_uFlags = bWaits ? (pxMain->m_uFlags | Tolva_Sound_Event::FLAG_INTRO_FIRST) : (pxMain->m_uFlags & ~0x40u);
        int iHandle = Play(pxMain);
        EXPECT_NE(m_xVoices.Find(Tolva_GetHashID("Intro.IntroWave")), nullptr);
        // Right after the play the main sound is silent if it waits for the intro and already
        // audible if it does not. The intro sounds in both cases.
        EXPECT_EQ(m_xVoices.Find(Tolva_GetHashID("Intro.MainWave")) != nullptr, !bWaits) << xName;
        Frame();
        m_xVoices.EndAll(Tolva_GetHashID("Intro.IntroWave"));
        Frame(); // the intro ends
        // A waiting event follows its intro with a frame's delay: the first update ends the
        // intro's instance, and by the second the main event knows of it and starts.
        Frame(); // its instance is seen to have ended
        EXPECT_NE(m_xVoices.Find(Tolva_GetHashID("Intro.MainWave")), nullptr) << xName;
        EXPECT_EQ(m_xVoices.Find(Tolva_GetHashID("Intro.IntroWave")), nullptr) << xName;
        Tolva_Sound_Event_System::Stop(iHandle, 0.0f, false);
        Frame();
    }
}

TEST_F(Tolva_Sound_Event_SystemTest, AnOutOfRangeEndlessEventIsVirtualUntilTheListenerComes)
{
    Tolva_Sound_Event* const pxEvent = Event("Range.Event", {Sample("Range.Wave", true)});
    pxEvent->m_bEndless = true;
    pxEvent->m_fMaxOuterRadius = 10.0f;
    Tolva_Vector_3 const xWhere(50.0f, 0.0f, 0.0f);
    int iHandle = Play(pxEvent, &xWhere);
    // The listener is 50 away and the radius is 10, yet the play is accepted: an endless event out
    // of range gets a handle and counts as playing, but has no voice. An ordinary event at such a
    // distance is refused outright.
    ASSERT_NE(iHandle, -1);
    Frame();
    EXPECT_TRUE(Tolva_Sound_Event_System::IsPlaying(iHandle));
    EXPECT_TRUE(Tolva_Sound_Event_System::IsRangeCulled(iHandle));
    EXPECT_EQ(m_xVoices.CountLive(), 0u);
    // At 45 the listener is 5 from the sound, inside the radius of 10, so the next update gives
    // the instance a voice. Moving back to the origin takes the voice away again, and the same
    // handle stays valid throughout.
    Tolva_Audio_System::GetListener(0)->SetPosition(Tolva_Vector_3(45.0f, 0.0f, 0.0f));
    Frame();
    EXPECT_FALSE(Tolva_Sound_Event_System::IsRangeCulled(iHandle));
    EXPECT_EQ(m_xVoices.CountLive(), 1u);
    Tolva_Audio_System::GetListener(0)->SetPosition(Tolva_Vector_3());
    Frame();
    EXPECT_TRUE(Tolva_Sound_Event_System::IsRangeCulled(iHandle));
    EXPECT_EQ(m_xVoices.CountLive(), 0u);
    Tolva_Sound_Event_System::Stop(iHandle, -1.0f, true);
}

TEST_F(Tolva_Sound_Event_SystemTest, NestedEventsTakeFreshOrInheritedParameters)
{
    Tolva_Sound_Event* const pxTogether = Event("Nested.Together", {Sample("Nested.A"), Sample("Nested.B")}, TOLVA_SOUND_PLAYBACK_SIMULTANEOUS);
    Tolva_Sound_Event* const pxSingle = Event("Nested.Single", {Sample("Nested.C")});
    pxSingle->m_fVolumeMin = pxSingle->m_fVolumeMax = 0.8f;
    for (Tolva_Sound_Event* pxChild : {pxTogether, pxSingle})
    {
        // The child's hash keeps the two parents' names apart, so the second does not collide with
        // the first.
        std::string const xName = "Nested.Parent." + std::to_string(pxChild->GetHash());
        Tolva_Sound_Event* const pxParent = Event(xName.c_str(), {pxChild});
        pxParent->m_fVolumeMin = pxParent->m_fVolumeMax = 0.5f;
        int iHandle = Play(pxParent);
        if (pxChild == pxTogether)
        {
            // The simultaneous child starts afresh with its own volume of 1, so the parent's 0.5
            // does not reach its sounds. A child that plays a single sound inherits, and the two
            // multiply: 0.5 * 0.8 = 0.4.
            EXPECT_NEAR(m_xVoices.Find(Tolva_GetHashID("Nested.A"))->GetVolume(false), 1.0f, 1e-5f);
            EXPECT_NEAR(m_xVoices.Find(Tolva_GetHashID("Nested.B"))->GetVolume(false), 1.0f, 1e-5f);
        }
        else
            EXPECT_NEAR(m_xVoices.Find(Tolva_GetHashID("Nested.C"))->GetVolume(false), 0.4f, 1e-5f);
        Tolva_Sound_Event_System::Stop(iHandle, 0.0f, false);
    }
}

TEST_F(Tolva_Sound_Event_SystemTest, ACycleOfEventsStopsAtTheNestingCap)
{
    // Made in code: an event that names itself through a second one.
    Tolva_Sound_Event* const pxA = Event("Cycle.A", {Sample("Cycle.Wave")}, TOLVA_SOUND_PLAYBACK_SIMULTANEOUS);
    Tolva_Sound_Event* const pxB = Event("Cycle.B", {pxA}, TOLVA_SOUND_PLAYBACK_SIMULTANEOUS);
    // Added afterwards because B has to be built from A first. From here on A plays its wave and
    // B, and B plays A again.
    pxA->m_xSounds.push_back(pxB);
    int iHandle = Play(pxA);
    ASSERT_NE(iHandle, -1);
    Tolva_Sound_Event_Instance const* const pxInstance = Tolva_Sound_Event_System::GetInstance(iHandle);
    // Eight levels at most: four waves (every other level), the rest not played.
    EXPECT_EQ(m_xVoices.CountLive(), 4u);
    EXPECT_LE(pxInstance->GetNumControllers(), 16u);
    Frame();
    Tolva_Sound_Event_System::Stop(iHandle, 0.0f, false);
    EXPECT_EQ(m_xVoices.CountLive(), 0u);
}

TEST_F(Tolva_Sound_Event_SystemTest, TheDistanceDelayUsesTheSpeedOfSoundAndNeverDividesByZero)
{
    Tolva_Sound_Event* const pxEvent = Event("Delay.Event", {Sample("Delay.Wave", true)});
    // The flag makes the start wait for the time the sound needs to reach the listener: 34 / 340 =
    // 0.1 s. A speed of zero or less gives no usable time, so those rows start at once.
    pxEvent->m_uFlags |= Tolva_Sound_Event::FLAG_DISTANCE_DELAY;
    Tolva_Vector_3 const xWhere(34.0f, 0.0f, 0.0f);
    struct Case
    {
        float m_fSpeed;
        bool m_bStartsAtOnce;
    };
    for (Case const& rxCase : {Case{340.0f, false}, Case{0.0f, true}, Case{-340.0f, true}})
    {
        Tolva_Sound_Event_System::s_fPosDelaySpeedOfSound = rxCase.m_fSpeed;
        int iHandle = Play(pxEvent, &xWhere);
        FakeVoice* const pxVoice = m_xVoices.Find(Tolva_GetHashID("Delay.Wave"));
        ASSERT_NE(pxVoice, nullptr);
        // The voice exists in all rows as soon as the event is played; what the delay holds back
        // is its start.
        EXPECT_EQ(pxVoice->m_bStarted, rxCase.m_bStartsAtOnce) << rxCase.m_fSpeed;
        Frame(0.11f); // past 34 / 340
        EXPECT_TRUE(pxVoice->m_bStarted) << rxCase.m_fSpeed;
        Tolva_Sound_Event_System::Stop(iHandle, 0.0f, false);
    }
}

TEST_F(Tolva_Sound_Event_SystemTest, TheControllerPoolRunsOutWithoutHarm)
{
    std::vector<Tolva_Sound_Playable const*> xEight;
    for (int i = 0; i < 8; ++i)
        xEight.push_back(Sample(("Exhaust.Wave" + std::to_string(i)).c_str(), true));
    Tolva_Sound_Event* const pxEvent = Event("Exhaust.Event", xEight, TOLVA_SOUND_PLAYBACK_SIMULTANEOUS);
    // Keeps the group limit out of the way. Thirty plays of eight looping sounds ask for 240, well
    // over the 192 controllers that can be in use, so the later plays find the pool empty.
    pxEvent->m_uMaxInstances = 100;
    std::vector<int> xHandles;
    for (int i = 0; i < 30; ++i)
        xHandles.push_back(Play(pxEvent));
    EXPECT_EQ(Tolva_Sound_Event_GetNumControllersInUse(), 192u);
    EXPECT_EQ(m_xVoices.CountLive(), 96u); // the fake's own limit
    Frame();
    for (int& riHandle : xHandles)
        Tolva_Sound_Event_System::Stop(riHandle, 0.0f, false);
    // Stopping all the handles must bring back each controller, including those of plays that got
    // no voice from the fake.
    EXPECT_EQ(Tolva_Sound_Event_GetNumControllersInUse(), 0u);
}
TEST_F(Tolva_Sound_Event_SystemTest, OutrosDurationsRepeatsAndEmitters)
{
    // Stop with the outro: the outro event plays by itself where the loop was.
    Tolva_Sound_Event* const pxOutro = Event("Rules.Outro", {Sample("Rules.OutroWave")});
    Tolva_Sound_Event* const pxLoop = Event("Rules.Loop", {Sample("Rules.LoopWave", true)});
    pxLoop->m_bEndless = true;
    pxLoop->m_fFadeOutTime = 0.1f;
    pxLoop->m_uOutroEventHash = pxOutro->GetHash();
    int iLoop = Play(pxLoop);
    Tolva_Sound_Event_System::Stop(iLoop, -1.0f, true);
    // No frame has run yet: the outro starts with the stop itself, while the loop is still fading.
    // The 0.2 s frame then outlasts the 0.1 s fade and the loop's voice is gone.
    EXPECT_NE(m_xVoices.Find(Tolva_GetHashID("Rules.OutroWave")), nullptr);
    Frame(0.2f);
    EXPECT_EQ(m_xVoices.Find(Tolva_GetHashID("Rules.LoopWave")), nullptr);

    // A sample's play duration fades it out from then on.
    Tolva_Sound_Sample* const pxShort = Sample("Rules.Short", true);
    // The sample loops, so without the duration it would not end. It plays at full volume up to
    // 1.5 s, is at 0.5 by 2.0 s and is gone at 2.5 s; the frames below stop at 1.5, 2.0 and 2.6 s.
    pxShort->m_fPlayDuration = 1.5f;
    Tolva_Sound_Event* const pxDuration = Event("Rules.Duration", {pxShort});
    pxDuration->m_fFadeOutTime = 1.0f;
    int iDuration = Play(pxDuration);
    FakeVoice* const pxVoice = m_xVoices.Find(pxShort->m_uWaveHash);
    ASSERT_NE(pxVoice, nullptr);
    for (int i = 0; i < 15; ++i)
        Frame(0.1f);
    EXPECT_NEAR(pxVoice->GetVolume(false), 1.0f, 1e-4f);
    for (int i = 0; i < 5; ++i)
        Frame(0.1f);
    // The tolerance allows for the fade starting one frame early or late, which is a difference of
    // 0.1 in volume.
    EXPECT_NEAR(pxVoice->GetVolume(false), 0.5f, 0.11f);
    for (int i = 0; i < 6; ++i)
        Frame(0.1f);
    EXPECT_EQ(m_xVoices.Find(pxShort->m_uWaveHash), nullptr);
    Tolva_Sound_Event_System::FinishedWithHandle(iDuration);

    // A repeating random event draws its volume anew each time.
    Tolva_Sound_Event* const pxRepeat = Event("Rules.Repeat", {Sample("Rules.RepeatWave")});
    pxRepeat->m_uFlags |= Tolva_Sound_Event::FLAG_REPEAT;
    pxRepeat->m_fVolumeMin = 0.1f;
    pxRepeat->m_fVolumeMax = 1.0f;
    int iRepeat = Play(pxRepeat);
    std::vector<float> xVolumes;
    for (int i = 0; i < 4; ++i)
    {
        FakeVoice* const pxNow = m_xVoices.Find(Tolva_GetHashID("Rules.RepeatWave"));
        ASSERT_NE(pxNow, nullptr) << i;
        xVolumes.push_back(pxNow->GetVolume(false));
        // Ends just this sound; the Frame then lets the repeat flag start the next one, whose
        // volume the following round reads.
        pxNow->m_bPlaying = false;
        Frame();
    }
    // Two draws in a row may happen to be equal, so the test fails only when all four volumes are
    // the same.
    EXPECT_FALSE(xVolumes[0] == xVolumes[1] && xVolumes[1] == xVolumes[2] && xVolumes[2] == xVolumes[3]);
    Tolva_Sound_Event_System::Stop(iRepeat, 0.0f, false);

    // An emitter's instance: a handle without a decision, started at the emitter.
    Tolva_Phonon xPhonon(77u);
    xPhonon.m_pxEvent = pxLoop;
    xPhonon.m_xPosition = Tolva_Vector_3(2.0f, 0.0f, 0.0f);
    xPhonon.m_fInnerRadius = 1.0f;
    xPhonon.m_fOuterRadius = 8.0f;
    EXPECT_EQ(Tolva_Sound_Event_System::CreatePhononInstance(nullptr), -1);
    int iEmitter = Tolva_Sound_Event_System::CreatePhononInstance(&xPhonon);
    ASSERT_NE(iEmitter, -1);
    // The instance has its slot but stays idle until it is triggered, much like a prepared event.
    EXPECT_FALSE(Tolva_Sound_Event_System::IsPlaying(iEmitter));
    Tolva_Sound_Event_System::TriggerPhononInstanceEventPlay(iEmitter, &xPhonon);
    EXPECT_TRUE(Tolva_Sound_Event_System::IsPlaying(iEmitter));
    FakeVoice* const pxEmitted = m_xVoices.Find(Tolva_GetHashID("Rules.LoopWave"));
    ASSERT_NE(pxEmitted, nullptr);
    EXPECT_EQ(pxEmitted->GetPosition(), xPhonon.m_xPosition);
    // The emitter is 2 from the listener and its outer radius is 8, so it is in range.
    EXPECT_FALSE(Tolva_Sound_Event_System::IsRangeCulled(iEmitter));
    // A bad handle and a null phonon are both ignored; the emitter that is already playing is not
    // disturbed.
    Tolva_Sound_Event_System::TriggerPhononInstanceEventPlay(-1, &xPhonon);
    Tolva_Sound_Event_System::TriggerPhononInstanceEventPlay(iEmitter, nullptr);
    Tolva_Sound_Event_System::Stop(iEmitter, 0.0f, false);
    EXPECT_EQ(m_xVoices.Find(Tolva_GetHashID("Rules.LoopWave")), nullptr);
}
// Prepared plays: a null event or a culled play writes -1, a prepared
// instance holds a handle but no voice until it is played; pitch changes
// reach a playing instance's voices.
TEST_F(Tolva_Sound_Event_SystemTest, PreparedPlaysAndPitchChanges)
{
    Tolva_Sound_Event* const pxEvent = Event("Prepared.Event", {Sample("Prepared.Wave", true)});
    Tolva_Sound_Event* const pxLoop = Event("Prepared.Loop", {Sample("Prepared.LoopWave", true)});
    pxLoop->m_bEndless = true;
    Tolva_Sound_Event_System::SetSoundRegistry(&Registry, false);
    unsigned int uInUse = 0, uMaximum = 0;

    int iHandle = 5;
    Tolva_Sound_Event_System::PrepareEvent(nullptr, &iHandle, nullptr, 999u);
    EXPECT_EQ(iHandle, -1);
    Tolva_Sound_Event_System::PrepareEvent(pxLoop, nullptr, nullptr, 999u);  // an endless one nobody holds
    Tolva_Sound_Event_System::GetActiveEvents(uInUse, uMaximum);
    EXPECT_EQ(uInUse, 0u);
    Tolva_Vector_3 const xFar(500.0f, 0.0f, 0.0f);
    pxEvent->m_fMaxOuterRadius = 10.0f;
    iHandle = 5;
    Tolva_Sound_Event_System::PrepareEvent(pxEvent, &iHandle, &xFar, 999u);
    EXPECT_EQ(iHandle, -1);  // out of range: culled

    Tolva_Vector_3 const xNear(2.0f, 0.0f, 0.0f);
    Tolva_Sound_Event_System::PrepareEvent(pxEvent, &iHandle, &xNear, 42u);
    ASSERT_NE(iHandle, -1);
    // One report so far, carrying the guid of this call: preparing reports to the registry before
    // anything sounds, and the refused attempts above reported nothing.
    ASSERT_EQ(g_xReports.size(), 1u);
    EXPECT_EQ(g_xReports[0].m_uGuid, 42u);
    EXPECT_FALSE(Tolva_Sound_Event_System::IsPlaying(iHandle));
    EXPECT_EQ(m_xVoices.CountLive(), 0u);
    // Set while there is no voice yet, so the instance has to remember the scale and apply it when
    // it is played.
    Tolva_Sound_Event_System::SetPitchScale(iHandle, 2.0f);
    Tolva_Sound_Event_System::PlayPreparedEvent(-1, nullptr);
    Tolva_Sound_Event_System::PlayPreparedEvent(iHandle, nullptr);
    EXPECT_TRUE(Tolva_Sound_Event_System::IsPlaying(iHandle));
    // The sample loops but the event is not endless. IsLooping answers for the event, as the
    // endless one at the end of this test shows.
    EXPECT_FALSE(Tolva_Sound_Event_System::IsLooping(iHandle));
    FakeVoice* const pxVoice = m_xVoices.Find(Tolva_GetHashID("Prepared.Wave"));
    ASSERT_NE(pxVoice, nullptr);
    // Played with a null position, the instance keeps the one it was prepared with.
    EXPECT_EQ(pxVoice->GetPosition(), xNear);
    float const fAtTwo = pxVoice->RawPitch();
    EXPECT_GT(fAtTwo, 0.0f);
    Tolva_Sound_Event_System::SetPitchScale(iHandle, 0.5f);
    EXPECT_FLOAT_EQ(Tolva_Sound_Event_System::GetPitchScale(iHandle), 0.5f);
    // Going from a scale of 2 to 0.5 multiplies the pitch by 0.5 / 2 = 0.25. The voice changes at
    // once, before the next frame.
    EXPECT_FLOAT_EQ(pxVoice->RawPitch(), fAtTwo * 0.25f);
    Frame();
    EXPECT_FLOAT_EQ(pxVoice->RawPitch(), fAtTwo * 0.25f);  // kept by the update
    Tolva_Sound_Event_System::SetPitchScale(-1, 3.0f);
    EXPECT_EQ(Tolva_Sound_Event_System::GetPitchScale(-1), 1.0f);
    Tolva_Sound_Event_System::Stop(iHandle, 0.0f, false);

    int iLoop = -1;
    Tolva_Sound_Event_System::PrepareEvent(pxLoop, &iLoop, nullptr, 999u);
    Tolva_Sound_Event_System::PlayPreparedEvent(iLoop, nullptr);
    EXPECT_TRUE(Tolva_Sound_Event_System::IsLooping(iLoop));
    Tolva_Sound_Event_System::Stop(iLoop, 0.0f, false);
}

// A phonon's instance takes the phonon's range shape and, when it clips, its
// clip volume, inversion and fade range.
TEST_F(Tolva_Sound_Event_SystemTest, APhononHandsItsShapeAndClipVolumeToItsVoice)
{
    Tolva_Sound_Event* const pxLoop = Event("Shape.Loop", {Sample("Shape.Wave", true)});
    pxLoop->m_bEndless = true;
    float const fHalf = 0.5f * 0.785398163f;
    // A turn of 45 degrees about the y axis; a quaternion holds the sine and cosine of half the
    // angle. All rows set it on the phonon, so a box without the oriented flag has to ignore it
    // and show a y of 0.
    Tolva_Quat const xTurn(0.0f, std::sin(fHalf), 0.0f, std::cos(fHalf));
    // One row for each way the flags combine. The last sets the inversion without the clip flag,
    // which must have no effect: no volume, no inversion and a fade range of 0.
    struct Case
    {
        char const* m_szName;
        unsigned int m_uFlags;
        unsigned int m_uShape;  // the voice's: 1 for a sphere, 2 for a box
        bool m_bTurned, m_bClipped, m_bInverted;
    } const axCases[] = {
        {"sphere", 0u, 1u, false, false, false},
        {"box", Tolva_Phonon::FLAG_BOX, 2u, false, false, false},
        {"turned box", Tolva_Phonon::FLAG_BOX | Tolva_Phonon::FLAG_ORIENTED, 2u, true, false, false},
        {"clipped", Tolva_Phonon::FLAG_CLIP, 1u, false, true, false},
        {"inverted", Tolva_Phonon::FLAG_CLIP | Tolva_Phonon::FLAG_INVERT_CLIP, 1u, false, true, true},
        {"inversion alone", Tolva_Phonon::FLAG_INVERT_CLIP, 1u, false, false, false},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_Phonon xPhonon(77u);
        xPhonon.Initialise();
        xPhonon.m_pxEvent = pxLoop;
        xPhonon.m_uFlags = rxCase.m_uFlags;
        xPhonon.m_xPosition = Tolva_Vector_3(2.0f, 0.0f, 0.0f);
        xPhonon.m_fInnerRadius = 1.0f;
        xPhonon.m_fOuterRadius = 8.0f;
        xPhonon.m_xInnerHalfExtents = Tolva_Vector_3(1.0f, 1.0f, 1.0f);
        xPhonon.m_xOuterHalfExtents = Tolva_Vector_3(4.0f, 2.0f, 3.0f);
        xPhonon.m_xOrientation = xTurn;
        xPhonon.m_fClipFadeRange = 1.5f;
        int iHandle = Tolva_Sound_Event_System::CreatePhononInstance(&xPhonon);
        Tolva_Sound_Event_System::TriggerPhononInstanceEventPlay(iHandle, &xPhonon);
        FakeVoice* const pxVoice = m_xVoices.Find(Tolva_GetHashID("Shape.Wave"));
        ASSERT_NE(pxVoice, nullptr) << rxCase.m_szName;
        EXPECT_EQ(pxVoice->Shape(), rxCase.m_uShape) << rxCase.m_szName;
        if (rxCase.m_uShape == 2u)
        {
            EXPECT_EQ(pxVoice->OuterExtents(), xPhonon.m_xOuterHalfExtents) << rxCase.m_szName;
            EXPECT_EQ(pxVoice->InverseOrientation().y != 0.0f, rxCase.m_bTurned) << rxCase.m_szName;
        }
        else
            EXPECT_EQ(pxVoice->OuterRadius(), 8.0f) << rxCase.m_szName;
        EXPECT_EQ(pxVoice->ClipVolume(), rxCase.m_bClipped ? xPhonon.m_pxClipVolume.get() : nullptr) << rxCase.m_szName;
        EXPECT_EQ(pxVoice->ClipInverted(), rxCase.m_bInverted) << rxCase.m_szName;
        EXPECT_EQ(pxVoice->ClipFadeRange(), rxCase.m_bClipped ? 1.5f : 0.0f) << rxCase.m_szName;
        // The voice was given the plain pointer to the phonon's clip volume, so it is stopped
        // before the phonon is shut down.
        Tolva_Sound_Event_System::Stop(iHandle, 0.0f, false);
        xPhonon.Shutdown();
    }
}

TEST_F(Tolva_Sound_Event_SystemTest, TheEventsMixerPresetIsQueuedWhileItPlays)
{
    Tolva_Sound_Mixer_System::Initialise();
    // The preset is tied to the sound only when neither side gives a time: an event duration of -1
    // leaves it to the preset, whose minimum of 0 means none. With 2 s from the event or 3 s from
    // the preset it stays queued after the stop.
    struct Case
    {
        char const* m_szPreset;
        float m_fEventDuration;
        float m_fPresetDuration;
        bool m_bUnqueuedAtStop;
    };
    for (Case const& rxCase : {Case{"duck_held", -1.0f, 0.0f, true}, Case{"duck_timed", 2.0f, 0.0f, false},
                               Case{"duck_own_time", -1.0f, 3.0f, false}})
    {
        std::unique_ptr<Tolva_Sound_Mixer_Preset> pxPreset(new Tolva_Sound_Mixer_Preset(rxCase.m_szPreset));
        pxPreset->m_ucPriority = 3;
        pxPreset->m_fMinimumTime = rxCase.m_fPresetDuration;
        Tolva_Sound_Mixer_System::AddPresetToTree(*pxPreset);
        // Read before the move, which leaves pxPreset empty. Moving the pointer does not move the
        // preset itself, so what was added to the tree stays where it is.
        unsigned int const uHash = pxPreset->GetHash();
        Tolva_Sound_Mixer_System::GetPresets().push_back(std::move(pxPreset));
        std::string const xName = std::string("Preset.") + rxCase.m_szPreset;
        Tolva_Sound_Event* const pxEvent = Event(xName.c_str(), {Sample("Preset.Wave", true)});
        pxEvent->m_uMixerPresetHash = uHash;
        pxEvent->m_fMixerPresetDuration = rxCase.m_fEventDuration;
        int iHandle = Play(pxEvent);
        EXPECT_TRUE(Tolva_Sound_Mixer_System::IsPresetQueued(uHash)) << rxCase.m_szPreset;
        Tolva_Sound_Event_System::Stop(iHandle, 0.0f, false);
        EXPECT_EQ(Tolva_Sound_Mixer_System::IsPresetQueued(uHash), !rxCase.m_bUnqueuedAtStop) << rxCase.m_szPreset;
        // The timed presets are still queued at this point and are removed so that they do not
        // outlast their own row.
        Tolva_Sound_Mixer_System::UnqueuePreset(uHash, 0.0f);
    }
    Tolva_Sound_Mixer_System::Shutdown();
}

TEST_F(Tolva_Sound_Event_SystemTest, VariablePlaybackGlidesBetweenDrawnTargets)
{
    Tolva_Sound_Event* const pxEvent = Event("Variable.Event", {Sample("Variable.Wave", true)}, TOLVA_SOUND_PLAYBACK_VARIABLE);
    pxEvent->m_fVolumeMin = 0.5f;
    pxEvent->m_fVolumeMax = 1.0f;
    // Change every 0.5 s, gliding over the whole interval.
    float const afRanges[6] = {0.5f, 0.5f, 1.0f, 1.0f, 1.0f, 1.0f};
    for (int i = 0; i < 6; ++i)
        pxEvent->GetVariableParams()->m_afValues[i] = afRanges[i];
    int iHandle = Play(pxEvent);
    FakeVoice* const pxVoice = m_xVoices.Find(Tolva_GetHashID("Variable.Wave"));
    ASSERT_NE(pxVoice, nullptr);
    float fLast = pxVoice->GetVolume(false);
    float fLargestStep = 0.0f;
    // Without this a volume that never changed would pass all the range and step checks.
    bool bMoved = false;
    // 60 frames of 0.05 s make 3 s, time for about six changes of target.
    for (int i = 0; i < 60; ++i)
    {
        Frame(0.05f);
        float const fNow = pxVoice->GetVolume(false);
        EXPECT_GE(fNow, 0.5f - 1e-4f) << i;
        EXPECT_LE(fNow, 1.0f + 1e-4f) << i;
        fLargestStep = std::max(fLargestStep, std::fabs(fNow - fLast));
        bMoved = bMoved || fNow != fLast;
        fLast = fNow;
    }
    EXPECT_TRUE(bMoved);
    // A glide of at most 0.5 over 0.5 s moves at most 0.05 a frame.
    EXPECT_LE(fLargestStep, 0.05f + 1e-4f);
    Tolva_Sound_Event_System::Stop(iHandle, 0.0f, false);
}
} // namespace tolva_sound_event_test
