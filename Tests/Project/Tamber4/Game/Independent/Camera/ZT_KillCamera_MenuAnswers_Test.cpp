// The kill cameras' default menu answers: the in-game pages they hide and
// give back, the pause states they hold for and the cutscene that ends the
// melee camera.
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam_Score_System.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Melee_Kill_Camera_Neighbours.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_RadialMenu_Neighbours.h"
#include "Tests/Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame_TestFake.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Root.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"

#include <gtest/gtest.h>

namespace zt_killcamera_menuanswers_test
{
using FE = ZT_FrontEnd_InGame;
using Menus = Tolva_GUIMenu_System;
using Fake = ZT_FrontEnd_InGame_TestFake;
constexpr unsigned int kuNoStoredWidget = 9999; // past the table

class KillCameraMenuAnswersTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Menus::Reset();
        Tolva_Timers::Test_Reset();
        FE::Test_Reset();
        ZT_FrontEnd_InGame_Neighbours::Set(&m_xGame);
        Tolva_Render::Test_SetNumCutscenesControllingCamera(0);
    }
    void TearDown() override
    {
        Tolva_Render::Test_SetNumCutscenesControllingCamera(0);
        ZT_FrontEnd_InGame_Neighbours::Set(nullptr);
        FE::Test_Reset();
        Tolva_Timers::Test_Reset();
        Menus::Reset();
    }
    static bool Disabled(Tolva_GUIMenu_Menu_Page const& rxPage)
    {
        return (rxPage.GetFlags() & Tolva_GUIMenu_Root::kuFlagRenderingDisabled) != 0;
    }
    static void OpenNow(unsigned int uHash)
    {
        Menus::OpenMenuPage(uHash, true, false);
        Menus::UpdateFromList(0);
    }
    Fake m_xGame;
    ZT_BulletCam2_Neighbours m_xBullet;
    ZT_Melee_Kill_Camera_Neighbours m_xMelee;
};

// A loaded page is hidden and given back through either camera; a page not
// loaded and an id past the in-game table read as "no such page" and take
// nothing (in particular no page that happens to carry id 0).
TEST_F(KillCameraMenuAnswersTest, BothCamerasHideAndGiveBackOnlyLoadedInGamePages)
{
    Tolva_GUIMenu_Menu_Page* const pxHUD = Fake::MakePage(FE::GetMenuPageHash(GUIMENU_HUD));
    Tolva_GUIMenu_Menu_Page* const pxZero = Fake::MakePage(0u);
    bool bDisabled = true;
    ASSERT_TRUE(m_xBullet.GetMenuPageRenderingDisabled(GUIMENU_HUD, bDisabled));
    EXPECT_FALSE(bDisabled);

    m_xBullet.SetMenuPageRenderingDisabled(GUIMENU_HUD, true);
    EXPECT_TRUE(Disabled(*pxHUD));
    EXPECT_TRUE(m_xMelee.IsMenuPageRenderingDisabled(GUIMENU_HUD));
    ASSERT_TRUE(m_xBullet.GetMenuPageRenderingDisabled(GUIMENU_HUD, bDisabled));
    EXPECT_TRUE(bDisabled);
    m_xMelee.SetMenuPageRenderingDisabled(GUIMENU_HUD, false);
    EXPECT_FALSE(Disabled(*pxHUD));

    for (unsigned int const uID : {static_cast<unsigned int>(GUIMENU_PAUSE), 34u, 0xFFFFFFFFu})
    {
        SCOPED_TRACE(uID);
        bDisabled = false;
        EXPECT_FALSE(m_xBullet.GetMenuPageRenderingDisabled(uID, bDisabled));
        m_xBullet.SetMenuPageRenderingDisabled(uID, true);
        m_xMelee.SetMenuPageRenderingDisabled(uID, true);
        EXPECT_FALSE(m_xMelee.IsMenuPageRenderingDisabled(uID));
    }
    EXPECT_FALSE(Disabled(*pxZero));
    EXPECT_FALSE(Disabled(*pxHUD));
}

// The player's cameras and the melee camera read the same pause menu.
TEST_F(KillCameraMenuAnswersTest, PausesAndTheCutsceneCameraAreTheFrontEndsTimersAndRenderers)
{
    ZT_Camera_Neighbours xPlayerCameras;
    EXPECT_FALSE(m_xMelee.IsPauseMenuOpen());
    EXPECT_FALSE(xPlayerCameras.IsPauseMenuOpen());
    EXPECT_FALSE(m_xMelee.IsSystemPaused());
    EXPECT_FALSE(m_xMelee.IsCutsceneControllingCamera());

    Fake::MakePage(FE::GetMenuPageHash(GUIMENU_PAUSE));
    OpenNow(FE::GetMenuPageHash(GUIMENU_PAUSE));
    m_xGame.m_bAnyPaused = true;
    FE::UpdatePauseMenuState();
    EXPECT_TRUE(m_xMelee.IsPauseMenuOpen());
    EXPECT_TRUE(xPlayerCameras.IsPauseMenuOpen());

    Tolva_Timers::SetSystemPause(true);
    EXPECT_TRUE(m_xMelee.IsSystemPaused());
    Tolva_Render::Test_SetNumCutscenesControllingCamera(1);
    EXPECT_TRUE(m_xMelee.IsCutsceneControllingCamera());
}

// The score refuses shots while an open page asks the game to pause, not
// merely while some page is open.
TEST_F(KillCameraMenuAnswersTest, TheScoreSeesTheMenusPauseOnlyFromAPausingPage)
{
    ZT_BulletCam_Score_Neighbours xScore;
    Fake::MakePage(0xA11u);
    OpenNow(0xA11u);
    EXPECT_FALSE(xScore.IsMenuPausingGame());
    EXPECT_FALSE(m_xBullet.IsMenuPausingGame());
    Tolva_GUIMenu_Menu_Page* const pxPausing = Fake::MakePage(0xA12u);
    pxPausing->SetMenuPageFlags(Tolva_GUIMenu_Menu_Page::kuDefaultPageFlags | 0x40u);
    OpenNow(0xA12u);
    EXPECT_TRUE(xScore.IsMenuPausingGame());
    EXPECT_TRUE(m_xBullet.IsMenuPausingGame());
}

// The bullet camera's end asks for the HUD overlay again.
TEST_F(KillCameraMenuAnswersTest, TheBulletCameraGivesTheHUDOverlayBack)
{
    using HUD = ZT_Actor_HUDHandler;
    HUD::CloseOverlay(HUD::OVERLAY_HUD);
    EXPECT_FALSE(HUD::IsOverlayOpen(HUD::OVERLAY_HUD));
    m_xBullet.OpenHUDOverlay();
    EXPECT_TRUE(HUD::IsOverlayOpen(HUD::OVERLAY_HUD));
    HUD::InitialiseHUDOverlay();
}
// The radial menu's slot choice selects its stored widget on the loaded
// radial page; a widget the page lacks, or no page, selects nothing.
TEST_F(KillCameraMenuAnswersTest, TheRadialMenuSelectsItsSlotsWidgetOnItsPage)
{
    ZT_Actor_RadialMenu_Neighbours xRadial;
    unsigned int const uSlotWidget = 267; // slot 3
    unsigned int const uHash = FE::GetStoredWidgetHash(static_cast<STORED_WIDGETS>(uSlotWidget));
    xRadial.SelectMenuWidget(uSlotWidget); // no page: nothing
    Tolva_GUIMenu_Menu_Page* const pxRadial = Fake::MakePage(FE::GetMenuPageHash(GUIMENU_RADIAL));
    auto* const pxWidget = new Tolva_GUIMenu_Element_Base(2000);
    pxWidget->SetID(uHash);
    pxRadial->AddToThisContainer(pxWidget);
    xRadial.SelectMenuWidget(uSlotWidget);
    EXPECT_EQ(pxRadial->GetActiveWidgetID(), uHash);
    xRadial.SelectMenuWidget(268); // not on the page: the selection is cleared
    EXPECT_EQ(pxRadial->GetActiveWidgetID(), 0u);
    xRadial.SelectMenuWidget(kuNoStoredWidget);
    EXPECT_EQ(pxRadial->GetActiveWidgetID(), 0u);
}
} // namespace zt_killcamera_menuanswers_test
