#include "Project/Tamber4/Game/Independent/Blueprint/ZT_Blueprint_Helpers.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"

#include <gtest/gtest.h>

namespace zt_blueprint_helpers_test
{
// A blueprint with an int (7 at 0x07C38C8A), a float (2.5 at 0x11) and a
// bool (false at 0x12).
class ZT_Blueprint_HelpersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_xBlueprint.SetHashIDs(0x1234u, 0);
        Tolva_Value xInt;
        xInt.SetValue(7);
        Tolva_Value xFloat;
        xFloat.SetValue(2.5f);
        Tolva_Value xBool;
        xBool.SetValue(false);
        ASSERT_TRUE(m_xBlueprint.AddParameter(0x07C38C8Au, xInt));
        ASSERT_TRUE(m_xBlueprint.AddParameter(0x11u, xFloat));
        ASSERT_TRUE(m_xBlueprint.AddParameter(0x12u, xBool));
    }
    Tolva_Blueprint m_xBlueprint;
};

// A parameter of the type read answers its value; a null blueprint, a
// missing parameter and one of another type answer the default.
TEST_F(ZT_Blueprint_HelpersTest, GetParameterAsInt)
{
    EXPECT_EQ(ZT_Blueprint_Helpers::GetParameterAsInt(&m_xBlueprint, 0x07C38C8Au, -1), 7);
    EXPECT_EQ(ZT_Blueprint_Helpers::GetParameterAsInt(&m_xBlueprint, 0x22u, -1), -1);
    EXPECT_EQ(ZT_Blueprint_Helpers::GetParameterAsInt(&m_xBlueprint, 0x11u, -1), -1);
    EXPECT_EQ(ZT_Blueprint_Helpers::GetParameterAsInt(nullptr, 0x07C38C8Au, -1), -1);
}

TEST_F(ZT_Blueprint_HelpersTest, GetParameterAsFloatAndBool)
{
    EXPECT_EQ(ZT_Blueprint_Helpers::GetParameterAsFloat(&m_xBlueprint, 0x11u, -1.0f), 2.5f);
    EXPECT_EQ(ZT_Blueprint_Helpers::GetParameterAsFloat(&m_xBlueprint, 0x07C38C8Au, -1.0f), -1.0f);
    EXPECT_EQ(ZT_Blueprint_Helpers::GetParameterAsFloat(&m_xBlueprint, 0x22u, -1.0f), -1.0f);
    EXPECT_EQ(ZT_Blueprint_Helpers::GetParameterAsFloat(nullptr, 0x11u, -1.0f), -1.0f);

    EXPECT_FALSE(ZT_Blueprint_Helpers::GetParameterAsBool(&m_xBlueprint, 0x12u, true));
    EXPECT_TRUE(ZT_Blueprint_Helpers::GetParameterAsBool(&m_xBlueprint, 0x11u, true));
    EXPECT_TRUE(ZT_Blueprint_Helpers::GetParameterAsBool(&m_xBlueprint, 0x22u, true));
    EXPECT_TRUE(ZT_Blueprint_Helpers::GetParameterAsBool(nullptr, 0x12u, true));
}
} // namespace zt_blueprint_helpers_test
