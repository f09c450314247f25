// Menu animators: the time advance (wrap, ping-pong, delay, once a frame),
// easing and key lookup, parametric smoothing, trigger events and their
// actions, the hidden pose, copies and the sequence reader's refusals.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Animator.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Animator_Sequence.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Animator_Storage.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Root.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tolva_guimenu_animator_test
{
using Sequence = Tolva_GUIMenu_Animator_Sequence;
using Animator = Tolva_GUIMenu_Animator;

// A silent sound system: each voice started with a handle counts as playing until Stop is called
// on it, so the tests decide when a sound ends and need no audio device. Handles count up from 1,
// so 0 is not given out.
struct Voices final : Tolva_Sound_Event_System::Placeholder
{
    void PlayEvent(Tolva_Sound_Event const*, int* piHandle, Tolva_Vector_3 const*, float, unsigned int, float) override
    {
        if (piHandle)
            m_xPlaying[*piHandle = m_iNext++] = true;
    }
    bool IsPlaying(int iHandle) override { return m_xPlaying[iHandle]; }
    void Release(int) override {}
    void Stop(int iHandle, float, bool) override { m_xPlaying[iHandle] = false; }
    std::map<int, bool> m_xPlaying;
    int m_iNext = 1;
};

// What the condition and console hooks answer. They are globals because the hooks are plain
// function pointers, whose lambdas cannot capture the fixture; SetUp puts both back before each
// test.
bool g_bConditionHolds = false;
std::string g_xPrinted = "1";

// Float keys (time, value), flags and length.
Sequence FloatSequence(std::vector<std::pair<float, float>> const& rxKeys, unsigned int uFlags, float fLength)
{
    // Key values lie in one byte array beside the key times, four bytes a float, so key i starts
    // at byte 4 x i. Data type 1 marks them as floats.
    Sequence xSequence(1);
    xSequence.m_iDataType = 1;
    for (auto const& [fTime, fValue] : rxKeys)
    {
        xSequence.m_xKeyTimes.push_back(fTime);
        unsigned char aucValue[4];
        std::memcpy(aucValue, &fValue, 4);
        xSequence.m_xKeyValues.insert(xSequence.m_xKeyValues.end(), aucValue, aucValue + 4);
    }
    xSequence.m_uFlags = uFlags;
    xSequence.m_fLength = fLength;
    return xSequence;
}

// Keys at 0 and 1 of a data type with their packed values; length 1.
Sequence TwoKeys(int iDataType, void const* pvValues, size_t uBytes, unsigned int uFlags)
{
    // The data type serves as the sequence's hash too, which is enough as these sequences are not
    // put in the storage. uBytes has to cover both keys: 8 for two integers, 32 for two UV sets of
    // four floats.
    Sequence xSequence(static_cast<unsigned int>(iDataType));
    xSequence.m_iDataType = iDataType;
    xSequence.m_xKeyTimes = {0.0f, 1.0f};
    xSequence.m_xKeyValues.resize(uBytes);
    std::memcpy(xSequence.m_xKeyValues.data(), pvValues, uBytes);
    xSequence.m_uFlags = uFlags;
    xSequence.m_fLength = 1.0f;
    return xSequence;
}

// A trigger collection of (event, actions) entries.
void SetTriggers(Sequence& rxSequence, std::vector<std::pair<unsigned int, unsigned int>> const& rxEntries)
{
    // Allocates afresh, so anything set on single triggers, such as sounds or conditions, has to
    // be set after this call. Animators hold a pointer to the sequence, so one that is already
    // playing sees the new triggers. Entry order is trigger order, which the tests rely on when
    // they index m_axTriggers.
    rxSequence.m_xTriggers.AllocateTriggers(static_cast<unsigned int>(rxEntries.size()));
    for (size_t u = 0; u < rxEntries.size(); ++u)
    {
        rxSequence.m_xTriggers.m_axTriggers[u].SetEvent(rxEntries[u].first);
        rxSequence.m_xTriggers.m_axTriggers[u].m_uActions = rxEntries[u].second;
    }
}

class GUIMenuAnimatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_GUIMenu_System::Test_Reset();
        Tolva_GUIMenu_System::Reset();
        Tolva_Sound_Event_System::s_pxPlaceholder = &m_xVoices;
        Sequence::s_bUseOldAnimStateFlags = false;
        Sequence::s_fGlobalAnimationTimer = 0.0f;
        Tolva_GUIMenu_Binding_Neighbours xFakes;
        xFakes.pfnIsConditionMet = [](Tolva_GUIMenu_ConditionVarManager const&) { return g_bConditionHolds; };
        xFakes.pfnExecute = [](Tolva_GUIMenu_ConsoleCmd const&, char const*, Tolva_GUIMenu_OutputCallback pfnOut) {
            if (pfnOut)
                pfnOut(g_xPrinted.c_str());
            return true;
        };
        Tolva_GUIMenu_Binding_Neighbours::Install(xFakes);
        g_bConditionHolds = false;
        g_xPrinted = "1";
        m_uFrame = 100;
        Tolva_TimersTestAccess::SetFrameNumber(m_uFrame);
    }
    void TearDown() override
    {
        Tolva_GUIMenu_System::Reset();
        Tolva_GUIMenu_Binding_Neighbours::Test_Reset();
        Tolva_Sound_Event_System::s_pxPlaceholder = nullptr;
        Tolva_TimersTestAccess::SetFrameTime(0.0f);
        Sequence::s_bUseOldAnimStateFlags = false;
    }
    // The next frame, lasting fSeconds.
    void Frame(float fSeconds)
    {
        // The number has to change as well as the time: an animator moves once for each frame
        // number, so a repeated number would leave it still whatever the duration.
        Tolva_TimersTestAccess::SetFrameNumber(++m_uFrame);
        Tolva_TimersTestAccess::SetFrameTime(fSeconds);
    }
    // An animator started on rxSequence. It keeps the sequence's address, so the sequence must
    // outlive it. Without triggers, event 3 pauses it at its end and resets it, and the second
    // Start is what gets it playing again; with triggers, event 3 acts only if one of them answers
    // to it.
    static Animator Playing(Sequence const& rxSequence, float fSpeed = 1.0f)
    {
        Animator xAnimator;
        xAnimator.SetSequence(&rxSequence);
        xAnimator.m_fSpeed = fSpeed;
        xAnimator.Start();
        xAnimator.ProcessTriggerEvent(3); // no trigger array: pause, end, reset
        xAnimator.Start();
        return xAnimator;
    }
    unsigned int VoicesOwnedBy(Animator const& rxAnimator) const
    {
        unsigned int uCount = 0;
        for (unsigned int u = 0; u < Tolva_GUIMenu_System::kuNumSoundEntries; ++u)
            uCount += Tolva_GUIMenu_System::GetSoundEntry(u).pxOwner == reinterpret_cast<Tolva_GUIMenu_Root const*>(&rxAnimator);
        return uCount;
    }

    Voices m_xVoices;
    unsigned int m_uFrame = 0;
};

TEST_F(GUIMenuAnimatorTest, TimeWrapsFoldsAndClampsBySequenceKind)
{
    // Keys 0 -> 0 and 1 -> 1 interpolated: the value is the position.
    struct Case
    {
        // Flag 0x01 loops, 0x04 plays ping-pong and 0x02 interpolates. The position is the time
        // over the length: a loop of 2 run for 5 wraps to time 1 and position 0.5. Ping-pong keeps
        // the unfolded time 3 and folds only for the lookup, 4 - 3 = 1, so the position is 0.5
        // again.
        unsigned int uFlags;
        float fLength, fRun; // fRun below 0 runs in reverse
        float fTime, fValue;
    } const axCases[] = {
        {0x03, 2.0f, 5.0f, 1.0f, 0.5f},     // loop of 2 at 5 continues from 1
        {0x03, 2.0f, -0.5f, 1.5f, 0.75f},   // ... at -0.5 from 1.5
        {0x06, 2.0f, 3.0f, 3.0f, 0.5f},     // ping-pong 2 at 3 shows time 1
        {0x02, 2.0f, 5.0f, 2.0f, 1.0f},     // not cyclic: stays at its length
        {0x02, 2.0f, -1.0f, 0.0f, 0.0f},    // ... in reverse at 0
        {0x03, 0.0f, 5.0f, 0.0f, 0.0f},     // loop of length 0: time and position 0
        {0x02, 0.0f, 0.0f, 0.0f, 0.0f},     // length 0 at time 0: the first key, not 0 / 0
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(testing::Message() << "flags " << rxCase.uFlags << " length " << rxCase.fLength << " run " << rxCase.fRun);
        Sequence xSequence = FloatSequence({{0.0f, 0.0f}, {1.0f, 1.0f}}, rxCase.uFlags, rxCase.fLength);
        Animator xAnimator = Playing(xSequence);
        xAnimator.ProcessTriggerEvent(0); // event 0 does nothing
        // The direction comes from the action, 0x1 for forwards and 0x2 for reverse, and not from
        // a negative frame time, which is why the run is made positive below.
        SetTriggers(xSequence, {{1, rxCase.fRun < 0.0f ? 0x2u : 0x1u}});
        xAnimator.ProcessTriggerEvent(1);
        ASSERT_TRUE(xAnimator.IsPlaying());
        Frame(std::fabs(rxCase.fRun));
        // Reading the value is what moves the time, so it has to come before GetTime.
        EXPECT_FLOAT_EQ(xAnimator.GetFloatData(), rxCase.fValue);
        EXPECT_FLOAT_EQ(xAnimator.GetTime(), rxCase.fTime);
        EXPECT_FALSE(std::isnan(xAnimator.GetFloatData()));
    }
}

TEST_F(GUIMenuAnimatorTest, TimeMovesOnceAFrameAfterTheStartDelay)
{
    Sequence xSequence = FloatSequence({{0.0f, 0.0f}, {1.0f, 10.0f}}, 0x02, 10.0f);
    Animator xAnimator = Playing(xSequence, 2.0f);
    xAnimator.m_fStartDelay = 0.5f;
    // The delay is taken up by Start, so the one inside Playing came too early for it.
    xAnimator.Start();
    Tolva_GUIMenu_System::s_fMenuSystemSpeed = 0.5f;
    Frame(0.6f); // 0.3 of menu time: inside the delay
    xAnimator.GetFloatData();
    EXPECT_FLOAT_EQ(xAnimator.GetTime(), 0.0f);
    // 0.6 at menu speed 0.5 is 0.3, which leaves 0.5 - 0.3 = 0.2 of the delay. The animator's own
    // speed of 2 does not shorten the delay.
    EXPECT_NEAR(xAnimator.GetRemainingDelay(), 0.2f, 1e-6f);
    Frame(0.6f); // 0.2 of delay, then 0.1 at speed 2
    xAnimator.GetFloatData();
    xAnimator.GetFloatData(); // a second read in the frame moves nothing
    EXPECT_NEAR(xAnimator.GetTime(), 0.2f, 1e-6f);
    EXPECT_FLOAT_EQ(xAnimator.GetDuration(), 5.0f);
    xAnimator.m_fSpeed = 0.0f; // speed 0 freezes it; its end is 0
    Frame(1.0f);
    xAnimator.GetFloatData();
    EXPECT_NEAR(xAnimator.GetTime(), 0.2f, 1e-6f);
    EXPECT_FLOAT_EQ(xAnimator.GetDuration(), 0.0f);
    Tolva_GUIMenu_System::s_fMenuSystemSpeed = 1.0f;
}

TEST_F(GUIMenuAnimatorTest, KeysInterpolateHoldAndEase)
{
    // The length is 1, so the position equals the seconds run. Between keys at 0.2 and 0.8,
    // position 0.5 is (0.5 - 0.2) / 0.6, half way from 10 to 20. At t = 0.25 curve 1 gives 3t^2 -
    // 2t^3 = 0.15625, curve 2 gives 2t less that, 0.34375, curve 3 gives t^2 = 0.0625 and curve 4
    // gives 1 - (1 - t)^2 = 0.4375. Curve 9 has no easing and stays linear.
    struct Case
    {
        std::vector<std::pair<float, float>> xKeys;
        unsigned int uFlags, uCurve;
        float fPosition, fValue;
    } const axCases[] = {
        {{{0.2f, 10.0f}, {0.8f, 20.0f}}, 0x02, 0, 0.1f, 10.0f}, // before the first key: key 0
        {{{0.2f, 10.0f}, {0.8f, 20.0f}}, 0x02, 0, 0.5f, 15.0f}, // halfway
        {{{0.2f, 10.0f}, {0.8f, 20.0f}}, 0x02, 0, 0.9f, 20.0f}, // past the last: key 1
        {{{0.0f, 1.0f}, {0.5f, 2.0f}, {1.0f, 3.0f}}, 0x00, 0, 0.49f, 1.0f}, // held
        {{{0.0f, 1.0f}, {0.5f, 2.0f}, {1.0f, 3.0f}}, 0x00, 0, 0.5f, 2.0f},
        {{{0.5f, 4.0f}, {0.5f, 8.0f}}, 0x02, 0, 0.3f, 4.0f},   // keys at one time: no 0 / 0
        {{{0.0f, 0.0f}, {1.0f, 1.0f}}, 0x10, 1, 0.25f, 0.15625f}, // blend interpolates floats
        {{{0.0f, 0.0f}, {1.0f, 1.0f}}, 0x02, 2, 0.25f, 0.34375f},
        {{{0.0f, 0.0f}, {1.0f, 1.0f}}, 0x02, 3, 0.25f, 0.0625f},
        {{{0.0f, 0.0f}, {1.0f, 1.0f}}, 0x02, 4, 0.25f, 0.4375f},
        {{{0.0f, 0.0f}, {1.0f, 1.0f}}, 0x02, 9, 0.25f, 0.25f},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(testing::Message() << "curve " << rxCase.uCurve << " at " << rxCase.fPosition);
        Sequence xSequence = FloatSequence(rxCase.xKeys, rxCase.uFlags, 1.0f);
        xSequence.m_uCurve = rxCase.uCurve;
        Animator xAnimator = Playing(xSequence);
        Frame(rxCase.fPosition);
        EXPECT_NEAR(xAnimator.GetFloatData(), rxCase.fValue, 1e-5f);
    }
}

TEST_F(GUIMenuAnimatorTest, ValuesOfEachDataTypeAndWithoutSequence)
{
    int const aiKeys[] = {0, 3};
    Sequence xInts = TwoKeys(2, aiKeys, sizeof aiKeys, 0x02);
    Animator xInt = Playing(xInts);
    Frame(0.5f);
    EXPECT_EQ(xInt.GetIntData(), 1); // 0 + trunc(0.5 x 3)
    EXPECT_FLOAT_EQ(xInt.GetFloatData(), 0.0f); // another data type: neutral

    float const afUV[] = {0, 0, 1, 1, 1, 1, 2, 2};
    // Key 0 is the first four floats, key 1 the last four. With the blend flag 0x10 both keys come
    // back unmixed together with the factor, and true tells the caller to do the blending.
    Sequence xUV = TwoKeys(5, afUV, sizeof afUV, 0x10);
    Animator xBlend = Playing(xUV);
    Frame(0.25f);
    Tolva_GUIMenu_UV_Set xSet, xSecond;
    float fBlend = 0.0f;
    EXPECT_TRUE(xBlend.GetUVSetData(xSet, xSecond, fBlend));
    EXPECT_FLOAT_EQ(fBlend, 0.25f);
    EXPECT_FLOAT_EQ(xSet.afUV[2], 1.0f);
    EXPECT_FLOAT_EQ(xSecond.afUV[2], 2.0f);
    // Changed in the sequence while the animator plays. The next frame brings the time to 0.25 +
    // 0.25 = 0.5, and one set comes back already mixed: afUV[0] goes from 0 to 1, so 0.5. False
    // says there is nothing left to blend.
    xUV.m_uFlags = 0x02; // interpolated coordinates
    Frame(0.25f);
    EXPECT_FALSE(xBlend.GetUVSetData(xSet, xSecond, fBlend));
    EXPECT_FLOAT_EQ(xSet.afUV[0], 0.5f);

    Animator xNone;
    EXPECT_EQ(xNone.GetIntData(), 0);
    EXPECT_FLOAT_EQ(xNone.GetRGBAData().a, 1.0f);
    EXPECT_FLOAT_EQ(xNone.GetVector2Data().x, 0.0f);
    EXPECT_FALSE(xNone.GetUVSetData(xSet, xSecond, fBlend));
    EXPECT_FLOAT_EQ(xSet.afUV[3], 0.0f);
    xNone.ProcessTriggerEvent(1);
    EXPECT_FALSE(xNone.IsPlaying());
    EXPECT_EQ(xNone.GetSequenceHash(), 0u);
    Sequence xEmpty(4); // no keys: neutral values
    xEmpty.m_iDataType = 1;
    EXPECT_FLOAT_EQ(Playing(xEmpty).GetFloatData(), 0.0f);
}

TEST_F(GUIMenuAnimatorTest, SmoothedParametricPositionMovesAtItsRate)
{
    Sequence xSequence = FloatSequence({{0.0f, 0.0f}, {1.0f, 1.0f}}, 0x02, 1.0f);
    xSequence.m_xParametricCommand.SetName("Menu.Level");
    // A parametric sequence takes its position from what the command prints and not from the
    // clock. With smoothing it moves towards that target at 1 / 2.0 per second, so each frame of
    // 0.5 s adds 0.25 until it stops at 1.
    xSequence.m_bSmoothParametric = true;
    xSequence.m_fSmoothingTime = 2.0f;
    Animator xAnimator = Playing(xSequence);
    xAnimator.m_fStartDelay = 5.0f; // does not hold the smoothing back
    xAnimator.Start();
    xAnimator.Update(); // the command prints 1: target 1
    float const afSeen[] = {0.25f, 0.5f, 0.75f, 1.0f, 1.0f};
    for (float fSeen : afSeen)
    {
        Frame(0.5f);
        EXPECT_FLOAT_EQ(xAnimator.GetFloatData(), fSeen);
        EXPECT_FLOAT_EQ(xAnimator.GetFloatData(), fSeen); // once a frame
    }
    // The printed number is mapped from the range onto 0 to 1: 0.5 in 0 to 2 is 0.25, and 9 is
    // clamped to 1. Text without a number, NaN and a range of no width all give 0, the last
    // because the division would be by 1 - 1.
    struct Case
    {
        char const* szPrinted;
        float fMinimum, fMaximum, fPosition;
    } const axCases[] = {{"0.5", 0.0f, 2.0f, 0.25f}, {"9", 0.0f, 2.0f, 1.0f}, {"none", 0.0f, 1.0f, 0.0f},
                         {"1", 1.0f, 1.0f, 0.0f},    {"nan", 0.0f, 1.0f, 0.0f}};
    for (Case const& rxCase : axCases)
    {
        g_xPrinted = rxCase.szPrinted;
        xSequence.m_fRangeMinimum = rxCase.fMinimum;
        xSequence.m_fRangeMaximum = rxCase.fMaximum;
        EXPECT_FLOAT_EQ(xSequence.GetParametricFromConsoleVarOrCmd(), rxCase.fPosition) << rxCase.szPrinted;
    }
}

TEST_F(GUIMenuAnimatorTest, TriggerEventsDriveTheAnimator)
{
    Sequence xSequence = FloatSequence({{0.0f, 0.0f}, {1.0f, 1.0f}}, 0x02, 2.0f);
    Animator xAnimator = Playing(xSequence);
    // No trigger array: every event pauses, moves to the end and resets.
    xAnimator.ProcessTriggerEvent(7);
    EXPECT_FALSE(xAnimator.IsPlaying());
    EXPECT_FLOAT_EQ(xAnimator.GetTime(), 2.0f);

    bool bExists = false;
    unsigned int const uSound = Tolva_Sound_Event_Storage::CreateEvent("menu_animator_test", bExists, 0)->GetHash();
    // Action bits: 0x1 plays, 0x2 plays in reverse, 0x4 pauses, 0x8 goes to the first frame, 0x10
    // to the last, 0x40 plays the trigger's sound. Entry 1 is the trigger of event 7, which gets
    // the sound below.
    SetTriggers(xSequence, {{3, 0x1u}, {7, 0x40u}, {8, 0x4u}, {9, 0x18u}, {10, 0x2u}});
    xSequence.m_xTriggers.m_axTriggers[1].m_auSoundHashes[0] = uSound;
    // Event 50 gathers events 1, 3, ..., 13: plays, but the sound belongs to
    // event 7's own trigger.
    xAnimator.ProcessTriggerEvent(Tolva_GUIMenu_Trigger::kuEventEnterAllStates);
    EXPECT_TRUE(xAnimator.IsPlaying());
    EXPECT_EQ(VoicesOwnedBy(xAnimator), 0u);
    xAnimator.ProcessTriggerEvent(7);
    EXPECT_EQ(VoicesOwnedBy(xAnimator), 1u);
    xAnimator.ProcessTriggerEvent(8);
    EXPECT_FALSE(xAnimator.IsPlaying());
    xAnimator.ProcessTriggerEvent(10);
    EXPECT_TRUE(xAnimator.IsPlaying() && xAnimator.IsReverse());
    xAnimator.ProcessTriggerEvent(9); // to the first frame, then the last: ends at the end
    EXPECT_FLOAT_EQ(xAnimator.GetTime(), 2.0f);
    EXPECT_FALSE(xAnimator.IsAtEnd()); // reverse: its end is 0
    // The new array no longer holds event 7, whose trigger started the sound. The stop works all
    // the same, as the sound table records which animator owns a voice.
    SetTriggers(xSequence, {{11, 0x100u}});
    xAnimator.ProcessTriggerEvent(11); // stops the sounds it started
    EXPECT_EQ(VoicesOwnedBy(xAnimator), 0u);
}

TEST_F(GUIMenuAnimatorTest, ConditionTriggerFiresOnceUntilItFails)
{
    Sequence xSequence = FloatSequence({{0.0f, 0.0f}, {1.0f, 1.0f}}, 0x02, 2.0f);
    SetTriggers(xSequence, {{26, 0x1u}, {16, 0x4u}});
    xSequence.m_xTriggers.m_axTriggers[0].m_xConditions.m_axConditions.resize(1);
    Animator xAnimator = Playing(xSequence);
    // Update 0 fires and sets the bit; the pause after it is not undone by update 1, because the
    // bit is still set. Update 2 finds the condition false and clears the bit, which lets update 3
    // fire again. Without the pauses the animator would be playing throughout and a repeated
    // firing would not show.
    unsigned int const auHolds[] = {1, 1, 0, 1};
    bool const abPlaying[] = {true, false, false, true};
    for (unsigned int u = 0; u < 4; ++u)
    {
        g_bConditionHolds = auHolds[u] != 0;
        xAnimator.Update();
        EXPECT_EQ(xAnimator.IsPlaying(), abPlaying[u]) << "update " << u;
        EXPECT_EQ(xAnimator.GetConditionTriggerBits(), auHolds[u] ? 0x2u : 0u);
        xAnimator.ProcessTriggerEvent(16); // pause between updates
    }
}

TEST_F(GUIMenuAnimatorTest, CopiesRestartAndObjectsPassEventsOn)
{
    Sequence xSequence = FloatSequence({{0.0f, 0.0f}, {1.0f, 1.0f}}, 0x02, 2.0f);
    SetTriggers(xSequence, {{21, 0x1u}, {22, 0x2u}, {25, 0x1u}});
    Animator xAnimator = Playing(xSequence);
    xAnimator.ProcessTriggerEvent(21);
    // Moves the source to time 1 first, so the copy's 0 shows a restart and not a copied time.
    Frame(1.0f);
    xAnimator.GetFloatData();
    Animator const xCopy(xAnimator);
    EXPECT_TRUE(xCopy.IsPlaying());
    EXPECT_FLOAT_EQ(xCopy.GetTime(), 0.0f);

    // A hidden object's animator takes its hidden pose: played forwards on
    // hiding, it waits at its end.
    Tolva_GUIMenu_Root xObject(1001);
    xObject.GetDisplayConditions().m_axConditions.resize(1);
    xObject.AddAnimator(xAnimator);
    xObject.GetAnimator(0u)->SetSequence(&xSequence);
    g_bConditionHolds = false;
    xObject.InitialiseHideAnimations(false);
    Tolva_GUIMenu_Animator* pxHeld = xObject.GetAnimator(0u);
    EXPECT_TRUE(pxHeld->IsPlaying());
    EXPECT_FLOAT_EQ(pxHeld->GetTime(), 2.0f);
    // Condition events stay with the object's own triggers.
    pxHeld->ProcessTriggerEvent(22);
    xObject.ProcessTriggerEvent(25, false);
    // Event 25 would play it forwards and clear the reverse set by event 22, so staying in reverse
    // shows that the object kept the event to itself; event 21, with the same action, does get
    // through.
    EXPECT_TRUE(pxHeld->IsReverse());
    xObject.ProcessTriggerEvent(21, false);
    EXPECT_FALSE(pxHeld->IsReverse());
}

TEST_F(GUIMenuAnimatorTest, SequenceReaderRefusesNonFiniteNumbers)
{
    float const fNaN = std::numeric_limits<float>::quiet_NaN(), fInf = std::numeric_limits<float>::infinity();
    struct Case
    {
        float fKeyTime, fKeyValue, fLength, fSmoothing;
        bool bRead;
    } const axCases[] = {{0.5f, 1.0f, 2.0f, 0.0f, true},  {fNaN, 1.0f, 2.0f, 0.0f, false}, {0.5f, fInf, 2.0f, 0.0f, false},
                         {0.5f, 1.0f, fNaN, 0.0f, false}, {0.5f, 1.0f, 2.0f, fInf, false}};
    for (Case const& rxCase : axCases)
    {
        Tolva_Chunk_Memory_Stream xOut(256u);
        // Written by hand in the reader's order and with its types, since nothing in the record
        // names its fields. The first number is the version, and the first two floats are the
        // key's time and value.
        xOut << 3u << 0u << 0u << 1 << 1u << rxCase.fKeyTime << rxCase.fKeyValue << rxCase.fLength << 0x02u;
        xOut << 0u;
        xOut.WriteString(Tolva_String(""));
        xOut << false << true << rxCase.fSmoothing;
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        Tolva_RecordReader xReader(xIn);
        Sequence xRead(5);
        EXPECT_EQ(xRead.ReadFromChunkStream(xReader), rxCase.bRead) << rxCase.fKeyTime << " " << rxCase.fKeyValue << " "
                                                                    << rxCase.fLength << " " << rxCase.fSmoothing;
        if (rxCase.bRead)
            EXPECT_FLOAT_EQ(xRead.m_fRangeMaximum, 1.0f); // before v6 the range is 0 to 1
    }
}

TEST(GUIMenuTriggerNames, ActionsAndEvents)
{
    EXPECT_STREQ(Tolva_GUIMenu_Trigger::GetActionString(15), "Stop sound event by hash");
    EXPECT_STREQ(Tolva_GUIMenu_Trigger::GetActionString(16), "");
    EXPECT_STREQ(Tolva_GUIMenu_Trigger::GetEventString(33), "RESERVED9");
    EXPECT_STREQ(Tolva_GUIMenu_Trigger::GetEventString(49), "Menu Page finished Fade Out");
    EXPECT_STREQ(Tolva_GUIMenu_Trigger::GetEventString(52), "MAX_EVENT_TYPES");
    // 0x8024 has bits 2, 5 and 15 set. GetAction returns the number of the lowest set bit and
    // clears it in its argument, so calling it until it returns 16 walks through a whole set of
    // actions.
    unsigned int uActions = 0x8024;
    unsigned int const auSeen[] = {2, 5, 15, 16};
    for (unsigned int uSeen : auSeen)
        EXPECT_EQ(Tolva_GUIMenu_Trigger::GetAction(uActions), uSeen);
    EXPECT_EQ(Tolva_GUIMenu_Trigger().m_fMixerFadeTime, -1.0f);
}
} // namespace tolva_guimenu_animator_test

namespace tolva_guimenu_animator_test
{
TEST(GUIMenuTriggerNames, OldStateFlagsGiveEnterAndExitEvents)
{
    struct Case
    {
        // The full set 0x43F goes to the pair 50 and 51 at once; otherwise one call takes a single
        // flag, so 0x06 gives 3 and 4 for flag 0x02 and leaves 0x04 in uRest for another call.
        // Event 0 means that no flag could be converted, and uRest then still holds them.
        unsigned int uFlags, uEnter, uExit, uRest;
    } const axCases[] = {{0x43F, 50, 51, 0}, {0x2043F, 50, 51, 0x20000}, {0x06, 3, 4, 0x04},
                         {0x800, 48, 46, 0}, {0x1000, 49, 47, 0},        {0x40, 0, 0, 0x40}};
    for (Case const& rxCase : axCases)
    {
        unsigned int uRest = 0;
        EXPECT_EQ(Tolva_GUIMenu_Trigger::ConvertFlagToEnterState(rxCase.uFlags, uRest), rxCase.uEnter) << rxCase.uFlags;
        EXPECT_EQ(Tolva_GUIMenu_Trigger::ConvertFlagToExitState(rxCase.uFlags, uRest), rxCase.uExit);
        EXPECT_EQ(uRest, rxCase.uRest);
    }
}
} // namespace tolva_guimenu_animator_test

namespace tolva_guimenu_animator_test
{
TEST_F(GUIMenuAnimatorTest, AnimatorReadBeforeItsSequenceFindsItLater)
{
    Tolva_Chunk_Memory_Stream xOut(64u);
    xOut << 0u;
    xOut.WriteString(Tolva_String("LateFade"));
    xOut << 2.0f;
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    Tolva_RecordReader xReader(xIn);
    Animator xAnimator;
    // A name with no stored sequence yet is no reason to refuse the record; the pointer stays null
    // and the sequence is looked up later by the name's hash.
    ASSERT_TRUE(xAnimator.ReadFromChunkStream(xReader));
    EXPECT_EQ(xAnimator.GetSequence(), nullptr);
    auto pxSequence = std::make_unique<Sequence>(Tolva_GetHashID("LateFade"));
    pxSequence->m_fLength = 1.0f;
    Sequence const* pxStored = pxSequence.get();
    ASSERT_TRUE(Tolva_GUIMenu_Animator_Storage::AddSequenceToTree(std::move(pxSequence)));
    xAnimator.ProcessTriggerEvent(22); // no trigger array: to the end, paused
    EXPECT_EQ(xAnimator.GetSequence(), pxStored);
    // The event looks the sequence up and then goes to its end, which is length over speed: 1 / 2
    // = 0.5.
    EXPECT_FLOAT_EQ(xAnimator.GetTime(), 0.5f);
}
} // namespace tolva_guimenu_animator_test

namespace tolva_guimenu_animator_test
{
// An old sequence's state flags become play and pause triggers on their
// enter and exit events, the shown event sets the first frame, and events 49
// and 23 gain that action, but only where the sequence already holds a
// trigger of the event: without a trigger array nothing changes.
TEST(GUIMenuTriggerSystem, OldSequencesConvertOntoTheTriggersTheyHold)
{
    using Trigger = Tolva_GUIMenu_Trigger;
    Sequence xBare;
    xBare.m_uStateFlags = 0x02 | 0x400;
    Tolva_GUIMenu_Trigger_System::ConvertOldSystem(xBare);
    EXPECT_TRUE(xBare.m_xTriggers.m_axTriggers.empty());

    Sequence xHeld;
    xHeld.m_uStateFlags = 0x02;
    // These triggers start without an action except the one on 49, whose reset has to survive the
    // conversion.
    for (unsigned int uEvent : {3u, 4u, 13u, 22u, 23u, 49u})
    {
        Trigger xTrigger;
        xTrigger.SetEvent(uEvent);
        if (uEvent == 49)
            xTrigger.SetAction(Trigger::kuActionReset);
        xHeld.m_xTriggers.m_axTriggers.push_back(xTrigger);
    }
    Tolva_GUIMenu_Trigger_System::ConvertOldSystem(xHeld);
    struct Case
    {
        unsigned int uEvent, uActions;
    };
    // The action constants are bit numbers, hence the shifts. Event 13 belongs to flag 0x400,
    // which this sequence does not have set, so its trigger is held and stays without an action.
    Case const axCases[] = {
        {3, 1u << Trigger::kuActionPlay},                                  // flag 0x02 entered
        {4, 1u << Trigger::kuActionPause},                                 // and left
        {13, 0},                                                           // flag 0x400 not held
        {22, 1u << Trigger::kuActionFirstFrame},                           // shown
        {23, 1u << Trigger::kuActionFirstFrame},                           // gains the first frame
        {49, (1u << Trigger::kuActionReset) | (1u << Trigger::kuActionFirstFrame)}, // keeps its own too
    };
    for (Case const& rxCase : axCases)
        EXPECT_EQ(xHeld.m_xTriggers.GetActionSet(rxCase.uEvent), rxCase.uActions) << rxCase.uEvent;
}
} // namespace tolva_guimenu_animator_test
