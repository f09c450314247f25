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
} // namespace zt_blueprint_helpers_test
