// The heart-rate handler: empty lung and its refusal, the slow time, beats
// and their shakes, damage boosts, reductions, the cutscene pin, the
// full-screen effect, the update message and the tuning's scaling.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_HeartRateHandler.h"

#include <gtest/gtest.h>

#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tests/Tolva/Independent/Core/Tolva_TestTickSource.h"

#include <cmath>
#include <vector>

namespace ZT_Actor_HeartRateHandler_Test
{
typedef ZT_Actor_HeartRateHandler Handler;

// One call the handler made on its neighbours. The kind decides what fValue holds: the pitch for a
// sound, the strength for the full-screen effect, the rate for a send, and 0 for the others. dTime
// is the recorder's own clock, so a test can measure the gap between two calls.
struct Event
{
    enum Kind
    {
        Sound,
        Shake,
        Trigger,
        Vocal,
        Tutorial,
        Queue,
        Unqueue,
        FSFX,
        Send
    } eKind;
    unsigned int uHash;
    float fValue;
    double dTime;
};

// Stands in for the game around the handler. Questions are answered from the public fields, which
// a test sets before or between frames, and outgoing calls are appended to m_axEvents in the order
// they were made. The actor ids passed in are ignored, so two handlers alive at once would write
// into one list.
class Recorder : public ZT_Actor_HeartRateHandler_Neighbours
{
public:
    bool GetFacts(unsigned int, ZT_Actor_HeartRateFacts& rxFacts) override
    {
        rxFacts = m_xFacts;
        return true;
    }
    // The three answers keep the order A, B, C that the tuning test relies on: A multiplies
    // limits, B multiplies falls, and C divides rises and boosts. They reach the tuning as the
    // handler is constructed, so a test sets them before that.
    void GetMultipliers(unsigned int, float& rfA, float& rfB, float& rfC) override
    {
        rfA = m_afMultipliers[0];
        rfB = m_afMultipliers[1];
        rfC = m_afMultipliers[2];
    }
    // The rate a new handler begins with. A test has to set m_fStartRate before it constructs the
    // handler: the boost test starts at 70 and sees 74 after a boost of 4, with no frame run in
    // between.
    float GetActorHeartRate(unsigned int, float) override { return m_fStartRate; }
    bool IsCutsceneControllingCamera() override { return m_bCutscene; }
    void PlaySoundEvent(unsigned int, unsigned int uEvent, float fPitch, bool) override { Add(Event::Sound, uEvent, fPitch); }
    void PlayShake(unsigned int, unsigned int uShake) override { Add(Event::Shake, uShake, 0.0f); }
    void FireActionTrigger(unsigned int uTrigger) override { Add(Event::Trigger, uTrigger, 0.0f); }
    void TriggerVocalEvent(unsigned int, unsigned int uEvent) override { Add(Event::Vocal, uEvent, 0.0f); }
    void RequestTutorial(unsigned int uTutorial) override { Add(Event::Tutorial, uTutorial, 0.0f); }
    bool IsMixerPresetQueued(unsigned int) override { return m_bQueued; }
    // The flag changes together with the record, so a later IsMixerPresetQueued answers as a real
    // queue would. Without it the handler would be told that nothing is queued even after it had
    // queued its preset.
    void QueueMixerPreset(unsigned int uPreset) override
    {
        m_bQueued = true;
        Add(Event::Queue, uPreset, 0.0f);
    }
    void UnqueueMixerPreset(unsigned int uPreset) override
    {
        m_bQueued = false;
        Add(Event::Unqueue, uPreset, 0.0f);
    }
    float GetMixerPresetFadeTime(unsigned int) override { return 1.0f; }
    void SetFSFXValue(unsigned int uEffect, float fValue, float) override { Add(Event::FSFX, uEffect, fValue); }
    void SendHeartRate(unsigned int, float fRate) override { Add(Event::Send, 0x815B, fRate); }

    // Gives a copy in call order, so index 0 is the earliest call of that kind, and the result
    // does not grow when more frames run.
    std::vector<Event> Of(Event::Kind eKind) const
    {
        std::vector<Event> axOut;
        for (Event const& rxEvent : m_axEvents)
            if (rxEvent.eKind == eKind)
                axOut.push_back(rxEvent);
        return axOut;
    }
    // The stamp is m_dNow, which Run and RunUntil move before they update the handler. A call made
    // during the first frame of 0.125 s is therefore stamped 0.125 and not 0.
    void Add(Event::Kind eKind, unsigned int uHash, float fValue) { m_axEvents.push_back({eKind, uHash, fValue, m_dNow}); }

    ZT_Actor_HeartRateFacts m_xFacts;
    float m_afMultipliers[3] = {1.0f, 1.0f, 1.0f};
    float m_fStartRate = 60.0f;
    bool m_bCutscene = false;
    bool m_bQueued = false;
    double m_dNow = 0.0;
    std::vector<Event> m_axEvents;
};

// Gives each test a fresh recorder and a single-player game. The order of use is the same
// throughout: set the recorder's fields and any blueprint values, construct the handler, then step
// it with Run or RunUntil and read the recorded events.
class ZTActorHeartRate : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The time scale and the refusal timer are static, so they outlive a handler. Resetting
        // them on both sides of a test keeps a refusal or a half-eased time scale from leaking
        // into the next one.
        Handler::Test_Reset();
        ZT_Actor_HeartRateHandler_Neighbours::Set(&m_xN);
        m_bSinglePlayer = ZT_Settings::s_bIsSinglePlayer;
        ZT_Settings::s_bIsSinglePlayer = true;
    }
    void TearDown() override
    {
        // The recorder is a member of the fixture and dies after this, so the global pointer to it
        // has to be cleared first.
        ZT_Actor_HeartRateHandler_Neighbours::Set(nullptr);
        Handler::Test_Reset();
        ZT_Settings::s_bIsSinglePlayer = m_bSinglePlayer;
        // Drops the tuning blueprints a test added; otherwise the next handler would read those
        // values instead of the defaults.
        Tolva_Blueprint_System::Reset();
    }
    // Frames of dStep for dSeconds, the handler updated after each.
    void Run(Handler& rxHandler, double dSeconds, double dStep = 0.125)
    {
        // The small tolerance absorbs rounding in the running sum. Six hundred steps of 0.005 may
        // add up to slightly less than 3.0, and a plain comparison would then run one frame too
        // many. Steps of 0.125 add up exactly: 1 s is 8 frames.
        for (double dDone = 0.0; dDone < dSeconds - 1e-9; dDone += dStep)
        {
            // The game clock and the recorder's clock move by the same step before the update, so
            // the frame time the handler sees and the stamps on its calls agree.
            Tolva_TestClock::Frame(dStep);
            m_xN.m_dNow += dStep;
            rxHandler.Update();
        }
    }
    // Frames until the predicate holds (at most dLimit s); the time taken.
    template <typename Pred>
    double RunUntil(Handler& rxHandler, Pred&& fnDone, double dLimit, double dStep = 0.125)
    {
        // The predicate is tested before the first frame, so a condition that already holds gives
        // 0. One that never holds gives about dLimit, which the caller's expected time then fails
        // to match.
        double dDone = 0.0;
        while (!fnDone() && dDone < dLimit)
        {
            Tolva_TestClock::Frame(dStep);
            m_xN.m_dNow += dStep;
            dDone += dStep;
            rxHandler.Update();
        }
        return dDone;
    }

    Tolva_TestClock m_xClock;
    Recorder m_xN;
    bool m_bSinglePlayer = true;
};

TEST_F(ZTActorHeartRate, EmptyLungFrom59LastsAboutOneSecondAndSlowsTimeInSinglePlayerOnly)
{
    // One beat below the limit of 60. The hold lasts about a second, so an empty lung raises the
    // rate by roughly one beat a second until it reaches that limit.
    m_xN.m_fStartRate = 59.0f;
    m_xN.m_xFacts.bAimingThroughScope = true;
    Handler xHandler(5515);
    ASSERT_TRUE(xHandler.CanEmptyLung());
    ASSERT_TRUE(xHandler.CanFocusTime());
    xHandler.SetIsEmptyLung(true);
    ASSERT_TRUE(xHandler.IsEmptyLung());
    EXPECT_TRUE(xHandler.IsEmptyLungRequested());
    EXPECT_TRUE(xHandler.IsSlowTime());

    double const dTaken = RunUntil(xHandler, [&] { return !xHandler.IsEmptyLung(); }, 5.0);
    // The time taken is a whole number of 0.125 s frames, so the tolerance of 0.13 allows just one
    // frame either way.
    EXPECT_NEAR(1.0, dTaken, 0.13);
    EXPECT_TRUE(xHandler.WasForcedOutOfEmptyLung());
    EXPECT_FALSE(xHandler.IsSlowTime());
    EXPECT_FALSE(xHandler.IsEmptyLungRequested());
    EXPECT_NEAR(1.0f, xHandler.GetTimeInEmptyLung(), 0.13f);
    // At 60 it cannot start again.
    EXPECT_FALSE(xHandler.CanEmptyLung());
    // In, then out: the triggers and the breath's vocal events.
    std::vector<Event> const axTriggers = m_xN.Of(Event::Trigger);
    ASSERT_EQ(2u, axTriggers.size());
    EXPECT_EQ(Handler::kuTriggerEmptyLungOn, axTriggers[0].uHash);
    EXPECT_EQ(Handler::kuTriggerEmptyLungOff, axTriggers[1].uHash);
    std::vector<Event> const axVocals = m_xN.Of(Event::Vocal);
    ASSERT_EQ(2u, axVocals.size());
    EXPECT_EQ(unsigned(ZT_ClientEntity_Actor::ZT_VOCALEVENT_HOLD_BREATH), axVocals[0].uHash);
    EXPECT_EQ(unsigned(ZT_ClientEntity_Actor::ZT_VOCALEVENT_EXHALE), axVocals[1].uHash);
    // The slow time lowered the game's scale; it eases back to exactly 1.
    float const fLowered = Handler::GetEmptyLungTimeScale();
    EXPECT_LT(fLowered, 1.0f);
    EXPECT_GE(fLowered, 0.75f);
    // No frame runs between these lines, so the getter must look at the setting on each call: the
    // lowered scale stays stored while multiplayer reads 1. The setting is put back before the
    // easing is checked.
    ZT_Settings::s_bIsSinglePlayer = false;
    EXPECT_EQ(1.0f, Handler::GetEmptyLungTimeScale());
    ZT_Settings::s_bIsSinglePlayer = true;
    Run(xHandler, 1.0);
    EXPECT_EQ(1.0f, Handler::GetEmptyLungTimeScale());
}

TEST_F(ZTActorHeartRate, ALongHoldReachesTheMinimumTimeScaleAndNoLower)
{
    // This value is the rate at which a hold ends, as the tuning check below shows. It is raised
    // to 90 so that the hold outlives the slow time, and it has to be in place before the handler
    // is constructed.
    tolva_testblueprints::Set(tolva_testblueprints::Add(ZT_ClientEntity_Actor::kuPlayerBlueprintType, Handler::kuTuning), 0xAD94006Au,
                              90.0f);
    m_xN.m_fStartRate = 57.0f;
    Handler xHandler(5515);
    ASSERT_EQ(90.0f, xHandler.GetTuning().fEmptyLungEnd);
    xHandler.SetIsEmptyLung(true);
    EXPECT_TRUE(xHandler.IsSlowTime());
    // From 57 the rate passes 60 after about 3 s, so after 5 s it is over the slow-time limit and
    // still far below 90.
    Run(xHandler, 5.0);
    ASSERT_TRUE(xHandler.IsEmptyLung());
    // 60 is the slow time's end (the resting rate): the hold goes on
    // without it.
    EXPECT_FALSE(xHandler.IsSlowTime());
    xHandler.SetIsEmptyLung(false);
    ASSERT_FALSE(xHandler.IsEmptyLung());
    // A hold from below the slow-time limit that never ends it: 0.75 floor.
    m_xN.m_fStartRate = 20.0f;
    // The time scale is shared by all handlers, which is why the first one was switched off before
    // this one starts. From 20 the rate cannot reach 60 in 3 s, so the slow time lasts for the
    // whole run and the scale has time to settle on its floor.
    Handler xLong(5516);
    xLong.SetIsEmptyLung(true);
    Run(xLong, 3.0);
    EXPECT_TRUE(xLong.IsSlowTime());
    EXPECT_FLOAT_EQ(0.75f, Handler::GetEmptyLungTimeScale());
}

TEST_F(ZTActorHeartRate, AnAttemptAtAHighRateIsRefusedForTwoSeconds)
{
    m_xN.m_fStartRate = 60.0f;
    Handler xHandler(5515);
    // Exactly 60 is already too high, while 59 was accepted above, so the limit itself is
    // excluded. The refusal fires no trigger and starts the 2 s timer.
    xHandler.SetIsEmptyLung(true);
    EXPECT_FALSE(xHandler.IsEmptyLung());
    EXPECT_FLOAT_EQ(2.0f, Handler::GetEmptyLungUnavailableTimer());
    EXPECT_TRUE(m_xN.Of(Event::Trigger).empty());
    Run(xHandler, 1.0);
    EXPECT_NEAR(1.0f, Handler::GetEmptyLungUnavailableTimer(), 1e-4f);
    // Together 2.5 s have now passed, half a second more than the timer held, and it must stop at
    // exactly 0 and not run below it.
    Run(xHandler, 1.5);
    EXPECT_EQ(0.0f, Handler::GetEmptyLungUnavailableTimer());
    // Switching off what is off does nothing.
    xHandler.SetIsEmptyLung(false);
    EXPECT_TRUE(m_xN.Of(Event::Trigger).empty());
}

TEST_F(ZTActorHeartRate, At120BeatsComeEveryHalfSecondWithTheShakesAfterEach)
{
    // Sprinting holds the rate where it is.
    m_xN.m_fStartRate = 120.0f;
    m_xN.m_xFacts.uMovementSpeed = ZT_MOVEMENTSPEED_SPRINT;
    m_xN.m_xFacts.bAimingThroughScope = true;
    Handler xHandler(5515);
    // At 0.005 s a frame, half a second is 100 frames, so the 0.011 allowed below is about two
    // frames. The usual 0.125 s step would be too coarse to place a shake 0.05 s after its beat.
    Run(xHandler, 3.0, 0.005);
    EXPECT_FLOAT_EQ(120.0f, xHandler.GetHeartRate());
    std::vector<Event> const axBeats = m_xN.Of(Event::Sound);
    std::vector<Event> const axShakes = m_xN.Of(Event::Shake);
    ASSERT_GE(axBeats.size(), 5u);
    for (size_t u = 1; u < axBeats.size(); ++u)
    {
        EXPECT_NEAR(0.5, axBeats[u].dTime - axBeats[u - 1].dTime, 0.011) << u;
        EXPECT_EQ(Handler::kuSoundBreathing, axBeats[u].uHash);
        EXPECT_FLOAT_EQ(2.0f, axBeats[u].fValue);   // pitch: rate / resting
    }
    // After each beat but the last: the first shake 0.05 s, the second 0.175 s.
    size_t uChecked = 0;
    // The last beat is left out because the run may end before its shakes have played.
    for (size_t u = 0; u + 1 < axBeats.size(); ++u)
    {
        double const dBeat = axBeats[u].dTime;
        for (Event const& rxShake : axShakes)
        {
            // Each shake is held against each beat, and the window of half a second, one beat at
            // this rate, assigns it to the beat it follows. Shakes from earlier or later beats
            // fall outside it and are passed over.
            double const dAfter = rxShake.dTime - dBeat;
            if (dAfter <= 0.0 || dAfter >= 0.5)
                continue;
            double const dWant = rxShake.uHash == Handler::kuShakeFirst ? 0.05 : 0.175;
            EXPECT_NEAR(dWant, dAfter, 0.011) << u;
            ++uChecked;
        }
    }
    // Two shakes for each checked beat. A missing or doubled shake would pass the time checks
    // above but changes this count.
    EXPECT_EQ(2 * (axBeats.size() - 1), uChecked);
}

TEST_F(ZTActorHeartRate, ShakesPlayThroughAScopeWhenNotFiringElseOnlyAtTheShakeLimit)
{
    struct Case
    {
        bool bScope;
        bool bFiring;
        float fRate;
        bool bShakes;
    };
    // Through a scope, firing stops the shakes even at 120. Without one, firing does not matter
    // and the rate decides: 84 gives none, 85 gives them, so the limit itself counts as reached.
    Case const axCases[] = {
        {true, false, 60.0f, true}, {true, true, 120.0f, false}, {false, false, 84.0f, false}, {false, false, 85.0f, true},
        {false, true, 100.0f, true},
    };
    for (Case const& rxCase : axCases)
    {
        // The recorder is shared by the cases, so the shakes and sounds of the one before would
        // otherwise answer for this one.
        m_xN.m_axEvents.clear();
        m_xN.m_fStartRate = rxCase.fRate;
        m_xN.m_xFacts.uMovementSpeed = ZT_MOVEMENTSPEED_SPRINT;
        m_xN.m_xFacts.bAimingThroughScope = rxCase.bScope;
        m_xN.m_xFacts.bFiring = rxCase.bFiring;
        Handler xHandler(5515);
        Run(xHandler, 2.0, 0.01);
        EXPECT_EQ(rxCase.bShakes, !m_xN.Of(Event::Shake).empty()) << rxCase.bScope << rxCase.bFiring << rxCase.fRate;
        // Without a scope or the effect, beats are silent.
        EXPECT_EQ(rxCase.bScope, !m_xN.Of(Event::Sound).empty()) << rxCase.fRate;
    }
}

TEST_F(ZTActorHeartRate, ARateOfZeroOrBelowBeatsOnceAMinuteInsteadOfDividingByZero)
{
    for (float fRate : {0.0f, -30.0f})
    {
        m_xN.m_axEvents.clear();
        m_xN.m_fStartRate = fRate;
        m_xN.m_xFacts.uMovementSpeed = ZT_MOVEMENTSPEED_SPRINT;
        m_xN.m_xFacts.bAimingThroughScope = true;
        Handler xHandler(5515);
        Run(xHandler, 5.0);
        // The first beat comes soon after the start and the next a minute later, so 5 s hold
        // exactly one. The scope is set because a beat without it would make no sound to count.
        EXPECT_EQ(1u, m_xN.Of(Event::Sound).size()) << fRate;
        EXPECT_TRUE(std::isfinite(xHandler.GetHeartRate()));
    }
}

TEST_F(ZTActorHeartRate, DamageBoostIsCappedAndWaitsOutItsCooldown)
{
    m_xN.m_xFacts.uMovementSpeed = ZT_MOVEMENTSPEED_SPRINT;   // holds the rate
    m_xN.m_fStartRate = 80.0f;
    Handler xHandler(5515);
    // Half the health: 50 % would be 50 beats; the cap is 5.
    m_xN.m_xFacts.fHealth = 50.0f;
    // The boost comes from the health lost since the frame before: 100 to 50 is half the maximum,
    // which the cap turns into 5 beats, so 80 becomes 85.
    Run(xHandler, 0.125);
    EXPECT_FLOAT_EQ(85.0f, xHandler.GetHeartRate());
    // A second hit within the second adds nothing, nor later.
    m_xN.m_xFacts.fHealth = 40.0f;
    Run(xHandler, 0.125);
    // Waits past the cooldown. The 10 points lost during it must not be paid out later, so the
    // rate stays at 85.
    Run(xHandler, 1.5);
    EXPECT_FLOAT_EQ(85.0f, xHandler.GetHeartRate());
    // After it: 2 % of the maximum is 2 beats.
    m_xN.m_xFacts.fHealth = 38.0f;
    Run(xHandler, 0.125);
    EXPECT_FLOAT_EQ(87.0f, xHandler.GetHeartRate());
    // A maximum health of 0 gives no boost (and no division by 0).
    m_xN.m_xFacts.fMaximumHealth = 0.0f;
    // The cooldown of the last boost runs out here first, so that the maximum of 0 is the only
    // thing left that can hold the next boost back.
    Run(xHandler, 1.5);
    m_xN.m_xFacts.fHealth = 10.0f;
    Run(xHandler, 0.125);
    EXPECT_FLOAT_EQ(87.0f, xHandler.GetHeartRate());
}

TEST_F(ZTActorHeartRate, ReductionsFallToTheirTargetAndHoldOrHappenAtOnceWithoutADuration)
{
    m_xN.m_fStartRate = 120.0f;
    m_xN.m_xFacts.uMovementSpeed = ZT_MOVEMENTSPEED_SPRINT;
    {
        Handler xHandler(5515);
        // The sprint keeps the rate from drifting by itself, so the change seen is the
        // reduction's: 120 less 30 is 90, reached by the end of the first second.
        xHandler.ReduceHeartRate(30.0f, 2.0f, 1.0f);
        Run(xHandler, 1.0);
        EXPECT_FLOAT_EQ(90.0f, xHandler.GetHeartRate());
        // Still held after the duration: the hold keeps it there.
        Run(xHandler, 1.5);
        EXPECT_FLOAT_EQ(90.0f, xHandler.GetHeartRate());
    }
    {
        // Never below the resting rate; 0 s: at once.
        Handler xHandler(5516);
        // 120 less 100 would be 20, but the resting rate of 60 is the floor. It is checked before
        // any frame runs, as a reduction with no duration acts inside the call.
        xHandler.ReduceHeartRate(100.0f, 0.0f, 0.0f);
        EXPECT_FLOAT_EQ(60.0f, xHandler.GetHeartRate());
        Run(xHandler, 0.5);
        EXPECT_TRUE(std::isfinite(xHandler.GetHeartRate()));
        // No amount: nothing.
        xHandler.SetHeartRate(100.0f);
        xHandler.ReduceHeartRate(0.0f, 1.0f, 0.0f);
        EXPECT_FLOAT_EQ(100.0f, xHandler.GetHeartRate());
    }
}

TEST_F(ZTActorHeartRate, RatesFollowTargetsAndACutscenePinsTheRestingRate)
{
    {
        // Running from 60 rises at 3 a second toward the run target.
        tolva_testblueprints::Set(tolva_testblueprints::Add(ZT_ClientEntity_Actor::kuPlayerBlueprintType, Handler::kuTuning), 0xA12F81C7u,
                                  80.0f);
        m_xN.m_xFacts.uMovementSpeed = ZT_MOVEMENTSPEED_RUN;
        Handler xHandler(5515);
        // Two seconds at 3 a second take 60 to 66, still short of the target of 80. The fall that
        // follows takes 2 x 2.5 off again and ends at 61.
        Run(xHandler, 2.0);
        EXPECT_NEAR(66.0f, xHandler.GetHeartRate(), 1e-3f);
        // Standing still above resting: falls at 2.5 a second.
        m_xN.m_xFacts.uMovementSpeed = ZT_MOVEMENTSPEED_IDLE;
        Run(xHandler, 2.0);
        EXPECT_NEAR(61.0f, xHandler.GetHeartRate(), 1e-3f);
        // At or below resting and still: the calm fall, not below 55.
        Run(xHandler, 20.0);
        EXPECT_NEAR(55.0f, xHandler.GetHeartRate(), 1e-3f);
        Tolva_Blueprint_System::Reset();
    }
    {
        m_xN.m_fStartRate = 100.0f;
        m_xN.m_bCutscene = true;
        m_xN.m_xFacts.uMovementSpeed = ZT_MOVEMENTSPEED_SPRINT;
        Handler xHandler(5515);
        // One frame is enough, and the comparison is exact: the cutscene assigns the resting rate
        // and does not ease towards it. The sprint would otherwise have held 100.
        Run(xHandler, 0.125);
        EXPECT_EQ(60.0f, xHandler.GetHeartRate());
        EXPECT_EQ(60.0f, xHandler.GetTargetHeartRate());
    }
}

TEST_F(ZTActorHeartRate, AboveTheEffectLimitTheEffectAndPresetRunUntilTheRateFallsOrTheActorDies)
{
    // The blueprint value names the full-screen effect. 0x1234 is arbitrary, chosen so that the
    // recorded calls can be matched to it.
    tolva_testblueprints::Set(tolva_testblueprints::Add(ZT_ClientEntity_Actor::kuPlayerBlueprintType, Handler::kuTuning), 0xC27D24ADu,
                              0x1234u);
    m_xN.m_fStartRate = 115.0f;
    m_xN.m_xFacts.uMovementSpeed = ZT_MOVEMENTSPEED_SPRINT;
    Handler xHandler(5515);
    Run(xHandler, 0.125);
    ASSERT_TRUE(xHandler.IsEffectActive());
    ASSERT_EQ(1u, m_xN.Of(Event::Queue).size());
    EXPECT_EQ(Handler::kuMixerPreset, m_xN.Of(Event::Queue)[0].uHash);
    ASSERT_EQ(1u, m_xN.Of(Event::FSFX).size());
    EXPECT_EQ(0x1234u, m_xN.Of(Event::FSFX)[0].uHash);
    EXPECT_EQ(1.0f, m_xN.Of(Event::FSFX)[0].fValue);
    // Above 90: the tutorial is asked for.
    EXPECT_FALSE(m_xN.Of(Event::Tutorial).empty());
    // Eight more frames above the limit add no second queueing: the preset is queued when the
    // effect starts, not on each frame it runs.
    Run(xHandler, 1.0);
    EXPECT_EQ(1u, m_xN.Of(Event::Queue).size());
    // While the effect runs, beats without a scope are heard.
    EXPECT_FALSE(m_xN.Of(Event::Sound).empty());
    EXPECT_EQ(Handler::kuSoundEffect, m_xN.Of(Event::Sound)[0].uHash);
    // Death ends it.
    m_xN.m_xFacts.fHealth = 0.0f;
    Run(xHandler, 0.125);
    EXPECT_FALSE(xHandler.IsEffectActive());
    ASSERT_EQ(1u, m_xN.Of(Event::Unqueue).size());
    ASSERT_EQ(2u, m_xN.Of(Event::FSFX).size());
    EXPECT_EQ(0.0f, m_xN.Of(Event::FSFX)[1].fValue);
    // A dead actor's rate does not change.
    float const fRate = xHandler.GetHeartRate();
    m_xN.m_xFacts.uMovementSpeed = ZT_MOVEMENTSPEED_IDLE;
    // A living idle actor would lose 2.5 beats in this second, so an unchanged rate shows that
    // death stops the movement altogether.
    Run(xHandler, 1.0);
    EXPECT_EQ(fRate, xHandler.GetHeartRate());
}

TEST_F(ZTActorHeartRate, TheRateGoesToTheServerHalfEveryTwoSeconds)
{
    m_xN.m_fStartRate = 70.0f;
    m_xN.m_xFacts.uMovementSpeed = ZT_MOVEMENTSPEED_SPRINT;
    Handler xHandler(5515);
    Run(xHandler, 5.0);
    std::vector<Event> const axSends = m_xN.Of(Event::Send);
    // A first send on the opening frame would have left room for three within 5 s. Two, spaced 2 s
    // apart, mean that the first one waits as well.
    ASSERT_EQ(2u, axSends.size());
    EXPECT_EQ(70.0f, axSends[0].fValue);
    EXPECT_NEAR(2.0, axSends[1].dTime - axSends[0].dTime, 0.13);
}

TEST_F(ZTActorHeartRate, TuningScalesByThePerksAndFillsTheTraversalTables)
{
    {
        // No blueprint: defaults and empty tables.
        Handler xHandler(5515);
        EXPECT_EQ(0.0f, xHandler.GetTargetHeartRateFromTraversalMovementState());
        xHandler.BoostHeartRate(OBSTACLETRAVERSAL_CLIMB_ENTRY);
        EXPECT_EQ(60.0f, xHandler.GetHeartRate());
        EXPECT_EQ(180.0f, xHandler.GetTuning().fMaximumRate);
    }
    // The blueprint and the multipliers are both in place before the second handler is made. The
    // climb-entry boost uses its own value, 8 / 2 = 4, and so takes 70 to 74; the vault adds 6 / 2
    // = 3 and gives 77.
    Tolva_Blueprint& rxBP = tolva_testblueprints::Add(ZT_ClientEntity_Actor::kuPlayerBlueprintType, Handler::kuTuning);
    tolva_testblueprints::Set(rxBP, 0xACDB004Cu, 70.0f);   // resting
    tolva_testblueprints::Set(rxBP, 0x76FE3971u, 2.0f);    // standing fall
    tolva_testblueprints::Set(rxBP, 0x87092024u, 12.0f);   // climb boost
    tolva_testblueprints::Set(rxBP, 0x14C6604Cu, 8.0f);    // climb-entry boost
    tolva_testblueprints::Set(rxBP, 0x78F46E99u, 6.0f);    // the vaults' boost
    tolva_testblueprints::Set(rxBP, 0xC3E2F18Au, 95.0f);   // hanging target
    m_xN.m_afMultipliers[0] = 1.5f;
    m_xN.m_afMultipliers[1] = 2.0f;
    m_xN.m_afMultipliers[2] = 2.0f;
    m_xN.m_fStartRate = 70.0f;
    Handler xHandler(5515);
    Handler::Tuning const& t = xHandler.GetTuning();
    EXPECT_EQ(70.0f, t.fRestingRate);
    EXPECT_EQ(70.0f, t.fSlowTimeLimit);          // unscaled
    EXPECT_EQ(105.0f, t.fEmptyLungLimit);        // x A
    EXPECT_EQ(270.0f, t.fMaximumRate);           // x A
    EXPECT_EQ(4.0f, t.fStandingFall);            // x B
    // B counts twice here: standing is 2 x 2 = 4, and crouching is that 4 x 2 = 8. Changing the
    // order in which the two are worked out would change this value.
    EXPECT_EQ(8.0f, t.fCrouchingFall);           // the scaled standing rate, x B
    EXPECT_EQ(6.0f, t.fClimbBoost);              // / C
    EXPECT_EQ(1.5f, t.fRunRise);                 // / C
    xHandler.BoostHeartRate(OBSTACLETRAVERSAL_CLIMB_ENTRY);
    EXPECT_EQ(74.0f, xHandler.GetHeartRate());
    xHandler.BoostHeartRate(23);                 // long vault to fall
    EXPECT_EQ(77.0f, xHandler.GetHeartRate());
    xHandler.BoostHeartRate(13);                 // not in the table
    EXPECT_EQ(77.0f, xHandler.GetHeartRate());
    m_xN.m_xFacts.uTraversalState = OBSTACLETRAVERSAL_HANGING;
    EXPECT_EQ(95.0f, xHandler.GetTargetHeartRateFromTraversalMovementState());
    // A rise divisor of 0 divides by 1.
    EXPECT_EQ(12.0f, Handler::ReadTuning(rxBP, 1.0f, 1.0f, 0.0f).fClimbBoost);
}

TEST_F(ZTActorHeartRate, AClimbingSequenceBoostsOnceThenTargetsTheClimbRate)
{
    tolva_testblueprints::Set(tolva_testblueprints::Add(ZT_ClientEntity_Actor::kuPlayerBlueprintType, Handler::kuTuning), 0x67F89CB8u,
                              90.0f);
    m_xN.m_fStartRate = 60.0f;
    m_xN.m_xFacts.bSequence = true;
    m_xN.m_xFacts.bClimbing = true;
    Handler xHandler(5515);
    // The climb boost (10) on the first frame, then the fall toward the
    // resting target (2.5 a second).
    Run(xHandler, 0.125);
    // The boost and the fall share the first frame: 60 + 10 - 2.5 x 0.125 = 69.6875. The climb
    // target takes over from the second frame, so the next second adds 3 and gives 72.6875.
    EXPECT_FLOAT_EQ(70.0f - 0.3125f, xHandler.GetHeartRate());
    EXPECT_FLOAT_EQ(60.0f, xHandler.GetTargetHeartRate());
    // Later frames: toward 90 at 3 a second, no second boost.
    Run(xHandler, 1.0);
    EXPECT_FLOAT_EQ(73.0f - 0.3125f, xHandler.GetHeartRate());
    EXPECT_FLOAT_EQ(90.0f, xHandler.GetTargetHeartRate());
}
} // namespace ZT_Actor_HeartRateHandler_Test

namespace ZT_Actor_HeartRateHandler_ConsoleTest
{
class ZTActorHeartRateConsole : public Tolva_CommandConsole_TestSupport::Fixture
{
};

// The refusal timer is a console variable within -1 to 10.
TEST_F(ZTActorHeartRateConsole, TheRefusalTimerIsAVariableWithinItsBounds)
{
    ZT_Actor_HeartRateHandler::Test_Reset();
    ZT_Actor_HeartRateHandler::AddConsoleVars();
    ASSERT_TRUE(Tolva_CommandConsole::VarExists(L"Player.HeartRate.EmptyLungUnavailableTimer"));
    Tolva_CommandConsole::Execute(L"Player.HeartRate.EmptyLungUnavailableTimer 4");
    EXPECT_EQ(4.0f, ZT_Actor_HeartRateHandler::GetEmptyLungUnavailableTimer());
    // The test asks for no more than the upper bound of 10, so it holds whether a value of 50 is
    // cut to 10 or refused and the 4 kept.
    Tolva_CommandConsole::Execute(L"Player.HeartRate.EmptyLungUnavailableTimer 50");
    EXPECT_LE(ZT_Actor_HeartRateHandler::GetEmptyLungUnavailableTimer(), 10.0f);
    ZT_Actor_HeartRateHandler::RemoveConsoleVars();
    EXPECT_FALSE(Tolva_CommandConsole::VarExists(L"Player.HeartRate.EmptyLungUnavailableTimer"));
    ZT_Actor_HeartRateHandler::Test_Reset();
}
} // namespace ZT_Actor_HeartRateHandler_ConsoleTest
