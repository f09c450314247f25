/*
 * Sets up one pad at index 4 and checks which of its 24 keys are axes, which pair of axes is
 * related to a key, and how that pair's values make one signed number, asking partly through the
 * pad and partly through Tolva_Input's static calls.
 */
#include "Tests/Tolva/Independent/Input/Tolva_Input_TestSupport.h"
#include "Tolva/Independent/Input/Tolva_Input.h"
#include "Tolva/Independent/Input/Tolva_Standard_Pad.h"

#include <gtest/gtest.h>

namespace tolva_standard_pad_test
{
class Tolva_Standard_PadTest : public Tolva_Input_TestSupport::ClockFixture
{
};

TEST_F(Tolva_Standard_PadTest, AxesAndRelatedPairs)
{
    Tolva_Standard_Pad xPad(4, 2);
    EXPECT_TRUE(xPad.IsStandardPad());
    EXPECT_EQ(24u, Tolva_Input::GetNumKeys(4));
    for (unsigned int u = 0; u < 24; ++u)
        EXPECT_EQ(u >= 16, xPad.IsAxis(u)) << u;
    struct Pair
    {
        unsigned int uKey, uFirst, uSecond;
    };
    // Keys 16 to 19 and 20 to 23 form two groups, and a key gives the other pair of its own group:
    // 16 and 17 both give 18 and 19.
    for (Pair xPair : {Pair{16, 18, 19}, Pair{17, 18, 19}, Pair{18, 16, 17}, Pair{19, 16, 17}, Pair{20, 22, 23},
                       Pair{21, 22, 23}, Pair{22, 20, 21}, Pair{23, 20, 21}})
    {
        unsigned int uFirst = 0;
        unsigned int uSecond = 0;
        ASSERT_TRUE(xPad.GetRelatedAxisPair(xPair.uKey, uFirst, uSecond)) << xPair.uKey;
        EXPECT_EQ(xPair.uFirst, uFirst);
        EXPECT_EQ(xPair.uSecond, uSecond);
    }
    unsigned int uFirst = 0;
    unsigned int uSecond = 0;
    EXPECT_FALSE(xPad.GetRelatedAxisPair(4, uFirst, uSecond));
    xPad.SetKeyValue(Tolva_Standard_Pad::eKEY_LSTICK_LEFT, 0.25f);
    xPad.SetKeyValue(Tolva_Standard_Pad::eKEY_LSTICK_RIGHT, 1.0f);
    // Left value minus right value: 0.25 - 1.0 = -0.75.
    EXPECT_EQ(-0.75f, Tolva_Input::GetRelatedAxisValue(4, Tolva_Standard_Pad::eKEY_LSTICK_UP));
    EXPECT_EQ(0.0f, Tolva_Input::GetRelatedAxisValue(4, Tolva_Standard_Pad::eKEY_A));
    // Only axis keys count for the any-key question when asked without axes.
    EXPECT_FALSE(xPad.HasAnyKeyBeenPressed(false));
    EXPECT_TRUE(xPad.HasAnyKeyBeenPressed(true));
}
}  // namespace tolva_standard_pad_test
