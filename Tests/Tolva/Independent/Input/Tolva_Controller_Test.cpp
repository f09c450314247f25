/*
 * Feeds a standard pad's four direction values through a table of cases and checks the key values
 * that come out with diagonal removal on and off.
 */
#include "Tests/Tolva/Independent/Input/Tolva_Input_TestSupport.h"
#include "Tolva/Independent/Input/Tolva_Input.h"
#include "Tolva/Independent/Input/Tolva_Standard_Pad.h"

#include <gtest/gtest.h>

namespace tolva_controller_test
{
class Tolva_ControllerTest : public Tolva_Input_TestSupport::ClockFixture
{
};

TEST_F(Tolva_ControllerTest, DpadDiagonals)
{
    Tolva_Standard_Pad xPad(4, 2);
    struct Case
    {
        bool bRemove;
        float afIn[4];        // up, down, left, right
        float afExpected[4];  // keys 4 to 7
    };
    Case const axCases[] = {
        {true, {1, 0, 1, 0}, {0, 0, 1, 0}},     // left wins over up
        {true, {0, 1, 0, 1}, {0, 0, 0, 1}},     // right over down
        {true, {1, 1, 0, 0}, {1, 0, 0, 0}},     // up over down
        {true, {0, 0.5f, 0, 0}, {0, 0.5f, 0, 0}},
        {true, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {false, {1, 0, 1, 0}, {1, 0, 1, 0}},
    };
    for (Case const& rxCase : axCases)
    {
        // The switch is static on Tolva_Input, so each case sets it before SetDpadValues. The keys
        // are read straight after, with no input step between.
        Tolva_Input::SetRemoveDpadDiagonals(rxCase.bRemove);
        xPad.SetDpadValues(rxCase.afIn[0], rxCase.afIn[1], rxCase.afIn[2], rxCase.afIn[3]);
        // Key 4 + u answers for afIn[u]. With removal on, {0, 1, 0, 1} leaves 1 in key 7 alone.
        for (unsigned int u = 0; u < 4; ++u)
            EXPECT_EQ(rxCase.afExpected[u], xPad.GetKeyValue(4 + u)) << u;
    }
}
}  // namespace tolva_controller_test
