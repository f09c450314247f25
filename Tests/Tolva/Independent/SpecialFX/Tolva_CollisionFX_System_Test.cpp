/*
 * Drives the collision effect system frame by frame with effects that log what they are told, and
 * compares the log with a short string such as SUT. Frame sets the clock, replaces the reports and
 * steps the system, which asks RecordingSystem for effects; these append their letters to
 * g_xCalls. The log, the flags for new effects, the system's parameters and the clocks are shared
 * globals, so the fixture resets them around its tests, and flags must be chosen before the frame
 * that creates an effect. The restart rules are tested on a lone effect without the system.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Physics_CollisionFX_Report.h"
#include "Tolva/Independent/SpecialFX/Tolva_CFX_Effect.h"
#include "Tolva/Independent/SpecialFX/Tolva_CollisionFX_System.h"

namespace tolva_collisionfx_system_test
{
using Reports = Tolva_Physics_CollisionFX_Report_System;

// What the recording effects were asked to do, in order.
std::vector<char> g_xCalls;
// Constructions less destructions. TearDown expects 0 once the system has shut down, so an effect
// that the system forgets to delete fails the test that leaked it.
int g_iLiveEffects = 0;

class RecordingEffect : public Tolva_CFX_Effect
{
public:
    explicit RecordingEffect(uint32_t uFlags) : Tolva_CFX_Effect(uFlags) { ++g_iLiveEffects; }
    ~RecordingEffect() override { --g_iLiveEffects; }
    void Start(Tolva_Physics_CollisionFX_Report const& rxReport) override
    {
        g_xCalls.push_back('S');
        // The base still has to run: it keeps the started state and the repeat time that the
        // restart rules read. Update below only logs, as no test needs more from it.
        Tolva_CFX_Effect::Start(rxReport);
    }
    void Update(Tolva_Physics_CollisionFX_Report const&) override { g_xCalls.push_back('U'); }
    void Stop(bool bImmediate) override
    {
        // X is an immediate stop, as a reset makes; T is an ordinary one, as expiry, the end of a
        // slide or a restart makes.
        g_xCalls.push_back(bImmediate ? 'X' : 'T');
        Tolva_CFX_Effect::Stop(bImmediate);
    }
    // Stands in for a comparison of the report with the effect's parameters, so a test can choose
    // the answer that the 0x10 restart rule gets.
    bool UpdateParameters(Tolva_Physics_CollisionFX_Report const&) override { return m_bParametersChanged; }
    bool m_bParametersChanged = false;
};

// Makes a recording effect with the configured flags for every report but
// those of guid 13 (none).
class RecordingSystem : public Tolva_CollisionFX_System
{
public:
    static inline uint32_t s_uFlags = 0;

protected:
    // Looks at the first guid alone, so a test that wants no effect must name 13 first, as
    // Impact(13, 7) does.
    Tolva_CFX_Effect* CreateEffect(Tolva_Physics_CollisionFX_Report const& rxReport, int) override
    {
        return rxReport.uFirstGuid == 13 ? nullptr : new RecordingEffect(s_uFlags);
    }
};

bool AnyServerHandler(Tolva_Message const*)
{
    return false;
}

class Tolva_CollisionFX_SystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_xCalls.clear();
        // Tests change both the flags and s_xParam (one turns sliding on), and statics outlive the
        // fixture, so they return to their defaults before the new system is installed.
        RecordingSystem::s_uFlags = 0;
        Tolva_CollisionFX_System::s_xParam = Tolva_CollisionFX_Param();
        Tolva_CollisionFX_System::Test_Install(new RecordingSystem());
        Reports::Initialise();
        // Read before the next line replaces it; TearDown hands it back so that later tests in the
        // process see the handler they started with.
        m_pfnSavedHandler = Tolva_Network::GetProjectServerMessageHandler();
        Tolva_Network::SetProjectServerMessageHandler(&AnyServerHandler);
        At(1.0f);
        Tolva_TimersTestAccess::SetGameTime(1.0f);
    }
    void TearDown() override
    {
        Tolva_CollisionFX_System::Shutdown();
        Reports::Shutdown();
        Tolva_Network::SetProjectServerMessageHandler(m_pfnSavedHandler);
        Tolva_TimersTestAccess::SetLocalScaledTime(0.0f);
        Tolva_TimersTestAccess::SetGameTime(0.0f);
        // Must come after Shutdown, which is what frees the effects still held by entries.
        EXPECT_EQ(g_iLiveEffects, 0);
    }
    static void At(float fSeconds) { Tolva_TimersTestAccess::SetLocalScaledTime(fSeconds); }
    // A frame: the reports, then the system's step.
    static void Frame(float fSeconds, std::vector<Tolva_Physics_CollisionFX_Report> const& rxReports)
    {
        At(fSeconds);
        // Without this the last frame's reports would be handled again, and a frame with an empty
        // list could not stand for a contact that has ended.
        Reports::ClearAllReports();
        for (Tolva_Physics_CollisionFX_Report const& rx : rxReports)
            Reports::AddReport(rx.position, rx.velocity, rx.uFirstGuid, rx.iFirstHandle, rx.uSecondGuid, rx.iSecondHandle,
                               rx.normal);
        Tolva_CollisionFX_System::Update();
    }
    static Tolva_Physics_CollisionFX_Report Contact(uint32_t uFirst, uint32_t uSecond, Tolva_AVector3 const& rxVelocity)
    {
        Tolva_Physics_CollisionFX_Report x;
        x.uFirstGuid = uFirst;
        x.uSecondGuid = uSecond;
        // Bodies are numbered after their guids, so Impact(7, 5) swaps guids and bodies together
        // and describes the same contact as Impact(5, 7) from the other side.
        x.iFirstHandle = int(uFirst);
        x.iSecondHandle = int(uSecond);
        x.velocity = rxVelocity;
        x.normal = Tolva_AVector3(0.0f, 1.0f, 0.0f);
        return x;
    }
    static Tolva_Physics_CollisionFX_Report Impact(uint32_t uFirst = 5, uint32_t uSecond = 7)
    {
        return Contact(uFirst, uSecond, Tolva_AVector3(0.0f, -3.0f, 0.0f));
    }
    // Mostly along the surface: 3 sideways but only 0.1 against the upward normal, too slow for an
    // impact, so it can play only as a slide.
    static Tolva_Physics_CollisionFX_Report Glancing() { return Contact(5, 7, Tolva_AVector3(3.0f, -0.1f, 0.0f)); }
    static std::string Calls() { return std::string(g_xCalls.begin(), g_xCalls.end()); }

    Tolva_Network::MessageHandler m_pfnSavedHandler = nullptr;
};

// An impact (kind 0) or a slide (kind 1) stores the larger guid first and its body moves with it;
// with equal guids the bodies decide the order. Other kinds keep the order given, unless the first
// guid is 0.
TEST_F(Tolva_CollisionFX_SystemTest, KeysAreCanonicalForImpactsAndSlidesOnly)
{
    struct Case
    {
        char const* szWhat;
        Tolva_CollisionFX_Entry xA, xB;
        bool bSame;
    };
    Case const axCases[] = {
        {"impact either way round", {5, 7, 0, 50, 70}, {7, 5, 0, 70, 50}, true},
        {"slide either way round", {5, 7, 1, 50, 70}, {7, 5, 1, 70, 50}, true},
        {"a game kind keeps its order", {5, 7, 3, 50, 70}, {7, 5, 3, 70, 50}, false},
        {"a game kind with first guid 0 reorders", {0, 7, 3, 50, 70}, {7, 0, 3, 70, 50}, true},
        {"one entity, bodies reordered", {5, 5, 0, 1, 2}, {5, 5, 0, 2, 1}, true},
        {"a different kind", {5, 7, 0}, {5, 7, 1}, false},
    };
    for (Case const& x : axCases)
    {
        EXPECT_EQ(x.xA == x.xB, x.bSame) << x.szWhat;
        // Equal entries must agree in the low six bits of the row key, or a search of one row
        // would miss the match. Unequal pairs are not checked, since different entries may share a
        // row.
        if (x.bSame)
            EXPECT_EQ(x.xA.GetRowKey() & 63u, x.xB.GetRowKey() & 63u) << x.szWhat;
    }
    Tolva_CollisionFX_Entry const xOrdered(5, 7, 0, 50, 70);
    EXPECT_EQ(xOrdered.m_uFirstGuid, 7u);
    EXPECT_EQ(xOrdered.m_iFirstBody, 70);
}

TEST_F(Tolva_CollisionFX_SystemTest, AFramesSecondReportIsIgnoredUnlessOnePerReport)
{
    Frame(1.0f, {Impact(5, 7), Impact(7, 5)});
    EXPECT_EQ(Calls(), "S");
    EXPECT_EQ(Tolva_CollisionFX_System::GetNumEntries(), 1u);
    // The entry made at 1.0 is found again, and with no restart flags the report only updates its
    // effect.
    Frame(1.1f, {Impact(5, 7)});
    EXPECT_EQ(Calls(), "SU");
    Tolva_CollisionFX_System::Reset();
    EXPECT_EQ(Calls(), "SUX"); // a reset stops at once
    EXPECT_EQ(Tolva_CollisionFX_System::GetNumEntries(), 0u);

    g_xCalls.clear();
    // With this flag the same mirrored pair of reports gives two entries and two starts instead of
    // one.
    RecordingSystem::s_uFlags = Tolva_CFX_Effect::kuOnePerReport;
    Frame(2.0f, {Impact(5, 7), Impact(7, 5)});
    EXPECT_EQ(Calls(), "SS");
    EXPECT_EQ(Tolva_CollisionFX_System::GetNumEntries(), 2u);

    g_xCalls.clear();
    Frame(2.1f, {Impact(13, 7), Contact(5, 7, Tolva_AVector3(0.0f, -0.1f, 0.0f))}); // no effect; too slow
    EXPECT_EQ(Calls(), "");
    EXPECT_EQ(Tolva_CollisionFX_System::GetNumEntries(), 2u);
}

// The report at 2.0 moves the expiry from 3.0 to 4.0. The entry is still there at 3.9 and gone at
// exactly 4.0, so the limit itself counts as expired.
TEST_F(Tolva_CollisionFX_SystemTest, EntriesExpireTwoSecondsAfterTheirLastReport)
{
    Frame(1.0f, {Impact()});
    Frame(2.0f, {Impact()});
    Frame(3.9f, {});
    EXPECT_EQ(Tolva_CollisionFX_System::GetNumEntries(), 1u);
    EXPECT_EQ(Tolva_CollisionFX_System::GetNextDestroyTime(), 4.0f);
    Frame(4.0f, {});
    EXPECT_EQ(Tolva_CollisionFX_System::GetNumEntries(), 0u);
    EXPECT_EQ(Calls(), "SUT");
    EXPECT_EQ(Tolva_CollisionFX_System::GetNextDestroyTime(), Tolva_CollisionFX_System::kfNoDestroyTime);
}

TEST_F(Tolva_CollisionFX_SystemTest, GlancingContactsPlayAfterHalfASecondAndStopPointFourAfter)
{
    Frame(1.0f, {Glancing()});
    EXPECT_EQ(Tolva_CollisionFX_System::GetNumEntries(), 0u); // sliding disabled
    Tolva_CollisionFX_System::s_xParam.m_bSlidingEnabled = true;
    float fNow = 1.0f;
    // Frames at 1.0, 1.1, 1.2, 1.3 and 1.4. The bound of 1.49 keeps a fifth step out even if the
    // float sums land slightly under 1.5.
    for (; fNow < 1.49f; fNow += 0.1f)
        Frame(fNow, {Glancing()});
    EXPECT_EQ(Calls(), "");
    EXPECT_EQ(Tolva_CollisionFX_System::GetNumEntries(), 1u); // the probe entry
    Frame(1.5f, {Glancing()});
    EXPECT_EQ(Calls(), "S");
    Frame(1.6f, {Glancing()});
    EXPECT_EQ(Calls(), "SU");
    Frame(1.9f, {});
    EXPECT_EQ(Calls(), "SU");
    Frame(2.0f, {}); // 0.4 s after the last report
    EXPECT_EQ(Calls(), "SUT");
    // A new run must last 0.5 s again, and a gap over 0.2 s restarts it.
    for (float fAt : {2.5f, 2.6f, 2.9f, 3.05f, 3.2f, 3.35f}) // the run restarts at 2.9
        Frame(fAt, {Glancing()});
    // The gap from 2.6 to 2.9 is 0.3 s, so the run counts from 2.9 and is only 0.45 s old at 3.35.
    // Counted from 2.5, it would already have played at 3.05.
    EXPECT_EQ(Calls(), "SUT");
    Frame(3.45f, {Glancing()});
    EXPECT_EQ(Calls(), "SUTTS"); // the kept effect: stopped, then started again
}

// 0x04 restarts once the effect has finished, 0x08 once the delay is over even while it plays, and
// 0x0C needs both. 0x10 needs an effect created by sliding whose parameters changed.
TEST(Tolva_CFX_Effect, RestartRules)
{
    struct Case
    {
        char const* szWhat;
        uint32_t uFlags;
        bool bCreatedBySliding, bParameters, bPlaying;
        float fNow;
        bool bRestart;
    };
    // Started at 1.0 with repeat delays 0.3 to 0.3: the next repeat at 1.3.
    Case const axCases[] = {
        {"0x0C while playing", 0x0C, false, false, true, 2.0f, false},
        {"0x0C finished, before the delay", 0x0C, false, false, false, 1.2f, false},
        {"0x0C finished, after the delay", 0x0C, false, false, false, 1.3f, true},
        {"0x04 finished", 0x04, false, false, false, 1.0f, true},
        {"0x08 playing, after the delay", 0x08, false, false, true, 1.3f, true},
        {"0x08 playing, before the delay", 0x08, false, false, true, 1.2f, false},
        {"no rule", 0x00, false, true, false, 5.0f, false},
        {"0x10 by sliding, parameters changed", 0x10, true, true, true, 1.0f, true},
        {"0x10 not by sliding", 0x10, false, true, true, 1.0f, false},
        {"0x10 by sliding, unchanged", 0x10, true, false, true, 1.0f, false},
    };
    for (Case const& x : axCases)
    {
        g_xCalls.clear();
        RecordingEffect xEffect(x.uFlags);
        // Equal bounds leave a single possible delay, which makes the 1.2 and 1.3 cases exact.
        // They are set before Start, which fixes the time of the next repeat.
        xEffect.SetRepeatDelays(0.3f, 0.3f);
        xEffect.SetState(Tolva_CFX_Effect::kuCreatedBySliding, x.bCreatedBySliding);
        xEffect.m_bParametersChanged = x.bParameters;
        Tolva_TimersTestAccess::SetLocalScaledTime(1.0f);
        xEffect.Start(Tolva_Physics_CollisionFX_Report());
        Tolva_TimersTestAccess::SetLocalScaledTime(x.fNow);
        EXPECT_EQ(xEffect.CheckForRestart(Tolva_Physics_CollisionFX_Report(), x.bPlaying), x.bRestart) << x.szWhat;
        // A restart is an ordinary stop followed by a start, made inside CheckForRestart itself; a
        // refusal leaves the log untouched.
        EXPECT_EQ(std::string(g_xCalls.begin(), g_xCalls.end()), x.bRestart ? "STS" : "S") << x.szWhat;
    }
    Tolva_TimersTestAccess::SetLocalScaledTime(0.0f);
    RecordingEffect xFlags(0xFFFFFFFFu);
    EXPECT_EQ(xFlags.GetFlags(), 0x00FFFFFFu);
    xFlags.SetStartedState(true);
    xFlags.SetFlags(0x81);
    // SetFlags replaces the configured bits but leaves the started state alone: the other bits set
    // by the constructor are gone, while kuStarted survives.
    EXPECT_EQ(xFlags.GetFlags(), Tolva_CFX_Effect::kuStarted | 0x81u);
}
} // namespace tolva_collisionfx_system_test
