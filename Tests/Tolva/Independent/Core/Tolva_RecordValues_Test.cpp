// The record-value checks and the writer helpers that keep what a record
// writes within what its reader takes.
#include "Tolva/Independent/Core/Tolva_RecordValues.h"

#include <gtest/gtest.h>

#include <limits>

#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

namespace tolva_record_values_test
{
namespace RV = Tolva_RecordValues;
constexpr float kfInf = std::numeric_limits<float>::infinity();
constexpr float kfNaN = std::numeric_limits<float>::quiet_NaN();

TEST(Tolva_RecordValuesTest, TimesAreTakenWithinTheirBoundsAndWrittenWithinThem)
{
    struct Case
    {
        float fSeconds;
        bool bTaken;       // within [0, 10]
        float fWritten;    // as written with a bound of 10
    };
    Case const axCases[] = {
        {0.0f, true, 0.0f},  {10.0f, true, 10.0f}, {4.5f, true, 4.5f},   {-0.5f, false, 0.0f},
        {10.5f, false, 10.0f}, {kfInf, false, 0.0f}, {-kfInf, false, 0.0f}, {kfNaN, false, 0.0f},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.fSeconds);
        EXPECT_EQ(RV::IsTimeWithin(rxCase.fSeconds, 0.0f, 10.0f), rxCase.bTaken);
        EXPECT_EQ(RV::AsWrittenTime(rxCase.fSeconds, 10.0f), rxCase.fWritten);
        EXPECT_TRUE(RV::IsTimeWithin(RV::AsWrittenTime(rxCase.fSeconds, 10.0f), 0.0f, 10.0f));
    }
    // A signed bound takes times either side of 0.
    EXPECT_TRUE(RV::IsTimeWithin(-10.0f, -10.0f, 10.0f));
    EXPECT_FALSE(RV::IsTimeWithin(-10.5f, -10.0f, 10.0f));
}

TEST(Tolva_RecordValuesTest, UnitValuesAreTakenWithinTheSlackAndWrittenBackOnUnitLength)
{
    Tolva_Vector_3 const xAhead(0.0f, 0.0f, 1.0f);
    EXPECT_TRUE(RV::IsUnitDirection(Tolva_Vector_3(1.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(RV::IsUnitDirection(Tolva_Vector_3(1.0004f, 0.0f, 0.0f)));    // rounding's slack
    EXPECT_FALSE(RV::IsUnitDirection(Tolva_Vector_3(1.001f, 0.0f, 0.0f)));
    EXPECT_FALSE(RV::IsUnitDirection(Tolva_Vector_3(0.0f, 0.0f, 0.0f)));
    EXPECT_FALSE(RV::IsUnitDirection(Tolva_Vector_3(kfNaN, 0.0f, 1.0f)));
    EXPECT_FALSE(RV::IsUnitDirection(Tolva_Vector_3(kfInf, 0.0f, 0.0f)));
    EXPECT_TRUE(RV::IsUnitDirection(Tolva_Quat(0.0f, 0.0f, 0.0f, 1.0f)));
    EXPECT_FALSE(RV::IsUnitDirection(Tolva_Quat(0.0f, 0.0f, 0.0f, 2.0f)));

    // Written: a unit value as it is, a long one put back on unit length,
    // one without length as the fallback; each is then taken.
    Tolva_Vector_3 const xNearlyUnit(0.0f, 1.0004f, 0.0f);
    EXPECT_EQ(RV::AsWrittenDirection(xNearlyUnit, xAhead), xNearlyUnit);
    Tolva_Vector_3 const xLong = RV::AsWrittenDirection(Tolva_Vector_3(0.0f, 3.0f, 0.0f), xAhead);
    EXPECT_NEAR(xLong.y, 1.0f, 1e-6f);
    EXPECT_EQ(RV::AsWrittenDirection(Tolva_Vector_3(0.0f, 0.0f, 0.0f), xAhead), xAhead);
    EXPECT_EQ(RV::AsWrittenDirection(Tolva_Vector_3(kfNaN, 0.0f, 0.0f), xAhead), xAhead);
    // A tighter keep puts a drifted rotation back on unit length.
    Tolva_Quat const xDrifted(0.0f, 0.0f, 0.0f, 1.0002f);
    Tolva_Quat const xKept = RV::AsWrittenDirection(xDrifted, Tolva_Quat(0.0f, 0.0f, 0.0f, 1.0f), 1e-5f);
    EXPECT_NEAR(xKept.MagnitudeSqd(), 1.0f, 1e-6f);
    EXPECT_TRUE(RV::IsUnitDirection(xKept));
}
} // namespace tolva_record_values_test
