// The in-game front end as the HUD reaches it today: overlay pages kept open
// or shut with every call recorded, stored widgets from a table.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"

#include <gtest/gtest.h>

namespace zt_frontend_ingame_test
{
using FE = ZT_FrontEnd_InGame;

TEST(ZT_FrontEnd_InGame, OverlayCallsAreRecordedAndWidgetsComeFromTheTable)
{
    FE::Test_Reset();
    FE::RequestScopeScreen(false);
    EXPECT_TRUE(FE::IsScopeMenuOpen(false, false));
    EXPECT_TRUE(FE::ReleaseScopeScreen(true));
    EXPECT_FALSE(FE::IsScopeMenuOpen(false, false));
    FE::RequestHUDScreen(false);
    ASSERT_EQ(FE::GetOverlayCalls().size(), 3u);
    EXPECT_EQ(FE::GetOverlayCalls()[1].ePage, FE::PAGE_SCOPE);
    EXPECT_FALSE(FE::GetOverlayCalls()[1].bRequest);
    EXPECT_TRUE(FE::GetOverlayCalls()[1].bImmediate);
    EXPECT_TRUE(FE::IsHUDOpen(false, false));

    auto* const pxElement = reinterpret_cast<Tolva_GUIMenu_Element_Base*>(0x1000);
    FE::SetGUIMenuElement(static_cast<STORED_WIDGETS>(264), static_cast<GUIMENU_ID>(15), pxElement);
    EXPECT_EQ(FE::GetGUIMenuElement(static_cast<STORED_WIDGETS>(264), static_cast<GUIMENU_ID>(15)), pxElement);
    EXPECT_EQ(FE::GetGUIMenuElement(static_cast<STORED_WIDGETS>(264), static_cast<GUIMENU_ID>(9)), nullptr);
    FE::Test_Reset();
    EXPECT_EQ(FE::GetGUIMenuElement(static_cast<STORED_WIDGETS>(264), static_cast<GUIMENU_ID>(15)), nullptr);
    EXPECT_TRUE(FE::GetOverlayCalls().empty());
}
} // namespace zt_frontend_ingame_test
