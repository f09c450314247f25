// The HUD commands' default text-element answer: the text element being
// populated takes the line and an opaque colour; outside a population
// nothing is touched.
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ConsoleNeighbours.h"

#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text.h"

#include <gtest/gtest.h>

#include <string>

namespace zt_hud_console_textanswers_test
{
TEST(ZT_HUD_ConsoleTextAnswers, ThePopulatedTextElementTakesTheLineAndAnOpaqueColour)
{
    ZT_HUD_ConsoleNeighbours xDefault;
    Tolva_GUIMenu_Element_Text xText;
    xText.SetColour(0.2f, 0.2f, 0.2f, 0.3f);
    xDefault.PopulateTextElement(L"Outside", 1.0f, 1.0f, 1.0f); // no element is being populated
    EXPECT_EQ(xText.GetText(), nullptr);
    {
        Tolva_GUIMenu_Root::PopulationObjectScoper const xScope(&xText);
        xDefault.PopulateTextElement(L"Blue wins", 1.0f, 0.5f, 0.0f);
    }
    ASSERT_NE(xText.GetText(), nullptr);
    EXPECT_EQ(std::wstring(xText.GetText()), L"Blue wins");
    float const* const pfColour = xText.GetColour();
    EXPECT_FLOAT_EQ(pfColour[0], 1.0f);
    EXPECT_FLOAT_EQ(pfColour[1], 0.5f);
    EXPECT_FLOAT_EQ(pfColour[2], 0.0f);
    EXPECT_FLOAT_EQ(pfColour[3], 1.0f);
}
}  // namespace zt_hud_console_textanswers_test
