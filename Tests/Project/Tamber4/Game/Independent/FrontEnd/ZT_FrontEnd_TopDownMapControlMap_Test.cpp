/*
 * Runs the front end's two extra control maps against the real priority manager, first directly
 * and then through the default neighbours of two pages. The maps and the manager are reached
 * through static calls and so outlive a test, which is why both tests end by shutting down the
 * maps first and the manager after them. The first test follows a map from before its
 * initialisation to after its shutdown; the second follows the switching on and off.
 */
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_SPMenus_Neighbours.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_ServiceRecord_Neighbours.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_TopDownMapControlMap.h"
#include "Tolva/Independent/Input/Tolva_ControlMap.h"
#include "Tolva/Independent/Input/Tolva_ControlMapping.h"
#include "Tolva/Independent/Input/Tolva_PriorityControlManager.h"

#include <gtest/gtest.h>

namespace zt_frontend_controlmaps_test
{
// A lookup that finds nothing returns the number of entries, which is one past the last valid
// index. Turning that into 0 avoids reading beyond the list.
unsigned int PriorityOf(Tolva_ControlMap const* pxMap)
{
    unsigned int const uEntry = Tolva_PriorityControlManager::FindPriorityListEntry(pxMap);
    return uEntry < Tolva_PriorityControlManager::GetNumEntries() ? Tolva_PriorityControlManager::GetEntry(uEntry).m_uPriority
                                                                   : 0u;
}

TEST(FrontEndControlMaps, MapsJoinTheManagerOnceAndLeaveOnlyWhileTheyHaveMappings)
{
    using Map = ZT_FrontEnd_TopDownMapControlMap;
    using Menu = ZT_FrontEnd_AdditionalGUIMenuControlMap;
    Map::Deactivate(); // nothing yet: nothing happens
    Map::Shutdown();
    EXPECT_EQ(Tolva_PriorityControlManager::FindPriorityListEntry(&Map::GetMap()), Tolva_PriorityControlManager::GetNumEntries());

    Map::Activate(); // initialises first
    // Activate has already initialised the map, so this covers the repeated call.
    Map::Initialise();
    Menu::Initialise();
    EXPECT_EQ(PriorityOf(&Map::GetMap()), 0x5FFFFFFEu);
    EXPECT_EQ(PriorityOf(&Menu::GetMap()), 0x5FFFFFFFu);
    EXPECT_EQ(Map::GetMap().GetNumActions(), 15u);
    // The touch mappings hang off the main map as a chain of children: controller 1 first, then
    // controller 4 below it.
    Tolva_ControlMap* const pxTouch = Map::GetMap().GetChildMap(false);
    ASSERT_TRUE(pxTouch);
    EXPECT_EQ(pxTouch->GetControllerIndex(), 1u);
    struct Touch
    {
        unsigned int uAction;
        unsigned int uType;
    };
    Touch const axTouches[] = {{0, TOLVA_CONTROL_MAPPING_CURSOR_PAN},
                               {4, TOLVA_CONTROL_MAPPING_CURSOR_PINCH},
                               {2, TOLVA_CONTROL_MAPPING_CURSOR_PRESS},
                               {11, TOLVA_CONTROL_MAPPING_CURSOR_PRESS}};
    for (Touch const& rxTouch : axTouches)
    {
        ASSERT_TRUE(pxTouch->GetMapping(rxTouch.uAction)) << rxTouch.uAction;
        EXPECT_EQ(pxTouch->GetMapping(rxTouch.uAction)->GetType(), rxTouch.uType) << rxTouch.uAction;
    }
    ASSERT_TRUE(pxTouch->GetChildMap(false));
    EXPECT_EQ(pxTouch->GetChildMap(false)->GetControllerIndex(), 4u);
    EXPECT_TRUE(Menu::GetMap().IsAxis(0));
    EXPECT_TRUE(Menu::GetMap().IsAxis(1));
    EXPECT_EQ(Map::GetMapControlMapValue(3), 0.0f);

    // Counted while both maps are in, so the check below measures a drop of two and does not
    // depend on what else is listed.
    unsigned int const uEntries = Tolva_PriorityControlManager::GetNumEntries();
    Map::Shutdown();
    Menu::Shutdown();
    EXPECT_EQ(Tolva_PriorityControlManager::GetNumEntries(), uEntries - 2);
    EXPECT_EQ(Map::GetMap().GetNumActions(), 0u);
    Tolva_PriorityControlManager::Shutdown();
}
TEST(FrontEndControlMaps, TheCareerStatisticsAndResultsPagesSwitchTheMenuMapAndReadItsAxis)
{
    using Menu = ZT_FrontEnd_AdditionalGUIMenuControlMap;
    // These are the neighbour classes themselves, not fakes, so their default implementations are
    // what runs.
    ZT_FrontEnd_ServiceRecord_Neighbours const xRecord;
    ZT_FrontEnd_SPMenus_Neighbours const xMenus;
    // Reads the requested state, and also gives false when the map is not in the manager at all.
    auto const Requested = [] {
        unsigned int const uEntry = Tolva_PriorityControlManager::FindPriorityListEntry(&Menu::GetMap());
        return uEntry < Tolva_PriorityControlManager::GetNumEntries() && Tolva_PriorityControlManager::GetEntry(uEntry).m_bRequestedActive;
    };
    // Each page's default reaches the one map: on when it opens, off when it closes.
    for (int i = 0; i < 2; ++i)
    {
        // No Initialise comes first, so switching on must also bring the map into the manager.
        // Separate objects can set and read because they share the one static map.
        if (i == 0)
            ZT_FrontEnd_ServiceRecord_Neighbours().SetAdditionalControlMapActive(true);
        else
            ZT_FrontEnd_SPMenus_Neighbours().SetAdditionalControlMapActive(true);
        EXPECT_EQ(PriorityOf(&Menu::GetMap()), 0x5FFFFFFFu) << i;
        EXPECT_TRUE(Requested()) << i;
        EXPECT_EQ(xRecord.GetScrollAxis(), 0.0f); // no input
        EXPECT_EQ(xMenus.GetMenuScrollAxis(), 0.0f);
        if (i == 0)
            ZT_FrontEnd_ServiceRecord_Neighbours().SetAdditionalControlMapActive(false);
        else
            ZT_FrontEnd_SPMenus_Neighbours().SetAdditionalControlMapActive(false);
        EXPECT_FALSE(Requested()) << i;
    }
    Menu::Shutdown();
    Tolva_PriorityControlManager::Shutdown();
}
} // namespace zt_frontend_controlmaps_test
