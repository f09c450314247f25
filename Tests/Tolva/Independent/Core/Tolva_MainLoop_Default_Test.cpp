/*
 * Pins down the default frame: which steps the main sequence and the second-eye list hold, in what
 * order, and what happens when a game adds, enables or removes steps around them. The sequences
 * are static, so the fixture rebuilds them for each test. Order is checked in two ways: by reading
 * identifiers from the list, and by hanging recording steps on it, running it and comparing what
 * they wrote to a shared vector. The cursor's steps serve as the sign that the engine's own
 * callbacks run too.
 */
#include "Tolva/Independent/Core/Tolva_MainLoop.h"
#include "Tolva/Independent/Core/Tolva_MainLoop_Default.h"
#include "Tolva/Independent/Interface/Tolva_Cursor.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"

#include <gtest/gtest.h>

#include <vector>

namespace tolva_mainloop_default_test
{

typedef std::vector<unsigned> Order;

// The default frame, in execution order, as other code relies on it.
Order const kauMainOrder = {
    0xA68F2B42, 0xFF7FFADF, 0x996FF29B, 0xEC8286B7, 0x0580B57C, 0x3D269079, 0x9AC55336, 0x65216341, 0x6BEC49F1,
    0x47542848, 0x261DDEDC, 0xBFF62F78, 0x8E62F095, 0xBF4A3073, 0x6C4D25CE, 0xC98C1486, 0x07EC71A5, 0x4D9A2060,
    0x513BECE2, 0xA33CB381, 0xA07F31CA, 0x2FE60D0E, 0xA09DA96C, 0xC50C2351, 0x9E058569, 0x47E5292D, 0x44AFACF1,
    0xC0EFA206, 0xF1010A25, 0xBAF094D9, 0xEEA091FF, 0x5DAC58FA, 0xB334F497, 0xB87B10EB, 0x901C57E3, 0x4E73D872,
    0xBBA8B0BD, 0x352DB996, 0xC3EFB9E2, 0x09C45C2B, 0x3E94D4A0, 0xCCA7753C, 0x159916CE, 0x169540A3, 0xE0378EF4,
    0x8654D812, 0x0D41501B, 0x3A00F677, 0x72AA5A51, 0x700E3571, 0xBCB649A0, 0xF86FEDF4, 0x2E0BDC93, 0xBAB7123C,
    0x40BA5968, 0x081DF5E8, 0x0F69847B, 0xEC0E335C, 0x8D912A66, 0x4259D1DF, 0xD607E1BF, 0x2BCCA8E2, 0xA20316FB,
    0x93D4421F, 0x9BD14B4E, 0x0F79535E, 0xDEF3F86F, 0x3F5D8A63, 0xE70BB59E, 0x6100407C, 0xDBAAC138, 0xA0361027,
    0x319348E5, 0x8B870229, 0xDE95F9B3, 0xE0456CD7, 0x90703D04, 0x71F07148, 0x3DB1ED0F, 0xFFEC47C6, 0x6F477BD1,
    0x3A56BE4B, 0x4449CBD3, 0xDA1FC921, 0xD97B6CC2, 0xFFC57530, 0x23C87869, 0xC26B40D3, 0xFE24E527, 0x3BFC9C4E,
    0x46EAEC40, 0xA9D354A9, 0x39C5CA90, 0x59738FD0, 0x7B7C95A3, 0x7DBFB44F, 0xC65E8B20, 0xA4F1FB4C, 0xB8CC584C,
    0xC0F8A3E8, 0x607292AA, 0x3E41BDCE,
};
// Matches a continuous stretch of the main order, from 0xBBA8B0BD to 0x2E0BDC93, with 0x700E3571
// left out. A step moved within that stretch has to be checked against both tables.
Order const kauSecondEyeOrder = {
    0xBBA8B0BD, 0x352DB996, 0xC3EFB9E2, 0x09C45C2B, 0x3E94D4A0, 0xCCA7753C, 0x159916CE, 0x169540A3,
    0xE0378EF4, 0x8654D812, 0x0D41501B, 0x3A00F677, 0x72AA5A51, 0xBCB649A0, 0xF86FEDF4, 0x2E0BDC93,
};
constexpr unsigned kuCursorRenderStep = 0xBCB649A0;

// Reads the list without running it, so disabled steps are included.
Order StepOrder(Tolva_FunctionSequencer const& xSequence)
{
    Order xOrder;
    for (Tolva_FunctionSequencer::Step const& xStep : xSequence.GetSteps())
        xOrder.push_back(xStep.m_uID);
    return xOrder;
}

// Filled by Record() while a sequence runs. Execute() does not clear it, so two runs in one test
// add up.
Order g_auRan;
void Record(unsigned uID) { g_auRan.push_back(uID); }

// A fresh default sequence over a 100 x 100 view, so that the cursor's steps
// have something to show.
class Tolva_MainLoop_DefaultTest : public ::testing::Test
{
protected:
    // Shuts down first, because another test in the same program may have left steps in the static
    // sequences. The view's size is set before the cursor is reset; the cursor's starting point of
    // (50, 50), its centre, is what the movement test counts from.
    void SetUp() override
    {
        Tolva_MainLoop::Shutdown();
        Tolva_Viewport::Test_SetSize(100, 100);
        Tolva_Cursor::Test_Reset();
        Tolva_MainLoop::Initialise();
        g_auRan.clear();
    }
    // Clears the static state again, so that tests outside this fixture do not find the default
    // steps or the small view.
    void TearDown() override
    {
        Tolva_MainLoop::Shutdown();
        Tolva_Cursor::Shutdown();
        Tolva_Cursor::Test_Reset();
        Tolva_Viewport::Test_Reset();
    }
};

TEST_F(Tolva_MainLoop_DefaultTest, BothListsHoldTheDefaultStepsInOrder)
{
    EXPECT_EQ(StepOrder(Tolva_MainLoop::s_xSequence), kauMainOrder);
    EXPECT_EQ(StepOrder(Tolva_MainLoop::s_xSecondEyeRenderSequence), kauSecondEyeOrder);

    // Every step calls something and carries the flags 1; only the cursor
    // render step starts disabled, in both lists.
    for (Tolva_FunctionSequencer const* pxList :
         {&Tolva_MainLoop::s_xSequence, &Tolva_MainLoop::s_xSecondEyeRenderSequence})
    {
        for (Tolva_FunctionSequencer::Step const& xStep : pxList->GetSteps())
        {
            SCOPED_TRACE(testing::Message() << std::hex << xStep.m_uID);
            EXPECT_FALSE(xStep.m_xCallback.IsNull());
            EXPECT_EQ(xStep.m_uFlags, 1u);
            // Expects true for each step except the cursor's render step, for which the comparison
            // gives false.
            EXPECT_EQ(xStep.m_bEnabled, xStep.m_uID != kuCursorRenderStep);
        }
    }
}

TEST_F(Tolva_MainLoop_DefaultTest, BuildingAgainChangesNothingTheGameArranged)
{
    using namespace Tolva_MainLoop_StepID;
    // The game switches the cursor image on and puts a step right behind the
    // physics late-update end, where the audio update sits.
    Tolva_MainLoop::s_xSequence.SetEnabled(kuCursorRender, true);
    // Each list holds its own step and its own enabled state, so switching the cursor on in one
    // does not affect the other.
    Tolva_MainLoop::s_xSecondEyeRenderSequence.SetEnabled(kuCursorRender, true);
    ASSERT_TRUE(Tolva_MainLoop::s_xSequence.AddAfter(0x12345678, Tolva_Callback_UserData<void, unsigned>(&Record, 1),
                                                     kuPhysicsUpdateLateEnd, "Game", nullptr, 0));
    // Taken after the game's step went in, so the comparison below covers that step's presence and
    // its place.
    Order const xBefore = StepOrder(Tolva_MainLoop::s_xSequence);

    // The second build finds the identifiers already present. It must neither add them twice nor
    // reset the enabled states set above.
    Tolva_MainLoop::CreateDefaultSequence();
    EXPECT_EQ(StepOrder(Tolva_MainLoop::s_xSequence), xBefore);
    EXPECT_EQ(StepOrder(Tolva_MainLoop::s_xSecondEyeRenderSequence), kauSecondEyeOrder);
    EXPECT_TRUE(Tolva_MainLoop::s_xSequence.Find(kuCursorRender)->m_bEnabled);
    EXPECT_TRUE(Tolva_MainLoop::s_xSecondEyeRenderSequence.Find(kuCursorRender)->m_bEnabled);
}

// Each probe uses the complement of its engine step's identifier, which keeps it distinct from the
// steps already there, and records the engine step's own number. The recorded list can thus be
// compared with the table directly.
TEST_F(Tolva_MainLoop_DefaultTest, ExecuteRunsEveryEnabledStepInOrder)
{
    // A recording step behind every engine step shows the walk; the cursor's
    // own steps show that the engine's callbacks themselves run.
    for (unsigned uID : kauMainOrder)
        ASSERT_TRUE(Tolva_MainLoop::s_xSequence.AddAfter(~uID, Tolva_Callback_UserData<void, unsigned>(&Record, uID),
                                                         uID, "Probe", nullptr, 0));
    // Gives a movement of 80 - 50 = 30 across and 30 - 50 = -20 down, which becomes visible once
    // the cursor's update step has run.
    Tolva_Cursor::UpdateAbs(80.0f, 30.0f, 0);   // from (50, 50)
    // The last value, 3, is the texture index that must turn up in the overlay once the cursor is
    // drawn.
    Tolva_Cursor::AddCursorType(7, Tolva_Cursor_RenderInfo{0, 0, 8, 8, 0, 0, 1, 1, 3});
    Tolva_Cursor::SetTypeByHash(7);
    // A value the cursor type does not use, so any drawing of the cursor can be noticed.
    Tolva_Render::Overlay.m_iTextureIndex = -1;

    // A mask of 0 shares no bit with the steps' flags of 1, so nothing runs and the movement stays
    // pending.
    Tolva_MainLoop::Execute(0);
    EXPECT_TRUE(g_auRan.empty());
    int iDX = 0;
    int iDY = 0;
    Tolva_Cursor::GetScreenSpaceDeltas(iDX, iDY);
    EXPECT_EQ(iDX, 0);

    Tolva_MainLoop::Execute(1);
    // The probe behind the disabled cursor render step is enabled itself, so that step's number is
    // recorded too.
    EXPECT_EQ(g_auRan, kauMainOrder);
    Tolva_Cursor::GetScreenSpaceDeltas(iDX, iDY);
    EXPECT_EQ(iDX, 30);
    EXPECT_EQ(iDY, -20);
    // The cursor render step is off: the shared quad was not touched.
    EXPECT_EQ(Tolva_Render::Overlay.m_iTextureIndex, -1);

    Tolva_MainLoop::s_xSequence.SetEnabled(kuCursorRenderStep, true);
    Tolva_MainLoop::Execute(1);
    EXPECT_EQ(Tolva_Render::Overlay.m_iTextureIndex, 3);
}

TEST_F(Tolva_MainLoop_DefaultTest, GameStepsGoBeforeAndAfterEngineSteps)
{
    using namespace Tolva_MainLoop_StepID;
    unsigned const uStatistics = 0x0B4638D1;
    unsigned const uEarlyInput = Tolva_GetHashID("Game Early Input");
    unsigned const uLast = Tolva_GetHashID("Game Last");
    EXPECT_TRUE(Tolva_MainLoop::s_xSequence.AddAfter(
        uStatistics, Tolva_Callback_UserData<void, unsigned>(&Record, uStatistics), kuEndEntityUpdate, "Stats", nullptr, 0));
    EXPECT_TRUE(Tolva_MainLoop::s_xSequence.AddBefore(
        uEarlyInput, Tolva_Callback_UserData<void, unsigned>(&Record, uEarlyInput), kuInputUpdate, nullptr, nullptr, 0));
    // Goes behind the last engine step, and so to the very end of the sequence.
    EXPECT_TRUE(Tolva_MainLoop::s_xSequence.AddAfter(uLast, Tolva_Callback_UserData<void, unsigned>(&Record, uLast),
                                                     kuNXOSUpdate, nullptr, nullptr, 0));
    // A step cannot take an engine identifier, nor hang off a missing step.
    EXPECT_FALSE(Tolva_MainLoop::s_xSequence.AddAfter(
        kuPhysicsUpdate, Tolva_Callback_UserData<void, unsigned>(&Record, 1), kuEndEntityUpdate, nullptr, nullptr, 0));
    EXPECT_FALSE(Tolva_MainLoop::s_xSequence.AddBefore(
        0x1111, Tolva_Callback_UserData<void, unsigned>(&Record, 1), 0x2222, nullptr, nullptr, 0));

    // Builds the expected order without the sequencer: each new step goes in front of the given
    // one, or at the end if that is not found.
    Order xExpected = kauMainOrder;
    auto Insert = [&xExpected](unsigned uBeforeThis, unsigned uID) {
        for (size_t i = 0; i < xExpected.size(); ++i)
            if (xExpected[i] == uBeforeThis)
            {
                xExpected.insert(xExpected.begin() + static_cast<long>(i), uID);
                // Needed to end the loop: the insertion pushes the target one place on, where the
                // next pass would match it again and insert without end.
                return;
            }
        xExpected.push_back(uID);
    };
    // "After the entity update's end" is the same place as "before the physics update", as the two
    // are neighbours in the default order.
    Insert(kuPhysicsUpdate, uStatistics);
    Insert(kuInputUpdate, uEarlyInput);
    // No step has the identifier 0, so this one is appended.
    Insert(0, uLast);
    EXPECT_EQ(StepOrder(Tolva_MainLoop::s_xSequence), xExpected);

    Tolva_MainLoop::Execute(1);
    // The order follows the places in the frame, not the order of adding: the input step was added
    // second but runs first.
    EXPECT_EQ(g_auRan, (Order{uEarlyInput, uStatistics, uLast}));

    // The owners take their steps out again; the engine's stay.
    Tolva_MainLoop::s_xSequence.Remove(uStatistics);
    Tolva_MainLoop::s_xSequence.Remove(uEarlyInput);
    Tolva_MainLoop::s_xSequence.Remove(uLast);
    EXPECT_EQ(StepOrder(Tolva_MainLoop::s_xSequence), kauMainOrder);
}

}  // namespace tolva_mainloop_default_test
