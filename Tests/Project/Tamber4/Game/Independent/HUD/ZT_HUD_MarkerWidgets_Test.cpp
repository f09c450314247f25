// The HUD markers' default widgets: the in-game front end's stored widgets
// of the marker's page take the elements' colours, textures and texts, and
// the main widget is clamped into the screen area widget and drawn there.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Radar_CustomRender.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_Marker.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_Marker_Neighbours.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Maths.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Group.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Root.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

namespace zt_hud_marker_widgets_test
{
constexpr unsigned int kuImageWidget = 401;
constexpr unsigned int kuDistanceString = 0x1C4F633Du;

class ZT_HUD_MarkerWidgetsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZT_HUD_Marker_Neighbours::Set(nullptr);
        ZT_FrontEnd_InGame::Test_Reset();
        Tolva_Viewport::Test_SetSize(1280, 720);
        Tolva_Camera::SelectCamera(0);
        Tolva_Camera::SetPosition(Tolva_Vector_3(0, 0, 0));
        Tolva_Camera::SetOrientation(Tolva_Matrix_3x3());
        auto* pxPage = new Tolva_HashedLocalisedText_Page(8, 64);
        wchar_t* pwcFormat = pxPage->AllocateChars(8);
        std::wcscpy(pwcFormat, L"%d m");
        pxPage->AddString(kuDistanceString, pwcFormat);
        ASSERT_TRUE(Tolva_HashedLocalisedText::StorePage(Tolva_GetHashID("Menu"), pxPage, true));
        m_xArea.SetVirtualScreenRect(Tolva_Bounding_Rectangle(40, 40, 1240, 680));
        m_xMain.SetVirtualScreenRect(Tolva_Bounding_Rectangle(0, 0, 32, 32));
        Store(42, &m_xArea);
        Store(ZT_HUD_LKP_Marker::kuWidget, &m_xMain);
        ZT_Actor_HUDHandler::s_fIconRotation = -1.0f;
    }
    void TearDown() override
    {
        ZT_FrontEnd_InGame::Test_Reset();
        Tolva_HashedLocalisedText::Shutdown();
    }
    static void Store(unsigned int uWidget, Tolva_GUIMenu_Root* pxWidget)
    {
        ZT_FrontEnd_InGame::SetGUIMenuWidget(static_cast<STORED_WIDGETS>(uWidget), GUIMENU_OVERLAY_COMMON, pxWidget);
    }

    Tolva_GUIMenu_Widget_Group m_xArea;
    Tolva_GUIMenu_Widget_Group m_xMain;
};

// The LKP marker's distance text element, and an image element, on
// widgets of either kind: a kind that does not match only takes the colour.
TEST_F(ZT_HUD_MarkerWidgetsTest, ElementsTakeTheirValuesOnlyOnWidgetsOfTheirKind)
{
    struct Case
    {
        char const* szName;
        bool bTextOnText, bImageOnImage;
    };
    Case const axCases[] = {{"both matching", true, true}, {"swapped", false, false}, {"text only", true, false}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        Tolva_GUIMenu_Element_Text xText, xTextAsImage;
        Tolva_GUIMenu_Element_Image xImage, xImageAsText;
        Tolva_GUIMenu_Root* const pxForText = rxCase.bTextOnText ? static_cast<Tolva_GUIMenu_Root*>(&xText) : &xImageAsText;
        Tolva_GUIMenu_Root* const pxForImage = rxCase.bImageOnImage ? static_cast<Tolva_GUIMenu_Root*>(&xImage) : &xTextAsImage;
        Store(ZT_HUD_LKP_Marker::kuText, pxForText);
        Store(kuImageWidget, pxForImage);

        ZT_HUD_LKP_Marker xMarker(7);
        ZT_HUD_Marker_Element xIcon;
        xIcon.eKind = 1;
        xIcon.eWidget = kuImageWidget;
        xIcon.iTexture = 12;
        ASSERT_TRUE(xMarker.AddElement(xIcon));
        xMarker.SetElementColour(1, Tolva_RGBA(1.0f, 0.0f, 0.0f, 0.5f));
        xMarker.Render();

        EXPECT_EQ(xText.GetText() ? std::wstring(xText.GetText()) : L"<none>", rxCase.bTextOnText ? L"0 m" : L"<none>");
        EXPECT_EQ(xTextAsImage.GetText(), nullptr);
        EXPECT_EQ(xImage.GetTextureIndex(), rxCase.bImageOnImage ? 12 : -1);
        EXPECT_EQ(xImageAsText.GetTextureIndex(), -1);
        // The image element's colour is applied whatever the widget's kind.
        EXPECT_FLOAT_EQ(pxForImage->GetColour()[1], 0.0f);
        EXPECT_FLOAT_EQ(pxForImage->GetColour()[3], 0.5f);
        EXPECT_FLOAT_EQ(pxForText->GetColour()[1], 1.0f); // the text element has no colour set
    }
}

// The LKP marker's timers reach the LKP animator timers the marker's GUI
// animations read; with the radar on, its renderer owns them and a marker's
// drawing leaves them as they were.
TEST_F(ZT_HUD_MarkerWidgetsTest, TheLKPTimersReachTheAnimatorTimersOnlyWhileTheRadarIsOff)
{
    ZT_HUD_LKP_Animator_Timers::Test_Reset();
    ZT_HUD_Marker_Neighbours::Get().PublishLKPTimers(0.25f, 0.75f);
    EXPECT_FLOAT_EQ(ZT_HUD_LKP_Animator_Timers::GetInitialZoomInTimer(), 0.25f);
    EXPECT_FLOAT_EQ(ZT_HUD_LKP_Animator_Timers::GetRotationTimer(), 0.75f);
    ASSERT_TRUE(ZT_Actor_HUDHandler::IsRadarEnabled());
    ZT_HUD_LKP_Marker xMarker(7);
    xMarker.Render();
    EXPECT_FLOAT_EQ(ZT_HUD_LKP_Animator_Timers::GetInitialZoomInTimer(), 0.25f);
    EXPECT_FLOAT_EQ(ZT_HUD_LKP_Animator_Timers::GetRotationTimer(), 0.75f);
    ZT_HUD_LKP_Animator_Timers::Test_Reset();
}

// The main widget goes where the clamp into the screen area puts it, and
// the icon values are published; without the area or the main widget
// nothing is drawn or published.
TEST_F(ZT_HUD_MarkerWidgetsTest, TheMainWidgetIsClampedIntoTheScreenArea)
{
    struct Case
    {
        char const* szName;
        Tolva_Vector_3 xWorld;
        bool bArea, bMain, bDrawn;
    };
    Case const axCases[] = {
        {"ahead", Tolva_Vector_3(2.0f, 1.0f, 20.0f), true, true, true},
        {"behind", Tolva_Vector_3(-3.0f, 0.0f, -10.0f), true, true, true},
        {"no screen area", Tolva_Vector_3(2.0f, 1.0f, 20.0f), false, true, false},
        {"no main widget", Tolva_Vector_3(2.0f, 1.0f, 20.0f), true, false, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        ZT_FrontEnd_InGame::Test_Reset();
        Tolva_GUIMenu_Widget_Group xArea, xMain;
        xArea.SetVirtualScreenRect(Tolva_Bounding_Rectangle(40, 40, 1240, 680));
        xMain.SetVirtualScreenRect(Tolva_Bounding_Rectangle(0, 0, 32, 32));
        if (rxCase.bArea)
            Store(42, &xArea);
        if (rxCase.bMain)
            Store(ZT_HUD_LKP_Marker::kuWidget, &xMain);
        ZT_Actor_HUDHandler::s_fIconRotation = -1.0f;

        ZT_HUD_LKP_Marker xMarker(7);
        xMarker.SetPosition(rxCase.xWorld);
        xMarker.Render();

        if (!rxCase.bDrawn)
        {
            EXPECT_FLOAT_EQ(xMain.GetScaledWorldBounds().x0, 0.0f);
            EXPECT_FLOAT_EQ(ZT_Actor_HUDHandler::s_fIconRotation, -1.0f);
            continue;
        }
        Tolva_GUIMenu_Widget_Group xUnmoved;
        xUnmoved.SetVirtualScreenRect(Tolva_Bounding_Rectangle(0, 0, 32, 32));
        ZT_Maths::ScreenClamp const xExpected =
            ZT_Maths::ClampWorldSpaceCoordinatesToScreen(rxCase.xWorld, xArea.GetScaledWorldBounds(), xUnmoved);
        EXPECT_NEAR(xMain.GetScaledWorldBounds().x0, xExpected.fScreenX, 1e-3f);
        EXPECT_NEAR(xMain.GetScaledWorldBounds().y0, xExpected.fScreenY, 1e-3f);
        EXPECT_FLOAT_EQ(ZT_Actor_HUDHandler::s_fIconDistanceFromEdge, xExpected.fEdgeFactor);
        EXPECT_FLOAT_EQ(ZT_Actor_HUDHandler::s_fIconDistanceFromCentreElliptical, xExpected.fOutOfScreen);
        float const fRotation = xExpected.fAngle / ZT_Maths::kfPi * 0.5f;
        EXPECT_NEAR(ZT_Actor_HUDHandler::s_fIconRotation, fRotation < 0.0f ? 0.0f : (fRotation > 1.0f ? 1.0f : fRotation), 1e-6f);
    }
}
} // namespace zt_hud_marker_widgets_test
