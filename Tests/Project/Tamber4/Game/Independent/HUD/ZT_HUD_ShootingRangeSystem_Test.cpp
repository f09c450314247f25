// The shooting range's HUD: scores, timers, markers on the board, the result
// screen and the console names the range pages read.
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ShootingRangeSystem.h"

#include "Project/Tamber4/Game/Independent/Ballistics/PathHandlers/ZT_Ballistics_PlayerHit_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_InputHandlerAdapter.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_RadialMenu_Neighbours.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Neighbours.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_SurvivalNeighbours.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Identifiers.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace ZT_HUD_ShootingRangeSystem_Test
{
// Capture gets no context argument, so what the console prints has to collect in a namespace-level
// string. The console may hand over one answer in several pieces, hence the appending.
std::wstring g_wszOutput;
void Capture(wchar_t const* wszText) { g_wszOutput += wszText; }
// Clears the collected text before executing, so the returned string holds this line's output
// alone. Callers that don't care whether the command succeeded leave pbResult null.
std::wstring RunLine(wchar_t const* wszLine, bool* pbResult = nullptr)
{
    g_wszOutput.clear();
    Tolva_CommandConsole::Execute(wszLine, pbResult, &Capture);
    return g_wszOutput;
}

// Plays the range's surroundings: the getters answer from fields a test sets beforehand, while
// triggered actions and drawn widgets are recorded for checking afterwards. The fixture owns one
// and registers its address, so the system reads any later change to a field on its next call.
struct RangeFake : ZT_HUD_ShootingRangeNeighbours
{
    // When false, GetRangeTuning fails and leaves the caller's tuning untouched, which is how a
    // test takes the blueprint away.
    bool bHasBlueprint = true;
    RangeTuning xTuning;
    std::map<unsigned int, int> xStats;
    // One best score for each range type, indexed by the type's value. GetBestScore answers 0 for
    // a type past the end.
    int aiBest[5] = {};
    // The item swap tests expect triggers in mode 14 and none in mode 3.
    unsigned int uGameMode = 14;
    char const* szCategory = "Rifle";
    std::vector<unsigned int> xActions;
    float fFrameTime = 0.0f;
    float fGameTime = 0.0f;
    // Four bounds for each widget in the order left, top, right, bottom. A widget without an entry
    // counts as missing.
    std::map<int, std::vector<float>> xWidgets;
    std::vector<std::vector<float>> xDraws; // widget, x, y, fade in, fade out
    std::map<unsigned int, std::wstring> xTexts;
    bool bHasWeapon = false;

    bool GetRangeTuning(RangeTuning& rxTuning) override
    {
        if (bHasBlueprint)
            rxTuning = xTuning;
        return bHasBlueprint;
    }
    // The count check comes first because indexing a std::map with an unknown key would insert an
    // entry.
    int GetStatTotal(unsigned int uStat) override { return xStats.count(uStat) ? xStats[uStat] : 0; }
    int GetBestScore(unsigned int uType) override { return uType < 5 ? aiBest[uType] : 0; }
    bool GetPlayerItemInSlot(unsigned int uSlot, unsigned int& ruItem) override
    {
        // The item is built from the slot, so a test can tell which slot was asked for: slot 2
        // gives 0x102. It is written even when the answer is false.
        ruItem = 0x100u + uSlot;
        return bHasWeapon;
    }
    unsigned int GetGameMode() override { return uGameMode; }
    char const* GetItemCategoryName(unsigned int) override { return szCategory; }
    void TriggerAction(unsigned int uAction) override { xActions.push_back(uAction); }
    float GetFrameTime() override { return fFrameTime; }
    float GetGameTimeStep() override { return fGameTime; }
    bool GetWidgetBounds(int iWidget, float afBounds[4]) override
    {
        auto const it = xWidgets.find(iWidget);
        // A missing widget answers false and leaves afBounds unwritten, so the caller must not
        // read the bounds after a failure.
        if (it == xWidgets.end())
            return false;
        for (int i = 0; i < 4; ++i)
            afBounds[i] = it->second[i];
        return true;
    }
    void DrawWidgetAt(int iWidget, float fX, float fY) override
    {
        // The fourth value is the current hit's fade-in timer, also when the marker being drawn
        // belongs to the previous hit.
        xDraws.push_back({static_cast<float>(iWidget), fX, fY, ZT_HUD_ShootingRangeSystem::GetCurrentHit().fFadeInTimer});
    }
    wchar_t const* GetMenuText(unsigned int uString) override
    {
        auto const it = xTexts.find(uString);
        // The pointer refers to the string held in the map, so it stays valid only until a test
        // replaces or removes that text.
        return it == xTexts.end() ? nullptr : it->second.c_str();
    }
};

class ShootingRange : public ::testing::Test
{
protected:
    // The range keeps its state in statics, so it is reset before every test. The console has to
    // be initialised before the range's commands and variables are added to it.
    void SetUp() override
    {
        ZT_HUD_ShootingRangeSystem::Test_Reset();
        ZT_HUD_ShootingRangeNeighbours::Set(&m_xN);
        Tolva_CommandConsole::EarlyInitialise();
        ZT_HUD_ShootingRangeSystem::AddCmdsAndVars();
    }
    void TearDown() override
    {
        Tolva_CommandConsole::Shutdown();
        // The registered fake is a member of this fixture and dies with it, so the pointer is
        // taken back here.
        ZT_HUD_ShootingRangeNeighbours::Set(nullptr);
        ZT_HUD_ShootingRangeSystem::Test_Reset();
        // Some tests open and close overlays, which is static state too and would otherwise carry
        // over into the next test.
        ZT_Actor_HUDHandler::Test_Reset();
    }
    // Advances the system by one frame through its console command, the same way a page would
    // drive it. Frame time and game time get the same value, so the results don't depend on which
    // of the two a timer uses.
    void Frame(float fSeconds)
    {
        m_xN.fFrameTime = m_xN.fGameTime = fSeconds;
        RunLine(L"ZT.HUD.ShootingRange.OnUpdate");
    }
    RangeFake m_xN;
};

TEST_F(ShootingRange, StartingTakesTheTypesTargetCountClampedToAByte)
{
    struct Case
    {
        ZT_SHOOTING_RANGE_TYPE eType;
        int iTargets;
        unsigned int uExpected;
    } const axCases[] = {
        {ZT_SHOOTING_RANGE_RIFLE, 42, 42}, {ZT_SHOOTING_RANGE_SMG, 30, 30}, {ZT_SHOOTING_RANGE_PISTOL, 25, 25},
        {ZT_SHOOTING_RANGE_RIFLE, 300, 255}, {ZT_SHOOTING_RANGE_RIFLE, -5, 0}, {ZT_SHOOTING_RANGE_PRACTICE, 42, 0},
    };
    for (Case const& rxCase : axCases)
    {
        // Only the first three types have a target count of their own. The practice case writes
        // its 42 into entry 0 instead of past the end, and the expected 0 shows that practice
        // takes no count from the tuning.
        m_xN.xTuning.aiTargets[rxCase.eType < 3 ? rxCase.eType : 0] = rxCase.iTargets;
        ZT_HUD_ShootingRangeSystem::PlayerStartedShootingRange(rxCase.eType);
        EXPECT_EQ(ZT_HUD_ShootingRangeSystem::GetTargetsRemaining(), rxCase.uExpected) << rxCase.iTargets;
        EXPECT_EQ(ZT_HUD_ShootingRangeSystem::GetTimer(), 0.0f);
        // Puts the default tuning back, so a count such as 300 can't reach a later case. The
        // pistol start further down relies on this to get its default 25.
        m_xN.xTuning = ZT_HUD_ShootingRangeNeighbours::RangeTuning();
    }
    // Without the blueprint the count keeps its value.
    m_xN.bHasBlueprint = false;
    // The last case of the loop was practice, which left the count at 0, so 0 is the value kept
    // here.
    ZT_HUD_ShootingRangeSystem::PlayerStartedShootingRange(ZT_SHOOTING_RANGE_RIFLE);
    EXPECT_EQ(ZT_HUD_ShootingRangeSystem::GetTargetsRemaining(), 0u);
    m_xN.bHasBlueprint = true;
    // A kept 0 looks the same as a cleared count. Starting the pistol range first sets 25, and the
    // rifle start without a blueprint must then still show 25 and not 0.
    ZT_HUD_ShootingRangeSystem::PlayerStartedShootingRange(ZT_SHOOTING_RANGE_PISTOL);
    m_xN.bHasBlueprint = false;
    ZT_HUD_ShootingRangeSystem::PlayerStartedShootingRange(ZT_SHOOTING_RANGE_RIFLE);
    EXPECT_EQ(ZT_HUD_ShootingRangeSystem::GetTargetsRemaining(), 25u);
    // Removing targets stops at 0.
    for (int i = 0; i < 30; ++i)
        ZT_HUD_ShootingRangeSystem::TargetRemoved();
    // Thirty removals against 25 targets: the last five find the count at 0 already, and an
    // unsigned count that went on falling would wrap to a huge number.
    EXPECT_EQ(ZT_HUD_ShootingRangeSystem::GetTargetsRemaining(), 0u);
}

TEST_F(ShootingRange, DisplayedScoreCountsTowardsTheRealScoreAndTheResultAnimationCompletes)
{
    RunLine(L"ZT.HUD.ShootingRange.OnInit"); // factor 2000
    ZT_HUD_ShootingRangeSystem::PlayerStartedShootingRange(ZT_SHOOTING_RANGE_RIFLE);
    // Neither a score of 0 nor a negative one is taken over: the last score and the current score
    // both stay at 0.
    ZT_HUD_ShootingRangeSystem::AddScore(0, 9.0f);
    ZT_HUD_ShootingRangeSystem::AddScore(-20, 9.0f);
    EXPECT_EQ(ZT_HUD_ShootingRangeSystem::GetLastScore(), 0);
    EXPECT_EQ(ZT_HUD_ShootingRangeSystem::GetCurrentScore(), 0.0f);
    ZT_HUD_ShootingRangeSystem::AddScore(1500, 37.256f);
    // The distance prints with two decimals, so 37.256 is rounded to 37.26.
    EXPECT_EQ(RunLine(L"ZT.HUD.ShootingRange.PopulateLastShotDistance"), L"37.26");
    // At 2000 points a second, half a second brings the display to 1000 of the 1500. The following
    // quarter second adds the missing 500.
    Frame(0.5f);
    EXPECT_EQ(RunLine(L"ZT.HUD.ShootingRange.PopulateScore"), L"1000");
    Frame(0.25f);
    EXPECT_EQ(ZT_HUD_ShootingRangeSystem::GetScoreCounter(), 1500.0f);
    Frame(1.0f); // never passes the real score
    EXPECT_EQ(ZT_HUD_ShootingRangeSystem::GetScoreCounter(), 1500.0f);

    // The arguments are head shots, organ shots, missed shots and the final score. The 1500 beats
    // the stored best of 0 and so becomes the new best.
    ZT_HUD_ShootingRangeSystem::PlayerCompletedShootingRange(3, 2, 4, 1500);
    EXPECT_TRUE(ZT_HUD_ShootingRangeSystem::PlayerHasBestScore());
    EXPECT_EQ(ZT_HUD_ShootingRangeSystem::GetBestScore(), 1500);
    // Setting the penalty and the bonus only stores them. Each one reaches the score when its own
    // trigger command runs.
    ZT_HUD_ShootingRangeSystem::SetMissPenalty(-400.0f);
    ZT_HUD_ShootingRangeSystem::SetDifficultyBonus(100.0f);
    RunLine(L"ZT.HUD.ShootingRange.EndScreen.TriggerMissPenaltyUpdate");
    // The trigger moves the real score to 1500 - 400 = 1100 while the display still stands at
    // 1500, so the animation can't be complete yet.
    EXPECT_EQ(RunLine(L"ZT.HUD.ShootingRange.EndScreen.MissPenaltyCompleted"), L"0");
    Frame(0.1f); // a negative penalty counts the display down
    EXPECT_EQ(ZT_HUD_ShootingRangeSystem::GetScoreCounter(), 1300.0f);
    // The display falls by 200 in each frame of 0.1 seconds: 1300, then 1100, where it has to
    // stop. One more frame runs before completion is asked for.
    Frame(0.1f);
    Frame(0.1f);
    EXPECT_EQ(RunLine(L"ZT.HUD.ShootingRange.EndScreen.MissPenaltyCompleted"), L"1");
    // The bonus lifts the real score from 1100 to 1200. A frame could add 200, so the display
    // reaches its goal within the first one.
    RunLine(L"ZT.HUD.ShootingRange.EndScreen.TriggerDifficultyBonusUpdate");
    Frame(0.1f);
    Frame(0.1f);
    EXPECT_EQ(RunLine(L"ZT.HUD.ShootingRange.EndScreen.DifficultyBonusCompleted"), L"1");
    EXPECT_EQ(RunLine(L"ZT.HUD.ShootingRange.EndScreen.PopulateNumShotsMissed"), L"4");
    EXPECT_EQ(RunLine(L"ZT.HUD.ShootingRange.EndScreen.PopulateNumHeadShots"), L"3");

    // A worse range later does not beat the best.
    ZT_HUD_ShootingRangeSystem::ResetActiveShootingRangeData();
    ZT_HUD_ShootingRangeSystem::PlayerCompletedShootingRange(0, 0, 0, 900);
    EXPECT_FALSE(ZT_HUD_ShootingRangeSystem::PlayerHasBestScore());
    EXPECT_EQ(ZT_HUD_ShootingRangeSystem::GetBestScore(), 1500);
}

TEST_F(ShootingRange, TimerPrintsMinutesAndSecondsAndNeverANegativeTime)
{
    EXPECT_EQ(RunLine(L"ZT.HUD.ShootingRange.PopulateTimeElapsed"), L"00:00"); // timer -1 before a range
    ZT_HUD_ShootingRangeSystem::PlayerStartedShootingRange(ZT_SHOOTING_RANGE_RIFLE);
    // 125.7 seconds are two minutes and five seconds, and the fraction is cut off, not rounded up.
    Frame(125.7f);
    EXPECT_EQ(RunLine(L"ZT.HUD.ShootingRange.PopulateTimeElapsed"), L"02:05");
    // The total is now 3725.7 seconds, or 62 minutes and 5 seconds. There is no field for hours,
    // so 62 prints as 02.
    Frame(3600.0f);
    EXPECT_EQ(RunLine(L"ZT.HUD.ShootingRange.PopulateTimeElapsed"), L"02:05"); // minutes wrap at 60
}

TEST_F(ShootingRange, TwoHitsFadeTheFirstOutWhileTheSecondFadesInOnTheBoard)
{
    // The board is 200 wide and 400 high with its centre at (200, 300). Both markers are 10 by 20,
    // which is why 5 and 10 are taken off the positions below to centre a marker on its hit.
    m_xN.xWidgets[ZT_HUD_ShootingRangeSystem::kiBoardWidget] = {100.0f, 100.0f, 300.0f, 500.0f};
    m_xN.xWidgets[ZT_HUD_ShootingRangeSystem::kiMarkerWidget] = {0.0f, 0.0f, 10.0f, 20.0f};
    m_xN.xWidgets[ZT_HUD_ShootingRangeSystem::kiSpecialMarkerWidget] = {0.0f, 0.0f, 10.0f, 20.0f};
    ZT_HUD_ShootingRangeSystem::PlayerStartedShootingRange(ZT_SHOOTING_RANGE_RIFLE);
    // With no rotation, an offset in the world is the same offset on the board, so the expected
    // positions can be worked out by hand.
    Tolva_Matrix_3x3 const xIdentity;
    Tolva_Vector_3 const xTarget(5.0f, 0.0f, 5.0f);
    // The board's centre is 1.54 above the target's origin.
    ZT_HUD_ShootingRangeSystem::AddPointOnShootingRangeWidget(Tolva_Vector_3(5.0f + 0.335f, -1.54f + 0.97f, 5.0f), xTarget, xIdentity,
                                                              false);
    // This is a reference to the system's own record, not a copy. After the second hit the same
    // name shows the second hit's data.
    ZT_Hit_Widget_Data const& rxCurrent = ZT_HUD_ShootingRangeSystem::GetCurrentHit();
    EXPECT_TRUE(rxCurrent.bShown);
    // An offset of 0.335 sideways is half the board's width, or 100 units, and 0.97 vertically is
    // half its height, or 200 units. The marker's corner lands at (295, 490).
    EXPECT_NEAR(rxCurrent.afPosition[0], 200.0f + 100.0f - 5.0f, 1e-3f);
    EXPECT_NEAR(rxCurrent.afPosition[1], 300.0f + 200.0f - 10.0f, 1e-3f);
    // The second hit pushes the first into the previous slot, together with its shown and special
    // flags, and takes over the current slot.
    ZT_HUD_ShootingRangeSystem::AddPointOnShootingRangeWidget(xTarget, xTarget, xIdentity, true);
    ZT_Hit_Widget_Data const& rxPrevious = ZT_HUD_ShootingRangeSystem::GetPreviousHit();
    EXPECT_TRUE(rxPrevious.bShown);
    EXPECT_FALSE(rxPrevious.bSpecialHit);
    // No frame has run since the first hit, yet its fade-in already reads 1. Moving a hit to the
    // previous slot finishes its fade-in, so the fade-out starts from a fully visible marker.
    EXPECT_EQ(rxPrevious.fFadeInTimer, 1.0f);
    EXPECT_EQ(rxPrevious.fFadeOutTimer, 0.0f);
    EXPECT_TRUE(rxCurrent.bSpecialHit);
    // Both timers grow by the frame's seconds, so two halves bring each to 1: the old marker is
    // gone just as the new one is fully there.
    Frame(0.5f);
    Frame(0.5f);
    EXPECT_FLOAT_EQ(rxPrevious.fFadeOutTimer, 1.0f);
    EXPECT_FLOAT_EQ(rxCurrent.fFadeInTimer, 1.0f);
    Frame(0.5f); // both stop growing at 1
    EXPECT_FLOAT_EQ(rxCurrent.fFadeInTimer, 1.0f);

    RunLine(L"ZT.HUD.ShootingRange.Render");
    ASSERT_EQ(m_xN.xDraws.size(), 2u);
    // The first hit was an ordinary one and the second a special one, so the widget numbers show
    // both the drawing order and the right marker for each hit.
    EXPECT_EQ(m_xN.xDraws[0][0], static_cast<float>(ZT_HUD_ShootingRangeSystem::kiMarkerWidget));   // previous first
    EXPECT_EQ(m_xN.xDraws[1][0], static_cast<float>(ZT_HUD_ShootingRangeSystem::kiSpecialMarkerWidget));
    // Nothing drawn once the range is over; a missing board maps with zero sizes.
    ZT_HUD_ShootingRangeSystem::PlayerCompletedShootingRange(0, 0, 0, 0);
    RunLine(L"ZT.HUD.ShootingRange.Render");
    // The fake never empties its list, so the count staying at 2 means the second render added
    // nothing.
    EXPECT_EQ(m_xN.xDraws.size(), 2u);
    m_xN.xWidgets.clear();
    float afOut[2];
    // The hit lies well off the target, so the zeros come from the missing bounds and not from a
    // hit in the centre.
    ZT_HUD_ShootingRangeSystem::Convert3DBulletPosTo2DRelativePos(Tolva_Vector_3(9.0f, 9.0f, 9.0f), xTarget, xIdentity, afOut);
    EXPECT_EQ(afOut[0], 0.0f);
    EXPECT_EQ(afOut[1], 0.0f);
}

TEST_F(ShootingRange, VolumeChoosesTheMedalAndTheResultScreenMarksANewMedal)
{
    m_xN.aiBest[ZT_SHOOTING_RANGE_SMG] = 700;
    // Medals are numbers where a higher one is better, read from a statistic that belongs to the
    // range type.
    m_xN.xStats[uZT_STAT_SHOOTING_RANGE_SMG_RANGE_MEDAL] = 1;
    ZT_HUD_ShootingRangeSystem::PlayerEnteredShootingRangeHUDDisplayVolume(ZT_SHOOTING_RANGE_SMG);
    EXPECT_EQ(RunLine(L"ZT.HUD.ShootingRange.HUDVolume.VisibilityIsInVolume"), L"1");
    EXPECT_EQ(RunLine(L"ZT.HUD.ShootingRange.HUDVolume.PopulateBestScore"), L"700");
    EXPECT_EQ(RunLine(L"ZT.HUD.ShootingRange.HUDVolume.VisibilityPlayerHasBestScore"), L"1");
    EXPECT_EQ(RunLine(L"ZT.HUD.ShootingRange.HUDVolume.PopulateMedalIndex"), L"1");
    // The practice range keeps the SMG medal statistic.
    ZT_HUD_ShootingRangeSystem::PlayerEnteredShootingRangeHUDDisplayVolume(ZT_SHOOTING_RANGE_PRACTICE);
    EXPECT_EQ(RunLine(L"ZT.HUD.ShootingRange.PopulateCurrentShootingRangeType"), L"3");
    EXPECT_EQ(RunLine(L"ZT.HUD.ShootingRange.HUDVolume.PopulateMedalIndex"), L"1");
    // A better medal on the result screen is a new one; the same one is not.
    ZT_HUD_ShootingRangeSystem::SetShootingRangeResultIsOpen();
    EXPECT_EQ(RunLine(L"ZT.HUD.ShootingRange.EndScreen.VisibilityNewMedalEarned"), L"0");
    m_xN.xStats[uZT_STAT_SHOOTING_RANGE_SMG_RANGE_MEDAL] = 3;
    // The statistic rose from 1 to 3 since the medal was last read. Opening the screen compares
    // the two and then keeps the 3 as the best medal.
    ZT_HUD_ShootingRangeSystem::SetShootingRangeResultIsOpen();
    EXPECT_EQ(RunLine(L"ZT.HUD.ShootingRange.EndScreen.VisibilityNewMedalEarned"), L"1");
    EXPECT_EQ(ZT_HUD_ShootingRangeSystem::GetBestMedalIndex(), 3u);
    ZT_HUD_ShootingRangeSystem::PlayerExitedShootingRangeHUDDisplayVolume();
    EXPECT_EQ(RunLine(L"ZT.HUD.ShootingRange.HUDVolume.VisibilityIsInVolume"), L"0");
    // Leaving the volume also drops the range type. The 4 printed here is the value for no range
    // in use, one above practice.
    EXPECT_EQ(RunLine(L"ZT.HUD.ShootingRange.PopulateCurrentShootingRangeType"), L"4");
}

TEST_F(ShootingRange, HelpPrintsOnlyTheHelpTextAndEveryCommandAnswersTrue)
{
    // Starts as false, so the first check proves that the command itself reported success.
    bool bResult = false;
    EXPECT_EQ(RunLine(L"ZT.HUD.ShootingRange.PopulateTargetsRemaining", &bResult), L"0");
    EXPECT_TRUE(bResult);
    // Missing texts print nothing and still answer true.
    EXPECT_EQ(RunLine(L"ZT.HUD.ShootingRange.EndScreen.PopulateResultScreenScore", &bResult), L"");
    EXPECT_TRUE(bResult);
    EXPECT_EQ(RunLine(L"ZT.HUD.ShootingRange.EndScreen.PopulateWeaponName", &bResult), L"");
    EXPECT_TRUE(bResult);
    EXPECT_EQ(RunLine(L"ZT.HUD.ShootingRange.HUDVolume.PopulateMedalName", &bResult), L"");
    EXPECT_TRUE(bResult);
    // The variables keep to 0..1.
    EXPECT_TRUE(Tolva_CommandConsole::VarExists(L"ZT.HUD.ShootingRange.HitWidgetFadeInAnimaterTimer"));
    // The 2 lies outside the variable's range, so the console refuses the line and reports false.
    RunLine(L"ZT.HUD.ShootingRange.HitWidgetFadeOutAnimaterTimer 2", &bResult);
    EXPECT_FALSE(bResult);
}

TEST_F(ShootingRange, ResultFormatsAreCheckedBeforeFilling)
{
    ZT_HUD_ShootingRangeSystem::PlayerCompletedShootingRange(0, 0, 0, 4321);
    // The text is looked up by the hash of its name, so the fake has to store it under the same
    // hash.
    unsigned int const uBest = Tolva_GetHashID("ShootingRange_ResultBestScore");
    m_xN.xTexts[uBest] = L"BEST %d";
    EXPECT_EQ(RunLine(L"ZT.HUD.ShootingRange.EndScreen.PopulateResultScreenBestScore"), L"BEST 4321");
    // Filling this format with the number would make the formatter treat 4321 as the address of a
    // string, which is undefined behaviour.
    m_xN.xTexts[uBest] = L"BEST %s"; // a format that would read a text: copied as written
    EXPECT_EQ(RunLine(L"ZT.HUD.ShootingRange.EndScreen.PopulateResultScreenBestScore"), L"BEST %s");
}

TEST_F(ShootingRange, ItemSwapFiresTheCategorysTriggerOnlyInTheRangeMode)
{
    struct Case
    {
        char const* szCategory;
        unsigned int uMode;
        unsigned int uAction; // 0: none
    } const axCases[] = {
        {"Rifle", 14, 0xE7A07E12u}, {"SMG", 14, 0x5205C717u},  {"Pistol", 14, 0x090B9B6Du},
        {"Shotgun", 14, 0xB52D30D0u}, {"Binoculars", 14, 0u}, {"Rifle", 3, 0u}, {nullptr, 14, 0u},
    };
    for (Case const& rxCase : axCases)
    {
        m_xN.xActions.clear();
        m_xN.szCategory = rxCase.szCategory;
        m_xN.uGameMode = rxCase.uMode;
        // The item's number has no influence here, as the fake answers every item with the case's
        // category.
        ZT_HUD_ShootingRangeSystem::TriggerItemSwapTrigger(0x77u);
        if (rxCase.uAction)
            EXPECT_EQ(m_xN.xActions, std::vector<unsigned int>{rxCase.uAction});
        else
            EXPECT_TRUE(m_xN.xActions.empty());
    }
}

TEST_F(ShootingRange, ContinueReReadsTheBestScoreResetsAndOpensTheHUD)
{
    // Lets the fake report a weapon in the slot. Without it the range would have no weapon to
    // remember.
    m_xN.bHasWeapon = true;
    ZT_HUD_ShootingRangeSystem::PlayerEnteredShootingRangeHUDDisplayVolume(ZT_SHOOTING_RANGE_PISTOL);
    ZT_HUD_ShootingRangeSystem::PlayerStartedShootingRange(ZT_SHOOTING_RANGE_PISTOL);
    ZT_HUD_ShootingRangeSystem::PlayerCompletedShootingRange(1, 1, 1, 50);
    // 0x102 is the fake's item for slot 2, the slot read for the pistol range.
    EXPECT_EQ(ZT_HUD_ShootingRangeSystem::GetWeaponUsed(), 0x102u);
    ZT_HUD_ShootingRangeSystem::SetShootingRangeResultIsOpen();
    EXPECT_EQ(RunLine(L"ZT.HUD.ShootingRange.EndScreen.VisibilityIsResultScreenOpen"), L"1");
    // Raises the stored best above the 50 just scored, so the 60 expected after continuing can
    // only come from reading it again.
    m_xN.aiBest[ZT_SHOOTING_RANGE_PISTOL] = 60;
    // Closes the overlay first, so that finding it open below is the command's doing.
    ZT_Actor_HUDHandler::CloseOverlay(ZT_Actor_HUDHandler::OVERLAY_HUD);
    // The command is registered with this spelling of its name, and a page has to call it exactly
    // so.
    RunLine(L"ZT.HUD.ShootingRange.EndScreen.EndGameScreenCountinuePressed");
    EXPECT_FALSE(ZT_HUD_ShootingRangeSystem::IsResultScreenOpen());
    EXPECT_TRUE(ZT_HUD_ShootingRangeSystem::IsRangeHUDDisplayActive());
    EXPECT_EQ(ZT_HUD_ShootingRangeSystem::GetBestScore(), 60);
    EXPECT_EQ(ZT_HUD_ShootingRangeSystem::GetWeaponUsed(), 0u);
    // A timer of -1 marks that no range is running, the same state as before the first start.
    EXPECT_EQ(ZT_HUD_ShootingRangeSystem::GetTimer(), -1.0f);
    EXPECT_TRUE(ZT_Actor_HUDHandler::IsOverlayOpen(ZT_Actor_HUDHandler::OVERLAY_HUD));
    RunLine(L"ZT.HUD.ShootingRange.OnDeinitLoadoutPage");
    // This is the complete list of actions, so nothing before leaving the loadout page fired one.
    EXPECT_EQ(m_xN.xActions, std::vector<unsigned int>{0xE786EC27u});
}
TEST_F(ShootingRange, TheStatisticsAndTheBulletsDriveItByDefault)
{
    ZT_HUD_ShootingRangeSystem::PlayerStartedShootingRange(ZT_SHOOTING_RANGE_SMG);
    // A single call from the statistics updates the last score and the real score and removes one
    // target, taking the SMG range from 30 to 29.
    ZT_StatTracker_SurvivalNeighbours::Get().AddRangeScore(0x1234u, 250, 41.5f);
    EXPECT_EQ(ZT_HUD_ShootingRangeSystem::GetLastScore(), 250);
    EXPECT_EQ(ZT_HUD_ShootingRangeSystem::GetCurrentScore(), 250.0f);
    EXPECT_EQ(ZT_HUD_ShootingRangeSystem::GetTargetsRemaining(), 29u);
    ZT_StatTracker_SurvivalNeighbours::Get().SetRangeTotals(-50.0f, 20.0f);
    RunLine(L"ZT.HUD.ShootingRange.EndScreen.TriggerMissPenaltyUpdate");
    RunLine(L"ZT.HUD.ShootingRange.EndScreen.TriggerDifficultyBonusUpdate");
    // 250 - 50 + 20 = 220. The real score changes as soon as the triggers run, with no frame in
    // between, because only the displayed score is animated.
    EXPECT_EQ(ZT_HUD_ShootingRangeSystem::GetCurrentScore(), 220.0f);
    ZT_Ballistics_PlayerHit_Neighbours::Get().AddPointOnShootingRangeWidget(Tolva_Vector_3(1.0f, 2.0f, 3.0f), Tolva_Vector_3(1.0f, 2.0f, 3.0f),
                                                                            Tolva_Matrix_3x3(), true);
    EXPECT_TRUE(ZT_HUD_ShootingRangeSystem::GetCurrentHit().bShown);
    EXPECT_TRUE(ZT_HUD_ShootingRangeSystem::GetCurrentHit().bSpecialHit);
}

// The statistics' session steps, by default: start, result, end with and
// without a waiting result screen, and the result screen opening.
TEST_F(ShootingRange, TheStatisticsSessionStepsDriveItByDefault)
{
    ZT_StatTracker_Neighbours& rxStats = ZT_StatTracker_Neighbours::Get();
    // The statistics pass the range as a plain number. A number that names no range, like the
    // value for no range in use below, must not start anything.
    rxStats.StartShootingRangeHUD(7); // names no range
    EXPECT_FALSE(ZT_HUD_ShootingRangeSystem::IsShootingRangeActive());
    EXPECT_EQ(ZT_HUD_ShootingRangeSystem::GetRangeType(), ZT_SHOOTING_RANGE_NOT_IN_USE);
    rxStats.StartShootingRangeHUD(ZT_SHOOTING_RANGE_NOT_IN_USE);
    EXPECT_FALSE(ZT_HUD_ShootingRangeSystem::IsShootingRangeActive());

    // Entering the volume switches the range's display on, which gives the waiting result screen
    // something to hide later.
    ZT_HUD_ShootingRangeSystem::PlayerEnteredShootingRangeHUDDisplayVolume(ZT_SHOOTING_RANGE_SMG);
    rxStats.StartShootingRangeHUD(ZT_SHOOTING_RANGE_SMG);
    EXPECT_TRUE(ZT_HUD_ShootingRangeSystem::IsShootingRangeActive());
    EXPECT_EQ(ZT_HUD_ShootingRangeSystem::GetTargetsRemaining(), 30u);
    // Four different numbers, so a pair of arguments passed on in the wrong order would show up in
    // the checks below.
    rxStats.ShowShootingRangeResult(2, 3, 4, 500);
    EXPECT_FALSE(ZT_HUD_ShootingRangeSystem::IsShootingRangeActive());
    EXPECT_EQ(ZT_HUD_ShootingRangeSystem::GetBestScore(), 500);
    EXPECT_EQ(RunLine(L"ZT.HUD.ShootingRange.EndScreen.PopulateNumHeadShots"), L"2");
    EXPECT_EQ(RunLine(L"ZT.HUD.ShootingRange.EndScreen.PopulateNumOrganShots"), L"3");
    EXPECT_EQ(RunLine(L"ZT.HUD.ShootingRange.EndScreen.PopulateNumShotsMissed"), L"4");

    // A waiting result screen hides the range's display and keeps the range.
    rxStats.EndShootingRangeHUD(true);
    EXPECT_FALSE(ZT_HUD_ShootingRangeSystem::IsRangeHUDDisplayActive());
    EXPECT_EQ(ZT_HUD_ShootingRangeSystem::GetRangeType(), ZT_SHOOTING_RANGE_SMG);
    // Both overlays are opened beforehand, since finding them closed would otherwise prove nothing
    // about the result screen.
    for (ZT_Actor_HUDHandler::OverlayType const eOverlay : {ZT_Actor_HUDHandler::OVERLAY_HUD, ZT_Actor_HUDHandler::OVERLAY_SCOPE})
        ZT_Actor_HUDHandler::OpenOverlay(eOverlay);
    rxStats.OpenShootingRangeResults();
    EXPECT_TRUE(ZT_HUD_ShootingRangeSystem::IsResultScreenOpen());
    EXPECT_FALSE(ZT_Actor_HUDHandler::IsOverlayOpen(ZT_Actor_HUDHandler::OVERLAY_HUD));
    EXPECT_FALSE(ZT_Actor_HUDHandler::IsOverlayOpen(ZT_Actor_HUDHandler::OVERLAY_SCOPE));
    RunLine(L"ZT.HUD.ShootingRange.EndScreen.EndGameScreenCountinuePressed");
    EXPECT_TRUE(ZT_HUD_ShootingRangeSystem::IsRangeHUDDisplayActive());

    // Without a waiting result screen the range's HUD shuts down.
    rxStats.StartShootingRangeHUD(ZT_SHOOTING_RANGE_RIFLE);
    // Unlike the call with true, this one also forgets the range type, because no result screen
    // will need it any more.
    rxStats.EndShootingRangeHUD(false);
    EXPECT_FALSE(ZT_HUD_ShootingRangeSystem::IsShootingRangeActive());
    EXPECT_FALSE(ZT_HUD_ShootingRangeSystem::IsRangeHUDDisplayActive());
    EXPECT_EQ(ZT_HUD_ShootingRangeSystem::GetRangeType(), ZT_SHOOTING_RANGE_NOT_IN_USE);
}

// The equipment input's and the radial menu's weapon swaps fire the range's
// trigger for the weapon's class, in the range's game mode only.
TEST_F(ShootingRange, WeaponSwapsFireTheRangesTriggerByDefault)
{
    struct Case
    {
        unsigned int uGameMode;
        char const* szCategory;
        // The two swaps share one list, so two equal entries mean that each path fired exactly
        // once, and an empty list means that neither did.
        std::vector<unsigned int> xExpected; // equipment swap, then radial swap
    } const axCases[] = {
        {14, "Rifle", {0xE7A07E12u, 0xE7A07E12u}},
        {14, "Pistol", {0x090B9B6Du, 0x090B9B6Du}},
        {14, "Shotgun", {0xB52D30D0u, 0xB52D30D0u}},
        {14, "Grenade", {}},
        {14, nullptr, {}},
        {3, "Rifle", {}},
    };
    for (Case const& rxCase : axCases)
    {
        m_xN.xActions.clear();
        m_xN.uGameMode = rxCase.uGameMode;
        m_xN.szCategory = rxCase.szCategory;
        ZT_Equipment_InputNeighbours::Get().NotifyShootingRangeSwap(0x1234u);
        ZT_Actor_RadialMenu_Neighbours::Get().TriggerItemSwap(0x1234u);
        EXPECT_EQ(m_xN.xActions, rxCase.xExpected) << rxCase.uGameMode << " " << (rxCase.szCategory ? rxCase.szCategory : "none");
    }
}
} // namespace ZT_HUD_ShootingRangeSystem_Test
