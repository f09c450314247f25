#include "Project/Tamber4/Game/Independent/Blueprint/ZT_Blueprint_Helpers.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"

#include <gtest/gtest.h>

namespace zt_blueprint_helpers_test
{
// An int parameter answers its value; a null blueprint, a missing parameter
// and one of another type answer the default.
TEST(ZT_Blueprint_Helpers, GetParameterAsInt)
{
    Tolva_Blueprint xBlueprint;
    xBlueprint.SetHashIDs(0x1234u, 0);
    Tolva_Value xInt;
    xInt.SetValue(7);
    Tolva_Value xFloat;
    xFloat.SetValue(2.5f);
    ASSERT_TRUE(xBlueprint.AddParameter(0x07C38C8Au, xInt));
    ASSERT_TRUE(xBlueprint.AddParameter(0x11u, xFloat));

    EXPECT_EQ(ZT_Blueprint_Helpers::GetParameterAsInt(&xBlueprint, 0x07C38C8Au, -1), 7);
    EXPECT_EQ(ZT_Blueprint_Helpers::GetParameterAsInt(&xBlueprint, 0x22u, -1), -1);
    EXPECT_EQ(ZT_Blueprint_Helpers::GetParameterAsInt(&xBlueprint, 0x11u, -1), -1);
    EXPECT_EQ(ZT_Blueprint_Helpers::GetParameterAsInt(nullptr, 0x07C38C8Au, -1), -1);
}
// Float and bool reads follow the same rule: their own type answers, a null
// blueprint, a missing parameter or another type gives the default.
TEST(ZT_Blueprint_Helpers, GetParameterAsFloatAndBool)
{
    Tolva_Blueprint xBlueprint;
    xBlueprint.SetHashIDs(0x1234u, 0);
    Tolva_Value xInt;
    xInt.SetValue(7);
    Tolva_Value xFloat;
    xFloat.SetValue(2.5f);
    Tolva_Value xBool;
    xBool.SetValue(false);
    ASSERT_TRUE(xBlueprint.AddParameter(0x10u, xInt));
    ASSERT_TRUE(xBlueprint.AddParameter(0x11u, xFloat));
    ASSERT_TRUE(xBlueprint.AddParameter(0x12u, xBool));

    EXPECT_EQ(ZT_Blueprint_Helpers::GetParameterAsFloat(&xBlueprint, 0x11u, -1.0f), 2.5f);
    EXPECT_EQ(ZT_Blueprint_Helpers::GetParameterAsFloat(&xBlueprint, 0x10u, -1.0f), -1.0f);
    EXPECT_EQ(ZT_Blueprint_Helpers::GetParameterAsFloat(&xBlueprint, 0x22u, -1.0f), -1.0f);
    EXPECT_EQ(ZT_Blueprint_Helpers::GetParameterAsFloat(nullptr, 0x11u, -1.0f), -1.0f);

    EXPECT_FALSE(ZT_Blueprint_Helpers::GetParameterAsBool(&xBlueprint, 0x12u, true));
    EXPECT_TRUE(ZT_Blueprint_Helpers::GetParameterAsBool(&xBlueprint, 0x11u, true));
    EXPECT_TRUE(ZT_Blueprint_Helpers::GetParameterAsBool(&xBlueprint, 0x22u, true));
    EXPECT_TRUE(ZT_Blueprint_Helpers::GetParameterAsBool(nullptr, 0x12u, true));
}
} // namespace zt_blueprint_helpers_test
