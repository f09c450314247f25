// The player infos' default shooting-range answers reach the range's HUD and
// the in-game front end's range loadout page.
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_PlayerInfo_Neighbours.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ShootingRangeSystem.h"
#include "Tests/Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_PlayerInfoTestSupport.h"
#include "Tests/Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame_TestFake.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"

#include <gtest/gtest.h>

namespace zt_playerinfo_range_answers_test
{
using Range = ZT_HUD_ShootingRangeSystem;
using ZT_PlayerInfoTestSupport::ConsoleSays;

// Stands in for the game behind the range HUD. Its answers are fixed, so the numbers expected in
// the tests can be worked out by hand from these methods alone.
struct RangeAnswersHUDFake : ZT_HUD_ShootingRangeNeighbours
{
    bool GetRangeTuning(RangeTuning& rxTuning) override
    {
        // Sets the first entry and leaves the rest of the tuning as the caller passed it. This 3
        // is the starting count that the target countdown below relies on.
        rxTuning.aiTargets[0] = 3;
        return true;
    }
    int GetStatTotal(unsigned int) override { return 0; }
    // Makes the score depend on the type, so a best score also shows which type the HUD asked
    // about: type 2 gives 200 and type 3 gives 300.
    int GetBestScore(unsigned int uType) override { return static_cast<int>(100 * uType); }
    unsigned int GetGameMode() override { return 0; }
    void TriggerAction(unsigned int) override {}
};

class PlayerInfoShootingRangeAnswers : public testing::Test
{
protected:
    // The front end, the menu system and the range keep static state that outlives a test, so each
    // is reset before its fake is installed. The loadout page is made last, on the freshly reset
    // menu system.
    void SetUp() override
    {
        Tolva_CommandConsole::EarlyInitialise();
        Tolva_GUIMenu_System::Reset();
        ZT_FrontEnd_InGame::Test_Reset();
        ZT_FrontEnd_InGame_Neighbours::Set(&m_xGame);
        Range::Test_Reset();
        ZT_HUD_ShootingRangeNeighbours::Set(&m_xHUD);
        ZT_FrontEnd_InGame_TestFake::MakePage(ZT_FrontEnd_InGame::GetMenuPageHash(GUIMENU_SHOOTING_RANGE_LOADOUT));
    }
    // Undoes SetUp in roughly reverse order. The neighbour pointers refer to members of this
    // fixture, so they are cleared before the fixture is destroyed.
    void TearDown() override
    {
        ZT_HUD_ShootingRangeNeighbours::Set(nullptr);
        Range::Test_Reset();
        ZT_FrontEnd_InGame_Neighbours::Set(nullptr);
        ZT_FrontEnd_InGame::Test_Reset();
        Tolva_GUIMenu_System::Reset();
        Tolva_CommandConsole::Shutdown();
    }
    static bool LoadoutPageOpen()
    {
        return Tolva_GUIMenu_System::IsMenuPageOpenByID(ZT_FrontEnd_InGame::GetMenuPageHash(GUIMENU_SHOOTING_RANGE_LOADOUT));
    }
    // Called directly and not installed anywhere: the plain base class is what is being tested,
    // through its default answers.
    ZT_PlayerInfo_Neighbours m_xDefault;
    ZT_FrontEnd_InGame_TestFake m_xGame;
    RangeAnswersHUDFake m_xHUD;
};

TEST_F(PlayerInfoShootingRangeAnswers, TheDisplayVolumeAndTargetsReachTheRangeHUD)
{
    // Entering with a range type, a type that names no range, then leaving.
    struct Case
    {
        bool bEntered;
        unsigned int uValue;
        bool bActive;
        ZT_SHOOTING_RANGE_TYPE eType;
        int iBest;
    };
    // The rows share one static range state, so their order matters. Type 5 must leave the pistol
    // range and its 200 from the row before, and leaving in the last row clears the type but keeps
    // the 300.
    Case const kaxCases[] = {
        {true, 2, true, ZT_SHOOTING_RANGE_PISTOL, 200},
        {true, 5, true, ZT_SHOOTING_RANGE_PISTOL, 200}, // ignored, with a console line
        {true, 3, true, ZT_SHOOTING_RANGE_PRACTICE, 300},
        {false, 0, false, ZT_SHOOTING_RANGE_NOT_IN_USE, 300},
    };
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.uValue);
        m_xDefault.ShootingRangeDisplayVolume(rxCase.bEntered, rxCase.uValue);
        EXPECT_EQ(Range::IsRangeHUDDisplayActive(), rxCase.bActive);
        EXPECT_EQ(Range::GetRangeType(), rxCase.eType);
        EXPECT_EQ(Range::GetBestScore(), rxCase.iBest);
    }
    EXPECT_TRUE(ConsoleSays(L"range type 5"));

    // A removed target counts down the range's remaining targets, never below 0.
    Range::PlayerStartedShootingRange(ZT_SHOOTING_RANGE_RIFLE);
    ASSERT_EQ(Range::GetTargetsRemaining(), 3u);
    // Four removals against three targets: the fourth finds 0 and must stay there, because an
    // unsigned count that went on down would wrap to a huge number.
    for (unsigned int uLeft : {2u, 1u, 0u, 0u})
    {
        m_xDefault.ShootingRangeTargetRemoved();
        EXPECT_EQ(Range::GetTargetsRemaining(), uLeft);
    }
}

TEST_F(PlayerInfoShootingRangeAnswers, TheLoadoutRequestOpensTheRangeLoadoutPageForItsRangeType)
{
    // A payload that names no range opens nothing.
    m_xDefault.RequestShootingRangeLoadout(9);
    EXPECT_FALSE(Range::IsLoadoutScreenOpen());
    EXPECT_EQ(Range::GetLoadoutRangeType(), ZT_SHOOTING_RANGE_NOT_IN_USE);
    EXPECT_FALSE(LoadoutPageOpen());
    EXPECT_TRUE(ConsoleSays(L"range type 9"));

    // Runs after the refused request, so the page opening here also shows that the refusal left
    // nothing behind that blocks a valid one.
    m_xDefault.RequestShootingRangeLoadout(ZT_SHOOTING_RANGE_SMG);
    EXPECT_TRUE(Range::IsLoadoutScreenOpen());
    EXPECT_EQ(Range::GetLoadoutRangeType(), ZT_SHOOTING_RANGE_SMG);
    EXPECT_TRUE(LoadoutPageOpen());
    // Opened at once, never queued.
    EXPECT_EQ(ZT_FrontEnd_InGame::GetPageRequestCount(), 0u);
}
} // namespace zt_playerinfo_range_answers_test
