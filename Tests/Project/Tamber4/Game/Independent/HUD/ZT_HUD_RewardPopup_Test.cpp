// The reward popup: its start, its countdown in the HUD handler's frame, the
// HUD overlay's refresh flag and the console commands the HUD page reads.
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_RewardPopup.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDGauges.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler_Neighbours.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace ZT_HUD_RewardPopup_Test
{
// One buffer serves the whole namespace, so text from an earlier command stays in it until RunLine
// clears it.
std::wstring g_wszOutput;
// Appends instead of assigning, so a command that prints in several pieces is still collected
// whole.
void Capture(wchar_t const* wszText) { g_wszOutput += wszText; }
// Runs one console line and returns just what that line printed. An empty result means the command
// printed nothing, which is different from printing "0". pbResult is handed on to Execute, and
// null means the caller does not want the result.
std::wstring RunLine(wchar_t const* wszLine, bool* pbResult = nullptr)
{
    g_wszOutput.clear();
    Tolva_CommandConsole::Execute(wszLine, pbResult, &Capture);
    return g_wszOutput;
}

TEST(HUDRewardPopup, ShowTable)
{
    // NaN compares false with everything, so a plain "not above zero" check written as fSeconds <=
    // 0 would let it through. That is why it has a row beside zero and the negative value.
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    float const fInf = std::numeric_limits<float>::infinity();
    // 40 characters, so the expected text of 31 shows that the rest is dropped and the start is
    // kept.
    wchar_t const* const wszLong = L"0123456789012345678901234567890123456789";
    struct Case
    {
        char const* szName;
        wchar_t const* wszName;
        wchar_t const* wszProgress;
        float fSeconds;
        bool bShown;
        wchar_t const* wszExpectedProgress;
    };
    // A named array gives the name one fixed address, which the check on GetName below relies on.
    static wchar_t const kwszMedal[] = L"Marksman";
    Case const axCases[] = {
        {"name and progress", kwszMedal, L"3/5", 4.0f, true, L"3/5"},
        {"no progress reads empty", kwszMedal, nullptr, 4.0f, true, L""},
        {"a long progress is cut to 31", nullptr, wszLong, 1.0f, true, L"0123456789012345678901234567890"},
        {"zero seconds", kwszMedal, L"1/2", 0.0f, false, L"9/9"},
        {"negative seconds", kwszMedal, L"1/2", -1.0f, false, L"9/9"},
        {"NaN seconds", kwszMedal, L"1/2", fNaN, false, L"9/9"},
        {"infinite seconds", kwszMedal, L"1/2", fInf, false, L"9/9"},
    };
    for (Case const& rxCase : axCases)
    {
        // A popup already showing "9/9" for 2 s: a refused start leaves it.
        ZT_HUD_RewardPopup xPopup;
        xPopup.Show(L"Earlier", L"9/9", 2.0f);
        EXPECT_EQ(xPopup.Show(rxCase.wszName, rxCase.wszProgress, rxCase.fSeconds), rxCase.bShown) << rxCase.szName;
        EXPECT_TRUE(xPopup.IsShown()) << rxCase.szName;
        // Exact comparison is fine here because no time has passed: the timer is either the value
        // just given or the untouched 2.0.
        EXPECT_EQ(xPopup.GetTimer(), rxCase.bShown ? rxCase.fSeconds : 2.0f) << rxCase.szName;
        // The progress is compared by its characters. GetProgress must give a real string even
        // when Show got null, because a std::wstring cannot be built from a null pointer.
        EXPECT_EQ(std::wstring(xPopup.GetProgress()), rxCase.wszExpectedProgress) << rxCase.szName;
        // This compares pointers, not characters: the popup must hand back the very address it was
        // given, including null in the long progress row. The caller's name text therefore has to
        // outlive the popup's use of it.
        if (rxCase.bShown)
            EXPECT_EQ(xPopup.GetName(), rxCase.wszName) << rxCase.szName;
    }
    ZT_HUD_RewardPopup xPopup;
    xPopup.Show(kwszMedal, L"3/5", 1.0f);
    // Hiding resets the two texts differently: the name becomes null, while the progress becomes
    // an empty string that can still be read.
    xPopup.Hide();
    EXPECT_FALSE(xPopup.IsShown());
    EXPECT_EQ(xPopup.GetName(), nullptr);
    EXPECT_EQ(std::wstring(xPopup.GetProgress()), L"");
}

// Game time and the full-screen fade are the fake's; the handler's parts do nothing.
struct FrameFake : ZT_Actor_HUDHandler_Neighbours
{
    // Answers both time getters below, so the expected countdown is the same whichever of them is
    // read.
    float fFrame = 0.25f;
    bool bGameTimeRunning = true;
    bool bFade = false;
    // The fake registers itself on construction and unregisters in its destructor, so two of them
    // must not overlap: the first to go would clear the other's registration.
    FrameFake() { Set(this); }
    ~FrameFake() override { Set(nullptr); }
    void RunStep(ZT_Actor_HUDHandler&, Step) override {}
    float GetGameTimeStep() override { return fFrame; }
    float GetFrameTime() override { return fFrame; }
    bool IsGameTimeRunning() override { return bGameTimeRunning; }
    bool HasCurrentPlayer() override { return true; }
    bool IsFadeActive() override { return bFade; }
    bool IsPageOpen(Page) override { return false; }
    void RequestPage(Page, bool) override {}
    bool ReleasePage(Page, bool) override { return true; }
};

// The fake is declared before the actor, so it is registered before the actor is built and stays
// so until after the actor is destroyed. A handler made inside a test body is gone before TearDown
// runs.
class HUDRewardPopupInHandler : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Clears handler state left by an earlier test. The console must then be up before the
        // handler's commands are added to it.
        ZT_Actor_HUDHandler::Test_Reset();
        Tolva_CommandConsole::EarlyInitialise();
        ZT_Actor_HUDHandler::AddConsoleCmds();
    }
    void TearDown() override
    {
        Tolva_CommandConsole::Shutdown();
        ZT_Actor_HUDGauges::Test_Reset();
        ZT_Actor_HUDHandler::Test_Reset();
    }
    FrameFake m_xN;
    ZT_ClientEntity_Actor m_xActor{ZT_ClientEntity_Actor::kusClassID, 11200};
};

TEST_F(HUDRewardPopupInHandler, CountdownTable)
{
    struct Case
    {
        char const* szName;
        float fStart, fFrame;
        bool bGameTimeRunning;
        float fExpected;
        wchar_t const* wszRender;
    };
    Case const axCases[] = {
        {"counts down by the frame time", 1.0f, 0.25f, true, 0.75f, L"1"},
        {"paused game time keeps it", 1.0f, 0.25f, false, 1.0f, L"1"},
        {"the last frame ends it", 0.25f, 0.25f, true, 0.0f, L"0"},
        {"an ended popup stays ended", 0.0f, 0.25f, true, 0.0f, L"0"},
    };
    // One handler runs through all the rows, so each row has to set the timer, the frame time and
    // the game time switch again.
    ZT_Actor_HUDHandler xHandler(m_xActor);
    for (Case const& rxCase : axCases)
    {
        xHandler.SetRewardPopupTimer(rxCase.fStart);
        m_xN.fFrame = rxCase.fFrame;
        m_xN.bGameTimeRunning = rxCase.bGameTimeRunning;
        xHandler.Update();
        // The first row goes 1.0 - 0.25 = 0.75 and still renders. The third goes 0.25 - 0.25 = 0
        // and renders "0" in that same frame. The fourth starts at 0 and must not go on to -0.25.
        EXPECT_FLOAT_EQ(xHandler.GetRewardPopupTimer(), rxCase.fExpected) << rxCase.szName;
        EXPECT_EQ(RunLine(L"ZT.HUD.RenderRewardPopup"), rxCase.wszRender) << rxCase.szName;
    }
}

TEST_F(HUDRewardPopupInHandler, TheHUDPageReadsTheLivePopup)
{
    // Without a handler the texts are empty and nothing renders.
    EXPECT_EQ(RunLine(L"ZT.HUD.PopulateRewardPopupName 0"), L"");
    // Without a handler the command prints nothing at all, whereas an existing handler with an
    // ended popup prints "0".
    EXPECT_EQ(RunLine(L"ZT.HUD.RenderRewardPopup"), L"");

    ZT_Actor_HUDHandler xHandler(m_xActor);
    EXPECT_EQ(RunLine(L"ZT.HUD.PopulateRewardPopupName 0"), L"");
    EXPECT_EQ(RunLine(L"ZT.HUD.PopulateRewardPopupProgress 0"), L"");
    static wchar_t const kwszMedal[] = L"Marksman";
    ASSERT_TRUE(xHandler.GetRewardPopup().Show(kwszMedal, L"3/5", 4.0f));
    EXPECT_EQ(RunLine(L"ZT.HUD.RenderRewardPopup"), L"1");
    EXPECT_EQ(RunLine(L"ZT.HUD.PopulateRewardPopupName 0"), L"Marksman");

    // The HUD page coming back during a fade asks for the popup's refresh;
    // printing the progress answers it.
    m_xN.bFade = true;
    ZT_Actor_HUDHandler::CloseOverlay(ZT_Actor_HUDHandler::OVERLAY_HUD);
    xHandler.Update();
    ZT_Actor_HUDHandler::OpenOverlay(ZT_Actor_HUDHandler::OVERLAY_HUD);
    xHandler.Update();
    EXPECT_EQ(RunLine(L"ZT.HUD.UpdateRewardPopup"), L"1");
    EXPECT_EQ(RunLine(L"ZT.HUD.PopulateRewardPopupProgress 0"), L"3/5");
    EXPECT_EQ(RunLine(L"ZT.HUD.UpdateRewardPopup"), L"0");

    // An ended popup does not ask for a refresh.
    xHandler.GetRewardPopup().Hide();
    // The fade is still on, so this repeats the sequence above with the hidden popup as the only
    // difference.
    ZT_Actor_HUDHandler::CloseOverlay(ZT_Actor_HUDHandler::OVERLAY_HUD);
    xHandler.Update();
    ZT_Actor_HUDHandler::OpenOverlay(ZT_Actor_HUDHandler::OVERLAY_HUD);
    xHandler.Update();
    EXPECT_EQ(RunLine(L"ZT.HUD.UpdateRewardPopup"), L"0");
}

} // namespace ZT_HUD_RewardPopup_Test
