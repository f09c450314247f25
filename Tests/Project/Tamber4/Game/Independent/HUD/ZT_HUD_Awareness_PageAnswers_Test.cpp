// The awareness neighbours' drawing answers through the in-game front end's
// stored widgets: the awareness page's groups and distance text and the
// marker page's bounds.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_Awareness_Neighbours.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Group.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text.h"

#include <gtest/gtest.h>

#include <string>

namespace zt_hud_awareness_pageanswers_test
{
using N = ZT_HUD_Awareness_Neighbours;

// A widget group that counts its draws and keeps the pass drawn.
struct CountingGroup : Tolva_GUIMenu_Widget_Group
{
    int iRenders = 0;
    unsigned int uPass = 0;
    void Render(unsigned int uMode) override
    {
        ++iRenders;
        uPass = uMode;
    }
};

void Store(int iWidget, int iPage, Tolva_GUIMenu_Root* pxWidget)
{
    ZT_FrontEnd_InGame::SetGUIMenuWidget(static_cast<STORED_WIDGETS>(iWidget), static_cast<GUIMENU_ID>(iPage), pxWidget);
}

class AwarenessPageAnswers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        N::Set(nullptr);
        ZT_FrontEnd_InGame::Test_Reset();
        Tolva_Camera::SelectCamera(0);
        Tolva_Camera::SetPosition(Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    }
    void TearDown() override
    {
        ZT_FrontEnd_InGame::Test_Reset();
        Tolva_Camera::Test_Reset();
    }
};

// Without the pages nothing answers and nothing draws.
TEST_F(AwarenessPageAnswers, WithoutThePagesNothingIsFoundOrDrawn)
{
    N& rxN = N::Get();
    ZT_Maths::ScreenClamp xClamp;
    EXPECT_FALSE(rxN.HasGroup(94));
    EXPECT_FALSE(rxN.HasGroup(101));
    EXPECT_FALSE(rxN.ClampToScreen(Tolva_Vector_3(0.0f, 0.0f, 10.0f), xClamp));
    EXPECT_FALSE(rxN.SetDistanceText(L"12"));
    EXPECT_FALSE(rxN.IsMarkerShowing(5)) << "no HUD handler, no objective tracker";
    rxN.DrawGroup(94);
    rxN.DrawSharedGroup(10.0f, 20.0f);
}

// The groups are the page-22 widget groups (a widget of another kind or an
// index past the table is none); the clamp needs the marker page's bounds
// and the shared group; the shared group is moved onto its point and both
// draw in pass 2; the distance goes to widget 103 only while it is a text.
TEST_F(AwarenessPageAnswers, TheGroupsTheClampAndTheDistanceTextAreThePagesWidgets)
{
    N& rxN = N::Get();
    CountingGroup xPassive, xShared;
    xPassive.SetVirtualScreenRect(Tolva_Bounding_Rectangle(500.0f, 96.0f, 524.0f, 120.0f));
    xShared.SetVirtualScreenRect(Tolva_Bounding_Rectangle(0.0f, 0.0f, 96.0f, 44.0f));
    Tolva_GUIMenu_Root xBounds, xNotAGroup;
    xBounds.SetVirtualScreenRect(Tolva_Bounding_Rectangle(32.0f, 32.0f, 992.0f, 736.0f));
    Store(94, 22, &xPassive);
    Store(101, 22, &xShared);
    Store(95, 22, &xNotAGroup);
    EXPECT_TRUE(rxN.HasGroup(94));
    EXPECT_TRUE(rxN.HasGroup(101));
    EXPECT_FALSE(rxN.HasGroup(95)) << "not a widget group";
    EXPECT_FALSE(rxN.HasGroup(STORED_WIDGET_COUNT + 1));

    ZT_Maths::ScreenClamp xClamp;
    EXPECT_FALSE(rxN.ClampToScreen(Tolva_Vector_3(0.0f, 0.0f, 10.0f), xClamp)) << "no marker bounds";
    Store(42, 9, &xBounds);
    ASSERT_TRUE(rxN.ClampToScreen(Tolva_Vector_3(0.0f, 0.0f, 10.0f), xClamp));
    ZT_Maths::ScreenClamp const xExpected = ZT_Maths::ClampWorldSpaceCoordinatesToScreen(
        Tolva_Vector_3(0.0f, 0.0f, 10.0f), xBounds.GetScaledWorldBounds(), xShared);
    EXPECT_FLOAT_EQ(xClamp.fScreenX, xExpected.fScreenX);
    EXPECT_FLOAT_EQ(xClamp.fScreenY, xExpected.fScreenY);

    rxN.DrawSharedGroup(300.0f, 200.0f);
    EXPECT_EQ(xShared.iRenders, 1);
    EXPECT_EQ(xShared.uPass, 2u);
    EXPECT_FLOAT_EQ(xShared.GetScaledWorldBounds().x0, 300.0f);
    EXPECT_FLOAT_EQ(xShared.GetScaledWorldBounds().y0, 200.0f);
    rxN.DrawGroup(94);
    EXPECT_EQ(xPassive.iRenders, 1);
    EXPECT_EQ(xPassive.uPass, 2u);
    EXPECT_FLOAT_EQ(xPassive.GetScaledWorldBounds().x0, 500.0f) << "the indicator's group is not moved";

    Store(103, 22, &xNotAGroup);
    EXPECT_FALSE(rxN.SetDistanceText(L"12")) << "widget 103 is not a text";
    ZT_FrontEnd_InGame::Test_Reset();
    Tolva_GUIMenu_Element_Text xText;
    Store(103, 22, &xText);
    EXPECT_TRUE(rxN.SetDistanceText(L"12"));
    ASSERT_NE(xText.GetText(), nullptr);
    EXPECT_EQ(std::wstring(xText.GetText()), L"12");
}
} // namespace zt_hud_awareness_pageanswers_test
